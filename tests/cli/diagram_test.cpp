// tavrion-cli diagram run as a process on a real embedded database: the three trees as text,
// the picture files, zoom, photographs, the settings file and the refusals.
#include "cli_runner.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Ali and Zehra's son Veli (wife Elif) and daughter Ayşe (husband Can); their children Deniz and
// Selin, cousins, are married and have Emre: a child of two descendants of Ali.
const QStringList kFamily = {
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, LAKAP, ES_KOD, DOG_TAR, OL_TAR) "
    "VALUES (1, 'K1', 'Ali', 'Yıldız', '0', 'Kara', 2, '1920-03-04', '1990-05-06')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, ES_KOD, DOG_TAR) VALUES (2, 'K2', 'Zehra', 'Yıldız', "
    "'1', 1, '1925-01-01')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD, ES_KOD, DOG_TAR) "
    "VALUES (3, 'K3', 'Veli', 'Yıldız', '0', 1, 2, 5, '1950-01-02')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD, ES_KOD, DOG_TAR) "
    "VALUES (4, 'K4', 'Ayşe', 'Ak', '1', 1, 2, 6, '1952-07-08')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, ES_KOD) VALUES (5, 'K5', 'Elif', 'Yıldız', '1', 3)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, ES_KOD) VALUES (6, 'K6', 'Can', 'Ak', '0', 4)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD, ES_KOD, DOG_TAR) "
    "VALUES (7, 'K7', 'Deniz', 'Yıldız', '0', 3, 5, 8, '1975-01-01')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD, ES_KOD, DOG_TAR) "
    "VALUES (8, 'K8', 'Selin', 'Yıldız', '1', 6, 4, 7, '1977-01-01')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD, DOG_TAR) "
    "VALUES (9, 'K9', 'Emre', 'Yıldız', '0', 7, 8, '2000-01-01')",
};

// Captions of the default template.
const char* const kAli = "Ali Yıldız | (Kara) | D.04.03.1920 | Ö.06.05.1990";
// Each default caption joins the fields a person has with " | ": full name, nickname in
// parentheses, father's and mother's first names, then D. and Ö. dates turned from 1920-03-04 into
// 04.03.1920. Fields left empty in kFamily are dropped, so Elif and Can, who have no parents or
// dates, show only their names.
const char* const kZehra = "Zehra Yıldız | D.01.01.1925";
const char* const kVeli = "Veli Yıldız | Ali | Zehra | D.02.01.1950";
const char* const kAyse = "Ayşe Ak | Ali | Zehra | D.08.07.1952";
const char* const kElif = "Elif Yıldız";
const char* const kCan = "Can Ak";
const char* const kDeniz = "Deniz Yıldız | Veli | Elif | D.01.01.1975";
const char* const kSelin = "Selin Yıldız | Can | Ayşe | D.01.01.1977";
const char* const kEmre = "Emre Yıldız | Deniz | Selin | D.01.01.2000";

// Builds one expected row of --tree output: two spaces per level, the key, a tab, the kind, a tab,
// the caption. For example, line(2, 7, 0, kDeniz) gives four spaces, then "7\t0\tDeniz Yıldız |
// Veli | Elif | D.01.01.1975".
QString line(int level, int key, int kind, const char* caption)
{
    return QString(2 * level, ' ') + QString::number(key) + '\t' + QString::number(kind) + '\t'
           + QString::fromUtf8(caption);
}

