#pragma once
// The rules of merging two records of one person, apart from the database: which value of a
// field stays by default, how two remarks are joined within the column's width, and which merges
// are refused because a person would become his own parent or spouse.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

enum class MergeSide { Kept, Removed };

// The filled value, and of two filled texts the longer; the kept person's on a tie.
MergeSide DefaultMergeSide(const QVariant& kept, const QVariant& removed);

// Two remarks become one: both kept when both fit in width together ("kept / removed"), one when
// it holds the other. What does not fit is not cut: text holds what fits and overflow the whole
// remark left out, for the user to see before confirming.
struct JoinedRemark {
    QString text;
    QString overflow;
};
JoinedRemark JoinRemarks(const QString& kept, const QString& removed, int width);

// One column of the merge: both values, the one chosen and, for remarks, the joined text.
struct MergeField {
    QString column;  // KISI column
    QString caption; // shown to the user
    QVariant kept, removed;
    MergeSide side = MergeSide::Kept;
    bool remark = false; // K_NOT and the like: joined rather than chosen
    int width = 0;       // of a text column
    JoinedRemark joined; // remark: the result with both sides
    bool differs() const;
};

// The links a merge must not create. parentsOf gives the father and mother keys of the persons,
// all together in any order (0 for none): the ancestors are walked a generation at a time, one
// question for each. spousesOf gives the persons named by ES_KOD either way and by the marriages.
struct MergeLinks {
    std::function<std::vector<qint64>(const std::vector<qint64>&)> parentsOf;
    std::function<std::vector<qint64>(qint64)> spousesOf;
};

// Empty when the merge may go on; otherwise why not, in Turkish: the two are parent and child
// (or ancestor and descendant), or spouses, so the one person would be his own.
QString MergeRefusal(qint64 kept, qint64 removed, const MergeLinks& links);
