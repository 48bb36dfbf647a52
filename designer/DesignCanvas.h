#pragma once

#include "ComponentWidget.h"
#include "DesignComponent.h"
#include "DesignDocument.h"
#include "UnreadFileGuard.h"

#include <QGraphicsView>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

class QGraphicsScene;
class QMenu;
class QRubberBand;
class QUndoStack;
class TabWidgetComponent;

namespace NQ {
struct UiDocument;
}

// The form designer's editing surface: one window document (a ".nui" file) as a scene of
// component items. The canvas owns the scene, the selection, the undo history, the modified flag
// and the current path; it reports every change through its signals and never talks to the
// property panel itself.
//
// Scene positions: a component's "x" and "y" and its record hold scene coordinates, also on a tab
// page or in a layout; a window's record holds its item position. The top 30 units of a window
// are its title bar, left out of its "height" and of the canvas size.
class DesignCanvas : public QGraphicsView, public DesignDocument
{
    Q_OBJECT

public:
    enum DragMode { DragNone = 0, DragSelect = 1, DragMove = 2, DragResize = 3, DragPan = 4 };
    enum ResizeEdge { EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8 };

    explicit DesignCanvas(QWidget *parent = nullptr);
    ~DesignCanvas() override;

    // Components. addComponent names, places (snapped, kept in the client area, beside the other
    // windows for a window) and announces a new component; addComponentFromData builds one from a
    // record as it is and announces nothing. Both give null for a kind without a component class.
    ComponentWidget *addComponent(int type, const QPoint &viewPos);
    ComponentWidget *addComponentFromData(const NQ::DesignComponent &data);
    // The main window is never removed. A layout takes its children with it, children first.
    void removeComponent(ComponentWidget *component, bool withUndo);
    void deleteSelected() override;
    // Empties the document; the undo history goes with it.
    void clearAll();

    // Selection, in the order of selection.
    void selectComponent(ComponentWidget *component, bool addToSelection);
    void clearSelection();
    void selectAll();

    // Hit tests, in view coordinates: the component under a point (the interior of a horizontal or
    // vertical layout lets the components inside be hit), and the ResizeEdge flags of its handle
    // under a point (0 for none; a window has only its right, bottom and corner handles).
    ComponentWidget *componentAt(const QPoint &viewPos) const;
    int resizeHandleAt(ComponentWidget *component, const QPoint &viewPos) const;

    // The default name of a new component of a kind: its prefix and the smallest number that no
    // component of the kind on this canvas, nor an id of otherWindowIds, uses ("主窗口" for the
    // first window).
    QString uniqueComponentName(NQ::ComponentType type) const;

    void setZoom(double level);
    double zoomLevel() const { return m_zoomLevel; }
    void setModified(bool modified);
    bool isModified() const override { return m_modified; }
    // The main window's client size; writes it into the main window component too.
    void setCanvasSize(int width, int height);
    int canvasWidth() const { return m_canvasWidth; }
    int canvasHeight() const { return m_canvasHeight; }
    int gridSize() const { return m_gridSize; }

    QList<ComponentWidget *> components() const { return m_components; }
    QList<ComponentWidget *> selectedComponents() const { return m_selectedComponents; }
    QUndoStack *undoStack() const override { return m_undoStack; }
    QGraphicsScene *scene() const { return m_scene; }
    QString currentFilePath() const { return m_currentFilePath; }
    // Where save() writes: the window that an empty canvas will become, or none.
    void setCurrentFilePath(const QString &path) { m_currentFilePath = path; }
    // A window component whose "isMainWindow" is true: never removed, pinned at (10, 10).
    static bool isMainWindow(const ComponentWidget *component);
    // The main window component (the first window whose "isMainWindow" is true), or null.
    ComponentWidget *mainWindowComponent() const;
    ComponentWidget *componentById(const QString &id) const;

    // Client area and tab pages.
    QRectF clientAreaRect() const;
    QRectF designAreaRect() const;
    QPointF constrainPosition(ComponentWidget *component, const QPointF &proposed) const;
    TabWidgetComponent *tabWidgetAt(const QPointF &scenePoint) const;
    static void placeInCurrentTabPage(ComponentWidget *component, TabWidgetComponent *tabWidget);
    static void takeOutOfTabWidget(ComponentWidget *component, TabWidgetComponent *tabWidget);