// Counts the pixels whose red, green and blue match colour. The image is converted to RGB32 first,
// so a picture read as paletted or 24-bit still gives comparable pixel() values.
int countPixels(const QImage& image, QRgb colour)
{
    int n = 0;
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

// Every test gets its own temporary home and a fresh database holding the nine persons of kFamily.
class DiagramCli : public ::testing::Test {
protected:
    // SetUp runs before each test, so changes made by one test (such as the photographs) never
    // reach another.
    void SetUp() override { database = CreateCliDatabase(home, kFamily); }

    // Runs "diagram <kind> --db <database> --person <person>" followed by the extra arguments, and
    // returns the exit code and both output streams from runCli.
    CliRun diagram(const QString& kind, const QString& person, const QStringList& more)
    {
        return runCli(QStringList{"diagram", kind, "--db", database, "--person", person} + more);
    }
    // Appends the name straight to home.path() with no separator added, the same way writeSettings
    // builds its paths.
    QString file(const QString& name) const { return home.path() + name; }
    // Writes text as Data/Ini/Ayar.Ini under the temporary home and creates the folder first.
    // Because the function is void, a failed ASSERT_TRUE leaves only this helper, not the test.
    void writeSettings(const QByteArray& text) const
    {
        QDir().mkpath(home.path() + "Data/Ini");
        QFile f(home.path() + "Data/Ini/Ayar.Ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // Owns the temporary folder that serves as home; database holds the path that
    // CreateCliDatabase returned.
    TempHome home;
    QString database;
};

TEST_F(DiagramCli, TreeOfEachKindWithAndWithoutG1)
{
    // Depth first from Ali. Kind is 0 for CINSIYET '0' and 1 for '1'. Without --g1, Emre is listed
    // only under his father Deniz, and Selin's branch stops at her.
    const QStringList descendants = {line(0, 1, 0, kAli),  line(1, 3, 0, kVeli), line(2, 7, 0, kDeniz),
                                     line(3, 9, 0, kEmre), line(1, 4, 1, kAyse), line(2, 8, 1, kSelin)};
    // Walks up from Emre, father's side before mother's. Ali and Zehra appear twice because they
    // are reached through Veli and again through Ayşe.
    const QStringList ancestors = {line(0, 9, 0, kEmre),  line(1, 7, 0, kDeniz), line(2, 3, 0, kVeli),
                                   line(3, 1, 0, kAli),   line(3, 2, 1, kZehra), line(2, 5, 1, kElif),
                                   line(1, 8, 1, kSelin), line(2, 6, 0, kCan),   line(2, 4, 1, kAyse),
                                   line(3, 1, 0, kAli),   line(3, 2, 1, kZehra)};
    // A spouse sits one level below the person and the children one level below the spouse. Spouse
    // rows have kind 2 for a man and 3 for a woman, and the root Ali shows 2. Deniz and Selin each
    // come twice, once by blood and once as a spouse.
    const QStringList bySpouse = {line(0, 1, 2, kAli),   line(1, 2, 3, kZehra), line(2, 3, 0, kVeli),
                                  line(3, 5, 3, kElif),  line(4, 7, 0, kDeniz), line(5, 8, 3, kSelin),
                                  line(6, 9, 0, kEmre),  line(2, 4, 1, kAyse),  line(3, 6, 2, kCan),
                                  line(4, 8, 1, kSelin), line(5, 7, 2, kDeniz)};
    // With g1 Emre stands under both his parents; the ancestor tree does not use it.
    const struct {
        const char* kind;
        const char* person;
        bool g1;
        QStringList expected;
    } cases[] = {
        {"desc", "1", false, descendants},
        {"desc", "1", true, descendants + QStringList{line(3, 9, 0, kEmre)}},
        {"anc", "9", false, ancestors},
        {"anc", "9", true, ancestors},
        {"spouse", "1", false, bySpouse},
        {"spouse", "1", true, bySpouse + QStringList{line(6, 9, 0, kEmre)}},
        {"desc", "9", false, {line(0, 9, 0, kEmre)}},
    };
    // The last case shows that a person with no children gives a tree of just the root row.
    for (const auto& c : cases) {
        // Tags any failure with the kind, the person and --g1, so the failing row of the table can
        // be identified.
        SCOPED_TRACE(std::string(c.kind) + " " + c.person + (c.g1 ? " --g1" : ""));
        QStringList more{"--tree"};
        if (c.g1)
            more << "--g1";
        const CliRun r = diagram(c.kind, c.person, more);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Splitting with SkipEmptyParts hides the trailing newline, so this check is the only one
        // that catches a missing final newline.
        EXPECT_TRUE(r.out.endsWith('\n'));
        // The lists are compared in order, so the traversal order is checked as well as the set of
        // rows.
        EXPECT_EQ(r.out.split('\n', Qt::SkipEmptyParts), c.expected);
    }
}

TEST_F(DiagramCli, CaptionsAndBadValuesFromTheSettingsFile)
{
    // The file uses CRLF line endings. The template keeps only the first name and the birth date,
    // and SEMA_ES_GENISLIK is given a value that is not a number.
    writeSettings("[TAnaF]\r\nPANEL_CAPTIONS=[AD]|[DOG_TAR]\r\nSEMA_ES_GENISLIK=geniş\r\n");
    // Asks for --tree and --out together, so both the text and the picture are produced from one
    // run.
    const CliRun r = diagram("desc", "4", {"--tree", "--out", file("a.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(
        r.out.split('\n', Qt::SkipEmptyParts),
        (QStringList{"4\t1\tAyşe | D.08.07.1952", "  8\t1\tSelin | D.01.01.1977", "    9\t0\tEmre | D.01.01.2000"}));
    // Told once; the initial width is used and the picture is still written.
    EXPECT_EQ(r.err.count("SEMA_ES_GENISLIK"), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("başlangıç değerleri kullanılıyor")));
    // Despite the bad setting, the PNG must load.
    EXPECT_FALSE(QImage(file("a.png")).isNull());
}

TEST_F(DiagramCli, WritesEveryPictureFormat)
{
    // The picture format comes from the file extension alone; no format option is passed.
    for (const char* ext : {"svg", "pdf", "png", "bmp"}) {
        SCOPED_TRACE(ext);
        const QString name = file(QStringLiteral("agac.") + ext);
        const CliRun r = diagram("spouse", "1", {"--out", name});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // With only --out, nothing goes to standard output.
        EXPECT_TRUE(r.out.isEmpty());
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        if (QByteArray(ext) == "svg") {
            EXPECT_TRUE(bytes.contains("<svg"));
            // The caption appearing in the SVG bytes shows that the text is written as text, not
            // drawn as outlines.
            EXPECT_TRUE(bytes.contains("Selin Yıldız"));
        } else if (QByteArray(ext) == "pdf") {
            EXPECT_TRUE(bytes.startsWith("%PDF"));
        } else {
            // fromData detects PNG or BMP from the bytes themselves, so this branch serves both
            // formats.
            const QImage image = QImage::fromData(bytes);
            ASSERT_FALSE(image.isNull());
            EXPECT_GT(image.width(), 0);
            EXPECT_GT(image.height(), 0);
        }
    }
}

TEST_F(DiagramCli, ZoomScalesThePicture)
{
    // The first picture is drawn at the default zoom and is the baseline for the second.
    ASSERT_EQ(diagram("desc", "1", {"--out", file("100.png")}).exitCode, 0);
    const CliRun r = diagram("desc", "1", {"--out", file("200.png"), "--zoom", "200"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QImage normal(file("100.png")), zoomed(file("200.png"));
    ASSERT_FALSE(normal.isNull());
    ASSERT_FALSE(zoomed.isNull());
    // The picture doubles; the margin of 10 pixels round the boxes does not.
    EXPECT_NEAR(zoomed.width() - 10, 2 * (normal.width() - 10), 4);
    EXPECT_GT(zoomed.height(), normal.height());
}

TEST_F(DiagramCli, PhotosDrawnAndUnreadableOnesNamed)
{
    // Veli's photograph is pure green, Ayşe's bytes are no picture.
    const QString green = testenv::pngHex(40, 40, QColor(0, 255, 0));
    ASSERT_FALSE(green.isEmpty());
    // Veli (key 3) gets the green photograph; Ayşe (key 4) gets five bytes that no image reader
    // accepts.
    testenv::executeStatements(database, fixtures::embeddedParams(),
                               {"UPDATE KISI SET RESIM = x'" + green + "' WHERE BLKISIKODU = 3",
                                "UPDATE KISI SET RESIM = x'0102030405' WHERE BLKISIKODU = 4"});

    const CliRun with = diagram("desc", "1", {"--photos", "--out", file("foto.png")});
    ASSERT_EQ(with.exitCode, 0) << with.err.toStdString();
    // Exactly one unreadable photograph is reported, and the next line checks that it is
    // identified by key 4.
    EXPECT_EQ(with.err.count(QString::fromUtf8("fotoğrafı okunamadı")), 1) << with.err.toStdString();
    EXPECT_TRUE(with.err.contains("Bl.Kişi Kodları: 4\n")) << with.err.toStdString();
    EXPECT_GT(countPixels(QImage(file("foto.png")), qRgb(0, 255, 0)), 100);

    const CliRun without = diagram("desc", "1", {"--out", file("fotosuz.png")});
    ASSERT_EQ(without.exitCode, 0) << without.err.toStdString();
    // Without --photos the photographs are not read at all, so not even the warning about Ayşe's
    // appears.
    EXPECT_FALSE(without.err.contains(QString::fromUtf8("fotoğraf")));
    EXPECT_EQ(countPixels(QImage(file("fotosuz.png")), qRgb(0, 255, 0)), 0);
}

// Exit code 1 marks a run that failed while working (unknown person, unwritable file, unknown
// extension); 2 marks a wrong command line. Zoom 200 is accepted elsewhere, while 9, 1001 and
// "iki" are refused here.
TEST_F(DiagramCli, RefusesWhatItCannotDraw)
{
    const struct {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"diagram", "desc", "--db", database, "--person", "99", "--tree"}, 1, "Kişi bulunamadı : 99"},
        {{"diagram", "anc", "--db", database, "--person", "99", "--out", file("x.png")}, 1, "Kişi bulunamadı : 99"},
        {{"diagram", "--db", database, "--person", "1", "--tree"}, 2, "Şema türü belirtilmedi"},
        {{"diagram", "agac", "--db", database, "--person", "1", "--tree"}, 2, "Bilinmeyen şema türü : agac"},
        {{"diagram", "desc", "--db", database, "--tree"}, 2, "--person ANAHTAR gerekli"},
        {{"diagram", "desc", "--db", database, "--person", "1' OR '1'='1", "--tree"}, 2, "Geçersiz kişi anahtarı"},
        {{"diagram", "desc", "--db", database, "--person", "1"}, 2, "--out DOSYA ya da --tree gerekli"},
        {{"diagram", "desc", "--db", database, "--person", "1", "--tree", "--zoom", "9"},
         2,
         "Geçersiz yakınlaştırma : 9"},
        {{"diagram", "desc", "--db", database, "--person", "1", "--tree", "--zoom", "1001"},
         2,
         "Geçersiz yakınlaştırma"},
        {{"diagram", "desc", "--db", database, "--person", "1", "--tree", "--zoom", "iki"},
         2,
         "Geçersiz yakınlaştırma"},
        {{"kin1", "--db", database, "--person", "1", "--g1"}, 2, "yalnızca diagram komutuyla"},
        {{"diagram", "desc", "--db", database, "--person", "1", "--out", "/dev/null/x/a.png"}, 1, "yazılamadı"},
        {{"diagram", "desc", "--db", database, "--person", "1", "--out", file("a.jpg")},
         1,
         "bilinen bir resim biçimi yok"},
    };
    // The cases run the whole command line through runCli rather than diagram(), because several
    // of them leave out the kind or --person.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        // A refusal prints nothing to standard output, even when --tree was asked for.
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    // The failing runs with --out leave no file behind, both for an unknown person and for an
    // unknown extension.
    EXPECT_FALSE(QFile::exists(file("x.png")));
    EXPECT_FALSE(QFile::exists(file("a.jpg")));
}

} // namespace

namespace {

TEST_F(DiagramCli, SecondDegreeAndCousinTreesBySide)
{
    // Emre: his father's parents and his mother's parents; no uncles or aunts recorded.
    const CliRun kin2 = diagram("kin2", "9", {"--tree"});
    ASSERT_EQ(kin2.exitCode, 0) << kin2.err.toStdString();
    QStringList lines = kin2.out.split('\n', Qt::SkipEmptyParts);
    // Seven rows: Emre, the father's-side header, two grandparents, the mother's-side header, two
    // grandparents.
    ASSERT_EQ(lines.size(), 7) << kin2.out.toStdString();
    EXPECT_EQ(lines[0], line(0, 9, 0, "Emre Yıldız"));
    // Side headers have key -1 and kind 5. The grandparent rows use kind 2 for men and 3 for
    // women, and a "(relation)  | name  | surname" caption.
    EXPECT_EQ(lines[1], line(1, -1, 5, "Baba Tarafı"));
    // Within a side the rows come as the server gives them.
    QStringList father = lines.mid(2, 2), mother = lines.mid(5, 2);
    // Both sides are sorted before comparing, so the server's row order within a side cannot fail
    // the test.
    father.sort();
    mother.sort();
    EXPECT_EQ(father, QStringList({line(2, 3, 2, "(Büyük Baba)  | Veli  | Yıldız"),
                                   line(2, 5, 3, "(Baba Anne)  | Elif  | Yıldız")}));
    EXPECT_EQ(lines[4], line(1, -1, 5, "Anne Tarafı"));
    EXPECT_EQ(mother, QStringList({line(2, 4, 3, "(Anne Anne)  | Ayşe  | Ak"), line(2, 6, 2, "(Dede)  | Can  | Ak")}));

    // Deniz: his father's sister Ayşe's daughter; his mother's father is unknown.
    const CliRun cousins = diagram("cousins", "7", {"--tree", "--out", file("kuzen.png")});
    ASSERT_EQ(cousins.exitCode, 0) << cousins.err.toStdString();
    // Only the father's side appears, because Deniz has no cousins through his mother. Here the
    // side header has kind 2, not the 5 used by kin2.
    EXPECT_EQ(cousins.out.split('\n', Qt::SkipEmptyParts),
              QStringList({line(0, 7, 0, "Deniz Yıldız"), line(1, -1, 2, "Baba Tarafı"),
                           line(2, 8, 1, "(Hala Çocuğu)  | Selin | Yıldız")}));
    const QImage picture(file("kuzen.png"));
    ASSERT_FALSE(picture.isNull());
    // Three rows of boxes 70 pixels high: root, group, cousin.
    EXPECT_EQ(picture.height(), 10 + 3 * 70 + 2 * (70 / 4) + 10);
    // The side's box in the colour of male spouses, as its legend says ("Baba Tarafı").
    EXPECT_GT(countPixels(picture, qRgb(39, 89, 139)), 1000);
}

} // namespace
