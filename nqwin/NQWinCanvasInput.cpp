// How the self-drawn canvas answers the user: mouse, wheel, keys, its context menu, drops from the
// toolbox, and the painting of its grid and rubber band.
#include "NQWinDesignCanvas.h"

#include "DarkStyle.h"
#include "NQWinComponentWidget.h"

#include <QAction>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QUndoStack>
#include <QVector>

#include <cmath>

// The data under this type is the component kind as decimal text, which dropEvent parses; a drag
// source has to write the same form.
const char *const kNqwinComponentMimeType = "application/x-nqwin-component";

namespace {

// One Ctrl+wheel event multiplies or divides the zoom by this, so a step in and a step out cancel
// unless a limit cut one short.
const double kZoomStep = 1.15;
const double kZoomMaximum = 5.0;
const double kZoomMinimum = 0.1;
// In viewport pixels. A band counts as a plain click only when both sides are shorter, so a thin
// but long band still selects.
const int kRubberBandMinimum = 4;
const int kStackingFloor = -999;
// Below this many device pixels between grid dots the grid is drawn from a cached tile: at zoom
// 0.1 a full-screen view holds two million dots.
const double kGridDotsPerTilePixel = 4.0;
// About the side of a grid tile in device pixels: large enough that the rounding of its side to
// whole pixels shifts the grid by no more than a pixel or two across a screen.
const double kGridTileSide = 512.0;

const QColor kCanvasBackground(30, 30, 30);
const QColor kGridDot(42, 42, 42);
const QColor kGridLine(48, 48, 48);
const QColor kRubberBand(0, 122, 204);

// Holds the function that shows a context menu. It is a function-local static, so one runner
// serves all canvases, and setMenuRunner assigns through the returned reference.
NQWinDesignCanvas::MenuRunner &menuRunner()
{
    static NQWinDesignCanvas::MenuRunner runner = [](QMenu *menu, const QPoint &globalPos) {
        return menu->exec(globalPos);
    };
    return runner;
}

} // namespace

// Draws dots every g scene units and lines every fifth dot. Both start at a multiple of their
// spacing at or before the edge of rect, so separately painted areas line up: with g = 10, a left
// edge of 23 starts the dots at 20 and one of -3 starts them at -10. The caller must pass g above
// 0, since it is a divisor and the loop step.
void NQWinDesignCanvas::paintGrid(QPainter *painter, const QRectF &rect, int g)
{
    QVector<QPointF> dots;
    const double left = g * std::floor(rect.left() / g);
    const double top = g * std::floor(rect.top() / g);
    for (double x = left; x < rect.right(); x += g) {
        for (double y = top; y < rect.bottom(); y += g)
            dots.append(QPointF(x, y));
    }
    // A cosmetic pen stays one device pixel wide at any zoom, also under the scaling of the tile
    // painter in drawBackground.
    QPen dotPen(kGridDot, 1);
    dotPen.setCosmetic(true);
    painter->setPen(dotPen);
    painter->drawPoints(dots.constData(), dots.size());

    QPen linePen(kGridLine, 1);
    linePen.setCosmetic(true);
    painter->setPen(linePen);
    const int major = 5 * g;
    QVector<QLineF> lines;
    for (double x = major * std::floor(rect.left() / major); x < rect.right(); x += major)
        lines.append(QLineF(x, rect.top(), x, rect.bottom()));
    for (double y = major * std::floor(rect.top() / major); y < rect.bottom(); y += major)
        lines.append(QLineF(rect.left(), y, rect.right(), y));
    painter->drawLines(lines);
}

namespace {

// A drag up or to the left ends before it started; without normalising, the band would have
// negative sides and fail the size test in finishRubberBand.
QRect normalisedBand(QPoint start, QPoint end)
{
    return QRect(start, end).normalized();
}

} // namespace

// An empty runner puts back the default, which blocks in exec until the menu closes, so
// showContextMenu finds something to call.
void NQWinDesignCanvas::setMenuRunner(MenuRunner runner)
{
    menuRunner() = runner ? std::move(runner) : [](QMenu *menu, const QPoint &globalPos) {
        return menu->exec(globalPos);
    };
}

