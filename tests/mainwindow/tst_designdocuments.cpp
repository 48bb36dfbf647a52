// The three kinds of design edited in one run of the window, by mouse and keys on a real (virtual)
// screen, and what each whole-document step does with them, checked against the steps' table
// (DesignDocuments::row): what the close question lists, what the autosave and save all write,
// what F5 writes before it builds, and that a window renamed in the explorer is followed by the
// canvas that shows it, under its new name. With NARVO_SCREENSHOTS set to a folder, pictures of
// the three designs and of the renamed window's properties are saved there.
#include "MainWindowFixture.h"

#include "ComponentWidget.h"
#include "DesignCanvas.h"
#include "DesignDocuments.h"
#include "DuilibDesignCanvas.h"
#include "NQWinDesignCanvas.h"
#include "NQWinToolBox.h"
#include "OutputPanel.h"
#include "ProjectCreation.h"
#include "ProjectManager.h"
#include "PropertyEditor.h"
#include "PropertyEditorWidget.h"
#include "TestTime.h"
#include "ToolBox.h"
#include "ToolchainDriver.h"

#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>

namespace {

using Step = DesignDocuments::Step;
using Designer = NQ::WindowDesigner;

// Builds nothing: F5's saves are what is looked at, and its build ends at once.
class RefusingDriver : public ToolchainDriver
{
public:
    bool build(const ToolchainJob &, ToolchainReporter &) override { return false; }
    void stop() override {}
};

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Drag and drop of data onto a canvas's viewport at a point of it, as the palette's drag delivers
// it; whether the canvas took it.
bool dropOnto(QAbstractScrollArea *canvas, QMimeData *data, const QPoint &at)
{
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas->viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas->viewport(), &drop);
    return drop.isAccepted();
}

// Whether a root of the explorer is the project's (the active one's name carries a mark after it).
bool isRootOf(const QTreeWidgetItem *root, const QString &project)
{
    return root->text(0).startsWith(project) && root->text(0).size() <= project.size() + 1;
}

// The node of text under a project's root in the explorer.
QTreeWidgetItem *nodeOfProject(QTreeWidget *tree, const QString &project, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *root = tree->topLevelItem(i);
        if (!isRootOf(root, project))
            continue;
        QList<QTreeWidgetItem *> pending{root};
        while (!pending.isEmpty()) {
            QTreeWidgetItem *item = pending.takeFirst();
            // A window's node carries its roles after its name ("主窗口 [主窗]").
            if (item->text(0) == text || item->text(0).startsWith(text + QStringLiteral(" ["))) {
                // Opened down to it, as the user does before clicking it.
                for (QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
                    parent->setExpanded(true);
                return item;
            }
            for (int child = 0; child < item->childCount(); ++child)
                pending.append(item->child(child));
        }
    }
    return nullptr;
}

const char *designerName(Designer designer)
{
    switch (designer) {
    case Designer::Form: return "form";
    case Designer::SelfDrawn: return "self-drawn";
    case Designer::DuiLib: return "skin";
    }
    return "";
}

} // namespace

