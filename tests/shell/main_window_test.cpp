/*
 * Drives the main window through the shared fixture and checks it against kExpectedMenu: the menu
 * tree's captions, tags, hints, order and shortcuts. It also checks that the navigation tree and
 * the administrator-only items follow menu visibility, and that closing, help, about and
 * restore-argument handling ask or report through the recorded dialogs, whose answers the tests
 * queue in dialogs.answers and read back from dialogs.messages. The later tests run the real login
 * form, answered by callbacks queued with whenLoginShows and whenShows before the window is shown.
 * Each test builds its own MainWindow on the stack, and tests needing a logged-in window call
 * logIn first.
 */
#include "MainWindowFixture.h"
#include "TestSupport.h"

#include "data/DataModule.h"
#include "core/IniFile.h"
#include "login/NetworkSettingsDialog.h"
#include "login/ProgramSettingsDialog.h"
#include "data/LoginState.h"
#include "shell/MainWindow.h"
#include "shell/ErrorHandler.h"
#include "ui/FormAyar.h"
#include "core/Routines.h"
#include "ui/PleaseWaitWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {

using testenv::visibleTopLevel;
using testenv::waitUntil;
using testenv::whenShows;

// Precondition: form must be a QDialog, since the cast does not check the type.
void rejectDialog(QWidget* form) { static_cast<QDialog*>(form)->reject(); }

// Every menu entry in menu order (groups before their entries), separators left out.
void collect(const QList<QAction*>& actions, QStringList& out)
{
    // Depth-first, so a submenu's entries follow the submenu's own action; this is why
    // kExpectedMenu lists every group directly before its entries.
    for (QAction* a : actions) {
        if (a->isSeparator())
            continue;
        out << a->objectName();
        // Recurses only through actions that own a menu, so nesting of any depth is flattened into
        // one list.
        if (a->menu())
            collect(a->menu()->actions(), out);
    }
}

// Adds nothing to the fixture; it gives the tests below one suite name.
class MainWindowTest : public MainWindowFixture<> {};

// One expected menu action: its objectName, its group's objectName, its text, and its Tag and Hint
// properties.
struct MenuEntry {
    const char* name;
    const char* parent; // nullptr: the menu bar
    const char* caption;
    // In the table, nested groups carry 65 and menu-bar groups 2, except MenuAraclar with 0; -1
    // appears only on OturumuKapat and the three AraclarSabit entries, and all other entries have
    // 0.
    int tag;
    const char* hint; // nullptr: no hint
};

