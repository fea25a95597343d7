#pragma once
// The family shared as one web page: which persons go in, how much of the living is shown, and
// the data the page reads (JSON), with each person's relationship to the person the family is
// shared around named by the relationship search. No database, no widgets.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

// One KISI row as the page needs it. Links are keys; 0 means none.
struct SharePerson {
    qint64 key = 0;
    QString ad, soyad, lakap, aileAd;
    QString cinsiyet; // "0" man, "1" woman
    QDate dogTar, olTar;
    QString dogYer;
    QString kNot, eNot, sNot, tNot; // personal, education, health and trade remarks
    qint64 baba = 0, anne = 0, es = 0;
};

// One EVLILIK row.
struct ShareMarriage {
    qint64 husband = 0, wife = 0;
    QDate evTar, ayrTar;
    QString yer, note;
};

struct ShareFamily {
    std::vector<SharePerson> persons;
    std::vector<ShareMarriage> marriages;
    // Photographs already made small, as "data:image/jpeg;base64,..." by key; none unless asked.
    QHash<qint64, QString> photos;
};

enum class ShareSelection { All, Keys, Descendants, Ancestors, Both };
enum class ShareLiving { Show, Initials, Hide };

// The remarks a family may choose to share; none go in unless chosen.
enum ShareRemark {
    RemarkPersonal = 1,
    RemarkEducation = 2,
    RemarkHealth = 4,
    RemarkTrade = 8,
    RemarkMarriage = 16,
};

struct ShareOptions {
    ShareSelection selection = ShareSelection::All;
    QList<qint64> keys;  // Keys: the persons to share
    qint64 center = 0;   // the person the relationships are named to; 0: the first shared one
    int generations = 0; // Descendants/Ancestors/Both: how far; 0 without a limit
    ShareLiving living = ShareLiving::Initials;
    int livingYears = 100; // without a death date and born less than this many years ago: living
    QSet<qint64> deceased; // persons the user says are no longer living
    int remarks = 0;       // ShareRemark flags
    QString sharedBy;
    QDateTime sharedAt;
    QString title; // the page's heading; empty: "Aile Ağacı"
};

// A choice that cannot be written: the text says why, in Turkish.
struct ShareError {
    QString text;
};

// True when the person counts as living on the day: no death date, born less than livingYears
// years before it, and not marked deceased. A person without a birth date counts as not living.
bool ShareIsLiving(const SharePerson& p, const ShareOptions& options, const QDate& today);

// The keys of the persons the selection takes, in the family's order.
QList<qint64> ShareSelectedKeys(const ShareFamily& family, const ShareOptions& options);

// The share of the work done, 0..100; false stops it (ShareCancelled is thrown).
using ShareProgress = std::function<bool(int percent)>;
struct ShareCancelled {};

// The page data as compact JSON. Throws ShareError when the centre or a given key is unknown or
// nothing is left to share. progress is told from the calling thread only.
QByteArray BuildShareJson(const ShareFamily& family, const ShareOptions& options, const QDate& today,
                          const ShareProgress& progress = {});

// JSON made safe inside <script type="application/json">: "<", ">", "&", U+2028 and U+2029 written
// as \u escapes, which JSON reads back as the same characters.
QByteArray EscapeJsonForScript(const QByteArray& json);
