// The person card's own steps against the database: new persons and their codes, the checks
// before a save, deleting, closing, the navigator and the keyboard.
#include "card_fixture.h"

#include "data/DataModule.h"
#include "data/LoginState.h"
#include "data/SettingsRecord.h"
#include "fb/FbError.h"
#include "fb/Firebird.h"
#include "SchemaFixtures.h"
#include "persons/PersonFlags.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

using CardFlows = CardTest;

// Goes through the module's Ayar_Ds edit/setValue/post cycle, so the new value is posted before a
// card reads the settings.
void setAyar(DataModule& m, const QString& column, const QVariant& value)
{
    m.Ayar_Ds.edit();
    m.Ayar_Ds.setValue(column, value);
    m.Ayar_Ds.post();
}

// Worked trace, with the counter at 7, five digits and CRSONEK cleared: the first save stores
// KS00007 and CRNO becomes 8. The second save takes KS00008 and CRNO becomes 9. The typed code
// ELLE-1 is stored as typed and leaves CRNO at 9.
TEST_F(CardFlows, NewCardFromTheMenuSavesWithTheNextAutomaticCode)
{
    DataModule& m = db.module();
    setAyar(m, "CRBASSAYI", QStringLiteral("5 Basamağa tamamla"));
    setAyar(m, "CRSONEK", QVariant());
    // The test treats any non-empty result from SetCounter as a failure.
    ASSERT_EQ(SetCounter(m, "7"), QString());

    auto c = newCard();
    // newCard set this flag, and the open card is expected to have cleared it.
    EXPECT_FALSE(NewCardRequested);
    EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Insert);
    EXPECT_EQ(c->KAY_TAR->text(), QDate::currentDate().toString("dd.MM.yyyy"));
    EXPECT_EQ(fieldText(c.get(), "KAYDEDEN"), "Yetkili");
    EXPECT_TRUE(c->AD->text().isEmpty());
    EXPECT_EQ(c->cardTabs->currentWidget(), c->personalPage);
    EXPECT_FALSE(c->cardTabs->isTabVisible(c->cardTabs->indexOf(c->marriagesPage)));
    EXPECT_FALSE(c->Edited);
    EXPECT_TRUE(c->PanelKaydeden->isVisible()); // server mode
    EXPECT_TRUE(c->PanelDuzenleyen->isVisible());

    type(c->AD, "Ali");
    type(field(c.get(), "SOYAD"), "Demir");
    chooseGender(*c, "Bay");
    c->PostClick();
    // If the save was refused, the streamed lastText shows the message the card raised.
    ASSERT_EQ(c->KISI_DS.state(), Dataset::State::Browse) << fake.lastText().toStdString();
    const qint64 first = c->personKey().toLongLong();
    EXPECT_GE(first, 1);
    EXPECT_EQ(committed(first, "KISI_KOD").toString(), "KS00007");
    // The caption "Bay" is stored as gender code 0; "Bayan" is stored as 1 further down.
    EXPECT_EQ(committed(first, "CINSIYET").toString(), "0");
    EXPECT_EQ(committed(first, "KAYDEDEN").toString(), "Yetkili");
    EXPECT_EQ(committed(first, "KAY_TAR").toDate(), QDate::currentDate());
    EXPECT_EQ(committedValue("SELECT CRNO FROM AYAR").toInt(), 8);
    EXPECT_EQ(fieldText(c.get(), "BLKISIKODU"), QString::number(first));

    // The next new person takes the next code and key; a typed code is kept as typed.
    c->InsertClick();
    type(c->AD, "Veli");
    chooseGender(*c, "Bay");
    c->PostClick();
    const qint64 second = c->personKey().toLongLong();
    EXPECT_GT(second, first);
    EXPECT_EQ(committed(second, "KISI_KOD").toString(), "KS00008");
    c->InsertClick();
    type(c->KISI_KOD, "ELLE-1");
    type(c->AD, "Elif");
    chooseGender(*c, "Bayan");
    c->PostClick();
    EXPECT_EQ(committed(c->personKey().toLongLong(), "KISI_KOD").toString(), "ELLE-1");
    EXPECT_EQ(committed(c->personKey().toLongLong(), "CINSIYET").toString(), "1");
    EXPECT_EQ(committedValue("SELECT CRNO FROM AYAR").toInt(), 9);

    // Automatic codes off: an empty code is a database error, the row stays in insert.
    setAyar(m, "CROTONO", QStringLiteral("0"));
    c->InsertClick();
    type(c->AD, "Kodsuz");
    chooseGender(*c, "Bay");
    // The database error comes out of PostClick to the caller. The count below shows that no row
    // was committed.
    EXPECT_THROW(c->PostClick(), fb::Error);
    EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Insert);
    EXPECT_EQ(committedValue("SELECT COUNT(*) FROM KISI WHERE AD = 'Kodsuz'").toInt(), 0);
}

