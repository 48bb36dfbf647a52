/*
 * Shows the output of compiling and running, an error list, search results and command help as
 * five tabs under one tool bar. Lines for the compile and run tabs are either written at once or
 * queued; a single-shot timer empties the queue in slices, and an immediate write first flushes
 * what is queued, so the order holds. The panel's constructor builds nothing: setupUi,
 * createToolBar and connectSignals must run in that order, since each uses widgets the one before
 * it made. Tabs are addressed by fixed index throughout, and one flag lets the error tab come
 * forward without taking the keyboard focus. Help pages are HTML strings built by static functions
 * and handed to the browser whole.
 */
#include "OutputPanel.h"

#include "DarkStyle.h"
#include "ErrorListWidget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int flushIntervalMs = 50;
// About what one turn of the event loop draws of a flood, so that the window stays responsive.
constexpr int flushSliceLines = 1000;

// The names in braces are not style-sheet syntax. This string and the four below it go through
// DarkStyle::sheet before they reach setStyleSheet.
const char toolBarStyle[] =
    "QToolBar { background-color: {bar}; border-bottom: 1px solid {raised}; padding: 2px; spacing: 4px; }"
    "QToolButton { color: {white}; padding: 4px 8px; }"
    "QToolButton:hover { background-color: {raised}; }";
const char tabStyle[] = "QTabWidget::pane { border: 1px solid {raised}; background: {list}; }"
                        "QTabBar::tab { background: {raised}; color: {white}; padding: 6px 12px; border: 1px "
                        "solid {fieldBorder}; border-top: none;"
                        " margin-right: 2px; min-height: 16px; font-size: 11px; }"
                        "QTabBar::tab:selected { background: {accent}; color: {white}; }"
                        "QTabBar::tab:hover:!selected { background: {hover}; }";
const char editorStyle[] = "QPlainTextEdit { background-color: {editorBackground}; color: {outputText}; "
                           "selection-background-color: {selection};"
                           " selection-color: {white}; border: none; }";
const char browserStyle[] = "QTextBrowser { background-color: {editorBackground}; border: none; }";
const char labelStyle[] =
    "QLabel { color: {quietText}; background-color: transparent; padding: 4px 12px; font-size: 14px; }";

// The two page styles, unlike the widget styles above, go into the HTML as they stand, so their
// colours are written out here.
const char hintPageStyle[] =
    "body { font-family: 'Microsoft YaHei', 'Segoe UI', sans-serif; background: #1e1e1e; color: #888; margin: 0;"
    " padding: 20px; text-align: center; }\n"
    ".hint { color: #666; font-size: 13px; }\n"
    ".highlight { color: #4fc3f7; }\n"
    ".copy-hint { color: #555; font-size: 14px; margin-top: 12px; }\n";
// The class names must match those that commandPageHtml and labelledLine write into the page; a
// name changed on one side only loses its styling without any error.
const char commandPageStyle[] =
    "body { font-family: 'Microsoft YaHei', 'Segoe UI', sans-serif; background: #1e1e1e; color: #d4d4d4; margin: 0;"
    " padding: 8px 12px; font-size: 13px; line-height: 1.4; }\n"
    ".cmd-name { color: #4fc3f7; font-size: 14px; font-weight: 600; }\n"
    ".separator { color: #555; margin: 0 6px; }\n"
    ".label { color: #81c784; font-weight: 500; }\n"
    ".syntax { color: #ce9178; }\n"
    ".desc { color: #9cdcfe; }\n"
    ".param { color: #dcdcaa; }\n"
    ".return { color: #b5cea8; }\n"
    ".example { color: #6a9955; }\n"
    ".category { color: #c586c0; }\n"
    ".line { margin: 2px 0; padding: 2px 0; }\n";

QTextCharFormat foreground(const QColor &color)
{
    QTextCharFormat format;
    format.setForeground(color);
    return format;
}

