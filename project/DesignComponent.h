#pragma once

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace NQ {

// The kind of a designer component. The palette's drag data, the .nui file, the component records
// and the generator all use these numbers, so they never change.
enum ComponentType {
    Window = 0,
    GroupBox = 1,
    TabWidget = 2,
    Panel = 3,
    Button = 4,
    Label = 5,
    TextBox = 6,
    TextArea = 7,
    RichEdit = 8,
    VirtualTextBox = 9,
    CheckBox = 10,
    RadioButton = 11,
    ComboBox = 12,
    ListBox = 13,
    ProgressBar = 14,
    Slider = 15,
    TreeView = 18,
    ListView = 19,
    HorizontalLayout = 24,
    VerticalLayout = 25,
    GridLayout = 26,
    HorizontalSpacer = 27,
    VerticalSpacer = 28,
    None = 34
};

// The Chinese word that names a kind of the designer ("按钮" for Button); "未知" for a code that
// names no kind.
QString componentTypeWord(int type);
// The word the generator names the controls of a kind by ("按钮" for the default names "按钮1",
// "按钮2" ...) and the checks type a component by: as componentTypeWord, except that layouts have
// none ("未知") and 20 is "表格视图".
QString controlTypeWord(int type);

// Whether a kind is one of the layouts (horizontal, vertical, grid).
inline bool isLayoutKind(int type)
{
    return type == HorizontalLayout || type == VerticalLayout || type == GridLayout;
}

// The padding ("flexPadding") and gap ("flexGap") the layout commands write on a flex container,
// and those a flex window that names none is laid out with, in its program and on the canvas.
constexpr int kFlexPadding = 10;
constexpr int kFlexGap = 5;

// The property keys under which a component records the container it sits in: its layout, or its
// tab widget and the index of the page.
inline QString parentLayoutKey()
{
    return QStringLiteral("_parentLayout");
}
inline QString parentTabWidgetKey()
{
    return QStringLiteral("_parentTabWidget");
}
inline QString tabPageIndexKey()
{
    return QStringLiteral("_tabPageIndex");
}

// One designer component as a plain value: it can be copied, kept in lists and sent to another
// thread. Copies never share nested records.
struct DesignComponent
{
    QString id;
    QString originalName;
    int type = None;
    QMap<QString, QVariant> properties;
    QMap<QString, QString> eventHandlers;
    QList<DesignComponent> children;
    int x = 0;
    int y = 0;
    int width = 100;
    int height = 30;
    int z = 0;
    bool selected = false;
    bool locked = false;
};

// The names a program may call the component by: its id, its original name and its "name"
// property, those that are not empty.
QStringList componentNames(const DesignComponent &component);

// Registers "NQ::DesignComponent" and "QList<NQ::DesignComponent>" with the meta-type system so
// records can travel through queued calls and variants. Safe to call more than once.
void registerDesignComponentMetaTypes();

} // namespace NQ

Q_DECLARE_METATYPE(NQ::DesignComponent)
