/*
 * Implements a source editing widget on top of QPlainTextEdit, with a line gutter, bracket and
 * word marking, diagnostics and automatic rewriting of finished lines. Each edit updates the
 * line-based symbol scanner, marks the completer's symbols as stale and restarts a pause timer.
 * When the cursor leaves a line, that line is checked for a keyword used as a name and, shortly
 * after, rewritten by the normaliser, which asks the completer's symbols how to expand
 * abbreviations. The sets of error, diagnostic, breakpoint and bookmark lines count from 1, while
 * the normaliser's bookkeeping uses block numbers counted from 0. Flags such as m_normalizing and
 * m_holdDocumentSymbols stop the editor's own rewrites from setting off further work.
 */
#include "CodeEditor.h"

#include "AutoCompleter.h"
#include "BuiltinCommandCatalogue.h"
#include "DarkStyle.h"
#include "LanguageVocabulary.h"
#include "LineNormaliser.h"
#include "LineNumberArea.h"
#include "SourceRegions.h"
#include "StdlibLoader.h"
#include "SyntaxHighlighter.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QCompleter>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <utility>
#include <QTimer>

namespace {

// The wait between the cursor leaving a line and the rewriting of that line.
constexpr int normaliseDelayMs = 50;
// Every text change restarts this wait, so the symbol scan runs once typing has paused, not at
// each key.
constexpr int symbolScanPauseMs = 300;
constexpr int wordMarkMargin = 200; // lines above and below the screen

// Everything above 0x7F counts, so a name in Chinese, or one mixing Chinese, Latin letters, digits
// and underscores, is read as a single run.
bool isCommandWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.unicode() > 0x7F;
}

bool isOpeningParenthesis(QChar c)
{
    return c == QLatin1Char('(') || c.unicode() == 0xFF08;
}

bool isClosingParenthesis(QChar c)
{
    return c == QLatin1Char(')') || c.unicode() == 0xFF09;
}

// The run of word characters that ends just before end.
QString wordBefore(const QString &text, int end)
{
    int start = end;
    while (start > 0 && isCommandWordCharacter(text.at(start - 1)))
        --start;
    return text.mid(start, end - start);
}

// Narrower than isCommandWordCharacter: characters beyond ASCII must be letters, digits or
// ideographs, so full-width punctuation in a selection keeps it from being treated as a word.
bool isSelectableWordCharacter(QChar c)
{
    const ushort u = c.unicode();
    return c.isLetterOrNumber() || c == QLatin1Char('_') || (u >= 0x4E00 && u <= 0x9FFF) ||
           (u >= 0x3400 && u <= 0x4DBF);
}

// A line of the block, for the highlighter's state of the line before: inside a block comment or
// a raw string the line is text the author wrote, not code to rewrite.
bool startsInsideCommentOrRawString(const QTextBlock &block)
{
    // The first block has no predecessor and gets -1, the value Qt also gives a block whose state
    // was never set. The test relies on the raw string states being numbered consecutively from
    // RawStringState to RawPrefixState.
    const int state = block.previous().isValid() ? block.previous().userState() : -1;
    return state == SyntaxHighlighter::BlockCommentState ||
           (state >= SyntaxHighlighter::RawStringState && state <= SyntaxHighlighter::RawPrefixState);
}

} // namespace

// Derives a component's type from the start of its name, so "按钮1" gives "按钮". An empty result
// means that the name starts with no known type.
QString componentTypeForName(const QString &name)
{
    // No entry is the beginning of another, so the order does not affect the result. A new type
    // that begins with an existing one has to stand before it, because the first match is
    // returned.
    static const QStringList typeNames{
        "列表视图", "树形视图", "超级文本框", "富文本框", "多行文本框", "文本框", "下拉框",     "列表框",
        "复选框",   "单选按钮", "进度条",     "滑块",     "分组框",     "选项卡", "日期选择器", "时间选择器",
        "月历",     "定时器",   "图片框",     "画板",     "按钮",       "标签",   "窗口",       "主窗口",
    };
    for (const QString &type : typeNames) {
        if (name.startsWith(type))
            return type;
    }
    return QString();
}

CodeEditor::CodeEditor(StdlibLoader &library, const BuiltinCommandCatalogue &builtinCommands, QWidget *parent)
    : QPlainTextEdit(parent), m_library(&library)
{
    m_lineNumberArea = new LineNumberArea(this);
    m_highlighter = new SyntaxHighlighter(document(), builtinCommands.vocabulary());
    m_autoCompleter = new AutoCompleter(this);
    m_autoCompleter->initialize(library, builtinCommands);
    m_autoCompleter->rebuildInitialsCache();
    // Collected once here and reused by every diagnostics run. Names from the document and the
    // project are passed separately in runDiagnostics because they change.
    m_diagnosticKnownNames =
        collectKnownNames(languageKeywords(), builtinCommands.vocabulary(), library.allCommands());
    m_symbolTimer = new QTimer(this);
    m_symbolTimer->setSingleShot(true);
    m_symbolTimer->setInterval(symbolScanPauseMs);
    connect(m_symbolTimer, &QTimer::timeout, this, &CodeEditor::refreshDocumentSymbols);
    // The default presenter opens a modal message box; setWarningPresenter can replace it.
    m_warningPresenter = [this](const QString &title, const QString &text) {
        QMessageBox::warning(this, title, text, QMessageBox::Ok);
    };

    setupEditorAppearance();
    setupCompleter(builtinCommands.vocabulary());
    createParamHintLabel();

    connect(this, &QPlainTextEdit::blockCountChanged, this, &CodeEditor::updateLineNumberAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::updateLineNumberArea);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CodeEditor::onCursorPositionChanged);
    connect(this, &QPlainTextEdit::selectionChanged, this, &CodeEditor::onSelectionChanged);
    connect(this, &QPlainTextEdit::textChanged, this, &CodeEditor::clearErrorMarkOnEditedLine);
    connect(this, &QPlainTextEdit::textChanged, this, &CodeEditor::onTextChanged);
    connect(document(), &QTextDocument::modificationChanged, this, &CodeEditor::modificationChanged);
    connect(document(), &QTextDocument::contentsChange, this, &CodeEditor::onContentsChange);
    // Word marks cover just the lines near the screen, so scrolling has to compute them again. The
    // painter that ran last is repeated, so that scrolling does not swap error lines for bracket
    // marks or the reverse.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_selectedWord.isEmpty())
            return;
        if (m_errorLinesPainted)
            highlightCurrentLine();
        else
            updateExtraSelections();
    });

    // The connected signals report changes only, so the margin and the highlighting for the
    // initial state are set by hand.
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
    highlightCurrentLine();
}

