/*
 * Rewrites one source line into a uniform shape and carries a cursor column over from the old line
 * to the new one. normalise passes the line through fixed steps, each working on the result of the
 * one before: word expansion, comparison signs, punctuation, spacing and indentation. The first
 * four read the string literals afresh through StringState, since an earlier step may have shifted
 * the indices, and copy them unchanged. mappedColumn just compares two lines and does not need to
 * know which steps ran. keywordUsedAsName stands apart and changes nothing.
 */
#include "LineNormaliser.h"

#include "LanguageVocabulary.h"
#include "SourceRegions.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <vector>

namespace {

// Each sign maps to exactly one character, which lets convertPunctuation overwrite in place
// without moving an index.
const QHash<QChar, QChar> &punctuationMap()
{
    static const QHash<QChar, QChar> map{
        {QChar(0xFF0C), QLatin1Char(',')},  {QChar(0x3001), QLatin1Char(',')},
        {QChar(0xFF1B), QLatin1Char(';')},  {QChar(0xFF08), QLatin1Char('(')},
        {QChar(0xFF09), QLatin1Char(')')},  {QChar(0x201C), QLatin1Char('"')},
        {QChar(0x201D), QLatin1Char('"')},  {QChar(0x2018), QLatin1Char('\'')},
        {QChar(0x2019), QLatin1Char('\'')}, {QChar(0xFF1A), QLatin1Char(':')},
        {QChar(0x3010), QLatin1Char('[')},  {QChar(0x3011), QLatin1Char(']')},
        {QChar(0xFF3B), QLatin1Char('[')},  {QChar(0xFF3D), QLatin1Char(']')},
        {QChar(0xFF5B), QLatin1Char('{')},  {QChar(0xFF5D), QLatin1Char('}')},
    };
    return map;
}

// Which characters of a line stand in a string literal, read as the Lexer reads strings: a quote
// opens a string only the same quote closes, a backslash escapes one character, a raw string ends
// only at its own delimiter, and a quote inside a comment opens nothing. A line starting inside a
// string or comment of the lines above is read as if it started in code.
class StringState
{
public:
    // The indices belong to this very line; once its length has changed, a new object is needed.
    explicit StringState(const QString &line) : m_regions(SourceRegions::read(line)) {}

    bool inString(int i) const { return m_regions.kindAt(i) == SourceRegions::String; }

private:
    SourceRegions m_regions;
};

// Digits and underscores are left out, so they end a word in expandWords.
bool isAsciiLetter(QChar c)
{
    return c.isLetter() && c.unicode() < 0x80;
}

bool isChinese(QChar c)
{
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF;
}

// Wider than isChinese: it takes letters and numbers of every script and every code unit from
// 0x4E00 up.
bool isWordLike(QChar c)
{
    return c.isLetterOrNumber() || c.unicode() >= 0x4E00;
}

// Looks only at the two characters. The caller has to rule out strings first, as expandWords does,
// or the slashes in a literal "a//b" would pass for a comment.
bool startsCommentAt(const QString &text, int i)
{
    return text.at(i) == QLatin1Char('/') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('/');
}

// Where the blanks at the end of out begin; -1 when out is only the line's indentation, which is
// never taken away.
int trailingSpacesStart(const QString &out)
{
    // Only blanks are stepped over; a tab stops the scan. Four blanks, ab and two more blanks give
    // 6, the index just after the b.
    int end = out.size();
    while (end > 0 && out.at(end - 1) == QLatin1Char(' '))
        --end;
    for (int i = 0; i < end; ++i) {
        if (out.at(i) != QLatin1Char(' ') && out.at(i) != QLatin1Char('\t'))
            return end;
    }
    return -1;
}

void dropTrailingSpaces(QString *out)
{
    const int end = trailingSpacesStart(*out);
    if (end >= 0)
        out->truncate(end);
}

// A tab counts as a full tabWidth wherever it stands, not as a jump to the next tab stop. With a
// width of 4, a blank and a tab give 5, and length becomes 2.
int indentationWidth(const QString &text, int tabWidth, int *length)
{
    int width = 0;
    int i = 0;
    for (; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char(' '))
            width += 1;
        else if (text.at(i) == QLatin1Char('\t'))
            width += tabWidth;
        else
            break;
    }
    *length = i;
    return width;
}

} // namespace

// The width is kept at 1 or more because normaliseIndentation divides by it. expandWord may be
// empty; normalise then skips the expansion.
LineNormaliser::LineNormaliser(int tabWidth, WordExpander expandWord)
    : m_tabWidth(qMax(1, tabWidth)), m_expandWord(std::move(expandWord))
{
}

