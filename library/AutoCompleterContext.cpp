// Completion from the text before the cursor, and the symbols the document declares.

#include "AutoCompleter.h"

#include "CompletionTables.h"
#include "LanguageVocabulary.h"
#include "PinyinIndex.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The patterns of the context and of declarations. \w, \d and \s are ASCII only; the range of
// Chinese characters is added where they count as name characters.
struct Patterns
{
    const QRegularExpression memberTail{
        QStringLiteral("([\\w\\x{4e00}-\\x{9fff}]+)\\.([\\w\\x{4e00}-\\x{9fff}]*)$")};
    const QRegularExpression memberTailAfterParenthesis{
        QStringLiteral("([\\w\\x{4e00}-\\x{9fff}]+)\\.[\\w\\x{4e00}-\\x{9fff}]*$")};
    const QRegularExpression objectName{QStringLiteral("([\\w\\x{4e00}-\\x{9fff}]+)$")};
    const QRegularExpression whiteSpace{QStringLiteral("\\s+")};
    const QRegularExpression dimensionSuffix{QStringLiteral("\\[\\s*\\d*\\s*\\]")};
};

const Patterns &patterns()
{
    static const Patterns compiled;
    return compiled;
}

const QSet<QString> &reservedNames()
{
    static const QSet<QString> names = [] {
        const QStringList keywords = languageKeywords();
        return QSet<QString>(keywords.begin(), keywords.end());
    }();
    return names;
}

// What "\s" matches in the patterns: the ASCII blanks.
bool isWhiteSpace(QChar character)
{
    const ushort u = character.unicode();
    return u == ' ' || (u >= '\t' && u <= '\r');
}

// The text before its first white space.
QString firstWord(const QString &text)
{
    const QRegularExpressionMatch match = patterns().whiteSpace.match(text);
    return (match.hasMatch() ? text.left(match.capturedStart()) : text).trimmed();
}

// Whether a "(" is still open at the end of the context; when one is, *open is its position, or
// -1 when the backward scan does not find it. Double quotes outside a backslash escape open and
// close strings, whose parentheses do not count.
bool hasOpenParenthesis(const QString &context, int *open)
{
    auto isQuote = [&context](int i) {
        return context.at(i) == QLatin1Char('"') && (i == 0 || context.at(i - 1) != QLatin1Char('\\'));
    };
    bool inString = false;
    int opened = 0;
    int closed = 0;
    for (int i = 0; i < context.size(); ++i) {
        if (isQuote(i))
            inString = !inString;
        else if (!inString && context.at(i) == QLatin1Char('('))
            ++opened;
        else if (!inString && context.at(i) == QLatin1Char(')'))
            ++closed;
    }
    if (opened <= closed)
        return false;
    *open = -1;
    inString = false;
    int depth = 0;
    for (int i = context.size() - 1; i >= 0; --i) {
        if (isQuote(i)) {
            inString = !inString;
        } else if (!inString && context.at(i) == QLatin1Char(')')) {
            ++depth;
        } else if (!inString && context.at(i) == QLatin1Char('(')) {
            if (depth == 0) {
                *open = i;
                break;
            }
            --depth;
        }
    }
    return true;
}

// The object before the last point of a member context; empty when the context is none.
QString memberObject(const QString &context)
{
    if (!context.endsWith(QLatin1Char('.')) && !patterns().memberTail.match(context).hasMatch())
        return QString();
    int open = -1;
    if (hasOpenParenthesis(context, &open) && open >= 0 &&
        !patterns().memberTailAfterParenthesis.match(context.mid(open + 1)).hasMatch()) {
        return QString();
    }
    const QString before = context.left(context.lastIndexOf(QLatin1Char('.'))).trimmed();
    return patterns().objectName.match(before).captured(1);
}

} // namespace

