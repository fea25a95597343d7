// The tree a diagram screen builds: order of children, levels, keys and the pre-order walk.
#include "family/trees/DiagramTree.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TreeNodesTest, ChildrenAreAppendedInOrderAndVisitedPreOrder)
{
    TreeNodes tree;
    TreeNode* root = AddTreeChild(tree, nullptr, QStringLiteral("Ahmet"), 0, 0, 1);
    TreeNode* father = AddTreeChild(tree, root, QStringLiteral("Baba Tarafı"), 2, 99, 0);
    TreeNode* mother = AddTreeChild(tree, root, QStringLiteral("Anne Tarafı"), 3, 99, 0);
    TreeNode* uncle = AddTreeChild(tree, father, QStringLiteral("Amca Mehmet"), 0, 0, 4000000000LL);
    TreeNode* aunt = AddTreeChild(tree, mother, QStringLiteral("Teyze Ayşe"), 1, 1, 12);
    TreeNode* second = AddTreeChild(tree, nullptr, QStringLiteral("İkinci kök"), 1, 1, 2);

    EXPECT_EQ(tree.roots.size(), 2u);
    EXPECT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[1].get(), mother);
    EXPECT_EQ(uncle->parent, father);
    EXPECT_EQ(father->parent, root);
    EXPECT_EQ(root->parent, nullptr);
    // A root is level 0, so root, father, uncle puts the uncle at level 2.
    EXPECT_EQ(uncle->level(), 2);
    EXPECT_EQ(aunt->imageIndex, 1);
    EXPECT_EQ(aunt->selectedIndex, 1);
    EXPECT_EQ(aunt->stateIndex, 12);
    EXPECT_EQ(uncle->stateIndex, 4000000000LL); // keys beyond 32 bits survive

    // Pre-order lists a node before its children, children in insertion order, and roots in the
    // order they were added.
    EXPECT_EQ(tree.preOrder(), (std::vector<TreeNode*>{root, father, uncle, mother, aunt, second}));
    EXPECT_EQ(tree.count(), 6);
    // clear removes every node, leaving no roots and a count of 0.
    tree.clear();
    EXPECT_TRUE(tree.isEmpty());
    EXPECT_EQ(tree.count(), 0);
}
