// tavrion-cli share run as a process on a real embedded database, and the pages it writes opened
// in a real headless Chromium: the search with Turkish letters, a person's page with its links
// and relationship sentence, the tree's boxes, living persons kept back, hostile names shown as
// text, and no request leaving the page.
#include "cli_runner.h"

#include "family/names/NameFolding.h"
#include "family/share/ShareData.h"
#include "render/PhotoFile.h"
#include "render/SharePage.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Şükrü and Zehra's son Veli (living) and daughter Ayşe; Veli's son Emre (living); and Şükrü's
// son with a name and a remark meant to break the page.
const QStringList kFamily = {
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, LAKAP, DOG_TAR, OL_TAR, DOG_YER, K_NOT) "
    "VALUES (1, 'K1', 'Şükrü', 'Yıldız', '0', 'Kara', '1920-03-04', '1990-05-06', 'Rize', 'Bahçeyi o dikti')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, DOG_TAR, OL_TAR) "
    "VALUES (2, 'K2', 'Zehra', 'Yıldız', '1', '1925-01-01', '2001-01-01')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD, DOG_TAR) "
    "VALUES (3, 'K3', 'Veli', 'Yıldız', '0', 1, 2, '1950-01-02')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD, DOG_TAR, OL_TAR, E_NOT) "
    "VALUES (4, 'K4', 'Ayşe', 'Ak', '1', 1, 2, '1952-07-08', '2020-01-01', 'Öğretmen okulu')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, DOG_TAR) "
    "VALUES (5, 'K5', 'Emre', 'Yıldız', '0', 3, '1980-01-01')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, DOG_TAR, OL_TAR, K_NOT) "
    "VALUES (6, 'K6', '<img src=x onerror=alert(1)>', '\"Tırnak\" & ''tek''', '0', 1, '1945-01-01', '1999-01-01', "
    "'</script><script>document.title=''PWNED''</script>')",
    "INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD, EV_TAR, YER) VALUES (1, '1', '2', '1945-06-01', 'Rize')",
};

const char* const kHostileName = "<img src=x onerror=alert(1)> \"Tırnak\" & 'tek'";

class ShareCli : public ::testing::Test {
protected:
    void SetUp() override { database = CreateCliDatabase(home, kFamily); }

    // Writes the page with the options; the file's text, empty when the command failed.
    QString share(const QStringList& options, const QString& name = "aile.html")
    {
        const QString file = home.path() + name;
        const CliRun r = runCli(QStringList{"share", file, "--db", database} + options);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll());
    }

    TempHome home;
    QString database;
};

TEST_F(ShareCli, OnePageThatFetchesNothingAndKeepsNamesAsData)
{
    const QString page = share({"--person", "1", "--living", "show", "--remarks", "kisisel"});
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(page.contains("Content-Security-Policy\" content=\"default-src 'none'"));
    // Nothing the page would fetch: no address, no src or href outside the data.
    EXPECT_FALSE(
        page.contains(QRegularExpression("https?:|ftp:|url\\(|@import", QRegularExpression::CaseInsensitiveOption)));
    EXPECT_FALSE(page.contains(
        QRegularExpression("<(img|link|iframe|object|embed)\\b", QRegularExpression::CaseInsensitiveOption)));
    // The hostile name and remark are in the data, escaped: only the page's own two script
    // elements open and close.
    EXPECT_EQ(page.count("<script"), 2);
    EXPECT_EQ(page.count("</script>"), 2);
    EXPECT_FALSE(page.contains("onerror=alert(1)>"));
    EXPECT_TRUE(page.contains("\\u003cimg src=x onerror=alert(1)\\u003e"));
    // The remark chosen goes in; the education remark was not chosen.
    EXPECT_TRUE(page.contains(u("Bahçeyi o dikti")));
    EXPECT_FALSE(page.contains(u("Öğretmen okulu")));
}

