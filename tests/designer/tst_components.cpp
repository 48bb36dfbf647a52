// The component items: the factory, default names and properties, the conversions to and from
// records, the properties that move, resize and rename a component, and the signals.

#include "ComponentFixture.h"
#include "TabWidgetComponent.h"

#include <QGraphicsView>
#include <QSignalSpy>
#include <QtTest>

using namespace ComponentFixture;

// The slots share one piece of global state, the counters per kind in
// ComponentWidget::s_nameCounters, so exact numbers in default names can be checked only because
// init() resets them. Components made with create() belong to a QScopedPointer in the test, while
// those made with make() are placed in the test's own scene. A slot ending in _data fills the
// table for the slot of the same name.
class ComponentsTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() before each test function and again before each data row, so the first
    // component of a kind gets number 1 whatever ran earlier. Without it the literal names below
    // would depend on the order of the tests.
    void init() { ComponentWidget::s_nameCounters.clear(); }

    void factoryTable_data();
    void factoryTable();
    void codesWithoutClass();
    void defaultNames();
    void seedingCounters();
    void defaultProperties_data();
    void defaultProperties();
    void windowDefaults();
    void tabWidgetDefaults();
    void windowRecords();
    void recordsOfOtherKinds();
    void windowHeightDoesNotDrift();
    void renamingKeepsNameAndIdTogether();
    void childPositionsAreScenePositions();
    void selectedAndLockedSignalOnce();
    void doubleClickRequestsTheDefaultEvent_data();
    void doubleClickRequestsTheDefaultEvent();
    void resizedOnlyForWholePixels();
};

void ComponentsTest::factoryTable_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("namesDrawn");
    // The sizes are those of the whole item, so the window's 480 includes its title bar of 30. The
    // codes are not contiguous; the gaps are checked in codesWithoutClass().
    const struct
    {
        int code;
        const char *className;
        QSize size;
    } rows[] = {
        {0, "WindowComponent", {640, 480}},           {1, "GroupBoxComponent", {200, 150}},
        {2, "TabWidgetComponent", {300, 200}},        {3, "PanelComponent", {200, 150}},
        {4, "ButtonComponent", {80, 28}},             {5, "LabelComponent", {80, 25}},
        {6, "TextBoxComponent", {120, 24}},           {7, "TextAreaComponent", {200, 100}},
        {8, "RichEditComponent", {200, 120}},         {9, "VirtualTextBoxComponent", {250, 150}},
        {10, "CheckBoxComponent", {100, 20}},         {11, "RadioButtonComponent", {100, 20}},
        {12, "ComboBoxComponent", {120, 24}},         {13, "ListBoxComponent", {120, 100}},
        {14, "ProgressBarComponent", {200, 20}},      {15, "SliderComponent", {200, 30}},
        {18, "TreeViewComponent", {200, 150}},        {19, "ListViewComponent", {200, 150}},
        {24, "HorizontalLayoutComponent", {300, 36}}, {25, "VerticalLayoutComponent", {300, 120}},
        {26, "GridLayoutComponent", {300, 80}},       {27, "HorizontalSpacerComponent", {40, 20}},
        {28, "VerticalSpacerComponent", {20, 40}},
    };
    // Naming the row after the class makes a failure name the kind at once. QTest stores the C
    // string as a QString, which matches the type that QFETCH() asks for.
    for (const auto &row : rows)
        QTest::newRow(row.className) << row.code << row.className << row.size << 1;  // one name per component
}

