// Which MinGW tools a build takes: the platform's cross tools from PATH, the posix thread model
// first, or the tools of a configured prefix.

#include "ToolchainLocator.h"

#include <QTemporaryDir>
#include <QtTest>

// The tools are only looked up here and nothing is compiled: each row of tools() passes a
// platform, a prefix and a search path made of folders in m_dir, so what the machine has installed
// does not decide the result.
class TestToolchainLocator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Folders a, b and d take the part of PATH entries, and c holds the pair found by prefix.
        // a has the plain x64 compiler but no x64 windres; b has the posix x64 compiler and its
        // windres.
        const QStringList tools{QStringLiteral("a/x86_64-w64-mingw32-g++"), QStringLiteral("b/x86_64-w64-mingw32-g++-posix"),
                                QStringLiteral("b/x86_64-w64-mingw32-windres"), QStringLiteral("a/i686-w64-mingw32-g++-posix"),
                                QStringLiteral("a/i686-w64-mingw32-windres"), QStringLiteral("c/cross-g++"),
                                QStringLiteral("c/cross-windres"), QStringLiteral("d/x86_64-w64-mingw32-g++-posix")};
        for (const QString &tool : tools) {
            const QString path = m_dir.filePath(tool);
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // d/ holds a file that is not a program.
            if (!tool.startsWith(QLatin1Char('d')))
                QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
        }
    }

    void tools_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("compiler");
        QTest::addColumn<QString>("resourceCompiler");
        // d comes first, but its compiler may not be executed and is passed over. Then a's plain
        // compiler wins over b's posix one, so folder order counts before thread model. The
        // windres is looked for on its own and comes from b.
        QTest::newRow("x64, first folder") << "x64" << "" << "d:a:b" << "a/x86_64-w64-mingw32-g++" << "b/x86_64-w64-mingw32-windres";
        QTest::newRow("x64, posix first") << "x64" << "" << "b:a" << "b/x86_64-w64-mingw32-g++-posix" << "b/x86_64-w64-mingw32-windres";
        QTest::newRow("x86") << "x86" << "" << "b:a" << "a/i686-w64-mingw32-g++-posix" << "a/i686-w64-mingw32-windres";
        // The prefix is joined to the tool names as it stands: "c/cross-" gives "c/cross-g++". The
        // x64 tools in b, the only folder of the path, are not taken.
        QTest::newRow("configured prefix") << "x64" << "c/cross-" << "b" << "c/cross-g++" << "c/cross-windres";
        QTest::newRow("empty PATH") << "x64" << "" << "" << "" << "";
        QTest::newRow("not a program") << "x64" << "" << "d" << "" << "";
    }
    void tools()
    {
        QFETCH(QString, platform);
        QFETCH(QString, prefix);
        QFETCH(QString, path);
        QFETCH(QString, compiler);
        QFETCH(QString, resourceCompiler);
        // Empty must stay empty: it means no prefix on the way in and no tool found on the way
        // out, while filePath would turn it into the temporary folder's own path.
        const auto full = [this](const QString &relative) { return relative.isEmpty() ? QString() : m_dir.filePath(relative); };
        QStringList folders;
        // Without SkipEmptyParts the row with an empty PATH would yield one empty part, and so the
        // temporary folder itself as a search folder.
        for (const QString &folder : path.split(QLatin1Char(':'), Qt::SkipEmptyParts))
            folders.append(m_dir.filePath(folder));
        const MinGWTools tools = findMinGWTools(platform, full(prefix), folders.join(QLatin1Char(':')));
        QCOMPARE(tools.compiler, full(compiler));
        QCOMPARE(tools.resourceCompiler, full(resourceCompiler));
    }

private:
    // Filled once by initTestCase and only read by the rows after that, so their order does not
    // matter.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestToolchainLocator)
#include "tst_toolchainlocator.moc"
