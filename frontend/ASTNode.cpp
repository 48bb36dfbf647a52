/*
 * Frees syntax trees and turns node type numbers into names.
 */
#include "Parser.h"

Parser::ASTNode::~ASTNode()
{
    // Each node owns its children, so no node may hang under two parents.
    for (ASTNode *child : qAsConst(children))
        delete child;
}

QString Parser::nodeTypeName(int type)
{
    // Indexed by type number: 0 gives "Program", 25 "ArrayLiteral", and 26 falls back to "26".
    static const char *const names[] = {
        "Program", "VarDecl",  "FunctionDecl", "ClassDecl", "Block",  "If",      "Switch",
        "Case",    "Default",  "While",        "Loop",      "ForEach", "Return", "Break",
        "Continue", "ExprStmt", "Binary",      "Unary",     "Ternary", "Call",   "Member",
        "Index",   "Assign",   "Identifier",   "Literal",   "ArrayLiteral"};
    if (type < 0 || type >= int(sizeof(names) / sizeof(names[0])))
        return QString::number(type);
    return QString::fromLatin1(names[type]);
}
