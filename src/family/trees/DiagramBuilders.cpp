// The diagram rows, the statements as the screens were first written and the reference walks (one statement per
// person, depth first, with an explicit stack).
#include "family/trees/DiagramBuilders.h"

#include "family/trees/DiagramRows.h"
#include "fb/Firebird.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <map>

namespace diagram_detail {

namespace {

// The caption routines read the statement's current row (names looked up as columnIndex does,
// without case, through the index of names).
class StatementRow : public CaptionRow {
public:
    // Holds references only, so the statement and the column index must outlive it; value() reads
    // whichever row the statement is on when it is called.
    StatementRow(const fb::Statement& st, const RowColumns& cols) : m_st(st), m_cols(cols) {}
    bool hasField(const QString& name) const override { return m_cols.byName.contains(name.toCaseFolded()); }
    QVariant value(const QString& name) const override
    {
        const auto it = m_cols.byName.constFind(name.toCaseFolded());
        // A name missing from the folded index falls through to the statement's own lookup by
        // name.
        return it == m_cols.byName.constEnd() ? m_st.value(name) : m_st.value(it.value());
    }

private:
    const fb::Statement& m_st;
    const RowColumns& m_cols;
};

// NaN for null (or for text that is no number): it equals no key.
double numberOf(const fb::Statement& st, int col)
{
    // A negative column index means the query has no such column and is treated like null.
    if (col < 0 || st.isNull(col))
        return std::nan("");
    const QVariant v = st.value(col);
    // Numeric values pass straight through; anything else is parsed as trimmed text, so " 12 "
    // gives 12 and "x" gives NaN.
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
    for (int i = 0; i < st.columnCount(); ++i) {
        const QString folded = st.column(i).name.toCaseFolded();
        // When two columns fold to the same name, the first keeps the entry.
        if (!byName.contains(folded))
            byName.insert(folded, i);
    }
}

// Splits the template once into literal pieces and field names, so each row needs only field
// lookups. Every early return skips setting m_pieces, and make() then falls back to
// BuildBoxCaption.
CaptionMaker::CaptionMaker(const QString& captionTemplate, const CaptionRow& sample) : m_template(captionTemplate)
{
    // Each field the rows have becomes a marker character, as BuildBoxCaption would replace it;
    // the others go, as there. Markers come from the private use area.
    constexpr char16_t kFirstMarker = 0xE000;
    // Private-use characters already in the template could be taken for markers, so no split is
    // tried.
    for (const QChar c : captionTemplate)
        if (c.unicode() >= kFirstMarker && c.unicode() <= 0xF8FF)
            return;
    QString pattern = captionTemplate;
    QStringList fields;
    // Names come in template order, repeats included; a repeat finds its item already replaced and
    // is skipped by the contains check.
    for (const QString& name : TemplateFieldNames(captionTemplate)) {
        const QString item = QLatin1Char('[') + name + QLatin1Char(']');
        if (!pattern.contains(item))
            continue;
        if (sample.hasField(name)) {
            // The cap keeps markers at most 0xE000 + 0xFFF = 0xEFFF, inside the private use area
            // that ends at 0xF8FF.
            if (fields.size() >= 0x1000)
                return;
            pattern.replace(item, QString(QChar(char16_t(kFirstMarker + fields.size()))));
            fields << name;
        } else {
            // Whether a field is kept or dropped is decided from the sample row alone and then
            // applied to every row.
            pattern.replace(item, QString());
        }
    }
    // Every bracket belonged to a field: no text can then make a field name appear that the
    // replacing would have taken (a text with "[" goes to BuildBoxCaption).
    if (pattern.contains(QLatin1Char('[')) || pattern.contains(QLatin1Char(']')))
        return;
    QString literal;
    std::vector<int> order;
    // Example: "[AD] [SOYAD]|[LAKAP]" with all fields present gives the literals "", " ", "|", ""
    // and the names AD, SOYAD, LAKAP, so there is always one more literal than names.
    for (const QChar c : pattern) {
        if (c.unicode() >= kFirstMarker && c.unicode() < kFirstMarker + fields.size()) {
            m_literals << literal;
            literal.clear();
            m_fieldNames << fields[c.unicode() - kFirstMarker];
        } else {
            literal += c;
        }
    }
    m_literals << literal;
    m_pieces = true;
}

// Each row's text is literal i plus field i for every field, then the final literal, followed by
// the bar and line steps BuildBoxCaption applies.
QString CaptionMaker::make(const CaptionRow& row) const
{
    if (!m_pieces)
        return BuildBoxCaption(m_template, row);
    QString result;
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        const QString text = CaptionFieldText(row, m_fieldNames[i]);
        // In BuildBoxCaption, a value holding "[" could form an item that a later replacement
        // would fill, so such rows take the full path.
        if (text.contains(QLatin1Char('[')))
            return BuildBoxCaption(m_template, row);
        result += m_literals[i];
        result += text;
    }
    result += m_literals.last();
    // BuildBoxCaption's last steps, as it takes them (a pass that finds no "||" changes nothing).
    static const QString kCrLf = QStringLiteral("\r\n");
    // The loop stops once no "||" is left, and never runs more than the eight passes
    // BuildBoxCaption makes.
    for (int i = 0; i < 8 && result.contains(QLatin1String("||")); ++i)
        result.replace(QStringLiteral("||"), QStringLiteral("|"));
    result.replace(QLatin1Char('|'), kCrLf);
    QString out;
    for (const QString& line : CaptionLines(result))
        out += line.trimmed() + kCrLf;
    return out;
}

// NaN or infinity (a null link) gives 0, which the walks treat as no parent. Otherwise llround
// rounds halves away from zero, so 12.5 gives 13.
qint64 WholeKey(double v)
{
    if (!std::isfinite(v))
        return 0;
    return qint64(std::llround(v));
}

// cols is non-const because, when pieces is set, the first call builds a CaptionMaker from its row
// and stores it in cols for all later rows.
PersonRow ReadPersonRow(const fb::Statement& st, RowColumns& cols, const QString& captionTemplate, bool pieces)
{
    PersonRow r;
    r.keyValue = numberOf(st, cols.key);
    r.key = WholeKey(r.keyValue);
    if (cols.gender >= 0)
        r.gender = st.value(cols.gender);
    if (cols.dogTar >= 0 && !st.isNull(cols.dogTar)) {
        const QVariant d = st.value(cols.dogTar);
        // DATE and TIMESTAMP columns both give a date; a null leaves dogTar as it was initialised.
        r.dogTar = d.metaType().id() == QMetaType::QDateTime ? d.toDateTime().date() : d.toDate();
    }
    // Parent and spouse links stay doubles, NaN for null; WholeKey turns them into keys where a
    // key is needed.
    r.baba = numberOf(st, cols.baba);
    r.anne = numberOf(st, cols.anne);
    r.es = numberOf(st, cols.es);
    r.kind = GenderBoxKind(r.gender);
    const StatementRow row(st, cols);
    if (!pieces) {
        r.caption = BuildBoxCaption(captionTemplate, row);
    } else {
        if (!cols.caption)
            cols.caption = std::make_unique<CaptionMaker>(captionTemplate, row);
        r.caption = cols.caption->make(row);
    }
    return r;
}

// One prepared statement per call. Each row becomes a PersonRow while the statement is still on
// it, because StatementRow reads the current row.
std::vector<PersonRow> FetchRows(fb::Database& db, fb::Transaction& tr, const QString& sql,
                                 const QString& captionTemplate, bool pieces)
{
    tr.ensureStarted();
    fb::Statement st(db, tr);
    st.prepare(sql);
    st.execute();
    // The column index is built once per query and serves every row, along with the CaptionMaker
    // cached in it.
    RowColumns cols(st);
    std::vector<PersonRow> rows;
    while (st.fetch())
        rows.push_back(ReadPersonRow(st, cols, captionTemplate, pieces));
    return rows;
}

// Gives each row the rank of its CINSIYET value in the database's own ORDER BY K.CINSIYET order,
// querying one representative key per distinct value rather than every row.
void RankGenders(fb::Database& db, fb::Transaction& tr, const std::vector<PersonRow*>& rows)
{
    // One representative key per distinct stored value (null apart).
    std::map<QString, qint64> reps;
    bool haveNull = false;
    qint64 nullRep = 0;
    // Values are compared as text, and emplace keeps the first key seen for each value.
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
    // With one distinct value or none, every rank is 0 and no query is made.
    if (keys.size() <= 1) {
        for (PersonRow* r : rows)
            r->genderRank = 0;
        return;
    }
    QHash<qint64, int> rankOfKey;
    // Distinct values are few; OR-ed IN lists keep them in one statement, whose ranks compare.
    QStringList ins;
    // Keys are split into IN lists of at most kDiagramKeyBatch keys, joined by OR. For example, a
    // batch of 2 with keys 5, 9, 12 gives "K.BLKISIKODU IN (5,9) OR K.BLKISIKODU IN (12)".
    for (size_t from = 0; from < keys.size(); from += kDiagramKeyBatch)
        ins << QStringLiteral("K.BLKISIKODU IN (") + KeyList(keys, from, kDiagramKeyBatch) + QLatin1Char(')');
    tr.ensureStarted();
    fb::Statement st(db, tr);
    // DENSE_RANK over only these rows gives ranks 1, 2, … with ties sharing a rank; the null row
    // is ranked by the same statement, wherever the database sorts nulls.
    st.prepare(QStringLiteral("SELECT K.BLKISIKODU, DENSE_RANK() OVER (ORDER BY K.CINSIYET) FROM KISI K WHERE ")
               + ins.join(QStringLiteral(" OR ")));
    st.execute();
    while (st.fetch())
        rankOfKey.insert(WholeKey(st.value(0).toDouble()), int(st.value(1).toLongLong()));
    QHash<QString, int> rankOfValue;
    int nullRank = 0;
    if (haveNull)
        nullRank = rankOfKey.value(nullRep);
    // A value whose representative key was not returned gets rank 0 from QHash::value's default.
    for (const auto& [value, key] : reps)
        rankOfValue.insert(value, rankOfKey.value(key));
    for (PersonRow* r : rows)
        r->genderRank = r->gender.isNull() ? nullRank : rankOfValue.value(r->gender.toString());
}

QString Lines(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

// Example: keys {5, 9, 12} with from 1 and count 4 gives "9,12", because the end is clipped to the
// vector's size.
QString KeyList(const std::vector<qint64>& keys, size_t from, size_t count)
{
    QString out;
    const size_t end = std::min(keys.size(), from + count);
    out.reserve(int((end - from) * 8));
    for (size_t i = from; i < end; ++i) {
        if (i > from)
            out += QLatin1Char(',');
        out += QString::number(keys[i]);
    }
    return out;
}

// The person's key is stored as the node's stateIndex, and the walks read it back from there when
// popping the path.
TreeNode* AddRowNode(TreeNodes& tree, TreeNode* parent, const PersonRow& row, int kind)
{
    return AddTreeChild(tree, parent, row.caption, -1, kind, row.key);
}

// Every KISI column plus ADI_SOYADI, ANNE_AD and BABA_AD; it needs both JoinMother and JoinFather,
// which supply the KA and KB aliases.
QString FullSelect()
{
    return QStringLiteral("SELECT K.*,K.AD||' '||K.SOYAD ADI_SOYADI,KA.AD ANNE_AD, KB.AD BABA_AD FROM KISI K");
}

QString SpouseSelect()
{
    return QStringLiteral("SELECT DISTINCT(K.BLKISIKODU),K.AD,K.SOYAD,K.CINSIYET,K.DOG_TAR,K.OL_TAR,K.ES_KOD,K.LAKAP,"
                          "K.AD||' '||K.SOYAD ADI_SOYADI,KA.AD ANNE_AD, KB.AD BABA_AD FROM KISI K");
}

// Unlike SpouseSelect, it also reads BABA_KOD and ANNE_KOD, which WalkSpouseTree's duplicate check
// compares.
QString ChildSelect()
{
    return QStringLiteral("SELECT K.AD,K.SOYAD,K.BLKISIKODU,K.CINSIYET,K.DOG_TAR,K.OL_TAR,K.ES_KOD,K.LAKAP,"
                          "K.AD||' '||K.SOYAD ADI_SOYADI,KA.AD ANNE_AD, KB.AD BABA_AD, K.BABA_KOD,K.ANNE_KOD FROM KISI K");
}

QString JoinMother() { return QStringLiteral("LEFT JOIN KISI KA ON (KA.BLKISIKODU=K.ANNE_KOD)"); }
QString JoinFather() { return QStringLiteral("LEFT JOIN KISI KB ON (KB.BLKISIKODU=K.BABA_KOD)"); }
// Rows sort by gender, then birth date, then key; the key makes the order total when the first two
// tie.
QString OrderLine() { return QStringLiteral("ORDER BY K.CINSIYET ASC, K.DOG_TAR ASC, K.BLKISIKODU ASC"); }

// The same bracket scan as BuildBoxCaption, so both agree on which names a template holds; an
// unclosed "[" yields no name.
QStringList TemplateFieldNames(const QString& captionTemplate)
{
    QStringList names;
    int start = -1;
    for (int i = 0; i < captionTemplate.size(); ++i) {
        const QChar c = captionTemplate[i];
        if (c == QLatin1Char('['))
            start = i + 1;
        else if (c == QLatin1Char(']') && start >= 0) {
            names << captionTemplate.mid(start, i - start);
            start = -1;
        }
    }
    return names;
}

// Selects only the columns the rows read plus those the template names, instead of K.*, and adds
// the parent joins only when ANNE_AD or BABA_AD is named. The probe statement is only prepared, to
// learn KISI's column names.
QStringList FastPersonSelect(fb::Database& db, fb::Transaction& tr, const QString& captionTemplate)
{
    QSet<QString> named;
    for (const QString& n : TemplateFieldNames(captionTemplate))
        named.insert(n.toCaseFolded());
    tr.ensureStarted();
    fb::Statement probe(db, tr);
    probe.prepare(QStringLiteral("SELECT K.* FROM KISI K"));
    QStringList cols;
    static const QStringList kRead = {QStringLiteral("BLKISIKODU"), QStringLiteral("CINSIYET"), QStringLiteral("DOG_TAR"),
                                      QStringLiteral("BABA_KOD"),   QStringLiteral("ANNE_KOD"), QStringLiteral("ES_KOD")};
    // kRead is matched with case, template names without it.
    for (const fb::Column& c : probe.columns())
        if (kRead.contains(c.name) || named.contains(c.name.toCaseFolded()))
            cols << QStringLiteral("K.") + c.name;
    const bool mother = named.contains(QStringLiteral("anne_ad")), father = named.contains(QStringLiteral("baba_ad"));
    // Computed names are matched against their case-folded forms.
    if (named.contains(QStringLiteral("adi_soyadi")))
        cols << QStringLiteral("K.AD||' '||K.SOYAD ADI_SOYADI");
    if (mother)
        cols << QStringLiteral("KA.AD ANNE_AD");
    if (father)
        cols << QStringLiteral("KB.AD BABA_AD");
    QStringList lines{QStringLiteral("SELECT ") + cols.join(QLatin1Char(',')) + QStringLiteral(" FROM KISI K")};
    if (mother)
        lines << JoinMother();
    if (father)
        lines << JoinFather();
    return lines;
}

// Only "0" and "1" map to box kinds 2 and 3. Any other value, null included, gives -1, and
// WalkSpouseTree skips such a row.
int SpouseKind(const QVariant& cinsiyet)
{
    if (cinsiyet.isNull())
        return -1;
    const QString g = cinsiyet.toString();
    if (g == QLatin1String("0"))
        return 2;
    if (g == QLatin1String("1"))
        return 3;
    return -1;
}

} // namespace diagram_detail

using namespace diagram_detail;

// Any integer text becomes the kind, so " 1 " gives 1; empty or non-numeric text gives -1.
int GenderBoxKind(const QVariant& cinsiyet)
{
    if (!cinsiyet.isValid() || cinsiyet.isNull())
        return -1;
    bool ok = false;
    const int k = cinsiyet.toString().trimmed().toInt(&ok);
    return ok ? k : -1;
}

QStringList DiagramRootSql(qint64 key)
{
    return {FullSelect(), JoinMother(), JoinFather(), QStringLiteral("WHERE K.BLKISIKODU=%1").arg(key)};
}

QStringList DescendantChildrenSql(qint64 key)
{
    return {FullSelect(), JoinMother(), JoinFather(), QStringLiteral("WHERE (K.BABA_KOD=%1 OR K.ANNE_KOD=%1)").arg(key),
            OrderLine()};
}

QStringList AncestorParentsSql(qint64 fatherKey, qint64 motherKey)
{
    return {FullSelect(), JoinMother(), JoinFather(),
            QStringLiteral("WHERE K.BLKISIKODU IN (%1,%2)").arg(fatherKey).arg(motherKey), OrderLine()};
}

// For "0" the spouses are the mothers of the person's children, otherwise the fathers. Either way,
// anyone whose ES_KOD names the person is added, as is the row of the person's own ES_KOD;
// spouseKeyOf passes -1 when there is none.
QStringList SpouseRowsSql(const QString& gender, qint64 spouseKey, qint64 personKey)
{
    QStringList sql{SpouseSelect(), JoinMother(), JoinFather()};
    if (gender == QLatin1String("0"))
        sql << QStringLiteral("WHERE K.BLKISIKODU IN (SELECT ANNE_KOD FROM KISI WHERE BABA_KOD=%1)").arg(personKey);
    else
        sql << QStringLiteral("WHERE K.BLKISIKODU IN (SELECT BABA_KOD FROM KISI WHERE ANNE_KOD=%1)").arg(personKey);
    sql << QStringLiteral("OR (COALESCE(K.ES_KOD,0)=%1)").arg(personKey)
        << QStringLiteral("OR COALESCE(K.BLKISIKODU,0)=%1").arg(spouseKey) << OrderLine();
    return sql;
}

// Children whose father and mother are both among the two keys, so a child of either partner with
// someone else is left out.
QStringList CoupleChildrenSql(qint64 spouseKey, qint64 personKey)
{
    return {ChildSelect(), JoinMother(), JoinFather(),
            QStringLiteral("WHERE K.BABA_KOD IN(%1,%2) AND K.ANNE_KOD IN(%1,%2)").arg(spouseKey).arg(personKey),
            OrderLine()};
}

namespace {

// The keys of the nodes on the path from the root to the current node.
class PathKeys {
public:
    // Counts rather than a set: a key pushed twice stays present until it is popped twice,
    // matching the walks' one push and one pop per frame.
    void push(qint64 k) { ++m_count[k]; }
    void pop(qint64 k)
    {
        auto it = m_count.find(k);
        if (it != m_count.end() && --it.value() == 0)
            m_count.erase(it);
    }
    bool contains(qint64 k) const { return m_count.contains(k); }

private:
    QHash<qint64, int> m_count;
};

// One level of the depth-first walk: the node whose children are being added, the rows fetched for
// it, and the index of the next row to take.
struct Frame {
    TreeNode* node = nullptr;
    std::vector<PersonRow> rows;
    size_t next = 0;
    bool spouseFrame = false; // by spouse: rows are the couple's children
};

std::vector<PersonRow> run(fb::Database& db, fb::Transaction& tr, const QStringList& sql, const QString& tmpl)
{
    return FetchRows(db, tr, Lines(sql), tmpl);
}

} // namespace

// Each added child has its own children fetched at once and pushed, so the tree is built depth
// first in OrderLine order with one query per added person. With g1 a person may appear again
// anywhere except on its own ancestor path; without it, each person appears once in the whole
// tree.
TreeNodes WalkDescendantTree(fb::Database& db, fb::Transaction& tr, qint64 rootKey, const DiagramBuildOptions& options)
{
    TreeNodes tree;
    const std::vector<PersonRow> root = run(db, tr, DiagramRootSql(rootKey), options.captionTemplate);
    if (root.empty())
        return tree;
    QSet<qint64> inTree;
    PathKeys path;
    std::vector<Frame> stack;
    TreeNode* rootNode = AddRowNode(tree, nullptr, root.front(), root.front().kind);
    inTree.insert(root.front().key);
    path.push(root.front().key);
    stack.push_back({rootNode, run(db, tr, DescendantChildrenSql(root.front().key), options.captionTemplate)});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next >= f.rows.size()) {
            // The pop uses the node's stored key, which is the key pushed when its frame was made.
            path.pop(f.node->stateIndex);
            stack.pop_back();
            continue;
        }
        // The row is copied, since pushing a frame can move the stack's frames.
        const PersonRow row = f.rows[f.next++];
        // The path check stops a person recorded as their own ancestor from recursing without end.
        const bool add = options.g1 ? !path.contains(row.key) : !inTree.contains(row.key);
        if (!add)
            continue;
        TreeNode* n = AddRowNode(tree, f.node, row, row.kind);
        inTree.insert(row.key);
        path.push(row.key);
        stack.push_back({n, run(db, tr, DescendantChildrenSql(row.key), options.captionTemplate)});
    }
    return tree;
}

