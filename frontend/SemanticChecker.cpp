// The check driver: gathers the tables of one run and runs the walkers in their fixed order.
#include "SemanticChecker.h"

#include "TextDump.h"
#include "TreeWalk.h"

#include <vector>

namespace {

// NFKC folds compatibility forms into their plain ones, so a full-width Ａ and an ordinary A
// compare equal afterwards.
QString normalizedKC(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC);
}

// The first line in node's subtree in source order; 0 when there is none.
int firstLineIn(const Parser::ASTNode *node)
{
    int line = 0;
    // The callback asks to go on only while the line is still 0, so the first non-zero line is the
    // one kept.
    visitTree(node, [&line](const Parser::ASTNode *next) {
        line = next->line;
        return line == 0;
    });
    return line;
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
    // This works on entering, so a parent's entry is final before its children read it and a line
    // passes down through several levels that have none. It needs the zeros left by
    // recordFirstLines().
    walkTree(root, [lines](const Parser::ASTNode *node, const Parser::ASTNode *parent) {
        if (node->line != 0)
            return;
        // The reference stays valid below because value() only reads the hash; an insertion at
        // that point could move the entry.
        int &recorded = (*lines)[node];
        if (recorded == 0 && parent)
            recorded = parent->line != 0 ? parent->line : lines->value(parent);
    });
}

bool isGlobalDeclaration(const Parser::ASTNode *node)
{
    return node && node->type == Parser::VarDecl && !node->value.isEmpty();
}

// A method of a class: there a plain name may call another method of the same class.
bool isMethod(const Parser::ASTNode *node)
{
    return !node->attribute(NodeAttribute::className).isEmpty()
        && node->attribute(NodeAttribute::classMethod) == QLatin1String("true");
}

} // namespace

// The library is asked first, under the trimmed name and then its NFKC form, and only then the
// built-in table in the same way. A library command found by its normalized name thus wins over a
// built-in one that matches as written. Either source may be null; a result with an empty name
// means not found.
CommandSyntax lookupBuiltinCommand(const CommandLookup &lookup, const QString &name)
{
    const QString key = name.trimmed();
    // The NFKC form only for a name not found as written.
    QString normalized;
    // A flag of its own records that the form was computed, so library and built-in lookups share
    // one normalization and a name found as written costs none.
    bool normalizedKnown = false;
    const auto normalizedKey = [&]() -> const QString & {
        if (!normalizedKnown) {
            normalized = normalizedKC(key);
            normalizedKnown = true;
        }
        return normalized;
    };
    if (lookup.library) {
        CommandSyntax result = lookup.library->libraryCommand(key);
        if (result.name.isEmpty())
            result = lookup.library->libraryCommand(normalizedKey());
        if (!result.name.isEmpty())
            return result;
    }
    if (lookup.builtins) {
        if (lookup.builtins->contains(key))
            return lookup.builtins->command(key);
        if (lookup.builtins->contains(normalizedKey()))
            return lookup.builtins->command(normalizedKey());
    }
    return CommandSyntax();
}

SemanticChecker::SemanticChecker(const SemanticCheckContext &context)
    : m_context(context)
{
}

// Fills %1 to %9 in a single pass, so a value that itself contains "%2" is copied and not expanded
// again. Only one digit is read: "%12" is the first value followed by a 2. A placeholder without a
// matching value, or a lone %, stays in the text.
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
    // A fresh list is used because check() counts what its list already holds against MaxMessages;
    // texts the caller gathered earlier would otherwise take up room. Without a warnings list,
    // check() gets null and gathers no warnings.
    DiagnosticList found;
    const QStringList errors = diagnosticTexts(check(root, warnings ? &found : nullptr));
    if (warnings)
        warnings->append(diagnosticTexts(found));
    return errors;
}

// The pattern must begin with the line prefix. It is cut off here because the line is handed to
// the Diagnostic separately. Q_ASSERT tests this in debug builds only; elsewhere a pattern without
// the prefix would lose its first characters.
Diagnostic SemanticChecker::lineMessage(int line, const QString &pattern, const QStringList &values)
{
    static const QString prefix = QStringLiteral("第 %1 行：");
    Q_ASSERT(pattern.startsWith(prefix));
    return Diagnostic::atLine(line, message(pattern.mid(prefix.size()), QStringList{QString::number(line)} + values));
}

