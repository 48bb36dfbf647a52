/*
 * Gathers the names a code editor can offer, from source text and from the project's window files.
 * Source text is scanned twice, by a pattern for function names and then line by line, tracking
 * braces, for globals. Window files go from a project-relative path to their JSON "components"
 * array and on to a list of ids, which the editor list uses bare or prefixed with the window's
 * name. Merged lists grow through one helper that drops repeats, so the order of the appends
 * decides the order of the names.
 */
#include "ProjectSymbols.h"

#include "ProjectFiles.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace NQ {

namespace {

// The declaration type words, in the order a line is tried against them.
const QStringList &declarationTypeWords()
{
    static const QStringList words = {
        QStringLiteral("变量"),   QStringLiteral("整数"),     QStringLiteral("长整数"),   QStringLiteral("小数"),
        QStringLiteral("单浮点"), QStringLiteral("双浮点"),   QStringLiteral("文本"),     QStringLiteral("逻辑"),
        QStringLiteral("常量"),   QStringLiteral("二维数组"), QStringLiteral("三维数组"), QStringLiteral("通用"),
        QStringLiteral("数组"),   QStringLiteral("字节集"),   QStringLiteral("HTTP类"),   QStringLiteral("JSON类"),
        QStringLiteral("TCP类"),  QStringLiteral("UDP类"),    QStringLiteral("WebSocket类"),
    };
    return words;
}

// An empty name is dropped here, so callers can pass on the empty result of declaredGlobal without
// testing it.
void appendUnique(QStringList &list, const QString &name)
{
    if (!name.isEmpty() && !list.contains(name))
        list.append(name);
}

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF);
}

// The global a line declares, or nothing: the first type word the line starts with, followed by a
// blank, and then the name that begins the rest.
QString declaredGlobal(const QString &line)
{
    // Expects a trimmed line. "整数 全局计数 = 0" matches 整数, leaves "全局计数 = 0" and stops at the blank,
    // giving 全局计数. The size test skips a line that is only the type word, which has no character
    // to look at after it. As a blank must follow the word, 数组 cannot match the start of a longer
    // word.
    for (const QString &word : declarationTypeWords()) {
        if (!line.startsWith(word) || line.size() == word.size())
            continue;
        const QChar after = line.at(word.size());
        if (after != QLatin1Char(' ') && after != QLatin1Char('\t'))
            continue;
        const QString rest = line.mid(word.size()).trimmed();
        int end = 0;
        while (end < rest.size() && isNameCharacter(rest.at(end)))
            ++end;
        return rest.left(end);
    }
    return QString();
}

// Through the designers' reader: a FIFO, a device or a huge window file gives nothing rather
// than holding the editor's name lists (which run on the GUI thread) on it.
QJsonArray windowFileComponents(const QString &path)
{
    QString text;
    QString error;
    if (!readWindowText(path, &text, &error))
        return QJsonArray();
    // Text that does not parse gives a null document, which is no object, so bad JSON and the XML
    // of a DuiLib window both end as an empty array.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    return document.isObject() ? document.object().value(QStringLiteral("components")).toArray() : QJsonArray();
}

QString projectPath(const ProjectInfo &project, const QString &relative)
{
    return project.projectDir + QLatin1Char('/') + relative;
}

QString windowName(const QString &windowFile)
{
    // baseName stops at the first dot: "a.b.json" gives "a".
    return QFileInfo(windowFile).baseName();
}

void appendQualified(QStringList &names, const QString &window, const QStringList &ids)
{
    for (const QString &id : ids)
        appendUnique(names, window + QLatin1Char('.') + id);
}

} // namespace

