/*
 * Splits script text into strings, comments and code, so that a caller can ask what stands at an
 * index or around a cursor. Reading puts a short lead before the text to restore the state the
 * line above ended in, runs the Lexer over both, and gathers strings from its tokens and comments
 * from its notes. The regions are then sorted, the state to hand to the next line is taken from
 * the last one, and the indexes are moved back by the lead's length. The queries rely on that
 * order by start.
 */
#include "SourceRegions.h"

#include "Lexer.h"

#include <algorithm>

namespace {

// Put before a line, it makes the Lexer start the line in the state the line above ended in.
QString leadIn(const SourceRegions::Carry &entry)
{
    switch (entry.state) {
    case SourceRegions::Carry::Code:
        break;
    case SourceRegions::Carry::BlockComment:
        return QStringLiteral("/*");
    case SourceRegions::Carry::RawString:
        return QStringLiteral("r\"") + QString(entry.dashes, QLatin1Char('-')) + QLatin1Char('(');
    case SourceRegions::Carry::RawPrefix:
        return QStringLiteral("r");
    }
    return QString();
}

// One character for one, so that every index stays where it was.
QString withAsciiQuotes(QString text)
{
    for (QChar &c : text) {
        switch (c.unicode()) {
        case 0x201C: // “
        case 0x201D: // ”
        case 0xFF02: // ＂
            c = QLatin1Char('"');
            break;
        case 0x2018: // ‘
        case 0x2019: // ’
        case 0xFF07: // ＇
            c = QLatin1Char('\'');
            break;
        default:
            break;
        }
    }
    return text;
}

// Where each line starts, by the Lexer's rule: a line feed, or a carriage return not followed by one.
QVector<int> lineStarts(const QString &text)
{
    // For "a\r\nb" this gives 0 and 3: the carriage return is passed over because a line feed
    // follows, so the pair counts as one line break.
    QVector<int> starts{0};
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n'))))
            starts.append(i + 1);
    }
    return starts;
}

bool onlySpaceFrom(const QString &text, int from)
{
    for (int i = from; i < text.size(); ++i) {
        if (!text.at(i).isSpace())
            return false;
    }
    return true;
}

// The dashes of the delimiter of the raw string whose "r" stands at start.
int rawDashes(const QString &text, int start)
{
    // Blanks may stand between the "r" and its quote; the next loop's ++i then steps over the
    // quote itself. For `r "--(x` the result is 2.
    int i = start + 1;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    int dashes = 0;
    for (++i; i < text.size() && text.at(i) == QLatin1Char('-'); ++i)
        ++dashes;
    return dashes;
}

} // namespace

SourceRegions SourceRegions::read(const QString &text, Options options)
{
    return read(text, options, Carry());
}