// Each field receives its width plus 50 fives; for TEL1, with width 11, that is 61 characters.
// Only the first 11 are kept, so the save succeeds and no message is shown.
TEST_F(CardFlows, TextTypedBeyondItsColumnStopsThereAndTheCardSaves)
{
    const qint64 p = db.addPerson("Ali", "Demir", "0");
    auto c = card(p);
    const struct {
        const char* column;
        int width;
    } cases[] = {{"ADRES", 200}, {"IL", 20}, {"TEL1", 11}, {"CEP_TEL1", 11}, {"IS_TEL", 15}, {"K_NOT", 200}};
    for (const auto& k : cases)
        type(field(c.get(), k.column), QString(k.width + 50, QLatin1Char('5')));
    EXPECT_NO_THROW(c->PostClick());
    ASSERT_EQ(c->KISI_DS.state(), Dataset::State::Browse);
    for (const auto& k : cases)
        EXPECT_EQ(committed(p, k.column).toString(), QString(k.width, QLatin1Char('5'))) << k.column;
    EXPECT_TRUE(fake.messages.empty()) << fake.lastText().toStdString();
}

TEST_F(CardFlows, NameAndGenderAreRequiredBeforeASave)
{
    struct Case {
        const char* name;
        const char* gender; // caption to choose, or empty
        const char* message;
        bool focusOnName;
    };
    const Case cases[] = {
        {"", "Bay", "Kişi Adını giriniz", true},
        {"   ", "Bayan", "Kişi Adını giriniz", true},
        {"Ali", "", "Cinsiyetini giriniz", false},
        {"", "", "Kişi Adını giriniz", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("name '") + k.name + "' gender '" + k.gender + "'");
        auto c = newCard();
        type(c->AD, QString::fromUtf8(k.name));
        if (*k.gender)
            chooseGender(*c, QString::fromUtf8(k.gender));
        // The case starts on the other-info page, so the refused save has to switch back to the
        // personal page.
        c->cardTabs->setCurrentWidget(c->otherInfoPage);
        fake.messages.clear();
        c->PostClick();
        // Exactly one message must appear, even when both the name and the gender are missing.
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.lastText(), QString::fromUtf8(k.message));
        EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Insert);
        EXPECT_EQ(c->cardTabs->currentWidget(), c->personalPage);
        EXPECT_EQ(c->focusWidget(), k.focusOnName ? static_cast<QWidget*>(c->AD) : static_cast<QWidget*>(c->CINSIYET));
        EXPECT_TRUE(c->KISI_DS.isNull("BLKISIKODU")); // no key is drawn for a refused save
    }
    EXPECT_EQ(committedValue("SELECT COUNT(*) FROM KISI").toInt(), 0);
    // CRNO still reads 1 after four refused saves, so no automatic code was drawn for them.
    EXPECT_EQ(committedValue("SELECT CRNO FROM AYAR").toInt(), 1);
}

