// The person search dialog: layout, keys, closing, grid layout files and the modes.
#include "controls/GridLayout.h"
#include "controls/FormHeader.h"
#include "controls/DataGrid.h"
#include "controls/FlatButton.h"
#include "data/DatasetRoutines.h"
#include "controls/ModalResult.h"
#include "persons/PersonSearchDialog.h"
#include "persons/PersonFlags.h"
#include "core/AppPaths.h"
#include "core/Routines.h"
#include "core/SilentAbort.h"
#include "FamilyFixture.h"
#include "ModalDialogs.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One FamilyFixture is built for the whole suite and shared by every test, while a new
// FakeDialogService is made for each test. Tests run PersonSearchDialog through runModal and read
// its results with rows().
class SearchDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { family = std::make_unique<FamilyFixture>(); }
    static void TearDownTestSuite() { family.reset(); }

    // Runs the dialog modally; steps run once it is shown and takes keys. A dialog the steps
    // left open is closed with 99.
    static int runModal(PersonSearchDialog& d, const std::function<void()>& steps)
    {
        // d is captured by reference and steps by copy. The EXPECT checks that the intercepted
        // modal is the dialog this call started.
        testenv::onNextModal<PersonSearchDialog>([&d, steps](PersonSearchDialog* shown) {
            EXPECT_EQ(shown, &d);
            steps();
            if (d.isVisible())
                d.done(99);
        });
        // Returns whatever exec() ends with: the code the steps passed to done(), or 99.
        return d.exec();
    }

    // Maps each result row's BLKISIKODU to its fixture role, so duplicate roles collapse into one.
    // It gives an empty set when no search has opened the list yet.
    static QSet<QString> rows(PersonSearchDialog& d)
    {
        QSet<QString> roles;
        if (!d.Q_KisiARA.active())
            return roles;
        for (int r = 0; r < d.Q_KisiARA.recordCount(); ++r)
            roles.insert(family->role(d.Q_KisiARA.valueAt(r, d.Q_KisiARA.fieldIndex("BLKISIKODU")).toLongLong()));
        return roles;
    }

    // A search for the unrelated persons (group "Komşu"), all seven of them.
    static void searchNeighbours(PersonSearchDialog& d)
    {
        d.groupEdit->setText("Komşu");
        // F2 pressed in the search edit runs the search. The ASSERTs below stop only this helper,
        // not the calling test.
        QTest::keyClick(d.searchTextEdit, Qt::Key_F2);
        ASSERT_TRUE(d.Q_KisiARA.active());
        ASSERT_EQ(d.Q_KisiARA.recordCount(), 7);
    }

    static std::unique_ptr<FamilyFixture> family;
    FakeDialogService dialogs;
};
std::unique_ptr<FamilyFixture> SearchDialog::family;

