// The generations browser's boxes: the order persons are read in, the captions and keys, the
// children statement and the geometry the screen and the report draw.
#include "family/kinship/KusakTree.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Converts a UTF-8 literal to QString so the Turkish letters in the test names and captions come
// through intact.
QString u(const char* s) { return QString::fromUtf8(s); }

// Persons in memory, keyed by BLKISIKODU; records every key asked for.
struct Family {
    // Surnames are built as "Soy" plus the key, so person 7 reads "Ad7 Soy7" and a caption shows
    // which person filled a box.
    QHash<QString, KusakPerson> persons;
    // Holds every key handed to the lookup in call order, including misses and repeated keys, so
    // tests can check both the read order and how far the build reaches.
    QStringList asked;

    void add(const QString& key, const QString& ad, const QString& gender, const QString& father = {},
             const QString& mother = {})
    {
        // Fields go in declaration order: the father and mother keys land in the two link fields
        // that the empty-box test later clears as babaKod and anneKod.
        persons.insert(key, {key, ad, u("Soy") + key, gender, father, mother});
    }
    KusakLookup lookup()
    {
        // The lambda captures this, so each lookup reads and records into this very Family; a copy
        // of the Family taken after lookup() would not see the calls.
        return [this](const QString& key) -> std::optional<KusakPerson> {
            // The key is recorded before the search, so a key with no person still counts; the
            // not-found test relies on this when it limits asked to one entry.
            asked << key;
            const auto it = persons.constFind(key);
            if (it == persons.cend())
                return std::nullopt;
            return *it;
        };
    }
};

// A complete ancestor table of five generations: person n has father 2n and mother 2n+1, so
// box n holds person n.
Family fullFamily()
{
    // Persons 1 to 31 all exist, but only 1 to 15 carry parent links (n gives 2n and 2n+1, e.g. 5
    // gives 10 and 11), so persons 16 to 31 sit just beyond the fifteen boxes.
    Family f;
    for (int n = 1; n <= 31; ++n) {
        const bool hasParents = n <= 15;
        // Fathers are even, and person 1 is also male, so every root statement uses the father
        // column; odd persons above 1 are mothers.
        f.add(QString::number(n), u("Ad") + QString::number(n), n % 2 == 0 || n == 1 ? u("0") : u("1"),
              hasParents ? QString::number(2 * n) : QString(), hasParents ? QString::number(2 * n + 1) : QString());
    }
    return f;
}

// Keys in box order; a box with no person gives an empty string.
QStringList keysOf(const KusakResult& r)
{
    QStringList keys;
    for (const KusakBox& b : r.boxes)
        keys << b.key;
    return keys;
}

TEST(KusakBuild, ReadsThePersonsInTheOrderOfTheBoxesParents)
{
    Family f = fullFamily();
    const KusakResult r = BuildKusak(u("1"), f.lookup());
    // Box 1, its parents; then each of boxes 2, 4, 5, 3, 6, 7 read again and its parents.
    const QStringList expected =
        u("1 2 3  2 4 5  4 8 9  5 10 11  3 6 7  6 12 13  7 14 15").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // 21 lookups, three for each of the seven boxes that have parent boxes; the walk finishes the
    // father's side (2, then 4 and 5) before the mother's (3, 6, 7), and persons 16 to 31 are
    // never asked.
    EXPECT_EQ(f.asked, expected);
    for (const KusakBox& b : r.boxes) {
        SCOPED_TRACE(b.number);
        EXPECT_EQ(b.key, QString::number(b.number));
        EXPECT_EQ(b.caption, u("Ad%1 Soy%1").arg(b.number));
    }
    EXPECT_TRUE(r.found);
    // The caption is the root's caption followed by "İçin Çocuklar".
    EXPECT_EQ(r.childrenCaption, u("Ad1 Soy1 İçin Çocuklar"));
    // The root's gender "0" picks the father column of the children statement.
    EXPECT_EQ(r.childrenSql, KusakChildrenSql(u("1"), u("0")));
}

