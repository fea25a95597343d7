/*
 * Paints a ReportDocument, whose pages are stored in millimetres, onto a printer or a PDF writer
 * by multiplying every coordinate by the device's dots per millimetre. paintPage draws one page's
 * lines, then its texts. paintAll starts a new device page before every page after the first.
 * printDocument and writePdf open the painter and derive dots per millimetre as the device's dpi
 * over 25.4.
 */
#include "render/ReportOutput.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

namespace rpt {

namespace {

constexpr double kLineWidthMm = 0.2;

// Single-line texts are cut to their box instead of clipped, so a PDF holds only what shows.
QString fitted(const QString& text, const QFontMetricsF& fm, double width)
{
    if (fm.horizontalAdvance(text) <= width)
        return text;
    QString cut = text;
    // One character at a time is chopped from the end until the text fits. A box narrower than one
    // character gives an empty string.
    while (!cut.isEmpty() && fm.horizontalAdvance(cut) > width)
        cut.chop(1);
    return cut;
}

} // namespace

void paintPage(QPainter& painter, const ReportDocument& doc, int page, double dotsPerMm)
{
    // An out-of-range page paints nothing.
    if (page < 0 || page >= doc.pageCount())
        return;
    const DocPage& p = doc.pages[size_t(page)];
    auto toDevice = [dotsPerMm](const QRectF& r) {
        return QRectF(r.x() * dotsPerMm, r.y() * dotsPerMm, r.width() * dotsPerMm, r.height() * dotsPerMm);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A 0.2 mm pen: at 300 dpi, 11.8 dots per mm, it is about 2.4 dots wide.
    painter.setPen(QPen(Qt::black, kLineWidthMm * dotsPerMm));
    for (const QLineF& l : p.lines)
        painter.drawLine(QLineF(l.p1() * dotsPerMm, l.p2() * dotsPerMm));
    for (const DocText& t : p.texts) {
        QFont font(doc.fontFamily);
        font.setPointSizeF(t.fontSize);
        font.setBold(t.bold);
        painter.setFont(font);
        const QRectF rect = toDevice(t.rect);
        if (t.flags & Qt::TextWordWrap) {
            painter.drawText(rect, t.flags, t.text);
        } else {
            // Metrics are taken for the painter's own device, so the cut matches how the text is
            // laid out there.
            const QFontMetricsF fm(painter.font(), painter.device());
            painter.drawText(rect, t.flags | Qt::TextDontClip, fitted(t.text, fm, rect.width()));
        }
    }
    painter.restore();
}

namespace {
void paintAll(QPainter& painter, QPagedPaintDevice& device, const ReportDocument& doc, double dotsPerMm)
{
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            device.newPage();
        paintPage(painter, doc, i, dotsPerMm);
    }
}

} // namespace

void printDocument(const ReportDocument& doc, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return;
    paintAll(painter, device, doc, device.logicalDpiX() / 25.4);
    painter.end();
}

bool writePdf(const ReportDocument& doc, const QString& pdfFile)
{
    QPdfWriter writer(pdfFile);
    writer.setPageLayout(doc.layout);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Tavrion"));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    paintAll(painter, writer, doc, writer.resolution() / 25.4);
    // end() reports whether the PDF could be completed, which becomes the result.
    return painter.end();
}

} // namespace rpt
