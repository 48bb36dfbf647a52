#pragma once

#include "CompilerWindowBuildSpec.h"
#include "DesignComponent.h"
#include "ProgramLayout.h"
#include "ProgramParts.h"

#include <QList>
#include <QString>
#include <QStringList>

// The parts of a windowed program that follow the user's declarations: those of the main window,
// written from its design alone, and those of each additional window. The generator
// (WindowProgram.cpp) puts them in order.
struct WindowProgramContext
{
    const QList<NQ::DesignComponent> &components;  // the main window's records, designer order
    const ProgramLayout &layout;                   // unique control names
    QString uiBackend;                             // the window kind's text
    bool selfDrawn = false;                        // the main window draws its own frame
};

// The main window procedure WndProc with its DPI helpers, from "// NQ_IDE_WNDPROC_BEGIN" to the
// scaling functions. Missing runtime text is reported in `errors`.
void writeWindowProcedure(const WindowProgramContext &context, ProgramParts &text, QStringList *errors);
// The controls of a window as its procedure tells them apart: the name in their stubs'
// names (On_<name>_<event>), their handle variable and the case label of their identifier.
struct DispatchWindow
{
    const QList<NQ::DesignComponent> &components;
    QStringList names;
    QStringList handles;
    QStringList identifiers;
};
// The case of the WM_COMMAND switch for control `i`, with its notification tests, and the cases
// of all the window's controls.
QString commandCaseText(const DispatchWindow &window, int i);
QString commandCasesText(const DispatchWindow &window);
// The cases of the WM_NOTIFY switch on the sender's identifier; empty when no control notifies.
QString notifyCasesText(const DispatchWindow &window);
// The tests of WM_HSCROLL and WM_VSCROLL on the sender's handle (progress bars and sliders).
QString scrollTestsText(const DispatchWindow &window);

// CreateControls between "// NQ_IDE_CREATECONTROLS_BEGIN" and "// NQ_IDE_CREATECONTROLS_END".
// A control whose kind the program cannot create yet is reported in `errors`.
void writeCreateControls(const WindowProgramContext &context, ProgramParts &text, QStringList *errors);

// A designed window whose controls one creation pass writes, every kind by the same emitter
// wherever the window is: the main window's CreateControls or an additional window's creation
// function. The lines name the window "hwnd" and use `screenDpiY` (screenDpiLines()).
struct ControlWindow
{
    const QList<NQ::DesignComponent> &components;
    QStringList handles;       // the handle variable of each record
    QString uiBackend;
    bool selfDrawn = false;    // design positions are client positions
    QStringList identifiers;   // the control identifier of each record
};
// The creation lines of every control of `window` (the tab pages' last); `fonts` tells whether a
// control needs the screen DPI.
QString controlCreationText(const ControlWindow &window, bool *fonts, QStringList *errors);
// The lines that read the screen DPI into `screenDpiY`.
QString screenDpiLines();
// The window styles every control is created with.
inline QString controlBaseStyle()
{
    return QStringLiteral("WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS");
}

// Whether a button is a split button, the only kind that shows a drop-down menu.
bool isSplitButton(const NQ::DesignComponent &component);

// Where CreateControls puts one control: its handle variable, parent, identifier argument,
// window text (a wide literal), scaled geometry expression and design position and size.
struct ControlPlace
{
    QString handle;
    QString parent;   // "hwnd", or the tab page's panel
    QString menu;     // the identifier argument, "(HMENU)IDC_CTRL_i" in the main window
    QString text;
    QString geometry;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The creation lines of a text box, text area, rich edit or virtual text box, before the lines
// every control gets.
QString textInputCreationText(const NQ::DesignComponent &component, const ControlPlace &place, const QString &uiBackend);

// A window of the build besides the main window.
struct AdditionalWindow
{
    const CompilerWindowBuildSpec &spec;
    QString cppName;       // the mangled window name
    QStringList names;     // the unique name of each record within the window
    QStringList handles;   // the handle variable of each record

    // g_hWnd_<cppName>.
    QString handle() const;
    // "<cppName>_<name>": the object in the names of record `index`'s event stubs.
    QString stubName(int index) const;
};
// The identifier of record `index` of an additional window among the window's children.
int additionalControlId(int index);
// The event-stub declarations, the window procedure WndProc_<I> and the creation function
// CreateWindow_<I> of one additional window. A control whose kind the program cannot create yet
// is reported in `errors`.
QString additionalWindowText(const AdditionalWindow &window, const QString &uiBackend,
                             const QList<NQ::DesignComponent> &mainComponents, QStringList *errors);

// Whether a window's "startPosition" centres it on the screen.
bool startsCentred(const QString &startPosition);
// The lines that give the window `handle` a background brush of `colour`; none when the colour
// is empty or no colour.
QString windowBrushLines(const QString &handle, const QString &colour);
