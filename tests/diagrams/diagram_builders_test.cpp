// The three diagram trees on small hand-made families: the edge cases of each tree, bad data (cycles,
// genders other than "0" and "1"), a line of 10,000 generations. Every case is built both ways,
// the per-person walk and the fast builder, and both must give the expected tree.
#include "DiagramBuildersDb.h"
#include "DiagramFamilies.h"
#include "family/trees/DiagramRows.h"

#include <QElapsedTimer>

#include <cstdio>

#include <gtest/gtest.h>

namespace {

// Chooses which walk and fast builder pair `both` runs for one root.
enum class Diagram { Descendants, Ancestors, BySpouse };

// All tests share one database, built once in SetUpTestSuite. Tests that change rows must undo the
// change so later tests still see the families below.
class DiagramBuilders : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The home comes first because the database file is made inside its path.
        home = std::make_unique<TempHome>();
        d = std::make_unique<DiagramBuildersDb>(home->path() + QStringLiteral("DIAGRAM.FDB"));
        // Descendants: no children; one child; the children's order.
        d->person(100, "Yalnız", "'0'");
        d->person(110, "Baba", "'0'");
        d->person(111, "Kız", "'1'", 110);
        d->person(120, "Baba", "'0'", 0, 0, 121);
        d->person(121, "Anne", "'1'", 0, 0, 120);
        // 123 and 126 share one birth date so only the key can order them. 125 has no date, 127
        // has a null gender, and 128 has gender "2"; the ordering test relies on each of these.
        d->person(122, "Kız1990", "'1'", 120, 121, 0, "'1990-01-01'");
        d->person(123, "Oğul1995a", "'0'", 120, 121, 0, "'1995-06-01'");
        d->person(124, "Oğul1992", "'0'", 120, 121, 0, "'1992-01-01'");
        d->person(125, "OğulTarihsiz", "'0'", 120, 121);
        d->person(126, "Oğul1995b", "'0'", 120, 121, 0, "'1995-06-01'");
        d->person(127, "Cinsiyetsiz", "null", 120, 121, 0, "'1980-01-01'");
        d->person(128, "İki", "'2'", 120, 121, 0, "'1970-01-01'");
        // A child of two descendants (cousins).
        d->person(130, "Dede", "'0'", 0, 0, 131);
        d->person(131, "Nine", "'1'", 0, 0, 130);
        d->person(132, "A", "'0'", 130, 131, 134, "'1950-01-01'");
        d->person(133, "B", "'1'", 130, 131, 136, "'1952-01-01'");
        d->person(134, "AEsi", "'1'", 0, 0, 132);
        d->person(135, "C", "'0'", 132, 134, 137, "'1975-01-01'");
        d->person(136, "BEsi", "'0'", 0, 0, 133);
        d->person(137, "D", "'1'", 136, 133, 135, "'1977-01-01'");
        d->person(138, "E", "'0'", 135, 137, 0, "'2000-01-01'");
        d->person(139, "F", "'0'", 138, 0, 0, "'2025-01-01'");
        // Bad data: his own father (with a mother); a cycle of three; a spouse cycle.
        d->person(140, "KendiBabası", "'0'", 140, 141);
        d->person(141, "Annesi", "'1'");
        // The fathers form a loop: 150's father is 152, whose father is 151, whose father is 150.
        d->person(150, "Döngü1", "'0'", 152);
        d->person(151, "Döngü2", "'0'", 150);
        d->person(152, "Döngü3", "'0'", 151);
        // 160 and his son 162 each name the other as a parent, so walking children from 160 comes
        // back to 160.
        d->person(160, "EşDöngü", "'0'", 162, 163, 161);
        d->person(161, "EşDöngüEşi", "'1'", 0, 0, 160);
        d->person(162, "EşDöngüOğlu", "'0'", 160, 161, 163);
        d->person(163, "OğlununEşi", "'1'", 0, 0, 162);
        // By spouse: a partner whose gender is neither "0" nor "1", and a wife.
        d->person(170, "Koca", "'0'", 0, 0, 173);
        // The empty-string gender is neither "0" nor "1", so the by-spouse tree must give 171 no
        // box and must drop 172.
        d->person(171, "Belirsiz", "''");
        d->person(172, "BelirsizdenÇocuk", "'0'", 170, 171);
        d->person(173, "Karı", "'1'", 0, 0, 170);
        d->person(174, "KarıdanÇocuk", "'0'", 170, 173);
        // Ancestors.
        d->person(200, "AtasızKişi", "'0'");
        d->person(211, "YalnızAnne", "'1'");
        d->person(210, "AnnesiOlan", "'0'", 0, 211);
        d->person(227, "OrtakDede", "'0'");
        d->person(228, "OrtakNine", "'1'");
        // 223 and 225 are brothers, so 220's parents 221 and 222 are cousins sharing grandparents
        // 227 and 228.
        d->person(223, "Kardeş1", "'0'", 227, 228);
        d->person(225, "Kardeş2", "'0'", 227, 228);
        d->person(224, "BabaAnne", "'1'");
        d->person(226, "AnneAnne", "'1'");
        d->person(221, "Baba", "'0'", 223, 224);
        d->person(222, "Anne", "'1'", 225, 226);
        d->person(220, "Kuzenlerin", "'0'", 221, 222);
        d->person(231, "VarOlanAnne", "'1'");
        d->person(230, "BabasıYok", "'0'", 999999, 231);
        d->person(241, "İkiKezEbeveyn", "'1'");
        d->person(240, "AynıEbeveyn", "'0'", 241, 241);
        // By spouse: single persons, two wives, a spouse without children, descendants married to
        // each other.
        d->person(300, "BekarErkek", "'0'");
        d->person(301, "BekarKadın", "'1'");
        d->person(302, "BekarBelirsiz", "null");
        d->person(310, "İkiEşli", "'0'");
        // The younger wife 311 is born after 312, so ordering wives by birth date puts 312 first.
        d->person(311, "GençEş", "'1'", 0, 0, 0, "'1930-01-01'");
        d->person(312, "YaşlıEş", "'1'", 0, 0, 0, "'1925-01-01'");
        d->person(313, "GençtenOğul", "'0'", 310, 311);
        d->person(314, "YaşlıdanKız", "'1'", 310, 312, 0, "'1950-01-01'");
        d->person(315, "YaşlıdanOğul", "'0'", 310, 312, 0, "'1955-01-01'");
        // 316 has a father but mother key 0.
        d->person(316, "AnnesizÇocuk", "'0'", 310, 0);
        d->person(320, "EşliKadın", "'1'", 0, 0, 321);
        // 320 names 321 as spouse, but 321 names no one back.
        d->person(321, "ÇocuksuzEş", "'0'");
        d->person(330, "R", "'0'", 0, 0, 331);
        d->person(331, "W", "'1'", 0, 0, 330);
        d->person(332, "A", "'0'", 330, 331, 335, "'1950-01-01'");
        d->person(333, "B", "'1'", 330, 331, 334, "'1952-01-01'");
        d->person(334, "H", "'0'", 0, 0, 333);
        // 335 is the daughter of 333 and wife of 332, who is 333's brother. So by-spouse walking
        // from 330 meets 332 a second time under 333.
        d->person(335, "C", "'1'", 334, 333, 332, "'1976-01-01'");
        d->person(336, "E", "'0'", 332, 335, 0, "'2000-01-01'");
        // Only these three rows carry a birth place, used by the caption test on the place field.
        d->person(340, "Yerli", "'0'", 0, 0, 341, "null", "'Sivas'");
        d->person(341, "YerliEşi", "'1'", 0, 0, 340, "null", "'Konya'");
        d->person(342, "YerliÇocuk", "'1'", 340, 341, 0, "null", "'Ordu'");
    }
    static void TearDownTestSuite()
    {
        // Reset in reverse order of creation: the database goes before the home that holds its
        // file.
        d.reset();
        home.reset();
    }

    // Both ways; the trees must agree node by node, captions included. Returns the walk's tree.
    static QStringList both(Diagram kind, qint64 root, bool g1, const QString& tmpl = QStringLiteral("[AD]"),
                            bool withCaptions = false)
    {
        // The template is split on "|" into caption pieces. g1 true lets a person reached by a
        // second path be drawn again, as the cousin and by-spouse tests show.
        const DiagramBuildOptions o{g1, tmpl};
        TreeNodes walk, fast;
        switch (kind) {
        case Diagram::Descendants:
            walk = WalkDescendantTree(d->db, *d->tr, root, o);
            fast = BuildDescendantTree(d->db, *d->tr, root, o);
            break;
        case Diagram::Ancestors:
            walk = WalkAncestorTree(d->db, *d->tr, root, o);
            fast = BuildAncestorTree(d->db, *d->tr, root, o);
            break;
        case Diagram::BySpouse:
            walk = WalkSpouseTree(d->db, *d->tr, root, o);
            fast = BuildSpouseTree(d->db, *d->tr, root, o);
            break;
        }
        // Captions are always compared here, even when the caller asks for bare lines. A mismatch
        // in either builder fails the test whatever is returned.
        EXPECT_EQ(TreeLines(fast, true), TreeLines(walk, true)) << "root " << root << " g1 " << g1;
        // A tree has at most one root; an unknown root gives none.
        EXPECT_LE(walk.roots.size(), size_t(1));
        // Each line is the person key and box kind after two spaces per level. With captions, the
        // caption follows after a space.
        return TreeLines(walk, withCaptions);
    }

    static inline std::unique_ptr<TempHome> home;
    static inline std::unique_ptr<DiagramBuildersDb> d;
};

