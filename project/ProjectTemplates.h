#pragma once

#include <QDateTime>
#include <QString>

// The texts a new project and a new window start with. Names the user typed are quoted by the
// JSON writer or escaped for XML, so no name makes a file unreadable.
namespace NQ {

QString globalsTemplate();
QString constantsTemplate();
// The main source file: the project name and the creation time in its two comment lines, then,
// for a program without windows (a console project), the 主函数 it runs.
QString mainSourceTemplate(const QString &projectName, const QDateTime &created, bool withMainFunction = false);
// The code file of a window other than the main window.
QString windowCodeTemplate(const QString &windowName);

// The window a window file describes: the main window of a new project (id "主窗口", 640 by 480,
// titled with the project name) or an added window (titled with its own name, 400 by 300).
struct WindowTemplate
{
    QString id;
    QString title;
    bool isMainWindow = false;
};

// The window file of a back end, in the form of the designer the window-kind table gives it (see
// windowFileExtension).
QString windowFileTemplate(const QString &uiBackend, const WindowTemplate &window);

// The 主函数 a program without windows starts with: it prints a greeting and returns 0.
QString mainFunctionTemplate();
// The text of a new single-file program.
QString singleFileTemplate();

} // namespace NQ
