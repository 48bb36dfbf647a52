/*
 * Draws the design-time pictures of the tree view, the list view and the two spacers. The views
 * parse their JSON properties at every paint and keep no parsed copy, so a changed property shows
 * at the next repaint. Malformed JSON is never reported; it simply yields no rows or falls back to
 * sample content. Both spacers share drawSpring, which works along one axis and swaps coordinates
 * for the vertical case.
 */
#include "ViewComponents.h"

#include "ComponentPainting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTextOption>
#include <cmath>

using namespace ComponentPainting;

namespace {

constexpr int kTreeRowHeight = 22;

// Text that does not parse gives a null document. Its isArray() is false and its array() is empty,
// so callers can loop over it without checking for errors.
QJsonDocument parseJson(const QVariant &value)
{
    return QJsonDocument::fromJson(value.toString().toUtf8());
}

// Draws the nodes of one level and, below each, its children one level deeper, while rows fit.
void drawTreeRows(QPainter *painter, const QRectF &r, const QJsonArray &nodes, int level, qreal &cursor)
{
    for (const QJsonValue &node : nodes) {
        // The cursor is shared by all levels through the reference, so children push later
        // siblings down. When a nested call stops for lack of room, this same test stops its
        // callers too. With r.y() at 0, a height of 150 and a start at 6, rows begin at 6, 28, 50,
        // 72, 94 and 116; a seventh would end at 160.
        if (cursor + kTreeRowHeight > r.y() + r.height())
            return;
        if (!node.isObject())
            continue;
        const QJsonObject object = node.toObject();
        QString text = object.value(QStringLiteral("text")).toString();
        if (text.isEmpty())
            text = QStringLiteral("节点");
        // Each level moves 16 to the right after a margin of 8, so level 2 starts at 40. The width
        // loses the indent and another 8 on the right.
        const qreal indent = 16 * level + 8;
        painter->drawText(QRectF(r.x() + indent, cursor, r.width() - indent - 8, kTreeRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("▶ ") + text);
        cursor += kTreeRowHeight;
        const QJsonValue children = object.value(QStringLiteral("children"));
        if (children.isArray())
            drawTreeRows(painter, r, children.toArray(), level + 1, cursor);
    }
}

struct Column
{
    QString title;
    int width;
};

// The report columns of a list view; a width that is missing or no whole number counts as 100.
QList<Column> reportColumns(const QJsonDocument &headers)
{
    QList<Column> columns;
    for (const QJsonValue &header : headers.array()) {
        Column column{QString(), 100};
        if (header.isObject()) {
            const QJsonObject object = header.toObject();
            column.title = object.value(QStringLiteral("title")).toString();
            const QJsonValue width = object.value(QStringLiteral("width"));
            // The range test comes before the cast because converting a double that does not fit
            // an int is undefined. A width of 80 is taken, while 80.5 or the string "80" leaves
            // 100. Negative values pass here and are raised by the painter.
            if (width.isDouble() && std::floor(width.toDouble()) == width.toDouble() && std::fabs(width.toDouble()) <= 1e9)
                column.width = static_cast<int>(width.toDouble());
        }
        // A header that is no object still adds an untitled column, so that later columns keep
        // their index and stay matched with their cells.
        columns.append(column);
    }
    // No headers, or unreadable ones, still give one column to draw.
    if (columns.isEmpty())
        columns.append({QStringLiteral("列1"), 100});
    return columns;
}

// The spring of a spacer in the item's rectangle, along its width or (vertical) its height.
void drawSpring(QPainter *painter, const QRectF &r, const QColor &colour, bool vertical)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(widePen(colour, 1, Qt::DashLine));
    QColor fill(colour);
    fill.setAlpha(30);
    painter->setBrush(fill);
    painter->drawRect(frameRect(r));
    painter->setPen(widePen(colour, 2));
    // For a horizontal spring of 40 by 20, end is 36 and middle is 10. The lead-in runs from (4,
    // 10) to (8, 6), the loop draws three zigzags for s = 12, 20 and 28 and ends at (32, 6), and
    // the last stroke goes from there to (36, 10).
    const int end = whole(vertical ? r.height() : r.width()) - 4;
    const int middle = whole((vertical ? r.width() : r.height()) / 2);
    // A point given as (along the spring, across it).
    auto at = [vertical](int along, int across) { return vertical ? QPoint(across, along) : QPoint(along, across); };
    painter->drawLine(at(4, middle), at(8, middle - 4));
    for (int s = 12; s - 4 < end - 4; s += 8) {
        painter->drawLine(at(s - 4, middle - 4), at(s, middle + 4));
        painter->drawLine(at(s, middle + 4), at(s + 4, middle - 4));
    }
    painter->drawLine(at(end - 4, vertical ? middle + 4 : middle - 4), at(end, middle));
    // Short bars across the spring mark its two ends.
    painter->drawLine(at(4, middle - 3), at(4, middle + 3));
    painter->drawLine(at(end, middle - 3), at(end, middle + 3));
}

} // namespace

void TreeViewComponent::initProperties()
{
    ComponentWidget::initProperties();
    resize(200, 150);
}

