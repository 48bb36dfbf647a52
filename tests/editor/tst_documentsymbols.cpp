// The document symbol scan. The cases are data: symbols/NAME.nc with NAME.symbols, which lists
// the functions, the top-level variables, each function's locals and parameter descriptors, and
// for every line the function enclosing it ("-" for none).

#include "DocumentSymbols.h"
#include "EditorFixture.h"
#include "GoldenCases.h"

#include <QTest>
#include <QTextBlock>

namespace {

QString dump(const DocumentSymbolScanner &scanner)
{
    const DocumentSymbols symbols = scanner.symbols();
    QString out;
    out += QStringLiteral("functions: ") + symbols.functions.join(QStringLiteral(", ")) + QLatin1Char('\n');
    out += QStringLiteral("variables: ") + symbols.variables.join(QStringLiteral(", ")) + QLatin1Char('\n');
    if (!symbols.classes.isEmpty())
        out += QStringLiteral("classes: ") + symbols.classes.join(QStringLiteral(", ")) + QLatin1Char('\n');
    for (auto it = symbols.functionLocals.cbegin(); it != symbols.functionLocals.cend(); ++it)
        out += QStringLiteral("locals %1: %2\n").arg(it.key(), it.value().join(QStringLiteral(", ")));
    for (auto it = symbols.functionParams.cbegin(); it != symbols.functionParams.cend(); ++it)
        out += QStringLiteral("params %1: %2\n").arg(it.key(), it.value().join(QStringLiteral("; ")));
    QStringList enclosing;
    for (int line = 0; line < scanner.lineCount(); ++line) {
        const QString name = scanner.enclosingFunction(line);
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
        scanner.setText(GoldenCases::readUtf8(input));
        COMPARE_GOLDEN(dump(scanner), expected);
    }

    // Edits through the editor replace the records of the lines they touch; the symbols are
    // always those of a fresh scan of the whole text.
    void editsGiveTheFreshResult()
    {
        auto editor = makeEditor(QStringLiteral("函数 f(整数 a) {\n    整数 b\n}\n整数 c"));
        const auto edit = [&](int position, int removed, const QString &inserted) {
            QTextCursor cursor(editor->document());
            cursor.setPosition(position);
            cursor.setPosition(position + removed, QTextCursor::KeepAnchor);
            cursor.insertText(inserted);
            editor->parseCurrentDocument();
            DocumentSymbolScanner fresh;
            fresh.setText(editor->toPlainText());
            const DocumentSymbols expected = fresh.symbols();
            QCOMPARE(editor->documentVariables(), expected.variables);
            QCOMPARE(editor->documentFunctions(), expected.functions);
            QCOMPARE(editor->functionLocals(), expected.functionLocals);
            QCOMPARE(editor->functionParams(), expected.functionParams);
        };
        edit(0, 0, QStringLiteral("// "));                         // the header becomes a comment
        edit(0, 3, QString());                                      // and code again
        edit(14, 0, QStringLiteral("\n    整数 新\n"));             // lines inserted inside the body
        edit(0, editor->toPlainText().indexOf(QLatin1Char('}')) + 1, QStringLiteral("整数 x")); // lines joined
        edit(editor->toPlainText().size(), 0, QStringLiteral("\n函数 g(文本 t = \"\") {\n}"));
        editor->selectAll();
        editor->insertPlainText(QStringLiteral("函数 h() {\n整数 y\n}"));
        editor->parseCurrentDocument();
        QCOMPARE(editor->functionLocals().value(QStringLiteral("h")), QStringList{QStringLiteral("y")});
    }

    // The editor's fields follow the text, and its lookup follows the cursor.
    void editorScansItsText()
    {
        auto editor = makeEditor(QStringLiteral("函数 求和(整数 a, 整数 b = 1)\n{\n    变量 结果 = a + b\n}\n整数 x"));
        editor->parseCurrentDocument();
        QCOMPARE(editor->documentFunctions(), QStringList{QStringLiteral("求和")});
        QCOMPARE(editor->documentVariables(), QStringList{QStringLiteral("x")});
        QCOMPARE(editor->functionParams().value(QStringLiteral("求和")),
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
