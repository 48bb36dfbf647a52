// What the short import libraries cost a link by ld.lld: the link line of a hello window (the
// libraries a build links, as g++ -### gives them) put through ShortImportCache on an empty cache
// (each import library read and converted, once per machine) and then on the filled one (the
// lookup every later link pays), for x64 and x86. Each figure is printed beside its goal; then
// each library of the line: converted (its imports and the members kept as they are) or refused,
// with the reason.
//
//   build/bench/short_imports_bench [RUNS]     (RUNS defaults to 50)

#include "ImportLibrary.h"
#include "MinGWBuildPlan.h"
#include "ShortImportCache.h"
#include "ToolchainDriver.h"
#include "ToolchainLocator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

QTextStream out(stdout);

// ld.lld's arguments for a link of the libraries a build links, empty when the tools are missing.
QStringList lldLine(const QString &platform, const QString &folder)
{
    const MinGWTools tools = findMinGWTools(platform, QString(), qEnvironmentVariable("PATH"));
    if (!tools.found())
        return {};
    ToolchainJob job;
    job.platform = platform;
    job.configuration = QStringLiteral("release");
    job.staticLink = true;
    job.executablePath = folder + QStringLiteral("/hello.exe");
    const BuildStep link =
        minGWLinkStep(job, tools.compiler, {folder + QStringLiteral("/hello.o")}, minGWLibraries(QString(), {}));
    QProcess driver;
    driver.setProcessChannelMode(QProcess::MergedChannels);
    driver.start(link.program, QStringList{QStringLiteral("-###")} + link.arguments);
    if (!driver.waitForFinished(30000))
        return {};
    return lldLinkStep(QString::fromLocal8Bit(driver.readAll()), QStringLiteral("ld.lld")).arguments;
}

double milliseconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    for (const QString &platform : {QStringLiteral("x64"), QStringLiteral("x86")}) {
        QTemporaryDir folder;
        const QStringList line = lldLine(platform, folder.path());
        if (line.isEmpty()) {
            out << platform << ": no MinGW tools, skipped\n";
            continue;
        }
        const ShortImportCache cache(folder.path() + QStringLiteral("/cache"));
        QElapsedTimer clock;
        clock.start();
        const QStringList converted = cache.apply(line);
        const qint64 cold = clock.nsecsElapsed();
        std::vector<qint64> warm;
        for (int run = 0; run < runs; ++run) {
            clock.restart();
            if (cache.apply(line) != converted) {
                out << platform << ": a later lookup gave another line\n";
                return 1;
            }
            warm.push_back(clock.nsecsElapsed());
        }
        std::sort(warm.begin(), warm.end());
        int libraries = 0;
        int replaced = 0;
        for (int i = 0; i < line.size(); ++i)
            libraries += line.at(i).startsWith(QLatin1String("-l"));
        for (const QString &argument : converted)
            replaced += argument.endsWith(QLatin1String(".a")) && argument.contains(QLatin1String("/imports/"));
        out << platform << ": " << libraries << " libraries on the line, " << replaced << " read in their short form\n";
        out << QStringLiteral("  first link (conversion)   %1 ms   goal: once per library and machine\n")
                   .arg(milliseconds(cold), 0, 'f', 1);
        out << QStringLiteral("  later link (lookup)       %1 ms median, %2 ms worst of %3   goal: <= 20 ms\n")
                   .arg(milliseconds(warm.at(warm.size() / 2)), 0, 'f', 2)
                   .arg(milliseconds(warm.back()), 0, 'f', 2)
                   .arg(runs);
        QSet<QString> seen;
        for (const ShortImportCache::LibraryArgument &library : ShortImportCache::libraryArguments(line)) {
            if (library.path.isEmpty() || seen.contains(library.path))
                continue;
            seen.insert(library.path);
            QFile file(library.path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            ImportLibrary read;
            QString refusal;
            const QString name = QFileInfo(library.path).fileName();
            if (!readImportLibrary(file.readAll(), &read, &refusal)) {
                out << "  " << name << ": refused, " << refusal << "\n";
                continue;
            }
            out << "  " << name << (read.longForm ? ": converted, " : ": short already, ") << read.imports.size() << " imports";
            if (!read.members.isEmpty())
                out << ", " << read.members.size() << " members kept";
            out << "\n";
        }
    }
    return 0;
}
