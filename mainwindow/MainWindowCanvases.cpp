// The three design canvases in the window: the form canvas and its wiring to the property editor,
// the component list and the editors; the self-drawn canvas's requests; the rooms that say what
// goes beside each design; which canvas and which property panel the design page shows; and the
// design tab's Delete and Backspace.
#include "MainWindow.h"

#include "CommandLibrary.h"
#include "ComponentWidget.h"
#include "DesignBuildRecords.h"
#include "DesignCanvas.h"
#include "DesignDocuments.h"
#include "DuilibDesignCanvas.h"
#include "NQWinComponentWidget.h"
#include "NQWinDesignCanvas.h"
#include "NQWinPropertyPanel.h"
#include "NQWinToolBox.h"
#include "ProjectFiles.h"
#include "ProjectManager.h"
#include "PropertyEditor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

DesignCanvas *MainWindow::createDesignCanvas()
{
    auto *canvas = new DesignCanvas;
    canvas->setMinimumHeight(100);
    canvas->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    connect(canvas, &DesignCanvas::modificationChanged, this, &MainWindow::onDesignModified);
    connect(canvas, &DesignCanvas::componentSelected, this, [this](ComponentWidget *component) {
        if (m_propertyEditor && component)
            m_propertyEditor->setComponent(component);
        if (m_designCanvas)
            m_designCanvas->setFocus();
    });
    connect(canvas, &DesignCanvas::selectionChanged, this, &MainWindow::selectComponentRowsOfCanvas);
    connect(canvas, &DesignCanvas::componentDeselected, this, [this] {
        if (m_propertyEditor)
            m_propertyEditor->setComponent(nullptr);
        if (m_componentTree) {
            const QSignalBlocker blocker(m_componentTree);
            m_componentTree->clearSelection();
        }
    });
    connect(canvas, &DesignCanvas::editEventRequested, this, &MainWindow::onEditEventRequested);
    const auto componentsChanged = [this] {
        if (m_editorTabs && m_editorTabs->count() > 0)
            syncComponentNamesToEditor();
        updateComponentList();
    };
    connect(canvas, &DesignCanvas::componentAdded, this, componentsChanged);
    connect(canvas, &DesignCanvas::componentRemoved, this, componentsChanged);
    connect(canvas, &DesignCanvas::gotoCommandLibraryRequested, this, &MainWindow::showCommandLibraryCategory);
    connect(canvas, &DesignCanvas::documentCorrected, this, &MainWindow::reportCorrectedDesignFile);
    connect(canvas, &DesignCanvas::uiLoaded, this, [this] {
        // The panel's component belonged to the document just replaced.
        if (m_propertyEditor)
            m_propertyEditor->setComponent(nullptr);
        updateComponentList();
        syncComponentNamesToEditor();
    });

    canvas->addComponent(NQ::ComponentType(0), QPoint(10, 10));
    // A fresh canvas counts as saved.
    if (canvas->isModified())
        canvas->setModified(false);
    return canvas;
}

void MainWindow::showCommandLibraryCategory(const QString &componentTypeName)
{
    // The help a component's menu asks for shows even when its dock was closed.
    if (!m_commandLibrary || !m_commandLibDock)
        return;
    m_commandLibDock->show();
    m_commandLibDock->raise();
    m_commandLibrary->showComponentCategory(componentTypeName);
}

void MainWindow::selectComponentRowsOfCanvas()
{
    if (!m_componentTree || !m_designCanvas)
        return;
    // The list's own selection handler must not run for these changes: it would select back.
    const QSignalBlocker blocker(m_componentTree);
    m_componentTree->clearSelection();
    for (ComponentWidget *component : m_designCanvas->selectedComponents()) {
        if (!component)
            continue;
        const QString id = component->componentId();
        for (QTreeWidgetItemIterator it(m_componentTree); *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).toString() == id) {
                (*it)->setSelected(true);
                break;
            }
        }
    }
}

