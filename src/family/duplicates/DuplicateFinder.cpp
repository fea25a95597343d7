#include "family/duplicates/DuplicateFinder.h"

#include "family/names/NameFolding.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

constexpr int kNoYear = -100000;

// A person with everything the comparison reads folded once.
struct Prepared {
    qint64 key = 0;
    QString ad, soyad, place; // folded
    QStringList adWords;      // folded words of the first name
    int gender = -1;          // 0 man, 1 woman, -1 unknown
    int year = kNoYear;       // birth year
    qint64 day = 0;           // birth as a Julian day, 0 when unknown
    qint64 death = 0;         // death as a Julian day
    QString father, mother;   // folded first names of the parents
    QStringList spouses;      // folded first names of the spouses
    qint64 fatherKey = 0, motherKey = 0;
    QList<qint64> spouseKeys;
};

int genderOf(const QString& stored)
{
    const QString g = stored.trimmed();
    return g == QLatin1String("0") ? 0 : g == QLatin1String("1") ? 1 : -1;
}

QString firstWord(const QString& name)
{
    const QStringList w = FoldTurkishNameWords(name);
    return w.isEmpty() ? QString() : w.front();
}

Prepared prepare(const DuplicatePerson& p)
{
    Prepared r;
    r.key = p.key;
    r.ad = FoldTurkishName(p.ad);
    r.adWords = FoldTurkishNameWords(p.ad);
    r.soyad = FoldTurkishName(p.soyad);
    r.place = FoldTurkishName(p.birthPlace);
    r.gender = genderOf(p.gender);
    if (p.birth.isValid()) {
        r.year = p.birth.year();
        r.day = p.birth.toJulianDay();
    }
    if (p.death.isValid())
        r.death = p.death.toJulianDay();
    // A parent is named by the first word alone: registers often drop a second name.
    r.father = firstWord(p.fatherName);
    r.mother = firstWord(p.motherName);
    for (const QString& s : p.spouseNames)
        if (const QString w = firstWord(s); !w.isEmpty())
            r.spouses << w;
    r.fatherKey = p.father;
    r.motherKey = p.mother;
    r.spouseKeys = p.spouses;
    return r;
}

bool namesNear(const Prepared& a, const Prepared& b)
{
    if (FoldedNamesNear(a.ad, b.ad))
        return true;
    // "Ali Rıza" and "Rıza": one name is a word of the other.
    if (a.adWords.size() != b.adWords.size()) {
        const QStringList& shorter = a.adWords.size() < b.adWords.size() ? a.adWords : b.adWords;
        const QStringList& longer = a.adWords.size() < b.adWords.size() ? b.adWords : a.adWords;
        return shorter.size() == 1 && longer.contains(shorter.front());
    }
    return false;
}

bool directlyLinked(const Prepared& a, const Prepared& b)
{
    return a.fatherKey == b.key || a.motherKey == b.key || b.fatherKey == a.key || b.motherKey == a.key
           || a.spouseKeys.contains(b.key) || b.spouseKeys.contains(a.key);
}

// The reasons in the order they are shown: what agrees, then what differs. Written only for the
// pairs that are listed; the search scores millions of pairs it throws away.
struct Reasons {
    bool wanted;
    QStringList plus, minus;
    void agree(const char* text)
    {
        if (wanted)
            plus << u(text);
    }
    void differ(const QString& text)
    {
        if (wanted)
            minus << text;
    }
};

// One relative's name compared: +points when both are known and agree, -penalty when both are
// known and differ, nothing when either is unknown.
void compareRelative(const QString& x, const QString& y, int points, int penalty, const char* same, const char* differ,
                     int& score, Reasons& r)
{
    if (x.isEmpty() || y.isEmpty())
        return;
    if (x == y || FoldedNamesNear(x, y)) {
        score += points;
        r.agree(same);
    } else {
        score -= penalty;
        if (r.wanted)
            r.differ(u(differ));
    }
}

