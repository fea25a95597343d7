#pragma once
// The administrator's password change: the password of the login's own server account, after
// which the main window logs out so that the next login uses the new one.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TD_Genel;
class TZYFormHeader;

class TK_SifreDegF : public QDialog {
    Q_OBJECT
public:
    explicit TK_SifreDegF(QWidget* parent = nullptr);
    TK_SifreDegF(TD_Genel& module, QWidget* parent = nullptr);

    // "Tamam": checks, changes the password and closes accepted; a failed check leaves the
    // screen open with its fields as typed. A refusal of the server raises.
    void Tamam();

    TZYFormHeader* titleHeader = nullptr;
    QLineEdit* oldPasswordEdit = nullptr; // old password
    QLineEdit* newPasswordEdit = nullptr; // new password
    QLineEdit* repeatPasswordEdit = nullptr; // new password again
    QPushButton* okButton = nullptr; // "Tamam"
    QPushButton* cancelButton = nullptr; // "İptal"

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TD_Genel& m_dm;
};

extern TK_SifreDegF* K_SifreDegF;

// "Şifre Değiştirme": true when the password was changed (the caller then logs out). On the
// embedded engine, which asks no password, it says why there is nothing to change.
bool OpenPasswordScreen(QWidget* parent);
