// Renders the editor with coloured Narvo code, a breakpoint and an error row in its gutter, and
// the find and replace dialog with its results table, and saves editor.png and find.png in the
// folder given (default /tmp); then types into the editor and saves the screen with the
// completion popup (popup.png) and with a parameter hint (hint.png). Run it under xvfb-run to
// look at the Chinese text.
#include "EditorFixture.h"
#include "FindReplaceDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QKeyEvent>
#include <QScreen>
#include <QLineEdit>
#include <QTimer>

namespace {

const char *const sample = R"(// 计算阶乘并显示结果
函数 阶乘(整数 n) 整数 {
    如果 (n ≤ 1) {
        返回 1
    }
    返回 n * 阶乘(n - 1)
}

整数 计数器 = 0
文本 标题 = "结果：\"阶乘\""
/* 块注释
   跨越两行 */
循环 (计数器, 10) {
    输出(到文本(阶乘(计数器)) + #换行符)
}
按钮1.标题 = "确定"
如果 (计数器 ≠ 3.14) {
    信息框("完成", "全部算完", #信息)
}
)";

void type(CodeEditor *editor, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(editor, &press);
    }
}

bool saveScreen(const QDir &folder, const char *name)
{
    return QGuiApplication::primaryScreen()->grabWindow(0).save(folder.filePath(QString::fromUtf8(name)));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp"));

    std::unique_ptr<CodeEditor> editor = makeEditor(QString::fromUtf8(sample));
    editor->resize(760, 520);
    editor->setBreakpoints({4, 14});
    editor->setErrorLines({6});
    editor->show();
    editor->gotoLine(9);
    editor->highlightCurrentLine();

    FindReplaceDialog dialog(nullptr);
    dialog.setEditor(editor.get());
    dialog.setWindowTitle(QStringLiteral("查找和替换"));
    dialog.m_findEdit->setText(QStringLiteral("阶乘"));
    dialog.m_replaceEdit->setText(QStringLiteral("乘积"));
    dialog.show();
    dialog.onFindAll();

    bool saved = true;
    QTimer::singleShot(500, [&]() {
        saved = editor->grab().save(folder.filePath(QStringLiteral("editor.png"))) &&
                dialog.grab().save(folder.filePath(QStringLiteral("find.png")));
        dialog.hide();
        editor->move(40, 60);
        editor->activateWindow();
        editor->setFocus();
        editor->gotoLine(9);
        QTextCursor cursor = editor->textCursor();
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QStringLiteral("\n"));
        editor->setTextCursor(cursor);
        type(editor.get(), QStringLiteral("取文"));
    });
    QTimer::singleShot(1000, [&]() {
        saved = saveScreen(folder, "popup.png") && saved;
        editor->completer()->popup()->hide();
        type(editor.get(), QStringLiteral("本 = 信息框(\"a\", "));
        editor->completer()->popup()->hide();
    });
    QTimer::singleShot(1500, [&]() {
        saved = saveScreen(folder, "hint.png") && saved;
        app.exit(saved ? 0 : 1);
    });
    return app.exec();
}
