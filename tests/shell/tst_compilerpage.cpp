// The compiler page of the settings dialog: which MSVC tool chain a build would find, with files
// given through the page's existence test, the "自动检测" button, and the MinGW-w64 tool chain of
// this host that F5 runs.
#include "CompilerStatus.h"
#include "SettingsDialog.h"
#include "ShellTestPrompts.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// These are folders, without the batch file: the rows append "/vcvars64.bat" for the probe, while
// the expected texts show the folder alone.
const QString vs2022Community = QStringLiteral("C:/Program Files/Microsoft Visual Studio/2022/Community/VC/Auxiliary/Build");
const QString vs2022Professional =
    QStringLiteral("C:/Program Files/Microsoft Visual Studio/2022/Professional/VC/Auxiliary/Build");
const QString vs2019EnterpriseX86 =
    QStringLiteral("C:/Program Files (x86)/Microsoft Visual Studio/2019/Enterprise/VC/Auxiliary/Build");
const QString vs2019CommunityX86 =
    QStringLiteral("C:/Program Files (x86)/Microsoft Visual Studio/2019/Community/VC/Auxiliary/Build");

// Files that "exist": the listed ones, and what the real folder holds.
CompilerStatus::FileProbe probe(const QStringList &files)
{
    // The set is captured by value, so the returned function stays usable after the list is gone.
    // Paths match as exact strings, so case and slashes must agree with what the code under test
    // asks for.
    const QSet<QString> present(files.begin(), files.end());
    return [present](const QString &path) { return present.contains(path) || QFile::exists(path); };
}

