/*
 * Shows diagnostics as rows of a flat tree and keeps the error, warning and information counts
 * that go with them. The rows themselves are the store: file, line, column and message are read
 * back from the cell texts for removal, for finding related lines, for copying and for the jump on
 * a double click. The type text picks both the row's colour and the counter to lower. Clearing and
 * removing rows end with announceCounts(), so that listeners get the totals after the change.
 */
#include "ErrorListWidget.h"

#include "DarkStyle.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>

#include <functional>

namespace {

// The order has to match the header labels and the cell list in addItem(), since every cell is
// addressed by these values. ColumnCount is the number of columns, 5, not a column itself.
enum Column { TypeColumn, FileColumn, LineColumn, ColumnColumn, MessageColumn, ColumnCount };

// The names in braces are placeholders, so this text has to pass through DarkStyle::sheet() before
// it is set as a style sheet.
const char listStyle[] = "QTreeWidget { background-color: {editorBackground}; color: {outputText}; border: "
                         "none; alternate-background-color: {sunkenBase}; }"
                         "QTreeWidget::item { padding: 4px; }"
                         "QTreeWidget::item:selected { background-color: {selection}; }"
                         "QHeaderView::section { background-color: {bar}; color: {outputText}; padding: 4px; "
                         "border: 1px solid {frame}; }";

// The comparison is with the exact type text; whatever is neither an error nor a warning gets the
// information colour.
QColor typeColour(const QString &type)
{
    if (type == QStringLiteral("错误"))
        return DarkStyle::colour("outputError");
    if (type == QStringLiteral("警告"))
        return DarkStyle::colour("outputWarning");
    return DarkStyle::colour("outputInfo");
}

} // namespace

ErrorListWidget::ErrorListWidget(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderLabels({QStringLiteral("类型"), QStringLiteral("文件"), QStringLiteral("行"), QStringLiteral("列"),
                     QStringLiteral("消息")});
    setRootIsDecorated(false);
    setAlternatingRowColors(true);
    header()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFocusPolicy(Qt::StrongFocus);
    // customContextMenuRequested is emitted only under this policy, so the connection below
    // depends on it.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ErrorListWidget::showContextMenu);
    setStyleSheet(DarkStyle::sheet(QString::fromUtf8(listStyle)));
}

void ErrorListWidget::addItem(const QString &type, const QString &file, int line, int column, const QString &message)
{
    // Numbers are stored as text and turned back with toInt() where they are needed.
    auto *item = new QTreeWidgetItem(
        QStringList{type, file, QString::number(line), QString::number(column), message});
    const QColor colour = typeColour(type);
    for (int column = 0; column < ColumnCount; ++column)
        item->setForeground(column, colour);
    // The tree takes ownership of the item here.
    addTopLevelItem(item);
}

void ErrorListWidget::addDiagnostic(const Diagnostic &diagnostic)
{
    // Every severity other than Warning is listed as an error.
    addItem(diagnostic.severity == Diagnostic::Warning ? QStringLiteral("警告") : QStringLiteral("错误"), diagnostic.file,
            diagnostic.line, diagnostic.column, diagnostic.text);
}

void ErrorListWidget::announceCounts()
{
    // Sends the counters as they stand; nothing is recounted from the rows.
    emit countsChanged(errorCount, warningCount, infoCount);
}

void ErrorListWidget::clearAll()
{
    clear();
    errorCount = 0;
    warningCount = 0;
    infoCount = 0;
    announceCounts();
}

void ErrorListWidget::removeItemsForFile(const QString &file, const QString &prefix)
{
    // From the last row, so that a removal never skips the row after it.
    for (int row = topLevelItemCount() - 1; row >= 0; --row) {
        QTreeWidgetItem *item = topLevelItem(row);
        // The file has to match exactly as text, with no path clean-up. An empty prefix matches
        // every message, so it removes all rows of the file.
        if (item->text(FileColumn) != file || !item->text(MessageColumn).startsWith(prefix))
            continue;
        const QString type = item->text(TypeColumn);
        // A row of another type has no counter and is removed without changing a total.
        int *counter = type == QStringLiteral("错误")   ? &errorCount
                       : type == QStringLiteral("警告") ? &warningCount
                       : type == QStringLiteral("信息") ? &infoCount
                                                         : nullptr;
        if (counter)
            *counter = qMax(0, *counter - 1);
        // takeTopLevelItem() hands the item back to the caller, so it has to be deleted here.
        delete takeTopLevelItem(row);
    }
    // Sent once after the loop, also when no row matched.
    announceCounts();
}

