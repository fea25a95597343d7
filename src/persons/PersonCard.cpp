/*
 * Edits one KISI row in a dialog, with the person's parents, spouses and marriages held in six
 * more datasets opened on the same database and transaction. The constructor names the datasets,
 * makes four of them editable and builds the widgets, then installs hooks on KISI_DS that drive
 * the rest of the card. Insert clears the relatives' panels; post validates, assigns a key and
 * code, and writes the marriages before committing; delete checks rights, asks, clears links and
 * commits. The navigator and tool buttons run dataset calls through runGuarded, which turns
 * SilentAbort and Refusal into silence or a message. m_dying stops hooks during destruction.
 */
#include "persons/PersonCard.h"

#include "controls/DataBinder.h"
#include "data/DataModule.h"
#include "data/DatasetRoutines.h"
#include "data/LoginState.h"
#include "data/SettingsRecord.h"
#include "core/SqlText.h"
#include "controls/FlatButton.h"
#include "persons/RelationScreenLink.h"
#include "familydb/search/FamilyLinksDb.h"
#include "persons/PersonPicture.h"
#include "persons/PersonFlags.h"
#include "ui/FormAyar.h"
#include "ui/UiRoutines.h"
#include "core/Routines.h"
#include "core/Messages.h"
#include "core/Refusal.h"
#include "core/SilentAbort.h"

#include <QComboBox>
#include <QDate>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Picture of the "Kişi Kart Kaydı" menu item in the main window's 32-pixel list; -1 (the
// program icon) until that list is numbered.
constexpr int kKisiKartImageIndex = -1;

} // namespace

PersonCard::PersonCard(QWidget* parent)
    : QDialog(parent), KISI_DS(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK),
      Baba_Q(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK),
      Anne_Q(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK),
      ES_DS(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK),
      EsEvlilik_Q(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK),
      EVLILIK_DS(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK),
      ES_EV_DS(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK)
{
    setObjectName(QStringLiteral("K_KisiF"));
    setWindowTitle(MainWindowCaption());
    const std::pair<Dataset*, const char*> names[] = {
        {&KISI_DS, "KISI_DS"},         {&Baba_Q, "Baba_Q"},         {&Anne_Q, "Anne_Q"},     {&ES_DS, "ES_DS"},
        {&EsEvlilik_Q, "EsEvlilik_Q"}, {&EVLILIK_DS, "EVLILIK_DS"}, {&ES_EV_DS, "ES_EV_DS"},
    };
    for (const auto& [ds, name] : names)
        ds->setObjectName(QString::fromLatin1(name));
    KISI_DS.setSelectSql(QStringLiteral("select * from KISI"));
    KISI_DS.setEditable(QStringLiteral("KISI"), QStringLiteral("BLKISIKODU"));
    // Who edited the person last is whoever saved last, never a conflict of its own.
    KISI_DS.setLastWriteWinsFields({QStringLiteral("DUZENLEYEN")});
    ES_DS.setEditable(QStringLiteral("KISI"), QStringLiteral("BLKISIKODU"));
    EVLILIK_DS.setEditable(QStringLiteral("EVLILIK"), QStringLiteral("BLEVKODU"));
    ES_EV_DS.setEditable(QStringLiteral("EVLILIK"), QStringLiteral("BLEVKODU"));

    buildUi();
    installPersonHandlers();
    installMarriageHandlers();
    resize(kCardSize);
    updateNavigator();
}

PersonCard::~PersonCard()
{
    // The widgets and binders refer to the datasets, which go before the base class frees its
    // children: free them first.
    m_dying = true;
    // m_dying, set above, makes afterScroll and updateNavigator return early while these children
    // are destroyed.
    const QList<QObject*> children = findChildren<QObject*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

QString PersonCard::personKey() const
{
    // The key is empty while the dataset is closed; KeyText formats the stored value.
    return KISI_DS.active() ? KeyText(KISI_DS.value(QStringLiteral("BLKISIKODU"))) : QString();
}

QString PersonCard::personText(const QString& field) const
{
    // An empty string covers both a closed dataset and a missing column, so callers can test the
    // text without checking either.
    if (!KISI_DS.active() || KISI_DS.fieldIndex(field) < 0)
        return {};
    return KISI_DS.text(field);
}

// isEditing lets a freshly inserted, unsaved row count even though the dataset is still empty.
bool PersonCard::hasPerson() { return KISI_DS.active() && (KISI_DS.isEditing() || !KISI_DS.isEmpty()); }

// SilentAbort is dropped quietly and a Refusal's text is shown. Any other exception passes through
// to the caller.
void PersonCard::runGuarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (const SilentAbort&) {
        // refused: its message has been shown
    } catch (const Refusal& r) {
        ShowInfo(r.text());
    }
}

