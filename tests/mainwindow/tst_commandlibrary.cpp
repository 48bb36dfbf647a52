// The command-library panel on fixture data: this test's own resources stand where the shipped
// command list and built-in modules would, and a folder module comes from disk.

#include "BuiltinCommandCatalogue.h"
#include "CommandLibrary.h"
#include "GoldenCases.h"
#include "PanelDump.h"
#include "StdlibLoader.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Goes down one level per entry of the path, matching the text shown in column 0 exactly. Hidden
// items are found too. A missing level or an empty path gives nullptr.
QTreeWidgetItem *findPath(QTreeWidget *tree, const QStringList &path)
{
    QTreeWidgetItem *item = nullptr;
    for (const QString &text : path) {
        QTreeWidgetItem *next = nullptr;
        // While item is still null the walk stands above the first level, so the candidates come
        // from the tree itself; after that they come from the item found last.
        const int count = item ? item->childCount() : tree->topLevelItemCount();
        // Stops at the first match, so among siblings with the same text only the upper one can be
        // reached by path.
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem *candidate = item ? item->child(i) : tree->topLevelItem(i);
            if (candidate->text(0) == text)
                next = candidate;
        }
        if (!next)
            return nullptr;
        item = next;
    }
    return item;
}

} // namespace

// The slots share one panel and run in the order they are declared. The first test checks that the
// tree is still collapsed, so it has to come before those that search or expand. Lookups go by
// shown text, which a search can change, so a test that looks up members needs an empty search
// box.
class TestCommandLibrary : public QObject
{
    Q_OBJECT

private:
    // Declared before m_panel: members are destroyed in reverse order, so the loader outlives the
    // panel constructed from it.
    StdlibLoader m_loader;
    std::unique_ptr<CommandLibrary> m_panel;
    // Borrowed from the panel, like m_search, and valid only as long as m_panel keeps the same
    // object.
    QTreeWidget *m_tree = nullptr;
    QLineEdit *m_search = nullptr;

