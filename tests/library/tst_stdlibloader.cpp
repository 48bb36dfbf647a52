/*
 * Drives the standard library loader from single files up to whole folders. The static parsers are
 * given one temporary file at a time, loadModuleDir() and loadAll() get folders written for the
 * case or the shared fixtures, and lookups, link libraries and assembleRuntime() are then asked on
 * the loaded tables. Where the problems of a whole load are compared, they begin with the built-in
 * modules the fixtures leave out. Tests that check the log create their MessageCapture before the
 * load. The last test runs loads and lookups on several threads at once.
 */
#include "GoldenCases.h"
#include "LibraryFixtures.h"
#include "MessageCapture.h"
#include "StdlibLoader.h"

#include <QElapsedTimer>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace LibraryFixtures;

// The built-in modules of this test are the fixtures under fixtures/builtin, compiled in as
// ":/stdlib/<name>"; the folder modules are fixtures/stdlib or temporary folders.
static const int fixtureBuiltinCount = 9;

// File name in a module folder to its bytes.
using ModuleFiles = QMap<QString, QByteArray>;

// What every load of the fixture built-ins reports: the built-in modules they leave out.
static QStringList lackingBuiltinProblems()
{
    QStringList problems;
    // Seven names, which with the nine fixture modules make up the sixteen built-in ones. The
    // order counts, because the lists are compared element by element.
    for (const char *name : {"regex", "hotkey", "encoding", "winapi", "database", "subclass", "layout"})
        problems.append(QStringLiteral("StdlibLoader: no library.json in :/stdlib/") + QLatin1String(name));
    return problems;
}

static QString fixtureStdlib()
{
    return QStringLiteral(CASES_DIR "/fixtures/stdlib");
}

class TestStdlibLoader : public QObject
{
    Q_OBJECT

private slots:
    void beforeAnyLoadEveryQueryIsEmpty()
    {
        // Const, so the test can call nothing that loads. The queries have to answer from empty
        // tables and not trigger a load themselves.
        const StdlibLoader loader;
        QVERIFY(!loader.isLoaded());
        QVERIFY(loader.loadProblems().isEmpty());
        QVERIFY(loader.modules().isEmpty());
        QVERIFY(loader.allCommands().isEmpty());
        QVERIFY(loader.topLevelCommands().isEmpty());
        QVERIFY(loader.classCommands().isEmpty());
        QVERIFY(!loader.hasCommand(QStringLiteral("读入文本文件")));
        QVERIFY(loader.command(QStringLiteral("读入文本文件")).name.isEmpty());
        QVERIFY(loader.cppFunctionFor(QStringLiteral("读入文本文件")).isEmpty());
        // The source names a command and a class, but without loaded tables neither pulls in any
        // code, and the result is wholly empty.
        QVERIFY(loader.assembleRuntime(QString(), {}, QStringLiteral("读入文本文件 JSON类")).isEmpty());
    }

    void withoutFolderOnlyBuiltinsLoad()
    {
        StdlibLoader loader;
        const QString missing = QStringLiteral(CASES_DIR "/no-such-folder");
        const StdlibLoadResult result = loader.loadAll(missing);
        QCOMPARE(result.modules, fixtureBuiltinCount);
        // The built-in modules this test lacks are reported; a missing root folder is not.
        QCOMPARE(result.problems, lackingBuiltinProblems());
        // ok() reports problems, not whether anything loaded: it is false here although nine
        // modules are in the table.
        QVERIFY(!result.ok());
        QCOMPARE(loader.loadProblems(), lackingBuiltinProblems());
        QVERIFY(loader.isLoaded());
        // The loader keeps the path it was given even though no such folder exists.
        QCOMPARE(loader.rootPath(), missing);
        QCOMPARE(loader.modules().size(), fixtureBuiltinCount);
        const ModuleInfo file = loader.modules().value(QStringLiteral("file"));
        QVERIFY(file.builtin);
        // The names keep an order other than the sorted one: by code point 写 (5199) would come
        // before 读 (8BFB).
        QCOMPARE(file.commandNames, QStringList({QStringLiteral("读入文本文件"), QStringLiteral("写出文本文件")}));
        QCOMPARE(loader.cppFunctionFor(QStringLiteral("读入文本文件")), QStringLiteral("NQ_File_ReadText"));
    }

