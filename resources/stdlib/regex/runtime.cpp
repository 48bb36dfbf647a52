// Regular expressions on wide text (ECMAScript syntax). Positions and lengths count UTF-16 units
// from 0, so each Chinese character is one. An expression that does not compile is an error
// result: false, empty text, an empty array or -1, never an exception.
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

// Matches, searches, replaces and splits wide text with std::wregex; a call that takes a pattern
// compiles it anew and keeps nothing afterwards. Whole-text tests run through
// NQ_RegexRt_FullMatch, while searches, replacements, splits and group extraction collect
// std::wsmatch objects with NQ_RegexRt_Matches and then read text, positions or groups out of
// them. Those match objects hold iterators into the caller's text, so the text has to stay alive
// and unchanged until they have been read. The values below are bits that combine with |, and
// NQ_RegexRt_Compile turns them into the library's options.
enum {
    NQ_REGEX_IGNORE_CASE = 1,
    NQ_REGEX_MULTILINE = 2,
    NQ_REGEX_OPTIMIZE = 4,
    NQ_REGEX_NO_GROUPS = 8,
};

// Fills `regex`, which the caller owns and may use only after true. Bits other than the four
// tested here are ignored: flags 5 gives icase and optimize, flags 16 plain ECMAScript.
static bool NQ_RegexRt_Compile(const std::wstring& pattern, int flags, std::wregex* regex) {
    std::regex_constants::syntax_option_type options = std::regex_constants::ECMAScript;
    if (flags & NQ_REGEX_IGNORE_CASE)
        options |= std::regex_constants::icase;
    if (flags & NQ_REGEX_MULTILINE)
        options |= std::regex_constants::multiline;
    if (flags & NQ_REGEX_OPTIMIZE)
        options |= std::regex_constants::optimize;
    if (flags & NQ_REGEX_NO_GROUPS)
        options |= std::regex_constants::nosubs;
    // The library reports a malformed pattern such as "(" by throwing; here that becomes false
    // before it can reach a caller.
    try {
        regex->assign(pattern, options);
        return true;
    } catch (const std::regex_error&) {
        return false;
    }
}

// Every match of `pattern` in `text` from `start` on, at most `limit` of them when it is positive.
static bool NQ_RegexRt_Matches(const std::wstring& text, const std::wstring& pattern, int flags, size_t start, intptr_t limit,
                               std::vector<std::wsmatch>* matches) {
    std::wregex regex;
    // A start equal to the text's length is accepted and searches an empty range, where a pattern
    // such as a* still matches. One past that would put the iterator beyond the end of the text.
    if (!NQ_RegexRt_Compile(pattern, flags, &regex) || start > text.size())
        return false;
    try {
        // The iterator steps on after an empty match by itself, so x* cannot loop forever. It
        // takes `start` for the beginning of the sequence, so ^ can match there.
        for (std::wsregex_iterator it(text.begin() + (std::ptrdiff_t)start, text.end(), regex), end; it != end; ++it) {
            // The limit counts what the vector already holds, so callers pass it in empty.
            if (limit > 0 && (intptr_t)matches->size() >= limit)
                break;
            // The copy outlives `regex`, because a match refers to the text and not to the
            // expression.
            matches->push_back(*it);
        }
    } catch (const std::regex_error&) {
        return false; // too complex for the matcher
    }
    return true;
}

// Measured from the beginning of the text, because the match's own position() counts from where
// the search started. For "abcb", pattern "b" and start 2 this gives 3, where position() would
// give 1.
static intptr_t NQ_RegexRt_Position(const std::wstring& text, const std::wsmatch& match) {
    return (intptr_t)(match[0].first - text.begin());
}

// Row layout: matched text, position, length, then the groups from 1 up. "ab12" with
// ([0-9])([0-9]) gives "12", 2, 2, "1", "2".
static std::vector<NQ_Any> NQ_RegexRt_Details(const std::wstring& text, const std::wsmatch& match) {
    std::vector<NQ_Any> row;
    row.push_back(NQ_Any(match.str(0)));
    row.push_back(NQ_Any((long long)NQ_RegexRt_Position(text, match)));
    row.push_back(NQ_Any((long long)match.length(0)));
    // A group that took no part in the match adds empty text, so later groups keep their columns:
    // (a)|(b) on "b" adds "" and "b".
    for (size_t group = 1; group < match.size(); ++group)
        row.push_back(NQ_Any(match.str(group)));
    return row;
}

