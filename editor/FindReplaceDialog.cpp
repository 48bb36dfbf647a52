/*
 * Builds the find and replace window and runs its searches against one target editor. Every search
 * goes through collectMatches, which fills two parallel lists of start positions and lengths;
 * stepping, listing and replacing work from those lists and move the editor's cursor.
 * m_currentMatchIndex is the shared step position, with -1 meaning that no match has been visited
 * yet. The lists hold document positions, so they are dropped when the document changes under
 * them, and m_editing holds that back while the dialog itself writes a replacement.
 */
#include "FindReplaceDialog.h"

#include "CodeEditor.h"
#include "DarkStyle.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTableWidget>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// The font rule shared by the sheets below. The size is already filled in here, so the text that
// withFont inserts holds no %1 of its own.
const QString fontFragment =
    QStringLiteral("font-size: %1px; font-family: 'Microsoft YaHei UI', 'Segoe UI', sans-serif;").arg(13);

// Fills a sheet in two passes: DarkStyle::sheet gets the template with its names in braces, then
// %1 becomes the font rule. replace() handles every %1, which tableSheet needs because it carries
// the marker twice, for the table and for its header.
QString withFont(const char *sheet)
{
    return DarkStyle::sheet(QString::fromUtf8(sheet)).replace(QLatin1String("%1"), fontFragment);
}

const char *const labelSheet = "QLabel { color: {lightText}; %1 font-weight: 500; }";
const char *const lineEditSheet =
    "QLineEdit { background-color: {field}; border: 1px solid {findEdge}; "
    "border-radius: 6px; padding: 10px 14px;"
    " color: {text}; %1 selection-background-color: {selection}; }"
    " QLineEdit:focus { border: 2px solid {findAction}; background-color: {findFieldFocus}; }"
    " QLineEdit:hover { border-color: {findBorder}; background-color: {findFieldHover}; }"
    " QLineEdit::placeholder { color: {findPlaceholder}; }";
const char *const checkBoxSheet =
    "QCheckBox { color: {quietText}; %1 spacing: 8px; }"
    " QCheckBox:hover { color: {white}; }"
    " QCheckBox::indicator { width: 18px; height: 18px; border-radius: 4px; border: 2px solid {findBorder};"
    " background-color: {field}; }"
    " QCheckBox::indicator:hover { border-color: {findAction}; background-color: {findFieldFocus}; }"
    " QCheckBox::indicator:checked { background-color: {findAction}; border-color: {findAction};"
    " image: url(:/icons/checkbox_check.svg); }"
    " QCheckBox::indicator:checked:hover { background-color: {findActionHover}; border-color: "
    "{findActionHover}; }";
const char *const buttonSheet =
    "QPushButton { background-color: {frame}; border: 1px solid {findBorder}; border-radius: 6px; "
    "padding: 10px "
    "18px;"
    " color: {text}; %1 min-width: 90px; }"
    " QPushButton:hover { background-color: {findButtonHover}; border-color: {findEdgeHover}; }"
    " QPushButton:pressed { background-color: {field}; }"
    " QPushButton:disabled { background-color: {field}; color: {findPlaceholder}; border-color: {findEdge}; "
    "}";
const char *const findAllSheet =
    "QPushButton { background-color: {findAction}; border: none; border-radius: 6px; padding: 10px 22px;"
    " color: {white}; %1 font-weight: bold; min-width: 100px; }"
    " QPushButton:hover { background-color: {findActionHover}; }"
    " QPushButton:pressed { background-color: {findActionPressed}; }";
const char *const replaceAllSheet =
    "QPushButton { background-color: {replaceAction}; border: none; border-radius: 6px; padding: 10px 18px;"
    " color: {white}; %1 min-width: 90px; }"
    " QPushButton:hover { background-color: {replaceActionHover}; }"
    " QPushButton:pressed { background-color: {replaceActionPressed}; }";