TreeNodes WalkAncestorTree(fb::Database& db, fb::Transaction& tr, qint64 rootKey, const DiagramBuildOptions& options)
{
    TreeNodes tree;
    const std::vector<PersonRow> root = run(db, tr, DiagramRootSql(rootKey), options.captionTemplate);
    if (root.empty())
        return tree;
    PathKeys path;
    std::vector<Frame> stack;
    const PersonRow& r = root.front();
    TreeNode* rootNode = AddRowNode(tree, nullptr, r, r.kind);
    path.push(r.key);
    // A null parent link becomes 0 in the IN list.
    stack.push_back({rootNode, run(db, tr, AncestorParentsSql(WholeKey(r.baba), WholeKey(r.anne)), options.captionTemplate)});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next >= f.rows.size()) {
            path.pop(f.node->stateIndex);
            stack.pop_back();
            continue;
        }
        const PersonRow row = f.rows[f.next++];
        // Only the current path is checked, so an ancestor reached through two lines is drawn
        // under both.
        if (path.contains(row.key))
            continue;
        TreeNode* n = AddRowNode(tree, f.node, row, row.kind);
        const qint64 father = WholeKey(row.baba), mother = WholeKey(row.anne);
        // A parent with no parent links gets a box but no frame, so nothing is pushed onto the
        // path for it.
        if (father <= 0 && mother <= 0)
            continue;
        path.push(row.key);
        stack.push_back({n, run(db, tr, AncestorParentsSql(father, mother), options.captionTemplate)});
    }
    return tree;
}

