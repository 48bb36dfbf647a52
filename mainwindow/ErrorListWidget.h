#pragma once

#include "Diagnostic.h"

#include <QList>
#include <QString>
#include <QTreeWidget>

// The "错误" tab of the output panel: one row per error, warning or information with its type,
// file, line, column and message, coloured by type. The counters are kept by whoever adds rows
// (the add operations of the panel and the window), and by the removing operations here.
class ErrorListWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit ErrorListWidget(QWidget *parent = nullptr);

    // Appends one row; the counters stay as they are and no signal is emitted.
    void addItem(const QString &type, const QString &file, int line, int column, const QString &message);
    // The same for a record: an "错误" or "警告" row.
    void addDiagnostic(const Diagnostic &diagnostic);
    // Removes the rows of file whose message starts with prefix (case-sensitive), lowers their
    // counters (never below 0) and emits countsChanged once.
    void removeItemsForFile(const QString &file, const QString &prefix);
    // The lines of the rows of file that report the same problem as message, told by its words:
    // the same function's return type ("第 N 行：NAME() 返回值类型应为…"), the same variable defined
    // twice ("变量 NAME 重复定义"), or else the very same message.
    QList<int> relatedErrorLines(const QString &file, const QString &message) const;
    // Emits countsChanged with the three counters.
    void announceCounts();

    int errorCount = 0;
    int warningCount = 0;
    int infoCount = 0;

signals:
    void itemLocationClicked(const QString &file, int line, int column, const QString &message);
    void countsChanged(int errors, int warnings, int infos);

public slots:
    void clearAll();
    void showContextMenu(const QPoint &position);
    void copySelected();
    void copyAll();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static QString rowLine(const QTreeWidgetItem *item);
};
