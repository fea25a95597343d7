// The three tree screens on a real embedded database: the diagram page builds the chosen
// person's tree on the panel, keeps it while the person stays, rebuilds on request, zooms, saves
// the picture, opens a box's card, and opens drawn when another screen asks for one person.
#include "PersonDb.h"
#include "ModalDialogs.h"
#include "TestSupport.h"

#include "data/DataModule.h"
#include "diagrams/BySpouseScreen.h"
#include "diagrams/DescendantScreen.h"
#include "diagrams/AncestorScreen.h"
#include "diagrams/LegendShapes.h"
#include "controls/FlatButton.h"
#include "familydb/share/ShareFamilyDb.h"
#include "persons/ShareDialog.h"
#include "lists/PersonListScreen.h"
#include "persons/PersonCard.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Turns UTF-8 literals into QString, so names and messages with Turkish letters (ş, ı, ö) compare
// equal to what the screens hold.
QString u(const char* s) { return QString::fromUtf8(s); }

//   Ali + Ayşe: Can, Elif        Can + Zeynep: Emre
class DiagramScreens : public ::testing::Test {
protected:
    // The order of the add calls matters: each call looks up the father, mother and spouse among
    // the names already stored, and a name not yet added yields key 0.
    void SetUp() override
    {
        add("Ali", "0");
        add("Ayşe", "1", nullptr, nullptr, "Ali");
        add("Can", "0", "Ali", "Ayşe");
        add("Elif", "1", "Ali", "Ayşe");
        add("Zeynep", "1");
        add("Emre", "0", "Can", "Zeynep");
        // Runs only after all six people are stored in the database.
        RegisterDiagramScreens();
    }
    // Stores a person with the family name Yıldız and records the new key under the first name, so
    // tests reach people by name; for example, add("Can", "0", "Ali", "Ayşe") passes the keys
    // stored by the two earlier calls.
    void add(const char* ad, const char* gender, const char* father = nullptr, const char* mother = nullptr,
             const char* spouse = nullptr)
    {
        // A null name gives 0, and so does a name missing from keys, because QHash::value returns
        // a default-constructed value.
        auto k = [&](const char* n) { return n ? keys.value(u(n)) : 0; };
        keys.insert(u(ad), db.addPerson(u(ad), u("Yıldız"), u(gender), k(father), k(mother), k(spouse)));
    }
    // Every diagram test calls this first: a fixed 1000 by 700 size, the filter run to fill the
    // list, then the list's row set to the person. A failed ASSERT here returns only from open,
    // not from the calling test.
    template <typename Screen> void open(Screen& s, const char* person)
    {
        s.resize(1000, 700);
        s.show();
        s.Filter();
        ASSERT_TRUE(s.QLIST.locate(u("BLKISIKODU"), keys.value(u(person))));
    }
    // Returns the keys of the boxes in layout order, or an empty list while the screen has no
    // panel, so one comparison checks both the tree and its order.
    static QList<qint64> boxKeys(const DiagramScreen& s)
    {
        QList<qint64> out;
        if (s.panel())
            for (const DiagramBox& b : s.panel()->layout().boxes())
                out << b.key;
        return out;
    }
    PersonDb db;
    // Supplies queued file names and message answers to the screens and records the messages they
    // show. Tests push entries before the call that uses them.
    FakeDialogService dialogs;
    // Maps each first name to the key the database gave it.
    QHash<QString, qint64> keys;
};

