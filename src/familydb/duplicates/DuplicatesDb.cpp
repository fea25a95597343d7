/*
 * Database side of the duplicate-person search and of merging two person records. SearchDuplicates
 * reads every KISI row with its spouses (ES_KOD in both directions and EVLILIK rows) and the "not
 * the same" pairs in one read-only transaction, then scores them with FindDuplicates after commit.
 * Merging has two steps: PlanMerge reads both rows and builds a MergePlan of column choices,
 * joined remarks, counts of links that will move and any refusal from MergeRefusal; ApplyMerge, in
 * its own transaction, checks the refusal again, writes the values, re-points parent, spouse and
 * marriage links, moves the KISI_FARKLI marks and deletes the removed row, committing only after
 * every step.
 */
#include "familydb/duplicates/DuplicatesDb.h"

#include "core/Refusal.h"
#include "family/names/PersonName.h"
#include "family/relation/RelationGraph.h"
#include "fb/Firebird.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <memory>

namespace {

// The literals in this file are UTF-8 Turkish text.
QString u(const char* s) { return QString::fromUtf8(s); }

QString keyText(qint64 key) { return QString::number(key); }

QDate dateOf(const QVariant& v)
{
    // An invalid or null value gives a null QDate.
    if (!v.isValid() || v.isNull())
        return {};
    // A timestamp value keeps only its date part.
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

bool notSameTableExists(fb::Database& db, fb::Transaction& tr)
{
    fb::Statement st(db, tr);
    // A fetched row means the table exists; callers use this so databases without KISI_FARKLI
    // still search.
    st.prepare(u("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KISI_FARKLI'"));
    st.execute();
    const bool found = st.fetch();
    st.closeCursor();
    return found;
}

// The remarks of KISI, joined rather than chosen; the width is the column's in the schema.
const QHash<QString, int>& remarkWidths()
{
    // Columns listed here become remark fields in PlanMerge: both texts are joined with
    // JoinRemarks up to this width instead of one side being chosen.
    static const QHash<QString, int> widths{{u("K_NOT"), 200}, {u("E_NOT"), 200}, {u("S_NOT"), 200}, {u("T_NOT"), 200}};
    return widths;
}

const QHash<QString, QString>& captions()
{
    // Captions of the merge screen; a column not listed shows its own name, through value(column,
    // column) in PlanMerge.
    static const QHash<QString, QString> c{
        {u("KISI_KOD"), u("Kişi Kodu")},
        {u("AILE_AD"), u("Aile Adı")},
        {u("GURUP_KOD"), u("Grup Kodu")},
        {u("GURUP"), u("Grup")},
        {u("OZEL_KOD1"), u("Özel Kod 1")},
        {u("OZEL_KOD2"), u("Özel Kod 2")},
        {u("KAY_TAR"), u("Kayıt Tarihi")},
        {u("AD"), u("Adı")},
        {u("SOYAD"), u("Soyadı")},
        {u("BABA_KOD"), u("Babası")},
        {u("ANNE_KOD"), u("Annesi")},
        {u("ES_KOD"), u("Eşi")},
        {u("CINSIYET"), u("Cinsiyet")},
        {u("DOG_TAR"), u("Doğum Tarihi")},
        {u("OL_TAR"), u("Ölüm Tarihi")},
        {u("DOG_YER"), u("Doğum Yeri")},
        {u("M_HAL"), u("Medeni Hali")},
        {u("ASKERLIK"), u("Askerlik")},
        {u("ADRES"), u("Adres")},
        {u("IL"), u("İl")},
        {u("ILCE"), u("İlçe")},
        {u("TEL1"), u("Telefon 1")},
        {u("TEL2"), u("Telefon 2")},
        {u("CEP_TEL1"), u("Cep Telefonu 1")},
        {u("CEP_TEL2"), u("Cep Telefonu 2")},
        {u("RESIM"), u("Resim")},
        {u("K_NOT"), u("Kişisel Not")},
        {u("MEZUNIYET"), u("Mezuniyet")},
        {u("OKUL_AD"), u("Okul Adı")},
        {u("O_IL"), u("Okul İli")},
        {u("O_ILCE"), u("Okul İlçesi")},
        {u("E_NOT"), u("Eğitim Notu")},
        {u("TIC_UNV"), u("Ticari Unvan")},
        {u("IS_TEL"), u("İş Telefonu")},
        {u("IS_FAX"), u("İş Faksı")},
        {u("IS_ADRES"), u("İş Adresi")},
        {u("IS_IL"), u("İş İli")},
        {u("IS_ILCE"), u("İş İlçesi")},
        {u("SAGLIK"), u("Sağlık")},
        {u("S_NOT"), u("Sağlık Notu")},
        {u("T_NOT"), u("Ticari Not")},
        {u("KAYDEDEN"), u("Kaydeden")},
        {u("DUZENLEYEN"), u("Düzenleyen")},
        {u("LAKAP"), u("Lakap")},
    };
    return c;
}

struct PersonRow {
    std::vector<std::pair<QString, QVariant>> values;
    QVariant value(const QString& column) const
    {
        // Linear search by the trimmed upper-case name; an unknown column gives an invalid
        // QVariant, the same as a NULL column.
        for (const auto& [c, v] : values)
            if (c == column)
                return v;
        return {};
    }
};

PersonRow readPerson(fb::Database& db, fb::Transaction& tr, qint64 key)
{
    fb::Statement st(db, tr);
    st.prepare(u("SELECT * FROM KISI WHERE BLKISIKODU = ?"));
    // Keys are bound as doubles in most statements here.
    st.setParam(0, double(key));
    st.execute();
    // A missing row refuses the whole plan with a message naming the key.
    if (!st.fetch())
        throw Refusal(u("%1 anahtarlı kişi bulunamadı.").arg(key));
    PersonRow r;
    for (int i = 0; i < st.columnCount(); ++i)
        r.values.emplace_back(st.column(i).name.trimmed().toUpper(), st.isNull(i) ? QVariant() : st.value(i));
    st.closeCursor();
    return r;
}

// A marriage row as the merge reads it.
struct Marriage {
    qint64 id = 0;
    qint64 husband = 0, wife = 0;
    QVariant evTar, aytTar, ek1, ek2, yer;
    QString evNot;
};

std::vector<Marriage> marriagesOf(fb::Database& db, fb::Transaction& tr, qint64 a, qint64 b)
{
    fb::Statement st(db, tr);
    // Every marriage row in which either person is husband (BABA_KOD) or wife (ANNE_KOD); both
    // people's rows are in one list so marriageMoves can pair them.
    st.prepare(u("SELECT BLEVKODU, BABA_KOD, ANNE_KOD, EV_TAR, AYR_TAR, EK_1, EK_2, YER, EV_NOT FROM EVLILIK "
                 "WHERE BABA_KOD IN (?, ?) OR ANNE_KOD IN (?, ?)"));
    st.setParam(0, keyText(a));
    st.setParam(1, keyText(b));
    st.setParam(2, keyText(a));
    st.setParam(3, keyText(b));
    st.execute();
    std::vector<Marriage> rows;
    while (st.fetch()) {
        Marriage m;
        m.id = RelationKeyOf(st.value(0));
        m.husband = RelationKeyOf(st.value(1));
        m.wife = RelationKeyOf(st.value(2));
        m.evTar = st.isNull(3) ? QVariant() : st.value(3);
        m.aytTar = st.isNull(4) ? QVariant() : st.value(4);
        m.ek1 = st.isNull(5) ? QVariant() : st.value(5);
        m.ek2 = st.isNull(6) ? QVariant() : st.value(6);
        m.yer = st.isNull(7) ? QVariant() : st.value(7);
        // A null note becomes an empty string, so JoinRemarks always gets text.
        m.evNot = st.isNull(8) ? QString() : st.value(8).toString();
        rows.push_back(m);
    }
    st.closeCursor();
    return rows;
}

// For every marriage row of the removed person: the row of the kept person with the same
// partner on the same side, or none (then the row itself moves).
struct MarriageMove {
    Marriage removedRow;
    const Marriage* keptRow = nullptr;
    bool removedIsHusband = false;
};

std::vector<MarriageMove> marriageMoves(const std::vector<Marriage>& rows, qint64 kept, qint64 removed)
{
    std::vector<MarriageMove> moves;
    // Example: removed 7 is husband of 9 and kept 3 also has a row as husband of 9, so 7's row is
    // joined into 3's; had 3 no row with 9, 7's row would move to 3.
    for (const Marriage& m : rows) {
        if (m.husband != removed && m.wife != removed)
            continue;
        MarriageMove mv;
        mv.removedRow = m;
        mv.removedIsHusband = m.husband == removed;
        const qint64 partner = mv.removedIsHusband ? m.wife : m.husband;
        // A partner of 0 never matches, so such a row always moves; if several rows match, the
        // last one wins. keptRow points into rows, so the vector must outlive the moves.
        for (const Marriage& k : rows)
            if (partner != 0
                && (mv.removedIsHusband ? k.husband == kept && k.wife == partner
                                        : k.wife == kept && k.husband == partner))
                mv.keptRow = &k;
        moves.push_back(mv);
    }
    return moves;
}

MergeLinks databaseLinks(fb::Database& db, fb::Transaction& tr, const std::vector<Marriage>& marriages)
{
    MergeLinks links;
    // A generation in one statement (keys are whole numbers, written into it), in chunks the
    // server takes.
    links.parentsOf = [&db, &tr](const std::vector<qint64>& keys) {
        std::vector<qint64> r;
        for (size_t from = 0; from < keys.size(); from += 1000) {
            QStringList list;
            for (size_t i = from; i < std::min(keys.size(), from + 1000); ++i)
                list << QString::number(keys[i]);
            fb::Statement st(db, tr);
            st.prepare(u("SELECT BABA_KOD, ANNE_KOD FROM KISI WHERE BLKISIKODU IN (%1)").arg(list.join(u(","))));
            st.execute();
            while (st.fetch()) {
                r.push_back(RelationKeyOf(st.value(0)));
                r.push_back(RelationKeyOf(st.value(1)));
            }
            st.closeCursor();
        }
        return r;
    };
    // Spouses from ES_KOD in both directions, then partners from the marriage rows copied into the
    // lambda; a key may appear more than once. db and tr are held by reference, so the links are
    // usable only while that transaction lives.
    links.spousesOf = [&db, &tr, marriages](qint64 k) {
        fb::Statement spouses(db, tr);
        spouses.prepare(
            u("SELECT ES_KOD FROM KISI WHERE BLKISIKODU = ? UNION SELECT BLKISIKODU FROM KISI WHERE ES_KOD = ?"));
        spouses.setParam(0, double(k));
        spouses.setParam(1, double(k));
        spouses.execute();
        std::vector<qint64> r;
        while (spouses.fetch())
            r.push_back(RelationKeyOf(spouses.value(0)));
        spouses.closeCursor();
        for (const Marriage& m : marriages) {
            if (m.husband == k)
                r.push_back(m.wife);
            if (m.wife == k)
                r.push_back(m.husband);
        }
        return r;
    };
    return links;
}

int count(fb::Database& db, fb::Transaction& tr, const QString& sql, qint64 key)
{
    fb::Statement st(db, tr);
    st.prepare(sql);
    // The same key is bound to every parameter, so "BABA_KOD = ? OR ANNE_KOD = ?" checks both
    // columns; no row gives 0.
    for (int i = 0; i < st.paramCount(); ++i)
        st.setParam(i, double(key));
    st.execute();
    const int n = st.fetch() ? st.value(0).toInt() : 0;
    st.closeCursor();
    return n;
}

int run(fb::Database& db, fb::Transaction& tr, const QString& sql, const QVariantList& params)
{
    fb::Statement st(db, tr);
    st.prepare(sql);
    for (int i = 0; i < params.size(); ++i)
        st.setParam(i, params[i]);
    st.execute();
    // The affected row count lets step 5 of ApplyMerge see a row deleted meanwhile.
    return st.rowsAffected();
}

// Null, invalid or blank text counts as empty, so pick in ApplyMerge falls to the other record's
// value.
bool filled(const QVariant& v) { return v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty(); }

} // namespace

std::vector<DuplicatePerson> LoadDuplicatePersons(fb::Database& db, fb::Transaction& tr)
{
    std::vector<DuplicatePerson> persons;
    QHash<qint64, int> index;
    {
        fb::Statement st(db, tr);
        st.prepare(u("SELECT BLKISIKODU, AD, SOYAD, CINSIYET, DOG_TAR, OL_TAR, DOG_YER, BABA_KOD, ANNE_KOD, ES_KOD "
                     "FROM KISI"));
        st.execute();
        while (st.fetch()) {
            DuplicatePerson p;
            p.key = RelationKeyOf(st.value(0));
            p.ad = st.isNull(1) ? QString() : st.value(1).toString();
            p.soyad = st.isNull(2) ? QString() : st.value(2).toString();
            p.gender = st.isNull(3) ? QString() : st.value(3).toString();
            p.birth = st.isNull(4) ? QDate() : dateOf(st.value(4));
            p.death = st.isNull(5) ? QDate() : dateOf(st.value(5));
            p.birthPlace = st.isNull(6) ? QString() : st.value(6).toString();
            p.father = RelationKeyOf(st.value(7));
            p.mother = RelationKeyOf(st.value(8));
            // An ES_KOD of 0 adds no spouse.
            if (const qint64 s = RelationKeyOf(st.value(9)))
                p.spouses << s;
            // Maps a key to its position in persons, for addSpouse.
            index.insert(p.key, int(persons.size()));
            persons.push_back(std::move(p));
        }
        st.closeCursor();
    }
    auto addSpouse = [&](qint64 a, qint64 b) {
        const auto it = index.constFind(a);
        // Adds only to a person present in KISI, never a zero key, and never the same spouse
        // twice.
        if (a != 0 && b != 0 && it != index.cend() && !persons[size_t(it.value())].spouses.contains(b))
            persons[size_t(it.value())].spouses << b;
    };
    // ES_KOD names the spouse from one row only; the other side learns it here.
    for (size_t i = 0; i < persons.size(); ++i)
        for (qint64 s : QList<qint64>(persons[i].spouses))
            addSpouse(s, persons[i].key);
    fb::Statement st(db, tr);
    st.prepare(u("SELECT BABA_KOD, ANNE_KOD FROM EVLILIK"));
    st.execute();
    while (st.fetch()) {
        const qint64 h = RelationKeyOf(st.value(0)), w = RelationKeyOf(st.value(1));
        // Each EVLILIK row links husband and wife both ways.
        addSpouse(h, w);
        addSpouse(w, h);
    }
    st.closeCursor();
    return persons;
}

QSet<DuplicatePairKey> LoadNotSamePairs(fb::Database& db, fb::Transaction& tr)
{
    QSet<DuplicatePairKey> pairs;
    // Without the table there are no marks, so every scored pair is shown.
    if (!notSameTableExists(db, tr))
        return pairs;
    fb::Statement st(db, tr);
    st.prepare(u("SELECT KISI1, KISI2 FROM KISI_FARKLI"));
    st.execute();
    while (st.fetch())
        pairs.insert(MakeDuplicatePairKey(RelationKeyOf(st.value(0)), RelationKeyOf(st.value(1))));
    st.closeCursor();
    return pairs;
}

void SaveNotSamePair(fb::Database& db, qint64 a, qint64 b, const QString& user)
{
    const DuplicatePairKey k = MakeDuplicatePairKey(a, b);
    fb::Transaction tr(db);
    tr.start();
    // Saving refuses rather than creating the table.
    if (!notSameTableExists(db, tr))
        throw Refusal(u("Veritabanı güncel değil: \"Farklı Kişiler\" listesinin tablosu yok. Sunucu bilgisayarından "
                        "bir kez giriş yapılınca veritabanı güncellenir."));
    // Saving the same pair again inserts nothing; the user name is cut to 20 characters.
    if (count(db, tr, u("SELECT COUNT(*) FROM KISI_FARKLI WHERE KISI1 = %1 AND KISI2 = ?").arg(k.first), k.second) == 0)
        run(db, tr, u("INSERT INTO KISI_FARKLI (KISI1, KISI2, KAYDEDEN, KAY_TAR) VALUES (?, ?, ?, ?)"),
            {double(k.first), double(k.second), user.left(20), QDate::currentDate()});
    tr.commit();
}

DuplicateSearch SearchDuplicates(fb::Database& db, int minScore)
{
    // Read-only, read committed and nowait: the search reads both lists in one transaction without
    // waiting on locks.
    fb::Transaction tr(db, {u("read_committed"), u("rec_version"), u("nowait"), u("read")});
    tr.start();
    DuplicateSearchOptions options;
    options.minScore = minScore;
    options.notSamePairs = LoadNotSamePairs(db, tr);
    DuplicateSearch result;
    result.persons = LoadDuplicatePersons(db, tr);
    tr.commit();
    // Scoring runs after commit, so no transaction stays open during it.
    result.pairs = FindDuplicates(result.persons, options);
    return result;
}

std::vector<DuplicatePair> FindDuplicatesInDatabase(fb::Database& db, int minScore)
{
    return SearchDuplicates(db, minScore).pairs;
}

// ---------------------------------------------------------------- merging

MergeField* MergePlan::field(const QString& column)
{
    // The first field with that column, or nullptr; the const overload calls this one and changes
    // nothing.
    for (MergeField& f : fields)
        if (f.column == column)
            return &f;
    return nullptr;
}

const MergeField* MergePlan::field(const QString& column) const { return const_cast<MergePlan*>(this)->field(column); }

QStringList MergePlan::overflow() const
{
    QStringList lines;
    for (const MergeField& f : fields)
        if (f.remark && !f.joined.overflow.isEmpty())
            lines << f.caption + u(": ") + f.joined.overflow;
    for (const QString& n : marriageNotes)
        lines << u("Evlilik notu: ") + n;
    return lines;
}

QStringList MergePlan::effects() const
{
    QStringList lines;
    // Zero counts are left out; the line naming the deleted record always comes last.
    if (parentLinks > 0)
        lines << u("%1 çocuğun anne/baba bağı tutulan kişiye geçer.").arg(parentLinks);
    if (spouseLinks > 0)
        lines << u("%1 eş bağı tutulan kişiye geçer.").arg(spouseLinks);
    if (marriagesMoved > 0)
        lines << u("%1 evlilik kaydı tutulan kişiye geçer.").arg(marriagesMoved);
    if (marriagesJoined > 0)
        lines << u("Aynı çiftin %1 evlilik kaydı birleştirilir.").arg(marriagesJoined);
    lines << u("%1 anahtarlı kayıt (%2) silinir.").arg(removed).arg(removedName);
    return lines;
}

MergePlan PlanMerge(fb::Database& db, fb::Transaction& tr, qint64 kept, qint64 removed)
{
    MergePlan plan;
    plan.kept = kept;
    plan.removed = removed;
    // Checked before any row is read.
    if (kept == removed)
        throw Refusal(u("Bir kişi kendisiyle birleştirilemez."));
    const PersonRow k = readPerson(db, tr, kept);
    const PersonRow r = readPerson(db, tr, removed);
    plan.keptName = FullName(k.value(u("AD")), k.value(u("SOYAD")));
    plan.removedName = FullName(r.value(u("AD")), r.value(u("SOYAD")));
    for (const auto& [column, value] : k.values) {
        // Fields follow the kept row's column order; the key column itself is never merged.
        if (column == QLatin1String("BLKISIKODU"))
            continue;
        MergeField f;
        f.column = column;
        f.caption = captions().value(column, column);
        f.kept = value;
        f.removed = r.value(column);
        f.side = DefaultMergeSide(f.kept, f.removed);
        // A remark column is joined to its schema width rather than chosen by side.
        if (const auto w = remarkWidths().constFind(column); w != remarkWidths().cend()) {
            f.remark = true;
            f.width = w.value();
            f.joined = JoinRemarks(f.kept.toString(), f.removed.toString(), f.width);
        }
        plan.fields.push_back(f);
    }
    const std::vector<Marriage> marriages = marriagesOf(db, tr, kept, removed);
    // MergeRefusal gets links read from this database; an empty string allows the merge, anything
    // else is shown and later stops ApplyMerge.
    plan.refusal = MergeRefusal(kept, removed, databaseLinks(db, tr, marriages));
    // Counted with the removed key; a child naming the removed person as both parents counts once.
    plan.parentLinks = count(db, tr, u("SELECT COUNT(*) FROM KISI WHERE BABA_KOD = ? OR ANNE_KOD = ?"), removed);
    plan.spouseLinks = count(db, tr, u("SELECT COUNT(*) FROM KISI WHERE ES_KOD = ?"), removed);
    // Each marriage row of the removed person either moves or is joined; a join whose notes
    // overflow 200 characters adds that overflow to marriageNotes.
    for (const MarriageMove& m : marriageMoves(marriages, kept, removed)) {
        if (!m.keptRow) {
            ++plan.marriagesMoved;
            continue;
        }
        ++plan.marriagesJoined;
        const JoinedRemark note = JoinRemarks(m.keptRow->evNot, m.removedRow.evNot, 200);
        if (!note.overflow.isEmpty())
            plan.marriageNotes << note.overflow;
    }
    return plan;
}

MergePlan PlanMerge(fb::Database& db, qint64 kept, qint64 removed)
{
    // Runs the plan in its own transaction for callers that have none.
    fb::Transaction tr(db);
    tr.start();
    MergePlan plan = PlanMerge(db, tr, kept, removed);
    tr.commit();
    return plan;
}

void ApplyMerge(fb::Database& db, const MergePlan& plan)
{
    // A refusal stored in the plan stops before any write.
    if (!plan.refusal.isEmpty())
        throw Refusal(plan.refusal);
    const qint64 kept = plan.kept, removed = plan.removed;
    fb::Transaction tr(db);
    tr.start();
    // The links may have changed since the plan was shown.
    const std::vector<Marriage> marriages = marriagesOf(db, tr, kept, removed);
    if (const QString refusal = MergeRefusal(kept, removed, databaseLinks(db, tr, marriages)); !refusal.isEmpty())
        throw Refusal(refusal);

    // 1. The kept person takes the chosen values: the removed person's straight from his row.
    QStringList sets;
    QVariantList params;
    for (const MergeField& f : plan.fields) {
        if (f.remark) {
            // A remark is written only when the joined text differs from the kept trimmed text; an
            // empty join writes NULL.
            if (f.joined.text != f.kept.toString().trimmed()) {
                sets << f.column + u(" = ?");
                params << (f.joined.text.isEmpty() ? QVariant() : QVariant(f.joined.text));
            }
        } else if (f.side == MergeSide::Removed) {
            // The server copies the value from the removed row, whatever its type. Parameters
            // follow the order of sets: with AD from the removed side and then a changed K_NOT,
            // they are the removed key, the joined text, and last the kept key.
            sets << u("%1 = (SELECT R.%1 FROM KISI R WHERE R.BLKISIKODU = ?)").arg(f.column);
            params << double(removed);
        }
    }
    if (!sets.isEmpty()) {
        params << double(kept);
        run(db, tr, u("UPDATE KISI SET ") + sets.join(u(", ")) + u(" WHERE BLKISIKODU = ?"), params);
    }

    // 2. Whoever names the removed person names the kept one.
    for (const char* column : {"BABA_KOD", "ANNE_KOD", "ES_KOD"})
        run(db, tr, u("UPDATE KISI SET %1 = ? WHERE %1 = ?").arg(QLatin1String(column)),
            {double(kept), double(removed)});

    // 3. Marriages: a couple both records have becomes one row, the others move.
    for (const MarriageMove& m : marriageMoves(marriages, kept, removed)) {
        // The column the removed person occupied in this row.
        const char* side = m.removedIsHusband ? "BABA_KOD" : "ANNE_KOD";
        if (!m.keptRow) {
            // A moved row changes only that side; the key is bound as text here.
            run(db, tr, u("UPDATE EVLILIK SET %1 = ? WHERE BLEVKODU = ?").arg(QLatin1String(side)),
                {keyText(kept), double(m.removedRow.id)});
            continue;
        }
        const Marriage& k = *m.keptRow;
        const Marriage& r = m.removedRow;
        // The kept row's value wins whenever it is filled.
        auto pick = [](const QVariant& a, const QVariant& b) { return filled(a) ? a : b; };
        const JoinedRemark note = JoinRemarks(k.evNot, r.evNot, 200);
        run(db, tr,
            u("UPDATE EVLILIK SET EV_TAR = ?, AYR_TAR = ?, EK_1 = ?, EK_2 = ?, YER = ?, EV_NOT = ? "
              "WHERE BLEVKODU = ?"),
            {pick(k.evTar, r.evTar), pick(k.aytTar, r.aytTar), pick(k.ek1, r.ek1), pick(k.ek2, r.ek2),
             pick(k.yer, r.yer), note.text.isEmpty() ? QVariant() : QVariant(note.text), double(k.id)});
        // The removed person's row goes only after its values were written into the kept row.
        run(db, tr, u("DELETE FROM EVLILIK WHERE BLEVKODU = ?"), {double(r.id)});
    }

    // 4. The "not the same" marks of the removed person become the kept one's.
    if (notSameTableExists(db, tr)) {
        fb::Statement st(db, tr);
        st.prepare(u("SELECT KISI1, KISI2 FROM KISI_FARKLI WHERE KISI1 = ? OR KISI2 = ?"));
        st.setParam(0, double(removed));
        st.setParam(1, double(removed));
        st.execute();
        QList<qint64> others;
        while (st.fetch()) {
            const qint64 a = RelationKeyOf(st.value(0)), b = RelationKeyOf(st.value(1));
            // Collects the other person of every mark naming the removed key.
            others << (a == removed ? b : a);
        }
        st.closeCursor();
        if (!others.isEmpty()) {
            run(db, tr, u("DELETE FROM KISI_FARKLI WHERE KISI1 = ? OR KISI2 = ?"), {double(removed), double(removed)});
            for (qint64 o : others) {
                // A mark between the two merged people is dropped, not moved.
                if (o == kept)
                    continue;
                const DuplicatePairKey p = MakeDuplicatePairKey(kept, o);
                // NOT EXISTS keeps a pair the kept person already has from being inserted twice;
                // the moved marks have no KAYDEDEN.
                run(db, tr,
                    u("INSERT INTO KISI_FARKLI (KISI1, KISI2, KAYDEDEN, KAY_TAR) SELECT CAST(? AS DOUBLE PRECISION), "
                      "CAST(? AS DOUBLE PRECISION), NULL, CURRENT_DATE FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 "
                      "FROM KISI_FARKLI WHERE KISI1 = ? AND KISI2 = ?)"),
                    {double(p.first), double(p.second), double(p.first), double(p.second)});
            }
        }
    }

    // 5. Last, the removed row; a row another user deleted meanwhile ends the merge.
    if (run(db, tr, u("DELETE FROM KISI WHERE BLKISIKODU = ?"), {double(removed)}) != 1)
        throw Refusal(u("%1 anahtarlı kişi bu arada silinmiş; birleştirme yapılmadı.").arg(removed));
    tr.commit();
}
