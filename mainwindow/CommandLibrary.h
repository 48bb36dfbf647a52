#pragma once

#include "CommandInfo.h"

#include <QIcon>
#include <QMap>
#include <QString>
#include <QWidget>

class BuiltinCommandCatalogue;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class StdlibLoader;

// The panel that shows the whole command library as one tree: the built-in command list under
// "基础支持库", then one top-level item per visible standard-library module with its classes,
// members and commands. A search box filters the tree as the user types, also by pinyin initials.
//
// The tree is built once, by the constructor, from the panel view of the built-in command list and
// from the loader's modules (the constructor loads them when nobody has); modules loaded later do
// not reach it. Neither argument is kept.
class CommandLibrary : public QWidget
{
    Q_OBJECT

public:
    CommandLibrary(StdlibLoader &loader, const BuiltinCommandCatalogue &builtinCommands);
    ~CommandLibrary() override;

    // The record stored under the name; failing that, for a name with ".", the record stored under
    // the part after the last "." (so "对象.取左边" finds "取左边"); else an empty record.
    CommandInfo commandInfo(const QString &name) const;
    // Collapses the tree and reveals the commands of a designer component type.
    void showComponentCategory(const QString &typeName);
    // Every record the panel knows, in name order.
    QList<CommandInfo> allCommands() const;

signals:
    void commandSelected(const CommandInfo &info);
    // The first line of the command's syntax.
    void commandDoubleClicked(const QString &commandText);

private slots:
    void onItemClicked(QTreeWidgetItem *item, int column);
    void onItemDoubleClicked(QTreeWidgetItem *item, int column);
    void onSearchTextChanged(const QString &text);

private:
    void buildTree(StdlibLoader &loader);
    static QIcon makeCommandIcon(const QString &kind);
    static QString makeToolTip(const CommandInfo &info);
    int filterItem(QTreeWidgetItem *item, const QString &query);
    void restoreItem(QTreeWidgetItem *item);

    QTreeWidgetItem *addCommandItem(QTreeWidgetItem *parent, const QString &text, const QString &commandName,
                                    const QIcon &icon);
    void revealItem(QTreeWidgetItem *item);

    QVBoxLayout *boxLayout = nullptr;
    QLineEdit *searchEdit = nullptr;
    QTreeWidget *treeWidget = nullptr;
    QMap<QString, CommandInfo> commands;                // every command the panel knows, by name
    QMap<QString, QTreeWidgetItem *> categoryItems;     // category path to the item listing it
};
