#pragma once

#include "DesktopShell.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QUrl;
class QWidget;

// Where the main window's modal boxes, number questions and web addresses go. The default shows
// the boxes and opens the system browser; tests replace it with a recorder that answers at once.
class MainWindowPresenter
{
public:
    virtual ~MainWindowPresenter() = default;

    // A question box with the given buttons; returns the button that closed it.
    virtual QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton);
    virtual void critical(QWidget *parent, const QString &title, const QString &text);
    virtual void warning(QWidget *parent, const QString &title, const QString &text);
    virtual void information(QWidget *parent, const QString &title, const QString &text);
    // False when the user cancelled.
    virtual bool getInt(QWidget *parent, const QString &title, const QString &label, int value, int minimum,
                        int maximum, int *result);
    virtual bool openUrl(const QUrl &url);

    // A one-line text question; false when the user cancelled.
    virtual bool getText(QWidget *parent, const QString &title, const QString &label, const QString &text,
                         QString *result);
    // File choosers; an empty answer (empty list) when the user cancelled.
    virtual QString getOpenFileName(QWidget *parent, const QString &caption, const QString &filter);
    virtual QStringList getOpenFileNames(QWidget *parent, const QString &caption, const QString &filter);
    virtual QString getSaveFileName(QWidget *parent, const QString &caption, const QString &filter);
    // A box whose buttons carry the given texts, from left to right; returns the index of the
    // pressed one, or the last (the escape button) when the box was closed otherwise.
    virtual int choose(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                       const QStringList &buttons, int defaultIndex);
    // Runs a modal dialog; returns its result code.
    virtual int execDialog(QDialog *dialog);
    // Runs a context menu at a global position; returns the chosen entry, null for none. The
    // entry's action has already been triggered.
    virtual QAction *execMenu(QMenu *menu, const QPoint &globalPos);
    // Shows a file in the file manager, opens a console or a file with its program.
    virtual bool runShellRequest(const DesktopShell::Request &request);
};

// Carries out a request of the host's shell services, as the default presenter does.
bool executeShellRequest(const DesktopShell::Request &request);
