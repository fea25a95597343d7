// The relationship between two persons: the shortest chains the search finds in small families
// built here by hand, the Turkish term and chain each gets, the sentence with its endings, and
// bad data (loops, a person as his own father) that must not hang the search.
#include "family/relation/RelationGraph.h"
#include "family/relation/TurkishSuffix.h"

#include <QDate>
#include <QHash>

#include <random>

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// A family in memory: persons by first name, keys given in order.
struct Family {
    RelationGraph g;
    QHash<QString, qint64> keys;
    std::vector<std::pair<qint64, qint64>> marriages;
    bool built = false;

    // sex "0", "1" or "" (unknown); parents by first name; year 0 for no birth date.
    void add(const char* name, const char* sex, const char* father = "", const char* mother = "", int year = 0,
             const char* es = "")
    {
        RelationPerson p;
        p.key = keys.size() + 1;
        p.ad = u(name);
        p.soyad = u("Kaya");
        p.sex = RelationSexOf(u(sex));
        p.dogTar = year ? QDate(year, 1, 1) : QDate();
        p.baba = keys.value(u(father));
        p.anne = keys.value(u(mother));
        p.es = keys.value(u(es));
        keys.insert(u(name), p.key);
        g.addPerson(p);
    }
    void marry(const char* husband, const char* wife)
    {
        marriages.emplace_back(keys.value(u(husband)), keys.value(u(wife)));
    }
    int at(const char* name)
    {
        if (!built) {
            for (const auto& [h, w] : marriages)
                g.addMarriage(h, w);
            g.finish();
            built = true;
        }
        const int i = g.indexOf(keys.value(u(name), -1));
        EXPECT_GE(i, 0) << name;
        return i;
    }
    RelationResult find(const char* a, const char* b) { return FindRelation(g, at(a), at(b)); }
    // The term of the first chain, as the sentence uses it.
    QString term(const char* a, const char* b)
    {
        const RelationResult r = find(a, b);
        return r.chains.empty() ? QStringLiteral("-") : NameRelation(r.chains.front().steps).possessive;
    }
    QString chain(const char* a, const char* b)
    {
        const RelationResult r = find(a, b);
        return r.chains.empty() ? QStringLiteral("-") : RelationChainText(r.chains.front().steps);
    }
};

struct Case {
    const char* a;
    const char* b;
    const char* term;  // possessive, as in "<a>'nın <term>"
    const char* chain; // link by link; nullptr: not checked
};

void checkCases(Family& f, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        EXPECT_EQ(f.term(c.a, c.b), u(c.term)) << c.a << " -> " << c.b;
        if (c.chain) {
            EXPECT_EQ(f.chain(c.a, c.b), u(c.chain)) << c.a << " -> " << c.b;
        }
    }
}

// Three generations on both sides of Mehmet, with birth years for the siblings.
Family bloodFamily()
{
    Family f;
    f.add("İbrahim", "0");
    f.add("Hasan", "0", "İbrahim");
    f.add("Rıza", "0", "İbrahim");
    f.add("Sinan", "0", "Rıza");
    f.add("Tolga", "0", "Sinan");
    f.add("Fatma", "1");
    f.add("Osman", "0");
    f.add("Zeynep", "1");
    f.add("Ali", "0", "Hasan", "Fatma", 1950);
    f.add("Veli", "0", "Hasan", "Fatma", 1948);
    f.add("Ayşe", "1", "Hasan", "Fatma", 1955);
    f.add("Emine", "1", "Osman", "Zeynep", 1952);
    f.add("Mustafa", "0", "Osman", "Zeynep", 1954);
    f.add("Hatice", "1", "Osman", "Zeynep", 1958);
    f.add("Mehmet", "0", "Ali", "Emine", 1975);
    f.add("Elif", "1", "Ali", "Emine", 1972);
    f.add("Can", "0", "Ali", "Emine", 1980);
    f.add("Selma", "1", "Ali", "Emine", 1982);
    f.add("Kerem", "0", "Veli");
    f.add("Derya", "1", "Veli");
    f.add("Burak", "0", "", "Ayşe");
    f.add("Sibel", "1", "", "Ayşe");
    f.add("Selin", "1", "Mustafa");
    f.add("Umut", "0", "Mustafa");
    f.add("Emre", "0", "", "Hatice");
    f.add("Nil", "1", "", "Hatice");
    f.add("Ahmet", "0", "Mehmet");
    f.add("Zehra", "1", "Mehmet");
    f.add("Yusuf", "0", "Ahmet");
    f.add("Arda", "0", "", "Elif");
    f.add("Kuzey", "", "Mehmet"); // sex not recorded
    return f;
}