    // Reserved, "_" and hidden folders are skipped; folders load in name order ignoring case;
    // a folder module's library.json name decides what it replaces.
    void folderModulesSkipsOrderAndPrecedence()
    {
        QTemporaryDir root;
        const QString path = root.path();
        writeModule(path + QStringLiteral("/_test"), QStringLiteral("underscored"));
        // Skipping goes by folder name. This folder is named like a built-in module, so it is
        // passed over although its library.json carries a name that is free.
        writeModule(path + QStringLiteral("/file"), QStringLiteral("reservedFile"));
        writeModule(path + QStringLiteral("/excel_basic"), QStringLiteral("excel"));
        writeModule(path + QStringLiteral("/.hidden"), QStringLiteral("hiddenFolder"));
        // An empty name makes the module unusable, so this folder is not counted below.
        writeText(path + QStringLiteral("/noname/library.json"), QStringLiteral("{\"name\": \"\"}"));
        // Without library.json there is no module, so the command in this file must not turn up
        // either; hasCommand() checks that below.
        writeText(path + QStringLiteral("/nolibrary/commands.json"), QStringLiteral("[{\"name\": \"孤儿\"}]"));
        writeModule(path + QStringLiteral("/onlylib"), QStringLiteral("onlylib"));
        // The commands are cut short but library.json is sound, so the module loads with no
        // commands.
        writeModule(path + QStringLiteral("/broken"), QStringLiteral("broken"), QStringLiteral("[{\"name\": \"断\"},"));
        // Declares the same command as B1 below. Ignoring case, a2 comes before B1, so B1 loads
        // later and wins; ordered by character code, B1 would load first and NQ_A2 would win.
        writeModule(path + QStringLiteral("/a2"), QStringLiteral("a2"),
                    QStringLiteral("[{\"name\": \"冲突\", \"cppFunction\": \"NQ_A2\"}]"));
        writeModule(path + QStringLiteral("/B1"), QStringLiteral("b1"),
                    QStringLiteral("[{\"name\": \"冲突\", \"cppFunction\": \"NQ_B1\"}]"));
        // The folder name is free, but the name inside is that of a built-in module, so this
        // module takes the place of "file".
        writeText(path + QStringLiteral("/override/library.json"),
                  QStringLiteral("{\"name\": \"file\", \"displayName\": \"新文件库\"}"));
        writeText(path + QStringLiteral("/override/commands.json"),
                  QStringLiteral("[{\"name\": \"读入文本文件\", \"cppFunction\": \"NQ_Override\"}]"));

        StdlibLoader loader;
        // The five are onlylib, broken, a2, b1 and the override. The count is of modules loaded:
        // the override replaces an entry, so the module table grows by four.
        QCOMPARE(loader.loadAll(path).modules, fixtureBuiltinCount + 5);

        const QMap<QString, ModuleInfo> &modules = loader.modules();
        for (const char *skipped : {"underscored", "reservedFile", "excel", "hiddenFolder"})
            QVERIFY2(!modules.contains(QLatin1String(skipped)), skipped);
        QVERIFY(!loader.hasCommand(QStringLiteral("孤儿")));

        const ModuleInfo onlylib = modules.value(QStringLiteral("onlylib"));
        QVERIFY(onlylib.commandNames.isEmpty());
        QVERIFY(onlylib.runtimeCode.isEmpty());
        QVERIFY(!onlylib.builtin);
        QVERIFY(modules.value(QStringLiteral("broken")).commandNames.isEmpty());

        QCOMPARE(loader.cppFunctionFor(QStringLiteral("冲突")), QStringLiteral("NQ_B1"));
        QCOMPARE(loader.command(QStringLiteral("冲突")).module, QStringLiteral("b1"));

        const ModuleInfo file = modules.value(QStringLiteral("file"));
        QVERIFY(!file.builtin);
        QCOMPARE(file.displayName, QStringLiteral("新文件库"));
        // The override has no runtime.cpp and does not inherit the code of the module it replaces.
        QVERIFY(file.runtimeCode.isEmpty());
        QCOMPARE(loader.cppFunctionFor(QStringLiteral("读入文本文件")), QStringLiteral("NQ_Override"));
        // The command takes the category of the module that declared it.
        QCOMPARE(loader.command(QStringLiteral("读入文本文件")).category, QStringLiteral("扩展库"));
        QCOMPARE(loader.command(QStringLiteral("读入文本文件")).module, QStringLiteral("file"));
        // The replaced module's other commands stay.
        QCOMPARE(loader.cppFunctionFor(QStringLiteral("写出文本文件")), QStringLiteral("NQ_File_WriteText"));
        int listed = 0;
        // Adds 1 for each match. A replaced command has to be overwritten, not listed beside its
        // successor.
        for (const StdlibCommandInfo &command : loader.allCommands())
            listed += command.name == QStringLiteral("读入文本文件");
        QCOMPARE(listed, 1);
    }

    // A module that cannot be read, or is read only in part, says why; the texts that are also
    // logged are the logged ones. Each row is one module folder with the files given.
    void loadProblems_data()
    {
        QTest::addColumn<ModuleFiles>("files");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QStringList>("problems");  // "%1" stands for the module folder

        // json() lets the rows write single quotes where JSON wants double ones, which saves
        // escaping in the C++ literals.
        const QByteArray named = json("{'name': 'm'}");
        QTest::newRow("clean") << ModuleFiles{{"library.json", named}, {"commands.json", json("[{'name': '甲', 'cppFunction': 'NQ_A'}]")}}
                               << true << QStringList();
        // No files means the folder itself is not created, which gives a different problem from a
        // folder that lacks library.json.
        QTest::newRow("no folder") << ModuleFiles() << false << QStringList{"StdlibLoader: not a folder: %1"};
        QTest::newRow("no library.json") << ModuleFiles{{"commands.json", json("[]")}} << false
                                         << QStringList{"StdlibLoader: no library.json in %1"};
        // A problem with library.json rejects the module, while the rows below that touch
        // commands, link libraries or runtime code still load it.
        QTest::newRow("library.json not JSON") << ModuleFiles{{"library.json", json("{'name': 'm',}")}} << false
                                               << QStringList{"StdlibLoader: JSON parse error in %1/library.json: object is missing after a comma"};
        // The text is valid JSON but an array at the top, so it counts as a library without a name
        // and not as a parse error.
        QTest::newRow("library.json without a name") << ModuleFiles{{"library.json", json("[{'name': 'm'}]")}} << false
                                                     << QStringList{"StdlibLoader: library.json without a name: %1/library.json"};
        QTest::newRow("commands.json not JSON") << ModuleFiles{{"library.json", named}, {"commands.json", json("[{'name': '甲'}")}}
                                                << true
                                                << QStringList{"StdlibLoader: JSON parse error in %1/commands.json: unterminated array"};
        QTest::newRow("prepended file missing")
            << ModuleFiles{{"library.json", json("{'name': 'm', 'runtimePrepend': ['missing.h']}")}} << true
            << QStringList{"StdlibLoader: cannot read %1/missing.h: No such file or directory"};
        // The refused entry alone is reported; "bar" beside it is accepted without a word.
        QTest::newRow("link library refused")
            << ModuleFiles{{"library.json", json("{'name': 'm', 'linkLibs': ['-lfoo', 'bar']}")}} << true
            << QStringList{"StdlibLoader: link library refused, not a plain library name: \"-lfoo\" in %1/library.json"};
        // The first and third bindings carry code or a line break into the generated C++. The last
        // gives no binding, and the one derived from "a b" is no name either. 乙 is accepted
        // between them, so one refusal does not drop the rest.
        QTest::newRow("binding that is no name")
            << ModuleFiles{{"library.json", named},
                           {"commands.json", json("[{'name': '甲', 'cppFunction': 'NQ_A(); system(0)'}, {'name': '乙', 'cppFunction': 'NQ_B'},"
                                                  " {'name': '丙', 'cppClass': 'C\\n#define x'}, {'name': 'a b'}]")}}
            << true
            << QStringList{"StdlibLoader: command refused, its C++ binding is not a name: \"甲\" in %1/commands.json",
                           "StdlibLoader: command refused, its C++ binding is not a name: \"丙\" in %1/commands.json",
                           "StdlibLoader: command refused, its C++ binding is not a name: \"a b\" in %1/commands.json"};
        QTest::newRow("runtime with a NUL")
            << ModuleFiles{{"library.json", named}, {"runtime.cpp", QByteArray("int a;\n\0int b;\n", 15)}} << true
            << QStringList{"StdlibLoader: %1/runtime.cpp: 第 2 行：文件含有空字符（NUL），源代码中不能出现该字符"};
        // Only a warning: the command stays usable under the derived name, yet the text is
        // reported as a problem of the load.
        QTest::newRow("implicit binding") << ModuleFiles{{"library.json", named}, {"commands.json", json("[{'name': '隐式'}]")}}
                                          << true
                                          << QStringList{"StdlibLoader: [m] command \"隐式\" relies on implicit cpp binding "
                                                         "\"NQ_隐式\"; add explicit ASCII \"cppFunction\" (or \"cppClass\" "
                                                         "for types) in commands.json."};
    }
    void loadProblems()
    {
        // The alias is needed here: the comma in QMap<QString, QByteArray> would split the
        // arguments of the macro.
        QFETCH(ModuleFiles, files);
        QFETCH(bool, loaded);
        QFETCH(QStringList, problems);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("m"));
        for (auto it = files.constBegin(); it != files.constEnd(); ++it)
            writeFile(folder + QLatin1Char('/') + it.key(), it.value());
        // Fills in the folder now, since the path of the temporary folder is not known when the
        // rows are made.
        for (QString &problem : problems)
            problem = problem.arg(folder);

