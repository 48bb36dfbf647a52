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
};

// Reads the JSON text of a ".nui" file. Missing or mistyped members take their defaults; a
// component of a kind the designer does not know is dropped. False, with the reason in `error`,
// when the text is no JSON.
bool readUiDocument(const QByteArray &json, UiDocument *document, QString *error);

} // namespace NQ
