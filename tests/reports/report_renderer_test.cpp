/*
 * Tests the rpt report engine directly. A Report is assembled from Bands of items, layoutReport
 * turns it into a ReportDocument of pages holding positioned texts, and that document is then
 * checked in one of four ways: compared through pageTexts, painted with paintPage into a QImage,
 * written with writePdf and read back, or handed to showPreview. query and numbers open Datasets
 * on the fixture's database, and band builds a Band from a height in millimetres, its items and a
 * frame mask.
 */
#include "PdfText.h"
#include "PersonDb.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "fb/FbError.h"
#include "reports/ReportLayout.h"
#include "render/ReportOutput.h"
#include "ui/PrintPreview.h"

#include <QImage>
#include <QPrintPreviewDialog>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace rpt;

class ReportRendererTest : public ::testing::Test {
protected:
    void TearDown() override { setPreviewHook(nullptr); }

    // Returned already open; the caller owns it.
    std::unique_ptr<Dataset> query(const QString& sql)
    {
        auto ds = std::make_unique<Dataset>(db.module().DB_KUSAK, db.module().TR_KUSAK);
        ds->setSql(sql);
        ds->open();
        return ds;
    }
    // The numbers 1 to n in column I.
    std::unique_ptr<Dataset> numbers(int n)
    {
        // The anchor row 1 is always generated, so the outer WHERE is what makes numbers(0) empty:
        // with n = 0, I <= 0 drops that row.
        return query(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL "
                                    "SELECT I + 1 FROM N WHERE I < %1) SELECT I FROM N WHERE I <= %1")
                         .arg(n));
    }
    static Band band(double height, std::vector<Item> items, unsigned frame = FrameNone)
    {
        Band b;
        b.height = height;
        b.items = std::move(items);
        b.frame = frame;
        return b;
    }

    PersonDb db;
};

// Like the kinship lists: each master row is made current so its after-scroll step reopens
// the relatives, which print under it; the caller's row (and its relatives) come back after.
TEST_F(ReportRendererTest, SubListsFollowEachMasterRow)
{
    // Ali is the father of Can and Ece; Veli has no children.
    const qint64 ali = db.addPerson(QStringLiteral("Ali"), QStringLiteral("Kaya"), QStringLiteral("0"));
    const qint64 veli = db.addPerson(QStringLiteral("Veli"), QStringLiteral("Kaya"), QStringLiteral("0"));
    db.addPerson(QStringLiteral("Can"), QStringLiteral("Kaya"), QStringLiteral("0"), ali);
    db.addPerson(QStringLiteral("Ece"), QStringLiteral("Kaya"), QStringLiteral("1"), ali);
    auto master =
        query(QStringLiteral("SELECT * FROM KISI WHERE BLKISIKODU IN (%1, %2) ORDER BY BLKISIKODU").arg(ali).arg(veli));
    auto children = std::make_unique<Dataset>(db.module().DB_KUSAK, db.module().TR_KUSAK);
    // Each time the master moves, the children are reloaded for its current row. BABA_KOD is
    // compared with the key as a quoted string.
    master->afterScroll = [&](Dataset& m) {
        children->close();
        children->setSql(QStringLiteral("SELECT AD FROM KISI WHERE BABA_KOD = '%1' ORDER BY BLKISIKODU")
                             .arg(m.value(QStringLiteral("BLKISIKODU")).toLongLong()));
        children->open();
    };
    // first() fires afterScroll, so Ali's two children are loaded before layout.
    master->first();
    ASSERT_EQ(children->recordCount(), 2);

    Report r;
    r.dataset = master.get();
    r.detail = band(5, {field(0, QStringLiteral("AD"), 8, true)});
    // The child band prints right after each detail row, before the sub-lists.
    r.detail.addChild(band(4, {text(5, QStringLiteral("ek"))}));
    SubDetail always;
    always.dataset = children.get();
    always.header = band(5, {text(5, QStringLiteral("Çocuklar"))});
    always.detail = band(5, {field(10, QStringLiteral("AD"))});
    always.footer =
        band(5, {expression(5, [](const Context& c) { return QStringLiteral("toplam %1").arg(c.subCount); })});
    // A copy of always with its own header and no footer. Because printIfEmpty is false, it prints
    // nothing for Veli, while always still prints its header and "toplam 0".
    SubDetail onlyFilled = always;
    onlyFilled.header = band(5, {text(5, QStringLiteral("Dolu"))});
    onlyFilled.footer = Band();
    onlyFilled.printIfEmpty = false;
    r.subDetails = {always, onlyFilled};
    // The summary counts master rows: 2.
    r.summary = band(5, {detailCount(0)});

    const ReportDocument doc = layoutReport(r);
    ASSERT_EQ(doc.pageCount(), 1);
    // For each master row the order is detail, child band, then each sub-list as header, rows and
    // footer. subCount is the number of rows in the current sub-list.
    EXPECT_EQ(doc.pageTexts(0), QStringList({"Ali", "ek", "Çocuklar", "Can", "Ece", "toplam 2", "Dolu", "Can", "Ece",
                                             "Veli", "ek", "Çocuklar", "toplam 0", "2"}));
    // Layout returns the master to row 0, and its afterScroll reloads Ali's two children instead
    // of leaving Veli's empty list.
    EXPECT_EQ(master->recNo(), 0);
    EXPECT_EQ(children->recordCount(), 2) << "the relatives of the caller's row are loaded again";
}

