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

TK_SifreDegF* K_SifreDegF = nullptr;

TK_SifreDegF::TK_SifreDegF(QWidget* parent) : TK_SifreDegF(*D_Genel(), parent) {}

TK_SifreDegF::TK_SifreDegF(TD_Genel& module, QWidget* parent) : QDialog(parent), m_dm(module)
{
    setObjectName(QStringLiteral("K_SifreDegF"));
    setWindowTitle(MainWindowCaption());
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 8);
    ZYFormHeader1 = new TZYFormHeader(this);
    ZYFormHeader1->setObjectName(QStringLiteral("ZYFormHeader1"));
    ZYFormHeader1->setTitle(QStringLiteral("Şifre Değiştir"));
    top->addWidget(ZYFormHeader1);

    auto* form = new QFormLayout;
    form->setContentsMargins(16, 8, 16, 8);
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        e->installEventFilter(this);
        return e;
    };
    Edit3 = edit("Edit3");
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    form->addRow(QStringLiteral("Eski Şifre "), Edit3);
    form->addRow(QStringLiteral("Yeni Şifre "), Edit1);
    form->addRow(QStringLiteral("Şifre Tekrarı "), Edit2);
    top->addLayout(form);

    BitBtn1 = new QPushButton(QStringLiteral("Tamam"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("İptal"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TK_SifreDegF::Tamam);
    connect(BitBtn2, &QPushButton::clicked, this, &TK_SifreDegF::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->setContentsMargins(16, 0, 16, 0);
    top->addLayout(buttons);
    setFixedSize(340, 220);
    setTabOrder(Edit3, Edit1);
    setTabOrder(Edit1, Edit2);
}

void TK_SifreDegF::Tamam()
{
    const QString problem = PasswordChangeProblem(Edit3->text(), Edit1->text(), Edit2->text(), Login().currentPassword);
    if (!problem.isEmpty()) {
        ShowInfo(problem);
        return;
    }
    ChangeLoginPassword(m_dm, Edit1->text());
    ShowInfo(QStringLiteral("Şifreniz değiştirildi."));
    accept();
}

void TK_SifreDegF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormAyar(this);
    Edit3->setFocus();
}

void TK_SifreDegF::keyPressEvent(QKeyEvent* event)
{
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
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Tamam();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool OpenPasswordScreen(QWidget* parent)
{
    if (!ProgramUsersAvailable()) {
        ShowInfo(kPasswordNeedsServerMessage);
        return false;
    }
    return ShowModalForm(K_SifreDegF, parent) == QDialog::Accepted;
}
