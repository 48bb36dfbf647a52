#pragma once

#include "DesignComponent.h"

#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QUndoCommand>

class ComponentWidget;
class DesignCanvas;

// The edits of the form designer that can be undone. Each is made first and pushed afterwards, so
// the push's redo changes nothing. Commands hold the canvas's keys of their components, never
// pointers, and look them up when they run: a component that is gone is passed over. Positions are
// scene positions, so a command still lands right after the component changed its parent item (a
// tab page). Every later undo and redo marks the document modified.

class CanvasCommand : public QUndoCommand
{
public:
    void undo() override;
    void redo() override;

protected:
    CanvasCommand(DesignCanvas *canvas, const QString &text);
    virtual void apply(bool forward) = 0;
    // Places a component at a scene position, whatever its parent item.
    static void placeAtScene(ComponentWidget *component, const QPointF &scenePos);

    DesignCanvas *m_canvas;

private:
    bool m_pushed = false;
};

class MoveComponentCommand : public CanvasCommand
{
public:
    MoveComponentCommand(DesignCanvas *canvas, ComponentWidget *component, const QPointF &oldPos, const QPointF &newPos);

protected:
    void apply(bool forward) override;

private:
    quint64 m_component;
    QPointF m_oldPos;
    QPointF m_newPos;
};

class MoveComponentsCommand : public CanvasCommand
{
public:
    MoveComponentsCommand(DesignCanvas *canvas, const QMap<ComponentWidget *, QPointF> &oldPositions,
                          const QMap<ComponentWidget *, QPointF> &newPositions);

protected:
    void apply(bool forward) override;

private:
    QMap<quint64, QPointF> m_oldPositions;
    QMap<quint64, QPointF> m_newPositions;
};

// A resize by a left or top handle moves the component too: the whole scene rectangle is kept.
class ResizeComponentCommand : public CanvasCommand
{
public:
    ResizeComponentCommand(DesignCanvas *canvas, ComponentWidget *component, const QRectF &oldRect, const QRectF &newRect);

protected:
    void apply(bool forward) override;

private:
    quint64 m_component;
    QRectF m_oldRect;
    QRectF m_newRect;
};

// A removal, with the children of a horizontal or vertical layout. Undo builds the components
// again from their records, under their old keys, back on their tab pages and in their layout.
class RemoveComponentCommand : public CanvasCommand
{
public:
    RemoveComponentCommand(DesignCanvas *canvas, ComponentWidget *component);

protected:
    void apply(bool forward) override;

private:
    struct Removed
    {
        NQ::DesignComponent data;
        quint64 key = 0;
    };
    ComponentWidget *restore(const Removed &removed);

    Removed m_removed;
    QList<Removed> m_layoutChildren;
};
