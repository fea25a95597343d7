// The person list with the other person screens: the card opened and left again, and the
// person search filling the code criterion.
#include "controls/DataGrid.h"
#include "controls/ModalResult.h"
#include "controls/ButtonEdit.h"
#include "persons/PersonSearchDialog.h"
#include "lists/PersonListScreen.h"
#include "persons/PersonCard.h"
#include "ModalDialogs.h"
#include "PersonDb.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

class FilterCard : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* n : {"Ali", "Bora", "Cem", "Deniz", "Ela"})
            keys << db.addPerson(n, "Soy", "0");
    }

    // Runs `during` while the card is open, then closes it; returns the key the card showed.
    QVariant withCard(const std::function<void()>& open, const std::function<void(PersonCard&)>& during = {})
    {
        const auto shownKey = testenv::rejectNextPersonCard(during);
        open();
        return *shownKey;
    }

    PersonDb db;
    FakeDialogService dialogs;
    QList<qint64> keys;
};

TEST_F(FilterCard, EveryTriggerOpensTheCurrentPersonAndComesBackToIt)
{
    PersonListScreen s;
    s.show();
    s.Filter();
    const std::pair<const char*, std::function<void()>> triggers[] = {
        {"F8", [&] { s.KartacAction->trigger(); }},
        {"tool bar", [&] { s.ToolKartAc->trigger(); }},
        {"Enter in the grid", [&] { QTest::keyClick(s.listGrid, Qt::Key_Return); }},
        {"double click",
         [&] {
             const QModelIndex i = s.listGrid->model()->index(s.QLIST.recNo(), 0);
             const QPoint at = s.listGrid->visualRect(i).center();
             QTest::mouseClick(s.listGrid->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(s.listGrid->viewport(), Qt::LeftButton, {}, at);
         }},
    };
    int row = 1;
    for (const auto& [name, trigger] : triggers) {
        s.QLIST.moveTo(row);
        const QVariant key = s.QLIST.value("BLKISIKODU");
        EXPECT_EQ(withCard(trigger).toDouble(), key.toDouble()) << name;
        // The list was filtered again and stands on the same person.
        EXPECT_EQ(s.QLIST.value("BLKISIKODU").toDouble(), key.toDouble()) << name;
        EXPECT_EQ(s.QLIST.recNo(), row) << name;
        EXPECT_EQ(s.statusText(1), "5");
        ++row;
    }
}

TEST_F(FilterCard, ChangesMadeMeanwhileShowAfterTheCardCloses)
{
    PersonListScreen s;
    s.show();
    s.Filter();
    s.QLIST.moveTo(2); // Cem
    withCard([&] { s.OpenCard(); },
             [&](PersonCard&) {
                 db.exec(QString("UPDATE KISI SET AD='Cemil' WHERE BLKISIKODU=%1").arg(keys[2]));
                 db.addPerson("Fuat", "Soy", "0");
             });
    EXPECT_EQ(s.QLIST.text("AD"), "Cemil");
    EXPECT_EQ(s.statusText(1), "6");
}

TEST_F(FilterCard, APersonDeletedMeanwhileLeavesTheListOnItsFirstRow)
{
    PersonListScreen s;
    s.show();
    s.Filter();
    s.QLIST.moveTo(3); // Deniz
    withCard([&] { s.OpenCard(); },
             [&](PersonCard& card) {
                 card.KISI_DS.close();
                 db.exec(QString("DELETE FROM KISI WHERE BLKISIKODU=%1").arg(keys[3]));
             });
    EXPECT_EQ(s.statusText(1), "4");
    EXPECT_EQ(s.QLIST.recNo(), 0);
    EXPECT_FALSE(s.QLIST.locate("BLKISIKODU", double(keys[3])));
}

// Runs `during` on the search dialog while it is open; it closes the dialog itself.
void withSearch(const std::function<void()>& open, const std::function<void(PersonSearchDialog&)>& during)
{
    testenv::onNextModal<PersonSearchDialog>([&](PersonSearchDialog* search) { during(*search); });
    open();
}

TEST_F(FilterCard, SearchFillsTheCodeAndFiltersOnlyWhenConfirmed)
{
    db.exec(QString("UPDATE KISI SET KISI_KOD='A1' WHERE BLKISIKODU=%1").arg(keys[3]));
    db.exec(QString("UPDATE KISI SET KISI_KOD='A10' WHERE BLKISIKODU=%1").arg(keys[4]));
    PersonListScreen s;
    s.show();
    // Cancelled: nothing changes, no list.
    withSearch([&] { s.kartbulAction->trigger(); }, [](PersonSearchDialog& f) { f.done(mrCancel); });
    EXPECT_EQ(s.personCodeEdit->text(), "");
    EXPECT_FALSE(s.QLIST.active());
    // Confirmed on Deniz (code A1): only Deniz is listed, not A10.
    withSearch([&] { emit s.personCodeEdit->OnBtnClick(); },
               [&](PersonSearchDialog& f) {
                   f.searchTextEdit->setText("Deniz");
                   f.Search();
                   ASSERT_TRUE(f.Q_KisiARA.locate("AD", "Deniz"));
                   f.done(mrOk);
               });
    EXPECT_EQ(s.personCodeEdit->text(), "A1");
    EXPECT_EQ(s.statusText(1), "1");
    EXPECT_EQ(s.QLIST.text("AD"), "Deniz");
    // Confirmed with an empty result: the criterion stays as it was.
    withSearch([&] { s.FindBySearch(); },
               [&](PersonSearchDialog& f) {
                   f.searchTextEdit->setText("yokböylebiri");
                   f.Search();
                   f.done(mrOk);
               });
    EXPECT_EQ(s.personCodeEdit->text(), "A1");
}

} // namespace
