#pragma once

#include "SyntaxColors.h"

#include <QHash>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QVector>

struct LanguageVocabulary;

// Colours one editor's document line by line: raw strings, quoted strings, comments, numbers,
// keywords, command names, constants, component names, declarations and comparison symbols.
// Purely lexical: it looks at other lines only through the previous line's state, and finds
// strings and comments where the compiler's Lexer does (SourceRegions).
//
// Line states: 0 nothing open; 1 inside a block comment; 100 + n inside a raw string closed by
// ")", n dashes and a double quote (n at most 32); 133 the line ended with a raw-string prefix
// ("r" or "R" and blanks) whose quote may begin the next line.
class SyntaxHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    enum LineState
    {
        PlainState = 0,
        BlockCommentState = 1,
        RawStringState = 100,
        RawPrefixState = 133
    };
    static constexpr int maxRawDelimiter = 32;

    // The vocabulary gives the names of the built-in command list beyond the fixed lists.
    SyntaxHighlighter(QTextDocument *document, const LanguageVocabulary &vocabulary);

    // The colours; the owner assigns a scheme here, then calls applyColors and rehighlight.
    SyntaxColors m_colors;

    void applyColors();
    // Adds the names not known yet and recolours the whole document.
    void addLibraryCommands(const QStringList &names);

    const QStringList &keywords() const { return m_keywords; }
    const QStringList &commands() const { return m_commands; }
    const QStringList &constants() const { return m_constants; }
    const QStringList &libraryCommands() const { return m_libraryCommands; }

protected:
    void highlightBlock(const QString &text) override;

private:
    using Range = QPair<int, int>; // start, end (exclusive)

    // Words of one word rule, grouped by their first character so that a line only searches the
    // words that can start in it. The order inside a group does not matter: a rule gives all its
    // words one format.
    using WordIndex = QHash<QChar, QStringList>;

    void loadWordLists(const LanguageVocabulary &vocabulary);
    void rebuildCommandIndex();
    void applyStringsAndComments(const QString &text, int previousState);
    void applyPattern(const QString &text, const QRegularExpression &pattern, const QTextCharFormat &format);
    void applyWords(const QString &text, const WordIndex &index, const QTextCharFormat &format,
                    bool (*boundary)(const QString &text, int start, int length));
    void applyDeclarations(const QString &text);
    bool insideString(int position) const;
    bool insideComment(int position) const;
    bool insideAnyRange(int position) const { return insideString(position) || insideComment(position); }

    QTextCharFormat m_keywordFormat;
    QTextCharFormat m_stringFormat;
    QTextCharFormat m_numberFormat;
    QTextCharFormat m_commentFormat;
    QTextCharFormat m_functionFormat;
    QTextCharFormat m_operatorFormat;
    QTextCharFormat m_componentFormat;
    QTextCharFormat m_variableFormat;
    QTextCharFormat m_constantFormat;
    QStringList m_keywords;
    QStringList m_commands;
    QStringList m_constants;
    QStringList m_libraryCommands;
    WordIndex m_keywordIndex;
    WordIndex m_commandIndex; // m_commands and m_libraryCommands
    WordIndex m_constantIndex;
    QVector<Range> m_stringRanges;
    QVector<Range> m_commentRanges;
};
