/*
 * Turns designer property values into typed values, and colours into source text. Colours travel
 * as a quint32 with red in the lowest byte, the layout that the parser builds and the formatter
 * takes apart.
 */
#include "DesignerValues.h"

#include <QRegularExpression>

namespace {

// Masks each argument to its low byte, so callers may pass a shifted value whole: for "#112233",
// value >> 8 is 0x1122 and gives 0x22.
quint32 rgb(uint red, uint green, uint blue)
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

} // namespace

bool parseColorText(const QString &text, quint32 *colorRef)
{
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]+$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool ok = false;
    if (trimmed.startsWith(QLatin1Char('#'))) {
        const QString digits = trimmed.mid(1);
        // Needed because toUInt in base 16 would also accept a "0x" prefix or a sign.
        if (!hexDigits.match(digits).hasMatch())
            return false;
        const uint value = digits.toUInt(&ok, 16);
        if (digits.size() == 6)
            *colorRef = rgb(value >> 16, value >> 8, value);
        else if (digits.size() == 3)
            *colorRef = rgb(((value >> 8) & 0xF) * 17, ((value >> 4) & 0xF) * 17, (value & 0xF) * 17);
        else
            return false;
        return true;
    }
    // Comes before the C number, so "123456" is red 0x12, not a decimal.
    if (trimmed.size() == 6 && hexDigits.match(trimmed).hasMatch()) {
        const uint value = trimmed.toUInt(&ok, 16);
        *colorRef = rgb(value >> 16, value >> 8, value);
        return true;
    }
    // A C number; QString's base 0 reads the same three notations.
    const uint value = trimmed.toUInt(&ok, 0);
    // On failure *colorRef keeps its old value.
    if (!ok)
        return false;
    *colorRef = value;
    return true;
}

QString textProperty(const NQ::DesignComponent &component, const QString &key)
{
    const QVariant value = component.properties.value(key);
    return value.isNull() ? QString() : value.toString();
}

int intProperty(const NQ::DesignComponent &component, const QString &key, int fallback)
{
    // The fallback serves only an absent key; a present value that does not convert gives 0.
    const auto it = component.properties.constFind(key);
    return it == component.properties.constEnd() ? fallback : it->toInt();
}

bool boolProperty(const NQ::DesignComponent &component, const QString &key, bool fallback)
{
    const auto it = component.properties.constFind(key);
    return it == component.properties.constEnd() ? fallback : it->toBool();
}

QString rgbText(quint32 colorRef)
{
    return QStringLiteral("RGB(%1, %2, %3)").arg(colorRef & 0xFF).arg((colorRef >> 8) & 0xFF).arg((colorRef >> 16) & 0xFF);
}
