// The person card's photograph: loaded from JPEG, GIF or BMP files and stored as a bitmap;
// refused files and unreadable stored data give their messages and change nothing.
#include "card_fixture.h"

#include "persons/PersonPicture.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class CardPhoto : public CardTest {
protected:
    // Returns the value committed() gives for column RESIM of the person with this key, as bytes;
    // the tests expect it to begin with "BM" after a picture is posted and to be empty after one
    // is removed.
    QByteArray storedPhoto(qint64 key) { return committed(key, "RESIM").toByteArray(); }
};

// A 1x1 GIF89a whose only pixel is pure red (Qt writes no GIF).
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

// Writes the bytes unchanged to name inside dir and returns the full path; QFile closes the file
// when f is destroyed, so the bytes are on disk before the caller uses the path. If open fails,
// the test is marked failed but the path is still returned.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
}

// Saves a solid blue RGB32 image of the given size in the given Qt format and returns its path; a
// failed save is recorded as a test failure, not thrown.
QString writeImage(const QTemporaryDir& dir, const QString& name, const char* format, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    EXPECT_TRUE(image.save(dir.filePath(name), format));
    return dir.filePath(name);
}

TEST_F(CardPhoto, PicturesOfEachFormatAreStoredAsBitmaps)
{
    QTemporaryDir dir;
    struct Case {
        QString file;
        QSize size;
    };
    // The upper-case ".JPEG" case shows the extension is matched without regard to case. For the
    // large cases the long side becomes 1024 and the other side is scaled in proportion:
    // 2000*1024/3000 = 682.67 and 600*1024/1800 = 341.33 are expected as 682 and 341.
    const Case cases[] = {
        {writeImage(dir, "foto.jpg", "JPEG", {40, 30}), {40, 30}},
        {writeImage(dir, "FOTO.JPEG", "JPEG", {20, 50}), {20, 50}},
        {writeFile(dir, "kucuk.gif", kRedGif), {1, 1}},
        {writeImage(dir, "foto.bmp", "BMP", {33, 17}), {33, 17}},
        // Stored no larger than 1024 pixels on the long side.
        {writeImage(dir, "buyuk.jpg", "JPEG", {3000, 2000}), {1024, 682}},
        {writeImage(dir, "uzun.bmp", "BMP", {600, 1800}), {341, 1024}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file.toStdString());
        // A new person for each case, so each case starts with an empty RESIM column.
        const qint64 p = db.addPerson("Ali", "Demir", "0");
        auto c = card(p);
        // isVisibleTo is measured against the card itself, so the check does not depend on the
        // card window being shown.
        EXPECT_FALSE(c->personPhoto->isVisibleTo(c.get()));
        fake.files = {k.file};
        c->BtnFotoEkle->click();
        EXPECT_TRUE(fake.messages.empty()) << fake.lastText().toStdString();
        // Choosing a picture only edits the dataset; nothing reaches the database until PostClick.
        EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Edit);
        EXPECT_TRUE(c->personPhoto->isVisibleTo(c.get()));
        c->PostClick();
        const QByteArray stored = storedPhoto(p);
        // ASSERT rather than EXPECT, so PictureFromBmp is not asked to read data that is no
        // bitmap.
        ASSERT_TRUE(stored.startsWith("BM"));
        EXPECT_EQ(PictureFromBmp(stored).size(), k.size);
        // The first card is destroyed before the second is opened, so the second must read the
        // picture back from the stored column.
        c.reset();

        // Shown again when the card is opened next time.
        c = card(p);
        EXPECT_TRUE(c->personPhoto->isVisibleTo(c.get()));
        EXPECT_EQ(c->personPhoto->image().size(), k.size);
    }
}

// The same card is reused for every case, so each case also confirms that earlier refusals left
// the dataset in Browse with RESIM still null.
TEST_F(CardPhoto, RefusedFilesChangeNothing)
{
    QTemporaryDir dir;
    const qint64 p = db.addPerson("Ali", "Demir", "0");
    auto c = card(p);
    const QString missing = dir.filePath("yok.jpg");
    struct Case {
        QString file;
        QString message;
    };
    const Case cases[] = {
        {writeImage(dir, "foto.png", "PNG", {10, 10}), "Geçersiz resim formatı..."},
        {missing, missing + " Resim dosyası bulunamadı..."},
        // The extension decides the decoder: content that is no JPEG cannot be read.
        {writeFile(dir, "sahte.jpg", QByteArray(200, '\x11')), ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file.toStdString());
        // Cleared per case so that the count of exactly one message belongs to this file alone.
        fake.messages.clear();
        fake.files = {k.file};
        c->BtnFotoEkle->click();
        ASSERT_EQ(fake.messages.size(), 1u);
        // An empty expected message marks the undecodable JPEG, whose exact text is not fixed;
        // only the file name in it is checked.
        if (!k.message.isEmpty())
            EXPECT_EQ(fake.lastText(), k.message);
        else
            EXPECT_TRUE(fake.lastText().contains("sahte.jpg")) << fake.lastText().toStdString();
        EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Browse);
        EXPECT_TRUE(c->KISI_DS.isNull("RESIM"));
    }
    // No file chosen: nothing at all.
    fake.messages.clear();
    c->BtnFotoEkle->click();
    // Neither a message nor a change of state: the dataset stays in Browse.
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Browse);
}