bool PersonCard::allowedTo(TableRight right, const QString& table)
{
    if (MayChangeTable(CurrentDataModule()->DB_KUSAK, table, right))
        return true;
    ShowInfo(TableRightRefusal(right));
    return false;
}

// The delete right on KISI is always required. Links from other persons (for example 2 father
// links plus 1 spouse link, total 3 > 0) also require the update right on KISI. Any marriages also
// require the delete right on EVLILIK.
void PersonCard::requireDeleteRights(const QString& key)
{
    fb::Database& db = CurrentDataModule()->DB_KUSAK;
    RequireTableRight(db, QStringLiteral("KISI"), TableRight::Delete);
    const DeleteEffects effects = PersonDeleteEffects(*CurrentDataModule(), key);
    if (effects.fatherLinks + effects.motherLinks + effects.spouseLinks > 0)
        RequireTableRight(db, QStringLiteral("KISI"), TableRight::Update);
    if (effects.marriages > 0)
        RequireTableRight(db, QStringLiteral("EVLILIK"), TableRight::Delete);
}

void PersonCard::setSecondCard(SecondCard kind, const QString& title)
{
    m_secondCard = kind;
    titleLabel->setText(title);
    // Gender, the search and relatives' buttons and the search shortcut are all available only in
    // a primary card. Insert is also kept for a spouse card.
    CINSIYET->setEnabled(kind == SecondCard::None);
    for (QWidget* w :
         std::initializer_list<QWidget*>{findPersonButton, descendantsButton, ancestorsButton, spouseDescendantsButton,
                                         cousinsButton, secondDegreeRelativesButton, relationButton})
        w->setVisible(kind == SecondCard::None);
    m_scKisiBul->setEnabled(kind == SecondCard::None);
    const bool mayInsert = kind == SecondCard::None || kind == SecondCard::Spouse;
    NavInsert->setVisible(mayInsert);
    m_scInsert->setEnabled(mayInsert);
}

// ---- the person dataset ----

void PersonCard::installPersonHandlers()
{
    KISI_DS.afterInsert = [this](Dataset&) { afterNewRow(); };
    // Every switch to edit mode stamps the current user and marks the card as Edited.
    KISI_DS.afterEdit = [this](Dataset& ds) {
        ds.setValue(QStringLiteral("DUZENLEYEN"), Login().currentUser);
        Edited = true;
    };
    KISI_DS.beforePost = [this](Dataset&) { beforePostSteps(); };
    KISI_DS.afterPost = [this](Dataset&) { afterPostSteps(); };
    KISI_DS.afterCancel = [this](Dataset&) { afterCancelSteps(); };
    KISI_DS.beforeDelete = [this](Dataset&) { beforeDeleteSteps(); };
    KISI_DS.afterDelete = [this](Dataset&) { afterDeleteSteps(); };
    // Each row move rebuilds the spouse list, except during destruction, when the list's widgets
    // may already be gone.
    KISI_DS.afterScroll = [this](Dataset&) {
        if (!m_dying)
            rebuildSpouseList();
    };
    // Opening, closing, state changes and row moves all refresh the navigator buttons.
    for (auto signal : {&Dataset::opened, &Dataset::closed})
        connect(&KISI_DS, signal, this, [this] { updateNavigator(); });
    connect(&KISI_DS, &Dataset::stateChanged, this, [this] { updateNavigator(); });
    connect(&KISI_DS, &Dataset::currentChanged, this, [this] { updateNavigator(); });
}

