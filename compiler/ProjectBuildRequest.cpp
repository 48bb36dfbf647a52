/*
 * Turns a project into the request that a build runs on, together with the lines shown in the
 * compile output. assembleProjectBuild takes each window the project lists, uses the records of an
 * open designer if there are some and otherwise has readWindow parse the window's file, and
 * collects the result both per window and in one flat component list. Only then are the sources
 * merged, since the merge needs the component names that windowComponentNames draws from the
 * windows gathered so far. A window that cannot be read adds a line and is skipped; it does not
 * stop the assembly.
 */
#include "ProjectBuildRequest.h"

#include "DesignComponent.h"
#include "NQWinRecords.h"
#include "ProjectFiles.h"
#include "ProjectSources.h"
#include "UiDocument.h"
#include "WindowKind.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// "按钮1(按钮)": the summary entry of one component.
QString summaryEntry(const NQ::DesignComponent &component)
{
    QString word;
    switch (component.type) {
    case 0:
        word = QStringLiteral("窗口");
        break;
    case 2:
        word = QStringLiteral("选项卡");
        break;
    case 4:
        word = QStringLiteral("按钮");
        break;
    case 5:
        word = QStringLiteral("标签");
        break;
    case 6:
        word = QStringLiteral("文本框");
        break;
    // A type without a word of its own shows its number, so type 7 gives "类型7".
    default:
        word = QStringLiteral("类型%1").arg(component.type);
        break;
    }
    // Both values go through one arg() call, so an id that itself contains "%2" is not filled in a
    // second time.
    return QStringLiteral("%1(%2)").arg(component.id.isEmpty() ? QStringLiteral("未命名") : component.id, word);
}

// The case is ignored, so "Main.NQWIN" counts as a ".nqwin" file as well.
bool endsWith(const QString &file, const char *suffix)
{
    return file.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

bool isSelfDrawnFile(const QString &file)
{
    return endsWith(file, ".nqwin");
}

// Reads one window file. False when the window is left out of the build.
bool readWindow(const NQ::ProjectWindow &window, QList<NQ::DesignComponent> *components, QStringList *lines,
                QList<NQ::FileProblem> *refused)
{
    // A DuiLib skin is not read here: its window has no component records.
    if (endsWith(window.windowFile, ".xml"))
        return true;
    if (!QFileInfo::exists(window.path)) {
        lines->append(QStringLiteral("  窗口文件不存在: %1").arg(window.windowFile));
        return false;
    }
    QString text;
    if (!NQ::readBuildText(window.path, &text, refused)) {
        lines->append(QStringLiteral("  无法打开窗口文件: %1").arg(window.windowFile));
        return false;
    }
    // Tested ahead of the parser, which would report an empty text as a JSON error instead of
    // naming the real cause.
    if (text.isEmpty()) {
        lines->append(QStringLiteral("  窗口文件为空: %1").arg(window.windowFile));
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        lines->append(QStringLiteral("  JSON解析错误 %1: %2").arg(window.windowFile, parseError.errorString()));
        return false;
    }
    // Valid JSON that is no object, such as "[]", keeps the window in the build without
    // components.
    if (!document.isObject())
        return true;
    // Either sign is enough: the file's ending, or the "format" value inside it. A self-drawn
    // window stored under another ending is therefore still read as one.
    if (isSelfDrawnFile(window.windowFile)
        || document.object().value(QStringLiteral("format")).toString() == NQ::selfDrawnWindowFormat()) {
        *components = NQ::nqwinComponentsFromJson(document.object());
        if (components->isEmpty())
            lines->append(QStringLiteral("  警告: NQ窗口文件无有效自绘组件: %1").arg(window.windowFile));
    } else {
        NQ::UiDocument ui;
        QString error;
        NQ::readUiDocument(text.toUtf8(), &ui, &error);
        *components = NQ::tabRelativePositions(ui.components);
        if (components->isEmpty())
            lines->append(QStringLiteral("  警告: 窗口文件没有组件: %1").arg(window.windowFile));
    }
    // From here on both formats are treated alike: the components found are listed in a single
    // output line.
    QStringList entries;
    for (const NQ::DesignComponent &component : qAsConst(*components)) {
        entries.append(summaryEntry(component));
        if (component.type == 2) {
            // A tabCount of -1 in this line means that the component has no such property.
            lines->append(QStringLiteral("    [调试] TabWidget %1: tabCount=%2, tabTitles='%3', tabTitlesStr='%4'")
                              .arg(component.id)
                              .arg(component.properties.value(QStringLiteral("tabCount"), -1).toInt())
                              .arg(component.properties.value(QStringLiteral("tabTitles")).toString(),
                                   component.properties.value(QStringLiteral("tabTitlesStr")).toString()));
        }
    }
    lines->append(QStringLiteral("  已加载 %1 个组件: %2").arg(components->size()).arg(entries.join(QStringLiteral(", "))));
    // Only a main window read from its JSON file gets here; a skin file has returned above, and a
    // window open in a designer never enters this function. An empty main window is still built.
    if (window.isMainWindow && components->isEmpty())
        lines->append(QStringLiteral("  [警告] 主窗口界面文件无组件。请打开主窗口设计界面并保存后再编译，否则运行后主窗口将无控件。"));
    return true;
}

} // namespace

