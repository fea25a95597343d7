/*
 * Builds the landscape print report for the generations screen. A title band comes first, then the
 * rows of the children dataset in nine columns, then a summary band. The summary band redraws the
 * ancestor chart in millimetres from the screen's pixel geometry. The chart's pixel bounds are
 * scaled by kMmPerPixel and centred across the page; each link segment becomes a line and each box
 * becomes a bold memo holding its caption.
 */
#include "kinship/GenerationsReport.h"

#include "data/Dataset.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The chart keeps the screen's proportions at a size that fits under the title on one page.
constexpr double kMmPerPixel = 0.27;

} // namespace

rpt::Report KusakReport(Dataset& children, const KusakResult& boxes)
{
    using namespace rpt;
    Report r;
    r.title = u("Ebeveyn Kuşağı");
    r.orientation = QPageLayout::Landscape;
    r.dataset = &children;

    r.titleBand.height = 12;
    r.titleBand.add(text(0, r.title, 16, true, Align::Center)).items.back().top = 2;

    r.columnHeader.height = 6;
    r.columnHeader.frame = FrameAll;
    r.detail.height = 4.5;
    addListColumns(r, {2, 22, 44, 80, 116, 152, 175, 195, 240},
                   {u("Bilg. Kodu"), u("Kişi Kodu"), u("Adı"), u("Soyadı"), u("Aile Adı"), u("Doğ.Tarihi"),
                    u("Cinsiyeti"), u("Doğum Yeri"), u("Medeni Hal")},
                   {u("BLKISIKODU"), u("KISI_KOD"), u("AD"), u("SOYAD"), u("AILE_AD"), u("DOG_TAR"), u("CNS"),
                    u("DOG_YER"), u("M_HAL")},
                   true);

    const QRect bounds = KusakBounds();
    // Centres the scaled chart on the page. For example, a page 277 mm wide and a chart 800 px
    // wide (216 mm) give left = (277 - 216) / 2 = 30.5 mm.
    const double left = (r.pageWidth() - bounds.width() * kMmPerPixel) / 2;
    const double top = 4;
    // Pixels are taken relative to the bounds' top-left corner, so the chart's leftmost pixel
    // lands at left and its topmost pixel lands 4 mm below the band's top.
    const auto x = [&](int px) { return left + (px - bounds.left()) * kMmPerPixel; };
    const auto y = [&](int py) { return top + (py - bounds.top()) * kMmPerPixel; };
    // The band is 4 mm of top margin, plus the scaled chart height, plus 2 mm below it.
    r.summary.height = top + bounds.height() * kMmPerPixel + 2;
    for (const KusakLink& link : KusakLinks())
        for (const QLine& s : link.segments)
            r.summary.add(line(x(s.x1()), y(s.y1()), x(s.x2()), y(s.y2())));
    for (const KusakBox& b : boxes.boxes) {
        const QRect rect = KusakBoxRect(b.number);
        r.summary.add(memo(x(rect.left()), y(rect.top()), rect.width() * kMmPerPixel, rect.height() * kMmPerPixel,
                           b.caption, 10, true));
    }
    return r;
}
