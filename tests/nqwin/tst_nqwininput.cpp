// The canvas as a user's hand meets it: drops from the toolbox, the rubber band, panning, zoom,
// keys, the context menu of an item, and what it paints behind and over the items.
#include "NQWinComponents.h"
#include "NqwinTestSupport.h"
#include "RecordingPaintDevice.h"

#include <QAction>
#include <QGraphicsScene>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QUndoStack>

namespace {

// The item goes in through the undo stack. Tests that count commands therefore take their starting
// count after the last call of this helper.
NQWinComponentWidget *add(NQWinDesignCanvas &canvas, int kind, QPointF local)
{
    return canvas.addComponent(kind, local, true);
}

// A press, a move and a release of one button between two viewport points.
void dragWith(NQWinDesignCanvas &canvas, Qt::MouseButton button, QPoint from, QPoint to,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Follows Qt's convention for mouse events: the button is named at press and release, the move
    // names none but lists it as held, and the release no longer lists it. There is a single move,
    // so the canvas sees one jump from start to end.
    sendMouse(canvas.viewport(), QEvent::MouseButtonPress, from, button, button, modifiers);
    sendMouse(canvas.viewport(), QEvent::MouseMove, to, Qt::NoButton, button, modifiers);
    sendMouse(canvas.viewport(), QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
}

// A delta of 120 is one notch of an ordinary mouse wheel; positive turns away from the user. The
// modifiers are a parameter so that a test can leave out Ctrl or add Shift.
void ctrlWheel(NQWinDesignCanvas &canvas, int delta, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    const QPoint point(200, 200);
    QWheelEvent event(point, canvas.viewport()->mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas.viewport(), &event);
}

// Drops a payload at a scene point as the toolbox's drag does; returns whether the drop was
// accepted.
bool drop(NQWinDesignCanvas &canvas, QPointF scenePoint, const QByteArray &payload,
          const QString &format = QStringLiteral("application/x-nqwin-component"))
{
    // The events hold a pointer to this object and do not own it. That works because sendEvent
    // delivers before it returns, while the data is still alive.
    QMimeData data;
    data.setData(format, payload);
    const QPoint point = canvas.mapFromScene(scenePoint);
    // The enter event goes first, as in a real drag. Its own answer is not looked at; the result
    // is that of the drop.
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &enter);
    QDropEvent dropEvent(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &dropEvent);
    return dropEvent.isAccepted();
}

// The entry of a menu at a path of texts ("对齐/左对齐"); null when there is none.
QAction *entry(QMenu *menu, const QString &path)
{
    // Goes down one menu for each part. For "对齐/左对齐" the first round finds 对齐 and steps into its
    // submenu, and the second returns 左对齐. An entry without a submenu in the middle of a path
    // makes menu null, which ends the loop. If two entries share a text, the later one is taken.
    const QStringList parts = path.split(QLatin1Char('/'));
    for (int i = 0; menu && i < parts.size(); ++i) {
        QAction *found = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text() == parts.at(i))
                found = action;
        }
        if (!found || i == parts.size() - 1)
            return found;
        menu = found->menu();
    }
    return nullptr;
}

// Separators appear as "-", so expected lists check the grouping of a menu too, and the size of a
// list includes them.
QStringList texts(QMenu *menu)
{
    QStringList result;
    for (QAction *action : menu->actions())
        result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

// The context menu answered by choosing an entry, as a user's click would; records the menus it
// was shown.
class MenuChooser
{
public:
    // With an empty path the menus are recorded but nothing is chosen, like a user who closes the
    // menu.
    explicit MenuChooser(const QString &path = QString())
    {
        // The runner is static and so serves all canvases, and a newer chooser replaces an older
        // one. It captures this, so the chooser must stay alive for as long as a click may open a
        // menu. The texts are recorded before the entry is triggered, since its action may change
        // what the menu was made for.
        NQWinDesignCanvas::setMenuRunner([this, path](QMenu *menu, const QPoint &) -> QAction * {
            shown.append(texts(menu));
            QAction *action = path.isEmpty() ? nullptr : entry(menu, path);
            if (action)
                action->trigger();
            return action;
        });
    }
    // Takes out the runner that points at this object. When two choosers overlap, the end of
    // either one removes whichever runner is set.
    ~MenuChooser() { NQWinDesignCanvas::setMenuRunner(nullptr); }
    // One list of texts for each menu, in the order the menus were opened.
    QList<QStringList> shown;
};

// Sends a plain press and release and no context menu event, so the canvas has to open its menu
// from the mouse events themselves.
void rightClick(NQWinDesignCanvas &canvas, QPointF scenePoint)
{
    const QPoint point = canvas.mapFromScene(scenePoint);
    sendMouse(canvas.viewport(), QEvent::MouseButtonPress, point, Qt::RightButton, Qt::RightButton);
    sendMouse(canvas.viewport(), QEvent::MouseButtonRelease, point, Qt::RightButton, Qt::NoButton);
}

// QGraphicsView declares drawBackground as protected; the using line makes it public here, so
// tests can call it with a painter and an area of their own.
class BackgroundCanvas : public NQWinDesignCanvas
{
public:
    using NQWinDesignCanvas::drawBackground;
};

} // namespace