TEST_F(CardFlows, EditingAnExistingPersonRecordsTheEditor)
{
    const qint64 p = db.addPerson("Ali", "Demir", "0");
    auto c = card(p);
    EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Browse);
    EXPECT_EQ(c->AD->text(), "Ali");
    EXPECT_EQ(c->CINSIYET->currentText(), "Bay");
    EXPECT_FALSE(c->Edited);
    type(field(c.get(), "LAKAP"), "Kara");
    EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Edit);
    EXPECT_TRUE(c->Edited);
    c->PostClick();
    EXPECT_EQ(committed(p, "LAKAP").toString(), "Kara");
    EXPECT_EQ(committed(p, "DUZENLEYEN").toString(), "Yetkili");
    EXPECT_EQ(committed(p, "KISI_KOD").toString(), QStringLiteral("T%1").arg(p)); // a code is never replaced

    // A date typed into a saved row: its first, incomplete characters already start the edit.
    type(field(c.get(), "DOG_TAR"), "05.06.1970");
    EXPECT_EQ(fieldText(c.get(), "DOG_TAR"), "05.06.1970");
    c->PostClick();
    // The date is read as dd.MM.yyyy, so 05.06.1970 is 5 June 1970.
    EXPECT_EQ(committed(p, "DOG_TAR").toDate(), QDate(1970, 6, 5));
}

// Worked trace: the question is the first sentence plus one line for each link kind with a
// non-zero count. Children give a father or mother line chosen by gender, then come spouse links,
// then marriage rows. Two children, one spouse and one marriage give three extra lines.
TEST_F(CardFlows, DeletingAPersonSaysWhatGoesWithItAndClearsEveryLinkToIt)
{
    const QString first = QStringLiteral("Kişi kartını silmek istediğinizden emin misiniz?");
    struct Case {
        const char* who;
        const char* gender;
        int children, childlessSpouses, marriages;
        QString question;
    };
    const Case cases[] = {
        {"a father, married, with a childless spouse", "0", 2, 1, 1,
         first + "\n2 kişinin baba bağı kaldırılacak.\n1 kişinin eş bağı kaldırılacak.\n1 evlilik kaydı silinecek."},
        {"a mother married twice", "1", 3, 0, 2,
         first + "\n3 kişinin anne bağı kaldırılacak.\n2 evlilik kaydı silinecek."},
        {"two childless spouses", "0", 0, 2, 0, first + "\n2 kişinin eş bağı kaldırılacak."},
        {"nobody linked", "1", 0, 0, 0, first},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.who);
        // Gender code "0" marks a man, so p's children link to p through BABA_KOD; otherwise they
        // link through ANNE_KOD.
        const bool man = QLatin1String(k.gender) == QLatin1String("0");
        const qint64 p = db.addPerson("Ali", "Demir", k.gender);
        // Another couple and their child are left alone.
        const qint64 otherMan = db.addPerson("Oğuz", "Ak", "0");
        const qint64 otherWoman = db.addPerson("Oya", "Ak", "1");
        const qint64 otherSpouse = db.addPerson("Nur", "Ak", "0");
        const qint64 unrelated = db.addPerson("Ece", "Ak", "1", otherMan, otherWoman, otherSpouse);
        // The person keys are inserted as quoted values, matching the quoted comparisons in the
        // count queries.
        auto marriage = [&](qint64 husband, qint64 wife) {
            db.exec(QStringLiteral("INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD, YER) VALUES (GEN_ID(EVLILIK_ID, "
                                   "1), '%1', '%2', 'Bursa')")
                        .arg(husband)
                        .arg(wife));
        };
        marriage(otherMan, otherWoman);
        std::vector<qint64> linked;
        for (int i = 0; i < k.children; ++i)
            linked.push_back(man ? db.addPerson("Çocuk", "", "0", p, otherWoman)
                                 : db.addPerson("Çocuk", "", "0", otherMan, p));
        for (int i = 0; i < k.childlessSpouses; ++i)
            linked.push_back(db.addPerson("Eş", "", man ? "1" : "0", 0, 0, p));
        for (int i = 0; i < k.marriages; ++i)
            man ? marriage(p, db.addPerson("Eş", "", "1")) : marriage(db.addPerson("Eş", "", "0"), p);
        const QString marriagesOfP =
            QStringLiteral("SELECT COUNT(*) FROM EVLILIK WHERE BABA_KOD = '%1' OR ANNE_KOD = '%1'").arg(p);
        auto c = card(p);

        fake.messages.clear();
        // Answering No must leave everything in place: the person and the marriage count are
        // checked straight after.
        fake.answers = {MbNo};
        c->DeleteClick();
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.lastText(), k.question);
        EXPECT_EQ(fake.messages.back().caption, "Soru");
        // The question must offer Yes as its default button.
        EXPECT_EQ(fake.messages.back().defaultButton, MbYes);
        EXPECT_EQ(committed(p, "AD").toString(), "Ali");
        EXPECT_EQ(committedValue(marriagesOfP).toInt(), k.marriages);

        fake.answers = {MbYes};
        c->DeleteClick();
        EXPECT_TRUE(committed(p, "AD").isNull());
        for (qint64 l : linked)
            for (const char* column : {"BABA_KOD", "ANNE_KOD", "ES_KOD"})
                EXPECT_NE(committed(l, column).toLongLong(), p) << column;
        EXPECT_EQ(committedValue(marriagesOfP).toInt(), 0);
        // The other couple's child and their marriage must stay exactly as they were.
        EXPECT_EQ(committed(unrelated, "BABA_KOD").toLongLong(), otherMan);
        EXPECT_EQ(committed(unrelated, "ANNE_KOD").toLongLong(), otherWoman);
        EXPECT_EQ(committed(unrelated, "ES_KOD").toLongLong(), otherSpouse);
        EXPECT_EQ(
            committedValue(QStringLiteral("SELECT COUNT(*) FROM EVLILIK WHERE BABA_KOD = '%1'").arg(otherMan)).toInt(),
            1);
        // After the delete, the card's dataset is empty and the spouse and father datasets are
        // closed.
        EXPECT_TRUE(c->KISI_DS.isEmpty());
        EXPECT_FALSE(c->ES_DS.active());
        EXPECT_FALSE(c->Baba_Q.active());
    }
}

