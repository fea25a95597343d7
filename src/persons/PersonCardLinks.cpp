// The person card's father, mother and childless-spouse links.
#include "persons/PersonCard.h"

#include "data/DataModule.h"
#include "data/DatasetRoutines.h"
#include "core/SqlText.h"
#include "family/names/PersonName.h"
#include "persons/PersonSearchDialog.h"
#include "familydb/search/FamilyLinksDb.h"
#include "persons/PersonFlags.h"
#include "core/Messages.h"
#include "data/LoginRights.h"

namespace {

// Parent key fields on KISI_DS. The parent handlers pick one of them by role.
const QString kFatherField = QStringLiteral("BABA_KOD");
const QString kMotherField = QStringLiteral("ANNE_KOD");

// The saved person a second card holds after it closed: key and "AD SOYAD".
struct CardPerson {
    // Empty when the second card ends without a saved current row.
    QString key;
    QString name;
};

// Returns an empty CardPerson when the card's dataset is closed, still editing (so unsaved), or
// has no current row. Callers therefore treat an empty key as nothing chosen. The name joins AD
// and SOYAD through FullName.
CardPerson savedPerson(PersonCard& card)
{
    if (!card.KISI_DS.active() || card.KISI_DS.isEditing() || card.KISI_DS.recNo() < 0)
        return {};
    return {card.personKey(),
            FullName(card.personText(QStringLiteral("AD")), card.personText(QStringLiteral("SOYAD")))};
}

} // namespace

// Refills the three link panels from the current person: first the childless spouses, then father
// and mother from BABA_KOD and ANNE_KOD. Without a person, all panels are left as they are.
void PersonCard::LoadLinks()
{
    if (!hasPerson())
        return;
    reloadChildlessSpouses();
    reopenParentPanel(Parent::Father, KeyText(KISI_DS.value(kFatherField)));
    reopenParentPanel(Parent::Mother, KeyText(KISI_DS.value(kMotherField)));
}

void PersonCard::reloadChildlessSpouses()
{
    // Opening the list is not a move in it: the callers refresh the marriage page themselves.
    QuietScope quiet(*this);
    const QString key = personKey();
    // The list is closed first, so with no key it stays closed and the grid is empty.
    ES_DS.close();
    if (key.isEmpty())
        return;
    // The list query takes both the person's key and the person's own ES_KOD.
    ES_DS.setSelectSql(ChildlessSpouseListSql(key, KeyText(KISI_DS.value(QStringLiteral("ES_KOD")))));
    ES_DS.open();
}

void PersonCard::reopenParentPanel(Parent role, const QString& key)
{
    // An empty key closes the panel's dataset; any other key reopens it on the KISI row with that
    // BLKISIKODU.
    Dataset& q = role == Parent::Father ? Baba_Q : Anne_Q;
    if (key.isEmpty())
        q.close();
    else
        ReopenDataset(q, QStringLiteral("KISI"), QStringLiteral("BLKISIKODU =") + QuotedStr(key));
}

QString PersonCard::selectedChildlessSpouse() const
{
    // Empty when the list is closed or has no current row.
    return ES_DS.active() && ES_DS.recNo() >= 0 ? KeyText(ES_DS.value(QStringLiteral("BLKISIKODU"))) : QString();
}

// Runs the search dialog modally in the given mode. For any mode but None, the dialog's Kisi_Q is
// first opened on the current person. Returns the picked BLKISIKODU only when SearchConfirmed is
// set and Q_KisiARA holds a row with a nonempty key; otherwise it returns nullopt.
std::optional<QString> PersonCard::runSearch(SecondCard mode)
{
    PersonSearchDialog search(this);
    search.BabaModu = mode == SecondCard::Father;
    search.AnneModu = mode == SecondCard::Mother;
    search.EsModu = mode == SecondCard::Spouse;
    if (mode != SecondCard::None)
        ReopenDataset(search.Kisi_Q, QStringLiteral("KISI"), QStringLiteral("BLKISIKODU=") + QuotedStr(personKey()));
    search.exec();
    std::optional<QString> chosen;
    if (SearchConfirmed && search.Q_KisiARA.active() && !search.Q_KisiARA.isEmpty()) {
        const QString key = KeyText(search.Q_KisiARA.value(QStringLiteral("BLKISIKODU")));
        if (!key.isEmpty())
            chosen = key;
    }
    // Cleared after every search, so the next search starts unconfirmed.
    SearchConfirmed = false;
    return chosen;
}

