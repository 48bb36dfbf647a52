/*
 * Drives NQWinDesignCanvas through its public calls, its signals and, in the last test, the
 * keyboard. Each test builds its own canvas, so undo counts and generated names start afresh. Most
 * checks follow one pattern: add items, act on them, then look at the undo stack and the items'
 * state. Since undoing a deletion makes a new item, tests that cross a deletion find the item
 * again by its instance id and don't use the old pointer.
 */
#include "NQWinComponents.h"
#include "NqwinTestSupport.h"

#include <QGraphicsScene>
#include <QSignalSpy>
#include <QUndoStack>

namespace {

// The true makes the point relative to the window item, not to the scene: an item added at (20,
// 60) reports that as its pos(), although the window itself sits at (10, 10).
NQWinComponentWidget *add(NQWinDesignCanvas &canvas, int kind, QPointF local)
{
    return canvas.addComponent(kind, local, true);
}

} // namespace

class TestNqwinCanvas : public QObject
{
    Q_OBJECT

private slots:
    void newCanvas()
    {
        NQWinDesignCanvas canvas;
        // The window item is there from the start and is counted as a component, but creating it
        // is neither an undo step nor a modification.
        QCOMPARE(canvas.components().size(), 1);
        QCOMPARE(canvas.windowItem()->id(), QStringLiteral("主窗口"));
        QCOMPARE(canvas.windowItem()->scenePos(), QPointF(10, 10));
        QCOMPARE(canvas.undoStack()->count(), 0);
        QVERIFY(!canvas.isModified());
        QCOMPARE(canvas.currentFilePath(), QString());
    }

    void names()
    {
        NQWinDesignCanvas canvas;
        NQWinComponentWidget *button = add(canvas, NQWin::Button, QPointF(20, 60));
        QCOMPARE(button->id(), QStringLiteral("按钮1"));
        QCOMPARE(button->originalName(), QStringLiteral("按钮1"));
        QCOMPARE(button->componentProperty(QStringLiteral("text")).toString(), QStringLiteral("按钮1"));
        NQWinComponentWidget *box = add(canvas, NQWin::TextBox, QPointF(20, 120));
        QCOMPARE(box->id(), QStringLiteral("文本框1"));
        // Unlike the button, whose caption starts as its name, a text box starts empty.
        QCOMPARE(box->componentProperty(QStringLiteral("text")).toString(), QString());
        canvas.removeComponent(button);
        // A number isn't used again once its item is gone: 按钮1 was removed, and the next button is
        // 按钮2.
        QCOMPARE(add(canvas, NQWin::Button, QPointF(20, 60))->id(), QStringLiteral("按钮2"));

        // Counters after items named 按钮3 and 标签 (no number).
        canvas.clear();
        // Clearing takes the window item away too, so a window has to be added before the local
        // positions below mean anything.
        add(canvas, NQWin::Window, QPointF(10, 10));
        NQWinComponentWidget *third = add(canvas, NQWin::Button, QPointF(20, 60));
        third->setId(QStringLiteral("按钮3"));
        third->setOriginalName(QStringLiteral("按钮3"));
        NQWinComponentWidget *plain = add(canvas, NQWin::Label, QPointF(20, 120));
        plain->setId(QStringLiteral("标签"));
        plain->setOriginalName(QStringLiteral("标签"));
        // Counting goes on from the numbers found on the canvas: 按钮3 leads to 按钮4, while 标签
        // without a number counts as none and leads to 标签1.
        canvas.rebuildNameCounters();
        QCOMPARE(canvas.nextComponentName(NQWin::Button), QStringLiteral("按钮4"));
        QCOMPARE(canvas.nextComponentName(NQWin::Label), QStringLiteral("标签1"));
        QCOMPARE(canvas.nextComponentName(NQWin::Window), QStringLiteral("窗口2"));
    }

    void freeSpots()
    {
        NQWinDesignCanvas canvas;
        const QPointF first = canvas.findFreePosition(NQWin::Button);
        QCOMPARE(first, QPointF(20, 60));
        add(canvas, NQWin::Button, first);
        // The first button covers (20, 60) to (120, 92). The next spot offered is 40 further right
        // and 40 further down, at (60, 100), just below it.
        const QPointF second = canvas.findFreePosition(NQWin::Button);
        QCOMPARE(second, QPointF(60, 100));
        // Everything covered: (20, 58) without rounding.
        NQWinComponentWidget *wall = add(canvas, NQWin::TextArea, QPointF(0, 0));
        // Large enough to cover the spots that are tried, which forces the fallback position.
        canvas.setComponentGeometry(wall, QPointF(0, 0), QSizeF(1700, 1100));
        QCOMPARE(canvas.findFreePosition(NQWin::Button), QPointF(20, 58));
    }

