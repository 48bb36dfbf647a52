/*
 * Produces whole programs from skeleton texts in the Qt resources by replacing their @NQ_...@
 * markers. The generate functions read size and title from the project's main window file, fall
 * back to defaults, and pass the values to fillSkeleton. Failures there come back as an empty
 * string with a message in `error`, which success leaves untouched.
 */
#include "ProgramSkeletons.h"

#include "CodeText.h"
#include "ProjectFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

// Resources of a static library are only linked in when something refers to them.
static void initSkeletonResources()
{
    // Q_INIT_RESOURCE must be used outside any namespace, so this function cannot move into the
    // anonymous one below.
    Q_INIT_RESOURCE(skeletons);
}

namespace {

QSize windowSize(const QString &projectPath, const QSize &defaultSize)
{
    const QSize size = NQ::readMainWindowUi(projectPath).size;
    // QSize is valid from 0 up, so the default replaces only a size with a negative side.
    return size.isValid() ? size : defaultSize;
}

} // namespace

QSize readDuiLibWindowSize(const QString &projectPath)
{
    return windowSize(projectPath, QSize(960, 640));
}

QSize readWxWindowSize(const QString &projectPath)
{
    return windowSize(projectPath, QSize(800, 600));
}

QString readWxWindowTitle(const QString &projectPath)
{
    return NQ::readMainWindowUi(projectPath).title;
}

QString fillSkeleton(const QString &name, const QMap<QString, QString> &values, QString *error)
{
    initSkeletonResources();
    QFile file(QStringLiteral(":/skeletons/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("缺少程序骨架：%1").arg(name);
        return QString();
    }
    const QString skeleton = QString::fromUtf8(file.readAll());

    static const QRegularExpression marker(QStringLiteral("@NQ_[A-Z_]+@"));
    QString out;
    // End of the skeleton text already copied. For `w=@NQ_WIDTH@;` with 960, the match spans 2 to
    // 12: `w=` and `960` are appended, then `;` after the loop.
    int copied = 0;
    QRegularExpressionMatchIterator it = marker.globalMatch(skeleton);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const auto value = values.constFind(match.captured(0));
        // A marker without a value fails the whole fill, so no half-filled program gets out. A
        // value without a marker is ignored.
        if (value == values.constEnd()) {
            *error = QStringLiteral("程序骨架 %1 的标记 %2 没有值").arg(name, match.captured(0));
            return QString();
        }
        out += skeleton.midRef(copied, match.capturedStart() - copied);
        // Inserted text is not searched again, so a title containing a marker stays as it is.
        out += *value;
        copied = match.capturedEnd();
    }
    out += skeleton.midRef(copied);
    return out;
}

QString generateDuiLibProgram(const QString &projectPath, QString *error)
{
    const QSize size = readDuiLibWindowSize(projectPath);
    return fillSkeleton(QStringLiteral("duilib_program.cpp.in"),
                        {{QStringLiteral("@NQ_SKIN_FILE@"), toWideLiteral(NQ::mainWindowUiFileName())},
                         {QStringLiteral("@NQ_WINDOW_TEXT@"), toWideLiteral(QStringLiteral("NQ 窗口"))},
                         {QStringLiteral("@NQ_WIDTH@"), QString::number(size.width())},
                         {QStringLiteral("@NQ_HEIGHT@"), QString::number(size.height())}},
                        error);
}

QString generateWxWidgetsProgram(const QString &projectPath, QString *error)
{
    const QSize size = readWxWindowSize(projectPath);
    QString title = readWxWindowTitle(projectPath);
    if (title.isEmpty())
        title = QDir(projectPath).dirName();
    // The title comes from a file the user edits: it enters the program only as a literal.
    return fillSkeleton(QStringLiteral("wxwidgets_program.cpp.in"),
                        {{QStringLiteral("@NQ_TITLE@"), toWideLiteral(title)},
                         {QStringLiteral("@NQ_WIDTH@"), QString::number(size.width())},
                         {QStringLiteral("@NQ_HEIGHT@"), QString::number(size.height())}},
                        error);
}

QString generateSkeletonProgram(NQ::ProgramSkeleton skeleton, const QString &projectPath, QString *error)
{
    switch (skeleton) {
    case NQ::ProgramSkeleton::DuiLib:
        return generateDuiLibProgram(projectPath, error);
    case NQ::ProgramSkeleton::WxWidgets:
        return generateWxWidgetsProgram(projectPath, error);
    case NQ::ProgramSkeleton::None:
        break;
    }
    // None yields empty text without setting `error`, so an empty result alone does not mean
    // failure.
    return QString();
}

QString minimalWin32Program(QString *error)
{
    // With no values given, any marker in this skeleton would make the fill fail.
    return fillSkeleton(QStringLiteral("win32_minimal_program.cpp"), {}, error);
}

