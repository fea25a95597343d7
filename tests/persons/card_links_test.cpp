// The person card's family links and marriages against the database, through the real person
// search and real second cards.
#include "card_fixture.h"

#include "controls/ModalResult.h"
#include "controls/FlatButton.h"
#include "persons/PersonSearchDialog.h"
#include "persons/PersonFlags.h"
#include "SchemaFixtures.h"
#include "fb/Firebird.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

using CardLinks = CardTest;

// True when the card's tab widget shows the marriages page; the tests use it to see whether the
// card has any marriage to show, through both parents or through a spouse.
bool marriagePageShown(PersonCard& c) { return c.cardTabs->isTabVisible(c.cardTabs->indexOf(c.marriagesPage)); }

// Collects the BLKISIKODU of each row of ds as decimal strings in row order, so a listed set of
// people compares directly with QStringList literals built by key().
QStringList keys(Dataset& ds)
{
    QStringList l;
    // An inactive dataset has no rows to read, so it gives the same empty list as an empty one and
    // callers need not tell the two apart.
    if (!ds.active())
        return l;
    // Read as a 64-bit integer so the text matches key(): a row whose BLKISIKODU is 42 gives "42".
    for (int r = 0; r < ds.recordCount(); ++r)
        l << QString::number(ds.valueAt(r, ds.fieldIndex("BLKISIKODU")).toLongLong());
    return l;
}

// Formats a key as keys() does; setColumn also takes it unquoted, as a number, for ES_KOD.
QString key(qint64 k) { return QString::number(k); }

// Both cases store a childless link between the parents, once on the mother's row and once on the
// father's. Picking each parent in the search only edits the card; PostClick then writes the
// parents and the family name, and clears that link wherever it sat.
TEST_F(CardLinks, ParentsFromTheSearchAndTheirChildlessLinkEndsWithTheChildsSave)
{
    // ownFamilyName is the child's AILE_AD before the card opens (empty leaves it unset);
    // expectedFamilyName is what the card shows and saves once the father is picked.
    struct Case {
        const char* holder; // whose row holds the childless link of the parents
        const char* ownFamilyName;
        const char* expectedFamilyName;
    };
    // With no family name of its own the child takes the father's "Yılmazlar"; with "Kendi" it
    // keeps it. The mother's "Kayalar" is expected in neither case.
    const Case cases[] = {{"mother", "", "Yılmazlar"}, {"father", "Kendi", "Kendi"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.holder);
        const qint64 f = db.addPerson("Ahmet", "Yılmaz", "0");
        const qint64 m = db.addPerson("Ayşe", "Kaya", "1");
        // other's row points at f through the sixth argument, as the last check of the loop reads;
        // it shows that only the link between these two parents is cleared.
        const qint64 other = db.addPerson("Oya", "Ak", "1", 0, 0, f);
        setColumn(f, "AILE_AD", "'Yılmazlar'");
        setColumn(m, "AILE_AD", "'Kayalar'");
        // Exactly one of the two rows holds the link in each case, so the save must find it on
        // either side.
        if (QByteArray(k.holder) == "mother")
            setColumn(m, "ES_KOD", key(f));
        else
            setColumn(f, "ES_KOD", key(m));
        const qint64 child = db.addPerson("Can", "Yılmaz", "0");
        // An empty C string leaves AILE_AD unset rather than storing an empty text.
        if (*k.ownFamilyName)
            setColumn(child, "AILE_AD", QStringLiteral("'%1'").arg(k.ownFamilyName));
        auto c = card(child);
        // With no parents the marriage page is hidden; it appears only once both are set.
        EXPECT_FALSE(marriagePageShown(*c));

        // A cancelled search changes nothing.
        onModalSearch([](PersonSearchDialog& s) { s.done(mrCancel); });
        c->BtnAnneKayitli->click();
        // Browse means the cancelled search did not even start an edit.
        EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Browse);

        // The search opened by the next click is set up to choose m, as the AnneAD checks below
        // confirm.
        pickInSearch(m, 'm', child);
        c->BtnAnneKayitli->click();
        // A pick moves the card into Edit and saves nothing; the committed checks before PostClick
        // confirm that.
        EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Edit);
        EXPECT_EQ(fieldText(c->AnnePanel.box, "AnneAD"), "Ayşe");
        // The marriage page has its own mother panel, filled from the same pick.
        EXPECT_EQ(fieldText(c->marriagePageMotherPanel.box, "AnneAD"), "Ayşe");
        EXPECT_EQ(fieldText(c.get(), "AILE_AD"), k.ownFamilyName); // never from the mother
        EXPECT_FALSE(SearchConfirmed);

        pickInSearch(f, 'f', child);
        c->BtnBabaKayitli->click();
        EXPECT_EQ(fieldText(c->BabaPanel.box, "BabaAD"), "Ahmet");
        EXPECT_EQ(fieldText(c->BabaPanel.box, "BabaBLKISIKODU"), key(f));
        // The family name is settled when the father arrives: his AILE_AD fills an empty one,
        // while a set one stays.
        EXPECT_EQ(fieldText(c.get(), "AILE_AD"), k.expectedFamilyName);
        // With both parents set, the marriage page shows and the parents' marriage group is
        // enabled.
        EXPECT_TRUE(marriagePageShown(*c));
        EXPECT_TRUE(c->parentsMarriageGroup->isEnabled());

        // Nothing is saved before the card is.
        EXPECT_TRUE(committed(child, "BABA_KOD").isNull());
        c->PostClick();
        EXPECT_EQ(committed(child, "BABA_KOD").toLongLong(), f);
        EXPECT_EQ(committed(child, "ANNE_KOD").toLongLong(), m);
        EXPECT_EQ(committed(child, "AILE_AD").toString(), k.expectedFamilyName);
        // Both parents' ES_KOD are null whichever row held the link, so their childless link is
        // dropped once they share a child.
        EXPECT_TRUE(committed(m, "ES_KOD").isNull());
        EXPECT_TRUE(committed(f, "ES_KOD").isNull());
        EXPECT_EQ(committed(other, "ES_KOD").toLongLong(), f); // another woman's link to him stays
    }
}

