// The schematic previews of the element kinds, drawn from the type and a few attributes on every
// paint; nothing is cached and nothing here changes the element.

#include "DuilibComponentWidget.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// Only the size changes and the family stays as it was; the font then stays on the painter, so
// text drawn later in the same paint uses this size until it is set again.
void setPixelSize(QPainter *painter, int pixels)
{
    QFont font = painter->font();
    font.setPixelSize(pixels);
    painter->setFont(font);
}

// A pen one unit wide straddles its path, so the path is moved half a unit inwards: a rect from 0
// to 100 becomes 0.5 to 99.5, and the stroke covers 0 to 100, not -0.5 to 100.5.
QRectF insetHalf(const QRectF &r)
{
    return r.adjusted(0.5, 0.5, -0.5, -0.5);
}

// Used for rounded bodies: the full unit leaves room for the outer half of a one-unit border and
// its antialiased edge inside the item.
QRectF insetOne(const QRectF &r)
{
    return r.adjusted(1, 1, -1, -1);
}

// The brush is cleared so that a background painted before the frame stays visible. Pen and brush
// are left changed, so callers set their own before they draw on.
void frame(QPainter *painter, const QRectF &r, const QColor &color, Qt::PenStyle style, qreal width = 1)
{
    painter->setPen(QPen(color, width, style));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(insetHalf(r));
}

void badge(QPainter *painter, const QRectF &r, const QString &text, const QColor &color)
{
    setPixelSize(painter, 10);
    painter->setPen(color);
    painter->drawText(r.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
}

// An invalid border colour, as in a default QColor(), means no outline; the progress track and the
// slider groove rely on this.
void roundBox(QPainter *painter, const QRectF &r, qreal radius, const QColor &fill, const QColor &border)
{
    painter->setPen(border.isValid() ? QPen(border, 1) : QPen(Qt::NoPen));
    painter->setBrush(fill);
    painter->drawPath(DuilibComponentWidget::roundedRectPath(r, radius));
}

QColor withAlpha(int r, int g, int b, int alpha)
{
    return QColor(r, g, b, alpha);
}

struct ButtonColours
{
    // Compared case-sensitively with buttonStyle(). The empty string marks the end of the table,
    // so the row holding it must stay last.
    const char *style;
    QColor face;
    QColor text;
    QColor border;
};

// Face, text and border of the button styles; the last row is every other style.
const ButtonColours buttonColours[] = {
    {"primary", QColor(0, 103, 192), QColor(255, 255, 255), QColor(0, 90, 168)},
    {"success", QColor(16, 124, 65), QColor(255, 255, 255), QColor(13, 108, 56)},
    {"danger", QColor(196, 43, 28), QColor(255, 255, 255), QColor(172, 38, 25)},
    {"warning", QColor(196, 130, 0), QColor(255, 255, 255), QColor(170, 113, 0)},
    {"outline", QColor(45, 45, 48, 0), QColor(200, 200, 200), QColor(120, 120, 128)},
    {"", QColor(55, 55, 58), QColor(200, 200, 200), QColor(70, 70, 75)},
};

} // namespace

void DuilibComponentWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Straight frames stay sharp without antialiasing. Each preview that turns it on for curves
    // turns it off again before it returns.
    painter->setRenderHint(QPainter::Antialiasing, false);
    switch (m_type) {
    case 0:
        paintWindow(painter);
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        paintContainer(painter);
        break;
    case 7:
        paintButton(painter);
        break;
    case 8:
    case 9:
        paintLabel(painter);
        break;
    case 10:
    case 11:
        paintEdit(painter);
        break;
    case 12:
        paintProgress(painter);
        break;
    case 13:
        paintSlider(painter);
        break;
    case 14:
        paintCombo(painter);
        break;
    case 15:
        paintOption(painter);
        break;
    case 16:
        paintCheckBox(painter);
        break;
    case 17:
    case 18:
        paintList(painter);
        break;
    default:
        paintGeneric(painter);
    }
    // Painted after the preview, so that the outline and the handles lie on top of it.
    if (m_selected)
        paintSelection(painter);
}

// The element's text comes first, then its name, then the fallback: a button without text but
// named "okbtn" shows "okbtn".
QString DuilibComponentWidget::caption(const QString &fallback) const
{
    if (!elementText().isEmpty())
        return elementText();
    if (!elementName().isEmpty())
        return elementName();
    return fallback;
}

// Without a "bkcolor" that parses to a valid colour nothing is filled, and whatever lies beneath
// the element shows through.
void DuilibComponentWidget::fillBackgroundColor(QPainter *painter)
{
    const QColor color = parseColor(attribute(QStringLiteral("bkcolor")));
    if (color.isValid())
        painter->fillRect(boundingRect(), color);
}

