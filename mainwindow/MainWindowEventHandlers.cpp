// Event handlers asked for by the designers: the window's code file is found (or made and added to
// the project), opened in an editor, and the handler of the event is located there or appended.
#include "MainWindow.h"

#include "CodeEditor.h"
#include "ComponentWidget.h"
#include "DesignCanvas.h"
#include "DesignDocuments.h"
#include "EventHandlers.h"
#include "NQWinComponentWidget.h"
#include "NQWinDesignCanvas.h"
#include "ProjectManager.h"
#include "SettingsKeys.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTabWidget>
#include <QTextCursor>

namespace {

// The name a handler header gives a component: what the user named it in the property panel, else
// the designer's own name, else its id.
QString handlerComponentName(const QMap<QString, QVariant> &properties, const QString &designerName, const QString &id)
{
    for (const QString &key : {QStringLiteral("名称"), QStringLiteral("name")}) {
        const QString name = properties.value(key).toString();
        if (!name.isEmpty())
            return name;
    }
    return designerName.isEmpty() ? id : designerName;
}

// The self-drawn kinds as the component kinds whose parameter and comment tables they share; a
// kind without a row of its own maps to one that has none.
int componentKindOfSelfDrawn(NQWinControlType kind)
{
    switch (kind) {
    case NQWin::Window:
        return NQ::Window;
    case NQWin::Button:
        return NQ::Button;
    case NQWin::Label:
        return NQ::Label;
    case NQWin::TextBox:
        return NQ::TextBox;
    default:
        return NQ::None;
    }
}

} // namespace

void MainWindow::onEditEventRequested(ComponentWidget *component, QString eventName)
{
    if (!component)
        return;
    const QString windowFile = m_documents->saveToOwnFile(NQ::WindowDesigner::Form);
    const QString name = handlerComponentName(component->properties(), component->componentName(), component->componentId());
    const QString header = openEventHandler(windowFile, name, component->componentType(), eventName);
    QMap<QString, QString> handlers = component->eventHandlers();
    handlers.insert(eventName, header);
    component->setEventHandlers(handlers);
}

void MainWindow::onNqwinEditEventRequested(NQWinComponentWidget *component, QString eventName)
{
    if (!component)
        return;
    const QString windowFile = m_documents->saveToOwnFile(NQ::WindowDesigner::SelfDrawn);
    const QString name = handlerComponentName(component->properties(), component->originalName(), component->id());
    const QString header = openEventHandler(windowFile, name, componentKindOfSelfDrawn(component->kind()), eventName);
    if (eventName.isEmpty())
        return;
    component->eventHandlers().insert(eventName, header);
    if (m_nqwinCanvas && !m_nqwinCanvas->isModified())
        m_nqwinCanvas->setModified(true);
}

QString MainWindow::openEventHandler(const QString &windowFile, const QString &componentName, int kind,
                                     const QString &event)
{
    if (m_centralTabs)
        m_centralTabs->setCurrentIndex(0);

    // Which code file: the window's own, made on first need, or the project's main code file.
    QString windowName;
    QString path;
    bool inWindowCode = false;
    if (m_projectManager->hasProject()) {
        const NQ::ProjectInfo project = m_projectManager->currentProject();
        if (!windowFile.isEmpty())
            windowName = QFileInfo(windowFile).baseName();
        path = NQ::windowCodeFilePath(project, windowName);
        inWindowCode = !path.isEmpty();
        if (inWindowCode && !QFileInfo::exists(path) && NQ::createWindowCodeFile(path, windowName)) {
            // Relative to the project folder, "../" included: a listed file outside the folder is
            // found again as the entry it already has.
            const QString entry = QDir(project.projectDir).relativeFilePath(path);
            if (!project.sourceFiles.contains(entry))
                m_projectManager->addFileToProject(path);
        }
        if (!inWindowCode)
            path = NQ::mainCodeFilePath(project);
    }

    // Which editor: the tab showing the file, else the file opened, else the current editor, else
    // a new one.
    path = path.isEmpty() ? QString() : QDir::cleanPath(path);
    CodeEditor *editor = nullptr;
    for (int i = 0; i < m_editorTabs->count() && !path.isEmpty(); ++i) {
        auto *candidate = qobject_cast<CodeEditor *>(m_editorTabs->widget(i));
        if (candidate && QDir::cleanPath(candidate->filePath()).compare(path, Qt::CaseInsensitive) == 0) {
            m_editorTabs->setCurrentIndex(i);
            editor = candidate;
            break;
        }
    }
    if (!editor && !path.isEmpty() && QFileInfo::exists(path) && openFileByPath(path))
        editor = currentEditor();
    if (!editor)
        editor = currentEditor();
    if (!editor) {
        editor = createCodeEditor();
        m_editorTabs->addTab(editor, QStringLiteral("main.nc"));
        m_editorTabs->setCurrentWidget(editor);
    }

    const QString header = NQ::eventHandlerHeader(componentName, event, NQ::eventParameterText(kind, event));
    // A handler may name its component with the window it belongs to; the main window's code names
    // it by the main window's name.
    const QString ownWindow = windowName.isEmpty() ? QStringLiteral("主窗口") : windowName;
    const int existing = NQ::findEventHandler(editor->toPlainText(), ownWindow, componentName, event);
    if (existing >= 0) {
        QTextCursor cursor(editor->document());
        cursor.setPosition(existing);
        editor->setTextCursor(cursor);
        editor->centerCursor();
        showStatus(QStringLiteral("已定位到 %1.%2 事件").arg(componentName, event));
    } else {
        const bool withComments =
            NQ::Settings::read(*m_settings, NQ::Settings::generateEventComments).toBool();
        QTextCursor cursor(editor->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(NQ::eventHandlerText(componentName, event, kind, withComments));
        const int body = NQ::eventHandlerBodyPosition(editor->toPlainText(), header);
        if (body >= 0) {
            cursor.setPosition(body);
            editor->setTextCursor(cursor);
        }
        const QString fileName = inWindowCode ? windowName + QStringLiteral(".nc") : QStringLiteral("main.nc");
        showStatus(QStringLiteral("已在 %1 中为 %2 创建 %3 事件").arg(fileName, componentName, event));
    }
    syncProjectTreeSelection();
    editor->setFocus();
    return header;
}
