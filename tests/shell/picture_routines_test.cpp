// Loading photographs by extension and showing a picture at its own size.
#include "ModalDialogs.h"
#include "TestSupport.h"

#include "core/Routines.h"
#include "ui/PictureRoutines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {
// Saves a solid red picture of the given size under `name` in `dir` with Qt's encoder for
// `format`. A failed save is recorded as a non-fatal failure, and the path is returned either way.
// The red fill is what `nearlyRed` later finds at the centre pixel.
QString writeImage(const QTemporaryDir& dir, const QString& name, const char* format, QSize size = {40, 30})
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(200, 30, 40));
    const QString path = dir.filePath(name);
    EXPECT_TRUE(img.save(path, format)) << name.toStdString();
    return path;
}

// Writes the bytes as given, with no check that they form an image, so tests can plant empty, cut
// or mislabelled files. The `QFile` is closed and flushed when it goes out of scope at the return.
QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// A 1x1 GIF89a whose only pixel is palette colour 0, pure red (Qt writes no GIF).
const QByteArray kRedGif = QByteArray::fromHex("474946383961"
                                               "01000100"
                                               "800000"
                                               "ff0000"
                                               "000000"
                                               "2c"
                                               "00000000"
                                               "01000100"
                                               "00"
                                               "02"
                                               "02"
                                               "4401"
                                               "00"
                                               "3b");

// Uses wide margins because JPEG is lossy: the stored (200, 30, 40) may come back a few steps off,
// and (198, 31, 42) still passes.
bool nearlyRed(QRgb c) { return qRed(c) > 170 && qGreen(c) < 70 && qBlue(c) < 70; }
} // namespace

