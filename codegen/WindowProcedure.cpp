/*
 * Writes the C++ text of the generated program's main window procedure between two fixed runtime
 * sections. writeWindowProcedure gives each control a name, a handle variable and an identifier in
 * parallel lists, then appends the cases for WM_COMMAND, WM_NOTIFY and the scroll messages in that
 * order. The kind of a control decides which helper writes its tests; these call the control's
 * event stubs or, for a split button, open its menu. The strings are code that is compiled later,
 * so a wrong name, argument or brace in them shows up only when the generated program is built.
 */
#include "WindowProgramParts.h"

#include "CodeText.h"
#include "RuntimeLibrary.h"

// The main window procedure. Its fixed parts are runtime text ("wndproc-head", "wndproc-tail");
// written here are the cases by which notifications of the controls reach their event stubs
// On_<control>_<event>. Private notification codes (the label class and the control subclasses
// send them in the high word of WM_COMMAND's wParam): 0x0201 label pressed, 0x0202 mouse entered,
// 0x0203 mouse left, 0x0204 double click, 0x0205 focus, 0x0206 focus lost, 0x0210 / 0x0211 /
// 0x0212 mouse down / up / move, 0x0214 / 0x0215 key down / up, 0x0216 Enter in a one-line edit.

namespace {

using NQ::DesignComponent;

// With name "b1", event "MouseDown" and arguments "_x,_y,_btn" this gives
// "On_b1_MouseDown(_x,_y,_btn);". The form has to match WindowEvent::signature, and the event has
// to be one of the stubs listed for the control's kind.
QString call(const QString &name, const QString &event, const QString &arguments = QString())
{
    return QStringLiteral("On_") + name + QLatin1Char('_') + event + QLatin1Char('(') + arguments + QStringLiteral(");");
}

// One "if" / "else if" chain of notification tests.
class TestChain
{
public:
    // Empty text marks the first test, which gets a plain "if"; later ones get "else if", so one
    // notification runs at most one statement. The statement must be a single C++ statement: two
    // calls need braces around them, or the next "else" would have no "if" to belong to.
    void add(const QString &condition, const QString &statement)
    {
        m_text += QStringLiteral("                ") + (m_text.isEmpty() ? QString() : QStringLiteral("else "))
                  + QStringLiteral("if (") + condition + QStringLiteral(") ") + statement + QLatin1Char('\n');
    }
    // Stays empty when no test was added, which leaves the caller with a case that only breaks.
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Pads to four hexadecimal digits: 0x0204 gives "notifyCode == 0x0204", where an unpadded number
// would read 0x204.
QString code(int value)
{
    return QStringLiteral("notifyCode == 0x%1").arg(value, 4, 16, QLatin1Char('0'));
}

// The private mouse codes pack everything into lParam: x in the low word, y in the lower 14 bits
// of the high word and the button in its top two bits. A high word of 0x4005 gives y = 5 and
// button 1. So y can't exceed 16383, neither coordinate can be negative, and the sender has to
// pack them in the same way.
QString mouse(const QString &name, const QString &event)
{
    return QStringLiteral("{ int _x=LOWORD(lParam); int _y=HIWORD(lParam)&0x3FFF; int _btn=(HIWORD(lParam)>>14)&3; ")
           + call(name, event, QStringLiteral("_x,_y,_btn")) + QStringLiteral(" }");
}

// The selected item's index and text; the text is read only for a valid index, into a buffer of
// the item's own length.
QString selection(const QString &name, const QString &prefix)
{
    // The prefix CB gives CB_GETCURSEL, CB_GETLBTEXTLEN and CB_GETLBTEXT; LB gives LB_GETCURSEL,
    // LB_GETTEXTLEN and LB_GETTEXT. The extra character is room for the terminating null that the
    // message writes, and the last resize drops it again: a text of 5 characters is read into 6
    // and cut back to 5. With nothing selected the index is -1, and the stub is still called, with
    // an empty text.
    return QStringLiteral("{ int _currentIndex = (int)SendMessageW((HWND)lParam, %1_GETCURSEL, 0, 0); "
                          "std::wstring _currentText; "
                          "if (_currentIndex >= 0) { _currentText.resize((size_t)SendMessageW((HWND)lParam, %2TEXTLEN, "
                          "_currentIndex, 0) + 1); SendMessageW((HWND)lParam, %2TEXT, _currentIndex, "
                          "(LPARAM)&_currentText[0]); _currentText.resize(wcslen(_currentText.c_str())); } ")
               .arg(prefix, prefix == QLatin1String("CB") ? QStringLiteral("CB_GETLB") : QStringLiteral("LB_GET"))
           + call(name, QStringLiteral("SelectChange"), QStringLiteral("_currentIndex, _currentText")) + QStringLiteral(" }");
}

// Turns one control into the tests of its WM_COMMAND case. The meaning of lParam depends on the
// code: ordinary notifications carry the control's window handle there, the private mouse codes a
// packed position and the private key codes the key. A new test therefore has to pick the helper
// that fits its code.
QString commandTests(const DesignComponent &component, const QString &name)
{
    TestChain chain;
    switch (component.type) {
    case NQ::Button:
        chain.add(QStringLiteral("notifyCode == BN_CLICKED"), call(name, QStringLiteral("Click")));
        chain.add(code(0x0204), call(name, QStringLiteral("DoubleClick")));
        chain.add(code(0x0202), call(name, QStringLiteral("MouseEnter")));
        chain.add(code(0x0203), call(name, QStringLiteral("MouseLeave")));
        chain.add(code(0x0205), call(name, QStringLiteral("GotFocus")));
        chain.add(code(0x0206), call(name, QStringLiteral("LostFocus")));
        chain.add(code(0x0210), mouse(name, QStringLiteral("MouseDown")));
        chain.add(code(0x0211), mouse(name, QStringLiteral("MouseUp")));
        chain.add(code(0x0212), mouse(name, QStringLiteral("MouseMove")));
        chain.add(code(0x0214), call(name, QStringLiteral("KeyDown"), QStringLiteral("(int)lParam")));
        chain.add(code(0x0215), call(name, QStringLiteral("KeyUp"), QStringLiteral("(int)lParam")));
        break;
    case NQ::Label:
        chain.add(code(0x0201), call(name, QStringLiteral("Click")));
        chain.add(code(0x0204), call(name, QStringLiteral("DoubleClick")));
        chain.add(code(0x0202), call(name, QStringLiteral("MouseEnter")));
        chain.add(code(0x0203), call(name, QStringLiteral("MouseLeave")));
        break;
    case NQ::TextBox:
    case NQ::TextArea:
    case NQ::RichEdit:
        // A rich edit sends EN_CHANGE only when its event mask holds ENM_CHANGE, so this test
        // depends on how the control was set up.
        chain.add(QStringLiteral("notifyCode == EN_CHANGE"), call(name, QStringLiteral("TextChange")));
        chain.add(code(0x0205), call(name, QStringLiteral("GotFocus")));
        chain.add(code(0x0206), call(name, QStringLiteral("LostFocus")));
        chain.add(code(0x0210), mouse(name, QStringLiteral("MouseDown")));
        chain.add(code(0x0211), mouse(name, QStringLiteral("MouseUp")));
        chain.add(code(0x0214), call(name, QStringLiteral("KeyDown"), QStringLiteral("(int)lParam")));
        chain.add(code(0x0215), call(name, QStringLiteral("KeyUp"), QStringLiteral("(int)lParam")));
        chain.add(code(0x0216), call(name, QStringLiteral("Enter")));
        break;
    case NQ::VirtualTextBox:
        // This control is tested for code 1 and not for EN_CHANGE, so it can't share the chain of
        // the other text kinds.
        chain.add(QStringLiteral("notifyCode == 1"), call(name, QStringLiteral("TextChange")));
        break;
    case NQ::CheckBox:
    case NQ::RadioButton:
        // One click raises two events, Click first and ValueChange after it. The braces make the
        // pair a single statement, as the chain requires.
        chain.add(QStringLiteral("notifyCode == BN_CLICKED"),
                  QStringLiteral("{ ") + call(name, QStringLiteral("Click")) + QLatin1Char(' ')
                      + call(name, QStringLiteral("ValueChange")) + QStringLiteral(" }"));
        break;
    case NQ::ComboBox:
        // At CBN_SELCHANGE the edit field may still show the old text, so the new one is read from
        // the list by its index.
        chain.add(QStringLiteral("notifyCode == CBN_SELCHANGE"), selection(name, QStringLiteral("CB")));
        chain.add(QStringLiteral("notifyCode == CBN_DROPDOWN"), call(name, QStringLiteral("DropDown")));
        chain.add(QStringLiteral("notifyCode == CBN_CLOSEUP"), call(name, QStringLiteral("CloseUp")));
        // Comes from changes in the edit field, so a combo box without one doesn't send it;
        // picking an item is reported by SelectChange.
        chain.add(QStringLiteral("notifyCode == CBN_EDITCHANGE"), call(name, QStringLiteral("TextChange")));
        break;
    case NQ::ListBox:
        // A list box sends this only when it has the LBS_NOTIFY style.
        chain.add(QStringLiteral("notifyCode == LBN_SELCHANGE"), selection(name, QStringLiteral("LB")));
        break;
    default:
        // The remaining kinds report through WM_NOTIFY or the scroll messages, if at all, and
        // leave the chain empty.
        break;
    }
    return chain.text();
}

// Writes the whole if chain of a tree view's WM_NOTIFY case; one arg() call fills every %1 with
// the control's name.
QString treeViewNotify(const QString &name)
{
    // Custom drawing returns its result at once unless the helper answers -1. Expanding runs
    // before the check for children, so a handler can add them at that moment; an item still
    // without any is then marked as expanded by hand. NM_CLICK names no item, so the item comes
    // from a hit test at the message's position. GET_X_LPARAM and GET_Y_LPARAM keep the sign,
    // which screens left of or above the main one need. The flags let only hits on the item itself
    // through, not those on its expand button or indent.
    return QStringLiteral(
               "                if (nmhdr->code == NM_CUSTOMDRAW) {\n"
               "                    LRESULT _drawn = NQ_Subclass_HandleTreeViewCustomDraw(lParam);\n"
               "                    if (_drawn != (LRESULT)-1) return _drawn;\n"
               "                } else if (nmhdr->code == TVN_SELCHANGEDW) {\n"
               "                    NMTREEVIEWW* pnmtv = (NMTREEVIEWW*)lParam;\n"
               "                    On_%1_SelectChange(pnmtv->itemNew.hItem);\n"
               "                } else if (nmhdr->code == TVN_ITEMEXPANDINGW) {\n"
               "                    NMTREEVIEWW* pnmtv = (NMTREEVIEWW*)lParam;\n"
               "                    HTREEITEM hItem = pnmtv->itemNew.hItem;\n"
               "                    if (pnmtv->action == TVE_EXPAND) {\n"
               "                        On_%1_Expanding(hItem);\n"
               "                        if (TreeView_GetChild(nmhdr->hwndFrom, hItem) == NULL) {\n"
               "                            TVITEMW _item = {};\n"
               "                            _item.mask = TVIF_STATE;\n"
               "                            _item.hItem = hItem;\n"
               "                            _item.state = TVIS_EXPANDED;\n"
               "                            _item.stateMask = TVIS_EXPANDED;\n"
               "                            SendMessageW(nmhdr->hwndFrom, TVM_SETITEMW, 0, (LPARAM)&_item);\n"
               "                        }\n"
               "                    } else if (pnmtv->action == TVE_COLLAPSE) {\n"
               "                        On_%1_Collapsing(hItem);\n"
               "                    }\n"
               "                } else if (nmhdr->code == TVN_ITEMEXPANDEDW) {\n"
               "                    NMTREEVIEWW* pnmtv = (NMTREEVIEWW*)lParam;\n"
               "                    if (pnmtv->action == TVE_EXPAND) On_%1_Expand(pnmtv->itemNew.hItem);\n"
               "                    else if (pnmtv->action == TVE_COLLAPSE) On_%1_Collapse(pnmtv->itemNew.hItem);\n"
               "                } else if (nmhdr->code == NM_CLICK || nmhdr->code == NM_DBLCLK) {\n"
               "                    TVHITTESTINFO _hit = {};\n"
               "                    DWORD _pos = GetMessagePos();\n"
               "                    _hit.pt.x = GET_X_LPARAM(_pos);\n"
               "                    _hit.pt.y = GET_Y_LPARAM(_pos);\n"
               "                    ScreenToClient(nmhdr->hwndFrom, &_hit.pt);\n"
               "                    HTREEITEM hItem = TreeView_HitTest(nmhdr->hwndFrom, &_hit);\n"
               "                    if (hItem && (_hit.flags & (TVHT_ONITEM | TVHT_ONITEMICON | TVHT_ONITEMLABEL))) {\n"
               "                        if (nmhdr->code == NM_CLICK) On_%1_Click(hItem);\n"
               "                        else On_%1_DoubleClick(hItem);\n"
               "                    }\n"
               "                }\n")
        .arg(name);
}

// Writes the whole if chain of a list view's WM_NOTIFY case, with row and column passed to each
// stub.
QString listViewNotify(const QString &name)
{
    // LVN_ITEMCHANGED also arrives for a row that loses its selection, so the new state is tested:
    // moving from row 2 to row 5 reports row 5 only. A click without a row falls back to a hit
    // test, and if that finds none either, no stub is called. When the notification names the row,
    // its column counts in report view only; other views give 0. A double click selects and
    // focuses its row before the stub runs, so the handler finds it selected, and SelectChange may
    // come first.
    return QStringLiteral(
               "                if (nmhdr->code == LVN_ITEMCHANGED) {\n"
               "                    NMLISTVIEW* pnmlv = (NMLISTVIEW*)lParam;\n"
               "                    if ((pnmlv->uNewState & LVIS_SELECTED) && pnmlv->iItem >= 0)\n"
               "                        On_%1_SelectChange(pnmlv->iItem, pnmlv->iSubItem >= 0 ? pnmlv->iSubItem : 0);\n"
               "                } else if (nmhdr->code == NM_CLICK || nmhdr->code == NM_DBLCLK) {\n"
               "                    NMITEMACTIVATE* activate = (NMITEMACTIVATE*)lParam;\n"
               "                    int item = activate->iItem;\n"
               "                    int subItem = 0;\n"
               "                    if (item < 0) {\n"
               "                        LVHITTESTINFO _hit = {};\n"
               "                        DWORD _pos = GetMessagePos();\n"
               "                        _hit.pt.x = GET_X_LPARAM(_pos);\n"
               "                        _hit.pt.y = GET_Y_LPARAM(_pos);\n"
               "                        ScreenToClient(nmhdr->hwndFrom, &_hit.pt);\n"
               "                        if (ListView_HitTest(nmhdr->hwndFrom, &_hit) >= 0) {\n"
               "                            item = _hit.iItem;\n"
               "                            if (ListView_SubItemHitTest(nmhdr->hwndFrom, &_hit) >= 0 && _hit.iSubItem >= 0)\n"
               "                                subItem = _hit.iSubItem;\n"
               "                        }\n"
               "                    } else if ((GetWindowLongPtrW(nmhdr->hwndFrom, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT && "
               "activate->iSubItem >= 0) {\n"
               "                        subItem = activate->iSubItem;\n"
               "                    }\n"
               "                    if (item >= 0) {\n"
               "                        if (nmhdr->code == NM_CLICK) {\n"
               "                            On_%1_Click(item, subItem);\n"
               "                        } else {\n"
               "                            ListView_SetItemState(nmhdr->hwndFrom, item, LVIS_SELECTED | LVIS_FOCUSED, "
               "LVIS_SELECTED | LVIS_FOCUSED);\n"
               "                            On_%1_DoubleClick(item, subItem);\n"
               "                        }\n"
               "                    }\n"
               "                }\n")
        .arg(name);
}

// The split button's menu drops below it; the chosen item arrives as a WM_COMMAND of its own.
const char kDropDown[] =
    "                if (nmhdr->code == BCN_DROPDOWN) {\n"
    "                    HMENU hMenu = (HMENU)GetPropW(nmhdr->hwndFrom, L\"NQ_DropDownMenu\");\n"
    "                    if (hMenu) {\n"
    "                        RECT rect;\n"
    "                        GetWindowRect(nmhdr->hwndFrom, &rect);\n"
    "                        TrackPopupMenu(hMenu, TPM_LEFTALIGN|TPM_TOPALIGN, rect.left, rect.bottom, 0, hwnd, NULL);\n"
    "                    }\n"
    "                    return 0;\n"
    "                }\n";

} // namespace

// The three lists and the components share one index, so i has to be valid in all of them. The
// case is written even when the control has no tests.
QString commandCaseText(const DispatchWindow &window, int i)
{
    return QStringLiteral("            case %1:\n").arg(window.identifiers.at(i))
           + commandTests(window.components.at(i), window.names.at(i)) + QStringLiteral("                break;\n");
}

// Gives the command cases as one string; a window without controls gives an empty one, without the
// placeholder that writeWindowProcedure adds.
QString commandCasesText(const DispatchWindow &window)
{
    QString text;
    for (int i = 0; i < window.components.size(); ++i)
        text += commandCaseText(window, i);
    return text;
}

// Unlike the command cases, only controls with something to test get a case here, so the result
// can be empty for a window full of controls, and the caller has to allow for that.
QString notifyCasesText(const DispatchWindow &window)
{
    QString text;
    for (int i = 0; i < window.components.size(); ++i) {
        const DesignComponent &component = window.components.at(i);
        const QString &name = window.names.at(i);
        QString tests;
        // A control takes the first branch that fits. For a tab control NQ_Tab_OnSelChange runs
        // before the stub, so the handler is called after the runtime has dealt with the change.
        if (component.type == NQ::TreeView)
            tests = treeViewNotify(name);
        else if (component.type == NQ::ListView)
            tests = listViewNotify(name);
        else if (component.type == NQ::TabWidget)
            tests = QStringLiteral("                if (nmhdr->code == TCN_SELCHANGE) { NQ_Tab_OnSelChange(nmhdr->hwndFrom); "
                                   "On_%1_TabChange(NQ_Tab_GetCurrentTab(nmhdr->hwndFrom)); }\n")
                        .arg(name);
        else if (isSplitButton(component))
            tests = QLatin1String(kDropDown);
        // Skips the label as well as the body, so that plain controls add nothing to the switch.
        if (!tests.isEmpty())
            text += QStringLiteral("            case %1:\n").arg(window.identifiers.at(i)) + tests
                    + QStringLiteral("                break;\n");
    }
    return text;
}

// Scroll messages carry the control's handle in lParam and no identifier, so the tests compare
// handle variables where the other messages use a switch.
QString scrollTestsText(const DispatchWindow &window)
{
    QString text;
    for (int i = 0; i < window.components.size(); ++i) {
        const DesignComponent &component = window.components.at(i);
        if (component.type != NQ::ProgressBar && component.type != NQ::Slider)
            continue;
        // The position is asked from the control because wParam holds it only for some scroll
        // actions, such as dragging the thumb. Each block returns, so the tests need no "else"
        // between them.
        text += QStringLiteral("            if (ctrlHwnd == %1) {\n"
                               "                int pos = (int)SendMessageW(%1, TBM_GETPOS, 0, 0);\n"
                               "                On_%2_ValueChange(pos);\n"
                               "                return 0;\n"
                               "            }\n")
                    .arg(window.handles.at(i), window.names.at(i));
    }
    return text;
}

// The pieces have to be appended in this order, because braces opened in one are closed in
// another. Problems with the runtime sections go to errors, and the writing goes on regardless.
void writeWindowProcedure(const WindowProgramContext &context, ProgramParts &text, QStringList *errors)
{
    const QList<DesignComponent> &components = context.components;
    // The three lists start empty and grow together in the loop below, so index i means the same
    // control in each.
    DispatchWindow window{components, {}, {}, {}};
    for (int i = 0; i < components.size(); ++i) {
        window.names.append(context.layout.controlName(i));
        window.handles.append(hwndVariableName(context.layout.controlName(i)));
        // The number is the control's position in the component list, so the third control gets
        // IDC_CTRL_2. The definitions of these identifiers have to count in the same order.
        window.identifiers.append(QStringLiteral("IDC_CTRL_%1").arg(i));
    }
    // This section has to end inside the switch over the control identifiers, with ctrlId and
    // notifyCode declared, since the cases that follow use or rely on them.
    text += runtimeSection(QStringLiteral("wndproc-head"), errors);

    // A case at a time: a window of thousands of controls has tens of thousands of lines here.
    for (int i = 0; i < components.size(); ++i)
        text += commandCaseText(window, i);
    // A window without controls would leave the switch without a label, so it gets a placeholder
    // case and a default.
    if (components.isEmpty())
        text += QStringLiteral("            case 0: (void)ctrlId; break;\n            default: break;\n");
    // Closes the identifier switch and the WM_COMMAND block, then opens the same pair for
    // WM_NOTIFY, where the sender's identifier comes from the NMHDR at lParam.
    text += QStringLiteral("            }\n        }\n        break;\n    case WM_NOTIFY:\n        {\n"
                           "            NMHDR* nmhdr = (NMHDR*)lParam;\n            switch(nmhdr->idFrom) {\n");

    const QString notify = notifyCasesText(window);
    // The placeholder serves windows whose controls have no WM_NOTIFY tests, such as one with
    // plain buttons only.
    text += notify.isEmpty() ? QStringLiteral("            case 0: (void)nmhdr; break;\n") : notify;
    text += QStringLiteral("            default: break;\n            }\n        }\n        break;\n");

    // Both scroll directions share one block, so horizontal and vertical sliders are handled
    // alike. The cast to void keeps ctrlHwnd from counting as unused when no slider follows.
    text += QStringLiteral("    case WM_HSCROLL:\n    case WM_VSCROLL:\n        {\n            HWND ctrlHwnd = (HWND)lParam;\n"
                           "            (void)ctrlHwnd;\n");
    text += scrollTestsText(window);
    text += QStringLiteral("        }\n        break;\n");
    // The text so far ends after the break of the scroll case, so this section goes on at the
    // level of the message switch and has to close it and the function.
    text += runtimeSection(QStringLiteral("wndproc-tail"), errors);
}