TEST(Relation, BloodRelativesNamedWithTheirSide)
{
    Family f = bloodFamily();
    checkCases(f, {
                      {"Mehmet", "Ali", "babası", "babası"},
                      {"Mehmet", "Emine", "annesi", "annesi"},
                      {"Ali", "Mehmet", "oğlu", "oğlu"},
                      {"Ali", "Elif", "kızı", nullptr},
                      {"Mehmet", "Kuzey", "çocuğu", "çocuğu"},
                      {"Mehmet", "Elif", "ablası", "kız kardeşi"},
                      {"Can", "Mehmet", "ağabeyi", "erkek kardeşi"},
                      {"Mehmet", "Can", "erkek kardeşi", nullptr},
                      {"Mehmet", "Selma", "kız kardeşi", nullptr},
                      {"Mehmet", "Hasan", "baba tarafından dedesi", "babasının babası"},
                      {"Mehmet", "Osman", "anne tarafından dedesi", "annesinin babası"},
                      {"Mehmet", "Fatma", "babaannesi", nullptr},
                      {"Mehmet", "Zeynep", "anneannesi", nullptr},
                      {"Mehmet", "İbrahim", "büyük dedesi", "babasının babasının babası"},
                      {"Hasan", "Mehmet", "torunu", "oğlunun oğlu"},
                      {"Ali", "Yusuf", "torununun oğlu", "oğlunun oğlunun oğlu"},
                      {"Mehmet", "Veli", "amcası", "babasının erkek kardeşi"},
                      {"Mehmet", "Ayşe", "halası", nullptr},
                      {"Mehmet", "Mustafa", "dayısı", nullptr},
                      {"Mehmet", "Hatice", "teyzesi", nullptr},
                      {"Mehmet", "Kerem", "amca oğlu", "babasının erkek kardeşinin oğlu"},
                      {"Mehmet", "Derya", "amca kızı", nullptr},
                      {"Mehmet", "Burak", "hala oğlu", nullptr},
                      {"Mehmet", "Sibel", "hala kızı", nullptr},
                      {"Mehmet", "Umut", "dayı oğlu", nullptr},
                      {"Mehmet", "Selin", "dayı kızı", nullptr},
                      {"Mehmet", "Emre", "teyze oğlu", nullptr},
                      {"Mehmet", "Nil", "teyze kızı", nullptr},
                      {"Mehmet", "Arda", "yeğeni", "kız kardeşinin oğlu"},
                      {"Veli", "Mehmet", "yeğeni", nullptr},
                      {"Mehmet", "Tolga", "dedesinin kardeşinin torunu", nullptr},
                      {"Mehmet", "Rıza", "dedesinin erkek kardeşi", nullptr},
                      {"Ali", "Sinan", "amca oğlu", nullptr},
                      {"Ali", "Tolga", "amcasının torunu", nullptr},
                      {"Yusuf", "İbrahim", "büyük dedesinin dedesi", nullptr},
                      {"Sinan", "Hasan", "amcası", nullptr},
                      {"Arda", "Zeynep", "anneannesinin annesi", nullptr},
                  });
}

TEST(Relation, FullSiblingsThroughBothParentsAreOneChain)
{
    Family f = bloodFamily();
    const RelationResult r = f.find("Mehmet", "Elif");
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.links, 2);
    ASSERT_EQ(r.chains.size(), 1u);
    EXPECT_EQ(r.chains[0].steps[0].sibling, SiblingKind::Full);
    EXPECT_EQ(r.chains[0].reached, std::vector<int>{f.at("Elif")});
    // Cousins: through the grandfather and the grandmother, still one chain.
    EXPECT_EQ(f.find("Mehmet", "Kerem").chains.size(), 1u);
}

