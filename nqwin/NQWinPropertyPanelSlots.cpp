// The panel's edit slots: each commits its row by the row's rule (NQWinPanelRows.cpp). The
// geometry and colour slots, which several editors share, are in NQWinPropertyPanel.cpp.
#include "NQWinPropertyPanel.h"

// Carries a finished edit from an editor of the panel to one of two commits. Slots for typed text,
// numbers, check boxes and the font name hand commitRow the row's key; slots that receive a list
// index hand commitChoiceRow the key and that index. No slot names an item, so the default null
// applies and the edit goes to the bound item. The slots keep no state and check nothing
// themselves, which leaves ranges and comparisons to the commits. The literal key is the sole link
// between a slot and its row, so a misspelt key still compiles but no longer names that row.
void NQWinPropertyPanel::onIdEditingFinished()
{
    commitRow(QStringLiteral("_id"));
}

void NQWinPropertyPanel::onNameEditingFinished()
{
    commitRow(QStringLiteral("_name"));
}

void NQWinPropertyPanel::onTextEditingFinished()
{
    commitRow(QStringLiteral("text"));
}

// The key is "cornerRadius", a different row from the "borderRadius" that
// onBorderRadiusLineFinished commits; swapping the two would write the wrong property.
void NQWinPropertyPanel::onCornerLineFinished()
{
    commitRow(QStringLiteral("cornerRadius"));
}

void NQWinPropertyPanel::onFontSizeLineFinished()
{
    commitRow(QStringLiteral("fontSize"));
}

// The index is passed on unchecked, so the -1 that a QComboBox reports when nothing is selected
// would reach commitChoiceRow as well.
void NQWinPropertyPanel::onAlignmentChanged(int index)
{
    commitChoiceRow(QStringLiteral("alignment"), index);
}

void NQWinPropertyPanel::onVerticalAlignChanged(int index)
{
    commitChoiceRow(QStringLiteral("verticalAlign"), index);
}

void NQWinPropertyPanel::onPlaceholderEditingFinished()
{
    commitRow(QStringLiteral("placeholder"));
}

// The new state is left unnamed because it is not handed on: commitRow gets the key alone and has
// to take the state from the row's editor.
void NQWinPropertyPanel::onPasswordToggled(bool)
{
    commitRow(QStringLiteral("password"));
}

// Commits "textAlign", which is a separate key from the "alignment" of onAlignmentChanged,
// although both describe where text sits.
void NQWinPropertyPanel::onBtnTextAlignChanged(int index)
{
    commitChoiceRow(QStringLiteral("textAlign"), index);
}

void NQWinPropertyPanel::onButtonTypeChanged(int index)
{
    commitChoiceRow(QStringLiteral("buttonType"), index);
}

void NQWinPropertyPanel::onIsDefaultToggled(bool)
{
    commitRow(QStringLiteral("isDefault"));
}

void NQWinPropertyPanel::onButtonNoteFinished()
{
    commitRow(QStringLiteral("note"));
}

void NQWinPropertyPanel::onDropDownMenuFinished()
{
    commitRow(QStringLiteral("dropDownMenu"));
}

void NQWinPropertyPanel::onButtonIconFinished()
{
    commitRow(QStringLiteral("icon"));
}

void NQWinPropertyPanel::onTabOrderFinished()
{
    commitRow(QStringLiteral("tabOrder"));
}

void NQWinPropertyPanel::onVisibleToggled(bool)
{
    commitRow(QStringLiteral("visible"));
}

void NQWinPropertyPanel::onEnabledToggled(bool)
{
    commitRow(QStringLiteral("enabled"));
}

void NQWinPropertyPanel::onTooltipFinished()
{
    commitRow(QStringLiteral("tooltip"));
}

// "checked" is a yes/no row, while onChkStateChanged commits "checkState" by index. Each slot
// commits its own key and leaves the other row to its own slot.
void NQWinPropertyPanel::onCtlCheckedToggled(bool)
{
    commitRow(QStringLiteral("checked"));
}

void NQWinPropertyPanel::onChkAlignChanged(int index)
{
    commitChoiceRow(QStringLiteral("checkAlign"), index);
}

void NQWinPropertyPanel::onThreeStateCtlToggled(bool)
{
    commitRow(QStringLiteral("threeState"));
}

void NQWinPropertyPanel::onChkStateChanged(int index)
{
    commitChoiceRow(QStringLiteral("checkState"), index);
}

void NQWinPropertyPanel::onRadioGroupFinished()
{
    commitRow(QStringLiteral("groupName"));
}

void NQWinPropertyPanel::onBorderStyleChanged(int index)
{
    commitChoiceRow(QStringLiteral("borderStyle"), index);
}

void NQWinPropertyPanel::onWordWrapToggled(bool)
{
    commitRow(QStringLiteral("wordWrap"));
}

void NQWinPropertyPanel::onEllipsisToggled(bool)
{
    commitRow(QStringLiteral("ellipsis"));
}

