// The command-library panel when its command list is not valid JSON, or missing, and no module
// exists: it says so in the log and still builds the top item, without children.

#include "BuiltinCommandCatalogue.h"
#include "CommandLibrary.h"
#include "StdlibLoader.h"

#include <QRegularExpression>
#include <QTreeWidget>
#include <QtTest>

class TestCommandLibraryBroken : public QObject
{
    Q_OBJECT

private slots:
    void unreadableListLeavesTheTopItemEmpty()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^CommandLibrary: JSON parse error: .+")));
        QTest::ignoreMessage(QtWarningMsg, "CommandLibrary: Failed to load builtin commands from JSON");
        StdlibLoader loader;
        CommandLibrary panel(loader, BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath()));
        auto *tree = panel.findChild<QTreeWidget *>();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("基础支持库"));
        QCOMPARE(tree->topLevelItem(0)->childCount(), 0);
        QVERIFY(panel.allCommands().isEmpty());
        QVERIFY(panel.commandInfo(QStringLiteral("输出")).name.isEmpty());
    }

    // Without the resource the log names the path it could not open.
    void missingListIsLoggedWithItsPath()
    {
        Q_CLEANUP_RESOURCE(broken);
        QTest::ignoreMessage(QtWarningMsg, "CommandLibrary: Cannot open file: :/commands/builtin_commands.json");
        QTest::ignoreMessage(QtWarningMsg, "CommandLibrary: Failed to load builtin commands from JSON");
        StdlibLoader loader;
        CommandLibrary panel(loader, BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath()));
        auto *tree = panel.findChild<QTreeWidget *>();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->childCount(), 0);
    }
};

QTEST_MAIN(TestCommandLibraryBroken)
#include "tst_commandlibrary_broken.moc"
