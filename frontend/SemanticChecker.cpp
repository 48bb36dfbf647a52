// The check driver: gathers the tables of one run and runs the walkers in their fixed order.
#include "SemanticChecker.h"

#include "TextDump.h"
#include "TreeWalk.h"

#include <vector>

namespace {

QString normalizedKC(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC);
}

// The first line in node's subtree in source order; 0 when there is none.
int firstLineIn(const Parser::ASTNode *node)
{
    std::vector<const Parser::ASTNode *> pending{node};
    while (!pending.empty()) {
        const Parser::ASTNode *next = pending.back();
        pending.pop_back();
        if (!next)
            continue;
        if (next->line != 0)
            return next->line;
        for (auto it = next->children.crbegin(); it != next->children.crend(); ++it)
            pending.push_back(*it);
    }
    return 0;
}

// Records, for every node without a line, the first line in its subtree in source order (0 when
// there is none).
void recordFirstLines(const Parser::ASTNode *root, QHash<const Parser::ASTNode *, int> *lines)
{
    walkTree(root, [](const Parser::ASTNode *, const Parser::ASTNode *) {},
             [lines](const Parser::ASTNode *node) {
                 if (node->line != 0)
                     return;
                 int first = 0;
                 for (const Parser::ASTNode *child : node->children) {
                     if (child)
                         first = child->line != 0 ? child->line : lines->value(child);
                     if (first != 0)
                         break;
                 }
                 lines->insert(node, first);
             });
}

// A node whose subtree holds no line takes that of the nearest enclosing node with one.
void fillLinesFromEnclosing(const Parser::ASTNode *root, QHash<const Parser::ASTNode *, int> *lines)
{
    walkTree(root, [lines](const Parser::ASTNode *node, const Parser::ASTNode *parent) {
        if (node->line != 0)
            return;
        int &recorded = (*lines)[node];
        if (recorded == 0 && parent)
            recorded = parent->line != 0 ? parent->line : lines->value(parent);
    });
}

bool isGlobalDeclaration(const Parser::ASTNode *node)
{
    return node && node->type == Parser::VarDecl && !node->value.isEmpty();
}

} // namespace

CommandSyntax lookupBuiltinCommand(const CommandLookup &lookup, const QString &name)
{
    const QString key = name.trimmed();
    const QString normalized = normalizedKC(key);
    if (lookup.library) {
        CommandSyntax result = lookup.library->libraryCommand(key);
        if (result.name.isEmpty())
            result = lookup.library->libraryCommand(normalized);
        if (!result.name.isEmpty())
            return result;
    }
    if (lookup.builtins) {
        if (lookup.builtins->contains(key))
            return lookup.builtins->command(key);
        if (lookup.builtins->contains(normalized))
            return lookup.builtins->command(normalized);
    }
    return CommandSyntax();
}

SemanticChecker::SemanticChecker(const SemanticCheckContext &context)
    : m_context(context)
{
}

