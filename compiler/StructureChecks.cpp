// The checks that stop a build before the semantic checks when the program's shape is wrong: a
// string that never closes, a function inside a function, an event function for a window or
// component the build does not have.

#include "Compiler.h"

#include "CodeGenerator.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QVector>

namespace {

// Where the lexer's view of the text leaves a string open: the lexer runs an unclosed string to
// the end of the text, so only the last token can be one. Strings, raw strings and comments are
// the lexer's own, so quotes inside comments and line feeds inside strings are no concern here.
bool findUnclosedString(const QString &text, int *line, QChar *quote)
{
    Lexer lexer;
    lexer.setSource(text);
    const Lexer::TokenList tokens = lexer.tokenList();
    if (tokens.size() < 2 || tokens.at(tokens.size() - 2).type != Lexer::StringLiteral)
        return false;
    const Lexer::Token &last = tokens.at(tokens.size() - 2);

    QVector<int> lineStarts{0};
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n'))
            lineStarts.append(i + 1);
    }
    if (last.line < 1 || last.line > lineStarts.size())
        return false;
    const int start = lineStarts.at(last.line - 1) + last.column - 1;
    const QChar opening = start < text.size() ? text.at(start) : QChar();
    if (opening != QLatin1Char('"') && opening != QLatin1Char('\''))
        return false;  // a raw string
    for (int i = start + 1; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\'))
            ++i;
        else if (text.at(i) == opening)
            return false;
    }
    *line = last.line;
    *quote = opening;
    return true;
}

// The event names a window itself has; a dotted function name ending in one of them handles an
// event of the window named before it.
bool isWindowEvent(const QString &name)
{
    static const QSet<QString> names = {
        QStringLiteral("创建完毕"), QStringLiteral("被关闭"),   QStringLiteral("尺寸改变"), QStringLiteral("位置改变"),
        QStringLiteral("按键按下"), QStringLiteral("按键释放"), QStringLiteral("鼠标按下"), QStringLiteral("鼠标释放"),
        QStringLiteral("鼠标移动"), QStringLiteral("滚轮滚动"), QStringLiteral("定时器事件"), QStringLiteral("获得焦点"),
        QStringLiteral("失去焦点"), QStringLiteral("激活"),     QStringLiteral("失活"),     QStringLiteral("自定义事件"),
        QStringLiteral("接收文本")};
    return names.contains(name);
}

} // namespace

bool Compiler::checkQuotes(const QString &source)
{
    int line = 0;
    QChar quote;
    if (!findUnclosedString(source, &line, &quote))
        return true;
    report(Diagnostic::atLine(line, quote == QLatin1Char('"') ? QStringLiteral("缺少右双引号") : QStringLiteral("缺少右单引号")));
    return false;
}

bool Compiler::checkNestedFunction(const Parser::ASTNode *node, bool insideFunction)
{
    if (!node)
        return true;
    if (node->type == Parser::FunctionDecl) {
        if (insideFunction) {
            addError(QStringLiteral("错误: 不能在函数内部定义函数 '%1'。请将函数定义移到外部。").arg(node->value), node->line);
            return false;
        }
        for (const Parser::ASTNode *child : node->children) {
            if (!checkNestedFunction(child, true))
                return false;
        }
        return true;
    }
    bool passed = true;
    for (const Parser::ASTNode *child : node->children) {
        if (!checkNestedFunction(child, insideFunction)) {
            passed = false;
            // Below the program node each top-level declaration is checked on its own.
            if (node->type != Parser::Program)
                return false;
        }
    }
    return passed;
}