TEST_F(ShareCli, TheRelationshipIsTheRelationCommandsSentence)
{
    const QString page = share({"--person", "5", "--living", "show"});
    const QString json = page.section(u("id=\"aile-verisi\">"), 1).section(u("</script>"), 0, 0);
    const QJsonObject root = QJsonDocument::fromJson(json.toUtf8()).object();
    ASSERT_FALSE(root.isEmpty()) << json.left(200).toStdString();
    QHash<int, QString> sentences;
    for (const QJsonValue& v : root.value("p").toArray())
        sentences.insert(v.toObject().value("k").toInt(), v.toObject().value("rel").toString());
    ASSERT_EQ(sentences.size(), 6);
    for (int key : {1, 2, 3, 4}) {
        const CliRun r = runCli({"relation", "--db", database, "--person", "5", "--person", QString::number(key)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(sentences.value(key), r.out.section('\n', 0, 0)) << key;
    }
}

TEST_F(ShareCli, SelectionAndLivingPersons)
{
    auto keysOf = [](const QString& page) {
        const QString json = page.section(u("id=\"aile-verisi\">"), 1).section(u("</script>"), 0, 0);
        QList<int> keys;
        for (const QJsonValue& v : QJsonDocument::fromJson(json.toUtf8()).object().value("p").toArray())
            keys << v.toObject().value("k").toInt();
        return keys;
    };
    EXPECT_EQ(keysOf(share({"--person", "3", "--select", "anc", "--generations", "1"})), (QList<int>{1, 2, 3}));
    EXPECT_EQ(keysOf(share({"--keys", "4,2"})), (QList<int>{2, 4}));
    // Veli and Emre have no death date and were born less than a hundred years ago.
    EXPECT_EQ(keysOf(share({"--living", "hide"})), (QList<int>{1, 2, 4, 6}));
    const QString initials = share({});
    EXPECT_TRUE(initials.contains(u("\"n\":\"Veli Y.\""))) << initials.toStdString();
    EXPECT_FALSE(initials.contains(u("02.01.1950")));
}

// Photographs go in small, inside the file, and only for persons shown in full.
TEST_F(ShareCli, PhotosScaledDownIntoTheFile)
{
    const QString hex = testenv::pngHex(800, 600, Qt::darkGreen);
    ASSERT_FALSE(hex.isEmpty());
    testenv::executeStatements(database, fixtures::embeddedParams(),
                               {"UPDATE KISI SET RESIM = x'" + hex + "' WHERE BLKISIKODU IN (1, 3)",
                                "UPDATE KISI SET RESIM = x'0102030405' WHERE BLKISIKODU = 4"});
    const QString file = home.path() + "fotolu.html";
    const CliRun r = runCli({"share", file, "--db", database, "--photos"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u("1 kişinin fotoğrafı okunamadı"))) << r.err.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(f.readAll());
    const QString json = page.section(u("id=\"aile-verisi\">"), 1).section(u("</script>"), 0, 0);
    QHash<int, QString> photos;
    for (const QJsonValue& v : QJsonDocument::fromJson(json.toUtf8()).object().value("p").toArray())
        if (v.toObject().contains("ph"))
            photos.insert(v.toObject().value("k").toInt(), v.toObject().value("ph").toString());
    // Veli is living and shown in part: his photograph stays out.
    ASSERT_EQ(photos.keys(), QList<int>{1});
    const QString prefix = "data:image/jpeg;base64,";
    ASSERT_TRUE(photos[1].startsWith(prefix));
    const QImage shown = QImage::fromData(QByteArray::fromBase64(photos[1].mid(prefix.size()).toLatin1()), "JPEG");
    EXPECT_EQ(shown.size(), QSize(240, 180));
    const CliRun without = runCli({"share", file, "--db", database});
    ASSERT_EQ(without.exitCode, 0) << without.err.toStdString();
    QFile again(file);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_FALSE(again.readAll().contains("\"ph\":"));
}

TEST_F(ShareCli, RefusesWhatItCannotWrite)
{
    const struct {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"share", "--db", "DB"}, 2, "sayfa dosyası belirtilmedi"},
        {{"share", "X.html", "--db", "DB", "--living", "hepsi"}, 2, "Geçersiz yaşayan kişi seçimi : hepsi"},
        {{"share", "X.html", "--db", "DB", "--select", "desc"}, 2, "--person ANAHTAR gerekli"},
        {{"share", "X.html", "--db", "DB", "--keys", "1,x"}, 2, "Geçersiz kişi anahtarı : x"},
        {{"share", "X.html", "--db", "DB", "--generations", "2"}, 2, "--generations yalnızca"},
        {{"share", "X.html", "--db", "DB", "--remarks", "telefon"}, 2, "Geçersiz açıklama türü : telefon"},
        {{"share", "X.html", "--db", "DB", "--person", "77"}, 1, "Paylaşımın merkezindeki kişi bulunamadı : 77"},
        {{"share", "X.html", "--db", "DB", "--keys", "3,5", "--living", "hide"}, 1, "Paylaşılacak kişi kalmadı"},
        {{"share", "YOK/X.html", "--db", "DB"}, 1, "Sayfa dosyası yazılamadı"},
    };
    for (const auto& c : cases) {
        QStringList args = c.args;
        args.replaceInStrings("DB", database);
        args.replaceInStrings("YOK/", home.path() + "yok/");
        args.replaceInStrings(QRegularExpression("^X.html$"), home.path() + "X.html");
        const CliRun r = runCli(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        if (c.exitCode != 0) {
            EXPECT_FALSE(QFile::exists(home.path() + "X.html")) << args.join(' ').toStdString();
        }
    }
}

// A 24-bit bitmap as the program stores photographs, rows bottom up or (negative height) top down.
QByteArray bitmapOf(const QImage& image, bool topDown)
{
    const int w = image.width(), h = image.height(), stride = (w * 3 + 3) / 4 * 4;
    QByteArray b(54 + stride * h, '\0');
    auto put32 = [&](int at, qint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((quint32(v) >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, qint32(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, topDown ? -h : h);
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y) {
        char* row = b.data() + 54 + stride * (topDown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            row[x * 3] = char(qBlue(c));
            row[x * 3 + 1] = char(qGreen(c));
            row[x * 3 + 2] = char(qRed(c));
        }
    }
    return b;
}

// Stored bitmaps take a shorter way to the page's small picture: it must be the same picture as
// the general way gives (Qt's reader, then the smooth scaling), whatever the rows' order and
// padding, and whether or not the size is a whole multiple of the reduction.
TEST(SharePhoto, BitmapsGiveTheSamePictureAsTheGeneralWay)
{
    const QSize sizes[] = {{1024, 768}, {1023, 767}, {997, 1001}, {250, 100}, {200, 150}, {3000, 41}, {241, 7}};
    for (const QSize& size : sizes)
        for (bool topDown : {false, true}) {
            // Four coloured quarters and a gradient: a swapped colour or a flipped row shows.
            QImage picture(size, QImage::Format_RGB32);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const bool right = x >= size.width() / 2, low = y >= size.height() / 2;
                    picture.setPixel(x, y,
                                     qRgb(right ? 220 : 30, low ? 200 : 40, (x * 255 / size.width() + y) % 256 / 2));
                }
            const QByteArray stored = bitmapOf(picture, topDown);
            // The general way's picture through the same JPEG, so that only the scaling differs.
            QByteArray generalJpeg;
            QBuffer buffer(&generalJpeg);
            ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
            ASSERT_TRUE(FitPicture(QImage::fromData(stored, "BMP"), 240).save(&buffer, "JPEG", 80));
            const QImage expected = QImage::fromData(generalJpeg, "JPEG");
            ASSERT_EQ(expected.size(), FitPicture(picture, 240).size());
            const QString address = SharePhotoAddress(stored);
            const QString prefix = "data:image/jpeg;base64,";
            ASSERT_TRUE(address.startsWith(prefix)) << size.width() << "x" << size.height();
            const QImage shown =
                QImage::fromData(QByteArray::fromBase64(address.mid(prefix.size()).toLatin1()), "JPEG");
            ASSERT_EQ(shown.size(), expected.size()) << size.width() << "x" << size.height() << " " << topDown;
            // The block means differ from the smooth scaling by a few steps, most at the edges
            // between the quarters; a wrong colour order or row order by a hundred.
            double difference = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const QRgb a = shown.pixel(x, y), e = expected.pixel(x, y);
                    difference +=
                        std::abs(qRed(a) - qRed(e)) + std::abs(qGreen(a) - qGreen(e)) + std::abs(qBlue(a) - qBlue(e));
                }
            difference /= 3.0 * shown.width() * shown.height();
            EXPECT_LT(difference, 6.0) << size.width() << "x" << size.height() << (topDown ? " top down" : "");
        }
}

// The page opened in headless Chromium at an address with a fragment; the document as the script
// left it. Skipped where Chromium is not installed.
class SharePageInBrowser : public ShareCli {
protected:
    void SetUp() override
    {
        browser = QStandardPaths::findExecutable("chromium");
        if (browser.isEmpty())
            GTEST_SKIP()
                << "chromium kurulu değil: sayfanın tarayıcı denemeleri atlandı (scripts/install-deps.sh kurar).";
        ShareCli::SetUp();
    }

    // The netLog file, when given, receives every request the browser made.
    QString open(const QString& file, const QString& fragment, const QString& netLog = QString())
    {
        QStringList args{"--headless",
                         "--no-sandbox",
                         "--disable-gpu",
                         "--no-first-run",
                         "--user-data-dir=" + home.path() + "chromium-profili",
                         "--virtual-time-budget=3000",
                         "--dump-dom"};
        if (!netLog.isEmpty())
            args.insert(0, "--log-net-log=" + netLog);
        args << QUrl::fromLocalFile(file).toString() + fragment;
        QProcess p;
        p.start(browser, args);
        EXPECT_TRUE(p.waitForFinished(120000)) << args.join(' ').toStdString();
        const QString dom = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(dom.contains("data-hazir=\"1\""))
            << "the page's script did not finish: " << dom.left(500).toStdString()
            << QString::fromUtf8(p.readAllStandardError()).toStdString();
        return dom;
    }

    // The inner text of the element with the id, tags removed, entities read.
    static QString section(const QString& dom, const char* id)
    {
        const QString start = QString("id=\"%1\"").arg(id);
        QString part = dom.section(start, 1).section(QRegularExpression("</(section|ol)>"), 0, 0);
        return part;
    }

    QString browser;
};

TEST_F(SharePageInBrowser, SearchFindsTurkishLettersTypedPlain)
{
    const QString file = home.path() + "aile.html";
    share({"--person", "1", "--living", "show"});
    const QString dom = open(file, "#ara=sukru");
    const QString results = section(dom, "sonuclar");
    EXPECT_TRUE(results.contains(u("<a href=\"#k=1\" data-k=\"1\">Şükrü Yıldız</a>"))) << results.toStdString();
    EXPECT_EQ(results.count("<li>"), 1) << results.toStdString();
    const QString two = section(open(file, "#ara=YILDIZ"), "sonuclar");
    EXPECT_EQ(two.count("<li>"), 4) << two.toStdString();
    EXPECT_TRUE(section(open(file, "#ara=xyz"), "sonuclar").contains(u("Bulunamadı.")));
}

// The page folds as the program does: each name is found by the program's folded form of it.
TEST_F(SharePageInBrowser, SearchFoldsAsTheProgramFolds)
{
    ShareFamily family;
    const char* names[] = {"İsmail", "IŞIK", "Âdem", "Gülümser"};
    for (const char* name : names) {
        SharePerson p;
        p.key = qint64(family.persons.size()) + 1;
        p.ad = u(name);
        family.persons.push_back(p);
    }
    const QString file = home.path() + "adlar.html";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(BuildSharePage(BuildShareJson(family, ShareOptions{}, QDate(2026, 1, 1)), u("Adlar")));
    f.close();
    for (size_t i = 0; i < std::size(names); ++i) {
        const QString query = FoldTurkishName(u(names[i]));
        const QString results = section(open(file, "#ara=" + query), "sonuclar");
        EXPECT_EQ(results.count("<li>"), 1) << query.toStdString() << results.toStdString();
        EXPECT_TRUE(results.contains(QString("data-k=\"%1\">%2</a>").arg(i + 1).arg(u(names[i]))))
            << query.toStdString() << results.toStdString();
    }
}

TEST_F(SharePageInBrowser, PersonPageWithLinksAndTheRelationship)
{
    const QString file = home.path() + "aile.html";
    share({"--person", "5", "--living", "show", "--by", "Emre", "--remarks", "kisisel"});
    const QString dom = open(file, "#k=1");
    const QString person = section(dom, "kisi");
    EXPECT_TRUE(person.contains(u("<h2>Şükrü Yıldız (Kara)</h2>"))) << person.toStdString();
    EXPECT_TRUE(person.contains(u("Şükrü Yıldız, Emre Yıldız'ın baba tarafından dedesidir."))) << person.toStdString();
    EXPECT_TRUE(person.contains(u("<dd>04.03.1920, Rize</dd>")));
    EXPECT_TRUE(person.contains(u("<dd>Bahçeyi o dikti</dd>")));
    EXPECT_TRUE(person.contains(u("<a href=\"#k=2\" data-k=\"2\">Zehra Yıldız</a><span class=\"ozet\"> evlilik "
                                  "01.06.1945, Rize</span>")))
        << person.toStdString();
    for (const char* child : {"#k=3", "#k=4", "#k=6"})
        EXPECT_TRUE(person.contains(QString("href=\"%1\"").arg(child))) << child;
    EXPECT_TRUE(dom.contains(u("Paylaşan: Emre")));
    // Following the link to a child: her siblings and her parents.
    const QString ayse = section(open(file, "#k=4"), "kisi");
    EXPECT_TRUE(ayse.contains(u("<h2>Ayşe Ak</h2>"))) << ayse.toStdString();
    EXPECT_TRUE(ayse.contains(u("Ayşe Ak, Emre Yıldız'ın halasıdır."))) << ayse.toStdString();
    EXPECT_TRUE(ayse.contains("<h3>Kardeşleri</h3>"));
    EXPECT_TRUE(ayse.contains("href=\"#k=3\""));
}

TEST_F(SharePageInBrowser, PhotoOnThePersonPage)
{
    const QString hex = testenv::pngHex(300, 300, Qt::red);
    ASSERT_FALSE(hex.isEmpty());
    testenv::executeStatements(database, fixtures::embeddedParams(),
                               {"UPDATE KISI SET RESIM = x'" + hex + "' WHERE BLKISIKODU = 1"});
    const QString file = home.path() + "aile.html";
    share({"--photos"});
    const QString person = section(open(file, "#k=1"), "kisi");
    EXPECT_TRUE(person.contains(u("<img class=\"foto\" alt=\"Şükrü Yıldız\" src=\"data:image/jpeg;base64,")))
        << person.left(300).toStdString();
    EXPECT_FALSE(section(open(file, "#k=2"), "kisi").contains("<img"));
}

TEST_F(SharePageInBrowser, TreeBoxesAreLinksToThePersons)
{
    const QString file = home.path() + "aile.html";
    share({"--person", "1", "--living", "show"});
    const QString tree = section(open(file, "#agac=1&yon=asagi"), "agac");
    static const QRegularExpression box("<a href=\"#k=(\\d+)\" data-k=\"\\d+\" class=\"kutu[^\"]*\">");
    QStringList keys;
    for (auto it = box.globalMatch(tree); it.hasNext();)
        keys << it.next().captured(1);
    EXPECT_EQ(keys, (QStringList{"1", "3", "5", "4", "6"})) << tree.toStdString();
    const QString up = section(open(file, "#agac=5&yon=yukari"), "agac");
    keys.clear();
    for (auto it = box.globalMatch(up); it.hasNext();)
        keys << it.next().captured(1);
    EXPECT_EQ(keys, (QStringList{"5", "3", "1", "2"})) << up.toStdString();
}

// Chromium driven over its DevTools pipe (fd 3 in, fd 4 out, each message ending in a NUL), so
// that the page gets real mouse, wheel and touch input from the browser's own input pipeline.
class DevToolsBrowser {
public:
    DevToolsBrowser(const QString& browser, const QString& profile, const QString& log)
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        // Well above 4, so that putting them at 3 and 4 cannot overwrite one another.
        const int childIn = fcntl(in[0], F_DUPFD_CLOEXEC, 20), childOut = fcntl(out[1], F_DUPFD_CLOEXEC, 20);
        close(in[0]);
        close(out[1]);
        m_to = in[1];
        m_from = out[0];
        fcntl(m_to, F_SETFD, FD_CLOEXEC);
        fcntl(m_from, F_SETFD, FD_CLOEXEC);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, childIn, 3);
        posix_spawn_file_actions_adddup2(&actions, childOut, 4);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const QByteArray logFile = log.toLocal8Bit();
        posix_spawn_file_actions_addopen(&actions, 2, logFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const QList<QByteArray> args{browser.toLocal8Bit(),
                                     "--headless",
                                     "--no-sandbox",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--window-size=800,600",
                                     "--remote-debugging-pipe",
                                     ("--user-data-dir=" + profile).toLocal8Bit(),
                                     "about:blank"};
        std::vector<char*> argv;
        for (const QByteArray& a : args)
            argv.push_back(const_cast<char*>(a.constData()));
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(childIn);
        close(childOut);
    }

    ~DevToolsBrowser()
    {
        if (m_pid > 0) {
            call("Browser.close");
            close(m_to);
            // The browser ends once its pipe is gone; kill it only if it does not.
            for (int i = 0; i < 1000 && waitpid(m_pid, nullptr, WNOHANG) == 0; ++i)
                poll(nullptr, 0, 10);
            if (waitpid(m_pid, nullptr, WNOHANG) == 0) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
            }
        }
        if (m_from >= 0)
            close(m_from);
    }

    bool started() const { return m_pid > 0; }

    // Sends the command and waits for its answer; the answer's "result", or an empty object with
    // the error put into the test's record.
    QJsonObject call(const QString& method, const QJsonObject& params = {}, const QString& session = {})
    {
        const int id = m_next++;
        QJsonObject message{{"id", id}, {"method", method}, {"params", params}};
        if (!session.isEmpty())
            message.insert("sessionId", session);
        QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
        bytes.append('\0');
        for (qsizetype sent = 0; sent < bytes.size();) {
            const ssize_t n = write(m_to, bytes.constData() + sent, size_t(bytes.size() - sent));
            if (n <= 0) {
                ADD_FAILURE() << "DevTools pipe closed while sending " << method.toStdString();
                return {};
            }
            sent += n;
        }
        for (;;) {
            const qsizetype end = m_buffer.indexOf('\0');
            if (end >= 0) {
                const QJsonObject reply = QJsonDocument::fromJson(m_buffer.left(end)).object();
                m_buffer.remove(0, end + 1);
                if (reply.value("id").toInt(-1) != id)
                    continue; // an event, or the answer to nothing we wait for
                if (reply.contains("error"))
                    ADD_FAILURE() << method.toStdString() << ": "
                                  << QJsonDocument(reply.value("error").toObject()).toJson().toStdString();
                return reply.value("result").toObject();
            }
            pollfd p{m_from, POLLIN, 0};
            // A ceiling against a hung browser; the answer normally comes in milliseconds.
            if (poll(&p, 1, 60000) <= 0) {
                ADD_FAILURE() << "no answer from the browser to " << method.toStdString();
                return {};
            }
            char chunk[65536];
            const ssize_t n = read(m_from, chunk, sizeof chunk);
            if (n <= 0) {
                ADD_FAILURE() << "DevTools pipe closed waiting for " << method.toStdString();
                return {};
            }
            m_buffer.append(chunk, n);
        }
    }