const char *const statusStartSheet = "QLabel { color: {findStatus}; %1 padding: 6px 0; }";
const char *const tableSheet =
    "QTableWidget { background-color: {sunkenBase}; color: {lightText}; border: 1px solid {frame}; "
    "border-radius: 6px;"
    " outline: none; %1 }"
    " QTableWidget::item { padding: 8px 10px; border-bottom: 1px solid {field}; }"
    " QTableWidget::item:selected { background-color: {treeSelection}; color: {white}; }"
    " QTableWidget::item:hover { background-color: {treeHover}; }"
    " QTableWidget::item:alternate { background-color: {findTableAlternate}; }"
    " QHeaderView::section { background-color: {findFieldHover}; color: {lightText}; padding: 10px 8px; "
    "font-weight: bold;"
    " %1 border: none; border-bottom: 2px solid {findAction}; }"
    " QHeaderView::section:hover { background-color: {frame}; }"
    " QScrollBar:vertical { background-color: {sunkenBase}; width: 12px; border-radius: 6px; }"
    " QScrollBar::handle:vertical { background-color: {scrollHandle}; border-radius: 5px; min-height: "
    "30px; margin: "
    "2px; }"
    " QScrollBar::handle:vertical:hover { background-color: {scrollHandleHover}; }"
    " QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }";

struct SearchOptions
{
    QString text;
    bool caseSensitive = false;
    bool wholeWord = false;
    bool regex = false;
};

// Underscores and punctuation are not word characters here, so a whole-word search for max also
// finds it in max_size. Chinese characters count as letters, so 文本 inside 文本框 is no whole word.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber();
}

// A plain hit counts for a whole-word search when no letter or number touches it.
bool isWholeWord(const QString &text, int at, int length)
{
    // The ends of the text count as boundaries, and testing them first keeps at() inside the
    // string. For "cat" at 0 in "cats" the character at index 3 is a letter, so the hit is
    // refused.
    return (at == 0 || !isWordCharacter(text.at(at - 1))) &&
           (at + length >= text.size() || !isWordCharacter(text.at(at + length)));
}

// Makes the preview for the third table column. offset counts from the start of the untrimmed
// block, so the leading blanks are subtracted before it is used on the trimmed text. With 4
// leading blanks and a hit at offset 200, start is 200 - 4 - 40 = 156, which leaves 40 characters
// of context before the hit.
QString rowText(const QString &blockText, int offset)
{
    const QString trimmed = blockText.trimmed();
    if (trimmed.size() <= 120)
        return trimmed;
    int leading = 0;
    while (leading < blockText.size() && blockText.at(leading).isSpace())
        ++leading;
    // A hit within the first 40 characters would give a negative start, so the window then begins
    // at 0.
    const int start = qMax(0, offset - leading - 40);
    return QStringLiteral("...") + trimmed.mid(start, 100) + QStringLiteral("...");
}

QTableWidgetItem *centredItem(int value)
{
    auto *item = new QTableWidgetItem(QString::number(value));
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

FindReplaceDialog::FindReplaceDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("查找"));
    setMinimumSize(650, 280);
    resize(750, 350);
    setStyleSheet(DarkStyle::sheet(QStringLiteral("QDialog { background-color: {editorBackground}; border: "
                                                  "1px solid {frame}; border-radius: 8px; }")));
    setupUi();

    auto *escape = new QShortcut(QKeySequence(QStringLiteral("Escape")), this);
    connect(escape, &QShortcut::activated, this, &QDialog::close);
    auto *next = new QShortcut(QKeySequence(QStringLiteral("F3")), this);
    connect(next, &QShortcut::activated, this, &FindReplaceDialog::onFindNext);
    auto *previous = new QShortcut(QKeySequence(QStringLiteral("Shift+F3")), this);
    connect(previous, &QShortcut::activated, this, &FindReplaceDialog::onFindPrevious);
}

FindReplaceDialog::~FindReplaceDialog() = default;

