// Measures the self-drawn designer offscreen on a window of many controls:
// QT_QPA_PLATFORM=offscreen nqwin_bench [CONTROLS] (default 500). Reports saving and loading the
// window file, one drag step with the repaint of the view (mean over 100 steps), and undoing and
// redoing 1,000 moves; with the property panel bound, undoing and redoing 1,000 property changes
// and binding the panel to an item; the grid repainted at zoom 0.1 on a 1920 x 1080 view. The
// goals for 500 controls: load and save within 200 ms each, a drag step within one frame (16 ms),
// undo and redo of 1,000 moves within 200 ms, of 1,000 property changes within 1 s, binding
// within 5 ms, the grid repaint within one frame.
#include "CanvasBench.h"
#include "NQWinComponentWidget.h"
#include "NQWinDesignCanvas.h"
#include "NQWinPropertyPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWheelEvent>

#include <cstdio>

using CanvasBench::report;

int main(int argc, char **argv)
{
    // The save trace goes to a test folder, not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const int controls = argc > 1 ? qMax(1, atoi(argv[1])) : 500;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.nqwin"));

    NQWinDesignCanvas canvas;
    canvas.resize(1280, 900);
    canvas.show();
    for (int i = 0; i < controls; ++i) {
        const int kind = 1 + i % 6;
        NQWinComponentWidget *item = canvas.addComponent(kind, QPointF(20 + (i % 25) * 60, 60 + (i / 25) * 50), true);
        item->eventHandlers().insert(QStringLiteral("单击"), item->id() + QStringLiteral("_单击"));
    }
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    if (!canvas.saveToFile(file)) {
        std::fprintf(stderr, "save failed\n");
        return 1;
    }
    report("save", timer.nsecsElapsed() / 1e6, 200);

    NQWinDesignCanvas loaded;
    loaded.resize(1280, 900);
    loaded.show();
    timer.restart();
    if (!loaded.loadFromFile(file)) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    report("load", timer.nsecsElapsed() / 1e6, 200);
    QApplication::processEvents();

    NQWinComponentWidget *dragged = loaded.components().at(1);
    report("drag step with repaint", CanvasBench::meanDragStep(&loaded, dragged->mapToScene(QPointF(10, 10))), 16);

    const QList<NQWinComponentWidget *> items = loaded.components();
    for (int i = 0; i < 1000; ++i) {
        NQWinComponentWidget *item = items.at(1 + i % (items.size() - 1));
        loaded.setComponentGeometry(item, item->pos() + QPointF(i % 2 ? 10 : -10, 0), item->size());
    }
    QUndoStack *stack = loaded.undoStack();
    timer.restart();
    while (stack->canUndo())
        stack->undo();
    while (stack->canRedo())
        stack->redo();
    report("undo and redo of 1,000 moves", timer.nsecsElapsed() / 1e6, 200);

    // The panel bound to a label: every undo and redo of a property refreshes it.
    NQWinPropertyPanel panel(&loaded);
    panel.show();
    NQWinComponentWidget *label = nullptr;
    for (NQWinComponentWidget *item : items) {
        if (item->kind() == NQWin::Label)
            label = item;
    }
    const int bindings = 100;
    timer.restart();
    for (int i = 0; i < bindings; ++i) {
        panel.setTarget(i % 2 ? label : items.at(1));
        // The rows shown and hidden are laid out and painted by the event loop.
        QApplication::processEvents();
    }
    report("binding the panel, laid out (mean)", timer.nsecsElapsed() / 1e6 / bindings, 5);
    panel.setTarget(label);
    stack->clear();
    for (int i = 0; i < 1000; ++i)
        loaded.pushPropertyCommand(label, QStringLiteral("text"), label->componentProperty(QStringLiteral("text")),
                                   QStringLiteral("文本%1").arg(i));
    timer.restart();
    while (stack->canUndo())
        stack->undo();
    while (stack->canRedo())
        stack->redo();
    report("undo and redo of 1,000 properties", timer.nsecsElapsed() / 1e6, 1000);

    // The whole view repainted at the smallest zoom, where the grid has the most dots.
    NQWinDesignCanvas grid;
    grid.resize(1920, 1080);
    grid.show();
    QApplication::processEvents();
    for (int i = 0; i < 40; ++i) {
        QWheelEvent wheel(QPointF(960, 540), grid.viewport()->mapToGlobal(QPoint(960, 540)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &wheel);
    }
    grid.viewport()->repaint();
    const int repaints = 20;
    timer.restart();
    for (int i = 0; i < repaints; ++i)
        grid.viewport()->repaint();
    report("grid repaint at zoom 0.1", timer.nsecsElapsed() / 1e6 / repaints, 16);
    return 0;
}