void ComponentsTest::factoryTable()
{
    QFETCH(int, code);
    QFETCH(QString, className);
    QFETCH(QSize, size);
    QFETCH(int, namesDrawn);
    // The item comes back with neither parent nor scene, as checked below, so the scoped pointer
    // is its one owner.
    QScopedPointer<ComponentWidget> component(ComponentWidget::create(NQ::ComponentType(code)));
    QVERIFY(component);
    // The meta-object gives the dynamic type, so a code mapped to the wrong class fails here. A
    // derived class without Q_OBJECT would report its base class's name.
    QCOMPARE(QString::fromLatin1(component->metaObject()->className()), className);
    QCOMPARE(int(component->componentType()), code);
    QCOMPARE(component->size().toSize(), size);
    QVERIFY(!component->parentItem());
    QVERIFY(!component->scene());
    // The counter holds the last number drawn, not the next one, so it is 1 after one creation.
    // value() gives 0 for a kind without an entry, which would expose a creation that drew no
    // number.
    QCOMPARE(ComponentWidget::s_nameCounters.value(code), namesDrawn);
    const QString expectedName = NQ::componentTypeWord(code) + QString::number(namesDrawn);
    QCOMPARE(component->id(), expectedName);
    QCOMPARE(component->originalName(), expectedName);
    // Only a window's name differs from its id: code 0 gets 窗口1 as id and original name, but 主窗口
    // as its name.
    QCOMPARE(component->name(), code == NQ::Window ? QStringLiteral("主窗口") : expectedName);
    QCOMPARE(component->componentProperty(QStringLiteral("name")).toString(), component->name());
    QCOMPARE(component->componentProperty(QStringLiteral("width")).toInt(), size.width());
    // A window's "height" leaves out its title bar.
    QCOMPARE(component->componentProperty(QStringLiteral("height")).toInt(), code == NQ::Window ? size.height() - 30 : size.height());
    QVERIFY(component->flags().testFlag(QGraphicsItem::ItemIsMovable));
}

void ComponentsTest::codesWithoutClass()
{
    // An entry is put in first so that the comparison also notices a factory that changes or
    // clears an existing counter, not just one that adds a new key.
    ComponentWidget::s_nameCounters.insert(NQ::Button, 5);
    const QMap<int, int> before = ComponentWidget::s_nameCounters;
    // These are the gaps in the factoryTable() codes, a negative value and values past the largest
    // code there. create() must return null without drawing a number.
    for (int code : {16, 17, 20, 21, 22, 23, 34, -1, 29}) {
        QVERIFY2(!ComponentWidget::create(NQ::ComponentType(code)), qPrintable(QString::number(code)));
        QCOMPARE(ComponentWidget::s_nameCounters, before);
    }
}

// Numbers are counted per kind from 1, and both create() and generateDefaultName() draw them.
void ComponentsTest::defaultNames()
{
    // One number per component: names do not skip.
    QScopedPointer<ComponentWidget> button(ComponentWidget::create(NQ::Button));
    QCOMPARE(button->name(), QStringLiteral("按钮1"));
    // The caption reuses the number of the name. Drawing another one for it would make the second
    // button 按钮3.
    QCOMPARE(button->componentProperty(QStringLiteral("text")).toString(), QStringLiteral("按钮1"));
    QScopedPointer<ComponentWidget> second(ComponentWidget::create(NQ::Button));
    QCOMPARE(second->name(), QStringLiteral("按钮2"));
    QScopedPointer<ComponentWidget> spacer(ComponentWidget::create(NQ::HorizontalSpacer));
    QCOMPARE(spacer->name(), QStringLiteral("水平弹簧1"));
    // generateDefaultName() uses up a number on each call, even though nothing is created or
    // renamed. Two buttons exist, so these calls give 3 and 4; the spacer's call in between uses
    // its own counter, and the next button name is 5.
    QCOMPARE(button->generateDefaultName(), QStringLiteral("按钮3"));
    QCOMPARE(button->generateDefaultName(), QStringLiteral("按钮4"));
    QCOMPARE(spacer->generateDefaultName(), QStringLiteral("水平弹簧2"));
    QCOMPARE(button->generateDefaultName(), QStringLiteral("按钮5"));
    QCOMPARE(button->typeDisplayName(), QStringLiteral("按钮"));
}

