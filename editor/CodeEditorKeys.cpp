// The editor's typing aids: block indent and unindent, keyword templates on Tab and on Return,
// indentation carried to the new line, paired brackets and quotes, typing over a closing
// character, F1 help on the command under the cursor, and the refresh of the completion popup and
// the parameter hint after a key.

#include "CodeEditor.h"
#include "CompletionTables.h"
#include "DocumentSymbols.h"
#include "SourceRegions.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

namespace {

// %1 is the inner indentation (W+T) and %2 the line's own (W); in the nested rows %1 is W+T, %2
// W+2T and %3 W; %i is a loop's counter (loopCounterName). The offset counts from the start of the
// inserted text; -1 leaves the cursor at its end.
struct TabTemplate
{
    const char *word;
    const char *text;
    int offset;
    int selected;
    bool nested;
};

const TabTemplate tabTemplates[] = {
    {"函数", "函数 函数名(整数 参数1, 整数 参数2) 整数 {\n%1返回(0)\n%2}", 3, 3, false},
    {"过程", "函数 过程名() {\n%1\n%2}", 3, 3, false},
    {"子程序", "函数 过程名() {\n%1\n%2}", 3, 3, false},
    {"如果", "如果 (条件) {\n%1\n%2} 否则 {\n%1\n%2}", 4, 2, false},
    {"如果否则", "如果 (条件) {\n%1\n%2} 否则 {\n%1\n%2}", 4, 2, false},
    {"否则", "否则 {\n%1\n%2}", -1, 0, false},
    {"否则如果", "否则如果 (条件) {\n%1\n%2}", 6, 2, false},
    {"循环", "整数 %i = 0\n%2循环 (%i, 10) {\n%1\n%2}", -1, 0, false},
    {"当", "当 (条件) {\n%1\n%2}", 3, 2, false},
    {"计次循环", "计次循环 (整数 %i = 0; %i < 10; %i++) {\n%1\n%2}", -1, 0, false},
    {"遍历", "整数 索引 = 0\n%2通用 元素 = \"\"\n%2遍历(数组名, 索引, 元素) {\n%1\n%2}", -1, 0, false},
    {"选择", "选择 (变量) {\n%1\"值1\": {\n%2// 代码\n%1}\n%1\"#\": {\n%2// 默认代码\n%1}\n%3}", 4, 2, true},
    {"类", "类 类名 {\n%1公开:\n%2// 公开成员\n%1私有:\n%2// 私有成员\n%3}", 2, 2, true},
    {"整数", "整数 变量名 = 0", 3, 3, false},
    {"小数", "小数 变量名 = 0.0", 3, 3, false},
    {"文本", "文本 变量名 = \"\"", 3, 3, false},
    {"逻辑", "逻辑 变量名 = 真", 3, 3, false},
    {"数组", "数组 数组名[] = []", 3, 3, false},
    {"变量", "变量 变量名 = 值", 3, 3, false},
    {"返回", "返回 值", 3, 1, false},
    {"跳出", "跳出", -1, 0, false},
    {"继续", "继续", -1, 0, false},
    {"弹窗", "弹窗(\"内容\")", 4, 2, false},
    {"输出", "输出(内容)", 3, 2, false},
    {"信息框", "信息框(\"标题\", \"内容\", #信息)", 5, 2, false},
};

// The whole line is replaced; %1 is W, %2 W+T, %3 W+2T, %i a loop's counter. Afterwards the cursor goes between the
// first "(" and ")", to the line's very start, or onto the first occurrence of the given word.
enum class EnterCursor { InParentheses, LineStart, SelectWord };

struct EnterTemplate
{
    const char *line;
    const char *text;
    EnterCursor cursor;
    const char *word;
};

const EnterTemplate enterTemplates[] = {
    {"如果", "%1如果 () {\n%2\n%1} 否则 {\n%2\n%1}", EnterCursor::InParentheses, nullptr},
    {"否则如果", "%1否则如果 () {\n%2\n%1}", EnterCursor::InParentheses, nullptr},
    {"循环", "%1整数 %i = 0\n%1循环 (%i, 10) {\n%2\n%1}", EnterCursor::SelectWord, "10"},
    {"计次循环", "%1计次循环 (整数 %i = 0; %i < 10; %i++) {\n%2\n%1}", EnterCursor::LineStart, nullptr},
    {"遍历", "%1遍历 (数组名, %i, 元素) {\n%2\n%1}", EnterCursor::SelectWord, "数组名"},
    {"选择", "%1选择 () {\n%2\"值1\": {\n%3\n%2}\n%2\"#\": {\n%3\n%2}\n%1}", EnterCursor::InParentheses, nullptr},
    {"函数", "%1函数 名称() {\n%2\n%1}", EnterCursor::SelectWord, "名称"},
    {"类", "%1类 名称 {\n%2公开:\n%3\n%2私有:\n%3\n%1}", EnterCursor::SelectWord, "名称"},
};

QString spaces(int count)
{
    return QString(count, QLatin1Char(' '));
}

// Fills the placeholders %1, %2, ... of a template, every occurrence of one with the same text. A
// template may use fewer placeholders than it is given; the fills are blanks, so they hold none.
QString fillTemplate(const char *templateText, const QStringList &fills)
{
    QString text = QString::fromUtf8(templateText);
    for (int i = fills.size(); i >= 1; --i)
        text.replace(QLatin1Char('%') + QString::number(i), fills.at(i - 1));
    return text;
}

// A template with its loop counter, when it has one, named: the first name of i, j, k, ... that the
// function the cursor is in does not use, so a second loop in a function, or one inside another
// loop, neither redeclares nor changes a counter.
QString withLoopCounter(const QString &text, const QTextCursor &cursor, const DocumentSymbolScanner &scanner)
{
    const QString placeholder = QStringLiteral("%i");
    if (!text.contains(placeholder))
        return text;
    const QTextDocument *document = cursor.document();
    int first = 0;
    int last = document->blockCount() - 1;
    scanner.enclosingFunctionLines(cursor.blockNumber(), &first, &last);
    QString scope;
    for (QTextBlock block = document->findBlockByNumber(first); block.isValid() && block.blockNumber() <= last;
         block = block.next())
        scope += block.text() + QLatin1Char('\n');
    QString filled = text;
    return filled.replace(placeholder, CompletionTables::loopCounterName(scope));
}

// Selects from the start of the first block to the end of the last.
void selectBlocks(QTextCursor &cursor, const QTextBlock &first, const QTextBlock &last)
{
    cursor.setPosition(first.position());
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
}

} // namespace

