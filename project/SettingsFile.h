#pragma once

#include <QSettings>
#include <QString>

namespace NQ {

// Writes the settings' changes to their file, whole or not at all. QSettings' own writer replaces
// the file even when its last buffered bytes never reached the disk (a full disk empties it and
// reports no error), so what it wrote is read back; when that is not what the settings hold, the
// old file, kept under a second name meanwhile, is put back. False with why in error (the path and
// the reason, in the system's words) when the file keeps its old content. A store that failed once
// saves again: only the file says whether this save failed.
bool syncSettingsFile(QSettings &settings, QString *error);

} // namespace NQ