DuplicatePair score(const Prepared& a, const Prepared& b, bool withReasons = true)
{
    DuplicatePair pair;
    pair.first = std::min(a.key, b.key);
    pair.second = std::max(a.key, b.key);
    if (a.gender >= 0 && b.gender >= 0 && a.gender != b.gender) {
        pair.reasons << u("cinsiyet farklı");
        return pair;
    }
    int s = 0;
    Reasons r{withReasons, {}, {}};

    // Names: the first name must agree or nearly; a missing surname counts a little, as many old
    // persons and most imported ones have none.
    const bool adSame = !a.ad.isEmpty() && a.ad == b.ad;
    const bool adNear = !adSame && !a.ad.isEmpty() && !b.ad.isEmpty() && namesNear(a, b);
    if (!adSame && !adNear) {
        pair.reasons << u("ad farklı");
        return pair;
    }
    const bool soyadKnown = !a.soyad.isEmpty() && !b.soyad.isEmpty();
    const bool soyadSame = soyadKnown && a.soyad == b.soyad;
    const bool soyadNear = soyadKnown && !soyadSame && FoldedNamesNear(a.soyad, b.soyad);
    s += adSame ? 30 : 20;
    if (soyadSame) {
        s += 20;
        r.agree(adSame ? "ad ve soyad aynı" : "soyad aynı, ad benzer");
    } else {
        r.agree(adSame ? "ad aynı" : "ad benzer");
        if (soyadNear) {
            s += 14;
            r.agree("soyad benzer");
        } else if (!soyadKnown) {
            if (!a.soyad.isEmpty() || !b.soyad.isEmpty()) {
                s += 8;
                r.agree("soyad yalnız birinde var");
            }
        } else {
            // Women often carry the husband's surname on one record and the father's on the other.
            s -= a.gender == 1 || b.gender == 1 ? 10 : 25;
            r.differ(u("soyad farklı"));
        }
    }

    // Birth: a day or a year apart still counts, as registers and memories slip by that much.
    if (a.day != 0 && b.day != 0) {
        const qint64 days = std::llabs(a.day - b.day);
        const int years = std::abs(a.year - b.year);
        if (days == 0) {
            s += 25;
            r.agree("doğum tarihi aynı");
        } else if (days == 1) {
            s += 20;
            r.agree("doğum tarihi bir gün farklı");
        } else if (years == 0) {
            s += 12;
            r.agree("doğum yılı aynı");
        } else if (years == 1) {
            s += 6;
            r.agree("doğum yılı bir yıl farklı");
        } else {
            s -= 40;
            r.differ(u("doğum yılları %1 yıl farklı").arg(years));
        }
    }
    if (a.death != 0 && b.death != 0) {
        const qint64 days = std::llabs(a.death - b.death);
        if (days <= 1) {
            s += 8;
            r.agree("ölüm tarihi aynı");
        } else if (days > 400) {
            s -= 20;
            r.differ(u("ölüm tarihi farklı"));
        }
    }

    compareRelative(a.father, b.father, 8, 10, "babasının adı aynı", "babasının adı farklı", s, r);
    compareRelative(a.mother, b.mother, 8, 10, "annesinin adı aynı", "annesinin adı farklı", s, r);
    if (!a.spouses.isEmpty() && !b.spouses.isEmpty()) {
        bool shared = false;
        for (const QString& x : a.spouses)
            shared = shared || b.spouses.contains(x);
        if (shared) {
            s += 6;
            r.agree("eşinin adı aynı");
        }
    }
    if (!a.place.isEmpty() && !b.place.isEmpty()) {
        if (a.place == b.place) {
            s += 3;
            r.agree("doğum yeri aynı");
        } else {
            s -= 3;
            r.differ(u("doğum yeri farklı"));
        }
    }
    pair.score = std::clamp(s, 0, 100);
    pair.reasons = r.plus + r.minus;
    return pair;
}

// The persons sorted by birth year within each group; every person is compared with those of
// the group born within a year of him (and the persons without a birth date with all of it).
template <typename Visit>
void walkGroups(const std::vector<Prepared>& persons, const QHash<QString, std::vector<int>>& groups, Visit visit)
{
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const std::vector<int>& g = it.value();
        for (size_t i = 0; i < g.size(); ++i) {
            const Prepared& a = persons[size_t(g[i])];
            for (size_t j = i + 1; j < g.size(); ++j) {
                const Prepared& b = persons[size_t(g[j])];
                if (a.year != kNoYear && b.year != kNoYear && b.year - a.year > 1)
                    break;
                visit(g[i], g[j]);
            }
        }
    }
}

} // namespace

