// The designers' side of the project and file commands: loading a window file into the designer
// of its kind, clearing the designers, and finding and writing their unsaved documents.
#include "MainWindow.h"

#include "CodeEditor.h"
#include "DesignCanvas.h"
#include "DesignDocuments.h"
#include "DuilibDesignCanvas.h"
#include "MainWindowPresenter.h"
#include "NQWinDesignCanvas.h"
#include "NQWinPropertyPanel.h"
#include "NQWinToolBox.h"
#include "ProjectFiles.h"
#include "ProjectManager.h"
#include "ProjectSymbols.h"
#include "PropertyEditor.h"
#include "SaveTrace.h"
#include "ToolBox.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

void MainWindow::loadWindowIntoDesigner(const QString &path, const QString &windowEntry)
{
    m_refusedDesignFile.clear();
    const DesignRoom *room = roomOf(NQ::windowFileDesigner(path));
    if (!room)
        return;
    // A window the build would refuse (an entry out of the project folder) is neither read nor
    // written: its designer would otherwise save over a file that is not the project's.
    if (!windowEntry.isEmpty() && m_projectManager->hasProject()) {
        QString inside;
        QList<NQ::FileProblem> refused;
        if (!NQ::projectEntryPath(m_projectManager->currentProject().projectDir, windowEntry, &inside, &refused)) {
            // The designer shows nothing and stands on no file.
            room->release();
            reportUnreadDesignFile(path, refused.value(0).text);
            return;
        }
    }
    // Anything at the path, a FIFO or a link included, is read (and refused by the reader) rather
    // than taken for a file still to be made, which the first save would replace.
    room->load(path, windowEntry, QFileInfo::exists(path) || QFileInfo(path).isSymLink());
    // A window has the name the project lists, its file's: a record that carries another (a
    // window renamed before its record followed) shows the listed one and is saved with it.
    DesignDocument *design = windowEntry.isEmpty() ? nullptr : m_documents->holding(path);
    if (design) {
        design->setWindowName(QFileInfo(path).completeBaseName());
        updateComponentList();
    }
}

void MainWindow::loadSelfDrawnWindow(const QString &path, bool exists)
{
    if (exists && !m_nqwinCanvas->loadFromFile(path)) {
        emptySelfDrawnCanvas();
        reportUnreadDesignFile(path, m_nqwinCanvas->loadError());
    }
    // A window file still to be made keeps its path, so that the first save creates it.
    m_nqwinCanvas->setFilePath(path);
}

void MainWindow::loadSkin(const QString &path, bool exists)
{
    if (exists && !m_duilibCanvas->loadFromFile(path)) {
        m_duilibCanvas->clearDocument();
        reportUnreadDesignFile(path, m_duilibCanvas->loadError());
    }
}

void MainWindow::loadFormWindow(const QString &path, const QString &windowEntry, bool exists)
{
    if (!exists) {
        // The canvas starts empty on the file's path; adding components and saving creates it.
        // What it showed is written first, as loading a file does.
        if (m_designCanvas->isModified() && !m_designCanvas->currentFilePath().isEmpty()
            && !m_designCanvas->components().isEmpty())
            m_designCanvas->save();
        clearDesigners(false);
        m_designCanvas->setCurrentFilePath(path);
        return;
    }
    // Default names stay unique across the project's windows.
    if (!windowEntry.isEmpty())
        m_designCanvas->otherWindowIds = scanWindowComponents(windowEntry);
    QString error;
    if (!m_designCanvas->loadFromFile(path, &error)) {
        clearDesigners(false);
        // The canvas stands on the file it could not read, which its guard keeps from being
        // overwritten unasked.
        m_designCanvas->setCurrentFilePath(path);
        reportUnreadDesignFile(path, error);
    }
    updateComponentList();
}

bool MainWindow::windowEntryInside(const QString &entry) const
{
    QString inside;
    QList<NQ::FileProblem> refused;
    return NQ::projectEntryPath(m_projectManager->currentProject().projectDir, entry, &inside, &refused);
}

void MainWindow::reportUnreadDesignFile(const QString &path, const QString &reason)
{
    m_refusedDesignFile = path;
    showStatus(QStringLiteral("界面文件未能读取: %1").arg(QFileInfo(path).fileName()), 10000);
    m_presenter->warning(this, QStringLiteral("无法读取界面文件"),
                         QStringLiteral("界面文件未能读取，设计器中没有打开它：\n%1\n\n%2")
                             .arg(QDir::toNativeSeparators(path), reason));
}

void MainWindow::reportCorrectedDesignFile(const QString &path, const QStringList &corrections)
{
    showStatus(QStringLiteral("界面文件有误，已修正: %1").arg(QFileInfo(path).fileName()), 10000);
    m_presenter->warning(this, QStringLiteral("界面文件有误"),
                         QStringLiteral("界面文件中有组件的归属无法成立，设计器没有这样放置：\n%1\n\n%2\n\n保存后文件中不再有这些归属。")
                             .arg(QDir::toNativeSeparators(path), corrections.join(QLatin1Char('\n'))));
}

bool MainWindow::designerHoldsFile(const QString &path) const
{
    const auto same = [&path](const QString &shown) {
        return !shown.isEmpty()
               && QDir::cleanPath(QFileInfo(shown).absoluteFilePath()) == QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    };
    if (same(m_refusedDesignFile))
        return true;
    const DesignDocument *design = designOf(NQ::windowFileDesigner(path));
    return design && same(design->documentPath());
}

