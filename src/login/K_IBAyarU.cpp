/*
 * Lets the user choose between client mode, with a server name, database path and protocol, and
 * the other mode, with the local Firebird server option, and writes the choice to the settings
 * file from FSAyar. On each non-spontaneous show, the stored settings are loaded into the widgets.
 * Toggling CheckBox1 runs clientChanged, which enables one side and disables the other. Tamam
 * checks the fields and stores them. Kapat leaves only when the settings file already exists.
 * Programı Kapat closes the main window and ends the dialog with CloseProgram. Escape is
 * swallowed, so only the buttons end the dialog.
 */
#include "login/K_IBAyarU.h"

#include "data/Connection.h"
#include "core/IniFile.h"
#include "ui/FormAyar.h"
#include "data/MainWindowLink.h"
#include "core/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TK_IBAyarF* K_IBAyarF = nullptr;

namespace {
// Sets the Base colour in all three palette groups: white when enabled, otherwise the widget's
// active Button colour, so disabled fields look grey in every group.
void paintField(QWidget* w, bool enabled)
{
    QPalette p = w->palette();
    const QColor colour = enabled ? QColor(Qt::white) : w->palette().color(QPalette::Active, QPalette::Button);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, colour);
    w->setPalette(p);
}

// autoDefault is off, so Enter never presses one of these buttons.
QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}
} // namespace

TK_IBAyarF::TK_IBAyarF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("K_IBAyarF"));

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("ZYFormHeader1"));
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    LabelBaslik = new QLabel(QStringLiteral("Network Ayarları"), header);
    LabelBaslik->setObjectName(QStringLiteral("LabelBaslik"));
    QFont bold = LabelBaslik->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    LabelBaslik->setFont(bold);
    ImageTOP = new QLabel(header);
    ImageTOP->setObjectName(QStringLiteral("ImageTOP"));
    ImageTOP->setFixedSize(32, 32);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->addWidget(LabelBaslik, 1);
    headerLayout->addWidget(ImageTOP);

    CheckBox1 = new QCheckBox(QStringLiteral("Programı Client Olarak Kullanacağım"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(GroupBox1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Editable with NoInsert: the user may type a protocol that is not in the list, and
    // currentText returns it, but the typed name is not added as an item.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({QStringLiteral("TCP/IP"), QStringLiteral("NetBEUI"), QStringLiteral("SPX")});
    auto* form = new QFormLayout(GroupBox1);
    form->addRow(QStringLiteral("Server Adı :"), Edit1);
    form->addRow(QStringLiteral("Veri tabanı yolu :"), Edit2);
    form->addRow(QStringLiteral("İletişim Protokolü"), ComboBox1);

    CheckBoxYerelSunucu = new QCheckBox(QStringLiteral("Veri tabanını bu bilgisayardaki Firebird sunucusu üzerinden aç"), this);
    CheckBoxYerelSunucu->setObjectName(QStringLiteral("CheckBoxYerelSunucu"));
    CheckBoxYerelSunucu->setToolTip(QStringLiteral("Client bilgisayarlar veri tabanını paylaşacaksa işaretleyiniz."));

    Button1 = button(this, "Button1", QStringLiteral("Programı Kapat"));
    Button2 = button(this, "Button2", QStringLiteral("Tamam"));
    Button3 = button(this, "Button3", QStringLiteral("Kapat"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->addWidget(CheckBox1);
    body->addWidget(GroupBox1);
    body->addWidget(CheckBoxYerelSunucu);
    body->addSpacing(8);
    body->addLayout(buttons);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(header);
    main->addLayout(body);
    // The dialog takes its size from the layout and cannot be resized.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Every change of the box reruns clientChanged, so the enabled state always follows the box.
    connect(CheckBox1, &QCheckBox::toggled, this, &TK_IBAyarF::clientChanged);
    connect(Button1, &QPushButton::clicked, this, &TK_IBAyarF::closeProgram);
    connect(Button2, &QPushButton::clicked, this, &TK_IBAyarF::save);
    connect(Button3, &QPushButton::clicked, this, &TK_IBAyarF::closeScreen);
}

void TK_IBAyarF::loadSettings()
{
    const ConnectionSettings s = ConnectionSettings::load(FSAyar());
    Edit1->setText(s.serverAdi);
    Edit2->setText(s.dbYolu);
    ComboBox1->setEditText(s.iletisimPrt);
    CheckBoxYerelSunucu->setChecked(s.yerelSunucu);
    // The box is inverted against the stored flag. Example: serverClient true leaves the box
    // unchecked, disables the client group and enables the local-server option.
    CheckBox1->setChecked(!s.serverClient);
    CheckBox1->setEnabled(true);
    // Called directly because setChecked emits toggled only when the state changes; if the box
    // already had the loaded state, the widgets would otherwise keep their old look.
    clientChanged();
}

void TK_IBAyarF::clientChanged()
{
    const bool client = CheckBox1->isChecked();
    GroupBox1->setEnabled(client);
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(ComboBox1)})
        paintField(w, client);
    // The local-server option can only be changed outside client mode.
    CheckBoxYerelSunucu->setEnabled(!client);
}

bool TK_IBAyarF::save()
{
    const bool client = CheckBox1->isChecked();
    // Only client mode requires the three fields; in the other mode they are stored as they are,
    // even when empty.
    if (client) {
        if (Edit1->text().trimmed().isEmpty()) {
            ShowInfo(QStringLiteral("Server ismini girmelisiniz"));
            return false;
        }
        if (Edit2->text().trimmed().isEmpty()) {
            ShowInfo(QStringLiteral("Veritabanı yolunu girmelisiniz"));
            return false;
        }
        if (ComboBox1->currentText().trimmed().isEmpty()) {
            ShowInfo(QStringLiteral("İletişim protokolü ismini girmelisiniz"));
            return false;
        }
    }
    ConnectionSettings s;
    // The stored flag is the inverse of the box, matching loadSettings.
    s.serverClient = !client;
    s.serverAdi = Edit1->text();
    s.dbYolu = Edit2->text();
    s.iletisimPrt = ComboBox1->currentText();
    s.yerelSunucu = CheckBoxYerelSunucu->isChecked();
    IniFile& ini = FSAyar();
    // All five values are written together, including the client fields in server mode.
    s.store(ini);
    ini.save(); // a failure is told by the store
    // Closes the dialog with Accepted only after the settings have been written.
    accept();
    return true;
}

void TK_IBAyarF::closeScreen()
{
    // The file the settings store writes (its name as this platform spells it).
    if (QFileInfo::exists(FSAyar().path())) {
        reject();
        return;
    }
    ShowInfo(QStringLiteral("Network ayarlarını yapmalısınız..."));
}

void TK_IBAyarF::closeProgram()
{
    // The main window is closed only if one exists. done then reports CloseProgram as the dialog's
    // result, so the caller can tell it apart from Accepted and Rejected.
    if (MainWindow())
        MainWindow()->closeMainWindow();
    done(CloseProgram);
}

void TK_IBAyarF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows that come from the window system, such as restoring from minimised, skip the reload,
    // so fields typed but not yet saved are kept.
    if (event->spontaneous())
        return;
    FormAyar(this);
    loadSettings();
}

void TK_IBAyarF::keyPressEvent(QKeyEvent* event)
{
    // The screen closes through its buttons.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Every other key keeps the default dialog handling.
    QDialog::keyPressEvent(event);
}
