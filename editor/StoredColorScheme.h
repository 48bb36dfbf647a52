#pragma once

#include "SyntaxColors.h"

#include <QList>
#include <QString>

class QSettings;

namespace NQ::Settings {
struct Key;
}

// The editor colours as the settings store them, read in one place for the main window and the
// settings dialog. Group Editor: "colorScheme" names a preset; absent, "defaultColorScheme"
// stands in for it, and absent too, "VS Code 暗色". Only the scheme "自定义" reads the fourteen
// "color_*" keys; any other name takes the preset of that name (the default colours for an
// unknown one).
struct ColorSettingKey
{
    const NQ::Settings::Key *key; // "Editor/color_keyword" …, with its default colour
    QColor SyntaxColors::*member;
};

// The fourteen colour keys in their stored order.
const QList<ColorSettingKey> &colorSettingKeys();

QString customColorSchemeName();  // "自定义"
QString storedColorSchemeName(QSettings &settings);
SyntaxColors storedSyntaxColors(QSettings &settings);
