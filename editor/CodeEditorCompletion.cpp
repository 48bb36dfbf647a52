// The completion popup of the editor: its setup, what it offers after each keystroke, and the
// insertion of a chosen row.

#include "CodeEditor.h"

#include "AutoCompleter.h"
#include "CompletionDelegate.h"
#include "CompletionTables.h"
#include "EditorNameLists.h"
#include "LanguageVocabulary.h"
#include "PinyinIndex.h"
#include "SourceRegions.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QListView>
#include <QtMath>
#include <QVector>

#include <algorithm>
#include <limits>
#include <QStyle>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>

namespace {

// Names that get "()" on insertion although their row carries no call marker.
const QStringList &parenthesisCommandNames()
{
    // Built on the first call and shared afterwards. insertCompletion compares the bare name with
    // these entries exactly, so a command absent from this list gets its brackets just when its
    // row carries a call marker or the document declares a function of that name.
    static const QStringList names{
        "弹窗",     "输出",         "输入",       "信息框",       "警告框",     "询问框",     "取当前时间", "取时间戳",
        "延时",     "格式化时间",   "文本长度",   "取长度",       "数组长度",   "取数组长度", "取子文本",   "文本替换",
        "文本查找", "文本分割",     "文本合并",   "去首尾空",     "转大写",     "转小写",     "到整数",     "到小数",
        "到文本",   "到逻辑",       "取绝对值",   "取最大值",     "取最小值",   "四舍五入",   "取随机数",   "随机数",
        "取整",     "取余",         "取文本",     "设置文本",     "确认框",     "错误框",     "提示框",     "读文件",
        "写文件",   "追加文件",     "删除文件",   "复制文件",     "移动文件",   "重命名文件", "文件存在",   "目录存在",
        "取文件大小", "取文件名",   "取文件扩展名", "取目录路径", "合并路径",   "规范路径",   "创建目录",   "删除目录",
        "取文件列表", "取子目录列表", "读文件行", "写文件行",     "取文件修改时间", "取文件创建时间", "取文件属性", "是否只读",
        "设置只读", "是否隐藏",     "设置隐藏",   "取当前目录",   "设置当前目录", "取程序目录", "取临时目录", "取桌面路径",
        "取文档路径", "读二进制文件", "写二进制文件", "格式化文件大小", "截取文本", "查找文本", "替换文本", "显示",
        "隐藏",     "启用",         "禁用",
    };
    return names;
}

// Characters that end a typed word although the Unicode tables call some of them letters.
const QString &completionStopChars()
{
    static const QString characters = QStringLiteral("，。、；：？！（）【】｛｝''·「」『』〔〕〈〉《》　");
    return characters;
}

// updateCompletions walks left from the cursor while this holds, so it decides where the typed
// prefix begins. "#" counts as part of a word because a prefix starting with it selects the
// constant list. "." does not count: after "对象.文" the prefix is "文".
bool isTypedWordCharacter(QChar c)
{
    // This test has to come before the letter test below, which would otherwise let through a stop
    // character that Unicode classes as a letter.
    if (completionStopChars().contains(c))
        return false;
    const ushort u = c.unicode();
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#') ||
           (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF);
}

bool isWindowName(const QString &name)
{
    // The main window must match in full, while the others match by their beginning: "窗口2" is a
    // window name, "主窗口2" and "我的窗口" are not.
    return name == QStringLiteral("主窗口") || name.startsWith(QStringLiteral("窗口"));
}

// The English type word under which the completion sources keep a component's members, from the
// Chinese type its name begins with.
QString memberTypeForName(const QString &name, bool windowTest)
{
    // Callers pass false where a window is already ruled out or handled: for the part after "主窗口."
    // and for an object that has failed isWindowName. The partly typed member branch passes true,
    // so that "主窗口.标" looks among the members of "Window".
    if (windowTest && isWindowName(name))
        return QStringLiteral("Window");
    // No entry is the beginning of another, so the order of the rows does not matter now: "富文本框1"
    // does not begin with "文本框". If a shorter prefix of an existing entry is added, it must stand
    // after the longer one, because the first match wins.
    static const QList<QPair<QString, QString>> prefixes{
        {"按钮", "Button"},     {"标签", "Label"},          {"超级文本框", "VirtualTextBox"},
        {"富文本框", "RichEdit"}, {"多行文本框", "TextArea"}, {"文本框", "TextBox"},
        {"复选框", "CheckBox"}, {"单选", "RadioButton"},    {"下拉", "ComboBox"},
        {"列表框", "ListBox"},  {"进度条", "ProgressBar"},  {"滑块", "Slider"},
        {"分组框", "GroupBox"}, {"面板", "Panel"},          {"选项卡", "TabWidget"},
        {"列表视图", "ListView"}, {"树形视图", "TreeView"},
    };
    for (const auto &row : prefixes) {
        if (name.startsWith(row.first))
            return row.second;
    }
    // The result is not empty for any name, so callers can look it up directly. A name with no
    // known beginning is handled as "Generic", which has its own row in editorTypeMembers.
    return QStringLiteral("Generic");
}

const QStringList &genericMemberNames()
{
    static const QStringList names{"名称",   "句柄",     "左边",   "顶边",     "宽度",     "高度",     "可见",    "启用",
                                   "背景色", "背景颜色", "前景色", "文字颜色", "字体名称", "字体大小", "提示文本"};
    return names;
}

// The editor's own member names per type word, offered after "object." besides the sources'.
QStringList editorTypeMembers(const QString &typeWord)
{
    // The keys must be spelled exactly as memberTypeForName returns them. Entries are shown as
    // written, so one that ends in "()" appears with its brackets in the popup.
    static const QMap<QString, QStringList> table{
        {"Button", {"文本", "标题", "图标", "按钮类型", "注释文本", "下拉菜单", "单击", "设置焦点", "刷新", "设置注释",
                    "取注释", "设置下拉菜单", "显示下拉菜单"}},
        {"Label", {"文本", "标题", "对齐", "自动大小", "边框样式"}},
        {"TextBox", {"文本", "内容", "只读", "密码模式", "密码字符", "最大长度", "占位文本", "对齐", "大小写",
                     "边框样式", "提示横幅", "横幅始终显示", "清空", "全选", "复制", "剪切", "粘贴", "撤销",
                     "设置焦点", "选择文本", "显示气球提示", "隐藏气球提示", "设置提示横幅"}},
        {"TextArea", {"文本", "内容", "追加内容", "总行数", "只读", "滚动条", "清空", "滚动到底部", "滚动到顶部",
                      "全选", "复制", "剪切", "粘贴", "撤销", "设置焦点", "取行数", "取行文本", "跳转行", "选择文本"}},
        {"RichEdit", {"文本", "内容", "追加内容", "总行数", "只读", "加载文件()", "加载RTF()", "清空()",
                      "滚动到底部()", "滚动到顶部()", "跳转行()", "查找()", "高亮行()", "清除高亮()", "取行数()"}},
        {"VirtualTextBox", {"文本", "内容", "追加内容", "总行数", "只读", "清空()", "滚动到底部()", "滚动到顶部()",
                            "跳转行()", "查找()", "查找下一个()", "查找上一个()", "显示行号()", "高亮行()",
                            "设置文字颜色()", "设置背景颜色()", "语法高亮()", "设置只读()", "清除高亮()", "取行数()",
                            "取选中文本()", "设置光标()", "全选()", "复制()", "剪切()", "粘贴()", "设置行号宽度()"}},
        {"CheckBox", {"文本", "标题", "选中", "三态", "选中状态"}},
        {"RadioButton", {"文本", "标题", "选中", "组名"}},
        {"ComboBox", {"文本", "选中索引", "选中文本", "项目数", "可编辑", "提示文本", "字体名称", "字体大小", "句柄",
                      "排序", "下拉状态", "最大下拉项数", "添加项目", "插入项目", "删除项目", "清空", "取项目文本",
                      "查找项目", "精确查找", "展开下拉", "收起下拉", "设置焦点"}},
        {"ListBox", {"选中索引", "项目数", "提示文本", "字体名称", "字体大小", "句柄", "选择模式", "排序", "顶部索引",
                     "添加项目", "插入项目", "删除项目", "清空", "取项目文本", "是否选中", "设置选中", "查找项目",
                     "取选中项目", "设置焦点", "确保可见"}},
        {"ProgressBar", {"当前值", "最小值", "最大值", "步进值", "进度样式", "方向", "进度颜色", "背景颜色", "显示文本",
                         "跑马灯模式", "状态", "正常颜色", "暂停颜色", "错误颜色", "步进", "设置范围", "增加", "减少",
                         "开始跑马灯", "停止跑马灯", "设置颜色", "设置背景色", "取百分比", "设置状态", "设置正常状态",
                         "设置暂停状态", "设置错误状态"}},
        {"Slider", {"当前值", "最小值", "最大值", "步长", "大步长", "方向", "刻度样式", "刻度间隔", "显示当前值",
                    "设置范围", "设置刻度间隔", "清除刻度", "添加刻度", "设置页步进", "取页步进", "设置单步进",
                    "取单步进", "设置选择范围", "清除选择", "取百分比"}},
        {"GroupBox", {"标题"}},
        {"Panel", {"边框样式", "边框颜色", "边框宽度"}},
        {"TabWidget", {"当前页", "页数", "可见", "启用", "添加页", "插入页", "删除页", "清空页", "取当前页", "设置当前页",
                       "取页数", "取页标题", "设置页标题", "设置高亮", "是否高亮", "设置页大小", "设置间距",
                       "设置最小宽度", "取行数", "取消全部选中", "设置焦点页", "取焦点页"}},
        {"ListView", {"视图模式", "图标宽度", "图标高度", "选中索引", "项目数", "显示网格线", "整行选择", "显示复选框",
                      "显示列头", "多选", "可编辑标签", "句柄", "创建图像列表", "添加图标", "添加项目", "添加项目Ex",
                      "添加列", "删除列", "设置列宽", "添加行", "添加行Ex", "取行数据", "取列数", "设置子项",
                      "设置视图模式", "取项目文本", "取选中文本", "删除项目", "确保可见", "取选中项目数", "取选中项目",
                      "选择项目", "取消选择", "全选", "取消全选", "排序", "设置焦点", "调试信息", "清空"}},
        {"TreeView", {"选中节点", "显示连线", "显示按钮", "根节点连线", "显示复选框", "可编辑标签", "整行选择", "句柄",
                      "自动同步复选框", "添加根节点", "添加子节点", "插入节点", "删除节点", "清空", "展开节点",
                      "折叠节点", "切换展开", "展开全部", "折叠全部", "取节点文本", "设置节点文本", "取父节点",
                      "取根节点", "取第一个子节点", "取下一个兄弟节点", "取上一个兄弟节点", "取选中节点", "是否根节点",
                      "是否展开", "取子节点数", "设置焦点", "确保可见", "开始编辑", "取选中状态", "设置选中状态",
                      "取所有选中节点", "全部选中", "全部取消选中"}},
        {"Generic", {"文本", "内容", "标题"}},
    };
    // A type word without a row, such as "Window", yields an empty list, which the caller can
    // append without a test.
    return table.value(typeWord);
}

// A member match stands when it lies in code and, inside an unclosed call, after the innermost
// open "(": a string left open inside the call would otherwise offer members of words in the
// string. Parentheses count in code only.
bool memberMatchStands(const QString &line, int position)
{
    // Chinese quotes are read as string quotes here as well, so that text between them counts as
    // string text before the quotes have been converted.
    const SourceRegions regions = SourceRegions::read(line, SourceRegions::ChineseQuotes);
    if (regions.kindAt(position) != SourceRegions::Code)
        return false;
    // Plain totals are enough to settle the common case. With as many closing as opening brackets,
    // as in "输出(a) 对象.", the match stands and the backward scan is skipped.
    int opening = 0, closing = 0;
    for (int i = 0; i < line.size(); ++i) {
        if (regions.kindAt(i) != SourceRegions::Code)
            continue;
        if (line.at(i) == QLatin1Char('('))
            ++opening;
        else if (line.at(i) == QLatin1Char(')'))
            ++closing;
    }
    if (opening <= closing)
        return true; // nothing open: the match stands
    // Walking back from the end, depth counts closing brackets still waiting for their partner, so
    // the first "(" met at depth 0 is the innermost open one. In "a(b(c), 对象." the ")" at 5 raises
    // depth to 1, the "(" at 3 lowers it to 0, and the "(" at 1 is the open one. The object starts
    // at 8, after it, so the match stands.
    int depth = 0;
    for (int i = line.size() - 1; i >= 0; --i) {
        if (regions.kindAt(i) != SourceRegions::Code)
            continue;
        if (line.at(i) == QLatin1Char(')')) {
            ++depth;
        } else if (line.at(i) == QLatin1Char('(')) {
            if (depth == 0)
                return i < position;
            --depth;
        }
    }
    return false;
}

} // namespace