int CodeEditor::indentationWidth(const QString &line) const
{
    int width = 0;
    for (const QChar c : line) {
        if (c == QLatin1Char(' '))
            width += 1;
        else if (c == QLatin1Char('\t'))
            width += m_tabWidth;
        else
            break;
    }
    return width;
}

QString CodeEditor::indentationUnit() const
{
    return m_indentWithSpaces ? spaces(m_tabWidth) : QStringLiteral("\t");
}

void CodeEditor::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // The open popup takes these keys itself: it accepts its current row or closes.
    if (m_completer && m_completer->popup()->isVisible() &&
        (key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return ||
         key == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    if (event == QKeySequence::Undo || event == QKeySequence::Redo) {
        m_undoRedoInProgress = true;
        QPlainTextEdit::keyPressEvent(event);
        m_undoRedoInProgress = false;
        m_lastCursorLine = textCursor().blockNumber();
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (key == Qt::Key_Tab && !shift) {
        if (textCursor().hasSelection())
            indentSelectedBlocks();
        else
            insertTabOrTemplate();
        return;
    }
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && shift)) {
        unindentBlocks();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QTimer::singleShot(0, this, &CodeEditor::runDiagnostics);
        checkVariableNameOnLine(textCursor().blockNumber(), true);
        hideParamHint();
        insertLineBreakOrTemplate();
        return;
    }
    if (key == Qt::Key_Escape)
        hideParamHint();
    if (key == Qt::Key_F1) {
        const QString name = commandNameAtCursor();
        if (!name.isEmpty()) {
            emit commandAtCursor(name);
            emit commandHelpRequested(name);
        }
        return;
    }
    // A modifier pressed on its own changes nothing worth a new list; the popup would otherwise
    // open on the Shift of Shift+Tab and take the Tab.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
        key == Qt::Key_AltGr) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    if (typed == QLatin1String(")") || typed == QStringLiteral("）"))
        hideParamHint();
    if (!typed.isEmpty() && typeBracketOrQuote(typed.at(0))) {
        // The list still offers the word before the bracket: left open, it would take the next
        // Return and put its row over that many characters before the cursor, bracket and all.
        updateCompletions();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
    if (typed == QLatin1String(",") || typed == QStringLiteral("，") || typed == QLatin1String("(") ||
        typed == QStringLiteral("（"))
        updateParamHint();
    updateCompletions();
}

void CodeEditor::indentSelectedBlocks()
{
    QTextCursor cursor = textCursor();
    const QTextBlock first = document()->findBlock(cursor.selectionStart());
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    cursor.beginEditBlock();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        QTextCursor(block).insertText(indentationUnit());
        if (block == last)
            break;
    }
    cursor.endEditBlock();
    selectBlocks(cursor, first, last);
    setTextCursor(cursor);
}

