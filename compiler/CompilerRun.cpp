// Running the program of the last build, stopping it, and cleaning away what builds left.

#include "Compiler.h"

#include "DuiLibRuntime.h"
#include "ObjectCache.h"
#include "PrivateBuildFolder.h"
#include "ProgramHost.h"
#include "SafeFiles.h"
#include "SplitUnits.h"
#include "WindowKind.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

namespace {

const int runWatchInterval = 500;

QString decodeProgramOutput(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    return text.contains(QChar::ReplacementCharacter) ? QString::fromLocal8Bit(bytes) : text;
}

} // namespace

bool Compiler::run()
{
    // The lock the build kept for this run, else the folder's lock waited for now: held until the
    // program has started, so no other build of the folder (another window, narvoc) replaces it.
    std::unique_ptr<QLockFile> lock = std::move(m_programLock);
    m_lockWaitStopped = false;
    if (m_lastExePath.isEmpty() || !QFileInfo(m_lastExePath).isFile()) {
        emit debugOutput(QStringLiteral("程序未能启动：没有可运行的程序，请先编译。"));
        emit runFinished(-1);
        return false;
    }
    if (!lock) {
        QString problem;
        m_runWaiting = true;
        lock = waitForFolderLock(QFileInfo(m_lastExePath).absolutePath(), &problem);
        m_runWaiting = false;
        if (m_shutdownRequested) {
            destroyNow();
            return false;
        }
        if (!lock) {
            emit debugOutput(problem);
            emit runFinished(-1);
            return false;
        }
    }
    // Only the program this Compiler built or reused: one another build made since is not it.
    if (m_lastExeFingerprint.isEmpty()
        || QString::fromLatin1(ObjectCache::fingerprint(m_lastExePath)) != m_lastExeFingerprint) {
        emit debugOutput(QStringLiteral("程序已被另一次编译替换，请重新编译后再运行：%1")
                             .arg(QDir::toNativeSeparators(m_lastExePath)));
        emit runFinished(-1);
        return false;
    }
    if (m_windowKind->library == NQ::WindowLibrary::DuiLib)
        placeDuiLibRuntime(m_lastExePath, duiLibRuntimeRoots());
    // A preparation of the host under way elsewhere is waited for in short steps, said once, and
    // Stop and a shutdown are served between them (a shutdown deletes the object once run is done).
    bool told = false;
    m_runWaiting = true;
    const ProgramLaunch launch = programLaunch(m_lastExePath, [this, &told](const QString &waitedFor) {
        if (!told)
            emit debugOutput(waitedFor + QLatin1Char('\n'));
        told = true;
        QCoreApplication::sendPostedEvents();
        return !(m_abortRequested || m_shutdownRequested || m_lockWaitStopped);
    });
    m_runWaiting = false;
    if (m_shutdownRequested) {
        destroyNow();
        return false;
    }
    // A line of its own: the program's output follows it as it comes.
    if (!launch.notice.isEmpty())
        emit debugOutput(launch.notice + QLatin1Char('\n'));
    if (!launch.failure.isEmpty()) {
        emit debugOutput(launch.failure);
        emit runFinished(-1);
        return false;
    }
    if (!m_runProcess) {
        m_runProcess = new QProcess(this);
        connect(m_runProcess, &QProcess::readyReadStandardOutput, this, &Compiler::onRunProcessOutput);
        connect(m_runProcess, &QProcess::readyReadStandardError, this, &Compiler::onRunProcessOutput);
        connect(m_runProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                &Compiler::onRunProcessFinished);
    }
    m_running = true;
    m_runPrinted = false;
    m_runProcess->setProcessEnvironment(launch.environment);
    m_runProcess->setWorkingDirectory(launch.workingFolder);
    m_runProcess->start(launch.program, launch.arguments, QIODevice::ReadWrite);
    if (!m_runProcess->waitForStarted()) {
        m_running = false;
        emit debugOutput(QStringLiteral("程序未能启动：%1").arg(m_runProcess->errorString()));
        emit runFinished(-1);
        return false;
    }
    // Only now: runStarted tells that there is a program whose end runFinished will report.
    emit runStarted();
    if (!m_runWatchTimer) {
        m_runWatchTimer = new QTimer(this);
        connect(m_runWatchTimer, &QTimer::timeout, this, &Compiler::onRunWatchTick);
    }
    m_runWatchTimer->start(runWatchInterval);
    return true;
}

void Compiler::onRunProcessOutput()
{
    if (!m_runProcess)
        return;
    const QByteArray bytes = m_runProcess->readAllStandardOutput() + m_runProcess->readAllStandardError();
    if (bytes.isEmpty())
        return;
    m_runPrinted = true;
    emit debugOutput(decodeProgramOutput(bytes));
}

void Compiler::onRunProcessFinished(int exitCode, QProcess::ExitStatus status)
{
    if (m_runWatchTimer)
        m_runWatchTimer->stop();
    m_running = false;
    onRunProcessOutput();
    // A killed or crashed program has no exit code of its own.
    if (status == QProcess::CrashExit) {
        emit debugOutput(QStringLiteral("程序已被停止或异常结束。"));
        emit runFinished(-1);
        return;
    }
    const QString notice = programExitNotice(exitCode, m_runPrinted);
    if (!notice.isEmpty())
        emit debugOutput(notice);
    emit runFinished(exitCode);
}

