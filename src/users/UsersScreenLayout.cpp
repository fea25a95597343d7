// The users screen's widgets: header, tool bar, the three pages, the system group with the
// user name and password, the navigator and the status bar.
#include "users/UsersScreen.h"

#include "controls/NavigatorBar.h"
#include "controls/DataBinder.h"
#include "controls/DateEdit.h"
#include "controls/FormHeader.h"
#include "users/RightsTableModel.h"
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

// Every icon on this screen comes from the application style's standard set.
QIcon standardIcon(QStyle::StandardPixmap p) { return QApplication::style()->standardIcon(p); }

// The tight row spacing and margins are shared by all three pages and the system group.
QFormLayout* compactForm(QWidget* parent)
{
    auto* f = new QFormLayout(parent);
    f->setVerticalSpacing(3);
    f->setContentsMargins(8, 6, 8, 6);
    return f;
}

QLabel* redLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
    return l;
}

} // namespace

// Each later step needs the one before it. The binder made by the constructor must already exist,
// and the pages fill the members that RxeYetkiAktar and updateNavigator test for null.
void UsersScreen::buildUi()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(2);

    titleHeader = new FormHeader(this);
    titleHeader->setObjectName(QStringLiteral("ZYFormHeader1"));
    titleHeader->setTitle(QStringLiteral("Kullanıcı Kaydı"));
    top->addWidget(titleHeader);

    auto* toolBar = new QWidget(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    auto* tl = new QHBoxLayout(toolBar);
    tl->setContentsMargins(4, 0, 4, 0);
    closeButton = new QToolButton(toolBar);
    closeButton->setObjectName(QStringLiteral("ToolButton1"));
    closeButton->setText(QStringLiteral("Kapat"));
    closeButton->setToolTip(QStringLiteral("Kapat (Esc)"));
    closeButton->setIcon(standardIcon(QStyle::SP_DialogCloseButton));
    closeButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button takes no focus, so clicking it leaves focus in the edit being typed in.
    closeButton->setFocusPolicy(Qt::NoFocus);
    // Routing Kapat to reject puts it through the same pending-change question as Esc.
    connect(closeButton, &QToolButton::clicked, this, &UsersScreen::reject);
    tl->addWidget(closeButton);
    tl->addStretch();
    top->addWidget(toolBar);

    userTabs = new QTabWidget(this);
    userTabs->setObjectName(QStringLiteral("PageControl1"));
    userTabs->addTab(buildGeneralPage(), QStringLiteral("Genel Bilgiler"));
    userTabs->addTab(buildPrivatePage(), QStringLiteral("Özel Bilgiler"));
    userTabs->addTab(buildRightsPage(), QStringLiteral("Yetkilendirme"));
    // Stretch factor 1 gives the tabs all spare height; the groups below keep their natural size.
    top->addWidget(userTabs, 1);
    top->addWidget(buildSystemGroup());
    top->addWidget(buildNavigator());

    recordStatusBar = new QStatusBar(this);
    recordStatusBar->setObjectName(QStringLiteral("StatusBar1"));
    recordStatusBar->setSizeGripEnabled(false);
    top->addWidget(recordStatusBar);
}

