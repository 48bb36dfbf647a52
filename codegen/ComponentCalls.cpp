/*
 * Turns a method call on a window or control into a C++ expression. generateComponentCall gathers
 * the call into a ComponentCallInput, converts array elements among the arguments and asks
 * translateComponentCall, which walks kCallRows from the top and takes the first row whose names,
 * object and argument count all fit. fillTemplate then puts the object and argument texts into the
 * chosen form. If no row fits, the call is written as a member of the object. The table and its
 * split names are constant and matched by index.
 */
#include "CallSite.h"

#include "BuiltinCommandTable.h"
#include "ComponentTables.h"
#include "DesignComponent.h"
#include "TranslationHelpers.h"

// Method calls on windows and controls: one ordered table of rules, read by a small engine. The
// rules of one kind stand together; where kinds share a method name the earlier rule wins. A
// designed control is dispatched on its kind, so a rule is taken only for the kinds it serves;
// an object whose kind is unknown goes by the method name alone, with tests on the object's
// written name for the few names that the item controls share with the text controls.

namespace {

// Short name for componentKindBit, used both for the masks below and for the test in
// translateComponentCall, so the two sides agree on the bit of a kind. The lookup calls it only
// with kinds from 0 to 31, the positions a 32-bit mask has; other values count as an unknown kind
// there.
constexpr unsigned kindBit(int kind)
{
    return componentKindBit(kind);
}

// Its bit is part of kListView, so a component of kind 20 is served by the same rows as
// NQ::ListView. The number must stay different from the other kinds, or one of them would take the
// list view rows as well.
constexpr int kTableView = 20;  // known to the generator, not offered by the designer

// With all bits set, the mask test passes for whatever kind is known. A row with this mask
// therefore hides later rows of the same method name wherever its forms accept the argument count,
// so a row for one kind belongs in front of it.
constexpr unsigned kAnyKind = ~0u;
constexpr unsigned kTextKinds = kindBit(NQ::TextBox) | kindBit(NQ::TextArea) | kindBit(NQ::RichEdit)
                                | kindBit(NQ::VirtualTextBox);
// Only "clear" uses this mask. A label can be emptied through NQ_SetText like a text box, but it
// stays out of kTextKinds, so the scrolling, searching and selection rows do not take it.
constexpr unsigned kClearTextKinds = kTextKinds | kindBit(NQ::Label);
constexpr unsigned kComboOrList = kindBit(NQ::ComboBox) | kindBit(NQ::ListBox);
constexpr unsigned kListView = kindBit(NQ::ListView) | kindBit(kTableView);
// For the methods that combo boxes, list boxes and list views share, such as addItem and
// insertItem. Where the controls need different messages the rows are split instead: deleting an
// item has one row for kComboOrList and another for kListView.
constexpr unsigned kItemKinds = kComboOrList | kListView;
// In the tree rows a node travels through the generated program as an integer. Results that are
// nodes, such as that of addRoot, are cast to intptr_t, and node arguments are cast back with
// "(HTREEITEM)%0". A new tree row that takes or returns a node needs the same casts.
constexpr unsigned kTree = kindBit(NQ::TreeView);
constexpr unsigned kProgress = kindBit(NQ::ProgressBar);
// Slider rows send TBM_ messages and progress bar rows PBM_ messages. Both families are numbered
// from WM_USER up and overlap, so a message sent to the wrong control would be understood as a
// different one. That is why setRange has a row for each kind.
constexpr unsigned kSlider = kindBit(NQ::Slider);
// For the methods whose runtime functions are given either control: setValue, getValue, increase,
// decrease and setStep. Methods that send a control's own messages use the single masks.
constexpr unsigned kValueKinds = kProgress | kSlider;
constexpr unsigned kTab = kindBit(NQ::TabWidget);
constexpr unsigned kButton = kindBit(NQ::Button);
// Kept apart from kComboOrList for isSelected and setSelected, which send LB_ messages; a combo
// box does not answer those.
constexpr unsigned kListBox = kindBit(NQ::ListBox);

using T = ObjectNameTest;

// Any number of arguments from `min` on.
constexpr ComponentCallForm from(int min, const char *text)
{
    // The -1 stands for "no upper limit", which formFor recognises by its sign. Surplus arguments
    // are accepted but reach the output only through "%*" or "%+": center called with two
    // arguments still gives a plain NQ_CenterWindow call.
    return {min, -1, text};
}
// Exactly `count` arguments.
constexpr ComponentCallForm exactly(int count, const char *text)
{
    return {count, count, text};
}

// The order of rows is part of the behaviour. On an object of unknown kind "clear" first tries the
// list view row and the combo and list row, both by the written name, and only then reaches the
// text row, which asks for no name. With the text row in front, such a list would get NQ_SetText
// instead. Within a row the forms are tried from first to last. Inserting a row also shifts the
// row numbers that translateComponentCall reports.
const std::vector<ComponentCallRow> kCallRows = {
    // Tree view: the node texts and results of the first rules.
    {"addRoot", "添加根节点", "", T::None, kTree, false, {from(1, "(intptr_t)NQ_TreeView_AddRoot(%O, %0)")}},
    {"addChild", "添加子节点", "", T::None, kTree, false, {from(2, "(intptr_t)NQ_TreeView_AddChild(%O, (HTREEITEM)%0, %1)")}},
    {"getItemText", "取节点文本", "", T::None, kTree, false, {from(1, "NQ_TreeView_GetItemText(%O, (HTREEITEM)%0)")}},

    // Windows, and any window or control as a window.
    {"center", "居中", "", T::None, kAnyKind, false, {from(0, "NQ_CenterWindow(%O)")}},
    {"maximize", "最大化", "", T::None, kAnyKind, false, {from(0, "NQ_MaximizeWindow(%O)")}},
    {"minimize", "最小化", "", T::None, kAnyKind, false, {from(0, "NQ_MinimizeWindow(%O)")}},
    {"restore", "还原", "", T::None, kAnyKind, false, {from(0, "NQ_RestoreWindow(%O)")}},
    {"close", "关闭", "", T::None, kAnyKind, false, {from(0, "DestroyWindow(%O)")}},
    {"hide", "隐藏", "", T::None, kAnyKind, false, {from(0, "ShowWindow(%O, SW_HIDE)")}},
    {"show", "显示", "", T::None, kAnyKind, false, {from(0, "ShowWindow(%O, SW_SHOW)")}},
    {"activate", "激活", "", T::None, kAnyKind, false, {from(0, "SetForegroundWindow(%O)")}},
    {"refresh", "刷新", "", T::None, kAnyKind, false, {from(0, "(InvalidateRect(%O, NULL, TRUE), UpdateWindow(%O))")}},
    {"fullscreen", "全屏", "", T::None, kAnyKind, false, {from(0, "NQ_SetFullscreen(%O, true)")}},
    {"exitFullscreen", "退出全屏", "", T::None, kAnyKind, false, {from(0, "NQ_SetFullscreen(%O, false)")}},
    {"setBackgroundImage", "设置背景图片", "", T::None, kAnyKind, false,
     {exactly(0, "NQ_SetWindowBackground(%O, L\"\", L\"\\u62C9\\u4F38\")"),
      exactly(1, "NQ_SetWindowBackground(%O, %0, L\"\\u62C9\\u4F38\")"),
      from(2, "NQ_SetWindowBackground(%O, %0, %1)")}},

    // Text and rich edit: loading.
    {"loadFile", "加载文件", "", T::None, kTextKinds, false,
     {exactly(0, "NQ_LoadFile(%O, L\"\")"), exactly(1, "NQ_LoadFile(%O, %0)"), from(2, "NQ_LoadFile(%O, %0, %1)")}},
    {"loadRTF", "加载RTF", "", T::None, kTextKinds, false, {exactly(0, "NQ_LoadRTF(%O, L\"\")"), from(1, "NQ_LoadRTF(%O, %0)")}},

    // Items of list boxes, combo boxes and list views.
    // List views: the Chinese names take the array and icon numbers the command list gives; the
    // columns and selection serve a designed list view only.
    {"", "添加行Ex", "", T::None, kListView, false, {from(2, "NQ_ListView_AddRowWithIcon(%O, NQ_RowTexts(%0), %1)")}},
    {"", "", "创建图像列表", T::None, kListView, false,
     {exactly(2, "NQ_ListView_NewImageList(%O, %0, %1, false)"), from(3, "NQ_ListView_NewImageList(%O, %0, %1, %2)")}},
    {"", "", "添加项目Ex", T::None, kListView, false,
     {exactly(1, "NQ_AddItem(%O, %0)"), from(2, "NQ_ListView_AddItemWithIcon(%O, %0, %1)")}},
    {"deleteColumn", "删除列", "", T::None, kListView, true, {from(1, "SendMessageW(%O, LVM_DELETECOLUMN, (WPARAM)(%0), 0)")}},
    {"setColumnWidth", "设置列宽", "", T::None, kListView, true,
     {from(2, "SendMessageW(%O, LVM_SETCOLUMNWIDTH, (WPARAM)(%0), MAKELPARAM((%1), 0))")}},
    {"getSelectedCount", "取选中项目数", "", T::None, kListView, true, {from(0, "(int)SendMessageW(%O, LVM_GETSELECTEDCOUNT, 0, 0)")}},
    {"getSelectedItems", "取选中项目", "", T::None, kListView, true, {from(0, "NQ_ListView_GetSelectedRows(%O)")}},
    {"deselectItem", "取消选择", "", T::None, kListView, true, {from(1, "NQ_ListView_SetSelected(%O, %0, false)")}},
    {"deselectAll", "取消全选", "", T::None, kListView, true, {from(0, "NQ_ListView_SetSelected(%O, -1, false)")}},
    {"sort", "排序", "", T::None, kListView, true,
     {exactly(1, "NQ_ListView_Sort(%O, %0, true)"), from(2, "NQ_ListView_Sort(%O, %0, %1)")}},
    {"addItem", "添加项目", "", T::None, kItemKinds, false, {from(1, "NQ_AddItem(%O, %0)")}},
    {"clear", "清空", "", T::ListView, kListView, false, {from(0, "NQ_ListView_Clear(%O)")}},
    {"clear", "清空", "", T::ComboOrList, kComboOrList, false, {from(0, "NQ_ClearComboOrList(%O)")}},
    {"itemCount getItemCount", "项目数 取项目数", "", T::None, kItemKinds, false, {exactly(0, "NQ_GetItemCount(%O)")}},
    // The texts of a row: each value written, or the elements of an array.
    {"addRow", "添加行", "", T::None, kListView, false, {from(1, "NQ_ListView_AddRow(%O, NQ_RowTexts(%*))")}},
    {"addColumn", "", "添加列", T::None, kListView, false,
     {exactly(1, "NQ_ListView_AddColumn(%O, %0, 100)"), from(2, "NQ_ListView_AddColumn(%O, %0, %1)")}},
    {"setViewMode", "", "设置视图模式", T::None, kListView, false, {from(1, "NQ_ListView_SetViewMode(%O, %0)")}},

    // Text boxes and the virtual text box.
    {"clear", "清空", "", T::None, kClearTextKinds, false, {from(0, "NQ_SetText(%O, L\"\")")}},
    {"clear", "清空", "", T::None, kTree, true, {from(0, "NQ_TreeView_Clear(%O)")}},
    {"scrollToBottom", "滚动到底部", "", T::None, kTextKinds, false, {from(0, "NQ_ScrollToBottom(%O)")}},
    {"scrollToTop", "滚动到顶部", "", T::None, kTextKinds, false, {from(0, "NQ_ScrollToTop(%O)")}},
    {"gotoLine", "跳转行", "", T::None, kTextKinds, false, {exactly(0, "NQ_GotoLine(%O, 1)"), from(1, "NQ_GotoLine(%O, %0)")}},
    {"find", "查找", "", T::None, kTextKinds, false,
     {exactly(0, "NQ_Find(%O, L\"\")"), exactly(1, "NQ_Find(%O, %0)"), from(2, "NQ_Find(%O, %0, %1)")}},
    {"findNext", "查找下一个", "", T::None, kTextKinds, false, {from(0, "NQ_FindNext(%O)")}},
    {"findPrev", "查找上一个", "", T::None, kTextKinds, false, {from(0, "NQ_FindPrev(%O)")}},
    {"highlightLine", "高亮行", "", T::None, kTextKinds, false,
     {exactly(0, "NQ_HighlightLine(%O, -1)"), exactly(1, "NQ_HighlightLine(%O, %0)"), from(2, "NQ_HighlightLine(%O, %0, %1)")}},
    {"clearHighlight", "清除高亮", "", T::None, kTextKinds, false, {from(0, "NQ_ClearHighlight(%O)")}},
    {"getLineCount lineCount", "取行数", "", T::None, kTextKinds, false, {from(0, "NQ_GetLineCount(%O)")}},
    // On a list view the name adds a column.
    {"showLineNumbers", "", "显示行号", T::ListView, kListView, false,
     {exactly(1, "NQ_ListView_AddColumn(%O, %0, 100)"), from(2, "NQ_ListView_AddColumn(%O, %0, %1)")}},
    {"showLineNumbers", "", "显示行号", T::NotListView, kTextKinds, false,
     {exactly(0, "NQ_VTB_ShowLineNumbers(%O, true)"), from(1, "NQ_VTB_ShowLineNumbers(%O, %0)")}},
    {"setTextColor", "设置文字颜色", "", T::None, kTextKinds, false, {from(1, "NQ_VTB_SetTextColor(%O, %0)")}},
    {"setBgColor", "设置背景颜色", "", T::None, kTextKinds, false, {from(1, "NQ_VTB_SetBgColor(%O, %0)")}},
    {"setReadOnly", "设置只读", "", T::None, kTextKinds, false,
     {exactly(0, "NQ_VTB_SetReadOnly(%O, true)"), from(1, "NQ_VTB_SetReadOnly(%O, %0)")}},
    {"syntaxHighlight", "", "", T::None, kTextKinds, false,
     {exactly(0, "NQ_VTB_SetSyntaxHighlight(%O, true)"), from(1, "NQ_VTB_SetSyntaxHighlight(%O, %0)")}},
    {"getSelectedText", "", "取选中文本", T::None, kTextKinds, false, {from(0, "NQ_Edit_GetSelectedText(%O)")}},
    {"appendText", "追加内容", "", T::None, kTextKinds, false, {from(1, "NQ_AppendText(%O, %0)")}},
    {"getCurrentLine", "取当前行", "", T::None, kTextKinds, false, {from(0, "NQ_VTB_GetCurrentLine(%O)")}},
    {"getCurrentColumn", "取当前列", "", T::None, kTextKinds, false, {from(0, "NQ_VTB_GetCurrentColumn(%O)")}},
    {"setCursorPos", "设置光标", "", T::None, kTextKinds, false, {from(2, "NQ_VTB_SetCursorPos(%O, %0, %1)")}},

    {"selectAll", "", "全选", T::ListView, kListView, false, {from(0, "NQ_ListView_SelectAll(%O)")}},

    {"selectAll", "", "全选", T::None, kTextKinds, false, {from(0, "NQ_Edit_SelectAll(%O)")}},
    {"copy", "复制", "", T::None, kTextKinds, false, {from(0, "NQ_Edit_Copy(%O)")}},
    {"cut", "剪切", "", T::None, kTextKinds, false, {from(0, "NQ_Edit_Cut(%O)")}},
    {"paste", "粘贴", "", T::None, kTextKinds, false, {from(0, "NQ_Edit_Paste(%O)")}},
    {"undo", "撤销", "", T::None, kTextKinds, false, {from(0, "NQ_Edit_Undo(%O)")}},
    {"selectText", "选择文本", "", T::None, kTextKinds, false,
     {exactly(1, "NQ_Edit_SelectText(%O, %0, 0)"), from(2, "NQ_Edit_SelectText(%O, %0, %1)")}},
    {"getLineText", "取行文本", "", T::None, kTextKinds, false, {from(1, "NQ_VTB_GetLineText(%O, %0)")}},
    {"setLineNumberWidth", "设置行号宽度", "", T::None, kTextKinds, false, {from(1, "NQ_VTB_SetLineNumberWidth(%O, %0)")}},
    {"setHighlightColor", "设置高亮颜色", "", T::None, kTextKinds, false, {from(1, "NQ_VTB_SetHighlightColor(%O, %0)")}},

    // Items, continued. getItemText and getSelectedText reach their rows only for a designed
    // item control: on an unknown object the tree and text rules above take them.
    {"insertItem", "插入项目", "", T::None, kItemKinds, false, {from(2, "NQ_InsertItem(%O, %0, %1)")}},
    // A list view's rows go by its own message: the list box's would leave them standing.
    {"removeItem deleteItem", "删除项目", "", T::None, kComboOrList, false, {from(1, "NQ_DeleteItem(%O, %0)")}},
    {"removeItem deleteItem", "删除项目", "", T::None, kListView, false,
     {from(1, "SendMessageW(%O, LVM_DELETEITEM, (WPARAM)(%0), 0)")}},
    {"getItemText", "", "取项目文本", T::None, kItemKinds, false,
     {exactly(1, "NQ_GetComboOrListItemText(%O, %0)"), from(2, "NQ_ListView_GetItemText(%O, %0, %1)")}},
    {"isSelected", "是否选中", "", T::None, kListBox, false, {from(1, "(SendMessageW(%O, LB_GETSEL, %0, 0) > 0)")}},
    {"setSelected", "设置选中", "", T::None, kListBox, false, {from(2, "SendMessageW(%O, LB_SETSEL, %1 ? TRUE : FALSE, %0)")}},
    {"createImageList", "", "", T::None, kListView, false,
     {exactly(2, "NQ_ListView_CreateImageList(%O, %0, %1, false)"), from(3, "NQ_ListView_CreateImageList(%O, %0, %1, %2)")}},
    {"addIcon", "", "添加图标", T::None, kListView, false,
     {exactly(1, "NQ_ListView_AddIcon(%O, %0, false)"), from(2, "NQ_ListView_AddIcon(%O, %0, %1)")}},
    {"addItemEx", "", "", T::None, kItemKinds, false,
     {exactly(1, "NQ_AddItem(%O, %0)"), from(2, "NQ_ListView_AddItemWithImage(%O, %0, %1)")}},
    {"addItemsFromArray", "批量添加项目", "", T::None, kListView, false,
     {exactly(1, "NQ_ListView_AddItemsFromArray(%O, %0)"), from(2, "NQ_ListView_AddItemsFromArrays(%O, %0, %1)")}},
    {"setSubItem", "", "设置子项", T::None, kListView, false, {from(3, "NQ_ListView_SetSubItem(%O, %0, %1, %2)")}},
    {"addRowEx", "", "", T::None, kListView, false, {from(2, "NQ_ListView_AddRowWithImage(%O, %0, {%+})")}},
    {"getRowData", "", "取行数据", T::None, kListView, false, {from(1, "NQ_ListView_GetRowData(%O, %0)")}},
    {"getColumnCount", "", "取列数", T::None, kListView, false, {from(0, "NQ_ListView_GetColumnCount(%O)")}},
    {"getSelectedText", "", "取选中文本", T::None, kListView, false, {from(0, "NQ_ListView_GetSelectedText(%O)")}},
    {"getSelectedIndex", "", "取选中索引", T::None, kItemKinds, false, {from(0, "NQ_GetSelectedIndex(%O)")}},
    {"ensureVisible", "", "确保可见", T::None, kListView, false, {from(1, "NQ_ListView_EnsureVisible(%O, %0)")}},
    {"selectItem", "", "选择项目", T::None, kItemKinds, false, {from(1, "NQ_SetSelectedIndex(%O, %0)")}},
    {"debugInfo", "", "调试信息", T::None, kListView, false, {from(0, "NQ_ListView_DebugInfo(%O)")}},

    // Tree view, continued; deleteItem reaches the tree only for a designed tree view.
    {"deleteItem", "", "删除节点", T::None, kTree, false, {from(1, "NQ_TreeView_DeleteItem(%O, (HTREEITEM)%0)")}},
    {"expand", "展开节点", "", T::None, kTree, false, {from(1, "NQ_TreeView_Expand(%O, (HTREEITEM)%0)")}},
    {"collapse", "折叠节点", "", T::None, kTree, false, {from(1, "NQ_TreeView_Collapse(%O, (HTREEITEM)%0)")}},
    {"setItemText", "设置节点文本", "", T::None, kTree, false, {from(2, "NQ_TreeView_SetItemText(%O, (HTREEITEM)%0, %1)")}},
    {"getParent", "取父节点", "", T::None, kTree, false, {from(1, "(intptr_t)NQ_TreeView_GetParent(%O, (HTREEITEM)%0)")}},
    {"isRoot", "是否根节点", "", T::None, kTree, false, {from(1, "NQ_TreeView_IsRoot(%O, (HTREEITEM)%0)")}},
    {"getCheckState", "取选中状态", "", T::None, kTree, false, {from(1, "NQ_TreeView_GetCheckState(%O, (HTREEITEM)%0)")}},
    {"setCheckState", "设置选中状态", "", T::None, kTree, false, {from(2, "NQ_TreeView_SetCheckState(%O, (HTREEITEM)%0, %1)")}},
    {"getAllChecked", "取所有选中节点", "", T::None, kTree, false, {from(0, "NQ_TreeView_GetAllChecked(%O)")}},
    {"checkAll", "全部选中", "", T::None, kTree, false, {from(0, "NQ_TreeView_CheckAll(%O)")}},
    {"uncheckAll", "全部取消选中", "", T::None, kTree, false, {from(0, "NQ_TreeView_UncheckAll(%O)")}},
    {"selectNode", "选中节点", "", T::None, kTree, true, {from(1, "NQ_TreeView_SetSelected(%O, (HTREEITEM)%0)")}},
    {"getRoot", "取根节点", "", T::None, kTree, true, {from(0, "(intptr_t)SendMessageW(%O, TVM_GETNEXTITEM, TVGN_ROOT, 0)")}},
    {"getSelectedNode", "取选中节点", "", T::None, kTree, true, {from(0, "(intptr_t)NQ_TreeView_GetSelected(%O)")}},
    {"expandAll", "展开全部", "", T::None, kTree, true, {from(0, "NQ_TreeView_ExpandAll(%O, NULL, true)")}},
    {"collapseAll", "折叠全部", "", T::None, kTree, true, {from(0, "NQ_TreeView_ExpandAll(%O, NULL, false)")}},
    {"toggle", "切换展开", "", T::None, kTree, true, {from(1, "SendMessageW(%O, TVM_EXPAND, TVE_TOGGLE, (LPARAM)(HTREEITEM)%0)")}},
    {"ensureVisible", "确保可见", "", T::None, kTree, true, {from(1, "SendMessageW(%O, TVM_ENSUREVISIBLE, 0, (LPARAM)(HTREEITEM)%0)")}},
    {"getChildCount", "取子节点数", "", T::None, kTree, true, {from(1, "NQ_TreeView_ChildCount(%O, (HTREEITEM)%0)")}},
    {"getFirstChild", "取第一个子节点", "", T::None, kTree, true,
     {from(1, "(intptr_t)SendMessageW(%O, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)(HTREEITEM)%0)")}},
    {"getNextSibling", "取下一个兄弟节点", "", T::None, kTree, true,
     {from(1, "(intptr_t)SendMessageW(%O, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)(HTREEITEM)%0)")}},
    {"setAutoSyncCheckbox", "自动同步复选框", "", T::None, kTree, true, {from(1, "NQ_TreeView_SetAutoSyncCheckbox(%O, %0)")}},

    // Progress bar; value and step serve the slider too, which has range and percentage forms of
    // its own.
    {"step", "步进", "", T::None, kProgress, false, {from(0, "SendMessageW(%O, PBM_STEPIT, 0, 0)")}},
    {"setRange", "设置范围", "", T::None, kProgress, false, {from(2, "SendMessageW(%O, PBM_SETRANGE, 0, MAKELPARAM(%0, %1))")}},
    {"setRange", "设置范围", "", T::None, kSlider, true,
     {from(2, "(SendMessageW(%O, TBM_SETRANGEMIN, FALSE, %0), SendMessageW(%O, TBM_SETRANGEMAX, TRUE, %1))")}},
    {"setValue", "", "", T::None, kValueKinds, false, {from(1, "NQ_SetValue(%O, %0)")}},
    {"getValue", "", "", T::None, kValueKinds, false, {from(0, "NQ_GetValue(%O)")}},
    {"increase", "增加", "", T::None, kValueKinds, false,
     {exactly(0, "NQ_SetValue(%O, NQ_GetValue(%O) + 1)"), from(1, "NQ_SetValue(%O, NQ_GetValue(%O) + %0)")}},
    {"decrease", "减少", "", T::None, kValueKinds, false,
     {exactly(0, "NQ_SetValue(%O, NQ_GetValue(%O) - 1)"), from(1, "NQ_SetValue(%O, NQ_GetValue(%O) - %0)")}},
    {"setStep", "", "", T::None, kValueKinds, false, {from(1, "NQ_SetStep(%O, %0)")}},
    {"startMarquee", "开始跑马灯", "", T::None, kProgress, false,
     {exactly(0, "SendMessageW(%O, PBM_SETMARQUEE, TRUE, 30)"), from(1, "SendMessageW(%O, PBM_SETMARQUEE, TRUE, %0)")}},
    {"stopMarquee", "停止跑马灯", "", T::None, kProgress, false, {from(0, "SendMessageW(%O, PBM_SETMARQUEE, FALSE, 0)")}},
    {"setBarColor", "设置颜色", "", T::None, kProgress, false, {from(1, "NQ_ProgressBar_SetBarColor(%O, %0)")}},
    {"setBkColor", "设置背景色", "", T::None, kProgress, false, {from(1, "NQ_ProgressBar_SetBkColor(%O, %0)")}},
    {"getPercent", "取百分比", "", T::None, kProgress, false,
     {from(0, "NQ_GetPercent(%O)")}},
    {"getPercent", "取百分比", "", T::None, kSlider, true,
     {from(0, "NQ_GetPercent(%O)")}},
    {"setState", "设置状态", "", T::None, kProgress, false, {from(1, "NQ_ProgressBar_SetState(%O, %0)")}},
    {"getState", "", "", T::None, kProgress, false, {from(0, "NQ_ProgressBar_GetState(%O)")}},
    {"setNormal", "设置正常状态", "", T::None, kProgress, false, {from(0, "NQ_ProgressBar_SetNormal(%O)")}},
    {"setError", "设置错误状态", "", T::None, kProgress, false, {from(0, "NQ_ProgressBar_SetError(%O)")}},
    {"setPaused", "设置暂停状态", "", T::None, kProgress, false, {from(0, "NQ_ProgressBar_SetPaused(%O)")}},

    // Slider.
    {"setTickInterval", "设置刻度间隔", "", T::None, kSlider, false, {from(1, "SendMessageW(%O, TBM_SETTICFREQ, %0, 0)")}},
    {"clearTicks", "清除刻度", "", T::None, kSlider, false, {from(0, "SendMessageW(%O, TBM_CLEARTICS, TRUE, 0)")}},
    {"setPageStep", "设置页步进", "", T::None, kSlider, false, {from(1, "SendMessageW(%O, TBM_SETPAGESIZE, 0, %0)")}},
    {"getPageStep", "取页步进", "", T::None, kSlider, false, {from(0, "(int)SendMessageW(%O, TBM_GETPAGESIZE, 0, 0)")}},
    {"setSingleStep", "设置单步进", "", T::None, kSlider, false, {from(1, "SendMessageW(%O, TBM_SETLINESIZE, 0, %0)")}},
    {"getSingleStep", "取单步进", "", T::None, kSlider, false, {from(0, "(int)SendMessageW(%O, TBM_GETLINESIZE, 0, 0)")}},
    {"setSelection", "设置选择范围", "", T::None, kSlider, false,
     {from(2, "(SendMessageW(%O, TBM_SETSEL, TRUE, MAKELPARAM(%0, %1)), SendMessageW(%O, TBM_SETSELSTART, TRUE, %0), "
              "SendMessageW(%O, TBM_SETSELEND, TRUE, %1))")}},
    {"clearSelection", "清除选择", "", T::None, kSlider, false, {from(0, "SendMessageW(%O, TBM_CLEARSEL, TRUE, 0)")}},
    {"addTick", "添加刻度", "", T::None, kSlider, false, {from(1, "SendMessageW(%O, TBM_SETTIC, 0, %0)")}},

    // Tab widget.
    {"addTab", "添加标签页 添加页", "", T::None, kTab, false,
     {exactly(0, "NQ_Tab_AddTab(%O, L\"\\u65B0\\u9009\\u9879\\u5361\")"), from(1, "NQ_Tab_AddTab(%O, %0)")}},
    {"insertTab", "插入标签页 插入页", "", T::None, kTab, false, {from(2, "NQ_Tab_InsertTab(%O, %0, %1)")}},
    {"removeTab", "删除标签页 删除页", "", T::None, kTab, false, {from(1, "NQ_Tab_RemoveTab(%O, %0)")}},
    {"clearTabs", "清空页", "", T::None, kTab, false, {from(0, "NQ_Tab_ClearTabs(%O)")}},
    {"getCurrentTab", "取当前页", "", T::None, kTab, false, {from(0, "NQ_Tab_GetCurrentTab(%O)")}},
    {"setCurrentTab", "设置当前页", "", T::None, kTab, false, {from(1, "NQ_Tab_SetCurrentTab(%O, %0)")}},
    {"getTabCount", "取页数", "", T::None, kTab, false, {from(0, "NQ_Tab_GetTabCount(%O)")}},
    {"getTabText", "取标签标题 取页标题", "", T::None, kTab, false, {from(1, "NQ_Tab_GetTabText(%O, %0)")}},
    {"setTabText", "置标签标题 设置页标题", "", T::None, kTab, false, {from(2, "NQ_Tab_SetTabText(%O, %0, %1)")}},
    {"highlightTab", "设置高亮", "", T::None, kTab, false,
     {exactly(1, "NQ_Tab_HighlightTab(%O, %0, true)"), from(2, "NQ_Tab_HighlightTab(%O, %0, %1)")}},
    {"isHighlighted", "是否高亮", "", T::None, kTab, false, {from(1, "NQ_Tab_IsHighlighted(%O, %0)")}},
    {"setItemSize", "设置页大小", "", T::None, kTab, false, {from(2, "NQ_Tab_SetItemSize(%O, %0, %1)")}},
    {"setPadding", "设置间距", "", T::None, kTab, false, {from(2, "NQ_Tab_SetPadding(%O, %0, %1)")}},
    {"setMinTabWidth", "设置最小宽度", "", T::None, kTab, false, {from(1, "NQ_Tab_SetMinTabWidth(%O, %0)")}},
    {"getRowCount", "取行数", "", T::None, kTab, false, {from(0, "NQ_Tab_GetRowCount(%O)")}},
    {"deselectAll", "取消全部选中", "", T::None, kTab, false,
     {exactly(0, "NQ_Tab_DeselectAll(%O, false)"), from(1, "NQ_Tab_DeselectAll(%O, %0)")}},
    {"setFocus", "设置焦点页", "", T::None, kTab, false, {from(1, "NQ_Tab_SetFocus(%O, %0)")}},
    {"setFocus", "设置焦点", "", T::None, kAnyKind, false, {exactly(0, "SetFocus(%O)")}},
    {"getFocus", "取焦点页", "", T::None, kTab, false, {from(0, "NQ_Tab_GetFocus(%O)")}},

    // Balloon tips and cue banners of text boxes.
    {"showBalloonTip", "显示气球提示", "", T::None, kTextKinds, false,
     {exactly(2, "NQ_Edit_ShowBalloonTip(%O, %0, %1, 1)"), from(3, "NQ_Edit_ShowBalloonTip(%O, %0, %1, %2)")}},
    {"hideBalloonTip", "隐藏气球提示", "", T::None, kTextKinds, false, {from(0, "NQ_Edit_HideBalloonTip(%O)")}},
    {"setCueBanner", "设置提示横幅", "", T::None, kTextKinds, false,
     {exactly(1, "NQ_Edit_SetCueBanner(%O, %0, false)"), from(2, "NQ_Edit_SetCueBanner(%O, %0, %1)")}},
    {"getCueBanner", "", "", T::None, kTextKinds, false, {from(0, "NQ_Edit_GetCueBanner(%O)")}},

    // Buttons.
    {"setNote", "设置注释", "", T::None, kButton, false, {from(1, "NQ_Button_SetNote(%O, %0)")}},
    {"getNote", "取注释", "", T::None, kButton, false, {from(0, "NQ_Button_GetNote(%O)")}},
    {"setDropDownMenu", "设置下拉菜单", "", T::None, kButton, false,
     {from(1, "/* a split button's menu is shown from its BCN_DROPDOWN notification */ (void)0")}},
    {"showDropDown", "显示下拉菜单", "", T::None, kButton, false, {from(0, "NQ_Button_SetDropDownState(%O, true)")}},

    // Windows among each other. The runtime takes these windows by handle or by name.
    {"showModal", "", "", T::None, kAnyKind, false,
     {exactly(0, "NQ_Window_ShowModal(%O, g_hWndMain)"), from(1, "NQ_Window_ShowModal(%O, %0)")}},
    {"endModal", "", "", T::None, kAnyKind, false, {exactly(0, "NQ_Window_EndModal(%O, 0)"), from(1, "NQ_Window_EndModal(%O, %0)")}},
    {"switchTo", "", "", T::None, kAnyKind, false, {from(0, "NQ_Window_SwitchTo(%O)")}},
    {"sendEvent", "", "", T::None, kAnyKind, false,
     {exactly(1, "NQ_Window_SendEvent(%O, %0, 0, 0)"), exactly(2, "NQ_Window_SendEvent(%O, %0, %1, 0)"),
      from(3, "NQ_Window_SendEvent(%O, %0, %1, %2)")}},
    {"postEvent", "", "", T::None, kAnyKind, false,
     {exactly(1, "NQ_Window_PostEvent(%O, %0, 0, 0)"), exactly(2, "NQ_Window_PostEvent(%O, %0, %1, 0)"),
      from(3, "NQ_Window_PostEvent(%O, %0, %1, %2)")}},
    {"sendText", "", "", T::None, kAnyKind, false, {from(1, "NQ_Window_SendText(%O, %0)")}},
    {"setTopMost", "", "", T::None, kAnyKind, false,
     {exactly(0, "NQ_Window_SetTopMost(%O, true)"), from(1, "NQ_Window_SetTopMost(%O, %0)")}},
    {"setOpacity", "", "", T::None, kAnyKind, false, {from(1, "NQ_Window_SetOpacity(%O, %0)")}},
    {"isVisible", "", "", T::None, kAnyKind, false, {from(0, "NQ_Window_IsVisible(%O)")}},
};

// The names of a row, split once.
struct CallRowNames
{
    // Compared with the method name exactly as the call has it: case counts, and surrounding
    // spaces are not removed. One table cell may hold several names, such as "getLineCount
    // lineCount".
    QStringList english;
    // Compared with the trimmed NFKC form of the method name, so a full-width letter in a call
    // matches the ordinary letter in the table.
    QStringList normalized;  // already in NFKC
    // Compared character by character like the English names. A spelling that only becomes equal
    // through NFKC does not match here.
    QStringList exact;
};

// Gives the split names of the whole table. Entry i belongs to row i of kCallRows, and
// translateComponentCall walks both with one index, so the loop has to add one entry for each row
// and keep their order.
const std::vector<CallRowNames> &callRowNames()
{
    // Built on the first call and kept for the rest of the run, so the cells are not split again
    // for each translated call. The language runs the initializer of a local static once, even if
    // several threads arrive together. It reads kCallRows, which must be initialized by then.
    static const std::vector<CallRowNames> names = [] {
        std::vector<CallRowNames> result;
        for (const ComponentCallRow &row : kCallRows) {
            // The braces follow the field order of CallRowNames. The middle list starts empty
            // because its names need nfkcForm one by one, which the inner loop does.
            CallRowNames entry{tableWords(row.englishNames), {}, tableWords(row.exactNames)};
            // The table side needs the same normal form as the method name in
            // translateComponentCall. If only one side were normalized, a name that NFKC changes
            // could not match.
            for (const QString &name : tableWords(row.normalizedNames))
                entry.normalized.append(nfkcForm(name));
            result.push_back(entry);
        }
        return result;
    }();
    return names;
}

// Finds the word anywhere in the object's written name, with case counting: "列表视图1" and
// "myListView" pass, "listview1" does not. The ListView and NotListView tests both rest on this
// answer, so for one name exactly one of them holds, and showLineNumbers on an unknown object can
// reach only one of its two rows.
bool hasListViewName(const QString &name)
{
    return name.contains(QStringLiteral("列表视图")) || name.contains(QLatin1String("ListView"));
}

// Guesses the sort of an object from its written name. translateComponentCall asks for this only
// when the kind is unknown; for a known kind the mask decides, so a designed combo box that is
// named like a list view is still handled as a combo box.
bool passesNameTest(ObjectNameTest test, const QString &name)
{
    switch (test) {
    case ObjectNameTest::None: return true;
    case ObjectNameTest::ListView: return hasListViewName(name);
    case ObjectNameTest::NotListView: return !hasListViewName(name);
    // Serves the "clear" row of combo and list boxes: an unknown object called "列表框1" gets
    // NQ_ClearComboOrList. A name that also contains a list view word has already been taken by
    // the list view row, which stands earlier.
    case ObjectNameTest::ComboOrList:
        return name.contains(QStringLiteral("下拉框")) || name.contains(QStringLiteral("列表框"))
               || name.contains(QLatin1String("ComboBox")) || name.contains(QLatin1String("ListBox"));
    }
    // Reached only by a value that is none of the enumerators. Refusing the row is the narrow
    // answer here, since true would let it take objects of whatever name. Without a default label
    // a compiler can still warn about an enumerator that has no case.
    return false;
}

// Picks the first form of the row that accepts this number of arguments, or null if none does. For
// setBackgroundImage, no argument gives the form with both defaults, one gives the form with the
// default mode, and two or more give the last form. The pointer leads into the constant table, so
// it stays valid after the return.
const ComponentCallForm *formFor(const ComponentCallRow &row, int count)
{
    for (const ComponentCallForm &form : row.forms) {
        // An entry without text is no form and is passed over. A negative maximum means that only
        // the minimum counts.
        if (form.text && count >= form.minArguments && (form.maxArguments < 0 || count <= form.maxArguments))
            return &form;
    }
    return nullptr;
}

// Copies the template and replaces each "%" together with the character after it: "%O" by the
// object, a digit by the argument at that position, "%*" by all arguments and "%+" by all but the
// first. For the object hwnd_list and the argument L"a", "NQ_AddItem(%O, %0)" becomes
// NQ_AddItem(hwnd_list, L"a").
QString fillTemplate(const char *text, const ComponentCallInput &input)
{
    const QString pattern = QString::fromUtf8(text);
    QString out;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // A "%" at the very end has no key after it and is copied like an ordinary character,
        // which also keeps the read of the next character inside the string.
        if (c != QLatin1Char('%') || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        // Advancing here consumes the key, so it is not copied as text on the next turn. The
        // inserted texts go straight to the output and are not scanned again; an argument that
        // itself contains "%O" or "%0", perhaps in a string literal, therefore arrives unchanged.
        // Repeated replacement over the whole string would not keep that.
        const QChar key = pattern.at(++i);
        // In addRowEx the arguments 2, L"a", L"b" fill "%0, {%+}" as 2, {L"a", L"b"}. A digit
        // without a matching argument, or a key that is no digit, inserts nothing, because value()
        // gives an empty string for an index out of range. The minimum in a form should therefore
        // cover the highest digit that its template uses.
        if (key == QLatin1Char('O'))
            out += input.objectText;
        else if (key == QLatin1Char('*'))
            out += input.arguments.join(QStringLiteral(", "));
        else if (key == QLatin1Char('+'))
            out += input.arguments.mid(1).join(QStringLiteral(", "));
        else
            out += input.arguments.value(key.digitValue());
    }
    return out;
}

} // namespace

