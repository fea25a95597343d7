// Cousins: the mended tests of the faster statement, the labels as tables of cases, and the
// diagram tree built from rows (the statement as first written: tests/kinship).
#include "family/kinship/CousinKin.h"
#include "family/trees/KinDiagramTree.h"

#include <gtest/gtest.h>

namespace {

TEST(FastCousins, KeepCousinsWhoseOtherParentIsMissing)
{
    EXPECT_TRUE(CousinsStatement("5", "", "").isEmpty());
    const QString both = CousinsStatement("5", "7", "9").join('\n');
    EXPECT_EQ(both.count("UNION ALL"), 3);
    // Blocks 2 and 4 reach the cousin through one link and test the other: null is kept there.
    EXPECT_TRUE(both.contains("(K.BABA_KOD IS NULL OR K.BABA_KOD <>'7')")) << both.toStdString();
    EXPECT_TRUE(both.contains("(K.ANNE_KOD IS NULL OR K.ANNE_KOD <>'9')")) << both.toStdString();
    // Blocks 1 and 3 test the link they come through, which is never null there.
    EXPECT_TRUE(both.contains("AND K.BABA_KOD <>'7'\n"));
    EXPECT_TRUE(both.contains("AND K.ANNE_KOD <>'9'\n"));
    EXPECT_FALSE(both.contains(" IN(") || both.contains(" IN ("));
    for (const char* column : {"ANNE_ADI", "ANNE_SOYADI", "BABA_ADI", "BABA_SOYADI"})
        EXPECT_EQ(both.count(QString(" AS ") + column), 1) << column;
    const QString mother = CousinsStatement("5", "", "9'z").join('\n');
    EXPECT_FALSE(mother.contains("CAST(1 AS") || mother.contains("CAST(2 AS"));
    QString rest = mother;
    rest.replace("'5'", "LIT").replace("'9''z'", "LIT");
    EXPECT_EQ(rest.count('\''), 0) << mother.toStdString();
}

struct LabelCase {
    QVariant durum;
    QString relation;
    QString parent;
};

TEST(CousinLabels, RelationAndParentByDurum)
{
    const QVariant none;
    // Mother "Ayşe Ak", father "Veli Kaya".
    const LabelCase cases[] = {
        {1, "Amca Çocuğu", "Veli Kaya"},
        {2, "Hala Çocuğu", "Ayşe Ak"},
        {3, "Teyze Çocuğu", "Ayşe Ak"},
        {4, "Dayı Çocuğu", "Veli Kaya"},
        {"4", "Dayı Çocuğu", "Veli Kaya"},
        {QVariant(qint64(2)), "Hala Çocuğu", "Ayşe Ak"},
        {0, "", ""},
        {5, "", ""},
        {none, "", ""},
        {"a", "", ""},
    };
    for (const LabelCase& c : cases) {
        EXPECT_EQ(CousinRelation(c.durum), c.relation) << c.durum.toString().toStdString();
        EXPECT_EQ(CousinParentText(c.durum, "Ayşe", "Ak", "Veli", "Kaya"), c.parent)
            << c.durum.toString().toStdString();
    }
    // A missing part leaves the other alone; a missing parent gives no text.
    const QVariant none2;
    EXPECT_EQ(CousinParentText(1, "Ayşe", "Ak", none2, "Kaya"), "Kaya");
    EXPECT_EQ(CousinParentText(2, "Ayşe", none2, "Veli", "Kaya"), "Ayşe");
    EXPECT_EQ(CousinParentText(4, "Ayşe", "Ak", none2, none2), "");
    EXPECT_EQ(CousinParentText(3, none2, none2, "Veli", "Kaya"), "");
}

QString describe(const TreeNode* n)
{
    QString text = n->text;
    text.replace("\r\n", "|");
    return QString(n->level(), '-')
           + QString("%1 i%2 s%3 k%4").arg(text).arg(n->imageIndex).arg(n->selectedIndex).arg(n->stateIndex);
}

QStringList describeTree(const TreeNodes& tree)
{
    QStringList out;
    for (const TreeNode* n : tree.preOrder())
        out << describe(n);
    return out;
}

KinTreeRow row(int durum, const QVariant& cinsiyet, const QString& ad, qint64 key)
{
    return {durum, cinsiyet, ad, "Ak", key, CousinRelation(durum)};
}

TEST(CousinTree, SidesByDurumInRowOrder)
{
    const std::
        vector<KinTreeRow>
            rows =
                {
                    row(3, "1", "Elif", 30), row(1, "0", "Can", 10), row(4, "0", "Mert", 40),
                    row(2, "1", "Ece", 20),  row(1, "2", "Kim", 11), row(2, QVariant(), "Nil", 21),
                    row(1, "0", "Can", 10), // the same cousin reached again: a node per row
                };
    const QStringList expected = {
        "Ali Kaya i0 s0 k5",
        "-Anne Tarafı i3 s3 k-1",
        "--(Teyze Çocuğu) |Elif|Ak i1 s1 k30",
        "--(Dayı Çocuğu) |Mert|Ak i0 s0 k40",
        "-Baba Tarafı i2 s2 k-1",
        "--(Amca Çocuğu) |Can|Ak i0 s0 k10",
        "--(Hala Çocuğu) |Ece|Ak i1 s1 k20",
        "--(Amca Çocuğu) |Kim|Ak i-1 s-1 k-1",
        "--(Hala Çocuğu) |Nil|Ak i-1 s-1 k-1",
        "--(Amca Çocuğu) |Can|Ak i0 s0 k10",
    };
    EXPECT_EQ(describeTree(CousinTree({"Ali", "Kaya", "0", 5}, rows)).join("\n").toStdString(),
              expected.join("\n").toStdString());
}

TEST(CousinTree, RootOfEveryGenderAndNoCousins)
{
    struct Case {
        QVariant cinsiyet;
        QString root;
    };
    const Case cases[] = {{"0", "Ayla Ak i0 s0 k9"},
                          {"1", "Ayla Ak i1 s1 k9"},
                          {"", "Ayla Ak i-1 s-1 k-1"},
                          {QVariant(), "Ayla Ak i-1 s-1 k-1"},
                          {"x", "Ayla Ak i-1 s-1 k-1"}};
    for (const Case& c : cases)
        EXPECT_EQ(describeTree(CousinTree({"Ayla", "Ak", c.cinsiyet, 9}, {})), QStringList{c.root});
    // Only the mother's side: only its group.
    EXPECT_EQ(describeTree(CousinTree({"Ayla", "Ak", "1", 9}, {row(4, "1", "Su", 3)})),
              (QStringList{"Ayla Ak i1 s1 k9", "-Anne Tarafı i3 s3 k-1", "--(Dayı Çocuğu) |Su|Ak i1 s1 k3"}));
}

} // namespace
