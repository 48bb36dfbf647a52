#include "CodeGenerator.h"

#include "CallSite.h"
#include "CodeText.h"
#include "ComponentTables.h"
#include "DesignerValues.h"
#include "ProgramLayout.h"
#include "WindowEvents.h"
#include "WindowKind.h"
#include "WindowProgramParts.h"

#include <QHash>
#include <QRect>

#include <algorithm>

// The program of a build with a designed main window: the program head (ProgramLayout), the
// event declarations, the window procedure, CreateControls, the other windows of the build
// (AdditionalWindows.cpp), the entry wWinMain, the user's event handlers and the event stubs that
// call them. A stub calls the handler whose name is one of the object's names, a point and one of
// the event's words; a handler that declares parameters gets the event's values, and a 逻辑 result
// of the close query decides whether the window closes.

namespace {

using Node = Parser::ASTNode;
using NQ::DesignComponent;

// What a stub needs to know of a user's handler function.
struct HandlerInfo
{
    int parameterCount = 0;
    bool returnsBool = false;
};

int parameterCount(const Node *function)
{
    int count = 0;
    for (const Node *child : function->children) {
        if (child && child->type == Parser::Identifier)
            ++count;
    }
    return count;
}

const DesignComponent *firstWindowRecord(const QList<DesignComponent> &components)
{
    for (const DesignComponent &component : components) {
        if (component.type == NQ::Window)
            return &component;
    }
    return nullptr;
}

class StubWriter
{
public:
    StubWriter(const QMap<QString, HandlerInfo> &handlers, QStringList *errors) : m_handlers(handlers), m_errors(errors) {}

    // The handler key of the first word found with any candidate, else empty.
    QString find(const QStringList &candidates, const QStringList &words) const
    {
        for (const QString &word : words) {
            for (const QString &candidate : candidates) {
                const QString key = candidate + QLatin1Char('.') + word;
                if (m_handlers.contains(key))
                    return key;
                const QString form = nfkcForm(key.trimmed());
                if (form != key && m_handlers.contains(form))
                    return form;
            }
        }
        return QString();
    }

