#pragma once

#include <QColor>
#include <QString>

#include <memory>

class QWidget;

// The modal choosers and boxes of the shell's dialogs (colours, files, folders, warnings). The
// default shows Qt's own; tests install one that answers at once, so nothing blocks.
class ShellPrompts
{
public:
    virtual ~ShellPrompts() = default;

    // An invalid colour when the user cancelled.
    virtual QColor chooseColor(QWidget *parent, const QColor &initial, const QString &title);
    // Empty when the user cancelled.
    virtual QString chooseOpenFile(QWidget *parent, const QString &caption, const QString &filter);
    virtual QString chooseFolder(QWidget *parent, const QString &caption);
    virtual void warning(QWidget *parent, const QString &title, const QString &text);
    virtual void information(QWidget *parent, const QString &title, const QString &text);
    virtual void critical(QWidget *parent, const QString &title, const QString &text);
    // A question with the buttons "是" and "否"; true for "是".
    virtual bool ask(QWidget *parent, const QString &title, const QString &text, bool yesIsDefault);

    static ShellPrompts &current();
    // Replaces the process's prompts; null puts the default back.
    static void install(std::unique_ptr<ShellPrompts> prompts);
};
