/*
 * Checks what items paint, in two ways that complement each other. render() paints an item into an
 * image whose pixels PROBE compares with expected colours, while record() paints it through an
 * engine that draws nothing and lists texts and lines, which gives exact fonts, origins and pen
 * widths. Both call paint() with neither option nor widget, so the look has to come from the
 * item's own state. Tests set that state through properties, the canvas or the mouse and then
 * paint again, because an image or a list keeps the look of the moment it was taken.
 */
#include "NQWinComponents.h"
#include "NqwinTestSupport.h"

#include <QGraphicsScene>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

namespace {

// Everything a paint drew, as a recording engine sees it: text with its font and origin, and
// lines with their pen.
struct Recorded
{
    enum Kind { Text, Line } kind;
    QString text;
    QFont font;
    // Start of a line or origin of a text, already mapped through the painter's transform.
    // record() adds no shift of its own, so these are item coordinates.
    QPointF p1;
    QPointF p2;
    QColor colour;
    // Pen width of a line; a text leaves it at 0 and p2 at its default.
    qreal width = 0;
};

class RecordingEngine : public QPaintEngine
{
public:
    // Claiming all features makes QPainter pass its calls on as they are and not emulate what an
    // engine lacks. The transform then arrives as state, and the engine has to apply it to the
    // points itself.
    RecordingEngine() : QPaintEngine(AllFeatures) {}
    // QPainter becomes active only if this returns true.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        // Only the parts flagged as dirty have changed, so the last pen and transform are kept for
        // the drawing calls that follow.
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    // Rectangles and ellipses reach one of these two through the base class and are dropped here;
    // filled shapes are checked by pixel through render().
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawLines(const QLineF *lines, int count) override
    {
        // Lines with whole-number coordinates arrive here too, since the base class converts them
        // to QLineF.
        for (int i = 0; i < count; ++i)
            records.append({Recorded::Line, {}, {}, m_transform.map(lines[i].p1()), m_transform.map(lines[i].p2()),
                            m_pen.color(), m_pen.widthF()});
    }
    void drawTextItem(const QPointF &point, const QTextItem &item) override
    {
        // Text is drawn in the pen's colour, so the current pen supplies it.
        records.append({Recorded::Text, item.text(), item.font(), m_transform.map(point), {}, m_pen.color(), 0});
    }
    Type type() const override { return User; }

    QList<Recorded> records;

private:
    QPen m_pen;
    QTransform m_transform;
};

class RecordingDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 2000;
        case PdmHeight:
            return 2000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            // Point sizes turn into pixels through this value: at 96, a font of 12 points is 16
            // pixels. A fixed value keeps text positions independent of the screen.
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt reads this metric as the ratio times a fixed scale and divides it again; a plain
            // 1 would come out as a ratio close to 0.
            return 1 * QPaintDevice::devicePixelRatioFScale();
        default:
            return QPaintDevice::metric(metric);
        }
    }
    // paintEngine() is const but has to hand out a pointer through which the engine can be
    // changed, hence mutable. record() reads the list from it once painting is over.
    mutable RecordingEngine engine;
};

QList<Recorded> record(NQWinComponentWidget *item)
{
    RecordingDevice device;
    {
        // The inner block ends the painter before the device is destroyed, as a paint device must
        // outlive the painter working on it.
        QPainter painter(&device);
        item->paint(&painter, nullptr, nullptr);
    }
    return device.engine.records;
}

// Returns null if the text was not drawn. The pointer refers into the list passed in, so the list
// has to outlive it: a temporary from record() lasts only to the end of the statement, and tests
// that use a result later keep the list in a variable.
const Recorded *textRecord(const QList<Recorded> &records, const QString &text)
{
    // Font fallback splits a text into runs (Latin, CJK, emoji): a text is found when consecutive
    // runs spell it; its record is the first run's.
    for (int i = 0; i < records.size(); ++i) {
        QString spelled;
        // Joins runs from i onwards: "NQ" followed by "窗口" is found as "NQ窗口". A line drawn in
        // between ends the chain.
        for (int j = i; j < records.size() && records.at(j).kind == Recorded::Text; ++j) {
            spelled += records.at(j).text;
            if (spelled == text)
                return &records.at(i);
            // What is no longer a beginning of the text cannot grow into it, so the search goes on
            // from the next record.
            if (!text.startsWith(spelled))
                break;
        }
    }
    return nullptr;
}

