// The person card's widgets: header, tool bar, "Kişisel Bilgileri", the navigator and the keys.
#include "persons/PersonCard.h"

#include "controls/NavigatorBar.h"
#include "controls/DateEdit.h"
#include "controls/DataGrid.h"
#include "controls/FlatButton.h"
#include "controls/DataBinder.h"
#include "persons/PersonCardForms.h"
#include "persons/PersonPicture.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds a form caption aligned right and centred vertically, so captions of different lengths end
// flush against their fields in a QFormLayout.
QLabel* label(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Builds a page button that never becomes the dialog's default button when focused, so Enter does
// not press it, and that takes focus only by Tab, not by a click. The object name comes from a
// Latin-1 C string.
QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Icons come from the application's current style, so they follow whatever style is active when
// each widget is built.
QIcon standardIcon(QStyle::StandardPixmap p) { return QApplication::style()->standardIcon(p); }

} // namespace

// Spacing is 2 px between rows and 6 px between caption and field in both cases. With a parent the
// layout is installed on that widget and gets small margins. Without one the margins stay at Qt's
// defaults; buildPersonalPage nests such parentless forms inside its own page layout.
QFormLayout* KisiCompactForm(QWidget* parent)
{
    auto* f = parent ? new QFormLayout(parent) : new QFormLayout;
    f->setVerticalSpacing(2);
    f->setHorizontalSpacing(6);
    if (parent)
        f->setContentsMargins(6, 2, 6, 4);
    return f;
}

// Builds the card from top to bottom: header, tool bar, three tabbed pages and the navigator. The
// binder must exist first, because buildHeader and every dataField call bind through m_binder.
// bindGender must run after buildPersonalPage, which creates CINSIYET.
void PersonCard::buildUi()
{
    m_binder = new DataBinder(&KISI_DS, this);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(buildHeader());
    top->addWidget(buildToolBar());

    cardTabs = new QTabWidget(this);
    cardTabs->setObjectName(QStringLiteral("PageControl1"));
    cardTabs->addTab(buildPersonalPage(), QStringLiteral("Kişisel Bilgileri"));
    cardTabs->addTab(buildOtherPage(), QStringLiteral("Diğer Bilgileri"));
    cardTabs->addTab(buildMarriagePage(), QStringLiteral("Evlilik Bilgileri"));
    // Stretch factor 1 gives all spare height to the tabs, so the header, tool bar and navigator
    // keep their size hints.
    top->addWidget(cardTabs, 1);
    top->addWidget(buildNavigator());
    bindGender();
    installShortcuts();
}

