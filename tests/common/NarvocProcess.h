#pragma once

// Runs the narvoc harness as its users do: a child process, its output and its exit status.

#include "TestPlaces.h"

#include <QProcess>
#include <QString>
#include <QStringList>

struct NarvocRun
{
    int exitCode = -1; // -1 when the process did not finish
    QString out;
    QString err;
};

// A build compiles with MinGW: give it the time a busy machine needs.
inline NarvocRun runNarvoc(const QStringList &args, int timeoutMilliseconds = 30000)
{
    QProcess process;
    process.start(TestPlaces::narvoc(), args);
    NarvocRun run;
    if (!process.waitForFinished(timeoutMilliseconds)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
