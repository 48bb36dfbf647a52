/*
 * Builds small projects in a temporary folder and checks what assembleProjectBuild makes of them:
 * the request's fields, its windows and components, and the lines it reports. Tests start from
 * newProject, which has createProjectFiles lay out a real project, then overwrite or add files, or
 * change the ProjectInfo in memory, before assembling. Reported lines are compared as exact
 * Chinese text, so rewording a message breaks the test that expects it.
 */
#include "DesignComponent.h"
#include "ProjectBuildRequest.h"
#include "ProjectCreation.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestProjectBuildRequest : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests and data rows, with one subfolder per project name, so each newProject
    // call needs a name of its own or it would meet another test's files.
    QTemporaryDir m_dir;

    // Goes by pointer to createProjectFiles, which can fill in further fields; mainWindowFile,
    // compared later, is not set here. QVERIFY returns without a value, so it cannot be used in a
    // function that returns one: a failure is only printed, and the test goes on with the info as
    // it stands.
    NQ::ProjectInfo newProject(const QString &name, const QString &backend)
    {
        NQ::ProjectInfo info;
        info.name = name;
        info.projectDir = m_dir.filePath(name);
        info.uiBackend = backend;
        QString error;
        if (!NQ::createProjectFiles(&info, &error))
            qWarning("%s", qPrintable(error));
        return info;
    }

    // Replaces the whole file. The folder must already exist, since QFile creates none. A failed
    // QVERIFY marks the test as failed but returns only from this helper, so the caller still runs
    // on.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private slots:
    // A scheme the generator does not know is sent as the default one.
    void beautificationSchemeOutOfRangeIsThree_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("sent");
        // The rows sit on both sides of the limits: 0 and 5 pass unchanged, while 6 and -1 both
        // become 3.
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("5") << 5 << 5;
        QTest::newRow("6") << 6 << 3;
        QTest::newRow("-1") << -1 << 3;
    }
    void beautificationSchemeOutOfRangeIsThree()
    {
        QFETCH(int, stored);
        QFETCH(int, sent);
        // The row's value plus one gives each row its own folder: -1, 0, 5 and 6 become 0, 1, 6
        // and 7.
        NQ::ProjectInfo project = newProject(QStringLiteral("美化%1").arg(stored + 1), QStringLiteral("win32"));
        project.beautificationScheme = stored;
        QCOMPARE(assembleProjectBuild(project).request.beautificationScheme, sent);
    }

    // A second main.nc is left out, and the build's output says which.
    void aSecondMainFileIsNamed()
    {
        const NQ::ProjectInfo project = newProject(QStringLiteral("两个主文件"), QStringLiteral("win32"));
        // Differs from the project's own main.nc only in case, so this needs a case-sensitive file
        // system; elsewhere it would overwrite main.nc and leave no second file.
        write(project.projectDir + QStringLiteral("/source/Main.nc"), "// 另一个\n");
        const ProjectBuildAssembly assembly = assembleProjectBuild(project);
        QCOMPARE(assembly.request.mainSourcePath, project.projectDir + QStringLiteral("/source/main.nc"));
        QVERIFY2(assembly.outputLines.contains(
                     QStringLiteral("警告: 项目中有多个 main.nc，只编译 source/main.nc，未合并 source/Main.nc")),
                 qPrintable(assembly.outputLines.join('\n')));
        QVERIFY(!assembly.request.sourceText.contains(QStringLiteral("另一个")));
    }

    // A self-drawn window is built with its controls, relative to the window and with the
    // defaults the generator relies on.
    void selfDrawnWindowsCarryTheirControls()
    {
        const NQ::ProjectInfo project = newProject(QStringLiteral("自绘"), QStringLiteral("nqwin"));
        // Makes sure the write below replaces the project's main window file and does not add an
        // unrelated one.
        QCOMPARE(project.mainWindowFile, QStringLiteral("ui/主窗口.nqwin"));
        write(project.projectDir + QStringLiteral("/ui/主窗口.nqwin"),
              "{\"format\":\"nqwin\",\"components\":["
              "{\"id\":\"主窗口\",\"_nqwin_type\":0,\"x\":10,\"y\":10,\"width\":640,\"height\":480},"
              "{\"id\":\"按钮1\",\"_nqwin_type\":1,\"x\":60,\"y\":80,\"width\":100,\"height\":32}]}");
        const ProjectBuildAssembly assembly = assembleProjectBuild(project);
        QCOMPARE(assembly.request.windows.size(), 1);
        const QList<NQ::DesignComponent> &records = assembly.request.windows.first().components;
        QCOMPARE(records.size(), 2);
        QCOMPARE(QPoint(records.at(0).x, records.at(0).y), QPoint(0, 0));
        // The window's own position is subtracted: 60 - 10 = 50 and 80 - 10 = 70.
        QCOMPARE(QPoint(records.at(1).x, records.at(1).y), QPoint(50, 70));
        QCOMPARE(records.at(1).type, int(NQ::Button));
        // The JSON above gives no colour, so this value can only come from the defaults.
        QCOMPARE(records.at(1).properties.value(QStringLiteral("backColor")).toString(), QStringLiteral("#007ACC"));
        QCOMPARE(records.at(0).properties.value(QStringLiteral("borderless")), QVariant(true));
        // The request's own list gathers the components of its windows; with one window it has the
        // same two.
        QCOMPARE(assembly.request.components.size(), 2);
        QVERIFY2(assembly.outputLines.contains(QStringLiteral("  已加载 2 个组件: 主窗口(窗口), 按钮1(按钮)")),
                 qPrintable(assembly.outputLines.join('\n')));
    }

    void emptySelfDrawnFileIsReported()
    {
        const NQ::ProjectInfo project = newProject(QStringLiteral("空"), QStringLiteral("nqwin"));
        // The component has an id but no _nqwin_type, so it does not count as a self-drawn one.
        // The window itself stays in the request, with an empty list.
        write(project.projectDir + QStringLiteral("/ui/主窗口.nqwin"), "{\"components\":[{\"id\":\"甲\"}]}");
        const ProjectBuildAssembly assembly = assembleProjectBuild(project);
        QCOMPARE(assembly.request.windows.size(), 1);
        QVERIFY(assembly.request.windows.first().components.isEmpty());
        QVERIFY2(assembly.outputLines.contains(QStringLiteral("  警告: NQ窗口文件无有效自绘组件: ui/主窗口.nqwin")),
                 qPrintable(assembly.outputLines.join('\n')));
        // The match is on a whole line, so the space after the colon counts even though no names
        // follow.
        QVERIFY(assembly.outputLines.contains(QStringLiteral("  已加载 0 个组件: ")));
    }

    // Under another back end a ".nqwin" file is read but keeps its file positions.
    void defaultsOnlyForTheSelfDrawnBackEnd()
    {
        NQ::ProjectInfo project = newProject(QStringLiteral("其他"), QStringLiteral("win32"));
        write(project.projectDir + QStringLiteral("/ui/甲.nqwin"),
              "{\"components\":[{\"id\":\"主窗口\",\"_nqwin_type\":0,\"x\":10,\"y\":10},"
              "{\"id\":\"按钮1\",\"_nqwin_type\":1,\"x\":60,\"y\":80}]}");
        project.windowFiles.append(QStringLiteral("ui/甲.nqwin"));
        const ProjectBuildAssembly assembly = assembleProjectBuild(project);
        const CompilerWindowBuildSpec *spec = nullptr;
        // Searched by file, as the project's main window is in the list too. The loop variable
        // must stay a reference: spec points into assembly's list, not at a copy.
        for (const CompilerWindowBuildSpec &window : assembly.request.windows) {
            if (window.windowFile == QStringLiteral("ui/甲.nqwin"))
                spec = &window;
        }
        QVERIFY(spec);
        QCOMPARE(spec->components.size(), 2);
        // Still 60 as in the file; relative to the window at 10 it would be 50.
        QCOMPARE(spec->components.at(1).x, 60);
        QVERIFY(!spec->components.at(1).properties.contains(QStringLiteral("backColor")));
    }

    // A window open in a designer is built from its records, even when its file is unusable; the
    // project's other windows are still read from their files.
    void anOpenWindowIsNotRead()
    {
        NQ::ProjectInfo project = newProject(QStringLiteral("打开的"), QStringLiteral("win32"));
        write(project.projectDir + QStringLiteral("/ui/主窗口.nui"), "不是 JSON");
        write(project.projectDir + QStringLiteral("/ui/窗口2.nui"),
              "{\"components\":[{\"id\":\"窗口2\",\"type\":0,\"width\":300,\"height\":200}]}");
        project.windowFiles.append(QStringLiteral("ui/窗口2.nui"));
        NQ::DesignComponent window;
        window.id = QStringLiteral("主窗口");
        NQ::DesignComponent button;
        button.id = QStringLiteral("按钮1");
        button.type = NQ::Button;
        // The path is written as the project lists it, relative to its folder. The last value is
        // text that must come out as the first output line.
        const OpenWindowRecords open{QStringLiteral("ui/主窗口.nui"), {window, button}, QStringLiteral("  画布")};
        const ProjectBuildAssembly assembly = assembleProjectBuild(project, {open});
        const QString lines = assembly.outputLines.join('\n');
        QCOMPARE(assembly.request.windows.size(), 2);
        QCOMPARE(assembly.request.windows.at(0).windowFile, QStringLiteral("ui/主窗口.nui"));
        QVERIFY(assembly.request.windows.at(0).isMainWindow);
        QCOMPARE(assembly.request.windows.at(0).components.size(), 2);
        QCOMPARE(assembly.request.windows.at(0).components.at(1).id, QStringLiteral("按钮1"));
        QCOMPARE(assembly.request.windows.at(1).components.size(), 1);
        // Two records from the open window plus one read from the second window's file.
        QCOMPARE(assembly.request.components.size(), 3);
        QVERIFY2(assembly.outputLines.first() == QStringLiteral("  画布"), qPrintable(lines));
        // The main window's file is not JSON, so a parse error here would show that it was read
        // despite the open records.
        QVERIFY2(!lines.contains(QStringLiteral("JSON解析错误")), qPrintable(lines));
        QVERIFY2(lines.contains(QStringLiteral("[提示] 启动窗口 \"主窗口\"")), qPrintable(lines));
    }
};

QTEST_GUILESS_MAIN(TestProjectBuildRequest)
#include "tst_projectbuildrequest.moc"
