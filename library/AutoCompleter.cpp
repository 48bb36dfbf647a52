/*
 * Fills the completer's word lists from the language tables, the built-in catalogue and the
 * standard library, then turns them into suggestions. initialize gathers the sources and ends with
 * the component tables; addLibraryCommands can merge further names later and refreshes the shared
 * initials cache. Queries go through completeMember, scoreCandidates or filterWords, and the
 * results are reduced to popup rows or bare words.
 */
#include "AutoCompleter.h"

#include "BuiltinCommandCatalogue.h"
#include "CompletionTables.h"
#include "LanguageVocabulary.h"
#include "PinyinIndex.h"
#include "StdlibLoader.h"

#include <QHash>

AutoCompleter::AutoCompleter(QObject *parent) : QObject(parent) {}

void AutoCompleter::initialize(StdlibLoader &library, const BuiltinCommandCatalogue &builtinCommands)
{
    m_keywords = languageKeywords();
    m_commandNames = builtinCommands.vocabulary().commandNames;
    m_constantNames += CompletionTables::constantNames();
    loadBuiltinCommandNames(builtinCommands);

    // Loading is shared with the build thread: ensureLoaded loads at most once, and every read
    // below sees one complete published table set.
    library.ensureLoaded();
    // The set mirrors m_commandNames for quick duplicate tests, while the list keeps insertion
    // order; both must be extended together.
    QSet<QString> commands(m_commandNames.begin(), m_commandNames.end());
    for (const StdlibCommandInfo &command : library.topLevelCommands()) {
        // Keeps the part before the parameter list: "f(x)" becomes "f". Without a parenthesis
        // indexOf gives -1, and left(-1) returns the whole name.
        const QString name = command.name.left(command.name.indexOf(QLatin1Char('(')));
        if (!name.isEmpty() && !commands.contains(name)) {
            commands.insert(name);
            m_commandNames.append(name);
        }
    }

    m_componentTypeNames = componentTypeNameList();
    m_typeNames += CompletionTables::typeWords();

    for (const StdlibCommandInfo &libraryClass : library.classCommands()) {
        const QString className = libraryClass.name;
        if (!m_typeNames.contains(className))
            m_typeNames.append(className);
        // Members may be listed with their class in front; for class "A", "A.b" is stored as "b",
        // the bare name that is typed after the point.
        const QString classPrefix = className + QLatin1Char('.');
        QStringList members;
        for (const StdlibCommandInfo &member : library.classMembers(className)) {
            members.append(member.name.startsWith(classPrefix) ? member.name.mid(classPrefix.size())
                                                               : member.name);
        }
        // Skipping empty lists avoids creating an entry through operator[], which
        // recordClassMember would later take for an existing member list.
        if (!members.isEmpty())
            m_classMembers[className] += members;
    }

    // The component tables are inserted with replacement, so for a key that is also a library
    // class the table row takes the place of the members gathered above.
    loadComponentMembers();
    loadComponentEvents();
    loadSnippets();
}

void AutoCompleter::loadBuiltinCommandNames(const BuiltinCommandCatalogue &builtinCommands)
{
    QSet<QString> constants(m_constantNames.begin(), m_constantNames.end());
    for (const BuiltinCommandEntry &entry : builtinCommands.entries()) {
        if (entry.name.startsWith(QLatin1Char('#')) && !constants.contains(entry.name)) {
            constants.insert(entry.name);
            m_constantNames.append(entry.name);
        }
    }
}

void AutoCompleter::rebuildInitialsCache()
{
    // Cached words are skipped because initials depend on the word alone, so repeated calls cost
    // only a lookup for them.
    auto cacheAll = [this](const QStringList &words) {
        for (const QString &word : words) {
            if (!m_initialsCache.contains(word))
                m_initialsCache.insert(word, PinyinIndex::initialsOf(word));
        }
    };
    cacheAll(m_keywords);
    cacheAll(m_commandNames);
    cacheAll(m_constantNames);
    cacheAll(m_componentTypeNames);
    cacheAll(m_typeNames);
    cacheAll(m_defaultMembers);
    cacheAll(m_defaultEvents);
    cacheAll(m_snippets.keys());
    for (const QStringList &members : qAsConst(m_classMembers))
        cacheAll(members);
    for (const QStringList &events : qAsConst(m_componentEvents))
        cacheAll(events);
}

