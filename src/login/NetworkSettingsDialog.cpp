/*
 * Lets the user choose between client mode, with a server name, database path and protocol, and
 * the other mode, with the local Firebird server option, and writes the choice to the settings
 * file from FSAyar. On each non-spontaneous show, the stored settings are loaded into the widgets.
 * Toggling the client box runs clientChanged, which enables one side and disables the other. Tamam
 * checks the fields and stores them. Kapat leaves only once the settings file exists. Programı
 * Kapat closes the main window and ends the dialog with CloseProgram, which the login form checks
 * for. Escape is swallowed.
 */
#include "login/NetworkSettingsDialog.h"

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

NetworkSettingsDialog* NetworkSettingsInstance = nullptr;

namespace {
// The Base colour is set in the Active, Inactive and Disabled groups alike: white for an enabled
// field, otherwise the widget's active Button colour.
void paintField(QWidget* w, bool enabled)
{
    QPalette p = w->palette();
    const QColor colour = enabled ? QColor(Qt::white) : w->palette().color(QPalette::Active, QPalette::Button);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, colour);
    w->setPalette(p);
}

// autoDefault is off, so Enter in a field does not press one of these buttons.
QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}
} // namespace

NetworkSettingsDialog::NetworkSettingsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("K_IBAyarF"));

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("ZYFormHeader1"));
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    LabelBaslik = new QLabel(QStringLiteral("Ağ Ayarları"), header);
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

    clientModeCheckBox = new QCheckBox(QStringLiteral("Programı İstemci Olarak Kullanacağım"), this);
    clientModeCheckBox->setObjectName(QStringLiteral("CheckBox1"));

    clientSettingsGroup = new QGroupBox(this);
    clientSettingsGroup->setObjectName(QStringLiteral("GroupBox1"));
    serverNameEdit = new QLineEdit(clientSettingsGroup);
    serverNameEdit->setObjectName(QStringLiteral("Edit1"));
    databaseFolderEdit = new QLineEdit(clientSettingsGroup);
    databaseFolderEdit->setObjectName(QStringLiteral("Edit2"));
    protocolCombo = new QComboBox(clientSettingsGroup);
    protocolCombo->setObjectName(QStringLiteral("ComboBox1"));
    protocolCombo->setEditable(true);
    // The protocol can be typed freely; NoInsert keeps typed names out of the list, while
    // currentText still returns them.
    protocolCombo->setInsertPolicy(QComboBox::NoInsert);
    protocolCombo->addItems({QStringLiteral("TCP/IP"), QStringLiteral("NetBEUI"), QStringLiteral("SPX")});
    auto* form = new QFormLayout(clientSettingsGroup);
    form->addRow(QStringLiteral("Sunucu Adı :"), serverNameEdit);
    form->addRow(QStringLiteral("Veri tabanı yolu :"), databaseFolderEdit);
    form->addRow(QStringLiteral("İletişim Protokolü"), protocolCombo);

    CheckBoxYerelSunucu =
        new QCheckBox(QStringLiteral("Veri tabanını bu bilgisayardaki Firebird sunucusu üzerinden aç"), this);
    CheckBoxYerelSunucu->setObjectName(QStringLiteral("CheckBoxYerelSunucu"));
    CheckBoxYerelSunucu->setToolTip(QStringLiteral("İstemci bilgisayarlar veri tabanını paylaşacaksa işaretleyiniz."));

    closeProgramButton = button(this, "Button1", QStringLiteral("Programı Kapat"));
    okButton = button(this, "Button2", QStringLiteral("Tamam"));
    closeButton = button(this, "Button3", QStringLiteral("Kapat"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(closeProgramButton);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(closeButton);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->addWidget(clientModeCheckBox);
    body->addWidget(clientSettingsGroup);
    body->addWidget(CheckBoxYerelSunucu);
    body->addSpacing(8);
    body->addLayout(buttons);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(header);
    main->addLayout(body);
    // The dialog takes its size from the layout and cannot be resized.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Each toggle of the box reruns clientChanged, so the enabled state always follows the box.
    connect(clientModeCheckBox, &QCheckBox::toggled, this, &NetworkSettingsDialog::clientChanged);
    connect(closeProgramButton, &QPushButton::clicked, this, &NetworkSettingsDialog::closeProgram);
    connect(okButton, &QPushButton::clicked, this, &NetworkSettingsDialog::save);
    connect(closeButton, &QPushButton::clicked, this, &NetworkSettingsDialog::closeScreen);
}

void NetworkSettingsDialog::loadSettings()
{
    const ConnectionSettings s = ConnectionSettings::load(FSAyar());
    serverNameEdit->setText(s.serverAdi);
    databaseFolderEdit->setText(s.dbYolu);
    protocolCombo->setEditText(s.iletisimPrt);
    CheckBoxYerelSunucu->setChecked(s.yerelSunucu);
    // The box is inverted against the stored flag: serverClient false means client mode, so the
    // box is checked and the client group is enabled.
    clientModeCheckBox->setChecked(!s.serverClient);
    clientModeCheckBox->setEnabled(true);
    // setChecked emits toggled only when the state changes, so the widgets are brought in line
    // here explicitly.
    clientChanged();
}

void NetworkSettingsDialog::clientChanged()
{
    const bool client = clientModeCheckBox->isChecked();
    clientSettingsGroup->setEnabled(client);
    for (QWidget* w : {static_cast<QWidget*>(serverNameEdit), static_cast<QWidget*>(databaseFolderEdit),
                       static_cast<QWidget*>(protocolCombo)})
        paintField(w, client);
    // The local-server option can only be changed outside client mode.
    CheckBoxYerelSunucu->setEnabled(!client);
}

bool NetworkSettingsDialog::save()
{
    const bool client = clientModeCheckBox->isChecked();
    // Only client mode requires the three fields; in the other mode they are stored as they are,
    // even when empty.
    if (client) {
        if (serverNameEdit->text().trimmed().isEmpty()) {
            ShowInfo(QStringLiteral("Sunucu adını girmelisiniz"));
            return false;
        }
        if (databaseFolderEdit->text().trimmed().isEmpty()) {
            ShowInfo(QStringLiteral("Veritabanı yolunu girmelisiniz"));
            return false;
        }
        if (protocolCombo->currentText().trimmed().isEmpty()) {
            ShowInfo(QStringLiteral("İletişim protokolü ismini girmelisiniz"));
            return false;
        }
    }
    ConnectionSettings s;
    // The stored flag is the inverse of the box, matching loadSettings.
    s.serverClient = !client;
    s.serverAdi = serverNameEdit->text();
    s.dbYolu = databaseFolderEdit->text();
    s.iletisimPrt = protocolCombo->currentText();
    s.yerelSunucu = CheckBoxYerelSunucu->isChecked();
    IniFile& ini = FSAyar();
    // All five values are written together, including the client fields when server mode is
    // chosen.
    s.store(ini);
    ini.save(); // a failure is told by the store
    // Accepted only after the settings have been written, so the caller can reload them.
    accept();
    return true;
}

void NetworkSettingsDialog::closeScreen()
{
    // The file the settings store writes (its name as this platform spells it).
    if (QFileInfo::exists(FSAyar().path())) {
        reject();
        return;
    }
    ShowInfo(QStringLiteral("Ağ ayarlarını yapmalısınız..."));
}

void NetworkSettingsDialog::closeProgram()
{
    // The main window is closed only if one exists. The CloseProgram result lets the caller tell
    // this apart from Kapat and Tamam.
    if (CurrentMainWindow())
        CurrentMainWindow()->closeMainWindow();
    done(CloseProgram);
}

void NetworkSettingsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Window-system shows, such as restoring from minimised, skip the reload, so edits not yet
    // saved survive.
    if (event->spontaneous())
        return;
    FormAyar(this);
    // FormAyar runs before the settings are loaded into the fields.
    loadSettings();
}

void NetworkSettingsDialog::keyPressEvent(QKeyEvent* event)
{
    // The screen closes through its buttons.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Every other key keeps the default dialog handling.
    QDialog::keyPressEvent(event);
}
