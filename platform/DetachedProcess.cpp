/*
 * Turns a ProcessRequest into a detached QProcess start.
 */
#include "DetachedProcess.h"

#include <QProcess>

bool startDetachedProcess(const ProcessRequest &request)
{
    QProcess process;
    process.setProgram(request.program);
    QStringList arguments = request.arguments;
#ifdef Q_OS_WIN
    // The verbatim argument must leave the list, because QProcess would quote it again; native
    // arguments are appended to the command line as written.
    if (request.lastArgumentVerbatim && !arguments.isEmpty())
        process.setNativeArguments(arguments.takeLast());
#endif
    process.setArguments(arguments);
    if (!request.workingFolder.isEmpty())
        process.setWorkingDirectory(request.workingFolder);
    if (request.hasEnvironment)
        process.setProcessEnvironment(request.environment);
    return process.startDetached();
}
