#pragma once

// The one way the tests turn Narvo source into a running Windows program: the C++ program as a
// build makes it, compiled with the MinGW-w64 cross compiler, run under Wine in the prefix that
// the test set-up made (make-wine-prefix.sh). Until the build pipeline exists this helper stands
// in for it; tests call only these functions, so the pipeline can take over their inside.
//
// The test target defines NARVOC_PATH (the built narvoc), E2E_WINEPREFIX (the prefix),
// E2E_WINDOW_WINEPREFIX (the prefix of window programs) and E2E_WORK_DIR (a folder for the files
// of each program).

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace EndToEnd {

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

// The flags of the target: 64-bit x86 or 32-bit x86.
enum class Target
{
    X64,
    X86
};

// Compiles `cpp` into `exe` as a GUI program (-mwindows) with the common-controls manifest and
// every Win32 library generated programs use; the file names are taken in `name`'s folder.
bool compileProgram(const QString &cpp, const QString &name, const QStringList &libraries, QString *failure);
// Only checks that `cpp` compiles for `target` (-fsyntax-only), without any of the warnings
// the compiler gives by default (a #warning of a Windows header, for one).
bool checkSyntax(const QString &cpp, const QString &name, Target target, QString *failure);

// Runs the program under Wine and waits for its end.
Outcome runProgram(const QString &exe);

// generateProgram, compileProgram and runProgram of a Narvo file; `name` names its files in the
// work folder. The ".nui" file of the same base name beside the Narvo file is its main window.
Outcome buildAndRun(const QString &narvoFile, const QString &name);

// A window program run under Xvfb (xvfb-run): once its window titled `title` shows, the window's
// X11 properties are read (xwininfo), its client area is captured (xwd), and a left click is
// given at the client point `click` (xdotool); then the program runs to its end.
struct WindowOutcome : Outcome
{
    QString windowInfo;  // xwininfo's report of the window (title, position, size)
    QImage screenshot;   // the client area
};
WindowOutcome buildAndRunWindow(const QString &narvoFile, const QString &name, const QString &title,
                                const QPoint &click);

// The image of an X window dump (xwd's format, 24 or 32 bits per pixel); null when it is none.
QImage readXwd(const QByteArray &bytes);
// compileProgram and runProgram of a C++ program text.
Outcome compileAndRun(const QString &cpp, const QString &name);

} // namespace EndToEnd
