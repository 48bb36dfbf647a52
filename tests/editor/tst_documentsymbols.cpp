// The document symbol scan. The cases are data: symbols/NAME.nc with NAME.symbols, which lists
// the functions, the top-level variables, each function's locals and parameter descriptors, and
// for every line the function enclosing it ("-" for none).

#include "DocumentSymbols.h"
#include "EditorFixture.h"
#include "GoldenCases.h"

#include <QTest>
#include <QTextBlock>

namespace {

QString dump(DocumentSymbolScanner &scanner, const QString &text)
{
    const DocumentSymbols symbols = scanner.scan(text);
    QString out;
    out += QStringLiteral("functions: ") + symbols.functions.join(QStringLiteral(", ")) + QLatin1Char('\n');
    out += QStringLiteral("variables: ") + symbols.variables.join(QStringLiteral(", ")) + QLatin1Char('\n');
    for (auto it = symbols.functionLocals.cbegin(); it != symbols.functionLocals.cend(); ++it)
        out += QStringLiteral("locals %1: %2\n").arg(it.key(), it.value().join(QStringLiteral(", ")));
    for (auto it = symbols.functionParams.cbegin(); it != symbols.functionParams.cend(); ++it)
        out += QStringLiteral("params %1: %2\n").arg(it.key(), it.value().join(QStringLiteral("; ")));
    QStringList enclosing;
    const int lines = text.count(QLatin1Char('\n')) + 1;
    for (int line = 0; line < lines; ++line) {
        const QString name = scanner.enclosingFunction(text, line);
        enclosing.append(name.isEmpty() ? QStringLiteral("-") : name);
    }
    out += QStringLiteral("enclosing: ") + enclosing.join(QLatin1Char(' ')) + QLatin1Char('\n');
    return out;
}

} // namespace

class TestDocumentSymbols : public QObject
{
    Q_OBJECT

private slots:
    void cases_data() { GoldenCases::addRows(QStringLiteral(CASES_DIR "/symbols"), "nc", "symbols"); }

    void cases()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        DocumentSymbolScanner scanner;
        COMPARE_GOLDEN(dump(scanner, GoldenCases::readUtf8(input)), expected);
    }

    // A scanner that has seen earlier versions of the text answers as a fresh one does: the line
    // records it keeps depend on a line's text alone.
    void keptLinesGiveTheFreshResult()
    {
        const QStringList versions{
            QStringLiteral("函数 f(整数 a) {\n    整数 b\n}\n整数 c"),
            QStringLiteral("函数 f(整数 a) {\n    整数 b\n\n整数 c"),
            QStringLiteral("函数 f(整数 a) {\n    整数 b\n}\n}\n整数 c"),
            QStringLiteral("// 函数 f(整数 a) {\n    整数 b\n}\n整数 c"),
            QStringLiteral("函数 f(整数 a) {\n    整数 b\n}\n整数 c"),
        };
        DocumentSymbolScanner kept;
        for (const QString &text : versions) {
            DocumentSymbolScanner fresh;
            QCOMPARE(dump(kept, text), dump(fresh, text));
        }
    }

    // The editor's fields follow the text, and its lookup follows the cursor.
    void editorScansItsText()
    {
        auto editor = makeEditor(QStringLiteral("函数 求和(整数 a, 整数 b = 1)\n{\n    变量 结果 = a + b\n}\n整数 x"));
        editor->parseCurrentDocument();
        QCOMPARE(editor->m_documentFunctions, QStringList{QStringLiteral("求和")});
        QCOMPARE(editor->m_documentVariables, QStringList{QStringLiteral("x")});
        QCOMPARE(editor->m_functionParams.value(QStringLiteral("求和")),
                 (QStringList{QStringLiteral("整数 a"), QStringLiteral("[整数 b = 1]")}));
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(editor->document()->findBlockByNumber(2).position());
        editor->setTextCursor(cursor);
        QCOMPARE(editor->currentFunctionName(), QStringLiteral("求和"));
        cursor.movePosition(QTextCursor::End);
        editor->setTextCursor(cursor);
        QCOMPARE(editor->currentFunctionName(), QString());
    }
};

QTEST_MAIN(TestDocumentSymbols)
#include "tst_documentsymbols.moc"
