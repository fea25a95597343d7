/*
 * Builds and walks the owned node trees of the diagrams. AddTreeChild links each new node both
 * downward, owned by its parent or by the root list, and upward through parent, which level
 * climbs. clear and preOrder use explicit stacks, so neither freeing nor visiting recurses,
 * however deep a line of descendants runs.
 */
#include "family/trees/DiagramTree.h"

int TreeNode::level() const
{
    int n = 0;
    // Counts the steps up to a node without a parent: a root gives 0, its child 1, a grandchild 2.
    for (const TreeNode* p = parent; p; p = p->parent)
        ++n;
    return n;
}

void TreeNodes::clear()
{
    std::vector<std::unique_ptr<TreeNode>> pending = std::move(roots);
    roots.clear();
    while (!pending.empty()) {
        // The children are moved out before this node is destroyed at the end of the pass, so
        // every destructor finds an empty children vector.
        std::unique_ptr<TreeNode> n = std::move(pending.back());
        pending.pop_back();
        for (auto& c : n->children)
            pending.push_back(std::move(c));
    }
}

int TreeNodes::count() const { return int(preOrder().size()); }

std::vector<TreeNode*> TreeNodes::preOrder() const
{
    std::vector<TreeNode*> out;
    std::vector<TreeNode*> stack;
    // Roots and then children are pushed in reverse, so the first one is popped first.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        TreeNode* n = stack.back();
        stack.pop_back();
        out.push_back(n);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            stack.push_back(it->get());
    }
    return out;
}

TreeNode* AddTreeChild(TreeNodes& tree, TreeNode* parent, const QString& text, int imageIndex, int selectedIndex,
                       qint64 stateIndex)
{
    auto node = std::make_unique<TreeNode>();
    node->text = text;
    node->imageIndex = imageIndex;
    node->selectedIndex = selectedIndex;
    node->stateIndex = stateIndex;
    node->parent = parent;
    TreeNode* raw = node.get();
    if (parent)
        parent->children.push_back(std::move(node));
    else
        tree.roots.push_back(std::move(node));
    return raw;
}
