// Second-degree relatives: the quoting of the faster statement, the labels as a table of cases, and
// the diagram tree built from rows (the statement as first written: tests/kinship).
#include "family/trees/KinDiagramTree.h"
#include "family/kinship/SecondDegreeKin.h"

#include <gtest/gtest.h>

namespace {

// What the rows are is proved against the engine (tests/kinship); here only how values go in.
TEST(FastSecondDegree, ValuesGoInOnlyAsQuotedLiteralsOfTheirSide)
{
    EXPECT_TRUE(SecondDegreeStatement("5", "", "").isEmpty());
    const QString both = SecondDegreeStatement("5'x", "7'y", "9'z").join('\n');
    QString rest = both;
    for (const char* v : {"'5''x'", "'7''y'", "'9''z'"}) {
        EXPECT_TRUE(both.contains(v)) << v;
        rest.replace(v, "LIT");
    }
    EXPECT_EQ(rest.count('\''), 0) << both.toStdString();
    EXPECT_FALSE(both.contains(" IN(") || both.contains(" IN ("));
    // One side only: nothing of the other side, no empty literal.
    const QString father = SecondDegreeStatement("5", "7", "").join('\n');
    EXPECT_TRUE(father.contains("'7'"));
    EXPECT_FALSE(father.contains("''"));
    const QString mother = SecondDegreeStatement("5", "", "9").join('\n');
    EXPECT_TRUE(mother.contains("'9'"));
    EXPECT_FALSE(mother.contains("''"));
}

struct LabelCase {
    QVariant durum, cinsiyet;
    QString label;
};

TEST(SecondDegreeLabels, FromDurumAndGender)
{
    const QVariant none;
    const LabelCase cases[] = {
        {1, "0", "Amca"},
        {1, "1", "Hala"},
        {2, "0", "Dayı"},
        {2, "1", "Teyze"},
        {3, "0", "Büyük Baba"},
        {3, "1", "Baba Anne"},
        {4, "0", "Dede"},
        {4, "1", "Anne Anne"},
        // Anything but "0" counts as a woman: empty, null, other codes, "0" with a blank.
        {1, "", "Hala"},
        {2, none, "Teyze"},
        {3, "2", "Baba Anne"},
        {4, "0 ", "Anne Anne"},
        {1, "E", "Hala"},
        // DURUM as the server gives it (integer) or as text.
        {QVariant(qint64(3)), "0", "Büyük Baba"},
        {"4", "0", "Dede"},
        // Outside 1..4: no label, whatever the gender.
        {0, "0", ""},
        {5, "1", ""},
        {none, "0", ""},
        {"x", "0", ""},
        {-1, "1", ""},
    };
    for (const LabelCase& c : cases)
        EXPECT_EQ(SecondDegreeRelation(c.durum, c.cinsiyet), c.label)
            << c.durum.toString().toStdString() << "/" << c.cinsiyet.toString().toStdString();
}

// A node as one line: text with CR LF shown as "|", image, kind, key, children count.
QString describe(const TreeNode* n)
{
    QString text = n->text;
    text.replace("\r\n", "|");
    return QString("%1 i%2 s%3 k%4 c%5")
        .arg(text)
        .arg(n->imageIndex)
        .arg(n->selectedIndex)
        .arg(n->stateIndex)
        .arg(n->children.size());
}

QStringList describeTree(const TreeNodes& tree)
{
    QStringList out;
    for (const TreeNode* n : tree.preOrder())
        out << QString(n->level(), '-') + describe(n);
    return out;
}

KinTreeRow row(int durum, const QVariant& cinsiyet, const QString& ad, qint64 key)
{
    return {durum, cinsiyet, ad, "Kaya", key, SecondDegreeRelation(durum, cinsiyet)};
}

TEST(SecondDegreeTree, SidesInRowOrderWithKindsAndKeys)
{
    const KinTreeRoot ali{"Ali", "Kaya", "0", 5};
    // The mother's side arrives first: its group comes first.
    const std::vector<KinTreeRow> rows = {
        row(2, "0", "Rıza", 20),  row(1, "0", "Veli", 11),       row(4, "1", "Ayşe", 41),  row(3, "0", "Hasan", 30),
        row(1, "1", "Fatma", 12), row(4, "0", "Osman", 40),      row(3, "1", "Zehra", 31), row(2, "", "Gül", 21),
        row(1, "2", "Kim", 13),   row(4, QVariant(), "Nur", 42),
    };
    const QStringList expected = {
        "Ali Kaya i0 s0 k5 c2",
        "-Anne Tarafı i3 s5 k-1 c5",
        "--(Dayı) |Rıza |Kaya i0 s0 k20 c0",
        "--(Anne Anne) |Ayşe |Kaya i1 s3 k41 c0",
        "--(Dede) |Osman |Kaya i0 s2 k40 c0",
        "--(Teyze) |Gül |Kaya i-1 s-1 k-1 c0", // empty gender: a woman's label, no box kind or key
        "--(Anne Anne) |Nur |Kaya i-1 s-1 k-1 c0",
        "-Baba Tarafı i2 s5 k-1 c5",
        "--(Amca) |Veli |Kaya i0 s0 k11 c0",
        "--(Büyük Baba) |Hasan |Kaya i0 s2 k30 c0",
        "--(Hala) |Fatma |Kaya i1 s1 k12 c0",
        "--(Baba Anne) |Zehra |Kaya i1 s3 k31 c0",
        "--(Hala) |Kim |Kaya i-1 s-1 k-1 c0",
    };
    EXPECT_EQ(describeTree(SecondDegreeTree(ali, rows)).join("\n").toStdString(), expected.join("\n").toStdString());
}

TEST(SecondDegreeTree, KindFollowsTheLabelAndTheRootItsGender)
{
    // A label that does not match the DURUM is taken as given (the screen's DURUMU_C).
    std::vector<KinTreeRow> rows = {{1, "0", "A", "B", 7, "Dede"}, {4, "1", "C", "D", 8, "Hala"}};
    const QStringList expected = {"Ayla Kaya i1 s1 k9 c2", "-Baba Tarafı i2 s5 k-1 c1", "--(Dede) |A |B i0 s2 k7 c0",
                                  "-Anne Tarafı i3 s5 k-1 c1", "--(Hala) |C |D i1 s1 k8 c0"};
    EXPECT_EQ(describeTree(SecondDegreeTree({"Ayla", "Kaya", "1", 9}, rows)), expected);
    // Neither parent recorded: the root alone; unknown root gender: no key or kind.
    for (const QVariant& g : {QVariant(""), QVariant(), QVariant("3")})
        EXPECT_EQ(describeTree(SecondDegreeTree({"Can", "", g, 4}, {})), QStringList{"Can i-1 s-1 k-1 c0"});
    // A DURUM outside 1..4 makes no node and no group.
    EXPECT_EQ(
        describeTree(SecondDegreeTree({"Can", "Ak", "0", 4}, {{0, "0", "X", "Y", 1, ""}, {7, "1", "X", "Y", 2, ""}})),
        QStringList{"Can Ak i0 s0 k4 c0"});
}

} // namespace
