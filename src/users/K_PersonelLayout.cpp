// The users screen's widgets: header, tool bar, the three pages, the system group with the
// user name and password, the navigator and the status bar.
#include "users/K_PersonelU.h"

#include "controls/NavigatorBar.h"
#include "controls/DataBinder.h"
#include "controls/RxDateEdit.h"
#include "controls/ZYFormHeader.h"
#include "users/MData.h"
#include "users/UserNameValidator.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The icons come from the application's current style, so they follow the platform theme and need
// no files.
QIcon standardIcon(QStyle::StandardPixmap p) { return QApplication::style()->standardIcon(p); }

// Sets the tight row spacing and margins shared by the screen's forms. Creating the layout with a
// parent installs it on that widget at once.
QFormLayout* compactForm(QWidget* parent)
{
    auto* f = new QFormLayout(parent);
    f->setVerticalSpacing(3);
    f->setContentsMargins(8, 6, 8, 6);
    return f;
}

// The red is set through the palette's WindowText role, which is the role a QLabel uses to draw
// its text.
QLabel* redLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
    return l;
}

} // namespace

// Builds the whole screen from top to bottom. The page builders bind their edits through m_binder,
// so m_binder must exist before this runs. The widget members they fill are valid only after this
// returns.
void TK_PersonelF::buildUi()
{
    auto* top = new QVBoxLayout(this);
    // Zero margins let the header and tool bar reach the window edges.
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(2);

    ZYFormHeader1 = new TZYFormHeader(this);
    ZYFormHeader1->setObjectName(QStringLiteral("ZYFormHeader1"));
    ZYFormHeader1->setTitle(QStringLiteral("Kullanıcı Kaydı"));
    top->addWidget(ZYFormHeader1);

    auto* toolBar = new QWidget(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    auto* tl = new QHBoxLayout(toolBar);
    tl->setContentsMargins(4, 0, 4, 0);
    ToolButton1 = new QToolButton(toolBar);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setText(QStringLiteral("Kapat"));
    ToolButton1->setToolTip(QStringLiteral("Kapat (Esc)"));
    ToolButton1->setIcon(standardIcon(QStyle::SP_DialogCloseButton));
    ToolButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // NoFocus keeps the close button out of the Tab order.
    ToolButton1->setFocusPolicy(Qt::NoFocus);
    // The close button goes through reject, so leaving by this button counts as a rejected dialog.
    connect(ToolButton1, &QToolButton::clicked, this, &TK_PersonelF::reject);
    tl->addWidget(ToolButton1);
    tl->addStretch();
    top->addWidget(toolBar);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Each page builder also stores its page in TabSheet1, TabSheet2 or TabSheet3, in the order
    // shown.
    PageControl1->addTab(buildGeneralPage(), QStringLiteral("Genel Bilgiler"));
    PageControl1->addTab(buildPrivatePage(), QStringLiteral("Özel Bilgiler"));
    PageControl1->addTab(buildRightsPage(), QStringLiteral("Yetkilendirme"));
    // Only the page control gets stretch. When the screen grows, the system group, navigator and
    // status bar keep their natural heights.
    top->addWidget(PageControl1, 1);
    top->addWidget(buildSystemGroup());
    top->addWidget(buildNavigator());

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    top->addWidget(StatusBar1);
}

QWidget* TK_PersonelF::buildGeneralPage()
{
    TabSheet1 = new QWidget(this);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* f = compactForm(TabSheet1);
    // This helper creates an edit named after its data field, binds it to that field through
    // m_binder, and routes its events through this screen's eventFilter. A width of 0 leaves the
    // width to the form layout.
    auto edit = [&](const char* field, int width = 0) {
        auto* e = new QLineEdit(TabSheet1);
        e->setObjectName(QString::fromLatin1(field));
        if (width)
            e->setFixedWidth(width);
        m_binder->bind(e, QString::fromLatin1(field));
        e->installEventFilter(this);
        return e;
    };
    // The code edit stays bound so it displays the record's value. Being read-only and out of the
    // Tab order, it can be neither typed into nor tabbed to.
    BLPERKODU = edit("BLPERKODU", 90);
    BLPERKODU->setReadOnly(true);
    BLPERKODU->setFocusPolicy(Qt::NoFocus);
    f->addRow(QStringLiteral("Bil.Kul.Kodu "), BLPERKODU);
    ADI = edit("ADI");
    f->addRow(QStringLiteral("Ad "), ADI);
    f->addRow(QStringLiteral("Soyad "), edit("SOYADI"));
    f->addRow(QStringLiteral("Baba Adı "), edit("BABA_ADI"));
    f->addRow(QStringLiteral("Sicil No "), edit("SICIL_NO"));
    // The two address lines share one labelled row by stacking inside a nested layout.
    auto* address = new QVBoxLayout;
    address->setSpacing(2);
    address->addWidget(edit("ADRES1"));
    address->addWidget(edit("ADRES2"));
    f->addRow(QStringLiteral("Adres "), address);
    f->addRow(QStringLiteral("Özel Kodu "), edit("OZELKODU"));
    f->addRow(QStringLiteral("Telefon "), edit("TELEFONU"));
    // The date edit is bound with bindDate instead of bind. It gets the same event filter as the
    // line edits.
    DOG_TARIHI = new TRxDateEdit(TabSheet1);
    DOG_TARIHI->setObjectName(QStringLiteral("DOG_TARIHI"));
    DOG_TARIHI->setFixedWidth(110);
    DOG_TARIHI->setToolTip(QStringLiteral("Tarih seçiniz"));
    m_binder->bindDate(DOG_TARIHI, QStringLiteral("DOG_TARIHI"));
    DOG_TARIHI->installEventFilter(this);
    f->addRow(QStringLiteral("Doğum Tarihi "), DOG_TARIHI);
    f->addRow(QStringLiteral("Doğum Yeri "), edit("DOG_YERI"));
    return TabSheet1;
}

QWidget* TK_PersonelF::buildPrivatePage()
{
    TabSheet2 = new QWidget(this);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* f = compactForm(TabSheet2);
    // This helper matches the general page's edit helper, but it sets no fixed width and parents
    // each edit to TabSheet2.
    auto edit = [&](const char* field) {
        auto* e = new QLineEdit(TabSheet2);
        e->setObjectName(QString::fromLatin1(field));
        m_binder->bind(e, QString::fromLatin1(field));
        e->installEventFilter(this);
        return e;
    };
    f->addRow(QStringLiteral("Cep Tel. "), edit("CEP_TEL"));
    E_MAIL = edit("E_MAIL");
    MailBtn = new QToolButton(TabSheet2);
    MailBtn->setObjectName(QStringLiteral("MailBtn"));
    MailBtn->setToolTip(QStringLiteral("Mail yaz"));
    MailBtn->setIcon(standardIcon(QStyle::SP_FileDialogDetailedView));
    // The mail button stays out of the Tab order, so tabbing moves from E_MAIL straight to the
    // next field.
    MailBtn->setFocusPolicy(Qt::NoFocus);
    connect(MailBtn, &QToolButton::clicked, this, &TK_PersonelF::MailClick);
    // E_MAIL takes the row's stretch, so the button keeps its own size at the end of the row.
    auto* mail = new QHBoxLayout;
    mail->addWidget(E_MAIL, 1);
    mail->addWidget(MailBtn);
    f->addRow(QStringLiteral("E-Mail "), mail);
    f->addRow(QStringLiteral("Banka Adı "), edit("BANKA_ADI"));
    f->addRow(QStringLiteral("Hesap No "), edit("BANKA_NO"));
    auto* remarks = new QVBoxLayout;
    remarks->setSpacing(2);
    // The three remark fields stack under the single "Açıklama" label.
    for (const char* field : {"ACIKLAMA1", "ACIKLAMA2", "ACIKLAMA3"})
        remarks->addWidget(edit(field));
    f->addRow(QStringLiteral("Açıklama "), remarks);
    return TabSheet2;
}

QWidget* TK_PersonelF::buildRightsPage()
{
    TabSheet3 = new QWidget(this);
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    auto* page = new QVBoxLayout(TabSheet3);
    auto* group = new QGroupBox(QStringLiteral(" Kullanıcı Genel Yetkileri "), TabSheet3);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* gl = new QVBoxLayout(group);
    // MData is parented to the screen, so it is freed with the screen even though the grid, and
    // not the screen, is the one that uses it.
    MData = new TMData(this);
    RxDBGrid1 = new QTableView(group);
    RxDBGrid1->setObjectName(QStringLiteral("RxDBGrid1"));
    RxDBGrid1->setModel(MData);
    // The grid is read-only and allows only single-cell selection. Clicking a cell is what acts on
    // it.
    RxDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RxDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    RxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    RxDBGrid1->verticalHeader()->hide();
    RxDBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The height is fixed to the header's height plus 30 pixels, so the grid does not take the
    // page's spare height.
    RxDBGrid1->setFixedHeight(RxDBGrid1->horizontalHeader()->sizeHint().height() + 30);
    // Only the clicked cell's column is passed to RxDBGrid1CellClick; the row is dropped.
    connect(RxDBGrid1, &QTableView::clicked, this, [this](const QModelIndex& index) { RxDBGrid1CellClick(index.column()); });
    gl->addWidget(RxDBGrid1);
    page->addWidget(group);
    page->addWidget(redLabel(QStringLiteral("Kullanıcının Tüm Kayıtlar Üzerindeki Yetkisi"), TabSheet3));
    Button1 = new QPushButton(QStringLiteral("Yetkileri Düzenle"), TabSheet3);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("Kullanıcı Yetkilerini Düzenle"));
    Button1->setAutoDefault(false);
    // The rights edit runs through runGuarded instead of being connected directly to the click.
    connect(Button1, &QPushButton::clicked, this, [this] { runGuarded([this] { Yetkilendir(); }); });
    auto* bl = new QHBoxLayout;
    bl->addStretch();
    bl->addWidget(Button1);
    page->addLayout(bl);
    // The trailing stretch keeps the group, label and button at the top of the page.
    page->addStretch();
    return TabSheet3;
}