CodeEditor::~CodeEditor()
{
    // The connection is cut in the destructor's body, while the members of the editor still exist.
    disconnect(m_paramHintFocusWatch);
}

void CodeEditor::setupEditorAppearance()
{
    QFont font(QStringLiteral("Consolas"), m_fontSize);
    // If Consolas is not installed, the hint makes Qt look for another fixed-width font.
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    // The tab stop is a distance in pixels, measured from the font just set: a space 8 pixels wide
    // and a tab width of 4 give 32. It therefore has to be computed again whenever the font or the
    // tab width changes, as setFontSize and setTabWidth do.
    setTabStopDistance(QFontMetricsF(this->font()).horizontalAdvance(QLatin1Char(' ')) * m_tabWidth);
    m_colors = EditorColors();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, m_colors.background);
    palette.setColor(QPalette::Text, m_colors.text);
    setPalette(palette);
}

void CodeEditor::setWarningPresenter(WarningPresenter presenter)
{
    m_warningPresenter = std::move(presenter);
}

void CodeEditor::setFilePath(const QString &path)
{
    m_filePath = path;
    // Forgetting the recorded results makes the normaliser look at every line afresh the next time
    // it is asked.
    m_normalizedLines.clear();
    emit filePathChanged(path);
}

void CodeEditor::markSaved()
{
    document()->setModified(false);
    // setModified signals only when the state really changes. This second signal reaches listeners
    // even if the document was already unmodified; after a real change they hear false twice.
    emit modificationChanged(false);
}

void CodeEditor::gotoLine(int line)
{
    // Callers count lines from 1 and blocks count from 0. A line outside the document leaves the
    // cursor where it is.
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (line < 1 || !block.isValid())
        return;
    setTextCursor(QTextCursor(block));
    centerCursor();
}

// A size of 0 or less leaves the font's size alone. In every case m_fontSize is read back from the
// font actually in use, so it ends up holding the real size and not the requested one.
void CodeEditor::setFontSize(int size)
{
    m_fontSize = size;
    QFont font = this->font();
    if (size > 0)
        font.setPointSize(size);
    setFont(font);
    m_fontSize = this->font().pointSize();
    setTabStopDistance(QFontMetricsF(this->font()).horizontalAdvance(QLatin1Char(' ')) * m_tabWidth);
}

void CodeEditor::wheelEvent(QWheelEvent *event)
{
    // Without Ctrl the wheel scrolls as usual; with it the wheel changes the font size by one
    // point per event, and never below 1.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QPlainTextEdit::wheelEvent(event);
        return;
    }
    if (event->angleDelta().y() > 0)
        setFontSize(m_fontSize + 1);
    else if (m_fontSize > 1)
        setFontSize(m_fontSize - 1);
    event->accept();
}

void CodeEditor::focusInEvent(QFocusEvent *event)
{
    // A QCompleter serves one widget at a time, so the editor that gains the focus claims it.
    if (m_completer)
        m_completer->setWidget(this);
    QPlainTextEdit::focusInEvent(event);
    // The hint is the focused editor's: a focus that has moved on meanwhile brings none.
    QTimer::singleShot(50, this, [this] {
        if (hasFocus())
            updateParamHint();
    });
}

// Text an input method commits opens the popup as typed text does.
void CodeEditor::inputMethodEvent(QInputMethodEvent *event)
{
    QPlainTextEdit::inputMethodEvent(event);
    // While a composition is still in progress the commit string is empty, and no popup is
    // requested.
    if (!event->commitString().isEmpty())
        QTimer::singleShot(10, this, &CodeEditor::updateCompletions);
}

void CodeEditor::focusOutEvent(QFocusEvent *event)
{
    // A popup taking the keyboard (the completion list, a menu) is no leaving: the user is still
    // on the line, and rewriting it would change what is being typed.
    if (event->reason() == Qt::PopupFocusReason) {
        QPlainTextEdit::focusOutEvent(event);
        return;
    }
    const int line = textCursor().blockNumber();
    checkVariableNameOnLine(line, false);
    // The focus is leaving, so the cursor's line counts as finished.
    normalizeBlock(line, true);
    // Diagnostics wait for the event loop, so the focus change finishes first and the check reads
    // the text that the normaliser has just rewritten.
    QTimer::singleShot(0, this, &CodeEditor::runDiagnostics);
    hideParamHint();
    QPlainTextEdit::focusOutEvent(event);
}

// The hint floats in a window of its own: an editor whose tab or page gives way takes it along.
void CodeEditor::hideEvent(QHideEvent *event)
{
    hideParamHint();
    QPlainTextEdit::hideEvent(event);
}

