// The checks of names: local variables declared twice, names nothing declares, and parameters and
// variables that are never used. They run on the one walk of SemanticChecker::run: each distinct
// name has one entry, which tells at once whether any open scope declares it and when it was
// last used.
#include "SemanticChecker.h"

int SemanticChecker::nameEntry(const QString &name)
{
    const auto it = m_run.nameIndex.constFind(name);
    if (it != m_run.nameIndex.constEnd())
        return *it;
    NameEntry entry;
    entry.name = name;
    entry.known = m_run.globalVariableNames.contains(name) || m_run.componentNames.contains(name)
        || m_run.functionDecls.contains(name) || m_run.classPropertyNames.contains(name)
        || m_run.builtinConstantNames.contains(name) || name.startsWith(QLatin1Char('#'));
    const int index = int(m_run.names.size());
    m_run.names.push_back(std::move(entry));
    m_run.nameIndex.insert(name, index);
    return index;
}

void SemanticChecker::openScope()
{
    m_run.scopeStarts.push_back(int(m_run.scopeNames.size()));
}

void SemanticChecker::closeScope()
{
    const size_t start = size_t(m_run.scopeStarts.back());
    for (size_t i = start; i < m_run.scopeNames.size(); ++i)
        m_run.names[size_t(m_run.scopeNames[i])].scopes.removeLast();
    m_run.scopeNames.resize(start);
    m_run.scopeStarts.pop_back();
}

void SemanticChecker::declareName(const QString &name, const Node *declaration)
{
    const int index = nameEntry(name);
    const int depth = int(m_run.scopeStarts.size());
    NameEntry &entry = m_run.names[size_t(index)];
    if (entry.scopes.isEmpty() || entry.scopes.last().depth != depth) {
        entry.scopes.append(ScopeMark{depth, 0, declaration});
        m_run.scopeNames.push_back(index);
    }
}

// A local variable: the global of the same name, and the earlier ones of its scope.
void SemanticChecker::checkRedefinition(const Node *declaration)
{
    const QString &name = declaration->value;
    if (m_run.globalVariableNames.contains(name))
        m_run.redefinitionErrors.add(lineMessage(lineOf(declaration), QStringLiteral("第 %1 行：变量 %2 在函数体外已定义，不能在函数体内重复定义"), {name}));
    declareName(name);
    ScopeMark &mark = m_run.names[size_t(m_run.nameIndex.value(name))].scopes.last();
    const QString pattern = QStringLiteral("第 %1 行：变量 %2 重复定义");
    if (++mark.declarations == 1) {
        mark.firstDeclaration = declaration;
    } else if (mark.declarations == 2) {
        m_run.redefinitionErrors.add(lineMessage(lineOf(mark.firstDeclaration), pattern, {name}));
        m_run.redefinitionErrors.add(lineMessage(lineOf(declaration), pattern, {name}));
    } else {
        m_run.redefinitionErrors.add(lineMessage(lineOf(declaration), pattern, {name}));
    }
}

bool SemanticChecker::isKnownName(const QString &name)
{
    const NameEntry &entry = m_run.names[size_t(nameEntry(name))];
    return entry.known || !entry.scopes.isEmpty();
}

// A use of a name (never the callee of a call).
void SemanticChecker::checkIdentifier(const Node *identifier)
{
    NameEntry &entry = m_run.names[size_t(nameEntry(identifier->value))];
    entry.lastUse = ++m_run.useClock;
    if (entry.known || !entry.scopes.isEmpty())
        return;
    // Past the cap only the line counts; the suggestion is looked for in the messages shown.
    if (m_run.nameErrors.found.size() >= MaxMessages) {
        m_run.nameErrors.skip(lineOf(identifier));
        return;
    }
    m_run.nameErrors.add(lineMessage(lineOf(identifier), QStringLiteral("第 %1 行：未声明的标识符 %2%3"), {identifier->value, suggestionFor(identifier->value)}));
}

void SemanticChecker::checkGlobalOrder(const Node *identifier)
{
    // A global of a written type takes its value in text order, reading a later one as it is
    // then; a 变量 takes its type from its value, which a later global cannot give where the
    // global is declared.
    if (!m_run.globalInitializer || m_run.globalInitializer->attribute(NodeAttribute::varType) != QLatin1String("auto")
        || m_run.globalInitializer->attribute(NodeAttribute::isClassInstance) == NodeAttribute::trueValue)
        return;
    const QString name = identifier->value.trimmed();
    const Node *declaration = m_run.globalDeclarations.value(name);
    if (!declaration || m_run.globalOrder.value(declaration) <= m_run.globalOrder.value(m_run.globalInitializer))
        return;
    m_run.globalErrors.add(lineMessage(lineOf(identifier), QStringLiteral("第 %1 行：全局变量 %2 的初始值用到了 %3，而 %3 在它后面才声明，这里得不出 %2 的类型：请给 %2 写明类型（如 整数 %2），或把 %3 的声明移到 %2 之前"), {m_run.globalInitializer->value, name}));
}

