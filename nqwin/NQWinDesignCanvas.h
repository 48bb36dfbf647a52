#pragma once

#include "DesignComponent.h"
#include "DesignDocument.h"
#include "NQWinKinds.h"
#include "UnreadFileGuard.h"

#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>

class NQWinComponentWidget;
class QAction;
class QGraphicsScene;
class QMenu;
class QUndoStack;

// The MIME type of a toolbox drag; its payload is the kind in decimal ASCII digits.
extern const char *const kNqwinComponentMimeType;

// The editing surface of the self-drawn designer: one window item and the controls on it. It
// creates, names, selects, aligns and deletes items, and every change it makes to an item goes
// through a command on its undo stack. It loads and saves ".nqwin" window files.
class NQWinDesignCanvas : public QGraphicsView, public DesignDocument
{
    Q_OBJECT

public:
    explicit NQWinDesignCanvas(QWidget *parent = nullptr);
    ~NQWinDesignCanvas() override;

    QUndoStack *undoStack() const override { return m_undoStack; }
    bool isModified() const override { return m_modified; }
    void setModified(bool modified);
    QString filePath() const { return m_filePath; }
    QString currentFilePath() const { return m_filePath; }
    void setFilePath(const QString &path) { m_filePath = path; }
    QGraphicsScene *designScene() const { return m_scene; }
    double zoom() const { return m_zoom; }
    int gridSize() const { return m_gridSize; }
    NQWinComponentWidget *windowItem() const { return m_windowItem; }

    // Every item in creation order, the window included.
    QList<NQWinComponentWidget *> components() const { return m_components; }
    // The selected items in selection order.
    QList<NQWinComponentWidget *> selection() const { return m_selection; }
    QList<NQWinComponentWidget *> selectedItems() const { return m_selection; }

    NQWinComponentWidget *findComponentById(const QString &instanceId) const;
    void connectComponent(NQWinComponentWidget *item);
    // `kind` is an NQWinControlType; null, with nothing changed, for a kind outside 0 to 6.
    NQWinComponentWidget *addComponent(int kind, QPointF point, bool pointIsLocal);
    void removeComponent(NQWinComponentWidget *item);
    void deleteComponentItem(NQWinComponentWidget *item);
    void deleteSelected() override;
    void clear();
    QString nextComponentName(int kind);
    void rebuildNameCounters();
    QPointF findFreePosition(int kind) const;
    void selectComponent(NQWinComponentWidget *item, bool additive);
    void clearSelection();
    // The selected items that are neither windows nor locked, in selection order.
    QList<NQWinComponentWidget *> selectedComponents() const;
    static QRectF boundingRectOf(const QList<NQWinComponentWidget *> &items);
    void setComponentGeometry(NQWinComponentWidget *item, QPointF position, QSizeF size);

    // Item snapshots, as the add and remove commands keep them.
    QJsonObject componentToJson(NQWinComponentWidget *item) const;
    NQWinComponentWidget *componentFromJson(const QJsonObject &snapshot);
    void pushPropertyCommand(NQWinComponentWidget *item, const QString &key, const QVariant &oldValue,
                             const QVariant &newValue);

    // The window file. A failed load or save leaves the canvas, its path and its modified flag as
    // they were.
    // False, with the reason in loadError() and the canvas unchanged, when the file is refused
    // (by the build's reader, or as no JSON object); a later save over that file must be
    // confirmed (unreadGuard()).
    bool loadFromFile(const QString &path);
    QString loadError() const { return m_loadError; }
    UnreadFileGuard &unreadGuard() override { return m_unreadGuard; }
    // False when the file cannot be written; a failed write also emits saveFailed.
    bool saveToFile(const QString &path = QString());
    void save();
    NQWinComponentWidget *createComponentFromJson(const QJsonObject &entry, const QString &coordSpace);

    // The design as the main window sees it. The build's records are the items in the order the
    // file keeps them, topmost first, so that a build sees the window as it will once saved.
    NQ::WindowDesigner designer() const override { return NQ::WindowDesigner::SelfDrawn; }
    QWidget *designView() override { return this; }
    QString documentPath() const override { return m_filePath; }
    bool saveDocument(const QString &path) override { return saveToFile(path); }
    void setDocumentPath(const QString &path) override { m_filePath = path; }
    // The window item takes the name, without a step of the undo history.
    void setWindowName(const QString &name) override;
    int selectionCount() const override { return m_selection.size(); }
    bool alignSelection(Alignment how) override { return alignByName(this, how); }
    QList<NQ::DesignComponent> buildRecords() const override;

