#pragma once
// The small picture of one relationship chain as plain geometry: a box per person, one column
// per person along the chain and one row per generation, lines from parents down to children and
// double lines between spouses. The first and the second person and the common ancestor are
// marked. Painted by render/RelationPainter.
#include "family/relation/RelationGraph.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <vector>

struct RelationBox {
    QRect rect;
    QStringList lines; // name, then what the person is to the first person
    RelSex sex = RelSex::Unknown;
    bool end = false;  // the first or the second person
    bool apex = false; // the common ancestor: the chain turns here from going up to going down
};

struct RelationLine {
    std::vector<QPoint> points; // a polyline
    bool marriage = false;
};

struct RelationDrawing {
    std::vector<RelationBox> boxes; // in the order of the chain
    std::vector<RelationLine> lines;
    QSize size;
};

inline constexpr int kRelationBoxWidth = 150;
inline constexpr int kRelationBoxHeight = 46;

RelationDrawing LayOutRelationChain(const RelationGraph& g, const RelationChain& chain);
