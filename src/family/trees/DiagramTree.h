#pragma once
// The tree a diagram screen builds and hands to the tree panel.
#include <QString>

#include <memory>
#include <vector>

// A diagram tree: each node has a caption and three indexes, as the diagram screens use them
// (image: tree icon, selected: box kind, state: person key).
struct TreeNode {
    QString text;
    int imageIndex = -1;
    int selectedIndex = -1;
    qint64 stateIndex = -1;
    bool expanded = true; // written by the diagram when a box is collapsed or expanded
    TreeNode* parent = nullptr;
    std::vector<std::unique_ptr<TreeNode>> children;

    int level() const; // 0 for a root
};

struct TreeNodes {
    std::vector<std::unique_ptr<TreeNode>> roots;

    TreeNodes() = default;
    TreeNodes(TreeNodes&&) = default;
    TreeNodes& operator=(TreeNodes&&) = default;
    ~TreeNodes() { clear(); }
    // Frees the nodes without recursing through long lines of descendants.
    void clear();
    bool isEmpty() const { return roots.empty(); }
    int count() const;
    // Every node, a node before its children, siblings in their order.
    std::vector<TreeNode*> preOrder() const;
};

// Adds a node as the last child of parent (a root when parent is nullptr); parent must belong to
// tree. Returns the new node, which the tree owns.
TreeNode* AddTreeChild(TreeNodes& tree, TreeNode* parent, const QString& text, int imageIndex, int selectedIndex,
                       qint64 stateIndex);