void CodeEditor::setTabWidth(int width)
{
    m_tabWidth = width;
    setTabStopDistance(QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')) * m_tabWidth);
}

void CodeEditor::setWordWrap(bool on)
{
    m_wordWrap = on;
    setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// isHidden reports whether the gutter itself was hidden, so the answer is also right while the
// whole editor is not on screen; isVisible would then say false.
bool CodeEditor::lineNumbersShown() const
{
    return m_lineNumberArea && !m_lineNumberArea->isHidden();
}

void CodeEditor::setLineNumbersShown(bool shown)
{
    if (!m_lineNumberArea)
        return;
    m_lineNumberArea->setVisible(shown);
    updateLineNumberAreaWidth(0);
}

void CodeEditor::setProjectClassNames(const QStringList &names)
{
    // No call to forgetKnownNames is needed: these names serve diagnostics only, and isKnownName
    // does not consult them.
    m_projectClasses = names;
}

void CodeEditor::setComponentNames(const QStringList &names)
{
    m_componentNames = names;
    forgetKnownNames();
}

void CodeEditor::setProjectFunctions(const QStringList &names)
{
    m_projectFunctions = names;
    forgetKnownNames();
}

void CodeEditor::setProjectGlobals(const QStringList &names)
{
    m_projectGlobals = names;
    forgetKnownNames();
}

// The flag makes the next isKnownName call rebuild its set. Stored expansions go as well, since a
// word that was expanded before may now be a name of the project.
void CodeEditor::forgetKnownNames()
{
    m_projectNamesChanged = true;
    m_expansions.clear();
}

void CodeEditor::runDiagnostics()
{
    // Parsing comes first because it refills m_documentFunctions and m_documentClasses, which are
    // handed to the check below. It also empties m_normalizedLines.
    parseCurrentDocument();
    const QList<NqSyntaxIssue> issues =
        // A class name called is a constructor: valid, though no command or function.
        diagnoseSource(document()->toPlainText(), m_diagnosticKnownNames,
                       m_documentFunctions + m_projectFunctions + m_documentClasses + m_projectClasses);
    m_diagnosticLines.clear();
    for (const NqSyntaxIssue &issue : issues) {
        // An issue without a positive line number gets no mark in the gutter but is still part of
        // the emitted list.
        if (issue.line > 0)
            m_diagnosticLines.insert(issue.line);
    }
    if (m_lineNumberArea)
        m_lineNumberArea->update();
    emit editorSyntaxDiagnostics(m_filePath.isEmpty() ? QStringLiteral("(未保存)") : m_filePath, issues);
}

// Without a selection the cursor's line is toggled. With one, the markers are removed only if
// every selected line is a comment; otherwise every line gets one more. Thus "a" and "// b" become
// "// a" and "// // b", and a second toggle restores the first pair exactly.
void CodeEditor::toggleComment()
{
    static const QString token = QStringLiteral("//");
    QTextCursor cursor = textCursor();
    QTextDocument *doc = document();
    const auto isComment = [](const QTextBlock &block) { return block.text().trimmed().startsWith(token); };
    const auto uncomment = [](const QTextBlock &block) {
        const QString text = block.text();
        // Call this only for a block that passed isComment: the first token is then the one at the
        // start of the text, and the index cannot be -1.
        const int at = text.indexOf(token);
        // One space after the slashes belongs to the marker, as that is what commenting inserts.
        // "//x" has none and loses two characters, "// x" loses three.
        const int length = text.midRef(at).startsWith(QLatin1String("// ")) ? 3 : 2;
        QTextCursor edit(block);
        edit.setPosition(block.position() + at);
        edit.setPosition(block.position() + at + length, QTextCursor::KeepAnchor);
        edit.removeSelectedText();
    };
    const auto comment = [](const QTextBlock &block) {
        // The marker goes to column 0, ahead of the indentation, so removing it gives back the
        // same indentation.
        QTextCursor(block).insertText(QStringLiteral("// "));
    };

    // The edit block belongs to the document, so the changes made through other cursors up to
    // endEditBlock are undone in one step.
    cursor.beginEditBlock();
    if (!cursor.hasSelection()) {
        const QTextBlock block = cursor.block();
        if (isComment(block))
            uncomment(block);
        else
            comment(block);
        cursor.endEditBlock();
        return;
    }

    const QTextBlock firstBlock = doc->findBlock(cursor.selectionStart());
    QTextBlock lastBlock = doc->findBlock(cursor.selectionEnd());
    // A selection that ends at the very start of a line shows nothing of that line selected, so
    // the line is left out.
    if (lastBlock.blockNumber() > firstBlock.blockNumber() && cursor.selectionEnd() == lastBlock.position())
        lastBlock = lastBlock.previous();
    // Line numbers are kept because they survive the edits below, while character positions shift
    // with each inserted or removed marker.
    const int first = firstBlock.blockNumber();
    const int last = lastBlock.blockNumber();
    bool allComments = true;
    for (int n = first; n <= last; ++n)
        allComments = allComments && isComment(doc->findBlockByNumber(n));
    for (int n = first; n <= last; ++n) {
        if (allComments)
            uncomment(doc->findBlockByNumber(n));
        else
            comment(doc->findBlockByNumber(n));
    }
    cursor.endEditBlock();

    const QTextBlock start = doc->findBlockByNumber(first);
    const QTextBlock end = doc->findBlockByNumber(last);
    QTextCursor selection(doc);
    selection.setPosition(start.position());
    // A block's length includes its separator; subtracting 1 ends the selection at the last
    // character of the line. The whole lines are selected, so toggling again works on the same
    // range.
    selection.setPosition(end.position() + end.length() - 1, QTextCursor::KeepAnchor);
    setTextCursor(selection);
}

// Turns object and member into "type.member". The object's name is tried first as a component
// name, so "按钮1" with "标题" gives "按钮.标题"; then comes the declared type of a variable. If neither
// is known, the bare member is returned.
QString CodeEditor::qualifiedName(const QString &object, const QString &member) const
{
    const QString type = componentTypeForName(object);
    if (!type.isEmpty())
        return type + QLatin1Char('.') + member;
    if (m_autoCompleter) {
        // The declarations as of the last pause in typing: exact enough for help and hints.
        const QString variableType = m_autoCompleter->variableType(object);
        if (!variableType.isEmpty())
            return variableType + QLatin1Char('.') + member;
    }
    return member;
}

// Finds the command the cursor is concerned with, on its own line only. A word followed by an
// opening parenthesis wins; otherwise the call whose parentheses enclose the cursor is taken;
// failing that, the plain word at the cursor, which may be empty.
QString CodeEditor::commandNameAtCursor() const
{
    const QTextCursor cursor = textCursor();
    const QString text = cursor.block().text();
    const int at = cursor.positionInBlock();

    int wordStart = at;
    while (wordStart > 0 && isCommandWordCharacter(text.at(wordStart - 1)))
        --wordStart;
    int wordEnd = at;
    while (wordEnd < text.size() && isCommandWordCharacter(text.at(wordEnd)))
        ++wordEnd;
    const QString word = text.mid(wordStart, wordEnd - wordStart);

    int after = wordEnd;
    while (after < text.size() && text.at(after).isSpace())
        ++after;
    if (!word.isEmpty() && after < text.size() && isOpeningParenthesis(text.at(after))) {
        // After a dot the word is a member, and its name needs the object's type to be looked up.
        if (wordStart > 0 && text.at(wordStart - 1) == QLatin1Char('.')) {
            const QString object = wordBefore(text, wordStart - 1);
            if (!object.isEmpty())
                return qualifiedName(object, word);
        }
        return word;
    }

    // Parentheses in strings and comments do not count; quotes typed by a Chinese input method
    // count as the quotes they become.
    const SourceRegions regions = SourceRegions::read(text, SourceRegions::ChineseQuotes);
    // Walking left, depth counts the closed calls being passed. With the cursor at the end of
    // "foo(a, bar(1), b", the ")" raises depth to 1, the "(" of bar lowers it to 0, and the next
    // "(" is the unclosed one, so the result is foo.
    int depth = 0;
    for (int i = at - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (regions.kindAt(i) != SourceRegions::Code)
            continue;
        if (isClosingParenthesis(c)) {
            ++depth;
        } else if (isOpeningParenthesis(c)) {
            if (depth > 0) {
                --depth;
                continue;
            }
            int end = i;
            while (end > 0 && text.at(end - 1).isSpace())
                --end;
            const QString function = wordBefore(text, end);
            // A parenthesis without a name before it, such as one that merely groups, ends the
            // search, and the word at the cursor is returned.
            if (function.isEmpty())
                break;
            const int functionStart = end - function.size();
            if (functionStart > 0 && text.at(functionStart - 1) == QLatin1Char('.')) {
                const QString object = wordBefore(text, functionStart - 1);
                if (!object.isEmpty())
                    return qualifiedName(object, function);
            }
            return function;
        }
    }
    return word;
}

// ---- gutter

int CodeEditor::lineNumberAreaWidth() const
{
    // Counts decimal digits: 120 goes to 12 and then 1, giving 3. The extra 20 pixels hold the
    // breakpoint dot, which reaches at most x = 14, and the gap of 4 to the right of the number.
    int count = qMax(1, blockCount());
    int digits = 1;
    while (count >= 10) {
        count /= 10;
        ++digits;
    }
    return digits * fontMetrics().horizontalAdvance(QLatin1Char('9')) + 20;
}

void CodeEditor::updateLineNumberAreaWidth(int newBlockCount)
{
    Q_UNUSED(newBlockCount);
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
}

void CodeEditor::updateLineNumberArea(const QRect &rect, int dy)
{
    // Qt passes a non-zero dy when the text was scrolled, and the gutter moves by the same pixels.
    // Otherwise only the strip beside the changed rectangle is repainted.
    if (dy != 0)
        m_lineNumberArea->scroll(0, dy);
    else
        m_lineNumberArea->update(0, rect.y(), m_lineNumberArea->width(), rect.height());
    // A repaint of the whole viewport may follow a font change, which alters the width of the
    // digits.
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth(0);
}

void CodeEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect contents = contentsRect();
    // Viewport margins only keep the space free; the gutter is a separate child widget and has to
    // be placed there by hand.
    m_lineNumberArea->setGeometry(
        QRect(contents.left(), contents.top(), lineNumberAreaWidth(), contents.height()));
}

// Paints on the gutter widget from the editor's layout. It starts at the first visible block and
// walks down until a block begins below the area to repaint. Heights come from the blocks
// themselves, so a wrapped line gets one number for all its rows.
void CodeEditor::lineNumberAreaPaintEvent(QPaintEvent *event)
{
    QPainter painter(m_lineNumberArea);
    painter.fillRect(event->rect(), m_colors.gutterBackground);
    const int current = textCursor().blockNumber();
    const int width = m_lineNumberArea->width();

    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber();
    // Block geometry is in document coordinates; contentOffset turns it into viewport coordinates,
    // which the gutter shares vertically.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            const int line = number + 1;
            const int height = qRound(blockBoundingRect(block).height());
            const bool marked = m_errorLines.contains(line) || m_diagnosticLines.contains(line);
            if (m_breakpoints.contains(line)) {
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                // The dot shrinks with small fonts and stops growing at a height of 14: a height
                // of 20 gives 14 / 2 - 1 = 6.
                const int radius = qMin(height, 14) / 2 - 1;
                const int y = top + height / 2;
                painter.setBrush(DarkStyle::colour("breakpoint"));
                painter.drawEllipse(QPoint(8, y), radius, radius);
                painter.setBrush(DarkStyle::colour("breakpointShine"));
                painter.drawEllipse(QPoint(7, y - 1), radius / 2, radius / 2);
                painter.restore();
            }
            const QRect row(0, top, width, height);
            QFont font = this->font();
            // An error or diagnostic mark takes precedence over the look of the current line.
            if (marked) {
                painter.fillRect(row, DarkStyle::colour("markedLineNumber"));
                painter.setPen(DarkStyle::colour("markedLineNumberText"));
                font.setBold(true);
            } else if (number == current) {
                painter.fillRect(row, DarkStyle::colour("currentLineNumber"));
                painter.setPen(DarkStyle::colour("white"));
                font.setBold(true);
            } else {
                painter.setPen(m_colors.lineNumber);
                font.setBold(false);
            }
            painter.setFont(font);
            painter.drawText(QRect(0, top, width - 4, height), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(line));
        }
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
        ++number;
    }
}

