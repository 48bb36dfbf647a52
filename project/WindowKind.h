#pragma once

#include <QString>
#include <QStringList>

// The kind of a project's windows: which designer edits them, which file holds them, how the
// program that shows them is made. The project file and the build's records carry the kind as a
// text; everything that acts on it asks this table instead of comparing the text.
namespace NQ {

enum class WindowKind {
    Standard,  // "win32": form-designer windows translated to Win32 controls
    SelfDrawn, // "nqwin": self-drawn windows with their own title bar
    DuiLib,    // "nqui": a DuiLib skin
    WxWidgets, // "wxwidgets": a wxWidgets program
    Other,     // any other text, kept as written
};

// The canvas that edits a kind's window files.
enum class WindowDesigner { Form, SelfDrawn, DuiLib };

// The fixed program of a kind whose windows are not translated; None for the others.
enum class ProgramSkeleton { None, DuiLib, WxWidgets };

// The window library a kind's program is built against: its headers and libraries for the MSVC
// build, and what goes beside the program for it to run.
enum class WindowLibrary { None, DuiLib, WxWidgets };

struct WindowKindTraits
{
    WindowKind kind;
    // The text in the project file; empty for Other, whose text is the one read.
    const char *text;
    // The entry of the new-project dialog's window-type list (empty: not offered) and its tip.
    const char *title;
    const char *toolTip;
    // The window file of the kind, and the files a folder scan takes as windows, in this order.
    const char *extension;
    const char *scanPatterns[2];
    WindowDesigner designer;
    // The generator translates the project's windows (else the program is a fixed skeleton).
    bool translatedWindows;
    // The main window has a self-drawn frame.
    bool selfDrawnFrame;
    // The program may be built in parts (runtime and windows apart from the script).
    bool splitBuild;
    // Programs of the kind exist for x64 only: a new project is made for x64.
    bool needsX64;
    // Why a MinGW build of the kind stops before any tool runs; null when MinGW builds it.
    const char *mingwRefusal;
    // The main C++ file of the build folder; a build removes those of the other kinds.
    const char *mainSourceFile;
    // The program of a kind whose windows are not translated. Such a kind without one cannot be
    // built: it never borrows another kind's.
    ProgramSkeleton skeleton;
    WindowLibrary library;
    // The project's skin files ("ui/*.xml") go beside the program.
    bool copiesSkin;
};

// Every kind, in the order the new-project dialog offers them, Other last.
const QList<const WindowKindTraits *> &windowKinds();

// The row of the kind a stored text names: an empty text and "advanced" (an older name) are
// Standard, a text no kind has is Other. Ask once and pass the row on.
const WindowKindTraits &windowKindTraits(const QString &text);
WindowKind windowKindOf(const QString &text);
const WindowKindTraits &windowKindTraits(WindowKind kind);

// Adds a row for tests, found by its text (ahead of Other) until the process ends. row must live
// as long.
void addWindowKindForTesting(const WindowKindTraits *row);

// The text a kind is stored as.
QString windowKindText(WindowKind kind);
// The text as the project file's reader and writer keep it: an empty text or "advanced" becomes
// the standard kind's text, any other text stays as written.
QString storedWindowKindText(const QString &text);

// The canvas that edits a window file, by its extension (any case): the first kind whose window
// file has it, the form designer for any other file.
WindowDesigner windowFileDesigner(const QString &path);

// The main window file of a new project of the kind, relative to the project folder.
QString defaultMainWindowFile(const QString &text);

// The "format" a self-drawn window file carries: its own mark, which happens to read as the kind's
// text; kept here so that the kind's texts stand in one place.
QString selfDrawnWindowFormat();

// The record fields a new project of the kind starts with, whoever makes it.
struct ProjectInfo;
void applyNewProjectSettings(ProjectInfo *info);

} // namespace NQ
