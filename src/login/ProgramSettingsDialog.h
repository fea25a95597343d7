#pragma once
// The program settings screen: the person-code settings and general switches of the shared
// settings row (Ayar_Ds), and this workstation's automatic backup settings (Ayar.Ini).
// Formerly TK_PrgAyarF in K_PrgAyarU.
#include <QDialog>

class DataBinder;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class DataModule;

class ProgramSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProgramSettingsDialog(QWidget* parent = nullptr);
    ProgramSettingsDialog(DataModule& module, QWidget* parent = nullptr);

    // Whether the screen may close: pending changes of the settings row are saved, dropped or
    // kept (then false) as the user answers.
    bool canClose();

    QLabel* ImageTOP = nullptr;
    QLabel* LabelBaslik = nullptr;
    QTreeWidget* sectionTree = nullptr;
    QStackedWidget* settingsPages = nullptr;

    // "Kişi Kart Ayarları"
    QCheckBox* CROTONO = nullptr;
    QLabel* LabelCRNO = nullptr;
    QLineEdit* CRNO = nullptr;
    QToolButton* BtnCariKod = nullptr;
    QComboBox* CRBASSAYI = nullptr;
    QLineEdit* CRBASEK = nullptr;
    QLineEdit* CRSONEK = nullptr;

    // "Yedekleme"
    QCheckBox* CheckOtoYedek = nullptr;
    QComboBox* ComboYedekTuru = nullptr;
    QLineEdit* EditYedekDizin = nullptr;
    QToolButton* BtnYedekDizin = nullptr;
    QPushButton* BtnYedekKaydet = nullptr;
    QPushButton* BtnYedekIptal = nullptr;

    // "Genel Ayarlar"
    QCheckBox* diagramOptionCheckBoxes[8] = {}; // G[0] is G1 ... G[6] is G7
    QGroupBox* diagramPicturesGroup = nullptr;
    QCheckBox* RESIM_ORTALA = nullptr;
    QSpinBox* SEMA_ES_GENISLIK = nullptr;

    QPushButton* BtnKaydet = nullptr;
    QPushButton* BtnVazgec = nullptr;
    QPushButton* BtnKapat = nullptr;

public slots:
    void reject() override; // Escape, "Kapat" and the close box all end here

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildPersonCodePage();
    QWidget* buildBackupPage();
    QWidget* buildGeneralPage();
    void loadBackupPage();
    void saveBackupPage();
    void backupChanged();
    void setBackupButtons(bool enabled);

    DataModule& m_module;
    DataBinder* m_binder = nullptr;
    bool m_loadingBackup = false;
};

// The screen while it is open (ShowModalForm keeps it here).
extern ProgramSettingsDialog* ProgramSettingsInstance;
