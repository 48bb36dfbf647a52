#pragma once

#include <QColor>
#include <QFont>
#include <QPen>
#include <QRectF>
#include <QVariant>

class QPainter;

// Drawing rules the component previews share: whole pixels, pens, the fixed fonts, the sunken
// and raised edges of Win32 controls and the veil of a disabled control.
namespace ComponentPainting {

// A coordinate in whole pixels, truncated toward zero.
inline int whole(qreal value)
{
    return static_cast<int>(value);
}

inline QRectF inset(const QRectF &r, qreal d)
{
    return r.adjusted(d, d, -d, -d);
}

// The rectangle an outline is drawn on: one pixel less in width and height.
inline QRectF frameRect(const QRectF &r)
{
    return r.adjusted(0, 0, -1, -1);
}

// The stored value as a colour; an absent value or a text that names no colour is invalid.
QColor colourOf(const QVariant &value);
// As colourOf, with fallback standing in for an invalid colour.
QColor colourOr(const QVariant &value, const QColor &fallback);

// A solid pen of a width and style with square caps and bevel joins.
QPen widePen(const QColor &colour, qreal width, Qt::PenStyle style = Qt::SolidLine);

// A font of the family and point size, default weight, not italic.
QFont fixedFont(const QString &family, int pointSize);
// A copy of the painter's font with the family, point size and weight replaced.
QFont derivedFont(const QFont &base, const QString &family, int pointSize, bool bold);

void sunkenEdge(QPainter *painter, const QRectF &r);
void raisedEdge(QPainter *painter, const QRectF &r);
// Greys out a disabled control's picture; drawn last.
void disabledVeil(QPainter *painter, const QRectF &r, bool enabled);

} // namespace ComponentPainting