// Widgets and row layouts are made without a parent. Adding the rows to the layout built on this
// dialog hands them to the dialog, which then deletes them; a widget left out of the rows would
// have no owner.
void FindReplaceDialog::setupUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);

    // A text row: its label, then the field stretching over the rest.
    const auto textRow = [](QLabel *label, QLineEdit *edit, const QString &placeholder) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        label->setMinimumWidth(50);
        label->setStyleSheet(withFont(labelSheet));
        edit->setMinimumHeight(40);
        edit->setPlaceholderText(placeholder);
        edit->setStyleSheet(withFont(lineEditSheet));
        row->addWidget(label);
        row->addWidget(edit, 1);
        return row;
    };
    m_findEdit = new QLineEdit;
    QHBoxLayout *findRow = textRow(new QLabel(QStringLiteral("查找:")), m_findEdit,
                                   QStringLiteral("输入要查找的内容... (支持正则表达式)"));
    m_replaceLabel = new QLabel(QStringLiteral("替换:"));
    m_replaceEdit = new QLineEdit;
    QHBoxLayout *replaceRow = textRow(m_replaceLabel, m_replaceEdit, QStringLiteral("输入替换后的内容..."));

    auto *optionsRow = new QHBoxLayout;
    optionsRow->setSpacing(24);
    m_caseSensitiveCheck = new QCheckBox(QStringLiteral("区分大小写 (Aa)"));
    m_wholeWordCheck = new QCheckBox(QStringLiteral("全字匹配 [ab]"));
    m_regexCheck = new QCheckBox(QStringLiteral("正则表达式 (.*)"));
    for (QCheckBox *check : {m_caseSensitiveCheck, m_wholeWordCheck, m_regexCheck}) {
        check->setStyleSheet(withFont(checkBoxSheet));
        optionsRow->addWidget(check);
    }
    optionsRow->addStretch();

    const auto button = [](const QString &text, const QString &toolTip, const char *sheet) {
        auto *result = new QPushButton(text);
        result->setToolTip(toolTip);
        result->setStyleSheet(withFont(sheet));
        return result;
    };
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(10);
    buttonRow->addStretch();
    m_findPrevButton =
        button(QStringLiteral("◀ 上一个"), QStringLiteral("查找上一个匹配项 (Shift+F3)"), buttonSheet);
    m_findNextButton =
        button(QStringLiteral("下一个 ▶"), QStringLiteral("查找下一个匹配项 (F3)"), buttonSheet);
    m_findAllButton = button(QStringLiteral("🔍 查找全部"), QStringLiteral("列出所有匹配项"), findAllSheet);
    auto *separator = new QFrame;
    separator->setFrameShape(QFrame::VLine);
    separator->setFixedWidth(1);
    separator->setStyleSheet(
        DarkStyle::sheet(QStringLiteral("QFrame { color: {findBorder}; margin: 0 8px; }")));
    m_replaceButton = button(QStringLiteral("替换"), QStringLiteral("替换当前选中的匹配项"), buttonSheet);
    // One edit block: a single undo takes every replacement back.
    m_replaceAllButton =
        button(QStringLiteral("全部替换"), QStringLiteral("替换所有匹配项（可撤销）"), replaceAllSheet);
    // The list names its type because the pointers are of different classes, from which a plain
    // braced list could not deduce one.
    for (QWidget *widget :
         std::initializer_list<QWidget *>{m_findPrevButton, m_findNextButton, m_findAllButton, separator,
                                          m_replaceButton, m_replaceAllButton})
        buttonRow->addWidget(widget);

    m_statusLabel = new QLabel;
    m_statusLabel->setStyleSheet(withFont(statusStartSheet));

    // onResultItemClicked reads the line number from column 0 and the column number from column 1,
    // so this order has to stay the same here, in onFindAll and there.
    m_resultsTable = new QTableWidget(0, 3);
    m_resultsTable->setHorizontalHeaderLabels(
        {QStringLiteral("行"), QStringLiteral("列"), QStringLiteral("匹配内容")});
    m_resultsTable->horizontalHeader()->setStretchLastSection(true);
    m_resultsTable->setColumnWidth(0, 55);
    m_resultsTable->setColumnWidth(1, 55);
    m_resultsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_resultsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells double as the data for onResultItemClicked, so the user must not be able to edit
    // them.
    m_resultsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_resultsTable->setAlternatingRowColors(true);
    m_resultsTable->verticalHeader()->hide();
    m_resultsTable->setShowGrid(false);
    m_resultsTable->setStyleSheet(withFont(tableSheet));
    // Hidden explicitly until onFindAll shows it; a child left alone would appear together with
    // the dialog.
    m_resultsTable->hide();

    layout->addLayout(findRow);
    layout->addLayout(replaceRow);
    layout->addLayout(optionsRow);
    layout->addLayout(buttonRow);
    layout->addWidget(m_statusLabel);
    layout->addWidget(m_resultsTable);

    connect(m_findNextButton, &QPushButton::clicked, this, &FindReplaceDialog::onFindNext);
    connect(m_findPrevButton, &QPushButton::clicked, this, &FindReplaceDialog::onFindPrevious);
    connect(m_findAllButton, &QPushButton::clicked, this, &FindReplaceDialog::onFindAll);
    connect(m_replaceButton, &QPushButton::clicked, this, &FindReplaceDialog::onReplace);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &FindReplaceDialog::onReplaceAll);
    connect(m_resultsTable, &QTableWidget::cellClicked, this, &FindReplaceDialog::onResultItemClicked);
    connect(m_resultsTable, &QTableWidget::cellDoubleClicked, this, &FindReplaceDialog::onResultItemClicked);
    connect(m_findEdit, &QLineEdit::textChanged, this, &FindReplaceDialog::onFindTextChanged);
    connect(m_findEdit, &QLineEdit::returnPressed, this, &FindReplaceDialog::onFindNext);
    connect(m_replaceEdit, &QLineEdit::returnPressed, this, &FindReplaceDialog::onReplace);
}

