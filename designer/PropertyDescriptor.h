#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The editor kind of a property row. Codes 11 and 12 are unassigned; they and every code above
// File get the text editor.
namespace PropertyType {
enum Code : int {
    String = 0,
    Int = 1,
    Float = 2,
    Bool = 3,
    Color = 4,
    Font = 5,
    FontName = 6,
    FontSize = 7,
    Enum = 8,
    Size = 9,
    Point = 10,
    File = 13
};
} // namespace PropertyType

// One editable property of a form-designer component kind: which key of the component's property
// map it edits, how the row is labelled and which editor it gets with what default, range and
// choices. A plain value: every editor keeps its own copy.
struct PropertyDescriptor
{
    QString name;
    QString label;
    int type = PropertyType::String;
    QVariant value;  // what a new editor shows first; invalid when there is no default
    QVariant minimum;  // invalid: the editor's own lower bound
    QVariant maximum;  // invalid: the editor's own upper bound
    QStringList options;
    QString description;
    QString tooltip;
    QString group;
    bool readOnly = false;

    bool operator==(const PropertyDescriptor &other) const
    {
        return name == other.name && label == other.label && type == other.type && value == other.value
            && minimum == other.minimum && maximum == other.maximum && options == other.options
            && description == other.description && tooltip == other.tooltip && group == other.group
            && readOnly == other.readOnly;
    }
    bool operator!=(const PropertyDescriptor &other) const { return !(*this == other); }
};

// The rows of the property panel for a component kind (an NQ::ComponentType code), in order. Every
// code has a list: a code without one of its own gets the eight common rows. Each call builds a
// new list.
QList<PropertyDescriptor> propertySchemaForType(int componentType);
