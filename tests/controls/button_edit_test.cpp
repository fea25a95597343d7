/*
 * Exercises ButtonEdit and DataButtonEdit, a line edit with a button set inside its right edge.
 * The tests check that pasted and inserted text loses its line breaks, that Enter does not reach a
 * dialog's default button, that the button width sets the right text margin, and that entering by
 * keyboard selects the text. EditWindow puts the edit between two plain edits so Tab and mouse
 * clicks can move the focus into it. DataButtonEditTest builds a table in an embedded database for
 * each test and opens an editable Dataset on it. This lets the data-aware edit be checked as it
 * follows rows, writes typed or pasted text into the field, and lets go of a destroyed dataset.
 */
#include "controls/ButtonEdit.h"
#include "data/Dataset.h"
#include "ControlsTestUtil.h"
#include "TestSupport.h"

#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Three widgets in a vertical layout: `first`, then the edit, then `last`. `first` gives a widget
// to Tab from, and `last` gives one to click away to. The widgets are owned by `window`.
struct EditWindow {
    EditWindow()
    {
        window.resize(300, 150);
        auto* layout = new QVBoxLayout(&window);
        first = new QLineEdit(&window);
        edit = new ButtonEdit(&window);
        edit->setObjectName("Edit6");
        last = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(edit);
        layout->addWidget(last);
    }
    QWidget window;
    QLineEdit* first;
    ButtonEdit* edit;
    QLineEdit* last;
};

} // namespace

TEST(ButtonEdit, PastedLinesBecomeOneLineAtTheCaret)
{
    EditWindow w;
    ASSERT_TRUE(ctl::showActive(&w.window));
    w.edit->setFocus();
    w.edit->setText("abXYcd");
    // Selects "XY" (start 2, length 2) so the paste replaces it instead of inserting beside it.
    w.edit->setSelection(2, 2);
    // Both CRLF and a lone LF appear, and both must vanish without becoming spaces; the non-ASCII
    // "üç" must survive.
    QGuiApplication::clipboard()->setText("bir\r\niki\nüç");
    QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.edit->text(), QString::fromUtf8("abbirikiüçcd"));
    // The caret ends after the pasted text: 2 kept characters plus 8 pasted ("bir" + "iki" + "üç")
    // is 10.
    EXPECT_EQ(w.edit->cursorPosition(), 10);

    // A read-only edit pastes nothing.
    w.edit->setReadOnly(true);
    QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.edit->text(), QString::fromUtf8("abbirikiüçcd"));
}

TEST(ButtonEdit, LineBreaksNeverStayInTheText)
{
    ButtonEdit edit;
    edit.setText("Ali\r\nVeli\n");
    // setText removes breaks as well, including a trailing one, so "Ali\r\nVeli\n" becomes
    // "AliVeli".
    EXPECT_EQ(edit.text(), "AliVeli");
    edit.setCursorPosition(3);
    edit.insert("x\ny");
    // Inserting at 3 puts "xy" after "Ali", and the caret moves from 3 to 3 + 2 = 5.
    EXPECT_EQ(edit.text(), "AlixyVeli");
    EXPECT_EQ(edit.cursorPosition(), 5);
}

// Return in the edit must emit returnPressed once, yet the default button must not fire. The
// dialog stays open and no break enters the text.
TEST(ButtonEdit, EnterReachesTheEditButNotTheDialog)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new ButtonEdit(&dialog);
    auto* ok = new QPushButton("Tamam", &dialog);
    ok->setDefault(true);
    layout->addWidget(edit);
    layout->addWidget(ok);
    int accepted = 0, returns = 0;
    QObject::connect(&dialog, &QDialog::accepted, [&] { ++accepted; });
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(edit, &QLineEdit::returnPressed, [&] { ++returns; });
    ASSERT_TRUE(ctl::showActive(&dialog));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(accepted, 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(edit->text().isEmpty());
}

TEST(ButtonEdit, ButtonSitsInsideTheRightEdgeAndTextStopsBeforeIt)
{
    EditWindow w;
    ASSERT_TRUE(ctl::showActive(&w.window));
    EditButton* b = w.edit->editButton();
    EXPECT_EQ(b->objectName(), "EditButton");
    // The default width is 21, and the right text margin is the width plus 2: 23 here, and 42 for
    // width 40 below.
    EXPECT_EQ(b->width(), 21);
    EXPECT_TRUE(b->isVisible());
    // The button's right edge must fall within the last four pixels of the edit, i.e. between
    // width - 4 and width - 1.
    EXPECT_LE(b->geometry().right(), w.edit->width() - 1);
    EXPECT_GE(b->geometry().right(), w.edit->width() - 4);
    EXPECT_EQ(w.edit->textMargins().right(), 23);

    // QLineEdit scrolls its text while painting: paint before asking where the caret is.
    auto caretRight = [&] {
        w.edit->repaint();
        return w.edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().right();
    };
    // 200 W characters overflow the edit, so placing the caret at the end forces a scroll to the
    // far right.
    w.edit->setText(QString(200, QLatin1Char('W')));
    w.edit->setCursorPosition(200);
    EXPECT_LE(caretRight(), b->x());
    EXPECT_GE(caretRight(), b->x() - 8); // scrolled up to the button, not stopped far before it
    ctl::save(w.edit, "btnedit");

    w.edit->setButtonWidht(40);
    EXPECT_EQ(b->width(), 40);
    EXPECT_EQ(w.edit->textMargins().right(), 42);
    EXPECT_LE(caretRight(), b->x());
    // A width of 1 hides the button and a width of 2 shows it again.
    w.edit->setButtonWidht(1);
    EXPECT_FALSE(b->isVisible());
    w.edit->setButtonWidht(2);
    EXPECT_TRUE(b->isVisible());
}