// Alternates two kinds of frame: a person's frame holds spouse rows, and each spouse's frame
// (spouseFrame) holds the couple's children, each of whom gets a person frame again. The tree
// therefore runs person, spouse, child, spouse, and so on.
TreeNodes WalkSpouseTree(fb::Database& db, fb::Transaction& tr, qint64 rootKey, const DiagramBuildOptions& options)
{
    TreeNodes tree;
    const std::vector<PersonRow> root = run(db, tr, DiagramRootSql(rootKey), options.captionTemplate);
    if (root.empty())
        return tree;
    const QString& tmpl = options.captionTemplate;
    const PersonRow& r = root.front();
    const auto spouseKeyOf = [](const PersonRow& p) { return WholeKey(p.es) > 0 ? WholeKey(p.es) : qint64(-1); };
    // The root's kind comes from its gender text: "0" gives 2 and anything else 3, whereas
    // SpouseKind skips unknown values.
    TreeNode* rootNode = AddRowNode(tree, nullptr, r, r.genderText() == QLatin1String("0") ? 2 : 3);
    // Every node of the tree, for the duplicate rule ("the tree already holds a node ...").
    std::vector<TreeNode*> all{rootNode};
    PathKeys path;
    std::vector<Frame> stack;
    path.push(r.key);
    stack.push_back({rootNode, run(db, tr, SpouseRowsSql(r.genderText(), spouseKeyOf(r), r.key), tmpl)});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next >= f.rows.size()) {
            path.pop(f.node->stateIndex);
            stack.pop_back();
            continue;
        }
        const PersonRow row = f.rows[f.next++];
        if (!f.spouseFrame) {
            // A spouse row: its box, then the couple's children.
            const int kind = SpouseKind(row.gender);
            if (kind < 0)
                continue;
            TreeNode* spouse = AddRowNode(tree, f.node, row, kind);
            all.push_back(spouse);
            // The spouse frame's node is a child of this person's node, so f.node's stateIndex is
            // the person's key.
            const qint64 personKey = f.node->stateIndex;
            path.push(row.key);
            Frame children{spouse, run(db, tr, CoupleChildrenSql(row.key, personKey), tmpl)};
            children.spouseFrame = true;
            stack.push_back(std::move(children));
            continue;
        }
        // A child row of the couple (f.node the spouse, its parent the person).
        if (path.contains(row.key))
            continue;
        // Without g1, a child is skipped when a node with its key already sits under a spouse and
        // a person who are both its parents. For example, child 7 of 3 and 4 drawn under spouse 4
        // of person 3 is not drawn again when 4 is reached as a person with spouse 3.
        if (!options.g1) {
            const qint64 b = WholeKey(row.baba), a = WholeKey(row.anne);
            bool drawn = false;
            for (const TreeNode* n : all) {
                if (n->stateIndex != row.key || !n->parent || !n->parent->parent)
                    continue;
                const qint64 p = n->parent->stateIndex, g = n->parent->parent->stateIndex;
                if ((p == b || p == a) && (g == b || g == a)) {
                    drawn = true;
                    break;
                }
            }
            if (drawn)
                continue;
        }
        TreeNode* child = AddRowNode(tree, f.node, row, row.kind);
        all.push_back(child);
        path.push(row.key);
        // The child becomes a person frame: its spouses are fetched next, with -1 as the spouse
        // key when ES_KOD is null or not positive.
        stack.push_back({child, run(db, tr, SpouseRowsSql(row.genderText(), spouseKeyOf(row), row.key), tmpl)});
    }
    return tree;
}
