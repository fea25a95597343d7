/*
 * Implements the password change screen for the login's server account. The default constructor
 * uses the module that D_Genel returns; the other constructor takes a module explicitly. Tamam
 * checks the three fields against the remembered current password, changes the password through
 * ChangeLoginPassword, reports, and accepts. Enter in any of the edits or on the dialog runs
 * Tamam. OpenPasswordScreen refuses when ProgramUsersAvailable is false. Otherwise it shows a
 * fresh modal instance through ShowModalForm, which holds it in K_SifreDegF only while it runs.
 */
#include "users/K_SifreDegU.h"

#include "controls/ZYFormHeader.h"
#include "core/Messages.h"
#include "core/Routines.h"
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

// This pointer is non-null only while ShowModalForm is running the screen.
TK_SifreDegF* K_SifreDegF = nullptr;

// This dereferences what D_Genel returns, so that module must exist before the screen is created.
TK_SifreDegF::TK_SifreDegF(QWidget* parent) : TK_SifreDegF(*D_Genel(), parent) {}

TK_SifreDegF::TK_SifreDegF(TD_Genel& module, QWidget* parent) : QDialog(parent), m_dm(module)
{
    setObjectName(QStringLiteral("K_SifreDegF"));
    setWindowTitle(MainWindowCaption());
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 8);
    titleHeader = new TZYFormHeader(this);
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
    // Both buttons have autoDefault off, so no default button takes Enter. The event filter and
    // keyPressEvent turn Enter into Tamam instead.
    okButton->setAutoDefault(false);
    cancelButton = new QPushButton(QStringLiteral("İptal"), this);
    cancelButton->setObjectName(QStringLiteral("BitBtn2"));
    cancelButton->setAutoDefault(false);
    connect(okButton, &QPushButton::clicked, this, &TK_SifreDegF::Tamam);
    connect(cancelButton, &QPushButton::clicked, this, &TK_SifreDegF::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    buttons->setContentsMargins(16, 0, 16, 0);
    top->addLayout(buttons);
    setFixedSize(340, 220);
    setTabOrder(oldPasswordEdit, newPasswordEdit);
    setTabOrder(newPasswordEdit, repeatPasswordEdit);
}

void TK_SifreDegF::Tamam()
{
    // The check runs before any change. An empty problem text means every check passed; otherwise
    // the server is left untouched.
    const QString problem = PasswordChangeProblem(oldPasswordEdit->text(), newPasswordEdit->text(), repeatPasswordEdit->text(), Login().currentPassword);
    if (!problem.isEmpty()) {
        ShowInfo(problem);
        return;
    }
    // If the server refuses, this raises. The message and accept below are then skipped, and the
    // screen stays open.
    ChangeLoginPassword(m_dm, newPasswordEdit->text());
    ShowInfo(QStringLiteral("Şifreniz değiştirildi."));
    accept();
}

void TK_SifreDegF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormAyar runs only for shows the program triggers. Spontaneous shows from the window system,
    // such as restoring a minimized window, skip it.
    if (!event->spontaneous())
        FormAyar(this);
    // Focus returns to the old password on every show, spontaneous or not.
    oldPasswordEdit->setFocus();
}

void TK_SifreDegF::keyPressEvent(QKeyEvent* event)
{
    // Enter that reaches the dialog itself runs Tamam instead of QDialog's default-button
    // handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Tamam();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TK_SifreDegF::eventFilter(QObject* watched, QEvent* event)
{
    // Enter anywhere on the screen does what "Tamam" does.
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Returning true consumes the key, so the edit never sees it. All other keys pass on to
        // the base filter.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Tamam();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool OpenPasswordScreen(QWidget* parent)
{
    // When program users are not available, the screen is never created and the caller gets false.
    if (!ProgramUsersAvailable()) {
        ShowInfo(kPasswordNeedsServerMessage);
        return false;
    }
    // Only an accepted close counts. Cancel, Esc or closing the window all return false.
    return ShowModalForm(K_SifreDegF, parent) == QDialog::Accepted;
}