void CodeEditor::unindentBlocks()
{
    QTextCursor cursor = textCursor();
    const QTextBlock first = document()->findBlock(cursor.selectionStart());
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    cursor.beginEditBlock();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const QString text = block.text();
        int remove = 0;
        if (text.startsWith(QLatin1Char('\t'))) {
            remove = 1;
        } else {
            while (remove < m_tabWidth && remove < text.size() && text.at(remove) == QLatin1Char(' '))
                ++remove;
        }
        if (remove > 0) {
            QTextCursor edit(block);
            edit.setPosition(block.position() + remove, QTextCursor::KeepAnchor);
            edit.removeSelectedText();
        }
        if (block == last)
            break;
    }
    cursor.endEditBlock();
    selectBlocks(cursor, first, last);
    setTextCursor(cursor);
}

void CodeEditor::insertTabOrTemplate()
{
    QTextCursor cursor = textCursor();
    const QString line = cursor.block().text();
    if (line.left(cursor.positionInBlock()).trimmed().isEmpty()) {
        cursor.insertText(indentationUnit());
        setTextCursor(cursor);
        return;
    }
    QTextCursor word = cursor;
    word.select(QTextCursor::WordUnderCursor);
    const QString selected = word.selectedText();
    for (const TabTemplate &row : tabTemplates) {
        if (selected != QString::fromUtf8(row.word))
            continue;
        const int own = indentationWidth(line);
        const int step = m_tabWidth;
        const QString filled = row.nested
                                   ? fillTemplate(row.text, {spaces(own + step), spaces(own + 2 * step), spaces(own)})
                                   : fillTemplate(row.text, {spaces(own + step), spaces(own)});
        const QString text = withLoopCounter(filled, cursor, symbolScanner());
        const int start = word.selectionStart();
        word.insertText(text);
        if (row.offset >= 0) {
            word.setPosition(start + row.offset);
            word.setPosition(start + row.offset + row.selected, QTextCursor::KeepAnchor);
        }
        setTextCursor(word);
        return;
    }
    cursor.insertText(indentationUnit());
    setTextCursor(cursor);
}

void CodeEditor::insertLineBreakOrTemplate()
{
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const QString line = block.text();
    const QString trimmed = line.trimmed();
    const int own = indentationWidth(line);
    for (const EnterTemplate &row : enterTemplates) {
        if (trimmed != QString::fromUtf8(row.line))
            continue;
        const QString text = withLoopCounter(
            fillTemplate(row.text, {spaces(own), spaces(own + m_tabWidth), spaces(own + 2 * m_tabWidth)}), cursor,
            symbolScanner());
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + line.size(), QTextCursor::KeepAnchor);
        const int start = block.position();
        cursor.insertText(text);
        const QString firstLine = text.section(QLatin1Char('\n'), 0, 0);
        switch (row.cursor) {
        case EnterCursor::InParentheses:
            cursor.setPosition(start + firstLine.indexOf(QLatin1Char('(')) + 1);
            break;
        case EnterCursor::LineStart:
            cursor.setPosition(start);
            break;
        case EnterCursor::SelectWord: {
            const QString word = QString::fromUtf8(row.word);
            const int at = start + text.indexOf(word);
            cursor.setPosition(at);
            cursor.setPosition(at + word.size(), QTextCursor::KeepAnchor);
            break;
        }
        }
        setTextCursor(cursor);
        return;
    }
    const bool opensBlock = trimmed.endsWith(QLatin1Char('{')) || trimmed.endsWith(QLatin1Char(':'));
    cursor.insertText(QLatin1Char('\n') + spaces(own + (opensBlock ? m_tabWidth : 0)));
    setTextCursor(cursor);
}

bool CodeEditor::typeBracketOrQuote(QChar typed)
{
    QTextCursor cursor = textCursor();
    const QString line = cursor.block().text();
    const int position = cursor.positionInBlock();
    const bool inString = SourceRegions::read(line).cursorInString(position);
    static const QString openers = QStringLiteral("([{\"");
    static const QString closers = QStringLiteral(")]}\"");
    const int opener = openers.indexOf(typed);
    if (opener >= 0 && !inString) {
        cursor.insertText(QString(typed) + closers.at(opener));
        cursor.movePosition(QTextCursor::Left);
        setTextCursor(cursor);
        if (typed == QLatin1Char('('))
            updateParamHint();
        return true;
    }
    const QChar next = position < line.size() ? line.at(position) : QChar();
    const bool closes = closers.contains(typed) && typed == next &&
                        (typed != QLatin1Char('"') || inString);
    if (closes) {
        cursor.movePosition(QTextCursor::Right);
        setTextCursor(cursor);
        if (typed == QLatin1Char(')'))
            hideParamHint();
        return true;
    }
    return false;
}
