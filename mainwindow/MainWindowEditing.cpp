// Edit and view commands: edit commands follow the keyboard focus, alignment follows the back
// end; the dock toggles and the default dock layout.
#include "MainWindow.h"

#include "CodeEditor.h"
#include "DesignCanvas.h"
#include "DesignDocuments.h"
#include "FindReplaceDialog.h"
#include "MainWindowPresenter.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QUndoStack>

// Edit commands go to the canvas with the keyboard focus, else to the current editor. Undo and
// redo go to the focused design when it takes them; the clipboard and Delete are the form
// canvas's.

void MainWindow::onUndo()
{
    // takesUndo(false) asks about undo and takesUndo(true), in onRedo, about redo. A focused
    // design that declines does not end the command: it falls through to the current editor.
    DesignDocument *design = focusedDesign();
    if (design && design->takesUndo(false))
        design->undoStack()->undo();
    else if (CodeEditor *editor = currentEditor())
        editor->undo();
}

void MainWindow::onRedo()
{
    DesignDocument *design = focusedDesign();
    if (design && design->takesUndo(true))
        design->undoStack()->redo();
    else if (CodeEditor *editor = currentEditor())
        editor->redo();
}

// The focus test decides the target, not the page showing: the canvas can be visible while a code
// editor is being typed in, and the cut then belongs to the editor. Copy, paste and delete choose
// the same way.
void MainWindow::onCut()
{
    if (m_designCanvas && m_designCanvas->hasFocus())
        m_designCanvas->cutSelected();
    else if (CodeEditor *editor = currentEditor())
        editor->cut();
}

void MainWindow::onCopy()
{
    if (m_designCanvas && m_designCanvas->hasFocus())
        m_designCanvas->copySelected();
    else if (CodeEditor *editor = currentEditor())
        editor->copy();
}

void MainWindow::onPaste()
{
    if (m_designCanvas && m_designCanvas->hasFocus())
        m_designCanvas->paste();
    else if (CodeEditor *editor = currentEditor())
        editor->paste();
}

void MainWindow::onDelete()
{
    // textCursor() returns a copy of the cursor, but its edits go to the shared document, so the
    // removal shows in the editor and can be undone. With no selection nothing is removed; the
    // character after the cursor stays.
    if (m_designCanvas && m_designCanvas->hasFocus())
        m_designCanvas->deleteSelected();
    else if (CodeEditor *editor = currentEditor())
        editor->textCursor().removeSelectedText();
}

void MainWindow::onSelectAll()
{
    if (CodeEditor *editor = currentEditor())
        editor->selectAll();
}

void MainWindow::onGotoLine()
{
    CodeEditor *editor = currentEditor();
    if (!editor)
        return;
    // The range runs from 1 to the number of text blocks. Even an empty document has one block, so
    // the range is never empty. A refused dialog leaves the cursor where it is.
    int line = 0;
    if (m_presenter->getInt(this, QStringLiteral("转到行"), QStringLiteral("行号:"), 1, 1,
                            editor->document()->blockCount(), &line))
        editor->gotoLine(line);
}

void MainWindow::onToggleComment()
{
    if (CodeEditor *editor = currentEditor())
        editor->toggleComment();
}

void MainWindow::onFormatCode()
{
    formatCurrentEditor();
}

void MainWindow::formatCurrentEditor()
{
    CodeEditor *editor = currentEditor();
    if (!editor)
        return;
    editor->normalizeAllLines();
    // "代码格式化完成" goes to the output panel's compile output once the panel exists.
}