QWidget* UsersScreen::buildGeneralPage()
{
    generalInfoPage = new QWidget(this);
    generalInfoPage->setObjectName(QStringLiteral("TabSheet1"));
    auto* f = compactForm(generalInfoPage);
    // Each edit is named after its field, bound to that same field, and filtered so Enter moves
    // on. A width of 0 leaves the width free.
    auto edit = [&](const char* field, int width = 0) {
        auto* e = new QLineEdit(generalInfoPage);
        e->setObjectName(QString::fromLatin1(field));
        if (width)
            e->setFixedWidth(width);
        m_binder->bind(e, QString::fromLatin1(field));
        e->installEventFilter(this);
        return e;
    };
    BLPERKODU = edit("BLPERKODU", 90);
    // The code is shown but never typed. NoFocus also keeps Enter's focus moves off it.
    BLPERKODU->setReadOnly(true);
    BLPERKODU->setFocusPolicy(Qt::NoFocus);
    f->addRow(QStringLiteral("Bil.Kul.Kodu "), BLPERKODU);
    ADI = edit("ADI");
    f->addRow(QStringLiteral("Ad "), ADI);
    f->addRow(QStringLiteral("Soyad "), edit("SOYADI"));
    f->addRow(QStringLiteral("Baba Adı "), edit("BABA_ADI"));
    f->addRow(QStringLiteral("Sicil No "), edit("SICIL_NO"));
    auto* address = new QVBoxLayout;
    address->setSpacing(2);
    address->addWidget(edit("ADRES1"));
    address->addWidget(edit("ADRES2"));
    f->addRow(QStringLiteral("Adres "), address);
    f->addRow(QStringLiteral("Özel Kodu "), edit("OZELKODU"));
    f->addRow(QStringLiteral("Telefon "), edit("TELEFONU"));
    DOG_TARIHI = new DateEdit(generalInfoPage);
    DOG_TARIHI->setObjectName(QStringLiteral("DOG_TARIHI"));
    DOG_TARIHI->setFixedWidth(110);
    DOG_TARIHI->setToolTip(QStringLiteral("Tarih seçiniz"));
    // The date edit binds through bindDate rather than bind, and gets the same Enter filter.
    m_binder->bindDate(DOG_TARIHI, QStringLiteral("DOG_TARIHI"));
    DOG_TARIHI->installEventFilter(this);
    f->addRow(QStringLiteral("Doğum Tarihi "), DOG_TARIHI);
    f->addRow(QStringLiteral("Doğum Yeri "), edit("DOG_YERI"));
    return generalInfoPage;
}

QWidget* UsersScreen::buildPrivatePage()
{
    privateInfoPage = new QWidget(this);
    privateInfoPage->setObjectName(QStringLiteral("TabSheet2"));
    auto* f = compactForm(privateInfoPage);
    // Same helper as the general page, without the width option, parented to the private page.
    auto edit = [&](const char* field) {
        auto* e = new QLineEdit(privateInfoPage);
        e->setObjectName(QString::fromLatin1(field));
        m_binder->bind(e, QString::fromLatin1(field));
        e->installEventFilter(this);
        return e;
    };
    f->addRow(QStringLiteral("Cep Tel. "), edit("CEP_TEL"));
    E_MAIL = edit("E_MAIL");
    MailBtn = new QToolButton(privateInfoPage);
    MailBtn->setObjectName(QStringLiteral("MailBtn"));
    MailBtn->setToolTip(QStringLiteral("Mail yaz"));
    MailBtn->setIcon(standardIcon(QStyle::SP_FileDialogDetailedView));
    MailBtn->setFocusPolicy(Qt::NoFocus);
    connect(MailBtn, &QToolButton::clicked, this, &UsersScreen::MailClick);
    auto* mail = new QHBoxLayout;
    mail->addWidget(E_MAIL, 1);
    mail->addWidget(MailBtn);
    f->addRow(QStringLiteral("E-Mail "), mail);
    f->addRow(QStringLiteral("Banka Adı "), edit("BANKA_ADI"));
    f->addRow(QStringLiteral("Hesap No "), edit("BANKA_NO"));
    auto* remarks = new QVBoxLayout;
    remarks->setSpacing(2);
    // The three remark lines stack in one form row, each bound to its own field.
    for (const char* field : {"ACIKLAMA1", "ACIKLAMA2", "ACIKLAMA3"})
        remarks->addWidget(edit(field));
    f->addRow(QStringLiteral("Açıklama "), remarks);
    return privateInfoPage;
}

