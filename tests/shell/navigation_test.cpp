/*
 * Checks the group menu panel beside the navigation tree. For each tree node, the panel lists that
 * group's visible entries as labels: direct entries in a left column at x 10 in dark red, entries
 * of nested groups in a right column at x 300 in dark blue. Clicks and keys on the panel trigger
 * the matching menu actions. UserLoginTest builds a database on a local server with one program
 * user and logs in as that user. It checks that administrator-only entries are missing from both
 * the panel and the speed bar, and that the user's speed bar lives in a file of the user's own.
 */
#include "MainWindowFixture.h"
#include "TestSupport.h"

#include "controls/MenuPanel.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "core/IniFile.h"
#include "data/LoginState.h"
#include "data/Schema.h"
#include "fb/Firebird.h"
#include "shell/MainWindow.h"
#include "core/AppPaths.h"
#include "shell/ErrorHandler.h"
#include "shell/SpeedBar.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QUuid>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testenv::waitUntil;

// One expected panel label: its caption, its column's x, and its row, which the test turns into y
// as 10 + 33 * row.
struct Label {
    const char* caption;
    int x;
    int row;
};

// What the panel shows for each node of the tree before anyone is hidden.
const std::pair<const char*, std::vector<Label>> kPanels[] = {
    {"Kişi",
     {{"Kişi Kart Kaydı", 10, 0},
      {"Kişi Kartı Arama", 10, 1},
      {"İki Kişi Arasındaki Akrabalık", 10, 2},
      {"GEDCOM Dosyasından Al...", 10, 3},
      {"GEDCOM Dosyasına Ver...", 10, 4},
      {"Aile Sitesi Olarak Paylaş...", 10, 5},
      {"e-Devlet Soy Belgesinden Al...", 10, 6},
      {"Mükerrer Kayıtları Bul", 10, 7},
      {"Alt Kuşak Soy Ağacı", 300, 0},
      {"Üst Kuşak Soy Ağacı", 300, 1},
      {"Eş'e Göre Alt Kuşak Soy Ağacı", 300, 2},
      {"4 Kuşak Ebeveyn", 300, 3},
      {"Kuzen Kuşağı", 300, 4},
      {"1. Derece Akrabalık (Aile) Listesi", 300, 5},
      {"2. Derece Akrabalık Listesi", 300, 6}}},
    {"Yetkili Kişi",
     {{"Araç Çubuğunu Düzenle", 10, 0},
      {"Araç Çubuğunu Sıfırla", 10, 1},
      {"Kullanıcı Kayıt", 10, 2},
      {"Kullanıcıya Özel Ayarlar", 300, 0},
      {"Genel Ayarlar", 300, 1},
      {"Şifre Değiştirme", 300, 2},
      {"Yedekleme", 300, 3},
      {"Geri Yükleme", 300, 4},
      {"Veritabanı Bakımı", 300, 5}}},
    {"Notlar", {{"Yeni Not Ekle", 10, 0}, {"Notları Göster", 10, 1}, {"Notları Gizle", 10, 2}}},
    {"Yardım",
     {{"Tavrion Yardım", 10, 0},
      {"İrtibat", 10, 1},
      {"Hakkında", 10, 2},
      {"www.mervaton.com.tr", 10, 3},
      {"Program Sürümünü Kontrol Et", 10, 4},
      {"Kapat", 10, 5}}},
};

// The captions of the panel's labels, in panel order.
QStringList captions(const MenuPanel* panel)
{
    QStringList out;
    for (const MenuPanelLabel* l : panel->labels())
        out << l->Caption();
    return out;
}

// The top-level node with exactly this text, or nullptr when no node has it.
QTreeWidgetItem* node(MainWindow& w, const QString& text)
{
    for (int i = 0; i < w.navigationTree->topLevelItemCount(); ++i)
        if (w.navigationTree->topLevelItem(i)->text(0) == text)
            return w.navigationTree->topLevelItem(i);
    return nullptr;
}

// The label with this caption in the window's panel, or nullptr when none matches.
MenuPanelLabel* label(MainWindow& w, const QString& caption)
{
    for (MenuPanelLabel* l : w.groupMenuPanel->labels())
        if (l->Caption() == caption)
            return l;
    return nullptr;
}

class NavigationTest : public MainWindowFixture<> {};

