#pragma once

#include "CompilerWindowBuildSpec.h"
#include "DesignComponent.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The layout of a generated Win32 program, top to bottom:
//   1 preamble (build macros, headers, libraries, manifest, GDI+ and image loading)
//   2 NQ_Any, NQ_ByteArray, their operators, NQ_Str
//   3 control identifiers           4 global variables and window handles
//   5 built-in constants, ending with the NQ_Array3D typedef (the build inserts the runtime of
//     the library modules in use after that line)
//   6 user function prototypes      7 runtime sections, chosen by the component kinds in use
//   8 the user's classes, globals and functions
//   9 event-handler declarations
//   then the window procedures, control creation, additional windows, the entry, the user's
//   function definitions and the event stubs.
// ProgramLayout writes sections 1 to 9 from the runtime files and the designed windows, and names
// the controls; the generator hands it the user's parts (prototypes, declarations) and writes what
// follows. Missing runtime text is reported in `errors` and leaves its section empty.

// Whether the component sits on a page of a tab widget.
bool onTabPage(const NQ::DesignComponent &component);
// The control's base name: its id, else its "name" property, else "ctrl_" and its index.
QString controlBaseName(const NQ::DesignComponent &component, int index);
// The control's C++ name, unique among `taken` (which receives it): mangled, behind its tab
// widget's name when it sits on a tab page, with "_1", "_2" ... when the name is taken.
QString takeUniqueControlName(const NQ::DesignComponent &component, const QString &base,
                              QSet<QString> *taken);

class ProgramLayout
{
public:
    ProgramLayout(const QList<NQ::DesignComponent> &mainWindowComponents,
                  const QList<CompilerWindowBuildSpec> &windows);

    // The component kinds of every window, the main window's records included.
    const QSet<int> &usedKinds() const { return m_usedKinds; }
    // The unique name of main-window record `index`, and of component `component` of window
    // record `window` of the build (not the main window).
    QString controlName(int index) const { return m_controlNames.value(index); }
    QString windowControlName(int window, int component) const
    {
        return m_windowControlNames.value({window, component});
    }

    // Whether the main window is self-drawn: the self-drawn kind, with a main window record whose
    // file is a ".nqwin" file (in any case). Control coordinates are not shifted then.
    bool isSelfDrawnMainWindow(const QString &uiBackend) const;

    // Sections 1 and 2, and the table of memory blocks that the library modules register theirs in.
    QString foundation(QStringList *errors) const;
    // Section 3: "#define IDC_CTRL_i 1001+i" per main-window record.
    QString controlIds() const;
    // Section 4: the globals, then the handle of every other window, of every main-window control
    // (those on tab pages last), of every control of the other windows, and the implicit
    // handles not declared yet. Every declared handle is appended to `declared`, g_hWndMain
    // first.
    QString globals(const QSet<QString> &implicitHandles, QStringList *declared) const;
    // Section 5.
    QString constants(QStringList *errors) const;
    // Section 6, around the generator's prototypes.
    static QString prototypes(const QString &prototypeText);
    // Section 7.
    QString runtime(QStringList *errors) const;
    // Section 8; empty when the user's declarations are.
    static QString userDeclarations(const QString &declarations);
    // Section 9: the main window's events, then those of its controls by kind, controls on tab
    // pages (but progress bars and sliders) last.
    QString eventDeclarations() const;
    // The same, handed to `write` a control at a time.
    void writeEventDeclarations(const std::function<void(const QString &)> &write) const;

    // Sections 1 to 8 in order.
    QString head(const QSet<QString> &implicitHandles, const QString &prototypeText,
                 const QString &declarations, QStringList *declared, QStringList *errors) const;
    // The same, handed to `write` a section at a time.
    void writeHead(const QSet<QString> &implicitHandles, const QString &prototypeText, const QString &declarations,
                   QStringList *declared, QStringList *errors, const std::function<void(const QString &)> &write) const;

private:
    QList<NQ::DesignComponent> m_mainWindowComponents;
    QList<CompilerWindowBuildSpec> m_windows;
    QSet<int> m_usedKinds;
    QMap<int, QString> m_controlNames;
    QMap<QPair<int, int>, QString> m_windowControlNames;
};
