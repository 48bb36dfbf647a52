#include "UiDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <climits>

namespace NQ {

namespace {

const QString kParentTabWidget = QStringLiteral("_parentTabWidget");
const QString kTabPageIndex = QStringLiteral("_tabPageIndex");
const QString kUnknownKind = QStringLiteral("未知");

// Where the canvas puts every window item, whatever the file stores; the other components'
// positions are scene positions relative to it.
const int kWindowPosition = 10;
// The designer's window title bar, which the stored height of the main window leaves out.
const int kTitleBarHeight = 30;

// A whole number that fits an int reads as int, so that a property written from a double with a
// whole value comes back as an int.
QVariant propertyValue(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        const int whole = static_cast<int>(number);
        if (number >= INT_MIN && number <= INT_MAX && static_cast<double>(whole) == number)
            return whole;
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

struct TabPlacement
{
    QString tabWidgetId;
    int pageIndex = 0;
};

} // namespace

bool readUiDocument(const QByteArray &json, UiDocument *document, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = parseError.errorString();
        return false;
    }
    *document = UiDocument();
    const QJsonObject root = parsed.object();
    document->canvasWidth = root.value(QStringLiteral("canvas_width")).toInt(800);
    document->canvasHeight = root.value(QStringLiteral("canvas_height")).toInt(600);
    const QJsonArray components = root.value(QStringLiteral("components")).toArray();

    // Tab widgets first: their pages name the components that sit on them.
    QMap<QString, TabPlacement> placements;
    for (const QJsonValue &value : components) {
        const QJsonObject component = value.toObject();
        if (component.value(QStringLiteral("type")).toInt(0) != TabWidget || !component.contains(QStringLiteral("tabData")))
            continue;
        const QJsonObject tabData = component.value(QStringLiteral("tabData")).toObject();
        UiTabPages pages;
        pages.tabWidgetId = idOf(component);
        pages.tabCount = tabData.value(QStringLiteral("tabCount")).toInt(2);
        pages.currentIndex = tabData.value(QStringLiteral("currentIndex")).toInt(0);
        for (const QJsonValue &title : tabData.value(QStringLiteral("tabTitles")).toArray())
            pages.titles.append(title.toString());
        const QJsonArray children = tabData.value(QStringLiteral("tabChildren")).toArray();
        for (int page = 0; page < children.size(); ++page) {
            for (const QJsonValue &child : children.at(page).toArray()) {
                pages.pageChildren[page].append(child.toString());
                placements.insert(child.toString(), {pages.tabWidgetId, page});
            }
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
        const auto placement = placements.constFind(component.id);
        if (placement != placements.constEnd()) {
            component.properties.insert(kParentTabWidget, placement->tabWidgetId);
            component.properties.insert(kTabPageIndex, placement->pageIndex);
        }
        if (componentTypeWord(component.type) == kUnknownKind)
            continue;
        if (component.type == Window) {
            component.x = kWindowPosition;
            component.y = kWindowPosition;
        }
        document->components.append(component);
    }

    for (const DesignComponent &component : document->components) {
        if (component.type == Window && component.properties.value(QStringLiteral("isMainWindow")).toBool()) {
            document->canvasWidth = component.width;
            document->canvasHeight = qMax(1, component.height - kTitleBarHeight);
            break;
        }
    }
    return true;
}

} // namespace NQ
