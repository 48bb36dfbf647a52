#include "WindowProgramParts.h"

#include "CodeText.h"
#include "DesignerValues.h"
#include "EditStyle.h"
#include "WindowKind.h"

// Creation lines of the text-input kinds: the single-line text box (an "EDIT" subclassed for
// vertical alignment and for its mouse, focus and key notifications), the multi-line text area,
// the rich edit of the library the program loads at start and the runtime's virtual text box.

namespace {

using NQ::DesignComponent;

QString creationLine(const ControlPlace &place, const QString &className, const QString &text, const QString &style)
{
    return QStringLiteral("    %1 = CreateWindowW(%2, %3, %4, %5, %6, %7, g_hInstance, NULL);\n")
        .arg(place.handle, className, text, style, place.geometry, place.parent, place.menu);
}

QString limitLine(const QString &handle, const QString &limit)
{
    return QStringLiteral("    SendMessageW(%1, EM_SETLIMITTEXT, %2, 0);\n").arg(handle, limit);
}

QString readOnlyLine(const DesignComponent &component, const QString &handle)
{
    if (!boolProperty(component, QStringLiteral("readOnly"), false))
        return QString();
    return QStringLiteral("    NQ_SetReadOnly(%1, true);\n").arg(handle);
}

// A key's text, or the fallback key's when the first is missing or empty.
QString textOrFallback(const DesignComponent &component, const QString &key, const QString &fallbackKey)
{
    const QString text = textProperty(component, key);
    return text.isEmpty() ? textProperty(component, fallbackKey) : text;
}

// "居中" or "中" centre (1), "下" bottom (2), anything else top (0).
int verticalAlignCode(const QString &align)
{
    if (align == QStringLiteral("居中") || align == QStringLiteral("中"))
        return 1;
    if (align == QStringLiteral("下"))
        return 2;
    return 0;
}

// The trimmed colour text when it is one the runtime understands, else empty.
QString validColour(const DesignComponent &component, const QString &key)
{
    const QString colour = textProperty(component, key).trimmed();
    quint32 colorRef = 0;
    return parseColorText(colour, &colorRef) ? colour : QString();
}

// The self-drawn backend's dark look: client background and light text unless the design says
// otherwise, and rounded corners.
QString selfDrawnLook(const DesignComponent &component, const ControlPlace &place)
{
    QString text;
    const QString background = validColour(component, QStringLiteral("backColor"));
    if (background.isEmpty())
        text += QStringLiteral("    NQ_SetBgColor(%1, (int)(COLORREF)g_nqwinClientBgColor);\n").arg(place.handle);
    else
        text += QStringLiteral("    NQ_SetBgColor(%1, %2);\n").arg(place.handle, toWideLiteral(background));
    const QString foreground = validColour(component, QStringLiteral("foreColor"));
    if (!foreground.isEmpty())
        text += QStringLiteral("    NQ_SetTextColor(%1, %2);\n").arg(place.handle, toWideLiteral(foreground));
    else if (background.isEmpty())
        text += QStringLiteral("    NQ_SetTextColor(%1, (int)(COLORREF)RGB(204, 204, 204));\n").arg(place.handle);
    const int radius = intProperty(component, QStringLiteral("cornerRadius"), 0);
    if (radius > 0) {
        const int diameter = qMax(2, 2 * radius);
        text += QStringLiteral("    { int _cw = NQ_ScaleX(hwnd, %1); int _ch = NQ_ScaleY(hwnd, %2); HRGN _rg = "
                               "CreateRoundRectRgn(0, 0, _cw, _ch, %3, %3); if (_rg) SetWindowRgn(%4, _rg, TRUE); }\n")
                    .arg(place.width)
                    .arg(place.height)
                    .arg(diameter)
                    .arg(place.handle);
    }
    return text;
}

QString textBoxLines(const DesignComponent &component, const ControlPlace &place, bool selfDrawn)
{
    const bool password = component.properties.contains(QStringLiteral("passwordMode"))
                              ? boolProperty(component, QStringLiteral("passwordMode"), false)
                              : boolProperty(component, QStringLiteral("password"), false);
    QString text = creationLine(place, QStringLiteral("L\"EDIT\""), place.text,
                                controlBaseStyle() + QStringLiteral(" | WS_BORDER | ES_AUTOHSCROLL")
                                    + (password ? QStringLiteral(" | ES_PASSWORD") : QString()));
    const int maxLength = intProperty(component, QStringLiteral("maxLength"), 0);
    text += limitLine(place.handle, maxLength < 1 ? QStringLiteral("0x7FFFFFFE") : QString::number(maxLength));
    const int align = verticalAlignCode(component.properties.value(QStringLiteral("verticalAlign"), QStringLiteral("上")).toString());
    text += QStringLiteral("    {\n"
                           "        WNDPROC oldEditProc = (WNDPROC)GetWindowLongPtrW(%1, GWLP_WNDPROC);\n"
                           "        SetPropW(%1, L\"NQ_OldEditProc\", (HANDLE)oldEditProc);\n"
                           "        SetWindowLongPtrW(%1, GWLP_WNDPROC, (LONG_PTR)SingleLineEditSubclassProc);\n"
                           "        SetPropW(%1, L\"NQ_SLEVerticalAlign\", (HANDLE)(uintptr_t)(%2));\n"
                           "        SingleLineEdit_ApplyFormatRect(%1);\n"
                           "    }\n")
                .arg(place.handle)
                .arg(align + 1);
    const QString passwordChar = component.properties.value(QStringLiteral("passwordChar"), QStringLiteral("*")).toString();
    if (password && !passwordChar.isEmpty()) {
        // The first UTF-16 unit, written as a literal so that quotes and backslashes stay text.
        text += QStringLiteral("    SendMessageW(%1, EM_SETPASSWORDCHAR, (WPARAM)%2[0], 0);\n")
                    .arg(place.handle, toWideLiteral(passwordChar.left(1)));
    }
    const QString hint = textOrFallback(component, QStringLiteral("cueBanner"), QStringLiteral("placeholder"));
    if (!hint.isEmpty()) {
        text += QStringLiteral("    NQ_Edit_SetCueBanner(%1, %2, %3);\n")
                    .arg(place.handle, toWideLiteral(hint),
                         boolProperty(component, QStringLiteral("cueBannerFocused"), false) ? QStringLiteral("true")
                                                                                             : QStringLiteral("false"));
    }
    text += readOnlyLine(component, place.handle);
    if (selfDrawn)
        text += selfDrawnLook(component, place);
    return text;
}

QString textAreaLines(const DesignComponent &component, const ControlPlace &place, bool selfDrawn)
{
    QString text = creationLine(place, QStringLiteral("L\"EDIT\""), place.text,
                                controlBaseStyle() + QStringLiteral(" | WS_BORDER") + editStyleFlags(component));
    text += limitLine(place.handle, QStringLiteral("0x7FFFFFFE"));
    const int maxLength = intProperty(component, QStringLiteral("maxLength"), 0);
    if (maxLength > 0)
        text += limitLine(place.handle, QString::number(maxLength));
    text += readOnlyLine(component, place.handle);
    if (selfDrawn)
        text += selfDrawnLook(component, place);
    return text;
}

// The design's text is not put in: a rich edit starts empty and is filled by the program.
QString richEditLines(const ControlPlace &place)
{
    QString text = creationLine(
        place, QStringLiteral("MSFTEDIT_CLASS"), QStringLiteral("L\"\""),
        controlBaseStyle()
            + QStringLiteral(" | WS_BORDER | ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL | ES_NOHIDESEL"));
    text += QStringLiteral("    SendMessageW(%1, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);\n").arg(place.handle);
    // Change notifications become the text-change event.
    text += QStringLiteral("    SendMessageW(%1, EM_SETEVENTMASK, 0, ENM_CHANGE);\n").arg(place.handle);
    return text;
}

// The runtime's own editor window. Its geometry is scaled like every other control's, so that it
// keeps its place among them on a screen of more than 96 dots per inch.
QString virtualTextBoxLines(const DesignComponent &component, const ControlPlace &place)
{
    // The editor takes its identifier as a number, not as the menu argument of CreateWindowExW.
    QString identifier = place.menu;
    identifier.remove(QStringLiteral("(HMENU)"));
    QString text = QStringLiteral("    %1 = NQ_CreateVirtualTextBox(%2, %3, %4);\n")
                       .arg(place.handle, place.geometry, place.parent, identifier);
    if (boolProperty(component, QStringLiteral("showLineNumbers"), false))
        text += QStringLiteral("    NQ_VTB_ShowLineNumbers(%1, true);\n").arg(place.handle);
    if (boolProperty(component, QStringLiteral("readOnly"), false))
        text += QStringLiteral("    NQ_VTB_SetReadOnly(%1, true);\n").arg(place.handle);
    // The editor colours the syntax unless the design turns it off.
    if (!boolProperty(component, QStringLiteral("syntaxHighlight"), true))
        text += QStringLiteral("    NQ_VTB_SetSyntaxHighlight(%1, false);\n").arg(place.handle);
    return text;
}

} // namespace

QString textInputCreationText(const DesignComponent &component, const ControlPlace &place, const QString &uiBackend)
{
    const bool selfDrawn = NQ::windowKindTraits(uiBackend).selfDrawnFrame;
    switch (component.type) {
    case NQ::TextBox:
        return textBoxLines(component, place, selfDrawn);
    case NQ::TextArea:
        return textAreaLines(component, place, selfDrawn);
    case NQ::VirtualTextBox:
        return virtualTextBoxLines(component, place);
    default:
        return richEditLines(place);
    }
}
