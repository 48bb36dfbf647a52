/*
 * Draws the window's title bar and turns mouse input into signals and window moves. The background
 * setters choose one of three modes through two flags, then restyle the text and request a
 * repaint; referenceColor() and paintEvent() read the same flags, so text and background stay
 * matched. Dragging runs from press through move to release and shares m_isDragging and
 * m_dragOffset. The bar does not find out for itself whether the window is maximised: its owner
 * has to report that through setMaximized().
 */
#include "CustomTitleBar.h"

#include "DarkStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// In these templates %1 is the text colour and the names in braces are palette entries for
// DarkStyle::sheet(). updateButtonStyles() applies sheet() first and fills %1 afterwards.
const char skinButtonStyle[] =
    "QPushButton {    color: %1;    font-size: 14px;    font-weight: normal;    border: none;    background: "
    "transparent;"
    "    padding: 0 8px; } QPushButton:hover {    background: {titleButtonHover}; } QPushButton:pressed {"
    "    background: {titleButtonPressed}; }";
const char windowButtonStyle[] =
    "QPushButton {    color: %1;    font-size: 16px;    font-weight: normal;    border: none;    background: "
    "transparent;"
    " } QPushButton:hover {    background: {windowButtonHover}; } QPushButton:pressed {    background: "
    "{windowButtonPressed}; }";
const char closeButtonStyle[] = "QPushButton {    color: %1;    font-size: 16px;    font-weight: normal;    "
                                "border: none;    background: transparent;"
                                " } QPushButton:hover {    background: {closeButtonHover};    color: "
                                "{white}; } QPushButton:pressed {    background: {closeButtonPressed};"
                                "    color: {white}; }";
const char titleStyle[] = "color: %1; font-size: 15px; font-weight: 500;";

// One row of the button table in setupUi(). The pointers to members let a single loop both store
// the new button in its field and connect it to its signal.
struct TitleButton
{
    QPushButton *CustomTitleBar::*field;
    QSize size;
    const char *toolTip;
    const char *text;
    void (CustomTitleBar::*signal)();
};

} // namespace

CustomTitleBar::CustomTitleBar(QWidget *parent) : QWidget(parent)
{
    setupUi();
    setFixedHeight(40);
    setAttribute(Qt::WA_StyledBackground, true);
}

void CustomTitleBar::setupUi()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 0, 0);
    layout->setSpacing(0);

    m_logoLabel = new QLabel(this);
    m_logoLabel->setFixedSize(24, 24);
    // A logo of any size is stretched or shrunk to the 24 by 24 label.
    m_logoLabel->setScaledContents(true);
    layout->addWidget(m_logoLabel, 0);
    layout->addSpacing(8);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setStyleSheet(
        QString::fromLatin1(titleStyle).arg(DarkStyle::colour(QStringLiteral("white")).name()));
    layout->addWidget(m_titleLabel);
    // The stretch takes up the spare width and so keeps the buttons at the right edge.
    layout->addStretch();

    // The order of the rows is the order on screen, from left to right.
    const TitleButton buttons[] = {
        {&CustomTitleBar::m_skinButton, QSize(50, 40), "换肤", "换肤", &CustomTitleBar::skinButtonClicked},
        {&CustomTitleBar::m_minimizeButton, QSize(46, 40), "最小化", "\u2014", &CustomTitleBar::minimizeClicked},
        {&CustomTitleBar::m_maximizeButton, QSize(46, 40), "最大化", "\u2610", &CustomTitleBar::maximizeClicked},
        {&CustomTitleBar::m_closeButton, QSize(46, 40), "关闭", "\u00d7", &CustomTitleBar::closeClicked},
    };
    for (const TitleButton &spec : buttons) {
        auto *button = new QPushButton(this);
        button->setFixedSize(spec.size);
        button->setToolTip(QString::fromUtf8(spec.toolTip));
        button->setText(QString::fromUtf8(spec.text));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, spec.signal);
        layout->addWidget(button);
        this->*spec.field = button;
    }
    // Has to follow the loop, because it dereferences all four button pointers.
    updateButtonStyles();
}

void CustomTitleBar::setTitle(const QString &text)
{
    m_titleLabel->setText(text);
}

QString CustomTitleBar::title() const
{
    return m_titleLabel->text();
}

void CustomTitleBar::setLogo(const QPixmap &pixmap)
{
    m_logoLabel->setPixmap(pixmap);
}

void CustomTitleBar::setMaximized(bool maximized)
{
    // Besides choosing the symbol and tooltip, this flag makes the next drag restore the window
    // first, so it must be kept in step with the window's real state.
    m_isMaximized = maximized;
    m_maximizeButton->setText(maximized ? QStringLiteral("\u2752") : QStringLiteral("\u2610"));
    m_maximizeButton->setToolTip(maximized ? QStringLiteral("还原") : QStringLiteral("最大化"));
}

void CustomTitleBar::setBackgroundColor(const QColor &color)
{
    // The solid colour is kept while a gradient or picture is shown, and becomes the background
    // again when a later picture fails to load.
    m_backgroundColor = color;
    m_useGradient = false;
    m_useImage = false;
    updateButtonStyles();
    update();
}

void CustomTitleBar::setGradient(const QColor &start, const QColor &end, bool horizontal)
{
    m_gradientStart = start;
    m_gradientEnd = end;
    m_horizontalGradient = horizontal;
    m_useGradient = true;
    m_useImage = false;
    updateButtonStyles();
    update();
}

void CustomTitleBar::setBackgroundImage(const QString &path)
{
    m_backgroundImagePath = path;
    // Loading here rather than in paintEvent() spares a disk read on each repaint. A null pixmap
    // leaves both mode flags false, which selects the solid colour.
    m_backgroundPixmap = QPixmap(path);
    m_useGradient = false;
    m_useImage = !m_backgroundPixmap.isNull();
    updateButtonStyles();
    update();
}