// Setting the same editor again keeps the matches and the step position. For another one the old
// document connection is cut first, since edits in the former editor would otherwise go on
// dropping the matches of the new one. A null editor leaves the dialog without a target and
// without a connection.
void FindReplaceDialog::setEditor(CodeEditor *editor)
{
    if (m_editor == editor)
        return;
    disconnect(m_documentConnection);
    m_editor = editor;
    forgetMatches();
    if (editor) {
        // The handle is stored because a lambda cannot be named in a later disconnect.
        m_documentConnection = connect(editor->document(), &QTextDocument::contentsChanged, this, [this] {
            if (!m_editing)
                forgetMatches();
        });
    }
}

// setText emits textChanged only when the text differs, so the matches are dropped explicitly to
// cover the same text being set again. Selecting it all lets the next keystroke replace it.
void FindReplaceDialog::prefillFindText(const QString &text)
{
    m_findEdit->setText(text);
    m_findEdit->selectAll();
    forgetMatches();
}

// The two lists change together, entry i of one belonging to entry i of the other. The index goes
// with them, because it means nothing without the list it counts in.
void FindReplaceDialog::forgetMatches()
{
    m_matchPositions.clear();
    m_matchLengths.clear();
    m_currentMatchIndex = -1;
}

// The matches of the former text no longer apply, so the next step searches anew. The old status
// goes too, except when the field was emptied or no editor is set.
void FindReplaceDialog::onFindTextChanged(const QString &text)
{
    forgetMatches();
    if (!text.isEmpty() && m_editor)
        m_statusLabel->clear();
}

void FindReplaceDialog::setStatus(const QString &text, StatusStyle style)
{
    // Indexed by the value of the enum, so the order has to follow StatusStyle: Success, Error,
    // Notice. A new style needs an entry here, or the index runs past the array.
    static const char *const colours[] = {"findFound", "findNotFound", "findWarning"};
    m_statusLabel->setText(text);
    m_statusLabel->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 13px; padding: 6px 0; }")
                                     .arg(DarkStyle::colour(QLatin1String(colours[int(style)])).name()));
}

void FindReplaceDialog::showTimeout()
{
    setStatus(QStringLiteral("⚠️ 正则表达式搜索超过 %1 毫秒，已停止，请简化表达式")
                  .arg(m_regexTimeBudgetMs),
              StatusStyle::Error);
}