// Each of jpg, JPG, Jpeg, bmp and BMP must decode to the full 40 x 30 picture. GIF is written from
// fixed bytes because Qt can read GIF but not write it. No dialog message may appear for any of
// these files.
TEST(LoadPictureFileTest, DecodesByExtensionInAnyCase)
{
    QTemporaryDir dir;
    // Its `messages` list is read at the end to show that no message was raised while loading.
    FakeDialogService dialogs;
    const QString files[] = {
        writeImage(dir, QStringLiteral("foto.jpg"), "JPEG"),   writeImage(dir, QStringLiteral("FOTO2.JPG"), "JPEG"),
        writeImage(dir, QStringLiteral("foto3.Jpeg"), "JPEG"), writeImage(dir, QStringLiteral("foto4.bmp"), "BMP"),
        writeImage(dir, QStringLiteral("FOTO5.BMP"), "BMP"),
    };
    for (const QString& f : files) {
        const QImage img = LoadPictureFile(f);
        ASSERT_FALSE(img.isNull()) << f.toStdString();
        EXPECT_EQ(img.size(), QSize(40, 30));
        // (20, 15) is the centre of the 40 x 30 picture.
        EXPECT_TRUE(nearlyRed(img.pixel(20, 15))) << f.toStdString();
    }
    for (const QString& name : {QStringLiteral("kucuk.gif"), QStringLiteral("KUCUK.GIF")}) {
        const QImage gif = LoadPictureFile(writeBytes(dir, name, kRedGif));
        ASSERT_FALSE(gif.isNull());
        EXPECT_EQ(gif.size(), QSize(1, 1));
        // Exact equality works here, unlike the JPEG checks, because a palette GIF keeps its
        // colour without loss.
        EXPECT_EQ(gif.pixel(0, 0), qRgb(255, 0, 0));
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

// Covers the refusals that show an information message and return a null image instead of
// throwing: a path that is no regular file, and a name whose extension is not accepted.
TEST(LoadPictureFileTest, MissingFileAndOtherExtensionsAreReported)
{
    QTemporaryDir dir;
    FakeDialogService dialogs;
    const QString missing = dir.filePath(QStringLiteral("yok.jpg"));
    EXPECT_TRUE(LoadPictureFile(missing).isNull());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The text is the full path followed by the fixed not-found phrase.
    EXPECT_EQ(dialogs.messages[0].text, missing + QStringLiteral(" Resim dosyası bulunamadı..."));
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);

    // A folder is no picture file either.
    EXPECT_TRUE(LoadPictureFile(dir.path()).isNull());
    // The folder raises a second message; its text is not checked here.
    EXPECT_EQ(dialogs.messages.size(), 2u);

    // Covers PNG in either case, a name with no extension (BMP content) and a double extension.
    // Real JPEG bytes in resim.jpg.txt are still refused, so the decision rests on the last
    // extension and not on the content.
    const QString refused[] = {
        writeImage(dir, QStringLiteral("resim.png"), "PNG"),
        writeImage(dir, QStringLiteral("resim.PNG"), "PNG"),
        writeImage(dir, QStringLiteral("resim"), "BMP"),
        writeImage(dir, QStringLiteral("resim.jpg.txt"), "JPEG"),
    };
    for (const QString& f : refused) {
        // Cleared each round so that the size check counts only the current file's message.
        dialogs.messages.clear();
        EXPECT_TRUE(LoadPictureFile(f).isNull()) << f.toStdString();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Geçersiz resim formatı..."));
    }
}

// A file with an accepted extension whose bytes do not decode throws `PictureError` rather than
// showing a message, and the error text names the file. The cases cover text, an empty file,
// filler bytes, a GIF cut short, a BMP signature followed by junk, PNG saved as .jpg and JPEG
// saved as .bmp. The last two show that the content is not sniffed to find its real format.
TEST(LoadPictureFileTest, ContentNotMatchingItsExtensionRaises)
{
    QTemporaryDir dir;
    FakeDialogService dialogs;
    QImage png(8, 8, QImage::Format_RGB32);
    png.fill(Qt::blue);
    const QString mislabelled = dir.filePath(QStringLiteral("aslinda-png.jpg"));
    ASSERT_TRUE(png.save(mislabelled, "PNG"));

    // Keeps only the leading part of the valid GIF, so the header is there but the picture data is
    // not.
    QByteArray truncatedGif = kRedGif.left(10);
    const QString bad[] = {
        writeBytes(dir, QStringLiteral("cop.jpg"), QByteArray("bu bir resim degil, sadece metin")),
        writeBytes(dir, QStringLiteral("bos.jpeg"), QByteArray()),
        writeBytes(dir, QStringLiteral("cop.gif"), QByteArray(300, '\x7f')),
        writeBytes(dir, QStringLiteral("yarim.gif"), truncatedGif),
        writeBytes(dir, QStringLiteral("cop.bmp"), QByteArray("BM garbage that is not a bitmap")),
        mislabelled,
        writeImage(dir, QStringLiteral("aslinda-jpeg.bmp"), "JPEG"),
    };
    for (const QString& f : bad) {
        try {
            LoadPictureFile(f);
            // Reached only when `LoadPictureFile` returns normally. An exception of another type
            // escapes the loop and fails the test.
            ADD_FAILURE() << "no error for " << f.toStdString();
        } catch (const PictureError& e) {
            // The fixed "could not be read" phrase must appear in the error text.
            EXPECT_TRUE(e.text().contains(QStringLiteral("okunamadı"))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(f));
        }
    }
    // These errors travel only as exceptions; no dialog message is shown.
    EXPECT_TRUE(dialogs.messages.empty());
}

namespace {
// Left half red, right half blue: a picture read cropped, turned or squeezed shows it.
QString writeHalves(const QTemporaryDir& dir, const QString& name, const char* format, QSize size)
{
    // The red and blue are kept far apart so that the tolerant colour checks survive JPEG quality
    // 50.
    QImage img(size, QImage::Format_RGB888);
    img.fill(QColor(220, 20, 20));
    QPainter p(&img);
    // The blue half starts at width / 2 and spans width - width / 2 columns, so odd widths are
    // covered fully. For width 7, columns 0–2 are red and 3–6 are blue.
    p.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), QColor(20, 20, 220));
    p.end();
    const QString path = dir.filePath(name);
    // Quality 50 keeps the large JPEG cases small on disk; the colour checks leave room for the
    // loss.
    EXPECT_TRUE(img.save(path, format, 50)) << name.toStdString();
    return path;
}

