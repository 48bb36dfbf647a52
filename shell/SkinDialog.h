#pragma once

#include "SkinManager.h"

#include <QColor>
#include <QDialog>
#include <QString>

class ColorPreviewWidget;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSlider;
class QTabWidget;

// The skin dialog behind the title bar's skin button: a working copy of the current skin edited
// on three tabs (gradient presets, a solid colour with twelve quick colours, a picture) and an
// opacity slider. Every change is shown in the preview strip and emitted as skinPreview; only
// "应用" commits it to the SkinManager and saves it.
class SkinDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SkinDialog(QWidget *parent);

    SkinConfig workingConfig() const { return m_config; }
    QTabWidget *tabWidget() const { return m_tabWidget; }
    QListWidget *gradientList() const { return m_gradientList; }
    QSlider *opacitySlider() const { return m_opacitySlider; }
    QLabel *opacityLabel() const { return m_opacityLabel; }
    ColorPreviewWidget *preview() const { return m_preview; }
    ColorPreviewWidget *colorPreview() const { return m_colorPreview; }
    QLabel *imageNameLabel() const { return m_imageNameLabel; }
    QColor customColor() const { return m_customColor; }

signals:
    void skinPreview(SkinConfig config);

private slots:
    void onGradientSelected(QListWidgetItem *item);
    void onColorButtonClicked();
    void onImageButtonClicked();
    void onOpacityChanged(int value);
    void onApplyClicked();
    void onResetClicked();

private:
    void setupUi();
    QWidget *createGradientPage();
    QWidget *createColorPage();
    QWidget *createImagePage();
    void applyPresetColor(QPushButton *button);
    void takeSolidColor(const QColor &color);
    void showImageThumbnail(const QPixmap &pixmap);
    void updatePreview();

    QTabWidget *m_tabWidget = nullptr;
    QListWidget *m_gradientList = nullptr;
    QPushButton *m_colorButton = nullptr;
    QColor m_customColor{45, 45, 48};
    ColorPreviewWidget *m_colorPreview = nullptr;
    QPushButton *m_imageButton = nullptr;
    QLabel *m_imageNameLabel = nullptr;
    QLabel *m_imagePreviewLabel = nullptr;
    QString m_imagePath;
    QSlider *m_opacitySlider = nullptr;
    QLabel *m_opacityLabel = nullptr;
    ColorPreviewWidget *m_preview = nullptr;
    SkinConfig m_config;
};
