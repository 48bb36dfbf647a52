/*
 * Generates the C++ source text for one secondary window of a project. additionalWindowText joins
 * three pieces in the order the compiler needs them: prototypes of the event functions, the window
 * procedure that calls them, and the creation function that names that procedure. All three walk
 * the same component list, and a component's position in it is the key to its name, its handle and
 * its control identifier. The dispatch code and the creation code must therefore count positions
 * alike, or a control's messages would reach another control's handler.
 */
#include "WindowProgramParts.h"

#include "CodeText.h"
#include "DesignerValues.h"
#include "WindowEvents.h"
#include "WindowKind.h"

// The windows of a project besides the main one. Each gets its window procedure WndProc_<I> and
// its creation function CreateWindow_<I> (I the window's mangled name, its handle g_hWnd_<I>);
// wWinMain creates every one of them, hidden, before the main window shows, and the runtime shows,
// hides and finds them by name. Their controls are created by the same emitter per kind as the
// main window's, with identifiers 1001, 1002 ... among the window's children, so the procedure
// tells them apart as the main window's does. Closing such a window only hides it, and its Create
// event runs again the next time it is shown.

namespace {

using NQ::DesignComponent;

// Returns a pointer into the caller's list, valid only as long as that list is alive and
// unchanged. Null means the list has no window record; creationFunction then works from its
// default values.
const DesignComponent *windowRecord(const QList<DesignComponent> &components)
{
    for (const DesignComponent &component : components) {
        if (component.type == NQ::Window)
            return &component;
    }
    return nullptr;
}

// Declares the window's Create function and one function for each event of each control's kind.
// Window records and layouts are skipped, yet the index still advances over them, so stubName(l)
// keeps naming the right component.
QString declarations(const AdditionalWindow &window)
{
    QString text = QStringLiteral("void On_%1_Create();  // decl\n").arg(window.cppName);
    const QList<DesignComponent> &components = window.spec.components;
    for (int l = 0; l < components.size(); ++l) {
        const int kind = components.at(l).type;
        if (kind == NQ::Window || NQ::isLayoutKind(kind))
            continue;
        for (const WindowEvent &event : controlKindEvents(kind))
            text += event.signature(window.stubName(l)) + QStringLiteral(";\n");
    }
    return text + QLatin1Char('\n');
}

// Fills names, handles and identifiers as parallel lists with one entry per component, window
// records and layouts included, so that an index means the same in all of them. window.handles and
// window.names must be at least as long as the component list.
DispatchWindow dispatchWindow(const AdditionalWindow &window)
{
    DispatchWindow dispatch{window.spec.components, {}, {}, {}};
    for (int l = 0; l < window.spec.components.size(); ++l) {
        dispatch.names.append(window.stubName(l));
        dispatch.handles.append(window.handles.at(l));
        dispatch.identifiers.append(QString::number(additionalControlId(l)));
    }
    return dispatch;
}

// The literals leave a switch open and the dispatch helpers add their cases inside it, so the
// pieces must stay in this order for the braces to match. WM_CLOSE returns 0 without reaching
// DefWindowProcW, which would destroy the window and leave its global handle stale.
QString windowProcedure(const AdditionalWindow &window)
{
    const DispatchWindow dispatch = dispatchWindow(window);
    QString text = QStringLiteral("// %1 window\n").arg(window.spec.windowName);
    text += QStringLiteral("LRESULT CALLBACK WndProc_%1(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {\n"
                           "    switch (msg) {\n"
                           "    case WM_CLOSE:\n"
                           "        ShowWindow(hwnd, SW_HIDE);\n"
                           "        NQ_Window_RearmCreateEvent(%2);\n"
                           "        return 0;\n"
                           "    case WM_ERASEBKGND:\n"
                           "        if (NQ_SubWindow_EraseBackground(hwnd, (HDC)wParam)) return 1;\n"
                           "        break;\n"
                           "    case WM_COMMAND:\n"
                           "        {\n"
                           "            int ctrlId = LOWORD(wParam);\n"
                           "            int notifyCode = HIWORD(wParam);\n"
                           "            (void)notifyCode;\n"
                           "            switch (ctrlId) {\n")
                .arg(window.cppName, toWideLiteral(window.spec.windowName));
    text += commandCasesText(dispatch);
    text += QStringLiteral("            default: break;\n            }\n        }\n        break;\n"
                           "    case WM_NOTIFY:\n        {\n            NMHDR* nmhdr = (NMHDR*)lParam;\n"
                           "            switch (nmhdr->idFrom) {\n");
    text += notifyCasesText(dispatch);
    // Scroll messages carry the control's handle in lParam rather than an identifier, hence
    // ctrlHwnd. The cast to void avoids an unused-variable warning when no scroll test follows.
    text += QStringLiteral("            default: break;\n            }\n        }\n        break;\n"
                           "    case WM_HSCROLL:\n    case WM_VSCROLL:\n        {\n            HWND ctrlHwnd = (HWND)lParam;\n"
                           "            (void)ctrlHwnd;\n");
    text += scrollTestsText(dispatch);
    // Owner-drawn buttons and control colours are drawn as in the main window.
    text += QStringLiteral("        }\n        break;\n"
                           "    case WM_CTLCOLORSTATIC:\n"
                           "    case WM_CTLCOLOREDIT:\n"
                           "    case WM_CTLCOLORBTN:\n"
                           "    case WM_CTLCOLORLISTBOX:\n"
                           "        {\n"
                           "            HBRUSH brush = NQ_SubWindow_ControlBrush(hwnd, (HDC)wParam, (HWND)lParam);\n"
                           "            if (brush) return (LRESULT)brush;\n"
                           "        }\n"
                           "        return WndProc(hwnd, msg, wParam, lParam);\n"
                           "    case WM_DRAWITEM:\n"
                           "        return WndProc(hwnd, msg, wParam, lParam);\n"
                           "    default:\n"
                           "        break;\n"
                           "    }\n"
                           "    return DefWindowProcW(hwnd, msg, wParam, lParam);\n"
                           "}\n\n");
    return text;
}

// The generated function returns at once when the handle is already set, so calling it again is
// harmless once creation has succeeded. mainComponents serves only as a source for the icon;
// errors is handed on to the control emitter.
QString creationFunction(const AdditionalWindow &window, const QString &uiBackend,
                         const QList<DesignComponent> &mainComponents, QStringList *errors)
{
    const QList<DesignComponent> &components = window.spec.components;
    const DesignComponent *record = windowRecord(components);
    // The fallback applies only when the property is absent: a title stored as empty text stays
    // empty.
    const auto text = [&](const char *key, const QString &fallback) {
        return record && record->properties.contains(QLatin1String(key)) ? textProperty(*record, QLatin1String(key)) : fallback;
    };
    const auto flag = [&](const char *key, bool fallback) {
        return record ? boolProperty(*record, QLatin1String(key), fallback) : fallback;
    };
    const QString handle = window.handle();
    const QString className = QStringLiteral("NQWnd_") + window.cppName;

    QString out = QStringLiteral("void CreateWindow_%1() {\n    if (%2) return;  // already created\n").arg(window.cppName, handle);
    out += QStringLiteral("    static bool classRegistered = false;\n"
                          "    if (!classRegistered) {\n"
                          "        WNDCLASSW wc = {};\n"
                          "        wc.style = CS_DBLCLKS;\n"
                          "        wc.lpfnWndProc = WndProc_%1;\n"
                          "        wc.hInstance = g_hInstance;\n"
                          "        wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);\n"
                          "        wc.lpszClassName = L\"%2\";\n"
                          "        wc.hCursor = LoadCursor(NULL, IDC_ARROW);\n"
                          "        RegisterClassW(&wc);\n"
                          "        classRegistered = true;\n"
                          "    }\n")
               .arg(window.cppName, className);

    // A borderless window ignores the three options below. Otherwise resizable=false with the rest
    // at their defaults gives WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX |
    // WS_MAXIMIZEBOX. WS_VISIBLE is left out, which is what keeps the new window hidden.
    QString style = QStringLiteral("WS_POPUP");
    if (!flag("borderless", false)) {
        style = QStringLiteral("WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU");
        if (flag("resizable", true))
            style += QStringLiteral(" | WS_THICKFRAME");
        if (flag("minimizeBox", true))
            style += QStringLiteral(" | WS_MINIMIZEBOX");
        if (flag("maximizeBox", true))
            style += QStringLiteral(" | WS_MAXIMIZEBOX");
    }
    QStringList exStyles;
    if (!flag("showInTaskbar", true))
        exStyles.append(QStringLiteral("WS_EX_TOOLWINDOW"));
    if (flag("topMost", false))
        exStyles.append(QStringLiteral("WS_EX_TOPMOST"));
    const int width = record ? record->width : 400;
    const int height = record ? record->height : 300;
    out += QStringLiteral("    DWORD style = %1;\n    DWORD exStyle = %2;\n")
               .arg(style, exStyles.isEmpty() ? QStringLiteral("0") : exStyles.join(QStringLiteral(" | ")));
    // The designed size is that of the client area, so it is scaled first and then enlarged by the
    // frame. The enlarged rectangle can start below zero, hence the subtraction: left -8 and right
    // 408 give a width of 416.
    out += QStringLiteral("    RECT rcAdj = {0, 0, NQ_ScaleX(NULL, %1), NQ_ScaleY(NULL, %2)};\n"
                          "    AdjustWindowRectEx(&rcAdj, style, FALSE, exStyle);\n"
                          "    int adjW = rcAdj.right - rcAdj.left;\n"
                          "    int adjH = rcAdj.bottom - rcAdj.top;\n")
               .arg(width)
               .arg(height);
    // Entities are decoded before quoting, so toWideLiteral sees the real characters.
    const QString title = toWideLiteral(decodeHtmlEntities(text("text", window.spec.windowName)));
    // The arg call with several strings substitutes in a single pass, so a %1 inside the title is
    // left as it is.
    out += QStringLiteral("    %1 = CreateWindowExW(exStyle, L\"%2\", %3, style, CW_USEDEFAULT, CW_USEDEFAULT, adjW, adjH, "
                          "NULL, NULL, g_hInstance, NULL);\n    if (!%1) return;\n")
               .arg(handle, className, title);

    if (startsCentred(text("startPosition", QStringLiteral("居中"))))
        out += QStringLiteral("    NQ_CenterWindow(%1);\n").arg(handle);
    // Clamped to 0..100: 130 becomes 100 and emits nothing, -5 becomes 0 and emits a call.
    const int opacity = qBound(0, record ? intProperty(*record, QStringLiteral("opacity"), 100) : 100, 100);
    if (opacity < 100)
        out += QStringLiteral("    NQ_SetWindowOpacity(%1, %2);\n").arg(handle).arg(opacity);
    const QString backColor = text("backColor", QString()).trimmed();
    if (backColor.compare(QLatin1String("#FFFFFF"), Qt::CaseInsensitive) != 0)
        out += windowBrushLines(handle, backColor);
    // Without an icon of its own the window takes that of the first main window record that has
    // the property, even if that value is empty.
    QString icon = text("icon", QString());
    if (icon.isEmpty()) {
        for (const DesignComponent &component : mainComponents) {
            if (component.type == NQ::Window && component.properties.contains(QStringLiteral("icon"))) {
                icon = textProperty(component, QStringLiteral("icon"));
                break;
            }
        }
    }
    if (!icon.isEmpty())
        out += QStringLiteral("    NQ_SetWindowIcon(%1, %2);\n").arg(handle, toWideLiteral(icon));

    const bool selfDrawn = NQ::windowKindTraits(uiBackend).selfDrawnFrame
                           && window.spec.windowFile.endsWith(QLatin1String(".nqwin"), Qt::CaseInsensitive);
    ControlWindow controls{components, window.handles, uiBackend, selfDrawn, {}};
    // Same numbering as in dispatchWindow, so the identifiers given to the controls match the
    // procedure's cases.
    for (int l = 0; l < components.size(); ++l)
        controls.identifiers.append(QString::number(additionalControlId(l)));
    bool fonts = false;
    // Generated before it is placed, because only this call tells whether fonts are used and the
    // DPI lines must precede them.
    const QString body = controlCreationText(controls, &fonts, errors);
    // The block gives the control code a local hwnd, the name it is written against.
    out += QStringLiteral("    {\n        HWND hwnd = %1;\n").arg(handle);
    QString inner = fonts ? screenDpiLines() : QString();
    inner += body;
    for (const QString &line : inner.split(QLatin1Char('\n'))) {
        if (!line.isEmpty())
            out += QStringLiteral("    ") + line + QLatin1Char('\n');
    }
    out += QStringLiteral("    }\n");
    // Comes last, so the window is registered under its name only after its controls are created;
    // a failed CreateWindowExW returns before this.
    out += QStringLiteral("    NQ_Window_Register(%1, %2);\n}\n\n").arg(toWideLiteral(window.spec.windowName), handle);
    return out;
}

} // namespace

