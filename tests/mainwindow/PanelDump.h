#pragma once

// Text pictures of the command-library panel's tree, for golden comparisons.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QTreeWidget>

namespace PanelDump {

// The letter of a command icon, told by its fill colour.
inline QString iconLetter(const QIcon &icon)
{
    if (icon.isNull())
        return QString();
    const QColor fill = icon.pixmap(16, 16).toImage().pixelColor(2, 8);
    if (fill == QColor(102, 187, 106))
        return QStringLiteral("C");
    if (fill == QColor(66, 165, 245))
        return QStringLiteral("M");
    if (fill == QColor(255, 167, 38))
        return QStringLiteral("P");
    if (fill == QColor(149, 117, 205))
        return QStringLiteral("F");
    return QStringLiteral("?");
}

// One line per item: indent, text, "-> name" when the command name differs from the text, the
// icon letter, "bold", "fixed" (not selectable). With visibleOnly, hidden items are left out and
// expanded ones say "open".
inline void dumpItem(QTreeWidgetItem *item, int depth, bool visibleOnly, QString *out)
{
    if (visibleOnly && item->isHidden())
        return;
    QString line = QString(depth * 2, QLatin1Char(' ')) + item->text(0);
    const QString name = item->data(0, Qt::UserRole).toString();
    if (!name.isEmpty() && name != item->text(0))
        line += QStringLiteral("  -> ") + name;
    const QString letter = iconLetter(item->icon(0));
    if (!letter.isEmpty())
        line += QStringLiteral("  [") + letter + QLatin1Char(']');
    if (item->font(0).bold())
        line += QStringLiteral("  bold");
    if (!(item->flags() & Qt::ItemIsSelectable))
        line += QStringLiteral("  fixed");
    if (visibleOnly && item->isExpanded())
        line += QStringLiteral("  open");
    *out += line + QLatin1Char('\n');
    for (int i = 0; i < item->childCount(); ++i)
        dumpItem(item->child(i), depth + 1, visibleOnly, out);
}

inline QString dumpTree(QTreeWidget *tree, bool visibleOnly)
{
    QString out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        dumpItem(tree->topLevelItem(i), 0, visibleOnly, &out);
    return out;
}

} // namespace PanelDump