    // The document. toDocument gives the records the writer takes (colours and fonts as texts);
    // toJson the file's text. fromJson and loadFromFile change nothing when the text is no JSON
    // and say why; saveToFile writes whole or not at all and says whether it wrote (a failed
    // write also emits saveFailed).
    NQ::UiDocument toDocument() const;
    QString toJson() const;
    bool fromJson(const QString &text, QString *error = nullptr);
    bool saveToFile(const QString &path, QString *error = nullptr);
    bool save(QString *error = nullptr);
    // Reads through the build's reader (regular files only, size limit, UTF-8 only). A file it
    // refused is not overwritten by a later save unless the user confirms it (unreadGuard()).
    bool loadFromFile(const QString &path, QString *error = nullptr);
    UnreadFileGuard &unreadGuard() override { return m_unreadGuard; }
    // What the reader left out of the last document read (NQ::UiDocument::corrections).
    QStringList loadCorrections() const { return m_loadCorrections; }

    // The design as the main window sees it. The build's records are the ones the canvas writes,
    // read back by the compiler's reader, page children relative to their tab widget.
    NQ::WindowDesigner designer() const override { return NQ::WindowDesigner::Form; }
    QWidget *designView() override { return this; }
    QString documentPath() const override { return m_currentFilePath; }
    bool saveDocument(const QString &path) override;
    void setDocumentPath(const QString &path) override { m_currentFilePath = path; }
    // The window records take the name; the modified mark stays as it was, for the file on disk
    // is given the name by whoever names the window (a rename, or the load that read another).
    void setWindowName(const QString &name) override;
    int selectionCount() const override { return m_selectedComponents.size(); }
    // The focused form canvas keeps Undo and Redo even with nothing to take back.
    bool takesUndo(bool) const override { return true; }
    bool alignSelection(Alignment how) override { return alignByName(this, how); }
    QList<NQ::DesignComponent> buildRecords() const override;

    // Undo commands find their components by a key that is unique on this canvas for its whole
    // life (never saved), so a command never acts on a component that is gone: 0 for none.
    quint64 componentKey(ComponentWidget *component) const;
    ComponentWidget *componentForKey(quint64 key) const;
    // Gives a rebuilt component the key of the one it replaces (undoing a removal).
    void setComponentKey(ComponentWidget *component, quint64 key);

    // Editing the selection. The clipboard is the canvas's own (records, in selection order); it
    // outlives clearing and loading. Pasted ids are "comp_N" with the next N that no component
    // here nor an id of otherWindowIds uses.
    void cutSelected();
    void copySelected();
    void paste();
    QList<NQ::DesignComponent> clipboard() const { return m_clipboard; }
    // Stacking leaves windows alone and never goes below 0.
    void bringToFront();
    void bringForward();
    void sendBackward();
    void sendToBack();
    void toggleLockSelected();
    // Alignments take two or more selected components and record one undoable move.
    void alignLeft();
    void alignRight();
    void alignTop();
    void alignBottom();
    void alignHCenter();
    void alignVCenter();
    // Sizes of the first selected component, to two or more.
    void sameWidth();
    void sameHeight();
    void sameSize();

    // Flex layout: the first window (once its "flexLayout" is on) and the horizontal and vertical
    // layout components lay out their children; a pass writes positions, sizes and "x", "y",
    // "width" and "height" back, without undo.
    bool isFlexLayoutEnabled() const;
    void applyFlexLayouts();
    void makeHorizontalLayout();
    void makeVerticalLayout();
    // Frees a layout's children where they are shown and removes the layout (undoable).
    void breakLayout(ComponentWidget *layout);

    // The right-click menu for a view position, as contextMenuEvent runs it; the caller owns it.
    // Building it selects as a right click does.
    QMenu *buildContextMenu(const QPoint &viewPos);
    void editListViewItems(ComponentWidget *component);
    void editTreeViewItems(ComponentWidget *component);

