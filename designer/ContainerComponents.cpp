/*
 * Gives the designer's containers their default properties and draws them on the canvas. Each
 * component sets itself up in initProperties(), which runs the base class's version first, then
 * stores its own defaults and sets a size; paintContent() later draws from the current state and
 * stores nothing. The window has an extra step that puts an image between its back colour and its
 * title bar. The horizontal, vertical and grid layouts share one implementation and differ by a
 * table row, which both of its methods look up by component type.
 */
#include "ContainerComponents.h"

#include "ComponentPainting.h"
#include "DesignerImages.h"
#include "FlexSettings.h"

#include <QFontMetricsF>
#include <QPainter>

using namespace ComponentPainting;

// The base class's setup runs first, so that the values stored here have the last word.
void WindowComponent::initProperties()
{
    ComponentWidget::initProperties();
    // The window always stands at 10,10 (its "x" and "y" say so from the start).
    setPos(10, 10);
    setComponentName(QStringLiteral("主窗口"));
    storeProperty(QStringLiteral("text"), QStringLiteral("主窗口"));
    storeProperty(QStringLiteral("visible"), true);
    storeProperty(QStringLiteral("enabled"), true);
    // Just a starting value: DesignCanvas::addComponent() sets it again from the name it has
    // chosen, so a second window does not stay a main window.
    storeProperty(QStringLiteral("isMainWindow"), true);
    storeProperty(QStringLiteral("x"), 10);
    storeProperty(QStringLiteral("y"), 10);
    storeProperty(QStringLiteral("width"), 640);
    storeProperty(QStringLiteral("height"), 480);
    storeProperty(QStringLiteral("minWidth"), 320);
    storeProperty(QStringLiteral("minHeight"), 240);
    storeProperty(QStringLiteral("maxWidth"), 0);
    storeProperty(QStringLiteral("maxHeight"), 0);
    storeProperty(QStringLiteral("resizable"), true);
    storeProperty(QStringLiteral("minimizeBox"), true);
    storeProperty(QStringLiteral("maximizeBox"), true);
    storeProperty(QStringLiteral("showInTaskbar"), true);
    storeProperty(QStringLiteral("topMost"), false);
    storeProperty(QStringLiteral("opacity"), 100);
    storeProperty(QStringLiteral("startPosition"), QStringLiteral("居中"));
    storeProperty(QStringLiteral("windowState"), QStringLiteral("正常"));
    storeProperty(QStringLiteral("icon"), QString());
    storeProperty(QStringLiteral("backColor"), QColor(240, 240, 240));
    storeProperty(QStringLiteral("backgroundImage"), QString());
    storeProperty(QStringLiteral("backgroundMode"), QStringLiteral("拉伸"));
    // The item includes the title bar, so the stored "height" (the client height) becomes 450.
    resize(640, 480);
}

