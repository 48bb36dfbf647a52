/*
 * A QPainter opened on the device sends its drawing calls to the engine the device owns, which
 * turns them into a list that tests read through operations(). Pen and brush arrive separately
 * through updateState() and are kept until the next change, so every shape is stored with the
 * latest pair. Starting another painter does not empty the list; its shapes are appended after the
 * earlier ones.
 */
#pragma once

// A paint device that draws nothing and records what was drawn: each shape or text with the pen
// and brush in force, so a test can ask for frames, glyph lines, badges and captions by their
// colours and texts rather than by pixels.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>
#include <QVector>

// rect is filled for every kind, but line stays null except for Line, and text stays empty except
// for Text.
struct RecordedOperation
{
    enum Kind { Rect, Line, Path, Ellipse, Polygon, Points, Text, Pixmap };
    Kind kind;
    QPen pen;
    QBrush brush;
    QRectF rect;
    QLineF line;
    QString text;
};

class RecordingPaintEngine : public QPaintEngine
{
public:
    RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &state) override
    {
        // The state carries flags for what changed, so a pen or brush not flagged keeps its
        // earlier value. Transform, clip and opacity are not read, so rectangles stay in the
        // coordinates the engine receives.
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
    }

    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            record(RecordedOperation::Rect, rects[i]);
    }
    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            record(RecordedOperation::Rect, QRectF(rects[i]));
    }
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            // The rectangle runs from p1 to p2 without being normalized: a line from (10, 5) to
            // (2, 5) gets width -8. The line field keeps the exact end points.
            RecordedOperation &op = record(RecordedOperation::Line, QRectF(lines[i].p1(), lines[i].p2()));
            op.line = lines[i];
        }
    }
    void drawLines(const QLine *lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            RecordedOperation &op = record(RecordedOperation::Line, QRectF(lines[i].p1(), lines[i].p2()));
            op.line = QLineF(lines[i]);
        }
    }
    void drawEllipse(const QRectF &rect) override { record(RecordedOperation::Ellipse, rect); }
    void drawEllipse(const QRect &rect) override { record(RecordedOperation::Ellipse, QRectF(rect)); }
    void drawPath(const QPainterPath &path) override { record(RecordedOperation::Path, path.boundingRect()); }
    void drawPoints(const QPointF *points, int count) override
    {
        for (int i = 0; i < count; ++i)
            record(RecordedOperation::Points, QRectF(points[i], QSizeF()));
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
    {
        // Only the bounds are kept; the vertices are dropped, and open polylines and filled
        // polygons both become Polygon.
        record(RecordedOperation::Polygon, QPolygonF(QVector<QPointF>(points, points + count)).boundingRect());
    }
    void drawPixmap(const QRectF &rect, const QPixmap &, const QRectF &) override { record(RecordedOperation::Pixmap, rect); }
    void drawTextItem(const QPointF &p, const QTextItem &textItem) override
    {
        // The text's baseline origin becomes the top left: p (10, 50), width 40 and ascent 12 give
        // a rectangle from (10, 50) to (50, 62).
        RecordedOperation &op = record(RecordedOperation::Text, QRectF(p, QSizeF(textItem.width(), textItem.ascent())));
        op.text = textItem.text();
    }

    QVector<RecordedOperation> operations;

private:
    // The reference points into the vector and holds only until the next append, so callers fill
    // in line or text at once.
    RecordedOperation &record(RecordedOperation::Kind kind, const QRectF &rect)
    {
        operations.append(RecordedOperation{kind, m_pen, m_brush, rect, QLineF(), QString()});
        return operations.last();
    }

    QPen m_pen;
    QBrush m_brush;
};

class RecordingPaintDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QVector<RecordedOperation> &operations() { return m_engine.operations; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmWidthMM:
        case PdmHeightMM:
            // Matches 1000 pixels at 96 dpi: 1000 / 96 * 25.4 is about 264.6 mm, cut to 264.
            return 264;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    // Mutable because paintEngine() is const yet must hand out a modifiable engine.
    mutable RecordingPaintEngine m_engine;
};
