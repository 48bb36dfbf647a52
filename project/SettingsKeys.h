#pragma once

#include <QDir>
#include <QLatin1String>
#include <QSettings>
#include <QString>
#include <QVariant>

// Every key of the environment's settings, with the value a missing key reads as. Readers and
// writers in every folder name a key only through this table, so a key's stored name and its
// default cannot drift apart between two files. The names are those users' stores already hold:
// never rename one.
namespace NQ {
namespace Settings {

// The store: organisation "Narvodesk", application "ZE ZIZ" (native format, user scope). The
// window skin keeps a store of its own.
inline QString organisation()
{
    return QStringLiteral("Narvodesk");
}
inline QString application()
{
    return QStringLiteral("ZE ZIZ");
}
inline QString skinApplication()
{
    return QStringLiteral("ZE ZIZ Skin");
}

struct Key
{
    QLatin1String path; // "Group/name", as stored
    QVariant fallback;  // invalid: a missing key reads as nothing
    // Defaults that depend on the machine are computed when read.
    QVariant (*computedFallback)() = nullptr;

    QString name() const { return QString(path); }
    QVariant defaultValue() const { return computedFallback ? computedFallback() : fallback; }
};

inline QVariant read(const QSettings &store, const Key &key)
{
    return store.value(key.name(), key.defaultValue());
}
inline void write(QSettings &store, const Key &key, const QVariant &value)
{
    store.setValue(key.name(), value);
}
inline void remove(QSettings &store, const Key &key)
{
    store.remove(key.name());
}

// The tool chain a build uses when neither the project nor the user chose one: MSVC only where it
// can run.
inline QString hostDefaultCompiler()
{
#ifdef Q_OS_WIN
    return QStringLiteral("MSVC");
#else
    return QStringLiteral("MinGW");
#endif
}

// Editor.
inline const Key fontFamily{QLatin1String("Editor/fontFamily"), QStringLiteral("Consolas")};
inline const Key fontSize{QLatin1String("Editor/fontSize"), 12};
inline const Key tabWidth{QLatin1String("Editor/tabWidth"), 4};
inline const Key showLineNumbers{QLatin1String("Editor/showLineNumbers"), true};
inline const Key highlightCurrentLine{QLatin1String("Editor/highlightCurrentLine"), true};
inline const Key wordWrap{QLatin1String("Editor/wordWrap"), false};
inline const Key fuzzyMatch{QLatin1String("Editor/fuzzyMatch"), false};
inline const Key generateEventComments{QLatin1String("Editor/generateEventComments"), false};
// A missing "colorScheme" reads as the stored "defaultColorScheme" (see the editor's
// StoredColorScheme), so its own fallback is that key's.
inline const Key defaultColorScheme{QLatin1String("Editor/defaultColorScheme"),
                                    QStringLiteral("VS Code 暗色")};
inline const Key colorScheme{QLatin1String("Editor/colorScheme"), QVariant()};
// The colours of the scheme "自定义", in their stored order.
inline const Key colorKeyword{QLatin1String("Editor/color_keyword"), QStringLiteral("#569CD6")};
inline const Key colorFunction{QLatin1String("Editor/color_function"), QStringLiteral("#DCDCAA")};
inline const Key colorString{QLatin1String("Editor/color_string"), QStringLiteral("#CE9178")};
inline const Key colorNumber{QLatin1String("Editor/color_number"), QStringLiteral("#B5CEA8")};
inline const Key colorComment{QLatin1String("Editor/color_comment"), QStringLiteral("#6A9955")};
inline const Key colorConstant{QLatin1String("Editor/color_constant"), QStringLiteral("#BD93F9")};
inline const Key colorComponent{QLatin1String("Editor/color_component"), QStringLiteral("#9CDCFE")};
inline const Key colorVariable{QLatin1String("Editor/color_variable"), QStringLiteral("#9CDCFE")};
inline const Key colorOperator{QLatin1String("Editor/color_operator"), QStringLiteral("#D4D4D4")};
inline const Key colorBackground{QLatin1String("Editor/color_background"), QStringLiteral("#1E1E1E")};
inline const Key colorText{QLatin1String("Editor/color_text"), QStringLiteral("#D4D4D4")};
inline const Key colorCurrentLine{QLatin1String("Editor/color_currentLine"), QStringLiteral("#282828")};
inline const Key colorBracketMatch{QLatin1String("Editor/color_bracketMatch"), QStringLiteral("#FFD700")};
inline const Key colorLineNumber{QLatin1String("Editor/color_lineNumber"), QStringLiteral("#858585")};

// Compiler.
inline const Key chineseError{QLatin1String("Compiler/chineseError"), true};
inline const Key defaultCompiler{QLatin1String("Compiler/defaultCompiler"), QVariant(),
                                 [] { return QVariant(hostDefaultCompiler()); }};
inline const Key msvcPath{QLatin1String("Compiler/msvcPath"), QString()};
inline const Key staticLink{QLatin1String("Compiler/staticLink"), false};
inline const Key buildConfig{QLatin1String("Compiler/buildConfig"), QStringLiteral("release")};
inline const Key defaultArch{QLatin1String("Compiler/defaultArch"), QStringLiteral("x64")};
inline const Key errorLogKey{QLatin1String("Compiler/errorLogKey"), QVariant()};

// General.
inline const Key autoSaveEnabled{QLatin1String("General/autoSaveEnabled"), false};
inline const Key autoSaveInterval{QLatin1String("General/autoSaveInterval"), 300};
inline const Key logErrorsToFile{QLatin1String("General/logErrorsToFile"), true};
inline const Key assocNc{QLatin1String("General/assocNc"), false};
inline const Key assocNui{QLatin1String("General/assocNui"), false};
inline const Key assocNqproj{QLatin1String("General/assocNqproj"), false};
inline const Key docBaseUrl{QLatin1String("General/docBaseUrl"), QVariant()};

// MainWindow: the window's frame and dock layout.
inline const Key windowGeometry{QLatin1String("MainWindow/geometry"), QVariant()};
inline const Key windowState{QLatin1String("MainWindow/state"), QVariant()};
inline const Key dockLayoutVersion{QLatin1String("MainWindow/dockLayoutVersion"), 0};
inline const Key windowWidth{QLatin1String("MainWindow/windowWidth"), 0};
inline const Key windowHeight{QLatin1String("MainWindow/windowHeight"), 0};

// Lists and the last session.
inline const Key recentFiles{QLatin1String("RecentFiles/files"), QVariant()};
inline const Key recentProjects{QLatin1String("RecentProjects"), QVariant()};
inline const Key lastProject{QLatin1String("LastSession/lastProject"), QVariant()};
inline const Key projectDefaultPath{QLatin1String("Project/defaultPath"), QVariant(), [] {
                                        return QVariant(QDir::homePath() + QStringLiteral("/Narvo_sources"));
                                    }};

// Update: where releases are looked for; nothing stored means the built-in host.
inline const Key releaseServer{QLatin1String("Update/releaseServer"), QVariant()};
inline const Key downloadHosts{QLatin1String("Update/downloadHosts"), QVariant()};

// The program information of a project, written into its executable, in the group
// "ProjectSettings/" + the project's name. Their defaults come from the project itself and differ
// by reader (the dialog shows "1.0.0", a build writes "1.0.0.0"), so each reader gives its own.
inline QString programInformationGroup(const QString &projectName)
{
    return QStringLiteral("ProjectSettings/") + projectName;
}
inline QString productName()
{
    return QStringLiteral("productName");
}
inline QString fileDescription()
{
    return QStringLiteral("fileDescription");
}
inline QString companyName()
{
    return QStringLiteral("companyName");
}
inline QString copyright()
{
    return QStringLiteral("copyright");
}
inline QString programVersion()
{
    return QStringLiteral("version");
}

// The skin store.
inline const Key skinType{QLatin1String("skin/type"), 0};
inline const Key skinColor{QLatin1String("skin/color"), QStringLiteral("#2d2d30")};
inline const Key skinGradientStart{QLatin1String("skin/gradientStart"), QStringLiteral("#2d2d30")};
inline const Key skinGradientEnd{QLatin1String("skin/gradientEnd"), QStringLiteral("#1e1e21")};
inline const Key skinHorizontalGradient{QLatin1String("skin/horizontalGradient"), true};
inline const Key skinImagePath{QLatin1String("skin/imagePath"), QString()};
inline const Key skinOpacity{QLatin1String("skin/opacity"), 100};

} // namespace Settings
} // namespace NQ
