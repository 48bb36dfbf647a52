#pragma once

#include <QMessageBox>
#include <QString>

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
};