// Searches block by block, so a match never crosses a block boundary and the positions come out in
// ascending order, which the binary search in onReplace relies on. It leaves m_currentMatchIndex
// alone except on a timeout, so a caller that needs a new index sets it itself. Done also covers a
// missing editor and an empty find text, both with empty lists.
FindReplaceDialog::Collected FindReplaceDialog::collectMatches()
{
    m_matchPositions.clear();
    m_matchLengths.clear();
    m_regexError.clear();
    if (!m_editor || m_findEdit->text().isEmpty())
        return Collected::Done;
    const QString text = m_findEdit->text();
    const bool caseSensitive = m_caseSensitiveCheck->isChecked();
    const QTextDocument *document = m_editor->document();

    // The whole-word box is not read in this mode; a pattern can state its own boundaries with \b.
    if (m_regexCheck->isChecked()) {
        // With this option \w, \d and \b follow Unicode, so \w also matches Chinese characters and
        // not just ASCII ones.
        QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
        if (!caseSensitive)
            options |= QRegularExpression::CaseInsensitiveOption;
        const QRegularExpression pattern(text, options);
        // The lists are still empty here, and the error text is kept for the callers that show it.
        if (!pattern.isValid()) {
            m_regexError = pattern.errorString();
            return Collected::InvalidPattern;
        }
        QElapsedTimer clock;
        clock.start();
        // Each block is matched as a text of its own, so ^ and $ stand for its start and end. A
        // pattern that can match nothing, such as a*, also yields matches of length 0.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            QRegularExpressionMatchIterator matches = pattern.globalMatch(block.text());
            while (matches.hasNext()) {
                const QRegularExpressionMatch match = matches.next();
                // capturedStart counts from the start of the block: a hit at 5 in a block that
                // begins at 40 is stored as 45.
                m_matchPositions.append(block.position() + match.capturedStart());
                m_matchLengths.append(match.capturedLength());
                if (clock.elapsed() > m_regexTimeBudgetMs)
                    break;
            }
            // The inner break leaves only the match loop, so the budget is tested again to end the
            // whole search. What was found so far is thrown away, so that a part is not taken for
            // the full result.
            if (clock.elapsed() > m_regexTimeBudgetMs) {
                forgetMatches();
                return Collected::TimedOut;
            }
        }
        return Collected::Done;
    }

    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool wholeWord = m_wholeWordCheck->isChecked();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString blockText = block.text();
        int at = blockText.indexOf(text, 0, sensitivity);
        while (at >= 0) {
            // A refused hit moves the search on by one character, not by its length, because a
            // valid hit may overlap it. Searching "a a" in "ba a a" refuses the hit at 1, which
            // touches the b, and accepts the one at 3; a jump of 3 would have missed it.
            if (wholeWord && !isWholeWord(blockText, at, text.size())) {
                at = blockText.indexOf(text, at + 1, sensitivity);
                continue;
            }
            m_matchPositions.append(block.position() + at);
            m_matchLengths.append(text.size());
            // An accepted hit is skipped whole, so plain matches never overlap and can be replaced
            // one by one: "aa" in "aaaa" gives 0 and 2, not 0, 1 and 2.
            at = blockText.indexOf(text, at + text.size(), sensitivity);
        }
    }
    return Collected::Done;
}