    void noWindowAddsToTheScene()
    {
        NQWinDesignCanvas canvas;
        canvas.clear();
        NQWinComponentWidget *button = canvas.addComponent(NQWin::Button, QPointF(33, 47), false);
        QVERIFY(!button->parentItem());
        // Without a window the item belongs to the scene itself, and its position is rounded to
        // tens: 33 becomes 30 and 47 becomes 50.
        QCOMPARE(button->scenePos(), QPointF(30, 50));
        // Kind 9 yields no item, so callers have to be ready for null.
        QVERIFY(!canvas.addComponent(9, QPointF(), false));
    }

    // Selection a, b, c (c locked) with b the reference; geometry after each operation.
    void alignAndSize_data()
    {
        // Name of the canvas method, which alignAndSize calls by name; the macro column is the
        // text expected on the undo stack.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("macro");
        QTest::addColumn<QRectF>("a");
        QTest::addColumn<QRectF>("b");
        // a at (100,100) 100x32, b at (40,200) 60x40; bounds (40,100)-(200,240).
        QTest::newRow("left") << "alignLeft" << "左对齐" << QRectF(40, 100, 100, 32) << QRectF(40, 200, 60, 40);
        // The right edge of the bounds is 200, so a goes to 200 - 100 = 100 and b to 200 - 60 =
        // 140. The locked item at (500, 500) doesn't count, or the edge would lie at 600.
        QTest::newRow("right") << "alignRight" << "右对齐" << QRectF(100, 100, 100, 32) << QRectF(140, 200, 60, 40);
        // The middle of 40 and 200 is 120: a starts at 120 - 50 = 70 and b at 120 - 30 = 90.
        QTest::newRow("h centre") << "alignHCenter" << "水平居中" << QRectF(70, 100, 100, 32) << QRectF(90, 200, 60, 40);
        QTest::newRow("top") << "alignTop" << "顶对齐" << QRectF(100, 100, 100, 32) << QRectF(40, 100, 60, 40);
        QTest::newRow("bottom") << "alignBottom" << "底对齐" << QRectF(100, 208, 100, 32) << QRectF(40, 200, 60, 40);
        // The middle of 100 and 240 is 170: a starts at 170 - 16 = 154 and b at 170 - 20 = 150.
        QTest::newRow("v centre") << "alignVCenter" << "垂直居中" << QRectF(100, 154, 100, 32) << QRectF(40, 150, 60, 40);
        // Sizing goes by the reference instead of the bounds: a takes the width 60 of b and keeps
        // its position and height.
        QTest::newRow("same width") << "sameWidth" << "同宽" << QRectF(100, 100, 60, 32) << QRectF(40, 200, 60, 40);
        QTest::newRow("same height") << "sameHeight" << "同高" << QRectF(100, 100, 100, 40) << QRectF(40, 200, 60, 40);
        QTest::newRow("same size") << "sameSize" << "同尺寸" << QRectF(100, 100, 60, 40) << QRectF(40, 200, 60, 40);
    }