QWidget* PersonCard::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("PanelBaslik"));
    header->setAutoFillBackground(true);
    // The header is dark blue with white labels. The three key panels built below match the
    // stylesheet by object name and are painted red. Their WA_StyledBackground attribute is what
    // lets a stylesheet paint a plain QWidget's background.
    header->setStyleSheet(QStringLiteral("#PanelBaslik { background: #1f4e79; } #PanelBaslik > QLabel { color: white; }"
                                         " QWidget#PanelKod, QWidget#PanelKaydeden, QWidget#PanelDuzenleyen"
                                         " { background: #c00000; } #PanelBaslik QWidget QLabel { color: white; }"));
    headerBannerLabel = new QLabel(header);
    headerBannerLabel->setObjectName(QStringLiteral("ImageBASLIK1"));
    // The banner picture is scaled to fit within at most 120×44 px.
    headerBannerLabel->setMaximumSize(120, 44);
    headerBannerLabel->setScaledContents(true);
    headerOrnamentLabel = new QLabel(header);
    headerOrnamentLabel->setObjectName(QStringLiteral("ImageBASLIK2"));
    headerOrnamentLabel->hide(); // the strip has room for one header picture
    screenIconLabel = new QLabel(header);
    screenIconLabel->setObjectName(QStringLiteral("ImageTOP"));
    screenIconLabel->setFixedSize(32, 32);
    titleLabel = new QLabel(QStringLiteral("Kişi Bilgi Kartı"), header);
    titleLabel->setObjectName(QStringLiteral("Label1"));
    QFont f = titleLabel->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titleLabel->setFont(f);
    titleLabel->setWordWrap(true);
    // Word wrap with a 60 px minimum lets the title give up width to the fixed-width boxes when
    // the dialog is narrow.
    titleLabel->setMinimumWidth(60);

    // The three red boxes: key, who entered and who last changed the row.
    auto box = [&](const char* panelName, const QString& caption, const char* field) {
        auto* panel = new QWidget(header);
        panel->setObjectName(QString::fromLatin1(panelName));
        panel->setAttribute(Qt::WA_StyledBackground);
        auto* l = new QVBoxLayout(panel);
        l->setContentsMargins(4, 2, 4, 2);
        l->setSpacing(1);
        l->addWidget(new QLabel(caption, panel));
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QString::fromLatin1(field));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setFixedWidth(90);
        // Each box is read-only and never takes focus. Its value comes only from the binder by
        // field name, so it follows KISI_DS's current row.
        m_binder->bind(edit, QString::fromLatin1(field));
        l->addWidget(edit);
        // Returns the panel for the layout and the edit for the caller. Only the key box's edit is
        // kept in a member.
        return std::make_pair(panel, edit);
    };
    // The key panel stays local and only its edit is stored; the other two boxes keep just their
    // panels as members.
    auto [kod, kodEdit] = box("PanelKod", QStringLiteral("Bl.Kişi.Kodu"), "BLKISIKODU");
    BoxBLKISIKODU = kodEdit;
    PanelKaydeden = box("PanelKaydeden", QStringLiteral("Kaydeden"), "KAYDEDEN").first;
    PanelDuzenleyen = box("PanelDuzenleyen", QStringLiteral("Düzenleyen"), "DUZENLEYEN").first;

    auto* l = new QHBoxLayout(header);
    l->setContentsMargins(8, 2, 8, 2);
    l->addWidget(headerBannerLabel);
    l->addWidget(screenIconLabel);
    // The title takes the stretch, so the three boxes stay at the right edge.
    l->addWidget(titleLabel, 1);
    l->addWidget(kod);
    l->addWidget(PanelKaydeden);
    l->addWidget(PanelDuzenleyen);
    return header;
}

