#include "DarkStyle.h"

#include <QHash>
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
    {"fieldBorder", "#555"},    // borders of fields, buttons, swatches and tiles
    {"hoverBorder", "#666"},    // a hovered field's or button's border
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
    {"muted", "#888"},               // small notes, placeholders
    {"dimText", "#555555"},          // the download location
    {"imageBackground", "#333333"},  // behind an image preview
    {"presetEdge", "#505050"},       // around a skin preset's swatch
    {"editorBackground", "#1e1e1e"}, // fields of the project settings dialog, the find dialog
    // The application's widgets: bars, views, scroll bars, tool boxes.
    {"bar", "#2d2d2d"},  // menu, tool and dock title bars
    {"base", "#2a2a2a"}, // views, panes, tool tips
    {"alternateBase", "#424242"},
    {"highlight", "#2a82da"},     // selected rows and tabs, pressed buttons
    {"accentDark", "#2a70b9"},    // the lower end of a selected tool box tab
    {"controlBorder", "#4a4a4a"}, // buttons and combo boxes; hovered buttons
    {"toolBoxTab", "#404040"},    // the upper end of a tool box tab
    {"statusBar", "#007acc"},
    {"disabledText", "#7f7f7f"},
    {"faintText", "#666666"},
    {"scrollHandle", "#5a5a5a"},
    {"scrollHandleHover", "#6a6a6a"},
    {"outputText", "#d4d4d4"}, // output lines, the error list, parameter hints
    // Lines of the output panel and rows of the error list.
    {"outputError", "#ff6464"},
    {"outputWarning", "#ffc864"}, // also the second style of compiler output
    {"outputSuccess", "#64ff64"},
    {"outputInfo", "#64c8ff"},
    {"outputStyled", "#64ff82"}, // the first style of compiler output
    {"outputNotice", "#ffeb78"}, // an incomplete build
    {"hover", "#4a4a4a"},        // a hovered tab
    {"welcomePanel", "#252525"}, // the welcome page's recent list and tip
    {"rowHover", "#333333"},     // a hovered row of the welcome page's list
    // The self-drawn window designer.
    {"designerField", "#2d2d30"},
    {"designerBorder", "#3f3f46"},
    {"designerAccent", "#007acc"},
    {"designerFieldText", "#dddddd"},
    // The title bar: its buttons lighten whatever skin lies behind them.
    {"titleButtonHover", "rgba(255, 255, 255, 0.15)"},
    {"titleButtonPressed", "rgba(255, 255, 255, 0.25)"},
    {"windowButtonHover", "rgba(255, 255, 255, 0.1)"},
    {"windowButtonPressed", "rgba(255, 255, 255, 0.2)"},
    {"closeButtonHover", "#e81123"},
    {"closeButtonPressed", "#f1707a"},
    {"titleTextOnLight", "#1e1e1e"},
    {"titleEdge", "#3c3c3c"}, // the bar's bottom line; a picture skin's reference colour
    {"pictureVeil", "#000000"},
    // The project explorer's project rows.
    {"activeProjectText", "#ffc832"},
    {"activeProjectBackground", "#324664"},
    {"inactiveProjectText", "#969696"},
    // The frameless window and the skin preview.
    {"frameWindow", "#2d2d30"},
    {"frameEdge", "#505050"},
    {"logoFallback", "#4a90d9"},
    {"previewEdge", "#646464"},
    // The command library's icons.
    {"commandIcon", "#9575cd"},
    {"classIcon", "#66bb6a"},
    {"methodIcon", "#42a5f5"},
    {"propertyIcon", "#ffa726"},
    // The completion list.
    {"completionSelectedTop", "#005aa0"},
    {"completionSelectedBottom", "#004682"},
    {"completionHover", "#323237"},
    {"completionBackground", "#252526"},
    {"completionDetail", "#787878"},
    // The designers' canvases: the backdrop, the window area, its dots and edge, selections.
    {"canvasBackdrop", "#1e1e1e"},
    {"canvasWindow", "#2d2d30"},
    {"canvasDots", "#3c3c41"},
    {"canvasEdge", "#505055"},
    {"selectionFrame", "#007acc"},
    {"selectionBadge", "rgba(0, 122, 204, 200)"},
    {"lockedBadge", "rgba(200, 120, 20, 200)"},
    {"dragPicture", "rgba(0, 122, 204, 180)"},
    {"formDragPicture", "rgba(60, 60, 60, 200)"},
    {"toolIconText", "#cccccc"},
    {"toolIconCheck", "#00c878"},
    {"toolIconLines", "#b4b4b4"},
    // Group boxes.
    {"groupBackground", "#383838"},
    {"groupBorder", "#6a6a6a"},
    {"pageGroupBorder", "#444444"},
    // The find and replace dialog.
    {"frame", "#3c3c3c"},
    {"lightText", "#cccccc"},
    {"findEdge", "#404040"},
    {"findBorder", "#505050"},
    {"findEdgeHover", "#606060"},
    {"findFieldFocus", "#363636"},
    {"findFieldHover", "#333333"},
    {"selection", "#264f78"},
    {"findPlaceholder", "#6e6e6e"},
    {"quietText", "#b0b0b0"},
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
    {"sunkenBase", "#252526"},
    {"treeSelection", "#094771"},
    {"treeHover", "#2a2d2e"},
    {"findTableAlternate", "#292929"},
    // The code editor's own marks: breakpoints, lines with problems, the current line's number and
    // a bracket under the cursor with its partner.
    {"breakpoint", "#dc322f"},
    {"breakpointShine", "rgba(255, 100, 90, 100)"},
    {"markedLineNumber", "#aa2323"},
    {"markedLineNumberText", "#fff5f5"},
    {"currentLineNumber", "#145caa"},
    {"errorLine", "#641e1e"},
    {"bracketMatch", "#ffd700"},
    {"bracketUnmatched", "#ff5050"},
    {"bracketText", "#000000"},
};

