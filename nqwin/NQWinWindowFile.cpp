// The ".nqwin" window file of the canvas: loading, saving with its backups and trace, and the
// build records of window files.
#include "NQWinDesignCanvas.h"

#include "NQWinCommands.h"
#include "NQWinComponents.h"
#include "NQWinRecords.h"
#include "ProjectFiles.h"
#include "SaveTrace.h"
#include "WholeFile.h"
#include "WindowKind.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUndoStack>

#include <algorithm>

namespace {

// How many time-stamped backups of a window file are kept beside its ".bak".
const int kKeptTimedBackups = 5;

void trace(const char *line)
{
    NQ::writeSaveTrace(line);
}

void trace(const QString &line)
{
    NQ::writeSaveTrace(line.toUtf8().constData());
}

} // namespace

// Builds one item from its saved entry, places it, applies the rest of the entry and registers it
// with the canvas. An entry that yields no item returns null before anything is placed. A
// control's position may depend on m_windowItem, so callers pass window entries first.
NQWinComponentWidget *NQWinDesignCanvas::createComponentFromJson(const QJsonObject &entry, const QString &coordSpace)
{
    NQWinComponentWidget *item = itemFromEntry(entry);
    if (!item)
        return nullptr;
    QPointF position(NQ::nqwinWholeNumber(entry.value(QStringLiteral("x"))),
                     NQ::nqwinWholeNumber(entry.value(QStringLiteral("y"))));
    // Unless the file says "local", a control's stored position is in scene coordinates and is
    // shifted to the window's. With the window at (100, 50), a stored (130, 90) becomes (30, 40).
    // Windows keep their stored position, and so does a control when there is no window item.
    if (item->kind() != NQWin::Window && m_windowItem && coordSpace != QLatin1String("local"))
        position -= m_windowItem->scenePos();
    placeItem(item, position);
    finishItemFromEntry(item, entry);
    const int kind = item->kind();
    if (kind == NQWin::Button || kind == NQWin::Label || kind == NQWin::CheckBox || kind == NQWin::RadioButton) {
        if (item->componentProperty(QStringLiteral("text")).toString().isEmpty())
            item->setComponentProperty(QStringLiteral("text"), item->originalName());
    }
    connectComponent(item);
    m_components.append(item);
    return item;
}

// Replaces the canvas content with the file's. The checks that can refuse the file run before
// clear(), so a refused load leaves the current items, path and undo history in place. It does
// record the refusal in m_unreadGuard, which saveToFile asks before it writes.
bool NQWinDesignCanvas::loadFromFile(const QString &path)
{
    const auto refuse = [this, &path](const QString &reason) {
        m_loadError = reason;
        m_unreadGuard.refused(path, reason);
        return false;
    };
    QString text;
    QString error;
    // The build's reader: a FIFO, a device or a huge file is refused, not waited on, and bytes
    // that are no UTF-8 are reported rather than replaced.
    if (!NQ::readWindowText(path, &text, &error))
        return refuse(error);
    if (text.trimmed().isEmpty())
        return refuse(QStringLiteral("文件为空"));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return refuse(QStringLiteral("JSON 格式错误（第 %1 个字符）：%2").arg(parseError.offset).arg(parseError.errorString()));
    if (!document.isObject())
        return refuse(QStringLiteral("文件不是 JSON 对象"));
    // A file without "components" is accepted and loads no items; a present value of another type,
    // null included, is refused, because toArray() would silently turn it into an empty list.
    if (document.object().contains(QStringLiteral("components"))
        && !document.object().value(QStringLiteral("components")).isArray())
        return refuse(QStringLiteral("\"components\" 不是数组"));
    const QJsonObject root = document.object();
    const QJsonArray entries = root.value(QStringLiteral("components")).toArray();
    const QString coordSpace = root.value(QStringLiteral("coordSpace")).toString();

    clear();
    QList<QJsonObject> windows;
    QList<QJsonObject> controls;
    bool stacked = false;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        // A type that is missing or no integer reads as -1, and an array value that is no object
        // reads as an empty entry, so both end up among the kept entries.
        const int kind = entry.value(QStringLiteral("_nqwin_type")).toInt(-1);
        // An entry this designer cannot show (a kind of a newer version, or none) is written
        // back as it stands rather than lost at the next save.
        if (kind < NQWin::Window || kind > NQWin::TextArea) {
            m_keptEntries.append(value);
            continue;
        }
        // One entry with a "z" is enough to make the list order count as stacking order;
        // saveToFile writes "z" for each item, so its files are restacked below.
        stacked = stacked || entry.contains(QStringLiteral("z"));
        (kind == NQWin::Window ? windows : controls).append(entry);
    }
    QList<NQWinComponentWidget *> created;
    // Windows go first wherever they stand in the file, so that controls can use the window's
    // position; within each group the listed order stays, which the restacking relies on.
    for (const QJsonObject &entry : qAsConst(windows) + controls) {
        if (NQWinComponentWidget *item = createComponentFromJson(entry, coordSpace))
            created.append(item);
    }
    // A saved file lists the topmost item first; items of equal stacking value stack as listed.
    if (stacked) {
        // stackBefore works only between siblings, so neighbours with different parents are
        // skipped. For A, B, C listed top to bottom, B goes under A and then C under B, which
        // leaves A on top.
        for (int i = 1; i < created.size(); ++i) {
            if (created.at(i)->parentItem() == created.at(i - 1)->parentItem())
                created.at(i)->stackBefore(created.at(i - 1));
        }
    }
    rebuildNameCounters();
    m_filePath = path;
    m_loadError.clear();
    m_unreadGuard.loaded();
    // Old undo commands belong to the replaced content and must not run against the new items. The
    // signal comes last, when path, history and modified flag are settled.
    m_undoStack->clear();
    setModified(false);
    emit uiLoaded();
    return true;
}

