#pragma once

#include "DesignComponent.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace NQ {

// The pages of one tab widget of a ".nui" file, as its "tabData" member holds them.
struct UiTabPages
{
    QString tabWidgetId;
    int tabCount = 2;
    int currentIndex = 0;
    QStringList titles;
    QMap<int, QStringList> pageChildren;  // page index to the ids of the components on it
};

// One designed window as a ".nui" file stores it: the canvas size, the component records in file
// order, and the pages of its tab widgets. The form designer and the compiler read the same data.
struct UiDocument
{
    int canvasWidth = 800;
    int canvasHeight = 600;
    QList<DesignComponent> components;
    QList<UiTabPages> tabWidgets;
    // What the reader left out to keep the document whole, one line each, in the system's words:
    // a layout or a tab page that would hold a component lying within that component.
    QStringList corrections;
};

// Reads the JSON text of a ".nui" file. Missing or mistyped members take their defaults; a
// component of a kind the designer does not know is dropped. The pages of an id are those of its
// first component, when that is a tab widget (others' are dropped, with a line in `corrections`);
// a page entry naming no component or its own tab widget is dropped, and a component listed on a
// page gets that page as its keys. A "_parentLayout" naming an id that several windows or layouts
// bear names none of them and is dropped, with a line in `corrections`.
// A "_parentLayout" or a tab page that would make a component a child of itself or of one of its
// own descendants (whatever the ids: duplicates name every component that bears them) is dropped,
// in file order, with a line in `corrections`: the component leaves that layout or page. False,
// with the reason in `error`, when the text is no JSON, no JSON object, or its "components" is no
// array.
bool readUiDocument(const QByteArray &json, UiDocument *document, QString *error);

// The text of a ".nui" file: indented JSON (four blanks), members in code-point order, components
// in list order. Property values are written as the JSON value type takes them (invalid as null,
// anything else it cannot take as its text), so colours and fonts come as texts. A component on a
// tab page carries its page ("_parentTabWidget", "_tabPageIndex") and "parentId"; a tab widget
// whose id `tabWidgets` names gets "tabData".
QByteArray writeUiDocument(const UiDocument &document);

// The records of a window as the generator takes them: the file and the designer hold scene
// positions, the generator places a tab page's control relative to its tab widget. Each page
// child (a non-empty "_parentTabWidget" naming a tab widget of the list) loses its tab widget's
// stored position; nested tab widgets are measured by their stored positions too.
QList<DesignComponent> tabRelativePositions(const QList<DesignComponent> &components);

} // namespace NQ
