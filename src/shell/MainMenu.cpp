// The main menu of the main window, built from one table.
#include "shell/MainWindow.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTreeWidget>

namespace {

using Handler = void (MainWindow::*)();

// An Item becomes an action, a Group a menu that the next rows one level deeper attach to, a
// Separator a line in the current group.
enum Kind { Item, Group, Separator };

// One row of kMenu; row order defines the tree, since each row at level L+1 goes into the last
// Group seen at level L.
struct MenuRow {
    // Items and separators need a level of at least 1, and a row's level can be at most one more
    // than that of the last Group above it.
    int level; // 0 top-level, 1 entry of a group, 2 entry of a sub-group
    Kind kind;
    // Object name of the action or menu, the key under which m_items and m_groups store it and
    // menuItem finds it.
    const char* name;
    const char* caption; // nullptr: the maker's web address
    // Stored on the action as property Tag; BuildMenuTree makes a tree node only for top-level
    // groups whose tag is 2.
    int tag;
    // Stored as property Hint and, when not empty, also used as tooltip and status tip.
    const char* hint;
    // A row without handler still gets an action; nothing is connected to it.
    Handler handler; // nullptr: the screen comes later
};

// Tag 2: group shown in the navigation tree; 65: sub-group of the menu panel's right-hand
// column; -1: kept off the speed bar and the menu panel. Hints are the speed-bar button texts.
const MenuRow kMenu[] = {
    {0, Group, "Kayt1", "Kişi", 2, "", nullptr},
    {1, Item, "KisiKayit1", "Kişi Kart Kaydı", 0, "Kişi Kayıt", &MainWindow::openNewPersonCard},
    {1, Item, "KisiKartArama1", "Kişi Kartı Arama", 0, "Kişi Arama", &MainWindow::openPersonSearch},
    {1, Item, "AkrabalikBagi1", "İki Kişi Arasındaki Akrabalık", 0, "İki K.Akr.", &MainWindow::openKinshipOfTwo},
    {1, Item, "GedcomAl1", "GEDCOM Dosyasından Al...", 0, "GEDCOM Al", &MainWindow::importGedcom},
    {1, Item, "GedcomVer1", "GEDCOM Dosyasına Ver...", 0, "GEDCOM Ver", &MainWindow::exportGedcom},
    {1, Item, "AileSitesiPaylas1", "Aile Sitesi Olarak Paylaş...", 0, "Aile Sitesi", &MainWindow::shareFamilyPage},
    {1, Item, "EdevletAl1", "e-Devlet Soy Belgesinden Al...", 0, "e-Devlet Al", &MainWindow::importEdevlet},
    {1, Item, "MukerrerKayitlar1", "Mükerrer Kayıtları Bul", 0, "Mükerrer", &MainWindow::findDuplicates},
    {1, Separator, nullptr, nullptr, 0, nullptr, nullptr},
    {1, Group, "Raporlar2", "Raporlar", 65, "", nullptr},
    {2, Item, "AltKusak", "Alt Kuşak Soy Ağacı", 0, "Alt Kuşak", &MainWindow::openDescendantTree},
    {2, Item, "UstKusak", "Üst Kuşak Soy Ağacı", 0, "Üst Kuşak", &MainWindow::openAncestorTree},
    {2, Item, "EtennenAltKuakSoyAac1", "Eş'e Göre Alt Kuşak Soy Ağacı", 0, "Eş'e G.Alt.K.",
     &MainWindow::openDescendantTreeBySpouse},
    {2, Item, "Ebeveyn", "4 Kuşak Ebeveyn", 0, "4 K.Ebeveyn", &MainWindow::openFourGenerationParents},
    {2, Item, "Kuzen", "Kuzen Kuşağı", 0, "Kzn. Kuşak", &MainWindow::openCousinGeneration},
    {2, Item, "Derece1", "1. Derece Akrabalık (Aile) Listesi", 0, "1.Derece Akr.", &MainWindow::openFirstDegreeKinList},
    {2, Item, "Derece2", "2. Derece Akrabalık Listesi", 0, "2.Derece Akr.", &MainWindow::openSecondDegreeKinList},

    {0, Group, "ifreAyarlar1", "Yetkili K&işi", 2, "", nullptr},
    {1, Item, "OturumuKapat", "Oturumu Kapat", -1, "Otrm. Kapat", &MainWindow::Logout},
    {1, Separator, nullptr, nullptr, 0, nullptr, nullptr},
    {1, Item, "AraubuunuDzenle1", "Araç Çubuğunu Düzenle", 0, "Arç.Çb.Dz.", &MainWindow::customizeSpeedBar},
    {1, Item, "AraubuunuSfrla1", "Araç Çubuğunu Sıfırla", 0, "Ar.Çb.Sf.", &MainWindow::resetSpeedBar},
    {1, Separator, nullptr, nullptr, 0, nullptr, nullptr},
    {1, Item, "KullaniciKayt1", "&Kullanıcı Kayıt", 0, "Kull. Kayıt", &MainWindow::openUserAccounts},
    {1, Group, "Ayarlar1", "Ayarlar", 65, "", nullptr},
    {2, Item, "KullancyazelAyarlar1", "Kullanıcıya Özel Ayarlar", 0, "Özel Ayarlar", &MainWindow::openUserSettings},
    {2, Item, "GenelAyarlar1", "Genel Ayarlar", 0, "Gen. Ayar", &MainWindow::openGeneralSettings},
    {2, Item, "ifreAyarlar2", "Şifre Değiştirme", 0, "Şif. Değ.", &MainWindow::changePassword},
    {1, Group, "Yedek2", "Yedekleme", 65, "", nullptr},
    {2, Item, "Yedekleme1", "Yedekleme", 0, "Yedeklm.", &MainWindow::YedeklemeClick},
    {2, Item, "GeriYukle", "Geri Yükleme", 0, "Geri Yükle", &MainWindow::GeriYukleClick},
    {2, Item, "VeritabaniBakimi1", "Veritabanı Bakımı", 0, "Vt. Bakımı", &MainWindow::runDatabaseMaintenance},

    {0, Group, "MenuAraclar", "&Araçlar", 0, "", nullptr},
    {1, Item, "AralarMensnDzenle1", "Araçlar Menüsünü &Düzenle", 0, "Ar.Mn.Dz.", &MainWindow::editToolsMenu},

    {0, Group, "Notlar1", "Notlar", 2, "", nullptr},
    {1, Item, "YeniNotEkle1", "Yeni Not Ekle", 0, "Yeni Not", &MainWindow::addNewNote},
    {1, Item, "NotlarGster1", "Notları Göster", 0, "Not Göster", &MainWindow::showNotes},
    {1, Item, "NotlarGizle1", "Notları Gizle", 0, "Not Gizle", &MainWindow::hideNotes},

    {0, Group, "Yardm1", "&Yardım", 2, "", nullptr},
    {1, Item, "Yardim1", "Tavrion Yardım", 0, "Yardım", &MainWindow::openProgramHelp},
    {1, Item, "Irtibat1", "İrtibat", 0, "", &MainWindow::openContactHelp},
    {1, Item, "Hakkinda1", "&Hakkında", 0, "Hakkında", &MainWindow::showAbout},
    {1, Item, "WebSite1", nullptr, 0, "WWW", &MainWindow::openWebSite},
    {1, Item, "ProgramSrmnKontrolEt1", "Program Sürümünü Kontrol Et", 0, "Sürüm Knt.",
     &MainWindow::checkProgramVersion},
    {1, Separator, nullptr, nullptr, 0, nullptr, nullptr},
    {1, Item, "Kapat1", "Kapat", 0, "Kapat", &MainWindow::confirmAndClose},
};

// Pictures of the entries; the speed bar and the menu panel show them too.
const std::pair<const char*, QStyle::StandardPixmap> kIcons[] = {
    {"KisiKayit1", QStyle::SP_FileIcon},
    {"KisiKartArama1", QStyle::SP_FileDialogContentsView},
    {"AkrabalikBagi1", QStyle::SP_FileDialogInfoView},
    {"GedcomAl1", QStyle::SP_DialogOpenButton},
    {"GedcomVer1", QStyle::SP_DialogSaveButton},
    {"AileSitesiPaylas1", QStyle::SP_DriveNetIcon},
    {"EdevletAl1", QStyle::SP_FileDialogStart},
    {"MukerrerKayitlar1", QStyle::SP_FileDialogToParent},
    {"AltKusak", QStyle::SP_ArrowDown},
    {"UstKusak", QStyle::SP_ArrowUp},
    {"EtennenAltKuakSoyAac1", QStyle::SP_ArrowRight},
    {"Ebeveyn", QStyle::SP_FileDialogListView},
    {"Kuzen", QStyle::SP_FileDialogDetailedView},
    {"Derece1", QStyle::SP_DirOpenIcon},
    {"Derece2", QStyle::SP_DirClosedIcon},
    {"OturumuKapat", QStyle::SP_DialogCloseButton},
    {"AraubuunuDzenle1", QStyle::SP_FileDialogDetailedView},
    {"AraubuunuSfrla1", QStyle::SP_BrowserReload},
    {"KullaniciKayt1", QStyle::SP_DirHomeIcon},
    {"KullancyazelAyarlar1", QStyle::SP_DesktopIcon},
    {"GenelAyarlar1", QStyle::SP_ComputerIcon},
    {"ifreAyarlar2", QStyle::SP_DialogApplyButton},
    {"Yedekleme1", QStyle::SP_DriveHDIcon},
    {"GeriYukle", QStyle::SP_DialogResetButton},
    {"VeritabaniBakimi1", QStyle::SP_BrowserReload},
    {"AralarMensnDzenle1", QStyle::SP_FileDialogNewFolder},
    {"YeniNotEkle1", QStyle::SP_FileDialogNewFolder},
    {"NotlarGster1", QStyle::SP_DialogYesButton},
    {"NotlarGizle1", QStyle::SP_DialogNoButton},
    {"Yardim1", QStyle::SP_DialogHelpButton},
    {"Irtibat1", QStyle::SP_MessageBoxQuestion},
    {"Hakkinda1", QStyle::SP_MessageBoxInformation},
    {"ProgramSrmnKontrolEt1", QStyle::SP_BrowserReload},
    {"Kapat1", QStyle::SP_DialogCancelButton},
};

// Copies the row's name, tag and hint onto the action; groups pass their menuAction, so menus and
// entries carry the same properties.
void describe(QAction* action, const MenuRow& row)
{
    const QString name = QString::fromUtf8(row.name);
    const QString hint = QString::fromUtf8(row.hint);
    action->setObjectName(name);
    action->setProperty("Tag", row.tag);
    action->setProperty("Hint", hint);
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
}

} // namespace

