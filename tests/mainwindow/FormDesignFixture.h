#pragma once

#include "ComponentWidget.h"
#include "DesignCanvas.h"
#include "MainWindow.h"

#include <QCoreApplication>
#include <QTabWidget>

// The window's form designer as a user reaches it: through the code page to the design page, which
// then shows the canvas of the back end, with its window component.
struct FormDesign
{
    DesignCanvas *canvas = nullptr;
    ComponentWidget *window = nullptr;
};

inline FormDesign showFormDesigner(MainWindow *window)
{
    FormDesign design;
    design.canvas = window->designCanvas();
    for (ComponentWidget *component : design.canvas->components()) {
        if (component->componentType() == NQ::Window) {
            design.window = component;
            break;
        }
    }
    if (!design.window)
        design.window = design.canvas->addComponent(NQ::Window, QPoint());
    window->centralTabs()->setCurrentIndex(0);
    window->centralTabs()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    return design;
}

// A new component dropped at a scene point.
inline ComponentWidget *placeOnForm(DesignCanvas *canvas, NQ::ComponentType type, QPointF scenePoint)
{
    return canvas->addComponent(type, canvas->mapFromScene(scenePoint));
}
