/*
 * Names the property keys that concern flex layout and writes those that turn a component into a
 * flex box, leaving storage to the caller's setter.
 */
#include "FlexSettings.h"

#include <QStringList>

namespace NQ {

bool isFlexLayoutKey(const QString &propertyName)
{
    static const QStringList keys = {
        QStringLiteral("flexLayout"), QStringLiteral("flexDirection"), QStringLiteral("justifyContent"),
        QStringLiteral("alignItems"), QStringLiteral("flexWrap"),      QStringLiteral("flexPadding"),
        QStringLiteral("flexGap"),    QStringLiteral("flexGrow"),      QStringLiteral("flexShrink"),
    };
    return keys.contains(propertyName);
}

void writeFlexBox(const std::function<void(const QString &, const QVariant &)> &store, const FlexBoxSettings &settings)
{
    store(QStringLiteral("flexLayout"), true);
    store(QStringLiteral("flexDirection"), settings.direction);
    // Tests for null, not empty: an empty but non-null text is still stored.
    if (!settings.alignItems.isNull())
        store(QStringLiteral("alignItems"), settings.alignItems);
    // A gap of 0 is a valid QVariant and is stored; only a default-constructed one is skipped.
    if (settings.gap.isValid())
        store(QStringLiteral("flexGap"), settings.gap);
    if (settings.padding.isValid())
        store(QStringLiteral("flexPadding"), settings.padding);
}

} // namespace NQ
