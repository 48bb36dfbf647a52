#pragma once

// The examples of the shipped command data, the command list's and every library module's, as
// the resources hold them; and the checks' refusal of a documented member an example uses.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace CommandExamples {

struct Example
{
    QString command;
    QString text;
};

// The command list, then every module's commands, by resource path.
inline QStringList shippedFiles()
{
    QStringList files = {QStringLiteral(":/commands/builtin_commands.json")};
    for (const QString &module : QDir(QStringLiteral(":/stdlib")).entryList(QDir::Dirs, QDir::Name))
        files.append(QStringLiteral(":/stdlib/%1/commands.json").arg(module));
    return files;
}

// The examples of one file, in its order; an entry without one is left out.
inline QList<Example> examplesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonArray entries =
        document.isArray() ? document.array() : document.object().value(QStringLiteral("commands")).toArray();
    QList<Example> examples;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        const QString example = entry.value(QStringLiteral("example")).toString();
        if (!example.trimmed().isEmpty())
            examples.append({entry.value(QStringLiteral("name")).toString(), example});
    }
    return examples;
}

// Whether the error refuses the member "种类.成员" that the example of `command` documents.
inline bool refusesMember(const QString &error, const QString &command)
{
    if (!command.contains(QLatin1Char('.')))
        return false;
    const QString kind = command.section(QLatin1Char('.'), 0, 0);
    const QString member = command.section(QLatin1Char('.'), 1);
    return error.contains(QStringLiteral("组件「%1」不支持成员「%2」").arg(kind, member))
           || error.contains(QStringLiteral("组件「%1」的成员「%2」只能").arg(kind, member));
}

} // namespace CommandExamples