// Expects a target editor, which the callers check. The document counts a closing paragraph
// separator, so the last cursor position is characterCount() - 1. Both ends are clamped to it
// because a table row can be older than the text and point past its end.
void FindReplaceDialog::selectRange(int position, int length)
{
    QTextCursor cursor = m_editor->textCursor();
    const int end = m_editor->document()->characterCount() - 1;
    cursor.setPosition(qBound(0, position, end));
    cursor.setPosition(qBound(0, position + length, end), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
    m_editor->centerCursor();
    m_editor->setFocus();
}

// Selects one match and reports its place counted from 1, so index 2 of 7 matches reads 3/7. An
// index outside the lists does nothing.
void FindReplaceDialog::selectMatch(int index)
{
    if (m_matchPositions.isEmpty() || !m_editor || index < 0 || index >= m_matchPositions.size())
        return;
    selectRange(m_matchPositions.at(index), m_matchLengths.at(index));
    setStatus(QStringLiteral("✓ 第 %1/%2 个匹配").arg(index + 1).arg(m_matchPositions.size()),
              StatusStyle::Success);
}

// Shared start of both stepping slots. An existing list is reused, so stepping costs no new search
// until something has dropped it.
bool FindReplaceDialog::haveMatchesToStep()
{
    if (!m_editor || m_findEdit->text().isEmpty())
        return false;
    if (m_matchPositions.isEmpty() && collectMatches() == Collected::TimedOut) {
        showTimeout();
        return false;
    }
    if (m_matchPositions.isEmpty()) {
        setStatus(QStringLiteral("⚠️ 未找到匹配项"), StatusStyle::Error);
        return false;
    }
    return true;
}

void FindReplaceDialog::onFindNext()
{
    if (!haveMatchesToStep())
        return;
    // With 3 matches, index 2 becomes 3 and wraps to 0, while the -1 of a fresh list becomes 0
    // directly.
    m_currentMatchIndex = m_currentMatchIndex + 1;
    if (m_currentMatchIndex >= m_matchPositions.size() || m_currentMatchIndex < 0)
        m_currentMatchIndex = 0;
    selectMatch(m_currentMatchIndex);
}

void FindReplaceDialog::onFindPrevious()
{
    if (!haveMatchesToStep())
        return;
    const int count = m_matchPositions.size();
    // An index left past the end by an older table row counts as standing after the last match.
    m_currentMatchIndex = qMin(m_currentMatchIndex, count) - 1;
    // Both -1 and 0 fall below zero above and wrap to the last match. With 3 matches, an index of
    // 9 is first cut to 3 and then becomes 2.
    if (m_currentMatchIndex < 0)
        m_currentMatchIndex = count - 1;
    selectMatch(m_currentMatchIndex);
}

// Row i shows match i, a pairing that onResultItemClicked uses for the length and the step
// position. The rows are cleared before the search, so those of an earlier one do not stay when
// this one fails.
void FindReplaceDialog::onFindAll()
{
    if (!m_editor || m_findEdit->text().isEmpty()) {
        setStatus(QStringLiteral("⚠️ 请输入查找内容"), StatusStyle::Error);
        return;
    }
    m_resultsTable->setRowCount(0);
    m_resultsTable->show();
    const Collected collected = collectMatches();
    m_currentMatchIndex = -1;
    if (collected == Collected::InvalidPattern) {
        setStatus(QStringLiteral("❌ 正则表达式无效: ") + m_regexError, StatusStyle::Error);
        return;
    }
    if (collected == Collected::TimedOut) {
        m_resultsTable->hide();
        showTimeout();
        return;
    }

    // Only the table is capped; the lists keep every match for stepping and for the count. With
    // 7200 matches there are 5000 rows and a notice naming both numbers.
    const int rows = qMin(int(m_matchPositions.size()), maxResultRows);
    const QTextDocument *document = m_editor->document();
    // Painting is held back while the cells are filled and has to be switched on again before the
    // returns below.
    m_resultsTable->setUpdatesEnabled(false);
    m_resultsTable->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        // The document position is turned back into a block and an offset. Both are shown counting
        // from 1, which onResultItemClicked undoes.
        const QTextBlock block = document->findBlock(m_matchPositions.at(row));
        const int offset = m_matchPositions.at(row) - block.position();
        m_resultsTable->setItem(row, 0, centredItem(block.blockNumber() + 1));
        m_resultsTable->setItem(row, 1, centredItem(offset + 1));
        m_resultsTable->setItem(row, 2, new QTableWidgetItem(rowText(block.text(), offset)));
    }
    m_resultsTable->setUpdatesEnabled(true);

    if (rows == 0) {
        setStatus(QStringLiteral("⚠️ 未找到匹配项"), StatusStyle::Error);
        m_resultsTable->hide();
        return;
    }
    if (rows < m_matchPositions.size()) {
        setStatus(QStringLiteral("✓ 找到 %1 处匹配，仅列出前 %2 处").arg(m_matchPositions.size()).arg(rows),
                  StatusStyle::Notice);
    } else {
        setStatus(QStringLiteral("✓ 找到 %1 处匹配").arg(rows), StatusStyle::Success);
    }
    // Makes room for the table in a low window; one that is already 450 or higher keeps its size.
    if (height() < 450)
        resize(width(), 500);
}

// Finds the place from the row's own cells and not from m_matchPositions, because an edit may have
// emptied the lists while the rows are still shown. Column 5 in a block that begins at 40 gives 40
// + 5 - 1 = 44.
void FindReplaceDialog::onResultItemClicked(int row, int column)
{
    Q_UNUSED(column);
    if (!m_editor || row < 0 || row >= m_resultsTable->rowCount())
        return;
    const int line = m_resultsTable->item(row, 0)->text().toInt();
    const int columnNumber = m_resultsTable->item(row, 1)->text().toInt();
    const QTextBlock block = m_editor->document()->findBlockByNumber(line - 1);
    // The text may have fewer lines now than when the row was made.
    if (!block.isValid())
        return;
    // When the lists hold no entry for the row, the length of the find text takes the place of the
    // match length.
    const int length = row < m_matchLengths.size() ? m_matchLengths.at(row) : m_findEdit->text().size();
    selectRange(block.position() + columnNumber - 1, length);
    // Stepping goes on from the clicked row. A later search may find fewer matches than the table
    // has rows, so both stepping slots handle an index past the end.
    m_currentMatchIndex = row;
}

