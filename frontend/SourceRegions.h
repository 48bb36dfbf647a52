#pragma once

#include <QFlags>
#include <QString>
#include <QVector>

// Where a text holds strings and comments, as the Lexer reads them. The editor asks it when it
// colours a line, pairs a typed quote, offers completions and looks for the call around the
// cursor, so that all of them see a string or a comment exactly where the compiler will.
//
// A text is read whole, or one line at a time as the highlighter does: a line then starts in the
// state the line above ended in (a block comment or a raw string still open, or an "r" that may
// open a raw string on a later line) and says in which state it ends.
class SourceRegions
{
public:
    enum Kind { Code, String, Comment };

    // [start, end) of the text. A string or comment without its closer runs to the end of the
    // text and is not closed; a raw string's region begins at its "r".
    struct Region
    {
        int start = 0;
        int end = 0;
        Kind kind = Code;
        bool closed = true;
        bool raw = false;         // a string of the r"(…)" form
        bool lineComment = false; // a comment that the line end closes
    };

    struct Carry
    {
        enum State { Code, BlockComment, RawString, RawPrefix };
        State state = Code;
        int dashes = 0; // of the open raw string's delimiter

        bool operator==(const Carry &other) const
        {
            return state == other.state && (state != RawString || dashes == other.dashes);
        }
    };

    enum Option {
        NoOptions = 0,
        // “ ” ＂ are read as the double quote and ‘ ’ ＇ as the single quote: typed by a Chinese
        // input method, they become those quotes when the line normaliser passes.
        ChineseQuotes = 1,
        // A quoted string that does not close is no string: its quote is an ordinary character and
        // reading goes on after it (the highlighter leaves a lone quote uncoloured).
        UnclosedQuoteIsText = 2,
    };
    Q_DECLARE_FLAGS(Options, Option)

    static SourceRegions read(const QString &text, Options options = NoOptions);
    static SourceRegions read(const QString &text, Options options, Carry entry);

    // The strings and comments in text order; what lies between them is code.
    const QVector<Region> &regions() const { return m_regions; }
    Kind kindAt(int index) const;
    // A cursor standing before index is inside a string when it follows the opening quote and
    // does not follow the closing one; at the end of an unclosed string it is still inside.
    bool cursorInString(int cursor) const;
    // A cursor right after a comment's closer, or at the start of a comment, stands outside it.
    bool cursorInComment(int cursor) const;
    // The state the text ends in, for reading the line below.
    Carry exit() const { return m_exit; }
    // Where the "r" stands that leaves the text in the RawPrefix state, else -1; 0 when it stood
    // on a line above.
    int rawPrefixStart() const { return m_rawPrefixStart; }

private:
    const Region *regionAround(int cursor, Kind kind) const;

    QVector<Region> m_regions;
    Carry m_exit;
    int m_rawPrefixStart = -1;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SourceRegions::Options)