TEST_F(SearchDialog, LayoutCaptionsAndStartState)
{
    // SearchConfirmed is a global; it is set to true first so the check proves the constructor
    // clears it.
    SearchConfirmed = true;
    PersonSearchDialog d;
    EXPECT_FALSE(SearchConfirmed);
    EXPECT_FALSE(d.EsModu || d.BabaModu || d.AnneModu);
    EXPECT_EQ(d.objectName(), "A_KisiAraF");
    EXPECT_EQ(d.windowTitle(), MainWindowCaption());
    EXPECT_TRUE(d.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(d.titleHeader->Title(), "Kişi Arama");
    EXPECT_EQ(d.criteriaPanel->width(), 148);
    EXPECT_EQ(d.searchTextLabel->text(), "Arama");
    EXPECT_EQ(d.groupLabel->text(), "Grubu");
    EXPECT_EQ(d.criterionLabel->text(), "Arama Kriteri");
    EXPECT_EQ(d.filterButton->Caption(), "Filtrele (F2)");
    const std::pair<QRadioButton*, const char*> radios[] = {{d.byPersonCodeRadio, "Kişi Kodu"},
                                                            {d.byFirstNameRadio, "Kişi Adı"},
                                                            {d.byFamilyNameRadio, "Aile Adı"},
                                                            {d.allPersonsRadio, "Hepsi"}};
    for (const auto& [rb, text] : radios) {
        EXPECT_EQ(rb->text(), QString::fromUtf8(text));
        // Of the four radio buttons, only "Kişi Adı" starts checked.
        EXPECT_EQ(rb->isChecked(), rb == d.byFirstNameRadio) << text;
    }
    EXPECT_EQ(d.BTNOK->Caption(), "Tamam");
    EXPECT_EQ(d.BTNVAZ->Caption(), "Vazgeç");
    const char* columns[][2] = {
        {"AD", "Adı"},           {"SOYAD", "Soyadı"},       {"ANNE_ADI", "Anne"},         {"BABA_ADI", "Baba"},
        {"AILE_AD", "Aile Adı"}, {"KISI_KOD", "Kişi Kodu"}, {"BLKISIKODU", "Bl.Kişi.Kd."}};
    ASSERT_EQ(d.resultsGrid->columnCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(d.resultsGrid->column(i).fieldName, columns[i][0]);
        EXPECT_EQ(d.resultsGrid->column(i).title, QString::fromUtf8(columns[i][1]));
    }
    // The widgets keep these object names; later tests find the grid and the edits by them.
    EXPECT_EQ(d.findChild<QWidget*>("ZYRXDBGrid1"), d.resultsGrid);
    EXPECT_EQ(d.findChild<QWidget*>("Edit1"), d.searchTextEdit);
}

TEST_F(SearchDialog, ShowEmptiesTheEditsFocusesEdit1AndKeepsTheGridLayouts)
{
    {
        // The user's saved layout: a wider first column.
        PersonSearchDialog saved;
        GridColumn c = saved.resultsGrid->column(0);
        c.width = 222;
        saved.resultsGrid->setColumn(0, c);
        SaveGridLayout(saved.resultsGrid, IniDir() + "A_KisiAraF.ini");
    }
    PersonSearchDialog d;
    d.searchTextEdit->setText("eski");
    d.groupEdit->setText("metin");
    runModal(d, [&] {
        EXPECT_TRUE(d.searchTextEdit->text().isEmpty());
        EXPECT_TRUE(d.groupEdit->text().isEmpty());
        EXPECT_EQ(d.focusWidget(), d.searchTextEdit);
        EXPECT_FALSE(d.Q_KisiARA.active()); // empty until the first search
        // On show, both edits are emptied, focus goes to the search edit, and the saved width of
        // 222 is loaded back into the grid.
        EXPECT_TRUE(QFile::exists(IniDir() + "A_KisiAraF_o.agr"));
        EXPECT_EQ(d.resultsGrid->column(0).width, 222);
        d.done(mrCancel);
    });
    // The grid layout file is removed so it does not carry into later tests.
    QFile::remove(IniDir() + "A_KisiAraF.agr");
}

TEST_F(SearchDialog, F2SearchesAndEnterInTheSearchEditConfirms)
{
    PersonSearchDialog d;
    const int result = runModal(d, [&] {
        QTest::keyClicks(d.searchTextEdit, "i");
        // The group is typed in lower case and still matches "Komşu". With the name "i", that
        // leaves only the two İsmail/ismail neighbours.
        d.groupEdit->setText("komşu");
        QTest::keyClick(d.searchTextEdit, Qt::Key_F2);
        EXPECT_EQ(rows(d), QSet<QString>({"ismailU", "ismailL"}));
        EXPECT_EQ(d.focusWidget(), d.resultsGrid);
        EXPECT_TRUE(d.isVisible()); // F2 only searches
        QTest::keyClick(d.searchTextEdit, Qt::Key_Return);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(SearchConfirmed);
    ASSERT_TRUE(d.Q_KisiARA.active());
    // Return confirms with the first row current.
    EXPECT_EQ(d.Q_KisiARA.recNo(), 0);
}

TEST_F(SearchDialog, EnterAnywhereInTheFormConfirms)
{
    // Return and Enter each confirm from any of these widgets, the Vazgeç button included. That
    // makes ten runs, each with SearchConfirmed reset first.
    const char* targets[] = {"Edit2", "RB4", "ZYRXDBGrid1", "ZyWinButton1", "BTNVAZ"};
    for (const char* name : targets) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            SearchConfirmed = false;
            PersonSearchDialog d;
            const int result = runModal(d, [&] {
                QWidget* w = d.findChild<QWidget*>(name);
                ASSERT_TRUE(w) << name;
                QTest::keyClick(w, key);
            });
            EXPECT_EQ(result, mrOk) << name;
            EXPECT_TRUE(SearchConfirmed) << name;
        }
    }
}

TEST_F(SearchDialog, EscVazgecAndTheCloseBoxNeverHandOverAPerson)
{
    struct Case {
        const char* name;
        std::function<void(PersonSearchDialog&)> close;
    };
    const Case cases[] = {
        {"Esc in the grid", [](PersonSearchDialog& d) { QTest::keyClick(d.resultsGrid, Qt::Key_Escape); }},
        {"Esc in the search edit", [](PersonSearchDialog& d) { QTest::keyClick(d.searchTextEdit, Qt::Key_Escape); }},
        {"Vazgeç", [](PersonSearchDialog& d) { QTest::mouseClick(d.BTNVAZ, Qt::LeftButton); }},
        {"close box", [](PersonSearchDialog& d) { d.close(); }},
    };
    // Each case first confirms a search in another dialog, so SearchConfirmed is true. Closing the
    // second dialog must then clear it, not just leave it as it was.
    for (const Case& c : cases) {
        // An earlier search was confirmed.
        {
            PersonSearchDialog first;
            runModal(first, [&] {
                searchNeighbours(first);
                QTest::mouseClick(first.BTNOK, Qt::LeftButton);
            });
            ASSERT_TRUE(SearchConfirmed) << c.name;
        }
        PersonSearchDialog d;
        const int result = runModal(d, [&] {
            searchNeighbours(d);
            c.close(d);
        });
        EXPECT_FALSE(d.isVisible()) << c.name;
        EXPECT_NE(result, mrOk) << c.name;
        EXPECT_FALSE(SearchConfirmed) << c.name;
    }
}

TEST_F(SearchDialog, TamamAndDoubleClickConfirmTheChosenRow)
{
    {
        PersonSearchDialog d;
        runModal(d, [&] {
            d.groupEdit->setText("Komşu");
            // Clicking the button searches just as F2 does.
            d.filterButton->click(); // "Filtrele (F2)"
            ASSERT_EQ(d.Q_KisiARA.recordCount(), 7);
            // Choosing the second row before Tamam leaves recNo at 1.
            d.resultsGrid->setCurrentIndex(d.resultsGrid->model()->index(1, 0));
            QTest::mouseClick(d.BTNOK, Qt::LeftButton);
        });
        EXPECT_TRUE(SearchConfirmed);
        EXPECT_EQ(d.Q_KisiARA.recNo(), 1);
    }
    {
        PersonSearchDialog d;
        QString chosen;
        runModal(d, [&] {
            searchNeighbours(d);
            const QRect cell = d.resultsGrid->visualRect(d.resultsGrid->model()->index(2, 0));
            // The single click makes row 2 current and its name is noted. The double click must
            // then confirm that same row.
            QTest::mouseClick(d.resultsGrid->viewport(), Qt::LeftButton, {}, cell.center());
            chosen = d.Q_KisiARA.text("AD");
            QTest::mouseDClick(d.resultsGrid->viewport(), Qt::LeftButton, {}, cell.center());
        });
        EXPECT_TRUE(SearchConfirmed);
        EXPECT_EQ(d.Q_KisiARA.recNo(), 2);
        EXPECT_EQ(d.Q_KisiARA.text("AD"), chosen);
    }
}

TEST_F(SearchDialog, ParentNamesAreShownBesideEachPerson)
{
    PersonSearchDialog d;
    runModal(d, [&] {
        d.allPersonsRadio->setChecked(true); // "Hepsi": the text is ignored
        d.searchTextEdit->setText("yok böyle biri");
        QTest::keyClick(d.searchTextEdit, Qt::Key_F2);
        ASSERT_TRUE(d.Q_KisiARA.locate("BLKISIKODU", family->key("subject")));
        EXPECT_EQ(d.Q_KisiARA.text("ANNE_ADI"), "Emine Kaya");
        EXPECT_EQ(d.Q_KisiARA.text("BABA_ADI"), "Ahmet Kaya");
        // "Hepsi" lists every person the fixture knows, whatever text was typed.
        EXPECT_EQ(d.Q_KisiARA.recordCount(), family->roles().size());
        d.done(mrCancel);
    });
}

TEST_F(SearchDialog, SpouseModeForTheCardsPerson)
{
    PersonSearchDialog d;
    d.EsModu = true;
    // Spouse mode reads the card's person from Kisi_Q, opened here on the subject's record. The
    // expected set equals the spouse case for "subject" in the family search test.
    ASSERT_TRUE(ReopenDataset(d.Kisi_Q, "KISI", "BLKISIKODU=" + QString::number(family->key("subject"))));
    runModal(d, [&] {
        QTest::keyClick(d.searchTextEdit, Qt::Key_F2);
        EXPECT_EQ(rows(d),
                  QSet<QString>({"stepmother", "brotherWife", "cmMother", "irmakU", "irmakL", "aysel", "gunay"}));
        QTest::keyClick(d.resultsGrid, Qt::Key_Return);
    });
    EXPECT_TRUE(SearchConfirmed);
}

TEST_F(SearchDialog, AModeWithoutASubjectIsRefused)
{
    PersonSearchDialog d;
    // The father mode is set but Kisi_Q was never opened, so Search shows the message and throws
    // SilentAbort without opening the list.
    d.BabaModu = true;
    EXPECT_THROW(d.Search(), SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "Kişi seçiniz ya da kaydı tamamlayınız !");
    EXPECT_FALSE(d.Q_KisiARA.active());
}

TEST_F(SearchDialog, ARejectedStatementLeavesTheListClosed)
{
    PersonSearchDialog d;
    d.searchTextEdit->setText("Ali");
    // A working search opens the list first, so the check below shows that a failing search closes
    // it rather than keeping the old rows.
    d.Search();
    ASSERT_TRUE(d.Q_KisiARA.active());
    // A character the connection's code page cannot carry.
    d.searchTextEdit->setText(QString::fromUtf8("中"));
    EXPECT_ANY_THROW(d.Search());
    EXPECT_FALSE(d.Q_KisiARA.active());
}

} // namespace