// Each parent's remove button asks first. No keeps the key; Yes clears the key and the panel in
// the edit only, and the stored row keeps the parent until PostClick.
TEST_F(CardLinks, RemovingAParentAsksAndIsSavedWithTheCard)
{
    const qint64 f = db.addPerson("Ahmet", "Yılmaz", "0");
    const qint64 m = db.addPerson("Ayşe", "Kaya", "1");
    const qint64 child = db.addPerson("Can", "Yılmaz", "0", f, m);
    auto c = card(child);
    struct Case {
        QPushButton* button;
        const char* question;
        const char* column;
        // The panel is copied into the case; its box is a pointer, so the copy still reads the
        // card's own widgets.
        PersonCard::ParentPanel panel;
        const char* nameField;
    };
    const Case cases[] = {
        {c->BtnBabaSil, "Kişinin Baba tanımını silmek istediğinizden emin misiniz?", "BABA_KOD", c->BabaPanel,
         "BabaAD"},
        {c->BtnAnneSil, "Kişinin Anne tanımını silmek istediğinizden emin misiniz?", "ANNE_KOD", c->AnnePanel,
         "AnneAD"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.column);
        EXPECT_FALSE(fieldText(k.panel.box, k.nameField).isEmpty());
        // fake answers the next message box from this list; No first shows that the question is
        // asked and that declining leaves the key.
        fake.answers = {MbNo};
        k.button->click();
        EXPECT_EQ(fake.lastText(), QString::fromUtf8(k.question));
        EXPECT_FALSE(c->KISI_DS.isNull(k.column));
        fake.answers = {MbYes};
        k.button->click();
        EXPECT_TRUE(c->KISI_DS.isNull(k.column));
        EXPECT_TRUE(fieldText(k.panel.box, k.nameField).isEmpty());
        // Still stored: the removal lives only in the card's edit until it is saved.
        EXPECT_FALSE(committed(child, k.column).isNull());
    }
    // With both parents gone the marriage page hides again.
    EXPECT_FALSE(marriagePageShown(*c));
    // With no parent left there is nothing to remove, and nothing is asked.
    fake.messages.clear();
    c->BtnBabaSil->click();
    // No message at all, so the button asked nothing.
    EXPECT_TRUE(fake.messages.empty());
    c->PostClick();
    // The one save writes both removals.
    EXPECT_TRUE(committed(child, "BABA_KOD").isNull());
    EXPECT_TRUE(committed(child, "ANNE_KOD").isNull());
}