// Puts the row into edit, writes the parent key, and reopens that parent's panel so it shows the
// new parent.
void PersonCard::AssignParent(Parent role, const QString& key)
{
    if (!KISI_DS.isEditing())
        KISI_DS.edit();
    // The key is stored as a number: "1234" becomes 1234.0, and text that is not a number becomes
    // 0.
    KISI_DS.setValue(role == Parent::Father ? kFatherField : kMotherField, key.toDouble());
    reopenParentPanel(role, key);
    // The lineage follows the father, never the mother.
    if (role == Parent::Father && personText(QStringLiteral("AILE_AD")).trimmed().isEmpty() && Baba_Q.active()
        && Baba_Q.recNo() >= 0)
        KISI_DS.setValue(QStringLiteral("AILE_AD"), Baba_Q.value(QStringLiteral("AILE_AD")));
}

// Works only with a current key. The marriage page is refreshed whether or not a parent was
// chosen.
void PersonCard::ParentFromSearchClick(Parent role)
{
    if (personKey().isEmpty()) {
        ShowInfo(kChoosePersonMessage);
        return;
    }
    runGuarded([this, role] {
        if (const std::optional<QString> key =
                runSearch(role == Parent::Father ? SecondCard::Father : SecondCard::Mother))
            AssignParent(role, *key);
        RefreshMarriagePage();
    });
}

// Opens a second PersonCard on the current parent, or on a new row when none is set. After it
// closes, the handler offers to link whoever was saved there. The links are reloaded in every
// case.
void PersonCard::ParentFromCardClick(Parent role)
{
    const QString key = personKey();
    if (key.isEmpty()) {
        ShowInfo(kChoosePersonMessage);
        return;
    }
    if (!allowedTo(TableRight::Update))
        return; // before the card and the question: the link could not be saved
    const bool father = role == Parent::Father;
    const QString current = KeyText(KISI_DS.value(father ? kFatherField : kMotherField));
    const QString name = FullName(personText(QStringLiteral("AD")), personText(QStringLiteral("SOYAD")));
    runGuarded([&] {
        CardPerson chosen;
        {
            // The second card lives only in this block, so it is destroyed before the question;
            // only its key and name survive.
            PersonCard second(this);
            second.setSecondCard(
                father ? SecondCard::Father : SecondCard::Mother,
                name + (father ? QStringLiteral(" için baba kaydı") : QStringLiteral(" için anne kaydı")));
            if (!current.isEmpty()) {
                ReopenDataset(second.KISI_DS, QStringLiteral("KISI"),
                              QStringLiteral("BLKISIKODU=") + QuotedStr(current));
            } else {
                // The gender is the new row's own default, so an untouched card closes without a question.
                second.PresetGender = father ? QStringLiteral("0") : QStringLiteral("1");
                // The dataset is opened on BLKISIKODU=0 and a row is inserted, so the second card
                // starts on a new record.
                ReopenDataset(second.KISI_DS, QStringLiteral("KISI"), QStringLiteral("BLKISIKODU=0"));
                second.KISI_DS.insert();
            }
            second.exec();
            chosen = savedPerson(second);
        }
        // Asks only when a saved person came back and differs from the current parent; returning
        // the same parent links nothing.
        if (!chosen.key.isEmpty() && chosen.key != current
            && QuestionBox(chosen.name + QStringLiteral(" Kaydını ") + name
                           + (father ? QStringLiteral(" için BABA olarak atamak istiyor musunuz?")
                                     : QStringLiteral(" için ANNE olarak atamak istiyor musunuz?")))
                   == MbYes)
            AssignParent(role, chosen.key);
        // Reloads even when nothing was assigned, so the panels show what the second card saved.
        LoadLinks();
        RefreshMarriagePage();
    });
}

// Rights are checked only for a saved person; a row still being inserted may drop its parent
// without Update rights. Nothing happens when the link is already empty or the user answers no.
void PersonCard::ParentRemoveClick(Parent role)
{
    // A saved person's row changes; a new one is only being typed.
    if (KISI_DS.state() != Dataset::State::Insert && hasPerson() && !allowedTo(TableRight::Update))
        return;
    const bool father = role == Parent::Father;
    if (!hasPerson() || KeyText(KISI_DS.value(father ? kFatherField : kMotherField)).isEmpty())
        return;
    if (QuestionBox(father ? QStringLiteral("Kişinin Baba tanımını silmek istediğinizden emin misiniz?")
                           : QStringLiteral("Kişinin Anne tanımını silmek istediğinizden emin misiniz?"))
        != MbYes)
        return;
    runGuarded([&] {
        if (!KISI_DS.isEditing())
            KISI_DS.edit();
        // The parent field is cleared in the edited row, and the panel is reopened on key 0 rather
        // than closed.
        KISI_DS.setValue(father ? kFatherField : kMotherField, QVariant());
        ReopenDataset(father ? Baba_Q : Anne_Q, QStringLiteral("KISI"), QStringLiteral("BLKISIKODU =0"));
        RefreshMarriagePage();
    });
}

