// Measures the form designer's canvas offscreen on a window of many components:
// QT_QPA_PLATFORM=offscreen designer_bench [COMPONENTS] (default 500). Reports loading and saving
// the .nui file, one drag step with the repaint of the view (mean over 100 steps), and undoing
// 1,000 moves; showing a label (42 rows) in the property panel, as each selection does (median
// of 50); and a flex pass over the window, its components wrapping in rows (median of 20). The
// goals for 500 components: load within 200 ms, a drag step within one frame (16 ms), undo of
// 1,000 moves within 100 ms, save within 100 ms; a selection in the panel and a flex pass within
// one frame (16 ms) each.
#include "CanvasBench.h"
#include "DesignCanvas.h"
#include "DesignCanvasCommands.h"
#include "PropertyEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUndoStack>

#include <algorithm>
#include <cstdio>

using CanvasBench::report;

namespace {

// Showing a label in the panel: the rows of the earlier selection go, the label's 42 rows are
// built, laid out and painted. The median of 50 selections, in milliseconds.
double panelSelectionMedian(DesignCanvas *canvas)
{
    ComponentWidget *label = canvas->addComponent(NQ::Label, QPoint());
    PropertyEditor panel;
    panel.resize(320, 900);
    panel.show();
    QApplication::processEvents();
    QVector<double> samples;
    QElapsedTimer timer;
    for (int i = 0; i < 50; ++i) {
        timer.start();
        panel.setComponent(label);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        panel.repaint();
        samples.append(timer.nsecsElapsed() / 1e6);
    }
    panel.setComponent(nullptr);
    std::sort(samples.begin(), samples.end());
    return samples.at(samples.size() / 2);
}

// A flex pass over the window of a canvas whose components all lie in it: the window lays them
// out in wrapping rows. The median of 20 passes, in milliseconds.
double flexPassMedian(DesignCanvas *canvas)
{
    ComponentWidget *window = canvas->mainWindowComponent();
    window->setComponentProperty(QStringLiteral("flexLayout"), true);
    window->setComponentProperty(QStringLiteral("flexDirection"), QStringLiteral("水平"));
    window->setComponentProperty(QStringLiteral("flexWrap"), true);
    window->setComponentProperty(QStringLiteral("flexPadding"), 4);
    window->setComponentProperty(QStringLiteral("flexGap"), 2);
    QVector<double> samples;
    QElapsedTimer timer;
    for (int i = 0; i < 20; ++i) {
        timer.start();
        canvas->applyFlexLayouts();
        samples.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(samples.begin(), samples.end());
    return samples.at(samples.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? qMax(1, atoi(argv[1])) : 500;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.nui"));
    const NQ::ComponentType kinds[] = {NQ::Button, NQ::Label, NQ::TextBox, NQ::CheckBox, NQ::ComboBox, NQ::ProgressBar};

    DesignCanvas canvas;
    canvas.resize(1280, 900);
    canvas.show();
    canvas.addComponent(NQ::Window, QPoint());
    canvas.setCanvasSize(1500, 1300);
    for (int i = 0; i < count; ++i) {
        ComponentWidget *component = canvas.addComponent(kinds[i % 6], QPoint());
        component->setPos(20 + (i % 25) * 58, 50 + (i / 25) * 50);
        component->setEventHandlers({{QStringLiteral("单击"), component->id() + QStringLiteral("_单击")}});
    }
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!canvas.saveToFile(file, &error)) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(error));
        return 1;
    }
    report("save", timer.nsecsElapsed() / 1e6, 100);

    DesignCanvas loaded;
    loaded.resize(1280, 900);
    loaded.show();
    timer.restart();
    if (!loaded.loadFromFile(file, &error)) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(error));
        return 1;
    }
    report("load", timer.nsecsElapsed() / 1e6, 200);
    QApplication::processEvents();

    ComponentWidget *dragged = loaded.components().at(1);
    report("drag step with repaint", CanvasBench::meanDragStep(&loaded, dragged->mapToScene(QPointF(10, 10))), 16);

    // 1,000 moves as drags record them: made first, then pushed.
    const QList<ComponentWidget *> items = loaded.components();
    QUndoStack *stack = loaded.undoStack();
    for (int i = 0; i < 1000; ++i) {
        ComponentWidget *item = items.at(1 + i % (items.size() - 1));
        const QPointF from = item->scenePos();
        const QPointF to = from + QPointF(i % 2 ? 8 : -8, 0);
        item->setPos(to);
        stack->push(new MoveComponentCommand(&loaded, item, from, to));
    }
    timer.restart();
    while (stack->canUndo())
        stack->undo();
    report("undo of 1,000 moves", timer.nsecsElapsed() / 1e6, 100);
    report("panel: selecting a label", panelSelectionMedian(&loaded), 16);
    report("flex pass over the window", flexPassMedian(&canvas), 16);
    return 0;
}
