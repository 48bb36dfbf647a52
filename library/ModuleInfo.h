#pragma once

#include <QString>
#include <QStringList>

// One standard-library module: its library.json description, the names its commands.json
// declared, and the runtime source that a build pastes into the generated program.
struct ModuleInfo
{
    QString name;          // identity of the module; the key of every table
    QString displayName;   // defaults to name
    QString version;       // defaults to "1.0.0"
    QString author;
    QString description;
    QString category;      // defaults to "扩展库"; also the default category of its commands
    QStringList commandNames;  // in file order
    QString runtimeCode;       // the runtimePrepend files followed by runtime.cpp
    QStringList runtimePrepend;  // file names relative to the module folder
    QStringList linkLibs;        // without the ".lib" ending
    bool builtin = false;  // one of the modules built in as resources
    bool hidden = false;   // left out of the command-library panel and top-level completion
};
