#pragma once

#include <QColor>
#include <QFont>
#include <QFontDialog>
#include <QString>

class QDialog;
class QWidget;

// The modal dialogs of the form designer: colour, font and file choosers, warning boxes, the text
// prompt and the run of the canvas's own dialogs. The default asks the standard Qt dialogs; tests install an answering replacement so no
// test waits on a modal loop.
class DesignerDialogs
{
public:
    virtual ~DesignerDialogs() = default;

    // An invalid colour when the user cancels.
    virtual QColor getColor(const QColor &initial, QWidget *parent, const QString &title) = 0;
    virtual QFont getFont(bool *accepted, const QFont &initial, QWidget *parent, const QString &title,
                          QFontDialog::FontDialogOptions options) = 0;
    // An empty text when the user cancels.
    virtual QString getOpenFileName(QWidget *parent, const QString &title, const QString &directory,
                                    const QString &filter) = 0;
    // A warning box with an OK button.
    virtual void warning(QWidget *parent, const QString &title, const QString &text) = 0;
    // A one-line text prompt; *accepted tells whether the user confirmed.
    virtual QString getText(QWidget *parent, const QString &title, const QString &label, const QString &text,
                            bool *accepted) = 0;
    // Runs a dialog modally: QDialog::Accepted or QDialog::Rejected.
    virtual int exec(QDialog *dialog) = 0;

    // The installed dialogs, or the standard ones when none is installed.
    static DesignerDialogs &instance();
    // Installs a replacement (not owned); null puts the standard dialogs back.
    static void install(DesignerDialogs *dialogs);
};
