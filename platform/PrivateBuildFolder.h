#pragma once

#include <QString>

// The folder of a project's intermediate build files, private to the user: under the temporary
// folder, in a folder of the user's own (mode 0700) that nobody else can have prepared, one
// sub-folder per key (a project or source path). Empty when such a folder cannot be had.
QString privateBuildFolder(const QString &key);

// The user's own folder that holds every private build folder; empty when it cannot be had.
QString privateBuildRoot();
