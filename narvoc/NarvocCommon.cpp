/*
 * Gives the commands their common ground: argument and file reading, output, the command list and
 * the lookup of designed windows. Source text and window files both come in through TextFile, and
 * a failed read is written to stderr here, so that a caller only has to return its exit status.
 * Command files fill the list from static objects, before main runs. The window functions build on
 * each other: one file is read into components, which then go to a code generator or into a
 * folder's list of windows.
 */
#include "NarvocCommon.h"

#include "CodeGenerator.h"

#include "BuiltinCommandCatalogue.h"
#include "BuiltinCommandTable.h"
#include "TextFile.h"
#include "UiDocument.h"

#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

bool readSourceFile(const QString &path, QString *text)
{
    QString error;
    DiagnosticList problems;
    if (!TextFile::read(path, text, &error, &problems)) {
        writeError(QStringLiteral("narvoc: cannot read %1: %2").arg(path, error));
        return false;
    }
    // A NUL or bytes that are no UTF-8 would make the text say something the file does not.
    for (const Diagnostic &problem : qAsConst(problems))
        writeError(QStringLiteral("narvoc: %1: %2").arg(path, problem.text));
    // TextFile::read can succeed and still report problems; text may then be filled, but false
    // tells the caller not to use it.
    return problems.isEmpty();
}

bool readOnlyFileArgument(const QStringList &args, const char *usage, QString *text)
{
    if (args.size() != 1) {
        writeError(QStringLiteral("usage: ") + QString::fromUtf8(usage));
        return false;
    }
    return readSourceFile(args.first(), text);
}

bool readJsonFileArguments(const QStringList &args, const char *usage, bool *json, QString *path, QString *text)
{
    *json = !args.isEmpty() && args.first() == QLatin1String("--json");
    // The option counts only in first place: "--json a" leaves one file name, while "a --json"
    // leaves two entries and ends in the usage line.
    const QStringList files = *json ? QStringList(args.mid(1)) : args;
    *path = files.value(0);
    return readOnlyFileArgument(files, usage, text);
}

void writeOut(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // A build's lines are read as they come (a pipe is buffered whole otherwise): what a build
    // waits for is seen while it waits.
    std::fflush(stdout);
}

void writeError(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
}

// _Exit runs no destructors and no atexit handlers, and need not flush the C streams, so both are
// flushed first or buffered output could be lost.
void exitWithoutTeardown(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

// The list is a local static, built on the first call, so a registration finds it ready whatever
// order the static objects of the different source files are constructed in.
QList<NarvocCommand> &narvocCommands()
{
    static QList<NarvocCommand> commands;
    return commands;
}

// Inserts before the first name that is not smaller, which keeps the list sorted: with "ast" and
// "gen" present, "build" stops at "gen" and lands between them. An equal name is not rejected; the
// later one goes in front.
NarvocRegistration::NarvocRegistration(const NarvocCommand &command)
{
    QList<NarvocCommand> &commands = narvocCommands();
    auto it = commands.begin();
    while (it != commands.end() && qstrcmp(it->name, command.name) < 0)
        ++it;
    commands.insert(it, command);
}

BuiltinCommandTable shippedBuiltinCommandTable()
{
    BuiltinCommandTable compiled;
    if (BuiltinCommandCatalogue::readShippedCheckTable(&compiled))
        return compiled;
    const BuiltinCommandCatalogue catalogue = BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath());
    if (!catalogue.isRead())
        writeError(QStringLiteral("narvoc: cannot read %1: %2").arg(catalogue.path(), catalogue.errorString()));
    return catalogue.checkTable();
}

static bool readWindowFile(const QString &uiPath, QList<NQ::DesignComponent> *components)
{
    // Through the reader of every other input: a FIFO or a device beside the source would block or
    // never end.
    QByteArray bytes;
    NQ::UiDocument document;
    QString error;
    // The second step runs only when the first succeeded, so error holds the message of the step
    // that failed, and components is written only after both.
    if (!TextFile::readBytes(uiPath, &bytes, &error) || !NQ::readUiDocument(bytes, &document, &error)) {
        writeError(QStringLiteral("narvoc: cannot read %1 %2").arg(uiPath, error));
        return false;
    }
    *components = NQ::tabRelativePositions(document.components);
    return true;
}

