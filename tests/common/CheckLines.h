#pragma once

// Matching a large output on the lines that matter, in order. A check file holds one directive a
// line; "holds" means "contains as a substring", and the text of a directive is trimmed.
//   CHECK: text       a line after the previous match holds text (for the first one, any line)
//   CHECK-NEXT: text  the line right after the previous match holds text
//   CHECK-NOT: text   no line between the previous match and the next one (or the end) holds text
// Each match is a whole line, so two directives never match the same line. Lines that do not
// start with "CHECK" are comments.

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

namespace CheckLines {

struct Directive
{
    enum Kind { Check, Next, Not };
    Kind kind = Check;
    QString text;
    QString written;  // the directive line as written, for reports
    int line = 0;     // 1-based, in the check file
};

inline QString where(const QString &checksName, const Directive &directive)
{
    return QStringLiteral("%1:%2: %3\n  ").arg(checksName).arg(directive.line).arg(directive.written);
}

// The directives of a check text; false with a report on a line that starts with "CHECK" but is
// no directive, or on a directive without text.
inline bool parse(const QString &checks, const QString &checksName, QList<Directive> *directives, QString *report)
{
    static const struct
    {
        const char *prefix;
        Directive::Kind kind;
    } prefixes[] = {{"CHECK:", Directive::Check}, {"CHECK-NEXT:", Directive::Next}, {"CHECK-NOT:", Directive::Not}};
    const QStringList lines = checks.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString written = lines.at(i).trimmed();
        if (!written.startsWith(QLatin1String("CHECK")))
            continue;
        Directive directive;
        directive.line = i + 1;
        directive.written = written;
        bool known = false;
        for (const auto &prefix : prefixes) {
            const QLatin1String text(prefix.prefix);
            if (written.startsWith(text)) {
                directive.kind = prefix.kind;
                directive.text = written.mid(text.size()).trimmed();
                known = true;
            }
        }
        if (!known || directive.text.isEmpty()) {
            *report = where(checksName, directive) + (known ? QStringLiteral("the directive has no text")
                                                            : QStringLiteral("unknown directive"));
            return false;
        }
        directives->append(directive);
    }
    if (directives->isEmpty()) {
        *report = checksName + QStringLiteral(": no directives");
        return false;
    }
    return true;
}

// The first of `pending` whose text a line in [from, to) holds, as a report; empty when none.
inline QString violatedNot(const QList<Directive> &pending, const QStringList &lines, int from, int to,
                           const QString &checksName)
{
    for (const Directive &directive : pending) {
        for (int i = from; i < to; ++i) {
            if (lines.at(i).contains(directive.text)) {
                return where(checksName, directive)
                    + QStringLiteral("input line %1 holds it: %2\n  (searched input lines %3 to %4)")
                          .arg(i + 1)
                          .arg(lines.at(i))
                          .arg(from + 1)
                          .arg(to);
            }
        }
    }
    return QString();
}

// Empty when `input` passes every directive of `checks`; otherwise the report of the first
// failure: the directive as written with its line in `checksName`, and where the search started.
inline QString verify(const QString &input, const QString &checks, const QString &checksName)
{
    QList<Directive> directives;
    QString report;
    if (!parse(checks, checksName, &directives, &report))
        return report;
    const QStringList lines = input.split(QLatin1Char('\n'));
    int previous = -1;  // the input line of the previous match
    QList<Directive> pendingNots;
    for (const Directive &directive : directives) {
        const int start = previous + 1;
        int found = -1;
        switch (directive.kind) {
        case Directive::Not:
            pendingNots.append(directive);
            continue;
        case Directive::Check:
            for (int i = start; i < lines.size() && found < 0; ++i) {
                if (lines.at(i).contains(directive.text))
                    found = i;
            }
            if (found < 0) {
                return where(checksName, directive)
                    + (start < lines.size() ? QStringLiteral("not found; the search started at input line %1: %2")
                                                  .arg(start + 1)
                                                  .arg(lines.at(start))
                                            : QStringLiteral("not found; the input ends at the previous match"));
            }
            break;
        case Directive::Next:
            if (previous < 0)
                return where(checksName, directive) + QStringLiteral("there is no previous match");
            if (start >= lines.size())
                return where(checksName, directive) + QStringLiteral("the input ends at the previous match");
            if (!lines.at(start).contains(directive.text)) {
                return where(checksName, directive)
                    + QStringLiteral("input line %1 does not hold it: %2").arg(start + 1).arg(lines.at(start));
            }
            found = start;
            break;
        }
        report = violatedNot(pendingNots, lines, start, found, checksName);
        if (!report.isEmpty())
            return report;
        pendingNots.clear();
        previous = found;
    }
    return violatedNot(pendingNots, lines, previous + 1, lines.size(), checksName);
}

// As verify, with the check file at `checkPath` (UTF-8).
inline QString verifyFile(const QString &input, const QString &checkPath)
{
    QFile file(checkPath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the check file ") + checkPath;
    return verify(input, QString::fromUtf8(file.readAll()), checkPath);
}

} // namespace CheckLines

#define VERIFY_CHECK_LINES(input, checkPath)                                                            \
    do {                                                                                                \
        const QString checkLinesReport_ = CheckLines::verifyFile((input), (checkPath));                 \
        QVERIFY2(checkLinesReport_.isEmpty(), qPrintable(checkLinesReport_));                           \
    } while (false)
