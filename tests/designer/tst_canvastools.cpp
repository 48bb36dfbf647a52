/*
 * Selects components on a canvas, runs an editing command or key, and compares positions, sizes,
 * stacking values and ids with figures worked out by hand. The flex tests set layout properties,
 * run applyFlexLayouts and check which parent each child ends up with and where. Positions are
 * relative to that parent, while scene positions and the stored x property are not, so the two
 * must not be mixed. Many figures rest on the window that setUp makes: at (10, 10), 800 by 600,
 * with a title bar of 30 above its client area. The overlay is painted into an image and read
 * pixel by pixel.
 */
#include "CanvasFixture.h"
#include "TabWidgetComponent.h"

#include <QPainter>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include <functional>

using namespace CanvasFixture;

namespace {

// Exposes the overlay so a test can paint it alone.
class OverlayCanvas : public DesignCanvas
{
public:
    using DesignCanvas::drawForeground;
};

// The old selection is cleared first, because each component is then added to what is selected.
void select(DesignCanvas &canvas, const QList<ComponentWidget *> &components)
{
    canvas.clearSelection();
    for (ComponentWidget *component : components)
        canvas.selectComponent(component, true);
}

// The size is set after placing, so the figures in the tests do not depend on the default size of
// the kind.
ComponentWidget *sized(DesignCanvas &canvas, NQ::ComponentType type, const QRectF &rect)
{
    ComponentWidget *component = place(canvas, type, rect.topLeft());
    component->resize(rect.size());
    return component;
}

} // namespace

// The canvas's editing commands on the selection (clipboard, stacking, locking, alignment, sizes),
// its keys for them, the flex layout pass with its commands and overlay, and tab pages.
class TestCanvasTools : public QObject
{
    Q_OBJECT

private slots:
    void copyAndPaste()
    {
        DesignCanvas canvas;
        setUp(canvas);
        ComponentWidget *button = place(canvas, NQ::Button, {100, 50});
        button->setComponentProperty("foreColor", QColor(255, 0, 0));
        // Locked on purpose: the copies must come out unlocked while the other properties are
        // kept.
        button->setLocked(true);
        select(canvas, {button});
        canvas.copySelected();
        canvas.paste();
        canvas.paste();
        const QList<ComponentWidget *> all = canvas.components();
        // Index 0 is the window and 1 the button, so the two copies follow at 2 and 3.
        ComponentWidget *first = all.at(2), *second = all.at(3);
        QCOMPARE(QStringList({first->id(), second->id()}), QStringList({"comp_1", "comp_2"}));
        for (ComponentWidget *copy : {first, second}) {
            // Both copies stand 20 right of and below the original, (100, 50) to (120, 70): a
            // second paste does not move on from the first.
            QCOMPARE(copy->pos(), QPointF(120, 70));
            // A copy is renamed after its new id, in the name itself and in the property, so it
            // does not share the original's name.
            QCOMPARE(copy->name(), copy->id());
            QCOMPARE(copy->componentProperty("name").toString(), copy->id());
            QCOMPARE(copy->componentProperty("foreColor").value<QColor>(), QColor(255, 0, 0));
            QVERIFY(!copy->locked());
        }
        // The second paste deselected the first copy.
        QCOMPARE(canvas.selectedComponents(), QList<ComponentWidget *>{second});

        // The clipboard outlives a load; pasted ids skip those the document already holds.
        canvas.setModified(false);
        // Loading builds the components anew, so from here on they are looked up by id and the
        // older pointers are left alone.
        QVERIFY(canvas.fromJson(canvas.toJson()));
        QVERIFY(canvas.componentById("comp_1"));
        // comp_1 is still taken and comp_2 is free again, so the next paste has to get comp_2.
        canvas.removeComponent(canvas.componentById("comp_2"), false);
        canvas.paste();
        QCOMPARE(canvas.selectedComponents().first()->id(), QStringLiteral("comp_2"));
        QVERIFY(canvas.isModified());

        // An empty copy empties the clipboard; paste still marks the document modified.
        canvas.clearSelection();
        canvas.copySelected();
        QVERIFY(canvas.clipboard().isEmpty());
        canvas.setModified(false);
        const int count = canvas.components().size();
        canvas.paste();
        QCOMPARE(canvas.components().size(), count);
        QVERIFY(canvas.isModified());
    }

