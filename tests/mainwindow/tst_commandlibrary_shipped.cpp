// The command-library panel on the shipped command list and modules. The shipped data keeps
// growing, so this checks structure and order rather than counts.

#include "BuiltinCommandCatalogue.h"
#include "CommandLibrary.h"
#include "StdlibLoader.h"

#include <QLineEdit>
#include <QSet>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Builds one command panel from the shipped catalogue and module loader, then reads its tree
// widget and compares the items with what the loader and panel report. The setup slot fills the
// shared panel and tree pointers once, and Qt Test runs it before the other slots. Those slots all
// read that same tree, so a filter left in the search box would show up in whichever slot ran
// next. The free helpers walk items by their column 0 text.
QStringList childTexts(QTreeWidgetItem *item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts.append(item->child(i)->text(0));
    return texts;
}

// A null item gives nullptr, so calls can be nested and one check on the result covers a missing
// parent too. With duplicate texts the first one wins.
QTreeWidgetItem *child(QTreeWidgetItem *item, const QString &text)
{
    for (int i = 0; item && i < item->childCount(); ++i) {
        if (item->child(i)->text(0) == text)
            return item->child(i);
    }
    return nullptr;
}

void collectLeaves(QTreeWidgetItem *item, QList<QTreeWidgetItem *> *leaves)
{
    if (item->childCount() == 0)
        leaves->append(item);
    for (int i = 0; i < item->childCount(); ++i)
        collectLeaves(item->child(i), leaves);
}

} // namespace

class TestCommandLibraryShipped : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the panel goes before the loader it was built
    // with.
    StdlibLoader m_loader;
    std::unique_ptr<CommandLibrary> m_panel;
    // Found inside the panel and owned by it; never delete it here.
    QTreeWidget *m_tree = nullptr;

private slots:
    void initTestCase()
    {
        m_panel.reset(new CommandLibrary(m_loader, BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath())));
        m_tree = m_panel->findChild<QTreeWidget *>();
        QVERIFY(m_tree);
        // Nobody loaded the library before the panel: the panel did.
        QVERIFY(m_loader.isLoaded());
    }

    void topItemsAreTheBuiltinListThenVisibleModulesByName()
    {
        QStringList expected{QStringLiteral("基础支持库")};
        QSet<QString> withCommands;
        for (const StdlibCommandInfo &record : m_loader.allCommands())
            withCommands.insert(record.module);
        // The loop doesn't sort: the expected order is the one modules() returns. Modules are
        // matched by name but listed by displayName.
        for (const ModuleInfo &module : m_loader.modules()) {
            if (!module.hidden && withCommands.contains(module.name))
                expected.append(module.displayName);
        }
        // With the built-in entry alone, the comparison would prove nothing about modules.
        QVERIFY(expected.size() > 1);
        QStringList actual;
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
            actual.append(m_tree->topLevelItem(i)->text(0));
        QCOMPARE(actual, expected);
    }

    void builtinCategoriesStandInTheirOrder()
    {
        QTreeWidgetItem *top = m_tree->topLevelItem(0);
        const QStringList texts = childTexts(top);
        const int constants = texts.indexOf(QStringLiteral("系统常量"));
        const int components = texts.indexOf(QStringLiteral("组件类"));
        // Above 0 rather than merely found, because the next line reads the entry before it.
        QVERIFY(constants > 0);
        QCOMPARE(texts.at(constants - 1), QStringLiteral("音频操作"));
        // If 系统常量 is at index 7, 音频操作 is at 6, 组件类 at 8, and the remainder checked below starts at
        // 9.
        QCOMPARE(components, constants + 1);
        // Compares whole entries, so the path 加密解密/哈希算法 doesn't count as a match.
        QVERIFY(!texts.contains(QStringLiteral("加密解密")));

        // After 组件类 only categories outside the fixed order, by name, with their whole path.
        const QStringList rest = texts.mid(components + 1);
        QVERIFY(rest.contains(QStringLiteral("剪贴板")));
        QVERIFY(rest.contains(QStringLiteral("加密解密/哈希算法")));
        QStringList sorted = rest;
        // QString's < compares UTF-16 code units, not pinyin or locale order.
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(rest, sorted);

        // A component's sub-category ("列表视图" → "事件") follows the component's own commands.
        QTreeWidgetItem *componentGroup = child(top, QStringLiteral("组件类"));
        QVERIFY(componentGroup);
        for (int i = 0; i < componentGroup->childCount(); ++i) {
            QTreeWidgetItem *component = componentGroup->child(i);
            // Turns true at the first child that has children; command, category, command would
            // fail at the third.
            bool inSubCategories = false;
            for (int j = 0; j < component->childCount(); ++j) {
                const bool isCategory = component->child(j)->childCount() > 0;
                QVERIFY2(isCategory || !inSubCategories, qPrintable(component->text(0)));
                inSubCategories = inSubCategories || isCategory;
            }
        }
        QVERIFY(child(child(componentGroup, QStringLiteral("窗口")), QStringLiteral("窗口.居中")));
    }

    // Every leaf is a command the panel can hand over; commands stand in name order.
    void everyLeafIsAKnownCommand()
    {
        QList<QTreeWidgetItem *> leaves;
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
            collectLeaves(m_tree->topLevelItem(i), &leaves);
        // A floor, not an exact count; an empty list would let the loop below pass unchecked.
        QVERIFY(leaves.size() > 500);
        for (QTreeWidgetItem *leaf : qAsConst(leaves)) {
            // The lookup key is the item's user data, not its visible text.
            const QString name = leaf->data(0, Qt::UserRole).toString();
            QVERIFY2(!m_panel->commandInfo(name).name.isEmpty(), qPrintable(leaf->text(0)));
            QVERIFY(!leaf->toolTip(0).isEmpty());
        }
        QTreeWidgetItem *text = child(m_tree->topLevelItem(0), QStringLiteral("文本函数"));
        QVERIFY(text);
        const QStringList names = childTexts(text);
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(names, sorted);
    }

    void searchFindsByInitials()
    {
        auto *search = m_panel->findChild<QLineEdit *>();
        // The letters are the pinyin initials of 打开文件对话框 (da kai wen jian dui hua kuang). 保存文件对话框
        // starts with b, c, so it must be hidden.
        search->setText(QStringLiteral("dkwjdhk"));
        QTreeWidgetItem *dialogs = child(m_tree->topLevelItem(0), QStringLiteral("文件对话框"));
        QVERIFY(dialogs);
        QVERIFY(!dialogs->isHidden());
        QVERIFY(dialogs->isExpanded());
        QTreeWidgetItem *open = child(dialogs, QStringLiteral("打开文件对话框"));
        QVERIFY(open && !open->isHidden());
        QVERIFY(child(dialogs, QStringLiteral("保存文件对话框"))->isHidden());
        // Clearing must undo the filter: the category collapses and its hidden row returns.
        search->clear();
        QVERIFY(!dialogs->isExpanded());
        QVERIFY(!child(dialogs, QStringLiteral("保存文件对话框"))->isHidden());
    }
};

QTEST_MAIN(TestCommandLibraryShipped)
#include "tst_commandlibrary_shipped.moc"