TEST_F(DiagramScreens, TheDiagramPageDrawsThePersonsTreeAndKeepsIt)
{
    DescendantScreen s;
    open(s, "Ali");
    s.listAndTreeTabs->setCurrentWidget(s.horizontalTreePage);
    ASSERT_TRUE(s.panel());
    // The expected order puts Can's son Emre before Can's sister Elif, so a child's subtree comes
    // before that child's next sibling.
    EXPECT_EQ(boxKeys(s), (QList<qint64>{keys["Ali"], keys["Can"], keys["Emre"], keys["Elif"]}));
    EXPECT_TRUE(s.panel()->layout().boxes()[0].description.startsWith(u("Ali Yıldız\r\n")));
    EXPECT_EQ(s.diagramScrollArea->widget(), s.panel());

    // Zoom, a collapsed box; away and back on the same person: the same diagram.
    s.zoomSpinBox->setValue(150);
    // The checks below read the layout's zoom. The value typed in the spin box reaches the layout
    // through ApplyTypedZoom.
    s.ApplyTypedZoom();
    EXPECT_EQ(s.panel()->layout().zoom(), 150);
    const TreePanel* first = s.panel();
    s.listAndTreeTabs->setCurrentWidget(s.listPage);
    s.listAndTreeTabs->setCurrentWidget(s.horizontalTreePage);
    // The panel pointer is unchanged after leaving the tree page and coming back while the list
    // stays on the same person, so the diagram was kept rather than rebuilt.
    EXPECT_EQ(s.panel(), first);
    EXPECT_EQ(s.panel()->layout().zoom(), 150);

    // Another person: a new diagram at 100 percent.
    s.listAndTreeTabs->setCurrentWidget(s.listPage);
    // A different current person means the next visit to the tree page builds a new diagram rooted
    // at Can, with the zoom reset to 100.
    ASSERT_TRUE(s.QLIST.locate(u("BLKISIKODU"), keys["Can"]));
    s.listAndTreeTabs->setCurrentWidget(s.horizontalTreePage);
    EXPECT_EQ(boxKeys(s), (QList<qint64>{keys["Can"], keys["Emre"]}));
    EXPECT_EQ(s.zoomSpinBox->value(), 100);
    EXPECT_EQ(s.panel()->layout().zoom(), 100);

    // F5 on the diagram page zooms in here.
    ASSERT_EQ(s.kartbulAction->shortcut(), QKeySequence(Qt::Key_F5));
    // On this screen the F5 action steps the zoom by ten, from 100 to 110. On the ancestor screen
    // the same action rebuilds the tree instead.
    s.kartbulAction->trigger();
    EXPECT_EQ(s.zoomSpinBox->value(), 110);
    EXPECT_EQ(s.panel()->layout().zoom(), 110);

    // The grab is saved only for inspection; nothing checks its pixels beyond the image not being
    // null.
    const QImage shot = s.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    shot.save(db.home().path() + "alt_kusak.png");
}

TEST_F(DiagramScreens, AncestorsAndBySpouse)
{
    AncestorScreen up;
    open(up, "Emre");
    up.listAndTreeTabs->setCurrentWidget(up.horizontalTreePage);
    // The expected order is Emre, then his father Can and Can's parents Ali and Ayşe, and only
    // then Emre's mother Zeynep: the father's line is complete before the mother appears.
    EXPECT_EQ(boxKeys(up), (QList<qint64>{keys["Emre"], keys["Can"], keys["Ali"], keys["Ayşe"], keys["Zeynep"]}));
    // A changed name shows only after a rebuild; F5 rebuilds here and keeps the zoom typed.
    db.exec(u("UPDATE KISI SET AD='Cemal' WHERE BLKISIKODU=") + QString::number(keys["Can"]));
    up.listAndTreeTabs->setCurrentWidget(up.listPage);
    // Coming back to the tree page on the same person keeps the old diagram, so the old name still
    // shows.
    up.listAndTreeTabs->setCurrentWidget(up.horizontalTreePage);
    EXPECT_TRUE(up.panel()->layout().boxes()[1].description.startsWith(u("Can ")));
    up.zoomSpinBox->setValue(130);
    // The spin box holds 130 without ApplyTypedZoom ever being called, yet the rebuilt layout has
    // that zoom: a rebuild takes the value typed.
    up.kartbulAction->trigger(); // F5
    EXPECT_TRUE(up.panel()->layout().boxes()[1].description.startsWith(u("Cemal ")));
    EXPECT_EQ(up.panel()->layout().zoom(), 130);

    BySpouseScreen es;
    open(es, "Ali");
    es.listAndTreeTabs->setCurrentWidget(es.horizontalTreePage);
    // Ali (spouse colour), Ayşe as his wife, their children, Can's wife Zeynep and their son.
    ASSERT_EQ(boxKeys(es),
              (QList<qint64>{keys["Ali"], keys["Ayşe"], keys["Can"], keys["Zeynep"], keys["Emre"], keys["Elif"]}));
    // The first box, Ali, has kind 2, his wife has 3, and their child has the ordinary kind 0.
    EXPECT_EQ(es.panel()->layout().boxes()[0].kind, 2);
    EXPECT_EQ(es.panel()->layout().boxes()[1].kind, 3);
    EXPECT_EQ(es.panel()->layout().boxes()[2].kind, 0);
    // The legend takes the stored colours.
    auto* shape = qobject_cast<LegendShape*>(es.legendShape(u("ShapeEBAYAN")));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->brushStored(), 215u);
}

