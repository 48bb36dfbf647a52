#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

// One command as the command-library panel and the help view show it. An empty name means, to
// every user of the record, that no command was found.
struct CommandInfo
{
    QString name;
    QString category;
    QString description;
    QString syntax;
    QString example;
    QString note;
    QString returnType;
    QStringList parameters;
};

Q_DECLARE_METATYPE(CommandInfo)