// Tables come first, then the checks on whole declarations, then one walk over the tree, and last
// the joining of the message lists. The walk relies on the tables being complete, since a function
// may be used above the place where it is declared. A null root gives an empty result.
DiagnosticList SemanticChecker::check(const Node *root, DiagnosticList *warnings)
{
    // Starting from a new RunState keeps names, frames and cached indexes of an earlier tree out
    // of this run, so one checker can serve several trees.
    m_run = RunState();
    if (!root)
        return {};
    m_run.warnings = warnings;
    m_run.root = root;
    m_run.helperRegistry = m_context.parseHelperRegistry();
    m_run.ownRegistry = m_context.ownParserRegistry();

    const BuiltinCommandTable &builtins = m_context.builtinCommands();
    m_run.builtinConstantNames = builtins.constantNames();
    m_run.commandLookup = CommandLookup{&m_context, &builtins};

    if (m_run.ownRegistry) {
        for (const Parser::ClassInfo &info : *m_run.ownRegistry) {
            for (auto it = info.properties.constBegin(); it != info.properties.constEnd(); ++it)
                m_run.classPropertyNames.insert(it.key());
        }
    }
    // The class declarations in the tree supply property names only when the build's own registry
    // gave none. Functions, methods and constructors are collected in either case.
    collectDefinitions(root, m_run.classPropertyNames.isEmpty());

    const QMap<QString, QSet<QString>> windows = m_context.windowComponentNames();
    for (const QSet<QString> &names : windows)
        m_run.componentNames.unite(names);
    m_run.componentTypeWords = m_context.componentTypeNames();

    QList<QPair<QString, int>> globalDeclarations;
    QMap<QString, QList<int>> globalDeclarationLines;
    for (const Node *child : root->children) {
        if (!isGlobalDeclaration(child))
            continue;
        // The number is the global's place among the global declarations, starting at 0. It is
        // keyed by node, so two declarations of one name have different places, while
        // globalDeclarations below keeps only the first of them.
        m_run.globalOrder.insert(child, m_run.globalOrder.size());
        m_run.globalVariableNames.insert(child->value);
        if (!m_run.globalDeclarations.contains(child->value))
            m_run.globalDeclarations.insert(child->value, child);
        globalDeclarations.append({child->value, child->line});
        rememberDeclaredKind(child);
        globalDeclarationLines[child->value].append(child->line);
    }
    for (auto it = globalDeclarationLines.constBegin(); it != globalDeclarationLines.constEnd(); ++it) {
        if (it.value().size() < 2)
            continue;
        for (int line : it.value())
            m_run.globalErrors.add(lineMessage(line, QStringLiteral("第 %1 行：全局变量 %2 重复定义"), {it.key()}));
    }

    checkFunctionRedefinitions(root);
    checkNestedFunctions(root);

    walkTree(
        root, [this](const Node *node, const Node *parent) { enterNode(node, parent); },
        [this](const Node *node) { leaveNode(node); });

    DiagnosticList errors;
    int dropped = 0;
    int firstDroppedLine = 0;
    // The order of this list is the order of the result: errors are grouped by kind of check, not
    // sorted by line. When the total passes MaxMessages, the later kinds are the ones cut.
    for (const MessageList *list : {&m_run.callErrors, &m_run.globalErrors, &m_run.functionErrors, &m_run.redefinitionErrors,
                                    &m_run.nameErrors, &m_run.returnErrors})
        appendCapped(&errors, &dropped, &firstDroppedLine, *list);
    if (m_run.warnings) {
        // Runs after the walk because only then have all uses of the globals been seen. The list
        // passed holds the declarations in source order, repeated names included.
        warnUnusedGlobals(globalDeclarations);
        int droppedWarnings = 0;
        int firstDroppedWarningLine = 0;
        for (const MessageList *list : {&m_run.globalWarnings, &m_run.unusedWarnings})
            appendCapped(m_run.warnings, &droppedWarnings, &firstDroppedWarningLine, *list);
        if (droppedWarnings > 0)
            m_run.warnings->append(Parser::moreMessagesLine(firstDroppedWarningLine, droppedWarnings, QStringLiteral("警告")));
        // Marks the whole list, the closing line about further messages included, so this has to
        // follow the last append.
        for (Diagnostic &warning : *m_run.warnings)
            warning.severity = Diagnostic::Warning;
    }
    // The summary line is appended past the cap, so a full result holds MaxMessages + 1 entries.
    if (dropped > 0)
        errors.append(Parser::moreMessagesLine(firstDroppedLine, dropped, QStringLiteral("错误")));
    return errors;
}

