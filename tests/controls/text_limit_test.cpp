// Text fields take no more than their column holds: the limit comes from the column when the
// field is bound, typing into a full field says so beside it, and a paste or drop that does not
// fit is refused with a message instead of being cut.
#include "controls/DataBinder.h"
#include "controls/TextLimit.h"
#include "controls/ButtonEdit.h"
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/DatasetRoutines.h"
#include "ControlsTestUtil.h"
#include "PersonDb.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The person's fields on a form, bound before the dataset opens, as the card binds them.
class BoundTextLimit : public ::testing::Test {
protected:
    // The binder and the button edit's own dataSource and dataField are set before ReopenDataset,
    // so each limit has to be taken from the column when the dataset opens; il is made editable so
    // it has a line edit to limit, and soyad already carries a limit of its own.
    void SetUp() override
    {
        key = db.addPerson("Ali", "Kaya", "0");
        ds.setSelectSql("select * from KISI");
        ds.setEditable("KISI", "BLKISIKODU");
        window.resize(420, 320);
        auto* layout = new QVBoxLayout(&window);
        tel = new QLineEdit(&window);
        adres = new QPlainTextEdit(&window);
        kod = new DataButtonEdit(&window);
        il = new QComboBox(&window);
        il->setEditable(true);
        soyad = new QLineEdit(&window);
        soyad->setMaxLength(12); // the form's own, narrower than the column
        for (QWidget* w : std::initializer_list<QWidget*>{tel, adres, kod, il, soyad})
            layout->addWidget(w);
        binder = new DataBinder(&ds, &window);
        binder->bind(tel, "TEL1");
        binder->bind(adres, "ADRES");
        binder->bind(il, "IL");
        binder->bind(soyad, "SOYAD");
        kod->setDataSource(&ds);
        kod->setDataField("OZEL_KOD1");
        ASSERT_TRUE(ReopenDataset(ds, "KISI", QString("BLKISIKODU=%1").arg(key)));
        ASSERT_TRUE(ctl::showActive(&window));
    }
    QVariant stored(const QString& column)
    {
        return db.committedValue(QString("SELECT %1 FROM KISI WHERE BLKISIKODU=%2").arg(column).arg(key));
    }
    // The hint is a single label looked up by object name and may not exist until a field first
    // fills up, so hintShown() checks for null first.
    QLabel* hint() const { return window.findChild<QLabel*>(kTextLimitHintName); }
    bool hintShown() const { return hint() && hint()->isVisible(); }
    static QString textOf(QWidget* w)
    {
        // Any field that is not a QPlainTextEdit is treated as a QLineEdit, which is how the tests
        // pass in both tel and kod.
        if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            return m->toPlainText();
        return static_cast<QLineEdit*>(w)->text();
    }
    // Emptied as the user does it.
    static void clear(QWidget* w)
    {
        // Emptied through select-all and a Delete key, not setText, so the binder and the limit
        // see a user edit.
        w->setFocus();
        if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            m->selectAll();
        else
            static_cast<QLineEdit*>(w)->selectAll();
        QTest::keyClick(w, Qt::Key_Delete);
    }
    // Typing at the end of the field.
    static void typeAtEnd(QWidget* w, const QString& text)
    {
        w->setFocus();
        if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            m->moveCursor(QTextCursor::End);
        else
            static_cast<QLineEdit*>(w)->end(false);
        QTest::keyClicks(w, text);
    }

    PersonDb db;
    FakeDialogService fake;
    Dataset ds{CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK};
    QWidget window;
    DataBinder* binder = nullptr;
    QLineEdit* tel = nullptr;
    QPlainTextEdit* adres = nullptr;
    DataButtonEdit* kod = nullptr;
    QComboBox* il = nullptr;
    QLineEdit* soyad = nullptr;
    qint64 key = 0;
};