// Gives read access to the same table that the lookup walks, so an index received from
// translateComponentCall through its row parameter can be used on this vector directly.
const std::vector<ComponentCallRow> &componentCallRows()
{
    return kCallRows;
}

// Finds the first row that fits and writes its filled template to text. On true, row receives the
// index of that row if the caller passed a pointer for it; text must not be null. On false neither
// output is touched, and the caller has to build the call in another way. A row that fails one
// test does not end the search, since a later one may carry the same method name.
bool translateComponentCall(const ComponentCallInput &input, QString *text, int *row)
{
    // Only this copy is trimmed and normalized. The English and exact names are compared with the
    // method name as it came.
    const QString normalized = nfkcForm(input.methodName.trimmed());
    // A kind outside 0 to 31 has no bit in the masks, so it is treated as unknown rather than
    // handed to kindBit. Negative values fall under this too.
    const bool kindKnown = input.kind >= 0 && input.kind < 32;
    const std::vector<CallRowNames> &names = callRowNames();
    for (std::size_t i = 0; i < kCallRows.size(); ++i) {
        const ComponentCallRow &rule = kCallRows.at(i);
        const CallRowNames &ruleNames = names.at(i);
        // One match in one of the three lists is enough. The cheap comparison of names comes first
        // and sorts out nearly the whole table before kind and arguments are looked at.
        if (!ruleNames.english.contains(input.methodName) && !ruleNames.exact.contains(input.methodName)
            && !ruleNames.normalized.contains(normalized))
            continue;
        // A known kind is tested by mask alone and ignores the name test. An unknown one skips
        // rows marked knownKindOnly and must pass the name test. So deselectAll on a designed list
        // view takes the list view row, while on an unknown object that row is skipped and the
        // later tab row gives NQ_Tab_DeselectAll.
        if (kindKnown ? !(rule.kinds & kindBit(input.kind))
                      : (rule.knownKindOnly || !passesNameTest(rule.nameTest, input.objectName)))
            continue;
        // A row with the right name and kind but no form for this argument count is passed over,
        // not reported. On a tab widget, setFocus with one argument takes the tab row and gives
        // NQ_Tab_SetFocus. Without arguments that row has no form, and the search goes on to the
        // row for all kinds, which gives SetFocus.
        const ComponentCallForm *form = formFor(rule, input.arguments.size());
        if (!form)
            continue;
        *text = fillTemplate(form->text, input);
        if (row)
            *row = int(i);
        return true;
    }
    return false;
}