void DuilibComponentWidget::paintWindow(QPainter *painter)
{
    const QColor color = parseColor(attribute(QStringLiteral("bkcolor")));
    // Unlike the other kinds, a window is filled even without a valid "bkcolor", with a dark
    // default, so its children have a ground to stand on.
    painter->fillRect(boundingRect(), color.isValid() ? color : QColor(32, 32, 36));
    frame(painter, boundingRect(), QColor(60, 60, 64), Qt::SolidLine);
}

void DuilibComponentWidget::paintContainer(QPainter *painter)
{
    fillBackgroundColor(painter);
    frame(painter, boundingRect(), withAlpha(100, 149, 237, 120), Qt::DashLine);
    // Indexed by m_type, which paint() limits to 1 to 6 here; the empty first entry keeps index
    // and type equal, so type 3 gives "Tab". A new container type needs both a case in paint() and
    // an entry here.
    static const char *const badges[] = {"", "V", "H", "Tab", "Tile", "C", "C"};
    badge(painter, boundingRect(), QLatin1String(badges[m_type]), withAlpha(100, 149, 237, 180));
}

void DuilibComponentWidget::paintButton(QPainter *painter)
{
    const QString style = buttonStyle();
    // Handled before the colour table, because the look of a caption button follows from its name
    // and not from a style row.
    if (style == QLatin1String("titlebar")) {
        paintCaptionButton(painter);
        return;
    }
    const ButtonColours *colours = &buttonColours[0];
    // Stops at the matching row or at the closing empty one: "danger" advances twice, while an
    // unknown or empty style runs to the last row and takes its colours. Without that row the loop
    // would leave the table.
    while (*colours->style && style != QLatin1String(colours->style))
        ++colours;
    // The element's own "bkcolor" and "textcolor" replace only the face and the text; the border
    // still comes from the style row.
    QColor face = parseColor(attribute(QStringLiteral("bkcolor")));
    if (!face.isValid())
        face = colours->face;
    QColor text = parseColor(attribute(QStringLiteral("textcolor")));
    if (!text.isValid())
        text = colours->text;

    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF body = insetOne(boundingRect());
    QLinearGradient gradient(body.topLeft(), body.bottomLeft());
    // lighter() keeps the alpha, so the fully transparent face of "outline" stays see-through
    // along the whole gradient.
    gradient.setColorAt(0, face.lighter(112));
    gradient.setColorAt(1, face);
    painter->setPen(QPen(colours->border, 1));
    painter->setBrush(gradient);
    painter->drawPath(roundedRectPath(body, 4));
    // A faint highlight under the top edge, starting and ending 4 units in because the corners
    // have radius 4. An outline button has no face of its own to put it on.
    if (style != QLatin1String("outline")) {
        painter->setPen(QPen(withAlpha(255, 255, 255, 18), 1));
        painter->drawLine(QPointF(body.x() + 4, body.y() + 0.5), QPointF(body.right() - 4, body.y() + 0.5));
    }
    QFont font = painter->font();
    font.setFamily(QStringLiteral("Microsoft YaHei UI"));
    font.setPixelSize(12);
    painter->setFont(font);
    painter->setPen(text);
    painter->drawText(body, Qt::AlignCenter, caption(QStringLiteral("Button")));
    painter->setRenderHint(QPainter::Antialiasing, false);
}

