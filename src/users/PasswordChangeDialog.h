#pragma once
// The password change of the login's own server account, after which the main window logs out
// so that the next login uses the new one: the administrator's through the user service, a
// user's with the server's statement for the current user once the old password opened the
// database.
// Formerly TK_SifreDegF in K_SifreDegU.
#include <QDialog>

class QLineEdit;
class QPushButton;
class DataModule;
class FormHeader;

class PasswordChangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordChangeDialog(QWidget* parent = nullptr);
    PasswordChangeDialog(DataModule& module, QWidget* parent = nullptr);

    // "Tamam": checks, changes the password and closes accepted; a failed check leaves the
    // screen open with its fields as typed. A refusal of the server raises.
    void Tamam();

    FormHeader* titleHeader = nullptr;
    QLineEdit* oldPasswordEdit = nullptr;    // old password
    QLineEdit* newPasswordEdit = nullptr;    // new password
    QLineEdit* repeatPasswordEdit = nullptr; // new password again
    QPushButton* okButton = nullptr;         // "Tamam"
    QPushButton* cancelButton = nullptr;     // "İptal"

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changeOwnPassword();
    DataModule& m_dm;
};

extern PasswordChangeDialog* PasswordChangeInstance;

// "Şifre Değiştirme": true when the password was changed (the caller then logs out). On the
// embedded engine, which asks no password, it says why there is nothing to change.
bool OpenPasswordScreen(QWidget* parent);