void MainWindow::onFind()
{
    // One dialog serves both onFind and onReplace. It is built on first use with the window as its
    // parent, so Qt deletes it with the window. Since each command leaves its own layout behind,
    // both must set the visibility of the replace controls and the title each time.
    if (!m_findReplaceDialog)
        m_findReplaceDialog = new FindReplaceDialog(this);
    if (CodeEditor *editor = currentEditor()) {
        m_findReplaceDialog->setEditor(editor);
        const QString selected = editor->textCursor().selectedText();
        // An empty selection leaves the search text of the previous search in place.
        if (!selected.isEmpty())
            m_findReplaceDialog->prefillFindText(selected);
    }
    m_findReplaceDialog->m_replaceLabel->hide();
    m_findReplaceDialog->m_replaceEdit->hide();
    m_findReplaceDialog->m_replaceButton->hide();
    m_findReplaceDialog->m_replaceAllButton->hide();
    m_findReplaceDialog->setWindowTitle(QStringLiteral("查找"));
    // With the replace row hidden the dialog needs less room. adjustSize must follow the hide
    // calls, since it works from the controls still shown.
    m_findReplaceDialog->adjustSize();
    m_findReplaceDialog->show();
    // show() does nothing for a dialog already open behind another window, so it is also raised
    // and given the keyboard.
    m_findReplaceDialog->raise();
    m_findReplaceDialog->activateWindow();
}

void MainWindow::onReplace()
{
    if (!m_findReplaceDialog)
        m_findReplaceDialog = new FindReplaceDialog(this);
    if (CodeEditor *editor = currentEditor())
        m_findReplaceDialog->setEditor(editor);
    // Undoes the hiding that an earlier onFind may have done on the same dialog.
    m_findReplaceDialog->m_replaceLabel->show();
    m_findReplaceDialog->m_replaceEdit->show();
    m_findReplaceDialog->m_replaceButton->show();
    m_findReplaceDialog->m_replaceAllButton->show();
    m_findReplaceDialog->setWindowTitle(QStringLiteral("查找和替换"));
    m_findReplaceDialog->show();
}

// Accepts a null dock, so a menu command can run before its dock has been created.
void MainWindow::toggleDock(QDockWidget *dock)
{
    if (dock)
        dock->setVisible(!dock->isVisible());
}

void MainWindow::onToggleToolbox()
{
    toggleDock(m_toolboxDock);
}

void MainWindow::onToggleProperties()
{
    toggleDock(m_propertiesDock);
}

void MainWindow::onToggleOutput()
{
    toggleDock(m_outputDock);
}

void MainWindow::onToggleProjectExplorer()
{
    toggleDock(m_projectExplorerDock);
}

// Copies the docks' real visibility into the check marks of the View menu. A dock can also be
// closed by its own title bar button, which would otherwise leave the mark out of step.
void MainWindow::syncViewMenuCheckStates()
{
    const std::pair<QAction *, QDockWidget *> pairs[] = {
        {m_viewCommandLibAction, m_commandLibDock},   {m_viewToolboxAction, m_toolboxDock},
        {m_viewPropertiesAction, m_propertiesDock},   {m_viewOutputAction, m_outputDock},
        {m_viewProjectExplorerAction, m_projectExplorerDock},
    };
    for (const auto &pair : pairs) {
        // A pair with a missing action or dock is skipped. setChecked emits toggled but not
        // triggered, so a slot connected to triggered does not run and flip the dock back.
        if (pair.first && pair.second)
            pair.first->setChecked(pair.second->isVisible());
    }
}

void MainWindow::onSwitchToCode()
{
    // The form design is written to its file before the code page shows. Page 0 of the central
    // tabs holds the code, page 1 the design.
    m_documents->saveToOwnFile(NQ::WindowDesigner::Form);
    m_centralTabs->setCurrentIndex(0);
}

void MainWindow::onSwitchToDesign()
{
    m_centralTabs->setCurrentIndex(1);
}

void MainWindow::onZoomIn()
{
    if (CodeEditor *editor = currentEditor())
        editor->setFontSize(editor->fontSize() + 1);
}

void MainWindow::onZoomOut()
{
    CodeEditor *editor = currentEditor();
    // Size 1 is the floor: 2 goes down to 1, and from there the command does nothing, because a
    // font size of zero is not valid in Qt.
    if (editor && editor->fontSize() > 1)
        editor->setFontSize(editor->fontSize() - 1);
}

