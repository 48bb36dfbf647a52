// Build times of `narvoc build` as a user pressing F5 meets them, on a hello-window project (its
// window holds a label) and on a 2,000-line program with three windows: one cold build with
// nothing cached at all, the first build of a second project of the same kind once the first has
// filled the cache, the first build of the project again (empty build folder, the objects of
// earlier builds kept), a build with no change, and builds after a one-line change in a handler,
// in a plain function, in 主函数 and in the second window's width, each the median of several runs;
// then a project of 300 files and 50 windows and a one-line change in its main window's handler;
// then a user's first builds right after `make` (a new window project, one whose window has a
// button and a list box, a new window project built again after its first handler and a function
// are written, one laid out by the flex layout, and a new console project on the build tree's
// prepared objects and an empty user cache, and the console program's first one-line change), on
// every processor and on two.
// Each figure is printed beside its goal, as wall time and as CPU time (user + system of narvoc and
// every tool it ran): on a machine that others load, the wall time says little and the CPU time
// stays what the build costs. The cold build and the one-line changes are followed by their steps
// (each tool run with its wall and CPU time, and narvoc's own share: reading, checking and
// generating the program), then come the release program's size and the DLLs it imports, the
// start of a console program under Wine (when NARVO_WINEPREFIX names a prefix) and the machine's
// load averages after the project's builds; the last line of a project says whether every build
// compiled the program as split units ("split") or one of them fell back to one file ("retried").
// Last, `narvoc gen` of one window with 1,000, 4,000 and 8,000 buttons, which must grow linearly.
//
// The steps are timed by this program itself standing in for the tools: it puts links to itself
// named like them first on the PATH narvoc sees, and each runs the real tool, waits for it and
// writes its times to a log.
//
//   build/bench/build_bench [RUNS] [--after-make | --codegen | --fifty-windows]     (RUNS defaults
//   to 5; --after-make: those rows alone; --codegen: the generation of a window of many buttons
//   alone; --fifty-windows: the large project's row alone)
// NARVO_BENCH_NARVOC names another narvoc to measure (another build tree's, with its prepared
// objects beside it); NARVO_BENCH_KEEP=1 keeps the bench's folder.

#include "ProgramHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QTextStream out(stdout);

// The tools a MinGW build runs, which the bench stands in for.
const char *const timedTools[] = {"x86_64-w64-mingw32-g++-posix", "x86_64-w64-mingw32-windres", "ld.lld"};
const char toolLogVariable[] = "NARVO_BENCH_TOOL_LOG";
const char realPathVariable[] = "NARVO_BENCH_REAL_PATH";

double cpuSeconds(const rusage &usage)
{
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

double monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// What one tool run did, from its arguments: the unit it compiled, the header it precompiled, or
// the link (the driver asked only for its link line with -###, or linking itself).
std::string stepName(const std::string &tool, int argc, char **argv)
{
    if (tool == "ld.lld")
        return "link (ld.lld)";
    if (tool.find("windres") != std::string::npos)
        return "resource (windres)";
    std::string source;
    bool header = false;
    bool assembly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-###")
            return "link line (g++ -###)";
        // The runtime unit compiled in parts: whether the compiler can, the whole-program pass that
        // cuts it, each part's optimization and the join of the parts' objects.
        if (argument == "-print-prog-name=lto1")
            return "ask for lto1 (g++)";
        if (argument == "-fwpa")
            return "cut runtime into parts (g++ -fwpa)";
        if (argument == "-fltrans")
            return "optimize a part (g++ -fltrans)";
        if (argument == "-r")
            return "join the parts (g++ -r)";
        if (argument == "c++-header")
            header = true;
        // The runtime unit: compiled to assembly (-S), then assembled (-x assembler).
        if (argument == "assembler" && i + 1 < argc) {
            assembly = true;
            source = argv[i + 1];
        }
        if ((argument == "-c" || argument == "-S" || (header && i > 1 && std::strcmp(argv[i - 1], "c++-header") == 0))
            && i + 1 < argc && !assembly)
            source = argument == "-c" || argument == "-S" ? argv[i + 1] : argument;
    }
    if (source.empty())
        return "link (g++)";
    const std::string name = source.substr(source.find_last_of('/') + 1);
    // A part's assembly is named after the cache entry it is made for.
    if (assembly && name.find(".part-") != std::string::npos)
        return "assemble a part";
    return (assembly ? "assemble " : header ? "precompile " : "compile ") + name;
}

// Reads all of descriptor fd.
std::string readAll(int fd)
{
    std::string bytes;
    char chunk[16384];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got > 0)
            bytes.append(chunk, size_t(got));
        else if (got == 0 || errno != EINTR)
            return bytes;
    }
}