TEST_F(CardFlows, AFailedDeleteLeavesTheLinksToThePerson)
{
    const qint64 p = db.addPerson("Ali", "Demir", "0");
    const qint64 a = db.addPerson("Ayşe", "Kaya", "1", 0, 0, p);
    const qint64 child = db.addPerson("Can", "Demir", "0", p, a);
    db.exec(
        QStringLiteral("INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD) VALUES (GEN_ID(EVLILIK_ID, 1), '%1', '%2')")
            .arg(p)
            .arg(a));
    const QString marriages = QStringLiteral("SELECT COUNT(*) FROM EVLILIK WHERE BABA_KOD = '%1'").arg(p);
    auto c = card(p);

    // Another workstation is changing the person: the delete meets a lock conflict.
    fb::Database other;
    other.setDatabaseName(db.databasePath());
    other.setParams(fixtures::embeddedParams());
    other.open();
    // The transaction stays open until the rollback below, so the row stays locked while
    // DeleteClick runs.
    fb::Transaction tr(other);
    tr.start();
    other.executeImmediate(tr, QStringLiteral("UPDATE KISI SET LAKAP = 'x' WHERE BLKISIKODU = %1").arg(p));

    fake.answers = {MbYes};
    // The lock conflict comes out of DeleteClick as an fb::Error. None of the link clearing is
    // committed: the spouse link, the child's father link and the marriage row all stay.
    EXPECT_THROW(c->DeleteClick(), fb::Error);
    // The rollback releases the lock, so the repeated delete below can go through.
    tr.rollback();
    EXPECT_EQ(committed(a, "ES_KOD").toLongLong(), p);
    EXPECT_EQ(committed(child, "BABA_KOD").toLongLong(), p);
    EXPECT_EQ(committedValue(marriages).toInt(), 1);
    EXPECT_EQ(committed(p, "AD").toString(), "Ali");
    EXPECT_EQ(c->personKey().toLongLong(), p);

    // Later the same delete goes through and takes the links with it.
    fake.answers = {MbYes};
    c->DeleteClick();
    EXPECT_TRUE(committed(a, "ES_KOD").isNull());
    EXPECT_TRUE(committed(child, "BABA_KOD").isNull());
    // Only links to the deleted person are cleared; the child's link to its mother a is kept.
    EXPECT_EQ(committed(child, "ANNE_KOD").toLongLong(), a);
    EXPECT_EQ(committedValue(marriages).toInt(), 0);
    EXPECT_TRUE(committed(p, "AD").isNull());
}