    void alignAndSize()
    {
        QFETCH(QString, operation);
        QFETCH(QString, macro);
        QFETCH(QRectF, a);
        QFETCH(QRectF, b);
        NQWinDesignCanvas canvas;
        NQWinComponentWidget *first = add(canvas, NQWin::Button, QPointF(100, 100));
        NQWinComponentWidget *second = add(canvas, NQWin::Button, QPointF(40, 200));
        canvas.setComponentGeometry(second, second->pos(), QSizeF(60, 40));
        NQWinComponentWidget *locked = add(canvas, NQWin::Button, QPointF(500, 500));
        locked->setLocked(true);
        // Calling by name needs the operations to be known to Qt's meta-object system; a misspelt
        // row fails the check. A failed QVERIFY leaves only this lambda, so the caller carries on
        // with its own comparisons.
        const auto run = [&] { QVERIFY(QMetaObject::invokeMethod(&canvas, operation.toLatin1().constData())); };
        const auto rect = [](NQWinComponentWidget *item) { return QRectF(item->pos(), item->size()); };
        const int before = canvas.undoStack()->count();

        // One eligible item (the other is locked): nothing.
        canvas.selectComponent(first, false);
        canvas.selectComponent(locked, true);
        // The window item is no more eligible than the locked one, so three selected items still
        // leave only one to work on.
        canvas.selectComponent(canvas.windowItem(), true);
        run();
        QCOMPARE(canvas.undoStack()->count(), before);

        // Selected first, and so the reference for the sizing operations.
        canvas.selectComponent(second, false);
        canvas.selectComponent(locked, true);
        canvas.selectComponent(first, true);
        run();
        // Both items change in one macro, so the single undo below has to bring both back.
        QCOMPARE(canvas.undoStack()->count(), before + 1);
        // Indexes start at 0, so the old count is the index of the newest entry.
        QCOMPARE(canvas.undoStack()->text(before), macro);
        QCOMPARE(rect(first), a);
        QCOMPARE(rect(second), b);
        QCOMPARE(rect(locked), QRectF(500, 500, 100, 32));
        // The width property must follow the geometry, rounded to a whole number, or the property
        // panel would show a stale value.
        QCOMPARE(first->componentProperty(QStringLiteral("width")), QVariant(qRound(a.width())));
        canvas.undoStack()->undo();
        QCOMPARE(rect(first), QRectF(100, 100, 100, 32));
        QCOMPARE(rect(second), QRectF(40, 200, 60, 40));
    }

    void referenceBelowOnePixel()
    {
        NQWinDesignCanvas canvas;
        NQWinComponentWidget *first = add(canvas, NQWin::Button, QPointF(100, 100));
        NQWinComponentWidget *second = add(canvas, NQWin::Button, QPointF(40, 200));
        // Goes to the item directly, past the canvas and its undo stack, since the canvas is what
        // is being tested.
        first->resize(0.5, 32);  // below the minimum, as no edit would leave it
        canvas.selectComponent(first, false);
        canvas.selectComponent(second, true);
        const int before = canvas.undoStack()->count();
        // The reference is 0.5 wide, so both operations give up without an undo step and the
        // second button keeps its width of 100.
        canvas.sameWidth();
        canvas.sameSize();
        QCOMPARE(canvas.undoStack()->count(), before);
        QCOMPARE(second->size().width(), 100.0);
    }

    void signalsPerOperation()
    {
        NQWinDesignCanvas canvas;
        // The spies are attached after construction, so the canvas's own window item isn't in
        // their counts.
        QSignalSpy added(&canvas, &NQWinDesignCanvas::componentAdded);
        QSignalSpy removed(&canvas, &NQWinDesignCanvas::componentRemoved);
        QSignalSpy selected(&canvas, &NQWinDesignCanvas::componentSelected);
        QSignalSpy deselected(&canvas, &NQWinDesignCanvas::componentDeselected);
        QSignalSpy selection(&canvas, &NQWinDesignCanvas::selectionChanged);
        QSignalSpy modified(&canvas, &NQWinDesignCanvas::modificationChanged);

        NQWinComponentWidget *button = add(canvas, NQWin::Button, QPointF(20, 60));
        QCOMPARE(added.count(), 1);
        QCOMPARE(modified.count(), 1);
        QCOMPARE(modified.first().first().toBool(), true);
        add(canvas, NQWin::Label, QPointF(20, 120));
        QCOMPARE(modified.count(), 1);  // only on a change of the flag

        canvas.selectComponent(button, false);
        // Nothing was selected before, so no item reports a deselection, although clearing the
        // empty selection still emits selectionChanged.
        QCOMPARE(deselected.count(), 0);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selection.count(), 2);  // the clearing and the selecting
        canvas.selectComponent(button, true);
        QVERIFY(button->isSelected());  // no toggling
        QCOMPARE(canvas.selection().size(), 1);
        canvas.clearSelection();
        QCOMPARE(deselected.count(), 1);
        QVERIFY(!button->isSelected());

        canvas.selectComponent(button, false);
        // Resets the count, so that the check below sees only what the deletion emits.
        selection.clear();
        canvas.deleteSelected();
        QCOMPARE(removed.count(), 1);
        // The signal carries the item's name, not its instance id.
        QCOMPARE(removed.first().first().toString(), QStringLiteral("按钮1"));
        QCOMPARE(selection.count(), 1);
        QVERIFY(canvas.selection().isEmpty());
        canvas.undoStack()->undo();
        // The button, the label and the button restored by undo make three.
        QCOMPARE(added.count(), 3);  // re-created from its snapshot