TEST(ButtonEdit, ButtonClickFiresOnBtnClickAndKeepsTheFocus)
{
    EditWindow w;
    ASSERT_TRUE(ctl::showActive(&w.window));
    QObject* sender = nullptr;
    QObject receiver;
    // The two connections differ: the first has a context object and the second has none. Each
    // must fire exactly once per click.
    QObject::connect(w.edit, &ButtonEditBase::OnBtnClick, &receiver, [&] { sender = w.edit; });
    int clicks = 0;
    QObject::connect(w.edit, &ButtonEditBase::OnBtnClick, [&] { ++clicks; });
    w.edit->setFocus();
    // Clicking the button must not take the focus away from the edit.
    QTest::mouseClick(w.edit->editButton(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sender, w.edit);
    EXPECT_TRUE(w.edit->hasFocus());
}

TEST(ButtonEdit, KeyboardEntrySelectsAllMouseEntryDoesNot)
{
    EditWindow w;
    ASSERT_TRUE(ctl::showActive(&w.window));
    w.edit->setText("Ahmet");
    w.first->setFocus();
    QTest::keyClick(w.first, Qt::Key_Tab);
    ASSERT_TRUE(w.edit->hasFocus());
    // Entering with Tab selects the whole text; the mouse click below must leave no selection.
    // setAutoSelect(false) then turns off the Tab selection too.
    EXPECT_EQ(w.edit->selectedText(), "Ahmet");

    w.last->setFocus();
    QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(5, w.edit->height() / 2));
    ASSERT_TRUE(w.edit->hasFocus());
    EXPECT_TRUE(w.edit->selectedText().isEmpty());

    w.edit->setAutoSelect(false);
    w.first->setFocus();
    QTest::keyClick(w.first, Qt::Key_Tab);
    EXPECT_TRUE(w.edit->selectedText().isEmpty());
}

TEST(EditButton, DefaultGlyphIsTheSharedFolderPicture)
{
    EditButton b;
    // A new button has neither a picture nor a caption until its glyph kind is set.
    EXPECT_TRUE(b.Glpyh().isNull());
    EXPECT_TRUE(b.Caption().isEmpty());
    b.setGlyphKind(EditButton::gkDefault);
    ASSERT_FALSE(b.Glpyh().isNull());
    // Equal cacheKeys show that both buttons hold the same pixmap as OpenDirBitmap, not separate
    // copies.
    EXPECT_EQ(b.Glpyh().cacheKey(), EditButton::OpenDirBitmap().cacheKey());
    EditButton other;
    other.setGlyphKind(EditButton::gkDefault);
    EXPECT_EQ(other.Glpyh().cacheKey(), b.Glpyh().cacheKey()); // one shared copy

    // Drawn centred on the button, its transparent parts in the button's colour.
    b.resize(21, 21);
    b.setColor(QColor(212, 208, 200));
    const QImage img = ctl::grab(&b);
    ctl::save(&b, "editbutton_opendir");
    auto folder = [](QColor c) { return c.red() > 200 && c.green() > 150 && c.blue() < 140; };
    // More than 40 pixels in the 17x17 inner area pass `folder`. The pixel at (3, 18) must be
    // exactly the button colour, which shows the picture's transparent parts take that colour.
    EXPECT_GT(ctl::countPixels(img, QRect(2, 2, 17, 17), folder), 40);
    EXPECT_EQ(img.pixelColor(3, 18), QColor(212, 208, 200));

    // A custom picture stays when the kind goes back to gkCustom; the folder does not.
    b.setGlyphKind(EditButton::gkCustom);
    // Switching to gkCustom drops the shared folder picture. A pixmap set afterwards survives
    // another setGlyphKind(gkCustom).
    EXPECT_TRUE(b.Glpyh().isNull());
    QPixmap own(8, 8);
    own.fill(Qt::blue);
    b.setGlpyh(own);
    b.setGlyphKind(EditButton::gkCustom);
    EXPECT_EQ(b.Glpyh().cacheKey(), own.cacheKey());
}

