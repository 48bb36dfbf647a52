// Reading the syntax text of a command: parameter lists, overload lines and argument bounds.
#include "SemanticChecker.h"

#include <climits>

namespace {

// The parameter list of one line: the text strictly between its first "(" and the first ")"
// after it, trimmed. False when the line has no such pair.
bool parameterListOf(const QString &line, QString *inner)
{
    const int open = line.indexOf(QLatin1Char('('));
    if (open < 0)
        return false;
    const int close = line.indexOf(QLatin1Char(')'), open);
    if (close <= open)
        return false;
    *inner = line.mid(open + 1, close - open - 1).trimmed();
    return true;
}

const QString ellipsis = QStringLiteral("...");

} // namespace

QStringList SemanticChecker::splitTopLevelParameters(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return {};
    QStringList pieces;
    int depth = 0;
    QString current;
    for (const QChar c : s) {
        if (c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(']')) {
            depth = qMax(0, depth - 1);
        } else if (c == QLatin1Char(',') && depth == 0) {
            pieces.append(current.trimmed());
            current.clear();
            continue;
        }
        current.append(c);
    }
    pieces.append(current.trimmed());
    return pieces;
}

QString SemanticChecker::unescapeNewlines(const QString &text)
{
    QString result = text;
    result.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return result;
}

void SemanticChecker::syntaxArgumentRange(const QString &syntax, int *minArgs, int *maxArgs, bool *variadic)
{
    int low = INT_MAX;
    int high = 0;
    bool anyVariadic = false;
    bool parsed = false;
    for (const QString &part : syntax.split(QLatin1Char('\n'))) {
        const QString line = part.trimmed();
        QString inner;
        if (line.isEmpty() || !parameterListOf(line, &inner))
            continue;
        parsed = true;
        if (inner.startsWith(ellipsis))
            anyVariadic = true;
        int count = 0;
        int required = 0;
        for (const QString &rawPiece : splitTopLevelParameters(inner)) {
            const QString piece = rawPiece.trimmed();
            if (piece.isEmpty())
                continue;
            if (piece.startsWith(ellipsis)) {
                anyVariadic = true;
                continue;
            }
            ++count;
            if (!piece.startsWith(QLatin1Char('[')))
                ++required;
        }
        low = qMin(low, required);
        high = qMax(high, count);
    }
    if (!parsed)
        low = 0;
    if (anyVariadic)
        high = qMax(high, 999999);
    *minArgs = low;
    *maxArgs = high;
    *variadic = anyVariadic;
}

QList<SemanticChecker::SyntaxParameter> SemanticChecker::parseSyntaxParameters(const QString &syntax)
{
    if (syntax.isEmpty())
        return {};
    QString line = syntax;
    const int feed = syntax.indexOf(QLatin1Char('\n'));
    if (feed >= 0)
        line = syntax.left(feed).trimmed();
    QString inner;
    if (!parameterListOf(line, &inner) || inner.isEmpty())
        return {};

    QList<SyntaxParameter> parameters;
    for (const QString &rawPiece : splitTopLevelParameters(inner)) {
        QString piece = rawPiece.trimmed();
        if (piece.startsWith(ellipsis))
            continue;
        SyntaxParameter parameter;
        parameter.optional = piece.startsWith(QLatin1Char('['));
        if (parameter.optional) {
            piece = piece.mid(1).trimmed();
            if (piece.endsWith(QLatin1Char(']')))
                piece = piece.left(piece.size() - 1).trimmed();
        }
        const int space = piece.indexOf(QLatin1Char(' '));
        if (space > 0) {
            parameter.type = piece.left(space).trimmed();
            parameter.name = piece.mid(space + 1).trimmed();
            const int equals = parameter.name.indexOf(QLatin1Char('='));
            if (equals > 0)
                parameter.name = parameter.name.left(equals).trimmed();
        } else {
            parameter.name = piece;
        }
        if (!parameter.name.isEmpty() && parameter.name != ellipsis)
            parameters.append(parameter);
    }
    return parameters;
}

QString SemanticChecker::parameterOrdinalName(int n)
{
    static const QString numerals = QStringLiteral("一二三四五六七八九十");
    if (n >= 1 && n <= 10)
        return QStringLiteral("参数") + numerals.at(n - 1);
    return QStringLiteral("参数%1").arg(n);
}

bool SemanticChecker::isEmptyArgument(const Node *node)
{
    if (!node)
        return true;
    if (node->attribute(NodeAttribute::isEmpty) == NodeAttribute::trueValue)
        return true;
    if (node->type == Parser::Literal) {
        const QString literalType = node->attribute(NodeAttribute::literalType);
        return literalType == QLatin1String("empty") || (literalType.isEmpty() && node->value.isEmpty());
    }
    return false;
}
