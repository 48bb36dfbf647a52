#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// The runtime library that generated programs carry. Its text is kept as C++ files in runtime/,
// built into the library as resources; a line "// NQ_RUNTIME_SECTION: NAME" in a file starts the
// section NAME, which runs to the next such line. The text before a file's first section is the
// file's own comment and never reaches a program.

// The names of every section of the runtime files, in name order.
QStringList runtimeSectionNames();
// What is wrong with the runtime files: a file that cannot be read, a section name given twice.
QStringList runtimeFileProblems();
// The text of one section. Empty, with the reason in `error`, when no runtime file has it.
QString runtimeSection(const QString &name, QString *error);
// The same, with the error appended to a generation's error list.
QString runtimeSection(const QString &name, QStringList *errors);

// One row of the runtime part of a program: the sections it pastes, and the component kinds
// (NQ::ComponentType codes) that decide whether it is there.
struct RuntimeRow
{
    enum Condition
    {
        Always,
        AnyUsed,  // one of the kinds is used
        NoneUsed, // none of the kinds is used: the stubs that stand in for an unused kind's functions
    };
    QString name;
    Condition condition;
    QVector<int> kinds;
    QStringList sections;

    bool isSelected(const QSet<int> &usedKinds) const;
};

// The rows in program order. A row whose family is not written yet has no sections.
// ProgramLayout pastes the sections "preamble", "images", "values" and "constants" itself.
const QList<RuntimeRow> &runtimeRows();

// The rows a program with these used component kinds carries, by name, in program order.
QStringList selectedRuntimeRows(const QSet<int> &usedKinds);

// The runtime part of a program with these used component kinds: the sections of its rows, in
// order. Empty, with the reason in `error`, when a section is missing.
QString runtimeLibraryText(const QSet<int> &usedKinds, QString *error);
// Every component kind a row asks about: a program with all of them in use carries every family
// and none of the stubs that stand in for one.
QSet<int> everyRuntimeKind();

// Whether the runtime defines `function` twice, taking a window handle first as HWND in one form
// and as intptr_t in the other: a literal 0 for that handle fits both equally.
bool hasHandleOverloads(const QString &function);

// The layout kit of the programs that lay out: TAITANK_AVAILABLE defined, the text of the
// flexbox engine (flexbox/FlexLayout.h and FlexLayout.cpp, as the designer compiles them), then
// the section "flex-layout" with the window layout functions that build on it. Empty, with the
// reason in `error`, when a part is missing.
QString flexKitText(QString *error);
// Whether a program text calls a window layout function or a binding of the layout module.
bool usesFlexLayout(const QString &program);
// The program with the kit inserted before its NQ_Array3D typedef, ahead of the runtime of the
// library modules (the layout module's bindings build on it), when the program lays out (or
// always); other programs are returned as they are.
QString withFlexKit(const QString &program, QStringList *errors, bool always = false);
// Whether a text holds the kit already, and whether it holds the line the kit goes before: a
// program written in parts is read part by part.
bool holdsFlexKit(const QString &text);
bool holdsFlexKitPlace(const QString &text);
