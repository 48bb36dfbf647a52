/*
 * Feeds source text to a Lexer and checks the tokens that come out: their kinds, texts and
 * positions, where they end and how they share memory. One test dumps whole files for comparison
 * with stored results; the others build short or very large sources in place. Every hand-built
 * case calls setSource first and then draws tokens one at a time with nextToken or all together
 * with tokenize or tokenList. The slots share no state, so Qt Test may run each alone.
 */
#include "GoldenCases.h"
#include "Lexer.h"
#include "TextDump.h"

#include <QtTest>

class TestLexer : public QObject
{
    Q_OBJECT

private slots:
    // Source in, token stream out: lexer/NAME.nc against lexer/NAME.tokens.
    void tokenStream_data() { GoldenCases::addRows(QStringLiteral(CASES_DIR "/lexer"), "nc", "tokens"); }
    // Qt Test calls this slot once for each row that tokenStream_data adds. The input is read and
    // dumped here, while expected goes to COMPARE_GOLDEN as it stands.
    void tokenStream()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        COMPARE_GOLDEN(TextDump::tokenStream(GoldenCases::readUtf8(input)), expected);
    }

    void tokenizeDropsNewlinesAndEndsWithEnd()
    {
        Lexer lexer;
        lexer.setSource(QStringLiteral("a\nb"));
        const QList<Lexer::Token> tokens = lexer.tokenize();
        QCOMPARE(tokens.size(), 3);
        QCOMPARE(tokens.at(0).text, QStringLiteral("a"));
        QCOMPARE(tokens.at(1).text, QStringLiteral("b"));
        QCOMPARE(tokens.at(1).line, 2);
        QCOMPARE(tokens.at(2).type, Lexer::End);
        QCOMPARE(tokens.at(2).line, 2);
        QCOMPARE(tokens.at(2).column, 2);

        lexer.setSource(QString());
        const QList<Lexer::Token> empty = lexer.tokenize();
        QCOMPARE(empty.size(), 1);
        QCOMPARE(empty.first().type, Lexer::End);
        QCOMPARE(empty.first().line, 1);
        QCOMPARE(empty.first().column, 1);
    }

    // The first call consumes x in column 1. From then on End must neither advance nor change its
    // column, so a caller may read past the end without keeping count.
    void endIsReturnedAgainAndAgain()
    {
        Lexer lexer;
        lexer.setSource(QStringLiteral("x"));
        lexer.nextToken();
        for (int i = 0; i < 3; ++i) {
            const Lexer::Token token = lexer.nextToken();
            QCOMPARE(token.type, Lexer::End);
            QCOMPARE(token.column, 2);
        }
    }

    void setSourceResetsPosition()
    {
        Lexer lexer;
        lexer.setSource(QStringLiteral("a\n\nb"));
        lexer.tokenize();
        lexer.setSource(QStringLiteral("c"));
        const Lexer::Token token = lexer.nextToken();
        QCOMPARE(token.text, QStringLiteral("c"));
        QCOMPARE(token.line, 1);
        QCOMPARE(token.column, 1);
    }

    // The order matters to a search that takes the first match: a short word ahead of a longer one
    // that begins with it would hide the longer one. Words of equal length may stand in either
    // order. A new keyword changes the count here.
    void keywordTableHoldsFortyWordsLongestFirst()
    {
        const QList<Lexer::Keyword> &keywords = Lexer::keywords();
        QCOMPARE(keywords.size(), 40);
        for (int i = 1; i < keywords.size(); ++i)
            QVERIFY(keywords.at(i - 1).word.size() >= keywords.at(i).word.size());
    }

    // Every keyword alone is its kind; followed by a letter it is part of an identifier.
    void everyKeywordAndItsBoundary()
    {
        Lexer lexer;
        for (const Lexer::Keyword &keyword : Lexer::keywords()) {
            // The parenthesis cannot continue a word, so the keyword ends there; the x below can,
            // and turns the whole run into one identifier.
            lexer.setSource(keyword.word + QStringLiteral("("));
            Lexer::Token token = lexer.nextToken();
            QCOMPARE(token.type, keyword.type);
            QCOMPARE(token.text, keyword.word);
            lexer.setSource(keyword.word + QStringLiteral("x"));
            token = lexer.nextToken();
            QCOMPARE(token.type, Lexer::Identifier);
            QCOMPARE(token.text, keyword.word + QStringLiteral("x"));
        }
    }

    // Each distinct name, number and short string is one text that all its tokens share, also
    // after the table of texts has grown many times; each token still reads its own text.
    void repeatedTextsAreSharedAcrossGrowth()
    {
        // Three texts for each of 5000 numbers make 15000 distinct texts, and the second pass
        // repeats them all in the same order.
        const int names = 5000;
        QString source;
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < names; ++i)
                source += QStringLiteral("名%1 %1 \"字%1\"\n").arg(i);
        }
        Lexer lexer;
        lexer.setSource(source);
        const Lexer::TokenList tokens = lexer.tokenList();
        // Line breaks are not in the list: 2 passes of 5000 lines with 3 tokens each, plus End,
        // make 30001.
        QCOMPARE(tokens.size(), 2 * names * 3 + 1);
        for (int i = 0; i < names; ++i) {
            const QString expected[] = {QStringLiteral("名%1").arg(i), QString::number(i), QStringLiteral("字%1").arg(i)};
            for (int k = 0; k < 3; ++k) {
                const Lexer::Token &first = tokens.at(i * 3 + k);
                // The same token one pass later: for i = 2 and k = 1, first is token 7 and again
                // is token 15007.
                const Lexer::Token &again = tokens.at((names + i) * 3 + k);
                QCOMPARE(first.text, expected[k]);
                // This compares the addresses of the characters, not their values; two equal
                // copies would fail.
                QCOMPARE(again.text.constData(), first.text.constData());
            }
        }
    }

    // A token keeps its column in 23 bits; one further right reads as the largest column.
    void columnPastTheLimitIsClamped()
    {
        const int limit = Lexer::Token::MaxColumn;
        Lexer lexer;
        // The spaces put a exactly on the limit and bc two columns beyond it. The d on the next
        // line starts at column 1 again, so clamping does not carry over a line break.
        lexer.setSource(QString(limit - 1, QLatin1Char(' ')) + QStringLiteral("a bc\nd"));
        const Lexer::TokenList tokens = lexer.tokenList();
        QCOMPARE(tokens.size(), 4);
        QCOMPARE(tokens.at(0).column, limit);
        QCOMPARE(tokens.at(1).text, QStringLiteral("bc"));
        QCOMPARE(tokens.at(1).column, limit);
        QCOMPARE(tokens.at(2).line, 2);
        QCOMPARE(tokens.at(2).column, 1);
    }

    // Whatever the input, every token but End moves forward, so lexing always ends.
    void arbitraryTextAlwaysEnds()
    {
        // Every seventh code unit from 0 up to 0x30FF gives 1792 characters, control characters
        // among them.
        QString text;
        for (int i = 0; i < 0x3100; i += 7)
            text.append(QChar(i));
        text += QStringLiteral("r\"--(unterminated /* open \"string");
        Lexer lexer;
        lexer.setSource(text);
        int count = 0;
        // If each token takes at least one character, there can be no more tokens than characters.
        // A token that stood still would break this bound and fail the test instead of hanging it.
        while (lexer.nextToken().type != Lexer::End)
            QVERIFY(++count <= text.size());
    }
};

// The guiless main runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestLexer)
#include "tst_lexer.moc"
