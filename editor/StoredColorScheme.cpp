/*
 * Turns the stored scheme name into a full set of editor colours. A preset name is resolved by
 * colorSchemeByName; the custom name has its colours read one by one through a table that pairs
 * each settings key with a member of SyntaxColors.
 */
#include "StoredColorScheme.h"

#include "SettingsKeys.h"

#include <QSettings>

const QList<ColorSettingKey> &colorSettingKeys()
{
    namespace S = NQ::Settings;
    static const QList<ColorSettingKey> keys = {
        {&S::colorKeyword, &SyntaxColors::keywordColor},
        {&S::colorFunction, &SyntaxColors::functionColor},
        {&S::colorString, &SyntaxColors::stringColor},
        {&S::colorNumber, &SyntaxColors::numberColor},
        {&S::colorComment, &SyntaxColors::commentColor},
        {&S::colorConstant, &SyntaxColors::constantColor},
        {&S::colorComponent, &SyntaxColors::componentColor},
        {&S::colorVariable, &SyntaxColors::variableColor},
        {&S::colorOperator, &SyntaxColors::operatorColor},
        {&S::colorBackground, &SyntaxColors::backgroundColor},
        {&S::colorText, &SyntaxColors::textColor},
        {&S::colorCurrentLine, &SyntaxColors::currentLineColor},
        {&S::colorBracketMatch, &SyntaxColors::bracketMatchColor},
        {&S::colorLineNumber, &SyntaxColors::lineNumberColor},
    };
    return keys;
}

QString customColorSchemeName()
{
    return QStringLiteral("自定义");
}

QString storedColorSchemeName(QSettings &settings)
{
    const QVariant fallback = NQ::Settings::read(settings, NQ::Settings::defaultColorScheme);
    return settings.value(NQ::Settings::colorScheme.name(), fallback).toString();
}

SyntaxColors storedSyntaxColors(QSettings &settings)
{
    const QString name = storedColorSchemeName(settings);
    if (name != customColorSchemeName())
        return colorSchemeByName(name);
    SyntaxColors colors;
    for (const ColorSettingKey &key : colorSettingKeys()) {
        const QColor stored(NQ::Settings::read(settings, *key.key).toString());
        // Text that QColor cannot read gives an invalid colour, and the default of the key takes
        // its place.
        colors.*key.member = stored.isValid() ? stored : QColor(key.key->fallback.toString());
    }
    // No key stores this colour, so it follows the background. typeColor and spareColor have no
    // key either and keep their defaults.
    colors.spareBackgroundColor = colors.backgroundColor;
    return colors;
}
