/*
 * Tests the panel that lays out one menu of a QMenuBar as labels in two columns, along with the
 * edit that drives it from the keyboard. MenuWindow builds a window with a bar, the panel and a
 * MenuPanelSearchEdit placed inside panel->content(). SixLabels adds a fixed menu of four left and
 * two right entries and logs their triggers and label clicks. Each test fills a menu with item()
 * and group(), calls MenuOlustur with the panel, the bar and the top menu's action, then checks
 * label placement, numbering, colours, selection moves and the order of signals.
 */
#include "controls/MenuPanel.h"
#include "ControlsTestUtil.h"

#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Stores the tag as the dynamic property "Tag", which is where the panel reads it. Tag -1 and tag
// 65 change how the panel handles the entry, and hidden entries are skipped.
QAction* item(QMenu* menu, const QString& caption, int tag = 0, bool visible = true)
{
    QAction* a = menu->addAction(caption);
    a->setProperty("Tag", tag);
    a->setVisible(visible);
    return a;
}

// The tag and visibility go on the submenu's menuAction(), since that action stands for the group
// in its parent menu.
QMenu* group(QMenu* parent, const QString& caption, int tag = 0, bool visible = true)
{
    QMenu* m = parent->addMenu(caption);
    m->menuAction()->setProperty("Tag", tag);
    m->menuAction()->setVisible(visible);
    return m;
}

// The main window's pieces: a menu bar, the panel and its keyboard edit.
struct MenuWindow {
    MenuWindow()
    {
        window.resize(700, 400);
        auto* layout = new QVBoxLayout(&window);
        bar = new QMenuBar(&window);
        layout->setMenuBar(bar);
        panel = new MenuPanel(&window);
        panel->setObjectName("ZYOzelMenu1");
        layout->addWidget(panel);
        // The edit's parent is content(), not the panel. A later test checks that MenuTemizle
        // leaves it alone.
        edit = new MenuPanelSearchEdit(panel->content());
        edit->setObjectName("ZYOzelEdit1");
        panel->setSearchEdit(edit);
    }
    // Splits the labels by x: a label at panel->RaporLeft is in the right column. Captions come
    // back in creation order.
    QStringList captions(bool right) const
    {
        QStringList out;
        for (MenuPanelLabel* l : panel->labels())
            if ((l->x() == panel->RaporLeft) == right)
                out << l->Caption();
        return out;
    }
    QWidget window;
    QMenuBar* bar;
    MenuPanel* panel;
    MenuPanelSearchEdit* edit;
};

} // namespace

TEST(MenuPanel, ReportGroupGoesToTheRightColumn)
{
    MenuWindow w;
    // Two plain items go to the left column. The separator is dropped, and the three entries under
    // the tag-65 group go to the right column.
    QMenu* kisi = w.bar->addMenu(QString::fromUtf8("Kişi"));
    item(kisi, QString::fromUtf8("Kişi Kart Kaydı"));
    item(kisi, QString::fromUtf8("Kişi Kartı &Arama"));
    kisi->addSeparator();
    QMenu* raporlar = group(kisi, "Raporlar", 65);
    item(raporlar, QString::fromUtf8("Alt Kuşak Soy Ağacı"));
    item(raporlar, QString::fromUtf8("Üst Kuşak Soy Ağacı"));
    item(raporlar, "Kuzen &&Kuşağı");

    w.panel->MenuOlustur(w.panel, w.bar, kisi->menuAction());
    const auto& labels = w.panel->labels();
    ASSERT_EQ(labels.size(), 5);
    EXPECT_EQ(w.panel->leftCount(), 2);
    EXPECT_EQ(w.panel->rightCount(), 3);
    // The left column sits at x 10 and the right at x 300. Rows start at y 10 and step by 33,
    // counted separately per column, and tags run from 1 to 5 in creation order.
    const QList<QPoint> at = {{10, 10}, {10, 43}, {300, 10}, {300, 43}, {300, 76}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(labels[i]->pos(), at[i]) << i;
        EXPECT_EQ(labels[i]->Tag(), i + 1);
        EXPECT_EQ(labels[i]->parentWidget(), w.panel->content());
    }
    // The first "&" of a caption is removed, so "&Arama" loses its accelerator mark and "&&"
    // becomes "&".
    EXPECT_EQ(labels[1]->Caption(), QString::fromUtf8("Kişi Kartı Arama"));
    EXPECT_EQ(labels[4]->Caption(), QString::fromUtf8("Kuzen &Kuşağı")); // only the first "&" goes
    // Left labels draw in maroon (128, 0, 0) and right labels in navy (0, 0, 128).
    EXPECT_EQ(labels[0]->font().family(), "Times New Roman");
    EXPECT_EQ(labels[0]->fontColor(), QColor(128, 0, 0));
    EXPECT_EQ(labels[2]->fontColor(), QColor(0, 0, 128));

    // Size from the font's metrics: caption + 2 by its height + 2.
    const QFontMetrics fm(w.panel->MenuFont);
    EXPECT_EQ(labels[0]->size(), QSize(fm.horizontalAdvance(labels[0]->Caption()) + 2, fm.height() + 2));
}