void CodeEditor::toggleBookmark()
{
    const int line = textCursor().blockNumber() + 1;
    // removeAll returns how many entries it took out, so 0 means the line had no bookmark and gets
    // one now.
    if (!m_bookmarks.removeAll(line))
        m_bookmarks.append(line);
    m_lineNumberArea->update();
}

void CodeEditor::toggleBreakpoint(int line)
{
    // A negative line stands for the line of the cursor; any other value is a line number counted
    // from 1.
    if (line < 0)
        line = textCursor().blockNumber() + 1;
    if (m_breakpoints.removeAll(line)) {
        emit breakpointToggled(line, false);
    } else {
        m_breakpoints.append(line);
        emit breakpointToggled(line, true);
    }
    m_lineNumberArea->update();
}

// ---- marking

void CodeEditor::appendCurrentLineSelection(QList<QTextEdit::ExtraSelection> *selections,
                                            const QColor &color) const
{
    if (isReadOnly() || !m_highlightCurrentLine || textCursor().hasSelection())
        return;
    QTextEdit::ExtraSelection selection;
    selection.format.setBackground(color);
    selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    selection.cursor = textCursor();
    // A full-width background applies to the cursor's line and needs a cursor without a selection.
    selection.cursor.clearSelection();
    selections->append(selection);
}