QWidget* PersonCard::buildToolBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(4, 2, 4, 2);
    l->setSpacing(2);

    // Two FlatButtons frame the bar: find-person on the left and close on the right. The tool
    // buttons sit between them, and a stretch pushes close to the far end.
    findPersonButton = new FlatButton(bar);
    findPersonButton->setObjectName(QStringLiteral("ZyWinButton1"));
    findPersonButton->setCaption(QStringLiteral("Kişi Bul"));
    findPersonButton->setGlpyh(standardIcon(QStyle::SP_FileDialogContentsView).pixmap(28, 28));
    findPersonButton->setGlphyAlign(FlatButton::poTop);
    findPersonButton->setToolTip(QStringLiteral("Kişi Bul (F5)"));
    findPersonButton->setFixedSize(82, 52);
    // F5 reaches the same slot through m_scKisiBul in installShortcuts.
    connect(findPersonButton, &FlatButton::OnClick, this, [this] { KisiBulClick(); });
    l->addWidget(findPersonButton);

    // Table for the five generation buttons. Each entry gives the member pointer to fill, the
    // object name, a UTF-8 caption and a style icon.
    const struct {
        QToolButton** member;
        const char* name;
        const char* caption;
        QStyle::StandardPixmap icon;
    } tools[] = {
        {&descendantsButton, "ToolButton1", "Alt Kuşak", QStyle::SP_ArrowDown},
        {&ancestorsButton, "ToolButton2", "Üst Kuşak", QStyle::SP_ArrowUp},
        {&spouseDescendantsButton, "ToolButton5", "Eşt.İ.Alt Kuş.", QStyle::SP_ArrowRight},
        {&cousinsButton, "ToolButton3", "Kzn Kuşağı", QStyle::SP_DirHomeIcon},
        {&secondDegreeRelativesButton, "ToolButton4", "2.Der.Akr.", QStyle::SP_FileDialogDetailedView},
    };
    for (const auto& t : tools) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(t.name));
        // fromUtf8 is needed because the captions hold Turkish letters, which fromLatin1 would
        // garble.
        b->setText(QString::fromUtf8(t.caption));
        b->setIcon(standardIcon(t.icon));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFixedSize(82, 52);
        b->setAutoRaise(true);
        // Every button in the table calls the same ToolScreenClick with no argument.
        connect(b, &QToolButton::clicked, this, [this] { ToolScreenClick(); });
        *t.member = b;
        l->addWidget(b);
    }
    // The relation button has its own slot and tool tip, so it is built outside the table with the
    // same size and style.
    relationButton = new QToolButton(bar);
    relationButton->setObjectName(QStringLiteral("ToolButton6"));
    relationButton->setText(QStringLiteral("Akrabalık"));
    relationButton->setToolTip(QStringLiteral("İki Kişi Arasındaki Akrabalık"));
    relationButton->setIcon(standardIcon(QStyle::SP_FileDialogInfoView));
    relationButton->setIconSize(QSize(32, 32));
    relationButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    relationButton->setFixedSize(82, 52);
    relationButton->setAutoRaise(true);
    connect(relationButton, &QToolButton::clicked, this, [this] { RelationClick(); });
    l->addWidget(relationButton);
    l->addStretch();

    closeButton = new FlatButton(bar);
    closeButton->setObjectName(QStringLiteral("ZyWinButton3"));
    closeButton->setCaption(QStringLiteral("Kapat"));
    closeButton->setGlpyh(standardIcon(QStyle::SP_DialogCloseButton).pixmap(28, 28));
    closeButton->setGlphyAlign(FlatButton::poTop);
    closeButton->setFixedSize(82, 52);
    // Close rejects the dialog.
    connect(closeButton, &FlatButton::OnClick, this, [this] { reject(); });
    l->addWidget(closeButton);
    return bar;
}

// Makes one field widget of the given kind, binds it, names it after the field and installs the
// card as its event filter, so the card's eventFilter sees every data field's events before the
// widget does. maxLength is used only for Line, and items only for Combo.
QWidget* PersonCard::dataField(DataBinder* binder, const QString& field, FieldKind kind, int maxLength,
                               const QStringList& items)
{
    QWidget* w = nullptr;
    switch (kind) {
    case FieldKind::Line: {
        auto* e = new QLineEdit(this);
        e->setMaxLength(maxLength);
        binder->bind(e, field);
        w = e;
        break;
    }
    case FieldKind::Date: {
        auto* e = new DateEdit(this);
        binder->bindDate(e, field);
        w = e;
        break;
    }
    case FieldKind::Memo: {
        auto* m = new QPlainTextEdit(this);
        m->setTabChangesFocus(true); // Enter moves on by a Tab, which must not be typed
        // A fixed 48 px height keeps the memo from enlarging its form row.
        m->setFixedHeight(48);
        binder->bind(m, field);
        w = m;
        break;
    }
    case FieldKind::Combo: {
        auto* c = new QComboBox(this);
        c->addItems(items);
        // Only the combo accepts a null binder. CINSIYET is built that way and is kept in step by
        // bindGender instead, because it shows captions but the row stores codes.
        if (binder)
            binder->bind(c, field);
        w = c;
        break;
    }
    }
    // The object name is the field name, so each widget can be found by the field it shows.
    w->setObjectName(field);
    w->installEventFilter(this);
    return w;
}