        // The window survives every deletion.
        canvas.selectComponent(canvas.windowItem(), false);
        // Three ways to delete are tried in turn, by selection, by command and directly; none of
        // them may touch the window or emit componentRemoved.
        canvas.deleteSelected();
        canvas.removeComponent(canvas.windowItem());
        canvas.deleteComponentItem(canvas.windowItem());
        QVERIFY(canvas.windowItem());
        QCOMPARE(removed.count(), 1);
    }

    void deleteAndUndoRestoresEverything()
    {
        NQWinDesignCanvas canvas;
        NQWinComponentWidget *button = add(canvas, NQWin::Button, QPointF(20, 60));
        // Handlers, properties and the Z value are set on the item itself and leave no undo steps.
        // They can come back only if the deletion records the item as it is at that moment.
        button->eventHandlers().insert(QStringLiteral("单击"), QStringLiteral("按钮1_单击"));
        button->setComponentProperty(QStringLiteral("backColor"), QColor(Qt::red));
        button->setComponentProperty(QStringLiteral("list"), QVariantList{1, QStringLiteral("二")});
        button->setZValue(3);
        canvas.setComponentGeometry(button, QPointF(40, 80), QSizeF(120, 36));
        // The handle that outlives the item. After the removal, the button pointer may be compared
        // but no longer dereferenced.
        const QString instance = button->instanceId();
        canvas.removeComponent(button);
        QVERIFY(!canvas.findComponentById(instance));
        canvas.undoStack()->undo();
        NQWinComponentWidget *back = canvas.findComponentById(instance);
        QVERIFY(back);
        QVERIFY(back != button);
        QCOMPARE(back->id(), QStringLiteral("按钮1"));
        QCOMPARE(back->originalName(), QStringLiteral("按钮1"));
        QCOMPARE(back->pos(), QPointF(40, 80));
        QCOMPARE(back->size(), QSizeF(120, 36));
        QCOMPARE(back->zValue(), 3.0);
        QCOMPARE(back->parentItem(), canvas.windowItem());
        QCOMPARE(back->eventHandlers().value(QStringLiteral("单击")), QStringLiteral("按钮1_单击"));
        QCOMPARE(back->componentProperty(QStringLiteral("backColor")).toString(), QStringLiteral("#ff0000"));
        // A list comes back as its JSON text: a QVariantList would give an empty string here. Code
        // that reads such a property has to cope with both forms.
        QCOMPARE(back->componentProperty(QStringLiteral("list")).toString(), QStringLiteral("[1,\"二\"]"));
        QCOMPARE(back->componentProperty(QStringLiteral("text")).toString(), QStringLiteral("按钮1"));
    }

    // Older commands keep acting on an item re-created by an undone delete.
    void undoThroughADeletion()
    {
        NQWinDesignCanvas canvas;
        NQWinComponentWidget *button = add(canvas, NQWin::Button, QPointF(20, 60));
        const QString instance = button->instanceId();
        canvas.setComponentGeometry(button, QPointF(200, 160), button->size());
        // Pushing a command also carries it out, so the new text is already in place on the next
        // line.
        canvas.pushPropertyCommand(button, QStringLiteral("text"), QStringLiteral("按钮1"), QStringLiteral("确定"));
        QCOMPARE(button->componentProperty(QStringLiteral("text")).toString(), QStringLiteral("确定"));
        canvas.removeComponent(button);
        QUndoStack *stack = canvas.undoStack();
        // The stack holds add, move, text and delete. Three undos take back the last three in
        // reverse order; the first re-creates the item, and the other two must then find the new
        // one, as button is stale by now.
        stack->undo();
        stack->undo();
        stack->undo();
        NQWinComponentWidget *back = canvas.findComponentById(instance);
        QVERIFY(back);
        QCOMPARE(back->componentProperty(QStringLiteral("text")).toString(), QStringLiteral("按钮1"));
        QCOMPARE(back->pos(), QPointF(20, 60));
        // Two redos repeat the move and the text but stop short of the deletion, so back stays
        // valid.
        stack->redo();
        stack->redo();
        QCOMPARE(back->pos(), QPointF(200, 160));
        QCOMPARE(back->componentProperty(QStringLiteral("text")).toString(), QStringLiteral("确定"));
    }

    void propertyCommands()
    {
        NQWinDesignCanvas canvas;
        NQWinComponentWidget *button = add(canvas, NQWin::Button, QPointF(20, 60));
        const int before = canvas.undoStack()->count();
        // Equal old and new values push nothing, and neither does a null item, so the undo stack
        // gets no empty steps.
        canvas.pushPropertyCommand(button, QStringLiteral("text"), QStringLiteral("甲"), QStringLiteral("甲"));
        canvas.pushPropertyCommand(nullptr, QStringLiteral("text"), 1, 2);
        QCOMPARE(canvas.undoStack()->count(), before);
        // A width of 0 is stored as the property but not applied: the item stays 100 wide. The
        // valid 150 that follows does resize it.
        canvas.pushPropertyCommand(button, QStringLiteral("width"), 100, 0);
        QCOMPARE(button->componentProperty(QStringLiteral("width")), QVariant(0));
        QCOMPARE(button->size(), QSizeF(100, 32));
        canvas.pushPropertyCommand(button, QStringLiteral("width"), 0, 150);
        QCOMPARE(button->size(), QSizeF(150, 32));
        // The key _id goes to the item's id, so a rename can be undone like any other property.
        canvas.pushPropertyCommand(button, QStringLiteral("_id"), QStringLiteral("按钮1"), QStringLiteral("确定按钮"));
        QCOMPARE(button->id(), QStringLiteral("确定按钮"));
        canvas.undoStack()->undo();
        QCOMPARE(button->id(), QStringLiteral("按钮1"));
        // Undo back to the saved state still leaves the canvas modified.
        canvas.setModified(false);
        canvas.undoStack()->undo();
        QVERIFY(canvas.isModified());
    }

    void undoAddRecreatesTheFirstSnapshot()
    {
        NQWinDesignCanvas canvas;
        NQWinComponentWidget *button = add(canvas, NQWin::Button, QPointF(20, 60));
        const QString instance = button->instanceId();
        // Set on the item without a command, so the add step knows nothing of it. Redo builds the
        // item from the snapshot taken when it was added, and this text is gone.
        button->setComponentProperty(QStringLiteral("text"), QStringLiteral("later"));
        canvas.undoStack()->undo();
        QVERIFY(!canvas.findComponentById(instance));
        canvas.undoStack()->redo();
        QCOMPARE(canvas.findComponentById(instance)->componentProperty(QStringLiteral("text")).toString(),
                 QStringLiteral("按钮1"));
    }

    void keys()
    {
        NQWinDesignCanvas canvas;
        showCanvas(&canvas);
        add(canvas, NQWin::Button, QPointF(20, 60));
        // Locking protects neither from Ctrl+A nor from Delete: the label is selected and removed
        // along with the button.
        add(canvas, NQWin::Label, QPointF(20, 120))->setLocked(true);
        QTest::keyClick(&canvas, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(canvas.selection().size(), 2);
        // The window survives a Delete that finds it selected.
        canvas.selectComponent(canvas.windowItem(), true);
        QTest::keyClick(&canvas, Qt::Key_Delete);
        QCOMPARE(canvas.components(), QList<NQWinComponentWidget *>{canvas.windowItem()});
        QTest::keyClick(&canvas, Qt::Key_Z, Qt::ControlModifier);
        // The window and one restored item: each deleted item is an undo step of its own, so a
        // single Ctrl+Z brings back only one of the two.
        QCOMPARE(canvas.components().size(), 2);
        QTest::keyClick(&canvas, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(canvas.components().size(), 1);
        QTest::keyClick(&canvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // other modifiers too
        QCOMPARE(canvas.components().size(), 2);
        canvas.selectComponent(canvas.components().last(), false);
        QTest::keyClick(&canvas, Qt::Key_Escape);
        QVERIFY(canvas.selection().isEmpty());
        // Ctrl+S without a file saves nothing.
        QTest::keyClick(&canvas, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(canvas.isModified());
        QVERIFY(canvas.currentFilePath().isEmpty());
    }
};

// Creates a QApplication, which the canvas needs as a widget.
QTEST_MAIN(TestNqwinCanvas)
#include "tst_nqwincanvas.moc"
