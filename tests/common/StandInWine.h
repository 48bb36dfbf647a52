#pragma once

// Wine's tools as stand-ins (wine, wineboot, wineserver), first on PATH and NARVO_WINE naming the
// wine, each a script that logs its call and its time, one line each: "<tool> <arguments> @<seconds
// since the epoch>". The server is a process of its own, as Wine's is, one per prefix: it waits in
// the folder Wine names after the prefix ("server-<device>-<inode>" in hexadecimal), by which the
// host knows it. `wineserver -pN` starts it for N seconds when none runs ("server started -pN"),
// `wine` starts one for a moment when none runs ("server started"), `wineserver -k` ends it and
// `wineserver -w` waits for its end. wineboot takes a second; while the file "boot-failures"
// beside the tools holds a count above 0, it counts it down and fails with exit code 3. `wine reg`
// ends at once, `wine cmd /c exit` after STANDIN_WINE_START seconds (0.3 unless given), then
// logging "wine started". For a program, wine runs STANDIN_PROGRAM, a shell text with the
// program's path as $1 (nothing when it is not set).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

#include <csignal>

namespace StandInWine {

// The real wine, as found before the stand-ins came first on PATH; empty when there is none.
inline QString realWine()
{
    static const QString found = QStandardPaths::findExecutable(QStringLiteral("wine"));
    return found;
}

inline void writeTool(const QString &path, const QString &text)
{
    QFile tool(path);
    QVERIFY2(tool.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    tool.write(text.toUtf8());
    tool.close();
    QVERIFY(tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Writes the stand-ins into the folder tools, logging to log, and puts them first on PATH.
inline void install(const QString &tools, const QString &log)
{
    realWine();
    QVERIFY(QDir().mkpath(tools));
    writeTool(tools + QStringLiteral("/stand-in.sh"),
              QStringLiteral("tools='%1'\n"
                             "log() { echo \"$* @$(date +%s.%N)\" >> '%2'; }\n"
                             "server_folder() { stat -L -c '%d %i' \"$WINEPREFIX\" | { read d i; printf '%s/server-%x-%x' \"$tools\" \"$d\" \"$i\"; }; }\n"
                             "server_runs() { p=$(cat \"$(server_folder)/pid\" 2>/dev/null) && [ -n \"$p\" ] && kill -0 \"$p\" 2>/dev/null; }\n"
                             // One server of a prefix at a time, as Wine's lock makes it.
                             "start_server() {\n"
                             "  exec 9>\"$tools/server.lock\"; flock 9\n"
                             "  if ! server_runs; then\n"
                             "    folder=$(server_folder); mkdir -p \"$folder\"\n"
                             "    (cd \"$folder\" && exec sleep \"$1\") </dev/null >/dev/null 2>&1 9>&- &\n"
                             "    echo $! > \"$folder/pid\"; log \"server started $2\"\n"
                             "  fi\n"
                             "  exec 9>&-\n"
                             "}\n")
                  .arg(tools, log));
    const QString head = QStringLiteral("#!/bin/sh\n. '%1/stand-in.sh'\n").arg(tools);
    writeTool(tools + QStringLiteral("/wine"),
              head + QStringLiteral("log \"wine $* (nice $(nice))\"\nstart_server 0.05\n"
                                    "case \"$1\" in\n"
                                    "  reg) exit 0 ;;\n"
                                    "  cmd) sleep \"${STANDIN_WINE_START:-0.3}\"; log \"wine started\"; exit 0 ;;\n"
                                    "esac\n"
                                    "[ -n \"$STANDIN_PROGRAM\" ] && eval \"$STANDIN_PROGRAM\"\n"
                                    "exit 0\n"));
    writeTool(tools + QStringLiteral("/wineserver"),
              head + QStringLiteral("log \"wineserver $*\"\n"
                                    "case \"$1\" in\n"
                                    "  -p*) start_server \"${1#-p}\" \"$1\" ;;\n"
                                    "  -k) kill \"$(cat \"$(server_folder)/pid\")\" 2>/dev/null ;;\n"
                                    "  -w) while server_runs; do sleep 0.05; done ;;\n"
                                    "esac\n"
                                    "exit 0\n"));
    writeTool(tools + QStringLiteral("/wineboot"),
              head + QStringLiteral("log \"wineboot $*\"\nsleep 1\n"
                                    "n=$(cat \"$tools/boot-failures\" 2>/dev/null || echo 0)\n"
                                    "if [ \"$n\" -gt 0 ]; then echo $((n - 1)) > \"$tools/boot-failures\"; exit 3; fi\n"));
    qputenv("PATH", QFile::encodeName(tools) + ':' + qgetenv("PATH"));
    qputenv("NARVO_WINE", QFile::encodeName(tools + QStringLiteral("/wine")));
}

// The calls logged, without their times.
inline QStringList calls(const QString &log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &line : lines)
        line.remove(QRegularExpression(QStringLiteral(" @[0-9.]+$")));
    return lines;
}

// The time of the first call logged that starts with call, in milliseconds since the epoch; -1
// when there is none.
inline qint64 timeOf(const QString &log, const QString &call)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const int at = line.lastIndexOf(QStringLiteral(" @"));
        if (at > 0 && line.startsWith(call))
            return qint64(line.mid(at + 2).toDouble() * 1000);
    }
    return -1;
}

// Ends every stand-in server the tools started.
inline void endServers(const QString &tools)
{
    for (const QString &folder : QDir(tools).entryList({QStringLiteral("server-*")}, QDir::Dirs)) {
        QFile pid(tools + QLatin1Char('/') + folder + QStringLiteral("/pid"));
        if (pid.open(QIODevice::ReadOnly)) {
            const int process = pid.readAll().trimmed().toInt();
            if (process > 0)
                ::kill(process, SIGTERM);
        }
    }
}

} // namespace StandInWine