TEST_F(DiagramScreens, AnEmptyListSaysSoAndKeepsTheListInFront)
{
    DescendantScreen s;
    s.show();
    s.NameEdit->setText(u("Yok Böyle Biri"));
    s.Filter();
    // Cleared so that only the message caused by the page switch is counted.
    dialogs.messages.clear();
    s.listAndTreeTabs->setCurrentWidget(s.horizontalTreePage);
    // The switch is refused and the list page stays in front, because the filter matched nobody
    // and there is no person to draw.
    EXPECT_EQ(s.listAndTreeTabs->currentWidget(), s.listPage);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.lastText(), u("Listede Kayıt Yok !"));
    EXPECT_FALSE(s.panel());
}

TEST_F(DiagramScreens, SavingThePictureGivesTheBitmapAndItsPieces)
{
    DescendantScreen s;
    open(s, "Ali");
    s.listAndTreeTabs->setCurrentWidget(s.horizontalTreePage);
    const QString name = db.home().path() + "Aile";
    // The name the save dialog returns. Without an extension, the bitmap gets ".Bmp" and its
    // pieces go into a folder of the same name, numbered from 001.
    dialogs.files.push_back(name);
    s.SaveAsPicture();
    EXPECT_TRUE(QFileInfo::exists(name + ".Bmp"));
    EXPECT_TRUE(QFileInfo::exists(name + "/Aile001.Bmp"));
    // Other kinds by the chosen name's extension.
    dialogs.files.push_back(name + ".svg");
    // The file format follows the extension of the returned name, here an SVG drawing.
    s.SaveAsOtherFile();
    EXPECT_TRUE(QFileInfo::exists(name + ".svg"));
    // A folder that cannot be made: the message, nothing else.
    dialogs.messages.clear();
    // No folder can be made below /dev/null, a device file. The screen reports the failure as a
    // message rather than letting the exception escape.
    dialogs.files.push_back("/dev/null/yok/Aile");
    s.SaveAsPicture();
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.lastText().contains(u("yazılamadı"))) << dialogs.lastText().toStdString();
}

