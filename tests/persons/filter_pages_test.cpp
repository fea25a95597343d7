// The diagram pages of the shared list screen: the empty-list page rule, the zoom tools and
// keys, saving the picture, full screen, and the first page after filtering.
#include "controls/DataGrid.h"
#include "controls/SpeedButton.h"
#include "controls/FlatButton.h"
#include "lists/ListScreen.h"
#include "persons/PersonFlags.h"
#include "PersonDb.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Builds the options for every screen in these tests, with the diagram pages and the diagram note
// turned on. hideToolbar picks the panel that full screen hides along with the filter panel. When
// true, the command tool bar is hidden. When false, the header panel is hidden and the tool bar
// stays.
ListScreenOptions pagesOptions(bool hideToolbar)
{
    ListScreenOptions o;
    o.formName = QStringLiteral("F_PagesTest");
    o.caption = QStringLiteral("Sayfalar");
    o.diagramPages = true;
    o.diagramNote = true;
    o.fullScreenHidesToolbar = hideToolbar;
    return o;
}

// Records what the drawing screens would be asked to do.
class PagesScreen : public ListScreen {
public:
    // The default of false gives the header-panel variant of full screen. Every test except the
    // full-screen one uses that variant.
    explicit PagesScreen(bool hideToolbar = false) : ListScreen(pagesOptions(hideToolbar)) {}

    // One entry is recorded per ApplyZoom call. waitCursor records whether the wait cursor was the
    // application's override cursor at that moment, so a test can require that the zoom ran under
    // it.
    struct Zoom {
        int percent;
        bool waitCursor;
    };
    // The tests clear these records before each step, so a size or count reflects only the action
    // that follows.
    std::vector<Zoom> zooms;
    // Holds the file name and format index that each picture save passed to CanvasToBitmap.
    std::vector<std::pair<QString, int>> pictures;
    std::vector<QWidget*> pagesShown;
    int rebuilds = 0;
    int diagramF5 = 0;

protected:
    void ApplyZoom(int percent) override
    {
        // overrideCursor returns null when no override is set, so the pointer is checked before
        // its shape is read.
        const QCursor* c = QApplication::overrideCursor();
        zooms.push_back({percent, c && c->shape() == Qt::WaitCursor});
    }
    void CanvasToBitmap(const QString& fileName, int formatIndex) override
    {
        pictures.emplace_back(fileName, formatIndex);
    }
    void RebuildDiagram() override { ++rebuilds; }
    void diagramPageShown(QWidget* page) override { pagesShown.push_back(page); }
    void diagramPageF5Pressed() override { ++diagramF5; }
};

class FilterPages : public ::testing::Test {
protected:
    // OpenForPerson stays false so that showing a screen never fills its list on its own. The two
    // persons let "Hepsi" list exactly two rows, which the filtering test counts.
    void SetUp() override
    {
        OpenForPerson = false;
        db.addPerson("Ayşe", "Kaya", "1");
        db.addPerson("Can", "Demir", "0");
    }

    // Shown, filtered to every person and on the diagram page.
    std::unique_ptr<PagesScreen> onDiagramPage()
    {
        // The screen is shown before Hepsi so its show steps have run. Hepsi must fill the list
        // before the page is turned. With an empty list, turning to a diagram page bounces back to
        // the list page.
        auto s = std::make_unique<PagesScreen>();
        s->show();
        s->Hepsi();
        s->listAndTreeTabs->setCurrentWidget(s->horizontalTreePage);
        return s;
    }
    // Keeps only the percentages, so a whole sequence of zooms can be compared with one vector.
    static std::vector<int> percents(const PagesScreen& s)
    {
        std::vector<int> out;
        for (const auto& z : s.zooms)
            out.push_back(z.percent);
        return out;
    }

    PersonDb db;
    FakeDialogService dialogs;
};

