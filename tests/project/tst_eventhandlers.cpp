// Event handlers the designers ask for: the text appended to a code file, finding one that is
// already there, and which code file a window's handlers go into.

#include "DesignComponent.h"
#include "EventHandlers.h"
#include "GoldenCases.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

// Most slots work on strings alone; the golden cases read files, and the code file slot works in a
// temporary folder. Offsets into a text count UTF-16 units, so a Chinese character counts as one.
class TestEventHandlers : public QObject
{
    Q_OBJECT

private slots:
    void newHandlerText_data()
    {
        // QtTest checks each streamed value against the type of its column, so the rows cast their
        // kinds to int.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("comments");
        QTest::addColumn<QString>("expected");
        // The text starts with a line break, which separates it from whatever it is appended to,
        // and its body is a line holding a single tab.
        QTest::newRow("button, no comments") << int(NQ::Button) << "按钮1" << "单击" << false
                                             << "\n函数 按钮1.单击() {\n\t\n}\n";
        QTest::newRow("list view double click, comments")
            << int(NQ::ListView) << "列表框1" << "双击" << true
            << "\n// 列表框1 的 双击 事件处理函数\n函数 列表框1.双击(整数 行索引 整数 列索引) {\n"
               "\t// 参数说明: 行索引 = 被双击的行索引 列索引 = 被双击的列索引\n"
               "\t// 示例: 输出(\"双击了第\" + 到文本(行索引) + \"行第\" + 到文本(列索引) + \"列\")\n\t\n}\n";
        // The parameters belong to the header and stay when comments are off; only the lines
        // starting with // go.
        QTest::newRow("list view double click, no comments")
            << int(NQ::ListView) << "列表框1" << "双击" << false << "\n函数 列表框1.双击(整数 行索引 整数 列索引) {\n\t\n}\n";
        QTest::newRow("tree view, comments")
            << int(NQ::TreeView) << "树形视图1" << "双击" << true
            << "\n// 树形视图1 的 双击 事件处理函数\n函数 树形视图1.双击(整数 节点) {\n\t// 参数说明: 节点 = 被操作的节点句柄\n"
               "\t// 可以使用 树形视图.取节点文本(节点) 获取节点文本\n\t\n}\n";
        // Without a kind there is no parameter list and no specific hint, so the comment is built
        // from the component and event names alone.
        QTest::newRow("no kind, generic comment") << int(NQ::None) << "复选框1" << "单击" << true
                                                  << "\n// 复选框1 的 单击 事件处理函数\n函数 复选框1.单击() {\n"
                                                     "\t// 在此处编写 复选框1 单击 事件的代码\n\t\n}\n";
        QTest::newRow("window wheel") << int(NQ::Window) << "主窗口" << "滚轮滚动" << false
                                      << "\n函数 主窗口.滚轮滚动(整数 横坐标 整数 纵坐标 整数 滚动量) {\n\t\n}\n";
    }
    void newHandlerText()
    {
        QFETCH(int, kind);
        QFETCH(QString, component);
        QFETCH(QString, event);
        QFETCH(bool, comments);
        QFETCH(QString, expected);
        QCOMPARE(NQ::eventHandlerText(component, event, kind, comments), expected);
    }

