// What the diagram painter puts on a picture, and the files a saved diagram gives: the whole
// bitmap in every depth, its pieces, vector files, and the messages for files not written.
#include "TestSupport.h"

#include "core/IniFile.h"
#include "core/Refusal.h"
#include "family/trees/DiagramLayout.h"
#include "render/DiagramExport.h"
#include "render/TextFit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

//   1 (man) ── 2 (woman, a child of her own: 3), 4 (other kind)
struct Picture {
    TreeNodes tree;
    DiagramLayout layout;
    DiagramPaintState state;
    explicit Picture(bool collapseMark = false, QSize area = QSize(400, 300))
    {
        TreeNode* r = AddTreeChild(tree, nullptr, "Ali Kaya\r\n", -1, 0, 1);
        TreeNode* a = AddTreeChild(tree, r, "Ayşe\r\n", -1, 1, 2);
        AddTreeChild(tree, a, "Can\r\n", -1, 0, 3);
        AddTreeChild(tree, r, "Grup\r\n", -1, 7, -1);
        DiagramBuildParams p;
        p.area = area;
        p.screenHeight = 400;
        layout.build(tree, p);
        state.current.collapseMark = collapseMark;
    }
    DiagramPainter painter() const { return DiagramPainter(layout, state); }
    QImage image() const
    {
        const QSize size = painter().contentSize();
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        painter().paint(p, QRect(QPoint(0, 0), size));
        return img;
    }
};

TEST(DiagramPicture, BoxesLinesAndColours)
{
    Picture pic;
    const QImage img = pic.image();
    const QRect root = pic.layout.boxRect(0), woman = pic.layout.boxRect(1), group = pic.layout.boxRect(3);
    // Border black, inside the kind's colour, the background white.
    EXPECT_EQ(img.pixelColor(root.topLeft()), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(root.left() + 3, root.bottom() - 3), ToQColor(13405002));
    EXPECT_EQ(img.pixelColor(woman.left() + 3, woman.bottom() - 3), ToQColor(8421631));
    EXPECT_EQ(img.pixelColor(group.left() + 3, group.bottom() - 3), QColor(0, 128, 128)); // teal
    EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::white));
    // The stem below the root, in the line colour (blue by default).
    const int x = root.left() + root.width() / 2;
    EXPECT_EQ(img.pixelColor(x, root.bottom() + 4), QColor(0, 0, 255));
    // The caption is drawn in white inside the box.
    bool text = false;
    for (int y = root.top() + 2; y < root.top() + 20 && !text; ++y)
        for (int xx = root.left() + 1; xx < root.right(); ++xx)
            text = text || img.pixelColor(xx, y) == QColor(Qt::white);
    EXPECT_TRUE(text);

    // Without colour: other kinds white.
    pic.state.built.noColour = true;
    const QImage plain = pic.image();
    EXPECT_EQ(plain.pixelColor(group.left() + 3, group.bottom() - 3), QColor(Qt::white));
}

TEST(DiagramPicture, CollapseMarkTurnsIntoAPlus)
{
    Picture pic(true);
    const QRect a = pic.layout.boxRect(1);
    const int c = a.left() + a.width() / 2, bottom = a.top() + a.height();
    QImage img = pic.image();
    EXPECT_EQ(img.pixelColor(c, bottom - 3), QColor(Qt::black));     // the minus bar
    EXPECT_EQ(img.pixelColor(c, bottom - 4), QColor(Qt::white));     // no upright bar yet
    EXPECT_EQ(img.pixelColor(c - 3, bottom - 5), QColor(Qt::black)); // the mark's frame
    pic.layout.toggle(1);
    img = pic.image();
    EXPECT_EQ(img.pixelColor(c, bottom - 4), QColor(Qt::black));
    // The child and its lines are gone.
    const QRect child = pic.layout.boxRect(2);
    EXPECT_EQ(img.pixelColor(child.left() + 3, child.bottom() - 3), QColor(Qt::white));
    // The root has no children mark when the mark is off.
    Picture off;
    const QImage none = off.image();
    EXPECT_NE(none.pixelColor(c, bottom - 3), QColor(Qt::white));
}