// Goes down block by block while the next one still starts within the viewport. The number
// returned counts from 0.
int CodeEditor::lastVisibleBlockNumber() const
{
    QTextBlock block = firstVisibleBlock();
    const qreal bottom = viewport()->height();
    while (block.isValid() && block.next().isValid() &&
           blockBoundingGeometry(block.next()).translated(contentOffset()).top() <= bottom)
        block = block.next();
    return block.blockNumber();
}

// Only the lines on screen and a margin around them get their occurrences marked: a word that
// occurs thousands of times would otherwise put thousands of cursors into the document, each
// adjusted at every edit. Scrolling marks the lines that come into view.
void CodeEditor::appendWordSelections(QList<QTextEdit::ExtraSelection> *selections) const
{
    if (m_selectedWord.isEmpty())
        return;
    const int selectionStart = textCursor().selectionStart();
    const int selectionEnd = textCursor().selectionEnd();
    const QTextBlock first =
        document()->findBlockByNumber(qMax(0, firstVisibleBlock().blockNumber() - wordMarkMargin));
    // Past the end of the document the block is invalid, and the last one is used instead.
    QTextBlock last = document()->findBlockByNumber(lastVisibleBlockNumber() + wordMarkMargin);
    if (!last.isValid())
        last = document()->lastBlock();
    const int end = last.position() + last.length();
    // Without search flags the case of letters is ignored, and the word is also found inside
    // longer words.
    QTextCursor found = document()->find(m_selectedWord, first.position());
    while (!found.isNull() && found.selectionEnd() <= end) {
        QTextEdit::ExtraSelection selection;
        // The match that is exactly the user's selection gets its own colour, which sets it apart
        // from the other occurrences.
        const bool isSelection =
            found.selectionStart() == selectionStart && found.selectionEnd() == selectionEnd;
        selection.format.setBackground(isSelection ? m_wordSelectionColor : m_wordMatchColor);
        selection.cursor = found;
        selections->append(selection);
        found = document()->find(m_selectedWord, found);
    }
}

void CodeEditor::highlightCurrentLine()
{
    // setExtraSelections replaces the whole list, so this method and updateExtraSelections each
    // build theirs from nothing. This one shows error lines, the other brackets; the flag records
    // which ran last, for the scroll handler.
    m_errorLinesPainted = true;
    QList<QTextEdit::ExtraSelection> selections;
    appendCurrentLineSelection(&selections, m_colors.currentLine);
    for (const int line : qAsConst(m_errorLines)) {
        // A stored error line may lie beyond the end after lines were deleted; it is skipped.
        const QTextBlock block = document()->findBlockByNumber(line - 1);
        if (line <= 0 || !block.isValid())
            continue;
        QTextEdit::ExtraSelection selection;
        selection.format.setBackground(DarkStyle::colour("errorLine"));
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        selection.cursor = QTextCursor(block);
        selections.append(selection);
    }
    appendWordSelections(&selections);
    setExtraSelections(selections);
}

void CodeEditor::updateExtraSelections()
{
    m_errorLinesPainted = false;
    QList<QTextEdit::ExtraSelection> selections;
    appendCurrentLineSelection(&selections, m_colors.currentLineExtra);
    // True means that a bracket stands at the cursor, even if it has no partner. The partner's
    // position is then -1, and the lone bracket is painted in the colour for unmatched ones.
    if (matchBracket()) {
        const QColor color = m_matchingBracketPos >= 0 ? DarkStyle::colour("bracketMatch") : DarkStyle::colour("bracketUnmatched");
        for (const int position : {m_bracketPos, m_matchingBracketPos}) {
            if (position < 0)
                continue;
            QTextEdit::ExtraSelection selection;
            selection.format.setBackground(color);
            selection.format.setForeground(DarkStyle::colour("bracketText"));
            selection.format.setFontWeight(QFont::Bold);
            selection.cursor = QTextCursor(document());
            selection.cursor.setPosition(position);
            selection.cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
            selections.append(selection);
        }
    }
    appendWordSelections(&selections);
    setExtraSelections(selections);
}

// Walks the blocks from the bracket outward instead of copying the whole text: most partners
// stand a few lines away.
bool CodeEditor::matchBracket()
{
    static const QString opening = QStringLiteral("([{");
    static const QString closing = QStringLiteral(")]}");
    m_bracketPos = -1;
    m_matchingBracketPos = -1;
    const QTextCursor cursor = textCursor();
    if (cursor.position() == 0)
        return false;
    const QTextBlock block = cursor.block();
    const QString line = block.text();
    const int column = cursor.positionInBlock();
    const QChar before = column > 0 ? line.at(column - 1) : QChar();
    const QChar after = column < line.size() ? line.at(column) : QChar();

    // The character before the cursor is preferred to the one after it. With the cursor between
    // the two characters of ")(", the closing bracket is chosen and the search runs backwards.
    int bracket = -1;
    bool forwards = false;
    if (!before.isNull() && closing.contains(before)) {
        bracket = column - 1;
    } else if (!before.isNull() && opening.contains(before)) {
        bracket = column - 1;
        forwards = true;
    } else if (!after.isNull() && opening.contains(after)) {
        bracket = column;
        forwards = true;
    } else if (!after.isNull() && closing.contains(after)) {
        bracket = column;
    } else {
        return false;
    }

    const QChar self = line.at(bracket);
    // The two strings list each pair at the same index, which is how the partner is found; a new
    // pair must be added to both in the same place.
    const QChar partner = forwards ? closing.at(opening.indexOf(self)) : opening.at(closing.indexOf(self));
    // Only the chosen kind of bracket is counted. From the first "(" of "(a(b))", the inner "("
    // raises depth to 2, the next ")" lowers it to 1, and the ")" at index 5 brings it to 0 and is
    // the partner.
    int depth = 1;
    const int step = forwards ? 1 : -1;
    QTextBlock current = block;
    QString text = line;
    int i = bracket + step;
    while (current.isValid()) {
        for (; i >= 0 && i < text.size(); i += step) {
            if (text.at(i) == self) {
                ++depth;
            } else if (text.at(i) == partner && --depth == 0) {
                m_matchingBracketPos = current.position() + i;
                m_bracketPos = block.position() + bracket;
                return true;
            }
        }
        current = forwards ? current.next() : current.previous();
        text = current.text();
        // For an empty line met on the way back this gives -1, and the inner loop is skipped.
        i = forwards ? 0 : text.size() - 1;
    }
    m_bracketPos = block.position() + bracket;
    return true;
}

