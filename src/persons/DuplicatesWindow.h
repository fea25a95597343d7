#pragma once
// "Mükerrer Kayıtları Bul": the pairs of persons that are probably one, best first, with the two
// persons side by side; "Birleştir" opens the merge window, "Farklı Kişiler" remembers that a
// pair is two persons. Thin forms over the search and merge of familydb.
#include "familydb/duplicates/DuplicatesDb.h"

#include <QDialog>

#include <vector>

class QButtonGroup;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace fb {
class Database;
}

// The merge window: every field of the two persons side by side; the user picks the value
// that stays (the defaults of the plan), sees what moves and confirms.
class MergeDialog : public QDialog {
    Q_OBJECT
public:
    MergeDialog(fb::Database& db, MergePlan plan, QWidget* parent = nullptr);

    const MergePlan& plan() const { return m_plan; }
    // Chooses the value of a column (as the radio buttons do).
    void choose(const QString& column, MergeSide side);
    // Asks for confirmation (what does not fit shown first), merges and closes; on a refusal
    // the reason is shown and the window stays.
    void confirm();

    QTableWidget* fieldsTable = nullptr; // "Alanlar"
    QLabel* effectsLabel = nullptr;      // what moves, and what does not fit
    QPushButton* mergeButton = nullptr;  // "Birleştir"
    QPushButton* cancelButton = nullptr; // "Vazgeç"

private:
    fb::Database& m_db;
    MergePlan m_plan;
    std::vector<QButtonGroup*> m_groups;
};

class DuplicatesWindow : public QDialog {
    Q_OBJECT
public:
    explicit DuplicatesWindow(fb::Database& db, QWidget* parent = nullptr);

    // Searches again at the threshold of the spin box.
    void refresh();
    const std::vector<DuplicatePair>& pairs() const { return m_pairs; }
    // The pair of the selected row; null when none.
    const DuplicatePair* selectedPair() const;
    // Opens the merge window on the selected pair (the first person kept).
    void mergeSelected();
    // Marks the selected pair as two persons and lists the pairs again.
    void markSelectedNotSame();

    QSpinBox* thresholdBox = nullptr;     // "En düşük puan"
    QTableWidget* pairsTable = nullptr;   // the pairs, best first
    QTableWidget* compareTable = nullptr; // the two persons of the selected pair side by side
    QPushButton* mergeButton = nullptr;   // "Birleştir"
    QPushButton* notSameButton = nullptr; // "Farklı Kişiler"
    QPushButton* closeButton = nullptr;   // "Kapat"

private:
    void showSelected();

    fb::Database& m_db;
    std::vector<DuplicatePair> m_pairs;
    QHash<qint64, DuplicatePerson> m_persons;
};

// The menu entry: the window on the program's connection.
void OpenDuplicatesWindow(QWidget* parent);