QString LineNormaliser::normalise(const QString &line) const
{
    if (line.trimmed().isEmpty())
        return line;
    QString text = line;
    if (m_expandWord && !text.trimmed().startsWith(QLatin1String("//")))
        text = expandWords(text);
    // Signs and punctuation come before the spacing, so that a full-width comma or bracket gets
    // the same blanks as an ASCII one.
    text = replaceOperatorSigns(text);
    text = convertPunctuation(text);
    text = normaliseSpacing(text);
    return normaliseIndentation(text);
}

// Looks up runs of Chinese and ASCII letters that have at least two characters and at least one
// ASCII letter. In "x1ab" the digit splits the runs: x is too short and only ab is looked up. It
// calls m_expandWord unchecked, so normalise tests it first.
QString LineNormaliser::expandWords(const QString &line) const
{
    QString out;
    out.reserve(line.size() + 20);
    const StringState strings(line);
    int i = 0;
    while (i < line.size()) {
        if (strings.inString(i)) {
            out += line.at(i++);
            continue;
        }
        if (startsCommentAt(line, i)) {
            out += line.midRef(i);
            break;
        }
        const QChar c = line.at(i);
        if (!isChinese(c) && !isAsciiLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        int end = i + 1;
        bool hasLetter = isAsciiLetter(c);
        while (end < line.size() && (isChinese(line.at(end)) || isAsciiLetter(line.at(end)))) {
            hasLetter = hasLetter || isAsciiLetter(line.at(end));
            ++end;
        }
        const QString word = line.mid(i, end - i);
        // An empty answer means that there is no expansion, and the word stays.
        const QString expanded = word.size() >= 2 && hasLetter ? m_expandWord(word) : QString();
        out += expanded.isEmpty() ? word : expanded;
        i = end;
    }
    return out;
}

// A sign inside a string is part of what the program prints and stays; code and comments alike
// take the signs.
QString LineNormaliser::replaceOperatorSigns(const QString &line)
{
    QString out;
    out.reserve(line.size() + 20);
    const StringState strings(line);
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (strings.inString(i)) {
            out += c;
            continue;
        }
        const QChar next = i + 1 < line.size() ? line.at(i + 1) : QChar();
        if (next == QLatin1Char('=') &&
            (c == QLatin1Char('!') || c == QLatin1Char('<') || c == QLatin1Char('>'))) {
            out += c == QLatin1Char('!')   ? QChar(0x2260)
                   : c == QLatin1Char('<') ? QChar(0x2264)
                                           : QChar(0x2265);
            // Two characters became one sign, so the = is skipped too: "a!=b" becomes "a≠b".
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

// Only string literals are spared; punctuation in comments is converted as well.
QString LineNormaliser::convertPunctuation(const QString &line)
{
    const QHash<QChar, QChar> &map = punctuationMap();
    QString out = line;
    const StringState strings(line);
    for (int i = 0; i < line.size(); ++i) {
        if (strings.inString(i))
            continue;
        const auto ascii = map.constFind(line.at(i));
        if (ascii != map.constEnd())
            out[i] = *ascii;
    }
    return out;
}

// prev and next come from the input, while out shows which blanks have been written so far.
// "f(a,b)" becomes "f (a, b)".
QString LineNormaliser::normaliseSpacing(const QString &line)
{
    static const QString attachesEquals = QStringLiteral("=!<>≠≤≥+-*/");
    QString out;
    out.reserve(line.size() + 20);
    const StringState strings(line);
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (strings.inString(i)) {
            out += c;
            continue;
        }
        const bool first = i == 0;
        const bool last = i + 1 == line.size();
        const QChar prev = first ? QChar() : line.at(i - 1);
        const QChar next = last ? QChar() : line.at(i + 1);
        switch (c.unicode()) {
        case '(': {
            // One space between a name or ")" and "("; spaces after anything else are kept.
            const int end = trailingSpacesStart(out);
            if (end > 0 && (isWordLike(out.at(end - 1)) || out.at(end - 1) == QLatin1Char(')'))) {
                out.truncate(end);
                out += QLatin1Char(' ');
            }
            out += c;
            break;
        }
        case ')':
            dropTrailingSpaces(&out);
            out += c;
            break;
        case ',':
            dropTrailingSpaces(&out);
            out += c;
            if (!last && next != QLatin1Char(' '))
                out += QLatin1Char(' ');
            break;
        case ' ':
            // Every blank after an opening bracket is dropped, since out still ends with the
            // bracket.
            if (!out.endsWith(QLatin1Char('(')))
                out += c;
            break;
        case '=':
            // An = that is part of a longer operator is copied without blanks. In == the first is
            // caught by next and the second by prev, and += is caught by prev. On its own, "a=b"
            // becomes "a = b".
            if (first || last || next == QLatin1Char('=') || attachesEquals.contains(prev)) {
                out += c;
                break;
            }
            if (!out.endsWith(QLatin1Char(' ')))
                out += QLatin1Char(' ');
            out += c;
            if (next != QLatin1Char(' '))
                out += QLatin1Char(' ');
            break;
        case '<':
        case '>':
            if (first || last || next == QLatin1Char('=') || prev == QLatin1Char('=')) {
                out += c;
                break;
            }
            // Testing out and not prev keeps a blank from being doubled. "a<<b" becomes "a << b":
            // the first < gets the blank before it, the second the one after it.
            if (!out.isEmpty() && (isWordLike(out.back()) || out.back() == QLatin1Char(')')))
                out += QLatin1Char(' ');
            out += c;
            if (isWordLike(next) || next == QLatin1Char('('))
                out += QLatin1Char(' ');
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString LineNormaliser::normaliseIndentation(const QString &line) const
{
    int length = 0;
    const int width = indentationWidth(line, m_tabWidth, &length);
    if (width == 0)
        return line;
    // Rounds to the nearest multiple of the tab width: with 4, a width of 5 gives 4 and a width of
    // 6 gives 8.
    const int wanted = m_tabWidth * ((width + m_tabWidth / 2) / m_tabWidth);
    const QString indentation = line.left(length);
    // Indentation made of blanks alone is only ever reduced, so 5 blanks become 4 but 6 stay 6.
    // With a tab in it the line is always rewritten, so a tab and 2 blanks become 8 blanks.
    if (!indentation.contains(QLatin1Char('\t')) && wanted >= width)
        return line;
    return QString(wanted, QLatin1Char(' ')) + line.trimmed();
}

// Returns the name when a line starts with one of the listed type words and the name after it is a
// keyword, otherwise an empty string. Only the first name is checked.
QString LineNormaliser::keywordUsedAsName(const QString &line)
{
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*(变量|整数|长整数|小数|单浮点|双浮点|文本|逻辑|数组|二维数组|三维数组|字节集|"
                       "通用|HTTP类|JSON类|TCP类|UDP类|"
                       "WebSocket类|对象类|定时器类)\\s+([\\w\\x{4e00}-\\x{9fff}]+)"));
    static const QSet<QString> keywords = [] {
        // A named list, because begin() and end() have to come from the same object.
        const QStringList words = languageKeywords();
        return QSet<QString>(words.begin(), words.end());
    }();
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("//")))
        return QString();
    const QRegularExpressionMatch match = declaration.match(line);
    if (!match.hasMatch() || !keywords.contains(match.captured(2)))
        return QString();
    return match.captured(2);
}

// Columns stand between characters: 0 is before the first one, and the line's size is after the
// last. Both ends map to the ends of the new line without a comparison.
int LineNormaliser::mappedColumn(const QString &line, const QString &normalised, int column)
{
    const int oldSize = line.size();
    const int newSize = normalised.size();
    if (column <= 0)
        return 0;
    if (column >= oldSize)
        return newSize;
    // The longest common subsequence pairs the characters the normaliser kept; a line is short,
    // so the table costs little.
    std::vector<int> table(size_t(oldSize + 1) * size_t(newSize + 1), 0);
    const auto at = [&](int i, int j) -> int & { return table[size_t(i) * size_t(newSize + 1) + size_t(j)]; };
    // at(i, j) is the length of the longest common subsequence of the two rests from i and j. It
    // is filled from the back, because each cell needs its neighbours further on; the extra row
    // and column stay 0 for an empty rest.
    for (int i = oldSize - 1; i >= 0; --i) {
        for (int j = newSize - 1; j >= 0; --j)
            at(i, j) = line.at(i) == normalised.at(j) ? at(i + 1, j + 1) + 1 : qMax(at(i + 1, j), at(i, j + 1));
    }
    std::vector<int> partner(size_t(oldSize), -1);
    for (int i = 0, j = 0; i < oldSize && j < newSize;) {
        if (line.at(i) == normalised.at(j)) {
            partner[size_t(i)] = j;
            ++i;
            ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    // The cursor stays behind the character it followed. From "a=b" to "a = b", column 2 follows
    // the =, whose partner is 2, and becomes 3.
    if (partner[size_t(column - 1)] >= 0)
        return partner[size_t(column - 1)] + 1;
    // When that character is gone, the cursor goes before the next one that was kept. From "x<=y"
    // to "x≤y", column 3 follows a lost =, and y has partner 2, so the result is 2.
    for (int i = column; i < oldSize; ++i) {
        if (partner[size_t(i)] >= 0)
            return partner[size_t(i)];
    }
    return newSize;
}
