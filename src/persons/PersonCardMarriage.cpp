// The person card's spouse list and the two marriage pages.
#include "persons/PersonCard.h"

#include "controls/DataGrid.h"
#include "data/DataModule.h"
#include "data/SettingsRecord.h"
#include "family/search/FamilyLinks.h"
#include "persons/PersonPicture.h"
#include "core/Messages.h"
#include "core/SilentAbort.h"

#include <QGroupBox>
#include <QTabWidget>

void PersonCard::installMarriageHandlers()
{
    ES_DS.afterScroll = [this](Dataset&) {
        if (!m_dying && m_quiet == 0)
            RefreshMarriagePage();
    };
    connect(childlessSpousesGrid, &DataGrid::clicked, this, [this] { m_savedSpouseKey = selectedChildlessSpouse(); });

    EsEvlilik_Q.afterScroll = [this](Dataset&) {
        if (!m_dying)
            reopenSpouseMarriage();
    };
    auto showSpousePicture = [this] {
        const bool has = EsEvlilik_Q.active() && EsEvlilik_Q.recNo() >= 0;
        EsResim->setData(has ? EsEvlilik_Q.value(QStringLiteral("RESIM")).toByteArray() : QByteArray());
    };
    connect(&EsEvlilik_Q, &Dataset::currentChanged, EsResim, showSpousePicture);
    connect(&EsEvlilik_Q, &Dataset::closed, EsResim, showSpousePicture);

    for (Dataset* ds : {&EVLILIK_DS, &ES_EV_DS}) {
        // Marriage edits ride on the person's edit, so the card's post or cancel covers them.
        ds->beforeEdit = [this](Dataset&) { enterMarriage(); };
        ds->beforeInsert = [this](Dataset&) { enterMarriage(); };
        installMarriageKey(*ds);
        ds->afterPost = [this](Dataset&) {
            if (!m_postingMarriages) // the person's post commits them with the person
                CurrentDataModule()->commitRetaining();
        };
    }
    KISI_DS.onPostError = [this](Dataset&) {
        if (m_postingMarriages)
            undoMarriageWrites();
    };
    auto parentsCouple = [this](Dataset& d) {
        d.setValue(QStringLiteral("BABA_KOD"), KeyText(KISI_DS.value(QStringLiteral("BABA_KOD"))));
        d.setValue(QStringLiteral("ANNE_KOD"), KeyText(KISI_DS.value(QStringLiteral("ANNE_KOD"))));
    };
    EVLILIK_DS.afterInsert = parentsCouple;
    EVLILIK_DS.afterEdit = parentsCouple;
    ES_EV_DS.afterInsert = [this](Dataset& d) {
        const MarriageCouple c =
            MarriagePartners(personKey(), personText(QStringLiteral("CINSIYET")), selectedSpouse());
        d.setValue(QStringLiteral("BABA_KOD"), c.babaKod);
        d.setValue(QStringLiteral("ANNE_KOD"), c.anneKod);
    };
}

void PersonCard::installMarriageKey(Dataset& ds)
{
    ds.beforePost = [](Dataset& d) {
        if (!d.isNull(QStringLiteral("BLEVKODU")))
            return;
        const int key = NextGeneratorValue(QStringLiteral("EVLILIK_ID"), 1);
        if (key < 1) {
            ShowInfo(QStringLiteral("Evlilik kaydına anahtar verilemedi: evlilik sayacı (EVLILIK_ID) okunamadı.\r\n"
                                    "Evlilik bilgileri kaydedilmedi."));
            Abort();
        }
        d.setValue(QStringLiteral("BLEVKODU"), double(key));
    };
}

void PersonCard::writeMarriages()
{
    // Written in the person's transaction and committed with the person; a failure of any of
    // them, or of the person, takes them all back.
    m_writtenMarriages.clear();
    m_marriagesWritten = false;
    m_postingMarriages = true;
    try {
        const std::pair<Dataset*, const QString*> shown[] = {{&EVLILIK_DS, &m_parentsMarriageSql},
                                                             {&ES_EV_DS, &m_spouseMarriageSql}};
        for (const auto& [ds, sql] : shown) {
            if (!ds->isEditing())
                continue;
            m_writtenMarriages.push_back({ds, *sql, ds->pendingEdit()});
            ds->post();
            m_marriagesWritten = true;
        }
        for (auto& [sql, pending] : m_asideMarriages) {
            Dataset aside(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK);
            aside.setSelectSql(sql);
            aside.setEditable(QStringLiteral("EVLILIK"), QStringLiteral("BLEVKODU"));
            installMarriageKey(aside);
            aside.open();
            aside.resumeEdit(pending);
            try {
                aside.post();
            } catch (const ConcurrentChange&) {
                pending = aside.pendingEdit(); // the user has been told: saving again writes it
                throw;
            }
            m_marriagesWritten = true;
        }
    } catch (...) {
        undoMarriageWrites();
        throw;
    }
}