    QString stub(const QString &object, const WindowEvent &event, const QStringList &candidates,
                 const QString &extra = QString()) const
    {
        const bool returnsBool = event.decides;
        QString text = event.signature(object) + QStringLiteral(" {\n");
        bool returned = false;
        const QString key = find(candidates, event.words);
        if (!key.isEmpty()) {
            const HandlerInfo info = m_handlers.value(key);
            QString arguments;
            bool fits = true;
            if (info.parameterCount == event.arguments.size()) {
                arguments = event.arguments.join(QStringLiteral(", "));
            } else if (info.parameterCount != 0) {
                fits = false;
                m_errors->append(QStringLiteral("事件处理函数「%1」的参数与事件不符：声明了 %2 个参数，该事件只提供 %3 个值")
                                     .arg(key, QString::number(info.parameterCount),
                                          QString::number(event.arguments.size())));
            }
            if (fits) {
                const QString call = mangleIdentifier(key) + QLatin1Char('(') + arguments + QLatin1Char(')');
                returned = returnsBool && info.returnsBool;
                const QString line = returned ? QStringLiteral("return ") + call + QStringLiteral(";\n") : call + QStringLiteral(";\n");
                text += event.braces ? QStringLiteral("    {\n        ") + line + QStringLiteral("    }\n") : QStringLiteral("    ") + line;
            }
        } else if (event.commentWhenUnhandled) {
            text += QStringLiteral("    // no handler\n");
        }
        text += extra;
        if (returnsBool && !returned)
            text += QStringLiteral("    return true;\n");
        return text + QStringLiteral("}\n\n");
    }

private:
    const QMap<QString, HandlerInfo> &m_handlers;
    QStringList *m_errors;
};

// The handle of a tab widget or flexible control as the flex and tab lines name it: the plain
// mangled base name, without the clash suffixes of unique control names.
QString plainHandle(const DesignComponent &component, int index)
{
    return hwndVariableName(mangleIdentifier(controlBaseName(component, index)));
}

// The growth and shrink factors of a child window, when set.
QString flexFactorLines(const DesignComponent &component, const QString &handle)
{
    QString text;
    const int grow = intProperty(component, QStringLiteral("flexGrow"), 0);
    const int shrink = intProperty(component, QStringLiteral("flexShrink"), 0);
    if (grow > 0)
        text += QStringLiteral("    NQ_SetFlexGrow(%1, %2.0f);\n").arg(handle).arg(grow);
    if (shrink > 0)
        text += QStringLiteral("    NQ_SetFlexShrink(%1, %2.0f);\n").arg(handle).arg(shrink);
    return text;
}

// Whether a component creates no window of its own: the layouts and the spacers. In a flex window
// each is a group of the layout (a box that takes part like a child and lays out its members).
bool isWindowless(const DesignComponent &component)
{
    return component.type >= NQ::HorizontalLayout && component.type <= NQ::VerticalSpacer;
}

// The lines that lay out the window's layout components and spacers as groups, numbered from 1 in
// list order, and the members of each: a group stands before the next control of its container in
// list order, as the designer's flex pass takes children in list order. Settings are read as the
// designer's flex pass reads them, so that the program lays out as the design showed.
QString flexGroupLines(const QList<DesignComponent> &components, int gap, const QMap<QString, int> &justifyCodes,
                       const QMap<QString, int> &alignCodes)
{
    QMap<QString, int> groups;  // component id to group number
    for (const DesignComponent &component : components) {
        if (isWindowless(component) && !onTabPage(component))
            groups.insert(component.id, groups.size() + 1);
    }
    if (groups.isEmpty())
        return QString();
    const auto containerOf = [&](const DesignComponent &component) {
        return groups.value(component.properties.value(NQ::parentLayoutKey()).toString(), 0);
    };
    QString text;
    for (int i = 0; i < components.size(); ++i) {
        const DesignComponent &component = components.at(i);
        if (!isWindowless(component) || onTabPage(component))
            continue;
        const int container = containerOf(component);
        QString before = QStringLiteral("NULL");
        for (int j = i + 1; j < components.size(); ++j) {
            const DesignComponent &next = components.at(j);
            if (next.type != NQ::Window && !isWindowless(next) && !onTabPage(next) && containerOf(next) == container) {
                before = plainHandle(next, j);
                break;
            }
        }
        const int number = groups.value(component.id);
        text += QStringLiteral("    NQ_AddFlexGroup(g_hWndMain, %1, %2, %3, %4, %5, %6);\n")
                    .arg(container)
                    .arg(before)
                    .arg(component.x - 10)
                    .arg(component.y - 40)
                    .arg(component.width)
                    .arg(component.height);
        if (NQ::isLayoutKind(component.type) && component.type != NQ::GridLayout
            && boolProperty(component, QStringLiteral("flexLayout"), false)) {
            const QString direction = component.properties.value(QStringLiteral("flexDirection")).toString();
            text += QStringLiteral("    NQ_SetFlexGroupLayout(g_hWndMain, %1, %2, %3, %4, %5, %6.0f, %7.0f);\n")
                        .arg(number)
                        .arg(direction == QStringLiteral("水平") ? 0 : 1)
                        .arg(justifyCodes.value(component.properties.value(QStringLiteral("justifyContent")).toString(), 1))
                        .arg(alignCodes.value(component.properties.value(QStringLiteral("alignItems")).toString(), 1))
                        .arg(boolProperty(component, QStringLiteral("flexWrap"), false) ? QStringLiteral("true")
                                                                                        : QStringLiteral("false"))
                        .arg(qMax(0, intProperty(component, QStringLiteral("flexPadding"), 0)))
                        .arg(qMax(0, intProperty(component, QStringLiteral("flexGap"), 0)));
        }
        const int grow = qMax(0, intProperty(component, QStringLiteral("flexGrow"), 0));
        const int shrink = qMax(0, intProperty(component, QStringLiteral("flexShrink"), 0));
        const int margin = container == 0 ? gap / 2 : 0;
        if (grow > 0 || shrink > 0 || margin > 0)
            text += QStringLiteral("    NQ_SetFlexGroupItem(g_hWndMain, %1, %2.0f, %3.0f, %4.0f);\n")
                        .arg(number)
                        .arg(grow)
                        .arg(shrink)
                        .arg(margin);
    }
    for (int i = 0; i < components.size(); ++i) {
        const DesignComponent &component = components.at(i);
        const int container = containerOf(component);
        if (component.type == NQ::Window || isWindowless(component) || onTabPage(component) || container == 0)
            continue;
        const QString handle = plainHandle(component, i);
        text += QStringLiteral("    NQ_SetFlexGroup(%1, %2);\n").arg(handle).arg(container) + flexFactorLines(component, handle);
    }
    // A control that names another container, or lies inside a layout component's box without
    // naming it, belongs to no container here: the designer's pass leaves it where it is.
    const auto box = [](const DesignComponent &component) {
        return QRect(component.x, component.y, component.width, component.height);
    };
    for (int i = 0; i < components.size(); ++i) {
        const DesignComponent &component = components.at(i);
        if (component.type == NQ::Window || isWindowless(component) || onTabPage(component) || containerOf(component) != 0)
            continue;
        const bool namesOther = !component.properties.value(NQ::parentLayoutKey()).toString().isEmpty();
        const bool inside = std::any_of(components.cbegin(), components.cend(), [&](const DesignComponent &layout) {
            return (layout.type == NQ::HorizontalLayout || layout.type == NQ::VerticalLayout) && !onTabPage(layout)
                   && box(layout).contains(box(component));
        });
        if (namesOther || inside)
            text += QStringLiteral("    NQ_SetFlexGroup(%1, -1);\n").arg(plainHandle(component, i));
    }
    return text;
}

// The limits of a child as the designer's flex pass sets them.
QString flexLimitLines(const DesignComponent &component, const QString &handle)
{
    static const QList<QPair<QString, QString>> limits = {{QStringLiteral("flexMinWidth"), QStringLiteral("NQ_SetMinWidth")},
                                                          {QStringLiteral("flexMaxWidth"), QStringLiteral("NQ_SetMaxWidth")},
                                                          {QStringLiteral("flexMinHeight"), QStringLiteral("NQ_SetMinHeight")},
                                                          {QStringLiteral("flexMaxHeight"), QStringLiteral("NQ_SetMaxHeight")}};
    QString text;
    for (const auto &limit : limits) {
        const int value = intProperty(component, limit.first, 0);
        if (value > 0)
            text += QStringLiteral("    %1(%2, %3.0f);\n").arg(limit.second, handle).arg(value);
    }
    return text;
}

QString flexLines(const QList<DesignComponent> &components, const DesignComponent &window)
{
    const QString direction = window.properties.value(QStringLiteral("flexDirection"), QStringLiteral("垂直")).toString();
    const QString justify = window.properties.value(QStringLiteral("justifyContent"), QStringLiteral("起始")).toString();
    const QString align = window.properties.value(QStringLiteral("alignItems"), QStringLiteral("起始")).toString();
    const int padding = intProperty(window, QStringLiteral("flexPadding"), NQ::kFlexPadding);
    const int gap = intProperty(window, QStringLiteral("flexGap"), NQ::kFlexGap);
    const QMap<QString, int> justifyCodes = {{QStringLiteral("居中"), 2}, {QStringLiteral("末尾"), 3},
                                             {QStringLiteral("等分"), 6}, {QStringLiteral("环绕"), 7}};
    const QMap<QString, int> alignCodes = {{QStringLiteral("居中"), 2}, {QStringLiteral("末尾"), 3}, {QStringLiteral("拉伸"), 4}};
    QString text = QStringLiteral("    // 弹性布局\n#ifdef TAITANK_AVAILABLE\n    NQ_EnableFlexLayout(g_hWndMain);\n");
    text += QStringLiteral("    NQ_SetFlexDirection(g_hWndMain, %1);\n").arg(direction == QStringLiteral("垂直") ? 1 : 0);
    text += QStringLiteral("    NQ_SetJustifyContent(g_hWndMain, %1);\n").arg(justifyCodes.value(justify, 1));
    text += QStringLiteral("    NQ_SetAlignItems(g_hWndMain, %1);\n").arg(alignCodes.value(align, 1));
    if (boolProperty(window, QStringLiteral("flexWrap"), false))
        text += QStringLiteral("    NQ_SetFlexWrap(g_hWndMain, true);\n");
    if (padding > 0)
        text += QStringLiteral("    NQ_SetPadding(g_hWndMain, %1.0f, %1.0f, %1.0f, %1.0f);\n").arg(padding);
    for (int i = 0; i < components.size(); ++i) {
        const DesignComponent &component = components.at(i);
        // Layouts and spacers have no window to name: they are the groups below.
        if (component.type == NQ::Window || isWindowless(component) || onTabPage(component)
            || component.properties.contains(QStringLiteral("_parentLayout")))
            continue;
        const QString handle = plainHandle(component, i);
        text += flexFactorLines(component, handle);
        if (gap > 0)
            text += QStringLiteral("    NQ_SetMargin(%1, %2.0f, %2.0f, %2.0f, %2.0f);\n").arg(handle).arg(gap / 2);
    }
    text += flexGroupLines(components, gap, justifyCodes, alignCodes);
    for (int i = 0; i < components.size(); ++i) {
        const DesignComponent &component = components.at(i);
        if (component.type != NQ::Window && !isWindowless(component) && !onTabPage(component))
            text += flexLimitLines(component, plainHandle(component, i));
    }
    return text + QStringLiteral("    NQ_ApplyFlexLayout(g_hWndMain);\n#endif // TAITANK_AVAILABLE\n");
}

// A window's records as the handler names of each ask for them: every record's base name, how
// many records have each base name (with controlsOnly only controls count, not the window nor its
// layouts), and each record's ordinal among the records of its kind ("按钮3" is the third button).
// Made once per window: made per record, they cost a window of n records n² steps.
struct RecordNames
{
    RecordNames(const QList<DesignComponent> &components, bool controlsOnly)
    {
        QHash<int, int> perKind;
        bases.reserve(components.size());
        ordinals.reserve(components.size());
        for (int j = 0; j < components.size(); ++j) {
            const DesignComponent &component = components.at(j);
            bases.append(controlBaseName(component, j));
            ordinals.append(++perKind[component.type]);
            if (!controlsOnly || (component.type != NQ::Window && !NQ::isLayoutKind(component.type)))
                ++baseCounts[bases.last()];
        }
    }

