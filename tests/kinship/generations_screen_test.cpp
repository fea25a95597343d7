// The generations browser's screen on a real embedded database: boxes at their places with
// their captions, the children list, the move of an ancestor to the top and a child's double click.
#include "KusakFamily.h"

#include "controls/SpeedButton.h"
#include "data/DatasetModel.h"
#include "kinship/GenerationsScreen.h"
#include "kinship/GenerationsReport.h"
#include "reports/ReportLayout.h"
#include "ui/PrintPreview.h"

#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace kusak_test;

// Adds one GenerationsScreen per test on top of the KusakDb fixture. The helpers go through the
// screen's own key edit and children dataset, so each test drives the same controls a user would.
class KusakScreen : public KusakDb {
protected:
    // Walks childrenQuery from first to eof, collecting AD, then sorts so the checks don't depend
    // on the query's row order. It returns an empty list when the query is not active, as before
    // any Build. The walk leaves the dataset past its last row.
    QStringList childNames()
    {
        QStringList names;
        if (!screen.childrenQuery.active())
            return names;
        for (screen.childrenQuery.first(); !screen.childrenQuery.eof(); screen.childrenQuery.next())
            names << screen.childrenQuery.text(u("AD"));
        names.sort();
        return names;
    }
    // Builds the way the screen does from input: the role's key goes into personKeyEdit first,
    // because Build() reads the person from there.
    void showPerson(const QString& role)
    {
        screen.personKeyEdit->setText(key(role));
        screen.Build();
    }

    GenerationsScreen screen;
};

TEST_F(KusakScreen, BoxesShowTheBuiltTreeAtTheirPlaces)
{
    // Before any Build, every one of the KusakBoxCount boxes must have its numbered object name,
    // its place from KusakBoxRect and the "?" caption that empty boxes carry.
    for (int n = 1; n <= KusakBoxCount; ++n) {
        EXPECT_EQ(screen.box(n)->objectName(), u("ZySpeedButton%1").arg(n));
        EXPECT_EQ(screen.box(n)->geometry(), KusakBoxRect(n));
        EXPECT_EQ(screen.box(n)->text(), u("?"));
    }
    showPerson(u("subject"));
    // A caption can break the name over lines, so newlines become spaces before comparing.
    EXPECT_EQ(screen.box(1)->text().replace(u("\n"), u(" ")), u("Can Yıldız"));
    EXPECT_EQ(screen.box(8)->text().replace(u("\n"), u(" ")), u("Hüseyin Yıldız"));
    EXPECT_EQ(screen.box(9)->text(), u("?"));
    EXPECT_EQ(screen.childrenCaption->text(), u("Can Yıldız İçin Çocuklar"));
    EXPECT_EQ(childNames(), (QStringList{u("Emre"), u("İpek")}));
    // Counts the grid's visible columns; of all the children query's columns, exactly three are
    // expected to be shown.
    int shown = 0;
    for (int c = 0; c < screen.childrenGrid->model()->columnCount(); ++c)
        shown += screen.childrenGrid->isColumnHidden(c) ? 0 : 1;
    EXPECT_EQ(shown, 3);

    screen.BoxClick(9); // empty: nothing happens
    EXPECT_FALSE(screen.moving());
    EXPECT_EQ(screen.personKeyEdit->text(), key(u("subject")));
}

TEST_F(KusakScreen, AClickedAncestorFliesUpAndBecomesThePerson)
{
    showPerson(u("subject"));
    // moving() is true at once after the click. Only after the wait is the key edit set to gfM,
    // with box 6 back at its own rect and visible.
    screen.BoxClick(6); // the mother's father
    EXPECT_TRUE(screen.moving());
    ASSERT_TRUE(testenv::waitUntil([this] { return !screen.moving(); }));
    EXPECT_EQ(screen.personKeyEdit->text(), key(u("gfM")));
    EXPECT_EQ(screen.box(6)->geometry(), KusakBoxRect(6));
    EXPECT_TRUE(screen.box(6)->isVisibleTo(&screen));
    EXPECT_EQ(screen.box(1)->text().replace(u("\n"), u(" ")), u("Osman Yıldız"));
    EXPECT_EQ(childNames(), QStringList{u("Ayşe")});
}