void CodeEditor::onSelectionChanged()
{
    // Lines in a selection are joined by a paragraph separator, which is no word character, so a
    // selection across lines marks nothing, and neither does one longer than 100 characters.
    const QString word = textCursor().selectedText().trimmed();
    m_selectedWord.clear();
    if (!word.isEmpty() && word.size() <= 100 &&
        std::all_of(word.begin(), word.end(), isSelectableWordCharacter))
        m_selectedWord = word;
    if (m_matchBrackets)
        updateExtraSelections();
    else
        highlightCurrentLine();
}

void CodeEditor::clearErrorMarkOnEditedLine()
{
    if (m_errorLines.isEmpty())
        return;
    // Repaints only if the edited line carried a mark, so ordinary typing costs nothing here.
    if (m_errorLines.remove(textCursor().blockNumber() + 1))
        highlightCurrentLine();
}

// ---- text and cursor bookkeeping

void CodeEditor::onTextChanged()
{
    // The line's recorded result no longer matches its text, so it becomes due for the normaliser
    // again.
    m_normalizedLines.remove(textCursor().blockNumber());
    m_documentSymbolsStale = true;
    // While normalizeAllLines holds the symbols, the timer stays off; that method starts it at its
    // end if needed.
    if (!m_holdDocumentSymbols)
        m_symbolTimer->start();
}

// Runs when the pause timer fires, and also on demand from expandTypedWord and normalizeAllLines.
// It returns at once if nothing changed since the last scan; otherwise it stops the timer, which
// would only repeat the work, and drops expansions worked out from the old symbols.
void CodeEditor::refreshDocumentSymbols()
{
    if (!m_documentSymbolsStale || m_holdDocumentSymbols || !m_autoCompleter)
        return;
    m_symbolTimer->stop();
    m_autoCompleter->updateDocumentSymbols(document()->toPlainText());
    m_documentSymbolsStale = false;
    m_expansions.clear();
}

void CodeEditor::onCursorPositionChanged()
{
    const QTextCursor cursor = textCursor();
    emit cursorPositionInfo(cursor.blockNumber() + 1, cursor.columnNumber() + 1);
    updateParamHint();
    emit commandAtCursor(commandNameAtCursor());

    const int current = cursor.blockNumber();
    // A negative value means that no earlier line is known, so there is none to finish.
    if (m_lastCursorLine >= 0 && m_lastCursorLine != current) {
        const int left = m_lastCursorLine;
        // The check comes before the rewrite is scheduled, so it sees the line as it was typed.
        checkVariableNameOnLine(left, true);
        // Tested now and again when the delay ends, since an undo or another rewrite may be under
        // way by then. Rewriting during an undo would add a new edit in the middle of the history.
        const auto mayNormalise = [this] {
            return !m_normalizing && !m_undoRedoInProgress && document()->isUndoRedoEnabled();
        };
        if (mayNormalise()) {
            // The line is noted as owed so that normalizeOwedLines can deal with it before the
            // delay ends. If the cursor is back on the line when the timer fires, normalizeBlock
            // leaves it alone while the editor has the focus.
            m_linesAwaitingNormaliser.insert(left);
            QTimer::singleShot(normaliseDelayMs, this, [this, left, mayNormalise] {
                m_linesAwaitingNormaliser.remove(left);
                if (mayNormalise())
                    normalizeLine(left);
            });
        }
    }
    m_lastCursorLine = current;

    if (m_matchBrackets)
        updateExtraSelections();
    else
        highlightCurrentLine();
}

// ---- document symbols

void CodeEditor::parseCurrentDocument()
{
    DocumentSymbols symbols = symbolScanner().symbols();
    m_documentVariables = std::move(symbols.variables);
    m_documentFunctions = std::move(symbols.functions);
    m_documentClasses = std::move(symbols.classes);
    m_functionLocals = std::move(symbols.functionLocals);
    m_functionParams = std::move(symbols.functionParams);
    m_normalizedLines.clear();
}

const DocumentSymbolScanner &CodeEditor::symbolScanner()
{
    // onContentsChange normally keeps the records in step with the document. A different number of
    // lines shows that they are not, and the whole text is read again.
    if (m_symbolScanner.lineCount() != document()->blockCount())
        m_symbolScanner.setText(document()->toPlainText());
    return m_symbolScanner;
}

QString CodeEditor::currentFunctionName()
{
    return symbolScanner().enclosingFunction(textCursor().blockNumber());
}