// Runs the real tool of this name (found on the PATH the bench was started with), writes
// "step<TAB>wall<TAB>cpu" to the log and ends as the tool ended. A tool that reads the rest of
// its line from its input ("@/dev/stdin": the linker started ahead of the objects) is handed that
// input through a pipe of its own, and its wall time runs from the moment the input was all there.
int standInForTool(const std::string &tool, int argc, char **argv)
{
    const char *folders = std::getenv(realPathVariable);
    std::string real;
    std::string rest = folders ? folders : "";
    while (real.empty() && !rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string candidate = rest.substr(0, colon) + "/" + tool;
        rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
        if (access(candidate.c_str(), X_OK) == 0)
            real = candidate;
    }
    if (real.empty()) {
        std::fprintf(stderr, "build_bench: %s not found\n", tool.c_str());
        return 127;
    }
    bool readsInput = false;
    for (int i = 1; i < argc; ++i)
        readsInput = readsInput || std::strcmp(argv[i], "@/dev/stdin") == 0;
    int input[2] = {-1, -1};
    if (readsInput && pipe(input) != 0)
        return 127;
    double start = monotonicSeconds();
    const pid_t child = fork();
    if (child == 0) {
        if (readsInput) {
            dup2(input[0], 0);
            close(input[0]);
            close(input[1]);
        }
        argv[0] = const_cast<char *>(real.c_str());
        execv(real.c_str(), argv);
        _exit(127);
    }
    if (readsInput) {
        close(input[0]);
        // A tool that ended without reading fails as it would have.
        std::signal(SIGPIPE, SIG_IGN);
        const std::string line = readAll(0);
        start = monotonicSeconds();
        size_t written = 0;
        while (written < line.size()) {
            const ssize_t put = write(input[1], line.data() + written, line.size() - written);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                break;
            written += size_t(put);
        }
        close(input[1]);
    }
    int status = 0;
    rusage usage{};
    while (child > 0 && wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const double wall = monotonicSeconds() - start;
    const std::string line = stepName(tool, argc, argv) + "\t" + std::to_string(wall) + "\t"
                             + std::to_string(cpuSeconds(usage)) + "\n";
    const int log = open(std::getenv(toolLogVariable), O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (log >= 0) {
        // One write of one short line: runs side by side do not mix their lines.
        if (write(log, line.data(), line.size()) < 0)
            std::perror("build_bench: log");
        close(log);
    }
    if (child < 0)
        return 127;
    if (WIFSIGNALED(status)) {
        std::signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// CPU seconds of every child this process has waited for so far, with theirs.
double childrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return cpuSeconds(usage);
}

struct Step
{
    QString name;
    double wall = 0;
    double cpu = 0;
};

// One build: its wall and CPU time and the tool runs it made.
struct Run
{
    double wall = -1;
    double cpu = -1;
    QList<Step> steps;
};

// Set when a build fell back from the split units to one file, and when one skipped the tools
// because the generated program did not change.
bool g_retried = false;
bool g_skipped = false;

struct Bench
{
    QString root;
    QProcessEnvironment environment;
    QString toolLog;  // where the stand-ins write the tool runs
};

// Links to this program named like the tools, in a folder put first on narvoc's PATH.
bool standInForTools(Bench &bench)
{
    const QString folder = bench.root + QStringLiteral("/tools");
    if (!QDir().mkpath(folder))
        return false;
    const QString self = QCoreApplication::applicationFilePath();
    for (const char *tool : timedTools) {
        if (!QFile::link(self, folder + QLatin1Char('/') + QLatin1String(tool)))
            return false;
    }
    const QString path = bench.environment.value(QStringLiteral("PATH"));
    bench.environment.insert(QLatin1String(realPathVariable), path);
    bench.environment.insert(QStringLiteral("PATH"), folder + QLatin1Char(':') + path);
    bench.toolLog = bench.root + QStringLiteral("/tool-runs.log");
    bench.environment.insert(QLatin1String(toolLogVariable), bench.toolLog);
    return true;
}

// A command narvoc is started through (taskset, for the rows on two processors); none when empty.
QStringList g_launcher;

// The narvoc measured: this build tree's, or NARVO_BENCH_NARVOC (another build of it, beside its
// own prepared objects, to measure before and after a change with one bench).
QString narvocPath()
{
    return qEnvironmentVariable("NARVO_BENCH_NARVOC", QStringLiteral(NARVOC_PATH));
}

bool runNarvoc(const Bench &bench, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessEnvironment(bench.environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (g_launcher.isEmpty())
        process.start(narvocPath(), arguments);
    else
        process.start(g_launcher.first(), g_launcher.mid(1) + QStringList{narvocPath()} + arguments);
    // A build ends by itself when its tools run out of time (NARVO_MINGW_TIME_LIMIT).
    const bool finished = process.waitForFinished(-1);
    *output = QString::fromUtf8(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One build; its wall time is negative when it failed (its output is printed).
Run timedBuild(const Bench &bench, const QString &projectFile)
{
    QFile::remove(bench.toolLog);
    const double cpuBefore = childrenCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    QString output;
    const bool built = runNarvoc(bench, {QStringLiteral("build"), projectFile}, &output);
    Run run;
    run.wall = timer.nsecsElapsed() / 1e9;
    run.cpu = childrenCpuSeconds() - cpuBefore;
    for (const QString &line : readText(bench.toolLog).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() == 3)
            run.steps.append({fields.at(0), fields.at(1).toDouble(), fields.at(2).toDouble()});
    }
    g_retried = g_retried || output.contains(QStringLiteral("分离编译失败"));
    g_skipped = g_skipped || output.contains(QStringLiteral("跳过编译")) || output.contains(QStringLiteral("使用已有 exe"));
    if (!built) {
        out << "build failed:\n" << output.right(2000) << "\n";
        out.flush();
        run.wall = -1;
    }
    return run;
}

// The run of median wall time among runs builds, each after prepare(run).
Run measure(const Bench &bench, const QString &projectFile, int runs, const std::function<void(int)> &prepare)
{
    QList<Run> done;
    for (int run = 0; run < runs; ++run) {
        prepare(run);
        const Run result = timedBuild(bench, projectFile);
        if (result.wall < 0)
            return Run();
        done.append(result);
    }
    std::sort(done.begin(), done.end(), [](const Run &a, const Run &b) { return a.wall < b.wall; });
    return done.value(done.size() / 2);
}

// A window of the project: a copy of the main window's file under another name.
bool addWindow(const QString &project, const QString &projectFile, const QString &name)
{
    QString window = readText(project + QStringLiteral("/ui/主窗口.nui"));
    window.replace(QStringLiteral("\"主窗口\""), QStringLiteral("\"%1\"").arg(name));
    window.replace(QStringLiteral("\"isMainWindow\": true"), QStringLiteral("\"isMainWindow\": false"));
    if (!writeText(project + QStringLiteral("/ui/%1.nui").arg(name), window))
        return false;
    QJsonObject record = QJsonDocument::fromJson(readText(projectFile).toUtf8()).object();
    for (const char *key : {"windowFiles", "uiFiles"}) {
        QJsonArray files = record.value(QLatin1String(key)).toArray();
        files.append(QStringLiteral("ui/%1.nui").arg(name));
        record.insert(QLatin1String(key), files);
    }
    return writeText(projectFile, QString::fromUtf8(QJsonDocument(record).toJson()));
}

// A control on the main window (a label: a window with a label builds split like any other).
void addControl(const QString &windowFile, int kind, const QString &name, int y, const QJsonObject &more = {})
{
    QJsonObject window = QJsonDocument::fromJson(readText(windowFile).toUtf8()).object();
    QJsonArray components = window.value(QStringLiteral("components")).toArray();
    QJsonObject control{{QStringLiteral("id"), name},
                        {QStringLiteral("originalName"), name},
                        {QStringLiteral("type"), kind},
                        {QStringLiteral("x"), 20},
                        {QStringLiteral("y"), y},
                        {QStringLiteral("width"), 120},
                        {QStringLiteral("height"), 24},
                        {QStringLiteral("properties"), QJsonObject{{QStringLiteral("name"), name},
                                                                   {QStringLiteral("text"), QStringLiteral("你好")}}}};
    QJsonObject properties = control.value(QStringLiteral("properties")).toObject();
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        properties.insert(it.key(), it.value());
    control.insert(QStringLiteral("properties"), properties);
    components.append(control);
    window.insert(QStringLiteral("components"), components);
    writeText(windowFile, QString::fromUtf8(QJsonDocument(window).toJson()));
}

// The main window laid out by the flex layout, with two buttons that share its width.
void addFlexLayout(const QString &windowFile)
{
    QJsonObject window = QJsonDocument::fromJson(readText(windowFile).toUtf8()).object();
    QJsonArray components = window.value(QStringLiteral("components")).toArray();
    QJsonObject record = components.at(0).toObject();
    QJsonObject properties = record.value(QStringLiteral("properties")).toObject();
    properties.insert(QStringLiteral("flexLayout"), true);
    record.insert(QStringLiteral("properties"), properties);
    components.replace(0, record);
    window.insert(QStringLiteral("components"), components);
    writeText(windowFile, QString::fromUtf8(QJsonDocument(window).toJson()));
    addControl(windowFile, 4, QStringLiteral("按钮1"), 20, {{QStringLiteral("flexGrow"), 1}});
    addControl(windowFile, 4, QStringLiteral("按钮2"), 60, {{QStringLiteral("flexGrow"), 1}});
}

// About 2,000 lines: helper functions that call each other, and the handler the bench edits.
QString largeProgram()
{
    QString text;
    for (int i = 0; i < 180; ++i) {
        text += QStringLiteral("函数 计算%1(整数 n) 整数 {\n").arg(i);
        text += QStringLiteral("    整数 合计 = 0\n");
        text += QStringLiteral("    循环 (整数 i = 0; i < n; i = i + 1) {\n");
        text += QStringLiteral("        合计 = 合计 + i * %1\n").arg(i + 1);
        text += QStringLiteral("    }\n");
        text += QStringLiteral("    如果 (合计 > 1000) {\n        合计 = 合计 - 1000\n    }\n");
        text += i == 0 ? QStringLiteral("    返回 合计\n") : QStringLiteral("    返回 合计 + 计算%1(1)\n").arg(i - 1);
        text += QStringLiteral("}\n\n");
    }
    return text;
}

QString handler(int run)
{
    return QStringLiteral("函数 主窗口.创建完毕() {\n    输出(\"创建完毕 %1\")\n}\n").arg(run);
}

// A plain function and 主函数 the bench edits besides the handler.
QString function(int run)
{
    return QStringLiteral("函数 测试() {\n    输出(\"测试 %1\")\n}\n").arg(run);
}

QString mainFunction(int run)
{
    return QStringLiteral("函数 主函数() 整数 {\n    测试()\n    返回 %1\n}\n").arg(run);
}

struct Figures
{
    Run cold;
    Run secondProject;
    Run first;
    Run unchanged;
    Run handlerChange;
    Run functionChange;
    Run mainChange;
    Run windowChange;
    Run wineStart;           // a console program's run under Wine, its server warm
    qint64 size = -1;        // bytes of the release program
    QStringList imports;     // the DLLs it imports
};

// The DLLs a program imports, as MinGW's objdump lists them; empty when it cannot tell.
QStringList importedDlls(const QString &program)
{
    QProcess objdump;
    objdump.start(QStringLiteral("x86_64-w64-mingw32-objdump"), {QStringLiteral("-p"), program});
    if (!objdump.waitForFinished(60000) || objdump.exitCode() != 0)
        return {};
    QStringList dlls;
    for (const QString &line : QString::fromLocal8Bit(objdump.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("DLL Name:")))
            dlls << line.section(QLatin1Char(':'), 1).trimmed();
    }
    return dlls;
}

// A copy of a project folder with its sub-folders.
bool copyFolder(const QString &from, const QString &to)
{
    const QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    for (const QString &file : source.entryList(QDir::Files)) {
        if (!QFile::copy(source.filePath(file), QDir(to).filePath(file)))
            return false;
    }
    for (const QString &folder : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!copyFolder(source.filePath(folder), QDir(to).filePath(folder)))
            return false;
    }
    return true;
}

bool benchProject(const Bench &bench, const QString &name, bool large, int runs, Figures *figures, QString *note)
{
    QString output;
    if (!runNarvoc(bench, {QStringLiteral("new"), bench.root, name}, &output)) {
        *note = output;
        return false;
    }
    const QString project = bench.root + QLatin1Char('/') + name;
    const QString projectFile = project + QLatin1Char('/') + name + QStringLiteral(".nqproj");
    const QString mainSource = project + QStringLiteral("/source/main.nc");
    const QString base = readText(mainSource) + (large ? largeProgram() : QString());
    addControl(project + QStringLiteral("/ui/主窗口.nui"), 5, QStringLiteral("标签1"), 20);
    const auto source = [&](int handlerRun, int functionRun, int mainRun) {
        writeText(mainSource, base + handler(handlerRun) + function(functionRun) + mainFunction(mainRun));
    };
    source(0, 0, 0);
    QString secondWindow;
    if (large) {
        addWindow(project, projectFile, QStringLiteral("窗口二"));
        addWindow(project, projectFile, QStringLiteral("窗口三"));
        if (!runNarvoc(bench, {QStringLiteral("build"), projectFile}, &output)) {
            // The generator may not write programs of several windows yet: the bench goes on with
            // the main window alone and says so.
            *note = QStringLiteral("three windows do not build here, measured with the main window alone: ")
                    + output.section(QLatin1Char('\n'), 0, 0);
            QJsonObject record = QJsonDocument::fromJson(readText(projectFile).toUtf8()).object();
            for (const char *key : {"windowFiles", "uiFiles"})
                record.insert(QLatin1String(key), QJsonArray{QStringLiteral("ui/主窗口.nui")});
            writeText(projectFile, QString::fromUtf8(QJsonDocument(record).toJson()));
            QFile::remove(project + QStringLiteral("/ui/窗口二.nui"));
            QFile::remove(project + QStringLiteral("/ui/窗口三.nui"));
        } else {
            secondWindow = project + QStringLiteral("/ui/窗口二.nui");
        }
    }
    const QString buildFolder = project + QStringLiteral("/build");
    const auto cleanBuildFolder = [&](int) { QDir(buildFolder).removeRecursively(); };

    // Cold: no object cache and no build folder.
    QDir(bench.root + QStringLiteral("/tmp")).removeRecursively();
    QDir().mkpath(bench.root + QStringLiteral("/tmp"));
    cleanBuildFolder(0);
    figures->cold = timedBuild(bench, projectFile);
    // A second project of the same kind: what the first one compiled is in the cache.
    const QString second = project + QStringLiteral("-2");
    QDir(second).removeRecursively();
    if (copyFolder(project, second)) {
        QDir(second + QStringLiteral("/build")).removeRecursively();
        const QString secondFile = second + QLatin1Char('/') + name + QStringLiteral(".nqproj");
        figures->secondProject = timedBuild(bench, secondFile);
        QDir(second).removeRecursively();
    }
    figures->first = measure(bench, projectFile, runs, cleanBuildFolder);
    figures->unchanged = measure(bench, projectFile, runs, [](int) {});
    figures->handlerChange = measure(bench, projectFile, runs, [&](int run) { source(run + 1, 0, 0); });
    figures->functionChange = measure(bench, projectFile, runs, [&](int run) { source(runs, run + 1, 0); });
    // A window program does not run 主函数: when the change leaves the program as it was, the
    // figure is that of a skipped build and is not shown.
    g_skipped = false;
    figures->mainChange = measure(bench, projectFile, runs, [&](int run) { source(runs, runs, run + 1); });
    if (g_skipped)
        figures->mainChange = Run();
    if (large && !secondWindow.isEmpty()) {
        // The width reaches the program; a canvas position alone does not change it.
        const QString window = readText(secondWindow);
        figures->windowChange = measure(bench, projectFile, runs, [&](int run) {
            QJsonObject record = QJsonDocument::fromJson(window.toUtf8()).object();
            QJsonArray components = record.value(QStringLiteral("components")).toArray();
            for (int i = 0; i < components.size(); ++i) {
                QJsonObject component = components.at(i).toObject();
                if (component.value(QStringLiteral("type")).toInt() == 0) {
                    component.insert(QStringLiteral("width"), 640 + 10 * (run + 1));
                    components.replace(i, component);
                }
            }
            record.insert(QStringLiteral("components"), components);
            writeText(secondWindow, QString::fromUtf8(QJsonDocument(record).toJson()));
        });
    }
    const QString program = buildFolder + QStringLiteral("/x64/release/%1.exe").arg(name);
    figures->size = QFileInfo(program).exists() ? QFileInfo(program).size() : -1;
    figures->imports = importedDlls(program);
    return figures->cold.wall >= 0;
}

QString seconds(double value)
{
    return value < 0 ? QStringLiteral("-") : QString::number(value, 'f', 3) + QStringLiteral(" s");
}

QString verdict(double value, double goal)
{
    return value < 0 ? QStringLiteral("-") : value <= goal ? QStringLiteral("ok") : QStringLiteral("over");
}

// One figure beside its goal, as wall and as CPU time, each "ok" when it holds (goals are for a
// quiet machine; the CPU time holds its meaning under load). With steps, the tool runs follow,
// then narvoc's own share: the CPU time no tool spent.
void report(const QString &what, const Run &run, double goal, bool steps = false)
{
    out << QStringLiteral("  %1 wall %2 %3   cpu %4 %5   goal <= %6\n")
               .arg(what, -40)
               .arg(seconds(run.wall), 9)
               .arg(verdict(run.wall, goal), -4)
               .arg(seconds(run.wall < 0 ? -1 : run.cpu), 9)
               .arg(verdict(run.wall < 0 ? -1 : run.cpu, goal), -4)
               .arg(seconds(goal));
    if (!steps || run.wall < 0)
        return;
    double tools = 0;
    for (const Step &step : run.steps) {
        tools += step.cpu;
        out << QStringLiteral("      %1 wall %2   cpu %3\n").arg(step.name, -36).arg(seconds(step.wall), 9).arg(seconds(step.cpu), 9);
    }
    out << QStringLiteral("      %1               cpu %2\n")
               .arg(QStringLiteral("narvoc (read, check, generate)"), -36)
               .arg(seconds(qMax(0.0, run.cpu - tools)), 9);
}

// A console program (a lone file) run under Wine in NARVO_WINEPREFIX with its server kept running, as F5 runs
// a program: the median of runs starts, after one that warms the server. Wine's server is not a
// child of the bench, so its own CPU time is not in the figure.
Run wineStart(const Bench &bench, int runs, QString *note)
{
    const QString prefix = qEnvironmentVariable("NARVO_WINEPREFIX");
    if (prefix.isEmpty() || !QFileInfo(prefix).isDir()) {
        *note = QStringLiteral("Wine start not measured: NARVO_WINEPREFIX names no prefix");
        return Run();
    }
    // A lone file whose 主函数 prints and returns: the program ends by itself.
    const QString source = bench.root + QStringLiteral("/控制台.nc");
    writeText(source, QStringLiteral("函数 主函数() 整数 {\n    输出(\"你好\")\n    返回 0\n}\n"));
    QString output;
    if (!runNarvoc(bench, {QStringLiteral("build"), source}, &output)) {
        *note = QStringLiteral("Wine start not measured: the console program does not build: ") + output.right(500);
        return Run();
    }
    QString program;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("成功: ")))
            program = line.mid(4).trimmed();
    }
    QProcessEnvironment environment = bench.environment;
    environment.insert(QStringLiteral("WINEPREFIX"), prefix);
    environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    environment.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    addProgramLocale(&environment);
    const auto start = [&](const QString &tool, const QStringList &arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(tool, arguments);
        return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit;
    };
    start(QStringLiteral("wineserver"), {QStringLiteral("-p600")});
    QList<Run> done;
    for (int run = 0; run <= runs; ++run) {
        const double cpuBefore = childrenCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        if (!start(QStringLiteral("wine"), {program})) {
            *note = QStringLiteral("Wine start not measured: the console program does not run");
            return Run();
        }
        if (run > 0)
            done.append({timer.nsecsElapsed() / 1e9, childrenCpuSeconds() - cpuBefore, {}});
    }
    std::sort(done.begin(), done.end(), [](const Run &a, const Run &b) { return a.wall < b.wall; });
    return done.value(done.size() / 2);
}