    void cutKeepsTheMainWindow()
    {
        DesignCanvas canvas;
        ComponentWidget *window = setUp(canvas);
        ComponentWidget *button = place(canvas, NQ::Button, {100, 50});
        select(canvas, {window, button});
        // The main window is copied but not removed, so the clipboard holds two entries while only
        // the button leaves the canvas, as one undo step.
        canvas.cutSelected();
        QCOMPARE(canvas.components(), QList<ComponentWidget *>{window});
        QCOMPARE(canvas.clipboard().size(), 2);
        QCOMPARE(canvas.clipboard().at(1).id, QStringLiteral("按钮1"));
        QCOMPARE(canvas.undoStack()->count(), 1);

        // A pasted window is an ordinary one, beside the rightmost window, under every component.
        canvas.paste();
        ComponentWidget *copy = canvas.componentById("comp_1");
        QVERIFY(copy && copy->componentType() == NQ::Window);
        QVERIFY(!copy->componentProperty("isMainWindow").toBool());
        // A paste does not use the usual shift of 20 for windows: 10 + 800 + 20 = 830 puts the
        // copy beside the original.
        QCOMPARE(copy->pos(), QPointF(830, 10));
        QCOMPARE(copy->zValue(), -1000.0);
        QCOMPARE(canvas.mainWindowComponent(), window);
        select(canvas, {copy});
        // Unlike the main window, the copy can be deleted.
        canvas.deleteSelected();
        QVERIFY(!canvas.componentById("comp_1"));
    }

    void pastedPageComponentsGoOnTheirPage()
    {
        DesignCanvas canvas;
        setUp(canvas);
        auto *tabs = qobject_cast<TabWidgetComponent *>(place(canvas, NQ::TabWidget, {100, 100}));
        tabs->setCurrentIndex(1);
        // addComponent takes a view point, hence the conversion. The point lies on the current
        // page, so the label is parented to the tab widget.
        ComponentWidget *label = canvas.addComponent(NQ::Label, canvas.mapFromScene(QPointF(130, 150)));
        QCOMPARE(label->parentItem(), tabs);
        select(canvas, {label});
        canvas.copySelected();
        // Turning to the other page shows that the copy goes to the page it was copied from, not
        // to the current one. It is therefore hidden at first.
        tabs->setCurrentIndex(0);
        canvas.paste();
        ComponentWidget *copy = canvas.componentById("comp_1");
        QCOMPARE(copy->parentItem(), tabs);
        QCOMPARE(tabs->tabComponents(1), (QList<ComponentWidget *>{label, copy}));
        QVERIFY(!copy->isVisible());
        QCOMPARE(copy->scenePos(), label->scenePos() + QPointF(20, 20));

        // Without its tab widget the copy is on no page.
        select(canvas, {tabs});
        canvas.deleteSelected();
        canvas.paste();
        ComponentWidget *orphan = canvas.componentById("comp_2");
        QVERIFY(orphan && !orphan->parentItem() && orphan->isVisible());
        // The stale reference is reset too: an empty widget name and page -1 mean that the
        // component is on no page.
        QCOMPARE(orphan->componentProperty("_parentTabWidget").toString(), QString());
        QCOMPARE(orphan->componentProperty("_tabPageIndex").toInt(), -1);
    }

    void stackingAndLocking()
    {
        DesignCanvas canvas;
        ComponentWidget *window = setUp(canvas);
        ComponentWidget *a = place(canvas, NQ::Button, {100, 50});
        ComponentWidget *b = place(canvas, NQ::Button, {200, 50});
        // Set explicitly so that the test can tell whether a stacking command touches the window.
        window->setZValue(-1000);
        select(canvas, {a, window});
        canvas.setModified(false);
        canvas.bringToFront();
        // One above the highest value: 0 + 1 = 1. The second call gives 2, so the component's own
        // value counts towards the highest.
        QCOMPARE(a->zValue(), 1.0);
        QVERIFY(canvas.isModified());
        canvas.bringToFront();
        QCOMPARE(a->zValue(), 2.0);
        // The window was selected along with the button and still kept its value.
        QCOMPARE(window->zValue(), -1000.0);
        select(canvas, {b});
        canvas.sendBackward();
        // 0 is the lowest value a component is moved back to, which keeps it above windows at
        // -1000.
        QCOMPARE(b->zValue(), 0.0);
        canvas.bringForward();
        QCOMPARE(b->zValue(), 1.0);
        select(canvas, {a});
        // From 2 straight to 0, where stepping back once would have given 1.
        canvas.sendToBack();
        QCOMPARE(a->zValue(), 0.0);

        // The lock toggle swaps each component's state, windows too, and the lock is saved.
        a->setLocked(true);
        select(canvas, {a, b, window});
        canvas.setModified(false);
        canvas.toggleLockSelected();
        QVERIFY(!a->locked() && b->locked() && window->locked());
        QVERIFY(canvas.isModified());
    }

