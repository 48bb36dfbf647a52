#pragma once

// Helpers of the DuiLib designer tests: a shown canvas, skins loaded from text, and the events a
// user makes (mouse with its buttons, keys, text drops), sent to the canvas's viewport.

#include "DuilibComponentWidget.h"
#include "DuilibDesignCanvas.h"
#include "ProjectTemplates.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

namespace DuilibFixture {

inline void showCanvas(DuilibDesignCanvas &canvas, int width = 1200, int height = 900)
{
    canvas.resize(width, height);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Loads the skin text through a file, as the project commands do.
inline bool loadText(DuilibDesignCanvas &canvas, const QTemporaryDir &dir, const QByteArray &skin,
                     const QString &name = QStringLiteral("skin.xml"))
{
    const QString path = dir.filePath(name);
    return writeFile(path, skin) && canvas.loadFromFile(path);
}

// The skin a new "nqui" project starts with, its window titled `title`.
inline QByteArray newProjectSkin(const QString &title)
{
    NQ::WindowTemplate window;
    window.id = QStringLiteral("主窗口");
    window.title = title;
    window.isMainWindow = true;
    return NQ::windowFileTemplate(QStringLiteral("nqui"), window).toUtf8();
}

inline void mouse(QWidget *viewport, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
                  Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(viewport, &event);
}

// Press at `from`, move to `to` with the button held, release there.
inline void drag(DuilibDesignCanvas &canvas, const QPointF &fromScene, const QPointF &toScene,
                 Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint from = canvas.mapFromScene(fromScene);
    const QPoint to = canvas.mapFromScene(toScene);
    QWidget *viewport = canvas.viewport();
    mouse(viewport, QEvent::MouseButtonPress, from, button, button);
    mouse(viewport, QEvent::MouseMove, to, Qt::NoButton, button);
    mouse(viewport, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

inline void click(DuilibDesignCanvas &canvas, const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton)
{
    drag(canvas, scenePos, scenePos, button);
}

inline void key(DuilibDesignCanvas &canvas, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(canvas.viewport(), static_cast<Qt::Key>(key), modifiers);
}

// Drags the text onto the scene point and drops it; true when the drop was accepted.
inline bool dropText(DuilibDesignCanvas &canvas, const QString &text, const QPointF &scenePos)
{
    const QPoint pos = canvas.mapFromScene(scenePos);
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &enter);
    QDragMoveEvent move(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &move);
    QDropEvent drop(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &drop);
    return drop.isAccepted();
}

// The element's rectangle on the scene.
inline QRectF sceneRect(const DuilibComponentWidget *element)
{
    return element->mapRectToScene(element->boundingRect());
}

inline QStringList tags(const QList<DuilibComponentWidget *> &elements)
{
    QStringList out;
    for (const DuilibComponentWidget *element : elements)
        out << element->tagName();
    return out;
}

} // namespace DuilibFixture