void MainWindow::showSelfDrawnSelectionInPanel()
{
    if (!m_nqwinPropertyPanel || !m_nqwinCanvas)
        return;
    const QList<NQWinComponentWidget *> selection = m_nqwinCanvas->selectedItems();
    if (selection.isEmpty())
        m_nqwinPropertyPanel->clearTarget();
    else
        m_nqwinPropertyPanel->setTarget(selection.first());
}

void MainWindow::connectSelfDrawnCanvas()
{
    connect(m_nqwinCanvas, &NQWinDesignCanvas::selectionChanged, this, &MainWindow::showSelfDrawnSelectionInPanel);
    connect(m_nqwinCanvas, &NQWinDesignCanvas::openPropertiesRequested, this, [this] {
        if (m_centralTabs->currentIndex() != 1)
            m_centralTabs->setCurrentIndex(1);
        updatePropertiesDockForBackend();
        m_propertiesDock->show();
        m_propertiesDock->raise();
        m_viewPropertiesAction->setChecked(true);
        syncViewMenuCheckStates();
        if (!m_nqwinPropertyPanel)
            return;
        if (m_nqwinCanvas && !m_nqwinCanvas->selectedItems().isEmpty())
            m_nqwinPropertyPanel->setTarget(m_nqwinCanvas->selectedItems().first());
        m_nqwinPropertyPanel->setFocus();
    });
    connect(m_nqwinCanvas, &NQWinDesignCanvas::gotoCommandLibraryRequested, this, &MainWindow::showCommandLibraryCategory);
    connect(m_nqwinCanvas, &NQWinDesignCanvas::editEventRequested, this, &MainWindow::onNqwinEditEventRequested);
    connect(m_nqwinCanvas, &NQWinDesignCanvas::modificationChanged, this, &MainWindow::onDesignModified);
}

void MainWindow::setUpDesignRooms()
{
    // The form palette has no double-click to connect; it goes in when a project opens, or when a
    // project becomes the active one with its main window on disk.
    const auto formToolbox = [this](bool opening, bool windowExists) {
        if (opening || windowExists)
            putFormToolboxIntoDock();
    };
    m_designRooms = {
        {m_designCanvas, m_propertyEditor, formToolbox,
         [this](const QString &path, const QString &entry, bool exists) { loadFormWindow(path, entry, exists); },
         [this] { clearDesigners(false); }},
        {m_nqwinCanvas, m_nqwinPropertyPanel,
         [this](bool opening, bool) { putSelfDrawnToolboxIntoDock(opening); },
         [this](const QString &path, const QString &, bool exists) { loadSelfDrawnWindow(path, exists); },
         [this] { clearDesigners(true); }},
        {m_duilibCanvas, m_propertyEditor, formToolbox,
         [this](const QString &path, const QString &, bool exists) { loadSkin(path, exists); },
         [this] { m_duilibCanvas->clearDocument(); }},
    };
}

