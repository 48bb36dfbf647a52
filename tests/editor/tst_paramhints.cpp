// Parameter hints: the call found left of the cursor and the label shown for it, the command
// signature table behind them, and where the label stands.

#include "CommandSignatures.h"
#include "EditorFixture.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

const char *bold = "<b style='color:#569CD6'>";

QString hintFor(CodeEditor *editor, const QString &marked)
{
    setMarkedText(editor, marked);
    editor->parseCurrentDocument();
    editor->updateParamHint();
    return editor->paramHintLabel()->isVisible() ? editor->paramHintLabel()->text() : QString();
}

} // namespace

class TestParamHints : public QObject
{
    Q_OBJECT

private slots:
    // The text left of the cursor, and the label's text; empty when the label is hidden.
    void hints_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *text, const QString &expected) {
            QTest::newRow(text) << QString::fromUtf8(text) << expected;
        };
        const QString b = QString::fromUtf8(bold);
        const QString box0 = QStringLiteral("信息框(%1通用 内容</b>, 文本 标题)").arg(b);
        const QString box1 = QStringLiteral("信息框(通用 内容, %1文本 标题</b>)").arg(b);
        const QString output1 = QStringLiteral("输出(通用 内容1, %1[通用 内容2]</b>, ...)").arg(b);
        row("信息框(|", box0);
        row("信息框('a', |", box1);
        row("输出('a,b', |", output1);
        row("输出('say \\'hi\\', ok', |", output1);
        row("信息框(到文本(1), |", box1);
        row("信息框（'a'，|", box1);
        row("输出 (|", QStringLiteral("输出(%1通用 内容1</b>, [通用 内容2], ...)").arg(b));
        row("信息框(1, 2, 3, |", QStringLiteral("信息框(通用 内容, 文本 标题)"));
        row("到文本(1)|", QString());
        row("(|", QString());
        row("x = (|", QString());
        row("取当前目录(|", QString());
        row("取文件列表(\"a\", |", QStringLiteral("取文件列表(文本 目录路径, %1文本 通配符</b>)").arg(b));
        // The document's own functions; their descriptors are text, never markup.
        row("函数 加(整数 a, 文本 b = \"<img src=x>\")\n加(1, |",
            QStringLiteral("加(整数 a, %1[文本 b = &quot;&lt;img src=x&gt;&quot;]</b>)").arg(b));
        row("函数 无参()\n无参(|", QString());
    }

    void hints()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        auto editor = makeEditor();
        QCOMPARE(hintFor(editor.get(), text), expected);
    }

    // Typing "(" pairs it and shows the hint; ")" steps over and hides it.
    void typingOpensAndClosesTheHint()
    {
        auto editor = makeEditor();
        setMarkedText(editor.get(), "信息框|");
        QTest::sendKeyEvent(QTest::KeyAction::Click, editor.get(), Qt::Key_unknown, QStringLiteral("("), Qt::NoModifier);
        QVERIFY(editor->paramHintLabel()->isVisible());
        QTest::sendKeyEvent(QTest::KeyAction::Click, editor.get(), Qt::Key_unknown, QStringLiteral(")"), Qt::NoModifier);
        QVERIFY(!editor->paramHintLabel()->isVisible());
        QCOMPARE(markedText(editor.get()), QStringLiteral("信息框()|"));
    }

    void announcesANameOnceInARow()
    {
        auto editor = makeEditor();
        QSignalSpy announced(editor.get(), &CodeEditor::commandAtCursor);
        editor->showParamHint(QStringLiteral("信息框"), 0);
        editor->showParamHint(QStringLiteral("信息框"), 1);
        editor->showParamHint(QStringLiteral("输出"), 0);
        editor->showParamHint(QStringLiteral("信息框"), 0);
        QCOMPARE(announced.size(), 3);
        QCOMPARE(announced.at(2).at(0).toString(), QStringLiteral("信息框"));
    }

    // Above the cursor when there is room, else below it.
    void labelPlacement()
    {
        auto editor = makeEditor();
        editor->resize(500, 300);
        editor->move(50, 300);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        hintFor(editor.get(), QStringLiteral("信息框(|"));
        const QRect cursor(editor->mapToGlobal(editor->cursorRect().topLeft()), editor->cursorRect().size());
        QCOMPARE(editor->paramHintLabel()->y(), cursor.top() - editor->paramHintLabel()->sizeHint().height() - 4);

        editor->move(50, 0);
        hintFor(editor.get(), QStringLiteral("信息框(|"));
        QCOMPARE(editor->paramHintLabel()->y(), editor->mapToGlobal(editor->cursorRect().bottomLeft()).y() + 4);
    }

    void signatureTable()
    {
        const CommandSignatures signatures =
            CommandSignatures::build(editorServices().commands, editorServices().library.allCommands());
        QCOMPARE(signatures.table().size(), 675);
        int empty = 0;
        for (const QStringList &descriptors : signatures.table())
            empty += descriptors.isEmpty() ? 1 : 0;
        QCOMPARE(empty, 66);
        QVERIFY(signatures.contains(QStringLiteral("MD5")));
        QVERIFY(!signatures.contains(QStringLiteral("md5")));
        QVERIFY(!signatures.contains(QStringLiteral("取按键状态")));
        QVERIFY(signatures.contains(QStringLiteral("取当前目录")));
        QCOMPARE(signatures.parameters(QStringLiteral("随机数")).size(), 2);
        QCOMPARE(signatures.parameters(QStringLiteral("HTTP提交")).last(), QStringLiteral("[整数 超时 = 30000]"));
    }

    void callFormPieces()
    {
        QCOMPARE(parametersOfCallForm(QStringLiteral("f(整数 a, [逻辑 b = 假], [文本 c, ...])")),
                 (QStringList{"整数 a", "[逻辑 b = 假]", "[文本 c, ...]"}));
        QCOMPARE(parametersOfCallForm(QStringLiteral("f()")), QStringList());
        QCOMPARE(parametersOfCallForm(QStringLiteral("f")), QStringList());
        QCOMPARE(parametersOfCallForm(QStringLiteral("f(a, , b)")), (QStringList{"a", "", "b"}));
    }
};

QTEST_MAIN(TestParamHints)
#include "tst_paramhints.moc"