// Draws the symbol from lines chosen by the element's name; the "text" glyph that
// fixTitleBarButtons sets is not used here. Any other name gets the bare face.
void DuilibComponentWidget::paintCaptionButton(QPainter *painter)
{
    const QColor face(50, 50, 54);
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillRect(r, face);
    painter->setPen(QPen(QColor(200, 200, 200), 1.2));
    painter->setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    // The symbols scale with the shorter side and so keep their proportions in a wide button: at
    // 52 by 38, s is 38 and the closing cross reaches 0.22 * 38 = 8.36 from the centre each way.
    const qreal s = qMin(r.width(), r.height());
    const QString name = elementName();
    if (name == QLatin1String("closebtn")) {
        const qreal d = 0.22 * s;
        painter->drawLine(QPointF(c.x() - d, c.y() - d), QPointF(c.x() + d, c.y() + d));
        painter->drawLine(QPointF(c.x() - d, c.y() + d), QPointF(c.x() + d, c.y() - d));
    } else if (name == QLatin1String("maxbtn")) {
        const qreal d = 0.24 * s;
        painter->drawRect(QRectF(c.x() - d, c.y() - d, 2 * d, 2 * d));
    } else if (name == QLatin1String("restorebtn")) {
        const qreal d = 0.18 * s;
        // The rear square, moved up and to the right, has to come first: the front one is then
        // filled with the face colour and hides the lines it overlaps.
        painter->drawRect(QRectF(c.x() - d + 2, c.y() - d - 2, 2 * d, 2 * d));
        painter->setBrush(face);
        painter->drawRect(QRectF(c.x() - d - 2, c.y() - d + 2, 2 * d, 2 * d));
    } else if (name == QLatin1String("minbtn")) {
        const qreal d = 0.28 * s;
        painter->drawLine(QPointF(c.x() - d, c.y()), QPointF(c.x() + d, c.y()));
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
}

void DuilibComponentWidget::paintLabel(QPainter *painter)
{
    fillBackgroundColor(painter);
    // The faint dotted frame keeps a label without text colour or background findable on the
    // canvas.
    frame(painter, boundingRect(), withAlpha(80, 80, 85, 80), Qt::DotLine);
    setPixelSize(painter, 12);
    const QColor color = parseColor(attribute(QStringLiteral("textcolor")));
    painter->setPen(color.isValid() ? color : QColor(200, 200, 200));
    painter->drawText(boundingRect().adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      caption(QStringLiteral("Label")));
}

void DuilibComponentWidget::paintEdit(QPainter *painter)
{
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QColor fill = parseColor(attribute(QStringLiteral("bkcolor")));
    roundBox(painter, insetOne(r), 3, fill.isValid() ? fill : QColor(42, 42, 46), QColor(80, 80, 88));
    // Drawn after the box so that it covers the lower border. Two units wide and centred 1.5 above
    // the bottom, it spans 0.5 to 2.5 above it and stays inside the item.
    painter->setPen(QPen(QColor(0, 103, 192), 2));
    painter->drawLine(QPointF(r.x() + 4, r.bottom() - 1.5), QPointF(r.right() - 4, r.bottom() - 1.5));
    painter->setRenderHint(QPainter::Antialiasing, false);
    setPixelSize(painter, 12);
    painter->setPen(QColor(120, 120, 130));
    painter->drawText(r.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, caption(QStringLiteral("Edit")));
}

// Shared by the progress bar and the slider. A missing "value" counts as 50, but one that is
// present and no integer becomes 0, as toInt() gives; "150" is cut to 100.
int DuilibComponentWidget::percentValue() const
{
    const QString text = m_attributes.contains(QStringLiteral("value")) ? attribute(QStringLiteral("value")) : QStringLiteral("50");
    return qBound(0, text.toInt(), 100);
}

void DuilibComponentWidget::paintProgress(QPainter *painter)
{
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF track(r.x() + 2, r.y() + r.height() / 2 - 2, r.width() - 4, 4);
    roundBox(painter, track, 2, QColor(50, 50, 55), QColor());
    const int value = percentValue();
    // The share of the track's width: an element 104 wide has a track of 100, so a value of 50
    // fills 50.
    const qreal filled = value * (r.width() - 4) / 100;
    // A part no longer than 4, twice its corner radius, has no room for both round ends and is
    // left out; the percentage is still written.
    if (value > 0 && filled > 4) {
        const QRectF part(track.x(), track.y(), filled, 4);
        QLinearGradient gradient(part.topLeft(), part.topRight());
        gradient.setColorAt(0, QColor(0, 103, 192));
        gradient.setColorAt(1, QColor(0, 140, 230));
        painter->setPen(Qt::NoPen);
        painter->setBrush(gradient);
        painter->drawPath(roundedRectPath(part, 2));
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
    setPixelSize(painter, 10);
    painter->setPen(QColor(200, 200, 200));
    painter->drawText(r, Qt::AlignCenter, QString::number(value) + QLatin1Char('%'));
}

void DuilibComponentWidget::paintSlider(QPainter *painter)
{
    const QRectF r = boundingRect();
    frame(painter, r, withAlpha(80, 80, 85, 80), Qt::DotLine);
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The 8 units at each end leave room for the knob, whose radius of 7 plus half its pen makes
    // 7.75, so it stays inside the item at 0 and at 100.
    const QRectF groove(r.x() + 8, r.y() + r.height() / 2 - 1.5, r.width() - 16, 3);
    roundBox(painter, groove, 1.5, QColor(55, 55, 60), QColor());
    const qreal filled = percentValue() * groove.width() / 100;
    if (filled > 3)
        roundBox(painter, QRectF(groove.x(), groove.y(), filled, 3), 1.5, QColor(0, 103, 192), QColor());
    // Placed even when the filled part is too short to draw. In a slider 116 wide the groove is
    // 100 long, so a value of 50 puts the knob at 8 + 50 = 58.
    const QPointF knob(groove.x() + filled, r.y() + r.height() / 2);
    painter->setPen(QPen(QColor(0, 103, 192), 1.5));
    painter->setBrush(Qt::white);
    painter->drawEllipse(knob, 7, 7);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 103, 192));
    painter->drawEllipse(knob, 3, 3);
    painter->setRenderHint(QPainter::Antialiasing, false);
}

