#pragma once

#include "DesignComponent.h"
#include "NQWinKinds.h"

#include <QGraphicsWidget>
#include <QMap>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariant>

// One item of the self-drawn designer: the window or a control, with its kind, names, instance
// id, properties and event handlers. It paints itself as the generated program paints the control
// and handles its own selection frame, moving, resizing and hover cursors; the canvas owns it.
class NQWinComponentWidget : public QGraphicsWidget
{
    Q_OBJECT

public:
    explicit NQWinComponentWidget(NQWinControlType kind, QGraphicsItem *parent = nullptr);
    ~NQWinComponentWidget() override;

    NQWinControlType kind() const { return m_kind; }
    QString id() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    QString originalName() const { return m_originalName; }
    void setOriginalName(const QString &name) { m_originalName = name; }
    QString instanceId() const { return m_instanceId; }
    // An empty id is replaced by a fresh one.
    void setInstanceId(const QString &id);
    QMap<QString, QVariant> &properties() { return m_properties; }
    const QMap<QString, QVariant> &properties() const { return m_properties; }
    QMap<QString, QString> &eventHandlers() { return m_eventHandlers; }
    const QMap<QString, QString> &eventHandlers() const { return m_eventHandlers; }

    static QString typeDisplayName(int kind);

    // An invalid variant when the key is absent.
    QVariant componentProperty(const QString &name) const;
    // Stores, repaints and emits propertyChanged, also when the value did not change.
    void setComponentProperty(const QString &name, const QVariant &value);

    // These hide QGraphicsItem's own selection, which the scene never sets on these items.
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked);
    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }

    // Keeps the item inside the scene rectangle (inset by 2) and at least its kind's minimum size.
    void clampToScene();
    // The handle (1 top-left, clockwise to 8 left) under an item-local point; 0 for none.
    int handleAt(const QPointF &point) const;
    // The 7 x 7 rectangle of a handle; an empty rectangle for any other number.
    QRectF handleRect(int handle) const;

    // The item's build record: scene position, rounded size, properties with "_nqwin_type".
    NQ::DesignComponent toDesignComponent() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

    virtual void paintContent(QPainter *painter) = 0;
    void paintSelection(QPainter *painter);

signals:
    void componentSelected(NQWinComponentWidget *comp);
    void componentMoved(NQWinComponentWidget *comp);
    void componentResized(NQWinComponentWidget *comp);
    void propertyChanged(QString name, QVariant value);
    void editEventRequested(NQWinComponentWidget *comp, QString eventName);
    void geometryEditCommitted(NQWinComponentWidget *comp, QPointF oldPos, QSizeF oldSize, QPointF newPos,
                               QSizeF newSize);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

    // Painting helpers of the kinds: the property or its fallback, read afresh at every paint.
    QString textValue(const char *key, const QString &fallback = QString()) const;
    int intValue(const char *key, int fallback = 0) const;
    bool boolValue(const char *key, bool fallback = false) const;
    // The trimmed property as a colour when it parses, else the fallback.
    QColor validColor(const char *key, const QColor &fallback = QColor()) const;

private:
    bool isWindowItem() const { return m_kind == NQWin::Window; }
    QSizeF minimumItemSize() const;

    NQWinControlType m_kind;
    QString m_id;
    QString m_originalName;
    QString m_instanceId;
    QMap<QString, QVariant> m_properties;
    QMap<QString, QString> m_eventHandlers;
    bool m_selected = false;
    bool m_locked = false;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_moving = false;
    bool m_resizing = false;
    int m_activeHandle = 0;
    QPointF m_lastScenePos;
    QSizeF m_resizeStartSize{-1, -1};
    QPointF m_resizeStartPos;
    QPointF m_editStartPos;
    QSizeF m_editStartSize{-1, -1};
};
