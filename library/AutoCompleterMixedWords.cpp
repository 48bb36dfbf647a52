// Words typed as pinyin initials, or as Chinese characters mixed with initials, turned into the
// one known word they stand for.

#include "AutoCompleter.h"

#include "PinyinIndex.h"

#include <algorithm>

namespace {

// Covers the basic block of Chinese characters only; rarer ones outside it, such as those stored
// as surrogate pairs, do not count.
bool isCjk(QChar character)
{
    return character.unicode() >= 0x4E00 && character.unicode() <= 0x9FFF;
}

// Collects distinct matches and tells when a second one makes the word ambiguous.
class Matches
{
public:
    // Returns false once two different words have matched: the search can stop.
    bool add(const QString &word)
    {
        // A null m_first means nothing has matched yet. The same word found in several sources is
        // not ambiguous; only a different one is.
        if (m_first.isNull())
            m_first = word;
        else if (word != m_first)
            m_ambiguous = true;
        return !m_ambiguous;
    }
    QString result() const { return m_ambiguous ? QString() : m_first; }

private:
    QString m_first;
    bool m_ambiguous = false;
};

} // namespace

bool AutoCompleter::visitKnownWords(const std::function<bool(const QString &, bool)> &visit) const
{
    auto visitAll = [&visit](const QStringList &words, bool member) {
        return std::all_of(words.begin(), words.end(),
                           [&](const QString &word) { return visit(word, member); });
    };
    // Constants, snippets and the per-component events are not visited, so a typed word resolves
    // to one of them only if another source holds the same word.
    for (const QStringList *words : {&m_keywords, &m_commandNames, &m_typeNames, &m_componentTypeNames,
                                     &m_defaultMembers, &m_defaultEvents}) {
        if (!visitAll(*words, false))
            return false;
    }
    if (!visitAll(m_userFunctions.keys(), false) || !visitAll(m_variableTypes.keys(), false))
        return false;
    for (const QStringList &members : m_classMembers) {
        if (!visitAll(members, true))
            return false;
    }
    return true;
}

QString AutoCompleter::resolveMixedWord(const QString &word)
{
    if (word.size() < 2 || std::none_of(word.begin(), word.end(), isAsciiLetter))
        return QString();
    if (std::all_of(word.begin(), word.end(), isAsciiLetter))
        return resolveInitialsWord(word);

    Matches matches;
    // Returning true means go on, so a mismatch returns true and only a second distinct match
    // stops the walk. The walk's own result is ignored because matches holds the outcome.
    visitKnownWords([&](const QString &candidate, bool) {
        if (candidate.size() != word.size() || !mixedWordMatches(word, candidate))
            return true;
        return matches.add(candidate);
    });
    return matches.result();
}

QString AutoCompleter::resolveInitialsWord(const QString &word)
{
    if (word.size() < 2)
        return QString();
    const QString wanted = word.toLower();
    Matches matches;
    visitKnownWords([&](const QString &candidate, bool member) {
        // A member qualifies with any character from U+4E00 on, other words with a CJK one.
        const bool qualifies = std::any_of(candidate.begin(), candidate.end(), [member](QChar character) {
            return member ? character.unicode() >= 0x4E00 : isCjk(character);
        });
        if (!qualifies)
            return true;
        // operator[] creates a missing entry, filled just below for later searches to reuse. The
        // walk iterates the word lists and not the cache, so inserting here does not disturb it.
        QString &initials = m_initialsCache[candidate];
        if (initials.isEmpty())
            initials = PinyinIndex::initialsOf(candidate);
        // Different initials let the walk go on; equal ones leave the decision to add. Both sides
        // are lowercased, so "AB" and "ab" ask for the same words.
        return initials.toLower() != wanted || matches.add(candidate);
    });
    return matches.result();
}

// Compares position by position. With "打y" against "打印", 打 must be identical and y must equal the
// initial PinyinIndex gives for 印.
bool AutoCompleter::mixedWordMatches(const QString &word, const QString &candidate)
{
    if (word.size() != candidate.size())
        return false;
    for (int i = 0; i < word.size(); ++i) {
        const QChar typed = word.at(i);
        const QChar known = candidate.at(i);
        if (typed.unicode() >= 0x4E00) {
            if (typed != known)
                return false;
            continue;
        }
        if (!isAsciiLetter(typed))
            return false;
        QChar initial;
        if (isAsciiLetter(known))
            initial = known.toLower();
        else if (known >= QLatin1Char('0') && known <= QLatin1Char('9'))
            initial = known;
        else if (isCjk(known))
            initial = PinyinIndex::initialOf(known);
        // initial stays null when the known character is neither letter, digit nor Chinese, such
        // as "_", and that counts as a mismatch.
        if (initial.isNull() || typed.toLower() != initial.toLower())
            return false;
    }
    return true;
}