QList<CompletionItem> AutoCompleter::completeMember(const QString &prefix, const QString &context) const
{
    QList<CompletionItem> items;
    const QString object = memberObject(context);
    if (!object.isEmpty()) {
        // The first of these that has members decides: the declared type of a variable, the
        // type word of a component name, the object name itself, then the defaults.
        const QString declared = m_variableTypes.value(object);
        const QString component = componentTypeWord(object);
        const QList<QPair<QStringList, QStringList>> choices{
            {declared.isEmpty() ? QStringList() : m_classMembers.value(declared), QStringList()},
            {component.isEmpty() ? QStringList() : m_classMembers.value(component),
             m_componentEvents.value(component)},
            {m_classMembers.value(object), m_componentEvents.value(object)},
            {m_defaultMembers, m_defaultEvents},
        };
        const auto chosen =
            std::find_if(choices.begin(), choices.end(), [](const QPair<QStringList, QStringList> &choice) {
                return !choice.first.isEmpty();
            });
        const QPair<QStringList, QStringList> &lists = chosen != choices.end() ? *chosen : choices.last();
        items = scoreCandidates(lists.first, prefix, QStringLiteral("属性")) +
                scoreCandidates(lists.second, prefix, QStringLiteral("事件"));
        sortByScore(&items);
        return items;
    }

    items += scoreCandidates(m_keywords, prefix, QStringLiteral("关键字"));
    items += scoreCandidates(m_commandNames, prefix, QStringLiteral("函数"));
    items += scoreCandidates(m_constantNames, prefix, QStringLiteral("常量"));
    items += scoreCandidates(m_typeNames, prefix, QStringLiteral("类型"));
    items += scoreCandidates(m_componentTypeNames, prefix, QStringLiteral("组件"));
    items += scoreCandidates(m_variableTypes.keys(), prefix, QStringLiteral("变量"));
    items += scoreCandidates(m_userFunctions.keys(), prefix, QStringLiteral("用户函数"));
    items += scoreCandidates(m_snippets.keys(), prefix, QStringLiteral("代码片段"));
    sortByScore(&items);
    QSet<QString> seen;
    QList<CompletionItem> unique;
    unique.reserve(items.size());
    for (const CompletionItem &item : qAsConst(items)) {
        if (!seen.contains(item.text)) {
            seen.insert(item.text);
            unique.append(item);
        }
    }
    return unique;
}

QString AutoCompleter::componentTypeWord(const QString &name)
{
    if (name == QStringLiteral("主窗口"))
        return QStringLiteral("窗口");
    QString word = name;
    while (!word.isEmpty() && word.back().isDigit())
        word.chop(1);
    return CompletionTables::componentTypeWords().contains(word) ? word : QString();
}

void AutoCompleter::updateDocumentSymbols(const QString &text)
{
    forgetDocumentSymbols();
    int depth = 0;
    QString currentClass;
    int classDepth = -1;
    // Most lines start with no type word at all: their first character tells at once.
    QSet<QChar> typeStarts;
    for (const QString &word : qAsConst(m_typeNames)) {
        if (!word.isEmpty())
            typeStarts.insert(word.at(0));
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        const int depthBefore = depth;
        // Braces in strings and comments count too: the walk is a quick estimate, not a parse.
        for (const QChar character : line) {
            if (character == QLatin1Char('{'))
                ++depth;
            else if (character == QLatin1Char('}'))
                depth = qMax(0, depth - 1);
        }
        if (!currentClass.isEmpty() && depthBefore < classDepth) {
            currentClass.clear();
            classDepth = -1;
        }
        if (depthBefore == 0 && line.startsWith(QStringLiteral("类 "))) {
            QString rest = line.mid(1).trimmed();
            if (rest.contains(QLatin1Char('{')))
                rest = rest.left(rest.indexOf(QLatin1Char('{'))).trimmed();
            const QString className = firstWord(rest);
            if (!className.isEmpty() && !m_typeNames.contains(className)) {
                m_typeNames.append(className);
                typeStarts.insert(className.at(0));
                m_documentTypeNames.append(className);
                cacheInitials(className);
            }
            // Without a brace on its line a class has no body to read members from.
            if (!className.isEmpty() && line.contains(QLatin1Char('{'))) {
                currentClass = className;
                classDepth = depthBefore + 1;
            }
        }
        const bool inClassBody = !currentClass.isEmpty() && depthBefore == classDepth;
        const bool mayDeclare = !line.isEmpty() && typeStarts.contains(line.at(0));
        if (inClassBody || !mayDeclare || !recordVariable(line))
            recordFunction(line);
        if (inClassBody && !line.isEmpty())
            recordClassMember(currentClass, line);
    }
}

