/*
 * Paints a skin sample in layers: checkerboard, skin at its opacity, optional title, outline. The
 * setters only store their value and request a repaint, so paintEvent() works everything out
 * afresh from the stored configuration and title. The title's colour comes from
 * CustomTitleBar::textColorFor(), which keeps the sample in step with the real bar.
 */
#include "ColorPreviewWidget.h"

#include "CustomTitleBar.h"
#include "DarkStyle.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

ColorPreviewWidget::ColorPreviewWidget(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(200, 60);
    setMaximumHeight(80);
}

void ColorPreviewWidget::setConfig(const SkinConfig &config)
{
    m_config = config;
    update();
}

void ColorPreviewWidget::setSampleTitle(const QString &title)
{
    m_sampleTitle = title;
    update();
}

void ColorPreviewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline drawn last runs one pixel past the right and bottom edges of its rectangle, so
    // this inset keeps it inside the widget.
    const QRect area = rect().adjusted(1, 1, -1, -1);

    // The checkerboard shows through a translucent skin.
    for (int x = 0; x < area.width(); x += 8) {
        for (int y = 0; y < area.height(); y += 8) {
            // Tiles alternate by the parity of column plus row: x=8, y=0 gives 1 and white, x=8,
            // y=8 gives 2 and grey.
            const int grey = ((x / 8 + y / 8) % 2 == 1) ? 255 : 200;
            painter.fillRect(QRect(area.left() + x, area.top() + y, 8, 8), QColor(grey, grey, grey));
        }
    }

    painter.setOpacity(m_config.opacity / 100.0);
    if (m_config.type == 1) {
        QLinearGradient gradient(0, 0, m_config.horizontalGradient ? area.width() : 0,
                                 m_config.horizontalGradient ? 0 : area.height());
        gradient.setColorAt(0, m_config.gradientStart);
        gradient.setColorAt(1, m_config.gradientEnd);
        painter.fillRect(area, gradient);
    } else if (m_config.type == 2 && !m_config.imagePath.isEmpty()) {
        const QPixmap image(m_config.imagePath);
        // A picture that does not load paints nothing and leaves the checkerboard bare; an empty
        // path takes the solid colour branch instead.
        if (!image.isNull()) {
            const QPixmap scaled = image.scaled(area.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            // The scaled picture covers the area and overhangs on one axis at most, so the middle
            // is cut out. For an area of 198 by 58, a square picture becomes 198 by 198 and the
            // cut starts at y = (198 - 58) / 2 = 70.
            const QRect source((scaled.width() - area.width()) / 2, (scaled.height() - area.height()) / 2,
                               area.width(), area.height());
            painter.drawPixmap(area, scaled, source);
        }
    } else {
        painter.fillRect(area, m_config.color);
    }

    // Title and outline stay fully opaque however translucent the skin is.
    painter.setOpacity(1.0);
    if (!m_sampleTitle.isEmpty()) {
        // The title bar's own rule: a picture counts as dark grey, a gradient by its start.
        const QColor reference = m_config.type == 2   ? DarkStyle::colour("titleEdge")
                                 : m_config.type == 1 ? m_config.gradientStart
                                                      : m_config.color;
        QFont font = painter.font();
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(CustomTitleBar::textColorFor(reference)));
        painter.drawText(area.adjusted(12, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter, m_sampleTitle);
    }
    painter.setPen(DarkStyle::colour("previewEdge"));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
}
