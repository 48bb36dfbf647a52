// The highlighter as data: each highlight/NAME.nc is coloured as one document and NAME.colours
// shows every line as "STATE|TEXT", where a coloured run is written [TAG:run] and plain text
// stands bare. Tags: kw keyword (bold), fn command, str string, num number, com comment
// (italic), con constant, cmp component, var declared name, op comparison symbol.
#include "GoldenCases.h"
#include "LanguageVocabulary.h"
#include "SyntaxHighlighter.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Distinct colours, so that a run's colour names its rule.
SyntaxColors taggedColors()
{
    SyntaxColors colors;
    colors.keywordColor = QColor(1, 0, 0);
    colors.functionColor = QColor(2, 0, 0);
    colors.stringColor = QColor(3, 0, 0);
    colors.numberColor = QColor(4, 0, 0);
    colors.commentColor = QColor(5, 0, 0);
    colors.constantColor = QColor(6, 0, 0);
    colors.componentColor = QColor(7, 0, 0);
    colors.variableColor = QColor(8, 0, 0);
    colors.operatorColor = QColor(9, 0, 0);
    return colors;
}

QString tagOf(const QTextCharFormat &format)
{
    static const char *const tags[] = {"", "kw", "fn", "str", "num", "com", "con", "cmp", "var", "op"};
    if (!format.hasProperty(QTextFormat::ForegroundBrush))
        return QString();
    const int red = format.foreground().color().red();
    QString tag = QString::fromLatin1(tags[red]);
    // The two font properties belong to their rules; anything else would show here.
    if (format.fontWeight() == QFont::Bold && red != 1)
        tag += QLatin1Char('!');
    if (format.fontItalic() != (red == 5))
        tag += QLatin1Char('?');
    return tag;
}

QString dump(QTextDocument *document)
{
    QString out;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QVector<QString> tags(text.size());
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            for (int i = range.start; i < range.start + range.length && i < text.size(); ++i)
                tags[i] = tagOf(range.format);
        }
        out += QString::number(block.userState()) + QLatin1Char('|');
        for (int i = 0; i < text.size();) {
            int end = i + 1;
            while (end < text.size() && tags[end] == tags[i])
                ++end;
            const QString run = text.mid(i, end - i);
            out += tags[i].isEmpty() ? run
                                     : QLatin1Char('[') + tags[i] + QLatin1Char(':') + run + QLatin1Char(']');
            i = end;
        }
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace

class TestSyntaxHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void cases_data() { GoldenCases::addRows(QStringLiteral(CASES_DIR "/highlight"), "nc", "colours"); }

    void cases()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QString source = GoldenCases::readUtf8(input);
        if (source.endsWith(QLatin1Char('\n')))
            source.chop(1);
        QTextDocument document;
        LanguageVocabulary vocabulary;
        vocabulary.extraCommandNames = QStringList{QStringLiteral("网页_访问")};
        vocabulary.extraConstantNames = QStringList{QStringLiteral("#测试常量")};
        SyntaxHighlighter highlighter(&document, vocabulary);
        highlighter.m_colors = taggedColors();
        highlighter.applyColors();
        document.setPlainText(source);
        highlighter.rehighlight();
        COMPARE_GOLDEN(dump(&document), expected);
    }

    // A change on one line carries its state to the lines below.
    void stateSpreadsAndRetreats()
    {
        QTextDocument document;
        document.documentLayout(); // a document reports its changes once it has a layout, as an editor's has
        SyntaxHighlighter highlighter(&document, LanguageVocabulary());
        document.setPlainText(QStringLiteral("a\n如果 b\n c"));
        QCOMPARE(document.lastBlock().userState(), 0);
        QTextCursor cursor(document.firstBlock());
        cursor.insertText(QStringLiteral("/* "));
        QCOMPARE(document.findBlockByNumber(1).userState(), 1);
        QCOMPARE(document.lastBlock().userState(), 1);
        cursor.insertText(QStringLiteral("*/"));
        QCOMPARE(document.lastBlock().userState(), 0);
    }

    void libraryCommandsAreAddedOnce()
    {
        QTextDocument document;
        SyntaxHighlighter highlighter(&document, LanguageVocabulary());
        highlighter.m_colors = taggedColors();
        highlighter.applyColors();
        document.setPlainText(QStringLiteral("新命令(1)"));
        highlighter.addLibraryCommands(
            {QStringLiteral("新命令"), QStringLiteral("输出"), QString(), QStringLiteral("新命令")});
        QCOMPARE(highlighter.libraryCommands(), QStringList{QStringLiteral("新命令")});
        QCOMPARE(dump(&document), QStringLiteral("0|[fn:新命令]([num:1])\n"));
        QVERIFY(!highlighter.keywords().contains(QString()));
        QVERIFY(!highlighter.commands().contains(QString()));
        QCOMPARE(highlighter.constants().size(), 19);
    }
};

QTEST_MAIN(TestSyntaxHighlighter)
#include "tst_syntaxhighlighter.moc"
