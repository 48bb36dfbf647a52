#include "UiDocument.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPoint>
#include <QSet>

#include <QVector>

#include <algorithm>
#include <climits>
#include <cmath>

namespace NQ {

namespace {

const QString kUnknownKind = QStringLiteral("未知");

const QString kIsMainWindow = QStringLiteral("isMainWindow");

// Where the canvas puts the main window, whatever the file stores; the other components' positions
// are scene positions relative to it. Other windows keep their stored places.
const int kWindowPosition = 10;

// A whole number that fits an int reads as int, so that a property written from a double with a
// whole value comes back as an int.
QVariant propertyValue(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        // Converted only once it is known to fit: a larger number made an int is undefined.
        const double number = value.toDouble();
        if (number >= INT_MIN && number <= INT_MAX && std::trunc(number) == number)
            return static_cast<int>(number);
        return number;
    }
    if (value.isBool())
        return value.toBool();
    return value.toVariant();
}

QString idOf(const QJsonObject &component)
{
    const QString id = component.value(QStringLiteral("id")).toString();
    if (!id.isEmpty())
        return id;
    return component.value(QStringLiteral("properties")).toObject().value(QStringLiteral("name")).toString();
}

QString tabPagesNotRead(const QString &tabId)
{
    return QStringLiteral("选项卡“%1”与前面的组件同名，未读取它的选项卡页").arg(tabId);
}

struct TabPlacement
{
    QString tabWidgetId;
    int pageIndex = 0;
};

// Where each id stands in the document, in file order: looking an id up by scanning every
// component made reading a window of thousands of components take seconds.
using IdIndex = QHash<QString, QList<int>>;

IdIndex indexById(const QList<DesignComponent> &components)
{
    IdIndex index;
    for (int at = 0; at < components.size(); ++at)
        index[components.at(at).id].append(at);
    return index;
}

// The holders the designer would put a component into, by the ids the document names, as its
// reader does: the first component of a tab widget's id when that is a tab widget; every window
// and flex layout that bears the id of a "_parentLayout" (a layout adopts whoever names its id).
// A component with a "_parentTabWidget" key is never laid out.
QList<int> tabHolders(const QList<DesignComponent> &components, const IdIndex &ids, int index)
{
    const DesignComponent &component = components.at(index);
    const QString tabId = component.properties.value(parentTabWidgetKey()).toString();
    if (tabId.isEmpty() || component.properties.value(tabPageIndexKey(), 0).toInt() < 0)
        return {};
    const auto found = ids.constFind(tabId);
    if (found == ids.constEnd())
        return {};
    const int other = found->first();
    if (other == index || components.at(other).type != TabWidget)
        return {};
    return {other};
}

QList<int> layoutHolders(const QList<DesignComponent> &components, const IdIndex &ids, int index)
{
    const DesignComponent &component = components.at(index);
    if (component.type == Window || component.properties.contains(parentTabWidgetKey()))
        return {};
    const QString layoutId = component.properties.value(parentLayoutKey()).toString();
    QList<int> holders;
    if (layoutId.isEmpty())
        return holders;
    for (const int other : ids.value(layoutId)) {
        const int type = components.at(other).type;
        if (other != index && (type == Window || type == HorizontalLayout || type == VerticalLayout))
            holders.append(other);
    }
    return holders;
}

// Whether `from`, or a holder of it through the holders taken so far, is `target`.
bool heldBy(const QVector<QList<int>> &holders, int from, int target)
{
    // Only the holders reached are marked: a window of thousands of laid-out components asks
    // this once for each of them.
    QSet<int> seen;
    QList<int> pending{from};
    while (!pending.isEmpty()) {
        const int at = pending.takeLast();
        if (at == target)
            return true;
        if (seen.contains(at))
            continue;
        seen.insert(at);
        pending.append(holders.at(at));
    }
    return false;
}

// Puts the components the pages list on them, so that the page lists and the components' own keys
// say the same: a page lists ids, and the designer puts the first component of an id there. An
// entry that names no component read or the tab widget itself is dropped: the canvas names a
// component without an id, and such an entry would take it on the next load only. An id listed
// more than once stays where its last entry puts it, as each entry moves it there. A component no
// page lists keeps the page its own keys name.
void placeOnTabPages(UiDocument *document)
{
    const IdIndex ids = indexById(document->components);
    // Pages whose id names another kind of component first are no tab widget's: the tab widget
    // takes its pages from its own properties, as it does without tab data.
    QList<UiTabPages> tabWidgets;
    for (const UiTabPages &pages : qAsConst(document->tabWidgets)) {
        const QList<int> bearers = ids.value(pages.tabWidgetId);
        if (!bearers.isEmpty() && document->components.at(bearers.first()).type == TabWidget)
            tabWidgets.append(pages);
        else
            document->corrections.append(tabPagesNotRead(pages.tabWidgetId));
    }
    document->tabWidgets = tabWidgets;
    QHash<QString, TabPlacement> placements;
    for (const UiTabPages &pages : qAsConst(document->tabWidgets)) {
        for (auto page = pages.pageChildren.constBegin(); page != pages.pageChildren.constEnd(); ++page) {
            for (const QString &id : page.value()) {
                if (!id.isEmpty() && id != pages.tabWidgetId && ids.contains(id))
                    placements.insert(id, {pages.tabWidgetId, page.key()});
            }
        }
    }
    QSet<QString> listed;
    for (UiTabPages &pages : document->tabWidgets) {
        for (auto page = pages.pageChildren.begin(); page != pages.pageChildren.end(); ++page) {
            QStringList kept;
            for (const QString &id : qAsConst(page.value())) {
                const auto placement = placements.constFind(id);
                if (placement == placements.constEnd() || placement->tabWidgetId != pages.tabWidgetId
                    || placement->pageIndex != page.key() || listed.contains(id))
                    continue;
                listed.insert(id);
                kept.append(id);
            }
            page.value() = kept;
        }
    }
    for (auto placement = placements.constBegin(); placement != placements.constEnd(); ++placement) {
        DesignComponent &component = document->components[ids.value(placement.key()).first()];
        component.properties.insert(parentTabWidgetKey(), placement->tabWidgetId);
        component.properties.insert(tabPageIndexKey(), placement->pageIndex);
    }
}

// Drops, in file order, every tab page and layout that would hold a component lying within it.
void dropHolderCycles(UiDocument *document)
{
    QList<DesignComponent> &components = document->components;
    QVector<QList<int>> taken(components.size());
    const IdIndex ids = indexById(components);
    for (int index = 0; index < components.size(); ++index) {
        DesignComponent &component = components[index];
        const QList<int> tabs = tabHolders(components, ids, index);
        if (!tabs.isEmpty() && heldBy(taken, tabs.first(), index)) {
            const QString tabId = component.properties.value(parentTabWidgetKey()).toString();
            document->corrections.append(
                QStringLiteral("组件“%1”所在的选项卡“%2”位于它自身之内，已将它移出该选项卡").arg(component.id, tabId));
            component.properties.remove(parentTabWidgetKey());
            component.properties.remove(tabPageIndexKey());
            // The page lists place the first component of an id; a later one only by its keys.
            const bool firstOfId = ids.value(component.id).first() == index;
            for (UiTabPages &pages : document->tabWidgets) {
                if (firstOfId && pages.tabWidgetId == tabId) {
                    for (QStringList &pageIds : pages.pageChildren)
                        pageIds.removeAll(component.id);
                }
            }
        } else {
            taken[index] += tabs;
        }
        const QList<int> layouts = layoutHolders(components, ids, index);
        // A name that several windows or layouts bear names none of them: each would take the
        // component in turn, and which one keeps it would depend on where they lie.
        if (layouts.size() > 1) {
            document->corrections.append(QStringLiteral("组件“%1”所属的布局“%2”有多个同名组件，已将它移出该布局")
                                             .arg(component.id, component.properties.value(parentLayoutKey()).toString()));
            component.properties.remove(parentLayoutKey());
            continue;
        }
        const bool closes = std::any_of(layouts.cbegin(), layouts.cend(),
                                        [&taken, index](int holder) { return heldBy(taken, holder, index); });
        if (closes) {
            document->corrections.append(QStringLiteral("组件“%1”所属的布局“%2”位于它自身之内，已将它移出该布局")
                                             .arg(component.id, component.properties.value(parentLayoutKey()).toString()));
            component.properties.remove(parentLayoutKey());
        } else {
            taken[index] += layouts;
        }
    }
}

} // namespace

