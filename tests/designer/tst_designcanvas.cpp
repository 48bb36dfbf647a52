/*
 * Drives a DesignCanvas through direct calls and through mouse, key and wheel events, then
 * compares the components, signals and undo entries that result. Each test builds its own canvas;
 * setUp() gives it a main window whose client area runs from 10,40 to 810,640 in scene units.
 * place(), press(), moveTo(), release() and drag() take scene points, whereas the canvas's own
 * addComponent() and hit tests take view points. Finished drags and the Delete key go on the
 * canvas's undo stack, but removeComponent() with false does not. Undoing a removal builds new
 * objects, so the tests look components up again by id.
 */
#include "CanvasFixture.h"
#include "DesignCanvasCommands.h"
#include "TabWidgetComponent.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

using namespace CanvasFixture;

// The canvas's components, selection, client area and hit tests; pointer and key editing driven
// by the events a user makes; the undo commands.
class TestDesignCanvas : public QObject
{
    Q_OBJECT

private slots:
    // The canvas works out a new id from the ids in use, so a freed button number is given out
    // again. The counters behind ComponentWidget's default names only go up.
    void windowsAndDefaultNames()
    {
        DesignCanvas canvas;
        // Attached before setUp() so that it sees the main window being added.
        QSignalSpy added(&canvas, &DesignCanvas::componentAdded);
        ComponentWidget *window = setUp(canvas);
        QCOMPARE(window->id(), QStringLiteral("主窗口"));
        QVERIFY(window->componentProperty("isMainWindow").toBool());
        QCOMPARE(window->pos(), QPointF(10, 10));
        QCOMPARE(window->componentProperty("width").toInt(), 800);
        QCOMPARE(window->componentProperty("height").toInt(), 600);
        // The width and height properties describe the client area; the item is 30 higher for its
        // title bar.
        QCOMPARE(window->size(), QSizeF(800, 630));
        QVERIFY(canvas.isModified());
        QCOMPARE(added.count(), 1);

        // The requested point is ignored: a further window goes 20 to the right of the first, 10 +
        // 800 + 20 = 830, at the same top. It gets number 2 although the first window's id has no
        // number, and it is not marked as the main one.
        ComponentWidget *second = canvas.addComponent(NQ::Window, QPoint(300, 300));
        QCOMPARE(second->id(), QStringLiteral("窗口2"));
        QVERIFY(!second->componentProperty("isMainWindow").toBool());
        QCOMPARE(second->pos(), QPointF(830, 10));
        QCOMPARE(second->componentProperty("text").toString(), QStringLiteral("窗口2"));

        ComponentWidget *one = place(canvas, NQ::Button, {100, 100});
        ComponentWidget *two = place(canvas, NQ::Button, {100, 200});
        ComponentWidget *three = place(canvas, NQ::Button, {100, 300});
        QCOMPARE(QStringList({one->id(), two->id(), three->id()}), QStringList({"按钮1", "按钮2", "按钮3"}));
        QCOMPARE(one->componentProperty("text").toString(), QStringLiteral("按钮1"));
        QCOMPARE(one->originalName(), QStringLiteral("按钮1"));
        // Frees number 2. The next button fills the gap, and the one after it passes over 3, which
        // is in use, and becomes 4.
        canvas.removeComponent(two, false);
        QCOMPARE(place(canvas, NQ::Button, {200, 100})->id(), QStringLiteral("按钮2"));
        QCOMPARE(place(canvas, NQ::Button, {200, 200})->id(), QStringLiteral("按钮4"));
        // An id changed away from its prefix frees its number; another window's id takes one.
        one->setComponentProperty("name", QStringLiteral("确定"));
        QCOMPARE(canvas.uniqueComponentName(NQ::Button), QStringLiteral("按钮1"));
        canvas.otherWindowIds = {QStringLiteral("窗口3")};
        // Number 2 is on this canvas and 3 comes from otherWindowIds, so 4 is next. Number 1 is
        // not offered to a window, though no id here uses it.
        QCOMPARE(canvas.uniqueComponentName(NQ::Window), QStringLiteral("窗口4"));
        QCOMPARE(canvas.uniqueComponentName(NQ::TabWidget), QStringLiteral("标签页1"));
        // A code without a kind gets a general word as its prefix.
        QCOMPARE(canvas.uniqueComponentName(NQ::None), QStringLiteral("组件1"));
    }

