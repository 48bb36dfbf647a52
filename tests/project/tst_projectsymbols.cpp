// The words handed to a code editor from outside its document: components of the project's
// windows, and the functions and globals of its other source files.

#include "ProjectSymbols.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray windowFile(const QString &window, const QStringList &components)
{
    // The window's own record comes first with type 0 and its components follow with type 1, so
    // windowFile("窗口2", {"按钮1"}) holds two entries. Ids go in unescaped and must hold no quotes or
    // backslashes.
    QString json = QStringLiteral("{\"components\":[{\"id\":\"%1\",\"type\":0}").arg(window);
    for (const QString &id : components)
        json += QStringLiteral(",{\"id\":\"%1\",\"type\":1}").arg(id);
    return (json + QStringLiteral("]}")).toUtf8();
}

} // namespace

class TestProjectSymbols : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    NQ::ProjectInfo m_project;

private slots:
    // Runs once before the tests, which share these files and m_project and do not write to them
    // afterwards.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestFiles::write(m_dir.filePath("ui/主窗口.nui"), windowFile("主窗口", {"按钮1", "按钮2"}));
        TestFiles::write(m_dir.filePath("ui/窗口2.nui"), windowFile("窗口2", {"按钮1"}));
        // Unparsable on purpose: the window name 坏 is still expected among the editor words, but
        // without components.
        TestFiles::write(m_dir.filePath("ui/坏.nui"), "{ not json");
        m_project.projectDir = m_dir.path();
        m_project.windowFiles = QStringList{"ui/主窗口.nui", "ui/窗口2.nui", "ui/坏.nui"};
        m_project.mainWindowFile = QStringLiteral("ui/主窗口.nui");
    }

    void componentNamesPerEditorFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("withProject");
        QTest::addColumn<QStringList>("expected");
        // Nothing is written at this path; the base name 窗口2 alone ties it to the window.
        const QString window2 = m_dir.filePath("source/窗口2.nc");
        // The window's own 按钮1 stands bare and first, then come the window names, then the other
        // windows' components with their window in front. 窗口2.按钮1 is therefore missing here.
        QTest::newRow("window code file") << window2 << true
                                          << QStringList{"按钮1", "主窗口", "窗口2", "坏", "主窗口.按钮1", "主窗口.按钮2"};
        // main.nc starts with the first canvas list, so 按钮2 from the other scene counts. 主窗口 is
        // not repeated among the window names.
        QTest::newRow("main.nc") << m_dir.filePath("main.nc") << true
                                 << QStringList{"主窗口", "按钮1", "按钮2", "窗口2", "坏", "主窗口.按钮1", "主窗口.按钮2",
                                                "窗口2.按钮1"};
        // A file that belongs to no window gets just the second canvas list, as does a null
        // project in the next row.
        QTest::newRow("other file") << m_dir.filePath("globals.nc") << true << QStringList{"主窗口", "按钮1"};
        QTest::newRow("no project") << window2 << false << QStringList{"主窗口", "按钮1"};
    }
    void componentNamesPerEditorFile()
    {
        QFETCH(QString, file);
        QFETCH(bool, withProject);
        QFETCH(QStringList, expected);
        // The canvas shows the main window; one of its buttons sits in another scene.
        const NQ::CanvasComponentNames canvas{{"主窗口", "按钮1", "按钮2"}, {"主窗口", "按钮1"}};
        QCOMPARE(NQ::editorComponentNames(withProject ? &m_project : nullptr, file, canvas), expected);
    }

    // With nothing on the canvas, main.nc takes the main window's file, its window record included.
    void mainFileFallsBackToMainWindowFile()
    {
        QCOMPARE(NQ::editorComponentNames(&m_project, m_dir.filePath("main.nc"), {}),
                 (QStringList{"主窗口", "按钮1", "按钮2", "窗口2", "坏", "主窗口.按钮1", "主窗口.按钮2", "窗口2.按钮1"}));
    }

    void windowComponentsOfOtherWindows()
    {
        // The second argument names the window file to leave out. 按钮1 stays because the main
        // window has one too.
        QCOMPARE(NQ::scanWindowComponents(m_project, QStringLiteral("ui/窗口2.nui")),
                 (QSet<QString>{"主窗口", "按钮1", "按钮2"}));
        // An empty name leaves out no window. 坏 is absent, since its file yields no ids.
        QCOMPARE(NQ::scanWindowComponents(m_project, QString()), (QSet<QString>{"主窗口", "按钮1", "按钮2", "窗口2"}));
    }

    void functionsAndGlobals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<QStringList>("globals");
        QTest::newRow("handlers are no functions")
            << "函数 求和(整数 a, 整数 b) {\n返回 a + b\n}\n函数 按钮1.单击() {\n}\n" << QStringList{"求和"} << QStringList();
        // Of "整数 甲, 乙" only the first name is expected; tabs serve as indentation and separator.
        QTest::newRow("top-level declarations")
            << "变量 计数 = 0\n整数 甲, 乙\n常量 PI = 3\n\t文本\t名字_2 = \"x\"\n" << QStringList()
            << QStringList{"计数", "甲", "PI", "名字_2"};
        // "整数 z" follows an inner closing brace yet is still inside the body, so braces must be
        // counted by depth.
        QTest::newRow("bodies and comments")
            << "函数 主函数()\n{\n整数 x\n如果 (真) {\n整数 y\n}\n整数 z\n}\n// 变量 注释\n变量 后 = 1\n"
            << QStringList{"主函数"} << QStringList{"后"};
        QTest::newRow("one name once") << "变量 甲 = 1\n变量 甲 = 2\n函数 f()\n{\n}\n函数 f()\n{\n}\n" << QStringList{"f"}
                                       << QStringList{"甲"};
        // A type word needs a blank and then a name to declare anything.
        QTest::newRow("type word without a blank") << "整数甲 = 1\n变量\n" << QStringList() << QStringList();
    }
    void functionsAndGlobals()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, functions);
        QFETCH(QStringList, globals);
        QStringList foundFunctions;
        QStringList foundGlobals;
        NQ::scanProjectSymbols(text, foundFunctions, foundGlobals);
        QCOMPARE(foundFunctions, functions);
        QCOMPARE(foundGlobals, globals);
    }
};

QTEST_GUILESS_MAIN(TestProjectSymbols)
#include "tst_projectsymbols.moc"
