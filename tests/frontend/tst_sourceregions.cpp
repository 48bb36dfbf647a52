// Strings and comments as the editor sees them. Each regions/NAME.nc is read one line at a time,
// every line starting in the state the line above ended in, as the highlighter reads a document;
// NAME.regions shows every line as "EXIT|TEXT" where a string is [s:…] and a comment [c:…], with
// ">" after the letter when the string or comment runs to the line end unclosed, and [r:…] the
// "r" that may open a raw string on a later line. EXIT is code, comment, raw<N> (N dashes) or
// prefix. A section follows for each reading option that reads the case differently.
#include "GoldenCases.h"
#include "SourceRegions.h"

#include <QTest>

namespace {

// The dash count is part of the name because it decides which closing text ends the raw string: a
// carry of two dashes prints as "raw2". The return after the switch is reached only by a state
// that is none of the four cases, and gives an empty name before the "|".
QString carryName(const SourceRegions::Carry &carry)
{
    switch (carry.state) {
    case SourceRegions::Carry::Code:
        return QStringLiteral("code");
    case SourceRegions::Carry::BlockComment:
        return QStringLiteral("comment");
    case SourceRegions::Carry::RawString:
        return QStringLiteral("raw%1").arg(carry.dashes);
    case SourceRegions::Carry::RawPrefix:
        return QStringLiteral("prefix");
    }
    return QString();
}

// Copies the line through while wrapping each region in brackets. The regions must come in
// ascending order without overlap, since the position only moves forward. For `a = "b` with an
// unclosed string from 4 to 6, the result is `a = [s>:"b]`.
QString markedLine(const QString &line, const SourceRegions &regions)
{
    QString out;
    int at = 0;
    // Adds the plain text since the previous bracket, then the tagged piece, and moves the
    // position past it. It captures by reference, so successive calls share that position.
    const auto bracket = [&](int start, int end, const QString &tag) {
        out += line.mid(at, start - at) + QLatin1Char('[') + tag + QLatin1Char(':') + line.mid(start, end - start)
               + QLatin1Char(']');
        at = end;
    };
    for (const SourceRegions::Region &region : regions.regions()) {
        QString tag = region.kind == SourceRegions::String ? QStringLiteral("s") : QStringLiteral("c");
        if (!region.closed)
            tag += QLatin1Char('>');
        bracket(region.start, region.end, tag);
    }
    // A negative start means there is no prefix. The prefix runs to the line end, so it has to be
    // bracketed after the regions; the final append then adds nothing.
    if (regions.rawPrefixStart() >= 0)
        bracket(regions.rawPrefixStart(), line.size(), QStringLiteral("r"));
    return out + line.mid(at);
}

QString readByLines(const QStringList &lines, SourceRegions::Options options)
{
    QString out;
    SourceRegions::Carry carry;
    for (const QString &line : lines) {
        const SourceRegions regions = SourceRegions::read(line, options, carry);
        carry = regions.exit();
        out += carryName(carry) + QLatin1Char('|') + markedLine(line, regions) + QLatin1Char('\n');
    }
    return out;
}

} // namespace