// Puts value in as HTML, so callers escape it first. The three values go into one arg call, which
// substitutes in a single pass: a "%1" inside a help text stays as it is.
QString labelledLine(const char *label, const char *cssClass, const QString &value)
{
    return QStringLiteral("<div class=\"line\"><span class=\"label\">%1</span><span class=\"separator\">│</span>"
                          "<span class=\"%2\">%3</span></div>")
        .arg(QString::fromUtf8(label), QLatin1String(cssClass), value);
}

} // namespace

OutputTextEdit::OutputTextEdit(QWidget *parent)
    : QPlainTextEdit(parent), normalFormat(foreground(compileLineColour())),
      errorFormat(foreground(compileErrorColour())),
      warningFormat(foreground(DarkStyle::colour("outputWarning"))),
      successFormat(foreground(DarkStyle::colour("outputSuccess"))),
      infoFormat(foreground(DarkStyle::colour("outputInfo")))
{
    setReadOnly(false);
    // Once the limit is passed the document drops blocks from the top. A limit also turns off the
    // document's undo history.
    setMaximumBlockCount(MaximumBlocks);
    // The text stays editable, which the cut and paste entries of the context menu depend on.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable);
    // Consolas where it is installed, else the system's fixed-width face.
    QFont font(QStringLiteral("Consolas"), 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    setFont(font);
    setStyleSheet(DarkStyle::sheet(QString::fromUtf8(editorStyle)));
    m_flushTimer = new QTimer(this);
    // Fires once per start. flushSomeQueuedLines starts it again only while lines remain, so an
    // idle tab causes no wake-ups.
    m_flushTimer->setSingleShot(true);
    m_flushTimer->setInterval(0);
    connect(m_flushTimer, &QTimer::timeout, this, &OutputTextEdit::flushSomeQueuedLines);
}

// Writes the whole queue first, however long it is, because a direct insertion would otherwise
// overtake lines that were queued earlier.
void OutputTextEdit::appendColoredLine(const QString &text, const QColor &color)
{
    flushQueuedLines();
    insertQueuedText(text, color);
}

// Keeps m_queuedLines equal to the sum of the lines fields of all entries; trimming here and the
// removal in insertQueued both subtract what was added.
void OutputTextEdit::queueColoredLine(const QString &text, const QColor &color)
{
    // A text without a line break counts as one line, "a\nb" as two and an empty text as one,
    // since a line break is added on insertion.
    const int lines = text.count(QLatin1Char('\n')) + 1;
    m_queued.append({text, color, lines});
    m_queuedLines += lines;
    // Lines the document would drop at once are not kept waiting.
    while (m_queued.size() > 1 && m_queuedLines - m_queued.first().lines >= MaximumBlocks) {
        // With texts of 4,000, 6,000 and 4,000 lines the total is 14,000; the 10,000 after the
        // first already fill the document, so the first goes. Without the second only 4,000 would
        // be left, so it stays. The newest text is kept whatever its size.
        m_queuedLines -= m_queued.first().lines;
        m_queued.removeFirst();
    }
    // A timer that is already running is left alone: restarting it for each line would put the
    // flush off for as long as lines keep coming.
    if (!m_flushTimer->isActive()) {
        // The first line of a burst goes out on the next turn; while lines keep coming, the next
        // flush waits a little so that each draws many lines at once.
        m_flushTimer->start(m_queued.size() == 1 ? 0 : flushIntervalMs);
    }
}

// Stops the timer first, as nothing is left for it to write afterwards. With an empty queue
// nothing is inserted and the view does not scroll.
void OutputTextEdit::flushQueuedLines()
{
    m_flushTimer->stop();
    insertQueued(m_queued.size());
}

void OutputTextEdit::flushSomeQueuedLines()
{
    int count = 0;
    // Counts whole texts until their lines reach the slice: of three texts with 600 lines each,
    // two are taken (1,200 lines). The count == 0 test takes at least one text, so even a single
    // huge one makes progress.
    for (int lines = 0; count < m_queued.size() && (count == 0 || lines < flushSliceLines); ++count)
        lines += m_queued.at(count).lines;
    insertQueued(count);
    if (!m_queued.isEmpty())
        m_flushTimer->start(0);
}

// Writes the first count entries and then removes them. count must not exceed the queue's size, as
// entries are read by index without a check.
void OutputTextEdit::insertQueued(int count)
{
    if (count <= 0)
        return;
    // A separate cursor does the inserting, so a selection the user has made is not replaced by
    // the output.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // One edit block around all the runs lets the document process them as a single change instead
    // of one per run.
    cursor.beginEditBlock();
    int index = 0;
    while (index < count) {
        // Runs of one colour go in as one insertion.
        const QColor color = m_queued.at(index).color;
        QString run;
        // Only neighbours are merged, since the order must hold: red, red, white, red gives three
        // insertions, not two.
        for (; index < count && m_queued.at(index).color == color; ++index) {
            // A negative start makes section count from the end, so a text of 10,003 lines loses
            // its first three.
            const QueuedLine &line = m_queued.at(index);
            // Of a text longer than the document keeps, only its end.
            run += line.lines > MaximumBlocks ? line.text.section(QLatin1Char('\n'), -MaximumBlocks) : line.text;
            run += QLatin1Char('\n');
        }
        cursor.insertText(run, foreground(color));
    }
    cursor.endEditBlock();
    // Entries leave the queue only now because the loop above reads them by index. Each takes its
    // own line count with it, so an emptied queue brings the total back to 0.
    for (int removed = 0; removed < count; ++removed)
        m_queuedLines -= m_queued.takeFirst().lines;
    // Jumps to the end even if the user had scrolled up to read earlier lines.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

// Writes one text straight to the document, past the queue; appendColoredLine flushes beforehand.
// The closing line break makes the next insertion start on a new line.
void OutputTextEdit::insertQueuedText(const QString &text, const QColor &color)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text + QLatin1Char('\n'), foreground(color));
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void OutputTextEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Block numbers start at 0 and the signal's at 1. They count from the first block still in the
    // document, so the number of a given line shrinks once old blocks are dropped.
    const QTextBlock block = cursorForPosition(event->pos()).block();
    emit lineDoubleClicked(block.blockNumber() + 1, block.text());
    QPlainTextEdit::mouseDoubleClickEvent(event);
}