void AutoCompleter::addLibraryCommands(const QStringList &names)
{
    QSet<QString> commands(m_commandNames.begin(), m_commandNames.end());
    for (const QString &name : names) {
        // Splits at the first point: "A.b.c" gives class "A" and member "b.c".
        const int dot = name.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            const QString className = name.left(dot);
            const QString member = name.mid(dot + 1);
            QStringList &members = m_classMembers[className];
            if (!members.contains(member))
                members.append(member);
            // The library now owns the member, so the next document update keeps it.
            const auto noted = m_documentMembers.find(className);
            if (noted != m_documentMembers.end())
                noted->removeOne(member);
            // With the mark gone, forgetDocumentSymbols leaves this class's map entry in place
            // even when its list runs empty.
            m_documentMemberLists.remove(className);
        } else if (!commands.contains(name)) {
            commands.insert(name);
            m_commandNames.append(name);
        }
    }
    rebuildInitialsCache();
}

QStringList AutoCompleter::getCompletions(const QString &prefix, const QString &context) const
{
    // Keys must equal the category labels completeMember passes to scoreCandidates; an unlisted
    // category yields an empty symbol. An item of category "函数" with text "abc" and initials "x"
    // becomes "◆ abc|x".
    static const QHash<QString, QString> symbols{
        {"函数", "◆ "}, {"用户函数", "◆ "}, {"属性", "● "}, {"事件", "⚡ "},     {"关键字", "▶ "},
        {"类型", "■ "}, {"变量", "○ "},     {"组件", "□ "}, {"代码片段", "✦ "}, {"常量", "# "},
    };
    const QList<CompletionItem> items = completeMember(prefix, context);
    QStringList rows;
    rows.reserve(items.size());
    for (const CompletionItem &item : items)
        rows.append(symbols.value(item.category) + item.text + QLatin1Char('|') + item.initials);
    return rows;
}

QStringList AutoCompleter::getConstantCompletions(const QString &prefix) const
{
    // Without a leading "#", the empty prefix included, the result is ordered by score; with it,
    // matches stay in the order of m_constantNames.
    if (!prefix.startsWith(QLatin1Char('#')))
        return filterWords(m_constantNames, prefix);
    QStringList result;
    for (const CompletionItem &item : scoreCandidates(m_constantNames, prefix, QStringLiteral("常量")))
        result.append(item.text);
    return result;
}

QStringList AutoCompleter::getMemberCompletions(const QString &typeName, const QString &prefix) const
{
    // typeName is looked up as given, without resolving variables or component names as
    // completeMember does; a type with no members falls back to the default ones.
    QStringList candidates = m_classMembers.value(typeName);
    if (candidates.isEmpty())
        candidates = m_defaultMembers;
    QStringList result;
    for (const CompletionItem &item : scoreCandidates(candidates, prefix, QStringLiteral("属性")))
        result.append(item.text);
    return result;
}

QString AutoCompleter::variableType(const QString &name) const
{
    return m_variableTypes.value(name);
}

bool AutoCompleter::isAsciiLetter(QChar character)
{
    // QChar::isLetter would also accept Chinese characters, which resolveMixedWord must tell apart
    // from typed initials.
    const ushort code = character.unicode();
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

QString AutoCompleter::initialsFor(const QString &word) const
{
    // This const method does not store what it computes, so a miss is worked out again on each
    // call until a non-const method caches the word.
    const auto cached = m_initialsCache.constFind(word);
    return cached != m_initialsCache.constEnd() ? cached.value() : PinyinIndex::initialsOf(word);
}

void AutoCompleter::cacheInitials(const QString &word)
{
    // A word's initials never change: a document update records the same names again and again.
    if (!m_initialsCache.contains(word))
        m_initialsCache.insert(word, PinyinIndex::initialsOf(word));
}

void AutoCompleter::loadComponentMembers()
{
    for (const CompletionTables::KeyedNames &row : CompletionTables::componentMembers()) {
        for (const QString &key : row.keys)
            m_classMembers.insert(key, row.names);
    }
    m_defaultMembers = CompletionTables::defaultMembers();
}

void AutoCompleter::loadComponentEvents()
{
    for (const CompletionTables::KeyedNames &row : CompletionTables::componentEvents()) {
        for (const QString &key : row.keys)
            m_componentEvents.insert(key, row.names);
    }
    m_defaultEvents = eventNameList();
}

void AutoCompleter::loadSnippets()
{
    for (const auto &snippet : CompletionTables::snippets())
        m_snippets.insert(snippet.first, snippet.second);
}

QStringList AutoCompleter::membersOfType(const QString &typeName)
{
    QStringList result = CompletionTables::popupCommonMembers();
    // The first row naming the type ends the search, so later rows with the same key are not
    // reached. An unknown type gets the common members alone.
    for (const CompletionTables::KeyedNames &row : CompletionTables::popupMembers()) {
        if (row.keys.contains(typeName))
            return result + row.names;
    }
    return result;
}
