#pragma once

#include <QString>
#include <QStringList>

// One command of a standard-library module. The first eight fields are those of CommandInfo, in
// the same order and with the same meaning. A default record (every field empty) is what the
// lookups answer for a name that is no library command.
struct StdlibCommandInfo
{
    QString name;
    QString category;     // empty in the file: the module's category
    QString description;
    QString syntax;
    QString example;
    QString note;
    QString returnType;   // a Narvo type word or a class name
    QStringList parameters;

    QString cppFunction;  // never empty once loaded: explicit, else cppClass, else "NQ_" + name
    QString module;       // name of the module that declared the command
    QString type;         // "method", "property", "class", or empty for a plain command
    QString memberOf;     // for a method or property: its class
    QString cppClass;     // for a class: the C++ class that implements it
};
