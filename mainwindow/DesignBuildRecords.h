#pragma once

#include "DesignComponent.h"
#include "ProjectBuildRequest.h"
#include "ProjectInfo.h"

#include <QList>
#include <QString>

class DesignCanvas;
class DesignDocument;
class DuilibDesignCanvas;

// What a build takes of the open designers, and what it saves of them first. Each function takes
// the designs it needs (null when the window has none) and touches nothing else.
namespace DesignBuild {

// The project's main window when the design that edits the project's windows shows its file and
// gives components: its records, so that unsaved edits are built, with the line that says so.
// Empty when the file is to be read (another designer's design, another file, no components).
QList<OpenWindowRecords> openMainWindowRecords(const NQ::ProjectInfo &project, const DesignDocument *design);

// The main window of a build without a project: the form canvas's components when the canvas
// shows a window file or has been edited; none for the untouched canvas, so that a lone program
// stays the program its text makes.
QList<NQ::DesignComponent> formDesignerComponents(const DesignCanvas *form);

// Whether a build of a project of `backend` must write the skin first: only a DuiLib
// project, and only when the user changed the skin. The skin is what the DuiLib runtime reads: a
// build leaves a file the user did not change as it is.
bool skinNeedsSaving(const QString &backend, const DuilibDesignCanvas *skin);
// Writes the root's shown size into its "size" and saves the skin to its file; false when it
// could not be written.
bool saveSkin(DuilibDesignCanvas *skin);

// Whether a designer holds edits that a build has not seen.
bool designersModified(const QList<DesignDocument *> &designs);

} // namespace DesignBuild