// Called before a node's children are walked; leaveNode() undoes afterwards what is opened here.
// Scopes, the method class, return frames and unused frames depend on this pairing, so a case that
// opens something needs its counterpart there.
void SemanticChecker::enterNode(const Node *node, const Node *parent)
{
    checkWrittenForm(node);
    switch (node->type) {
    case Parser::FunctionDecl:
        if (isMethod(node)) {
            m_run.methodClass = node->attribute(NodeAttribute::className);
            checkConstructorDefaults(node);
        }
        // This scope holds the parameters, which are the Identifier children of the function. The
        // body block opens a second scope inside it. Array parameters are marked for plain
        // functions only; for a method the list is left empty.
        openScope();
        {
            const QStringList arrays = isMethod(node) ? QStringList() : arrayParameters(node);
            for (const Node *child : node->children) {
                if (child && child->type == Parser::Identifier) {
                    declareName(child->value, child);
                    if (arrays.contains(child->value.trimmed()))
                        m_run.arrayParameterNodes.insert(child);
                }
            }
        }
        enterReturnFunction(node);
        if (m_run.warnings)
            enterUnusedFunction(node);
        break;
    case Parser::Block:
        openScope();
        // The index and element names of 遍历 are the variables of those names in scope, which the
        // loop assigns; a name that nothing declares is the loop's own, known inside its body.
        if (parent && parent->type == Parser::ForEach && parent->children.last() == node) {
            for (const QString &key : {NodeAttribute::indexVar, NodeAttribute::elementVar}) {
                const QString name = parent->attribute(key);
                if (!name.isEmpty() && !isKnownName(name))
                    declareName(name);
            }
        }
        // A function's body is told from other blocks by comparing nodes. The current use clock
        // and the size of bodyLocals are noted on entry, so the locals from localsStart on are
        // those declared since this body began.
        if (!m_run.unusedFrames.empty() && m_run.unusedFrames.back().body == node) {
            UnusedFrame &frame = m_run.unusedFrames.back();
            frame.bodyClock = m_run.useClock;
            frame.localsStart = int(m_run.bodyLocals.size());
            ++m_run.openBodies;
        }
        break;
    case Parser::VarDecl:
        // Set while the walk is inside the declaration of a global, and cleared by leaveNode() on
        // that same node. Declarations deeper in the tree leave it alone.
        if (parent == m_run.root && m_run.globalOrder.contains(node))
            m_run.globalInitializer = node;
        rememberDeclaredKind(node);
        checkAssignmentAndDeclaration(node, parent);
        if (!node->value.isEmpty()) {
            // Outside any scope nothing is declared here; check() has already reported repeated
            // globals. Inside one, checkRedefinition() comes before declareName(), so that it sees
            // the scope without the new name.
            if (!m_run.scopeStarts.empty()) {
                checkRedefinition(node);
                declareName(node->value);
            }
            if (m_run.openBodies > 0)
                m_run.bodyLocals.push_back(node);
        }
        break;
    case Parser::Assign:
        checkAssignmentAndDeclaration(node, parent);
        checkCompoundAssignment(node);
        break;
    case Parser::ArrayLiteral:
        checkArrayLiteralElements(node);
        break;
    case Parser::Binary:
    case Parser::Unary:
        checkArrayOperands(node, parent);
        break;
    case Parser::Index:
        checkAnyIndex(node);
        break;
    case Parser::Call:
        checkCall(node, parent);
        break;
    case Parser::Member:
        checkComponentMember(node, parent);
        break;
    case Parser::Identifier:
        // The callee of a call is judged by the call checks and is no use of a name.
        if (!node->value.isEmpty()
            && !(parent && parent->type == Parser::Call && !parent->children.isEmpty() && parent->children.first() == node)) {
            checkIdentifier(node);
            checkGlobalOrder(node);
        }
        break;
    case Parser::Return:
        recordReturn(node);
        break;
    case Parser::ForEach:
        checkForEachVariables(node);
        break;
    default:
        break;
    }
}