// Returns the lines of the rows in this file that report the same problem, in row order and with
// the message's own row among them.
QList<int> ErrorListWidget::relatedErrorLines(const QString &file, const QString &message) const
{
    QList<int> lines;
    const auto collect = [&](const std::function<bool(const QString &)> &matches) {
        for (int row = 0; row < topLevelItemCount(); ++row) {
            const QTreeWidgetItem *item = topLevelItem(row);
            if (item->text(FileColumn) == file && matches(item->text(MessageColumn)))
                lines.append(item->text(LineColumn).toInt());
        }
    };
    const auto sameMessage = [&](const QString &text) { return text == message; };
    // The texts searched here are the checks' own wording: the same function's return type, the
    // same variable defined twice.
    if (message.contains(QStringLiteral("返回值类型应为"))) {
        static const QRegularExpression returnType(QStringLiteral("第\\s*(\\d+)\\s*行：(.+?)\\(\\)\\s*返回值类型应为"));
        const QRegularExpressionMatch match = returnType.match(message);
        if (!match.hasMatch())
            return lines;
        const QString key = match.captured(2) + QStringLiteral("() 返回值类型应为");
        collect([&](const QString &text) { return text.contains(key); });
    } else if (message.contains(QStringLiteral("重复定义"))) {
        static const QRegularExpression redefined(QStringLiteral("变量\\s+(.+?)\\s+重复定义"));
        const QRegularExpressionMatch match = redefined.match(message);
        if (match.hasMatch()) {
            const QString key = QStringLiteral("变量 %1 重复定义").arg(match.captured(1));
            collect([&](const QString &text) { return text.contains(key); });
        } else {
            // When no variable name can be read, only identical messages count as related.
            collect(sameMessage);
        }
    } else {
        collect(sameMessage);
    }
    return lines;
}

QString ErrorListWidget::rowLine(const QTreeWidgetItem *item)
{
    QStringList cells;
    // Cells are joined by tabs in column order, so pasted rows fall into the columns of a
    // spreadsheet.
    for (int column = 0; column < ColumnCount; ++column)
        cells.append(item->text(column));
    return cells.join(QLatin1Char('\t'));
}

void ErrorListWidget::copySelected()
{
    QStringList lines;
    for (const QTreeWidgetItem *item : selectedItems())
        lines.append(rowLine(item));
    // With nothing selected the clipboard keeps what it held.
    if (!lines.isEmpty())
        QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void ErrorListWidget::copyAll()
{
    QStringList lines;
    for (int row = 0; row < topLevelItemCount(); ++row)
        lines.append(rowLine(topLevelItem(row)));
    if (!lines.isEmpty())
        QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void ErrorListWidget::showContextMenu(const QPoint &position)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("复制"), this, &ErrorListWidget::copySelected);
    menu.addAction(QStringLiteral("复制全部"), this, &ErrorListWidget::copyAll);
    menu.addSeparator();
    menu.addAction(QStringLiteral("清除所有"), this, &ErrorListWidget::clearAll);
    // The position is relative to the viewport, which begins below the header; mapping from the
    // widget itself would place the menu too high. exec() returns only once the menu has closed,
    // so a menu on the stack lives long enough.
    menu.exec(viewport()->mapToGlobal(position));
}

void ErrorListWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // itemAt() is null over empty space, and then no signal is sent. The texts are read before the
    // receivers run, so the item is not used again even if a receiver clears the list.
    if (const QTreeWidgetItem *item = itemAt(event->pos())) {
        emit itemLocationClicked(item->text(FileColumn), item->text(LineColumn).toInt(),
                                 item->text(ColumnColumn).toInt(), item->text(MessageColumn));
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void ErrorListWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        // Accepting the event and returning keeps the shortcut from reaching the parent widget;
        // other keys take the tree's usual path.
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
