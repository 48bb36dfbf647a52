#pragma once

#include "NQWinComponentWidget.h"

// The seven kinds of the self-drawn designer. Each constructor fixes the kind, the initial size,
// the stacking value and the default properties; each paints itself as the generated program
// paints the control.

class NQWinWindow : public NQWinComponentWidget
{
    Q_OBJECT
public:
    NQWinWindow();
    void paintContent(QPainter *painter) override;
};

class NQWinButton : public NQWinComponentWidget
{
    Q_OBJECT
public:
    NQWinButton();
    void paintContent(QPainter *painter) override;
};

class NQWinLabel : public NQWinComponentWidget
{
    Q_OBJECT
public:
    NQWinLabel();
    void paintContent(QPainter *painter) override;
};

class NQWinTextBox : public NQWinComponentWidget
{
    Q_OBJECT
public:
    NQWinTextBox();
    void paintContent(QPainter *painter) override;
};

class NQWinCheckBox : public NQWinComponentWidget
{
    Q_OBJECT
public:
    NQWinCheckBox();
    void paintContent(QPainter *painter) override;
};

class NQWinRadioButton : public NQWinComponentWidget
{
    Q_OBJECT
public:
    NQWinRadioButton();
    void paintContent(QPainter *painter) override;
};

class NQWinTextArea : public NQWinComponentWidget
{
    Q_OBJECT
public:
    NQWinTextArea();
    void paintContent(QPainter *painter) override;
};

// A new item of a kind 0 to 6, without a parent; null for any other kind.
NQWinComponentWidget *createNqwinComponent(int kind);