// A new parent is entered on a second, modal card opened in Insert with the gender preset and
// locked. Once that card saves, the child's card asks whether to assign the new person, and only
// Yes puts the new key into the child's column.
TEST_F(CardLinks, ParentAsANewCard)
{
    struct Case {
        // A pointer to member lets one table drive BtnBabaYeni or BtnAnneYeni on whichever card
        // the loop opens.
        QPushButton* PersonCard::*button;
        const char* title;
        const char* gender;
        const char* question;
        MsgButton answer;
        const char* column;
    };
    // The father case answers Yes and the mother case No, so each outcome of the question is
    // covered once.
    const Case cases[] = {
        {&PersonCard::BtnBabaYeni, "Can Demir için baba kaydı", "Bay",
         "Veli Kaydını Can Demir için BABA olarak atamak istiyor musunuz?", MbYes, "BABA_KOD"},
        {&PersonCard::BtnAnneYeni, "Can Demir için anne kaydı", "Bayan",
         "Veli Kaydını Can Demir için ANNE olarak atamak istiyor musunuz?", MbNo, "ANNE_KOD"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.column);
        // A fresh child for each case keeps the mother case clear of the father assigned in the
        // first.
        const qint64 child = db.addPerson("Can", "Demir", "0");
        auto c = card(child);
        // Set inside the modal handler; it stays 0 if the second card never saved, and ASSERT_GT
        // stops the case there.
        qint64 created = 0;
        // created is read right after the click below, so this body runs against the second card
        // while that click is still in progress.
        onModalCard([&](PersonCard& s) {
            EXPECT_EQ(s.titleLabel->text(), QString::fromUtf8(k.title));
            EXPECT_EQ(s.KISI_DS.state(), Dataset::State::Insert);
            EXPECT_EQ(s.CINSIYET->currentText(), QString::fromUtf8(k.gender));
            EXPECT_FALSE(s.CINSIYET->isEnabled());
            // The second card hides its navigation and relative buttons, NavInsert among them, so
            // it stays on the one parent it was opened for.
            for (QWidget* w : std::initializer_list<QWidget*>{
                     s.findPersonButton, s.descendantsButton, s.ancestorsButton, s.spouseDescendantsButton,
                     s.cousinsButton, s.secondDegreeRelativesButton, s.NavInsert})
                EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
            type(s.AD, "Veli");
            s.PostClick();
            // Read after PostClick, so it is the key the new row was stored under.
            created = s.personKey().toLongLong();
            s.InsertClick(); // a parent's card enters no other person
            // InsertClick leaves the card in Browse: no second person is started.
            EXPECT_EQ(s.KISI_DS.state(), Dataset::State::Browse);
            // Closing the second card lets the child's card go on to its question.
            s.reject();
        });
        fake.answers = {k.answer};
        (c.get()->*k.button)->click();
        ASSERT_GT(created, 0);
        // The question names the new person by the AD typed on the second card.
        EXPECT_EQ(fake.lastText(), QString::fromUtf8(k.question));
        if (k.answer == MbYes) {
            // Yes sets the column in the child's edit and fills the panel; the database gets it
            // only on PostClick.
            EXPECT_EQ(c->KISI_DS.value(k.column).toLongLong(), created);
            EXPECT_EQ(fieldText(c->BabaPanel.box, "BabaAD"), "Veli");
            c->PostClick();
            EXPECT_EQ(committed(child, k.column).toLongLong(), created);
        } else {
            // No leaves the column null and the card in Browse, so nothing was edited.
            EXPECT_TRUE(c->KISI_DS.isNull(k.column));
            EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Browse);
        }

        // The parent's card opens on the parent present; unchanged, nothing is asked.
        if (k.answer == MbYes) {
            // The same button now opens the existing parent instead of a new insert.
            onModalCard([&](PersonCard& s) {
                EXPECT_EQ(s.KISI_DS.state(), Dataset::State::Browse);
                EXPECT_EQ(s.personKey().toLongLong(), created);
                s.reject();
            });
            fake.messages.clear();
            (c.get()->*k.button)->click();
            // No question, because the second card changed nothing.
            EXPECT_TRUE(fake.messages.empty());
        }
    }
}