// A component can add several names to its window's set.
QMap<QString, QSet<QString>> windowComponentNames(const QList<CompilerWindowBuildSpec> &windows)
{
    QMap<QString, QSet<QString>> names;
    for (const CompilerWindowBuildSpec &window : windows) {
        // operator[] makes the entry at once, so a window without components still appears, with
        // an empty set. Two windows of the same name would share one set.
        QSet<QString> &own = names[window.windowName];
        for (const NQ::DesignComponent &component : window.components) {
            if (component.type == NQ::Window)
                continue;
            for (const QString &name : NQ::componentNames(component))
                own.insert(name);
        }
    }
    return names;
}

ProjectBuildAssembly assembleProjectBuild(const NQ::ProjectInfo &project, const QList<OpenWindowRecords> &open)
{
    ProjectBuildAssembly assembly;
    CompilerBuildRequest &request = assembly.request;
    request.hasProject = true;
    request.projectPath = project.projectDir;
    request.projectName = project.name;
    request.projectCompiler = project.compiler;
    request.uiBackend = NQ::storedWindowKindText(project.uiBackend);
    request.useBeautification = project.useBeautification;
    // Schemes 0 to 5 are kept and any other number becomes 3: a stored 5 stays 5, while 6 or -1
    // gives 3.
    request.beautificationScheme =
        project.beautificationScheme >= 0 && project.beautificationScheme <= 5 ? project.beautificationScheme : 3;

    const QList<NQ::ProjectWindow> windows = NQ::projectWindows(project, &request.refusedFiles);
    for (const NQ::ProjectWindow &window : windows) {
        CompilerWindowBuildSpec spec;
        // The file names must match exactly, including case and folder, so the caller has to pass
        // them as the project lists them.
        const auto shown = std::find_if(open.cbegin(), open.cend(), [&window](const OpenWindowRecords &records) {
            return records.windowFile == window.windowFile;
        });
        // The designer's records win even when the file is missing or broken, as the file is not
        // looked at. The spec gets its own copy, so the caller's list stays unchanged.
        if (shown != open.cend()) {
            spec.components = shown->components;
            assembly.outputLines.append(shown->outputLine);
        } else if (!readWindow(window, &spec.components, &assembly.outputLines, &request.refusedFiles)) {
            // Skipped before anything is added to the request, so the window's names do not reach
            // the source merge either.
            continue;
        }
        // The count is that of the windows the project lists, including those left out above.
        if (windows.size() > 1 && window.isStartupWindow && !spec.components.isEmpty())
            assembly.outputLines.append(
                QStringLiteral("  [提示] 启动窗口 \"%1\"，请确认其界面文件已保存后再运行。").arg(window.windowName));
        // Must come before the components are added to the request: the flat list and the window's
        // record each take a copy, and both need the same values.
        if (NQ::windowKindTraits(request.uiBackend).selfDrawnFrame && isSelfDrawnFile(window.windowFile)
            && !spec.components.isEmpty())
            NQ::applyNqwinBuildDefaults(spec.components);
        spec.windowName = window.windowName;
        spec.windowFile = window.windowFile;
        spec.isMainWindow = window.isMainWindow;
        spec.isStartupWindow = window.isStartupWindow;
        request.components += spec.components;
        request.windows.append(spec);
    }

    // Has to follow the loop, as the names come from the finished window list.
    const NQ::MergedProjectSources merged = NQ::mergeProjectSources(project, windowComponentNames(request.windows));
    request.sourceText = merged.sourceText;
    request.mainSourcePath = merged.mainSourcePath;
    request.sourceFile = merged.mainSourcePath;
    request.lineMap = merged.lineMap;
    // Appended, not assigned: the list already holds what the window listing and the window files
    // reported.
    request.refusedFiles += merged.problems;
    assembly.outputLines += merged.warnings;
    return assembly;
}
