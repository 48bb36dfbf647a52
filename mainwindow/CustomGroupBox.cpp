/*
 * Draws an etched frame whose top line is broken by a title, and keeps the child layout below that
 * title. The geometry hangs on the title font: updateTitleRect() derives the frame's top line and
 * the top contents margin from it, and titleBandHeight() gives the same band to the size hints and
 * resizeEvent(). A setter ignores an unchanged value and otherwise stores it and schedules a
 * repaint, so paintEvent() reads the current members.
 */
#include "CustomGroupBox.h"

#include "DarkStyle.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QPainter>

CustomGroupBox::CustomGroupBox(const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    initDefaults();
}

void CustomGroupBox::initDefaults()
{
    // The font must be set before updateTitleRect() measures it at the end.
    m_titleFont = QFont(QStringLiteral("宋体"), 9);
    m_titleColor = QColor(0, 0, 0);
    m_borderColor = QColor(255, 255, 255);
    m_backgroundColor = QColor(240, 240, 240);
    m_titleMargin = 10;
    setMinimumSize(100, 50);
    updateTitleRect();
}

void CustomGroupBox::updateTitleRect()
{
    // With a font height of 15 the line lies at 15 / 2 + 4 = 11, through the middle of the title
    // drawn from y 4 to 19, and the layout starts at 15 + 16 = 31.
    m_frameTop = QFontMetrics(m_titleFont).height() / 2 + 4;
    // So that the layout's own activation also keeps it below the title band.
    setContentsMargins(0, titleBandHeight(), 0, 0);
}

int CustomGroupBox::titleBandHeight() const
{
    return QFontMetrics(m_titleFont).height() + 16;
}

void CustomGroupBox::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    updateTitleRect();
    update();
}

void CustomGroupBox::setTitleFont(const QFont &font)
{
    if (font == m_titleFont)
        return;
    m_titleFont = font;
    updateTitleRect();
    update();
}

void CustomGroupBox::setTitleColor(const QColor &color)
{
    if (color == m_titleColor)
        return;
    m_titleColor = color;
    update();
}

void CustomGroupBox::setBorderColor(const QColor &color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    update();
}

void CustomGroupBox::setBackgroundColor(const QColor &color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    update();
}

void CustomGroupBox::setTitleMargin(int margin)
{
    if (margin == m_titleMargin)
        return;
    m_titleMargin = margin;
    updateTitleRect();
    update();
}

QSize CustomGroupBox::sizeHint() const
{
    if (!layout())
        return QWidget::sizeHint();
    // A layout's own hint leaves out the widget's contents margins, so the band is added: 200 x 80
    // becomes 200 x 111 with a band of 31.
    return layout()->sizeHint() + QSize(0, titleBandHeight());
}

QSize CustomGroupBox::minimumSizeHint() const
{
    if (!layout())
        return QWidget::minimumSizeHint();
    return layout()->minimumSize() + QSize(0, titleBandHeight());
}

void CustomGroupBox::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int w = width();
    const int h = height();
    const QFontMetrics metrics(m_titleFont);
    const int fh = metrics.height();
    const int tw = metrics.horizontalAdvance(m_title);
    const int m = m_titleMargin;
    const int c = m_frameTop;
    const auto pen = [](const QColor &color) { return QPen(color, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin); };

    painter.fillRect(rect(), m_backgroundColor);

    painter.setPen(pen(m_borderColor));
    painter.drawLine(0, c, 0, h - 2);
    // With a margin of 10 this part ends at x 6; after a title 60 wide the line resumes at 74.
    if (m > 1)
        painter.drawLine(0, c, m - 4, c);
    // The gap is measured from the full title, also when it is drawn elided.
    if (w - 2 > tw + m + 4)
        painter.drawLine(tw + m + 4, c, w - 2, c);

    painter.setPen(pen(QColor(128, 128, 128)));
    painter.drawLine(1, h - 2, w - 2, h - 2);
    painter.drawLine(w - 2, c + 1, w - 2, h - 2);

    painter.setPen(pen(m_borderColor));
    painter.drawLine(1, h - 3, w - 3, h - 3);
    painter.drawLine(w - 3, c + 1, w - 3, h - 3);

    if (!m_title.isEmpty()) {
        // The margin is kept on both sides: a box 100 wide with margin 10 leaves 80, so a title of
        // 95 is elided.
        const int room = w - 2 * m;
        const QString text = room < tw ? metrics.elidedText(m_title, Qt::ElideRight, room) : m_title;
        painter.fillRect(QRect(m - 2, 2, metrics.horizontalAdvance(text) + 4, fh + 4), m_backgroundColor);
        painter.setFont(m_titleFont);
        painter.setPen(pen(m_titleColor));
        painter.drawText(m, metrics.ascent() + 4, text);
    }

    // Painted last, so that the translucent grey also covers the frame and title.
    if (!isEnabled())
        painter.fillRect(rect(), QColor(128, 128, 128, 80));
}

void CustomGroupBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!layout())
        return;
    const int top = titleBandHeight();
    // In a box no taller than the band nothing is left for the layout, which then keeps its
    // geometry.
    const int layoutHeight = height() - top;
    if (layoutHeight > 0 && width() > 0)
        layout()->setGeometry(QRect(0, top, width(), layoutHeight));
}

void CustomGroupBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

CustomGroupBox *CustomGroupBox::dark(const QString &title)
{
    // The box has no parent yet, so the caller owns it until it is given one.
    auto *box = new CustomGroupBox(title);
    const DarkStyle::GroupBoxColours colours = DarkStyle::groupBox();
    box->setBackgroundColor(colours.background);
    box->setTitleColor(colours.title);
    box->setBorderColor(colours.border);
    return box;
}