    void addingKeepsComponentsInTheClientArea()
    {
        DesignCanvas canvas;
        // The canvas gets a fixed size and is shown, because addComponent() takes view points and
        // the test maps its scene points through the view.
        canvas.resize(600, 600);
        canvas.show();
        ComponentWidget *window = canvas.addComponent(NQ::Window, QPoint());
        window->setComponentProperty("width", 400);
        window->setComponentProperty("height", 300);
        QCOMPARE(window->size(), QSizeF(400, 330));
        // The client area starts below the title bar, at 10 + 30 = 40, and ends at 410,340.
        QCOMPARE(canvas.clientAreaRect(), QRectF(10, 40, 400, 300));
        ComponentWidget *button = place(canvas, NQ::Button, {100, 100});
        // constrainPosition() returns the nearest place where the whole item fits. Too far to the
        // top left gives the client area's corner; too far to the bottom right gives its end less
        // the item's own size.
        QCOMPARE(canvas.constrainPosition(button, {-50, -50}), QPointF(10, 40));
        QCOMPARE(canvas.constrainPosition(button, {900, 900}), QPointF(410 - button->size().width(), 340 - button->size().height()));
        // A view point left of and above the window: the new button lands on the client area's corner.
        ComponentWidget *added = canvas.addComponent(NQ::Button, canvas.mapFromScene(QPointF(-40, -40)));
        // 10 is not a multiple of 4, so the client area's edge wins where it disagrees with the
        // grid.
        QCOMPARE(added->pos(), QPointF(10, 40));
        // Snapped to the grid of 4 where the client area allows it.
        QCOMPARE(canvas.addComponent(NQ::Label, canvas.mapFromScene(QPointF(101, 99)))->pos(), QPointF(100, 100));
    }

    void removalsAndSelection()
    {
        DesignCanvas canvas;
        ComponentWidget *window = setUp(canvas);
        ComponentWidget *layout = place(canvas, NQ::VerticalLayout, {100, 100});
        ComponentWidget *first = place(canvas, NQ::Button, {110, 110});
        ComponentWidget *second = place(canvas, NQ::Button, {110, 150});
        // The first button is tied to the layout by the property alone and the second by the
        // parent item alone; either link makes it a child. The label names a layout that is not on
        // this canvas, so it has to survive.
        first->setComponentProperty("_parentLayout", layout->id());
        second->setParentItem(layout);
        // Relative to the new parent at 100,100, this is again scene 110,150.
        second->setPos(10, 50);
        ComponentWidget *loose = place(canvas, NQ::Label, {500, 500});
        loose->setComponentProperty("_parentLayout", QStringLiteral("别的"));

        QSignalSpy removed(&canvas, &DesignCanvas::componentRemoved);
        // Neither the undoable nor the direct form may remove the main window, and a refused call
        // leaves no signal and no empty undo entry.
        canvas.removeComponent(window, true);
        canvas.removeComponent(window, false);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(canvas.undoStack()->count(), 0);

        // Children are reported before the layout that holds them, so a listener never sees the
        // layout go while its children are still listed.
        canvas.removeComponent(layout, false);
        QCOMPARE(removed.count(), 3);
        QCOMPARE(removed.at(0).at(0).toString(), first->id());
        QCOMPARE(removed.at(1).at(0).toString(), second->id());
        QCOMPARE(removed.at(2).at(0).toString(), layout->id());
        QCOMPARE(canvas.components(), (QList<ComponentWidget *>{window, loose}));

        // Selection: toggling, clearing and selecting everything.
        QSignalSpy selected(&canvas, &DesignCanvas::componentSelected);
        QSignalSpy deselected(&canvas, &DesignCanvas::componentDeselected);
        QSignalSpy changed(&canvas, &DesignCanvas::selectionChanged);
        // Clearing an empty selection still announces a change, but deselects nothing.
        canvas.clearSelection();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(deselected.count(), 0);
        canvas.selectComponent(loose, false);
        // With true the call toggles, so the label that was just selected is dropped again. The
        // two calls together announce three changes, taking the count from 1 to 4, so listeners
        // must not expect one per call.
        canvas.selectComponent(loose, true);
        QVERIFY(!loose->selected());
        QCOMPARE(deselected.count(), 1);
        QCOMPARE(changed.count(), 4);
        // This takes in the main window too. It does not send componentSelected for its items: the
        // count stays at the 1 from the direct selection.
        canvas.selectAll();
        QCOMPARE(canvas.selectedComponents(), (QList<ComponentWidget *>{window, loose}));
        QCOMPARE(selected.count(), 1);
        canvas.clearSelection();
        // One came from the toggle above, and two more from the window and the label cleared here.
        QCOMPARE(deselected.count(), 3);
        QVERIFY(!window->selected() && !loose->selected());
    }