// seedNameCounter() takes a name already in use and raises the counter, so that later default
// names do not collide with it.
void ComponentsTest::seedingCounters()
{
    QScopedPointer<ComponentWidget> button(ComponentWidget::create(NQ::Button));
    // Creating the button drew number 1. Clearing once more leaves the seeds below as the
    // counter's only source; the button is kept as the object to ask for the next name.
    ComponentWidget::s_nameCounters.clear();
    // Only the kind's word followed by digits counts: 3 and then 12 raise the counter, x40 is not
    // a number, 50 stands behind another prefix, and 7 must not lower what 12 has set. The next
    // name is therefore 12 + 1 = 13.
    for (const char *name : {"按钮3", "按钮12", "按钮x40", "确定按钮50", "按钮7"})
        ComponentWidget::seedNameCounter(NQ::Button, QString::fromUtf8(name));
    // A button's name offered for the label kind does not match, and it must not even leave an
    // empty entry in the map.
    ComponentWidget::seedNameCounter(NQ::Label, QStringLiteral("按钮99"));
    QCOMPARE(button->generateDefaultName(), QStringLiteral("按钮13"));
    QVERIFY(!ComponentWidget::s_nameCounters.contains(NQ::Label));
}

// Every key of a new component: the base set (with the kind's size and name) and the kind's own.
void ComponentsTest::defaultProperties_data()
{
    // A row lists a kind's own keys; where one of them is also in the base set, such as text, its
    // value replaces the base value in defaultProperties(). The window and the tab widget are
    // checked in functions of their own.
    QTest::addColumn<int>("code");
    QTest::addColumn<QVariantMap>("own");
    const QColor white(Qt::white);
    QTest::newRow("button") << int(NQ::Button) << QVariantMap{{"text", "按钮1"}};
    // The label's caption is the bare word, while its name still carries a number. The button's
    // caption has the number too.
    QTest::newRow("label") << int(NQ::Label) << QVariantMap{{"text", "标签"}, {"textAlign", "左对齐"}, {"verticalAlign", "居中"}};
    QTest::newRow("text box") << int(NQ::TextBox) << QVariantMap{{"backColor", white}};
    QTest::newRow("text area") << int(NQ::TextArea) << QVariantMap{{"backColor", white}, {"scrollBars", "默认（需要时自动显示）"}};
    QTest::newRow("rich edit") << int(NQ::RichEdit) << QVariantMap{{"backColor", white}};
    QTest::newRow("super text box") << int(NQ::VirtualTextBox)
                                    << QVariantMap{{"showLineNumbers", false}, {"readOnly", false}, {"syntaxHighlight", true}};
    QTest::newRow("group box") << int(NQ::GroupBox) << QVariantMap{{"text", "分组框1"}};
    // An empty map means the base set and nothing else, with an empty text.
    QTest::newRow("panel") << int(NQ::Panel) << QVariantMap{};
    QTest::newRow("check box") << int(NQ::CheckBox)
                               << QVariantMap{{"text", "复选框1"},    {"checked", false},  {"threeState", false},
                                              {"checkState", "未选中"}, {"checkAlign", "左侧"}, {"tooltip", QString()},
                                              {"fontName", "宋体"},     {"fontSize", 9},      {"foreColor", QColor(0, 0, 0)},
                                              {"autoSize", false}};
    QTest::newRow("radio button") << int(NQ::RadioButton) << QVariantMap{{"text", "单选按钮1"}, {"checked", false}};
    QTest::newRow("combo box") << int(NQ::ComboBox) << QVariantMap{};
    QTest::newRow("list box") << int(NQ::ListBox) << QVariantMap{};
    QTest::newRow("progress bar") << int(NQ::ProgressBar)
                                  << QVariantMap{{"value", 50},        {"min", 0},
                                                 {"max", 100},         {"step", 10},
                                                 {"orientation", "水平"}, {"style", "连续"},
                                                 {"foreColor", QColor(6, 176, 37)}, {"backColor", QColor(230, 230, 230)},
                                                 {"showText", false},  {"textFormat", "%p%"},
                                                 {"marquee", false},   {"marqueeSpeed", 30}};
    QTest::newRow("slider") << int(NQ::Slider)
                            << QVariantMap{{"value", 50},         {"min", 0},         {"max", 100},         {"step", 1},
                                           {"largeChange", 10},   {"orientation", "水平"}, {"tickStyle", "无"}, {"tickFrequency", 10},
                                           {"showValue", false},  {"inverted", false}, {"tracking", true}};
    QTest::newRow("tree view") << int(NQ::TreeView) << QVariantMap{};
    QTest::newRow("list view") << int(NQ::ListView) << QVariantMap{};
    // Shared by the three layout kinds. The margin is one string of four numbers, the spacing is
    // an integer, and the list of children starts empty.
    const QVariantMap layoutKeys{{"布局边距", "5,5,5,5"}, {"布局间距", 5}, {"布局子项", QVariantList()}};
    QVariantMap horizontal = layoutKeys;
    horizontal.insert({{"flexLayout", true}, {"flexDirection", "水平"}, {"flexPadding", 5}, {"flexGap", 5}});
    // Copied from the horizontal map so that the direction is the one value that differs; insert()
    // replaces the value of an existing key. The grid starts from the shared keys instead and so
    // has no flex keys.
    QVariantMap vertical = horizontal;
    vertical.insert("flexDirection", "垂直");
    QVariantMap grid = layoutKeys;
    grid.insert("布局列数", 2);
    QTest::newRow("horizontal layout") << int(NQ::HorizontalLayout) << horizontal;
    QTest::newRow("vertical layout") << int(NQ::VerticalLayout) << vertical;
    QTest::newRow("grid layout") << int(NQ::GridLayout) << grid;
    // The name equals the one the base set computes, so this row adds no key; it pins the spacer's
    // word as a literal.
    QTest::newRow("horizontal spacer") << int(NQ::HorizontalSpacer) << QVariantMap{{"name", "水平弹簧1"}};
}

