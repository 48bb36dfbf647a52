// How each kind paints itself: as the generated Win32 program paints the control, read from the
// property map at every paint, nothing cached.
#include "NQWinComponents.h"

#include <QFontMetricsF>
#include <functional>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Shared by several kinds: button fill and default ring, field borders, hovered boxes and the
// outline of a selected label, so a change here shows in each of them.
const QColor kAccent(0x00, 0x7A, 0xCC);
const QColor kTitleGrey(0xCC, 0xCC, 0xCC);
const QColor kField(0x33, 0x33, 0x37);
const QColor kFieldBorder(0x43, 0x43, 0x46);
const QColor kFieldText(0xDC, 0xDC, 0xDC);
const QColor kPlaceholder(0x80, 0x80, 0x80);
const QColor kCheckText(0xCC, 0xCC, 0xCC);
const QColor kBoxFill(0x2D, 0x2D, 0x30);

// The square cap carries a line half the pen width past both end points: a stroke 1.5 wide from x
// 16 to 30 covers 15.25 to 30.75.
QPen solidPen(const QColor &colour, qreal width)
{
    return QPen(QBrush(colour), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// QFont::setPointSize refuses zero and negative sizes with a warning, so those are skipped and the
// font keeps its default size. The weight is set to normal here, so callers must ask for bold
// afterwards.
QFont paintFont(const QString &family, int pointSize)
{
    QFont font(family);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setWeight(QFont::Normal);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Takes the colour by value, so the shared constants passed in stay as they are.
QColor alpha(QColor colour, int a)
{
    colour.setAlpha(a);
    return colour;
}

// One named label gradient. The word is searched for inside the stored preset text rather than
// compared with the whole of it, so one row serves both the horizontal and the vertical form.
struct GradientPreset
{
    const char *word;
    const char *start;
    const char *end;
};

// Rows are tried from the top and the first word found wins, so no word should be contained in the
// text of another preset. The words are UTF-8, the colours plain ASCII.
const GradientPreset kLabelPresets[] = {
    {"蓝白", "#4169E1", "#FFFFFF"}, {"红橙", "#FF4500", "#FFA500"}, {"绿青", "#32CD32", "#00CED1"},
    {"紫粉", "#9370DB", "#FF69B4"}, {"灰白", "#808080", "#FFFFFF"},
};

// Box geometry shared by the check box and the radio button: the box's left edge and the text
// rectangle.
struct CheckGeometry
{
    // Left edge of the square of 14 x 14 units that the box or circle is painted in; y0 is its top
    // edge.
    qreal x0;
    qreal y0;
    QRectF textRect;
    Qt::Alignment textAlign;
};

// Centres the 14 unit box vertically and leaves 6 units between it and the text on either side.
// For 120 x 22, y0 is 11 - 7 = 4; on the left the box covers x 2 to 16 and the text 22 to 118, on
// the right the box covers 104 to 118 and the text 2 to 98.
CheckGeometry checkGeometry(qreal w, qreal h, bool onRight)
{
    const qreal y0 = h / 2 - 7;
    if (onRight)
        return {w - 16, y0, QRectF(2, 0, w - 24, h), Qt::AlignRight | Qt::AlignVCenter};
    return {2, y0, QRectF(22, 0, w - 24, h), Qt::AlignLeft | Qt::AlignVCenter};
}

} // namespace

// Paints from back to front: the shadow around the window, then title bar and client area inside a
// rounded clip, then the frame with the clip off. The title bar is a fixed 40 units high, and the
// client area takes the remaining height.
void NQWinWindow::paintContent(QPainter *painter)
{
    const qreal w = size().width();
    const qreal h = size().height();
    const QString title = textValue("text", QStringLiteral("NQ窗口"));
    const QColor back(textValue("backColor", QStringLiteral("#202020")));
    const QColor bar(textValue("titleBarColor", QStringLiteral("#2d2d30")));

    // The shadow lies outside the window rectangle, so it has to be painted before the clip is
    // set. Four stacked rectangles shrink while they darken: step 1 reaches 4 units out with alpha
    // 18 and radius 6, step 4 reaches 1 unit out with alpha 72 and radius 3. The overlap makes it
    // darkest next to the window.
    if (w > 8 && h > 8) {
        painter->setPen(Qt::NoPen);
        for (int step = 1; step <= 4; ++step) {
            const qreal grow = 5 - step;
            painter->setBrush(QColor(0, 0, 0, 18 * step));
            painter->drawRoundedRect(QRectF(-grow, -grow, w + 2 * grow, h + 2 * grow), 7 - step, 7 - step);
        }
    }

    // The bar and the client area below are plain rectangles; this clip is what rounds their outer
    // corners.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, w, h), 4, 4);
    painter->setClipPath(clip, Qt::ReplaceClip);

    QLinearGradient barGradient(0, 0, 0, 40);
    barGradient.setColorAt(0, bar.lighter(112));
    barGradient.setColorAt(1, bar);
    painter->setPen(Qt::NoPen);
    painter->setBrush(barGradient);
    painter->drawRect(QRectF(0, 0, w, 40));
    painter->setPen(solidPen(QColor(60, 60, 64), 1));
    painter->drawLine(QPointF(0, 40), QPointF(w, 40));

    painter->setPen(Qt::NoPen);
    painter->setBrush(kAccent);
    const QRectF icon(8, 8, 16, 16);
    painter->drawRoundedRect(icon, 3, 3);
    QFont iconFont = paintFont(QStringLiteral("Consolas"), 7);
    iconFont.setWeight(QFont::Bold);
    painter->setFont(iconFont);
    painter->setPen(Qt::white);
    painter->drawText(icon, Qt::AlignCenter, QStringLiteral("NQ"));

    painter->setFont(paintFont(QStringLiteral("Microsoft YaHei UI"), 10));
    painter->setPen(kTitleGrey);
    // The title ends 2 units before the caption buttons: at a width of 640 it covers x 30 to 500
    // and the buttons start at 502. At the minimum width of 200 it still has 30 units.
    painter->drawText(QRectF(30, 0, w - 170, 40), Qt::AlignLeft | Qt::AlignVCenter, title);

    // Three caption buttons of 46 units fill the right end of the bar; at a width of 640 they
    // start at 502, 548 and 594. The first two have a transparent background, the last a faint red
    // one.
    const qreal bx = w - 138;
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::transparent);
    painter->drawRect(QRectF(bx, 0, 46, 40));
    painter->setPen(solidPen(kTitleGrey, 1.5));
    painter->drawLine(QPointF(bx + 16, 20), QPointF(bx + 30, 20));
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::transparent);
    painter->drawRect(QRectF(bx + 46, 0, 46, 40));
    painter->setPen(solidPen(kTitleGrey, 1.2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(bx + 62, 10, 14, 12));
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(196, 43, 28, 40));
    painter->drawRect(QRectF(bx + 92, 0, 46, 40));
    painter->setPen(solidPen(kTitleGrey, 1.5));
    painter->drawLine(QPointF(bx + 108, 10), QPointF(bx + 122, 22));
    painter->drawLine(QPointF(bx + 122, 10), QPointF(bx + 108, 22));

    const QRectF client(0, 40, w, h - 40);
    painter->setPen(Qt::NoPen);
    painter->setBrush(back);
    painter->drawRect(client);
    // Both comparisons are strict, so a window at its minimum width of 200 shows no hint, whatever
    // its height.
    if (h > 120 && w > 200) {
        painter->setFont(paintFont(QStringLiteral("Microsoft YaHei UI"), 11));
        painter->setPen(QColor(80, 80, 80));
        painter->drawText(client, Qt::AlignCenter, QStringLiteral("拖放组件到此处"));
    }

    painter->setClipping(false);
    painter->setPen(solidPen(QColor(70, 70, 74), 1));
    painter->setBrush(Qt::NoBrush);
    // The half unit inset puts the pen, 1 unit wide, exactly on the outermost unit: 0 to 1 on the
    // left and w - 1 to w on the right.
    painter->drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
}

