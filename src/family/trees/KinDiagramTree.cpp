/*
 * Turns the list rows of the second-degree and cousins screens into diagram trees. The person's
 * node is added first as the only root. A Sides helper adds the father's or mother's group under
 * it the first time a row of that side appears, and each row with DURUM 1..4 becomes a child of
 * its group. The two builders differ only in which DURUM values go to which side, the group
 * indexes, the caption layout and the grandparent box kinds.
 */
#include "family/trees/KinDiagramTree.h"
#include "family/names/PersonName.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// 0 for "0", 1 for "1", -1 for any other CINSIYET (null included).
int genderIndex(const QVariant& cinsiyet)
{
    // A null value gives -1 before any text conversion.
    if (cinsiyet.isNull())
        return -1;
    const QString g = cinsiyet.toString();
    return g == QLatin1String("0") ? 0 : g == QLatin1String("1") ? 1 : -1;
}

TreeNode* addRoot(TreeNodes& tree, const KinTreeRoot& root)
{
    const int g = genderIndex(root.cinsiyet);
    // Without a known gender the node keeps state -1, so it names no person.
    return AddTreeChild(tree, nullptr, FullName(root.ad, root.soyad), g, g, g < 0 ? -1 : root.key);
}

// The two side groups, each made when its first row arrives, so they come in row order.
struct Sides {
    TreeNodes& tree;
    TreeNode* root;
    int fatherIndexes[2];
    int motherIndexes[2];
    TreeNode* father = nullptr;
    TreeNode* mother = nullptr;

    TreeNode* side(bool fathers)
    {
        // A reference to the member itself, so the group made here is remembered and every later
        // row of that side reuses it.
        TreeNode*& group = fathers ? father : mother;
        const int* idx = fathers ? fatherIndexes : motherIndexes;
        if (!group)
            group = AddTreeChild(tree, root, fathers ? QStringLiteral("Baba Tarafı") : QStringLiteral("Anne Tarafı"),
                                 idx[0], idx[1], -1);
        return group;
    }
};

} // namespace

TreeNodes SecondDegreeTree(const KinTreeRoot& root, const std::vector<KinTreeRow>& rows)
{
    TreeNodes tree;
    // Father's side gets image 2 and kind 5, mother's side image 3 and kind 5; the root exists
    // before any group.
    Sides sides{tree, addRoot(tree, root), {2, 5}, {3, 5}};
    for (const KinTreeRow& r : rows) {
        if (r.durum < 1 || r.durum > 4)
            continue;
        // Here DURUM 1 and 3 go to the father's side, 2 and 4 to the mother's.
        TreeNode* group = sides.side(r.durum == 1 || r.durum == 3);
        const QString text =
            QLatin1Char('(') + r.label + QStringLiteral(") ") + kCrLf + r.ad + QLatin1Char(' ') + kCrLf + r.soyad;
        const int g = genderIndex(r.cinsiyet);
        int kind = g;
        // Example: a row with CINSIYET "0" and label "Dede" gets image 0 and kind 2, while one
        // labelled "Amca" keeps kind 0.
        if (g == 0 && (r.label == QStringLiteral("Büyük Baba") || r.label == QLatin1String("Dede")))
            kind = 2;
        else if (g == 1 && (r.label == QLatin1String("Baba Anne") || r.label == QLatin1String("Anne Anne")))
            kind = 3;
        AddTreeChild(tree, group, text, g, kind, g < 0 ? -1 : r.key);
    }
    return tree;
}

TreeNodes CousinTree(const KinTreeRoot& root, const std::vector<KinTreeRow>& rows)
{
    TreeNodes tree;
    Sides sides{tree, addRoot(tree, root), {2, 2}, {3, 3}};
    for (const KinTreeRow& r : rows) {
        if (r.durum < 1 || r.durum > 4)
            continue;
        // DURUM 1 and 2 go to the father's side here, unlike the second-degree tree.
        TreeNode* group = sides.side(r.durum == 1 || r.durum == 2);
        const QString text = QLatin1Char('(') + r.label + QStringLiteral(") ") + kCrLf + r.ad + kCrLf + r.soyad;
        const int g = genderIndex(r.cinsiyet);
        AddTreeChild(tree, group, text, g, g, g < 0 ? -1 : r.key);
    }
    return tree;
}
