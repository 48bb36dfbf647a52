#pragma once

#include "NQWinKinds.h"

#include <QMap>
#include <QPoint>
#include <QTreeWidget>
#include <QWidget>

#include <functional>

class NQWinToolBox;
class QDrag;
class QLineEdit;
class QMimeData;
class QVBoxLayout;

// The entry tree of the toolbox: a left-button move beyond the start-drag distance from an entry
// starts a drag of its kind; the tree never starts a drag of its own.
class NQWinDraggableTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit NQWinDraggableTree(NQWinToolBox *toolBox, QWidget *parent = nullptr);

    // How a drag runs: the default is QDrag::exec with the copy action. A replacement does what
    // the drop would (or nothing) and returns the action taken.
    using DragRunner = std::function<Qt::DropAction(QDrag *drag)>;
    static void setDragRunner(DragRunner runner);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint m_dragStartPos;
    NQWinToolBox *m_toolBox;
};

// The palette of the self-drawn designer: a search box over the six control kinds. A click
// reports a kind, a double-click asks for a new item of it, a drag carries it to the canvas.
class NQWinToolBox : public QWidget
{
    Q_OBJECT

public:
    NQWinToolBox();
    ~NQWinToolBox() override;

    // The drag data of a kind: "application/x-nqwin-component" holding its decimal digits.
    static QMimeData *makeDragData(NQWinControlType kind);
    static QIcon makeComponentIcon(NQWinControlType kind);

    QLineEdit *searchEdit() const { return m_searchEdit; }
    NQWinDraggableTree *tree() const { return m_tree; }
    // The kind of an entry; false for a category or no item.
    bool kindOf(QTreeWidgetItem *item, NQWinControlType *kind) const;
    // The kind of the last clicked entry; 7 for none.
    int selectedKind() const { return m_selectedKind; }

signals:
    void componentSelected(NQWinControlType type);
    void componentDoubleClicked(NQWinControlType type);

private slots:
    void onSearchChanged(const QString &text);
    void onItemClicked(QTreeWidgetItem *item, int column);
    void onItemDoubleClicked(QTreeWidgetItem *item, int column);

private:
    void setupUi();
    void populateComponents();
    void addComponentEntry(const QString &category, NQWinControlType kind, const QString &text,
                           const QString &tooltip);

    QVBoxLayout *m_layout = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    NQWinDraggableTree *m_tree = nullptr;
    QMap<QString, QTreeWidgetItem *> m_categoryItems;
    QMap<QTreeWidgetItem *, NQWinControlType> m_itemKinds;
    int m_selectedKind = 7;
};