// Draws over the back colour that paintContent() has already filled, which stays visible wherever
// the image does not reach. The save() and restore() pair keeps the clip set for tiling and
// centring from cutting off the title bar and the frame, which are painted afterwards.
void WindowComponent::paintBackgroundImage(QPainter *painter, const QRectF &client)
{
    const QImage image = DesignerImages::load(prop(QStringLiteral("backgroundImage")).toString(), imageFolder());
    if (image.isNull())
        return;
    const QString mode = prop(QStringLiteral("backgroundMode"), QStringLiteral("拉伸")).toString();
    const QRect wholeClient = client.toRect();
    painter->save();
    if (mode == QStringLiteral("平铺") || mode == QLatin1String("tile")) {
        // Whole tiles are drawn, so the clip has to cut the last column and row. A client area 640
        // wide with an image 200 wide takes four columns, and the last one shows 40 pixels.
        painter->setClipRect(client);
        for (int top = whole(client.y()); top < client.bottom(); top += image.height()) {
            for (int left = whole(client.x()); left < client.right(); left += image.width())
                painter->drawImage(QPoint(left, top), image);
        }
    } else if (mode == QStringLiteral("居中") || mode == QLatin1String("center")) {
        // An image larger than the client area gets a negative offset and hangs over on both
        // sides: 800 wide in 640 starts 80 pixels to the left. The clip keeps it off the title
        // bar.
        painter->setClipRect(client);
        painter->drawImage(QPoint(whole(client.x() + (client.width() - image.width()) / 2),
                                  whole(client.y() + (client.height() - image.height()) / 2)),
                           image);
    } else if (mode == QStringLiteral("缩放") || mode == QLatin1String("zoom")) {
        // The scaled image fits inside the area, so this mode needs no clip. An image of 200 by
        // 100 in an area of 640 by 450 becomes 640 by 320, with bands of 65 pixels above and
        // below.
        const QImage scaled = image.scaled(wholeClient.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter->drawImage(QPoint(whole(client.x() + (client.width() - scaled.width()) / 2),
                                  whole(client.y() + (client.height() - scaled.height()) / 2)),
                           scaled);
    } else {
        // Stretching is also where an unknown mode ends up. The image's proportions are not kept.
        painter->drawImage(wholeClient, image);
    }
    painter->restore();
}

// Works from back to front: back colour, image, title bar, buttons, frame. The image gets the
// rectangle below the title bar, so the two do not overlap.
void WindowComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    QColor back = colourOf(prop(QStringLiteral("backColor"), QColor(240, 240, 240)));
    // Opaque black is what an unset colour turns into on the way through some files.
    if (!back.isValid() || back == QColor(0, 0, 0))
        back = QColor(240, 240, 240);
    painter->fillRect(r, back);
    paintBackgroundImage(painter, QRectF(x, y + kTitleBarHeight, w, h - kTitleBarHeight));

    painter->fillRect(QRectF(x, y, w, kTitleBarHeight), QColor(0, 120, 215));
    QString title = prop(QStringLiteral("text")).toString();
    if (title.isEmpty())
        title = name();
    painter->setPen(Qt::white);
    QFont titleFont = painter->font();
    titleFont.setPointSize(10);
    painter->setFont(titleFont);
    // The text area ends 150 pixels before the right edge, which is 12 short of the three buttons
    // and their 3 * 46 = 138 pixels.
    painter->drawText(QRectF(x + 10, y, w - 160, kTitleBarHeight), Qt::AlignLeft | Qt::AlignVCenter, title);

    const bool minimizeBox = prop(QStringLiteral("minimizeBox")).toBool();
    const bool maximizeBox = prop(QStringLiteral("maximizeBox")).toBool();
    const QRectF close(x + w - 46, y, 46, kTitleBarHeight);
    const QRectF maximize(x + w - 92, y, 46, kTitleBarHeight);
    // The places are fixed: with the maximize box switched off its slot stays empty and the
    // minimize button does not move over.
    const QRectF minimize(x + w - 138, y, 46, kTitleBarHeight);
    painter->setPen(Qt::NoPen);
    painter->fillRect(close, QColor(232, 17, 35, 80));
    if (maximizeBox)
        painter->fillRect(maximize, QColor(255, 255, 255, 30));
    if (minimizeBox)
        painter->fillRect(minimize, QColor(255, 255, 255, 30));

    // Smoothing is for the button symbols; it goes off again before the frame, whose one pixel
    // line should stay sharp.
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(widePen(Qt::white, 1.5));
    painter->setBrush(Qt::NoBrush);
    if (minimizeBox) {
        const QPointF c = minimize.center();
        painter->drawLine(QPointF(c.x() - 5, c.y()), QPointF(c.x() + 5, c.y()));
    }
    if (maximizeBox) {
        const QPointF c = maximize.center();
        painter->drawRect(QRectF(c.x() - 5, c.y() - 5, 10, 10));
    }
    const QPointF c = close.center();
    painter->drawLine(QPointF(c.x() - 5, c.y() - 5), QPointF(c.x() + 5, c.y() + 5));
    painter->drawLine(QPointF(c.x() + 5, c.y() - 5), QPointF(c.x() - 5, c.y() + 5));
    painter->setRenderHint(QPainter::Antialiasing, false);

    // The frame comes last because the fills above reach the edges of the rectangle and would
    // cover it.
    painter->setPen(QPen(QColor(173, 173, 173), 1));
    painter->drawRect(frameRect(r));
}

void GroupBoxComponent::initProperties()
{
    ComponentWidget::initProperties();
    storeProperty(QStringLiteral("text"), name());
    resize(200, 150);
}

