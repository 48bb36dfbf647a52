#include "SyntaxTree.h"

#include <vector>

// Left-nested chains (a + b + c ..., f()()...) can make trees far deeper than the parser's own
// recursion, so children are released from a work list rather than by recursion.
SyntaxTree::Node::~Node()
{
    std::vector<Node *> pending(children.cbegin(), children.cend());
    children.clear();
    while (!pending.empty()) {
        Node *node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        pending.insert(pending.end(), node->children.cbegin(), node->children.cend());
        node->children.clear();
        delete node;
    }
}

QString SyntaxTree::nodeTypeName(NodeType type)
{
    static const char *const names[] = {
        "Program", "VarDecl",  "FunctionDecl", "ClassDecl", "Block",  "If",      "Switch",
        "Case",    "Default",  "While",        "Loop",      "ForEach", "Return", "Break",
        "Continue", "ExprStmt", "Binary",      "Unary",     "Ternary", "Call",   "Member",
        "Index",   "Assign",   "Identifier",   "Literal",   "ArrayLiteral"};
    if (type < 0 || type >= int(sizeof(names) / sizeof(names[0])))
        return QString::number(int(type));
    return QString::fromLatin1(names[type]);
}