TEST_F(NavigationTest, PanelShowsTheGroupOfTheSelectedNode)
{
    MainWindow w;
    EXPECT_EQ(w.findChild<MenuPanel*>("ZYOzelMenu1"), w.groupMenuPanel);
    EXPECT_EQ(w.findChild<MenuPanelSearchEdit*>("ZYOzelEdit1"), w.menuPanelKeyEdit);
    EXPECT_EQ(w.menuPanelKeyEdit->menuPanel(), w.groupMenuPanel);
    // The panel is placed without a PanelOzelMenu container widget.
    EXPECT_EQ(w.findChild<QWidget*>("PanelOzelMenu"), nullptr);

    // Covers every node, and with it every group's entries, before anything is hidden.
    for (const auto& [text, expected] : kPanels) {
        SCOPED_TRACE(text);
        QTreeWidgetItem* n = node(w, QString::fromUtf8(text));
        ASSERT_NE(n, nullptr);
        w.navigationTree->setCurrentItem(n);
        EXPECT_EQ(w.RxLabelBaslik->text(), "     " + QString::fromUtf8(text));
        const QList<MenuPanelLabel*>& labels = w.groupMenuPanel->labels();
        ASSERT_EQ(labels.size(), int(expected.size()));
        for (int i = 0; i < labels.size(); ++i) {
            const Label& e = expected[i];
            SCOPED_TRACE(e.caption);
            EXPECT_EQ(labels[i]->Caption(), QString::fromUtf8(e.caption));
            // Rows are 33 pixels apart from y 10; for example, "Kuzen Kuşağı" at row 4 sits at
            // (300, 142).
            EXPECT_EQ(labels[i]->pos(), QPoint(e.x, 10 + 33 * e.row));
            // The colour follows the column: left labels are (128, 0, 0) and right labels are (0,
            // 0, 128).
            EXPECT_EQ(labels[i]->fontColor(), e.x == 10 ? QColor(128, 0, 0) : QColor(0, 0, 128));
            EXPECT_TRUE(labels[i]->font().bold());
            EXPECT_FALSE(labels[i]->Glpyh().isNull()); // the menu item's picture
        }
    }

    // A group hidden while its node is shown leaves the panel at once.
    w.navigationTree->setCurrentItem(node(w, "Yetkili Kişi"));
    // Re-lays the shown panel at once: "Kullanıcı Kayıt" and "Genel Ayarlar" go, and the three
    // Yedek2 entries leave with their group, leaving four labels.
    w.setAdminItemsVisible(false);
    EXPECT_EQ(captions(w.groupMenuPanel), QStringList({"Araç Çubuğunu Düzenle", "Araç Çubuğunu Sıfırla",
                                                       "Kullanıcıya Özel Ayarlar", "Şifre Değiştirme"}));
    w.setAdminItemsVisible(true);
    // Showing the items again restores all nine labels.
    EXPECT_EQ(w.groupMenuPanel->labels().size(), 9);

    // Selecting the first node again refreshes the panel even when it is selected already.
    w.navigationTree->setCurrentItem(node(w, "Kişi"));
    w.menuItem("KisiKartArama1")->setVisible(false);
    // Must rebuild the panel even though "Kişi" is already current, so the hidden entry drops out.
    w.selectFirstNavigationNode();
    EXPECT_FALSE(captions(w.groupMenuPanel).contains("Kişi Kartı Arama"));
}

TEST_F(NavigationTest, ClicksAndKeysOnThePanelRunTheMenuItems)
{
    MainWindow w;
    w.setFirstActivationOnShow(false);
    w.resize(1000, 700);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(testenv::waitActive(&w));

    // A mouse click on a label runs its menu item (whose screen needs a database: not opened here).
    QObject::disconnect(w.menuItem("Kuzen"), &QAction::triggered, nullptr, nullptr);
    QSignalSpy cousins(w.menuItem("Kuzen"), &QAction::triggered);
    MenuPanelLabel* kuzen = label(w, "Kuzen Kuşağı");
    ASSERT_NE(kuzen, nullptr);
    // Clicked at (5, 5) inside the label, so the click lands on it rather than on the panel.
    QTest::mouseClick(kuzen, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(cousins.count(), 1);

    // Enter in the tree moves on to the panel's edit, which selects the first label.
    w.navigationTree->setCurrentItem(node(w, "Yardım"));
    w.navigationTree->setFocus();
    ASSERT_TRUE(waitUntil([&] { return w.navigationTree->hasFocus(); }));
    // Return in the tree moves focus to the key edit without changing the tree's current node.
    QTest::keyClick(w.navigationTree, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return w.menuPanelKeyEdit->hasFocus(); }));
    EXPECT_EQ(w.navigationTree->currentItem()->text(0), "Yardım");
    EXPECT_TRUE(w.groupMenuPanel->selectionShown());
    // Selection numbers start at 1, the first label.
    EXPECT_EQ(w.groupMenuPanel->selectedNumber(), 1);

    // Down twice reaches "Hakkında"; Enter runs it.
    QSignalSpy about(w.menuItem("Hakkinda1"), &QAction::triggered);
    // From the first label, two Downs pass "İrtibat" and reach "Hakkında", the third.
    QTest::keyClick(w.menuPanelKeyEdit, Qt::Key_Down);
    QTest::keyClick(w.menuPanelKeyEdit, Qt::Key_Down);
    EXPECT_EQ(w.groupMenuPanel->selectedLabel()->Caption(), "Hakkında");
    QTest::keyClick(w.menuPanelKeyEdit, Qt::Key_Return);
    EXPECT_EQ(about.count(), 1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, w.windowTitle());
    // The key edit is left empty after Return runs the item.
    EXPECT_TRUE(w.menuPanelKeyEdit->text().isEmpty());
}

