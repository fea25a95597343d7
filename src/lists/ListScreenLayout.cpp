// The list screens' widgets: header, filter panel pages, grid, status bar, actions and tool buttons.
#include "lists/ListScreen.h"

#include "controls/GridPopupMenu.h"
#include "controls/DataGrid.h"
#include "controls/ButtonEdit.h"
#include "controls/FlatButton.h"
#include "data/DataModule.h"
#include "familydb/search/KisiFilterDb.h"
#include "persons/PersonFlags.h"
#include "ui/MainWindowAccess.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStatusBar>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One grid column: the dataset field it shows, its title text and its design width in pixels.
struct GridColumnDef {
    const char* field;
    const char* title;
    int width;
};

// Grid columns in display order. buildList skips the "GURUP" entry unless the screen's options ask
// for it. The first two columns it keeps get kKeyTitleColor. Fields whose name ends in "_TAR" are
// sized to fit kDateSample.
const GridColumnDef kColumns[] = {
    {"AD", "Adı", 100},
    {"SOYAD", "Soyadı", 100},
    {"ANNE_AD", "Anne", 150},
    {"BABA_AD", "Baba", 150},
    {"AILE_AD", "Aile Adı (Sülale)", 120},
    {"LAKAP", "Lakap", 80},
    {"DOG_TAR", "Doğum Tar.", 75},
    {"OL_TAR", "Ölüm Tar.", 75},
    {"KAY_TAR", "Kayıt Tar.", 75},
    {"CNS", "Cinsiyeti", 55},
    {"GURUP", "Grubu", 80},
    {"DOG_YER", "Doğum Yeri", 100},
    {"M_HAL", "Medeni Hal", 65},
    {"ASKERLIK", "Askerlik", 65},
    {"ADRES", "Adres", 200},
    {"IL", "İL", 80},
    {"ILCE", "İlçe", 80},
    {"TEL1", "Tel1", 80},
    {"TEL2", "Tel2", 80},
    {"CEP_TEL1", "Cep Tel1", 80},
    {"CEP_TEL2", "Cep Tel2", 80},
    {"K_NOT", "Özel Bilgi Açıklaması", 200},
    {"MEZUNIYET", "Mezuniyet", 90},
    {"OKUL_AD", "Okul Adı", 150},
    {"O_IL", "Okul İli", 80},
    {"O_ILCE", "Okul İlçesi", 80},
    {"E_NOT", "Eğitim Bilgileri Açıklaması", 200},
    {"TIC_UNV", "Ticaret Unvanı", 200},
    {"T_NOT", "Ticaret Bilgi Açıklaması", 200},
    {"IS_TEL", "İş Tel.", 90},
    {"IS_FAX", "İş Fax", 90},
    {"IS_ADRES", "İş Adresi", 200},
    {"IS_IL", "İş İli", 80},
    {"IS_ILCE", "İş İlçe", 80},
    {"SAGLIK", "Hastalık Adı", 120},
    {"S_NOT", "Hastalık Açıklaması", 200},
    {"OZEL_KOD1", "Özel Kod1", 80},
    {"OZEL_KOD2", "Özel Kod2", 80},
    {"BLKISIKODU", "Bl.Kişi Kodu", 75},
    {"KISI_KOD", "Kişi Kodu", 80},
    {"KAYDEDEN", "Kaydeden", 80},
    {"DUZENLEYEN", "Düzenleyen", 80},
};

// The widest text a date cell shows.
const QString kDateSample = QStringLiteral("00.00.0000");

// Title background of the first two columns: red 205, green 206, blue 179.
constexpr TColor kKeyTitleColor = 205 | (206 << 8) | (179 << 16);

// Ties a PersonScreen to the object name, caption, tooltip and standard icon of the tool bar
// action that opens it.
struct NavigationTarget {
    PersonScreen screen;
    const char* actionName;
    const char* caption;
    const char* hint;
    QStyle::StandardPixmap icon;
};