void OutputTextEdit::keyPressEvent(QKeyEvent *event)
{
    QPlainTextEdit::keyPressEvent(event);
}

void OutputTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The actions live only as long as this menu; at other times the editor itself handles the
    // keys. exec returns after the menu has closed, so it can be deleted right behind it.
    auto *menu = new QMenu(this);
    const bool selection = textCursor().hasSelection();
    const bool empty = document()->isEmpty();
    QAction *copy = menu->addAction(QStringLiteral("复制(&C)"), this, &QPlainTextEdit::copy);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(selection);
    QAction *cut = menu->addAction(QStringLiteral("剪切(&T)"), this, &QPlainTextEdit::cut);
    cut->setShortcut(QKeySequence::Cut);
    cut->setEnabled(!isReadOnly() && selection);
    QAction *paste = menu->addAction(QStringLiteral("粘贴(&P)"), this, &QPlainTextEdit::paste);
    paste->setShortcut(QKeySequence::Paste);
    QAction *all = menu->addAction(QStringLiteral("全选(&A)"), this, &QPlainTextEdit::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!empty);
    menu->addSeparator();
    menu->addAction(QStringLiteral("清除(&L)"), this, &QPlainTextEdit::clear)->setEnabled(!empty);
    menu->exec(event->globalPos());
    delete menu;
}

// Handles Copy and Select All before the base class sees them. Key events arrive accepted, so
// returning here ends their handling.
void CommandHelpBrowser::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

// Offers no cut or paste, since the help page is read-only.
void CommandHelpBrowser::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    QAction *copyEntry = menu->addAction(QStringLiteral("复制(&C)"), this, &QTextBrowser::copy);
    copyEntry->setShortcut(QKeySequence::Copy);
    copyEntry->setEnabled(textCursor().hasSelection());
    QAction *all = menu->addAction(QStringLiteral("全选(&A)"), this, &QTextBrowser::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!document()->isEmpty());
    menu->exec(event->globalPos());
    delete menu;
}

