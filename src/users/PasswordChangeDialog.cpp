/*
 * Implements the password change screen over a DataModule, with two routes chosen in Tamam. In
 * server mode, Tamam checks the fields with PasswordChangeProblem and changes the login's account
 * through ChangeLoginPassword. Otherwise changeOwnPassword passes the fields to ChangeOwnPassword
 * for DB_KUSAK's connected user, then updates the remembered password in the settings, if one is
 * kept, and Login's current password. Enter in any edit runs Tamam. OpenPasswordScreen shows a
 * fresh modal instance held in PasswordChangeInstance.
 */
#include "users/PasswordChangeDialog.h"

#include "controls/FormHeader.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Routines.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/LoginState.h"
#include "data/UserAccounts.h"
#include "ui/FormAyar.h"
#include "ui/UiRoutines.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// This pointer is non-null only while ShowModalForm runs the dialog, and it is cleared when the
// dialog is freed.
PasswordChangeDialog* PasswordChangeInstance = nullptr;

// This dereferences CurrentDataModule's result, so a data module must exist before the dialog is
// built.
PasswordChangeDialog::PasswordChangeDialog(QWidget* parent) : PasswordChangeDialog(*CurrentDataModule(), parent) {}

PasswordChangeDialog::PasswordChangeDialog(DataModule& module, QWidget* parent) : QDialog(parent), m_dm(module)
{
    setObjectName(QStringLiteral("K_SifreDegF"));
    setWindowTitle(MainWindowCaption());
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 8);
    titleHeader = new FormHeader(this);
    titleHeader->setObjectName(QStringLiteral("ZYFormHeader1"));
    titleHeader->setTitle(QStringLiteral("Şifre Değiştir"));
    top->addWidget(titleHeader);

    auto* form = new QFormLayout;
    form->setContentsMargins(16, 8, 16, 8);
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        e->installEventFilter(this);
        return e;
    };
    oldPasswordEdit = edit("Edit3");
    newPasswordEdit = edit("Edit1");
    repeatPasswordEdit = edit("Edit2");
    form->addRow(QStringLiteral("Eski Şifre "), oldPasswordEdit);
    form->addRow(QStringLiteral("Yeni Şifre "), newPasswordEdit);
    form->addRow(QStringLiteral("Şifre Tekrarı "), repeatPasswordEdit);
    top->addLayout(form);

    okButton = new QPushButton(QStringLiteral("Tamam"), this);
    okButton->setObjectName(QStringLiteral("BitBtn1"));
    // Both buttons have autoDefault off, so Enter reaches eventFilter and keyPressEvent, which run
    // Tamam.
    okButton->setAutoDefault(false);
    cancelButton = new QPushButton(QStringLiteral("İptal"), this);
    cancelButton->setObjectName(QStringLiteral("BitBtn2"));
    cancelButton->setAutoDefault(false);
    connect(okButton, &QPushButton::clicked, this, &PasswordChangeDialog::Tamam);
    connect(cancelButton, &QPushButton::clicked, this, &PasswordChangeDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    buttons->setContentsMargins(16, 0, 16, 0);
    top->addLayout(buttons);
    setFixedSize(340, 220);
    // The tab order runs old password, new password, repeat.
    setTabOrder(oldPasswordEdit, newPasswordEdit);
    setTabOrder(newPasswordEdit, repeatPasswordEdit);
}

void PasswordChangeDialog::Tamam()
{
    // A client workstation's login is a program user's server account.
    if (!Login().serverMode) {
        // The checks in this method are skipped on this route. ChangeOwnPassword receives all
        // three fields and returns its own problem text.
        changeOwnPassword();
        return;
    }
    // The old password is compared with Login().currentPassword, which changeOwnPassword keeps up
    // to date.
    const QString problem = PasswordChangeProblem(oldPasswordEdit->text(), newPasswordEdit->text(),
                                                  repeatPasswordEdit->text(), Login().currentPassword);
    if (!problem.isEmpty()) {
        ShowInfo(problem);
        return;
    }
    // If the server refuses, this raises. The message and accept are then skipped, and the dialog
    // stays open.
    ChangeLoginPassword(m_dm, newPasswordEdit->text());
    ShowInfo(QStringLiteral("Şifreniz değiştirildi."));
    accept();
}

void PasswordChangeDialog::changeOwnPassword()
{
    // The connection's database name and its user_name parameter pick the account. A non-empty
    // result is shown, and the settings and Login stay untouched.
    const QString problem =
        ChangeOwnPassword(m_dm.DB_KUSAK.databaseName(), m_dm.DB_KUSAK.param(QStringLiteral("user_name")),
                          oldPasswordEdit->text(), newPasswordEdit->text(), repeatPasswordEdit->text());
    if (!problem.isEmpty()) {
        ShowInfo(problem);
        return;
    }
    // A remembered password would fail at the next start; it follows the change.
    IniFile& ini = FSAyar();
    // The stored password is rewritten only when kKeyPwdHat reads true (the default is false). It
    // is stored in the form ScrambleText produces and saved at once.
    if (ini.readBool(kAyarSection, kKeyPwdHat, false)) {
        ini.writeString(kAyarSection, kKeyUserPwd, ScrambleText(newPasswordEdit->text(), true));
        ini.save();
    }
    // Login's password follows the change, because a later server-mode check compares against it.
    Login().currentPassword = newPasswordEdit->text();
    ShowInfo(QStringLiteral("Şifreniz değiştirildi."));
    accept();
}

void PasswordChangeDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormAyar runs only for program-triggered shows and not for spontaneous ones from the window
    // system.
    if (!event->spontaneous())
        FormAyar(this);
    oldPasswordEdit->setFocus();
}

void PasswordChangeDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter on the dialog runs Tamam instead of triggering a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Tamam();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool PasswordChangeDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter anywhere on the screen does what "Tamam" does.
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Enter is consumed here so the watched edit does not also handle it.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Tamam();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool OpenPasswordScreen(QWidget* parent)
{
    // This is the case where no program users are available. The dialog is not created, and the
    // caller gets false.
    if (!ProgramUsersAvailable()) {
        ShowInfo(kPasswordNeedsServerMessage);
        return false;
    }
    // Returns true only for an accepted close. Any other way of closing returns false.
    return ShowModalForm(PasswordChangeInstance, parent) == QDialog::Accepted;
}
