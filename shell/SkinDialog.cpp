/*
 * Lets the user compose a window skin and see it before committing to it. The constructor copies
 * the manager's skin into m_config, and the tabs and slider edit that copy through their handlers,
 * which end in updatePreview(). That call redraws the strip and emits the working skin to
 * listeners. Apply hands the copy back to the manager; Cancel just rejects, so the manager still
 * holds the old skin and a listener that showed the preview has to go back to it.
 */
#include "SkinDialog.h"

#include "ColorPreviewWidget.h"
#include "CustomGroupBox.h"
#include "DarkStyle.h"
#include "DialogStyle.h"
#include "ShellPrompts.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The twelve quick colours of the colour tab, two rows of six.
const QColor quickColors[] = {
    {45, 45, 48}, {30, 30, 30}, {50, 50, 55}, {40, 50, 70}, {50, 40, 60}, {40, 60, 50},
    {70, 50, 50}, {60, 60, 40}, {50, 50, 70}, {80, 80, 80}, {60, 70, 80}, {70, 60, 80},
};

// The dynamic property in which a quick-colour button carries its colour to applyPresetColor().
const char presetColorProperty[] = "presetColor";

// Draws the list icon of a preset. The gradient's end point sets its direction: (120, 0) runs it
// left to right, (0, 40) top to bottom.
QPixmap presetSwatch(const GradientPreset &preset)
{
    QPixmap pixmap(120, 40);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, preset.horizontal ? 120 : 0, preset.horizontal ? 0 : 40);
    gradient.setColorAt(0, preset.start);
    gradient.setColorAt(1, preset.end);
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(DarkStyle::colour(QStringLiteral("presetEdge")));
    // A one-pixel outline reaches one pixel beyond the given width and height, so 119 by 39 puts
    // its right and bottom edges on the last column and row of the 120 by 40 pixmap.
    painter.drawRect(0, 0, 119, 39);
    return pixmap;
}

// A separate skin for the small swatch on the colour tab. It has type 0 and the default full
// opacity, so the swatch shows the custom colour even while the working skin is a gradient or a
// picture, and the slider does not alter it.
SkinConfig solidSample(const QColor &color)
{
    SkinConfig sample;
    sample.type = 0;
    sample.color = color;
    return sample;
}

} // namespace

SkinDialog::SkinDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("皮肤设置"));
    setFixedSize(500, 520);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The three copies must be taken before setupUi(), because the pages read them to fill their
    // widgets.
    m_config = SkinManager::instance()->currentConfig();
    m_customColor = m_config.color;
    m_imagePath = m_config.imagePath;
    setupUi();
}

void SkinDialog::setupUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);

    auto *previewGroup = new CustomGroupBox(QStringLiteral("预览"), this);
    auto *previewLayout = new QVBoxLayout(previewGroup);
    m_preview = new ColorPreviewWidget(previewGroup);
    m_preview->setConfig(m_config);
    m_preview->setSampleTitle(QStringLiteral("Narvodesk 全中文可视化开发环境"));
    previewLayout->addWidget(m_preview);
    layout->addWidget(previewGroup);

    m_tabWidget = new QTabWidget(this);
    m_tabWidget->addTab(createGradientPage(), QStringLiteral("渐变"));
    m_tabWidget->addTab(createColorPage(), QStringLiteral("纯色"));
    m_tabWidget->addTab(createImagePage(), QStringLiteral("图片"));
    layout->addWidget(m_tabWidget);

    auto *opacityGroup = new CustomGroupBox(QStringLiteral("透明度"), this);
    auto *opacityLayout = new QHBoxLayout(opacityGroup);
    m_opacitySlider = new QSlider(Qt::Horizontal, opacityGroup);
    m_opacitySlider->setRange(30, 100);
    // The value is set before valueChanged is connected, so building the dialog does not run
    // onOpacityChanged() or emit skinPreview.
    m_opacitySlider->setValue(m_config.opacity);
    m_opacityLabel = new QLabel(QStringLiteral("%1%").arg(m_config.opacity), opacityGroup);
    m_opacityLabel->setFixedWidth(40);
    opacityLayout->addWidget(m_opacitySlider);
    opacityLayout->addWidget(m_opacityLabel);
    connect(m_opacitySlider, &QSlider::valueChanged, this, &SkinDialog::onOpacityChanged);
    layout->addWidget(opacityGroup);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *resetButton = new QPushButton(QStringLiteral("恢复默认"), this);
    auto *applyButton = new QPushButton(QStringLiteral("应用"), this);
    auto *cancelButton = new QPushButton(QStringLiteral("取消"), this);
    applyButton->setDefault(true);
    connect(resetButton, &QPushButton::clicked, this, &SkinDialog::onResetClicked);
    connect(applyButton, &QPushButton::clicked, this, &SkinDialog::onApplyClicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(resetButton);
    buttons->addWidget(applyButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    // The tabs are not in the order of the type numbers: type 1 (gradient) opens tab 0, type 0
    // (solid) opens tab 1, and any other type opens the picture tab, 2. Reordering the addTab()
    // calls means changing this mapping too.
    m_tabWidget->setCurrentIndex(m_config.type == 1 ? 0 : m_config.type == 0 ? 1 : 2);
    // The boxes take the dark theme of the other dialogs: on their light default the opacity's
    // white label could not be read.
    darkenGroupBoxes(this);
}

QWidget *SkinDialog::createGradientPage()
{
    // Made without a parent; addTab() in setupUi() gives the page to the tab widget, which then
    // owns it. The other two pages work the same way.
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("选择预设渐变样式:"), page));
    m_gradientList = new QListWidget(page);
    m_gradientList->setViewMode(QListView::IconMode);
    m_gradientList->setIconSize(QSize(120, 40));
    m_gradientList->setSpacing(8);
    m_gradientList->setResizeMode(QListView::Adjust);
    m_gradientList->setMovement(QListView::Static);
    const QList<GradientPreset> presets = SkinManager::instance()->presets();
    for (int i = 0; i < presets.size(); ++i) {
        auto *item = new QListWidgetItem(QIcon(presetSwatch(presets.at(i))), presets.at(i).name, m_gradientList);
        // The item carries its index in presets(), which onGradientSelected() uses to find the
        // colours again. Passing the list to the constructor has already added the item and made
        // the list its owner.
        item->setData(Qt::UserRole, i);
        item->setSizeHint(QSize(130, 60));
    }
    // A click signal rather than a change of current item: after a solid colour was chosen,
    // clicking the preset that is still current applies it again.
    connect(m_gradientList, &QListWidget::itemClicked, this, &SkinDialog::onGradientSelected);
    layout->addWidget(m_gradientList);
    return page;
}

