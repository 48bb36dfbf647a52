/*
 * Reads the command line for two purposes: running as the update runner, and opening a file at
 * start. The functions keep no state between calls and report a missing or unusable argument by an
 * empty result.
 */
#include "StartupArguments.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString applyUpdateOption = QStringLiteral("--apply-update");

} // namespace

std::optional<UpdateRunnerArguments> applyUpdateArguments(const QStringList &arguments)
{
    const int i = arguments.indexOf(applyUpdateOption);
    // The option needs three entries behind it: at index 1 the list must hold at least five,
    // program name included.
    if (i < 0 || i + 3 >= arguments.size())
        return std::nullopt;
    UpdateRunnerArguments runner{arguments.at(i + 1), arguments.at(i + 2), arguments.at(i + 3), 0};
    bool isNumber = false;
    // value() gives an empty string when there is no fourth argument. That does not parse, so
    // waitForProcess stays 0.
    const qint64 processId = arguments.value(i + 4).toLongLong(&isNumber);
    if (isNumber && processId > 0)
        runner.waitForProcess = processId;
    return runner;
}

// The loop bound guarantees that the path at i + 3 exists. The first option found decides: if its
// file is missing, later ones are not tried.
QString updateEnvironmentFolder(const QStringList &arguments)
{
    for (int i = 1; i + 3 < arguments.size(); ++i) {
        if (arguments.at(i) != applyUpdateOption)
            continue;
        const QFileInfo executable(arguments.at(i + 3));
        // A folder that does not hold the named executable would put an arbitrary folder of the
        // command line in front of the library search.
        if (!executable.isFile())
            return QString();
        return QDir::toNativeSeparators(executable.absolutePath());
    }
    return QString();
}

void prepareUpdateEnvironment(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    // Program name, option and three arguments make five entries; a shorter command line cannot
    // hold the option in full.
    if (argc <= 4)
        return;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QString folder = updateEnvironmentFolder(arguments);
    if (folder.isEmpty())
        return;
    // PATH keeps its old entries behind the folder, while QT_PLUGIN_PATH is replaced outright.
    qputenv("PATH", folder.toLocal8Bit() + ';' + qgetenv("PATH"));
    qputenv("QT_PLUGIN_PATH", folder.toLocal8Bit());
#else
    Q_UNUSED(argc)
    Q_UNUSED(argv)
#endif
}

QString startupFilePath(const QStringList &arguments)
{
    static const QStringList openable = {QStringLiteral("nqproj"), QStringLiteral("nc"), QStringLiteral("nui")};
    for (int i = 1; i < arguments.size(); ++i) {
        const QString path = QDir::fromNativeSeparators(arguments.at(i)).trimmed();
        if (path.isEmpty())
            continue;
        const QFileInfo file(path);
        // The suffix is what follows the last dot, so "demo.old.nc" counts as "nc". Testing it
        // first spares a disk lookup for other arguments.
        if (openable.contains(file.suffix().toLower()) && file.exists())
            return file.absoluteFilePath();
    }
    return QString();
}

bool runExpectedAtStart(const QStringList &recentFiles, const QString &startupPath)
{
    if (!startupPath.isEmpty())
        return true;
    // Goes by the names alone; a listed project that has since been deleted still counts.
    for (const QString &file : recentFiles) {
        if (file.endsWith(QLatin1String(".nqproj"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}
