// What files of other programs bring and how it is kept: GEDCOM 7's @VOID@, a couple married
// twice, DIV that says no divorce, ANSEL accents split by CONC, "@@", an end-of-file byte, and a
// bad link that costs only itself.
#include "family/gedcom/GedcomImportReport.h"
#include "family/gedcom/GedcomMapping.h"
#include "family/gedcom/GedcomReader.h"

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const GedcomPerson* named(const GedcomModel& m, const char* ad)
{
    for (const GedcomPerson& p : m.persons)
        if (p.text(u("AD")) == u(ad))
            return &p;
    return nullptr;
}

int indexOf(const GedcomModel& m, const char* ad)
{
    const GedcomPerson* p = named(m, ad);
    return p ? int(p - m.persons.data()) : -1;
}

// The marriage rows of the model: husband's and wife's names with the row's columns.
struct Row {
    QString husband, wife, evTar, ayrTar, yer, evNot, ek1;
};

std::vector<Row> rows(const GedcomModel& m)
{
    std::vector<Row> out;
    for (const GedcomFamily& f : m.families)
        if (f.marriageRow && f.husband >= 0 && f.wife >= 0)
            out.push_back({m.persons[size_t(f.husband)].text(u("AD")), m.persons[size_t(f.wife)].text(u("AD")),
                           f.evTar.toString(Qt::ISODate), f.ayrTar.toString(Qt::ISODate), f.yer, f.evNot, f.ek1});
    return out;
}

const QByteArray kCouple = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                           "0 @I1@ INDI\n1 NAME Ahmet /Kaya/\n1 SEX M\n"
                           "0 @I2@ INDI\n1 NAME Fatma /Kaya/\n1 SEX F\n";

TEST(GedcomVoid, AVoidPointerIsNoOneAndTheFileIsRead)
{
    const QByteArray file = "0 HEAD\n1 GEDC\n2 VERS 7.0\n"
                            "0 @I1@ INDI\n1 NAME Ali /Kaya/\n1 SEX M\n1 FAMC @VOID@\n2 PEDI BIRTH\n1 FAMS @F1@\n"
                            "0 @I2@ INDI\n1 NAME Can /Kaya/\n1 SEX M\n1 FAMC @F1@\n"
                            "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @VOID@\n1 CHIL @I2@\n1 CHIL @VOID@\n"
                            "0 @F2@ FAM\n1 HUSB @VOID@\n1 CHIL @I1@\n"
                            "0 TRLR\n";
    const GedcomModel m = MapGedcom(file, QString());
    ASSERT_EQ(m.persons.size(), 2u);
    EXPECT_EQ(m.persons[1].father, 0);
    EXPECT_EQ(m.persons[1].mother, -1);
    EXPECT_EQ(m.persons[0].father, -1);
    EXPECT_TRUE(m.droppedLinks.empty());
    for (const GedcomNotice& n : m.notices)
        EXPECT_FALSE(n.text.contains(u("VOID"))) << n.text.toStdString();
}

// The row holds the latest marriage; the earlier ones, with their divorce, are in the remark;
// a divorce that ended an earlier marriage never makes the couple divorced.
TEST(GedcomMarriedTwice, TheLatestMarriageFillsTheRowAndTheEarlierGoToTheRemark)
{
    struct Case {
        const char* what;
        QByteArray families;
        const char* evTar;
        const char* yer;
        const char* ayrTar;
    };
    const Case cases[] = {
        {"two records in the file's order",
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 5 MAY 1920\n2 PLAC Trabzon\n1 DIV\n2 DATE 1 JUN 1925\n"
         "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 3 MAR 1930\n2 PLAC Rize\n",
         "1930-03-03", "Rize", ""},
        {"two records, the later marriage first",
         "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 3 MAR 1930\n2 PLAC Rize\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 5 MAY 1920\n2 PLAC Trabzon\n1 DIV\n2 DATE 1 JUN 1925\n",
         "1930-03-03", "Rize", ""},
        {"one record: married, divorced, married again",
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 5 MAY 1920\n2 PLAC Trabzon\n1 DIV\n2 DATE 1 JUN 1925\n"
         "1 MARR\n2 DATE 3 MAR 1930\n2 PLAC Rize\n",
         "1930-03-03", "Rize", ""},
        {"divorced again after the second marriage",
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 5 MAY 1920\n2 PLAC Trabzon\n1 DIV\n2 DATE 1 JUN 1925\n"
         "1 MARR\n2 DATE 3 MAR 1930\n2 PLAC Rize\n1 DIV\n2 DATE 4 APR 1940\n",
         "1930-03-03", "Rize", "1940-04-04"},
    };
    for (const Case& c : cases) {
        const GedcomModel m = MapGedcom(kCouple + c.families + "0 TRLR\n", QString());
        const std::vector<Row> r = rows(m);
        ASSERT_EQ(r.size(), 1u) << c.what;
        EXPECT_EQ(m.coupleCount, 1) << c.what;
        EXPECT_EQ(r[0].evTar, u(c.evTar)) << c.what;
        EXPECT_EQ(r[0].yer, u(c.yer)) << c.what;
        EXPECT_EQ(r[0].ayrTar, u(c.ayrTar)) << c.what;
        EXPECT_TRUE(r[0].evNot.contains(u("Önceki evlilik: 05.05.1920, Trabzon; boşanma: 01.06.1925")))
            << c.what << ": " << r[0].evNot.toStdString();
        EXPECT_FALSE(r[0].evNot.contains(u("Boşanmış"))) << c.what;
    }
}

