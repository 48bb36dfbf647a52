/*
 * Fills the project tree and later tells its nodes apart. addProject hangs the folders for
 * sources, windows and resources below one root and keeps a path, a kind and a window name in the
 * data of column 0. findProjectTreeItem searches by that path, while classify works mainly from
 * the kind. The source and resource folders carry no kind, so classify knows them by their
 * displayed text. A change to a text or a kind here must therefore be made on both the writing and
 * the reading side.
 */
#include "ProjectExplorerTree.h"

#include "DarkStyle.h"
#include "DesktopShell.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTreeWidget>

namespace ProjectExplorerTree {

namespace {

// These texts are identity as well as label: addProject shows them and classify compares node
// texts with them. They hold UTF-8 bytes, so each use goes through QString::fromUtf8.
const char sourceFolderText[] = "源代码";
const char resourceFolderText[] = "资源";

// The constructor appends the node as the last child of parent, which then owns it; the order of
// calls is the order shown.
QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const QString &text, const char *icon)
{
    auto *item = new QTreeWidgetItem(parent);
    item->setText(0, text);
    item->setIcon(0, QIcon(QString::fromUtf8(icon)));
    return item;
}

// An item can be expanded only once it belongs to a tree, so parent must already hang in one.
// addProject ensures this by creating the root on the tree first.
QTreeWidgetItem *addFolder(QTreeWidgetItem *parent, const QString &text, const char *icon)
{
    QTreeWidgetItem *item = addNode(parent, text, icon);
    item->setExpanded(true);
    return item;
}

// Meant for a newly made root: the inactive branch sets only the text colour and relies on no
// background having been set before.
void colourRoot(QTreeWidgetItem *root, bool isActive)
{
    QFont font = root->font(0);
    font.setBold(isActive);
    root->setFont(0, font);
    if (isActive) {
        root->setForeground(0, QBrush(DarkStyle::colour("activeProjectText")));
        root->setBackground(0, QBrush(DarkStyle::colour("activeProjectBackground")));
    } else {
        root->setForeground(0, QBrush(DarkStyle::colour("inactiveProjectText")));
    }
}

// "source/B.nc" when it exists or is listed, else "src/B.nc" under the same test; else "".
QString windowCodePath(const NQ::ProjectInfo &info, const QString &windowName)
{
    // For window "Main" in "/p" this tries "/p/source/Main.nc" first and "/p/src/Main.nc" second.
    // The lookup in the list compares the relative entry exactly, so "source/main.nc" in the list
    // does not count for "Main".
    for (const QString &folder : {QStringLiteral("source/"), QStringLiteral("src/")}) {
        const QString entry = folder + windowName + QStringLiteral(".nc");
        const QString path = info.projectDir + QLatin1Char('/') + entry;
        if (QFileInfo::exists(path) || info.sourceFiles.contains(entry))
            return path;
    }
    return QString();
}

} // namespace

QString protectionLevelText(int level)
{
    switch (level) {
    case 1:
        return QStringLiteral("基础加密");
    case 2:
        return QStringLiteral("中等加密");
    case 3:
        return QStringLiteral("高级加密");
    default:
        return QStringLiteral("未知");
    }
}