    void alignments_data()
    {
        // The number is an index into the commands array of the test function, so the rows and
        // that array must keep the same order.
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<qreal>>("xs");
        QTest::addColumn<QList<qreal>>("ys");
        // All take the smallest x, 10, and keep their y.
        QTest::newRow("left") << 0 << QList<qreal>{10, 10, 10} << QList<qreal>{100, 200, 300};
        // The right edges are 130, 30 and 90. Aligned to 130, the widths 100, 20 and 40 give x 30,
        // 110 and 90.
        QTest::newRow("right") << 1 << QList<qreal>{30, 110, 90} << QList<qreal>{100, 200, 300};
        // The centres are 80, 20 and 70, and their mean is 170 / 3. Half of each width, 50, 10 and
        // 20, is taken off to get the left edges.
        QTest::newRow("hcentre") << 2 << QList<qreal>{170.0 / 3 - 50, 170.0 / 3 - 10, 170.0 / 3 - 20}
                                 << QList<qreal>{100, 200, 300};
        QTest::newRow("top") << 3 << QList<qreal>{30, 10, 50} << QList<qreal>{100, 100, 100};
        // The lower edges are 130, 220 and 310. Aligned to 310, the heights 30, 20 and 10 give y
        // 280, 290 and 300.
        QTest::newRow("bottom") << 4 << QList<qreal>{30, 10, 50} << QList<qreal>{280, 290, 300};
        // The centres are 115, 210 and 305 with the mean 210; less half of each height that gives
        // 195, 200 and 205.
        QTest::newRow("vcentre") << 5 << QList<qreal>{30, 10, 50} << QList<qreal>{195, 200, 205};
    }

    void alignments()
    {
        QFETCH(int, command);
        QFETCH(QList<qreal>, xs);
        QFETCH(QList<qreal>, ys);
        DesignCanvas canvas;
        setUp(canvas);
        // x 30, 10, 50; widths 100, 20, 40; heights 30, 20, 10.
        const QList<ComponentWidget *> parts = {sized(canvas, NQ::Button, {30, 100, 100, 30}),
                                                sized(canvas, NQ::Label, {10, 200, 20, 20}),
                                                sized(canvas, NQ::Label, {50, 300, 40, 10})};
        select(canvas, parts);
        canvas.setModified(false);
        using Command = void (DesignCanvas::*)();
        const Command commands[] = {&DesignCanvas::alignLeft,   &DesignCanvas::alignRight, &DesignCanvas::alignHCenter,
                                    &DesignCanvas::alignTop,    &DesignCanvas::alignBottom, &DesignCanvas::alignVCenter};
        // std::invoke calls the member function pointer on the canvas without the usual bracketed
        // syntax.
        std::invoke(commands[command], canvas);
        for (int i = 0; i < 3; ++i) {
            // The horizontal centre is a third of 170 and has no exact binary form, so a small
            // tolerance is allowed. The message shows the actual value.
            QVERIFY2(qAbs(parts.at(i)->pos().x() - xs.at(i)) < 1e-9, qPrintable(QString::number(parts.at(i)->pos().x())));
            QVERIFY2(qAbs(parts.at(i)->pos().y() - ys.at(i)) < 1e-9, qPrintable(QString::number(parts.at(i)->pos().y())));
        }
        QVERIFY(canvas.isModified());
        // Three moved components make one undo step, so a single undo must bring all of them back.
        QCOMPARE(canvas.undoStack()->count(), 1);
        canvas.undoStack()->undo();
        QCOMPARE(parts.at(0)->pos(), QPointF(30, 100));
        QCOMPARE(parts.at(1)->pos(), QPointF(10, 200));
        QCOMPARE(parts.at(2)->pos(), QPointF(50, 300));
    }