TEST_F(CardFlows, CtrlF3WhileEditingSaysWhyNothingIsDeleted)
{
    const qint64 p = db.addPerson("Ali", "Demir", "0");
    auto c = card(p);
    activate(c.get());
    // The text is appended, so "can" after "Ali" gives "Alican".
    type(c->AD, "can");
    QTest::keyClick(c.get(), Qt::Key_F3, Qt::ControlModifier);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.lastText(), kDeleteWhileEditingMessage);
    EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Edit);
    EXPECT_EQ(c->AD->text(), "Alican");
    EXPECT_EQ(committed(p, "AD").toString(), "Ali");

    // Saved, the same key asks the delete question.
    QTest::keyClick(c.get(), Qt::Key_F2, Qt::AltModifier);
    fake.answers = {MbNo};
    QTest::keyClick(c.get(), Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(fake.lastText(), "Kişi kartını silmek istediğinizden emin misiniz?");
    // Answering No to the delete question leaves the saved name in place.
    EXPECT_EQ(committed(p, "AD").toString(), "Alican");
}

TEST_F(CardFlows, AnUntouchedNewCardClosesWithoutAQuestion)
{
    const qint64 before = committedValue("SELECT COUNT(*) FROM KISI").toLongLong();
    auto c = newCard();
    // Nothing was typed, so Escape closes the new card without asking to save.
    QTest::keyClick(c.get(), Qt::Key_Escape);
    EXPECT_FALSE(c->isVisible());
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_FALSE(c->KISI_DS.isEditing());

    // A father's or a spouse's card opened for a new person, closed untouched, asks nothing
    // either; the person's own card is left as it was.
    const qint64 child = db.addPerson("Can", "Demir", "0");
    c = card(child);
    // Each button opens a modal card in insert mode. Rejecting it untouched must close it without
    // a question and leave the child's card in browse.
    for (QPushButton* button : {c->BtnBabaYeni, c->BtnAnneYeni, c->BtnEsYeni}) {
        SCOPED_TRACE(button->objectName().toStdString());
        bool shown = false;
        onModalCard([&](PersonCard& s) {
            shown = true;
            EXPECT_EQ(s.KISI_DS.state(), Dataset::State::Insert);
            s.reject();
            EXPECT_FALSE(s.isVisible());
            if (s.isVisible())
                s.done(QDialog::Rejected); // let the test go on
        });
        button->click();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(fake.messages.empty());
        EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Browse);
    }
    // Only the child was added, so none of the three relative cards saved a row.
    EXPECT_EQ(committedValue("SELECT COUNT(*) FROM KISI").toLongLong(), before + 1);

    // Typed into, a new card asks.
    c = newCard();
    type(c->AD, "Ali");
    // Answering Cancel to the save question keeps the new card open and still in insert mode.
    fake.answers = {MbCancel};
    c->reject();
    EXPECT_EQ(fake.lastText(), "Kart üzerindeki değişiklikleri kaydetmek ister misiniz?");
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Insert);
}

TEST_F(CardFlows, ASaveComesBackToItsPageAndSelectedSpouse)
{
    const qint64 p = db.addPerson("Ali", "Demir", "0");
    db.addPerson("Ayşe", "Kaya", "1", 0, 0, p);
    const qint64 second = db.addPerson("Bahar", "Tan", "1", 0, 0, p);
    auto c = card(p);
    ASSERT_EQ(c->ES_DS.recordCount(), 2);
    // Of the two spouses, the second one is selected before saving. The save must come back to
    // this spouse row and to the other-info page.
    c->ES_DS.locate("BLKISIKODU", double(second));
    c->cardTabs->setCurrentWidget(c->otherInfoPage);
    type(field(c->otherInfoPage, "TEL1"), "5551234");
    c->PostClick();
    EXPECT_EQ(committed(p, "TEL1").toString(), "5551234");
    EXPECT_EQ(c->cardTabs->currentWidget(), c->otherInfoPage);
    EXPECT_EQ(c->ES_DS.value("BLKISIKODU").toLongLong(), second);
}