// The key carries no trace of the label in the slot's name: it is plain "borderColor", and the key
// is what selects the row.
void NQWinPropertyPanel::onLabelBorderColorLineFinished()
{
    commitRow(QStringLiteral("borderColor"));
}

void NQWinPropertyPanel::onBorderWidthLineFinished()
{
    commitRow(QStringLiteral("borderWidth"));
}

void NQWinPropertyPanel::onBorderRadiusLineFinished()
{
    commitRow(QStringLiteral("borderRadius"));
}

void NQWinPropertyPanel::onPaddingLineFinished()
{
    commitRow(QStringLiteral("padding"));
}

// Unlike the other slots named for a change, this one takes no index, so the row is committed
// through commitRow by key and not by a position in the font list.
void NQWinPropertyPanel::onFontNameChanged()
{
    commitRow(QStringLiteral("fontName"));
}

void NQWinPropertyPanel::onFontBoldToggled(bool)
{
    commitRow(QStringLiteral("fontBold"));
}

void NQWinPropertyPanel::onFontItalicToggled(bool)
{
    commitRow(QStringLiteral("fontItalic"));
}

void NQWinPropertyPanel::onMaxLengthLineFinished()
{
    commitRow(QStringLiteral("maxLength"));
}

void NQWinPropertyPanel::onReadOnlyToggled(bool)
{
    commitRow(QStringLiteral("readOnly"));
}

void NQWinPropertyPanel::onScrollBarsChanged(int index)
{
    commitChoiceRow(QStringLiteral("scrollBars"), index);
}

void NQWinPropertyPanel::onCueBannerFocusedToggled(bool)
{
    commitRow(QStringLiteral("cueBannerFocused"));
}

// Commits the character alone; whether the field is a password field is the separate "password"
// row of onPasswordToggled.
void NQWinPropertyPanel::onPasswordCharFinished()
{
    commitRow(QStringLiteral("passwordChar"));
}

void NQWinPropertyPanel::onCueBannerFinished()
{
    commitRow(QStringLiteral("cueBanner"));
}

void NQWinPropertyPanel::onGradientPresetChanged(int index)
{
    commitChoiceRow(QStringLiteral("gradientPreset"), index);
}

void NQWinPropertyPanel::onBackColor2LineFinished()
{
    commitRow(QStringLiteral("backColor2"));
}

void NQWinPropertyPanel::onGradientDirChanged(int index)
{
    commitChoiceRow(QStringLiteral("gradientDirection"), index);
}

void NQWinPropertyPanel::onBackImageFinished()
{
    commitRow(QStringLiteral("backImage"));
}

void NQWinPropertyPanel::onBorderSidesChanged(int index)
{
    commitChoiceRow(QStringLiteral("borderSides"), index);
}

void NQWinPropertyPanel::onFontUnderlineToggled(bool)
{
    commitRow(QStringLiteral("fontUnderline"));
}

void NQWinPropertyPanel::onFontStrikeoutToggled(bool)
{
    commitRow(QStringLiteral("fontStrikeout"));
}

void NQWinPropertyPanel::onTextShadowToggled(bool)
{
    commitRow(QStringLiteral("textShadow"));
}

void NQWinPropertyPanel::onTextShadowColorLineFinished()
{
    commitRow(QStringLiteral("textShadowColor"));
}

// The two shadow offsets are separate rows, so changing both X and Y takes two commits and
// therefore two undo steps.
void NQWinPropertyPanel::onShadowOffXLineFinished()
{
    commitRow(QStringLiteral("textShadowOffsetX"));
}

void NQWinPropertyPanel::onShadowOffYLineFinished()
{
    commitRow(QStringLiteral("textShadowOffsetY"));
}

void NQWinPropertyPanel::onShadowBlurLineFinished()
{
    commitRow(QStringLiteral("textShadowBlur"));
}

// Switching the stroke commits the flag alone. Its colour and width have keys and slots of their
// own, as with the shadow, glow and 3D rows.
void NQWinPropertyPanel::onTextStrokeToggled(bool)
{
    commitRow(QStringLiteral("textStroke"));
}

void NQWinPropertyPanel::onStrokeColorLineFinished()
{
    commitRow(QStringLiteral("textStrokeColor"));
}

void NQWinPropertyPanel::onStrokeWidthLineFinished()
{
    commitRow(QStringLiteral("textStrokeWidth"));
}

void NQWinPropertyPanel::onTextGlowToggled(bool)
{
    commitRow(QStringLiteral("textGlow"));
}

void NQWinPropertyPanel::onGlowColorLineFinished()
{
    commitRow(QStringLiteral("textGlowColor"));
}

void NQWinPropertyPanel::onGlowSizeLineFinished()
{
    commitRow(QStringLiteral("textGlowSize"));
}

void NQWinPropertyPanel::onText3DToggled(bool)
{
    commitRow(QStringLiteral("text3D"));
}

// Keys are compared as exact strings, so the doubled capital D in "text3DDepth" matters.
void NQWinPropertyPanel::onText3DDepthLineFinished()
{
    commitRow(QStringLiteral("text3DDepth"));
}
