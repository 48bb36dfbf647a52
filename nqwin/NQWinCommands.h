#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUndoCommand>
#include <QVariant>

class NQWinComponentWidget;
class NQWinDesignCanvas;

// A property value as a window file and a snapshot store it: texts, numbers and booleans as
// themselves, containers as their compact JSON text, anything else as its text; a NaN or an
// infinite number as 0, an invalid or null variant as null.
QJsonValue variantToJsonValue(const QVariant &value);
// Rounds to the nearest integer, halves toward positive infinity; NaN and infinities give 0.
int safeRound(double value);

// The four edits of the self-drawn canvas that can be undone. Every command finds its item by
// instance id whenever it runs, so it still acts after the item was deleted and re-created by an
// undone removal. Every undo and redo marks the canvas modified.

class NQWinGeometryCommand : public QUndoCommand
{
public:
    NQWinGeometryCommand(NQWinDesignCanvas *canvas, NQWinComponentWidget *item, QPointF oldPos, QSizeF oldSize,
                         QPointF newPos, QSizeF newSize);
    void undo() override;
    void redo() override;

private:
    void applyGeometry(const QPointF &position, const QSizeF &size);

    NQWinDesignCanvas *m_canvas;
    QString m_itemInstanceId;
    QPointF m_oldPos;
    QSizeF m_oldSize;
    QPointF m_newPos;
    QSizeF m_newSize;
};

class NQWinPropertyCommand : public QUndoCommand
{
public:
    // `key` is a property key or "_id" (the item's name) or "_name" (its originalName).
    NQWinPropertyCommand(NQWinDesignCanvas *canvas, NQWinComponentWidget *item, const QString &key,
                         const QVariant &oldValue, const QVariant &newValue);
    void undo() override;
    void redo() override;

private:
    void applyValue(const QVariant &value);

    NQWinDesignCanvas *m_canvas;
    QString m_itemInstanceId;
    QString m_key;
    QVariant m_oldValue;
    QVariant m_newValue;
};

// Adding and deleting keep a snapshot of the whole item, taken when the command is made, and find
// the item by its instance id only.
class NQWinSnapshotCommand : public QUndoCommand
{
protected:
    NQWinSnapshotCommand(const QString &text, NQWinDesignCanvas *canvas, const QJsonObject &snapshot,
                         const QString &instanceId);
    // Re-creates the item from the snapshot unless it is there.
    void restore();
    // Removes the item when it is there.
    void remove();

    NQWinDesignCanvas *m_canvas;
    QJsonObject m_snapshot;
    QString m_itemInstanceId;
};

class NQWinAddComponentCommand : public NQWinSnapshotCommand
{
public:
    NQWinAddComponentCommand(NQWinDesignCanvas *canvas, const QJsonObject &snapshot, const QString &instanceId);
    void undo() override;
    void redo() override;
};

class NQWinRemoveComponentCommand : public NQWinSnapshotCommand
{
public:
    NQWinRemoveComponentCommand(NQWinDesignCanvas *canvas, const QJsonObject &snapshot, const QString &instanceId);
    void undo() override;
    void redo() override;
};