TEST_F(CardFlows, ClosingAsksAboutPendingChanges)
{
    const qint64 p = db.addPerson("Ali", "Demir", "0");
    auto c = card(p);

    // Nothing pending: closes without a question.
    c->reject();
    EXPECT_FALSE(c->isVisible());
    EXPECT_TRUE(fake.messages.empty());

    c = card(p);
    type(c->AD, "x");
    // The flag is set here to show two things: Cancel leaves it alone, and the later No-close
    // clears it.
    SearchConfirmed = true;
    fake.answers = {MbCancel};
    QTest::keyClick(c.get(), Qt::Key_Escape);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.lastText(), "Kart üzerindeki değişiklikleri kaydetmek ister misiniz?");
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Edit);
    EXPECT_EQ(c->AD->text(), "Alix");
    EXPECT_TRUE(SearchConfirmed);

    // Yes with a refused save keeps the card open in edit.
    c->AD->clear();
    type(c->AD, " ");
    fake.answers = {MbYes};
    c->reject();
    EXPECT_EQ(fake.lastText(), "Kişi Adını giriniz");
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Edit);

    // No drops the change and closes; the close clears the search flag.
    fake.answers = {MbNo};
    c->reject();
    EXPECT_FALSE(c->isVisible());
    EXPECT_FALSE(SearchConfirmed);
    EXPECT_EQ(committed(p, "AD").toString(), "Ali");

    // Yes saves and closes.
    c = card(p);
    type(c->AD, "can");
    fake.answers = {MbYes};
    c->reject();
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(committed(p, "AD").toString(), "Alican");
}

TEST_F(CardFlows, NavigatorFollowsTheStateAndCancelRestoresTheRow)
{
    const qint64 p = db.addPerson("Ali", "Demir", "0");
    auto c = card(p);
    activate(c.get());
    struct Expect {
        bool insert, del, edit, post, cancel, refresh;
    };
    auto check = [&](const Expect& e) {
        EXPECT_EQ(c->NavInsert->isEnabled(), e.insert);
        EXPECT_EQ(c->NavDelete->isEnabled(), e.del);
        EXPECT_EQ(c->NavEdit->isEnabled(), e.edit);
        EXPECT_EQ(c->NavPost->isEnabled(), e.post);
        EXPECT_EQ(c->NavCancel->isEnabled(), e.cancel);
        EXPECT_EQ(c->NavRefresh->isEnabled(), e.refresh);
    };
    // In browse, post and cancel are off and everything else is on.
    check({true, true, true, false, false, true});
    c->NavEdit->click();
    EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Edit);
    // In edit, only insert, post and cancel are on.
    check({true, false, false, true, true, false});
    type(c->AD, "han");
    // Plain F3 cancels the edit, and the typed "han" disappears.
    QTest::keyClick(c.get(), Qt::Key_F3); // cancel
    EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Browse);
    EXPECT_EQ(c->AD->text(), "Ali");
    QTest::keyClick(c.get(), Qt::Key_F2, Qt::ControlModifier); // insert
    EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Insert);
    // In insert, edit and refresh are off, while delete stays on.
    check({true, true, false, true, true, false});
    c->NavCancel->click();
    EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Browse);
    EXPECT_EQ(c->AD->text(), "Ali");

    // Another workstation changes the row; refresh shows it.
    setColumn(p, "SOYAD", "'Yıldız'");
    c->NavRefresh->click();
    EXPECT_EQ(fieldText(c.get(), "SOYAD"), "Yıldız");

    // Alt+F2 saves.
    type(field(c.get(), "IL"), "Ankara");
    QTest::keyClick(c.get(), Qt::Key_F2, Qt::AltModifier);
    EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Browse);
    EXPECT_EQ(committed(p, "IL").toString(), "Ankara");
}

