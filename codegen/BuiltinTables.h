#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The two fixed tables of every CodeGenerator, filled once by its constructor.

// Built-in command and constant names (921 keys) to the C++ text that stands for them.
void fillBuiltinNames(QMap<QString, QString> *names);
// Runtime function names (102 rows) to their default argument texts by parameter position; an
// empty entry means the argument has no default.
void fillDefaultArguments(QMap<QString, QStringList> *defaults);

// The argument text by which a runtime function learns that an argument was left out.
extern const QString kOmittedArgumentText;