// Mehmet married Ayşe; his parents, brother Ali (married Derya) and sister Zeynep (married Burak);
// her sister Elif (married Kaan) and brother Can; their son Ozan married Selin, daughter of Orhan
// and Sevim.
Family inLawFamily()
{
    Family f;
    f.add("Hüseyin", "0");
    f.add("Nuran", "1");
    f.add("Mehmet", "0", "Hüseyin", "Nuran");
    f.add("Ali", "0", "Hüseyin", "Nuran");
    f.add("Zeynep", "1", "Hüseyin", "Nuran");
    f.add("Cemil", "0");
    f.add("Leyla", "1");
    f.add("Ayşe", "1", "Cemil", "Leyla");
    f.add("Elif", "1", "Cemil", "Leyla");
    f.add("Can", "0", "Cemil", "Leyla");
    f.add("Derya", "1", "", "", 0, "Ali"); // childless, linked through ES_KOD
    f.add("Burak", "0");
    f.add("Kaan", "0", "", "", 0, "Elif");
    f.add("Ozan", "0", "Mehmet", "Ayşe");
    f.add("Orhan", "0");
    f.add("Sevim", "1");
    f.add("Selin", "1", "Orhan", "Sevim");
    f.add("Gizem", "1", "Ali", "Derya");
    f.marry("Burak", "Zeynep");
    f.marry("Ozan", "Selin");
    return f;
}

TEST(Relation, InLawsEachByItsOwnTerm)
{
    Family f = inLawFamily();
    checkCases(f, {
                      {"Ayşe", "Mehmet", "kocası", "eşi"},
                      {"Mehmet", "Ayşe", "karısı", "eşi"},
                      {"Ayşe", "Zeynep", "görümcesi", "eşinin kız kardeşi"},
                      {"Zeynep", "Ayşe", "yengesi", "erkek kardeşinin eşi"},
                      {"Mehmet", "Elif", "baldızı", "eşinin kız kardeşi"},
                      {"Ayşe", "Ali", "kayınbiraderi", "eşinin erkek kardeşi"},
                      {"Mehmet", "Can", "kayınbiraderi", nullptr},
                      {"Ayşe", "Hüseyin", "kayınpederi", "eşinin babası"},
                      {"Ayşe", "Nuran", "kayınvalidesi", nullptr},
                      {"Ayşe", "Derya", "eltisi", "eşinin erkek kardeşinin eşi"},
                      {"Derya", "Ayşe", "eltisi", nullptr},
                      {"Mehmet", "Kaan", "bacanağı", "eşinin kız kardeşinin eşi"},
                      {"Kaan", "Mehmet", "bacanağı", nullptr},
                      {"Mehmet", "Burak", "eniştesi", "kız kardeşinin eşi"},
                      {"Mehmet", "Derya", "yengesi", nullptr},
                      {"Gizem", "Burak", "eniştesi", "babasının kız kardeşinin eşi"},
                      {"Ozan", "Derya", "yengesi", "babasının erkek kardeşinin eşi"},
                      {"Mehmet", "Selin", "gelini", "oğlunun eşi"},
                      {"Orhan", "Ozan", "damadı", "kızının eşi"},
                      {"Mehmet", "Orhan", "dünürü", "oğlunun eşinin babası"},
                      {"Sevim", "Ayşe", "dünürü", nullptr},
                      {"Selin", "Mehmet", "kayınpederi", nullptr},
                      {"Hüseyin", "Selin", "torununun eşi", nullptr},
                      {"Ayşe", "Gizem", "kayınbiraderinin kızı", nullptr},
                      {"Ali", "Can", "yengesinin erkek kardeşi", nullptr},
                  });
}