    // Which kinds pass what: the ranges of the table meet at their ends.
    void parametersPerKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("expected");
        QTest::newRow("button mouse") << int(NQ::Button) << "鼠标弹起" << "整数 横坐标 整数 纵坐标 整数 按钮";
        QTest::newRow("virtual text box keys") << int(NQ::VirtualTextBox) << "键盘按下" << "整数 键码";
        QTest::newRow("text box key press") << int(NQ::TextBox) << "按键按下" << "整数 键码";
        // An empty text means that the handler takes no parameters. The same event on a text box
        // gives 整数 键码, so the kind decides as well as the event name.
        QTest::newRow("label has no key press") << int(NQ::Label) << "按键按下" << "";
        QTest::newRow("check box mouse") << int(NQ::CheckBox) << "鼠标按下" << "";
        QTest::newRow("window mouse has no 弹起") << int(NQ::Window) << "鼠标弹起" << "";
        // Here the parameters are separated by a comma, while the mouse events use only a blank.
        // The comparison is exact, so both forms are part of the result.
        QTest::newRow("combo box") << int(NQ::ComboBox) << "选择改变" << "整数 当前索引, 文本 当前文本";
        QTest::newRow("progress bar") << int(NQ::ProgressBar) << "值改变" << "整数 当前值";
        QTest::newRow("list view header") << int(NQ::ListView) << "表头单击" << "整数 列索引";
        QTest::newRow("tree view expand") << int(NQ::TreeView) << "已展开" << "整数 节点";
    }
    void parametersPerKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, event);
        QFETCH(QString, expected);
        QCOMPARE(NQ::eventParameterText(kind, event), expected);
    }

    void findsExistingHandlers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // The comment line takes five units with its line break, so the header starts at 5.
        QTest::newRow("plain") << "// x\n函数 按钮1.单击() {\n}\n" << 5;
        // The match includes the indentation: 2 is the start of the line, while the keyword itself
        // stands at 4.
        QTest::newRow("子程序 with blanks") << "a\n  子程序 按钮1 . 单击 ( )\n" << 2;
        // The indentation may not reach back over a line break, or the match would begin at the
        // empty line, offset 2.
        QTest::newRow("after an empty line") << "x\n\n函数 按钮1.单击()" << 3;
        // Offset 0 is a hit, so callers must test for a negative result and not for zero.
        QTest::newRow("with parameters") << "函数 按钮1.单击(整数 a) {}" << 0;
        // The first line takes ten units with its line break. A header that also names the window
        // is accepted when it is the window being searched, 主窗口 here.
        QTest::newRow("with its window") << "函数 f() {}\n函数 主窗口.按钮1.单击() {}" << 10;
        QTest::newRow("another window's component") << "函数 设置窗口.按钮1.单击() {}" << -1;
        // 按钮12 only begins with the name looked for and 按钮 is only its beginning; the component
        // name has to match whole.
        QTest::newRow("other component") << "函数 按钮12.单击() {}\n函数 按钮 . 单击()" << -1;
        QTest::newRow("other event") << "函数 按钮1.双击() {}" << -1;
        QTest::newRow("not at a line start") << "x = 1 函数 按钮1.单击()" << -1;
    }
    void findsExistingHandlers()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(NQ::findEventHandler(text, QStringLiteral("主窗口"), QStringLiteral("按钮1"), QStringLiteral("单击")), expected);
    }

    // handlers/NAME.nc is the code file of window 设置窗口; NAME.expected shows where the handler of
    // 按钮1.单击 is found, the text once the window is renamed 选项窗口, and the text as a build merges
    // it, with the window's components 按钮1, 确定按钮 and 取消按钮. Headers inside comments and
    // strings are text, not headers.
    void headersOfACodeFile_data() { GoldenCases::addRows(QStringLiteral(CASES_DIR "/handlers"), "nc", "expected"); }
    // One dump gathers three results for the same code file, so a single expected file shows how
    // searching, renaming and merging each treat its headers.
    void headersOfACodeFile()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QString text = GoldenCases::readUtf8(input);
        const QString window = QStringLiteral("设置窗口");
        const int at = NQ::findEventHandler(text, window, QStringLiteral("按钮1"), QStringLiteral("单击"));
        QString dump = QStringLiteral("=== 按钮1.单击 found at\n");
        if (at < 0) {
            dump += QStringLiteral("none\n");
        } else {
            // Offset 0 is handled apart because a start of -1 makes lastIndexOf search from the
            // last character. On the first line no break is found, and -1 + 1 gives 0.
            const int lineStart = at == 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), at - 1) + 1;
            dump += QStringLiteral("line %1 column %2\n").arg(text.left(at).count(QLatin1Char('\n')) + 1).arg(at - lineStart + 1);
        }
        dump += QStringLiteral("=== renamed 选项窗口\n") + NQ::renameWindowInEventFunctions(text, window, QStringLiteral("选项窗口"));
        // Merging starts from the text as read, not from the renamed one, so the two sections do
        // not depend on each other.
        dump += QStringLiteral("=== merged\n")
                + NQ::qualifyWindowHandlers(text, window, {QStringLiteral("按钮1"), QStringLiteral("确定按钮"), QStringLiteral("取消按钮")});
        COMPARE_GOLDEN(dump, expected);
    }

    // A renamed window's event functions take its new name; every other use of the old name stays.
    void renamesTheWindowOfEventFunctions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("window event") << "函数 设置窗口.创建完毕() {\n}\n" << "函数 选项窗口.创建完毕() {\n}\n";
        // Only the window part of the header changes; the tab before it and the parameters after
        // it are copied as they are.
        QTest::newRow("component event, indented, parameters")
            << "\t函数 设置窗口.列表框1.选择改变(整数 当前索引) {}" << "\t函数 选项窗口.列表框1.选择改变(整数 当前索引) {}";
        QTest::newRow("子程序 with blanks") << "子程序  设置窗口 . 按钮1 . 单击 ( )" << "子程序  选项窗口 . 按钮1 . 单击 ( )";
        QTest::newRow("several") << "函数 设置窗口.创建完毕() {}\n函数 设置窗口.按钮1.单击() {}"
                                 << "函数 选项窗口.创建完毕() {}\n函数 选项窗口.按钮1.单击() {}";
        // 设置窗口2 begins with the old name. The name must be followed by its dot, blanks allowed, or
        // this header would become 选项窗口2.
        QTest::newRow("a longer name") << "函数 设置窗口2.创建完毕() {}" << "函数 设置窗口2.创建完毕() {}";
        QTest::newRow("another window") << "函数 主窗口.创建完毕() {}" << "函数 主窗口.创建完毕() {}";
        QTest::newRow("a call") << "函数 主函数() {\n    设置窗口.显示()\n}" << "函数 主函数() {\n    设置窗口.显示()\n}";
        QTest::newRow("a comment") << "// 函数 设置窗口.按钮1.单击() {" << "// 函数 设置窗口.按钮1.单击() {";
        QTest::newRow("not at a line start") << "x = 1 函数 设置窗口.创建完毕()" << "x = 1 函数 设置窗口.创建完毕()";
        // No dot follows the name, so this is an ordinary function that happens to share the
        // window's name.
        QTest::newRow("a function of its own") << "函数 设置窗口() {}" << "函数 设置窗口() {}";
    }
    void renamesTheWindowOfEventFunctions()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(NQ::renameWindowInEventFunctions(text, QStringLiteral("设置窗口"), QStringLiteral("选项窗口")), expected);
    }

    void cursorLandsOnTheBlankBodyLine()
    {
        const QString handler = NQ::eventHandlerText(QStringLiteral("按钮1"), QStringLiteral("单击"), NQ::Button, true);
        // The text holds the same header twice, each with a blank body line, as when a handler has
        // just been appended after an older one.
        const QString text = QStringLiteral("函数 按钮1.单击() {\n\t\n}\n") + handler;
        const int at = NQ::eventHandlerBodyPosition(text, QStringLiteral("函数 按钮1.单击()"));
        // The position lies between the tab and the line break, so typing continues at the
        // indentation of the body.
        QCOMPARE(text.mid(at - 1, 2), QStringLiteral("\t\n"));
        // The older handler would pass the check above as well. Only a position beyond the start
        // of the appended text shows that the last one was chosen.
        QVERIFY(at > text.size() - handler.size());
    }

    void codeFilesOfWindows()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        NQ::ProjectInfo project;
        project.projectDir = dir.path();
        // The base name of this file, 主界面, names the main window, so that name is treated like 主窗口
        // below.
        project.mainWindowFile = QStringLiteral("ui/主界面.nui");
        project.sourceFiles = QStringList{"code/Main.NC", "code/窗口3.nc"};

        // An empty path says that the window has no code file of its own. That holds for the fixed
        // name, for the name taken from the project and for an empty name.
        QCOMPARE(NQ::windowCodeFilePath(project, QStringLiteral("主窗口")), QString());
        QCOMPARE(NQ::windowCodeFilePath(project, QStringLiteral("主界面")), QString());
        QCOMPARE(NQ::windowCodeFilePath(project, QString()), QString());
        // A file listed in the project is taken by its name even though nothing exists on disk
        // yet.
        QCOMPARE(NQ::windowCodeFilePath(project, QStringLiteral("窗口3")), dir.filePath("code/窗口3.nc"));
        // Neither listed nor on disk, so the answer is the place under source/ where a new file
        // would go. Once a file exists under src/, that one is preferred.
        QCOMPARE(NQ::windowCodeFilePath(project, QStringLiteral("窗口2")), dir.filePath("source/窗口2.nc"));
        TestFiles::write(dir.filePath("src/窗口2.nc"), "");
        QCOMPARE(NQ::windowCodeFilePath(project, QStringLiteral("窗口2")), dir.filePath("src/窗口2.nc"));

        // The listed main file is missing: an existing one under source/ wins, else the listed one.
        QCOMPARE(NQ::mainCodeFilePath(project), dir.filePath("code/Main.NC"));
        TestFiles::write(dir.filePath("source/main.nc"), "");
        QCOMPARE(NQ::mainCodeFilePath(project), dir.filePath("source/main.nc"));
        project.sourceFiles.clear();
        QCOMPARE(NQ::mainCodeFilePath(project), dir.filePath("source/main.nc"));

        const QString created = dir.filePath("source/窗口4.nc");
        QVERIFY(NQ::createWindowCodeFile(created, QStringLiteral("窗口4")));
        QFile file(created);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()),
                 QStringLiteral("// 窗口 \"窗口4\" 的代码文件\n// 此文件在编译时会与主代码文件合并\n\n"));
        // blocker is a plain file, so no folder can exist at that path and creating the code file
        // must report failure.
        TestFiles::write(dir.filePath("blocker"), "");
        QVERIFY(!NQ::createWindowCodeFile(dir.filePath("blocker/窗口5.nc"), QStringLiteral("窗口5")));
    }
};

QTEST_GUILESS_MAIN(TestEventHandlers)
#include "tst_eventhandlers.moc"