// The load averages of the machine, as uptime prints them: the figures beside them are only
// comparable at a like load.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2) : QStringLiteral("?");
}

// A large project: 300 source files of about 40 lines and 50 windows, each with a button whose
// handler sits in one of the first 50 files beside the window's creation handler; then one line
// changed in the main window's button handler, the median of runs builds (the cache of the
// builds before is kept, the first build of the project is not counted).
void fiftyWindowsRow(const Bench &bench, int runs)
{
    const QString name = QStringLiteral("五十窗口");
    QString output;
    out << "300 files, 50 windows\n";
    if (!runNarvoc(bench, {QStringLiteral("new"), bench.root, name}, &output)) {
        out << "  not measured: " << output << "\n";
        return;
    }
    const QString project = bench.root + QLatin1Char('/') + name;
    const QString projectFile = project + QLatin1Char('/') + name + QStringLiteral(".nqproj");
    addControl(project + QStringLiteral("/ui/主窗口.nui"), 4, QStringLiteral("主按钮"), 20);
    for (int w = 2; w <= 50; ++w) {
        const QString window = QStringLiteral("窗口%1").arg(w);
        addWindow(project, projectFile, window);
        QString text = readText(project + QStringLiteral("/ui/%1.nui").arg(window));
        text.replace(QStringLiteral("主按钮"), QStringLiteral("按钮%1").arg(w));
        writeText(project + QStringLiteral("/ui/%1.nui").arg(window), text);
    }
    const auto sourceText = [](int file, int run) {
        QString text = QStringLiteral("// 第 %1 个文件\n").arg(file);
        for (int f = 0; f < 5; ++f)
            text += QStringLiteral("函数 求和%1_%2(整数 a, 整数 b) 整数 {\n    整数 x = a + b\n    如果 (x > 10) {\n"
                                   "        输出(\"大\")\n    }\n    返回 x\n}\n\n")
                        .arg(file)
                        .arg(f);
        if (file == 1)
            text += QStringLiteral("函数 主按钮.单击() {\n    输出(\"单击 %1\")\n}\n\n函数 主窗口.创建完毕() {\n    输出(\"一\")\n}\n")
                        .arg(run);
        else if (file <= 50)
            text += QStringLiteral("函数 窗口%1.按钮%1.单击() {\n    输出(\"单击\")\n    求和%1_0(1, 2)\n}\n\n"
                                   "函数 窗口%1.创建完毕() {\n    输出(\"创建 %1\")\n}\n")
                        .arg(file);
        return text;
    };
    QJsonObject record = QJsonDocument::fromJson(readText(projectFile).toUtf8()).object();
    QJsonArray sources = record.value(QStringLiteral("sourceFiles")).toArray();
    for (int file = 1; file <= 300; ++file) {
        const QString entry = QStringLiteral("source/文件%1.nc").arg(file);
        writeText(project + QLatin1Char('/') + entry, sourceText(file, 0));
        sources.append(entry);
    }
    record.insert(QStringLiteral("sourceFiles"), sources);
    writeText(projectFile, QString::fromUtf8(QJsonDocument(record).toJson()));
    g_retried = false;
    const Run first = timedBuild(bench, projectFile);
    const Run change = first.wall < 0 ? Run() : measure(bench, projectFile, runs, [&](int run) {
        writeText(project + QStringLiteral("/source/文件1.nc"), sourceText(1, run + 1));
    });
    report(QStringLiteral("first build"), first, 60.0);
    report(QStringLiteral("main window's handler, one line"), change, 1.5, true);
    out << "  load (uptime): " << loadAverage() << "\n";
    out << "  units: " << (g_retried ? "retried" : "split") << "\n";
    out.flush();
}