// ---------------------------------------------------------------- a user who is not the administrator

// A database on the local server with one program user; the server account is dropped again.
class UserLoginTest : public NavigationTest {
protected:
    // Server administrator connection parameters, with the WIN1254 character set for the Turkish
    // names inserted below.
    static QStringList adminParams()
    {
        return {"user_name=SYSDBA", "password=" + testenv::adminPassword(), "lc_ctype=WIN1254"};
    }
    static void execute(const QStringList& statements, bool ignoreErrors = false)
    {
        testenv::executeStatements(database, adminParams(), statements, ignoreErrors);
    }
    // Runs once for the suite; without a reachable server or administrator password it leaves
    // ready false, and SetUp then skips every test.
    static void SetUpTestSuite()
    {
        if (!testenv::serverAvailable() || testenv::adminPassword().isEmpty())
            return;
        // A random eight-character suffix keeps repeated or parallel runs from sharing a folder.
        folder = testenv::serverScratchDir() + "/nav-" + QUuid::createUuid().toString(QUuid::Id128).left(8);
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        database = "127.0.0.1:" + folder + "/KUSAK.FDB";
        // Builds the user name from the process id reduced below 100000, which keeps concurrent
        // runs apart.
        user = QStringLiteral("TVNAV_%1").arg(::getpid() % 100000);
        createEmptyDatabase(database, adminParams());
        // Drops a user left behind by an earlier run with the same name; the error when none
        // exists is ignored.
        execute({"DROP USER " + user}, true);
        // The user gets data rights on three tables only, and the PERSONEL row links the login
        // name to the person shown in the status bar.
        execute({"CREATE USER " + user + " PASSWORD '" + password + "'",
                 "GRANT SELECT, INSERT, UPDATE, DELETE ON AYAR TO " + user,
                 "GRANT SELECT, INSERT, UPDATE, DELETE ON PERSONEL TO " + user,
                 "GRANT SELECT, INSERT, UPDATE, DELETE ON KISI TO " + user,
                 "INSERT INTO AYAR (BLAYARKODU, PROG_SURUM, SEMA_ES_GENISLIK) VALUES (1, 's1.02.08', 120)",
                 "INSERT INTO PERSONEL (BLPERKODU, USERNAME, ADI, SOYADI) VALUES (1, '" + user + "', 'Ayşe', 'Kaya')"});
        ready = true;
    }
    static void TearDownTestSuite()
    {
        if (ready)
            execute({"DROP USER " + user}, true);
    }
    void SetUp() override
    {
        NavigationTest::SetUp();
        // Skips only after the base SetUp has run, so the fixture's own setup is still complete.
        if (!ready)
            GTEST_SKIP() << "no server on 127.0.0.1:3050";
        // Points the settings at the scratch folder over TCP/IP on the local host before the
        // window reads them.
        ConnectionSettings{false, "127.0.0.1", folder, "TCP/IP", false}.store(FSAyar());
        ASSERT_TRUE(FSAyar().save());
    }

    static inline QString folder, database, user;
    static inline const QString password = QStringLiteral("gizli2");
    static inline bool ready = false;
};