TEST(KusakBuild, EmptyBoxesAndTheirAncestorLines)
{
    struct Case {
        const char* label;
        QSet<QString> missing;      // persons of the full family not recorded
        QSet<QString> clearedLinks; // persons whose father and mother links are removed
        // Box numbers expected to come out empty; every other box must hold the person of its own
        // number.
        QSet<int> emptyBoxes;
    };
    // Removing one person empties his box and every box above it, even if those ancestors are on
    // record: without "2", boxes 4, 5 and 8 to 11 go empty although persons 4 and 5 exist.
    // Clearing the links of 4 empties only 8 and 9.
    const std::vector<Case> cases = {
        {"no great-grandparents", {"8", "9", "10", "11", "12", "13", "14", "15"}, {}, {8, 9, 10, 11, 12, 13, 14, 15}},
        {"father unknown, mother's parents known", {"2"}, {}, {2, 4, 5, 8, 9, 10, 11}},
        {"links to missing persons", {"3", "9"}, {}, {3, 6, 7, 9, 12, 13, 14, 15}},
        {"grandfather without links", {}, {"4"}, {8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Family f = fullFamily();
        for (const QString& k : c.missing)
            f.persons.remove(k);
        for (const QString& k : c.clearedLinks) {
            // operator[] finds existing entries here, because every key in clearedLinks is a
            // person of the full family.
            f.persons[k].babaKod.clear();
            f.persons[k].anneKod.clear();
        }
        const KusakResult r = BuildKusak(u("1"), f.lookup());
        for (const KusakBox& b : r.boxes) {
            SCOPED_TRACE(b.number);
            if (c.emptyBoxes.contains(b.number)) {
                EXPECT_TRUE(b.empty());
                EXPECT_EQ(b.caption, u("?"));
            } else {
                EXPECT_EQ(b.key, QString::number(b.number));
            }
        }
        // Nobody is asked about a person beyond the fifteen boxes.
        for (const QString& k : f.asked)
            EXPECT_LE(k.toInt(), 15);
    }
}

TEST(KusakBuild, LoopedLinksStayWithinTheFifteenBoxes)
{
    Family f;
    // A person whose father and mother are himself checks that the build fills boxes by their
    // numbers and does not stop at keys it has already seen.
    f.add(u("5"), u("Döngü"), u("0"), u("5"), u("5")); // his own father and mother
    const KusakResult r = BuildKusak(u("5"), f.lookup());
    EXPECT_EQ(keysOf(r), QStringList(KusakBoxCount, u("5")));
    // 3 + 6 * 3 = 21, the same count as the full family: box 1 with its two parents, then boxes 2
    // to 7, each read again with its two parents.
    EXPECT_EQ(f.asked.size(), 3 + 6 * 3);

    Family g;
    g.add(u("1"), u("Çocuk"), u("1"), u("2"), u("2")); // one person as father and mother
    g.add(u("2"), u("Ebeveyn"), u("0"));
    const KusakResult r2 = BuildKusak(u("1"), g.lookup());
    // Both parent boxes get person 2, even though his gender is "0" and box 3 is a mother's place.
    EXPECT_EQ(r2.box(2).key, u("2"));
    EXPECT_EQ(r2.box(3).key, u("2"));
    EXPECT_EQ(r2.box(3).caption, u("Ebeveyn Soy2"));
}

TEST(KusakBuild, PersonNotFoundLeavesEveryBoxEmpty)
{
    // Keys that match no person: empty, an unknown number, non-numeric text and text shaped like a
    // condition.
    for (const char* key : {"", "99", "abc", "1 OR 1=1"}) {
        SCOPED_TRACE(key);
        Family f = fullFamily();
        const KusakResult r = BuildKusak(u(key), f.lookup());
        EXPECT_FALSE(r.found);
        EXPECT_EQ(keysOf(r), QStringList(KusakBoxCount, QString()));
        EXPECT_TRUE(r.childrenSql.isEmpty());
        // At most the root key is asked for; nothing is followed when the root is missing.
        EXPECT_LE(f.asked.size(), 1);
    }
}

TEST(KusakStatements, PersonAndChildrenStatementsQuoteTheKey)
{
    EXPECT_EQ(KusakPersonSql(u("12")),
              (QStringList{u("Select * From KISI"), u("Where BLKISIKODU >0"), u("AND BLKISIKODU ='12'")}));
    // A quote inside the key is doubled, so 1'2 becomes '1''2'.
    EXPECT_EQ(KusakPersonSql(u("1'2")).last(), u("AND BLKISIKODU ='1''2'"));

    struct Case {
        const char* key;
        const char* gender;
        QStringList lines;
    };
    // The children statement's head is one line, unlike the three lines of the person statement.
    const QString head = u("Select * From KISI Where BLKISIKODU>0");
    // Gender "0" uses BABA_KOD and "1" uses ANNE_KOD; any other value, including empty, uses both
    // joined by OR. A key of 0, a negative key or an empty key gives no statement.
    const std::vector<Case> cases = {
        {"7", "0", {head, u("AND BABA_KOD ='7'")}},
        {"7", "1", {head, u("AND ANNE_KOD ='7'")}},
        {"7", "", {head, u("AND (BABA_KOD ='7' OR ANNE_KOD ='7')")}},
        {"7", "2", {head, u("AND (BABA_KOD ='7' OR ANNE_KOD ='7')")}},
        {"0", "0", {}},
        {"-3", "1", {}},
        {"", "0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "/" + c.gender);
        EXPECT_EQ(KusakChildrenSql(u(c.key), u(c.gender)), c.lines);
    }
}

TEST(KusakGeometry, BoxesAtTheirDesignPlaces)
{
    struct Case {
        int box;
        QRect rect;
    };
    // Four rows: box 1 alone at y 26, boxes 2 and 3 at y 142, boxes 4 to 7 at y 311 (all 159 by
    // 94), and the narrower boxes 8 to 15 (83 by 102) at y 479.
    const std::vector<Case> cases = {
        {1, {295, 26, 159, 94}},   {2, {110, 142, 159, 94}},  {3, {470, 142, 159, 94}},  {4, {25, 311, 159, 94}},
        {5, {200, 311, 159, 94}},  {6, {385, 311, 159, 94}},  {7, {555, 311, 159, 94}},  {8, {20, 479, 83, 102}},
        {9, {105, 479, 83, 102}},  {10, {195, 479, 83, 102}}, {11, {280, 479, 83, 102}}, {12, {380, 479, 83, 102}},
        {13, {465, 479, 83, 102}}, {14, {555, 479, 83, 102}}, {15, {640, 479, 83, 102}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KusakBoxRect(c.box), c.rect) << c.box;
    // Numbers outside 1 to 15 give a null rectangle.
    EXPECT_TRUE(KusakBoxRect(0).isNull());
    EXPECT_TRUE(KusakBoxRect(16).isNull());
    // The two-point QRect constructor includes both corners: 640 + 83 - 1 = 722 on the right (box
    // 15) and 479 + 102 - 1 = 580 at the bottom, from box 8's left and box 1's top.
    EXPECT_EQ(KusakBounds(), QRect(QPoint(20, 26), QPoint(722, 580)));
    // Each unordered pair is checked once: 105 pairs for fifteen boxes.
    for (int a = 1; a <= KusakBoxCount; ++a)
        for (int b = a + 1; b <= KusakBoxCount; ++b)
            EXPECT_FALSE(KusakBoxRect(a).intersects(KusakBoxRect(b))) << a << " " << b;
}

TEST(KusakGeometry, EveryBoxIsJoinedToItsParentsBoxes)
{
    const std::vector<KusakLink> links = KusakLinks();
    ASSERT_EQ(links.size(), 14u);
    QSet<int> parents;
    for (const KusakLink& l : links) {
        SCOPED_TRACE(l.parent);
        // Integer division pairs parent box n with child box n / 2, e.g. boxes 6 and 7 both join
        // box 3.
        EXPECT_EQ(l.parent / 2, l.child);
        parents.insert(l.parent);
        ASSERT_FALSE(l.segments.empty());
        const QRect child = KusakBoxRect(l.child), parent = KusakBoxRect(l.parent);
        // Starts on the child's lower edge, ends on the parent's upper edge, in one unbroken path
        // of horizontal and vertical pieces that never enters another box.
        EXPECT_EQ(l.segments.front().p1(), QPoint(child.center().x(), child.top() + child.height()));
        EXPECT_EQ(l.segments.back().p2(), QPoint(parent.center().x(), parent.top()));
        for (size_t i = 0; i < l.segments.size(); ++i) {
            const QLine s = l.segments[i];
            EXPECT_TRUE(s.dx() == 0 || s.dy() == 0);
            if (i > 0) {
                EXPECT_EQ(l.segments[i - 1].p2(), s.p1());
            }
            for (int n = 1; n <= KusakBoxCount; ++n) {
                // Shrinking each box by one pixel lets paths touch box edges (the start and end
                // points do) while failing any segment whose ends or middle fall inside a box.
                const QRect inner = KusakBoxRect(n).adjusted(1, 1, -1, -1);
                EXPECT_FALSE(inner.contains(s.p1()) || inner.contains(s.p2()) || inner.contains(s.center())) << n;
            }
        }
    }
    // Fourteen distinct parents mean each of boxes 2 to 15 has exactly one link.
    EXPECT_EQ(parents.size(), 14);
}

} // namespace