// Finds the topmost component at the point that is not a window. A window is only the fallback,
// returned when nothing else is hit, whatever its place in the stacking order; null means no
// component lies there. The view's transform is passed so that the hit test matches what is shown
// at the current zoom.
NQWinComponentWidget *NQWinDesignCanvas::componentAt(QPointF scenePoint) const
{
    NQWinComponentWidget *window = nullptr;
    const QList<QGraphicsItem *> under = m_scene->items(scenePoint, Qt::IntersectsItemShape, Qt::DescendingOrder,
                                                        transform());
    for (QGraphicsItem *graphicsItem : under) {
        auto *item = dynamic_cast<NQWinComponentWidget *>(graphicsItem);
        if (!item)
            continue;
        if (item->kind() != NQWin::Window)
            return item;
        if (!window)
            window = item;
    }
    return window;
}

void NQWinDesignCanvas::finishRubberBand(QPoint end)
{
    m_rubberBandEnd = end;
    const QRect band = normalisedBand(m_rubberBandStart, end);
    // The press has already cleared the selection unless Ctrl was held, so a click on empty canvas
    // only has to announce the state.
    if (band.width() < kRubberBandMinimum && band.height() < kRubberBandMinimum) {
        emit selectionChanged();
        return;
    }
    // The band is in viewport pixels and the items are in scene units, so it is mapped before
    // comparing. Touching the band is enough; an item need not lie wholly inside.
    const QRectF sceneBand = mapToScene(band).boundingRect();
    QList<NQWinComponentWidget *> touched;
    for (NQWinComponentWidget *item : qAsConst(m_components)) {
        if (item->kind() != NQWin::Window && item->sceneBoundingRect().intersects(sceneBand))
            touched.append(item);
    }
    if (!m_rubberBandAdditive)
        clearSelection();
    for (NQWinComponentWidget *item : qAsConst(touched)) {
        if (!item->isSelected())
            item->setSelected(true);
        // With Ctrl held an item can already be in the list. A second entry would inflate the size
        // of m_selection, which the context menu uses to tell a single component from a group.
        if (!m_selection.contains(item))
            m_selection.append(item);
    }
    emit selectionChanged();
    // The signal carries one component, the first in the list; after a Ctrl drag that may be one
    // selected before the drag.
    if (!m_selection.isEmpty()) {
        emit componentSelected(m_selection.first());
        setFocus();
    }
}

void NQWinDesignCanvas::mousePressEvent(QMouseEvent *event)
{
    switch (event->button()) {
    case Qt::LeftButton: {
        const bool additive = event->modifiers() & Qt::ControlModifier;
        NQWinComponentWidget *hit = nullptr;
        // Unlike componentAt, this takes the topmost component even if it is a window, so a rubber
        // band starts only where no component lies at all.
        for (QGraphicsItem *graphicsItem : items(event->pos())) {
            if (auto *item = dynamic_cast<NQWinComponentWidget *>(graphicsItem)) {
                hit = item;
                break;
            }
        }
        if (hit) {
            // The selection is brought up to date before the base class passes the press on to the
            // scene and its items.
            selectComponent(hit, additive);
            QGraphicsView::mousePressEvent(event);
            return;
        }
        m_rubberBandActive = true;
        m_rubberBandStart = event->pos();
        m_rubberBandEnd = event->pos();
        // Ctrl is remembered from the press; releasing the key during the drag does not turn an
        // additive band into a replacing one.
        m_rubberBandAdditive = additive;
        if (!additive)
            clearSelection();
        viewport()->update();
        event->accept();
        return;
    }
    case Qt::MiddleButton:
        m_panning = true;
        m_panLastPos = event->pos();
        viewport()->setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    case Qt::RightButton: {
        NQWinComponentWidget *item = componentAt(mapToScene(event->pos()));
        if (item) {
            // A right click inside a group keeps the group, so that aligning and deleting from the
            // menu act on all of it. Any other component becomes the sole selection first.
            if (!(m_selection.contains(item) && m_selection.size() > 1))
                selectComponent(item, false);
            showContextMenu(item, event->globalPos());
        }
        event->accept();
        return;
    }
    default:
        QGraphicsView::mousePressEvent(event);
    }
}

void NQWinDesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    // The band comes before panning: while it is active, moves only stretch it and are kept from
    // the base class.
    if (m_rubberBandActive) {
        m_rubberBandEnd = event->pos();
        viewport()->update();
        event->accept();
        return;
    }
    if (m_panning) {
        const QPoint delta = event->pos() - m_panLastPos;
        // The scroll bars go against the mouse, so the canvas follows the hand: a move 10 pixels
        // to the right lowers the horizontal value by 10. The last position is renewed with each
        // move because delta covers only the step since then.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
        m_panLastPos = event->pos();
        event->accept();
        return;
    }
    QGraphicsView::mouseMoveEvent(event);
}

void NQWinDesignCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the left button ends the band. The flag is dropped before the repaint, as paintEvent
    // would otherwise draw the band once more.
    if (m_rubberBandActive && event->button() == Qt::LeftButton) {
        finishRubberBand(event->pos());
        m_rubberBandActive = false;
        viewport()->update();
        event->accept();
        return;
    }
    if (m_panning) {
        m_panning = false;
        viewport()->setCursor(Qt::ArrowCursor);
        event->accept();
        return;
    }
    QGraphicsView::mouseReleaseEvent(event);
}

void NQWinDesignCanvas::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    m_zoom *= event->angleDelta().y() > 0 ? kZoomStep : 1.0 / kZoomStep;
    // The limits apply to the stored factor, and the transform is set from it afresh instead of
    // being scaled further, so the two stay equal. At 4.8 a step in gives 5.52, which is cut to 5.
    m_zoom = qMax(qMin(m_zoom, kZoomMaximum), kZoomMinimum);
    setTransform(QTransform::fromScale(m_zoom, m_zoom));
    event->accept();
}

