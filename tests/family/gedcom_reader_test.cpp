// Reading GEDCOM files: character sets, dates, lines and the faults that stop a reading.
#include "family/gedcom/GedcomCharset.h"
#include "family/gedcom/GedcomDate.h"
#include "family/gedcom/GedcomMapping.h"
#include "family/gedcom/GedcomReader.h"

#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// Builds the fixture path from the TAVRION_SOURCE_DIR environment variable. If the variable is
// unset, qEnvironmentVariable gives an empty string, the path starts at "/tests" and the open
// below fails.
QString fixture(const char* name)
{
    return qEnvironmentVariable("TAVRION_SOURCE_DIR") + QStringLiteral("/tests/fixtures/gedcom/")
           + QString::fromUtf8(name);
}

QByteArray readFixture(const char* name)
{
    QFile f(fixture(name));
    // Uses EXPECT rather than ASSERT because the helper returns a value. A failed open is
    // reported, and the test goes on with whatever readAll gives back.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

QString u(const char* s) { return QString::fromUtf8(s); }

// The AD and SOYAD of the only person of a one-person file in these bytes.
QString nameOf(const QByteArray& bytes, QString* charset = nullptr)
{
    const GedcomModel m = MapGedcom(bytes, QString());
    if (charset)
        *charset = m.charset;
    // Any count but one returns a text carrying the count, so the comparison fails and shows how
    // many persons were read instead of indexing out of range.
    if (m.persons.size() != 1)
        return QStringLiteral("<%1 kişi>").arg(m.persons.size());
    // AD and SOYAD are joined with "|", so a name split wrongly between given name and surname
    // shows up in the comparison.
    return m.persons[0].text(u("AD")) + u("|") + m.persons[0].text(u("SOYAD"));
}

QByteArray onePerson(const QByteArray& charLine, const QByteArray& name)
{
    // Builds HEAD, an optional CHAR line, one INDI record I1 with the given NAME bytes, and TRLR,
    // all with CRLF ends. An empty charLine leaves the CHAR line out rather than writing an empty
    // one.
    return "0 HEAD\r\n" + (charLine.isEmpty() ? QByteArray() : "1 CHAR " + charLine + "\r\n") + "0 @I1@ INDI\r\n1 NAME "
           + name + "\r\n0 TRLR\r\n";
}

TEST(GedcomCharsets, EachDeclaredOrDetectedSetGivesTheTurkishLetters)
{
    const QString expected = u("Şükrü|Ağaoğlu");
    const QByteArray utf8 = u("Şükrü /Ağaoğlu/").toUtf8();
    // The literal is split so the hex escape does not take the following "a" as one more hex
    // digit.
    const QByteArray cp1254 = "\xDE\xFCkr\xFC /A\xF0"
                              "ao\xF0lu/";
    const QByteArray ansel = "\xF0S\xE8ukr\xE8u /A\xE6gao\xE6glu/";
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* charset;
    };
    // The UTF-16LE bytes start with a byte order mark and the UTF-16BE bytes have none, so both
    // the mark and detection without it are covered. Both encode the same text declared as
    // UNICODE.
    QStringEncoder le(QStringEncoder::Utf16LE, QStringConverter::Flag::WriteBom);
    QStringEncoder be(QStringEncoder::Utf16BE);
    const QString text = QString::fromUtf8(onePerson("UNICODE", utf8));
    // The declared CHAR does not decide alone. UTF-8 bytes declared ANSEL, and single-byte text
    // declared UTF-8 or ANSEL, are read as what they are. The reported charset is the set the
    // reader settled on.
    const Case cases[] = {
        {"UTF-8", onePerson("UTF-8", utf8), "UTF-8"},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + onePerson("UTF-8", utf8), "UTF-8"},
        {"UTF-8 declared ANSEL", onePerson("ANSEL", utf8), "UTF-8"},
        {"UTF-8 without CHAR", onePerson("", utf8), "UTF-8"},
        {"UTF-16LE with BOM", le.encode(text), "UTF-16LE"},
        {"UTF-16BE without BOM", be.encode(text), "UTF-16BE"},
        {"ANSEL", onePerson("ANSEL", ansel), "ANSEL"},
        {"ANSI Turkish", onePerson("ANSI", cp1254), "Windows-1254"},
        {"Windows-1254 declared UTF-8", onePerson("UTF-8", cp1254), "Windows-1254"},
        {"Windows-1254 declared ANSEL", onePerson("ANSEL", cp1254), "Windows-1254"},
        {"ISO-8859-9", onePerson("ISO-8859-9", cp1254), "ISO-8859-9"},
    };
    for (const Case& c : cases) {
        QString charset;
        EXPECT_EQ(nameOf(c.bytes, &charset), expected) << c.what;
        // charset is filled through nameOf's out parameter, so each case checks both the name and
        // the set chosen.
        EXPECT_EQ(charset, u(c.charset)) << c.what;
    }
    EXPECT_EQ(nameOf(onePerson("ASCII", "Ali /Kaya/")), u("Ali|Kaya"));
    EXPECT_EQ(nameOf(onePerson("IBMPC", "G\x81l /\x99z/")), u("Gül|Öz"));
    EXPECT_EQ(nameOf(onePerson("MACINTOSH", "G\x9Fl /\x85z/")), u("Gül|Öz"));
    EXPECT_EQ(nameOf(onePerson("ANSI", "Jos\xE9 /M\xFCller/")), u("José|Müller")); // Windows-1252
}