// The item painted over opaque black, with a margin of 40 around it.
QImage render(NQWinComponentWidget *item)
{
    // The 80 is the margin on both sides; it leaves room for handles and tags painted outside the
    // item. translate() here and the 40 in pixel() have to match it.
    QImage image(int(item->size().width()) + 80, int(item->size().height()) + 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.translate(40, 40);
    item->paint(&painter, nullptr, nullptr);
    return image;
}

// Takes item coordinates; down to -40 they fall in the margin, as with y -9 for a name tag.
QColor pixel(const QImage &image, int x, int y)
{
    return image.pixelColor(x + 40, y + 40);
}

// Compares channel by channel and ignores alpha. The default of 2 allows for rounding and for
// gradients sampled a pixel away from their end.
bool near(const QColor &a, const QColor &b, int tolerance = 2)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QColor &c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// A macro, so that a failure reports the line of the probe and returns from the function that
// contains it. The image argument occurs twice in it, so PROBE(render(button), ...) may paint the
// button twice; painting must not change the item's state.
#define PROBE(image, x, y, expected)                                                                  \
    QVERIFY2(near(pixel(image, x, y), expected),                                                      \
             qPrintable(QStringLiteral("(%1,%2) is %3, expected %4")                                  \
                            .arg(x).arg(y).arg(describe(pixel(image, x, y)), describe(expected))))

// The colour expected when top is painted with the given alpha on an opaque under. For #007ACC at
// 200 over black: 122 * 200 / 255 = 95 and 204 * 200 / 255 = 160, so rgb(0,95,160). Whole-number
// division rounds down, which the tolerance of near() absorbs.
QColor over(const QColor &top, int alpha, const QColor &under)
{
    const auto mix = [&](int t, int u) { return (t * alpha + u * (255 - alpha)) / 255; };
    return QColor(mix(top.red(), under.red()), mix(top.green(), under.green()), mix(top.blue(), under.blue()));
}

} // namespace

class TestNqwinPainting : public QObject
{
    Q_OBJECT

private slots:
    void window()
    {
        NQWinWindow window;
        window.setComponentProperty(QStringLiteral("text"), QStringLiteral("演示窗口"));
        const QImage image = render(&window);
        PROBE(image, 100, 400, QColor(0x20, 0x20, 0x20));
        // The title bar is shaded from top to bottom: the lighter tone at y 1 has turned into the
        // plain titleBarColor by y 38.
        PROBE(image, 100, 38, QColor(0x2d, 0x2d, 0x30));
        PROBE(image, 100, 1, QColor(0x2d, 0x2d, 0x30).lighter(112));
        // Because of that shading, the untinted colour is read from the same row, y 30, at x 506.
        // At x 598, within the last 46 of the width, the red at alpha 40 lies over it.
        const QColor under = pixel(image, 640 - 138 + 4, 30);
        PROBE(image, 640 - 46 + 4, 30, over(QColor(196, 43, 28), 40, under));

        const QList<Recorded> records = record(&window);
        const Recorded *icon = textRecord(records, QStringLiteral("NQ"));
        QVERIFY(icon);
        QCOMPARE(icon->font.family(), QStringLiteral("Consolas"));
        QCOMPARE(icon->font.pointSize(), 7);
        QCOMPARE(icon->font.weight(), int(QFont::Bold));
        const Recorded *title = textRecord(records, QStringLiteral("演示窗口"));
        QVERIFY(title);
        QCOMPARE(title->font.family(), QStringLiteral("Microsoft YaHei UI"));
        QCOMPARE(title->font.pointSize(), 10);
        QCOMPARE(title->p1.x(), 30.0);
        const Recorded *hint = textRecord(records, QStringLiteral("拖放组件到此处"));
        QVERIFY(hint);
        QCOMPARE(hint->font.pointSize(), 11);
        QCOMPARE(hint->colour, QColor(80, 80, 80));
        // The drop hint is painted at 640 by 480 but left out at 200 by 150.
        window.resize(200, 150);
        QVERIFY(!textRecord(record(&window), QStringLiteral("拖放组件到此处")));
    }

