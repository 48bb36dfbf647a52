#pragma once

#include "CompletionItem.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class BuiltinCommandCatalogue;
class StdlibLoader;

// The completion source of one code editor: the words it can offer (keywords, type words,
// command names, "#" constants, component type names, class and component members, events,
// snippets and the symbols of the document being edited), the pinyin initials of those words,
// and the rows of the completion popup.
//
// Lists keep the order in which words were added and are never sorted; word comparisons are
// exact and case-sensitive. Every operation runs on the thread that owns the editor.
class AutoCompleter : public QObject
{
    Q_OBJECT

public:
    explicit AutoCompleter(QObject *parent = nullptr);

    // Fills the word sources from the language, the built-in command list and the library.
    // The library is loaded through ensureLoaded when nothing has loaded it yet; it is only read
    // here, so a build thread may read or load it at the same time.
    void initialize(StdlibLoader &library, const BuiltinCommandCatalogue &builtinCommands);
    // Appends the "#" names of the command list that are not constants yet.
    void loadBuiltinCommandNames(const BuiltinCommandCatalogue &builtinCommands);
    // Computes the initials of every word of the sources that has none cached yet.
    void rebuildInitialsCache();
    // Adds command names and, for "Class.member" names, class members; then caches initials.
    void addLibraryCommands(const QStringList &names);

    // The popup's rows: a category symbol, the word, "|", and the word's initials.
    QStringList getCompletions(const QString &prefix, const QString &context) const;
    QStringList getConstantCompletions(const QString &prefix) const;
    QStringList getMemberCompletions(const QString &typeName, const QString &prefix) const;
    // The type word of a variable the document declares; empty when it declares none.
    QString variableType(const QString &name) const;

    // Scoring. scoreCandidates keeps the order of words; filterWords sorts by score, then word.
    QList<CompletionItem> scoreCandidates(const QStringList &words, const QString &prefix,
                                          const QString &category) const;
    QStringList filterWords(const QStringList &words, const QString &prefix) const;
    // filterWords with each word's score, in the same order.
    QList<QPair<QString, int>> filterWordScores(const QStringList &words, const QString &prefix) const;
    // Orders items by score, highest first; items of equal score keep their order.
    static void sortByScore(QList<CompletionItem> *items);

    // The one known word that a word typed as initials, or as Chinese characters mixed with
    // initials, stands for; empty when it stands for none or for several.
    QString resolveMixedWord(const QString &word);
    QString resolveInitialsWord(const QString &word);
    static bool mixedWordMatches(const QString &word, const QString &candidate);

    // The component tables.
    void loadComponentMembers();
    void loadComponentEvents();
    void loadSnippets();
    // The completion popup's short member list of an English type name.
    static QStringList membersOfType(const QString &typeName);

    // Context completion: member completion after "object." (with the start of a member name),
    // else every word source.
    QList<CompletionItem> completeMember(const QString &prefix, const QString &context) const;
    // The type word of a default component name ("按钮12" is a 按钮); empty when it has none.
    static QString componentTypeWord(const QString &name);
    // Records what the document declares: variables, functions, classes with their members.
    // Each call replaces the records of the previous one.
    void updateDocumentSymbols(const QString &text);

    // Matching by substrings and scattered initials; off unless switched on.
    void setFuzzyMatch(bool on) { m_fuzzyMatch = on; }

    // The word sources, read-only.
    const QStringList &keywords() const { return m_keywords; }
    const QStringList &typeNames() const { return m_typeNames; }
    const QStringList &commandNames() const { return m_commandNames; }
    const QStringList &constantNames() const { return m_constantNames; }
    const QStringList &componentTypeNames() const { return m_componentTypeNames; }
    const QMap<QString, QStringList> &classMembers() const { return m_classMembers; }
    const QMap<QString, QStringList> &componentEvents() const { return m_componentEvents; }
    const QStringList &defaultMembers() const { return m_defaultMembers; }
    const QStringList &defaultEvents() const { return m_defaultEvents; }
    const QMap<QString, QString> &snippets() const { return m_snippets; }
    const QMap<QString, QString> &variableTypes() const { return m_variableTypes; }
    const QMap<QString, QString> &userFunctions() const { return m_userFunctions; }
    const QHash<QString, QString> &initialsCache() const { return m_initialsCache; }

    // A to Z and a to z: the letters that can stand for pinyin initials.
    static bool isAsciiLetter(QChar character);

private:
    // Visits the words a typed word may stand for, in their order, until visit returns false;
    // the flag tells a class member. Returns whether every word was visited.
    bool visitKnownWords(const std::function<bool(const QString &word, bool member)> &visit) const;
    QString initialsFor(const QString &word) const;
    void cacheInitials(const QString &word);
    void forgetDocumentSymbols();
    bool recordVariable(const QString &line);
    void recordFunction(const QString &line);
    void recordClassMember(const QString &className, const QString &line);

    QStringList m_keywords;
    QStringList m_typeNames;
    QStringList m_commandNames;
    QStringList m_constantNames;
    QStringList m_componentTypeNames;
    QMap<QString, QStringList> m_classMembers;
    QMap<QString, QStringList> m_componentEvents;
    QStringList m_defaultMembers;
    QStringList m_defaultEvents;
    QMap<QString, QString> m_snippets;
    QMap<QString, QString> m_variableTypes;
    QMap<QString, QString> m_userFunctions;
    QHash<QString, QString> m_initialsCache;
    bool m_fuzzyMatch = false;

    // What the document added to the shared sources, so that the next call can take it back:
    // class names appended to m_typeNames, and members appended to the lists of m_classMembers.
    QStringList m_documentTypeNames;
    QMap<QString, QStringList> m_documentMembers;
    QSet<QString> m_documentMemberLists; // classes whose m_classMembers entry the document created
};