TEST(GedcomCharsets, LettersOutsideTheTurkishCodePageAreSpelledNearAndReported)
{
    // ansel.ged holds one person whose place and note must come out in Windows-1254 letters.
    const GedcomModel m = MapGedcom(readFixture("ansel.ged"), QString());
    ASSERT_EQ(m.persons.size(), 1u);
    EXPECT_EQ(m.persons[0].text(u("DOG_YER")), u("İzmir"));
    EXPECT_EQ(m.persons[0].text(u("K_NOT")), u("Kızıl Lukasz")); // Ł has no Windows-1254 byte
    bool reported = false;
    for (const GedcomNotice& n : m.notices)
        reported |= n.line == 11 && n.text.contains(u("Łukasz"));
    EXPECT_TRUE(reported);
    bool changed = false;
    // Letters with a near Windows-1254 form are replaced by it, and a two-letter ligature becomes
    // two letters. A character with no near form becomes "?", and changed is set.
    EXPECT_EQ(TransliterateToWin1254(u("Straße Đorđe Ǆ 😀"), &changed), u("Straße Dorde DZ ?"));
    EXPECT_TRUE(changed);
    // changed was true after the previous call and is false now, so each call resets the flag
    // rather than only ever setting it.
    EXPECT_EQ(TransliterateToWin1254(u("Işıl Çağ"), &changed), u("Işıl Çağ"));
    EXPECT_FALSE(changed);
}

TEST(GedcomDates, ExactDaysFillTheColumnAndEverythingElseIsTold)
{
    using K = GedcomDateValue::Kind;
    struct Case {
        const char* text;
        K kind;
        QDate date;
    };
    // A Julian 1 JAN 1700 is stored as its Gregorian day. Before the Julian leap day of 1700 the
    // calendars are ten days apart, which gives 11 JAN.
    const Case cases[] = {
        {"12 MAR 1950", K::Exact, QDate(1950, 3, 12)},
        {"@#DGREGORIAN@ 1 JAN 2000", K::Exact, QDate(2000, 1, 1)},
        {"@#DJULIAN@ 1 JAN 1700", K::Exact, QDate(1700, 1, 11)},
        {"JULIAN 1 JAN 1700", K::Exact, QDate(1700, 1, 11)},
        {"1950-03-12", K::Exact, QDate(1950, 3, 12)},
        {"12.03.1950", K::Exact, QDate(1950, 3, 12)},
        {"MAR 1950", K::Inexact, {}},
        {"1950", K::Inexact, {}},
        {"ABT 1950", K::Inexact, {}},
        {"CAL 12 MAR 1950", K::Inexact, {}},
        {"EST 1950", K::Inexact, {}},
        {"BEF 1 JAN 1900", K::Inexact, {}},
        {"AFT 1900", K::Inexact, {}},
        {"BET 1900 AND 1910", K::Inexact, {}},
        {"FROM 1900 TO 1910", K::Inexact, {}},
        {"INT 12 MAR 1950 (nüfus kaydına göre)", K::Inexact, {}},
        {"(savaştan önce)", K::Inexact, {}},
        {"@#DHEBREW@ 1 TSH 5700", K::Inexact, {}},
        {"@#DFRENCH R@ 1 VEND 12", K::Inexact, {}},
        {"11 FEB 1699/00", K::Inexact, {}},
        {"44 B.C.", K::Inexact, {}},
        {"", K::Empty, {}},
        {"31 FEB 1950", K::Inexact, {}},
        {"geçen yıl", K::Invalid, {}},
        {"12 XYZ 1950", K::Invalid, {}},
    };
    // In these cases only full day-month-year dates are Exact. Partial dates, qualifiers, ranges,
    // periods, interpreted or bracketed text, other calendars, dual years, B.C. years and the
    // impossible 31 FEB are Inexact. Text that is no date at all is Invalid.
    for (const Case& c : cases) {
        const GedcomDateValue v = ParseGedcomDate(u(c.text));
        EXPECT_EQ(v.kind, c.kind) << c.text;
        EXPECT_EQ(v.date, c.date) << c.text;
        // Inexact and Invalid values must carry a note; notes of Exact and Empty values are not
        // checked.
        if (c.kind == K::Inexact || c.kind == K::Invalid) {
            EXPECT_FALSE(v.note.isEmpty()) << c.text;
        }
    }
    // The day is written without a leading zero, before an upper-case three-letter month.
    EXPECT_EQ(GedcomDateText(QDate(1950, 3, 2)), u("2 MAR 1950"));
}

