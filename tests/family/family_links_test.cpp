// Statement text of the person card's links and marriages, and which gender is whose.
#include "family/search/FamilyLinks.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Joins the lines with CRLF, the separator the statement builders put between lines, so each
// expected statement can be written as one literal per line.
QString joined(std::initializer_list<const char*> lines)
{
    QStringList l;
    for (const char* s : lines)
        l << QString::fromUtf8(s);
    return l.join(QStringLiteral("\r\n"));
}

TEST(CardStatements, ChildlessSpouseListNamesBothSidesOfTheLink)
{
    // An empty second key leaves out the BLKISIKODU condition entirely; a non-empty one adds it as
    // an OR line after the ES_KOD line.
    EXPECT_EQ(ChildlessSpouseListSql("12", ""), joined({"Select * from KISI", "WHERE ES_KOD ='12'"}));
    EXPECT_EQ(ChildlessSpouseListSql("12", "34"),
              joined({"Select * from KISI", "WHERE ES_KOD ='12'", "OR BLKISIKODU ='34'"}));
}

TEST(CardStatements, SpouseListTakesTheOtherParentByGender)
{
    struct Case {
        const char* gender;
        const char* esKod;
        QString expected;
    };
    // For gender "0" the other parent is read from ANNE_KOD of rows whose BABA_KOD is the key; for
    // any other gender it is read from BABA_KOD where ANNE_KOD is the key. A non-empty esKod adds
    // a last OR line on BLKISIKODU.
    const Case cases[] = {
        {"0", "",
         joined({"SELECT K.BLKISIKODU,K.AD, K.SOYAD,K.AILE_AD,K.RESIM FROM KISI K", "WHERE K.BLKISIKODU IN (",
                 "SELECT KA.ANNE_KOD FROM KISI KA WHERE KA.BABA_KOD='7' GROUP BY KA.ANNE_KOD)", "OR K.ES_KOD='7'"})},
        {"1", "9",
         joined({"SELECT K.BLKISIKODU,K.AD, K.SOYAD,K.AILE_AD,K.RESIM FROM KISI K", "WHERE K.BLKISIKODU IN (",
                 "SELECT KA.BABA_KOD FROM KISI KA WHERE KA.ANNE_KOD='7' GROUP BY KA.BABA_KOD)", "OR K.ES_KOD='7'",
                 "OR K.BLKISIKODU='9'"})},
        // Any gender but "0" is treated as a woman.
        {"", "",
         joined({"SELECT K.BLKISIKODU,K.AD, K.SOYAD,K.AILE_AD,K.RESIM FROM KISI K", "WHERE K.BLKISIKODU IN (",
                 "SELECT KA.BABA_KOD FROM KISI KA WHERE KA.ANNE_KOD='7' GROUP BY KA.BABA_KOD)", "OR K.ES_KOD='7'"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpouseListSql("7", c.gender, c.esKod), c.expected) << "gender '" << c.gender << "'";
}

TEST(CardStatements, MarriageStatementsPutTheManInBabaKod)
{
    EXPECT_EQ(ParentsMarriageSql("3", "4"),
              joined({"Select * from EVLILIK", "Where BLEVKODU>0", "AND BABA_KOD='3'", "AND ANNE_KOD='4'"}));
    // The order of the two AND lines follows the card. With gender "0" the card's own key goes to
    // BABA_KOD first, with "1" it goes to ANNE_KOD first, and the other key fills the other
    // column.
    EXPECT_EQ(SpouseMarriageSql("12", "0", "34"),
              joined({"Select * from EVLILIK", "Where BLEVKODU>0", "AND BABA_KOD='12'", "AND ANNE_KOD='34'"}));
    EXPECT_EQ(SpouseMarriageSql("34", "1", "12"),
              joined({"Select * from EVLILIK", "Where BLEVKODU>0", "AND ANNE_KOD='34'", "AND BABA_KOD='12'"}));

    // Entered from either card, the couple is stored the same way.
    const MarriageCouple fromHim = MarriagePartners("12", "0", "34");
    // Gender "1" on her card swaps the keys, so babaKod holds the man's key "12" from either side.
    const MarriageCouple fromHer = MarriagePartners("34", "1", "12");
    EXPECT_EQ(fromHim.babaKod, "12");
    EXPECT_EQ(fromHim.anneKod, "34");
    EXPECT_EQ(fromHer.babaKod, fromHim.babaKod);
    EXPECT_EQ(fromHer.anneKod, fromHim.anneKod);
}

TEST(CardStatements, QuotesInKeysCannotBreakOutOfTheLiteral)
{
    // Each single quote in the key is doubled, so the whole input stays inside one literal.
    EXPECT_EQ(ChildlessSpouseListSql("1' OR '1'='1", ""),
              joined({"Select * from KISI", "WHERE ES_KOD ='1'' OR ''1''=''1'"}));
}

TEST(CardStatements, GenderZeroIsAManAndEverythingElseAWoman)
{
    const struct {
        const char* gender;
        bool man;
    } cases[] = {{"0", true}, {"1", false}, {"", false}, {"00", false}, {" 0", false}, {"x", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsMan(c.gender), c.man) << "gender '" << c.gender << "'";
    EXPECT_EQ(OppositeGender("0"), "1");
    EXPECT_EQ(OppositeGender("1"), "0");
    // An empty gender is a woman, so its opposite is "0".
    EXPECT_EQ(OppositeGender(""), "0");
}

} // namespace
