/*
 * Supplies fixed word tables for the language: component types, members, events, constants, data
 * types and code snippets, and picks an unused name for a loop counter. Each table is a
 * function-local static, built on the first call and unchanged after it. The keyed tables pair the
 * names of a component type with the words that belong to it, so a reader finds the row by one of
 * its keys and takes the second list. No table is derived from another, so a new component type or
 * member has to be entered in each list that should know it.
 */
#include "CompletionTables.h"

#include <QSet>

// Returned by value, unlike the tables in the namespace below; QStringList shares its data, so the
// copy is cheap. The list differs from componentTypeWords(): "滑动条" and "定时器" stand only here, "滑块"
// and "面板" only there.
QStringList componentTypeNameList()
{
    static const QStringList names{
        "按钮", "标签", "文本框", "密码框", "复选框", "单选框", "下拉框", "列表框", "列表视图", "树形视图",
        "树形框", "进度条", "滑动条", "分组框", "图片框", "富文本框", "超级文本框", "日历", "表格", "选项卡",
        "菜单", "工具栏", "状态栏", "定时器", "窗口",
    };
    return names;
}

// One flat list without regard to the component. It is kept by hand beside componentEvents() and
// is not its union: "鼠标滚轮" appears only here, "创建完毕" only there.
QStringList eventNameList()
{
    static const QStringList names{
        "单击", "双击", "鼠标进入", "鼠标离开", "鼠标按下", "鼠标弹起", "鼠标移动", "鼠标滚轮", "键盘按下",
        "键盘弹起", "获得焦点", "失去焦点", "窗口加载", "窗口关闭", "窗口关闭前", "大小改变", "位置改变", "激活",
        "失活", "内容改变", "回车", "滚动", "选择改变", "选中改变", "项目双击", "展开", "折叠", "值改变",
        "选项卡切换", "选项卡关闭前", "滑块移动", "滑块按下", "滑块释放",
    };
    return names;
}

