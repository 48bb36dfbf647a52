// The pictures of the components: pixel probes on solid fills, and the geometry of what a paint
// drew as a recording paint device saw it.

#include "ComponentFixture.h"

#include <QtTest>

using namespace ComponentFixture;

namespace {

// A colour drawn over another with the alpha of the top one.
QColor blend(const QColor &top, const QColor &under)
{
    // The under colour is taken as opaque and the result has no transparency. White at alpha 30
    // over (0,120,215) has a = 30/255, about 0.118, and gives (30,136,220).
    const qreal a = top.alphaF();
    return QColor(qRound(top.red() * a + under.red() * (1 - a)), qRound(top.green() * a + under.green() * (1 - a)),
                  qRound(top.blue() * a + under.blue() * (1 - a)));
}

// Each channel may be off by 2, which absorbs the rounding differences between the painter's
// blending and blend(). Alpha is not compared.
bool near(const QColor &actual, const QColor &expected)
{
    return qAbs(actual.red() - expected.red()) <= 2 && qAbs(actual.green() - expected.green()) <= 2
           && qAbs(actual.blue() - expected.blue()) <= 2;
}

QString describe(const QColor &colour)
{
    return QStringLiteral("(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// A macro rather than a function, so that a failure is reported at the line of the probe and
// returns from the test itself. It can only be used where a plain return is valid, and both
// arguments occur twice in the expansion, so they must have no side effects.
#define COMPARE_COLOUR(actual, expected)                                                                          \
    QVERIFY2(near(actual, expected), qPrintable(describe(actual) + QStringLiteral(" is not ") + describe(expected)))

QList<Drawn> withBrush(const QList<Drawn> &drawn, Drawn::Kind kind, const QColor &colour)
{
    QList<Drawn> result;
    for (const Drawn &d : only(drawn, kind)) {
        // A brush with no style still carries a colour, black by default, so the style has to be
        // ruled out before the colours are compared. The colour match is exact, alpha included,
        // unlike near().
        if (d.brush.style() != Qt::NoBrush && d.brush.color() == colour)
            result.append(d);
    }
    return result;
}

QList<Drawn> withPen(const QList<Drawn> &drawn, Drawn::Kind kind, const QColor &colour, qreal width)
{
    QList<Drawn> result;
    for (const Drawn &d : only(drawn, kind)) {
        // A pen set to NoPen also keeps its colour and width, hence the style check. Comparing the
        // widths with == works because the tests ask for whole numbers such as 1 and 2.
        if (d.pen.style() != Qt::NoPen && d.pen.color() == colour && d.pen.widthF() == width)
            result.append(d);
    }
    return result;
}

// The texts of a paint by baseline: the left end and the joined text of each line drawn.
QMap<int, QPair<int, QString>> textLines(const QList<Drawn> &drawn)
{
    // Keyed by the rounded baseline, so the map iterates from the top line to the bottom one and
    // first() is the topmost text.
    QMap<int, QPair<int, QString>> lines;
    for (const Drawn &d : only(drawn, Drawn::Text)) {
        const int baseline = qRound(d.point.y());
        // A row painted in several pieces, such as an arrow and then its caption, becomes one
        // entry: the pieces are joined in the order they were recorded and the smallest x is kept.
        // Texts of different columns on the same baseline are merged as well.
        auto it = lines.find(baseline);
        if (it == lines.end())
            lines.insert(baseline, {qRound(d.point.x()), d.text});
        else
            *it = {qMin(it->first, qRound(d.point.x())), it->second + d.text};
    }
    return lines;
}

} // namespace

// Qt Test runs each private slot as a test of its own. The slots share no members: each one builds
// its own scene and components, so none depends on what another left behind.
class ComponentPaintingTest : public QObject
{
    Q_OBJECT

private slots:
    void windowTitleBar();
    void windowBackground();
    void selectionHandles();
    void lockOverlay();
    void progressBar();
    void sliderTicks();
    void treeRows();
    void listViewPictures();
    void spacerZigzag();
    void disabledVeil();
    void labelEffectsAreBounded();
    void labelEllipsis();
    void checkBoxPicture();
    void paintingNeverChangesProperties();
};

void ComponentPaintingTest::windowTitleBar()
{
    QGraphicsScene scene;
    ComponentWidget *window = make(scene, NQ::Window);
    const QColor blue(0, 120, 215);
    QImage image = render(window);
    // Left of the title text, which starts at x 10, so only the bar's fill is probed.
    COMPARE_COLOUR(image.pixelColor(3, 3), blue);
    // The minimize button's face and its glyph at the button's centre.
    COMPARE_COLOUR(image.pixelColor(640 - 138 + 3, 3), blend(QColor(255, 255, 255, 30), blue));
    // The button face alone has a red of about 30 here, so a value above 150 can only come from a
    // light glyph drawn over it.
    QVERIFY(image.pixelColor(640 - 138 + 23, 15).red() > 150);
    COMPARE_COLOUR(image.pixelColor(640 - 46 + 3, 3), blend(QColor(232, 17, 35, 80), blue));
    QList<Drawn> texts = only(record(window), Drawn::Text);
    QVERIFY(!texts.isEmpty());
    QCOMPARE(texts.first().pen.color(), QColor(Qt::white));
    QCOMPARE(qRound(texts.first().point.x()), 10);

    // Switching the minimize button off must leave bare title bar in its place, while the close
    // button, whose face starts 46 pixels from the right edge, stays where it was.
    window->setComponentProperty("minimizeBox", false);
    image = render(window);
    COMPARE_COLOUR(image.pixelColor(640 - 138 + 3, 3), blue);
    COMPARE_COLOUR(image.pixelColor(640 - 138 + 23, 15), blue);
    COMPARE_COLOUR(image.pixelColor(640 - 46 + 3, 3), blend(QColor(232, 17, 35, 80), blue));
}

void ComponentPaintingTest::windowBackground()
{
    QGraphicsScene scene;
    ComponentWidget *window = make(scene, NQ::Window);
    COMPARE_COLOUR(render(window).pixelColor(100, 100), QColor(240, 240, 240));
    // Black given as a QColor is expected to leave the default grey showing, whereas the colour
    // string below does take effect: #000080 is (0,0,128).
    window->setComponentProperty("backColor", QColor(0, 0, 0));
    COMPARE_COLOUR(render(window).pixelColor(100, 100), QColor(240, 240, 240));
    window->setComponentProperty("backColor", QStringLiteral("#000080"));
    COMPARE_COLOUR(render(window).pixelColor(100, 100), QColor(0, 0, 128));
}

void ComponentPaintingTest::selectionHandles()
{
    QGraphicsScene scene;
    const struct
    {
        NQ::ComponentType type;
        int handles;
    } cases[] = {{NQ::Window, 3}, {NQ::Button, 8}, {NQ::TabWidget, 8}};
    for (const auto &c : cases) {
        ComponentWidget *component = make(scene, c.type);
        // Records the component afresh on each call, so the same lambda serves before and after
        // the selection. Size, fill and outline colour together tell handles apart from other
        // white rectangles in the picture.
        auto handlesDrawn = [&] {
            QList<Drawn> handles;
            for (const Drawn &d : withBrush(record(component), Drawn::Rect, Qt::white)) {
                if (d.rect.size() == QSizeF(8, 8) && d.pen.color() == QColor(42, 130, 218))
                    handles.append(d);
            }
            return handles;
        };
        // Without this check, a rectangle of the component's own that looks like a handle would be
        // counted as one below.
        QVERIFY(handlesDrawn().isEmpty());
        component->setSelected(true);
        const QList<Drawn> handles = handlesDrawn();
        QCOMPARE(handles.size(), c.handles);
        const QSizeF size = component->size();
        // This fixes the drawing order as well as the place: the last handle is the bottom centre
        // one on a window and the middle of the left edge on the others. Reordering the handles in
        // the paint code fails here even if all of them are drawn.
        QCOMPARE(handles.last().rect.center(), c.type == NQ::Window ? QPointF(size.width() / 2, size.height()) : QPointF(0, size.height() / 2));
    }
}

void ComponentPaintingTest::lockOverlay()
{
    QGraphicsScene scene;
    ComponentWidget *button = make(scene, NQ::Button);
    // The unlocked picture serves as the base of the blend, so the check does not depend on how
    // the button itself looks.
    const QImage plain = render(button);
    button->setLocked(true);
    const QImage locked = render(button);
    // Points near two opposite corners and the top edge show that the overlay spans the button.
    // Over a white pixel the expected colour would be (255,155,155).
    for (const QPoint &point : {QPoint(1, 1), QPoint(40, 3), QPoint(78, 26)})
        COMPARE_COLOUR(locked.pixelColor(point), blend(QColor(255, 0, 0, 100), plain.pixelColor(point)));
}

void ComponentPaintingTest::progressBar()
{
    QGraphicsScene scene;
    ComponentWidget *bar = make(scene, NQ::ProgressBar);
    QImage image = render(bar);
    // The two probes lie on either side of the end of the fill: x 50 is inside it and x 150 is
    // past it.
    COMPARE_COLOUR(image.pixelColor(50, 10), QColor(6, 176, 37));
    COMPARE_COLOUR(image.pixelColor(150, 10), QColor(230, 230, 230));

    const QColor green(6, 176, 37);
    bar->setComponentProperty("style", "块状");
    QList<Drawn> blocks = withBrush(record(bar), Drawn::Rect, green);
    // Blocks are 8 wide and 10 apart, starting at x 1. The tenth covers 91 to 99, which is the
    // half-way mark, as a full bar has 20 blocks and ends at 199.
    QCOMPARE(blocks.size(), 10);
    for (int i = 0; i < blocks.size(); ++i)
        QCOMPARE(blocks.at(i).rect, QRectF(1 + 10 * i, 1, 8, 18));
    const struct
    {
        int value;
        // The value is clamped to the range when painted: 250 draws the same 20 blocks as 100, and
        // -3 draws none, like 0.
        int blocks;
    } values[] = {{100, 20}, {250, 20}, {-3, 0}, {0, 0}};
    for (const auto &v : values) {
        bar->setComponentProperty("value", v.value);
        QCOMPARE(withBrush(record(bar), Drawn::Rect, green).size(), v.blocks);
    }
    bar->setComponentProperty("value", 50);
    bar->setComponentProperty("showText", true);
    QCOMPARE(textLines(record(bar)).first().second, QStringLiteral("50%"));
    // In the format, %v stands for the value and %m for the maximum.
    bar->setComponentProperty("textFormat", "%v/%m");
    QCOMPARE(textLines(record(bar)).first().second, QStringLiteral("50/100"));
}

void ComponentPaintingTest::sliderTicks()
{
    QGraphicsScene scene;
    ComponentWidget *slider = make(scene, NQ::Slider);
    QVERIFY(withPen(record(slider), Drawn::Line, QColor(128, 128, 128), 1).isEmpty());
    slider->setComponentProperty("tickStyle", "两侧");
    const QList<Drawn> ticks = withPen(record(slider), Drawn::Line, QColor(128, 128, 128), 1);
    // Eleven positions with a tick on both sides. They run from x 10 to x 190, 18 pixels apart,
    // and the upper tick of each position is drawn before the lower one.
    QCOMPARE(ticks.size(), 22);
    QCOMPARE(ticks.first().line, QLineF(10, 7, 10, 11));
    QCOMPARE(ticks.at(1).line, QLineF(10, 19, 10, 23));
    QCOMPARE(ticks.last().line, QLineF(190, 19, 190, 23));
    slider->setComponentProperty("tickStyle", "上方/左侧");
    // One side only, so half of the 22.
    QCOMPARE(withPen(record(slider), Drawn::Line, QColor(128, 128, 128), 1).size(), 11);
    // No range: no ticks, and the thumb at the start.
    slider->setComponentProperty("max", 0);
    slider->setComponentProperty("value", 0);
    QVERIFY(withPen(record(slider), Drawn::Line, QColor(128, 128, 128), 1).isEmpty());
    // A huge range still paints quickly.
    slider->setComponentProperty("min", -2147483647 - 1);
    slider->setComponentProperty("max", 2147483647);
    slider->setComponentProperty("tickFrequency", 1);
    // Ticks are limited to one per pixel: x 10 to 190 inclusive makes 181, on the single side
    // still in force.
    QCOMPARE(withPen(record(slider), Drawn::Line, QColor(128, 128, 128), 1).size(), 181);
}

void ComponentPaintingTest::treeRows()
{
    QGraphicsScene scene;
    ComponentWidget *tree = make(scene, NQ::TreeView);
    QMap<int, QPair<int, QString>> lines = textLines(record(tree));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first().second, QStringLiteral("▶ 项目1"));

    // The bare number 7 is not an item and gets no row, so three rows are left: two at the top
    // level and one child.
    tree->setComponentProperty("treeViewItems", R"([{"text":"甲","children":[{"text":"乙"}]},{"text":""},7])");
    lines = textLines(record(tree));
    QCOMPARE(lines.size(), 3);
    const QList<int> baselines = lines.keys();
    // The exact baseline depends on the font, so it is only required to lie within the first row,
    // 6 to 28. The distances between rows do not depend on the font and are checked exactly.
    QVERIFY(baselines.at(0) > 6 && baselines.at(0) < 28);
    QCOMPARE(baselines.at(1) - baselines.at(0), 22);
    QCOMPARE(baselines.at(2) - baselines.at(1), 22);
    QCOMPARE(lines.value(baselines.at(0)), qMakePair(8, QStringLiteral("▶ 甲")));
    // A child is indented 16 pixels further than its parent, 8 + 16 = 24, and the arrow is drawn
    // even for an item without children.
    QCOMPARE(lines.value(baselines.at(1)), qMakePair(24, QStringLiteral("▶ 乙")));
    QCOMPARE(lines.value(baselines.at(2)), qMakePair(8, QStringLiteral("▶ 节点")));

    // Rows stop at the last one that fits in the 150-pixel view: tops 6, 28 ... 116.
    QString deep = QStringLiteral(R"({"text":"末"})");
    // Wraps the innermost item ten times, giving a chain eleven levels deep. With the sibling
    // after it there are twelve rows to draw, but the seventh would span 138 to 160 and so pass
    // the bottom of the view. The sibling must stay undrawn too, so the limit has to hold once the
    // recursion has unwound.
    for (int i = 0; i < 10; ++i)
        deep = QStringLiteral(R"({"text":"层","children":[%1]})").arg(deep);
    tree->setComponentProperty("treeViewItems", QStringLiteral("[%1,{\"text\":\"后\"}]").arg(deep));
    QCOMPARE(textLines(record(tree)).size(), 6);
    // An empty array is a valid list with nothing in it and draws no rows. An object in place of
    // the array, as set next, gives two lines, as many as the untouched component draws.
    tree->setComponentProperty("treeViewItems", "[]");
    QVERIFY(only(record(tree), Drawn::Text).isEmpty());
    tree->setComponentProperty("treeViewItems", R"({"text":"甲"})");
    QCOMPARE(textLines(record(tree)).size(), 2);
}

void ComponentPaintingTest::listViewPictures()
{
    QGraphicsScene scene;
    ComponentWidget *list = make(scene, NQ::ListView);
    list->setComponentProperty("listViewItems", R"(["一","二",["三","x"],5])");
    QMap<int, QPair<int, QString>> lines = textLines(record(list));
    QStringList texts;
    // Iterating a QMap yields its values in key order, so the texts are collected from top to
    // bottom.
    for (const auto &line : lines)
        texts << line.second;
    QCOMPARE(texts.first(), QStringLiteral("列表视图"));
    // An entry that is itself an array is shown by its first element.
    QVERIFY(texts.contains(QStringLiteral("三")));

    list->setComponentProperty("viewMode", "详细");
    // In the detailed view each row has to be an array. The plain string ends the list, so the row
    // with "d" after it is not drawn, and "b" has no column to appear in.
    list->setComponentProperty("listViewItems", R"([["a","b"],["c"],"stop",["d"]])");
    const QList<Drawn> drawn = record(list);
    QStringList cells;
    for (const auto &line : textLines(drawn))
        cells << line.second;
    QCOMPARE(cells, QStringList({"列1", "a", "c"}));
    bool separator = false;
    // Column 1 ends at x 100, and its separator runs the full 150 pixels of the view's height.
    for (const Drawn &d : withPen(drawn, Drawn::Line, QColor(200, 200, 200), 1))
        separator = separator || d.line == QLineF(100, 0, 100, 150);
    QVERIFY(separator);
}

void ComponentPaintingTest::spacerZigzag()
{
    QGraphicsScene scene;
    ComponentWidget *spacer = make(scene, NQ::HorizontalSpacer);
    QList<QLineF> lines;
    for (const Drawn &d : withPen(record(spacer), Drawn::Line, QColor(120, 180, 120), 2))
        lines << d.line;
    // The strokes are compared in drawing order. The line starts at mid-height, y 10, swings
    // between 6 and 14 in steps of 4 pixels along x, and returns to 10 at x 36.
    const QList<QLineF> expected = {
        {4, 10, 8, 6},                                              // start
        {8, 6, 12, 14},  {12, 14, 16, 6},  {16, 6, 20, 14},  {20, 14, 24, 6}, {24, 6, 28, 14}, {28, 14, 32, 6},
        {32, 6, 36, 10},                                            // end
        {4, 7, 4, 13},   {36, 7, 36, 13},                           // end bars
    };
    QCOMPARE(lines, expected);

    ComponentWidget *vertical = make(scene, NQ::VerticalSpacer);
    lines.clear();
    for (const Drawn &d : withPen(record(vertical), Drawn::Line, QColor(120, 120, 180), 2))
        lines << d.line;
    QCOMPARE(lines.size(), expected.size());
    // The vertical spacer runs along y instead. It is not an exact transposition: the first stroke
    // goes out to x 6 and the last one comes back from x 14.
    QCOMPARE(lines.first(), QLineF(10, 4, 6, 8));
    QCOMPARE(lines.at(7), QLineF(14, 32, 10, 36));
}

void ComponentPaintingTest::disabledVeil()
{
    QGraphicsScene scene;
    const QColor veil(128, 128, 128, 80);
    const struct
    {
        NQ::ComponentType type;
        QPoint probe;
        // Whether the component greys itself with a translucent layer when disabled. A white pixel
        // under that layer turns into about (215,215,215), well outside the tolerance of the
        // comparison, so the two cases cannot be confused.
        bool veiled;
    } cases[] = {
        {NQ::TextBox, {60, 12}, true}, {NQ::TextArea, {100, 50}, true}, {NQ::CheckBox, {9, 10}, true},
        {NQ::GroupBox, {100, 100}, true}, {NQ::Button, {40, 3}, false}, {NQ::Label, {40, 3}, false},
        {NQ::RichEdit, {100, 60}, false}, {NQ::Panel, {100, 75}, false},
    };
    for (const auto &c : cases) {
        ComponentWidget *component = make(scene, c.type);
        // Taken from the same component before it is disabled, so the expected colour follows
        // whatever it paints at that point.
        const QColor enabled = render(component).pixelColor(c.probe);
        component->setComponentProperty("enabled", false);
        const QColor disabled = render(component).pixelColor(c.probe);
        // The unbraced branches work because the macro expands to a single do-while statement.
        // Keep it that way if the macro is changed.
        if (c.veiled)
            COMPARE_COLOUR(disabled, blend(veil, enabled));
        else
            COMPARE_COLOUR(disabled, enabled);
    }
}

void ComponentPaintingTest::labelEffectsAreBounded()
{
    QGraphicsScene scene;
    ComponentWidget *label = make(scene, NQ::Label);
    // The number of text items an unadorned label draws. The effects repeat the whole text, so the
    // counts below are multiples of this rather than fixed numbers.
    const int plain = only(record(label), Drawn::Text).size();
    QVERIFY(plain >= 1);
    label->setComponentProperty("textGlow", true);
    label->setComponentProperty("textGlowSize", 0);
    // One ring of radius 1: five offsets, then the text itself.
    QCOMPARE(only(record(label), Drawn::Text).size(), 6 * plain);
    label->setComponentProperty("textGlowSize", 8);
    const int glow8 = only(record(label), Drawn::Text).size();
    // Sizes above the limit must cost no more than size 8 does. Otherwise the number of copies
    // would grow with whatever value the property holds.
    label->setComponentProperty("textGlowSize", 1000);
    QCOMPARE(only(record(label), Drawn::Text).size(), glow8);
    QVERIFY(glow8 < 1000 * plain);

    // Each effect is switched off before the next one is tried, as their copies would otherwise
    // add up.
    label->setComponentProperty("textGlow", false);
    label->setComponentProperty("textStroke", true);
    label->setComponentProperty("textStrokeWidth", 1000);
    // At most 48 stroke copies plus the text itself. The later limits read the same way: 32 + 1
    // for the shadow's blur and 16 + 1 for the 3D depth.
    QCOMPARE(only(record(label), Drawn::Text).size(), 49 * plain);
    label->setComponentProperty("textStroke", false);
    label->setComponentProperty("textShadow", true);
    label->setComponentProperty("textShadowBlur", 0);
    QCOMPARE(only(record(label), Drawn::Text).size(), plain);
    label->setComponentProperty("textShadowBlur", 1000000);
    QCOMPARE(only(record(label), Drawn::Text).size(), 33 * plain);
    label->setComponentProperty("textShadow", false);
    label->setComponentProperty("text3D", true);
    label->setComponentProperty("text3DDepth", 1000000);
    QCOMPARE(only(record(label), Drawn::Text).size(), 17 * plain);
}

void ComponentPaintingTest::labelEllipsis()
{
    QGraphicsScene scene;
    ComponentWidget *label = make(scene, NQ::Label);
    label->setComponentProperty("text", "一段放不下的很长很长的文字");
    // Joins the lines from top to bottom, so wrapped text can be compared as one string.
    auto drawnText = [&] {
        QString text;
        for (const auto &line : textLines(record(label)))
            text += line.second;
        return text;
    };
    QCOMPARE(drawnText(), QStringLiteral("一段放不下的很长很长的文字"));
    label->setComponentProperty("ellipsis", true);
    // U+2026 is the single ellipsis character, not three dots.
    QVERIFY(drawnText().endsWith(QChar(0x2026)));
    // Word wrap takes precedence: with both properties on, the text is not shortened.
    label->setComponentProperty("wordWrap", true);
    QVERIFY(!drawnText().contains(QChar(0x2026)));
    label->setComponentProperty("text", "");
    label->setComponentProperty("wordWrap", false);
    QCOMPARE(drawnText(), QStringLiteral("标签"));
}

void ComponentPaintingTest::checkBoxPicture()
{
    QGraphicsScene scene;
    ComponentWidget *box = make(scene, NQ::CheckBox);
    QList<Drawn> drawn = record(box);
    // The caption starts at x 20, leaving room for the box on its left. With the box on the right,
    // checked at the end, it starts at x 2.
    QCOMPARE(textLines(drawn).first().first, 20);
    QVERIFY(withPen(drawn, Drawn::Line, Qt::black, 2).isEmpty());
    box->setComponentProperty("checked", true);
    // The tick is made of two strokes.
    QCOMPARE(withPen(record(box), Drawn::Line, Qt::black, 2).size(), 2);
    // Once threeState is on, checkState decides the picture. The checked property is still true,
    // yet no tick is drawn.
    box->setComponentProperty("threeState", true);
    QVERIFY(withPen(record(box), Drawn::Line, Qt::black, 2).isEmpty());
    box->setComponentProperty("checkState", "不确定");
    COMPARE_COLOUR(render(box).pixelColor(9, 10), QColor(0, 120, 215));
    box->setComponentProperty("foreColor", QColor(255, 255, 224));
    QCOMPARE(only(record(box), Drawn::Text).first().pen.color(), QColor(Qt::black));
    box->setComponentProperty("checkAlign", "右侧");
    drawn = record(box);
    QCOMPARE(textLines(drawn).first().first, 2);
}

void ComponentPaintingTest::paintingNeverChangesProperties()
{
    QGraphicsScene scene;
    // Goes through the type codes by number. Codes for which make() returns null are skipped.
    for (int code = 0; code <= 28; ++code) {
        ComponentWidget *component = make(scene, NQ::ComponentType(code));
        if (!component)
            continue;
        // The first pass uses the component as created. The second reuses it after a record
        // without properties was applied, which is where a paint that stores its fallback values
        // would show up.
        for (bool bare : {false, true}) {
            if (bare) {
                // A record that names no property at all: every key is read as absent.
                NQ::DesignComponent record;
                record.type = code;
                record.id = QStringLiteral("c%1").arg(code);
                component->applyDesignComponent(record);
                component->setComponentProperty("x", 5);
            }
            // A copy, taken before anything is painted, so later changes in the component cannot
            // alter it.
            const QVariantMap before = component->properties();
            component->setSelected(true);
            component->setLocked(true);
            // Painted both with the selection and lock marks and, further down, without them, so
            // the code for either state is covered.
            render(component);
            // The local variable named record went out of scope with its block, so this calls the
            // recording function.
            record(component);
            component->setSelected(false);
            component->setLocked(false);
            render(component);
            // Selection and lock have been undone by now, so any difference was left by painting
            // or by those switches. The class name tells which type failed.
            QVERIFY2(component->properties() == before, component->metaObject()->className());
        }
    }
}

// Supplies main() with the application object that widgets and fonts need. The moc include after
// it is required because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(ComponentPaintingTest)
#include "tst_componentpainting.moc"