    void buttonStates()
    {
        NQWinDesignCanvas canvas;
        showCanvas(&canvas);
        NQWinComponentWidget *button = canvas.addComponent(NQWin::Button, QPointF(100, 100), true);
        const int middle = 16;
        // Takes one button through idle, hovered and pressed, painting it in each state. A failing
        // check returns from this lambda only, so the test still goes on to the next call.
        const auto states = [&](const QColor &normal, const QColor &hovered, const QColor &pressed) {
            // Moves the mouse off the button first; otherwise the second call would start hovered,
            // where the first one ended.
            CanvasMouse(&canvas).hover(QPointF(0, 0));
            // x 90 is to the right of the caption, which starts at 0, and short of the right
            // handle, which starts at 96.5 once a press has selected the button.
            PROBE(render(button), 90, middle, normal);
            const QList<Recorded> idle = record(button);
            CanvasMouse(&canvas).hover(at(button, QPointF(50, 16)));
            QVERIFY(button->isHovered());
            PROBE(render(button), 90, middle, hovered);
            CanvasMouse mouse(&canvas);
            mouse.press(at(button, QPointF(50, 16)));
            QVERIFY(button->isPressed());
            PROBE(render(button), 90, middle, pressed);
            // Recorded while the press lasts. The selected button now also has a name tag with the
            // same text; textRecord returns the first match, so the caption has to be painted
            // before the tag for the comparisons below to hold.
            const QList<Recorded> down = record(button);
            mouse.release(at(button, QPointF(50, 16)));
            const Recorded *before = textRecord(idle, QStringLiteral("按钮1"));
            const Recorded *after = textRecord(down, QStringLiteral("按钮1"));
            QVERIFY(before && after);
            QCOMPARE(after->p1 - before->p1, QPointF(1, 1));
            QCOMPARE(before->p1.x(), 0.0);
            QCOMPARE(before->font.pointSize(), 12);
            QCOMPARE(before->font.family(), QStringLiteral("Microsoft YaHei UI"));
            QCOMPARE(before->colour, QColor(Qt::white));
        };
        const QColor accent(0x00, 0x7A, 0xCC);
        states(accent, accent.lighter(108), accent.darker(115));
        // This text is not a colour, so the button falls back to its default blue. Hovered and
        // pressed then use fixed colours, not ones derived with lighter() and darker().
        button->setComponentProperty(QStringLiteral("backColor"), QStringLiteral("zzz"));
        states(accent, QColor(0x1C, 0x97, 0xEA), QColor(0x00, 0x5C, 0x9A));
    }

    void labels()
    {
        NQWinLabel label;
        label.resize(400, 200);
        // A new label: no background, text at x 4.
        PROBE(render(&label), 300, 100, QColor(Qt::black));
        QCOMPARE(textRecord(record(&label), QStringLiteral("标签"))->p1.x(), 4.0);

        // A preset brings its own direction: although gradientDirection says vertical, the colours
        // run from left to right. The samples lie near the ends; red goes from 65 to 255 over 400
        // pixels, about half a step per pixel, so they stay within the tolerance of 2.
        label.setComponentProperty(QStringLiteral("gradientPreset"), QStringLiteral("蓝白渐变（水平）"));
        label.setComponentProperty(QStringLiteral("gradientDirection"), QStringLiteral("垂直"));
        QImage image = render(&label);
        PROBE(image, 1, 100, QColor(0x41, 0x69, 0xE1));
        PROBE(image, 398, 100, QColor(Qt::white));
        label.setComponentProperty(QStringLiteral("gradientPreset"), QStringLiteral("蓝白渐变（垂直）"));
        image = render(&label);
        PROBE(image, 300, 1, QColor(0x41, 0x69, 0xE1));
        PROBE(image, 300, 198, QColor(Qt::white));

        // Without a preset, gradientDirection counts. With backColor2 set alone, the gradient
        // starts from the dark grey rgb(48,48,48) and ends in red.
        label.setComponentProperty(QStringLiteral("gradientPreset"), QStringLiteral("无"));
        label.setComponentProperty(QStringLiteral("gradientDirection"), QStringLiteral("水平"));
        label.setComponentProperty(QStringLiteral("backColor2"), QStringLiteral("red"));
        image = render(&label);
        PROBE(image, 1, 100, QColor(48, 48, 48));
        PROBE(image, 398, 100, QColor(Qt::red));

        label.setComponentProperty(QStringLiteral("padding"), 5);
        label.setComponentProperty(QStringLiteral("verticalAlign"), QStringLiteral("上"));
        const QList<Recorded> padded = record(&label);
        const Recorded *text = textRecord(padded, QStringLiteral("标签"));
        QVERIFY(text);
        // The padding adds to the inset of 4: 4 + 5 = 9.
        QCOMPARE(text->p1.x(), 9.0);
        // Only a range for y, since a text's origin lies on its baseline and so depends on the
        // ascent of the font in use.
        QVERIFY(text->p1.y() > 7 && text->p1.y() < 7 + 30);
    }