SourceRegions SourceRegions::read(const QString &text, Options options, Carry entry)
{
    const QString lead = leadIn(entry);
    const QString source = lead + ((options & ChineseQuotes) ? withAsciiQuotes(text) : text);

    SourceRegions result;
    QVector<Region> regions;
    // Reading starts again after a lone quote when such quotes are text.
    int from = 0;
    for (bool again = true; again;) {
        again = false;
        const QString part = from == 0 ? source : source.mid(from);
        const QVector<int> starts = lineStarts(part);
        Lexer lexer;
        lexer.setNoteComments(true);
        lexer.setSource(part);
        int lastStart = -1, lastEnd = -1;
        bool lastIsR = false;
        for (;;) {
            // A string token doesn't say whether it was closed, so a problem count that grew while
            // the token was read marks it as unclosed.
            const int problemsBefore = lexer.problems().size();
            const Lexer::Token token = lexer.nextToken();
            if (token.type == Lexer::End)
                break;
            if (token.type == Lexer::Newline)
                continue;
            const int start = starts.at(token.line - 1) + token.column - 1;
            lastStart = start;
            lastEnd = lexer.offset();
            lastIsR = token.type == Lexer::Identifier
                      && (token.text == QLatin1String("r") || token.text == QLatin1String("R"));
            if (token.type != Lexer::StringLiteral)
                continue;
            Region string;
            string.start = from + start;
            string.end = from + lexer.offset();
            string.kind = String;
            string.closed = lexer.problems().size() == problemsBefore;
            string.raw = part.at(start) == QLatin1Char('r') || part.at(start) == QLatin1Char('R');
            // The lone quote gets no region, and reading resumes just after it, so later strings
            // and comments are still found. Each restart moves from forward by at least one
            // character, so the loop ends.
            if (!string.closed && !string.raw && (options & UnclosedQuoteIsText)) {
                from += start + 1;
                again = true;
                break;
            }
            regions.append(string);
        }
        // Comments are noted as the Lexer passes them, so all of them lie before a restart.
        for (const Lexer::Comment &comment : lexer.comments()) {
            Region region;
            region.start = from + comment.start;
            region.end = from + comment.end;
            region.kind = Comment;
            region.closed = comment.closed;
            region.lineComment = comment.closed && part.at(comment.start + 1) == QLatin1Char('/');
            regions.append(region);
        }
        // An "r" with nothing after it but blanks may open a raw string whose quote comes later.
        if (!again && lastIsR && onlySpaceFrom(part, lastEnd))
            result.m_rawPrefixStart = from + lastStart;
    }
    // Each pass appends its comments after its strings, so the list is out of order until here.
    std::sort(regions.begin(), regions.end(), [](const Region &a, const Region &b) { return a.start < b.start; });

    // Must run before the shift below, since the ends are compared with source, lead included. An
    // unclosed ordinary string sets no state for the next line.
    if (!regions.isEmpty() && !regions.last().closed && regions.last().end == source.size()) {
        const Region &last = regions.last();
        if (last.kind == Comment) {
            result.m_exit.state = Carry::BlockComment;
        } else if (last.raw) {
            result.m_exit.state = Carry::RawString;
            result.m_exit.dashes = rawDashes(source, last.start);
        }
    }
    if (result.m_rawPrefixStart >= 0)
        result.m_exit.state = Carry::RawPrefix;

    // Back to the indexes of the text itself.
    const int shift = lead.size();
    for (Region &region : regions) {
        region.start = qMax(0, region.start - shift);
        region.end -= shift;
        if (region.end > region.start)
            result.m_regions.append(region);
    }
    if (result.m_rawPrefixStart >= 0)
        result.m_rawPrefixStart = qMax(0, result.m_rawPrefixStart - shift);
    return result;
}

SourceRegions::Kind SourceRegions::kindAt(int index) const
{
    // Only the last region starting at or before index can hold it. With regions 2..5 and 8..10,
    // index 6 picks 2..5, lies past its end and is Code.
    const auto after = std::upper_bound(m_regions.begin(), m_regions.end(), index,
                                        [](int at, const Region &region) { return at < region.start; });
    if (after == m_regions.begin())
        return Code;
    const Region &region = *(after - 1);
    return index < region.end ? region.kind : Code;
}

const SourceRegions::Region *SourceRegions::regionAround(int cursor, Kind kind) const
{
    for (const Region &region : m_regions) {
        if (region.start >= cursor)
            break;
        // A cursor stands between characters, so at a region's start it is still outside. At the
        // end it is inside only if typing there would extend the region: a closed string at 2..5
        // holds cursors 3 and 4, a line comment there also 5.
        const bool open = !region.closed || region.lineComment;
        if (region.kind == kind && (cursor < region.end || (open && cursor == region.end)))
            return &region;
    }
    return nullptr;
}

bool SourceRegions::cursorInString(int cursor) const
{
    return regionAround(cursor, String) != nullptr;
}

bool SourceRegions::cursorInComment(int cursor) const
{
    return regionAround(cursor, Comment) != nullptr;
}