TEST(GedcomReading, ConcAndContJoinTheValueTheyContinue)
{
    // family.ged has nine persons. The first one's note is joined from a value and its
    // continuation lines, and the CONT line shows up as the "\n" in the expected text.
    const GedcomModel m = MapGedcom(readFixture("family.ged"), QString());
    ASSERT_EQ(m.persons.size(), 9u);
    EXPECT_TRUE(m.persons[0]
                    .text(u("K_NOT"))
                    .startsWith(u("Köyün ilk kunduracısı; uzun bir notun ilk parçası ve devamı.\nİkinci satır.")));
}

// Each fault stops the reading with a message naming its line.
TEST(GedcomReading, BrokenFilesAreRefusedWithTheLine)
{
    // Each case gives the bytes, the line the error must name (0 for empty input), and words its
    // text must contain.
    struct Case {
        QByteArray bytes;
        int line;
        const char* words;
    };
    const Case cases[] = {
        {readFixture("truncated.ged"), 8, "yarıda kesilmiş"},
        {readFixture("bad_level.ged"), 5, "düzey hatası"},
        {QByteArray("\x7F"
                    "ELF\x02\x01\x01\0\0\0\0",
                    11),
         1, "GEDCOM dosyası değil"},
        {QByteArray("0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NOTE a\0b\n0 TRLR\n", 44), 4, "ikili"},
        {"0 HEAD\n0 @I1@ INDI\n1 NOTE " + QByteArray(10 * 1024 * 1024, 'x') + "\n0 TRLR\n", 3, "çok uzun"},
        {"0 HEAD\n0 @I1@ INDI\nbu bir satır değil\n0 TRLR\n", 3, "GEDCOM biçiminde değil"},
        {"0 HEAD\n0 CONT yetim\n0 TRLR\n", 2, "devam"},
        {"0 HEAD\n0 TRLR\n0 @I1@ INDI\n", 3, "TRLR"},
        {QByteArray(), 0, "boş"},
    };
    for (const Case& c : cases) {
        try {
            // Returning normally is itself a failure of the case.
            MapGedcom(c.bytes, QString());
            ADD_FAILURE() << "accepted: " << c.words;
        } catch (const GedcomError& e) {
            EXPECT_EQ(e.line(), c.line) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(u(c.words))) << e.text().toStdString();
            if (c.line > 0) {
                EXPECT_TRUE(e.text().startsWith(QStringLiteral("Satır %1:").arg(c.line))) << e.text().toStdString();
            }
        }
    }
}

// A bad link is no broken file: the persons are read, that link alone is left out and listed.
TEST(GedcomReading, ABadLinkCostsOnlyItself)
{
    struct Case {
        const char* file;
        int line;
        const char* words;
        size_t persons;
    };
    // Each fixture has one bad link: a pointer to an undefined record, a record name used twice,
    // and a person made their own ancestor. The persons count shows the other records were still
    // read.
    const Case cases[] = {
        {"missing_xref.ged", 8, "@I9@", 1},
        {"duplicate_xref.ged", 5, "iki kez", 2},
        {"own_ancestor.ged", 18, "kendi atası", 2},
    };
    for (const Case& c : cases) {
        GedcomModel m;
        // ASSERT_NO_THROW wraps the assignment, so a GedcomError here ends the test with the
        // fixture name instead of escaping the loop.
        ASSERT_NO_THROW(m = MapGedcom(readFixture(c.file), QString())) << c.file;
        EXPECT_EQ(m.persons.size(), c.persons) << c.file;
        // Exactly one link may be dropped, so nothing beyond the bad link is lost.
        ASSERT_EQ(m.droppedLinks.size(), 1u) << c.file;
        EXPECT_EQ(m.droppedLinks[0].line, c.line) << c.file;
        EXPECT_TRUE(m.droppedLinks[0].text.contains(u(c.words))) << m.droppedLinks[0].text.toStdString();
    }
}

} // namespace