// A spouse picked in the search is stored at once, on the spouse's row pointing at p, with no
// pending edit. Both cards list the other, and removing from the spouse's card clears the stored
// link right away.
TEST_F(CardLinks, ChildlessSpouseFromTheSearchIsListedOnBothCardsAndRemovedFromEither)
{
    const qint64 p = db.addPerson("Ali", "Demir", "0");
    const qint64 s = db.addPerson("Zeynep", "Ak", "1");
    {
        auto c = card(p);
        EXPECT_FALSE(marriagePageShown(*c));
        pickInSearch(s, 's', p);
        c->BtnEsKayitli->click();
        EXPECT_EQ(committed(s, "ES_KOD").toLongLong(), p);
        // Only s's row holds the link, yet both cards list the other person.
        EXPECT_TRUE(committed(p, "ES_KOD").isNull());
        EXPECT_EQ(keys(c->ES_DS), QStringList{key(s)});
        // ES_DS lists spouses through a stored ES_KOD link; EsEvlilik_Q also lists spouses through
        // a shared child, as a later test shows.
        EXPECT_EQ(keys(c->EsEvlilik_Q), QStringList{key(s)});
        EXPECT_TRUE(marriagePageShown(*c));
        EXPECT_TRUE(c->spouseMarriageGroup->isEnabled());
        // Unlike a parent pick, the spouse link is written at once, so the card stays in Browse.
        EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Browse);
    }
    auto onS = card(s);
    // s's card finds p even though the link sits on s's own row.
    EXPECT_EQ(keys(onS->ES_DS), QStringList{key(p)});

    fake.answers = {MbNo};
    onS->BtnEsSil->click();
    EXPECT_EQ(fake.lastText(), "Seçili olan Eş tanımını silmek istediğinizden emin misiniz?");
    // No leaves the stored link in place.
    EXPECT_EQ(committed(s, "ES_KOD").toLongLong(), p);
    fake.answers = {MbYes};
    onS->BtnEsSil->click();
    // Yes clears the stored link at once, without any save of the card.
    EXPECT_TRUE(committed(s, "ES_KOD").isNull());
    EXPECT_TRUE(onS->KISI_DS.isNull("ES_KOD")); // the card will not write the old link back
    EXPECT_TRUE(keys(onS->ES_DS).isEmpty());
    // With no spouse left, the marriage page hides.
    EXPECT_FALSE(marriagePageShown(*onS));

    // With an empty list there is nothing to remove.
    fake.messages.clear();
    onS->BtnEsSil->click();
    EXPECT_TRUE(fake.messages.empty());
}

// Here the person being edited holds the link. Removing it commits null at once while the LAKAP
// edit stays open, and the later save must not write the old ES_KOD back from the edit.
TEST_F(CardLinks, RemovingALinkHeldByThePersonBeingEditedKeepsItRemoved)
{
    const qint64 s = db.addPerson("Zeynep", "Ak", "1");
    // The sixth argument links p to s, so the link sits on the row the card edits.
    const qint64 p = db.addPerson("Ali", "Demir", "0", 0, 0, s);
    auto c = card(p);
    EXPECT_EQ(keys(c->ES_DS), QStringList{key(s)});
    // The edit starts first, so the card already holds p's row when the link is removed.
    type(field(c.get(), "LAKAP"), "Kara");
    fake.answers = {MbYes};
    c->BtnEsSil->click();
    EXPECT_TRUE(committed(p, "ES_KOD").isNull());
    // The removal leaves the LAKAP edit open.
    EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Edit);
    c->PostClick();
    EXPECT_TRUE(committed(p, "ES_KOD").isNull());
    // The save stores LAKAP and keeps ES_KOD null.
    EXPECT_EQ(committed(p, "LAKAP").toString(), "Kara");
}

// A spouse card opened from a man's card presets gender "1", shown as "Bayan", and locks it.
// Unlike a parent's card it keeps NavInsert, and each further row entered there gets the same
// gender.
TEST_F(CardLinks, SpouseAsANewCardGetsTheOppositeGender)
{
    const qint64 p = db.addPerson("Ali", "Demir", "0");
    auto c = card(p);
    qint64 created = 0;
    onModalCard([&](PersonCard& s) {
        EXPECT_EQ(s.titleLabel->text(), "Ali Demir için EŞ kaydı");
        EXPECT_EQ(s.KISI_DS.state(), Dataset::State::Insert);
        EXPECT_EQ(s.CINSIYET->currentText(), "Bayan");
        EXPECT_FALSE(s.CINSIYET->isEnabled());
        EXPECT_FALSE(s.findPersonButton->isVisible());
        // NavInsert stays visible here, unlike on a parent's card, so more rows can be entered.
        EXPECT_TRUE(s.NavInsert->isVisible());
        type(s.AD, "Deniz");
        s.PostClick();
        created = s.personKey().toLongLong();
        // Every new row of a spouse's card gets the preset gender.
        s.InsertClick();
        EXPECT_EQ(s.KISI_DS.value("CINSIYET").toString(), "1");
        // Cancelling the extra row leaves only Deniz stored.
        s.CancelClick();
        s.reject();
    });
    fake.answers = {MbYes};
    c->BtnEsYeni->click();
    ASSERT_GT(created, 0);
    // The question names the new person and the person it is assigned to.
    EXPECT_EQ(fake.lastText(), "Deniz Kaydını Ali Demir için EŞ olarak atamak istiyor musunuz?");
    // The new person's row holds the link to p, as with a spouse from the search.
    EXPECT_EQ(committed(created, "ES_KOD").toLongLong(), p);
    EXPECT_EQ(committed(created, "CINSIYET").toString(), "1");
    EXPECT_EQ(keys(c->ES_DS), QStringList{key(created)});
    EXPECT_TRUE(marriagePageShown(*c));

    // With the spouse selected the card opens on her; unchanged, nothing is asked.
    onModalCard([&](PersonCard& s) {
        EXPECT_EQ(s.personKey().toLongLong(), created);
        // The reopened card still carries the preset gender "1".
        EXPECT_EQ(s.PresetGender, "1");
        s.reject();
    });
    fake.messages.clear();
    c->BtnEsYeni->click();
    EXPECT_TRUE(fake.messages.empty());
}

