/*
 * Declares six item classes that differ from ComponentWidget in two things, their default
 * properties and their picture. Names, geometry, selection, locking and mouse handling stay with
 * the base class. Objects come from ComponentWidget::create, which picks the class for a kind code
 * and then calls initProperties on the finished object.
 */
#pragma once

#include "ComponentWidget.h"

// The choice and range kinds: check box, radio button, combo box, list box, progress bar and
// slider (track bar).

class CheckBoxComponent : public ComponentWidget
{
    Q_OBJECT
public:
    // Nothing here checks that type fits the class; the factory table keeps the two matched. The
    // item starts without a parent.
    explicit CheckBoxComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    // The base constructor cannot reach this override, so an object built without create carries
    // the base defaults alone.
    void initProperties() override;
};

class RadioButtonComponent : public ComponentWidget
{
    Q_OBJECT
public:
    explicit RadioButtonComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initProperties() override;
};

class ComboBoxComponent : public ComponentWidget
{
    Q_OBJECT
public:
    explicit ComboBoxComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initProperties() override;
};

class ListBoxComponent : public ComponentWidget
{
    Q_OBJECT
public:
    explicit ListBoxComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initProperties() override;
};

class ProgressBarComponent : public ComponentWidget
{
    Q_OBJECT
public:
    explicit ProgressBarComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initProperties() override;
};

class SliderComponent : public ComponentWidget
{
    Q_OBJECT
public:
    explicit SliderComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initProperties() override;
};
