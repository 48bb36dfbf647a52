// The user's loop in the environment's window, with MinGW and Wine for real: a console project
// dropped on the window, a program typed into main.nc, F5, its line and exit in the compile tab;
// then a faulty call, F7, the error row at its line, and a double click that puts the cursor there.
// NARVO_SCREENSHOTS=DIR saves the window after the run and after the failed build.
#include "ErrorListWidget.h"
#include "MainWindowFixture.h"
#include "OutputPanel.h"
#include "ProjectCreation.h"
#include "ProjectManager.h"
#include "TestTime.h"

#include <QDropEvent>
#include <QMimeData>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBlock>

namespace {

QString compileText(MainWindow *window)
{
    window->outputPanel()->compileOutput()->flushQueuedLines();
    return window->outputPanel()->compileOutput()->toPlainText();
}

void saveScreenshot(MainWindow *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("NARVO_SCREENSHOTS");
    if (!folder.isEmpty())
        window->grab().save(folder + QLatin1Char('/') + name);
}

} // namespace

class WindowBuildTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        useMinGWStoreIn(m_dir.path());
    }

    void typeRunAndFollowAnError()
    {
        NQ::ProjectInfo info;
        info.name = QStringLiteral("问候");
        info.projectDir = m_dir.filePath(QStringLiteral("问候"));
        QString error;
        QVERIFY2(NQ::createProjectFiles(&info, &error, false), qPrintable(error));
        const QString projectFile = info.projectDir + QStringLiteral("/问候.nqproj");

        WindowUnderTest window;
        QVERIFY(showOnScreenActive(window.window.get()));

        // The project file dropped on the window.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(projectFile)});
        const QPoint centre = window->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.window.get(), &drop);
        QVERIFY(window->projectManager()->hasProject());
        CodeEditor *editor = window->currentEditor();
        QVERIFY(editor);
        QCOMPARE(QFileInfo(editor->filePath()).fileName(), QStringLiteral("main.nc"));

        // The code page, as a user picks it, then the program typed.
        QTabBar *pages = window->centralTabs()->tabBar();
        QTest::mouseClick(pages, Qt::LeftButton, Qt::NoModifier, pages->tabRect(0).center());
        QCOMPARE(window->centralTabs()->currentIndex(), 0);
        editor->setFocus();
        retype(editor, QStringLiteral("函数 主函数() 整数 {\n输出(\"端到端的问候\")\n返回 0\n"));
        QVERIFY2(editor->toPlainText().count(QLatin1Char('}')) == 1, qPrintable(editor->toPlainText()));
        QTest::keyClick(editor, Qt::Key_F5);
        QVERIFY(window->isBuilding());
        QTRY_VERIFY_WITH_TIMEOUT(compileText(window.window.get()).contains(QStringLiteral("程序已退出，退出码: 0")),
                                 TestTime::toolRun() + TestTime::programRun());
        const QString output = compileText(window.window.get());
        QVERIFY2(output.contains(QStringLiteral("端到端的问候")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("编译成功！")), qPrintable(output));
        saveScreenshot(window.window.get(), QStringLiteral("windowbuild_run.png"));

        // A call with an argument of the wrong kind: the error row names main.nc at line 3.
        retype(editor, QStringLiteral("函数 主函数() 整数 {\n变量 甲 = \"abc\"\n延时(甲)\n返回 0\n"));
        QTest::keyClick(editor, Qt::Key_F7);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBuilding(), TestTime::toolRun());
        OutputPanel *panel = window->outputPanel();
        ErrorListWidget *list = panel->errorList();
        QCOMPARE(panel->tabWidget()->currentIndex(), 2);
        QTreeWidgetItem *row = nullptr;
        for (int index = 0; index < list->topLevelItemCount() && !row; ++index) {
            if (list->topLevelItem(index)->text(0) == QStringLiteral("错误"))
                row = list->topLevelItem(index);
        }
        QVERIFY2(row, qPrintable(compileText(window.window.get())));
        QCOMPARE(QFileInfo(row->text(1)).fileName(), QStringLiteral("main.nc"));
        QCOMPARE(row->text(2), QStringLiteral("3"));
        saveScreenshot(window.window.get(), QStringLiteral("windowbuild_error.png"));

        QTextCursor cursor = editor->textCursor();
        cursor.movePosition(QTextCursor::Start);
        editor->setTextCursor(cursor);
        list->scrollToItem(row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(row).center());
        QCOMPARE(window->currentEditor(), editor);
        QCOMPARE(editor->textCursor().blockNumber() + 1, 3);
        QVERIFY(editor->errorLines().contains(3));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(WindowBuildTest)
#include "tst_windowbuild.moc"
