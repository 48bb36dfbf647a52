#include "EndToEnd.h"

#include "MinGWDriver.h"
#include "ProgramHost.h"
#include "TestPlaces.h"
#include "TestTime.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QtEndian>

namespace EndToEnd {

// Test programs build many programs side by side: each build gets more than its usual two minutes.
[[maybe_unused]] static const bool buildTimeGiven =
    qputenv("NARVO_MINGW_TIME_LIMIT", QByteArray::number(TestTime::limitSeconds()));
// Every build of the test run shares one object cache, as a user's builds share theirs: the
// precompiled header and the runtime objects of programs with the same runtime are made once. The
// sanitizer tree is given the normal tree's cache, whose objects its programs' texts find again.
// It holds every object of a run, so a second run compiles no unit the first did.
[[maybe_unused]] static const bool objectCacheShared = qputenv("NARVO_OBJECT_CACHE", E2E_OBJECT_CACHE);
[[maybe_unused]] static const bool objectCacheBound = qputenv("NARVO_OBJECT_CACHE_ENTRIES", "4000");
// The work folder holds the tests' own temporary folders, also in a fresh build tree.
[[maybe_unused]] static const bool workFolderMade = QDir().mkpath(QStringLiteral(E2E_WORK_DIR));

QString workFolder()
{
    return QStringLiteral(E2E_WORK_DIR);
}

QString writeProgram(const QString &name, const QString &text, const QString &window)
{
    const QDir work(workFolder());
    work.mkpath(QStringLiteral("."));
    const QString file = work.filePath(name + QStringLiteral(".nc"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    out.write(text.toUtf8());
    out.close();
    const QString nui = work.filePath(name + QStringLiteral(".nui"));
    QFile::remove(nui);
    if (!window.isEmpty() && !QFile::copy(window, nui))
        return QString();
    return file;
}

QString winePrefix()
{
    return QStringLiteral(E2E_WINEPREFIX);
}

QString windowWinePrefix()
{
    return QStringLiteral(E2E_WINDOW_WINEPREFIX);
}

namespace {


const QString kArray3DLine =
    QStringLiteral("typedef std::vector<std::vector<std::vector<NQ_Any>>> NQ_Array3D;");

// Hooks the window procedures call, which only some library modules define.
const struct
{
    const char *name;
    const char *definition;
} kPlaceholders[] = {
    {"NQ_Hotkey_OnHotKey", "void NQ_Hotkey_OnHotKey(int) {}\n"},
    {"NQ_ContextMenu_DestroyAll", "void NQ_ContextMenu_DestroyAll() {}\n"},
    {"NQ_CallWindowCreateEvent", "void NQ_CallWindowCreateEvent(const std::wstring&) {}\n"},
    {"NQ_Subclass_HandleTreeViewCustomDraw",
     "LRESULT NQ_Subclass_HandleTreeViewCustomDraw(LPARAM) { return 0; }\n"},
};

struct ToolRun
{
    bool ok = false;
    QByteArray output;
    QByteArray errors;
    int exitCode = -1;
};

ToolRun run(const QString &program, const QStringList &arguments, int timeout,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QDir().mkpath(QStringLiteral(E2E_WORK_DIR));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QStringLiteral(E2E_WORK_DIR));
    process.start(program, arguments);
    ToolRun result;
    if (!process.waitForStarted(timeout)) {
        result.errors = (program + QStringLiteral(": ") + process.errorString()).toUtf8();
        return result;
    }
    if (!process.waitForFinished(timeout)) {
        process.kill();
        process.waitForFinished();
        result.errors = (program + QStringLiteral(" did not finish in %1 s").arg(timeout / 1000)).toUtf8();
        return result;
    }
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    result.exitCode = process.exitCode();
    result.ok = process.exitStatus() == QProcess::NormalExit;
    return result;
}

QString workPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(E2E_WORK_DIR));
    return QDir(QStringLiteral(E2E_WORK_DIR)).filePath(name);
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *failure)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size())
        return true;
    *failure = QStringLiteral("cannot write %1").arg(path);
    return false;
}

