/*
 * Builds and runs the program's main window. It has a header strip, a navigation tree on the left,
 * and on the right a session status strip, a title strip and a menu panel. The tree lists the menu
 * bar's top-level actions tagged 2, and choosing a node renders that action's submenu in the
 * panel. The constructor registers the window, its caption and its look in global access points
 * and installs an error handler whose hooks reach the data module and login form. The destructor
 * undoes each registration only if it still points here. The first show queues a one-time
 * activation that runs the login, then a restore or backup check, and closes the window when no
 * connection results.
 */
#include "shell/AnaFormU.h"

#include "accessories/ZyNot.h"
#include "kinship/F_Akr_1U.h"
#include "kinship/F_AkrBagU.h"
#include "kinship/F_KusakU.h"
#include "persons/F_KisiU.h"
#include "persons/K_KisiU.h"
#include "persons/GedcomTransfer.h"
#include "persons/PersonFlags.h"
#include "persons/RelationScreenLink.h"

#include "controls/PopupGrid.h"
#include "controls/ZYOzelMenu.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "core/IniFile.h"
#include "login/K_IBAyarU.h"
#include "login/K_PasswordU.h"
#include "login/K_PrgAyarU.h"
#include "diagrams/F_inAgac2U.h"
#include "diagrams/F_inAgacU.h"
#include "diagrams/F_upAgacU.h"
#include "diagrams/K_OzelAyarlarU.h"
#include "kinship/KinDiagramScreen.h"
#include "data/LoginState.h"
#include "core/AppPaths.h"
#include "ui/DialogService.h"
#include "ui/UiRoutines.h"
#include "core/Routines.h"
#include "ui/MainWindowAccess.h"
#include "ui/IslemU.h"
#include "core/Messages.h"
#include "core/ProgramIdentity.h"
#include "shell/SpeedBar.h"
#include "users/K_PersonelU.h"
#include "users/K_SifreDegU.h"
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

// Set by the constructor and cleared by the destructor only while it still points at that window.
TAnaF* AnaF = nullptr;

namespace {
// False both when no data module exists and when it exists but is not connected.
bool databaseConnected() { return D_Genel() && D_Genel()->connected(); }

// Creates a fixed-height strip whose style sheet is scoped by an id selector, so it styles only
// this widget. For example, name "Panel1" gives "#Panel1 { background: white; ... }".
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

// Looks only at the first argument after the program name and compares it case-insensitively. For
// example, "prog -G" gives true, while "prog x -g" and a bare "prog" give false.
bool restoreModeRequested(const QStringList& arguments)
{
    return arguments.size() > 1 && arguments.at(1).toLower() == QLatin1String("-g");
}

TAnaF::TAnaF(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("AnaF"));
    AnaF = this;
    setMainWindow(this);
    RegisterDiagramScreens();
    RegisterKinshipScreens();
    SetRelationScreenOpener(OpenRelationScreen);
    // Both lambdas capture this, which is why the destructor clears the caption source and the
    // access entry.
    SetMainWindowCaptionSource([this] { return windowTitle(); });
    SetMainWindowAccess({this, [this](const QString& name) { return menuItem(name); },
                         [this] { return FormLook{headerBannerLabel->pixmap(), headerTreeLabel->pixmap(), largeIcons}; }});

    // Layout comes first because the menu bar and the labels it creates are used by the menu,
    // speed bar, accessories and tree steps that follow.
    setWindowTitle(ProgramIdentity::mainCaption());
    setWindowIcon(QIcon(ProgramIconPixmap(32)));
    setMinimumSize(780, 580);
    buildLayout();
    buildMainMenu();
    buildSpeedBar();
    PopupGrid = new TPopupGrid(this);

    // The return value is discarded. setUpAccessories, called just after, builds its tool file
    // paths from IniDir().
    IniDir();
    FSAyar();
    setUpAccessories();

    // Reads the menu bar's actions, so it runs after the menu and accessory setup.
    BuildMenuTree();
    ImagePRG->setPixmap(ProgramIconPixmap(32));