TEST_F(CardFlows, EnterMovesToTheNextFieldAndFromOzelKod2ToKayitTarihi)
{
    auto c = newCard();
    activate(c.get());
    c->AD->setFocus();
    QTest::keyClick(c->AD, Qt::Key_Return);
    // processEvents lets any queued focus change take effect before focusWidget is read.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), field(c.get(), "SOYAD"));
    c->secondSpecialCodeEdit->setFocus();
    QTest::keyClick(c->secondSpecialCodeEdit, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), c->KAY_TAR);
    // In the address memo Enter moves on too instead of breaking the line.
    QWidget* adres = field(c.get(), "ADRES");
    adres->setFocus();
    QTest::keyClick(adres, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), field(c.get(), "IL"));
    // Return in ADRES moves the focus on and inserts no line break, so the field stays empty.
    EXPECT_EQ(fieldText(c.get(), "ADRES"), "");
}

TEST_F(CardFlows, ToolBarScreensNeedASavedPerson)
{
    auto c = newCard();
    for (QToolButton* b : {c->descendantsButton, c->ancestorsButton, c->spouseDescendantsButton, c->cousinsButton,
                           c->secondDegreeRelativesButton}) {
        fake.messages.clear();
        b->click();
        ASSERT_EQ(fake.messages.size(), 1u) << b->text().toStdString();
        // Each toolbar button on an unsaved card must give exactly this one message.
        EXPECT_EQ(fake.lastText(), "Kişi seçiniz ya da kaydı tamamlayınız !");
    }
    // The relatives' buttons refuse likewise while the person is not saved.
    for (QWidget* b :
         std::initializer_list<QWidget*>{c->BtnBabaKayitli, c->BtnAnneYeni, c->BtnEsKayitli, c->BtnEsYeni}) {
        fake.messages.clear();
        static_cast<QAbstractButton*>(b)->click();
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.lastText(), "Kişi seçiniz ya da kaydı tamamlayınız !");
    }
}

