#pragma once

#include "DesignComponent.h"
#include "ProgramLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

// The parts of a windowed program that follow the user's declarations, each written from the
// designed main window alone. The generator (WindowProgram.cpp) puts them in order.
struct WindowProgramContext
{
    const QList<NQ::DesignComponent> &components;  // the main window's records, designer order
    const ProgramLayout &layout;                   // unique control names
    QString uiBackend;                             // "win32" or "nqwin"
    bool selfDrawn = false;                        // the main window draws its own frame
};

// The main window procedure WndProc with its DPI helpers, from "// NQ_IDE_WNDPROC_BEGIN" to the
// scaling functions. Missing runtime text is reported in `errors`.
QString windowProcedureText(const WindowProgramContext &context, QStringList *errors);
// CreateControls between "// NQ_IDE_CREATECONTROLS_BEGIN" and "// NQ_IDE_CREATECONTROLS_END".
// A control whose kind the program cannot create yet is reported in `errors`.
QString createControlsText(const WindowProgramContext &context, QStringList *errors);

// Whether a button is a split button, the only kind that shows a drop-down menu.
bool isSplitButton(const NQ::DesignComponent &component);

// Where CreateControls puts one control: its identifier index, handle variable, window text (a
// wide literal), scaled geometry expression and design position and size.
struct ControlPlace
{
    int index = 0;
    QString handle;
    QString parent;   // "hwnd", or the tab page's panel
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
