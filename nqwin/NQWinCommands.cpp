/*
 * Undoes and redoes edits on the design canvas and turns property values into JSON values. The
 * commands hold a component's instance id, not a pointer, because undoing an addition or redoing a
 * removal deletes the item and the way back builds a new one from a JSON snapshot. They therefore
 * look the item up through the canvas whenever they run, and a snapshot has to bring back the same
 * id for later steps to find it. Adding and removing share one base class and use its two
 * operations in opposite directions.
 */
#include "NQWinCommands.h"

#include "NQWinComponentWidget.h"
#include "NQWinDesignCanvas.h"

#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <cmath>

// Maps, lists and string lists become compact JSON text inside a string, not nested JSON, so a
// reader has to parse that string again. Invalid and null values become JSON null.
QJsonValue variantToJsonValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QJsonValue(QJsonValue::Null);
    switch (int(value.type())) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::UInt:
        // QJsonValue has no unsigned form; a double holds any 32-bit value exactly.
        return double(value.toUInt());
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::ULongLong:
        return qint64(value.toULongLong());
    case QMetaType::Double: {
        const double number = value.toDouble();
        // JSON has no way to write NaN or infinity, so they are stored as 0.
        return std::isfinite(number) ? number : 0.0;
    }
    case QMetaType::QChar:
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QVariantMap:
        return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(value.toMap())).toJson(QJsonDocument::Compact));
    case QMetaType::QVariantList:
        return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(value.toList())).toJson(QJsonDocument::Compact));
    case QMetaType::QStringList:
        return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(value.toStringList())).toJson(QJsonDocument::Compact));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::QFont:
        return value.value<QFont>().toString();
    default:
        return value.toString();
    }
}

int safeRound(double value)
{
    if (!std::isfinite(value))
        return 0;
    return qRound(value);
}

NQWinGeometryCommand::NQWinGeometryCommand(NQWinDesignCanvas *canvas, NQWinComponentWidget *item, QPointF oldPos,
                                           QSizeF oldSize, QPointF newPos, QSizeF newSize)
    : m_canvas(canvas),
      m_itemInstanceId(item ? item->instanceId() : QString()),
      m_oldPos(oldPos),
      m_oldSize(oldSize),
      m_newPos(newPos),
      m_newSize(newSize)
{
    setText(QStringLiteral("移动或调整大小"));
}

// Sets the size twice, as geometry and as properties, so that the two agree. The properties take
// whole numbers: for a width of 120.6, resize receives 120.6 and the property 121. Nothing is
// applied if the component is no longer on the canvas.
void NQWinGeometryCommand::applyGeometry(const QPointF &position, const QSizeF &size)
{
    NQWinComponentWidget *item = m_canvas->findComponentById(m_itemInstanceId);
    if (!item)
        return;
    item->setPos(position);
    item->resize(size);
    item->setComponentProperty(QStringLiteral("width"), qRound(size.width()));
    item->setComponentProperty(QStringLiteral("height"), qRound(size.height()));
}

void NQWinGeometryCommand::undo()
{
    applyGeometry(m_oldPos, m_oldSize);
    m_canvas->setModified(true);
}

// QUndoStack calls redo when a command is pushed, so the new geometry is applied then as well as
// on a later redo.
void NQWinGeometryCommand::redo()
{
    applyGeometry(m_newPos, m_newSize);
    m_canvas->setModified(true);
}

NQWinPropertyCommand::NQWinPropertyCommand(NQWinDesignCanvas *canvas, NQWinComponentWidget *item, const QString &key,
                                           const QVariant &oldValue, const QVariant &newValue)
    : m_canvas(canvas),
      m_itemInstanceId(item ? item->instanceId() : QString()),
      m_key(key),
      m_oldValue(oldValue),
      m_newValue(newValue)
{
    setText(QStringLiteral("修改属性"));
}

void NQWinPropertyCommand::applyValue(const QVariant &value)
{
    NQWinComponentWidget *item = m_canvas->findComponentById(m_itemInstanceId);
    if (!item)
        return;
    // These two keys stand for the id and the original name, which have setters of their own and
    // are not stored as component properties.
    if (m_key == QLatin1String("_id")) {
        item->setId(value.toString());
        return;
    }
    if (m_key == QLatin1String("_name")) {
        item->setOriginalName(value.toString());
        return;
    }
    item->setComponentProperty(m_key, value);
    // Runs after the property is stored, so one of the two numbers read is the new one and the
    // other the current one. A width of 0 is stored but leaves the item's size alone.
    if (m_key == QLatin1String("width") || m_key == QLatin1String("height")) {
        const int width = item->componentProperty(QStringLiteral("width")).toInt();
        const int height = item->componentProperty(QStringLiteral("height")).toInt();
        if (width > 0 && height > 0)
            item->resize(width, height);
    }
}

void NQWinPropertyCommand::undo()
{
    applyValue(m_oldValue);
    m_canvas->setModified(true);
}

void NQWinPropertyCommand::redo()
{
    applyValue(m_newValue);
    m_canvas->setModified(true);
}

NQWinSnapshotCommand::NQWinSnapshotCommand(const QString &text, NQWinDesignCanvas *canvas, const QJsonObject &snapshot,
                                           const QString &instanceId)
    : m_canvas(canvas), m_snapshot(snapshot), m_itemInstanceId(instanceId)
{
    setText(text);
}

void NQWinSnapshotCommand::restore()
{
    // Looking first keeps a repeated restore from putting a second copy on the canvas.
    if (!m_canvas->findComponentById(m_itemInstanceId))
        m_canvas->componentFromJson(m_snapshot);
    m_canvas->setModified(true);
}

void NQWinSnapshotCommand::remove()
{
    m_canvas->deleteComponentItem(m_canvas->findComponentById(m_itemInstanceId));
    m_canvas->setModified(true);
}

NQWinAddComponentCommand::NQWinAddComponentCommand(NQWinDesignCanvas *canvas, const QJsonObject &snapshot,
                                                   const QString &instanceId)
    : NQWinSnapshotCommand(QStringLiteral("添加组件"), canvas, snapshot, instanceId)
{
}

void NQWinAddComponentCommand::redo()
{
    // Found: the command was just pushed for an item the canvas has made, which is no change.
    if (!m_canvas->findComponentById(m_itemInstanceId))
        restore();
}

void NQWinAddComponentCommand::undo()
{
    remove();
}

NQWinRemoveComponentCommand::NQWinRemoveComponentCommand(NQWinDesignCanvas *canvas, const QJsonObject &snapshot,
                                                         const QString &instanceId)
    : NQWinSnapshotCommand(QStringLiteral("删除组件"), canvas, snapshot, instanceId)
{
}

// Pushing the command runs this at once and deletes the item, so the snapshot has to be taken
// before the push.
void NQWinRemoveComponentCommand::redo()
{
    remove();
}

void NQWinRemoveComponentCommand::undo()
{
    restore();
}
