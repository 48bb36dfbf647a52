#pragma once

#include "DesignComponent.h"

#include <QGraphicsWidget>
#include <QMap>
#include <QString>
#include <QVariant>

class QGraphicsScene;

// One component of the form designer: an item of the canvas's scene that holds the component's
// identity, kind, properties and event handlers, keeps its geometry and visibility in step with the
// properties and paints a static preview of the Win32 control the generated program creates.
// Kinds override initProperties (defaults and size) and paintContent (the body) only.
class ComponentWidget : public QGraphicsWidget
{
    Q_OBJECT
    Q_PROPERTY(QString componentId READ componentId WRITE setComponentId)
    Q_PROPERTY(QString componentName READ componentName WRITE setComponentName)
    Q_PROPERTY(bool locked READ locked WRITE setLocked)

public:
    explicit ComponentWidget(NQ::ComponentType type, QGraphicsItem *parent = nullptr);

    // Lets qgraphicsitem_cast tell components from the other items of a scene.
    enum { Type = QGraphicsItem::UserType + 48 };
    int type() const override { return Type; }

    // The item of a kind with its defaults, parentless and in no scene; null for a code with no
    // item class (and then no name counter moves). The caller owns the item.
    static ComponentWidget *create(NQ::ComponentType type);

    // Kind code to the last number used in a default name. The .nui loader clears it and then
    // seeds it with seedNameCounter for every loaded component.
    static QMap<int, int> s_nameCounters;
    // Raises the counter of a kind to the number a loaded name continues its type word with
    // ("按钮12" seeds the button counter with 12); names of any other form change nothing.
    static void seedNameCounter(NQ::ComponentType type, const QString &name);

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    QString originalName() const { return m_originalName; }
    NQ::ComponentType componentType() const { return m_type; }
    const QMap<QString, QVariant> &properties() const { return m_properties; }
    const QMap<QString, QString> &eventHandlers() const { return m_eventHandlers; }
    void setEventHandlers(const QMap<QString, QString> &handlers) { m_eventHandlers = handlers; }
    bool selected() const { return m_selected; }
    bool locked() const { return m_locked; }
    // Gives the component another holder (none: the scene) at an unchanged scene position.
    void setParentKeepingPlace(QGraphicsItem *parent)
    {
        const QPointF scenePoint = scenePos();
        setParentItem(parent);
        setPos(parent ? parent->mapFromScene(scenePoint) : scenePoint);
    }
    // Whether item is this component or lies within it: such an item can never become its
    // holder, which would make the component a child of itself.
    bool encloses(const QGraphicsItem *item) const
    {
        for (const QGraphicsItem *at = item; at; at = at->parentItem()) {
            if (at == this)
                return true;
        }
        return false;
    }

    QString componentId() const { return m_id; }
    void setComponentId(const QString &id) { m_id = id; }
    QString componentName() const { return m_name; }
    void setComponentName(const QString &name);
    void setOriginalName(const QString &name) { m_originalName = name; }

    QString typeDisplayName() const;
    QString generateDefaultName();
    // The event a double-click on the item asks to edit ("单击" for most kinds).
    QString defaultEventName() const;

    QVariant componentProperty(const QString &key) const;
    void setComponentProperty(const QString &key, const QVariant &value);

    // The component's own selection flag (drawn as the selection frame); the graphics item's
    // selection state is not touched.
    void setSelected(bool selected);
    void setLocked(bool locked);

    NQ::DesignComponent toDesignComponent() const;
    void applyDesignComponent(const NQ::DesignComponent &record);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    using QGraphicsWidget::setGeometry;
    void setGeometry(const QRectF &rect) override;

    // Relative picture paths of the components of a scene ("icon", "backImage",
    // "backgroundImage") are taken from this folder: the folder of the canvas's .nui file.
    static void setImageFolder(QGraphicsScene *scene, const QString &folder);
    QString imageFolder() const;

    // The height of a window's title bar, which its "height" and its record leave out.
    static constexpr int kTitleBarHeight = 30;

signals:
    void propertyChanged(const QString &name, const QVariant &value);
    void moved();
    void resized();
    void selectedChanged(bool selected);
    void lockedChanged(bool locked);
    void editEventRequested(ComponentWidget *component, const QString &eventName);
    void cutRequested(ComponentWidget *component);
    void copyRequested(ComponentWidget *component);
    void deleteRequested(ComponentWidget *component);

protected:
    virtual void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option);
    virtual void paintSelection(QPainter *painter);
    virtual void paintLockOverlay(QPainter *painter);
    virtual void initProperties();
    virtual void onPropertyChanged(const QString &key, const QVariant &value);

    // Reads a property without ever inserting it: an absent key gives fallback (an invalid
    // variant by default, which reads as empty text, 0, false or an invalid colour).
    QVariant prop(const QString &key, const QVariant &fallback = QVariant()) const
    {
        return m_properties.value(key, fallback);
    }
    // Writes one property straight into the map: no signal, nothing applied.
    void storeProperty(const QString &key, const QVariant &value) { m_properties.insert(key, value); }

    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    bool isWindow() const { return m_type == NQ::Window; }
    // Only the main window is pinned at (10, 10); another window keeps the place it was given.
    bool isPinnedWindow() const;
    // Writes the scene position into "x" and "y", for this item and every component below it.
    void storeScenePosition();

    QString m_id;
    QString m_name;
    QString m_originalName;
    const NQ::ComponentType m_type;
    QMap<QString, QVariant> m_properties;
    QMap<QString, QString> m_eventHandlers;
    bool m_selected = false;
    bool m_locked = false;
};
