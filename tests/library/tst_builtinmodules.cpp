// The sixteen modules shipped as resources.
#include "MessageCapture.h"
#include "StdlibLoader.h"

#include <QtTest>

#include <thread>
#include <vector>

class TestBuiltinModules : public QObject
{
    Q_OBJECT

private slots:
    // Must stay the first test. Threads that ask at once share one load: each sees the tables
    // that stay published afterwards.
    void concurrentFirstLoadHappensOnce()
    {
        StdlibLoader &loader = StdlibLoader::instance();
        QVERIFY(!loader.isLoaded());
        MessageCapture capture;
        std::vector<const QMap<QString, ModuleInfo> *> seen(8, nullptr);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < seen.size(); ++i) {
            threads.emplace_back([&loader, &seen, i] {
                loader.ensureLoaded();
                seen[i] = &loader.modules();
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        QVERIFY(loader.isLoaded());
        for (const auto *modules : seen)
            QCOMPARE(modules, &loader.modules());
        // No shipped command relies on an implicit binding, and nothing else is wrong enough to log.
        QCOMPARE(capture.lines(), QStringList());
    }

    // No "stdlib" folder stands beside the test executable.
    void exactlyTheSixteenLoad()
    {
        StdlibLoader &loader = StdlibLoader::instance();
        QCOMPARE(loader.loadAll(), 16);
        QCOMPARE(loader.modules().size(), 16);
        QStringList names = StdlibLoader::builtinModuleNames();
        names.sort();
        QCOMPARE(loader.modules().keys(), names);
        // No two shipped modules share a command name, and no file names one twice.
        int declared = 0;
        for (const ModuleInfo &module : loader.modules())
            declared += module.commandNames.size();
        QCOMPARE(loader.commands().size(), declared);
    }

    void descriptions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("hidden");
        const struct
        {
            const char *name, *displayName, *version, *author, *category;
            bool hidden;
        } rows[] = {
            {"file", "文件操作库", "1.0.0", "QRN", "系统功能", false},
            {"debug", "调试辅助库", "1.0.0", "QRN", "开发工具", false},
            {"regex", "正则表达式库", "1.0.0", "QRN", "正则表达式", false},
            {"thread", "多线程操作", "1.0.0", "QRN", "多线程操作", false},
            {"hotkey", "热键支持", "1.0.0", "QRN", "热键操作", false},
            {"http", "HTTP支持库", "1.0.0", "QRN", "网络功能", false},
            {"encoding", "进制编码转换支持库", "1.0.0", "QRN", "进制编码转换", false},
            {"winapi", "WinAPI 支持库", "0.1.0", "QRN", "系统/WinAPI", false},
            {"contextmenu", "右键菜单支持库", "1.0.0", "QRN", "界面", false},
            {"network", "网络支持库", "1.0.0", "QRN", "网络通信", true},
            {"json", "JSON解析", "1.0.0", "Narvodesk", "JSON解析", true},
            {"classes", "扩展类库", "1.0.0", "Narvo", "扩展类库", false},
            {"database", "数据库支持库", "1.0.0", "QRN", "数据库", false},
            {"javascript", "JS引擎库", "1.0.0", "ZE ZIZ", "JS引擎库", false},
            {"subclass", "子类化美化库", "1.0.0", "Qorin", "界面美化", false},
            {"layout", "布局库", "1.0.0", "QRN", "布局", false},
        };
        for (const auto &row : rows) {
            QTest::newRow(row.name) << QString::fromUtf8(row.name) << QString::fromUtf8(row.displayName)
                                    << QString::fromUtf8(row.version) << QString::fromUtf8(row.author)
                                    << QString::fromUtf8(row.category) << row.hidden;
        }
    }
    void descriptions()
    {
        QFETCH(QString, name);
        StdlibLoader::instance().ensureLoaded();
        QVERIFY(StdlibLoader::instance().modules().contains(name));
        const ModuleInfo module = StdlibLoader::instance().modules().value(name);
        QTEST(module.displayName, "displayName");
        QTEST(module.version, "version");
        QTEST(module.author, "author");
        QTEST(module.category, "category");
        QTEST(module.hidden, "hidden");
        QVERIFY(module.builtin);
        QVERIFY(!module.description.isEmpty());
        QVERIFY(module.linkLibs.isEmpty());
        QVERIFY(module.runtimePrepend.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBuiltinModules)
#include "tst_builtinmodules.moc"
