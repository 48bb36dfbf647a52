/*
 * Writes the C++ statements that create a tree view or a list view and fill it with its designed
 * items. Both public functions build the style expression from the component's properties, emit
 * the CreateWindowExW line through one shared helper and then append the calls that need the new
 * handle. The items come from JSON text in properties, which is parsed here and unrolled into one
 * runtime call per item, column or row. Unusable JSON yields an empty array, so the control is
 * still created, just without those items.
 */
#include "ItemViewControls.h"

#include "CodeText.h"
#include "DesignerValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Makes the generated argument a std::wstring object instead of a bare wide literal; a missing
// text becomes an empty string this way, not an absent argument.
QString wideString(const QString &text)
{
    return QStringLiteral("std::wstring(") + toWideLiteral(text) + QLatin1Char(')');
}

// The array a JSON property holds; empty when the text is empty, malformed or no array.
QJsonArray jsonArrayProperty(const NQ::DesignComponent &component, const QString &key)
{
    const QString text = textProperty(component, key);
    if (text.isEmpty())
        return QJsonArray();
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    return document.isArray() ? document.array() : QJsonArray();
}

// The six texts go in with a single multi-argument arg(), which replaces the place markers in one
// pass, so a percent sign inside an inserted text is not taken for a marker.
QString viewCreationLine(const QString &handle, const QString &className, const QString &style,
                         const QString &geometry, const QString &parent, const QString &menu)
{
    return QStringLiteral(
               "    %1 = CreateWindowExW(WS_EX_CLIENTEDGE, %2, L\"\", %3, %4, %5, %6, g_hInstance, NULL);\n")
        .arg(handle, className, style, geometry, parent, menu);
}

// The items of one array under `parent` (empty: the root). `counter` numbers the items that
// have children, over the whole tree.
void emitTreeViewItems(const QJsonArray &items, const QString &parent, const QString &handle, int *counter,
                       QString *out)
{
    for (const QJsonValue &value : items) {
        // An entry that is no object is dropped; it uses up no number of the counter.
        if (!value.isObject())
            continue;
        const QJsonObject item = value.toObject();
        const QString text = wideString(item.value(QStringLiteral("text")).toString());
        // toArray() gives an empty array for a missing or mistyped value, so such an item is
        // emitted as a leaf.
        const QJsonArray children = item.value(QStringLiteral("children")).toArray();
        const QString call =
            parent.isEmpty()
                ? QStringLiteral("NQ_TreeView_AddRoot(%1, %2)").arg(handle, text)
                : QStringLiteral("NQ_TreeView_AddChild(%1, (HTREEITEM)%2, %3)").arg(handle, parent, text);
        if (children.isEmpty()) {
            *out += QStringLiteral("    ") + call + QStringLiteral(";\n");
            continue;
        }
        // The number is taken before the recursion, so a parent is numbered ahead of its
        // descendants. For A holding B holding C, A becomes _tvP1 and B _tvP2, while C is a leaf
        // and gets no variable.
        const QString variable = QStringLiteral("_tvP%1").arg(++*counter);
        *out += QStringLiteral("    { HTREEITEM %1 = (HTREEITEM)%2;\n").arg(variable, call);
        // The children are written between the opening and closing brace of the parent's block,
        // because the variable they name as their parent exists only there.
        emitTreeViewItems(children, variable, handle, counter, out);
        *out += QStringLiteral("    }\n");
    }
}

} // namespace

