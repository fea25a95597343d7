// Every window of the program on the smallest screen it is made for, 1,366 × 768: each one the
// main menu opens, each screen a list screen opens for a person (the screens the main window
// registers), and those that need a server or a moment of their own, made directly. A window's
// frame must lie inside the screen's available area, so that nothing of it (a legend, a
// button) is off the screen.
#include "MainWindowFixture.h"
#include "ModalDialogs.h"
#include "TestSupport.h"

#include "accessories/ToolsMenu.h"
#include "fb/Firebird.h"
#include "lists/ListScreen.h"
#include "login/CounterDialog.h"
#include "login/InstallHelpDialog.h"
#include "login/NetworkSettingsDialog.h"
#include "persons/PersonSearchDialog.h"
#include "persons/ShareDialog.h"
#include "shell/Splash.h"
#include "ui/PleaseWaitWindow.h"
#include "users/PasswordChangeDialog.h"
#include "users/UsersScreen.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QSize kSmallestScreen(1366, 768);

struct ShownWindow {
    QString name; // object name, else class name
    QRect frame;
    QSize minimum; // what its layout needs
};

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Notes every top-level window that comes on screen, once it is exposed, and closes it (a
// dialog is rejected) so that the exec() that opened it returns.
class WindowWatch : public QObject {
public:
    explicit WindowWatch(QWidget* keep) : m_keep(keep)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start();
    }
    std::vector<ShownWindow> shown;
    bool closing = true;

    bool saw(const QString& name) const
    {
        return std::any_of(shown.begin(), shown.end(), [&](const ShownWindow& s) { return s.name == name; });
    }

    // Notes a window shown and closed again before the watch looked.
    void note(QWidget* w)
    {
        m_seen.push_back(w);
        shown.push_back({nameOf(w), w->frameGeometry(), w->minimumSizeHint().expandedTo(w->minimumSize())});
        testenv::saveShot(w, QStringLiteral("window_%1.png").arg(nameOf(w)));
    }

private:
    void look()
    {
        for (auto it = m_seen.begin(); it != m_seen.end();)
            it = (!*it || !(*it)->isVisible()) ? m_seen.erase(it) : it + 1;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == m_keep || !w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip
                || !w->windowHandle() || !w->windowHandle()->isExposed())
                continue;
            if (std::any_of(m_seen.begin(), m_seen.end(), [w](const QPointer<QWidget>& p) { return p == w; }))
                continue;
            note(w);
            if (!closing)
                continue;
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
            else
                w->close();
        }
    }
    QWidget* m_keep;
    QTimer m_timer;
    std::vector<QPointer<QWidget>> m_seen;
};

class WindowSizes : public MainWindowFixture<> {};

// Main menu entries and the window each opens.
const std::pair<const char*, const char*> kMenuWindows[] = {
    {"KisiKayit1", "K_KisiF"},
    {"KisiKartArama1", "F_KisiF"},
    {"AkrabalikBagi1", "F_AkrBagF"},
    {"AltKusak", "F_inAgac_F"},
    {"UstKusak", "F_upAgac_F"},
    {"EtennenAltKuakSoyAac1", "F_inAgac2_F"},
    {"Ebeveyn", "F_KusakF"},
    {"Kuzen", "F_Kzn_F"},
    {"Derece1", "F_Akr_1F"},
    {"Derece2", "F_Akr_2F"},
    {"AraubuunuDzenle1", "SpeedBarCustomizeF"},
    {"KullancyazelAyarlar1", "K_OzelAyarlarF"},
    {"GenelAyarlar1", "K_PrgAyarF"},
    {"Yedekleme1", "ZYIBYedekF"},
    {"AralarMensnDzenle1", "K_ZyAracMenuF"},
    {"YeniNotEkle1", "ZyNot2F"},
    {"AraclarSabit2", "ZyCalcMainF"},
};

// Windows a menu entry opens only through a server or at a moment of their own.
std::vector<std::pair<const char*, std::function<QWidget*(QWidget*)>>> directWindows(MainWindow& w)
{
    return {
        {"K_PersonelF", [](QWidget* p) -> QWidget* { return new UsersScreen(p); }},
        {"K_SifreDegF", [](QWidget* p) -> QWidget* { return new PasswordChangeDialog(p); }},
        {"K_IBAyarF", [](QWidget* p) -> QWidget* { return new NetworkSettingsDialog(p); }},
        {"K_YardimF", [](QWidget* p) -> QWidget* { return new InstallHelpDialog(p); }},
        {"K_OtoNoF", [](QWidget* p) -> QWidget* { return new CounterDialog(p); }},
        {"A_KisiAraF", [](QWidget* p) -> QWidget* { return new PersonSearchDialog(p); }},
        {"AileSitesiF", [](QWidget* p) -> QWidget* { return new ShareDialog(ShareFamily{}, {}, p); }},
        {"K_ZyAracEkleF", [&w](QWidget* p) -> QWidget* { return new ToolEntryDialog(*w.toolsMenu, nullptr, true, p); }},
        {"IslemF", [](QWidget* p) -> QWidget* { return new PleaseWaitWindow(p); }},
        {"SplashF", [](QWidget*) -> QWidget* { return new SplashWindow; }},
    };
}

