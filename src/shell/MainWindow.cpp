/*
 * Builds the program's main window and drives its session. The constructor announces the window to
 * the lower layers through registrations(), builds the header, navigation tree, menu panel, menu
 * and speed bar, and installs the error handler's recovery hooks; the destructor withdraws the
 * registrations in reverse. Top-level menu groups tagged 2 become tree nodes, and selecting a node
 * fills the menu panel from that group. After the first show a queued call runs the login, then a
 * restore or backup check, and closes the window when no database connection results. Menu
 * handlers mostly open modal screens or run import and export steps.
 */
#include "shell/MainWindow.h"

#include "accessories/Notes.h"
#include "kinship/FirstDegreeScreen.h"
#include "kinship/RelationScreen.h"
#include "kinship/GenerationsScreen.h"
#include "lists/PersonListScreen.h"
#include "persons/PersonCard.h"
#include "persons/EdevletImport.h"
#include "persons/GedcomTransfer.h"
#include "persons/ShareDialog.h"
#include "persons/DuplicatesWindow.h"
#include "persons/PersonFlags.h"
#include "persons/RelationScreenLink.h"

#include "controls/GridPopupMenu.h"
#include "controls/MenuPanel.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "core/IniFile.h"
#include "login/NetworkSettingsDialog.h"
#include "login/LoginDialog.h"
#include "login/ProgramSettingsDialog.h"
#include "diagrams/BySpouseScreen.h"
#include "diagrams/DescendantScreen.h"
#include "diagrams/AncestorScreen.h"
#include "diagrams/DiagramAppearanceDialog.h"
#include "kinship/KinDiagramScreen.h"
#include "data/LoginState.h"
#include "core/AppPaths.h"
#include "ui/DialogService.h"
#include "ui/UiRoutines.h"
#include "core/Routines.h"
#include "ui/MainWindowAccess.h"
#include "ui/PleaseWaitWindow.h"
#include "core/Messages.h"
#include "core/ProgramIdentity.h"
#include "shell/SpeedBar.h"
#include "users/UsersScreen.h"
#include "users/PasswordChangeDialog.h"
#include "core/ShellOpen.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

#include <cstdio>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Set and cleared by the first registration; cleared only by the window that set it.
MainWindow* MainWindowInstance = nullptr;

namespace {
// False both when no data module exists and when it is disconnected.
bool databaseConnected() { return CurrentDataModule() && CurrentDataModule()->connected(); }

// Fixed-height strip whose style sheet is scoped to its own object name. Example: name Panel1
// gives '#Panel1 { background: white; ... }', so child labels keep their own look;
// WA_StyledBackground lets a plain QWidget paint that background.
QWidget* strip(QWidget* parent, const char* name, int height, const QString& style)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setFixedHeight(height);
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("#%1 { %2 }").arg(w->objectName(), style));
    return w;
}
} // namespace

// True when the first argument after the program path is -g in any case. Example: ['app', '-G']
// gives true; ['app'] and ['app', '-gx'] give false.
bool restoreModeRequested(const QStringList& arguments)
{
    return arguments.size() > 1 && arguments.at(1).toLower() == QLatin1String("-g");
}

// Order matters: registrations come first so layers reached while building find this window;
// buildLayout creates mainMenuBar before buildMainMenu fills it, and BuildMenuTree reads the
// finished menu's actions.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("AnaF"));
    for (const Registration& r : registrations())
        r.announce();

    setWindowTitle(ProgramIdentity::mainCaption());
    setWindowIcon(QIcon(ProgramIconPixmap(32)));
    setMinimumSize(780, 580);
    buildLayout();
    buildMainMenu();
    buildSpeedBar();
    PopupGrid = new GridPopupMenu(this);

    IniDir();
    FSAyar();
    setUpAccessories();

    BuildMenuTree();
    ImagePRG->setPixmap(ProgramIconPixmap(32));

    // The error handler takes the data module's database as it is now; installing it also makes it
    // the program's current handler.
    installErrorHooks();
    connectMaintenanceEvents();
}