private:
    pid_t m_pid = -1;
    int m_to = -1, m_from = -1;
    int m_next = 1;
    QByteArray m_buffer;
};

// One page of the browser, attached; scripts run in it and input goes to it.
class DevToolsPage {
public:
    explicit DevToolsPage(DevToolsBrowser& browser) : m_browser(browser)
    {
        for (const QJsonValue& t : browser.call("Target.getTargets").value("targetInfos").toArray())
            if (t.toObject().value("type").toString() == "page") {
                m_session = browser
                                .call("Target.attachToTarget",
                                      {{"targetId", t.toObject().value("targetId")}, {"flatten", true}})
                                .value("sessionId")
                                .toString();
                break;
            }
    }
    bool attached() const { return !m_session.isEmpty(); }

    QJsonObject call(const QString& method, const QJsonObject& params = {})
    {
        return m_browser.call(method, params, m_session);
    }

    // The script's value (a promise is waited for).
    QJsonValue eval(const QString& script)
    {
        const QJsonObject r =
            call("Runtime.evaluate", {{"expression", script}, {"awaitPromise", true}, {"returnByValue", true}});
        EXPECT_FALSE(r.contains("exceptionDetails")) << QJsonDocument(r).toJson().toStdString() << script.toStdString();
        return r.value("result").toObject().value("value");
    }

