// The form designer's canvas with its palette and its property panel in a window, wired as the
// main window wires them, to try them by hand and to take pictures of them:
// form_designer [FILE.nui] [--select ID] [--shot OUT.png]
// Without FILE it starts with a main window; --select selects a component (the panel shows it);
// with --shot it saves a picture of the window and exits (run offscreen:
// QT_QPA_PLATFORM=offscreen build/tests/designer/form_designer --shot a.png).

#include "DesignCanvas.h"
#include "DesignerFonts.h"
#include "PropertyPanelWiring.h"
#include "ToolBox.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextStream>
#include <QUndoStack>

// Returns 2 when the file cannot be loaded, the component to select does not exist or the picture
// cannot be written; otherwise 0 after a picture, or the event loop's own result.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    registerDesignerFontSubstitutes();
    QString file, shot, selected;
    // QApplication has already taken out the options Qt knows itself, such as -platform; mid(1)
    // drops the program's name.
    const QStringList arguments = app.arguments().mid(1);
    // An option counts when a value follows it, and ++i steps over that value. Any other argument
    // is the file, and the last one wins.
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--shot") && i + 1 < arguments.size())
            shot = arguments.at(++i);
        else if (arguments.at(i) == QLatin1String("--select") && i + 1 < arguments.size())
            selected = arguments.at(++i);
        else
            file = arguments.at(i);
    }

    QMainWindow window;
    auto *canvas = new DesignCanvas(&window);
    window.setCentralWidget(canvas);
    window.resize(1100, 800);
    auto *propertyDock = new QDockWidget(QStringLiteral("属性"), &window);
    // Made without a parent: the dock takes ownership in setWidget, as the other dock does with
    // the palette.
    auto *propertyEditor = new PropertyEditor;
    propertyDock->setWidget(propertyEditor);
    propertyDock->setMinimumWidth(300);
    window.addDockWidget(Qt::RightDockWidgetArea, propertyDock);
    // Connected before anything is loaded or selected below, so that the panel hears of a
    // component chosen with --select.
    wirePropertyEditor(canvas, propertyEditor);
    // Components come from the palette by drag and drop only.
    auto *paletteDock = new QDockWidget(QStringLiteral("组件"), &window);
    auto *palette = new ToolBox;
    palette->populateComponents();
    palette->treeWidget()->collapseAll();
    paletteDock->setWidget(palette);
    paletteDock->setMinimumWidth(180);
    window.addDockWidget(Qt::LeftDockWidgetArea, paletteDock);
    auto *status = new QLabel(&window);
    window.statusBar()->addWidget(status);

    // Gives for example "a.nui * - 窗体设计器" while a.nui has unsaved changes. The lambda refers to
    // main's own variables, which last as long as the event loop runs.
    const auto updateTitle = [&] {
        const QString name = canvas->currentFilePath().isEmpty() ? QStringLiteral("未命名") : QFileInfo(canvas->currentFilePath()).fileName();
        window.setWindowTitle(name + (canvas->isModified() ? QStringLiteral(" *") : QString()) + QStringLiteral(" - 窗体设计器"));
    };
    QObject::connect(canvas, &DesignCanvas::modificationChanged, &window, updateTitle);
    QObject::connect(canvas, &DesignCanvas::uiLoaded, &window, updateTitle);
    // Shows the ids of the selected components, or the number of all components when nothing is
    // selected.
    const auto updateStatus = [&] {
        QStringList names;
        for (ComponentWidget *component : canvas->selectedComponents())
            names.append(component->id());
        status->setText(names.isEmpty() ? QStringLiteral("%1 个组件").arg(canvas->components().size()) : names.join(QStringLiteral("、")));
    };
    QObject::connect(canvas, &DesignCanvas::selectionChanged, &window, updateStatus);
    QObject::connect(canvas, &DesignCanvas::uiLoaded, &window, updateStatus);
    QObject::connect(canvas, &DesignCanvas::componentAdded, &window, updateStatus);
    QObject::connect(canvas, &DesignCanvas::componentRemoved, &window, updateStatus);

    QMenu *fileMenu = window.menuBar()->addMenu(QStringLiteral("文件"));
    QAction *saveAction = fileMenu->addAction(QStringLiteral("保存"));
    saveAction->setShortcut(QKeySequence::Save);
    // Saves to the path the canvas already has. A document started without FILE has none, so the
    // save fails; the error stays in the status bar until the next updateStatus replaces it.
    QObject::connect(saveAction, &QAction::triggered, canvas, [&] {
        QString error;
        if (!canvas->save(&error))
            status->setText(error);
    });
    QMenu *editMenu = window.menuBar()->addMenu(QStringLiteral("编辑"));
    // Actions made by the undo stack enable and disable themselves as the stack changes, so no
    // connection is needed here.
    editMenu->addAction(canvas->undoStack()->createUndoAction(&window, QStringLiteral("撤销")));
    editMenu->addAction(canvas->undoStack()->createRedoAction(&window, QStringLiteral("重做")));
    QMenu *addMenu = window.menuBar()->addMenu(QStringLiteral("添加"));
    for (NQ::ComponentType type : {NQ::Button, NQ::Label, NQ::TextBox, NQ::CheckBox, NQ::TabWidget, NQ::ListBox,
                                   NQ::HorizontalLayout, NQ::VerticalLayout, NQ::Window}) {
        QAction *action = addMenu->addAction(NQ::componentTypeWord(type));
        // The type is captured by value, because the loop variable is gone by the time the action
        // is triggered. The component goes to the middle of the visible part of the canvas, given
        // in view coordinates.
        QObject::connect(action, &QAction::triggered, canvas, [canvas, type] {
            canvas->addComponent(type, canvas->viewport()->rect().center());
        });
    }

    if (!file.isEmpty()) {
        QString error;
        if (!canvas->loadFromFile(file, &error)) {
            QTextStream(stderr) << "form_designer: " << error << '\n';
            return 2;
        }
    } else {
        // The starting window is not a change by the user, so the flag is cleared and the title
        // begins without an asterisk.
        canvas->addComponent(NQ::Window, QPoint());
        canvas->setModified(false);
    }
    // Comes after the load, since the id is looked up among the components now on the canvas.
    if (!selected.isEmpty()) {
        ComponentWidget *component = canvas->componentById(selected);
        if (!component) {
            QTextStream(stderr) << "form_designer: no component " << selected << '\n';
            return 2;
        }
        canvas->selectComponent(component, false);
    }
    // Called once directly, because the steps above need not have sent a signal that sets the
    // title.
    updateTitle();
    window.show();
    if (shot.isEmpty())
        return app.exec();
    // Lets the events that showing the window has queued, layout among them, run before the
    // picture is taken.
    app.processEvents();
    if (!window.grab().save(shot)) {
        QTextStream(stderr) << "form_designer: cannot write " << shot << '\n';
        return 2;
    }
    // The path goes to standard output and the errors go to standard error, so a script can read
    // the name of the picture.
    QTextStream(stdout) << shot << '\n';
    return 0;
}