// 遍历 assigns a variable of its index or element name that is in scope: the index must be able
// to count, and the element to take a value out of an array.
void SemanticChecker::checkForEachVariables(const Node *forEach)
{
    using Type = TypeWords::Type;
    // The two roles differ in what they refuse: text and logical variables cannot count, but can
    // take an element. Array and byte set variables are refused for both. Types outside the lists
    // pass, while an object of a class is refused in either role by the className test below.
    const struct
    {
        const QString &key;
        QList<Type> refused;
        const char *pattern;
    } roles[] = {
        {NodeAttribute::indexVar,
         {Type::Text, Type::Logical, Type::Array, Type::Array2D, Type::Array3D, Type::ByteArray},
         "第 %1 行：遍历的下标变量「%2」是%3，而下标是数字：请用整数变量，或换一个没有声明过的名字"},
        {NodeAttribute::elementVar,
         {Type::Array, Type::Array2D, Type::Array3D, Type::ByteArray},
         "第 %1 行：遍历的元素变量「%2」是%3，放不下数组的一个元素：请用文本、数字、逻辑或通用变量，或换一个没有声明过的名字"},
    };
    for (const auto &role : roles) {
        const QString name = forEach->attribute(role.key).trimmed();
        if (name.isEmpty() || !isKnownName(name))
            continue;
        // A temporary Identifier lets operandKind() judge the name as if it were used at the loop.
        // It is not part of the tree, so the message takes its line from forEach.
        const Node use(Parser::Identifier, name, forEach->line);
        const OperandKind kind = operandKind(&use);
        QString what = kind.className.isEmpty() ? QString() : QStringLiteral("类「%1」的对象").arg(kind.className);
        if (what.isEmpty() && role.refused.contains(kind.type))
            what = TypeWords::word(kind.type);
        if (!what.isEmpty())
            m_run.callErrors.add(lineMessage(lineOf(forEach), QString::fromUtf8(role.pattern), {name, what}));
    }
}

void SemanticChecker::leaveNode(const Node *node)
{
    switch (node->type) {
    case Parser::FunctionDecl:
        if (isMethod(node))
            m_run.methodClass.clear();
        closeScope();
        // Called for each function, though enterReturnFunction() opens no frame for 主函数 or a name
        // with a dot. The callee compares the function with its top frame and returns when they
        // differ.
        leaveReturnFunction(node);
        if (m_run.warnings)
            leaveUnusedFunction(node);
        break;
    case Parser::Block:
        closeScope();
        if (!m_run.unusedFrames.empty() && m_run.unusedFrames.back().body == node)
            closeFunctionBody();
        break;
    case Parser::VarDecl:
        if (node == m_run.globalInitializer)
            m_run.globalInitializer = nullptr;
        break;
    default:
        break;
    }
}

void SemanticChecker::MessageList::add(const Diagnostic &diagnostic)
{
    if (found.size() < MaxMessages)
        found.append(diagnostic);
    else
        skip(diagnostic.line);
}

// Counts a message that found no room and remembers only the line of the first one, for the
// summary line at the end.
void SemanticChecker::MessageList::skip(int line)
{
    if (dropped++ == 0)
        firstDroppedLine = line;
}

// A list holds its first MaxMessages texts, so the texts of the lists joined in order, capped
// again, are those a single capped list would have taken.
void SemanticChecker::appendCapped(DiagnosticList *out, int *dropped, int *firstDroppedLine, const MessageList &list)
{
    // Example with a cap of 3: if out holds 2 texts and the list has 3 texts plus 2 dropped, one
    // text is appended and dropped grows by 2 and then by 2 more, to 4.
    for (const Diagnostic &diagnostic : list.found) {
        if (out->size() < MaxMessages) {
            out->append(diagnostic);
        } else if ((*dropped)++ == 0) {
            *firstDroppedLine = diagnostic.line;
        }
    }
    if (list.dropped > 0) {
        // Still 0 only if all kept texts found room, in this list and the earlier ones. Then the
        // first message lost is the one this list dropped itself; otherwise the line already noted
        // is the earlier one and must stay.
        if (*dropped == 0)
            *firstDroppedLine = list.firstDroppedLine;
        *dropped += list.dropped;
    }
}

