#pragma once

// What the designer benches share: pointer events sent to a canvas view as a user's would be,
// the one-frame drag measurement and the line each figure is printed on.
#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QMouseEvent>

#include <cstdio>

namespace CanvasBench {

inline void sendMouse(QGraphicsView *view, QEvent::Type type, QPointF scenePoint, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    const QPoint point = view->mapFromScene(scenePoint);
    QMouseEvent event(type, point, view->viewport()->mapToGlobal(point), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &event);
}

inline void report(const char *what, double ms, double goal)
{
    std::printf("%-34s %9.2f ms   (goal %.0f ms)%s\n", what, ms, goal, ms <= goal ? "" : "  OVER");
}

// Presses at `start`, drags in small zigzag steps, each followed by the repaint of the view, and
// releases: the mean milliseconds of one step.
inline double meanDragStep(QGraphicsView *view, QPointF start, int steps = 100)
{
    QPointF point = start;
    sendMouse(view, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < steps; ++i) {
        point += QPointF(i % 2 ? 3 : -2, 1);
        sendMouse(view, QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
        view->viewport()->repaint();
    }
    const double mean = timer.nsecsElapsed() / 1e6 / steps;
    sendMouse(view, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    return mean;
}

} // namespace CanvasBench
