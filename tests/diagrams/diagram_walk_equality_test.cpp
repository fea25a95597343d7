// The fast builders give the walks' trees node by node (pre-order of depth, key, kind, caption)
// on a generated family of 10,000 persons, for roots chosen at random, with G1 on and off.
#include "DiagramBuildersDb.h"
#include "DiagramFamilies.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

// Size of the generated family; SetUpTestSuite asserts that the database holds exactly this many
// persons.
constexpr int kPersons = 10000;

// The walk and the fast builder get this same caption template, so the captions built from it must
// match too.
const QString kTemplate = QStringLiteral("[ADI_SOYADI]|[LAKAP]|[BABA_AD]|[ANNE_AD]|[DOG_TAR]|[OL_TAR]|[DOG_YER]");

enum class Diagram { Descendants, Ancestors, BySpouse };

// Builds the database once per suite, spoils it and fills the key lists; each test then builds
// trees from that shared state.
class DiagramWalkEquality : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        home = std::make_unique<TempHome>();
        // The fixed seed 7 makes the family, and with it the roots later drawn from it, the same
        // on every run.
        d = std::make_unique<DiagramBuildersDb>(home->path() + QStringLiteral("GEN.FDB"), GeneratedFamily{kPersons, 7});
        ASSERT_EQ(d->personCount(), kPersons);
        // spoil runs before the key queries, so withParents and parents already count the father
        // links it adds.
        spoil();
        fb::Statement st(d->db, *d->tr);
        st.prepare(QStringLiteral("SELECT BLKISIKODU, BABA_KOD, ANNE_KOD FROM KISI ORDER BY BLKISIKODU"));
        st.execute();
        while (st.fetch()) {
            const qint64 k = qint64(st.value(0).toDouble());
            keys.push_back(k);
            // A person is kept as an ancestor root when either parent link is set.
            if (!st.isNull(1) || !st.isNull(2))
                withParents.push_back(k);
        }
        fb::Statement p(d->db, *d->tr);
        // UNION drops duplicates, so a parent of several children appears once; ORDER BY 1 sorts
        // by key, which compare's first and last tenth rely on.
        p.prepare(QStringLiteral("SELECT BABA_KOD FROM KISI WHERE BABA_KOD > 0 UNION SELECT ANNE_KOD FROM "
                                 "KISI WHERE ANNE_KOD > 0 ORDER BY 1"));
        p.execute();
        while (p.fetch())
            parents.push_back(qint64(p.value(0).toDouble()));
    }
    // Bad data among the generated: a few persons recorded as the father of their own grandfather
    // (cycles through the father links), a few whose gender is null, "" or "2".
    static void spoil()
    {
        fb::Statement st(d->db, *d->tr);
        // Pairs a grandson with a paternal grandfather who has no parents recorded, at most six
        // pairs, starting from the highest grandfather keys.
        st.prepare(QStringLiteral(
            "SELECT FIRST 6 G.BLKISIKODU, K.BLKISIKODU FROM KISI K JOIN KISI C ON C.BABA_KOD=K.BLKISIKODU "
            "JOIN KISI G ON G.BABA_KOD=C.BLKISIKODU WHERE K.BABA_KOD IS NULL AND K.ANNE_KOD IS NULL "
            "ORDER BY K.BLKISIKODU DESC, G.BLKISIKODU"));
        st.execute();
        std::vector<std::pair<qint64, qint64>> cycles;
        while (st.fetch())
            cycles.emplace_back(qint64(st.value(0).toDouble()), qint64(st.value(1).toDouble()));
        // The cursor is closed before the updates run on the same transaction.
        st.closeCursor();
        for (const auto& [grandson, grandfather] : cycles) {
            // Makes the grandson the father of his own grandfather, a loop of three father links;
            // BABA_KOD IS NULL means only the first pair for a repeated grandfather takes effect.
            d->exec(QStringLiteral("UPDATE KISI SET BABA_KOD=%1 WHERE BLKISIKODU=%2 AND BABA_KOD IS NULL")
                        .arg(grandson)
                        .arg(grandfather));
            // Both ends of every pair are queued as roots, even when that pair's update changed
            // nothing.
            special.push_back(grandfather);
            special.push_back(grandson);
        }
        // Different moduli spread the bad genders over different persons: key 5 gets NULL, key 7
        // gets '' and key 11 gets '2'; where two rules hit the same key, the later update wins.
        d->exec(QStringLiteral("UPDATE KISI SET CINSIYET=NULL WHERE MOD(BLKISIKODU, 97)=5"));
        d->exec(QStringLiteral("UPDATE KISI SET CINSIYET='' WHERE MOD(BLKISIKODU, 89)=7"));
        d->exec(QStringLiteral("UPDATE KISI SET CINSIYET='2' WHERE MOD(BLKISIKODU, 83)=11"));
    }
    static void TearDownTestSuite()
    {
        // The database goes before the temporary home that holds its file.
        d.reset();
        home.reset();
    }

    // Both methods get identical options and the shared connection and transaction, so only the
    // building method differs.
    static TreeNodes build(Diagram kind, bool fast, qint64 root, bool g1)
    {
        const DiagramBuildOptions o{g1, kTemplate};
        switch (kind) {
        case Diagram::Descendants:
            return fast ? BuildDescendantTree(d->db, *d->tr, root, o) : WalkDescendantTree(d->db, *d->tr, root, o);
        case Diagram::Ancestors:
            return fast ? BuildAncestorTree(d->db, *d->tr, root, o) : WalkAncestorTree(d->db, *d->tr, root, o);
        case Diagram::BySpouse:
            return fast ? BuildSpouseTree(d->db, *d->tr, root, o) : WalkSpouseTree(d->db, *d->tr, root, o);
        }
        return {};
    }

    // Roots at random (persons with children for the downward trees, with parents for the
    // ancestors); the walk runs only for trees of at most maxNodes nodes, so that the test stays
    // quick; a few larger ones are let through.
    static void compare(Diagram kind, const char* name, int roots, int maxNodes, int largeNodes, quint32 seed)
    {
        // Ancestor trees need roots that have a parent; downward trees need roots that are
        // someone's parent.
        const std::vector<qint64>& pool = kind == Diagram::Ancestors ? withParents : parents;
        ASSERT_FALSE(pool.empty());
        std::mt19937 rng(seed);
        std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
        int compared = 0, large = 0, tries = 0;
        long nodes = 0;
        int biggest = 0;
        QElapsedTimer walkTime, fastTime;
        qint64 walkMs = 0, fastMs = 0;
        // The cap of 40 tries per root ends the loop even when many trees are skipped; with 40
        // roots, at most 1600 tries.
        while (compared < roots && tries < 40 * roots) {
            ++tries;
            // The persons of the cycles first, then half of the roots from the oldest (downward
            // trees) or the youngest (ancestors) tenth of the persons, where the trees are larger.
            qint64 root = 0;
            // After the cycle persons, even tries draw from the whole pool and odd tries from one
            // tenth of it: with 5000 keys, the last 500 for ancestors or the first 500 otherwise.
            if (tries <= int(special.size()))
                root = special[size_t(tries - 1)];
            else if (tries % 2 == 0)
                root = pool[pick(rng)];
            else if (kind == Diagram::Ancestors)
                root = pool[pool.size() - 1 - pick(rng) % (pool.size() / 10)];
            else
                root = pool[pick(rng) % (pool.size() / 10)];
            // G1 alternates on the number of roots compared, not on tries, so skipped trees do not
            // upset the split between on and off.
            const bool g1 = compared % 2 == 1;
            // Every fast build is timed, including those whose walk is then skipped.
            fastTime.start();
            const TreeNodes fast = build(kind, true, root, g1);
            fastMs += fastTime.elapsed();
            const int count = int(fast.preOrder().size());
            // Trees above largeNodes are always skipped, and those above maxNodes only after three
            // have passed: with 600/3000, a fourth 2000-node tree is skipped.
            if (count > largeNodes || (count > maxNodes && large >= 3))
                continue;
            if (count > maxNodes)
                ++large;
            walkTime.start();
            const TreeNodes walk = build(kind, false, root, g1);
            walkMs += walkTime.elapsed();
            const QStringList w = TreeLines(walk, true), f = TreeLines(fast, true);
            // On a count mismatch, both line lists are printed side by side, each cut to 60
            // characters; value() gives empty text past the end of the shorter list.
            if (w.size() != f.size()) {
                for (int i = 0; i < std::max(w.size(), f.size()); ++i)
                    std::printf("%-60s | %s\n", qPrintable(w.value(i).left(60)), qPrintable(f.value(i).left(60)));
            }
            // The ASSERT returns from compare at the first mismatch, naming the root and the G1
            // setting.
            ASSERT_EQ(w.size(), f.size()) << name << " root " << root << " g1 " << g1;
            for (int i = 0; i < w.size(); ++i)
                ASSERT_EQ(f[i].toStdString(), w[i].toStdString())
                    << name << " root " << root << " g1 " << g1 << " node " << i;
            ++compared;
            nodes += count;
            biggest = std::max(biggest, count);
        }
        EXPECT_EQ(compared, roots) << name;
        // More than four nodes per root on average shows that the sample is not made of single
        // boxes.
        EXPECT_GT(nodes, 4L * compared) << name << ": the sample should hold more than single boxes";
        std::printf("%s: %d kök, %ld düğüm (en büyük %d), yürüyüş %lld ms, hızlı %lld ms (%d deneme)\n", name, compared,
                    nodes, biggest, (long long)walkMs, (long long)fastMs, tries);
    }

    // Shared by the suite's tests; set in SetUpTestSuite and released in TearDownTestSuite.
    static inline std::unique_ptr<TempHome> home;
    static inline std::unique_ptr<DiagramBuildersDb> d;
    // keys holds every person in key order, withParents those with a parent link, parents every
    // key named as a parent, and special the ends of the cycles.
    static inline std::vector<qint64> keys, withParents, parents, special;
};

