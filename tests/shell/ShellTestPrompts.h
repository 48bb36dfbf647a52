#pragma once

#include "ShellPrompts.h"

#include <QList>
#include <QStringList>

// Answers the shell's choosers from a script and records the boxes it was asked to show.
class ShellTestPrompts : public ShellPrompts
{
public:
    QList<QColor> colors;   // taken in order; an invalid colour (cancelled) when none is left
    QStringList files;      // likewise; empty (cancelled) when none is left
    QList<bool> answers;    // answers to questions, in order; "否" when none is left
    QStringList shown;      // "warning: TITLE: TEXT", "information: …", "critical: …", "question: …"

    QColor chooseColor(QWidget *, const QColor &, const QString &) override
    {
        return colors.isEmpty() ? QColor() : colors.takeFirst();
    }
    QString chooseOpenFile(QWidget *, const QString &, const QString &) override
    {
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    QString chooseFolder(QWidget *, const QString &) override
    {
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    void warning(QWidget *, const QString &title, const QString &text) override
    {
        shown.append(QStringLiteral("warning: %1: %2").arg(title, text));
    }
    void information(QWidget *, const QString &title, const QString &text) override
    {
        shown.append(QStringLiteral("information: %1: %2").arg(title, text));
    }
    void critical(QWidget *, const QString &title, const QString &text) override
    {
        shown.append(QStringLiteral("critical: %1: %2").arg(title, text));
    }
    bool ask(QWidget *, const QString &title, const QString &text, bool) override
    {
        shown.append(QStringLiteral("question: %1: %2").arg(title, text));
        return answers.isEmpty() ? false : answers.takeFirst();
    }
};