namespace {

// Returns the first person whose AD equals the text, or null when none does.
const GedcomPerson* personNamed(const GedcomModel& m, const char* ad)
{
    for (const GedcomPerson& p : m.persons)
        if (p.text(QStringLiteral("AD")) == QString::fromUtf8(ad))
            return &p;
    return nullptr;
}

// True when any notice is on that line and contains the words; the order of notices does not
// matter.
bool noticed(const GedcomModel& m, int line, const char* words)
{
    for (const GedcomNotice& n : m.notices)
        if (n.line == line && n.text.contains(QString::fromUtf8(words)))
            return true;
    return false;
}

// What the columns cannot hold goes to the remark and to the report: a name longer than its
// column, a source, a third childless partner, a couple recorded twice, an unknown event.
TEST(GedcomMapping, WhatTheColumnsCannotHoldIsKeptInTheRemarkAndReported)
{
    const QByteArray file =
        QStringLiteral("0 HEAD\n1 CHAR UTF-8\n"
                       "0 @S1@ SOUR\n1 TITL Nüfus kütüğü 1935\n"                                   // 3
                       "0 @I1@ INDI\n1 NAME Abdurrahman Şerafettin Muhittin Ali /Kaya/\n1 SEX M\n" // 5
                       "1 SOUR @S1@\n2 PAGE 12\n1 BURI\n2 DATE 1970\n2 PLAC Rize\n1 _FOO bar\n"    // 8
                       "0 @I2@ INDI\n1 NAME Ayşe /Kaya/\n1 SEX F\n"                                // 14
                       "0 @I3@ INDI\n1 NAME Elif /Kaya/\n1 SEX F\n"                                // 17
                       "0 @I4@ INDI\n1 NAME Veli /Öz/\n1 SEX M\n"                                  // 20
                       "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"                                    // 23
                       "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n"                                    // 26
                       "0 @F3@ FAM\n1 HUSB @I4@\n1 WIFE @I2@\n"                                    // 29
                       "0 @F4@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1 MAY 1950\n"         // 32
                       "0 TRLR\n")
            .toUtf8();
    const GedcomModel m = MapGedcom(file, QString());
    // AD keeps 30 characters: "Abdurrahman" (11), a space, "Şerafettin" (10), a space and 7
    // letters of the third word. The full given name goes to the remark.
    const GedcomPerson* ali = personNamed(m, "Abdurrahman Şerafettin Muhitti");
    ASSERT_NE(ali, nullptr);
    const QString remark = ali->text(QStringLiteral("K_NOT"));
    EXPECT_TRUE(remark.contains(QStringLiteral("AD (tamamı): Abdurrahman Şerafettin Muhittin Ali")))
        << remark.toStdString();
    EXPECT_TRUE(remark.contains(QStringLiteral("Kaynak: Nüfus kütüğü 1935"))) << remark.toStdString();
    EXPECT_TRUE(remark.contains(QStringLiteral("Defin: 1970, Rize"))) << remark.toStdString();
    EXPECT_TRUE(noticed(m, 6, "kısaltıldı"));
    EXPECT_TRUE(noticed(m, 8, "Nüfus kütüğü"));
    // The PAGE under the source pointer is not taken, and it is reported with its level and text.
    EXPECT_TRUE(noticed(m, 9, "alınmadı: 2 PAGE 12"));
    EXPECT_TRUE(noticed(m, 13, "alınmadı: 1 _FOO bar"));
    // Each wife's row holds her link to the husband; Ayşe's row is taken, so her second husband
    // holds his; a couple recorded twice keeps one marriage row.
    const GedcomPerson* ayse = personNamed(m, "Ayşe");
    const GedcomPerson* elif = personNamed(m, "Elif");
    const GedcomPerson* veli = personNamed(m, "Veli");
    // esKod is the zero-based index of the partner in persons. Both wives point at index 0, and
    // Veli points at index 1.
    EXPECT_EQ(ayse->esKod, 0);
    EXPECT_EQ(elif->esKod, 0);
    EXPECT_EQ(veli->esKod, 1);
    // F1, F2 and F3 make three couples; F4 repeats F1 and adds none.
    EXPECT_EQ(m.coupleCount, 3);
    EXPECT_TRUE(noticed(m, 32, "ikinci aile kaydı"));
}

TEST(GedcomMapping, AThirdChildlessPartnerWithBothRowsTakenIsReported)
{
    const QByteArray file =
        QByteArray("0 HEAD\n1 CHAR UTF-8\n"
                   "0 @I1@ INDI\n1 NAME A /X/\n1 SEX M\n0 @I2@ INDI\n1 NAME B /X/\n1 SEX F\n"
                   "0 @I3@ INDI\n1 NAME C /X/\n1 SEX M\n0 @I4@ INDI\n1 NAME D /X/\n1 SEX F\n"
                   "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"               // B holds A
                   "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n"               // D holds C
                   "0 @F3@ FAM\n1 HUSB @I1@\n1 WIFE @I4@\n"               // D taken: A holds D
                   "0 @F4@ FAM\n1 HUSB @I3@\n1 WIFE @I2@\n"               // B taken, C free: C holds B
                   "0 @F5@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 _EVKAYIT N\n" // the same couple again: nothing new
                   "0 TRLR\n");
    GedcomModel m = MapGedcom(file, QString());
    // Persons A to D are indexes 0 to 3. B and D hold A (0) and C (2); A holds D (3) and C holds B
    // (1).
    EXPECT_EQ(m.persons[1].esKod, 0);
    EXPECT_EQ(m.persons[3].esKod, 2);
    EXPECT_EQ(m.persons[0].esKod, 3);
    EXPECT_EQ(m.persons[2].esKod, 1);
    // Replacing the trailer appends E as index 4 and a family of A and E, leaving the earlier
    // families as they were.
    const QByteArray more = QByteArray(file).replace("0 TRLR\n", "0 @I5@ INDI\n1 NAME E /X/\n1 SEX F\n"
                                                                 "0 @F6@ FAM\n1 HUSB @I1@\n1 WIFE @I5@\n0 TRLR\n");
    m = MapGedcom(more, QString());
    EXPECT_EQ(m.persons[4].esKod, 0); // E's row is free
    const QByteArray full = QByteArray(more).replace("0 TRLR\n", "0 @F7@ FAM\n1 HUSB @I3@\n1 WIFE @I5@\n0 TRLR\n");
    m = MapGedcom(full, QString());
    // E holds A, C holds B: the pair C and E cannot be linked.
    EXPECT_TRUE(m.persons[2].text(QStringLiteral("K_NOT")).contains(QStringLiteral("Çocuksuz eşi: E X")));
    // The failed link is checked only by its words, on whatever line the notice names.
    bool told = false;
    for (const GedcomNotice& n : m.notices)
        told |= n.text.contains(QStringLiteral("kurulamadı"));
    EXPECT_TRUE(told);
}

// An import keeps each person aside in a temporary file while the file is tied together and takes
// it back whole when the row is written: every person and every notice come out as when the whole
// model is held, notes from pointers after the person's own, remarks of the tying after the
// file's, and the sex the tying gave.
TEST(GedcomMapper, PersonsKeptAsideComeBackAsWhenHeldWhole)
{
    // I1 has its own note, a note by pointer and a source. I2 has no SEX line but is WIFE in F1,
    // and also has a long name and a 230-character note. I3 has a second FAMC marked adopted.
    const QByteArray extra = "0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n"
                             "0 @I1@ INDI\n1 NAME Ali /Kaya/\n1 NOTE Kendi notu\n1 NOTE @N1@\n1 SOUR @S1@\n"
                             "1 BIRT\n2 DATE ABT 1900\n1 FAMS @F1@\n"
                             "0 @I2@ INDI\n1 NAME Ayşe Fatma Zehra Hatice Emine Şerife /Kaya/\n1 FAMS @F1@\n"
                             "1 NOTE "
                             + QByteArray(230, 'x')
                             + "\n"
                               "0 @I3@ INDI\n1 NAME Can /Kaya/\n1 SEX M\n1 FAMC @F1@\n1 FAMC @F2@\n2 PEDI adopted\n"
                               "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE 1920\n"
                               "0 @F2@ FAM\n1 HUSB @I1@\n"
                               "0 @N1@ NOTE Paylaşılan not\n0 @S1@ SOUR\n1 TITL Nüfus kaydı\n0 TRLR\n";
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"notes, sources and remarks", extra},
        {"family.ged", readFixture("family.ged")},
        {"ansel.ged", readFixture("ansel.ged")},
        {"missing_xref.ged", readFixture("missing_xref.ged")},
        {"own_ancestor.ged", readFixture("own_ancestor.ged")},
        {"duplicate_xref.ged", readFixture("duplicate_xref.ged")},
    };
    // Notices are sorted as "line: text", so the comparison ignores the order in which they were
    // made.
    auto notices = [](const GedcomModel& m) {
        QStringList out;
        for (const GedcomNotice& n : m.notices)
            out << QString::number(n.line) + u(": ") + n.text;
        out.sort();
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GedcomModel whole = MapGedcom(c.bytes, QString());
        GedcomMapper mapper;
        // map reads the whole file; each person is then taken back by index in ascending order.
        mapper.map(c.bytes, QString());
        std::vector<GedcomPerson> back;
        for (int i = 0; i < int(mapper.model().persons.size()); ++i)
            back.push_back(mapper.person(i));
        ASSERT_EQ(back.size(), whole.persons.size());
        for (size_t i = 0; i < back.size(); ++i) {
            const GedcomPerson &a = back[i], &b = whole.persons[i];
            EXPECT_EQ(a.texts(), b.texts()) << i;
            EXPECT_EQ(a.notes, b.notes) << i;
            EXPECT_EQ(a.remark, b.remark) << i;
            EXPECT_EQ(a.xref, b.xref) << i;
            EXPECT_EQ(a.line, b.line) << i;
            EXPECT_EQ(a.dogTar, b.dogTar) << i;
            EXPECT_EQ(a.olTar, b.olTar) << i;
            EXPECT_EQ(a.kayTar, b.kayTar) << i;
            EXPECT_EQ(a.photoFile, b.photoFile) << i;
            // The four link numbers are compared as one vector, so a mismatch prints all of them
            // together.
            EXPECT_EQ(std::vector<int>({a.father, a.mother, a.esKod, a.famc}),
                      std::vector<int>({b.father, b.mother, b.esKod, b.famc}))
                << i;
        }
        EXPECT_EQ(notices(mapper.model()), notices(whole));
        EXPECT_THROW(mapper.person(0), GedcomError); // only in turn
    }
    // The case above holds what it is about.
    const GedcomModel m = MapGedcom(extra, QString());
    // The person's own note comes first and the pointed note next; further remark parts follow
    // after " | ".
    EXPECT_TRUE(m.persons[0].text(u("K_NOT")).startsWith(u("Kendi notu\nPaylaşılan not | ")))
        << m.persons[0].text(u("K_NOT")).toStdString();
    EXPECT_TRUE(m.persons[0].text(u("K_NOT")).contains(u("Kaynak: Nüfus kaydı")));
    // CINSIYET "1" can only come from I2 being WIFE in F1, since her record has no SEX line.
    EXPECT_EQ(m.persons[1].text(u("CINSIYET")), u("1"));
    // I3's FAMC with PEDI adopted must be named in its remark.
    EXPECT_TRUE(m.persons[2].text(u("K_NOT")).contains(u("Evlat edinen aile")));
}

// The cross-reference table grows as it fills, keeps the first number of a name given twice and
// knows no name it was not given, among names that differ in one letter.
TEST(GedcomXrefMap, FirstNumberKeptAndEveryNameFound)
{
    GedcomXrefMap map;
    // value on a table never inserted into gives -1 rather than failing.
    EXPECT_EQ(map.value(u("@I1@")), -1); // empty, never grown
    const int count = 5000;
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(map.insert(u("@I%1@").arg(i), i), -1) << i;
    EXPECT_EQ(map.size(), size_t(count));
    // A second insert of a name returns the number it already had. The value checks below show
    // that it keeps that number, not i + 1.
    for (int i = 0; i < count; i += 7)
        EXPECT_EQ(map.insert(u("@I%1@").arg(i), i + 1), i) << i;
    int wrong = 0;
    // Each "@F" name differs from an inserted "@I" name in one letter and must be unknown, giving
    // -1.
    for (int i = 0; i < count; ++i)
        wrong += map.value(u("@I%1@").arg(i)) != i || map.value(u("@F%1@").arg(i)) != -1;
    EXPECT_EQ(wrong, 0);
    // The duplicate inserts left the size unchanged.
    EXPECT_EQ(map.size(), size_t(count));
}

} // namespace
