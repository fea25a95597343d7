/*
 * Tests DateEdit, a masked line edit for dd.mm.yyyy dates with a drop button that opens a calendar
 * popup, first on its own and then bound to a dataset column through DataBinder. The standalone
 * tests put the edit in a DateWindow beside a second line edit, type digits or drive the popup's
 * day grid with keys, and check the shown text, date(), isEmptyDate() and the textEdited signal.
 * The RxDateBinding fixture opens a single KISI row and binds its DOG_TAR to the edit. Its tests
 * check that an empty mask and a null column map to each other, that valid dates post and commit,
 * and that impossible dates are refused through the fake dialog service while the stored value
 * stays as it was.
 */
#include "controls/DateEdit.h"
#include "controls/DataBinder.h"
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/DatasetRoutines.h"
#include "ControlsTestUtil.h"
#include "PersonDb.h"
#include "TestSupport.h"

#include <QCalendarWidget>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The window owns both line edits as children, so the raw pointers stay valid for the DateWindow's
// lifetime; `other` is there so focus can be moved off the edit, which is what triggers the edit's
// leave-time check in the binding tests.
struct DateWindow {
    DateWindow()
    {
        window.resize(250, 100);
        auto* layout = new QVBoxLayout(&window);
        edit = new DateEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
    }
    QWidget window;
    DateEdit* edit;
    QLineEdit* other;
};

// The calendar's day grid is the QTableView found among the calendar widget's children, and the
// tests send their navigation keys there; this returns null when there is no calendar or no such
// child, and callers assert on that before sending keys.
QWidget* calendarView(DateEdit* edit)
{
    return edit->calendar() ? edit->calendar()->findChild<QTableView*>() : nullptr;
}

} // namespace

