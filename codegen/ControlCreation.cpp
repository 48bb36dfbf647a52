/*
 * Writes the C++ source of the generated CreateControls function from the designer's component
 * list. writeCreateControls gives each component a handle variable and an identifier;
 * controlCreationText then makes two passes, first over the controls that sit on the window, then
 * over those on tab pages; controlLines picks the lines by component kind and appends the common
 * settings. The results are strings, and the pieces agree through names in the generated text,
 * such as hwnd, screenDpiY and hTabPanel, which must be declared there before the lines that use
 * them.
 */
#include "WindowProgramParts.h"

#include "CodeText.h"
#include "DesignerValues.h"
#include "ItemViewControls.h"
#include "LabelControls.h"
#include "WindowKind.h"

#include <QMap>

// CreateControls: every control of the main window, created on WM_CREATE in designer order. The
// designer draws the main window at (10, 10) with a caption band above its client area, so design
// positions are shifted by the window's position and the band to become client positions; all
// geometry is in 96-DPI units, scaled by NQ_ScaleX / NQ_ScaleY.

namespace {

using NQ::DesignComponent;

// Generated literals stay below the length some compilers accept in one piece.
const int kLiteralPiece = 2000;

// One control as pieces of generated source: the strings are C++ expressions to be pasted into the
// output, while the four numbers are design units after clamping. makeControl fills it;
// tabPageControls then replaces the parent.
struct Control
{
    // Borrowed from the window's component list, which must stay alive and unchanged while the
    // control is in use.
    const DesignComponent *component = nullptr;
    QString handle;
    // The default names the parameter of the generated CreateControls, so it holds for controls
    // that sit directly on the window.
    QString parent = QStringLiteral("hwnd");
    QString menu;  // the identifier argument
    QString text;  // wide literal
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // Gives the four position and size arguments of CreateWindowW as one text. The height is a
    // parameter so that a combo box can ask for another height than the one designed.
    QString geometry(int designHeight) const
    {
        return QStringLiteral("NQ_ScaleX(hwnd, %1), NQ_ScaleY(hwnd, %2), NQ_ScaleX(hwnd, %3), NQ_ScaleY(hwnd, %4)")
            .arg(x)
            .arg(y)
            .arg(width)
            .arg(designHeight);
    }
    QString geometry() const { return geometry(height); }
};

// Every argument is C++ source text, so className is either a quoted literal such as L"BUTTON" or
// a macro name such as PROGRESS_CLASSW, and menu may be NULL.
QString creationLine(const Control &control, const QString &className, const QString &text, const QString &style,
                     const QString &geometry, const QString &menu)
{
    // One arg call fills all the markers in a single pass, so a caption that itself contains "%1"
    // is inserted as it stands. Chained calls would take it for a marker and replace it.
    return QStringLiteral("    %1 = CreateWindowW(%2, %3, %4, %5, %6, %7, g_hInstance, NULL);\n")
        .arg(control.handle, className, text, style, geometry, control.parent, menu);
}

// Pieces of at most kLiteralPiece characters, never splitting a surrogate pair.
QStringList literalPieces(const QString &text)
{
    QStringList pieces;
    int start = 0;
    // 4500 characters give pieces of 2000, 2000 and 500; an empty text gives no piece at all.
    while (start < text.size()) {
        int length = qMin(kLiteralPiece, text.size() - start);
        // If the last character of a full piece is the first half of a pair, the piece ends one
        // earlier, at 1999 characters, and the whole pair opens the next piece. The test is true
        // only for a full piece, so the length cannot drop to 0 and the loop always moves on.
        if (start + length < text.size() && text.at(start + length - 1).isHighSurrogate())
            --length;
        pieces.append(text.mid(start, length));
        start += length;
    }
    return pieces;
}

// A long text as a std::wstring variable built from pieces, or one literal: the statement lines
// (indented by `indent`) and the expression that names the text.
QString longTextExpression(const QString &text, const QString &variable, const QString &indent, QString *lines)
{
    const QStringList pieces = literalPieces(text);
    // Covers the empty text as well, which has no pieces. `lines` is left untouched here, and
    // callers take an empty `lines` as the sign that no enclosing block is needed.
    if (pieces.size() <= 1)
        return toWideLiteral(text);
    *lines += indent + QStringLiteral("std::wstring ") + variable + QStringLiteral(" = ") + toWideLiteral(pieces.first())
              + QStringLiteral(";\n");
    for (int i = 1; i < pieces.size(); ++i)
        *lines += indent + variable + QStringLiteral(" += ") + toWideLiteral(pieces.at(i)) + QStringLiteral(";\n");
    // The pointer is good only while the variable lives, so the statement using it has to stand in
    // the same generated block as `lines`.
    return variable + QStringLiteral(".c_str()");
}

// "居中" or "中" centre (1), "右" right (2), anything else left (0).
int buttonAlignCode(const QString &align)
{
    if (align == QStringLiteral("居中") || align == QStringLiteral("中"))
        return 1;
    if (align == QStringLiteral("右"))
        return 2;
    return 0;
}

// Emits the creation line first and then the extras that need the handle: image, alignment, note,
// drop-down menu, extended style and corner radius.
QString buttonLines(const Control &control, const QString &uiBackend)
{
    const DesignComponent &component = *control.component;
    const QString buttonType = component.properties.value(QStringLiteral("buttonType"), QStringLiteral("普通")).toString();
    const bool commandLink = buttonType == QStringLiteral("命令链接");
    const bool split = isSplitButton(component);
    const QString style = commandLink ? QStringLiteral("BS_COMMANDLINK")
                          : split     ? QStringLiteral("BS_SPLITBUTTON")
                                      : QStringLiteral("BS_PUSHBUTTON");
    // BS_DEFPUSHBUTTON has the value 1 and is combined with whichever type follows: with
    // BS_SPLITBUTTON (0xC) it gives 0xD, the default split button, and with BS_OWNERDRAW (0xB) it
    // changes nothing, as that bit is already set.
    QString base = controlBaseStyle();
    if (boolProperty(component, QStringLiteral("isDefault"), false))
        base += QStringLiteral(" | BS_DEFPUSHBUTTON");
    const QString icon = textProperty(component, QStringLiteral("icon"));
    const QString align = component.properties.value(QStringLiteral("textAlign"), QStringLiteral("左")).toString();
    const bool nqwin = NQ::windowKindTraits(uiBackend).selfDrawnFrame;
    // For the two colours the mere presence of the property counts, even with an empty value,
    // whereas the icon must have a non-empty text.
    const bool ownerDraw = component.properties.contains(QStringLiteral("foreColor"))
                           || component.properties.contains(QStringLiteral("backColor")) || !icon.isEmpty()
                           || align != QStringLiteral("左") || nqwin;

    // A button's type is a single number in the low bits of its style, so BS_OWNERDRAW takes the
    // place of the push, split or command link type instead of being added to it.
    QString text = creationLine(control, QStringLiteral("L\"BUTTON\""), control.text,
                                base + QStringLiteral(" | ") + (ownerDraw ? QStringLiteral("BS_OWNERDRAW") : style),
                                control.geometry(), control.menu);
    if (ownerDraw) {
        if (!icon.isEmpty()) {
            // The braces give each button its own scope, so that hBitmap can be declared again for
            // the next one.
            text += QStringLiteral("    {\n");
            // The image is asked for 8 units smaller than the button in both directions: 72 x 22
            // for a button of 80 x 30. makeControl keeps both sides at 10 or more, so the result
            // is never below 2.
            text += QStringLiteral("        HBITMAP hBitmap = NQ_LoadImageToBitmapScaled(%1, %2, %3);\n")
                        .arg(toWideLiteral(icon), QString::number(control.width - 8),
                             QString::number(control.height - 8));
            // A failed load leaves no entry in the map, and the button is created all the same.
            text += QStringLiteral("        if (hBitmap) g_buttonImages[%1] = hBitmap;\n").arg(control.handle);
            text += QStringLiteral("    }\n");
        }
        // The property holds the alignment code plus 1, so 居中 is stored as 2 and 右 as 3. GetPropW
        // returns NULL for a property that was never set, which keeps the left default distinct
        // from a stored value.
        if (align != QStringLiteral("左"))
            text += QStringLiteral("    SetPropW(%1, L\"NQ_ButtonTextAlign\", (HANDLE)%2);\n")
                        .arg(control.handle)
                        .arg(buttonAlignCode(align) + 1);
    }
    const QString note = textProperty(component, QStringLiteral("note"));
    if (commandLink && !note.isEmpty()) {
        QString lines;
        const QString expression = longTextExpression(note, QStringLiteral("note"), QStringLiteral("        "), &lines);
        const QString send = QStringLiteral("SendMessageW(%1, BCM_SETNOTE, 0, (LPARAM)%2);\n").arg(control.handle, expression);
        // A short note is sent by one plain statement. A long one brings its std::wstring along,
        // and the block around both keeps the variable name free for other controls.
        text += lines.isEmpty() ? QStringLiteral("    ") + send
                                : QStringLiteral("    {\n") + lines + QStringLiteral("        ") + send + QStringLiteral("    }\n");
    }
    if (split) {
        // Items are separated by semicolons and empty ones are dropped before numbering: "A;;B"
        // yields A with command 1000 and B with command 1001.
        const QStringList items = textProperty(component, QStringLiteral("dropDownMenu")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (!items.isEmpty()) {
            text += QStringLiteral("    {\n        HMENU hMenu = CreatePopupMenu();\n");
            for (int k = 0; k < items.size(); ++k) {
                // Collected afresh for each item, since several long items each declare their own
                // itemText and need a block of their own.
                QString lines;
                const QString expression =
                    longTextExpression(items.at(k).trimmed(), QStringLiteral("itemText"), QStringLiteral("            "), &lines);
                const QString append = QStringLiteral("AppendMenuW(hMenu, MF_STRING, %1, %2);\n").arg(1000 + k).arg(expression);
                text += lines.isEmpty() ? QStringLiteral("        ") + append
                                        : QStringLiteral("        {\n") + lines + QStringLiteral("            ") + append
                                              + QStringLiteral("        }\n");
            }
            text += QStringLiteral("        SetPropW(%1, L\"NQ_DropDownMenu\", (HANDLE)hMenu);\n    }\n").arg(control.handle);
        }
    }
    if (intProperty(component, QStringLiteral("tabOrder"), -1) >= 0)
        text += QStringLiteral("    SetWindowLongPtrW(%1, GWL_EXSTYLE, GetWindowLongPtrW(%1, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);\n")
                    .arg(control.handle);
    // The radius is clamped to 0..64, so the stored number lies in 1..65. An unset property counts
    // as 4 and is stored as 5.
    if (nqwin) {
        // The stored value is the radius plus 1, so that 0 means "not set".
        const int radius = qBound(0, intProperty(component, QStringLiteral("cornerRadius"), 4), 64);
        text += QStringLiteral("    SetPropW(%1, L\"NQ_ButtonCornerRadius\", (HANDLE)(uintptr_t)(%2));\n")
                    .arg(control.handle)
                    .arg(radius + 1);
    }
    return text;
}

// Serves check boxes and radio buttons. Only a check box can have three states, and in that case
// the checkState property decides the initial state and `checked` is not consulted.
QString checkLines(const Control &control)
{
    const DesignComponent &component = *control.component;
    const bool threeState = component.type == NQ::CheckBox && boolProperty(component, QStringLiteral("threeState"), false);
    QString style = component.type == NQ::RadioButton ? QStringLiteral("BS_AUTORADIOBUTTON")
                    : threeState                      ? QStringLiteral("BS_AUTO3STATE")
                                                      : QStringLiteral("BS_AUTOCHECKBOX");
    // Moves the box or circle to the right of the text.
    if (component.properties.value(QStringLiteral("checkAlign")).toString() == QStringLiteral("右侧"))
        style += QStringLiteral(" | BS_RIGHTBUTTON");
    QString text = creationLine(control, QStringLiteral("L\"BUTTON\""), control.text, controlBaseStyle() + QStringLiteral(" | ") + style,
                                control.geometry(), control.menu);
    if (threeState) {
        const QString state = textProperty(component, QStringLiteral("checkState"));
        // The numbers are those of BST_CHECKED (1) and BST_INDETERMINATE (2). A new button is
        // already unchecked, so 0 needs no message.
        const int value = state == QStringLiteral("选中") ? 1 : state == QStringLiteral("不确定") ? 2 : 0;
        if (value != 0)
            text += QStringLiteral("    SendMessageW(%1, BM_SETCHECK, %2, 0);\n").arg(control.handle).arg(value);
    } else if (boolProperty(component, QStringLiteral("checked"), false)) {
        text += QStringLiteral("    SendMessageW(%1, BM_SETCHECK, BST_CHECKED, 0);\n").arg(control.handle);
    }
    return text;
}

// A colour line when the property holds a colour of the runtime's grammar; nothing otherwise.
QString colourLine(const QString &function, const QString &handle, const QString &colour)
{
    // The parsed value itself is not used; parsing only decides whether the line is emitted. The
    // generated program gets the trimmed colour text and reads it at run time.
    quint32 colorRef = 0;
    if (!parseColorText(colour, &colorRef))
        return QString();
    return QStringLiteral("    %1(%2, %3);\n").arg(function, handle, toWideLiteral(colour.trimmed()));
}

// Serves combo box, list box, progress bar and slider. The slider is the default branch, so
// another kind sent here by controlLines would come out as a trackbar.
QString listLines(const Control &control)
{
    const DesignComponent &component = *control.component;
    switch (component.type) {
    case NQ::ComboBox: {
        const QString style = boolProperty(component, QStringLiteral("editable"), false) ? QStringLiteral("CBS_DROPDOWN")
                                                                                          : QStringLiteral("CBS_DROPDOWNLIST");
        // The height is that of the opened list.
        return creationLine(control, QStringLiteral("L\"COMBOBOX\""), QStringLiteral("L\"\""),
                            controlBaseStyle() + QStringLiteral(" | ") + style + QStringLiteral(" | WS_VSCROLL"), control.geometry(150),
                            control.menu);
    }
    case NQ::ListBox:
        return creationLine(control, QStringLiteral("L\"LISTBOX\""), QStringLiteral("L\"\""),
                            controlBaseStyle() + QStringLiteral(" | WS_BORDER | WS_VSCROLL | LBS_NOTIFY"), control.geometry(),
                            control.menu);
    case NQ::ProgressBar: {
        QString text = creationLine(control, QStringLiteral("PROGRESS_CLASSW"), QStringLiteral("L\"\""), controlBaseStyle(),
                                    control.geometry(), control.menu);
        // The range has to come before the position, because the bar limits a position to its
        // current range. With a maximum of 200 and a value of 150, the reverse order would cut the
        // value to 100, the upper end of a new bar's range.
        text += QStringLiteral("    SendMessageW(%1, PBM_SETRANGE32, (WPARAM)%2, (LPARAM)%3);\n")
                    .arg(control.handle)
                    .arg(intProperty(component, QStringLiteral("min"), 0))
                    .arg(intProperty(component, QStringLiteral("max"), 100));
        text += QStringLiteral("    SendMessageW(%1, PBM_SETPOS, %2, 0);\n")
                    .arg(control.handle)
                    .arg(intProperty(component, QStringLiteral("value"), 0));
        // Both colour lines vanish when the property does not hold a valid colour, which leaves
        // the bar with its own colours.
        text += colourLine(QStringLiteral("NQ_ProgressBar_SetBarColor"), control.handle,
                           textProperty(component, QStringLiteral("foreColor")));
        text += colourLine(QStringLiteral("NQ_ProgressBar_SetBkColor"), control.handle,
                           textProperty(component, QStringLiteral("backColor")));
        const QString state = textProperty(component, QStringLiteral("state"));
        if (state == QStringLiteral("错误"))
            text += QStringLiteral("    NQ_ProgressBar_SetError(%1);\n").arg(control.handle);
        else if (state == QStringLiteral("暂停"))
            text += QStringLiteral("    NQ_ProgressBar_SetPaused(%1);\n").arg(control.handle);
        return text;
    }
    default: {
        QString text = creationLine(control, QStringLiteral("TRACKBAR_CLASSW"), QStringLiteral("L\"\""),
                                    controlBaseStyle() + QStringLiteral(" | TBS_NOTICKS"), control.geometry(), control.menu);
        // Range before position here too, for the same reason as with the progress bar. An unset
        // value starts the slider at 50, the middle of the default range 0..100.
        text += QStringLiteral("    SendMessageW(%1, TBM_SETRANGE, TRUE, MAKELPARAM(%2, %3));\n")
                    .arg(control.handle)
                    .arg(intProperty(component, QStringLiteral("min"), 0))
                    .arg(intProperty(component, QStringLiteral("max"), 100));
        text += QStringLiteral("    SendMessageW(%1, TBM_SETPOS, TRUE, %2);\n")
                    .arg(control.handle)
                    .arg(intProperty(component, QStringLiteral("value"), 50));
        return text;
    }
    }
}

// The font every control but a label gets; the screen DPI is read once per CreateControls.
QString fontBlock(const Control &control)
{
    const DesignComponent &component = *control.component;
    QString name = textProperty(component, QStringLiteral("fontName")).trimmed();
    // An empty name and the two designer words for the default font all end up as the same real
    // font name.
    if (name.isEmpty() || name == QStringLiteral("默认体") || name == QStringLiteral("默认"))
        name = QStringLiteral("Microsoft YaHei UI");
    int size = intProperty(component, QStringLiteral("fontSize"), 9);
    // Zero and negative sizes fall back to 9 points.
    if (size < 1)
        size = 9;
    const bool bold = boolProperty(component, QStringLiteral("fontBold"), false);
    const bool italic = boolProperty(component, QStringLiteral("fontItalic"), false);
    // The emitted code turns points into pixels: 9 points at 96 DPI give MulDiv(9, 96, 72) = 12.
    // The minus sign makes CreateFontW take this as character height rather than cell height. The
    // font name goes in with the last arg call, so a percent sign in it is not taken for a marker.
    return QStringLiteral("    {\n"
                          "        HFONT hCustomFont = CreateFontW(-MulDiv(%1, screenDpiY, 72), 0, 0, 0, %2, %3, FALSE, FALSE, "
                          "DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | "
                          "FF_DONTCARE, %4);\n"
                          "        SendMessageW(%5, WM_SETFONT, (WPARAM)hCustomFont, TRUE);\n"
                          "    }\n")
        .arg(size)
        .arg(bold ? 700 : 400)
        .arg(italic ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), toWideLiteral(name), control.handle);
}

// Mouse and focus events of a button reach the window procedure only through the subclass.
bool needsButtonSubclass(const DesignComponent &component)
{
    // Each event is listed under its Chinese and its English key. One key present in the handler
    // map is enough, whatever it is mapped to.
    static const char *const keys[] = {"双击",     "onDoubleClick", "鼠标进入", "onMouseEnter", "鼠标离开",
                                       "onMouseLeave", "获得焦点", "onGotFocus",   "失去焦点", "onLostFocus"};
    for (const char *key : keys) {
        if (component.eventHandlers.contains(QString::fromUtf8(key)))
            return true;
    }
    return false;
}

// Settings shared by the control kinds. They come after the creation lines because each of them
// uses the handle assigned there.
QString commonLines(const Control &control)
{
    const DesignComponent &component = *control.component;
    QString text;
    if (component.type != NQ::Label)
        text += fontBlock(control);
    const QString foreColor = textProperty(component, QStringLiteral("foreColor"));
    // Black written exactly this way produces no call; other texts are judged by colourLine.
    if (foreColor.trimmed() != QLatin1String("#000000"))
        text += colourLine(QStringLiteral("NQ_SetTextColor"), control.handle, foreColor);
    QString backColor = textProperty(component, QStringLiteral("backColor"));
    // These three input kinds get an explicit white background when none is designed. An empty
    // colour on other kinds is passed on as it is.
    if (backColor.isEmpty() && (component.type == NQ::TextBox || component.type == NQ::TextArea || component.type == NQ::RichEdit))
        backColor = QStringLiteral("#FFFFFF");
    text += colourLine(QStringLiteral("NQ_SetBgColor"), control.handle, backColor);
    const QString tooltip = textProperty(component, QStringLiteral("tooltip"));
    // Entities are decoded before the text becomes a literal, so "&lt;" in the design reads "<" in
    // the tooltip.
    if (!tooltip.isEmpty())
        text += QStringLiteral("    NQ_SetTooltip(%1, %2);\n").arg(control.handle, toWideLiteral(decodeHtmlEntities(tooltip)));
    if (!boolProperty(component, QStringLiteral("visible"), true))
        text += QStringLiteral("    NQ_SetVisible(%1, false);\n").arg(control.handle);
    if (!boolProperty(component, QStringLiteral("enabled"), true))
        text += QStringLiteral("    NQ_SetEnabled(%1, false);\n").arg(control.handle);
    if (component.type == NQ::Button && needsButtonSubclass(component)) {
        // The old procedure is stored as a window property before the new one is installed, so
        // that it is already on record when the first message reaches ButtonSubclassProc.
        text += QStringLiteral("    {\n"
                               "        // 鼠标与焦点事件经子类过程通知主窗口\n"
                               "        WNDPROC oldProc = (WNDPROC)GetWindowLongPtrW(%1, GWLP_WNDPROC);\n"
                               "        SetPropW(%1, L\"NQ_OldButtonProc\", (HANDLE)oldProc);\n"
                               "        SetWindowLongPtrW(%1, GWLP_WNDPROC, (LONG_PTR)ButtonSubclassProc);\n"
                               "    }\n")
                    .arg(control.handle);
    }
    return text;
}

// Spacers are skipped in both creation passes, so no window is created for them.
bool isSpacer(int type)
{
    return type == NQ::HorizontalSpacer || type == NQ::VerticalSpacer;
}

} // namespace

