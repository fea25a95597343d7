// The fast builders give the walks' trees node by node (pre-order of depth, key, kind, caption)
// on a generated family of 10,000 persons, for roots chosen at random, with G1 on and off.
#include "DiagramBuildersDb.h"
#include "FamilyGenerator.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

constexpr int kPersons = 10000;
constexpr int kRootsPerKind = 36;

const QString kTemplate = QStringLiteral("[ADI_SOYADI]|[LAKAP]|[BABA_AD]|[ANNE_AD]|[DOG_TAR]|[OL_TAR]|[DOG_YER]");

enum class Diagram { Descendants, Ancestors, BySpouse };

class DiagramWalkEquality : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        home = std::make_unique<TempHome>();
        d = std::make_unique<DiagramBuildersDb>(home->path() + QStringLiteral("GEN.FDB"));
        GenerateFamily(d->db, *d->tr, kPersons, 7);
        d->tr->commitRetaining();
        fb::Statement st(d->db, *d->tr);
        st.prepare(QStringLiteral("SELECT BLKISIKODU, BABA_KOD, ANNE_KOD FROM KISI ORDER BY BLKISIKODU"));
        st.execute();
        while (st.fetch()) {
            const qint64 k = qint64(st.value(0).toDouble());
            keys.push_back(k);
            if (!st.isNull(1) || !st.isNull(2))
                withParents.push_back(k);
        }
        fb::Statement p(d->db, *d->tr);
        p.prepare(QStringLiteral("SELECT DISTINCT BABA_KOD FROM KISI WHERE BABA_KOD > 0 UNION SELECT DISTINCT ANNE_KOD FROM "
                                 "KISI WHERE ANNE_KOD > 0"));
        p.execute();
        while (p.fetch())
            parents.push_back(qint64(p.value(0).toDouble()));
    }
    static void TearDownTestSuite()
    {
        d.reset();
        home.reset();
    }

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
    static void compare(Diagram kind, const char* name, int maxNodes, int largeNodes, quint32 seed)
    {
        const std::vector<qint64>& pool = kind == Diagram::Ancestors ? withParents : parents;
        ASSERT_FALSE(pool.empty());
        std::mt19937 rng(seed);
        std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
        int compared = 0, large = 0, tries = 0;
        long nodes = 0;
        int biggest = 0;
        QElapsedTimer walkTime, fastTime;
        qint64 walkMs = 0, fastMs = 0;
        while (compared < kRootsPerKind && tries < 40 * kRootsPerKind) {
            ++tries;
            const qint64 root = pool[pick(rng)];
            const bool g1 = compared % 2 == 1;
            fastTime.start();
            const TreeNodes fast = build(kind, true, root, g1);
            fastMs += fastTime.elapsed();
            const int count = int(fast.preOrder().size());
            if (count > largeNodes || (count > maxNodes && large >= 3))
                continue;
            if (count > maxNodes)
                ++large;
            walkTime.start();
            const TreeNodes walk = build(kind, false, root, g1);
            walkMs += walkTime.elapsed();
            const QStringList w = TreeLines(walk, true), f = TreeLines(fast, true);
            ASSERT_EQ(w.size(), f.size()) << name << " root " << root << " g1 " << g1;
            for (int i = 0; i < w.size(); ++i)
                ASSERT_EQ(f[i].toStdString(), w[i].toStdString())
                    << name << " root " << root << " g1 " << g1 << " node " << i;
            ++compared;
            nodes += count;
            biggest = std::max(biggest, count);
        }
        EXPECT_EQ(compared, kRootsPerKind) << name;
        EXPECT_GT(nodes, 4L * compared) << name << ": the sample should hold more than single boxes";
        std::printf("%s: %d kök, %ld düğüm (en büyük %d), yürüyüş %lld ms, hızlı %lld ms (%d deneme)\n", name, compared,
                    nodes, biggest, (long long)walkMs, (long long)fastMs, tries);
    }

    static inline std::unique_ptr<TempHome> home;
    static inline std::unique_ptr<DiagramBuildersDb> d;
    static inline std::vector<qint64> keys, withParents, parents;
};

TEST_F(DiagramWalkEquality, Descendants) { compare(Diagram::Descendants, "alt kuşak", 300, 3000, 11); }

TEST_F(DiagramWalkEquality, Ancestors) { compare(Diagram::Ancestors, "üst kuşak", 300, 2000, 12); }

TEST_F(DiagramWalkEquality, BySpouse) { compare(Diagram::BySpouse, "eşten alt kuşak", 150, 600, 13); }

} // namespace
