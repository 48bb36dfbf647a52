#include "CodeGenerator.h"
#include "CallSite.h"

#include "CodeText.h"
#include "TranslationHelpers.h"
#include "TypeWords.h"


// Variable declarations: one C++ declaration each, with the checks of the initialiser against
// the declared type and array shape, and the class of every object variable recorded for the
// member translators.

namespace {

using Node = Parser::ASTNode;

bool isArrayType(const QString &varType)
{
    return varType == QLatin1String("array") || varType == QLatin1String("NQ_Array2D")
           || varType == QLatin1String("NQ_Array3D");
}

struct ArrayShape
{
    const char *varType;
    const char *typeWord; // as the wrong-value message names the type
    const char *brackets;
    const char *rank;     // as the dimension message names the declared shape
};

const ArrayShape kArrayShapes[] = {
    {"array", "数组", "[]", "一维"},
    {"NQ_Array2D", "二维数组", "[][]", "二维"},
    {"NQ_Array3D", "三维数组", "[][][]", "三维"},
};

const ArrayShape &arrayShape(const QString &varType)
{
    for (const ArrayShape &shape : kArrayShapes) {
        if (varType == QLatin1String(shape.varType))
            return shape;
    }
    return kArrayShapes[0];
}

QString rankWord(int dimensions)
{
    return dimensions <= 1 ? QStringLiteral("一维") : dimensions == 2 ? QStringLiteral("二维") : QStringLiteral("三维");
}

// The rank a declaration gives: its bracket pairs, at least one; a declaration by the type
// words 二维数组 and 三维数组 carries no pairs, and its type gives the rank.
int declaredRank(const Node *declaration, const QString &varType)
{
    const QString pairs = nodeAttribute(declaration, QStringLiteral("dimensions"));
    if (pairs.isEmpty())
        return varType == QLatin1String("NQ_Array2D") ? 2 : varType == QLatin1String("NQ_Array3D") ? 3 : 1;
    return qMax(1, pairs.toInt());
}

// The rank of an initialiser: as the parser marked it, else the nesting of an array literal;
// 0 when the value's rank is not written in the source (a name, a call).
int initialiserRank(const Node *value)
{
    const QString marked = nodeAttribute(value, QStringLiteral("dimensions"));
    if (!marked.isEmpty())
        return marked.toInt();
    if (value->type != Parser::ArrayLiteral)
        return 0;
    int inner = 0;
    for (const Node *child : value->children) {
        if (child && child->type == Parser::ArrayLiteral)
            inner = qMax(inner, initialiserRank(child));
    }
    return inner + 1;
}

} // namespace

QString CodeGenerator::declareClassInstance(const Parser::ASTNode *node)
{
    const QString className = nodeAttribute(node, QStringLiteral("className"));
    QString cppClass = nodeAttribute(node, QStringLiteral("cppClass"), QStringLiteral("auto"));
    if (isUserCppClass(cppClass)) {
        if (m_build.userClassTypes.contains(className))
            cppClass = m_build.userClassTypes.value(className);
        else if (!className.isEmpty())
            cppClass = userClassStructName(className);
    }
    m_build.objectTypes.insert(mangleIdentifier(node->value), className);
    m_build.objectTypes.insert(node->value, className);
    return cppClass;
}

QString CodeGenerator::generateVariableDeclaration(const Parser::ASTNode *node, int level)
{
    const QString indent = indentString(level);
    const QString name = node->value;
    const QString mangled = mangleIdentifier(name);
    const Node *initializer = node->children.isEmpty() ? nullptr : node->children.at(0);

    if (nodeAttribute(node, QStringLiteral("isClassInstance")) == QLatin1String("true")) {
        QString text = indent + declareClassInstance(node) + QLatin1Char(' ') + mangled;
        if (!node->children.isEmpty())
            text += QStringLiteral(" = ") + generateExpression(initializer);
        return text + QStringLiteral(";\n");
    }

    const QString varType = nodeAttribute(node, QStringLiteral("varType"), QStringLiteral("auto"));
    const int line = node->line;
    // For the checks of the value the value's own line serves when the declaration has none.
    const auto messageLine = [line](const Node *value) { return line > 0 ? line : (value ? value->line : 0); };
    const Node *checked = initializer;

    if (!node->children.isEmpty() && !initializer) {
        m_build.errors.append(withSpacedLine(line, QStringLiteral("变量「%1」的初始化表达式缺失或无法解析。").arg(name)));
    }

    if (checked && isArrayType(varType)) {
        const ArrayShape &shape = arrayShape(varType);
        const int at = messageLine(checked);
        if (checked->type == Parser::Literal) {
            const QString literalType = nodeAttribute(checked, QStringLiteral("literalType"));
            const QString value = checked->value;
            const bool textValue = literalType == QLatin1String("string");
            const bool otherValue = literalType.isEmpty() && !value.isEmpty() && value != QLatin1String("[]")
                                    && value != QLatin1String("[][]") && value != QLatin1String("[][][]");
            if (textValue || otherValue) {
                const QString word = QString::fromUtf8(shape.typeWord);
                const QString brackets = QString::fromUtf8(shape.brackets);
                m_build.errors.append(withCompactLine(at, QStringLiteral("%1 %2 不能赋值给 %3 %4 = %5").arg(word, name, word, name, brackets)));
                checked = nullptr;
            }
        }
        const int declared = declaredRank(node, varType);
        const int found = checked ? initialiserRank(checked) : 0;
        if (checked && found != declared && found >= 1) {
            const QString rank = QString::fromUtf8(shape.rank);
            m_build.errors.append(withSpacedLine(at, QStringLiteral("数组「%1」声明为 %2，与初始化维度（%3）不一致。").arg(name, rank, rankWord(found))));
            checked = nullptr;
        }
    }

    if (checked && checked->type == Parser::Literal) {
        const QString literalType = TypeWords::refusedDeclarationLiteral(nodeAttribute(checked, QStringLiteral("literalType")), varType);
        if (!literalType.isEmpty()) {
            const int at = messageLine(checked);
            const QString declaredWord = cppTypeToTypeWord(varType);
            const QString literalWord = cppTypeToTypeWord(literalType);
            m_build.errors.append(withCompactLine(at, QStringLiteral("%1 %2 类型不匹配 %3").arg(declaredWord, name, literalWord)));
        }
    }

    QString text = indent + variableTypePart(varType) + mangled;
    if (node->children.isEmpty()) {
        const QString lengthHint = nodeAttribute(node, QStringLiteral("lengthHint"));
        if (varType == QLatin1String("array") && !lengthHint.isEmpty())
            text += QLatin1Char('(') + lengthHint + QLatin1Char(')');
    } else {
        QString value = generatePlaceExpression(initializer, variableTypePart(varType));
        // 变量 x = 5 holds the program's integer type, as 整数 x = 5 does, not C++'s int.
        if (varType == QLatin1String("auto") && isIntLiteral(initializer))
            value = QStringLiteral("intptr_t(") + value + QLatin1Char(')');
        text += QStringLiteral(" = ") + valueForPlace(initializer, value, variableTypePart(varType));
    }
    return text + QStringLiteral(";\n");
}