QString treeViewLines(const NQ::DesignComponent &component, const QString &handle, const QString &style,
                      const QString &geometry, const QString &parent, const QString &menu)
{
    // Each row pairs a property with the value assumed when it is not set and the style it adds.
    // With nothing set, the result is TVS_SHOWSELALWAYS plus lines, buttons and lines at the root.
    static const struct
    {
        const char *key;
        bool fallback;
        const char *flag;
    } switches[] = {
        {"showLines", true, "TVS_HASLINES"},     {"showButtons", true, "TVS_HASBUTTONS"},
        {"rootLines", true, "TVS_LINESATROOT"},  {"checkBoxes", false, "TVS_CHECKBOXES"},
        {"editLabels", false, "TVS_EDITLABELS"}, {"fullRowSelect", false, "TVS_FULLROWSELECT"},
    };
    QString treeStyle = QStringLiteral("TVS_SHOWSELALWAYS");
    for (const auto &entry : switches) {
        if (boolProperty(component, QLatin1String(entry.key), entry.fallback))
            treeStyle += QStringLiteral(" | ") + QLatin1String(entry.flag);
    }
    QString text = viewCreationLine(handle, QStringLiteral("WC_TREEVIEWW"),
                                    style + QStringLiteral(" | ") + treeStyle, geometry, parent, menu);
    if (boolProperty(component, QStringLiteral("autoSyncCheckbox"), false))
        text += QStringLiteral("    NQ_TreeView_SetAutoSyncCheckbox(%1, true);\n").arg(handle);
    // Numbering restarts for each tree view. Two trees can both use _tvP1, since each variable
    // lives in its own block.
    int counter = 0;
    emitTreeViewItems(jsonArrayProperty(component, QStringLiteral("treeViewItems")), QString(), handle,
                      &counter, &text);
    return text;
}

QString listViewLines(const NQ::DesignComponent &component, const QString &handle, const QString &style,
                      const QString &geometry, const QString &parent, const QString &menu)
{
    QString listStyle = QStringLiteral("LVS_SHOWSELALWAYS | LVS_REPORT");
    if (boolProperty(component, QStringLiteral("editLabels"), false))
        listStyle += QStringLiteral(" | LVS_EDITLABELS");
    // The Win32 flag means the opposite of the property: LVS_SINGLESEL is added when multiSelect
    // is off, which is also the default.
    if (!boolProperty(component, QStringLiteral("multiSelect"), false))
        listStyle += QStringLiteral(" | LVS_SINGLESEL");
    if (!boolProperty(component, QStringLiteral("headerVisible"), true))
        listStyle += QStringLiteral(" | LVS_NOCOLUMNHEADER");
    QString text = viewCreationLine(handle, QStringLiteral("WC_LISTVIEWW"),
                                    style + QStringLiteral(" | ") + listStyle, geometry, parent, menu);

    // Extended list view styles are no window styles and cannot go into the creation call. They
    // are set by a message to the existing control, and the macro replaces the whole set, so they
    // are collected into one expression first.
    QString extended = QStringLiteral("LVS_EX_DOUBLEBUFFER");
    if (boolProperty(component, QStringLiteral("fullRowSelect"), true))
        extended += QStringLiteral(" | LVS_EX_FULLROWSELECT");
    if (boolProperty(component, QStringLiteral("gridLines"), false))
        extended += QStringLiteral(" | LVS_EX_GRIDLINES");
    if (boolProperty(component, QStringLiteral("checkBoxes"), false))
        extended += QStringLiteral(" | LVS_EX_CHECKBOXES");
    text += QStringLiteral("    ListView_SetExtendedListViewStyle(%1, %2);\n").arg(handle, extended);

    // A column that is no object still counts, as an empty one.
    for (const QJsonValue &value : jsonArrayProperty(component, QStringLiteral("listViewHeaders"))) {
        const QJsonObject column = value.toObject();
        // toInt() falls back to 100 for a missing width, a string or a fractional number. A width
        // below 20 is also replaced by 100, not raised to 20: 15 becomes 100, 20 stays 20.
        int width = column.value(QStringLiteral("width")).toInt(100);
        if (width < 20)
            width = 100;
        text += QStringLiteral("    NQ_ListView_AddColumn(%1, %2, %3, %4);\n")
                    .arg(handle, wideString(column.value(QStringLiteral("title")).toString()), QString::number(width),
                         QString::number(column.value(QStringLiteral("align")).toInt(0)));
    }
    // A cell that is no string is empty text.
    for (const QJsonValue &value : jsonArrayProperty(component, QStringLiteral("listViewItems"))) {
        // A row that is no array reads as an empty one and is skipped, so it leaves no blank line
        // in the list. The number of cells is not compared with the number of columns.
        const QJsonArray row = value.toArray();
        if (row.isEmpty())
            continue;
        QStringList cells;
        for (const QJsonValue &cell : row)
            cells.append(wideString(cell.toString()));
        text += QStringLiteral("    NQ_ListView_AddRow(%1, {%2});\n")
                    .arg(handle, cells.join(QStringLiteral(", ")));
    }
    return text;
}
