// The canvas's document: its ".nui" text through the shared reader and writer, saving with backups
// and the guard against an empty overwrite, and loading.
#include "DesignCanvas.h"

#include "ProjectFiles.h"
#include "TabWidgetComponent.h"
#include "TextFile.h"
#include "UiDocument.h"
#include "WholeFile.h"

#include <QColor>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUndoStack>

#include <algorithm>

namespace {

// The writer is Qt Core only: colours and fonts go to it as their texts, a cleared colour as null.
QVariant fileValue(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::QColor: {
        const QColor colour = value.value<QColor>();
        return colour.isValid() ? QVariant(colour.name()) : QVariant();
    }
    case QMetaType::QFont:
        return value.value<QFont>().toString();
    default:
        return value;
    }
}

bool isXmlPath(const QString &path)
{
    return path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
}

// The "components" array of a document text; false when the text is no JSON object document.
bool componentCount(const QByteArray &text, int *count)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    *count = document.object().value(QStringLiteral("components")).toArray().size();
    return true;
}

} // namespace

NQ::UiDocument DesignCanvas::toDocument() const
{
    NQ::UiDocument document;
    document.canvasWidth = m_canvasWidth;
    document.canvasHeight = m_canvasHeight;
    for (ComponentWidget *component : m_components) {
        if (!isLive(component))
            continue;
        NQ::DesignComponent record = component->toDesignComponent();
        for (auto it = record.properties.begin(); it != record.properties.end(); ++it)
            it.value() = fileValue(it.value());
        document.components.append(record);
        if (auto *tabWidget = qobject_cast<TabWidgetComponent *>(component)) {
            NQ::UiTabPages pages;
            pages.tabWidgetId = record.id;
            pages.tabCount = tabWidget->tabCount();
            pages.currentIndex = tabWidget->currentIndex();
            pages.titles = tabWidget->titles();
            for (int page = 0; page < tabWidget->tabCount(); ++page) {
                QStringList ids;
                // A page lists ids, which name the first component that bears them; a later one
                // of the same id comes back to its page by its own keys.
                for (ComponentWidget *child : tabWidget->tabComponents(page)) {
                    if (componentById(child->id()) == child)
                        ids.append(child->id());
                }
                pages.pageChildren.insert(page, ids);
            }
            document.tabWidgets.append(pages);
        }
    }
    return document;
}

QString DesignCanvas::toJson() const
{
    return QString::fromUtf8(NQ::writeUiDocument(toDocument()));
}

bool DesignCanvas::saveToFile(const QString &path, QString *error)
{
    const QString target = path;
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (target.isEmpty())
        return fail(QStringLiteral("没有文件路径"));
    if (isXmlPath(target))
        return fail(QStringLiteral("XML 文件属于 DuiLib 设计器：%1").arg(target));
    if (!m_unreadGuard.maySave(target))
        return fail(QStringLiteral("未能读取的界面文件未被覆盖：%1").arg(target));
    QString notReplaceable;
    if (!NQ::isReplaceableFile(target, &notReplaceable))
        return fail(notReplaceable);
    const QFileInfo info(target);
    QDir().mkpath(info.absolutePath());

    if (info.exists() && info.isFile()) {
        QString backup = target + QStringLiteral(".bak");
        if (QFileInfo::exists(backup))
            backup = target + QStringLiteral(".bak_") + QString::number(QDateTime::currentMSecsSinceEpoch());
        QFile::remove(backup);
        QFile::copy(target, backup);
    }

    const QByteArray text = toJson().toUtf8();
    int newCount = 0;
    if (componentCount(text, &newCount) && newCount == 0 && info.exists()) {
        QByteArray existing;
        QString unread;
        int oldCount = 0;
        if (TextFile::readBytes(target, &existing, &unread) && componentCount(existing, &oldCount) && oldCount > 0) {
            qWarning() << "DesignCanvas::saveToFile blocked empty-components overwrite:" << target;
            return fail(QStringLiteral("拒绝用空文档覆盖有组件的文件：%1").arg(target));
        }
    }

    // Written whole or not at all: a failed write leaves the old file and the modified flag.
    QString writeError;
    if (!NQ::writeWholeFile(target, text, &writeError)) {
        emit saveFailed(target, writeError);
        return fail(QStringLiteral("无法写入 %1：%2").arg(target, writeError));
    }
    m_currentFilePath = target;
    ComponentWidget::setImageFolder(m_scene, info.absolutePath());
    setModified(false);
    return true;
}

