#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

class Parser;

// The syntax tree the parser builds and the checks and the generator read. Parser takes these
// names over (Parser::ASTNode, Parser::Program, ...), which is how most code spells them.
struct SyntaxTree
{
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
    struct Node
    {
        NodeType type = Program;
        QString value;
        QList<Node *> children;
        QMap<QString, QString> attributes;
        int line = 0;
        int column = 0;

        Node() = default;
        explicit Node(NodeType nodeType, const QString &nodeValue = QString(), int nodeLine = 0)
            : type(nodeType), value(nodeValue), line(nodeLine)
        {
        }
        virtual ~Node();
        Node(const Node &) = delete;
        Node &operator=(const Node &) = delete;

        QString attribute(const QString &key) const { return attributes.value(key); }
        // Takes child over; a null child is appended as a null entry.
        void appendChild(std::unique_ptr<Node> child)
        {
            if (child && child->m_height >= m_height)
                m_height = child->m_height + 1;
            children.append(child.release());
        }

    private:
        friend class ::Parser;
        // Levels from this node down to its deepest leaf (a leaf: 1), kept up by appendChild, so
        // that the parser bounds the tree's depth without walking every statement again.
        int m_height = 1;
    };

    // The kind's name ("Program", "VarDecl", ...), or the number when it is not a kind.
    static QString nodeTypeName(NodeType type);
};

// The attribute keys of nodes, and the value that marks a flag as set.
namespace NodeAttribute {
inline const QString classMethod = QStringLiteral("classMethod");
inline const QString className = QStringLiteral("className");
inline const QString classProperty = QStringLiteral("classProperty");
inline const QString cppClass = QStringLiteral("cppClass");
inline const QString cppGetter = QStringLiteral("cppGetter");
inline const QString cppMethod = QStringLiteral("cppMethod");
inline const QString dimensions = QStringLiteral("dimensions");
inline const QString elementVar = QStringLiteral("elementVar");
inline const QString hasDefault = QStringLiteral("hasDefault");
inline const QString indexVar = QStringLiteral("indexVar");
inline const QString isClassInstance = QStringLiteral("isClassInstance");
inline const QString isClassMethod = QStringLiteral("isClassMethod");
inline const QString isClassProperty = QStringLiteral("isClassProperty");
inline const QString isElse = QStringLiteral("isElse");
inline const QString isEmpty = QStringLiteral("isEmpty");
inline const QString isOptional = QStringLiteral("isOptional");
inline const QString lengthHint = QStringLiteral("lengthHint");
inline const QString literalType = QStringLiteral("literalType");
inline const QString loopType = QStringLiteral("loopType");
inline const QString paramType = QStringLiteral("paramType");
inline const QString postfix = QStringLiteral("postfix");
inline const QString returnType = QStringLiteral("returnType");
inline const QString varType = QStringLiteral("varType");

inline const QString trueValue = QStringLiteral("true");
} // namespace NodeAttribute