TEST(MenuPanel, SeparatorsInvisibleAndTagMinusOneEntries)
{
    MenuWindow w;
    QMenu* top = w.bar->addMenu("Top");
    item(top, "S1");
    item(top, "S2 gizli", 0, false);
    item(top, "S3 eksi", -1);
    QMenu* s4 = group(top, "S4");
    item(s4, "C1");
    s4->addSeparator();
    item(s4, "-");
    QMenu* c3 = group(s4, "C3 gizli", 0, false); // its own shown entries still count
    item(c3, "G1");
    item(c3, "G2 eksi", -1);
    item(s4, "C4 eksi", -1);
    QMenu* c6 = group(s4, "C6 rapor", 65); // not for the left column; its plain entries are
    item(c6, "X1");
    item(c6, "X2 rapor", 65);
    QMenu* s5 = group(top, "S5 gizli", 0, false); // a direct sub-entry that is hidden adds nothing
    item(s5, "H1");
    QMenu* s6 = group(top, "S6 eksi", -1);
    item(s6, "H2");
    QMenu* s7 = group(top, "S7 rapor gizli", 65, false);
    item(s7, "H3");
    QMenu* s8 = group(top, "S8 rapor", 65);
    item(s8, "R1");
    item(s8, "R2 rapor", 65);
    QMenu* r3 = group(s8, "R3 gizli", 0, false);
    item(r3, "RR1");
    item(s8, "R4 eksi", -1);
    s8->addSeparator();
    item(top, "S9 rapor", 65);
    item(top, "S10");

    w.panel->MenuOlustur(w.panel, w.bar, top->menuAction());
    // The left column holds S1, C1 and G1 from S4, X1 as the plain entry of a tag-65 subgroup, and
    // S10. Hidden S2, the tag -1 entries, the separator, the "-" item and the S5, S6 and S7
    // subtrees give nothing.
    EXPECT_EQ(w.captions(false), QStringList({"S1", "C1", "G1", "X1", "S10"}));
    // The right column holds the visible entries under a tag-65 group, including RR1 from the
    // hidden R3, plus S9 as a tag-65 entry of its own. R4 with tag -1 is left out.
    EXPECT_EQ(w.captions(true), QStringList({"R1", "R2 rapor", "RR1", "S9 rapor"}));
    EXPECT_EQ(w.panel->leftCount(), 5);
    EXPECT_EQ(w.panel->rightCount(), 4);
    // Rows count per column in creation order.
    EXPECT_EQ(w.panel->labels().last()->Caption(), "S10");
    // S10 is the fifth left label: 10 + 4 × 33 = 142.
    EXPECT_EQ(w.panel->labels().last()->y(), 10 + 4 * 33);
    EXPECT_EQ(w.panel->labels()[7]->Caption(), "S9 rapor"); // number 8: created before S10
    // S9 is the fourth right label, so its y is 109, yet it is number 8 in the list because the
    // list follows creation order.
    EXPECT_EQ(w.panel->labels()[7]->y(), 10 + 3 * 33);

    // An item without entries makes no labels; nothing given makes none either.
    QAction* lone = w.bar->addAction("Tek");
    w.panel->MenuOlustur(w.panel, w.bar, lone);
    EXPECT_TRUE(w.panel->labels().isEmpty());
    w.panel->MenuOlustur(w.panel, w.bar, nullptr);
    EXPECT_TRUE(w.panel->labels().isEmpty());
}