struct PagingCase {
    int rows;
    double detailHeight;
    std::vector<int> rowsPerPage; // the summary is on the last page
};

// A4 portrait, 10 mm margins: 277 mm printable, 10 mm of it the page footer. Page 1 carries
// page header, title and column header (35 mm), later pages page and column header (20 mm).
TEST_F(ReportRendererTest, BandsThatDoNotFitGoToTheNextPage)
{
    // The body has 267 mm (277 less the 10 mm footer). With 40 mm rows, page 1 fits 35 + 5 × 40 =
    // 235 mm, and a sixth row would reach 275 mm. With 11 rows, page 2 holds 20 + 6 × 40 = 260 mm,
    // so the 30 mm summary needs page 3.
    const PagingCase cases[] = {
        {0, 40, {0}},        {5, 40, {5}},        // 35 + 200 + summary 30 = 265 <= 267
        {6, 40, {5, 1}},     {11, 40, {5, 6, 0}}, // page 2 full (260 mm), the summary alone on page 3
        {2, 300, {1, 1, 0}},                      // taller than a page: one per page, never an endless loop
    };
    for (const PagingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows of " << c.detailHeight << " mm");
        auto ds = numbers(c.rows);
        Report r;
        r.dataset = ds.get();
        r.pageHeader = band(10, {pageNumber(0)});
        r.titleBand = band(15, {text(0, QStringLiteral("BAŞLIK"))});
        r.columnHeader = band(10, {text(0, QStringLiteral("SÜTUN"))});
        r.detail = band(c.detailHeight, {expression(0, [](const Context& ctx) {
                            // ctx.row is the index of the row being printed; column 0 is I.
                            return QStringLiteral("satır %1").arg(ctx.dataset->valueAt(ctx.row, 0).toInt());
                        })});
        r.summary = band(30, {text(0, QStringLiteral("TOPLAM")), detailCount(50)});
        r.pageFooter =
            band(10, {expression(0, [](const Context& ctx) { return QStringLiteral("alt %1").arg(ctx.page); })});

        const ReportDocument doc = layoutReport(r);
        ASSERT_EQ(doc.pageCount(), int(c.rowsPerPage.size()));
        // Row numbers continue across pages, so each row must appear once and in order.
        int next = 1;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QStringList texts = doc.pageTexts(p);
            QStringList expected{QString::number(p + 1)};
            if (p == 0)
                expected << QStringLiteral("BAŞLIK");
            expected << QStringLiteral("SÜTUN");
            for (int i = 0; i < c.rowsPerPage[size_t(p)]; ++i)
                expected << QStringLiteral("satır %1").arg(next++);
            if (p == doc.pageCount() - 1)
                expected << QStringLiteral("TOPLAM") << QString::number(c.rows);
            expected << QStringLiteral("alt %1").arg(p + 1);
            EXPECT_EQ(texts, expected) << "page " << p + 1;
            // A 300 mm row cannot fit in 267 mm, so the bottom check is skipped for it.
            if (c.detailHeight > 267)
                continue;
            for (const DocText& t : doc.pages[size_t(p)].texts)
                if (!t.text.startsWith(QStringLiteral("alt"))) {
                    // Footer texts are left out because they sit in the last 10 mm, below 267; the
                    // 0.001 allows for rounding.
                    EXPECT_LE(t.rect.bottom(), 267.001) << t.text.toStdString();
                }
        }
    }
}