QWidget* TK_PersonelF::buildSystemGroup()
{
    auto* group = new QGroupBox(QStringLiteral(" Sistem bilgileri "), this);
    group->setObjectName(QStringLiteral("GroupBox2"));
    auto* f = compactForm(group);
    user = new QLineEdit(group);
    user->setObjectName(QStringLiteral("user"));
    // Both the user name and the password use TUserNameValidator. The flag is false here and true
    // for the password. Each validator is parented to its edit, so it is freed along with the
    // edit.
    user->setValidator(new TUserNameValidator(false, user));
    // The edit named "user" is bound to the USERNAME field.
    m_binder->bind(user, QStringLiteral("USERNAME"));
    f->addRow(QStringLiteral("Kullanıcı Adı"), user);
    // Not bound: the password goes to the server's account only.
    pwd = new QLineEdit(group);
    pwd->setObjectName(QStringLiteral("pwd"));
    pwd->setEchoMode(QLineEdit::Password);
    // Password input is capped at 20 characters.
    pwd->setMaxLength(20);
    pwd->setValidator(new TUserNameValidator(true, pwd));
    pwd->setPlaceholderText(QStringLiteral("değiştirmek için yazınız"));
    // textEdited fires only on user typing and never on setText, so loading or clearing the field
    // in code does not call passwordTyped.
    connect(pwd, &QLineEdit::textEdited, this, [this] { passwordTyped(); });
    f->addRow(QStringLiteral("Parolası"), pwd);
    // This row has no label, so the note spans the form's full width.
    LabelNot = redLabel(QStringLiteral("Not : Türkçe Karekter ve büyük harf kullanmayınız."), group);
    LabelNot->setObjectName(QStringLiteral("LabelNot"));
    f->addRow(LabelNot);
    return group;
}