MainWindow::~MainWindow()
{
    // Uninstalls only when this handler is still the current one, since another may have been
    // installed meanwhile.
    if (&ErrorHandler::current() == &m_errorHandler)
        ErrorHandler::install(nullptr);
    // Undoes the true set by connectMaintenanceEvents.
    if (DataModule* dm = CurrentDataModule())
        dm->structureCheckEnabled = false;
    // PleaseWaitInstance is created on demand by runFirstActivation and Logout and deleted here;
    // resetting it keeps later checks from reaching the deleted window.
    delete PleaseWaitInstance;
    PleaseWaitInstance = nullptr;
    // registrations() builds a fresh list whose lambdas capture this, so each withdraw matches its
    // announce; reverse order undoes them last-in, first-out.
    const std::vector<Registration> list = registrations();
    for (auto r = list.rbegin(); r != list.rend(); ++r)
        r->withdraw();
}

// The layers below reach the main window only through what it registers with them: one list,
// so that the destructor withdraws exactly what the constructor announced.
std::vector<MainWindow::Registration> MainWindow::registrations()
{
    // No-op withdraw for registrations that leave their effect in place.
    const auto nothing = [] {};
    return {
        {[this] { MainWindowInstance = this; },
         [this] {
             // Each withdraw checks that the slot still holds this window, so a later window's
             // registration is not cleared.
             if (MainWindowInstance == this)
                 MainWindowInstance = nullptr;
         }},
        {[this] { setMainWindow(this); },
         [this] {
             if (CurrentMainWindow() == this)
                 setMainWindow(nullptr);
         }},
        {[this] { SetMainWindowCaptionSource([this] { return windowTitle(); }); },
         [] { SetMainWindowCaptionSource({}); }},
        {[this] {
             // Lower layers get the window, a menu lookup by name and the header pictures with the
             // icon size, all through callbacks into this window.
             SetMainWindowAccess(
                 {this, [this](const QString& name) { return menuItem(name); },
                  [this] {
                      return FormLook{headerBannerLabel->pixmap(), headerTreeLabel->pixmap(), largeIcons};
                  }});
         },
         [this] {
             if (MainWindowWidget() == this)
                 SetMainWindowAccess({});
         }},
        // The screens a list screen opens for a person, and the card's way to the relation screen.
        {[] { RegisterDiagramScreens(); }, nothing},
        {[] { RegisterKinshipScreens(); }, nothing},
        {[] { SetRelationScreenOpener(OpenRelationScreen); }, nothing},
    };
}

