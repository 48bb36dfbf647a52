#pragma once

#include "DesignComponent.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

// The build records of self-drawn (".nqwin") windows, made without any window: the compiler reads
// window files with these, and the self-drawn designer's canvas forwards to them, so what the
// canvas saves is what a build reads.
namespace NQ {

// A coordinate or size of a window-file entry: any number, rounded to the nearest whole pixel
// (23.5 is 24, not 0); fallback when the value is no finite number.
int nqwinWholeNumber(const QJsonValue &value, int fallback = 0);

// The component type of a self-drawn kind (0 window ... 6 text area); None for any other value.
int nqwinComponentType(int nqwinKind);

// The records of a ".nqwin" file object, in file order: one per "components" entry whose
// "_nqwin_type" is present and not negative (a kind above 6 gives a record of type None). Each
// record carries its self-drawn kind as the property "_nqwin_type"; the first window record also
// carries the file's "coordSpace" as "_nqwin_coordSpace".
QList<DesignComponent> nqwinComponentsFromJson(const QJsonObject &file);

// Makes positions relative to the first window record, which moves to (0, 0); positions that are
// already window-local ("_nqwin_coordSpace" "local") stay. Removes "_nqwin_coordSpace". A list
// without a window is left as it is.
void normalizeNqwinCoordSpace(QList<DesignComponent> &records);

// normalizeNqwinCoordSpace, then adds the properties the generator relies on where a record lacks
// them; a property that is present is never changed.
void applyNqwinBuildDefaults(QList<DesignComponent> &records);

} // namespace NQ