// Converts UTF-8 literals so expected lines with Turkish letters compare equal to QString output.
QStringList lines(std::initializer_list<const char*> l)
{
    QStringList out;
    for (const char* s : l)
        out << QString::fromUtf8(s);
    return out;
}

TEST_F(DiagramBuilders, DescendantsWithoutChildrenIsOneBox)
{
    // With no children, the g1 flag can make no difference.
    for (bool g1 : {false, true})
        EXPECT_EQ(both(Diagram::Descendants, 100, g1), lines({"100:0"}));
}

TEST_F(DiagramBuilders, DescendantsOneChild)
{
    EXPECT_EQ(both(Diagram::Descendants, 110, false), lines({"110:0", "  111:1"}));
}

TEST_F(DiagramBuilders, ChildrenOrderedByGenderThenBirthDateThenKey)
{
    // Null gender first (Firebird sorts nulls first), sons, daughters, then "2"; within one
    // gender a missing birth date first, then by date, equal dates by key.
    EXPECT_EQ(both(Diagram::Descendants, 120, false),
              lines({"120:0", "  127:-1", "  125:0", "  124:0", "  123:0", "  126:0", "  122:1", "  128:2"}));
}

TEST_F(DiagramBuilders, ChildOfTwoDescendantsOnceWithoutG1)
{
    // Without g1, 138 is drawn only under the first branch that reaches him (132, 135). Under 133
    // the daughter 137 stands childless.
    EXPECT_EQ(both(Diagram::Descendants, 130, false),
              lines({"130:0", "  132:0", "    135:0", "      138:0", "        139:0", "  133:1", "    137:1"}));
}

