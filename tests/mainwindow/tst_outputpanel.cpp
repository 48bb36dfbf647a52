// The output panel on its own: the coloured output, its block cap, the tool bar's clear and copy,
// the status label, the error list's rows and related lines, the help pages.
#include "BuiltinCommandTable.h"
#include "ErrorListWidget.h"
#include "GoldenCases.h"
#include "OutputPanel.h"
#include "RelatedProblems.h"
#include "SourceCheck.h"
#include "StdlibLoader.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScrollBar>
#include <QTabBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

namespace {

// Checks an output panel from outside, by feeding it text, rows and commands and then reading back
// its widgets, the clipboard and its signals. This struct builds a shown panel for the tests that
// need tabs or the tool bar, while the related-line and row-removal tests use a bare error list.
// Text reaches the output either directly or through a queue, and both paths must end up in one
// order under one block cap. The clipboard is shared by the whole process, so it is reset before
// each test function. The help pages are compared with stored files and also looked at as rendered
// text.
struct Panel
{
    OutputPanel panel;
    Panel()
    {
        panel.setupUi();
        panel.createToolBar();
        panel.connectSignals();
        // A real size and a shown widget give the scroll bar and the row rectangles the geometry
        // that the scrolling and mouse tests rely on.
        panel.resize(800, 300);
        panel.show();
    }
    // Index 0 is the compile output, 2 the error list and 4 the help page. Clear and copy act on
    // whichever tab is current, so tests choose it first.
    void showTab(int index) { panel.tabWidget()->setCurrentIndex(index); }
};

// Returns the text colour of the first non-empty fragment, which stands for the whole line. Later
// fragments of the same block are not looked at.
QColor colourOfBlock(const QTextBlock &block)
{
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        if (fragment.fragment().isValid() && !fragment.fragment().text().isEmpty())
            return fragment.fragment().charFormat().foreground().color();
    }
    // A block without text gives an invalid colour, which equals none of the expected ones, so a
    // missing line fails the comparison.
    return QColor();
}

} // namespace

class OutputPanelTest : public QObject
{
    Q_OBJECT

private slots:
    // The marker "before" lets a test tell that nothing was copied: if it is still there, the
    // clipboard was left alone.
    void init() { QApplication::clipboard()->setText(QStringLiteral("before")); }

    // Mixes the two ways of adding a line. The direct append of the error has to push out the two
    // lines still waiting in the queue first, or it would overtake them.
    void linesKeepTheirColoursAndOrder()
    {
        Panel p;
        OutputTextEdit *out = p.panel.compileOutput();
        p.panel.appendOutput(QStringLiteral("普通"));
        out->queueColoredLine(QStringLiteral("程序 1"), QColor(1, 2, 3));
        out->queueColoredLine(QStringLiteral("程序 2"), QColor(1, 2, 3));
        // A line appended at once goes after the queued ones.
        p.panel.appendError(QStringLiteral("错误行"));
        out->queueColoredLine(QStringLiteral("后来"), QColor(100, 255, 100));
        // The last queued line arrives by way of the event loop, so the test waits for it. Five
        // lines, each ended by a line break, make six blocks, the sixth being empty.
        QTRY_COMPARE(out->document()->blockCount(), 6);
        const QStringList expected{QStringLiteral("普通"), QStringLiteral("程序 1"), QStringLiteral("程序 2"),
                                   QStringLiteral("错误行"), QStringLiteral("后来"), QString()};
        QCOMPARE(out->toPlainText().split(QLatin1Char('\n')), expected);
        // The first and fourth colours are the panel's own for plain output and for errors; the
        // other three come back as they were queued.
        const QList<QColor> colours{QColor(212, 212, 212), QColor(1, 2, 3), QColor(1, 2, 3), QColor(255, 100, 100),
                                    QColor(100, 255, 100)};
        for (int index = 0; index < colours.size(); ++index)
            QCOMPARE(colourOfBlock(out->document()->findBlockByNumber(index)), colours.at(index));
    }