// Builds the first tab. Two field columns and a photo column form the upper band. The father,
// mother and childless-spouse panels, each with three buttons below it, form the lower band.
QWidget* PersonCard::buildPersonalPage()
{
    personalPage = new QWidget(this);
    personalPage->setObjectName(QStringLiteral("TabSheet1"));
    const FieldKind L = FieldKind::Line, D = FieldKind::Date;

    // These casts rely on dataField having made a QLineEdit for the Line kind.
    KISI_KOD = static_cast<QLineEdit*>(dataField(m_binder, QStringLiteral("KISI_KOD"), L, 30));
    AD = static_cast<QLineEdit*>(dataField(m_binder, QStringLiteral("AD"), L, 30));
    QWidget* soyad = dataField(m_binder, QStringLiteral("SOYAD"), L, 30);
    QWidget* dogTar = dataField(m_binder, QStringLiteral("DOG_TAR"), D, 0);
    QWidget* dogYer = dataField(m_binder, QStringLiteral("DOG_YER"), L, 50);
    QWidget* aileAd = dataField(m_binder, QStringLiteral("AILE_AD"), L, 50);
    // CINSIYET gets no binder. Its item index 0 is "Bay" and 1 is "Bayan", matching the stored
    // codes "0" and "1" that bindGender maps.
    CINSIYET = static_cast<QComboBox*>(dataField(nullptr, QStringLiteral("CINSIYET"), FieldKind::Combo, 0,
                                                 {QStringLiteral("Bay"), QStringLiteral("Bayan")}));
    QWidget* lakap = dataField(m_binder, QStringLiteral("LAKAP"), L, 50);
    QWidget* adres = dataField(m_binder, QStringLiteral("ADRES"), FieldKind::Memo, 200);
    QWidget* il = dataField(m_binder, QStringLiteral("IL"), L, 20);
    QWidget* ilce = dataField(m_binder, QStringLiteral("ILCE"), L, 20);
    QWidget* ozel1 = dataField(m_binder, QStringLiteral("OZEL_KOD1"), L, 20);
    secondSpecialCodeEdit = static_cast<QLineEdit*>(dataField(m_binder, QStringLiteral("OZEL_KOD2"), L, 20));
    KAY_TAR = static_cast<QLineEdit*>(dataField(m_binder, QStringLiteral("KAY_TAR"), D, 0));

    // These forms are parentless; the page layout takes them over once they are added to upper.
    auto* left = KisiCompactForm();
    left->addRow(label(QStringLiteral("Kişi Kodu"), personalPage), KISI_KOD);
    left->addRow(label(QStringLiteral("Adı"), personalPage), AD);
    left->addRow(label(QStringLiteral("Soyadı"), personalPage), soyad);
    left->addRow(label(QStringLiteral("Doğum Tarihi"), personalPage), dogTar);
    left->addRow(label(QStringLiteral("Doğum Yeri"), personalPage), dogYer);
    left->addRow(label(QStringLiteral("Aile Adı (Sülale)"), personalPage), aileAd);
    left->addRow(label(QStringLiteral("Cinsiyeti"), personalPage), CINSIYET);
    auto* middle = KisiCompactForm();
    middle->addRow(label(QStringLiteral("Lakap"), personalPage), lakap);
    middle->addRow(label(QStringLiteral("Adres"), personalPage), adres);
    middle->addRow(label(QStringLiteral("İl"), personalPage), il);
    middle->addRow(label(QStringLiteral("İlçe"), personalPage), ilce);
    middle->addRow(label(QStringLiteral("Özel Kod-1"), personalPage), ozel1);
    middle->addRow(label(QStringLiteral("Özel Kod-2"), personalPage), secondSpecialCodeEdit);
    middle->addRow(label(QStringLiteral("Kayıt Tarihi"), personalPage), KAY_TAR);
    // Tab order follows this list: the left column from top to bottom, then the middle column,
    // regardless of creation or layout order. Each step links one widget to the next, so these 14
    // widgets give 13 setTabOrder calls.
    QWidget* order[] = {
        KISI_KOD, AD, soyad, dogTar, dogYer, aileAd, CINSIYET, lakap, adres, il, ilce, ozel1, secondSpecialCodeEdit,
        KAY_TAR};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The photo sits in a frame 4 px larger each way than the picture. The frame's 2 px margins
    // make a border on every side: 120 + 2 + 2 = 124.
    personPhoto = new PersonPicture(personalPage);
    personPhoto->setObjectName(QStringLiteral("DBImage1"));
    personPhoto->setFixedSize(120, 130);
    BtnFotoEkle = button(QStringLiteral("Fotoğraf ekle"), "BtnFotoEkle", personalPage);
    BtnFotoGoster = button(QStringLiteral("Fotoğrafı orijinal boyutunda göster"), "BtnFotoGoster", personalPage);
    BtnFotoKaldir = button(QStringLiteral("Fotoğrafı kaldır"), "BtnFotoKaldir", personalPage);
    connect(BtnFotoEkle, &QPushButton::clicked, this, [this] { FotoEkleClick(); });
    connect(BtnFotoGoster, &QPushButton::clicked, this, [this] { FotoGosterClick(); });
    connect(BtnFotoKaldir, &QPushButton::clicked, this, [this] { FotoKaldirClick(); });
    auto* photoFrame = new QWidget(personalPage);
    photoFrame->setFixedSize(124, 134);
    auto* pf = new QVBoxLayout(photoFrame);
    pf->setContentsMargins(2, 2, 2, 2);
    pf->addWidget(personPhoto);
    auto* photo = new QVBoxLayout;
    // The frame is centred horizontally. The stretch after the three buttons keeps them packed
    // under the photo instead of spread down the column.
    photo->addWidget(photoFrame, 0, Qt::AlignHCenter);
    for (QPushButton* b : {BtnFotoEkle, BtnFotoGoster, BtnFotoKaldir})
        photo->addWidget(b);
    photo->addStretch();

    auto* upper = new QHBoxLayout;
    // Both form columns get equal width; the photo column takes only what its fixed sizes need.
    upper->addLayout(left, 1);
    upper->addLayout(middle, 1);
    upper->addLayout(photo);

    // Father, mother and childless spouse panels with their buttons.
    auto linkColumn = [&](QGroupBox* box, QPushButton* fromSaved, QPushButton* fromCard, QPushButton* remove) {
        auto* col = new QVBoxLayout;
        col->setSpacing(2);
        // The group box takes the column's stretch, and its three buttons keep their own height
        // below it.
        col->addWidget(box, 1);
        for (QPushButton* b : {fromSaved, fromCard, remove})
            col->addWidget(b);
        return col;
    };
    // Each panel has three buttons: pick a saved person, define one on a second card, or remove
    // the link. Father and mother share one slot per action, told apart by the Parent argument.
    BtnBabaKayitli =
        button(QStringLiteral("Kayıtlı olan kişilerden\nBaba Ekle/Değiştir"), "BtnBabaKayitli", personalPage);
    BtnBabaYeni = button(QStringLiteral("Yeni Kişi Kart Tanımı\nBaba Ekle/Değiştir"), "BtnBabaYeni", personalPage);
    BtnBabaSil = button(QStringLiteral("Baba Sil"), "BtnBabaSil", personalPage);
    BtnAnneKayitli =
        button(QStringLiteral("Kayıtlı olan kişilerden\nAnne Ekle/Değiştir"), "BtnAnneKayitli", personalPage);
    BtnAnneYeni = button(QStringLiteral("Yeni Kişi Kart Tanımı\nAnne Ekle/Değiştir"), "BtnAnneYeni", personalPage);
    BtnAnneSil = button(QStringLiteral("Anne Sil"), "BtnAnneSil", personalPage);
    BtnEsKayitli = button(QStringLiteral("Kayıtlı olan kişilerden\nEş Ekle/Değiştir"), "BtnEsKayitli", personalPage);
    BtnEsYeni = button(QStringLiteral("Yeni Kişi Kart Tanımı\nEş Ekle/Değiştir"), "BtnEsYeni", personalPage);
    BtnEsSil = button(QStringLiteral("Eş Sil"), "BtnEsSil", personalPage);
    connect(BtnBabaKayitli, &QPushButton::clicked, this, [this] { ParentFromSearchClick(Parent::Father); });
    connect(BtnBabaYeni, &QPushButton::clicked, this, [this] { ParentFromCardClick(Parent::Father); });
    connect(BtnBabaSil, &QPushButton::clicked, this, [this] { ParentRemoveClick(Parent::Father); });
    connect(BtnAnneKayitli, &QPushButton::clicked, this, [this] { ParentFromSearchClick(Parent::Mother); });
    connect(BtnAnneYeni, &QPushButton::clicked, this, [this] { ParentFromCardClick(Parent::Mother); });
    connect(BtnAnneSil, &QPushButton::clicked, this, [this] { ParentRemoveClick(Parent::Mother); });
    connect(BtnEsKayitli, &QPushButton::clicked, this, [this] { SpouseFromSearchClick(); });
    connect(BtnEsYeni, &QPushButton::clicked, this, [this] { SpouseFromCardClick(); });
    connect(BtnEsSil, &QPushButton::clicked, this, [this] { SpouseRemoveClick(); });

    GroupBoxEs = new QGroupBox(QStringLiteral("Çocuğu Olmayan Eş Bilgileri"), personalPage);
    GroupBoxEs->setObjectName(QStringLiteral("GroupBoxEs"));
    // The grid shows ES_DS, which reloadChildlessSpouses fills for the current person.
    childlessSpousesGrid = new DataGrid(GroupBoxEs);
    childlessSpousesGrid->setObjectName(QStringLiteral("DBGrid2"));
    childlessSpousesGrid->setDataset(&ES_DS);
    childlessSpousesGrid->setColumns(
        {childlessSpousesGrid->makeColumn(QStringLiteral("AD"), QStringLiteral("Adı"), 70),
         childlessSpousesGrid->makeColumn(QStringLiteral("SOYAD"), QStringLiteral("Soyadı"), 70),
         childlessSpousesGrid->makeColumn(QStringLiteral("AILE_AD"), QStringLiteral("Aile Adı"), 70),
         childlessSpousesGrid->makeColumn(QStringLiteral("BLKISIKODU"), QStringLiteral("Bil.Kişi Kodu"), 70),
         childlessSpousesGrid->makeColumn(QStringLiteral("KISI_KOD"), QStringLiteral("Kişi Kodu"), 70)});
    auto* note = new QLabel(QStringLiteral("Not : Çocuğu Olan Eşler Tanımlanamaz Program Çocukları kontrol ederek "
                                           "raporlara kişinin eşlerini ekleyecektir..."),
                            GroupBoxEs);
    note->setObjectName(QStringLiteral("LabelNot"));
    note->setWordWrap(true);
    auto* esLayout = new QVBoxLayout(GroupBoxEs);
    esLayout->setContentsMargins(4, 4, 4, 4);
    esLayout->addWidget(childlessSpousesGrid, 1);
    esLayout->addWidget(note);

    auto* lower = new QHBoxLayout;
    // buildParentPanel makes the father and mother group boxes over BabaPanel/Baba_Q and
    // AnnePanel/Anne_Q; its bool argument is true only for the father.
    lower->addLayout(linkColumn(buildParentPanel(BabaPanel, Baba_Q, true, QStringLiteral("GroupBoxBaba")),
                                BtnBabaKayitli, BtnBabaYeni, BtnBabaSil),
                     1);
    lower->addLayout(linkColumn(buildParentPanel(AnnePanel, Anne_Q, false, QStringLiteral("GroupBoxAnne")),
                                BtnAnneKayitli, BtnAnneYeni, BtnAnneSil),
                     1);
    // The three columns share the lower band's width equally.
    lower->addLayout(linkColumn(GroupBoxEs, BtnEsKayitli, BtnEsYeni, BtnEsSil), 1);

    auto* page = new QVBoxLayout(personalPage);
    page->setContentsMargins(6, 4, 6, 4);
    page->setSpacing(4);
    page->addLayout(upper);
    // The lower band takes the page's spare height, so the panels and grid grow with the dialog.
    page->addLayout(lower, 1);
    return personalPage;
}