// Removes only the first ampersand. Example: 'Yetkili K&işi' becomes 'Yetkili Kişi', which is how
// tree node texts are matched back to menu captions.
QString StripAmpersand(const QString& caption)
{
    QString s = caption;
    const int i = s.indexOf(QLatin1Char('&'));
    if (i >= 0)
        s.remove(i, 1);
    return s;
}

// Walks kMenu once in row order; each Group row registers its menu in m_groups, and each row
// except separators registers its action in m_items by name.
void MainWindow::buildMainMenu()
{
    // The menu that receives the next row at each level.
    QMenu* parents[3] = {nullptr, nullptr, nullptr};
    for (const MenuRow& row : kMenu) {
        // Example: 'Raporlar2' at level 1 is added under parents[0], the 'Kayt1' menu, and becomes
        // parents[1], so the level-2 reports after it go into it.
        QMenu* parent = row.level > 0 ? parents[row.level - 1] : nullptr;
        if (row.kind == Separator) {
            parent->addSeparator();
            continue;
        }
        // A null caption is replaced by the maker's web address.
        const QString caption = row.caption ? QString::fromUtf8(row.caption) : kMakerWebAddress;
        QAction* action = nullptr;
        if (row.kind == Group) {
            // Top-level groups go on the menu bar; nested ones become submenus of their parent.
            QMenu* menu = parent ? parent->addMenu(caption) : mainMenuBar->addMenu(caption);
            menu->setObjectName(QString::fromUtf8(row.name));
            menu->setToolTipsVisible(true);
            // Overwritten by the next group of the same level, so a later group's entries never go
            // into an earlier one.
            parents[row.level] = menu;
            m_groups.insert(menu->objectName(), menu);
            action = menu->menuAction();
        } else {
            action = parent->addAction(caption);
            if (row.handler) {
                // The member pointer is copied into the lambda and called on this; the
                // connection's context is this window, so it ends with it.
                const Handler handler = row.handler;
                connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
            }
        }
        describe(action, row);
        // Separators left the loop earlier and never enter m_items.
        m_items.insert(action->objectName(), action);
    }
    // Escape triggers Kapat1, which asks before closing the window.
    m_items.value(QStringLiteral("Kapat1"))->setShortcut(QKeySequence(Qt::Key_Escape));
    // Names with no entry in m_items are skipped.
    for (const auto& [name, pixmap] : kIcons)
        if (QAction* a = m_items.value(QString::fromLatin1(name)))
            a->setIcon(style()->standardIcon(pixmap));
    // The style's network picture exists only small; the bar shows 32-pixel pictures.
    m_items.value(QStringLiteral("WebSite1"))->setIcon(QIcon(WebIconPixmap(32)));
}

// Names from kMenu are found in m_items; names starting with Araclar are searched among the
// window's descendants by object name, so entries added to the tools menu at run time are found
// too. Any other unknown name gives nullptr.
QAction* MainWindow::menuItem(const QString& name) const
{
    if (QAction* a = m_items.value(name))
        return a;
    // The tools menu's generated entries.
    return name.startsWith(QLatin1String("Araclar")) ? findChild<QAction*>(name) : nullptr;
}

// nullptr when no group of that name was built.
QMenu* MainWindow::menuGroup(const QString& name) const { return m_groups.value(name); }

// Shows or hides the entries named in kAdminOnlyItems, skipping names that resolve to nothing,
// then rebuilds the menu panel for the current tree node so it reflects the new visibility.
void MainWindow::setAdminItemsVisible(bool visible)
{
    for (const QString& name : kAdminOnlyItems)
        if (QAction* a = menuItem(name))
            a->setVisible(visible);
    // The panel must not keep showing what was just hidden.
    if (QTreeWidgetItem* current = navigationTree->currentItem())
        showMenuGroup(current->text(0));
}
