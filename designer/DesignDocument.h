#pragma once

#include "DesignComponent.h"
#include "UnreadFileGuard.h"
#include "WindowKind.h"

#include <QList>
#include <QString>
#include <QUndoStack>

class QWidget;

// What the main window asks of a designed window, whichever designer edits it: the form canvas,
// the self-drawn canvas and the DuiLib skin canvas each implement it over their own members, so
// the window holds one current design and routes its commands without knowing which canvas it is.
// The canvases keep their own names (selectedComponents, selectedItems, selectedElements, ...);
// these members forward to them.
class DesignDocument
{
public:
    // The alignments and equal sizes of the Format menu, taken from the first selected component.
    enum class Alignment
    {
        Left,
        Right,
        Top,
        Bottom,
        HorizontalCenter,
        VerticalCenter,
        SameWidth,
        SameHeight,
        SameSize
    };

    virtual ~DesignDocument() = default;

    // The designer this is, as the window-kind table names it.
    virtual NQ::WindowDesigner designer() const = 0;
    // The canvas widget: the page of the design stack, and what takes the focus.
    virtual QWidget *designView() = 0;

    // The window file the design stands on; empty for none.
    virtual QString documentPath() const = 0;
    // Writes the design to path (its own file when empty); false when nothing was written.
    virtual bool saveDocument(const QString &path) = 0;
    // The window file moved (a rename): later saves go to path.
    virtual void setDocumentPath(const QString &path) = 0;
    // The window's name as the project lists it, written into the design's own record of the
    // window so that its next save carries it; nothing for a design without such a record.
    virtual void setWindowName(const QString &name) { Q_UNUSED(name) }
    virtual bool isModified() const = 0;
    // A load this designer refused leaves the file guarded against an unasked overwrite.
    virtual UnreadFileGuard &unreadGuard() = 0;

    // How many components are selected, and deleting them (the window itself stays).
    virtual int selectionCount() const = 0;
    virtual void deleteSelected() = 0;
    // The design's undo history; null for a designer without one.
    virtual QUndoStack *undoStack() const = 0;
    // Whether the window's Undo (Redo with redo) goes to this design while it has the focus:
    // only while there is a step to take, so that otherwise the command reaches the code editor.
    virtual bool takesUndo(bool redo) const
    {
        const QUndoStack *stack = undoStack();
        return stack && (redo ? stack->canRedo() : stack->canUndo());
    }
    // Aligns or sizes the selection as one undoable step; false, with nothing done, for a designer
    // without alignment.
    virtual bool alignSelection(Alignment how) = 0;

    // The components a build takes from the open design, as its file would give them once saved;
    // empty when the design has none to give.
    virtual QList<NQ::DesignComponent> buildRecords() const = 0;

protected:
    // A canvas whose alignment members bear the Format menu's names answers alignSelection by this.
    template <class Canvas> static bool alignByName(Canvas *canvas, Alignment how)
    {
        static constexpr void (Canvas::*steps[])() = {
            &Canvas::alignLeft,   &Canvas::alignRight,   &Canvas::alignTop,
            &Canvas::alignBottom, &Canvas::alignHCenter, &Canvas::alignVCenter,
            &Canvas::sameWidth,   &Canvas::sameHeight,   &Canvas::sameSize,
        };
        (canvas->*steps[static_cast<int>(how)])();
        return true;
    }
};