// The build's own registry is asked first, so its version of a class hides the helper's. The
// result points into the registry and is valid only as long as that entry is; null means that
// neither knows the name.
const Parser::ClassInfo *SemanticChecker::findClass(const QString &name) const
{
    for (const ClassRegistryMap *registry : {m_run.ownRegistry, m_run.helperRegistry}) {
        if (!registry)
            continue;
        const auto it = registry->constFind(name);
        if (it != registry->constEnd())
            return &it.value();
    }
    return nullptr;
}

// The member index is built once per class and run, on the first question about it. The cache goes
// by info.name, so two ClassInfo objects of the same name share the index of whichever came first.
QString SemanticChecker::memberKey(const Parser::ClassInfo &info, const QString &name)
{
    auto it = m_run.memberIndexes.find(info.name);
    if (it == m_run.memberIndexes.end())
        it = m_run.memberIndexes.insert(info.name, ClassRegistry::memberIndex(info));
    return ClassRegistry::memberKey(info, *it, name);
}

int SemanticChecker::lineOf(const Node *node)
{
    if (const int first = firstLineIn(node))
        return first;
    // Nothing below node has a line (a type word used as a name, a lone literal): the enclosing
    // nodes are indexed once per run, on the first such question.
    if (!m_run.linesIndexed) {
        // The order matters: the first pass records 0 for nodes with no line below them, and the
        // second replaces just those zeros. A node that has no line around it either still gives
        // 0.
        recordFirstLines(m_run.root, &m_run.lines);
        fillLinesFromEnclosing(m_run.root, &m_run.lines);
        m_run.linesIndexed = true;
    }
    return m_run.lines.value(node);
}

// The visitor returns true throughout, so the visit goes on below classes and functions and also
// reaches methods and nested functions.
void SemanticChecker::collectDefinitions(const Node *root, bool classProperties)
{
    visitTree(root, [this, classProperties](const Node *node) {
        if (node->type == Parser::ClassDecl && classProperties) {
            for (const Node *child : node->children) {
                if (child && child->type == Parser::VarDecl
                    && child->attribute(NodeAttribute::classProperty) == NodeAttribute::trueValue)
                    m_run.classPropertyNames.insert(child->value);
            }
            return true;
        }
        if (node->type != Parser::FunctionDecl)
            return true;
        const QString name = node->value.trimmed();
        if (node->attribute(NodeAttribute::classMethod) == NodeAttribute::trueValue) {
            const QString className = node->attribute(NodeAttribute::className);
            if (!className.isEmpty()) {
                m_run.classMethodDecls[className].insert(name, node);
                if (name == QStringLiteral("构造"))
                    m_run.constructorDecls.insert(className, node);
            }
        } else if (!name.contains(QLatin1Char('.')) && name != QStringLiteral("主函数")) {
            // Appending keeps all declarations of a name, in the order visited. 主函数 and names with
            // a dot are left out, and so are methods, which are filed under their class above, or
            // nowhere when the class name is empty.
            m_run.functionDecls[name].append(node);
        }
        return true;
    });
}

// Builds one object on a single line, ended by a newline. Each text goes through
// TextDump::jsonString(); an empty list becomes [].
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

QString semanticCheckJson(const QStringList &errors, const QStringList &warnings, const DiagnosticList &diagnostics)
{
    QString json = semanticCheckJson(errors, warnings);
    QStringList objects;
    for (const Diagnostic &diagnostic : diagnostics)
        objects.append(diagnosticJson(diagnostic));
    // The text ends in "}" and a newline, so size() - 2 is the place just before the closing
    // brace. With three empty lists the result is {"errors":[],"warnings":[],"diagnostics":[]}.
    // The overload above must keep that two-character ending, or this insertion lands in the wrong
    // place.
    json.insert(json.size() - 2, QStringLiteral(",\"diagnostics\":[") + objects.join(QLatin1Char(',')) + QLatin1Char(']'));
    return json;
}
