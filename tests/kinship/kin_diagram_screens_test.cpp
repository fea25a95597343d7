// The second-degree relatives and cousins screens on a real embedded database: the grid under
// the list with its labels, the tree grouped by side on the diagram page, F5 there printing, a
// relative's card and the way back, the report, and opening for one person.
#include "PersonDb.h"
#include "ModalDialogs.h"
#include "TestSupport.h"

#include "controls/DataGrid.h"
#include "diagrams/LegendShapes.h"
#include "kinship/KinDiagramScreen.h"
#include "lists/PersonListScreen.h"
#include "persons/PersonCard.h"
#include "reports/ReportLayout.h"
#include "ui/PrintPreview.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

//   Kemal + Fatma: Ali (the father), Veli, Cemil; Kemal + Nuran: Sevim (half-sister by the father)
//   Rıfat + Fatma: Orhan (half-brother by the mother only: no uncle)
//   Hasan + Zehra: Ayşe (the mother), Murat, Gül
//   Ali + Ayşe: Can (the person)
//   Veli's children Efe, Ece; Sevim's child Nil (father unknown); Gül's child Su (father Tarık)
class KinScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        add("Kemal", "0");
        add("Fatma", "1");
        add("Nuran", "1");
        add("Rıfat", "0");
        add("Hasan", "0");
        add("Zehra", "1");
        add("Ali", "0", "Kemal", "Fatma");
        add("Veli", "0", "Kemal", "Fatma");
        add("Cemil", "0", "Kemal", "Fatma");
        add("Sevim", "1", "Kemal", "Nuran");
        add("Orhan", "0", "Rıfat", "Fatma");
        add("Ayşe", "1", "Hasan", "Zehra");
        add("Murat", "0", "Hasan", "Zehra");
        add("Gül", "1", "Hasan", "Zehra");
        add("Tarık", "0");
        add("Can", "0", "Ali", "Ayşe");
        add("Efe", "0", "Veli");
        add("Ece", "1", "Veli");
        add("Nil", "1", nullptr, "Sevim");
        add("Su", "1", "Tarık", "Gül");
        RegisterKinshipScreens();
    }
    void add(const char* ad, const char* gender, const char* father = nullptr, const char* mother = nullptr)
    {
        auto k = [&](const char* n) { return n ? keys.value(u(n)) : 0; };
        keys.insert(u(ad), db.addPerson(u(ad), u("Kaya"), u(gender), k(father), k(mother)));
    }
    void open(KinDiagramScreen& s, const char* person)
    {
        s.resize(1100, 760);
        s.show();
        s.Filter();
        ASSERT_TRUE(s.QLIST.locate(u("BLKISIKODU"), keys.value(u(person))));
    }
    // "name:label" (and ":parent" for cousins) of every row, sorted.
    static QStringList rows(KinDiagramScreen& s, bool parent = false)
    {
        QStringList out;
        Dataset& ds = s.Relatives;
        if (!ds.active())
            return out;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.text(u("AD")) + u(":") + ds.text(u("DURUMU_C"))
                       + (parent ? u(":") + ds.text(u("KUZENLIK_STR")) : QString());
        out.sort();
        return out;
    }
    // Pre-order "depth text kind" of the drawn tree, captions on one line.
    static QStringList drawn(const KinDiagramScreen& s)
    {
        QStringList out;
        if (!s.panel())
            return out;
        for (const DiagramBox& b : s.panel()->layout().boxes())
            out << QString::number(b.node->level()) + u(" ") + QString(b.description).replace(u("\r\n"), u("/"))
                       + u(" ") + QString::number(b.kind);
        return out;
    }
    PersonDb db;
    FakeDialogService dialogs;
    QHash<QString, qint64> keys;
};

