// The first-degree relatives screen on a real embedded database: moving the list fills the three
// grids with their labels, a relative's card and the way back, and the focused grid's person.
#include "PersonDb.h"
#include "ModalDialogs.h"
#include "TestSupport.h"

#include "controls/DataGrid.h"
#include "kinship/FirstDegreeScreen.h"
#include "lists/PersonListScreen.h"
#include "persons/PersonPicture.h"
#include "persons/PersonCard.h"
#include "reports/ReportLayout.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

//   Ali + Ayşe: Can, Elif      Ali + Selin: Mert      Kemal + Ayşe: Deniz
//   Kemal + (unknown): Okan    Can + Zeynep: Emre
class Akr1Screen : public ::testing::Test {
protected:
    void SetUp() override
    {
        add("Ali", "0");
        add("Ayşe", "1");
        add("Selin", "1");
        add("Kemal", "0");
        add("Can", "0", "Ali", "Ayşe");
        add("Elif", "1", "Ali", "Ayşe");
        add("Mert", "0", "Ali", "Selin");
        add("Deniz", "1", "Kemal", "Ayşe");
        add("Okan", "0", "Kemal");
        add("Zeynep", "1");
        add("Emre", "0", "Can", "Zeynep");
        // A photograph on the father, shown beside the parents grid.
        QImage face(20, 24, QImage::Format_RGB888);
        face.fill(Qt::darkGreen);
        db.exec(u("UPDATE KISI SET RESIM=x'%1' WHERE BLKISIKODU=%2")
                    .arg(QString::fromLatin1(PictureToBmp(face).toHex()), key("Ali")));
    }

    void add(const char* ad, const char* gender, const char* father = nullptr, const char* mother = nullptr)
    {
        keys.insert(u(ad), db.addPerson(u(ad), u("Yıldız"), u(gender), father ? keys.value(u(father)) : 0,
                                        mother ? keys.value(u(mother)) : 0));
    }
    QString key(const char* ad) const { return QString::number(keys.value(u(ad))); }

    // "name:label" of every row, sorted; empty for a closed dataset.
    static QStringList rows(Dataset& ds)
    {
        QStringList out;
        if (!ds.active())
            return out;
        const int keep = ds.recNo();
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.text(u("AD")) + u(":") + ds.text(u("DURUM"));
        if (keep >= 0)
            ds.moveTo(keep);
        out.sort();
        return out;
    }
    void showPerson(const char* ad) { ASSERT_TRUE(screen.QLIST.locate(u("BLKISIKODU"), keys.value(u(ad)))); }
    void openScreen()
    {
        screen.show();
        screen.Filter();
    }

    PersonDb db;
    FakeDialogService dialogs;
    QHash<QString, qint64> keys;
    FirstDegreeScreen screen;
};

TEST_F(Akr1Screen, LinksStoredAsZeroNameNobodyAndParentNamesKeepTheirWidths)
{
    // Links stored as 0 instead of null: Okan's mother and a newcomer with both parents 0.
    db.exec(u("UPDATE KISI SET ANNE_KOD=0 WHERE BLKISIKODU=") + key("Okan"));
    add("Sevda", "1");
    db.exec(u("UPDATE KISI SET ANNE_KOD=0, BABA_KOD=0 WHERE BLKISIKODU=") + key("Sevda"));
    // Names at their full 30 characters: the joined names are 61 long.
    const QString longName = QString(30, QChar(u'Ş'));
    db.exec(
        u("UPDATE KISI SET AD='%1', SOYAD='%1' WHERE BLKISIKODU IN (%2, %3)").arg(longName, key("Ali"), key("Selin")));
    openScreen();
    ASSERT_TRUE(screen.QLIST.locate(u("BLKISIKODU"), keys.value(u("Kemal"))));
    // Kemal's children and Ayşe's by Ali; nobody through Okan's mother stored as 0 (Sevda).
    EXPECT_EQ(rows(screen.Cocuk_Q), QStringList({u("Can:Üvey"), u("Deniz:Öz"), u("Elif:Üvey"), u("Okan:Öz")}));
    showPerson("Sevda");
    EXPECT_TRUE(rows(screen.Q_AB).isEmpty());
    EXPECT_TRUE(rows(screen.Q_Kardes).isEmpty());
    showPerson("Okan");
    EXPECT_EQ(rows(screen.Q_AB), QStringList({u("Ayşe:Üvey Anne"), u("Kemal:Öz Baba")}));
    EXPECT_TRUE(rows(screen.Q_Kardes).isEmpty());

    ASSERT_TRUE(screen.QLIST.locate(u("BLKISIKODU"), keys.value(u("Can"))));
    ASSERT_TRUE(screen.Q_Kardes.locate(u("BLKISIKODU"), keys.value(u("Mert"))));
    EXPECT_EQ(screen.Q_Kardes.text(u("ANNE_ADI_2")), (longName + u(" ") + longName).left(60));
    EXPECT_EQ(screen.Q_Kardes.text(u("BABA_ADI_2")), (longName + u(" ") + longName).left(40));
}