TEST_F(FilterPages, PagesToolsAndMenuAreBuiltOnlyWhenAsked)
{
    PagesScreen s;
    ASSERT_TRUE(s.listAndTreeTabs);
    EXPECT_EQ(s.findChild<QTabWidget*>("PageControl2"), s.listAndTreeTabs);
    const char* pages[][2] = {
        {"TabSheet5", "Filtrelenen Kayıtlar"}, {"TabSheet6", "Dikey Ağaç Şeması"}, {"TabSheet7", "Yatay Ağaç Şeması"}};
    ASSERT_EQ(s.listAndTreeTabs->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.listAndTreeTabs->widget(i)->objectName(), pages[i][0]);
        EXPECT_EQ(s.listAndTreeTabs->tabText(i), QString::fromUtf8(pages[i][1]));
    }
    EXPECT_TRUE(s.listPage->isAncestorOf(s.listGrid));
    EXPECT_TRUE(s.verticalTreePage->isAncestorOf(s.findChild<QTreeWidget*>("TV1")));
    EXPECT_TRUE(s.horizontalTreePage->isAncestorOf(s.findChild<QScrollArea*>("ScrollBox2")));
    // The zoom range is 10 to 1000 in steps of 10, starting at 100. The zoom test's limit cases
    // depend on these numbers. For example, zooming in from 1000 must stay at 1000.
    EXPECT_EQ(s.zoomSpinBox->minimum(), 10);
    EXPECT_EQ(s.zoomSpinBox->maximum(), 1000);
    EXPECT_EQ(s.zoomSpinBox->singleStep(), 10);
    EXPECT_EQ(s.zoomSpinBox->value(), 100);
    EXPECT_EQ(s.ZoomInButton->toolTip(), "Yakınlaştır (+)");
    EXPECT_EQ(s.ZoomOutButton->toolTip(), "Uzaklaştır (-)");
    EXPECT_EQ(s.RebuildButton->toolTip(), "Şemayı Yeniden Oluştur (F5)");
    EXPECT_EQ(s.SavePictureButton->Caption(), "Resim Olarak Kaydet");
    EXPECT_EQ(s.SavePictureButton->toolTip(), "Resim Olarak Kaydet (*.Jpg, *.Bmp)");
    EXPECT_EQ(s.applyZoomButton->text(), "Ayarla");
    ASSERT_EQ(s.screenModeMenu->actions().size(), 2);
    EXPECT_EQ(s.TamEkranAction->text(), "Tam Ekran");
    EXPECT_TRUE(s.TamEkranAction->isEnabled());
    EXPECT_EQ(s.NormalEkranAction->text(), "Normal Ekran");
    // "Normal Ekran" starts disabled and is enabled only while full screen is on.
    EXPECT_FALSE(s.NormalEkranAction->isEnabled());

    // Only diagramPages differs from the options above. So the missing tab control and zoom spin
    // box follow from that one flag.
    ListScreenOptions plain = pagesOptions(false);
    plain.diagramPages = false;
    ListScreen list(plain);
    EXPECT_FALSE(list.listAndTreeTabs);
    EXPECT_FALSE(list.findChild<QTabWidget*>("PageControl2"));
    EXPECT_FALSE(list.findChild<QSpinBox*>("RxSpinEdit1"));
}

TEST_F(FilterPages, TurningAPageWithAnEmptyListReturnsToTheList)
{
    // filter false leaves the list never opened. true with the name "Zeynep", which matches
    // neither person, gives an opened but empty list. Both states must refuse the diagram pages in
    // the same way.
    struct Case {
        const char* name;
        bool filter; // list opened at all
        QString nameCriterion;
    };
    const Case cases[] = {
        {"never filtered", false, {}},
        {"filtered to nobody", true, "Zeynep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PagesScreen s;
        s.show();
        if (c.filter) {
            s.NameEdit->setText(c.nameCriterion);
            s.Filter();
        }
        for (QWidget* page : {s.verticalTreePage, s.horizontalTreePage}) {
            // The messages are cleared for each page, so exactly one message is expected per
            // attempted turn.
            dialogs.messages.clear();
            s.listAndTreeTabs->setCurrentWidget(page);
            // The bounce back happens inside setCurrentWidget itself, before it returns.
            EXPECT_EQ(s.listAndTreeTabs->currentWidget(), s.listPage);
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, "Listede Kayıt Yok !");
            EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::None);
        }
        // The screen may be told that the list page was shown when the tab bounces back. It must
        // never be told that a diagram page was shown.
        for (QWidget* page : s.pagesShown)
            EXPECT_EQ(page, s.listPage) << "a diagram page was shown with an empty list";
    }

    // With rows the page stays and the screen hears of it.
    PagesScreen s;
    s.show();
    // Hepsi lists both persons, so the turn to the horizontal page sticks.
    s.Hepsi();
    dialogs.messages.clear();
    s.listAndTreeTabs->setCurrentWidget(s.horizontalTreePage);
    EXPECT_EQ(s.listAndTreeTabs->currentWidget(), s.horizontalTreePage);
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_FALSE(s.pagesShown.empty());
    EXPECT_EQ(s.pagesShown.back(), s.horizontalTreePage);
}