// Band frames and text alignment as painted: the printable area (190 x 277 mm) at 4 dots/mm.
TEST_F(ReportRendererTest, PaintsFramesAndAlignedTexts)
{
    Report r;
    // No dataset is set, so the bands stack as page header 0–10, title 10–20, column header 20–30
    // and summary 30–40 mm.
    r.pageHeader = band(10, {}, FrameTop | FrameLeft | FrameRight);
    r.titleBand = band(10, {text(0, QStringLiteral("ORTA"), 16, true, Align::Center)});
    r.columnHeader = band(10, {}, FrameAll);
    r.summary = band(10, {text(0, QStringLiteral("SAĞ"), 10, false, Align::Right)}, FrameTop);
    const ReportDocument doc = layoutReport(r);
    ASSERT_EQ(doc.pageCount(), 1);

    constexpr double dpm = 4;
    // The image is a little larger than the 190 × 277 mm printable area, so lines drawn at x = 190
    // mm still fall inside it.
    QImage image(int(192 * dpm), int(280 * dpm), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintPage(painter, doc, 0, dpm);
    }
    // image.valid keeps probes near the edges from reading outside the image.
    auto dark = [&](int x, int y) { return image.valid(x, y) && qGray(image.pixel(x, y)) < 128; };
    // A 3 × 3 pixel neighbourhood tolerates rounding of where a line lands.
    auto lineAt = [&](double xMm, double yMm) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dark(int(xMm * dpm) + dx, int(yMm * dpm) + dy))
                    return true;
        return false;
    };
    const struct {
        double y;
        bool line;
    } horizontal[] = {{0, true}, {10, false}, {20, true}, {30, true}, {40, false}};
    // x = 150 mm is clear of the texts. A line appears at the top of the page header (0), the top
    // of the column header (20) and its bottom or the summary's top (30). None appears at 10 mm,
    // since the page header has no bottom edge and the title no frame, nor at 40 mm, since the
    // summary has only a top edge.
    for (const auto& h : horizontal)
        EXPECT_EQ(lineAt(150, h.y), h.line) << "horizontal line at " << h.y << " mm";
    const struct {
        double y;
        bool sides;
    } vertical[] = {{5, true}, {15, false}, {25, true}, {35, false}};
    for (const auto& v : vertical) {
        EXPECT_EQ(lineAt(0, v.y), v.sides) << "left side at " << v.y << " mm";
        EXPECT_EQ(lineAt(190, v.y), v.sides) << "right side at " << v.y << " mm";
    }

    // Horizontal extent of the ink between two heights, in mm.
    auto inkSpan = [&](double y0, double y1) {
        // With no ink found, lo stays at the width and hi at -1.
        int lo = image.width(), hi = -1;
        for (int y = int(y0 * dpm); y < int(y1 * dpm); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (dark(x, y)) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return std::pair<double, double>(lo / dpm, hi / dpm);
    };
    // The scans stay 1 mm inside each band to miss its frame lines. 95 mm is half the printable
    // width, because painting is relative to the printable area.
    const auto title = inkSpan(11, 19);
    EXPECT_NEAR((title.first + title.second) / 2, 95, 1.0);
    EXPECT_GT(title.second - title.first, 10);
    const auto right = inkSpan(31, 39);
    EXPECT_NEAR(right.second, 190, 0.8);
    EXPECT_GT(right.second - right.first, 3);
}

TEST_F(ReportRendererTest, LandscapePaperInThePdf)
{
    Report r;
    // Landscape A4 less 10 mm margins leaves 277 × 190 mm.
    r.orientation = QPageLayout::Landscape;
    r.titleBand = band(10, {text(0, QStringLiteral("Ebeveyn Kuşağı"), 16, true, Align::Center),
                            text(0, QStringLiteral("sağda"), 10, false, Align::Right)});
    EXPECT_NEAR(r.pageWidth(), 277, 0.01);
    EXPECT_NEAR(r.pageHeight(), 190, 0.01);
    const QString file = db.home().path() + QStringLiteral("yatay.pdf");
    ASSERT_TRUE(writePdf(layoutReport(r), file));
    const PdfContent pdf = readPdf(file);
    ASSERT_EQ(pdf.paper.size(), 1u);
    EXPECT_NEAR(pdf.paper[0].width(), 297, 0.5);
    EXPECT_NEAR(pdf.paper[0].height(), 210, 0.5);
    const PdfWord* right = pdf.firstWord(QStringLiteral("sağda"));
    const PdfWord* left = pdf.firstWord(QStringLiteral("Ebeveyn"));
    const PdfWord* end = pdf.firstWord(QStringLiteral("Kuşağı"));
    ASSERT_TRUE(right && left && end);
    // In the PDF, positions are measured from the paper: 287 = 10 + 277, and 148.5 is half of 297.
    EXPECT_NEAR(right->right, 287, 0.6);
    EXPECT_NEAR((left->left + end->right) / 2, 148.5, 1.0);
}

TEST_F(ReportRendererTest, UnknownFieldFailsAndRestoresTheRow)
{
    auto ds = numbers(3);
    ds->moveTo(1);
    int scrolls = 0;
    ds->afterScroll = [&](Dataset&) { ++scrolls; };
    Report r;
    r.dataset = ds.get();
    // scrollMaster makes layout move the dataset's current row, which fires afterScroll.
    r.scrollMaster = true;
    r.detail = band(5, {field(0, QStringLiteral("YOK"))});
    // layoutReport throws an fb::Error whose text names the unknown field.
    try {
        layoutReport(r);
        ADD_FAILURE() << "no error";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("YOK")));
    }
    // The caller's row is restored even though layout threw.
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_EQ(scrolls, 2) << "moved to the first row, then back";
}

TEST_F(ReportRendererTest, ReportNotPrintedWhenEmptyShowsNoPreview)
{
    auto ds = numbers(0);
    Report r;
    r.dataset = ds.get();
    // With no rows and printIfEmpty false there are no pages, even though a summary is defined.
    r.printIfEmpty = false;
    r.summary = band(5, {detailCount(0)});
    const ReportDocument doc = layoutReport(r);
    EXPECT_EQ(doc.pageCount(), 0);
    bool shown = false;
    setPreviewHook([&](QPrintPreviewDialog&) { shown = true; });
    // An empty document opens no dialog, so the hook is never called.
    showPreview(doc);
    EXPECT_FALSE(shown);
}

} // namespace