// Builds the whole expected map, the base set first and the row's keys over it, and compares it in
// one step, so a missing key fails as well as an extra one.
void ComponentsTest::defaultProperties()
{
    QFETCH(int, code);
    QFETCH(QVariantMap, own);
    QScopedPointer<ComponentWidget> component(ComponentWidget::create(NQ::ComponentType(code)));
    // Width and height are read from the component, since factoryTable() already pins the sizes;
    // here the properties must agree with the item. The name ends in 1 because init() has reset
    // the counters.
    QVariantMap expected{{"x", 0},
                         {"y", 0},
                         {"width", component->size().toSize().width()},
                         {"height", component->size().toSize().height()},
                         {"visible", true},
                         {"enabled", true},
                         {"text", QString()},
                         {"name", NQ::componentTypeWord(code) + QStringLiteral("1")}};
    for (auto it = own.cbegin(); it != own.cend(); ++it)
        expected.insert(it.key(), it.value());
    QCOMPARE(component->properties(), expected);
}

// A window departs from the common base values: it starts at 10,10 instead of 0,0 and shows a
// height of 450, which is the item's 480 less 30 for the title bar.
void ComponentsTest::windowDefaults()
{
    QScopedPointer<ComponentWidget> window(ComponentWidget::create(NQ::Window));
    const QVariantMap expected{
        {"name", "主窗口"},        {"text", "主窗口"},       {"visible", true},           {"enabled", true},
        {"isMainWindow", true},    {"x", 10},                {"y", 10},                   {"width", 640},
        {"height", 450},           {"minWidth", 320},        {"minHeight", 240},          {"maxWidth", 0},
        {"maxHeight", 0},          {"resizable", true},      {"minimizeBox", true},       {"maximizeBox", true},
        {"showInTaskbar", true},   {"topMost", false},       {"opacity", 100},            {"startPosition", "居中"},
        {"windowState", "正常"},   {"icon", QString()},      {"backColor", QColor(240, 240, 240)},
        {"backgroundImage", QString()}, {"backgroundMode", "拉伸"}};
    // A QMap built from a list keeps one entry for a repeated key, so the count proves that the
    // table holds 25 different keys.
    QCOMPARE(expected.size(), 25);
    QCOMPARE(window->properties(), expected);
    // The numbered default survives in the id, although name and text hold the main window's word.
    QCOMPARE(window->id(), QStringLiteral("窗口1"));
}

