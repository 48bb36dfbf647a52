#pragma once

#include <QColor>
#include <QFont>
#include <QFontDialog>
#include <QString>

class QWidget;

// The modal dialogs of the form designer's panels: colour, font and file choosers and warning
// boxes. The default asks the standard Qt dialogs; tests install an answering replacement so no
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

    // The installed dialogs, or the standard ones when none is installed.
    static DesignerDialogs &instance();
    // Installs a replacement (not owned); null puts the standard dialogs back.
    static void install(DesignerDialogs *dialogs);
};
