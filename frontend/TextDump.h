#pragma once

#include "Lexer.h"
#include "Parser.h"

#include <QString>

// The text forms that the command-line harness prints and the golden tests compare against.
namespace TextDump {

// A JSON string literal; characters outside ASCII are written as themselves.
QString jsonString(const QString &text);

// "LINE:COLUMN KIND TEXT", KIND the decimal kind number and TEXT a JSON string.
QString formatToken(const Lexer::Token &token);

// Every token of the source up to and including End, Newline tokens included; one per line.
QString tokenStream(const QString &source);

// The most characters tree() writes. A dump grows with nodes times depth (the indent), so a
// program the parser accepts can ask for gigabytes.
constexpr int MaxTreeCharacters = 32 * 1024 * 1024;

// One node per line, two spaces of indent per depth; a null child prints "(null)". Stops before
// the line that would pass maxCharacters; complete, when given, tells whether every node is in.
QString tree(const Parser::ASTNode *root, bool *complete = nullptr, int maxCharacters = MaxTreeCharacters);

} // namespace TextDump