class TestDesignDocuments : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;
    RecordingPresenter *m_presenter = nullptr;
    // Each designer's project folder and name.
    QMap<Designer, NQ::ProjectInfo> m_projects;

    QString projectFileOf(const NQ::ProjectInfo &project) const
    {
        return project.projectDir + QLatin1Char('/') + project.name + QStringLiteral(".nqproj");
    }
    DesignDocument *design(Designer designer) const { return m_window->designDocuments()->of(designer); }

    // The project of the designer made the active one by a click on its root in the explorer, and
    // its design shown by a click on the design tab.
    bool showDesignOf(Designer designer)
    {
        QTreeWidget *tree = m_window->projectTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *root = tree->topLevelItem(i);
            if (!isRootOf(root, m_projects.value(designer).name))
                continue;
            tree->scrollToItem(root);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(root).center());
            break;
        }
        if (m_window->projectManager()->currentProject().projectDir != m_projects.value(designer).projectDir)
            return false;
        QTabBar *pages = m_window->centralTabs()->tabBar();
        QTest::mouseClick(pages, Qt::LeftButton, Qt::NoModifier, pages->tabRect(1).center());
        return QTest::qWaitFor([&] { return design(designer)->designView()->isVisible(); }, TestTime::soon());
    }

    // One edit of each kind of design, by the palette's drag and drop or double click.
    bool editForm()
    {
        if (!showDesignOf(Designer::Form))
            return false;
        DesignCanvas *canvas = m_window->designCanvas();
        const int before = canvas->components().size();
        const std::unique_ptr<QMimeData> data(ToolBox::makeDragData(NQ::Button));
        const QPointF at = canvas->clientAreaRect().topLeft() + QPointF(30 + 20 * before, 30 + 30 * before);
        return dropOnto(canvas, data.get(), canvas->mapFromScene(at)) && canvas->components().size() == before + 1;
    }
    bool editSelfDrawn()
    {
        if (!showDesignOf(Designer::SelfDrawn))
            return false;
        NQWinDesignCanvas *canvas = m_window->nqwinCanvas();
        const int before = canvas->components().size();
        auto *palette = m_window->nqwinToolBox()->findChild<QTreeWidget *>();
        if (!palette || palette->topLevelItemCount() == 0 || palette->topLevelItem(0)->childCount() == 0)
            return false;
        doubleClick(palette, palette->topLevelItem(0)->child(0));
        return canvas->components().size() == before + 1;
    }
    bool editSkin()
    {
        if (!showDesignOf(Designer::DuiLib))
            return false;
        DuilibDesignCanvas *canvas = m_window->duilibCanvas();
        const int before = canvas->elements().size();
        QMimeData data;
        data.setText(QStringLiteral("Button"));
        const QPoint at = canvas->mapFromScene(QPointF(60 + 10 * before, 80 + 10 * before));
        return dropOnto(canvas, &data, at) && canvas->elements().size() == before + 1;
    }
    bool editAll()
    {
        return editSkin() && editSelfDrawn() && editForm();
    }

    // The designers whose file changed on disk since `before`.
    QList<Designer> written(const QMap<Designer, QByteArray> &before) const
    {
        QList<Designer> changed;
        for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
            if (readBytes(design(it.key())->documentPath()) != it.value())
                changed.append(it.key());
        }
        return changed;
    }
    QMap<Designer, QByteArray> filesNow() const
    {
        QMap<Designer, QByteArray> files;
        for (Designer designer : {Designer::Form, Designer::SelfDrawn, Designer::DuiLib})
            files.insert(designer, readBytes(design(designer)->documentPath()));
        return files;
    }
    // The designers a step takes by the table, of those given.
    static QList<Designer> takenBy(Step step, const QList<Designer> &designers)
    {
        QList<Designer> taken;
        for (Designer designer : designers) {
            if (DesignDocuments::takes(step, designer))
                taken.append(designer);
        }
        return taken;
    }
    static QString names(const QList<Designer> &designers)
    {
        QStringList list;
        for (Designer designer : designers)
            list.append(QString::fromLatin1(designerName(designer)));
        return list.join(QLatin1Char(' '));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
        clearStore();
        const struct
        {
            Designer designer;
            const char *name;
            const char *backend;
        } kinds[] = {{Designer::DuiLib, "SkinApp", "nqui"}, {Designer::SelfDrawn, "DrawApp", "nqwin"},
                     {Designer::Form, "FormApp", "win32"}};
        for (const auto &kind : kinds) {
            NQ::ProjectInfo info;
            info.name = QString::fromLatin1(kind.name);
            info.projectDir = m_dir.filePath(info.name);
            info.uiBackend = QString::fromLatin1(kind.backend);
            QString error;
            QVERIFY2(NQ::createProjectFiles(&info, &error), qPrintable(error));
            m_projects.insert(kind.designer, info);
        }
        m_window = std::make_unique<MainWindow>(nullptr, std::make_unique<RefusingDriver>());
        auto presenter = std::make_unique<RecordingPresenter>();
        m_presenter = presenter.get();
        m_window->setPresenter(std::move(presenter));
        // The form project last: opening another kind's project empties the form canvas.
        for (const auto &kind : kinds)
            QVERIFY(m_window->openPathByKind(projectFileOf(m_projects.value(kind.designer))));
        QVERIFY(showOnScreenActive(m_window.get()));
        QVERIFY(showOnScreen(m_window.get()));
    }

    // Every step of the table, in turn, on the three designs edited in one run.
    void eachStepTakesTheDesignsOfItsRow()
    {
        const QList<Designer> all{Designer::Form, Designer::SelfDrawn, Designer::DuiLib};
        QVERIFY(editAll());
        for (Designer designer : all)
            QVERIFY2(design(designer)->isModified(), designerName(designer));
        QMap<Designer, QByteArray> before = filesNow();
        savePicture(m_window.get(), QStringLiteral("designs_skin.png"));

        // The close question of 关闭所有项目 lists the designs of its row, and "取消" writes nothing.
        m_presenter->calls.clear();
        m_presenter->answers = {QMessageBox::Cancel};
        m_window->onCloseAllProjects();
        QCOMPARE(m_presenter->titles(QStringLiteral("question")), QStringList{QStringLiteral("关闭所有项目")});
        const QString asked = m_presenter->calls.last().text;
        const QMap<Designer, QString> lines{{Designer::Form, QStringLiteral("\n  - 界面设计\n")},
                                            {Designer::SelfDrawn, QStringLiteral("\n  - NQ窗口界面\n")},
                                            {Designer::DuiLib, QStringLiteral("\n  - 界面皮肤 (主窗口.xml)\n")}};
        for (Designer designer : all)
            QVERIFY2(asked.contains(lines.value(designer)) == DesignDocuments::takes(Step::CloseProject, designer),
                     qPrintable(asked));
        QVERIFY(written(before).isEmpty());
        QCOMPARE(m_window->projectManager()->openProjectCount(), 3);

        // The autosave writes what save all writes of the designs it consults; the skin stays
        // unsaved, and closing the window still asks about it.
        QCOMPARE(m_window->designDocuments()->unsaved(Step::AutoSave).size(), takenBy(Step::AutoSave, all).size());
        m_window->onAutoSave();
        QCOMPARE(names(written(before)), names(takenBy(Step::SaveAll, takenBy(Step::AutoSave, all))));
        QVERIFY(design(Designer::DuiLib)->isModified());
        m_presenter->calls.clear();
        m_presenter->answers = {QMessageBox::Cancel};
        QVERIFY(!m_window->close());
        QCOMPARE(m_presenter->titles(QStringLiteral("question")).size(), DesignDocuments::takes(Step::CloseQuestion, Designer::DuiLib) ? 1 : 0);

        // Save all by its keys: form and self-drawn again, not the skin.
        QVERIFY(editSelfDrawn() && editForm());
        before = filesNow();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!design(Designer::Form)->isModified(), TestTime::soon());
        QCOMPARE(names(written(before)), names(takenBy(Step::SaveAll, all)));
        QVERIFY(design(Designer::DuiLib)->isModified());

        // F5 in the skin's project writes, before it builds, the designs of its row that are the
        // project's own or the form's: the self-drawn window belongs to another project's kind.
        QVERIFY(editSelfDrawn() && editForm() && editSkin());
        savePicture(m_window.get(), QStringLiteral("designs_skin_f5.png"));
        before = filesNow();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTest::keyClick(m_window.get(), Qt::Key_F5);
        QCOMPARE(names(written(before)), names(takenBy(Step::SaveBeforeBuild, {Designer::Form, Designer::DuiLib})));
        QVERIFY(design(Designer::SelfDrawn)->isModified());
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isBuilding(), TestTime::toolRun());
        QVERIFY(showDesignOf(Designer::SelfDrawn));
        savePicture(m_window.get(), QStringLiteral("designs_selfdrawn.png"));
        QVERIFY(showDesignOf(Designer::Form));
        savePicture(m_window.get(), QStringLiteral("designs_form.png"));
    }

    // A main window renamed in the explorer, in each project: the canvas that shows it goes on
    // from the new file under the new name, and its next save writes nothing under the old one.
    void aRenameIsFollowedByTheCanvasThatShowsTheFile()
    {
        for (Designer designer : {Designer::Form, Designer::SelfDrawn, Designer::DuiLib}) {
            const NQ::ProjectInfo project = m_projects.value(designer);
            QVERIFY(showDesignOf(designer));
            const QString oldPath = design(designer)->documentPath();
            QCOMPARE(QFileInfo(oldPath).completeBaseName(), QStringLiteral("主窗口"));
            const QString newPath = QFileInfo(oldPath).absolutePath() + QStringLiteral("/首页.") + QFileInfo(oldPath).suffix();
            m_presenter->textAnswers = QStringList{QStringLiteral("首页")};
            m_presenter->menuChoice = QStringLiteral("重命名...");
            rightClick(m_window->projectTree(), nodeOfProject(m_window->projectTree(), project.name, QStringLiteral("主窗口")));
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(newPath), TestTime::soon());
            QVERIFY2(m_window->designDocuments()->holding(newPath) == design(designer), designerName(designer));
            QVERIFY(!m_window->designDocuments()->holding(oldPath));
        }
        // Closing every project with "全部保存" writes the edits under the new names only.
        QVERIFY(editAll());
        m_presenter->answers = {QMessageBox::SaveAll};
        m_window->onCloseAllProjects();
        QCOMPARE(m_window->projectManager()->openProjectCount(), 0);
        for (Designer designer : {Designer::Form, Designer::SelfDrawn, Designer::DuiLib}) {
            // The designers' backups aside.
            const QStringList files = QDir(m_projects.value(designer).projectDir + QStringLiteral("/ui"))
                                          .entryList(QDir::Files)
                                          .filter(QRegularExpression(QStringLiteral("^[^.]+\\.[a-z]+$")));
            QCOMPARE(files.size(), 1);
            QCOMPARE(QFileInfo(files.first()).completeBaseName(), QStringLiteral("首页"));
        }
    }

    // A window renamed in the explorer while it is open on the canvas has one name, its new one:
    // its background clicked, the panel shows it (read-only: the explorer renames), and the build
    // lists the window under it.
    void aRenamedWindowShowsItsNewName()
    {
        NQ::ProjectInfo info;
        info.name = QStringLiteral("NameApp");
        info.projectDir = m_dir.filePath(info.name);
        info.uiBackend = QStringLiteral("win32");
        QString error;
        QVERIFY2(NQ::createProjectFiles(&info, &error), qPrintable(error));
        {
            ProjectManager manager;
            QVERIFY(manager.openProject(projectFileOf(info)));
            QVERIFY(manager.addNewWindow(QStringLiteral("设置窗口")));
            QCOMPARE(manager.saveProject(), NQ::SaveOutcome::Saved);
        }
        QVERIFY(m_window->openPathByKind(projectFileOf(info)));
        QTreeWidget *tree = m_window->projectTree();
        doubleClick(tree, nodeOfProject(tree, info.name, QStringLiteral("设置窗口.nui")));
        DesignCanvas *canvas = m_window->designCanvas();
        QTRY_COMPARE(QFileInfo(canvas->currentFilePath()).fileName(), QStringLiteral("设置窗口.nui"));

        m_presenter->textAnswers = QStringList{QStringLiteral("选项窗口")};
        m_presenter->menuChoice = QStringLiteral("重命名...");
        rightClick(tree, nodeOfProject(tree, info.name, QStringLiteral("设置窗口")));
        QTRY_COMPARE(QFileInfo(canvas->currentFilePath()).fileName(), QStringLiteral("选项窗口.nui"));

        QTabBar *pages = m_window->centralTabs()->tabBar();
        QTest::mouseClick(pages, Qt::LeftButton, Qt::NoModifier, pages->tabRect(1).center());
        QTRY_VERIFY(canvas->isVisible());
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::NoModifier,
                          canvas->mapFromScene(canvas->clientAreaRect().bottomRight() - QPointF(20, 20)));
        PropertyEditor *panel = m_window->propertyEditor();
        QTRY_VERIFY(!panel->findChildren<QLabel *>().isEmpty());
        QStringList labels;
        for (QLabel *label : panel->findChildren<QLabel *>())
            labels.append(label->text());
        QVERIFY2(labels.contains(QStringLiteral("选项窗口")) && !labels.contains(QStringLiteral("设置窗口")),
                 qPrintable(labels.join(QLatin1Char(' '))));
        QLineEdit *nameRow = nullptr;
        for (QLineEdit *edit : panel->findChildren<QLineEdit *>()) {
            if (edit->text() == QStringLiteral("选项窗口"))
                nameRow = edit;
        }
        QVERIFY(nameRow);
        QVERIFY(nameRow->isReadOnly());
        // The rows are laid out on the next turns of the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(nameRow->isVisible() && nameRow->width() > 0, TestTime::soon());
        savePicture(m_window.get(), QStringLiteral("renamed_window_properties.png"));

        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_window->outputPanel()->compileOutput()->clear();
        QTest::keyClick(m_window.get(), Qt::Key_F7);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isBuilding(), TestTime::toolRun());
        m_window->outputPanel()->compileOutput()->flushQueuedLines();
        const QString output = m_window->outputPanel()->compileOutput()->toPlainText();
        QVERIFY2(output.contains(QStringLiteral("选项窗口(窗口)")) && !output.contains(QStringLiteral("设置窗口")), qPrintable(output));
        m_window->onCloseAllProjects();
    }

    void cleanupTestCase()
    {
        // Nothing is left to ask about.
        if (m_window)
            m_window->close();
        m_window.reset();
    }
};

QTEST_MAIN(TestDesignDocuments)
#include "tst_designdocuments.moc"
