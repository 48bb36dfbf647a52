// The start-up of narvodesk: from starting the process until its frameless window is mapped on the
// display (xdotool search), and its resident memory then, each run on empty settings of its own.
// Run under xvfb-run:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/startup_bench [RUNS]
// Prints every run, the first (right after a build, cold caches) apart, and the medians.
#include "ResidentMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct StartResult
{
    qint64 milliseconds = -1;  // -1: the window was never mapped
    qint64 residentKiB = 0;
};

// The time until the window of a fresh narvodesk is mapped, and its memory then.
StartResult timeOneStart()
{
    QTemporaryDir settings;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(NARVODESK_PATH), QStringList());
    if (!program.waitForStarted(10000))
        return {};
    // Asked again and again rather than with --sync, which now and then misses a window that
    // is mapped while it sets up its watch.
    bool found = false;
    while (!found && clock.elapsed() < 30000 && program.state() == QProcess::Running) {
        QProcess search;
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--pid"), QString::number(program.processId())});
        found = search.waitForFinished(5000) && search.exitCode() == 0;
    }
    const qint64 elapsed = clock.elapsed();
    const qint64 resident = found ? residentKiB(program.processId()) : 0;
    if (!found && program.state() != QProcess::Running)
        std::fprintf(stderr, "startup_bench: narvodesk ended before its window showed (status %d)\n", program.exitCode());
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(5000);
    }
    return {found ? elapsed : -1, resident};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "startup_bench: no display; run it under xvfb-run\n");
        return 2;
    }
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 7;
    std::vector<qint64> times;
    std::vector<qint64> memory;
    for (int run = 0; run < runs; ++run) {
        const StartResult result = timeOneStart();
        if (result.milliseconds < 0) {
            std::fprintf(stderr, "startup_bench: run %d: the window was never mapped\n", run + 1);
            return 1;
        }
        std::printf("run %d%s: %lld ms, %.1f MB resident\n", run + 1, run == 0 ? " (first after the build)" : "",
                    static_cast<long long>(result.milliseconds), result.residentKiB / 1024.0);
        times.push_back(result.milliseconds);
        memory.push_back(result.residentKiB);
    }
    std::sort(times.begin(), times.end());
    std::sort(memory.begin(), memory.end());
    std::printf("median of %d: %lld ms, %.1f MB resident\n", runs, static_cast<long long>(times[times.size() / 2]),
                memory[memory.size() / 2] / 1024.0);
    return 0;
}
