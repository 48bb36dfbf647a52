/*
 * Turns the JSON object of a self-drawn window file into component records and prepares them for a
 * build. What one step must tell the next travels in the records themselves: reading leaves the
 * file's coordinate space as a property on the first window, and normalizing uses that property
 * and removes it. The build defaults normalize first and then fill in only the properties a record
 * lacks.
 */
#include "NQWinRecords.h"

#include <climits>
#include <cmath>

#include <QJsonArray>
#include <QtNumeric>
#include <QJsonValue>

namespace NQ {

namespace {

// Serves both as the JSON key of an entry's kind and as the property key the record keeps it
// under.
const QString kTypeKey = QStringLiteral("_nqwin_type");
const QString kCoordSpaceKey = QStringLiteral("_nqwin_coordSpace");

// Self-drawn kind to component type, by kind number.
const int kComponentTypes[] = {Window, Button, Label, TextBox, CheckBox, RadioButton, TextArea};

// A property added when a record of the type lacks it. An empty value stands for one of the
// values worked out per window or per record (see applyNqwinBuildDefaults).
struct BuildDefault
{
    // A ComponentType code, not a self-drawn kind: a text area is 7 here but kind 6 in the file.
    int type;
    const char *key;
    QVariant value;
};

// No pair of type and key occurs twice and no row reads a property another row adds, so the order
// of rows does not matter. A row with an empty value needs its own branch in derivedDefault, or it
// adds nothing.
const BuildDefault kBuildDefaults[] = {
    {Window, "borderless", true},
    {Window, "borderResizable", true},
    {Button, "backColor", QStringLiteral("#007ACC")},
    {Button, "foreColor", QStringLiteral("#FFFFFF")},
    {Button, "cornerRadius", 4},
    {Button, "textAlign", QStringLiteral("左")},
    {Label, "backColor", QVariant()},        // the window's background
    {Label, "foreColor", QStringLiteral("#CCCCCC")},
    {Label, "textAlign", QVariant()},        // the label's "alignment", when it has one
    {TextBox, "verticalAlign", QStringLiteral("上")},
    {TextBox, "passwordMode", QVariant()},   // true, when "password" is true
    {TextBox, "cueBanner", QVariant()},      // the "placeholder", when it is not empty
    {CheckBox, "checkAlign", QStringLiteral("左侧")},
    {CheckBox, "foreColor", QStringLiteral("#CCCCCC")},
    {RadioButton, "checkAlign", QStringLiteral("左侧")},
    {RadioButton, "foreColor", QStringLiteral("#CCCCCC")},
    {TextArea, "cornerRadius", 3},
};

int firstWindow(const QList<DesignComponent> &records)
{
    for (int i = 0; i < records.size(); ++i) {
        if (records.at(i).type == Window)
            return i;
    }
    return -1;
}

// The value a record-dependent default takes; invalid when the record gets none.
QVariant derivedDefault(const DesignComponent &record, const QString &key, const QString &windowBack)
{
    const QMap<QString, QVariant> &p = record.properties;
    // Testing the key alone is enough, since the table's empty values all have different keys; a
    // Button's backColor has a fixed value and does not get here.
    if (key == QLatin1String("backColor"))
        return windowBack;
    if (key == QLatin1String("textAlign"))
        return p.contains(QStringLiteral("alignment")) ? p.value(QStringLiteral("alignment")) : QVariant();
    // A false or missing "password" adds no property at all rather than a false one.
    if (key == QLatin1String("passwordMode"))
        return p.value(QStringLiteral("password")).toBool() ? QVariant(true) : QVariant();
    if (key == QLatin1String("cueBanner")) {
        const QString placeholder = p.value(QStringLiteral("placeholder")).toString();
        return placeholder.isEmpty() ? QVariant() : QVariant(placeholder);
    }
    return QVariant();
}

} // namespace

int nqwinWholeNumber(const QJsonValue &value, int fallback)
{
    // NaN stands for "not a number", so a missing value or a string such as "12" ends in the
    // fallback. The range is tested before rounding because converting a double too large for an
    // int is undefined.
    const double number = value.toDouble(qQNaN());
    if (!std::isfinite(number) || number > INT_MAX || number < INT_MIN)
        return fallback;
    return qRound(number);
}

int nqwinComponentType(int nqwinKind)
{
    if (nqwinKind < 0 || nqwinKind >= int(sizeof kComponentTypes / sizeof kComponentTypes[0]))
        return None;
    return kComponentTypes[nqwinKind];
}

QList<DesignComponent> nqwinComponentsFromJson(const QJsonObject &file)
{
    QList<DesignComponent> records;
    const QJsonArray entries = file.value(QStringLiteral("components")).toArray();
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        // A missing, non-numeric or fractional kind becomes -1, and the entry is skipped.
        const int kind = entry.value(kTypeKey).toInt(-1);
        if (kind < 0)
            continue;
        DesignComponent record;
        record.id = entry.value(QStringLiteral("id")).toString();
        record.originalName = entry.value(QStringLiteral("originalName")).toString();
        record.type = nqwinComponentType(kind);
        record.x = nqwinWholeNumber(entry.value(QStringLiteral("x")));
        record.y = nqwinWholeNumber(entry.value(QStringLiteral("y")));
        // A missing size becomes 0, not the 100 by 30 a fresh DesignComponent starts with.
        record.width = nqwinWholeNumber(entry.value(QStringLiteral("width")));
        record.height = nqwinWholeNumber(entry.value(QStringLiteral("height")));
        record.locked = entry.value(QStringLiteral("locked")).toBool();
        const QJsonObject properties = entry.value(QStringLiteral("properties")).toObject();
        for (auto it = properties.begin(); it != properties.end(); ++it)
            record.properties.insert(it.key(), it.value().toVariant());
        // Set after the file's properties are copied, so the entry's own kind wins over a property
        // with the same key.
        record.properties.insert(kTypeKey, kind);
        const QJsonObject handlers = entry.value(QStringLiteral("eventHandlers")).toObject();
        for (auto it = handlers.begin(); it != handlers.end(); ++it)
            record.eventHandlers.insert(it.key(), it.value().toString());
        records.append(record);
    }
    // Done after the loop because the window may stand anywhere in the list. A missing
    // "coordSpace" is stored as empty text, which normalizing treats as not local.
    const int window = firstWindow(records);
    if (window >= 0)
        records[window].properties.insert(kCoordSpaceKey, file.value(QStringLiteral("coordSpace")).toString());
    return records;
}