// Ali had Can with Ayşe and Deniz with Fatma; Fatma brought Efe from Hakan; Ayşe had Mert with
// Orhan. Ali and Fatma married without a stored link other than the child.
Family stepFamily()
{
    Family f;
    f.add("Ali", "0");
    f.add("Ayşe", "1");
    f.add("Fatma", "1");
    f.add("Hakan", "0");
    f.add("Orhan", "0");
    f.add("Can", "0", "Ali", "Ayşe", 1990);
    f.add("Deniz", "1", "Ali", "Fatma", 1995);
    f.add("Efe", "0", "Hakan", "Fatma", 1988);
    f.add("Mert", "0", "Orhan", "Ayşe", 1996);
    f.add("Pelin", "1", "Ali", "", 1999); // mother not recorded
    return f;
}

TEST(Relation, HalfAndStepRelatives)
{
    Family f = stepFamily();
    checkCases(f, {
                      {"Can", "Deniz", "baba bir kardeşi", "baba bir kardeşi"},
                      {"Can", "Mert", "anne bir kardeşi", "anne bir kardeşi"},
                      {"Can", "Fatma", "üvey annesi", "babasının eşi"},
                      {"Can", "Orhan", "üvey babası", "annesinin eşi"},
                      {"Fatma", "Can", "üvey oğlu", "eşinin oğlu"},
                      {"Ali", "Efe", "üvey oğlu", nullptr},
                      {"Ayşe", "Deniz", "üvey kızı", nullptr},
                      {"Can", "Efe", "üvey kardeşi", "babasının eşinin oğlu"},
                      {"Deniz", "Mert", "üvey kardeşi", "babasının eşinin oğlu"},
                      // A missing mother leaves full or half open: no "baba bir".
                      {"Can", "Pelin", "kız kardeşi", "kız kardeşi"},
                  });
}

// Sexes and birth dates left empty give the neutral words, never a wrong term.
TEST(Relation, UnknownSexGivesTheNeutralChain)
{
    Family f;
    f.add("Baba", "0");
    f.add("Anne", "1");
    f.add("Ego", "0", "Baba", "Anne");
    f.add("Kardes", "", "Baba", "Anne");
    f.add("Abla", "1", "Baba", "Anne"); // no dates
    f.add("Es", "", "", "", 0, "Ego");
    f.add("Torun", "", "Kardes");
    Family g;
    g.add("Dede", "0");
    g.add("Amca", "", "Dede");
    g.add("Baba", "0", "Dede");
    g.add("Ego", "1", "Baba");
    g.add("Kuzen", "0", "Amca");
    checkCases(f, {
                      {"Ego", "Kardes", "kardeşi", "kardeşi"},
                      {"Ego", "Abla", "kardeşi", "kız kardeşi"},
                      {"Ego", "Es", "eşi", "eşi"},
                      {"Ego", "Torun", "yeğeni", "kardeşinin çocuğu"},
                  });
    checkCases(g, {
                      {"Ego", "Amca", "babasının kardeşi", "babasının kardeşi"},
                      {"Ego", "Kuzen", "babasının kardeşinin oğlu", nullptr},
                      // The father's link makes Amca his father whatever his sex: Baba is an amca.
                      {"Kuzen", "Ego", "amca kızı", nullptr},
                  });
}

TEST(Relation, SpouseOfUnknownSexKeepsTheChain)
{
    Family f;
    f.add("Baba", "0");
    f.add("Anne", "1");
    f.add("Kiz", "1", "Baba", "Anne");
    f.add("Cocuk", "", "Baba", "Anne");
    f.add("Es", "1", "", "", 0, "Cocuk");
    f.add("Damat", "0", "", "", 0, "Kiz");
    f.add("Ogul", "0", "Baba", "Anne");
    f.add("Gelin", "", "", "", 0, "Ogul");
    checkCases(f, {
                      // Neither görümce nor baldız without the spouse's sex.
                      {"Es", "Kiz", "eşinin kız kardeşi", "eşinin kız kardeşi"},
                      {"Es", "Baba", "kayınpederi", nullptr},
                      {"Baba", "Es", "çocuğunun eşi", nullptr},
                      {"Es", "Damat", "eşinin eniştesi", nullptr},
                      // The husband's sex decides görümce, whatever the wife's row says.
                      {"Gelin", "Kiz", "görümcesi", nullptr},
                      {"Kiz", "Gelin", "erkek kardeşinin eşi", nullptr},
                  });
}

