// tavrion-cli share run as a process on a real embedded database, and the pages it writes opened
// in a real headless Chromium: the search with Turkish letters, a person's page with its links
// and relationship sentence, the tree's boxes, living persons kept back, hostile names shown as
// text, and no request leaving the page.
#include "cli_runner.h"

#include "family/names/NameFolding.h"
#include "family/share/ShareData.h"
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
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    const QString hex = QString::fromLatin1(png.toHex());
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
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    testenv::executeStatements(
        database, fixtures::embeddedParams(),
        {"UPDATE KISI SET RESIM = x'" + QString::fromLatin1(png.toHex()) + "' WHERE BLKISIKODU = 1"});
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
