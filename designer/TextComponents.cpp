/*
 * Paints the designer's picture of the components that carry text: button, label, single-line and
 * multi-line boxes, rich edit and virtual text box. For each of them initProperties() runs the
 * base set-up, stores the type's own starting values and sets a size; paintContent() later reads
 * the properties again on every paint, with a fallback for keys that were not stored, so a changed
 * value needs no cached copy updated. Painting goes from back to front: background, border, then
 * text or icon. Pen, brush and font set on the painter stay in force for the steps after them, so
 * moving a step can change how later ones look.
 */
#include "TextComponents.h"

#include "ComponentPainting.h"
#include "DesignerImages.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

using namespace ComponentPainting;

namespace {

// The fixed font of a component: "fontName", "fontSize" and (where read) "fontBold".
QFont fontOf(const QVariant &family, const QVariant &size, const QVariant &bold)
{
    // toInt() gives 0 for a value that is not a number, and that 0 goes on to fixedFont() as the
    // size.
    QFont font = fixedFont(family.toString(), size.toInt());
    font.setBold(bold.toBool());
    return font;
}

// The sunken edge or the single rounded line of the text boxes; other styles draw no border.
void textBoxBorder(QPainter *painter, const QRectF &r, const QString &style)
{
    if (style == QStringLiteral("3D凹陷")) {
        sunkenEdge(painter, r);
    } else if (style == QStringLiteral("单线")) {
        painter->setPen(QPen(QColor(180, 180, 180), 1));
        // Without this the rounded rectangle would be filled with whatever brush the painter still
        // holds, over the background the caller has just painted.
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(frameRect(r), 3, 3);
    }
}

// Label effects draw the text once per offset, so their sizes are bounded to keep painting quick;
// the stored values are left as they are.
constexpr int kMaxGlowSize = 8;
// The cost grows with the square of the width: 3 already means 7 * 7 - 1 = 48 extra draws of the
// text.
constexpr int kMaxStrokeWidth = 3;
// Depth and blur cost one draw per step, so their bounds can be higher than those of glow and
// stroke.
constexpr int kMax3DDepth = 16;
constexpr int kMaxShadowBlur = 32;

// One named pair of gradient colours; "from" is the colour at the left or top end, "to" the one at
// the right or bottom end.
struct GradientPreset
{
    // Decoded with QString::fromUtf8() when it is compared, so the literals in the table must be
    // compiled to UTF-8 bytes.
    const char *name;
    QColor from;
    QColor to;
};

// The names are matched exactly against the "gradientPreset" property, so renaming a row cuts off
// components that hold the old name. The table has no direction column:
// LabelComponent::paintContent() takes the direction from the name, and a new row runs downwards
// only if its name contains "垂直".
const GradientPreset kGradientPresets[] = {
    {"蓝白渐变（水平）", QColor(65, 105, 225), QColor(255, 255, 255)},
    {"蓝白渐变（垂直）", QColor(65, 105, 225), QColor(255, 255, 255)},
    {"红橙渐变（水平）", QColor(255, 69, 0), QColor(255, 165, 0)},
    {"红橙渐变（垂直）", QColor(255, 69, 0), QColor(255, 165, 0)},
    {"绿青渐变（水平）", QColor(50, 205, 50), QColor(0, 206, 209)},
    {"绿青渐变（垂直）", QColor(50, 205, 50), QColor(0, 206, 209)},
    {"紫粉渐变（水平）", QColor(147, 112, 219), QColor(255, 105, 180)},
    {"紫粉渐变（垂直）", QColor(147, 112, 219), QColor(255, 105, 180)},
    {"灰白渐变（水平）", QColor(128, 128, 128), QColor(255, 255, 255)},
    {"灰白渐变（垂直）", QColor(128, 128, 128), QColor(255, 255, 255)},
};

// A fully transparent colour counts as not set: as "backColor" it gives way to white, as
// "backColor2" it switches the gradient off. An alpha of 1 is already enough to count as set.
bool usable(const QColor &colour)
{
    return colour.isValid() && colour.alpha() > 0;
}

// The text of the multi-line kinds, top-left and wrapped, in "foreColor" and a font derived from
// the painter's by "fontName" (default "微软雅黑"), "fontSize" and "fontBold".
void drawBlockText(QPainter *painter, const QRectF &r, const QString &text, const QMap<QString, QVariant> &properties)
{
    painter->setPen(colourOr(properties.value(QStringLiteral("foreColor"), QColor(Qt::black)), Qt::black));
    // The result depends on the font the painter holds at this moment, so callers use this
    // function before they set a font of their own.
    painter->setFont(derivedFont(painter->font(), properties.value(QStringLiteral("fontName"), QStringLiteral("微软雅黑")).toString(),
                                 properties.value(QStringLiteral("fontSize"), 9).toInt(),
                                 properties.value(QStringLiteral("fontBold"), false).toBool()));
    painter->drawText(inset(r, 4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

} // namespace

// The caption starts out as the component's name, so name() must already give the wanted value
// when this runs. It is copied once; a later change of name is not followed here.
void ButtonComponent::initProperties()
{
    ComponentWidget::initProperties();
    storeProperty(QStringLiteral("text"), name());
    resize(80, 28);
}

// Draws the box and then either the icon or the caption, never both: an icon that loads takes the
// caption's place, and one that does not load leaves the caption to be drawn.
void ButtonComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    painter->setBrush(colourOr(prop(QStringLiteral("backColor"), QColor(225, 225, 225)), QColor(225, 225, 225)));
    painter->setPen(QPen(QColor(173, 173, 173), 1));
    painter->drawRect(frameRect(r));
    painter->setFont(fontOf(prop(QStringLiteral("fontName"), QStringLiteral("宋体")), prop(QStringLiteral("fontSize"), 9),
                            prop(QStringLiteral("fontBold"), false)));
    painter->setPen(colourOr(prop(QStringLiteral("foreColor"), QColor(Qt::black)), Qt::black));
    const QString align = prop(QStringLiteral("textAlign"), QStringLiteral("居中")).toString();
    // Any value other than the two named ones centres the caption.
    const int flags = align == QStringLiteral("左对齐")   ? Qt::AlignLeft | Qt::AlignVCenter
                      : align == QStringLiteral("右对齐") ? Qt::AlignRight | Qt::AlignVCenter
                                                         : Qt::AlignCenter;
    const QImage icon = DesignerImages::load(prop(QStringLiteral("icon"), QString()).toString(), imageFolder());
    if (!icon.isNull()) {
        // The icon is fitted into a square 4 pixels smaller than the shorter side, keeping its
        // proportions. On an 80 by 28 button the square is 24, so a 32 by 16 image becomes 24 by
        // 12 and is drawn at (28, 8).
        const int side = qMin(whole(r.width()), whole(r.height())) - 4;
        // A button of 4 pixels or less in width or height has no room for the icon and shows just
        // its box, without the caption.
        if (side <= 0)
            return;
        const QPixmap pixmap = QPixmap::fromImage(icon).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter->drawPixmap(QPoint(whole((r.width() - pixmap.width()) / 2), whole((r.height() - pixmap.height()) / 2)), pixmap);
        return;
    }
    painter->drawText(QRectF(r.x() + 2, r.y(), r.width() - 4, r.height()), flags, prop(QStringLiteral("text")).toString());
}

// The two alignments stored here equal the fallbacks in paintContent(); change them together, or
// labels with and without stored values will look different.
void LabelComponent::initProperties()
{
    ComponentWidget::initProperties();
    storeProperty(QStringLiteral("text"), QStringLiteral("标签"));
    storeProperty(QStringLiteral("textAlign"), QStringLiteral("左对齐"));
    storeProperty(QStringLiteral("verticalAlign"), QStringLiteral("居中"));
    resize(80, 25);
}

// Works in layers: background (image, gradient or flat colour), border, the text effects that are
// switched on, and last the text itself. All effects redraw the same string in the same rectangle
// at shifted positions, so string, flags and rectangle must be final before the first of them
// runs.
void LabelComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    QString text = prop(QStringLiteral("text"), QStringLiteral("标签")).toString();
    // Only the painted string is replaced; the stored "text" stays empty.
    if (text.isEmpty())
        text = QStringLiteral("标签");

    QColor backColor = colourOf(prop(QStringLiteral("backColor")));
    QColor backColor2 = colourOf(prop(QStringLiteral("backColor2")));
    const QString preset = prop(QStringLiteral("gradientPreset"), QStringLiteral("无")).toString();
    QString direction = prop(QStringLiteral("gradientDirection"), QStringLiteral("水平")).toString();
    // A preset overrides both background colours and the direction. A name that is not in the
    // table keeps the component's own colours, yet the direction is still taken from the name, so
    // "gradientDirection" counts only when the preset is "无".
    if (preset != QStringLiteral("无")) {
        for (const GradientPreset &row : kGradientPresets) {
            if (preset == QString::fromUtf8(row.name)) {
                backColor = row.from;
                backColor2 = row.to;
            }
        }
        direction = preset.contains(QStringLiteral("垂直")) ? QStringLiteral("垂直") : QStringLiteral("水平");
    }
    const QColor base = usable(backColor) ? backColor : QColor(Qt::white);

    // Background.
    bool plainBackground = false;
    // An image path has priority over the gradient. If the image cannot be loaded, the flat base
    // colour is used and "backColor2" is not considered.
    const QString backImage = prop(QStringLiteral("backImage"), QString()).toString();
    if (!backImage.isEmpty()) {
        const QImage image = DesignerImages::load(backImage, imageFolder());
        if (!image.isNull()) {
            const QRect target = r.toRect();
            // The image is stretched to the full rectangle without keeping its proportions.
            painter->drawPixmap(target, QPixmap::fromImage(image).scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        } else {
            painter->fillRect(r, base);
        }
    } else if (usable(backColor2)) {
        // Only "垂直" runs from top to bottom; any other direction value runs from left to right.
        QLinearGradient gradient(QPointF(x, y), direction == QStringLiteral("垂直") ? QPointF(x, y + h) : QPointF(x + w, y));
        gradient.setColorAt(0, base);
        gradient.setColorAt(1, backColor2);
        painter->fillRect(r, gradient);
    } else {
        painter->fillRect(r, base);
        // Set only where neither an image nor a gradient was asked for; the fill under the text
        // further down depends on it.
        plainBackground = true;
    }

    // Border.
    const QString borderStyle = prop(QStringLiteral("borderStyle"), QStringLiteral("无")).toString();
    if (borderStyle != QStringLiteral("无")) {
        // The two 3D styles fall through to a solid line here, and get their edge drawn on top of
        // it after the frame.
        const Qt::PenStyle penStyle = borderStyle == QStringLiteral("虚线")     ? Qt::DashLine
                                      : borderStyle == QStringLiteral("点线")   ? Qt::DotLine
                                      : borderStyle == QStringLiteral("点虚线") ? Qt::DashDotLine
                                                                               : Qt::SolidLine;
        const QColor grey(128, 128, 128);
        // A stored width of 0 or less is painted as 1.
        painter->setPen(widePen(colourOr(prop(QStringLiteral("borderColor"), grey), grey),
                                qMax(1, prop(QStringLiteral("borderWidth"), 1).toInt()), penStyle));
        painter->setBrush(Qt::NoBrush);
        const int radius = prop(QStringLiteral("borderRadius"), 0).toInt();
        // A rounded border is always drawn whole: with a radius of 1 or more "borderSides" is not
        // read.
        if (radius >= 1) {
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter->drawRoundedRect(frameRect(r), radius, radius);
        } else {
            const QString sides = prop(QStringLiteral("borderSides"), QStringLiteral("全部")).toString();
            if (sides == QStringLiteral("全部")) {
                painter->drawRect(frameRect(r));
            } else {
                // The pair values "上下" and "左右" each satisfy two of the four tests and so draw two
                // lines. A value that matches none of them draws no side at all.
                if (sides == QStringLiteral("上") || sides == QStringLiteral("上下"))
                    painter->drawLine(QPointF(x, y), QPointF(x + w, y));
                if (sides == QStringLiteral("下") || sides == QStringLiteral("上下"))
                    painter->drawLine(QPointF(x, y + h), QPointF(x + w, y + h));
                if (sides == QStringLiteral("左") || sides == QStringLiteral("左右"))
                    painter->drawLine(QPointF(x, y), QPointF(x, y + h));
                if (sides == QStringLiteral("右") || sides == QStringLiteral("左右"))
                    painter->drawLine(QPointF(x + w, y), QPointF(x + w, y + h));
            }
        }
        if (borderStyle == QStringLiteral("3D凹陷"))
            sunkenEdge(painter, r);
        else if (borderStyle == QStringLiteral("3D凸起"))
            raisedEdge(painter, r);
    }

    // Text set-up.
    const QFont font = fontOf(prop(QStringLiteral("fontName"), QStringLiteral("宋体")), prop(QStringLiteral("fontSize"), 9),
                              prop(QStringLiteral("fontBold"), false));
    painter->setFont(font);
    const QColor fore = colourOr(prop(QStringLiteral("foreColor"), QColor(Qt::black)), Qt::black);
    const QString align = prop(QStringLiteral("textAlign"), QStringLiteral("左对齐")).toString();
    const QString verticalAlign = prop(QStringLiteral("verticalAlign"), QStringLiteral("居中")).toString();
    // Unknown alignment values fall back to left and to vertically centred, the same as the
    // defaults.
    int flags = align == QStringLiteral("居中") ? Qt::AlignHCenter : align == QStringLiteral("右对齐") ? Qt::AlignRight : Qt::AlignLeft;
    flags |= verticalAlign == QStringLiteral("上") ? Qt::AlignTop : verticalAlign == QStringLiteral("下") ? Qt::AlignBottom : Qt::AlignVCenter;
    const bool wordWrap = prop(QStringLiteral("wordWrap"), false).toBool();
    if (wordWrap)
        flags |= Qt::TextWordWrap;
    // A negative padding returns to the default 2, not to 0; 0 itself is accepted.
    int padding = prop(QStringLiteral("padding"), 2).toInt();
    if (padding < 0)
        padding = 2;
    const QRectF textRect = inset(r, padding);
    // Shortened with the same font that paints it, and before the effects, so that their copies
    // show the same shortened string as the text on top. Wrapped text is not shortened.
    if (!wordWrap && prop(QStringLiteral("ellipsis"), false).toBool())
        text = QFontMetrics(font).elidedText(text, Qt::ElideRight, whole(textRect.width()));
    // Must stay limited to the flat background, since over an image or a gradient the fill would
    // hide it. It comes after the border, so an opaque base colour also covers any part of the
    // border that reaches into the text rectangle.
    if (plainBackground)
        painter->fillRect(textRect, base);

    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const bool glow = prop(QStringLiteral("textGlow"), false).toBool();
    const bool threeD = prop(QStringLiteral("text3D"), false).toBool();
    const bool shadow = prop(QStringLiteral("textShadow"), false).toBool();
    const bool stroke = prop(QStringLiteral("textStroke"), false).toBool();
    if (glow || threeD || shadow || stroke) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setRenderHint(QPainter::TextAntialiasing, true);
    }
    // Takes its colour from the painter's current pen, so each effect sets its pen before the
    // first call.
    auto drawAt = [&](int dx, int dy) { painter->drawText(textRect.translated(dx, dy), flags, text); };

    if (glow) {
        const QColor glowColour = colourOr(prop(QStringLiteral("textGlowColor"), QColor(255, 255, 0)), QColor(255, 255, 0));
        // Each ring draws a filled disc of offsets, 5 for radius 1, 13 for radius 2 and 29 for
        // radius 3: the default size 3 costs 47 draws, the upper bound 8 costs 636.
        const int size = qBound(1, prop(QStringLiteral("textGlowSize"), 3).toInt(), kMaxGlowSize);
        // Goes from the largest ring inwards so that the stronger inner colours land on top of the
        // weaker outer ones.
        for (int ring = size; ring >= 1; --ring) {
            // The share of the glow colour out of 255; the rest is the text colour. For size 3 the
            // rings get 63, 85 and 127, so with black text and a yellow glow the red part rises
            // from 63 outside to 127 next to the letters.
            const int k = 255 / (ring + 1);
            painter->setPen(QColor((fore.red() * (255 - k) + glowColour.red() * k) / 255,
                                   (fore.green() * (255 - k) + glowColour.green() * k) / 255,
                                   (fore.blue() * (255 - k) + glowColour.blue() * k) / 255));
            for (int dx = -ring; dx <= ring; ++dx) {
                for (int dy = -ring; dy <= ring; ++dy) {
                    // Keeps the offsets inside a circle; without the test the glow would have
                    // square corners. For ring 1 it drops (1, 1), as 1 + 1 > 1.
                    if (dx * dx + dy * dy <= ring * ring)
                        drawAt(dx, dy);
                }
            }
        }
    }
    if (threeD) {
        // darker(150) divides the brightness by 1.5; black stays black, so the depth of black text
        // has the same colour as its face.
        painter->setPen(fore.darker(150));
        // Bounded only from above: a depth of 0 or less draws no copies.
        const int depth = qMin(prop(QStringLiteral("text3DDepth"), 2).toInt(), kMax3DDepth);
        for (int d = 1; d <= depth; ++d)
            drawAt(d, d);
    }
    if (shadow) {
        painter->setPen(colourOr(prop(QStringLiteral("textShadowColor"), QColor(128, 128, 128)), QColor(128, 128, 128)));
        const int offsetX = prop(QStringLiteral("textShadowOffsetX"), 2).toInt();
        const int offsetY = prop(QStringLiteral("textShadowOffsetY"), 2).toInt();
        // The blur is the number of copies, each one pixel further right and down in the same
        // colour, not a softening. The defaults draw at (2, 2) and (3, 3); a blur of 0 or less
        // draws no shadow, whatever the offsets are.
        const int blur = qMin(prop(QStringLiteral("textShadowBlur"), 2).toInt(), kMaxShadowBlur);
        for (int i = 0; i < blur; ++i)
            drawAt(offsetX + i, offsetY + i);
    }
    if (stroke) {
        const int width = qBound(1, prop(QStringLiteral("textStrokeWidth"), 1).toInt(), kMaxStrokeWidth);
        painter->setPen(widePen(colourOr(prop(QStringLiteral("textStrokeColor"), QColor(Qt::black)), Qt::black), width));
        // Covers the whole square around the text, 8 copies for width 1, and leaves out the
        // centre, which the final draw fills in the text colour.
        for (int dx = -width; dx <= width; ++dx) {
            for (int dy = -width; dy <= width; ++dy) {
                if (dx != 0 || dy != 0)
                    drawAt(dx, dy);
            }
        }
    }
    // The real text must come last: the effects before it also paint over the place where it
    // stands.
    painter->setPen(fore);
    drawAt(0, 0);
}

void TextBoxComponent::initProperties()
{
    ComponentWidget::initProperties();
    storeProperty(QStringLiteral("text"), QString());
    storeProperty(QStringLiteral("backColor"), QColor(Qt::white));
    resize(120, 24);
}

// Masking and case conversion work on a local copy, so the stored "text" keeps what was entered.
void TextBoxComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillRect(r, colourOr(prop(QStringLiteral("backColor"), QColor(Qt::white)), Qt::white));
    textBoxBorder(painter, r, prop(QStringLiteral("borderStyle"), QStringLiteral("3D凹陷")).toString());
    painter->setFont(fixedFont(prop(QStringLiteral("fontName"), QStringLiteral("宋体")).toString(), prop(QStringLiteral("fontSize"), 9).toInt()));
    painter->setPen(colourOr(prop(QStringLiteral("foreColor"), QColor(Qt::black)), Qt::black));
    QString text = prop(QStringLiteral("text")).toString();
    if (prop(QStringLiteral("passwordMode"), false).toBool() && !text.isEmpty()) {
        const QString mask = prop(QStringLiteral("passwordChar"), QStringLiteral("*")).toString();
        // Only the first character of "passwordChar" is used, and an empty value gives "*": "abc"
        // with "#x" shows as "###". The count is in UTF-16 units, so a character outside the basic
        // plane shows as two.
        text = QString(text.size(), mask.isEmpty() ? QLatin1Char('*') : mask.at(0));
    }
    const QString charCase = prop(QStringLiteral("charCase"), QStringLiteral("正常")).toString();
    // Follows the masking, so it also changes a letter used as the mask: "x" appears as "X" under
    // "大写".
    if (charCase == QStringLiteral("大写"))
        text = text.toUpper();
    else if (charCase == QStringLiteral("小写"))
        text = text.toLower();
    painter->drawText(QRectF(r.x() + 4, r.y(), r.width() - 8, r.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    // Comes after the text so that whatever it draws lies over the finished box; a component
    // without a stored "enabled" counts as enabled.
    disabledVeil(painter, r, prop(QStringLiteral("enabled"), true).toBool());
}

// "scrollBars" is stored as a property for the component; paintContent() does not read it, so
// changing it leaves the picture as it is.
void TextAreaComponent::initProperties()
{
    ComponentWidget::initProperties();
    storeProperty(QStringLiteral("text"), QString());
    storeProperty(QStringLiteral("backColor"), QColor(Qt::white));
    storeProperty(QStringLiteral("scrollBars"), QStringLiteral("默认（需要时自动显示）"));
    resize(200, 100);
}

// Differs from the single-line box in that the text wraps and starts at the top, and its font
// derives from the painter's font instead of being built by fixedFont().
void TextAreaComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillRect(r, colourOr(prop(QStringLiteral("backColor"), QColor(Qt::white)), Qt::white));
    textBoxBorder(painter, r, prop(QStringLiteral("borderStyle"), QStringLiteral("3D凹陷")).toString());
    const QString text = prop(QStringLiteral("text"), QString()).toString();
    if (!text.isEmpty()) {
        drawBlockText(painter, r, text, properties());
    }
    disabledVeil(painter, r, prop(QStringLiteral("enabled"), true).toBool());
}

void RichEditComponent::initProperties()
{
    ComponentWidget::initProperties();
    storeProperty(QStringLiteral("text"), QString());
    storeProperty(QStringLiteral("backColor"), QColor(Qt::white));
    resize(200, 120);
}

// Shows the text if there is any, otherwise a small placeholder that tells this box apart from an
// empty text area. The border is fixed; "borderStyle" is not read.
void RichEditComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    painter->fillRect(r, colourOr(prop(QStringLiteral("backColor"), QColor(Qt::white)), Qt::white));
    painter->setPen(QPen(QColor(122, 122, 122), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frameRect(r));
    const QString text = prop(QStringLiteral("text"), QString()).toString();
    if (!text.isEmpty()) {
        drawBlockText(painter, r, text, properties());
        // Leaves before the placeholder, which would otherwise be drawn over the first line of the
        // text.
        return;
    }
    QFont placeholder = painter->font();
    placeholder.setPointSize(8);
    painter->setFont(placeholder);
    painter->setPen(QColor(255, 193, 7));
    painter->drawText(inset(r, 4), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("富文本"));
}

// None of the three switches stored here affects paintContent(), which draws the same picture
// whether they are on or off.
void VirtualTextBoxComponent::initProperties()
{
    ComponentWidget::initProperties();
    storeProperty(QStringLiteral("text"), QString());
    storeProperty(QStringLiteral("showLineNumbers"), false);
    storeProperty(QStringLiteral("readOnly"), false);
    storeProperty(QStringLiteral("syntaxHighlight"), true);
    resize(250, 150);
}

// Background and border colours are fixed, so "backColor" has no effect; with text present, only
// the text's own colour and font come from the properties. An empty component shows a title and a
// note beneath it.
void VirtualTextBoxComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillRect(r, QColor(248, 252, 255));
    painter->setPen(QPen(QColor(100, 149, 237), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(frameRect(r), 4, 4);
    const QString text = prop(QStringLiteral("text"), QString()).toString();
    if (!text.isEmpty()) {
        drawBlockText(painter, r, text, properties());
        return;
    }
    QFont title = painter->font();
    title.setPointSize(8);
    title.setBold(true);
    painter->setFont(title);
    painter->setPen(QColor(30, 144, 255));
    painter->drawText(inset(r, 4), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("超级文本"));
    // Copied from the painter after the title font was set, so it starts out bold and the bold
    // flag has to be cleared.
    QFont note = painter->font();
    note.setPointSize(7);
    note.setBold(false);
    painter->setFont(note);
    painter->setPen(QColor(100, 149, 237));
    // Starts 20 pixels down to clear the title line; the height less 24 keeps the 4 pixel margin
    // at the bottom. At 250 by 150 the note's area runs from 20 to 146.
    painter->drawText(QRectF(r.x() + 4, r.y() + 20, r.width() - 8, r.height() - 24), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("(50MB+秒开)"));
}