    // The error hooks and maintenance signals are attached last, once every widget they may touch
    // exists.
    installErrorHooks();
    connectMaintenanceEvents();
}

// Each global is reset only if it still refers to this window or its handler, so a registration
// made by another window is left in place. The structure check switched on in
// connectMaintenanceEvents is switched off here.
TAnaF::~TAnaF()
{
    if (&ErrorHandler::current() == &m_errorHandler)
        ErrorHandler::install(nullptr);
    if (TD_Genel* dm = D_Genel())
        dm->structureCheckEnabled = false;
    delete IslemF;
    IslemF = nullptr;
    SetMainWindowCaptionSource({});
    if (MainWindowWidget() == this)
        SetMainWindowAccess({});
    if (MainWindow() == this)
        setMainWindow(nullptr);
    if (AnaF == this)
        AnaF = nullptr;
}

void TAnaF::buildLayout()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("PanelAna"));
    central->setAutoFillBackground(true);
    // The same white palette is reused later for the menu panel and its content widget.
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, Qt::white);
    central->setPalette(pal);
    setCentralWidget(central);
    auto* main = new QVBoxLayout(central);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    // Header strip
    QWidget* header = strip(central, "Panel1", 35, QStringLiteral("background: white; border-bottom: 1px solid #c8d3e3;"));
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
    // The banner and tree pixmaps are what the FormLook lambda hands out through the main window
    // access registered in the constructor.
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
    // Neither side of the splitter can be collapsed to zero width.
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
    // Each change of the current node, including the one made by selectFirstNavigationNode,
    // refreshes the title and the menu panel.
    connect(navigationTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { treeSelectionChanged(current); });
    // Lets eventFilter turn Enter in the tree into a focus move.
    navigationTree->installEventFilter(this);

    // Right side: login status, title strip, the menu panel's area
    auto* right = new QWidget(splitter);
    right->setObjectName(QStringLiteral("Panel3"));
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(0);

    QWidget* status = strip(right, "Panel4", 30, QStringLiteral("background: #eef2f8; border-bottom: 1px solid #c8d3e3;"));
    auto* sl = new QHBoxLayout(status);
    sl->setContentsMargins(8, 0, 4, 0);
    // Starts with the closed-session text, and Logout writes the same text back.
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
    // Logout runs the login again and closes the window if no connection follows.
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

    // The panel and its inner content both get the white palette so no area shows through in
    // another colour.
    groupMenuPanel = new TZYOzelMenu(right);
    groupMenuPanel->setObjectName(QStringLiteral("ZYOzelMenu1"));
    groupMenuPanel->setFrameShape(QFrame::NoFrame);
    groupMenuPanel->setFocusPolicy(Qt::NoFocus);
    groupMenuPanel->setAutoFillBackground(true);
    groupMenuPanel->setPalette(pal);
    groupMenuPanel->content()->setAutoFillBackground(true);
    groupMenuPanel->content()->setPalette(pal);
    rl->addWidget(groupMenuPanel, 1);
    // The keys of the panel arrive here; the edit sits outside the visible area.
    menuPanelKeyEdit = new TZYOzelEdit(groupMenuPanel);
    menuPanelKeyEdit->setObjectName(QStringLiteral("ZYOzelEdit1"));
    menuPanelKeyEdit->setMenuPanel(groupMenuPanel);

    // Only the right side grows when the window is resized. The initial widths 153 + 627 add up to
    // 780, the window's minimum width.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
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

// Creates the speed bar and its context menu, whose only action resets the bar after asking.
void TAnaF::buildSpeedBar()
{
    speedBar = new TSpeedBar(this);
    // Before the first activation has ended the bar is still being set up for the login.
    speedBar->setAutoSaveAllowed([this] { return firstActivationDone(); });
    PopupSPEED = new QMenu(this);
    PopupSPEED->setObjectName(QStringLiteral("PopupSPEED"));
    QAction* reset = PopupSPEED->addAction(QStringLiteral("Orjinal durumuna getir"));
    reset->setObjectName(QStringLiteral("Orjinaldurumunagetir1"));
    connect(reset, &QAction::triggered, this, [this] { resetSpeedBar(); });
    speedBar->setPopupMenu(PopupSPEED);
    connect(speedBar, &TSpeedBar::customizeRequested, this, [this] { customizeSpeedBar(); });
}

