/*
 * Keeps the designer's modal prompts behind one replaceable object. instance() returns the
 * installed replacement or else a shared default that forwards to Qt's own dialogs. The choice is
 * made on each call, so a reference kept from before an install() still points at the old object.
 */
#include "DesignerDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

class StandardDialogs : public DesignerDialogs
{
public:
    QColor getColor(const QColor &initial, QWidget *parent, const QString &title) override
    {
        return QColorDialog::getColor(initial, parent, title);
    }
    QFont getFont(bool *accepted, const QFont &initial, QWidget *parent, const QString &title,
                  QFontDialog::FontDialogOptions options) override
    {
        return QFontDialog::getFont(accepted, initial, parent, title, options);
    }
    QString getOpenFileName(QWidget *parent, const QString &title, const QString &directory,
                            const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, title, directory, filter);
    }
    void warning(QWidget *parent, const QString &title, const QString &text) override
    {
        QMessageBox::warning(parent, title, text, QMessageBox::Ok);
    }
    QString getText(QWidget *parent, const QString &title, const QString &label, const QString &text,
                    bool *accepted) override
    {
        return QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, accepted);
    }
    int exec(QDialog *dialog) override
    {
        return dialog->exec();
    }
};

// Not owned: a replacement has to outlive its time here, until install() is given null or another
// object. Access takes no lock.
DesignerDialogs *s_installed = nullptr;

} // namespace

DesignerDialogs &DesignerDialogs::instance()
{
    // Built on the first call, even while a replacement is installed, and kept until the program
    // ends.
    static StandardDialogs standard;
    return s_installed ? *s_installed : standard;
}

void DesignerDialogs::install(DesignerDialogs *dialogs)
{
    s_installed = dialogs;
}
