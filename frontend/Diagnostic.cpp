/*
 * Builds diagnostic records and turns them into plain texts or JSON. The line-prefixed forms go
 * through one builder that notes where the number and the message body sit in the text. Relocation
 * later relies on those offsets to swap the number without searching, so text and offsets must
 * change together.
 */
#include "Diagnostic.h"

#include "TextDump.h"

Diagnostic Diagnostic::plain(const QString &text, int line, Severity severity)
{
    Diagnostic diagnostic;
    diagnostic.severity = severity;
    diagnostic.line = line;
    diagnostic.text = text;
    return diagnostic;
}

Diagnostic Diagnostic::numbered(const QString &before, int line, const QString &after, int prefixTail, Severity severity)
{
    Diagnostic diagnostic;
    diagnostic.severity = severity;
    diagnostic.line = line;
    const QString number = QString::number(line);
    diagnostic.text = before + number + after;
    diagnostic.numberAt = before.size();
    diagnostic.numberLength = number.size();
    diagnostic.bodyAt = before.size() + number.size() + prefixTail;
    return diagnostic;
}

Diagnostic Diagnostic::atLine(int line, const QString &message, Severity severity)
{
    // The 3 counts the blank, 行 and the full-width colon; it must follow the literal, or body()
    // cuts wrongly.
    return numbered(QStringLiteral("第 "), line, QStringLiteral(" 行：") + message, 3, severity);
}

Diagnostic Diagnostic::atLineCompact(int line, const QString &message, Severity severity)
{
    return numbered(QStringLiteral("第"), line, QStringLiteral("行 ") + message, 2, severity);
}

Diagnostic Diagnostic::placedAt(const QString &placeFile, int placeLine) const
{
    Diagnostic placed = *this;
    placed.file = placeFile;
    placed.line = placeLine;
    // Texts without a number of their own change only file and line.
    if (numberLength > 0) {
        const QString number = QString::number(placeLine);
        placed.text.replace(numberAt, numberLength, number);
        placed.bodyAt += number.size() - numberLength;
        placed.numberLength = number.size();
    }
    return placed;
}

QStringList diagnosticTexts(const DiagnosticList &diagnostics)
{
    QStringList texts;
    texts.reserve(diagnostics.size());
    for (const Diagnostic &diagnostic : diagnostics)
        texts.append(diagnostic.text);
    return texts;
}

QString diagnosticJson(const Diagnostic &diagnostic)
{
    const QString severity = diagnostic.severity == Diagnostic::Warning ? QStringLiteral("warning") : QStringLiteral("error");
    // One multi-argument arg() call substitutes in a single pass, so a "%1" inside a message stays
    // as written.
    return QStringLiteral("{\"severity\":\"%1\",\"file\":%2,\"line\":%3,\"column\":%4,\"text\":%5}")
        .arg(severity, TextDump::jsonString(diagnostic.file), QString::number(diagnostic.line),
             QString::number(diagnostic.column), TextDump::jsonString(diagnostic.text));
}