// Builds the central widget: a 35-pixel header, then a splitter with the navigation tree on the
// left and, on the right, the session strip, the title strip and the menu panel; the menu bar and
// status bar are set on the window last.
void MainWindow::buildLayout()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("PanelAna"));
    central->setAutoFillBackground(true);
    // One white palette, reused below for the menu panel and its content.
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, Qt::white);
    central->setPalette(pal);
    setCentralWidget(central);
    auto* main = new QVBoxLayout(central);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    // Header strip
    QWidget* header =
        strip(central, "Panel1", 35, QStringLiteral("background: white; border-bottom: 1px solid #c8d3e3;"));
    auto* hl = new QHBoxLayout(header);
    hl->setContentsMargins(4, 0, 0, 0);
    hl->setSpacing(0);
    ImagePRG = new QLabel(header);
    ImagePRG->setObjectName(QStringLiteral("ImagePRG"));
    ImagePRG->setFixedSize(32, 32);
    hl->addWidget(ImagePRG);
    hl->addSpacing(8);
    productTitleLabel = new QLabel(QStringLiteral("MERVATON Tavrion Soyağacı"), header);
    productTitleLabel->setObjectName(QStringLiteral("Label2"));
    QFont titleFont = productTitleLabel->font();
    titleFont.setPointSize(14);
    titleFont.setBold(true);
    productTitleLabel->setFont(titleFont);
    productTitleLabel->setStyleSheet(QStringLiteral("color: #1d4e89;"));
    hl->addWidget(productTitleLabel);
    hl->addStretch(1);
    headerBannerLabel = new QLabel(header);
    headerBannerLabel->setObjectName(QStringLiteral("ImageBASLIK1"));
    headerBannerLabel->setPixmap(HeaderPicture1());
    hl->addWidget(headerBannerLabel);
    headerTreeLabel = new QLabel(header);
    headerTreeLabel->setObjectName(QStringLiteral("ImageBaslik2"));
    headerTreeLabel->setPixmap(HeaderPicture2());
    hl->addWidget(headerTreeLabel);
    main->addWidget(header);

    auto* splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setChildrenCollapsible(false);
    main->addWidget(splitter, 1);

    // Navigation tree
    navigationTree = new QTreeWidget(splitter);
    navigationTree->setObjectName(QStringLiteral("TreeView1"));
    navigationTree->setHeaderHidden(true);
    navigationTree->setColumnCount(1);
    navigationTree->setRootIsDecorated(false);
    navigationTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    navigationTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    navigationTree->setSelectionMode(QAbstractItemView::SingleSelection);
    navigationTree->setAllColumnsShowFocus(true);
    navigationTree->viewport()->setCursor(Qt::PointingHandCursor);
    navigationTree->setIconSize(QSize(20, 20));
    navigationTree->setMinimumWidth(100);
    connect(navigationTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { treeSelectionChanged(current); });
    // The filter catches Enter in the tree; see eventFilter.
    navigationTree->installEventFilter(this);

    // Right side: login status, title strip, the menu panel's area
    auto* right = new QWidget(splitter);
    right->setObjectName(QStringLiteral("Panel3"));
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(0);

    QWidget* status =
        strip(right, "Panel4", 30, QStringLiteral("background: #eef2f8; border-bottom: 1px solid #c8d3e3;"));
    auto* sl = new QHBoxLayout(status);
    sl->setContentsMargins(8, 0, 4, 0);
    sessionStatusLabel = new QLabel(QStringLiteral("Oturum Kapalı"), status);
    sessionStatusLabel->setObjectName(QStringLiteral("Label1"));
    QFont bold = sessionStatusLabel->font();
    bold.setBold(true);
    sessionStatusLabel->setFont(bold);
    sessionStatusLabel->setStyleSheet(QStringLiteral("color: #8b0000;"));
    sl->addWidget(sessionStatusLabel);
    sl->addStretch(1);
    logoutButton = new QToolButton(status);
    logoutButton->setObjectName(QStringLiteral("SpeedButton1"));
    logoutButton->setToolTip(QStringLiteral("Oturumu Kapat"));
    logoutButton->setStatusTip(QStringLiteral("Oturumu Kapat"));
    logoutButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    logoutButton->setAutoRaise(true);
    logoutButton->setCursor(Qt::PointingHandCursor);
    logoutButton->setFocusPolicy(Qt::NoFocus);
    connect(logoutButton, &QToolButton::clicked, this, [this] { Logout(); });
    sl->addWidget(logoutButton);
    rl->addWidget(status);

    QWidget* title = strip(right, "Panel6", 34, QStringLiteral("background: white; border-bottom: 2px solid #f0c060;"));
    auto* tl = new QHBoxLayout(title);
    tl->setContentsMargins(4, 0, 4, 0);
    RxLabelBaslik = new QLabel(title);
    RxLabelBaslik->setObjectName(QStringLiteral("RxLabelBaslik"));
    QFont big = RxLabelBaslik->font();
    big.setPointSize(13);
    big.setBold(true);
    RxLabelBaslik->setFont(big);
    RxLabelBaslik->setStyleSheet(QStringLiteral("color: #1d4e89;"));
    tl->addWidget(RxLabelBaslik);
    rl->addWidget(title);

    groupMenuPanel = new MenuPanel(right);
    groupMenuPanel->setObjectName(QStringLiteral("ZYOzelMenu1"));
    groupMenuPanel->setFrameShape(QFrame::NoFrame);
    groupMenuPanel->setFocusPolicy(Qt::NoFocus);
    groupMenuPanel->setAutoFillBackground(true);
    groupMenuPanel->setPalette(pal);
    groupMenuPanel->content()->setAutoFillBackground(true);
    groupMenuPanel->content()->setPalette(pal);
    rl->addWidget(groupMenuPanel, 1);
    // The keys of the panel arrive here; the edit sits outside the visible area.
    menuPanelKeyEdit = new MenuPanelSearchEdit(groupMenuPanel);
    menuPanelKeyEdit->setObjectName(QStringLiteral("ZYOzelEdit1"));
    // setMenuPanel ties the edit's keys to the panel; as the panel's child it is destroyed with
    // it.
    menuPanelKeyEdit->setMenuPanel(groupMenuPanel);

    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // 153 + 627 = 780, the window's minimum width, so the tree starts at 153 pixels and the
    // stretch factors give extra width to the right side.
    splitter->setSizes({153, 627});

    mainMenuBar = new QMenuBar(this);
    mainMenuBar->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(mainMenuBar);

    mainStatusBar = new QStatusBar(this);
    mainStatusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusPanelLabel = new QLabel(QStringLiteral("MERVATON Tavrion"), mainStatusBar);
    statusPanelLabel->setObjectName(QStringLiteral("StatusPanel0"));
    mainStatusBar->addWidget(statusPanelLabel, 1);
    setStatusBar(mainStatusBar);

    // Enter in the tree moves on to the panel's edit.
    setTabOrder(navigationTree, menuPanelKeyEdit);
}

