/*
 * Runs the narvoc command line tool on small source files and checks its exit code, standard
 * output and standard error. Tests that need a source write it into a temporary folder of their
 * own, so nothing carries over from one test to the next. Exit code 0 means the program passed,
 * even with warnings, 1 means there are messages about the program, and 2 means the work could not
 * start: a bad command line, an unreadable file or no display. The stream matters as much as the
 * code, since check and parse report faults in a program on standard output while gen and ast use
 * standard error. Several tests run the tool repeatedly on one folder and change its files in
 * between, so the order of their steps counts.
 */
#include "NarvocProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The file is closed, and so flushed, when the function returns, which has to happen before narvoc
// reads it. Comparing with >= 0 lets an empty text count as written, as write() returns -1 on
// failure.
bool writeUtf8(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

} // namespace

class TestNarvoc : public QObject
{
    Q_OBJECT

private slots:
    void usageErrorsExitTwo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no command") << QStringList();
        QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate")};
        QTest::newRow("tokens without file") << QStringList{QStringLiteral("tokens")};
        // A file that can't be opened counts as a usage error with code 2, not as a fault in a
        // program with code 1.
        QTest::newRow("tokens missing file") << QStringList{QStringLiteral("tokens"), QStringLiteral("/nonexistent/x.nc")};
    }
    void usageErrorsExitTwo()
    {
        QFETCH(QStringList, args);
        const NarvocRun run = runNarvoc(args);
        QCOMPARE(run.exitCode, 2);
        // Standard output must stay empty, so that a caller reading it never takes an error
        // message for a result. The wording on standard error is left open here.
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.trimmed().isEmpty());
    }

    // A window program cannot run without a display: run says so at once and exits with 2, before
    // anything is built.
    void runOfAWindowProgramNeedsADisplay()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("窗口.nc"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The handler of 主窗口 is all that marks this source as a window program; there is no ".nui"
        // beside it.
        file.write("函数 主窗口.创建完毕() {\n    输出(1)\n}\n");
        file.close();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Both variables have to go, since either one can point to a display. The change is made
        // to a copy that only the child process gets, and it must be set before start().
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process.setProcessEnvironment(environment);
        process.start(TestPlaces::narvoc(), {QStringLiteral("run"), path});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(process.readAllStandardOutput().isEmpty());
        QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("窗口程序需要图形显示")));
    }

    // The file is read as UTF-8 whatever the locale, and the text is printed as UTF-8.
    void tokensReadsUtf8()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("中文.nc"));
        QVERIFY(writeUtf8(path, QStringLiteral("如果 「x」\n")));
        const NarvocRun run = runNarvoc({QStringLiteral("tokens"), path});
        QCOMPARE(run.exitCode, 0);
        // Each line is line:column, a number for the kind of token, and its text. Columns count
        // characters, not bytes: 如果 takes columns 1 and 2, the space 3, and 「x」 columns 4 to 6, so
        // the line ends at 7. In UTF-8 bytes 如果 alone would take six.
        QCOMPARE(run.out, QStringLiteral("1:1 13 \"如果\"\n1:4 43 \"「x」\"\n1:7 75 \"\"\n2:1 76 \"\"\n"));
    }

    // check takes the file's folder as the project: a class file beside it is checked with it, as
    // a build merges it, so its methods are known and its own faults are told at its own lines;
    // once that file is gone the same source is refused.
    void checkSeesTheProjectFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString classFile = dir.filePath(QStringLiteral("点.npp"));
        QVERIFY(writeUtf8(classFile, QStringLiteral("类 点 {\n    属性 整数 x\n    方法 移动(整数 d) {\n        x = x + d\n    }\n}\n")));
        QVERIFY(writeUtf8(dir.filePath(QStringLiteral("main.nc")),
                          QStringLiteral("函数 主函数() {\n    点 p\n    p.移动(1)\n    输出(p.x)\n}\n")));
        const QString main = dir.filePath(QStringLiteral("main.nc"));

        // The same main.nc is checked three times while only the class file changes: sound, then
        // faulty, then removed. Any difference between the results therefore comes from 点.npp.
        NarvocRun run = runNarvoc({QStringLiteral("check"), QStringLiteral("--json"), main});
        QCOMPARE(run.exitCode, 0);
        // The output is compared as text, so the order of the keys and the compact form without
        // spaces are fixed too.
        QCOMPARE(run.out.trimmed(), QStringLiteral("{\"errors\":[],\"warnings\":[],\"diagnostics\":[]}"));

        QVERIFY(writeUtf8(classFile, QStringLiteral("类 点 {\n    属性 整数 x\n    方法 移动(整数 d) {\n        x = 未知 + d\n    }\n}\n")));
        run = runNarvoc({QStringLiteral("check"), main});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QStringLiteral("点.npp: 第 4 行：未声明的标识符 未知\n"));

        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("点.npp"))));
        run = runNarvoc({QStringLiteral("check"), QStringLiteral("--json"), main});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.contains(QStringLiteral("第 2 行：未声明的标识符 点")));
    }

    // check --json lists every message as a record beside the two text lists: its severity, the
    // file and line it is about (a class file's own), its column when known, and the message as
    // users read it, whatever that message quotes.
    void checkJsonListsRecords_data()
    {
        // The << operators below fill these columns by position, so each row has to follow this
        // order and these types.
        QTest::addColumn<QString>("mainText");
        QTest::addColumn<QString>("classText");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QString>("severity");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");

        const QString goodMain = QStringLiteral("函数 主函数() {\n    点 p\n    p.移动(1)\n    输出(p.x)\n}\n");
        const QString goodClass = QStringLiteral("类 点 {\n    属性 整数 x\n    方法 移动(整数 d) {\n        x = x + d\n    }\n}\n");
        const QString undeclared = QStringLiteral("第 4 行：未声明的标识符 第9行");
        QTest::newRow("a class file's fault at its own line")
            << goodMain << QStringLiteral("类 点 {\n    属性 整数 x\n    方法 移动(整数 d) {\n        x = 第9行 + d\n    }\n}\n")
            << QStringList{QStringLiteral("点.npp: ") + undeclared} << QStringList() << QStringLiteral("error")
            << QStringLiteral("点.npp") << 4 << 0 << undeclared;
        // The class file is sound in this row, so the warning is the only message. The column is 0
        // because it isn't known for this message.
        const QString unused = QStringLiteral("第 2 行：变量 甲 已声明但未使用");
        QTest::newRow("a warning of the file checked")
            << QStringLiteral("函数 主函数() {\n    整数 甲 = 1\n}\n") << goodClass << QStringList() << QStringList{unused}
            << QStringLiteral("warning") << QStringLiteral("main.nc") << 2 << 0 << unused;
        const QString quoting = QStringLiteral("第 2 行：文件作用域只允许声明，不允许可执行语句（如赋值、函数调用等）。请将语句移到函数体内。"
                                               "当前 token: \"第 9 行\"\n  └─ 在 \"第 9 行\" 附近");
        QTest::newRow("a message quoting another line")
            << QStringLiteral("函数 主函数() {\n}\n").replace(QStringLiteral("{\n}"), QStringLiteral("{}\n\"第 9 行\""))
            << goodClass << QStringList{quoting} << QStringList() << QStringLiteral("error") << QStringLiteral("main.nc") << 2
            << 1 << quoting;
    }
    void checkJsonListsRecords()
    {
        QFETCH(QString, mainText);
        QFETCH(QString, classText);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, warnings);
        QFETCH(QString, severity);
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, text);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeUtf8(dir.filePath(QStringLiteral("点.npp")), classText));
        const QString main = dir.filePath(QStringLiteral("main.nc"));
        QVERIFY(writeUtf8(main, mainText));
        const NarvocRun run = runNarvoc({QStringLiteral("check"), QStringLiteral("--json"), main});
        // Only errors set the exit code: the row with nothing but a warning expects 0.
        QCOMPARE(run.exitCode, errors.isEmpty() ? 0 : 1);
        const QJsonObject result = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(result.value(QStringLiteral("errors")).toVariant().toStringList(), errors);
        QCOMPARE(result.value(QStringLiteral("warnings")).toVariant().toStringList(), warnings);
        const QJsonArray records = result.value(QStringLiteral("diagnostics")).toArray();
        // One record is expected over both lists together, so a message must not appear twice.
        QCOMPARE(records.size(), 1);
        const QJsonObject record = records.first().toObject();
        // QJsonObject returns its keys sorted, so this list is alphabetical whatever order the
        // tool prints. Comparing all keys also catches one that is added.
        QCOMPARE(record.keys(), (QStringList{QStringLiteral("column"), QStringLiteral("file"), QStringLiteral("line"),
                                             QStringLiteral("severity"), QStringLiteral("text")}));
        QCOMPARE(record.value(QStringLiteral("severity")).toString(), severity);
        // The record holds the full path, while the text lists only put the bare file name before
        // a class file's message. The record's text carries no such prefix.
        QCOMPARE(record.value(QStringLiteral("file")).toString(), dir.filePath(file));
        QCOMPARE(record.value(QStringLiteral("line")).toInt(), line);
        QCOMPARE(record.value(QStringLiteral("column")).toInt(), column);
        QCOMPARE(record.value(QStringLiteral("text")).toString(), text);
    }

    // A NUL or bytes that are no UTF-8 would make the text say something else than the file:
    // the file is refused with the line of the fault.
    void unreadableTextIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("NUL") << (QByteArray("函数 主函数() {\n}") + '\0' + QByteArray("\n函数 g() {\n"))
                             << QStringLiteral("第 2 行：文件含有空字符（NUL），源代码中不能出现该字符");
        // The bytes stand inside a comment, so even text that has no effect on the program must be
        // valid UTF-8.
        QTest::newRow("GBK") << QByteArray("// \xD6\xD0\xCE\xC4\n")
                             << QStringLiteral("第 1 行：文件含有无效的 UTF-8 字节，请以 UTF-8 编码保存");
        // The length 6 is given because the bytes include NULs: FF FE, then two slashes of two
        // bytes each. Without it the array would stop at the first NUL, after three bytes.
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE/\0/\0", 6) << QStringLiteral("第 1 行：文件是 UTF-16 编码，请以 UTF-8 编码保存");
    }
    void unreadableTextIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("main.nc"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const NarvocRun run = runNarvoc({QStringLiteral("check"), path});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        // The whole message is compared, with the tool's name and the path as it was passed in. It
        // goes to standard error, unlike the faults that check finds in a program.
        QCOMPARE(run.err.trimmed(), QStringLiteral("narvoc: %1: %2").arg(path, message));
    }

    // A program the checks accept can have a tree whose dump (nodes times depth) would not fit in
    // memory: ast stops with a message instead.
    void astOfAHugeTreeStops()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("deep.nc"));
        // Each statement nests 2990 operators around one x, and there are 20 such statements,
        // 59,800 operators in all. The source stays small, but a dump that indents by depth grows
        // roughly with the square of the nesting.
        const QString statement = QStringLiteral("    x") + QStringLiteral("++").repeated(2990) + QLatin1Char('\n');
        QVERIFY(writeUtf8(path, QStringLiteral("函数 主函数() {\n    变量 x = 1\n") + statement.repeated(20) + QStringLiteral("}\n")));
        const NarvocRun run = runNarvoc({QStringLiteral("ast"), path});
        QCOMPARE(run.exitCode, 1);
        // The tool must stop before printing anything, so that no half tree reaches standard
        // output.
        QVERIFY(run.out.isEmpty());
        QVERIFY(run.err.contains(QStringLiteral("narvoc: the syntax tree does not fit in")));
    }

    // Parser messages: ast still prints the tree and exits 1; parse prints only the messages.
    void parseErrorsExitOne()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("bad.nc"));
        QVERIFY(writeUtf8(path, QStringLiteral("函数 主函数() {\n    = 2\n}\n")));

        NarvocRun run = runNarvoc({QStringLiteral("ast"), path});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.startsWith(QStringLiteral("Program\n")));
        // ast keeps standard output for the tree, so the message is expected on standard error;
        // parse has no tree to print and puts the message on standard output.
        QVERIFY(run.err.contains(QStringLiteral("第 2 行")));

        run = runNarvoc({QStringLiteral("parse"), path});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.contains(QStringLiteral("第 2 行")));
    }

    // gen prints the program of a file that passes the checks; the generator's errors go to
    // stderr (or into the JSON) with status 1, and a file the checks refuse is not generated.
    void genPrintsTheProgram()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString good = dir.filePath(QStringLiteral("new.nc"));
        QVERIFY(writeUtf8(good, QStringLiteral("// 新建 Narvo 文件\n\n函数 主函数() 整数 {\n    输出(\"你好，世界！\")\n    返回(0)\n}\n")));
        const NarvocRun plain = runNarvoc({QStringLiteral("gen"), good});
        QCOMPARE(plain.exitCode, 0);
        QVERIFY(plain.err.isEmpty());
        QVERIFY(plain.out.contains(QStringLiteral("    NQ_Print(NQ_ToOutputStr(std::wstring(L\"你好，世界！\"))); // NQ_LINE:4\n")));
        // Characters outside ASCII become _u and their hexadecimal code: 主 is 4e3b, 函 is 51fd and
        // 数 is 6570, which gives the name of 主函数.
        QVERIFY(plain.out.contains(QStringLiteral("    return (int)_u4e3b_u51fd_u6570();\n")));

        const NarvocRun json = runNarvoc({QStringLiteral("gen"), QStringLiteral("--json"), good});
        QCOMPARE(json.exitCode, 0);
        const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
        // The JSON form must carry exactly the program that the plain form prints.
        QCOMPARE(object.value(QStringLiteral("cpp")).toString(), plain.out);
        QCOMPARE(object.value(QStringLiteral("errors")).toArray().size(), 0);

        const QString mismatch = dir.filePath(QStringLiteral("mismatch.nc"));
        // A fault only the generator finds: the checks pass the program.
        QVERIFY(writeUtf8(mismatch, QStringLiteral("函数 主函数() 整数 {\n    数组 a[] = [2, 1]\n    输出(数组排序(a))\n    返回 0\n}\n")));
        const QString message = QStringLiteral("\"数组排序()\" 命令无返回值，不能作为 输出 的参数");
        const NarvocRun failed = runNarvoc({QStringLiteral("gen"), mismatch});
        QCOMPARE(failed.exitCode, 1);
        QCOMPARE(failed.err, message + QLatin1Char('\n'));
        QVERIFY(failed.out.contains(QStringLiteral("    NQ_Print(NQ_ToOutputStr(L\"\")); // NQ_LINE:3\n")));
        const NarvocRun failedJson = runNarvoc({QStringLiteral("gen"), QStringLiteral("--json"), mismatch});
        QCOMPARE(failedJson.exitCode, 1);
        const QJsonArray errors = QJsonDocument::fromJson(failedJson.out.toUtf8()).object().value(QStringLiteral("errors")).toArray();
        QCOMPARE(errors, QJsonArray{message});

        const QString refused = dir.filePath(QStringLiteral("refused.nc"));
        QVERIFY(writeUtf8(refused, QStringLiteral("函数 主函数() 整数 {\n    返回 未知量\n}\n")));
        const NarvocRun checked = runNarvoc({QStringLiteral("gen"), refused});
        QCOMPARE(checked.exitCode, 1);
        // A fault found by the checks stops gen before it generates, so nothing is printed, in
        // contrast to the generator's own error above.
        QVERIFY(checked.out.isEmpty());
        QVERIFY(checked.err.contains(QStringLiteral("第 2 行：未声明的标识符 未知量")));
    }

    // gen and check take the ".nui" of the same name beside the file as its main window: the
    // checks know its controls, the program creates them; a ".nui" that is no JSON stops both.
    void genTakesTheWindowBesideTheFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath(QStringLiteral("窗口.nc"));
        // The source uses 按钮1 and 主窗口 without declaring them; only a window description can supply
        // them.
        QVERIFY(writeUtf8(source, QStringLiteral("函数 按钮1.单击() {\n    关闭窗口(主窗口)\n}\n")));
        const NarvocRun refused = runNarvoc({QStringLiteral("gen"), source});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY(refused.err.contains(QStringLiteral("未声明的标识符 主窗口")));
        const NarvocRun checkRefused = runNarvoc({QStringLiteral("check"), source});
        QCOMPARE(checkRefused.exitCode, 1);
        QVERIFY(checkRefused.out.contains(QStringLiteral("未声明的标识符 主窗口")));

        const QString ui = dir.filePath(QStringLiteral("窗口.nui"));
        // The file shares the base name 窗口 with the source, which is how it is found; neither
        // command line mentions it.
        QVERIFY(writeUtf8(ui, QStringLiteral("{\"components\": [{\"id\": \"按钮1\", \"type\": 4, \"x\": 10, \"y\": 40}]}")));
        const NarvocRun checked = runNarvoc({QStringLiteral("check"), source});
        QVERIFY2(checked.exitCode == 0 && checked.out.isEmpty(), qPrintable(checked.out));
        const NarvocRun generated = runNarvoc({QStringLiteral("gen"), source});
        QCOMPARE(generated.exitCode, 0);
        QVERIFY(generated.out.contains(QStringLiteral("    hwnd_u6309_u94ae1 = CreateWindowW(L\"BUTTON\"")));
        // The event function calls the user's handler 按钮1.单击. In that name 按钮1 becomes
        // _u6309_u94ae1 with its digit kept, the dot becomes an underscore, and 单击 becomes
        // _u5355_u51fb.
        QVERIFY(generated.out.contains(QStringLiteral("void On__u6309_u94ae1_Click() {\n    _u6309_u94ae1__u5355_u51fb();\n")));

        // The description is overwritten with JSON that breaks off inside the array, while the
        // source stays as it was.
        QVERIFY(writeUtf8(ui, QStringLiteral("{\"components\": [")));
        const NarvocRun broken = runNarvoc({QStringLiteral("gen"), source});
        QCOMPARE(broken.exitCode, 1);
        QVERIFY(broken.out.isEmpty());
        QVERIFY(broken.err.contains(ui));
        const NarvocRun checkBroken = runNarvoc({QStringLiteral("check"), source});
        QCOMPARE(checkBroken.exitCode, 1);
        // The message must name the ".nui" file rather than the source, and here check writes to
        // standard error too, because the fault isn't in the program text.
        QVERIFY(checkBroken.err.contains(ui));
    }

    void exampleProgramTokenizes()
    {
        // EXAMPLES_DIR has to be defined by the build as a string literal, since it is joined with
        // the file name at compile time.
        const NarvocRun run = runNarvoc({QStringLiteral("tokens"), QStringLiteral(EXAMPLES_DIR "/hello.nc")});
        QCOMPARE(run.exitCode, 0);
        // The output ends with the same number and empty text as the last token in
        // tokensReadsUtf8(). Only the position is left open, so the example may grow.
        QVERIFY(run.out.endsWith(QStringLiteral(" 76 \"\"\n")));
        QVERIFY(!run.out.contains(QStringLiteral(" 77 ")));
    }
};

// The tests only start processes and read files, so an application object without a GUI is enough
// and they can run without a display.
QTEST_GUILESS_MAIN(TestNarvoc)
#include "tst_narvoc.moc"