TEST_F(BoundTextLimit, EachFieldTakesWhatItsColumnHoldsAndTheRowSaves)
{
    // TEL1 allows 11, ADRES 200 and OZEL_KOD1 and IL 20 each; a QPlainTextEdit has no maxLength,
    // so its limit is read with TextLimit, and soyad keeps the form's 12 instead of the wider
    // column.
    EXPECT_EQ(tel->maxLength(), 11);
    EXPECT_EQ(TextLimit(adres), 200);
    EXPECT_EQ(kod->maxLength(), 20);
    EXPECT_EQ(il->lineEdit()->maxLength(), 20);
    EXPECT_EQ(soyad->maxLength(), 12);

    // Typed far beyond the columns: the server gets what fits and takes it.
    typeAtEnd(tel, "0532 123 45 67");
    typeAtEnd(adres, QString(250, QLatin1Char('a')));
    typeAtEnd(kod, QString(25, QLatin1Char('K')));
    typeAtEnd(il->lineEdit(), QString(25, QLatin1Char('I')));
    EXPECT_EQ(tel->text(), "0532 123 45");
    EXPECT_EQ(adres->toPlainText().size(), 200);
    ASSERT_EQ(ds.state(), Dataset::State::Edit);
    ds.post();
    CurrentDataModule()->commitRetaining();
    EXPECT_EQ(stored("TEL1").toString(), "0532 123 45");
    EXPECT_EQ(stored("ADRES").toString(), QString(200, QLatin1Char('a')));
    EXPECT_EQ(stored("OZEL_KOD1").toString(), QString(20, QLatin1Char('K')));
    EXPECT_EQ(stored("IL").toString(), QString(20, QLatin1Char('I')));
    EXPECT_TRUE(fake.messages.empty()) << fake.lastText().toStdString();
}

TEST_F(BoundTextLimit, ReachingTheLimitShowsItBesideTheFieldWithoutABox)
{
    const struct {
        QWidget* field;
        int limit;
    } cases[] = {{tel, 11}, {adres, 200}, {kod, 20}, {soyad, 12}};
    // In each round, limit minus one characters leave the hint hidden, the character that makes
    // the field full shows it, and a further key, hidden hint first, shows it again without adding
    // text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field->metaObject()->className());
        if (hint())
            hint()->hide();
        clear(c.field);
        typeAtEnd(c.field, QString(c.limit - 1, QLatin1Char('5')));
        EXPECT_FALSE(hintShown());
        typeAtEnd(c.field, "6"); // the last character that fits
        ASSERT_TRUE(hintShown());
        EXPECT_EQ(hint()->text(), QString("En fazla %1 karakter").arg(c.limit));
        // The hint's y is compared with the field's bottom edge in global coordinates, and may
        // differ by at most 4 pixels.
        EXPECT_LE(qAbs(hint()->y() - c.field->mapToGlobal(QPoint(0, c.field->height())).y()), 4); // just below it
        hint()->hide();
        typeAtEnd(c.field, "78");
        EXPECT_TRUE(hintShown()); // a key that no longer fits
        EXPECT_EQ(textOf(c.field), QString(c.limit - 1, QLatin1Char('5')) + "6");
        EXPECT_TRUE(c.field->hasFocus()); // typing goes on in the field
    }
    // A memo's Enter is a character too.
    QTest::keyClick(adres, Qt::Key_Return);
    EXPECT_EQ(adres->toPlainText().size(), 200);
    EXPECT_TRUE(fake.messages.empty()) << fake.lastText().toStdString();
}