// Two brothers married two sisters: their children are cousins twice over. With a cousin
// marriage on top, the grandson reaches his great-grandfather through both parents.
Family doubleCousins(bool cousinMarriage)
{
    Family f;
    f.add("Dede1", "0");
    f.add("Nine1", "1");
    f.add("Dede2", "0");
    f.add("Nine2", "1");
    f.add("Ali", "0", "Dede1", "Nine1");
    f.add("Veli", "0", "Dede1", "Nine1");
    f.add("Ayşe", "1", "Dede2", "Nine2");
    f.add("Fatma", "1", "Dede2", "Nine2");
    f.add("Can", "0", "Ali", "Ayşe");
    f.add("Cem", "0", "Veli", "Fatma");
    if (cousinMarriage) {
        f.add("Kız", "1", "Veli", "Fatma");
        f.add("Torun", "0", "Can", "Kız");
    }
    return f;
}

TEST(Relation, PedigreeCollapseGivesEveryShortestChain)
{
    Family f = doubleCousins(false);
    const RelationResult r = f.find("Can", "Cem");
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.links, 4);
    ASSERT_EQ(r.chains.size(), 2u);
    QStringList terms;
    for (const RelationChain& c : r.chains)
        terms << NameRelation(c.steps).possessive;
    terms.sort();
    EXPECT_EQ(terms, (QStringList{u("amca oğlu"), u("teyze oğlu")}));

    Family m = doubleCousins(true);
    // The wife who is also a cousin: the marriage is the shortest link, and her brother is now
    // a brother-in-law before he is a cousin.
    EXPECT_EQ(m.term("Can", "Kız"), u("karısı"));
    EXPECT_EQ(m.term("Can", "Cem"), u("kayınbiraderi"));
    EXPECT_EQ(m.term("Torun", "Cem"), u("dayısı"));
    const RelationResult up = m.find("Torun", "Dede1");
    ASSERT_EQ(up.chains.size(), 2u);
    EXPECT_EQ(RelationChainText(up.chains[0].steps), u("babasının babasının babası"));
    EXPECT_EQ(RelationChainText(up.chains[1].steps), u("annesinin babasının babası"));
}

// One searcher asked many questions in a row answers each as a fresh one would: nothing of an
// earlier question is left in its work arrays.
TEST(Relation, SearcherReusedAnswersLikeAFreshOne)
{
    Family f = bloodFamily();
    f.at("Mehmet");
    RelationSearcher searcher(f.g);
    int compared = 0;
    for (int a = 0; a < f.g.size(); ++a)
        for (int b = f.g.size() - 1; b >= 0; --b) {
            const RelationResult reused = searcher.find(a, b);
            const RelationResult fresh = FindRelation(f.g, a, b);
            ASSERT_EQ(reused.found, fresh.found) << a << " " << b;
            ASSERT_EQ(reused.links, fresh.links) << a << " " << b;
            ASSERT_EQ(reused.chains.size(), fresh.chains.size()) << a << " " << b;
            for (size_t i = 0; i < fresh.chains.size(); ++i)
                ASSERT_EQ(reused.chains[i].path, fresh.chains[i].path) << a << " " << b;
            ++compared;
        }
    EXPECT_EQ(compared, f.g.size() * f.g.size());
}

