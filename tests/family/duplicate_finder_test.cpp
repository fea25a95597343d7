// The duplicate search on a small family written by hand: the score and reasons of each pair,
// the list best first, the threshold and the pairs marked not the same.
#include "family/duplicates/DuplicateFinder.h"

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

DuplicatePerson person(qint64 key, const char* ad, const char* soyad, const char* gender, QDate birth,
                       const char* place = "")
{
    DuplicatePerson p;
    p.key = key;
    p.ad = u(ad);
    p.soyad = u(soyad);
    p.gender = u(gender);
    p.birth = birth;
    p.birthPlace = u(place);
    return p;
}

// Ahmet and Fatma Yılmaz; their son Mehmet entered three times (once from a register in
// capitals, once without surname), his wife Zeynep twice, and a few pairs that only look alike.
std::vector<DuplicatePerson> family()
{
    std::vector<DuplicatePerson> f;
    f.push_back(person(1, "Ahmet", "Yılmaz", "0", QDate(1920, 3, 5), "Rize"));
    f.push_back(person(2, "Fatma", "Yılmaz", "1", QDate(1925, 1, 1)));
    auto mehmet = person(3, "Mehmet", "Yılmaz", "0", QDate(1950, 6, 10), "Rize");
    mehmet.father = 1;
    mehmet.mother = 2;
    f.push_back(mehmet);
    auto register_ = person(4, "MEHMET", "YILMAZ", "0", QDate(1950, 6, 11), "RİZE");
    register_.fatherName = u("AHMET");
    register_.motherName = u("FATMA");
    f.push_back(register_);
    auto noSurname = person(5, "Mehmet", "", "0", QDate(1950, 6, 10));
    noSurname.father = 1;
    f.push_back(noSurname);
    auto ayse = person(6, "Ayşe", "Yılmaz", "1", QDate(1952, 1, 1));
    ayse.father = 1;
    ayse.mother = 2;
    f.push_back(ayse);
    f.push_back(person(7, "Ayse", "Kaya", "1", QDate(1952, 2, 2)));
    f.push_back(person(8, "Mehmet", "Yılmaz", "1", QDate(1950, 6, 10)));
    auto son = person(9, "Mehmet", "Yılmaz", "0", QDate(1980, 1, 1));
    son.father = 3;
    f.push_back(son);
    auto zeynep = person(10, "Zeynep", "", "1", QDate(1955, 1, 1));
    zeynep.spouses = {3};
    f.push_back(zeynep);
    auto zeynep2 = person(11, "Zeynep", "Yılmaz", "1", QDate(1955, 1, 1));
    zeynep2.spouseNames = {u("Mehmet")};
    f.push_back(zeynep2);
    f.push_back(person(12, "Şükrü", "Işık", "0", QDate(1930, 1, 1)));
    f.push_back(person(13, "SUKRU", "ISIK", "", QDate(1930, 1, 1)));
    f.push_back(person(14, "Mustafa", "Kaya", "0", QDate(1940, 5, 5)));
    f.push_back(person(15, "Mustfa", "Kaya", "0", QDate(1940, 5, 5)));
    return f;
}

struct Expected {
    qint64 a, b;
    int score;
    const char* reasons;
};

// Best first, as the list shows them at the default threshold.
const Expected kListed[] = {
    {3, 4, 89,
     "ad ve soyad aynı, doğum tarihi bir gün farklı, babasının adı aynı, annesinin adı aynı, doğum yeri aynı"},
    {12, 13, 75, "ad ve soyad aynı, doğum tarihi aynı"},
    {3, 5, 71, "ad aynı, soyad yalnız birinde var, doğum tarihi aynı, babasının adı aynı"},
    {10, 11, 69, "ad aynı, soyad yalnız birinde var, doğum tarihi aynı, eşinin adı aynı"},
    {4, 5, 66, "ad aynı, soyad yalnız birinde var, doğum tarihi bir gün farklı, babasının adı aynı"},
    {14, 15, 65, "soyad aynı, ad benzer, doğum tarihi aynı"},
};