void addProject(QTreeWidget *tree, const NQ::ProjectInfo &info, bool isActive, bool markActive)
{
    // Every path below is the project folder plus "/" plus a relative name; with an empty folder
    // "src/a.nc" would turn into "/src/a.nc".
    if (info.projectDir.isEmpty())
        return;
    const QString dir = info.projectDir;
    auto *root = new QTreeWidgetItem(tree);
    // The star goes into the shown text only, so the node text is not a reliable project name; the
    // folder in PathRole identifies the project.
    root->setText(0, markActive ? info.name + QStringLiteral("✩") : info.name);
    root->setIcon(0, QIcon(QStringLiteral(":/icons/file_nqproj.svg")));
    root->setExpanded(true);
    root->setData(0, PathRole, dir);
    root->setData(0, KindRole, QStringLiteral("project_root"));
    colourRoot(root, isActive);

    const QStringList windows = info.windowFileList();
    // A window's code file shows under its window, not under the sources.
    QSet<QString> windowCode;
    for (const QString &window : windows) {
        // baseName stops at the first dot: "ui/Main.nui" gives "Main", which reserves
        // "source/Main.nc" and "src/Main.nc". Both go in without a look at the disk, since the set
        // only serves to skip list entries.
        const QString base = QFileInfo(window).baseName();
        windowCode.insert(QStringLiteral("source/") + base + QStringLiteral(".nc"));
        windowCode.insert(QStringLiteral("src/") + base + QStringLiteral(".nc"));
    }

    if (!info.sourceFiles.isEmpty()) {
        // Made before the entries are filtered, so a project whose sources all belong to windows
        // still shows this folder, without children.
        QTreeWidgetItem *folder = addFolder(root, QString::fromUtf8(sourceFolderText), ":/icons/code.png");
        for (const QString &file : info.sourceFiles) {
            if (windowCode.contains(file))
                continue;
            QString text = QFileInfo(file).fileName();
            QString toolTip;
            // The mark changes only the label and tool tip; path and kind stay those of an
            // ordinary source file.
            if (file == info.globalVarsFile) {
                text += QStringLiteral(" [全局变量]");
                toolTip = QStringLiteral("全局变量文件 - 自动引用，无需手动导入");
            } else if (file == info.globalConstFile) {
                text += QStringLiteral(" [全局常量]");
                toolTip = QStringLiteral("全局常量文件 - 自动引用，无需手动导入");
            }
            QTreeWidgetItem *node = addNode(folder, text, ":/icons/file_nc.svg");
            node->setData(0, PathRole, dir + QLatin1Char('/') + file);
            node->setData(0, KindRole, QStringLiteral("source_file"));
            if (!toolTip.isEmpty())
                node->setToolTip(0, toolTip);
        }
    }

    if (!windows.isEmpty()) {
        QTreeWidgetItem *folder = addFolder(root, QStringLiteral("窗口"), ":/icons/design.png");
        folder->setData(0, KindRole, QStringLiteral("window_folder"));
        for (const QString &window : windows) {
            const QString name = QFileInfo(window).baseName();
            const bool isMain = window == info.mainWindowFile;
            // The main window mark wins: a window that is both main and startup window shows only
            // "[主窗]".
            const bool isStartup = !isMain && window == info.startupWindowFile;
            QString text = name;
            if (isMain)
                text += QStringLiteral(" [主窗]");
            else if (isStartup)
                text += QStringLiteral(" [启动]");
            // The label may carry a mark, so the plain name is kept in WindowNameRole. The group
            // gets no path; a search by path finds the file nodes below it instead.
            QTreeWidgetItem *group = addFolder(folder, text, ":/icons/design.png");
            group->setData(0, KindRole, QStringLiteral("window_group"));
            group->setData(0, WindowNameRole, name);
            if (isMain)
                group->setToolTip(0, QStringLiteral("主窗口 - 程序的主界面"));
            else if (isStartup)
                group->setToolTip(0, QStringLiteral("启动窗口 - 程序启动时首先显示"));

            // The ending decides icon and tool tip only. Both forms get the kind "window_file", so
            // classify does not separate them.
            const bool xml = window.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive);
            QTreeWidgetItem *fileNode =
                addNode(group, QFileInfo(window).fileName(), xml ? ":/icons/code.png" : ":/icons/file_nui.svg");
            fileNode->setData(0, PathRole, dir + QLatin1Char('/') + window);
            fileNode->setData(0, KindRole, QStringLiteral("window_file"));
            fileNode->setData(0, WindowNameRole, name);
            fileNode->setToolTip(0, xml ? QStringLiteral("双击用编辑器打开 XML") : QStringLiteral("双击打开界面设计器"));

            // A code file that is listed but absent from the disk still gets its node; without
            // either, the group holds just the window file.
            const QString codePath = windowCodePath(info, name);
            if (!codePath.isEmpty()) {
                QTreeWidgetItem *codeNode = addNode(group, name + QStringLiteral(".nc"), ":/icons/file_nc.svg");
                codeNode->setData(0, PathRole, codePath);
                codeNode->setData(0, KindRole, QStringLiteral("window_code"));
                codeNode->setData(0, WindowNameRole, name);
                codeNode->setToolTip(0, QStringLiteral("双击打开代码编辑"));
            }
        }
    }

    if (!info.resourceFiles.isEmpty()) {
        QTreeWidgetItem *folder = addFolder(root, QString::fromUtf8(resourceFolderText), ":/icons/open_file.png");
        for (const QString &file : info.resourceFiles) {
            QTreeWidgetItem *node = addNode(folder, QFileInfo(file).fileName(), ":/icons/open_file.png");
            // No kind is set here; classify recognises a resource by the text of its parent
            // folder.
            node->setData(0, PathRole, dir + QLatin1Char('/') + file);
        }
    }

    if (info.encryptSource)
        root->setToolTip(0, QStringLiteral("源代码保护: %1").arg(protectionLevelText(info.encryptLevel)));
}