void CodeEditor::setupCompleter(const LanguageVocabulary &vocabulary)
{
    // The completer is a child of the editor and goes with it. The models and the row delegate are
    // in turn children of the completer.
    m_completer = new QCompleter(this);
    m_completer->setWidget(this);
    // The rows handed to the completer have already been chosen by the editor, partly by pinyin
    // initials, which the completer's own prefix filter would reject. Unfiltered mode shows the
    // model's rows as they are.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Must exist before the first setCompleterModel call below, which installs this delegate in
    // the popup.
    m_completionDelegate = new CompletionDelegate(m_completer);
    // Every row has the delegate's one height, so the view need not measure each row to lay the
    // list out; only the rows on screen are painted.
    if (auto *list = qobject_cast<QListView *>(m_completer->popup()))
        list->setUniformItemSizes(true);

    // A starting vocabulary, so that the completer has a model from the outset. Each later
    // showCompletionPopup replaces it with the rows for the text at the cursor.
    QStringList words = languageKeywords() + vocabulary.allNames + componentTypeNameList() + propertyNameList() +
                        eventNameList();
    words.removeDuplicates();
    setCompleterModel(words);
    // activated has two overloads, one with the text and one with the model index. The text form
    // is picked because insertCompletion parses the row's text.
    connect(m_completer, QOverload<const QString &>::of(&QCompleter::activated), this,
            &CodeEditor::insertCompletion);
}