bool DesignCanvas::save(QString *error)
{
    if (m_currentFilePath.isEmpty()) {
        if (error)
            *error = QStringLiteral("没有文件路径");
        return false;
    }
    return saveToFile(m_currentFilePath, error);
}

bool DesignCanvas::saveDocument(const QString &path)
{
    return path.isEmpty() ? save() : saveToFile(path);
}

void DesignCanvas::setWindowName(const QString &name)
{
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (!isLive(component) || component->componentType() != NQ::Window)
            continue;
        component->setComponentId(name);
        component->setOriginalName(name);
        component->setComponentName(name);
    }
}

QList<NQ::DesignComponent> DesignCanvas::buildRecords() const
{
    NQ::UiDocument document;
    QString error;
    if (!NQ::readUiDocument(NQ::writeUiDocument(toDocument()), &document, &error))
        return {};
    return NQ::tabRelativePositions(document.components);
}

bool DesignCanvas::loadFromFile(const QString &path, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (isXmlPath(path))
        return fail(QStringLiteral("XML 文件属于 DuiLib 设计器：%1").arg(path));
    if (m_modified && !m_currentFilePath.isEmpty() && !m_components.isEmpty())
        saveToFile(m_currentFilePath);
    const auto refuse = [this, &path, &fail](const QString &why) {
        m_unreadGuard.refused(path, why);
        return fail(why);
    };
    // The build's reader: a FIFO, a device or a huge file is refused, not waited on, and bytes
    // that are no UTF-8 are reported rather than replaced.
    QString text;
    QString readError;
    if (!NQ::readWindowText(path, &text, &readError))
        return refuse(readError);
    if (text.isEmpty())
        return refuse(QStringLiteral("文件为空"));
    QString jsonError;
    if (!fromJson(text, &jsonError))
        return refuse(jsonError);
    m_unreadGuard.loaded();
    // Pictures named by relative paths are found beside the document; they load when painted.
    ComponentWidget::setImageFolder(m_scene, QFileInfo(path).absolutePath());
    m_currentFilePath = path;
    setModified(false);
    if (!m_loadCorrections.isEmpty())
        emit documentCorrected(path, m_loadCorrections);
    return true;
}

void DesignCanvas::layOutUntilSettled()
{
    // A pass can free what an earlier one left claimed by position (a layout moved away from the
    // component lying in it), which the next pass, after the next load, would lay out. Passes run
    // until the places hold, so that the saved document reads back as it was saved; each adds
    // children, so a few passes settle any document, and a bound ends one that would not. Each pass
    // starts from the holders the document gave, as a load of what is saved does: a holder an
    // earlier pass chose is not kept into the next (the window keeps a component it placed over a
    // layout, which, loaded from that place, the layout takes).
    QHash<ComponentWidget *, QGraphicsItem *> loadedHolders;
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (isLive(component))
            loadedHolders.insert(component, component->parentItem());
    }
    const auto places = [this] {
        QList<QPair<const QGraphicsItem *, QRectF>> held;
        for (ComponentWidget *component : qAsConst(m_components)) {
            if (isLive(component))
                held.append({component->parentItem(), QRectF(component->scenePos(), component->size())});
        }
        return held;
    };
    QList<QPair<const QGraphicsItem *, QRectF>> previous;
    for (int pass = 0; pass <= m_components.size(); ++pass) {
        for (auto holder = loadedHolders.constBegin(); holder != loadedHolders.constEnd(); ++holder) {
            if (holder.key()->parentItem() != holder.value())
                holder.key()->setParentKeepingPlace(holder.value());
        }
        applyFlexLayouts();
        const auto now = places();
        if (now == previous)
            break;
        previous = now;
    }
}

