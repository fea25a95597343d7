// The statements as the screens were first written and the reference walks (one statement per
// person, depth first, with an explicit stack).
#include "DiagramWalks.h"

#include "family/names/PersonName.h"
#include "familydb/trees/DiagramRowsDb.h"
#include "fb/Firebird.h"

#include <QHash>
#include <QSet>

using namespace diagram_detail;

namespace {

// The select reads the aliases KA and KB, so each use below is followed by JoinMother() and
// JoinFather().
QString FullSelect()
{
    return QStringLiteral("SELECT K.*,") + FullNameSql(QStringLiteral("K"))
           + QStringLiteral(" ADI_SOYADI,KA.AD ANNE_AD, KB.AD BABA_AD FROM KISI K");
}

// Men come first if CINSIYET 0 is male, then by birth date. The key breaks ties, so the order of
// each walk is fixed.
QString OrderLine() { return QStringLiteral("ORDER BY K.CINSIYET ASC, K.DOG_TAR ASC, K.BLKISIKODU ASC"); }

} // namespace

QStringList DiagramRootSql(qint64 key)
{
    return {FullSelect(), JoinMother(), JoinFather(), QStringLiteral("WHERE K.BLKISIKODU=%1").arg(key)};
}

// This matches children through either parent column, so a child whose father and mother are both
// the key still comes once.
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

// Spouses are found three ways: the other parents of the person's children (mothers when gender is
// "0", otherwise fathers), anyone whose ES_KOD names the person, and the person's own ES_KOD.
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

// Both parent columns must be one of the two keys, so children of only one partner are left out.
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
    // Keys are counted rather than stored, so a key pushed twice leaves the path only after two
    // pops. Popping an absent key does nothing.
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

struct Frame {
    TreeNode* node = nullptr;
    std::vector<PersonRow> rows;
    // next is the index of the next row of this frame to visit.
    size_t next = 0;
    bool spouseFrame = false; // by spouse: rows are the couple's children
};

std::vector<PersonRow> run(fb::Database& db, fb::Transaction& tr, const QStringList& sql, const QString& tmpl)
{
    return FetchRows(db, tr, Lines(sql), tmpl);
}

} // namespace

// Depth-first walk with an explicit stack, running one children query for each node added. A frame
// is popped once all its rows are used.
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
            path.pop(f.node->stateIndex);
            stack.pop_back();
            continue;
        }
        // The row is copied because the push_back below may reallocate stack and invalidate f.
        const PersonRow row = f.rows[f.next++];
        // With g1, a person is refused only when already on the current path, which guards against
        // cycles but lets one person appear in several branches. Without g1, each person appears
        // at most once in the whole tree.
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

// Only persons already on the path are skipped, so an ancestor reached through two lines appears
// twice.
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
    stack.push_back(
        {rootNode, run(db, tr, AncestorParentsSql(WholeKey(r.baba), WholeKey(r.anne)), options.captionTemplate)});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next >= f.rows.size()) {
            path.pop(f.node->stateIndex);
            stack.pop_back();
            continue;
        }
        const PersonRow row = f.rows[f.next++];
        if (path.contains(row.key))
            continue;
        TreeNode* n = AddRowNode(tree, f.node, row, row.kind);
        const qint64 father = WholeKey(row.baba), mother = WholeKey(row.anne);
        // A person without parent keys gets a node but no frame. No query runs, and nothing is
        // pushed on path, so pushes and pops stay paired.
        if (father <= 0 && mother <= 0)
            continue;
        path.push(row.key);
        stack.push_back({n, run(db, tr, AncestorParentsSql(father, mother), options.captionTemplate)});
    }
    return tree;
}

// Frames alternate between two kinds. A person's frame lists spouses, each of which opens a frame
// of that couple's children. Each child then opens a spouse frame of its own. The root box kind is
// 2 or 3 by gender.
TreeNodes WalkSpouseTree(fb::Database& db, fb::Transaction& tr, qint64 rootKey, const DiagramBuildOptions& options)
{
    TreeNodes tree;
    const std::vector<PersonRow> root = run(db, tr, DiagramRootSql(rootKey), options.captionTemplate);
    if (root.empty())
        return tree;
    const QString& tmpl = options.captionTemplate;
    const PersonRow& r = root.front();
    const auto spouseKeyOf = [](const PersonRow& p) { return WholeKey(p.es) > 0 ? WholeKey(p.es) : qint64(-1); };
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
            // The frame's node is the person whose spouse this row is, so its stateIndex is the
            // second key of the couple's children query.
            const qint64 personKey = f.node->stateIndex;
            // Pushing the spouse's key here pairs with the pop when the children frame ends.
            path.push(row.key);
            Frame children{spouse, run(db, tr, CoupleChildrenSql(row.key, personKey), tmpl)};
            children.spouseFrame = true;
            stack.push_back(std::move(children));
            continue;
        }
        // A child row of the couple (f.node the spouse, its parent the person).
        if (path.contains(row.key))
            continue;
        // Without g1, a child is dropped when some node with its key already sits under a spouse
        // and person who are both its parents, that is, under the same couple reached from the
        // other partner. The check scans all, so its cost grows with the number of nodes drawn.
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
        stack.push_back({child, run(db, tr, SpouseRowsSql(row.genderText(), spouseKeyOf(row), row.key), tmpl)});
    }
    return tree;
}
