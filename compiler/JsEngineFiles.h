#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// Where the files of a JavaScript engine root are, shared by both tool-chain drivers: the header
// folder, the engine sources compiled into a program, their object names and the places where a
// prebuilt import library is looked for.

// The folder to pass as include folder: the root when it holds "quickjs.h", else its "include"
// folder when that holds the header, else the root (the compiler then names the missing header).
QString findQuickJsInclude(const QString &root);

// Native paths of the candidate import libraries, in search order, each once.
QStringList findQuickJsLibrary(const QString &root);

// The root when "quickjs.c" or "duktape.c" lies in it, else root/source.
QString quickJsSourceFolder(const QString &root);

// The engine sources that exist, as full paths in compile order: "duktape.c" alone when the
// source folder holds it, else the QuickJS files.
QStringList quickJsSources(const QString &root);

// "qjs_" + the source's base name + ".obj".
QString quickJsObjectName(const QString &source);

// Writes the one compile line of the engine sources into an MSVC batch file and returns the
// object names it produces; nothing is written and the list is empty when no source exists.
// compilePrefix starts every compile line of that batch file.
QStringList compileQuickJsSources(QTextStream &batch, const QString &compilePrefix, const QString &root);

// Copies the DLLs of a prebuilt engine beside the program (from root/lib/quickjs, root/lib,
// root/runtime, root and root/bin); "libquickjs.dll" is also copied as "quickjs.dll". Returns the
// number of files copied.
int copyJsEngineDlls(const QString &root, const QString &executableFolder);
