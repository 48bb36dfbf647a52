#pragma once

#include <QString>
#include <QStringList>

// Where the JavaScript engine of a program is, inside the engine root a build chose: its header
// folder, the C sources compiled into the program (Duktape's single file, else QuickJS's files),
// their object names and the import libraries of a prebuilt engine. Both tool-chain drivers use
// these rules.
namespace EngineSources {

// The root itself when it holds "quickjs.c" or "duktape.c", else its "source" folder.
QString sourceFolder(const QString &root);
// Full paths of the engine sources that exist, in compile order.
QStringList sources(const QString &root);
// "Duktape" when the sources are Duktape's, else "QuickJS".
QString engineName(const QString &root);
// "qjs_" + the source's name without its last suffix + ".obj".
QString objectName(const QString &sourcePath);
// The folder to pass as include folder.
QString includeFolder(const QString &root);
// Native paths of candidate import libraries, in search order, without duplicates.
QStringList importLibraries(const QString &root);

// The batch line that compiles every engine source in one compiler call, starting with prefix
// (the batch's compile prefix); its object names in objects. Empty when no source exists.
QString batchCompileLine(const QString &prefix, const QString &root, QStringList *objects);

} // namespace EngineSources
