// Element painting: colours probed in solid areas of a rendered image, and frames, glyph lines,
// badges and captions read from a recording paint engine.

#include "DuilibFixture.h"
#include "RecordingPaintDevice.h"

#include <QImage>
#include <QPainter>

using Ops = QVector<RecordedOperation>;

namespace {

// The caller owns the element until it is passed to record() or render(), which delete it. resize
// replaces the default size the type would start with.
DuilibComponentWidget *makeElement(int type, const QSizeF &size, const QMap<QString, QString> &attributes = {})
{
    auto *element = new DuilibComponentWidget(type, nullptr);
    element->resize(size);
    element->setAttributes(attributes);
    return element;
}

// Consumes the element: paints it once, deletes it and returns the operations in drawing order.
// The option and widget passed to paint are null, so the tests need painting that reads neither.
Ops record(DuilibComponentWidget *element)
{
    RecordingPaintDevice device;
    QPainter painter(&device);
    element->paint(&painter, nullptr, nullptr);
    painter.end();
    delete element;
    return device.operations();
}

QImage render(DuilibComponentWidget *element)
{
    // The image takes its size from the element, so this must come before the delete. The black
    // fill gives translucent colours a known ground and leaves unpainted pixels black.
    QImage image(element->size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    element->paint(&painter, nullptr, nullptr);
    painter.end();
    delete element;
    return image;
}

// Allows 2 per channel for rounding when colours are blended. Alpha is not compared.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
}

// A macro because QVERIFY2 returns from the function it stands in; inside a helper it would leave
// the helper and the test would go on. The image argument is evaluated more than once, so pass a
// variable.
#define COMPARE_PIXEL(image, x, y, expected)                                                                       \
    QVERIFY2(near(QColor((image).pixel((x), (y))), (expected)),                                                     \
             qPrintable(QStringLiteral("pixel (%1,%2) is %3").arg(x).arg(y).arg(QColor((image).pixel((x), (y))).name())))

QStringList texts(const Ops &ops)
{
    QStringList out;
    for (const RecordedOperation &op : ops) {
        if (op.kind == RecordedOperation::Text)
            out << op.text;
    }
    return out;
}

// One caption may be recorded as several text runs, for instance where the font changes between
// scripts, so captions are compared joined.
QString joinedText(const Ops &ops)
{
    return texts(ops).join(QString());
}

// Shapes drawn with a visible pen of this colour (alpha included).
int countPen(const Ops &ops, RecordedOperation::Kind kind, const QColor &color)
{
    int count = 0;
    for (const RecordedOperation &op : ops) {
        // A pen with style NoPen still carries a colour, so it is excluded before the colours are
        // compared.
        if (op.kind == kind && op.pen.style() != Qt::NoPen && op.pen.color() == color)
            ++count;
    }
    return count;
}

// skip is the number of matches to pass over: 0 gives the first, 2 the third. The result points
// into ops, which must outlive it, and is null when there are too few matches.
const RecordedOperation *findKind(const Ops &ops, RecordedOperation::Kind kind, int skip = 0)
{
    for (const RecordedOperation &op : ops) {
        // The order of the && matters: skip counts down on an operation of the right kind and not
        // on others.
        if (op.kind == kind && skip-- == 0)
            return &op;
    }
    return nullptr;
}

bool anyFill(const Ops &ops)
{
    for (const RecordedOperation &op : ops) {
        if (op.kind != RecordedOperation::Text && op.brush.style() != Qt::NoBrush)
            return true;
    }
    return false;
}

const RecordedOperation *gradientFill(const Ops &ops)
{
    for (const RecordedOperation &op : ops) {
        if (op.brush.gradient())
            return &op;
    }
    return nullptr;
}

} // namespace

// Painting is looked at in two ways: record() gives exact pens, rectangles and order, and render()
// gives the final pixel, where overlapping shapes and alpha have been blended.
class TestDuilibPainting : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void containers_data();
    void containers();
    void buttonStyles_data();
    void buttonStyles();
    void captionButtons();
    void buttonCaption();
    void progress_data();
    void progress();
    void sliderAtZero();
    void listRows();
    void generic();
    void boxes();
    void selection();
};

