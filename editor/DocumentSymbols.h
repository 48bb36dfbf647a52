#pragma once

// The editor's light-weight picture of the Narvo text being edited, read line by line without the
// language front end: the functions it declares with their parameter descriptors, the variables
// it declares at top level, and the parameters and locals of each function.
//
// Each line is read once into a small record that depends on its text alone; a scan then only
// walks the records with the brace depth. Unchanged lines keep their records between scans, so a
// keystroke reads one new line, not the whole document, and the result is that of a full scan.

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

struct DocumentSymbols
{
    QStringList variables;                      // declared outside any function body
    QStringList functions;                      // every function header, each once
    QMap<QString, QStringList> functionLocals;  // parameters and body declarations
    QMap<QString, QStringList> functionParams;  // "整数 a", "[整数 b = 1]"
};

class DocumentSymbolScanner
{
public:
    // The symbols of the whole text.
    DocumentSymbols scan(const QString &text);
    // The function whose body encloses the given 0-based line; empty outside any function.
    QString enclosingFunction(const QString &text, int line);

    // What one line contributes, whatever stands around it.
    struct LineRecord
    {
        enum Kind : char { Comment, Header, Plain };
        Kind kind = Plain;
        bool hasParameterList = false; // a header with "(" after its name and ")" after that
        QString scanName;              // header: the name the scan records; empty: none
        QString lookupName;            // header: the name the enclosing-function lookup takes
        QStringList descriptors;
        QStringList parameterNames;
        QString declaredName;          // plain line: the declared variable, or empty
        QString braces;                // the line's "{" and "}" in order
    };

private:
    // The records of the text's lines, read anew only for lines not seen before.
    QVector<const LineRecord *> records(const QString &text);

    QHash<QString, LineRecord> m_recordsByText;
};
