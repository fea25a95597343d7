// The fast builders: the persons of a diagram read generation by generation with set-based
// statements (batches of keys in IN lists, through the key, BABA_KOD, ANNE_KOD and ES_KOD
// indexes), then the walks' depth-first rules replayed in memory. No recursive statement: those
// fail on cycles and beyond 1024 levels.
#include "familydb/trees/DiagramBuilders.h"

#include "familydb/trees/DiagramRowsDb.h"
#include "fb/Firebird.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <set>

using namespace diagram_detail;

namespace {

// The row store of one build: rows by index, the index of a person's row by key.
struct RowStore {
    std::vector<PersonRow> rows;
    QHash<qint64, int> byKey;

    // The index of the row's person, adding the row when the person is new.
    int intern(PersonRow&& row)
    {
        const auto it = byKey.constFind(row.key);
        if (it != byKey.constEnd())
            return it.value();
        rows.push_back(std::move(row));
        byKey.insert(rows.back().key, int(rows.size() - 1));
        return int(rows.size() - 1);
    }
    void addTo(std::vector<PersonRow*>& all)
    {
        for (PersonRow& r : rows)
            all.push_back(&r);
    }
};

// The whole number k when the stored link v is exactly k (a link the server's "= k" would match).
bool linkIs(double v, qint64 k) { return std::isfinite(v) && v == double(k); }

// The stored link as a key, when it is a whole number (NaN, that is null, and fractions are none).
bool linkKey(double v, qint64& k)
{
    if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 9e15)
        return false;
    k = qint64(v);
    return true;
}

// A select whose IN lists take batches of keys as parameters. The statement text comes from
// makeSql, given the list of placeholders "?,?,...". It is prepared once per batch size (a few
// sizes, so that a generation of one person does not send a thousand keys and a large generation
// needs few round trips) and run again for every batch: compiling a statement costs time in
// proportion to its literals, and keys as literals made every generation's statement new.
// A batch smaller than its size repeats its last key (an IN list is a set).
class KeyBatchQuery {
public:
    using MakeSql = std::function<QString(const QString& placeholders)>;

    KeyBatchQuery(fb::Database& db, fb::Transaction& tr, const QString& tmpl, MakeSql makeSql)
        : m_db(db), m_tr(tr), m_tmpl(tmpl), m_makeSql(makeSql)
    {}

    // take(row, keys of the row's batch) for every row of every batch.
    template <typename Take> void run(const std::vector<qint64>& keys, Take take)
    {
        size_t from = 0;
        while (from < keys.size()) {
            const size_t left = keys.size() - from;
            size_t tier = 0;
            while (tier + 1 < kSizes.size() && kSizes[tier] < left)
                ++tier;
            const size_t size = kSizes[tier];
            const size_t n = std::min(left, size);
            Prepared& p = prepared(tier);
            const int lists = p.st->paramCount() / int(size);
            QSet<qint64> batch;
            batch.reserve(int(n));
            for (size_t i = 0; i < n; ++i)
                batch.insert(keys[from + i]);
            for (int l = 0; l < lists; ++l)
                for (size_t i = 0; i < size; ++i)
                    p.st->setParam(l * int(size) + int(i), double(keys[from + std::min(i, n - 1)]));
            p.st->execute();
            if (!p.cols)
                p.cols = std::make_unique<RowColumns>(*p.st);
            while (p.st->fetch())
                take(ReadPersonRow(*p.st, *p.cols, m_tmpl, true), batch);
            from += n;
        }
    }

private:
    struct Prepared {
        std::unique_ptr<fb::Statement> st;
        std::unique_ptr<RowColumns> cols;
    };
    Prepared& prepared(size_t tier)
    {
        Prepared& p = m_prepared[tier];
        if (!p.st) {
            QStringList marks;
            for (size_t i = 0; i < kSizes[tier]; ++i)
                marks << QStringLiteral("?");
            m_tr.ensureStarted();
            p.st = std::make_unique<fb::Statement>(m_db, m_tr);
            p.st->prepare(m_makeSql(marks.join(QLatin1Char(','))));
        }
        return p;
    }

    static constexpr std::array<size_t, 4> kSizes = {1, 8, 32, 128};
    fb::Database& m_db;
    fb::Transaction& m_tr;
    QString m_tmpl;
    MakeSql m_makeSql;
    std::array<Prepared, 4> m_prepared;
};

