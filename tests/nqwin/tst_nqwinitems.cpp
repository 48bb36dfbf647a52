/*
 * Drives the items of a design canvas with mouse events and direct calls, and compares their size,
 * position, properties, cursors and undo entries with fixed values. Each test builds its own
 * canvas or items, so no state passes from one to the next. Tests with mouse input show the canvas
 * first, turn item points into scene points with at() and feed those to CanvasMouse. Two facts
 * carry many of the expected numbers: an added item's position is 10 less than its scene position
 * on both axes, and adding it already puts one entry on the undo stack.
 */
#include "NQWinComponents.h"
#include "NqwinTestSupport.h"

#include <QGraphicsScene>
#include <QSignalSpy>
#include <QUndoStack>

class TestNqwinItems : public QObject
{
    Q_OBJECT

private slots:
    // The kinds are written as plain numbers, so the table also pins their numbering, which a
    // design record stores as _nqwin_type.
    void kindTable_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QSizeF>("minimum");
        QTest::addColumn<QSizeF>("initial");
        QTest::newRow("window") << 0 << "窗口" << "创建完毕" << QSizeF(200, 100) << QSizeF(640, 480);
        QTest::newRow("button") << 1 << "按钮" << "单击" << QSizeF(40, 24) << QSizeF(100, 32);
        QTest::newRow("label") << 2 << "标签" << "单击" << QSizeF(30, 20) << QSizeF(80, 24);
        QTest::newRow("text box") << 3 << "文本框" << "文本改变" << QSizeF(60, 22) << QSizeF(160, 28);
        QTest::newRow("check box") << 4 << "复选框" << "值改变" << QSizeF(72, 20) << QSizeF(120, 22);
        QTest::newRow("radio") << 5 << "单选框" << "值改变" << QSizeF(72, 20) << QSizeF(120, 22);
        QTest::newRow("text area") << 6 << "多行文本框" << "文本改变" << QSizeF(80, 48) << QSizeF(200, 80);
        QTest::newRow("unknown") << 7 << "未知" << "单击" << QSizeF(30, 20) << QSizeF(100, 32);
    }

    // The kind's word, its double-click event (asked for by a real double-click), its minimum
    // size (an item set below it is raised to it) and its initial size.
    void kindTable()
    {
        QFETCH(int, kind);
        QFETCH(QString, word);
        QFETCH(QString, event);
        QFETCH(QSizeF, minimum);
        QFETCH(QSizeF, initial);
        QCOMPARE(NQWinComponentWidget::typeDisplayName(kind), word);
        // A number that is no kind still has a display word but no item: the factory returns null,
        // and the row ends here without comparing its event and sizes.
        if (!isNqwinKind(kind)) {
            QVERIFY(!createNqwinComponent(kind));
            return;
        }
        NQWinDesignCanvas canvas;
        showCanvas(&canvas);
        // The canvas comes with a window item, so kind 0 is taken from it and not added.
        NQWinComponentWidget *item = kind == 0 ? canvas.windowItem() : canvas.addComponent(kind, QPointF(100, 100), true);
        QCOMPARE(item->size(), initial);
        QSignalSpy asked(&canvas, &NQWinDesignCanvas::editEventRequested);
        // Half the width and 5 above the lower edge: (50, 27) for the button of 100 by 32. The
        // bottom handle's square starts 3.5 above that edge, at 28.5, so the double-click hits the
        // body even if the first press selects the item.
        const QPoint point = canvas.mapFromScene(at(item, QPointF(initial.width() / 2, initial.height() - 5)));
        QTest::mouseDClick(canvas.viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().at(1).toString(), event);
        // 5 by 5 is below each minimum in the table, so both sides have to be raised: the button
        // ends at 40 by 24.
        canvas.setComponentGeometry(item, item->pos(), QSizeF(5, 5));
        QCOMPARE(item->size(), minimum);
    }

    // Spot-checks the properties a fresh item starts with. Items made by the factory are on no
    // canvas here, so each is held in a QScopedPointer that deletes it when the test ends.
    void defaultMaps()
    {
        QScopedPointer<NQWinComponentWidget> label(createNqwinComponent(NQWin::Label));
        // The count also notices keys that are not named here: a property added to or dropped from
        // the label's defaults means changing this number.
        QCOMPARE(label->properties().size(), 23);
        QVERIFY(!label->properties().contains(QStringLiteral("backColor")));
        QCOMPARE(label->componentProperty(QStringLiteral("textGlowSize")), QVariant(3));
        QCOMPARE(label->componentProperty(QStringLiteral("foreColor")), QVariant(QStringLiteral("#cccccc")));

        QScopedPointer<NQWinComponentWidget> window(createNqwinComponent(NQWin::Window));
        // A graphics item's z value is 0 unless set, so -1000 puts the window behind siblings that
        // keep the default.
        QCOMPARE(window->zValue(), -1000.0);
        QCOMPARE(window->componentProperty(QStringLiteral("text")).toString(), QStringLiteral("NQ窗口"));
        QCOMPARE(window->componentProperty(QStringLiteral("titleBarColor")).toString(), QStringLiteral("#2d2d30"));
        QScopedPointer<NQWinComponentWidget> box(createNqwinComponent(NQWin::TextBox));
        QCOMPARE(box->componentProperty(QStringLiteral("text")).toString(), QString());
        QCOMPARE(box->componentProperty(QStringLiteral("placeholder")).toString(), QStringLiteral("请输入文本..."));
        QScopedPointer<NQWinComponentWidget> area(createNqwinComponent(NQWin::TextArea));
        QCOMPARE(area->componentProperty(QStringLiteral("placeholder")).toString(), QStringLiteral("多行文本…"));
        QCOMPARE(area->componentProperty(QStringLiteral("scrollBars")).toString(), QStringLiteral("默认（需要时自动显示）"));
        QScopedPointer<NQWinComponentWidget> check(createNqwinComponent(NQWin::CheckBox));
        QCOMPARE(check->componentProperty(QStringLiteral("checkState")).toString(), QStringLiteral("未选中"));
        QCOMPARE(check->componentProperty(QStringLiteral("checked")), QVariant(false));
        QScopedPointer<NQWinComponentWidget> button(createNqwinComponent(NQWin::Button));
        QCOMPARE(button->componentProperty(QStringLiteral("backColor")).toString(), QStringLiteral("#007ACC"));
        QCOMPARE(button->properties().value(QStringLiteral("width")), QVariant(100));

        QSignalSpy changed(button.data(), &NQWinComponentWidget::propertyChanged);
        // Sets the value the button already has. The signal is still expected once, so equal
        // values are not filtered out, and a listener that writes back from it has to stop the
        // loop itself.
        button->setComponentProperty(QStringLiteral("text"), button->componentProperty(QStringLiteral("text")));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!button->componentProperty(QStringLiteral("nothing")).isValid());
        // An empty id asks for a generated one; 36 is the length of a UUID written with hyphens
        // and no braces, 32 digits plus 4. A given id is taken as it is.
        button->setInstanceId(QString());
        QCOMPARE(button->instanceId().size(), 36);
        button->setInstanceId(QStringLiteral("abc"));
        QCOMPARE(button->instanceId(), QStringLiteral("abc"));
    }

    // Handles are numbered clockwise from the top left: 1 top left, 2 top, 3 top right, 4 right, 5
    // bottom right, 6 bottom, 7 bottom left, 8 left. 0 means no handle.
    void handlesAndBounds()
    {
        NQWinDesignCanvas canvas;
        NQWinComponentWidget *button = canvas.addComponent(NQWin::Button, QPointF(100, 100), true);
        NQWinComponentWidget *window = canvas.windowItem();
        QCOMPARE(button->handleAt(QPointF(0, 0)), 0);  // not selected: no handles
        QCOMPARE(button->boundingRect(), QRectF(0, 0, 100, 32));
        // The window has a margin of 5 on each side even when not selected: 640 + 10 by 480 + 10.
        QCOMPARE(window->boundingRect(), QRectF(-5, -5, 650, 490));
        canvas.selectComponent(button, false);
        // With true the button stays selected too, which its bounds below depend on.
        canvas.selectComponent(window, true);
        // Selection widens the button's bounds by 6.5 on three sides and by 32.5 at the top, the
        // side where the name tag is painted: 100 + 13 wide, 32.5 + 32 + 6.5 = 71 high. The window
        // gets 9.5 all around. Painting outside the bounds can leave traces in the view, so they
        // have to grow along with any decoration.
        QCOMPARE(button->boundingRect(), QRectF(-6.5, -32.5, 113, 71));
        QCOMPARE(window->boundingRect(), QRectF(-9.5, -9.5, 659, 499));

        const QPointF points[] = {{0, 0}, {50, 0}, {100, 0}, {100, 16}, {100, 32}, {50, 32}, {0, 32}, {0, 16}};
        for (int handle = 1; handle <= 8; ++handle) {
            QCOMPARE(button->handleAt(points[handle - 1]), handle);
            // Each square is centred on its point, so half of it lies outside the item: handle 5
            // goes from (96.5, 28.5) to (103.5, 35.5).
            QCOMPARE(button->handleRect(handle), QRectF(points[handle - 1] - QPointF(3.5, 3.5), QSizeF(7, 7)));
        }
        QCOMPARE(button->handleRect(9), QRectF(0, 0, 0, 0));
        QCOMPARE(button->handleAt(QPointF(50, 16)), 0);
        // The window has handles at its right, bottom and bottom right, but its top left corner
        // answers 0 even while selected.
        QCOMPARE(window->handleAt(QPointF(0, 0)), 0);
        QCOMPARE(window->handleAt(QPointF(640, 480)), 5);
        QCOMPARE(window->handleAt(QPointF(640, 240)), 4);
        QCOMPARE(window->handleAt(QPointF(320, 480)), 6);
        // Small item: overlapping handles, the lower number wins.
        canvas.setComponentGeometry(button, button->pos(), QSizeF(4, 4));
        QCOMPARE(button->handleAt(QPointF(2, 2)), 1);
    }

    void hoverCursors()
    {
        NQWinDesignCanvas canvas;
        showCanvas(&canvas);
        NQWinComponentWidget *button = canvas.addComponent(NQWin::Button, QPointF(100, 100), true);
        NQWinComponentWidget *window = canvas.windowItem();
        const auto cursorAt = [&](NQWinComponentWidget *item, QPointF local) {
            CanvasMouse(&canvas).hover(at(item, local));
            return item->cursor().shape();
        };
        QCOMPARE(cursorAt(button, QPointF(50, 16)), Qt::ArrowCursor);  // not selected
        canvas.selectComponent(button, false);
        QCOMPARE(cursorAt(button, QPointF(50, 16)), Qt::SizeAllCursor);
        // In the order of the handle numbers. Opposite handles share a shape, so entry i equals
        // entry i + 4.
        const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                          Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        // One unit in from the edge: still inside the item, and within the 3.5 that a handle's
        // square reaches inwards.
        const QPointF inside[] = {{1, 1}, {50, 1}, {99, 1}, {99, 16}, {99, 31}, {50, 31}, {1, 31}, {1, 16}};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(cursorAt(button, inside[i]), shapes[i]);
        button->setLocked(true);
        // Locking wins over the handles: this corner showed a resize cursor just before.
        QCOMPARE(cursorAt(button, QPointF(99, 31)), Qt::ArrowCursor);
        canvas.selectComponent(window, false);
        // Unlike a selected button, the selected window shows no move cursor over its body, while
        // its corner still offers resizing.
        QCOMPARE(cursorAt(window, QPointF(300, 300)), Qt::ArrowCursor);
        QCOMPARE(cursorAt(window, QPointF(639, 479)), Qt::SizeFDiagCursor);
    }

    // Drags by mouse: released positions snap to 10, halves up.
    void dragSnapsToTen_data()
    {
        QTest::addColumn<qreal>("startX");
        QTest::addColumn<qreal>("expectedX");
        QTest::newRow("23.6 lands at 20") << 20.6 << 20.0;
        QTest::newRow("25 lands at 30") << 22.0 << 30.0;
    }

    void dragSnapsToTen()
    {
        QFETCH(qreal, startX);
        QFETCH(qreal, expectedX);
        NQWinDesignCanvas canvas;
        showCanvas(&canvas);
        NQWinComponentWidget *button = canvas.addComponent(NQWin::Button, QPointF(20, 60), true);
        // setPos bypasses both the snapping and the undo stack, which gives a start off the grid.
        // The drag adds 3, so 20.6 becomes 23.6 and goes down to 20, while 22 becomes 25 and goes
        // up to 30.
        button->setPos(startX, 60);
        QSignalSpy committed(button, &NQWinComponentWidget::geometryEditCommitted);
        CanvasMouse mouse(&canvas);
        const QPointF grip = at(button, QPointF(50, 16));
        mouse.drag(grip, grip + QPointF(3, 0));
        QCOMPARE(button->pos(), QPointF(expectedX, 60));
        QCOMPARE(committed.count(), 1);
        // One entry for adding the button and one for the whole drag, which is therefore at index
        // 1.
        QCOMPARE(canvas.undoStack()->count(), 2);
        QCOMPARE(canvas.undoStack()->text(1), QStringLiteral("移动或调整大小"));
    }

    void resizeStopsAtMinimum()
    {
        NQWinDesignCanvas canvas;
        showCanvas(&canvas);
        NQWinComponentWidget *button = canvas.addComponent(NQWin::Button, QPointF(100, 100), true);
        canvas.selectComponent(button, false);
        CanvasMouse mouse(&canvas);
        const QPointF corner = at(button, QPointF(100, 32));
        mouse.press(corner);
        // Resizing is live: the size and the width and height properties follow before the
        // release. 100 - 30 and 32 - 4 give 70 by 28, with no rounding to tens.
        mouse.move(corner - QPointF(30, 4));
        QCOMPARE(button->size(), QSizeF(70, 28));
        QCOMPARE(button->componentProperty(QStringLiteral("width")), QVariant(70));
        QCOMPARE(button->componentProperty(QStringLiteral("height")), QVariant(28));
        // The offset counts from the pressed corner, not from the last move: 100 - 90 and 32 - 20
        // would give 10 by 12, so both sides stop at the minimum. The position stays, as the
        // dragged corner is the one opposite to it.
        mouse.move(corner - QPointF(90, 20));
        mouse.release(corner - QPointF(90, 20));
        QCOMPARE(button->size(), QSizeF(40, 24));
        QCOMPARE(button->componentProperty(QStringLiteral("width")), QVariant(40));
        QCOMPARE(button->componentProperty(QStringLiteral("height")), QVariant(24));
        QCOMPARE(button->pos(), QPointF(100, 100));
    }

    // The label is 80 wide at x 100 with a minimum of 30. Pulling its left handle 70 to the right
    // would leave 10, so the width stops at 30 while the position still follows the mouse to 170,
    // and to 180 after 10 more. The right edge is pushed along, from 180 to 200 and then to 210.
    void leftHandlePastMinimumMovesTheLabel()
    {
        NQWinDesignCanvas canvas;
        showCanvas(&canvas);
        NQWinComponentWidget *label = canvas.addComponent(NQWin::Label, QPointF(100, 100), true);
        canvas.selectComponent(label, false);
        CanvasMouse mouse(&canvas);
        const QPointF left = at(label, QPointF(0, 12));
        mouse.press(left);
        mouse.move(left + QPointF(70, 0));
        QCOMPARE(label->size().width(), 30.0);
        QCOMPARE(label->pos().x(), 170.0);
        mouse.move(left + QPointF(80, 0));
        QCOMPARE(label->size().width(), 30.0);
        QCOMPARE(label->pos().x(), 180.0);
        mouse.release(left + QPointF(80, 0));
    }

    void dragStopsInsideTheScene()
    {
        NQWinDesignCanvas canvas;
        showCanvas(&canvas);
        NQWinComponentWidget *button = canvas.addComponent(NQWin::Button, QPointF(500, 100), true);
        // Past the right edge: the clamping of each step stops it 2 inside.
        button->setPos(2000, 100);
        button->clampToScene();
        const QRectF scene = canvas.designScene()->sceneRect();
        QCOMPARE(button->scenePos().x() + button->size().width(), scene.right() - 2);
        // Too wide: shrunk to the room right of it.
        canvas.setComponentGeometry(button, QPointF(0, 100), QSizeF(5000, 32));
        // The left edge keeps its place, 0 in the window and 10 in the scene; the width alone
        // gives way, from 5000 to what fits before the margin of 2.
        QCOMPARE(button->scenePos().x(), 10.0);
        QCOMPARE(button->scenePos().x() + button->size().width(), scene.right() - 2);

        NQWinComponentWidget *other = canvas.addComponent(NQWin::Button, QPointF(20, 300), true);
        CanvasMouse mouse(&canvas);
        const QPointF grip = at(other, QPointF(50, 16));
        // The button starts at scene x 30, so 200 to the left would mean -170; its left edge is
        // expected to stop 2 inside the scene instead.
        mouse.drag(grip, grip - QPointF(200, 0));
        QCOMPARE(other->scenePos().x(), scene.left() + 2);
    }

    void lockedItemIgnoresPresses()
    {
        NQWinDesignCanvas canvas;
        showCanvas(&canvas);
        NQWinComponentWidget *button = canvas.addComponent(NQWin::Button, QPointF(100, 100), true);
        button->setLocked(true);
        CanvasMouse mouse(&canvas);
        const QPointF grip = at(button, QPointF(50, 16));
        mouse.drag(grip, grip + QPointF(40, 40));
        QCOMPARE(button->pos(), QPointF(100, 100));
        // The one entry is the adding; an ignored drag leaves none.
        QCOMPARE(canvas.undoStack()->count(), 1);
        QVERIFY(button->isSelected());  // selectable still
    }

    // A click is a press and a release without a move, yet the release still snaps. At 100 nothing
    // changes and no entry is made; at 103 the snap to 100 counts as an edit.
    void clickCommitsOnlyOffTheGrid()
    {
        NQWinDesignCanvas canvas;
        showCanvas(&canvas);
        NQWinComponentWidget *button = canvas.addComponent(NQWin::Button, QPointF(100, 100), true);
        CanvasMouse mouse(&canvas);
        mouse.click(at(button, QPointF(50, 16)));
        QCOMPARE(canvas.undoStack()->count(), 1);
        button->setPos(103, 100);
        mouse.click(at(button, QPointF(50, 16)));
        QCOMPARE(canvas.undoStack()->count(), 2);
        QCOMPARE(button->pos(), QPointF(100, 100));
        // Undo returns to 103, where the item stood at the press, although setPos itself had
        // recorded nothing.
        canvas.undoStack()->undo();
        QCOMPARE(button->pos(), QPointF(103, 100));
    }

    void recordOfAnItem()
    {
        NQWinDesignCanvas canvas;
        NQWinComponentWidget *button = canvas.addComponent(NQWin::Button, QPointF(50, 70), true);
        // eventHandlers() gives access to the item's own map, so this insert shows up in the
        // record made afterwards.
        button->eventHandlers().insert(QStringLiteral("单击"), QStringLiteral("按钮1_单击"));
        const NQ::DesignComponent record = button->toDesignComponent();
        // The record's type, 4, is not the kind, 1. The kind travels as the property _nqwin_type,
        // which is added to the record alone and must not appear among the item's own properties.
        QCOMPARE(record.type, 4);
        QCOMPARE(record.id, QStringLiteral("按钮1"));
        QCOMPARE(QPoint(record.x, record.y), QPoint(60, 80));  // scene position
        QCOMPARE(record.properties.value(QStringLiteral("_nqwin_type")), QVariant(1));
        QVERIFY(!button->properties().contains(QStringLiteral("_nqwin_type")));
        QCOMPARE(record.eventHandlers.value(QStringLiteral("单击")), QStringLiteral("按钮1_单击"));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included at the end; without
// it the meta-object code for Q_OBJECT would be undefined.
QTEST_MAIN(TestNqwinItems)
#include "tst_nqwinitems.moc"
