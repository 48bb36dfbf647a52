/*
 * Turns lexer tokens and syntax trees into line-based text. tokenStream runs a fresh lexer over
 * the source and puts each token through formatToken; tree takes nodes from a list of pending work
 * and puts each through nodeLine. Token texts, node values and attribute values all pass through
 * jsonString, so a newline inside one becomes an escape and cannot split its line.
 */
#include "TextDump.h"

#include <utility>
#include <vector>

namespace TextDump {

QString jsonString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out.append(QLatin1Char('"'));
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out.append(QLatin1String("\\\""));
            break;
        case '\\':
            out.append(QLatin1String("\\\\"));
            break;
        case '\n':
            out.append(QLatin1String("\\n"));
            break;
        case '\r':
            out.append(QLatin1String("\\r"));
            break;
        case '\t':
            out.append(QLatin1String("\\t"));
            break;
        case '\b':
            out.append(QLatin1String("\\b"));
            break;
        case '\f':
            out.append(QLatin1String("\\f"));
            break;
        default:
            if (c.unicode() < 0x20)
                out.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
            else
                out.append(c);
        }
    }
    out.append(QLatin1Char('"'));
    return out;
}

QString formatToken(const Lexer::Token &token)
{
    // The text goes in last: arg() fills the lowest marker left in the string, so a "%1" inside
    // the token text would otherwise be replaced by a later call.
    return QStringLiteral("%1:%2 %3 %4").arg(token.line).arg(token.column).arg(token.type).arg(jsonString(token.text));
}

QString tokenStream(const QString &source)
{
    Lexer lexer;
    lexer.setSource(source);
    QString out;
    for (;;) {
        const Lexer::Token token = lexer.nextToken();
        out.append(formatToken(token));
        out.append(QLatin1Char('\n'));
        if (token.type == Lexer::End)
            break;
    }
    return out;
}

static QString nodeLine(const Parser::ASTNode *node, int depth)
{
    QString out(depth * 2, QLatin1Char(' '));
    if (!node) {
        out.append(QLatin1String("(null)\n"));
        return out;
    }
    out.append(Parser::nodeTypeName(node->type));
    if (!node->value.isEmpty())
        out.append(QLatin1String(" value=") + jsonString(node->value));
    if (node->line != 0)
        out.append(QLatin1String(" line=") + QString::number(node->line));
    if (node->column != 0)
        out.append(QLatin1String(" column=") + QString::number(node->column));
    for (auto it = node->attributes.constBegin(); it != node->attributes.constEnd(); ++it)
        out.append(QLatin1Char(' ') + it.key() + QLatin1Char('=') + jsonString(it.value()));
    out.append(QLatin1Char('\n'));
    return out;
}

// A work list rather than recursion, so that a tree of any depth prints.
QString tree(const Parser::ASTNode *root, bool *complete, int maxCharacters)
{
    if (complete)
        *complete = true;
    QString out;
    std::vector<std::pair<const Parser::ASTNode *, int>> pending{{root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        const QString line = nodeLine(node, depth);
        // Subtracting keeps the test from overflowing int. With a limit of 10 and 6 characters
        // written, a line of 4 still fits, while one of 5 ends the dump.
        if (line.size() > maxCharacters - out.size()) {
            if (complete)
                *complete = false;
            break;
        }
        out.append(line);
        if (!node)
            continue;
        // Pushed last to first, because the list is popped from its end: the first child is then
        // printed next, with its whole subtree before its siblings.
        for (auto it = node->children.crbegin(); it != node->children.crend(); ++it)
            pending.emplace_back(*it, depth + 1);
    }
    return out;
}

} // namespace TextDump