QString text(const DuplicatePair& p)
{
    return QStringLiteral("%1-%2 %3: %4").arg(p.first).arg(p.second).arg(p.score).arg(p.reasonText());
}

QString text(const Expected& e)
{
    return QStringLiteral("%1-%2 %3: %4").arg(e.a).arg(e.b).arg(e.score).arg(u(e.reasons));
}

QStringList texts(const std::vector<DuplicatePair>& pairs)
{
    QStringList l;
    for (const auto& p : pairs)
        l << text(p);
    return l;
}

TEST(DuplicateFinder, ListsThePairsOfTheFamilyBestFirstWithReasons)
{
    QStringList expected;
    for (const Expected& e : kListed)
        expected << text(e);
    EXPECT_EQ(texts(FindDuplicates(family(), {})).join(u("\n")), expected.join(u("\n")));
}

TEST(DuplicateFinder, PairsBelowTheThresholdAndNeverTheSame)
{
    const auto f = family();
    auto byKey = [&](qint64 k) { return f[size_t(k - 1)]; };
    struct Case {
        qint64 a, b;
        int score;
        const char* reasons;
    } cases[] = {
        // Same name, another surname and birthday: a woman's surname may change, so a little.
        {6, 7, 32, "ad aynı, doğum yılı aynı, soyad farklı"},
        {3, 8, 0, "cinsiyet farklı"},
        {3, 9, 0, "ad ve soyad aynı, doğum yılları 30 yıl farklı, babasının adı farklı"},
        {1, 3, 0, "ad farklı"},
    };
    for (const Case& c : cases) {
        auto a = byKey(c.a), b = byKey(c.b);
        // The finder names the parents from their rows; here the test does.
        for (auto* p : {&a, &b}) {
            if (p->father)
                p->fatherName = byKey(p->father).ad;
            if (p->mother)
                p->motherName = byKey(p->mother).ad;
        }
        const DuplicatePair p = ScoreDuplicatePair(a, b);
        EXPECT_EQ(p.score, c.score) << c.a << "-" << c.b;
        EXPECT_EQ(p.reasonText(), u(c.reasons)) << c.a << "-" << c.b;
    }
}

TEST(DuplicateFinder, ThresholdAndNotSamePairsLeavePairsOut)
{
    DuplicateSearchOptions o;
    o.minScore = 70;
    EXPECT_EQ(texts(FindDuplicates(family(), o)), QStringList({text(kListed[0]), text(kListed[1]), text(kListed[2])}));
    o.minScore = kDefaultDuplicateMinScore;
    o.notSamePairs = {MakeDuplicatePairKey(5, 3), MakeDuplicatePairKey(14, 15)};
    EXPECT_EQ(texts(FindDuplicates(family(), o)),
              QStringList({text(kListed[0]), text(kListed[1]), text(kListed[3]), text(kListed[4])}));
}

// A parent and child or two spouses of the same name are never offered, whatever the score.
TEST(DuplicateFinder, LinkedPersonsAreNeverPaired)
{
    std::vector<DuplicatePerson> f;
    auto father = person(1, "Ali", "Kurt", "0", QDate(1950, 1, 1));
    auto son = person(2, "Ali", "Kurt", "0", QDate(1950, 1, 1));
    son.father = 1;
    auto wife = person(3, "Deniz", "Kurt", "", QDate(1960, 1, 1));
    auto husband = person(4, "Deniz", "Kurt", "", QDate(1960, 1, 1));
    husband.spouses = {3};
    f = {father, son, wife, husband};
    EXPECT_TRUE(FindDuplicates(f, {}).empty());
    son.father = 0;
    husband.spouses.clear();
    EXPECT_EQ(FindDuplicates({father, son, wife, husband}, {}).size(), 2u);
}

} // namespace