// Group 0, the whole match, is left out; a pattern without groups therefore gives an empty array.
static std::vector<NQ_Any> NQ_RegexRt_Groups(const std::wsmatch& match) {
    std::vector<NQ_Any> groups;
    for (size_t group = 1; group < match.size(); ++group)
        groups.push_back(NQ_Any(match.str(group)));
    return groups;
}

static bool NQ_RegexRt_FullMatch(const std::wstring& text, const std::wstring& pattern, int flags) {
    std::wregex regex;
    if (!NQ_RegexRt_Compile(pattern, flags, &regex))
        return false;
    try {
        // regex_match has to consume the text from end to end: [0-9]+ accepts "123" and refuses
        // "123a".
        return std::regex_match(text, regex);
    } catch (const std::regex_error&) {
        return false;
    }
}

// ---- Whole-text match

bool NQ_Regex_Match(const std::wstring& text, const std::wstring& pattern) { return NQ_RegexRt_FullMatch(text, pattern, 0); }

bool NQ_Regex_MatchEx(const std::wstring& text, const std::wstring& pattern, bool ignoreCase = false, bool multiline = false) {
    return NQ_RegexRt_FullMatch(text, pattern, (ignoreCase ? NQ_REGEX_IGNORE_CASE : 0) | (multiline ? NQ_REGEX_MULTILINE : 0));
}

// Takes the raw NQ_REGEX_ bits, so callers can combine options that the two switches of
// NQ_Regex_MatchEx do not offer.
bool NQ_Regex_MatchAdvanced(const std::wstring& text, const std::wstring& pattern, intptr_t flags = 0) {
    return NQ_RegexRt_FullMatch(text, pattern, (int)flags);
}

// ---- Finding

std::wstring NQ_Regex_FindEx(const std::wstring& text, const std::wstring& pattern, intptr_t start = 0, bool ignoreCase = false) {
    std::vector<std::wsmatch> matches;
    // The negative start is refused before the cast, which would turn it into a huge size_t. A
    // limit of 1 is enough, as only the first match is read.
    if (start < 0 || !NQ_RegexRt_Matches(text, pattern, ignoreCase ? NQ_REGEX_IGNORE_CASE : 0, (size_t)start, 1, &matches)
        || matches.empty())
        return std::wstring();
    return matches[0].str(0);
}

std::wstring NQ_Regex_Find(const std::wstring& text, const std::wstring& pattern) { return NQ_Regex_FindEx(text, pattern); }

// A maximum of 0 or less returns every match, following the limit rule of NQ_RegexRt_Matches.
std::vector<NQ_Any> NQ_Regex_FindAllEx(const std::wstring& text, const std::wstring& pattern, bool ignoreCase = false,
                                       intptr_t maximum = 0) {
    std::vector<std::wsmatch> matches;
    std::vector<NQ_Any> result;
    NQ_RegexRt_Matches(text, pattern, ignoreCase ? NQ_REGEX_IGNORE_CASE : 0, 0, maximum, &matches);
    for (const std::wsmatch& match : matches)
        result.push_back(NQ_Any(match.str(0)));
    return result;
}

std::vector<NQ_Any> NQ_Regex_FindAll(const std::wstring& text, const std::wstring& pattern) {
    return NQ_Regex_FindAllEx(text, pattern);
}

// One row per match, in text order, laid out by NQ_RegexRt_Details. Rows of one call have the same
// length, since the number of groups depends on the pattern alone.
NQ_Array2D NQ_Regex_FindAllDetails(const std::wstring& text, const std::wstring& pattern) {
    std::vector<std::wsmatch> matches;
    NQ_Array2D rows;
    NQ_RegexRt_Matches(text, pattern, 0, 0, 0, &matches);
    for (const std::wsmatch& match : matches)
        rows.push_back(NQ_RegexRt_Details(text, match));
    return rows;
}