QString SemanticChecker::message(const QString &pattern, const QStringList &values)
{
    QString result;
    result.reserve(pattern.size() + 32);
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const int index = pattern.at(i + 1).digitValue();
            if (index >= 1 && index <= values.size()) {
                result += values.at(index - 1);
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

QStringList SemanticChecker::run(const Node *root, QStringList *warnings)
{
    m_run = RunState();
    if (!root)
        return {};
    m_run.warnings = warnings;
    m_run.root = root;

    if (const ClassRegistryMap *registry = m_context.parseHelperRegistry()) {
        for (auto it = registry->constBegin(); it != registry->constEnd(); ++it)
            m_run.classRegistry.insert(it.key(), it.value());
    }
    const ClassRegistryMap *ownRegistry = m_context.ownParserRegistry();
    if (ownRegistry) {
        for (auto it = ownRegistry->constBegin(); it != ownRegistry->constEnd(); ++it)
            m_run.classRegistry.insert(it.key(), it.value());
    }

    const BuiltinCommandTable &builtins = m_context.builtinCommands();
    m_run.builtinConstantNames = builtins.constantNames();
    m_run.commandLookup = CommandLookup{&m_context, &builtins};

    collectFunctionDefinitions(root);

    const QMap<QString, QSet<QString>> windows = m_context.windowComponentNames();
    for (const QSet<QString> &names : windows)
        m_run.componentNames.unite(names);
    m_run.componentTypeWords = m_context.componentTypeNames();

    checkCalls(root);

    QList<QPair<QString, int>> globalDeclarations;
    QMap<QString, QList<int>> globalDeclarationLines;
    for (const Node *child : root->children) {
        if (!isGlobalDeclaration(child))
            continue;
        m_run.globalVariableNames.insert(child->value);
        globalDeclarations.append({child->value, child->line});
        globalDeclarationLines[child->value].append(child->line);
    }
    for (auto it = globalDeclarationLines.constBegin(); it != globalDeclarationLines.constEnd(); ++it) {
        if (it.value().size() < 2)
            continue;
        for (int line : it.value())
            addError(message(QStringLiteral("第 %1 行：全局变量 %2 重复定义"), {QString::number(line), it.key()}));
    }

    checkRedefinitions(root);

    if (ownRegistry) {
        for (const Parser::ClassInfo &info : *ownRegistry) {
            for (auto it = info.properties.constBegin(); it != info.properties.constEnd(); ++it)
                m_run.classPropertyNames.insert(it.key());
        }
    }
    if (m_run.classPropertyNames.isEmpty())
        collectClassPropertyNames(root);
    checkUndeclaredIdentifiers(root);

    checkReturnStatements(root);

    if (m_run.warnings) {
        QSet<QString> used;
        collectUsedGlobalNames(root, &used);
        for (const auto &declaration : qAsConst(globalDeclarations)) {
            if (!used.contains(declaration.first))
                addWarning(message(QStringLiteral("第 %1 行：全局变量 %2 已声明但未使用"),
                                   {QString::number(declaration.second), declaration.first}));
        }
        checkUnusedVariables(root);
        if (m_run.droppedWarnings > 0)
            m_run.warnings->append(
                Parser::moreMessagesLine(m_run.firstDroppedWarningLine, m_run.droppedWarnings, QStringLiteral("警告")));
    }
    if (m_run.droppedErrors > 0)
        m_run.errors.append(Parser::moreMessagesLine(m_run.firstDroppedErrorLine, m_run.droppedErrors, QStringLiteral("错误")));
    return m_run.errors;
}

namespace {

// The N of a message that begins "第 N 行：".
int lineOfMessage(const QString &text)
{
    const int start = text.indexOf(QLatin1Char(' ')) + 1;
    const int end = text.indexOf(QLatin1Char(' '), start);
    return start > 0 && end > start ? text.mid(start, end - start).toInt() : 0;
}

} // namespace

void SemanticChecker::addError(const QString &text)
{
    if (m_run.errors.size() < MaxMessages) {
        m_run.errors.append(text);
        return;
    }
    if (m_run.droppedErrors++ == 0)
        m_run.firstDroppedErrorLine = lineOfMessage(text);
}

void SemanticChecker::addWarning(const QString &text)
{
    if (m_run.warnings->size() < MaxMessages) {
        m_run.warnings->append(text);
        return;
    }
    if (m_run.droppedWarnings++ == 0)
        m_run.firstDroppedWarningLine = lineOfMessage(text);
}

QString SemanticChecker::memberKey(const Parser::ClassInfo &info, const QString &name)
{
    auto it = m_run.memberIndexes.find(info.name);
    if (it == m_run.memberIndexes.end())
        it = m_run.memberIndexes.insert(info.name, ClassRegistry::memberIndex(info));
    return ClassRegistry::memberKey(info, *it, name);
}

const SemanticChecker::ParsedSyntax &SemanticChecker::parsedSyntax(const QString &syntax)
{
    auto it = m_run.parsedSyntaxes.find(syntax);
    if (it != m_run.parsedSyntaxes.end())
        return *it;
    ParsedSyntax parsed;
    parsed.parameters = parseSyntaxParameters(syntax);
    parsed.forms = unescapeNewlines(syntax);
    syntaxArgumentRange(parsed.forms, &parsed.minArgs, &parsed.maxArgs, &parsed.variadic);
    if (syntax.contains(QStringLiteral("...")))
        parsed.variadic = true;
    return *m_run.parsedSyntaxes.insert(syntax, parsed);
}

int SemanticChecker::lineOf(const Node *node)
{
    if (const int first = firstLineIn(node))
        return first;
    // Nothing below node has a line (a type word used as a name, a lone literal): the enclosing
    // nodes are indexed once per run, on the first such question.
    if (!m_run.linesIndexed) {
        recordFirstLines(m_run.root, &m_run.lines);
        fillLinesFromEnclosing(m_run.root, &m_run.lines);
        m_run.linesIndexed = true;
    }
    return m_run.lines.value(node);
}

void SemanticChecker::collectFunctionDefinitions(const Node *root)
{
    walkTree(root, [this](const Node *node, const Node *) {
        if (node->type != Parser::FunctionDecl)
            return;
        const QString name = node->value.trimmed();
        if (node->attribute(NodeAttribute::classMethod) == NodeAttribute::trueValue) {
            const QString className = node->attribute(NodeAttribute::className);
            if (!className.isEmpty()) {
                m_run.classMethodDecls[className].insert(name, node);
                if (name == QStringLiteral("构造"))
                    m_run.constructorDecls.insert(className, node);
            }
        } else if (!name.contains(QLatin1Char('.')) && name != QStringLiteral("主函数")) {
            m_run.functionDecls[name].append(node);
        }
    });
}

QString semanticCheckJson(const QStringList &errors, const QStringList &warnings)
{
    const auto list = [](const QStringList &texts) {
        QStringList quoted;
        for (const QString &text : texts)
            quoted.append(TextDump::jsonString(text));
        return QLatin1Char('[') + quoted.join(QLatin1Char(',')) + QLatin1Char(']');
    };
    return QStringLiteral("{\"errors\":") + list(errors) + QStringLiteral(",\"warnings\":") + list(warnings)
        + QStringLiteral("}\n");
}