bool readUiDocument(const QByteArray &json, UiDocument *document, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = parseError.errorString();
        return false;
    }
    // A document that holds something else than a window would read as an empty window, and a
    // save would then replace what the file held.
    if (!parsed.isObject()) {
        *error = QStringLiteral("文件不是 JSON 对象");
        return false;
    }
    const QJsonObject root = parsed.object();
    if (root.contains(QStringLiteral("components")) && !root.value(QStringLiteral("components")).isArray()) {
        *error = QStringLiteral("\"components\" 不是数组");
        return false;
    }
    *document = UiDocument();
    document->canvasWidth = root.value(QStringLiteral("canvas_width")).toInt(800);
    document->canvasHeight = root.value(QStringLiteral("canvas_height")).toInt(600);
    const QJsonArray components = root.value(QStringLiteral("components")).toArray();

    // Tab widgets first: their pages name the components that sit on them. The pages of an id are
    // those of its first component, to which the designer gives them, when that is a tab widget:
    // the pages a later one of the same id lists would otherwise be laid over them on one load and
    // not on the next.
    for (const QJsonValue &value : components) {
        const QJsonObject component = value.toObject();
        if (component.value(QStringLiteral("type")).toInt(0) != TabWidget || !component.contains(QStringLiteral("tabData")))
            continue;
        const QJsonObject tabData = component.value(QStringLiteral("tabData")).toObject();
        UiTabPages pages;
        pages.tabWidgetId = idOf(component);
        if (pages.tabWidgetId.isEmpty())
            continue;
        if (std::any_of(document->tabWidgets.cbegin(), document->tabWidgets.cend(),
                        [&pages](const UiTabPages &other) { return other.tabWidgetId == pages.tabWidgetId; })) {
            document->corrections.append(tabPagesNotRead(pages.tabWidgetId));
            continue;
        }
        pages.tabCount = tabData.value(QStringLiteral("tabCount")).toInt(2);
        pages.currentIndex = tabData.value(QStringLiteral("currentIndex")).toInt(0);
        for (const QJsonValue &title : tabData.value(QStringLiteral("tabTitles")).toArray())
            pages.titles.append(title.toString());
        const QJsonArray children = tabData.value(QStringLiteral("tabChildren")).toArray();
        for (int page = 0; page < children.size(); ++page) {
            for (const QJsonValue &child : children.at(page).toArray())
                pages.pageChildren[page].append(child.toString());
        }
        document->tabWidgets.append(pages);
    }

    for (const QJsonValue &value : components) {
        const QJsonObject object = value.toObject();
        DesignComponent component;
        component.id = object.value(QStringLiteral("id")).toString();
        component.originalName = object.value(QStringLiteral("originalName")).toString();
        component.type = object.value(QStringLiteral("type")).toInt(0);
        component.x = object.value(QStringLiteral("x")).toInt(0);
        component.y = object.value(QStringLiteral("y")).toInt(0);
        component.width = object.value(QStringLiteral("width")).toInt(0);
        component.height = object.value(QStringLiteral("height")).toInt(0);
        component.locked = object.value(QStringLiteral("locked")).toBool(false);
        const QJsonObject properties = object.value(QStringLiteral("properties")).toObject();
        for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
            component.properties.insert(it.key(), propertyValue(it.value()));
        if (component.id.isEmpty() && component.properties.contains(QStringLiteral("name")))
            component.id = component.properties.value(QStringLiteral("name")).toString();
        const QJsonObject handlers = object.value(QStringLiteral("eventHandlers")).toObject();
        for (auto it = handlers.constBegin(); it != handlers.constEnd(); ++it)
            component.eventHandlers.insert(it.key(), it.value().toString());
        if (componentTypeWord(component.type) == kUnknownKind)
            continue;
        if (component.type == Window && component.properties.value(kIsMainWindow).toBool()) {
            component.x = kWindowPosition;
            component.y = kWindowPosition;
        }
        document->components.append(component);
    }

    for (const DesignComponent &component : document->components) {
        // The stored height of a window already leaves its title bar out.
        if (component.type == Window && component.properties.value(kIsMainWindow).toBool()) {
            document->canvasWidth = component.width;
            document->canvasHeight = qMax(1, component.height);
            break;
        }
    }
    placeOnTabPages(document);
    dropHolderCycles(document);
    return true;
}