    void hitTestsAndZoom()
    {
        DesignCanvas canvas;
        ComponentWidget *window = setUp(canvas);
        ComponentWidget *layout = place(canvas, NQ::HorizontalLayout, {100, 100});
        // The button lies over the layout without being its child, so one point falls on both and
        // the button has to win.
        ComponentWidget *inside = place(canvas, NQ::Button, {120, 104});
        // componentAt() takes view coordinates; this helper lets the checks state scene points.
        const auto at = [&](qreal x, qreal y) { return canvas.componentAt(canvas.mapFromScene(QPointF(x, y))); };
        QCOMPARE(at(130, 110), inside);
        QCOMPARE(at(102, 120), layout);   // within 5 units of its border
        QCOMPARE(at(350, 120), layout);   // an empty spot of its interior
        QCOMPARE(at(600, 400), window);
        QCOMPARE(at(5, 5), static_cast<ComponentWidget *>(nullptr));

        // A window's right band starts 30 below its top; the corner and the bottom band.
        const auto handle = [&](ComponentWidget *component, qreal x, qreal y) {
            return canvas.resizeHandleAt(component, canvas.mapFromScene(QPointF(x, y)));
        };
        // The window spans 10 to 810 across and 10 to 640 down. At y 20 the point is beside the
        // title bar, above the 40 where the right band begins.
        QCOMPARE(handle(window, 805, 20), 0);
        QCOMPARE(handle(window, 805, 50), int(DesignCanvas::EdgeRight));
        QCOMPARE(handle(window, 805, 635), int(DesignCanvas::EdgeRight | DesignCanvas::EdgeBottom));
        QCOMPARE(handle(window, 400, 640), int(DesignCanvas::EdgeBottom));
        // A window offers no handle at its top-left corner, which suits its fixed position. Other
        // components do have left and top handles, as checked next.
        QCOMPARE(handle(window, 10, 10), 0);
        const QRectF r = inside->sceneBoundingRect();
        QCOMPARE(handle(inside, r.left(), r.top()), int(DesignCanvas::EdgeLeft | DesignCanvas::EdgeTop));
        QCOMPARE(handle(inside, r.left() + 3, r.center().y()), int(DesignCanvas::EdgeLeft));
        QCOMPARE(handle(inside, r.right(), r.bottom()), int(DesignCanvas::EdgeRight | DesignCanvas::EdgeBottom));
        QCOMPARE(handle(inside, r.center().x() + 20, r.center().y()), 0);
        // A null component is a valid argument and means no handle.
        QCOMPARE(canvas.resizeHandleAt(nullptr, QPoint()), 0);

        QSignalSpy zoomed(&canvas, &DesignCanvas::zoomLevelChanged);
        // Values out of range are clamped to 5 and 0.1 instead of being refused, and both calls
        // send the signal.
        canvas.setZoom(10);
        QCOMPARE(canvas.zoomLevel(), 5.0);
        canvas.setZoom(0);
        QCOMPARE(canvas.zoomLevel(), 0.1);
        QCOMPARE(zoomed.count(), 2);
        canvas.setZoom(1.0);
        const QPoint middle = canvas.viewport()->rect().center();
        // 120 is one notch of an ordinary wheel. Held together with Ctrl it zooms, here from 1.0
        // to 1.2. The event goes to the viewport, where a scroll area receives its input.
        QWheelEvent forward(middle, canvas.viewport()->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                            Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas.viewport(), &forward);
        QCOMPARE(canvas.zoomLevel(), 1.2);
    }