// Creates the speed bar and its context menu, whose single entry resets the bar.
void MainWindow::buildSpeedBar()
{
    speedBar = new SpeedBar(this);
    // Before the first activation has ended the bar is still being set up for the login.
    speedBar->setAutoSaveAllowed([this] { return firstActivationDone(); });
    PopupSPEED = new QMenu(this);
    PopupSPEED->setObjectName(QStringLiteral("PopupSPEED"));
    QAction* reset = PopupSPEED->addAction(QStringLiteral("Orijinal durumuna getir"));
    reset->setObjectName(QStringLiteral("Orjinaldurumunagetir1"));
    connect(reset, &QAction::triggered, this, [this] { resetSpeedBar(); });
    speedBar->setPopupMenu(PopupSPEED);
    connect(speedBar, &SpeedBar::customizeRequested, this, [this] { customizeSpeedBar(); });
}

// Forwards to the free function of the same name.
void MainWindow::RaporGridSakla(DataGrid* grid) { ::RaporGridSakla(grid); }

// Rebuilds the tree from the menu bar: only visible, non-separator top-level actions tagged 2 get
// a node, captioned without ampersand; Araçlar has tag 0 and stays out. The first node is then
// selected.
void MainWindow::BuildMenuTree()
{
    navigationTree->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
    for (QAction* a : mainMenuBar->actions()) {
        if (a->isSeparator() || !a->isVisible() || a->property("Tag").toInt() != 2)
            continue;
        auto* node = new QTreeWidgetItem(navigationTree, QStringList{StripAmpersand(a->text())});
        node->setIcon(0, icon);
    }
    selectFirstNavigationNode();
}