// From either spouse's card the marriage row is stored with the man in BABA_KOD and the woman in
// ANNE_KOD. It is the one row that both cards and the child's parents' group show and edit.
TEST_F(CardLinks, MarriageRowsStoreTheManAsBabaKodFromEitherCard)
{
    for (bool fromMan : {true, false}) {
        SCOPED_TRACE(fromMan ? "from the man's card" : "from the woman's card");
        const qint64 man = db.addPerson("Ali", "Demir", "0");
        const qint64 woman = db.addPerson("Ayşe", "Kaya", "1");
        const qint64 child = db.addPerson("Can", "Demir", "0", man, woman);
        // Always the man's key in BABA_KOD, whichever card saves; COUNT(*) through it shows that
        // no second or swapped row appears.
        const QString where =
            QStringLiteral(" FROM EVLILIK WHERE BABA_KOD = '%1' AND ANNE_KOD = '%2'").arg(man).arg(woman);

        auto c = card(fromMan ? man : woman);
        // Spouses through a child: listed, though no childless link is stored.
        EXPECT_TRUE(marriagePageShown(*c));
        // No stored ES_KOD link, so ES_DS is empty, while EsEvlilik_Q lists the partner through
        // the shared child.
        EXPECT_TRUE(keys(c->ES_DS).isEmpty());
        EXPECT_EQ(keys(c->EsEvlilik_Q), QStringList{key(fromMan ? woman : man)});
        EXPECT_TRUE(c->spouseMarriageGroup->isEnabled());
        // This person has no parents on record, so the parents' group stays disabled.
        EXPECT_FALSE(c->parentsMarriageGroup->isEnabled());

        // Typing into the empty marriage starts it and the person's edit; cancel drops both.
        type(field(c->spouseMarriageGroup, "EK_2"), "x");
        EXPECT_EQ(c->ES_EV_DS.state(), Dataset::State::Insert);
        EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Edit);
        c->CancelClick();
        // Cancel returns the marriage dataset to Browse and clears the typed EK_2.
        EXPECT_EQ(c->ES_EV_DS.state(), Dataset::State::Browse);
        EXPECT_TRUE(fieldText(c->spouseMarriageGroup, "EK_2").isEmpty());

        type(field(c->spouseMarriageGroup, "YER"), "Bursa");
        // Typed day first; the check below reads it back as 1 June 1990.
        type(field(c->spouseMarriageGroup, "EV_TAR"), "01.06.1990");
        c->PostClick();
        EXPECT_EQ(c->ES_EV_DS.state(), Dataset::State::Browse);
        EXPECT_EQ(committedValue("SELECT COUNT(*)" + where).toInt(), 1);
        EXPECT_EQ(committedValue("SELECT YER" + where).toString(), "Bursa");
        EXPECT_EQ(committedValue("SELECT EV_TAR" + where).toDate(), QDate(1990, 6, 1));
        // The inserted row has been given a positive BLEVKODU.
        EXPECT_GT(committedValue("SELECT BLEVKODU" + where).toDouble(), 0);
        // The first card is closed before the other opens, so the other reads the stored row.
        c.reset();

        // The other spouse's card and the child's parents' page show the same row.
        auto other = card(fromMan ? woman : man);
        EXPECT_EQ(fieldText(other->spouseMarriageGroup, "YER"), "Bursa");
        type(field(other->spouseMarriageGroup, "EV_NOT"), "ikinci");
        other->PostClick();
        // Edited from the other card, the same row is updated: still one row, now with EV_NOT set.
        EXPECT_EQ(committedValue("SELECT COUNT(*)" + where).toInt(), 1);
        EXPECT_EQ(committedValue("SELECT EV_NOT" + where).toString(), "ikinci");
        other.reset();
        auto onChild = card(child);
        // The child has both parents, so its parents' group is enabled and shows the row the
        // spouses saved.
        EXPECT_TRUE(onChild->parentsMarriageGroup->isEnabled());
        EXPECT_EQ(fieldText(onChild->parentsMarriageGroup, "YER"), "Bursa");
        EXPECT_EQ(fieldText(onChild->parentsMarriageGroup, "EV_TAR"), "01.06.1990");
    }
}