    // Logs the path that failed, since a bare QVERIFY on the pointer would not tell which one.
    // During a search a member may read "设置代理 (HTTP类)", and a path ending in "设置代理" then finds
    // nothing.
    QTreeWidgetItem *item(const QStringList &path)
    {
        QTreeWidgetItem *found = findPath(m_tree, path);
        if (!found)
            qWarning() << "no item" << path;
        return found;
    }

private slots:
    // Runs once before the other slots. If a QVERIFY fails here, Qt Test runs none of them, so
    // they can use m_tree and m_search unchecked.
    void initTestCase()
    {
        // QSignalSpy keeps signal arguments as QVariant by meta type, so the type must be
        // registered before the spies of the later tests record it.
        qRegisterMetaType<CommandInfo>();
        m_loader.loadAll(QStringLiteral(CASES_DIR "/fixture/disk"));
        m_panel.reset(new CommandLibrary(m_loader, BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath())));
        // Found by type alone, without an object name: a second tree or line edit inside the panel
        // would make these lookups ambiguous.
        m_tree = m_panel->findChild<QTreeWidget *>();
        m_search = m_panel->findChild<QLineEdit *>();
        QVERIFY(m_tree);
        QVERIFY(m_search);
    }

    void treeHoldsBuiltinListThenVisibleModules()
    {
        COMPARE_GOLDEN(PanelDump::dumpTree(m_tree, false), QStringLiteral(CASES_DIR "/fixture_tree.expected"));
        // Built collapsed.
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
            QVERIFY(!m_tree->topLevelItem(i)->isExpanded());
    }

    // The panel is never shown in this class, so these values must hold from construction on. Only
    // the start of the style sheet is pinned; rules after it may change freely.
    void widgetsLookAsSpecified()
    {
        QCOMPARE(m_search->placeholderText(), QStringLiteral("搜索命令..."));
        QVERIFY(m_search->isClearButtonEnabled());
        QCOMPARE(m_search->height(), 26);
        QVERIFY(m_tree->isHeaderHidden());
        QCOMPARE(m_tree->headerItem()->text(0), QStringLiteral("命令支持库"));
        QCOMPARE(m_tree->indentation(), 20);
        QVERIFY(m_tree->styleSheet().startsWith(QStringLiteral("QTreeWidget { background-color: #2b2b2b;")));
    }

    // Module records are keyed by full name with the module path as category; a module command
    // replaces the built-in record of its name.
    void recordsOfTheLibrary()
    {
        QCOMPARE(m_panel->commandInfo(QStringLiteral("HTTP类.设置代理")).category, QStringLiteral("扩展类库/HTTP类"));
        QCOMPARE(m_panel->commandInfo(QStringLiteral("HTTP下载")).category, QStringLiteral("扩展类库/HTTP类"));
        QCOMPARE(m_panel->commandInfo(QStringLiteral("URL拼接")).category, QStringLiteral("扩展类库/工具/网址"));
        QCOMPARE(m_panel->commandInfo(QStringLiteral("#编码_UTF7")).category, QStringLiteral("系统常量/编码"));
        QCOMPARE(m_panel->commandInfo(QStringLiteral("#编码_UTF8")).description, QStringLiteral("模块 UTF-8"));
        QCOMPARE(m_panel->commandInfo(QStringLiteral("读文件")).description, QStringLiteral("模块的读文件"));
        // The category comes from the module as well, and it need not lie under "扩展类库".
        QCOMPARE(m_panel->commandInfo(QStringLiteral("读文件")).category, QStringLiteral("甲工具/读取"));

        // The later of two entries wins; "()" is cut from a name; a name that starts with "(" is dropped.
        QCOMPARE(m_panel->commandInfo(QStringLiteral("取左边")).description, QStringLiteral("第二条"));
        QCOMPARE(m_panel->commandInfo(QStringLiteral("文本分割")).category, QStringLiteral("文本函数"));
        QCOMPARE(m_panel->commandInfo(QStringLiteral("窗口.居中")).syntax, QStringLiteral("主窗口.居中()"));
        // A name without a record gives a CommandInfo whose name is empty, and that is the sign
        // for "not found" here. This one also fails by its last part, "居中()", because records are
        // kept without the parentheses.
        QVERIFY(m_panel->commandInfo(QStringLiteral("窗口.居中()")).name.isEmpty());

        // Not shown, not known: hidden modules and members of a class the module lacks.
        QVERIFY(m_panel->commandInfo(QStringLiteral("网络请求")).name.isEmpty());
        QVERIFY(m_panel->commandInfo(QStringLiteral("其他类.方法")).name.isEmpty());

        // By the part after the last ".", when the whole name has no record.
        QCOMPARE(m_panel->commandInfo(QStringLiteral("标签1.取左边")).name, QStringLiteral("取左边"));
        QVERIFY(m_panel->commandInfo(QStringLiteral("没有这个命令")).name.isEmpty());

        QStringList names;
        for (const CommandInfo &info : m_panel->allCommands())
            names.append(info.name);
        QStringList sorted = names;
        // QString's operator< compares UTF-16 code units and not by locale, so "#" comes before
        // "H", and both come before Chinese characters.
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(names, sorted);
        // The tree shows this name twice, yet there is one record for it, as records are keyed by
        // name.
        QCOMPARE(names.count(QStringLiteral("#编码_UTF8")), 1);
        QVERIFY(names.contains(QStringLiteral("HTTP类.状态码")));
        QVERIFY(!names.contains(QString()));
    }

    // Each path uses the texts shown in the tree, while the tip starts with the full name: the
    // item "设置代理" has the tip "HTTP类.设置代理".
    void toolTipsEscapeTheData_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("tip");
        // Exactly 100 characters, to test both sides of the limit: 弹窗 has one more and is cut to
        // these 100 plus "...", 整数 has just these and stays whole.
        const QString longText(100, QChar(0x8BF4)); // 说
        // Data such as "<真>" must arrive as "&lt;真&gt;" while the tip's own tags stay markup. The
        // last bullet has nothing after it: an empty parameter still gets its line.
        QTest::newRow("every part, escaped")
            << QStringList{QStringLiteral("基础支持库"), QStringLiteral("音频操作"), QStringLiteral("蜂鸣")}
            << QStringLiteral("<b>蜂鸣</b><br><font color='#888'>返回: 逻辑&lt;真&gt;</font>"
                              "<br><font color='#aaa'>语法: 蜂鸣(整数 频率) &lt;3</font>"
                              "<br>响一声 &lt;b&gt;很响&lt;/b&gt; &amp; 清脆"
                              "<br><font color='#6af'>参数:</font><br>&nbsp;&nbsp;• 频率: &lt;高&gt;<br>&nbsp;&nbsp;• ");
        QTest::newRow("101 characters cut to 100 and ...")
            << QStringList{QStringLiteral("基础支持库"), QStringLiteral("基础命令"), QStringLiteral("弹窗")}
            << QStringLiteral("<b>弹窗</b><br><font color='#aaa'>语法: 弹窗(文本 内容)</font><br>") + longText
                   + QStringLiteral("...");
        QTest::newRow("100 characters whole")
            << QStringList{QStringLiteral("基础支持库"), QStringLiteral("变量"), QStringLiteral("整数")}
            << QStringLiteral("<b>整数</b><br><font color='#aaa'>语法: 整数 变量名 = 值</font><br>") + longText;
        QTest::newRow("first syntax line only")
            << QStringList{QStringLiteral("基础支持库"), QStringLiteral("组件类"), QStringLiteral("按钮"),
                           QStringLiteral("按钮.标题")}
            << QStringLiteral("<b>按钮.标题</b><br><font color='#888'>返回: 文本</font>"
                              "<br><font color='#aaa'>语法: 按钮1.标题</font>");
        // "\\n" in the source is a backslash and an n, not a line break, so the cut to the first
        // syntax line does not apply and both forms stay in the tip.
        QTest::newRow("backslash n is plain text")
            << QStringList{QStringLiteral("基础支持库"), QStringLiteral("组件类"), QStringLiteral("列表视图"),
                           QStringLiteral("列表视图.添加列")}
            << QStringLiteral("<b>列表视图.添加列</b><br><font color='#aaa'>语法: 列表视图1.添加列(文本 标题)\\n"
                              "列表视图1.添加列(文本 标题, 整数 宽度)</font>");
        QTest::newRow("class member")
            << QStringList{QStringLiteral("扩展类库"), QStringLiteral("HTTP类"), QStringLiteral("设置代理")}
            << QStringLiteral("<b>HTTP类.设置代理</b><br><font color='#aaa'>语法: 对象.设置代理(文本 地址)</font>"
                              "<br>设置 HTTP 代理");
        QTest::newRow("name only")
            << QStringList{QStringLiteral("基础支持库"), QStringLiteral("剪贴板"), QStringLiteral("取剪贴板文本")}
            << QStringLiteral("<b>取剪贴板文本</b><br><font color='#aaa'>语法: 取剪贴板文本()</font>");
    }
    void toolTipsEscapeTheData()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, tip);
        QTreeWidgetItem *leaf = item(path);
        QVERIFY(leaf);
        QCOMPARE(leaf->toolTip(0), tip);
    }

    // Emits the tree's own signals instead of simulating a mouse, so nothing has to be visible.
    // Each takeFirst() empties the spy again, which the checks for a count of 0 at the end rely
    // on.
    void clickHandsOverTheRecord()
    {
        QSignalSpy selected(m_panel.get(), &CommandLibrary::commandSelected);
        QSignalSpy doubleClicked(m_panel.get(), &CommandLibrary::commandDoubleClicked);

        QTreeWidgetItem *proxy = item({QStringLiteral("扩展类库"), QStringLiteral("HTTP类"), QStringLiteral("设置代理")});
        QVERIFY(proxy);
        emit m_tree->itemClicked(proxy, 0);
        QCOMPARE(selected.count(), 1);
        const CommandInfo info = selected.takeFirst().at(0).value<CommandInfo>();
        QCOMPARE(info.name, QStringLiteral("HTTP类.设置代理"));
        QCOMPARE(info.category, QStringLiteral("扩展类库/HTTP类"));
        QCOMPARE(info.description, QStringLiteral("设置 HTTP 代理"));

        // Column 3 instead of 0: the syntax must be handed over whichever column is reported.
        emit m_tree->itemDoubleClicked(proxy, 3);
        QCOMPARE(doubleClicked.count(), 1);
        QCOMPARE(doubleClicked.takeFirst().at(0).toString(), QStringLiteral("对象.设置代理(文本 地址)"));

        // The built-in item stays, but a module command of its name speaks for it.
        QTreeWidgetItem *builtinRead = item({QStringLiteral("基础支持库"), QStringLiteral("文件操作"), QStringLiteral("读文件")});
        QVERIFY(builtinRead);
        emit m_tree->itemClicked(builtinRead, 0);
        QCOMPARE(selected.takeFirst().at(0).value<CommandInfo>().description, QStringLiteral("模块的读文件"));

        // Both encoding items named #编码_UTF8 show the module's record.
        QTreeWidgetItem *encoding = item({QStringLiteral("基础支持库"), QStringLiteral("系统常量"), QStringLiteral("编码")});
        QVERIFY(encoding);
        // Goes through the children by hand because a lookup by path would return only the first
        // of the two items.
        for (int i = 0; i < encoding->childCount(); ++i) {
            if (encoding->child(i)->text(0) != QStringLiteral("#编码_UTF8"))
                continue;
            emit m_tree->itemClicked(encoding->child(i), 0);
            QCOMPARE(selected.takeFirst().at(0).value<CommandInfo>().description, QStringLiteral("模块 UTF-8"));
        }

        // Only the first line of the syntax.
        emit m_tree->itemDoubleClicked(item({QStringLiteral("基础支持库"), QStringLiteral("文件对话框"),
                                             QStringLiteral("打开文件对话框")}), 0);
        QCOMPARE(doubleClicked.takeFirst().at(0).toString(), QStringLiteral("打开文件对话框()"));
        // The class has no syntax: the signal still comes, with empty text.
        emit m_tree->itemDoubleClicked(item({QStringLiteral("扩展类库"), QStringLiteral("HTTP类"), QStringLiteral("HTTP类")}), 0);
        // Counted before the text is read, to tell a signal with empty text from no signal at all.
        QCOMPARE(doubleClicked.count(), 1);
        QCOMPARE(doubleClicked.takeFirst().at(0).toString(), QString());

        // Items that stand for no command do nothing.
        for (const QStringList &path : {QStringList{QStringLiteral("基础支持库")},
                                        QStringList{QStringLiteral("基础支持库"), QStringLiteral("系统常量")},
                                        QStringList{QStringLiteral("基础支持库"), QStringLiteral("变量")},
                                        QStringList{QStringLiteral("扩展类库"), QStringLiteral("HTTP类")}}) {
            emit m_tree->itemClicked(item(path), 0);
            emit m_tree->itemDoubleClicked(item(path), 0);
        }
        QCOMPARE(selected.count(), 0);
        QCOMPARE(doubleClicked.count(), 0);
    }

    // Query typed in, visible tree out: search/NAME.query against search/NAME.tree.
    void search_data() { GoldenCases::addRows(QStringLiteral(CASES_DIR "/search"), "query", "tree"); }
    void search()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QString query = GoldenCases::readUtf8(input);
        // Takes off only the one line break that ends the file; spaces at the end of a query
        // remain part of it.
        if (query.endsWith(QLatin1Char('\n')))
            query.chop(1);
        QSignalSpy selected(m_panel.get(), &CommandLibrary::commandSelected);
        // The rows share one box, and QLineEdit reports a change only when the text differs.
        // Emptying it first makes each row start from the unfiltered tree, even if its query
        // equals the last one.
        m_search->setText(QString());
        m_search->setText(query);
        COMPARE_GOLDEN(PanelDump::dumpTree(m_tree, true), expected);
        QCOMPARE(selected.count(), 0);
    }

    // Emptying the box shows everything again, collapsed, with the member names undecorated.
    void emptySearchRestoresTheTree()
    {
        QTreeWidgetItem *http = item({QStringLiteral("扩展类库"), QStringLiteral("HTTP类")});
        QVERIFY(http);
        m_search->setText(QStringLiteral("设置代理"));
        // Taken by position, since the decorated text no longer matches a path. The index counts
        // hidden children too and depends on the order in the fixture module.
        QCOMPARE(http->child(3)->text(0), QStringLiteral("设置代理 (HTTP类)"));
        m_search->setText(QStringLiteral("发"));

        // A member named "HTTP类." shows an empty text: its class name is added once, however
        // often it is found again, and taken off when the box is emptied.
        QTreeWidgetItem *bare = http->child(1);
        // The user data holds the full name and is not touched by the decoration, so it proves
        // that child 1 is the intended item although its text cannot.
        QCOMPARE(bare->data(0, Qt::UserRole).toString(), QStringLiteral("HTTP类."));
        m_search->clear();
        QCOMPARE(bare->text(0), QString());
        // Two matching queries with no emptying in between: adding the class name on each search
        // would give " (HTTP类) (HTTP类)".
        m_search->setText(QStringLiteral("HTT"));
        m_search->setText(QStringLiteral("HTTP"));
        QCOMPARE(bare->text(0), QStringLiteral(" (HTTP类)"));
        m_search->clear();
        QCOMPARE(bare->text(0), QString());

        m_search->setText(QStringLiteral("发"));
        m_search->clear();
        COMPARE_GOLDEN(PanelDump::dumpTree(m_tree, false), QStringLiteral(CASES_DIR "/fixture_tree.expected"));
        // Without flags the iterator visits every item at every depth, hidden ones included, so no
        // leftover of a search can escape the two checks.
        QTreeWidgetItemIterator it(m_tree);
        for (; *it; ++it) {
            QVERIFY(!(*it)->isHidden());
            QVERIFY(!(*it)->isExpanded());
        }
    }

    // The three calls build on each other: each one is checked against the expansion and current
    // item left by the call before.
    void showComponentCategoryRevealsOneBranch()
    {
        m_search->clear();
        m_panel->showComponentCategory(QStringLiteral("列表视图"));
        QTreeWidgetItem *listView = item({QStringLiteral("基础支持库"), QStringLiteral("组件类"), QStringLiteral("列表视图")});
        QCOMPARE(m_tree->currentItem(), listView);
        QVERIFY(listView->isExpanded());
        QVERIFY(listView->parent()->isExpanded());
        // The ancestors must be open as well, or the expanded category would stay out of sight.
        QVERIFY(listView->parent()->parent()->isExpanded());
        QVERIFY(!item({QStringLiteral("扩展类库")})->isExpanded());

        // No "组件类/" key: the first key, in name order, that contains the text.
        m_panel->showComponentCategory(QStringLiteral("HTTP"));
        // The group itself, not the class entry of the same text inside it.
        QTreeWidgetItem *group = item({QStringLiteral("扩展类库"), QStringLiteral("HTTP类")});
        QCOMPARE(m_tree->currentItem(), group);
        QVERIFY(group->isExpanded());
        // The branch opened by the first call is closed again, so only the latest one stays open.
        QVERIFY(!listView->isExpanded());

        // Nothing matches: only collapses.
        m_panel->showComponentCategory(QStringLiteral("不存在的组件"));
        QCOMPARE(m_tree->currentItem(), group);
        QVERIFY(!group->isExpanded());
        QVERIFY(!item({QStringLiteral("扩展类库")})->isExpanded());
    }
};

// The generated main() creates the application object before the test object, as widgets require,
// and the panel is destroyed before the application.
QTEST_MAIN(TestCommandLibrary)
#include "tst_commandlibrary.moc"
