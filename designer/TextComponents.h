#pragma once

#include "ComponentWidget.h"

// The push button and the text kinds: static pictures of the Win32 controls the generated
// program creates, read afresh from the property map at every paint.

class ButtonComponent : public ComponentWidget
{
    Q_OBJECT
public:
    explicit ButtonComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initProperties() override;
};

// A static text with optional gradient, picture, border and text effects.
class LabelComponent : public ComponentWidget
{
    Q_OBJECT
public:
    explicit LabelComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initProperties() override;
};

class TextBoxComponent : public ComponentWidget
{
    Q_OBJECT
public:
    explicit TextBoxComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initProperties() override;
};

class TextAreaComponent : public ComponentWidget
{
    Q_OBJECT
public:
    explicit TextAreaComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initProperties() override;
};

class RichEditComponent : public ComponentWidget
{
    Q_OBJECT
public:
    explicit RichEditComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initProperties() override;
};

// The super text box, meant for very large texts.
class VirtualTextBoxComponent : public ComponentWidget
{
    Q_OBJECT
public:
    explicit VirtualTextBoxComponent(NQ::ComponentType type) : ComponentWidget(type) {}

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initProperties() override;
};