TEST(RxDateEdit, EmptyTypedAndSetTexts)
{
    DateWindow w;
    ASSERT_TRUE(ctl::showActive(&w.window));
    // An empty edit shows only the mask's points, with spaces where digits go; that counts as an
    // empty date whose QDate is invalid.
    EXPECT_EQ(w.edit->Text(), "  .  .    ");
    EXPECT_TRUE(w.edit->isEmptyDate());
    EXPECT_FALSE(w.edit->date().isValid());

    // 29022000 is a real date because 2000 is a leap year, but 31.02.2000 is not, and "0106" fills
    // only the day and month and leaves the year blank; both give an invalid QDate, yet
    // isEmptyDate() is still false because some digits are present.
    struct Case {
        const char* typed;
        const char* shown;
        QDate date; // invalid: no date
    } cases[] = {
        {"05061970", "05.06.1970", QDate(1970, 6, 5)},
        {"05.06.1970", "05.06.1970", QDate(1970, 6, 5)}, // the points are skipped over
        {"29022000", "29.02.2000", QDate(2000, 2, 29)},
        {"31022000", "31.02.2000", QDate()},
        {"0106", "01.06.    ", QDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from the empty mask so it cannot build on the previous case's digits.
        w.edit->clear();
        w.edit->setFocus();
        w.edit->end(false); // wherever the cursor is, an empty edit starts at the day
        QTest::keyClicks(w.edit, c.typed);
        EXPECT_EQ(w.edit->Text(), c.shown);
        EXPECT_EQ(w.edit->date(), c.date);
        EXPECT_FALSE(w.edit->isEmptyDate());
    }

    // setDate formats day and month with two digits: QDate(2003, 2, 1) shows as 01.02.2003, and an
    // invalid QDate puts the edit back to the empty mask.
    w.edit->setDate(QDate(2003, 2, 1));
    EXPECT_EQ(w.edit->Text(), "01.02.2003");
    w.edit->setDate(QDate());
    EXPECT_TRUE(w.edit->isEmptyDate());
}

TEST(RxDateEdit, ButtonSitsInsideTheRightEdgeAndTakesNoFocus)
{
    DateWindow w;
    ASSERT_TRUE(ctl::showActive(&w.window));
    QToolButton* b = w.edit->dropButton();
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(w.edit->rect().contains(b->geometry()));
    EXPECT_GE(b->geometry().left(), w.edit->width() / 2);
    EXPECT_GE(w.edit->textMargins().right(), b->width()); // digits never run under it
    // A read-only edit disables the button, and showCalendar() then opens nothing, so the popup
    // offers no way around read-only.
    w.edit->setReadOnly(true);
    EXPECT_FALSE(b->isEnabled());
    w.edit->showCalendar();
    EXPECT_FALSE(w.edit->calendarVisible());
}

TEST(RxDateEdit, DayChosenInTheCalendarBecomesTheDate)
{
    DateWindow w;
    ASSERT_TRUE(ctl::showActive(&w.window));
    w.edit->setDate(QDate(2003, 2, 1));
    // The spy counts textEdited, so the checks below show that a calendar choice is reported as a
    // user edit, while setDate above is not.
    QSignalSpy edited(w.edit, &QLineEdit::textEdited);

    w.edit->setFocus();
    QTest::keyClick(w.edit, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(w.edit->calendarVisible());
    EXPECT_EQ(w.edit->calendar()->selectedDate(), QDate(2003, 2, 1)); // opens on the shown date
    QWidget* view = calendarView(w.edit);
    ASSERT_NE(view, nullptr);
    // From 1 Feb 2003, Right moves the selection to 2 Feb and Down moves it a week on to 9 Feb;
    // only Return takes that day, closes the popup and emits textEdited once with 09.02.2003.
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(w.edit->Text(), "01.02.2003"); // moving around chooses nothing
    QTest::keyClick(view, Qt::Key_Return);

    EXPECT_FALSE(w.edit->calendarVisible());
    EXPECT_EQ(w.edit->Text(), "09.02.2003");
    EXPECT_EQ(w.edit->date(), QDate(2003, 2, 9));
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(0).toString(), "09.02.2003");

    // An empty edit opens on today; the button opens it as Alt+Down does, a click chooses.
    w.edit->clear();
    // The edit is empty now, so the popup has no date to open on and selects today.
    QTest::mouseClick(w.edit->dropButton(), Qt::LeftButton);
    ASSERT_TRUE(w.edit->calendarVisible());
    EXPECT_EQ(w.edit->calendar()->selectedDate(), QDate::currentDate());
    emit w.edit->calendar()->clicked(QDate(1999, 12, 31)); // what a click on that day's cell reports
    EXPECT_FALSE(w.edit->calendarVisible());
    EXPECT_EQ(w.edit->Text(), "31.12.1999");
}

TEST(RxDateEdit, EscClosesTheCalendarAndLeavesTheValue)
{
    // Runs once with a date and once with the empty mask, since Esc must leave either one as it
    // was.
    for (const QDate start : {QDate(1980, 7, 15), QDate()}) {
        SCOPED_TRACE(start.toString().toStdString());
        DateWindow w;
        ASSERT_TRUE(ctl::showActive(&w.window));
        w.edit->setDate(start);
        const QString before = w.edit->Text();
        QSignalSpy edited(w.edit, &QLineEdit::textEdited);
        w.edit->setFocus();
        w.edit->showCalendar();
        ASSERT_TRUE(w.edit->calendarVisible());
        QWidget* view = calendarView(w.edit);
        ASSERT_NE(view, nullptr);
        // Left moves the selection off the start day, so an Esc that took the selection would
        // change the text; the checks below show no change and no textEdited.
        QTest::keyClick(view, Qt::Key_Left);
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_FALSE(w.edit->calendarVisible());
        EXPECT_EQ(w.edit->Text(), before);
        EXPECT_EQ(edited.count(), 0);
        // The edit still takes typing afterwards.
        w.edit->clear();
        w.edit->setFocus();
        QTest::keyClicks(w.edit, "02031990");
        EXPECT_EQ(w.edit->date(), QDate(1990, 3, 2));
    }
}

// A KISI row's DOG_TAR shown and written through the binding.
class RxDateBinding : public ::testing::Test {
protected:
    // The dataset is opened on the one new row by its key before the binder exists, and
    // setEditable names the table and key column so post() can write DOG_TAR back; the window is
    // shown last, after the binding, so the edit already holds the row's value.
    void SetUp() override
    {
        key = db.addPerson("Ali", "Kaya", "0");
        ds.setSelectSql("select * from KISI");
        ds.setEditable("KISI", "BLKISIKODU");
        ASSERT_TRUE(ReopenDataset(ds, "KISI", QString("BLKISIKODU=%1").arg(key)));
        binder = new DataBinder(&ds, &w.window);
        binder->bindDate(w.edit, "DOG_TAR");
        ASSERT_TRUE(ctl::showActive(&w.window));
    }
    // Reads DOG_TAR for this row through its own query on db, so the tests can tell what a post
    // and commit put in the table apart from the dataset's pending value.
    QVariant stored() { return db.committedValue(QString("SELECT DOG_TAR FROM KISI WHERE BLKISIKODU=%1").arg(key)); }
    void typeFresh(const QString& text)
    {
        // Select-all plus Delete empties the mask through key events, as a user would, so the
        // binder sees the change before the new digits are typed.
        w.edit->setFocus();
        w.edit->selectAll();
        QTest::keyClick(w.edit, Qt::Key_Delete);
        QTest::keyClicks(w.edit, text);
    }
    bool post()
    {
        // ds.post() throws when it refuses the row; catching the throw turns a refusal into false,
        // and the commit runs only after a post that went through.
        try {
            ds.post();
            CurrentDataModule()->commitRetaining();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    // Members are destroyed in reverse order, so w goes before ds, and the binder, a child of
    // w.window, is deleted before the dataset it points to.
    PersonDb db;
    FakeDialogService fake;
    Dataset ds{CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK};
    DateWindow w;
    DataBinder* binder = nullptr;
    qint64 key = 0;
};

TEST_F(RxDateBinding, NullIsTheEmptyMaskBothWays)
{
    EXPECT_TRUE(ds.isNull("DOG_TAR"));
    EXPECT_TRUE(w.edit->isEmptyDate());

    typeFresh("05061970");
    // Typing alone puts the row into edit and sets the field's value at once, before any post.
    EXPECT_TRUE(ds.isEditing());
    EXPECT_EQ(ds.value("DOG_TAR").toDate(), QDate(1970, 6, 5));
    ASSERT_TRUE(post());
    EXPECT_EQ(stored().toDate(), QDate(1970, 6, 5));
    EXPECT_EQ(w.edit->Text(), "05.06.1970");

    // Deleting every digit leaves the mask's points, which is no date.
    w.edit->setFocus();
    w.edit->selectAll();
    QTest::keyClick(w.edit, Qt::Key_Delete);
    EXPECT_TRUE(w.edit->isEmptyDate());
    EXPECT_TRUE(ds.isNull("DOG_TAR"));
    ASSERT_TRUE(post());
    EXPECT_TRUE(stored().isNull());
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(RxDateBinding, CalendarChoiceAndStoredDateRoundTrip)
{
    // The column is changed behind the dataset's back, so the reopen is what brings 1950-03-04
    // into the row and the edit.
    db.exec(QString("UPDATE KISI SET DOG_TAR='1950-03-04' WHERE BLKISIKODU=%1").arg(key));
    ASSERT_TRUE(ReopenDataset(ds, "KISI", QString("BLKISIKODU=%1").arg(key)));
    EXPECT_EQ(w.edit->Text(), "04.03.1950");

    w.edit->setFocus();
    w.edit->showCalendar();
    ASSERT_TRUE(w.edit->calendarVisible());
    QWidget* view = calendarView(w.edit);
    ASSERT_NE(view, nullptr);
    // Right moves the calendar from 4 March to 5 March, and Return writes that day through the
    // binding into the dataset's field.
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(w.edit->Text(), "05.03.1950");
    EXPECT_EQ(ds.value("DOG_TAR").toDate(), QDate(1950, 3, 5));
    ASSERT_TRUE(post());
    EXPECT_EQ(stored().toDate(), QDate(1950, 3, 5));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(RxDateBinding, DateThatIsNoDateIsNeverStored)
{
    db.exec(QString("UPDATE KISI SET DOG_TAR='1950-03-04' WHERE BLKISIKODU=%1").arg(key));
    ASSERT_TRUE(ReopenDataset(ds, "KISI", QString("BLKISIKODU=%1").arg(key)));

    // Posted while still in the edit: refused with the message, the row stays in edit.
    for (const char* typed : {"31022000", "0106"}) {
        SCOPED_TRACE(typed);
        fake.messages.clear();
        typeFresh(typed);
        EXPECT_TRUE(ds.isEditing());
        EXPECT_FALSE(post());
        EXPECT_TRUE(ds.isEditing());
        ASSERT_EQ(fake.messages.size(), 1u);
        // The message is a fixed text followed by the edit's current text, for example the prefix
        // with 31.02.2000 or with 01.06. and a blank year.
        EXPECT_EQ(fake.lastText(), "Geçersiz tarih : " + w.edit->Text());
        EXPECT_EQ(stored().toDate(), QDate(1950, 3, 4));
    }

    // Leaving the edit refuses the text: the message, and the row's date shows again.
    ds.cancel();
    EXPECT_EQ(w.edit->Text(), "04.03.1950");
    fake.messages.clear();
    w.edit->setFocus();
    // With the cursor at the start, the four digits overwrite the day and month and the year
    // stays, giving 31.02.1950.
    w.edit->setCursorPosition(0);
    QTest::keyClicks(w.edit, "3102"); // over the day and the month
    EXPECT_EQ(w.edit->Text(), "31.02.1950");
    // Moving focus away checks the text: one message, and the edit shows the row's date again
    // instead of the refused text.
    w.other->setFocus();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.lastText(), "Geçersiz tarih : 31.02.1950");
    EXPECT_EQ(w.edit->Text(), "04.03.1950");
    // The refused text never reached the row, so this post goes through and adds no second
    // message.
    ASSERT_TRUE(post());
    EXPECT_EQ(stored().toDate(), QDate(1950, 3, 4));
    EXPECT_EQ(fake.messages.size(), 1u);
}