// DIV says a divorce happened only with Y, a date or a place; "DIV N" says it did not.
TEST(GedcomDivorce, OnlyADivorceTheFileSaysHappenedCounts)
{
    struct Case {
        QByteArray div;
        bool divorced;
        const char* ayrTar;
    };
    const Case cases[] = {
        {"1 DIV N\n", false, ""},
        {"1 DIV\n", false, ""},
        {"1 DIV\n2 NOTE sonra barıştılar\n", false, ""},
        {"1 DIV Y\n", true, ""},
        {"1 DIV\n2 DATE 1 JUN 1925\n", true, "1925-06-01"},
        {"1 DIV\n2 DATE ABT 1925\n", true, ""},
        {"1 DIV\n2 PLAC Ankara\n", true, ""},
    };
    for (const Case& c : cases) {
        const QByteArray file =
            kCouple + "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 5 MAY 1920\n" + c.div + "0 TRLR\n";
        const std::vector<Row> r = rows(MapGedcom(file, QString()));
        ASSERT_EQ(r.size(), 1u) << c.div.constData();
        EXPECT_EQ(r[0].ayrTar, u(c.ayrTar)) << c.div.constData();
        const bool said = r[0].ayrTar.size() > 0 || r[0].evNot.contains(u("Boşanmış"))
                          || r[0].evNot.contains(u("Ayrılma tarihi")) || r[0].evNot.contains(u("Boşanma yeri"));
        EXPECT_EQ(said, c.divorced) << c.div.constData() << ": " << r[0].evNot.toStdString();
    }
}

// The marriage's TYPE of another program's file goes to the couple's remark, not to EK_1; its
// source is named by title.
TEST(GedcomMarriageType, TypeOfAnotherProgramGoesToTheRemark)
{
    const QByteArray file = kCouple + "0 @S1@ SOUR\n1 TITL Nüfus kütüğü 1935\n"
                            + "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 TYPE Dini nikah ve düğün töreni "
                              "köyde yapıldı\n1 SOUR @S1@\n0 TRLR\n";
    const std::vector<Row> r = rows(MapGedcom(file, QString()));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].ek1, QString());
    EXPECT_TRUE(r[0].evNot.contains(u("Evlilik türü: Dini nikah ve düğün töreni köyde yapıldı")))
        << r[0].evNot.toStdString();
    // The family's source by its title, as a person's.
    EXPECT_TRUE(r[0].evNot.contains(u("Kaynak: Nüfus kütüğü 1935"))) << r[0].evNot.toStdString();
    EXPECT_FALSE(r[0].evNot.contains(u("@S1@")));
}