TEST_F(CardFlows, PagesFieldsAndListsOfValues)
{
    // With server mode off, the recorder and editor panels are hidden and the key box is shown.
    Login().serverMode = false;
    auto c = newCard();
    EXPECT_FALSE(c->PanelKaydeden->isVisible());
    EXPECT_FALSE(c->PanelDuzenleyen->isVisible());
    EXPECT_TRUE(c->BoxBLKISIKODU->isVisible());
    EXPECT_EQ(c->size(), kCardSize);
    EXPECT_EQ(c->cardTabs->tabText(0), "Kişisel Bilgileri");
    EXPECT_EQ(c->cardTabs->tabText(1), "Diğer Bilgileri");
    EXPECT_EQ(c->cardTabs->tabText(2), "Evlilik Bilgileri");
    EXPECT_EQ(c->marriageTabs->tabText(0), "Eş Evlilik Bilgileri");
    EXPECT_EQ(c->marriageTabs->tabText(1), "Anne - Baba Evlilik Bilgileri");

    const char* personal[] = {"KISI_KOD", "AD",    "SOYAD", "DOG_TAR", "DOG_YER",   "AILE_AD",   "CINSIYET",
                              "LAKAP",    "ADRES", "IL",    "ILCE",    "OZEL_KOD1", "OZEL_KOD2", "KAY_TAR"};
    for (size_t i = 0; i < std::size(personal); ++i) {
        QWidget* w = field(c->personalPage, personal[i]);
        ASSERT_NE(w, nullptr) << personal[i];
        // The tab order follows this list, from KISI_KOD through to KAY_TAR.
        if (i > 0) { // tab order as listed
            EXPECT_EQ(nextTabStop(field(c->personalPage, personal[i - 1])), w) << personal[i];
        }
    }
    for (const char* f : {"MEZUNIYET", "OKUL_AD", "O_IL",     "O_ILCE",   "E_NOT",    "SAGLIK", "S_NOT",  "TIC_UNV",
                          "IS_TEL",    "IS_FAX",  "IS_ADRES", "IS_IL",    "IS_ILCE",  "T_NOT",  "OL_TAR", "M_HAL",
                          "ASKERLIK",  "TEL1",    "TEL2",     "CEP_TEL1", "CEP_TEL2", "K_NOT"})
        EXPECT_NE(field(c->otherInfoPage, f), nullptr) << f;
    // Both marriage groups must carry the same field names, each found by searching inside its own
    // group.
    for (QWidget* group :
         {static_cast<QWidget*>(c->parentsMarriageGroup), static_cast<QWidget*>(c->spouseMarriageGroup)})
        for (const char* f : {"EV_TAR", "YER", "EV_NOT", "EK_1", "AYR_TAR", "EK_2"})
            EXPECT_NE(field(group, f), nullptr) << f;
    // Both marriage groups caption their date alike.
    for (QGroupBox* group : {c->parentsMarriageGroup, c->spouseMarriageGroup}) {
        // labelForField needs the group's layout to be a QFormLayout, so any other layout stops
        // the check.
        auto* form = qobject_cast<QFormLayout*>(group->layout());
        ASSERT_NE(form, nullptr);
        auto* caption = qobject_cast<QLabel*>(form->labelForField(field(group, "EV_TAR")));
        ASSERT_NE(caption, nullptr) << group->objectName().toStdString();
        EXPECT_EQ(caption->text(), "Evlilik Tarihi") << group->objectName().toStdString();
    }

    // A widget that is not a combo box gives an empty list, which then fails the comparison.
    auto items = [](QWidget* w) {
        QStringList l;
        auto* combo = qobject_cast<QComboBox*>(w);
        for (int i = 0; combo && i < combo->count(); ++i)
            l << combo->itemText(i);
        return l;
    };
    EXPECT_EQ(items(c->CINSIYET), QStringList({"Bay", "Bayan"}));
    EXPECT_EQ(items(field(c->otherInfoPage, "MEZUNIYET")),
              QStringList({"İlk Okul", "Orta Okul", "İlk Öğretim", "Lise", "Yüksek Okul", "Üniversite", "Yüksek Lisans",
                           "Doktora"}));
    EXPECT_EQ(items(field(c->otherInfoPage, "M_HAL")), QStringList({"Bekar", "Evli"}));
    EXPECT_EQ(items(field(c->otherInfoPage, "ASKERLIK")), QStringList({"Yaptı", "Yapmadı", "Tecilli", "Muaf"}));
    EXPECT_EQ(items(field(c->spouseMarriageGroup, "EK_1")), QStringList({"Resmi", "Gayri Resmi"}));

    const std::pair<QToolButton*, const char*> hints[] = {
        {c->NavInsert, "Yeni kayıt ekle (Ctrl+F2)"},    {c->NavDelete, "Kaydı sil (Ctrl+F3)"},
        {c->NavEdit, "Kayıtta düzeltme yap"},           {c->NavPost, "Kaydet (Alt+F2)"},
        {c->NavCancel, "Değişiklikleri iptal et (F3)"}, {c->NavRefresh, "Kaydı yenile"},
    };
    for (const auto& [b, hint] : hints)
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(hint));

    // A value chosen from a list is stored as its text; the gender as its code.
    type(c->AD, "Ali");
    chooseGender(*c, "Bayan");
    auto* askerlik = qobject_cast<QComboBox*>(field(c->otherInfoPage, "ASKERLIK"));
    // Starting from no selection, two Down presses reach index 1, "Yapmadı".
    QTest::keyClick(askerlik, Qt::Key_Down);
    QTest::keyClick(askerlik, Qt::Key_Down);
    type(field(c->otherInfoPage, "OL_TAR"), "03.04.2001");
    c->PostClick();
    const qint64 key = c->personKey().toLongLong();
    EXPECT_EQ(committed(key, "CINSIYET").toString(), "1");
    // List values are stored as their caption text, unlike the gender, which is stored as its
    // code.
    EXPECT_EQ(committed(key, "ASKERLIK").toString(), "Yapmadı");
    // The date is read as dd.MM.yyyy, so 03.04.2001 is 3 April 2001.
    EXPECT_EQ(committed(key, "OL_TAR").toDate(), QDate(2001, 4, 3));
}

} // namespace
