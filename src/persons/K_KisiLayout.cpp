// The person card's widgets: header, tool bar, "Kişisel Bilgileri", the navigator and the keys.
#include "persons/K_KisiU.h"

#include "controls/NavigatorBar.h"
#include "controls/RxDateEdit.h"
#include "controls/ZYRXDBGrid.h"
#include "controls/ZyWinButton.h"
#include "controls/DataBinder.h"
#include "persons/K_KisiForms.h"
#include "persons/K_KisiResim.h"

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

// Builds a caption for a form row, aligned right and centred vertically so it lines up with its
// editor; the given parent owns it.
QLabel* label(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// autoDefault is off so Enter inside the dialog never presses this button, and TabFocus lets only
// the Tab key focus it, so a click leaves focus in the field being edited. The object name comes
// from a Latin-1 C string.
QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Takes the icons from the application's current style, so the tool bar needs no image files.
QIcon standardIcon(QStyle::StandardPixmap p) { return QApplication::style()->standardIcon(p); }

} // namespace

// With a parent, the layout is installed on that widget and gets small margins. Without one, the
// caller must add it to another layout, and the margins are left at their default. The spacing is
// kept tight (2 vertical, 6 horizontal) in both cases.
QFormLayout* KisiCompactForm(QWidget* parent)
{
    auto* f = parent ? new QFormLayout(parent) : new QFormLayout;
    f->setVerticalSpacing(2);
    f->setHorizontalSpacing(6);
    if (parent)
        f->setContentsMargins(6, 2, 6, 4);
    return f;
}

void TK_KisiF::buildUi()
{
    // The binder must exist before any builder runs, because buildHeader and dataField bind their
    // editors to it by field name.
    m_binder = new DataBinder(&KISI_DS, this);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(buildHeader());
    top->addWidget(buildToolBar());

    // The tab widget is added with stretch 1, so extra height goes to the pages and not to the
    // header, tool bar or navigator.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildPersonalPage(), QStringLiteral("Kişisel Bilgileri"));
    PageControl1->addTab(buildOtherPage(), QStringLiteral("Diğer Bilgileri"));
    PageControl1->addTab(buildMarriagePage(), QStringLiteral("Evlilik Bilgileri"));
    top->addWidget(PageControl1, 1);
    top->addWidget(buildNavigator());
    // bindGender must follow buildPersonalPage, which creates CINSIYET. installShortcuts comes
    // last, once every handler it calls has its widgets.
    bindGender();
    installShortcuts();
}

QWidget* TK_KisiF::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("PanelBaslik"));
    header->setAutoFillBackground(true);
    // Paints the strip blue with white labels and gives the three info panels a red background.
    // The panels are matched by object name, so those names must stay as set in the box lambda.
    header->setStyleSheet(QStringLiteral("#PanelBaslik { background: #1f4e79; } #PanelBaslik > QLabel { color: white; }"
                                         " QWidget#PanelKod, QWidget#PanelKaydeden, QWidget#PanelDuzenleyen"
                                         " { background: #c00000; } #PanelBaslik QWidget QLabel { color: white; }"));
    ImageBASLIK1 = new QLabel(header);
    ImageBASLIK1->setObjectName(QStringLiteral("ImageBASLIK1"));
    ImageBASLIK1->setMaximumSize(120, 44);
    ImageBASLIK1->setScaledContents(true);
    ImageBASLIK2 = new QLabel(header);
    ImageBASLIK2->setObjectName(QStringLiteral("ImageBASLIK2"));
    ImageBASLIK2->hide(); // the strip has room for one header picture
    ImageTOP = new QLabel(header);
    ImageTOP->setObjectName(QStringLiteral("ImageTOP"));
    ImageTOP->setFixedSize(32, 32);
    Label1 = new QLabel(QStringLiteral("Kişi Bilgi Kartı"), header);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setBold(true);
    // Enlarges the title by 30%, e.g. a 9 pt font becomes 11.7 pt.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    Label1->setFont(f);
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(60);

    // The three red boxes: key, who entered and who last changed the row.
    auto box = [&](const char* panelName, const QString& caption, const char* field) {
        auto* panel = new QWidget(header);
        panel->setObjectName(QString::fromLatin1(panelName));
        // A plain QWidget paints a style-sheet background only with this attribute, so without it
        // the red panels would not show.
        panel->setAttribute(Qt::WA_StyledBackground);
        auto* l = new QVBoxLayout(panel);
        l->setContentsMargins(4, 2, 4, 2);
        l->setSpacing(1);
        l->addWidget(new QLabel(caption, panel));
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QString::fromLatin1(field));
        edit->setReadOnly(true);
        // These edits are read-only displays, so Tab skips them.
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setFixedWidth(90);
        m_binder->bind(edit, QString::fromLatin1(field));
        l->addWidget(edit);
        return std::make_pair(panel, edit);
    };
    // Only the key box keeps a pointer to its edit. For the other two, only the panel is stored.
    auto [kod, kodEdit] = box("PanelKod", QStringLiteral("Bl.Kişi.Kodu"), "BLKISIKODU");
    BoxBLKISIKODU = kodEdit;
    PanelKaydeden = box("PanelKaydeden", QStringLiteral("Kaydeden"), "KAYDEDEN").first;
    PanelDuzenleyen = box("PanelDuzenleyen", QStringLiteral("Düzenleyen"), "DUZENLEYEN").first;

    // Label1 takes stretch 1, which pushes the three panels to the right edge. ImageBASLIK2 is
    // never added to the layout.
    auto* l = new QHBoxLayout(header);
    l->setContentsMargins(8, 2, 8, 2);
    l->addWidget(ImageBASLIK1);
    l->addWidget(ImageTOP);
    l->addWidget(Label1, 1);
    l->addWidget(kod);
    l->addWidget(PanelKaydeden);
    l->addWidget(PanelDuzenleyen);
    return header;
}