    // Whether a record other than `index` (a counted one) has name as its base name.
    bool claimedByOther(const QString &name, int index) const
    {
        return baseCounts.value(name) > (name == bases.at(index) ? 1 : 0);
    }

    QStringList bases;
    QVector<int> ordinals;
    QHash<QString, int> baseCounts;
};

// The names a handler of main-window control `index` may begin with: its base name, its original
// name, then, when no other control has them as base name, its default name ("按钮1"), its text
// and its "name" property; last the window-qualified base and default names ("主窗口.按钮1"),
// which the main window's own code file gets when a project build merges it.
QStringList controlCandidates(const QList<DesignComponent> &components, const RecordNames &names, int index,
                              const QString &windowName)
{
    const DesignComponent &component = components.at(index);
    QStringList candidates;
    const auto add = [&](const QString &name, bool claimable) {
        if (!name.isEmpty() && !candidates.contains(name)
            && !(claimable && names.claimedByOther(name, index)))
            candidates.append(name);
    };
    const QString &base = names.bases.at(index);
    const QString defaultName = componentTypeName(component.type) + QString::number(names.ordinals.at(index));
    add(base, false);
    add(component.originalName, false);
    add(defaultName, true);
    add(textProperty(component, QStringLiteral("text")).trimmed(), true);
    add(textProperty(component, QStringLiteral("name")), true);
    add(windowName + QLatin1Char('.') + base, false);
    add(windowName + QLatin1Char('.') + defaultName, false);
    return candidates;
}

// The names a handler of record `index` of the additional window `window` may begin with: the
// window's name and a point before its base name, its default name ("按钮1", counted within the
// window) and its text; then the base name and the default name alone. The default name and the
// text are left out where they are the base name of a main-window record or of another control
// of the window. names: the window's records, their controls counted; mainRecords: the main
// window's records.
QStringList additionalControlCandidates(const RecordNames &mainRecords, const QString &window,
                                        const QList<DesignComponent> &components, const RecordNames &names,
                                        int index)
{
    const DesignComponent &component = components.at(index);
    const QString &base = names.bases.at(index);
    const auto claimed = [&](const QString &name) {
        return name != base && (mainRecords.baseCounts.contains(name) || names.baseCounts.contains(name));
    };
    const QString defaultName = componentTypeName(component.type) + QString::number(names.ordinals.at(index));
    const QString text = textProperty(component, QStringLiteral("text")).trimmed();
    const QString prefix = window + QLatin1Char('.');
    QStringList candidates;
    const auto add = [&](const QString &name) {
        if (!candidates.contains(name))
            candidates.append(name);
    };
    add(prefix + base);
    add(prefix + defaultName);
    if (!text.isEmpty() && !claimed(text))
        add(prefix + text);
    add(base);
    if (!claimed(defaultName))
        add(defaultName);
    return candidates;
}

QString windowStyle(bool borderless, bool borderResizable, bool nqwin, const DesignComponent *window)
{
    if (borderless && borderResizable)
        return nqwin ? QStringLiteral("WS_POPUP | WS_CLIPCHILDREN")
                     : QStringLiteral("WS_POPUP | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN");
    if (borderless)
        return QStringLiteral("WS_POPUP | WS_CLIPCHILDREN");
    QString style = QStringLiteral("WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN");
    const auto flag = [&](const char *key) { return !window || boolProperty(*window, QLatin1String(key), true); };
    if (flag("resizable"))
        style += QStringLiteral(" | WS_THICKFRAME");
    if (flag("minimizeBox"))
        style += QStringLiteral(" | WS_MINIMIZEBOX");
    if (flag("maximizeBox"))
        style += QStringLiteral(" | WS_MAXIMIZEBOX");
    return style;
}

QString colourOr(const QString &text, quint32 fallback)
{
    quint32 colorRef = fallback;
    if (!parseColorText(text, &colorRef))
        colorRef = fallback;
    return rgbText(colorRef);
}

QString entryText(const QList<DesignComponent> &components, const QString &uiBackend, bool selfDrawn, bool hasInitialiser,
                  const QList<AdditionalWindow> &windows)
{
    const bool nqwin = NQ::windowKindTraits(uiBackend).selfDrawnFrame;
    const DesignComponent *window = firstWindowRecord(components);
    const auto text = [&](const char *key, const QString &fallback) {
        return window && window->properties.contains(QLatin1String(key)) ? textProperty(*window, QLatin1String(key)) : fallback;
    };
    const auto flag = [&](const char *key, bool fallback) {
        return window ? boolProperty(*window, QLatin1String(key), fallback) : fallback;
    };
    const QString title = toWideLiteral(decodeHtmlEntities(text("text", QStringLiteral("NQ Program"))));
    const bool borderless = nqwin || flag("borderless", false);
    const bool borderResizable = flag("borderResizable", nqwin);

    // The client area grows to hold every control of the window. Designer records lie below the
    // caption band the designer draws, which is not part of the client area: a control is placed
    // that much higher (see the control creation), so its bottom needs that much less room.
    const int x = window ? window->x : 0;
    const int y = window ? window->y : 0;
    const int captionBand = selfDrawn ? 0 : nqwin ? 40 : 30;
    int width = window ? window->width : 800;
    int height = window ? window->height : 600;
    int right = x + width;
    int bottom = y + height;
    for (const DesignComponent &component : components) {
        if (component.type == NQ::Window || NQ::isLayoutKind(component.type)
            || component.type == NQ::HorizontalSpacer || component.type == NQ::VerticalSpacer
            || onTabPage(component))
            continue;
        right = qMax(right, component.x + component.width);
        bottom = qMax(bottom, component.y + component.height - captionBand);
    }
    width = qMax(width, right - x);
    height = qMax(height, bottom - y);
    const QString style = windowStyle(borderless, borderResizable, nqwin, window);

    QString out = QStringLiteral("int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int nCmdShow) {\n");
    if (hasInitialiser)
        out += QStringLiteral("    __NQ_InitGlobalVariables();\n");
    out += QStringLiteral(
        "    {\n"
        "        typedef BOOL(WINAPI * SetDpiContextFn)(DPI_AWARENESS_CONTEXT);\n"
        "        HMODULE user32 = GetModuleHandleW(L\"user32.dll\");\n"
        "        SetDpiContextFn setContext = user32 ? (SetDpiContextFn)(void*)GetProcAddress(user32, "
        "\"SetProcessDpiAwarenessContext\") : NULL;\n"
        "        if (setContext) g_nqDpiAware = setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);\n"
        "    }\n"
        "    g_hInstance = hInstance;\n"
        "    g_mainThreadId = GetCurrentThreadId();\n"
        "    srand((unsigned int)time(NULL));\n"
        "    NQ_InitGdiPlus();\n"
        // System DLLs come from the system folder only: a DLL of that name beside the program
        // (a downloaded folder) is never loaded in their place.
        "    LoadLibraryExW(L\"Msftedit.dll\", NULL, 0x00000800 /* LOAD_LIBRARY_SEARCH_SYSTEM32 */);\n"
        "    INITCOMMONCONTROLSEX icc = {sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | "
        "ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | "
        "ICC_DATE_CLASSES | ICC_USEREX_CLASSES | ICC_COOL_CLASSES | ICC_INTERNET_CLASSES | ICC_PAGESCROLLER_CLASS | "
        "ICC_NATIVEFNTCTL_CLASS};\n"
        "    InitCommonControlsEx(&icc);\n");
    out += QStringLiteral("    WNDCLASSW wc = {};\n    wc.style = CS_DBLCLKS%1;\n").arg(nqwin ? QStringLiteral(" | CS_DROPSHADOW") : QString());
    out += QStringLiteral("    wc.lpfnWndProc = WndProc;\n    wc.hInstance = hInstance;\n"
                          "    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);\n    wc.lpszClassName = L\"NQWnd\";\n"
                          "    wc.hCursor = LoadCursor(NULL, IDC_ARROW);\n    RegisterClassW(&wc);\n");
    if (nqwin) {
        const QString client = text("backColor", QString());
        out += QStringLiteral("    g_nqwinSelfDrawActive = true;\n");
        out += QStringLiteral("    g_nqwinTitleBarColor = %1;\n").arg(colourOr(text("titleBarColor", QStringLiteral("#2d2d30")), 0x302D2D));
        out += QStringLiteral("    g_nqwinClientBgColor = %1;\n").arg(colourOr(client.isEmpty() ? QStringLiteral("#202020") : client, 0x202020));
        out += QStringLiteral("    g_nqwinWndTitle = %1;\n").arg(title);
        out += QStringLiteral("    if (g_nqwinClientBgBrush) { DeleteObject(g_nqwinClientBgBrush); g_nqwinClientBgBrush = NULL; }\n");
        out += QStringLiteral("    g_nqwinClientBgBrush = CreateSolidBrush(g_nqwinClientBgColor);\n");
    }
    out += QStringLiteral("    {\n        RECT rc = {0, 0, NQ_ScaleX(NULL, %1), NQ_ScaleY(NULL, %2)};\n").arg(width).arg(height);
    out += QStringLiteral("        AdjustWindowRectEx(&rc, %1, FALSE, 0);\n").arg(style);
    out += QStringLiteral("        int adjustedWidth = rc.right - rc.left;\n        int adjustedHeight = rc.bottom - rc.top;\n");
    out += QStringLiteral("        g_hWndMain = CreateWindowW(L\"NQWnd\", %1, %2, CW_USEDEFAULT, CW_USEDEFAULT, adjustedWidth, "
                          "adjustedHeight, NULL, NULL, hInstance, NULL);\n    }\n")
               .arg(title, style);

    if (borderless)
        out += QStringLiteral("    NQ_SetWindowBorderless(g_hWndMain, true, %1);\n").arg(borderResizable ? QStringLiteral("true") : QStringLiteral("false"));
    if (nqwin)
        out += QStringLiteral(
            "    {\n"
            "        // No system frame around the self-drawn window, also when maximised.\n"
            "        HMODULE dwm = LoadLibraryExW(L\"dwmapi.dll\", NULL, 0x00000800 /* LOAD_LIBRARY_SEARCH_SYSTEM32 */);\n"
            "        typedef HRESULT(WINAPI * DwmSetWindowAttributeFn)(HWND, DWORD, LPCVOID, DWORD);\n"
            "        DwmSetWindowAttributeFn setAttribute = dwm ? (DwmSetWindowAttributeFn)(void*)GetProcAddress(dwm, "
            "\"DwmSetWindowAttribute\") : NULL;\n"
            "        if (setAttribute) { int policy = 1; setAttribute(g_hWndMain, 2, &policy, sizeof(policy)); }\n"
            "    }\n");
    const QString icon = text("icon", QString());
    if (!icon.isEmpty())
        out += QStringLiteral("    NQ_SetWindowIcon(g_hWndMain, %1);\n").arg(toWideLiteral(icon));
    const QString image = text("backgroundImage", QString());
    if (!image.isEmpty())
        out += QStringLiteral("    NQ_SetWindowBackground(g_hWndMain, %1, %2);\n")
                   .arg(toWideLiteral(image), toWideLiteral(text("backgroundMode", QStringLiteral("拉伸"))));
    if (startsCentred(text("startPosition", QStringLiteral("居中"))))
        out += QStringLiteral("    NQ_CenterWindow(g_hWndMain);\n");
    const int opacity = window ? intProperty(*window, QStringLiteral("opacity"), 100) : 100;
    if (opacity < 100)
        out += QStringLiteral("    NQ_SetWindowOpacity(g_hWndMain, %1);\n").arg(opacity);
    if (flag("topMost", false))
        out += QStringLiteral("    NQ_SetWindowTopmost(g_hWndMain, true);\n");
    const QString backColor = text("backColor", QString()).trimmed();
    if (!nqwin && backColor.compare(QLatin1String("#F0F0F0"), Qt::CaseInsensitive) != 0 && backColor != QLatin1String("#000000"))
        out += windowBrushLines(QStringLiteral("g_hWndMain"), backColor);
    const QString state = nfkcForm(text("windowState", QString()).trimmed());
    const QString show = state == QStringLiteral("最大化")   ? QStringLiteral("SW_MAXIMIZE")
                         : state == QStringLiteral("最小化") ? QStringLiteral("SW_MINIMIZE")
                                                            : QStringLiteral("nCmdShow");
    // Registered as 主窗口.
    out += QStringLiteral("    NQ_Window_Register(L\"\\u4E3B\\u7A97\\u53E3\", g_hWndMain, NULL, false);\n");
    for (const AdditionalWindow &window : windows)
        out += QStringLiteral("    CreateWindow_%1();  // %2\n").arg(window.cppName, window.spec.windowName);
    out += QStringLiteral("    On_MainWindow_Create();  // main create\n");
    out += QStringLiteral("    ShowWindow(g_hWndMain, %1); UpdateWindow(g_hWndMain);\n").arg(show);
    out += QStringLiteral("    MSG msg;\n"
                          "    while(GetMessageW(&msg, NULL, 0, 0)) { if (!IsDialogMessageW(g_hWndMain, &msg)) { "
                          "TranslateMessage(&msg); DispatchMessageW(&msg); } }\n"
                          "    NQ_ContextMenu_DestroyAll();\n"
                          "    NQ_ShutdownGdiPlus();\n"
                          "    return (int)msg.wParam;\n"
                          "}\n"
                          "// Event handler implementations\n");
    return out;
}

} // namespace

