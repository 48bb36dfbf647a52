#pragma once

#include <QString>

#include <functional>

// The canonical form of one finished line of Narvo source: words typed as pinyin initials (or as
// Chinese mixed with initials) expanded to the names they stand for, full-width punctuation made
// ASCII outside strings, "!=", "<=" and ">=" made "≠", "≤" and "≥" outside strings (comments too),
// uniform spacing around brackets, commas and comparison and assignment signs, and indentation
// of spaces in steps of the tab width. Strings are those the Lexer reads (quoted, with escapes,
// and raw), so that what a program prints is never rewritten.
class LineNormaliser
{
public:
    // Gives the name a typed word stands for, or an empty text to leave the word as typed.
    using WordExpander = std::function<QString(const QString &word)>;

    explicit LineNormaliser(int tabWidth = 4, WordExpander expandWord = nullptr);

    QString normalise(const QString &line) const;

    // Replaces the full-width punctuation outside string literals; the length never changes.
    static QString convertPunctuation(const QString &line);
    // Where a place (a column) of line lies in its normalised text: after the same character it
    // followed, or before the one it preceded; a place inside rewritten text goes to the end of
    // what replaced it.
    static int mappedColumn(const QString &line, const QString &normalised, int column);
    // The declared name when the line declares a variable named by a language keyword; else empty.
    static QString keywordUsedAsName(const QString &line);

private:
    QString expandWords(const QString &line) const;
    static QString replaceOperatorSigns(const QString &line);
    static QString normaliseSpacing(const QString &line);
    QString normaliseIndentation(const QString &line) const;

    int m_tabWidth;
    WordExpander m_expandWord;
};