    // Build records of window files, without a canvas.
    // The item a right click at a scene point refers to: the topmost control under it, else the
    // window under it, else null.
    NQWinComponentWidget *componentAt(QPointF scenePoint) const;
    // Ends a rubber band at a viewport point and selects the controls it touches.
    void finishRubberBand(QPoint end);
    // The context menu of an item, built and not run; the caller owns it. Null for no item.
    QMenu *createContextMenu(NQWinComponentWidget *item);
    // Builds the context menu, runs it at a global position through the menu hook, deletes it.
    void showContextMenu(NQWinComponentWidget *item, QPoint globalPos);

    // How a context menu runs: the default is QMenu::exec, which triggers the chosen action. A
    // replacement acts as the user would (triggers an action or none) and returns the action.
    using MenuRunner = std::function<QAction *(QMenu *menu, const QPoint &globalPos)>;
    static void setMenuRunner(MenuRunner runner);

    // The background grid over a scene rectangle: a dot every g scene units, a line every 5g.
    static void paintGrid(QPainter *painter, const QRectF &rect, int g);

    static QList<NQ::DesignComponent> componentsFromJson(const QJsonObject &file);
    static void normalizeCoordSpace(QList<NQ::DesignComponent> &records);
    static void applyBuildDefaults(QList<NQ::DesignComponent> &records);

signals:
    void modificationChanged(bool modified);
    void componentSelected(NQWinComponentWidget *comp);
    void componentDeselected(NQWinComponentWidget *comp);
    void selectionChanged();
    void openPropertiesRequested();
    void componentAdded(NQWinComponentWidget *comp);
    void componentRemoved(QString id);
    void editEventRequested(NQWinComponentWidget *comp, QString eventName);
    void gotoCommandLibraryRequested(QString componentTypeName);
    void uiLoaded();
    // The file could not be written (a full disk, no permission): the old file and the modified
    // flag are kept; reason is the system's.
    void saveFailed(QString path, QString reason);

public slots:
    void alignLeft();
    void alignRight();
    void alignHCenter();
    void alignTop();
    void alignBottom();
    void alignVCenter();
    void sameWidth();
    void sameHeight();
    void sameSize();

    void onComponentGeometryCommitted(NQWinComponentWidget *comp, QPointF oldPos, QSizeF oldSize, QPointF newPos,
                                      QSizeF newSize);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    void markModified();
    QPointF snapped(QPointF point) const;
    // Places a control under the window (or in the scene without one) and a window in the scene.
    void placeItem(NQWinComponentWidget *item, QPointF position);
    void alignSelection(const QString &text, const std::function<QPointF(NQWinComponentWidget *, const QRectF &)> &place);
    void sizeSelection(const QString &text, bool width, bool height);
    void keepBackups(const QString &path) const;
    // A snapshot or file entry made into an item: its kind, names, instance id, size and
    // properties, then, once placed, its stacking, handlers and name.
    NQWinComponentWidget *itemFromEntry(const QJsonObject &entry) const;
    void finishItemFromEntry(NQWinComponentWidget *item, const QJsonObject &entry);

    QGraphicsScene *m_scene = nullptr;
    QString m_filePath;
    QString m_loadError;
    UnreadFileGuard m_unreadGuard;
    // Entries of the window file of a kind the canvas has no item for, written back as read.
    QJsonArray m_keptEntries;
    bool m_modified = false;
    int m_gridSize = 10;
    bool m_snapToGrid = true;
    double m_zoom = 1.0;
    NQWinComponentWidget *m_windowItem = nullptr;
    QList<NQWinComponentWidget *> m_components;
    QList<NQWinComponentWidget *> m_selection;
    QMap<int, int> m_nameCounters;
    QUndoStack *m_undoStack = nullptr;
    bool m_panning = false;
    QPoint m_panLastPos;
    bool m_rubberBandActive = false;
    QPoint m_rubberBandStart;
    QPoint m_rubberBandEnd;
    bool m_rubberBandAdditive = false;
    // The grid drawn once into a tile for zooms at which its dots stand a few pixels apart.
    QPixmap m_gridTile;
    double m_gridTileScale = 0;
};
