// The layout commands on the form designer's canvas, offscreen: "水平" and "垂直" wrap the
// selection in a new flex container or lay out the window itself, "打破布局" dissolves selected
// containers. Their tool bar entries stay disabled, so the tests run the commands themselves.
#include "FormDesignFixture.h"
#include "MainWindowFixture.h"

#include "ComponentWidget.h"
#include "DesignCanvas.h"
#include "PropertyEditor.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// A component at a scene rectangle, as the property panel would set it.
ComponentWidget *placeAt(DesignCanvas *canvas, NQ::ComponentType type, const QRect &rect)
{
    // placeOnForm is given a corner and no size, so width and height have to follow as properties.
    ComponentWidget *component = placeOnForm(canvas, type, rect.topLeft());
    component->setComponentProperty(QStringLiteral("x"), rect.x());
    component->setComponentProperty(QStringLiteral("y"), rect.y());
    component->setComponentProperty(QStringLiteral("width"), rect.width());
    component->setComponentProperty(QStringLiteral("height"), rect.height());
    return component;
}

// Replaces the selection. The earlier one is cleared first because the components are then added
// one by one, and one left over would be laid out along with them.
void select(DesignCanvas *canvas, const QList<ComponentWidget *> &components)
{
    canvas->clearSelection();
    for (ComponentWidget *component : components)
        canvas->selectComponent(component, true);
}

// Uses scenePos() because pos() is relative to the parent item: once a component sits in a
// container, the two differ by the container's own position. The rounding to whole pixels lets the
// tests compare with integer rectangles.
QRect sceneRect(const ComponentWidget *component)
{
    return QRectF(component->scenePos(), component->size()).toRect();
}

} // namespace