TEST_F(DiagramScreens, SavingAZoomedDiagramAsksForItsSize)
{
    DescendantScreen s;
    open(s, "Ali");
    s.listAndTreeTabs->setCurrentWidget(s.horizontalTreePage);
    const QString dir = db.home().path();
    // At 100 % there is nothing to ask.
    dialogs.messages.clear();
    dialogs.files.push_back(dir + "yuzde100.png");
    s.SaveAsOtherFile();
    EXPECT_TRUE(dialogs.messages.empty());
    const QSize actual = QImage(dir + "yuzde100.png").size();
    ASSERT_FALSE(actual.isEmpty());

    s.zoomSpinBox->setValue(250);
    s.ApplyTypedZoom();
    const QSize onScreen = s.panel()->painter().drawnSize();
    // At 250 percent the drawing is more than twice as wide as the 100 percent file, so the sizes
    // expected for the "yes" and "no" answers cannot be mistaken for each other.
    ASSERT_GT(onScreen.width(), actual.width() * 2);
    struct Case {
        MsgButton answer;
        const char* file;
        QSize size; // empty: no file
    } cases[] = {{MbYes, "evet.png", actual}, {MbNo, "hayir.png", onScreen}, {MbCancel, "iptal.png", QSize()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        dialogs.messages.clear();
        // One answer is consumed by the single question the save asks. Yes saves at the 100
        // percent size, No at the on-screen size, and Cancel writes no file.
        dialogs.answers.push_back(c.answer);
        dialogs.files.push_back(dir + c.file);
        s.SaveAsOtherFile();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(dialogs.lastText().contains(u("%250"))) << dialogs.lastText().toStdString();
        EXPECT_TRUE(dialogs.lastText().contains(u("%100"))) << dialogs.lastText().toStdString();
        // An empty expected size marks the cancelled case, where the file must not exist.
        if (c.size.isEmpty())
            EXPECT_FALSE(QFileInfo::exists(dir + c.file));
        else
            EXPECT_EQ(QImage(dir + c.file).size(), c.size);
        // The screen stays as it was.
        EXPECT_EQ(s.panel()->layout().zoom(), 250);
        EXPECT_EQ(s.panel()->painter().drawnSize(), onScreen);
    }
}

TEST_F(DiagramScreens, ThePrintPreviewOpensLargeEnoughToRead)
{
    DescendantScreen s;
    open(s, "Ali");
    s.listAndTreeTabs->setCurrentWidget(s.horizontalTreePage);
    QSize preview;
    // Runs when the next print preview opens modally: it records the dialog's size, then rejects
    // the dialog so PrintDiagram returns.
    testenv::onNextModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
        preview = dialog->size();
        dialog->reject();
    });
    s.PrintDiagram();
    const QRect screen = s.screen()->availableGeometry();
    // Integer arithmetic: for a screen 1920 wide, the preview needs at least 1920 * 8 / 10 = 1536.
    EXPECT_GE(preview.width(), screen.width() * 8 / 10);
    EXPECT_GE(preview.height(), screen.height() * 8 / 10);
}

TEST_F(DiagramScreens, ADoubleClickOpensTheBoxsCardAndTheToggleCollapses)
{
    DescendantScreen s;
    open(s, "Ali");
    s.listAndTreeTabs->setCurrentWidget(s.horizontalTreePage);
    TreePanel* panel = s.panel();
    const QRect can = panel->layout().boxRect(1);
    // Sets up rejection of the next person card and gives access to the key that card was opened
    // for.
    const auto shown = testenv::rejectNextPersonCard();
    // Five pixels inside the top-left corner of box 1, Can's box, so the click lands on the box
    // and not on its border.
    QTest::mouseDClick(panel, Qt::LeftButton, {}, can.topLeft() + QPoint(5, 5));
    EXPECT_EQ(shown->toLongLong(), keys["Can"]);
    EXPECT_EQ(s.panel(), panel); // no rebuild after the card

    // Clicking Can's collapse toggle folds his subtree: his box is marked not expanded, and box 2,
    // his son Emre, is hidden.
    const QPoint toggle = panel->layout().toggleRect(1).center();
    QTest::mouseClick(panel, Qt::LeftButton, {}, toggle);
    EXPECT_FALSE(panel->layout().boxes()[1].expanded);
    EXPECT_FALSE(panel->layout().boxes()[2].visible);
}

TEST_F(DiagramScreens, OpenedForOnePersonFromTheList)
{
    PersonListScreen list;
    list.show();
    list.Filter();
    ASSERT_TRUE(list.QLIST.locate(u("BLKISIKODU"), keys["Can"]));
    QList<qint64> drawn;
    bool onDiagramPage = false;
    // The list opens the ancestor screen modally. This callback runs while it is open, so it sees
    // the diagram already drawn before the screen is dismissed.
    testenv::onNextModal<AncestorScreen>([&](AncestorScreen* screen) {
        drawn = boxKeys(*screen);
        onDiagramPage = screen->listAndTreeTabs->currentWidget() == screen->horizontalTreePage;
        screen->reject();
    });
    list.OpenScreenForPerson(PersonScreen::Ancestors);
    EXPECT_TRUE(onDiagramPage);
    EXPECT_EQ(drawn, (QList<qint64>{keys["Can"], keys["Ali"], keys["Ayşe"]}));
}