void MainWindow::selectFirstNavigationNode()
{
    // Empty tree: nothing is selected and the panel keeps what it shows.
    if (navigationTree->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem* first = navigationTree->topLevelItem(0);
    // setCurrentItem on the item already current emits no currentItemChanged, so the panel is
    // refreshed by a direct call.
    if (navigationTree->currentItem() == first)
        treeSelectionChanged(first); // the menus may have changed since it was shown
    else
        navigationTree->setCurrentItem(first);
}

// A null item clears the title and the panel; otherwise the title gets the node text indented by
// five spaces.
void MainWindow::treeSelectionChanged(QTreeWidgetItem* current)
{
    const QString text = current ? current->text(0) : QString();
    RxLabelBaslik->setText(current ? QStringLiteral("     ") + text : QString());
    showMenuGroup(text);
}

// Finds the first top-level menu whose caption without ampersand equals the node text; no match,
// or empty text, clears the panel.
void MainWindow::showMenuGroup(const QString& nodeText)
{
    QAction* group = nullptr;
    if (!nodeText.isEmpty()) {
        for (QAction* a : mainMenuBar->actions()) {
            if (!a->isSeparator() && StripAmpersand(a->text()) == nodeText) {
                group = a;
                break;
            }
        }
    }
    if (group)
        groupMenuPanel->MenuOlustur(groupMenuPanel, mainMenuBar, group);
    else
        groupMenuPanel->MenuTemizle();
}

// Enter or Return in the tree moves focus to the next control and is consumed; every other event
// goes on to QMainWindow.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == navigationTree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FocusNextControl(this);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Counts each build in m_speedBarBuilds, then rebuilds the bar from the menu bar's actions and the
// logged-in user's speed-bar file.
void MainWindow::SpeedBarAktar()
{
    ++m_speedBarBuilds;
    speedBar->build(mainMenuBar->actions(), Login().speedBarIniFile);
}

void MainWindow::customizeSpeedBar() { speedBar->customize(); }

// Asks first, then deletes the user's speed-bar file when one is named and exists. If deletion
// fails the bar is left as it is; otherwise it is rebuilt from the menu.
void MainWindow::resetSpeedBar()
{
    if (QuestionBox(QStringLiteral("Araç çubuğu sıfırlanacak. Devam etmek istiyor musunuz"), true) != MbYes)
        return;
    const QString file = Login().speedBarIniFile;
    if (!file.isEmpty() && QFileInfo::exists(file) && !QFile::remove(file)) {
        ShowInfo(QDir::toNativeSeparators(file) + QStringLiteral(" dosyası silinemedi."));
        return;
    }
    SpeedBarAktar();
}

void MainWindow::setStatusLabel(const QString& text) { sessionStatusLabel->setText(text); }

void MainWindow::closeMainWindow() { close(); }

// ---------------------------------------------------------------- error handler, data module

void MainWindow::installErrorHooks()
{
    // Each hook looks up its target when it runs, so a data module, login dialog or please-wait
    // window created or removed later is handled, and a missing target is skipped.
    ErrorHandlerHooks hooks;
    hooks.hidePleaseWait = [] {
        if (PleaseWaitInstance)
            PleaseWaitInstance->hide();
    };
    hooks.closeConnection = [] {
        if (DataModule* dm = CurrentDataModule())
            dm->closeConnection();
    };
    hooks.forceCloseConnection = [] {
        // Force-closes the database object itself instead of going through closeConnection.
        if (DataModule* dm = CurrentDataModule())
            dm->DB_KUSAK.forceClose();
    };
    hooks.showNetworkSettings = [] { ShowModalForm(NetworkSettingsInstance); };
    hooks.rerunLoginOnShow = [] {
        if (LoginDialog* login = LoginDialog::current())
            login->runOnShowSteps();
    };
    hooks.closeMainWindow = [this] { closeMainWindow(); };
    m_errorHandler.setHooks(std::move(hooks));
    // nullptr when no data module exists yet; key look-ups then return empty names.
    m_errorHandler.setDatabase(CurrentDataModule() ? &CurrentDataModule()->DB_KUSAK : nullptr);
    ErrorHandler::install(&m_errorHandler);
}

void MainWindow::connectMaintenanceEvents()
{
    // Without a data module neither the database nor the signals are connected, and the structure
    // check stays off.
    DataModule* dm = CurrentDataModule();
    if (!dm)
        return;
    databaseMaintenance.setDatabase(&dm->DB_KUSAK);
    dm->structureCheckEnabled = true;
    connect(dm, &DataModule::maintenanceNeededServer, this, [this] { repairOutdatedDatabaseOnServer(); });
    connect(dm, &DataModule::maintenanceNeededClient, this, [this] { warnOutdatedDatabaseOnClient(); });
}

// ---------------------------------------------------------------- activation, login, logout

void MainWindow::showEvent(QShowEvent* event)
{
    // The base runs first; the activation below is deferred by a zero timer so it starts only
    // after the show has finished.
    QMainWindow::showEvent(event);
    // No window manager may deliver an activation (headless displays), so the first show starts it.
    if (m_firstActivation && m_firstActivationOnShow && !m_activationQueued) {
        // Keeps repeated show events from queueing the activation twice.
        m_activationQueued = true;
        QTimer::singleShot(0, this, &MainWindow::runFirstActivation);
    }
}

void MainWindow::showLogin()
{
    // Exceptions from the login dialog go to the current error handler; callers then judge the
    // outcome only by whether a connection exists.
    try {
        ShowModalForm(LoginDialogInstance);
    } catch (...) {
        // A login that could not even run counts as a failed one.
        ErrorHandler::current().handleCurrentException();
    }
}

void MainWindow::runFirstActivation()
{
    // Runs once: calls after m_firstActivation is cleared, and reentrant calls while it runs,
    // return at once.
    if (!m_firstActivation || m_activationRunning)
        return;
    m_activationRunning = true;
    m_activationQueued = true;

    // Arguments given to the window take precedence over the application's; restore mode must be
    // set before the login runs.
    if (restoreModeRequested(m_argumentsSet ? m_arguments : QCoreApplication::arguments()))
        Login().restoreMode = true;
    if (!PleaseWaitInstance)
        PleaseWaitInstance = new PleaseWaitWindow;
    showLogin();
    // Written only after a successful login and only when the environment variable is exactly 1.
    if (databaseConnected() && qEnvironmentVariable("TAVRION_STARTUP_TIMING") == QLatin1String("1")) {
        std::fprintf(stderr, "tavrion: oturum açıldı\n"); // scripts and tests wait for it
        std::fflush(stderr);
    }
    // Restore mode runs the restore; otherwise only the admin user gets the backup check.
    if (databaseConnected() && Login().restoreMode)
        GeriYukleClick();
    else if (databaseConnected() && Login().currentUser == kAdminUser)
        YedekKontrol();
    // A failed login or a restore run closes the window; only a normal session loads the notes.
    if (!databaseConnected() || Login().restoreMode)
        closeMainWindow();
    else
        stickyNotes->NotlariYukle();
    // Cleared only after everything above, so the guard at the top now stops any further run.
    m_firstActivation = false;
    m_activationRunning = false;
}

void MainWindow::Logout()
{
    // Repaints first so the window is drawn before the please-wait window appears over it.
    repaint();
    if (!PleaseWaitInstance)
        PleaseWaitInstance = new PleaseWaitWindow;
    PleaseWaitInstance->show();
    PleaseWaitInstance->repaint();
    // No data module: the close step is skipped, but the login still shows.
    if (DataModule* dm = CurrentDataModule())
        dm->closeConnection();
    sessionStatusLabel->setText(QStringLiteral("Oturum Kapalı"));
    PleaseWaitInstance->hide();
    showLogin();
    // A cancelled or failed login closes the window.
    if (!databaseConnected())
        closeMainWindow();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Notes and settings are saved on every close event before it is accepted.
    stickyNotes->TumNotlariKaydet();
    FSAyar().save(); // a failure is told by the store
    event->accept();
    QMainWindow::closeEvent(event);
    // closed is emitted once even if further close events arrive.
    if (!m_closedEmitted) {
        m_closedEmitted = true;
        emit closed();
    }
}

// ---------------------------------------------------------------- menu items

void MainWindow::confirmAndClose()
{
    MessageRequest r;
    r.caption = QStringLiteral("Soru");
    r.text = QStringLiteral("Programı kapatmak istediğinizden emin misiniz?");
    r.icon = MsgIcon::Question;
    r.buttons = MbOk | MbCancel;
    r.defaultButton = MbOk;
    // Cancel, or dismissing the box, leaves the program running.
    if (DialogService::instance().message(this, r) != MbOk)
        return;
    close();
}

void MainWindow::openHelpFile(const QString& fileName)
{
    // Help files are looked up in the program directory; a missing one is reported instead of
    // opened.
    const QString file = ProgramDir() + fileName;
    if (!QFileInfo(file).isFile()) {
        ShowInfo(file + QStringLiteral(" dosyası bulunamadı...") + QStringLiteral("\r\n")
                 + QStringLiteral("Yetkili satıcınızla irtibat kurunuz..."));
        return;
    }
    ShellOpen(file, QString());
}

void MainWindow::openProgramHelp() { openHelpFile(QStringLiteral("yardim.chm")); }

void MainWindow::openContactHelp() { openHelpFile(QStringLiteral("yardim_irtibat.chm")); }

void MainWindow::showAbout()
{
    MessageRequest r;
    r.caption = windowTitle();
    // Product name and version, then maker and web address on their own lines.
    r.text = ProgramIdentity::ProductName + QLatin1Char(' ') + ProgramIdentity::Version + QStringLiteral("\r\n\r\n")
             + ProgramIdentity::MakerName + QStringLiteral(" Yazılım\r\n") + kMakerWebAddress
             + QStringLiteral("\r\nbilgi@mervaton.com.tr");
    r.icon = MsgIcon::Information;
    r.buttons = MbOk;
    r.defaultButton = MbOk;
    DialogService::instance().message(this, r);
}

void MainWindow::openWebSite() { ShellOpen(QStringLiteral("https://") + kMakerWebAddress, QString()); }

void MainWindow::openGeneralSettings() { ShowModalForm(ProgramSettingsInstance, this); }

void MainWindow::openUserSettings() { ShowModalForm(DiagramAppearanceInstance, this); }

void MainWindow::openUserAccounts() { OpenUsersScreen(this); }

void MainWindow::changePassword()
{
    // After a successful change the session is logged out and the login shown again.
    if (OpenPasswordScreen(this))
        Logout();
}

void MainWindow::openNewPersonCard()
{
    // The card opens on no rows and starts a new person when it sees this flag.
    NewCardRequested = true;
    PersonCard* card = nullptr;
    ShowModalForm(card, this);
    // Reset once the modal card returns, so later cards open on existing records.
    NewCardRequested = false;
}

void MainWindow::openPersonSearch()
{
    PersonListScreen* list = nullptr;
    ShowModalForm(list, this);
}

void MainWindow::openKinshipOfTwo() { OpenRelationScreen(this, QString()); }

void MainWindow::importGedcom()
{
    // Errors inside the import are passed to the current error handler from within their catch
    // block.
    RunGedcomImport(this, [] { ErrorHandler::current().handleCurrentException(); });
}

void MainWindow::importEdevlet() { RunEdevletImport(this); }

void MainWindow::exportGedcom() { RunGedcomExport(this); }

void MainWindow::shareFamilyPage() { RunShareFamily(this); }

void MainWindow::findDuplicates() { OpenDuplicatesWindow(this); }

void MainWindow::openFourGenerationParents()
{
    GenerationsScreen* generations = nullptr;
    ShowModalForm(generations, this);
}

void MainWindow::openDescendantTree()
{
    DescendantScreen* screen = nullptr;
    ShowModalForm(screen, this);
}

void MainWindow::openAncestorTree()
{
    AncestorScreen* screen = nullptr;
    ShowModalForm(screen, this);
}

void MainWindow::openDescendantTreeBySpouse()
{
    BySpouseScreen* screen = nullptr;
    ShowModalForm(screen, this);
}

void MainWindow::openSecondDegreeKinList()
{
    SecondDegreeScreen* screen = nullptr;
    ShowModalForm(screen, this);
}

void MainWindow::openCousinGeneration()
{
    CousinsScreen* screen = nullptr;
    ShowModalForm(screen, this);
}

void MainWindow::openFirstDegreeKinList()
{
    FirstDegreeScreen* kin = nullptr;
    ShowModalForm(kin, this);
}