QString DuplicatePair::reasonText() const { return reasons.join(QStringLiteral(", ")); }

DuplicatePairKey MakeDuplicatePairKey(qint64 a, qint64 b) { return {std::min(a, b), std::max(a, b)}; }

DuplicatePair ScoreDuplicatePair(const DuplicatePerson& a, const DuplicatePerson& b)
{
    return score(prepare(a), prepare(b));
}

std::vector<DuplicatePair> FindDuplicates(std::vector<DuplicatePerson> persons, const DuplicateSearchOptions& options)
{
    // Parents' and spouses' names from their rows, where the caller gave the keys only.
    QHash<qint64, int> index;
    index.reserve(qsizetype(persons.size()));
    for (size_t i = 0; i < persons.size(); ++i)
        index.insert(persons[i].key, int(i));
    auto nameOf = [&](qint64 key) {
        const auto it = index.constFind(key);
        return it == index.cend() ? QString() : persons[size_t(it.value())].ad;
    };
    std::vector<Prepared> prepared;
    prepared.reserve(persons.size());
    for (DuplicatePerson& p : persons) {
        if (p.fatherName.isEmpty() && p.father != 0)
            p.fatherName = nameOf(p.father);
        if (p.motherName.isEmpty() && p.mother != 0)
            p.motherName = nameOf(p.mother);
        if (p.spouseNames.isEmpty())
            for (qint64 s : p.spouses)
                p.spouseNames << nameOf(s);
        prepared.push_back(prepare(p));
    }

    // Blocks: the folded first name (a Turkish-letter typo folds away), and the folded surname
    // for a first name typed with another slip. A person without a first name is never offered.
    QHash<QString, std::vector<int>> byName, bySurname;
    for (size_t i = 0; i < prepared.size(); ++i) {
        const Prepared& p = prepared[i];
        if (p.ad.isEmpty())
            continue;
        byName[p.ad].push_back(int(i));
        for (const QString& w : p.adWords)
            if (w != p.ad)
                byName[w].push_back(int(i));
        if (!p.soyad.isEmpty())
            bySurname[p.soyad].push_back(int(i));
    }
    auto byYear = [&](int x, int y) {
        const Prepared &a = prepared[size_t(x)], &b = prepared[size_t(y)];
        // Persons without a birth date last, so that the window's break never passes them.
        const bool ua = a.year == kNoYear, ub = b.year == kNoYear;
        return ua != ub ? ub : a.year != b.year ? a.year < b.year : x < y;
    };
    for (auto* groups : {&byName, &bySurname})
        for (auto it = groups->begin(); it != groups->end(); ++it)
            std::sort(it.value().begin(), it.value().end(), byYear);

    // A pair met in two blocks (a name of two words) is listed once.
    QSet<DuplicatePairKey> seen;
    std::vector<DuplicatePair> found;
    auto consider = [&](int x, int y) {
        const Prepared &a = prepared[size_t(x)], &b = prepared[size_t(y)];
        if (a.key == b.key || directlyLinked(a, b))
            return;
        DuplicatePair pair = score(a, b, false);
        if (pair.score < options.minScore || pair.score <= 0)
            return;
        const DuplicatePairKey pk{pair.first, pair.second};
        if (options.notSamePairs.contains(pk) || seen.contains(pk))
            return;
        seen.insert(pk);
        found.push_back(score(a, b));
    };
    walkGroups(prepared, byName, consider);
    // In the surname blocks only first names that differ a little are new candidates.
    walkGroups(prepared, bySurname, [&](int x, int y) {
        const Prepared &a = prepared[size_t(x)], &b = prepared[size_t(y)];
        if (a.ad != b.ad && std::abs(a.ad.size() - b.ad.size()) <= 1 && namesNear(a, b))
            consider(x, y);
    });
    std::sort(found.begin(), found.end(), [](const DuplicatePair& x, const DuplicatePair& y) {
        return x.score != y.score ? x.score > y.score : x.first != y.first ? x.first < y.first : x.second < y.second;
    });
    return found;
}