void TestDuilibPainting::window()
{
    const QImage plain = render(makeElement(0, QSizeF(100, 80)));
    COMPARE_PIXEL(plain, 50, 40, QColor(32, 32, 36));
    COMPARE_PIXEL(plain, 0, 40, QColor(60, 60, 64));
    const QImage coloured = render(makeElement(0, QSizeF(100, 80), {{"bkcolor", "#FF2D2D30"}}));
    COMPARE_PIXEL(coloured, 50, 40, QColor(45, 45, 48));
    // "red" is a name QColor knows, but the attribute takes hexadecimal forms, so the default face
    // stays.
    const QImage invalid = render(makeElement(0, QSizeF(100, 80), {{"bkcolor", "red"}}));
    COMPARE_PIXEL(invalid, 50, 40, QColor(32, 32, 36));
}

void TestDuilibPainting::containers_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("badge");
    QTest::newRow("VerticalLayout") << 1 << "V";
    QTest::newRow("HorizontalLayout") << 2 << "H";
    QTest::newRow("TabLayout") << 3 << "Tab";
    QTest::newRow("TileLayout") << 4 << "Tile";
    QTest::newRow("ChildLayout") << 5 << "C";
    QTest::newRow("Container") << 6 << "C";
}

void TestDuilibPainting::containers()
{
    QFETCH(int, type);
    QFETCH(QString, badge);
    const Ops ops = record(makeElement(type, QSizeF(200, 150)));
    QCOMPARE(joinedText(ops), badge);
    QVERIFY(!anyFill(ops));
    const RecordedOperation *frame = findKind(ops, RecordedOperation::Rect);
    QVERIFY(frame);
    QCOMPARE(frame->pen.style(), Qt::DashLine);
    QCOMPARE(frame->pen.color(), QColor(100, 149, 237, 120));
    // The frame is inset by half a unit so that a pen one wide covers whole pixels: 200 - 1 = 199
    // and 150 - 1 = 149.
    QCOMPARE(frame->rect, QRectF(0.5, 0.5, 199, 149));
    QCOMPARE(findKind(ops, RecordedOperation::Text)->pen.color(), QColor(100, 149, 237, 180));

    const QImage filled = render(makeElement(type, QSizeF(200, 150), {{"bkcolor", "#FF336699"}}));
    COMPARE_PIXEL(filled, 100, 100, QColor(0x33, 0x66, 0x99));
}

// Style names match in any letter case, and an unknown one paints like none. A "bkcolor" replaces
// the face and leaves the style's text and border colours.
void TestDuilibPainting::buttonStyles_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("bkcolor");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("border");
    QTest::addColumn<bool>("highlight");
    QTest::newRow("none") << "" << "" << QColor(55, 55, 58) << QColor(200, 200, 200) << QColor(70, 70, 75) << true;
    QTest::newRow("Primary") << "Primary" << "" << QColor(0, 103, 192) << QColor(255, 255, 255) << QColor(0, 90, 168) << true;
    QTest::newRow("success") << "success" << "" << QColor(16, 124, 65) << QColor(255, 255, 255) << QColor(13, 108, 56) << true;
    QTest::newRow("danger") << "danger" << "" << QColor(196, 43, 28) << QColor(255, 255, 255) << QColor(172, 38, 25) << true;
    QTest::newRow("warning") << "WARNING" << "" << QColor(196, 130, 0) << QColor(255, 255, 255) << QColor(170, 113, 0) << true;
    // The outline face has alpha 0: it is drawn as a gradient that cannot be seen, so the body can
    // still be found in the recording.
    QTest::newRow("outline") << "outline" << "" << QColor(45, 45, 48, 0) << QColor(200, 200, 200) << QColor(120, 120, 128)
                             << false;
    QTest::newRow("unknown") << "fancy" << "" << QColor(55, 55, 58) << QColor(200, 200, 200) << QColor(70, 70, 75) << true;
    QTest::newRow("own face") << "primary" << "#FF102030" << QColor(16, 32, 48) << QColor(255, 255, 255) << QColor(0, 90, 168)
                              << true;
}

