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
    QStringList shown;      // "warning: TITLE: TEXT", "information: TITLE: TEXT"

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
};