bool nearlyBlue(QRgb c) { return qBlue(c) > 170 && qRed(c) < 70 && qGreen(c) < 70; }

// Samples the middle of each half at a quarter and three quarters of the width. A picture that is
// cropped to one half, turned or mirrored fails at least one of the two checks.
void expectHalves(const QImage& img)
{
    EXPECT_TRUE(nearlyRed(img.pixel(img.width() / 4, img.height() / 2)));
    EXPECT_TRUE(nearlyBlue(img.pixel(img.width() * 3 / 4, img.height() / 2)));
}

// Sets the image reader's memory limit for a test and puts the old one back.
struct ReaderLimit {
    // Member initialisers run before the constructor body, so `old` captures the limit in force
    // before this object lowers it. The destructor puts it back on scope exit, even when an ASSERT
    // returns early.
    explicit ReaderLimit(int megabytes) { QImageReader::setAllocationLimit(megabytes); }
    ~ReaderLimit() { QImageReader::setAllocationLimit(old); }
    int old = QImageReader::allocationLimit();
};
} // namespace

// Pictures whose longer side exceeds 1024 come back scaled so that side is 1024, with the aspect
// kept. For example, 8000 x 6000 × 0.128 gives 1024 x 768, 1500 x 3000 gives 512 x 1024, and 2048
// x 1000 gives 1024 x 500. At 1024 x 700 the long side is exactly 1024, so it stays as stored, as
// does 300 x 200.
TEST(LoadPictureFileTest, LargePicturesAreReadScaledDownToTheLongSide)
{
    QTemporaryDir dir;
    FakeDialogService dialogs;
    // Remembered so the test can check afterwards that loading left the global reader limit as it
    // found it.
    const int limit = QImageReader::allocationLimit();
    const struct {
        const char* name;
        const char* format;
        QSize size;
        QSize read;
    } cases[] = {
        {"telefon.jpg", "JPEG", {8000, 6000}, {1024, 768}}, // 48 megapixels: more than the reader decodes whole
        {"dikey.JPEG", "JPEG", {1500, 3000}, {512, 1024}},  {"tarama.bmp", "BMP", {2048, 1000}, {1024, 500}},
        {"sinirda.jpg", "JPEG", {1024, 700}, {1024, 700}},  {"kucuk.bmp", "BMP", {300, 200}, {300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writeHalves(dir, QString::fromLatin1(c.name), c.format, c.size);
        const QImage img = LoadPictureFile(file);
        // Removed at once to keep the temporary folder small; the decoded image is already in
        // memory.
        QFile::remove(file);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), c.read);
        expectHalves(img);
    }
    EXPECT_EQ(QImageReader::allocationLimit(), limit);
    EXPECT_TRUE(dialogs.messages.empty());
}