void TestDuilibPainting::buttonStyles()
{
    QFETCH(QString, style);
    QFETCH(QString, bkcolor);
    QFETCH(QColor, face);
    QFETCH(QColor, text);
    QFETCH(QColor, border);
    QFETCH(bool, highlight);
    QMap<QString, QString> attributes{{"text", "确定"}};
    if (!style.isEmpty())
        attributes.insert("buttonstyle", style);
    if (!bkcolor.isEmpty())
        attributes.insert("bkcolor", bkcolor);
    const Ops ops = record(makeElement(7, QSizeF(100, 30), attributes));
    const RecordedOperation *body = gradientFill(ops);
    QVERIFY(body);
    QCOMPARE(body->rect, QRectF(1, 1, 98, 28));
    const QGradientStops stops = body->brush.gradient()->stops();
    QCOMPARE(stops.size(), 2);
    QCOMPARE(stops.at(1).second, face);
    QCOMPARE(stops.at(0).second, face.lighter(112));
    QCOMPARE(body->pen.color(), border);
    QCOMPARE(countPen(ops, RecordedOperation::Line, QColor(255, 255, 255, 18)), highlight ? 1 : 0);
    const RecordedOperation *caption = findKind(ops, RecordedOperation::Text);
    QVERIFY(caption);
    QCOMPARE(joinedText(ops), QStringLiteral("确定"));
    QCOMPARE(caption->pen.color(), text);
}

// The names closebtn, minbtn, maxbtn and restorebtn each choose a glyph, told apart here by the
// number of lines or squares in the glyph colour. The close button's "text" is not painted.
void TestDuilibPainting::captionButtons()
{
    const QColor glyph(200, 200, 200);
    // Recognised by its name alone, without a "buttonstyle".
    const Ops close = record(makeElement(7, QSizeF(52, 38), {{"name", "closebtn"}, {"text", "x"}}));
    QVERIFY(texts(close).isEmpty());
    QCOMPARE(countPen(close, RecordedOperation::Line, glyph), 2);
    QCOMPARE(findKind(close, RecordedOperation::Line)->pen.widthF(), 1.2);
    const QImage closeImage = render(makeElement(7, QSizeF(52, 38), {{"name", "closebtn"}}));
    COMPARE_PIXEL(closeImage, 4, 4, QColor(50, 50, 54));
    COMPARE_PIXEL(closeImage, 48, 34, QColor(50, 50, 54));

    const Ops minimise = record(makeElement(7, QSizeF(52, 38), {{"name", "minbtn"}}));
    QCOMPARE(countPen(minimise, RecordedOperation::Line, glyph), 1);
    const Ops maximise = record(makeElement(7, QSizeF(52, 38), {{"name", "maxbtn"}}));
    QCOMPARE(countPen(maximise, RecordedOperation::Rect, glyph), 1);
    const Ops restore = record(makeElement(7, QSizeF(52, 38), {{"name", "restorebtn"}}));
    // The face is a rectangle too but lacks the glyph's pen, so it is not counted here. The search
    // below skips two, the face and the back square.
    QCOMPARE(countPen(restore, RecordedOperation::Rect, glyph), 2);
    // The front square is filled with the face so it hides the back one.
    const RecordedOperation *front = findKind(restore, RecordedOperation::Rect, 2);
    QVERIFY(front);
    QCOMPARE(front->brush.color(), QColor(50, 50, 54));
    // A "titlebar" button with another name shows only the face.
    const Ops plain = record(makeElement(7, QSizeF(52, 38), {{"name", "helpbtn"}, {"buttonstyle", "TitleBar"}}));
    QCOMPARE(plain.size(), 1);
    QCOMPARE(plain.first().brush.color(), QColor(50, 50, 54));
    // Letter case of the name matters.
    QVERIFY(gradientFill(record(makeElement(7, QSizeF(52, 38), {{"name", "CloseBtn"}}))));
}