QWidget* UsersScreen::buildRightsPage()
{
    rightsPage = new QWidget(this);
    rightsPage->setObjectName(QStringLiteral("TabSheet3"));
    auto* page = new QVBoxLayout(rightsPage);
    auto* group = new QGroupBox(QStringLiteral(" Kullanıcı Genel Yetkileri "), rightsPage);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* gl = new QVBoxLayout(group);
    // The model is parented to the screen, not the grid, and shares its lifetime.
    rightsModel = new RightsTableModel(this);
    rightsGrid = new QTableView(group);
    rightsGrid->setObjectName(QStringLiteral("RxDBGrid1"));
    rightsGrid->setModel(rightsModel);
    // Cells never edit in place. A click goes through clicked to toggleRight with its column: a
    // click on the "Silme" cell passes 3 and flips DELETE.
    rightsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rightsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    rightsGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    rightsGrid->verticalHeader()->hide();
    rightsGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The height is fixed so the one-row grid does not grow with the page.
    rightsGrid->setFixedHeight(rightsGrid->horizontalHeader()->sizeHint().height() + 30);
    connect(rightsGrid, &QTableView::clicked, this, [this](const QModelIndex& index) { toggleRight(index.column()); });
    gl->addWidget(rightsGrid);
    page->addWidget(group);
    page->addWidget(redLabel(QStringLiteral("Kullanıcının Tüm Kayıtlar Üzerindeki Yetkisi"), rightsPage));
    editRightsButton = new QPushButton(QStringLiteral("Yetkileri Düzenle"), rightsPage);
    editRightsButton->setObjectName(QStringLiteral("Button1"));
    editRightsButton->setToolTip(QStringLiteral("Kullanıcı Yetkilerini Düzenle"));
    // With autoDefault off, focus on the button does not make Enter press it.
    editRightsButton->setAutoDefault(false);
    // Wrapped in runGuarded so a refused rights change shows its message instead of leaving the
    // handler.
    connect(editRightsButton, &QPushButton::clicked, this, [this] { runGuarded([this] { Yetkilendir(); }); });
    auto* bl = new QHBoxLayout;
    bl->addStretch();
    bl->addWidget(editRightsButton);
    page->addLayout(bl);
    page->addStretch();
    return rightsPage;
}

QWidget* UsersScreen::buildSystemGroup()
{
    auto* group = new QGroupBox(QStringLiteral(" Sistem bilgileri "), this);
    group->setObjectName(QStringLiteral("GroupBox2"));
    auto* f = compactForm(group);
    user = new QLineEdit(group);
    user->setObjectName(QStringLiteral("user"));
    // The name keeps UpperAsciiKey's case (no lowering) and is bound to USERNAME.
    user->setValidator(new UserNameValidator(false, user));
    m_binder->bind(user, QStringLiteral("USERNAME"));
    f->addRow(QStringLiteral("Kullanıcı Adı"), user);
    // Not bound: the password goes to the server's account only.
    pwd = new QLineEdit(group);
    pwd->setObjectName(QStringLiteral("pwd"));
    pwd->setEchoMode(QLineEdit::Password);
    // With a maximum length of 20, longer pasted text is cut before the validator sees it.
    pwd->setMaxLength(20);
    pwd->setValidator(new UserNameValidator(true, pwd));
    pwd->setPlaceholderText(QStringLiteral("değiştirmek için yazınız"));
    // textEdited fires only for the user's own edits, not for the clear in the state handler.
    // Clearing after a post therefore does not start a new edit.
    connect(pwd, &QLineEdit::textEdited, this, [this] { passwordTyped(); });
    f->addRow(QStringLiteral("Parolası"), pwd);
    LabelNot = redLabel(QStringLiteral("Not : Türkçe karakter ve büyük harf kullanmayınız."), group);
    LabelNot->setObjectName(QStringLiteral("LabelNot"));
    f->addRow(LabelNot);
    return group;
}

QWidget* UsersScreen::buildNavigator()
{
    // BuildNavigatorBar fills each Nav member through its address, with name, tooltip and icon.
    // The buttons call the same handlers as the constructor's shortcuts.
    navigatorBar = BuildNavigatorBar(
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
            {&NavCancel, "NavCancel", "Değişiklikleri iptal et (F3)", QStyle::SP_DialogCancelButton,
             [this] { CancelClick(); }},
            {&NavRefresh, "NavRefresh", "Kaydı yenile", QStyle::SP_BrowserReload, [this] { RefreshClick(); }},
        },
        36);
    return navigatorBar;
}
