/*
 * Keeps one table with a row of fixed traits per window kind and answers from it by stored text,
 * enumerator or file extension. Lookups by text go through a list of row pointers that tests can
 * extend, while those by enumerator and by extension read the table itself. A row is found in
 * either case: a text that no kind has gives the Other row, and an enumerator without a row gives
 * the first one.
 */
#include "WindowKind.h"

#include "ProjectInfo.h"

namespace NQ {

namespace {

// One row per kind: adding a kind is adding a row here and an enumerator in the header.
const WindowKindTraits kindTable[] = {
    {WindowKind::Standard, "win32", "标准窗口", nullptr, ".nui", {"*.nui", "*.xml"}, WindowDesigner::Form,
     true, false, true, false, nullptr, "main.cpp", ProgramSkeleton::None, WindowLibrary::None, false},
    {WindowKind::SelfDrawn, "nqwin", "NQ窗口", "自绘高性能窗口，使用自定义标题栏和自绘组件", ".nqwin",
     {"*.nqwin", "*.nui"}, WindowDesigner::SelfDrawn, true, true, true, false, nullptr, "main.cpp",
     ProgramSkeleton::None, WindowLibrary::None, false},
    {WindowKind::DuiLib, "nqui", "DUI窗口", "使用 DUILib 界面库（仅支持 x64 平台）", ".xml", {"*.xml", "*.nui"},
     WindowDesigner::DuiLib, false, false, false, true,
     "NQ窗口（duilib）程序需要 duilib 库，MinGW 构建不支持，请使用 MSVC 与 duilib 构建。", "nqui_main.cpp",
     ProgramSkeleton::DuiLib, WindowLibrary::DuiLib, true},
    {WindowKind::WxWidgets, "wxwidgets", "WX窗口", "使用 wxWidgets 界面库（静态链接，仅 x64）", ".nui",
     {"*.nui", "*.xml"}, WindowDesigner::Form, false, false, false, true,
     "WX窗口(wxWidgets)程序需要 wxWidgets 库，MinGW 构建不支持，请使用 MSVC 与 wxWidgets 构建。", "wx_main.cpp",
     ProgramSkeleton::WxWidgets, WindowLibrary::WxWidgets, false},
    // An unknown text: form windows translated like the standard kind's, built in one piece.
    {WindowKind::Other, "", "", nullptr, ".nui", {"*.nui", "*.xml"}, WindowDesigner::Form, true, false, false,
     false, nullptr, "main.cpp", ProgramSkeleton::None, WindowLibrary::None, false},
};

const QLatin1String olderStandardText("advanced");

// The list is built on the first call and holds pointers into kindTable, so the rows are shared,
// not copied. It is returned by mutable reference because addWindowKindForTesting inserts into it.
QList<const WindowKindTraits *> &kindRows()
{
    static QList<const WindowKindTraits *> rows = [] {
        QList<const WindowKindTraits *> list;
        // The loop variable must stay a reference: the address of a by-value copy would dangle
        // after each pass.
        for (const WindowKindTraits &row : kindTable)
            list.append(&row);
        return list;
    }();
    return rows;
}

} // namespace

const QList<const WindowKindTraits *> &windowKinds()
{
    return kindRows();
}

void addWindowKindForTesting(const WindowKindTraits *row)
{
    // Inserting at size() - 1 puts the row just before the last one, so Other stays at the end.
    kindRows().insert(kindRows().size() - 1, row);
}

// The comparison is exact and case-sensitive: "nqwin" finds SelfDrawn, "NQWIN" falls through to
// Other.
const WindowKindTraits &windowKindTraits(const QString &text)
{
    if (text.isEmpty() || text == olderStandardText)
        return windowKindTraits(WindowKind::Standard);
    // Other's row has no text of its own.
    for (const WindowKindTraits *row : kindRows()) {
        if (*row->text && text == QLatin1String(row->text))
            return *row;
    }
    return windowKindTraits(WindowKind::Other);
}

WindowKind windowKindOf(const QString &text)
{
    return windowKindTraits(text).kind;
}

// Searches kindTable only, so a row added for tests is found by its text but not through this
// overload.
const WindowKindTraits &windowKindTraits(WindowKind kind)
{
    for (const WindowKindTraits &row : kindTable) {
        if (row.kind == kind)
            return row;
    }
    return kindTable[0];
}

QString windowKindText(WindowKind kind)
{
    return QString::fromUtf8(windowKindTraits(kind).text);
}

QString selfDrawnWindowFormat()
{
    // A file format's name: stored files carry it, whatever the kind is called.
    return QStringLiteral("nqwin");
}

QString storedWindowKindText(const QString &text)
{
    // The Other row's text is empty, so going through windowKindText would lose an unknown text;
    // it is handed back unchanged instead.
    const WindowKind kind = windowKindOf(text);
    return kind == WindowKind::Other ? text : windowKindText(kind);
}

WindowDesigner windowFileDesigner(const QString &path)
{
    // Row order decides: ".nui" belongs to Standard, WxWidgets and Other, and the Standard row is
    // met first.
    for (const WindowKindTraits &row : kindTable) {
        if (path.endsWith(QLatin1String(row.extension), Qt::CaseInsensitive))
            return row.designer;
    }
    return WindowDesigner::Form;
}

QString defaultMainWindowFile(const QString &text)
{
    return QStringLiteral("ui/主窗口") + QString::fromUtf8(windowKindTraits(text).extension);
}

void applyNewProjectSettings(ProjectInfo *info)
{
    // The text is normalised first, so an empty one is stored as "win32". The platform is then set
    // only for kinds that need x64; otherwise the caller's value stays.
    info->uiBackend = storedWindowKindText(info->uiBackend);
    if (windowKindTraits(info->uiBackend).needsX64)
        info->targetPlatform = QStringLiteral("x64");
    info->unicode = true;
    info->compiler = QStringLiteral("MSVC");
    info->version = QStringLiteral("1.0.0");
}

} // namespace NQ