// A man with two wives, the marriage with the first one on record.
struct TwoMarriages {
    qint64 man, first, second;
    // Builds a query for one column of the man's marriage to wife; e.g. where(first, "YER")
    // selects YER where BABA_KOD is man and ANNE_KOD is first.
    QString where(qint64 wife, const char* column) const
    {
        return QStringLiteral("SELECT %1 FROM EVLILIK WHERE BABA_KOD = '%2' AND ANNE_KOD = '%3'")
            .arg(QString::fromLatin1(column))
            .arg(man)
            .arg(wife);
    }
};

TwoMarriages twoMarriages(PersonDb& db)
{
    // Braced initialization runs left to right, so the keys are created in the order man, first,
    // second.
    TwoMarriages t{db.addPerson("Ali", "Demir", "0"), db.addPerson("Ayşe", "Kaya", "1"),
                   db.addPerson("Bahar", "Tan", "1")};
    // A child with each wife makes both of them spouses of the man; only the first marriage gets a
    // row below, so the second starts empty.
    db.addPerson("Can", "Demir", "0", t.man, t.first);
    db.addPerson("Cem", "Demir", "0", t.man, t.second);
    // BLEVKODU comes from the EVLILIK_ID generator, stepped by one.
    db.exec(QStringLiteral("INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD, YER) VALUES (GEN_ID(EVLILIK_ID, 1), "
                           "'%1', '%2', 'Bursa')")
                .arg(t.man)
                .arg(t.first));
    return t;
}

// Details typed for several spouses are kept per spouse while EsEvlilik_Q moves between them.
// Nothing is written until the card's save, which stores them all, while cancel drops them all.
TEST_F(CardLinks, EachSpouseInTheListHasItsOwnMarriageSavedOrDroppedWithThePerson)
{
    const TwoMarriages t = twoMarriages(db);
    auto c = card(t.man);
    // first comes before second, so row 0 is the marriage on record and row 1 the empty one.
    ASSERT_EQ(keys(c->EsEvlilik_Q), QStringList({key(t.first), key(t.second)}));
    EXPECT_EQ(fieldText(c->spouseMarriageGroup, "YER"), "Bursa");

    // The cancelled pass runs first, so the saved pass starts from the unchanged rows.
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved" : "cancelled");
        // Details typed for one spouse stay with the card while another spouse is shown.
        c->EsEvlilik_Q.moveTo(1);
        EXPECT_TRUE(fieldText(c->spouseMarriageGroup, "YER").isEmpty());
        // Row 1 has no marriage row yet, so typing starts an insert for it and the person's edit.
        type(field(c->spouseMarriageGroup, "YER"), "Adana");
        EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Edit);
        c->EsEvlilik_Q.moveTo(0);
        EXPECT_EQ(fieldText(c->spouseMarriageGroup, "YER"), "Bursa");
        type(field(c->spouseMarriageGroup, "EV_NOT"), "ilk");
        c->EsEvlilik_Q.moveTo(1);
        EXPECT_EQ(fieldText(c->spouseMarriageGroup, "YER"), "Adana");
        // Back on row 1, its insert is still pending and still holds Adana.
        EXPECT_EQ(c->ES_EV_DS.state(), Dataset::State::Insert);
        c->EsEvlilik_Q.moveTo(0);
        EXPECT_EQ(fieldText(c->spouseMarriageGroup, "EV_NOT"), "ilk");
        // Nothing is written before the card's save.
        EXPECT_EQ(committedValue(t.where(t.second, "COUNT(*)")).toInt(), 0);
        EXPECT_TRUE(committedValue(t.where(t.first, "EV_NOT")).isNull());

        if (!save) {
            c->CancelClick();
            EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Browse);
            EXPECT_EQ(c->ES_EV_DS.state(), Dataset::State::Browse);
            // Cancel drops the EV_NOT on the first marriage and the insert for the second.
            EXPECT_TRUE(fieldText(c->spouseMarriageGroup, "EV_NOT").isEmpty());
            c->EsEvlilik_Q.moveTo(1);
            EXPECT_TRUE(fieldText(c->spouseMarriageGroup, "YER").isEmpty());
            EXPECT_EQ(c->ES_EV_DS.state(), Dataset::State::Browse);
            EXPECT_EQ(committedValue(t.where(t.second, "COUNT(*)")).toInt(), 0);
            EXPECT_TRUE(committedValue(t.where(t.first, "EV_NOT")).isNull());
            continue;
        }
        // The saved pass adds the second marriage and updates the first in one save.
        c->PostClick();
        EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Browse);
        EXPECT_EQ(committedValue(t.where(t.second, "COUNT(*)")).toInt(), 1);
        EXPECT_EQ(committedValue(t.where(t.second, "YER")).toString(), "Adana");
        EXPECT_EQ(committedValue(t.where(t.first, "COUNT(*)")).toInt(), 1);
        EXPECT_EQ(committedValue(t.where(t.first, "YER")).toString(), "Bursa");
        EXPECT_EQ(committedValue(t.where(t.first, "EV_NOT")).toString(), "ilk");
    }
    // No message box appeared: moving between spouses with pending details asks nothing.
    EXPECT_TRUE(fake.messages.empty());
}

