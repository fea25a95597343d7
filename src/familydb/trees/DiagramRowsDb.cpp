// Person rows of the diagram builders read from statements, and the server's order of CINSIYET.
#include "familydb/trees/DiagramRowsDb.h"

#include "family/names/PersonName.h"
#include "familydb/trees/DiagramBuilders.h"
#include "fb/Firebird.h"

#include <QSet>

#include <cmath>
#include <map>

namespace diagram_detail {

namespace {

// The caption routines read the statement's current row (names looked up as columnIndex does,
// without case, through the index of names).
class StatementRow : public CaptionRow {
public:
    // The references are held, not copied, so a StatementRow reads whatever row the statement is
    // on and must not outlive the statement or the RowColumns; ReadPersonRow makes one per row.
    StatementRow(const fb::Statement& st, const RowColumns& cols) : m_st(st), m_cols(cols) {}
    // The check goes through the case-folded index, so "Ad" and "AD" both find a column named AD.
    bool hasField(const QString& name) const override { return m_cols.byName.contains(name.toCaseFolded()); }
    QVariant value(const QString& name) const override
    {
        const auto it = m_cols.byName.constFind(name.toCaseFolded());
        // A name missing from the index falls back to the statement's own lookup by name; an
        // indexed name reads the first column of that folded name, so a later duplicate column is
        // never read through here.
        return it == m_cols.byName.constEnd() ? m_st.value(name) : m_st.value(it.value());
    }

private:
    const fb::Statement& m_st;
    const RowColumns& m_cols;
};

// NaN for null (or for text that is no number): it equals no key.
double numberOf(const fb::Statement& st, int col)
{
    // A negative index, meaning the statement has no such column, is treated like null.
    if (col < 0 || st.isNull(col))
        return std::nan("");
    const QVariant v = st.value(col);
    // Double and LongLong values convert directly; anything else goes through its trimmed text, so
    // " 42 " gives 42 and "4a" gives NaN.
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::LongLong)
        return v.toDouble();
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? d : std::nan("");
}

} // namespace

RowColumns::RowColumns(const fb::Statement& st)
    : key(st.columnIndex(QStringLiteral("BLKISIKODU"))), gender(st.columnIndex(QStringLiteral("CINSIYET"))),
      dogTar(st.columnIndex(QStringLiteral("DOG_TAR"))), baba(st.columnIndex(QStringLiteral("BABA_KOD"))),
      anne(st.columnIndex(QStringLiteral("ANNE_KOD"))), es(st.columnIndex(QStringLiteral("ES_KOD")))
{
    // Only the first column of each folded name is kept: a select with two columns named AD maps
    // "ad" to the lower index.
    for (int i = 0; i < st.columnCount(); ++i) {
        const QString folded = st.column(i).name.toCaseFolded();
        if (!byName.contains(folded))
            byName.insert(folded, i);
    }
}

PersonRow ReadPersonRow(const fb::Statement& st, RowColumns& cols, const QString& captionTemplate, bool pieces)
{
    PersonRow r;
    // keyValue keeps the number as read (NaN when null or missing), and key is the whole key
    // WholeKey derives from it.
    r.keyValue = numberOf(st, cols.key);
    r.key = WholeKey(r.keyValue);
    if (cols.gender >= 0)
        r.gender = st.value(cols.gender);
    // A timestamp is cut to its date; a null or absent DOG_TAR leaves dogTar at its default.
    if (cols.dogTar >= 0 && !st.isNull(cols.dogTar)) {
        const QVariant d = st.value(cols.dogTar);
        r.dogTar = d.metaType().id() == QMetaType::QDateTime ? d.toDateTime().date() : d.toDate();
    }
    r.baba = numberOf(st, cols.baba);
    r.anne = numberOf(st, cols.anne);
    r.es = numberOf(st, cols.es);
    r.kind = GenderBoxKind(r.gender);
    const StatementRow row(st, cols);
    // Without pieces every row builds its caption from the template. With pieces the CaptionMaker
    // is made once, from the first row read, and kept in cols, so later rows of the same statement
    // reuse it; a RowColumns shared across statements would keep the first statement's maker.
    if (!pieces) {
        r.caption = BuildBoxCaption(captionTemplate, row);
    } else {
        if (!cols.caption)
            cols.caption = std::make_unique<CaptionMaker>(captionTemplate, row);
        r.caption = cols.caption->make(row);
    }
    return r;
}

std::vector<PersonRow> FetchRows(fb::Database& db, fb::Transaction& tr, const QString& sql,
                                 const QString& captionTemplate, bool pieces)
{
    // The statement runs in tr, which is started here when it is not active yet.
    tr.ensureStarted();
    fb::Statement st(db, tr);
    st.prepare(sql);
    st.execute();
    // The column indices are read once, after execute, and serve every fetched row together with
    // the shared CaptionMaker.
    RowColumns cols(st);
    std::vector<PersonRow> rows;
    while (st.fetch())
        rows.push_back(ReadPersonRow(st, cols, captionTemplate, pieces));
    return rows;
}

