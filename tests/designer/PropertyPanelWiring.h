#pragma once

// Connects the property panel to a canvas as the main window does: a selected component is shown,
// deselecting clears the panel, an edit in the panel marks the document modified. The two never
// call each other; these connections are the only link.

#include "DesignCanvas.h"
#include "PropertyEditor.h"
#include "PropertyEditorWidget.h"

#include <QLineEdit>

inline void wirePropertyEditor(DesignCanvas *canvas, PropertyEditor *panel)
{
    QObject::connect(canvas, &DesignCanvas::componentSelected, panel, [canvas, panel](ComponentWidget *component) {
        if (!component)
            return;
        panel->setComponent(component);
        canvas->setFocus();
    });
    QObject::connect(canvas, &DesignCanvas::componentDeselected, panel, [panel] { panel->setComponent(nullptr); });
    // The panel must never hold a component the canvas has let go of (removed, or gone with a load).
    auto dropGone = [canvas, panel] {
        if (panel->component() && !canvas->components().contains(panel->component()))
            panel->setComponent(nullptr);
    };
    QObject::connect(canvas, &DesignCanvas::componentRemoved, panel, dropGone);
    QObject::connect(canvas, &DesignCanvas::uiLoaded, panel, dropGone);
    QObject::connect(panel, &PropertyEditor::propertyChanged, canvas, [canvas] { canvas->setModified(true); });
}

// The editor of a property's row in the panel, and its line edit (null when the row has none).
inline PropertyEditorWidget *editorFor(PropertyEditor &panel, const QString &key)
{
    for (PropertyEditorWidget *editor : panel.findChildren<PropertyEditorWidget *>()) {
        if (editor->descriptor().name == key)
            return editor;
    }
    return nullptr;
}

inline QLineEdit *lineFor(PropertyEditor &panel, const QString &key)
{
    PropertyEditorWidget *editor = editorFor(panel, key);
    return editor ? editor->findChild<QLineEdit *>() : nullptr;
}