void DuilibComponentWidget::paintCombo(QPainter *painter)
{
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    roundBox(painter, insetOne(r), 3, QColor(42, 42, 46), QColor(80, 80, 88));
    setPixelSize(painter, 10);
    painter->setPen(QColor(140, 140, 150));
    painter->drawText(QRectF(r.right() - 24, r.y(), 24, r.height()), Qt::AlignCenter, QString(QChar(0x25BE)));
    painter->setRenderHint(QPainter::Antialiasing, false);
    setPixelSize(painter, 12);
    painter->setPen(QColor(200, 200, 200));
    // The name is not used here, unlike in caption(): a combo without text shows the fixed word.
    const QString text = elementText().isEmpty() ? QStringLiteral("Combo") : elementText();
    // Starts 8 in and is 32 narrower than the element, so it ends exactly where the 24 wide arrow
    // field begins.
    painter->drawText(QRectF(r.x() + 8, r.y(), r.width() - 32, r.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// Common to options and check boxes, which differ only in the shape of the mark and the fallback
// word. The mark is drawn empty; no attribute for a checked state is read.
void DuilibComponentWidget::paintMark(QPainter *painter, bool round, const QString &fallbackCaption)
{
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // At most 16, and 3 units clear above and below in low elements: a height of 20 gives a mark
    // of 14, a height of 30 gives 16.
    const qreal s = qMin<qreal>(r.height() - 6, 16);
    const QRectF mark(r.x() + 6, r.y() + r.height() / 2 - s / 2, s, s);
    painter->setPen(QPen(QColor(110, 110, 118), 1.2));
    painter->setBrush(QColor(42, 42, 46));
    if (round)
        painter->drawEllipse(mark);
    else
        painter->drawPath(roundedRectPath(mark, 3));
    painter->setRenderHint(QPainter::Antialiasing, false);
    setPixelSize(painter, 12);
    painter->setPen(QColor(200, 200, 200));
    const QString text = elementText().isEmpty() ? fallbackCaption : elementText();
    // The text begins 8 units after the mark (6 + s + 8) and has the rest of the width up to the
    // right edge.
    painter->drawText(QRectF(r.x() + s + 14, r.y(), r.right() - (r.x() + s + 14), r.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
}

void DuilibComponentWidget::paintOption(QPainter *painter)
{
    paintMark(painter, true, QStringLiteral("Option"));
}

void DuilibComponentWidget::paintCheckBox(QPainter *painter)
{
    paintMark(painter, false, QStringLiteral("CheckBox"));
}

// The rows are samples and do not come from the element's children; the first, highlighted as if
// selected, names the kind.
void DuilibComponentWidget::paintList(QPainter *painter)
{
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    roundBox(painter, insetOne(r), 3, QColor(32, 32, 36), QColor(60, 60, 65));
    painter->setRenderHint(QPainter::Antialiasing, false);
    setPixelSize(painter, 11);
    for (int i = 0; i < 4; ++i) {
        const QRectF row(r.x() + 6, r.y() + 6 + 20 * i, r.width() - 12, 18);
        // Only whole rows that leave 4 units free at the bottom are drawn. At a height of 60 the
        // rows end at 24, 44 and 64; the third passes 56, so two are shown. All four need a height
        // of 88.
        if (row.y() + 18 > r.y() + r.height() - 4)
            break;
        if (i == 0) {
            painter->fillRect(row, withAlpha(0, 103, 192, 40));
            painter->setPen(QColor(100, 160, 230));
            painter->drawText(row, Qt::AlignLeft | Qt::AlignVCenter,
                              m_type == 18 ? QStringLiteral("TreeView") : QStringLiteral("List"));
        } else {
            painter->setPen(QColor(130, 130, 138));
            painter->drawText(row, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("项目 %1").arg(i));
        }
    }
}

void DuilibComponentWidget::paintGeneric(QPainter *painter)
{
    fillBackgroundColor(painter);
    // A nameless "Control" is a spacer: only its colour shows.
    if (m_type == GenericControlType && elementName().isEmpty())
        return;
    frame(painter, boundingRect(), withAlpha(80, 80, 85, 100), Qt::DotLine);
    // The badge follows the type alone, so an element whose unknown tag was read as
    // GenericControlType shows that type's tag and not the one in the file.
    badge(painter, boundingRect(), tagFromType(m_type), QColor(100, 100, 110));
}

void DuilibComponentWidget::paintSelection(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QColor blue(0, 120, 215);
    frame(painter, boundingRect(), blue, Qt::SolidLine, 1.5);
    painter->setPen(QPen(blue, 1));
    painter->setBrush(Qt::white);
    // Handle ids run from 1 to 8. Their places come from handleRect(), so a change of handle
    // geometry belongs there and not here.
    for (int id = 1; id <= 8; ++id)
        painter->drawRect(handleRect(id));
}