// A user's first builds right after `make`: the build tree's prepared objects are there (narvoc
// seeds its cache from them), the user's own cache and build folders are empty. A new window
// project, one with other controls than the prepared window's, and a new console project, each
// built as a first build, then the console program's first one-line change, on every processor
// and on two (taskset -c 0,1, or NARVO_BENCH_TWO_CPUS).
void preparedRows(Bench measured, int runs)
{
    // The real tools: the compiler's path is part of an object's key, and the prepared objects
    // were made with the real compiler's (so the steps are not itemized here).
    Bench bench = measured;
    bench.environment.insert(QStringLiteral("PATH"), bench.environment.value(QLatin1String(realPathVariable)));
    bench.environment.remove(QLatin1String(toolLogVariable));
    bench.toolLog = bench.root + QStringLiteral("/no-tool-log");
    const QString prepared = QFileInfo(narvocPath()).absolutePath() + QStringLiteral("/../prepared-objects");
    out << "right after make (prepared objects, empty user cache)\n";
    if (!QFileInfo::exists(prepared + QStringLiteral("/.prepared"))) {
        out << "  not measured: no prepared objects (cmake --build BUILD --target prepared_objects, or make run)\n";
        return;
    }
    const auto emptyUserCache = [&] {
        QDir(bench.root + QStringLiteral("/tmp")).removeRecursively();
        QDir().mkpath(bench.root + QStringLiteral("/tmp"));
    };
    const auto newProject = [&](const QString &name, const char *kind) {
        QDir(bench.root + QLatin1Char('/') + name).removeRecursively();
        QString output;
        runNarvoc(bench, {QStringLiteral("new"), bench.root, name, QStringLiteral("--kind"), QLatin1String(kind)}, &output);
        return bench.root + QLatin1Char('/') + name + QLatin1Char('/') + name + QStringLiteral(".nqproj");
    };
    // The two processors of the rows on two: 0 and 1, or NARVO_BENCH_TWO_CPUS (a machine whose
    // first two serve something else).
    const QString twoProcessors = qEnvironmentVariable("NARVO_BENCH_TWO_CPUS", QStringLiteral("0,1"));
    for (const bool two : {false, true}) {
        g_launcher = two ? QStringList{QStringLiteral("taskset"), QStringLiteral("-c"), twoProcessors} : QStringList();
        const QString on = two ? QStringLiteral(" (2 cpus)") : QString();
        // A new project each run: nothing of the user's is built yet.
        int made = 0;
        // setup(project folder) shapes the new project before its first build; with change, the
        // figure is the build after change(project folder), the first build done before it.
        using Shape = std::function<void(const QString &)>;
        const auto firstBuild = [&](const char *kind, const Shape &setup = {}, const Shape &change = {}) {
            QString projectFile;
            QList<Run> done;
            for (int run = 0; run < runs; ++run) {
                emptyUserCache();
                projectFile = newProject(QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(++made), kind);
                const QString folder = QFileInfo(projectFile).absolutePath();
                if (setup)
                    setup(folder);
                Run result = timedBuild(bench, projectFile);
                if (result.wall >= 0 && change) {
                    change(folder);
                    result = timedBuild(bench, projectFile);
                }
                if (result.wall < 0)
                    return std::make_pair(Run(), projectFile);
                done.append(result);
            }
            std::sort(done.begin(), done.end(), [](const Run &a, const Run &b) { return a.wall < b.wall; });
            return std::make_pair(done.value(done.size() / 2), projectFile);
        };
        const QString window = QStringLiteral("/ui/主窗口.nui");
        // A button and a list box, which the prepared window has not.
        const Shape controls = [&](const QString &folder) {
            addControl(folder + window, 4, QStringLiteral("按钮1"), 20);
            addControl(folder + window, 13, QStringLiteral("列表框1"), 60);
        };
        // A user's first handler and a function, written after the template's first F5.
        const Shape handlerAndFunction = [](const QString &folder) {
            const QString mainSource = folder + QStringLiteral("/source/main.nc");
            writeText(mainSource, readText(mainSource) + QLatin1Char('\n') + handler(1) + function(1));
        };
        const double goal = two ? 3.0 : 2.0;
        report(QStringLiteral("new window project") + on, firstBuild("gui").first, goal, true);
        report(QStringLiteral("new window, button and list") + on, firstBuild("gui", controls).first, goal, true);
        report(QStringLiteral("new window, F5, handler+function, F5") + on, firstBuild("gui", {}, handlerAndFunction).first,
               goal, true);
        report(QStringLiteral("new window with a flex layout") + on,
               firstBuild("gui", [&](const QString &folder) { addFlexLayout(folder + window); }).first, goal, true);
        const auto console = firstBuild("console");
        report(QStringLiteral("new console project") + on, console.first, 1.5, true);
        // The console program's first one-line change: after its first build, 主函数 prints
        // another text each run.
        const QString mainSource = QFileInfo(console.second).absolutePath() + QStringLiteral("/source/main.nc");
        const QString base = readText(mainSource);
        const Run change = measure(bench, console.second, runs, [&](int run) {
            writeText(mainSource, QString(base).replace(QStringLiteral("你好，世界！"), QStringLiteral("改动 %1").arg(run)));
        });
        report(QStringLiteral("console one-line change") + on, change, two ? 1.5 : 1.0, true);
    }
    g_launcher.clear();
    out << "  load (uptime): " << loadAverage() << "\n";
    out.flush();
}