bool FindReplaceDialog::collectedForReplace()
{
    switch (collectMatches()) {
    case Collected::Done:
        return true;
    case Collected::InvalidPattern:
        setStatus(QStringLiteral("❌ 正则表达式无效: ") + m_regexError, StatusStyle::Error);
        return false;
    case Collected::TimedOut:
        showTimeout();
        return false;
    }
    return false;
}

// Replaces the selection only when it is exactly a match under the current options. The matches
// are collected anew first, so the comparison uses the text and the check boxes as they are now.
void FindReplaceDialog::onReplace()
{
    if (!m_editor || !collectedForReplace())
        return;
    QTextCursor cursor = m_editor->textCursor();
    int matched = -1;
    for (int i = 0; i < m_matchPositions.size(); ++i) {
        if (m_matchPositions.at(i) == cursor.selectionStart() &&
            m_matchPositions.at(i) + m_matchLengths.at(i) == cursor.selectionEnd()) {
            matched = i;
            break;
        }
    }
    // hasSelection also shuts out a match of length 0 at a bare cursor, for which the start and
    // the end agree in the loop above.
    if (matched < 0 || !cursor.hasSelection()) {
        setStatus(QStringLiteral("⚠️ 选中的内容不是匹配项，未替换"), StatusStyle::Error);
        m_currentMatchIndex = qMin(m_currentMatchIndex, int(m_matchPositions.size()) - 1);
        return;
    }
    // The insertion makes the document report a change at once; the flag keeps that from running
    // forgetMatches in the middle of this method.
    m_editing = true;
    // Typing over the selection removes it and leaves the cursor behind the new text. The
    // replacement goes in literally, also for a regular expression, so \1 stays \1.
    cursor.insertText(m_replaceEdit->text());
    m_editor->setTextCursor(cursor);
    m_editing = false;
    setStatus(QStringLiteral("✓ 已替换"), StatusStyle::Success);

    collectMatches();
    // Find Next goes on with the first match after the replaced text.
    const int after = cursor.position();
    // The index is set one before the match that was found, because onFindNext adds one. With
    // matches at 3, 20 and 31 and the cursor at 12, lower_bound gives 1, 0 is stored and Find Next
    // selects 20. With no match after the cursor the last index is stored, and Find Next wraps to
    // the first.
    m_currentMatchIndex = int(std::lower_bound(m_matchPositions.begin(), m_matchPositions.end(), after) -
                              m_matchPositions.begin()) -
                          1;
}

// Replaces exactly the matches of one search, so a replacement that contains the find text is not
// searched again: turning a into aa doubles each a once.
void FindReplaceDialog::onReplaceAll()
{
    if (!m_editor)
        return;
    QTextCursor start = m_editor->textCursor();
    start.movePosition(QTextCursor::Start);
    m_editor->setTextCursor(start);

    if (!collectedForReplace())
        return;
    const QString replacement = m_replaceEdit->text();
    const int count = m_matchPositions.size();
    m_editing = true;
    QTextCursor edit(m_editor->document());
    // The document reports its change when the edit block ends, so m_editing stays true until
    // after endEditBlock.
    edit.beginEditBlock();
    // From the last match back, so that the positions still to replace do not move.
    for (int i = count - 1; i >= 0; --i) {
        // The selection covers the match and insertText replaces it. A match of length 0 selects
        // nothing, and the text is only inserted.
        edit.setPosition(m_matchPositions.at(i));
        edit.setPosition(m_matchPositions.at(i) + m_matchLengths.at(i), QTextCursor::KeepAnchor);
        edit.insertText(replacement);
    }
    edit.endEditBlock();
    m_editing = false;

    setStatus(QStringLiteral("✓ 已替换 %1 处").arg(count), StatusStyle::Success);
    forgetMatches();
    // A listing on show describes the old text, so it is built again. isHidden reads the table's
    // own flag, whereas isVisible would also be false when just the dialog is closed.
    if (!m_resultsTable->isHidden())
        onFindAll();
}
