#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

namespace NQ {

namespace {

QString &failingFolder()
{
    static QString folder;
    return folder;
}

bool failsForTesting(const QString &path)
{
    const QString &folder = failingFolder();
    const QString clean = QDir::cleanPath(path);
    return !folder.isEmpty() && (clean == folder || clean.startsWith(folder + QLatin1Char('/')));
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString absoluteClean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isBelow(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder == QLatin1String("/") ? folder : folder + QLatin1Char('/'));
}

// The loaded folders, each under the names it was loaded by and its real path; builds on the
// compile thread write too.
struct LoadedFolder
{
    QString realPath;
    int loads = 0;
};

QMutex &loadedFoldersLock()
{
    static QMutex lock;
    return lock;
}

QMap<QString, LoadedFolder> &loadedFolders()
{
    static QMap<QString, LoadedFolder> folders;
    return folders;
}

// The loaded folder that folder lies in (the nearest one), by the name it is known under here,
// and that folder's real path as found when it was loaded.
bool loadedFolderOf(const QString &folder, QString *name, QString *realPath)
{
    const QMutexLocker locker(&loadedFoldersLock());
    const QMap<QString, LoadedFolder> &folders = loadedFolders();
    name->clear();
    for (auto it = folders.constBegin(); it != folders.constEnd(); ++it) {
        if (isBelow(folder, it.key()) && it.key().size() > name->size()) {
            *name = it.key();
            *realPath = it.value().realPath;
        }
    }
    return !name->isEmpty();
}

// The folders from the real path of a loaded folder down to folder, as a message names them.
QStringList foldersOnTheWay(const QString &folder, const QString &name, const QString &realPath)
{
    QStringList folders;
    QString reached;
    for (const QString &part : realPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // A path with a drive ("C:/…") has no slash in front of its first part.
        reached = reached.isEmpty() && !realPath.startsWith(QLatin1Char('/')) ? part : reached + QLatin1Char('/') + part;
        folders.append(reached);
    }
    reached = name;
    for (const QString &part : folder.mid(name.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        reached += QLatin1Char('/') + part;
        folders.append(reached);
    }
    return folders;
}

QString replacedFolderReason(const QString &folder)
{
    return QStringLiteral("%1 已不是载入工程时的文件夹（是链接或不是文件夹）").arg(QDir::toNativeSeparators(folder));
}

#ifdef Q_OS_UNIX

// A name beside the file's own for the new file, which must not exist yet.
QString temporaryName(const QString &name)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix(6, QLatin1Char('x'));
    for (QChar &letter : suffix)
        letter = QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return name + QLatin1Char('.') + suffix;
}

#ifdef O_PATH
// A folder opened only to name files in it: no read permission is needed, and nothing is read.
constexpr int folderAccess = O_PATH;
#else
constexpr int folderAccess = O_RDONLY;
#endif

class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Closes it and says whether the close failed (a file system may report a failed write only
    // there).
    bool close(QString *error)
    {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) == 0)
            return true;
        *error = systemReason(errno);
        return false;
    }

private:
    int m_fd;
};

// Opens folder for naming files in it. Below a loaded folder the walk starts at the root and goes
// down the real path found at loading and then the folders below it, never through a link.
bool openFolder(const QString &folder, Descriptor *descriptor, QString *error)
{
    QString name;
    QString realPath;
    if (!loadedFolderOf(folder, &name, &realPath)) {
        descriptor->reset(::open(QFile::encodeName(folder).constData(), folderAccess | O_DIRECTORY | O_CLOEXEC));
        if (!descriptor->valid())
            *error = systemReason(errno);
        return descriptor->valid();
    }
    descriptor->reset(::open("/", folderAccess | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor->valid()) {
        *error = systemReason(errno);
        return false;
    }
    for (const QString &reached : foldersOnTheWay(folder, name, realPath)) {
        const QByteArray part = QFile::encodeName(reached.mid(reached.lastIndexOf(QLatin1Char('/')) + 1));
        const int next = ::openat(descriptor->get(), part.constData(), folderAccess | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            *error = errno == ENOTDIR || errno == ELOOP ? replacedFolderReason(reached) : systemReason(errno);
            return false;
        }
        descriptor->reset(next);
    }
    return true;
}

// Writes every byte: a write that took only some of them is followed by one for the rest, whose
// failure gives the system's reason.
bool writeAll(int fd, const QByteArray &bytes, QString *error)
{
    const char *data = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            *error = systemReason(written < 0 ? errno : ENOSPC);
            return false;
        }
        data += written;
        left -= size_t(written);
    }
    return true;
}

bool writeAndSync(int fd, const QString &path, const QByteArray &bytes, QString *error)
{
    if (!writeAll(fd, bytes, error))
        return false;
    if (failsForTesting(path)) {
        *error = systemReason(ENOSPC);
        return false;
    }
    if (::fsync(fd) != 0) {
        *error = systemReason(errno);
        return false;
    }
    return true;
}

// Opens the folder of path (as openFolder does) and gives the file's name in it.
bool openFolderOf(const QString &path, Descriptor *folder, QByteArray *name, QString *error)
{
    const QString clean = absoluteClean(path);
    const int slash = clean.lastIndexOf(QLatin1Char('/'));
    *name = QFile::encodeName(clean.mid(slash + 1));
    return openFolder(slash > 0 ? clean.left(slash) : QStringLiteral("/"), folder, error);
}