// `narvoc gen` of one window with buttons buttons (each with a handler's name to look for): the
// median wall time of runs generations, the program written to a file as a build writes it.
double codegenSeconds(const Bench &bench, int buttons, int runs)
{
    const QString folder = bench.root + QStringLiteral("/codegen%1").arg(buttons);
    QDir().mkpath(folder);
    QJsonArray components{QJsonObject{{QStringLiteral("id"), QStringLiteral("主窗口")}, {QStringLiteral("type"), 0}}};
    for (int i = 1; i <= buttons; ++i) {
        const QJsonObject properties{{QStringLiteral("text"), QStringLiteral("按%1").arg(i)}};
        components.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("按钮%1").arg(i)},
                                      {QStringLiteral("type"), 4},
                                      {QStringLiteral("x"), 10 + i % 40 * 20},
                                      {QStringLiteral("y"), 10 + i / 40 * 3},
                                      {QStringLiteral("width"), 18},
                                      {QStringLiteral("height"), 12},
                                      {QStringLiteral("properties"), properties}});
    }
    const QJsonObject window{{QStringLiteral("canvas_width"), 800}, {QStringLiteral("canvas_height"), 600},
                             {QStringLiteral("components"), components}};
    if (!writeText(folder + QStringLiteral("/main.nui"), QString::fromUtf8(QJsonDocument(window).toJson()))
        || !writeText(folder + QStringLiteral("/main.nc"),
                      QStringLiteral("函数 按钮1.单击()\n{\n    输出(\"单击\")\n}\n")))
        return -1;
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QProcess gen;
        gen.setProcessEnvironment(bench.environment);
        gen.setStandardOutputFile(folder + QStringLiteral("/main.cpp"));
        QElapsedTimer timer;
        timer.start();
        gen.start(QStringLiteral(NARVOC_PATH), {QStringLiteral("gen"), folder + QStringLiteral("/main.nc")});
        if (!gen.waitForFinished(600000) || gen.exitStatus() != QProcess::NormalExit || gen.exitCode() != 0) {
            out << "narvoc gen failed: " << QString::fromUtf8(gen.readAllStandardError()).right(2000) << "\n";
            return -1;
        }
        times.append(timer.nsecsElapsed() / 1e9);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// The generation of one window with many buttons: at 1,000, 4,000 and 8,000, each beside its goal
