#pragma once

#include "SourceLineMap.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

class StdlibLoader;
class ToolchainReporter;

// Maps what a C++ tool chain prints about the generated program back to the Narvo program: the
// Narvo line behind a generated line, the command behind a generated symbol, and one Chinese
// message per error line.

// A C++ binding text (a runtime function, a method, a bare name) to the Narvo commands bound to it.
using CppBindingTable = QHash<QString, QStringList>;

void addCppBinding(CppBindingTable *table, const QString &binding, const QString &name);
// The table of the library's commands and of the built-in command list at builtinListPath.
CppBindingTable buildCppBindingTable(const StdlibLoader &loader, const QString &builtinListPath);

// The generator escapes a non-ASCII identifier as groups "_uXXXX" (or "uXXXX"); this undoes it.
// Anything else in the name gives an empty text.
QString decodeUnicodeEscapes(const QString &name);
bool isInternalIdentifier(const QString &name);
QString extractQuotedName(const QString &line);
QString normalizeCppSymbol(const QString &symbol);
QString lookupCommandName(const CppBindingTable &table, const QString &symbol);
QString commandNameInLine(const CppBindingTable &table, const QString &line);
QString commandNameInLineLoose(const CppBindingTable &table, const QString &line);

// Reads the output of one build's tool processes, chunk by chunk, and reports through a
// reporter. A chunk's unfinished last line waits for the next chunk.
class ToolchainOutputParser
{
public:
    // Which tool chain prints: GCC lines are told by their "file:line:col: error:" head and the
    // linker's "undefined reference to"; MSVC lines by the word "error" or "warning".
    enum class Dialect { Gcc, Msvc };

    ToolchainOutputParser(Dialect dialect, const CppBindingTable &table, const QString &generatedSourcePath,
                          const SourceLineMap &lineMap, ToolchainReporter &reporter);

    void feed(const QString &chunk);
    // Handles a last line without line feed.
    void flush();
    // The end of the tool process: with a non-zero exit code and no error line reported, the
    // generic failure message.
    void processFinished(int exitCode);

    int errorCount() const { return m_errorCount; }
    // The Narvo (merged-source) line of a line of the generated main file; 0 when it has none.
    int mapGeneratedLine(int line);

private:
    void handleLine(const QString &line);
    void handleError(const QString &line, const QString &file, int position);
    // The message of the first rule that knows the line; empty when none does.
    QString errorMessage(const QString &line, int reportedLine) const;
    // The message of a line no rule knows: the compiler's code, if any, and the Narvo line.
    static QString genericErrorMessage(const QString &line, int reportedLine);

    Dialect m_dialect;
    const CppBindingTable &m_table;
    QString m_generatedSourcePath;
    const SourceLineMap &m_lineMap;
    ToolchainReporter &m_reporter;
    QString m_pending;
    QMap<int, int> m_markers;
    bool m_markersRead = false;
    int m_errorCount = 0;
    bool m_rawLineShown = false;
};