// Derives one fill colour from the button's state, then layers body gradient, outline, default
// ring and state overlay on the same path, and draws the text last so that no overlay tints it.
void NQWinButton::paintContent(QPainter *painter)
{
    const qreal w = size().width();
    const qreal h = size().height();
    const QString text = textValue("text", QStringLiteral("按钮"));
    const int radius = intValue("cornerRadius", 4);
    const bool pressed = isPressed();
    const bool hovered = isHovered();

    const QString customText = textValue("backColor");
    const QColor custom = customText.isEmpty() ? QColor() : QColor(customText);
    QColor fill;
    // An empty or unreadable backColor leaves custom invalid and selects the built-in blues; a
    // valid one is darkened or lightened instead. In both sets pressed is tested before hovered,
    // so a button that is both looks pressed.
    if (custom.isValid())
        fill = pressed ? custom.darker(115) : hovered ? custom.lighter(108) : custom;
    else
        fill = pressed ? QColor(0x00, 0x5C, 0x9A) : hovered ? QColor(0x1C, 0x97, 0xEA) : kAccent;

    QPainterPath body;
    body.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), radius, radius);
    QLinearGradient bodyGradient(0, 0, 0, h);
    bodyGradient.setColorAt(0, fill.lighter(108));
    bodyGradient.setColorAt(0.5, fill);
    bodyGradient.setColorAt(1, fill.darker(105));
    painter->setPen(Qt::NoPen);
    painter->setBrush(bodyGradient);
    painter->drawPath(body);
    painter->setPen(solidPen(fill.darker(120), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(body);
    // Drawn over the outline on the same path, so the wider accent stroke covers the dark one.
    if (boolValue("isDefault")) {
        painter->setPen(solidPen(kAccent, 1.5));
        painter->drawPath(body);
    }
    // A gradient keeps its last colour beyond its end point, and here that colour is fully
    // transparent. The gloss therefore covers just the upper 40 percent, 12.8 units of a button 32
    // high, although the whole body path is filled.
    if (hovered && !pressed) {
        QLinearGradient gloss(0, 0, 0, 0.4 * h);
        gloss.setColorAt(0, QColor(255, 255, 255, 30));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        painter->setPen(Qt::NoPen);
        painter->setBrush(gloss);
        painter->drawPath(body);
    }
    // Works like the gloss, but over a fixed 6 units at the top, so the shade keeps its depth
    // whatever the button's height.
    if (pressed) {
        QLinearGradient shade(0, 0, 0, 6);
        shade.setColorAt(0, QColor(0, 0, 0, 50));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        painter->setPen(Qt::NoPen);
        painter->setBrush(shade);
        painter->drawPath(body);
    }

    QFont font = paintFont(textValue("fontName", QStringLiteral("Microsoft YaHei UI")), intValue("fontSize", 12));
    font.setBold(boolValue("fontBold"));
    font.setItalic(boolValue("fontItalic"));
    QColor textColour = Qt::white;
    const QString foreText = textValue("foreColor");
    if (!foreText.isEmpty() && QColor(foreText).isValid())
        textColour = QColor(foreText);
    // A pressed button moves its text, and with it any note, one unit right and down.
    const QRectF rect = pressed ? QRectF(1, 1, w, h) : QRectF(0, 0, w, h);
    const QString align = textValue("textAlign", QStringLiteral("左"));
    // Only these two words move the text to a side; any other value centres it.
    const Qt::Alignment horizontal = align == QStringLiteral("左")   ? Qt::AlignLeft
                                     : align == QStringLiteral("右") ? Qt::AlignRight
                                                                    : Qt::AlignHCenter;
    painter->setBrush(Qt::NoBrush);
    painter->setFont(font);
    painter->setPen(textColour);
    const QString note = textValue("note");
    // A command link without a note is painted like any other button. With one, the text is
    // centred in the upper 62 percent and the note starts at 42 percent: at a height of 50 the
    // text has y 0 to 31 and the note 21 to 50, so the two bands overlap.
    if (textValue("buttonType", QStringLiteral("普通")) == QStringLiteral("命令链接") && !note.isEmpty()) {
        painter->drawText(QRectF(rect.x(), rect.y(), rect.width(), rect.height() - 0.38 * rect.height()),
                          horizontal | Qt::AlignVCenter, text);
        QFont noteFont = font;
        // The note is two points smaller than the text but not below 8: 12 gives 10, and 9 gives
        // 8.
        noteFont.setPointSize(qMax(font.pointSize() - 2, 8));
        noteFont.setBold(false);
        painter->setFont(noteFont);
        painter->setPen(textColour.darker(115));
        painter->drawText(QRectF(rect.x(), rect.y() + 0.42 * rect.height(), rect.width(), rect.height() - 0.42 * rect.height()),
                          horizontal | Qt::AlignTop, note);
        return;
    }
    painter->drawText(rect, horizontal | Qt::AlignVCenter, text);
}

// Takes its fill from the first source that applies: a named preset, a pair of own colours, or a
// single back colour. With none of them nothing is filled and whatever lies behind the label shows
// through. Outline and text follow on top.
void NQWinLabel::paintContent(QPainter *painter)
{
    const qreal w = size().width();
    const qreal h = size().height();
    const QString text = textValue("text", QStringLiteral("标签"));
    const QColor textColour(textValue("foreColor", QStringLiteral("#cccccc")));
    const QString alignment = textValue("alignment", QStringLiteral("左对齐"));
    // Negative numbers in the property map count as 0 here, so the padding cannot push the text
    // rectangle outside the label.
    const int padding = qMax(0, intValue("padding", 0));
    const int radius = qMax(0, intValue("borderRadius", 0));
    const int borderWidth = qMax(0, intValue("borderWidth", 0));
    const QColor borderColour = validColor("borderColor");

    const QRectF r(0.5, 0.5, w - 1, h - 1);
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(r, radius, radius);
    else
        path.addRect(r);

    bool gradient = false;
    bool vertical = false;
    QColor start;
    QColor end;
    QString preset = textValue("gradientPreset");
    if (preset.isEmpty())
        preset = QStringLiteral("无");
    if (preset != QStringLiteral("无")) {
        for (const GradientPreset &row : kLabelPresets) {
            // A preset text containing both 蓝白 and 垂直 runs from #4169E1 at the top to #FFFFFF at
            // the bottom; without 垂直 it runs from left to right. A text that matches no row leaves
            // gradient false, and the label's own colours are tried next.
            if (preset.contains(QString::fromUtf8(row.word))) {
                gradient = true;
                vertical = preset.contains(QStringLiteral("垂直"));
                start = QColor(QLatin1String(row.start));
                end = QColor(QLatin1String(row.end));
                break;
            }
        }
    }
    if (!gradient) {
        const QColor second = validColor("backColor2");
        // The second colour alone decides whether there is a gradient; the first has a dark grey
        // to fall back on.
        if (second.isValid()) {
            gradient = true;
            start = validColor("backColor", QColor(48, 48, 48));
            end = second;
            vertical = textValue("gradientDirection", QStringLiteral("水平")) == QStringLiteral("垂直");
        }
    }
    painter->setPen(Qt::NoPen);
    if (gradient) {
        QLinearGradient fill = vertical ? QLinearGradient(r.center().x(), r.top(), r.center().x(), r.bottom())
                                        : QLinearGradient(r.left(), r.center().y(), r.right(), r.center().y());
        fill.setColorAt(0, start);
        fill.setColorAt(1, end);
        painter->setBrush(fill);
        painter->drawPath(path);
    } else if (validColor("backColor").isValid()) {
        painter->setBrush(validColor("backColor"));
        painter->drawPath(path);
    }

    // A real border needs both a width and a valid colour. Otherwise a thin dotted outline marks
    // the label's extent, which keeps an unfilled label visible on the canvas; selection is tested
    // before hovering.
    if (borderWidth > 0 && borderColour.isValid()) {
        painter->setPen(solidPen(borderColour, borderWidth));
    } else {
        const QColor outline = isSelected() ? alpha(kAccent, 100)
                               : isHovered() ? QColor(100, 100, 100, 100)
                                             : QColor(60, 60, 60, 50);
        painter->setPen(QPen(QBrush(outline), 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    }
    painter->setBrush(Qt::NoBrush);
    if (radius > 0)
        painter->drawRoundedRect(r, radius, radius);
    else
        painter->drawRect(r);

    const QString verticalWord = textValue("verticalAlign", QStringLiteral("居中"));
    // Words not tested here fall back to the vertical middle and, below, to the left edge. 居中 is a
    // valid word in both properties.
    Qt::Alignment align = verticalWord == QStringLiteral("上")   ? Qt::AlignTop
                          : verticalWord == QStringLiteral("下") ? Qt::AlignBottom
                                                                 : Qt::AlignVCenter;
    align |= alignment == QStringLiteral("居中")     ? Qt::AlignHCenter
             : alignment == QStringLiteral("右对齐") ? Qt::AlignRight
                                                    : Qt::AlignLeft;
    QFont font = paintFont(textValue("fontName", QStringLiteral("Microsoft YaHei UI")), intValue("fontSize", 12));
    font.setBold(boolValue("fontBold"));
    font.setItalic(boolValue("fontItalic"));
    font.setUnderline(boolValue("fontUnderline"));
    font.setStrikeOut(boolValue("fontStrikeout"));
    painter->setFont(font);
    // Fixed margins of 4 and 2 units are added to the padding. An 80 x 24 label gets a text
    // rectangle of 72 x 20 at (4, 2); with a padding of 5 it is 62 x 10 at (9, 7).
    const QRectF textRect(padding + 4, padding + 2, w - 2 * padding - 8, h - 2 * padding - 4);

    // Wrapped text is finished here, so ellipsis and shadow apply to single line text only.
    if (boolValue("wordWrap", false)) {
        painter->setPen(textColour);
        painter->drawText(textRect, align | Qt::TextWordWrap, text);
        return;
    }
    QString shown = text;
    // A large padding can make the rectangle's width negative, such as 80 - 80 - 8 = -8 for a
    // padding of 40 in a label 80 wide; the lower bound turns that into 0.
    if (boolValue("ellipsis", false))
        shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, qMax(0, int(textRect.width())));
    // The shadow repeats the already shortened text and is painted first, so that the text itself
    // lies on top of it.
    if (boolValue("textShadow", false)) {
        const int dx = intValue("textShadowOffsetX", 2);
        const int dy = intValue("textShadowOffsetY", 2);
        painter->setPen(validColor("textShadowColor", QColor(0, 0, 0, 130)));
        painter->drawText(textRect.translated(dx, dy), align | Qt::TextSingleLine, shown);
    }
    painter->setPen(textColour);
    painter->drawText(textRect, align | Qt::TextSingleLine, shown);
}

namespace {

// The field of the text box and the text area: its fill, lighter while hovered, and its border,
// in the accent while hovered or selected; `betweenFillAndBorder` draws over the fill.
void paintField(QPainter *painter, const QSizeF &size, int radius, QColor field, bool hovered, bool selected,
                const std::function<void()> &betweenFillAndBorder)
{
    // A selected field keeps its plain fill while hovered; the accent border is the same for both
    // states.
    if (hovered && !selected)
        field = field.lighter(108);
    const QColor border = selected || hovered ? kAccent : kFieldBorder;
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), radius, radius);
    painter->setPen(Qt::NoPen);
    painter->setBrush(field);
    painter->drawPath(path);
    // Called before the border, which then covers the edge of anything drawn here. The callback
    // may change pen and brush, since both are set again afterwards.
    if (betweenFillAndBorder)
        betweenFillAndBorder();
    painter->setPen(solidPen(border, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
}

} // namespace

// Shows the text, its mask characters or the placeholder in the shared field, and adds an
// underline and a caret while selected, so that the box looks as if it had the focus.
void NQWinTextBox::paintContent(QPainter *painter)
{
    const qreal w = size().width();
    const qreal h = size().height();
    const QString text = textValue("text");
    QString placeholder = textValue("placeholder", QStringLiteral("请输入文本..."));
    const QString cueBanner = textValue("cueBanner").trimmed();
    // A cue banner that is more than blanks replaces the placeholder; either one is shown only
    // while the text is empty.
    if (!cueBanner.isEmpty())
        placeholder = cueBanner;
    const int radius = intValue("cornerRadius", 3);
    const bool password = boolValue("password", false);
    const QString maskText = textValue("passwordChar");
    // Just the first UTF-16 unit of the property is used as the mask; an empty one gives a bullet.
    const QChar mask = maskText.isEmpty() ? QChar(0x2022) : maskText.at(0);

    // The callback runs inside this call, so capturing the locals by reference is enough. The
    // underline fades in and out over 15 percent of the width at each end: in a box 160 wide it is
    // solid from x 24 to 136.
    paintField(painter, size(), radius, validColor("backColor", kField), isHovered(), isSelected(), [&] {
        if (!isSelected())
            return;
        QLinearGradient underline(0, h, w, h);
        underline.setColorAt(0, alpha(kAccent, 0));
        underline.setColorAt(0.15, kAccent);
        underline.setColorAt(0.85, kAccent);
        underline.setColorAt(1, alpha(kAccent, 0));
        painter->setPen(QPen(QBrush(underline), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->drawLine(QPointF(2, h - 0.5), QPointF(w - 2, h - 0.5));
    });

    const QRectF textRect(8, 2, w - 16, h - 4);
    const QFont font = paintFont(textValue("fontName", QStringLiteral("Microsoft YaHei UI")), intValue("fontSize", 12));
    painter->setFont(font);
    const QString verticalWord = textValue("verticalAlign", QStringLiteral("上"));
    const Qt::Alignment align =
        Qt::AlignLeft
        | (verticalWord == QStringLiteral("居中") || verticalWord == QStringLiteral("中") ? Qt::AlignVCenter
           : verticalWord == QStringLiteral("下")                                        ? Qt::AlignBottom
                                                                                         : Qt::AlignTop);
    const QColor textColour = validColor("foreColor", kFieldText);
    // One mask character stands for each UTF-16 unit of the text. The caret below is measured on
    // this string, so it follows the mask and not the hidden text.
    const QString shown = password ? QString(text.size(), mask) : text;
    if (text.isEmpty()) {
        painter->setPen(kPlaceholder);
        painter->drawText(textRect, align, placeholder);
    } else {
        painter->setPen(textColour);
        painter->drawText(textRect, align, shown);
    }
    if (isSelected()) {
        // The caret stands at the end of the text but stops at the right edge of the text
        // rectangle: in a box 160 wide that is x 8 + 144 = 152. For an empty text it stays at 8,
        // in front of the placeholder.
        const qreal x = 8 + qMin(text.isEmpty() ? 0.0 : QFontMetricsF(font).horizontalAdvance(shown), textRect.width());
        painter->setPen(solidPen(textColour, 1.5));
        painter->drawLine(QPointF(x, 4), QPointF(x, h - 4));
    }
}

// Paints box, mark and text from the geometry shared with the radio button, so both kinds line up
// when placed under each other.
void NQWinCheckBox::paintContent(QPainter *painter)
{
    const qreal w = size().width();
    const qreal h = size().height();
    const QString text = textValue("text", QStringLiteral("复选框"));
    const bool onRight = textValue("checkAlign") == QStringLiteral("右侧");
    QString stateWord = textValue("checkState");
    if (stateWord.isEmpty())
        stateWord = QStringLiteral("未选中");
    enum { Unchecked, Checked, Partial } state = Unchecked;
    // The threeState property chooses which property counts: with it on, the word in checkState
    // decides and checked is ignored; with it off, the reverse. A word not tested here means
    // unchecked.
    if (boolValue("threeState"))
        state = stateWord == QStringLiteral("选中") ? Checked : stateWord == QStringLiteral("不确定") ? Partial : Unchecked;
    else
        state = boolValue("checked") ? Checked : Unchecked;
    const QColor textColour = validColor("foreColor", kCheckText);
    painter->setFont(paintFont(textValue("fontName", QStringLiteral("Microsoft YaHei UI")), intValue("fontSize", 12)));
    const CheckGeometry g = checkGeometry(w, h, onRight);

    painter->setPen(solidPen(isHovered() ? kAccent : kFieldBorder, 1));
    painter->setBrush(kBoxFill);
    // With the half unit offset and a pen 1 unit wide, the outline fills exactly the 14 x 14
    // square from (x0, y0).
    painter->drawRoundedRect(QRectF(g.x0 + 0.5, g.y0 + 0.5, 13, 13), 2, 2);
    painter->setPen(solidPen(textColour, 2));
    painter->setBrush(Qt::NoBrush);
    if (state == Checked) {
        // The tick is two strokes that share their lower point. For a 120 x 22 item with the box
        // on the left it runs from (5, 11) through (8, 14) to (13, 7).
        painter->drawLine(QPointF(g.x0 + 3, g.y0 + 7), QPointF(g.x0 + 6, g.y0 + 10));
        painter->drawLine(QPointF(g.x0 + 6, g.y0 + 10), QPointF(g.x0 + 11, g.y0 + 3));
    } else if (state == Partial) {
        painter->drawLine(QPointF(g.x0 + 4, g.y0 + 7), QPointF(g.x0 + 10, g.y0 + 7));
    }
    painter->setPen(textColour);
    painter->drawText(g.textRect, g.textAlign, text);
}

// Shows just its own checked property and looks at no other item, so two radio buttons that both
// have it set both show a dot.
void NQWinRadioButton::paintContent(QPainter *painter)
{
    const qreal w = size().width();
    const qreal h = size().height();
    const QString text = textValue("text", QStringLiteral("单选框"));
    const bool onRight = textValue("checkAlign") == QStringLiteral("右侧");
    const QColor textColour = validColor("foreColor", kCheckText);
    painter->setFont(paintFont(textValue("fontName", QStringLiteral("Microsoft YaHei UI")), intValue("fontSize", 12)));
    const CheckGeometry g = checkGeometry(w, h, onRight);

    painter->setPen(solidPen(isHovered() ? kAccent : kFieldBorder, 1));
    painter->setBrush(kBoxFill);
    painter->drawEllipse(QRectF(g.x0 + 1, g.y0 + 1, 12, 12));
    if (boolValue("checked")) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(textColour);
        // Circle and dot share the centre (x0 + 7, y0 + 7): 1 + 12 / 2 and 4 + 6 / 2 are both 7.
        painter->drawEllipse(QRectF(g.x0 + 4, g.y0 + 4, 6, 6));
    }
    painter->setPen(textColour);
    painter->setBrush(Qt::NoBrush);
    painter->drawText(g.textRect, g.textAlign, text);
}

// The scroll bar tracks follow the scrollBars word and not the length of the text, and the text
// rectangle is then narrowed to keep clear of them.
void NQWinTextArea::paintContent(QPainter *painter)
{
    const qreal w = size().width();
    const qreal h = size().height();
    const QString text = textValue("text");
    const QString placeholder = textValue("placeholder", QStringLiteral("多行文本…"));
    const int radius = intValue("cornerRadius", 3);
    const bool readOnly = boolValue("readOnly");

    paintField(painter, size(), radius, validColor("backColor", kField), isHovered(), isSelected(), nullptr);

    const QString automatic = QStringLiteral("默认（需要时自动显示）");
    QString word = textValue("scrollBars").trimmed();
    // Several spellings are reduced to one word each before the tests below. Blank, 自动 and 无
    // become the automatic word, which paints a vertical track; 垂直 and 水平 become 纵向 and 横向. A word
    // that matches none of the tests gives no track.
    if (word.isEmpty() || word == QStringLiteral("自动") || word == QStringLiteral("无"))
        word = automatic;
    if (word == QStringLiteral("垂直"))
        word = QStringLiteral("纵向");
    if (word == QStringLiteral("水平"))
        word = QStringLiteral("横向");
    const bool verticalTrack = word == automatic || word == QStringLiteral("纵向") || word == QStringLiteral("两者");
    const bool horizontalTrack = word == QStringLiteral("横向") || word == QStringLiteral("两者");
    painter->setPen(solidPen(QColor(90, 90, 96), 1));
    painter->setBrush(QColor(48, 48, 52));
    // With both tracks each is 9 units shorter, so they do not meet in the corner. At 200 x 80 the
    // vertical one covers x 191 to 198 and y 4 to 67, the horizontal one x 4 to 187 and y 71 to
    // 78.
    if (verticalTrack)
        painter->drawRect(QRectF(w - 9, 4, 7, h - 8 - (horizontalTrack ? 9 : 0)));
    if (horizontalTrack)
        painter->drawRect(QRectF(4, h - 9, w - 8 - (verticalTrack ? 9 : 0), 7));

    // The insets grow by 9 units for a track. At 200 x 80 with just the vertical one, the text
    // covers x 8 to 181 and y 6 to 72.
    const qreal rightInset = verticalTrack ? 19 : 10;
    const qreal bottomInset = horizontalTrack ? 17 : 8;
    const QRectF textRect(8, 6, w - rightInset - 8, h - bottomInset - 6);
    painter->setFont(paintFont(textValue("fontName", QStringLiteral("Microsoft YaHei UI")), intValue("fontSize", 12)));
    QColor textColour = validColor("foreColor", kFieldText);
    if (readOnly)
        textColour = textColour.darker(120);
    int flags = Qt::AlignTop | Qt::AlignLeft;
    // Wrapping is on by default here, unlike in the label. Without it, line breaks in the text
    // still start new lines, because the single line flag is not set.
    if (boolValue("wordWrap", true))
        flags |= Qt::TextWordWrap;
    painter->setBrush(Qt::NoBrush);
    // Text made of blanks and line breaks counts as empty here and shows the placeholder; the text
    // box tests for a truly empty text instead.
    if (text.trimmed().isEmpty()) {
        painter->setPen(kPlaceholder);
        painter->drawText(textRect, flags, placeholder);
    } else {
        painter->setPen(textColour);
        painter->drawText(textRect, flags, text);
    }
}
