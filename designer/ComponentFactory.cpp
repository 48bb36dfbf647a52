/*
 * Maps a kind code to a finished component: ComponentWidget::create scans a table of codes and
 * building functions, and applies the kind's defaults before the caller gets the item.
 */
#include "ChoiceComponents.h"
#include "ComponentWidget.h"
#include "ContainerComponents.h"
#include "DesignerFonts.h"
#include "TabWidgetComponent.h"
#include "TextComponents.h"
#include "ViewComponents.h"

namespace {

// A constructor has no address to store, so each class gets a plain function of one shared
// signature that the table can point to.
template <typename Kind>
ComponentWidget *make(NQ::ComponentType type)
{
    return new Kind(type);
}

// Every kind with an item class; reserved codes and codes without a kind are missing.
struct FactoryRow
{
    NQ::ComponentType type;
    ComponentWidget *(*construct)(NQ::ComponentType);
};

const FactoryRow kFactory[] = {
    {NQ::Window, make<WindowComponent>},
    {NQ::GroupBox, make<GroupBoxComponent>},
    {NQ::TabWidget, make<TabWidgetComponent>},
    {NQ::Panel, make<PanelComponent>},
    {NQ::Button, make<ButtonComponent>},
    {NQ::Label, make<LabelComponent>},
    {NQ::TextBox, make<TextBoxComponent>},
    {NQ::TextArea, make<TextAreaComponent>},
    {NQ::RichEdit, make<RichEditComponent>},
    {NQ::VirtualTextBox, make<VirtualTextBoxComponent>},
    {NQ::CheckBox, make<CheckBoxComponent>},
    {NQ::RadioButton, make<RadioButtonComponent>},
    {NQ::ComboBox, make<ComboBoxComponent>},
    {NQ::ListBox, make<ListBoxComponent>},
    {NQ::ProgressBar, make<ProgressBarComponent>},
    {NQ::Slider, make<SliderComponent>},
    {NQ::TreeView, make<TreeViewComponent>},
    {NQ::ListView, make<ListViewComponent>},
    {NQ::HorizontalLayout, make<HorizontalLayoutComponent>},
    {NQ::VerticalLayout, make<VerticalLayoutComponent>},
    {NQ::GridLayout, make<GridLayoutComponent>},
    {NQ::HorizontalSpacer, make<HorizontalSpacerComponent>},
    {NQ::VerticalSpacer, make<VerticalSpacerComponent>},
};

} // namespace

ComponentWidget *ComponentWidget::create(NQ::ComponentType type)
{
    for (const FactoryRow &row : kFactory) {
        if (row.type != type)
            continue;
        registerDesignerFontSubstitutes();
        ComponentWidget *component = row.construct(type);
        // During construction a virtual call stops at the base class, so the kind's own defaults
        // need this call on the complete object. The id is set by then, so the base version draws
        // no second name.
        component->initProperties();
        return component;
    }
    return nullptr;
}
