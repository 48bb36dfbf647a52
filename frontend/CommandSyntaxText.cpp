/*
 * Takes command syntax texts such as "f(整数 a, [文本 b])" apart into parameters, in two readings that
 * share a few helpers but differ on purpose in their results. The check reading ends the list at
 * the first ")" after the "(" and splits at commas outside square brackets. The generator reading
 * runs to the last ")" and splits at every comma. What counts as optional differs too, so results
 * of the two should not be mixed. No state is kept between calls.
 */
#include "CommandSyntaxText.h"

#include <climits>

namespace {

// The generator's list: the text between the first "(" and the last ")"; false when there is no
// such pair.
bool outerParameterList(const QString &text, QString *list)
{
    // From "f(a (b), c)" this takes "a (b), c", where syntaxParameterList stops at "a (b". An
    // empty pair "()" succeeds with an empty list.
    const int open = text.indexOf(QLatin1Char('('));
    const int close = text.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close <= open)
        return false;
    *list = text.mid(open + 1, close - open - 1);
    return true;
}

// Leaves a closing bracket in place: "[整数 n]" becomes "整数 n]". syntaxParameterNames removes it
// from the name later.
QString withoutOpeningBracket(const QString &entry)
{
    return entry.startsWith(QLatin1Char('[')) ? entry.mid(1).trimmed() : entry;
}

} // namespace

QString firstSyntaxLine(const QString &syntax)
{
    // Looks for a real line feed; a backslash followed by n has to go through unescapeNewlines
    // first. A text of one line is returned untrimmed.
    const int feed = syntax.indexOf(QLatin1Char('\n'));
    return feed < 0 ? syntax : syntax.left(feed).trimmed();
}

bool isVariadicEntry(const QString &entry)
{
    return entry.startsWith(QLatin1String("..."));
}

// ---- The check reading

bool syntaxParameterList(const QString &line, QString *list)
{
    const int open = line.indexOf(QLatin1Char('('));
    if (open < 0)
        return false;
    // Gives -1 when no ")" follows, which the comparison below also rejects.
    const int close = line.indexOf(QLatin1Char(')'), open);
    if (close <= open)
        return false;
    *list = line.mid(open + 1, close - open - 1).trimmed();
    return true;
}

// "整数 a, [文本 b, 整数 c]" gives two entries, the second being the whole bracket. Blank text gives no
// entries, but an empty place between or after commas is kept as an empty entry.
QStringList splitTopLevelParameters(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    QStringList entries;
    int depth = 0;
    QString current;
    for (const QChar c : trimmed) {
        if (c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(']')) {
            // Held at zero because a stray "]" would otherwise make the depth negative, and later
            // commas would no longer split.
            depth = qMax(0, depth - 1);
        } else if (c == QLatin1Char(',') && depth == 0) {
            entries.append(current.trimmed());
            current.clear();
            continue;
        }
        current.append(c);
    }
    entries.append(current.trimmed());
    return entries;
}

// "[整数 n = 5]" gives type 整数, name n and optional set. Only the bracket makes an entry optional
// here; a default value alone does not, unlike in isOptionalSyntaxEntry. A lone word becomes the
// name, with no type.
SyntaxParameter parseSyntaxEntry(const QString &entry)
{
    QString text = entry.trimmed();
    SyntaxParameter parameter;
    parameter.optional = text.startsWith(QLatin1Char('['));
    if (parameter.optional) {
        text = text.mid(1).trimmed();
        if (text.endsWith(QLatin1Char(']')))
            text = text.left(text.size() - 1).trimmed();
    }
    const int space = text.indexOf(QLatin1Char(' '));
    if (space > 0) {
        parameter.type = text.left(space).trimmed();
        parameter.name = text.mid(space + 1).trimmed();
        const int equals = parameter.name.indexOf(QLatin1Char('='));
        if (equals > 0)
            parameter.name = parameter.name.left(equals).trimmed();
    } else {
        parameter.name = text;
    }
    return parameter;
}

QList<SyntaxParameter> parseSyntaxParameters(const QString &syntax)
{
    QString list;
    if (!syntaxParameterList(firstSyntaxLine(syntax), &list) || list.isEmpty())
        return {};
    QList<SyntaxParameter> parameters;
    for (const QString &entry : splitTopLevelParameters(list)) {
        if (isVariadicEntry(entry))
            continue;
        const SyntaxParameter parameter = parseSyntaxEntry(entry);
        // Catches the dots that isVariadicEntry misses, as in "[...]", which becomes the name
        // "..." once its brackets are gone.
        if (!parameter.name.isEmpty() && parameter.name != QLatin1String("..."))
            parameters.append(parameter);
    }
    return parameters;
}

