#pragma once

// The one way the tests turn Narvo source into a running Windows program: built as `narvoc build`
// builds it (the Compiler and its MinGW driver), run under Wine in the prefix that the test set-up
// made (make-wine-prefix.sh).
//
// The places of the build tree are the helper's own (its library defines them, not the tests):
// a test's object is then the same in the normal and the sanitizer tree, and the compiler cache
// hands the sanitizer tree the normal tree's.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace EndToEnd {

// A folder for the files of each program.
QString workFolder();
// Writes a Narvo program as NAME.nc in the work folder, with a copy of the designed window
// `window` beside it as its main window (NAME.nui), or none; its path, empty when it failed.
QString writeProgram(const QString &name, const QString &text, const QString &window = QString());
// The Wine prefix of console programs, and that of window programs.
QString winePrefix();
QString windowWinePrefix();

struct Outcome
{
    bool ran = false;  // the program was built and ran to its end
    QString failure;   // why it did not, with the tools' output
    QByteArray output; // its standard output
    int exitCode = -1;
};

// The whole C++ text of a Narvo file as a build writes it: checked and generated (narvoc gen),
// with the runtime of the library modules it uses inserted after the NQ_Array3D typedef and
// empty definitions of the hooks the text calls but nothing defines. `libraries` receives the
// modules' link libraries. False with the reason in `failure` when the file does not generate.
bool generateProgram(const QString &narvoFile, QString *cpp, QStringList *libraries, QString *failure);
// Appends to `cpp` an empty definition of each hook of the window procedures and the runtime
// that it calls but nothing defines (those only some library modules or window programs define).
void addHookPlaceholders(QString *cpp);
// Inserts into `cpp` the runtime of the library modules that `searchFile` uses (as narvoc runtime
// detects them: a Narvo file, or a C++ text that calls their bindings) after the NQ_Array3D
// typedef. `libraries` receives the modules' link libraries, those their sources name with
// #pragma comment(lib, ...) included.
bool insertModuleRuntime(const QString &searchFile, QString *cpp, QStringList *libraries, QString *failure);

// The flags of the target: 64-bit x86 or 32-bit x86.
enum class Target
{
    X64,
    X86
};

// Compiles `cpp` into `name`.exe in the work folder with the MinGW build driver, as a build of a
// generated program is compiled; `libraries` are linked besides the ones the program names.
bool compileProgram(const QString &cpp, const QString &name, const QStringList &libraries, QString *failure);
// Only checks that `cpp` compiles for `target` (-fsyntax-only), without any of the warnings
// the compiler gives by default (a #warning of a Windows header, for one); `flags` are added
// (include folders, for one).
bool checkSyntax(const QString &cpp, const QString &name, Target target, QString *failure,
                 const QStringList &flags = {});

// `narvoc check` of a Narvo file: true when it finds no error (warnings may be reported);
// otherwise `failure` holds what it reported.
bool checkProgram(const QString &narvoFile, QString *failure);
// `narvoc build` of a Narvo file or a project folder, as buildAndRun builds it, without running
// the program; `exe` receives the program's path.
bool buildProgram(const QString &narvoFile, const QString &name, QString *exe, QString *failure);

// Runs the program under Wine, on a virtual display of its own, and waits for its end.
Outcome runProgram(const QString &exe);

// `narvoc build` and runProgram of a Narvo file; `name` names its files in the work folder. The
// ".nui" file of the same base name beside the Narvo file is its main window. In place of the file
// a project folder may be given (main.nc with its windows' ".nui" files), built as a copy.
Outcome buildAndRun(const QString &narvoFile, const QString &name);

// One step of a window test, taken once the window has shown: a capture of its client area
// (once two captures a second apart agree, so the window has painted, also on a busy machine) or a
// left click at a client point.
struct WindowAction
{
    enum Kind
    {
        Capture,
        Click
    };
    Kind kind = Capture;
    QPoint point;  // of a click
};

// A window program run under Xvfb (xvfb-run): once its window titled `title` shows, the window's
// X11 properties are read (xwininfo) and the actions are taken in order (xwd, xdotool); then the
// program runs to its end. The last click is expected to end it, and is given again when a
// program still starting up did not take it.
struct WindowOutcome : Outcome
{
    QString windowInfo;          // xwininfo's report of the window (title, position, size)
    QList<QImage> screenshots;   // the client area, one per capture
};
WindowOutcome buildAndRunWindow(const QString &narvoFile, const QString &name, const QString &title,
                                const QList<WindowAction> &actions);

// Pixels of an image region of a saturated colour's hue; anti-aliased text on a grey face keeps
// the hue of its colour.
int pixelsOfHue(const QImage &image, const QRect &region, const QColor &colour);

// Windows come and go on a program's display: a search that reads a window which vanished meanwhile
// dies of an X error ("BadWindow"), and xdotool's own waiting search (--sync) with it. The
// searches below are single ones that ignore such errors; their callers ask again until their
// own deadline.
// The X window id of a visible window titled `title` (the whole title) on the current display;
// empty while there is none, or when the search failed.
QString visibleWindow(const QString &title);
// A shell function for the scripts run on a program's display: `find_window PATTERN SECONDS`
// prints the id of a visible window whose name matches PATTERN (xdotool's), searching again
// until SECONDS have passed; it fails when none showed.
QString windowSearchScript();

// The image of an X window dump (xwd's format, 24 or 32 bits per pixel); null when it is none.
QImage readXwd(const QByteArray &bytes);
// compileProgram and runProgram of a C++ program text.
Outcome compileAndRun(const QString &cpp, const QString &name, const QStringList &libraries = {});

} // namespace EndToEnd