class TestSourceRegions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot before lines() because of the shared name, then calls lines() once
    // for each row. CASES_DIR has to be a string literal, as it is joined to "/regions" by literal
    // concatenation.
    void lines_data() { GoldenCases::addRows(QStringLiteral(CASES_DIR "/regions"), "nc", "regions"); }

    void lines()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // Splitting "a\nb\n" would give a third, empty line, so one final line feed is removed.
        // Just one goes, so a blank line at the end of a case still shows.
        QString source = GoldenCases::readUtf8(input);
        if (source.endsWith(QLatin1Char('\n')))
            source.chop(1);
        const QStringList lines = source.split(QLatin1Char('\n'));
        const QString plain = readByLines(lines, SourceRegions::NoOptions);
        QString out = plain;
        const QList<QPair<const char *, SourceRegions::Options>> modes{
            {"chinese quotes", SourceRegions::ChineseQuotes},
            {"unclosed quote is text", SourceRegions::UnclosedQuoteIsText},
        };
        // Each option is read alone, from a fresh carry, and gets a section only when its result
        // differs from the plain one. A change that makes an option start or stop mattering
        // therefore adds or removes a whole section.
        for (const auto &mode : modes) {
            const QString read = readByLines(lines, mode.second);
            if (read != plain)
                out += QStringLiteral("== ") + QLatin1String(mode.first) + QLatin1Char('\n') + read;
        }
        COMPARE_GOLDEN(out, expected);
    }

    // Read whole, a text gives the same regions as read line by line wherever no quoted string
    // runs over a line end; the highlighter relies on that.
    void wholeTextAgreesWithLines()
    {
        // The text has a comment over two lines, a comment marker in a string, a raw string of one
        // dash that `)"` does not close but `)-"` does, and an "r" whose quote comes on the next
        // line.
        const QString text = QStringLiteral("a = 1 /* x\ny */ b = \"//\"\ns = R\"-(\n)\" 真\n)-\" // end\nr\n\"(q)\"");
        const SourceRegions whole = SourceRegions::read(text);
        SourceRegions::Carry carry;
        int offset = 0;
        QVector<SourceRegions::Kind> byLines;
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            const SourceRegions regions = SourceRegions::read(line, SourceRegions::NoOptions, carry);
            carry = regions.exit();
            // A line holding just "r" cannot tell whether a raw string follows, so it reports a
            // prefix, while the whole text already shows the quote. The prefix is counted as
            // String because this text does continue with one; an "r" followed by something else
            // would not match here.
            for (int i = 0; i < line.size(); ++i)
                byLines.append(regions.rawPrefixStart() >= 0 && i >= regions.rawPrefixStart() ? SourceRegions::String
                                                                                               : regions.kindAt(i));
            // This filler keeps the list index equal to the text index. On the last line it asks
            // for the kind at text.size(), where no line feed exists, and that extra entry is
            // removed after the loop.
            byLines.append(whole.kindAt(offset + line.size())); // the line feed itself
            offset += line.size() + 1;
        }
        byLines.removeLast();
        QCOMPARE(byLines.size(), text.size());
        // Line feeds are skipped because their entries were copied from the whole reading and
        // would be compared with themselves.
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('\n'))
                continue;
            QVERIFY2(whole.kindAt(i) == byLines.at(i), qPrintable(QStringLiteral("index %1").arg(i)));
        }
    }

    // The bar in each row marks the cursor, which stands between two characters. The end of the
    // text counts as inside an unclosed string or a line comment, but as outside once a string has
    // closed.
    void cursor_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<bool>("inString");
        QTest::addColumn<bool>("inComment");
        const auto row = [](const char *name, const char *marked, bool inString, bool inComment) {
            QTest::newRow(name) << QString::fromUtf8(marked) << inString << inComment;
        };
        row("before the opening quote", "x = |\"a\"", false, false);
        row("after the opening quote", "x = \"|a\"", true, false);
        row("before the closing quote", "x = \"a|\"", true, false);
        row("after the closing quote", "x = \"a\"|", false, false);
        row("escaped quote keeps it open", "\"a\\\"|\"", true, false);
        row("escaped backslash lets the quote close", "\"a\\\\\"|", false, false);
        row("single quotes make a string", "'a|'", true, false);
        row("a double quote inside single quotes", "'\"|'", true, false);
        row("at the end of an unclosed string", "输出(\"abc|", true, false);
        row("chinese quotes are no string to the lexer", "“ab|”", false, false);
        row("at the end of a line comment", "a = b // ab|", false, true);
        row("at the start of a line comment", "a = b |// ab", false, false);
        row("a comment marker in a string", "s = \"// x|\"", true, false);
        row("a quote in a comment", "// say \"hi|", false, true);
        row("inside a block comment", "a /* b| */ c", false, true);
        row("after a block comment", "a /* b */| c", false, false);
        row("in an unclosed block comment at the end", "a /* b|", false, true);
        row("inside a raw string", "s = r\"(a \" b|)\"", true, false);
    }

    void cursor()
    {
        QFETCH(QString, marked);
        QFETCH(bool, inString);
        QFETCH(bool, inComment);
        // The bar's index is also the cursor position once the bar is gone: in `x = "|a"` it is 5,
        // between the quote and the letter. Each row needs a bar, and the first one found is
        // taken.
        const int at = marked.indexOf(QLatin1Char('|'));
        const QString text = marked.left(at) + marked.mid(at + 1);
        const SourceRegions regions = SourceRegions::read(text);
        QCOMPARE(regions.cursorInString(at), inString);
        QCOMPARE(regions.cursorInComment(at), inComment);
    }

    // The same text holds two comment markers. Read plainly, the first starts the comment; with
    // the option, the first lies inside the quotes and the second starts the comment, which also
    // shows that the string ended at its closing quote.
    void chineseQuotesReadAsQuotes()
    {
        const QString text = QStringLiteral("x = “a // b” // c");
        const SourceRegions plain = SourceRegions::read(text);
        QCOMPARE(plain.kindAt(text.indexOf(QLatin1String("//"))), SourceRegions::Comment);
        const SourceRegions read = SourceRegions::read(text, SourceRegions::ChineseQuotes);
        QCOMPARE(read.kindAt(text.indexOf(QLatin1String("//"))), SourceRegions::String);
        QCOMPARE(read.kindAt(text.lastIndexOf(QLatin1String("//"))), SourceRegions::Comment);
        QCOMPARE(read.kindAt(0), SourceRegions::Code);
    }
};

QTEST_MAIN(TestSourceRegions)
#include "tst_sourceregions.moc"
