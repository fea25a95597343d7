#pragma once
// The person search dialog: plain lookups, and the spouse, father and mother lookups of the
// person card that leave out everyone who cannot take that role.
// Formerly TA_KisiAraF in A_KisiAraU.
#include "data/Dataset.h"
#include "family/search/KisiAraSql.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class FormHeader;
class DataGrid;
class FlatButton;

class PersonSearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit PersonSearchDialog(QWidget* parent = nullptr);
    ~PersonSearchDialog() override;

    // At most one is set by the caller before showing; all false at creation.
    bool EsModu = false;   // spouse for the subject
    bool BabaModu = false; // father for the subject
    bool AnneModu = false; // mother for the subject

    // On the data module's connection and transaction.
    Dataset Q_KisiARA; // the result list; its current row is the choice
    Dataset Kisi_Q;    // the subject, opened by the caller (ReopenDataset on "BLKISIKODU=" + key)
    Dataset Ek_Q;      // key lists of the mode lines

    // Builds and runs the result statement (F2, "Filtrele (F2)").
    void Search();
    // The statement Search runs for the present modes, subject and criteria, line by line.
    QStringList SearchLines();
    KisiAraCriteria criteria() const;

    FormHeader* titleHeader = nullptr;
    QWidget* criteriaPanel = nullptr;  // the 148-pixel criteria panel
    QLabel* searchTextLabel = nullptr; // "Arama"
    QLineEdit* searchTextEdit = nullptr;
    QLabel* groupLabel = nullptr; // "Grubu"
    QLineEdit* groupEdit = nullptr;
    FlatButton* filterButton = nullptr;        // "Filtrele (F2)"
    QLabel* criterionLabel = nullptr;          // "Arama Kriteri"
    QRadioButton* byPersonCodeRadio = nullptr; // "Kişi Kodu"
    QRadioButton* byFirstNameRadio = nullptr;  // "Kişi Adı"
    QRadioButton* byFamilyNameRadio = nullptr; // "Aile Adı"
    QRadioButton* allPersonsRadio = nullptr;   // "Hepsi"
    DataGrid* resultsGrid = nullptr;
    FlatButton* BTNOK = nullptr;  // "Tamam"
    FlatButton* BTNVAZ = nullptr; // "Vazgeç"

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Every way of closing ends here: only mrOk ("Tamam", Enter, double-click) confirms.
    void done(int result) override;

private:
    bool m_shownOnce = false;
    bool m_closing = false;
};

// A plain lookup: the key of the person chosen with "Tamam", as text; nothing when the search was
// left without a choice.
std::optional<QString> PickPersonKey(QWidget* parent);
