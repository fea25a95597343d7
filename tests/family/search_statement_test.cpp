// The person search statement as text: head, mode lines with their key queries, criteria.
#include "family/search/KisiAraSql.h"

#include <gtest/gtest.h>

namespace {

// The four lines every statement starts with; tail() strips exactly this many lines, so any change
// to the head's length shifts every tail comparison below.
const QStringList kHead = {
    "Select K.*,NULLIF(TRIM(COALESCE(KA.AD,'')||' '||COALESCE(KA.SOYAD,'')),'') AS "
    "ANNE_ADI,NULLIF(TRIM(COALESCE(KB.AD,'')||' '||COALESCE(KB.SOYAD,'')),'') AS BABA_ADI FROM KISI K",
    "LEFT JOIN KISI KA ON (KA.BLKISIKODU=K.ANNE_KOD)",
    "LEFT JOIN KISI KB ON (KB.BLKISIKODU=K.BABA_KOD)",
    "WHERE K.BLKISIKODU>0",
};

// Answers the n-th key query with "100+n" and records the queries.
struct CountingKeys {
    // Every key query the builder asked for, in call order; the tests compare it with their
    // expected query lists, so both the order and the number of lookups are fixed.
    QStringList asked;
    // The returned lambda captures this, so the CountingKeys object must outlive each KisiAraLines
    // call that uses it; each test keeps it as a local for that reason.
    KisiAraKeys fn()
    {
        return [this](const QString& sql) {
            asked << sql;
            // The query is appended before counting, so the first answer is "101" and the tenth is
            // "110". The number inside a NOT IN line therefore tells which query fed it; for
            // example, both lines holding 105 come from the fifth query.
            return QString::number(100 + asked.size());
        };
    }
};

// Each link gets a distinct value ("10", "20", "30", "40") so every expected line can be traced to
// the field it came from. The first value is the subject's own key, as the "<>'10'" lines show.
// The default gender "0" makes spouse mode ask for CINSIYET '1'.
KisiAraSubject fullSubject(const QString& gender = "0") { return {"10", "20", "30", "40", gender}; }

// A name field with empty text and no group produces no criteria line (see the table below), so
// the mode tests see only mode lines.
KisiAraCriteria noText() { return {KisiAraField::KisiAdi, {}, {}}; }

// Only drops the head; it does not check it, which is why the spouse test compares the first four
// lines separately.
QStringList tail(const QStringList& lines) { return lines.mid(kHead.size()); }

// With no mode set and no criteria, the statement is exactly the head and the key function is
// never called.
TEST(SearchStatement, PlainSearchIsTheHeadOnly)
{
    CountingKeys keys;
    EXPECT_EQ(KisiAraLines(fullSubject(), {}, noText(), keys.fn()), kHead);
    EXPECT_TRUE(keys.asked.isEmpty());
}

// Spouse mode asks ten key queries, so the answers run from 101 to 110, and it adds twenty-one
// lines after the head.
TEST(SearchStatement, SpouseModeLinesInOrder)
{
    CountingKeys keys;
    KisiAraModes modes;
    modes.spouse = true;
    const QStringList lines = KisiAraLines(fullSubject(), modes, noText(), keys.fn());
    EXPECT_EQ(lines.mid(0, 4), kHead);
    const QStringList expected = {
        "AND K.BLKISIKODU <>'10'",
        "AND COALESCE(K.ES_KOD,0) <>'10'",
        "AND COALESCE(K.BLKISIKODU,0) <>'40'",
        "AND K.BLKISIKODU NOT IN(101)",
        "AND K.BLKISIKODU NOT IN(102)",
        "AND K.BLKISIKODU NOT IN(103)",
        "AND K.BLKISIKODU NOT IN(104)",
        "AND COALESCE(K.BABA_KOD,0) <>'10'",
        "AND K.CINSIYET ='1'",
        "AND K.BLKISIKODU <>'20'",
        "AND COALESCE(K.BABA_KOD,0) <>'20'",
        "AND COALESCE(K.BABA_KOD,0) NOT IN (105)",
        "AND COALESCE(K.ANNE_KOD,0) NOT IN (105)",
        "AND K.BLKISIKODU NOT IN(106)",
        "AND K.BLKISIKODU NOT IN(107)",
        "AND K.BLKISIKODU <>'30'",
        "AND COALESCE(K.ANNE_KOD,0)<>'30'",
        "AND COALESCE(K.BABA_KOD,0) NOT IN (108)",
        "AND COALESCE(K.ANNE_KOD,0) NOT IN (108)",
        "AND K.BLKISIKODU NOT IN (109)",
        "AND K.BLKISIKODU NOT IN (110)",
    };
    EXPECT_EQ(tail(lines), expected);
    const QStringList queries = {
        "SELECT COALESCE(ANNE_KOD,0) FROM KISI WHERE COALESCE(BABA_KOD,0) ='10'",
        "SELECT COALESCE(BABA_KOD,0) FROM KISI WHERE COALESCE(ANNE_KOD,0) ='10'",
        "SELECT COALESCE(BLKISIKODU,0) FROM KISI WHERE COALESCE(BABA_KOD,0) ='10'",
        "SELECT COALESCE(BLKISIKODU,0) FROM KISI WHERE COALESCE(ANNE_KOD,0) ='10'",
        "SELECT COALESCE(BLKISIKODU,0) FROM KISI WHERE COALESCE(BABA_KOD,0) ='20'",
        "SELECT COALESCE(BABA_KOD,0) FROM KISI WHERE BLKISIKODU ='20'",
        "SELECT COALESCE(ANNE_KOD,0) FROM KISI WHERE BLKISIKODU ='20'",
        "SELECT COALESCE(BLKISIKODU,0) FROM KISI WHERE COALESCE(ANNE_KOD,0) ='30'",
        "SELECT COALESCE(BABA_KOD,0) FROM KISI WHERE BLKISIKODU ='30'",
        "SELECT COALESCE(ANNE_KOD,0) FROM KISI WHERE BLKISIKODU ='30'",
    };
    EXPECT_EQ(keys.asked, queries);
}

// In father mode a woman subject ("1") still gets CINSIYET '0', as in the lone test where the
// gender is unknown. Ten queries are asked here, their answers used as 101 to 110.
TEST(SearchStatement, FatherModeLinesInOrder)
{
    CountingKeys keys;
    KisiAraModes modes;
    modes.father = true;
    const QStringList expected = {
        "AND K.BLKISIKODU NOT IN (101)",
        "AND K.BLKISIKODU NOT IN (102)",
        "AND K.BLKISIKODU NOT IN(103)",
        "AND K.BLKISIKODU <>'10'",
        "AND COALESCE(K.BABA_KOD,0) <>'10'",
        "AND K.BLKISIKODU NOT IN (104)",
        "AND K.CINSIYET ='0'",
        "AND COALESCE(K.BABA_KOD,0) NOT IN (105)",
        "AND COALESCE(K.ANNE_KOD,0) NOT IN (105)",
        "AND K.BLKISIKODU NOT IN(106)",
        "AND K.BLKISIKODU <>'20'",
        "AND COALESCE(K.BABA_KOD,0)<>'20'",
        "AND K.BLKISIKODU NOT IN(107)",
        "AND COALESCE(K.BABA_KOD,0) NOT IN (108)",
        "AND COALESCE(K.ANNE_KOD,0) NOT IN (108)",
        "AND COALESCE(K.ANNE_KOD,0)<>'30'",
        "AND K.BLKISIKODU NOT IN(109)",
        "AND K.BLKISIKODU NOT IN(110)",
        // A woman subject's own children and her recorded spouse are no fathers either.
        "AND COALESCE(K.ANNE_KOD,0) <>'10'",
        "AND COALESCE(K.BLKISIKODU,0) <>'40'",
    };
    EXPECT_EQ(tail(KisiAraLines(fullSubject("1"), modes, noText(), keys.fn())), expected);
    const QStringList queries = {
        "SELECT COALESCE(BABA_KOD,0) FROM KISI WHERE BLKISIKODU IN(SELECT COALESCE(BABA_KOD,0) FROM KISI WHERE "
        "COALESCE(ANNE_KOD,0) ='10')",
        "SELECT COALESCE(BABA_KOD,0) FROM KISI WHERE BLKISIKODU IN(SELECT COALESCE(ANNE_KOD,0) FROM KISI WHERE "
        "COALESCE(BABA_KOD,0) ='10')",
        "SELECT COALESCE(BABA_KOD,0) FROM KISI WHERE COALESCE(ANNE_KOD,0) ='10'",
        "SELECT COALESCE(BLKISIKODU,0) FROM KISI WHERE COALESCE(KISI.ES_KOD,0) ='10'",
        "SELECT COALESCE(BLKISIKODU,0) FROM KISI WHERE COALESCE(BABA_KOD,0) ='20'",
        "SELECT COALESCE(BABA_KOD,0) FROM KISI WHERE BLKISIKODU IN(SELECT COALESCE(BABA_KOD,0) FROM KISI WHERE "
        "BLKISIKODU ='20')",
        "SELECT COALESCE(BABA_KOD,0) FROM KISI WHERE BLKISIKODU ='20'",
        "SELECT COALESCE(BLKISIKODU,0) FROM KISI WHERE COALESCE(ANNE_KOD,0) ='30'",
        "SELECT COALESCE(BLKISIKODU,0) FROM KISI WHERE BLKISIKODU IN (SELECT COALESCE(BABA_KOD,0) FROM KISI WHERE "
        "BLKISIKODU ='30')",
        "SELECT COALESCE(BABA_KOD,0) FROM KISI WHERE BLKISIKODU ='30'",
    };
    EXPECT_EQ(keys.asked, queries);
}

// Mother mode with a man subject asks eight queries, so the answers stop at 108. It still ends
// with the ANNE_KOD and spouse-key lines that father mode adds for a woman.
TEST(SearchStatement, MotherModeLinesInOrder)
{
    CountingKeys keys;
    KisiAraModes modes;
    modes.mother = true;
    const QStringList expected = {
        "AND K.BLKISIKODU NOT IN (101)",
        "AND K.BLKISIKODU NOT IN (102)",
        "AND K.BLKISIKODU <>'10'",
        "AND K.BLKISIKODU NOT IN(103)",
        "AND COALESCE(K.BABA_KOD,0) <>'10'",
        "AND K.BLKISIKODU NOT IN(104)",
        "AND K.CINSIYET ='1'",
        "AND COALESCE(K.BABA_KOD,0) NOT IN (105)",
        "AND COALESCE(K.ANNE_KOD,0) NOT IN (105)",
        "AND K.BLKISIKODU NOT IN(106)",
        "AND COALESCE(K.BABA_KOD,0) <>'20'",
        "AND COALESCE(K.BABA_KOD,0) NOT IN (107)",
        "AND COALESCE(K.ANNE_KOD,0) NOT IN (107)",
        "AND K.BLKISIKODU <>'30'",
        "AND COALESCE(K.ANNE_KOD,0)<>'30'",
        "AND K.BLKISIKODU NOT IN(108)",
        "AND COALESCE(K.ANNE_KOD,0) <>'10'",
        "AND COALESCE(K.BLKISIKODU,0) <>'40'",
    };
    EXPECT_EQ(tail(KisiAraLines(fullSubject(), modes, noText(), keys.fn())), expected);
    const QStringList queries = {
        "SELECT COALESCE(ANNE_KOD,0) FROM KISI WHERE BLKISIKODU IN(SELECT COALESCE(BABA_KOD,0) FROM KISI WHERE "
        "COALESCE(ANNE_KOD,0) ='10')",
        "SELECT COALESCE(ANNE_KOD,0) FROM KISI WHERE BLKISIKODU IN(SELECT COALESCE(ANNE_KOD,0) FROM KISI WHERE "
        "COALESCE(BABA_KOD,0) ='10')",
        "SELECT COALESCE(ANNE_KOD,0) FROM KISI WHERE COALESCE(BABA_KOD,0) ='10'",
        "SELECT COALESCE(BLKISIKODU,0) FROM KISI WHERE COALESCE(ES_KOD,0) ='10'",
        "SELECT COALESCE(BLKISIKODU,0) FROM KISI WHERE COALESCE(BABA_KOD,0) ='20'",
        "SELECT COALESCE(ANNE_KOD,0) FROM KISI WHERE BLKISIKODU ='20'",
        "SELECT COALESCE(BLKISIKODU,0) FROM KISI WHERE COALESCE(ANNE_KOD,0) ='30'",
        "SELECT COALESCE(ANNE_KOD,0) FROM KISI WHERE BLKISIKODU ='30'",
    };
    EXPECT_EQ(keys.asked, queries);
}

// With an empty answer no NOT IN line appears, and each link the subject lacks drops its own line.
// Only the lines built from the subject's key "7" and the gender line remain.
TEST(SearchStatement, EmptyKeyListsAndMissingLinksLeaveTheirLinesOut)
{
    // Parents, spouse and gender unknown; no key query returns anything.
    const KisiAraSubject lone{"7", {}, {}, {}, {}};
    // Returns a null QString for every query, standing for a query that found no keys.
    const KisiAraKeys none = [](const QString&) { return QString(); };
    KisiAraModes spouse;
    spouse.spouse = true;
    EXPECT_EQ(
        tail(KisiAraLines(lone, spouse, noText(), none)),
        QStringList({"AND K.BLKISIKODU <>'7'", "AND COALESCE(K.ES_KOD,0) <>'7'", "AND COALESCE(K.BABA_KOD,0) <>'7'"}));
    KisiAraModes father;
    father.father = true;
    EXPECT_EQ(tail(KisiAraLines(lone, father, noText(), none)),
              QStringList({"AND K.BLKISIKODU <>'7'", "AND COALESCE(K.BABA_KOD,0) <>'7'", "AND K.CINSIYET ='0'",
                           "AND COALESCE(K.ANNE_KOD,0) <>'7'"}));
    // A woman gets men offered as spouses.
    const KisiAraSubject woman{"7", {}, {}, {}, "1"};
    // Gender "1" flips spouse mode to CINSIYET '0', the opposite of fullSubject()'s default.
    EXPECT_TRUE(KisiAraLines(woman, spouse, noText(), none).contains("AND K.CINSIYET ='0'"));
}

// Each text field picks its own column; group text adds a GURUP line after the field line.
TEST(SearchStatement, TextCriteriaFollowTheCheckedButton)
{
    // lines holds the full expected tail, so an empty list asserts that no criteria line is
    // produced.
    struct Case {
        KisiAraField field;
        QString text, group;
        QStringList lines;
    };
    // Hepsi with text gives nothing, and neither does empty text. Text with a quote comes out
    // doubled ("Ak'ın" becomes 'Ak''ın'), while the group line appears for Hepsi and comes after a
    // field line when both are set.
    const Case cases[] = {
        {KisiAraField::KisiAdi, "ay", {}, {"AND UPPER(K.AD) LIKE UPPER('%ay%' COLLATE PXW_TURK)"}},
        {KisiAraField::KisiKodu, "KS1", {}, {"AND UPPER(K.KISI_KOD) LIKE UPPER('%KS1%' COLLATE PXW_TURK)"}},
        {KisiAraField::AileAdi, "Ak'ın", {}, {"AND UPPER(K.AILE_AD) LIKE UPPER('%Ak''ın%' COLLATE PXW_TURK)"}},
        {KisiAraField::Hepsi, "ignored", {}, {}},
        {KisiAraField::KisiAdi, {}, {}, {}},
        {KisiAraField::Hepsi, "x", "Komşu", {"AND UPPER(K.GURUP) LIKE UPPER('%Komşu%' COLLATE PXW_TURK)"}},
        {KisiAraField::KisiAdi,
         "Ali",
         "A",
         {"AND UPPER(K.AD) LIKE UPPER('%Ali%' COLLATE PXW_TURK)",
          "AND UPPER(K.GURUP) LIKE UPPER('%A%' COLLATE PXW_TURK)"}},
    };
    // The subject, modes and key function are all default-constructed, so only criteria lines can
    // follow the head. Streaming c.text names the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(tail(KisiAraLines({}, {}, {c.field, c.text, c.group}, {})), c.lines) << c.text.toStdString();

    // Criteria come after the mode lines.
    KisiAraModes spouse;
    spouse.spouse = true;
    // The subject "5" is a man and spouse mode is on, so the mode lines come first; the assertion
    // only checks that the criteria line ends the statement.
    const QStringList lines = KisiAraLines({"5", {}, {}, {}, "0"}, spouse, {KisiAraField::KisiAdi, "a", {}}, {});
    EXPECT_EQ(lines.last(), "AND UPPER(K.AD) LIKE UPPER('%a%' COLLATE PXW_TURK)");
}

} // namespace