namespace CompletionTables {

// Each name is written with its leading "#", the mark by which
// BuiltinCommandCatalogue::vocabulary() also tells a constant from a command. Some values are
// listed under two names, such as "#圆周率" and "#PI", and each name is an entry of its own.
const QStringList &constantNames()
{
    static const QStringList names{
        "#编码_UTF8", "#编码_GBK", "#编码_GB2312", "#编码_ANSI", "#编码_UNICODE", "#换行符", "#制表符", "#空格",
        "#信息", "#警告", "#错误", "#询问", "#确定", "#确定取消", "#是否", "#是否取消",
        "#秒", "#分", "#时", "#日", "#月", "#年",
        "#MB_OK", "#MB_OKCANCEL", "#MB_YESNO", "#MB_YESNOCANCEL", "#MB_RETRYCANCEL", "#MB_ABORTRETRYIGNORE",
        "#MB_ICONINFORMATION", "#MB_ICONWARNING", "#MB_ICONERROR", "#MB_ICONQUESTION", "#MB_DEFBUTTON1",
        "#MB_DEFBUTTON2", "#MB_DEFBUTTON3", "#MB_TOPMOST",
        "#SW_HIDE", "#SW_SHOWNORMAL", "#SW_SHOWMINIMIZED", "#SW_SHOWMAXIMIZED", "#SW_SHOWNOACTIVATE",
        "#SW_SHOW", "#SW_MINIMIZE", "#SW_SHOWMINNOACTIVE", "#SW_SHOWNA", "#SW_RESTORE",
        "#WS_OVERLAPPED", "#WS_POPUP", "#WS_CHILD", "#WS_MINIMIZE", "#WS_VISIBLE", "#WS_DISABLED",
        "#WS_CLIPSIBLINGS", "#WS_CLIPCHILDREN", "#WS_MAXIMIZE", "#WS_CAPTION", "#WS_BORDER", "#WS_DLGFRAME",
        "#WS_VSCROLL", "#WS_HSCROLL", "#WS_SYSMENU", "#WS_THICKFRAME", "#WS_MINIMIZEBOX", "#WS_MAXIMIZEBOX",
        "#WS_OVERLAPPEDWINDOW", "#WS_POPUPWINDOW",
        "#WS_EX_DLGMODALFRAME", "#WS_EX_NOPARENTNOTIFY", "#WS_EX_TOPMOST", "#WS_EX_ACCEPTFILES",
        "#WS_EX_TRANSPARENT", "#WS_EX_TOOLWINDOW", "#WS_EX_APPWINDOW", "#WS_EX_LAYERED", "#WS_EX_CLIENTEDGE",
        "#SWP_NOSIZE", "#SWP_NOMOVE", "#SWP_NOZORDER", "#SWP_NOREDRAW", "#SWP_NOACTIVATE",
        "#SWP_FRAMECHANGED", "#SWP_SHOWWINDOW", "#SWP_HIDEWINDOW", "#SWP_NOCOPYBITS",
        "#SWP_NOOWNERZORDER", "#SWP_NOSENDCHANGING",
        "#SM_CXSCREEN", "#SM_CYSCREEN", "#SM_CXVSCROLL", "#SM_CYHSCROLL", "#SM_CYCAPTION",
        "#红色", "#绿色", "#蓝色", "#黄色", "#黑色", "#白色", "#青色", "#品红", "#紫色", "#橙色", "#灰色",
        "#左对齐", "#右对齐", "#居中", "#圆周率", "#PI", "#自然常数", "#E",
    };
    return names;
}

// Words for kinds of values; the names of components are in componentTypeWords().
const QStringList &typeWords()
{
    static const QStringList words{
        "整数", "长整数", "小数", "单浮点", "双浮点", "文本", "逻辑", "数组", "二维数组", "三维数组", "字节集",
        "通用", "空", "变量",
    };
    return words;
}

// Each row holds the names of a component type, English first and then Chinese, followed by its
// properties and methods in one mixed list. No key stands in two rows, so the order of the rows
// does not affect which one a name belongs to. Keep that when adding an alias.
const QList<KeyedNames> &componentMembers()
{
    // The lambda runs once, when the static is initialised, so common can be shared by the rows
    // without outliving the construction.
    static const QList<KeyedNames> table = [] {
        // An addition here reaches only the rows written as "common + ...". Window, ComboBox,
        // ListBox, ProgressBar and Slider spell out their members and must be edited on their own.
        const QStringList common{"名称", "左边", "顶边", "宽度", "高度", "可见", "启用", "句柄"};
        // The rows without common are not simply longer forms of it: ComboBox has no "高度", and
        // ProgressBar and Slider have no "句柄", so switching them to common would offer those names
        // as well.
        return QList<KeyedNames>{
            {{"Window", "窗口", "主窗口"},
             {"名称", "标题", "左边", "顶边", "宽度", "高度", "可见", "启用", "句柄", "图标", "背景色",
              "背景图片", "背景显示", "透明度", "置顶", "无边框", "无边框可调整", "可调整大小", "最小化按钮",
              "最大化按钮", "控制按钮", "任务栏显示", "最小宽度", "最小高度", "最大宽度", "最大高度", "启动位置",
              "窗口状态", "是否最大化", "是否最小化", "是否全屏", "是否置顶", "是否可见", "居中", "关闭", "隐藏",
              "显示", "激活", "刷新", "最大化", "最小化", "还原", "全屏", "退出全屏", "设置背景图片", "设置大小",
              "设置位置", "移动"}},
            {{"Button", "按钮"},
             common + QStringList{"文本", "标题", "图标", "提示文本", "字体名称", "字体大小", "粗体", "文字颜色",
                                  "背景色", "文字对齐", "默认按钮", "取消按钮", "扁平样式", "鼠标样式", "Tab顺序",
                                  "按钮类型", "注释文本", "下拉菜单", "单击", "设置焦点", "刷新", "设置注释",
                                  "取注释", "设置下拉菜单", "显示下拉菜单"}},
            {{"Label", "标签"},
             common + QStringList{"文本", "标题", "提示文本", "字体名称", "字体大小", "粗体", "文字颜色", "背景色",
                                  "对齐", "边框", "自动大小", "自动换行"}},
            {{"TextBox", "文本框"},
             common + QStringList{"文本", "占位文本", "提示文本", "字体名称", "字体大小", "文字颜色", "背景颜色",
                                  "对齐", "大小写", "最大长度", "只读", "密码模式", "密码字符", "选择起始",
                                  "选择长度", "选中文本", "提示横幅", "横幅始终显示", "清空", "全选", "复制",
                                  "剪切", "粘贴", "撤销", "设置焦点", "选择文本", "显示气球提示", "隐藏气球提示",
                                  "设置提示横幅"}},
            {{"TextArea", "多行文本框"},
             common + QStringList{"文本", "内容", "占位文本", "提示文本", "字体名称", "字体大小", "文字颜色",
                                  "背景颜色", "滚动条", "最大长度", "只读", "自动换行", "接受Tab", "接受回车",
                                  "行数", "选择起始", "选择长度", "选中文本", "清空", "追加", "追加内容",
                                  "滚动到底部", "滚动到顶部", "全选", "复制", "剪切", "粘贴", "撤销", "设置焦点",
                                  "取行数", "取行文本", "跳转行", "选择文本"}},
            {{"RichEdit", "富文本框"},
             common + QStringList{"文本", "内容", "加载文件", "加载RTF", "取行数", "查找", "查找下一个", "清空",
                                  "滚动到底部", "滚动到顶部", "跳转行", "追加内容", "高亮行"}},
            {{"VirtualTextBox", "超级文本框"},
             common + QStringList{"文本", "内容", "只读", "显示行号", "语法高亮", "总行数", "加载文件", "跳转行",
                                  "查找", "查找上一个", "查找下一个", "高亮行", "清空", "清除高亮", "滚动到底部",
                                  "滚动到顶部", "取行数", "取行文本", "取当前行", "取当前列", "取选中文本",
                                  "设置光标", "设置只读", "设置文字颜色", "设置背景颜色", "设置行号宽度",
                                  "设置高亮颜色", "追加内容", "全选", "复制", "剪切", "粘贴"}},
            {{"CheckBox", "复选框"},
             common + QStringList{"文本", "标题", "提示文本", "字体名称", "字体大小", "文字颜色", "选中", "三态",
                                  "复选框位置", "选中状态", "自动大小"}},
            {{"RadioButton", "单选按钮", "单选框"},
             common + QStringList{"文本", "提示文本", "字体名称", "字体大小", "选中", "标题"}},
            {{"ComboBox", "下拉框", "下拉列表"},
             {"名称", "左边", "顶边", "宽度", "可见", "启用", "文本", "提示文本", "字体名称", "字体大小",
              "选中索引", "选中文本", "项目数", "可编辑", "句柄", "排序", "下拉状态", "最大下拉项数", "添加项目",
              "插入项目", "删除项目", "清空", "取项目文本", "查找项目", "精确查找", "展开下拉", "收起下拉",
              "设置焦点"}},
            {{"ListBox", "列表框"},
             {"名称", "左边", "顶边", "宽度", "高度", "可见", "启用", "提示文本", "字体名称", "字体大小",
              "选中索引", "项目数", "句柄", "选择模式", "排序", "顶部索引", "添加项目", "插入项目", "删除项目",
              "清空", "取项目文本", "是否选中", "设置选中", "查找项目", "取选中项目", "设置焦点", "确保可见"}},
            {{"ProgressBar", "进度条"},
             {"名称", "左边", "顶边", "宽度", "高度", "可见", "启用", "当前值", "最小值", "最大值", "步进值",
              "进度样式", "方向", "进度颜色", "背景颜色", "显示文本", "跑马灯模式", "状态", "正常颜色",
              "暂停颜色", "错误颜色", "步进", "设置范围", "增加", "减少", "开始跑马灯", "停止跑马灯", "设置颜色",
              "设置背景色", "取百分比", "设置状态", "设置正常状态", "设置暂停状态", "设置错误状态"}},
            {{"Slider", "滑块"},
             {"名称", "左边", "顶边", "宽度", "高度", "可见", "启用", "当前值", "最小值", "最大值", "步长",
              "大步长", "方向", "刻度样式", "刻度间隔", "显示当前值", "设置范围", "设置刻度间隔", "清除刻度",
              "添加刻度", "设置页步进", "取页步进", "设置单步进", "取单步进", "设置选择范围", "清除选择",
              "取百分比"}},
            {{"GroupBox", "分组框"}, common + QStringList{"文本", "字体名称", "字体大小"}},
            {{"Panel", "面板"}, common + QStringList{"背景颜色"}},
            {{"PictureBox", "图片框"},
             common + QStringList{"图片路径", "缩放模式", "背景颜色", "加载图片()", "清空()"}},
            {{"TreeView", "树形视图"},
             common + QStringList{"显示连接线", "根节点连接线", "显示展开按钮", "显示复选框", "自动同步复选框",
                                  "可编辑标签", "整行选择", "选中节点", "添加根节点", "添加子节点", "插入节点",
                                  "删除节点", "清空", "展开节点", "折叠节点", "切换展开", "展开全部", "折叠全部",
                                  "取节点文本", "设置节点文本", "取节点图标", "设置节点图标", "取父节点",
                                  "取根节点", "取第一个子节点", "取下一个兄弟节点", "取上一个兄弟节点",
                                  "取选中节点", "是否根节点", "是否展开", "取子节点数", "设置焦点", "确保可见",
                                  "开始编辑", "取选中状态", "设置选中状态", "取所有选中节点", "全部选中",
                                  "全部取消选中"}},
            {{"ListView", "列表视图"},
             common + QStringList{"视图模式", "图标宽度", "图标高度", "显示网格线", "显示列头", "显示复选框",
                                  "整行选择", "多选", "可编辑标签", "选中索引", "项目数", "创建图像列表",
                                  "添加图标", "添加项目", "添加项目Ex", "添加列", "删除列", "设置列宽", "添加行",
                                  "添加行Ex", "设置子项", "取行数据", "取列数", "设置视图模式", "取项目文本",
                                  "取选中文本", "删除项目", "清空", "设置焦点", "确保可见", "取选中项目数",
                                  "取选中项目", "选择项目", "取消选择", "全选", "取消全选", "排序", "开始编辑",
                                  "调试信息"}},
            {{"TabWidget", "选项卡"},
             common + QStringList{"选项卡位置", "选中索引", "选项卡数量", "可关闭", "可移动", "选项卡形状",
                                  "添加页", "插入页", "删除页", "清空页", "取当前页", "设置当前页", "取页数",
                                  "取页标题", "设置页标题", "启用页", "取页面板", "设置页图标", "设置页提示",
                                  "设置高亮", "是否高亮", "设置页大小", "设置间距", "设置最小宽度",
                                  "设置焦点页", "取焦点页"}},
            {{"DatePicker", "日期选择器"},
             common + QStringList{"日期", "格式", "最小日期", "最大日期", "显示今天按钮"}},
            {{"TimePicker", "时间选择器"}, common + QStringList{"时间", "格式", "显示秒", "24小时制"}},
        };
    }();
    return table;
}

// A list without keys, tied to no component type. It holds both "背景色" and "背景颜色" because the rows
// of componentMembers() differ in the word: Button uses the first, TextBox the second.
const QStringList &defaultMembers()
{
    static const QStringList names{
        "名称", "文本", "标题", "宽度", "高度", "左边", "顶边", "可见", "启用", "背景色", "背景颜色", "文字颜色",
        "字体名称", "字体大小", "粗体", "提示文本",
    };
    return names;
}

// Built like componentMembers(), but rows are shared more widely: TextBox, TextArea and RichEdit
// take their events from one row. Panel, GroupBox, PictureBox and the date and time pickers have
// no row, so a search by their names finds nothing and the reader has to allow for that.
const QList<KeyedNames> &componentEvents()
{
    static const QList<KeyedNames> table = [] {
        // Every row starts from these eleven events, directly or through textBox or listBox, so a
        // change here reaches all of them.
        const QStringList common{"单击", "双击", "鼠标进入", "鼠标离开", "鼠标按下", "鼠标弹起", "鼠标移动",
                                 "键盘按下", "键盘弹起", "获得焦点", "失去焦点"};
        // Thirteen events, the eleven common ones and two more. VirtualTextBox adds "滚动" to them
        // and so has fourteen.
        const QStringList textBox = common + QStringList{"内容改变", "回车"};
        // Used by ListBox and TreeView only. ComboBox and ListView name "选择改变" and "项目双击"
        // themselves, so a change here does not reach them.
        const QStringList listBox = common + QStringList{"选择改变", "项目双击"};
        return QList<KeyedNames>{
            {{"Window", "窗口", "主窗口"},
             common + QStringList{"创建完毕", "窗口加载", "首次显示", "即将销毁", "关闭询问", "窗口关闭",
                                  "大小改变", "位置改变", "获得激活", "失去激活", "绘制", "最小化", "最大化",
                                  "还原"}},
            {{"Button", "按钮"}, common + QStringList{"下拉菜单"}},
            {{"Label", "标签"}, common},
            {{"TextBox", "文本框", "TextArea", "多行文本框", "RichEdit", "富文本框"}, textBox},
            {{"VirtualTextBox", "超级文本框"}, textBox + QStringList{"滚动"}},
            {{"CheckBox", "复选框", "RadioButton", "单选按钮"}, common + QStringList{"选中改变"}},
            {{"ComboBox", "下拉框", "下拉列表"},
             common + QStringList{"选择改变", "项目双击", "下拉展开", "下拉关闭", "文本改变"}},
            {{"ListBox", "列表框"}, listBox},
            {{"TreeView", "树形视图"},
             listBox + QStringList{"展开前", "展开后", "折叠前", "折叠后", "开始编辑", "结束编辑",
                                   "复选框状态改变"}},
            {{"ListView", "列表视图"},
             common + QStringList{"选择改变", "项目双击", "列头点击", "开始编辑", "结束编辑",
                                  "项目选中状态改变"}},
            {{"Slider", "滑块"}, common + QStringList{"值改变", "滑块移动", "滑块按下", "滑块释放"}},
            {{"ProgressBar", "进度条"}, common + QStringList{"值改变", "状态改变"}},
            {{"TabWidget", "选项卡"}, common + QStringList{"选项卡切换", "选项卡切换前", "选项卡关闭前"}},
        };
    }();
    return table;
}

// Pairs of a trigger word and the text it stands for. A list of pairs keeps the written order, and
// two triggers may carry the same text, as "如果" and "如果否则" do; such texts are separate copies and
// have to be changed together.
const QList<QPair<QString, QString>> &snippets()
{
    // The texts hold plain line feeds and four-space indents, and the indented blank lines are the
    // places for a body. Words such as "条件" and "数组名" are ordinary text with no marker around
    // them. The loop snippets name their counter "i" literally; nothing in this table checks
    // whether that name is free.
    static const QList<QPair<QString, QString>> table{
        {"如果", "如果 (条件) {\n    \n} 否则 {\n    \n}"},
        {"如果否则", "如果 (条件) {\n    \n} 否则 {\n    \n}"},
        {"循环", "整数 i = 0\n循环 (i, 10) {\n    输出(i)\n}"},
        {"循环范围", "整数 i = 0\n循环(i, 1, 10) {\n    输出(i)\n}"},
        {"计次循环", "计次循环 (整数 i = 0; i < 10; i++) {\n    输出(i)\n}"},
        {"当", "当 (条件) {\n    \n}"},
        {"遍历", "整数 索引 = 0\n通用 元素 = \"\"\n遍历(数组名, 索引, 元素) {\n    输出(元素)\n}"},
        {"函数", "函数 名称() {\n    \n}"},
        {"事件函数", "函数 组件名.单击() {\n    \n}"},
        {"弹窗", "弹窗(\"内容\")"},
        {"取文本", "文本框1.文本"},
        {"设置文本", "文本框1.文本 = \"内容\""},
        {"数组", "数组 名称[] = [\"元素1\", \"元素2\"]"},
        {"数组遍历", "整数 索引 = 0\n通用 元素 = \"\"\n遍历(数组名, 索引, 元素) {\n    输出(元素)\n}"},
    };
    return table;
}

// Collects every word of the text, then returns the first of i, j, k, l, m, n that is not among
// them, and after those i2, j2 and so on. A text that uses i and j gives "k"; one that uses all
// six letters gives "i2". The text is not parsed, so a word inside a string or comment counts as
// used too. Case matters: "I" does not block "i".
QString loopCounterName(const QString &functionText)
{
    QSet<QString> words;
    QString word;
    // Chinese characters count as part of a word, so "i值" is one word and leaves "i" free.
    const auto isWordCharacter = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF);
    };
    // The added space closes the last word. Without it a text that ends in "j" would leave "j" out
    // of the set, and the name could be given out a second time.
    for (const QChar c : functionText + QLatin1Char(' ')) {
        if (isWordCharacter(c)) {
            word += c;
        } else if (!word.isEmpty()) {
            words.insert(word);
            word.clear();
        }
    }
    static const char letters[] = "ijklmn";
    // The loop needs no end condition: the text holds a finite number of words and each round
    // offers six new names, so a free one is found.
    for (int round = 1;; ++round) {
        for (const char *letter = letters; *letter; ++letter) {
            // The first round adds no number, so the numbered names begin at 2 and "i1" is not
            // produced.
            const QString name = QLatin1Char(*letter) + (round == 1 ? QString() : QString::number(round));
            if (!words.contains(name))
                return name;
        }
    }
}