void scanProjectSymbols(const QString &text, QStringList &functions, QStringList &globals)
{
    // Runs over the whole text, not line by line. "函数 加(" captures 加, while "函数 按钮1.单击(" captures
    // a name with a dot, which the test below drops.
    static const QRegularExpression header(QStringLiteral("函数[\\s\\t]+([^\\s\\t\\(]+)[\\s\\t]*\\("));
    for (auto match = header.globalMatch(text); match.hasNext();) {
        const QString name = match.next().captured(1).trimmed();
        if (!name.contains(QLatin1Char('.')))
            appendUnique(functions, name);
    }

    bool inFunction = false;
    int depth = 0;
    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1String("//")))
            continue;
        // Set before the braces are counted, so a header whose "{" stands on the next line already
        // hides what follows it.
        if (line.startsWith(QStringLiteral("函数")) && line.contains(QLatin1Char('(')))
            inFunction = true;
        for (const QChar c : line) {
            if (c == QLatin1Char('{')) {
                ++depth;
            } else if (c == QLatin1Char('}') && --depth <= 0) {
                // A "}" without a partner would take depth to -1 and upset the count for the rest
                // of the text, so it is held at 0.
                depth = 0;
                inFunction = false;
            }
        }
        // Tested after the line's own braces: "数组 a = {1, 2}" is back at depth 0 and gives a.
        if (inFunction || depth != 0)
            continue;
        appendUnique(globals, declaredGlobal(line));
    }
}

QStringList windowFileComponentIds(const QString &path, bool withWindowRecord)
{
    QStringList ids;
    for (const QJsonValue &entry : windowFileComponents(path)) {
        const QJsonObject component = entry.toObject();
        const QString id = component.value(QStringLiteral("id")).toString();
        // A missing or non-numeric "type" reads as 0 and so counts as the window record, as with
        // the record selfDrawnWindowTemplate writes. An entry that is no object has an empty id
        // and is left out.
        if (!id.isEmpty() && (withWindowRecord || component.value(QStringLiteral("type")).toInt() != 0))
            ids.append(id);
    }
    return ids;
}

QSet<QString> scanWindowComponents(const ProjectInfo &project, const QString &excludedWindowFile)
{
    QSet<QString> ids;
    for (const QString &windowFile : project.windowFileList()) {
        if (!excludedWindowFile.isEmpty() && windowFile == excludedWindowFile)
            continue;
        for (const QString &id : windowFileComponentIds(projectPath(project, windowFile), true))
            ids.insert(id);
    }
    return ids;
}

QStringList editorComponentNames(const ProjectInfo *project, const QString &editorFilePath,
                                 const CanvasComponentNames &canvas)
{
    if (!project)
        return canvas.inOwnScene;
    const QString fileName = QFileInfo(editorFilePath).fileName();
    const QStringList windowFiles = project->windowFileList();

    QString thisWindow;
    for (const QString &windowFile : windowFiles) {
        // Only the file name is compared, not its folder, and the first window that matches wins.
        // This comes before the main.nc case, so a window with the base name "main" takes main.nc
        // as its code file.
        if (windowName(windowFile) + QStringLiteral(".nc") == fileName) {
            thisWindow = windowFile;
            break;
        }
    }

    QStringList names;
    if (!thisWindow.isEmpty()) {
        const QString thisPath = QFileInfo(projectPath(*project, thisWindow)).absoluteFilePath();
        names = windowFileComponentIds(projectPath(*project, thisWindow), false);
        for (const QString &windowFile : windowFiles)
            appendUnique(names, windowName(windowFile));
        // The main window can be reached as 主窗口 whatever its file is called; if the file has that
        // base name too, appendUnique keeps one entry.
        appendUnique(names, QStringLiteral("主窗口"));
        if (!project->mainWindowFile.isEmpty())
            appendQualified(names, QStringLiteral("主窗口"),
                            windowFileComponentIds(projectPath(*project, project->mainWindowFile), false));
        for (const QString &windowFile : windowFiles) {
            const QString path = projectPath(*project, windowFile);
            if (QFileInfo(path).absoluteFilePath() != thisPath)
                appendQualified(names, windowName(windowFile), windowFileComponentIds(path, false));
        }
        return names;
    }

    if (fileName == QStringLiteral("main.nc")) {
        names = canvas.all;
        // Without canvas names the main window's file stands in, its window record included.
        if (names.isEmpty() && !project->mainWindowFile.isEmpty())
            names = windowFileComponentIds(projectPath(*project, project->mainWindowFile), true);
        for (const QString &windowFile : windowFiles) {
            if (windowName(windowFile) != QStringLiteral("主窗口"))
                appendUnique(names, windowName(windowFile));
        }
        for (const QString &windowFile : windowFiles)
            appendQualified(names, windowName(windowFile), windowFileComponentIds(projectPath(*project, windowFile), false));
        return names;
    }
    return canvas.inOwnScene;
}

} // namespace NQ