// QVERIFY returns from the function it stands in, so this helper has to be void. The file is
// closed, and its bytes flushed, when the helper returns.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestCompilerPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsFolder.isValid());
        // Redirects user-scope native settings before the first test runs; QSettings objects
        // created earlier would keep their old location.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
    }

    void init()
    {
        // Every test, and every data row, starts with an empty script and an empty record of
        // boxes. Ownership moves to install; m_prompts stays behind as a plain pointer for reading
        // what was shown.
        m_prompts = new ShellTestPrompts;
        ShellPrompts::install(std::unique_ptr<ShellPrompts>(m_prompts));
    }

    void cleanup() { ShellPrompts::install(nullptr); }

    // "@" in the files and status columns stands for the application folder, which gets its path
    // only when msvcStatus creates it. With a folder /tmp/a, "@/toolchain/setenv.bat" becomes
    // "/tmp/a/toolchain/setenv.bat".
    void msvcStatus_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArray>("toolchainJson"); // "-": no such file
        QTest::addColumn<QString>("status");
        // %1 and %2 take the MSVC and SDK versions; "@" is left for msvcStatus to fill in.
        const QString builtIn = QStringLiteral("<b style='color: #4CAF50;'>✓ 内置编译器</b><br><span style='color: #aaa;'>MSVC 版本: "
                                               "%1<br>SDK 版本: %2<br>位置: @/toolchain</span>");
        // Both tool chains are present here, so the row pins the order of preference as well as
        // the versions read from the JSON.
        QTest::newRow("built-in preferred to Visual Studio")
            << QStringList{"@/toolchain/setenv.bat", vs2022Community + "/vcvars64.bat"}
            << QByteArray(R"({"msvc_version": "14.38", "sdk_version": "10.0.22621"})")
            << builtIn.arg("14.38", "10.0.22621");
        QTest::newRow("built-in without toolchain.json: 未知") << QStringList{"@/toolchain/setenv.bat"} << QByteArray("-")
                                                             << builtIn.arg("未知", "未知");
        // An array is valid JSON but has no keys to read. The expected versions are then empty,
        // unlike the row above, where a missing file gives 未知.
        QTest::newRow("built-in, json no object: empty versions")
            << QStringList{"@/toolchain/setenv.bat"} << QByteArray("[1, 2]") << builtIn.arg(QString(), QString());
        QTest::newRow("2022 Professional")
            << QStringList{vs2022Professional + "/vcvars64.bat"} << QByteArray("-")
            << QStringLiteral("<b style='color: #2196F3;'>✓ 系统编译器</b><br><span style='color: #aaa;'>Visual Studio 2022 "
                              "Professional<br>位置: ")
                   + vs2022Professional + QStringLiteral("</span>");
        // Covers two things the previous row does not: the "Program Files (x86)" root and the 2019
        // release.
        QTest::newRow("2019 Community under x86")
            << QStringList{vs2019CommunityX86 + "/vcvars64.bat"} << QByteArray("-")
            << QStringLiteral("<b style='color: #2196F3;'>✓ 系统编译器</b><br><span style='color: #aaa;'>Visual Studio 2019 "
                              "Community<br>位置: ")
                   + vs2019CommunityX86 + QStringLiteral("</span>");
        const QString none = QStringLiteral("<b style='color: #f44336;'>✗ 未找到编译器</b><br><span style='color: #aaa;'>请安装 "
                                            "Visual Studio 2019/2022，<br>或运行 tools/pack_msvc.bat 创建内置编译器</span>");
        QTest::newRow("nothing") << QStringList() << QByteArray("-") << none;
        // The sixth folder is found by "自动检测" but takes no part in the status.
        QTest::newRow("2019 Enterprise (x86) only") << QStringList{vs2019EnterpriseX86 + "/vcvars64.bat"} << QByteArray("-")
                                                    << none;
    }

    void msvcStatus()
    {
        QFETCH(QStringList, files);
        QFETCH(QByteArray, toolchainJson);
        QFETCH(QString, status);
        QTemporaryDir application;
        // The toolchain folder is created on disk only for rows with JSON. setenv.bat is never
        // written; it exists through the probe alone.
        if (toolchainJson != "-") {
            QVERIFY(QDir().mkpath(application.filePath("toolchain")));
            writeFile(application.filePath("toolchain/toolchain.json"), toolchainJson);
        }
        // Replaced in both columns, so that the probe's paths and the location in the expected
        // text name the same folder.
        files.replaceInStrings(QStringLiteral("@"), application.path());
        status.replace(QStringLiteral("@"), application.path());
        // Compares the whole HTML text, so any change to wording, colour or markup in the status
        // must be made in the rows too.
        QCOMPARE(CompilerStatus::msvcStatus(application.path(), probe(files)), status);
    }

    // The page as the user sees it: both tool chains, and the "自动检测" button.
    void pageAndDetection()
    {
        SettingsDialog dialog(nullptr);
        QTemporaryDir application;
        // The application folder is empty and the only listed file is in a folder the status
        // ignores, so the status must report nothing while detection can still succeed. The label
        // is read straight after this call, which therefore has to refresh it.
        dialog.setCompilerProbe(probe({vs2019EnterpriseX86 + "/vcvars64.bat"}), application.path());
        const QString status = dialog.compilerStatusLabel()->text();
        QVERIFY(status.startsWith(QStringLiteral("<b style='color: #f44336;'>✗ 未找到编译器</b>")));
#ifndef Q_OS_WIN
        // The MinGW-w64 cross compiler this machine has is the one the page names.
        const MinGWTools tools = CompilerStatus::hostMinGWTools();
        // A host without the cross compiler fails here instead of skipping, so the package is a
        // precondition of this test outside Windows.
        QVERIFY2(tools.found(), "the MinGW-w64 tool chain is installed here");
        QVERIFY(tools.compiler.endsWith(QStringLiteral("x86_64-w64-mingw32-g++-posix")));
        QVERIFY2(status.contains(QStringLiteral("✓ MinGW-w64 编译器（F5 使用）")), qPrintable(status));
        QVERIFY(status.contains(QStringLiteral("g++: ") + tools.compiler));
        QVERIFY(status.contains(QStringLiteral("windres: ") + tools.resourceCompiler));
#endif
        dialog.show();
        // The scripted prompts record the message and return at once; a real message box would
        // wait for a user and block the test.
        QTest::mouseClick(dialog.detectButton(), Qt::LeftButton);
        QCOMPARE(dialog.msvcPathEdit()->text(), vs2019EnterpriseX86);
        // Comparing the complete list also proves that no other box appeared since init.
        QCOMPARE(m_prompts->shown, QStringList{QStringLiteral("information: 检测成功: 已找到 Visual Studio:\n") + vs2019EnterpriseX86});
        QVERIFY(dialog.msvcPathHintLabel()->text().endsWith(vs2019EnterpriseX86));
        // Still no tool chain for the status.
        QVERIFY(dialog.compilerStatusLabel()->text().startsWith(QStringLiteral("<b style='color: #f44336;'>✗ 未找到编译器")));

        // Nothing installed: the warning, and the field keeps what it held.
        dialog.setCompilerProbe(probe({}), application.path());
        // The same dialog is used again, so the path from the first click is still in the field
        // and the first message is still in the record; hence last() below.
        QTest::mouseClick(dialog.detectButton(), Qt::LeftButton);
        QCOMPARE(m_prompts->shown.last(),
                 QStringLiteral("warning: 未找到: 未检测到系统安装的 Visual Studio 2019/2022。\n\n请确保已安装 Visual Studio 并包含 C++ "
                                "桌面开发 组件。"));
        QCOMPARE(dialog.msvcPathEdit()->text(), vs2019EnterpriseX86);
    }

    void minGWMissing()
    {
        // A default-constructed MinGWTools stands for a host without the compiler, so this case
        // runs the same whatever is installed.
        const QString status = CompilerStatus::minGWStatus(MinGWTools());
        QVERIFY(status.contains(QStringLiteral("✗ 未找到 MinGW-w64 编译器")));
    }

private:
    // A member, so that the redirected settings folder lasts through all tests and is removed with
    // the test object.
    QTemporaryDir m_settingsFolder;
    // Not owned: valid from init until cleanup replaces the installed prompts.
    ShellTestPrompts *m_prompts = nullptr;
};

// Supplies main with the application object that the dialog's widgets need; the moc include after
// it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestCompilerPage)
#include "tst_compilerpage.moc"