bool DesignCanvas::fromJson(const QString &text, QString *error)
{
    NQ::UiDocument document;
    QString readError;
    if (!NQ::readUiDocument(text.toUtf8(), &document, &readError)) {
        if (error)
            *error = readError;
        return false;
    }
    m_loadCorrections = document.corrections;
    m_canvasWidth = document.canvasWidth;
    m_canvasHeight = document.canvasHeight;
    clearAll();
    ComponentWidget::s_nameCounters.clear();

    // A component without an id is named as a new one is, by a name the document does not use: a
    // component, layout or page naming it would otherwise take it, or be taken by it, on the next
    // load only.
    QSet<QString> namesUsed;
    for (const NQ::DesignComponent &record : qAsConst(document.components)) {
        namesUsed.insert(record.id);
        namesUsed.insert(record.properties.value(NQ::parentLayoutKey()).toString());
        namesUsed.insert(record.properties.value(NQ::parentTabWidgetKey()).toString());
    }
    for (const NQ::DesignComponent &record : qAsConst(document.components)) {
        ComponentWidget *component = addComponentFromData(record);
        if (!component)
            continue;
        if (record.id.isEmpty()) {
            while (namesUsed.contains(component->id())) {
                const QString name = component->generateDefaultName();
                component->setComponentId(name);
                component->setComponentName(name);
            }
            namesUsed.insert(component->id());
        }
        ComponentWidget::seedNameCounter(component->componentType(), component->name());
    }

    // A tab widget without tab data takes its pages from its own properties.
    for (ComponentWidget *component : qAsConst(m_components)) {
        auto *tabWidget = qobject_cast<TabWidgetComponent *>(component);
        if (!tabWidget || std::any_of(document.tabWidgets.cbegin(), document.tabWidgets.cend(),
                                      [tabWidget](const NQ::UiTabPages &pages) { return pages.tabWidgetId == tabWidget->id(); }))
            continue;
        QMap<QString, QVariant> data;
        data.insert(QStringLiteral("tabCount"), tabWidget->properties().value(QStringLiteral("tabCount"), 2).toInt());
        data.insert(QStringLiteral("currentIndex"), tabWidget->componentProperty(QStringLiteral("currentIndex")).toInt());
        const QString titles = tabWidget->componentProperty(QStringLiteral("tabTitles")).toString();
        data.insert(QStringLiteral("tabTitles"), titles.isEmpty() ? QStringList() : titles.split(QLatin1Char(';')));
        tabWidget->setTabData(data);
    }

    // Pages first from the tab widgets' own lists, in their order; then any component that names
    // its page itself.
    for (const NQ::UiTabPages &pages : qAsConst(document.tabWidgets)) {
        auto *tabWidget = qobject_cast<TabWidgetComponent *>(componentById(pages.tabWidgetId));
        if (!tabWidget)
            continue;
        QMap<QString, QVariant> data;
        data.insert(QStringLiteral("tabCount"), pages.tabCount);
        data.insert(QStringLiteral("currentIndex"), pages.currentIndex);
        data.insert(QStringLiteral("tabTitles"), pages.titles);
        tabWidget->setTabData(data);
    }
    for (const NQ::UiTabPages &pages : qAsConst(document.tabWidgets)) {
        auto *tabWidget = qobject_cast<TabWidgetComponent *>(componentById(pages.tabWidgetId));
        if (!tabWidget)
            continue;
        for (auto page = pages.pageChildren.constBegin(); page != pages.pageChildren.constEnd(); ++page) {
            for (const QString &id : page.value()) {
                ComponentWidget *child = componentById(id);
                if (!child || child == tabWidget)
                    continue;
                tabWidget->restoreComponentInTab(page.key(), child, tabWidget->mapFromScene(child->scenePos()));
            }
        }
    }
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (!isLive(component) || component->componentType() == NQ::TabWidget || component->parentItem())
            continue;
        const QString tabId = component->componentProperty(NQ::parentTabWidgetKey()).toString();
        const int page = component->properties().contains(NQ::tabPageIndexKey())
                             ? component->componentProperty(NQ::tabPageIndexKey()).toInt()
                             : 0;
        if (tabId.isEmpty() || page < 0)
            continue;
        if (auto *tabWidget = qobject_cast<TabWidgetComponent *>(componentById(tabId)))
            tabWidget->restoreComponentInTab(page, component, tabWidget->mapFromScene(component->scenePos()));
    }

    // The main window is pinned at (10, 10); another window keeps the place the file gives it.
    if (ComponentWidget *window = mainWindowComponent()) {
        m_canvasWidth = qRound(window->size().width());
        m_canvasHeight = qMax(1, qRound(window->size().height()) - ComponentWidget::kTitleBarHeight);
    }
    setModified(false);
    viewport()->update();
    m_scene->update();
    if (isFlexLayoutEnabled())
        layOutUntilSettled();
    emit uiLoaded();
    return true;
}
