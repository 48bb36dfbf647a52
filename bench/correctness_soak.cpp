// correctness_soak [--seed N] [--count K] [--jobs J] [--keep DIR] [--narvoc PATH] [--print]
//
// The promise behind every build: a program the checks accept compiles and runs. This runner
// makes K random programs (seeds N, N+1, ...), checks each with `narvoc check`, builds the ones
// the checks accept with `narvoc build` (MinGW-w64) and runs them with `narvoc run` (Wine). A
// program the tool chain rejects is a fault of the generator or the checks; a program that does
// not end with status 0 is a fault of the runtime (the programs divide by non-zero literals and
// loop a literal number of times, and one that ends with a division by zero must stop there with
// status 3). A build that fails, also the one a run makes first, is reported as a failed build,
// never as a program's status. Each fault is reported with its seed and, for a rejection, the
// source reduced to the lines that still show it. A program that ran prints pairs of lines that
// must agree (a value and the same value worked out another way); a pair that does not is a
// fault of its own. Programs the checks refuse are counted: they
// show where the random programs and the checks disagree. Status 1 when any fault was found.
// With --print the programs are only written to stdout.
#include "RandomProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Options
{
    quint64 seed = 1;
    int count = 10;
    int jobs = 1;
    int reductionBuilds = 40;
    bool print = false;
    QString keep;
    QString narvoc;
};

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run runNarvoc(const Options &options, const QStringList &arguments, const QString &temporary, int timeoutSeconds)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    process.setProcessEnvironment(environment);
    process.start(options.narvoc, arguments);
    Run run;
    if (!process.waitForFinished(timeoutSeconds * 1000)) {
        // Only a timeout is a program that did not end: narvoc that could not be started (a
        // binary being relinked, no processes left) is said as such.
        const bool timedOut = process.error() == QProcess::Timedout;
        process.kill();
        process.waitForFinished();
        run.err = timedOut ? QByteArray("did not end in time")
                           : "narvoc could not be run: " + process.errorString().toUtf8();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The seconds a narvoc run may take: a build a little more than its tools have together
// (NARVO_MINGW_TIME_LIMIT, 120 when not set, as for the driver), so the build itself reports that
// it ran out of time; a run, which builds first, a third of that more for the program.
int buildSeconds()
{
    bool ok = false;
    const int configured = qEnvironmentVariableIntValue("NARVO_MINGW_TIME_LIMIT", &ok);
    const int limit = ok && configured > 0 ? configured : 120;
    return limit + limit / 30 + 30;
}

int runSeconds()
{
    return buildSeconds() + buildSeconds() / 3;
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

// The first error of a failed `narvoc build --json`, empty when the build succeeded. A build that
// succeeded only once its split units had failed and it was built as one file counts as failed
// with that line: every later change of such a program would compile it whole.
QString buildError(const Options &options, const QString &source, const QString &temporary)
{
    const Run build = runNarvoc(options, {QStringLiteral("build"), QStringLiteral("--json"), source}, temporary, buildSeconds());
    const QJsonObject result = QJsonDocument::fromJson(build.out).object();
    if (build.exitCode == 0 && result.value(QStringLiteral("success")).toBool()) {
        for (const QJsonValue &line : result.value(QStringLiteral("output")).toArray()) {
            if (line.toString().contains(QStringLiteral("分离编译失败")))
                return line.toString();
        }
        return QString();
    }
    const QJsonArray messages = result.value(QStringLiteral("messages")).toArray();
    for (const QJsonValue &message : messages) {
        if (message.toObject().value(QStringLiteral("kind")).toString() == QLatin1String("error"))
            return message.toObject().value(QStringLiteral("text")).toString();
    }
    return QStringLiteral("build failed: ") + QString::fromUtf8(build.out + build.err).left(2000);
}

bool passesChecks(const Options &options, const QString &source, const QString &temporary, QString *messages)
{
    const Run check = runNarvoc(options, {QStringLiteral("check"), source}, temporary, buildSeconds());
    if (messages)
        *messages = QString::fromUtf8(check.out + check.err).trimmed();
    return check.exitCode == 0;
}

// Removes statement lines one at a time, keeping each removal after which the checks still pass
// and the build still fails with the same first message. Lines that open or close a block stay,
// so the program keeps its shape.
QString reduce(const Options &options, const QString &program, const QString &error, const QString &folder)
{
    QStringList lines = program.split(QLatin1Char('\n'));
    const QString source = folder + QStringLiteral("/reduced.nc");
    int builds = 0;
    for (int i = lines.size() - 1; i >= 0 && builds < options.reductionBuilds; --i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.contains(QLatin1Char('{')) || line.contains(QLatin1Char('}')))
            continue;
        QStringList candidate = lines;
        candidate.removeAt(i);
        const QString text = candidate.join(QLatin1Char('\n'));
        if (!writeText(source, text) || !passesChecks(options, source, folder, nullptr))
            continue;
        ++builds;
        if (buildError(options, source, folder) == error)
            lines = candidate;
    }
    return lines.join(QLatin1Char('\n'));
}

// The first pair of values that disagree, empty when none does. A line that begins with "对照"
// starts the first value of a pair, and the second follows at once, beginning the same way; a
// value printed over several lines (a text holding a line break) runs up to the second, and the
// second must hold as many lines, the same ones.
QString disagreeingPair(const QByteArray &output)
{
    const QStringList lines = QString::fromUtf8(output).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    const auto startsValue = [&](int i) { return i < lines.size() && lines.at(i).startsWith(QStringLiteral("对照")); };
    for (int i = 0; i < lines.size(); ++i) {
        if (!startsValue(i))
            continue;
        int second = i + 1;
        while (second < lines.size() && !startsValue(second))
            ++second;
        const int count = second - i;
        const QStringList first = lines.mid(i, count);
        const QStringList other = lines.mid(second, count);
        if (first != other)
            return first.join(QLatin1Char('\n')) + QStringLiteral("\n/\n") + other.join(QLatin1Char('\n'));
        i = second + count - 1;
    }
    return QString();
}

struct Tally
{
    std::mutex mutex;
    int done = 0;
    int ran = 0;
    int refused = 0;
    int rejected = 0;
    int failedBuilds = 0;
    int crashed = 0;
    int disagreed = 0;
};

void report(Tally &tally, const QString &text)
{
    const std::lock_guard<std::mutex> lock(tally.mutex);
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// `workspace` is the worker's own temporary folder: its build folder, and so the compiled runtime
// in its object cache, carries over from one program to the next, so only the program's own unit
// is compiled each time.
void soakOne(const Options &options, const QList<RandomProgram::Command> &commands, quint64 seed, Tally &tally,
             const QString &workspace)
{
    RandomProgram generator(seed, commands);
    const QString program = generator.text();
    const QString source = workspace + QStringLiteral("/program.nc");
    writeText(source, program);
    const auto keep = [&](const QString &text) {
        if (!options.keep.isEmpty()) {
            QDir().mkpath(options.keep);
            writeText(QStringLiteral("%1/seed-%2.nc").arg(options.keep).arg(seed), text);
        }
    };

    // A fault: the program (or what shows it) kept, its count raised, its report printed.
    const auto fault = [&](int Tally::*count, const QString &shown, const QString &text) {
        keep(shown);
        {
            const std::lock_guard<std::mutex> lock(tally.mutex);
            ++(tally.*count);
        }
        report(tally, text);
    };

    QString messages;
    if (!passesChecks(options, source, workspace, &messages)) {
        const std::lock_guard<std::mutex> lock(tally.mutex);
        ++tally.refused;
        std::printf("seed %llu: refused by the checks: %s\n", static_cast<unsigned long long>(seed),
                    messages.section(QLatin1Char('\n'), 0, 0).toUtf8().constData());
        return;
    }
    const QString error = buildError(options, source, workspace);
    if (!error.isEmpty()) {
        const QString reduced = reduce(options, program, error, workspace);
        fault(&Tally::rejected, reduced,
              QStringLiteral("seed %1: the tool chain rejected a program the checks accept\n%2\n--- reduced source ---\n%3\n---\n")
                  .arg(seed)
                  .arg(error, reduced));
        return;
    }
    const Run run = runNarvoc(options, {QStringLiteral("run"), source}, workspace, runSeconds());
    // A run builds again; when that build fails (its last line says 失败), no program ran.
    const QStringList runErrors = QString::fromUtf8(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (run.exitCode != 0 && !runErrors.isEmpty() && runErrors.last().trimmed() == QStringLiteral("失败")) {
        fault(&Tally::failedBuilds, program,
              QStringLiteral("seed %1: the build before the run failed\n%2\n--- source ---\n%3\n---\n")
                  .arg(seed)
                  .arg(QString::fromUtf8(run.err).right(1000), program));
        return;
    }
    // A program that ends with an integer division by zero, or a number given a 通用 holding
    // text, stops there with status 3.
    const QString stop = generator.expectedFault();
    const bool expected = stop.isEmpty() ? run.exitCode == 0
                                         : run.exitCode == 3 && QString::fromUtf8(run.out).contains(stop);
    if (!expected) {
        const QString wanted = stop.isEmpty() ? QString() : QStringLiteral(" (wanted status 3 and \"%1\")").arg(stop);
        fault(&Tally::crashed, program,
              QStringLiteral("seed %1: the program ended with status %2%3\n%4\n--- source ---\n%5\n---\n")
                  .arg(seed)
                  .arg(run.exitCode)
                  .arg(wanted, QString::fromUtf8(run.out + run.err).right(1000), program));
        return;
    }
    const QString pair = disagreeingPair(run.out);
    if (!pair.isEmpty()) {
        fault(&Tally::disagreed, program,
              QStringLiteral("seed %1: a value printed two ways differs: %2\n--- source ---\n%3\n---\n").arg(seed).arg(pair, program));
        return;
    }
    const std::lock_guard<std::mutex> lock(tally.mutex);
    ++tally.ran;
}

bool parseOptions(const QStringList &arguments, Options *options)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        bool ok = true;
        if (argument == QLatin1String("--seed") && hasValue)
            options->seed = arguments.at(++i).toULongLong(&ok);
        else if (argument == QLatin1String("--count") && hasValue)
            options->count = arguments.at(++i).toInt(&ok);
        else if (argument == QLatin1String("--jobs") && hasValue)
            options->jobs = qMax(1, arguments.at(++i).toInt(&ok));
        else if (argument == QLatin1String("--print"))
            options->print = true;
        else if (argument == QLatin1String("--keep") && hasValue)
            options->keep = arguments.at(++i);
        else if (argument == QLatin1String("--narvoc") && hasValue)
            options->narvoc = arguments.at(++i);
        else
            return false;
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options options;
    options.narvoc = QCoreApplication::applicationDirPath() + QStringLiteral("/../narvoc/narvoc");
    if (!parseOptions(app.arguments().mid(1), &options)) {
        std::fputs("usage: correctness_soak [--seed N] [--count K] [--jobs J] [--keep DIR] [--narvoc PATH] [--print]\n", stderr);
        return 2;
    }
    const QList<RandomProgram::Command> commands = RandomProgram::shippedCommands();
    if (commands.isEmpty()) {
        std::fputs("correctness_soak: no usable command in the shipped command list\n", stderr);
        return 2;
    }
    if (options.print) {
        for (int index = 0; index < options.count; ++index)
            std::fputs(RandomProgram(options.seed + quint64(index), commands).text().toUtf8().constData(), stdout);
        return 0;
    }

    Tally tally;
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int job = 0; job < options.jobs; ++job) {
        workers.emplace_back([&] {
            const QTemporaryDir workspace;
            for (int index = next++; index < options.count; index = next++) {
                soakOne(options, commands, options.seed + quint64(index), tally, workspace.path());
                // A long soak says how far it has come on the error stream, every hundred programs.
                const std::lock_guard<std::mutex> lock(tally.mutex);
                if (++tally.done % 100 == 0)
                    std::fprintf(stderr, "%d of %d programs\n", tally.done, options.count);
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();

    std::printf("%d programs from seed %llu: %d built and ran, %d refused by the checks, %d rejected by the tool "
                "chain, %d failed builds before a run, %d ended badly, %d printed a pair of lines that disagree\n",
                options.count, static_cast<unsigned long long>(options.seed), tally.ran, tally.refused, tally.rejected,
                tally.failedBuilds, tally.crashed, tally.disagreed);
    return tally.rejected + tally.failedBuilds + tally.crashed + tally.disagreed > 0 ? 1 : 0;
}
