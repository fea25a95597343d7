/*
 * Runs the login form: the user name, the password, the remember-password box and buttons for
 * login, cancel, help and network settings. Each non-spontaneous show sets Login().loginFormOpen,
 * centres a parentless form on the primary screen and refills the fields through runOnShowSteps.
 * Once per dialog object, a show also queues activated, which can start a 500 ms timer that
 * presses Tamam for a remembered password. login hands the fields to RunLogin and acts on its
 * result; cancelLogin closes the login connection and ends the program. Key filters route Enter
 * and limit typed characters; Escape is swallowed and closing is refused until loginMayClose is
 * set.
 */
#include "login/LoginDialog.h"

#include "data/Connection.h"
#include "data/DataModule.h"
#include "core/IniFile.h"
#include "login/NetworkSettingsDialog.h"
#include "login/InstallHelpDialog.h"
#include "data/LoginState.h"
#include "ui/FormAyar.h"
#include "ui/UiRoutines.h"
#include "core/Routines.h"
#include "data/MainWindowLink.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

LoginDialog* LoginDialogInstance = nullptr;

namespace {
// The most recently constructed login form, returned by current() and cleared by its own
// destructor only.
LoginDialog* g_current = nullptr;

const QString kCaption = QStringLiteral("Kullanıcı giriş");

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Enter belongs to the fields, not to a default button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}
} // namespace

LoginDialog::LoginDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("K_PasswordF"));
    setWindowTitle(kCaption);

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("ZYFormHeader1"));
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    ImageTOP = new QLabel(header);
    ImageTOP->setObjectName(QStringLiteral("ImageTOP"));
    ImageTOP->setFixedSize(32, 32);
    LabelBaslik = new QLabel(QStringLiteral("Kullanıcı Girişi"), header);
    LabelBaslik->setObjectName(QStringLiteral("LabelBaslik"));
    QFont bold = LabelBaslik->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    LabelBaslik->setFont(bold);
    LabelAciklama = new QLabel(QStringLiteral("Kullanıcı adı ve şifrenizi giriniz"), header);
    LabelAciklama->setObjectName(QStringLiteral("LabelAciklama"));
    auto* headerText = new QVBoxLayout;
    headerText->addWidget(LabelBaslik);
    headerText->addWidget(LabelAciklama);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->addLayout(headerText, 1);
    headerLayout->addWidget(ImageTOP);

    EditUser = new QLineEdit(this);
    EditUser->setObjectName(QStringLiteral("EditUser"));
    EditUser->setMaxLength(16);
    // Keys are filtered one by one; the validator keeps pasted text to the same letters.
    EditUser->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Z0-9_]*")), EditUser));
    EditPass = new QLineEdit(this);
    EditPass->setObjectName(QStringLiteral("EditPass"));
    EditPass->setMaxLength(16);
    EditPass->setEchoMode(QLineEdit::Password);
    rememberPasswordCheckBox = new QCheckBox(QStringLiteral("Şifremi hatırla"), this);
    rememberPasswordCheckBox->setObjectName(QStringLiteral("CheckBox1"));
    rememberPasswordCheckBox->setChecked(false);

    okButton = button(this, "IQGrap1", QStringLiteral("Tamam"));
    cancelButton = button(this, "IQGrap2", QStringLiteral("Vazgeç"));
    helpButton = button(this, "IQGrap3", QStringLiteral("?"));
    // The help button is made about two text lines wide, so the single "?" gets a small, nearly
    // square button.
    helpButton->setFixedWidth(helpButton->fontMetrics().height() * 2);
    networkSettingsButton = button(this, "IQGrap4", QString());
    networkSettingsButton->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    networkSettingsButton->setToolTip(QStringLiteral("Ağ Ayarları"));

    auto* userLabel = new QLabel(QStringLiteral("Kullanıcı Adı : "), this);
    userLabel->setBuddy(EditUser);
    auto* passLabel = new QLabel(QStringLiteral("Parola : "), this);
    passLabel->setBuddy(EditPass);
    auto* grid = new QGridLayout;
    grid->addWidget(userLabel, 0, 0);
    grid->addWidget(EditUser, 0, 1);
    grid->addWidget(passLabel, 1, 0);
    grid->addWidget(EditPass, 1, 1);
    grid->addWidget(helpButton, 1, 2);
    grid->addWidget(rememberPasswordCheckBox, 2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(networkSettingsButton);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->addLayout(grid);
    body->addSpacing(8);
    body->addLayout(buttons);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(header);
    main->addLayout(body);
    main->setSizeConstraint(QLayout::SetFixedSize);

    autoLoginTimer = new QTimer(this);
    autoLoginTimer->setObjectName(QStringLiteral("Timer1"));
    autoLoginTimer->setInterval(500);
    // Single-shot with 500 ms: each start gives one automatic press of Tamam half a second later.
    autoLoginTimer->setSingleShot(true);
    connect(autoLoginTimer, &QTimer::timeout, this, [this] {
        autoLoginTimer->stop();
        // click goes through the clicked connection to login, the same path the user takes.
        okButton->click();
    });

    connect(okButton, &QPushButton::clicked, this, &LoginDialog::login);
    connect(cancelButton, &QPushButton::clicked, this, &LoginDialog::cancelLogin);
    connect(helpButton, &QPushButton::clicked, this, &LoginDialog::openHelp);
    connect(networkSettingsButton, &QPushButton::clicked, this, &LoginDialog::openNetworkSettings);

    EditUser->installEventFilter(this);
    EditPass->installEventFilter(this);
    rememberPasswordCheckBox->installEventFilter(this);

    // A newer form replaces any older one as current.
    g_current = this;
}

