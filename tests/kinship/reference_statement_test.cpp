// The kinship statements as the lists were first written, line by line: the measure the rows
// tests hold the faster statements to must itself stay as it was.
#include "KinReferenceStatements.h"

#include <gtest/gtest.h>

namespace {

// Shared head of the children and siblings statements. It adds the mother's and father's "AD
// SOYAD", with each part coalesced to '' and NULL when the trimmed result is empty.
const QString kNamesHead = "Select K.*,NULLIF(TRIM(COALESCE(KA.AD,'')||' '||COALESCE(KA.SOYAD,'')),'') AS ANNE_ADI_2, "
                           "NULLIF(TRIM(COALESCE(KB.AD,'')||' '||COALESCE(KB.SOYAD,'')),'') AS BABA_ADI_2 FROM KISI K";
// LEFT joins keep persons whose mother or father is missing. KA is the mother and KB the father.
const QString kJoinA = "LEFT JOIN KISI KA ON (KA.BLKISIKODU=K.ANNE_KOD)";
const QString kJoinB = "LEFT JOIN KISI KB ON (KB.BLKISIKODU=K.BABA_KOD)";

TEST(ReferenceKinStatements, ParentsLineByLine)
{
    // Returns no lines when both parent keys are empty. With father 7, it selects 7, the mothers
    // of 7's children, anyone whose ES_KOD is 7, and 7's own ES_KOD.
    EXPECT_TRUE(ReferenceParentsStatement("", "").isEmpty());
    const QStringList both = {
        "Select * from KISI",  "Where BLKISIKODU >0",
        "AND (BLKISIKODU='7'", " OR BLKISIKODU IN (SELECT ANNE_KOD FROM KISI WHERE BABA_KOD='7')",
        " OR ES_KOD='7'",      " OR BLKISIKODU IN (SELECT ES_KOD FROM KISI WHERE BLKISIKODU='7')",
        " OR BLKISIKODU='9'",  " OR BLKISIKODU IN (SELECT BABA_KOD FROM KISI WHERE ANNE_KOD='9')",
        " OR ES_KOD='9'",      " OR BLKISIKODU IN (SELECT ES_KOD FROM KISI WHERE BLKISIKODU='9'))",
    };
    EXPECT_EQ(ReferenceParentsStatement("7", "9"), both);
    const QStringList fatherOnly = {
        "Select * from KISI",
        "Where BLKISIKODU >0",
        "AND (BLKISIKODU='7'",
        " OR BLKISIKODU IN (SELECT ANNE_KOD FROM KISI WHERE BABA_KOD='7')",
        " OR ES_KOD='7'",
        " OR BLKISIKODU IN (SELECT ES_KOD FROM KISI WHERE BLKISIKODU='7')",
        ")",
    };
    // The father-only form closes its parenthesis on a line of its own. The mother-only form opens
    // with a leading space and closes on its last line. Both are pinned exactly as written.
    EXPECT_EQ(ReferenceParentsStatement("7", ""), fatherOnly);
    const QStringList motherOnly = {
        "Select * from KISI",   "Where BLKISIKODU >0",
        " AND (BLKISIKODU='9'", " OR BLKISIKODU IN (SELECT BABA_KOD FROM KISI WHERE ANNE_KOD='9')",
        " OR ES_KOD='9'",       " OR BLKISIKODU IN (SELECT ES_KOD FROM KISI WHERE BLKISIKODU='9'))",
    };
    EXPECT_EQ(ReferenceParentsStatement("", "9"), motherOnly);
}

TEST(ReferenceKinStatements, ChildrenLineByLine)
{
    // Children of 5: every row but 5 whose mother is a mother, or whose father is a father, of
    // some row where 5 is the father or the mother.
    const QStringList expected = {
        kNamesHead,
        kJoinA,
        kJoinB,
        "Where K.BLKISIKODU >0",
        "AND K.BLKISIKODU <>'5'",
        "AND (K.ANNE_KOD IN(SELECT ANNE_KOD FROM KISI WHERE BABA_KOD='5' or ANNE_KOD='5')",
        "or K.BABA_KOD IN(SELECT BABA_KOD FROM KISI WHERE BABA_KOD='5' or ANNE_KOD='5'))",
    };
    EXPECT_EQ(ReferenceChildrenStatement("5"), expected);
}

TEST(ReferenceKinStatements, SiblingsCarryTheParentsStatementTwice)
{
    // The parents statement for 7 and 9, narrowed to BLKISIKODU, with every line ending in a
    // newline. It is embedded twice: once for the mother's key and once for the father's.
    const QString s = "Select BLKISIKODU from KISI\n"
                      "Where BLKISIKODU >0\n"
                      "AND (BLKISIKODU='7'\n"
                      " OR BLKISIKODU IN (SELECT ANNE_KOD FROM KISI WHERE BABA_KOD='7')\n"
                      " OR ES_KOD='7'\n"
                      " OR BLKISIKODU IN (SELECT ES_KOD FROM KISI WHERE BLKISIKODU='7')\n"
                      " OR BLKISIKODU='9'\n"
                      " OR BLKISIKODU IN (SELECT BABA_KOD FROM KISI WHERE ANNE_KOD='9')\n"
                      " OR ES_KOD='9'\n"
                      " OR BLKISIKODU IN (SELECT ES_KOD FROM KISI WHERE BLKISIKODU='9'))\n";
    const QStringList expected = {
        kNamesHead,
        kJoinA,
        kJoinB,
        "Where K.BLKISIKODU >0",
        "AND K.BLKISIKODU <>'5'",
        "AND (K.BABA_KOD ='7'",
        "OR K.ANNE_KOD ='9'",
        "OR K.ANNE_KOD IN(" + s + ") OR K.BABA_KOD IN(" + s + "))",
    };
    EXPECT_EQ(ReferenceSiblingsStatement("5", "7", "9"), expected);

    // Without both parents the list opens empty.
    const QStringList empty = {kNamesHead, kJoinA, kJoinB, "Where K.BLKISIKODU <0"};
    // Missing either parent, or both, gives the same four lines whatever the other key is.
    EXPECT_EQ(ReferenceSiblingsStatement("5", "7", ""), empty);
    EXPECT_EQ(ReferenceSiblingsStatement("5", "", "9"), empty);
    EXPECT_EQ(ReferenceSiblingsStatement("5", "", ""), empty);
}

// DURUM 1 lists rows sharing father 7's father, other than 5 and 7 themselves. After UNION ALL,
// DURUM 3 lists 7's own father and mother. Only the second select line ends with a space.
const QStringList kFatherSide = {
    "Select CAST(1 AS INTEGER) AS DURUM,KISI.* From KISI",
    "Where BLKISIKODU >0",
    "AND BLKISIKODU <>'5' AND BLKISIKODU<>'7'",
    "AND BABA_KOD IN(SELECT BABA_KOD FROM KISI WHERE BLKISIKODU='7')",
    "UNION ALL",
    "Select CAST(3 AS INTEGER) AS DURUM,KISI.* From KISI ",
    "Where BLKISIKODU >0",
    "AND (BLKISIKODU =  (SELECT BABA_KOD FROM KISI WHERE BLKISIKODU='7')",
    "OR BLKISIKODU =  (SELECT ANNE_KOD FROM KISI WHERE BLKISIKODU='7'))",
};
// The same two parts for mother 9, with DURUM 2 and 4. Its siblings still go by the shared
// BABA_KOD. Here the first select line also ends with a space.
const QStringList kMotherSide = {
    "Select CAST(2 AS INTEGER) AS DURUM,KISI.* From KISI ",
    "Where BLKISIKODU >0",
    "AND BLKISIKODU <>'5' AND BLKISIKODU<>'9'",
    "AND BABA_KOD IN(SELECT BABA_KOD FROM KISI WHERE BLKISIKODU='9')",
    "UNION ALL",
    "Select CAST(4 AS INTEGER) AS DURUM,KISI.* From KISI ",
    "Where BLKISIKODU >0",
    "AND (BLKISIKODU =  (SELECT BABA_KOD FROM KISI WHERE BLKISIKODU='9')",
    "OR BLKISIKODU =  (SELECT ANNE_KOD FROM KISI WHERE BLKISIKODU='9'))",
};

TEST(ReferenceSecondDegree, LineByLine)
{
    // Empty when neither parent is known. With both parents, the father side and the mother side
    // are joined by one extra "UNION ALL" line.
    EXPECT_TRUE(ReferenceSecondDegreeStatement("5", "", "").isEmpty());
    EXPECT_EQ(ReferenceSecondDegreeStatement("5", "7", ""), kFatherSide);
    EXPECT_EQ(ReferenceSecondDegreeStatement("5", "", "9"), kMotherSide);
    EXPECT_EQ(ReferenceSecondDegreeStatement("5", "7", "9"), kFatherSide + QStringList{"UNION ALL"} + kMotherSide);
}

// One seven-line cousin block under alias k, excluding 5 and x. The block requires k.other to
// differ from x, and k.through to be a child of someone who shares x's father. For b2, that means
// K2 rows whose mother has the same father as 7.
QStringList referenceBlock(const QString& durum, const QString& k, const QString& other, const QString& through,
                           const QString& x)
{
    return {"Select CAST(" + durum + " AS INTEGER) AS DURUM, " + k
                + ".*,KA.AD AS ANNE_ADI,KA.SOYAD AS ANNE_SOYADI, KB.AD AS BABA_ADI,KB.SOYAD AS BABA_SOYADI From KISI "
                + k,
            "LEFT JOIN KISI KA ON (KA.BLKISIKODU=" + k + ".ANNE_KOD)",
            "LEFT JOIN KISI KB ON (KB.BLKISIKODU=" + k + ".BABA_KOD)",
            "Where " + k + ".BLKISIKODU >0",
            "AND " + k + ".BLKISIKODU <>'5' AND " + k + ".BLKISIKODU<>'" + x + "'",
            "AND " + k + "." + other + " <>'" + x + "'",
            "AND " + k + "." + through
                + " IN(SELECT BLKISIKODU FROM KISI WHERE BABA_KOD IN(SELECT BABA_KOD FROM KISI WHERE "
                  "BLKISIKODU='"
                + x + "'))"};
}

TEST(ReferenceCousins, LineByLine)
{
    // Blocks 1 and 2 go through father 7, by the cousin's father or mother. Blocks 3 and 4 go
    // through mother 9.
    const QStringList b1 = referenceBlock("1", "K", "BABA_KOD", "BABA_KOD", "7");
    const QStringList b2 = referenceBlock("2", "K2", "BABA_KOD", "ANNE_KOD", "7");
    const QStringList b3 = referenceBlock("3", "K3", "ANNE_KOD", "ANNE_KOD", "9");
    const QStringList b4 = referenceBlock("4", "K4", "ANNE_KOD", "BABA_KOD", "9");
    // The first line of block 1 written out in full, as a check on the helper above.
    EXPECT_EQ(b1[0], "Select CAST(1 AS INTEGER) AS DURUM, K.*,KA.AD AS ANNE_ADI,KA.SOYAD AS ANNE_SOYADI, KB.AD AS "
                     "BABA_ADI,KB.SOYAD AS BABA_SOYADI From KISI K");
    // The separator line placed between blocks.
    const QStringList u{"UNION ALL"};
    EXPECT_TRUE(ReferenceCousinsStatement("5", "", "").isEmpty());
    EXPECT_EQ(ReferenceCousinsStatement("5", "7", ""), b1 + u + b2);
    EXPECT_EQ(ReferenceCousinsStatement("5", "", "9"), b3 + u + b4);
    EXPECT_EQ(ReferenceCousinsStatement("5", "7", "9"), b1 + u + b2 + u + b3 + u + b4);
}

} // namespace