    void keepsTheLastTenThousandBlocksAndShowsTheEnd()
    {
        Panel p;
        OutputTextEdit *out = p.panel.compileOutput();
        for (int line = 1; line <= OutputTextEdit::MaximumBlocks; ++line)
            out->queueColoredLine(QStringLiteral("行 %1").arg(line), QColor(212, 212, 212));
        // Moves the queue into the document now, so the checks below need not wait for the event
        // loop.
        out->flushQueuedLines();
        QCOMPARE(out->document()->blockCount(), OutputTextEdit::MaximumBlocks);
        QCOMPARE(out->document()->firstBlock().text(), QStringLiteral("行 2"));
        QCOMPARE(out->document()->lastBlock().text(), QString());
        QCOMPARE(out->verticalScrollBar()->value(), out->verticalScrollBar()->maximum());
        // One at a time, too.
        p.panel.appendOutput(QStringLiteral("再一行"));
        // The directly added line takes the same cap: one block comes in at the end and "行 2" goes
        // at the front.
        QCOMPARE(out->document()->blockCount(), OutputTextEdit::MaximumBlocks);
        QCOMPARE(out->document()->firstBlock().text(), QStringLiteral("行 3"));
    }

    void copyTakesTheOutputTabsOnly()
    {
        Panel p;
        QClipboard *clipboard = QApplication::clipboard();
        // Empty output: nothing copied.
        p.showTab(0);
        // With no output the copy must leave the clipboard as it is, not replace its text with an
        // empty one.
        p.panel.copyAction()->trigger();
        QCOMPARE(clipboard->text(), QStringLiteral("before"));
        p.panel.appendOutput(QStringLiteral("一"));
        // This row gives the error tab some content, so its refusal to copy below cannot come from
        // an empty list.
        p.panel.addError(QStringLiteral("a.nc"), 3, 0, QStringLiteral("坏"));
        for (int tab : {2, 3, 4}) {
            p.showTab(tab);
            p.panel.copyAction()->trigger();
            QCOMPARE(clipboard->text(), QStringLiteral("before"));
        }
        p.showTab(0);
        p.panel.copyAction()->trigger();
        // The whole text is copied, with the line break that ends the last line.
        QCOMPARE(clipboard->text(), QStringLiteral("一\n"));
    }

    void clearActsOnTheCurrentTab()
    {
        Panel p;
        p.panel.appendOutput(QStringLiteral("一"));
        p.panel.addError(QStringLiteral("a.nc"), 3, 0, QStringLiteral("坏"));
        const QString help = p.panel.helpBrowser()->toHtml();
        // The spy is made after the row is added, so what it records comes from the clear actions.
        QSignalSpy counts(p.panel.errorList(), &ErrorListWidget::countsChanged);
        p.showTab(4);
        p.panel.clearAction()->trigger();
        // On the help tab the clear action changes nothing: the page, the error row and the output
        // are checked in turn.
        QCOMPARE(p.panel.helpBrowser()->toHtml(), help);
        QCOMPARE(p.panel.errorList()->topLevelItemCount(), 1);
        QVERIFY(!p.panel.compileOutput()->toPlainText().isEmpty());
        p.showTab(2);
        p.panel.clearAction()->trigger();
        QCOMPARE(p.panel.errorList()->topLevelItemCount(), 0);
        QCOMPARE(p.panel.errorList()->errorCount, 0);
        // The signal carries the number of errors first and of warnings second. Clearing has to
        // reset the counters along with the rows, or the two would disagree.
        QCOMPARE(counts.last(), (QList<QVariant>{0, 0, 0}));
        p.showTab(0);
        p.panel.clearAction()->trigger();
        QVERIFY(p.panel.compileOutput()->toPlainText().isEmpty());
    }

    // An empty tool tip means "leave it", not "remove it": the text becomes the second one while
    // the tip stays the first.
    void anEmptyToolTipKeepsTheLastOne()
    {
        Panel p;
        p.panel.setStatusText(QStringLiteral("<b>一</b>"), QStringLiteral("第一个提示"));
        p.panel.setStatusText(QStringLiteral("二"), QString());
        QCOMPARE(p.panel.statusLabel()->text(), QStringLiteral("二"));
        QCOMPARE(p.panel.statusLabel()->toolTip(), QStringLiteral("第一个提示"));
    }