TEST_F(FilterPages, ZoomToolsStepWithinLimitsUnderTheWaitCursor)
{
    auto s = onDiagramPage();
    QSpinBox* edit = s->zoomSpinBox;
    // start is written into the spin box first. applied is both the percent passed to ApplyZoom
    // and the value left in the box. Zoom in from 100 adds one step of 10 to give 110. At the
    // limits, 1000 and 10 stay where they are, yet ApplyZoom is still called once.
    struct Step {
        const char* name;
        int start;
        std::function<void()> act;
        int applied;
    };
    const Step steps[] = {
        {"zoom in", 100, [&] { QTest::mouseClick(s->ZoomInButton, Qt::LeftButton); }, 110},
        {"zoom out", 100, [&] { QTest::mouseClick(s->ZoomOutButton, Qt::LeftButton); }, 90},
        {"zoom in at the top", 1000, [&] { s->ZoomIn(); }, 1000},
        {"zoom out at the bottom", 10, [&] { s->ZoomOut(); }, 10},
        {"keypad plus", 200, [&] { QTest::keyClick(edit, Qt::Key_Plus, Qt::KeypadModifier); }, 210},
        {"keypad minus in a filter edit", 200,
         [&] { QTest::keyClick(s->surnameEdit, Qt::Key_Minus, Qt::KeypadModifier); }, 190},
        {"keypad plus on the page tabs", 300,
         [&] { QTest::keyClick(s->listAndTreeTabs->tabBar(), Qt::Key_Plus, Qt::KeypadModifier); }, 310},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        // The zoom records are cleared after the value is set. So anything that setting the value
        // triggers is not counted against the action.
        edit->setValue(st.start);
        s->zooms.clear();
        st.act();
        // Exactly one apply per action, including at the limits and for keys pressed in other
        // widgets.
        ASSERT_EQ(s->zooms.size(), 1u);
        EXPECT_EQ(s->zooms[0].percent, st.applied);
        EXPECT_TRUE(s->zooms[0].waitCursor);
        EXPECT_EQ(edit->value(), st.applied);
    }
    // After all the steps the override cursor has been removed again, so the wait cursor is not
    // left on.
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_EQ(s->surnameEdit->text(), "") << "the key went to the zoom, not into the edit";

    // A typed percentage, through "Ayarla" and through Enter, without filtering again.
    const QStringList statement = s->statement();
    // The name criterion is changed on purpose. If a typed zoom filtered again, the statement
    // compared below would differ.
    s->NameEdit->setText("Ayşe");
    struct Typed {
        const char* name;
        const char* text;
        std::function<void()> act;
    };
    const Typed typed[] = {
        {"Ayarla", "250", [&] { QTest::mouseClick(s->applyZoomButton, Qt::LeftButton); }},
        {"Enter", "370", [&] { QTest::keyClick(edit, Qt::Key_Return); }},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.name);
        s->zooms.clear();
        // Focus is moved to the grid first. The check below then shows that applying a typed value
        // puts focus back on the zoom box.
        s->listGrid->setFocus();
        // The text is typed into the spin box's inner line edit without committing it. "Ayarla" or
        // Enter must take the typed text, for example "250" becomes ApplyZoom(250).
        edit->findChild<QLineEdit*>()->setText(t.text);
        t.act();
        EXPECT_EQ(percents(*s), std::vector<int>{QString(t.text).toInt()});
        EXPECT_TRUE(s->focusWidget() == edit || edit->isAncestorOf(s->focusWidget()));
    }
    // The statement is unchanged although NameEdit now differs, so neither way of applying
    // filtered again.
    EXPECT_EQ(s->statement(), statement);
    EXPECT_EQ(s->listAndTreeTabs->currentWidget(), s->horizontalTreePage);

    // Keypad keys zoom only on the diagram page; the main keyboard's plus never does.
    s->zooms.clear();
    // The main keyboard's plus is pressed while still on the diagram page. Keypad plus is then
    // pressed after turning to the list page. Neither may zoom.
    QTest::keyClick(edit, Qt::Key_Plus);
    s->listAndTreeTabs->setCurrentWidget(s->listPage);
    QTest::keyClick(s->surnameEdit, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_TRUE(s->zooms.empty());
}