// A line that begins with a type word, then white space or "[", declares a variable. Returns
// whether the line counts as a declaration (also when its name is reserved and not recorded).
bool AutoCompleter::recordVariable(const QString &line)
{
    const auto type = std::find_if(m_typeNames.cbegin(), m_typeNames.cend(), [&line](const QString &word) {
        return line.size() > word.size() && line.startsWith(word) &&
               (isWhiteSpace(line.at(word.size())) || line.at(word.size()) == QLatin1Char('['));
    });
    if (type == m_typeNames.cend())
        return false;
    QString rest = line.mid(type->size()).trimmed();
    if (rest.contains(QLatin1Char('[')))
        rest.remove(patterns().dimensionSuffix);
    // The name runs to the first "=" or blank; it holds ASCII word characters and CJK only. The
    // scan does what the expressions would, for every declaration of a document of thousands.
    int end = 0;
    while (end < rest.size() && rest.at(end) != QLatin1Char('=') && !isWhiteSpace(rest.at(end)))
        ++end;
    const QString name = rest.left(end);
    const auto isNameCharacter = [](QChar c) {
        const ushort u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
               (u >= 0x4E00 && u <= 0x9FFF);
    };
    if (name.isEmpty() || !std::all_of(name.begin(), name.end(), isNameCharacter))
        return false;
    if (!reservedNames().contains(name)) {
        m_variableTypes.insert(name, *type);
        cacheInitials(name);
    }
    return true;
}

// "函数 name(parameters)" records name with its parameter text.
void AutoCompleter::recordFunction(const QString &line)
{
    const QString keyword = QStringLiteral("函数");
    const int open = line.indexOf(QLatin1Char('('));
    if (!line.startsWith(keyword) || open < 0)
        return;
    const QString name = line.mid(keyword.size(), open - keyword.size()).trimmed();
    const int close = line.indexOf(QLatin1Char(')'), open + 1);
    if (close < 0 || name.isEmpty())
        return;
    m_userFunctions.insert(name, name + line.mid(open, close - open + 1));
    cacheInitials(name);
}

// "属性 type name" and "方法 name(...)" lines of a class body name its members.
void AutoCompleter::recordClassMember(const QString &className, const QString &line)
{
    QString member;
    if (line.startsWith(QStringLiteral("属性 "))) {
        const QStringList parts = line.mid(2).trimmed().split(patterns().whiteSpace, Qt::SkipEmptyParts);
        if (parts.size() >= 2)
            member = parts.at(1).trimmed();
    } else if (line.startsWith(QStringLiteral("方法 "))) {
        const QString rest = line.mid(2).trimmed();
        const int open = rest.indexOf(QLatin1Char('('));
        member = open > 0 ? rest.left(open).trimmed() : firstWord(rest);
    }
    if (member.isEmpty())
        return;
    if (!m_classMembers.contains(className))
        m_documentMemberLists.insert(className);
    QStringList &members = m_classMembers[className];
    if (members.contains(member))
        return;
    members.append(member);
    m_documentMembers[className].append(member);
    cacheInitials(member);
}

// Takes back what the last document update added, so that each update records the current
// text alone. Cached initials stay: they depend on the word only.
void AutoCompleter::forgetDocumentSymbols()
{
    m_variableTypes.clear();
    m_userFunctions.clear();
    for (const QString &className : qAsConst(m_documentTypeNames))
        m_typeNames.removeOne(className);
    m_documentTypeNames.clear();
    for (auto it = m_documentMembers.cbegin(); it != m_documentMembers.cend(); ++it) {
        QStringList &members = m_classMembers[it.key()];
        for (const QString &member : it.value())
            members.removeOne(member);
        if (members.isEmpty() && m_documentMemberLists.contains(it.key()))
            m_classMembers.remove(it.key());
    }
    m_documentMembers.clear();
    m_documentMemberLists.clear();
}
