// The person list statement as text: head lines, one line per criterion, the sort, the count
// statement around it and the gender text of the lists.
#include "family/search/KisiFilter.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

namespace {

// Every list statement opens with these four lines. The first line adds each parent's name, joined
// with a blank, and NULLIF turns a missing or empty name into NULL. The LEFT JOINs keep persons
// whose parents are not on record.
const QString kHead[] = {
    "SELECT K.*, NULLIF(TRIM(COALESCE(KA.AD,'')||' '||COALESCE(KA.SOYAD,'')),'') AS ANNE_AD, "
    "NULLIF(TRIM(COALESCE(KB.AD,'')||' '||COALESCE(KB.SOYAD,'')),'') AS BABA_AD FROM KISI K",
    "LEFT JOIN KISI KA ON (KA.BLKISIKODU=K.ANNE_KOD)",
    "LEFT JOIN KISI KB ON (KB.BLKISIKODU=K.BABA_KOD)",
    "Where K.BLKISIKODU>0",
};

// A fresh list on each call, so tests can append lines with << without touching kHead.
QStringList head() { return QStringList(std::begin(kHead), std::end(kHead)); }

// A sortIndex of -1 leaves out the ORDER BY line; default criteria sort by BLKISIKODU ascending,
// as the first test shows.
KisiFilterCriteria unsorted()
{
    KisiFilterCriteria c;
    c.sortIndex = -1;
    return c;
}

TEST(FilterStatement, EmptyPanelGivesTheFourHeadLinesAndTheDefaultSort)
{
    EXPECT_EQ(BuildListStatement(unsorted()), head());
    EXPECT_EQ(BuildListStatement(KisiFilterCriteria{}), head() << "ORDER BY K.BLKISIKODU ASC");
}

// One filter field: its name for the failure message, a setter that fills only that field, and the
// single line it must add.
struct CriterionCase {
    const char* name;
    std::function<void(KisiFilterCriteria&)> set;
    QString line;
};

TEST(FilterStatement, EachCriterionAddsItsOwnLine)
{
    // Key ranges and dates compare as quoted text. The code, gender, recorder and editor fields
    // must match exactly, compared in upper case under PXW_TURK. The remaining text fields match
    // anywhere through LIKE '%text%'. Gender 0 or 1 goes in as the quoted digit.
    const CriterionCase cases[] = {
        {"lower key", [](auto& c) { c.blKisiKoduFrom = "12"; }, "AND K.BLKISIKODU >='12'"},
        {"upper key", [](auto& c) { c.blKisiKoduTo = "40"; }, "AND K.BLKISIKODU <='40'"},
        {"code", [](auto& c) { c.kisiKod = "A1"; }, "AND UPPER(K.KISI_KOD) = UPPER('A1' COLLATE PXW_TURK)"},
        {"family", [](auto& c) { c.aileAd = "oğlu"; }, "AND UPPER(K.AILE_AD) LIKE UPPER('%oğlu%' COLLATE PXW_TURK)"},
        {"nickname", [](auto& c) { c.lakap = "Deli"; }, "AND UPPER(K.LAKAP) LIKE UPPER('%Deli%' COLLATE PXW_TURK)"},
        {"code 1", [](auto& c) { c.ozelKod1 = "x"; }, "AND UPPER(K.OZEL_KOD1) LIKE UPPER('%x%' COLLATE PXW_TURK)"},
        {"code 2", [](auto& c) { c.ozelKod2 = "y"; }, "AND UPPER(K.OZEL_KOD2) LIKE UPPER('%y%' COLLATE PXW_TURK)"},
        {"name", [](auto& c) { c.ad = "ah"; }, "AND UPPER(K.AD) LIKE UPPER('%ah%' COLLATE PXW_TURK)"},
        {"surname", [](auto& c) { c.soyad = "Kaya"; }, "AND UPPER(K.SOYAD) LIKE UPPER('%Kaya%' COLLATE PXW_TURK)"},
        {"birthplace", [](auto& c) { c.dogYer = "Çorum"; },
         "AND UPPER(K.DOG_YER) LIKE UPPER('%Çorum%' COLLATE PXW_TURK)"},
        {"man", [](auto& c) { c.gender = 0; }, "AND UPPER(K.CINSIYET) = UPPER('0' COLLATE PXW_TURK)"},
        {"woman", [](auto& c) { c.gender = 1; }, "AND UPPER(K.CINSIYET) = UPPER('1' COLLATE PXW_TURK)"},
        {"entered from", [](auto& c) { c.kayTarFrom = "01.02.2003"; }, "AND K.KAY_TAR >='01.02.2003'"},
        {"entered to", [](auto& c) { c.kayTarTo = "31.12.2020"; }, "AND K.KAY_TAR <='31.12.2020'"},
        {"born from", [](auto& c) { c.dogTarFrom = "05.06.1950"; }, "AND K.DOG_TAR >='05.06.1950'"},
        {"born to", [](auto& c) { c.dogTarTo = "07.08.1960"; }, "AND K.DOG_TAR <='07.08.1960'"},
        {"recorder", [](auto& c) { c.kaydeden = "Yetkili"; },
         "AND UPPER(K.KAYDEDEN) = UPPER('Yetkili' COLLATE PXW_TURK)"},
        {"editor", [](auto& c) { c.duzenleyen = "ayse"; }, "AND UPPER(K.DUZENLEYEN) = UPPER('ayse' COLLATE PXW_TURK)"},
        // Quotes are doubled inside the literal.
        {"quote", [](auto& c) { c.ad = "O'Neil"; }, "AND UPPER(K.AD) LIKE UPPER('%O''Neil%' COLLATE PXW_TURK)"},
        {"quoted code", [](auto& c) { c.kisiKod = "'"; }, "AND UPPER(K.KISI_KOD) = UPPER('''' COLLATE PXW_TURK)"},
        // A single blank is a given text; the recorder boxes treat it as "none" (next case).
        {"blank name", [](auto& c) { c.ad = " "; }, "AND UPPER(K.AD) LIKE UPPER('% %' COLLATE PXW_TURK)"},
        {"blank lower key", [](auto& c) { c.blKisiKoduFrom = " "; }, "AND K.BLKISIKODU >=' '"},
        // A partly filled date goes in as the edit shows it.
        {"partial date", [](auto& c) { c.dogTarTo = "01.  .    "; }, "AND K.DOG_TAR <='01.  .    '"},
    };
    for (const CriterionCase& tc : cases) {
        KisiFilterCriteria c = unsorted();
        tc.set(c);
        // Exactly five lines: the four head lines and the one criterion line.
        EXPECT_EQ(BuildListStatement(c), head() << tc.line) << tc.name;
    }
}

TEST(FilterStatement, BlankRecorderAndEmptyDateAddNothing)
{
    // Each field here holds its "none" value: a single blank for recorder and editor, the empty
    // date text with or without the constant, and gender -1. By contrast, a blank name counts as
    // given text.
    KisiFilterCriteria c = unsorted();
    c.kaydeden = " ";
    c.duzenleyen = " ";
    c.kayTarFrom = kEmptyDateText;
    c.dogTarTo = "  .  .    ";
    c.gender = -1;
    EXPECT_EQ(BuildListStatement(c), head());
    // An empty recorder text is not the blank entry; the screen turns it into one before building.
    c.kaydeden = "";
    // Four head lines plus one recorder line, so the empty text is matched as a value.
    EXPECT_EQ(BuildListStatement(c).size(), 5);
}

TEST(FilterStatement, EveryCriterionInTheFixedOrderThenTheSort)
{
    // The fields are set in a different order from the output. Lines always follow the builder's
    // own order (key range, code, family, nickname, special codes, name, surname, birthplace,
    // gender, dates, recorder, editor), whatever order the fields were filled in.
    KisiFilterCriteria c;
    c.ad = "a";
    c.soyad = "b";
    c.aileAd = "c";
    c.lakap = "d";
    c.blKisiKoduFrom = "1";
    c.blKisiKoduTo = "9";
    c.kisiKod = "K1";
    c.ozelKod1 = "e";
    c.ozelKod2 = "f";
    c.dogYer = "g";
    c.gender = 1;
    c.kayTarFrom = "01.01.2000";
    c.kayTarTo = "02.01.2000";
    c.dogTarFrom = "03.01.1900";
    c.dogTarTo = "04.01.1990";
    c.kaydeden = "Yetkili";
    c.duzenleyen = "ali";
    // Index 3 picks K.SOYAD, per the column table in the next test.
    c.sortIndex = 3;
    c.sortDescending = true;
    const QStringList expected = head() << "AND K.BLKISIKODU >='1'"
                                        << "AND K.BLKISIKODU <='9'"
                                        << "AND UPPER(K.KISI_KOD) = UPPER('K1' COLLATE PXW_TURK)"
                                        << "AND UPPER(K.AILE_AD) LIKE UPPER('%c%' COLLATE PXW_TURK)"
                                        << "AND UPPER(K.LAKAP) LIKE UPPER('%d%' COLLATE PXW_TURK)"
                                        << "AND UPPER(K.OZEL_KOD1) LIKE UPPER('%e%' COLLATE PXW_TURK)"
                                        << "AND UPPER(K.OZEL_KOD2) LIKE UPPER('%f%' COLLATE PXW_TURK)"
                                        << "AND UPPER(K.AD) LIKE UPPER('%a%' COLLATE PXW_TURK)"
                                        << "AND UPPER(K.SOYAD) LIKE UPPER('%b%' COLLATE PXW_TURK)"
                                        << "AND UPPER(K.DOG_YER) LIKE UPPER('%g%' COLLATE PXW_TURK)"
                                        << "AND UPPER(K.CINSIYET) = UPPER('1' COLLATE PXW_TURK)"
                                        << "AND K.KAY_TAR >='01.01.2000'"
                                        << "AND K.KAY_TAR <='02.01.2000'"
                                        << "AND K.DOG_TAR >='03.01.1900'"
                                        << "AND K.DOG_TAR <='04.01.1990'"
                                        << "AND UPPER(K.KAYDEDEN) = UPPER('Yetkili' COLLATE PXW_TURK)"
                                        << "AND UPPER(K.DUZENLEYEN) = UPPER('ali' COLLATE PXW_TURK)"
                                        << "ORDER BY K.SOYAD DESC";
    EXPECT_EQ(BuildListStatement(c), expected);
}

TEST(FilterStatement, EverySortInBothDirections)
{
    // Sort columns by sortIndex 0 to 5; each ORDER BY line names the column and then ASC or DESC.
    const char* columns[] = {"K.BLKISIKODU", "K.KISI_KOD", "K.AD", "K.SOYAD", "K.ANNE_KOD", "K.BABA_KOD"};
    for (int i = 0; i < 6; ++i)
        for (bool desc : {false, true}) {
            KisiFilterCriteria c;
            c.sortIndex = i;
            c.sortDescending = desc;
            EXPECT_EQ(BuildListStatement(c).last(), QString("ORDER BY %1 %2").arg(columns[i], desc ? "DESC" : "ASC"));
        }
    // The display texts run in the same order as the columns, so a combo index can be used as
    // sortIndex directly.
    EXPECT_EQ(SortItems(), QStringList({"Bil. Kişi Kodu", "Kişi Kodu", "Adı", "Soyadı", "Anne Kodu", "Baba Kodu"}));
}

TEST(FilterStatement, CountStatementWrapsTheListWithItsFirstLineReplaced)
{
    KisiFilterCriteria c;
    c.ad = "x";
    const QStringList list = BuildListStatement(c);
    // Takes the list statement, the table with its alias and the key column to count.
    const QStringList count = CountStatement(list, "KISI K", "K.BLKISIKODU");
    ASSERT_EQ(count.size(), 2);
    EXPECT_EQ(count[0], "SELECT COUNT(K.BLKISIKODU) FROM KISI K");
    QStringList inner = list;
    // The expected subquery keeps the filter lines, selects only the key column and drops the
    // sort, joined with newlines inside IN ( ... ).
    inner[0] = "SELECT K.BLKISIKODU FROM KISI K";
    ASSERT_EQ(inner.takeLast(), "ORDER BY K.BLKISIKODU ASC"); // a count needs no order
    EXPECT_EQ(count[1], "WHERE K.BLKISIKODU IN (" + inner.join('\n') + "\n)");
    c.sortIndex = -1;
    // An unsorted list gives the same subquery, so the count is the same whether or not a sort is
    // set.
    EXPECT_EQ(CountStatement(BuildListStatement(c), "KISI K", "K.BLKISIKODU")[1], count[1]);
    EXPECT_EQ(list[0], kHead[0]); // the caller's statement is left as it was
}

TEST(FilterStatement, GenderTextIsBayOnlyForZero)
{
    EXPECT_EQ(GenderText("0"), "Bay");
    // Only the exact text "0" is Bay; "00", empty, null and any other text give Bayan.
    for (const QVariant& v :
         {QVariant("1"), QVariant(""), QVariant("x"), QVariant(), QVariant(QString()), QVariant("00")})
        EXPECT_EQ(GenderText(v), "Bayan") << v.toString().toStdString();
}

} // namespace