// An ANSEL mark is written before its letter; at a line's end the letter comes on the CONC line.
TEST(GedcomAnsel, AMarkAtALineEndMeetsItsLetterOnTheConcLine)
{
    struct Case {
        const char* what;
        QByteArray name;
        const char* ad;
        const char* soyad;
    };
    const Case cases[] = {
        {"accent on the CONC line's first letter", "Jos\xE2\r\n2 CONC e /Garc\xE2ia/", "José", "García"},
        {"LF line ends", "Jos\xE2\n2 CONC e /Garc\xE2ia/", "José", "García"},
        {"mark before the break, the next inside the line", "Jos\xE2\n2 CONC e /\xE8Ozt\xE8urk/", "José", "Öztürk"},
        {"mark inside the line", "\xF0S\xE8ukr\xE8u /A\xE6gao\xE6glu/", "Şükrü", "Ağaoğlu"},
    };
    for (const Case& c : cases) {
        QByteArray file = "0 HEAD\r\n1 CHAR ANSEL\r\n0 @I1@ INDI\r\n1 NAME " + c.name + "\r\n0 TRLR\r\n";
        if (!c.name.contains('\r'))
            file.replace("\r\n", "\n");
        GedcomModel m;
        ASSERT_NO_THROW(m = MapGedcom(file, QString())) << c.what;
        EXPECT_EQ(m.charset, u("ANSEL")) << c.what;
        ASSERT_EQ(m.persons.size(), 1u) << c.what;
        EXPECT_EQ(m.persons[0].text(u("AD")), u(c.ad)) << c.what;
        EXPECT_EQ(m.persons[0].text(u("SOYAD")), u(c.soyad)) << c.what;
    }
}

// A file of several megabytes is decoded a piece at a time: every record, its CONC and its line
// number come out as in a small file, whichever line ends it uses.
TEST(GedcomAnsel, ALargeFileReadsAlikeAcrossItsPieces)
{
    const QByteArray note(200, 'a');
    for (const QByteArray& end : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        QByteArray file = "0 HEAD" + end + "1 CHAR ANSEL" + end;
        const int count = 24000; // some 6 MB
        for (int i = 0; i < count; ++i)
            file += "0 @I" + QByteArray::number(i + 1) + "@ INDI" + end + "1 NAME Jos\xE2" + end
                    + "2 CONC e /Garc\xE2ia/" + end + "1 NOTE " + note + end;
        file += "0 TRLR" + end;
        ASSERT_GT(file.size(), 5 << 20);
        GedcomModel m;
        ASSERT_NO_THROW(m = MapGedcom(file, QString())) << end.toHex().constData();
        ASSERT_EQ(m.persons.size(), size_t(count)) << end.toHex().constData();
        int wrong = 0;
        for (int i = 0; i < count; ++i) {
            const GedcomPerson& p = m.persons[size_t(i)];
            if (p.text(u("AD")) != u("José") || p.text(u("SOYAD")) != u("García") || p.line != 3 + 4 * i
                || p.xref != u("@I%1@").arg(i + 1))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0) << end.toHex().constData();
    }
}

// A UTF-16 file is cut into pieces at two-byte line ends: no letter is split, none is lost.
TEST(GedcomUtf16, ALargeFileReadsAlikeAcrossItsPieces)
{
    QString text = u("0 HEAD\n1 CHAR UNICODE\n");
    const int count = 24000; // some 6 MB in two-byte units
    const QString note(80, QChar(0x015F)); // ş
    for (int i = 0; i < count; ++i)
        text += u("0 @I%1@ INDI\n1 NAME Şükrü /Öğüt/\n1 NOTE %2\n2 CONC ğ\n").arg(i + 1).arg(note);
    text += u("0 TRLR\n");
    for (const bool le : {true, false}) {
        QByteArray file = le ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (QChar c : text) {
            const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
            file.append(le ? lo : hi).append(le ? hi : lo);
        }
        ASSERT_GT(file.size(), 5 << 20);
        GedcomModel m;
        ASSERT_NO_THROW(m = MapGedcom(file, QString())) << le;
        ASSERT_EQ(m.persons.size(), size_t(count)) << le;
        int wrong = 0;
        for (int i = 0; i < count; ++i) {
            const GedcomPerson& p = m.persons[size_t(i)];
            if (p.text(u("AD")) != u("Şükrü") || p.text(u("SOYAD")) != u("Öğüt") || p.line != 3 + 4 * i
                || p.xref != u("@I%1@").arg(i + 1) || !p.text(u("K_NOT")).startsWith(note.left(10)))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0) << le;
    }
}

