// Return statements against the declared return type of their function. A function's returns are
// every return below it, a nested function's included; its messages wait until the outermost
// function ends, so that functions are reported in the order they begin.
#include "SemanticChecker.h"
#include "TypeWords.h"

namespace {

using Node = Parser::ASTNode;
using TypeWords::Type;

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

void SemanticChecker::enterReturnFunction(const Node *function)
{
    const QString name = function->value.trimmed();
    if (name.contains(QLatin1Char('.')) || name == QStringLiteral("主函数"))
        return;
    ReturnFrame frame;
    frame.function = function;
    frame.slot = int(m_run.returnSlots.size());
    m_run.returnSlots.emplace_back();
    m_run.returnFrames.push_back(frame);
}

void SemanticChecker::recordReturn(const Node *statement)
{
    if (m_run.returnFrames.empty() || statement->children.isEmpty())
        return;
    const Node *value = statement->children.first();
    QString word = QStringLiteral("通用");
    bool noConversion = false;
    if (value && value->type == Parser::Literal) {
        const QString literalWord = argumentTypeWord(value);
        if (!literalWord.isEmpty())
            word = literalWord;
    }
    if (value) {
        // A value of a known type that has no conversion to the declared result.
        const QString declared = m_run.returnFrames.back().function->attribute(NodeAttribute::returnType);
        const TypeWords::Type to = TypeWords::typeOf(declared, TypeWords::NarvoWord | TypeWords::CppType);
        const OperandKind from = shallowKind(value);
        noConversion = to != TypeWords::Type::Unknown && placeRefuses(to, from);
        if (noConversion)
            word = from.className.isEmpty() ? TypeWords::word(from.type) : QStringLiteral("对象");
    }
    for (ReturnFrame &frame : m_run.returnFrames)
        frame.records.append({statement->line, word, noConversion});
}

void SemanticChecker::leaveReturnFunction(const Node *function)
{
    if (m_run.returnFrames.empty() || m_run.returnFrames.back().function != function)
        return;
    const ReturnFrame &frame = m_run.returnFrames.back();
    DiagnosticList &errors = m_run.returnSlots[size_t(frame.slot)];
    const QString name = function->value.trimmed();
    QString declared = function->attribute(NodeAttribute::returnType);
    if (declared.isEmpty())
        declared = QStringLiteral("void");
    const bool needsValue = declared != QLatin1String("void") && declared != QStringLiteral("空");
    if (!needsValue) {
        for (const ReturnRecord &record : frame.records)
            errors.append(lineMessage(record.line, QStringLiteral("第 %1 行：%2() 无返回值不能返回%3"), {name, record.typeWord}));
    } else if (frame.records.isEmpty()) {
        errors.append(lineMessage(function->line, QStringLiteral("第 %1 行：%2() 必须提供返回值：%3"), {name, declared}));
    } else {
        const QString kind = returnKind(declared);
        const QString pattern = QStringLiteral("第 %1 行：%2() 返回值类型应为%3，不能返回%4");
        for (const ReturnRecord &record : frame.records) {
            if (!record.noConversion && (kind.isEmpty() || record.typeWord == kind || record.typeWord == QStringLiteral("通用")))
                continue;
            errors.append(lineMessage(record.line, pattern, {name, declared, record.typeWord}));
            // Also at the function's header, where the declared type is written.
            if (function->line > 0 && function->line != record.line)
                errors.append(lineMessage(function->line, pattern, {name, declared, record.typeWord}));
        }
    }
    m_run.returnFrames.pop_back();
    if (!m_run.returnFrames.empty())
        return;
    for (const DiagnosticList &found : m_run.returnSlots) {
        for (const Diagnostic &diagnostic : found)
            m_run.returnErrors.add(diagnostic);
    }
    m_run.returnSlots.clear();
}
