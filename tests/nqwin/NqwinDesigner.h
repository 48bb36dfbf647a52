/*
 * Puts the toolbox, the canvas and the property panel into one splitter and connects them, so that
 * the canvas's selection decides what the panel edits. The three parts are public for callers that
 * load files or place items directly. They end up with Qt parents, so destroying this widget
 * destroys them as well.
 */
#pragma once

#include "NQWinComponentWidget.h"
#include "NQWinDesignCanvas.h"
#include "NQWinPropertyPanel.h"
#include "NQWinToolBox.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QSplitter>
#include <QWidget>

// The self-drawn designer as the main window wires it: the toolbox beside the canvas, the
// property panel bound to the first selected item, a toolbox double-click placing an item at a
// free spot, and Ctrl+S committing the panel's edits before the canvas saves.
class NqwinDesigner : public QWidget
{
public:
    NqwinDesigner()
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *splitter = new QSplitter(this);
        toolBox = new NQWinToolBox;
        canvas = new NQWinDesignCanvas;
        panel = new NQWinPropertyPanel(canvas);
        splitter->addWidget(toolBox);
        splitter->addWidget(canvas);
        splitter->addWidget(panel);
        // The widths add up to 1500; the splitter shares out another total in the same proportion.
        splitter->setSizes({200, 820, 480});
        layout->addWidget(splitter);
        setStyleSheet(QStringLiteral("NqwinDesigner, QSplitter { background: #1e1e1e; }"));

        QObject::connect(canvas, &NQWinDesignCanvas::selectionChanged, panel, [this] { bindSelection(); });
        QObject::connect(canvas, &NQWinDesignCanvas::openPropertiesRequested, panel, [this] {
            bindSelection();
            panel->setFocus();
        });
        QObject::connect(toolBox, &NQWinToolBox::componentDoubleClicked, canvas,
                         [this](NQWinControlType kind) {
                             // The spot is relative to the window item, which the true below tells
                             // addComponent. No item may come back, and then the selection stays
                             // as it was.
                             const QPointF spot = canvas->findFreePosition(kind);
                             if (NQWinComponentWidget *item = canvas->addComponent(kind, spot, true))
                                 canvas->selectComponent(item, false);
                         },
                         Qt::UniqueConnection);
        auto *save = new QShortcut(QKeySequence::Save, this);
        QObject::connect(save, &QShortcut::activated, canvas, [this] {
            panel->syncToTarget();
            canvas->save();
        });
    }

    NQWinToolBox *toolBox = nullptr;
    NQWinDesignCanvas *canvas = nullptr;
    NQWinPropertyPanel *panel = nullptr;

private:
    // With several items selected the panel edits the first in the selection's order. An empty
    // selection must clear the target, or the panel would go on editing an item that is no longer
    // selected.
    void bindSelection()
    {
        const QList<NQWinComponentWidget *> selection = canvas->selection();
        if (selection.isEmpty())
            panel->clearTarget();
        else
            panel->setTarget(selection.first());
    }
};
