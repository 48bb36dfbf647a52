#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// One problem found in a program: made where it is found, with the place the finder knows, and
// carried as this record to whatever shows it (the error list, the editor's marks, narvoc --json).
// `text` is the message exactly as users read it, "第 N 行：…" included; nothing reads a place back
// out of it. Because the record knows where its text writes the line, the text can be told in
// another file's terms (a line of the merged build source becomes the line of its own file)
// without searching it.
struct Diagnostic
{
    enum Severity { Error, Warning };

    Severity severity = Error;
    QString file;  // empty: the text that was checked (the merged source of a build), or no file
    int line = 0;  // from 1; 0 when the problem has no line
    int column = 0;  // from 1; 0 when unknown
    QString text;

    // Where text writes `line` in decimal (numberLength 0: it does not), and where the message
    // proper begins after its line prefix ("第 12 行：" ends at 7; 0 without a prefix).
    int numberAt = 0;
    int numberLength = 0;
    int bodyAt = 0;

    // A message that writes no line of its own, about line (0: none).
    static Diagnostic plain(const QString &text, int line = 0, Severity severity = Error);
    // before + line + after, where after begins with what closes the line prefix, prefixTail
    // characters long ("第 " 12 " 行：…" with prefixTail 3).
    static Diagnostic numbered(const QString &before, int line, const QString &after, int prefixTail,
                               Severity severity = Error);
    // "第 N 行：" + message, the form of the front end's and the checks' messages.
    static Diagnostic atLine(int line, const QString &message, Severity severity = Error);
    // "第N行 " + message, the generator's compact form.
    static Diagnostic atLineCompact(int line, const QString &message, Severity severity = Error);

    // The message without its line prefix.
    QString body() const { return text.mid(bodyAt); }
    // The same problem told at file and line: the number the text writes becomes line.
    Diagnostic placedAt(const QString &placeFile, int placeLine) const;
};

using DiagnosticList = QList<Diagnostic>;

// The texts of the records, in order.
QStringList diagnosticTexts(const DiagnosticList &diagnostics);
// One record as a compact JSON object: {"severity","file","line","column","text"}.
QString diagnosticJson(const Diagnostic &diagnostic);

Q_DECLARE_METATYPE(Diagnostic)