// The build's windows with their components' names (each set holds the window's own name too),
// and the main window's name. A build without a project has its one window under that name.
QMap<QString, QSet<QString>> Compiler::eventHandlerWindows(QString *mainWindow) const
{
    QMap<QString, QSet<QString>> windows = m_generator->windowComponentNames();
    *mainWindow = m_generator->mainWindowName().isEmpty() ? QStringLiteral("主窗口") : m_generator->mainWindowName();
    if (!windows.contains(*mainWindow) && windows.isEmpty()) {
        QSet<QString> &names = windows[*mainWindow];
        names.insert(*mainWindow);
        for (const NQ::DesignComponent &component : m_mainWindowComponents) {
            for (const QString &componentName : NQ::componentNames(component))
                names.insert(componentName);
        }
    }
    return windows;
}

void Compiler::checkEventHandlerTargets(const Parser::ASTNode *node)
{
    if (!node)
        return;
    if (node->type == Parser::FunctionDecl && node->value.contains(QLatin1Char('.'))) {
        QString mainWindow;
        const QMap<QString, QSet<QString>> windows = eventHandlerWindows(&mainWindow);
        const QSet<QString> mainComponents = windows.value(mainWindow);
        // The set holds the window's own name too; only components count as having any.
        const bool mainHasComponents = mainComponents.size() > (mainComponents.contains(mainWindow) ? 1 : 0);
        const QStringList parts = node->value.split(QLatin1Char('.'));
        const QString name = node->value;
        if (parts.size() == 2) {
            const QString target = parts.at(0).trimmed();
            const QString event = parts.at(1).trimmed();
            if (isWindowEvent(event)) {
                if (!windows.contains(target) && !mainComponents.contains(target))
                    addError(QStringLiteral("错误: 事件函数“%1”引用的窗口“%2”在项目中不存在。").arg(name, target), node->line);
            } else if (mainHasComponents && !mainComponents.contains(target)) {
                addError(QStringLiteral("错误: 事件函数“%1”引用的组件“%2”在当前窗口中不存在（可能已被删除），请删除该事件函数或恢复组件。")
                             .arg(name, target),
                         node->line);
            }
        } else if (parts.size() == 3) {
            const QString window = parts.at(0).trimmed();
            const QString component = parts.at(1).trimmed();
            if (windows.contains(window) && !windows.value(window).contains(component))
                addError(QStringLiteral("错误: 事件函数“%1”引用的组件“%2”在窗口“%3”中不存在。").arg(name, component, window),
                         node->line);
        }
    }
    for (const Parser::ASTNode *child : node->children)
        checkEventHandlerTargets(child);
}

void Compiler::checkDuplicateEventHandlers(const Parser::ASTNode *root)
{
    if (!root)
        return;
    QString mainWindow;
    const QMap<QString, QSet<QString>> windows = eventHandlerWindows(&mainWindow);
    // Each handler as window, component and event: 组件.事件 is the main window's component,
    // 窗口.事件 the window's own event (as 窗口.窗口.事件 is).
    QHash<QString, const Parser::ASTNode *> seen;
    for (const Parser::ASTNode *node : root->children) {
        if (!node || node->type != Parser::FunctionDecl)
            continue;
        QStringList parts = node->value.split(QLatin1Char('.'));
        for (QString &part : parts)
            part = part.trimmed();
        if (parts.size() == 2)
            parts.prepend(windows.contains(parts.first()) ? parts.first() : mainWindow);
        if (parts.size() != 3)
            continue;
        const QString key = parts.join(QLatin1Char('.'));
        const auto first = seen.constFind(key);
        if (first == seen.constEnd()) {
            seen.insert(key, node);
            continue;
        }
        const Diagnostic earlier = placedInItsFile(Diagnostic::plain(QString(), first.value()->line), m_lineMap, m_mainSourcePath);
        const QString where = QStringLiteral("第 %1 行").arg(earlier.line);
        addError(QStringLiteral("错误: 事件函数“%1”与%2的“%3”处理同一组件的同一事件，程序只会运行其中一个，请删除或合并其中一个。")
                     .arg(node->value,
                          earlier.file.isEmpty() ? where : QFileInfo(earlier.file).fileName() + QLatin1Char(' ') + where,
                          first.value()->value),
                 node->line);
    }
}