// Generated C++ files are UTF-8 with a byte-order mark.
bool writeSource(const QString &path, const QString &cpp, QString *failure)
{
    return writeFile(path, QByteArray("\xEF\xBB\xBF") + cpp.toUtf8(), failure);
}

QString compiler(Target target)
{
    return target == Target::X64 ? QStringLiteral("x86_64-w64-mingw32-g++-posix")
                                 : QStringLiteral("i686-w64-mingw32-g++-posix");
}

QStringList commonFlags()
{
    return {QStringLiteral("-std=gnu++17"), QStringLiteral("-municode"),
            QStringLiteral("-finput-charset=UTF-8")};
}

QString toolFailure(const QString &what, const ToolRun &run)
{
    return QStringLiteral("%1 failed (exit %2):\n%3%4")
        .arg(what)
        .arg(run.exitCode)
        .arg(QString::fromUtf8(run.output), QString::fromUtf8(run.errors));
}

} // namespace

bool insertModuleRuntime(const QString &searchFile, QString *cpp, QStringList *libraries, QString *failure)
{
    // The program text decides the modules that only the generator's own calls need.
    QTemporaryFile programFile(workPath(QStringLiteral("generated-XXXXXX.cpp")));
    const QByteArray program = cpp->toUtf8();
    if (!programFile.open() || programFile.write(program) != program.size() || !programFile.flush()) {
        *failure = QStringLiteral("cannot write the generated program of %1").arg(searchFile);
        return false;
    }
    const ToolRun modules = run(TestPlaces::narvoc(),
                                {QStringLiteral("runtime"), searchFile, QStringLiteral("--program"), programFile.fileName()},
                                TestTime::toolRun());
    if (!modules.ok || modules.exitCode != 0) {
        *failure = toolFailure(QStringLiteral("narvoc runtime ") + searchFile, modules);
        return false;
    }
    // The last line of `narvoc runtime` names the link libraries; the lines before it are the
    // modules' runtime text.
    QString runtime = QString::fromUtf8(modules.output);
    const QString librariesPrefix = QStringLiteral("// link libraries: ");
    const int librariesLine = runtime.lastIndexOf(librariesPrefix);
    if (librariesLine >= 0) {
        for (const QString &library : runtime.mid(librariesLine + librariesPrefix.size())
                                          .trimmed()
                                          .split(QStringLiteral(", "), Qt::SkipEmptyParts))
            libraries->append(library.toLower());
        runtime.truncate(librariesLine);
    }
    // A module names the libraries it needs in its source, which MinGW does not read.
    static const QRegularExpression pragma(
        QStringLiteral("^\\s*#\\s*pragma\\s+comment\\s*\\(\\s*lib\\s*,\\s*\"([^\"]+)\"\\s*\\)"),
        QRegularExpression::MultilineOption);
    for (auto match = pragma.globalMatch(runtime); match.hasNext();) {
        QString library = match.next().captured(1).toLower();
        if (library.endsWith(QLatin1String(".lib")))
            library.chop(4);
        if (!libraries->contains(library))
            libraries->append(library);
    }
    if (runtime.trimmed().isEmpty())
        return true;
    const int marker = cpp->indexOf(kArray3DLine);
    if (marker < 1) {
        *failure = QStringLiteral("the generated program has no line \"%1\"").arg(kArray3DLine);
        return false;
    }
    cpp->insert(marker + kArray3DLine.size(),
                QStringLiteral("\n// ========== Extension Library Runtime Code ==========\n") + runtime);
    return true;
}

bool generateProgram(const QString &narvoFile, QString *cpp, QStringList *libraries, QString *failure)
{
    const ToolRun generated =
        run(TestPlaces::narvoc(), {QStringLiteral("gen"), narvoFile}, TestTime::toolRun());
    if (!generated.ok || generated.exitCode != 0) {
        *failure = toolFailure(QStringLiteral("narvoc gen ") + narvoFile, generated);
        return false;
    }
    QString text = QString::fromUtf8(generated.output);
    if (!insertModuleRuntime(narvoFile, &text, libraries, failure))
        return false;
    addHookPlaceholders(&text);
    *cpp = text;
    return true;
}