// The data-aware edit on a real embedded database.
class DataButtonEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own file in a fresh temporary home, so the tests never share rows.
        db.setDatabaseName(home.path() + "btn.fdb");
        db.setParams({"user_name=SYSDBA", "password=x", "lc_ctype=WIN1254"});
        db.create();
        fb::Transaction ddl(db);
        db.executeImmediate(ddl,
                            "CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(30) CHARACTER SET WIN1254)");
        // The CREATE TABLE is committed before the inserts run in the same transaction object.
        ddl.commit();
        db.executeImmediate(ddl, "INSERT INTO P (ID, AD) VALUES (1, 'Ali')");
        db.executeImmediate(ddl, "INSERT INTO P (ID, AD) VALUES (2, 'Ayşe')");
        ddl.commit();
        db.setDefaultTransaction(&tr);
        ds = std::make_unique<Dataset>(db, tr);
        // ORDER BY ID makes row 1, "Ali", current on open. setEditable with key ID lets the
        // dataset write changes back to P.
        ds->setSelectSql("SELECT * FROM P ORDER BY ID");
        ds->setEditable("P", "ID");
        ds->open();
    }

    // Declaration order matters: `tr` is built from `db` and must come after it. Members are
    // destroyed in reverse, so the dataset goes first and the temporary home last.
    TempHome home;
    fb::Database db;
    fb::Transaction tr{db};
    // Held by unique_ptr so a test can destroy the dataset while the edit still points at it.
    std::unique_ptr<Dataset> ds;
};

TEST_F(DataButtonEditTest, PastePutsTheDatasetIntoEditAndWritesTheField)
{
    QWidget window;
    auto* edit = new DataButtonEdit(&window);
    edit->setDataSource(ds.get());
    edit->setDataField("AD");
    // Binding alone shows the current row's AD field. The data-aware edit starts with the same
    // 21-pixel button.
    EXPECT_EQ(edit->text(), "Ali");
    EXPECT_EQ(edit->ButtonWidth(), 21);
    ASSERT_TRUE(ctl::showActive(&window));
    edit->setFocus();
    edit->setCursorPosition(3);
    QGuiApplication::clipboard()->setText("ka\r\nn");
    // With the caret after "Ali", pasting "ka\r\nn" inserts "kan". The dataset must switch to Edit
    // and receive "Alikan" before any post.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    EXPECT_EQ(edit->text(), "Alikan");
    EXPECT_EQ(ds->value("AD").toString(), "Alikan");
    ds->post();
    EXPECT_EQ(ds->value("AD").toString(), "Alikan");

    // The edit lets go of a dataset that is destroyed.
    ds.reset();
    // Destroying the dataset clears the edit's source. Later typing then works on the edit's own
    // text alone.
    EXPECT_EQ(edit->DataSource(), nullptr);
    QTest::keyClicks(edit, "x");
    EXPECT_EQ(edit->text(), "Alikanx");
}

TEST_F(DataButtonEditTest, FollowsTheRowAndTypingEditsIt)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new DataButtonEdit(&window);
    layout->addWidget(edit);
    edit->setDataSource(ds.get());
    edit->setDataField("AD");
    ASSERT_TRUE(ctl::showActive(&window));
    // Moving to row 2 updates the edit, and merely following the row must not put the dataset into
    // Edit.
    ds->next();
    EXPECT_EQ(edit->text(), QString::fromUtf8("Ayşe"));
    EXPECT_EQ(ds->state(), Dataset::State::Browse);

    edit->setFocus();
    edit->setCursorPosition(4);
    QTest::keyClicks(edit, "n");
    // One typed character is enough to put the row into Edit with the new value in the field.
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    EXPECT_EQ(ds->value("AD").toString(), QString::fromUtf8("Ayşen"));
    QTest::keyClick(edit, Qt::Key_Return); // swallowed: no line break, the row stays in edit
    EXPECT_EQ(edit->text(), QString::fromUtf8("Ayşen"));
    // Cancel restores the field, and the edit follows it back to "Ayşe".
    ds->cancel();
    EXPECT_EQ(edit->text(), QString::fromUtf8("Ayşe"));

    // A read-only edit takes no paste and leaves the row alone.
    edit->setReadOnly(true);
    QGuiApplication::clipboard()->setText("x");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QString::fromUtf8("Ayşe"));
    EXPECT_EQ(ds->state(), Dataset::State::Browse);

    edit->setButtonWidth(30);
    EXPECT_EQ(edit->editButton()->width(), 30);
    // As with ButtonEdit, the margin is the width plus 2 (30 gives 32). Width 0 hides the button
    // and leaves only the 2.
    EXPECT_EQ(edit->textMargins().right(), 32);
    edit->setButtonWidth(0);
    EXPECT_FALSE(edit->editButton()->isVisible());
    EXPECT_EQ(edit->textMargins().right(), 2);
}