// A colour as the palette writes it: sheets carry that text, so they read as they always did.
const char *writtenColour(const QString &name)
{
    for (const PaletteEntry &entry : palette) {
        if (name == QLatin1String(entry.name))
            return entry.colour;
    }
    return nullptr;
}

// A written colour as QColor: it reads "#rgb" and "#rrggbb"; the translucent ones are written as
// a sheet writes them.
QColor parsed(const QString &written)
{
    static const QRegularExpression rgba(QStringLiteral("^rgba\\((\\d+), (\\d+), (\\d+), ([0-9.]+)\\)$"));
    const QRegularExpressionMatch parts = rgba.match(written);
    if (!parts.hasMatch())
        return QColor(written);
    QColor translucent(parts.captured(1).toInt(), parts.captured(2).toInt(), parts.captured(3).toInt());
    // An alpha with a point is a fraction, as sheets write it; a whole number counts to 255.
    if (parts.captured(4).contains(QLatin1Char('.')))
        translucent.setAlphaF(parts.captured(4).toDouble());
    else
        translucent.setAlpha(parts.captured(4).toInt());
    return translucent;
}

// The palette read once: painting asks for its colours on every paint of every row.
const QHash<QString, QColor> &parsedPalette()
{
    static const QHash<QString, QColor> colours = [] {
        QHash<QString, QColor> read;
        for (const PaletteEntry &entry : palette)
            read.insert(QLatin1String(entry.name), parsed(QString::fromLatin1(entry.colour)));
        return read;
    }();
    return colours;
}

} // namespace

namespace DarkStyle {

QColor colour(const QString &name)
{
    const auto found = parsedPalette().constFind(name);
    if (found == parsedPalette().constEnd()) {
        qWarning("DarkStyle: the palette has no colour named %s", qPrintable(name));
        return QColor();
    }
    return *found;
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
        const char *written = writtenColour(found.captured(1));
        out += text.midRef(last, found.capturedStart() - last);
        out += written ? QString::fromLatin1(written) : found.captured(0);
        last = found.capturedEnd();
    }
    out += text.midRef(last);
    return out;
}

