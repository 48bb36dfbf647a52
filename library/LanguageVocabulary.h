#pragma once

// The words the editor colours and offers: the editor's keyword list, the fixed list of built-in
// command and constant names, and the lists that join the fixed list with the names of a built-in
// command list (BuiltinCommandCatalogue::vocabulary()).

#include <QStringList>

struct LanguageVocabulary
{
    QStringList allNames;           // fixed names, then every other name of the command list
    QStringList commandNames;       // fixed names, then the other names without "#"
    QStringList extraCommandNames;  // names without "#" that are neither fixed names nor keywords
    QStringList extraConstantNames; // "#" names that are not fixed names
};

// The 39 keyword and type words of the editor (not the lexer's keyword table).
QStringList languageKeywords();

// The 706 built-in command and constant names compiled into the program.
QStringList builtinCommandNames();