void TAnaF::RaporGridSakla(TZYRXDBGrid* grid) { ::RaporGridSakla(grid); }

// Rebuilds the tree from scratch. Only top-level menu bar actions that are not separators, are
// visible and have a Tag property of 2 become nodes, and the node text is the action text passed
// through StripAmpersand.
void TAnaF::BuildMenuTree()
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

void TAnaF::selectFirstNavigationNode()
{
    if (navigationTree->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem* first = navigationTree->topLevelItem(0);
    // setCurrentItem emits no currentItemChanged when the first node is already current, so the
    // handler is called directly.
    if (navigationTree->currentItem() == first)
        treeSelectionChanged(first); // the menus may have changed since it was shown
    else
        navigationTree->setCurrentItem(first);
}

void TAnaF::treeSelectionChanged(QTreeWidgetItem* current)
{
    // A null node gives an empty title and an empty text, and showMenuGroup then clears the panel.
    const QString text = current ? current->text(0) : QString();
    RxLabelBaslik->setText(current ? QStringLiteral("     ") + text : QString());
    showMenuGroup(text);
}

// Picks the first non-separator top-level action whose stripped text equals the node text, so with
// duplicate texts the first one wins. Visibility and Tag are not checked here. An empty text or no
// match clears the panel.
void TAnaF::showMenuGroup(const QString& nodeText)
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

// Return and Enter pressed in the tree are consumed and move focus onward, toward the menu panel's
// edit set in the tab order. Every other event goes to the base class.
bool TAnaF::eventFilter(QObject* watched, QEvent* event)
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

void TAnaF::SpeedBarAktar()
{
    // Counts every build, whether from the login flow or from a reset.
    ++m_speedBarBuilds;
    // The bar is built from the menu bar's actions and the ini file named by the current login.
    speedBar->build(mainMenuBar->actions(), Login().speedBarIniFile);
}

void TAnaF::customizeSpeedBar() { speedBar->customize(); }

// Nothing happens unless the user answers Yes. If the file exists and cannot be deleted, the bar
// is left as it is. An empty name or a missing file still leads to a rebuild.
void TAnaF::resetSpeedBar()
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

void TAnaF::setStatusLabel(const QString& text) { sessionStatusLabel->setText(text); }

void TAnaF::closeMainWindow() { close(); }

// ---------------------------------------------------------------- error handler, data module

void TAnaF::installErrorHooks()
{
    // The hooks run later, so each one looks its target up at call time and does nothing when that
    // target is absent.
    ErrorHandlerHooks hooks;
    hooks.hidePleaseWait = [] {
        if (IslemF)
            IslemF->hide();
    };
    hooks.closeConnection = [] {
        if (TD_Genel* dm = D_Genel())
            dm->closeConnection();
    };
    hooks.forceCloseConnection = [] {
        if (TD_Genel* dm = D_Genel())
            dm->DB_KUSAK.forceClose();
    };
    hooks.showNetworkSettings = [] { ShowModalForm(K_IBAyarF); };
    hooks.rerunLoginOnShow = [] {
        if (TK_PasswordF* login = TK_PasswordF::current())
            login->runOnShowSteps();
    };
    hooks.closeMainWindow = [this] { closeMainWindow(); };
    m_errorHandler.setHooks(std::move(hooks));
    // Without a data module at construction the handler is given a null database.
    m_errorHandler.setDatabase(D_Genel() ? &D_Genel()->DB_KUSAK : nullptr);
    ErrorHandler::install(&m_errorHandler);
}

// Without a data module no maintenance signals are connected and the structure check stays off.
void TAnaF::connectMaintenanceEvents()
{
    TD_Genel* dm = D_Genel();
    if (!dm)
        return;
    databaseMaintenance.setDatabase(&dm->DB_KUSAK);
    dm->structureCheckEnabled = true;
    connect(dm, &TD_Genel::maintenanceNeededServer, this, [this] { repairOutdatedDatabaseOnServer(); });
    connect(dm, &TD_Genel::maintenanceNeededClient, this, [this] { warnOutdatedDatabaseOnClient(); });
}

// ---------------------------------------------------------------- activation, login, logout

void TAnaF::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // No window manager may deliver an activation (headless displays), so the first show starts it.
    if (m_firstActivation && m_firstActivationOnShow && !m_activationQueued) {
        m_activationQueued = true;
        QTimer::singleShot(0, this, &TAnaF::runFirstActivation);
    }
}