// Many questions from one person, with that person's side grown once, answer exactly as each
// question asked alone: the same chains in the same order, so the same sentence. The family is
// made at random with cousins marrying, half siblings, spouse links and persons without parents,
// so that many questions have several shortest chains, some more than are kept.
TEST(Relation, QuestionsFromOnePersonAnswerAsAlone)
{
    std::mt19937 engine(20261213); // the engine's output is the same everywhere
    auto below = [&engine](int k) { return int(engine() % unsigned(k)); };
    auto chance = [&below](int percent) { return below(100) < percent; };
    RelationGraph g;
    const int n = 700;
    std::vector<RelSex> sexes;
    for (int i = 0; i < n; ++i) {
        RelationPerson p;
        p.key = i + 1;
        p.ad = u("P") + QString::number(i);
        p.sex = chance(50) ? RelSex::Male : RelSex::Female;
        p.dogTar = QDate(1800 + i / 5, 1 + below(12), 1);
        auto earlier = [&](RelSex sex) -> qint64 {
            for (int tries = 0; i > 10 && tries < 20; ++tries) {
                const int j = std::max(0, i - 1 - below(std::min(i, 120)));
                if (sexes[size_t(j)] == sex)
                    return j + 1;
            }
            return 0;
        };
        if (!chance(15)) {
            p.baba = earlier(RelSex::Male);
            p.anne = earlier(RelSex::Female);
        }
        if (chance(5))
            p.es = 1 + below(n);
        sexes.push_back(p.sex);
        g.addPerson(p);
    }
    for (int m = 0; m < n / 10; ++m)
        g.addMarriage(1 + below(n), 1 + below(n));
    g.finish();
    RelationSearcher alone(g), shared(g);
    int several = 0, cut = 0;
    for (const int a : {0, 350, n - 1}) {
        const RelationSearcher::From from(g, a);
        for (int b = 0; b < n; ++b)
            for (const int keep : {64, 3}) { // 3: the limit on chains kept is reached too
                const RelationResult want = alone.find(a, b, keep);
                const RelationResult got = shared.find(from, b, keep);
                ASSERT_EQ(got.found, want.found) << a << " " << b;
                ASSERT_EQ(got.samePerson, want.samePerson) << a << " " << b;
                ASSERT_EQ(got.links, want.links) << a << " " << b;
                ASSERT_EQ(got.truncated, want.truncated) << a << " " << b;
                ASSERT_EQ(got.chains.size(), want.chains.size()) << a << " " << b;
                for (size_t c = 0; c < want.chains.size(); ++c) {
                    ASSERT_EQ(got.chains[c].path, want.chains[c].path) << a << " " << b << " " << c;
                    ASSERT_TRUE(got.chains[c].steps == want.chains[c].steps) << a << " " << b << " " << c;
                }
                several += want.chains.size() > 1;
                cut += want.truncated;
            }
    }
    // The family must hold what the comparison is about.
    EXPECT_GT(several, 100);
    EXPECT_GT(cut, 0);
    EXPECT_FALSE(alone.find(RelationSearcher::From(g, -1).person(), 3).found);
}

TEST(Relation, LoopsInBadDataEndTheSearch)
{
    // 1's father is 3, 3's is 2, 2's is 1: a loop of fathers. 4 is his own father, mother and
    // spouse; 5 is married to himself and to a key nobody has.
    RelationGraph g;
    const qint64 fathers[] = {3, 1, 2, 4, 0};
    for (int i = 0; i < 5; ++i) {
        RelationPerson p;
        p.key = i + 1;
        p.ad = QString(QChar('A' + i));
        p.sex = RelSex::Male;
        p.baba = fathers[i];
        p.anne = i == 3 ? 4 : 0;
        p.es = i == 3 ? 4 : 0;
        g.addPerson(p);
    }
    g.addMarriage(5, 5);
    g.addMarriage(77, 5);
    g.finish();
    const RelationResult r = FindRelation(g, g.indexOf(1), g.indexOf(2));
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.links, 1);
    EXPECT_FALSE(FindRelation(g, g.indexOf(1), g.indexOf(4)).found);
    EXPECT_FALSE(FindRelation(g, g.indexOf(4), g.indexOf(5)).found);
    EXPECT_TRUE(FindRelation(g, g.indexOf(4), g.indexOf(4)).samePerson);
    EXPECT_FALSE(FindRelation(g, -1, 0).found);
    EXPECT_TRUE(g.spouses(g.indexOf(4)).empty());
    EXPECT_TRUE(g.spouses(g.indexOf(5)).empty());
    // Every chain inside the loop is found and named without running on.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            if (a != b) {
                const RelationResult loop = FindRelation(g, a, b);
                ASSERT_TRUE(loop.found);
                for (const RelationChain& c : loop.chains)
                    EXPECT_FALSE(RelationSentence(u("A"), u("B"), c.steps).isEmpty());
            }
}

