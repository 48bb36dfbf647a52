#include "MainWindowPresenter.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QInputDialog>
#include <QUrl>

namespace {

// Button captions of the environment, whatever the toolkit's translation.
const struct
{
    QMessageBox::StandardButton button;
    const char *caption;
} buttonCaptions[] = {
    {QMessageBox::Save, "保存"},  {QMessageBox::Discard, "不保存"}, {QMessageBox::Cancel, "取消"},
    {QMessageBox::Yes, "是"},     {QMessageBox::No, "否"},          {QMessageBox::Ok, "确定"},
};

void showBox(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

QMessageBox::StandardButton MainWindowPresenter::question(QWidget *parent, const QString &title, const QString &text,
                                                          QMessageBox::StandardButtons buttons,
                                                          QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(QMessageBox::Question, title, text, buttons, parent);
    for (const auto &caption : buttonCaptions) {
        if (QAbstractButton *button = box.button(caption.button))
            button->setText(QString::fromUtf8(caption.caption));
    }
    box.setDefaultButton(defaultButton);
    box.exec();
    // A box closed by its window button answers with its escape button, or none.
    QAbstractButton *clicked = box.clickedButton();
    return clicked ? box.standardButton(clicked) : QMessageBox::Cancel;
}

void MainWindowPresenter::critical(QWidget *parent, const QString &title, const QString &text)
{
    showBox(QMessageBox::Critical, parent, title, text);
}

void MainWindowPresenter::warning(QWidget *parent, const QString &title, const QString &text)
{
    showBox(QMessageBox::Warning, parent, title, text);
}

void MainWindowPresenter::information(QWidget *parent, const QString &title, const QString &text)
{
    showBox(QMessageBox::Information, parent, title, text);
}

bool MainWindowPresenter::getInt(QWidget *parent, const QString &title, const QString &label, int value,
                                 int minimum, int maximum, int *result)
{
    bool ok = false;
    const int chosen = QInputDialog::getInt(parent, title, label, value, minimum, maximum, 1, &ok);
    if (ok)
        *result = chosen;
    return ok;
}

bool MainWindowPresenter::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