TEST_F(FilterPages, SavePictureAddsBmpOnceAndDoesNothingWhenCancelled)
{
    auto s = onDiagramPage();
    // The folder path is used as a plain string prefix for every answer below.
    const QString folder = db.home().path();
    // answer is queued in the fake dialog service as the file dialog's reply. expected is the name
    // that must reach CanvasToBitmap.
    struct Case {
        const char* name;
        QString answer; // empty: cancelled
        QString expected;
    };
    // ".Bmp" is appended only when the name does not already end in a bmp extension in any letter
    // case. "Ali.Veli" gains ".Bmp" because its last part, "Veli", is not a bmp extension.
    const Case cases[] = {
        {"cancelled", QString(), QString()},
        {"plain name", folder + "Agac", folder + "Agac.Bmp"},
        {"name with its own extension", folder + "Agac.bmp", folder + "Agac.bmp"},
        {"extension in capitals", folder + "Agac.BMP", folder + "Agac.BMP"},
        {"a dot inside the name", folder + "Ali.Veli", folder + "Ali.Veli.Bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s->pictures.clear();
        // One reply is queued per click. The next check shows that each click asked for a file
        // name exactly once, even when the dialog is cancelled.
        dialogs.files.push_back(c.answer);
        QTest::mouseClick(s->SavePictureButton, Qt::LeftButton);
        EXPECT_TRUE(dialogs.files.empty());
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(s->pictures.empty());
            continue;
        }
        ASSERT_EQ(s->pictures.size(), 1u);
        EXPECT_EQ(s->pictures[0].first, c.expected);
        EXPECT_EQ(s->pictures[0].second, 3) << "the 256-colour entry is the first choice";
    }
}

TEST_F(FilterPages, FullScreenHidesThePanelsAndComesBack)
{
    // Both full-screen variants are run. "second" is the panel that this variant hides and "kept"
    // is the one it must leave visible.
    for (bool hideToolbar : {false, true}) {
        SCOPED_TRACE(hideToolbar ? "tool bar screen" : "header screen");
        PagesScreen s(hideToolbar);
        s.show();
        QWidget* second = hideToolbar ? static_cast<QWidget*>(s.commandToolBar) : s.headerPanel;
        QWidget* kept = hideToolbar ? static_cast<QWidget*>(s.headerPanel) : s.commandToolBar;
        // Two rounds show that leaving full screen restores the panels and the enabled state of
        // both actions, so the mode can be entered again.
        for (int round = 0; round < 2; ++round) {
            s.TamEkranAction->trigger();
            EXPECT_FALSE(s.filterPanel->isVisible());
            EXPECT_FALSE(second->isVisible());
            EXPECT_TRUE(kept->isVisible());
            EXPECT_FALSE(s.TamEkranAction->isEnabled());
            EXPECT_TRUE(s.NormalEkranAction->isEnabled());
            s.NormalEkranAction->trigger();
            EXPECT_TRUE(s.filterPanel->isVisible());
            EXPECT_TRUE(second->isVisible());
            EXPECT_TRUE(s.TamEkranAction->isEnabled());
            EXPECT_FALSE(s.NormalEkranAction->isEnabled());
        }
    }
}

TEST_F(FilterPages, FilterBringsBackTheListAndF5BelongsToTheDiagramPage)
{
    auto s = onDiagramPage();
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"Filtrele", [&] { s->Filter(); }},
        {"F2", [&] { s->FilterAction->trigger(); }},
        {"Hepsi", [&] { s->Hepsi(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The diagram page is selected again on each pass, because the previous case left the
        // screen on the list page.
        s->listAndTreeTabs->setCurrentWidget(s->horizontalTreePage);
        ASSERT_EQ(s->listAndTreeTabs->currentWidget(), s->horizontalTreePage);
        // Focus starts in a filter edit so that the move to the grid can be seen.
        s->surnameEdit->setFocus();
        c.act();
        EXPECT_EQ(s->listAndTreeTabs->currentWidget(), s->listPage);
        EXPECT_EQ(s->focusWidget(), s->listGrid);
        // Each of the three actions lists both persons from SetUp, since no criterion is set.
        EXPECT_EQ(s->QLIST.recordCount(), 2);
    }

    s->listAndTreeTabs->setCurrentWidget(s->horizontalTreePage);
    // The F5 action on a diagram page reaches the screen's diagram F5 hook exactly once.
    s->kartbulAction->trigger();
    EXPECT_EQ(s->diagramF5, 1);
    // The rebuild button calls RebuildDiagram exactly once.
    QTest::mouseClick(s->RebuildButton, Qt::LeftButton);
    EXPECT_EQ(s->rebuilds, 1);
}

} // namespace
