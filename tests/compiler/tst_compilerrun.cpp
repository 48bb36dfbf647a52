// Cleaning away what builds left, and a run without a program.

#include "Compiler.h"
#include "DuiLibRuntime.h"
#include "PrivateBuildFolder.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestCompilerRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_temp.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    }

    // The files a build makes in the build folders (the private one of lone files and the
    // project's), every file of their private intermediate folders and the debug left-overs go;
    // other files, folders and what lies in sub-folders stay, and a build folder that is a link is
    // not entered.
    void cleanCountsWhatItDeleted()
    {
        const QString tmp = m_temp.path();
        const QString project = tmp + QStringLiteral("/工程");
        touch(project + QStringLiteral("/source/main.nc"));
        {
            QFile source(project + QStringLiteral("/source/main.nc"));
            QVERIFY(source.open(QIODevice::WriteOnly));
            source.write("函数 主函数()\n{\n    输出(\"x)\n}\n");
        }
        // A request without a file names the lone build folder of no file.
        const QString tempBuild = loneFileBuildRoot(QString()) + QStringLiteral("/x64/release");
        const QString projectBuild = project + QStringLiteral("/build/x64/debug");
        for (const QString &file : {tempBuild + QStringLiteral("/program.exe"), tempBuild + QStringLiteral("/main.cpp"),
                                    tmp + QStringLiteral("/nq_debug.txt"), projectBuild + QStringLiteral("/工程.exe"),
                                    projectBuild + QStringLiteral("/.pch_hash"),
                                    projectBuild + QStringLiteral("/generated_framework_user_2.cpp"),
                                    projectBuild + QStringLiteral("/generated_framework_window_1.cpp"),
                                    projectBuild + QStringLiteral("/generated_framework_handlers.cpp")})
            touch(file);
        touch(privateBuildFolder(tempBuild) + QStringLiteral("/app_resource.o"));
        touch(privateBuildFolder(projectBuild) + QStringLiteral("/app.manifest"));
        const QStringList kept{loneFileBuildRoot(QString()) + QStringLiteral("/x86/debug/skin/ui.xml"),
                               tempBuild + QStringLiteral("/notes.txt"), projectBuild + QStringLiteral("/readme.txt"),
                               tmp + QStringLiteral("/elsewhere/main.cpp")};
        for (const QString &file : kept)
            touch(file);
        QVERIFY(QFile::link(tmp + QStringLiteral("/elsewhere"), project + QStringLiteral("/build/x64/release")));

        Compiler compiler;
        // A build that fails at once makes the project the current one.
        CompilerBuildRequest request;
        request.hasProject = true;
        request.projectPath = project;
        request.projectName = QStringLiteral("工程");
        compiler.applyBuildAndCompile(request);
        QVERIFY(!compiler.errors().isEmpty());

        QSignalSpy outputs(&compiler, &Compiler::compileOutput);
        QSignalSpy progress(&compiler, &Compiler::compileProgress);
        compiler.clean();
        QCOMPARE(outputs.size(), 2);
        QCOMPARE(outputs.at(1).at(0).toString(), QStringLiteral("清理完成，共删除 10 个文件"));
        QCOMPARE(progress.size(), 5);
        QCOMPARE(progress.last().at(1).toString(), QStringLiteral("清理完成"));
        for (const QString &file : kept)
            QVERIFY2(QFile::exists(file), qPrintable(file));
        QVERIFY(QFileInfo(projectBuild).isDir());
        QVERIFY(QDir(privateBuildFolder(projectBuild)).isEmpty());
    }

    void runWithoutProgram()
    {
        Compiler compiler;
        QSignalSpy started(&compiler, &Compiler::runStarted);
        QSignalSpy finished(&compiler, &Compiler::runFinished);
        QVERIFY(!compiler.run());
        QCOMPARE(started.size(), 0);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), -1);
    }

    // A DuiLib program gets "duilib.dll" beside it from the first root that has one; one already
    // there is kept.
    void duiLibRuntimeBesideTheProgram()
    {
        const QString program = m_temp.filePath(QStringLiteral("dui/build/程序.exe"));
        touch(program);
        const QString empty = m_temp.filePath(QStringLiteral("roots/empty"));
        const QString first = m_temp.filePath(QStringLiteral("roots/first"));
        const QString second = m_temp.filePath(QStringLiteral("roots/second"));
        for (const QString &root : {first, second}) {
            touch(root + QStringLiteral("/duilib/x64-windows-static/bin/duilib.dll"));
            QFile dll(root + QStringLiteral("/duilib/x64-windows-static/bin/duilib.dll"));
            QVERIFY(dll.open(QIODevice::WriteOnly));
            dll.write(root.toUtf8());
        }
        const QString target = m_temp.filePath(QStringLiteral("dui/build/duilib.dll"));
        QVERIFY(!placeDuiLibRuntime(program, {empty}));
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(placeDuiLibRuntime(program, {empty, first, second}));
        QFile placed(target);
        QVERIFY(placed.open(QIODevice::ReadOnly));
        QCOMPARE(placed.readAll(), first.toUtf8());
        placed.close();
        QVERIFY(placeDuiLibRuntime(program, {second}));
        QVERIFY(placed.open(QIODevice::ReadOnly));
        QCOMPARE(placed.readAll(), first.toUtf8());
    }

    // The private folder belongs to the user alone.
    void privateFolderIsTheUsers()
    {
        const QString folder = privateBuildFolder(QStringLiteral("/some/project"));
        QVERIFY(!folder.isEmpty());
        QCOMPARE(folder, privateBuildFolder(QStringLiteral("/some/project/")));
        QVERIFY(folder != privateBuildFolder(QStringLiteral("/other/project")));
        for (const QString &path : {folder, privateBuildRoot()})
            QCOMPARE(QFileInfo(path).permissions() & 0x0077, QFileDevice::Permissions());
        // A root that someone else prepared as a link is refused, said so, and replaced by one in
        // the user's cache folder.
        const QString root = privateBuildRoot();
        QVERIFY(QDir(root).removeRecursively());
        QVERIFY(QFile::link(m_temp.path(), root));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_temp.filePath(QStringLiteral("cache"))));
        QString problem;
        const QString fallback = privateBuildFolder(QStringLiteral("/some/project"), &problem);
        QVERIFY(fallback.startsWith(m_temp.filePath(QStringLiteral("cache/narvodesk-build/"))));
        QCOMPARE(problem, QStringLiteral("私有构建目录 %1 是一个链接，已拒绝，改用 %2")
                              .arg(root, m_temp.filePath(QStringLiteral("cache/narvodesk-build"))));
        QVERIFY(QFile::remove(root));
    }

private:
    QTemporaryDir m_temp;
};

QTEST_GUILESS_MAIN(TestCompilerRun)
#include "tst_compilerrun.moc"