// "Aile Sitesi..." on the diagram page opens the share window set to the tree on screen: its
// person, descendants or ancestors, and as many generations as the tree shows, so that the page
// takes every person of the diagram.
TEST_F(DiagramScreens, TheShareButtonTakesTheTreeOnScreen)
{
    DescendantScreen down;
    AncestorScreen up;
    BySpouseScreen bySpouse;
    const struct {
        DiagramScreen* screen;
        const char* person;
        ShareSelection selection;
        int generations;
    } cases[] = {
        {&down, "Ali", ShareSelection::Descendants, 2},
        {&up, "Emre", ShareSelection::Ancestors, 2},
        // A wife's box between a man and his children: Ali, Ayşe, Can, Zeynep, Emre.
        {&bySpouse, "Ali", ShareSelection::Descendants, 2},
    };
    // Loaded once and shared by all three cases, since the share selection is computed from it and
    // not from the screens.
    const ShareFamily family = LoadShareFamily(db.module().DB_KUSAK, db.module().TR_KUSAK);
    for (const auto& c : cases) {
        DiagramScreen& s = *c.screen;
        SCOPED_TRACE(s.objectName().toStdString());
        open(s, c.person);
        s.listAndTreeTabs->setCurrentWidget(s.horizontalTreePage);
        ASSERT_TRUE(s.panel());
        // The share button is looked up by its object name inside the diagram tools panel.
        auto* button = s.diagramToolsPanel->findChild<FlatButton*>(u("AileSitesiButton"));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->Caption(), u("Aile Sitesi..."));
        bool seen = false;
        ShareOptions chosen;
        testenv::onNextModal<ShareDialog>([&](ShareDialog* d) {
            seen = true;
            EXPECT_EQ(d->person(), keys.value(u(c.person)));
            EXPECT_EQ(d->personEdit->text(), u(c.person) + u(" Yıldız"));
            EXPECT_EQ(d->generationsSpin->value(), c.generations);
            EXPECT_TRUE(d->generationsSpin->isEnabled());
            chosen = d->options();
            d->reject();
        });
        button->click();
        ASSERT_TRUE(seen);
        EXPECT_EQ(chosen.selection, c.selection);
        EXPECT_EQ(chosen.center, keys.value(u(c.person)));
        // Every key drawn in the diagram must be among the keys the share options select. The
        // selection may contain more people than the diagram.
        const QList<qint64> shared = ShareSelectedKeys(family, chosen);
        for (qint64 key : boxKeys(s))
            EXPECT_TRUE(shared.contains(key)) << key;
        // Each screen is closed before the next case opens its own.
        s.close();
    }
}

// A person with every ancestor five generations back (32 boxes in the ancestor tree's last row)
// and twelve children: both trees far wider than the view.
class WideTrees : public DiagramScreens {
protected:
    // Builds a full ancestry by recursion, storing the father's line and then the mother's line
    // before the person. Depth 5 stores 2^6 − 1 = 63 people, with 32 in the oldest row. Adding "B"
    // for fathers and "A" for mothers at each level keeps every name different, for example KökBA.
    qint64 ancestry(int generations, const QString& name, const char* gender)
    {
        if (generations == 0)
            return db.addPerson(name, u("Yıldız"), u(gender));
        const qint64 father = ancestry(generations - 1, name + u("B"), "0");
        const qint64 mother = ancestry(generations - 1, name + u("A"), "1");
        return db.addPerson(name, u("Yıldız"), u(gender), father, mother);
    }
    void SetUp() override
    {
        DiagramScreens::SetUp();
        // The root is a man with five generations of ancestors above him.
        root = ancestry(5, u("Kök"), "0");
        // The fourth argument is the father, so all twelve children are the root's sons.
        for (int i = 0; i < 12; ++i)
            db.addPerson(u("Çocuk%1").arg(i), u("Yıldız"), u("0"), root);
    }
    // The box of the person, on the part of the panel the area shows.
    static bool inView(const DiagramScreen& s, int box)
    {
        // False when there is no panel or when the index is negative; otherwise true when the
        // box's rectangle meets the visible part of the panel.
        const TreePanel* panel = s.panel();
        return panel && box >= 0 && panel->layout().boxRect(box).intersects(panel->visibleRect());
    }
    static void zoomTo(DiagramScreen& s, int percent)
    {
        s.zoomSpinBox->setValue(percent);
        s.ApplyTypedZoom();
    }
    qint64 root = 0;
};