    // A component's place on a page is held in its parent item, _tabPageIndex and
    // _parentTabWidget, which have to change together.
    void tabPages()
    {
        DesignCanvas canvas;
        setUp(canvas);
        auto *tabs = qobject_cast<TabWidgetComponent *>(place(canvas, NQ::TabWidget, {100, 100}));
        QVERIFY(tabs);
        // pageRect() is in the tab widget's own coordinates, so its scene position is added to get
        // scene points.
        const QRectF page = tabs->pageRect().translated(tabs->scenePos());
        QCOMPARE(canvas.tabWidgetAt(page.center()), tabs);
        // The page's far corner still counts as inside, while a point 5 above its top does not.
        QCOMPARE(canvas.tabWidgetAt(page.bottomRight()), tabs);
        QCOMPARE(canvas.tabWidgetAt(QPointF(page.left() + 5, page.top() - 5)), static_cast<TabWidgetComponent *>(nullptr));

        // A component added on the page area goes onto the current page.
        tabs->setCurrentIndex(1);
        ComponentWidget *label = canvas.addComponent(NQ::Label, canvas.mapFromScene(page.topLeft() + QPointF(20, 20)));
        QCOMPARE(label->parentItem(), tabs);
        QCOMPARE(label->componentProperty("_tabPageIndex").toInt(), 1);
        QCOMPARE(label->componentProperty("_parentTabWidget").toString(), tabs->id());
        const QPointF where = label->scenePos();
        // Leaving page 1 hides the label. Taking it out must show it again, or it would stay on
        // the canvas unseen; its scene position must not change although its parent does.
        tabs->setCurrentIndex(0);
        QVERIFY(!label->isVisible());
        DesignCanvas::takeOutOfTabWidget(label, tabs);
        QVERIFY(label->isVisible() && !label->parentItem());
        QCOMPARE(label->scenePos(), where);
        // An index of -1 and an empty id stand for being on no page.
        QCOMPARE(label->componentProperty("_tabPageIndex").toInt(), -1);
        QCOMPARE(label->componentProperty("_parentTabWidget").toString(), QString());
    }

