#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The 40-pixel bar at the top of the frameless window: logo, title, the skin button and the
// minimise, maximise and close buttons, over the window skin (a solid colour, a two-colour
// gradient or an image, at an opacity). Its text is dark or white by the brightness of that
// background. Dragging it moves the window, double-clicking it toggles maximisation; it only
// emits signals, the window decides what they do.
class CustomTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit CustomTitleBar(QWidget *parent);

    void setTitle(const QString &text);
    void setLogo(const QPixmap &pixmap);
    void setMaximized(bool maximized);
    void setBackgroundColor(const QColor &color);
    void setGradient(const QColor &start, const QColor &end, bool horizontal);
    // A path that does not load leaves the bar on its last solid colour.
    void setBackgroundImage(const QString &path);
    // value is already clamped to 0..100 by the caller.
    void setBackgroundOpacity(int value);
    void updateButtonStyles();

    // The text colour for a background whose reference colour is this: "#1e1e1e" on a bright
    // one (luminance above one half), else "#ffffff".
    static QString textColorFor(const QColor &reference);
    // The colour that decides the text colour in the current background mode.
    QColor referenceColor() const;

    QString title() const;
    QPushButton *skinButton() const { return m_skinButton; }
    QPushButton *minimizeButton() const { return m_minimizeButton; }
    QPushButton *maximizeButton() const { return m_maximizeButton; }
    QPushButton *closeButton() const { return m_closeButton; }
    QLabel *titleLabel() const { return m_titleLabel; }
    bool isDragging() const { return m_isDragging; }
    bool usesImage() const { return m_useImage && !m_backgroundPixmap.isNull(); }
    bool usesGradient() const { return m_useGradient; }

signals:
    void minimizeClicked();
    void maximizeClicked();
    void closeClicked();
    void skinButtonClicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setupUi();
    // Whether pos lies on one of the four buttons, their edges included.
    bool isOnButton(const QPoint &pos) const;

    QLabel *m_logoLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_skinButton = nullptr;
    QPushButton *m_minimizeButton = nullptr;
    QPushButton *m_maximizeButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    bool m_isMaximized = false;
    bool m_isDragging = false;
    QPoint m_dragOffset;
    QColor m_backgroundColor{45, 45, 48};
    QColor m_gradientStart{45, 45, 48};
    QColor m_gradientEnd{30, 30, 33};
    QString m_backgroundImagePath;
    QPixmap m_backgroundPixmap;
    int m_opacity = 100;
    bool m_useGradient = false;
    bool m_useImage = false;
    bool m_horizontalGradient = true;
};
