#pragma once
// The network settings screen: whether this workstation is a client, and where the server and
// its database are. Opened from the login form and from the error handler.
// Formerly TK_IBAyarF in K_IBAyarU.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class NetworkSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit NetworkSettingsDialog(QWidget* parent = nullptr);

    // Loads the fields from Ayar.Ini.
    void loadSettings();
    // "Tamam": checks the client fields, saves and closes. False when a check failed.
    bool save();
    // "Kapat": closes only once Ayar.Ini exists.
    void closeScreen();
    // "Programı Kapat": ends the program, also from the login (result CloseProgram).
    void closeProgram();
    static constexpr int CloseProgram = 2;

    QLabel* ImageTOP = nullptr;
    QLabel* LabelBaslik = nullptr;
    QCheckBox* clientModeCheckBox = nullptr;
    QGroupBox* clientSettingsGroup = nullptr;
    QLineEdit* serverNameEdit = nullptr;     // server
    QLineEdit* databaseFolderEdit = nullptr; // database folder
    QComboBox* protocolCombo = nullptr;      // protocol
    // Server workstation: open the database through the Firebird server of this machine.
    QCheckBox* CheckBoxYerelSunucu = nullptr;
    QPushButton* closeProgramButton = nullptr; // Programı Kapat
    QPushButton* okButton = nullptr;           // Tamam
    QPushButton* closeButton = nullptr;        // Kapat

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The client fields are usable only for a client; the local-server choice only for the server.
    void clientChanged();
};

extern NetworkSettingsDialog* NetworkSettingsInstance;