// A save refused because the person's row changed elsewhere writes none of the marriages either,
// and the card keeps every edit. Saving again then stores everything; dropping the edits on close
// leaves nothing behind.
TEST_F(CardLinks, ARefusedSaveOfThePersonWritesNoneOfItsMarriages)
{
    for (bool saveAgain : {false, true}) {
        SCOPED_TRACE(saveAgain ? "saved again" : "cancelled");
        const TwoMarriages t = twoMarriages(db);
        auto c = card(t.man);
        c->EsEvlilik_Q.moveTo(1);
        type(field(c->spouseMarriageGroup, "YER"), "Adana");
        c->EsEvlilik_Q.moveTo(0);
        type(field(c->spouseMarriageGroup, "EV_NOT"), "ilk");
        // The check below expects "Demiroğlu", so the typed text lands after the stored "Demir".
        type(field(c.get(), "SOYAD"), "oğlu");

        // Another workstation saves a new surname meanwhile: this save is refused as a whole.
        fb::Database other;
        other.setDatabaseName(db.databasePath());
        other.setParams(fixtures::embeddedParams());
        other.open();
        fb::Transaction tr(other);
        other.executeImmediate(tr, QStringLiteral("UPDATE KISI SET SOYAD = 'Yıldız' WHERE BLKISIKODU = %1").arg(t.man));
        // Committed before PostClick, so the card's save finds SOYAD already changed.
        tr.commit();

        fake.messages.clear();
        c->PostClick();
        // Exactly one message, naming the changed column SOYAD.
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.lastText(), "Bu kayıt siz düzenlerken başka bir kullanıcı tarafından değiştirildi: SOYAD.\r\n"
                                   "Kaydınız yapılmadı; değişikliklerinizi kontrol edip yeniden kaydedin.");
        // Refused, the card stays in Edit with the typed surname and the marriage edits, while the
        // stored surname is the other workstation's.
        EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Edit);
        EXPECT_EQ(fieldText(c.get(), "SOYAD"), "Demiroğlu");
        EXPECT_EQ(c->ES_EV_DS.state(), Dataset::State::Edit);
        EXPECT_EQ(fieldText(c->spouseMarriageGroup, "EV_NOT"), "ilk");
        EXPECT_EQ(committedValue(t.where(t.second, "COUNT(*)")).toInt(), 0);
        EXPECT_TRUE(committedValue(t.where(t.first, "EV_NOT")).isNull());
        EXPECT_EQ(committed(t.man, "SOYAD").toString(), "Yıldız");
        c->EsEvlilik_Q.moveTo(1);
        // The pending Adana for the second spouse survived the refusal as well.
        EXPECT_EQ(fieldText(c->spouseMarriageGroup, "YER"), "Adana");
        c->EsEvlilik_Q.moveTo(0);

        if (!saveAgain) {
            // Saving on close meets the other workstation's next change: told again, the card stays.
            fb::Transaction again(other);
            other.executeImmediate(
                again, QStringLiteral("UPDATE KISI SET SOYAD = 'Yıldızer' WHERE BLKISIKODU = %1").arg(t.man));
            again.commit();
            // Yes to the close question tries a save; refused, the card stays open and in Edit.
            fake.answers = {MbYes};
            c->reject();
            EXPECT_TRUE(fake.lastText().startsWith("Bu kayıt siz düzenlerken")) << fake.lastText().toStdString();
            EXPECT_TRUE(c->isVisible());
            EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Edit);
            EXPECT_EQ(fieldText(c.get(), "SOYAD"), "Demiroğlu");

            // Dropped, nothing of it turns up when the connection commits something else.
            fake.answers = {MbNo};
            c->reject();
            EXPECT_FALSE(c->isVisible());
            // An unrelated commit on db's own connection; the checks after it show that none of
            // the dropped edits was stored.
            db.exec(QStringLiteral("UPDATE KISI SET LAKAP = 'x' WHERE BLKISIKODU = %1").arg(t.first));
            EXPECT_EQ(committedValue(t.where(t.second, "COUNT(*)")).toInt(), 0);
            EXPECT_TRUE(committedValue(t.where(t.first, "EV_NOT")).isNull());
            EXPECT_EQ(committed(t.man, "SOYAD").toString(), "Yıldızer");
            continue;
        }
        // Saved again on purpose, the person and both marriages go in together.
        c->PostClick();
        EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Browse);
        // The surname that was refused twice is now stored, over the other workstation's changes.
        EXPECT_EQ(committed(t.man, "SOYAD").toString(), "Demiroğlu");
        EXPECT_EQ(committedValue(t.where(t.second, "YER")).toString(), "Adana");
        EXPECT_EQ(committedValue(t.where(t.first, "EV_NOT")).toString(), "ilk");
        EXPECT_EQ(committedValue(t.where(t.first, "COUNT(*)")).toInt(), 1);
        // Still one row per marriage after the combined save.
        EXPECT_EQ(committedValue(t.where(t.second, "COUNT(*)")).toInt(), 1);
    }
}