    void copiesSelectedRowsAsTabSeparatedLines()
    {
        Panel p;
        ErrorListWidget *list = p.panel.errorList();
        list->addItem(QStringLiteral("错误"), QStringLiteral("a.nc"), 1, 2, QStringLiteral("甲"));
        list->addItem(QStringLiteral("警告"), QStringLiteral("b.nc"), 3, 0, QStringLiteral("乙"));
        list->addItem(QStringLiteral("信息"), QStringLiteral("c.nc"), 5, 0, QStringLiteral("丙"));
        // The colour follows the severity word given in column 0. Reading columns 0, 3 and 4 of
        // different rows shows that it is not limited to the first column.
        QCOMPARE(list->topLevelItem(0)->foreground(0).color(), QColor(255, 100, 100));
        QCOMPARE(list->topLevelItem(1)->foreground(3).color(), QColor(255, 200, 100));
        QCOMPARE(list->topLevelItem(2)->foreground(4).color(), QColor(100, 200, 255));
        // An information row was added, yet its counter is still 0: addItem adds the row and
        // leaves the counting to its caller.
        QCOMPARE(list->infoCount, 0);
        // Nothing is selected yet, so the copy must not touch the clipboard.
        list->copySelected();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        list->copySelected();
        // Columns are joined by tabs and rows by line breaks, with none after the last row. A
        // column number of 0 is copied as "0".
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("错误\ta.nc\t1\t2\t甲\n警告\tb.nc\t3\t0\t乙\n信息\tc.nc\t5\t0\t丙"));
    }

    // The rows of the checks' own messages about a program, in two files.
    void relatedRowsOfTheChecksMessages_data() { RelatedProblems::addCases(); }
    // Runs the real checks over a program and fills the list with what they report, so a change in
    // the wording of a check shows up here if the list no longer recognises it.
    void relatedRowsOfTheChecksMessages()
    {
        QFETCH(int, line);
        QFETCH(QList<int>, related);
        ParseHelper helper;
        StdlibLoader loader;
        const SourceCheckResult checked =
            checkSource(helper, loader, BuiltinCommandTable(), RelatedProblems::program(), QString());
        // Without errors there would be no row to start from, so this fails early with a clear
        // cause.
        QVERIFY(!checked.errors.isEmpty());
        ErrorListWidget list;
        const QString file = QStringLiteral("/p/source/main.nc");
        // The same texts in another file are not related.
        for (const QString &rowsFile : {file, QStringLiteral("/p/source/other.nc")}) {
            // The record is taken by value because its file is overwritten: each message goes in
            // once per file name.
            for (Diagnostic record : checked.errors + checked.warnings) {
                record.file = rowsFile;
                list.addDiagnostic(record);
            }
        }
        const QTreeWidgetItem *row = RelatedProblems::errorRow(&list, file, line);
        QVERIFY(row);
        // Column 4 holds the message. The query takes file and text, and the expected lines come
        // from the main file's rows.
        QCOMPARE(list.relatedErrorLines(file, row->text(4)), related);
    }

    // Rows the checks do not make: the live checks' and the tool chain's, added as they are.
    void relatedRowsOfOtherMessages_data()
    {
        // The first column is the message asked about, the second the lines expected back from the
        // fixed rows of the test function.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<int>>("lines");
        // Rows 4 and 9 name the same function but different types and line numbers. They still
        // belong together, so the match goes by the function and not by the full text.
        QTest::newRow("return type in the line form") << QStringLiteral("第 4 行：计算() 返回值类型应为整数型，不能返回文本型")
                                                      << QList<int>{4, 9};
        // Row 30 has exactly this text, yet the answer is empty: a return type message without the
        // leading line number and brackets is related to nothing, not even its equal.
        QTest::newRow("return type without the line form") << QStringLiteral("计算 返回值类型应为整数型") << QList<int>{};
        QTest::newRow("another message: the very same text only") << QStringLiteral("缺少右括号") << QList<int>{20, 22};
    }
    void relatedRowsOfOtherMessages()
    {
        QFETCH(QString, message);
        QFETCH(QList<int>, lines);
        ErrorListWidget list;
        const QString file = QStringLiteral("/p/source/main.nc");
        for (const QString &rowsFile : {file, QStringLiteral("/p/source/other.nc")}) {
            list.addItem(QStringLiteral("错误"), rowsFile, 4, 0, QStringLiteral("第 4 行：计算() 返回值类型应为整数型，不能返回文本型"));
            list.addItem(QStringLiteral("错误"), rowsFile, 9, 0, QStringLiteral("第 9 行：计算() 返回值类型应为小数型，不能返回逻辑型"));
            list.addItem(QStringLiteral("错误"), rowsFile, 20, 0, QStringLiteral("缺少右括号"));
            list.addItem(QStringLiteral("错误"), rowsFile, 22, 0, QStringLiteral("缺少右括号"));
            list.addItem(QStringLiteral("错误"), rowsFile, 30, 0, QStringLiteral("计算 返回值类型应为整数型"));
        }
        // The line of the asked row is part of the answer, as 4 is in the first case.
        QCOMPARE(list.relatedErrorLines(file, message), lines);
    }

    // Removal needs both the file and the start of the message to match, which lets one source of
    // messages replace its rows without touching the others.
    void removesTheRowsOfAFile()
    {
        ErrorListWidget list;
        QSignalSpy counts(&list, &ErrorListWidget::countsChanged);
        list.addItem(QStringLiteral("错误"), QStringLiteral("a.nc"), 1, 0, QStringLiteral("[语法检查] 一"));
        list.addItem(QStringLiteral("错误"), QStringLiteral("a.nc"), 2, 0, QStringLiteral("[语法检查] 二"));
        list.addItem(QStringLiteral("警告"), QStringLiteral("a.nc"), 3, 0, QStringLiteral("编译警告"));
        list.addItem(QStringLiteral("错误"), QStringLiteral("b.nc"), 4, 0, QStringLiteral("[语法检查] 三"));
        // addItem does not count, so the counters are set by hand. One error is counted while two
        // will be removed, which shows that the counter stops at 0 and does not go negative.
        list.errorCount = 1;
        list.warningCount = 1;
        list.removeItemsForFile(QStringLiteral("a.nc"), QStringLiteral("[语法检查] "));
        // What stays is the warning of a.nc, which lacks the prefix, and the row of b.nc, which
        // has it but belongs to another file.
        QCOMPARE(list.topLevelItemCount(), 2);
        QCOMPARE(list.errorCount, 0);
        QCOMPARE(list.warningCount, 1);
        QCOMPARE(counts.last(), (QList<QVariant>{0, 1, 0}));
        // Nothing to remove still announces once.
        list.removeItemsForFile(QStringLiteral("none.nc"), QString());
        // One signal came from each of the two removals; the four added rows sent none.
        QCOMPARE(counts.size(), 2);
        // An empty prefix matches whatever the message is, so the remaining warning of this file
        // goes too.
        list.removeItemsForFile(QStringLiteral("a.nc"), QString());
        QCOMPARE(list.topLevelItemCount(), 1);
        QCOMPARE(list.warningCount, 0);
    }

    void doubleClickReportsTheRow()
    {
        Panel p;
        // The error tab has to be the current one, so that the row is laid out and its rectangle
        // can be clicked.
        p.showTab(2);
        p.panel.addError(QStringLiteral("source/a.nc"), 12, 3, QStringLiteral("坏"));
        QSignalSpy clicked(&p.panel, &OutputPanel::errorItemClicked);
        ErrorListWidget *list = p.panel.errorList();
        const QRect row = list->visualItemRect(list->topLevelItem(0));
        // Rectangles of items are in viewport coordinates, so the click goes to the viewport and
        // not to the list itself.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first(), (QList<QVariant>{QStringLiteral("source/a.nc"), 12, 3, QStringLiteral("坏")}));
        // This point lies near the lower edge, well below the single row. A double click on empty
        // space must not report anything, so the count stays at 1.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, list->viewport()->height() - 3));
        QCOMPARE(clicked.size(), 1);
    }

    void selectAllOnTheTabBarSelectsTheErrorRows()
    {
        Panel p;
        p.panel.addError(QStringLiteral("a.nc"), 1, 0, QStringLiteral("一"));
        p.panel.addError(QStringLiteral("a.nc"), 2, 0, QStringLiteral("二"));
        p.showTab(2);
        // The key goes to the tab bar and not to the list, as it would when the user has just
        // clicked the tab. The panel has to pass it on to the rows.
        QTest::keyClick(p.panel.tabWidget()->tabBar(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(p.panel.errorList()->selectedItems().size(), 2);
    }

    void helpPages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("html");
        // The fields hold angle brackets, an ampersand, quotes, a line break in the syntax and
        // blank lines in the example, so the stored page pins down how each is escaped and laid
        // out.
        CommandInfo command;
        command.name = QStringLiteral("信息框");
        command.category = QStringLiteral("系统 <核心>");
        command.description = QStringLiteral("显示 <b>对话框</b> & 等待");
        command.syntax = QStringLiteral("信息框(内容,\n标题)");
        command.example = QStringLiteral("信息框(\"你好\")\n\n\n信息框(\"a<b\")\n结束");
        command.returnType = QStringLiteral("整数型");
        command.parameters = QStringList{QStringLiteral("内容: 要显示的文本"), QStringLiteral("标题: 窗口<标题>")};
        QTest::newRow("command") << QStringLiteral("command") << OutputPanel::commandPageHtml(command);
        // With nothing but a name, this page shows what becomes of the sections whose fields are
        // empty.
        CommandInfo bare;
        bare.name = QStringLiteral("空命令");
        QTest::newRow("bare_command") << QStringLiteral("bare_command") << OutputPanel::commandPageHtml(bare);
        QTest::newRow("hint") << QStringLiteral("hint") << OutputPanel::hintPageHtml(OutputPanel::standardHint());
    }
    void helpPages()
    {
        QFETCH(QString, name);
        QFETCH(QString, html);
        // The row's name picks the stored page, so a new row needs a file of the same name in the
        // help folder.
        COMPARE_GOLDEN(html, QStringLiteral(CASES_DIR "/help/%1.html").arg(name));
    }

    // Reads the page as plain text: had the tags of the description been taken as markup, they
    // would be missing from it.
    void helpShowsMarkupAsText()
    {
        Panel p;
        CommandInfo command;
        command.name = QStringLiteral("甲");
        command.description = QStringLiteral("<b>粗</b>");
        p.panel.updateCommandHelp(command);
        // Updating the help must not pull the user away from the current tab; showCommandHelp
        // below is the call that does switch.
        QCOMPARE(p.panel.tabWidget()->currentIndex(), 0);
        QVERIFY(p.panel.helpBrowser()->toPlainText().contains(QStringLiteral("<b>粗</b>")));
        // An empty name leaves the page; showing it switches to the tab.
        p.panel.updateCommandHelp(CommandInfo());
        QVERIFY(p.panel.helpBrowser()->toPlainText().contains(QStringLiteral("<b>粗</b>")));
        p.panel.showCommandHelp(command);
        QCOMPARE(p.panel.tabWidget()->currentIndex(), 4);
        // The hint's own markup is rendered.
        p.panel.showHelpPlaceholder();
        QVERIFY(p.panel.helpBrowser()->toPlainText().contains(QStringLiteral("命令支持库")));
        // The opposite of the command page: here a visible tag would mean that the hint had been
        // escaped by mistake.
        QVERIFY(!p.panel.helpBrowser()->toPlainText().contains(QStringLiteral("<span")));
    }
};

// Creates the QApplication that the widgets and the clipboard need, then runs the private slots.
// The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(OutputPanelTest)
#include "tst_outputpanel.moc"
