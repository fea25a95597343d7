#pragma once
// Pairs of persons that are probably the same person entered twice (a GEDCOM import, two
// relatives typing the same grandparents): candidates found by blocking, so that a large family
// is not compared pair by pair, then scored from names, dates, gender, the parents' and spouses'
// names and the birth place. No database: the persons come as plain rows.
#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// One person as the search needs it. Names are as stored; the search folds them itself.
struct DuplicatePerson {
    qint64 key = 0;
    QString ad, soyad;
    QString gender; // CINSIYET as stored: "0" man, "1" woman, anything else unknown
    QDate birth, death;
    QString birthPlace;
    qint64 father = 0, mother = 0; // 0: none
    QList<qint64> spouses;         // ES_KOD either way and the marriages
    // Filled by the finder from the keys above when empty (tests may give them directly).
    QString fatherName, motherName;
    QStringList spouseNames;
};

struct DuplicatePair {
    qint64 first = 0, second = 0; // first < second
    int score = 0;                // 0..100
    QStringList reasons;          // Turkish, strongest first: "ad ve soyad aynı", ...
    QString reasonText() const;   // the reasons joined with ", "
};

// The key of an unordered pair, for the "not the same" set: the smaller key first.
using DuplicatePairKey = std::pair<qint64, qint64>;
DuplicatePairKey MakeDuplicatePairKey(qint64 a, qint64 b);

struct DuplicateSearchOptions {
    int minScore = 60;                   // pairs below are not listed
    QSet<DuplicatePairKey> notSamePairs; // of pairs marked "Farklı Kişiler"
};

// The default of the user's threshold.
constexpr int kDefaultDuplicateMinScore = 60;

// Every pair at or above the threshold, best first (equal scores by the keys). A pair where one
// is the other's parent or spouse is never listed: merging it is refused anyway.
std::vector<DuplicatePair> FindDuplicates(std::vector<DuplicatePerson> persons, const DuplicateSearchOptions& options);

// The score of one pair and why (exposed for the merge window and the tests); score 0 with the
// reason when the two can never be one ("cinsiyet farklı").
DuplicatePair ScoreDuplicatePair(const DuplicatePerson& a, const DuplicatePerson& b);