void TAnaF::showLogin()
{
    // Any exception thrown while the login form runs goes to the current error handler instead of
    // escaping.
    try {
        ShowModalForm(K_PasswordF);
    } catch (...) {
        // A login that could not even run counts as a failed one.
        ErrorHandler::current().handleCurrentException();
    }
}

void TAnaF::runFirstActivation()
{
    // Guards against running again after the first activation, and against re-entry while the
    // modal login is still open.
    if (!m_firstActivation || m_activationRunning)
        return;
    m_activationRunning = true;
    // Setting the queued flag here also stops showEvent from queueing a second run when this is
    // reached another way.
    m_activationQueued = true;

    // Arguments stored on the window take precedence over the application's command line.
    if (restoreModeRequested(m_argumentsSet ? m_arguments : QCoreApplication::arguments()))
        Login().restoreMode = true;
    if (!IslemF)
        IslemF = new TIslemF;
    showLogin();
    if (databaseConnected() && qEnvironmentVariable("TAVRION_STARTUP_TIMING") == QLatin1String("1")) {
        std::fprintf(stderr, "tavrion: oturum açıldı\n"); // scripts and tests wait for it
        std::fflush(stderr);
    }
    // Both branches need a live connection. Restore mode runs the restore, and otherwise only the
    // admin user gets the backup check.
    if (databaseConnected() && Login().restoreMode)
        GeriYukleClick();
    else if (databaseConnected() && Login().currentUser == kAdminUser)
        YedekKontrol();
    // Restore mode closes the window even after a restore. Only a connected normal start loads the
    // notes.
    if (!databaseConnected() || Login().restoreMode)
        closeMainWindow();
    else
        stickyNotes->NotlariYukle();
    // The flags are cleared only at the end, so no second activation can begin while this one is
    // still running.
    m_firstActivation = false;
    m_activationRunning = false;
}

void TAnaF::Logout()
{
    // The repaints paint synchronously, because closeConnection blocks before the event loop could
    // paint the please-wait window.
    repaint();
    if (!IslemF)
        IslemF = new TIslemF;
    IslemF->show();
    IslemF->repaint();
    if (TD_Genel* dm = D_Genel())
        dm->closeConnection();
    sessionStatusLabel->setText(QStringLiteral("Oturum Kapalı"));
    IslemF->hide();
    // The login runs again, and if it leaves no connection the window closes.
    showLogin();
    if (!databaseConnected())
        closeMainWindow();
}

void TAnaF::closeEvent(QCloseEvent* event)
{
    // Notes and settings are saved before the close is accepted.
    stickyNotes->TumNotlariKaydet();
    FSAyar().save(); // a failure is told by the store
    event->accept();
    QMainWindow::closeEvent(event);
    // closed() is emitted at most once, even if the close event arrives again.
    if (!m_closedEmitted) {
        m_closedEmitted = true;
        emit closed();
    }
}

// ---------------------------------------------------------------- menu items