// The lines an edit touched get new records; the others keep theirs.
void CodeEditor::onContentsChange(int position, int removed, int added)
{
    Q_UNUSED(removed);
    const QTextBlock first = document()->findBlock(position);
    // The end of the change may lie past the last character, in which case the last block is
    // taken.
    QTextBlock last = document()->findBlock(position + added);
    if (!last.isValid())
        last = document()->lastBlock();
    const int newSpan = last.blockNumber() - first.blockNumber() + 1;
    // The old number of lines follows from how much the document has grown. Pressing Enter in a
    // document of 10 lines touches 2 blocks and gives 11, so 2 - 1 = 1 record is replaced by two;
    // joining two lines gives 1 + 1 = 2 records replaced by one.
    const int oldSpan = newSpan - (document()->blockCount() - m_symbolScanner.lineCount());
    // A negative span cannot come from records that match the document, so they are rebuilt from
    // the full text.
    if (!first.isValid() || oldSpan < 0) {
        m_symbolScanner.setText(document()->toPlainText());
        return;
    }
    QStringList lines;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        lines.append(block.text());
        if (block == last)
            break;
    }
    m_symbolScanner.replaceLines(first.blockNumber(), oldSpan, lines);
}

// ---- context menu

QMenu *CodeEditor::createContextMenu()
{
    auto *menu = new QMenu(this);
    const auto add = [menu](const QString &text, const QKeySequence &shortcut, bool enabled, auto slot) {
        QAction *action = menu->addAction(text);
        action->setShortcut(shortcut);
        action->setEnabled(enabled);
        // The menu is the context object of each connection, so the connections vanish with it.
        QObject::connect(action, &QAction::triggered, menu, slot);
        return action;
    };
    const bool hasSelection = textCursor().hasSelection();
    // Whether an entry is enabled is decided here and not updated later, which is why
    // contextMenuEvent builds a new menu every time.
    add(QStringLiteral("撤销(&U)"), QKeySequence::Undo, document()->isUndoAvailable(), [this] { undo(); });
    add(QStringLiteral("重做(&R)"), QKeySequence::Redo, document()->isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add(QStringLiteral("剪切(&T)"), QKeySequence::Cut, hasSelection, [this] { cut(); });
    add(QStringLiteral("复制(&C)"), QKeySequence::Copy, hasSelection, [this] { copy(); });
    add(QStringLiteral("粘贴(&P)"), QKeySequence::Paste, !QApplication::clipboard()->text().isEmpty(),
        [this] { paste(); });
    add(QStringLiteral("删除(&D)"), QKeySequence::Delete, hasSelection, [this] {
        QTextCursor cursor = textCursor();
        cursor.removeSelectedText();
    });
    menu->addSeparator();
    add(QStringLiteral("全选(&A)"), QKeySequence::SelectAll, !document()->isEmpty(), [this] { selectAll(); });
    menu->addSeparator();
    add(QStringLiteral("查找(&F)..."), QKeySequence::Find, true, [this] { emit findRequested(); });
    add(QStringLiteral("替换(&H)..."), QKeySequence::Replace, true, [this] { emit replaceRequested(); });
    menu->addSeparator();
    add(QStringLiteral("单行注释(&/)"), QKeySequence(QStringLiteral("Ctrl+/")), true,
        [this] { toggleComment(); });
    add(QStringLiteral("多行注释(&B)"), QKeySequence(QStringLiteral("Ctrl+Shift+/")), true,
        [this] { toggleComment(); });
    menu->addSeparator();
    add(QStringLiteral("切换书签(&M)"), QKeySequence(QStringLiteral("Ctrl+F2")), true,
        [this] { toggleBookmark(); });
    return menu;
}

void CodeEditor::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    // exec returns only after the menu has closed and the chosen action has run, so the menu can
    // be deleted next.
    menu->exec(event->globalPos());
    delete menu;
}

// ---- the line normaliser

bool CodeEditor::isKnownName(const QString &word)
{
    if (!m_autoCompleter)
        return false;
    const AutoCompleter &completer = *m_autoCompleter;
    const int sourceSize = completer.keywords().size() + completer.commandNames().size() +
                           completer.typeNames().size() + completer.componentTypeNames().size() +
                           completer.classMembers().size();
    // The cached set is rebuilt when the combined size of these lists differs from the last time,
    // or when forgetKnownNames has raised the flag.
    if (sourceSize != m_knownNamesSourceSize || m_projectNamesChanged) {
        m_knownNames.clear();
        for (const QStringList *words :
             {&completer.keywords(), &completer.commandNames(), &completer.typeNames(),
              &completer.constantNames(), &completer.componentTypeNames(), &completer.defaultMembers(),
              &completer.defaultEvents()}) {
            for (const QString &name : *words)
                m_knownNames.insert(name);
        }
        for (const QStringList &members : completer.classMembers()) {
            for (const QString &name : members)
                m_knownNames.insert(name);
        }
        // A name of the project is typed as it is, never as an abbreviation.
        for (const QStringList *names : {&m_projectFunctions, &m_projectGlobals, &m_componentNames}) {
            for (const QString &name : *names)
                m_knownNames.insert(name);
        }
        m_knownNamesSourceSize = sourceSize;
        m_projectNamesChanged = false;
        // Stored expansions were worked out against the previous set of names and go with it.
        m_expansions.clear();
    }
    // Variables and functions of the document change with every symbol scan, so they are looked up
    // directly and not kept in the cached set.
    return m_knownNames.contains(word) || completer.variableTypes().contains(word) ||
           completer.userFunctions().contains(word);
}

// Returns the full name for an abbreviation, or an empty string if the word is to stay as it is.
// The steps go from cheap to costly: the shape of the word, the known names, the stored expansions
// and finally the completer.
QString CodeEditor::expandTypedWord(const QString &word)
{
    if (!m_autoCompleter)
        return QString();
    // Only a word of two or more characters with a Latin letter can abbreviate a name; any other
    // needs no rescan of a long document to be left alone.
    const bool mayAbbreviate = word.size() >= 2 && std::any_of(word.begin(), word.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    });
    if (!mayAbbreviate)
        return QString();
    // Picks up names typed since the last pause, so that a variable just declared is not taken for
    // an abbreviation. Both this call and isKnownName may empty m_expansions, so they have to come
    // before the lookup in it.
    refreshDocumentSymbols();
    if (isKnownName(word))
        return QString();
    const auto known = m_expansions.constFind(word);
    if (known != m_expansions.constEnd())
        return *known;
    const QString expanded = m_autoCompleter->resolveMixedWord(word);
    // Every answer is stored, an empty one too, so a word is resolved once until the names change.
    m_expansions.insert(word, expanded);
    return expanded;
}

