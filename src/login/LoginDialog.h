#pragma once
// The login form: user name and password, the remembered password, the network settings and
// the installation help. The login itself is RunLogin (Connection.h).
// Formerly TK_PasswordF in K_PasswordU.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class LoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoginDialog(QWidget* parent = nullptr);
    ~LoginDialog() override;

    // The login form while it exists (the error handler shows its on-show state again).
    static LoginDialog* current();

    // Fills the fields from Ayar.Ini and puts the focus where the user goes on.
    void runOnShowSteps();

    // "Tamam": logs in; errors of the connection propagate to the error handler.
    void login();
    // "Vazgeç": no login; the program ends.
    void cancelLogin();
    // The network settings, then the fields again.
    void openNetworkSettings();
    void openHelp();

    QLabel* ImageTOP = nullptr;
    QLabel* LabelBaslik = nullptr;
    QLabel* LabelAciklama = nullptr;
    QLineEdit* EditUser = nullptr;
    QLineEdit* EditPass = nullptr;
    QCheckBox* rememberPasswordCheckBox = nullptr;
    QPushButton* okButton = nullptr;              // Tamam
    QPushButton* cancelButton = nullptr;          // Vazgeç
    QPushButton* helpButton = nullptr;            // ?
    QPushButton* networkSettingsButton = nullptr; // Ağ Ayarları
    QTimer* autoLoginTimer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first activation: a remembered password logs in by itself, once per program start.
    void activated();

    bool m_activationQueued = false;
};

// The login form while it runs modally (ShowModalForm).
extern LoginDialog* LoginDialogInstance;
