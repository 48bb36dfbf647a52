/*
 * Hands the prompts to Qt's standard dialogs and holds the one instance that callers reach through
 * current(). Since the prompts are virtual and install() swaps that instance, callers get other
 * answers without being changed.
 */
#include "ShellPrompts.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {

std::unique_ptr<ShellPrompts> &installed()
{
    // Built on the first call, so current() has an object to return even when install() was not
    // called before.
    static std::unique_ptr<ShellPrompts> prompts = std::make_unique<ShellPrompts>();
    return prompts;
}

} // namespace

QColor ShellPrompts::chooseColor(QWidget *parent, const QColor &initial, const QString &title)
{
    return QColorDialog::getColor(initial, parent, title);
}

QString ShellPrompts::chooseOpenFile(QWidget *parent, const QString &caption, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString ShellPrompts::chooseFolder(QWidget *parent, const QString &caption)
{
    return QFileDialog::getExistingDirectory(parent, caption, QString(), QFileDialog::ShowDirsOnly);
}

void ShellPrompts::warning(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

void ShellPrompts::information(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

void ShellPrompts::critical(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::critical(parent, title, text, QMessageBox::Ok);
}

// A box object, unlike the static QMessageBox functions above, lets the buttons be relabelled
// before it is shown. Escape or closing the box counts as No, even when Yes is the default.
bool ShellPrompts::ask(QWidget *parent, const QString &title, const QString &text, bool yesIsDefault)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setButtonText(QMessageBox::Yes, QStringLiteral("是"));
    box.setButtonText(QMessageBox::No, QStringLiteral("否"));
    box.setDefaultButton(yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

ShellPrompts &ShellPrompts::current()
{
    return *installed();
}

void ShellPrompts::install(std::unique_ptr<ShellPrompts> prompts)
{
    // The previous instance is destroyed here, so a reference taken from current() must not be
    // kept across this call. Null becomes a fresh default, which keeps the dereference in
    // current() valid.
    installed() = prompts ? std::move(prompts) : std::make_unique<ShellPrompts>();
}