// Chinese names only, including both words where a type has two, such as "下拉框" and "下拉列表". "文本框"
// is also the ending of "多行文本框", "富文本框" and "超级文本框" and stands before them, so code that searches
// for these words inside a longer text must compare whole words or try the longer ones first.
const QStringList &componentTypeWords()
{
    static const QStringList words{
        "按钮", "标签", "文本框", "多行文本框", "富文本框", "超级文本框", "复选框", "单选按钮", "单选框", "下拉框",
        "下拉列表", "列表框", "分组框", "进度条", "滑块", "面板", "选项卡", "树形视图", "列表视图", "窗口",
    };
    return words;
}

// Kept apart from the rows of popupMembers(). None of those rows repeats a name from here, so the
// two lists can be joined without duplicates; keep it so when adding to either.
const QStringList &popupCommonMembers()
{
    static const QStringList names{"名称", "句柄", "左边", "顶边", "宽度", "高度", "可见", "启用", "取消选择"};
    return names;
}

// The keys are the English type names alone, so a Chinese name that finds a row in
// componentMembers() finds none here. The words are a separate, shorter choice and may differ for
// the same type: Slider has "步进值" here and "步长" there. RichEdit, VirtualTextBox, PictureBox and
// the date and time pickers have no row.
const QList<KeyedNames> &popupMembers()
{
    // TextBox and TextArea share a row, as do Panel and GroupBox; a member meant for only one of
    // the two needs the row split first.
    static const QList<KeyedNames> table{
        {{"Window"}, {"标题", "图标", "置顶", "透明度", "关闭", "最大化", "最小化", "还原"}},
        {{"Button"}, {"文本", "字体", "字号", "前景色", "背景色", "图标"}},
        {{"Label"}, {"文本", "字体", "字号", "前景色", "背景色", "对齐", "自动换行"}},
        {{"TextBox", "TextArea"},
         {"文本", "字体", "字号", "前景色", "背景色", "只读", "密码", "最大长度", "选中文本", "选中起始", "选中长度",
          "全选"}},
        {{"CheckBox"}, {"文本", "选中", "选中状态", "字体", "字号"}},
        {{"RadioButton"}, {"文本", "选中", "字体", "字号"}},
        {{"ComboBox"}, {"文本", "项目数", "当前索引", "当前项", "添加项目", "删除项目", "清空", "取项目"}},
        {{"ListBox"}, {"项目数", "当前索引", "当前项", "添加项目", "删除项目", "清空", "取项目", "选中项目"}},
        {{"ProgressBar"}, {"最小值", "最大值", "当前值", "步进值"}},
        {{"Slider"}, {"最小值", "最大值", "当前值", "步进值"}},
        {{"Panel", "GroupBox"}, {"边框样式", "边框颜色", "边框宽度", "背景色"}},
        {{"TabWidget"}, {"当前页", "页数", "添加页", "删除页", "取页标题", "置页标题"}},
        {{"ListView"}, {"行数", "列数", "添加行", "删除行", "添加列", "删除列", "取单元格", "置单元格", "清空"}},
        {{"TreeView"}, {"根节点数", "添加节点", "删除节点", "清空", "展开全部", "折叠全部"}},
    };
    return table;
}

} // namespace CompletionTables