void PersonCard::afterNewRow()
{
    // The panels still show the previous person's relatives, so they are closed before the new row
    // is stamped.
    Baba_Q.close();
    Anne_Q.close();
    ES_DS.close();
    showFirstPage();
    personPhoto->clear();
    personPhoto->hide();
    KISI_DS.setValue(QStringLiteral("KAYDEDEN"), Login().currentUser);
    KISI_DS.setValue(QStringLiteral("KAY_TAR"), QDate::currentDate());
    // A card opened for a spouse starts with the preset gender; otherwise CINSIYET stays empty and
    // must be chosen before posting.
    if (!PresetGender.isEmpty())
        KISI_DS.setValue(QStringLiteral("CINSIYET"), PresetGender);
    RefreshMarriagePage();
}

void PersonCard::beforePostSteps()
{
    // The spouse row and tab are remembered before any check can abort, so afterPostSteps can
    // return to them.
    m_savedSpouseKey = selectedChildlessSpouse();
    m_savedPage = cardTabs->currentIndex();

    // Each check shows its message, moves to the first page, focuses the missing field and calls
    // Abort.
    if (personText(QStringLiteral("AD")).trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("Kişi Adını giriniz"));
        showFirstPage();
        AD->setFocus();
        Abort();
    }
    if (personText(QStringLiteral("CINSIYET")).trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("Cinsiyetini giriniz"));
        showFirstPage();
        CINSIYET->setFocus();
        Abort();
    }
    // A key is drawn from KISI_GEN only for a row that has none. It is stored as a double, and a
    // result below 1 refuses the post.
    if (KISI_DS.isNull(QStringLiteral("BLKISIKODU"))) {
        const int key = NextGeneratorValue(QStringLiteral("KISI_GEN"), 1);
        if (key < 1) {
            // -1 is a failed read, never a key.
            ShowInfo(
                QStringLiteral("Kişiye anahtar verilemedi: kişi sayacı (KISI_GEN) okunamadı.\r\nKayıt yapılmadı."));
            Abort();
        }
        KISI_DS.setValue(QStringLiteral("BLKISIKODU"), double(key));
    }
    const Dataset& ayar = CurrentDataModule()->Ayar_Ds;
    // Automatic codes apply only when the settings dataset is open, has a CROTONO column and that
    // column reads "1".
    const bool automaticCodes = ayar.active() && ayar.fieldIndex(QStringLiteral("CROTONO")) >= 0
                                && ayar.text(QStringLiteral("CROTONO")) == QLatin1String("1");
    // A typed KISI_KOD is kept; a code is generated only for an empty one.
    if (personText(QStringLiteral("KISI_KOD")).isEmpty() && automaticCodes)
        try {
            KISI_DS.setValue(QStringLiteral("KISI_KOD"), NextPersonCode());
        } catch (const Refusal& r) {
            ShowInfo(r.text());
            Abort();
        }

    ClearParentsLink(*CurrentDataModule(), KeyText(KISI_DS.value(QStringLiteral("BABA_KOD"))),
                     KeyText(KISI_DS.value(QStringLiteral("ANNE_KOD"))));
    // Marriages are written last, after every check has passed.
    writeMarriages();
}

void PersonCard::afterPostSteps()
{
    // The post is complete, so the marriage write bookkeeping is reset before the transaction is
    // committed with its datasets kept open.
    m_postingMarriages = false;
    m_marriagesWritten = false;
    m_writtenMarriages.clear();
    m_asideMarriages.clear();
    CurrentDataModule()->commitRetaining();
    reloadPhoto();
    LoadLinks();
    RefreshMarriagePage();
    // The saved tab is restored only while it is still visible.
    if (m_savedPage >= 0 && cardTabs->isTabVisible(m_savedPage))
        cardTabs->setCurrentIndex(m_savedPage);
    if (!m_savedSpouseKey.isEmpty() && ES_DS.active()) {
        // QuietScope stops the locate from refreshing the marriage page, which RefreshMarriagePage
        // above has already done. The key is matched as a double, as it is stored.
        QuietScope quiet(*this);
        ES_DS.locate(QStringLiteral("BLKISIKODU"), m_savedSpouseKey.toDouble());
    }
}

