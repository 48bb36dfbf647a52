// What a build takes of the open designers and what it saves of them first, with canvases made
// here and in the window: the main window's records come from the canvas that shows its file
// (unsaved edits built, as its saved file would give them), a lone program without a designed
// window stays windowless, and a DuiLib skin is written only in a DuiLib project and only when
// something changed.
#include "CanvasFixture.h"
#include "DesignBuildRecords.h"
#include "DesignCanvas.h"
#include "DuilibComponentWidget.h"
#include "DuilibDesignCanvas.h"
#include "MainWindowFixture.h"
#include "NQWinComponentWidget.h"
#include "NQWinDesignCanvas.h"
#include "OutputPanel.h"
#include "ProjectBuildRequest.h"
#include "ProjectCreation.h"
#include "TabWidgetComponent.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds nothing: the window's requests end at the tool chain, and nothing is run.
class RefusingDriver : public ToolchainDriver
{
public:
    bool build(const ToolchainJob &, ToolchainReporter &) override { return false; }
    void stop() override {}
};

// A window without a tool chain, with a project of `backend` open and shown.
std::unique_ptr<MainWindow> windowWith(const NQ::ProjectInfo &project)
{
    auto window = std::make_unique<MainWindow>(nullptr, std::make_unique<RefusingDriver>());
    window->setPresenter(std::make_unique<RecordingPresenter>());
    window->resize(1400, 900);
    if (!window->openPathByKind(project.projectDir + QLatin1Char('/') + project.name + QStringLiteral(".nqproj")))
        return nullptr;
    window->showWorkArea();
    window->show();
    return window;
}

QString compileText(MainWindow *window)
{
    window->outputPanel()->compileOutput()->flushQueuedLines();
    return window->outputPanel()->compileOutput()->toPlainText();
}

NQ::ProjectInfo newProject(const QTemporaryDir &dir, const QString &name, const QString &backend)
{
    NQ::ProjectInfo info;
    info.name = name;
    info.projectDir = dir.filePath(name);
    info.uiBackend = backend;
    QString error;
    if (!NQ::createProjectFiles(&info, &error))
        qWarning("%s", qPrintable(error));
    return info;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// One line per record: what the generator places and where, with its tab page.
QStringList placements(const QList<NQ::DesignComponent> &records)
{
    QStringList lines;
    for (const NQ::DesignComponent &record : records) {
        lines.append(QStringLiteral("%1 type=%2 %3,%4 %5x%6 page=%7:%8 text=%9")
                         .arg(record.id)
                         .arg(record.type)
                         .arg(record.x)
                         .arg(record.y)
                         .arg(record.width)
                         .arg(record.height)
                         .arg(record.properties.value(QStringLiteral("_parentTabWidget")).toString())
                         .arg(record.properties.value(QStringLiteral("_tabPageIndex"), -1).toInt())
                         .arg(record.properties.value(QStringLiteral("text")).toString()));
    }
    return lines;
}

const CompilerWindowBuildSpec *windowOf(const ProjectBuildAssembly &assembly, const QString &file)
{
    for (const CompilerWindowBuildSpec &window : assembly.request.windows) {
        if (window.windowFile == file)
            return &window;
    }
    return nullptr;
}

} // namespace