TEST_F(WindowSizes, EveryWindowFitsTheSmallestScreen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(available.size(), kSmallestScreen)
        << "run through ctest, which gives this program a 1366x768 screen (tests/screens/screen-1366x768.json)";

    MainWindow w;
    WindowWatch watch(&w);
    // The login form is the fixture's to fill in: looked at, left open.
    watch.closing = false;
    testenv::whenShows(QStringLiteral("K_PasswordF"), [&](QWidget* form) { watch.note(form); });
    logIn(w);
    watch.closing = true;
    ASSERT_TRUE(watch.saw(QStringLiteral("K_PasswordF")));
    EXPECT_TRUE(available.contains(w.frameGeometry())) << "main window";

    for (const auto& [item, window] : kMenuWindows) {
        SCOPED_TRACE(item);
        QAction* a = w.menuItem(QString::fromLatin1(item));
        ASSERT_TRUE(a);
        a->trigger();
        // A window that is not modal (a note, the calculator) is looked at from the event loop.
        EXPECT_TRUE(testenv::waitUntil([&] { return watch.saw(QString::fromLatin1(window)); })) << window;
    }
    // The screens a list screen opens for a person, as the main window registered them.
    for (const PersonScreen screen : {PersonScreen::Descendants, PersonScreen::Ancestors, PersonScreen::BySpouse,
                                      PersonScreen::Cousins, PersonScreen::SecondDegree}) {
        const ListScreenFactory make = ListScreenFactoryFor(screen);
        ASSERT_TRUE(make);
        std::unique_ptr<ListScreen> opened(make(&w));
        const QString name = opened->objectName();
        opened->exec();
        EXPECT_TRUE(watch.saw(name)) << name.toStdString();
    }
    for (const auto& [name, make] : directWindows(w)) {
        SCOPED_TRACE(name);
        std::unique_ptr<QWidget> window(make(&w));
        if (auto* dialog = qobject_cast<QDialog*>(window.get()))
            dialog->exec();
        else
            window->show();
        EXPECT_TRUE(testenv::waitUntil([&] { return watch.saw(QString::fromLatin1(name)); }));
    }

    for (const ShownWindow& s : watch.shown) {
        SCOPED_TRACE(s.name.toStdString());
        EXPECT_TRUE(available.contains(s.frame))
            << s.frame.x() << "," << s.frame.y() << " " << s.frame.width() << "x" << s.frame.height();
        // A layout that needs more than the screen would have made the window larger.
        EXPECT_LE(s.minimum.width(), available.width());
        EXPECT_LE(s.minimum.height(), available.height());
    }
}

// The tools above a diagram with the screen's legend: on the smallest screen every button and
// every entry of the legend lies inside the window (they go on in a second row).
TEST_F(WindowSizes, DiagramToolsAndLegendsShowWhole)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), kSmallestScreen);
    MainWindow w;
    logIn(w);
    {
        fb::Statement st(dm.DB_KUSAK, dm.TR_KUSAK);
        st.prepare(QStringLiteral("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, KAYDEDEN) "
                                  "VALUES (GEN_ID(KISI_GEN, 1), 'T1', 'Ali', 'Yıldız', '0', 'Yetkili')"));
        st.execute();
        dm.commitRetaining();
    }
    for (const PersonScreen which : {PersonScreen::Descendants, PersonScreen::Ancestors, PersonScreen::BySpouse,
                                     PersonScreen::Cousins, PersonScreen::SecondDegree}) {
        std::unique_ptr<ListScreen> screen(ListScreenFactoryFor(which)(&w));
        SCOPED_TRACE(screen->objectName().toStdString());
        screen->show();
        ASSERT_TRUE(testenv::waitExposed(screen.get()));
        screen->Filter();
        screen->listAndTreeTabs->setCurrentWidget(screen->horizontalTreePage);
        ASSERT_EQ(screen->listAndTreeTabs->currentWidget(), screen->horizontalTreePage);
        testenv::saveShot(screen.get(), QStringLiteral("diagram_tools_%1.png").arg(screen->objectName()));
        int shown = 0;
        for (QWidget* tool : screen->diagramToolsPanel->findChildren<QWidget*>()) {
            if (!tool->isVisible() || !qobject_cast<QLabel*>(tool))
                continue;
            ++shown;
            const QRect at(tool->mapTo(screen.get(), QPoint(0, 0)), tool->size());
            EXPECT_TRUE(screen->rect().contains(at)) << qPrintable(static_cast<QLabel*>(tool)->text());
            EXPECT_GE(tool->width(), tool->sizeHint().width()) << qPrintable(static_cast<QLabel*>(tool)->text());
        }
        EXPECT_GE(shown, 3); // "%" and the legend's labels
        screen->close();
    }
}

} // namespace