void CodeEditor::normalizeLine(int line)
{
    normalizeBlock(line, false);
}

// Rewrites one line and keeps the user's cursor in its place. A line is left alone if it is blank,
// unchanged since its last visit, inside a block comment or raw string, or still being edited.
// With focusLeaving set, the cursor's line counts as finished.
void CodeEditor::normalizeBlock(int line, bool focusLeaving)
{
    // The edit below sends text and cursor signals back into this class; the flag keeps them from
    // starting another rewrite.
    if (m_normalizing)
        return;
    const QTextBlock block = document()->findBlockByNumber(line);
    if (line < 0 || !block.isValid())
        return;
    const QString old = block.text();
    if (old.trimmed().isEmpty()) {
        m_normalizedLines.insert(line, old);
        return;
    }
    const auto stored = m_normalizedLines.constFind(line);
    if (stored != m_normalizedLines.constEnd() && *stored == old)
        return;
    // The line under the cursor is still being typed while the editor has the focus; changing it
    // would disturb the user.
    if (!focusLeaving && line == textCursor().blockNumber() && hasFocus())
        return;
    if (startsInsideCommentOrRawString(block)) {
        m_normalizedLines.insert(line, old);
        return;
    }

    m_normalizing = true;
    const LineNormaliser normaliser(m_tabWidth,
                                    [this](const QString &word) { return expandTypedWord(word); });
    const QString text = normaliser.normalise(old);
    if (text != old) {
        QTextCursor editorCursor = textCursor();
        const int blockStart = block.position();
        const int blockEnd = blockStart + old.size();
        const int delta = text.size() - old.size();
        // Maps an old position to the new text. If the block starts at 100 and grows from 10 to 13
        // characters, 90 stays, 120 becomes 123, and a position from 100 to 110 is mapped by
        // column.
        const auto moved = [&](int position) {
            if (position < blockStart)
                return position;
            if (position <= blockEnd)
                return blockStart + LineNormaliser::mappedColumn(old, text, position - blockStart);
            return position + delta;
        };
        // Both ends are mapped before the edit, because the editor's cursor moves as soon as the
        // text is replaced.
        const int anchor = moved(editorCursor.anchor());
        const int position = moved(editorCursor.position());
        const bool cursorInBlock =
            editorCursor.position() >= blockStart && editorCursor.position() <= blockEnd;

        QTextCursor edit(block);
        edit.beginEditBlock();
        // The selection stops before the block's separator, so the line is replaced without being
        // joined to the next one.
        edit.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        edit.insertText(text);
        edit.endEditBlock();

        // A plain cursor in another line is adjusted by Qt itself; only a cursor in this line or a
        // selection has to be put back.
        if (cursorInBlock || editorCursor.anchor() != editorCursor.position()) {
            QTextCursor restored(document());
            restored.setPosition(anchor);
            restored.setPosition(position, QTextCursor::KeepAnchor);
            setTextCursor(restored);
        }
    }
    // Recorded after the edit, because onTextChanged removes the entry of the cursor's line while
    // the edit runs. The flag is lowered last, so the cursor signals from setTextCursor schedule
    // nothing.
    m_normalizedLines.insert(line, text);
    m_normalizing = false;
}

// Does at once what the pending timers would do later, then treats the cursor's line as finished
// too. Nothing happens during an undo or redo, or while undo is switched off.
void CodeEditor::normalizeOwedLines()
{
    if (m_undoRedoInProgress || !document()->isUndoRedoEnabled())
        return;
    // The set is emptied first and the loop works on its own copy. Timers already started still
    // fire, but find the text equal to the recorded result and change nothing.
    const QSet<int> left = std::exchange(m_linesAwaitingNormaliser, {});
    for (const int line : left)
        normalizeLine(line);
    normalizeBlock(textCursor().blockNumber(), true);
}

void CodeEditor::normalizeAllLines()
{
    // The symbols are scanned once and then held. Otherwise each rewritten line would make them
    // stale, and the next word to expand would scan the whole document again.
    refreshDocumentSymbols();
    m_holdDocumentSymbols = true;
    const int count = document()->blockCount();
    for (int line = 0; line < count; ++line)
        normalizeLine(line);
    m_holdDocumentSymbols = false;
    // The rewrites may have changed names, so one scan is scheduled for after the pause.
    if (m_documentSymbolsStale)
        m_symbolTimer->start();
}

void CodeEditor::convertChinesePunctuation()
{
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const QString old = block.text();
    const QString text = LineNormaliser::convertPunctuation(old);
    if (text == old)
        return;
    const int column = cursor.positionInBlock();
    QTextCursor edit(block);
    edit.beginEditBlock();
    edit.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    edit.insertText(text);
    edit.endEditBlock();
    // The cursor returns to the same column, so the conversion has to keep the number of
    // characters before it. Any selection is dropped.
    cursor.setPosition(block.position() + column);
    setTextCursor(cursor);
}

// Returns whether the line uses a keyword as a name. With warn set it also tells the user, unless
// the latest warning had the same line and text; only that latest one is remembered.
bool CodeEditor::checkVariableNameOnLine(int line, bool warn)
{
    const QTextBlock block = document()->findBlockByNumber(line);
    if (line < 0 || !block.isValid())
        return false;
    const QString name = LineNormaliser::keywordUsedAsName(block.text());
    if (name.isEmpty())
        return false;
    if (!warn)
        return true;
    const QString message = QStringLiteral("“%1” 是关键字，不可以作为变量名使用。").arg(name);
    if (line == m_lastNameWarningLine && message == m_lastNameWarning)
        return true;
    // Stored before the presenter is called, since the default one opens a modal box that runs its
    // own event loop, and the same line could be checked again meanwhile.
    m_lastNameWarningLine = line;
    m_lastNameWarning = message;
    // An empty presenter turns the message off; the result is the same.
    if (m_warningPresenter)
        m_warningPresenter(QStringLiteral("变量名无效"), message);
    return true;
}