    void textBoxes()
    {
        NQWinDesignCanvas canvas;
        NQWinComponentWidget *box = canvas.addComponent(NQWin::TextBox, QPointF(100, 100), true);
        const int w = 160;
        const int h = 28;
        QImage image = render(box);
        PROBE(image, w - 6, h / 2, QColor(0x33, 0x33, 0x37));
        PROBE(image, w / 2, h - 1, QColor(0x43, 0x43, 0x46));
        const QList<Recorded> empty = record(box);
        const Recorded *placeholder = textRecord(empty, QStringLiteral("请输入文本..."));
        QVERIFY(placeholder);
        QCOMPARE(placeholder->colour, QColor(0x80, 0x80, 0x80));
        QCOMPARE(placeholder->p1.x(), 8.0);

        box->setComponentProperty(QStringLiteral("text"), QStringLiteral("abc"));
        box->setComponentProperty(QStringLiteral("password"), true);
        // One mask character per character of the text: "abc" gives three bullets until
        // passwordChar names another one.
        QVERIFY(textRecord(record(box), QString(3, QChar(0x2022))));
        box->setComponentProperty(QStringLiteral("passwordChar"), QStringLiteral("*"));
        QVERIFY(textRecord(record(box), QStringLiteral("***")));

        canvas.selectComponent(box, false);
        image = render(box);
        PROBE(image, w / 2, h - 1, QColor(0x00, 0x7A, 0xCC));
        box->setComponentProperty(QStringLiteral("password"), false);
        // Far wider than the field, to check that the caret stays inside it: at most x 8 + (160 -
        // 16) = 152.
        box->setComponentProperty(QStringLiteral("text"), QString(80, QLatin1Char('W')));
        bool caret = false;
        for (const Recorded &r : record(box)) {
            // The caret is recognised by its pen width of 1.5, then checked to be upright and to
            // run from y 4 to 24.
            if (r.kind == Recorded::Line && r.width == 1.5) {
                caret = true;
                QCOMPARE(r.p1.x(), r.p2.x());
                QVERIFY(r.p1.x() <= 8 + (w - 16));
                QCOMPARE(r.p1.y(), 4.0);
                QCOMPARE(r.p2.y(), h - 4.0);
            }
        }
        // Without this check a box that paints no caret would pass, as the loop would compare
        // nothing.
        QVERIFY(caret);
    }

    void checkControls()
    {
        NQWinCheckBox check;
        const QColor mark(0xCC, 0xCC, 0xCC);
        PROBE(render(&check), 7, 13, QColor(0x2D, 0x2D, 0x30));
        // The two properties disagree on purpose: while threeState is off, checked decides and the
        // tick is painted.
        check.setComponentProperty(QStringLiteral("checked"), true);
        check.setComponentProperty(QStringLiteral("checkState"), QStringLiteral("未选中"));
        PROBE(render(&check), 7, 13, mark);
        check.setComponentProperty(QStringLiteral("threeState"), true);
        check.setComponentProperty(QStringLiteral("checkState"), QStringLiteral("不确定"));
        QImage image = render(&check);
        // Two points tell the marks apart: the tick covers (7, 13), while the undetermined mark
        // covers (8, 10) and leaves (7, 13) in the box's colour.
        PROBE(image, 8, 10, mark);
        PROBE(image, 7, 13, QColor(0x2D, 0x2D, 0x30));

        NQWinRadioButton radio;
        PROBE(render(&radio), 8, 10, QColor(0x2D, 0x2D, 0x30));
        radio.setComponentProperty(QStringLiteral("checked"), true);
        PROBE(render(&radio), 8, 10, mark);
        radio.setComponentProperty(QStringLiteral("checkAlign"), QStringLiteral("右侧"));
        // With the circle on the right, its centre moves from x 8 to 120 - 16 + 6 = 110.
        PROBE(render(&radio), 120 - 16 + 6, 10, mark);
    }