void PersonCard::afterCancelSteps()
{
    // One cancel covers the person and its marriages, those of other couples too.
    m_asideMarriages.clear();
    EVLILIK_DS.cancel();
    ES_EV_DS.cancel();
    reloadPhoto();
    LoadLinks();
    RefreshMarriagePage();
}

void PersonCard::beforeDeleteSteps()
{
    // requireDeleteRights throws Refusal, which DeleteClick passes on to runGuarded to be shown.
    requireDeleteRights(personKey()); // told before being asked

    // The question names what goes with the person, so nobody is surprised by orphaned links.
    const QString key = personKey();
    QStringList question{QStringLiteral("Kişi kartını silmek istediğinizden emin misiniz?")};
    question << DeleteEffectLines(PersonDeleteEffects(*CurrentDataModule(), key));
    if (QuestionBox(question.join(QLatin1Char('\n'))) != MbYes)
        Abort();
    // Links are cleared before the row goes. DeleteClick rolls this back if the delete then fails.
    ClearLinksToPerson(*CurrentDataModule(), key);
    KISI_KOD->setFocus();
}

void PersonCard::afterDeleteSteps()
{
    // Once the person is gone, every relative dataset is closed and the panels are reloaded empty.
    CurrentDataModule()->commitRetaining();
    Baba_Q.close();
    Anne_Q.close();
    ES_DS.close();
    EVLILIK_DS.close();
    LoadLinks();
    reloadPhoto();
    RefreshMarriagePage();
}

void PersonCard::showFirstPage() { cardTabs->setCurrentWidget(personalPage); }

void PersonCard::updateNavigator()
{
    // NavInsert is null until buildUi has run, so signals fired earlier are ignored.
    if (m_dying || !NavInsert)
        return;
    const bool active = KISI_DS.active();
    const bool editing = KISI_DS.isEditing();
    const bool hasRow = active && KISI_DS.recNo() >= 0;
    NavInsert->setEnabled(true);
    // Delete is refused only in Edit state; a new row in insert state may be deleted, which drops
    // it.
    NavDelete->setEnabled(hasRow && KISI_DS.state() != Dataset::State::Edit);
    NavEdit->setEnabled(hasRow && !editing);
    NavPost->setEnabled(editing);
    NavCancel->setEnabled(editing);
    NavRefresh->setEnabled(hasRow && !editing);
}

// ---- showing and closing ----

void PersonCard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return; // the window system showing it again (restored), not the card being opened
    FormAyar(this, kKisiKartImageIndex);
    showFirstPage();
    Edited = false;
    PanelKaydeden->setVisible(Login().serverMode);
    PanelDuzenleyen->setVisible(Login().serverMode);
    resize(kCardSize);
    // The card is centred horizontally, shifted 25 pixels right, and placed 10 pixels below the
    // top of the available area. On a 1366-pixel-wide area: (1366 − 960) / 2 + 25 = 228.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.x() + (r.width() - width()) / 2 + 25, r.y() + 10);
    }
    if (NewCardRequested) {
        NewCardRequested = false;
        // The dataset is reopened on the filter BLKISIKODU = 0 and a new row is inserted at once.
        ReopenDataset(KISI_DS, QStringLiteral("KISI"), QStringLiteral("BLKISIKODU = 0"));
        KISI_DS.insert();
    }
    LoadLinks(); // only while the card holds a person
    reloadPhoto();
    RefreshMarriagePage();
    showFirstPage();
    marriageTabs->setCurrentIndex(0);
    AD->setFocus();
    updateNavigator();
}

void PersonCard::reject()
{
    bool mayClose = false;
    try {
        // ConfirmPendingChanges may save or drop the edits. A false result, or a refused save,
        // keeps the dialog open.
        mayClose = ConfirmPendingChanges(KISI_DS);
    } catch (const SilentAbort&) {
        mayClose = false; // the refused save has shown its message; the card stays in edit
    } catch (const Refusal& r) {
        ShowInfo(r.text()); // another user changed the person meanwhile; the card stays in edit
        mayClose = false;
    }
    if (!mayClose)
        return;
    SearchConfirmed = false;
    QDialog::reject();
}