LoginDialog::~LoginDialog()
{
    // Only the current form resets the shared state, so destroying an older form cannot clear the
    // pointer or the open flag of a newer one.
    if (g_current == this) {
        g_current = nullptr;
        Login().loginFormOpen = false;
    }
}

LoginDialog* LoginDialog::current() { return g_current; }

void LoginDialog::runOnShowSteps()
{
    const IniFile& ini = FSAyar();
    const ConnectionSettings settings = ConnectionSettings::load(ini);
    // This uses the box's state from before this call: the old password is kept only while the box
    // was already ticked.
    if (!rememberPasswordCheckBox->isChecked())
        EditPass->clear();
    // In serverClient mode the name is fixed to kAdminUser and cannot be edited; otherwise the
    // last saved name is filled in.
    if (settings.serverClient) {
        EditUser->setText(kAdminUser);
        EditUser->setEnabled(false);
    } else {
        EditUser->setEnabled(true);
        EditUser->setText(ini.readString(kAyarSection, kKeyUserName));
    }
    // The box, and with it the password, come from the settings file on every call, so reopening
    // the form shows the stored choice again.
    rememberPasswordCheckBox->setChecked(ini.readBool(kAyarSection, kKeyPwdHat, false));
    if (rememberPasswordCheckBox->isChecked())
        EditPass->setText(ScrambleText(ini.readString(kAyarSection, kKeyUserPwd), false));
    // Decided after the saved name is in, so a known user goes straight to the password.
    if (settings.serverClient || !EditUser->text().isEmpty())
        EditPass->setFocus();
    else
        EditUser->setFocus();
}

void LoginDialog::login()
{
    // A pending automatic confirmation must not log in a second time.
    autoLoginTimer->stop();
    // Without a data module nothing happens and the form stays open.
    DataModule* dm = CurrentDataModule();
    if (!dm)
        return;
    const LoginInput input{EditUser->text(), EditPass->text(), rememberPasswordCheckBox->isChecked()};
    switch (RunLogin(*dm, input)) {
    case LoginResult::LoggedIn:
        accept();
        break;
    // A refused login leaves the form open with its fields, so the user can try again.
    case LoginResult::Refused:
        break;
    case LoginResult::EndProgram:
        // Ending the program closes the main window if one exists and rejects the form.
        if (CurrentMainWindow())
            CurrentMainWindow()->closeMainWindow();
        done(QDialog::Rejected);
        break;
    }
}