        StdlibLoader loader;
        MessageCapture capture;
        // Loads this one folder into a fresh loader without the built-in modules, so the problems
        // below are those of the folder alone.
        QCOMPARE(loader.loadModuleDir(folder), loaded);
        QCOMPARE(loader.loadProblems(), problems);
        QCOMPARE(loader.modules().contains(QStringLiteral("m")), loaded);

        // A whole load reports the same, and a later clean load forgets it.
        if (!files.isEmpty()) {
            // Reached for rows with files: without any, the folder does not exist and a whole load
            // would find nothing to report.
            QTemporaryDir cleanRoot;
            // root holds just the folder "m", so the load reports the lacking built-ins first and
            // then the same texts as before, even where the loader has already logged one of them.
            QCOMPARE(loader.loadAll(root.path()).problems, lackingBuiltinProblems() + problems);
            // The problem list belongs to the latest load and does not grow from one to the next;
            // it shrinks back to the built-in ones here.
            QCOMPARE(loader.loadAll(cleanRoot.path()).problems, lackingBuiltinProblems());
            QCOMPARE(loader.loadProblems(), lackingBuiltinProblems());
        }
    }

    void libraryJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QStringList>("linkLibs");
        QTest::addColumn<QStringList>("runtimePrepend");

        const QStringList none;
        // The defaults: the display name falls back to the name, the version to 1.0.0 and the
        // category to 扩展库.
        QTest::newRow("defaults") << json("{'name': 'm'}") << true << "m" << "1.0.0" << "扩展库" << false << none << none;
        QTest::newRow("given values") << json("{'name': 'm', 'displayName': '模块', 'version': '2.0', 'category': '类', 'hidden': true}")
                                      << true << "模块" << "2.0" << "类" << true << none << none;
        // An empty text counts as given, so the default applies to a missing version or one of the
        // wrong type but not to this one.
        QTest::newRow("empty version stays") << json("{'name': 'm', 'version': ''}") << true << "m" << "" << "扩展库" << false << none << none;
        // A number is not turned into text; it is treated as if the key were missing.
        QTest::newRow("numeric version") << json("{'name': 'm', 'version': 2}") << true << "m" << "1.0.0" << "扩展库" << false << none << none;
        // Only a JSON boolean hides a module; the text 'true' does not.
        QTest::newRow("hidden as text") << json("{'name': 'm', 'hidden': 'true'}") << true << "m" << "1.0.0" << "扩展库" << false << none << none;
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF{\"name\": \"m\"}") << true << "m" << "1.0.0" << "扩展库" << false << none << none;
        // Entries are trimmed and lose a .lib ending in either case. The empty text and the number
        // 7 are dropped, and " .lib" goes too, as nothing is left of it once blank and ending are
        // gone.
        QTest::newRow("link libraries") << json("{'name': 'm', 'linkLibs': [' ws2_32.lib ', '', 7, 'User32.LIB', 'gdi32', ' .lib']}")
                                        << true << "m" << "1.0.0" << "扩展库" << false
                                        << QStringList{"ws2_32", "User32", "gdi32"} << none;
        // A link library reaches the linker's command line and the generated text: only plain
        // names pass, never an option, a separator, a blank or a line break.
        QTest::newRow("link libraries refused")
            << json("{'name': 'm', 'linkLibs': ['user32 -o x', '-Wl,--wrap=main', 'a\\nint injected;', 'a/b', 'a;b', "
                    "'ok_lib+2.0-x', 'gdi32.lib']}")
            << true << "m" << "1.0.0" << "扩展库" << false << QStringList{"ok_lib+2.0-x", "gdi32"} << none;
        // File names are trimmed and keep their endings; empty entries and those that are no text
        // are dropped.
        QTest::newRow("prepend files") << json("{'name': 'm', 'runtimePrepend': [' miniz.h ', '', null, 'a.c']}")
                                       << true << "m" << "1.0.0" << "扩展库" << false << none << QStringList{"miniz.h", "a.c"};
        // From here on the module is refused. The remaining columns only fill the row, because the
        // test stops before comparing them.
        QTest::newRow("no name") << json("{'displayName': 'm'}") << false << "" << "" << "" << false << none << none;
        QTest::newRow("empty name") << json("{'name': ''}") << false << "" << "" << "" << false << none << none;
        QTest::newRow("numeric name") << json("{'name': 5}") << false << "" << "" << "" << false << none << none;
        QTest::newRow("top-level array") << json("[{'name': 'm'}]") << false << "" << "" << "" << false << none << none;
        QTest::newRow("malformed") << json("{'name': 'm',}") << false << "" << "" << "" << false << none << none;
    }

    void libraryJson()
    {
        // This local is named like the json() helper and hides it for the rest of the function;
        // the row has already applied the helper.
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("library.json"));
        writeFile(path, json);
        ModuleInfo module;
        QCOMPARE(StdlibLoader::parseLibraryJson(path, &module), accepted);
        // A refused file promises nothing about the contents of module, so just the returned flag
        // is checked.
        if (!accepted)
            return;
        QCOMPARE(module.name, QStringLiteral("m"));
        QTEST(module.displayName, "displayName");
        QTEST(module.version, "version");
        QTEST(module.category, "category");
        QTEST(module.hidden, "hidden");
        QTEST(module.linkLibs, "linkLibs");
        QTEST(module.runtimePrepend, "runtimePrepend");
    }

    void commandsJsonForms_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("names");

        const QStringList ab{"a", "b"};
        QTest::newRow("array") << json("[{'name': 'a'}, {'name': 'b'}]") << true << ab;
        // Both forms, the bare array and the object with a "commands" array, must give the same
        // list.
        QTest::newRow("object with commands") << json("{'commands': [{'name': 'a'}, {'name': 'b'}]}") << true << ab;
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[{\"name\": \"a\"}, {\"name\": \"b\"}]") << true << ab;
        // Valid JSON without a usable "commands" array is an empty list and not a failure; false
        // is kept for text that does not parse.
        QTest::newRow("object without commands") << json("{'list': [{'name': 'a'}]}") << true << QStringList();
        QTest::newRow("commands not an array") << json("{'commands': {'name': 'a'}}") << true << QStringList();
        QTest::newRow("nameless and non-object dropped") << json("[{'name': ''}, 5, {'cppFunction': 'x'}, {'name': 'b'}]") << true << QStringList{"b"};
        // The parser passes duplicates on. Which of them counts is settled when the loader fills
        // its table.
        QTest::newRow("duplicate names kept in order") << json("[{'name': 'a'}, {'name': 'a'}]") << true << QStringList{"a", "a"};
        QTest::newRow("malformed") << json("[{'name': 'a'}") << false << QStringList();
    }

    void commandsJsonForms()
    {
        QFETCH(QByteArray, json);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("commands.json"));
        writeFile(path, json);
        QList<StdlibCommandInfo> commands;
        // The third argument is the category for commands that name none, the fourth receives the
        // result.
        QTEST(StdlibLoader::parseCommandsJson(path, QStringLiteral("m"), QStringLiteral("类"), &commands), "result");
        QStringList names;
        for (const StdlibCommandInfo &command : commands)
            names.append(command.name);
        QTEST(names, "names");
    }

    void commandFields()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("commands.json"));
        writeText(path, QString::fromUtf8(json("["
            "{'name': '甲', 'category': '组/甲', 'description': '说明', 'syntax': '甲(文本 a)', 'example': '甲(\\'x\\')',"
             "'note': '注', 'returnType': '文本', 'cppFunction': 'NQ_A', 'cppClass': '', 'parameters': ['a: 文本', 3, ' b ']},"
            "{'name': '乙类', 'type': 'class', 'cppClass': 'NQ_BClass'},"
            "{'name': 'Plain', 'category': 5, 'description': true},"
            "{'name': '乙类.方法', 'type': 'method', 'memberOf': '乙类'}"
        "]")));
        QList<StdlibCommandInfo> commands;
        QVERIFY(StdlibLoader::parseCommandsJson(path, QStringLiteral("m"), QStringLiteral("默认类"), &commands));
        // Checked before the elements are read. The references taken below stay valid because the
        // list is not changed afterwards.
        QCOMPARE(commands.size(), 4);

        const StdlibCommandInfo &a = commands.at(0);
        QCOMPARE(a.category, QStringLiteral("组/甲"));
        QCOMPARE(a.description, QStringLiteral("说明"));
        QCOMPARE(a.syntax, QStringLiteral("甲(文本 a)"));
        // The escaped single quotes of the source become escaped double quotes in the JSON and
        // plain ones after parsing.
        QCOMPARE(a.example, QStringLiteral("甲(\"x\")"));
        QCOMPARE(a.note, QStringLiteral("注"));
        QCOMPARE(a.returnType, QStringLiteral("文本"));
        // The number 3 becomes an empty text and is not dropped, so later parameters keep their
        // position. " b " keeps its blanks, unlike the entries of linkLibs.
        QCOMPARE(a.parameters, QStringList({QStringLiteral("a: 文本"), QString(), QStringLiteral(" b ")}));
        QCOMPARE(a.cppFunction, QStringLiteral("NQ_A"));
        QCOMPARE(a.module, QStringLiteral("m"));

        const StdlibCommandInfo &b = commands.at(1);
        // A class that gives just cppClass is bound under that name as its function too, so a
        // lookup by function also finds it.
        QCOMPARE(b.cppFunction, QStringLiteral("NQ_BClass"));
        QCOMPARE(b.cppClass, QStringLiteral("NQ_BClass"));
        QCOMPARE(b.type, QStringLiteral("class"));
        QCOMPARE(b.category, QStringLiteral("默认类"));

        const StdlibCommandInfo &plain = commands.at(2);
        // With no binding given, the name is derived by putting NQ_ before the command name.
        QCOMPARE(plain.cppFunction, QStringLiteral("NQ_Plain"));
        // A category that is a number is ignored and the default passed to the parser is used.
        QCOMPARE(plain.category, QStringLiteral("默认类"));
        QVERIFY(plain.description.isEmpty());

        QCOMPARE(commands.at(3).memberOf, QStringLiteral("乙类"));
        // The derived name takes the whole command name, including the class and the dot.
        QCOMPARE(commands.at(3).cppFunction, QStringLiteral("NQ_乙类.方法"));
    }

    // A params list builds parameters and syntax; a parameters array beside it wins.
    void paramsBuildParametersAndSyntax()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("commands.json"));
        writeText(path, QString::fromUtf8(json("["
            "{'name': 'JSON取值', 'cppFunction': 'NQ_JSON_Get', 'params': ["
                "{'name': '句柄', 'type': '整数'},"
                "{'name': '路径', 'type': '文本', 'default': '\\'\\'', 'description': '取值的路径'}]},"
            "{'name': '数字默认', 'cppFunction': 'NQ_N', 'params': [5, {'name': 'n', 'type': '整数', 'default': 3}, '文本 x']},"
            "{'name': '有参数表', 'cppFunction': 'NQ_P', 'syntax': '有参数表(整数 x)', 'parameters': ['x: 数'],"
             "'params': [{'name': 'y', 'type': '文本'}]},"
            "{'name': '有语法', 'cppFunction': 'NQ_S', 'syntax': '有语法 (文本 y)', 'params': [{'name': 'y', 'type': '文本'}]}"
        "]")));
        QList<StdlibCommandInfo> commands;
        QVERIFY(StdlibLoader::parseCommandsJson(path, QStringLiteral("json"), QString(), &commands));
        QCOMPARE(commands.size(), 4);
        // A description is appended after a colon; a parameter without one is listed by its name
        // alone.
        QCOMPARE(commands.at(0).parameters, QStringList({QStringLiteral("句柄"), QStringLiteral("路径: 取值的路径")}));
        // The syntax is joined from type and name. The default is inserted as it stands: here its
        // text is two quote characters, which gives 文本 路径 = "".
        QCOMPARE(commands.at(0).syntax, QStringLiteral("JSON取值(整数 句柄, 文本 路径 = \"\")"));
        // Elements that are no objects describe no parameter.
        QCOMPARE(commands.at(1).syntax, QStringLiteral("数字默认(整数 n)"));
        // The 5 and the bare text leave no gap in the list, unlike in a parameters array. The
        // numeric default 3 does not show up in the syntax above.
        QCOMPARE(commands.at(1).parameters, QStringList({QStringLiteral("n")}));
        QCOMPARE(commands.at(2).parameters, QStringList({QStringLiteral("x: 数")}));
        // The written syntax is kept, although the params entry describes a y of another type.
        QCOMPARE(commands.at(2).syntax, QStringLiteral("有参数表(整数 x)"));
        QCOMPARE(commands.at(3).parameters, QStringList({QStringLiteral("y")}));
        // The blank before the bracket shows that the given text was taken over and not rebuilt
        // from params.
        QCOMPARE(commands.at(3).syntax, QStringLiteral("有语法 (文本 y)"));
    }

    // One warning per module and command name for the life of the loader, not repeated by a
    // reload; constants, members, classes and ASCII names never warn.
    void implicitBindingWarnsOnce()
    {
        QTemporaryDir root;
        writeModule(root.path() + QStringLiteral("/warn"), QStringLiteral("warnmod"), QString::fromUtf8(json("["
            "{'name': '隐式命令'},"
            "{'name': '#常量'},"
            "{'name': '某类.方法', 'type': 'method'},"
            "{'name': '某类.属性', 'type': 'property'},"
            "{'name': 'Ascii'},"
            "{'name': '显式命令', 'cppFunction': 'NQ_X'}"
        "]")));
        StdlibLoader loader;
        // Stays in place over the loads of both loaders, so the two comparisons below see one
        // growing list.
        MessageCapture capture;
        loader.loadAll(root.path());
        loader.loadAll(root.path());
        const QStringList expected{QStringLiteral(
            "warning: StdlibLoader: [warnmod] command \"隐式命令\" relies on implicit cpp binding \"NQ_隐式命令\"; "
            "add explicit ASCII \"cppFunction\" (or \"cppClass\" for types) in commands.json.")};
        // Two loads gave a single line, and none of the other five commands added one.
        QCOMPARE(capture.lines(), expected);
        // Logged once, but every load reports it.
        QCOMPARE(loader.loadProblems().last(), expected.first().mid(int(qstrlen("warning: "))));
        // Another loader keeps its own record.
        StdlibLoader other;
        other.loadAll(root.path());
        QCOMPARE(capture.lines(), expected + expected);
        // The warning does not disable the command; it can be looked up under the derived binding.
        QCOMPARE(loader.cppFunctionFor(QStringLiteral("隐式命令")), QStringLiteral("NQ_隐式命令"));
        QCOMPARE(loader.cppFunctionFor(QStringLiteral("Ascii")), QStringLiteral("NQ_Ascii"));
    }

    void runtimeSourceDropsByteOrderMarkOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("runtime.cpp"));
        // Starts with the three bytes of the UTF-8 mark and uses Windows line ends. The mark has
        // to go, the line ends have to stay as they are.
        writeFile(path, QByteArray("\xEF\xBB\xBF// 运行库\r\nint a;\r\n"));
        QCOMPARE(StdlibLoader::readRuntimeSource(path), QStringLiteral("// 运行库\r\nint a;\r\n"));
        // Away from the start the same three bytes are ordinary content and come back as U+FEFF.
        writeFile(path, QByteArray("int b;\n\xEF\xBB\xBF"));
        QCOMPARE(StdlibLoader::readRuntimeSource(path), QStringLiteral("int b;\n\uFEFF"));
        QVERIFY(StdlibLoader::readRuntimeSource(dir.filePath(QStringLiteral("missing.cpp"))).isEmpty());
    }

    // Prepended files come first, in order, with the split-header includes of the single-file
    // libraries removed; unreadable, empty and outside files are skipped.
    void runtimePrependJoinsFiles()
    {
        QTemporaryDir root;
        const QString module = root.path() + QStringLiteral("/zip");
        // The seven entries cover a subfolder, a name in capitals, a missing file, an empty one
        // and one that leads out of the folder.
        writeText(module + QStringLiteral("/library.json"), QString::fromUtf8(json("{'name': 'zip', 'runtimePrepend':"
            "['third/miniz.h', 'MINIZ_ZIP.C', 'pugixml.cpp', 'missing.h', 'empty.h', '../secret.h', 'plain.h']}")));
        // The four split-header includes have to go, also the one that ends in a carriage return
        // and line feed, and the byte order mark with them. Otherwise the compiler would look for
        // headers that are not there.
        writeFile(module + QStringLiteral("/third/miniz.h"),
                  "\xEF\xBB\xBF" "// miniz\n#include \"miniz_common.h\"\n#include \"miniz_tdef.h\"\r\n"
                  "#include \"miniz_tinfl.h\"\n#include \"miniz_zip.h\"\nint mz;\n");
        // Only the first include of miniz.h is removed, indented as it is; the second, after code,
        // stays. The capitals in the name do not keep the file from being recognised.
        writeText(module + QStringLiteral("/MINIZ_ZIP.C"), QStringLiteral("  #include \"miniz.h\"\nint zip;\n#include \"miniz.h\"\n"));
        writeText(module + QStringLiteral("/pugixml.cpp"), QStringLiteral("// pugi\n#include \"pugixml.hpp\"\nint pugi;\n"));
        writeText(module + QStringLiteral("/empty.h"), QString());
        // A real, readable file one level up, so it is left out because of where it lies and not
        // because it is missing.
        writeText(root.path() + QStringLiteral("/secret.h"), QStringLiteral("int secret;\n"));
        // Holds the same include as above but in an unrelated file, where it must stay: the
        // removal goes by file name.
        writeText(module + QStringLiteral("/plain.h"), QStringLiteral("#include \"miniz.h\"\n"));
        writeText(module + QStringLiteral("/runtime.cpp"), QStringLiteral("int runtime;\n"));

        StdlibLoader loader;
        MessageCapture capture;
        loader.loadAll(root.path());
        // Each prepended file is followed by two line breaks, which together with its own last one
        // leave two blank lines. The empty file adds nothing, not even the breaks, and runtime.cpp
        // comes last.
        QCOMPARE(loader.modules().value(QStringLiteral("zip")).runtimeCode,
                 QStringLiteral("// miniz\nint mz;\n\n\n"
                                "int zip;\n#include \"miniz.h\"\n\n\n"
                                "// pugi\n#include \"pugixml.hpp\"\nint pugi;\n\n\n"
                                "#include \"miniz.h\"\n\n\n"
                                "int runtime;\n"));
        // Just the outside path is logged. The missing file is left to the list of problems, as a
        // row of loadProblems_data() shows.
        QCOMPARE(capture.lines().size(), 1);
        QVERIFY(capture.lines().first().startsWith(
            QStringLiteral("warning: StdlibLoader: runtimePrepend entry outside the module folder skipped: ../secret.h")));
    }

    // Links are resolved before the folder check: a module may not reach outside its folder
    // through a link, and a FIFO or device is never read (it would block the load, under its lock,
    // or read without end).
    void linksAndSpecialFilesStayOutside()
    {
        QTemporaryDir root;
        QTemporaryDir elsewhere;
        writeText(elsewhere.filePath(QStringLiteral("secret.h")), QStringLiteral("int secret;\n"));
        // A complete module that would load from its own place, so what keeps it out is the link
        // that leads to it.
        writeModule(elsewhere.filePath(QStringLiteral("away")), QStringLiteral("away"));

        const QString module = root.filePath(QStringLiteral("m"));
        // Four kinds of entry: a link that leads out, a FIFO, a link to a device and a link that
        // stays inside the folder.
        writeText(module + QStringLiteral("/library.json"),
                  QString::fromUtf8(json("{'name': 'm', 'runtimePrepend': ['link.h', 'fifo.h', 'zero.h', 'own.h']}")));
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("secret.h")), module + QStringLiteral("/link.h")));
        // Opening a FIFO for reading waits for a writer. None ever comes here, so a loader that
        // tried would hang the test and not merely fail it.
        QCOMPARE(::mkfifo(QFile::encodeName(module + QStringLiteral("/fifo.h")).constData(), 0600), 0);
        // /dev/zero delivers bytes without end, so reading it to the end would not return.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), module + QStringLiteral("/zero.h")));
        writeText(module + QStringLiteral("/real.h"), QStringLiteral("int own;\n"));
        // Links as such are allowed: this one ends at a file within the module folder and is the
        // one entry that gets read.
        QVERIFY(QFile::link(module + QStringLiteral("/real.h"), module + QStringLiteral("/own.h")));
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("secret.h")), module + QStringLiteral("/runtime.cpp")));
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("away")), root.filePath(QStringLiteral("away"))));
        const QString linkedJson = root.filePath(QStringLiteral("j"));
        // The folder is real and inside the root; only its library.json leads elsewhere. The
        // folder has to exist before a link can be placed in it.
        QDir().mkpath(linkedJson);
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("away/library.json")), linkedJson + QStringLiteral("/library.json")));

        StdlibLoader loader;
        MessageCapture capture;
        const StdlibLoadResult result = loader.loadAll(root.path());
        // The linked runtime.cpp is left out as well, so nothing follows the two line breaks that
        // come after own.h.
        QCOMPARE(loader.modules().value(QStringLiteral("m")).runtimeCode, QStringLiteral("int own;\n\n\n"));
        QVERIFY(!loader.modules().contains(QStringLiteral("away")));
        // The order is part of the check: folders by name (away, j, m), and within m first
        // runtime.cpp, then the prepended files in the order listed. The FIFO lies inside the
        // folder, so it gets a different message from the links.
        const QStringList expected{
            QStringLiteral("StdlibLoader: module folder outside the library folder skipped: %1").arg(root.filePath(QStringLiteral("away"))),
            QStringLiteral("StdlibLoader: library.json outside the module folder: %1").arg(linkedJson),
            QStringLiteral("StdlibLoader: runtime.cpp outside the module folder skipped: %1").arg(module),
            QStringLiteral("StdlibLoader: runtimePrepend entry outside the module folder skipped: link.h in %1").arg(module),
            QStringLiteral("StdlibLoader: cannot read %1/fifo.h: 不是普通文件").arg(module),
            QStringLiteral("StdlibLoader: runtimePrepend entry outside the module folder skipped: zero.h in %1").arg(module),
        };
        // Cuts off the lacking built-ins, which are reported before the folder modules.
        const QStringList found = result.problems.mid(lackingBuiltinProblems().size());
        // Compares with == and prints the whole list, which tells more here than the first
        // difference would.
        QVERIFY2(found == expected, qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Texts of library.json that go into the banner comment of the generated C++ lose their
    // control characters: a line break would end the comment and make the rest code.
    void bannerCarriesNoControlCharacters()
    {
        QTemporaryDir root;
        const QString module = root.filePath(QStringLiteral("m"));
        // The doubled backslashes reach the file as JSON escapes, so the line breaks and the
        // U+2028 line separator appear only once the loader has parsed the text.
        writeText(module + QStringLiteral("/library.json"),
                  QString::fromUtf8(json("{'name': 'm', 'displayName': '模块\\n#error 注入', 'version': '1.0\\r\\n#define x 1\\u2028'}")));
        // The module needs a command that the source below uses; otherwise its banner would not be
        // part of the output.
        writeText(module + QStringLiteral("/commands.json"), QString::fromUtf8(json("[{'name': '甲命令', 'cppFunction': 'NQ_A'}]")));
        writeText(module + QStringLiteral("/runtime.cpp"), QStringLiteral("int a;\n"));
        StdlibLoader loader;
        loader.loadAll(root.path());
        const QStringList lines = loader.assembleRuntime(QString(), {}, QStringLiteral("甲命令()")).split(QLatin1Char('\n'));
        // The text after the line break is kept and only the break goes, so #error ends up
        // harmlessly within the comment line.
        QVERIFY(lines.contains(QStringLiteral("// 扩展库: 模块#error 注入 (m)")));
        QVERIFY(lines.contains(QStringLiteral("// 版本: 1.0#define x 1")));
        // A break that survived would put #error or #define at the start of a line of its own.
        for (const QString &line : lines)
            QVERIFY2(!line.startsWith(QLatin1Char('#')), qPrintable(line));
    }

    // The source is searched once for all command names and bindings, not once per name: many
    // commands over a long source stay quick, and every name is still found wherever it stands.
    void runtimeAssemblySearchesTheSourceOnce()
    {
        QTemporaryDir root;
        // The JSON is joined by hand. Each generated entry ends in a comma, which the entry 末
        // after the loop makes valid.
        QByteArray commands = "[";
        for (int i = 0; i < 20000; ++i)
            commands += QStringLiteral("{\"name\": \"命令%1号\", \"cppFunction\": \"NQ_Command%1\"},").arg(i).toUtf8();
        commands += "{\"name\": \"末\", \"cppFunction\": \"NQ_Last\"}]";
        for (const char *name : {"m", "n"}) {
            const QString module = root.filePath(QString::fromLatin1(name));
            // name is a char pointer, so the comparison with a QByteArray makes it one of contents
            // and not of addresses. The module n starts without commands and gets its file below.
            writeModule(module, QString::fromLatin1(name), name == QByteArray("m") ? QString::fromUtf8(commands) : QString());
            writeText(module + QStringLiteral("/runtime.cpp"), QStringLiteral("int %1;\n").arg(QLatin1String(name)));
        }
        writeText(root.filePath(QStringLiteral("n/commands.json")), QString::fromUtf8(json("[{'name': 'x', 'cppFunction': 'NQ_N'}]")));
        StdlibLoader loader;
        MessageCapture capture;
        loader.loadAll(root.path());
        // 100000 lines of 9 characters, 900000 in all. Searched once for each of some 20000 names,
        // that would mean reading about 18 billion characters per call.
        const QString filler = QStringLiteral("变量 a = 1\n").repeated(100000);
        QElapsedTimer timer;
        // Started after loading, so the limit covers the four assemblies and not the parsing of
        // 20000 commands.
        timer.start();
        const QString none = loader.assembleRuntime(QString(), {}, filler);
        // The name stands at the very end, so the search has to cover the whole source to find it.
        const QString last = loader.assembleRuntime(QString(), {}, filler + QStringLiteral("末"));
        // The source holds no command name, just a C++ binding, and that alone has to bring in the
        // module's code.
        const QString binding = loader.assembleRuntime(QString(), {}, QStringLiteral("NQ_Command19999"));
        // A command name of a single ASCII letter is found as well, and it brings in n without m.
        const QString single = loader.assembleRuntime(QString(), {}, QStringLiteral("x"));
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!none.contains(QStringLiteral("int m;")));
        QVERIFY(last.contains(QStringLiteral("int m;")) && !last.contains(QStringLiteral("int n;")));
        QVERIFY(binding.contains(QStringLiteral("int m;")));
        QVERIFY(single.contains(QStringLiteral("int n;")) && !single.contains(QStringLiteral("int m;")));
    }

    void lookups()
    {
        StdlibLoader loader;
        loader.loadAll(fixtureStdlib());

        auto names = [](const QList<StdlibCommandInfo> &commands) {
            QStringList result;
            for (const StdlibCommandInfo &command : commands)
                result.append(command.name);
            return result;
        };
        // Hidden modules (network, json) and class members are not top-level; classes are.
        const QStringList topLevel = names(loader.topLevelCommands());
        QVERIFY(topLevel.contains(QStringLiteral("JSON类")));
        QVERIFY(topLevel.contains(QStringLiteral("读入文本文件")));
        QVERIFY(topLevel.contains(QStringLiteral("扩展命令")));
        // A command of the hidden json module: hidden modules are loaded and can be looked up,
        // they are just left out of this list.
        QVERIFY(!topLevel.contains(QStringLiteral("JSON解析")));
        QVERIFY(!topLevel.contains(QStringLiteral("TCP连接")));
        QVERIFY(!topLevel.contains(QStringLiteral("JSON值类")));
        QVERIFY(!topLevel.contains(QStringLiteral("JSON类.解析")));
        // The lists come sorted by UTF-16 unit, the order of QString's own comparison, not by
        // pinyin.
        QVERIFY(std::is_sorted(topLevel.cbegin(), topLevel.cend()));

        QCOMPARE(names(loader.classMembers(QStringLiteral("JSON类"))),
                 QStringList({QStringLiteral("JSON类.是否有效"), QStringLiteral("JSON类.解析")}));
        // Class names are compared with case, so json类 is a different, unknown class and has no
        // members.
        QVERIFY(loader.classMembers(QStringLiteral("json类")).isEmpty());
        // An empty class name asks for commands that belong to no class. That takes in classes
        // themselves and commands of hidden modules, which the top-level list leaves out.
        const QStringList withoutClass = names(loader.classMembers(QString()));
        QVERIFY(withoutClass.contains(QStringLiteral("JSON解析")));
        QVERIFY(withoutClass.contains(QStringLiteral("JSON类")));
        QVERIFY(!withoutClass.contains(QStringLiteral("JS引擎类.执行")));

        // Classes of hidden modules are included here: JSON值类 appears although the top-level list
        // above does not have it.
        QCOMPARE(names(loader.classCommands()),
                 QStringList({QStringLiteral("HTTP类"), QStringLiteral("JSON值类"), QStringLiteral("JSON类"),
                              QStringLiteral("JS引擎类")}));

        const QStringList all = names(loader.allCommands());
        // As many as the table holds, so this list drops neither hidden commands nor class
        // members.
        QCOMPARE(all.size(), loader.commands().size());
        QVERIFY(std::is_sorted(all.cbegin(), all.cend()));

        // Exact matching only.
        for (const QString &name : {QStringLiteral("读入文本文件 "), QStringLiteral(" 读入文本文件"),
                                    QStringLiteral("ＪＳＯＮ解析"), QStringLiteral("json解析"), QString()}) {
            // Blanks at either end, full-width letters, other case and the empty name: none of
            // them may be trimmed or folded into a match.
            QVERIFY2(!loader.hasCommand(name), qPrintable(name));
            QVERIFY(loader.cppFunctionFor(name).isEmpty());
            // An unknown name gives an empty command and no error, so callers can tell by the
            // empty name.
            const StdlibCommandInfo none = loader.command(name);
            QVERIFY(none.name.isEmpty() && none.cppFunction.isEmpty() && none.module.isEmpty()
                    && none.parameters.isEmpty());
        }
        QCOMPARE(loader.command(QStringLiteral("JSON解析")).module, QStringLiteral("json"));
    }

    // Merged source in, runtime section out: runtime/NAME.nc against runtime/NAME.runtime, with
    // the generated program text in NAME.program and excluded modules in NAME.exclude when given.
    void runtimeAssembly_data() { GoldenCases::addRows(QStringLiteral(CASES_DIR "/runtime"), "nc", "runtime"); }
    void runtimeAssembly()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // Cuts "nc" and keeps the dot, so the companion names below are added without one: "x.nc"
        // leads to "x.program".
        const QString base = input.left(input.size() - 2);
        const QString program = GoldenCases::readUtf8(base + QStringLiteral("program"));
        // Empty parts are skipped so that the line break at the end of the file does not become a
        // module without a name.
        const QStringList excluded =
            GoldenCases::readUtf8(base + QStringLiteral("exclude")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        StdlibLoader loader;
        loader.loadAll(fixtureStdlib());
        COMPARE_GOLDEN(loader.assembleRuntime(program, excluded, GoldenCases::readUtf8(input)), expected);
    }

    void linkLibrariesOfEveryModuleNotExcluded()
    {
        StdlibLoader loader;
        loader.loadAll(fixtureStdlib());
        QStringList all = loader.linkLibraries({});
        // Sorted so that the check does not depend on the order the loader gives. Capitals come
        // first, hence User32 before gdiplus.
        all.sort();
        QCOMPARE(all, QStringList({QStringLiteral("User32"), QStringLiteral("gdiplus"), QStringLiteral("ws2_32")}));
        // Leaving out zzz drops User32 alone, so the other two are needed by a module that stays.
        QStringList withoutZzz = loader.linkLibraries({QStringLiteral("zzz")});
        withoutZzz.sort();
        QCOMPARE(withoutZzz, QStringList({QStringLiteral("gdiplus"), QStringLiteral("ws2_32")}));
        // With both folder modules excluded nothing is left, so the built-in fixtures ask for no
        // libraries.
        QVERIFY(loader.linkLibraries({QStringLiteral("zzz"), QStringLiteral("ext2")}).isEmpty());
    }

    void strictValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("strict");
        // Five exact spellings switch it on. Values are neither trimmed nor folded: "True" with
        // one capital and " 1" with a blank count as off below.
        for (const char *on : {"1", "true", "TRUE", "yes", "YES"})
            QTest::newRow(on) << QString::fromLatin1(on) << true;
        // The value stands in quotes in the row name, so that blanks and the empty text can be
        // seen in the output.
        for (const char *off : {"", "0", "True", "Yes", "on", " 1", "true "})
            QTest::newRow(qPrintable(QStringLiteral("off '%1'").arg(QLatin1String(off)))) << QString::fromLatin1(off) << false;
    }
    void strictValues()
    {
        QFETCH(QString, value);
        QTEST(StdlibLoader::isStrictValue(value), "strict");
    }

    // Readers on other threads see a complete table at every moment, even while loads run.
    void readersStayConsistentDuringReloads()
    {
        StdlibLoader loader;
        // The first load is finished before a reader starts, so an empty table cannot be counted
        // as a miss.
        loader.loadAll(fixtureStdlib());
        std::atomic<bool> stop{false};
        // Readers count failures and the test checks the sum after joining, because a failed
        // QVERIFY in a lambda would merely leave the lambda.
        std::atomic<int> misses{0};
        std::vector<std::thread> readers;
        for (int i = 0; i < 4; ++i) {
            readers.emplace_back([&] {
                while (!stop.load()) {
                    // The three lookups may fall on different loads. As the loads read the same
                    // folder, the answers have to be the same at any moment: nine built-in modules
                    // plus two make 11.
                    if (loader.cppFunctionFor(QStringLiteral("扩展命令")) != QLatin1String("NQ_Zzz_Run")
                        || loader.modules().size() != fixtureBuiltinCount + 2
                        || loader.command(QStringLiteral("JSON类")).cppClass != QLatin1String("NQ_JsonClass"))
                        ++misses;
                }
            });
        }
        std::vector<std::thread> writers;
        // Two writers with 20 loads each also overlap each other, so loads are tested against
        // loads and not only against readers.
        for (int i = 0; i < 2; ++i)
            writers.emplace_back([&] {
                for (int n = 0; n < 20; ++n)
                    loader.loadAll(fixtureStdlib());
            });
        // The writers are joined first and stop is set after them, so the readers keep asking for
        // as long as reloads run.
        for (std::thread &writer : writers)
            writer.join();
        stop = true;
        // Both groups must be joined before the function ends, since the lambdas refer to its
        // locals and a joinable std::thread may not be destroyed.
        for (std::thread &reader : readers)
            reader.join();
        QCOMPARE(misses.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestStdlibLoader)
#include "tst_stdlibloader.moc"