// Of the names that differ from name only in case, the first in text order among the globals,
// else among the names of the outermost open scope that has any.
QString SemanticChecker::suggestionFor(const QString &name)
{
    const auto smallestInto = [](QString *smallest, const QString &candidate) {
        if (smallest->isEmpty() || candidate < *smallest)
            *smallest = candidate;
    };
    if (!m_run.globalsFolded) {
        for (const QString &global : qAsConst(m_run.globalVariableNames))
            smallestInto(&m_run.globalsByFoldedCase[global.toCaseFolded()], global);
        m_run.globalsFolded = true;
    }
    const QString folded = name.toCaseFolded();
    QString match = m_run.globalsByFoldedCase.value(folded);
    for (size_t scope = 0; match.isEmpty() && scope < m_run.scopeStarts.size(); ++scope) {
        const size_t end = scope + 1 < m_run.scopeStarts.size() ? size_t(m_run.scopeStarts[scope + 1]) : m_run.scopeNames.size();
        for (size_t i = size_t(m_run.scopeStarts[scope]); i < end; ++i) {
            const QString &candidate = m_run.names[size_t(m_run.scopeNames[i])].name;
            if (candidate.toCaseFolded() == folded)
                smallestInto(&match, candidate);
        }
    }
    return match.isEmpty() ? QString() : QStringLiteral("（是否指 %1？）").arg(match);
}

void SemanticChecker::enterUnusedFunction(const Node *function)
{
    UnusedFrame frame;
    frame.function = function;
    for (const Node *child : function->children) {
        if (child && child->type == Parser::Block)
            frame.body = child;
    }
    frame.slot = int(m_run.unusedSlots.size());
    m_run.unusedSlots.emplace_back();
    m_run.unusedFrames.push_back(frame);
}

namespace {

// Parameter nodes carry no line of their own; the function's line points at them.
int parameterLine(const Parser::ASTNode *parameter, const Parser::ASTNode *function)
{
    return parameter->line > 0 ? parameter->line : function->line;
}

} // namespace

// The function's parameters and the variables declared in its body (a nested function's too)
// that no name in its body uses.
void SemanticChecker::closeFunctionBody()
{
    UnusedFrame &frame = m_run.unusedFrames.back();
    const auto usedInBody = [this, &frame](const QString &name) {
        const int index = m_run.nameIndex.value(name, -1);
        return index >= 0 && m_run.names[size_t(index)].lastUse > frame.bodyClock;
    };
    DiagnosticList &warnings = m_run.unusedSlots[size_t(frame.slot)];
    for (const Node *child : frame.function->children) {
        if (child && child->type == Parser::Identifier && !usedInBody(child->value))
            warnings.append(lineMessage(parameterLine(child, frame.function), QStringLiteral("第 %1 行：参数 %2 已声明但未使用"), {child->value}));
    }
    for (size_t i = size_t(frame.localsStart); i < m_run.bodyLocals.size(); ++i) {
        const Node *local = m_run.bodyLocals[i];
        if (!usedInBody(local->value))
            warnings.append(lineMessage(lineOf(local), QStringLiteral("第 %1 行：变量 %2 已声明但未使用"), {local->value}));
    }
    frame.done = true;
    if (--m_run.openBodies == 0)
        m_run.bodyLocals.clear();
}

// Warnings are listed in the order the functions begin, so a nested function's wait for the
// outermost one to end.
void SemanticChecker::leaveUnusedFunction(const Node *function)
{
    const UnusedFrame &frame = m_run.unusedFrames.back();
    if (!frame.done) {
        // Without a body nothing uses the parameters.
        DiagnosticList &warnings = m_run.unusedSlots[size_t(frame.slot)];
        for (const Node *child : function->children) {
            if (child && child->type == Parser::Identifier)
                warnings.append(lineMessage(parameterLine(child, function), QStringLiteral("第 %1 行：参数 %2 已声明但未使用"), {child->value}));
        }
    }
    m_run.unusedFrames.pop_back();
    if (!m_run.unusedFrames.empty())
        return;
    for (const DiagnosticList &warnings : m_run.unusedSlots) {
        for (const Diagnostic &warning : warnings)
            m_run.unusedWarnings.add(warning);
    }
    m_run.unusedSlots.clear();
}

void SemanticChecker::warnUnusedGlobals(const QList<QPair<QString, int>> &globalDeclarations)
{
    for (const auto &declaration : globalDeclarations) {
        const int index = m_run.nameIndex.value(declaration.first, -1);
        if (index < 0 || m_run.names[size_t(index)].lastUse == 0)
            m_run.globalWarnings.add(lineMessage(declaration.second, QStringLiteral("第 %1 行：全局变量 %2 已声明但未使用"), {declaration.first}));
    }
}