void CustomTitleBar::setBackgroundOpacity(int value)
{
    m_opacity = value;
    update();
}

QColor CustomTitleBar::referenceColor() const
{
    // A picture has no single colour to measure, so a fixed one stands for it; a gradient is
    // judged by its start colour alone.
    if (usesImage())
        return DarkStyle::colour(QStringLiteral("titleEdge"));
    return m_useGradient ? m_gradientStart : m_backgroundColor;
}

QString CustomTitleBar::textColorFor(const QColor &reference)
{
    // The weights follow the eye's sensitivity, green counting most. The default background (45,
    // 45, 48) gives 45.3 / 255, about 0.18, and so white text; a grey of 200 gives 0.78 and the
    // dark text. Exactly one half still counts as dark.
    const double luminance = (0.299 * reference.red() + 0.587 * reference.green() + 0.114 * reference.blue()) / 255.0;
    return DarkStyle::colour(QLatin1String(luminance > 0.5 ? "titleTextOnLight" : "white")).name();
}

void CustomTitleBar::updateButtonStyles()
{
    // Computed once, so that the title and the four buttons share one colour. Each change of
    // background has to come through here, since the colour is baked into the style sheets.
    const QString text = textColorFor(referenceColor());
    m_skinButton->setStyleSheet(DarkStyle::sheet(QString::fromLatin1(skinButtonStyle)).arg(text));
    m_minimizeButton->setStyleSheet(DarkStyle::sheet(QString::fromLatin1(windowButtonStyle)).arg(text));
    m_maximizeButton->setStyleSheet(DarkStyle::sheet(QString::fromLatin1(windowButtonStyle)).arg(text));
    m_closeButton->setStyleSheet(DarkStyle::sheet(QString::fromLatin1(closeButtonStyle)).arg(text));
    m_titleLabel->setStyleSheet(QString::fromLatin1(titleStyle).arg(text));
}

void CustomTitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const qreal opacity = m_opacity / 100.0;
    painter.setOpacity(opacity);
    const QRect area = rect();
    if (usesImage()) {
        const QPixmap scaled =
            m_backgroundPixmap.scaled(area.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // Cuts the middle out of a picture scaled to cover the bar. On a bar of 1000 by 40, a
        // picture of 2000 by 1000 becomes 1000 by 500, and the cut starts at y = (500 - 40) / 2 =
        // 230.
        const QRect source((scaled.width() - area.width()) / 2, (scaled.height() - area.height()) / 2, area.width(),
                           area.height());
        painter.drawPixmap(area, scaled, source);
        // A veil keeps the white text readable on any picture.
        painter.setOpacity(0.3);
        // setOpacity() replaces the earlier value rather than multiplying it, so the veil has the
        // same strength whatever the skin's opacity.
        painter.fillRect(area, DarkStyle::colour(QStringLiteral("pictureVeil")));
        painter.setOpacity(opacity);
    } else if (m_useGradient) {
        QLinearGradient gradient(0, 0, m_horizontalGradient ? width() : 0, m_horizontalGradient ? 0 : height());
        gradient.setColorAt(0, m_gradientStart);
        gradient.setColorAt(1, m_gradientEnd);
        painter.fillRect(area, gradient);
    } else {
        painter.fillRect(area, m_backgroundColor);
    }
    // The dividing line along the bottom row stays fully opaque on a translucent skin.
    painter.setOpacity(1.0);
    painter.setPen(DarkStyle::colour(QStringLiteral("titleEdge")));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

bool CustomTitleBar::isOnButton(const QPoint &pos) const
{
    for (const QPushButton *button : {m_skinButton, m_minimizeButton, m_maximizeButton, m_closeButton}) {
        // geometry() is relative to the bar, as are the positions in its mouse events, so no
        // mapping is needed.
        if (button->geometry().contains(pos))
            return true;
    }
    return false;
}

void CustomTitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !isOnButton(event->pos())) {
        m_isDragging = true;
        // The offset is taken from the frame's corner because move() also positions the frame; the
        // window then does not jump on the first move. A bar that is itself the top-level window
        // is not dragged.
        if (QWidget *top = window(); top && top != this)
            m_dragOffset = event->globalPos() - top->frameGeometry().topLeft();
    }
    QWidget::mousePressEvent(event);
}

void CustomTitleBar::mouseMoveEvent(QMouseEvent *event)
{
    QWidget *top = window();
    // The button state is tested again, so the window stops following the cursor if the release
    // never reached this widget.
    if (m_isDragging && (event->buttons() & Qt::LeftButton) && top && top != this) {
        if (m_isMaximized) {
            // The window restores itself synchronously; it then sits under the cursor by the
            // middle of its width and of the bar.
            emit maximizeClicked();
            // The offset from the press belongs to the maximised window and would misplace the
            // smaller one. If it restores to a width of 1200, the offset is (600, 20), so a cursor
            // at (900, 30) puts the corner at (300, 10). The signal's handler must also have
            // called setMaximized(false) by now, or the next move emits the signal again.
            m_dragOffset = QPoint(top->width() / 2, height() / 2);
        }
        top->move(event->globalPos() - m_dragOffset);
    }
    QWidget::mouseMoveEvent(event);
}

void CustomTitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    m_isDragging = false;
    QWidget::mouseReleaseEvent(event);
}

void CustomTitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !isOnButton(event->pos()))
        emit doubleClicked();
    // The base class passes a double click on to mousePressEvent(), so a drag can begin here too.
    // Its offset is measured after directly connected handlers of doubleClicked() have run, hence
    // from the window's new position.
    QWidget::mouseDoubleClickEvent(event);
}
