#pragma once

#include <QString>
#include <QStringList>

// The text passes between generation and writing: each takes the generated C++ program as plain
// text and returns it changed; none of them parses C++.

// Length of the leading run of blank, comment and preprocessor lines; everything between an
// opening "#if"/"#ifdef"/"#ifndef" and its "#endif" belongs to the run.
int pchPrefixLength(const QString &text);
// Whether the file includes "pch.h" within its first 32 KiB (after a byte-order mark).
bool hasPchInclude(const QString &path);

// Early placeholder structs for the user classes, so that a use before the class definition
// compiles. generatorPlaceholders is the generator's own list; without one the placeholders are
// made from the NQ_User_*_t names of the text.
QString insertClassPlaceholders(const QString &code, const QString &generatorPlaceholders);
// The warnings for functions of libraries that are no longer shipped.
QStringList removedLibraryNotices(const QString &code);
// The text without "//" and "/* */" comments.
QString withoutComments(const QString &code);
// Whether the program (comments left out) uses the JavaScript engine class.
bool usesJsEngine(const QString &code);
// Empty definitions of the framework functions the program calls but nothing declares.
QString frameworkStubs(const QString &code);
// The runtime library text placed after the program's base types, or before its entry point.
// The text is unchanged when it has no place for it or the runtime is empty.
QString insertRuntimeText(const QString &code, const QString &runtime);
// Adds "#include <memory>" when the program uses shared pointers without it.
QString ensureMemoryInclude(const QString &code);
// Declarations of the context-menu runtime, inserted at position when searchText (or text, when
// searchText is empty) uses it and text does not have them yet.
QString insertContextMenuDeclarations(int position, const QString &searchText, const QString &text);
// For protected sources: runs of three or more line feeds become two, and blanks and tabs before
// a line feed go.
QString squeezeBlankLines(const QString &text);
