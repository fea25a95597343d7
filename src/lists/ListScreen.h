#pragma once
// The common part of the person list screens (person list, kinship lists, diagram screens): the
// filter panel, the list QLIST in its grid, the count in the status bar, the saved sort choice,
// the tool actions and keys, the person card and the way back, the person search, and opening
// another screen for the current person.
// Formerly TListScreen.
#include "controls/DateEdit.h"
#include "data/Dataset.h"
#include "family/search/KisiFilter.h"

#include <QDialog>
#include <QLineEdit>

#include <functional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class SpeedButton;
class DataGrid;
class ButtonEdit;
class FlatButton;

class ListScreen;
// The screens a list screen opens for its current person. Each registers itself at program
// start (the layers that hold them sit above this one); until it does, its button opens nothing.
enum class PersonScreen { Descendants, Ancestors, BySpouse, Cousins, SecondDegree };
using ListScreenFactory = std::function<ListScreen*(QWidget* parent)>;
void RegisterListScreen(PersonScreen screen, ListScreenFactory factory);
ListScreenFactory ListScreenFactoryFor(PersonScreen screen);
// The name of the tool button that opens the screen ("BtnTF_inAgac_F"...): speed bars and
// tests know the buttons by it.
QString NavigationActionName(PersonScreen screen);
// The file a saved diagram picture goes to: the name as typed when it ends in ".bmp" (any case),
// else with ".Bmp" added.
QString BitmapFileName(const QString& typed);

struct ListScreenOptions {
    QString formName; // component name: "F_KisiF"
    QString caption;  // design caption, replaced by the main window's when shown
    QString headerText;
    QString nameEditName = QStringLiteral("Edit6"); // or "EditAdi"
    QString filterPanelName = QStringLiteral("Panel4");
    bool gurupColumn = true;             // the grid has "Grubu"
    bool clearOnShow = false;            // Clear runs among the show steps
    bool printShortcut = false;          // F4 prints
    bool diagramNote = false;            // third status panel with the diagram note
    QString menuItemName;                // main menu item whose picture heads the screen
    bool diagramPages = false;           // the list shares PageControl2 with the tree pages
    bool fullScreenHidesToolbar = false; // "Tam Ekran" hides the tool bar instead of Panel2
};

class ListScreen : public QDialog {
    Q_OBJECT
public:
    explicit ListScreen(const ListScreenOptions& options, QWidget* parent = nullptr);
    ~ListScreen() override;

    const ListScreenOptions& options() const { return m_options; }

    // Header and tool bar
    QFrame* headerPanel;
    QLabel* screenIconLabel;
    QLabel* LabelBaslik;
    QLabel* headerBannerLabel;
    QLabel* headerOrnamentLabel;
    QToolBar* commandToolBar;
    // Filter panel
    QFrame* filterPanel; // "Panel4" or "PanelSOL"
    QTabWidget* filterTabs;
    QWidget* filterPage;
    QWidget* rangesPage;
    QWidget* sortPage;
    QWidget* usersPage;
    QLineEdit* NameEdit; // "Edit6" or "EditAdi"
    QLineEdit* surnameEdit;
    QLineEdit* familyNameEdit;
    QLineEdit* EditLAKAP;
    QLineEdit* keyFromEdit;
    QLineEdit* keyToEdit;
    ButtonEdit* personCodeEdit;
    QLineEdit* firstSpecialCodeEdit;
    QLineEdit* secondSpecialCodeEdit;
    QLineEdit* birthPlaceEdit;
    QComboBox* genderCombo;
    DateEdit* recordDateFromEdit;
    DateEdit* recordDateToEdit;
    DateEdit* birthDateFromEdit;
    DateEdit* birthDateToEdit;
    QGroupBox* sortGroupBox;
    QButtonGroup* sortButtonGroup;
    QCheckBox* reverseSortCheckBox;
    QComboBox* ComboKAYDEDEN;
    QComboBox* ComboDUZENLEYEN;
    QFrame* filterButtonsPanel;
    FlatButton* filterButton;  // "Filtrele"
    FlatButton* showAllButton; // "Hepsi"
    FlatButton* clearButton;   // clear
    // The list
    Dataset QLIST;
    DataGrid* listGrid;
    QStatusBar* listStatusBar;
    // Action list
    QAction* FilterAction;  // "Filter", F2
    QAction* HepsiAction;   // "Hepsi", F3
    QAction* TemizAction;   // "Temiz", Alt+T
    QAction* KartacAction;  // "Kartac", F8
    QAction* YazdirAction;  // "Yazdir", F4 where the screen prints with it
    QAction* KapatAction;   // "Kapat", Esc
    QAction* kartbulAction; // "kartbul", F5

