#pragma once

#include <QString>

// The folder of a project's intermediate build files, private to the user: under the temporary
// folder, in a folder of the user's own (mode 0700) that nobody else can have prepared, one
// sub-folder per key (a project or source path). When the temporary folder's one is taken (a link,
// another user's folder) the user's cache folder holds it instead, so nobody else can block
// builds. Empty when no such folder can be had; problem, when given, then or on the fall-back says
// which folder was refused and why.
QString privateBuildFolder(const QString &key, QString *problem = nullptr);

// The user's own folder that holds every private build folder; empty when it cannot be had.
QString privateBuildRoot(QString *problem = nullptr);