void CodeGenerator::generateFrameworkSource(const Parser::ASTNode *root, ProgramParts &text)
{
    // Everything is translated before anything is written: the translators name the handle
    // variables of controls they meet, and the handle block must declare them.
    m_build.implicitHandles.clear();
    collectImplicitControlHandles(root, m_build.controlHandles, &m_build.implicitHandles);
    collectUserClassTypes(root);
    collectFunctionSignatures(root);
    const QString declarations = generateDeclarations(root);
    const QMap<QString, QString> definitions = generateFunctionDefinitions(root);
    const QString prototypes = generateFunctionPrototypes(root);

    QMap<QString, HandlerInfo> handlers;
    if (root) {
        for (const Node *child : root->children) {
            if (!child || child->type != Parser::FunctionDecl || !child->value.contains(QLatin1Char('.')))
                continue;
            HandlerInfo info;
            info.parameterCount = parameterCount(child);
            info.returnsBool = resultCppType(child->attributes.value(QStringLiteral("returnType"), QStringLiteral("void")))
                               == QLatin1String("bool");
            handlers.insert(child->value, info);
            handlers.insert(nfkcForm(child->value.trimmed()), info);
        }
    }

    const QList<DesignComponent> &components = m_build.mainWindowComponents;
    const ProgramLayout layout(components, m_build.windows);
    QStringList declared;
    // The writers of the program's parts report without lines.
    QStringList partErrors;
    const auto write = [&text](const QString &part) { text += part; };
    layout.writeHead(m_build.implicitHandles, prototypes, declarations, &declared, &partErrors, write);
    for (const QString &handle : declared)
        registerHwndVariable(handle);
    layout.writeEventDeclarations(write);
    text += QStringLiteral("\n");

    const WindowProgramContext context{components, layout, uiBackend(), layout.isSelfDrawnMainWindow(uiBackend())};
    writeWindowProcedure(context, text, &partErrors);
    writeCreateControls(context, text, &partErrors);
    QList<AdditionalWindow> windows;
    for (int k = 0; k < m_build.windows.size(); ++k) {
        const CompilerWindowBuildSpec &spec = m_build.windows.at(k);
        if (spec.isMainWindow)
            continue;
        AdditionalWindow window{spec, mangleIdentifier(spec.windowName), {}, {}};
        for (int l = 0; l < spec.components.size(); ++l) {
            window.names.append(layout.windowControlName(k, l));
            window.handles.append(childHwndVariableName(window.cppName, window.names.last()));
        }
        windows.append(window);
    }
    for (const AdditionalWindow &window : windows)
        text += additionalWindowText(window, uiBackend(), components, &partErrors);
    text += entryText(components, uiBackend(), context.selfDrawn, !declarations.isEmpty(), windows);

    // The handlers in key order, each definition once even when stored under two keys.
    QSet<QString> written;
    for (auto it = definitions.constBegin(); it != definitions.constEnd(); ++it) {
        if (it->isEmpty() || written.contains(*it))
            continue;
        written.insert(*it);
        text += *it + QLatin1Char('\n');
    }

    // The stubs: the main window's, the window dispatcher, then the controls' in designer order.
    const StubWriter stubs(handlers, &partErrors);
    const QStringList mainNames = mainWindowHandlerNames();
    const DesignComponent *window = firstWindowRecord(components);
    const bool flex = window && boolProperty(*window, QStringLiteral("flexLayout"), false);
    for (const WindowEvent &event : mainWindowEvents()) {
        QString extra;
        if (event.stub == QLatin1String("Create") && flex) {
            extra = flexLines(components, *window);
        } else if (event.stub == QLatin1String("Resize")) {
            for (int i = 0; i < components.size(); ++i) {
                if (components.at(i).type == NQ::TabWidget && !onTabPage(components.at(i)))
                    extra += QStringLiteral("    if (%1) NQ_Tab_ResizePanels(%1);\n").arg(plainHandle(components.at(i), i));
            }
            if (flex)
                extra += QStringLiteral("#ifdef TAITANK_AVAILABLE\n    NQ_ApplyFlexLayout(g_hWndMain);  // Flex 布局自动刷新\n#endif\n");
        }
        text += stubs.stub(QStringLiteral("MainWindow"), event, mainNames, extra);
    }
    // Another window has the main window's Create event only, found by the window's name.
    for (const AdditionalWindow &window : windows) {
        text += QStringLiteral("// window %1 events\n").arg(window.spec.windowName);
        for (const WindowEvent &event : mainWindowEvents()) {
            if (event.stub == QLatin1String("Create"))
                text += stubs.stub(window.cppName, event, {window.spec.windowName});
        }
    }
    text += QStringLiteral("// window events\nvoid NQ_CallWindowCreateEvent(const std::wstring& name) {\n");
    for (const AdditionalWindow &window : windows)
        text += QStringLiteral("    if (name == %1) {\n        On_%2_Create();\n        return;\n    }\n")
                    .arg(toWideLiteral(window.spec.windowName), window.cppName);
    if (windows.isEmpty())
        text += QStringLiteral("    (void)name;\n");
    text += QStringLiteral("}\n\n");
    const RecordNames mainRecords(components, false);
    const QString mainWindowName =
        m_build.mainWindowName.isEmpty() ? QStringLiteral("主窗口") : m_build.mainWindowName;
    for (int i = 0; i < components.size(); ++i) {
        const QStringList candidates = controlCandidates(components, mainRecords, i, mainWindowName);
        for (const WindowEvent &event : controlKindEvents(components.at(i).type))
            text += stubs.stub(layout.controlName(i), event, candidates);
    }
    for (const AdditionalWindow &window : windows) {
        const QList<DesignComponent> &records = window.spec.components;
        const RecordNames names(records, true);
        for (int l = 0; l < records.size(); ++l) {
            if (records.at(l).type == NQ::Window || NQ::isLayoutKind(records.at(l).type))
                continue;
            const QStringList candidates =
                additionalControlCandidates(mainRecords, window.spec.windowName, records, names, l);
            for (const WindowEvent &event : controlKindEvents(records.at(l).type))
                text += stubs.stub(window.stubName(l), event, candidates);
        }
    }
    appendPlainErrors(&m_build.errors, partErrors);
}