// One entry per screen that can be reached from the tool bar; targetOf searches this table in
// order.
const NavigationTarget kTargets[] = {
    {PersonScreen::Descendants, "BtnTF_inAgac_F", "Alt Kuşak", "Alt Kuşak Soyağacı", QStyle::SP_ArrowDown},
    {PersonScreen::Ancestors, "BtnTF_upAgac_F", "Üst Kuşak", "Üst Kuşak Soyağacı", QStyle::SP_ArrowUp},
    {PersonScreen::BySpouse, "BtnTF_inAgac2_F", "Eşten İn.Alt Kuş.", "Eşten İnen Alt Kuşak", QStyle::SP_ArrowRight},
    {PersonScreen::Cousins, "BtnTF_Kzn_F", "Kzn.Kuşağı", "Kuzen Kuşağı", QStyle::SP_FileDialogDetailedView},
    {PersonScreen::SecondDegree, "BtnTF_Akr_2F", "2.Der.Akr.", "2.Derece Akraba Listesi", QStyle::SP_DirClosedIcon},
};

// Returns the kTargets entry whose screen matches. A screen with no entry reaches Q_UNREACHABLE,
// so every screen passed to addNavigationButtons or NavigationActionName must be listed in
// kTargets.
const NavigationTarget& targetOf(PersonScreen screen)
{
    for (const NavigationTarget& t : kTargets)
        if (t.screen == screen)
            return t;
    Q_UNREACHABLE();
}

} // namespace

// ---------------------------------------------------------------- construction

