#pragma once

#include <QSet>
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
// The program with its runtime part (the rows its component kinds chose) replaced by the whole
// runtime, every family, the layout kit and none of the stubs that stand in for one: the runtime
// unit of a split build is then one text for programs of any controls and layout, and one
// compiled object (prepared ahead, or made by the first program) serves them all, its link-once
// sections leaving out what a program does not reach. The program as it is when its runtime part is not found in it, or when
// the families call a framework function nothing defines.
QString withWholeRuntime(const QString &program, const QSet<int> &usedKinds);
// Adds "#include <memory>" when the program uses shared pointers without it.
QString ensureMemoryInclude(const QString &code);
// Declarations of the context-menu runtime, inserted at position when searchText (or text, when
// searchText is empty) uses it and text does not have them yet.
QString insertContextMenuDeclarations(int position, const QString &searchText, const QString &text);
// For protected sources: runs of three or more line feeds become two, and blanks and tabs before
// a line feed go.
QString squeezeBlankLines(const QString &text);