TEST_F(DiagramBuilders, ChildOfTwoDescendantsTwiceWithG1)
{
    // With g1, 138 and his son 139 are repeated beneath 137.
    EXPECT_EQ(both(Diagram::Descendants, 130, true),
              lines({"130:0", "  132:0", "    135:0", "      138:0", "        139:0", "  133:1", "    137:1",
                     "      138:0", "        139:0"}));
}

TEST_F(DiagramBuilders, OwnFatherEndsTheLine)
{
    for (bool g1 : {false, true}) {
        // 140's only child is himself, who is already on the path, so the walk stops at the root.
        // From 141 the same repeat stops below 140.
        EXPECT_EQ(both(Diagram::Descendants, 140, g1), lines({"140:0"}));
        EXPECT_EQ(both(Diagram::Descendants, 141, g1), lines({"141:1", "  140:0"}));
        // The father slot repeats 140 and is dropped; only the mother remains.
        EXPECT_EQ(both(Diagram::Ancestors, 140, g1), lines({"140:0", "  141:1"}));
        // His mother is his spouse (the other parent of his child, himself); that child is on the path.
        EXPECT_EQ(both(Diagram::BySpouse, 140, g1), lines({"140:2", "  141:3"}));
    }
}

TEST_F(DiagramBuilders, LongerCycleEndsAtTheRepeatedPerson)
{
    for (bool g1 : {false, true}) {
        // 152's child 150 is the root again, so the line ends after three boxes.
        EXPECT_EQ(both(Diagram::Descendants, 150, g1), lines({"150:0", "  151:0", "    152:0"}));
        // Going up, 151's father is 150, the root, so the ancestor line stops there.
        EXPECT_EQ(both(Diagram::Ancestors, 150, g1), lines({"150:0", "  152:0", "    151:0"}));
        // 162 and 163 are the parents of the root 160, so their child list reaches 160 again and
        // ends.
        EXPECT_EQ(both(Diagram::BySpouse, 160, g1), lines({"160:2", "  161:3", "    162:0", "      163:3"}));
    }
}

