#pragma once

// The editor's light-weight picture of the Narvo text being edited, read line by line without the
// language front end: the functions it declares with their parameter descriptors, the variables
// it declares at top level, and the parameters and locals of each function.
//
// Each line is read once into a small record that depends on its text alone; the symbols are then
// gathered by walking the records with the brace depth. An edit replaces the records of the lines
// it touched, so a keystroke reads one line, not the whole document, and the result is that of a
// full scan.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

struct DocumentSymbols
{
    QStringList variables;                      // declared outside any function body
    QStringList functions;                      // every function and method header, each once
    QStringList classes;                        // every class declared, each once
    QMap<QString, QStringList> functionLocals;  // parameters and body declarations
    QMap<QString, QStringList> functionParams;  // "整数 a", "[整数 b = 1]"
};

class DocumentSymbolScanner
{
public:
    // Takes the whole text, every line read anew.
    void setText(const QString &text);
    // Replaces count lines from first on by the given lines, as an edit of the document did.
    void replaceLines(int first, int count, const QStringList &lines);
    int lineCount() const { return m_lines.size(); }

    DocumentSymbols symbols() const;
    // The function whose body encloses the given 0-based line; empty outside any function.
    QString enclosingFunction(int line) const;
    // The 0-based lines of that function, from its header to the line that closes its body (the
    // last line when none does). False outside any function.
    bool enclosingFunctionLines(int line, int *first, int *last) const;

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
        QString className;             // plain line: the class it declares, or empty
        QString braces;                // the line's "{" and "}" in order
    };

private:
    QVector<LineRecord> m_lines;
};