    void alignmentsNeedTwoAndLeaveWindowsInPlace()
    {
        DesignCanvas canvas;
        ComponentWidget *window = setUp(canvas);
        ComponentWidget *button = place(canvas, NQ::Button, {100, 100});
        select(canvas, {button});
        canvas.setModified(false);
        // With one component there is nothing to align to: no undo step is made and the document
        // is not marked as modified.
        canvas.alignLeft();
        canvas.sameWidth();
        QCOMPARE(canvas.undoStack()->count(), 0);
        QVERIFY(!canvas.isModified());
        ComponentWidget *second = canvas.addComponent(NQ::Window, QPoint());
        select(canvas, {button, second});
        canvas.alignTop();
        QCOMPARE(second->pos(), QPointF(830, 10));
        // The window's y of 10 is the topmost and counts as the target, so only the button moves
        // up to it.
        QCOMPARE(button->pos(), QPointF(100, 10));
        QCOMPARE(window->pos(), QPointF(10, 10));
    }

    void sameSizes()
    {
        DesignCanvas canvas;
        setUp(canvas);
        ComponentWidget *a = sized(canvas, NQ::Button, {100, 100, 80, 30});
        ComponentWidget *b = sized(canvas, NQ::Button, {200, 100, 120, 44});
        select(canvas, {b, a});
        canvas.setModified(false);
        canvas.sameWidth();
        // Only the width is taken over from b; the height of 30 stays until sameHeight is called.
        QCOMPARE(a->size(), QSizeF(120, 30));
        QVERIFY(canvas.isModified());
        canvas.sameHeight();
        QCOMPARE(a->size(), QSizeF(120, 44));
        // Both sides are made wrong again, so sameSize has to set the two of them.
        a->resize(10, 10);
        canvas.sameSize();
        QCOMPARE(a->size(), QSizeF(120, 44));
        // Unlike the alignments, the size commands put nothing on the undo stack.
        QCOMPARE(canvas.undoStack()->count(), 0);
    }

