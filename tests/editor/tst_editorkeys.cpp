// The editor's typing aids, as a table: the text before with "|" for the cursor or "[...]" for a
// selection, the keys typed ("Tab", "Backtab", "Return" or literal characters), and the text
// after in the same notation.

#include "EditorFixture.h"
#include "GoldenCases.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QSignalSpy>
#include <QTest>

namespace {

// Types a template's word key by key and closes the completion popup it opened, as the popup would
// take the key that expands the template. False when the popup stays open.
bool typeTemplateWord(CodeEditor *editor, const QString &word)
{
    typeText(editor, word);
    QAbstractItemView *popup = editor->completer()->popup();
    if (popup->isVisible())
        QTest::keyClick(popup, Qt::Key_Escape);
    return !popup->isVisible();
}

} // namespace

class TestEditorKeys : public QObject
{
    Q_OBJECT

private slots:
    void typing_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        const auto row = [](const char *name, const char *before, const char *keys, const char *after) {
            QTest::newRow(name) << QString::fromUtf8(before) << QString::fromUtf8(keys) << QString::fromUtf8(after);
        };
        row("tab template, indented", "    如果|", "Tab",
            "    如果 ([条件]) {\n        \n    } 否则 {\n        \n    }");
        row("tab nested template", "类|", "Tab", "类 [类名] {\n    公开:\n        // 公开成员\n    私有:\n        // 私有成员\n}");
        row("tab template with cursor at end", "  循环|", "Tab", "  整数 i = 0\n  循环 (i, 10) {\n      \n  }|");
        // A loop template takes the first counter its function does not use: i belongs to the
        // function (a variable, a parameter, the loop the cursor is in), another function's i does not.
        row("tab loop template after a declared counter", "函数 f(整数 i) {\n    整数 j = 0\n    循环|\n}", "Tab",
            "函数 f(整数 i) {\n    整数 j = 0\n    整数 k = 0\n    循环 (k, 10) {\n        \n    }|\n}");
        row("return loop template inside a loop", "函数 f() {\n    整数 i = 0\n    循环 (i, 3) {\n        循环|\n    }\n}",
            "Return", "函数 f() {\n    整数 i = 0\n    循环 (i, 3) {\n        整数 j = 0\n        循环 (j, [10]) {\n            \n        }\n    }\n}");
        row("return counted loop after a declared counter", "函数 f() {\n    整数 i = 0\n    计次循环|\n}", "Return",
            "函数 f() {\n    整数 i = 0\n|    计次循环 (整数 j = 0; j < 10; j++) {\n        \n    }\n}");
        row("loop template of another function", "函数 f() {\n    整数 i = 0\n}\n函数 g() {\n    循环|\n}", "Tab",
            "函数 f() {\n    整数 i = 0\n}\n函数 g() {\n    整数 i = 0\n    循环 (i, 10) {\n        \n    }|\n}");
        row("tab word replaced by itself", "跳出|", "Tab", "跳出|");
        row("tab after blanks only", "  |如果", "Tab", "      |如果");
        row("tab after no template word", "输出a|", "Tab", "输出a    |");
        row("tab indents the selected lines", "a[b\nc]d", "Tab", "[    ab\n    cd]");
        row("backtab spaces and tab", "  [a\n\tb\n      c]", "Backtab", "[a\nb\n  c]");
        row("backtab without selection", "x\n  y|", "Backtab", "x\n[y]");
        row("return template anywhere in the line", "    如|果", "Return",
            "    如果 (|) {\n        \n    } 否则 {\n        \n    }");
        row("return template selects", "循环|", "Return", "整数 i = 0\n循环 (i, [10]) {\n    \n}");
        row("return template at line start", "  计次循环|", "Return", "|  计次循环 (整数 i = 0; i < 10; i++) {\n      \n  }");
        row("return after an opening brace", "如果 (a) {|", "Return", "如果 (a) {\n    |");
        row("return mid-line of a block opener", "如果 (|a) {", "Return", "如果 (\n    |a) {");
        row("return keeps a tab's width in spaces", "\tx|", "Return", "\tx\n    |");
        row("return replaces the selection", "a[bc]d", "Return", "a\n|d");
        row("parentheses pair and step over", "a|", "()", "a()|");
        row("bracket and brace pair", "|", "[{", "[{|}]");
        row("pair replaces the selection", "x[abc]y", "(", "x(|)y");
        row("quotes pair and step over", "|", "\"\"", "\"\"|");
        row("quote inside a string is single", "\"ab|c\"", "\"", "\"ab\"|c\"");
        row("escaped quote keeps the string open", "\"a\\\"|\"", "\"", "\"a\\\"\"|");
        row("bracket inside a string is single", "\"a|\"", "(", "\"a(|\"");
        row("closing not facing its own kind", "(|]", ")", "()|]");
        row("full-width bracket unpaired", "|", "（", "（|");
    }

    void typing()
    {
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        auto editor = makeEditor();
        editor->setWarningPresenter([](const QString &, const QString &) {});
        setMarkedText(editor.get(), before);
        if (keys == QLatin1String("Tab"))
            QTest::keyClick(editor.get(), Qt::Key_Tab);
        else if (keys == QLatin1String("Backtab"))
            QTest::keyClick(editor.get(), Qt::Key_Backtab, Qt::ShiftModifier);
        else if (keys == QLatin1String("Return"))
            QTest::keyClick(editor.get(), Qt::Key_Return);
        else
            typeText(editor.get(), keys);
        QCOMPARE(markedText(editor.get()), after);
    }

    // Every template expands without a word from Qt: a template given more fills than it has
    // placeholders must not make QString::arg complain.
    void templatesExpandWithoutWarnings()
    {
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            warnings.append(text);
        });
        auto editor = makeEditor();
        editor->setWarningPresenter([](const QString &, const QString &) {});
        for (const char *word : {"函数", "过程", "如果", "否则", "否则如果", "循环", "当", "计次循环", "遍历", "选择",
                                 "类", "整数", "返回", "弹窗", "信息框"}) {
            setMarkedText(editor.get(), QStringLiteral("  %1|").arg(QString::fromUtf8(word)));
            QTest::keyClick(editor.get(), Qt::Key_Tab);
            QVERIFY(editor->toPlainText() != QStringLiteral("  %1").arg(QString::fromUtf8(word)));
        }
        for (const char *line : {"如果", "否则如果", "循环", "计次循环", "遍历", "选择", "函数", "类"}) {
            setMarkedText(editor.get(), QStringLiteral("  %1|").arg(QString::fromUtf8(line)));
            QTest::keyClick(editor.get(), Qt::Key_Return);
            QVERIFY(editor->toPlainText().contains(QLatin1Char('\n')));
        }
        qInstallMessageHandler(previous);
        QCOMPARE(warnings, QStringList());
    }

    // The loop template accepted in a function's body, by Tab or by Return, and given a body typed
    // by hand, is the function 十次 of the end-to-end statements case, which counts to ten.
    void loopTemplateCountsTenTimes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("intoBody");
        QTest::newRow("tab") << int(Qt::Key_Tab) << int(Qt::Key_Up);
        QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::Key_Down);
    }
    void loopTemplateCountsTenTimes()
    {
        QFETCH(int, key);
        QFETCH(int, intoBody);
        auto editor = makeEditor();
        editor->setWarningPresenter([](const QString &, const QString &) {});
        setMarkedText(editor.get(), "函数 十次() {\n    |\n}");
        QVERIFY(typeTemplateWord(editor.get(), QStringLiteral("循环")));
        QTest::keyClick(editor.get(), Qt::Key(key));
        QTest::keyClick(editor.get(), Qt::Key(intoBody));
        QTest::keyClick(editor.get(), Qt::Key_End);
        typeText(editor.get(), QStringLiteral("输出(i)"));
        const QString function =
            QStringLiteral("函数 十次() {\n    整数 i = 0\n    循环 (i, 10) {\n        输出(i)\n    }\n}");
        QCOMPARE(editor->toPlainText(), function);
        QVERIFY(GoldenCases::readUtf8(QStringLiteral(CASES_DIR "/../e2e/cases/statements.nc")).contains(function + QLatin1Char('\n')));
    }

    // Two loops typed from the template into one function, the second inside the first's body and
    // a third after it, each by a person's keys: every loop declares a counter of its own, so the
    // function builds and no loop changes another's counter.
    void loopTemplatesTakeFreeCounters()
    {
        auto editor = makeEditor();
        editor->setWarningPresenter([](const QString &, const QString &) {});
        setMarkedText(editor.get(), "函数 三层() {\n    |\n}");
        const auto loopByTab = [&] {
            QVERIFY(typeTemplateWord(editor.get(), QStringLiteral("循环")));
            QTest::keyClick(editor.get(), Qt::Key_Tab);
        };
        loopByTab();
        // Into the first loop's body, and a loop there.
        QTest::keyClick(editor.get(), Qt::Key_Up);
        QTest::keyClick(editor.get(), Qt::Key_End);
        loopByTab();
        // After the first loop's closing brace, a third.
        QTest::keyClick(editor.get(), Qt::Key_Down);
        QTest::keyClick(editor.get(), Qt::Key_End);
        QTest::keyClick(editor.get(), Qt::Key_Return);
        loopByTab();
        QCOMPARE(editor->toPlainText(),
                 QStringLiteral("函数 三层() {\n    整数 i = 0\n    循环 (i, 10) {\n        整数 j = 0\n        循环 (j, 10) {\n"
                                "            \n        }\n    }\n    整数 k = 0\n    循环 (k, 10) {\n        \n    }\n}"));
    }

    // A template is one undo step, and undo leaves the text as it was.
    void templateUndoesInOneStep()
    {
        auto editor = makeEditor();
        setMarkedText(editor.get(), "如果|");
        QTest::keyClick(editor.get(), Qt::Key_Tab);
        QTest::keyClick(editor.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->toPlainText(), QStringLiteral("如果"));
        QVERIFY(!editor->undoRedoInProgress());
    }

    void f1AsksForHelpOnTheCommand()
    {
        auto editor = makeEditor();
        QSignalSpy help(editor.get(), &CodeEditor::commandHelpRequested);
        setMarkedText(editor.get(), "输出|(1)");
        QTest::keyClick(editor.get(), Qt::Key_F1);
        QCOMPARE(help.size(), 1);
        QCOMPARE(help.first().at(0).toString(), QStringLiteral("输出"));
        setMarkedText(editor.get(), "   |  ");
        QTest::keyClick(editor.get(), Qt::Key_F1);
        QCOMPARE(help.size(), 1);
        QCOMPARE(editor->toPlainText(), QStringLiteral("     "));
    }
};

QTEST_MAIN(TestEditorKeys)
#include "tst_editorkeys.moc"