TEST(MenuPanel, IconsComeWithTheMainMenuAndWidenTheLabel)
{
    MenuWindow w;
    QMenu* top = w.bar->addMenu("Top");
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QAction* a = item(top, "Ikonlu");
    // A 16×16 red icon gives a known size and colour to check the label against.
    a->setIcon(QIcon(red));
    const QFontMetrics fm(w.panel->MenuFont);
    const int tw = fm.horizontalAdvance("Ikonlu");

    w.panel->MenuOlustur(w.panel, w.bar, top->menuAction());
    MenuPanelLabel* l = w.panel->labels().value(0);
    ASSERT_NE(l, nullptr);
    // When a bar is given, the label takes the icon: its width is 16 for the icon, plus a gap of
    // 10, plus the text, plus 2. Its height is the icon's 16 + 2.
    EXPECT_EQ(l->size(), QSize(16 + 10 + tw + 2, 16 + 2));
    EXPECT_EQ(ctl::grab(l).pixelColor(0, 0), QColor(Qt::red));

    // With a null bar, no icon is taken, and the size goes back to text + 2 by font height + 2.
    w.panel->MenuOlustur(w.panel, nullptr, top->menuAction());
    l = w.panel->labels().value(0);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->Glpyh().isNull());
    EXPECT_EQ(l->size(), QSize(tw + 2, fm.height() + 2));
}

namespace {
// 4 left and 2 right labels; their actions record the triggers.
struct SixLabels : MenuWindow {
    SixLabels()
    {
        top = bar->addMenu("Top");
        for (int i = 1; i <= 4; ++i)
            actions << item(top, QStringLiteral("Sol %1").arg(i));
        QMenu* r = group(top, "Raporlar", 65);
        for (int i = 5; i <= 6; ++i)
            actions << item(r, QStringLiteral("Sag %1").arg(i));
        for (QAction* a : actions)
            QObject::connect(a, &QAction::triggered, [this, a] { log << "trigger " + a->text(); });
        QObject::connect(panel, &MenuPanel::OnLabelClick,
                         [this](MenuPanelLabel* l) { log << "label " + l->Caption(); });
        panel->MenuOlustur(panel, bar, top->menuAction());
    }
    QMenu* top;
    QList<QAction*> actions;
    QStringList log;
};
} // namespace