// Each test builds its own canvas, so the tests do not depend on each other's items. What they
// could share is the static menu runner, which MenuChooser clears when it goes out of scope.
class TestNqwinInput : public QObject
{
    Q_OBJECT

private slots:
    void drops_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("accepted");
        // The kind of the new item, or -1 when the drop must create nothing.
        QTest::addColumn<int>("created");
        QTest::newRow("button") << QByteArray("1") << "application/x-nqwin-component" << true << 1;
        QTest::newRow("text area") << QByteArray("6") << "application/x-nqwin-component" << true << 6;
        QTest::newRow("window") << QByteArray("0") << "application/x-nqwin-component" << false << -1;
        QTest::newRow("no number") << QByteArray("x") << "application/x-nqwin-component" << false << -1;
        // Being accepted and creating an item are separate results: the payload is a number other
        // than the window's 0, so the drop is accepted, but there is no kind 9 to create.
        QTest::newRow("out of range") << QByteArray("9") << "application/x-nqwin-component" << true << -1;
        QTest::newRow("other format") << QByteArray("1") << "text/plain" << false << -1;
    }

    void drops()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, format);
        QFETCH(bool, accepted);
        QFETCH(int, created);
        NQWinDesignCanvas canvas;
        showCanvas(&canvas);
        // Another item is selected beforehand, so the check below shows that the drop replaces the
        // selection and does not add to it.
        NQWinComponentWidget *other = add(canvas, NQWin::Label, QPointF(300, 300));
        canvas.selectComponent(other, false);
        const int commands = canvas.undoStack()->count();
        QCOMPARE(drop(canvas, QPointF(33, 47), payload, format), accepted);
        if (created < 0) {
            // The window and the label from the setup: nothing was added, and the undo stack did
            // not grow.
            QCOMPARE(canvas.components().size(), 2);
            QCOMPARE(canvas.undoStack()->count(), commands);
            return;
        }
        QCOMPARE(canvas.components().size(), 3);
        NQWinComponentWidget *item = canvas.components().last();
        QCOMPARE(int(item->kind()), created);
        // The drop point snaps to the nearest multiple of 10: 33 goes down to 30 and 47 up to 50.
        QCOMPARE(item->scenePos(), QPointF(30, 50));
        QCOMPARE(item->parentItem(), canvas.windowItem());
        QCOMPARE(canvas.selection(), QList<NQWinComponentWidget *>{item});
        QCOMPARE(canvas.undoStack()->count(), commands + 1);
        // Commands are numbered from 0, so the count before the drop is the index of the command
        // the drop pushed.
        QCOMPARE(canvas.undoStack()->text(commands), QStringLiteral("添加组件"));
    }

    void rubberBand()
    {
        NQWinDesignCanvas canvas;
        showCanvas(&canvas);
        NQWinComponentWidget *a = add(canvas, NQWin::Button, QPointF(100, 300));
        NQWinComponentWidget *b = add(canvas, NQWin::Label, QPointF(300, 300));
        NQWinComponentWidget *c = add(canvas, NQWin::CheckBox, QPointF(500, 300));
        // Locked on purpose: a lock does not keep an item out of the band's selection.
        c->setLocked(true);
        NQWinComponentWidget *far = add(canvas, NQWin::TextBox, QPointF(100, 400));
        // The band starts outside the window, on the empty canvas.
        const QPoint empty = canvas.mapFromScene(QPointF(0, 0));
        // Guards the setup. If an item lay under this point, the drags below would move that item
        // and draw no band.
        QVERIFY(!canvas.componentAt(canvas.mapToScene(empty)));

        canvas.selectComponent(a, false);
        QSignalSpy selection(&canvas, &NQWinDesignCanvas::selectionChanged);
        // The band spans both corners: a drag by (2, 2) is a band of 3 x 3 pixels.
        dragWith(canvas, Qt::LeftButton, empty, empty + QPoint(2, 2));
        QVERIFY(canvas.selection().isEmpty());
        QCOMPARE(selection.count(), 2);  // the clearing at the press, the band at the release

        // A band of 4 x 1 pixels selects what it touches: nothing beside the window; one pixel high
        // across the row, each of the three (the locked one too).
        const QPoint left = canvas.mapFromScene(QPointF(-40, 310 + 10));
        // Two units inside the left edge of the check box. Only its x is used; the band keeps the
        // height of its starting point and so stays one pixel high.
        const QPoint right = canvas.mapFromScene(c->mapToScene(QPointF(2, 10)));
        dragWith(canvas, Qt::LeftButton, left, left + QPoint(3, 0));
        QVERIFY(canvas.selection().isEmpty());
        // Connected after the earlier bands, so it counts the signals of the next drag alone.
        // Three items become selected, but the signal comes once, with the first of them.
        QSignalSpy first(&canvas, &NQWinDesignCanvas::componentSelected);
        dragWith(canvas, Qt::LeftButton, left, QPoint(right.x(), left.y()));
        QCOMPARE(canvas.selection(), (QList<NQWinComponentWidget *>{a, b, c}));
        QVERIFY(a->isSelected() && b->isSelected() && c->isSelected() && !far->isSelected());
        QCOMPARE(first.count(), 1);
        QCOMPARE(first.first().first().value<NQWinComponentWidget *>(), a);

        // With Ctrl the band adds to the selection.
        const QPoint below = canvas.mapFromScene(QPointF(-40, far->scenePos().y() + 10));
        // This band runs at the height of the text box, below the other three. Without Ctrl the
        // result would be the text box alone.
        dragWith(canvas, Qt::LeftButton, below, below + QPoint(200, 0), Qt::ControlModifier);
        QCOMPARE(canvas.selection(), (QList<NQWinComponentWidget *>{a, b, c, far}));
    }

    void rubberBandPainting()
    {
        NQWinDesignCanvas canvas;
        showCanvas(&canvas);
        const QPoint start = canvas.mapFromScene(QPointF(-45, 600));
        // The button stays down while the picture is taken, because the band is painted only
        // during the drag.
        sendMouse(canvas.viewport(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        sendMouse(canvas.viewport(), QEvent::MouseMove, start + QPoint(300, 200), Qt::NoButton, Qt::LeftButton);
        const QImage shot = canvas.viewport()->grab().toImage();
        // Inside: the band's blue at alpha 40 over the background, between the grid's dots.
        const QColor inside = shot.pixelColor(canvas.mapFromScene(QPointF(-45 + 3, 600 + 3)) + QPoint(150, 100));
        // At alpha 40 the background keeps 215/255 of its 30, about 25. Red stays there, and the
        // band lifts green to 44 and blue to 57. The tolerance of 3 covers rounding in the
        // blending.
        QVERIFY2(qAbs(inside.red() - 25) <= 3 && qAbs(inside.green() - 44) <= 3 && qAbs(inside.blue() - 57) <= 3,
                 qPrintable(inside.name()));
        // The top edge is dashed: blue runs with gaps.
        int blue = 0;
        int gaps = 0;
        // Reads 260 pixels along the top edge and leaves out 20 at each end, away from the
        // corners. A solid line would give no gaps and a missing one no blue, so both counts must
        // pass 60.
        for (int x = start.x() + 20; x < start.x() + 280; ++x) {
            const QColor pixel = shot.pixelColor(x, start.y());
            (pixel.blue() > 120 ? blue : gaps) += 1;
        }
        QVERIFY2(blue > 60 && gaps > 60, qPrintable(QStringLiteral("%1 blue, %2 gaps").arg(blue).arg(gaps)));
        sendMouse(canvas.viewport(), QEvent::MouseButtonRelease, start + QPoint(300, 200), Qt::LeftButton, Qt::NoButton);
        const QImage after = canvas.viewport()->grab().toImage();
        // The same pixel again, now exactly the bare background: the release has to remove the
        // band and repaint the area it covered.
        QCOMPARE(after.pixelColor(canvas.mapFromScene(QPointF(-45 + 3, 600 + 3)) + QPoint(150, 100)), QColor(30, 30, 30));
    }

    void grid()
    {
        BackgroundCanvas canvas;
        // Records the drawing calls, so the test can check exact coordinates and pens without
        // reading pixels.
        RecordingPaintDevice device;
        {
            // The inner block ends the painter before the recorded operations are read.
            QPainter painter(&device);
            // The area runs from x = -3 to 97 and from y = 5 to 61. Neither the left nor the top
            // edge lies on a grid line, which tests where the grid starts.
            canvas.drawBackground(&painter, QRectF(-3, 5, 100, 56));
        }
        QList<QPointF> dots;
        QStringList lines;
        for (const RecordedOperation &operation : device.operations()) {
            if (operation.kind == RecordedOperation::Points) {
                // A cosmetic pen keeps its width on screen at any zoom, so the dots do not grow
                // with the view.
                QVERIFY(operation.pen.color() == QColor(42, 42, 42) && operation.pen.isCosmetic());
                dots.append(operation.rect.topLeft());
            } else if (operation.kind == RecordedOperation::Line) {
                QVERIFY(operation.pen.color() == QColor(48, 48, 48) && operation.pen.isCosmetic());
                const QLineF &line = operation.line;
                lines.append(QStringLiteral("%1,%2-%3,%4").arg(line.x1()).arg(line.y1()).arg(line.x2()).arg(line.y2()));
            }
        }
        // Dots every 10 from the grid line at or before the edge, while below the far edge.
        QCOMPARE(dots.size(), 11 * 7);
        // The x values run from -10 to 90, which is 11, and the y values from 0 to 60, which is 7.
        // The second dot is one step further down, not to the right: the dots go column by column.
        QCOMPARE(dots.first(), QPointF(-10, 0));
        QCOMPARE(dots.at(1), QPointF(-10, 10));
        QCOMPARE(dots.last(), QPointF(90, 60));
        // Lines come every 50, also from the one at or before the edge: -3 leads back to x = -50
        // and 5 to y = 0. They run from edge to edge of the area, the vertical ones first.
        QCOMPARE(lines, (QStringList{"-50,5--50,61", "0,5-0,61", "50,5-50,61", "-3,0-97,0", "-3,50-97,50"}));
    }

    // At zoom 0.1 the tile draws what the dots and lines draw: the same mix of colours.
    void gridAtSmallZoom()
    {
        BackgroundCanvas canvas;
        // Scaled by 0.1, this area covers the image of 768 x 432 pixels exactly.
        const QRectF area(0, 0, 7680, 4320);
        const auto shade = [&](bool tiled) {
            QImage image(768, 432, QImage::Format_RGB32);
            // Red occurs in neither background nor grid, so a pixel that stays red was not
            // painted.
            image.fill(Qt::red);
            QPainter painter(&image);
            painter.scale(0.1, 0.1);
            if (tiled) {
                canvas.drawBackground(&painter, area);
            } else {
                // The reference: a plain background with the dots and lines drawn one by one,
                // which the canvas's own drawing at this scale has to match on average.
                painter.fillRect(area, QColor(30, 30, 30));
                NQWinDesignCanvas::paintGrid(&painter, area, 10);
            }
            painter.end();
            qint64 sum = 0;
            int red = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    // Background and grid are greys with equal channels, so the green channel
                    // alone gives the brightness.
                    sum += pixel.green();
                    red += pixel.red() > 200;
                }
            }
            return qMakePair(double(sum) / (image.width() * image.height()), red);
        };
        const auto exact = shade(false);
        const auto tiled = shade(true);
        QCOMPARE(tiled.second, 0);  // nothing left unpainted
        // Averages are compared and not single pixels, because a tile may place the same shades
        // slightly differently. Less than one step of 255 may lie between them.
        QVERIFY2(qAbs(exact.first - tiled.first) < 1.0, qPrintable(QStringLiteral("%1 against %2").arg(tiled.first).arg(exact.first)));
        // The bare background averages 30, so a mean above 32 shows that the tile contains a grid.
        QVERIFY(tiled.first > 32);  // grid drawn, not bare background
    }

    void zoom()
    {
        NQWinDesignCanvas canvas;
        showCanvas(&canvas);
        // Without Ctrl the wheel must leave the zoom alone.
        ctrlWheel(canvas, 120, Qt::NoModifier);
        QCOMPARE(canvas.zoom(), 1.0);
        for (int i = 0; i < 3; ++i)
            ctrlWheel(canvas, 120);
        // Each notch multiplies the zoom by 1.15, and 1.15 cubed is 1.520875.
        QVERIFY(qAbs(canvas.zoom() - 1.520875) < 1e-9);
        QCOMPARE(canvas.transform().m11(), canvas.zoom());
        QCOMPARE(canvas.transform().m22(), canvas.zoom());
        // From 1.52, nine more notches would pass 5, so twenty run well into the upper limit.
        // Shift held along with Ctrl must not stop the zooming.
        for (int i = 0; i < 20; ++i)
            ctrlWheel(canvas, 120, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(canvas.zoom(), 5.0);
        for (int i = 0; i < 40; ++i)
            ctrlWheel(canvas, 0);  // no delta zooms out
        QCOMPARE(canvas.zoom(), 0.1);
    }

    void pan()
    {
        NQWinDesignCanvas canvas;
        // Small on purpose, so that the scene does not fit and the scroll bars have room to move
        // both ways.
        canvas.resize(400, 300);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        canvas.horizontalScrollBar()->setValue(600);
        canvas.verticalScrollBar()->setValue(400);
        NQWinComponentWidget *button = add(canvas, NQWin::Button, QPointF(600, 400));
        const QPointF before = button->pos();
        const QPoint start = canvas.mapFromScene(button->mapToScene(QPointF(10, 10)));  // on an item
        // The content follows the hand, so the bars move against the drag: 600 - 30 = 570 and 400
        // - 20 = 380.
        dragWith(canvas, Qt::MiddleButton, start, start + QPoint(30, 20));
        QCOMPARE(canvas.horizontalScrollBar()->value(), 570);
        QCOMPARE(canvas.verticalScrollBar()->value(), 380);
        // The drag began on the button, yet the middle button must pan and not move the item.
        QCOMPARE(button->pos(), before);
        // The cursor has to be the plain arrow again after the release.
        QCOMPARE(canvas.viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    void eventEntries_data()
    {
        QTest::addColumn<int>("kind");
        // The size of the submenu as texts() lists it, so a separator would count too.
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("firstEntry");
        QTest::addColumn<QString>("lastEntry");
        QTest::newRow("window") << 0 << 16 << "创建完毕" << "激活";
        QTest::newRow("button") << 1 << 11 << "单击" << "键盘弹起";
        QTest::newRow("label") << 2 << 4 << "单击" << "鼠标离开";
        QTest::newRow("text box") << 3 << 9 << "文本改变" << "回车";
        QTest::newRow("check box") << 4 << 2 << "单击" << "值改变";
        QTest::newRow("radio button") << 5 << 2 << "单击" << "值改变";
        QTest::newRow("text area") << 6 << 4 << "文本改变" << "失去焦点";
    }

    void eventEntries()
    {
        QFETCH(int, kind);
        QFETCH(int, count);
        QFETCH(QString, firstEntry);
        QFETCH(QString, lastEntry);
        NQWinDesignCanvas canvas;
        // The canvas already has its window, so kind 0 is tested on that one and no second window
        // is added.
        NQWinComponentWidget *item = kind == 0 ? canvas.windowItem() : add(canvas, kind, QPointF(20, 60));
        // The caller owns the returned menu; the scoped pointer deletes it at the end of the test.
        QScopedPointer<QMenu> menu(canvas.createContextMenu(item));
        const QStringList events = texts(entry(menu.data(), QStringLiteral("事件"))->menu());
        QCOMPARE(events.size(), count);
        QCOMPARE(events.first(), firstEntry);
        QCOMPARE(events.last(), lastEntry);
        QSignalSpy asked(&canvas, &NQWinDesignCanvas::editEventRequested);
        // Choosing an event changes nothing here by itself: the canvas passes on the item and the
        // event's name, and whoever listens opens the handler.
        entry(menu.data(), QStringLiteral("事件/") + lastEntry)->trigger();
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().at(0).value<NQWinComponentWidget *>(), item);
        QCOMPARE(asked.first().at(1).toString(), lastEntry);
    }

    void menuEntries()
    {
        NQWinDesignCanvas canvas;
        NQWinComponentWidget *a = add(canvas, NQWin::Button, QPointF(20, 60));
        NQWinComponentWidget *b = add(canvas, NQWin::Label, QPointF(20, 120));
        QScopedPointer<QMenu> window(canvas.createContextMenu(canvas.windowItem()));
        // The window's menu has no entries for deleting, stacking or locking; the two separators
        // in a row are what remains between its groups.
        QCOMPARE(texts(window.data()), (QStringList{"事件", "-", "-", "打开命令支持库", "属性"}));
        QVERIFY(!canvas.createContextMenu(nullptr));

        canvas.selectComponent(a, false);
        QScopedPointer<QMenu> single(canvas.createContextMenu(a));
        QCOMPARE(texts(single.data()), (QStringList{"事件", "-", "删除组件", "-", "置于顶层", "置于底层", "-",
                                                    "锁定组件", "-", "打开命令支持库", "属性"}));
        QCOMPARE(entry(single.data(), QStringLiteral("删除组件"))->shortcut(), QKeySequence(QKeySequence::Delete));

        // "对齐" with two eligible items only: a locked one does not count.
        b->setLocked(true);
        canvas.selectComponent(b, true);
        QScopedPointer<QMenu> lockedPair(canvas.createContextMenu(a));
        QVERIFY(!entry(lockedPair.data(), QStringLiteral("对齐")));
        // The entry for locking depends on the item the menu was made for, not on the selection:
        // the locked label is selected too, but this is the button's menu.
        QCOMPARE(entry(lockedPair.data(), QStringLiteral("解锁组件")), nullptr);
        QScopedPointer<QMenu> ofLocked(canvas.createContextMenu(b));
        QVERIFY(entry(ofLocked.data(), QStringLiteral("解锁组件")));
        b->setLocked(false);
        QScopedPointer<QMenu> pair(canvas.createContextMenu(a));
        QCOMPARE(texts(entry(pair.data(), QStringLiteral("对齐"))->menu()),
                 (QStringList{"左对齐", "水平居中", "右对齐", "-", "顶对齐", "垂直居中", "底对齐", "-", "同宽", "同高", "同尺寸"}));
        // Both items already share the left edge at 20, yet the command is pushed all the same and
        // carries the text of the entry.
        entry(pair.data(), QStringLiteral("对齐/左对齐"))->trigger();
        QCOMPARE(canvas.undoStack()->text(canvas.undoStack()->count() - 1), QStringLiteral("左对齐"));

        QSignalSpy library(&canvas, &NQWinDesignCanvas::gotoCommandLibraryRequested);
        QSignalSpy properties(&canvas, &NQWinDesignCanvas::openPropertiesRequested);
        entry(pair.data(), QStringLiteral("打开命令支持库"))->trigger();
        QCOMPARE(library.count(), 1);
        // The signal carries the name of the item's kind, not the item or its id.
        QCOMPARE(library.first().first().toString(), QStringLiteral("按钮"));
        entry(pair.data(), QStringLiteral("属性"))->trigger();
        QCOMPARE(properties.count(), 1);
        // Both items were selected before. Asking for the properties narrows the selection to the
        // item whose menu it was.
        QCOMPARE(canvas.selection(), QList<NQWinComponentWidget *>{a});
    }

    void rightClickAndDelete()
    {
        NQWinDesignCanvas canvas;
        showCanvas(&canvas);
        NQWinComponentWidget *a = add(canvas, NQWin::Button, QPointF(20, 60));
        NQWinComponentWidget *b = add(canvas, NQWin::Label, QPointF(20, 120));
        NQWinComponentWidget *c = add(canvas, NQWin::TextBox, QPointF(20, 180));
        NQWinComponentWidget *d = add(canvas, NQWin::CheckBox, QPointF(20, 240));
        for (NQWinComponentWidget *item : {a, b, c})
            canvas.selectComponent(item, true);
        const int commands = canvas.undoStack()->count();
        {
            MenuChooser chooser(QStringLiteral("删除组件"));
            // The clicked item is one of the three selected, so the selection has to survive the
            // click; otherwise the deletion would take the label alone.
            rightClick(canvas, b->mapToScene(QPointF(5, 5)));
            QCOMPARE(chooser.shown.size(), 1);
        }
        QCOMPARE(canvas.components(), (QList<NQWinComponentWidget *>{canvas.windowItem(), d}));
        // One command for each deleted item, not one for the whole deletion, so undoing brings
        // them back one at a time.
        QCOMPARE(canvas.undoStack()->count(), commands + 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(canvas.undoStack()->text(commands + i), QStringLiteral("删除组件"));

        // An unselected item is selected alone; a right click on the window shows its menu, on
        // empty canvas none.
        canvas.selectComponent(canvas.windowItem(), false);
        // Chooses nothing, so the clicks below change the selection and leave the items as they
        // are.
        MenuChooser chooser;
        rightClick(canvas, d->mapToScene(QPointF(5, 5)));
        QCOMPARE(canvas.selection(), QList<NQWinComponentWidget *>{d});
        rightClick(canvas, canvas.windowItem()->mapToScene(QPointF(400, 400)));
        QCOMPARE(canvas.selection(), QList<NQWinComponentWidget *>{canvas.windowItem()});
        rightClick(canvas, QPointF(-40, -40));
        // Three clicks but two menus: the one outside the window opened none. The last menu
        // recorded is therefore the window's, which offers the properties but no deletion.
        QCOMPARE(chooser.shown.size(), 2);
        QVERIFY(chooser.shown.last().contains(QStringLiteral("属性")));
        QVERIFY(!chooser.shown.last().contains(QStringLiteral("删除组件")));
    }

    void stackingAndLock()
    {
        NQWinDesignCanvas canvas;
        showCanvas(&canvas);
        NQWinComponentWidget *button = add(canvas, NQWin::Button, QPointF(20, 60));
        const QPointF inside = button->mapToScene(QPointF(5, 5));
        // Adding the button marked the canvas as modified. Clearing that lets the check below show
        // that locking does not set it.
        canvas.setModified(false);
        {
            MenuChooser chooser(QStringLiteral("锁定组件"));
            rightClick(canvas, inside);
        }
        QVERIFY(button->isLocked());
        QVERIFY(!canvas.isModified());
        {
            MenuChooser chooser(QStringLiteral("解锁组件"));
            rightClick(canvas, inside);
        }
        QVERIFY(!button->isLocked());

        // One above the floor. The first click lowers the button to -999, and the second finds it
        // there and leaves it.
        button->setZValue(-998);
        MenuChooser lower(QStringLiteral("置于底层"));
        rightClick(canvas, inside);
        QCOMPARE(button->zValue(), -999.0);
        rightClick(canvas, inside);
        QCOMPARE(button->zValue(), -999.0);
        QVERIFY(canvas.isModified());
        canvas.setModified(false);
        // Replaces the runner of the chooser before it, which is still in scope but is not asked
        // any more.
        MenuChooser raise(QStringLiteral("置于顶层"));
        // The button's own value counts when the highest is looked for, so bringing it to the
        // front takes it from 5000 to 5001 even with no other component in the window.
        button->setZValue(5000);
        rightClick(canvas, inside);
        QCOMPARE(button->zValue(), 5001.0);
        QVERIFY(canvas.isModified());
        QCOMPARE(canvas.undoStack()->count(), 1);  // only the adding
    }
};

QTEST_MAIN(TestNqwinInput)
#include "tst_nqwininput.moc"
