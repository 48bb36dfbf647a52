#pragma once

#include <QList>
#include <QMap>
#include <QString>

class Parser
{
public:
    // The numbers, child orders and attribute keys are read by every consumer of the tree.
    enum NodeType {
        Program = 0,
        VarDecl = 1,
        FunctionDecl = 2,
        ClassDecl = 3,
        Block = 4,
        If = 5,
        Switch = 6,
        Case = 7,
        Default = 8,
        While = 9,
        Loop = 10,
        ForEach = 11,
        Return = 12,
        Break = 13,
        Continue = 14,
        ExprStmt = 15,
        Binary = 16,
        Unary = 17,
        Ternary = 18,
        Call = 19,
        Member = 20,
        Index = 21,
        Assign = 22,
        Identifier = 23,
        Literal = 24,
        ArrayLiteral = 25
    };

    // One node of the syntax tree. A node owns its children; a child entry may be null where an
    // operand failed to parse, and readers skip such entries.
    struct ASTNode
    {
        int type = Program;
        QString value;
        QList<ASTNode *> children;
        QMap<QString, QString> attributes;
        int line = 0;
        int column = 0;

        ASTNode() = default;
        explicit ASTNode(int nodeType, const QString &nodeValue = QString(), int nodeLine = 0)
            : type(nodeType), value(nodeValue), line(nodeLine)
        {
        }
        virtual ~ASTNode();
        ASTNode(const ASTNode &) = delete;
        ASTNode &operator=(const ASTNode &) = delete;

        QString attribute(const QString &key) const { return attributes.value(key); }
    };

    // The kind's name ("Program", "VarDecl", ...), or the number when it is not a kind.
    static QString nodeTypeName(int type);
};
