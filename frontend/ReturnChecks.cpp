// Return statements against the declared return type of their function.
#include "SemanticChecker.h"
#include "TreeWalk.h"
#include "TypeWords.h"

namespace {

using Node = Parser::ASTNode;
using TypeWords::Type;

struct ReturnRecord
{
    int line = 0;
    QString typeWord;  // 整数, 小数, 文本, 逻辑 or 通用
};

void collectReturnStatements(const Node *root, QList<ReturnRecord> *records)
{
    walkTree(root, [records](const Node *node, const Node *) {
        if (node->type != Parser::Return || node->children.isEmpty())
            return;
        const Node *value = node->children.first();
        QString word = QStringLiteral("通用");
        if (value && value->type == Parser::Literal) {
            const QString literalWord = SemanticChecker::argumentTypeWord(value);
            if (!literalWord.isEmpty())
                word = literalWord;
        }
        records->append({node->line, word});
    });
}

// The literal kind a declared return type holds. Functions write Narvo type words and class
// methods C++ ones; 通用 and byte sets take every value (empty result). Any other name (a class)
// holds no literal, so it stands for itself.
QString returnKind(const QString &declared)
{
    const Type type = TypeWords::typeOf(declared);
    switch (type) {
    case Type::Integer: case Type::Decimal: case Type::Float: case Type::Text: case Type::Logical:
        return TypeWords::word(type);
    case Type::Any: case Type::ByteArray:
        return QString();
    default:
        return declared;
    }
}

} // namespace

void SemanticChecker::checkReturnStatements(const Node *root)
{
    walkTree(root, [this](const Node *node, const Node *) {
        const QString name = node->value.trimmed();
        if (node->type != Parser::FunctionDecl || name.contains(QLatin1Char('.')) || name == QStringLiteral("主函数"))
            return;
        QString declared = node->attribute(NodeAttribute::returnType);
        if (declared.isEmpty())
            declared = QStringLiteral("void");
        const bool needsValue = declared != QLatin1String("void") && declared != QStringLiteral("空");
        QList<ReturnRecord> records;
        for (const Node *child : node->children)
            collectReturnStatements(child, &records);

        if (!needsValue) {
            for (const ReturnRecord &record : qAsConst(records))
                addError(message(QStringLiteral("第 %1 行：%2() 无返回值不能返回%3"),
                                 {QString::number(record.line), name, record.typeWord}));
        } else if (records.isEmpty()) {
            addError(message(QStringLiteral("第 %1 行：%2() 必须提供返回值：%3"), {QString::number(node->line), name, declared}));
        } else {
            const QString kind = returnKind(declared);
            const QString pattern = QStringLiteral("第 %1 行：%2() 返回值类型应为%3，不能返回%4");
            for (const ReturnRecord &record : qAsConst(records)) {
                if (kind.isEmpty() || record.typeWord == kind || record.typeWord == QStringLiteral("通用"))
                    continue;
                addError(message(pattern, {QString::number(record.line), name, declared, record.typeWord}));
                // Also at the function's header, where the declared type is written.
                if (node->line > 0 && node->line != record.line)
                    addError(message(pattern, {QString::number(node->line), name, declared, record.typeWord}));
            }
        }
    });
}
