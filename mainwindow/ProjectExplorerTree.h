#pragma once

#include "ProjectInfo.h"

#include <Qt>

class QTreeWidget;
class QTreeWidgetItem;

// The nodes of the project explorer: what each shows and carries, and how a node is told apart
// for its context menu. The main window fills the tree and reacts to it.
namespace ProjectExplorerTree {

// Data of column 0.
enum Role {
    PathRole = Qt::UserRole,           // project folder, or a file's full path
    KindRole = Qt::UserRole + 1,       // "project_root", "window_folder", "window_group", ...
    WindowNameRole = Qt::UserRole + 2, // the window's base name
};

// Appends one project root with its folders, windows, sources and resources. markActive adds
// "✩" to the name (the active one of several open projects); isActive colours the root.
void addProject(QTreeWidget *tree, const NQ::ProjectInfo &info, bool isActive, bool markActive);

// The node below parent (depth first, in child order) whose cleaned path equals path, by the
// host's rule of letter case; null when none.
QTreeWidgetItem *findProjectTreeItem(QTreeWidgetItem *parent, const QString &path);
// The same over every top-level node of the tree.
QTreeWidgetItem *findProjectTreeItem(QTreeWidget *tree, const QString &path);

// The classes of the context menu, in the order the rules are tried.
enum class NodeClass {
    ProjectRoot,
    SourceFolder,
    WindowFolder,
    ResourceFolder,
    WindowGroup,
    WindowFile,
    WindowCode,
    SourceFile,
    ResourceFile,
    EmptyArea,
    Other,
};
NodeClass classify(const QTreeWidgetItem *node);

// "基础加密", "中等加密", "高级加密", else "未知".
QString protectionLevelText(int level);

} // namespace ProjectExplorerTree
