#include "CallSite.h"
#include "ComponentTables.h"
#include "DesignComponent.h"

// Method calls on windows and controls: one ordered table of rules, read by a small engine. The
// rules of one kind stand together; where kinds share a method name the earlier rule wins. A
// designed control is dispatched on its kind, so a rule is taken only for the kinds it serves;
// an object whose kind is unknown goes by the method name alone, with tests on the object's
// written name for the few names that the item controls share with the text controls.

namespace {

constexpr unsigned kindBit(int kind)
{
    return 1u << kind;
}

constexpr int kTableView = 20;  // known to the generator, not offered by the designer

constexpr unsigned kAnyKind = ~0u;
constexpr unsigned kTextKinds = kindBit(NQ::TextBox) | kindBit(NQ::TextArea) | kindBit(NQ::RichEdit)
                                | kindBit(NQ::VirtualTextBox);
constexpr unsigned kClearTextKinds = kTextKinds | kindBit(NQ::Label);
constexpr unsigned kComboOrList = kindBit(NQ::ComboBox) | kindBit(NQ::ListBox);
constexpr unsigned kListView = kindBit(NQ::ListView) | kindBit(kTableView);
constexpr unsigned kItemKinds = kComboOrList | kListView;
constexpr unsigned kTree = kindBit(NQ::TreeView);
constexpr unsigned kProgress = kindBit(NQ::ProgressBar);
constexpr unsigned kSlider = kindBit(NQ::Slider);
constexpr unsigned kValueKinds = kProgress | kSlider;
constexpr unsigned kTab = kindBit(NQ::TabWidget);
constexpr unsigned kButton = kindBit(NQ::Button);
constexpr unsigned kListBox = kindBit(NQ::ListBox);

using T = ObjectNameTest;

// Any number of arguments from `min` on.
constexpr ComponentCallForm from(int min, const char *text)
{
    return {min, -1, text};
}
// Exactly `count` arguments.
constexpr ComponentCallForm exactly(int count, const char *text)
{
    return {count, count, text};
}

const std::vector<ComponentCallRow> kRows = {
    // Tree view: the node texts and results of the first rules.
    {"addRoot", "添加根节点", "", T::None, kTree, false, {from(1, "(intptr_t)NQ_TreeView_AddRoot(%O, %0)")}},
    {"addChild", "添加子节点", "", T::None, kTree, false, {from(2, "(intptr_t)NQ_TreeView_AddChild(%O, (HTREEITEM)%0, %1)")}},
    {"getItemText", "取节点文本", "", T::None, kTree, false, {from(1, "NQ_TreeView_GetItemText(%O, (HTREEITEM)%0)")}},

    // Windows, and any window or control as a window.
    {"center", "", "", T::None, kAnyKind, false, {from(0, "NQ_CenterWindow(%O)")}},
    {"maximize", "", "", T::None, kAnyKind, false, {from(0, "NQ_MaximizeWindow(%O)")}},
    {"minimize", "", "", T::None, kAnyKind, false, {from(0, "NQ_MinimizeWindow(%O)")}},
    {"restore", "", "", T::None, kAnyKind, false, {from(0, "NQ_RestoreWindow(%O)")}},
    {"close", "", "", T::None, kAnyKind, false, {from(0, "DestroyWindow(%O)")}},
    {"hide", "", "", T::None, kAnyKind, false, {from(0, "ShowWindow(%O, SW_HIDE)")}},
    {"show", "", "", T::None, kAnyKind, false, {from(0, "ShowWindow(%O, SW_SHOW)")}},
    {"activate", "", "", T::None, kAnyKind, false, {from(0, "SetForegroundWindow(%O)")}},
    {"refresh", "", "", T::None, kAnyKind, false, {from(0, "(InvalidateRect(%O, NULL, TRUE), UpdateWindow(%O))")}},
    {"fullscreen", "", "", T::None, kAnyKind, false, {from(0, "NQ_SetFullscreen(%O, true)")}},
    {"exitFullscreen", "", "", T::None, kAnyKind, false, {from(0, "NQ_SetFullscreen(%O, false)")}},
    {"setBackgroundImage", "", "", T::None, kAnyKind, false,
     {exactly(0, "NQ_SetWindowBackground(%O, L\"\", L\"\\u62C9\\u4F38\")"),
      exactly(1, "NQ_SetWindowBackground(%O, %0, L\"\\u62C9\\u4F38\")"),
      from(2, "NQ_SetWindowBackground(%O, %0, %1)")}},

    // Text and rich edit: loading.
    {"loadFile", "加载文件", "", T::None, kTextKinds, false,
     {exactly(0, "NQ_LoadFile(%O, L\"\")"), exactly(1, "NQ_LoadFile(%O, %0)"), from(2, "NQ_LoadFile(%O, %0, %1)")}},
    {"loadRTF", "加载RTF", "", T::None, kTextKinds, false, {exactly(0, "NQ_LoadRTF(%O, L\"\")"), from(1, "NQ_LoadRTF(%O, %0)")}},

    // Items of list boxes, combo boxes and list views.
    {"addItem", "添加项目", "", T::None, kItemKinds, false, {from(1, "NQ_AddItem(%O, %0)")}},
    {"clear", "清空", "", T::ListView, kListView, false, {from(0, "NQ_ListView_Clear(%O)")}},
    {"clear", "清空", "", T::ComboOrList, kComboOrList, false, {from(0, "NQ_ClearComboOrList(%O)")}},
    {"itemCount getItemCount", "项目数 取项目数", "", T::None, kItemKinds, false, {exactly(0, "NQ_GetItemCount(%O)")}},
    {"addRow", "添加行", "", T::None, kListView, false, {from(1, "NQ_ListView_AddRow(%O, {%*})")}},
    {"addColumn", "", "添加列", T::None, kListView, false,
     {exactly(1, "NQ_ListView_AddColumn(%O, %0, 100)"), from(2, "NQ_ListView_AddColumn(%O, %0, %1)")}},
    {"setViewMode", "", "设置视图模式", T::None, kListView, false, {from(1, "NQ_ListView_SetViewMode(%O, %0)")}},

    // Text boxes and the virtual text box.
    {"clear", "清空", "", T::None, kClearTextKinds, false, {from(0, "NQ_SetText(%O, L\"\")")}},
    {"clear", "清空", "", T::None, kTree, true, {from(0, "NQ_TreeView_Clear(%O)")}},
    {"scrollToBottom", "", "", T::None, kTextKinds, false, {from(0, "NQ_ScrollToBottom(%O)")}},
    {"scrollToTop", "", "", T::None, kTextKinds, false, {from(0, "NQ_ScrollToTop(%O)")}},
    {"gotoLine", "", "", T::None, kTextKinds, false, {exactly(0, "NQ_GotoLine(%O, 1)"), from(1, "NQ_GotoLine(%O, %0)")}},
    {"find", "", "", T::None, kTextKinds, false,
     {exactly(0, "NQ_Find(%O, L\"\")"), exactly(1, "NQ_Find(%O, %0)"), from(2, "NQ_Find(%O, %0, %1)")}},
    {"findNext", "", "", T::None, kTextKinds, false, {from(0, "NQ_FindNext(%O)")}},
    {"findPrev", "", "", T::None, kTextKinds, false, {from(0, "NQ_FindPrev(%O)")}},
    {"highlightLine", "", "", T::None, kTextKinds, false,
     {exactly(0, "NQ_HighlightLine(%O, -1)"), exactly(1, "NQ_HighlightLine(%O, %0)"), from(2, "NQ_HighlightLine(%O, %0, %1)")}},
    {"clearHighlight", "", "", T::None, kTextKinds, false, {from(0, "NQ_ClearHighlight(%O)")}},
    {"getLineCount lineCount", "", "", T::None, kTextKinds, false, {from(0, "NQ_GetLineCount(%O)")}},
    // On a list view the name adds a column.
    {"showLineNumbers", "", "显示行号", T::ListView, kListView, false,
     {exactly(1, "NQ_ListView_AddColumn(%O, %0, 100)"), from(2, "NQ_ListView_AddColumn(%O, %0, %1)")}},
    {"showLineNumbers", "", "显示行号", T::NotListView, kTextKinds, false,
     {exactly(0, "NQ_VTB_ShowLineNumbers(%O, true)"), from(1, "NQ_VTB_ShowLineNumbers(%O, %0)")}},
    {"setTextColor", "", "", T::None, kTextKinds, false, {from(1, "NQ_VTB_SetTextColor(%O, %0)")}},
    {"setBgColor", "", "", T::None, kTextKinds, false, {from(1, "NQ_VTB_SetBgColor(%O, %0)")}},
    {"setReadOnly", "", "", T::None, kTextKinds, false,
     {exactly(0, "NQ_VTB_SetReadOnly(%O, true)"), from(1, "NQ_VTB_SetReadOnly(%O, %0)")}},
    {"syntaxHighlight", "", "", T::None, kTextKinds, false,
     {exactly(0, "NQ_VTB_SetSyntaxHighlight(%O, true)"), from(1, "NQ_VTB_SetSyntaxHighlight(%O, %0)")}},
    {"getSelectedText", "", "", T::None, kTextKinds, false, {from(0, "NQ_Edit_GetSelectedText(%O)")}},
    {"getCurrentLine", "", "", T::None, kTextKinds, false, {from(0, "NQ_VTB_GetCurrentLine(%O)")}},
    {"getCurrentColumn", "", "", T::None, kTextKinds, false, {from(0, "NQ_VTB_GetCurrentColumn(%O)")}},
    {"setCursorPos", "", "", T::None, kTextKinds, false, {from(2, "NQ_VTB_SetCursorPos(%O, %0, %1)")}},

    {"selectAll", "", "全选", T::ListView, kListView, false, {from(0, "NQ_ListView_SelectAll(%O)")}},

    {"selectAll", "", "全选", T::None, kTextKinds, false, {from(0, "NQ_Edit_SelectAll(%O)")}},
    {"copy", "", "", T::None, kTextKinds, false, {from(0, "NQ_Edit_Copy(%O)")}},
    {"cut", "", "", T::None, kTextKinds, false, {from(0, "NQ_Edit_Cut(%O)")}},
    {"paste", "", "", T::None, kTextKinds, false, {from(0, "NQ_Edit_Paste(%O)")}},
    {"undo", "", "", T::None, kTextKinds, false, {from(0, "NQ_Edit_Undo(%O)")}},
    {"selectText", "", "", T::None, kTextKinds, false,
     {exactly(1, "NQ_Edit_SelectText(%O, %0, 0)"), from(2, "NQ_Edit_SelectText(%O, %0, %1)")}},
    {"getLineText", "", "", T::None, kTextKinds, false, {from(1, "NQ_VTB_GetLineText(%O, %0)")}},
    {"setLineNumberWidth", "", "", T::None, kTextKinds, false, {from(1, "NQ_VTB_SetLineNumberWidth(%O, %0)")}},
    {"setHighlightColor", "", "", T::None, kTextKinds, false, {from(1, "NQ_VTB_SetHighlightColor(%O, %0)")}},

    // Items, continued. getItemText and getSelectedText reach their rows only for a designed
    // item control: on an unknown object the tree and text rules above take them.
    {"insertItem", "插入项目", "", T::None, kItemKinds, false, {from(2, "NQ_InsertItem(%O, %0, %1)")}},
    {"removeItem deleteItem", "删除项目", "", T::None, kItemKinds, false, {from(1, "NQ_DeleteItem(%O, %0)")}},
    {"getItemText", "", "取项目文本", T::None, kItemKinds, false,
     {exactly(1, "NQ_GetComboOrListItemText(%O, %0)"), from(2, "NQ_ListView_GetItemText(%O, %0, %1)")}},
    {"isSelected", "", "", T::None, kListBox, false, {from(1, "(SendMessageW(%O, LB_GETSEL, %0, 0) > 0)")}},
    {"setSelected", "", "", T::None, kListBox, false, {from(2, "SendMessageW(%O, LB_SETSEL, %1 ? TRUE : FALSE, %0)")}},
    {"createImageList", "", "创建图像列表", T::None, kListView, false,
     {exactly(2, "NQ_ListView_CreateImageList(%O, %0, %1, false)"), from(3, "NQ_ListView_CreateImageList(%O, %0, %1, %2)")}},
    {"addIcon", "", "添加图标", T::None, kListView, false,
     {exactly(1, "NQ_ListView_AddIcon(%O, %0, false)"), from(2, "NQ_ListView_AddIcon(%O, %0, %1)")}},
    {"addItemEx", "", "添加项目Ex", T::None, kItemKinds, false,
     {exactly(1, "NQ_AddItem(%O, %0)"), from(2, "NQ_ListView_AddItemWithImage(%O, %0, %1)")}},
    {"addItemsFromArray", "批量添加项目", "", T::None, kListView, false,
     {exactly(1, "NQ_ListView_AddItemsFromArray(%O, %0)"), from(2, "NQ_ListView_AddItemsFromArrays(%O, %0, %1)")}},
    {"setSubItem", "", "设置子项", T::None, kListView, false, {from(3, "NQ_ListView_SetSubItem(%O, %0, %1, %2)")}},
    {"addRowEx", "添加行Ex", "", T::None, kListView, false, {from(2, "NQ_ListView_AddRowWithImage(%O, %0, {%+})")}},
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
    {"isRoot", "", "", T::None, kTree, false, {from(1, "NQ_TreeView_IsRoot(%O, (HTREEITEM)%0)")}},
    {"getCheckState", "", "", T::None, kTree, false, {from(1, "NQ_TreeView_GetCheckState(%O, (HTREEITEM)%0)")}},
    {"setCheckState", "", "", T::None, kTree, false, {from(2, "NQ_TreeView_SetCheckState(%O, (HTREEITEM)%0, %1)")}},
    {"getAllChecked", "", "", T::None, kTree, false, {from(0, "NQ_TreeView_GetAllChecked(%O)")}},
    {"checkAll", "", "", T::None, kTree, false, {from(0, "NQ_TreeView_CheckAll(%O)")}},
    {"uncheckAll", "", "", T::None, kTree, false, {from(0, "NQ_TreeView_UncheckAll(%O)")}},

    // Progress bar; value and step serve the slider too, which has range and percentage forms of
    // its own.
    {"step", "", "", T::None, kProgress, false, {from(0, "SendMessageW(%O, PBM_STEPIT, 0, 0)")}},
    {"setRange", "", "", T::None, kProgress, false, {from(2, "SendMessageW(%O, PBM_SETRANGE, 0, MAKELPARAM(%0, %1))")}},
    {"setRange", "", "", T::None, kSlider, true,
     {from(2, "(SendMessageW(%O, TBM_SETRANGEMIN, FALSE, %0), SendMessageW(%O, TBM_SETRANGEMAX, TRUE, %1))")}},
    {"setValue", "", "", T::None, kValueKinds, false, {from(1, "NQ_SetValue(%O, %0)")}},
    {"getValue", "", "", T::None, kValueKinds, false, {from(0, "NQ_GetValue(%O)")}},
    {"increase", "", "", T::None, kValueKinds, false,
     {exactly(0, "NQ_SetValue(%O, NQ_GetValue(%O) + 1)"), from(1, "NQ_SetValue(%O, NQ_GetValue(%O) + %0)")}},
    {"decrease", "", "", T::None, kValueKinds, false,
     {exactly(0, "NQ_SetValue(%O, NQ_GetValue(%O) - 1)"), from(1, "NQ_SetValue(%O, NQ_GetValue(%O) - %0)")}},
    {"setStep", "", "", T::None, kValueKinds, false, {from(1, "NQ_SetStep(%O, %0)")}},
    {"startMarquee", "", "", T::None, kProgress, false,
     {exactly(0, "SendMessageW(%O, PBM_SETMARQUEE, TRUE, 30)"), from(1, "SendMessageW(%O, PBM_SETMARQUEE, TRUE, %0)")}},
    {"stopMarquee", "", "", T::None, kProgress, false, {from(0, "SendMessageW(%O, PBM_SETMARQUEE, FALSE, 0)")}},
    {"setBarColor", "", "", T::None, kProgress, false, {from(1, "NQ_ProgressBar_SetBarColor(%O, %0)")}},
    {"setBkColor", "", "", T::None, kProgress, false, {from(1, "NQ_ProgressBar_SetBkColor(%O, %0)")}},
    {"getPercent", "", "", T::None, kProgress, false,
     {from(0, "((NQ_GetValue(%O) - NQ_GetMinValue(%O)) * 100 / (NQ_GetMaxValue(%O) - NQ_GetMinValue(%O)))")}},
    {"getPercent", "", "", T::None, kSlider, true,
     {from(0, "((NQ_GetValue(%O) - (int)SendMessageW(%O, TBM_GETRANGEMIN, 0, 0)) * 100 / ((int)SendMessageW(%O, "
              "TBM_GETRANGEMAX, 0, 0) - (int)SendMessageW(%O, TBM_GETRANGEMIN, 0, 0)))")}},
    {"setState", "", "", T::None, kProgress, false, {from(1, "NQ_ProgressBar_SetState(%O, %0)")}},
    {"getState", "", "", T::None, kProgress, false, {from(0, "NQ_ProgressBar_GetState(%O)")}},
    {"setNormal", "", "", T::None, kProgress, false, {from(0, "NQ_ProgressBar_SetNormal(%O)")}},
    {"setError", "", "", T::None, kProgress, false, {from(0, "NQ_ProgressBar_SetError(%O)")}},
    {"setPaused", "", "", T::None, kProgress, false, {from(0, "NQ_ProgressBar_SetPaused(%O)")}},

    // Slider.
    {"setTickInterval", "", "", T::None, kSlider, false, {from(1, "SendMessageW(%O, TBM_SETTICFREQ, %0, 0)")}},
    {"clearTicks", "", "", T::None, kSlider, false, {from(0, "SendMessageW(%O, TBM_CLEARTICS, TRUE, 0)")}},
    {"setPageStep", "", "", T::None, kSlider, false, {from(1, "SendMessageW(%O, TBM_SETPAGESIZE, 0, %0)")}},
    {"getPageStep", "", "", T::None, kSlider, false, {from(0, "(int)SendMessageW(%O, TBM_GETPAGESIZE, 0, 0)")}},
    {"setSingleStep", "", "", T::None, kSlider, false, {from(1, "SendMessageW(%O, TBM_SETLINESIZE, 0, %0)")}},
    {"getSingleStep", "", "", T::None, kSlider, false, {from(0, "(int)SendMessageW(%O, TBM_GETLINESIZE, 0, 0)")}},
    {"setSelection", "", "", T::None, kSlider, false,
     {from(2, "(SendMessageW(%O, TBM_SETSEL, TRUE, MAKELPARAM(%0, %1)), SendMessageW(%O, TBM_SETSELSTART, TRUE, %0), "
              "SendMessageW(%O, TBM_SETSELEND, TRUE, %1))")}},
    {"clearSelection", "", "", T::None, kSlider, false, {from(0, "SendMessageW(%O, TBM_CLEARSEL, TRUE, 0)")}},
    {"addTick", "", "", T::None, kSlider, false, {from(1, "SendMessageW(%O, TBM_SETTIC, 0, %0)")}},

    // Tab widget.
    {"addTab", "", "", T::None, kTab, false,
     {exactly(0, "NQ_Tab_AddTab(%O, L\"\\u65B0\\u9009\\u9879\\u5361\")"), from(1, "NQ_Tab_AddTab(%O, %0)")}},
    {"insertTab", "", "", T::None, kTab, false, {from(2, "NQ_Tab_InsertTab(%O, %0, %1)")}},
    {"removeTab", "", "", T::None, kTab, false, {from(1, "NQ_Tab_RemoveTab(%O, %0)")}},
    {"clearTabs", "", "", T::None, kTab, false, {from(0, "NQ_Tab_ClearTabs(%O)")}},
    {"getCurrentTab", "", "", T::None, kTab, false, {from(0, "NQ_Tab_GetCurrentTab(%O)")}},
    {"setCurrentTab", "", "", T::None, kTab, false, {from(1, "NQ_Tab_SetCurrentTab(%O, %0)")}},
    {"getTabCount", "", "", T::None, kTab, false, {from(0, "NQ_Tab_GetTabCount(%O)")}},
    {"getTabText", "", "", T::None, kTab, false, {from(1, "NQ_Tab_GetTabText(%O, %0)")}},
    {"setTabText", "", "", T::None, kTab, false, {from(2, "NQ_Tab_SetTabText(%O, %0, %1)")}},
    {"highlightTab", "", "", T::None, kTab, false,
     {exactly(1, "NQ_Tab_HighlightTab(%O, %0, true)"), from(2, "NQ_Tab_HighlightTab(%O, %0, %1)")}},
    {"isHighlighted", "", "", T::None, kTab, false, {from(1, "NQ_Tab_IsHighlighted(%O, %0)")}},
    {"setItemSize", "", "", T::None, kTab, false, {from(2, "NQ_Tab_SetItemSize(%O, %0, %1)")}},
    {"setPadding", "", "", T::None, kTab, false, {from(2, "NQ_Tab_SetPadding(%O, %0, %1)")}},
    {"setMinTabWidth", "", "", T::None, kTab, false, {from(1, "NQ_Tab_SetMinTabWidth(%O, %0)")}},
    {"getRowCount", "", "", T::None, kTab, false, {from(0, "NQ_Tab_GetRowCount(%O)")}},
    {"deselectAll", "", "", T::None, kTab, false,
     {exactly(0, "NQ_Tab_DeselectAll(%O, false)"), from(1, "NQ_Tab_DeselectAll(%O, %0)")}},
    {"setFocus", "", "", T::None, kTab, false, {from(1, "NQ_Tab_SetFocus(%O, %0)")}},
    {"setFocus", "", "", T::None, kAnyKind, false, {exactly(0, "SetFocus(%O)")}},
    {"getFocus", "", "", T::None, kTab, false, {from(0, "NQ_Tab_GetFocus(%O)")}},

    // Balloon tips and cue banners of text boxes.
    {"showBalloonTip", "", "", T::None, kTextKinds, false,
     {exactly(2, "NQ_Edit_ShowBalloonTip(%O, %0, %1, 1)"), from(3, "NQ_Edit_ShowBalloonTip(%O, %0, %1, %2)")}},
    {"hideBalloonTip", "", "", T::None, kTextKinds, false, {from(0, "NQ_Edit_HideBalloonTip(%O)")}},
    {"setCueBanner", "", "", T::None, kTextKinds, false,
     {exactly(1, "NQ_Edit_SetCueBanner(%O, %0, false)"), from(2, "NQ_Edit_SetCueBanner(%O, %0, %1)")}},
    {"getCueBanner", "", "", T::None, kTextKinds, false, {from(0, "NQ_Edit_GetCueBanner(%O)")}},

    // Buttons.
    {"setNote", "", "", T::None, kButton, false, {from(1, "NQ_Button_SetNote(%O, %0)")}},
    {"getNote", "", "", T::None, kButton, false, {from(0, "NQ_Button_GetNote(%O)")}},
    {"setDropDownMenu", "", "", T::None, kButton, false,
     {from(1, "/* a split button's menu is shown from its BCN_DROPDOWN notification */ (void)0")}},
    {"showDropDown", "", "", T::None, kButton, false, {from(0, "NQ_Button_SetDropDownState(%O, true)")}},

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
struct RowNames
{
    QStringList english;
    QStringList normalized;  // already in NFKC
    QStringList exact;
};

QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

const std::vector<RowNames> &rowNames()
{
    static const std::vector<RowNames> names = [] {
        std::vector<RowNames> result;
        for (const ComponentCallRow &row : kRows) {
            RowNames entry{words(row.englishNames), {}, words(row.exactNames)};
            for (const QString &name : words(row.normalizedNames))
                entry.normalized.append(nfkcForm(name));
            result.push_back(entry);
        }
        return result;
    }();
    return names;
}

bool hasListViewName(const QString &name)
{
    return name.contains(QStringLiteral("列表视图")) || name.contains(QLatin1String("ListView"));
}

bool passesNameTest(ObjectNameTest test, const QString &name)
{
    switch (test) {
    case ObjectNameTest::None: return true;
    case ObjectNameTest::ListView: return hasListViewName(name);
    case ObjectNameTest::NotListView: return !hasListViewName(name);
    case ObjectNameTest::ComboOrList:
        return name.contains(QStringLiteral("下拉框")) || name.contains(QStringLiteral("列表框"))
               || name.contains(QLatin1String("ComboBox")) || name.contains(QLatin1String("ListBox"));
    }
    return false;
}

const ComponentCallForm *formFor(const ComponentCallRow &row, int count)
{
    for (const ComponentCallForm &form : row.forms) {
        if (form.text && count >= form.minArguments && (form.maxArguments < 0 || count <= form.maxArguments))
            return &form;
    }
    return nullptr;
}

QString fillTemplate(const char *text, const ComponentCallInput &input)
{
    const QString pattern = QString::fromUtf8(text);
    QString out;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != QLatin1Char('%') || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        const QChar key = pattern.at(++i);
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

const std::vector<ComponentCallRow> &componentCallRows()
{
    return kRows;
}

bool translateComponentCall(const ComponentCallInput &input, QString *text, int *row)
{
    const QString normalized = nfkcForm(input.methodName.trimmed());
    const bool kindKnown = input.kind >= 0 && input.kind < 32;
    const std::vector<RowNames> &names = rowNames();
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const ComponentCallRow &rule = kRows.at(i);
        const RowNames &ruleNames = names.at(i);
        if (!ruleNames.english.contains(input.methodName) && !ruleNames.exact.contains(input.methodName)
            && !ruleNames.normalized.contains(normalized))
            continue;
        if (kindKnown ? !(rule.kinds & kindBit(input.kind))
                      : (rule.knownKindOnly || !passesNameTest(rule.nameTest, input.objectName)))
            continue;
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

bool isPropertyReadOfCall(const QString &memberText)
{
    static const char *const readers[] = {
        "NQ_GetItemCount", "NQ_GetSelectedIndex", "NQ_GetComboOrListItemText", "NQ_ListView_GetItemText",
        "NQ_GetLineCount", "NQ_Tab_GetTabCount", "NQ_Tab_GetCurrentTab", "NQ_ProgressBar_GetState",
        "NQ_GetValue", "NQ_GetMinValue", "NQ_GetMaxValue", "NQ_ListView_AddItemsFromArray",
        "NQ_ListView_AddItemsFromArrays",
    };
    for (const char *reader : readers) {
        if (memberText.contains(QLatin1String(reader)))
            return true;
    }
    return false;
}

QString CodeGenerator::generateComponentCall(const MemberCall &call)
{
    ComponentCallInput input;
    input.objectText = call.objectText;
    input.objectName = call.objectName;
    input.methodName = call.methodName;
    input.arguments = call.argumentTexts;
    input.kind = componentKindOfHandle(call.objectText);
    QString text;
    if (translateComponentCall(input, &text))
        return text;

    // No rule: the callee is read as a member of the object; a read that stands for the call's
    // value is the result, anything else is called with the arguments.
    const QString member = memberAccessText(call.member, call.objectText);
    if (call.argumentTexts.isEmpty() && isPropertyReadOfCall(member))
        return member;
    return member + QLatin1Char('(') + call.argumentTexts.join(QStringLiteral(", ")) + QLatin1Char(')');
}