ListScreen::ListScreen(const ListScreenOptions& options, QWidget* parent)
    : QDialog(parent), QLIST(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK, this), m_options(options)
{
    // The dialog's object name comes from the options, so each kind of list screen can be told
    // apart by name.
    setObjectName(options.formName);
    setWindowTitle(options.caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowState(Qt::WindowMaximized);
    QLIST.setObjectName(QStringLiteral("QLIST"));
    // The list's base query reads every column of KISI.
    QLIST.setSql(QStringLiteral("select * from KISI"));
    AddGenderField(QLIST);
    // Sends the dataset's calculated-field callback to this screen's calcFields. The lambda
    // captures this, which holds because QLIST is a member and dies with the screen.
    QLIST.onCalcFields = [this](Dataset& ds) { calcFields(ds); };

    // The top layout stacks, with no margins: header, command tool bar, body and status bar. The
    // body is added with stretch 1, so it takes all the spare height.
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    buildHeader();
    top->addWidget(headerPanel);
    commandToolBar = new QToolBar(this);
    commandToolBar->setObjectName(QStringLiteral("ToolBar1"));
    commandToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    commandToolBar->setIconSize(QSize(32, 32));
    top->addWidget(commandToolBar);
    m_body = new QHBoxLayout;
    m_body->setContentsMargins(2, 2, 2, 2);
    top->addLayout(m_body, 1);
    buildFilterPanel();
    buildList();
    m_body->addWidget(filterPanel);
    // With diagram pages, the grid goes into the first tab and the tab widget becomes the list
    // widget. Otherwise the grid itself fills the body beside the filter panel.
    if (m_options.diagramPages)
        buildDiagramPages();
    else
        setListWidget(listGrid);
    top->addWidget(listStatusBar);
    // Actions come last because their handlers reach widgets built above.
    buildActions();
}

// QLIST is a member, so it is destroyed right after this body. listGrid is a child widget, and the
// QDialog base deletes it only later. Without this line, the grid would briefly hold a dangling
// dataset.
ListScreen::~ListScreen()
{
    // The grid must let go of the list before the list goes.
    listGrid->setDataset(nullptr);
}

// Builds the white header strip: a 36 by 36 icon label, the bold title, a stretch, and two picture
// labels pushed to the right edge.
void ListScreen::buildHeader()
{
    headerPanel = new QFrame(this);
    headerPanel->setObjectName(QStringLiteral("Panel2"));
    headerPanel->setAutoFillBackground(true);
    // The "#Panel2" selector matches only the widget with that object name, so the child labels do
    // not take on this rule themselves.
    headerPanel->setStyleSheet(QStringLiteral("#Panel2 { background: white; }"));
    auto* h = new QHBoxLayout(headerPanel);
    h->setContentsMargins(4, 2, 4, 2);
    screenIconLabel = new QLabel(headerPanel);
    screenIconLabel->setObjectName(QStringLiteral("ImageTOP"));
    screenIconLabel->setFixedSize(36, 36);
    LabelBaslik = new QLabel(m_options.headerText, headerPanel);
    LabelBaslik->setObjectName(QStringLiteral("LabelBaslik"));
    QFont f = LabelBaslik->font();
    f.setBold(true);
    // The title font is 1.4 times the inherited size, for example 9 pt becomes 12.6 pt.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    LabelBaslik->setFont(f);
    headerBannerLabel = new QLabel(headerPanel);
    headerBannerLabel->setObjectName(QStringLiteral("ImageBASLIK1"));
    headerOrnamentLabel = new QLabel(headerPanel);
    headerOrnamentLabel->setObjectName(QStringLiteral("ImageBASLIK2"));
    h->addWidget(screenIconLabel);
    h->addWidget(LabelBaslik);
    h->addStretch(1);
    h->addWidget(headerBannerLabel);
    h->addWidget(headerOrnamentLabel);
}

// Builds the fixed 300-pixel filter panel: a tab widget with four pages, then a strip of three
// buttons below it. This dialog is installed as event filter on every input widget, so its
// eventFilter sees their events first.
void ListScreen::buildFilterPanel()
{
    filterPanel = new QFrame(this);
    filterPanel->setObjectName(m_options.filterPanelName);
    filterPanel->setFixedWidth(300);
    auto* v = new QVBoxLayout(filterPanel);
    v->setContentsMargins(0, 0, 0, 0);
    filterTabs = new QTabWidget(filterPanel);
    filterTabs->setObjectName(QStringLiteral("PageControl1"));
    filterTabs->setUsesScrollButtons(false);
    QFont bold = filterTabs->font();
    bold.setBold(true);
    filterTabs->tabBar()->setFont(bold);
    // All four pages' tabs must show at once beside the list; tight padding lets them fit.
    filterTabs->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 5px; }"));
    v->addWidget(filterTabs, 1);

    // Each call appends a tab. The call order below gives the tab order: Filtreleme, Aralıklar,
    // Sıralama, Yetkili.
    auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget(filterTabs);
        w->setObjectName(QLatin1String(name));
        filterTabs->addTab(w, caption);
        return w;
    };
    auto lineEdit = [this](QWidget* parent, const QString& name) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        return e;
    };

    // "Filtreleme"
    filterPage = page("TabSheet1", QStringLiteral("Filtreleme"));
    auto* g = new QGridLayout(filterPage);
    int row = 0;
    // Puts the label in column 0 and the widget across columns 1 to 3, then moves to the next row.
    // The four-column grid exists for the key range row, which spreads over columns 1, 2 and 3.
    auto addRow = [&](const QString& label, QWidget* w) {
        g->addWidget(new QLabel(label, filterPage), row, 0);
        g->addWidget(w, row, 1, 1, 3);
        ++row;
    };
    // Only the name edit takes its object name from the options; every other widget here has a
    // fixed name.
    NameEdit = lineEdit(filterPage, m_options.nameEditName);
    surnameEdit = lineEdit(filterPage, QStringLiteral("Edit7"));
    familyNameEdit = lineEdit(filterPage, QStringLiteral("Edit4"));
    EditLAKAP = lineEdit(filterPage, QStringLiteral("EditLAKAP"));
    keyFromEdit = lineEdit(filterPage, QStringLiteral("Edit1"));
    keyToEdit = lineEdit(filterPage, QStringLiteral("Edit2"));
    personCodeEdit = new ButtonEdit(filterPage);
    personCodeEdit->setObjectName(QStringLiteral("ZyBtnEdit1"));
    firstSpecialCodeEdit = lineEdit(filterPage, QStringLiteral("Edit5"));
    secondSpecialCodeEdit = lineEdit(filterPage, QStringLiteral("Edit9"));
    birthPlaceEdit = lineEdit(filterPage, QStringLiteral("Edit8"));
    genderCombo = new QComboBox(filterPage);
    genderCombo->setObjectName(QStringLiteral("ComboBox1"));
    genderCombo->addItems({QStringLiteral("Bay"), QStringLiteral("Bayan")});
    // Index -1 selects neither entry, so no gender is chosen until the user picks one.
    genderCombo->setCurrentIndex(-1);
    addRow(QStringLiteral("Adı"), NameEdit);
    addRow(QStringLiteral("Soyadı"), surnameEdit);
    addRow(QStringLiteral("Aile (Sülale)"), familyNameEdit);
    addRow(QStringLiteral("Lakap"), EditLAKAP);
    // The key range row holds "from" edit, the word "ile", then "to" edit, written out by hand
    // because addRow would span one widget over all three columns.
    g->addWidget(new QLabel(QStringLiteral("Bl.Kişi Kodu"), filterPage), row, 0);
    g->addWidget(keyFromEdit, row, 1);
    g->addWidget(new QLabel(QStringLiteral("ile"), filterPage), row, 2);
    g->addWidget(keyToEdit, row, 3);
    ++row;
    addRow(QStringLiteral("Kişi Kodu"), personCodeEdit);
    addRow(QStringLiteral("Özel Kodu-1"), firstSpecialCodeEdit);
    addRow(QStringLiteral("Özel Kodu-2"), secondSpecialCodeEdit);
    addRow(QStringLiteral("Doğum Yeri"), birthPlaceEdit);
    addRow(QStringLiteral("Cinsiyeti"), genderCombo);
    // Stretching the row after the last one keeps all rows packed at the top of the page.
    g->setRowStretch(row, 1);

    // "Aralıklar"
    rangesPage = page("TabSheet2", QStringLiteral("Aralıklar"));
    auto* v2 = new QVBoxLayout(rangesPage);
    // Builds one titled box with a from-date edit and a to-date edit, and writes both pointers
    // back through the reference parameters. In the birth-date call, the from edit is named
    // RxDateEdit4 and the to edit RxDateEdit3.
    auto dateGroup = [&](const QString& title, const char* from, const char* to, DateEdit*& fromEdit,
                         DateEdit*& toEdit) {
        auto* box = new QGroupBox(title, rangesPage);
        auto* bg = new QGridLayout(box);
        fromEdit = new DateEdit(box);
        fromEdit->setObjectName(QLatin1String(from));
        toEdit = new DateEdit(box);
        toEdit->setObjectName(QLatin1String(to));
        bg->addWidget(fromEdit, 0, 0);
        bg->addWidget(new QLabel(QStringLiteral("Tarihinden"), box), 0, 1);
        bg->addWidget(toEdit, 1, 0);
        bg->addWidget(new QLabel(QStringLiteral("Tarihine"), box), 1, 1);
        v2->addWidget(box);
    };
    dateGroup(QStringLiteral("Kayıt Tarihi"), "RxDateEdit1", "RxDateEdit2", recordDateFromEdit, recordDateToEdit);
    dateGroup(QStringLiteral("Doğum Tarihi"), "RxDateEdit4", "RxDateEdit3", birthDateFromEdit, birthDateToEdit);
    v2->addStretch(1);

    // "Sıralama"
    sortPage = page("TabSheet3", QStringLiteral("Sıralama"));
    auto* v3 = new QVBoxLayout(sortPage);
    sortGroupBox = new QGroupBox(sortPage);
    sortGroupBox->setObjectName(QStringLiteral("RG1"));
    // Button ids equal their index in SortItems, so checkedId gives the chosen sort entry
    // directly. A QButtonGroup is exclusive by default, so only one sort is checked at a time.
    sortButtonGroup = new QButtonGroup(sortGroupBox);
    auto* rv = new QVBoxLayout(sortGroupBox);
    const QStringList items = SortItems();
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], sortGroupBox);
        b->setObjectName(QStringLiteral("RG1_%1").arg(i));
        sortButtonGroup->addButton(b, i);
        rv->addWidget(b);
    }
    // SortItems must return at least one entry, because button(0) is dereferenced here to select
    // the first sort.
    sortButtonGroup->button(0)->setChecked(true);
    reverseSortCheckBox = new QCheckBox(QStringLiteral("Sıralamayı Ters Çevir"), sortPage);
    reverseSortCheckBox->setObjectName(QStringLiteral("CH1"));
    v3->addWidget(sortGroupBox);
    v3->addWidget(reverseSortCheckBox);
    v3->addStretch(1);

    // "Yetkili"
    usersPage = page("TabSheet4", QStringLiteral("Yetkili"));
    auto* g4 = new QGridLayout(usersPage);
    // Builds one user combo box. It is editable so a name can be typed. NoInsert keeps typed text
    // out of the item list, and typing is capped at 15 characters.
    auto recorder = [&](const char* name, const QString& label, int r) {
        auto* c = new QComboBox(usersPage);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->lineEdit()->setMaxLength(15);
        g4->addWidget(new QLabel(label, usersPage), r, 0);
        g4->addWidget(c, r, 1);
        return c;
    };
    ComboKAYDEDEN = recorder("ComboKAYDEDEN", QStringLiteral("Kaydeden"), 0);
    ComboDUZENLEYEN = recorder("ComboDUZENLEYEN", QStringLiteral("Düzenleyen"), 1);
    g4->setRowStretch(2, 1);

    // The three buttons at the bottom.
    filterButtonsPanel = new QFrame(filterPanel);
    filterButtonsPanel->setObjectName(QStringLiteral("Panel5"));
    auto* h5 = new QHBoxLayout(filterButtonsPanel);
    h5->setContentsMargins(2, 2, 2, 2);
    auto button = [this](const char* name, const QString& caption, const QString& hint) {
        auto* b = new FlatButton(filterButtonsPanel);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        b->setToolTip(hint);
        b->setFixedHeight(30);
        return b;
    };
    filterButton = button("ZyWinButton4", QStringLiteral("Filtrele"), QStringLiteral("Filtrele (F2)"));
    showAllButton = button("ZyWinButton5", QStringLiteral("Hepsi"), QStringLiteral("Kayıtları Göster (F3)"));
    // The clear button shows only an icon and is fixed at 36 pixels wide. Filter and "Hepsi" share
    // the remaining width equally through their stretch of 1.
    clearButton = button("ZyWinButton6", QString(), QStringLiteral("Temizle (Alt+T)"));
    clearButton->setGlpyh(style()->standardIcon(QStyle::SP_DialogResetButton).pixmap(16, 16));
    clearButton->setFixedWidth(36);
    h5->addWidget(filterButton, 1);
    h5->addWidget(showAllButton, 1);
    h5->addWidget(clearButton);
    v->addWidget(filterButtonsPanel);
    // These clicks call the same methods as the F2, F3 and Alt+T actions made in buildActions.
    connect(filterButton, &FlatButton::OnClick, this, [this] { Filter(); });
    connect(showAllButton, &FlatButton::OnClick, this, [this] { Hepsi(); });
    connect(clearButton, &FlatButton::OnClick, this, [this] { Clear(); });
    connect(personCodeEdit, &ButtonEditBase::OnBtnClick, this, [this] { FindBySearch(); });

    // Every filter input, including the date edits on the second page, gets this dialog as event
    // filter.
    for (QWidget* w : std::initializer_list<QWidget*>{
             NameEdit, surnameEdit, familyNameEdit, EditLAKAP, keyFromEdit, keyToEdit, personCodeEdit,
             firstSpecialCodeEdit, secondSpecialCodeEdit, birthPlaceEdit, genderCombo, recordDateFromEdit,
             recordDateToEdit, birthDateFromEdit, birthDateToEdit, ComboKAYDEDEN, ComboDUZENLEYEN})
        w->installEventFilter(this);
    // An editable combo passes typing to its inner line edit, which is a separate widget, so that
    // line edit needs the filter too.
    ComboKAYDEDEN->lineEdit()->installEventFilter(this);
    ComboDUZENLEYEN->lineEdit()->installEventFilter(this);
}