// Stands outside the unnamed namespace because buttonLines above already calls it through a
// declaration from an included header; moved inside, it would be a different function.
bool isSplitButton(const DesignComponent &component)
{
    return component.type == NQ::Button
           && component.properties.value(QStringLiteral("buttonType")).toString() == QStringLiteral("分割按钮");
}

namespace {

// The creation lines of one control, the same wherever it is placed.
QString controlLines(const Control &control, const QString &uiBackend)
{
    const DesignComponent &component = *control.component;
    QString text;
    switch (component.type) {
    case NQ::Button:
        text = buttonLines(control, uiBackend);
        break;
    case NQ::CheckBox:
    case NQ::RadioButton:
        text = checkLines(control);
        break;
    case NQ::ComboBox:
    case NQ::ListBox:
    case NQ::ProgressBar:
    case NQ::Slider:
        text = listLines(control);
        break;
    case NQ::Label:
        text = labelLines(component, control.handle, control.text, controlBaseStyle(), control.geometry(), control.parent, control.menu);
        break;
    case NQ::GroupBox:
        // The group box is given no identifier argument, unlike the label, tab, tree and list view
        // calls around it.
        text = groupBoxLines(component, control.handle, control.text, controlBaseStyle(), control.geometry(), control.parent);
        break;
    case NQ::TabWidget:
        text = tabWidgetLines(component, control.handle, controlBaseStyle(), control.geometry(), control.parent, control.menu);
        break;
    case NQ::TreeView:
        text = treeViewLines(component, control.handle, controlBaseStyle(), control.geometry(), control.parent, control.menu);
        break;
    case NQ::ListView:
        text = listViewLines(component, control.handle, controlBaseStyle(), control.geometry(), control.parent, control.menu);
        break;
    case NQ::TextBox:
    case NQ::TextArea:
    case NQ::RichEdit:
    case NQ::VirtualTextBox:
        text = textInputCreationText(component,
                                     {control.handle, control.parent, control.menu, control.text, control.geometry(),
                                      control.x, control.y, control.width, control.height},
                                     uiBackend);
        break;
    default:
        // Kinds without a case of their own become a static control that shows their text, with
        // NULL in place of an identifier.
        text = creationLine(control, QStringLiteral("L\"STATIC\""), control.text, controlBaseStyle(), control.geometry(),
                            QStringLiteral("NULL"));
        break;
    }
    return text + commonLines(control);
}

// Puts `indent` before each line in addition to the blanks it already has. Blank lines are
// dropped, and every remaining line ends in a newline.
QString indented(const QString &lines, const QString &indent)
{
    QString text;
    for (const QString &line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        text += indent + line + QLatin1Char('\n');
    return text;
}

// Adds a message with the control's name and kind and leaves it to the caller to go on, so one run
// can report several controls.
void reportUnsupported(const DesignComponent &component, int index, QStringList *errors)
{
    errors->append(QStringLiteral("暂不支持在窗口程序中创建控件「%1」（%2）")
                       .arg(controlBaseName(component, index), NQ::componentTypeWord(component.type)));
}

// `index` addresses the component, its handle and its identifier alike, so the three lists must
// have the same length and order. x and y are already relative to the parent.
Control makeControl(const ControlWindow &window, int index, int x, int y)
{
    const DesignComponent &component = window.components.at(index);
    Control control;
    control.component = &component;
    control.handle = window.handles.at(index);
    control.menu = QStringLiteral("(HMENU)") + window.identifiers.at(index);
    // Entities are decoded first; the literal must be made from the final text so that its
    // escaping fits what the control shows.
    control.text = toWideLiteral(decodeHtmlEntities(textProperty(component, QStringLiteral("text"))));
    // A control designed left of or above its parent's corner is moved to the edge (-5 becomes 0),
    // and a side shorter than 10 is raised to 10.
    control.x = qMax(0, x);
    control.y = qMax(0, y);
    control.width = qMax(10, component.width);
    control.height = qMax(10, component.height);
    return control;
}

// The tab widgets of the window by the names a page control uses for its parent (its id, else
// its "name" property), each with its record index.
QMap<QString, int> tabWidgetIndexes(const QList<DesignComponent> &components)
{
    QMap<QString, int> indexes;
    for (int i = 0; i < components.size(); ++i) {
        const DesignComponent &component = components.at(i);
        if (component.type != NQ::TabWidget)
            continue;
        const QString name = !component.id.isEmpty() ? component.id : textProperty(component, QStringLiteral("name"));
        // Tab widgets without any name are left out, and when two share a name the first in
        // designer order keeps it.
        if (!name.isEmpty() && !indexes.contains(name))
            indexes.insert(name, i);
    }
    return indexes;
}

// The controls placed on tab pages, each created on the panel of its page once the tab widgets
// exist. Its design position is relative to the tab widget's corner, the tab strip taken off.
QString tabPageControls(const ControlWindow &context, QStringList *errors)
{
    const QMap<QString, int> tabWidgets = tabWidgetIndexes(context.components);
    QString text;
    for (int i = 0; i < context.components.size(); ++i) {
        const DesignComponent &component = context.components.at(i);
        if (!component.properties.contains(NQ::parentTabWidgetKey()) || isSpacer(component.type)
            || NQ::isLayoutKind(component.type))
            continue;
        const auto parent = tabWidgets.constFind(textProperty(component, NQ::parentTabWidgetKey()));
        // A parent name that belongs to no tab widget leaves the control without creation lines.
        if (parent == tabWidgets.constEnd())
            continue;
        if (component.type == NQ::Window) {
            reportUnsupported(component, i, errors);
            continue;
        }
        int dx = 0;
        int dy = 0;
        // Both positions are in the designer's coordinates, so the window's own offset cancels out
        // and is not subtracted here. With a dx of 100, a control at x 120 lands at 20 on its
        // page.
        tabPageOffset(context.components.at(*parent), &dx, &dy);
        Control control = makeControl(context, i, component.x - dx, component.y - dy);
        // Names the local variable declared by the block below, so the control's creation line is
        // valid only inside that block.
        control.parent = QStringLiteral("hTabPanel");
        const QString tabHandle = context.handles.at(*parent);
        const int page = intProperty(component, QStringLiteral("_tabPageIndex"), 0);
        // The page panel is looked up when the generated program runs; if there is none, neither
        // the control nor its entry in g_childTabInfo is made.
        text += QStringLiteral("    {\n        HWND hTabPanel = NQ_Tab_GetTabPanel(%1, %2);\n        if (hTabPanel) {\n")
                    .arg(tabHandle)
                    .arg(page);
        // The lines carry four blanks of their own, and eight more bring them to the depth of the
        // inner if block.
        text += indented(controlLines(control, context.uiBackend), QStringLiteral("        "));
        // Records for the child which tab control and which page it belongs to, keyed by its
        // handle.
        text += QStringLiteral("            g_childTabInfo[%1] = std::make_pair(%2, %3);\n        }\n    }\n")
                    .arg(control.handle, tabHandle)
                    .arg(page);
    }
    return text;
}

} // namespace

// Returns the body of CreateControls without the DPI lines. `fonts` tells the caller whether the
// body may use screenDpiY, in which case screenDpiLines has to be placed before it.
QString controlCreationText(const ControlWindow &context, bool *fonts, QStringList *errors)
{
    // Used when the list has no window component; otherwise the first one found supplies the
    // position.
    int windowX = 10;
    int windowY = 10;
    for (const DesignComponent &component : context.components) {
        if (component.type == NQ::Window) {
            windowX = component.x;
            windowY = component.y;
            break;
        }
    }
    const int titleHeight = NQ::windowKindTraits(context.uiBackend).selfDrawnFrame ? 40 : 30;

    QString text;
    *fonts = false;
    for (int i = 0; i < context.components.size(); ++i) {
        const DesignComponent &component = context.components.at(i);
        if (component.type == NQ::Window || NQ::isLayoutKind(component.type) || isSpacer(component.type))
            continue;
        *fonts = true;
        // Left to the second pass. `fonts` is set before this test so that a window whose controls
        // all sit on tab pages gets its DPI lines too.
        if (component.properties.contains(NQ::parentTabWidgetKey()))
            continue;
        int x = component.x;
        int y = component.y;
        // With the window at (10, 10) and a band of 30, a control designed at (50, 90) is created
        // at (40, 50). When context.selfDrawn is set, the design position is taken unchanged.
        if (!context.selfDrawn) {
            x -= windowX;
            y -= titleHeight + windowY;
        }
        text += controlLines(makeControl(context, i, x, y), context.uiBackend);
    }

    text += QStringLiteral("\n    // TabWidget\n");
    // Comes after the first pass because the page blocks read the handles of tab controls that
    // must have been created by then.
    text += tabPageControls(context, errors);
    // Once every page holds its controls, each page panel is fitted to its tab control.
    for (int i = 0; i < context.components.size(); ++i) {
        const DesignComponent &component = context.components.at(i);
        // Only tab widgets placed directly on the window are fitted here, and the emitted test
        // skips one whose creation failed.
        if (component.type == NQ::TabWidget && !component.properties.contains(NQ::parentTabWidgetKey()))
            text += QStringLiteral("    if (%1) NQ_Tab_ResizePanels(%1);\n").arg(context.handles.at(i));
    }
    return text;
}

// Declares screenDpiY, the name the font blocks use. The screen DC is needed just for this one
// reading and is released at once.
QString screenDpiLines()
{
    return QStringLiteral("    HDC hScreenDC = GetDC(NULL);\n"
                          "    const int screenDpiY = GetDeviceCaps(hScreenDC, LOGPIXELSY);\n"
                          "    ReleaseDC(NULL, hScreenDC);\n");
}

void writeCreateControls(const WindowProgramContext &context, ProgramParts &text, QStringList *errors)
{
    // Handles and identifiers start empty and are filled by the loop below before the window is
    // used.
    ControlWindow window{context.components, {}, context.uiBackend, context.selfDrawn, {}};
    // Windows, layouts and spacers get a name and an identifier as well, although no control is
    // created for them. This keeps the lists in step with the components, so component 3 is always
    // IDC_CTRL_3.
    for (int i = 0; i < context.components.size(); ++i) {
        window.handles.append(hwndVariableName(context.layout.controlName(i)));
        window.identifiers.append(QStringLiteral("IDC_CTRL_%1").arg(i));
    }
    bool fonts = false;
    // Built before the function header is written, because only then is it known whether the DPI
    // lines are needed ahead of it.
    const QString body = controlCreationText(window, &fonts, errors);

    text += QStringLiteral(
        "// NQ_IDE_CREATECONTROLS_BEGIN\n"
        "void CreateControls(HWND hwnd) {\n"
        "    HFONT hFont = CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, "
        "CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L\"Microsoft YaHei UI\");\n"
        "    (void)hFont;\n");
    if (fonts)
        text += screenDpiLines();
    text += body;
    text += QStringLiteral("}\n// NQ_IDE_CREATECONTROLS_END\n\n");
}