TEST_F(UserLoginTest, AdministratorItemsAreMissingFromPanelAndBar)
{
    // The administrator's bar, arranged earlier on this workstation, stays his own.
    const QString adminFile = IniDir() + "Speed_YETKILI.Ini";
    // Saved before the window exists, so the test can prove the user's login never rewrites the
    // administrator's bar file.
    SpeedBarLayout adminLayout;
    adminLayout.position = SpeedBarPosition::Top;
    adminLayout.buttons = {{"GenelAyarlar1_SP", "Yetkili Kişi", true, QPoint(4, 2)}};
    ASSERT_TRUE(SaveSpeedBarLayout(adminFile, adminLayout));
    QFile a(adminFile);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    const QByteArray adminBefore = a.readAll();
    a.close();

    // A user login never takes the automatic backup, however long ago the last one was.
    const QString record = IniDir() + "Yedek.TVRN";
    // The record is removed so that a due backup would be taken, if user logins took it at all.
    ASSERT_TRUE(QFile::remove(record));

    MainWindow w;
    w.setArguments({"tavrion"});
    whenLoginShows([](QWidget* form) {
        auto* name = form->findChild<QLineEdit*>(QStringLiteral("EditUser"));
        auto* pass = form->findChild<QLineEdit*>(QStringLiteral("EditPass"));
        auto* ok = form->findChild<QPushButton*>(QStringLiteral("IQGrap1"));
        ASSERT_TRUE(name && pass && ok);
        name->clear();
        // Typed in lower case, so the login has to accept the account name regardless of case.
        QTest::keyClicks(name, user.toLower());
        QTest::keyClicks(pass, password);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    w.resize(1100, 720);
    w.show();
    ASSERT_TRUE(waitUntil([&] { return w.firstActivationDone(); }));
    ASSERT_TRUE(dm.connected());
    // The status shows the client side and the name from the PERSONEL row.
    EXPECT_EQ(w.sessionStatusLabel->text(), "İstemci - Ayşe Kaya");
    EXPECT_FALSE(QFile::exists(record));

    // The first node is selected and shown.
    EXPECT_EQ(w.navigationTree->currentItem()->text(0), "Kişi");
    EXPECT_EQ(w.RxLabelBaslik->text(), "     Kişi");
    // 15 labels: the Kişi group holds no administrator-only entries, so it matches the
    // administrator's panel.
    EXPECT_EQ(w.groupMenuPanel->labels().size(), 15);

    // First run for this user: the default bar, in a file of the user's own.
    const QString userFile = IniDir() + "Speed_" + user + ".Ini";
    EXPECT_EQ(Login().speedBarIniFile, userFile);
    EXPECT_TRUE(QFile::exists(userFile));
    // A first-run bar starts at the right edge.
    EXPECT_EQ(w.toolBarArea(w.speedBar), Qt::RightToolBarArea);
    QStringList shown;
    for (const SpeedItem* i : w.speedBar->shownItems())
        shown << i->objectName();
    EXPECT_EQ(shown, QStringList({"Yardim1_SP", "Hakkinda1_SP", "WebSite1_SP", "Kapat1_SP"}));
    QFile after(adminFile);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // Compared byte for byte with the contents read before login.
    EXPECT_EQ(after.readAll(), adminBefore);

    // No button and no panel entry for what only the administrator may do.
    for (const char* item : {"KullaniciKayt1", "GenelAyarlar1", "Yedekleme1", "GeriYukle", "VeritabaniBakimi1"}) {
        // Speed items are named after their menu actions with an _SP suffix; none exists for
        // these, and none is written to the user's file.
        EXPECT_EQ(w.speedBar->item(QString::fromLatin1(item) + "_SP"), nullptr) << item;
        EXPECT_EQ(IniFile(userFile).hasKey(QString::fromLatin1(item) + "_SP", "Visible"), false) << item;
    }
    // The user's own settings entry keeps its button.
    EXPECT_NE(w.speedBar->item("KullancyazelAyarlar1_SP"), nullptr);
    w.navigationTree->setCurrentItem(node(w, "Yetkili Kişi"));
    EXPECT_EQ(w.RxLabelBaslik->text(), "     Yetkili Kişi");
    // The user changes his own password there too.
    EXPECT_EQ(captions(w.groupMenuPanel), QStringList({"Araç Çubuğunu Düzenle", "Araç Çubuğunu Sıfırla",
                                                       "Kullanıcıya Özel Ayarlar", "Şifre Değiştirme"}));
    // Two labels per column: the two direct toolbar entries on the left, and Ayarlar1's two
    // remaining entries on the right.
    EXPECT_EQ(w.groupMenuPanel->leftCount(), 2);
    EXPECT_EQ(w.groupMenuPanel->rightCount(), 2);

    QCoreApplication::processEvents(); // the pending layout, for the picture
    EXPECT_TRUE(testenv::saveShot(&w, "anaf_nav_yetkili.png"));
    w.navigationTree->setCurrentItem(node(w, "Kişi"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(testenv::saveShot(&w, "anaf_nav.png"));
}

} // namespace