TEST_F(DiagramBuilders, SpouseOfNoGenderGetsNoBoxNorChildren)
{
    for (bool g1 : {false, true})
        EXPECT_EQ(both(Diagram::BySpouse, 170, g1), lines({"170:2", "  173:3", "    174:0"}));
    // In the descendant tree the same children are plain children.
    EXPECT_EQ(both(Diagram::Descendants, 170, false), lines({"170:0", "  172:0", "  174:0"}));
}

TEST_F(DiagramBuilders, AncestorsNoneOnlyMotherMissingRowSameKeyTwice)
{
    EXPECT_EQ(both(Diagram::Ancestors, 200, false), lines({"200:0"}));
    // Only the mother is known, so one parent box and no empty father box.
    EXPECT_EQ(both(Diagram::Ancestors, 210, false), lines({"210:0", "  211:1"}));
    // The missing father row is skipped like a zero key.
    EXPECT_EQ(both(Diagram::Ancestors, 230, false), lines({"230:0", "  231:1"}));
    // The same key as father and mother yields one box.
    EXPECT_EQ(both(Diagram::Ancestors, 240, false), lines({"240:0", "  241:1"}));
}

TEST_F(DiagramBuilders, ParentsWhoAreCousinsDrawnTwice)
{
    // The shared grandparents 227 and 228 appear under both 223 and 225, even with g1 false.
    EXPECT_EQ(both(Diagram::Ancestors, 220, false),
              lines({"220:0", "  221:0", "    223:0", "      227:0", "      228:1", "    224:1", "  222:1", "    225:0",
                     "      227:0", "      228:1", "    226:1"}));
}

TEST_F(DiagramBuilders, BySpouseSinglePersons)
{
    // A person without spouse or children is one box. Man shows 2, woman 3, and the null gender
    // 302 also shows 3.
    EXPECT_EQ(both(Diagram::BySpouse, 300, false), lines({"300:2"}));
    EXPECT_EQ(both(Diagram::BySpouse, 301, false), lines({"301:3"}));
    EXPECT_EQ(both(Diagram::BySpouse, 302, false), lines({"302:3"}));
}

TEST_F(DiagramBuilders, BySpouseTwoWivesAndAChildWithoutMother)
{
    // Wives by birth date; the child without a recorded mother stands nowhere.
    EXPECT_EQ(both(Diagram::BySpouse, 310, false),
              lines({"310:2", "  312:3", "    315:0", "    314:1", "  311:3", "    313:0"}));
}

TEST_F(DiagramBuilders, BySpouseSpouseWithoutChildren)
{
    // 321 is found through 320's spouse field alone and has no children to list.
    EXPECT_EQ(both(Diagram::BySpouse, 320, false), lines({"320:3", "  321:2"}));
}

