#pragma once

#include <QDateTime>
#include <QString>

// Removes the private build folders under root that nothing has used for maxAgeDays days: the
// folders of builds ("<16 hex digits>", one per build folder) and of environment windows
// ("window-…"). Never inUse, never one whose "build.lock" another build or window holds, never a
// link, nothing else of the root (the object cache, the lone files' build folders). Returns how
// many were removed.
int pruneStalePrivateFolders(const QString &root, const QString &inUse, int maxAgeDays,
                             const QDateTime &now = QDateTime::currentDateTimeUtc());