void LoginDialog::cancelLogin()
{
    // The login connection is closed only when a data module exists.
    if (DataModule* dm = CurrentDataModule())
        CloseLoginConnection(*dm);
    // From here on closeEvent lets the form close; before this, every close request is ignored.
    Login().loginMayClose = true;
    if (CurrentMainWindow())
        CurrentMainWindow()->closeMainWindow();
    done(QDialog::Rejected);
}

void LoginDialog::openNetworkSettings()
{
    // The login would otherwise stay alone on an empty screen.
    if (ShowModalForm(NetworkSettingsInstance, this) == NetworkSettingsDialog::CloseProgram) {
        // Ending from the network settings ends the login the same way as Vazgeç.
        cancelLogin();
        return;
    }
    if (ConnectionSettings::load(FSAyar()).serverClient)
        EditUser->clear();
    // The fields are refilled from the settings just saved, for example after a switch into
    // serverClient mode, which fixes the user name.
    runOnShowSteps();
}

void LoginDialog::openHelp() { ShowModalForm(InstallHelpInstance, this); }

void LoginDialog::activated()
{
    MainWindowLink* main = CurrentMainWindow();
    // The automatic login needs all four: the box ticked, a password present, a main window, and
    // that window not yet activated once.
    if (!rememberPasswordCheckBox->isChecked() || EditPass->text().isEmpty() || !main || main->firstActivationDone())
        return;
    if (Login().autoLoginStarted)
        return;
    // The flag lives in the shared Login() state, so across forms the timer starts at most once
    // per program run.
    Login().autoLoginStarted = true;
    // Pressing Tamam within these 500 ms stops the timer in login, so only one login runs.
    autoLoginTimer->start();
}

void LoginDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    Login().loginFormOpen = true;
    FormAyar(this);
    setWindowTitle(kCaption);
    // A form with a parent is left where it was placed; one without a parent is centred on the
    // free area of the primary screen.
    if (!parentWidget()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect r = frameGeometry();
            r.moveCenter(screen->availableGeometry().center());
            move(r.topLeft());
        }
    }
    // The fields are filled before the activation is queued, so activated sees the remembered
    // password.
    runOnShowSteps();
    // No activation arrives without a window manager; the first show stands in for it.
    if (!m_activationQueued) {
        m_activationQueued = true;
        // Queued, so activated runs after this show has finished and control is back in the event
        // loop.
        QMetaObject::invokeMethod(this, &LoginDialog::activated, Qt::QueuedConnection);
    }
}

void LoginDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Only a hide made by the program clears the open flag; minimising the window keeps it.
    if (!event->spontaneous())
        Login().loginFormOpen = false;
}

void LoginDialog::closeEvent(QCloseEvent* event)
{
    // Until loginMayClose is set, the title-bar close and every other close request are ignored.
    if (!Login().loginMayClose) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void LoginDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the login.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool LoginDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // In the user name field, Enter moves to the password instead of logging in.
    if (watched == EditUser) {
        if (isEnter(key)) {
            EditPass->setFocus();
            return true;
        }
        const QString text = key->text();
        // Pasted text, control characters and Ctrl shortcuts go to the edit unchanged; its
        // validator still limits what ends up in the field.
        if (text.size() != 1 || text[0].unicode() < 0x20 || (key->modifiers() & Qt::ControlModifier))
            return false; // editing and navigation keys
        const QChar c = UpperAsciiKey(text[0]);
        // A key for which UpperAsciiKey gives a null character is dropped.
        if (c.isNull())
            return true;
        // When UpperAsciiKey changes the character, the changed one is inserted instead of the
        // typed one, and the original key is consumed.
        if (c != text[0]) {
            EditUser->insert(QString(c));
            return true;
        }
        return false;
    }
    if (watched == EditPass) {
        if (isEnter(key)) {
            // Enter in the password field logs in through the Tamam button.
            okButton->click();
            return true;
        }
        // Spaces are never typed into the password, whether they come as the Space key or as a
        // space in the key text.
        if (key->key() == Qt::Key_Space || key->text() == QLatin1String(" "))
            return true;
        return false;
    }
    // Enter on the remember-password box logs in too; other keys keep their normal meaning there.
    if (watched == rememberPasswordCheckBox && isEnter(key)) {
        okButton->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
