#pragma once

#include "NQWinComponentWidget.h"
#include "NQWinDesignCanvas.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QtTest>

// A mouse event at a point of a widget (a viewport, a tree), as the window system delivers it.
inline void sendMouse(QWidget *widget, QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons held,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, point, widget->mapToGlobal(point), button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Replaces a line edit's text as a user does (Chinese arrives as an input method's commit) and
// confirms it with Enter.
inline void typeInto(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Mouse events as a user's hand makes them, sent to the canvas's viewport at scene points
// (QTest::mouseMove holds no button in Qt 5.15).
class CanvasMouse
{
public:
    explicit CanvasMouse(NQWinDesignCanvas *canvas) : m_canvas(canvas) {}

    void press(QPointF scenePoint, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseButtonPress, scenePoint, Qt::LeftButton, Qt::LeftButton, modifiers);
    }
    void move(QPointF scenePoint)
    {
        send(QEvent::MouseMove, scenePoint, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    }
    // The pointer passing over without a button held.
    void hover(QPointF scenePoint)
    {
        send(QEvent::MouseMove, scenePoint, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    }
    void release(QPointF scenePoint)
    {
        send(QEvent::MouseButtonRelease, scenePoint, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    }
    void drag(QPointF from, QPointF to)
    {
        press(from);
        move(from + (to - from) / 2);
        move(to);
        release(to);
    }
    void click(QPointF scenePoint)
    {
        press(scenePoint);
        release(scenePoint);
    }

private:
    void send(QEvent::Type type, QPointF scenePoint, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers)
    {
        sendMouse(m_canvas->viewport(), type, m_canvas->mapFromScene(scenePoint), button, buttons, modifiers);
    }

    NQWinDesignCanvas *m_canvas;
};

// A canvas shown at a size that holds the whole window item without scrolling.
inline void showCanvas(NQWinDesignCanvas *canvas)
{
    canvas->resize(1000, 800);
    canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas));
}

// Scene point at an item-local point.
inline QPointF at(NQWinComponentWidget *item, QPointF local)
{
    return item->mapToScene(local);
}
