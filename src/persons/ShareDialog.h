#pragma once
// "Aile Sitesi Olarak Paylaş...": which persons go into the one-file family page, how much of the
// living is shown, the remarks and photographs, the title and who shares it; "Kaydet..." asks for
// the file and writes it. The widgets only fill ShareOptions; the writing is WriteShareFile's.
#include "family/share/ShareData.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

// What the window opens with; by default every person, relationships named to the first one.
struct ShareDialogPreset {
    QList<qint64> listed; // the persons the caller's list shows; empty: that choice is off
    qint64 person = 0;    // whose descendants or ancestors, and whom the relationships are named to
    ShareSelection selection = ShareSelection::All;
    int generations = 0; // 0: every generation
};

class ShareDialog : public QDialog {
    Q_OBJECT
public:
    ShareDialog(ShareFamily family, const ShareDialogPreset& preset, QWidget* parent = nullptr);

    ShareOptions options() const;
    bool withPhotos() const;
    qint64 person() const { return m_person; }
    void setPerson(qint64 key);
    // Asks for the file, writes it; closes on success, stays open after a failure.
    void save();
    // The persons who count as living in the present selection; unchecked: no longer living.
    void refreshLiving();

    QRadioButton* allRadio;
    QRadioButton* listedRadio;
    QRadioButton* descendantsRadio;
    QRadioButton* ancestorsRadio;
    QRadioButton* bothRadio;
    QLineEdit* personEdit;
    QPushButton* personButton; // "Seç..."
    QSpinBox* generationsSpin; // 0: "Tümü"
    QRadioButton* showLivingRadio;
    QRadioButton* initialsRadio;
    QRadioButton* hideLivingRadio;
    QSpinBox* livingYearsSpin;
    QLabel* livingLabel;
    QListWidget* livingList;
    QCheckBox* personalRemarks;
    QCheckBox* educationRemarks;
    QCheckBox* healthRemarks;
    QCheckBox* tradeRemarks;
    QCheckBox* marriageRemarks;
    QCheckBox* photosCheck;
    QLineEdit* titleEdit;
    QLineEdit* sharedByEdit;
    QPushButton* saveButton; // "Kaydet..."
    QPushButton* cancelButton;

private:
    void pickPerson();
    void selectionChanged();
    QString nameOf(qint64 key) const;

    ShareFamily m_family;
    QHash<qint64, const SharePerson*> m_rows;
    QList<qint64> m_listed;
    qint64 m_person = 0;
    QSet<qint64> m_deceased;
};

// Reads the family on the program's connection and shows the window; nothing without one.
void RunShareFamily(QWidget* parent, const ShareDialogPreset& preset = {});

// Who shares by default: the logged-in user's name.
QString DefaultSharer();
