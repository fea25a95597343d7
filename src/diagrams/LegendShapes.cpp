/*
 * Converts between the stored diagram font and QFont, and implements the legend rectangle widget
 * and its colouring. PaintLegendShapes looks up each shape's object name through
 * LegendColorForName against a DiagramSettings, so a shape is coloured only when its name contains
 * one of the box-kind parts.
 */
#include "diagrams/LegendShapes.h"

#include <QPainter>

#include <cmath>

QFont DiagramFontToQFont(const DiagramFont& f)
{
    QFont font(f.family);
    // Sizes below 1 point become 1, so QFont never gets a zero or negative size.
    font.setPointSize(qMax(1, f.pointSize()));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    return font;
}

DiagramFont QFontToDiagramFont(const QFont& font, StoredColor color)
{
    DiagramFont f;
    f.family = font.family();
    int points = font.pointSize();
    // A pixel-sized font reports pointSize -1; pixels are converted at 96 dpi, so 16 px gives 12
    // pt.
    if (points <= 0 && font.pixelSize() > 0)
        points = int(std::lround(font.pixelSize() * 72.0 / 96.0));
    f.setPointSize(qMax(1, points));
    f.bold = font.bold();
    f.italic = font.italic();
    f.underline = font.underline();
    f.strikeOut = font.strikeOut();
    f.color = color;
    return f;
}

LegendShape::LegendShape(QWidget* parent) : QWidget(parent) {}

LegendShape::LegendShape(const QString& name, QWidget* parent) : QWidget(parent) { setObjectName(name); }

void LegendShape::setBrushColor(const QColor& c)
{
    // No repaint when the colour is unchanged.
    if (m_brush == c)
        return;
    m_brush = c;
    update();
}

void LegendShape::setPenColor(const QColor& c)
{
    m_pen = c;
    update();
}

void LegendShape::setPenWidth(int w)
{
    m_penWidth = qMax(0, w);
    update();
}

void LegendShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_brush);
    if (m_penWidth > 0) {
        // Inside the rectangle, as the platform's shape draws its frame.
        QPen pen(m_pen, m_penWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the rectangle is inset by half the width to keep the
        // whole frame inside the widget: width 3 insets by 1.5.
        const double half = m_penWidth / 2.0;
        p.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    }
}

bool LegendColorForName(const QString& name, const DiagramSettings& s, StoredColor& color)
{
    if (name.contains(QLatin1String("EBAYAN")))
        color = s.spouseWoman;
    else if (name.contains(QLatin1String("EBAY")))
        color = s.spouseMan;
    else if (name.contains(QLatin1String("CBAYAN")))
        color = s.childWoman;
    else if (name.contains(QLatin1String("CBAY")))
        color = s.childMan;
    else
        return false;
    return true;
}

void PaintLegendShapes(const QList<LegendShape*>& shapes, const DiagramSettings& settings)
{
    for (LegendShape* shape : shapes) {
        // 0 only seeds the out value; it is used just when a name matches.
        StoredColor c = 0;
        if (shape && LegendColorForName(shape->objectName(), settings, c))
            shape->setBrushStored(c);
    }
}

void PaintLegendShapes(const QList<LegendShape*>& shapes) { PaintLegendShapes(shapes, CurrentDiagramSettings()); }
