/*
 * Splits a completion row's text into marker, word and detail, then paints them as a coloured
 * badge, the word beside it and a detail against the right edge. The painter gets only the display
 * string from the model, so each paint parses it again and nothing is kept between calls. One
 * table of marker groups serves both the known-marker test and the choice of colours, so a marker
 * added there is recognised and coloured together. Which markers make a call is a separate list
 * that has to be kept in step by hand.
 */
#include "CompletionDelegate.h"

#include "DarkStyle.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

struct BadgeRow
{
    // UTF-8 text in which each character is a marker of its own, so 属 and ● share one set of
    // colours; a marker has to fit in a single QChar to be found.
    const char *markers;
    CompletionBadgeColors colors;
};

const BadgeRow badgeRows[] = {
    {"命◆◇", {{30, 100, 180}, {60, 140, 220}, {86, 156, 214}}},
    {"属●", {{50, 130, 170}, {100, 180, 220}, {156, 220, 254}}},
    {"事⚡", {{160, 130, 40}, {200, 170, 80}, {220, 220, 170}}},
    {"关▶", {{140, 60, 140}, {180, 100, 180}, {197, 134, 192}}},
    {"型■", {{40, 130, 110}, {70, 170, 150}, {78, 201, 176}}},
    {"变○", {{70, 120, 170}, {110, 160, 210}, {156, 220, 254}}},
    {"件□", {{40, 120, 100}, {70, 160, 140}, {78, 201, 176}}},
    {"段✦", {{160, 90, 60}, {200, 130, 100}, {206, 145, 120}}},
    {"常#", {{140, 80, 40}, {180, 120, 80}, {206, 145, 120}}},
};
const CompletionBadgeColors otherBadge{{80, 80, 80}, {120, 120, 120}, {180, 180, 180}};

constexpr int badgeSize = 22;
constexpr int minimumRowHeight = 28;

} // namespace

CompletionRow CompletionRow::parse(const QString &row)
{
    CompletionRow result;
    // The first bar ends the word, and later bars stay in the detail. "◆ 取文本|qwb" has its bar at
    // 5, giving marker ◆, word 取文本 and detail qwb.
    const int bar = row.indexOf(QLatin1Char('|'));
    const QString text = bar >= 0 ? row.left(bar) : row;
    if (bar >= 0)
        result.detail = row.mid(bar + 1);
    // Any single character before a space is taken as the marker, listed or not. At least one
    // character has to follow the space, so "◆ " alone stays a word.
    if (text.size() > 2 && text.at(1) == QLatin1Char(' ')) {
        result.marker = text.at(0);
        result.word = text.mid(2);
    } else {
        result.word = text;
    }
    return result;
}

bool CompletionRow::isKnownMarker(QChar marker)
{
    // ★ stands in no badge group, so it needs its own test here and is painted with the grey
    // fallback colours.
    if (marker == QChar(0x2605)) // ★
        return true;
    for (const BadgeRow &row : badgeRows) {
        if (QString::fromUtf8(row.markers).contains(marker))
            return true;
    }
    return false;
}

bool CompletionRow::isCallMarker(QChar marker)
{
    return QStringLiteral("命◆◇★").contains(marker);
}

CompletionBadgeColors completionBadgeColors(QChar marker)
{
    for (const BadgeRow &row : badgeRows) {
        if (QString::fromUtf8(row.markers).contains(marker))
            return row.colors;
    }
    return otherBadge;
}

void CompletionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const CompletionRow row = CompletionRow::parse(index.data(Qt::DisplayRole).toString());
    const QRect rect = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setColorAt(0, DarkStyle::colour("completionSelectedTop"));
        gradient.setColorAt(1, DarkStyle::colour("completionSelectedBottom"));
        painter->fillRect(rect, gradient);
    } else if (option.state & QStyle::State_MouseOver) {
        painter->fillRect(rect, DarkStyle::colour("completionHover"));
    } else {
        painter->fillRect(rect, DarkStyle::colour("completionBackground"));
    }

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const int x = rect.left() + 5;
    const QFontMetrics metrics(painter->font());
    // Centres the text by its ascent and descent: with a height of 28, ascent 14 and descent 4 the
    // baseline lies 19 below the top, leaving 5 free on both sides.
    const int baseline = rect.top() + (rect.height() + metrics.ascent() - metrics.descent()) / 2;

    QFont detailBase = painter->font();
    if (!row.marker.isNull()) {
        const CompletionBadgeColors colors = completionBadgeColors(row.marker);
        const QRect badge(x, rect.top() + (rect.height() - badgeSize) / 2, badgeSize, badgeSize);
        painter->setPen(QPen(colors.border, 1));
        painter->setBrush(colors.fill);
        painter->drawRoundedRect(badge, 4, 4);
        QFont badgeFont = painter->font();
        badgeFont.setBold(true);
        painter->setFont(badgeFont);
        painter->setPen(DarkStyle::colour("white"));
        painter->drawText(badge, Qt::AlignCenter, QString(row.marker));
        // The word starts from the badge's font with bold switched off again; otherwise it and the
        // detail derived from it would be bold too.
        QFont wordFont = badgeFont;
        wordFont.setBold(false);
        painter->setFont(wordFont);
        painter->setPen(selected ? DarkStyle::colour("white") : colors.word);
        painter->drawText(QPoint(x + 30, baseline), row.word);
        detailBase = wordFont;
    } else {
        painter->setPen(selected ? DarkStyle::colour("white") : option.palette.text().color());
        painter->drawText(QPoint(x, baseline), row.word);
    }

    if (!row.detail.isEmpty()) {
        QFont detailFont = detailBase;
        // One point smaller than the word but not below 8. A font sized in pixels reports a point
        // size of -1, and the lower bound turns that into 8 as well.
        detailFont.setPointSize(qMax(detailFont.pointSize() - 1, 8));
        painter->setFont(detailFont);
        painter->setPen(DarkStyle::colour("completionDetail"));
        const int width = QFontMetrics(detailFont).horizontalAdvance(row.detail);
        painter->drawText(QPoint(rect.right() - width - 8, baseline), row.detail);
    }
    painter->restore();
}

QSize CompletionDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A height of 28 leaves 3 pixels above and below the 22-pixel badge; taller rows and the width
    // stay as the base class computed them.
    if (size.height() < minimumRowHeight)
        size.setHeight(minimumRowHeight);
    return size;
}