class TestDesignBuild : public QObject
{
    Q_OBJECT

private slots:
    // Unsaved edits of the main window are built, placed as the saved file places them (a label on
    // a tab page relative to its tab widget), and the file is not read for them.
    void theFormCanvasBuildsTheMainWindowAsItsFileWould()
    {
        QTemporaryDir dir;
        NQ::ProjectInfo project = newProject(dir, QStringLiteral("表单"), QStringLiteral("win32"));
        const QString mainPath = project.projectDir + QStringLiteral("/") + project.mainWindowFile;
        const QByteArray onDisk = readBytes(mainPath);
        DesignCanvas canvas;
        canvas.resize(1100, 900);
        QVERIFY(canvas.loadFromFile(mainPath));
        ComponentWidget *button = canvas.addComponent(NQ::Button, canvas.mapFromScene(QPointF(60, 90)));
        auto *tabs = qobject_cast<TabWidgetComponent *>(canvas.addComponent(NQ::TabWidget, canvas.mapFromScene(QPointF(300, 200))));
        QVERIFY(button && tabs);
        tabs->setCurrentIndex(1);
        ComponentWidget *label = canvas.addComponent(NQ::Label, canvas.mapFromScene(tabs->scenePos() + QPointF(20, 50)));
        QVERIFY(label);
        DesignCanvas::placeInCurrentTabPage(label, tabs);
        QVERIFY(canvas.isModified());

        // The canvas names the file by another spelling of its path: still the same window. The
        // file goes back to the window without the edits.
        const QString spelled = project.projectDir + QStringLiteral("/ui/../") + project.mainWindowFile;
        QVERIFY(canvas.saveToFile(spelled));
        QCOMPARE(canvas.currentFilePath(), spelled);
        QVERIFY(writeBytes(mainPath, onDisk));
        const QList<OpenWindowRecords> open = DesignBuild::openMainWindowRecords(project, &canvas);
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first().windowFile, project.mainWindowFile);
        QCOMPARE(open.first().outputLine,
                 QStringLiteral("  主窗口使用当前设计画布中的组件（共 4 个），未保存的修改将参与编译。"));
        const ProjectBuildAssembly unsaved = assembleProjectBuild(project, open);
        QVERIFY2(unsaved.outputLines.contains(open.first().outputLine), qPrintable(unsaved.outputLines.join('\n')));
        QVERIFY2(!unsaved.outputLines.join('\n').contains(QStringLiteral("已加载")), qPrintable(unsaved.outputLines.join('\n')));
        const QStringList built = placements(windowOf(unsaved, project.mainWindowFile)->components);
        QCOMPARE(built.size(), 4);
        QVERIFY2(built.at(3).contains(QStringLiteral(" page=%1:1 ").arg(tabs->id())), qPrintable(built.join('\n')));