void sortByOrder(std::vector<int>& list, const RowStore& store)
{
    std::sort(list.begin(), list.end(),
              [&](int a, int b) { return RowBefore(store.rows[size_t(a)], store.rows[size_t(b)]); });
}

class PathKeys {
public:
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

struct ListFrame {
    TreeNode* node = nullptr;
    const std::vector<int>* list = nullptr;
    size_t next = 0;
    bool spouseFrame = false;
};

const std::vector<int> kNoRows;

} // namespace

TreeNodes BuildDescendantTree(fb::Database& db, fb::Transaction& tr, qint64 rootKey, const DiagramBuildOptions& options)
{
    TreeNodes tree;
    const QStringList select = FastPersonSelect(db, tr, options.captionTemplate);
    std::vector<PersonRow> root =
        FetchRows(db, tr, Lines(select + QStringList{QStringLiteral("WHERE K.BLKISIKODU=%1").arg(rootKey)}),
                  options.captionTemplate, true);
    if (root.empty())
        return tree;
    RowStore store;
    QHash<qint64, std::vector<int>> childrenOf; // of every person whose children were read
    std::vector<qint64> frontier{root.front().key};
    KeyBatchQuery children(db, tr, options.captionTemplate, [&select](const QString& list) {
        return Lines(select
                     + QStringList{QStringLiteral("WHERE (K.BABA_KOD IN (%1) OR K.ANNE_KOD IN (%1))").arg(list)});
    });
    while (!frontier.empty()) {
        for (qint64 k : frontier)
            childrenOf.insert(k, {});
        std::vector<qint64> next;
        children.run(frontier, [&](PersonRow&& row, const QSet<qint64>& batch) {
            const double baba = row.baba, anne = row.anne;
            const qint64 key = row.key;
            const int idx = store.intern(std::move(row));
            qint64 b = 0, a = 0;
            const bool byFather = linkKey(baba, b) && batch.contains(b);
            const bool byMother = linkKey(anne, a) && batch.contains(a) && !(byFather && a == b);
            if (byFather)
                childrenOf[b].push_back(idx);
            if (byMother)
                childrenOf[a].push_back(idx);
            if (!childrenOf.contains(key))
                next.push_back(key);
        });
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
        next.erase(std::remove_if(next.begin(), next.end(), [&](qint64 k) { return childrenOf.contains(k); }),
                   next.end());
        frontier = std::move(next);
    }
    std::vector<PersonRow*> all;
    store.addTo(all);
    RankGenders(db, tr, all);
    for (auto it = childrenOf.begin(); it != childrenOf.end(); ++it)
        sortByOrder(it.value(), store);

    // The walk, replayed.
    const PersonRow& r = root.front();
    QSet<qint64> inTree;
    PathKeys path;
    std::vector<ListFrame> stack;
    TreeNode* rootNode = AddRowNode(tree, nullptr, r, r.kind);
    inTree.insert(r.key);
    path.push(r.key);
    stack.push_back({rootNode, &childrenOf[r.key]});
    while (!stack.empty()) {
        ListFrame& f = stack.back();
        if (f.next >= f.list->size()) {
            path.pop(f.node->stateIndex);
            stack.pop_back();
            continue;
        }
        const PersonRow& row = store.rows[size_t((*f.list)[f.next++])];
        const bool add = options.g1 ? !path.contains(row.key) : !inTree.contains(row.key);
        if (!add)
            continue;
        TreeNode* n = AddRowNode(tree, f.node, row, row.kind);
        inTree.insert(row.key);
        path.push(row.key);
        const auto c = childrenOf.constFind(row.key);
        stack.push_back({n, c == childrenOf.constEnd() ? &kNoRows : &c.value()});
    }
    return tree;
}

