#pragma once

#include "DesignComponent.h"

#include <QIcon>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QTreeWidget>
#include <QVariant>
#include <QWidget>

class QLineEdit;
class QMimeData;
class QVBoxLayout;
class ToolBox;

// One row of the palette.
struct ToolBoxEntry
{
    QString displayName;
    QString typeName;
    NQ::ComponentType type = NQ::Window;
    QString category;
    QString description;
    QMap<QString, QVariant> defaultProperties;
};

// The palette's tree: a left-button drag from an entry row carries the entry's kind to the canvas;
// the tree's own item drag never starts.
class DraggableTreeWidget : public QTreeWidget
{
public:
    explicit DraggableTreeWidget(QWidget *parent = nullptr) : QTreeWidget(parent) {}

    QPoint m_dragStartPos;
    ToolBox *m_toolBox = nullptr;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
};

// The component palette: a search box over a tree of four categories whose rows are the kinds the
// form designer creates. A kind reaches the canvas only by drag and drop.
class ToolBox : public QWidget
{
    Q_OBJECT

public:
    // The MIME type of the drag data: the kind's code as decimal digits.
    static const char kMimeType[];
    // The drag data of a kind, as the palette's drag carries it; the caller owns it.
    static QMimeData *makeDragData(NQ::ComponentType type);

    ToolBox();

    void populateComponents();
    void addCategory(const QString &name);
    void addComponentEntry(const QString &category, const ToolBoxEntry &entry);
    void filterComponents(const QString &text);
    static QIcon makeComponentIcon(NQ::ComponentType type);
    static QIcon makeCategoryIcon(const QString &name);

    QLineEdit *searchEdit() const { return m_searchEdit; }
    DraggableTreeWidget *treeWidget() const { return m_treeWidget; }
    // The kind of an entry row; false for a category row or a row of another tree.
    bool entryType(QTreeWidgetItem *item, NQ::ComponentType *type) const;
    NQ::ComponentType selectedType() const { return m_selectedType; }

signals:
    void componentSelected(NQ::ComponentType type);
    void componentDoubleClicked(NQ::ComponentType type);
    void componentDragStarted(NQ::ComponentType type, const QPoint &pos);

private slots:
    void onSearchTextChanged(const QString &text);
    void onItemClicked(QTreeWidgetItem *item, int column);
    void onItemDoubleClicked(QTreeWidgetItem *item, int column);

private:
    void setupUi();

    QVBoxLayout *m_layout = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    DraggableTreeWidget *m_treeWidget = nullptr;
    QMap<QString, QTreeWidgetItem *> m_categoryItems;
    QMap<NQ::ComponentType, ToolBoxEntry> m_entries;
    QMap<QTreeWidgetItem *, NQ::ComponentType> m_itemTypes;
    NQ::ComponentType m_selectedType = NQ::None;
    QString m_searchText;
};