void ComponentsTest::tabWidgetDefaults()
{
    QScopedPointer<ComponentWidget> component(ComponentWidget::create(NQ::TabWidget));
    auto *tabs = qobject_cast<TabWidgetComponent *>(component.data());
    QVERIFY(tabs);
    // Nine settings can be read under two keys, a Chinese and an English one, with equal values.
    // The four colours and three tab bar sizes have a Chinese key only, which makes 9 * 2 + 7 =
    // 25.
    const QVariantMap own{
        {"标签位置", "上方"},   {"标签总数", 2},          {"当前页索引", 0},      {"标签可关闭", false},
        {"标签可移动", false},  {"标签形状", "圆角"},     {"文档模式", false},    {"标签栏自动隐藏", false},
        {"标签标题", "页面1;页面2"}, {"tabPosition", "上方"}, {"tabCount", 2},   {"currentIndex", 0},
        {"tabClosable", false}, {"tabMovable", false},    {"tabShape", "圆角"},   {"documentMode", false},
        {"tabBarAutoHide", false}, {"tabTitles", "页面1;页面2"}, {"标签背景色", "#f0f0f0"},
        {"选中标签背景色", "#ffffff"}, {"标签文字颜色", "#000000"}, {"选中标签文字颜色", "#0078d4"},
        {"标签栏高度", 30},     {"标签最小宽度", 80},     {"标签最大宽度", 200}};
    QCOMPARE(own.size(), 25);
    for (auto it = own.cbegin(); it != own.cend(); ++it)
        QCOMPARE(tabs->componentProperty(it.key()), it.value());
    // The other 8 are the base keys listed in defaultProperties(): x, y, width, height, visible,
    // enabled, text and name.
    QCOMPARE(tabs->properties().size(), 25 + 8);
    QCOMPARE(tabs->tabCount(), 2);
    // titles() gives as a list what the property holds as one string with semicolons, and its
    // length has to agree with the tab count.
    QCOMPARE(tabs->titles(), QStringList({"页面1", "页面2"}));
    QCOMPARE(tabs->currentIndex(), 0);
}

// A window's record stores the height without the title bar, and loading adds the 30 again. The
// two conversions must stay opposite, or a window would change size on each save and load.
void ComponentsTest::windowRecords()
{
    QGraphicsScene scene;
    ComponentWidget *window = make(scene, NQ::Window);
    window->setEventHandlers({{"创建完毕", "主窗口_创建完毕"}});
    window->resize(640, 510);
    NQ::DesignComponent record = window->toDesignComponent();
    QCOMPARE(record.height, 480);
    QCOMPARE(record.width, 640);
    QCOMPARE(QPoint(record.x, record.y), QPoint(10, 10));
    QCOMPARE(record.type, int(NQ::Window));
    QCOMPARE(record.eventHandlers.value("创建完毕"), QStringLiteral("主窗口_创建完毕"));
    // 20 - 30 would give -10, so the record's height is held at 1 instead.
    window->resize(640, 20);
    QCOMPARE(window->toDesignComponent().height, 1);

    // The record was taken before the second resize, so it still held 640 by 480; these edits
    // change the height and try to move the window.
    record.height = 200;
    record.x = 300;
    ComponentWidget *loaded = make(scene, NQ::Window);
    loaded->applyDesignComponent(record);
    // 200 from the record plus 30 gives 230, and the record's x of 300 is not followed.
    QCOMPARE(loaded->size(), QSizeF(640, 230));
    QCOMPARE(loaded->pos(), QPointF(10, 10));
    QCOMPARE(loaded->componentProperty("height").toInt(), 200);
    QCOMPARE(loaded->toDesignComponent().height, 200);
    QCOMPARE(loaded->eventHandlers(), record.eventHandlers);

    // A window never leaves 10,10.
    loaded->setComponentProperty("x", 200);
    QCOMPARE(loaded->pos(), QPointF(10, 10));
    QCOMPARE(loaded->componentProperty("x").toInt(), 10);
    QCOMPARE(loaded->componentProperty("y").toInt(), 10);
}

