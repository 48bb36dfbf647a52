#pragma once

// The rows of the completion popup and how one is drawn. A row is an optional one-character
// marker and a space, the word to insert, and optionally "|" and a detail drawn in grey at the
// right: "◆ 取文本|qwb". The marker names the word's category and chooses its badge colours.

#include <QColor>
#include <QString>
#include <QStyledItemDelegate>

struct CompletionRow
{
    QChar marker;      // null when the row has none
    QString word;
    QString detail;

    static CompletionRow parse(const QString &row);
    // Markers that insertion removes, and those that make the inserted word a call.
    static bool isKnownMarker(QChar marker);
    static bool isCallMarker(QChar marker);
};

struct CompletionBadgeColors
{
    QColor fill;
    QColor border;
    QColor word;
};

// The colours of a marker; an unlisted marker is drawn grey.
CompletionBadgeColors completionBadgeColors(QChar marker);

class CompletionDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~CompletionDelegate() override = default;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
