/*
 * Draws a label's text itself as wrapped lines from FitCaptionLines inside a one-pixel margin. It
 * reports a height for a given width of up to three lines. The whole text appears as a tooltip
 * only when the drawn lines differ from it.
 */
#include "ui/NameLabel.h"

#include "render/TextFit.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {
constexpr int kMargin = 1;    // each side
constexpr int kMostLines = 3; // a name never needs more; the label asks no more height
} // namespace

NameLabel::NameLabel(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

QStringList NameLabel::linesFor(int width, int maxLines) const
{
    if (text().isEmpty())
        return {};
    return FitCaptionLines({text()}, fontMetrics(), std::max(1, width - 2 * kMargin), std::max(1, maxLines));
}

QStringList NameLabel::shownLines() const
{
    // Counts the rows that fit: a height of 50 with 16-pixel lines gives (50 − 2) / 16 = 3.
    const int rows = std::max(1, (height() - 2 * kMargin) / std::max(1, fontMetrics().lineSpacing()));
    return linesFor(width(), rows);
}

int NameLabel::heightForWidth(int width) const
{
    // Two fitted lines at 16 pixels ask for 2 × 16 + 2 = 34 pixels; empty text still asks for one
    // line.
    const int lines = std::max<int>(1, int(linesFor(width, kMostLines).size()));
    return lines * fontMetrics().lineSpacing() + 2 * kMargin;
}

QSize NameLabel::sizeHint() const
{
    const int w = fontMetrics().horizontalAdvance(text()) + 2 * kMargin;
    return QSize(w, fontMetrics().lineSpacing() + 2 * kMargin);
}

// A width of 0 lets a layout narrow the label as far as it likes.
QSize NameLabel::minimumSizeHint() const { return QSize(0, fontMetrics().lineSpacing() + 2 * kMargin); }

void NameLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    const int pitch = fontMetrics().lineSpacing();
    const QStringList lines = shownLines();
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRect(kMargin, kMargin + i * pitch, width() - 2 * kMargin, pitch), Qt::AlignHCenter | Qt::AlignTop,
                   lines[i]);
}

bool NameLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (shownLines().join(QLatin1Char(' ')) != text())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        // The tooltip event is always consumed, so QLabel's own tooltip handling never runs.
        return true;
    }
    return QLabel::event(event);
}