    void textAreaTracks_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("horizontal");
        QTest::newRow("默认") << QStringLiteral("默认（需要时自动显示）") << true << false;
        QTest::newRow("两者") << QStringLiteral("两者") << true << true;
        QTest::newRow("无") << QStringLiteral("无") << true << false;
        QTest::newRow("水平") << QStringLiteral("水平") << false << true;
        QTest::newRow("其他") << QStringLiteral("其他") << false << false;
    }

    void textAreaTracks()
    {
        QFETCH(QString, word);
        QFETCH(bool, vertical);
        QFETCH(bool, horizontal);
        NQWinTextArea area;
        area.setComponentProperty(QStringLiteral("scrollBars"), word);
        const QImage image = render(&area);
        // The track and the field, rgb(51,51,55), differ by only 3 in each channel, so these
        // probes work only with a tolerance below 3.
        const QColor track(48, 48, 52);
        const QColor field(0x33, 0x33, 0x37);
        // Six in from the right edge at x 194, and six up from the lower edge at y 74; each point
        // lies well away from the other track.
        PROBE(image, 200 - 6, 30, vertical ? track : field);
        PROBE(image, 100, 80 - 6, horizontal ? track : field);
    }

    void selectionDecorations()
    {
        NQWinDesignCanvas canvas;
        NQWinComponentWidget *button = canvas.addComponent(NQWin::Button, QPointF(100, 100), true);
        canvas.selectComponent(button, false);
        const QColor accent(0x00, 0x7A, 0xCC);
        QImage image = render(button);
        // Four of the eight handles: top left, top, bottom right and left.
        for (const QPointF &p : {QPointF(0, 0), QPointF(50, 0), QPointF(100, 32), QPointF(0, 16)})
            PROBE(image, int(p.x()), int(p.y()), accent);
        PROBE(image, 2, -9, over(accent, 200, Qt::black));
        QVERIFY(textRecord(record(button), QStringLiteral("按钮1")));
        bool small = false;
        // The caption has the same text as the name tag, so the tag is told apart by its size of 7
        // points.
        for (const Recorded &r : record(button))
            small = small || (r.kind == Recorded::Text && r.text == QStringLiteral("按钮1") && r.font.pointSize() == 7);
        QVERIFY(small);
        button->setLocked(true);
        // Locking turns the tag orange, still at alpha 200: over black that is rgb(156,94,15).
        PROBE(render(button), 2, -9, over(QColor(200, 120, 20), 200, Qt::black));
        QVERIFY(textRecord(record(button), QStringLiteral("🔒 按钮1")));

        NQWinComponentWidget *window = canvas.windowItem();
        canvas.selectComponent(window, false);
        image = render(window);
        PROBE(image, 320 - 2, 480, accent);    // bottom
        PROBE(image, 640, 240, accent);        // right
        PROBE(image, 640, 480, accent);        // bottom-right
        // Checked with a tolerance of 30, so that even a colour close to the accent counts as a
        // handle that should not be there.
        QVERIFY(!near(pixel(image, 320, -2), accent, 30));  // no top handle
        QVERIFY(!near(pixel(image, -2, 240), accent, 30));  // no left handle
        QVERIFY(!textRecord(record(window), QStringLiteral("主窗口")));
    }

    // Every kind in its states, as one picture to look at.
    void gallery()
    {
        NQWinDesignCanvas canvas;
        showCanvas(&canvas);
        const auto add = [&](int kind, QPointF p) { return canvas.addComponent(kind, p, true); };
        add(NQWin::Button, QPointF(20, 60));
        NQWinComponentWidget *hovered = add(NQWin::Button, QPointF(140, 60));
        NQWinComponentWidget *pressed = add(NQWin::Button, QPointF(260, 60));
        NQWinComponentWidget *custom = add(NQWin::Button, QPointF(380, 60));
        custom->setComponentProperty(QStringLiteral("backColor"), QStringLiteral("#2e7d32"));
        custom->setComponentProperty(QStringLiteral("textAlign"), QStringLiteral("居中"));
        custom->setComponentProperty(QStringLiteral("isDefault"), true);
        add(NQWin::Label, QPointF(20, 110));
        NQWinComponentWidget *gradient = add(NQWin::Label, QPointF(120, 110));
        gradient->setComponentProperty(QStringLiteral("gradientPreset"), QStringLiteral("蓝白渐变（水平）"));
        gradient->setComponentProperty(QStringLiteral("alignment"), QStringLiteral("居中"));
        canvas.setComponentGeometry(gradient, gradient->pos(), QSizeF(140, 30));
        NQWinComponentWidget *bordered = add(NQWin::Label, QPointF(280, 110));
        bordered->setComponentProperty(QStringLiteral("borderWidth"), 2);
        bordered->setComponentProperty(QStringLiteral("borderColor"), QStringLiteral("#ffb300"));
        bordered->setComponentProperty(QStringLiteral("borderRadius"), 6);
        bordered->setComponentProperty(QStringLiteral("textShadow"), true);
        canvas.setComponentGeometry(bordered, bordered->pos(), QSizeF(120, 30));
        add(NQWin::TextBox, QPointF(20, 160));
        NQWinComponentWidget *password = add(NQWin::TextBox, QPointF(200, 160));
        password->setComponentProperty(QStringLiteral("text"), QStringLiteral("secret"));
        password->setComponentProperty(QStringLiteral("password"), true);
        NQWinComponentWidget *typed = add(NQWin::TextBox, QPointF(380, 160));
        typed->setComponentProperty(QStringLiteral("text"), QStringLiteral("已输入的文字"));
        add(NQWin::CheckBox, QPointF(20, 210));
        add(NQWin::CheckBox, QPointF(150, 210))->setComponentProperty(QStringLiteral("checked"), true);
        NQWinComponentWidget *partial = add(NQWin::CheckBox, QPointF(280, 210));
        partial->setComponentProperty(QStringLiteral("threeState"), true);
        partial->setComponentProperty(QStringLiteral("checkState"), QStringLiteral("不确定"));
        add(NQWin::RadioButton, QPointF(20, 250));
        add(NQWin::RadioButton, QPointF(150, 250))->setComponentProperty(QStringLiteral("checked"), true);
        add(NQWin::TextArea, QPointF(20, 290));
        NQWinComponentWidget *both = add(NQWin::TextArea, QPointF(240, 290));
        both->setComponentProperty(QStringLiteral("scrollBars"), QStringLiteral("两者"));
        both->setComponentProperty(QStringLiteral("text"), QStringLiteral("多行文本的内容，自动换行显示在框内。"));
        NQWinComponentWidget *selected = add(NQWin::Button, QPointF(20, 400));
        NQWinComponentWidget *locked = add(NQWin::Label, QPointF(200, 400));
        locked->setLocked(true);
        NQWinComponentWidget *selectedBox = add(NQWin::TextBox, QPointF(320, 400));
        selectedBox->setComponentProperty(QStringLiteral("text"), QStringLiteral("光标"));

        CanvasMouse(&canvas).hover(at(hovered, QPointF(50, 16)));
        QVERIFY(hovered->isHovered());
        // The pressed look, painted while the press lasts (the press also selects it).
        CanvasMouse mouse(&canvas);
        mouse.press(at(pressed, QPointF(50, 16)));
        // Selecting more items with true while the button is held keeps the pressed one selected,
        // so one picture shows both.
        canvas.selectComponent(selected, true);
        canvas.selectComponent(locked, true);
        canvas.selectComponent(selectedBox, true);
        // The window of 640 by 480 with 10 around it. The image has the same size, so the scene is
        // painted without scaling.
        const QRectF area(0, 0, 660, 500);
        QImage image(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(30, 30, 30));
        {
            // Painting has to finish before the image is saved, hence the block. The empty target
            // rectangle stands for the whole image.
            QPainter painter(&image);
            canvas.designScene()->render(&painter, QRectF(), area);
        }
        mouse.release(at(pressed, QPointF(50, 16)));
        const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/nqwin_gallery.png");
        QVERIFY(image.save(file));
        qInfo("gallery: %s", qPrintable(file));
    }
};

// With Qt Widgets in use this creates a QApplication before the tests run, which the canvas and
// the fonts need.
QTEST_MAIN(TestNqwinPainting)
#include "tst_nqwinpainting.moc"
