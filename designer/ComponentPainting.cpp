/*
 * Holds the stateless helpers behind the component previews: they read stored values as colours,
 * build pens and fonts, and draw edges and the disabled veil. The drawing helpers leave their pen
 * set on the painter.
 */
#include "ComponentPainting.h"

#include <QPainter>

namespace ComponentPainting {

QColor colourOf(const QVariant &value)
{
    if (!value.isValid())
        return QColor();
    // Tested before the text route, because a QColor variant can convert to QString as well.
    if (value.userType() == QMetaType::QColor)
        return value.value<QColor>();
    if (value.canConvert<QString>())
        return QColor(value.toString());
    return QColor();
}

QColor colourOr(const QVariant &value, const QColor &fallback)
{
    const QColor colour = colourOf(value);
    return colour.isValid() ? colour : fallback;
}

QPen widePen(const QColor &colour, qreal width, Qt::PenStyle style)
{
    return QPen(QBrush(colour), width, style, Qt::SquareCap, Qt::BevelJoin);
}

QFont fixedFont(const QString &family, int pointSize)
{
    QFont font(family);
    // QFont takes only sizes above zero, so for other values the font keeps its default size.
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

QFont derivedFont(const QFont &base, const QString &family, int pointSize, bool bold)
{
    QFont font(base);
    font.setFamily(family);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

namespace {

void edge(QPainter *painter, const QRectF &r, const QColor &topLeft, const QColor &bottomRight)
{
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    painter->setPen(QPen(topLeft, 1));
    painter->drawLine(QPointF(x, y), QPointF(x + w - 1, y));
    painter->drawLine(QPointF(x, y), QPointF(x, y + h - 1));
    // Drawn second, so this colour owns the two shared corners. For a 100 by 30 rectangle at (0,
    // 0) the lines run at x 0 and 99 and y 0 and 29.
    painter->setPen(QPen(bottomRight, 1));
    painter->drawLine(QPointF(x, y + h - 1), QPointF(x + w - 1, y + h - 1));
    painter->drawLine(QPointF(x + w - 1, y), QPointF(x + w - 1, y + h - 1));
}

} // namespace

void sunkenEdge(QPainter *painter, const QRectF &r)
{
    edge(painter, r, QColor(128, 128, 128), Qt::white);
}

void raisedEdge(QPainter *painter, const QRectF &r)
{
    edge(painter, r, Qt::white, QColor(128, 128, 128));
}

void disabledVeil(QPainter *painter, const QRectF &r, bool enabled)
{
    if (!enabled)
        painter->fillRect(r, QColor(128, 128, 128, 80));
}

} // namespace ComponentPainting