void PersonCard::undoMarriageWrites()
{
    m_postingMarriages = false;
    if (m_marriagesWritten)
        CurrentDataModule()->rollbackRetaining();
    m_marriagesWritten = false;
    // The person stays in edit, so the marriages shown go back to what was typed.
    std::vector<WrittenMarriage> written;
    written.swap(m_writtenMarriages);
    for (const WrittenMarriage& w : written) {
        if (w.ds->isEditing())
            continue; // its own post failed: still as typed
        w.ds->close();
        w.ds->setSelectSql(w.sql);
        w.ds->open();
        w.ds->resumeEdit(w.edit);
    }
}

void PersonCard::enterMarriage()
{
    if (!KISI_DS.isEditing())
        KISI_DS.edit();
}

QString PersonCard::selectedSpouse() const
{
    return EsEvlilik_Q.active() && EsEvlilik_Q.recNo() >= 0 ? KeyText(EsEvlilik_Q.value(QStringLiteral("BLKISIKODU")))
                                                            : QString();
}

void PersonCard::rebuildSpouseList()
{
    const QString remembered = selectedSpouse();
    EsEvlilik_Q.close();
    if (!hasPerson() || KISI_DS.isEditing() || personKey().isEmpty()) {
        reopenSpouseMarriage();
        return;
    }
    EsEvlilik_Q.setSql(SpouseListSql(personKey(), personText(QStringLiteral("CINSIYET")),
                                     KeyText(KISI_DS.value(QStringLiteral("ES_KOD")))));
    EsEvlilik_Q.open();
    if (!remembered.isEmpty())
        EsEvlilik_Q.locate(QStringLiteral("BLKISIKODU"), remembered.toDouble());
}

void PersonCard::setMarriageAside(Dataset& ds, const QString& sql)
{
    if (!ds.isEditing())
        return;
    // Nothing typed (a new row as it started) is nothing to keep.
    if (!ds.changedFields().isEmpty())
        m_asideMarriages[sql] = ds.pendingEdit();
    ds.cancel();
}

void PersonCard::reopenMarriage(Dataset& ds, const QString& sql, QString& lastSql)
{
    if (ds.isEditing() && sql == lastSql)
        return; // pending details of the same couple stay for the card's post or cancel
    // Details typed for another couple wait for the card's post or cancel.
    setMarriageAside(ds, lastSql);
    ds.close();
    ds.setSelectSql(sql);
    lastSql = sql;
    ds.open();
    const auto aside = m_asideMarriages.find(sql);
    if (aside != m_asideMarriages.end()) {
        const Dataset::PendingEdit pending = aside->second;
        m_asideMarriages.erase(aside);
        ds.resumeEdit(pending);
    }
}

void PersonCard::closeMarriage(Dataset& ds, const QString& lastSql)
{
    setMarriageAside(ds, lastSql);
    ds.close();
}

void PersonCard::reopenSpouseMarriage()
{
    const QString key = personKey();
    const QString spouse = selectedSpouse();
    if (key.isEmpty() || spouse.isEmpty()) {
        // While the person is edited the list is closed; a marriage being typed in stays.
        if (!ES_EV_DS.isEditing())
            ES_EV_DS.close();
        enableGroup(spouseMarriageGroup, ES_EV_DS.isEditing());
        return;
    }
    reopenMarriage(ES_EV_DS, SpouseMarriageSql(key, personText(QStringLiteral("CINSIYET")), spouse),
                   m_spouseMarriageSql);
    enableGroup(spouseMarriageGroup, true);
}

void PersonCard::enableGroup(QGroupBox* group, bool on) { group->setEnabled(on); }

void PersonCard::RefreshMarriagePage()
{
    if (m_dying)
        return;
    const int page = cardTabs->indexOf(marriagesPage);
    const bool has = hasPerson();
    // A spouse linked a moment ago counts at once: the list is rebuilt before it is looked at.
    // While the person is edited the list as last built counts.
    const bool editing = KISI_DS.isEditing();
    if (has && !editing)
        rebuildSpouseList();
    const bool hasSpouses = EsEvlilik_Q.active() && !EsEvlilik_Q.isEmpty();
    const QString father = has ? KeyText(KISI_DS.value(QStringLiteral("BABA_KOD"))) : QString();
    const QString mother = has ? KeyText(KISI_DS.value(QStringLiteral("ANNE_KOD"))) : QString();
    const bool bothParents = !father.isEmpty() && !mother.isEmpty();
    if (!has || (!hasSpouses && !bothParents)) {
        cardTabs->setTabVisible(page, false);
        return;
    }
    if (editing)
        rebuildSpouseList();
    cardTabs->setTabVisible(page, true);

    if (bothParents) {
        enableGroup(parentsMarriageGroup, true);
        reopenMarriage(EVLILIK_DS, ParentsMarriageSql(father, mother), m_parentsMarriageSql);
    } else {
        closeMarriage(EVLILIK_DS, m_parentsMarriageSql);
        enableGroup(parentsMarriageGroup, false);
    }
    // No spouse in either list: nothing is selected, so the group is closed and disabled.
    reopenSpouseMarriage();
}
