#pragma once

#include <QColor>
#include <QGraphicsWidget>
#include <QMap>
#include <QPainterPath>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;
class QAction;

// One element of a DuiLib skin document on the canvas: its type (a row of the tag table), its
// attributes as text, its place in the element tree, and its own mouse handling for moving and
// resizing through eight handles. The tree links mirror the graphics item hierarchy, which owns
// the elements; the code that builds the tree keeps both in step.
class DuilibComponentWidget : public QGraphicsWidget
{
    Q_OBJECT

public:
    // The value typeFromTag gives for a tag that is not in the table; never stored in an element.
    static constexpr int NoType = 24;
    static constexpr int GenericControlType = 20;
    // Types 0 to LastContainerType hold child elements; the others are leaf controls.
    static constexpr int LastContainerType = 6;

    DuilibComponentWidget(int type, DuilibComponentWidget *parentElement);
    ~DuilibComponentWidget() override;

    static int typeFromTag(const QString &tag);
    static QString tagFromType(int type);
    static QColor parseColor(const QString &text);
    static QPainterPath roundedRectPath(const QRectF &rect, qreal radius);

    int elementType() const { return m_type; }
    bool isContainer() const { return m_type <= LastContainerType; }

    // The tag written for the element: the table's spelling, or, for a tag the table does not
    // know, the tag exactly as it was read. Such elements are resources of the DuiLib runtime
    // (fonts, images, includes); writing them back as "Control" would turn them into controls.
    QString tagName() const;
    void setReadTag(const QString &tag) { m_readTag = tag; }

    // The attributes the file holds (and the user set), which are what a save writes.
    const QMap<QString, QString> &attributes() const { return m_attributes; }
    // Fills the whole map at once, as the reader does; no signal, no repaint. order is the order
    // the names stood in the file, which a save keeps.
    void setAttributes(const QMap<QString, QString> &attributes, const QStringList &order = QStringList())
    {
        m_attributes = attributes;
        m_attributeOrder = order;
    }
    // The names in the order a save writes them: as they stood in the file, then those added since
    // in name order.
    QStringList attributeNames() const;
    // The value shown: what the designer shows in place of the file's value (setShownAttribute),
    // else the file's.
    QString attribute(const QString &name) const
    {
        const auto shown = m_shownAttributes.constFind(name);
        return shown != m_shownAttributes.constEnd() ? shown.value() : m_attributes.value(name);
    }
    void setAttribute(const QString &name, const QString &value);
    // A value the designer shows and lays out with (the caption buttons' glyphs and sizes) but never
    // writes: the skin file is what the DuiLib runtime reads, and the user did not change it.
    void setShownAttribute(const QString &name, const QString &value) { m_shownAttributes.insert(name, value); }

    // Comments that stood before the element's start tag, and (for an element with children) those
    // after its last child; a save writes them back in their places.
    QStringList &commentsBefore() { return m_commentsBefore; }
    const QStringList &commentsBefore() const { return m_commentsBefore; }
    QStringList &commentsAtEnd() { return m_commentsAtEnd; }
    const QStringList &commentsAtEnd() const { return m_commentsAtEnd; }
    QString elementName() const { return attribute(QStringLiteral("name")); }
    QString elementText() const { return attribute(QStringLiteral("text")); }
    int attrWidth() const { return intAttribute(QStringLiteral("width")); }
    int attrHeight() const { return intAttribute(QStringLiteral("height")); }

    DuilibComponentWidget *parentElement() const { return m_parentElement; }
    void setParentElement(DuilibComponentWidget *parent) { m_parentElement = parent; }
    const QList<DuilibComponentWidget *> &childElements() const { return m_children; }
    QList<DuilibComponentWidget *> &childElements() { return m_children; }

    bool isElementSelected() const { return m_selected; }
    void setElementSelected(bool selected) { m_selected = selected; }
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }

    QRectF handleRect(int id) const;
    int handleAt(const QPointF &pos) const;

    QString buttonStyle() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // How the context menu is shown: by default QMenu::exec at the point; tests answer it.
    using MenuRunner = std::function<QAction *(QMenu &menu, const QPoint &screenPos)>;
    static void setMenuRunner(MenuRunner runner);

signals:
    void componentSelected(DuilibComponentWidget *comp);
    void componentMoved(DuilibComponentWidget *comp);
    void componentResized(DuilibComponentWidget *comp);
    void attributeChanged(DuilibComponentWidget *comp, QString name, QString value);
    // The context menu's "删除" was chosen; the canvas removes the element once the menu is gone.
    void removeRequested(DuilibComponentWidget *comp);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    int intAttribute(const QString &name) const;

    void paintWindow(QPainter *painter);
    void paintContainer(QPainter *painter);
    void paintButton(QPainter *painter);
    void paintCaptionButton(QPainter *painter);
    void paintLabel(QPainter *painter);
    void paintEdit(QPainter *painter);
    void paintProgress(QPainter *painter);
    void paintSlider(QPainter *painter);
    void paintCombo(QPainter *painter);
    void paintOption(QPainter *painter);
    void paintCheckBox(QPainter *painter);
    void paintList(QPainter *painter);
    void paintGeneric(QPainter *painter);
    void paintSelection(QPainter *painter);
    void paintMark(QPainter *painter, bool round, const QString &fallbackCaption);
    void fillBackgroundColor(QPainter *painter);
    int percentValue() const;
    QString caption(const QString &fallback) const;

    int m_type;
    QMap<QString, QString> m_attributes;
    QStringList m_attributeOrder;
    QMap<QString, QString> m_shownAttributes;
    QStringList m_commentsBefore;
    QStringList m_commentsAtEnd;
    DuilibComponentWidget *m_parentElement;
    QList<DuilibComponentWidget *> m_children;
    bool m_selected = false;
    bool m_locked = false;
    bool m_moving = false;
    bool m_resizing = false;
    int m_resizeHandle = 0;
    QPointF m_dragStartPos;
    QPointF m_dragStartScenePos;
    QSizeF m_resizeStartSize{-1, -1};
    QString m_readTag;
};
