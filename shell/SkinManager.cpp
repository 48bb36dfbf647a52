/*
 * Keeps the current window skin in memory and moves it to and from a settings store, and supplies
 * the built-in gradients. The first call of instance() builds the manager, which opens its store,
 * converts the preset table and reads the saved skin. After that, memory and store meet again when
 * save() is called.
 */
#include "SkinManager.h"

#include "SettingsKeys.h"

#include <QSettings>

namespace {

// One gradient in plain numbers and text; loadPresets() turns it into the Qt types of
// GradientPreset. The name is read as UTF-8, so this source must be stored and compiled as UTF-8.
struct PresetRow
{
    const char *name;
    int start[3];
    int end[3];
    bool horizontal;
};

// Short forms for the last column of the table: left to right, or top to bottom.
constexpr bool H = true;
constexpr bool V = false;

// The named gradients of the skin dialog, in the order it lists them.
const PresetRow presetRows[] = {
    {"深邃黑夜", {30, 30, 35}, {15, 15, 20}, H},
    {"星空灰", {60, 60, 70}, {35, 35, 45}, H},
    {"暗夜紫", {45, 35, 60}, {25, 20, 40}, H},
    {"海洋蓝", {30, 80, 150}, {20, 50, 100}, H},
    {"天空渐变", {100, 150, 200}, {50, 100, 150}, H},
    {"深海蓝", {20, 60, 120}, {10, 30, 70}, H},
    {"冰川蓝", {70, 130, 180}, {40, 90, 140}, H},
    {"紫罗兰", {100, 60, 150}, {60, 30, 100}, H},
    {"薰衣草", {150, 120, 180}, {100, 80, 140}, H},
    {"梦幻紫", {130, 80, 160}, {80, 50, 120}, H},
    {"森林绿", {40, 100, 60}, {20, 60, 35}, H},
    {"翡翠绿", {50, 130, 90}, {30, 90, 60}, H},
    {"薄荷清新", {80, 160, 130}, {50, 120, 95}, H},
    {"落日橙", {180, 100, 50}, {140, 60, 30}, H},
    {"暖阳红", {160, 70, 70}, {120, 40, 50}, H},
    {"玫瑰金", {180, 130, 120}, {140, 90, 85}, H},
    {"极光", {60, 140, 120}, {100, 60, 140}, H},
    {"晚霞", {180, 100, 80}, {120, 60, 120}, H},
    {"海天一色", {70, 120, 160}, {40, 80, 100}, V},
    {"晨曦微光", {150, 140, 100}, {100, 80, 120}, V},
    {"科技蓝", {0, 100, 180}, {0, 50, 100}, H},
    {"赛博朋克", {180, 50, 150}, {50, 30, 100}, H},
    {"矩阵绿", {0, 150, 100}, {0, 80, 50}, H},
};

} // namespace

// Compares the fields the type does not use as well: two solid skins of the same colour differ if
// their picture paths differ.
bool SkinConfig::operator==(const SkinConfig &other) const
{
    return type == other.type && color == other.color && gradientStart == other.gradientStart &&
           gradientEnd == other.gradientEnd && horizontalGradient == other.horizontalGradient &&
           imagePath == other.imagePath && opacity == other.opacity;
}

SkinManager *SkinManager::instance()
{
    // The static object lives until the program exits; callers share it and must not delete it.
    static SkinManager manager;
    return &manager;
}

SkinManager::SkinManager()
{
    // Must exist before load(), which dereferences it. The manager is its parent and deletes it.
    m_settings = new QSettings(QSettings::NativeFormat, QSettings::UserScope, NQ::Settings::organisation(),
                               NQ::Settings::skinApplication(), this);
    loadPresets();
    load();
}

void SkinManager::loadPresets()
{
    // Clearing first keeps a repeated call from listing the presets twice.
    m_presets.clear();
    for (const PresetRow &row : presetRows) {
        m_presets.append({QString::fromUtf8(row.name), QColor(row.start[0], row.start[1], row.start[2]),
                          QColor(row.end[0], row.end[1], row.end[2]), row.horizontal});
    }
}

// Bad values do not stop the reading: text that is no number gives 0 for the type or opacity, and
// an unknown colour text gives an invalid QColor.
SkinConfig readSkinConfig(QSettings &store)
{
    SkinConfig config;
    config.type = NQ::Settings::read(store, NQ::Settings::skinType).toInt();
    config.color = QColor(NQ::Settings::read(store, NQ::Settings::skinColor).toString());
    config.gradientStart = QColor(NQ::Settings::read(store, NQ::Settings::skinGradientStart).toString());
    config.gradientEnd = QColor(NQ::Settings::read(store, NQ::Settings::skinGradientEnd).toString());
    config.horizontalGradient = NQ::Settings::read(store, NQ::Settings::skinHorizontalGradient).toBool();
    config.imagePath = NQ::Settings::read(store, NQ::Settings::skinImagePath).toString();
    config.opacity = NQ::Settings::read(store, NQ::Settings::skinOpacity).toInt();
    return config;
}

void writeSkinConfig(QSettings &store, const SkinConfig &config)
{
    NQ::Settings::write(store, NQ::Settings::skinType, config.type);
    // name() gives the hexadecimal form, so the default 45, 45, 48 is stored as "#2d2d30".
    NQ::Settings::write(store, NQ::Settings::skinColor, config.color.name());
    NQ::Settings::write(store, NQ::Settings::skinGradientStart, config.gradientStart.name());
    NQ::Settings::write(store, NQ::Settings::skinGradientEnd, config.gradientEnd.name());
    NQ::Settings::write(store, NQ::Settings::skinHorizontalGradient, config.horizontalGradient);
    NQ::Settings::write(store, NQ::Settings::skinImagePath, config.imagePath);
    NQ::Settings::write(store, NQ::Settings::skinOpacity, config.opacity);
    // Writes the changes out now instead of leaving them to QSettings' own later flush.
    store.sync();
}

void SkinManager::load()
{
    m_config = readSkinConfig(*m_settings);
}

void SkinManager::save()
{
    writeSkinConfig(*m_settings, m_config);
}
