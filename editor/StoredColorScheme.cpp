#include "StoredColorScheme.h"

#include <QSettings>

const QList<ColorSettingKey> &colorSettingKeys()
{
    static const QList<ColorSettingKey> keys = {
        {"color_keyword", &SyntaxColors::keywordColor, "#569CD6"},
        {"color_function", &SyntaxColors::functionColor, "#DCDCAA"},
        {"color_string", &SyntaxColors::stringColor, "#CE9178"},
        {"color_number", &SyntaxColors::numberColor, "#B5CEA8"},
        {"color_comment", &SyntaxColors::commentColor, "#6A9955"},
        {"color_constant", &SyntaxColors::constantColor, "#BD93F9"},
        {"color_component", &SyntaxColors::componentColor, "#9CDCFE"},
        {"color_variable", &SyntaxColors::variableColor, "#9CDCFE"},
        {"color_operator", &SyntaxColors::operatorColor, "#D4D4D4"},
        {"color_background", &SyntaxColors::backgroundColor, "#1E1E1E"},
        {"color_text", &SyntaxColors::textColor, "#D4D4D4"},
        {"color_currentLine", &SyntaxColors::currentLineColor, "#282828"},
        {"color_bracketMatch", &SyntaxColors::bracketMatchColor, "#FFD700"},
        {"color_lineNumber", &SyntaxColors::lineNumberColor, "#858585"},
    };
    return keys;
}

QString customColorSchemeName()
{
    return QStringLiteral("自定义");
}

QString storedColorSchemeName(QSettings &settings)
{
    settings.beginGroup(QStringLiteral("Editor"));
    const QString fallback =
        settings.value(QStringLiteral("defaultColorScheme"), QStringLiteral("VS Code 暗色")).toString();
    const QString name = settings.value(QStringLiteral("colorScheme"), fallback).toString();
    settings.endGroup();
    return name;
}

SyntaxColors storedSyntaxColors(QSettings &settings)
{
    const QString name = storedColorSchemeName(settings);
    if (name != customColorSchemeName())
        return colorSchemeByName(name);
    SyntaxColors colors;
    settings.beginGroup(QStringLiteral("Editor"));
    for (const ColorSettingKey &key : colorSettingKeys()) {
        const QColor stored(settings.value(QLatin1String(key.key), QLatin1String(key.defaultColor)).toString());
        colors.*key.member = stored.isValid() ? stored : QColor(QLatin1String(key.defaultColor));
    }
    settings.endGroup();
    colors.spareBackgroundColor = colors.backgroundColor;
    return colors;
}
