/*
 * Reads parameter counts, names, optional flags and callback positions out of a command's syntax
 * text. Three of the readers share firstLinePieces, which cuts the first line's parameter list at
 * its commas and drops variadic markers; each then judges the pieces by itself.
 * syntaxCallbackParameterIndexes splits the whole text on its own, because its positions must
 * count the variadic pieces too.
 */
#include "CommandSyntax.h"

namespace {

const QLatin1String kVariadic("...");

// The text between the first "(" and the last ")"; false when there is no such pair.
bool parameterList(const QString &text, QString *list)
{
    const int open = text.indexOf(QLatin1Char('('));
    const int close = text.lastIndexOf(QLatin1Char(')'));
    // Covers a missing bracket (-1) as well as ")(". An empty "()" passes and yields an empty
    // list; on false the output is left untouched.
    if (open < 0 || close <= open)
        return false;
    *list = text.mid(open + 1, close - open - 1);
    return true;
}

// The trimmed pieces of the first line's parameter list, variadic markers left out.
QStringList firstLinePieces(const QString &syntax)
{
    if (syntax.isEmpty())
        return {};
    QString line = syntax;
    const int newline = line.indexOf(QLatin1Char('\n'));
    // Cutting here keeps a ")" in later lines from being taken as the last one of the parameter
    // list.
    if (newline >= 0)
        line = line.left(newline).trimmed();
    QString list;
    if (!parameterList(line, &list) || list.trimmed().isEmpty())
        return {};
    QStringList pieces;
    for (const QString &piece : list.trimmed().split(QLatin1Char(','), Qt::KeepEmptyParts)) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.startsWith(kVariadic))
            pieces.append(trimmed);
    }
    return pieces;
}

bool isOptionalPiece(const QString &piece)
{
    return piece.startsWith(QLatin1Char('[')) || piece.contains(QLatin1Char('='));
}

QString withoutOpeningBracket(const QString &piece)
{
    return piece.startsWith(QLatin1Char('[')) ? piece.mid(1).trimmed() : piece;
}

} // namespace

int syntaxRequiredParameterCount(const QString &syntax)
{
    int count = 0;
    for (const QString &piece : firstLinePieces(syntax)) {
        if (!isOptionalPiece(piece))
            ++count;
    }
    return count;
}

QStringList syntaxParameterNames(const QString &syntax)
{
    QStringList names;
    for (const QString &piece : firstLinePieces(syntax)) {
        const QString declaration = withoutOpeningBracket(piece);
        // Only a plain space separates type word and name.
        const int space = declaration.indexOf(QLatin1Char(' '));
        // A piece without a space gives no name but still has its flag in syntaxOptionalFlags, so
        // the two lists need not line up by index.
        if (space <= 0)
            continue;
        QString name = declaration.mid(space + 1).trimmed();
        const int equals = name.indexOf(QLatin1Char('='));
        if (equals > 0)
            name = name.left(equals).trimmed();
        if (name.startsWith(QLatin1Char('&')))
            name.remove(0, 1);
        // Needed for an optional parameter without a default: "[整数 x]" arrives here as "x]". In
        // "[整数 附加偏移=0]" the cut at "=" has already removed the bracket.
        if (name.endsWith(QLatin1Char(']'))) {
            name.chop(1);
            name = name.trimmed();
        }
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QList<bool> syntaxOptionalFlags(const QString &syntax)
{
    QList<bool> flags;
    for (const QString &piece : firstLinePieces(syntax))
        flags.append(isOptionalPiece(piece));
    return flags;
}

QList<int> syntaxCallbackParameterIndexes(const QString &syntax)
{
    QList<int> indexes;
    if (syntax.isEmpty())
        return indexes;
    QString list;
    if (!parameterList(syntax, &list))
        return indexes;
    // Empty and variadic pieces keep their places, so an index is the plain comma position: "(整数
    // a, 函数 b)" gives 1.
    const QStringList pieces = list.split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (int i = 0; i < pieces.size(); ++i) {
        const QString declaration = withoutOpeningBracket(pieces.at(i).trimmed());
        const int space = declaration.indexOf(QLatin1Char(' '));
        const QString typeWord = space > 0 ? declaration.left(space).trimmed() : declaration;
        if (typeWord == QStringLiteral("函数"))
            indexes.append(i);
    }
    return indexes;
}