TreeNodes BuildAncestorTree(fb::Database& db, fb::Transaction& tr, qint64 rootKey, const DiagramBuildOptions& options)
{
    TreeNodes tree;
    const QStringList select = FastPersonSelect(db, tr, options.captionTemplate);
    std::vector<PersonRow> root =
        FetchRows(db, tr, Lines(select + QStringList{QStringLiteral("WHERE K.BLKISIKODU=%1").arg(rootKey)}),
                  options.captionTemplate, true);
    if (root.empty())
        return tree;
    RowStore store;
    QSet<qint64> asked; // keys looked up, found or not
    std::vector<qint64> frontier;
    const auto need = [&](qint64 k) {
        if (!asked.contains(k)) {
            asked.insert(k);
            frontier.push_back(k);
        }
    };
    const PersonRow& r = root.front();
    // The first walk looks the root's parents up even when neither is recorded.
    need(WholeKey(r.baba));
    need(WholeKey(r.anne));
    KeyBatchQuery byKey(db, tr, options.captionTemplate, [&select](const QString& list) {
        return Lines(select + QStringList{QStringLiteral("WHERE K.BLKISIKODU IN (%1)").arg(list)});
    });
    while (!frontier.empty()) {
        const std::vector<qint64> keys = std::move(frontier);
        frontier.clear();
        byKey.run(keys, [&](PersonRow&& row, const QSet<qint64>&) {
            const qint64 f = WholeKey(row.baba), m = WholeKey(row.anne);
            if (store.byKey.contains(row.key))
                return;
            store.intern(std::move(row));
            if (f > 0 || m > 0) {
                need(f);
                need(m);
            }
        });
    }
    std::vector<PersonRow*> all;
    store.addTo(all);
    RankGenders(db, tr, all);

    // The rows of "BLKISIKODU IN (f, m)" in the statement's order.
    const auto parentsOf = [&](qint64 f, qint64 m) {
        std::vector<int> list;
        for (qint64 k : {f, m}) {
            const auto it = store.byKey.constFind(k);
            if (it != store.byKey.constEnd() && std::find(list.begin(), list.end(), it.value()) == list.end())
                list.push_back(it.value());
        }
        sortByOrder(list, store);
        return list;
    };
    struct Frame {
        TreeNode* node;
        std::vector<int> list;
        size_t next = 0;
    };
    PathKeys path;
    std::vector<Frame> stack;
    TreeNode* rootNode = AddRowNode(tree, nullptr, r, r.kind);
    path.push(r.key);
    stack.push_back({rootNode, parentsOf(WholeKey(r.baba), WholeKey(r.anne))});
    while (!stack.empty()) {
        Frame& fr = stack.back();
        if (fr.next >= fr.list.size()) {
            path.pop(fr.node->stateIndex);
            stack.pop_back();
            continue;
        }
        const PersonRow& row = store.rows[size_t(fr.list[fr.next++])];
        if (path.contains(row.key))
            continue;
        TreeNode* n = AddRowNode(tree, fr.node, row, row.kind);
        const qint64 father = WholeKey(row.baba), mother = WholeKey(row.anne);
        if (father <= 0 && mother <= 0)
            continue;
        path.push(row.key);
        stack.push_back({n, parentsOf(father, mother)});
    }
    return tree;
}