QWidget* TK_PersonelF::buildNavigator()
{
    // Each entry gives the member pointer that BuildNavigatorBar fills, the button's object name,
    // its tooltip, its style icon and its click handler on this screen. The value 36 is passed
    // through to BuildNavigatorBar unchanged.
    DBNavigator1 = BuildNavigatorBar(
        this,
        {
            {&NavFirst, "NavFirst", "İlk kayıt (Ctrl+PgUp)", QStyle::SP_MediaSkipBackward, [this] { FirstClick(); }},
            {&NavPrior, "NavPrior", "Önceki kayıt (PgUp)", QStyle::SP_MediaSeekBackward, [this] { PriorClick(); }},
            {&NavNext, "NavNext", "Sonraki kayıt (PgDn)", QStyle::SP_MediaSeekForward, [this] { NextClick(); }},
            {&NavLast, "NavLast", "Son kayıt (Ctrl+PgDn)", QStyle::SP_MediaSkipForward, [this] { LastClick(); }},
            {&NavInsert, "NavInsert", "Yeni kayıt ekle (Ctrl+F2)", QStyle::SP_FileIcon, [this] { InsertClick(); }},
            {&NavDelete, "NavDelete", "Kaydı sil (Ctrl+F3)", QStyle::SP_TrashIcon, [this] { DeleteClick(); }},
            {&NavEdit, "NavEdit", "Kayıtta düzeltme yap", QStyle::SP_FileDialogDetailedView, [this] { EditClick(); }},
            {&NavPost, "NavPost", "Kaydet (Alt+F2)", QStyle::SP_DialogApplyButton, [this] { PostClick(); }},
            {&NavCancel, "NavCancel", "Değişiklikleri iptal et (F3)", QStyle::SP_DialogCancelButton, [this] { CancelClick(); }},
            {&NavRefresh, "NavRefresh", "Kaydı yenile", QStyle::SP_BrowserReload, [this] { RefreshClick(); }},
        },
        36);
    // The bar is kept in DBNavigator1 and also returned so that buildUi can add it to the layout.
    return DBNavigator1;
}