// The index is the position in the whole component list: 0 gives 1001, 4 gives 1005. Window
// records and layouts use up numbers too, so the controls' identifiers may have gaps.
int additionalControlId(int index)
{
    return 1001 + index;
}

// The text generated here assigns this variable without declaring it, so its declaration must come
// earlier in the generated program.
QString AdditionalWindow::handle() const
{
    return QStringLiteral("g_hWnd_") + cppName;
}

// The window prefix keeps equally named controls of two windows apart: Settings and Button1 give
// Settings_Button1. The index must lie within names.
QString AdditionalWindow::stubName(int index) const
{
    return cppName + QLatin1Char('_') + names.at(index);
}

// Trimming and NFKC normalization let surrounding spaces and compatibility forms of the characters
// still match; empty text does not.
bool startsCentred(const QString &startPosition)
{
    return startPosition.trimmed().normalized(QString::NormalizationForm_KC) == QStringLiteral("居中");
}

// Gives no text for an empty or unreadable colour. The generated block deletes the brush stored
// for the window before replacing it, which would otherwise leak, and its braces keep old and
// hBrush out of the surrounding function.
QString windowBrushLines(const QString &handle, const QString &colour)
{
    quint32 colorRef = 0;
    if (colour.isEmpty() || !parseColorText(colour, &colorRef))
        return QString();
    return QStringLiteral("    {\n        HBRUSH hBrush = CreateSolidBrush(%1);\n"
                          "        std::map<HWND, HBRUSH>::iterator old = g_windowBgBrushes.find(%2);\n"
                          "        if (old != g_windowBgBrushes.end()) DeleteObject(old->second);\n"
                          "        g_windowBgBrushes[%2] = hBrush;\n    }\n")
        .arg(rgbText(colorRef), handle);
}

QString additionalWindowText(const AdditionalWindow &window, const QString &uiBackend,
                             const QList<DesignComponent> &mainComponents, QStringList *errors)
{
    return declarations(window) + windowProcedure(window) + creationFunction(window, uiBackend, mainComponents, errors);
}
