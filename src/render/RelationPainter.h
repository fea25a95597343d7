#pragma once
// Paints the picture of a relationship chain in the colours and the font of the diagrams: the
// screen, the clipboard and files draw the same picture.
#include "family/trees/DiagramSettings.h"
#include "family/relation/RelationDrawing.h"

#include <QImage>

class QPainter;

void PaintRelationDrawing(QPainter& painter, const RelationDrawing& drawing, const DiagramSettings& settings);

// The picture on a white ground, drawing.size large.
QImage RelationDrawingImage(const RelationDrawing& drawing, const DiagramSettings& settings);
