#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// The flex layout's keys on a form component and the one writer that makes a component a flex
// box, so the designer that lays out owns which keys mean a layout.
namespace NQ {

// Whether a change of the property asks for a new layout of the window: the nine flex keys.
bool isFlexLayoutKey(const QString &propertyName);

// What makes a component a flex box: its direction, and what else its caller gives it. A null
// text or an invalid value is not written, so each caller keeps the keys it has always set.
struct FlexBoxSettings
{
    QString direction;
    QString alignItems;
    QVariant gap;
    QVariant padding;
};

// Writes "flexLayout" (true), "flexDirection" and the given settings through store, the
// component's own setter.
void writeFlexBox(const std::function<void(const QString &, const QVariant &)> &store, const FlexBoxSettings &settings);

} // namespace NQ
