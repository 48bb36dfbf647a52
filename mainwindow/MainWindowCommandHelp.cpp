// Command help: the command library's pages in the help tab, a summary of the command at the
// cursor in the output panel's status label, and a double-clicked command put into the editor.
#include "MainWindow.h"

#include "CodeEditor.h"
#include "CommandLibrary.h"
#include "OutputPanel.h"
#include "StdlibLoader.h"

#include <QLabel>
#include <QTabWidget>

namespace {

// Every value is escaped: a "<" in a description must show, not start markup.
QString summaryLine(const CommandInfo &info)
{
    QString line = QStringLiteral("<b style='color:#4fc3f7;'>%1</b> - %2")
                       .arg(info.name.toHtmlEscaped(), info.description.toHtmlEscaped());
    if (!info.category.isEmpty())
        line += QStringLiteral(" | <span style='color:#888;'>位置: %1</span>").arg(info.category.toHtmlEscaped());
    return line;
}

// Stands in for a command that neither source knows. Category and syntax stay empty, so
// summaryLine leaves out its location part for it.
CommandInfo unknownCommand(const QString &name)
{
    CommandInfo info;
    info.name = name;
    info.description = QStringLiteral("用户自定义函数或未找到说明");
    return info;
}

} // namespace

// Writes *info only on a hit, so on false the caller's value is as it was. A miss is recognised by
// the empty name in the loader's answer.
bool MainWindow::lookUpStdlibCommand(const QString &name, CommandInfo *info) const
{
    StdlibCommandInfo found = m_stdlibLoader->command(name);
    // The whole name is tried first, and only a miss falls back to the part after the last dot:
    // "a.b.c" is looked up again as "c".
    if (found.name.isEmpty() && name.contains(QLatin1Char('.')))
        found = m_stdlibLoader->command(name.section(QLatin1Char('.'), -1, -1));
    if (found.name.isEmpty())
        return false;
    *info = CommandInfo{found.name,    found.category, found.description, found.syntax,
                        found.example, found.note,     found.returnType,  found.parameters};
    return true;
}

// The command library's entry wins over a standard library entry of the same name. The loader is
// asked when the library has no entry or has not been created.
bool MainWindow::lookUpCommand(const QString &name, CommandInfo *info) const
{
    if (m_commandLibrary) {
        const CommandInfo found = m_commandLibrary->commandInfo(name);
        if (!found.name.isEmpty()) {
            *info = found;
            return true;
        }
    }
    return lookUpStdlibCommand(name, info);
}

void MainWindow::onCommandSelected(CommandInfo info)
{
    if (!m_outputPanel)
        return;
    m_outputPanel->showCommandHelp(info);
    // An empty info still reaches the help page above, but the status label keeps the text it had.
    if (info.name.isEmpty())
        return;
    m_outputPanel->statusLabel()->setText(summaryLine(info));
}

void MainWindow::onCommandDoubleClicked(QString commandText)
{
    // Tab 0 holds the code editors. It comes to the front before the insertion, so that the focus
    // set below lands in an editor the user can see.
    if (m_centralTabs)
        m_centralTabs->setCurrentIndex(0);
    if (CodeEditor *editor = currentEditor()) {
        editor->insertPlainText(commandText);
        editor->setFocus();
    }
}

void MainWindow::onCommandHelpRequested(const QString &name)
{
    if (!m_outputPanel)
        return;
    m_outputPanel->tabWidget()->setCurrentIndex(4);
    // The tab has already been switched, so a request without a name still brings up the hint on
    // how to ask for help.
    if (name.isEmpty()) {
        m_outputPanel->setHelpHtml(QStringLiteral("将光标置于命令名称或参数内后按 F1 查看帮助"));
        return;
    }
    CommandInfo info;
    m_outputPanel->showCommandHelp(lookUpCommand(name, &info) ? info : unknownCommand(name));
}

void MainWindow::onCommandAtCursor(const QString &name)
{
    // Repeated reports of the same name stop here. The name is stored before the lookup, so a name
    // that was not found is not looked up again either while the cursor stays on it.
    if (name == m_lastCursorCommand)
        return;
    m_lastCursorCommand = name;
    if (name.isEmpty()) {
        if (m_outputPanel) {
            m_outputPanel->statusLabel()->clear();
            m_outputPanel->statusLabel()->setToolTip(QString());
            m_outputPanel->showHelpPlaceholder();
        }
        return;
    }
    if (!m_commandLibrary || !m_outputPanel)
        return;
    CommandInfo info;
    if (lookUpCommand(name, &info)) {
        // An entry without a syntax text gets one made from its name: "foo" shows as "foo()".
        const QString syntax = info.syntax.isEmpty() ? info.name + QStringLiteral("()") : info.syntax;
        const QString toolTip = QStringLiteral("<b>%1</b><br><br><b>语法:</b> %2<br><br><b>位置:</b> %3<br><br><b>说明:</b> %4")
                                    .arg(info.name.toHtmlEscaped(), syntax.toHtmlEscaped(),
                                         info.category.toHtmlEscaped(), info.description.toHtmlEscaped());
        m_outputPanel->setStatusText(summaryLine(info), toolTip);
        m_outputPanel->updateCommandHelp(info);
        return;
    }
    m_outputPanel->setStatusText(
        QStringLiteral("<span style='color:#666;'>%1 (自定义函数)</span>").arg(name.toHtmlEscaped()),
        QStringLiteral("这是用户自定义的函数"));
    m_outputPanel->updateCommandHelp(unknownCommand(name));
}
