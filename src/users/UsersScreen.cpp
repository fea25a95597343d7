/*
 * Shows the data module's Kullanici_Ds dataset. A DataBinder ties the edits to its fields, and the
 * dataset's signals keep the navigator's buttons and record counter current. Navigator clicks and
 * shortcuts call dataset moves and edits through runGuarded. runGuarded swallows SilentAbort and
 * shows a Refusal's text. The UsersScreenLink overrides hand over the rights row and typed
 * password, and reload the rights or refocus after an insert. The constructor registers the screen
 * and opens the dataset. The destructor sets m_dying first so late callbacks do nothing, then
 * unregisters and disconnects.
 */
#include "users/UsersScreen.h"

#include "controls/DataBinder.h"
#include "controls/FormHeader.h"
#include "core/Messages.h"
#include "core/Refusal.h"
#include "core/Routines.h"
#include "core/ShellOpen.h"
#include "core/SilentAbort.h"
#include "data/DataModule.h"
#include "data/DatasetRoutines.h"
#include "ui/FormAyar.h"
#include "ui/MainWindowAccess.h"
#include "ui/UiRoutines.h"
#include "users/RightsTableModel.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

UsersScreen* UsersScreenInstance = nullptr;

namespace {
// Picture of the "Kullanıcı Kayıt" menu item in the main window's 32-pixel list; -1 (the
// program icon) until that list is numbered.
constexpr int kKullaniciKayitImageIndex = -1;
} // namespace

// The current module is dereferenced, so one must exist before this form is used.
UsersScreen::UsersScreen(QWidget* parent) : UsersScreen(*CurrentDataModule(), parent) {}

UsersScreen::UsersScreen(DataModule& module, QWidget* parent) : QDialog(parent), m_dm(module)
{
    setObjectName(QStringLiteral("K_PersonelF"));
    setWindowTitle(MainWindowCaption());
    // The binder must exist before buildUi, because every page binds its edits through m_binder.
    m_binder = new DataBinder(&m_dm.Kullanici_Ds, this);
    buildUi();
    setFixedSize(520, 600);

    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this, [this] { FirstClick(); });
    new QShortcut(QKeySequence(Qt::Key_PageUp), this, [this] { PriorClick(); });
    new QShortcut(QKeySequence(Qt::Key_PageDown), this, [this] { NextClick(); });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this, [this] { LastClick(); });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2), this, [this] { InsertClick(); });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F3), this, [this] { DeleteClick(); });
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F2), this, [this] { PostClick(); });
    new QShortcut(QKeySequence(Qt::Key_F3), this, [this] { CancelClick(); });
    // HesapMk: the main window's calculator, the tools menu's third fixed entry.
    new QShortcut(QKeySequence(Qt::Key_F12), this, [] {
        if (QAction* calculator = MainMenuItem(QStringLiteral("AraclarSabit2")))
            calculator->trigger();
    });

    Dataset& ds = users();
    // All four connections are made before open, so the opened signal already refreshes the
    // navigator.
    connect(&ds, &Dataset::stateChanged, this, [this](Dataset::State s) {
        // A password typed belongs to the row being edited; once saved or dropped it is gone.
        if (s != Dataset::State::Edit && s != Dataset::State::Insert && pwd)
            pwd->clear();
        updateNavigator();
    });
    connect(&ds, &Dataset::currentChanged, this, [this] { updateNavigator(); });
    connect(&ds, &Dataset::opened, this, [this] { updateNavigator(); });
    connect(&ds, &Dataset::closed, this, [this] { updateNavigator(); });

    UsersScreenInstance = this;
    setUsersScreen(this);
    if (!ds.active())
        ds.open();
    // rightsModel exists by now because buildUi ran, so the current row's rights load at once.
    RxeYetkiAktar();
    updateNavigator();
}

