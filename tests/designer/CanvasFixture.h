#pragma once

// Helpers of the canvas tests: a shown canvas with its main window, the mouse events a user
// makes, sent to the canvas's viewport with their buttons held (QTest::mouseMove holds none), and
// the events a drag from the palette delivers.

#include "DesignCanvas.h"
#include "ToolBox.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <memory>

namespace CanvasFixture {

// A canvas on screen with the main window at (10, 10), 800 by 600 below its title bar.
inline ComponentWidget *setUp(DesignCanvas &canvas)
{
    canvas.resize(1100, 900);
    canvas.show();
    return canvas.addComponent(NQ::Window, QPoint());
}

// A component of a kind at a scene position, the main window's title bar and borders aside.
inline ComponentWidget *place(DesignCanvas &canvas, NQ::ComponentType type, const QPointF &scenePos)
{
    ComponentWidget *component = canvas.addComponent(type, canvas.mapFromScene(scenePos));
    if (component)
        component->setPos(scenePos);
    return component;
}

inline void send(DesignCanvas &canvas, QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button,
                 Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPoint viewPos = canvas.mapFromScene(scenePos);
    QMouseEvent event(type, viewPos, canvas.viewport()->mapToGlobal(viewPos), button, buttons, modifiers);
    QApplication::sendEvent(canvas.viewport(), &event);
}

inline void press(DesignCanvas &canvas, const QPointF &scenePos, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  Qt::MouseButton button = Qt::LeftButton)
{
    send(canvas, QEvent::MouseButtonPress, scenePos, button, button, modifiers);
}

inline void moveTo(DesignCanvas &canvas, const QPointF &scenePos, Qt::MouseButton held = Qt::LeftButton)
{
    send(canvas, QEvent::MouseMove, scenePos, Qt::NoButton, held);
}

inline void release(DesignCanvas &canvas, const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton)
{
    send(canvas, QEvent::MouseButtonRelease, scenePos, button, Qt::NoButton);
}

// Press, a few moves on the way and release: what a user's drag sends.
inline void drag(DesignCanvas &canvas, const QPointF &from, const QPointF &to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    press(canvas, from, modifiers);
    for (int step = 1; step <= 4; ++step)
        moveTo(canvas, from + (to - from) * step / 4);
    release(canvas, to);
}

// A drag from the palette ending at a scene point: enter, move and drop on the viewport, with the
// palette's drag data of a kind, or with any payload; false when the canvas refused it.
inline bool drop(DesignCanvas &canvas, const QByteArray &payload, const QPointF &scenePos)
{
    QMimeData data;
    data.setData(QString::fromLatin1(ToolBox::kMimeType), payload);
    const QPoint viewPos = canvas.mapFromScene(scenePos);
    QDragEnterEvent enter(viewPos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(viewPos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &move);
    QDropEvent dropped(viewPos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &dropped);
    return dropped.isAccepted();
}

inline ComponentWidget *drop(DesignCanvas &canvas, NQ::ComponentType type, const QPointF &scenePos)
{
    const std::unique_ptr<QMimeData> data(ToolBox::makeDragData(type));
    if (!drop(canvas, data->data(QString::fromLatin1(ToolBox::kMimeType)), scenePos))
        return nullptr;
    return canvas.selectedComponents().value(0);
}

} // namespace CanvasFixture
