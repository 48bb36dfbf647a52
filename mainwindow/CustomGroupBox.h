#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// The environment's own group box: an etched frame with the title set into its top edge, in
// colours and a font given as properties; its layout starts below the title band. The dialogs
// use it instead of QGroupBox so that the dark theme can restyle every box alike.
class CustomGroupBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QFont titleFont READ titleFont WRITE setTitleFont)
    Q_PROPERTY(QColor titleColor READ titleColor WRITE setTitleColor)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(int titleMargin READ titleMargin WRITE setTitleMargin)

public:
    explicit CustomGroupBox(const QString &title, QWidget *parent = nullptr);
    // A box in the colours of the window's dark dialogs, whose labels are light.
    static CustomGroupBox *dark(const QString &title);

    QString title() const { return m_title; }
    QFont titleFont() const { return m_titleFont; }
    QColor titleColor() const { return m_titleColor; }
    QColor borderColor() const { return m_borderColor; }
    QColor backgroundColor() const { return m_backgroundColor; }
    int titleMargin() const { return m_titleMargin; }
    // The y of the frame's top line: half the title font's height plus 4.
    int frameTop() const { return m_frameTop; }

    void setTitle(const QString &title);
    void setTitleFont(const QFont &font);
    void setTitleColor(const QColor &color);
    void setBorderColor(const QColor &color);
    void setBackgroundColor(const QColor &color);
    void setTitleMargin(int margin);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void initDefaults();
    void updateTitleRect();
    // The height of the band above the layout.
    int titleBandHeight() const;

    QString m_title;
    QFont m_titleFont;
    QColor m_titleColor;
    QColor m_borderColor;
    QColor m_backgroundColor;
    int m_titleMargin = 10;
    int m_frameTop = 0;
};
