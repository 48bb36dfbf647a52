// Renders every component kind plain, selected, locked and disabled, and a few kinds with telling
// properties, into one PNG to look at: component_gallery [FILE] (default component_gallery.png).
// Run offscreen: QT_QPA_PLATFORM=offscreen build/tests/designer/component_gallery

#include "ComponentFixture.h"
#include "TabWidgetComponent.h"

#include <QApplication>
#include <QPainter>

using namespace ComponentFixture;

namespace {

// One line of the picture. The properties are set on a fresh component of the kind, and a note
// that is not empty goes on a second caption line below the class name.
struct Row
{
    NQ::ComponentType type;
    QVariantMap properties;
    QString note;
};

// First every kind with its defaults, then the kinds whose look depends on properties. A new row
// needs only an entry here, because main works out the picture's height from the list.
QList<Row> rows()
{
    QList<Row> list;
    // Of the 29 codes 0 to 28 six are left out, which gives 23 plain rows. A code that stays in
    // must be one ComponentWidget::create can build, since main uses the component at once.
    for (int code = 0; code <= 28; ++code) {
        if (code == 16 || code == 17 || (code >= 20 && code <= 23))
            continue;
        list.append({NQ::ComponentType(code), {}, QString()});
    }
    list.append({NQ::Label,
                 {{"text", "渐变标签"}, {"gradientPreset", "蓝白渐变（水平）"}, {"borderStyle", "单线"}, {"borderRadius", 6},
                  {"textShadow", true}, {"fontBold", true}, {"textAlign", "居中"}, {"width", 160}, {"height", 36}},
                 "gradient, border, shadow"});
    list.append({NQ::Label, {{"text", "发光"}, {"textGlow", true}, {"textGlowSize", 1000}, {"fontSize", 14}, {"width", 120}, {"height", 40}},
                 "glow 1000"});
    list.append({NQ::TreeView, {{"treeViewItems", R"([{"text":"根","children":[{"text":"子节点"}]},{"text":"第二个"}])"}}, "items"});
    list.append({NQ::ListView,
                 {{"viewMode", "详细"}, {"listViewHeaders", R"([{"title":"姓名","width":80},{"title":"年龄","width":60}])"},
                  {"listViewItems", R"([["张三","20"],["李四","31"]])"}},
                 "report"});
    list.append({NQ::ProgressBar, {{"style", "块状"}, {"showText", true}}, "blocks, text"});
    list.append({NQ::Slider, {{"tickStyle", "两侧"}, {"showValue", true}, {"height", 50}}, "ticks, value"});
    list.append({NQ::CheckBox, {{"checked", true}, {"text", "已选中"}}, "checked"});
    list.append({NQ::RadioButton, {{"checked", true}, {"text", "已选中"}}, "checked"});
    list.append({NQ::TabWidget, {{"tabPosition", "左侧"}, {"tabCount", 3}}, "tabs left"});
    list.append({NQ::TabWidget, {{"tabPosition", "下方"}}, "tabs below"});
    list.append({NQ::TextBox, {{"text", "secret"}, {"passwordMode", true}}, "password"});
    return list;
}

} // namespace

// Works in two passes over the rows: the first makes the components and adds up their heights, the
// second paints them. An image needs its size before anything can be painted on it. Returns 1 when
// the picture cannot be written.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("component_gallery.png");
    const QStringList states = {"plain", "selected", "locked", "disabled"};
    constexpr int kMargin = 12;
    constexpr int kLabelWidth = 240;
    constexpr int kCellWidth = 340;

    // The scene owns the components and the cells hold plain pointers to them, so it has to
    // outlive the painting below.
    QGraphicsScene scene;
    struct Cell
    {
        ComponentWidget *component;
        QString caption;
    };
    QList<Cell> cells;
    int height = kMargin + 20;
    for (const Row &row : rows()) {
        Cell cell{make(scene, row.type), QString()};
        // A QVariantMap runs in key order, not in the order written in rows(): for the gradient
        // label borderRadius is set first and width last.
        for (auto it = row.properties.cbegin(); it != row.properties.cend(); ++it)
            cell.component->setComponentProperty(it.key(), it.value());
        // The window is shown at half its size so that a row stays readable.
        if (row.type == NQ::Window)
            cell.component->resize(320, 240);
        cell.caption = QString::fromLatin1(cell.component->metaObject()->className());
        if (!row.note.isEmpty())
            cell.caption += QLatin1Char('\n') + row.note;
        // At least 28 pixels, so that a two-line caption has room beside a flat component, plus a
        // margin above and below: a component 50 high adds 50 + 24 = 74. The second pass must step
        // by the same sum.
        height += qMax(28, int(cell.component->size().height())) + 2 * kMargin;
        cells.append(cell);
    }

    // Four states make 240 + 4 * 340 = 1600 pixels of width.
    QImage image(kLabelWidth + states.size() * kCellWidth, height, QImage::Format_RGB32);
    image.fill(QColor(200, 205, 210));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    for (int s = 0; s < states.size(); ++s)
        painter.drawText(QRectF(kLabelWidth + s * kCellWidth, 4, kCellWidth, 20), Qt::AlignCenter, states.at(s));
    int top = kMargin + 20;
    for (const Cell &cell : cells) {
        const int rowHeight = qMax(28, int(cell.component->size().height()));
        painter.setPen(Qt::black);
        painter.setFont(QFont());
        painter.drawText(QRectF(8, top, kLabelWidth - 16, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, cell.caption);
        // One component goes through all four states. Each call sets or clears its state by the
        // column number, so the states never add up: column 2 is locked but no longer selected.
        // The numbers must match the order of the names in states.
        for (int s = 0; s < states.size(); ++s) {
            cell.component->setSelected(s == 1);
            cell.component->setLocked(s == 2);
            cell.component->setComponentProperty("enabled", s != 3);
            painter.save();
            // Moves the component's own origin into the cell: column 2 starts at 240 + 680 + 12 =
            // 932. Nothing clips the paint, so 328 pixels remain before the next column begins.
            // The restore takes back this shift and the pen and brush that paintComponent set.
            painter.translate(kLabelWidth + s * kCellWidth + kMargin, top);
            paintComponent(cell.component, painter);
            painter.restore();
        }
        top += rowHeight + 2 * kMargin;
    }
    painter.end();
    if (!image.save(output)) {
        fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    printf("%s\n", qPrintable(output));
    return 0;
}