TEST(MenuPanel, KeyboardMovesBetweenRowsAndColumns)
{
    SixLabels w;
    ASSERT_EQ(w.panel->leftCount(), 4);
    ASSERT_EQ(w.panel->rightCount(), 2);
    EXPECT_EQ(w.panel->selectedLabel(), nullptr); // nothing selected after a build
    ASSERT_TRUE(ctl::showActive(&w.window));
    w.edit->setFocus();
    ASSERT_TRUE(w.edit->hasFocus());
    // Focusing the edit shows the selection and starts it at number 1.
    EXPECT_TRUE(w.panel->selectionShown());
    EXPECT_EQ(w.panel->selectedNumber(), 1);

    struct Case {
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int to;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier;
    // Right from a left row goes to the same right row (2 → 6), or to 5 below the two right rows.
    // Left from the right goes to the same row (6 → 2), and sideways moves toward the edge stay
    // put. Home and End go to their column's first and last label. Down and Up run through all six
    // in order and wrap (4 → 5, 6 → 1, 1 → 6). Ctrl+Home and Ctrl+End go to 1 and 6.
    const Case cases[] = {
        {2, Qt::Key_Right, none, 6}, {3, Qt::Key_Right, none, 5}, {4, Qt::Key_Right, none, 5},
        {5, Qt::Key_Right, none, 5}, {6, Qt::Key_Left, none, 2},  {5, Qt::Key_Left, none, 1},
        {2, Qt::Key_Left, none, 2},  {2, Qt::Key_End, none, 4},   {5, Qt::Key_End, none, 6},
        {6, Qt::Key_Home, none, 5},  {3, Qt::Key_Home, none, 1},  {6, Qt::Key_Down, none, 1},
        {4, Qt::Key_Down, none, 5},  {1, Qt::Key_Up, none, 6},    {5, Qt::Key_Up, none, 4},
        {6, Qt::Key_Home, ctrl, 1},  {2, Qt::Key_End, ctrl, 6},   {5, Qt::Key_Home, ctrl, 1},
    };
    for (const Case& c : cases) {
        w.panel->selectNumber(c.from);
        QTest::keyClick(w.edit, c.key, c.mods);
        EXPECT_EQ(w.panel->selectedNumber(), c.to) << "from " << c.from << " key " << c.key;
        EXPECT_EQ(w.panel->selectedLabel(), w.panel->labels()[c.to - 1]);
    }
    // The panel consumes the keys, so nothing gets typed into the edit.
    EXPECT_TRUE(w.edit->text().isEmpty());

    // Losing the focus hides the selection; coming back keeps the selected label.
    w.panel->selectNumber(3);
    w.window.setFocus();
    w.edit->clearFocus();
    EXPECT_FALSE(w.panel->selectionShown());
    w.edit->setFocus();
    EXPECT_TRUE(w.panel->selectionShown());
    EXPECT_EQ(w.panel->selectedNumber(), 3);
}

TEST(MenuPanel, SideKeysStayPutWithOneColumn)
{
    MenuWindow w;
    QMenu* top = w.bar->addMenu("Top");
    item(top, "A");
    item(top, "B");
    w.panel->MenuOlustur(w.panel, w.bar, top->menuAction());
    ASSERT_TRUE(ctl::showActive(&w.window));
    w.edit->setFocus();
    w.panel->selectNumber(2);
    // With only one column, Left and Right leave 2 selected, and Down from the last label wraps to
    // 1.
    QTest::keyClick(w.edit, Qt::Key_Right);
    EXPECT_EQ(w.panel->selectedNumber(), 2);
    QTest::keyClick(w.edit, Qt::Key_Left);
    EXPECT_EQ(w.panel->selectedNumber(), 2);
    QTest::keyClick(w.edit, Qt::Key_Down);
    EXPECT_EQ(w.panel->selectedNumber(), 1);
}

TEST(MenuPanel, EnterAndMouseClickRunTheEntryAfterOnLabelClick)
{
    SixLabels w;
    ASSERT_TRUE(ctl::showActive(&w.window));
    w.edit->setFocus();
    w.panel->selectNumber(6);
    // Enter emits OnLabelClick first and then triggers the label's action.
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_EQ(w.log, QStringList({"label Sag 6", "trigger Sag 6"}));

    // A mouse press focuses the edit and selects the pressed label; the release clicks it.
    w.log.clear();
    w.window.setFocus();
    MenuPanelLabel* third = w.panel->labels()[2];
    // The press alone focuses the edit and selects label 3 but logs nothing. The click happens on
    // release.
    QTest::mousePress(third, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(w.panel->selectedNumber(), 3);
    EXPECT_TRUE(w.log.isEmpty());
    QTest::mouseRelease(third, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(w.log, QStringList({"label Sol 3", "trigger Sol 3"}));

    // Released outside the label: no click.
    w.log.clear();
    QTest::mousePress(third, Qt::LeftButton, {}, QPoint(3, 3));
    // A release at x -50, outside the label, does not count as a click.
    QTest::mouseRelease(third, Qt::LeftButton, {}, QPoint(-50, 3));
    EXPECT_TRUE(w.log.isEmpty());
}

TEST(MenuPanel, SelectedLabelDrawsOnSelectedColor)
{
    SixLabels w;
    ASSERT_TRUE(ctl::showActive(&w.window));
    w.edit->setFocus();
    w.panel->selectNumber(2);
    // The selected label is drawn on blue with no maroon text, while a plain label shows maroon
    // text and no blue.
    auto blue = [](QColor c) { return c == QColor(Qt::blue); };
    auto maroon = [](QColor c) { return c == QColor(128, 0, 0); };
    const QImage selected = ctl::grab(w.panel->labels()[1]);
    const QImage plain = ctl::grab(w.panel->labels()[0]);
    ctl::save(w.panel->labels()[1], "ozel_label_selected");
    ctl::save(&w.window, "ozel_menu");
    EXPECT_GT(ctl::countPixels(selected, selected.rect(), blue), 50);
    EXPECT_EQ(ctl::countPixels(selected, selected.rect(), maroon), 0);
    EXPECT_EQ(ctl::countPixels(plain, plain.rect(), blue), 0);
    EXPECT_GT(ctl::countPixels(plain, plain.rect(), maroon), 10);

    // Hidden selection: drawn like the others.
    w.panel->showSelection(false);
    const QImage hidden = ctl::grab(w.panel->labels()[1]);
    EXPECT_EQ(ctl::countPixels(hidden, hidden.rect(), blue), 0);
}

TEST(MenuPanel, MenuTemizleResetsAndARebuildFromAClickIsSafe)
{
    SixLabels w;
    ASSERT_TRUE(ctl::showActive(&w.window));
    w.edit->setFocus();
    w.panel->selectNumber(4);
    // MenuTemizle empties the list and both counts, and puts the selection number back to 1 with
    // no label behind it.
    w.panel->MenuTemizle();
    EXPECT_TRUE(w.panel->labels().isEmpty());
    EXPECT_EQ(w.panel->leftCount(), 0);
    EXPECT_EQ(w.panel->rightCount(), 0);
    EXPECT_EQ(w.panel->selectedNumber(), 1);
    EXPECT_EQ(w.panel->selectedLabel(), nullptr);
    // The labels only leave content() once DeferredDelete events are delivered, which shows they
    // are removed with deleteLater.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.panel->content()->findChildren<MenuPanelLabel*>().isEmpty());
    EXPECT_EQ(w.edit->parentWidget(), w.panel->content()); // the edit is not the panel's to destroy

    // Keys with no labels fall through to the edit.
    QTest::keyClick(w.edit, Qt::Key_Down);
    EXPECT_EQ(w.panel->selectedLabel(), nullptr);

    // An entry that rebuilds the panel from its own label's click.
    w.panel->MenuOlustur(w.panel, w.bar, w.top->menuAction());
    // Rebuilding from the trigger of the clicked label's own action must not destroy that label
    // while its click is still running. The label is gone after the deferred deletes, and six new
    // labels replace it.
    QObject::connect(w.actions[0], &QAction::triggered, w.panel,
                     [&] { w.panel->MenuOlustur(w.panel, w.bar, w.top->menuAction()); });
    QPointer<MenuPanelLabel> first = w.panel->labels()[0];
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(3, 3));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(w.panel->labels().size(), 6);
    EXPECT_EQ(w.panel->content()->findChildren<MenuPanelLabel*>().size(), 6);
}

TEST(MenuPanel, OSVistaHidesThePanelWhileBuildingAndTheEditSitsOffScreen)
{
    MenuWindow w;
    QMenu* top = w.bar->addMenu("Top");
    item(top, "A");
    item(top, "B");
    bool visibleDuringBuild = true;
    // OSVista is set before the build, so MenuOlustur takes that path.
    w.panel->OSVista = true;
    ASSERT_TRUE(ctl::showActive(&w.window));
    // Labels are added in the middle of the build: look at the panel from there.
    struct Probe : QObject {
        MenuPanel* panel;
        bool* seen;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // ChildAdded fires on content() as each label is added, recording whether the panel
            // was visible at that moment.
            if (e->type() == QEvent::ChildAdded)
                *seen = panel->isVisible();
            return false;
        }
    } probe;
    probe.panel = w.panel;
    probe.seen = &visibleDuringBuild;
    w.panel->content()->installEventFilter(&probe);
    w.panel->MenuOlustur(w.panel, w.bar, top->menuAction());
    EXPECT_FALSE(visibleDuringBuild);
    EXPECT_TRUE(w.panel->isVisible());
    // With OSVista set, the edit is moved to (-1000, 20) and made 10 px wide, which puts it
    // off-screen, and it is linked to the panel.
    EXPECT_EQ(w.edit->geometry().topLeft(), QPoint(-1000, 20));
    EXPECT_EQ(w.edit->width(), 10);
    EXPECT_EQ(w.edit->menuPanel(), w.panel);
}

TEST(MenuPanel, LabelEventsReachThePanelAfterTheSelection)
{
    SixLabels w;
    QStringList seen;
    QObject::connect(w.panel, &MenuPanel::OnLabelMouseDown, [&](MenuPanelLabel* l, Qt::MouseButton) {
        seen << QStringLiteral("down %1 selected %2 focus %3")
                    .arg(l->Tag())
                    .arg(w.panel->selectedNumber())
                    .arg(w.edit->hasFocus());
    });
    QObject::connect(w.panel, &MenuPanel::OnLabelMouseUp,
                     [&](MenuPanelLabel* l, Qt::MouseButton) { seen << QStringLiteral("up %1").arg(l->Tag()); });
    QObject::connect(w.panel, &MenuPanel::OnLabelMouseEnter,
                     [&](MenuPanelLabel* l) { seen << QStringLiteral("enter %1").arg(l->Tag()); });
    QObject::connect(w.panel, &MenuPanel::OnLabelMouseLeave,
                     [&](MenuPanelLabel* l) { seen << QStringLiteral("leave %1").arg(l->Tag()); });
    ASSERT_TRUE(ctl::showActive(&w.window));
    w.window.setFocus();
    MenuPanelLabel* fifth = w.panel->labels()[4];
    EXPECT_EQ(fifth->property("Tag").toInt(), 5);
    // The enter event is built and sent by hand so that OnLabelMouseEnter can be observed.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(fifth->mapToGlobal(QPoint(2, 2))));
    QApplication::sendEvent(fifth, &enter);
    QTest::mouseClick(fifth, Qt::LeftButton, {}, QPoint(3, 3));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(fifth, &leave);
    // When the mouse-down signal arrives, label 5 is already selected and the edit already has
    // focus ("focus 1"). Up and leave follow in order.
    EXPECT_EQ(seen, QStringList({"enter 5", "down 5 selected 5 focus 1", "up 5", "leave 5"}));
    EXPECT_EQ(w.log, QStringList({"label Sag 5", "trigger Sag 5"}));
}

TEST(MenuPanel, EmptyPanelShowsNoSelectionAndLostPartnersAreDropped)
{
    MenuWindow w;
    ASSERT_TRUE(ctl::showActive(&w.window));
    w.edit->setFocus();
    EXPECT_FALSE(w.panel->selectionShown()); // no labels: nothing to show
    EXPECT_EQ(w.panel->selectedLabel(), nullptr);
    QTest::keyClick(w.edit, Qt::Key_Return); // and Enter has nothing to click

    // A label made by hand has no entry behind it: Enter selects nothing to run.
    MenuPanelLabel* bare = w.panel->NewLabel();
    EXPECT_EQ(bare->Tag(), 1);
    EXPECT_EQ(bare->parentWidget(), w.panel->content());
    w.panel->selectNumber(1);
    int clicks = 0;
    QObject::connect(w.panel, &MenuPanel::OnLabelClick, [&] { ++clicks; });
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_EQ(clicks, 0);

    // Deleting either partner clears the other's pointer. The new edit is linked through
    // setMenuPanel, and after the panel is deleted its keys no longer reach any panel.
    delete w.edit;
    EXPECT_EQ(w.panel->searchEdit(), nullptr);
    auto* edit = new MenuPanelSearchEdit(&w.window);
    edit->setMenuPanel(w.panel);
    EXPECT_EQ(w.panel->searchEdit(), edit);
    delete w.panel;
    EXPECT_EQ(edit->menuPanel(), nullptr);
    QTest::keyClick(edit, Qt::Key_Down); // a plain edit now
    delete edit;
}