void MainWindow::addDesignDocuments()
{
    using Step = DesignDocuments::Step;
    m_documents = std::make_unique<DesignDocuments>(m_projectManager, this,
                                                    [this](const QString &text) { showStatus(text); });
    const auto projectFile = [this](const QString &entry) {
        QString path;
        QList<NQ::FileProblem> problems;
        // Only an entry a build accepts: one that leads out of the project is no file of it.
        if (entry.isEmpty() || !m_projectManager->hasProject()
            || !NQ::projectEntryPath(m_projectManager->currentProject().projectDir, entry, &path, &problems))
            return QString();
        return path;
    };

    // The form canvas: a user's save of a canvas without a file writes the project's main window.
    DesignDocuments::Member form;
    form.design = m_designCanvas;
    form.closeLabel = QStringLiteral("界面设计");
    form.savedMessage = QStringLiteral("界面已保存: %1");
    form.fallbackPath = [this, projectFile](Step step) {
        if (step != Step::Save)
            return QString();
        const NQ::ProjectInfo project = m_projectManager->currentProject();
        return projectFile(!project.mainWindowFile.isEmpty() ? project.mainWindowFile : project.windowFiles.value(0));
    };
    form.letGo = [this] { returnFormToMainWindow(); };
    m_documents->add(form);

    // The self-drawn canvas: a user's save and a build write it only while it edits the project's
    // windows, a canvas without a file to the kind's main window file; a user's save is deferred so
    // that the panel's pending edits reach it first.
    DesignDocuments::Member selfDrawn;
    selfDrawn.design = m_nqwinCanvas;
    selfDrawn.closeLabel = QStringLiteral("NQ窗口界面");
    selfDrawn.savedMessage = QStringLiteral("NQ窗口界面已保存: %1");
    selfDrawn.deferUserSave = true;
    selfDrawn.counts = [this](Step step) {
        return (step != Step::Save && step != Step::SaveBeforeBuild) || editsProjectWindows(m_nqwinCanvas);
    };
    selfDrawn.fallbackPath = [projectFile](Step step) {
        return step == Step::Save || step == Step::SaveBeforeBuild
                   ? projectFile(NQ::defaultMainWindowFile(NQ::windowKindText(NQ::WindowKind::SelfDrawn)))
                   : QString();
    };
    selfDrawn.write = [this](Step, const QString &path) {
        commitNqwinPropertyPanelEdits();
        return m_nqwinCanvas->saveToFile(path);
    };
    selfDrawn.letGo = [this] {
        emptySelfDrawnCanvas();
        m_nqwinCanvas->setFilePath(QString());
    };
    m_documents->add(selfDrawn);

    // The skin counts only while its project is open: one whose project was closed without saving
    // keeps its edits on the canvas, and they are not to be written later. A build writes it only
    // for a DuiLib project, with the root's shown size.
    DesignDocuments::Member skin;
    skin.design = m_duilibCanvas;
    skin.closeLabel = QStringLiteral("界面皮肤");
    skin.alwaysNamed = true;
    skin.counts = [this](Step step) {
        const QString path = m_duilibCanvas->currentFile();
        const QStringList open = m_projectManager->openProjectDirs();
        const bool ofOpenProject = !path.isEmpty() && std::any_of(open.begin(), open.end(), [&path](const QString &dir) {
            return path.startsWith(QDir::cleanPath(dir) + QLatin1Char('/'));
        });
        return ofOpenProject
               && (step != Step::SaveBeforeBuild || DesignBuild::skinNeedsSaving(currentUiBackend(), m_duilibCanvas));
    };
    skin.write = [this](Step step, const QString &) {
        return step == Step::SaveBeforeBuild ? DesignBuild::saveSkin(m_duilibCanvas) : m_duilibCanvas->saveToFile(QString());
    };
    skin.letGo = [this] { m_duilibCanvas->clearDocument(); };
    m_documents->add(skin);
}

const MainWindow::DesignRoom *MainWindow::roomOf(NQ::WindowDesigner designer) const
{
    for (const DesignRoom &room : m_designRooms) {
        if (room.design->designer() == designer)
            return &room;
    }
    return nullptr;
}

const MainWindow::DesignRoom *MainWindow::roomOf(const DesignDocument *design) const
{
    return design ? roomOf(design->designer()) : nullptr;
}

DesignDocument *MainWindow::designOf(NQ::WindowDesigner designer) const
{
    return m_documents ? m_documents->of(designer) : nullptr;
}

DesignDocument *MainWindow::currentDesign() const
{
    return designOf(currentDesigner());
}

QList<DesignDocument *> MainWindow::designs() const
{
    return m_documents ? m_documents->all() : QList<DesignDocument *>();
}

DesignDocument *MainWindow::focusedDesign() const
{
    for (const DesignRoom &room : m_designRooms) {
        if (room.design->designView()->hasFocus())
            return room.design;
    }
    return nullptr;
}

bool MainWindow::editsProjectWindows(const DesignDocument *design) const
{
    return design && m_projectManager->hasProject() && design == currentDesign();
}

QStackedWidget *MainWindow::designStack() const
{
    QWidget *designPage = m_centralTabs ? m_centralTabs->widget(1) : nullptr;
    return designPage ? designPage->findChild<QStackedWidget *>(QStringLiteral("designStackedWidget")) : nullptr;
}

