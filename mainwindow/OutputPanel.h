#pragma once

#include "CommandInfo.h"

#include "DarkStyle.h"

#include <QColor>
#include <QList>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QWidget>

// The colours of the compile tab's plain lines and of its error lines.
inline QColor compileLineColour()
{
    return DarkStyle::colour("outputText");
}
inline QColor compileErrorColour()
{
    return DarkStyle::colour("outputError");
}

class ErrorListWidget;
class QAction;
class QLabel;
class QTabWidget;
class QTimer;
class QToolBar;
class QTreeWidget;
class QVBoxLayout;

// The text of the compile and run tabs: coloured lines, at most 10,000 blocks.
class OutputTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int MaximumBlocks = 10000;

    explicit OutputTextEdit(QWidget *parent = nullptr);

    // Appends text as one line in color, after the queued lines, and shows the end.
    void appendColoredLine(const QString &text, const QColor &color);
    // Queues a line for the next flush: a program that prints a flood of lines is drawn in
    // batches, once per turn of the event loop (at most every 50 ms), not once per line.
    void queueColoredLine(const QString &text, const QColor &color);
    // Writes the queued lines now.
    void flushQueuedLines();
    // Writes the first queued lines, about a slice's worth, and leaves the rest for the next turn.
    void flushSomeQueuedLines();

    QTextCharFormat normalFormat;
    QTextCharFormat errorFormat;
    QTextCharFormat warningFormat;
    QTextCharFormat successFormat;
    QTextCharFormat infoFormat;

signals:
    void lineDoubleClicked(int line, const QString &text);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct QueuedLine
    {
        QString text;
        QColor color;
        int lines = 1;
    };
    void insertQueued(int count);
    void insertQueuedText(const QString &text, const QColor &color);
    QList<QueuedLine> m_queued;
    // The lines of the queued texts together (a text may hold several).
    int m_queuedLines = 0;
    QTimer *m_flushTimer = nullptr;
};

// The command-help tab: Copy and Select All by key and context menu.
class CommandHelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    using QTextBrowser::QTextBrowser;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

// The content of the output dock: a tool bar (clear, copy, word wrap, status label) above five
// tabs: 0 compile output, 1 run output, 2 error list, 3 search results, 4 command help.
class OutputPanel : public QWidget
{
    Q_OBJECT

public:
    explicit OutputPanel(QWidget *parent = nullptr);

    void setupUi();
    void createToolBar();
    void connectSignals();

    OutputTextEdit *compileOutput() const { return m_compileOutput; }
    OutputTextEdit *runOutput() const { return m_runOutput; }
    ErrorListWidget *errorList() const { return m_errorList; }
    QTreeWidget *searchResults() const { return m_searchResults; }
    CommandHelpBrowser *helpBrowser() const { return m_helpBrowser; }
    QTabWidget *tabWidget() const { return m_tabWidget; }
    QLabel *statusLabel() const { return m_statusLabel; }
    QAction *clearAction() const { return m_clearAction; }
    QAction *copyAction() const { return m_copyAction; }
    QAction *wordWrapAction() const { return m_wordWrapAction; }

    void appendOutput(const QString &text);
    void appendError(const QString &text);
    // An "错误" row, counted and announced; the current tab stays.
    void addError(const QString &file, int line, int column, const QString &message);
    void clearAll();
    // Makes the error tab current without taking the keyboard focus: rows that come while the
    // user types must not take the keys that follow.
    void showErrorListQuietly();
    // An empty tool tip leaves the previous one.
    void setStatusText(const QString &text, const QString &toolTip);

    // The help tab: a hint page (hint is HTML), the standard hint, a command's page shown
    // (tab 4 made current) or only updated (nothing for an empty name).
    void setHelpHtml(const QString &hint);
    void showHelpPlaceholder();
    void showCommandHelp(const CommandInfo &command);
    void updateCommandHelp(const CommandInfo &command);

    static QString hintPageHtml(const QString &hint);
    static QString commandPageHtml(const CommandInfo &command);
    static QString standardHint();

signals:
    void errorItemClicked(const QString &file, int line, int column, const QString &message);

public slots:
    void onClearClicked();
    void onCopyClicked();
    void onWordWrapToggled(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVBoxLayout *m_layout = nullptr;
    QToolBar *m_toolBar = nullptr;
    QTabWidget *m_tabWidget = nullptr;
    OutputTextEdit *m_compileOutput = nullptr;
    OutputTextEdit *m_runOutput = nullptr;
    ErrorListWidget *m_errorList = nullptr;
    QTreeWidget *m_searchResults = nullptr;
    CommandHelpBrowser *m_helpBrowser = nullptr;
    QAction *m_clearAction = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_wordWrapAction = nullptr;
    QLabel *m_statusLabel = nullptr;
    bool m_switchingQuietly = false;
};