// The caption is "text" if given, else "name", else the tag.
void TestDuilibPainting::buttonCaption()
{
    QCOMPARE(joinedText(record(makeElement(7, QSizeF(100, 30)))), QStringLiteral("Button"));
    QCOMPARE(joinedText(record(makeElement(7, QSizeF(100, 30), {{"name", "ok"}}))), QStringLiteral("ok"));
    QCOMPARE(joinedText(record(makeElement(7, QSizeF(100, 30), {{"name", "ok"}, {"text", "好"}}))), QStringLiteral("好"));
}

// A missing value counts as 50, but text that is no number as 0. Values are held within 0 to 100.
// At 2 percent the filled part would be 2 wide and is left out, although the label still says 2%.
void TestDuilibPainting::progress_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("filled");
    QTest::newRow("absent") << QString() << "50%" << true;
    QTest::newRow("150") << "150" << "100%" << true;
    QTest::newRow("-5") << "-5" << "0%" << false;
    QTest::newRow("abc") << "abc" << "0%" << false;
    QTest::newRow("2 of 100 wide") << "2" << "2%" << false;
}

void TestDuilibPainting::progress()
{
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(bool, filled);
    QMap<QString, QString> attributes;
    if (!value.isNull())
        attributes.insert("value", value);
    // 104 less 2 at each end leaves a track of 100, so a percent is one unit and the default 50
    // fills from 2 to 52. The bar is 4 high, centred at (30 - 4) / 2 = 13.
    const Ops ops = record(makeElement(12, QSizeF(104, 30), attributes));
    QCOMPARE(joinedText(ops), text);
    const RecordedOperation *part = gradientFill(ops);
    QCOMPARE(part != nullptr, filled);
    if (value.isNull())
        QCOMPARE(part->rect, QRectF(2, 13, 50, 4));
}

// The knob's centre travels 116 - 16 = 100, starting from 8. So value 0 puts it at 8 and the
// default 50 at 8 + 50 = 58.
void TestDuilibPainting::sliderAtZero()
{
    const Ops ops = record(makeElement(13, QSizeF(116, 30), {{"value", "0"}}));
    const RecordedOperation *knob = findKind(ops, RecordedOperation::Ellipse);
    QVERIFY(knob);
    QCOMPARE(knob->rect.center(), QPointF(8, 15));
    QCOMPARE(knob->rect.width(), 14.0);
    // Only the groove: no filled part in the accent colour.
    int accentPaths = 0;
    for (const RecordedOperation &op : ops)
        accentPaths += op.kind == RecordedOperation::Path && op.brush.color() == QColor(0, 103, 192);
    QCOMPARE(accentPaths, 0);

    const Ops half = record(makeElement(13, QSizeF(116, 30)));
    QCOMPARE(findKind(half, RecordedOperation::Ellipse)->rect.center(), QPointF(58, 15));
}

void TestDuilibPainting::listRows()
{
    // A row of mixed scripts may come as several runs of text: the rows are compared joined.
    QCOMPARE(joinedText(record(makeElement(17, QSizeF(120, 40)))), QStringLiteral("List"));
    // The title comes first, then as many rows as the height allows: none at 40, one at 60, three
    // at 120.
    QCOMPARE(joinedText(record(makeElement(17, QSizeF(120, 120)))), QStringLiteral("List项目 1项目 2项目 3"));
    QCOMPARE(joinedText(record(makeElement(18, QSizeF(120, 60)))), QStringLiteral("TreeView项目 1"));
}

void TestDuilibPainting::generic()
{
    // A nameless "Control" is a spacer: its colour and nothing else.
    const Ops spacer = record(makeElement(20, QSizeF(50, 30), {{"bkcolor", "#FF112233"}}));
    QCOMPARE(spacer.size(), 1);
    QCOMPARE(spacer.first().brush.color(), QColor(0x11, 0x22, 0x33));
    QVERIFY(record(makeElement(20, QSizeF(50, 30))).isEmpty());

    // A name makes the spacer visible, with a dotted frame, but the caption is still the tag and
    // not the name.
    const Ops named = record(makeElement(20, QSizeF(50, 30), {{"name", "gap"}}));
    QCOMPARE(joinedText(named), QStringLiteral("Control"));
    QCOMPARE(countPen(named, RecordedOperation::Rect, QColor(80, 80, 85, 100)), 1);
    QCOMPARE(findKind(named, RecordedOperation::Rect)->pen.style(), Qt::DotLine);
    QCOMPARE(joinedText(record(makeElement(19, QSizeF(50, 30)))), QStringLiteral("ScrollBar"));
    QCOMPARE(joinedText(record(makeElement(23, QSizeF(50, 30)))), QStringLiteral("DateTime"));
}

