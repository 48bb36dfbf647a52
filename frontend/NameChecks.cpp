// The checks of names: local variables declared twice, names nothing declares, and parameters and
// variables that are never used.
#include "SemanticChecker.h"

#include <algorithm>

namespace {

using Node = Parser::ASTNode;

bool opensScope(const Node *node)
{
    return node->type == Parser::Block || node->type == Parser::FunctionDecl;
}

// The callee of a call is judged by the call checks and is no use of a name.
bool isCallee(const Node *node, const Node *parent)
{
    return parent && parent->type == Parser::Call && !parent->children.isEmpty() && parent->children.first() == node;
}

bool isUse(const Node *node, const Node *parent)
{
    return node->type == Parser::Identifier && !node->value.isEmpty() && !isCallee(node, parent);
}

QStringList sorted(const QSet<QString> &names)
{
    QStringList list = names.values();
    std::sort(list.begin(), list.end());
    return list;
}

QString caseInsensitiveMatch(const QSet<QString> &names, const QString &name)
{
    for (const QString &candidate : sorted(names)) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return QString();
}

struct DeclaredName
{
    QString name;
    int line = 0;
};

void collectLocalsAndUses(const Node *node, const Node *parent, QList<const Node *> *locals, QSet<QString> *used)
{
    if (!node)
        return;
    if (node->type == Parser::VarDecl && !node->value.isEmpty())
        locals->append(node);
    if (isUse(node, parent))
        used->insert(node->value);
    for (const Node *child : node->children)
        collectLocalsAndUses(child, node, locals, used);
}

} // namespace

void SemanticChecker::checkRedefinitions(const Node *node)
{
    if (!node)
        return;
    const bool scope = opensScope(node);
    if (scope)
        m_run.redefinitionScopes.append(QHash<QString, QList<int>>());
    if (node->type == Parser::VarDecl && !node->value.isEmpty() && !m_run.redefinitionScopes.isEmpty()) {
        const QString &name = node->value;
        if (m_run.globalVariableNames.contains(name))
            addError(message(QStringLiteral("第 %1 行：变量 %2 在函数体外已定义，不能在函数体内重复定义"),
                             {QString::number(lineOf(node)), name}));
        QList<int> &lines = m_run.redefinitionScopes.last()[name];
        lines.append(lineOf(node));
        const QString pattern = QStringLiteral("第 %1 行：变量 %2 重复定义");
        if (lines.size() == 2) {
            addError(message(pattern, {QString::number(lines.at(0)), name}));
            addError(message(pattern, {QString::number(lines.at(1)), name}));
        } else if (lines.size() > 2) {
            addError(message(pattern, {QString::number(lineOf(node)), name}));
        }
    }
    for (const Node *child : node->children)
        checkRedefinitions(child);
    if (scope)
        m_run.redefinitionScopes.removeLast();
}

void SemanticChecker::collectClassPropertyNames(const Node *node)
{
    if (!node)
        return;
    if (node->type == Parser::ClassDecl) {
        for (const Node *child : node->children) {
            if (child && child->type == Parser::VarDecl
                && child->attribute(NodeAttribute::classProperty) == NodeAttribute::trueValue)
                m_run.classPropertyNames.insert(child->value);
        }
    }
    for (const Node *child : node->children)
        collectClassPropertyNames(child);
}

bool SemanticChecker::isKnownName(const QString &name) const
{
    if (m_run.globalVariableNames.contains(name) || m_run.componentNames.contains(name) || m_run.functionDecls.contains(name)
        || m_run.classPropertyNames.contains(name) || m_run.builtinConstantNames.contains(name)
        || name.startsWith(QLatin1Char('#')))
        return true;
    for (int i = m_run.declaredNameScopes.size() - 1; i >= 0; --i) {
        if (m_run.declaredNameScopes.at(i).contains(name))
            return true;
    }
    return false;
}

QString SemanticChecker::suggestionFor(const QString &name) const
{
    QString match = caseInsensitiveMatch(m_run.globalVariableNames, name);
    for (int i = 0; match.isEmpty() && i < m_run.declaredNameScopes.size(); ++i)
        match = caseInsensitiveMatch(m_run.declaredNameScopes.at(i), name);
    return match.isEmpty() ? QString() : QStringLiteral("（是否指 %1？）").arg(match);
}

void SemanticChecker::checkUndeclaredIdentifiers(const Node *node, const Node *parent)
{
    if (!node)
        return;
    const bool scope = opensScope(node);
    if (scope) {
        m_run.declaredNameScopes.append(QSet<QString>());
        if (node->type == Parser::FunctionDecl) {
            for (const Node *child : node->children) {
                if (child && child->type == Parser::Identifier)
                    m_run.declaredNameScopes.last().insert(child->value);
            }
        }
        // The index and element names of 遍历 are known inside its body.
        if (parent && parent->type == Parser::ForEach && parent->children.last() == node) {
            for (const QString &key : {NodeAttribute::indexVar, NodeAttribute::elementVar}) {
                const QString name = parent->attribute(key);
                if (!name.isEmpty())
                    m_run.declaredNameScopes.last().insert(name);
            }
        }
    }
    if (node->type == Parser::VarDecl && !node->value.isEmpty() && !m_run.declaredNameScopes.isEmpty())
        m_run.declaredNameScopes.last().insert(node->value);
    if (node->type == Parser::Identifier && !node->value.isEmpty() && !isCallee(node, parent)
        && !isKnownName(node->value)) {
        addError(message(QStringLiteral("第 %1 行：未声明的标识符 %2%3"),
                         {QString::number(lineOf(node)), node->value, suggestionFor(node->value)}));
    }
    for (const Node *child : node->children)
        checkUndeclaredIdentifiers(child, node);
    if (scope)
        m_run.declaredNameScopes.removeLast();
}

void SemanticChecker::collectUsedGlobalNames(const Node *node, const Node *parent, QSet<QString> *used) const
{
    if (!node)
        return;
    if (isUse(node, parent))
        used->insert(node->value);
    for (const Node *child : node->children)
        collectUsedGlobalNames(child, node, used);
}

void SemanticChecker::checkUnusedVariables(const Node *node)
{
    if (!node)
        return;
    if (node->type == Parser::FunctionDecl) {
        QList<DeclaredName> parameters;
        const Node *body = nullptr;
        for (const Node *child : node->children) {
            if (!child)
                continue;
            // Parameter nodes carry no line of their own; the function's line points at them.
            if (child->type == Parser::Identifier)
                parameters.append({child->value, child->line > 0 ? child->line : node->line});
            else if (child->type == Parser::Block)
                body = child;
        }
        QList<const Node *> locals;
        QSet<QString> used;
        if (body)
            collectLocalsAndUses(body, nullptr, &locals, &used);
        for (const DeclaredName &parameter : qAsConst(parameters)) {
            if (!used.contains(parameter.name))
                m_run.warnings->append(message(QStringLiteral("第 %1 行：参数 %2 已声明但未使用"),
                                           {QString::number(parameter.line), parameter.name}));
        }
        for (const Node *local : qAsConst(locals)) {
            if (!used.contains(local->value))
                m_run.warnings->append(message(QStringLiteral("第 %1 行：变量 %2 已声明但未使用"),
                                           {QString::number(lineOf(local)), local->value}));
        }
    }
    for (const Node *child : node->children)
        checkUnusedVariables(child);
}
