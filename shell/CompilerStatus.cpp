/*
 * Turns the state of the compilers on this machine into short rich text for display. The MSVC side
 * asks the caller's probe about fixed paths in order of preference and stops at the first hit,
 * while the MinGW side formats a result that hostMinGWTools() obtains from findMinGWTools().
 * Nothing is cached apart from the constant folder list, so each call reports the state at that
 * moment.
 */
#include "CompilerStatus.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

namespace CompilerStatus {

namespace {

// Counts entries from the front of visualStudioFolders(), so reordering that list changes what the
// status can report. It must not exceed the list's length, because msvcStatus() indexes with at().
const int statusFolderCount = 5;

} // namespace

const QStringList &visualStudioFolders()
{
    // The order is the priority: 2022 comes before 2019, and both searches return the first match.
    // The list is built once and lives until the program ends, so the returned reference stays
    // valid.
    static const QStringList folders = {
        QStringLiteral("C:/Program Files/Microsoft Visual Studio/2022/Community/VC/Auxiliary/Build"),
        QStringLiteral("C:/Program Files/Microsoft Visual Studio/2022/Professional/VC/Auxiliary/Build"),
        QStringLiteral("C:/Program Files/Microsoft Visual Studio/2022/Enterprise/VC/Auxiliary/Build"),
        QStringLiteral("C:/Program Files (x86)/Microsoft Visual Studio/2019/Community/VC/Auxiliary/Build"),
        QStringLiteral("C:/Program Files (x86)/Microsoft Visual Studio/2019/Professional/VC/Auxiliary/Build"),
        QStringLiteral("C:/Program Files (x86)/Microsoft Visual Studio/2019/Enterprise/VC/Auxiliary/Build"),
        QStringLiteral("C:/Program Files/Microsoft Visual Studio/2019/Community/VC/Auxiliary/Build"),
        QStringLiteral("C:/Program Files/Microsoft Visual Studio/2019/Professional/VC/Auxiliary/Build"),
    };
    return folders;
}

QString detectVisualStudio(const FileProbe &exists)
{
    for (const QString &folder : visualStudioFolders()) {
        // The probe tests for the batch file, but the result is the folder without the file name.
        if (exists(folder + QStringLiteral("/vcvars64.bat")))
            return folder;
    }
    return QString();
}

QString msvcStatus(const QString &applicationFolder, const FileProbe &exists)
{
    // The built-in tool chain wins over an installed Visual Studio, and the batch file alone
    // decides that it is present. The JSON file only supplies the version numbers to show.
    if (exists(applicationFolder + QStringLiteral("/toolchain/setenv.bat"))) {
        // This placeholder, like the next one, is shown when the JSON file cannot be opened.
        QString msvcVersion = QStringLiteral("未知");
        QString sdkVersion = QStringLiteral("未知");
        QFile info(applicationFolder + QStringLiteral("/toolchain/toolchain.json"));
        if (info.open(QIODevice::ReadOnly)) {
            const QJsonObject object = QJsonDocument::fromJson(info.readAll()).object();
            msvcVersion = object.value(QStringLiteral("msvc_version")).toString();
            sdkVersion = object.value(QStringLiteral("sdk_version")).toString();
        }
        // One arg() call with three values fills the markers in a single pass, so a percent sign
        // followed by a digit inside a value is not taken for another marker.
        return QStringLiteral("<b style='color: #4CAF50;'>✓ 内置编译器</b><br><span style='color: #aaa;'>MSVC 版本: %1<br>"
                              "SDK 版本: %2<br>位置: %3</span>")
            .arg(msvcVersion, sdkVersion, applicationFolder + QStringLiteral("/toolchain"));
    }
    for (int i = 0; i < statusFolderCount; ++i) {
        const QString batch = visualStudioFolders().at(i) + QStringLiteral("/vcvars64.bat");
        if (!exists(batch))
            continue;
        // Year and edition are read from the path itself, with 2019 and Community as the
        // fallbacks. Index 4, for example, contains neither "2022" nor "Enterprise" but does
        // contain "Professional", which gives 2019 Professional. A folder for another year would
        // need a case of its own here.
        const QString year = batch.contains(QLatin1String("2022")) ? QStringLiteral("2022") : QStringLiteral("2019");
        QString edition = QStringLiteral("Community");
        if (batch.contains(QLatin1String("Professional")))
            edition = QStringLiteral("Professional");
        else if (batch.contains(QLatin1String("Enterprise")))
            edition = QStringLiteral("Enterprise");
        return QStringLiteral("<b style='color: #2196F3;'>✓ 系统编译器</b><br><span style='color: #aaa;'>Visual Studio %1 %2"
                              "<br>位置: %3</span>")
            .arg(year, edition, visualStudioFolders().at(i));
    }
    return QStringLiteral("<b style='color: #f44336;'>✗ 未找到编译器</b><br><span style='color: #aaa;'>请安装 Visual Studio "
                          "2019/2022，<br>或运行 tools/pack_msvc.bat 创建内置编译器</span>");
}

QString minGWStatus(const MinGWTools &tools)
{
    if (!tools.found()) {
        return QStringLiteral("<b style='color: #f44336;'>✗ 未找到 MinGW-w64 编译器</b><br><span style='color: #aaa;'>"
                              "请安装 g++-mingw-w64-x86-64-posix，或用 NARVO_MINGW_PREFIX 指定工具前缀</span>");
    }
    // A missing resource compiler does not turn the status into a failure; only its own line says
    // so.
    const QString windres = tools.resourceCompiler.isEmpty() ? QStringLiteral("未找到") : tools.resourceCompiler;
    // The paths come from the host and go into rich text, so they are escaped: an ampersand or
    // angle bracket in a folder name would otherwise be read as markup.
    return QStringLiteral("<b style='color: #4CAF50;'>✓ MinGW-w64 编译器（F5 使用）</b><br><span style='color: #aaa;'>"
                          "g++: %1<br>windres: %2</span>")
        .arg(tools.compiler.toHtmlEscaped(), windres.toHtmlEscaped());
}

MinGWTools hostMinGWTools()
{
    // An unset variable arrives here as an empty string in both cases.
    return findMinGWTools(QStringLiteral("x64"), qEnvironmentVariable("NARVO_MINGW_PREFIX"),
                          QProcessEnvironment::systemEnvironment().value(QStringLiteral("PATH")));
}

} // namespace CompilerStatus