void RankGenders(fb::Database& db, fb::Transaction& tr, const std::vector<PersonRow*>& rows)
{
    // One representative key per distinct stored value (null apart).
    std::map<QString, qint64> reps;
    bool haveNull = false;
    qint64 nullRep = 0;
    // emplace keeps the first key seen per value: genders "E", "K", "E" on keys 1, 2, 3 give reps
    // {E:1, K:2}. Null rows are represented by the first null row's key.
    for (PersonRow* r : rows) {
        if (r->gender.isNull()) {
            if (!haveNull)
                nullRep = r->key;
            haveNull = true;
        } else {
            reps.emplace(r->gender.toString(), r->key);
        }
    }
    std::vector<qint64> keys;
    if (haveNull)
        keys.push_back(nullRep);
    for (const auto& [value, key] : reps)
        keys.push_back(key);
    // With at most one distinct value (null counting as one) every rank is 0 and no query runs.
    if (keys.size() <= 1) {
        for (PersonRow* r : rows)
            r->genderRank = 0;
        return;
    }
    QHash<qint64, int> rankOfKey;
    // Distinct values are few; OR-ed IN lists keep them in one statement, whose ranks compare.
    QStringList ins;
    // The keys are cut into IN lists of kDiagramKeyBatch each and OR-ed into one WHERE, so a
    // single DENSE_RANK window ranks them all; one statement per batch would restart each batch at
    // rank 1 and the ranks would not compare.
    for (size_t from = 0; from < keys.size(); from += kDiagramKeyBatch)
        ins << QStringLiteral("K.BLKISIKODU IN (") + KeyList(keys, from, kDiagramKeyBatch) + QLatin1Char(')');
    tr.ensureStarted();
    fb::Statement st(db, tr);
    st.prepare(QStringLiteral("SELECT K.BLKISIKODU, DENSE_RANK() OVER (ORDER BY K.CINSIYET) FROM KISI K WHERE ")
               + ins.join(QStringLiteral(" OR ")));
    st.execute();
    while (st.fetch())
        rankOfKey.insert(WholeKey(st.value(0).toDouble()), int(st.value(1).toLongLong()));
    QHash<QString, int> rankOfValue;
    int nullRank = 0;
    // A representative the query did not return gets rank 0, the hash's default.
    if (haveNull)
        nullRank = rankOfKey.value(nullRep);
    for (const auto& [value, key] : reps)
        rankOfValue.insert(value, rankOfKey.value(key));
    for (PersonRow* r : rows)
        r->genderRank = r->gender.isNull() ? nullRank : rankOfValue.value(r->gender.toString());
}

QStringList FastPersonSelect(fb::Database& db, fb::Transaction& tr, const QString& captionTemplate)
{
    // Template names are case-folded so that they match column names regardless of case.
    QSet<QString> named;
    for (const QString& n : TemplateFieldNames(captionTemplate))
        named.insert(n.toCaseFolded());
    tr.ensureStarted();
    fb::Statement probe(db, tr);
    // The probe is only prepared, never executed: its metadata supplies the KISI column names.
    probe.prepare(QStringLiteral("SELECT K.* FROM KISI K"));
    QStringList cols;
    static const QStringList kRead = {QStringLiteral("BLKISIKODU"), QStringLiteral("CINSIYET"),
                                      QStringLiteral("DOG_TAR"),    QStringLiteral("BABA_KOD"),
                                      QStringLiteral("ANNE_KOD"),   QStringLiteral("ES_KOD")};
    // The builders' own columns match exactly as the server names them; template fields match
    // case-folded.
    for (const fb::Column& c : probe.columns())
        if (kRead.contains(c.name) || named.contains(c.name.toCaseFolded()))
            cols << QStringLiteral("K.") + c.name;
    // Each computed field is selected only when the template names it, and its join is added only
    // in that case.
    const bool mother = named.contains(QStringLiteral("anne_ad")), father = named.contains(QStringLiteral("baba_ad"));
    if (named.contains(QStringLiteral("adi_soyadi")))
        cols << FullNameSql(QStringLiteral("K")) + QStringLiteral(" ADI_SOYADI");
    if (mother)
        cols << QStringLiteral("KA.AD ANNE_AD");
    if (father)
        cols << QStringLiteral("KB.AD BABA_AD");
    // The first element is the select line; the join lines follow as separate elements.
    QStringList lines{QStringLiteral("SELECT ") + cols.join(QLatin1Char(',')) + QStringLiteral(" FROM KISI K")};
    if (mother)
        lines << JoinMother();
    if (father)
        lines << JoinFather();
    return lines;
}

} // namespace diagram_detail