QWidget* TK_KisiF::buildToolBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(4, 2, 4, 2);
    l->setSpacing(2);

    // Opens the person search through KisiBulClick, the same handler as the F5 shortcut.
    ZyWinButton1 = new TZyWinButton(bar);
    ZyWinButton1->setObjectName(QStringLiteral("ZyWinButton1"));
    ZyWinButton1->setCaption(QStringLiteral("Kişi Bul"));
    ZyWinButton1->setGlpyh(standardIcon(QStyle::SP_FileDialogContentsView).pixmap(28, 28));
    ZyWinButton1->setGlphyAlign(TZyWinButton::poTop);
    ZyWinButton1->setToolTip(QStringLiteral("Kişi Bul (F5)"));
    ZyWinButton1->setFixedSize(82, 52);
    connect(ZyWinButton1, &TZyWinButton::OnClick, this, [this] { KisiBulClick(); });
    l->addWidget(ZyWinButton1);

    // One table drives the five generation buttons. Each gets the same 82x52 size and
    // text-under-icon style as the other tool bar buttons.
    const struct {
        QToolButton** member;
        const char* name;
        const char* caption;
        QStyle::StandardPixmap icon;
    } tools[] = {
        {&ToolButton1, "ToolButton1", "Alt Kuşak", QStyle::SP_ArrowDown},
        {&ToolButton2, "ToolButton2", "Üst Kuşak", QStyle::SP_ArrowUp},
        {&ToolButton5, "ToolButton5", "Eşt.İ.Alt Kuş.", QStyle::SP_ArrowRight},
        {&ToolButton3, "ToolButton3", "Kzn Kuşağı", QStyle::SP_DirHomeIcon},
        {&ToolButton4, "ToolButton4", "2.Der.Akr.", QStyle::SP_FileDialogDetailedView},
    };
    for (const auto& t : tools) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(t.name));
        // The captions hold Turkish letters, so they are read as UTF-8 and not as Latin-1 like the
        // object names.
        b->setText(QString::fromUtf8(t.caption));
        b->setIcon(standardIcon(t.icon));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFixedSize(82, 52);
        b->setAutoRaise(true);
        // Every button in the table calls ToolScreenClick with no argument.
        connect(b, &QToolButton::clicked, this, [this] { ToolScreenClick(); });
        *t.member = b;
        l->addWidget(b);
    }
    // Built outside the table because it has a tooltip and a different handler, RelationClick.
    ToolButton6 = new QToolButton(bar);
    ToolButton6->setObjectName(QStringLiteral("ToolButton6"));
    ToolButton6->setText(QStringLiteral("Akrabalık"));
    ToolButton6->setToolTip(QStringLiteral("İki Kişi Arasındaki Akrabalık"));
    ToolButton6->setIcon(standardIcon(QStyle::SP_FileDialogInfoView));
    ToolButton6->setIconSize(QSize(32, 32));
    ToolButton6->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolButton6->setFixedSize(82, 52);
    ToolButton6->setAutoRaise(true);
    connect(ToolButton6, &QToolButton::clicked, this, [this] { RelationClick(); });
    l->addWidget(ToolButton6);
    // The stretch keeps "Kapat" at the far right of the bar.
    l->addStretch();

    ZyWinButton3 = new TZyWinButton(bar);
    ZyWinButton3->setObjectName(QStringLiteral("ZyWinButton3"));
    ZyWinButton3->setCaption(QStringLiteral("Kapat"));
    ZyWinButton3->setGlpyh(standardIcon(QStyle::SP_DialogCloseButton).pixmap(28, 28));
    ZyWinButton3->setGlphyAlign(TZyWinButton::poTop);
    ZyWinButton3->setFixedSize(82, 52);
    // Closing goes through reject, so exec returns as for a cancelled dialog.
    connect(ZyWinButton3, &TZyWinButton::OnClick, this, [this] { reject(); });
    l->addWidget(ZyWinButton3);
    return bar;
}

