/*
 * Builds a small tree by hand and checks its shape after each change by turning it into text. Text
 * walks the children recursively, so one expected string covers order and nesting alike.
 */
#include "platform/wistram/CTreeNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each value equals its index, so the digits in an expected text name the entries used.
int g_values[6] = {0, 1, 2, 3, 4, 5};

// The tree as text: each node's value with its children in brackets.
std::string Text(const CTreeNode* node) {
    // The node passed in adds no value of its own, which lets the test pass a root without data.
    std::string text;
    for (POSITION p = node->GetFirstChildPosition(); p;) {
        const CTreeNode* child = node->GetNextChild(p);
        if (!text.empty()) text += ' ';
        text += std::to_string(*static_cast<int*>(child->GetData()));
        if (child->GetChildCount() > 0) text += "(" + Text(child) + ")";
    }
    return text;
}

TEST(TreeNode, ChildrenAreAddedInsertedAndMovedWithTheirSubtrees) {
    CTreeNode root;
    CTreeNode* one = root.AddChild(&g_values[1]);
    CTreeNode* two = root.AddChild(&g_values[2]);
    root.AddChildHead(&g_values[0]);
    root.InsertChildBefore(root.FindChild(two), &g_values[3]);
    EXPECT_EQ(Text(&root), "0 1 3 2");
    two->AddChild(&g_values[4]);
    EXPECT_TRUE(two->MoveTo(one));
    EXPECT_EQ(Text(&root), "0 1(2(4)) 3");
    EXPECT_EQ(two->GetParent(), one);
    // Never below itself or its own subtree.
    EXPECT_FALSE(one->MoveTo(two));
    EXPECT_FALSE(one->MoveTo(one));
    // With true the node becomes the first child, ahead of 0, and brings 4 along.
    EXPECT_TRUE(two->MoveTo(&root, true));
    EXPECT_EQ(Text(&root), "2(4) 0 1 3");
    CTreeNode* detached = one->Detach();
    EXPECT_EQ(detached->GetParent(), nullptr);
    EXPECT_EQ(Text(&root), "2(4) 0 3");
    // Detached from the root's tree, the node is deleted by the test itself.
    delete detached;
}

} // namespace