// Links the chosen person as a childless spouse in the database at once. The list is then reloaded
// and moved quietly to the new spouse.
void PersonCard::SpouseFromSearchClick()
{
    const QString key = personKey();
    if (key.isEmpty()) {
        ShowInfo(kChoosePersonMessage);
        return;
    }
    runGuarded([&] {
        if (const std::optional<QString> spouse = runSearch(SecondCard::Spouse)) {
            if (LinkChildlessSpouse(*CurrentDataModule(), *spouse, key)) {
                reloadChildlessSpouses();
                QuietScope quiet(*this);
                // The list is searched by the numeric key, because the spouse key is stored as a
                // number.
                ES_DS.locate(QStringLiteral("BLKISIKODU"), spouse->toDouble());
            }
        }
        RefreshMarriagePage();
    });
}

// Works like ParentFromCardClick, but the second card opens on the spouse selected in the list.
// Every new row on that card is preset to the opposite gender of this person.
void PersonCard::SpouseFromCardClick()
{
    const QString key = personKey();
    if (key.isEmpty()) {
        ShowInfo(kChoosePersonMessage);
        return;
    }
    if (!allowedTo(TableRight::Update))
        return; // before the card and the question: the link could not be saved
    const QString selected = selectedChildlessSpouse();
    const QString gender = OppositeGender(personText(QStringLiteral("CINSIYET")));
    const QString name = FullName(personText(QStringLiteral("AD")), personText(QStringLiteral("SOYAD")));
    runGuarded([&] {
        CardPerson chosen;
        {
            PersonCard second(this);
            second.setSecondCard(SecondCard::Spouse, name + QStringLiteral(" için EŞ kaydı"));
            second.PresetGender = gender; // every new row of that card, the first one too
            if (!selected.isEmpty()) {
                ReopenDataset(second.KISI_DS, QStringLiteral("KISI"),
                              QStringLiteral("BLKISIKODU=") + QuotedStr(selected));
            } else {
                ReopenDataset(second.KISI_DS, QStringLiteral("KISI"), QStringLiteral("BLKISIKODU=0"));
                second.KISI_DS.insert();
            }
            second.exec();
            chosen = savedPerson(second);
        }
        if (!chosen.key.isEmpty() && chosen.key != selected
            && QuestionBox(chosen.name + QStringLiteral(" Kaydını ") + name
                           + QStringLiteral(" için EŞ olarak atamak istiyor musunuz?"))
                   == MbYes)
            LinkChildlessSpouse(*CurrentDataModule(), chosen.key, key);
        LoadLinks();
        // The handler moves to the returned spouse only when the reloaded list is open.
        if (!chosen.key.isEmpty() && ES_DS.active()) {
            QuietScope quiet(*this);
            ES_DS.locate(QStringLiteral("BLKISIKODU"), chosen.key.toDouble());
        }
        RefreshMarriagePage();
    });
}

// Removes the selected spouse link in the database. When the removal also changed the person's own
// row, syncPersonSpouseLink stops the card from saving the old ES_KOD back.
void PersonCard::SpouseRemoveClick()
{
    if (!ES_DS.active() || ES_DS.isEmpty() || !allowedTo(TableRight::Update))
        return;
    const QString spouse = selectedChildlessSpouse();
    if (QuestionBox(QStringLiteral("Seçili olan Eş tanımını silmek istediğinizden emin misiniz?")) != MbYes)
        return;
    runGuarded([&] {
        const RemovedLink removed = RemoveChildlessSpouseLink(*CurrentDataModule(), personKey(), spouse);
        if (removed.personRow)
            syncPersonSpouseLink();
        LoadLinks();
        RefreshMarriagePage();
    });
}

void PersonCard::syncPersonSpouseLink()
{
    // The person's own row lost its ES_KOD in the database; the card must not write the old
    // value back with its next save.
    if (KISI_DS.isEditing())
        KISI_DS.setValue(QStringLiteral("ES_KOD"), QVariant());
    else
        KISI_DS.refresh();
}