void Compiler::onRunWatchTick()
{
    // A program that failed to start sends no finish notification.
    if (!m_runProcess || m_runProcess->state() != QProcess::NotRunning || !m_running)
        return;
    m_runWatchTimer->stop();
    m_running = false;
    emit debugOutput(QStringLiteral("程序未能启动：%1").arg(m_runProcess->errorString()));
    emit runFinished(-1);
}

void Compiler::stop()
{
    // Also a run waiting for its folder; a build and a run clear it when they begin.
    m_lockWaitStopped = true;
    m_programLock.reset();
    if (m_activeDriver) {
        m_driverStopped = true;
        m_activeDriver->stop();
    }
    if (!m_runProcess)
        return;
    // Only the program that was started: other programs of the same host keep running.
    m_runProcess->kill();
    if (m_runWatchTimer)
        m_runWatchTimer->stop();
    m_running = false;
}

int Compiler::removeFilesIn(const QString &folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return 0;
    int removed = 0;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        if (QFile::remove(dir.filePath(name)))
            ++removed;
    }
    return removed;
}

// Whether a file of a build folder is one a build makes: clean deletes nothing else there.
bool Compiler::isBuildFileName(const QString &name) const
{
    static const QStringList names = [] {
        QStringList list{QStringLiteral("main.cpp"), QStringLiteral("nqui_main.cpp"), QStringLiteral("wx_main.cpp"),
                         QStringLiteral("pch.h"), QStringLiteral("pch.cpp"), QStringLiteral("pch.h.gch"),
                         QStringLiteral("nq_temp_output.exe"), QStringLiteral("program.exe"),
                         QStringLiteral(".nq_code_hash"), QStringLiteral(".nq_inputs_hash"),
                         QStringLiteral(".nq_codegen_version"), QStringLiteral(".nq_exe_hash"),
                         QStringLiteral(".pch_hash"), QStringLiteral(".nq_full_header_units")};
        return list + leftoverUnitFiles() + splitUnitFiles();
    }();
    static const QStringList suffixes{QStringLiteral(".obj"), QStringLiteral(".o"),   QStringLiteral(".res"),
                                      QStringLiteral(".pch"), QStringLiteral(".pdb"), QStringLiteral(".ilk"),
                                      QStringLiteral(".exp"), QStringLiteral(".lib"), QStringLiteral(".manifest"),
                                      QStringLiteral(".hash"), QStringLiteral(".bat"), QStringLiteral(".rc"),
                                      QStringLiteral(".dll")};
    if (names.contains(name) || (!m_projectPath.isEmpty() && name == QDir(m_projectPath).dirName() + QStringLiteral(".exe")))
        return true;
    for (const char *pattern : {userChunkPattern, windowChunkPattern, handlerChunkPattern}) {
        if (QDir::match(QLatin1String(pattern), name))
            return true;
    }
    for (const QString &suffix : suffixes) {
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void Compiler::clean()
{
    static const QStringList architectures{QStringLiteral("x86"), QStringLiteral("x64")};
    static const QStringList configurations{QStringLiteral("debug"), QStringLiteral("release")};
    const QString temporary = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString root = privateBuildRoot();
    // A build folder loses the files a build makes, and only when it is a real folder (a link
    // would have clean delete wherever it points); its private intermediate folder loses all.
    const auto removeBuildFiles = [this](const QString &base, const QString &folder) {
        int removed = 0;
        if (base.isEmpty() || !SafeFiles::isPlainFolderInside(base, folder) || !QFileInfo(folder).isDir())
            return removed;
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
            if (isBuildFileName(name) && SafeFiles::removeEntry(folder + QLatin1Char('/') + name))
                ++removed;
        }
        return removed + removeFilesIn(privateBuildFolder(folder));
    };

    clearBuildKeys();
    emit compileProgress(5, QStringLiteral("清理中... 1/4"));
    emit compileOutput(QStringLiteral("开始清理编译缓存与输出文件..."));
    int removed = 0;
    // The lone file's own build folders.
    const QString lone = loneFileBuildRoot(loneSource());
    for (const QString &architecture : architectures) {
        for (const QString &configuration : configurations)
            removed += removeBuildFiles(root, lone + QLatin1Char('/') + architecture + QLatin1Char('/') + configuration);
    }

    emit compileProgress(35, QStringLiteral("清理中... 2/4"));
    if (!m_projectPath.isEmpty()) {
        for (const QString &architecture : architectures) {
            for (const QString &configuration : configurations)
                removed += removeBuildFiles(m_projectPath, m_projectPath + QStringLiteral("/build/") + architecture
                                                               + QLatin1Char('/') + configuration);
        }
    }

    emit compileProgress(65, QStringLiteral("清理中... 3/4"));
    for (const char *name : {"nq_debug_main.cpp", "nq_run_trace.txt", "nq_debug.txt"}) {
        if (SafeFiles::removeEntry(temporary + QLatin1Char('/') + QLatin1String(name)))
            ++removed;
    }

    emit compileProgress(90, QStringLiteral("清理中... 4/4"));
    emit compileOutput(QStringLiteral("清理完成，共删除 %1 个文件").arg(removed));
    emit compileProgress(100, QStringLiteral("清理完成"));
}
