/*
 * Supplies the helpers the person-card tests share, built on a PersonDb test database and a
 * FakeDialogService. SetUp applies AyarVarsayilan to the database's module and clears the
 * NewCardRequested and SearchConfirmed flags. Cards are opened on one KISI row or in new-person
 * mode, driven through simulated keys and combo-box steps, and checked against committed rows read
 * through db. Modal dialogs are answered by callbacks registered with testenv::onNextModal, so
 * onModalCard, onModalSearch and pickInSearch must run before the click that calls exec().
 */
#include "card_fixture.h"

#include "controls/ModalResult.h"
#include "data/DataModule.h"
#include "data/DatasetRoutines.h"
#include "data/SettingsRecord.h"
#include "persons/PersonSearchDialog.h"
#include "persons/PersonFlags.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

void CardTest::SetUp()
{
    // Runs before every test, so each test starts from the settings AyarVarsayilan puts in place
    // and with both flags false, whatever an earlier test left behind.
    AyarVarsayilan(db.module());
    NewCardRequested = false;
    SearchConfirmed = false;
}

std::unique_ptr<PersonCard> CardTest::card(qint64 key)
{
    auto c = std::make_unique<PersonCard>();
    // The dataset is reopened on the row with this key before show(), so the card appears on that
    // row. EXPECT is used here because a fatal ASSERT cannot return from a function that returns a
    // value.
    EXPECT_TRUE(ReopenDataset(c->KISI_DS, QStringLiteral("KISI"), QStringLiteral("BLKISIKODU=%1").arg(key)));
    c->show();
    return c;
}

std::unique_ptr<PersonCard> CardTest::newCard()
{
    // The flag is set before the card is built so that the card sees it when it opens. The first
    // flow test expects the flag to be false again once the card is open.
    NewCardRequested = true;
    auto c = std::make_unique<PersonCard>();
    c->show();
    return c;
}

QVariant CardTest::committed(qint64 key, const QString& column)
{
    // The column and key are pasted into the SQL text. For key 5 and column AD the query becomes
    // SELECT AD FROM KISI WHERE BLKISIKODU = 5, so column must be a real column name.
    return db.committedValue(QStringLiteral("SELECT %1 FROM KISI WHERE BLKISIKODU = %2").arg(column).arg(key));
}

void CardTest::setColumn(qint64 key, const QString& column, const QString& literal)
{
    // The literal goes into the SQL as written, so a string value must carry its own quotes, as in
    // "'Yıldız'".
    db.exec(QStringLiteral("UPDATE KISI SET %1 = %2 WHERE BLKISIKODU = %3").arg(column, literal).arg(key));
}

void CardTest::type(QWidget* f, const QString& text)
{
    ASSERT_NE(f, nullptr);
    // Appended: a field the card focused may have its text selected.
    if (auto* e = qobject_cast<QLineEdit*>(f))
        e->end(false);
    for (const QChar ch : text) {
        // keyClick maps an ASCII character to its key. Other characters become a press and release
        // pair that carries only the text, with Key_unknown as the key.
        if (ch.unicode() < 128) {
            QTest::keyClick(f, ch.toLatin1());
        } else {
            // Qt's key simulation knows ASCII only; Turkish letters arrive as text.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            // sendEvent delivers the event at once, so the field has handled each character before
            // the next one is sent.
            QApplication::sendEvent(f, &press);
            QApplication::sendEvent(f, &release);
        }
    }
}

void CardTest::chooseGender(PersonCard& card, const QString& caption)
{
    const int index = card.CINSIYET->findText(caption);
    // findText gives -1 for an unknown caption. Without this check, the Up loop below would keep
    // pressing at index 0 and never end.
    ASSERT_GE(index, 0);
    // Keys move a closed drop-down list and report the choice as the mouse does.
    while (card.CINSIYET->currentIndex() < index)
        QTest::keyClick(card.CINSIYET, Qt::Key_Down);
    while (card.CINSIYET->currentIndex() > index)
        QTest::keyClick(card.CINSIYET, Qt::Key_Up);
}

void CardTest::activate(QWidget* w)
{
    w->activateWindow();
    // Fails the test if w never becomes the active window, since shortcuts and focus checks depend
    // on it being active.
    ASSERT_TRUE(testenv::waitActive(w));
}

QWidget* CardTest::nextTabStop(QWidget* w)
{
    // Walks the focus chain forward from w to the first widget that takes Tab focus, is visible
    // within w's window and is enabled. It returns null if the chain ends or comes back round to
    // w.
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
        if ((n->focusPolicy() & Qt::TabFocus) && n->isVisibleTo(w->window()) && n->isEnabled())
            return n;
    return nullptr;
}

// findChild searches all descendants by objectName and gives the first match, or null if none is
// found.
QWidget* CardTest::field(QWidget* parent, const QString& name) { return parent->findChild<QWidget*>(name); }

QString CardTest::fieldText(QWidget* parent, const QString& name)
{
    QWidget* w = field(parent, name);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    // A marker string is returned instead of an empty one, so a missing or unsupported widget
    // shows its name in the failed comparison.
    return QStringLiteral("<no field %1>").arg(name);
}

void CardTest::onModalCard(std::function<void(PersonCard&)> f)
{
    // f is captured by value because the callback runs when the dialog's exec() starts, after this
    // function has returned.
    testenv::onNextModal<PersonCard>([f](PersonCard* d) { f(*d); });
}

void CardTest::onModalSearch(std::function<void(PersonSearchDialog&)> f)
{
    testenv::onNextModal<PersonSearchDialog>([f](PersonSearchDialog* d) { f(*d); });
}

void CardTest::pickInSearch(qint64 key, char mode, qint64 subject)
{
    onModalSearch([key, mode, subject](PersonSearchDialog& s) {
        // Exactly one mode flag may be set: 'f' expects only BabaModu, 'm' only AnneModu and 's'
        // only EsModu. Mode 0 expects all three to be false.
        EXPECT_EQ(s.BabaModu, mode == 'f');
        EXPECT_EQ(s.AnneModu, mode == 'm');
        EXPECT_EQ(s.EsModu, mode == 's');
        if (mode != 0) {
            // The search knows for whom a relative is sought.
            ASSERT_TRUE(s.Kisi_Q.active());
            EXPECT_EQ(s.Kisi_Q.value(QStringLiteral("BLKISIKODU")).toLongLong(), subject);
        }
        // Leaves Q_KisiARA on the row with this key, then closes the dialog with mrOk, as a user
        // choosing that row would.
        ReopenDataset(s.Q_KisiARA, QStringLiteral("KISI"), QStringLiteral("BLKISIKODU=%1").arg(key));
        s.done(mrOk);
    });
}
