// Where the files of a JavaScript engine root are: the header folder, the sources and their
// objects, the import libraries, the MSVC compile line and the DLLs copied beside a program.

#include "JsEngineFiles.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {

// Creates an empty file and its parent folders; the handle closes when the function returns. A
// failing QVERIFY here leaves only this helper: the test is marked failed, yet the calling slot
// runs on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

// QtTest runs each private slot as a test. Every slot builds its own tree under a QTemporaryDir,
// removed at the end of the slot, so none depends on files of another.
class TestJsEngineFiles : public QObject
{
    Q_OBJECT

private slots:
    void includeFolder()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        // With no header anywhere the root itself comes back, not an empty string.
        QCOMPARE(findQuickJsInclude(root), root);
        touch(root + QStringLiteral("/include/quickjs.h"));
        QCOMPARE(findQuickJsInclude(root), root + QStringLiteral("/include"));
        // Both places now hold the header, and the root wins over "include".
        touch(root + QStringLiteral("/quickjs.h"));
        QCOMPARE(findQuickJsInclude(root), root);
    }

    // "quickjs.c" in the root makes the root the source folder; Duktape only when "duktape.c"
    // lies there too.
    void sources()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        touch(root + QStringLiteral("/source/duktape.c"));
        QCOMPARE(quickJsSources(root), QStringList{root + QStringLiteral("/source/duktape.c")});
        for (const char *name : {"quickjs.c", "quickjs-libc.c", "cutils.c", "libunicode.c", "libregexp.c"})
            touch(root + QLatin1Char('/') + QLatin1String(name));
        // "source/duktape.c" still exists but no longer counts: five names, not six.
        const QStringList sources = quickJsSources(root);
        QCOMPARE(sources.size(), 5);
        QCOMPARE(sources.first(), root + QStringLiteral("/quickjs.c"));
        QCOMPARE(quickJsObjectName(sources.at(1)), QStringLiteral("qjs_quickjs-libc.obj"));

        // Duktape's file beside the header, as the engine folder accepts it, is its source.
        QTemporaryDir duktape;
        // The reverse layout: a "duktape.c" in the root outranks a "quickjs.c" in "source".
        touch(duktape.path() + QStringLiteral("/duktape.c"));
        touch(duktape.path() + QStringLiteral("/source/quickjs.c"));
        QCOMPARE(quickJsSourceFolder(duktape.path()), duktape.path());
        QCOMPARE(quickJsSources(duktape.path()), QStringList{duktape.path() + QStringLiteral("/duktape.c")});
    }

    void msvcCompileLine()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        QString text;
        QTextStream empty(&text);
        // A root without sources yields no object names and leaves the batch text untouched.
        QVERIFY(compileQuickJsSources(empty, QStringLiteral("cl /nologo "), root).isEmpty());
        QVERIFY(text.isEmpty());
        touch(root + QStringLiteral("/quickjs.c"));
        touch(root + QStringLiteral("/cutils.c"));
        QTextStream batch(&text);
        // Only two sources exist, so only their objects are returned, in the order they are
        // compiled.
        QCOMPARE(compileQuickJsSources(batch, QStringLiteral("cl /nologo "), root),
                 (QStringList{QStringLiteral("qjs_quickjs.obj"), QStringLiteral("qjs_cutils.obj")}));
        batch.flush();
        const QString windows = QString(root).replace(QLatin1Char('/'), QLatin1Char('\\'));
        // One cl call compiles both files, with /TC and /Fo repeated for each. The /I path keeps
        // its forward slashes, while source paths take backslashes. The two-argument arg()
        // substitutes in a single pass, so a percent sign in the path cannot be replaced again.
        QCOMPARE(text, QStringLiteral("  cl /nologo /I \"%1\" /TC /c \"%2\\quickjs.c\" /Fo\"qjs_quickjs.obj\" "
                                      "/TC /c \"%2\\cutils.c\" /Fo\"qjs_cutils.obj\" \nif errorlevel 1 exit /b 1\n")
                           .arg(root, windows));
    }

    // Preferred names first, then the other import libraries of the folder, each once.
    void importLibraries()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        touch(root + QStringLiteral("/lib/zz.lib"));
        touch(root + QStringLiteral("/lib/quickjs.lib"));
        touch(root + QStringLiteral("/bin/qjs.lib"));
        // "zz.lib" precedes "qjs.lib" because the "lib" folder is listed before "bin"; the order
        // is not alphabetical across folders.
        QCOMPARE(findQuickJsLibrary(root),
                 (QStringList{root + QStringLiteral("/lib/quickjs.lib"), root + QStringLiteral("/lib/zz.lib"),
                              root + QStringLiteral("/bin/qjs.lib")}));
    }

    void dllsBesideTheProgram()
    {
        QTemporaryDir dir;
        // Engine and output are sibling folders, and "out" does not exist before the first copy.
        const QString root = dir.filePath(QStringLiteral("engine"));
        touch(root + QStringLiteral("/lib/libquickjs.dll"));
        touch(root + QStringLiteral("/bin/helper.dll"));
        touch(root + QStringLiteral("/lib/quickjs.a"));
        const QString exeFolder = dir.filePath(QStringLiteral("out"));
        // Two DLLs give a count of three: "quickjs.dll" is not in the root, so the call adds it as
        // an extra. "quickjs.a" itself is not copied.
        QCOMPARE(copyJsEngineDlls(root, exeFolder), 3);
        QCOMPARE(QDir(exeFolder).entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("helper.dll"), QStringLiteral("libquickjs.dll"), QStringLiteral("quickjs.dll")}));
        // The result counts what this call copied, so a missing root gives 0 although the folder
        // already holds three DLLs.
        QCOMPARE(copyJsEngineDlls(dir.filePath(QStringLiteral("none")), exeFolder), 0);
    }
};

QTEST_GUILESS_MAIN(TestJsEngineFiles)
#include "tst_jsenginefiles.moc"