void CodeEditor::insertCompletion(const QString &completion)
{
    // A row can hold a marker, the word and a detail after "|". With a known marker the parsed
    // word is inserted; otherwise everything before the first "|" is taken, so "取整|说明" inserts
    // "取整".
    const CompletionRow row = CompletionRow::parse(completion);
    const bool stripped = !row.marker.isNull() && CompletionRow::isKnownMarker(row.marker);
    const QString text = stripped ? row.word : completion.section(QLatin1Char('|'), 0, 0);
    // Three independent reasons for brackets: the row's marker, the fixed command list, and the
    // functions found by the last document scan. The last two look at the bare name, so text must
    // have been stripped first.
    const bool call = (stripped && CompletionRow::isCallMarker(row.marker)) ||
                      parenthesisCommandNames().contains(text) || m_documentFunctions.contains(text);

    // The edit block joins replacing the prefix and adding the brackets into one undo step.
    // textCursor() returns a copy, so the editor's own cursor moves only with setTextCursor at the
    // end.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    // The prefix last given to showCompletionPopup is what gets replaced. With "shu" typed and the
    // cursor at 12, the selection runs back to 9 and insertText overwrites it. Right after
    // "object." the prefix is empty and nothing is removed.
    const int prefixLength = m_completer->completionPrefix().size();
    cursor.setPosition(qMax(0, cursor.position() - prefixLength), QTextCursor::KeepAnchor);
    cursor.insertText(text);
    if (call) {
        // A line end counts as any other character that is no "(".
        const QString rest = cursor.block().text().mid(cursor.positionInBlock(), 3);
        // Up to two blanks may stand before a bracket that is already there, hence the three
        // characters read above. With "  (x)" following, at stops at 2 and finds the "(", so no
        // second pair is added. With three blanks the character at 2 is a blank and "()" is
        // inserted.
        int at = 0;
        while (at < 2 && at < rest.size() && (rest.at(at) == QLatin1Char(' ') || rest.at(at) == QLatin1Char('\t')))
            ++at;
        // The full-width bracket of a Chinese keyboard counts as well, since it may not have been
        // converted yet.
        const bool opens = at < rest.size() && (rest.at(at) == QLatin1Char('(') || rest.at(at).unicode() == 0xFF08);
        if (!opens) {
            cursor.insertText(QStringLiteral("()"));
            // Leaves the cursor between the new brackets, ready for the arguments.
            cursor.movePosition(QTextCursor::Left);
        }
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    setFocus();
}

// Setting a model gives the popup a plain delegate of the toolkit's; ours is put back each time.
void CodeEditor::setCompleterModel(const QStringList &rows)
{
    // The model is made a child of the completer because QCompleter deletes the model it replaces
    // when it is that model's parent. Without the parent, every keystroke that shows the popup
    // would leave a model behind.
    m_completer->setModel(new QStringListModel(rows, m_completer));
    QAbstractItemView *popup = m_completer->popup();
    // Read after setModel on purpose, since that call is what may have swapped the delegate.
    QAbstractItemDelegate *replaced = popup->itemDelegate();
    if (replaced == m_completionDelegate)
        return;
    popup->setItemDelegate(m_completionDelegate);
    // A view does not own its delegate, so the one replaced has to be disposed of here. The parent
    // test limits this to delegates made for the popup; ours belongs to the completer and must
    // survive for the next model.
    if (replaced && replaced->parent() == popup)
        replaced->deleteLater();
}

void CodeEditor::hideCompletionPopup()
{
    m_completer->popup()->hide();
}

void CodeEditor::showCompletionPopup(const QStringList &rows, const QString &prefix, int minimumWidth, bool drop)
{
    // The model comes first, because the completer matches a prefix against the model it holds at
    // that moment. The prefix filters nothing in this mode, but insertCompletion later uses its
    // length to know how much typed text to replace.
    setCompleterModel(rows);
    m_completer->setCompletionPrefix(prefix);
    QRect rect = cursorRect();
    // Moves the rectangle down by one text line and 2 pixels: with a font height of 16, a top of
    // 100 becomes 118. The popup opens below this rectangle, so it appears that much lower.
    if (drop)
        rect.moveTop(rect.top() + fontMetrics().height() + 2);
    QAbstractItemView *popup = m_completer->popup();
    // QCompleter takes the popup's width from this rectangle. The scroll bar's width is added
    // whether or not the bar shows, so that it does not cover the end of the widest row.
    rect.setWidth(qMax(minimumWidth, completionRowsWidth(rows) + popup->verticalScrollBar()->sizeHint().width()));
    m_completer->complete(rect);
}

// What the view's own measure of its column gives: the base delegate's width of the widest row,
// its text and the item margins. The view would lay out and measure every row, thousands of them,
// on each keystroke. A row's width is close to the sum of its characters' advances (kerning moves
// it by a pixel or so), so that sum, from advances remembered per character, picks the few rows
// that may be the widest, and only those are measured.
int CodeEditor::completionRowsWidth(const QStringList &rows)
{
    constexpr int measuredRows = 16;
    QAbstractItemView *popup = m_completer->popup();
    // Remembered advances are valid for one font. When the popup's font has changed they must be
    // dropped, or the estimates would rank rows by the old widths.
    if (m_completionCharWidthsFont != popup->font()) {
        m_completionCharWidths.clear();
        m_completionCharWidthsFont = popup->font();
    }
    const QFontMetricsF metrics(popup->font());
    QVector<QPair<qreal, int>> estimates;
    estimates.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        qreal sum = 0;
        for (const QChar c : rows.at(i)) {
            // Half of a surrogate pair has no advance of its own to remember, so the row is put at
            // the front of the ranking instead of being estimated.
            if (c.isSurrogate()) {
                sum = std::numeric_limits<qreal>::max(); // measured whatever its estimate
                break;
            }
            auto known = m_completionCharWidths.constFind(c.unicode());
            if (known == m_completionCharWidths.constEnd())
                known = m_completionCharWidths.insert(c.unicode(), metrics.horizontalAdvance(c));
            sum += known.value();
        }
        // The row's index travels with its estimate, because sorting the estimates loses the order
        // of the rows.
        estimates.append({sum, i});
    }
    const auto widestFirst = [](const QPair<qreal, int> &a, const QPair<qreal, int> &b) { return a.first > b.first; };
    // Limits the sort to the rows there are: 3000 rows give 16 measurements, 5 rows give 5, and an
    // empty list gives none and leaves widest at 0.
    const int measured = qMin(measuredRows, int(estimates.size()));
    // Just the front part needs to be in order. A partial sort avoids sorting thousands of
    // estimates on each keystroke.
    std::partial_sort(estimates.begin(), estimates.begin() + measured, estimates.end(), widestFirst);
    int widest = 0;
    for (int i = 0; i < measured; ++i)
        widest = qMax(widest, qCeil(metrics.horizontalAdvance(rows.at(estimates.at(i).second))));
    // The margin and one more pixel on both sides: a style margin of 3 adds 2 * (3 + 1) = 8
    // pixels.
    return widest + 2 * (popup->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, popup) + 1);
}

