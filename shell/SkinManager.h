#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

class QSettings;

// A window skin: what the frameless window paints behind its title bar. Every field keeps its
// value whatever the type, so switching type loses nothing.
struct SkinConfig
{
    int type = 0;  // 0 solid colour, 1 gradient, 2 image
    QColor color{45, 45, 48};
    QColor gradientStart{45, 45, 48};
    QColor gradientEnd{30, 30, 33};
    bool horizontalGradient = true;
    QString imagePath;
    int opacity = 100;  // percent; clamped only when painted

    bool operator==(const SkinConfig &other) const;
    bool operator!=(const SkinConfig &other) const { return !(*this == other); }
};
Q_DECLARE_METATYPE(SkinConfig)

// The seven "skin/..." keys of a store: read with their defaults (no value limited to a range;
// colours in any form QColor reads), written with colours as "#rrggbb" (alpha dropped).
SkinConfig readSkinConfig(QSettings &store);
void writeSkinConfig(QSettings &store, const SkinConfig &config);

struct GradientPreset
{
    QString name;
    QColor start;
    QColor end;
    bool horizontal = true;
};

// The one holder of the current skin: read once from the store "Narvodesk"/"ZE ZIZ Skin" when it
// is first used, written back by save(). Whoever commits a skin emits skinChanged.
class SkinManager : public QObject
{
    Q_OBJECT

public:
    static SkinManager *instance();

    SkinConfig currentConfig() const { return m_config; }
    // Replaces the skin; neither saves nor emits.
    void setCurrentConfig(const SkinConfig &config) { m_config = config; }
    void save();
    QList<GradientPreset> presets() const { return m_presets; }

signals:
    void skinChanged();

private:
    SkinManager();
    void loadPresets();
    void load();

    SkinConfig m_config;
    QSettings *m_settings = nullptr;
    QList<GradientPreset> m_presets;
};