// Listed in the order collect() produces, each group right before its entries, so one array checks
// both every entry's attributes and the overall order.
const MenuEntry kExpectedMenu[] = {
    {"Kayt1", nullptr, "Kişi", 2, nullptr},
    {"KisiKayit1", "Kayt1", "Kişi Kart Kaydı", 0, "Kişi Kayıt"},
    {"KisiKartArama1", "Kayt1", "Kişi Kartı Arama", 0, "Kişi Arama"},
    {"AkrabalikBagi1", "Kayt1", "İki Kişi Arasındaki Akrabalık", 0, "İki K.Akr."},
    {"GedcomAl1", "Kayt1", "GEDCOM Dosyasından Al...", 0, "GEDCOM Al"},
    {"GedcomVer1", "Kayt1", "GEDCOM Dosyasına Ver...", 0, "GEDCOM Ver"},
    {"AileSitesiPaylas1", "Kayt1", "Aile Sitesi Olarak Paylaş...", 0, "Aile Sitesi"},
    {"EdevletAl1", "Kayt1", "e-Devlet Soy Belgesinden Al...", 0, "e-Devlet Al"},
    {"MukerrerKayitlar1", "Kayt1", "Mükerrer Kayıtları Bul", 0, "Mükerrer"},
    {"Raporlar2", "Kayt1", "Raporlar", 65, nullptr},
    {"AltKusak", "Raporlar2", "Alt Kuşak Soy Ağacı", 0, "Alt Kuşak"},
    {"UstKusak", "Raporlar2", "Üst Kuşak Soy Ağacı", 0, "Üst Kuşak"},
    {"EtennenAltKuakSoyAac1", "Raporlar2", "Eş'e Göre Alt Kuşak Soy Ağacı", 0, "Eş'e G.Alt.K."},
    {"Ebeveyn", "Raporlar2", "4 Kuşak Ebeveyn", 0, "4 K.Ebeveyn"},
    {"Kuzen", "Raporlar2", "Kuzen Kuşağı", 0, "Kzn. Kuşak"},
    {"Derece1", "Raporlar2", "1. Derece Akrabalık (Aile) Listesi", 0, "1.Derece Akr."},
    {"Derece2", "Raporlar2", "2. Derece Akrabalık Listesi", 0, "2.Derece Akr."},
    {"ifreAyarlar1", nullptr, "Yetkili K&işi", 2, nullptr},
    {"OturumuKapat", "ifreAyarlar1", "Oturumu Kapat", -1, "Otrm. Kapat"},
    {"AraubuunuDzenle1", "ifreAyarlar1", "Araç Çubuğunu Düzenle", 0, "Arç.Çb.Dz."},
    {"AraubuunuSfrla1", "ifreAyarlar1", "Araç Çubuğunu Sıfırla", 0, "Ar.Çb.Sf."},
    {"KullaniciKayt1", "ifreAyarlar1", "&Kullanıcı Kayıt", 0, "Kull. Kayıt"},
    {"Ayarlar1", "ifreAyarlar1", "Ayarlar", 65, nullptr},
    {"KullancyazelAyarlar1", "Ayarlar1", "Kullanıcıya Özel Ayarlar", 0, "Özel Ayarlar"},
    {"GenelAyarlar1", "Ayarlar1", "Genel Ayarlar", 0, "Gen. Ayar"},
    {"ifreAyarlar2", "Ayarlar1", "Şifre Değiştirme", 0, "Şif. Değ."},
    {"Yedek2", "ifreAyarlar1", "Yedekleme", 65, nullptr},
    {"Yedekleme1", "Yedek2", "Yedekleme", 0, "Yedeklm."},
    {"GeriYukle", "Yedek2", "Geri Yükleme", 0, "Geri Yükle"},
    {"VeritabaniBakimi1", "Yedek2", "Veritabanı Bakımı", 0, "Vt. Bakımı"},
    {"MenuAraclar", nullptr, "&Araçlar", 0, nullptr},
    {"AralarMensnDzenle1", "MenuAraclar", "Araçlar Menüsünü &Düzenle", 0, "Ar.Mn.Dz."},
    // The tools menu's fixed entries, kept off the speed bar and the menu panel.
    {"AraclarSabit0", "MenuAraclar", "MERVATON Ajanda", -1, "Ajanda"},
    {"AraclarSabit1", "MenuAraclar", "MERVATON Telefon Rehberi", -1, "Rehber"},
    {"AraclarSabit2", "MenuAraclar", "Hesap Makinesi", -1, "Hesap Mk."},
    {"Notlar1", nullptr, "Notlar", 2, nullptr},
    {"YeniNotEkle1", "Notlar1", "Yeni Not Ekle", 0, "Yeni Not"},
    {"NotlarGster1", "Notlar1", "Notları Göster", 0, "Not Göster"},
    {"NotlarGizle1", "Notlar1", "Notları Gizle", 0, "Not Gizle"},
    {"Yardm1", nullptr, "&Yardım", 2, nullptr},
    {"Yardim1", "Yardm1", "Tavrion Yardım", 0, "Yardım"},
    {"Irtibat1", "Yardm1", "İrtibat", 0, nullptr},
    {"Hakkinda1", "Yardm1", "&Hakkında", 0, "Hakkında"},
    {"WebSite1", "Yardm1", "www.mervaton.com.tr", 0, "WWW"},
    {"ProgramSrmnKontrolEt1", "Yardm1", "Program Sürümünü Kontrol Et", 0, "Sürüm Knt."},
    {"Kapat1", "Yardm1", "Kapat", 0, "Kapat"},
};

