#include "DesignComponent.h"

namespace NQ {

QString componentTypeWord(int type)
{
    switch (type) {
    case Window: return QStringLiteral("窗口");
    case GroupBox: return QStringLiteral("分组框");
    case TabWidget: return QStringLiteral("选项卡");
    case Panel: return QStringLiteral("面板");
    case Button: return QStringLiteral("按钮");
    case Label: return QStringLiteral("标签");
    case TextBox: return QStringLiteral("文本框");
    case TextArea: return QStringLiteral("多行文本框");
    case RichEdit: return QStringLiteral("富文本框");
    case VirtualTextBox: return QStringLiteral("超级文本框");
    case CheckBox: return QStringLiteral("复选框");
    case RadioButton: return QStringLiteral("单选按钮");
    case ComboBox: return QStringLiteral("下拉框");
    case ListBox: return QStringLiteral("列表框");
    case ProgressBar: return QStringLiteral("进度条");
    case Slider: return QStringLiteral("滑块");
    case TreeView: return QStringLiteral("树形视图");
    case ListView: return QStringLiteral("列表视图");
    case HorizontalLayout: return QStringLiteral("水平布局");
    case VerticalLayout: return QStringLiteral("垂直布局");
    case GridLayout: return QStringLiteral("网格布局");
    case HorizontalSpacer: return QStringLiteral("水平弹簧");
    case VerticalSpacer: return QStringLiteral("垂直弹簧");
    default: return QStringLiteral("未知");
    }
}

void registerDesignComponentMetaTypes()
{
    qRegisterMetaType<DesignComponent>("NQ::DesignComponent");
    qRegisterMetaType<QList<DesignComponent>>("QList<NQ::DesignComponent>");
}

} // namespace NQ
