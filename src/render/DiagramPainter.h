#pragma once
// Paints a laid-out tree diagram on any device: the screen's canvas, bitmaps, SVG, PDF and the
// printer all go through here, so they draw the same picture.
#include "family/trees/DiagramLayout.h"
#include "family/trees/DiagramSettings.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QStringList>

class QPainter;

QColor ToQColor(StoredColor c);
StoredColor FromQColor(const QColor& c);
// The diagram font at a size in points, drawn as that many pixels at 96 dots per inch.
QFont DiagramQFont(const DiagramFont& font, int points);

// Photographs by person key, as decoded from the stored bytes.
struct DiagramPhotos {
    QHash<qint64, QImage> images;
    QList<qint64> unreadable; // stored bytes that are no picture
};
// Pictures larger than maxSize are kept at maxSize (they are stretched into the photo area
// anyway): a thousand card photographs would otherwise take gigabytes.
DiagramPhotos DecodeDiagramPhotos(const QHash<qint64, QByteArray>& stored, QSize maxSize = QSize());

struct DiagramPaintState {
    // Fixed when the diagram was built: box colours, font face.
    DiagramSettings built;
    // Read at every paint: line width and colour, collapse mark, top margin, font style and colour.
    DiagramSettings current;
    bool photoCentred = false; // RESIM_ORTALA
    bool oddBarEnd = true;     // bar ends lowered by lineWidth mod 2 (not on the second-degree screen)
    QColor background = Qt::white;
    const DiagramPhotos* photos = nullptr;
};

class DiagramPainter {
public:
    DiagramPainter(const DiagramLayout& layout, DiagramPaintState state) : m_layout(layout), m_state(std::move(state))
    {}
    // The part of the panel inside clip (panel coordinates): background, lines, boxes.
    void paint(QPainter& painter, const QRect& clip) const;
    void paintBox(QPainter& painter, int box) const;
    // The whole picture's size: the panel, and any box reaching beyond it.
    QSize contentSize() const;
    // Only as large as the shown boxes need, with a small margin: files and printed pages.
    QSize drawnSize() const;
    const DiagramLayout& layout() const { return m_layout; }

private:
    const DiagramLayout& m_layout;
    DiagramPaintState m_state;
};
