/*
 * Builds items of the seven kinds with their starting size and properties. The base constructor
 * first sets the shared defaults, then each subclass constructor calls store, which sizes the
 * item, records that size in the property map and lays the kind's own rows over the shared ones.
 * createNqwinComponent turns a kind number into the matching class, and the canvas uses it both
 * for new items and for items read back from stored entries.
 */
#include "NQWinComponents.h"

namespace {

// Default properties per kind, stored in order after the base ones; a later key replaces an
// earlier one. Colours keep the letter case they have here.
struct DefaultRow
{
    const char *key;
    QVariant value;
};

// kind() is already set because the base constructor ran first. Resizing comes before the width
// and height entries so that they hold the size the item really got. The rows go straight into the
// map, without a repaint or a propertyChanged signal for each.
void store(NQWinComponentWidget *item, std::initializer_list<DefaultRow> rows)
{
    item->resize(nqwinKindInfo(item->kind()).initialSize);
    item->properties().insert(QStringLiteral("width"), qRound(item->size().width()));
    item->properties().insert(QStringLiteral("height"), qRound(item->size().height()));
    for (const DefaultRow &row : rows)
        item->properties().insert(QString::fromUtf8(row.key), row.value);
}

QVariant text(const char *value)
{
    return QString::fromUtf8(value);
}

} // namespace

NQWinWindow::NQWinWindow() : NQWinComponentWidget(NQWin::Window)
{
    store(this, {{"text", text("NQ窗口")},
                 {"backColor", text("#202020")},
                 {"titleBarColor", text("#2d2d30")},
                 {"borderless", true},
                 {"borderResizable", true}});
    setZValue(-1000);  // below every control
}

NQWinButton::NQWinButton() : NQWinComponentWidget(NQWin::Button)
{
    // addComponent overwrites this text with the generated name, as it does for labels, check
    // boxes and radio buttons; the window's text stays.
    store(this, {{"text", text("按钮")},
                 {"backColor", text("#007ACC")},
                 {"foreColor", text("#FFFFFF")},
                 {"cornerRadius", 4},
                 {"textAlign", text("左")}});
}

NQWinLabel::NQWinLabel() : NQWinComponentWidget(NQWin::Label)
{
    store(this, {{"text", text("标签")},
                 {"foreColor", text("#cccccc")},
                 {"alignment", text("左对齐")},
                 {"verticalAlign", text("居中")},
                 {"borderStyle", text("无")},
                 {"borderWidth", 0},
                 {"borderRadius", 0},
                 {"padding", 0},
                 {"gradientPreset", text("无")},
                 {"gradientDirection", text("水平")},
                 {"borderSides", text("全部")},
                 {"textShadowOffsetX", 2},
                 {"textShadowOffsetY", 2},
                 {"textShadowBlur", 2},
                 {"textStrokeWidth", 1},
                 {"textGlowSize", 3},
                 {"text3DDepth", 2}});
}

NQWinTextBox::NQWinTextBox() : NQWinComponentWidget(NQWin::TextBox)
{
    // There is no text row here, so the box keeps the empty text of the base constructor, along
    // with its font entries.
    store(this, {{"cornerRadius", 3},
                 {"verticalAlign", text("上")},
                 {"placeholder", text("请输入文本...")},
                 {"password", false},
                 {"maxLength", 0},
                 {"readOnly", false},
                 {"cueBannerFocused", false}});
}

NQWinCheckBox::NQWinCheckBox() : NQWinComponentWidget(NQWin::CheckBox)
{
    store(this, {{"text", text("复选框")},
                 {"foreColor", text("#CCCCCC")},
                 {"fontSize", 12},
                 {"checked", false},
                 {"threeState", false},
                 {"checkState", text("未选中")},
                 {"checkAlign", text("左侧")}});
}

NQWinRadioButton::NQWinRadioButton() : NQWinComponentWidget(NQWin::RadioButton)
{
    store(this, {{"text", text("单选框")},
                 {"foreColor", text("#CCCCCC")},
                 {"fontSize", 12},
                 {"checked", false},
                 {"checkAlign", text("左侧")},
                 {"groupName", QString()}});
}

NQWinTextArea::NQWinTextArea() : NQWinComponentWidget(NQWin::TextArea)
{
    store(this, {{"cornerRadius", 3},
                 {"placeholder", text("多行文本…")},
                 {"maxLength", 0},
                 {"readOnly", false},
                 {"scrollBars", text("默认（需要时自动显示）")},
                 {"wordWrap", true}});
}

// The caller owns the result until it joins a scene or gets a parent item. Null is a normal answer
// that callers must test for, for instance with the -1 that itemFromEntry passes when an entry has
// no type.
NQWinComponentWidget *createNqwinComponent(int kind)
{
    switch (kind) {
    case NQWin::Window:
        return new NQWinWindow;
    case NQWin::Button:
        return new NQWinButton;
    case NQWin::Label:
        return new NQWinLabel;
    case NQWin::TextBox:
        return new NQWinTextBox;
    case NQWin::CheckBox:
        return new NQWinCheckBox;
    case NQWin::RadioButton:
        return new NQWinRadioButton;
    case NQWin::TextArea:
        return new NQWinTextArea;
    default:
        return nullptr;
    }
}
