/*
 * Gives the designer's check box, radio button, combo box, list box, progress bar and slider their
 * starting properties and size, and draws their pictures. initProperties stores defaults under
 * text keys after the base class has stored its own; paintContent reads what it needs back through
 * prop at every paint, so the keys and the Chinese option texts must stay the same on both sides.
 * The combo box and the list box draw a fixed picture and read no property. Progress bar and
 * slider share valueRatio for their filled part. Within a paint, pen and brush carry over from one
 * step to the next, so the order of the drawing calls matters.
 */
#include "ChoiceComponents.h"

#include "ComponentPainting.h"

#include <QPainter>
#include <QPolygonF>

using namespace ComponentPainting;

namespace {

// How far value lies from min to max, from 0 to 1; a range of no length is full above min.
qreal valueRatio(const QVariant &value, const QVariant &min, const QVariant &max)
{
    // Widened to 64 bits because the difference of two int limits may not fit an int. Text that is
    // no number reads as 0.
    const qint64 v = value.toInt(), low = min.toInt(), high = max.toInt();
    if (high == low)
        return v > low ? 1 : 0;
    // A reversed range works too, as both differences change sign: value 25 from 100 to 0 gives
    // -75 / -100 = 0.75. A value outside the range is clamped, so 150 in 0 to 100 gives 1 and the
    // filled part never outgrows its track.
    qreal ratio = qreal(v - low) / qreal(high - low);
    if (ratio > 1)
        ratio = 1;
    return ratio > 0 ? ratio : 0;
}

// The text colour of the check kinds: a colour too light to read on the light face is black.
QColor readableTextColour(const QVariant &value)
{
    const QColor colour = colourOr(value, Qt::black);
    // Lightness is the mean of the strongest and the weakest channel, so white (255) turns black,
    // while pure yellow (about 127) stays as it is.
    return colour.lightness() > 200 ? QColor(Qt::black) : colour;
}

// More ticks than this are drawn as one tick per pixel of the groove, which looks the same.
constexpr qint64 kMaxTicks = 10000;

} // namespace

void CheckBoxComponent::initProperties()
{
    ComponentWidget::initProperties();
    // The caption starts as the component's name at this moment; a later change of the name does
    // not reach it from here.
    storeProperty(QStringLiteral("text"), name());
    storeProperty(QStringLiteral("checked"), false);
    storeProperty(QStringLiteral("threeState"), false);
    // Read only while threeState is on; otherwise checked alone decides about the tick.
    // paintContent knows 选中 and 不确定, and any other text leaves the box empty.
    storeProperty(QStringLiteral("checkState"), QStringLiteral("未选中"));
    storeProperty(QStringLiteral("checkAlign"), QStringLiteral("左侧"));
    storeProperty(QStringLiteral("tooltip"), QString());
    storeProperty(QStringLiteral("fontName"), QStringLiteral("宋体"));
    storeProperty(QStringLiteral("fontSize"), 9);
    storeProperty(QStringLiteral("foreColor"), QColor(0, 0, 0));
    storeProperty(QStringLiteral("autoSize"), false);
    resize(100, 20);
}

void CheckBoxComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QColor back = colourOf(prop(QStringLiteral("backColor")));
    // Fully transparent black counts as no background, so what lies behind the component stays
    // visible.
    if (back.isValid() && back != QColor(0, 0, 0, 0))
        painter->fillRect(r, back);

    const bool onRight = prop(QStringLiteral("checkAlign"), QStringLiteral("左侧")).toString() == QStringLiteral("右侧");
    // The box keeps 2 units from the edge on either side and is centred vertically: at height 20
    // it runs from 3 to 17 below the top.
    const QRectF box(onRight ? x + w - 16 : x + 2, y + h / 2 - 7, 14, 14);
    painter->fillRect(box, Qt::white);
    painter->setPen(QPen(QColor(180, 180, 180), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(box, 3, 3);

    bool tick = false;
    if (prop(QStringLiteral("threeState"), false).toBool()) {
        const QString state = prop(QStringLiteral("checkState"), QStringLiteral("未选中")).toString();
        tick = state == QStringLiteral("选中");
        // The undetermined state is a filled square in place of the tick, which stays false here.
        if (state == QStringLiteral("不确定"))
            painter->fillRect(inset(box, 3), QColor(0, 120, 215));
    } else {
        tick = prop(QStringLiteral("checked"), false).toBool();
    }
    if (tick) {
        painter->setPen(widePen(Qt::black, 2));
        // The tick is two strokes that meet at its lowest point. For a box at (2, 3) they run from
        // (5, 10) to (9, 14) and on to (13, 6).
        const QPoint middle(whole(box.x() + box.width() / 2), whole(box.y() + box.height() - 3));
        painter->drawLine(QPoint(whole(box.x() + 3), whole(box.y() + box.height() / 2)), middle);
        painter->drawLine(middle, QPoint(whole(box.x() + box.width() - 3), whole(box.y() + 3)));
    }

    QFont font = fixedFont(prop(QStringLiteral("fontName"), QStringLiteral("宋体")).toString(), prop(QStringLiteral("fontSize"), 9).toInt());
    font.setBold(prop(QStringLiteral("fontBold"), false).toBool());
    painter->setFont(font);
    painter->setPen(readableTextColour(prop(QStringLiteral("foreColor"), QColor(Qt::black))));
    // Both layouts leave 4 units between text and box: on the left the box ends at x + 16 and the
    // text starts at x + 20; on the right the text area ends at x + w - 20 and the box starts at x
    // + w - 16.
    const QString text = prop(QStringLiteral("text")).toString();
    if (onRight)
        painter->drawText(QRectF(x + 2, y, w - 22, h), Qt::AlignLeft | Qt::AlignVCenter, text);
    else
        painter->drawText(QRectF(x + 20, y, w - 20, h), Qt::AlignVCenter, text);
    // Comes last, so that whatever it paints lies over box, tick and text.
    disabledVeil(painter, r, prop(QStringLiteral("enabled"), true).toBool());
}

void RadioButtonComponent::initProperties()
{
    ComponentWidget::initProperties();
    storeProperty(QStringLiteral("text"), name());
    storeProperty(QStringLiteral("checked"), false);
    resize(100, 20);
}

// Sets no font, so the caption uses the one the painter already has, and of the properties only
// checked, foreColor and text are read.
void RadioButtonComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRectF circle(r.x() + 2, r.y() + r.height() / 2 - 7, 14, 14);
    painter->setBrush(Qt::white);
    painter->setPen(QPen(QColor(122, 122, 122), 1));
    painter->drawEllipse(circle);
    if (prop(QStringLiteral("checked")).toBool()) {
        // Only the brush changes for the dot; its outline keeps the grey pen of the circle.
        painter->setBrush(Qt::black);
        painter->drawEllipse(inset(circle, 4));
    }
    painter->setPen(readableTextColour(prop(QStringLiteral("foreColor"), QColor(Qt::black))));
    painter->drawText(QRectF(r.x() + 20, r.y(), r.width() - 20, r.height()), Qt::AlignVCenter, prop(QStringLiteral("text")).toString());
}

void ComboBoxComponent::initProperties()
{
    ComponentWidget::initProperties();
    resize(120, 24);
}

void ComboBoxComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillRect(r, Qt::white);
    painter->setPen(QPen(QColor(200, 200, 200), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(frameRect(r), 3, 3);
    // The button strip takes the rightmost 20 units: at width 120 it covers 100 to 120.
    const QRectF strip(x + w - 20, y, 20, h);
    painter->fillRect(strip, QColor(225, 225, 225));
    painter->drawLine(QPoint(whole(x + w - 20), whole(y)), QPoint(whole(x + w - 20), whole(y + h)));
    painter->setPen(QPen(Qt::black, 1));
    // The arrow points down around the strip's centre. With the centre at (110, 12) its corners
    // are (106, 10), (114, 10) and (110, 15). The brush is still empty, so only the outline is
    // drawn.
    const qreal cx = strip.x() + 10, cy = y + h / 2;
    painter->drawPolygon(QPolygonF({QPointF(cx - 4, cy - 2), QPointF(cx + 4, cy - 2), QPointF(cx, cy + 3)}), Qt::OddEvenFill);
}

void ListBoxComponent::initProperties()
{
    ComponentWidget::initProperties();
    resize(120, 100);
}

// Draws just the empty framed face, without any entries.
void ListBoxComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillRect(r, Qt::white);
    painter->setPen(QPen(QColor(220, 220, 220), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(frameRect(r), 4, 4);
}

void ProgressBarComponent::initProperties()
{
    ComponentWidget::initProperties();
    storeProperty(QStringLiteral("value"), 50);
    storeProperty(QStringLiteral("min"), 0);
    storeProperty(QStringLiteral("max"), 100);
    storeProperty(QStringLiteral("step"), 10);
    // paintContent tests for exactly this text; any other orientation is drawn vertically.
    // Likewise any style but 块状 is drawn as a continuous bar.
    storeProperty(QStringLiteral("orientation"), QStringLiteral("水平"));
    storeProperty(QStringLiteral("style"), QStringLiteral("连续"));
    storeProperty(QStringLiteral("foreColor"), QColor(6, 176, 37));
    storeProperty(QStringLiteral("backColor"), QColor(230, 230, 230));
    storeProperty(QStringLiteral("showText"), false);
    storeProperty(QStringLiteral("textFormat"), QStringLiteral("%p%"));
    storeProperty(QStringLiteral("marquee"), false);
    storeProperty(QStringLiteral("marqueeSpeed"), 30);
    resize(200, 20);
}

void ProgressBarComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QColor fore = colourOf(prop(QStringLiteral("foreColor")));
    painter->fillRect(r, colourOf(prop(QStringLiteral("backColor"))));
    painter->setPen(QPen(QColor(200, 200, 200), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(frameRect(r), 4, 4);

    const qreal ratio = valueRatio(prop(QStringLiteral("value")), prop(QStringLiteral("min")), prop(QStringLiteral("max")));
    const QRectF bar = inset(r, 1);
    const bool horizontal = prop(QStringLiteral("orientation")).toString() == QStringLiteral("水平");
    const bool blocks = prop(QStringLiteral("style")).toString() == QStringLiteral("块状");
    if (horizontal && blocks) {
        // A block is 8 wide with a gap of 2, and the last block needs no gap, hence the + 2. A bar
        // 198 wide holds 200 / 10 = 20 blocks, and a ratio of 0.5 fills 10 of them.
        const int count = whole(whole((bar.width() + 2) / 10) * ratio);
        for (int i = 0; i < count; ++i)
            painter->fillRect(QRectF(bar.x() + 10 * i, bar.y(), 8, bar.height()), fore);
    } else if (horizontal) {
        const qreal filled = bar.width() * ratio;
        // A piece of 4 units or less is too narrow for corners of radius 3 on both ends, so it is
        // filled as a plain rectangle.
        if (filled > 4) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(fore);
            painter->drawRoundedRect(QRectF(bar.x(), bar.y(), filled, bar.height()), 3, 3);
        } else {
            painter->fillRect(QRectF(bar.x(), bar.y(), filled, bar.height()), fore);
        }
    } else if (blocks) {
        const int count = whole(whole((bar.height() + 2) / 10) * ratio);
        // Blocks stack upwards, so counting starts at 1: the first begins 8 above the bottom and
        // ends flush with it, the second begins 18 above and leaves the gap of 2.
        for (int i = 1; i <= count; ++i)
            painter->fillRect(QRectF(bar.x(), bar.y() + bar.height() - 10 * i + 2, bar.width(), 8), fore);
    } else {
        // The filled part grows from the bottom, so its top edge moves up as the ratio rises.
        const qreal filled = bar.height() * ratio;
        painter->fillRect(QRectF(bar.x(), bar.y() + bar.height() - filled, bar.width(), filled), fore);
    }

    if (prop(QStringLiteral("showText")).toBool()) {
        QString text = prop(QStringLiteral("textFormat")).toString();
        // Only the two characters %p are replaced, so the default format "%p%" keeps its last sign
        // and reads "50%" at half. %p comes from the clamped ratio but %v from the raw value: 150
        // in a range up to 100 shows as 100 and 150.
        text.replace(QLatin1String("%p"), QString::number(whole(ratio * 100)));
        text.replace(QLatin1String("%v"), QString::number(prop(QStringLiteral("value")).toInt()));
        text.replace(QLatin1String("%m"), QString::number(prop(QStringLiteral("max")).toInt()));
        painter->setPen(Qt::black);
        painter->drawText(r, Qt::AlignCenter, text);
    }
}

void SliderComponent::initProperties()
{
    ComponentWidget::initProperties();
    storeProperty(QStringLiteral("value"), 50);
    storeProperty(QStringLiteral("min"), 0);
    storeProperty(QStringLiteral("max"), 100);
    storeProperty(QStringLiteral("step"), 1);
    storeProperty(QStringLiteral("largeChange"), 10);
    storeProperty(QStringLiteral("orientation"), QStringLiteral("水平"));
    storeProperty(QStringLiteral("tickStyle"), QStringLiteral("无"));
    storeProperty(QStringLiteral("tickFrequency"), 10);
    storeProperty(QStringLiteral("showValue"), false);
    storeProperty(QStringLiteral("inverted"), false);
    storeProperty(QStringLiteral("tracking"), true);
    resize(200, 30);
}

void SliderComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const bool horizontal = prop(QStringLiteral("orientation")).toString() == QStringLiteral("水平");
    // 64 bits keep max - min and the tick count below from overflowing at the limits of int.
    const qint64 min = prop(QStringLiteral("min")).toInt();
    const qint64 max = prop(QStringLiteral("max")).toInt();
    const qreal ratio = valueRatio(prop(QStringLiteral("value")), prop(QStringLiteral("min")), prop(QStringLiteral("max")));

    // Groove start, its length, the groove's middle across it and (vertically) its bottom end.
    const qreal start = horizontal ? x + 10 : y + 10;
    // The margin of 10 at both ends leaves room for the thumb, whose radius is 8. At width 200 the
    // groove starts at 10 and is 180 long, so value 50 of 0 to 100 fills 90 and puts the thumb at
    // 100.
    const qreal length = horizontal ? w - 20 : h - 20;
    const qreal cy = y + h / 2;
    const qreal cx = x + w / 2;
    const qreal bottom = y + h - 10;
    const qreal filled = length * ratio;
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(214, 214, 214));
    painter->drawRoundedRect(horizontal ? QRectF(start, cy - 2, length, 4) : QRectF(cx - 2, start, 4, length), 2, 2);
    painter->setBrush(QColor(0, 120, 215));
    // Vertically the filled part is measured from the bottom end, so the minimum lies at the
    // bottom and the maximum at the top.
    painter->drawRoundedRect(horizontal ? QRectF(start, cy - 2, filled, 4) : QRectF(cx - 2, bottom - filled, 4, filled), 2, 2);

    const QString tickStyle = prop(QStringLiteral("tickStyle")).toString();
    const qint64 frequency = prop(QStringLiteral("tickFrequency")).toInt();
    // A range of no length has no places for ticks.
    if (tickStyle != QStringLiteral("无") && frequency >= 1 && max != min) {
        // The + 1 is the tick at the minimum itself: 0 to 100 by 10 gives 11 ticks. A remainder is
        // dropped, so 0 to 95 by 10 gives 10, the last at 90. The test above keeps a frequency of
        // 0 out of this division.
        const qint64 count = (max - min) / frequency + 1;
        const bool before = tickStyle == QStringLiteral("上方/左侧") || tickStyle == QStringLiteral("两侧");
        const bool after = tickStyle == QStringLiteral("下方/右侧") || tickStyle == QStringLiteral("两侧");
        // p is the distance along the groove from the end of the minimum, so vertical ticks count
        // upwards from the bottom. The marks lie 4 to 8 units from the groove's middle, clear of
        // the groove, which reaches 2.
        auto tick = [&](qreal p) {
            if (horizontal) {
                const qreal t = start + p;
                if (before)
                    painter->drawLine(QPointF(t, cy - 8), QPointF(t, cy - 4));
                if (after)
                    painter->drawLine(QPointF(t, cy + 4), QPointF(t, cy + 8));
            } else {
                const qreal t = bottom - p;
                if (before)
                    painter->drawLine(QPointF(cx - 8, t), QPointF(cx - 4, t));
                if (after)
                    painter->drawLine(QPointF(cx + 4, t), QPointF(cx + 8, t));
            }
        };
        painter->setPen(QPen(QColor(128, 128, 128), 1));
        if (count > kMaxTicks) {
            // The loop now depends on the groove's length and no longer on the range: 0 to 1000000
            // by 1 on a groove of 180 takes 181 steps instead of 1000001.
            for (int p = 0; p <= whole(length); ++p)
                tick(p);
        } else {
            // Multiplying as qreal before dividing keeps fractions of a unit. With a groove of
            // 180, a frequency of 10 and a range of 100, tick 3 lies at 3 * 180 * 10 / 100 = 54.
            for (qint64 i = 0; i < count; ++i)
                tick(qreal(i) * length * qreal(frequency) / qreal(max - min));
        }
    }

    // Drawn after groove and ticks so that the thumb covers them where they meet.
    const QPointF thumb = horizontal ? QPointF(start + filled, cy) : QPointF(cx, bottom - filled);
    painter->setPen(QPen(QColor(0, 84, 153), 1));
    painter->setBrush(QColor(0, 120, 215));
    painter->drawEllipse(thumb, 8, 8);
    if (prop(QStringLiteral("showValue")).toBool()) {
        painter->setPen(Qt::black);
        // The label shows the stored value unclamped, while the thumb stops at the groove's end.
        // It follows the thumb: centred above it when horizontal, and 12 to the right of the
        // middle when vertical, which clears the thumb's radius by 4.
        const QString value = QString::number(prop(QStringLiteral("value")).toInt());
        if (horizontal)
            painter->drawText(QRectF(thumb.x() - 20, cy - 22, 40, 14), Qt::AlignCenter, value);
        else
            painter->drawText(QRectF(cx + 12, thumb.y() - 7, 30, 14), Qt::AlignLeft | Qt::AlignVCenter, value);
    }
}
