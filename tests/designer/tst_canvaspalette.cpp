/*
 * Fills the component palette, types in its search field and reads which rows stay visible, or
 * sends mouse events to its tree to see when a drag begins. The drop tests leave the palette out
 * and hand payloads straight to the canvas. Both halves meet in the payload: the component type's
 * number as decimal text under the format application/x-nq-component. The tests keep to that form
 * on each side, so a change to it has to be made in the palette and the canvas together.
 */
#include "CanvasFixture.h"
#include "TabWidgetComponent.h"
#include "ToolBox.h"
#include "Typing.h"

#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

using namespace CanvasFixture;

namespace {

// The entry rows shown, by their names.
QStringList shownRows(ToolBox &palette)
{
    // Rows are collected category by category in tree order, so the expected lists must follow
    // that order.
    QStringList names;
    QTreeWidget *tree = palette.treeWidget();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j) {
            QTreeWidgetItem *row = tree->topLevelItem(i)->child(j);
            // A row's own hidden flag says nothing about its category, so both are asked. Being
            // collapsed does not count as hidden: rows of a closed category are still listed.
            if (!row->isHidden() && !row->parent()->isHidden())
                names << row->text(0);
        }
    }
    return names;
}

// Without the recursive flag findItems looks at top-level items only, so an entry row of the same
// name is never returned. Null when there is no such category.
QTreeWidgetItem *category(ToolBox &palette, const QString &name)
{
    const QList<QTreeWidgetItem *> found = palette.treeWidget()->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

// The palette (search, rows, its drag) and drops on the canvas.
class TestCanvasPalette : public QObject
{
    Q_OBJECT

private slots:
    // The expected list has two special forms: an empty one means that the search filters nothing
    // and all rows stay, and a single "-" means that no row matches.
    void rowsAndSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("blanks") << QStringLiteral("   ") << QStringList();
        QTest::newRow("m, in a tooltip") << QStringLiteral("m") << QStringList{QStringLiteral("超级文本框")};
        // Both characters must occur, in whatever order: 钮按 finds 按钮 and also 单选按钮, which holds
        // them among others.
        QTest::newRow("characters in any order") << QStringLiteral("钮按")
                                                 << QStringList{QStringLiteral("按钮"), QStringLiteral("单选按钮")};
        QTest::newRow("type names are not searched") << QStringLiteral("Button") << QStringList{QStringLiteral("-")};
        QTest::newRow("by tooltip") << QStringLiteral("弹簧")
                                    << QStringList{QStringLiteral("水平弹簧"), QStringLiteral("垂直弹簧")};
    }

    void rowsAndSearch()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        ToolBox palette;
        palette.populateComponents();
        palette.show();
        QCOMPARE(palette.treeWidget()->topLevelItemCount(), 4);
        // All 23 entries are counted although 基础组件 is still closed, as closed categories are
        // included.
        QCOMPARE(shownRows(palette).size(), 23);
        QVERIFY(!category(palette, QStringLiteral("基础组件"))->isExpanded());
        Typing::typeText(palette.searchEdit(), typed);
        const QStringList rows = shownRows(palette);
        if (shown.isEmpty()) {
            // Blanks alone are no search text, so the full count must come back.
            QCOMPARE(rows.size(), 23);
            QVERIFY(category(palette, QStringLiteral("高级组件"))->isExpanded());
        } else if (shown == QStringList{QStringLiteral("-")}) {
            QVERIFY(rows.isEmpty());
            // An empty row list would also result from visible categories with hidden rows, so the
            // categories are checked on their own.
            for (const char *name : {"基础组件", "容器组件", "布局组件", "高级组件"})
                QVERIFY(category(palette, QString::fromUtf8(name))->isHidden());
        } else {
            QCOMPARE(rows, shown);
        }
        // The only match lies in 高级组件. That category has to open so that the match can be seen,
        // and one without a match disappears.
        if (typed == QLatin1String("m")) {
            QVERIFY(category(palette, QStringLiteral("高级组件"))->isExpanded());
            QVERIFY(category(palette, QStringLiteral("基础组件"))->isHidden());
        }
    }

    void rowsCarryTheirKind()
    {
        ToolBox palette;
        palette.populateComponents();
        QSignalSpy selected(&palette, &ToolBox::componentSelected);
        QTreeWidgetItem *basic = category(palette, QStringLiteral("基础组件"));
        QTreeWidgetItem *button = basic->child(0);
        // The type is stored as a plain number under the user role of column 0.
        QCOMPARE(button->data(0, Qt::UserRole).toInt(), int(NQ::Button));
        QCOMPARE(button->toolTip(0), QStringLiteral("标准按钮控件"));
        // Starting from None makes the later comparison meaningful: the type can only equal Button
        // if entryType wrote it.
        NQ::ComponentType type = NQ::None;
        // Categories are rows as well but have no type, so the call reports false for them.
        QVERIFY(!palette.entryType(basic, &type));
        // The order matters: entryType fills the variable before the right side of && reads it.
        QVERIFY(palette.entryType(button, &type) && type == NQ::Button);
        // Nothing has been chosen in the tree yet, and that is reported as None.
        QCOMPARE(palette.selectedType(), NQ::None);
        // The mime data belongs to the caller here, as no QDrag has taken it over.
        std::unique_ptr<QMimeData> data(ToolBox::makeDragData(NQ::HorizontalLayout));
        QCOMPARE(data->formats(), QStringList{QStringLiteral("application/x-nq-component")});
        QCOMPARE(data->data(QStringLiteral("application/x-nq-component")), QByteArray("24"));
        Q_UNUSED(selected);
    }

    void pressOnACategoryStartsNoDrag()
    {
        ToolBox palette;
        palette.populateComponents();
        palette.resize(240, 400);
        palette.show();
        QTreeWidget *tree = palette.treeWidget();
        // visualItemRect gives viewport coordinates, which is why the events go to the viewport
        // and not to the tree.
        const QPoint start = tree->visualItemRect(category(palette, QStringLiteral("基础组件"))).center();
        QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, start);
        // Built by hand: a move has no button as its cause, but the left one must be listed as
        // held for it to count as dragging. The 40 pixels are well past Qt's usual start distance
        // of 10, so only the category can be the reason for no drag.
        QMouseEvent move(QEvent::MouseMove, start + QPoint(0, 40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
        QVERIFY(tree->findChildren<QDrag *>().isEmpty());
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 40));
    }

    void dragFromAnEntryRow()
    {
        ToolBox palette;
        palette.populateComponents();
        palette.resize(240, 400);
        palette.show();
        QVERIFY(QTest::qWaitForWindowExposed(&palette));
        QTreeWidget *tree = palette.treeWidget();
        QTreeWidgetItem *layouts = category(palette, QStringLiteral("布局组件"));
        // A row in a closed category has no visible rectangle, so the press point can be found
        // only after expanding.
        layouts->setExpanded(true);
        const QPoint start = tree->visualItemRect(layouts->child(0)).center();
        QByteArray carried;
        QString picture;
        QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, start);
        // A move within the start distance is no drag yet.
        QMouseEvent near(QEvent::MouseMove, start + QPoint(1, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &near);
        QVERIFY(tree->findChildren<QDrag *>().isEmpty());
        // The distance is measured from the press point, so 60 pixels down starts the drag where 1
        // pixel did not.
        QMouseEvent far(QEvent::MouseMove, start + QPoint(0, 60), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &far);
        // The finished drag waits for its deferred deletion: what it carried can still be read.
        const QList<QDrag *> drags = tree->findChildren<QDrag *>();
        QCOMPARE(drags.size(), 1);
        carried = drags.first()->mimeData()->data(QStringLiteral("application/x-nq-component"));
        // Written as one text so that a failure shows width and height together.
        picture = QStringLiteral("%1x%2").arg(drags.first()->pixmap().width()).arg(drags.first()->pixmap().height());
        QCOMPARE(carried, QByteArray("24"));
        QCOMPARE(picture, QStringLiteral("100x30"));
    }

    void drops()
    {
        DesignCanvas canvas;
        ComponentWidget *window = setUp(canvas);
        // Cleared after setUp so that the flag checked below can only come from the drop.
        canvas.setModified(false);
        QSignalSpy added(&canvas, &DesignCanvas::componentAdded);
        QVERIFY(drop(canvas, "24", {200, 200}));
        // New components are appended, so the last one is what the drop made.
        ComponentWidget *layout = canvas.components().last();
        QCOMPARE(layout->componentType(), NQ::HorizontalLayout);
        QCOMPARE(layout->id(), QStringLiteral("水平布局1"));
        QCOMPARE(added.count(), 1);
        QVERIFY(canvas.isModified());

        // Snapped to (12, 28), then kept inside the client area.
        QVERIFY(drop(canvas, "4", {13, 27}));
        ComponentWidget *button = canvas.components().last();
        QCOMPARE(button->pos(), QPointF(12, 40));
        QCOMPARE(button->componentProperty("text").toString(), QStringLiteral("按钮1"));
        QCOMPARE(canvas.selectedComponents(), QList<ComponentWidget *>{button});

        // Windows go beside the rightmost window, whatever the point; letters read as 0.
        QVERIFY(drop(canvas, "0", {100, 100}));
        ComponentWidget *second = canvas.components().last();
        // The first window starts at 10 and is 800 wide; with a distance of 20 that gives 10 + 800
        // + 20 = 830.
        QCOMPARE(second->pos(), QPointF(830, 10));
        QVERIFY(!second->componentProperty("isMainWindow").toBool());
        // The low z value keeps windows under the ordinary components.
        QCOMPARE(second->zValue(), -1000.0);
        // Text that is no number becomes 0, the type number of a window, so another window appears
        // 20 beyond the second one.
        QVERIFY(drop(canvas, "abc", {100, 100}));
        QCOMPARE(canvas.components().last()->componentType(), NQ::Window);
        QCOMPARE(canvas.components().last()->pos(), QPointF(second->pos().x() + second->size().width() + 20, 10));
        QCOMPARE(canvas.selectedComponents(), QList<ComponentWidget *>{canvas.components().last()});
        Q_UNUSED(window);

        // A kind without a class is taken and makes nothing; another format is refused.
        const int count = canvas.components().size();
        // The drop itself reports success, so only the unchanged count shows that nothing was
        // made.
        QVERIFY(drop(canvas, "17", {100, 100}));
        QCOMPARE(canvas.components().size(), count);
        QMimeData other;
        // The text 4 would be a usable type number, so the refusal can only come from the format.
        other.setText(QStringLiteral("4"));
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas.viewport(), &enter);
        QVERIFY(!enter.isAccepted());
    }

    void dropsOnAPage()
    {
        DesignCanvas canvas;
        setUp(canvas);
        auto *tabs = qobject_cast<TabWidgetComponent *>(place(canvas, NQ::TabWidget, {100, 100}));
        tabs->setCurrentIndex(1);
        // Taken from the page rectangle moved to scene coordinates, then 20 inwards, so that the
        // point is on the page and not on the tab bar.
        const QPointF onPage = tabs->pageRect().translated(tabs->scenePos()).topLeft() + QPointF(20, 20);
        QVERIFY(drop(canvas, "5", onPage));
        ComponentWidget *label = canvas.components().last();
        QCOMPARE(label->parentItem(), tabs);
        QCOMPARE(tabs->tabComponents(1), QList<ComponentWidget *>{label});
        // The page is recorded in a property as well, and must agree with the tab widget's own
        // list.
        QCOMPARE(label->componentProperty("_tabPageIndex").toInt(), 1);
        // These two kinds never become page contents: dropped at the same point they stay at the
        // top level, without a property naming the tab widget.
        for (const QByteArray &kind : {QByteArray("2"), QByteArray("0")}) {
            QVERIFY(drop(canvas, kind, onPage));
            QVERIFY(!canvas.components().last()->parentItem());
            QVERIFY(!canvas.components().last()->properties().contains(QStringLiteral("_parentTabWidget")));
        }
    }
};

QTEST_MAIN(TestCanvasPalette)
#include "tst_canvaspalette.moc"