QWidget *SkinDialog::createColorPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("选择自定义颜色:"), page));

    auto *row = new QHBoxLayout;
    m_colorButton = new QPushButton(QStringLiteral("选择颜色..."), page);
    m_colorButton->setFixedSize(120, 35);
    connect(m_colorButton, &QPushButton::clicked, this, &SkinDialog::onColorButtonClicked);
    m_colorPreview = new ColorPreviewWidget(page);
    m_colorPreview->setMinimumWidth(200);
    m_colorPreview->setConfig(solidSample(m_customColor));
    row->addWidget(m_colorButton);
    row->addWidget(m_colorPreview);
    row->addStretch();
    layout->addLayout(row);

    layout->addWidget(new QLabel(QStringLiteral("快捷颜色:"), page));
    auto *grid = new QGridLayout;
    int i = 0;
    for (const QColor &color : quickColors) {
        auto *button = new QPushButton(page);
        button->setFixedSize(40, 30);
        button->setStyleSheet(DarkStyle::swatch(color));
        button->setProperty(presetColorProperty, color);
        connect(button, &QPushButton::clicked, this, [this, button] { applyPresetColor(button); }, Qt::DirectConnection);
        // Six to a row: the eighth colour has i = 7 and lands in row 1, column 1, counted from
        // zero.
        grid->addWidget(button, i / 6, i % 6);
        ++i;
    }
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

QWidget *SkinDialog::createImagePage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("选择背景图片:"), page));

    auto *row = new QHBoxLayout;
    m_imageButton = new QPushButton(QStringLiteral("选择图片..."), page);
    m_imageButton->setFixedSize(120, 35);
    connect(m_imageButton, &QPushButton::clicked, this, &SkinDialog::onImageButtonClicked);
    m_imageNameLabel = new QLabel(
        m_imagePath.isEmpty() ? QStringLiteral("未选择图片") : QFileInfo(m_imagePath).fileName(), page);
    m_imageNameLabel->setStyleSheet(DarkStyle::note(0));
    row->addWidget(m_imageButton);
    row->addWidget(m_imageNameLabel, 1);
    layout->addLayout(row);

    layout->addWidget(new QLabel(QStringLiteral("图片预览:"), page));
    m_imagePreviewLabel = new QLabel(page);
    m_imagePreviewLabel->setFixedSize(200, 100);
    m_imagePreviewLabel->setAlignment(Qt::AlignCenter);
    m_imagePreviewLabel->setStyleSheet(DarkStyle::imagePreview());
    // A skin that already has a picture shows its thumbnail at once. If the file no longer loads,
    // the label stays blank while the name beside the button remains.
    if (m_imagePath.isEmpty()) {
        m_imagePreviewLabel->setText(QStringLiteral("无预览"));
    } else {
        const QPixmap image(m_imagePath);
        if (!image.isNull())
            showImageThumbnail(image);
    }
    layout->addWidget(m_imagePreviewLabel);

    auto *hint = new QLabel(QStringLiteral("提示: 支持 PNG, JPG, BMP 格式的图片"), page);
    hint->setStyleSheet(DarkStyle::note(11));
    layout->addWidget(hint);
    layout->addStretch();
    return page;
}

