// Renders the editor with coloured Narvo code, a breakpoint and an error row in its gutter, and
// the find and replace dialog with its results table, and saves editor.png and find.png in the
// folder given (default /tmp). Run it under xvfb-run to look at the Chinese text.
#include "EditorFixture.h"
#include "FindReplaceDialog.h"

#include <QApplication>
#include <QDir>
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
循环 (10, 计数器) {
    输出(到文本(阶乘(计数器)) + #换行符)
}
按钮1.标题 = "确定"
如果 (计数器 ≠ 3.14) {
    信息框("完成", "全部算完", #信息)
}
)";

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp"));

    std::unique_ptr<CodeEditor> editor = makeEditor(QString::fromUtf8(sample));
    editor->resize(760, 520);
    editor->m_breakpoints = {4, 14};
    editor->m_errorLines = {6};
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

    QTimer::singleShot(500, [&]() {
        const bool saved = editor->grab().save(folder.filePath(QStringLiteral("editor.png"))) &&
                           dialog.grab().save(folder.filePath(QStringLiteral("find.png")));
        app.exit(saved ? 0 : 1);
    });
    return app.exec();
}
