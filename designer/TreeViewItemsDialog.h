#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QString>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Edits the node tree of a tree view, stored as the compact JSON text "treeViewItems": an array of
// {"children":[...],"text":"..."} nodes, "children" only where a node has any.
class TreeViewItemsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TreeViewItemsDialog(QWidget *parent = nullptr);

    // A new item for a node and its subtree; an empty text shows as 新节点.
    static QTreeWidgetItem *nodeFromJson(const QJsonObject &node);
    // The compact text of an item's node, "{}" for none.
    static QString nodeToJson(QTreeWidgetItem *item);
    // The tree as the whole "treeViewItems" text, and back (an unreadable text gives no nodes).
    QString toJson() const;
    void setJson(const QString &text);

    QTreeWidget *m_tree = nullptr;
    QPushButton *m_addRootButton = nullptr;
    QPushButton *m_addChildButton = nullptr;
    QPushButton *m_removeButton = nullptr;

public slots:
    void onAddRoot();
    void onAddChild();
    void onRemove();

private:
    void setupUi();
};