// Builds the read-only grid bound to QLIST with its columns, attaches a popup menu, and builds the
// status bar whose panels are collected in m_statusPanels.
void ListScreen::buildList()
{
    listGrid = new DataGrid(this);
    listGrid->setObjectName(QStringLiteral("ZYRXDBGrid1"));
    listGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listGrid->setShowGrid(true);
    listGrid->setDataset(&QLIST);
    std::vector<GridColumn> columns;
    for (const GridColumnDef& d : kColumns) {
        if (!m_options.gurupColumn && qstrcmp(d.field, "GURUP") == 0)
            continue;
        // Titles are stored as UTF-8 in kColumns and field names as Latin-1.
        GridColumn c = listGrid->makeColumn(QLatin1String(d.field), QString::fromUtf8(d.title), d.width);
        c.titleFont.setBold(true);
        // The design widths were made for a smaller font: never narrower than the bold title,
        // and a date column shows the whole date with its year.
        const bool date = QByteArray(d.field).endsWith("_TAR");
        // Example: "Doğum Tar." has design width 75. If fittingWidth gives 82 for the bold title
        // or the date sample, the column becomes 82. A design width of 200 with a fitting width of
        // 90 stays 200.
        c.width = std::max(c.width, listGrid->fittingWidth(c, date ? kDateSample : QString()));
        // This counts columns already kept, not table entries. Since GURUP comes later in the
        // table, the coloured columns are always AD and SOYAD.
        if (columns.size() < 2)
            c.titleColor = kKeyTitleColor;
        columns.push_back(c);
    }
    listGrid->setColumns(std::move(columns));
    // Uses the main window's shared "PopupGrid" menu when there is a main window and it has one.
    // Otherwise a menu owned by this dialog is made.
    QWidget* main = MainWindowWidget();
    GridPopupMenu* popup = main ? main->findChild<GridPopupMenu*>(QStringLiteral("PopupGrid")) : nullptr;
    if (!popup)
        popup = new GridPopupMenu(this);
    listGrid->setPopupMenu(popup);
    listGrid->installEventFilter(this);
    // A double click opens the card, the same as F8.
    connect(listGrid, &QAbstractItemView::doubleClicked, this, [this] { OpenCard(); });

    listStatusBar = new QStatusBar(this);
    listStatusBar->setObjectName(QStringLiteral("StatusBar1"));
    listStatusBar->setSizeGripEnabled(false);
    // A panel with a positive width is fixed and gets no stretch. A width of 0 gives stretch 1, so
    // that panel fills the rest of the bar. Object names count up from StatusPanel0 in the order
    // panels are added.
    auto panel = [this](const QString& text, int width) {
        auto* l = new QLabel(text, listStatusBar);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(m_statusPanels.size()));
        if (width > 0)
            l->setFixedWidth(width);
        listStatusBar->addWidget(l, width > 0 ? 0 : 1);
        m_statusPanels << l;
    };
    panel(QStringLiteral(" Listelenen Kayıt Sayısı"), 160);
    // The second panel is 80 pixels wide when the diagram note follows it. Otherwise it is the
    // stretching panel.
    panel(QString(), m_options.diagramNote ? 80 : 0);
    if (m_options.diagramNote)
        panel(QStringLiteral("Not :  Ağaç şeması boyut ayarı için sağ tıklayınız..."), 0);
}