void CodeEditor::updateCompletions()
{
    const QTextCursor cursor = textCursor();
    // The line is cut at the cursor, so everything below judges what has been typed so far and
    // ignores text to the right.
    const QString line = cursor.block().text().left(cursor.positionInBlock());
    // Chinese quotes count as the quotes they become: a "//" between them is text, not a comment.
    if (SourceRegions::read(line, SourceRegions::ChineseQuotes).cursorInComment(line.size())) {
        hideCompletionPopup();
        return;
    }

    int start = line.size();
    while (start > 0 && isTypedWordCharacter(line.at(start - 1)))
        --start;
    const QString prefix = line.mid(start);

    // Brings the lists of variables, functions and locals up to date before completeWord reads
    // them. It stands after the comment test, so typing in a comment costs no scan.
    parseCurrentDocument();

    if (prefix.startsWith(QLatin1Char('#'))) {
        const QStringList rows = m_autoCompleter->getConstantCompletions(prefix);
        if (rows.isEmpty())
            hideCompletionPopup();
        else
            showCompletionPopup(rows, prefix, 200, true);
        return;
    }

    // True while at most one word follows the last "=". In "a = 计" the rest trims to "计", equal to
    // the prefix, so the member test is skipped and only the text after "=" serves as context. In
    // "a = 对象." the prefix is empty but the rest is "对象.", so completeMember gets its turn.
    const int assignment = line.lastIndexOf(QLatin1Char('='));
    const QString afterAssignment = assignment >= 0 ? line.mid(assignment + 1) : QString();
    const bool afterAssignmentMark =
        assignment >= 0 && (afterAssignment.trimmed().isEmpty() || afterAssignment.trimmed() == prefix);
    if (!afterAssignmentMark && completeMember(line))
        return;
    completeWord(prefix, afterAssignmentMark ? afterAssignment : line);
}