// The first match as a single row; no match and a bad pattern both give an empty array.
std::vector<NQ_Any> NQ_Regex_MatchDetails(const std::wstring& text, const std::wstring& pattern) {
    std::vector<std::wsmatch> matches;
    if (!NQ_RegexRt_Matches(text, pattern, 0, 0, 1, &matches) || matches.empty())
        return std::vector<NQ_Any>();
    return NQ_RegexRt_Details(text, matches[0]);
}

// Tells a failure from a plain absence: -1 when the pattern does not compile or the matcher gives
// up, 0 when nothing matches. Matches do not overlap, so "aa" in "aaaa" counts 2.
intptr_t NQ_Regex_MatchCountEx(const std::wstring& text, const std::wstring& pattern, bool ignoreCase = false) {
    std::vector<std::wsmatch> matches;
    if (!NQ_RegexRt_Matches(text, pattern, ignoreCase ? NQ_REGEX_IGNORE_CASE : 0, 0, 0, &matches))
        return -1;
    return (intptr_t)matches.size();
}

intptr_t NQ_Regex_MatchCount(const std::wstring& text, const std::wstring& pattern) {
    return NQ_Regex_MatchCountEx(text, pattern);
}

bool NQ_Regex_ContainsEx(const std::wstring& text, const std::wstring& pattern, bool ignoreCase = false) {
    std::vector<std::wsmatch> matches;
    // Success of the search only means that it ran; whether something was found is in `matches`,
    // so both are tested.
    return NQ_RegexRt_Matches(text, pattern, ignoreCase ? NQ_REGEX_IGNORE_CASE : 0, 0, 1, &matches) && !matches.empty();
}

bool NQ_Regex_Contains(const std::wstring& text, const std::wstring& pattern) { return NQ_Regex_ContainsEx(text, pattern); }

// The result counts from the beginning of the text even when `start` is not 0, so it can be used
// as an index into `text` directly. No match, a bad pattern and a start out of range all give -1.
intptr_t NQ_Regex_MatchPositionEx(const std::wstring& text, const std::wstring& pattern, intptr_t start = 0,
                                  bool ignoreCase = false) {
    std::vector<std::wsmatch> matches;
    if (start < 0 || !NQ_RegexRt_Matches(text, pattern, ignoreCase ? NQ_REGEX_IGNORE_CASE : 0, (size_t)start, 1, &matches)
        || matches.empty())
        return -1;
    return NQ_RegexRt_Position(text, matches[0]);
}

intptr_t NQ_Regex_MatchPosition(const std::wstring& text, const std::wstring& pattern) {
    return NQ_Regex_MatchPositionEx(text, pattern);
}

std::vector<NQ_Any> NQ_Regex_MatchAllPositions(const std::wstring& text, const std::wstring& pattern) {
    std::vector<std::wsmatch> matches;
    std::vector<NQ_Any> positions;
    NQ_RegexRt_Matches(text, pattern, 0, 0, 0, &matches);
    for (const std::wsmatch& match : matches)
        positions.push_back(NQ_Any((long long)NQ_RegexRt_Position(text, match)));
    return positions;
}

// ---- Replacing: $1, $2 ... and $& in the replacement refer to the match

// The text with the first `count` matches replaced; all of them when `count` is negative.
static std::wstring NQ_RegexRt_Replace(const std::wstring& text, const std::wstring& pattern, const std::wstring& replacement,
                                       int flags, intptr_t count) {
    // Zero has to be handled here, because NQ_RegexRt_Matches reads a limit of 0 as "no limit" and
    // would replace everything.
    if (count == 0)
        return text;
    std::vector<std::wsmatch> matches;
    // Turns "negative means all" into that function's "0 means all". On failure the text comes
    // back unchanged.
    if (!NQ_RegexRt_Matches(text, pattern, flags, 0, count < 0 ? 0 : count, &matches))
        return text;
    std::wstring result;
    // End of the part of `text` already dealt with; the loop copies from here to the next match.
    // "a1b2" with [0-9] and <$&> builds "a", "<1>", "b", "<2>", that is "a<1>b<2>".
    std::wstring::const_iterator copied = text.begin();
    for (const std::wsmatch& match : matches) {
        result.append(copied, match[0].first);
        // format() expands $1 and $& from this very match, which is why the replacement is built
        // once per match.
        result += match.format(replacement);
        copied = match[0].second;
    }
    // The tail after the last match; with no matches this is the whole text.
    result.append(copied, text.end());
    return result;
}