TEST_F(KinScreens, SecondDegreeListAndTree)
{
    SecondDegreeScreen s;
    open(s, "Can");
    EXPECT_EQ(rows(s), QStringList({u("Cemil:Amca"), u("Fatma:Baba Anne"), u("Gül:Teyze"), u("Hasan:Dede"),
                                    u("Kemal:Büyük Baba"), u("Murat:Dayı"), u("Sevim:Hala"), u("Veli:Amca"),
                                    u("Zehra:Anne Anne")}));
    EXPECT_EQ(s.relativesCaption->text(), u("Can Kaya İçin 2. Derece Akraba Listesi"));
    EXPECT_EQ(s.relativesGrid->column(0).fieldName, u("DURUMU_C"));

    // Mother only (Sevim): the mother's side, her half-brothers by her father as "Dayı".
    ASSERT_TRUE(s.QLIST.locate(u("BLKISIKODU"), keys["Nil"]));
    EXPECT_EQ(rows(s),
              QStringList({u("Ali:Dayı"), u("Cemil:Dayı"), u("Kemal:Dede"), u("Nuran:Anne Anne"), u("Veli:Dayı")}));
    // No parents: nothing, and the diagram is the root alone.
    ASSERT_TRUE(s.QLIST.locate(u("BLKISIKODU"), keys["Kemal"]));
    EXPECT_TRUE(rows(s).isEmpty());
    s.listAndTreeTabs->setCurrentWidget(s.horizontalTreePage);
    EXPECT_EQ(drawn(s), QStringList({u("0 Kemal Kaya 0")}));

    s.listAndTreeTabs->setCurrentWidget(s.listPage);
    ASSERT_TRUE(s.QLIST.locate(u("BLKISIKODU"), keys["Can"]));
    s.listAndTreeTabs->setCurrentWidget(s.horizontalTreePage);
    const QStringList tree = drawn(s);
    ASSERT_EQ(tree.size(), 1 + 2 + 9);
    EXPECT_EQ(tree[0], u("0 Can Kaya 0"));
    EXPECT_TRUE(tree.contains(u("1 Baba Tarafı 5")));
    EXPECT_TRUE(tree.contains(u("1 Anne Tarafı 5")));
    EXPECT_TRUE(tree.contains(u("2 (Büyük Baba) /Kemal /Kaya 2"))) << tree.join(u(",")).toStdString();
    EXPECT_TRUE(tree.contains(u("2 (Anne Anne) /Zehra /Kaya 3")));
    EXPECT_TRUE(tree.contains(u("2 (Teyze) /Gül /Kaya 1")));
    EXPECT_EQ(s.panel()->BoxHeight, 80);
    const QImage shot = s.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    if (!qEnvironmentVariableIsEmpty("TAVRION_SHOTS")) // to look at by hand
        shot.save(qEnvironmentVariable("TAVRION_SHOTS") + "/akr2.png");
    EXPECT_FALSE(s.panel()->oddBarEnd);
    // The legend, the group colour included.
    auto* group = qobject_cast<LegendShape*>(s.legendShape(u("Shape5")));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->BrushColor(), QColor(0, 128, 128));

    // F5 on the diagram page prints the list.
    bool previewed = false;
    rpt::setPreviewHook([&previewed](QPrintPreviewDialog&) { previewed = true; });
    dialogs.messages.clear();
    s.kartbulAction->trigger();
    rpt::setPreviewHook(nullptr);
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(KinScreens, CousinsWithTheirUncleOrAunt)
{
    CousinsScreen s;
    open(s, "Can");
    // Sevim's daughter has no recorded father: still a cousin.
    EXPECT_EQ(rows(s, true), QStringList({u("Ece:Amca Çocuğu:Veli Kaya"), u("Efe:Amca Çocuğu:Veli Kaya"),
                                          u("Nil:Hala Çocuğu:Sevim Kaya"), u("Su:Teyze Çocuğu:Gül Kaya")}));
    EXPECT_EQ(s.relativesCaption->text(), u("Can Kaya İçin Kuzen Listesi"));
    if (!qEnvironmentVariableIsEmpty("TAVRION_SHOTS"))
        s.grab().save(qEnvironmentVariable("TAVRION_SHOTS") + "/kuzen_liste.png");
    s.listAndTreeTabs->setCurrentWidget(s.horizontalTreePage);
    const QStringList tree = drawn(s);
    EXPECT_EQ(tree.size(), 1 + 2 + 4);
    EXPECT_TRUE(tree.contains(u("2 (Hala Çocuğu) /Nil/Kaya 1")));
    EXPECT_EQ(s.panel()->BoxHeight, 70);

    // The report: a sub-list only under persons with cousins.
    const rpt::ReportDocument doc = rpt::layoutReport(s.listReport());
    int headers = 0;
    for (int page = 0; page < doc.pageCount(); ++page)
        for (const rpt::DocText& t : doc.pages[size_t(page)].texts)
            headers += t.text == u("Kuzenlik");
    // Can and his own cousins' cousins: Efe, Ece and Nil see Can (and each other); Su sees the
    // children of Ayşe's and Murat's line.
    EXPECT_GE(headers, 1);
    EXPECT_LT(headers, s.QLIST.recordCount());
}

TEST_F(KinScreens, ARelativesCardAndTheWayBack)
{
    SecondDegreeScreen s;
    open(s, "Can");
    ASSERT_TRUE(s.Relatives.locate(u("AD"), u("Murat")));
    const auto shown = testenv::rejectNextPersonCard();
    QTest::keyClick(s.relativesGrid, Qt::Key_Return);
    EXPECT_EQ(shown->toLongLong(), keys["Murat"]);
    EXPECT_EQ(s.QLIST.text(u("AD")), u("Can"));
    EXPECT_EQ(s.Relatives.text(u("AD")), u("Murat"));
}

TEST_F(KinScreens, OpenedForOnePersonShowsTheDiagram)
{
    PersonListScreen list;
    list.show();
    list.Filter();
    ASSERT_TRUE(list.QLIST.locate(u("BLKISIKODU"), keys["Can"]));
    QStringList tree;
    int listed = -1;
    bool onDiagram = false;
    testenv::onNextModal<CousinsScreen>([&](CousinsScreen* screen) {
        tree = drawn(*screen);
        listed = screen->QLIST.recordCount();
        onDiagram = screen->listAndTreeTabs->currentWidget() == screen->horizontalTreePage;
        screen->reject();
    });
    list.OpenScreenForPerson(PersonScreen::Cousins);
    EXPECT_TRUE(onDiagram);
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(tree.size(), 7);
}

} // namespace