// Other kinds take position and height from the record as they stand. Sizes too small and a
// missing identity are repaired on the way.
void ComponentsTest::recordsOfOtherKinds()
{
    QGraphicsScene scene;
    ComponentWidget *button = make(scene, NQ::Button);
    button->setPos(33.7, 20.2);
    button->resize(80.5, 27.4);
    button->setLocked(true);
    button->setSelected(true);
    const NQ::DesignComponent record = button->toDesignComponent();
    // The position drops its fraction, 33.7 to 33, while the size is rounded, 80.5 to 81 and 27.4
    // to 27.
    QCOMPARE(QPoint(record.x, record.y), QPoint(33, 20));
    QCOMPARE(QSize(record.width, record.height), QSize(81, 27));
    QVERIFY(record.locked);
    QVERIFY(record.selected);
    QVERIFY(record.children.isEmpty());
    QCOMPARE(record.z, 0);

    // Sizes below 1 are raised to 1, and an empty id falls back to the name among the record's
    // properties.
    NQ::DesignComponent small = record;
    small.width = 0;
    small.height = -5;
    small.id.clear();
    ComponentWidget *copy = make(scene, NQ::Button);
    copy->applyDesignComponent(small);
    QCOMPARE(copy->size(), QSizeF(1, 1));
    QCOMPARE(copy->pos(), QPointF(33, 20));
    QCOMPARE(copy->id(), record.properties.value("name").toString());
    // The lock is restored from the record but the selection is not, though both are set in it.
    QVERIFY(copy->locked());
    QVERIFY(!copy->selected());
    // A component loaded locked cannot be dragged either.
    QVERIFY(!copy->flags().testFlag(QGraphicsItem::ItemIsMovable));

    // These two values sit in the property map, and applying them must reach the graphics item's
    // own state, not just the stored properties.
    NQ::DesignComponent hidden = record;
    hidden.properties.insert("visible", false);
    hidden.properties.insert("enabled", false);
    copy->applyDesignComponent(hidden);
    QVERIFY(!copy->isVisible());
    QVERIFY(!copy->isEnabled());

    // No identity at all: the record names itself after the item's address.
    ComponentWidget *anonymous = make(scene, NQ::Panel);
    anonymous->setComponentId(QString());
    anonymous->setComponentName(QString());
    NQ::DesignComponent nameless = anonymous->toDesignComponent();
    QVERIFY(QRegularExpression("^component_[0-9a-f]+$").match(nameless.id).hasMatch());
    QCOMPARE(nameless.properties.value("name").toString(), QString());
    // This record sets nothing but its type, so applying it draws a new number. The counter is
    // read after the component took its own number, hence the plus one.
    NQ::DesignComponent bare;
    bare.type = NQ::Panel;
    ComponentWidget *fresh = make(scene, NQ::Panel);
    const int counter = ComponentWidget::s_nameCounters.value(NQ::Panel);
    fresh->applyDesignComponent(bare);
    QCOMPARE(fresh->id(), QStringLiteral("面板%1").arg(counter + 1));
    // The drawn name has to fill the id and the name property alike.
    NQ::DesignComponent named = fresh->toDesignComponent();
    QCOMPARE(named.properties.value("name").toString(), fresh->id());
}

