#pragma once

#include "ComponentWidget.h"

// The designed window itself; it always stands at 10,10 and its top 30 pixels are the title bar.
class WindowComponent : public ComponentWidget
{
    Q_OBJECT
public:
    explicit WindowComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initProperties() override;

private:
    void paintBackgroundImage(QPainter *painter, const QRectF &client);
};

class GroupBoxComponent : public ComponentWidget
{
    Q_OBJECT
public:
    explicit GroupBoxComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initProperties() override;
};

// A plain 200 by 150 container; the tree and list views start from its defaults.
class PanelComponent : public ComponentWidget
{
    Q_OBJECT
public:
    explicit PanelComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initProperties() override;
};

// The three layout containers share their picture: a dashed outline and a caption.
class LayoutComponent : public ComponentWidget
{
    Q_OBJECT
public:
    explicit LayoutComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initProperties() override;
};

class HorizontalLayoutComponent : public LayoutComponent
{
    Q_OBJECT
public:
    explicit HorizontalLayoutComponent(NQ::ComponentType type) : LayoutComponent(type) {}
};

class VerticalLayoutComponent : public LayoutComponent
{
    Q_OBJECT
public:
    explicit VerticalLayoutComponent(NQ::ComponentType type) : LayoutComponent(type) {}
};

class GridLayoutComponent : public LayoutComponent
{
    Q_OBJECT
public:
    explicit GridLayoutComponent(NQ::ComponentType type) : LayoutComponent(type) {}
};