TEST_F(KusakScreen, ADoubleClickedChildBecomesThePerson)
{
    showPerson(u("subject"));
    // locate places the dataset on the son's row and recNo gives that row's index, or -1 when he
    // isn't listed.
    const int row =
        screen.childrenQuery.locate(u("BLKISIKODU"), keys.value(u("son"))) ? screen.childrenQuery.recNo() : -1;
    ASSERT_GE(row, 0);
    // With two children, 1 - row puts the dataset on the other child. The double click must still
    // pick the son, because the grid's current index is set to his row.
    screen.childrenQuery.moveTo(1 - row); // the grid's current row decides, not where the dataset stands
    const int column = static_cast<DatasetModel*>(screen.childrenGrid->model())->columnOfField(u("AD"));
    screen.childrenGrid->setCurrentIndex(screen.childrenGrid->model()->index(row, column));
    screen.ChildDoubleClick();
    EXPECT_EQ(screen.personKeyEdit->text(), key(u("son")));
    // When a child becomes the person, the former person lands in box 2.
    EXPECT_EQ(screen.result().box(2).key, key(u("subject")));
    EXPECT_TRUE(childNames().isEmpty());
}

TEST_F(KusakScreen, ReportListsTheChildrenAndDrawsTheChart)
{
    struct Case {
        const char* label;
        QString person;
        QStringList present;
        QStringList absent;
    };
    const std::vector<Case> cases = {
        {"before any person", {}, {u("Ebeveyn Kuşağı"), u("Bilg. Kodu"), u("Medeni Hal"), u("?")}, {u("Emre")}},
        {"the subject",
         u("subject"),
         {u("Ebeveyn Kuşağı"), u("Emre"), u("İpek"), key(u("son")), u("Can Yıldız"), u("Hüseyin Yıldız"), u("?")},
         {u("Elif")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (!c.person.isEmpty())
            showPerson(c.person);
        // The report is built from the screen's children query and its current result. In the
        // "before any person" case, this is the unbuilt screen's state.
        const rpt::ReportDocument doc = rpt::layoutReport(KusakReport(screen.childrenQuery, screen.result()));
        ASSERT_GE(doc.pageCount(), 1);
        EXPECT_EQ(doc.layout.orientation(), QPageLayout::Landscape);
        QStringList texts;
        int lines = 0;
        for (int p = 0; p < doc.pageCount(); ++p) {
            texts += doc.pageTexts(p);
            lines += int(doc.pages[size_t(p)].lines.size());
            // Each text must lie between zero and the printable width in millimetres, with 0.01
            // allowed for rounding.
            for (const rpt::DocText& t : doc.pages[size_t(p)].texts) {
                EXPECT_GE(t.rect.left(), -0.01) << t.text.toStdString();
                EXPECT_LE(t.rect.right(), doc.layout.paintRect(QPageLayout::Millimeter).width() + 0.01)
                    << t.text.toStdString();
            }
        }
        for (const QString& t : c.present)
            EXPECT_TRUE(texts.contains(t)) << t.toStdString() << " in " << texts.join('|').toStdString();
        for (const QString& t : c.absent)
            EXPECT_FALSE(texts.contains(t)) << t.toStdString();
        // Lines are summed over all pages, so links drawn on different pages still count towards
        // the bound.
        EXPECT_GE(lines, 14 * 3); // every link between the boxes
    }

    bool previewed = false;
    // The hook receives the preview dialog in place of showing it. Resetting it to nullptr
    // afterwards keeps it out of later tests.
    rpt::setPreviewHook([&previewed](QPrintPreviewDialog&) { previewed = true; });
    screen.Print();
    rpt::setPreviewHook(nullptr);
    EXPECT_TRUE(previewed);
}

} // namespace
