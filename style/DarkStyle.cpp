#include "DarkStyle.h"

#include <QRegularExpression>

namespace {

struct PaletteEntry
{
    const char *name;
    const char *colour;
};

// The palette: every colour of the dark style, by the role it plays.
const PaletteEntry palette[] = {
    // Dialogs and their fields.
    {"window", "#353535"},      // settings dialog, its pages
    {"plainWindow", "#303030"}, // project settings dialog
    {"field", "#2d2d2d"},       // line edits, combo and spin boxes, status boxes
    {"fieldBorder", "#555555"}, // borders of fields, buttons, swatches and tiles
    {"hoverBorder", "#666666"}, // a hovered field's or button's border
    {"button", "#454545"},
    {"buttonHover", "#505050"},
    {"raised", "#3a3a3a"},     // pressed buttons, unchecked boxes, tiles, hovered list rows
    {"list", "#2b2b2b"},       // the settings category list
    {"accent", "#4a90d9"},     // focus, checked boxes, selected rows
    {"accentDeep", "#2d5a88"}, // a chosen tile
    {"text", "#e0e0e0"},
    {"brightText", "#f0f0f0"},
    {"white", "#ffffff"},
    {"softText", "#c0c0c0"},         // a path hint
    {"hint", "#aaaaaa"},             // help lines, combo arrows
    {"muted", "#888888"},            // small notes, placeholders
    {"dimText", "#555555"},          // the download location
    {"imageBackground", "#333333"},  // behind an image preview
    {"presetEdge", "#505050"},       // around a skin preset's swatch
    {"editorBackground", "#1e1e1e"}, // fields of the project settings dialog, the find dialog
    // Group boxes.
    {"groupBackground", "#383838"},
    {"groupBorder", "#6a6a6a"},
    {"pageGroupBorder", "#444444"},
    // The find and replace dialog.
    {"findFrame", "#3c3c3c"},
    {"findLabel", "#cccccc"},
    {"findEdge", "#404040"},
    {"findBorder", "#505050"},
    {"findEdgeHover", "#606060"},
    {"findFieldFocus", "#363636"},
    {"findFieldHover", "#333333"},
    {"findSelection", "#264f78"},
    {"findPlaceholder", "#6e6e6e"},
    {"findCheckText", "#b0b0b0"},
    {"findButtonHover", "#4a4a4a"},
    {"findAction", "#0078d4"},
    {"findActionHover", "#1084d8"},
    {"findActionPressed", "#006cc1"},
    {"replaceAction", "#ca5010"},
    {"replaceActionHover", "#da5a1a"},
    {"replaceActionPressed", "#ba4600"},
    {"findStatus", "#8a8a8a"},
    {"findFound", "#89d185"},
    {"findNotFound", "#f48771"},
    {"findWarning", "#dcdcaa"},
    {"findTable", "#252526"},
    {"findTableSelection", "#094771"},
    {"findTableHover", "#2a2d2e"},
    {"findTableAlternate", "#292929"},
    {"findScrollHandle", "#5a5a5a"},
    {"findScrollHandleHover", "#6a6a6a"},
};

} // namespace