// Tells whether a member's text already contains a call to one of the listed runtime functions,
// such as NQ_GetItemCount(hwnd_list). generateComponentCall then uses that text as the result,
// because a further "()" would try to call the returned value. A runtime function that a member
// read may produce in the same way has to be added to this list.
bool isPropertyReadOfCall(const QString &memberText)
{
    static const char *const readers[] = {
        "NQ_GetItemCount", "NQ_GetSelectedIndex", "NQ_GetComboOrListItemText", "NQ_ListView_GetItemText",
        "NQ_GetLineCount", "NQ_Tab_GetTabCount", "NQ_Tab_GetCurrentTab", "NQ_ProgressBar_GetState",
        "NQ_GetValue", "NQ_GetMinValue", "NQ_GetMaxValue", "NQ_ListView_AddItemsFromArray",
        "NQ_ListView_AddItemsFromArrays",
    };
    for (const char *reader : readers) {
        // This looks for a substring, so an entry also matches longer function names that contain
        // it: "NQ_GetValue" would match a function called "NQ_GetValueEx" as well. Keep that in
        // mind before adding a short name.
        if (memberText.contains(QLatin1String(reader)))
            return true;
    }
    return false;
}

// Writes the C++ expression for one method call on a window or control. The table has the first
// say; the member form at the end is built only after translateComponentCall has returned false.
// The argument texts are copied into the input and changed there, so the call itself stays as it
// was, and both outcomes use the converted copies.
QString CodeGenerator::generateComponentCall(const MemberCall &call)
{
    ComponentCallInput input;
    input.objectText = call.objectText;
    input.objectName = call.objectName;
    input.methodName = call.methodName;
    input.arguments = call.argumentTexts;
    // The kind is looked up by the C++ text of the handle, while objectName keeps the written name
    // for the name tests. A negative kind means that the control is not known: the conversion
    // below is then skipped, and the table falls back on method and object names.
    input.kind = componentKindOfHandle(call.objectText);
    // An array or 遍历 element goes into a typed parameter converted, by the method's syntax text.
    if (m_builtins && input.kind >= 0) {
        // Answers for argument i which C++ type the method's parameter has. The key is the
        // component's type name, a dot and the method name as written, and the type is read from
        // the syntax text of that command. The input is captured by reference, which is fine
        // because the function is used only within this block.
        const auto typeAt = [this, &input](int i) {
            const QString name = componentTypeName(input.kind) + QLatin1Char('.') + input.methodName;
            return syntaxParameterCppType(m_builtins->command(name).syntax, i);
        };
        // This has to happen before the table is consulted, since fillTemplate merges the
        // arguments into one text and they cannot be told apart afterwards. Without a builtin
        // table or a known kind the texts go on as they came.
        convertElementTexts(call.argumentNodes, typeAt, &input.arguments);
    }
    QString text;
    if (translateComponentCall(input, &text))
        return text;

    // No rule: the callee is read as a member of the object; a read that stands for the call's
    // value is the result, anything else is called with the arguments.
    const QString member = memberAccessText(call.member, call.objectText);
    // Both conditions are needed. Without arguments a finished reader call is returned as it is;
    // with arguments the member is written as a call even if its text contains one of the readers.
    if (call.argumentTexts.isEmpty() && isPropertyReadOfCall(member))
        return member;
    // Without arguments this gives the member followed by "()", with two it gives the member
    // followed by "(a, b)". The joined texts are those of the input, so conversions made above are
    // kept here too.
    return member + QLatin1Char('(') + input.arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}