        // Saved, the file gives the build the same records.
        QVERIFY(canvas.saveToFile(mainPath));
        QCOMPARE(placements(windowOf(assembleProjectBuild(project), project.mainWindowFile)->components), built);
    }

    // Only the main window comes from a canvas, and only from one that shows it with components.
    void otherwiseTheWindowFileIsRead()
    {
        QTemporaryDir dir;
        NQ::ProjectInfo project = newProject(dir, QStringLiteral("其他窗口"), QStringLiteral("win32"));
        const QString second = project.projectDir + QStringLiteral("/ui/窗口2.nui");
        QVERIFY(writeBytes(second, readBytes(project.projectDir + QStringLiteral("/") + project.mainWindowFile)));
        project.windowFiles.append(QStringLiteral("ui/窗口2.nui"));
        DesignCanvas canvas;
        QVERIFY(canvas.loadFromFile(second));
        canvas.addComponent(NQ::Button, QPoint(80, 120));
        QVERIFY(DesignBuild::openMainWindowRecords(project, &canvas).isEmpty());

        QVERIFY(canvas.loadFromFile(project.projectDir + QStringLiteral("/") + project.mainWindowFile));
        canvas.clearAll();
        QVERIFY(canvas.components().isEmpty());
        QVERIFY(DesignBuild::openMainWindowRecords(project, &canvas).isEmpty());
        QVERIFY(DesignBuild::openMainWindowRecords(project, nullptr).isEmpty());
    }

    // In a self-drawn project the self-drawn canvas gives the main window, as its file would once
    // saved; a canvas without items leaves it to the file.
    void theSelfDrawnCanvasBuildsTheMainWindow()
    {
        QTemporaryDir dir;
        const NQ::ProjectInfo project = newProject(dir, QStringLiteral("自绘"), QStringLiteral("nqwin"));
        const QString mainPath = project.projectDir + QStringLiteral("/") + project.mainWindowFile;
        NQWinDesignCanvas canvas;
        QVERIFY(canvas.loadFromFile(mainPath));
        const int before = canvas.components().size();
        QVERIFY(canvas.addComponent(1, QPointF(40, 60), true));
        const QList<OpenWindowRecords> open = DesignBuild::openMainWindowRecords(project, &canvas);
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first().components.size(), before + 1);
        QCOMPARE(open.first().outputLine,
                 QStringLiteral("  NQ窗口：使用当前自绘设计画布中的组件（共 %1 个），未保存的修改将参与编译。").arg(before + 1));
        const QStringList built = placements(windowOf(assembleProjectBuild(project, open), project.mainWindowFile)->components);

        QVERIFY(canvas.saveToFile(mainPath));
        QCOMPARE(placements(windowOf(assembleProjectBuild(project), project.mainWindowFile)->components), built);

        // Under another back end the self-drawn canvas is not consulted.
        NQ::ProjectInfo other = project;
        other.uiBackend = QStringLiteral("win32");
        QVERIFY(DesignBuild::openMainWindowRecords(other, &canvas).isEmpty());
        canvas.clear();
        QVERIFY(DesignBuild::openMainWindowRecords(project, &canvas).isEmpty());
    }

    // Without a project the form canvas is the program's window once it shows a file or was
    // edited; the untouched canvas leaves a lone program windowless.
    void aLoneProgramTakesTheCanvasOnlyWhenItWasDesigned()
    {
        DesignCanvas canvas;
        QVERIFY(DesignBuild::formDesignerComponents(nullptr).isEmpty());
        canvas.addComponent(NQ::Window, QPoint(10, 10));
        canvas.setModified(false);
        QVERIFY(DesignBuild::formDesignerComponents(&canvas).isEmpty());
        canvas.addComponent(NQ::Button, QPoint(80, 120));
        QCOMPARE(placements(DesignBuild::formDesignerComponents(&canvas)).size(), 2);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("单文件.nui"));
        QVERIFY(canvas.saveToFile(path));
        QVERIFY(!canvas.isModified());
        QCOMPARE(DesignBuild::formDesignerComponents(&canvas).size(), 2);
    }

    // A skin is written before a build only in a DuiLib project, and only when the user changed
    // it; an untouched skin stays as it is, also without a "size" of its own.
    void aSkinIsWrittenOnlyWhenItChanged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("主窗口.xml"));
        const QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- 我的注释 -->\n"
                                "<Window size=\"300, 200\">\n  <VerticalLayout>\n    <Button name=\"甲\" />\n"
                                "  </VerticalLayout>\n</Window>\n";
        QVERIFY(writeBytes(path, text));
        DuilibDesignCanvas skin;
        QVERIFY(skin.loadFromFile(path));
        QVERIFY(!skin.isModified());
        QCOMPARE(skin.rootElement()->size().toSize(), QSize(300, 200));
        QVERIFY(!DesignBuild::skinNeedsSaving(QStringLiteral("nqui"), &skin));
        QVERIFY(!DesignBuild::skinNeedsSaving(QStringLiteral("nqui"), nullptr));

        skin.markModified();
        QVERIFY(DesignBuild::skinNeedsSaving(QStringLiteral("nqui"), &skin));
        for (const char *backend : {"win32", "nqwin", "wxwidgets", ""})
            QVERIFY2(!DesignBuild::skinNeedsSaving(QString::fromLatin1(backend), &skin), backend);
        QCOMPARE(readBytes(path), text);

        // The root resized: its shown size goes into "size".
        skin.rootElement()->resize(420, 260);
        QVERIFY(DesignBuild::saveSkin(&skin));
        QVERIFY(!skin.isModified());
        QCOMPARE(skin.rootElement()->attribute(QStringLiteral("size")), QStringLiteral("420,260"));
        QVERIFY(readBytes(path).contains("size=\"420,260\""));
        QVERIFY(!DesignBuild::skinNeedsSaving(QStringLiteral("nqui"), &skin));

        const QByteArray sizeless = "<Window>\n  <Button name=\"甲\" />\n</Window>\n";
        QVERIFY(writeBytes(path, sizeless));
        QVERIFY(skin.loadFromFile(path));
        QVERIFY(!DesignBuild::skinNeedsSaving(QStringLiteral("nqui"), &skin));
    }

    // In the window: Build with a button dropped on the unsaved main window builds the canvas's
    // components and saves the window file first.
    void theWindowBuildsTheUnsavedCanvas()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
        clearStore();
        const NQ::ProjectInfo project = newProject(dir, QStringLiteral("窗口里"), QStringLiteral("win32"));
        const std::unique_ptr<MainWindow> window = windowWith(project);
        QVERIFY(window);
        window->centralTabs()->setCurrentIndex(1);
        DesignCanvas *canvas = window->designCanvas();
        QCOMPARE(QFileInfo(canvas->currentFilePath()).fileName(), QStringLiteral("主窗口.nui"));
        QVERIFY(CanvasFixture::drop(*canvas, NQ::Button, canvas->clientAreaRect().topLeft() + QPointF(40, 40)));
        QVERIFY(canvas->isModified());
        window->buildAction()->trigger();
        QVERIFY(window->isBuilding());
        const QString output = compileText(window.get());
        QVERIFY2(output.contains(QStringLiteral("  主窗口使用当前设计画布中的组件（共 2 个），未保存的修改将参与编译。")), qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("已加载")), qPrintable(output));
        QVERIFY(!canvas->isModified());
        QVERIFY(readBytes(project.projectDir + QStringLiteral("/ui/主窗口.nui")).contains("按钮1"));
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBuilding(), 120000);
    }

    // In the window: a build of a DuiLib project leaves an untouched skin as it is; an edited
    // skin is written, its comments kept.
    void theWindowLeavesAnUntouchedSkinAlone()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
        clearStore();
        const NQ::ProjectInfo project = newProject(dir, QStringLiteral("皮肤"), QStringLiteral("nqui"));
        const QString skinPath = project.projectDir + QLatin1Char('/') + project.mainWindowFile;
        QByteArray skinText = readBytes(skinPath);
        QVERIFY(skinText.contains("<Window"));
        skinText.replace("<Window", "<!-- 用户的注释 -->\n<Window");
        QVERIFY(writeBytes(skinPath, skinText));
        const std::unique_ptr<MainWindow> window = windowWith(project);
        QVERIFY(window);
        DuilibDesignCanvas *skin = window->duilibCanvas();
        QVERIFY(skin->rootElement());
        QCOMPARE(QFileInfo(skin->currentFile()).fileName(), QFileInfo(skinPath).fileName());

        window->onBuild();
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBuilding(), 120000);
        QCOMPARE(readBytes(skinPath), skinText);

        skin->markModified();
        window->onBuild();
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBuilding(), 120000);
        QVERIFY(!skin->isModified());
        // Written as the user left it: the comment stays.
        QVERIFY(readBytes(skinPath).contains("用户的注释"));
    }

    void anyModifiedDesignerIsDirty()
    {
        DesignCanvas form;
        NQWinDesignCanvas selfDrawn;
        DuilibDesignCanvas skin;
        QVERIFY(!DesignBuild::designersModified({}));
        form.setModified(false);
        selfDrawn.setModified(false);
        QVERIFY(!DesignBuild::designersModified({&form, &selfDrawn, &skin}));
        form.setModified(true);
        QVERIFY(DesignBuild::designersModified({&form}));
        form.setModified(false);
        selfDrawn.setModified(true);
        QVERIFY(DesignBuild::designersModified({&form, &selfDrawn, &skin}));
        selfDrawn.setModified(false);
        skin.markModified();
        QVERIFY(DesignBuild::designersModified({&form, &selfDrawn, &skin}));
    }
};

QTEST_MAIN(TestDesignBuild)
#include "tst_designbuild.moc"