// With the reader's limit lowered to 4 MB, a 1600 x 1200 bitmap still loads. The limit must be
// raised only for this read and then set back to 4, not to Qt's default. 1600 x 1200 × 0.64 gives
// the expected 1024 x 768.
TEST(LoadPictureFileTest, PictureDecodedWholeGetsTheMemoryItNeedsOnlyWhileItIsRead)
{
    QTemporaryDir dir;
    FakeDialogService dialogs;
    // A bitmap is decoded whole and then scaled: 1600 x 1200 needs more than 4 MB.
    const ReaderLimit small(4);
    const QImage img = LoadPictureFile(writeHalves(dir, QStringLiteral("buyuk.bmp"), "BMP", {1600, 1200}));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(1024, 768));
    expectHalves(img);
    EXPECT_EQ(QImageReader::allocationLimit(), 4);

    // A header that claims more than any photograph is refused before anything is decoded.
    QByteArray bmp;
    {
        // A real 2 x 2 BMP is built in memory so that the header is valid. The buffer's scope ends
        // before `bmp` is edited.
        QBuffer buf(&bmp);
        buf.open(QIODevice::WriteOnly);
        QImage(2, 2, QImage::Format_RGB888).save(&buf, "BMP");
    }
    // In a BMP file, the info header's width and height are little-endian 32-bit values at byte
    // offsets 18 and 22. This makes the file claim 16384 x 12288 with no pixel data behind it.
    qToLittleEndian<qint32>(16384, bmp.data() + 18);
    qToLittleEndian<qint32>(12288, bmp.data() + 22);
    const QString huge = writeBytes(dir, QStringLiteral("dev.bmp"), bmp);
    try {
        LoadPictureFile(huge);
        ADD_FAILURE() << "no error";
    } catch (const PictureError& e) {
        EXPECT_TRUE(e.text().contains(QString::fromUtf8("çok büyük (16384 x 12288 piksel)"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(huge));
    }
    // The refused file also leaves the lowered limit untouched.
    EXPECT_EQ(QImageReader::allocationLimit(), 4);
    EXPECT_TRUE(dialogs.messages.empty());
}

// The full-size window takes exactly the picture's size and cannot be resized. Its title comes
// from the main window caption source, it offers only a close button, it is centred on the primary
// screen, and Escape rejects it.
TEST(ShowPictureFullSizeTest, WindowIsThePictureCentredAndEscapeCloses)
{
    // Set before the build and cleared right after it. The title check afterwards therefore shows
    // the caption is read while the dialog is built, not later.
    SetMainWindowCaptionSource([] { return QStringLiteral("MERVATON Tavrion s1.02.08f"); });
    QImage picture(123, 77, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    std::unique_ptr<QDialog> dlg(BuildPictureFullSizeDialog(picture));
    SetMainWindowCaptionSource(nullptr);

    EXPECT_EQ(dlg->size(), QSize(123, 77));
    EXPECT_EQ(dlg->minimumSize(), dlg->maximumSize()); // not resizable
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("MERVATON Tavrion s1.02.08f"));
    const Qt::WindowFlags flags = dlg->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centres with integer division. On a 1920 x 1080 screen, x = (1920 - 123) / 2 = 898 and y =
    // (1080 - 77) / 2 = 501.
    EXPECT_EQ(dlg->pos(), QPoint(screen.x() + (screen.width() - 123) / 2, screen.y() + (screen.height() - 77) / 2));

    // Escape once the window takes keys; one that Escape left open ends with 99.
    bool escaped = false;
    // The callback runs once `exec()` has shown the dialog. `done(99)` ends a dialog that Escape
    // failed to close, so the test fails on the result instead of hanging.
    testenv::onNextModal<QDialog>([&](QDialog* shown) {
        EXPECT_EQ(shown, dlg.get());
        escaped = true;
        QTest::keyClick(shown, Qt::Key_Escape);
        if (shown->isVisible())
            shown->done(99);
    });
    const int result = dlg->exec();
    EXPECT_TRUE(escaped);
    EXPECT_EQ(result, int(QDialog::Rejected));
    // Showing and running the dialog did not change its size.
    EXPECT_EQ(dlg->size(), QSize(123, 77)); // as shown
}

// The same centring formula gives negative offsets here, so the top-left corner lies off the
// screen. C++ division truncates toward zero, so -401 / 2 is -200, not -201.
TEST(ShowPictureFullSizeTest, PictureLargerThanTheScreenStartsOffItsCorner)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QImage big(screen.width() + 401, screen.height() + 301, QImage::Format_RGB32);
    big.fill(Qt::gray);
    std::unique_ptr<QDialog> dlg(BuildPictureFullSizeDialog(big));
    EXPECT_EQ(dlg->size(), big.size());
    EXPECT_EQ(dlg->pos(), QPoint(screen.x() + (-401) / 2, screen.y() + (-301) / 2)); // truncated toward zero
}