void ListScreen::buildActions()
{
    // Each action is added to the dialog with WindowShortcut, so its key works wherever focus is
    // inside this window. An empty handler leaves the action unconnected.
    auto action = [this](const char* name, const QKeySequence& key, std::function<void()> handler) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        if (handler)
            connect(a, &QAction::triggered, this, [handler] { handler(); });
        addAction(a);
        return a;
    };
    FilterAction = action("Filter", QKeySequence(Qt::Key_F2), [this] { Filter(); });
    HepsiAction = action("Hepsi", QKeySequence(Qt::Key_F3), [this] { Hepsi(); });
    TemizAction = action("Temiz", QKeySequence(Qt::ALT | Qt::Key_T), [this] { Clear(); });
    KartacAction = action("Kartac", QKeySequence(Qt::Key_F8), [this] { OpenCard(); });
    // Without printShortcut, the F4 action still exists but nothing is connected to it.
    YazdirAction =
        action("Yazdir", QKeySequence(Qt::Key_F4),
               m_options.printShortcut ? std::function<void()>([this] { PrintList(); }) : std::function<void()>());
    KapatAction = action("Kapat", QKeySequence(Qt::Key_Escape), [this] { close(); });
    kartbulAction = action("kartbul", QKeySequence(Qt::Key_F5), [this] { kartbulTriggered(); });
}