// (8,000 within a second), then how the time grows: linear when 8,000 take about eight times what
// 1,000 take.
void codegenRows(const Bench &bench, int runs)
{
    out << "narvoc gen, one window of many buttons, median of " << runs << " runs\n";
    QMap<int, double> figures;
    for (const int buttons : {1000, 4000, 8000}) {
        figures.insert(buttons, codegenSeconds(bench, buttons, runs));
        out << QStringLiteral("  %1 buttons %2 %3   goal: linear, 8,000 <= 1 s\n")
                   .arg(buttons, 5)
                   .arg(seconds(figures.value(buttons)), 9)
                   .arg(buttons == 8000 ? verdict(figures.value(buttons), 1.0) : QString(), -4);
    }
    if (figures.value(1000) > 0 && figures.value(8000) > 0)
        out << QStringLiteral("  8,000 / 1,000 buttons: x%1 (linear: about x8, quadratic: x64)\n")
                   .arg(figures.value(8000) / figures.value(1000), 0, 'f', 1);
    out << "  load (uptime): " << loadAverage() << "\n";
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    // Started under a tool's name by a build: stand in for that tool.
    const std::string called = std::string(argv[0]).substr(std::string(argv[0]).find_last_of('/') + 1);
    for (const char *tool : timedTools) {
        if (called == tool && std::getenv(toolLogVariable))
            return standInForTool(called, argc, argv);
    }
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // NARVO_BENCH_KEEP=1 leaves the projects and build folders behind, to look at what was built.
    if (qEnvironmentVariableIntValue("NARVO_BENCH_KEEP") == 1) {
        dir.setAutoRemove(false);
        out << "kept: " << dir.path() << "\n";
    }
    Bench bench;
    bench.root = dir.path();
    bench.environment = QProcessEnvironment::systemEnvironment();
    bench.environment.insert(QStringLiteral("TMPDIR"), bench.root + QStringLiteral("/tmp"));
    bench.environment.insert(QStringLiteral("XDG_CONFIG_HOME"), bench.root + QStringLiteral("/config"));
    if (!standInForTools(bench))
        return 1;
    // A cold build on a loaded machine may outlast the default limit; a figure is worth waiting for
    // (a limit set for the bench, longer still, is kept).
    if (qEnvironmentVariableIntValue("NARVO_MINGW_TIME_LIMIT") < 900)
        bench.environment.insert(QStringLiteral("NARVO_MINGW_TIME_LIMIT"), QStringLiteral("900"));

    // --codegen: only the rows of generating a window of many buttons.
    if (QCoreApplication::arguments().contains(QStringLiteral("--codegen"))) {
        codegenRows(bench, runs);
        return 0;
    }
    out << "narvoc build, median of " << runs << " runs (goals for a quiet machine), load before: " << loadAverage() << "\n";
    int status = 0;
    // --after-make: only the rows of a user's first builds right after make; --fifty-windows: the
    // large project's row alone.
    const bool afterMakeOnly = QCoreApplication::arguments().contains(QStringLiteral("--after-make"));
    const bool fiftyOnly = QCoreApplication::arguments().contains(QStringLiteral("--fifty-windows"));
    if (fiftyOnly) {
        fiftyWindowsRow(bench, runs);
        return status;
    }
    for (const bool large : {false, true}) {
        if (afterMakeOnly)
            break;
        Figures figures;
        QString note;
        g_retried = false;
        const QString name = large ? QStringLiteral("大程序") : QStringLiteral("你好窗口");
        if (!benchProject(bench, name, large, runs, &figures, &note))
            status = 1;
        out << (large ? "2000 lines, three windows" : "hello window") << "\n";
        report(QStringLiteral("cold (empty cache)"), figures.cold, 20.0, true);
        report(QStringLiteral("second project (warm cache)"), figures.secondProject, 3.0);
        report(QStringLiteral("first (build folder empty)"), figures.first, 3.0);
        report(QStringLiteral("no change"), figures.unchanged, 0.1);
        report(QStringLiteral("handler changed"), figures.handlerChange, 1.0, true);
        report(QStringLiteral("function changed"), figures.functionChange, 1.0, true);
        report(QStringLiteral("主函数 changed"), figures.mainChange, 1.0, true);
        if (large)
            report(QStringLiteral("window 2 width changed"), figures.windowChange, 1.0, true);
        const QString size = figures.size < 0 ? QStringLiteral("-") : QStringLiteral("%1 KB").arg(figures.size / 1024);
        out << QStringLiteral("  %1 %2   goal <= %3   %4\n")
                   .arg(QStringLiteral("program size (release)"), -28)
                   .arg(size, 10)
                   .arg(QStringLiteral("500 KB"), 8)
                   .arg(figures.size < 0 ? QStringLiteral("-") : figures.size <= 500 * 1024 ? QStringLiteral("ok") : QStringLiteral("over"));
        out << QStringLiteral("  %1 %2   goal: what the program runs (a hand-written window: 2)\n")
                   .arg(QStringLiteral("DLLs imported"), -28)
                   .arg(figures.imports.size(), 10);
        out << "    " << figures.imports.join(QLatin1Char(' ')) << "\n";
        out << "  load (uptime): " << loadAverage() << "\n";
        out << "  units: " << (g_retried ? "retried" : "split") << "\n";
        if (!note.isEmpty())
            out << "  " << note << "\n";
        out.flush();
    }
    if (!afterMakeOnly)
        fiftyWindowsRow(bench, runs);
    preparedRows(bench, runs);
    if (afterMakeOnly)
        return status;
    codegenRows(bench, runs);
    QString note;
    const Run wine = wineStart(bench, runs, &note);
    out << "console program under Wine, its server warm\n";
    report(QStringLiteral("start to exit"), wine, 1.0);
    if (!note.isEmpty())
        out << "  " << note << "\n";
    return status;
}
