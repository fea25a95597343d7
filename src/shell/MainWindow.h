#pragma once
// Formerly TAnaF in AnaFormU.
#include "ui/ProgramArt.h"
// The main window: the frame with the main menu, the navigation tree, the login status and the
// form storage. Its first activation runs the login.
#include "backup/BackupComponent.h"
#include "data/DatabaseMaintenance.h"
#include "shell/ErrorHandler.h"
#include "data/MainWindowLink.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class GridPopupMenu;
class SpeedBar;
class ToolsMenu;
class Calculator;
class Notes;
class DataGrid;
class MenuPanelSearchEdit;
class MenuPanel;

// True when the first argument after the program name is "-g" in any case (restore mode).
bool restoreModeRequested(const QStringList& arguments);

class MainWindow : public QMainWindow, public MainWindowLink {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Header strip
    QLabel* ImagePRG;
    QLabel* productTitleLabel;
    QLabel* headerBannerLabel;
    QLabel* headerTreeLabel;
    // Login status strip
    QLabel* sessionStatusLabel;
    QToolButton* logoutButton;
    // Navigation and the menu panel of the selected group
    QTreeWidget* navigationTree;
    QLabel* RxLabelBaslik;
    MenuPanel* groupMenuPanel;
    MenuPanelSearchEdit* menuPanelKeyEdit;
    // The speed bar and its right-click menu ("Orijinal durumuna getir")
    SpeedBar* speedBar;
    QMenu* PopupSPEED;
    QMenuBar* mainMenuBar;
    QStatusBar* mainStatusBar;
    QLabel* statusPanelLabel; // the status bar's one panel

    // The context menu of every list grid: layouts, exports, customising, full screen.
    GridPopupMenu* PopupGrid;
    // Every list screen calls this with its grid when shown: the screen's design layout is
    // kept under IniDir + form name + "_o.ini", then the user's form name + ".ini" applied.
    void RaporGridSakla(DataGrid* grid);

    // Icons of the 32-pixel list; FormAyar takes screen icons from here.
    QList<QPixmap> largeIcons;

    // A menu item (its action; a group's action is its menu's menuAction) by name, or nullptr.
    QAction* menuItem(const QString& name) const;
    QMenu* menuGroup(const QString& name) const;

    // Root nodes for the visible top-level groups with Tag 2, first node selected.
    void BuildMenuTree();
    // Rebuilds the speed bar from the menus and the user's layout file.
    void SpeedBarAktar();
    int speedBarBuildCount() const { return m_speedBarBuilds; }
    // "Araç Çubuğunu Düzenle" and a double click on the bar.
    void customizeSpeedBar();
    // "Araç Çubuğunu Sıfırla" and "Orijinal durumuna getir": asks, then drops the user's layout.
    void resetSpeedBar();
    // The menu panel shows the group of the tree node with this text.
    void showMenuGroup(const QString& nodeText);

    // Logout: close the connection and show the login again; no login ends the program.
    void Logout();
    // The "Kapat" item: asks before closing.
    void confirmAndClose();
    void openProgramHelp();
    void openContactHelp();
    void showAbout();
    void openWebSite();
    void openGeneralSettings();
    void openUserSettings();
    void openUserAccounts();
    // "Şifre Değiştirme": a changed password logs out at once.
    void changePassword();
    void openNewPersonCard();
    void openPersonSearch();
    void openKinshipOfTwo();
    void importGedcom();
    void importEdevlet();
    void findDuplicates();
    void exportGedcom();
    // "Aile Sitesi Olarak Paylaş...": the family as one web page.
    void shareFamilyPage();
    void openFourGenerationParents();
    void openDescendantTree();
    void openAncestorTree();
    void openDescendantTreeBySpouse();
    void openFirstDegreeKinList();
    void openSecondDegreeKinList();
    void openCousinGeneration();
    // Accessories (MainWindowAccessories.cpp)
    void editToolsMenu();
    void addNewNote();
    void showNotes();
    void hideNotes();
    void checkProgramVersion();
    Notes* stickyNotes = nullptr;
    ToolsMenu* toolsMenu = nullptr;
    Calculator* calculator = nullptr;

    // Backup and restore (BackupMenu.cpp). The component is filled before each use.
    BackupComponent databaseBackup;
    DatabaseMaintenance databaseMaintenance;
    void YedeklemeClick();
    // Disconnects, restores, connects again; a restore start ends after it.
    void GeriYukleClick();
    // "Veritabanı Bakımı": the administrator's maintenance on demand, with its log; the
    // connection is closed for the run and opened again after it.
    void runDatabaseMaintenance() override;
    // The automatic backup's check after the administrator's login.
    void YedekKontrol();
    // A database older than the engine's structure: maintenance on the server machine, a
    // message on a client workstation; the login stays open or the user logs in again.
    void repairOutdatedDatabaseOnServer();
    void warnOutdatedDatabaseOnClient();

    // The first activation starts from the first show unless a test turned that off.
    void setFirstActivationOnShow(bool on) { m_firstActivationOnShow = on; }
    void runFirstActivation();
    bool firstActivation() const { return m_firstActivation; }
    // Command line the first activation reads (the application's by default).
    void setArguments(const QStringList& arguments)
    {
        m_arguments = arguments;
        m_argumentsSet = true;
    }

    ErrorHandler& errorHandler() { return m_errorHandler; }

    // MainWindowLink
    void setStatusLabel(const QString& text) override;
    void setAdminItemsVisible(bool visible) override;
    void selectFirstNavigationNode() override;
    void rebuildSpeedBar() override { SpeedBarAktar(); }
    bool firstActivationDone() const override { return !m_firstActivation; }
    void closeMainWindow() override;

signals:
    // Once, when the window has closed; the program ends on it.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Registration {
        std::function<void()> announce;
        std::function<void()> withdraw;
    };
    std::vector<Registration> registrations();
    void buildLayout();
    void buildSpeedBar();
    void buildMainMenu();    // MainMenu.cpp
    void setUpAccessories(); // MainWindowAccessories.cpp
    void installErrorHooks();
    void connectMaintenanceEvents();
    void showLogin();
    void openHelpFile(const QString& fileName);
    void treeSelectionChanged(QTreeWidgetItem* current);

    QHash<QString, QAction*> m_items;
    QHash<QString, QMenu*> m_groups;
    ErrorHandler m_errorHandler;
    QStringList m_arguments;
    bool m_argumentsSet = false;
    bool m_firstActivation = true;
    bool m_firstActivationOnShow = true;
    bool m_activationQueued = false;
    bool m_activationRunning = false;
    bool m_closedEmitted = false;
    int m_speedBarBuilds = 0;
};

// The running main window; nullptr before it is created and after it is freed.
extern MainWindow* MainWindowInstance;

// Item names of the administrator-only entries. "Şifre Değiştirme" is not among them: every
// login changes its own password.
inline const QStringList kAdminOnlyItems = {QStringLiteral("KullaniciKayt1"), QStringLiteral("GenelAyarlar1"),
                                            QStringLiteral("Yedek2")};

// The caption without its first "&".
QString StripAmpersand(const QString& caption);

// The maker's web address shown by the "WWW" item.
inline const QString kMakerWebAddress = QStringLiteral("www.mervaton.com.tr");