    void editingKeys()
    {
        DesignCanvas canvas;
        setUp(canvas);
        ComponentWidget *button = place(canvas, NQ::Button, {100, 100});
        select(canvas, {button});
        QTest::keyClick(&canvas, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(canvas.componentById("comp_1"));
        // Duplicating goes through the clipboard, which holds the original afterwards, while the
        // copy becomes the selection.
        QCOMPARE(canvas.clipboard().first().id, QStringLiteral("按钮1"));
        QTest::keyClick(&canvas, Qt::Key_C, Qt::ControlModifier);
        // Copying now takes the duplicate, because that is what is selected.
        QCOMPARE(canvas.clipboard().first().id, QStringLiteral("comp_1"));
        QTest::keyClick(&canvas, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!canvas.componentById("comp_1"));
        QTest::keyClick(&canvas, Qt::Key_V, Qt::ControlModifier);
        // comp_1 has been cut, yet its number is not used again within the same document.
        QVERIFY(canvas.componentById("comp_2"));
        // The shift adds up here because a copy was cut: 100, then 120 for the duplicate, then
        // 140.
        QCOMPARE(canvas.componentById("comp_2")->pos(), QPointF(140, 140));
        // The letters alone do nothing.
        const int count = canvas.components().size();
        QTest::keyClick(&canvas, Qt::Key_V);
        QTest::keyClick(&canvas, Qt::Key_D);
        QCOMPARE(canvas.components().size(), count);
    }

    void flexRowInALayout_data()
    {
        QTest::addColumn<int>("grow");
        QTest::addColumn<QRectF>("first");
        QTest::addColumn<QRectF>("second");
        // With padding 5 and gap 5 the second child starts at 5 + 80 + 5 = 90.
        QTest::newRow("sizes kept") << 0 << QRectF(5, 5, 80, 28) << QRectF(90, 5, 60, 20);
        // The inside is 300 - 10 = 290 wide. Less the gap of 5 and the fixed 60, the growing child
        // gets 225, and the other starts at 5 + 225 + 5 = 235.
        QTest::newRow("first grows") << 1 << QRectF(5, 5, 225, 28) << QRectF(235, 5, 60, 20);
    }

    void flexRowInALayout()
    {
        QFETCH(int, grow);
        QFETCH(QRectF, first);
        QFETCH(QRectF, second);
        DesignCanvas canvas;
        setUp(canvas);
        ComponentWidget *layout = sized(canvas, NQ::HorizontalLayout, {100, 100, 300, 36});
        ComponentWidget *a = sized(canvas, NQ::Button, {120, 104, 80, 28});
        ComponentWidget *b = sized(canvas, NQ::Label, {220, 104, 60, 20});
        // Inside the window as well, the children are the layout's only by name.
        a->setComponentProperty("_parentLayout", layout->id());
        b->setComponentProperty("_parentLayout", layout->id());
        a->setComponentProperty("flexGrow", grow);
        canvas.applyFlexLayouts();
        QCOMPARE(a->parentItem(), layout);
        QCOMPARE(QRectF(a->pos(), a->size()), first);
        QCOMPARE(QRectF(b->pos(), b->size()), second);
        // The stored x counts from the scene's origin, so the layout's own 100 is added to the
        // position inside it.
        QCOMPARE(b->componentProperty("x").toInt(), 100 + int(second.x()));
        QCOMPARE(a->componentProperty("width").toInt(), int(first.width()));

        // Dissolving it leaves the children where they were shown, at the top level.
        const QPointF shownA = a->scenePos(), shownB = b->scenePos();
        // The children lose their parent, so their positions have to be converted for them to stay
        // where they were seen. Their sizes stay as the layout left them.
        canvas.breakLayout(layout);
        QVERIFY(!canvas.components().contains(layout));
        QVERIFY(!a->parentItem() && !b->parentItem());
        QCOMPARE(a->scenePos(), shownA);
        QCOMPARE(b->scenePos(), shownB);
        QCOMPARE(a->size(), first.size());
    }

    void flexWindowAndNestedLayout()
    {
        DesignCanvas canvas;
        ComponentWidget *window = setUp(canvas);
        window->setComponentProperty("width", 300);
        window->setComponentProperty("height", 200);
        ComponentWidget *layout = sized(canvas, NQ::VerticalLayout, {20, 50, 120, 80});
        ComponentWidget *inner = sized(canvas, NQ::Button, {30, 60, 50, 20});
        inner->setComponentProperty("_parentLayout", layout->id());
        ComponentWidget *free = sized(canvas, NQ::Button, {200, 60, 50, 20});
        // A page component is never laid out.
        auto *tabs = qobject_cast<TabWidgetComponent *>(sized(canvas, NQ::TabWidget, {150, 120, 140, 100}));
        tabs->setComponentProperty("flexGrow", 0);
        ComponentWidget *onPage = canvas.addComponent(NQ::Label, canvas.mapFromScene(QPointF(170, 170)));
        QCOMPARE(onPage->parentItem(), tabs);
        // Attached before the layout pass so that each write to the nested button is counted.
        QSignalSpy innerChanges(inner, &ComponentWidget::propertyChanged);

        window->setComponentProperty("flexLayout", true);
        window->setComponentProperty("flexDirection", QStringLiteral("水平"));
        canvas.applyFlexLayouts();
        // The window's children stand 30 lower than in a layout: below its title bar. A window
        // without padding and gap of its own is laid out with its program's: padding 10, and half
        // the gap of 5 around each child.
        QCOMPARE(layout->parentItem(), window);
        // Half of the gap 5 is rounded down to 2: x is 10 + 2 = 12, and y is 30 for the title bar
        // plus 12.
        QCOMPARE(layout->pos(), QPointF(12, 42));
        // Each neighbour adds its margin of 2: 12 + 120 + 2 + 2 = 136, and for the tab widget 136
        // + 50 + 4 = 190.
        QCOMPARE(free->pos(), QPointF(136, 42));
        QCOMPARE(tabs->pos(), QPointF(190, 42));
        QCOMPARE(onPage->parentItem(), tabs);
        // The layout then lays out its own child once: padding 5 inside it.
        QCOMPARE(inner->parentItem(), layout);
        QCOMPARE(inner->pos(), QPointF(5, 5));
        // The sum of the chain of parents: window (10, 10), layout (12, 42) and the child's own
        // (5, 5).
        QCOMPARE(inner->scenePos(), QPointF(27, 57));
        int xWrites = 0;
        // The first signal argument is the property's name. qAsConst keeps the loop from detaching
        // the spy's list.
        for (const QList<QVariant> &change : qAsConst(innerChanges))
            xWrites += change.first().toString() == QLatin1String("x");
        // One write shows that the child was not first placed by the window and then again by its
        // layout.
        QCOMPARE(xWrites, 1);
    }

    void flexChildrenByPosition()
    {
        DesignCanvas canvas;
        ComponentWidget *window = setUp(canvas);
        ComponentWidget *group = sized(canvas, NQ::GroupBox, {20, 50, 200, 100});
        ComponentWidget *overGroup = sized(canvas, NQ::Button, {40, 80, 40, 20});
        ComponentWidget *layout = sized(canvas, NQ::VerticalLayout, {300, 50, 200, 200});
        ComponentWidget *inLayout = sized(canvas, NQ::Button, {320, 80, 40, 20});
        // Its own layout pass is switched off, yet it still keeps its contents from being taken by
        // the window.
        layout->setComponentProperty("flexLayout", false);
        window->setComponentProperty("flexLayout", true);
        canvas.applyFlexLayouts();
        // A group box claims nothing; a layout claims what lies in it, and so does the window.
        QCOMPARE(group->parentItem(), window);
        QCOMPARE(overGroup->parentItem(), window);
        QCOMPARE(layout->parentItem(), window);
        // The window passes over the button because it lies in the layout, and the layout arranges
        // nothing, so it stays at the top level.
        QVERIFY(!inLayout->parentItem());

        // A layout outside every window collects what lies inside it.
        DesignCanvas bare;
        bare.resize(800, 600);
        bare.show();
        ComponentWidget *lone = bare.addComponent(NQ::HorizontalLayout, QPoint());
        ComponentWidget *child = bare.addComponent(NQ::Button, QPoint());
        bare.addComponent(NQ::Window, QPoint());
        // Moved far away from the window so that no window contains the layout or the button.
        lone->setPos(1000, 1000);
        lone->resize(200, 50);
        child->setPos(1010, 1010);
        bare.applyFlexLayouts();
        QCOMPARE(child->parentItem(), lone);
        QCOMPARE(child->pos(), QPointF(5, 5));
    }

    void flexCommandsAndReordering()
    {
        DesignCanvas canvas;
        ComponentWidget *window = setUp(canvas);
        ComponentWidget *a = sized(canvas, NQ::Button, {100, 100, 80, 30});
        ComponentWidget *b = sized(canvas, NQ::Button, {100, 200, 80, 30});
        select(canvas, {a, b});
        canvas.setModified(false);
        canvas.makeVerticalLayout();
        QVERIFY(canvas.isFlexLayoutEnabled());
        QVERIFY(canvas.isModified());
        QCOMPARE(window->componentProperty("alignItems").toString(), QStringLiteral("拉伸"));
        QCOMPARE(a->componentProperty("flexGrow").toInt(), 1);
        // Padding 10 and gap 5 are written as the tool bar's commands write them.
        QCOMPARE(window->componentProperty("flexPadding"), QVariant(10));
        QCOMPARE(window->componentProperty("flexGap"), QVariant(5));
        // Both grow into the column and stretch across it.
        QCOMPARE(QRectF(a->scenePos(), a->size()), QRectF(22, 52, 776, 286));
        // 52 + 286 + 4 = 342.
        QCOMPARE(QRectF(b->scenePos(), b->size()), QRectF(22, 342, 776, 286));
        // A lower window shares out its room again: growing children grow from nothing, not from
        // the size the last pass gave them.
        window->setComponentProperty("height", 300);
        canvas.applyFlexLayouts();
        // 300 less 20 of padding and 8 of margins leaves 272, so 136 for each; the second starts
        // at 52 + 136 + 4 = 192.
        QCOMPARE(QRectF(b->scenePos(), b->size()), QRectF(22, 192, 776, 136));
        window->setComponentProperty("height", 600);
        canvas.applyFlexLayouts();

        // Dragging the first below the second swaps them in the list and in the column.
        for (ComponentWidget *component : {a, b}) {
            // Without growth the heights of 30 are kept, so the two stand close together at the
            // top. The width is still stretched to 776, whatever resize set.
            component->setComponentProperty("flexGrow", 0);
            component->resize(80, 30);
        }
        canvas.applyFlexLayouts();
        // 52 + 30 + 4 = 86.
        QCOMPARE(QRectF(b->scenePos(), b->size()), QRectF(22, 86, 776, 30));
        canvas.clearSelection();
        // The press at y 55 hits the first button, which spans 52 to 82, and the release at 125 is
        // below the second, which ends at 116.
        drag(canvas, {400, 55}, {400, 125});
        // The order of the components list is the order in the column, so the swap has to show in
        // both.
        QVERIFY(canvas.components().indexOf(b) < canvas.components().indexOf(a));
        QCOMPARE(b->scenePos(), QPointF(22, 52));
        QCOMPARE(a->scenePos(), QPointF(22, 86));

        // A new component joins the layout at once.
        ComponentWidget *c = canvas.addComponent(NQ::Label, canvas.mapFromScene(QPointF(400, 600)));
        // The test makes no call to applyFlexLayouts here, so adding the component must have run
        // the layout itself.
        QCOMPARE(c->parentItem(), window);
    }

    void overlay()
    {
        OverlayCanvas canvas;
        setUp(canvas);
        ComponentWidget *row = sized(canvas, NQ::HorizontalLayout, {100, 100, 200, 100});
        ComponentWidget *column = sized(canvas, NQ::VerticalLayout, {400, 100, 100, 200});
        Q_UNUSED(row);
        Q_UNUSED(column);
        // The painter gets no transformation, so a pixel's coordinates in the image are scene
        // coordinates.
        QImage image(600, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            canvas.drawForeground(&painter, image.rect());
        }
        // One point in the band along the row's upper edge and one along its left edge; both must
        // have the same colour, and 10 inside the edge it is white again.
        const QColor band = QColor(image.pixel(150, 102));
        QCOMPARE(band, QColor(image.pixel(102, 150)));
        // White under blue (100,149,237) at alpha 30.
        QVERIFY2(qAbs(band.red() - (255 * 225 + 100 * 30) / 255) <= 1 && band.blue() > band.red(), qPrintable(band.name()));
        QCOMPARE(QColor(image.pixel(150, 110)), QColor(Qt::white));
        // The row's arrow points right, the column's down: half length 15 and 20 (capped).
        QVERIFY(QColor(image.pixel(210, 150)) != QColor(Qt::white));
        QVERIFY(QColor(image.pixel(200, 140)) == QColor(Qt::white));
        QVERIFY(QColor(image.pixel(450, 215)) != QColor(Qt::white));
        QVERIFY(QColor(image.pixel(470, 200)) == QColor(Qt::white));
        // A flex window gets bands below its title bar, no arrow: 10 wide when it has no padding
        // of its own, as its program has; none at padding 0.
        ComponentWidget *window = canvas.mainWindowComponent();
        window->setComponentProperty("flexLayout", true);
        // The image is filled again each time, as the bands are translucent and would otherwise be
        // painted over the old ones.
        const auto paintWindow = [&]() {
            image.fill(Qt::white);
            QPainter painter(&image);
            canvas.drawForeground(&painter, image.rect());
        };
        paintWindow();
        // The client area starts at y 40, so a band of 10 covers 45 and 49 but not 51, and the
        // title bar at 35 stays white.
        QVERIFY(QColor(image.pixel(60, 45)) != QColor(Qt::white));
        QVERIFY(QColor(image.pixel(60, 49)) != QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(60, 51)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(60, 35)), QColor(Qt::white));
        // A padding of 0 is a value of the window's own and must not be replaced by the program's
        // 10.
        window->setComponentProperty("flexPadding", 0);
        paintWindow();
        QCOMPARE(QColor(image.pixel(60, 45)), QColor(Qt::white));
    }

