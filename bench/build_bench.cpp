// Build times of `narvoc build` as a user pressing F5 meets them, on a hello-window project (its
// window holds a label) and on a 2,000-line program with three windows: one cold build with
// nothing cached at all, the first build of a second project of the same kind once the first has
// filled the cache, the first build of the project again (empty build folder, the objects of
// earlier builds kept), a build with no change, and builds after a one-line change in a handler,
// in a plain function, in 主函数 and in the second window's width, each the median of several runs.
// Each figure is printed beside its goal, then the release program's size and the DLLs it imports
// and the machine's load averages after the project's builds; the last line of a project says whether every build
// compiled the program as split units ("split") or one of them fell back to one file ("retried").
//
//   build/bench/build_bench [RUNS]     (RUNS defaults to 5)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

QTextStream out(stdout);

// Set when a build fell back from the split units to one file, and when one skipped the tools
// because the generated program did not change.
bool g_retried = false;
bool g_skipped = false;

struct Bench
{
    QString root;
    QProcessEnvironment environment;
};

bool runNarvoc(const Bench &bench, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessEnvironment(bench.environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(NARVOC_PATH), arguments);
    const bool finished = process.waitForFinished(600000);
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

// Seconds of one build; negative when it failed (its output is printed).
double timedBuild(const Bench &bench, const QString &projectFile)
{
    QElapsedTimer timer;
    timer.start();
    QString output;
    const bool built = runNarvoc(bench, {QStringLiteral("build"), projectFile}, &output);
    const double seconds = timer.nsecsElapsed() / 1e9;
    g_retried = g_retried || output.contains(QStringLiteral("分离编译失败"));
    g_skipped = g_skipped || output.contains(QStringLiteral("跳过编译")) || output.contains(QStringLiteral("使用已有 exe"));
    if (!built) {
        out << "build failed:\n" << output.right(2000) << "\n";
        out.flush();
        return -1;
    }
    return seconds;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

// The median of runs builds, each after prepare(run).
double measure(const Bench &bench, const QString &projectFile, int runs, const std::function<void(int)> &prepare)
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        prepare(run);
        const double seconds = timedBuild(bench, projectFile);
        if (seconds < 0)
            return -1;
        times.append(seconds);
    }
    return median(times);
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

// A label on the main window: a window with a label builds split like any other.
void addLabel(const QString &windowFile)
{
    QJsonObject window = QJsonDocument::fromJson(readText(windowFile).toUtf8()).object();
    QJsonArray components = window.value(QStringLiteral("components")).toArray();
    QJsonObject label{{QStringLiteral("id"), QStringLiteral("标签1")},
                      {QStringLiteral("originalName"), QStringLiteral("标签1")},
                      {QStringLiteral("type"), 5},
                      {QStringLiteral("x"), 20},
                      {QStringLiteral("y"), 20},
                      {QStringLiteral("width"), 120},
                      {QStringLiteral("height"), 24},
                      {QStringLiteral("properties"), QJsonObject{{QStringLiteral("name"), QStringLiteral("标签1")},
                                                                 {QStringLiteral("text"), QStringLiteral("你好")}}}};
    components.append(label);
    window.insert(QStringLiteral("components"), components);
    writeText(windowFile, QString::fromUtf8(QJsonDocument(window).toJson()));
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
    double cold = -1;
    double secondProject = -1;
    double first = -1;
    double unchanged = -1;
    double handlerChange = -1;
    double functionChange = -1;
    double mainChange = -1;
    double windowChange = -1;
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
    addLabel(project + QStringLiteral("/ui/主窗口.nui"));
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
        figures->mainChange = -1;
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
    return figures->cold >= 0;
}

QString seconds(double value)
{
    return value < 0 ? QStringLiteral("-") : QString::number(value, 'f', 3) + QStringLiteral(" s");
}

// One figure beside its goal: "ok" when it holds (goals are for a quiet machine).
void report(const QString &what, double value, double goal)
{
    const QString verdict = value < 0 ? QStringLiteral("-") : value <= goal ? QStringLiteral("ok") : QStringLiteral("over");
    out << QStringLiteral("  %1 %2   goal <= %3   %4\n")
               .arg(what, -28)
               .arg(seconds(value), 10)
               .arg(seconds(goal), 8)
               .arg(verdict);
}

// The load averages of the machine, as uptime prints them: the figures beside them are only
// comparable at a like load.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2) : QStringLiteral("?");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    Bench bench;
    bench.root = dir.path();
    bench.environment = QProcessEnvironment::systemEnvironment();
    bench.environment.insert(QStringLiteral("TMPDIR"), bench.root + QStringLiteral("/tmp"));
    bench.environment.insert(QStringLiteral("XDG_CONFIG_HOME"), bench.root + QStringLiteral("/config"));

    out << "narvoc build, median of " << runs << " runs (goals for a quiet machine), load before: " << loadAverage() << "\n";
    int status = 0;
    for (const bool large : {false, true}) {
        Figures figures;
        QString note;
        g_retried = false;
        const QString name = large ? QStringLiteral("大程序") : QStringLiteral("你好窗口");
        if (!benchProject(bench, name, large, runs, &figures, &note))
            status = 1;
        out << (large ? "2000 lines, three windows" : "hello window") << "\n";
        report(QStringLiteral("cold (empty cache)"), figures.cold, 20.0);
        report(QStringLiteral("second project (warm cache)"), figures.secondProject, 3.0);
        report(QStringLiteral("first (build folder empty)"), figures.first, 3.0);
        report(QStringLiteral("no change"), figures.unchanged, 0.1);
        report(QStringLiteral("handler changed"), figures.handlerChange, 1.0);
        report(QStringLiteral("function changed"), figures.functionChange, 1.0);
        report(QStringLiteral("主函数 changed"), figures.mainChange, 1.0);
        if (large)
            report(QStringLiteral("window 2 width changed"), figures.windowChange, 1.0);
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
    return status;
}
