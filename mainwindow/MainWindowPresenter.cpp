/*
 * Puts up the main window's modal boxes, choosers and menus with Qt Widgets, and hands addresses,
 * paths and programs to the desktop. The three message methods share one helper, while the
 * question builds its own box because it needs an answer back; both run their standard buttons
 * through the caption table before showing. Modal calls block in a nested event loop until the
 * user answers, so other slots of the program can run before they return. Shell requests end in a
 * free function that needs no presenter object.
 */
#include "MainWindowPresenter.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

namespace {

// Button captions of the environment, whatever the toolkit's translation.
const struct
{
    QMessageBox::StandardButton button;
    // UTF-8 bytes, so they are decoded with fromUtf8 when set on a button.
    const char *caption;
} buttonCaptions[] = {
    {QMessageBox::Save, "保存"},  {QMessageBox::Discard, "不保存"}, {QMessageBox::Cancel, "取消"},
    {QMessageBox::SaveAll, "全部保存"},
    {QMessageBox::Yes, "是"},     {QMessageBox::No, "否"},          {QMessageBox::Ok, "确定"},
};

// Call this after the box has its standard buttons and before exec. The box returns null for a
// standard button it lacks, so one table serves every combination; a button missing from the table
// keeps Qt's caption.
void useOwnCaptions(QMessageBox *box)
{
    for (const auto &caption : buttonCaptions) {
        if (QAbstractButton *button = box->button(caption.button))
            button->setText(QString::fromUtf8(caption.caption));
    }
}

void showBox(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    useOwnCaptions(&box);
    box.exec();
}

} // namespace

QMessageBox::StandardButton MainWindowPresenter::question(QWidget *parent, const QString &title, const QString &text,
                                                          QMessageBox::StandardButtons buttons,
                                                          QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(QMessageBox::Question, title, text, buttons, parent);
    useOwnCaptions(&box);
    // Has an effect only when this button is among those the box was given.
    box.setDefaultButton(defaultButton);
    box.exec();
    // A box closed by its window button answers with its escape button, or none.
    QAbstractButton *clicked = box.clickedButton();
    // With no clicked button the answer is Cancel, even if the box offered only Yes and No.
    // Callers should therefore test for the answer that permits the action, not for No.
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
    // On cancel the caller's variable keeps its earlier value.
    if (ok)
        *result = chosen;
    return ok;
}

bool MainWindowPresenter::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool MainWindowPresenter::getText(QWidget *parent, const QString &title, const QString &label, const QString &text,
                                  QString *result)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
    if (ok)
        *result = answer;
    return ok;
}

QString MainWindowPresenter::getOpenFileName(QWidget *parent, const QString &caption, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QStringList MainWindowPresenter::getOpenFileNames(QWidget *parent, const QString &caption, const QString &filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, QString(), filter);
}

QString MainWindowPresenter::getSaveFileName(QWidget *parent, const QString &caption, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, QString(), filter);
}

int MainWindowPresenter::choose(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                                const QStringList &buttons, int defaultIndex)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    QList<QPushButton *> pushButtons;
    for (int i = 0; i < buttons.size(); ++i) {
        // The test for the last button comes first: three texts get the roles Yes, No, Reject, and
        // a single text gets Reject.
        const bool last = i == buttons.size() - 1;
        pushButtons.append(box.addButton(buttons.at(i), last ? QMessageBox::RejectRole
                                                             : i == 0 ? QMessageBox::YesRole : QMessageBox::NoRole));
    }
    // An index out of range, such as -1, leaves the default to Qt.
    if (defaultIndex >= 0 && defaultIndex < pushButtons.size())
        box.setDefaultButton(pushButtons.at(defaultIndex));
    if (!pushButtons.isEmpty())
        box.setEscapeButton(pushButtons.last());
    box.exec();
    const int index = pushButtons.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    // A button not in the list gives -1 from indexOf and so counts as the last one: 2 for three
    // texts. With an empty list the result is -1, which callers must not use as an index.
    return index >= 0 ? index : buttons.size() - 1;
}

int MainWindowPresenter::execDialog(QDialog *dialog)
{
    return dialog->exec();
}

QAction *MainWindowPresenter::execMenu(QMenu *menu, const QPoint &globalPos)
{
    return menu->exec(globalPos);
}

bool MainWindowPresenter::runShellRequest(const DesktopShell::Request &request)
{
    return executeShellRequest(request);
}

bool executeShellRequest(const DesktopShell::Request &request)
{
    switch (request.kind) {
    case DesktopShell::Request::Kind::OpenLocalPath:
        // fromLocalFile keeps characters such as # or % as part of the path, where parsing it as a
        // URL would not.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(request.path));
    case DesktopShell::Request::Kind::StartProgram:
        // The program runs on independently of this one; true means that it started, not that it
        // succeeded.
        return QProcess::startDetached(request.program, request.arguments, request.workingDirectory);
    case DesktopShell::Request::Kind::None:
        break;
    }
    return false;
}