    void tabPagePlacement()
    {
        DesignCanvas canvas;
        setUp(canvas);
        auto *tabs = qobject_cast<TabWidgetComponent *>(place(canvas, NQ::TabWidget, {100, 100}));
        tabs->addTab(QStringLiteral("第三页"));
        tabs->setCurrentIndex(2);
        // Placed away from the tab widget, so only the explicit call below can put it on a page.
        ComponentWidget *button = place(canvas, NQ::Button, {500, 400});
        DesignCanvas::placeInCurrentTabPage(button, tabs);
        QCOMPARE(button->componentProperty("_tabPageIndex").toInt(), 2);
        QCOMPARE(tabs->tabComponents(2), QList<ComponentWidget *>{button});
        // A point on the page area's edge finds the tab widget; one on the tab bar does not.
        const QRectF page = tabs->pageRect().translated(tabs->scenePos());
        QCOMPARE(canvas.tabWidgetAt(page.topLeft()), tabs);
        // The cast gives both sides of the comparison the same type, which QCOMPARE needs.
        QCOMPARE(canvas.tabWidgetAt(page.topLeft() - QPointF(0, 5)), static_cast<TabWidgetComponent *>(nullptr));
    }
};

QTEST_MAIN(TestCanvasTools)
#include "tst_canvastools.moc"