// Six record actions in bar order. The keys named in the tool tips are bound to the same slots in
// installShortcuts. Edit and refresh have no key.
QWidget* PersonCard::buildNavigator()
{
    navigatorBar = BuildNavigatorBar(
        this,
        {
            {&NavInsert, "NavInsert", "Yeni kayıt ekle (Ctrl+F2)", QStyle::SP_FileIcon, [this] { InsertClick(); }},
            {&NavDelete, "NavDelete", "Kaydı sil (Ctrl+F3)", QStyle::SP_TrashIcon, [this] { DeleteClick(); }},
            {&NavEdit, "NavEdit", "Kayıtta düzeltme yap", QStyle::SP_FileDialogDetailedView, [this] { EditClick(); }},
            {&NavPost, "NavPost", "Kaydet (Alt+F2)", QStyle::SP_DialogApplyButton, [this] { PostClick(); }},
            {&NavCancel, "NavCancel", "Değişiklikleri iptal et (F3)", QStyle::SP_DialogCancelButton,
             [this] { CancelClick(); }},
            {&NavRefresh, "NavRefresh", "Kaydı yenile", QStyle::SP_BrowserReload, [this] { RefreshClick(); }},
        },
        40);
    return navigatorBar;
}

// Keeps CINSIYET and KISI_DS's CINSIYET field in step in both directions, because the combo shows
// captions while the row stores codes.
void PersonCard::bindGender()
{
    // Shown as "Bay"/"Bayan", stored as "0"/"1".
    auto show = [this] {
        // A value is shown only when the dataset is open and either has a current row or is
        // editing; otherwise the combo is cleared.
        const bool has = KISI_DS.active() && (KISI_DS.recNo() >= 0 || KISI_DS.isEditing());
        const QString v = has ? KISI_DS.text(QStringLiteral("CINSIYET")) : QString();
        // Blocks the combo's own signals, such as currentIndexChanged, while its index is set from
        // data.
        const QSignalBlocker block(CINSIYET);
        // For example, a stored "1" selects "Bayan". Any value other than "0" or "1", empty
        // included, gives index -1, meaning no selection.
        CINSIYET->setCurrentIndex(v == QLatin1String("0") ? 0 : v == QLatin1String("1") ? 1 : -1);
    };
    // The combo refreshes on a row move, a state change, a close, and on changes to the CINSIYET
    // field only. With the combo as context object, these connections end when it is destroyed.
    connect(&KISI_DS, &Dataset::currentChanged, CINSIYET, show);
    connect(&KISI_DS, &Dataset::stateChanged, CINSIYET, show);
    connect(&KISI_DS, &Dataset::closed, CINSIYET, show);
    connect(&KISI_DS, &Dataset::fieldChanged, CINSIYET, [show](const QString& f) {
        if (f.compare(QLatin1String("CINSIYET"), Qt::CaseInsensitive) == 0)
            show();
    });
    // activated fires only on a user's choice, so this write-back does not loop with show. The
    // index is written as the code, so item 1 stores "1". The row is put into edit first if it is
    // not already editing.
    connect(CINSIYET, &QComboBox::activated, this, [this](int index) {
        if (!KISI_DS.active() || index < 0)
            return;
        runGuarded([this, index] {
            if (!KISI_DS.isEditing())
                KISI_DS.edit();
            KISI_DS.setValue(QStringLiteral("CINSIYET"), QString::number(index));
        });
    });
    // Run once so the combo matches whatever row is current when the card is built.
    show();
}

// The Ctrl+F2 and F5 shortcuts are kept in members. The other three are owned by the card but not
// kept.
void PersonCard::installShortcuts()
{
    m_scInsert = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2), this, [this] { InsertClick(); });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F3), this, [this] { DeleteClick(); });
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F2), this, [this] { PostClick(); });
    new QShortcut(QKeySequence(Qt::Key_F3), this, [this] { CancelClick(); });
    m_scKisiBul = new QShortcut(QKeySequence(Qt::Key_F5), this, [this] { KisiBulClick(); });
}