void TAnaF::confirmAndClose()
{
    MessageRequest r;
    r.caption = QStringLiteral("Soru");
    r.text = QStringLiteral("Programı kapatmak istediğinizden emin misiniz?");
    r.icon = MsgIcon::Question;
    r.buttons = MbOk | MbCancel;
    r.defaultButton = MbOk;
    // Any answer other than Ok, including dismissing the dialog, leaves the program open.
    if (DialogService::instance().message(this, r) != MbOk)
        return;
    close();
}

void TAnaF::openHelpFile(const QString& fileName)
{
    // Help files are looked for in the program directory. A missing path, or one that names a
    // directory, gives the not-found message instead of opening anything.
    const QString file = ProgramDir() + fileName;
    if (!QFileInfo(file).isFile()) {
        ShowInfo(file + QStringLiteral(" dosyası bulunamadı...") + QStringLiteral("\r\n")
                 + QStringLiteral("Yetkili satıcınızla irtibat kurunuz..."));
        return;
    }
    ShellOpen(file, QString());
}

void TAnaF::openProgramHelp() { openHelpFile(QStringLiteral("yardim.chm")); }

void TAnaF::openContactHelp() { openHelpFile(QStringLiteral("yardim_irtibat.chm")); }

void TAnaF::showAbout()
{
    MessageRequest r;
    r.caption = windowTitle();
    r.text = ProgramIdentity::ProductName + QLatin1Char(' ') + ProgramIdentity::Version + QStringLiteral("\r\n\r\n")
             + ProgramIdentity::MakerName + QStringLiteral(" Yazılım\r\n") + kMakerWebAddress
             + QStringLiteral("\r\nbilgi@mervaton.com.tr");
    r.icon = MsgIcon::Information;
    r.buttons = MbOk;
    r.defaultButton = MbOk;
    DialogService::instance().message(this, r);
}

void TAnaF::openWebSite() { ShellOpen(QStringLiteral("https://") + kMakerWebAddress, QString()); }

void TAnaF::openGeneralSettings() { ShowModalForm(K_PrgAyarF, this); }

void TAnaF::openUserSettings() { ShowModalForm(K_OzelAyarlarF, this); }

void TAnaF::openUserAccounts() { OpenUsersScreen(this); }

void TAnaF::changePassword()
{
    // A successful password change logs the user out so the next session uses the new password.
    if (OpenPasswordScreen(this))
        Logout();
}

void TAnaF::openNewPersonCard()
{
    // The card opens on no rows and starts a new person when it sees this flag.
    NewCardRequested = true;
    TK_KisiF* card = nullptr;
    ShowModalForm(card, this);
    // The flag is cleared once the modal card returns, so later cards open normally.
    NewCardRequested = false;
}

void TAnaF::openPersonSearch()
{
    TF_KisiF* list = nullptr;
    ShowModalForm(list, this);
}

void TAnaF::openKinshipOfTwo() { OpenRelationScreen(this, QString()); }

void TAnaF::importGedcom() { RunGedcomImport(this); }

void TAnaF::exportGedcom() { RunGedcomExport(this); }

void TAnaF::openFourGenerationParents()
{
    TF_KusakF* generations = nullptr;
    ShowModalForm(generations, this);
}

void TAnaF::openDescendantTree()
{
    TF_inAgac_F* screen = nullptr;
    ShowModalForm(screen, this);
}

void TAnaF::openAncestorTree()
{
    TF_upAgac_F* screen = nullptr;
    ShowModalForm(screen, this);
}

void TAnaF::openDescendantTreeBySpouse()
{
    TF_inAgac2_F* screen = nullptr;
    ShowModalForm(screen, this);
}

void TAnaF::openSecondDegreeKinList()
{
    TF_Akr_2F* screen = nullptr;
    ShowModalForm(screen, this);
}

void TAnaF::openCousinGeneration()
{
    TF_Kzn_F* screen = nullptr;
    ShowModalForm(screen, this);
}

void TAnaF::openFirstDegreeKinList()
{
    TF_Akr_1F* kin = nullptr;
    ShowModalForm(kin, this);
}
