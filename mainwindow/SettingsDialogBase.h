#pragma once

#include "SyntaxColors.h"

#include <QDialog>

// The settings dialog as the main window sees it: the program entry supplies the dialog, which
// reports new colours and changed settings, and hands out its colours after it was accepted.
class SettingsDialogBase : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;
    virtual SyntaxColors colors() const = 0;

signals:
    void colorsChanged(SyntaxColors colors);
    void settingsChanged();
};
