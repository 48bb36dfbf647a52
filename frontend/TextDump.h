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

// One node per line, two spaces of indent per depth; a null child prints "(null)".
QString tree(const Parser::ASTNode *root);

} // namespace TextDump