TEST_F(DiagramBuilders, BySpouseDescendantsMarriedToEachOther)
{
    // 330 and wife 331 have children 332 and 333. 332's wife 335 has child 336. 333's husband 334
    // has child 335, whose husband 332 is drawn again as 2.
    const QStringList common = lines({"330:2", "  331:3", "    332:0", "      335:3", "        336:0", "    333:1",
                                      "      334:2", "        335:1", "          332:2"});
    EXPECT_EQ(both(Diagram::BySpouse, 330, false), common);
    QStringList withG1 = common;
    // Only with g1 is 336 repeated under the second 332, at the deepest level.
    withG1 << QStringLiteral("            336:0");
    EXPECT_EQ(both(Diagram::BySpouse, 330, true), withG1);
}

TEST_F(DiagramBuilders, TemplateFieldOutsideTheSpouseRowsShowsInTheRootOnly)
{
    // DOG_YER is the birth place field. In the by-spouse tree it shows for the root only; spouse
    // and child captions carry no piece for it, not even an empty one.
    const QString tmpl = QStringLiteral("[AD]|[DOG_YER]");
    EXPECT_EQ(both(Diagram::BySpouse, 340, false, tmpl, true),
              lines({"340:2 Yerli/Sivas/", "  341:3 YerliEşi/", "    342:1 YerliÇocuk/"}));
    // In the descendant tree every box reads the place, so the child shows "Ordu".
    EXPECT_EQ(both(Diagram::Descendants, 340, false, tmpl, true),
              lines({"340:0 Yerli/Sivas/", "  342:1 YerliÇocuk/Ordu/"}));
}

TEST_F(DiagramBuilders, DefaultTemplateCaptions)
{
    const QString tmpl = QStringLiteral("[ADI_SOYADI]|[LAKAP]|[BABA_AD]|[ANNE_AD]|[DOG_TAR]|[OL_TAR]");
    EXPECT_EQ(both(Diagram::Descendants, 110, false, tmpl, true), lines({"110:0 Baba Soy/", "  111:1 Kız Soy/Baba/"}));
    // These two calls only check that walk and fast builder agree on captions; their lines are not
    // compared.
    both(Diagram::Ancestors, 220, false, tmpl, true);
    both(Diagram::BySpouse, 330, true, tmpl, true);
}

TEST_F(DiagramBuilders, UnknownRootGivesAnEmptyTree)
{
    // 999999 has no row, so each of the six builders must return an empty tree rather than a lone
    // box.
    const DiagramBuildOptions o{true, QStringLiteral("[AD]")};
    EXPECT_TRUE(WalkDescendantTree(d->db, *d->tr, 999999, o).isEmpty());
    EXPECT_TRUE(WalkAncestorTree(d->db, *d->tr, 999999, o).isEmpty());
    EXPECT_TRUE(WalkSpouseTree(d->db, *d->tr, 999999, o).isEmpty());
    EXPECT_TRUE(BuildDescendantTree(d->db, *d->tr, 999999, o).isEmpty());
    EXPECT_TRUE(BuildAncestorTree(d->db, *d->tr, 999999, o).isEmpty());
    EXPECT_TRUE(BuildSpouseTree(d->db, *d->tr, 999999, o).isEmpty());
}

TEST_F(DiagramBuilders, PhotosOnlyForPersonsWithOne)
{
    // The photo is set on the shared database and cleared at the end, so other tests see no
    // photos.
    d->exec(QStringLiteral("UPDATE KISI SET RESIM = x'424D00' WHERE BLKISIKODU IN (110, 111)"));
    // The key list repeats 111 and includes 100, which has no photo, and 999999, which has no row.
    // Both are left out, so the result has 2 entries.
    const QHash<qint64, QByteArray> photos = ReadPhotos(d->db, *d->tr, {111, 100, 110, 111, 999999});
    EXPECT_EQ(photos.size(), 2);
    EXPECT_EQ(photos.value(110), QByteArray("BM\0", 3));
    EXPECT_EQ(photos.value(111), QByteArray("BM\0", 3));
    EXPECT_FALSE(photos.contains(100));
    d->exec(QStringLiteral("UPDATE KISI SET RESIM = NULL WHERE BLKISIKODU IN (110, 111)"));
}