namespace {

// Both keys belong to the design tab; while the component list has the focus its own Delete
// takes the key, and two active shortcuts for one key would leave it to neither.
void enableDesignTabDeleteKeys(const QTreeWidget *list, const QTabWidget *centralTabs, const QList<QShortcut *> &keys)
{
    const QWidget *focus = QApplication::focusWidget();
    const bool listFocused = list && focus && (focus == list || list->isAncestorOf(focus));
    const bool onDesignTab = centralTabs && centralTabs->currentIndex() == 1;
    for (QShortcut *key : keys)
        key->setEnabled(onDesignTab && !listFocused);
}

} // namespace

void MainWindow::updateDesignTabDeleteKeys()
{
    enableDesignTabDeleteKeys(m_componentTree, m_centralTabs, m_designTabDeleteKeys);
}

void MainWindow::followFocusWithDesignTabDeleteKeys()
{
    // Focus moves while the window's children are destroyed, so the handler holds guarded
    // pointers of its own and not the window.
    QPointer<QTreeWidget> list = m_componentTree;
    QPointer<QTabWidget> centralTabs = m_centralTabs;
    QList<QPointer<QShortcut>> keys;
    for (QShortcut *key : qAsConst(m_designTabDeleteKeys))
        keys.append(key);
    connect(qApp, &QApplication::focusChanged, m_centralTabs, [list, centralTabs, keys] {
        QList<QShortcut *> alive;
        for (const QPointer<QShortcut> &key : keys) {
            if (key)
                alive.append(key);
        }
        enableDesignTabDeleteKeys(list, centralTabs, alive);
    });
}

void MainWindow::selectDesignPageForBackend(int index)
{
    updateDesignTabDeleteKeys();
    if (index != 1)
        return;
    QStackedWidget *stack = designStack();
    if (!stack) {
        if (m_designCanvas)
            m_designCanvas->setFocus();
        return;
    }
    if (DesignDocument *design = currentDesign()) {
        stack->setCurrentWidget(design->designView());
        design->designView()->setFocus();
    }
}

void MainWindow::deleteSelectedOnDesignTab()
{
    if (!m_centralTabs || m_centralTabs->currentIndex() != 1)
        return;
    DesignDocument *design = currentDesign();
    const int selected = design ? design->selectionCount() : 0;

    // One selected component or none: a text field with the focus keeps its key.
    if (selected < 2) {
        QWidget *focus = QApplication::focusWidget();
        const auto *line = qobject_cast<QLineEdit *>(focus);
        if ((line && !line->isReadOnly()) || qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QTextEdit *>(focus))
            return;
    }
    // A design without a selection leaves the keys to the form canvas's selection.
    if (selected == 0)
        design = m_designCanvas && m_designCanvas->selectionCount() > 0 ? m_designCanvas : nullptr;
    if (design) {
        design->deleteSelected();
        updateComponentList();
    }
}

void MainWindow::updatePropertiesDockForBackend()
{
    if (!m_propertiesStack || !m_propertyEditor)
        return;
    // Off the design page, and for a design without a panel of its own, the form's editor shows.
    const bool onDesignPage = m_centralTabs && m_centralTabs->currentIndex() == 1;
    const DesignRoom *room = onDesignPage ? roomOf(currentDesign()) : nullptr;
    QWidget *panel = room && room->properties ? room->properties : m_propertyEditor;
    m_propertiesStack->setCurrentWidget(panel);
    if (panel != m_propertyEditor)
        m_propertyEditor->setComponent(nullptr);
    if (panel == m_nqwinPropertyPanel)
        showSelfDrawnSelectionInPanel();
    else if (m_nqwinPropertyPanel)
        m_nqwinPropertyPanel->clearTarget();
}

void MainWindow::addNqwinComponentFromToolbox(NQWinControlType kind)
{
    if (!m_nqwinCanvas)
        return;
    const QPointF position = m_nqwinCanvas->findFreePosition(kind);
    // The free position is local to the designed window.
    if (NQWinComponentWidget *item = m_nqwinCanvas->addComponent(kind, position, true))
        m_nqwinCanvas->selectComponent(item, false);
}
