// How completion candidates are matched against the typed prefix and ranked.

#include "AutoCompleter.h"

#include "PinyinIndex.h"

#include <algorithm>

namespace {

// What a prefix asks for, worked out once for all candidates.
struct Query
{
    QString prefix;
    QString lowered; // the text a candidate's letters or initials are compared with
    bool initials;   // whether the prefix can be read as pinyin initials
    QString left;    // around an underscore: the part before it, lower-cased
    QString right;   // the part after it, lower-cased (empty unless it is initials too)
    QString head;    // a Chinese head typed in full ...
    QString tail;    // ... followed by initials, lower-cased
};

// Starts from the whole prefix read as initials, then lets a "#" or an underscore narrow it. For
// "bm_u", when it is no initials query as a whole but both halves are, left is "bm", right is "u"
// and lowered shrinks to "bm", so the plain prefix rules test only the first part.
Query readQuery(const QString &prefix)
{
    Query query;
    query.prefix = prefix;
    query.lowered = prefix.toLower();
    query.initials = PinyinIndex::isInitialsQuery(prefix);
    const QLatin1Char underscore('_');
    // A lone "#" is left out, because nothing follows it to split or read.
    if (prefix.startsWith(QLatin1Char('#')) && prefix.size() > 1) {
        const QString rest = prefix.mid(1);
        const int split = rest.indexOf(underscore);
        if (split >= 0) {
            // Both halves are kept here whether or not they read as initials; only the narrowing
            // of lowered depends on the first half.
            query.left = rest.left(split).toLower();
            query.right = rest.mid(split + 1).toLower();
            if (PinyinIndex::isInitialsQuery(query.left)) {
                query.initials = true;
                query.lowered = query.left;
            }
        } else if (PinyinIndex::isInitialsQuery(rest)) {
            query.initials = true;
            query.lowered = rest.toLower();
        }
    } else if (!query.initials && prefix.contains(underscore)) {
        const int split = prefix.indexOf(underscore);
        const QString left = prefix.left(split);
        const QString right = prefix.mid(split + 1);
        if (PinyinIndex::isInitialsQuery(left)) {
            query.initials = true;
            query.left = left.toLower();
            if (PinyinIndex::isInitialsQuery(right))
                query.right = right.toLower();
            query.lowered = query.left;
        }
    }
    // A head needs at least one character before the first ASCII letter. "取wb" gives head "取" and
    // tail "wb"; "wb" has letterAt 0 and "取文" has letterAt equal to its size, so both leave the
    // pair empty. For "#bm" the head is the "#" itself.
    const auto firstLetter = std::find_if(prefix.begin(), prefix.end(), AutoCompleter::isAsciiLetter);
    const int letterAt = int(firstLetter - prefix.begin());
    if (letterAt > 0 && letterAt < prefix.size()) {
        query.head = prefix.left(letterAt);
        query.tail = prefix.mid(letterAt).toLower();
    }
    return query;
}

// The parts of a word around its first underscore, a leading "#" left out.
QPair<QString, QString> underscoreParts(const QString &word)
{
    const QString bare = word.startsWith(QLatin1Char('#')) ? word.mid(1) : word;
    const int split = bare.indexOf(QLatin1Char('_'));
    // Without an underscore split is -1 and both parts are the whole word, so callers check for an
    // underscore first.
    return {bare.left(split), bare.mid(split + 1)};
}

// The score of one word; 0 or less drops it. The rules are tried in order and the first that
// applies decides; a rule that decides without a score drops the word.
int scoreWord(const Query &query, const QString &word, const QString &initials, bool fuzzy)
{
    const QString lowered = word.toLower();
    const int prefixLength = query.prefix.size();
    const int length = word.size();
    if (lowered == query.lowered)
        return 100;
    // Each character the word has beyond the prefix costs a point: "取" against "取文本" gives 1 - 3 +
    // 95 = 93.
    if (lowered.startsWith(query.lowered))
        return prefixLength - length + 95;
    // Once the word starts with the typed head, the initials after it decide alone, and a mismatch
    // drops the word even in fuzzy mode. "取wb" matching "取文本" gives 3 - 3 + 92 = 92.
    if (!query.head.isEmpty() && !query.tail.isEmpty() && word.startsWith(query.head)) {
        return PinyinIndex::matches(query.tail, word.mid(query.head.size())) ? prefixLength - length + 92 : 0;
    }
    // The word's initials are compared as they come, so they must already be lower case for these
    // rules to apply.
    if (query.initials && initials == query.lowered)
        return 100;
    // The same penalty from a lower base, counted in initials: "qw" against "qwb" gives 2 - 3 + 90
    // = 89, below a literal prefix with the same surplus.
    if (query.initials && initials.startsWith(query.lowered))
        return query.lowered.size() - initials.size() + 90;
    if (query.lowered == QLatin1String("ht") && word.startsWith(QStringLiteral("绘图_")))
        return 88;
    const bool hasUnderscore = word.contains(QLatin1Char('_'));
    if (!query.left.isEmpty() && !query.right.isEmpty() && hasUnderscore) {
        const auto parts = underscoreParts(word);
        // The first part must be equal apart from case; only the second is matched as initials. If
        // "sw_h" gets this far with "#SW_HIDE" and matches, the score is 1 - 4 + 97 = 94.
        if (query.left == parts.first.toLower() && PinyinIndex::matches(query.right, parts.second))
            return query.right.size() - parts.second.size() + 97;
        return 0;
    }
    // With a "#" prefix, right is empty only when nothing follows the underscore; without one,
    // also when what follows does not read as initials.
    if (!query.left.isEmpty() && query.right.isEmpty() && hasUnderscore)
        return PinyinIndex::matches(query.left, underscoreParts(word).first) ? 88 : 0;
    // The plain initials did not match above: only the other readings of polyphones can.
    if (query.initials && PinyinIndex::matchesPolyphones(query.lowered, word, 0, 0))
        return 85;
    if (!fuzzy)
        return 0;
    // A hit at position 0 was already taken by the prefix rule, so 59 is the best score here. A
    // hit at position 60 or later scores 0 or less and is dropped.
    const int inWord = lowered.indexOf(query.lowered);
    if (inWord >= 0)
        return 60 - inWord;
    if (!query.initials)
        return 0;
    // Position 0 is excluded again, this time by the initials prefix rule, so 49 is the best
    // score.
    const int inInitials = initials.indexOf(query.lowered);
    if (inInitials >= 0)
        return 50 - inInitials;
    const int scattered = PinyinIndex::score(query.lowered, word);
    // Integer division turns a score of 1 into 0, which drops the word.
    return scattered > 0 ? scattered / 2 : 0;
}

} // namespace