bool replaceFile(const QString &path, const QByteArray &bytes, QString *error, bool *opened)
{
    Descriptor folder;
    QByteArray name;
    if (!openFolderOf(path, &folder, &name, error))
        return false;
    Descriptor file;
    QByteArray temporary;
    for (int attempt = 0; attempt < 16 && !file.valid(); ++attempt) {
        temporary = QFile::encodeName(temporaryName(QFile::decodeName(name)));
        file.reset(::openat(folder.get(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file.valid() && errno != EEXIST)
            break;
    }
    if (!file.valid()) {
        *error = systemReason(errno);
        return false;
    }
    if (opened)
        *opened = true;
    // The file it replaces keeps its permissions; what stands there is looked at, not opened.
    struct stat old;
    if (::fstatat(folder.get(), name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode))
        ::fchmod(file.get(), old.st_mode & 07777);
    bool written = writeAndSync(file.get(), path, bytes, error) && file.close(error);
    if (written && ::renameat(folder.get(), temporary.constData(), folder.get(), name.constData()) != 0) {
        *error = systemReason(errno);
        written = false;
    }
    if (!written)
        ::unlinkat(folder.get(), temporary.constData(), 0);
    return written;
}

bool createFile(const QString &path, const QByteArray &bytes, QString *error)
{
    Descriptor folder;
    QByteArray name;
    if (!openFolderOf(path, &folder, &name, error))
        return false;
    Descriptor file(::openat(folder.get(), name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file.valid()) {
        *error = systemReason(errno);
        return false;
    }
    if (writeAndSync(file.get(), path, bytes, error) && file.close(error))
        return true;
    ::unlinkat(folder.get(), name.constData(), 0);
    return false;
}

#else

// Without folder descriptors the folders below a loaded folder are looked at one by one just
// before the write.
bool foldersArePlain(const QString &folder, QString *error)
{
    QString name;
    QString realPath;
    if (!loadedFolderOf(folder, &name, &realPath))
        return true;
    for (const QString &reached : foldersOnTheWay(folder, name, realPath)) {
        const QFileInfo info(reached);
        if (info.isSymLink() || info.isJunction() || (info.exists() && !info.isDir())) {
            *error = replacedFolderReason(reached);
            return false;
        }
    }
    return true;
}

// A write that took only some of the bytes sets no error: the write of the rest fails with one.
bool writeAndSync(QFileDevice &file, const QByteArray &bytes, QString *error)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            *error = written < 0 ? file.errorString() : systemReason(ENOSPC);
            return false;
        }
        done += written;
    }
    if (!file.flush()) {
        *error = file.errorString();
        return false;
    }
    if (failsForTesting(file.fileName())) {
        *error = systemReason(ENOSPC);
        return false;
    }
    return true;
}

bool replaceFile(const QString &path, const QByteArray &bytes, QString *error, bool *opened, QIODevice::OpenMode mode)
{
    if (!foldersArePlain(QFileInfo(path).absolutePath(), error))
        return false;
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly | (mode & QIODevice::Text));
    if (opened)
        *opened = written;
    if (!written) {
        *error = file.errorString();
        return false;
    }
    if (!writeAndSync(file, bytes, error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool createFile(const QString &path, const QByteArray &bytes, QString *error, QIODevice::OpenMode mode)
{
    if (!foldersArePlain(QFileInfo(path).absolutePath(), error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | (mode & QIODevice::Text))) {
        *error = file.errorString();
        return false;
    }
    if (writeAndSync(file, bytes, error))
        return true;
    file.close();
    file.remove();
    return false;
}

#endif

} // namespace

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error, QIODevice::OpenMode mode,
                    bool *opened)
{
    if (opened)
        *opened = false;
    QString reason;
#ifdef Q_OS_UNIX
    // Text mode changes nothing in what is written here.
    Q_UNUSED(mode)
    const bool written = replaceFile(path, bytes, &reason, opened);
#else
    const bool written = replaceFile(path, bytes, &reason, opened, mode);
#endif
    if (!written && error)
        *error = reason;
    return written;
}

bool writeNewWholeFile(const QString &path, const QByteArray &bytes, QString *error, QIODevice::OpenMode mode)
{
    QString reason;
#ifdef Q_OS_UNIX
    Q_UNUSED(mode)
    const bool written = createFile(path, bytes, &reason);
#else
    const bool written = createFile(path, bytes, &reason, mode);
#endif
    if (!written && error)
        *error = reason;
    return written;
}

void guardLoadedFolder(const QString &folder)
{
    const QString name = absoluteClean(folder);
    const QString realPath = QFileInfo(name).canonicalFilePath();
    if (realPath.isEmpty())
        return;
    const QMutexLocker locker(&loadedFoldersLock());
    QMap<QString, LoadedFolder> &folders = loadedFolders();
    for (const QString &known : {name, realPath}) {
        LoadedFolder &entry = folders[known];
        entry.realPath = realPath;
        ++entry.loads;
        if (realPath == name)
            break;
    }
}

void releaseLoadedFolder(const QString &folder)
{
    const QString name = absoluteClean(folder);
    const QMutexLocker locker(&loadedFoldersLock());
    QMap<QString, LoadedFolder> &folders = loadedFolders();
    const auto it = folders.find(name);
    if (it == folders.end())
        return;
    const QString realPath = it->realPath;
    for (const QString &known : {name, realPath}) {
        const auto entry = folders.find(known);
        if (entry != folders.end() && --entry->loads <= 0)
            folders.erase(entry);
        if (realPath == name)
            break;
    }
}

void failWholeFileWritesForTesting(const QString &folder)
{
    failingFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

} // namespace NQ