void SkinDialog::showImageThumbnail(const QPixmap &pixmap)
{
    // Fits the picture into 198 by 98, one pixel less on each side than the label, and keeps its
    // proportions: 400 by 200 becomes 196 by 98. Smaller pictures are enlarged to fit.
    m_imagePreviewLabel->setPixmap(pixmap.scaled(198, 98, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Copies the preset's colours and direction into the working skin, leaving the solid colour and
// picture path as they were. A null item or an index outside the list changes nothing.
void SkinDialog::onGradientSelected(QListWidgetItem *item)
{
    const QList<GradientPreset> presets = SkinManager::instance()->presets();
    const int i = item ? item->data(Qt::UserRole).toInt() : -1;
    if (i < 0 || i >= presets.size())
        return;
    m_config.type = 1;
    m_config.gradientStart = presets.at(i).start;
    m_config.gradientEnd = presets.at(i).end;
    m_config.horizontalGradient = presets.at(i).horizontal;
    updatePreview();
}

// The common end of the colour chooser and the quick colours. m_customColor is also what the
// chooser starts from next time, and the swatch has to be set here because updatePreview() touches
// just the large strip.
void SkinDialog::takeSolidColor(const QColor &color)
{
    m_customColor = color;
    m_config.type = 0;
    m_config.color = color;
    m_colorPreview->setConfig(solidSample(color));
    updatePreview();
}

void SkinDialog::onColorButtonClicked()
{
    const QColor color = ShellPrompts::current().chooseColor(this, m_customColor, QStringLiteral("选择颜色"));
    // Cancelling gives an invalid colour, which leaves the skin and its type alone.
    if (color.isValid())
        takeSolidColor(color);
}

void SkinDialog::applyPresetColor(QPushButton *button)
{
    takeSolidColor(button->property(presetColorProperty).value<QColor>());
}

void SkinDialog::onImageButtonClicked()
{
    const QString path = ShellPrompts::current().chooseOpenFile(this, QStringLiteral("选择图片"),
                                                                QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp)"));
    if (path.isEmpty())
        return;
    // The picture is loaded before any member changes, so a file that cannot be read leaves the
    // previous skin, name and thumbnail in place.
    const QPixmap image(path);
    if (image.isNull()) {
        ShellPrompts::current().warning(this, QStringLiteral("错误"), QStringLiteral("无法加载图片文件"));
        return;
    }
    m_imagePath = path;
    m_config.imagePath = path;
    m_config.type = 2;
    m_imageNameLabel->setText(QFileInfo(path).fileName());
    showImageThumbnail(image);
    updatePreview();
}

void SkinDialog::onOpacityChanged(int value)
{
    m_config.opacity = value;
    m_opacityLabel->setText(QStringLiteral("%1%").arg(value));
    updatePreview();
}

// The order matters: save() writes the manager's own copy, so the new skin must be set first, and
// a listener that reads currentConfig() on skinChanged then finds it. The signal is emitted here
// because neither setCurrentConfig() nor save() does so.
void SkinDialog::onApplyClicked()
{
    SkinManager *manager = SkinManager::instance();
    manager->setCurrentConfig(m_config);
    manager->save();
    emit manager->skinChanged();
    accept();
}

// Resets the working copy and the widgets that show it; the manager keeps its skin until Apply.
// The open tab does not change.
void SkinDialog::onResetClicked()
{
    m_config = SkinConfig();
    m_customColor = m_config.color;
    m_imagePath.clear();
    // Moving the slider runs onOpacityChanged(), which already previews the reset m_config, so
    // m_config has to be replaced first. A slider that stands at 100 sends no signal, which is why
    // updatePreview() is still called at the end.
    m_opacitySlider->setValue(100);
    m_colorPreview->setConfig(solidSample(m_customColor));
    m_imageNameLabel->setText(QStringLiteral("未选择图片"));
    m_imagePreviewLabel->clear();
    m_imagePreviewLabel->setText(QStringLiteral("无预览"));
    updatePreview();
}

// Handlers call this after they have finished changing m_config, since listeners receive the skin
// as it is at that moment.
void SkinDialog::updatePreview()
{
    m_preview->setConfig(m_config);
    emit skinPreview(m_config);
}