// On the card of a child with both parents, the parents' marriage group edits their EVLILIK row.
// Typing there starts the person's edit, and PostClick stores the row with the man in BABA_KOD.
TEST_F(CardLinks, ParentsMarriageEnteredOnTheChildsCard)
{
    const qint64 man = db.addPerson("Ali", "Demir", "0");
    const qint64 woman = db.addPerson("Ayşe", "Kaya", "1");
    const qint64 child = db.addPerson("Can", "Demir", "0", man, woman);
    auto c = card(child);
    // The child has no spouse, so the spouse group stays disabled.
    EXPECT_FALSE(c->spouseMarriageGroup->isEnabled());
    type(field(c->parentsMarriageGroup, "YER"), "İzmir");
    EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Edit);
    c->PostClick();
    EXPECT_EQ(
        committedValue(
            QStringLiteral("SELECT YER FROM EVLILIK WHERE BABA_KOD = '%1' AND ANNE_KOD = '%2'").arg(man).arg(woman))
            .toString(),
        "İzmir");
}

TEST_F(CardLinks, MarriagePageOnlyForPersonsWithBothParentsOrASpouse)
{
    const qint64 f = db.addPerson("Ahmet", "Yılmaz", "0");
    const qint64 m = db.addPerson("Ayşe", "Kaya", "1");
    struct Case {
        const char* who;
        qint64 father, mother;
        bool shown;
    };
    const Case cases[] = {
        {"no one", 0, 0, false},
        {"father only", f, 0, false},
        {"mother only", 0, m, false},
        {"both parents", f, m, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.who);
        // 0 stands for no parent, as the case labels show.
        auto c = card(db.addPerson("Can", "", "0", k.father, k.mother));
        EXPECT_EQ(marriagePageShown(*c), k.shown);
    }
}

// F5 moves the card to the person chosen in the search. With pending changes it first asks whether
// to save them, and Cancel keeps both the person and the edit.
TEST_F(CardLinks, KisiBulMovesTheCardToTheChosenPerson)
{
    const qint64 a = db.addPerson("Ali", "Demir", "0");
    const qint64 b = db.addPerson("Berk", "Ak", "0");
    auto c = card(a);
    activate(c.get());
    // Here the search is opened by F5 itself rather than by a link button.
    pickInSearch(b, 0, 0);
    QTest::keyClick(c.get(), Qt::Key_F5);
    // The card now shows b, loaded into its fields.
    EXPECT_EQ(c->personKey().toLongLong(), b);
    EXPECT_EQ(c->AD->text(), "Berk");
    EXPECT_FALSE(SearchConfirmed);

    // Pending changes are not dropped silently: Cancel keeps the person and the edit.
    type(field(c.get(), "LAKAP"), "x");
    pickInSearch(a, 0, 0);
    fake.answers = {MbCancel};
    c->findPersonButton->click();
    // The question asks whether to save the card's changes before moving.
    EXPECT_EQ(fake.lastText(), "Kart üzerindeki değişiklikleri kaydetmek ister misiniz?");
    EXPECT_EQ(c->personKey().toLongLong(), b);
    // Cancel leaves the card on b, with the LAKAP edit still open.
    EXPECT_EQ(c->KISI_DS.state(), Dataset::State::Edit);
}

} // namespace