void ComponentsTest::windowHeightDoesNotDrift()
{
    QGraphicsScene scene;
    ComponentWidget *window = make(scene, NQ::Window);
    // The same height is written three times. Each write must set 200 + 30, not add 30 to what is
    // there.
    for (int round = 0; round < 3; ++round) {
        window->setComponentProperty("height", 200);
        QCOMPARE(window->size().height(), 230.0);
        QCOMPARE(window->componentProperty("height").toInt(), 200);
    }
    // Entering the value shown leaves the window as it is.
    window->setComponentProperty("height", window->componentProperty("height"));
    QCOMPARE(window->size().height(), 230.0);
    // The full height of 230 has to be carried along; using the shown 200 would shrink the window
    // by its title bar.
    window->setComponentProperty("width", 500);
    QCOMPARE(window->size(), QSizeF(500, 230));
}

// Writing the name through setComponentProperty() changes name and id together, while
// setComponentName() leaves the id alone.
void ComponentsTest::renamingKeepsNameAndIdTogether()
{
    QGraphicsScene scene;
    ComponentWidget *button = make(scene, NQ::Button);
    QSignalSpy changed(button, &ComponentWidget::propertyChanged);
    button->setComponentProperty("名称", "确定按钮");
    QCOMPARE(button->name(), QStringLiteral("确定按钮"));
    QCOMPARE(button->id(), QStringLiteral("确定按钮"));
    QCOMPARE(button->componentProperty("名称").toString(), QStringLiteral("确定按钮"));
    QCOMPARE(button->componentProperty("name").toString(), QStringLiteral("确定按钮"));
    // One edit sends one signal with the key that was written, although the paired key and the id
    // change as well.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("名称"));

    ComponentWidget *copy = make(scene, NQ::Button);
    copy->applyDesignComponent(button->toDesignComponent());
    QCOMPARE(copy->name(), QStringLiteral("确定按钮"));
    QCOMPARE(copy->id(), QStringLiteral("确定按钮"));

    button->setComponentName("取消按钮");
    QCOMPARE(button->name(), QStringLiteral("取消按钮"));
    QCOMPARE(button->componentProperty("name").toString(), QStringLiteral("取消按钮"));
    QCOMPARE(button->id(), QStringLiteral("确定按钮"));
    // QObject::setProperty() reaches the declared property here. For an undeclared name it would
    // merely create a dynamic property, and the getter below would not change.
    button->setProperty("componentName", "其他");
    QCOMPARE(button->componentName(), QStringLiteral("其他"));
}

// The x and y properties and the record use scene coordinates, but a child item's pos() is
// relative to its parent, so both reading and writing have to convert.
void ComponentsTest::childPositionsAreScenePositions()
{
    QGraphicsScene scene;
    auto *tabs = qobject_cast<TabWidgetComponent *>(make(scene, NQ::TabWidget));
    tabs->setPos(100, 50);
    ComponentWidget *button = make(scene, NQ::Button);
    button->setPos(150, 120);
    // The tab component becomes the parent item at 100,50. The button's pos() is now 50,70, yet
    // the properties must go on showing 150 and 120.
    tabs->addComponentToTab(0, button);
    QCOMPARE(button->parentItem(), tabs);
    QCOMPARE(button->componentProperty("x").toDouble(), 150.0);
    QCOMPARE(button->componentProperty("y").toDouble(), 120.0);

    // Typing the shown x keeps the component where it is shown, inside the page.
    button->setComponentProperty("x", button->componentProperty("x"));
    QCOMPARE(button->scenePos(), QPointF(150, 120));
    // Scene 200,130 less the parent's 100,50 is the local 100,80 checked below.
    button->setComponentProperty("x", 200);
    button->setComponentProperty("y", 130);
    QCOMPARE(button->scenePos(), QPointF(200, 130));
    QCOMPARE(button->pos(), QPointF(100, 80));
    QCOMPARE(button->toDesignComponent().x, 200);

    // Moving the tab component moves what its pages hold.
    tabs->setPos(110, 60);
    // The parent moved by 10,10 and the child's local 100,80 stayed, so the shown position becomes
    // 210,140.
    QCOMPARE(button->componentProperty("x").toDouble(), 210.0);
    QCOMPARE(button->componentProperty("y").toDouble(), 140.0);
}