std::wstring NQ_Regex_Replace(const std::wstring& text, const std::wstring& pattern, const std::wstring& replacement) {
    return NQ_RegexRt_Replace(text, pattern, replacement, 0, -1);
}

std::wstring NQ_Regex_ReplaceEx(const std::wstring& text, const std::wstring& pattern, const std::wstring& replacement,
                                bool ignoreCase = false) {
    return NQ_RegexRt_Replace(text, pattern, replacement, ignoreCase ? NQ_REGEX_IGNORE_CASE : 0, -1);
}

std::wstring NQ_Regex_ReplaceFirst(const std::wstring& text, const std::wstring& pattern, const std::wstring& replacement) {
    return NQ_RegexRt_Replace(text, pattern, replacement, 0, 1);
}

// Here a negative count replaces nothing: it is raised to 0, since NQ_RegexRt_Replace would take
// it as "all".
std::wstring NQ_Regex_ReplaceN(const std::wstring& text, const std::wstring& pattern, const std::wstring& replacement,
                               intptr_t count) {
    return NQ_RegexRt_Replace(text, pattern, replacement, 0, count < 0 ? 0 : count);
}

// ---- Splitting: the matches are the separators

std::vector<NQ_Any> NQ_Regex_SplitEx(const std::wstring& text, const std::wstring& pattern, bool removeEmpty = true,
                                     intptr_t maximum = 0) {
    std::vector<std::wsmatch> matches;
    std::vector<NQ_Any> parts;
    // A bad pattern gives an empty array and not the unsplit text.
    if (!NQ_RegexRt_Matches(text, pattern, 0, 0, 0, &matches))
        return parts;
    std::wstring::const_iterator start = text.begin();
    for (const std::wsmatch& match : matches) {
        if (match.length(0) == 0)
            continue; // an empty separator would split between every character
        // Leaves room for the remainder, which is added after the loop. "a,b,c" split at "," with
        // maximum 2 stores "a", stops at the second comma and ends with "b,c". Dropped empty parts
        // do not count towards the maximum.
        if (maximum > 0 && (intptr_t)parts.size() >= maximum - 1)
            break;
        const std::wstring part(start, match[0].first);
        if (!part.empty() || !removeEmpty)
            parts.push_back(NQ_Any(part));
        // Moves past the separator even if the part before it was dropped, so separators never end
        // up in a part.
        start = match[0].second;
    }
    // What follows the last separator used. Without any separator it is the whole text, so an
    // empty text gives one empty part, or none when empty parts are removed.
    const std::wstring last(start, text.end());
    if (!last.empty() || !removeEmpty)
        parts.push_back(NQ_Any(last));
    return parts;
}

// Keeps empty parts, unlike the default of NQ_Regex_SplitEx: ",a,,b" gives "", "a", "", "b" here
// and "a", "b" there.
std::vector<NQ_Any> NQ_Regex_Split(const std::wstring& text, const std::wstring& pattern) {
    return NQ_Regex_SplitEx(text, pattern, false, 0);
}

// ---- Groups

std::wstring NQ_Regex_ExtractGroup(const std::wstring& text, const std::wstring& pattern, intptr_t group = 1) {
    std::vector<std::wsmatch> matches;
    // Group 0 is allowed and means the whole match. The tests run left to right, so matches[0] is
    // read only once a match is known to exist.
    if (group < 0 || !NQ_RegexRt_Matches(text, pattern, 0, 0, 1, &matches) || matches.empty()
        || (size_t)group >= matches[0].size())
        return std::wstring();
    return matches[0].str((size_t)group);
}

// Groups of the first match only; NQ_Regex_ExtractGroups gives those of every match.
std::vector<NQ_Any> NQ_Regex_ExtractAllGroups(const std::wstring& text, const std::wstring& pattern) {
    std::vector<std::wsmatch> matches;
    if (!NQ_RegexRt_Matches(text, pattern, 0, 0, 1, &matches) || matches.empty())
        return std::vector<NQ_Any>();
    return NQ_RegexRt_Groups(matches[0]);
}