// 5.5 and 5.5.1 read every "@@" as "@"; 7.0 only a leading one.
TEST(GedcomAtSigns, DoubledAtSignsByVersion)
{
    struct Case {
        const char* version;
        const char* note;
        const char* kept;
    };
    const Case cases[] = {
        {"5.5.1", "ali@@example.com", "ali@example.com"},
        {"5.5", "@@ile @@ iki", "@ile @ iki"},
        {"7.0", "@@ile başlar", "@ile başlar"},
        {"7.0", "ali@@example.com", "ali@@example.com"},
    };
    for (const Case& c : cases) {
        const QByteArray file = "0 HEAD\n1 GEDC\n2 VERS " + QByteArray(c.version) + "\n1 CHAR UTF-8\n"
                                + "0 @I1@ INDI\n1 NAME Ali /Kaya/\n1 NOTE " + QByteArray(c.note) + "\n0 TRLR\n";
        const GedcomModel m = MapGedcom(file, QString());
        ASSERT_EQ(m.persons.size(), 1u);
        EXPECT_EQ(m.persons[0].text(u("K_NOT")), u(c.kept)) << c.version << " " << c.note;
    }
}

TEST(GedcomEndOfFile, ADosEndOfFileByteIsIgnored)
{
    for (const QByteArray& end : {QByteArray("\x1A"), QByteArray("\x1A\r\n"), QByteArray("\x1A\x1A")}) {
        const QByteArray file = "0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 NAME Ali /Kaya/\r\n0 TRLR\r\n" + end;
        GedcomModel m;
        ASSERT_NO_THROW(m = MapGedcom(file, QString()));
        EXPECT_EQ(m.persons.size(), 1u);
    }
}

// A bad link costs that link only: the rest of the file is read and the link is listed.
TEST(GedcomBadLinks, EachBadLinkIsDroppedAndTheRestKept)
{
    const QByteArray persons = "0 HEAD\n1 CHAR UTF-8\n"
                               "0 @I1@ INDI\n1 NAME Ali /Kaya/\n1 SEX M\n"
                               "0 @I2@ INDI\n1 NAME Veli /Kaya/\n1 SEX M\n"
                               "0 @I3@ INDI\n1 NAME Ayşe /Kaya/\n1 SEX F\n";
    struct Case {
        const char* what;
        QByteArray rest;
        int droppedLine;
        const char* words;
        const char* child;
        const char* father; // expected father of child, "" for none
    };
    const Case cases[] = {
        {"child pointer to no record", "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 CHIL @I9@\n1 CHIL @I2@\n0 TRLR\n", 15,
         "@I9@", "Veli", "Ali"},
        {"birth family that is not there", "0 @I4@ INDI\n1 NAME Can /Kaya/\n1 FAMC @F9@\n0 TRLR\n", 14, "@F9@", "Can",
         ""},
        {"duplicate cross-reference", "0 @I2@ INDI\n1 NAME Cem /Kaya/\n0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 TRLR\n",
         12, "iki kez", "Veli", "Ali"},
        {"own parent", "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 CHIL @I1@\n1 CHIL @I2@\n0 TRLR\n", 15,
         "hem ebeveyn hem çocuk", "Veli", "Ali"},
        {"ancestry cycle", "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 @F2@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n0 TRLR\n", 17,
         "soy döngüsü", "Ali", ""},
    };
    for (const Case& c : cases) {
        GedcomModel m;
        ASSERT_NO_THROW(m = MapGedcom(persons + c.rest, QString())) << c.what;
        EXPECT_GE(m.persons.size(), 3u) << c.what;
        ASSERT_EQ(m.droppedLinks.size(), 1u) << c.what;
        EXPECT_EQ(m.droppedLinks[0].line, c.droppedLine) << c.what << ": " << m.droppedLinks[0].text.toStdString();
        EXPECT_TRUE(m.droppedLinks[0].text.contains(u(c.words)))
            << c.what << ": " << m.droppedLinks[0].text.toStdString();
        const GedcomPerson* child = named(m, c.child);
        ASSERT_NE(child, nullptr) << c.what;
        EXPECT_EQ(child->father, indexOf(m, c.father)) << c.what;
    }
    // The cycle is broken at the link that closes it, the later one: Veli keeps his father Ali.
    const GedcomModel cycle = MapGedcom(
        persons + "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 @F2@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n0 TRLR\n", QString());
    EXPECT_EQ(named(cycle, "Veli")->father, indexOf(cycle, "Ali"));
}