    // Diagram pages; all null unless the screen has them.
    QTabWidget* listAndTreeTabs = nullptr;
    QWidget* listPage = nullptr;           // "Filtrelenen Kayıtlar", the list
    QWidget* verticalTreePage = nullptr;   // "Dikey Ağaç Şeması"
    QWidget* horizontalTreePage = nullptr; // "Yatay Ağaç Şeması"
    QTreeWidget* verticalTreeView = nullptr;
    QFrame* diagramToolsPanel = nullptr; // the diagram page's tool bar
    FlatButton* RebuildButton = nullptr;
    FlatButton* ZoomInButton = nullptr;
    FlatButton* ZoomOutButton = nullptr;
    FlatButton* SavePictureButton = nullptr;
    QFrame* zoomPanel = nullptr;
    QSpinBox* zoomSpinBox = nullptr;
    SpeedButton* applyZoomButton = nullptr;   // "Ayarla"
    QScrollArea* diagramScrollArea = nullptr; // hosts the tree panel
    QMenu* screenModeMenu = nullptr;
    QAction* TamEkranAction = nullptr;
    QAction* NormalEkranAction = nullptr;

    // Operations
    void Filter();
    void Hepsi();
    void Clear();
    void OpenCard(); // the list's current person
    void OpenCardFor(Dataset& dataset);
    void PrintList(); // the tool bar's print command
    void Customize();
    void FindBySearch();
    void OpenScreenForPerson(PersonScreen screen);
    void ApplySortChoice();

    KisiFilterCriteria criteria() const;
    const QStringList& statement() const { return m_statement; }
    int sortIndex() const;
    void setSortIndex(int index); // -1 selects nothing
    QString statusText(int panel) const;

    // Diagram page tools.
    void ZoomIn();
    void ZoomOut();
    void ApplyTypedZoom(); // "Ayarla", Enter in the zoom edit
    void SaveAsPicture();
    void FullScreen();
    void NormalScreen();

    // Tool bar buttons: caption under a 32-pixel picture, with a hint.
    QAction* addToolButton(const QString& name, const QString& caption, const QString& hint, const QIcon& icon,
                           std::function<void()> handler);
    // The kinship navigation buttons, in the given order.
    void addNavigationButtons(const QList<PersonScreen>& screens);
    void addCloseButton();

protected:
    // Hooks of the screens.
    virtual void beforeShowSteps() {}          // legend colours
    virtual void afterShowSteps() {}           // the screen's own show steps
    virtual void afterFilter() {}              // the screen's final steps of Filter
    virtual void openedForPerson() {}          // after the Filter of an opening for one person
    virtual void calcFields(Dataset& dataset); // CNS
    virtual Dataset& personDataset();          // person of navigation and card: QLIST
    virtual void showNoRows();                 // "Listede Kayıt Yok !" through ShowInfo
    virtual void showListReport() {}           // print preview of the screen's report
    virtual void kartbulTriggered();           // F5
    // After the card: Filter again and locate the list's person.
    virtual void afterCardClosed(Dataset& from, const QVariant& listKey, const QVariant& fromKey, bool edited);

    // Diagram page hooks; the tree panel comes with the screens that draw.
    virtual void ApplyZoom(int /*percent*/) {}
    virtual void CanvasToBitmap(const QString& /*fileName*/, int /*formatIndex*/) {}
    virtual void RebuildDiagram() {}
    virtual void diagramPageShown(QWidget* /*page*/) {} // a page change the list allowed
    virtual void diagramPageF5Pressed() {}              // F5 on "Yatay Ağaç Şeması"

    // The list area: the grid unless a screen puts its own pages there.
    void setListWidget(QWidget* widget);
    // The filter panel and the list area in a splitter whose handle hides and shows the panel.
    QSplitter* putFilterInSplitter(const QString& name, const QString& hint);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildHeader();
    void buildFilterPanel();
    void buildList();
    void buildActions();
    void runShowSteps();
    void hideRecorderColumns();
    void fillUserNameLists();
    void checkDates();
    void buildDiagramPages();
    void pageChanging(int index);
    void applyZoomValue();
    bool diagramKey(QKeyEvent* event);
    void setFullScreen(bool on);

    ListScreenOptions m_options;
    QHBoxLayout* m_body = nullptr;
    QWidget* m_listWidget = nullptr;
    QList<QLabel*> m_statusPanels;
    QStringList m_statement;
    bool m_shown = false;
    int m_pictureFilterIndex = 3; // the save dialog keeps the last choice
    QSplitter* m_splitter = nullptr;
    QList<int> m_splitterSizes;
};

// The texts the screens show.
inline const QString kListeKayitYok = QStringLiteral("Listede Kayıt Yok !");
inline const QString kListeBos = QStringLiteral("Liste boş !");