// The setters signal a change of state and not a call, so a repeated value is silent.
void ComponentsTest::selectedAndLockedSignalOnce()
{
    QGraphicsScene scene;
    ComponentWidget *button = make(scene, NQ::Button);
    QSignalSpy selected(button, &ComponentWidget::selectedChanged);
    QSignalSpy locked(button, &ComponentWidget::lockedChanged);
    button->setSelected(true);
    button->setSelected(true);
    QCOMPARE(selected.count(), 1);
    // The component's selected state is kept apart from the one in QGraphicsItem, which must stay
    // off here.
    QVERIFY(!button->isSelected());
    button->setLocked(true);
    button->setLocked(true);
    QCOMPARE(locked.count(), 1);
    // Locking clears the movable flag so that the item cannot be dragged, and unlocking has to
    // give it back.
    QVERIFY(!button->flags().testFlag(QGraphicsItem::ItemIsMovable));
    button->setProperty("locked", false);
    QCOMPARE(locked.count(), 2);
    QCOMPARE(locked.last().at(0).toBool(), false);
    QVERIFY(button->flags().testFlag(QGraphicsItem::ItemIsMovable));
    button->setSelected(false);
    QCOMPARE(selected.count(), 2);
}

void ComponentsTest::doubleClickRequestsTheDefaultEvent_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("event");
    QTest::newRow("slider") << int(NQ::Slider) << "值改变";
    QTest::newRow("panel") << int(NQ::Panel) << "单击";
    QTest::newRow("tree view") << int(NQ::TreeView) << "双击项目";
    QTest::newRow("list view") << int(NQ::ListView) << "双击";
    QTest::newRow("text box") << int(NQ::TextBox) << "文本改变";
    QTest::newRow("window") << int(NQ::Window) << "创建完毕";
}

// Sends a double click through a shown view, so the item has to be hit and handle the event itself
// instead of having its handler called.
void ComponentsTest::doubleClickRequestsTheDefaultEvent()
{
    QFETCH(int, code);
    QFETCH(QString, event);
    QGraphicsScene scene(0, 0, 800, 600);
    ComponentWidget *component = make(scene, NQ::ComponentType(code));
    if (code != NQ::Window)
        component->setPos(20, 20);
    QGraphicsView view(&scene);
    // Larger than the scene's fixed 800 by 600, so the clicked point is in view without scrolling.
    view.resize(900, 700);
    view.show();
    // Mapping from scene to view depends on the viewport's final size, so the test waits until the
    // window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy requested(component, &ComponentWidget::editEventRequested);
    // The point goes from item to scene to viewport, because a QGraphicsView takes its mouse
    // events at the viewport and in its pixels.
    const QPoint at = view.mapFromScene(component->mapToScene(component->boundingRect().center()));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(requested.count(), 1);
    QCOMPARE(requested.at(0).at(0).value<ComponentWidget *>(), component);
    QCOMPARE(requested.at(0).at(1).toString(), event);
}

void ComponentsTest::resizedOnlyForWholePixels()
{
    QGraphicsScene scene;
    ComponentWidget *button = make(scene, NQ::Button);
    QSignalSpy resized(button, &ComponentWidget::resized);
    // 80.4 by 28.6 keeps the whole parts of the starting 80 by 28, so nothing is sent, although
    // 28.6 would round to 29. A width of 81 then changes the whole part and sends one signal.
    button->resize(80.4, 28.6);
    QCOMPARE(resized.count(), 0);
    button->resize(81, 28);
    QCOMPARE(resized.count(), 1);
    QCOMPARE(button->componentProperty("width").toInt(), 81);
}

// QTEST_MAIN supplies main() and the application object. The .moc file is included below because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(ComponentsTest)
#include "tst_components.moc"