bool CodeEditor::completeMember(const QString &line)
{
    // "\w" covers only ASCII unless Unicode properties are switched on, so the Chinese range is
    // listed explicitly. All three patterns are anchored at the end, which is the cursor.
    static const QRegularExpression memberPattern(QStringLiteral("([\\w\\x{4e00}-\\x{9fff}]+)\\.$"));
    static const QRegularExpression windowMemberPattern(
        QStringLiteral("([\\w\\x{4e00}-\\x{9fff}]+)\\.([\\w\\x{4e00}-\\x{9fff}]+)\\.$"));
    static const QRegularExpression partialPattern(
        QStringLiteral("([\\w\\x{4e00}-\\x{9fff}]+)\\.([\\w\\x{4e00}-\\x{9fff}]*)$"));

    // Tested before the simple member pattern, which would match the tail of the same text. In
    // "主窗口.按钮1." the type comes from the second part, "按钮1", and gives the members of "Button".
    const QRegularExpressionMatch windowMember = windowMemberPattern.match(line);
    if (windowMember.hasMatch() && isWindowName(windowMember.captured(1))) {
        const QStringList rows = AutoCompleter::membersOfType(memberTypeForName(windowMember.captured(2), false));
        if (!rows.isEmpty())
            showCompletionPopup(rows, QString(), 150, false);
        return true;
    }

    QRegularExpressionMatch member = memberPattern.match(line);
    if (member.hasMatch() && memberMatchStands(line, member.capturedStart())) {
        const QString object = member.captured(1);
        if (isWindowName(object)) {
            QStringList rows;
            const QString qualifier = object + QLatin1Char('.');
            for (const QString &entry : qAsConst(m_componentNames)) {
                // Picks the components qualified by this window: "主窗口.按钮1" gives "按钮1" after
                // "主窗口.". A plain "按钮1" leaves rest empty and is passed over, as is a deeper name
                // whose rest still contains a dot.
                const QString rest = entry.startsWith(qualifier) ? entry.mid(qualifier.size()) : QString();
                if (!rest.isEmpty() && !rest.contains(QLatin1Char('.')) && !rows.contains(rest))
                    rows.append(rest);
            }
            if (rows.isEmpty())
                hideCompletionPopup();
            else
                showCompletionPopup(rows, QString(), 150, false);
            return true;
        }
        // The type lookup reads the completion source's record of the declarations, which must
        // match the current text first.
        refreshDocumentSymbols();
        // A declared type takes precedence over the one suggested by the object's name. The name
        // is consulted when no type is known or the known type has no members.
        const QString type = m_autoCompleter->variableType(object);
        if (!type.isEmpty()) {
            const QStringList rows = m_autoCompleter->getMemberCompletions(type, QString());
            if (!rows.isEmpty()) {
                showCompletionPopup(rows, QString(), 150, false);
                return true;
            }
        }
        const QString typeWord = memberTypeForName(object, false);
        QStringList rows = m_autoCompleter->getMemberCompletions(typeWord, QString());
        if (rows.isEmpty())
            rows = genericMemberNames();
        showCompletionPopup(rows + editorTypeMembers(typeWord), QString(), 150, false);
        return true;
    }

    const QRegularExpressionMatch partial = partialPattern.match(line);
    if (!partial.hasMatch())
        return false;
    const QString object = partial.captured(1);
    const QString typed = partial.captured(2);
    const bool initials = PinyinIndex::isInitialsQuery(typed);
    // Accepts a name by its beginning, ignoring case, or by its pinyin initials when the typed
    // text can be read as such. Nothing typed after the dot accepts every name.
    const auto passes = [&](const QString &name) {
        return typed.isEmpty() || name.startsWith(typed, Qt::CaseInsensitive) ||
               (initials && PinyinIndex::matches(typed, name));
    };
    refreshDocumentSymbols();
    const QString type = m_autoCompleter->variableType(object);
    QStringList rows;
    if (!type.isEmpty()) {
        for (const QString &name : m_autoCompleter->getMemberCompletions(type, QString())) {
            if (passes(name))
                rows.append(name);
        }
    } else {
        // Here the completion source does the filtering by the typed text itself, so passes is
        // applied just to the generic names that stand in for an empty result.
        rows = m_autoCompleter->getMemberCompletions(memberTypeForName(object, true), typed);
        if (rows.isEmpty()) {
            for (const QString &name : genericMemberNames()) {
                if (passes(name))
                    rows.append(name);
            }
        }
    }
    if (rows.isEmpty())
        hideCompletionPopup();
    else
        showCompletionPopup(rows, typed, 150, false);
    return true;
}