TEST_F(WideTrees, ATreeOpensOnItsPersonAndZoomingKeepsThePersonInView)
{
    // Opened for one person from the list, as the ancestor tree is: drawn before its page shows.
    PersonListScreen list;
    list.show();
    list.Filter();
    ASSERT_TRUE(list.QLIST.locate(u("BLKISIKODU"), root));
    bool opened = false;
    testenv::onNextModal<AncestorScreen>([&](AncestorScreen* up) {
        opened = true;
        ASSERT_TRUE(up->panel());
        // 63 boxes: the root and his 62 ancestors. The panel is more than twice the viewport's
        // width, so the view has to scroll.
        ASSERT_EQ(up->panel()->layout().boxes().size(), 63u);
        ASSERT_GT(up->panel()->width(), up->diagramScrollArea->viewport()->width() * 2);
        testenv::saveShot(up, QStringLiteral("ancestors_opened.png"));
        EXPECT_TRUE(inView(*up, 0)) << "the tree opened away from its person";
        zoomTo(*up, 1000);
        testenv::saveShot(up, QStringLiteral("ancestors_1000.png"));
        EXPECT_TRUE(inView(*up, 0)) << "at 1000 % the person left the view";
        zoomTo(*up, 10);
        EXPECT_TRUE(inView(*up, 0));
        up->reject();
    });
    list.OpenScreenForPerson(PersonScreen::Ancestors);
    EXPECT_TRUE(opened);

    // Its page shown by the user: the same. A box clicked becomes the one zooming keeps.
    DescendantScreen down;
    open(down, "Ali");
    // open first selects Ali; the list's row is then moved to the root before the tree page is
    // shown.
    ASSERT_TRUE(down.QLIST.locate(u("BLKISIKODU"), root));
    down.listAndTreeTabs->setCurrentWidget(down.horizontalTreePage);
    ASSERT_TRUE(down.panel());
    ASSERT_GT(down.panel()->width(), down.diagramScrollArea->viewport()->width());
    EXPECT_TRUE(inView(down, 0));
    const int last = int(down.panel()->layout().boxes().size()) - 1;
    // Scrolls to the far right so that the last box can be seen and clicked. The click makes it
    // the chosen box, which zooming keeps in view instead of box 0.
    down.diagramScrollArea->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    ASSERT_TRUE(inView(down, last));
    QTest::mouseClick(down.panel(), Qt::LeftButton, {}, down.panel()->layout().boxRect(last).center());
    EXPECT_EQ(down.panel()->chosenBox(), last);
    zoomTo(down, 1000);
    EXPECT_TRUE(inView(down, last)) << "zooming lost the box last clicked";
    zoomTo(down, 100);
    EXPECT_TRUE(inView(down, last));
}

} // namespace

namespace {

TEST_F(DiagramScreens, TheBySpouseFilterPanelFoldsAwayOnItsSplitter)
{
    BySpouseScreen s;
    open(s, "Ali");
    auto* splitter = s.findChild<QSplitter*>(u("JvNetscapeSplitter1"));
    ASSERT_TRUE(splitter);
    EXPECT_EQ(splitter->widget(0), s.filterPanel);
    EXPECT_EQ(s.filterPanel->objectName(), u("PanelSOL"));
    EXPECT_EQ(splitter->handle(1)->toolTip(), u("Filtreleme Kriterlerini Gizle"));
    // The filter panel's open width, kept so the second double-click can be checked to restore
    // exactly this width.
    const int open = splitter->sizes().value(0);
    ASSERT_GT(open, 0);
    // The first double-click on the handle folds the filter panel to zero width, and the second
    // brings back its earlier width.
    QTest::mouseDClick(splitter->handle(1), Qt::LeftButton);
    EXPECT_EQ(splitter->sizes().value(0), 0);
    QTest::mouseDClick(splitter->handle(1), Qt::LeftButton);
    EXPECT_EQ(splitter->sizes().value(0), open);
}

} // namespace