// Draws the nodes if the property parses to an array, and two sample rows if it is blank or
// anything else. An empty array counts as content, so "[]" shows just the frame.
void TreeViewComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillRect(r, QColor(252, 252, 252));
    painter->setPen(QPen(QColor(220, 220, 220), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(frameRect(r), 4, 4);
    painter->setPen(QColor(50, 50, 50));
    const QVariant items = prop(QStringLiteral("treeViewItems"));
    if (!items.toString().trimmed().isEmpty()) {
        const QJsonDocument document = parseJson(items);
        if (document.isArray()) {
            qreal cursor = 6;
            drawTreeRows(painter, r, document.array(), 0, cursor);
            return;
        }
    }
    painter->drawText(QRectF(x + 20, y + 5, w - 20, h - 5), QStringLiteral("▶ 项目1"), QTextOption());
    painter->drawText(QRectF(x + 20, y + 25, w - 20, h - 25), QStringLiteral("▶ 项目2"), QTextOption());
}

void ListViewComponent::initProperties()
{
    ComponentWidget::initProperties();
    resize(200, 150);
}

void ListViewComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillRect(r, Qt::white);
    painter->setPen(QPen(QColor(220, 220, 220), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(frameRect(r), 4, 4);
    const QString mode = prop(QStringLiteral("viewMode")).toString();
    const QJsonDocument items = parseJson(prop(QStringLiteral("listViewItems")));

    // The report mode is recognised by these three exact spellings; any other value, an unset one
    // included, draws the plain list below.
    if (mode == QStringLiteral("详细") || mode == QLatin1String("report") || mode == QLatin1String("Report")) {
        const QList<Column> columns = reportColumns(parseJson(prop(QStringLiteral("listViewHeaders"))));
        // Columns that start right of the view cannot be seen, so they are not drawn.
        qreal offset = 0;
        for (const Column &column : columns) {
            if (offset >= w)
                break;
            // The minimum of 40 leaves at least 32 for text after the margins. The row loop must
            // apply the same minimum, or cells would drift away from their headers: widths 20 and
            // 100 count as 40 and 100, so a third column starts at 140 in both.
            const int cw = qMax(column.width, 40);
            painter->fillRect(QRectF(x + offset, y, cw, 26), QColor(248, 248, 248));
            painter->setPen(Qt::black);
            painter->drawText(QRectF(x + offset + 4, y, cw - 8, 26), Qt::AlignLeft | Qt::AlignVCenter, column.title);
            painter->setPen(QColor(200, 200, 200));
            painter->drawLine(QPoint(whole(x + offset + cw), whole(y)), QPoint(whole(x + offset + cw), whole(y + h)));
            offset += cw;
        }
        painter->setPen(QColor(200, 200, 200));
        painter->drawLine(QPoint(whole(x), whole(y + 26)), QPoint(whole(x + w), whole(y + 26)));
        qreal top = 26;
        for (const QJsonValue &row : items.array()) {
            // The first item that is not an array ends the rows; it is not skipped. With y at 0
            // and a height of 150, rows start at 26, 50, 74, 98 and 122, and a sixth no longer
            // fits.
            if (!row.isArray() || top + 24 > y + h)
                break;
            const QJsonArray cells = row.toArray();
            offset = 0;
            painter->setPen(Qt::black);
            // Stops at the shorter of the two lists: surplus cells are not drawn, and columns
            // without a cell stay blank.
            for (int i = 0; i < columns.size() && i < cells.size() && offset < w; ++i) {
                const int cw = qMax(columns.at(i).width, 40);
                painter->drawText(QRectF(x + offset + 4, y + top, cw - 8, 24), Qt::AlignLeft | Qt::AlignVCenter, cells.at(i).toString());
                offset += cw;
            }
            painter->setPen(QColor(230, 230, 230));
            painter->drawLine(QPoint(whole(x), whole(y + top + 24)), QPoint(whole(x + w), whole(y + top + 24)));
            top += 24;
        }
        return;
    }

    painter->fillRect(QRectF(x, y, w, 25), QColor(240, 240, 240));
    // Still drawn with the frame's grey pen; black is set only afterwards, for the text.
    painter->drawLine(QPoint(whole(x), whole(y + 25)), QPoint(whole(x + w), whole(y + 25)));
    painter->setPen(Qt::black);
    painter->drawText(QRectF(x + 5, y, w - 5, 25), Qt::AlignVCenter, QStringLiteral("列表视图"));
    qreal top = 30;
    // An item may be a string or an array, of which only the first cell is shown. Anything else,
    // or an empty text, draws nothing but still takes up its 22 pixels, so later items keep their
    // position.
    for (const QJsonValue &item : items.array()) {
        if (top + 20 > y + h)
            break;
        QString text;
        if (item.isArray() && !item.toArray().isEmpty())
            text = item.toArray().first().toString();
        else if (item.isString())
            text = item.toString();
        if (!text.isEmpty())
            painter->drawText(QRectF(x + 25, y + top, w - 30, h - top), Qt::AlignVCenter, text);
        top += 22;
    }
}

// Unlike the two views, this does not run the base initialisation; it sets the two size properties
// itself. The numbers passed to resize repeat them and must be changed together with them.
void HorizontalSpacerComponent::initProperties()
{
    setComponentProperty(QStringLiteral("width"), 40);
    setComponentProperty(QStringLiteral("height"), 20);
    resize(40, 20);
}

void HorizontalSpacerComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    drawSpring(painter, boundingRect(), QColor(120, 180, 120), false);
}

// The horizontal spacer's sizes swapped, again without the base initialisation.
void VerticalSpacerComponent::initProperties()
{
    setComponentProperty(QStringLiteral("width"), 20);
    setComponentProperty(QStringLiteral("height"), 40);
    resize(20, 40);
}

void VerticalSpacerComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    // The last argument makes the spring run along the height, with each point's coordinates
    // exchanged.
    drawSpring(painter, boundingRect(), QColor(120, 120, 180), true);
}
