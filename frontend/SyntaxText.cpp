// The checks' access to the syntax readers, and the argument helpers of their messages.
#include "SemanticChecker.h"

QStringList SemanticChecker::splitTopLevelParameters(const QString &text)
{
    // The leading :: selects the free function; without it the name would find this member and the
    // call would recurse without end.
    return ::splitTopLevelParameters(text);
}

QString SemanticChecker::unescapeNewlines(const QString &text)
{
    return ::unescapeNewlines(text);
}

void SemanticChecker::syntaxArgumentRange(const QString &syntax, int *minArgs, int *maxArgs, bool *variadic)
{
    ::syntaxArgumentRange(syntax, minArgs, maxArgs, variadic);
}

QList<SemanticChecker::SyntaxParameter> SemanticChecker::parseSyntaxParameters(const QString &syntax)
{
    return ::parseSyntaxParameters(syntax);
}

// n counts from 1: 3 takes numerals.at(2) and gives 参数三, while 0 or 11 falls outside the ten
// numerals and is written in digits, 参数11.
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
    // Tested before the type, so a flagged node of any kind counts as empty.
    if (node->attribute(NodeAttribute::isEmpty) == NodeAttribute::trueValue)
        return true;
    if (node->type == Parser::Literal) {
        const QString literalType = node->attribute(NodeAttribute::literalType);
        // An empty value alone is not enough: a literal whose literalType is set to something
        // other than "empty" counts as given.
        return literalType == QLatin1String("empty") || (literalType.isEmpty() && node->value.isEmpty());
    }
    return false;
}
