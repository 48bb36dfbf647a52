// The checks of names: local variables declared twice, names nothing declares, and parameters and
// variables that are never used.
#include "SemanticChecker.h"
#include "TreeWalk.h"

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

struct DeclaredName
{
    QString name;
    int line = 0;
};

void collectLocalsAndUses(const Node *root, QList<const Node *> *locals, QSet<QString> *used)
{
    walkTree(root, [locals, used](const Node *node, const Node *parent) {
        if (node->type == Parser::VarDecl && !node->value.isEmpty())
            locals->append(node);
        if (isUse(node, parent))
            used->insert(node->value);
    });
}

} // namespace

void SemanticChecker::checkRedefinitions(const Node *root)
{
    const auto enter = [this](const Node *node, const Node *) {
        if (opensScope(node))
            m_run.redefinitionScopes.append(QHash<QString, QList<int>>());
        if (node->type != Parser::VarDecl || node->value.isEmpty() || m_run.redefinitionScopes.isEmpty())
            return;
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
    };
    const auto leave = [this](const Node *node) {
        if (opensScope(node))
            m_run.redefinitionScopes.removeLast();
    };
    walkTree(root, enter, leave);
}

void SemanticChecker::collectClassPropertyNames(const Node *root)
{
    walkTree(root, [this](const Node *node, const Node *) {
        if (node->type != Parser::ClassDecl)
            return;
        for (const Node *child : node->children) {
            if (child && child->type == Parser::VarDecl
                && child->attribute(NodeAttribute::classProperty) == NodeAttribute::trueValue)
                m_run.classPropertyNames.insert(child->value);
        }
    });
}

bool SemanticChecker::isKnownName(const QString &name) const
{
    if (m_run.globalVariableNames.contains(name) || m_run.componentNames.contains(name) || m_run.functionDecls.contains(name)
        || m_run.classPropertyNames.contains(name) || m_run.builtinConstantNames.contains(name)
        || name.startsWith(QLatin1Char('#')))
        return true;
    for (int i = m_run.declaredNameScopes.size() - 1; i >= 0; --i) {
        if (m_run.declaredNameScopes.at(i).names.contains(name))
            return true;
    }
    return false;
}

void SemanticChecker::NameScope::insert(const QString &name)
{
    if (names.contains(name))
        return;
    names.insert(name);
    // Of the names that differ only in case, the first in text order is the suggestion.
    QString &smallest = byFoldedCase[name.toCaseFolded()];
    if (smallest.isEmpty() || name < smallest)
        smallest = name;
}

QString SemanticChecker::suggestionFor(const QString &name) const
{
    const QString folded = name.toCaseFolded();
    QString match = m_run.globalNames.byFoldedCase.value(folded);
    for (int i = 0; match.isEmpty() && i < m_run.declaredNameScopes.size(); ++i)
        match = m_run.declaredNameScopes.at(i).byFoldedCase.value(folded);
    return match.isEmpty() ? QString() : QStringLiteral("（是否指 %1？）").arg(match);
}

void SemanticChecker::checkUndeclaredIdentifiers(const Node *root)
{
    for (const QString &name : qAsConst(m_run.globalVariableNames))
        m_run.globalNames.insert(name);
    const auto enter = [this](const Node *node, const Node *parent) {
        if (opensScope(node)) {
            m_run.declaredNameScopes.append(NameScope());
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
    };
    const auto leave = [this](const Node *node) {
        if (opensScope(node))
            m_run.declaredNameScopes.removeLast();
    };
    walkTree(root, enter, leave);
}

void SemanticChecker::collectUsedGlobalNames(const Node *root, QSet<QString> *used) const
{
    walkTree(root, [used](const Node *node, const Node *parent) {
        if (isUse(node, parent))
            used->insert(node->value);
    });
}

void SemanticChecker::checkUnusedVariables(const Node *root)
{
    walkTree(root, [this](const Node *node, const Node *) {
        if (node->type != Parser::FunctionDecl)
            return;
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
            collectLocalsAndUses(body, &locals, &used);
        for (const DeclaredName &parameter : qAsConst(parameters)) {
            if (!used.contains(parameter.name))
                addWarning(message(QStringLiteral("第 %1 行：参数 %2 已声明但未使用"),
                                   {QString::number(parameter.line), parameter.name}));
        }
        for (const Node *local : qAsConst(locals)) {
            if (!used.contains(local->value))
                addWarning(message(QStringLiteral("第 %1 行：变量 %2 已声明但未使用"),
                                   {QString::number(lineOf(local)), local->value}));
        }
    });
}