// Each line is one way to call the command, and the range spans them all. With "f(整数 a, [整数 b])"
// and "f(整数 a, 整数 b, 整数 c)" on two lines, the lowest required count is 1 and the highest total is
// 3.
void syntaxArgumentRange(const QString &syntax, int *minArgs, int *maxArgs, bool *variadic)
{
    int low = INT_MAX;
    int high = 0;
    bool anyVariadic = false;
    bool parsed = false;
    for (const QString &part : syntax.split(QLatin1Char('\n'))) {
        QString list;
        if (!syntaxParameterList(part.trimmed(), &list))
            continue;
        parsed = true;
        int count = 0;
        int required = 0;
        for (const QString &entry : splitTopLevelParameters(list)) {
            if (entry.isEmpty())
                continue;
            if (isVariadicEntry(entry)) {
                anyVariadic = true;
                continue;
            }
            ++count;
            if (!entry.startsWith(QLatin1Char('[')))
                ++required;
        }
        low = qMin(low, required);
        high = qMax(high, count);
    }
    // Without a readable line low would still be INT_MAX; the range becomes 0 to 0.
    if (!parsed)
        low = 0;
    if (anyVariadic)
        high = qMax(high, 999999);
    *minArgs = low;
    *maxArgs = high;
    *variadic = anyVariadic;
}

QString unescapeNewlines(const QString &text)
{
    QString result = text;
    result.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return result;
}

// ---- The generator reading

QStringList syntaxParameterEntries(const QString &syntax)
{
    QString list;
    // The blank test matters because splitting an empty text would yield one empty entry, and
    // "f()" would seem to take a parameter.
    if (!outerParameterList(firstSyntaxLine(syntax), &list) || list.trimmed().isEmpty())
        return {};
    QStringList entries;
    for (const QString &raw : list.trimmed().split(QLatin1Char(','), Qt::KeepEmptyParts)) {
        const QString entry = raw.trimmed();
        if (!isVariadicEntry(entry))
            entries.append(entry);
    }
    return entries;
}

bool isOptionalSyntaxEntry(const QString &entry)
{
    return entry.startsWith(QLatin1Char('[')) || entry.contains(QLatin1Char('='));
}

int syntaxRequiredParameterCount(const QString &syntax)
{
    int count = 0;
    for (const QString &entry : syntaxParameterEntries(syntax)) {
        if (!isOptionalSyntaxEntry(entry))
            ++count;
    }
    return count;
}

// Entries without a type word are skipped, so this list can be shorter than that of
// syntaxOptionalFlags and their positions need not match. "[文本 &s]" gives s.
QStringList syntaxParameterNames(const QString &syntax)
{
    QStringList names;
    for (const QString &entry : syntaxParameterEntries(syntax)) {
        const QString declaration = withoutOpeningBracket(entry);
        // Only a plain space separates type word and name.
        const int space = declaration.indexOf(QLatin1Char(' '));
        if (space <= 0)
            continue;
        QString name = declaration.mid(space + 1).trimmed();
        const int equals = name.indexOf(QLatin1Char('='));
        if (equals > 0)
            name = name.left(equals).trimmed();
        if (name.startsWith(QLatin1Char('&')))
            name.remove(0, 1);
        if (name.endsWith(QLatin1Char(']'))) {
            name.chop(1);
            name = name.trimmed();
        }
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

// Has one flag for each entry of syntaxParameterEntries, in that order; a variadic entry gets
// none.
QList<bool> syntaxOptionalFlags(const QString &syntax)
{
    QList<bool> flags;
    for (const QString &entry : syntaxParameterEntries(syntax))
        flags.append(isOptionalSyntaxEntry(entry));
    return flags;
}

// Positions count from zero over all comma-separated entries, variadic and empty ones included.
// "f(整数 a, [函数 cb], ...)" gives 1.
QList<int> syntaxCallbackParameterIndexes(const QString &syntax)
{
    QList<int> indexes;
    QString list;
    if (!outerParameterList(syntax, &list))
        return indexes;
    const QStringList entries = list.split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (int i = 0; i < entries.size(); ++i) {
        const QString declaration = withoutOpeningBracket(entries.at(i).trimmed());
        const int space = declaration.indexOf(QLatin1Char(' '));
        const QString typeWord = space > 0 ? declaration.left(space).trimmed() : declaration;
        if (typeWord == QStringLiteral("函数"))
            indexes.append(i);
    }
    return indexes;
}