bool readMainWindow(const QString &sourcePath, QList<NQ::DesignComponent> *components, QString *uiFile)
{
    const QFileInfo source(sourcePath);
    const QString uiPath = source.dir().filePath(source.completeBaseName() + QStringLiteral(".nui"));
    // exists() follows links and is false for a dangling one; the link test sends that case on to
    // the read, which reports it, instead of taking it for a file without a window. With neither,
    // the outputs stay untouched and the result is true.
    if (!QFileInfo::exists(uiPath) && !QFileInfo(uiPath).isSymLink())
        return true;
    if (!readWindowFile(uiPath, components))
        return false;
    *uiFile = uiPath;
    return true;
}

bool addMainWindow(const QString &sourcePath, CodeGenerator &generator)
{
    QList<NQ::DesignComponent> mainWindow;
    QString uiFile;
    if (!readMainWindow(sourcePath, &mainWindow, &uiFile))
        return false;
    // A missing window file and one without components are treated alike here.
    if (mainWindow.isEmpty())
        generator.setMainWindowComponents({});
    else
        generator.addWindow(QStringLiteral("主窗口"), uiFile, mainWindow, true, true);
    return true;
}

bool designedWindowNames(const QString &sourcePath, QMap<QString, QSet<QString>> *windowComponentNames,
                         QMap<QString, QString> *componentTypeNames)
{
    QList<NQ::DesignComponent> mainWindow;
    QString uiFile;
    if (!readMainWindow(sourcePath, &mainWindow, &uiFile))
        return false;
    if (mainWindow.isEmpty())
        return true;
    // A generator used only for its names: taking them from addWindow, with the same arguments as
    // addMainWindow, keeps the checks in step with generation.
    CodeGenerator generator;
    generator.beginBuild();
    generator.addWindow(QStringLiteral("主窗口"), uiFile, mainWindow, true, true);
    *windowComponentNames = generator.windowComponentNames();
    *componentTypeNames = generator.componentTypeNames();
    return true;
}

bool readFolderWindows(const QString &folderPath, QList<CompilerWindowBuildSpec> *windows)
{
    const QDir folder(folderPath);
    QStringList files;
    for (const QString &subfolder : {QString(), QStringLiteral("ui/")}) {
        // Names keep their "ui/" prefix, so the candidates below can match them and filePath can
        // resolve them against the folder.
        for (const QString &name : QDir(folder.filePath(subfolder)).entryList({QStringLiteral("*.nui")}, QDir::Files, QDir::Name))
            files.append(subfolder + name);
    }
    QString mainFile;
    for (const QString &candidate : {QStringLiteral("主窗口.nui"), QStringLiteral("ui/主窗口.nui"), QStringLiteral("main.nui")}) {
        if (mainFile.isEmpty() && files.contains(candidate))
            mainFile = candidate;
    }
    // Files of the folder itself were listed before those in "ui", so "b.nui" is chosen ahead of
    // "ui/a.nui".
    if (mainFile.isEmpty() && !files.isEmpty())
        mainFile = files.first();
    files.removeAll(mainFile);
    if (!mainFile.isEmpty())
        files.prepend(mainFile);
    for (const QString &file : files) {
        CompilerWindowBuildSpec window;
        window.windowName = QFileInfo(file).completeBaseName();
        window.windowFile = file;
        window.isMainWindow = file == mainFile;
        window.isStartupWindow = window.isMainWindow;
        // Windows appended before a failing file stay in the list, so a caller must not use it
        // after false.
        if (!readWindowFile(folder.filePath(file), &window.components))
            return false;
        windows->append(window);
    }
    return true;
}