void MainWindow::guardUnreadDesignFiles()
{
    const UnreadFileGuard::Confirm confirm = [this](const QString &path, const QString &reason) {
        return m_presenter->question(this, QStringLiteral("覆盖未能读取的界面文件"),
                                     QStringLiteral("界面文件未能读取（%1）：\n%2\n\n保存将用设计器中的内容替换它，文件原有的内容会丢失。是否覆盖？")
                                         .arg(reason, QDir::toNativeSeparators(path)),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    };
    for (DesignDocument *design : designs())
        design->unreadGuard().setConfirm(confirm);
}

void MainWindow::emptyFormCanvas()
{
    // Emptying is no edit of the user's: the window must not be marked modified by it.
    const QSignalBlocker blocker(m_designCanvas);
    m_designCanvas->clearAll();
    m_designCanvas->setCurrentFilePath(QString());
    m_designCanvas->otherWindowIds.clear();
    m_designCanvas->setModified(false);
}

void MainWindow::clearDesigners(bool selfDrawnToo)
{
    if (m_designCanvas)
        emptyFormCanvas();
    if (m_propertyEditor)
        m_propertyEditor->setComponent(nullptr);
    if (m_componentTree)
        m_componentTree->clear();
    if (!selfDrawnToo || !m_nqwinCanvas)
        return;
    emptySelfDrawnCanvas();
    m_nqwinCanvas->setFilePath(QString());
}

void MainWindow::emptySelfDrawnCanvas()
{
    // The panel must let go of its item before the item goes.
    if (m_nqwinPropertyPanel)
        m_nqwinPropertyPanel->clearTarget();
    const QSignalBlocker blocker(m_nqwinCanvas);
    m_nqwinCanvas->clear();
    m_nqwinCanvas->setModified(false);
}

void MainWindow::releaseFormDesignerOutside(const QString &projectFolder)
{
    if (!m_designCanvas || m_designCanvas->currentFilePath().isEmpty()
        || m_designCanvas->currentFilePath().startsWith(projectFolder))
        return;
    // The document of another folder is written before the new project takes the canvas.
    if (m_designCanvas->isModified())
        m_designCanvas->save();
    emptyFormCanvas();
}

void MainWindow::clearFormDesignerIfUnder(const QString &folder)
{
    const QString path = m_designCanvas ? m_designCanvas->currentFilePath() : QString();
    if (path.isEmpty() || !path.startsWith(folder))
        return;
    clearDesigners(false);
}

void MainWindow::putFormToolboxIntoDock()
{
    if (!m_toolboxDock || !m_toolBox)
        return;
    setToolboxDockWidget(m_toolBox);
}

void MainWindow::putSelfDrawnToolboxIntoDock(bool connectDoubleClick)
{
    if (!m_toolboxDock)
        return;
    if (!m_nqwinToolBox)
        m_nqwinToolBox = new NQWinToolBox;
    setToolboxDockWidget(m_nqwinToolBox);
    // One connection however many projects open: one double-click adds one item.
    if (connectDoubleClick && !m_nqwinToolBoxConnected) {
        connect(m_nqwinToolBox, &NQWinToolBox::componentDoubleClicked, this, &MainWindow::addNqwinComponentFromToolbox);
        m_nqwinToolBoxConnected = true;
    }
}

void MainWindow::commitNqwinPropertyPanelEdits()
{
    NQ::writeSaveTrace("commitNqwinPropertyPanelEdits: enter");
    if (m_nqwinPropertyPanel)
        m_nqwinPropertyPanel->syncToTarget();
    NQ::writeSaveTrace("commitNqwinPropertyPanelEdits: leave");
}

QSet<QString> MainWindow::scanWindowComponents(const QString &skip) const
{
    if (!m_projectManager->hasProject())
        return QSet<QString>();
    return NQ::scanWindowComponents(m_projectManager->currentProject(), skip);
}

void MainWindow::onWindowFileRemoved(QString windowName)
{
    const QString removed =
        QDir(m_projectManager->currentProject().projectDir).absoluteFilePath(m_projectManager->windowPath(windowName));
    m_documents->followRemoval(removed);
}

void MainWindow::returnFormToMainWindow()
{
    const NQ::ProjectInfo project = m_projectManager->currentProject();
    const QString mainPath = project.projectDir + QLatin1Char('/') + project.mainWindowFile;
    {
        // The removed window's edits must not write its file back.
        const QSignalBlocker blocker(m_designCanvas);
        m_designCanvas->setModified(false);
    }
    if (!windowEntryInside(project.mainWindowFile)) {
        // A main window out of the project folder is neither shown nor written.
        clearDesigners(false);
        return;
    }
    if (QFileInfo(mainPath).isFile()) {
        m_designCanvas->otherWindowIds = scanWindowComponents(project.mainWindowFile);
        m_designCanvas->loadFromFile(mainPath);
        updateComponentList();
        if (m_propertyEditor)
            m_propertyEditor->setComponent(nullptr);
        showStatus(QStringLiteral("已切换至主窗口"));
        return;
    }
    clearDesigners(false);
    m_designCanvas->setCurrentFilePath(mainPath);
    showStatus(QStringLiteral("已清除设计画布（主窗口界面文件不存在时可在此添加组件后保存）"));
}