// 40 roots, the walk for trees up to 600 nodes and at most three up to 3000, seed 11.
TEST_F(DiagramWalkEquality, Descendants) { compare(Diagram::Descendants, "alt kuşak", 40, 600, 3000, 11); }

TEST_F(DiagramWalkEquality, Ancestors) { compare(Diagram::Ancestors, "üst kuşak", 40, 600, 3000, 12); }

// The spouse tree gets fewer roots and lower limits than the other two.
TEST_F(DiagramWalkEquality, BySpouse) { compare(Diagram::BySpouse, "eşten alt kuşak", 24, 100, 300, 13); }

} // namespace

namespace {

// Generations wider than the largest batch (128 keys), with random relinks: a parent replaced by
// another person of the family, which makes children of two descendants in different batches,
// couples met twice and cycles.
TEST(DiagramWalkEqualityWide, BatchesRelinksAndCycles)
{
    TempHome home;
    DiagramBuildersDb d(home.path() + QStringLiteral("WIDE.FDB"));
    const WrittenFamily wide = WriteWideFamily(d.db, *d.tr, 20, 3, 700);
    const WrittenFamily anc = WriteAncestorTree(d.db, *d.tr, 10);
    std::mt19937 rng(99);
    // The range starts at wide.root + 2, so the first two keys of the wide family are never
    // relinked or used as the new parent.
    std::uniform_int_distribution<qint64> pick(wide.root + 2, wide.root + wide.persons - 1);
    for (int i = 0; i < 30; ++i) {
        const qint64 child = pick(rng), parent = pick(rng);
        // IS NOT NULL replaces only a link that already exists, so no one gains a parent they
        // lacked; odd i change mothers, even i change fathers.
        d.exec(QStringLiteral("UPDATE KISI SET %1=%2 WHERE BLKISIKODU=%3 AND %1 IS NOT NULL")
                   .arg(i % 2 ? QStringLiteral("ANNE_KOD") : QStringLiteral("BABA_KOD"))
                   .arg(parent)
                   .arg(child));
    }
    // Two of the ancestors' lines meet (pedigree collapse) and one loops.
    d.exec(QStringLiteral("UPDATE KISI SET BABA_KOD=%1 WHERE BLKISIKODU=%2").arg(anc.root + 40).arg(anc.root + 300));
    d.exec(QStringLiteral("UPDATE KISI SET ANNE_KOD=%1 WHERE BLKISIKODU=%2").arg(anc.root + 2).arg(anc.root + 600));
    const DiagramBuildOptions off{false, kTemplate}, on{true, kTemplate};
    // The ASSERTs return only from the lambda, so a mismatch ends that comparison while the test
    // goes on to the following ones.
    const auto same = [&](const TreeNodes& walk, const TreeNodes& fast, const char* what) {
        const QStringList w = TreeLines(walk, true), f = TreeLines(fast, true);
        ASSERT_EQ(w.size(), f.size()) << what;
        for (int i = 0; i < w.size(); ++i)
            ASSERT_EQ(f[i].toStdString(), w[i].toStdString()) << what << " node " << i;
        std::printf("%s: %d düğüm\n", what, int(w.size()));
    };
    for (const DiagramBuildOptions& o : {off, on}) {
        const TreeNodes fast = BuildDescendantTree(d.db, *d.tr, wide.root, o);
        // Above 20,000 nodes the walk is skipped, and the printed line records the skip.
        if (fast.count() > 20000) {
            std::printf("alt kuşak G1 %d: %d düğüm, yürüyüş atlandı\n", int(o.g1), fast.count());
            continue;
        }
        same(WalkDescendantTree(d.db, *d.tr, wide.root, o), fast, o.g1 ? "alt kuşak, G1 açık" : "alt kuşak, G1 kapalı");
    }
    // Ancestor trees are compared with G1 off only.
    same(WalkAncestorTree(d.db, *d.tr, anc.root, off), BuildAncestorTree(d.db, *d.tr, anc.root, off), "üst kuşak");
    same(WalkAncestorTree(d.db, *d.tr, wide.deepest, off), BuildAncestorTree(d.db, *d.tr, wide.deepest, off),
         "üst kuşak, geniş aileden");
    for (const DiagramBuildOptions& o : {off, on}) {
        const TreeNodes fast = BuildSpouseTree(d.db, *d.tr, wide.root, o);
        // Spouse trees are skipped above a lower limit of 3000 nodes.
        if (fast.count() > 3000) {
            std::printf("eşten G1 %d: %d düğüm, yürüyüş atlandı\n", int(o.g1), fast.count());
            continue;
        }
        same(WalkSpouseTree(d.db, *d.tr, wide.root, o), fast, o.g1 ? "eşten, G1 açık" : "eşten, G1 kapalı");
    }
}

} // namespace