namespace {

QJsonValue jsonValue(const QVariant &value)
{
    if (!value.isValid())
        return QJsonValue(QJsonValue::Null);
    const QJsonValue json = QJsonValue::fromVariant(value);
    if (json.isUndefined())
        return QJsonValue(value.toString());
    return json;
}

QJsonObject jsonObject(const QMap<QString, QVariant> &values)
{
    QJsonObject object;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        object.insert(it.key(), jsonValue(it.value()));
    return object;
}

QJsonObject tabDataObject(const UiTabPages &pages)
{
    QJsonArray children;
    const int pageCount = qMax(pages.tabCount, pages.pageChildren.isEmpty() ? 0 : pages.pageChildren.lastKey() + 1);
    for (int page = 0; page < pageCount; ++page)
        children.append(QJsonArray::fromStringList(pages.pageChildren.value(page)));
    QJsonObject tabData;
    tabData.insert(QStringLiteral("currentIndex"), pages.currentIndex);
    tabData.insert(QStringLiteral("tabChildren"), children);
    tabData.insert(QStringLiteral("tabCount"), pages.tabCount);
    tabData.insert(QStringLiteral("tabTitles"), QJsonArray::fromStringList(pages.titles));
    return tabData;
}

} // namespace

QByteArray writeUiDocument(const UiDocument &document)
{
    QJsonArray components;
    for (const DesignComponent &component : document.components) {
        QJsonObject object;
        object.insert(QStringLiteral("id"), component.id);
        object.insert(QStringLiteral("originalName"), component.originalName);
        object.insert(QStringLiteral("type"), component.type);
        object.insert(QStringLiteral("x"), component.x);
        object.insert(QStringLiteral("y"), component.y);
        object.insert(QStringLiteral("width"), component.width);
        object.insert(QStringLiteral("height"), component.height);
        object.insert(QStringLiteral("locked"), component.locked);
        QJsonObject handlers;
        for (auto it = component.eventHandlers.constBegin(); it != component.eventHandlers.constEnd(); ++it)
            handlers.insert(it.key(), it.value());
        object.insert(QStringLiteral("eventHandlers"), handlers);
        if (component.type == TabWidget) {
            for (const UiTabPages &pages : document.tabWidgets) {
                if (pages.tabWidgetId == component.id) {
                    object.insert(QStringLiteral("tabData"), tabDataObject(pages));
                    break;
                }
            }
        }
        QJsonObject properties = jsonObject(component.properties);
        const QString layout = component.properties.value(NQ::parentLayoutKey()).toString();
        if (!layout.isEmpty())
            properties.insert(NQ::parentLayoutKey(), layout);
        const QString tabWidget = component.properties.value(NQ::parentTabWidgetKey()).toString();
        if (!tabWidget.isEmpty()) {
            object.insert(QStringLiteral("parentId"), tabWidget);
            properties.insert(NQ::parentTabWidgetKey(), tabWidget);
            const int page = component.properties.value(NQ::tabPageIndexKey(), 0).toInt();
            if (page >= 0)
                properties.insert(NQ::tabPageIndexKey(), page);
        }
        object.insert(QStringLiteral("properties"), properties);
        components.append(object);
    }
    QJsonObject root;
    root.insert(QStringLiteral("canvas_width"), document.canvasWidth);
    root.insert(QStringLiteral("canvas_height"), document.canvasHeight);
    root.insert(QStringLiteral("components"), components);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QList<DesignComponent> tabRelativePositions(const QList<DesignComponent> &components)
{
    QMap<QString, QPoint> tabWidgets;
    for (const DesignComponent &component : components) {
        if (component.type != TabWidget)
            continue;
        // The generator finds a tab widget by its id or its "name"; the first of a name wins.
        const QString name = component.properties.value(QStringLiteral("name")).toString();
        for (const QString &key : {component.id, name}) {
            if (!key.isEmpty() && !tabWidgets.contains(key))
                tabWidgets.insert(key, QPoint(component.x, component.y));
        }
    }
    QList<DesignComponent> result = components;
    for (DesignComponent &component : result) {
        const auto tabWidget =
            tabWidgets.constFind(component.properties.value(NQ::parentTabWidgetKey()).toString());
        if (tabWidget == tabWidgets.constEnd() || tabWidget.key().isEmpty())
            continue;
        component.x -= tabWidget->x();
        component.y -= tabWidget->y();
    }
    return result;
}

} // namespace NQ