void CodeEditor::completeWord(const QString &prefix, const QString &context)
{
    // Without a typed word there is nothing to narrow the list, so a space or an operator closes
    // the popup.
    if (prefix.isEmpty()) {
        hideCompletionPopup();
        return;
    }
    QStringList rows = m_autoCompleter->getCompletions(prefix, context);
    // The duplicate tests compare whole rows, marker and detail included: a name the sources offer
    // with their marker and detail is offered again with the marker of the document's or the
    // project's list. Each test is a set lookup, however long the list grows; the endings kept are
    // those as long as some name that asks for them.
    const QString function = currentFunctionName();
    const QStringList locals = function.isEmpty() ? QStringList() : m_functionLocals.value(function);
    // Collects the lengths of all names that will be tested with SameOrEnding, so each such name
    // finds its own length among the stored endings. With lengths 2 and 3, the row "○ 计数" stores
    // "计数" and " 计数".
    QSet<int> endingLengths;
    for (const QStringList *names : {&locals, &qAsConst(m_documentVariables), &qAsConst(m_documentFunctions)}) {
        for (const QString &name : *names)
            endingLengths.insert(name.size());
    }
    // The views point into the character data of strings held by rows. Until endings is gone, rows
    // may grow, but no row may be edited or removed.
    QSet<QStringView> endings;  // views into the rows, which stay unchanged while they live
    QSet<QString> present;      // every row
    QSet<QString> functionRows; // rows without a leading "◇ " and then "★ "
    QSet<QString> variableRows; // rows without a leading "○ " and then "● "
    const auto strip = [](QString row, const QString &first, const QString &second) {
        if (row.startsWith(first))
            row.remove(0, first.size());
        if (row.startsWith(second))
            row.remove(0, second.size());
        return row;
    };
    const QString functionMarker = QStringLiteral("◇ ");
    const QString starMarker = QStringLiteral("★ ");
    const QString variableMarker = QStringLiteral("○ ");
    const QString globalMarker = QStringLiteral("● ");
    // The stripped sets are looked up only for the project's functions and globals. When such a
    // list is empty, the work of filling its set is saved.
    const bool stripsFunctions = !m_projectFunctions.isEmpty();
    const bool stripsVariables = !m_projectGlobals.isEmpty();
    const auto record = [&](const QString &row) {
        present.insert(row);
        for (const int length : qAsConst(endingLengths)) {
            if (length <= row.size())
                endings.insert(QStringView(row).right(length));
        }
        if (stripsFunctions)
            functionRows.insert(strip(row, functionMarker, starMarker));
        if (stripsVariables)
            variableRows.insert(strip(row, variableMarker, globalMarker));
    };
    for (const QString &row : qAsConst(rows))
        record(row);

    // Every name of a long file is tested on each keystroke: its initials are read once, from
    // the completer's cache of the document's names where it has them.
    const bool initials = PinyinIndex::isInitialsQuery(prefix);
    const QString loweredPrefix = prefix.toLower();
    const QHash<QString, QString> &knownInitials = m_autoCompleter->initialsCache();
    const auto initialsOf = [&](const QString &name) {
        const auto known = knownInitials.constFind(name);
        return known != knownInitials.constEnd() ? known.value() : PinyinIndex::initialsOf(name);
    };
    // Initials must match from the start here, while prefixOrInitialsTest below accepts them
    // anywhere. For a name whose initials are "jsq", typing "sq" finds it as a variable but not as
    // a function or component.
    const auto prefixTest = [&](const QString &name) {
        if (name.startsWith(prefix, Qt::CaseInsensitive))
            return true;
        return initials && (initialsOf(name).startsWith(loweredPrefix)
                            || PinyinIndex::matchesPolyphones(loweredPrefix, name, 0, 0));
    };
    const auto prefixOrInitialsTest = [&](const QString &name) {
        if (name.startsWith(prefix, Qt::CaseInsensitive))
            return true;
        return initials && (initialsOf(name).contains(loweredPrefix)
                            || PinyinIndex::matchesPolyphones(loweredPrefix, name, 0, 0));
    };
    enum class Duplicate { SameOrEnding, FunctionStripped, VariableStripped, Present };
    const auto offer = [&](const QStringList &names, const auto &accepts, Duplicate duplicate, const QString &marker) {
        for (const QString &name : names) {
            if (!accepts(name))
                continue;
            // A row ending with the candidate hides it too: 数 is not offered under ○ 计数.
            const bool known = duplicate == Duplicate::SameOrEnding       ? endings.contains(QStringView(name))
                               : duplicate == Duplicate::FunctionStripped ? functionRows.contains(name)
                               : duplicate == Duplicate::VariableStripped ? variableRows.contains(name)
                                                                          : present.contains(name);
            if (known)
                continue;
            rows.append(marker + name);
            // Records the string stored in rows, not a temporary, because endings keeps views of
            // its characters. Recording at once also makes this row hide the same name in the
            // lists that follow.
            record(rows.last());
        }
    };

    // The order decides which marker a shared name gets. A document function 计算 enters as "◇ 计算",
    // whose stripped form then keeps out the project function 计算; a document variable hides a
    // project global of the same name likewise.
    offer(locals, prefixOrInitialsTest, Duplicate::SameOrEnding, variableMarker);
    offer(m_documentVariables, prefixOrInitialsTest, Duplicate::SameOrEnding, variableMarker);
    offer(m_documentFunctions, prefixTest, Duplicate::SameOrEnding, functionMarker);
    offer(m_projectFunctions, prefixTest, Duplicate::FunctionStripped, functionMarker);
    offer(m_projectGlobals, prefixOrInitialsTest, Duplicate::VariableStripped, globalMarker);
    QStringList plainComponents;
    // Qualified names such as "主窗口.按钮1" are left to completeMember, which offers them after the
    // window's name and a dot.
    for (const QString &name : qAsConst(m_componentNames)) {
        if (!name.contains(QLatin1Char('.')))
            plainComponents.append(name);
    }
    // Components carry no marker and are compared with whole rows, so "按钮1" is still offered
    // beside a variable row "○ 按钮1".
    offer(plainComponents, prefixTest, Duplicate::Present, QString());

    if (rows.isEmpty())
        hideCompletionPopup();
    else
        showCompletionPopup(rows, prefix, 220, false);
}