QString application()
{
    // One rule per line.
    return sheet(QStringLiteral(
        R"(QToolTip { color: {white}; background-color: {base}; border: 1px solid {raised}; padding: 4px; }
QMenuBar { background-color: {bar}; color: {white}; }
QMenuBar::item:selected { background-color: {raised}; }
QMenu { background-color: {bar}; color: {white}; border: 1px solid {raised}; }
QMenu::item:selected { background-color: {highlight}; }
QMenu::item:disabled, QMenuBar::item:disabled { color: {disabledText}; }
QToolBar { background-color: {bar}; border: none; spacing: 3px; padding: 3px; }
QToolButton { background-color: transparent; border: none; padding: 4px; border-radius: 2px; }
QToolButton:hover { background-color: {raised}; }
QToolButton:pressed { background-color: {highlight}; }
QDockWidget { color: {white}; font-size: 14px; }
QDockWidget::title { background-color: {bar}; padding: 6px; text-align: left; font-size: 14px; }
QDockWidget::close-button, QDockWidget::float-button { border: none; background: transparent; padding: 2px; }
QDockWidget::close-button:hover, QDockWidget::float-button:hover { background-color: {controlBorder}; }
QTabWidget::pane { border: 1px solid {raised}; background-color: {base}; }
QTabBar::tab { background-color: {bar}; color: {hint}; padding: 8px 16px; min-height: 18px; border: 1px solid {raised}; border-bottom: none; }
QTabBar::tab:selected { background-color: {base}; color: {white}; border-bottom: 2px solid {highlight}; }
QTabBar::tab:hover:!selected { background-color: {raised}; }
QTreeWidget, QListWidget, QTableWidget { background-color: {base}; border: 1px solid {raised}; color: {white}; }
QTreeWidget::branch { background-color: transparent; }
QTreeWidget::branch:has-siblings:!adjoins-item { border-image: url(:/icons/vline.png) 0; }
QTreeWidget::branch:has-siblings:adjoins-item { border-image: url(:/icons/branch-more.png) 0; }
QTreeWidget::branch:!has-children:!has-siblings:adjoins-item { border-image: url(:/icons/branch-end.png) 0; }
QTreeWidget::branch:has-children:!has-siblings:closed, QTreeWidget::branch:closed:has-children:has-siblings { border-image: none; image: url(:/icons/branch-closed.png); }
QTreeWidget::branch:open:has-children:!has-siblings, QTreeWidget::branch:open:has-children:has-siblings { border-image: none; image: url(:/icons/branch-open.png); }
QTreeWidget::item:selected, QListWidget::item:selected { background-color: {highlight}; }
QTreeWidget::item:hover, QListWidget::item:hover { background-color: {raised}; }
QScrollBar:vertical { background-color: {base}; width: 12px; margin: 0; }
QScrollBar:horizontal { background-color: {base}; height: 12px; margin: 0; }
QScrollBar::handle:vertical { background-color: {scrollHandle}; min-height: 30px; border-radius: 4px; margin: 2px; }
QScrollBar::handle:horizontal { background-color: {scrollHandle}; min-width: 30px; border-radius: 4px; margin: 2px; }
QScrollBar::handle:vertical:hover { background-color: {scrollHandleHover}; }
QScrollBar::handle:horizontal:hover { background-color: {scrollHandleHover}; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }
QLineEdit, QTextEdit, QPlainTextEdit { background-color: {editorBackground}; border: 1px solid {raised}; color: {white}; padding: 4px; selection-background-color: {highlight}; }
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border: 1px solid {highlight}; }
QPushButton { background-color: {raised}; color: {white}; border: 1px solid {controlBorder}; padding: 6px 16px; border-radius: 3px; }
QPushButton:hover { background-color: {controlBorder}; }
QPushButton:pressed { background-color: {highlight}; }
QPushButton:disabled { background-color: {base}; color: {faintText}; }
QComboBox { background-color: {raised}; border: 1px solid {controlBorder}; color: {white}; padding: 4px 8px; border-radius: 3px; }
QComboBox::drop-down { border: none; width: 20px; }
QComboBox::down-arrow { image: url(:/icons/dropdown.png); }
QComboBox QAbstractItemView { background-color: {bar}; border: 1px solid {raised}; selection-background-color: {highlight}; }
QSpinBox, QDoubleSpinBox { background-color: {base}; border: 1px solid {raised}; color: {white}; padding: 4px; }
QCheckBox { color: {white}; spacing: 8px; }
QCheckBox::indicator { width: 16px; height: 16px; }
QGroupBox { color: {white}; border: 1px solid {raised}; border-radius: 4px; margin-top: 8px; padding-top: 8px; }
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 5px; }
QToolBox { background-color: {base}; }
QToolBox::tab { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 {toolBoxTab}, stop: 1 {window}); border: 1px solid {fieldBorder}; border-radius: 3px; padding: 10px 12px; min-height: 22px; color: {white}; font-weight: bold; font-size: 14px; margin: 2px 0px; }
QToolBox::tab:selected { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 {accent}, stop: 1 {accentDark}); color: {white}; }
QToolBox::tab:hover:!selected { background: {buttonHover}; }
QStatusBar { background-color: {statusBar}; color: {white}; }
QStatusBar::item { border: none; }
QSplitter::handle { background-color: {raised}; }
QSplitter::handle:horizontal { width: 2px; }
QSplitter::handle:vertical { height: 2px; }
QMainWindow::separator { background-color: {bar}; width: 6px; height: 6px; }
QMainWindow::separator:hover { background-color: {accent}; }
QMainWindow::separator:horizontal { width: 6px; margin: 0px; border-left: 1px solid {raised}; border-right: 1px solid {raised}; }
QMainWindow::separator:vertical { height: 6px; margin: 0px; border-top: 1px solid {raised}; border-bottom: 1px solid {raised}; }
)"));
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