UsersScreen::~UsersScreen()
{
    // Set before anything else, so RxeYetkiAktar, afterUserInsert and updateNavigator return early
    // while the screen is being torn down.
    m_dying = true;
    // Each registration is cleared only if it still points at this screen.
    if (CurrentUsersScreen() == this)
        setUsersScreen(nullptr);
    if (UsersScreenInstance == this)
        UsersScreenInstance = nullptr;
    // The binder and the connections refer to the module's dataset, which outlives this screen.
    disconnect(&users(), nullptr, this, nullptr);
    delete m_binder;
    m_binder = nullptr;
}

Dataset& UsersScreen::users() const { return m_dm.Kullanici_Ds; }

// Only SilentAbort and Refusal are caught; any other exception reaches the caller.
void UsersScreen::runGuarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (const SilentAbort&) {
        // refused: its message has been shown
    } catch (const Refusal& r) {
        ShowInfo(r.text());
    }
}

// ---------------------------------------------------------------- rights

void UsersScreen::Yetkilendir() { ::Yetkilendir(m_dm, user->text(), rightsModel->rights()); }

UserRights UsersScreen::rightsRow() const { return rightsModel->rights(); }

QString UsersScreen::typedPassword() const { return pwd->text(); }

// A row counts as present while editing, which covers an insert with no record number, or when
// positioned on a record. Otherwise a default UserRights is loaded.
void UsersScreen::RxeYetkiAktar()
{
    if (m_dying || !rightsModel)
        return;
    const Dataset& ds = users();
    const bool hasRow = ds.active() && (ds.isEditing() || ds.recNo() >= 0);
    rightsModel->load(hasRow ? UserRights::fromRow(ds) : UserRights{});
}

void UsersScreen::afterUserInsert()
{
    if (m_dying)
        return;
    userTabs->setCurrentWidget(generalInfoPage);
    ADI->setFocus();
}

// It needs an active dataset and either a row in edit or a current record. A browsing row is put
// into edit so the flipped right is posted with it.
void UsersScreen::toggleRight(int column)
{
    Dataset& ds = users();
    if (!ds.active() || (!ds.isEditing() && ds.recNo() < 0))
        return; // no user to give the rights to
    rightsModel->toggle(column);
    // The change is saved with the user row.
    if (!ds.isEditing())
        runGuarded([&ds] { ds.edit(); });
}

// Only the user's own keystrokes arrive here. On a browsing dataset they start editing the current
// row, or insert one when there is no current record. The password then belongs to a row in edit.
void UsersScreen::passwordTyped()
{
    Dataset& ds = users();
    if (!ds.active() || ds.isEditing())
        return;
    runGuarded([&ds] {
        if (ds.recNo() < 0)
            ds.insert();
        else
            ds.edit();
    });
}

void UsersScreen::MailClick()
{
    const QString address = E_MAIL->text().trimmed();
    if (address.isEmpty()) {
        ShowInfo(QStringLiteral("Mail adresi boş olduğu için E-mail atılamaz"));
        return;
    }
    ShellOpen(QStringLiteral("mailto:") + address);
}

// ---------------------------------------------------------------- navigator

void UsersScreen::updateNavigator()
{
    // It returns before the navigator is built (NavFirst null) or while dying. Delete stays
    // enabled during Insert, where DeleteClick cancels the new row, but not during Edit. The
    // counter is one-based: recNo 0 with 5 fetched shows "Kayıt : 1 / 5".
    if (m_dying || !NavFirst)
        return;
    const Dataset& ds = users();
    const bool active = ds.active();
    const bool editing = ds.isEditing();
    const bool hasRow = active && ds.recNo() >= 0;
    for (QToolButton* b : {NavFirst, NavPrior, NavNext, NavLast})
        b->setEnabled(hasRow && !editing);
    NavInsert->setEnabled(active);
    NavDelete->setEnabled(hasRow && ds.state() != Dataset::State::Edit);
    NavEdit->setEnabled(hasRow && !editing);
    NavPost->setEnabled(editing);
    NavCancel->setEnabled(editing);
    NavRefresh->setEnabled(hasRow && !editing);
    if (recordStatusBar)
        recordStatusBar->showMessage(
            hasRow ? QStringLiteral("Kayıt : %1 / %2").arg(ds.recNo() + 1).arg(users().fetchedCount()) : QString());
}