// Each test opens its own window, puts components at known rectangles, runs one of the window's
// layout commands and compares the canvas with figures worked out from those rectangles.
class TestFlexCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        // Has to run before the first window is made, as setPath has no effect on QSettings
        // objects that already exist. Settings of the native format in user scope then go to the
        // temporary folder and not to those of whoever runs the tests.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }
    // Qt Test calls this before each test function, so no test starts with what an earlier one
    // stored.
    void init() { clearStore(); }

    void twoButtonsIntoAVerticalContainer()
    {
        WindowUnderTest window;
        QVERIFY(showOnScreen(window.window.get()));
        const FormDesign design = showFormDesigner(window.window.get());
        ComponentWidget *first = placeAt(design.canvas, NQ::Button, {50, 60, 80, 30});
        ComponentWidget *second = placeAt(design.canvas, NQ::Button, {150, 60, 80, 30});
        select(design.canvas, {first, second});
        // Placing the buttons may count as a change, so the flag is reset here; otherwise the
        // check for isModified() below would prove nothing about the command.
        design.canvas->setModified(false);
        const int before = design.canvas->components().size();

        window->layoutSelectedComponents(NQ::VerticalLayout, QStringLiteral("垂直"));
        QCOMPARE(design.canvas->components().size(), before + 1);
        // The command appends its container, so the newest component is the last in the list.
        ComponentWidget *container = design.canvas->components().last();
        QCOMPARE(container->componentType(), NQ::VerticalLayout);
        // The buttons together cover x 50 to 230 and y 60 to 90, that is 180 by 30. The padding of
        // 10 on every side makes it 200 by 50, starting at (40, 50).
        QCOMPARE(sceneRect(container), QRect(40, 50, 200, 50));
        for (const auto &[key, value] : {std::pair<const char *, QVariant>{"x", 40}, {"y", 50}, {"width", 200}, {"height", 50},
                                         {"flexLayout", true}, {"flexDirection", QStringLiteral("垂直")},
                                         {"alignItems", QStringLiteral("拉伸")}, {"flexGap", 5}, {"flexPadding", 10}})
            QCOMPARE(container->componentProperty(QString::fromUtf8(key)), value);
        for (ComponentWidget *button : {first, second}) {
            QCOMPARE(button->parentItem(), container);
            // Membership is recorded twice, as the graphics parent and as the container's id in a
            // property, and the two must agree.
            QCOMPARE(button->componentProperty(QStringLiteral("_parentLayout")).toString(), container->componentId());
            QCOMPARE(button->componentProperty(QStringLiteral("flexGrow")).toInt(), 0);
            // The layout decides where a child sits, so it can't be dragged by hand.
            QVERIFY(!(button->flags() & QGraphicsItem::ItemIsMovable));
            QVERIFY(!button->selected());
            // The command blocks the children's signals while it works; one left blocked would
            // stop reporting changes.
            QVERIFY(!button->signalsBlocked());
        }
        // The flex pass afterwards puts them in a column inside the container's padding.
        QCOMPARE(sceneRect(first).left(), 50);
        // 50 is the container's left edge, 40, plus its padding of 10; the top of 60 below comes
        // from 50 plus 10 in the same way.
        QCOMPARE(sceneRect(second).left(), 50);
        QCOMPARE(sceneRect(first).top(), 60);
        QVERIFY(sceneRect(first).bottom() < sceneRect(second).top());
        // The selection passes from the buttons to the container, and breakSelectedLayouts()
        // further down relies on that.
        QCOMPARE(design.canvas->selectedComponents(), QList<ComponentWidget *>{container});
        QCOMPARE(window->findChild<PropertyEditor *>()->component(), container);
        QVERIFY(design.canvas->isModified());
        QVERIFY(window->isWindowModified());

        // The container goes again, its children stay where they are shown.
        const QRect shownFirst = sceneRect(first);
        window->breakSelectedLayouts();
        // Compares the pointer without following it, as the container may no longer exist here.
        QVERIFY(!design.canvas->components().contains(container));
        QCOMPARE(first->parentItem(), nullptr);
        QCOMPARE(sceneRect(first), shownFirst);
        // The property panel has to let go of the container too, or it would go on editing a
        // component that has left the canvas.
        QCOMPARE(window->findChild<PropertyEditor *>()->component(), nullptr);
    }

    void oneTextBoxGrows()
    {
        WindowUnderTest window;
        QVERIFY(showOnScreen(window.window.get()));
        const FormDesign design = showFormDesigner(window.window.get());
        ComponentWidget *text = placeAt(design.canvas, NQ::TextBox, {60, 80, 100, 30});
        select(design.canvas, {text});
        window->layoutSelectedComponents(NQ::HorizontalLayout, QStringLiteral("水平"));
        // The cast gives null for a missing parent as well as for an item of another type, so it
        // is checked before use.
        auto *container = qgraphicsitem_cast<ComponentWidget *>(text->parentItem());
        QVERIFY(container);
        QCOMPARE(container->componentType(), NQ::HorizontalLayout);
        QCOMPARE(container->size(), QSizeF(120, 50));
        // The grow factor depends on the component's type: a text box gets 1 where the buttons
        // above got 0.
        QCOMPARE(text->componentProperty(QStringLiteral("flexGrow")).toInt(), 1);
    }

    // Components without an area make no container, and their signals flow again.
    void zeroSizeMakesNoContainer()
    {
        WindowUnderTest window;
        QVERIFY(showOnScreen(window.window.get()));
        const FormDesign design = showFormDesigner(window.window.get());
        ComponentWidget *flat = placeAt(design.canvas, NQ::Label, {60, 80, 100, 30});
        // Resized directly, after placing, to get a height of 0 with the width still 100: one
        // empty side is enough to leave no area.
        flat->resize(100, 0);
        const int before = design.canvas->components().size();
        QCOMPARE(window->wrapInFlexContainer(NQ::HorizontalLayout, QStringLiteral("水平"), {flat}), nullptr);
        QCOMPARE(design.canvas->components().size(), before);
        QVERIFY(!flat->signalsBlocked());
        QCOMPARE(flat->parentItem(), nullptr);
    }

    void breakWithoutAContainerChangesNothing()
    {
        WindowUnderTest window;
        QVERIFY(showOnScreen(window.window.get()));
        const FormDesign design = showFormDesigner(window.window.get());
        ComponentWidget *button = placeAt(design.canvas, NQ::Button, {50, 60, 80, 30});
        select(design.canvas, {button});
        design.canvas->setModified(false);
        // The whole list is kept, not just its length, so a component replaced or reordered would
        // show as well.
        const QList<ComponentWidget *> before = design.canvas->components();
        window->breakSelectedLayouts();
        QCOMPARE(design.canvas->components(), before);
        QVERIFY(!design.canvas->isModified());
    }

    // With the window selected the window itself becomes the flex box: no container, every
    // component gets its grow factor, one set before keeps it.
    void windowSelectedLaysOutTheWindow()
    {
        WindowUnderTest window;
        QVERIFY(showOnScreen(window.window.get()));
        const FormDesign design = showFormDesigner(window.window.get());
        ComponentWidget *button = placeAt(design.canvas, NQ::Button, {50, 60, 80, 30});
        ComponentWidget *list = placeAt(design.canvas, NQ::ListView, {50, 120, 200, 100});
        ComponentWidget *kept = placeAt(design.canvas, NQ::TextBox, {50, 240, 100, 30});
        // 3 is neither of the factors the command hands out here, 0 and 1, so a value that was
        // overwritten can't pass for one that was kept.
        kept->setComponentProperty(QStringLiteral("flexGrow"), 3);
        // The list and the second text box stay unselected on purpose: they get their factors
        // checked below because the window is in the selection.
        select(design.canvas, {button, design.window});
        const int before = design.canvas->components().size();
        window->layoutSelectedComponents(NQ::HorizontalLayout, QStringLiteral("水平"));
        QCOMPARE(design.canvas->components().size(), before);
        QCOMPARE(design.window->componentProperty(QStringLiteral("flexLayout")).toBool(), true);
        QCOMPARE(design.window->componentProperty(QStringLiteral("flexDirection")).toString(), QStringLiteral("水平"));
        QCOMPARE(design.window->componentProperty(QStringLiteral("flexGap")).toInt(), 5);
        QCOMPARE(design.window->componentProperty(QStringLiteral("flexPadding")).toInt(), 10);
        QCOMPARE(button->componentProperty(QStringLiteral("flexGrow")).toInt(), 0);
        QCOMPARE(list->componentProperty(QStringLiteral("flexGrow")).toInt(), 1);
        QCOMPARE(kept->componentProperty(QStringLiteral("flexGrow")).toInt(), 3);
        QVERIFY(design.canvas->isModified());
        // The row runs left to right inside the window.
        QVERIFY(sceneRect(button).right() < sceneRect(list).left());
    }

    // Wrapping components of another container takes them out of it at their shown places.
    void wrappingTakesComponentsOutOfTheirContainer()
    {
        WindowUnderTest window;
        QVERIFY(showOnScreen(window.window.get()));
        const FormDesign design = showFormDesigner(window.window.get());
        ComponentWidget *first = placeAt(design.canvas, NQ::Button, {50, 60, 80, 30});
        ComponentWidget *second = placeAt(design.canvas, NQ::Button, {150, 60, 80, 30});
        ComponentWidget *outer = window->wrapInFlexContainer(NQ::HorizontalLayout, QStringLiteral("水平"), {first, second});
        QVERIFY(outer);
        // Taken after the first wrap, since the outer container may already have moved the button.
        const QPointF shown = second->scenePos();
        ComponentWidget *inner = window->wrapInFlexContainer(NQ::VerticalLayout, QStringLiteral("垂直"), {second});
        QVERIFY(inner);
        QCOMPARE(second->parentItem(), inner);
        QCOMPARE(second->scenePos(), shown);
        QCOMPARE(second->componentProperty(QStringLiteral("_parentLayout")).toString(), inner->componentId());
        // The new container starts one padding of 10 to the left of and above its only child,
        // which therefore needn't move.
        QCOMPARE(inner->scenePos(), shown - QPointF(10, 10));
    }

private:
    // Lives as long as the test object, so the settings folder outlasts every window and is
    // removed at the end.
    QTemporaryDir m_settings;
};

QTEST_MAIN(TestFlexCommands)
#include "tst_flexcommands.moc"
