#pragma once

#include "SyntaxTree.h"

#include <vector>

// Walks every node of the tree under root (root included; null children are passed over), a node
// before its children and the children in order. enter(node, parent) is called on the way down,
// parent null for root; leave(node) once all of node's children are done. A work list replaces
// recursion, so that the deepest tree the parser returns is walked within any thread's stack.
template <typename Enter, typename Leave>
void walkTree(const SyntaxTree::Node *root, Enter enter, Leave leave)
{
    if (!root)
        return;
    struct Frame
    {
        const SyntaxTree::Node *node;
        int next;
    };
    std::vector<Frame> stack;
    enter(root, static_cast<const SyntaxTree::Node *>(nullptr));
    stack.push_back({root, 0});
    while (!stack.empty()) {
        const SyntaxTree::Node *node = stack.back().node;
        const int index = stack.back().next++;
        if (index >= node->children.size()) {
            leave(node);
            stack.pop_back();
            continue;
        }
        const SyntaxTree::Node *child = node->children.at(index);
        if (!child)
            continue;
        enter(child, node);
        stack.push_back({child, 0});
    }
}

// walkTree with nothing to do on the way up.
template <typename Enter>
void walkTree(const SyntaxTree::Node *root, Enter enter)
{
    walkTree(root, enter, [](const SyntaxTree::Node *) {});
}

// Visits every node under root (root included; null children are passed over) in the order
// walkTree enters them, for a pass that needs neither the parent nor the way up, at less cost per
// node. The walk stops when visit(node) returns false.
template <typename Visit>
void visitTree(const SyntaxTree::Node *root, Visit visit)
{
    std::vector<const SyntaxTree::Node *> pending{root};
    while (!pending.empty()) {
        const SyntaxTree::Node *node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        if (!visit(node))
            return;
        for (auto it = node->children.crbegin(); it != node->children.crend(); ++it)
            pending.push_back(*it);
    }
}
