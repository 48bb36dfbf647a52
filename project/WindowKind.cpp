#include "WindowKind.h"

#include "ProjectInfo.h"

namespace NQ {

namespace {

// One row per kind: adding a kind is adding a row here and an enumerator in the header.
const WindowKindTraits kindTable[] = {
    {WindowKind::Standard, "win32", "标准窗口", nullptr, ".nui", {"*.nui", "*.xml"}, WindowDesigner::Form,
     true, false, true, false, nullptr},
    {WindowKind::SelfDrawn, "nqwin", "NQ窗口", "自绘高性能窗口，使用自定义标题栏和自绘组件", ".nqwin",
     {"*.nqwin", "*.nui"}, WindowDesigner::SelfDrawn, true, true, true, false, nullptr},
    {WindowKind::DuiLib, "nqui", "DUI窗口", "使用 DUILib 界面库（仅支持 x64 平台）", ".xml", {"*.xml", "*.nui"},
     WindowDesigner::DuiLib, false, false, false, true,
     "NQ窗口（duilib）程序需要 duilib 库，MinGW 构建不支持，请使用 MSVC 与 duilib 构建。"},
    {WindowKind::WxWidgets, "wxwidgets", "WX窗口", "使用 wxWidgets 界面库（静态链接，仅 x64）", ".nui",
     {"*.nui", "*.xml"}, WindowDesigner::Form, false, false, false, true,
     "WX窗口(wxWidgets)程序需要 wxWidgets 库，MinGW 构建不支持，请使用 MSVC 与 wxWidgets 构建。"},
    // An unknown text: form windows translated like the standard kind's, built in one piece.
    {WindowKind::Other, "", "", nullptr, ".nui", {"*.nui", "*.xml"}, WindowDesigner::Form, true, false, false,
     false, nullptr},
};

const QLatin1String olderStandardText("advanced");

} // namespace

const QList<const WindowKindTraits *> &windowKinds()
{
    static const QList<const WindowKindTraits *> kinds = [] {
        QList<const WindowKindTraits *> list;
        for (const WindowKindTraits &row : kindTable)
            list.append(&row);
        return list;
    }();
    return kinds;
}

WindowKind windowKindOf(const QString &text)
{
    if (text.isEmpty() || text == olderStandardText)
        return WindowKind::Standard;
    for (const WindowKindTraits &row : kindTable) {
        if (row.kind != WindowKind::Other && text == QLatin1String(row.text))
            return row.kind;
    }
    return WindowKind::Other;
}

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
    const WindowKind kind = windowKindOf(text);
    return kind == WindowKind::Other ? text : windowKindText(kind);
}

WindowDesigner windowFileDesigner(const QString &path)
{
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
    info->uiBackend = storedWindowKindText(info->uiBackend);
    if (windowKindTraits(info->uiBackend).needsX64)
        info->targetPlatform = QStringLiteral("x64");
    info->unicode = true;
    info->compiler = QStringLiteral("MSVC");
    info->version = QStringLiteral("1.0.0");
}

} // namespace NQ
