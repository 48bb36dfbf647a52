#pragma once

#include "Diagnostic.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

// Turns Narvo source text into tokens. Never fails: anything unreadable becomes an Invalid token,
// which the parser reports. A block comment or string that runs to the end of the text is still
// read that far, and noted in problems() at the line where it starts, so that it does not swallow
// the rest of the file without a word.
class Lexer
{
public:
    // The numbers are shared with the parser and every reader of tokens; they never change.
    // 1, 31, 34, 38, 39, 73 and 74 exist as numbers but are never produced.
    enum TokenType {
        Variable = 0,
        IntType = 2,
        DoubleType = 3,
        FloatType = 4,
        TextType = 5,
        BoolType = 6,
        ArrayType = 7,
        Array2DType = 8,
        Array3DType = 9,
        ByteArrayType = 10,
        AnyType = 11,
        Empty = 12,
        If = 13,
        Else = 14,
        ElseIf = 15,
        Switch = 16,
        Branch = 17,
        Default = 18,
        While = 19,
        Loop = 20,
        ForEach = 21,
        Break = 22,
        Continue = 23,
        Function = 24,
        Return = 25,
        Class = 26,
        Property = 27,
        Method = 28,
        Public = 29,
        Private = 30,
        True = 32,
        False = 33,
        And = 35,
        Or = 36,
        Not = 37,
        IntLiteral = 40,
        DecimalLiteral = 41,
        StringLiteral = 42,
        Identifier = 43,
        Plus = 44,
        Minus = 45,
        Star = 46,
        Slash = 47,
        Percent = 48,
        Assign = 49,
        Equal = 50,
        NotEqual = 51,
        Less = 52,
        Greater = 53,
        LessEqual = 54,
        GreaterEqual = 55,
        PlusAssign = 56,
        MinusAssign = 57,
        StarAssign = 58,
        SlashAssign = 59,
        PlusPlus = 60,
        MinusMinus = 61,
        LParen = 62,
        RParen = 63,
        LBrace = 64,
        RBrace = 65,
        LBracket = 66,
        RBracket = 67,
        Comma = 68,
        Semicolon = 69,
        Colon = 70,
        Dot = 71,
        Question = 72,
        Newline = 75,
        End = 76,
        Invalid = 77
    };

    // 16 bytes, so that a long program's tokens fit in one compact block: the kind and the column
    // share a word. A column past MaxColumn is stored as MaxColumn.
    struct Token
    {
        static constexpr int MaxColumn = (1 << 23) - 1;

        Token()
            : type(End), column(1)
        {
        }
        Token(TokenType tokenType, QString tokenText, int tokenLine, int tokenColumn)
            : type(tokenType), column(qMin(tokenColumn, MaxColumn)), line(tokenLine), text(std::move(tokenText))
        {
        }

        TokenType type : 8;
        int column : 24;
        int line = 1;
        QString text;
    };
    struct Keyword
    {
        QString word;
        TokenType type;
    };

    // Tokens side by side in one block: the form the parser reads. A QList would hold each token
    // in a heap node of its own.
    using TokenList = QVector<Token>;

    Lexer();

    void setSource(const QString &text);
    Token nextToken();
    // All tokens without the Newline ones; the last element is always the End token.
    TokenList tokenList();
    // The same tokens as a QList, for callers that exchange tokens in that form.
    QList<Token> tokenize();
    // Where reading stands in the text: just past the token nextToken() returned last.
    int offset() const { return position; }
    // "第 N 行：" messages about the text read since setSource(), in source order: as records, and
    // their texts.
    const DiagnosticList &diagnostics() const { return m_problems; }
    QStringList problems() const { return diagnosticTexts(m_problems); }

    // A comment nextToken() passed over: [start, end) in the text; a block comment without its
    // closer runs to the end and is not closed.
    struct Comment
    {
        int start = 0;
        int end = 0;
        bool closed = true;
    };
    // Readers that show the text, not only its tokens (the editor), have the comments noted too;
    // the compiler's reading does not pay for it. setSource() empties the list.
    void setNoteComments(bool note) { m_noteComments = note; }
    const QVector<Comment> &comments() const { return m_comments; }

    // The process-wide keyword table, longest words first.
    static const QList<Keyword> &keywords();

private:
    // One shared text per distinct name, number or short string: a program names the same
    // variables over and over, and each token then holds a reference instead of a copy of its own.
    class TextTable
    {
    public:
        const QString &intern(const ushort *chars, int length, uint hash);
        void clear();

    private:
        struct Entry
        {
            uint hash = 0;
            QString text; // null in a free entry
        };
        void grow();
        std::vector<Entry> m_entries;
        int m_count = 0;
    };

    template <bool DropNewlines>
    Token readToken();
    int columnAt(int index) const { return index - m_lineStart + 1; }
    // A line feed, or a carriage return not followed by one (old Mac line ends).
    bool isLineEndAt(int index) const;
    void startLineAfter(int index)
    {
        ++line;
        m_lineStart = index + 1;
    }
    void reportUnclosed(int startLine, const QString &what);
    QString sharedText(int start, int end);

    bool blockCommentStartsAt(int index) const;
    void skipBlockComment();
    bool rawStringStartsHere() const;

    Token scanNumber();
    Token scanString();
    Token scanRawString();
    Token scanHashConstant();
    Token scanIdentifierOrKeyword();
    Token scanOperator();

    QString source;
    // The text's characters; the one past the end is always 0, so a look one ahead needs no check.
    const ushort *m_chars = nullptr;
    int m_size = 0;
    int position = 0;
    int line = 1;
    // Where the current line starts: columns count from there.
    int m_lineStart = 0;
    DiagnosticList m_problems;
    TextTable m_texts;
    bool m_noteComments = false;
    QVector<Comment> m_comments;
};

Q_DECLARE_TYPEINFO(Lexer::Token, Q_MOVABLE_TYPE);
static_assert(sizeof(Lexer::Token) == 8 + sizeof(QString), "a token's kind and column share one word");