// Creates one editor of the requested kind and ties it to the named field. Line, Date and Memo
// call the binder unconditionally, while Combo binds only when a binder is given, so passing a
// null binder works only for Combo. maxLength is applied only to Line, and items only to Combo.
QWidget* TK_KisiF::dataField(DataBinder* binder, const QString& field, FieldKind kind, int maxLength,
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
        auto* e = new TRxDateEdit(this);
        binder->bindDate(e, field);
        w = e;
        break;
    }
    case FieldKind::Memo: {
        auto* m = new QPlainTextEdit(this);
        m->setTabChangesFocus(true); // Enter moves on by a Tab, which must not be typed
        m->setFixedHeight(48);
        binder->bind(m, field);
        w = m;
        break;
    }
    case FieldKind::Combo: {
        auto* c = new QComboBox(this);
        c->addItems(items);
        if (binder)
            binder->bind(c, field);
        w = c;
        break;
    }
    }
    // The widget's object name is the field name, e.g. "AD". The form filters its events, so its
    // keys reach this form's eventFilter.
    w->setObjectName(field);
    w->installEventFilter(this);
    return w;
}

QWidget* TK_KisiF::buildPersonalPage()
{
    TabSheet1 = new QWidget(this);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    // Short names that keep the long dataField calls below on one line.
    const FieldKind L = FieldKind::Line, D = FieldKind::Date;

    KISI_KOD = static_cast<QLineEdit*>(dataField(m_binder, QStringLiteral("KISI_KOD"), L, 30));
    AD = static_cast<QLineEdit*>(dataField(m_binder, QStringLiteral("AD"), L, 30));
    QWidget* soyad = dataField(m_binder, QStringLiteral("SOYAD"), L, 30);
    QWidget* dogTar = dataField(m_binder, QStringLiteral("DOG_TAR"), D, 0);
    QWidget* dogYer = dataField(m_binder, QStringLiteral("DOG_YER"), L, 50);
    QWidget* aileAd = dataField(m_binder, QStringLiteral("AILE_AD"), L, 50);
    // No binder is given because the stored codes "0"/"1" differ from the shown texts
    // "Bay"/"Bayan". bindGender handles the conversion both ways.
    CINSIYET = static_cast<QComboBox*>(dataField(nullptr, QStringLiteral("CINSIYET"), FieldKind::Combo, 0,
                                                 {QStringLiteral("Bay"), QStringLiteral("Bayan")}));
    QWidget* lakap = dataField(m_binder, QStringLiteral("LAKAP"), L, 50);
    QWidget* adres = dataField(m_binder, QStringLiteral("ADRES"), FieldKind::Memo, 200);
    QWidget* il = dataField(m_binder, QStringLiteral("IL"), L, 20);
    QWidget* ilce = dataField(m_binder, QStringLiteral("ILCE"), L, 20);
    QWidget* ozel1 = dataField(m_binder, QStringLiteral("OZEL_KOD1"), L, 20);
    OZEL_KOD2 = static_cast<QLineEdit*>(dataField(m_binder, QStringLiteral("OZEL_KOD2"), L, 20));
    KAY_TAR = static_cast<QLineEdit*>(dataField(m_binder, QStringLiteral("KAY_TAR"), D, 0));

    // Created without a parent, so it gets no margins of its own and is added into upper below.
    auto* left = KisiCompactForm();
    left->addRow(label(QStringLiteral("Kişi Kodu"), TabSheet1), KISI_KOD);
    left->addRow(label(QStringLiteral("Adı"), TabSheet1), AD);
    left->addRow(label(QStringLiteral("Soyadı"), TabSheet1), soyad);
    left->addRow(label(QStringLiteral("Doğum Tarihi"), TabSheet1), dogTar);
    left->addRow(label(QStringLiteral("Doğum Yeri"), TabSheet1), dogYer);
    left->addRow(label(QStringLiteral("Aile Adı (Sülale)"), TabSheet1), aileAd);
    left->addRow(label(QStringLiteral("Cinsiyeti"), TabSheet1), CINSIYET);
    auto* middle = KisiCompactForm();
    middle->addRow(label(QStringLiteral("Lakap"), TabSheet1), lakap);
    middle->addRow(label(QStringLiteral("Adres"), TabSheet1), adres);
    middle->addRow(label(QStringLiteral("İl"), TabSheet1), il);
    middle->addRow(label(QStringLiteral("İlçe"), TabSheet1), ilce);
    middle->addRow(label(QStringLiteral("Özel Kod-1"), TabSheet1), ozel1);
    middle->addRow(label(QStringLiteral("Özel Kod-2"), TabSheet1), OZEL_KOD2);
    middle->addRow(label(QStringLiteral("Kayıt Tarihi"), TabSheet1), KAY_TAR);
    // Sets the Tab order explicitly: down the left column, then down the middle one. Each step
    // links an entry to the one before it, so the 14 widgets take 13 setTabOrder calls, from
    // KISI_KOD→AD to OZEL_KOD2→KAY_TAR.
    QWidget* order[] = {KISI_KOD, AD, soyad, dogTar, dogYer, aileAd, CINSIYET, lakap, adres, il, ilce, ozel1, OZEL_KOD2, KAY_TAR};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    DBImage1 = new TKisiResim(TabSheet1);
    DBImage1->setObjectName(QStringLiteral("DBImage1"));
    DBImage1->setFixedSize(120, 130);
    BtnFotoEkle = button(QStringLiteral("Fotoğraf ekle"), "BtnFotoEkle", TabSheet1);
    BtnFotoGoster = button(QStringLiteral("Fotoğrafı orjinal boyutunda göster"), "BtnFotoGoster", TabSheet1);
    BtnFotoKaldir = button(QStringLiteral("Fotoğrafı kaldır"), "BtnFotoKaldir", TabSheet1);
    connect(BtnFotoEkle, &QPushButton::clicked, this, [this] { FotoEkleClick(); });
    connect(BtnFotoGoster, &QPushButton::clicked, this, [this] { FotoGosterClick(); });
    connect(BtnFotoKaldir, &QPushButton::clicked, this, [this] { FotoKaldirClick(); });
    auto* photoFrame = new QWidget(TabSheet1);
    // The frame is the 120x130 image plus the 2-pixel layout margin on each side: 124x134.
    photoFrame->setFixedSize(124, 134);
    auto* pf = new QVBoxLayout(photoFrame);
    pf->setContentsMargins(2, 2, 2, 2);
    pf->addWidget(DBImage1);
    auto* photo = new QVBoxLayout;
    photo->addWidget(photoFrame, 0, Qt::AlignHCenter);
    for (QPushButton* b : {BtnFotoEkle, BtnFotoGoster, BtnFotoKaldir})
        photo->addWidget(b);
    photo->addStretch();

    auto* upper = new QHBoxLayout;
    upper->addLayout(left, 1);
    upper->addLayout(middle, 1);
    upper->addLayout(photo);

    // Father, mother and childless spouse panels with their buttons.
    auto linkColumn = [&](QGroupBox* box, QPushButton* fromSaved, QPushButton* fromCard, QPushButton* remove) {
        // The group box takes stretch 1, so the three buttons stay compact under it.
        auto* col = new QVBoxLayout;
        col->setSpacing(2);
        col->addWidget(box, 1);
        for (QPushButton* b : {fromSaved, fromCard, remove})
            col->addWidget(b);
        return col;
    };
    BtnBabaKayitli = button(QStringLiteral("Kayıtlı olan kişilerden\nBaba Ekle/Değiştir"), "BtnBabaKayitli", TabSheet1);
    BtnBabaYeni = button(QStringLiteral("Yeni Kişi Kart Tanımı\nBaba Ekle/Değiştir"), "BtnBabaYeni", TabSheet1);
    BtnBabaSil = button(QStringLiteral("Baba Sil"), "BtnBabaSil", TabSheet1);
    BtnAnneKayitli = button(QStringLiteral("Kayıtlı olan kişilerden\nAnne Ekle/Değiştir"), "BtnAnneKayitli", TabSheet1);
    BtnAnneYeni = button(QStringLiteral("Yeni Kişi Kart Tanımı\nAnne Ekle/Değiştir"), "BtnAnneYeni", TabSheet1);
    BtnAnneSil = button(QStringLiteral("Anne Sil"), "BtnAnneSil", TabSheet1);
    BtnEsKayitli = button(QStringLiteral("Kayıtlı olan kişilerden\nEş Ekle/Değiştir"), "BtnEsKayitli", TabSheet1);
    BtnEsYeni = button(QStringLiteral("Yeni Kişi Kart Tanımı\nEş Ekle/Değiştir"), "BtnEsYeni", TabSheet1);
    BtnEsSil = button(QStringLiteral("Eş Sil"), "BtnEsSil", TabSheet1);
    // The father and mother buttons share three handlers and differ only by the Parent value.
    connect(BtnBabaKayitli, &QPushButton::clicked, this, [this] { ParentFromSearchClick(Parent::Father); });
    connect(BtnBabaYeni, &QPushButton::clicked, this, [this] { ParentFromCardClick(Parent::Father); });
    connect(BtnBabaSil, &QPushButton::clicked, this, [this] { ParentRemoveClick(Parent::Father); });
    connect(BtnAnneKayitli, &QPushButton::clicked, this, [this] { ParentFromSearchClick(Parent::Mother); });
    connect(BtnAnneYeni, &QPushButton::clicked, this, [this] { ParentFromCardClick(Parent::Mother); });
    connect(BtnAnneSil, &QPushButton::clicked, this, [this] { ParentRemoveClick(Parent::Mother); });
    connect(BtnEsKayitli, &QPushButton::clicked, this, [this] { SpouseFromSearchClick(); });
    connect(BtnEsYeni, &QPushButton::clicked, this, [this] { SpouseFromCardClick(); });
    connect(BtnEsSil, &QPushButton::clicked, this, [this] { SpouseRemoveClick(); });

    GroupBoxEs = new QGroupBox(QStringLiteral("Çocuğu Olmayan Eş Bilgileri"), TabSheet1);
    GroupBoxEs->setObjectName(QStringLiteral("GroupBoxEs"));
    DBGrid2 = new TZYRXDBGrid(GroupBoxEs);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // The spouse grid shows ES_DS and not the person's own KISI_DS.
    DBGrid2->setDataset(&ES_DS);
    // Five columns, each 70 pixels wide.
    DBGrid2->setColumns({DBGrid2->makeColumn(QStringLiteral("AD"), QStringLiteral("Adı"), 70),
                         DBGrid2->makeColumn(QStringLiteral("SOYAD"), QStringLiteral("Soyadı"), 70),
                         DBGrid2->makeColumn(QStringLiteral("AILE_AD"), QStringLiteral("Aile Adı"), 70),
                         DBGrid2->makeColumn(QStringLiteral("BLKISIKODU"), QStringLiteral("Bil.Kişi Kodu"), 70),
                         DBGrid2->makeColumn(QStringLiteral("KISI_KOD"), QStringLiteral("Kişi Kodu"), 70)});
    auto* note = new QLabel(QStringLiteral("Not : Çocuğu Olan Eşler Tanımlanamaz Program Çocukları kontrol ederek "
                                           "raporlara kişinin eşlerini ekleyecektir..."),
                            GroupBoxEs);
    note->setObjectName(QStringLiteral("LabelNot"));
    note->setWordWrap(true);
    auto* esLayout = new QVBoxLayout(GroupBoxEs);
    esLayout->setContentsMargins(4, 4, 4, 4);
    esLayout->addWidget(DBGrid2, 1);
    esLayout->addWidget(note);

    auto* lower = new QHBoxLayout;
    // The three link columns share the width equally. buildParentPanel gets true for the father
    // panel and false for the mother panel.
    lower->addLayout(linkColumn(buildParentPanel(BabaPanel, Baba_Q, true, QStringLiteral("GroupBoxBaba")), BtnBabaKayitli,
                                BtnBabaYeni, BtnBabaSil),
                     1);
    lower->addLayout(linkColumn(buildParentPanel(AnnePanel, Anne_Q, false, QStringLiteral("GroupBoxAnne")),
                                BtnAnneKayitli, BtnAnneYeni, BtnAnneSil),
                     1);
    lower->addLayout(linkColumn(GroupBoxEs, BtnEsKayitli, BtnEsYeni, BtnEsSil), 1);

    auto* page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(6, 4, 6, 4);
    page->setSpacing(4);
    page->addLayout(upper);
    page->addLayout(lower, 1);
    return TabSheet1;
}