TEST(Relation, NoLinkAtAll)
{
    Family f;
    f.add("Ali", "0");
    f.add("Ayşe", "1");
    f.add("Can", "0", "Ali");
    const RelationResult r = f.find("Can", "Ayşe");
    EXPECT_FALSE(r.found);
    EXPECT_TRUE(r.chains.empty());
    EXPECT_EQ(RelationSentence(u("Can Kaya"), u("Ayşe Kaya"), {}),
              u("Aralarında kayıtlı bir akrabalık bağı bulunamadı."));
}

TEST(Relation, SentenceFollowsSuffixHarmony)
{
    Family f = inLawFamily();
    const RelationResult r = f.find("Ayşe", "Zeynep");
    ASSERT_FALSE(r.chains.empty());
    EXPECT_EQ(RelationSentence(u("Mehmet Kaya"), u("Ayşe Yılmaz"), r.chains.front().steps),
              u("Ayşe Yılmaz, Mehmet Kaya'nın görümcesidir."));
    Family b = bloodFamily();
    EXPECT_EQ(RelationSentence(u("Ali"), u("Mustafa"), b.find("Mehmet", "Mustafa").chains.front().steps),
              u("Mustafa, Ali'nin dayısıdır."));
    EXPECT_EQ(RelationSentence(u("Kemal Öztürk"), u("Ahmet"), b.find("Mehmet", "Ahmet").chains.front().steps),
              u("Ahmet, Kemal Öztürk'ün oğludur."));
    EXPECT_EQ(RelationSentence(u("Umut Koç"), u("Kerem"), b.find("Mehmet", "Kerem").chains.front().steps),
              u("Kerem, Umut Koç'un amca oğludur."));
}

TEST(Relation, SuffixEndings)
{
    const struct {
        const char* name;
        const char* genitive;
    } proper[] = {
        {"Mehmet Kaya", "Mehmet Kaya'nın"},
        {"Ali", "Ali'nin"},
        {"Mehmet", "Mehmet'in"},
        {"Yılmaz", "Yılmaz'ın"},
        {"Öztürk", "Öztürk'ün"},
        {"Koç", "Koç'un"},
        {"Ümmü", "Ümmü'nün"},
        {"Kemal", "Kemal'in"},
        {"Oğuz Doğru", "Oğuz Doğru'nun"},
        {"IŞIK", "IŞIK'ın"},
        {"Kişi 12", "Kişi 12'nin"},
        {"Kişi 10", "Kişi 10'un"},
        {"Kişi 40", "Kişi 40'ın"},
        {"Kişi 1000", "Kişi 1000'in"},
        {"Kişi 3", "Kişi 3'ün"},
        {"Kişi 6", "Kişi 6'nın"},
    };
    for (const auto& c : proper)
        EXPECT_EQ(turkish::ProperGenitive(u(c.name)), u(c.genitive));
    EXPECT_EQ(turkish::Genitive(u("babası")), u("babasının"));
    EXPECT_EQ(turkish::Genitive(u("kardeş")), u("kardeşin"));
    EXPECT_EQ(turkish::Genitive(u("oğlu")), u("oğlunun"));
    EXPECT_EQ(turkish::Genitive(u("görümcesi")), u("görümcesinin"));
    const struct {
        const char* word;
        const char* copula;
    } copula[] = {
        {"görümcesi", "görümcesidir"}, {"oğlu", "oğludur"},   {"dayısı", "dayısıdır"}, {"torunu", "torunudur"},
        {"bacanağı", "bacanağıdır"},   {"kitap", "kitaptır"}, {"gül", "güldür"},       {"türk", "türktür"},
    };
    for (const auto& c : copula)
        EXPECT_EQ(turkish::Copula(u(c.word)), u(c.copula));
}

} // namespace