// The chosen group from every match, in text order. A match in which the group took no part still
// adds an empty text.
std::vector<NQ_Any> NQ_Regex_ExtractGroupEx(const std::wstring& text, const std::wstring& pattern, intptr_t group = 1,
                                            bool ignoreCase = false) {
    std::vector<std::wsmatch> matches;
    std::vector<NQ_Any> result;
    if (group < 0)
        return result;
    NQ_RegexRt_Matches(text, pattern, ignoreCase ? NQ_REGEX_IGNORE_CASE : 0, 0, 0, &matches);
    for (const std::wsmatch& match : matches) {
        // The size is the pattern's group count plus one and the same for every match, so a group
        // number that is too high gives an empty array.
        if ((size_t)group < match.size())
            result.push_back(NQ_Any(match.str((size_t)group)));
    }
    return result;
}

// A match of a pattern without groups still adds its row, an empty one, so the number of rows
// equals the number of matches.
NQ_Array2D NQ_Regex_ExtractGroups(const std::wstring& text, const std::wstring& pattern) {
    std::vector<std::wsmatch> matches;
    NQ_Array2D rows;
    NQ_RegexRt_Matches(text, pattern, 0, 0, 0, &matches);
    for (const std::wsmatch& match : matches)
        rows.push_back(NQ_RegexRt_Groups(match));
    return rows;
}

// ---- Expressions

std::wstring NQ_Regex_Escape(const std::wstring& text) {
    // Characters with a meaning in an expression, inside brackets too. The backslash is among
    // them, so a backslash in the text is doubled; "a.b" becomes a\.b.
    static const std::wstring special = L"\\^$.|?*+()[]{}/-";
    std::wstring escaped;
    for (wchar_t c : text) {
        if (special.find(c) != std::wstring::npos)
            escaped += L'\\';
        escaped += c;
    }
    return escaped;
}

bool NQ_Regex_IsValid(const std::wstring& pattern) {
    std::wregex regex;
    return NQ_RegexRt_Compile(pattern, 0, &regex);
}

// Counts capturing groups without group 0: (a)(b) gives 2, (?:a) gives 0, and a pattern that does
// not compile gives -1.
intptr_t NQ_Regex_GroupCount(const std::wstring& pattern) {
    std::wregex regex;
    return NQ_RegexRt_Compile(pattern, 0, &regex) ? (intptr_t)regex.mark_count() : -1;
}

// The common formats by their Chinese names (and English ones); an unknown format is false.
bool NQ_Regex_Validate(const std::wstring& text, const std::wstring& format) {
    // Each row has two names for one pattern. The patterns test the form alone: the phone row
    // wants 11 digits, a 1 and then 3 to 9 first, and the ID card row does not compute the check
    // character.
    static const struct {
        const wchar_t* chinese;
        const wchar_t* english;
        const wchar_t* pattern;
    } kFormats[] = {
        {L"\x90ae\x7bb1", L"email", L"[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}"}, // 邮箱
        {L"\x624b\x673a", L"phone", L"1[3-9][0-9]{9}"},                                                   // 手机
        {L"\x7f51\x5740", L"url", L"(https?|ftp)://[^\\s/$.?#][^\\s]*"},                                   // 网址
        {L"IP", L"ip",
         L"((25[0-5]|2[0-4][0-9]|1[0-9]{2}|[1-9]?[0-9])\\.){3}(25[0-5]|2[0-4][0-9]|1[0-9]{2}|[1-9]?[0-9])"},
        {L"\x8eab\x4efd\x8bc1", L"idcard", L"[1-9][0-9]{5}(18|19|20)[0-9]{2}(0[1-9]|1[0-2])(0[1-9]|[12][0-9]|3[01])[0-9]{3}[0-9Xx]"}, // 身份证
        {L"\x90ae\x7f16", L"zipcode", L"[1-9][0-9]{5}"},     // 邮编
        {L"\x4e2d\x6587", L"chinese", L"[\\u4e00-\\u9fa5]+"}, // 中文
        {L"\x6570\x5b57", L"number", L"[0-9]+"},              // 数字
    };
    // Names are compared exactly, so "IP" and "ip" are found but "Ip" is not. The whole text has
    // to match: a valid address followed by a space is refused.
    for (const auto& row : kFormats) {
        if (format == row.chinese || format == row.english)
            return NQ_RegexRt_FullMatch(text, row.pattern, 0);
    }
    return false;
}