void normalizeNqwinCoordSpace(QList<DesignComponent> &records)
{
    const int window = firstWindow(records);
    if (window < 0)
        return;
    DesignComponent &windowRecord = records[window];
    // With the window at (100, 50), a button at (130, 90) moves to (30, 40). This has to happen
    // before the window is set to (0, 0), as the offsets are read from it. A second run changes
    // nothing, since it subtracts zero.
    if (windowRecord.properties.value(kCoordSpaceKey).toString() != QLatin1String("local")) {
        for (DesignComponent &record : records) {
            if (record.type != Window) {
                record.x -= windowRecord.x;
                record.y -= windowRecord.y;
            }
        }
    }
    windowRecord.x = 0;
    windowRecord.y = 0;
    for (DesignComponent &record : records)
        record.properties.remove(kCoordSpaceKey);
}

void applyNqwinBuildDefaults(QList<DesignComponent> &records)
{
    normalizeNqwinCoordSpace(records);
    QString windowBack = QStringLiteral("#202020");
    // The background is settled before the loop, so labels get it even when they come before the
    // window in the list.
    const int window = firstWindow(records);
    if (window >= 0) {
        const QString back = records.at(window).properties.value(QStringLiteral("backColor")).toString();
        if (!back.isEmpty())
            windowBack = back;
    }
    for (DesignComponent &record : records) {
        for (const BuildDefault &row : kBuildDefaults) {
            const QString key = QString::fromUtf8(row.key);
            // Presence decides, not content: a property that is there but empty is kept.
            if (row.type != record.type || record.properties.contains(key))
                continue;
            const QVariant value = row.value.isValid() ? row.value : derivedDefault(record, key, windowBack);
            if (value.isValid())
                record.properties.insert(key, value);
        }
    }
}

} // namespace NQ