// Leaves all widget pointers null, so the methods that use them must wait for the three setup
// calls.
OutputPanel::OutputPanel(QWidget *parent) : QWidget(parent) {}

void OutputPanel::setupUi()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Created empty here; createToolBar fills it. Widgets made without a parent get one when they
    // are added to the layout or the tab widget, which then deletes them.
    m_toolBar = new QToolBar;
    m_toolBar->setMinimumHeight(28);
    m_toolBar->setStyleSheet(DarkStyle::sheet(QString::fromUtf8(toolBarStyle)));
    m_layout->addWidget(m_toolBar);

    m_tabWidget = new QTabWidget;
    m_tabWidget->setTabPosition(QTabWidget::South);
    m_tabWidget->setStyleSheet(DarkStyle::sheet(QString::fromUtf8(tabStyle)));
    m_compileOutput = new OutputTextEdit;
    m_runOutput = new OutputTextEdit;
    m_errorList = new ErrorListWidget;
    m_searchResults = new QTreeWidget;
    m_searchResults->setHeaderLabels({QStringLiteral("文件"), QStringLiteral("行"), QStringLiteral("内容")});
    m_helpBrowser = new CommandHelpBrowser;
    m_helpBrowser->setReadOnly(true);
    m_helpBrowser->setOpenExternalLinks(false);
    // Link activation is not among the flags, so the page can be selected and copied but its links
    // do not respond.
    m_helpBrowser->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A click gives the browser the focus, which the copy and select-all keys named on the hint
    // page need.
    m_helpBrowser->setFocusPolicy(Qt::StrongFocus);
    m_helpBrowser->setStyleSheet(DarkStyle::sheet(QString::fromUtf8(browserStyle)));
    showHelpPlaceholder();
    // The order of these calls fixes the indices 0 to 4 used in the rest of the class. A tab put
    // in between would shift focus, clearing, copying and help to the wrong tab.
    m_tabWidget->addTab(m_compileOutput, QStringLiteral("编译"));
    m_tabWidget->addTab(m_runOutput, QStringLiteral("运行"));
    m_tabWidget->addTab(m_errorList, QStringLiteral("错误"));
    m_tabWidget->addTab(m_searchResults, QStringLiteral("搜索结果"));
    m_tabWidget->addTab(m_helpBrowser, QStringLiteral("命令提示"));
    m_layout->addWidget(m_tabWidget);
}

void OutputPanel::createToolBar()
{
    m_clearAction = m_toolBar->addAction(QStringLiteral("清除"));
    m_copyAction = m_toolBar->addAction(QStringLiteral("复制"));
    m_toolBar->addSeparator();
    m_wordWrapAction = m_toolBar->addAction(QStringLiteral("自动换行"));
    m_wordWrapAction->setCheckable(true);
    m_wordWrapAction->setChecked(false);
    m_toolBar->addSeparator();
    m_statusLabel = new QLabel;
    m_statusLabel->setMinimumWidth(300);
    // The status text is read as HTML, so callers must escape "<" and "&" in plain text such as
    // file names.
    m_statusLabel->setTextFormat(Qt::RichText);
    m_statusLabel->setStyleSheet(DarkStyle::sheet(QString::fromUtf8(labelStyle)));
    m_toolBar->addWidget(m_statusLabel);
    // The expanding spacer takes up the spare width and keeps the label next to the actions.
    auto *spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
}

