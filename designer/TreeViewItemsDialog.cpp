/*
 * Lets the user edit a tree of named nodes and converts it to and from JSON text. The tree widget
 * holds the only copy of the data: setJson replaces its contents, the buttons and in-place editing
 * change them, and toJson reads whatever is there at that moment. nodeFromJson and nodeObject are
 * the two recursive halves of the conversion and must agree on the keys "text" and "children". OK
 * and Cancel only set the dialog's result; neither touches the tree.
 */
#include "TreeViewItemsDialog.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kNewNode = QStringLiteral("新节点");

// The item belongs to nobody until it is put into a tree or under a parent. Items are not editable
// by default, so without the extra flag the tree's edit triggers would have no effect.
QTreeWidgetItem *newNode(const QString &text)
{
    auto *item = new QTreeWidgetItem(QStringList{text});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

// Recurses through the subtree and writes only the text and the children; other keys present in
// the loaded JSON do not survive a round trip. A node A with one child B gives
// {"children":[{"text":"B"}],"text":"A"}.
QJsonObject nodeObject(QTreeWidgetItem *item)
{
    QJsonObject node{{QStringLiteral("text"), item->text(0)}};
    if (item->childCount() > 0) {
        QJsonArray children;
        for (int i = 0; i < item->childCount(); ++i)
            children.append(nodeObject(item->child(i)));
        node.insert(QStringLiteral("children"), children);
    }
    return node;
}

} // namespace

TreeViewItemsDialog::TreeViewItemsDialog(QWidget *parent) : QDialog(parent)
{
    setupUi();
}

void TreeViewItemsDialog::setupUi()
{
    setWindowTitle(QStringLiteral("设置树形视图项目"));
    resize(500, 400);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("树节点"));
    auto *groupLayout = new QVBoxLayout(group);
    // Created without a parent; adding it to the layout makes it a descendant of the dialog, which
    // then deletes it.
    m_tree = new QTreeWidget;
    m_tree->setColumnCount(1);
    m_tree->setHeaderLabels({QStringLiteral("节点文本")});
    m_tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    groupLayout->addWidget(m_tree);
    auto *row = new QHBoxLayout;
    m_addRootButton = new QPushButton(QStringLiteral("添加根节点"));
    m_addChildButton = new QPushButton(QStringLiteral("添加子节点"));
    m_removeButton = new QPushButton(QStringLiteral("删除"));
    row->addWidget(m_addRootButton);
    row->addWidget(m_addChildButton);
    row->addWidget(m_removeButton);
    row->addStretch();
    groupLayout->addLayout(row);
    layout->addWidget(group);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_addRootButton, &QPushButton::clicked, this, &TreeViewItemsDialog::onAddRoot);
    connect(m_addChildButton, &QPushButton::clicked, this, &TreeViewItemsDialog::onAddChild);
    connect(m_removeButton, &QPushButton::clicked, this, &TreeViewItemsDialog::onRemove);
}

// A missing or non-string text counts as empty too: {"text":5} becomes 新节点, and toJson later
// writes that name out. Children that are not objects are skipped. The caller owns the returned
// item until it inserts it.
QTreeWidgetItem *TreeViewItemsDialog::nodeFromJson(const QJsonObject &node)
{
    const QString text = node.value(QStringLiteral("text")).toString();
    QTreeWidgetItem *item = newNode(text.isEmpty() ? kNewNode : text);
    const QJsonValue children = node.value(QStringLiteral("children"));
    if (children.isArray()) {
        for (const QJsonValue &child : children.toArray()) {
            if (child.isObject())
                item->addChild(nodeFromJson(child.toObject()));
        }
    }
    return item;
}

QString TreeViewItemsDialog::nodeToJson(QTreeWidgetItem *item)
{
    if (!item)
        return QStringLiteral("{}");
    return QString::fromUtf8(QJsonDocument(nodeObject(item)).toJson(QJsonDocument::Compact));
}

QString TreeViewItemsDialog::toJson() const
{
    QJsonArray array;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        array.append(nodeObject(m_tree->topLevelItem(i)));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void TreeViewItemsDialog::setJson(const QString &text)
{
    // Cleared before parsing, so a blank text, a syntax error or a top-level object leaves an
    // empty tree and not the old one.
    m_tree->clear();
    if (text.trimmed().isEmpty())
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return;
    for (const QJsonValue &node : document.array()) {
        if (node.isObject())
            m_tree->addTopLevelItem(nodeFromJson(node.toObject()));
    }
}

void TreeViewItemsDialog::onAddRoot()
{
    QTreeWidgetItem *item = newNode(kNewNode);
    m_tree->addTopLevelItem(item);
    // The new node becomes current, so the next added child goes beneath it.
    m_tree->setCurrentItem(item);
}

// Adds beneath the current node, or at the top level if there is none. The new node becomes
// current, so repeated clicks nest: two clicks on A give A, a child, and a grandchild.
void TreeViewItemsDialog::onAddChild()
{
    QTreeWidgetItem *parent = m_tree->currentItem();
    QTreeWidgetItem *item = newNode(kNewNode);
    if (parent) {
        parent->addChild(item);
        parent->setExpanded(true);
    } else {
        m_tree->addTopLevelItem(item);
    }
    m_tree->setCurrentItem(item);
}

void TreeViewItemsDialog::onRemove()
{
    // Deleting an item also removes it from the tree and deletes its subtree; with no current item
    // this deletes null, which does nothing.
    delete m_tree->currentItem();
}