TEST(DiagramStatements, PartStatementsLineByLine)
{
    // Each statement is a list of lines, and index 3 is its WHERE line. QList::value returns an
    // empty string past the end, so a short list fails the compare instead of crashing.
    EXPECT_EQ(DescendantChildrenSql(12).value(3), QStringLiteral("WHERE (K.BABA_KOD=12 OR K.ANNE_KOD=12)"));
    EXPECT_EQ(AncestorParentsSql(3, 0).value(3), QStringLiteral("WHERE K.BLKISIKODU IN (3,0)"));
    // For a man (gender "0") the spouse rows are the mothers of his children and anyone naming him
    // as spouse. The second argument appears as its own key alternative.
    const QStringList s = SpouseRowsSql(QStringLiteral("0"), -1, 7);
    EXPECT_EQ(s.value(3), QStringLiteral("WHERE K.BLKISIKODU IN (SELECT ANNE_KOD FROM KISI WHERE BABA_KOD=7)"));
    EXPECT_EQ(s.value(4), QStringLiteral("OR (COALESCE(K.ES_KOD,0)=7)"));
    EXPECT_EQ(s.value(5), QStringLiteral("OR COALESCE(K.BLKISIKODU,0)=-1"));
    // For a woman the subquery swaps to the fathers of her children.
    EXPECT_EQ(SpouseRowsSql(QStringLiteral("1"), 4, 7).value(3),
              QStringLiteral("WHERE K.BLKISIKODU IN (SELECT BABA_KOD FROM KISI WHERE ANNE_KOD=7)"));
    EXPECT_EQ(CoupleChildrenSql(4, 7).value(3), QStringLiteral("WHERE K.BABA_KOD IN(4,7) AND K.ANNE_KOD IN(4,7)"));
    EXPECT_EQ(GenderBoxKind(QStringLiteral("1")), 1);
    // A null gender and an unknown text both give kind -1.
    EXPECT_EQ(GenderBoxKind(QVariant()), -1);
    EXPECT_EQ(GenderBoxKind(QStringLiteral("x")), -1);
}

// A line of 10,000 generations: no stack overflow, every generation in the tree, one node each.
TEST(DiagramBuildersDeep, TenThousandGenerations)
{
    // A separate database keeps the 20,000 extra rows out of the shared fixture.
    TempHome home;
    DiagramBuildersDb d(home.path() + QStringLiteral("DEEP.FDB"));
    const int generations = 10000;
    // The line has one man and his wife per generation, hence twice as many persons as
    // generations.
    const WrittenFamily line = WriteFamilyLine(d.db, *d.tr, generations, true);
    ASSERT_EQ(line.persons, 2 * generations);
    const DiagramBuildOptions o{true, QStringLiteral("[AD]")};
    // Depth follows the first root and then the last child at each level. On a single line every
    // node has one child, so depth equals the number of levels.
    const auto depthAndCount = [](const TreeNodes& tree) {
        int depth = 0, count = 0;
        for (const TreeNode* n = tree.roots.empty() ? nullptr : tree.roots.front().get(); n;
             n = n->children.empty() ? nullptr : n->children.back().get())
            ++depth;
        count = int(tree.preOrder().size());
        return std::make_pair(depth, count);
    };
    // Each restart returns the milliseconds since the last one; the times are printed, not
    // asserted.
    QElapsedTimer t;
    t.start();
    {
        const TreeNodes desc = BuildDescendantTree(d.db, *d.tr, line.root, o);
        EXPECT_EQ(depthAndCount(desc), std::make_pair(generations, generations));
        // The root node's stateIndex holds the person key of the line's first man.
        EXPECT_EQ(desc.roots.front()->stateIndex, line.root);
    }
    const qint64 descMs = t.restart();
    {
        // From the deepest man upward there are 10,000 men plus 9,999 wives, since the first man
        // has no parents: 2 × 10,000 − 1. Depth is not checked because each level branches into
        // father and mother.
        const TreeNodes anc = BuildAncestorTree(d.db, *d.tr, line.deepest, o);
        // Each man of the line below the first has his father and his mother above him.
        EXPECT_EQ(depthAndCount(anc).second, 2 * generations - 1);
    }
    const qint64 ancMs = t.restart();
    {
        const TreeNodes sp = BuildSpouseTree(d.db, *d.tr, line.root, o);
        // Man, wife, son, his wife, ...: two levels per generation.
        EXPECT_EQ(depthAndCount(sp), std::make_pair(2 * generations, 2 * generations));
    }
    const qint64 spMs = t.restart();
    // The walk is iterative too; one statement per person.
    {
        const TreeNodes walk = WalkDescendantTree(d.db, *d.tr, line.root, o);
        EXPECT_EQ(depthAndCount(walk), std::make_pair(generations, generations));
    }
    const qint64 walkMs = t.restart();
    std::printf("10000 kuşak: alt %lld ms, üst %lld ms, eşten %lld ms; yürüyüş alt %lld ms\n", (long long)descMs,
                (long long)ancMs, (long long)spMs, (long long)walkMs);
}

} // namespace