// Must run once only: a second call would connect everything again, and each click would then be
// handled twice.
void OutputPanel::connectSignals()
{
    connect(m_clearAction, &QAction::triggered, this, &OutputPanel::onClearClicked);
    connect(m_copyAction, &QAction::triggered, this, &OutputPanel::onCopyClicked);
    connect(m_wordWrapAction, &QAction::toggled, this, &OutputPanel::onWordWrapToggled);
    connect(m_errorList, &ErrorListWidget::itemLocationClicked, this, &OutputPanel::errorItemClicked);
    // Moves the focus into the error list or the help page, so that keys work there at once; the
    // other tabs leave it where it is. A quiet switch skips this.
    connect(m_tabWidget, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_switchingQuietly)
            return;
        if (index == 2)
            m_errorList->setFocus();
        else if (index == 4)
            m_helpBrowser->setFocus();
    });
    // After a click on a tab the focus may rest on the tab bar; the filter passes key presses from
    // there on to the page.
    m_tabWidget->tabBar()->installEventFilter(this);
}

// currentChanged is emitted inside setCurrentIndex, so the flag needs to be set only around that
// call.
void OutputPanel::showErrorListQuietly()
{
    m_switchingQuietly = true;
    m_tabWidget->setCurrentIndex(2);
    m_switchingQuietly = false;
}

