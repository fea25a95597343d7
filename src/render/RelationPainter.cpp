// The relationship picture: boxes coloured as the diagrams colour children by sex (white when
// the settings ask for no colour, grey for an unknown sex), the two persons framed thick and the
// common ancestor framed in the line colour; parent lines plain, marriages double.
#include "render/RelationPainter.h"

#include "render/DiagramPainter.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QColor boxColor(const RelationBox& b, const DiagramSettings& s)
{
    if (s.noColour)
        return Qt::white;
    if (b.sex == RelSex::Male)
        return ToQColor(s.childMan);
    if (b.sex == RelSex::Female)
        return ToQColor(s.childWoman);
    return QColor(128, 128, 128);
}

} // namespace

void PaintRelationDrawing(QPainter& painter, const RelationDrawing& drawing, const DiagramSettings& settings)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor lineColor = settings.noColour ? QColor(Qt::black) : ToQColor(settings.lineColor);
    QPen pen(lineColor, 2);
    for (const RelationLine& l : drawing.lines) {
        // A line with fewer than two points cannot be drawn and is skipped.
        if (l.points.size() < 2)
            continue;
        painter.setPen(pen);
        if (l.marriage) {
            // Two parallel lines: the marriage that joins the two sides.
            const QPoint a = l.points.front(), b = l.points.back();
            painter.drawLine(a + QPoint(0, -3), b + QPoint(0, -3));
            painter.drawLine(a + QPoint(0, 3), b + QPoint(0, 3));
        } else {
            painter.drawPolyline(l.points.data(), int(l.points.size()));
        }
    }
    // Relation text is always 9 points (12 pixels), whatever the diagram's font size; only the
    // first line of a box is bold.
    QFont font = DiagramQFont(settings.font, 9);
    QFont bold = font;
    bold.setBold(true);
    const QColor textColor = settings.noColour ? QColor(Qt::black) : ToQColor(settings.font.color);
    for (const RelationBox& b : drawing.boxes) {
        painter.setBrush(boxColor(b, settings));
        // An end box gets a 3-pixel black frame and the apex a 3-pixel frame in the line colour; a
        // box flagged as both is drawn as an end.
        painter.setPen(b.end ? QPen(Qt::black, 3) : b.apex ? QPen(lineColor, 3) : QPen(Qt::darkGray, 1));
        painter.drawRoundedRect(b.rect, 6, 6);
        painter.setPen(textColor);
        // The text area is inset 4 pixels at the sides and 3 at the top and bottom. With two or
        // more lines each of the first two takes half of it, and with one line that line takes all
        // of it. Lines past the second are never drawn, and each shown line is elided on the
        // right.
        const QRect inner = b.rect.adjusted(4, 3, -4, -3);
        const int half = inner.height() / 2;
        if (!b.lines.isEmpty()) {
            painter.setFont(bold);
            painter.drawText(
                QRect(inner.left(), inner.top(), inner.width(), b.lines.size() > 1 ? half : inner.height()),
                Qt::AlignCenter | Qt::TextSingleLine,
                painter.fontMetrics().elidedText(b.lines[0], Qt::ElideRight, inner.width()));
        }
        if (b.lines.size() > 1) {
            painter.setFont(font);
            painter.drawText(QRect(inner.left(), inner.top() + half, inner.width(), inner.height() - half),
                             Qt::AlignCenter | Qt::TextSingleLine,
                             painter.fontMetrics().elidedText(b.lines[1], Qt::ElideRight, inner.width()));
        }
    }
    painter.restore();
}

QImage RelationDrawingImage(const RelationDrawing& drawing, const DiagramSettings& settings)
{
    // expandedTo keeps an empty drawing from asking for a zero-sized image.
    QImage img(drawing.size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    PaintRelationDrawing(p, drawing, settings);
    p.end();
    return img;
}