TEST_F(CardPhoto, ShowingAndRemovingNeedAPicture)
{
    QTemporaryDir dir;
    const qint64 p = db.addPerson("Ali", "Demir", "0");
    auto c = card(p);
    // Both buttons give the same single message when there is no picture, and neither starts an
    // edit.
    for (QPushButton* b : {c->BtnFotoGoster, c->BtnFotoKaldir}) {
        fake.messages.clear();
        b->click();
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.lastText(), "Resim eklenmemiş...");
        EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Browse);
    }

    fake.files = {writeImage(dir, "foto.bmp", "BMP", {64, 48})};
    c->BtnFotoEkle->click();
    c->PostClick();
    fake.messages.clear();
    QSize shown;
    // The handler is registered before the click because the modal dialog runs inside click();
    // rejecting it lets click() return.
    testenv::onNextModal<QDialog>([&shown](QDialog* d) {
        shown = d->size();
        d->reject();
    });
    c->BtnFotoGoster->click();
    // For this small picture the dialog's size equals the picture's own 64x48.
    EXPECT_EQ(shown, QSize(64, 48));
    EXPECT_TRUE(fake.messages.empty());

    // Removing is an edit like adding: the image is cleared at once, and the column is emptied
    // only when PostClick follows.
    c->BtnFotoKaldir->click();
    EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Edit);
    EXPECT_TRUE(c->personPhoto->image().isNull());
    c->PostClick();
    EXPECT_TRUE(storedPhoto(p).isEmpty());
}

TEST_F(CardPhoto, AStoredPictureThatIsNoBitmapIsReportedNotShown)
{
    QTemporaryDir dir;
    const qint64 p = db.addPerson("Ali", "Demir", "0");
    // Another program stored a PNG.
    const QString png = writeImage(dir, "foto.png", "PNG", {8, 8});
    QFile f(png);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pngBytes = f.readAll();
    // The PNG bytes go into the statement as a hex blob literal, so they are stored byte for byte,
    // as the next line checks.
    setColumn(p, "RESIM", "x'" + QString::fromLatin1(pngBytes.toHex()) + "'");
    ASSERT_EQ(storedPhoto(p), pngBytes);

    auto c = card(p);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.lastText(), kBadPictureMessage);
    EXPECT_TRUE(c->personPhoto->isBad());
    // Reported once per person, not at every reload.
    c->RefreshClick();
    // After RefreshClick the count is still one: the bad picture is not reported again on reload.
    EXPECT_EQ(fake.messages.size(), 1u);
    c->BtnFotoGoster->click();
    // Show, by contrast, reports the bad picture again each time it is pressed.
    EXPECT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.lastText(), kBadPictureMessage);
    // The data stays until the user replaces or removes it.
    EXPECT_EQ(storedPhoto(p), pngBytes);
    c->BtnFotoKaldir->click();
    c->PostClick();
    EXPECT_TRUE(storedPhoto(p).isEmpty());
}

// The conversion the card stores and reads pictures with, without a card.
TEST(CardPhotographs, StoredAsBitmapAndReadBackOnlyAsBitmap)
{
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    const QByteArray bmp = PictureToBmp(image);
    ASSERT_TRUE(bmp.startsWith("BM"));
    // bad starts true so the next check shows that a successful read clears it.
    bool bad = true;
    const QImage back = PictureFromBmp(bmp, &bad);
    EXPECT_FALSE(bad);
    ASSERT_EQ(back.size(), image.size());
    EXPECT_EQ(back.pixelColor(3, 2), QColor(10, 200, 30));

    // A large picture is stored scaled down, proportions kept.
    QImage wide(2000, 500, QImage::Format_RGB32);
    wide.fill(QColor(10, 200, 30));
    const QImage small = PictureFromBmp(PictureToBmp(wide));
    // 2000x500 has a long side of 2000, scaled to 1024; the short side becomes 500*1024/2000 =
    // 256.
    EXPECT_EQ(small.size(), QSize(1024, 256));
    // The fill is uniform, so the centre pixel keeps its colour after scaling.
    EXPECT_EQ(small.pixelColor(512, 128), QColor(10, 200, 30));

    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    // A real PNG, text that only starts with the "BM" signature, and three stray bytes all give a
    // null image with bad set: the signature alone is not enough.
    for (const QByteArray& junk : {png, QByteArray("BM not really a bitmap"), QByteArray("\x00\x01\x02", 3)}) {
        EXPECT_TRUE(PictureFromBmp(junk, &bad).isNull());
        EXPECT_TRUE(bad);
    }
    EXPECT_TRUE(PictureFromBmp({}, &bad).isNull());
    // Empty data means no picture at all, so the image is null but bad stays false.
    EXPECT_FALSE(bad);
}

} // namespace