// Handled keys are accepted at the end; the rest go to the base class. Ctrl+Z and Ctrl+Y also
// reach it when the undo stack has nothing to undo or redo, because that test is part of their
// conditions.
void NQWinDesignCanvas::keyPressEvent(QKeyEvent *event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (control && event->key() == Qt::Key_A) {
        // The old selection goes first, then each component is added to it one by one. Windows are
        // left out, as in the rubber band.
        clearSelection();
        for (NQWinComponentWidget *item : qAsConst(m_components)) {
            if (item->kind() != NQWin::Window)
                selectComponent(item, true);
        }
    } else if (control && event->key() == Qt::Key_S) {
        save();
    } else if (control && event->key() == Qt::Key_Y && m_undoStack->canRedo()) {
        m_undoStack->redo();
    } else if (control && event->key() == Qt::Key_Z && m_undoStack->canUndo()) {
        m_undoStack->undo();
    } else if (event->key() == Qt::Key_Escape) {
        clearSelection();
    } else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        deleteSelected();
    } else {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Builds the menu without showing it. The menu has no parent, so the caller owns it and must
// delete it; a null item gives null. Entries for stacking, locking and deletion are left out for a
// window.
QMenu *NQWinDesignCanvas::createContextMenu(NQWinComponentWidget *item)
{
    if (!item)
        return nullptr;
    auto *menu = new QMenu;
    menu->setStyleSheet(DarkStyle::sheet(QStringLiteral(
        "QMenu { background: {designerField}; border: 1px solid {designerBorder}; color: {lightText}; }"
        "QMenu::item { padding: 6px 24px; }"
        "QMenu::item:selected { background: {treeSelection}; color: {white}; }"
        "QMenu::separator { height: 1px; background: {designerBorder}; margin: 4px 0; }")));
    // The item may be deleted by one entry while the menu lives: every entry finds it again.
    const QPointer<NQWinComponentWidget> target(item);

    QMenu *events = menu->addMenu(QStringLiteral("事件"));
    for (const QString &event : nqwinKindEvents(item->kind())) {
        connect(events->addAction(event), &QAction::triggered, this, [this, target, event] {
            if (target)
                emit editEventRequested(target, event);
        });
    }

    // Aligning needs a second component to align with. In the table a null text stands for a
    // separator, so the loop must test it before using the operation.
    if (selectedComponents().size() >= 2) {
        QMenu *align = menu->addMenu(QStringLiteral("对齐"));
        const struct
        {
            const char *text;
            void (NQWinDesignCanvas::*operation)();
        } entries[] = {
            {"左对齐", &NQWinDesignCanvas::alignLeft},   {"水平居中", &NQWinDesignCanvas::alignHCenter},
            {"右对齐", &NQWinDesignCanvas::alignRight},  {nullptr, nullptr},
            {"顶对齐", &NQWinDesignCanvas::alignTop},    {"垂直居中", &NQWinDesignCanvas::alignVCenter},
            {"底对齐", &NQWinDesignCanvas::alignBottom}, {nullptr, nullptr},
            {"同宽", &NQWinDesignCanvas::sameWidth},     {"同高", &NQWinDesignCanvas::sameHeight},
            {"同尺寸", &NQWinDesignCanvas::sameSize},
        };
        for (const auto &entry : entries) {
            if (!entry.text)
                align->addSeparator();
            else
                connect(align->addAction(QString::fromUtf8(entry.text)), &QAction::triggered, this, entry.operation);
        }
    }
    menu->addSeparator();

    if (item->kind() != NQWin::Window) {
        QAction *remove = menu->addAction(QStringLiteral("删除组件"));
        remove->setShortcut(QKeySequence::Delete);
        connect(remove, &QAction::triggered, this, [this, target] {
            if (!target)
                return;
            // Deletes the whole group only if the clicked component belongs to it. With A and B
            // selected, the entry for C removes C alone.
            if (m_selection.size() < 2 || !m_selection.contains(target))
                removeComponent(target);
            else
                deleteSelected();
        });
        menu->addSeparator();
        // Stacking is saved with the window, so changing it is a change of the document.
        connect(menu->addAction(QStringLiteral("置于顶层")), &QAction::triggered, this, [this, target] {
            if (!target)
                return;
            target->setZValue(target->zValue() + 1);
            setModified(true);
        });
        connect(menu->addAction(QStringLiteral("置于底层")), &QAction::triggered, this, [this, target] {
            if (!target)
                return;
            target->setZValue(qMax(target->zValue() - 1, double(kStackingFloor)));
            setModified(true);
        });
        menu->addSeparator();
        // The label is fixed when the menu is built, while the entry flips the state found when it
        // is triggered.
        const QString lockText = item->isLocked() ? QStringLiteral("解锁组件") : QStringLiteral("锁定组件");
        connect(menu->addAction(lockText), &QAction::triggered, this, [target] {
            if (target)
                target->setLocked(!target->isLocked());
        });
    }

    menu->addSeparator();
    // Taken as text now, so this entry does not need the item to be alive later.
    const QString typeWord = NQWinComponentWidget::typeDisplayName(item->kind());
    connect(menu->addAction(QStringLiteral("打开命令支持库")), &QAction::triggered, this,
            [this, typeWord] { emit gotoCommandLibraryRequested(typeWord); });
    connect(menu->addAction(QStringLiteral("属性")), &QAction::triggered, this, [this, target] {
        if (!target)
            return;
        // The request for the properties names no component, so the target is made the sole
        // selection first.
        selectComponent(target, false);
        emit openPropertiesRequested();
    });
    return menu;
}

// The menu is deleted as soon as the runner returns, so a runner must finish with it by then and
// keep no pointer to it. An entry may have removed the item, which is why it is not used after the
// run.
void NQWinDesignCanvas::showContextMenu(NQWinComponentWidget *item, QPoint globalPos)
{
    QMenu *menu = createContextMenu(item);
    if (!menu)
        return;
    menuRunner()(menu, globalPos);
    delete menu;
}

void NQWinDesignCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(kNqwinComponentMimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void NQWinDesignCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(kNqwinComponentMimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void NQWinDesignCanvas::dropEvent(QDropEvent *event)
{
    const QString format = QString::fromLatin1(kNqwinComponentMimeType);
    if (!event->mimeData()->hasFormat(format)) {
        event->ignore();
        return;
    }
    bool ok = false;
    const int kind = event->mimeData()->data(format).toInt(&ok, 10);
    // toInt also returns 0 for text it cannot read, and 0 is a kind addComponent takes, so only ok
    // tells the two apart. Windows cannot be dropped.
    if (!ok || kind == NQWin::Window) {
        event->ignore();
        return;
    }
    // addComponent rounds the point to the grid and refuses kinds outside 0 to 6.
    if (NQWinComponentWidget *item = addComponent(kind, mapToScene(event->pos()), false))
        selectComponent(item, false);
    event->acceptProposedAction();
}

// Fills the background, then draws the grid directly or from a cached tile, depending on how close
// the dots lie on the device. A grid size of 0 or less means no grid, which also keeps the
// divisions below away from zero.
void NQWinDesignCanvas::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, kCanvasBackground);
    const int g = m_gridSize;
    if (g <= 0)
        return;
    const QTransform toDevice = painter->worldTransform();
    // The length of one scene unit in device pixels. With g = 10, zoom 0.5 puts the dots 5 pixels
    // apart and they are drawn directly; zoom 0.1 puts them 1 pixel apart and the tile is used. A
    // rotated view is always drawn directly, since the tile is laid along the device axes.
    const double scale = std::hypot(toDevice.m11(), toDevice.m12());
    if (toDevice.isRotating() || scale * g >= kGridDotsPerTilePixel) {
        paintGrid(painter, rect, g);
        return;
    }

    // One tile holds a square of major cells drawn as paintGrid draws them, at the current zoom;
    // it is laid over the device area from the device point of a scene origin of the grid.
    const int majorCells = qMax(1, qRound(kGridTileSide / (5 * g * scale)));
    // With g = 10 and a scale of 0.1 a major cell is 5 pixels wide, so 102 cells fit: 5100 scene
    // units on 510 pixels. Whole major cells are needed for dots and lines to continue across the
    // seam.
    const int tileScene = 5 * g * majorCells;
    const int tileSide = qMax(1, qRound(tileScene * scale));
    // In that example the tile holds 510 by 510 dots, so it is kept between paints.
    if (m_gridTile.isNull() || m_gridTileScale != scale || m_gridTile.width() != tileSide) {
        m_gridTile = QPixmap(tileSide, tileSide);
        m_gridTile.fill(kCanvasBackground);
        QPainter tilePainter(&m_gridTile);
        tilePainter.setRenderHints(painter->renderHints());
        // Scaled by the rounded side, not by scale itself, so that the last cell ends exactly at
        // the tile's edge.
        tilePainter.scale(double(tileSide) / tileScene, double(tileSide) / tileScene);
        paintGrid(&tilePainter, QRectF(0, 0, tileScene, tileScene), g);
        m_gridTileScale = scale;
    }
    const QRect deviceArea = toDevice.mapRect(rect).toAlignedRect();
    // The tile corner at or before the top left of rect; with tiles of 5100 units, a left edge of
    // -300 gives -5100.
    const QPointF origin(tileScene * std::floor(rect.left() / tileScene), tileScene * std::floor(rect.top() / tileScene));
    const QPoint deviceOrigin = toDevice.map(origin).toPoint();
    painter->save();
    // From here on coordinates are device pixels; under the view's transform the finished tile
    // would be scaled a second time. The restore gives the transform back to the caller.
    painter->resetTransform();
    // The last argument is the point inside the tile that lands on the area's top left. Measuring
    // it from the mapped scene origin keeps the grid fixed to the scene while scrolling.
    painter->drawTiledPixmap(deviceArea, m_gridTile, deviceArea.topLeft() - deviceOrigin);
    painter->restore();
}

// The band is drawn after the base class so that it lies over the components, and in viewport
// coordinates, the same as the stored mouse positions.
void NQWinDesignCanvas::paintEvent(QPaintEvent *event)
{
    QGraphicsView::paintEvent(event);
    if (!m_rubberBandActive)
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing, true);
    QColor fill = kRubberBand;
    fill.setAlpha(40);
    painter.setPen(QPen(kRubberBand, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(fill);
    painter.drawRect(normalisedBand(m_rubberBandStart, m_rubberBandEnd));
}
