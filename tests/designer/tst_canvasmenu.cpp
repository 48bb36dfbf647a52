/*
 * Context menus are built for points on a canvas, their entry texts compared, and entries
 * triggered to see what they do to the components. Building a menu can also move the selection,
 * and its entries fit the state at that moment, so the tests build a new one after changing pages
 * or components. Prompts and dialogs that an entry opens are answered by an AnsweringDialogs
 * object, which has to hold its answers before the trigger. The item dialogs hand their result
 * back as JSON text in component properties, and cancelling is checked through the canvas's
 * modified flag, cleared beforehand.
 */
#include "AnsweringDialogs.h"
#include "CanvasFixture.h"
#include "ListViewItemsDialog.h"
#include "TabWidgetComponent.h"
#include "TreeViewItemsDialog.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace CanvasFixture;

namespace {

// A menu's entries as texts, separators as "-", submenus as "name>".
QStringList entries(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->menu() ? action->text() + QLatin1Char('>') : action->text());
    return texts;
}

// The text must match exactly. Null means that no such entry exists, which the tests use to check
// that a command is not offered.
QAction *entry(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Null both when the entry is missing and when it is a plain command without a menu of its own.
QMenu *submenu(QMenu *menu, const QString &text)
{
    QAction *action = entry(menu, text);
    return action ? action->menu() : nullptr;
}

// buildContextMenu takes a point in the view, so the scene point is converted first. The caller
// owns the menu and must keep it while using actions or submenus taken from it; a temporary lasts
// until the end of its statement.
std::unique_ptr<QMenu> menuAt(DesignCanvas &canvas, const QPointF &scenePos)
{
    return std::unique_ptr<QMenu>(canvas.buildContextMenu(canvas.mapFromScene(scenePos)));
}

// The press and release are sent to the button itself, so handlers connected directly to it have
// run when this returns.
void click(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// The right-click menus, their page commands and the list and tree item dialogs they open.
class TestCanvasMenu : public QObject
{
    Q_OBJECT

private slots:
    void tabMenu()
    {
        AnsweringDialogs dialogs;
        DesignCanvas canvas;
        setUp(canvas);
        auto *tabs = qobject_cast<TabWidgetComponent *>(place(canvas, NQ::TabWidget, {100, 100}));
        ComponentWidget *button = place(canvas, NQ::Button, {500, 100});
        // One page is left, the case in which neither deleting nor going to a page is offered.
        tabs->removeTab(1);
        // With the button selected first, the check after the menu is built proves that the right
        // click moved the selection to the tab widget.
        canvas.selectComponent(button, false);
        const QPointF header = tabs->scenePos() + QPointF(20, 10);
        // Later steps rely on this point lying on the first tab: inserting, renaming and deleting
        // act on the tab under the pointer.
        QCOMPARE(tabs->tabAt(tabs->mapFromScene(header)), 0);
        auto menu = menuAt(canvas, header);
        QCOMPARE(canvas.selectedComponents(), QList<ComponentWidget *>{tabs});
        // Only the first four entries are compared, as the general component entries follow them.
        QCOMPARE(entries(menu.get()).mid(0, 4),
                 (QStringList{QStringLiteral("添加标签页"), QStringLiteral("插入标签页"), QStringLiteral("重命名"), QStringLiteral("-")}));
        QVERIFY(!entry(menu.get(), QStringLiteral("删除标签页")) && !submenu(menu.get(), QStringLiteral("转到标签页")));
        QCOMPARE(entries(submenu(menu.get(), QStringLiteral("事件"))), (QStringList{QStringLiteral("单击"), QStringLiteral("双击")}));
        // On the page area: adding is the only page command.
        const QPointF pageArea = tabs->pageRect().translated(tabs->scenePos()).center();
        QCOMPARE(entries(menuAt(canvas, pageArea).get()).mid(0, 2), (QStringList{QStringLiteral("添加标签页"), QStringLiteral("-")}));

        // Renaming through the designer's prompt; a cancelled prompt changes nothing.
        canvas.setModified(false);
        // The answer is set before the trigger because the prompt is answered while trigger()
        // runs.
        dialogs.textAccepted = false;
        entry(menu.get(), QStringLiteral("重命名"))->trigger();
        QCOMPARE(tabs->tabTitle(0), QStringLiteral("页面1"));
        QVERIFY(!canvas.isModified());
        dialogs.textAccepted = true;
        dialogs.textAnswer = QStringLiteral("首页");
        entry(menu.get(), QStringLiteral("重命名"))->trigger();
        QCOMPARE(tabs->tabTitle(0), QStringLiteral("首页"));
        QVERIFY(canvas.isModified());
        QCOMPARE(dialogs.questions.last().title, QStringLiteral("重命标签"));
        // The prompt started from the title the tab had when it opened, 页面1, although the tab is
        // called 首页 by now.
        QCOMPARE(dialogs.questions.last().start.toString(), QStringLiteral("页面1"));

        // Adding on three pages makes 标签4, current; inserting puts it at the pointer's tab.
        tabs->addTab(QStringLiteral("二"));
        tabs->addTab(QStringLiteral("三"));
        entry(menuAt(canvas, header).get(), QStringLiteral("添加标签页"))->trigger();
        QCOMPARE(tabs->tabCount(), 4);
        QCOMPARE(tabs->tabTitle(3), QStringLiteral("标签4"));
        QCOMPARE(tabs->currentIndex(), 3);
        // The earlier menu was built for a single page and has no submenu for going to a page, so
        // a new one is needed.
        menu = menuAt(canvas, header);
        QMenu *go = submenu(menu.get(), QStringLiteral("转到标签页"));
        QCOMPARE(entries(go), (QStringList{QStringLiteral("首页"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("标签4")}));
        QVERIFY(go->actions().at(3)->isChecked());
        // Cleared to show that switching pages is a matter of view and does not count as an edit.
        canvas.setModified(false);
        go->actions().at(1)->trigger();
        QCOMPARE(tabs->currentIndex(), 1);
        QVERIFY(!canvas.isModified());
        // Page 1 is current here while the pointer was on tab 0, so landing at index 0 shows that
        // the current page does not decide the place. The title counts the pages: four existing
        // ones give 标签5.
        entry(menu.get(), QStringLiteral("插入标签页"))->trigger();
        QCOMPARE(tabs->tabTitle(0), QStringLiteral("标签5"));
        QCOMPARE(tabs->currentIndex(), 0);
        // The pointer's tab is now the inserted 标签5. Deleting it takes the count from five back to
        // four and returns 首页 to index 0.
        entry(menuAt(canvas, header).get(), QStringLiteral("删除标签页"))->trigger();
        QCOMPARE(tabs->tabCount(), 4);
        QCOMPARE(tabs->tabTitle(0), QStringLiteral("首页"));
    }

    void componentMenus()
    {
        DesignCanvas canvas;
        ComponentWidget *window = setUp(canvas);
        // No component lies at this point except the main window, so the window itself gets
        // selected and its menu shown.
        auto menu = menuAt(canvas, {400, 400});
        QCOMPARE(canvas.selectedComponents(), QList<ComponentWidget *>{window});
        const QStringList windowEntries = entries(menu.get());
        // A window is not restacked by the user, so the stacking commands are left out of its
        // menu.
        QVERIFY(!windowEntries.contains(QStringLiteral("置于最前")));
        QCOMPARE(windowEntries.last(), QStringLiteral("锁定"));
        const QStringList events = entries(submenu(menu.get(), QStringLiteral("事件")));
        QCOMPARE(events.first(), QStringLiteral("单击"));
        // 单击 must not be listed twice, even though it comes first in the window's longer event
        // list.
        QCOMPARE(events.count(QStringLiteral("单击")), 1);
        QCOMPARE(events.size(), 11);

        QSignalSpy edits(&canvas, &DesignCanvas::editEventRequested);
        QSignalSpy library(&canvas, &DesignCanvas::gotoCommandLibraryRequested);
        // Both kinds offer a single event, and triggering it must report the component together
        // with the event's name.
        for (NQ::ComponentType type : {NQ::ProgressBar, NQ::Slider}) {
            ComponentWidget *component = place(canvas, type, {100, 300});
            menu = menuAt(canvas, component->sceneBoundingRect().center());
            QCOMPARE(entries(submenu(menu.get(), QStringLiteral("事件"))), QStringList{QStringLiteral("值改变")});
            submenu(menu.get(), QStringLiteral("事件"))->actions().first()->trigger();
            QCOMPARE(edits.last().at(0).value<ComponentWidget *>(), component);
            QCOMPARE(edits.last().at(1).toString(), QStringLiteral("值改变"));
            // Removed so that the next kind stands alone at the same place when its menu is built.
            canvas.removeComponent(component, false);
        }
        ComponentWidget *button = place(canvas, NQ::Button, {100, 100});
        menu = menuAt(canvas, {110, 110});
        // The whole menu is compared, so adding, moving or renaming an entry for buttons has to be
        // matched here.
        QCOMPARE(entries(menu.get()),
                 (QStringList{"打开命令库", "-", "事件>", "-", "剪切", "复制", "粘贴", "删除", "-", "置于最前", "置于上层", "置于下层",
                              "置于最后", "-", "锁定"}));
        entry(menu.get(), QStringLiteral("打开命令库"))->trigger();
        // The signal carries 按钮, the name of the kind, without the number that ids such as 按钮1
        // have.
        QCOMPARE(library.last().first().toString(), QStringLiteral("按钮"));

        // A right click inside a selection of three keeps it and offers the group commands.
        ComponentWidget *second = place(canvas, NQ::Button, {300, 100});
        ComponentWidget *third = place(canvas, NQ::Label, {500, 100});
        // False starts a new selection and true adds to it, which leaves three components
        // selected.
        canvas.selectComponent(button, false);
        canvas.selectComponent(second, true);
        canvas.selectComponent(third, true);
        menu = menuAt(canvas, {310, 110});
        QCOMPARE(canvas.selectedComponents().size(), 3);
        // The name doubles as the failure message, so a missing submenu can be told from the
        // others.
        for (const char *name : {"对齐", "尺寸", "布局"})
            QVERIFY2(submenu(menu.get(), QString::fromUtf8(name)), name);
        QCOMPARE(entries(submenu(menu.get(), QStringLiteral("布局"))), (QStringList{"水平布局", "垂直布局", "-", "取消布局"}));
        entry(submenu(menu.get(), QStringLiteral("对齐")), QStringLiteral("顶对齐"))->trigger();
        QCOMPARE(third->pos().y(), 100.0);
        // The same menu serves for switching the layout on and off again, as its entries act on
        // the canvas when triggered.
        entry(submenu(menu.get(), QStringLiteral("布局")), QStringLiteral("水平布局"))->trigger();
        QVERIFY(canvas.isFlexLayoutEnabled());
        entry(submenu(menu.get(), QStringLiteral("布局")), QStringLiteral("取消布局"))->trigger();
        QVERIFY(!canvas.isFlexLayoutEnabled());

        // The empty area: paste and select all.
        DesignCanvas empty;
        // This canvas does not go through setUp and holds no component, so the point hits nothing.
        empty.resize(400, 300);
        empty.show();
        QCOMPARE(entries(menuAt(empty, {50, 50}).get()), (QStringList{"粘贴", "-", "全选"}));
    }

    void listViewItems()
    {
        AnsweringDialogs dialogs;
        DesignCanvas canvas;
        setUp(canvas);
        ComponentWidget *list = place(canvas, NQ::ListView, {100, 100});
        // Invalid values stand for a list that was never edited. Accepting the dialog then stores
        // one default column of width 100 and an empty item list.
        list->setComponentProperty("listViewHeaders", QVariant());
        list->setComponentProperty("listViewItems", QVariant());
        auto menu = menuAt(canvas, list->sceneBoundingRect().center());
        QVERIFY(entry(menu.get(), QStringLiteral("编辑列表项")));
        canvas.setModified(false);
        entry(menu.get(), QStringLiteral("编辑列表项"))->trigger();
        QCOMPARE(dialogs.questions.last().title, QStringLiteral("设置列表视图项目"));
        // The keys stand in alphabetical order, the order in which QJsonObject keeps them; the
        // text is compared as a whole.
        QCOMPARE(list->componentProperty("listViewHeaders").toString(), QStringLiteral(R"([{"align":0,"title":"列1","width":100}])"));
        QCOMPARE(list->componentProperty("listViewItems").toString(), QStringLiteral("[]"));
        QVERIFY(canvas.isModified());

        // Widths below 20 are stored as 100; removing the middle header keeps the others' cells.
        list->setComponentProperty("listViewHeaders", QStringLiteral(R"([{"title":"A","width":15},{"title":"B","width":20,"align":2},{"title":"C","width":5}])"));
        list->setComponentProperty("listViewItems", QStringLiteral(R"([["a","b","c"],["x"]])"));
        // The function runs in place of the dialog's own loop, and its return value is the
        // dialog's result. QCOMPARE cannot be used in it, since it leaves by a plain return; an
        // unexpected start is answered with Rejected, so the comparisons that follow fail.
        dialogs.execAnswer = [](QDialog *dialog) {
            auto *edit = qobject_cast<ListViewItemsDialog *>(dialog);
            QTableWidget *headers = edit->m_headerTable;
            // The width still reads 5 in the table: a low width is replaced when the headers are
            // read back, not when they are loaded.
            if (headers->item(2, 1)->text() != QLatin1String("5") || edit->m_itemTable->horizontalHeaderItem(1)->text() != QLatin1String("B"))
                return int(QDialog::Rejected);
            headers->setCurrentCell(0, 0);
            headers->item(0, 0)->setText(QStringLiteral("甲"));
            // The remove button takes the current row, so B must be made current after A has been
            // renamed.
            headers->setCurrentCell(1, 0);
            click(edit->m_removeHeaderButton);
            return int(QDialog::Accepted);
        };
        canvas.editListViewItems(list);
        QCOMPARE(list->componentProperty("listViewHeaders").toString(),
                 QStringLiteral(R"([{"align":0,"title":"甲","width":100},{"align":0,"title":"C","width":100}])"));
        // Column 1 is dropped from each row: a, b, c becomes a, c, while the short row x is filled
        // up with an empty text for C.
        QCOMPARE(list->componentProperty("listViewItems").toString(), QStringLiteral(R"([["a","c"],["x",""]])"));

        // Cancel changes nothing.
        canvas.setModified(false);
        dialogs.execAnswer = [](QDialog *dialog) {
            // A header is added before rejecting, so there is a change in the dialog that must not
            // reach the component.
            click(qobject_cast<ListViewItemsDialog *>(dialog)->m_addHeaderButton);
            return int(QDialog::Rejected);
        };
        canvas.editListViewItems(list);
        QVERIFY(!canvas.isModified());
        QCOMPARE(list->componentProperty("listViewItems").toString(), QStringLiteral(R"([["a","c"],["x",""]])"));
    }

    // Uses the dialog without a canvas, to look at its two tables and at the values it would
    // return.
    void listViewDialog()
    {
        ListViewItemsDialog dialog;
        // The item table has a column to type in even before a header is added by hand.
        dialog.syncItemColumns();
        QCOMPARE(dialog.m_itemTable->columnCount(), 1);
        QCOMPARE(dialog.m_itemTable->horizontalHeaderItem(0)->text(), QStringLiteral("列1"));
        click(dialog.m_addItemButton);
        // A new item is a row of one empty cell, matching the single column.
        QCOMPARE(dialog.items(), QList<QStringList>{QStringList{QString()}});
        click(dialog.m_addHeaderButton);
        click(dialog.m_addHeaderButton);
        QCOMPARE(dialog.m_itemTable->horizontalHeaderItem(1)->text(), QStringLiteral("新列"));
        // Editing a title must rename the item column at once, without another call to
        // syncItemColumns.
        dialog.m_headerTable->item(0, 0)->setText(QStringLiteral("名称"));
        QCOMPARE(dialog.m_itemTable->horizontalHeaderItem(0)->text(), QStringLiteral("名称"));
        // 20 is the lowest width that is kept, and a text that is no number falls back to 100.
        dialog.m_headerTable->item(0, 1)->setText(QStringLiteral("20"));
        dialog.m_headerTable->item(1, 1)->setText(QStringLiteral("宽"));
        const QList<ListViewHeader> headers = dialog.headers();
        QCOMPARE(headers.at(0).width, 20);
        QCOMPARE(headers.at(1).width, 100);
        // An alignment outside the offered choices selects nothing instead of the nearest one. The
        // combo box has no parent here, so the test deletes it.
        std::unique_ptr<QComboBox> outOfRange(ListViewItemsDialog::createAlignCombo(7));
        QCOMPARE(outOfRange->currentIndex(), -1);
    }

    void treeViewItems()
    {
        AnsweringDialogs dialogs;
        DesignCanvas canvas;
        setUp(canvas);
        ComponentWidget *tree = place(canvas, NQ::TreeView, {100, 100});
        // Blanks count as no nodes, and the dialog must open with an empty tree; the function
        // below rejects otherwise.
        tree->setComponentProperty("treeViewItems", QStringLiteral("  "));
        auto menu = menuAt(canvas, tree->sceneBoundingRect().center());
        dialogs.execAnswer = [](QDialog *dialog) {
            auto *edit = qobject_cast<TreeViewItemsDialog *>(dialog);
            if (edit->m_tree->topLevelItemCount() != 0)
                return int(QDialog::Rejected);
            // The child goes under the node that the first click made, so adding a root has to
            // make it current.
            click(edit->m_addRootButton);
            click(edit->m_addChildButton);
            return int(QDialog::Accepted);
        };
        entry(menu.get(), QStringLiteral("编辑树节点"))->trigger();
        QCOMPARE(tree->componentProperty("treeViewItems").toString(), QStringLiteral(R"([{"children":[{"text":"新节点"}],"text":"新节点"}])"));

        // An emptied text shows as 新节点 next time; a removed node takes its subtree.
        tree->setComponentProperty("treeViewItems", QStringLiteral(R"([{"text":""},{"text":"b","children":[{"text":"c"},7]}])"));
        dialogs.execAnswer = [](QDialog *dialog) {
            auto *edit = qobject_cast<TreeViewItemsDialog *>(dialog);
            if (edit->m_tree->topLevelItem(0)->text(0) != QStringLiteral("新节点") || edit->m_tree->topLevelItem(1)->childCount() != 1)
                return int(QDialog::Rejected);
            // Removal acts on the current item, so the first node is chosen explicitly; b and its
            // child stay.
            edit->m_tree->setCurrentItem(edit->m_tree->topLevelItem(0));
            click(edit->m_removeButton);
            return int(QDialog::Accepted);
        };
        canvas.editTreeViewItems(tree);
        QCOMPARE(tree->componentProperty("treeViewItems").toString(), QStringLiteral(R"([{"children":[{"text":"c"}],"text":"b"}])"));
        QCOMPARE(TreeViewItemsDialog::nodeToJson(nullptr), QStringLiteral("{}"));

        canvas.setModified(false);
        dialogs.execAnswer = [](QDialog *) { return int(QDialog::Rejected); };
        canvas.editTreeViewItems(tree);
        QVERIFY(!canvas.isModified());
    }
};

// Generates main() with a QApplication, which widgets need. The moc file is included below because
// the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestCanvasMenu)
#include "tst_canvasmenu.moc"