    // Waits, frame by frame, until the condition holds in the page; false when it did not
    // within ten seconds.
    bool waitFor(const QString& condition)
    {
        return eval(QString(
                        "new Promise(function (done) { var until = performance.now() + 10000;"
                        " (function check() { var ok = false; try { ok = !!(%1); } catch (e) {}"
                        " if (ok || performance.now() > until) done(ok); else requestAnimationFrame(check); })(); })")
                        .arg(condition))
            .toBool();
    }

    void open(const QString& address)
    {
        call("Page.navigate", {{"url", address}});
        ASSERT_TRUE(waitFor("location.href === " + quoted(address) + " && document.body.dataset.hazir === '1'"))
            << address.toStdString();
    }

    static QString quoted(const QString& text)
    {
        return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    }

    void mouse(const char* type, QPointF at, int buttons)
    {
        call("Input.dispatchMouseEvent", {{"type", type},
                                          {"x", at.x()},
                                          {"y", at.y()},
                                          {"button", buttons ? "left" : "none"},
                                          {"buttons", buttons},
                                          {"clickCount", QString(type) == "mouseMoved" ? 0 : 1}});
    }
    // Pressed at from, moved to to in steps; back to from again before the release when asked.
    void drag(QPointF from, QPointF to, bool andBack = false)
    {
        mouse("mouseMoved", from, 0);
        mouse("mousePressed", from, 1);
        for (int step = 1; step <= 8; ++step)
            mouse("mouseMoved", from + (to - from) * step / 8.0, 1);
        for (int step = 1; andBack && step <= 8; ++step)
            mouse("mouseMoved", to + (from - to) * step / 8.0, 1);
        mouse("mouseReleased", andBack ? from : to, 1);
    }
    void click(QPointF at)
    {
        mouse("mouseMoved", at, 0);
        mouse("mousePressed", at, 1);
        mouse("mouseReleased", at, 1);
    }
    void wheel(QPointF at, double deltaY)
    {
        call("Input.dispatchMouseEvent",
             {{"type", "mouseWheel"}, {"x", at.x()}, {"y", at.y()}, {"deltaX", 0}, {"deltaY", deltaY}});
    }
    // Fingers moving together from their first places to their last, step by step.
    void touch(const QList<QPointF>& from, const QList<QPointF>& to)
    {
        auto points = [](const QList<QPointF>& at) {
            QJsonArray list;
            for (int i = 0; i < at.size(); ++i)
                list.append(QJsonObject{{"x", at[i].x()}, {"y", at[i].y()}, {"id", i}});
            return list;
        };
        call("Input.dispatchTouchEvent", {{"type", "touchStart"}, {"touchPoints", points(from)}});
        if (from != to)
            for (int step = 1; step <= 8; ++step) {
                QList<QPointF> now;
                for (int i = 0; i < from.size(); ++i)
                    now << from[i] + (to[i] - from[i]) * step / 8.0;
                call("Input.dispatchTouchEvent", {{"type", "touchMove"}, {"touchPoints", points(now)}});
            }
        call("Input.dispatchTouchEvent", {{"type", "touchEnd"}, {"touchPoints", QJsonArray{}}});
    }

