#pragma once

#include <QString>
#include <QStringList>

namespace NQ {

// The classes a project declares in its class files (*.npp) and source files (*.nc), the files
// the class pre-scan reads, sorted by name. The editors treat these names as constructors.
QStringList projectClassNames(const QString &projectPath);

} // namespace NQ