// Draws an etched frame whose top edge is interrupted by the caption. Widths come from the font's
// metrics, so the painter and the metrics must use the same font.
void GroupBoxComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const QColor back = colourOr(prop(QStringLiteral("backColor")), QColor(240, 240, 240));
    painter->fillRect(r, back);

    QFont font = fixedFont(prop(QStringLiteral("fontName"), QStringLiteral("宋体")).toString(),
                           prop(QStringLiteral("fontSize"), 9).toInt());
    font.setBold(prop(QStringLiteral("fontBold"), false).toBool());
    painter->setFont(font);
    const QFontMetricsF metrics(font);
    const QString text = prop(QStringLiteral("text")).toString();
    const qreal tw = metrics.horizontalAdvance(text);
    const qreal fh = metrics.height();
    // The frame's top edge runs at half the text height, so a larger font moves it down.
    const qreal midY = y + fh / 2;
    const qreal left = x + 10;
    const qreal top = y + 4;

    painter->save();
    painter->setPen(widePen(Qt::white, 1));
    painter->drawLine(QPointF(x, midY), QPointF(x, y + h - 1));
    // The top edge is drawn in two pieces that leave 4 pixels free on each side of the caption.
    // With x at 0, a width of 200 and a caption 40 wide they run from 0 to 6 and from 54 to 199.
    painter->drawLine(QPointF(x, midY), QPointF(left - 4, midY));
    painter->drawLine(QPointF(left + tw + 4, midY), QPointF(x + w - 1, midY));
    painter->setPen(widePen(QColor(128, 128, 128), 1));
    painter->drawLine(QPointF(x + 1, y + h - 1), QPointF(x + w - 1, y + h - 1));
    painter->drawLine(QPointF(x + w - 1, midY + 1), QPointF(x + w - 1, y + h - 1));
    painter->setPen(widePen(Qt::white, 1));
    painter->drawLine(QPointF(x + 1, y + h - 2), QPointF(x + w - 2, y + h - 2));
    painter->drawLine(QPointF(x + w - 2, midY + 1), QPointF(x + w - 2, y + h - 2));
    painter->restore();

    painter->save();
    painter->setPen(colourOr(prop(QStringLiteral("foreColor")), Qt::black));
    // The patch in the back colour has to come before the text, and it clears whatever part of the
    // frame lies behind the caption.
    painter->fillRect(QRectF(left - 2, top - 2, tw + 4, fh + 4), back);
    painter->drawText(QPointF(left, top + metrics.ascent()), text);
    painter->restore();

    // Goes over the finished picture, so it has to be the last step. A missing "enabled" counts as
    // true.
    disabledVeil(painter, r, prop(QStringLiteral("enabled"), true).toBool());
}

void PanelComponent::initProperties()
{
    ComponentWidget::initProperties();
    resize(200, 150);
}

// Uses fixed colours and reads no property.
void PanelComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    painter->fillRect(r, QColor(240, 240, 240));
    painter->setPen(QPen(QColor(173, 173, 173), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frameRect(r));
}

namespace {

// The defaults and the picture of each layout container.
struct LayoutKind
{
    NQ::ComponentType type;
    // The size a new layout starts with.
    QSize size;
    int columns;            // "布局列数"; 0 for none
    const char *direction;  // "flexDirection"; null for a layout without the flex keys
    QColor fill;            // invalid for none
    QColor outline;
    QColor captionColour;
};

// Finds the row of a type. The table is static, so the returned reference stays valid after the
// call. A type without a row gets the horizontal layout's, so callers need no check.
const LayoutKind &layoutKind(NQ::ComponentType type)
{
    static const LayoutKind kinds[] = {
        {NQ::HorizontalLayout, QSize(300, 36), 0, "水平", QColor(), QColor(180, 180, 100), QColor(100, 100, 80)},
        {NQ::VerticalLayout, QSize(300, 120), 0, "垂直", QColor(), QColor(100, 140, 180), QColor(60, 80, 120)},
        {NQ::GridLayout, QSize(300, 80), 2, nullptr, QColor(232, 248, 232), QColor(80, 160, 80), QColor(40, 100, 40)},
    };
    for (const LayoutKind &kind : kinds) {
        if (kind.type == type)
            return kind;
    }
    return kinds[0];
}

} // namespace

void LayoutComponent::initProperties()
{
    ComponentWidget::initProperties();
    const LayoutKind &kind = layoutKind(componentType());
    resize(kind.size);
    storeProperty(QStringLiteral("布局边距"), QStringLiteral("5,5,5,5"));
    storeProperty(QStringLiteral("布局间距"), 5);
    if (kind.columns > 0)
        storeProperty(QStringLiteral("布局列数"), kind.columns);
    storeProperty(QStringLiteral("布局子项"), QVariantList());
    // The horizontal and vertical rows have a direction and get the flex keys; the grid has none
    // and gets its column count above instead. writeFlexBox() hands back each key and value, and
    // the lambda stores them on this component.
    if (kind.direction) {
        NQ::writeFlexBox([this](const QString &key, const QVariant &value) { storeProperty(key, value); },
                         {QString::fromUtf8(kind.direction), QString(), 5, 5});
    }
}

void LayoutComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    const LayoutKind &kind = layoutKind(componentType());
    // Just the grid has a fill; the other two let what lies beneath show through their dashed
    // outline.
    if (kind.fill.isValid())
        painter->fillRect(r, kind.fill);
    painter->setPen(widePen(kind.outline, 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frameRect(r));
    painter->setPen(QPen(kind.captionColour, 1));
    // The caption is the display name of the type, not the name of this component.
    painter->drawText(QRectF(r.x() + 4, r.y(), r.width() - 8, r.height()), Qt::AlignLeft | Qt::AlignVCenter, typeDisplayName());
}
