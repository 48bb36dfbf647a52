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
    // A title drawn on the sample in the colour the title bar would give it: the dark default
    // skin on the dark dialog would otherwise look like an empty strip.
    void setSampleTitle(const QString &title);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SkinConfig m_config;
    QString m_sampleTitle;
};