QTreeWidgetItem *findProjectTreeItem(QTreeWidgetItem *parent, const QString &path)
{
    if (!parent)
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem *child = parent->child(i);
        // Only the stored path is cleaned, so the caller must pass a clean one: "/p/x/../a.nc"
        // never matches a node for "/p/a.nc". An empty path equals the first node that carries
        // none.
        if (QDir::cleanPath(child->data(0, PathRole).toString()).compare(path, DesktopShell::pathCaseSensitivity()) == 0)
            return child;
        // The child itself was tested before its subtree, so an outer node wins over a deeper one
        // with the same path.
        if (QTreeWidgetItem *found = findProjectTreeItem(child, path))
            return found;
    }
    return nullptr;
}

QTreeWidgetItem *findProjectTreeItem(QTreeWidget *tree, const QString &path)
{
    // The top-level nodes are tested here because the recursive search looks only below the node
    // it is given. When two projects hold the same path, the upper one in the tree wins.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = tree->topLevelItem(i);
        if (QDir::cleanPath(top->data(0, PathRole).toString()).compare(path, DesktopShell::pathCaseSensitivity()) == 0)
            return top;
        if (QTreeWidgetItem *found = findProjectTreeItem(top, path))
            return found;
    }
    return nullptr;
}

NodeClass classify(const QTreeWidgetItem *node)
{
    // No node means the click hit the free area of the tree.
    if (!node)
        return NodeClass::EmptyArea;
    const QString text = node->text(0);
    const QString path = node->data(0, PathRole).toString();
    const QString kind = node->data(0, KindRole).toString();
    // All conditions are evaluated while the table is built, before any rule is chosen. Each one
    // must therefore hold up for every node, which is why the last tests parent() first: a root
    // has none.
    const struct
    {
        bool holds;
        NodeClass nodeClass;
    } rules[] = {
        {kind == QLatin1String("project_root"), NodeClass::ProjectRoot},
        {text == QString::fromUtf8(sourceFolderText), NodeClass::SourceFolder},
        {kind == QLatin1String("window_folder"), NodeClass::WindowFolder},
        {text == QString::fromUtf8(resourceFolderText), NodeClass::ResourceFolder},
        {kind == QLatin1String("window_group"), NodeClass::WindowGroup},
        {kind == QLatin1String("window_file"), NodeClass::WindowFile},
        {kind == QLatin1String("window_code"), NodeClass::WindowCode},
        {kind == QLatin1String("source_file")
             || (!path.isEmpty() && (path.endsWith(QLatin1String(".nc")) || path.endsWith(QLatin1String(".npp")))),
         NodeClass::SourceFile},
        {node->parent() && node->parent()->text(0) == QString::fromUtf8(resourceFolderText), NodeClass::ResourceFile},
    };
    // The first rule that holds wins, so the order matters. A window's code node has a path ending
    // in ".nc" and would also satisfy the source rule; it becomes WindowCode only because that
    // rule stands earlier.
    for (const auto &rule : rules) {
        if (rule.holds)
            return rule.nodeClass;
    }
    return NodeClass::Other;
}

} // namespace ProjectExplorerTree