void MainWindow::onZoomReset()
{
    if (CodeEditor *editor = currentEditor())
        editor->setFontSize(12);
}

void MainWindow::onFullScreen()
{
    // An embedded main window cannot go full screen; its top-level window can.
    QWidget *top = window();
    if (top->isFullScreen())
        top->showNormal();
    else
        top->showFullScreen();
}

void MainWindow::onResetLayout()
{
    // The docks are used without a null check, so all five must exist before this runs. They are
    // shown first, as hidden docks take no space in the arrangement that follows.
    for (QDockWidget *dock : {m_projectExplorerDock, m_toolboxDock, m_commandLibDock, m_propertiesDock, m_outputDock})
        dock->show();
    addDockWidget(Qt::LeftDockWidgetArea, m_projectExplorerDock);
    addDockWidget(Qt::LeftDockWidgetArea, m_toolboxDock);
    addDockWidget(Qt::LeftDockWidgetArea, m_commandLibDock);
    // The order matters: the toolbox goes below the explorer, and only then does the command
    // library join it as a tab. Splitting next to a dock that sits in a tab group would add
    // another tab instead of a second row.
    splitDockWidget(m_projectExplorerDock, m_toolboxDock, Qt::Vertical);
    tabifyDockWidget(m_toolboxDock, m_commandLibDock);
    // Brings the toolbox tab to the front of the group it shares with the command library.
    m_toolboxDock->raise();
    addDockWidget(Qt::RightDockWidgetArea, m_propertiesDock);
    addDockWidget(Qt::BottomDockWidgetArea, m_outputDock);
    resizeDocks({m_projectExplorerDock}, {180}, Qt::Vertical);
    // Explorer and toolbox share the left column, so both get the same width. Sizes are set after
    // all docks are placed, since each placement lays the areas out again.
    resizeDocks({m_projectExplorerDock, m_toolboxDock}, {220, 220}, Qt::Horizontal);
    resizeDocks({m_propertiesDock}, {280}, Qt::Horizontal);
    resizeDocks({m_outputDock}, {180}, Qt::Vertical);
    showStatus(QStringLiteral("已恢复默认布局"));
}

void MainWindow::onExit()
{
    // Closing the top-level window runs the same close handling and ends the program.
    window()->close();
}

void MainWindow::alignCurrentDesign(DesignDocument::Alignment how)
{
    // Alignment follows the project's back end, whichever page or canvas shows; the form canvas
    // takes it for a design without alignment.
    DesignDocument *design = currentDesign();
    // The form canvas is tried in two cases: there is no current design, or the design returns
    // false. Without a canvas the command then does nothing.
    if ((!design || !design->alignSelection(how)) && m_designCanvas)
        m_designCanvas->alignSelection(how);
}

void MainWindow::onAlignLeft()
{
    alignCurrentDesign(DesignDocument::Alignment::Left);
}

void MainWindow::onAlignRight()
{
    alignCurrentDesign(DesignDocument::Alignment::Right);
}

void MainWindow::onAlignTop()
{
    alignCurrentDesign(DesignDocument::Alignment::Top);
}

void MainWindow::onAlignBottom()
{
    alignCurrentDesign(DesignDocument::Alignment::Bottom);
}

void MainWindow::onAlignHCenter()
{
    alignCurrentDesign(DesignDocument::Alignment::HorizontalCenter);
}

void MainWindow::onAlignVCenter()
{
    alignCurrentDesign(DesignDocument::Alignment::VerticalCenter);
}

// The three size commands travel the same route as the alignments, including the fallback to the
// form canvas.
void MainWindow::onSameWidth()
{
    alignCurrentDesign(DesignDocument::Alignment::SameWidth);
}

void MainWindow::onSameHeight()
{
    alignCurrentDesign(DesignDocument::Alignment::SameHeight);
}

void MainWindow::onSameSize()
{
    alignCurrentDesign(DesignDocument::Alignment::SameSize);
}
