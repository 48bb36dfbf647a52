#pragma once

// The words the editor colours and offers: the editor's keyword list, the fixed list of built-in
// command and constant names, and one process-wide record that joins the fixed list with the
// names of the built-in command list (":/commands/builtin_commands.json").

#include <QByteArray>
#include <QStringList>

struct LanguageVocabulary
{
    bool loaded = false;
    QStringList allNames;           // fixed names, then every other name of the command list
    QStringList commandNames;       // fixed names, then the other names without "#"
    QStringList extraCommandNames;  // names without "#" that are neither fixed names nor keywords
    QStringList extraConstantNames; // "#" names that are not fixed names
};

// The 39 keyword and type words of the editor (not the lexer's keyword table).
QStringList languageKeywords();

// The 706 built-in command and constant names compiled into the program.
QStringList builtinCommandNames();

// The process-wide record; empty and not loaded until loadLanguageVocabulary() runs.
LanguageVocabulary &languageVocabulary();

// Fills the process-wide record from the built-in command list, once per process whatever the
// outcome. Not safe to run on two threads at once; every caller is on the GUI thread.
void loadLanguageVocabulary();

// The lists that loading yields for one command-list document. A document that is not a JSON
// object yields the fixed lists alone. `loaded` is left false.
LanguageVocabulary buildLanguageVocabulary(const QByteArray &document);
