#pragma once
// The duplicate search and the merge of two persons on the database: the persons read for the
// search, the pairs marked "not the same" (table KISI_FARKLI, which every workstation sees) and
// the merge, written in one transaction. The server's rights hold: a user without the update or
// delete right on KISI is refused by the server and nothing is written.
#include "family/duplicates/DuplicateFinder.h"
#include "family/duplicates/PersonMerge.h"

#include <QSet>
#include <QStringList>

#include <vector>

namespace fb {
class Database;
class Transaction;
} // namespace fb

// Every person with what the search compares (one pass over KISI, one over EVLILIK).
std::vector<DuplicatePerson> LoadDuplicatePersons(fb::Database& db, fb::Transaction& tr);

// The pairs marked "Farklı Kişiler".
QSet<DuplicatePairKey> LoadNotSamePairs(fb::Database& db, fb::Transaction& tr);

// Marks a pair as two different persons and commits (a pair marked before is left alone).
void SaveNotSamePair(fb::Database& db, qint64 a, qint64 b, const QString& user);

// Loads and searches in a read-only transaction of its own, leaving out the pairs marked not the
// same; the persons read come with the pairs, for showing them.
struct DuplicateSearch {
    std::vector<DuplicatePair> pairs;
    std::vector<DuplicatePerson> persons;
};
DuplicateSearch SearchDuplicates(fb::Database& db, int minScore);
std::vector<DuplicatePair> FindDuplicatesInDatabase(fb::Database& db, int minScore);

// What a merge will do: every field of the two persons with the chosen value (the defaults of
// DefaultMergeSide, remarks joined), what moves to the kept person, and why it is refused if it is.
struct MergePlan {
    qint64 kept = 0, removed = 0;
    QString keptName, removedName;
    std::vector<MergeField> fields;
    QString refusal;           // empty: the merge may go on
    int parentLinks = 0;       // children whose father or mother is the removed person
    int spouseLinks = 0;       // rows whose ES_KOD names the removed person
    int marriagesMoved = 0;    // marriage rows of the removed person given to the kept one
    int marriagesJoined = 0;   // marriage rows of a couple both have, joined into the kept one's
    QStringList marriageNotes; // EV_NOT of joined marriages that did not fit, whole

    MergeField* field(const QString& column);
    const MergeField* field(const QString& column) const;
    // The remarks that do not fit, each as "caption: text"; shown before confirming.
    QStringList overflow() const;
    // What moves, one Turkish line each ("3 çocuğun ebeveyn bağı tutulan kişiye geçer").
    QStringList effects() const;
};

// Reads both persons and their links. Throws Refusal when either person is missing.
MergePlan PlanMerge(fb::Database& db, fb::Transaction& tr, qint64 kept, qint64 removed);
// The same in a transaction of its own.
MergePlan PlanMerge(fb::Database& db, qint64 kept, qint64 removed);

// Applies the plan in a transaction of its own: the kept person takes the chosen values, links
// and marriages move to him, the removed row is deleted last, then it commits. Throws Refusal
// when the plan is refused (checked again inside the transaction) and fb::Error when the server
// refuses (rights, a row changed meanwhile); nothing is written then.
void ApplyMerge(fb::Database& db, const MergePlan& plan);