TEST_F(Akr1Screen, EachMoveFillsTheThreeGridsWithTheirLabels)
{
    openScreen();
    struct Case {
        const char* person;
        QStringList parents, children, siblings;
    };
    const Case cases[] = {
        {"Can",
         {u("Ali:Öz Baba"), u("Ayşe:Öz Anne"), u("Kemal:Üvey Baba"), u("Selin:Üvey Anne")},
         {u("Emre:Öz")},
         {u("Deniz:Anneden Öz"), u("Elif:Öz"), u("Mert:Babadan Öz"), u("Okan:Üvey")}},
        {"Mert",
         {u("Ali:Öz Baba"), u("Ayşe:Üvey Anne"), u("Selin:Öz Anne")},
         {},
         {u("Can:Babadan Öz"), u("Deniz:Üvey"), u("Elif:Babadan Öz")}},
        // Father only: his other partner, and no siblings.
        {"Okan", {u("Ayşe:Üvey Anne"), u("Kemal:Öz Baba")}, {}, {}},
        // No parents: both grids empty, the children still filled.
        {"Ali", {}, {u("Can:Öz"), u("Deniz:Üvey"), u("Elif:Öz"), u("Mert:Öz")}, {}},
        {"Ayşe", {}, {u("Can:Öz"), u("Deniz:Öz"), u("Elif:Öz"), u("Mert:Üvey"), u("Okan:Üvey")}, {}},
        {"Zeynep", {}, {u("Emre:Öz")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.person);
        showPerson(c.person);
        EXPECT_EQ(rows(screen.Q_AB), c.parents);
        EXPECT_EQ(rows(screen.Cocuk_Q), c.children);
        EXPECT_EQ(rows(screen.Q_Kardes), c.siblings);
        EXPECT_EQ(screen.parentsCaption->text(), u(c.person) + u(" Yıldız için Anne - Baba Listesi"));
        EXPECT_EQ(screen.siblingsCaption->text(), u(c.person) + u(" Yıldız için Kardeş Listesi"));
        EXPECT_EQ(screen.childrenCaption->text(), u("Seçili Olan Kişi İçin Çocuk Listesi"));
    }

    // The children's parents' names, and the photograph of the current parent.
    showPerson("Ali");
    ASSERT_TRUE(screen.Cocuk_Q.locate(u("AD"), u("Mert")));
    EXPECT_EQ(screen.Cocuk_Q.text(u("ANNE_ADI_2")), u("Selin Yıldız"));
    EXPECT_EQ(screen.Cocuk_Q.text(u("BABA_ADI_2")), u("Ali Yıldız"));
    EXPECT_EQ(screen.pictureName(screen.childrenGrid)->text(), u("Mert"));
    showPerson("Can");
    ASSERT_TRUE(screen.Q_AB.locate(u("AD"), u("Ali")));
    EXPECT_FALSE(screen.picture(screen.parentsGrid)->image().isNull());
    EXPECT_EQ(screen.pictureName(screen.parentsGrid)->text(), u("Ali"));
    ASSERT_TRUE(screen.Q_AB.locate(u("AD"), u("Ayşe")));
    EXPECT_TRUE(screen.picture(screen.parentsGrid)->image().isNull());

    // A filter that finds nobody empties the three grids.
    screen.NameEdit->setText(u("Yok"));
    screen.Filter();
    EXPECT_FALSE(screen.Q_AB.active());
    EXPECT_FALSE(screen.Cocuk_Q.active());
    EXPECT_FALSE(screen.Q_Kardes.active());
}

TEST_F(Akr1Screen, GridsHaveTheRelativesColumnSet)
{
    openScreen();
    ASSERT_EQ(screen.parentsGrid->objectName(), u("ZYRXDBGrid2"));
    EXPECT_EQ(screen.parentsGrid->columnCount(), 40);
    EXPECT_EQ(screen.parentsGrid->column(0).fieldName, u("DURUM"));
    for (DataGrid* grid : {screen.childrenGrid, screen.siblingsGrid}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        EXPECT_EQ(grid->columnCount(), 42);
        EXPECT_EQ(grid->column(3).fieldName, u("ANNE_ADI_2"));
        EXPECT_EQ(grid->column(4).fieldName, u("BABA_ADI_2"));
        EXPECT_GE(grid->height(), 115);
        // Beside the grid: the photograph and two lines for the name under it.
        QLabel* name = screen.pictureName(grid);
        ASSERT_TRUE(name);
        EXPECT_GE(name->height(), 2 * name->fontMetrics().lineSpacing());
    }
}

TEST_F(Akr1Screen, ARelativesCardOpensOnItAndTheRowsComeBack)
{
    openScreen();
    showPerson("Can");
    ASSERT_TRUE(screen.Q_Kardes.locate(u("AD"), u("Mert")));
    ASSERT_TRUE(screen.Q_AB.locate(u("AD"), u("Selin")));
    const int listRow = screen.QLIST.recNo();

    const auto shown = testenv::rejectNextPersonCard();
    const QModelIndex i = screen.siblingsGrid->model()->index(screen.Q_Kardes.recNo(), 1);
    static_cast<QAbstractItemView*>(screen.siblingsGrid)->scrollTo(i);
    const QPoint at = screen.siblingsGrid->visualRect(i).center();
    QTest::mouseClick(screen.siblingsGrid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(screen.siblingsGrid->viewport(), Qt::LeftButton, {}, at);

    EXPECT_EQ(shown->toLongLong(), keys.value(u("Mert")));
    EXPECT_EQ(screen.QLIST.recNo(), listRow);
    EXPECT_EQ(screen.QLIST.text(u("AD")), u("Can"));
    EXPECT_EQ(screen.Q_AB.text(u("AD")), u("Selin"));
    EXPECT_EQ(screen.Q_Kardes.text(u("AD")), u("Mert"));

    // An empty grid says so instead of opening a card.
    showPerson("Ali");
    dialogs.messages.clear();
    QTest::keyClick(screen.parentsGrid, Qt::Key_Return);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.front().text, u("Listede Kayıt Yok !"));
}

TEST_F(Akr1Screen, NavigationTakesThePersonOfTheFocusedGrid)
{
    // A real list screen stands in for the target until that screen registers itself.
    RegisterListScreen(PersonScreen::SecondDegree, [](QWidget* parent) {
        ListScreenOptions o;
        o.formName = u("F_Hedef");
        return new ListScreen(o, parent);
    });
    openScreen();
    showPerson("Can");
    ASSERT_TRUE(screen.Q_AB.locate(u("AD"), u("Selin")));
    ASSERT_TRUE(screen.Q_Kardes.locate(u("AD"), u("Mert")));
    QAction* button = screen.commandToolBar->findChild<QAction*>(u("BtnTF_Akr_2F"));
    ASSERT_TRUE(button);
    const std::pair<QWidget*, const char*> cases[] = {
        {screen.listGrid, "Can"},     {screen.parentsGrid, "Selin"}, {screen.siblingsGrid, "Mert"},
        {screen.childrenGrid, "Can"}, {screen.NameEdit, "Can"},
    };
    for (const auto& [focus, person] : cases) {
        SCOPED_TRACE(focus->objectName().toStdString());
        focus->setFocus();
        QString opened;
        QObject guard;
        testenv::onNextModal<ListScreen>(
            [&](ListScreen* target) {
                ASSERT_EQ(target->QLIST.recordCount(), 1);
                opened = target->QLIST.text(u("BLKISIKODU"));
                target->reject();
            },
            &guard);
        button->trigger();
        EXPECT_EQ(opened, key(person));
    }
    RegisterListScreen(PersonScreen::SecondDegree, {});
}

TEST_F(Akr1Screen, TheReportListsTheRelativesUnderEveryPerson)
{
    openScreen();
    showPerson("Mert");
    const rpt::ReportDocument doc = rpt::layoutReport(screen.listReport());
    QStringList texts;
    int can = -1; // Can's own bold line
    for (int page = 0; page < doc.pageCount(); ++page)
        for (const rpt::DocText& t : doc.pages[size_t(page)].texts) {
            if (t.bold && t.text == u("Can"))
                can = int(texts.size());
            texts << t.text;
        }
    EXPECT_EQ(screen.QLIST.text(u("AD")), u("Mert")); // the list's row is kept

    // Every person has the children's part; the parents' and siblings' parts only those
    // with parents listed (Can, Elif, Mert, Deniz, Okan, Emre).
    EXPECT_EQ(texts.count(u("Çocuklar")), 11);
    EXPECT_EQ(texts.count(u("Baba -Anne")), 6);
    EXPECT_EQ(texts.count(u("Kardeşler")), 6);
    EXPECT_EQ(texts.count(u("Kişiye Göre 1.Derece Akraba Listesi")), 1);
    ASSERT_TRUE(texts.contains(u("Listelenen Kişi kayıt sayısı   = ")));
    EXPECT_EQ(texts.at(texts.indexOf(u("Listelenen Kişi kayıt sayısı   = ")) + 1), u("11"));

    // Can's own parts, in order, with his relatives' labels.
    ASSERT_GE(can, 0);
    const QStringList after = texts.mid(can);
    const int parents = after.indexOf(u("Baba -Anne"));
    const int siblings = after.indexOf(u("Kardeşler"));
    const int children = after.indexOf(u("Çocuklar"));
    ASSERT_TRUE(parents > 0 && parents < siblings && siblings < children);
    const QStringList parentPart = after.mid(parents, siblings - parents);
    for (const char* label : {"Öz Baba", "Öz Anne", "Üvey Anne", "Üvey Baba"})
        EXPECT_TRUE(parentPart.contains(u(label))) << label;
    EXPECT_TRUE(after.mid(siblings, children - siblings).contains(u("Selin Yıldız"))); // Mert's mother
    EXPECT_TRUE(after.mid(children, 12).contains(u("Emre")));
}

} // namespace