// Does nothing for the widget already in place. removeWidget only takes the old widget out of the
// body layout; it does not delete or hide it. The new widget is added with stretch 1 so it takes
// the spare width.
void ListScreen::setListWidget(QWidget* widget)
{
    if (m_listWidget == widget)
        return;
    if (m_listWidget)
        m_body->removeWidget(m_listWidget);
    m_listWidget = widget;
    m_body->addWidget(widget, 1);
}

// Moves the filter panel and the current list widget out of the body into a new horizontal
// splitter, which then fills the body. m_listWidget must already be set. Only the filter panel can
// be collapsed.
QSplitter* ListScreen::putFilterInSplitter(const QString& name, const QString& hint)
{
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(name);
    splitter->setChildrenCollapsible(true);
    splitter->setHandleWidth(10);
    m_body->removeWidget(filterPanel);
    m_body->removeWidget(m_listWidget);
    splitter->addWidget(filterPanel);
    splitter->addWidget(m_listWidget);
    // Stretch factor 1 on the list side means a resized window grows the list, not the filter
    // panel.
    splitter->setStretchFactor(1, 1);
    splitter->setCollapsible(1, false);
    // Handle 1 is the one between the filter panel and the list; a splitter's handle 0 is never
    // shown.
    splitter->handle(1)->setToolTip(hint);
    // A double click on the handle hides the panel or brings it back.
    splitter->handle(1)->installEventFilter(this);
    m_splitter = splitter;
    m_body->addWidget(splitter, 1);
    return splitter;
}