    // Ids of the project's other windows: their numbers are taken for new default names.
    QSet<QString> otherWindowIds;
    // While set, applyFlexLayouts does nothing: a command building a container lays out once, when
    // the container and its children are complete.
    bool flexLayoutSuspended = false;

signals:
    void componentSelected(ComponentWidget *component);
    void componentDeselected(ComponentWidget *component);
    void selectionChanged();
    void componentAdded(ComponentWidget *component);
    void componentRemoved(const QString &componentId);
    void componentMoved(ComponentWidget *component);
    void componentResized(ComponentWidget *component);
    void componentPropertyChanged(ComponentWidget *component, const QString &property, const QVariant &value);
    void modificationChanged(bool modified);
    // The file could not be written (a full disk, no permission): the old file and the modified
    // flag are kept; reason is the system's.
    void saveFailed(const QString &path, const QString &reason);
    void zoomLevelChanged(double level);
    void contextMenuRequested(const QPoint &pos);
    void editEventRequested(ComponentWidget *component, const QString &eventName);
    void gotoCommandLibraryRequested(const QString &componentTypeName);
    void uiLoaded();
    // A file was loaded without what would have broken it; the lines say what was left out.
    void documentCorrected(const QString &path, const QStringList &corrections);

public slots:
    void onSceneSelectionChanged();
    void onComponentMoved();
    void onComponentResized();
    void onComponentCutRequested(ComponentWidget *component);
    void onComponentCopyRequested(ComponentWidget *component);
    void onComponentDeleteRequested(ComponentWidget *component);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    // Marks the flex containers: their padding bands and a layout's direction arrow.
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    // Puts a component into the scene and the list, gives it a key and connects it.
    void adopt(ComponentWidget *component);
    bool isLive(ComponentWidget *component) const;
    // The rectangle a drag keeps the selection inside.
    QRectF moveBounds() const;
    qreal snap(qreal value) const;
    void markSelected(ComponentWidget *component);
    void finishMove();
    void finishResize();
    void finishRubberBand();
    void updateHoverCursor(const QPoint &viewPos);
    // Where a new window stands: beside the rightmost window, or at (10, 10) as the first.
    QPointF nextWindowPosition(bool *first) const;
    // The live selected components, null and removed ones dropped from the selection.
    QList<ComponentWidget *> liveSelection();
    void align(qreal (*reference)(const QList<ComponentWidget *> &), QPointF (*place)(ComponentWidget *, qreal));
    void resizeSelection(bool width, bool height);
    void restack(qreal (*newZ)(qreal own, qreal top));
    QString nextPasteId();
    void applyFlexLayout(ComponentWidget *container, const QList<ComponentWidget *> &snapshot,
                         QSet<ComponentWidget *> &laidOut);
    // With the flex layout on, the list order follows the positions along the window's direction.
    void reorderForFlex();
    void makeLayout(const QString &direction);
    QMenu *buildTabMenu(TabWidgetComponent *tabWidget, const QPoint &viewPos);

    bool m_applyingFlexLayout = false;
    bool m_breakingLayout = false;
    QGraphicsScene *m_scene = nullptr;
    QRubberBand *m_rubberBand = nullptr;
    QList<ComponentWidget *> m_components;
    QList<ComponentWidget *> m_selectedComponents;
    int m_canvasWidth = 800;
    int m_canvasHeight = 600;
    const int m_gridSize = 4;
    const bool m_snapToGrid = true;
    double m_zoomLevel = 1.0;
    QUndoStack *m_undoStack = nullptr;
    DragMode m_dragMode = DragNone;
    QPoint m_dragStartPos;
    QPoint m_lastMousePos;
    int m_resizeHandle = 0;
    QRectF m_resizeStartRect;
    ComponentWidget *m_resizeTarget = nullptr;
    // Where each selected component stood in the scene when a move began.
    QMap<ComponentWidget *, QPointF> m_dragStartScenePositions;
    int m_pasteCounter = 0;
    bool m_modified = false;
    QString m_currentFilePath;
    UnreadFileGuard m_unreadGuard;
    QStringList m_loadCorrections;
    // Flex passes after a load, until they move nothing.
    void layOutUntilSettled();
    QList<NQ::DesignComponent> m_clipboard;

    quint64 m_nextKey = 1;
    QHash<ComponentWidget *, quint64> m_keyOf;
    QHash<quint64, ComponentWidget *> m_byKey;
};