// Deletes the time-stamped backups beyond the newest kKeptTimedBackups: with seven of them, the
// two with the smallest stamps go. The plain ".bak" lacks the underscore of the prefix, so it is
// neither counted nor removed.
void NQWinDesignCanvas::keepBackups(const QString &path) const
{
    const QFileInfo info(path);
    const QString prefix = info.fileName() + QStringLiteral(".bak_");
    QList<QPair<qint64, QString>> timed;
    const QStringList names = info.dir().entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const QString stamp = name.mid(prefix.size());
        // Only names ending in plain digits count as stamped, so a hand-made copy such as
        // "form.nqwin.bak_old" is left alone.
        bool digits = !stamp.isEmpty();
        for (const QChar c : stamp)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (digits)
            timed.append({stamp.toLongLong(), name});
    }
    std::sort(timed.begin(), timed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (int i = kKeptTimedBackups; i < timed.size(); ++i)
        QFile::remove(info.dir().filePath(timed.at(i).second));
}

// Walks the scene topmost first, the order in which saveToFile lists items, and leaves out scene
// items that m_components does not hold.
QList<NQ::DesignComponent> NQWinDesignCanvas::buildRecords() const
{
    QList<NQ::DesignComponent> records;
    for (QGraphicsItem *item : m_scene->items(Qt::DescendingOrder)) {
        auto *component = dynamic_cast<NQWinComponentWidget *>(item);
        if (component && m_components.contains(component))
            records.append(component->toDesignComponent());
    }
    return records;
}