// Shared notes of GEDCOM 7 come into the remark like NOTE records.
TEST(GedcomSharedNotes, SnoteTextGoesToTheRemark)
{
    const QByteArray file = "0 HEAD\n1 GEDC\n2 VERS 7.0\n"
                            "0 @N1@ SNOTE Köyün muhtarı\n1 CONT ve imamı\n"
                            "0 @I1@ INDI\n1 NAME Ali /Kaya/\n1 SNOTE @N1@\n0 TRLR\n";
    const GedcomModel m = MapGedcom(file, QString());
    ASSERT_EQ(m.persons.size(), 1u);
    EXPECT_EQ(m.persons[0].text(u("K_NOT")), u("Köyün muhtarı\nve imamı"));
}

// Names in other scripts are spelled in Latin letters, distinct and readable, the Turkish
// letters kept; the report keeps the name as the file wrote it.
TEST(GedcomScripts, OtherScriptsAreSpelledInLatinLetters)
{
    struct Case {
        const char* name;
        const char* ad;
    };
    const Case cases[] = {
        {"Тихонов", "Tihonov"},
        {"Данилов", "Danilov"},
        {"Παπαδόπουλος", "Papadópoulos"},
        {"张伟", "zhang wei"},
        {"Şükrü Тихонов", "Şükrü Tihonov"},
    };
    for (const Case& c : cases) {
        const QByteArray file = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME " + QByteArray(c.name) + "\n0 TRLR\n";
        const GedcomModel m = MapGedcom(file, QString());
        ASSERT_EQ(m.persons.size(), 1u);
        EXPECT_EQ(m.persons[0].text(u("AD")), u(c.ad)) << c.name;
        bool kept = false;
        for (const GedcomNotice& n : m.notices)
            kept |= n.line == 4 && n.text.contains(u(c.name));
        EXPECT_TRUE(kept) << c.name;
    }
}

// A file without CHAR whose bytes are UTF-8 is UTF-8 and nothing to report.
TEST(GedcomCharsetNote, Utf8WithoutCharIsNotCalledAscii)
{
    const QByteArray file = u("0 HEAD\n0 @I1@ INDI\n1 NAME Şükrü /Öz/\n0 TRLR\n").toUtf8();
    const GedcomModel m = MapGedcom(file, QString());
    EXPECT_EQ(m.charset, u("UTF-8"));
    for (const GedcomNotice& n : m.notices)
        EXPECT_FALSE(n.text.contains(u("ASCII"))) << n.text.toStdString();
}

// The report leaves out the other program's change dates and counts the rest by kind.
TEST(GedcomReportKinds, ChangeDatesAreLeftOutAndTheRestCountedByKind)
{
    const QByteArray file = "0 HEAD\n1 CHAR UTF-8\n"
                            "0 @I1@ INDI\n1 NAME Ali /Kaya/\n1 SEX M\n1 CHAN\n2 DATE 1 JAN 2020\n3 TIME 10:00\n"
                            "0 @F1@ FAM\n1 HUSB @I1@\n1 CHAN\n2 DATE 2 JAN 2020\n0 TRLR\n";
    const GedcomModel m = MapGedcom(file, QString());
    for (const GedcomNotice& n : m.notices)
        EXPECT_FALSE(n.text.contains(u("CHAN")) || n.text.contains(u("DATE")) || n.text.contains(u("TIME")))
            << n.text.toStdString();

    const std::vector<GedcomNotice> notices = {
        {3, u("Doğum tarihi \"1905\" tam bir gün değil (yalnız yıl); açıklamaya yazıldı.")},
        {4, u("Ali Kaya (@I1@): cinsiyet bilinmiyor; boş bırakıldı.")},
        {9, u("Doğum tarihi \"ABT 1910\" tam bir gün değil (yaklaşık); açıklamaya yazıldı.")},
        {12, u("alınmadı: 2 PAGE 12")},
        {15, u("alınmadı: 2 PAGE 7")},
        {20, u("alınmadı: 1 _FOO bar")},
    };
    EXPECT_EQ(
        GedcomNoticeKinds(notices),
        (QStringList{u("2 × Doğum tarihi \"…\" tam bir gün değil (…); açıklamaya yazıldı."), u("2 × alınmadı: # PAGE"),
                     u("1 × cinsiyet bilinmiyor; boş bırakıldı."), u("1 × alınmadı: # _FOO")}));
}

} // namespace