void UsersScreen::FirstClick()
{
    // Moves are skipped while editing, so navigation never leaves a row in edit.
    if (users().active() && !users().isEditing())
        runGuarded([this] { users().first(); });
}

void UsersScreen::PriorClick()
{
    if (users().active() && !users().isEditing())
        runGuarded([this] { users().prior(); });
}

void UsersScreen::NextClick()
{
    if (users().active() && !users().isEditing())
        runGuarded([this] { users().next(); });
}

void UsersScreen::LastClick()
{
    if (users().active() && !users().isEditing())
        runGuarded([this] { users().last(); });
}

void UsersScreen::InsertClick()
{
    if (!users().active())
        return;
    runGuarded([this] {
        // As a navigator does: the row being edited is saved first, with all of its steps.
        if (users().isEditing())
            users().post();
        // If the post throws, runGuarded catches it and append is never reached.
        users().append();
    });
}

// The Edit state is refused outright. The Insert state only cancels.
void UsersScreen::DeleteClick()
{
    Dataset& ds = users();
    if (!ds.active() || ds.recNo() < 0 || ds.state() == Dataset::State::Edit)
        return;
    runGuarded([this, &ds] {
        if (ds.state() == Dataset::State::Insert) {
            ds.cancel(); // a row never saved has no account to remove
            return;
        }
        try {
            ds.remove();
        } catch (const SilentAbort&) {
            // SilentAbort is rethrown without rollback.
            throw;
        } catch (...) {
            // Procedure revokes of a delete that failed must not stay pending.
            m_dm.rollbackRetaining();
            // The rethrow lets runGuarded show a Refusal's text; other exceptions continue upward.
            throw;
        }
    });
}

void UsersScreen::EditClick()
{
    if (users().active() && !users().isEditing() && users().recNo() >= 0)
        runGuarded([this] { users().edit(); });
}

void UsersScreen::PostClick()
{
    if (users().isEditing())
        runGuarded([this] { users().post(); });
}

void UsersScreen::CancelClick()
{
    if (users().isEditing())
        runGuarded([this] { users().cancel(); });
}

void UsersScreen::RefreshClick()
{
    if (users().active() && !users().isEditing() && users().recNo() >= 0)
        runGuarded([this] {
            users().refresh();
            // The refreshed row's fields are pushed back into the edits, and its rights into the
            // grid.
            m_binder->refreshControls();
            RxeYetkiAktar();
        });
}

// ---------------------------------------------------------------- showing and closing

void UsersScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows raised by the window system skip the layout, centring and focus steps below.
    if (event->spontaneous())
        return;
    FormAyar(this, kKullaniciKayitImageIndex);
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        // Centring example: an available area of 1920x1040 at 0,0 puts the 520x600 dialog at
        // x=700, y=220.
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    userTabs->setCurrentWidget(generalInfoPage);
    ADI->setFocus();
    RxeYetkiAktar();
    updateNavigator();
}

void UsersScreen::reject()
{
    bool mayClose = false;
    try {
        // Esc and Kapat both end here. The dialog closes only when ConfirmPendingChanges returns
        // true. Any catch below keeps it open.
        mayClose = ConfirmPendingChanges(users());
    } catch (const SilentAbort&) {
        mayClose = false; // the refused save has shown its message; the row stays in edit
    } catch (const Refusal& r) {
        ShowInfo(r.text());
        mayClose = false;
    }
    if (mayClose)
        QDialog::reject();
}

bool UsersScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Keypad is the only modifier allowed. Returning true swallows the key, so the dialog's
        // default-button handling never sees it.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & ~Qt::KeypadModifier) == 0) {
            FocusNextControl(this);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void OpenUsersScreen(QWidget* parent)
{
    // Without program users the message is shown and no screen is built.
    if (!ProgramUsersAvailable()) {
        ShowInfo(kUsersNeedServerMessage);
        return;
    }
    UsersScreen* screen = nullptr;
    ShowModalForm(screen, parent);
}