QWidget* TK_KisiF::buildNavigator()
{
    // Each navigator button calls the same handler as its keyboard shortcut, and the tooltips name
    // those shortcuts.
    DBNavigator1 = BuildNavigatorBar(
        this,
        {
            {&NavInsert, "NavInsert", "Yeni kayıt ekle (Ctrl+F2)", QStyle::SP_FileIcon, [this] { InsertClick(); }},
            {&NavDelete, "NavDelete", "Kaydı sil (Ctrl+F3)", QStyle::SP_TrashIcon, [this] { DeleteClick(); }},
            {&NavEdit, "NavEdit", "Kayıtta düzeltme yap", QStyle::SP_FileDialogDetailedView, [this] { EditClick(); }},
            {&NavPost, "NavPost", "Kaydet (Alt+F2)", QStyle::SP_DialogApplyButton, [this] { PostClick(); }},
            {&NavCancel, "NavCancel", "Değişiklikleri iptal et (F3)", QStyle::SP_DialogCancelButton, [this] { CancelClick(); }},
            {&NavRefresh, "NavRefresh", "Kaydı yenile", QStyle::SP_BrowserReload, [this] { RefreshClick(); }},
        },
        40);
    return DBNavigator1;
}

void TK_KisiF::bindGender()
{
    // Shown as "Bay"/"Bayan", stored as "0"/"1".
    auto show = [this] {
        // A value is shown only when the dataset is open and is either on a row or being edited.
        // Otherwise the combo is blanked.
        const bool has = KISI_DS.active() && (KISI_DS.recNo() >= 0 || KISI_DS.isEditing());
        const QString v = has ? KISI_DS.text(QStringLiteral("CINSIYET")) : QString();
        const QSignalBlocker block(CINSIYET);
        // "0" selects Bay and "1" selects Bayan; any other value, including empty, selects nothing
        // (-1). The blocker keeps this programmatic change from emitting the combo's signals.
        CINSIYET->setCurrentIndex(v == QLatin1String("0") ? 0 : v == QLatin1String("1") ? 1 : -1);
    };
    // Re-syncs on a row move, a state change, a close, and a change to CINSIYET itself (the field
    // name is compared case-insensitively).
    connect(&KISI_DS, &Dataset::currentChanged, CINSIYET, show);
    connect(&KISI_DS, &Dataset::stateChanged, CINSIYET, show);
    connect(&KISI_DS, &Dataset::closed, CINSIYET, show);
    connect(&KISI_DS, &Dataset::fieldChanged, CINSIYET, [show](const QString& f) {
        if (f.compare(QLatin1String("CINSIYET"), Qt::CaseInsensitive) == 0)
            show();
    });
    // activated fires only on a user choice. The index is stored as text, e.g. choosing "Bayan"
    // writes "1". The dataset is put into edit first when it is not already editing.
    connect(CINSIYET, &QComboBox::activated, this, [this](int index) {
        if (!KISI_DS.active() || index < 0)
            return;
        runGuarded([this, index] {
            if (!KISI_DS.isEditing())
                KISI_DS.edit();
            KISI_DS.setValue(QStringLiteral("CINSIYET"), QString::number(index));
        });
    });
    // Syncs once at startup, since no dataset signal may have fired yet.
    show();
}

void TK_KisiF::installShortcuts()
{
    // Only the insert and search shortcuts are kept in members. The other shortcuts live only as
    // children of the form.
    m_scInsert = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2), this, [this] { InsertClick(); });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F3), this, [this] { DeleteClick(); });
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F2), this, [this] { PostClick(); });
    new QShortcut(QKeySequence(Qt::Key_F3), this, [this] { CancelClick(); });
    m_scKisiBul = new QShortcut(QKeySequence(Qt::Key_F5), this, [this] { KisiBulClick(); });
}
