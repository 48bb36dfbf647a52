#include "DesignComponent.h"

namespace NQ {

namespace {

// Every kind number that has a word. The designer offers the kinds of the ComponentType values;
// the generator names controls by kind ("按钮1", "按钮2" ...) and the checks type a component by
// that word. The generator also knows a table view (20), which the designer does not offer, and
// gives layouts no word since they create no control.
struct KindWord
{
    int type;
    const char *word;
    bool designerKind;
    bool controlKind;
};

const KindWord kKindWords[] = {
    {Window, "窗口", true, true},
    {GroupBox, "分组框", true, true},
    {TabWidget, "选项卡", true, true},
    {Panel, "面板", true, true},
    {Button, "按钮", true, true},
    {Label, "标签", true, true},
    {TextBox, "文本框", true, true},
    {TextArea, "多行文本框", true, true},
    {RichEdit, "富文本框", true, true},
    {VirtualTextBox, "超级文本框", true, true},
    {CheckBox, "复选框", true, true},
    {RadioButton, "单选按钮", true, true},
    {ComboBox, "下拉框", true, true},
    {ListBox, "列表框", true, true},
    {ProgressBar, "进度条", true, true},
    {Slider, "滑块", true, true},
    {TreeView, "树形视图", true, true},
    {ListView, "列表视图", true, true},
    {20, "表格视图", false, true},
    {HorizontalLayout, "水平布局", true, false},
    {VerticalLayout, "垂直布局", true, false},
    {GridLayout, "网格布局", true, false},
    {HorizontalSpacer, "水平弹簧", true, true},
    {VerticalSpacer, "垂直弹簧", true, true},
};

QString kindWord(int type, bool designer)
{
    for (const KindWord &row : kKindWords) {
        if (row.type == type && (designer ? row.designerKind : row.controlKind))
            return QString::fromUtf8(row.word);
    }
    return QStringLiteral("未知");
}

} // namespace

QString componentTypeWord(int type)
{
    return kindWord(type, true);
}

QString controlTypeWord(int type)
{
    return kindWord(type, false);
}

QStringList componentNames(const DesignComponent &component)
{
    QStringList names;
    for (const QString &name : {component.id, component.originalName, component.properties.value(QStringLiteral("name")).toString()}) {
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

void registerDesignComponentMetaTypes()
{
    qRegisterMetaType<DesignComponent>("NQ::DesignComponent");
    qRegisterMetaType<QList<DesignComponent>>("QList<NQ::DesignComponent>");
}

} // namespace NQ
