#pragma once

#include "SkinManager.h"

#include <QWidget>

// A sample of a skin over a checkerboard: the skin dialog's preview strip and its colour swatch.
class ColorPreviewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ColorPreviewWidget(QWidget *parent = nullptr);

    void setConfig(const SkinConfig &config);
    SkinConfig config() const { return m_config; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SkinConfig m_config;
};