// Appends an action to the command tool bar. The tooltip falls back to the caption when the hint
// is empty. The handler is called without a check, so it must not be empty.
QAction* ListScreen::addToolButton(const QString& name, const QString& caption, const QString& hint, const QIcon& icon,
                                   std::function<void()> handler)
{
    QAction* a = commandToolBar->addAction(icon, caption);
    a->setObjectName(name);
    a->setToolTip(hint.isEmpty() ? caption : hint);
    connect(a, &QAction::triggered, this, [handler] { handler(); });
    return a;
}

// Gives the object name that addNavigationButtons sets on the action for this screen.
QString NavigationActionName(PersonScreen screen) { return QString::fromLatin1(targetOf(screen).actionName); }

// Tool bar order follows the order of screens. Each action opens its own screen for the current
// person.
void ListScreen::addNavigationButtons(const QList<PersonScreen>& screens)
{
    for (const PersonScreen screen : screens) {
        const NavigationTarget& t = targetOf(screen);
        addToolButton(QString::fromLatin1(t.actionName), QString::fromUtf8(t.caption), QString::fromUtf8(t.hint),
                      style()->standardIcon(t.icon), [this, screen] { OpenScreenForPerson(screen); });
    }
}

void ListScreen::addCloseButton()
{
    addToolButton(QStringLiteral("BtnKapat"), QStringLiteral("Kapat"), QStringLiteral("Kapat (Esc)"),
                  style()->standardIcon(QStyle::SP_DialogCloseButton), [this] { close(); });
}