namespace {

// A caption row over a plain hash. Lookups scan all keys case-insensitively, so "[ad]" finds "AD".
// A key stored with a null QVariant is present for hasField, while a missing key is not.
class MapRow : public CaptionRow {
public:
    explicit MapRow(QHash<QString, QVariant> v) : m_v(std::move(v)) {}
    bool hasField(const QString& name) const override
    {
        for (auto it = m_v.begin(); it != m_v.end(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    QVariant value(const QString& name) const override
    {
        for (auto it = m_v.begin(); it != m_v.end(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.value();
        return {};
    }

private:
    QHash<QString, QVariant> m_v;
};

// The fast builders' captions are BuildBoxCaption's, for odd templates and odd texts too.
TEST(DiagramCaptions, CaptionMakerGivesBuildBoxCaption)
{
    // The templates cover an empty template, empty and unknown pieces (YOK), lowercase names,
    // nested and unbalanced brackets, a repeated field, padding, CRLF and a private-use character.
    const QStringList templates = {
        "[ADI_SOYADI]|[LAKAP]|[BABA_AD]|[ANNE_AD]|[DOG_TAR]|[OL_TAR]",
        "[AD]",
        "",
        "|[AD]||[YOK]|[SOYAD]|",
        "[ad]|[AD]|[Ad] [SOYAD]",
        "[[AD]SOYAD]|[SOYAD]",
        "[[AD]]|x]",
        "[AD][AD]",
        "[YOK][AD]|[LAKAP]",
        "[AD|SOYAD]|[SOYAD]",
        "[[AD]SOYAD][AD][SOYAD]",
        "  [AD]  |  [DOG_TAR]  ",
        "[AD]\r\n[SOYAD]|[K_NOT]",
        QString::fromUtf8("[AD]\uE000[SOYAD]"),
    };
    // Values contain brackets, pipes and CRLF, so a maker that re-scanned substituted text would
    // differ from BuildBoxCaption. The third row lacks DOG_TAR, while the first two have it.
    const QList<QHash<QString, QVariant>> rows = {
        {{"AD", "Ali"}, {"SOYAD", "Kaya"}, {"LAKAP", QVariant()}, {"DOG_TAR", QDate(1950, 3, 4)}, {"K_NOT", "a\r\nb"}},
        {{"AD", ""}, {"SOYAD", "[SOYAD]"}, {"LAKAP", "Topal"}, {"DOG_TAR", QVariant()}, {"K_NOT", "|x||"}},
        {{"AD", "[AD]"}, {"SOYAD", "]["}, {"LAKAP", ""}, {"K_NOT", "  "}},
        {{"AD", "A|B"},
         {"SOYAD", QString::fromUtf8("\uE000")},
         {"ADI_SOYADI", "A B"},
         {"ANNE_AD", "Ayşe"},
         {"OL_TAR", QDate(2000, 1, 1)}},
    };
    for (const QString& tmpl : templates)
        for (const auto& values : rows) {
            const MapRow row(values);
            // The maker is built from the template and a row, then make() is called with that same
            // row; its text must match BuildBoxCaption exactly.
            const diagram_detail::CaptionMaker maker(tmpl, row);
            EXPECT_EQ(maker.make(row), BuildBoxCaption(tmpl, row)) << tmpl.toStdString();
        }
}

} // namespace