    // The middle of the element the selector finds, in the window's coordinates.
    QPointF centre(const QString& selector)
    {
        const QJsonObject r = eval("(function () { var e = document.querySelector(" + quoted(selector)
                                   + "); if (!e) return null; var b = e.getBoundingClientRect();"
                                     " return { x: b.left + b.width / 2, y: b.top + b.height / 2 }; })()")
                                  .toObject();
        EXPECT_FALSE(r.isEmpty()) << selector.toStdString();
        return {r.value("x").toDouble(), r.value("y").toDouble()};
    }

    // The tree's pan and zoom as the page set them: x, y and scale.
    struct View {
        double x = 0, y = 0, s = 0;
    };
    View view()
    {
        const QString t = eval("document.getElementById('agac-ic').style.transform").toString();
        static const QRegularExpression form("^translate\\((-?[\\d.]+)px, (-?[\\d.]+)px\\) scale\\(([\\d.]+)\\)$");
        const QRegularExpressionMatch m = form.match(t);
        EXPECT_TRUE(m.hasMatch()) << t.toStdString();
        return {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()};
    }
    QString viewText() { return eval("document.getElementById('agac-ic').style.transform").toString(); }

private:
    DevToolsBrowser& m_browser;
    QString m_session;
};

// The tree moved and zoomed with the mouse, the wheel, the buttons, one and two fingers; a tap
// or a click on a box opens that person, a drag that starts on a box does not.
TEST_F(SharePageInBrowser, TreeMovesAndZoomsWithRealInput)
{
    const QString file = home.path() + "aile.html";
    share({"--person", "1", "--living", "show"});
    DevToolsBrowser browser(this->browser, home.path() + "chromium-surucu", home.path() + "chromium-surucu.log");
    ASSERT_TRUE(browser.started());
    DevToolsPage page(browser);
    ASSERT_TRUE(page.attached());
    const QString tree = QUrl::fromLocalFile(file).toString() + "#agac=1&yon=asagi";
    page.open(tree);
    ASSERT_EQ(page.eval("getComputedStyle(document.getElementById('agac-alan')).touchAction").toString(), "none");
    const QString box3 = "#agac-ic a.kutu[data-k='3']";
    auto onTree = [&] { return page.eval("location.hash").toString() == "#agac=1&yon=asagi"; };

    // The mouse drags from a box: the tree follows, the box is not opened.
    QString before;
    const DevToolsPage::View start = page.view();
    EXPECT_EQ(start.s, 1.0);
    QPointF from = page.centre(box3);
    page.drag(from, from + QPointF(-90, 60));
    ASSERT_TRUE(page.waitFor("document.getElementById('agac-ic').style.transform.indexOf('translate(0.0px') < 0"));
    DevToolsPage::View v = page.view();
    EXPECT_NEAR(v.x - start.x, -90, 2);
    EXPECT_NEAR(v.y - start.y, 60, 2);
    EXPECT_EQ(v.s, 1.0);
    EXPECT_NEAR(page.centre(box3).x(), from.x() - 90, 2);
    EXPECT_TRUE(onTree()) << page.eval("location.hash").toString().toStdString();

    // Dragged away and back onto the same box before letting go: still a drag, not a click.
    // The button pressed after it is the state waited for: a move to the box would come first.
    from = page.centre(box3);
    page.drag(from, from + QPointF(40, 0), true);
    before = page.viewText();
    page.click(page.centre("#agac button[title='Yakınlaştır']"));
    ASSERT_TRUE(page.waitFor("document.getElementById('agac-ic').style.transform !== " + DevToolsPage::quoted(before)));
    EXPECT_TRUE(onTree()) << page.eval("location.hash").toString().toStdString();
    page.click(page.centre("#agac button[title='Uzaklaştır']"));
    ASSERT_TRUE(page.waitFor("document.getElementById('agac-ic').style.transform === " + DevToolsPage::quoted(before)));

    // The wheel zooms in and out at the pointer: the box under it stays under it.
    from = page.centre(box3);
    before = page.viewText();
    page.wheel(from, -200);
    ASSERT_TRUE(page.waitFor("document.getElementById('agac-ic').style.transform !== " + DevToolsPage::quoted(before)));
    const DevToolsPage::View zoomed = page.view();
    EXPECT_GT(zoomed.s, 1.2);
    EXPECT_NEAR(page.centre(box3).x(), from.x(), 3);
    EXPECT_NEAR(page.centre(box3).y(), from.y(), 3);
    before = page.viewText();
    page.wheel(from, 200);
    ASSERT_TRUE(page.waitFor("document.getElementById('agac-ic').style.transform !== " + DevToolsPage::quoted(before)));
    EXPECT_NEAR(page.view().s, 1.0, 0.01);

    // The buttons: one step in, one step out.
    before = page.viewText();
    page.click(page.centre("#agac button[title='Yakınlaştır']"));
    ASSERT_TRUE(page.waitFor("document.getElementById('agac-ic').style.transform !== " + DevToolsPage::quoted(before)));
    EXPECT_NEAR(page.view().s, 1.25, 0.01);
    before = page.viewText();
    page.click(page.centre("#agac button[title='Uzaklaştır']"));
    ASSERT_TRUE(page.waitFor("document.getElementById('agac-ic').style.transform !== " + DevToolsPage::quoted(before)));
    EXPECT_NEAR(page.view().s, 1.0, 0.01);

    // One finger drags from a box without opening it.
    const DevToolsPage::View unmoved = page.view();
    from = page.centre(box3);
    before = page.viewText();
    page.touch({from}, {from + QPointF(50, 40)});
    ASSERT_TRUE(page.waitFor("document.getElementById('agac-ic').style.transform !== " + DevToolsPage::quoted(before)));
    v = page.view();
    EXPECT_NEAR(v.x - unmoved.x, 50, 2);
    EXPECT_NEAR(v.y - unmoved.y, 40, 2);
    EXPECT_TRUE(onTree());

    // Two fingers spread to twice their distance: twice the size, the middle between them kept.
    const DevToolsPage::View unpinched = page.view();
    const QPointF mid = page.centre("#agac-alan");
    before = page.viewText();
    page.touch({mid + QPointF(-40, 0), mid + QPointF(40, 0)}, {mid + QPointF(-80, 0), mid + QPointF(80, 0)});
    ASSERT_TRUE(page.waitFor("document.getElementById('agac-ic').style.transform !== " + DevToolsPage::quoted(before)));
    const DevToolsPage::View pinched = page.view();
    EXPECT_NEAR(pinched.s, unpinched.s * 2, 0.05);
    const QPointF area = page.centre("#agac-alan")
                         - QPointF(page.eval("document.getElementById('agac-alan').clientWidth / 2").toDouble(),
                                   page.eval("document.getElementById('agac-alan').clientHeight / 2").toDouble());
    const QPointF inArea = mid - area;
    EXPECT_NEAR((inArea.x() - pinched.x) / pinched.s, (inArea.x() - unpinched.x) / unpinched.s, 2);
    EXPECT_TRUE(onTree());

    // The whole tree brought back into the area.
    before = page.viewText();
    page.click(page.centre("#agac button[title='Sığdır']"));
    ASSERT_TRUE(page.waitFor("document.getElementById('agac-ic').style.transform !== " + DevToolsPage::quoted(before)));
    EXPECT_LE(page.view().s, 1.0);

    // A tap on a box opens that person; so does a click after the tree was dragged.
    page.touch({page.centre("#agac-ic a.kutu[data-k='5']")}, {page.centre("#agac-ic a.kutu[data-k='5']")});
    EXPECT_TRUE(
        page.waitFor("document.getElementById('kisi').dataset.k === '5' && !document.getElementById('kisi').hidden"))
        << page.eval("location.hash").toString().toStdString();
    page.open(tree);
    ASSERT_TRUE(page.waitFor("!document.getElementById('agac').hidden"));
    from = page.centre("#agac-alan");
    page.drag(from, from + QPointF(30, 30));
    page.click(page.centre("#agac-ic a.kutu[data-k='4']"));
    EXPECT_TRUE(
        page.waitFor("document.getElementById('kisi').dataset.k === '4' && !document.getElementById('kisi').hidden"))
        << page.eval("location.hash").toString().toStdString();
}