TEST_F(MainWindowTest, MainMenuHoldsEveryEntryWithCaptionTagHintAndPlace)
{
    MainWindow w;
    QStringList expectedOrder;
    for (const MenuEntry& e : kExpectedMenu) {
        SCOPED_TRACE(e.name);
        // Built alongside the per-entry checks so the final order comparison uses exactly the
        // table's sequence.
        expectedOrder << QString::fromLatin1(e.name);
        QAction* a = w.findChild<QAction*>(QString::fromLatin1(e.name));
        // A missing action ends the whole test here, because ASSERT returns from the test body and
        // not just from this iteration.
        ASSERT_NE(a, nullptr);
        // menuItem must find by name the same object that findChild does.
        EXPECT_EQ(w.menuItem(QString::fromLatin1(e.name)), a);
        EXPECT_EQ(a->text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(a->property("Tag").toInt(), e.tag);
        // An entry without a hint expects an empty Hint property, and its tool and status tips are
        // left unchecked.
        const QString hint = e.hint ? QString::fromUtf8(e.hint) : QString();
        EXPECT_EQ(a->property("Hint").toString(), hint);
        if (e.hint) {
            EXPECT_EQ(a->toolTip(), hint);
            EXPECT_EQ(a->statusTip(), hint);
        }
        // Menu-bar groups are looked for among the bar's own actions, all others among the actions
        // of the group returned by menuGroup.
        const QList<QAction*> siblings =
            e.parent ? w.menuGroup(QString::fromLatin1(e.parent))->actions() : w.mainMenuBar->actions();
        EXPECT_TRUE(siblings.contains(a));
        EXPECT_TRUE(a->isVisible());
        const bool isGroup = a->menu() != nullptr;
        // An action must own a menu exactly when some table entry names it as parent, so both an
        // empty group and an entry with a stray submenu fail.
        const bool hasEntries =
            std::any_of(std::begin(kExpectedMenu), std::end(kExpectedMenu),
                        [&](const MenuEntry& x) { return x.parent && qstrcmp(x.parent, e.name) == 0; });
        EXPECT_EQ(isGroup, hasEntries);
    }
    QStringList actualOrder;
    collect(w.mainMenuBar->actions(), actualOrder);
    // Catches extra actions the table lacks and any reordering, which the per-entry lookups cannot
    // see.
    EXPECT_EQ(actualOrder, expectedOrder);

    EXPECT_EQ(w.menuItem("Kapat1")->shortcut(), QKeySequence(Qt::Key_Escape));
    const std::pair<const char*, Qt::Key> toolKeys[] = {
        {"AraclarSabit0", Qt::Key_F10}, {"AraclarSabit1", Qt::Key_F11}, {"AraclarSabit2", Qt::Key_F12}};
    for (const auto& [name, key] : toolKeys)
        EXPECT_EQ(w.findChild<QAction*>(QString::fromLatin1(name))->shortcut(), QKeySequence(key)) << name;
    // Every other action, groups included, must have no shortcut, so only Escape and F10 to F12
    // are bound.
    for (QAction* a : w.findChildren<QAction*>()) {
        if (a->objectName() != QLatin1String("Kapat1") && !a->objectName().startsWith(QLatin1String("AraclarSabit"))) {
            EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
        }
    }
}

TEST_F(MainWindowTest, StripAmpersandDropsTheFirstAmpersandOnly)
{
    // Only the first '&' goes: "A&&B" keeps one ampersand and becomes "A&B", and an empty string
    // stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Yetkili K&işi", "Yetkili Kişi"}, {"&Yardım", "Yardım"}, {"Kişi", "Kişi"}, {"A&&B", "A&B"}, {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(StripAmpersand(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST_F(MainWindowTest, FrameLayoutAndStartState)
{
    MainWindow w;
    EXPECT_EQ(w.objectName(), "AnaF");
    // Constructing the window registers it globally, so both the raw instance pointer and
    // CurrentMainWindow() point to it.
    EXPECT_EQ(MainWindowInstance, &w);
    EXPECT_EQ(CurrentMainWindow(), static_cast<MainWindowLink*>(&w));
    EXPECT_EQ(w.windowTitle(), "MERVATON Tavrion s1.02.08f");
    EXPECT_EQ(MainWindowCaption(), "MERVATON Tavrion s1.02.08f");
    EXPECT_EQ(w.minimumSize(), QSize(780, 580));
    EXPECT_EQ(w.sessionStatusLabel->text(), "Oturum Kapalı");
    EXPECT_EQ(w.productTitleLabel->text(), "MERVATON Tavrion Soyağacı");
    EXPECT_EQ(w.logoutButton->toolTip(), "Oturumu Kapat");
    EXPECT_EQ(w.statusPanelLabel->text(), "MERVATON Tavrion");
    EXPECT_FALSE(w.ImagePRG->pixmap().isNull());
    EXPECT_FALSE(w.navigationTree->rootIsDecorated());
    EXPECT_EQ(w.navigationTree->editTriggers(), QAbstractItemView::NoEditTriggers);
    // A fresh window still has its first activation pending; the login tests below wait on
    // firstActivationDone instead.
    EXPECT_TRUE(w.firstActivation());
    EXPECT_FALSE(w.firstActivationDone());
    // ErrorHandler::current() returns the window's own handler, bound to the DB_KUSAK database.
    EXPECT_EQ(&ErrorHandler::current(), &w.errorHandler());
    EXPECT_EQ(w.errorHandler().database(), &dm.DB_KUSAK);
    EXPECT_TRUE(dm.structureCheckEnabled);
    // Ayar.Ini lives in the program folder's Data/Ini.
    EXPECT_EQ(FSAyar().path(), home.path() + "Data/Ini/Ayar.Ini");

    // The caption others copy follows the window's.
    w.setWindowTitle("X");
    EXPECT_EQ(MainWindowCaption(), "X");
}

TEST_F(MainWindowTest, NavigationTreeShowsTheVisibleTagTwoGroups)
{
    MainWindow w;
    auto texts = [&] {
        QStringList t;
        for (int i = 0; i < w.navigationTree->topLevelItemCount(); ++i)
            t << w.navigationTree->topLevelItem(i)->text(0);
        return t;
    };
    // Nodes come from the visible menu-bar groups with Tag 2: MenuAraclar, with Tag 0, gets none,
    // and "Yetkili K&işi" shows with its ampersand stripped.
    EXPECT_EQ(texts(), QStringList({"Kişi", "Yetkili Kişi", "Notlar", "Yardım"}));
    EXPECT_EQ(w.navigationTree->currentItem(), w.navigationTree->topLevelItem(0));
    // The header shows the selected node's text after five leading spaces.
    EXPECT_EQ(w.RxLabelBaslik->text(), "     Kişi");

    // A hidden group is left out on the next build; rebuilding does not add nodes twice.
    w.menuItem("Notlar1")->setVisible(false);
    // Selecting the node about to vanish checks that the rebuild falls back to the first node.
    w.navigationTree->setCurrentItem(w.navigationTree->topLevelItem(2));
    w.BuildMenuTree();
    EXPECT_EQ(texts(), QStringList({"Kişi", "Yetkili Kişi", "Yardım"}));
    EXPECT_EQ(w.navigationTree->currentItem()->text(0), "Kişi");
}

TEST_F(MainWindowTest, AdministratorItemsHideAndShowExactlyTheThree)
{
    MainWindow w;
    auto hidden = [&] {
        QStringList names;
        // Only named, non-separator actions count, so unnamed helper actions cannot show up in the
        // comparison.
        for (QAction* a : w.findChildren<QAction*>())
            if (!a->isSeparator() && !a->objectName().isEmpty() && !a->isVisible())
                names << a->objectName();
        names.sort();
        return names;
    };
    QStringList three = kAdminOnlyItems;
    three.sort();
    // All named actions start visible.
    EXPECT_TRUE(hidden().isEmpty());
    w.setAdminItemsVisible(false);
    // Only the three listed actions are hidden: the entries inside Yedek2 still report themselves
    // visible, because only their group's action is hidden.
    EXPECT_EQ(hidden(), three);
    // Every login changes its own password; backup, restore and maintenance stay the administrator's.
    EXPECT_EQ(three, QStringList({"GenelAyarlar1", "KullaniciKayt1", "Yedek2"}));
    // "ifreAyarlar2" stays visible, so the password change remains reachable for every login.
    EXPECT_TRUE(w.menuItem("ifreAyarlar2")->isVisible());
    w.setAdminItemsVisible(true);
    EXPECT_TRUE(hidden().isEmpty());
}

TEST_F(MainWindowTest, EscapeAsksBeforeClosingAndCancelLeavesTheWindowOpen)
{
    MainWindow w;
    // Turns off the login on first show, so the window can be shown and activated without a login
    // form appearing.
    w.setFirstActivationOnShow(false);
    QSignalSpy closed(&w, &MainWindow::closed);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(testenv::waitActive(&w));

    // The recorded dialog service answers the next message box with Cancel.
    dialogs.answers = {MbCancel};
    // Escape reaches Kapat1 through its shortcut, which asks the close question.
    QTest::keyClick(&w, Qt::Key_Escape);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const MessageRequest& q = dialogs.messages[0];
    EXPECT_EQ(q.text, "Programı kapatmak istediğinizden emin misiniz?");
    EXPECT_EQ(q.caption, "Soru");
    EXPECT_EQ(q.icon, MsgIcon::Question);
    EXPECT_EQ(q.buttons, MbOk | MbCancel);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(closed.count(), 0);
    // Cancelling leaves the settings file unwritten.
    EXPECT_FALSE(QFile::exists(home.path() + "Data/Ini/Ayar.Ini"));

    // OK closes, and closing writes the stored values back.
    FSAyar().writeString(kAyarSection, "DBYolu", "/veri");
    dialogs.answers = {MbOk};
    w.menuItem("Kapat1")->trigger();
    // The second message is the same question, answered OK this time.
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(closed.count(), 1);
    // A separate IniFile reads the file from disk, so the check does not rely on FSAyar's own
    // object.
    IniFile saved(home.path() + "Data/Ini/Ayar.Ini");
    EXPECT_EQ(saved.readString(kAyarSection, "DBYolu"), "/veri");
}

TEST_F(MainWindowTest, HelpFilesMissingOrPresent)
{
    MainWindow w;
    const std::pair<const char*, const char*> items[] = {{"Yardim1", "yardim.chm"}, {"Irtibat1", "yardim_irtibat.chm"}};
    for (const auto& [item, file] : items) {
        SCOPED_TRACE(item);
        // Cleared per item so that each iteration sees exactly the one message its trigger
        // produced.
        dialogs.messages.clear();
        w.menuItem(item)->trigger();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        // The message names the full path, built as home.path() followed by the help file name.
        EXPECT_EQ(dialogs.lastText(),
                  home.path() + file + " dosyası bulunamadı...\r\nYetkili satıcınızla irtibat kurunuz...");
        EXPECT_TRUE(dialogs.messages[0].caption.endsWith(" - Bilgi"));
        EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);
    }
    // A file that is there goes to the desktop, without a message.
    QFile f(home.path() + "yardim.chm");
    // An empty file is enough here; only its presence is under test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    dialogs.messages.clear();
    w.menuItem("Yardim1")->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainWindowTest, AboutBoxShowsCaptionProductAndVersion)
{
    MainWindow w;
    w.menuItem("Hakkinda1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The about box's caption is the window title, not the info-box caption with " - Bilgi".
    EXPECT_EQ(dialogs.messages[0].caption, "MERVATON Tavrion s1.02.08f");
    EXPECT_TRUE(dialogs.lastText().startsWith("Tavrion s1.02.08\r\n"));
    EXPECT_TRUE(dialogs.lastText().contains("www.mervaton.com.tr"));
}

TEST_F(MainWindowTest, RestoreArgumentInAnyCase)
{
    // Only a second argument equal to -g, in either case, counts: -gx, g, and -g in third place
    // all give false, as does no argument.
    const std::pair<QStringList, bool> cases[] = {
        {{"tavrion", "-g"}, true},   {{"tavrion", "-G"}, true},       {{"tavrion"}, false},
        {{"tavrion", "-gx"}, false}, {{"tavrion", "x", "-g"}, false}, {{"tavrion", "g"}, false},
    };
    for (const auto& [args, expected] : cases)
        EXPECT_EQ(restoreModeRequested(args), expected) << args.join(' ').toStdString();
}

TEST_F(MainWindowTest, FormAyarCopiesCaptionAndPictures)
{
    MainWindow w;
    w.setWindowTitle("MERVATON Tavrion s1.02.08f");
    // Two large icons; index 1 is filled with red so the last comparison checks a known picture.
    w.largeIcons = {QPixmap(8, 8), QPixmap(16, 16)};
    w.largeIcons[1].fill(Qt::red);

    // The labels are named as FormAyar looks them up: ImageBASLIK1, ImageBASLIK2 and ImageTOP.
    QDialog form;
    auto* b1 = new QLabel(&form);
    b1->setObjectName("ImageBASLIK1");
    auto* b2 = new QLabel(&form);
    b2->setObjectName("ImageBASLIK2");
    auto* top = new QLabel(&form);
    top->setObjectName("ImageTOP");

    // Without an index, the top picture copies ImagePRG; with index 1, as below, it copies
    // largeIcons[1].
    FormAyar(&form);
    EXPECT_EQ(form.windowTitle(), "MERVATON Tavrion s1.02.08f");
    EXPECT_EQ(b1->pixmap().toImage(), w.headerBannerLabel->pixmap().toImage());
    EXPECT_EQ(b2->pixmap().toImage(), w.headerTreeLabel->pixmap().toImage());
    EXPECT_EQ(top->pixmap().toImage(), w.ImagePRG->pixmap().toImage());

    FormAyar(&form, 1);
    EXPECT_EQ(top->pixmap().toImage(), w.largeIcons[1].toImage());

    // A form without the pictures only gets the caption.
    QDialog plain;
    // A dialog with none of the named labels must not fail; it only takes the caption.
    FormAyar(&plain);
    EXPECT_EQ(plain.windowTitle(), "MERVATON Tavrion s1.02.08f");
}

// ---------------------------------------------------------------- with the real login

TEST_F(MainWindowTest, FirstActivationLogsInOnTheEmbeddedDatabase)
{
    MainWindow w;
    // Arguments without -g, so the first activation takes the normal login path rather than
    // restore.
    w.setArguments({"tavrion"});
    QSignalSpy closed(&w, &MainWindow::closed);
    // Queued before show(), so the callback runs when first activation brings up the login form.
    whenLoginShows([](QWidget* form) { typePasswordAndConfirm(form, "parola"); });
    w.resize(1000, 700);
    w.show();
    // First activation completes after show() returns, so the test waits for it rather than
    // asserting at once.
    ASSERT_TRUE(waitUntil([&] { return w.firstActivationDone(); }));

    EXPECT_TRUE(dm.connected());
    // The first successful login creates the database file under Data.
    EXPECT_TRUE(QFile::exists(home.path() + "Data/KUSAK.FDB"));
    EXPECT_EQ(w.sessionStatusLabel->text(), "Sunucu - Yetkili");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_FALSE(Login().restoreMode);
    EXPECT_GE(w.speedBarBuildCount(), 1);
    EXPECT_TRUE(w.menuItem("KullaniciKayt1")->isVisible());
    // The please-wait window exists after login but has been hidden again.
    ASSERT_NE(PleaseWaitInstance, nullptr);
    EXPECT_FALSE(PleaseWaitInstance->isVisible());
    testenv::saveShot(&w, "anaf.png");

    // Showing the window again does not log in a second time: nothing is queued for it (a login
    // queued by mistake would be shown, noted and left at once).
    bool loginAgain = false;
    whenLoginShows([&](QWidget* form) {
        loginAgain = true;
        pressCancel(form);
    });
    w.hide();
    w.show();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(visibleTopLevel("K_PasswordF"), nullptr);
    EXPECT_FALSE(loginAgain);
    testenv::dropPendingActs(); // the watch must not take the logout's login below

    // "Genel Ayarlar" runs the settings screen modally and frees it afterwards.
    QString settingsTitle;
    // Records the settings form's caption, which must match the main window's title, then closes
    // it.
    whenShows("K_PrgAyarF", [&](QWidget* form) {
        settingsTitle = form->windowTitle();
        rejectDialog(form);
    });
    w.menuItem("GenelAyarlar1")->trigger();
    EXPECT_EQ(settingsTitle, "MERVATON Tavrion s1.02.08f");
    // The instance pointer is cleared after the modal run, showing that the form was freed.
    EXPECT_EQ(ProgramSettingsInstance, nullptr);

    // Logout closes the connection and shows the login again; logging in again keeps the program.
    // The error handler's "show the login's on-show state again" reaches the open login.
    bool sawLoggedOut = false;
    // Starts as "?" so that an unchanged value shows the callback never ran.
    QString passwordAfterRerun = "?";
    whenLoginShows([&](QWidget* form) {
        // Checked inside the login callback, that is, while the login shown after logout is open.
        sawLoggedOut =
            w.sessionStatusLabel->text() == "Oturum Kapalı" && !dm.connected() && !PleaseWaitInstance->isVisible();
        auto* pass = form->findChild<QLineEdit*>(QStringLiteral("EditPass"));
        pass->setText("yazildi");
        // Rerunning the login's on-show state clears the password typed just before, and the check
        // below expects it empty.
        w.errorHandler().hooks().rerunLoginOnShow();
        passwordAfterRerun = pass->text();
        typePasswordAndConfirm(form, "parola");
    });
    w.menuItem("OturumuKapat")->trigger();
    EXPECT_TRUE(sawLoggedOut);
    EXPECT_EQ(passwordAfterRerun, "");
    EXPECT_TRUE(dm.connected());
    EXPECT_EQ(w.sessionStatusLabel->text(), "Sunucu - Yetkili");
    EXPECT_TRUE(w.isVisible());

    // The logout button does the same; leaving the login without logging in ends the program.
    whenLoginShows(pressCancel);
    // Cancelling the login queued above makes this click end the program, so the window hides and
    // closed fires once.
    QTest::mouseClick(w.logoutButton, Qt::LeftButton);
    EXPECT_FALSE(dm.connected());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(MainWindowTest, CancelledFirstLoginEndsTheProgram)
{
    MainWindow w;
    w.setArguments({"tavrion"});
    QSignalSpy closed(&w, &MainWindow::closed);
    whenLoginShows(pressCancel);
    w.show();
    ASSERT_TRUE(waitUntil([&] { return w.firstActivationDone(); }));
    EXPECT_FALSE(dm.connected());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(closed.count(), 1);
    // A cancelled first login leaves no database file behind.
    EXPECT_FALSE(QFile::exists(home.path() + "Data/KUSAK.FDB"));
}

TEST_F(MainWindowTest, UpperCaseRestoreArgumentEndsTheProgramAfterTheRestore)
{
    MainWindow w;
    // Upper-case -G still selects restore mode, as restoreModeRequested accepts either case.
    w.setArguments({"tavrion", "-G"});
    QSignalSpy closed(&w, &MainWindow::closed);
    whenLoginShows([](QWidget* form) { typePasswordAndConfirm(form, "parola"); });
    // The restore window comes at once, with the connection dropped; closing it ends the program.
    bool restoreShown = false;
    bool disconnectedMeanwhile = false;
    // Notes whether the connection was already closed when the restore form appeared.
    whenShows("ZYIBRestoreF", [&](QWidget* form) {
        restoreShown = true;
        disconnectedMeanwhile = !dm.connected();
        rejectDialog(form);
    });
    w.show();
    ASSERT_TRUE(waitUntil([&] { return w.firstActivationDone(); }));
    EXPECT_TRUE(Login().restoreMode);
    // Restore mode still logs in, as user "Yetkili".
    EXPECT_EQ(Login().currentUser, "Yetkili");
    EXPECT_TRUE(restoreShown);
    EXPECT_TRUE(disconnectedMeanwhile);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(MainWindowTest, AdministratorLoginTakesTheDueAutomaticBackup)
{
    const QString target = home.path() + "Yedekler";
    FSAyar().writeString(kAyarSection, "YEDEKDIZIN", target);
    // With the backup record removed below, this administrator login finds the automatic backup
    // due.
    FSAyar().writeString(kAyarSection, "YEDEKTURU", "1");
    ASSERT_TRUE(FSAyar().save());
    const QString record = home.path() + "Data/Ini/Yedek.TVRN";
    // The remove must succeed, so the record file has to exist before the test starts.
    ASSERT_TRUE(QFile::remove(record));

    MainWindow w;
    w.setArguments({"tavrion"});
    whenLoginShows([](QWidget* form) { typePasswordAndConfirm(form, "parola"); });
    bool autoShown = false;
    whenShows("ZyIBOtoYedekF", [&](QWidget*) { autoShown = true; });
    w.show();
    ASSERT_TRUE(waitUntil([&] { return w.firstActivationDone(); }));
    EXPECT_TRUE(autoShown);
    EXPECT_TRUE(dm.connected());
    // Exactly one backup set folder is created, and it holds KUSAK.IBK.
    const QStringList sets = QDir(target).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(sets.size(), 1);
    EXPECT_TRUE(QFile::exists(target + "/" + sets[0] + "/KUSAK.IBK"));
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The record is rewritten with today's date in dd.MM.yyyy form.
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QDate::currentDate().toString("dd.MM.yyyy")));

    // The menu's backup window gets the settings' folders; the restore reconnects afterwards.
    QString shownTarget;
    whenShows("ZYIBYedekF", [&](QWidget* form) {
        shownTarget = form->findChild<QLineEdit*>("EditHedef")->text();
        rejectDialog(form);
    });
    w.menuItem("Yedekleme1")->trigger();
    EXPECT_EQ(shownTarget, target);
    whenShows("ZYIBRestoreF", [&](QWidget* form) {
        // Inside the restore form the connection is already closed.
        EXPECT_FALSE(dm.connected());
        rejectDialog(form);
    });
    w.menuItem("GeriYukle")->trigger();
    // After the restore form closes, the connection and Ayar_Ds are open again.
    EXPECT_TRUE(dm.connected());
    EXPECT_TRUE(dm.Ayar_Ds.active());
}

TEST_F(MainWindowTest, OldStructureHandlersShowTheirMessageThenLoginAgain)
{
    MainWindow w;
    // Every remaining case needs a logged-in window.
    logIn(w);

    // Server machine, while the login form is open: the maintenance window for DataDir, then
    // the login is told to end silently.
    Login().loginFormOpen = true;
    QStringList listed;
    whenShows("ZYFBBacResF", [&](QWidget* form) {
        auto* list = form->findChild<QListWidget*>("CheckListBox1");
        for (int i = 0; list && i < list->count(); ++i)
            listed << list->item(i)->text();
        rejectDialog(form);
    });
    dialogs.messages.clear();
    emit dm.maintenanceNeededServer();
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(
        "Dikkat : Kullanmakta olduğunuz veritabanına bakım yapılması gerekiyor.\r\nŞimdi"));
    // The maintenance list holds just the database path under Data.
    EXPECT_EQ(listed, QStringList({home.path() + "Data/KUSAK.FDB"}));
    EXPECT_FALSE(dm.connected());
    // The handler asks the running structure check to abort; the test then resets this flag and
    // loginFormOpen so they do not carry into the client case.
    EXPECT_TRUE(dm.abortAfterStructureCheck);
    dm.abortAfterStructureCheck = false;
    Login().loginFormOpen = false;

    // Client workstation, outside a login: the message, then the logout shows the login again.
    bool loginAgain = false;
    whenLoginShows([&](QWidget* form) {
        loginAgain = true;
        pressCancel(form);
    });
    dialogs.messages.clear();
    emit dm.maintenanceNeededClient();
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.messages[0].text.contains("Programa \"Yetkili\" olarak oturum açınız."));
    EXPECT_TRUE(loginAgain);
    EXPECT_FALSE(dm.abortAfterStructureCheck);
    // Cancelling the login shown after the logout ends the program, leaving the window hidden.
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, ErrorHandlerRecoversThroughTheMainWindow)
{
    MainWindow w;
    logIn(w);

    // The network settings open modally and are freed.
    bool networkShown = false;
    whenShows("K_IBAyarF", [&](QWidget* form) {
        networkShown = true;
        rejectDialog(form);
    });
    // Called through the handler's hooks, the way the error handler itself reaches the window.
    w.errorHandler().hooks().showNetworkSettings();
    EXPECT_TRUE(networkShown);
    // The instance pointer is cleared, showing that the network form was freed after its modal
    // run.
    EXPECT_EQ(NetworkSettingsInstance, nullptr);

    // A dropped connection: the please-wait window goes, the connection is force closed and
    // the program ends.
    PleaseWaitInstance->show();
    dialogs.messages.clear();
    // The "connection shutdown" text takes the dropped-connection branch, which reports the
    // failure and ends the program.
    ErrorHandler::current().handle("connection shutdown");
    EXPECT_EQ(dialogs.lastText(), "Veritabanı ile bağlantı kurulamadı!..");
    EXPECT_FALSE(PleaseWaitInstance->isVisible());
    EXPECT_FALSE(dm.connected());
    EXPECT_FALSE(w.isVisible());
}

} // namespace
