/*
 * Declares four ComponentWidget subclasses that differ only in two overrides, paintContent for the
 * drawing and initProperties for the properties. Each constructor hands the component type to the
 * base as it is, so picking the class that suits the type is left to the caller. initProperties
 * has to run after construction: a virtual call made from the base constructor would not reach
 * these overrides.
 */
#pragma once

#include "ComponentWidget.h"

// The tree and list views, which preview their items from the JSON texts of their properties,
// and the two spacers, drawn as springs.

class TreeViewComponent : public ComponentWidget
{
    Q_OBJECT
public:
    explicit TreeViewComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initProperties() override;
};

class ListViewComponent : public ComponentWidget
{
    Q_OBJECT
public:
    explicit ListViewComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initProperties() override;
};

class HorizontalSpacerComponent : public ComponentWidget
{
    Q_OBJECT
public:
    explicit HorizontalSpacerComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initProperties() override;
};

class VerticalSpacerComponent : public ComponentWidget
{
    Q_OBJECT
public:
    explicit VerticalSpacerComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initProperties() override;
};
