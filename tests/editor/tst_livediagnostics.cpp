// Live diagnostics. The checks are data: diagnostics/NAME.nc with NAME.issues, one
// "line:column: message" per issue in the order found. The editor tests drive a run as the user
// does, by Return and by leaving the editor.

#include "EditorFixture.h"
#include "GoldenCases.h"
#include "LanguageVocabulary.h"
#include "TestTime.h"
#include "LineNumberArea.h"
#include "LiveDiagnostics.h"
#include "StdlibCommandInfo.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Checks live diagnostics at two levels. The plain functions get source text and a small
// vocabulary built here, and their issues are compared with stored results or literals. The editor
// tests then start a run, by Return or by a direct call, and read the result from the signal,
// which carries the file name and the issue list, and from the set of marked lines. A shared dump
// function turns issue lists into text, so a failing comparison shows every issue at once.
QSet<QString> testKnownNames()
{
    LanguageVocabulary vocabulary;
    // The names come in the raw shapes a library may give them, one with its parameter list and
    // one with blanks around it. The set must hold the bare names, as knownNames checks.
    vocabulary.commandNames = QStringList{QStringLiteral("输出(内容)"), QStringLiteral(" 信息框 ")};
    StdlibCommandInfo member;
    member.name = QStringLiteral("文件.读取(路径)");
    StdlibCommandInfo aClass;
    aClass.name = QStringLiteral("窗口类");
    aClass.type = QStringLiteral("class");
    return collectKnownNames(languageKeywords(), vocabulary, {member, aClass});
}

// Writes one line per issue, so an empty list gives an empty string. The message is filled in
// last, so a percent sign and digit inside it cannot be taken for a place marker.
QString dump(const QList<NqSyntaxIssue> &issues)
{
    QString text;
    for (const NqSyntaxIssue &issue : issues)
        text += QStringLiteral("%1:%2: %3\n").arg(issue.line).arg(issue.column).arg(issue.message);
    return text;
}

} // namespace

class TestLiveDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    void cases_data() { GoldenCases::addRows(QStringLiteral(CASES_DIR "/diagnostics"), "nc", "issues"); }

    // The custom function names passed in include one with blanks at both ends and an empty one,
    // so the stored results also depend on how those two are treated.
    void cases()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QList<NqSyntaxIssue> issues = diagnoseSource(
            GoldenCases::readUtf8(input), testKnownNames(), {QStringLiteral(" 自定义函数 "), QString()});
        COMPARE_GOLDEN(dump(issues), expected);
    }

    // A member is known both by its full dotted name and by the part after the dot, and parameter
    // lists are cut off. An entry of type class adds no name.
    void knownNames()
    {
        const QSet<QString> names = testKnownNames();
        for (const char *known : {"如果", "整数", "输出", "信息框", "文件.读取", "读取"})
            QVERIFY2(names.contains(QString::fromUtf8(known)), known);
        QVERIFY(!names.contains(QStringLiteral("窗口类")));
        QVERIFY(!names.contains(QStringLiteral("输出(内容)")));
    }

    // The value must fit a kind as a whole, so two truth words in a row are no Boolean. A number
    // may have a minus sign, but no plus sign, no exponent, no bare trailing dot and no full-width
    // digits. Text needs both straight quotes: a single one or curly ones do not count.
    void assignedValueKinds_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("kind");
        const auto row = [](const char *value, PropertyValueKind kind) {
            QTest::newRow(value) << QString::fromUtf8(value) << int(kind);
        };
        row("真", PropertyValueKind::Boolean);
        row("假", PropertyValueKind::Boolean);
        row("-12", PropertyValueKind::Number);
        row("3.25", PropertyValueKind::Number);
        row("\"\"", PropertyValueKind::Text);
        row("\"", PropertyValueKind::None);
        row("+1", PropertyValueKind::None);
        row("1.", PropertyValueKind::None);
        row("1e5", PropertyValueKind::None);
        row("１２", PropertyValueKind::None);
        row("“文”", PropertyValueKind::None);
        row("真假", PropertyValueKind::None);
    }

    void assignedValueKinds()
    {
        QFETCH(QString, value);
        QFETCH(int, kind);
        QCOMPARE(int(classifyAssignedValue(value)), kind);
    }

    // An open string at the very end is reported on the line after the last line feed.
    void openStringAfterFinalLineFeed()
    {
        const QList<NqSyntaxIssue> issues = checkBrackets(QStringLiteral("a = \"x\n"));
        // A failed QCOMPARE returns from the test, so first() below is not reached with an empty
        // list.
        QCOMPARE(issues.size(), 1);
        QCOMPARE(issues.first().line, 2);
        QCOMPARE(issues.first().column, 1);
        QCOMPARE(issues.first().message, QStringLiteral("字符串的双引号未闭合"));
        // The quote issue belongs to this group, while an unknown command does not.
        QVERIFY(hasBracketOrQuoteIssue(issues));
        QVERIFY(!hasBracketOrQuoteIssue({{1, 1, QStringLiteral("未识别的命令或函数「甲」")}}));
    }

    void returnRunsDiagnosticsOfAnUnsavedDocument()
    {
        auto editor = makeEditor(QStringLiteral("甲乙丙(1)"));
        editor->show();
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        QSignalSpy spy(editor.get(), &CodeEditor::editorSyntaxDiagnostics);
        editor->moveCursor(QTextCursor::End);
        QTest::keyClick(editor.get(), Qt::Key_Return);
        // wait() succeeds only for a signal that arrives after it starts. The run must therefore
        // come later from the event loop, not inside the key press.
        QVERIFY(spy.wait(TestTime::soon()));
        QCOMPARE(spy.first().at(0).toString(), QStringLiteral("(未保存)"));
        const auto issues = spy.first().at(1).value<QList<NqSyntaxIssue>>();
        QCOMPARE(dump(issues), QStringLiteral("1:1: 未识别的命令或函数「甲乙丙」（请检查拼写；自定义函数需先在本项目其它 "
                                              ".nc/.npp 中定义）\n"));
        QCOMPARE(editor->diagnosticLines(), QSet<int>{1});
    }

    // A declaration typed key by key is marked at its line, on Return, with the build's message;
    // one that builds is not.
    void typedDeclarations_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *line, const char *expected) {
            QTest::newRow(line) << QString::fromUtf8(line) << QString::fromUtf8(expected);
        };
        // A whole number is not accepted for a decimal variable: 7 is a mismatch here, while 7.5
        // below is fine. The message has its own line number, in addition to the position that the
        // dump puts before it.
        row("小数 x = 7", "1:1: 第1行 小数 x 类型不匹配 整数\n");
        row("逻辑 b = 1", "1:1: 第1行 逻辑 b 类型不匹配 整数\n");
        row("整数 x = 7", "");
        row("小数 y = 7.5", "");
        row("文本 t = \"7\"", "");
    }

    void typedDeclarations()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        auto editor = makeEditor(QString());
        editor->show();
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        QSignalSpy spy(editor.get(), &CodeEditor::editorSyntaxDiagnostics);
        typeText(editor.get(), line);
        QTest::keyClick(editor.get(), Qt::Key_Return);
        QVERIFY(spy.wait(TestTime::soon()));
        // Typing must leave exactly the line that was typed plus the line feed, with no doubled
        // quote, or the diagnosis would be of another text.
        QCOMPARE(editor->toPlainText(), line + QLatin1Char('\n'));
        QCOMPARE(dump(spy.last().at(1).value<QList<NqSyntaxIssue>>()), expected);
        QCOMPARE(editor->diagnosticLines(), expected.isEmpty() ? QSet<int>() : QSet<int>{1});
    }

    // The document's own functions count at once; the project's once pushed in; an empty text
    // still emits, with no issues, and clears the marks.
    void knownFunctionsAndAnEmptyRun()
    {
        auto editor = makeEditor(QStringLiteral("函数 求和(整数型 a) {\n    返回 a\n}\n求和(1)\n别处(2)\n"));
        editor->setFilePath(QStringLiteral("/tmp/a.nc"));
        QSignalSpy spy(editor.get(), &CodeEditor::editorSyntaxDiagnostics);
        // A direct call emits before it returns, so the spy can be read without waiting.
        editor->runDiagnostics();
        QCOMPARE(spy.last().at(0).toString(), QStringLiteral("/tmp/a.nc"));
        QCOMPARE(spy.last().at(1).value<QList<NqSyntaxIssue>>().size(), 1);
        QCOMPARE(editor->diagnosticLines(), QSet<int>{5});

        editor->setProjectFunctions(QStringList{QStringLiteral("别处")});
        editor->runDiagnostics();
        QVERIFY(spy.last().at(1).value<QList<NqSyntaxIssue>>().isEmpty());

        editor->setProjectFunctions({});
        editor->setPlainText(QString());
        editor->runDiagnostics();
        // Three runs, three signals: setting the project's functions and replacing the text emit
        // nothing by themselves.
        QCOMPARE(spy.size(), 3);
        QVERIFY(spy.last().at(1).value<QList<NqSyntaxIssue>>().isEmpty());
        QVERIFY(editor->diagnosticLines().isEmpty());
    }

    // Valid class code is never marked: methods and 构造 are the document's functions, a class
    // name called is a constructor, of the document's classes or the project's.
    void classCodeIsNotMarked()
    {
        auto editor = makeEditor(QStringLiteral("类 计数器 {\n    属性 整数 值 = 0\n    方法 构造(整数 起点) {\n"
                                                "        值 = 起点\n    }\n    方法 加(整数 n) {\n        值 = 值 + n\n"
                                                "    }\n    函数 加两次(整数 n) {\n        加(n)\n        加(n)\n    }\n}\n"
                                                "函数 主函数() 整数 {\n    计数器 a = 计数器(1)\n    a.加两次(2)\n"
                                                "    点 p = 点(1, 2)\n    返回 0\n}\n"));
        QSignalSpy spy(editor.get(), &CodeEditor::editorSyntaxDiagnostics);
        editor->runDiagnostics();
        // Column 11 is the constructor call on the right of the equals sign. The same name at
        // column 5, where it is the variable's type, is not reported.
        QCOMPARE(dump(spy.last().at(1).value<QList<NqSyntaxIssue>>()),
                 QStringLiteral("17:11: 未识别的命令或函数「点」（请检查拼写；自定义函数需先在本项目其它 .nc/.npp 中定义）\n"));
        // Once the project supplies the class name, the same text has no issue left.
        editor->setProjectClassNames({QStringLiteral("点")});
        editor->runDiagnostics();
        QCOMPARE(dump(spy.last().at(1).value<QList<NqSyntaxIssue>>()), QString());
    }
};

QTEST_MAIN(TestLiveDiagnostics)
#include "tst_livediagnostics.moc"
