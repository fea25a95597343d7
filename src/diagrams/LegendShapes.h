#pragma once
// The coloured rectangles that stand for the box kinds beside a diagram (and in the appearance
// dialog), and the Qt forms of the stored colours and the diagram font.
// Formerly TLegendShape.
#include "family/trees/DiagramSettings.h"
#include "render/DiagramPainter.h" // ToQColor, FromQColor

#include <QColor>
#include <QFont>
#include <QList>
#include <QWidget>

// The diagram font as a Qt font (face, size in points, style) and back; the colour travels apart.
QFont DiagramFontToQFont(const DiagramFont& f);
DiagramFont QFontToDiagramFont(const QFont& font, StoredColor color);

// A rectangle drawn with a pen (black, width 1) and filled with the brush colour, like the
// platform's shape control.
class LegendShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor BrushColor READ BrushColor WRITE setBrushColor)
    Q_PROPERTY(QColor PenColor READ PenColor WRITE setPenColor)
    Q_PROPERTY(int PenWidth READ PenWidth WRITE setPenWidth)
public:
    explicit LegendShape(QWidget* parent = nullptr);
    LegendShape(const QString& name, QWidget* parent);

    QColor BrushColor() const { return m_brush; }
    void setBrushColor(const QColor& c);
    StoredColor brushStored() const { return FromQColor(m_brush); }
    void setBrushStored(StoredColor c) { setBrushColor(ToQColor(c)); }
    QColor PenColor() const { return m_pen; }
    void setPenColor(const QColor& c);
    // 0: no border.
    int PenWidth() const { return m_penWidth; }
    void setPenWidth(int w);

    QSize sizeHint() const override { return QSize(30, 20); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_brush = Qt::white;
    QColor m_pen = Qt::black;
    int m_penWidth = 1;
};

// The colour a legend shape of this component name takes: a name containing "EBAYAN" the
// female spouse's colour, else "EBAY" the male spouse's, else "CBAYAN" the female child's,
// else "CBAY" the male child's (the longer names are tested first, since "ShapeEBAYAN"
// contains "EBAY"). False for any other name.
bool LegendColorForName(const QString& name, const DiagramSettings& settings, StoredColor& color);
// Gives every shape its colour by its object name; shapes of other names keep theirs.
void PaintLegendShapes(const QList<LegendShape*>& shapes, const DiagramSettings& settings);
// The same with the stored settings.
void PaintLegendShapes(const QList<LegendShape*>& shapes);
