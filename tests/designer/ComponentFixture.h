#pragma once

// Helpers of the designer tests: a scene that owns the components, pictures of a component as the
// canvas's view would paint it, and a paint device that records what a paint drew.

#include "ComponentWidget.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextItem>

namespace ComponentFixture {

// Makes a component of a kind in the scene, which owns it.
inline ComponentWidget *make(QGraphicsScene &scene, NQ::ComponentType type)
{
    ComponentWidget *component = ComponentWidget::create(type);
    if (component)
        scene.addItem(component);
    return component;
}

// The painter state the canvas's view hands every item: no brush, a black 1-pixel pen, the view's
// font and antialiasing of shapes and text.
inline void prepareViewPainter(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
}

inline void paintComponent(ComponentWidget *component, QPainter &painter)
{
    prepareViewPainter(painter);
    QStyleOptionGraphicsItem option;
    option.rect = component->boundingRect().toRect();
    component->paint(&painter, &option, nullptr);
}

// The component painted on white, at its own size plus margin on every side.
inline QImage render(ComponentWidget *component, int margin = 0)
{
    const QSize size = component->size().toSize() + QSize(2 * margin, 2 * margin);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(margin, margin);
    paintComponent(component, painter);
    painter.end();
    return image;
}

// One thing a paint drew, in the item's coordinates, with the pen and brush it was drawn with.
struct Drawn
{
    enum Kind { Line, Rect, Ellipse, Path, Polygon, Text, Picture };
    Kind kind;
    QLineF line;
    QRectF rect;  // bounds of a rectangle, ellipse, path, polygon or picture
    QPointF point;  // the baseline start of a text
    QString text;
    QPen pen;
    QBrush brush;
};

class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    QList<Drawn> drawn;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
    }
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(Drawn::Line, [&](Drawn &d) { d.line = m_transform.map(lines[i]); });
    }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(Drawn::Rect, [&](Drawn &d) { d.rect = m_transform.mapRect(rects[i]); });
    }
    void drawEllipse(const QRectF &rect) override
    {
        add(Drawn::Ellipse, [&](Drawn &d) { d.rect = m_transform.mapRect(rect); });
    }
    void drawPath(const QPainterPath &path) override
    {
        add(Drawn::Path, [&](Drawn &d) { d.rect = m_transform.map(path).boundingRect(); });
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << points[i];
        add(Drawn::Polygon, [&](Drawn &d) { d.rect = m_transform.map(polygon).boundingRect(); });
    }
    void drawTextItem(const QPointF &point, const QTextItem &item) override
    {
        add(Drawn::Text, [&](Drawn &d) {
            d.point = m_transform.map(point);
            d.text = item.text();
        });
    }
    void drawPixmap(const QRectF &rect, const QPixmap &, const QRectF &) override
    {
        add(Drawn::Picture, [&](Drawn &d) { d.rect = m_transform.mapRect(rect); });
    }
    void drawImage(const QRectF &rect, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        add(Drawn::Picture, [&](Drawn &d) { d.rect = m_transform.mapRect(rect); });
    }

private:
    template <typename Fill>
    void add(Drawn::Kind kind, Fill fill)
    {
        Drawn d{kind, {}, {}, {}, {}, m_pen, m_brush};
        fill(d);
        drawn.append(d);
    }

    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
};

class RecordingDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QList<Drawn> drawn() const { return m_engine.drawn; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 2000 * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable RecordingEngine m_engine;
};

// What one paint of the component drew.
inline QList<Drawn> record(ComponentWidget *component)
{
    RecordingDevice device;
    QPainter painter(&device);
    paintComponent(component, painter);
    painter.end();
    return device.drawn();
}

inline QList<Drawn> only(const QList<Drawn> &drawn, Drawn::Kind kind)
{
    QList<Drawn> result;
    for (const Drawn &d : drawn) {
        if (d.kind == kind)
            result.append(d);
    }
    return result;
}

} // namespace ComponentFixture