TreeNodes BuildSpouseTree(fb::Database& db, fb::Transaction& tr, qint64 rootKey, const DiagramBuildOptions& options)
{
    TreeNodes tree;
    const QString& tmpl = options.captionTemplate;
    const QStringList select = FastPersonSelect(db, tr, tmpl);
    std::vector<PersonRow> root = FetchRows(
        db, tr, Lines(select + QStringList{QStringLiteral("WHERE K.BLKISIKODU=%1").arg(rootKey)}), tmpl, true);
    if (root.empty())
        return tree;
    const PersonRow& r = root.front();

    struct PersonInfo {
        QString gender;
        qint64 spouseKey = -1;          // ES_KOD when above 0, else -1
        std::vector<int> children;      // child rows whose father or mother the person is
        std::vector<qint64> candidates; // keys the spouse statement matches
        std::vector<int> spouses;       // spouse rows, in order
    };
    RowStore childRows, spouseRows;
    QHash<qint64, PersonInfo> persons;            // every person whose spouses were read
    QHash<qint64, std::vector<int>> selfChildren; // child rows with father = mother = the key
    QSet<qint64> askedSpouse;                     // spouse keys looked up, found or not
    QSet<qint64> selfAsked;
    // The children of each couple (person, spouse), in order.
    QHash<QPair<qint64, qint64>, std::vector<int>> couples;

    const auto spouseKeyOf = [](const PersonRow& p) { return WholeKey(p.es) > 0 ? WholeKey(p.es) : qint64(-1); };
    std::vector<qint64> frontier{r.key};
    persons.insert(r.key, PersonInfo{r.genderText(), spouseKeyOf(r), {}, {}, {}});

    KeyBatchQuery childrenQuery(db, tr, tmpl, [](const QString& list) {
        return Lines({ChildSelect(), JoinMother(), JoinFather(),
                      QStringLiteral("WHERE (K.BABA_KOD IN (%1) OR K.ANNE_KOD IN (%1))").arg(list)});
    });
    KeyBatchQuery bySpouseLink(db, tr, tmpl, [](const QString& list) {
        return Lines({SpouseSelect(), JoinMother(), JoinFather(), QStringLiteral("WHERE K.ES_KOD IN (%1)").arg(list)});
    });
    KeyBatchQuery spouseByKey(db, tr, tmpl, [](const QString& list) {
        return Lines(
            {SpouseSelect(), JoinMother(), JoinFather(), QStringLiteral("WHERE K.BLKISIKODU IN (%1)").arg(list)});
    });
    KeyBatchQuery selfChildrenQuery(db, tr, tmpl, [](const QString& list) {
        return Lines({ChildSelect(), JoinMother(), JoinFather(),
                      QStringLiteral("WHERE K.BABA_KOD IN (%1) AND K.ANNE_KOD=K.BABA_KOD").arg(list)});
    });
    while (!frontier.empty()) {
        // The children of every person of the generation, whichever parent the person is.
        childrenQuery.run(frontier, [&](PersonRow&& row, const QSet<qint64>& batch) {
            const double baba = row.baba, anne = row.anne;
            const int idx = childRows.intern(std::move(row));
            qint64 b = 0, a = 0;
            const bool byFather = linkKey(baba, b) && batch.contains(b);
            const bool byMother = linkKey(anne, a) && batch.contains(a) && !(byFather && a == b);
            if (byFather)
                persons[b].children.push_back(idx);
            if (byMother)
                persons[a].children.push_back(idx);
        });
        // The persons whose recorded spouse is one of the generation.
        bySpouseLink.run(frontier, [&](PersonRow&& row, const QSet<qint64>& batch) {
            const double es = row.es;
            const qint64 key = row.key;
            spouseRows.intern(std::move(row));
            askedSpouse.insert(key);
            qint64 e = 0;
            if (linkKey(es, e) && batch.contains(e))
                persons[e].candidates.push_back(key);
        });
        // The other parents of each person's children and the person's own spouse.
        std::vector<qint64> lookUp;
        for (qint64 p : frontier) {
            PersonInfo& info = persons[p];
            const bool man = info.gender == QLatin1String("0");
            for (int idx : info.children) {
                const PersonRow& c = childRows.rows[size_t(idx)];
                qint64 other = 0;
                if (man ? linkIs(c.baba, p) && linkKey(c.anne, other) : linkIs(c.anne, p) && linkKey(c.baba, other))
                    info.candidates.push_back(other);
            }
            info.candidates.push_back(info.spouseKey);
            for (qint64 k : info.candidates)
                if (!askedSpouse.contains(k)) {
                    askedSpouse.insert(k);
                    lookUp.push_back(k);
                }
        }
        spouseByKey.run(lookUp, [&](PersonRow&& row, const QSet<qint64>&) { spouseRows.intern(std::move(row)); });
        // Each person's spouses (distinct), and the children of father = mother = a spouse.
        std::vector<qint64> selfLookUp;
        for (qint64 p : frontier) {
            PersonInfo& info = persons[p];
            std::sort(info.candidates.begin(), info.candidates.end());
            info.candidates.erase(std::unique(info.candidates.begin(), info.candidates.end()), info.candidates.end());
            for (qint64 k : info.candidates) {
                const auto it = spouseRows.byKey.constFind(k);
                if (it == spouseRows.byKey.constEnd())
                    continue;
                info.spouses.push_back(it.value());
                if (SpouseKind(spouseRows.rows[size_t(it.value())].gender) >= 0 && !selfAsked.contains(k)) {
                    selfAsked.insert(k);
                    selfLookUp.push_back(k);
                }
            }
        }
        selfChildrenQuery.run(selfLookUp, [&](PersonRow&& row, const QSet<qint64>& batch) {
            qint64 b = 0;
            const bool mine = linkKey(row.baba, b) && batch.contains(b) && linkIs(row.anne, b);
            const int idx = childRows.intern(std::move(row));
            if (mine)
                selfChildren[b].push_back(idx);
        });
        // The couples' children: father and mother both among the two; the next generation.
        std::vector<qint64> next;
        std::vector<int> newPersons;
        for (qint64 p : frontier) {
            const PersonInfo& info = persons[p];
            for (int sIdx : info.spouses) {
                const PersonRow& s = spouseRows.rows[size_t(sIdx)];
                if (SpouseKind(s.gender) < 0)
                    continue;
                const QPair<qint64, qint64> couple(p, s.key);
                if (couples.contains(couple))
                    continue;
                std::vector<int> list;
                const auto ofCouple = [&](const PersonRow& c) {
                    return (linkIs(c.baba, p) || linkIs(c.baba, s.key)) && (linkIs(c.anne, p) || linkIs(c.anne, s.key));
                };
                for (int idx : info.children)
                    if (ofCouple(childRows.rows[size_t(idx)]))
                        list.push_back(idx);
                for (int idx : selfChildren.value(s.key))
                    if (ofCouple(childRows.rows[size_t(idx)]))
                        list.push_back(idx);
                std::sort(list.begin(), list.end());
                list.erase(std::unique(list.begin(), list.end()), list.end());
                for (int idx : list)
                    newPersons.push_back(idx);
                couples.insert(couple, std::move(list));
            }
        }
        // Added only now: an insertion may move the infos the loop above holds by reference.
        for (int idx : newPersons) {
            const PersonRow& c = childRows.rows[size_t(idx)];
            if (!persons.contains(c.key)) {
                persons.insert(c.key, PersonInfo{c.genderText(), spouseKeyOf(c), {}, {}, {}});
                next.push_back(c.key);
            }
        }
        frontier = std::move(next);
    }
    std::vector<PersonRow*> all;
    childRows.addTo(all);
    spouseRows.addTo(all);
    all.push_back(&root.front());
    RankGenders(db, tr, all);
    for (auto it = persons.begin(); it != persons.end(); ++it)
        sortByOrder(it.value().spouses, spouseRows);
    for (auto it = couples.begin(); it != couples.end(); ++it)
        sortByOrder(it.value(), childRows);

    // The walk, replayed.
    std::set<std::array<qint64, 3>> drawn; // (key, parent's key, grandparent's key) of every node
    const auto noteDrawn = [&](const TreeNode* n) {
        if (n->parent && n->parent->parent)
            drawn.insert({n->stateIndex, n->parent->stateIndex, n->parent->parent->stateIndex});
    };
    PathKeys path;
    std::vector<ListFrame> stack;
    TreeNode* rootNode = AddRowNode(tree, nullptr, r, r.genderText() == QLatin1String("0") ? 2 : 3);
    path.push(r.key);
    stack.push_back({rootNode, &persons[r.key].spouses});
    while (!stack.empty()) {
        ListFrame& f = stack.back();
        if (f.next >= f.list->size()) {
            path.pop(f.node->stateIndex);
            stack.pop_back();
            continue;
        }
        const int idx = (*f.list)[f.next++];
        if (!f.spouseFrame) {
            const PersonRow& s = spouseRows.rows[size_t(idx)];
            const int kind = SpouseKind(s.gender);
            if (kind < 0)
                continue;
            TreeNode* spouse = AddRowNode(tree, f.node, s, kind);
            noteDrawn(spouse);
            path.push(s.key);
            const auto c = couples.constFind(QPair<qint64, qint64>(f.node->stateIndex, s.key));
            stack.push_back({spouse, c == couples.constEnd() ? &kNoRows : &c.value(), 0, true});
            continue;
        }
        const PersonRow& c = childRows.rows[size_t(idx)];
        if (path.contains(c.key))
            continue;
        if (!options.g1) {
            const qint64 b = WholeKey(c.baba), a = WholeKey(c.anne);
            if (drawn.count({c.key, b, b}) || drawn.count({c.key, b, a}) || drawn.count({c.key, a, b})
                || drawn.count({c.key, a, a}))
                continue;
        }
        TreeNode* child = AddRowNode(tree, f.node, c, c.kind);
        noteDrawn(child);
        path.push(c.key);
        const auto p = persons.constFind(c.key);
        stack.push_back({child, p == persons.constEnd() ? &kNoRows : &p.value().spouses});
    }
    return tree;
}

QHash<qint64, QByteArray> ReadPhotos(fb::Database& db, fb::Transaction& tr, const std::vector<qint64>& keys)
{
    QHash<qint64, QByteArray> photos;
    std::vector<qint64> distinct = keys;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    tr.ensureStarted();
    for (size_t from = 0; from < distinct.size(); from += kDiagramKeyBatch) {
        fb::Statement st(db, tr);
        st.prepare(QStringLiteral("SELECT BLKISIKODU, RESIM FROM KISI WHERE BLKISIKODU IN (")
                   + KeyList(distinct, from, kDiagramKeyBatch) + QStringLiteral(") AND RESIM IS NOT NULL"));
        st.execute();
        while (st.fetch())
            photos.insert(WholeKey(st.value(0).toDouble()), st.value(1).toByteArray());
    }
    return photos;
}