TEST_F(BoundTextLimit, TooLongPasteOrDropIsRefusedNamingTheLimit)
{
    using Insert = std::function<void(QWidget*, const QString&)>;
    const Insert byKeys = [](QWidget* w, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    };
    const Insert byMenu = [](QWidget* w, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        // A QPlainTextEdit shows its context menu from its viewport, so the event is sent there;
        // the paste is then triggered from the menu that opened.
        QWidget* target = qobject_cast<QPlainTextEdit*>(w) ? static_cast<QPlainTextEdit*>(w)->viewport() : w;
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &e);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        QAction* paste = FindPasteAction(menu);
        ASSERT_TRUE(paste);
        paste->trigger();
        menu->close();
    };
    const Insert byDrop = [](QWidget* w, const QString& text) {
        QWidget* target = qobject_cast<QPlainTextEdit*>(w) ? static_cast<QPlainTextEdit*>(w)->viewport() : w;
        QMimeData data;
        data.setText(text);
        const QPoint at(target->width() - 2, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The drop is sent near the right edge, after the field has accepted the drag enter.
        QApplication::sendEvent(target, &enter); // makes the field the drop's target
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    };
    const struct {
        const char* way;
        Insert insert;
    } ways[] = {{"Ctrl+V", byKeys}, {"menu", byMenu}, {"drop", byDrop}};
    const struct {
        QWidget* field;
        int limit;
        // Seven characters, "0532 12", are typed first, so the room left is 11 - 7 = 4 for tel,
        // 200 - 7 = 193 for adres and 20 - 7 = 13 for kod.
        QString fits; // what still fits after the 7 characters typed
    } fields[] = {{tel, 11, "8 99"}, {adres, 200, QString(193, QLatin1Char('x'))}, {kod, 20, "1234567890123"}};

    for (const auto& f : fields) {
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(f.field->metaObject()->className()) + " " + w.way);
            // cancel() drops the last round's edit, so each round starts from the row's stored
            // text before its seven characters are typed.
            ds.cancel();
            typeAtEnd(f.field, "0532 12");
            const QString before = textOf(f.field);
            fake.messages.clear();
            // fits plus "!" is one character too many: the whole text is refused with one message
            // naming the limit, and the field is left as it was.
            w.insert(f.field, f.fits + "!");
            ASSERT_EQ(fake.messages.size(), 1u);
            const QString text = fake.messages[0].text;
            EXPECT_TRUE(text.contains(QString("en fazla %1 karakter").arg(f.limit))) << text.toStdString();
            EXPECT_TRUE(text.contains("yapıştırılmadı")) << text.toStdString();
            EXPECT_EQ(textOf(f.field), before); // nothing cut in
            fake.messages.clear();
            // The text that fits exactly goes in without a message and leaves the field at its
            // limit.
            w.insert(f.field, f.fits);
            EXPECT_TRUE(fake.messages.empty()) << fake.lastText().toStdString();
            EXPECT_EQ(textOf(f.field).size(), f.limit);
        }
    }
    // A selection is room: pasting over it replaces it.
    ds.cancel();
    tel->setFocus();
    // Selected text counts as room: the paste of 11 characters replaces all 11 selected
    // characters, which is within TEL1's 11.
    tel->selectAll();
    fake.messages.clear();
    byKeys(tel, "0212 987 65");
    EXPECT_EQ(tel->text(), "0212 987 65");
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(BoundTextLimit, RefusedPasteLeavesTheRowUnchanged)
{
    QGuiApplication::clipboard()->setText(QString(21, QLatin1Char('K')));
    kod->setFocus();
    QTest::keyClick(kod, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(fake.messages.size(), 1u);
    // A refused paste changes nothing, so the row does not even enter edit and the field stays
    // empty.
    EXPECT_EQ(ds.state(), Dataset::State::Browse); // not even put into edit
    EXPECT_TRUE(kod->text().isEmpty());
}

TEST_F(BoundTextLimit, InputMethodTextThatDoesNotFitIsRefused)
{
    for (QWidget* field : std::initializer_list<QWidget*>{tel, adres}) {
        SCOPED_TRACE(field->metaObject()->className());
        const int limit = TextLimit(field);
        // With limit minus two characters in place, a committed text of three characters is
        // refused whole, leaving the length unchanged and showing the hint, while one of two
        // characters fills the field exactly.
        typeAtEnd(field, QString(limit - 2, QLatin1Char('a')));
        if (hint())
            hint()->hide();
        QInputMethodEvent tooLong;
        tooLong.setCommitString("çok");
        QApplication::sendEvent(field, &tooLong);
        EXPECT_EQ(textOf(field).size(), limit - 2);
        EXPECT_TRUE(hintShown());
        QInputMethodEvent fits;
        fits.setCommitString("çi");
        QApplication::sendEvent(field, &fits);
        EXPECT_TRUE(textOf(field).endsWith("çi"));
    }
}

} // namespace

// The maker's plain button edit keeps a limit it is given the same way.
TEST(ButtonEditLimit, PasteThatDoesNotFitIsRefusedAndAFullEditSaysSo)
{
    FakeDialogService fake;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new ButtonEdit(&window);
    layout->addWidget(edit);
    edit->setMaxLength(10);
    ASSERT_TRUE(ctl::showActive(&window));
    edit->setFocus();
    // Four characters are typed first; the first clipboard text has seven characters once its line
    // break is dropped, 4 + 7 = 11 is over 10, and the paste is refused.
    QTest::keyClicks(edit, "KS00");
    QGuiApplication::clipboard()->setText("123\r\n4567");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_TRUE(fake.messages[0].text.contains("en fazla 10 karakter"));
    EXPECT_EQ(edit->text(), "KS00");
    QGuiApplication::clipboard()->setText("12\r\n3456"); // six without the line break
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "KS00123456");
    EXPECT_EQ(fake.messages.size(), 1u);
    // The paste before filled the edit to 10, so this key is dropped and the hint shows beside the
    // edit, without a second message.
    QTest::keyClick(edit, Qt::Key_7);
    auto* hint = window.findChild<QLabel*>(kTextLimitHintName);
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), "En fazla 10 karakter");
    EXPECT_EQ(edit->text(), "KS00123456");
}
