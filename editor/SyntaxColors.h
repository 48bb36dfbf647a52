#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The 17 colours of the highlighter and of the editor's background, text and current line.
// Default-constructed it holds the first preset, "VS Code 暗色".
struct SyntaxColors
{
    QColor keywordColor{0x56, 0x9C, 0xD6};
    QColor typeColor{0x4E, 0xC9, 0xB0}; // carried along; nothing paints with it
    QColor functionColor{0xDC, 0xDC, 0xAA};
    QColor stringColor{0xCE, 0x91, 0x78};
    QColor numberColor{0xB5, 0xCE, 0xA8};
    QColor commentColor{0x6A, 0x99, 0x55};
    QColor constantColor{0xBD, 0x93, 0xF9};
    QColor componentColor{0x9C, 0xDC, 0xFE};
    QColor variableColor{0x9C, 0xDC, 0xFE};
    QColor operatorColor{0xD4, 0xD4, 0xD4};
    QColor spareColor{0xFF, 0xD7, 0x00}; // carried along; nothing paints with it
    QColor bracketMatchColor{0xFF, 0xD7, 0x00, 80};
    QColor backgroundColor{0x1E, 0x1E, 0x1E};
    QColor currentLineColor{0x28, 0x28, 0x28};
    QColor textColor{0xD4, 0xD4, 0xD4};
    QColor lineNumberColor{0x85, 0x85, 0x85};
    QColor spareBackgroundColor{0x1E, 0x1E, 0x1E}; // always equal to backgroundColor

    bool operator==(const SyntaxColors &other) const;
    bool operator!=(const SyntaxColors &other) const { return !(*this == other); }
};

struct ColorScheme
{
    QString name;
    SyntaxColors colors;
};

// The 24 presets in their fixed order, built afresh on every call.
QList<ColorScheme> builtinColorSchemes();
// The colours of the preset whose name equals name exactly; the default colours otherwise.
SyntaxColors colorSchemeByName(const QString &name);