void TestDuilibPainting::boxes()
{
    const QImage edit = render(makeElement(10, QSizeF(120, 30)));
    // The first probe is in the empty right part of the box, the second on the accent line along
    // the bottom.
    COMPARE_PIXEL(edit, 100, 8, QColor(42, 42, 46));
    COMPARE_PIXEL(edit, 60, 28, QColor(0, 103, 192));
    QCOMPARE(joinedText(record(makeElement(11, QSizeF(120, 30), {{"textcolor", "#FFFF0000"}}))), QStringLiteral("Edit"));
    const Ops combo = record(makeElement(14, QSizeF(120, 30)));
    QCOMPARE(joinedText(combo), QString(QChar(0x25BE)) + QStringLiteral("Combo"));
    QCOMPARE(texts(record(makeElement(15, QSizeF(120, 30)))), QStringList{"Option"});
    QCOMPARE(joinedText(record(makeElement(16, QSizeF(120, 30), {{"text", "记住"}}))), QStringLiteral("记住"));
    // The list from record() dies with this statement, so the pointer may be tested for null but
    // not kept.
    QVERIFY(findKind(record(makeElement(15, QSizeF(120, 30))), RecordedOperation::Ellipse));
    const Ops label = record(makeElement(8, QSizeF(120, 30), {{"textcolor", "#FF00FF00"}}));
    QCOMPARE(texts(label), QStringList{"Label"});
    QCOMPARE(findKind(label, RecordedOperation::Text)->pen.color(), QColor(0, 255, 0));
}

void TestDuilibPainting::selection()
{
    DuilibComponentWidget *button = makeElement(7, QSizeF(100, 40), {{"buttonstyle", "primary"}});
    button->setElementSelected(true);
    // Copied now because record() deletes the button.
    QVector<QRectF> handles;
    for (int id = 1; id <= 8; ++id)
        handles << button->handleRect(id);
    const Ops ops = record(button);
    // Nine operations belong to the selection, so more than nine means the button was painted too.
    QVERIFY(ops.size() > 9);
    // The frame and the eight handles come last, over the button.
    const RecordedOperation &frame = ops.at(ops.size() - 9);
    QCOMPARE(frame.pen.color(), QColor(0, 120, 215));
    QCOMPARE(frame.pen.widthF(), 1.5);
    QCOMPARE(frame.brush.style(), Qt::NoBrush);
    for (int i = 0; i < 8; ++i) {
        // Handles are drawn in id order, so the one at i has id i + 1.
        const RecordedOperation &handle = ops.at(ops.size() - 8 + i);
        QCOMPARE(handle.kind, RecordedOperation::Rect);
        QCOMPARE(handle.rect, handles.at(i));
        QCOMPARE(handle.brush.color(), QColor(Qt::white));
        QCOMPARE(handle.pen.color(), QColor(0, 120, 215));
    }

    DuilibComponentWidget *selected = makeElement(1, QSizeF(100, 40));
    selected->setElementSelected(true);
    const QImage image = render(selected);
    // 97,37 is the middle of the bottom-right handle, and 30,0 lies on the top edge between the
    // handle ending at 6 and the one starting at 47.
    COMPARE_PIXEL(image, 97, 37, QColor(Qt::white));
    COMPARE_PIXEL(image, 30, 0, QColor(0, 120, 215));
    // Unselected, the same layout records two operations, its dashed frame and its badge.
    QVERIFY(record(makeElement(1, QSizeF(100, 40))).size() == 2);
}

QTEST_MAIN(TestDuilibPainting)
#include "tst_duilibpainting.moc"