// Acts on key presses for the error and help tabs. Returning true keeps the key from the tab bar;
// everything else goes on as usual. Before setupUi the tab is -1, which matches neither case.
bool OutputPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int tab = m_tabWidget ? m_tabWidget->currentIndex() : -1;
        if (tab == 2 && m_errorList && key->matches(QKeySequence::SelectAll)) {
            m_errorList->setFocus();
            m_errorList->selectAll();
            return true;
        }
        if (tab == 4 && m_helpBrowser) {
            if (key->matches(QKeySequence::Copy)) {
                m_helpBrowser->copy();
                return true;
            }
            if (key->matches(QKeySequence::SelectAll)) {
                m_helpBrowser->selectAll();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OutputPanel::appendOutput(const QString &text)
{
    m_compileOutput->appendColoredLine(text, compileLineColour());
}

void OutputPanel::appendError(const QString &text)
{
    m_compileOutput->appendColoredLine(text, compileErrorColour());
}

void OutputPanel::addError(const QString &file, int line, int column, const QString &message)
{
    // The row and the raised count are both in place before announceCounts runs.
    m_errorList->addItem(QStringLiteral("错误"), file, line, column, message);
    ++m_errorList->errorCount;
    m_errorList->announceCounts();
}

// Flushing before each clear empties the queue and stops its timer; otherwise lines queued earlier
// would appear in the cleared tab. The help page is left as it is.
void OutputPanel::clearAll()
{
    m_compileOutput->flushQueuedLines();
    m_compileOutput->clear();
    m_runOutput->flushQueuedLines();
    m_runOutput->clear();
    m_errorList->clearAll();
    m_searchResults->clear();
}

void OutputPanel::setStatusText(const QString &text, const QString &toolTip)
{
    m_statusLabel->setText(text);
    if (!toolTip.isEmpty())
        m_statusLabel->setToolTip(toolTip);
}

void OutputPanel::onClearClicked()
{
    switch (m_tabWidget->currentIndex()) {
    case 0:
        m_compileOutput->clear();
        break;
    case 1:
        m_runOutput->clear();
        break;
    case 2:
        m_errorList->clearAll();
        break;
    case 3:
        m_searchResults->clear();
        break;
    // The help tab has nothing to clear and keeps its page.
    default:
        break;
    }
}

// Copies the whole text of the compile or run tab, not the selection. Queued lines are written
// first so that the copy includes them; an empty text leaves the clipboard untouched.
void OutputPanel::onCopyClicked()
{
    const int tab = m_tabWidget->currentIndex();
    if (tab != 0 && tab != 1)
        return;
    OutputTextEdit *output = tab == 0 ? m_compileOutput : m_runOutput;
    output->flushQueuedLines();
    const QString text = output->toPlainText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

// Applies to both text tabs, whichever is current, so they share one setting.
void OutputPanel::onWordWrapToggled(bool on)
{
    const QPlainTextEdit::LineWrapMode mode = on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
    m_compileOutput->setLineWrapMode(mode);
    m_runOutput->setLineWrapMode(mode);
}

QString OutputPanel::standardHint()
{
    return QStringLiteral("💡 在左侧<span style='color:#4fc3f7'>命令支持库</span>中点击命令，或在代码中输入函数名查看帮助");
}

// Inserts hint unescaped, since standardHint contains a span; a caller with plain text must escape
// it first.
QString OutputPanel::hintPageHtml(const QString &hint)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>\n") + QString::fromUtf8(hintPageStyle)
           + QStringLiteral("</style></head><body>\n<div class=\"hint\">") + hint
           + QStringLiteral("</div>\n<div class=\"copy-hint\">")
           + QStringLiteral("点击此处后可使用 Ctrl+C 复制、Ctrl+A 全选").toHtmlEscaped()
           + QStringLiteral("</div>\n</body></html>");
}

// Escapes each field on its own before adding markup, so "<" in a help text shows as a character.
// Empty fields get no row, except the syntax, which has a fallback.
QString OutputPanel::commandPageHtml(const CommandInfo &command)
{
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>\n")
                   + QString::fromUtf8(commandPageStyle) + QStringLiteral("</style></head><body>\n");
    html += QStringLiteral("<div class=\"line\"><span class=\"cmd-name\">%1</span>").arg(command.name.toHtmlEscaped());
    if (!command.description.isEmpty())
        html += QStringLiteral("<span class=\"separator\">—</span><span class=\"desc\">%1</span>")
                    .arg(command.description.toHtmlEscaped());
    html += QStringLiteral("</div>\n");
    if (!command.parameters.isEmpty()) {
        QStringList parameters;
        for (const QString &parameter : command.parameters)
            parameters.append(parameter.toHtmlEscaped());
        html += labelledLine("参数", "param", parameters.join(QStringLiteral("；"))) + QLatin1Char('\n');
    }
    // A command named "f" without a syntax text is shown as "f()".
    const QString syntax = command.syntax.isEmpty() ? command.name + QStringLiteral("()") : command.syntax;
    QString shownSyntax = syntax.toHtmlEscaped();
    // The pair goes first: replacing "\n" alone would leave a stray "\r" behind. "a\r\nb" becomes
    // "a b".
    shownSyntax.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    shownSyntax.replace(QLatin1Char('\n'), QLatin1Char(' '));
    html += labelledLine("语法", "syntax", shownSyntax) + QLatin1Char('\n');
    if (!command.returnType.isEmpty())
        html += labelledLine("返回值", "return", command.returnType.toHtmlEscaped()) + QLatin1Char('\n');
    if (!command.example.isEmpty()) {
        QStringList lines;
        // Blank lines are dropped, so "a\n\nb" gives two lines.
        for (const QString &line : command.example.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines.append(line.toHtmlEscaped());
        // HTML collapses ordinary spaces, so hard spaces indent the lines after the first, eight
        // for each.
        html += QStringLiteral("<div class=\"line\"><span class=\"label\">示例</span><span class=\"separator\">│</span>"
                               "<span class=\"example\">")
                + lines.join(QStringLiteral("<br>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"))
                + QStringLiteral("</span></div>\n");
    }
    if (!command.category.isEmpty())
        html += labelledLine("位置", "category", command.category.toHtmlEscaped()) + QLatin1Char('\n');
    html += QStringLiteral("</body></html>");
    return html;
}

void OutputPanel::setHelpHtml(const QString &hint)
{
    m_helpBrowser->setHtml(hintPageHtml(hint));
}

void OutputPanel::showHelpPlaceholder()
{
    setHelpHtml(standardHint());
}

// Switching from another tab to the help tab also moves the keyboard focus there, through the
// handler in connectSignals.
void OutputPanel::showCommandHelp(const CommandInfo &command)
{
    m_helpBrowser->setHtml(commandPageHtml(command));
    m_tabWidget->setCurrentIndex(4);
}

// Leaves the current tab and the focus alone, so it can run while the user types. An empty name
// keeps the page shown before.
void OutputPanel::updateCommandHelp(const CommandInfo &command)
{
    if (command.name.isEmpty())
        return;
    m_helpBrowser->setHtml(commandPageHtml(command));
}