// Writes the canvas to requestedPath, or to the current file when that is empty. The refusals come
// before the folder is created and the backup made, so a refused save leaves the window file and
// its backups as they were.
bool NQWinDesignCanvas::saveToFile(const QString &requestedPath)
{
    trace("nqwin_canvas: saveToFile enter");
    const QString path = requestedPath.isEmpty() ? m_filePath : requestedPath;
    if (path.isEmpty()) {
        trace("nqwin_canvas: saveToFile abort empty path");
        return false;
    }
    if (!m_unreadGuard.maySave(path)) {
        trace("nqwin_canvas: saveToFile refused, the file could not be read");
        return false;
    }
    if (!NQ::isReplaceableFile(path)) {
        trace("nqwin_canvas: saveToFile refused, no regular file or a link");
        return false;
    }
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    trace("nqwin_canvas: after mkpath");

    if (info.exists()) {
        // The first backup takes ".bak", and later saves leave that one alone; they add the
        // current milliseconds instead, as in "form.nqwin.bak_1700000000000".
        QString backup = path + QStringLiteral(".bak");
        const bool timed = QFile::exists(backup);
        if (timed)
            backup = path + QStringLiteral(".bak_") + QString::number(QDateTime::currentMSecsSinceEpoch());
        QFile::remove(backup);
        QFile::copy(path, backup);
        if (timed)
            keepBackups(path);
    }

    QJsonObject root;
    root.insert(QStringLiteral("format"), NQ::selfDrawnWindowFormat());
    root.insert(QStringLiteral("version"), QStringLiteral("1.0"));
    // The positions written below come from pos(), which is relative to the parent item; "local"
    // keeps createComponentFromJson from subtracting the window's position.
    root.insert(QStringLiteral("coordSpace"), QStringLiteral("local"));

    QList<QGraphicsItem *> sceneItems;
    for (QGraphicsItem *item : m_scene->items(Qt::DescendingOrder)) {
        if (item->isWidget())
            sceneItems.append(item);
    }
    trace(QStringLiteral("nqwin_canvas: snapshot from scene n=%1").arg(sceneItems.size()));
    QJsonArray array;
    for (int i = 0; i < sceneItems.size(); ++i) {
        trace(QStringLiteral("nqwin_canvas: loop i=%1 A").arg(i));
        auto *item = dynamic_cast<NQWinComponentWidget *>(sceneItems.at(i));
        if (!item)
            continue;
        trace("nqwin_canvas: loop B");
        if (item->scene() != m_scene)
            continue;
        trace("nqwin_canvas: loop C");
        QJsonObject entry;
        trace("nqwin_canvas: loop D");
        entry.insert(QStringLiteral("id"), item->id());
        entry.insert(QStringLiteral("originalName"), item->originalName());
        entry.insert(QStringLiteral("_nqwin_instance"), item->instanceId());
        entry.insert(QStringLiteral("_nqwin_type"), int(item->kind()));
        trace("nqwin_canvas: loop E pos");
        entry.insert(QStringLiteral("x"), safeRound(item->pos().x()));
        entry.insert(QStringLiteral("y"), safeRound(item->pos().y()));
        // A size property that is missing or no number reads as 0. If either is below 1, both come
        // from the item's real size: width 120 with height 0 takes the two of them from size().
        int width = item->componentProperty(QStringLiteral("width")).toInt();
        int height = item->componentProperty(QStringLiteral("height")).toInt();
        if (width < 1 || height < 1) {
            trace("nqwin_canvas: loop F size()");
            width = safeRound(item->size().width());
            height = safeRound(item->size().height());
        } else {
            trace("nqwin_canvas: loop F props wh");
        }
        entry.insert(QStringLiteral("width"), width);
        entry.insert(QStringLiteral("height"), height);
        entry.insert(QStringLiteral("z"), item->zValue());
        entry.insert(QStringLiteral("locked"), item->isLocked());
        trace("nqwin_canvas: loop G props");
        QJsonObject properties;
        for (auto it = item->properties().cbegin(); it != item->properties().cend(); ++it)
            properties.insert(it.key(), variantToJsonValue(it.value()));
        entry.insert(QStringLiteral("properties"), properties);
        trace("nqwin_canvas: loop H events");
        QJsonObject handlers;
        for (auto it = item->eventHandlers().cbegin(); it != item->eventHandlers().cend(); ++it)
            handlers.insert(it.key(), it.value());
        entry.insert(QStringLiteral("eventHandlers"), handlers);
        array.append(entry);
        trace("nqwin_canvas: loop I append ok");
    }
    // Entries set aside at load go back unchanged, behind the canvas items whatever place they had
    // in the loaded file.
    for (const QJsonValue &kept : qAsConst(m_keptEntries))
        array.append(kept);
    root.insert(QStringLiteral("components"), array);
    trace("nqwin_canvas: json array built");
    const QJsonDocument document(root);
    trace("nqwin_canvas: QJsonDocument ok");

    // Written beside the file and moved over it only when complete: a full disk leaves the old
    // file whole and the canvas still modified.
    QString writeError;
    bool opened = false;
    const bool written = NQ::writeWholeFile(path, document.toJson(QJsonDocument::Indented), &writeError,
                                            QIODevice::NotOpen, &opened);
    if (opened)
        trace("nqwin_canvas: before write");
    // A failed write keeps m_filePath and the modified flag as they were. Only this exit emits
    // saveFailed; the refusals above just return false.
    if (!written) {
        qWarning().noquote() << "NQWinDesignCanvas: Failed to save to" << path << writeError;
        trace("nqwin_canvas: file open failed");
        emit saveFailed(path, writeError);
        return false;
    }
    trace("nqwin_canvas: after write close");
    m_filePath = path;
    trace("nqwin_canvas: before setModified(false)");
    setModified(false);
    trace("nqwin_canvas: saveToFile done");
    return true;
}

void NQWinDesignCanvas::save()
{
    if (!m_filePath.isEmpty())
        saveToFile(m_filePath);
}

QList<NQ::DesignComponent> NQWinDesignCanvas::componentsFromJson(const QJsonObject &file)
{
    return NQ::nqwinComponentsFromJson(file);
}

void NQWinDesignCanvas::normalizeCoordSpace(QList<NQ::DesignComponent> &records)
{
    NQ::normalizeNqwinCoordSpace(records);
}

void NQWinDesignCanvas::applyBuildDefaults(QList<NQ::DesignComponent> &records)
{
    NQ::applyNqwinBuildDefaults(records);
}