void addHookPlaceholders(QString *cpp)
{
    for (const auto &placeholder : kPlaceholders) {
        const QString name = QLatin1String(placeholder.name);
        const QRegularExpression definition(QStringLiteral("\\b%1\\s*\\([^)]*\\)\\s*\\{").arg(name));
        if (cpp->contains(name) && !cpp->contains(definition))
            *cpp += QLatin1String(placeholder.definition);
    }
}

namespace {

// The name under which the object cache records what `compiler` with `arguments` made of `text`.
QString textKey(const QString &compiler, const QStringList &arguments, const QString &text)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData((compiler + QLatin1Char('\n') + arguments.join(QLatin1Char('\n')) + QLatin1Char('\n') + text).toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

// The length of the head of a program text that only includes and defines: up to the last line,
// outside any conditional block, that is an #include or closes a block holding one, before the
// first line of code. 0 when there is no such head.
int preludeLength(const QString &cpp)
{
    int depth = 0;
    int end = 0;
    bool includeInBlock = false;
    for (int pos = 0; pos < cpp.size();) {
        int next = cpp.indexOf(QLatin1Char('\n'), pos);
        next = next < 0 ? cpp.size() : next + 1;
        const QString line = cpp.mid(pos, next - pos).trimmed();
        pos = next;
        if (line.isEmpty() || line.startsWith(QLatin1String("//")))
            continue;
        if (line.endsWith(QLatin1Char('\\')))
            break;
        if (!line.startsWith(QLatin1Char('#'))) {
            if (depth > 0 && !line.startsWith(QLatin1String("/*")))
                continue;
            break;
        }
        const QString directive = line.mid(1).trimmed();
        if (directive.startsWith(QLatin1String("if"))) {
            ++depth;
        } else if (directive.startsWith(QLatin1String("endif"))) {
            if (--depth < 0)
                break;
            if (depth == 0 && includeInBlock)
                end = next;
        } else if (directive.startsWith(QLatin1String("include"))) {
            if (depth == 0)
                end = next;
            else
                includeInBlock = true;
        }
    }
    return end;
}

// The system headers every generated program starts with, precompiled for `compiler` and
// `arguments` (those of the compiles that read it, but -fsyntax-only) into the object cache, once
// for every compile that starts with the same head; the path of its header, empty when it could
// not be made. Made under a lock: the tests run side by side and would all make it at once.
QString precompiledPrelude(const QString &prelude, const QString &compiler, const QStringList &arguments)
{
    const QString folder = QStringLiteral(E2E_OBJECT_CACHE "/prelude/") + textKey(compiler, arguments, prelude);
    const QString header = folder + QStringLiteral("/prelude.h");
    const QString compiled = header + QStringLiteral(".gch");
    if (!QDir().mkpath(folder))
        return QString();
    QLockFile lock(folder + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.lock())
        return QString();
    if (QFile::exists(compiled))
        return header;
    QString failure;
    if (!writeFile(header, prelude.toUtf8(), &failure))
        return QString();
    const QString part = compiled + QStringLiteral(".part");
    const ToolRun gxx = run(compiler, QStringList(arguments) << QStringLiteral("-x") << QStringLiteral("c++-header") << header
                                                             << QStringLiteral("-o") << part,
                            TestTime::toolRun());
    if (!gxx.ok || gxx.exitCode != 0 || !QFile::rename(part, compiled)) {
        QFile::remove(part);
        return QString();
    }
    return header;
}

// The program text as a compile with `compiler` and `arguments` reads it: its head of system
// headers precompiled (see precompiledPrelude), then `lines` of the caller's own, then the rest of
// the text with its own line numbers. When there is no head, or it cannot be made: `lines`, then
// the text whole.
QString readingHeadPrecompiled(const QString &cpp, const QString &compiler, const QStringList &arguments,
                               const QString &lines = QString())
{
    const int prelude = preludeLength(cpp);
    const QString header = prelude > 0 ? precompiledPrelude(cpp.left(prelude), compiler, arguments) : QString();
    if (header.isEmpty())
        return lines + cpp;
    return QStringLiteral("#include \"%1\"\n").arg(header) + lines
           + QStringLiteral("#line %1\n").arg(cpp.leftRef(prelude).count(QLatin1Char('\n')) + 1) + cpp.mid(prelude);
}

// Collects what the build driver reports into a failure text.
class FailureReporter : public ToolchainReporter
{
public:
    void output(const QString &line) override { m_text += line + QLatin1Char('\n'); }
    void progress(int, const QString &) override {}
    void error(const QString &text, int mergedLine) override
    {
        m_text += QStringLiteral("error (line %1): %2\n").arg(mergedLine).arg(text);
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace

bool compileProgram(const QString &cpp, const QString &name, const QStringList &libraries, QString *failure)
{
    // The build driver links what the program's #pragma comment(lib, ...) lines name.
    QString pragmas;
    for (const QString &library : libraries)
        pragmas += QStringLiteral("#pragma comment(lib, \"%1\")\n").arg(library);
    const QString folder = workPath(name);
    QDir().mkpath(folder);
    ToolchainJob job;
    job.mainSourcePath = folder + QStringLiteral("/main.cpp");
    job.executablePath = workPath(name + QStringLiteral(".exe"));
    job.buildFolder = folder;
    job.platform = QStringLiteral("x64");
    job.configuration = QStringLiteral("debug");
    job.projectName = name;
    // A unit of its own, so its object goes to the test run's object cache: the sanitizer tree's
    // run links the normal tree's object of the same text.
    job.units = QStringList{job.mainSourcePath};
    // A whole program's compile spends a good part of its time in its head of system headers.
    const QString text = readingHeadPrecompiled(cpp, compiler(Target::X64), minGWCompileFlags(job), pragmas);
    if (!writeSource(job.mainSourcePath, text, failure))
        return false;
    FailureReporter reporter;
    MinGWDriver driver;
    if (driver.build(job, reporter))
        return true;
    *failure = QStringLiteral("the MinGW build of %1 failed:\n%2").arg(job.mainSourcePath, reporter.text());
    return false;
}

bool checkSyntax(const QString &cpp, const QString &name, Target target, QString *failure, const QStringList &flags)
{
    const QString source = workPath(name + QStringLiteral(".cpp"));
    const QStringList arguments = commonFlags() << flags << QStringLiteral("-fsyntax-only") << QStringLiteral("-Werror");
    // A text that passed the same compiler with the same flags passes again: the passes are
    // recorded beside the object cache, so the sanitizer tree's run checks no text the normal
    // tree's checked. Added flags may name folders whose headers can change: those always compile.
    QString passed;
    if (flags.isEmpty()) {
        passed = QStringLiteral(E2E_OBJECT_CACHE "/syntax/") + textKey(compiler(target), arguments, cpp);
        if (QFile::exists(passed))
            return writeSource(source, cpp, failure);
    }
    // The checks differ after their common head of system headers, which takes about half of each
    // one's time: it is read precompiled, and the rest keeps its own line numbers. A check with
    // added flags may be the only one of its kind, and reads its text whole.
    const QString text =
        flags.isEmpty() ? readingHeadPrecompiled(cpp, compiler(target), QStringList(commonFlags()) << QStringLiteral("-Werror"))
                        : cpp;
    if (!writeSource(source, text, failure))
        return false;
    const ToolRun gxx = run(compiler(target), QStringList(arguments) << source, TestTime::toolRun());
    if (!gxx.ok || gxx.exitCode != 0) {
        *failure = toolFailure(compiler(target) + QLatin1Char(' ') + source, gxx);
        return false;
    }
    if (!passed.isEmpty() && QDir().mkpath(QFileInfo(passed).absolutePath())) {
        QFile mark(passed);
        mark.open(QIODevice::WriteOnly);
    }
    return true;
}

namespace {

QProcessEnvironment wineEnvironment(const QString &prefix = QStringLiteral(E2E_WINEPREFIX))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WINEPREFIX"), prefix);
    environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    environment.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    // A program that waits for something of its own (a dialog it answers) waits this long.
    environment.insert(QStringLiteral("NARVO_TEST_SOON_MS"), QString::number(TestTime::soon()));
    // As the environment runs programs: on a Chinese Windows.
    addProgramLocale(&environment);
    return environment;
}

// Runs inside xvfb-run: starts the program, waits for its window (E2E_WAIT seconds, or until
// Wine ends), reports it, takes the actions of E2E_ACTIONS ("capture" or "click X Y", one a line;
// the captures go to E2E_SHOT.1, .2 ..., each once two dumps a second apart agree or E2E_SOON
// seconds have passed) and waits for the program's end, whose status becomes the script's. A
// last click that a program still starting up did not take is given again after ten seconds.
// A server the last test left on the prefix is ended first: its desktop was on that test's
// display, which is gone, and a program that joined it would show its window nowhere. Without a
// window the script says whether Wine still ran or how it ended, and what the program printed.
const char kWindowScript[] =
    "wineserver -k > /dev/null 2>&1 || :\n"
    "wineserver -w > /dev/null 2>&1 || :\n"
    "wine \"$E2E_EXE\" > \"$E2E_OUT\" &\n"
    "pid=$!\n"
    "win=$(find_window \"$E2E_TITLE\" \"$E2E_WAIT\" $pid)\n"
    "if [ -z \"$win\" ]; then\n"
    "  if kill -0 $pid 2>/dev/null; then kill $pid; state='still running'; else wait $pid; state=\"ended with status $?\"; fi\n"
    "  echo \"no window titled $E2E_TITLE (wine $state); the program printed:\" >&2\n"
    "  tail -c 2000 \"$E2E_OUT\" >&2\n"
    "  exit 90\n"
    "fi\n"
    "xwininfo -id \"$win\" > \"$E2E_INFO\"\n"
    "shot=0\n"
    "last=''\n"
    "while read -r action x y; do\n"
    "  case \"$action\" in\n"
    "  capture)\n"
    "    shot=$((shot + 1))\n"
    "    out=\"$E2E_SHOT.$shot\"\n"
    "    end=$(( $(date +%s) + $E2E_SOON ))\n"
    "    while :; do\n"
    "      sleep 1\n"
    "      xwd -id \"$win\" -silent -out \"$out.next\"\n"
    "      if [ -f \"$out\" ] && cmp -s \"$out\" \"$out.next\"; then break; fi\n"
    "      mv \"$out.next\" \"$out\"\n"
    "      [ \"$(date +%s)\" -lt \"$end\" ] || break\n"
    "    done\n"
    "    rm -f \"$out.next\";;\n"
    "  click)\n"
    "    xdotool mousemove --window \"$win\" $x $y click 1\n"
    "    last=\"$x $y\";;\n"
    "  esac\n"
    "done <<EOF\n"
    "$E2E_ACTIONS\n"
    "EOF\n"
    "for click in 1 2 3; do\n"
    "  for second in 1 2 3 4 5 6 7 8 9 10; do\n"
    "    kill -0 $pid 2>/dev/null || break 2\n"
    "    sleep 1\n"
    "  done\n"
    "  if [ -n \"$last\" ]; then xdotool mousemove --window \"$win\" $last click 1; fi\n"
    "done\n"
    "wait $pid\n";

} // namespace

namespace {

// Copies a folder with its subfolders (a project keeps its sources and windows in "source" and
// "ui").
void copyFolder(const QString &from, const QString &to)
{
    const QDir source(from);
    QDir().mkpath(to);
    for (const QString &file : source.entryList(QDir::Files))
        QFile::copy(source.filePath(file), QDir(to).filePath(file));
    for (const QString &folder : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        copyFolder(source.filePath(folder), QDir(to).filePath(folder));
}

// `narvoc build` of a Narvo file (with the ".nui" beside it as its window) or of a project, as a
// user builds it. A build of a lone file writes into the temporary folder; each program has its
// own, so the tests can build in parallel. A project folder is copied into the work folder first,
// as its build writes into the project.
bool buildWithNarvoc(const QString &narvoFile, const QString &name, QString *exe, QString *failure)
{
    const QString temporary = workPath(name + QStringLiteral("-tmp"));
    QDir(temporary).removeRecursively();
    QDir().mkpath(temporary);
    QString target = narvoFile;
    exe->clear();
    if (QFileInfo(narvoFile).isDir()) {
        const QString project = workPath(name + QStringLiteral("-project"));
        QDir(project).removeRecursively();
        QDir().mkpath(project);
        copyFolder(narvoFile, project);
        target = project;
        *exe = project + QStringLiteral("/build/x64/debug/") + QFileInfo(project).fileName() + QStringLiteral(".exe");
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    const ToolRun build = run(TestPlaces::narvoc(),
                              {QStringLiteral("build"), target, QStringLiteral("--config"), QStringLiteral("debug")},
                              TestTime::toolRun(), environment);
    // The last line names the program: "成功: <path>" (a project's program lies in its folder).
    const QStringList lines = QString::fromUtf8(build.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString success = QStringLiteral("成功: ");
    if (!lines.isEmpty() && lines.last().startsWith(success))
        *exe = lines.last().mid(success.size());
    if (!build.ok || build.exitCode != 0 || !QFileInfo::exists(*exe)) {
        *failure = toolFailure(QStringLiteral("narvoc build ") + narvoFile, build);
        return false;
    }
    // Every designed window builds as split units: a build that had to fall back to one file
    // would cost a user the whole program on every change.
    if (QString::fromUtf8(build.output).contains(QStringLiteral("分离编译失败"))) {
        *failure = toolFailure(QStringLiteral("split build of ") + narvoFile, build);
        return false;
    }
    return true;
}

} // namespace

int pixelsOfHue(const QImage &image, const QRect &region, const QColor &colour)
{
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int difference = qAbs(pixel.hsvHue() - colour.hsvHue());
            if (pixel.hsvSaturation() > 80 && qMin(difference, 360 - difference) < 20)
                ++count;
        }
    }
    return count;
}

QString windowSearchScript()
{
    // find_window TITLE SECONDS [PID]: the search ends early once the process PID has ended.
    return QStringLiteral("find_window() {\n"
                          "  end=$(( $(date +%s) + $2 ))\n"
                          "  while :; do\n"
                          "    found=$(xdotool search --onlyvisible --name \"$1\" 2>/dev/null | head -1)\n"
                          "    if [ -n \"$found\" ]; then echo \"$found\"; return 0; fi\n"
                          "    [ \"$(date +%s)\" -lt \"$end\" ] || return 1\n"
                          "    if [ -n \"${3:-}\" ] && ! kill -0 \"$3\" 2>/dev/null; then return 1; fi\n"
                          "    sleep 0.2\n"
                          "  done\n"
                          "}\n");
}

QString visibleWindow(const QString &title)
{
    // xdotool matches names with an extended regular expression: the title must match whole.
    QString pattern = QStringLiteral("^");
    for (const QChar c : title) {
        if (QStringLiteral(".[]{}()\\*+?^$|").contains(c))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    pattern += QLatin1Char('$');
    const ToolRun search = run(QStringLiteral("xdotool"),
                               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern},
                               TestTime::soon());
    if (!search.ok || search.exitCode != 0)
        return QString();
    return QString::fromLatin1(search.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
}

QImage readXwd(const QByteArray &bytes)
{
    // The header: 25 big-endian 32-bit fields, the window name up to header_size, then the
    // colour map entries of 12 bytes each, then the rows of pixels.
    if (bytes.size() < 100)
        return QImage();
    const auto field = [&](int index) { return qFromBigEndian<quint32>(bytes.constData() + 4 * index); };
    const quint32 headerSize = field(0);
    const int width = int(field(4));
    const int height = int(field(5));
    const bool lsbFirst = field(7) == 0;
    const int bitsPerPixel = int(field(11));
    const int bytesPerLine = int(field(12));
    const quint32 masks[3] = {field(14), field(15), field(16)};
    const quint32 colours = field(19);
    const qint64 dataStart = qint64(headerSize) + 12 * qint64(colours);
    if ((bitsPerPixel != 32 && bitsPerPixel != 24) || dataStart + qint64(bytesPerLine) * height > bytes.size())
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    const int bytesPerPixel = bitsPerPixel / 8;
    for (int y = 0; y < height; ++y) {
        const uchar *row = reinterpret_cast<const uchar *>(bytes.constData() + dataStart + qint64(y) * bytesPerLine);
        for (int x = 0; x < width; ++x) {
            quint32 pixel = 0;
            for (int b = 0; b < bytesPerPixel; ++b) {
                const int shift = lsbFirst ? 8 * b : 8 * (bytesPerPixel - 1 - b);
                pixel |= quint32(row[x * bytesPerPixel + b]) << shift;
            }
            int channel[3];
            for (int c = 0; c < 3; ++c) {
                const quint32 mask = masks[c];
                const int shift = mask ? qCountTrailingZeroBits(mask) : 0;
                channel[c] = mask ? int((pixel & mask) >> shift) : 0;
            }
            image.setPixel(x, y, qRgb(channel[0], channel[1], channel[2]));
        }
    }
    return image;
}

WindowOutcome buildAndRunWindow(const QString &narvoFile, const QString &name, const QString &title,
                                const QList<WindowAction> &actions)
{
    WindowOutcome outcome;
    QString exe;
    if (!buildWithNarvoc(narvoFile, name, &exe, &outcome.failure))
        return outcome;
    QStringList actionLines;
    int captures = 0;
    for (const WindowAction &action : actions) {
        if (action.kind == WindowAction::Capture) {
            actionLines.append(QStringLiteral("capture"));
            ++captures;
        } else {
            actionLines.append(QStringLiteral("click %1 %2").arg(action.point.x()).arg(action.point.y()));
        }
    }
    const QString shotBase = workPath(name + QStringLiteral(".xwd"));
    QProcessEnvironment environment = wineEnvironment(QStringLiteral(E2E_WINDOW_WINEPREFIX));
    environment.insert(QStringLiteral("E2E_EXE"), exe);
    environment.insert(QStringLiteral("E2E_OUT"), workPath(name + QStringLiteral(".out")));
    environment.insert(QStringLiteral("E2E_INFO"), workPath(name + QStringLiteral(".xwininfo")));
    environment.insert(QStringLiteral("E2E_SHOT"), shotBase);
    environment.insert(QStringLiteral("E2E_TITLE"), title);
    environment.insert(QStringLiteral("E2E_ACTIONS"), actionLines.join(QLatin1Char('\n')));
    environment.insert(QStringLiteral("E2E_WAIT"), QString::number(TestTime::programRun() / 2000));
    environment.insert(QStringLiteral("E2E_SOON"), QString::number(TestTime::soon() / 1000));
    for (int shot = 1; shot <= captures; ++shot)
        QFile::remove(shotBase + QStringLiteral(".%1").arg(shot));
    const ToolRun program = run(QStringLiteral("xvfb-run"),
                                {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
                                 QStringLiteral("sh"), QStringLiteral("-c"),
                                 windowSearchScript() + QLatin1String(kWindowScript)},
                                TestTime::programRun(), environment);
    outcome.exitCode = program.exitCode;
    outcome.ran = program.ok;
    if (!program.ok || program.exitCode == 90)
        outcome.failure = toolFailure(QStringLiteral("xvfb-run wine ") + name, program);
    QFile output(workPath(name + QStringLiteral(".out")));
    if (output.open(QIODevice::ReadOnly))
        outcome.output = output.readAll();
    QFile info(workPath(name + QStringLiteral(".xwininfo")));
    if (info.open(QIODevice::ReadOnly))
        outcome.windowInfo = QString::fromUtf8(info.readAll());
    for (int shot = 1; shot <= captures; ++shot) {
        QFile file(shotBase + QStringLiteral(".%1").arg(shot));
        const QImage image = file.open(QIODevice::ReadOnly) ? readXwd(file.readAll()) : QImage();
        if (!image.isNull())
            image.save(workPath(name + QStringLiteral("-%1.png").arg(shot)));
        outcome.screenshots.append(image);
    }
    return outcome;
}

Outcome runProgram(const QString &exe)
{
    // A program that makes windows needs the desktop of its own display: in the console prefix the
    // desktop is on the display of whichever program started its server, gone once that program
    // ends, and windows made after that fail. Such a program takes its turn in the window prefix
    // with a server of its own, as window programs do (the test says so with E2E_OWN_DESKTOP).
    const bool ownDesktop = qEnvironmentVariableIsSet("E2E_OWN_DESKTOP");
    const QProcessEnvironment environment =
        wineEnvironment(ownDesktop ? QStringLiteral(E2E_WINDOW_WINEPREFIX) : QStringLiteral(E2E_WINEPREFIX));
    Outcome outcome;
    // Each program gets a display of its own, for the windows it makes; the search for a free
    // display starts at a number of this process, so parallel tests rarely try the same one.
    const QString firstDisplay = QString::number(100 + QCoreApplication::applicationPid() % 800);
    QStringList arguments{QStringLiteral("-a"), QStringLiteral("-n"), firstDisplay, QStringLiteral("-s"),
                          QStringLiteral("-screen 0 1280x1024x24")};
    if (ownDesktop) {
        arguments << QStringLiteral("sh") << QStringLiteral("-c")
                  << QStringLiteral("wineserver -k > /dev/null 2>&1 || :\n"
                                    "wineserver -w > /dev/null 2>&1 || :\n"
                                    "exec wine \"$1\"")
                  << QStringLiteral("sh") << exe;
    } else {
        arguments << QStringLiteral("wine") << exe;
    }
    const ToolRun program = run(QStringLiteral("xvfb-run"), arguments, TestTime::programRun(), environment);
    outcome.output = program.output;
    outcome.exitCode = program.exitCode;
    outcome.ran = program.ok;
    if (!program.ok)
        outcome.failure = toolFailure(QStringLiteral("wine ") + exe, program);
    return outcome;
}

bool checkProgram(const QString &narvoFile, QString *failure)
{
    const ToolRun check = run(TestPlaces::narvoc(), {QStringLiteral("check"), narvoFile}, TestTime::toolRun());
    if (check.ok && check.exitCode == 0)
        return true;
    *failure = toolFailure(QStringLiteral("narvoc check ") + narvoFile, check);
    return false;
}

bool buildProgram(const QString &narvoFile, const QString &name, QString *exe, QString *failure)
{
    return buildWithNarvoc(narvoFile, name, exe, failure);
}

Outcome buildAndRun(const QString &narvoFile, const QString &name)
{
    Outcome outcome;
    QString exe;
    if (!buildWithNarvoc(narvoFile, name, &exe, &outcome.failure))
        return outcome;
    return runProgram(exe);
}

Outcome compileAndRun(const QString &cpp, const QString &name, const QStringList &libraries)
{
    Outcome outcome;
    if (!compileProgram(cpp, name, libraries, &outcome.failure))
        return outcome;
    return runProgram(workPath(name + QStringLiteral(".exe")));
}

} // namespace EndToEnd