// Returns the kept candidates in the order of words; ranking them is left to sortByScore(). An
// empty prefix keeps every word at the same 50.
QList<CompletionItem> AutoCompleter::scoreCandidates(const QStringList &words, const QString &prefix,
                                                     const QString &category) const
{
    QList<CompletionItem> items;
    if (prefix.isEmpty()) {
        items.reserve(words.size());
        for (const QString &word : words)
            items.append({word, initialsFor(word), 50, category});
        return items;
    }
    const Query query = readQuery(prefix);
    for (const QString &word : words) {
        const QString initials = initialsFor(word);
        const int score = scoreWord(query, word, initials, m_fuzzyMatch);
        if (score > 0)
            items.append({word, initials, score, category});
    }
    return items;
}

// Ranks plain words by rules of its own, coarser than those of scoreWord(): length costs nothing
// and m_fuzzyMatch is not consulted. An empty prefix returns the words in their given order,
// otherwise the result is sorted.
QList<QPair<QString, int>> AutoCompleter::filterWordScores(const QStringList &words,
                                                           const QString &prefix) const
{
    QList<QPair<QString, int>> scored;
    if (prefix.isEmpty()) {
        for (const QString &word : words)
            scored.append({word, 50});
        return scored;
    }
    const QLatin1Char underscore('_');
    QString lowered = prefix.toLower();
    bool initials = PinyinIndex::isInitialsQuery(prefix);
    QStringList parts;
    if (prefix.contains(underscore)) {
        parts = prefix.split(underscore, Qt::SkipEmptyParts);
        // all_of() is true for an empty list, so without the isEmpty() test a prefix of nothing
        // but underscores would count as initials.
        if (!parts.isEmpty() && std::all_of(parts.begin(), parts.end(), [](const QString &part) {
                return PinyinIndex::isInitialsQuery(part);
            })) {
            initials = true;
        }
        const QString head = prefix.left(prefix.indexOf(underscore));
        if (!initials && PinyinIndex::isInitialsQuery(head)) {
            initials = true;
            lowered = head.toLower();
        }
    }

    for (const QString &word : words) {
        int score = 0;
        if (word.toLower().startsWith(lowered)) {
            score = 100;
        } else if (initials && parts.size() >= 2) {
            // Each underscore part of the prefix is the start of the initials of the word's part.
            const QStringList wordParts = word.split(underscore, Qt::SkipEmptyParts);
            // Further parts of the word are ignored, while a word with fewer parts than the prefix
            // is out. Two matching parts score 2 + 85 = 87, three score 88.
            if (wordParts.size() >= parts.size()) {
                bool all = true;
                for (int k = 0; k < parts.size() && all; ++k) {
                    all =
                        PinyinIndex::initialsOf(wordParts.at(k)).toLower().startsWith(parts.at(k).toLower());
                }
                score = all ? parts.size() + 85 : 0;
            }
        } else if (initials) {
            const QString wordInitials = initialsFor(word);
            if (wordInitials.startsWith(lowered))
                score = 90;
            else if (wordInitials.contains(lowered))
                score = 70;
            else
                score = PinyinIndex::score(lowered, word);
        } else if (word.toLower().contains(lowered)) {
            score = 50;
        }
        if (score > 0)
            scored.append({word, score});
    }
    // Ties go by name, so the result is the same on each run although std::sort is not stable.
    std::sort(scored.begin(), scored.end(), [](const QPair<QString, int> &a, const QPair<QString, int> &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    return scored;
}

// Drops the scores and keeps the ranking, best match first. An empty prefix gives the list back
// unchanged.
QStringList AutoCompleter::filterWords(const QStringList &words, const QString &prefix) const
{
    if (prefix.isEmpty())
        return words;
    QStringList result;
    for (const auto &pair : filterWordScores(words, prefix))
        result.append(pair.first);
    return result;
}

void AutoCompleter::sortByScore(QList<CompletionItem> *items)
{
    // Stable, so candidates with equal scores keep the order in which they were collected. The
    // list is sorted in place and the pointer must not be null.
    std::stable_sort(items->begin(), items->end(),
                     [](const CompletionItem &a, const CompletionItem &b) { return a.score > b.score; });
}