    void dragMovesAndUndo()
    {
        DesignCanvas canvas;
        setUp(canvas);
        ComponentWidget *button = place(canvas, NQ::Button, {40, 40});
        // Adding components set the flag. It is reset so that the check after the drag proves that
        // the drag sets it.
        canvas.setModified(false);
        // The pointer travels 13,6, which would take the button from 40,40 to 53,46. Both
        // coordinates then snap to the grid of 4, giving 52,48.
        drag(canvas, {50, 50}, {63, 56});
        QCOMPARE(canvas.undoStack()->count(), 1);
        QCOMPARE(canvas.undoStack()->text(0), QStringLiteral("移动组件"));
        QCOMPARE(button->pos(), QPointF(52, 48));
        QCOMPARE(canvas.selectedComponents(), QList<ComponentWidget *>{button});
        QVERIFY(canvas.isModified());

        // Undo and redo mark the document modified, also after a save cleared the flag.
        canvas.setModified(false);
        QTest::keyClick(&canvas, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(button->pos(), QPointF(40, 40));
        QVERIFY(canvas.isModified());
        // Ctrl+Shift+Z and Ctrl+Y are both redo.
        QTest::keyClick(&canvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(button->pos(), QPointF(52, 48));
        QTest::keyClick(&canvas, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&canvas, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(button->pos(), QPointF(52, 48));
        QCOMPARE(button->componentProperty("x").toInt(), 52);

        // A press and release in place pushes nothing.
        press(canvas, {60, 60});
        release(canvas, {60, 60});
        QCOMPARE(canvas.undoStack()->count(), 1);

        // Two selected components move as one entry; the group stops at the client area's edge.
        ComponentWidget *other = place(canvas, NQ::Button, {300, 40});
        // Ctrl adds this button to the one still selected from the first drag.
        press(canvas, {310, 50}, Qt::ControlModifier);
        release(canvas, {310, 50});
        QCOMPARE(canvas.selectedComponents().size(), 2);
        // The right edge starts at 380 and the client area ends at 810, so the group moves 430
        // instead of 1000, and the edge again wins over the grid. Both moves share one entry, so
        // one undo puts both buttons back.
        drag(canvas, {310, 50}, {310 + 1000, 50});
        QCOMPARE(canvas.undoStack()->count(), 2);
        QCOMPARE(canvas.undoStack()->text(1), QStringLiteral("移动 2 个组件"));
        QCOMPARE(other->sceneBoundingRect().right(), 810.0);
        canvas.undoStack()->undo();
        QCOMPARE(other->pos(), QPointF(300, 40));
        QCOMPARE(button->pos(), QPointF(52, 48));
    }

    void rubberBandAndPresses()
    {
        DesignCanvas canvas;
        ComponentWidget *window = setUp(canvas);
        ComponentWidget *a = place(canvas, NQ::Button, {100, 100});
        ComponentWidget *b = place(canvas, NQ::Button, {100, 200});
        ComponentWidget *far = place(canvas, NQ::Button, {600, 500});
        // From the window's body over both buttons: the window itself is not taken.
        press(canvas, {60, 80});
        // The press alone selects the window; the band then replaces that selection.
        QCOMPARE(canvas.selectedComponents(), QList<ComponentWidget *>{window});
        // The band from 60,80 to 150,210 covers just a part of each button, so touching one is
        // enough to take it.
        moveTo(canvas, {150, 210});
        release(canvas, {150, 210});
        QCOMPARE(canvas.selectedComponents(), (QList<ComponentWidget *>{a, b}));
        // A band of 5 pixels or less keeps what the press selected.
        press(canvas, {60, 80});
        release(canvas, {63, 83});
        QCOMPARE(canvas.selectedComponents(), QList<ComponentWidget *>{window});

        // Clicks: alone, Ctrl adds, Ctrl on a selected one keeps it.
        press(canvas, {110, 110});
        release(canvas, {110, 110});
        QCOMPARE(canvas.selectedComponents(), QList<ComponentWidget *>{a});
        press(canvas, {610, 510}, Qt::ControlModifier);
        release(canvas, {610, 510});
        // A second Ctrl press does not toggle the button off, unlike selectComponent() with true.
        press(canvas, {610, 510}, Qt::ControlModifier);
        release(canvas, {610, 510});
        QCOMPARE(canvas.selectedComponents(), (QList<ComponentWidget *>{a, far}));

        // A locked component ignores presses: no selection, no drag.
        b->setLocked(true);
        // Nor does the press fall through to the window behind, which would have replaced the
        // selection.
        drag(canvas, {110, 210}, {200, 300});
        QCOMPARE(b->pos(), QPointF(100, 200));
        QCOMPARE(canvas.selectedComponents(), (QList<ComponentWidget *>{a, far}));

        // Delete with only the main window selected removes nothing; otherwise one entry each.
        canvas.selectComponent(window, false);
        QTest::keyClick(&canvas, Qt::Key_Delete);
        QCOMPARE(canvas.components().size(), 4);
        // Selecting everything includes the locked button and the main window.
        QTest::keyClick(&canvas, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(canvas.selectedComponents().size(), 4);
        // A lock does not keep a component from being deleted; being the main window does. The
        // three buttons make three entries, so one undo brings back just the last one removed.
        QTest::keyClick(&canvas, Qt::Key_Delete);
        QCOMPARE(canvas.components(), QList<ComponentWidget *>{window});
        QCOMPARE(canvas.undoStack()->count(), 3);
        canvas.undoStack()->undo();
        QCOMPARE(canvas.components().size(), 2);
        QCOMPARE(canvas.components().last()->id(), far->id());
    }

    // A press on a tab switches the page and must not start a move, even if the pointer travels on
    // with the button held.
    void tabBarPressSwitchesPage()
    {
        DesignCanvas canvas;
        setUp(canvas);
        auto *tabs = qobject_cast<TabWidgetComponent *>(place(canvas, NQ::TabWidget, {100, 100}));
        QPointF onSecondTab;
        for (int x = 0; x < tabs->size().width() && onSecondTab.isNull(); ++x) {
            if (tabs->tabAt(QPointF(x, 10)) == 1)
                onSecondTab = tabs->mapToScene(QPointF(x, 10));
        }
        QVERIFY(!onSecondTab.isNull());
        QSignalSpy switched(tabs, &TabWidgetComponent::currentTabChanged);
        // Moves 40,40 with the button down. A move started by mistake would show in the position
        // and on the undo stack.
        drag(canvas, onSecondTab, onSecondTab + QPointF(40, 40));
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(switched.count(), 1);
        QCOMPARE(tabs->pos(), QPointF(100, 100));
        QCOMPARE(canvas.undoStack()->count(), 0);
        QCOMPARE(canvas.selectedComponents(), QList<ComponentWidget *>{tabs});

        // Dragging a button onto the page puts it there; dragging it off takes it out.
        ComponentWidget *button = place(canvas, NQ::Button, {500, 400});
        const QPointF page = tabs->pageRect().translated(tabs->scenePos()).center();
        // The drop point decides the owner: the page now showing, index 1 after the press above,
        // receives the button.
        drag(canvas, {510, 410}, page);
        QCOMPARE(button->parentItem(), tabs);
        QCOMPARE(button->componentProperty("_tabPageIndex").toInt(), 1);
        const QPointF onPage = button->scenePos();
        drag(canvas, onPage + QPointF(10, 10), {510, 410});
        QVERIFY(!button->parentItem());
        QCOMPARE(button->componentProperty("_tabPageIndex").toInt(), -1);
        // The button has lost its parent since, so undo has to restore the place in scene terms,
        // not as a local position.
        canvas.undoStack()->undo();
        QCOMPARE(button->scenePos(), onPage);
    }

    void resizes()
    {
        DesignCanvas canvas;
        ComponentWidget *window = setUp(canvas);
        ComponentWidget *button = place(canvas, NQ::Button, {100, 100});
        // Set directly, so the first entry on the stack will be the drag's.
        button->resize(100, 40);
        // From the left handle: the move that would make it narrower than 20 is refused.
        press(canvas, {100, 120});
        QCOMPARE(canvas.selectedComponents(), QList<ComponentWidget *>{button});
        // The left edge follows the pointer to 160 while the right edge stays at 200, leaving a
        // width of 40.
        moveTo(canvas, {160, 120});
        QCOMPARE(button->sceneBoundingRect(), QRectF(160, 100, 40, 40));
        // 185 would leave 200 - 185 = 15. The width is not clamped to 20; the last accepted
        // rectangle simply stays.
        moveTo(canvas, {185, 120});
        QCOMPARE(button->sceneBoundingRect(), QRectF(160, 100, 40, 40));
        release(canvas, {185, 120});
        // However many moves lie between press and release, they make one entry, which leads from
        // the starting rectangle to the last accepted one.
        QCOMPARE(canvas.undoStack()->count(), 1);
        QCOMPARE(canvas.undoStack()->text(0), QStringLiteral("调整大小"));
        canvas.undoStack()->undo();
        QCOMPARE(button->sceneBoundingRect(), QRectF(100, 100, 100, 40));
        canvas.undoStack()->redo();
        QCOMPARE(button->sceneBoundingRect(), QRectF(160, 100, 40, 40));

        // Ctrl on a handle resizes the pressed component, which stays selected.
        ComponentWidget *other = place(canvas, NQ::Label, {400, 100});
        canvas.selectComponent(button, false);
        const QRectF r = other->sceneBoundingRect();
        // Starts 2 inside the corner, where the handle is, and travels 40,20. The height of 25 +
        // 20 = 45 snaps down to 44.
        drag(canvas, r.bottomRight() - QPointF(2, 2), r.bottomRight() + QPointF(38, 18), Qt::ControlModifier);
        QCOMPARE(other->size(), QSizeF(120, 44));  // 80 by 25, grown by (40, 20), snapped to the grid
        QCOMPARE(button->size(), QSizeF(40, 40));
        QVERIFY(other->selected() && button->selected());

        // The main window's corner: its top-left stays, the size snaps, the canvas follows.
        QSignalSpy resized(&canvas, &DesignCanvas::componentResized);
        // The pointer travels 200,100, so 800 by 630 becomes 1000 by 730, and 730 snaps up to 732.
        // The canvas size leaves out the title bar: 732 - 30 = 702.
        drag(canvas, {808, 638}, {1008, 738});
        QCOMPARE(window->pos(), QPointF(10, 10));
        QCOMPARE(window->size(), QSizeF(1000, 732));
        QCOMPARE(QSize(canvas.canvasWidth(), canvas.canvasHeight()), QSize(1000, 702));
        QCOMPARE(window->componentProperty("height").toInt(), 702);
        QVERIFY(resized.count() > 0);
        // Undo has to restore the canvas size along with the window, or the two would disagree.
        canvas.undoStack()->undo();
        QCOMPARE(QSize(canvas.canvasWidth(), canvas.canvasHeight()), QSize(800, 600));
    }

    void undoingRemovals()
    {
        DesignCanvas canvas;
        setUp(canvas);
        ComponentWidget *layout = place(canvas, NQ::VerticalLayout, {100, 100});
        ComponentWidget *first = place(canvas, NQ::Button, {110, 110});
        ComponentWidget *second = place(canvas, NQ::Button, {110, 160});
        for (ComponentWidget *child : {first, second}) {
            // setParentItem() keeps the local position, so the scene position is noted first and
            // converted afterwards. Otherwise the child would jump by the layout's offset.
            const QPointF scenePos = child->scenePos();
            child->setComponentProperty("_parentLayout", layout->id());
            child->setParentItem(layout);
            child->setPos(layout->mapFromScene(scenePos));
        }
        // The layout and a child selected: the child goes with the layout, once.
        canvas.selectComponent(layout, false);
        canvas.selectComponent(first, true);
        canvas.deleteSelected();
        QCOMPARE(canvas.undoStack()->count(), 1);
        QCOMPARE(canvas.undoStack()->text(0), QStringLiteral("删除组件"));
        QCOMPARE(canvas.components().size(), 1);

        QSignalSpy added(&canvas, &DesignCanvas::componentAdded);
        canvas.setModified(false);
        canvas.undoStack()->undo();
        QVERIFY(canvas.isModified());
        QCOMPARE(canvas.components().size(), 4);
        // The window had stayed; the layout and its two buttons are rebuilt, and each is
        // announced.
        QCOMPARE(added.count(), 3);
        ComponentWidget *back = canvas.componentById(QStringLiteral("垂直布局1"));
        // The layout is a new object under its old id, so the children's parent and _parentLayout
        // have to lead to this one.
        QVERIFY(back && back != layout);
        for (const auto &expected : {qMakePair(QStringLiteral("按钮1"), QPointF(110, 110)),
                                     qMakePair(QStringLiteral("按钮2"), QPointF(110, 160))}) {
            ComponentWidget *child = canvas.componentById(expected.first);
            QVERIFY(child);
            QCOMPARE(child->parentItem(), back);
            QCOMPARE(child->scenePos(), expected.second);
            QCOMPARE(child->componentProperty("_parentLayout").toString(), back->id());
        }
        // The same entry has to work a second time, now on the rebuilt components instead of those
        // it first removed.
        canvas.undoStack()->redo();
        QCOMPARE(canvas.components().size(), 1);
        canvas.undoStack()->undo();
        QCOMPARE(canvas.components().size(), 4);

        // A move recorded before the removal finds the rebuilt component by its key.
        ComponentWidget *label = place(canvas, NQ::Label, {400, 400});
        // Moves the label from 400,400 to 440,440. The first undo below rebuilds it there, and the
        // second takes the move back.
        drag(canvas, {410, 410}, {450, 450});
        canvas.removeComponent(label, true);
        canvas.undoStack()->undo();
        canvas.undoStack()->undo();
        QCOMPARE(canvas.componentById(QStringLiteral("标签1"))->pos(), QPointF(400, 400));

        // Nothing is undone across clearing.
        canvas.clearAll();
        // Entries about cleared components must go as well, and unlike a removal, clearing takes
        // the main window too.
        QVERIFY(!canvas.undoStack()->canUndo() && !canvas.undoStack()->canRedo());
        QVERIFY(canvas.components().isEmpty());
    }

    void undoingAPageRemoval()
    {
        DesignCanvas canvas;
        setUp(canvas);
        auto *tabs = qobject_cast<TabWidgetComponent *>(place(canvas, NQ::TabWidget, {100, 100}));
        tabs->setCurrentIndex(1);
        // 20,20 inside the current page, so addComponent() puts the label on page 1 and not on the
        // bare canvas.
        const QPointF page = tabs->pageRect().translated(tabs->scenePos()).topLeft() + QPointF(20, 20);
        ComponentWidget *label = canvas.addComponent(NQ::Label, canvas.mapFromScene(page));
        const QPointF where = label->scenePos();
        canvas.removeComponent(label, true);
        // The tab widget keeps a list per page, which has to lose the label on removal and gain
        // the rebuilt one on undo.
        QVERIFY(tabs->tabComponents(1).isEmpty());
        canvas.undoStack()->undo();
        ComponentWidget *back = canvas.componentById(QStringLiteral("标签1"));
        QVERIFY(back);
        QCOMPARE(back->parentItem(), tabs);
        QCOMPARE(tabs->tabComponents(1), QList<ComponentWidget *>{back});
        QCOMPARE(back->scenePos(), where);

        // Removing the tab widget leaves its page children on the canvas.
        canvas.removeComponent(tabs, false);
        // A layout takes its children with it, but a tab widget lets them go. They lose their
        // parent, so their local position must be converted to keep the scene position.
        QVERIFY(!back->parentItem());
        QCOMPARE(back->scenePos(), where);
        QVERIFY(canvas.components().contains(back));
    }

    void hoverCursorsAndPanning()
    {
        DesignCanvas canvas;
        setUp(canvas);
        ComponentWidget *button = place(canvas, NQ::Button, {100, 100});
        auto *tabs = qobject_cast<TabWidgetComponent *>(place(canvas, NQ::TabWidget, {300, 300}));
        const QRectF r = button->sceneBoundingRect();
        // Scene points with the cursor expected when the pointer rests there. Points 1 inside an
        // edge or corner of the button fall on a handle; the window has handles on the right, at
        // the bottom and where these meet.
        const struct
        {
            QPointF point;
            Qt::CursorShape shape;
        } rows[] = {
            {r.center(), Qt::SizeAllCursor},
            {r.topLeft() + QPointF(1, 1), Qt::SizeFDiagCursor},
            {QPointF(r.right() - 1, r.top() + 1), Qt::SizeBDiagCursor},
            {QPointF(r.left() + 1, r.center().y()), Qt::SizeHorCursor},
            {QPointF(r.center().x(), r.bottom() - 1), Qt::SizeVerCursor},
            {{805, 635}, Qt::SizeFDiagCursor},
            {{805, 300}, Qt::SizeHorCursor},
            {{400, 637}, Qt::SizeVerCursor},
            {{400, 400}, Qt::SizeAllCursor},  // the tab widget's page
            {tabs->mapToScene(QPointF(20, 10)), Qt::PointingHandCursor},
            {{500, 200}, Qt::ArrowCursor},    // the window's body
            {{900, 800}, Qt::ArrowCursor},    // nothing
        };
        for (const auto &row : rows) {
            // No button is held, so this is hovering and not a drag.
            moveTo(canvas, row.point, Qt::NoButton);
            QCOMPARE(canvas.cursor().shape(), row.shape);
        }
        button->setLocked(true);
        // A locked component ignores presses, so it must not show a move cursor.
        moveTo(canvas, r.center(), Qt::NoButton);
        QCOMPARE(canvas.cursor().shape(), Qt::ArrowCursor);

        // The middle button drags the view.
        canvas.setZoom(3);
        // Zoomed in, the scene is larger than the view and the scroll bars have a range; starting
        // at 200 leaves room both ways.
        canvas.horizontalScrollBar()->setValue(200);
        canvas.verticalScrollBar()->setValue(200);
        const QPoint start(300, 300);
        QMouseEvent down(QEvent::MouseButtonPress, start, canvas.viewport()->mapToGlobal(start), Qt::MiddleButton,
                         Qt::MiddleButton, Qt::NoModifier);
        QApplication::sendEvent(canvas.viewport(), &down);
        QCOMPARE(canvas.cursor().shape(), Qt::ClosedHandCursor);
        const QPoint end(340, 270);
        // No button causes a move event, so the first button argument is NoButton and the held
        // middle button is passed in the next one.
        QMouseEvent move(QEvent::MouseMove, end, canvas.viewport()->mapToGlobal(end), Qt::NoButton, Qt::MiddleButton,
                         Qt::NoModifier);
        QApplication::sendEvent(canvas.viewport(), &move);
        // The pointer went 40 right and 30 up, and the content follows it: 200 - 40 = 160 and 200
        // + 30 = 230.
        QCOMPARE(canvas.horizontalScrollBar()->value(), 160);
        QCOMPARE(canvas.verticalScrollBar()->value(), 230);
    }

    void stackedCommandsOfAGoneComponentDoNothing()
    {
        DesignCanvas canvas;
        setUp(canvas);
        ComponentWidget *button = place(canvas, NQ::Button, {100, 100});
        // A stack of the test's own, so the commands can be run directly. It is declared after the
        // canvas and thus destroyed first, so its commands do not outlive the canvas they were
        // given.
        QUndoStack stack;
        // push() runs redo() at once, so both commands take effect while the button still exists.
        stack.push(new MoveComponentCommand(&canvas, button, {100, 100}, {200, 200}));
        stack.push(new ResizeComponentCommand(&canvas, button, {100, 100, 100, 30}, {100, 100, 50, 50}));
        canvas.removeComponent(button, false);
        // With their component gone, undo and redo must leave the canvas as it is, with just the
        // main window on it.
        stack.undo();
        stack.undo();
        stack.redo();
        QCOMPARE(canvas.components().size(), 1);
    }
};

QTEST_MAIN(TestDesignCanvas)
#include "tst_designcanvas.moc"