namespace DarkStyle {

QColor colour(const QString &name)
{
    for (const PaletteEntry &entry : palette) {
        if (name == QLatin1String(entry.name))
            return QColor(QLatin1String(entry.colour));
    }
    return QColor();
}

QStringList colourNames()
{
    QStringList names;
    for (const PaletteEntry &entry : palette)
        names.append(QLatin1String(entry.name));
    return names;
}

QString sheet(const QString &text)
{
    // A palette name in braces is a word alone: a rule's braces hold spaces and colons.
    static const QRegularExpression name(QStringLiteral("\\{(\\w+)\\}"));
    QString out;
    int last = 0;
    for (auto match = name.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const QColor value = colour(found.captured(1));
        out += text.midRef(last, found.capturedStart() - last);
        out += value.isValid() ? value.name() : found.captured(0);
        last = found.capturedEnd();
    }
    out += text.midRef(last);
    return out;
}

QString dialog()
{
    return sheet(QStringLiteral(R"(
QDialog { background-color: {window}; }
QLineEdit { background-color: {field}; color: {text}; border: 1px solid {fieldBorder}; border-radius: 4px; padding: 6px 8px; min-height: 20px; }
QLineEdit:focus { border-color: {accent}; }
QLineEdit::placeholder { color: {muted}; }
QPushButton { background-color: {button}; color: {text}; border: 1px solid {fieldBorder}; border-radius: 4px; padding: 6px 14px; min-height: 20px; }
QPushButton:hover { background-color: {buttonHover}; border-color: {hoverBorder}; }
QPushButton:pressed { background-color: {raised}; }
QComboBox { background-color: {field}; color: {text}; border: 1px solid {fieldBorder}; border-radius: 4px; padding: 6px 10px; min-height: 20px; }
QComboBox:hover { border-color: {hoverBorder}; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: right; width: 20px; border: none; background-color: transparent; }
QComboBox::down-arrow { image: none; border-left: 4px solid transparent; border-right: 4px solid transparent; border-top: 5px solid {hint}; margin-right: 6px; width: 0; height: 0; }
QCheckBox { color: {text}; spacing: 8px; }
QCheckBox::indicator:unchecked { width: 16px; height: 16px; border: 1px solid {hoverBorder}; border-radius: 3px; background-color: {raised}; image: url(:/icons/checkbox_unchecked.svg); }
QCheckBox::indicator:checked { width: 16px; height: 16px; border: 1px solid {accent}; border-radius: 3px; background-color: {accent}; image: url(:/icons/checkbox_check.svg); }
QLabel { color: {text}; }
QSpinBox { background-color: {field}; color: {text}; border: 1px solid {fieldBorder}; border-radius: 4px; padding: 4px 8px; min-height: 20px; }
QFontComboBox { background-color: {field}; color: {text}; border: 1px solid {fieldBorder}; border-radius: 4px; padding: 4px 8px; min-height: 20px; }
QScrollArea { background: transparent; border: none; }
)"));
}

QString plainDialog()
{
    return sheet(QStringLiteral("QDialog { background-color: {plainWindow}; } QLineEdit { background-color: "
                                "{editorBackground}; color: "
                                "{brightText}; border: 1px solid {fieldBorder}; border-radius: 2px; padding: "
                                "4px; } QCheckBox { color: "
                                "{brightText}; spacing: 8px; } QLabel { color: {brightText}; } "
                                "QDialogButtonBox QPushButton { min-width: 76px; "
                                "padding: 5px 14px; }"));
}

QString categoryList()
{
    return sheet(QStringLiteral("QListWidget { background-color: {list}; color: {white}; border: none; "
                                "}QListWidget::item { padding: 10px; }"
                                "QListWidget::item:selected { background-color: {accent}; "
                                "}QListWidget::item:hover { background-color: "
                                "{raised}; }"));
}

QString swatch(const QColor &colour)
{
    return sheet(QStringLiteral("background-color: %1; border: 1px solid {fieldBorder};")).arg(colour.name());
}

QString note(int pixelSize)
{
    if (pixelSize <= 0)
        return sheet(QStringLiteral("color: {muted};"));
    return sheet(QStringLiteral("color: {muted}; font-size: %1px;")).arg(pixelSize);
}

QString choiceTile()
{
    return sheet(QStringLiteral(
        "QPushButton {    background-color: {raised};    border: 2px solid {fieldBorder};    border-radius: "
        "6px;}"
        "QPushButton:hover {    background-color: {button};    border-color: {accent};}"
        "QPushButton:checked {    background-color: {accentDeep};    border-color: {accent};}"));
}

QString imagePreview()
{
    return sheet(QStringLiteral("border: 1px solid {fieldBorder}; background: {imageBackground};"));
}

GroupBoxColours groupBox()
{
    return {colour(QStringLiteral("groupBackground")), colour(QStringLiteral("groupBorder")),
            colour(QStringLiteral("brightText"))};
}

GroupBoxColours pageGroupBox()
{
    return {colour(QStringLiteral("field")), colour(QStringLiteral("pageGroupBorder")),
            colour(QStringLiteral("text"))};
}

} // namespace DarkStyle