TEST(DiagramPicture, SavedBitmapAndItsPiecesInEveryDepth)
{
    TempHome home;
    // A panel far taller than the diagram, as on a large screen.
    Picture pic(false, QSize(400, 1200));
    const QSize content = pic.painter().contentSize(), drawn = pic.painter().drawnSize();
    ASSERT_GT(content.height(), drawn.height() + 150);
    const QSize piece(100, 150);
    const int cols = (drawn.width() + 99) / 100, rows = (drawn.height() + 149) / 150;
    struct Case {
        int index;
        int bits;
    } cases[] = {{1, 1}, {2, 4}, {3, 8}, {4, 16}, {5, 24}, {0, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const QString file = home.path() + QString("N%1.Bmp").arg(c.index);
        const QStringList pieces = SaveDiagramBitmap(pic.painter(), file, BmpDepthForFilterIndex(c.index), piece);
        ASSERT_EQ(pieces.size(), cols * rows);
        const QString base = QString("N%1").arg(c.index);
        EXPECT_EQ(pieces.first().toStdString(), (home.path() + base + "/" + base + "001.Bmp").toStdString());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray head = f.read(30);
        EXPECT_EQ(quint8(head[28]), c.bits);
        EXPECT_EQ(f.size(), BmpFileSize(content.width(), content.height() + 30, BmpDepthForFilterIndex(c.index)));
        const QImage whole(file);
        ASSERT_FALSE(whole.isNull());
        EXPECT_EQ(whole.size(), QSize(content.width(), content.height() + 30));
        // Pieces tile the boxes and their margin, no empty band below: the last of a row
        // narrower, the last row lower.
        const QImage last(pieces.last());
        EXPECT_EQ(last.width(), drawn.width() - (cols - 1) * 100);
        EXPECT_EQ(last.height(), drawn.height() - (rows - 1) * 150);
        if (c.bits == 24) {
            const QImage first(pieces.first());
            EXPECT_EQ(first.convertToFormat(QImage::Format_RGB32),
                      whole.copy(0, 0, 100, 150).convertToFormat(QImage::Format_RGB32));
            EXPECT_EQ(whole.pixelColor(0, whole.height() - 1), QColor(Qt::white));
        }
    }
}

TEST(DiagramPicture, APictureThatFitsGivesOnePiece)
{
    TempHome home;
    Picture pic;
    const QStringList pieces =
        SaveDiagramBitmap(pic.painter(), home.path() + "Aile.Bmp", BmpDepth::Bits24, QSize(4000, 4000));
    EXPECT_EQ(pieces, QStringList{home.path() + "Aile/Aile001.Bmp"});
    EXPECT_TRUE(QFileInfo::exists(pieces.first()));
}

TEST(DiagramPicture, VectorAndOtherFiles)
{
    TempHome home;
    Picture pic;
    SaveDiagramFile(pic.painter(), home.path() + "a.svg");
    QFile svg(home.path() + "a.svg");
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(svg.readAll());
    EXPECT_TRUE(text.contains("Ayşe")) << "captions are text in the drawing";
    SaveDiagramFile(pic.painter(), home.path() + "a.pdf");
    QFile pdf(home.path() + "a.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    SaveDiagramFile(pic.painter(), home.path() + "a.png");
    // Files hold the boxes with a margin, not the screen's empty room below them.
    const QRect rightmost = pic.layout.boxRect(3), lowest = pic.layout.boxRect(2);
    EXPECT_EQ(QImage(home.path() + "a.png").size(), QSize(rightmost.right() + 11, lowest.bottom() + 11));
    SaveDiagramFile(pic.painter(), home.path() + "a.bmp");
    EXPECT_EQ(QImage(home.path() + "a.bmp").size(), pic.painter().drawnSize());
}

// A name wider than its box: broken at spaces over the room the box has, shortened at the end
// only where a word cannot fit; never cut at its beginning ("KS00234" as "S00234").
TEST(DiagramPicture, LongNamesKeepTheirBeginningInNarrowBoxes)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    const QFontMetrics fm(font);
    // As wide as the widest of the texts.
    const auto w = [&](std::initializer_list<const char*> texts) {
        int width = 0;
        for (const char* t : texts)
            width = std::max(width, fm.horizontalAdvance(QString::fromUtf8(t)));
        return width;
    };
    const QString ell = QStringLiteral("…");
    struct Case {
        const char* what;
        QStringList lines;
        int width;
        int maxLines;
        QStringList expected; // an entry ending in "…": the line starts with the rest of it
    } cases[] = {
        {"fits", {"Ali Kaya"}, w({"Ali Kaya"}), 1, {"Ali Kaya"}},
        {"wraps into the spare line", {"Edward John VIII"}, w({"Edward John"}), 2, {"Edward John", "VIII"}},
        {"no spare line", {"Edward John VIII"}, w({"Edward John"}), 1, {"Edward…"}},
        {"one word too wide", {"KS00234"}, w({"KS002"}), 1, {"KS…"}},
        {"lines below stay",
         {"Edward John VIII", "D.01.01.1900"},
         w({"D.01.01.1900", "Edward John"}),
         3,
         {"Edward John", "VIII", "D.01.01.1900"}},
        {"the spare lines are shared",
         {"A B C D E F", "G H I J"},
         w({"A B", "C D", "E F"}),
         4,
         {"A B", "C D", "E F", "G…"}},
        {"more lines than room", {"Ali", "Veli", "Can"}, w({"Ali", "Veli", "Can"}), 2, {"Ali", "Veli", "Can"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList got = FitCaptionLines(c.lines, fm, c.width, c.maxLines);
        ASSERT_EQ(got.size(), c.expected.size()) << got.join('|').toStdString();
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_LE(fm.horizontalAdvance(got[i]), c.width) << got[i].toStdString();
            if (c.expected[i].endsWith(ell)) {
                EXPECT_TRUE(got[i].endsWith(ell)) << got[i].toStdString();
                EXPECT_TRUE(got[i].startsWith(c.expected[i].chopped(1))) << got[i].toStdString();
            } else {
                EXPECT_EQ(got[i], c.expected[i]);
            }
        }
    }
}

// On the picture: a caption wider than the box starts inside the box's left edge, and the box
// uses its empty room below for the rest of the name.
TEST(DiagramPicture, ABoxDrawsALongNameFromItsBeginning)
{
    TreeNodes tree;
    AddTreeChild(tree, nullptr, "Edward John VIII Windsor\r\nKS00234\r\n", -1, 0, 1);
    DiagramLayout layout;
    DiagramBuildParams p;
    p.boxWidth = 70;
    p.boxHeight = 70;
    p.area = QSize(400, 300);
    p.screenHeight = 400;
    layout.build(tree, p);
    DiagramPaintState state;
    const DiagramPainter painter(layout, state);
    const QSize size = painter.contentSize();
    QImage img(size, QImage::Format_RGB32);
    QPainter paint(&img);
    painter.paint(paint, QRect(QPoint(0, 0), size));
    paint.end();
    testenv::saveShot(img, QStringLiteral("diagram_long_name.png"));

    const QRect box = layout.boxRect(0);
    const auto textPixels = [&](const QRect& area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += img.pixelColor(x, y) == ToQColor(state.current.font.color) ? 1 : 0;
        return n;
    };
    // Nothing of the caption touches the border columns: no glyph cut at either side.
    EXPECT_EQ(textPixels(QRect(box.left() + 1, box.top() + 1, 1, box.height() - 2)), 0);
    EXPECT_EQ(textPixels(QRect(box.right() - 1, box.top() + 1, 1, box.height() - 2)), 0);
    // The name takes more rows than the caption's two: text in the box's lower half.
    EXPECT_GT(textPixels(QRect(box.left() + 2, box.top() + 2, box.width() - 4, box.height() / 2)), 20);
    EXPECT_GT(textPixels(QRect(box.left() + 2, box.center().y(), box.width() - 4, box.height() / 2 - 2)), 20);
}

TEST(DiagramPicture, FilesThatCannotBeWrittenGiveATurkishMessage)
{
    TempHome home;
    Picture pic;
    // A path below a plain file cannot be made, not even by the administrator.
    const QString blocked = "/dev/null/sema/N.Bmp";
    for (const auto& save : std::vector<std::function<void()>>{
             [&] { SaveDiagramBitmap(pic.painter(), blocked, BmpDepth::Bits8, QSize(100, 100)); },
             [&] { SaveDiagramFile(pic.painter(), "/dev/null/sema/a.pdf"); },
             [&] { SaveDiagramFile(pic.painter(), "/dev/null/sema/a.svg"); },
             [&] { SaveDiagramFile(pic.painter(), "/dev/null/sema/a.png"); },
             [&] { SaveDiagramFile(pic.painter(), home.path() + "a.gif"); }}) {
        try {
            save();
            ADD_FAILURE() << "no refusal";
        } catch (const Refusal& r) {
            EXPECT_FALSE(r.text().isEmpty());
            EXPECT_TRUE(r.text().contains("dosyası") || r.text().contains("klasör") || r.text().contains("biçimi"))
                << r.text().toStdString();
        }
    }
    // Too large for the format: refused before any file is made.
    EXPECT_THROW(BmpStripWriter(home.path() + "big.bmp", 200000, 200000, BmpDepth::Bits24), Refusal);
    EXPECT_FALSE(QFileInfo::exists(home.path() + "big.bmp"));
}

} // namespace
