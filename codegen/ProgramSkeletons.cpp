#include "ProgramSkeletons.h"

#include "CodeText.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

// Resources of a static library are only linked in when something refers to them.
static void initSkeletonResources()
{
    Q_INIT_RESOURCE(skeletons);
}

namespace {

QString readUiFile(const QString &projectPath, bool *ok)
{
    QFile file(projectPath + QStringLiteral("/ui/主窗口.xml"));
    *ok = file.open(QIODevice::ReadOnly | QIODevice::Text);
    return *ok ? QString::fromUtf8(file.readAll()) : QString();
}

QSize readWindowSize(const QString &projectPath, const QSize &defaultSize)
{
    bool ok = false;
    const QString content = readUiFile(projectPath, &ok);
    if (!ok)
        return defaultSize;
    static const QRegularExpression sizePattern(
        QStringLiteral("<Window[^>]*\\ssize\\s*=\\s*[\"'](\\d+)\\s*,\\s*(\\d+)[\"']"));
    const QRegularExpressionMatch match = sizePattern.match(content);
    if (!match.hasMatch())
        return defaultSize;
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    if (width < 1 || height < 1)
        return defaultSize;
    return QSize(width, height);
}

QString readSkeleton(const QString &name)
{
    initSkeletonResources();
    QFile file(QStringLiteral(":/skeletons/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("skeleton resource %s is missing", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

// Replaces every "@NQ_NAME@" marker by its value in one pass over the skeleton, so a value is
// never searched for markers itself.
QString fillSkeleton(const QString &skeleton, const QMap<QString, QString> &values)
{
    static const QRegularExpression marker(QStringLiteral("@NQ_[A-Z_]+@"));
    QString out;
    int copied = 0;
    QRegularExpressionMatchIterator it = marker.globalMatch(skeleton);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(0);
        if (!values.contains(name))
            qFatal("skeleton marker %s has no value", qPrintable(name));
        out += skeleton.midRef(copied, match.capturedStart() - copied);
        out += values.value(name);
        copied = match.capturedEnd();
    }
    out += skeleton.midRef(copied);
    return out;
}

} // namespace

QSize readDuiLibWindowSize(const QString &projectPath)
{
    return readWindowSize(projectPath, QSize(960, 640));
}

QSize readWxWindowSize(const QString &projectPath)
{
    return readWindowSize(projectPath, QSize(800, 600));
}

QString readWxWindowTitle(const QString &projectPath)
{
    bool ok = false;
    const QString content = readUiFile(projectPath, &ok);
    if (!ok)
        return QString();
    static const QRegularExpression titlePattern(
        QStringLiteral("<Window[^>]*\\stext\\s*=\\s*[\"']([^\"']*)[\"']"));
    return titlePattern.match(content).captured(1);
}

QString generateDuiLibProgram(const QString &projectPath)
{
    const QSize size = readDuiLibWindowSize(projectPath);
    return fillSkeleton(readSkeleton(QStringLiteral("duilib_program.cpp.in")),
                        {{QStringLiteral("@NQ_SKIN_FILE@"), toWideLiteral(QStringLiteral("主窗口.xml"))},
                         {QStringLiteral("@NQ_WINDOW_TEXT@"), toWideLiteral(QStringLiteral("NQ 窗口"))},
                         {QStringLiteral("@NQ_WIDTH@"), QString::number(size.width())},
                         {QStringLiteral("@NQ_HEIGHT@"), QString::number(size.height())}});
}

QString generateWxWidgetsProgram(const QString &projectPath)
{
    const QSize size = readWxWindowSize(projectPath);
    QString title = readWxWindowTitle(projectPath);
    if (title.isEmpty())
        title = QDir(projectPath).dirName();
    // The title comes from a file the user edits: it enters the program only as a literal.
    return fillSkeleton(readSkeleton(QStringLiteral("wxwidgets_program.cpp.in")),
                        {{QStringLiteral("@NQ_TITLE@"), toWideLiteral(title)},
                         {QStringLiteral("@NQ_WIDTH@"), QString::number(size.width())},
                         {QStringLiteral("@NQ_HEIGHT@"), QString::number(size.height())}});
}

QString minimalWin32Program()
{
    return readSkeleton(QStringLiteral("win32_minimal_program.cpp"));
}

QString programPreamble()
{
    return readSkeleton(QStringLiteral("program_preamble.cpp"));
}

QString builtinConstantsSection()
{
    return readSkeleton(QStringLiteral("builtin_constants.cpp"));
}
