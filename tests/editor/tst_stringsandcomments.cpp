// The editor's readers of strings and comments agree with one another and with the Lexer: on
// lines where quotes and comment markers trick a count of quote characters, the highlighter
// colours, the typed "(" pairs, the completion list opens and the call around the cursor is
// found exactly where the Lexer's reading says code, string or comment.
#include "EditorFixture.h"
#include "SourceRegions.h"
#include "SyntaxColors.h"
#include "SyntaxHighlighter.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The colour each character of the first line shows.
QVector<QColor> coloursOfFirstLine(CodeEditor *editor)
{
    const QTextBlock block = editor->document()->firstBlock();
    QVector<QColor> colours(block.text().size());
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        for (int i = range.start; i < range.start + range.length && i < colours.size(); ++i)
            colours[i] = range.format.foreground().color();
    }
    return colours;
}

} // namespace

class TestStringsAndComments : public QObject
{
    Q_OBJECT

private slots:
    void agree_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("inString");
        QTest::addColumn<bool>("inComment");
        const auto row = [](const char *name, const char *marked, const char *command, bool inString,
                            bool inComment) {
            QTest::newRow(name) << QString::fromUtf8(marked) << QString::fromUtf8(command) << inString << inComment;
        };
        row("comment marker and bracket in a string", "输出(\"a // b(\", 甲|", "输出", false, false);
        row("double quote inside single quotes", "输出('单 \" 引号', 甲|", "输出", false, false);
        row("escaped quote before a bracket", "输出(\"a\\\"(\" + 取文本(|", "取文本", false, false);
        row("closing bracket in a block comment", "输出(a /* ) */, 甲|", "输出", false, false);
        row("comment marker between chinese quotes", "输出(“中文 // 引号”, 甲|", "输出", false, false);
        row("cursor in an unclosed string", "输出(\"a, (b|", "输出", true, false);
        row("cursor in a line comment after a string", "x = \"//\" // 输出(a|", "", false, true);
        row("cursor in an unclosed block comment", "x = 1 /* 输出(a|", "", false, true);
    }

    void agree()
    {
        QFETCH(QString, marked);
        QFETCH(QString, command);
        QFETCH(bool, inString);
        QFETCH(bool, inComment);
        const int at = marked.indexOf(QLatin1Char('|'));
        const QString line = marked.left(at) + marked.mid(at + 1);
        const SourceRegions regions = SourceRegions::read(line, SourceRegions::ChineseQuotes);
        QCOMPARE(regions.cursorInString(at), inString);
        QCOMPARE(regions.cursorInComment(at), inComment);

        auto editor = makeEditor();
        editor->setWarningPresenter([](const QString &, const QString &) {});
        setMarkedText(editor.get(), marked);

        // The call around the cursor skips brackets in strings and comments.
        if (!inComment)
            QCOMPARE(editor->commandNameAtCursor(), command);

        // The highlighter colours every string and comment the Lexer reads; a quote left open
        // on its line stays uncoloured, and Chinese quotes, no quotes to the compiler until the
        // normaliser has passed, are shown as the compiler would read the line now.
        const SourceRegions coloured = SourceRegions::read(line, SourceRegions::UnclosedQuoteIsText);
        const SyntaxColors colors;
        const QVector<QColor> shown = coloursOfFirstLine(editor.get());
        for (int i = 0; i < line.size(); ++i) {
            const SourceRegions::Kind kind = coloured.kindAt(i);
            if (kind == SourceRegions::String)
                QVERIFY2(shown.at(i) == colors.stringColor, qPrintable(QString::number(i)));
            else if (kind == SourceRegions::Comment)
                QVERIFY2(shown.at(i) == colors.commentColor, qPrintable(QString::number(i)));
            else
                QVERIFY2(shown.at(i) != colors.stringColor && shown.at(i) != colors.commentColor,
                         qPrintable(QString::number(i)));
        }

        // A typed "(" pairs outside strings only; the Lexer's reading of the plain line decides.
        const bool plainInString = SourceRegions::read(line).cursorInString(at);
        QTest::sendKeyEvent(QTest::KeyAction::Click, editor.get(), Qt::Key_ParenLeft, QStringLiteral("("),
                            Qt::NoModifier);
        QCOMPARE(editor->toPlainText(), line.left(at) + (plainInString ? QStringLiteral("(") : QStringLiteral("()"))
                                            + line.mid(at));

        // The completion list does not open in a comment; elsewhere a typed word opens it.
        setMarkedText(editor.get(), marked.left(at) + QStringLiteral(" 输|") + marked.mid(at + 1));
        editor->updateCompletions();
        QCOMPARE(editor->completer()->popup()->isVisible(), !inComment);
    }
};

QTEST_MAIN(TestStringsAndComments)
#include "tst_stringsandcomments.moc"