TEST_F(SharePageInBrowser, LivingPersonsHiddenOrInPart)
{
    const QString file = home.path() + "aile.html";
    share({"--living", "hide"});
    EXPECT_TRUE(section(open(file, "#ara=veli"), "sonuclar").contains(u("Bulunamadı.")));
    share({"--living", "initials"});
    const QString veli = section(open(file, "#k=3"), "kisi");
    EXPECT_TRUE(veli.contains(u("<h2>Veli Y.</h2>"))) << veli.toStdString();
    EXPECT_TRUE(veli.contains(u("Yaşayan kişi")));
    EXPECT_FALSE(veli.contains("1950"));
}

// Names that are markup, script, quotes, emoji and right-to-left text are shown as the same
// characters, and nothing in them makes the browser fetch anything.
TEST_F(SharePageInBrowser, HostileNamesAreText)
{
    const QString file = home.path() + "aile.html";
    const QString netLog = home.path() + "ag.json";
    share({"--person", "1", "--living", "show", "--remarks", "kisisel"});
    const QString dom = open(file, "#k=6", netLog);
    const QString person = section(dom, "kisi");
    EXPECT_TRUE(person.contains("<h2>&lt;img src=x onerror=alert(1)&gt; \"Tırnak\" &amp; 'tek'</h2>"))
        << person.toStdString();
    EXPECT_TRUE(person.contains("<dd>&lt;/script&gt;&lt;script&gt;document.title='PWNED'&lt;/script&gt;</dd>"));
    EXPECT_FALSE(dom.contains("<title>PWNED"));
    EXPECT_FALSE(person.contains("<img"));

    // Built in memory: letters the database's code page cannot hold, and addresses to fetch.
    ShareFamily family;
    SharePerson p;
    p.key = 1;
    p.ad = u("👪 אברהם <script src=\"http://127.0.0.1:9/x.js\"></script>");
    p.soyad = u("<link rel=stylesheet href=http://127.0.0.1:9/y.css>\u2028Son");
    family.persons = {p};
    const QString inMemory = home.path() + "bellek.html";
    QFile f(inMemory);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(BuildSharePage(BuildShareJson(family, ShareOptions{}, QDate(2026, 1, 1)), p.ad));
    f.close();
    const QString shown = section(open(inMemory, "#k=1", netLog), "kisi");
    EXPECT_TRUE(shown.contains(u("<h2>👪 אברהם &lt;script src=\"http://127.0.0.1:9/x.js\"&gt;&lt;/script&gt; "
                                 "&lt;link rel=stylesheet href=http://127.0.0.1:9/y.css&gt;\u2028Son</h2>")))
        << shown.toStdString();
    // The browser's own log of requests: the browser may ask its own services, the page nothing.
    QFile log(netLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString requests = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(requests.contains("\"events\"")) << "no net log written";
    EXPECT_FALSE(requests.contains("127.0.0.1:9"));
    static const QRegularExpression fileRequest("\"url\":\"file://[^\"#]*\"");
    for (auto it = fileRequest.globalMatch(requests); it.hasNext();) {
        const QString url = it.next().captured(0);
        EXPECT_TRUE(url.endsWith("bellek.html\"")) << url.toStdString();
    }
}

} // namespace