bool PersonCard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Return or Enter with no modifier other than the keypad one moves focus like Tab. From
        // secondSpecialCodeEdit it jumps to KAY_TAR. Returning true keeps the key from the field
        // and from the dialog's default button.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & ~Qt::KeypadModifier) == 0) {
            if (watched == secondSpecialCodeEdit)
                KAY_TAR->setFocus(Qt::TabFocusReason);
            else
                FocusNextControl(this);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- navigator ----

void PersonCard::InsertClick()
{
    if (m_secondCard == SecondCard::Father || m_secondCard == SecondCard::Mother)
        return;
    runGuarded([this] {
        // A closed person dataset is opened first so insert has a dataset to work on.
        if (!KISI_DS.active())
            ReopenDataset(KISI_DS, QStringLiteral("KISI"), QStringLiteral("BLKISIKODU = 0"));
        KISI_DS.insert();
        AD->setFocus();
    });
}

void PersonCard::DeleteClick()
{
    if (!KISI_DS.active() || KISI_DS.recNo() < 0)
        return;
    // Deleting would drop what is being typed without a word; a new unsaved row is simply dropped.
    if (KISI_DS.state() == Dataset::State::Edit) {
        ShowInfo(kDeleteWhileEditingMessage);
        return;
    }
    // SilentAbort and Refusal are rethrown untouched. Any other failure rolls back the link
    // clearing done in beforeDeleteSteps, then rethrows past runGuarded, which does not catch it.
    runGuarded([this] {
        try {
            KISI_DS.remove();
        } catch (const SilentAbort&) {
            throw;
        } catch (const Refusal&) {
            throw; // refused before anything changed
        } catch (...) {
            // The links cleared for the delete must not outlive a delete that failed.
            CurrentDataModule()->rollbackRetaining();
            throw;
        }
    });
}

void PersonCard::EditClick()
{
    if (KISI_DS.active() && !KISI_DS.isEditing() && KISI_DS.recNo() >= 0)
        runGuarded([this] { KISI_DS.edit(); });
}

void PersonCard::PostClick()
{
    if (KISI_DS.isEditing())
        runGuarded([this] { KISI_DS.post(); });
}

void PersonCard::CancelClick()
{
    if (KISI_DS.isEditing())
        runGuarded([this] { KISI_DS.cancel(); });
}

void PersonCard::RefreshClick()
{
    if (!KISI_DS.active() || KISI_DS.isEditing() || KISI_DS.recNo() < 0)
        return;
    runGuarded([this] {
        // After the row is reread, the photo, links and marriage page are rebuilt to match it.
        KISI_DS.refresh();
        reloadPhoto();
        LoadLinks();
        RefreshMarriagePage();
    });
}

// ---- tool bar ----

void PersonCard::KisiBulClick()
{
    if (m_secondCard != SecondCard::None)
        return;
    runGuarded([this] {
        // An empty result means no person was chosen. The marriage page is refreshed either way.
        if (const std::optional<QString> key = runSearch(SecondCard::None)) {
            // Pending changes of the person shown are saved or dropped as the user says first.
            if (ConfirmPendingChanges(KISI_DS)) {
                // The chosen key is quoted into the filter; the person is switched only if
                // ConfirmPendingChanges allows it.
                ReopenDataset(KISI_DS, QStringLiteral("KISI"), QStringLiteral("BLKISIKODU=") + QuotedStr(*key));
                reloadPhoto();
                LoadLinks();
                showFirstPage();
                AD->setFocus();
            }
        }
        RefreshMarriagePage();
    });
}

void PersonCard::ToolScreenClick()
{
    // The relatives' screens open on a saved person only.
    if (!hasPerson() || personKey().isEmpty()) {
        ShowInfo(kChoosePersonMessage);
        return;
    }
}

void PersonCard::RelationClick()
{
    if (!hasPerson() || personKey().isEmpty()) {
        ShowInfo(kChoosePersonMessage);
        return;
    }
    // The opener is called only when one has been set.
    if (const RelationScreenOpener& open = CurrentRelationScreenOpener())
        open(this, personKey());
}
