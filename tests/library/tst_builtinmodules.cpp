// The sixteen modules shipped as resources.
#include "BuiltinCommandTable.h"
#include "MessageCapture.h"
#include "StdlibLoader.h"

#include <QtTest>

#include <thread>
#include <vector>

class TestBuiltinModules : public QObject
{
    Q_OBJECT

private slots:
    // Threads that ask at once share one load: each sees the tables that stay published
    // afterwards, and each is told the load met no problem.
    void concurrentFirstLoadHappensOnce()
    {
        // Construction loads nothing. The tables are filled by the first ensureLoaded(), which is
        // the moment the threads below compete for.
        StdlibLoader loader;
        QVERIFY(!loader.isLoaded());
        // Set up before the threads start, so that messages logged during the load are caught.
        MessageCapture capture;
        // One slot for each of the 8 threads. A thread writes just its own index and the vectors
        // are not resized meanwhile, so the writes need no lock.
        std::vector<const QMap<QString, ModuleInfo> *> seen(8, nullptr);
        // Holds char and not bool because std::vector<bool> packs its flags into shared bits, and
        // threads writing neighbouring flags would then race.
        std::vector<char> clean(seen.size(), false);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < seen.size(); ++i) {
            // The index is captured by value since the loop goes on changing it. The loader and
            // both vectors are captured by reference, which holds because the threads are joined
            // before those go out of scope.
            threads.emplace_back([&loader, &seen, &clean, i] {
                clean[i] = loader.ensureLoaded();
                seen[i] = &loader.modules();
            });
        }
        // Joining comes before the first check. It makes the threads' writes visible here, and a
        // failed check that left the function with a joinable std::thread would end the program.
        for (std::thread &thread : threads)
            thread.join();
        QVERIFY(loader.isLoaded());
        QVERIFY(loader.loadProblems().isEmpty());
        // Compares addresses and not contents: an equal map from a second load would fail here, as
        // would a table replaced after a thread had seen it.
        for (const auto *modules : seen)
            QCOMPARE(modules, &loader.modules());
        for (const char loadedCleanly : clean)
            QVERIFY(loadedCleanly);
        // No shipped command relies on an implicit binding, and nothing else is wrong enough to log.
        QCOMPARE(capture.lines(), QStringList());
    }

    // No "stdlib" folder stands beside the test executable.
    void exactlyTheSixteenLoad()
    {
        StdlibLoader loader;
        // Called without a folder, so the loader falls back to the default root checked below,
        // "stdlib" beside the executable.
        const StdlibLoadResult result = loader.loadAll();
        QCOMPARE(result.modules, 16);
        QVERIFY2(result.ok(), qPrintable(result.problems.join(QLatin1Char('\n'))));
        QCOMPARE(loader.rootPath(), QCoreApplication::applicationDirPath() + QStringLiteral("/stdlib"));
        QCOMPARE(loader.modules().size(), 16);
        QStringList names = StdlibLoader::builtinModuleNames();
        // QMap returns its keys in sorted order, while the list of names promises none, so it is
        // sorted before the two are compared.
        names.sort();
        QCOMPARE(loader.modules().keys(), names);
        // No two shipped modules share a command name, and no file names one twice.
        int declared = 0;
        // Adds up the names the modules declare. If two modules with 3 and 2 names shared one, the
        // sum would be 5 but the command table would hold 4, and the comparison below would fail.
        for (const ModuleInfo &module : loader.modules())
            declared += module.commandNames.size();
        QCOMPARE(loader.commands().size(), declared);
    }

    // The commands the build compiled in for the checks are those a default load finds, each
    // with its syntax; with no module folder beside the program they may stand for the load.
    void compiledCommandsMatchTheLoad()
    {
        BuiltinCommandTable compiled;
        QVERIFY(StdlibLoader::readCompiledBuiltinCommands(&compiled));
        // States the condition under which the compiled commands may replace a load; a module
        // folder beside the test would add names that the compiled table lacks.
        QVERIFY(StdlibLoader::builtinModulesOnly());
        StdlibLoader loader;
        QVERIFY(loader.ensureLoaded());
        // Equal sizes together with the loop below, which finds each loaded command in the
        // compiled table, leave no room for an extra compiled name.
        QCOMPARE(compiled.size(), loader.commands().size());
        for (const StdlibCommandInfo &command : loader.commands()) {
            const CommandSyntax entry = compiled.command(command.name);
            QCOMPARE(entry.name, command.name);
            QCOMPARE(entry.syntax, command.syntax);
        }
        // The compact table can hold constants as well, but the modules contribute none.
        QVERIFY(compiled.constantNames().isEmpty());
    }

    void descriptions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("description");
        // Plain UTF-8 pointers keep the rows short. The fields follow the order of the columns
        // above, with the bool in sixth place, and the row writer below has to keep that order
        // too.
        const struct
        {
            const char *name, *displayName, *version, *author, *category;
            bool hidden;
            const char *description;
        } rows[] = {
            {"file", "文件操作库", "1.0.0", "QRN", "系统功能", false,
             "提供文件和目录操作功能，包括读写文件、目录遍历、路径处理等"},
            {"debug", "调试辅助库", "1.0.0", "QRN", "开发工具", false,
             "提供调试辅助功能，包括日志输出、断言、性能计时、内存跟踪等"},
            {"regex", "正则表达式库", "1.0.0", "QRN", "正则表达式", false,
             "提供强大的正则表达式匹配、查找、替换、分割等功能，支持循环匹配多个结果"},
            {"thread", "多线程操作", "1.0.0", "QRN", "多线程操作", false,
             "高性能多线程支持库，提供线程创建、同步、线程池等功能。简洁易用，资源占用最少。"},
            {"hotkey", "热键支持", "1.0.0", "QRN", "热键操作", false,
             "热键注册支持库，提供本程序热键和全局热键功能。本程序热键仅在本程序有焦点时响应；全局热键在系统任意位置都能响应。"},
            {"http", "HTTP支持库", "1.0.0", "QRN", "网络功能", false,
             "提供HTTP请求功能，支持GET/POST/PUT/DELETE等方法，自动识别编码，支持代理、Cookie、自定义协议头等高级功能"},
            {"encoding", "进制编码转换支持库", "1.0.0", "QRN", "进制编码转换", false,
             "提供进制转换（十进制、十六进制、二进制、八进制、任意进制）和编码转换（UTF-8、GBK、GB2312、ASCII等）功能，"
             "包含内置编码常量。所有进制和编码转换相关的命令都统一在此库中。"},
            {"winapi", "WinAPI 支持库", "0.1.0", "QRN", "系统/WinAPI", false,
             "提供对部分 Windows 原生 API 的轻量封装。系统/WinAPI：消息框、窗口、消息、鼠标键盘等；"
             "绘图API：取场景、画笔画刷、画线画矩形画椭圆、画文字等（GDI 封装，中文化命名，使用简单）。"},
            {"contextmenu", "右键菜单支持库", "1.0.0", "QRN", "界面", false,
             "基于 Win32 弹出式菜单，在指定窗口上显示右键菜单并返回用户选择的命令 ID，支持分隔线与子菜单。"},
            {"network", "网络支持库", "1.0.0", "QRN", "网络通信", true,
             "提供完整的网络通信功能，包括 TCP 客户端/服务器、UDP、HTTP、WebSocket（底层实现）等"},
            {"json", "JSON解析", "1.0.0", "Narvodesk", "JSON解析", true,
             "高性能JSON解析库，基于RapidJSON引擎，支持路径表达式、数组操作、文件读写等功能"},
            {"classes", "扩展类库", "1.0.0", "Narvo", "扩展类库", false,
             "面向对象的网络通信和数据处理类库，包含HTTP类、JSON类、TCP类、UDP类、WebSocket类、对象类、定时器类"},
            {"database", "数据库支持库", "1.0.0", "QRN", "数据库", false,
             "提供数据库操作功能，支持SQLite本地数据库、MySQL远程数据库和ODBC通用连接"},
            {"javascript", "JS引擎库", "1.0.0", "ZE ZIZ", "JS引擎库", false,
             "JavaScript脚本引擎扩展库，基于QuickJS引擎，支持ES2020标准"},
            {"subclass", "子类化美化库", "1.0.0", "Qorin", "界面美化", false,
             "提供 Windows 控件子类化美化功能，支持按钮、编辑框、下拉框、单选框、复选框等控件的自定义绘制和视觉美化。"
             "内置多种预设风格，简单易用。"},
            {"layout", "布局库", "1.0.0", "QRN", "布局", false,
             "基于 Taitank 的 Flex 布局引擎，提供创建布局节点、设置样式、执行布局、读取结果等命令，支持 32/64 位静态编译"},
        };
        for (const auto &row : rows) {
            // The module name doubles as the row name, so a failure names the module. Each value
            // streamed must have the type of its column, hence the conversion to QString.
            QTest::newRow(row.name) << QString::fromUtf8(row.name) << QString::fromUtf8(row.displayName)
                                    << QString::fromUtf8(row.version) << QString::fromUtf8(row.author)
                                    << QString::fromUtf8(row.category) << row.hidden
                                    << QString::fromUtf8(row.description);
        }
    }
    void descriptions()
    {
        QFETCH(QString, name);
        StdlibLoader loader;
        QVERIFY(loader.ensureLoaded());
        // value() below would return an empty ModuleInfo for an unknown name, and the failure
        // would then show as a wrong display name and not as a missing module.
        QVERIFY(loader.modules().contains(name));
        const ModuleInfo module = loader.modules().value(name);
        // QTEST looks up the expected value in the column of that name, so the text has to match
        // an addColumn() call above.
        QTEST(module.displayName, "displayName");
        QTEST(module.version, "version");
        QTEST(module.author, "author");
        QTEST(module.category, "category");
        QTEST(module.hidden, "hidden");
        QVERIFY(module.builtin);
        QTEST(module.description, "description");
        // Shipped modules bring neither link libraries nor prepended files; both lists are
        // exercised with folder modules in the loader's own test.
        QVERIFY(module.linkLibs.isEmpty());
        QVERIFY(module.runtimePrepend.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBuiltinModules)
#include "tst_builtinmodules.moc"
