// The component list dock, offscreen: the tree the form designer's canvas gives, selecting rows,
// the row menu (answered by the recording presenter) and the Delete key while the list has the
// focus. NARVO_SCREENSHOTS=DIR saves componentlist.png there: the list beside a canvas with a layout.
#include "FormDesignFixture.h"
#include "MainWindowFixture.h"

#include "ComponentWidget.h"
#include "DesignCanvas.h"
#include "PropertyEditor.h"

#include <QDockWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Design
{
    DesignCanvas *canvas = nullptr;
    QTreeWidget *tree = nullptr;
    ComponentWidget *window = nullptr;
};

Design designOf(MainWindow *window)
{
    auto *dock = window->findChild<QDockWidget *>(QStringLiteral("ComponentListDock"));
    dock->raise();
    const FormDesign form = showFormDesigner(window);
    return {form.canvas, qobject_cast<QTreeWidget *>(dock->widget()), form.window};
}

// A horizontal layout holding two buttons (one as its child item, one named by "_parentLayout")
// and a label outside it.
struct LayoutWithTwoButtons
{
    ComponentWidget *layout;
    ComponentWidget *first;
    ComponentWidget *second;
    ComponentWidget *label;
};

LayoutWithTwoButtons layoutWithTwoButtons(DesignCanvas *canvas)
{
    LayoutWithTwoButtons made;
    made.layout = placeOnForm(canvas, NQ::HorizontalLayout, {40, 60});
    made.first = placeOnForm(canvas, NQ::Button, {300, 60});
    made.second = placeOnForm(canvas, NQ::Button, {300, 120});
    made.label = placeOnForm(canvas, NQ::Label, {300, 200});
    made.first->setParentItem(made.layout);
    made.second->setComponentProperty(QStringLiteral("_parentLayout"), made.layout->componentId());
    return made;
}

void clickRow(QTreeWidget *tree, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTreeWidgetItem *row = treeNode(tree, text);
    QVERIFY2(row, qPrintable(text));
    tree->scrollToItem(row);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, tree->visualItemRect(row).center());
}

// Right-clicks a row as the tree's custom menu policy reports it; the presenter answers.
void rightClickRow(QTreeWidget *tree, const QString &text)
{
    QTreeWidgetItem *row = treeNode(tree, text);
    rightClick(tree, row);
}

QStringList names(const QList<ComponentWidget *> &components)
{
    QStringList found;
    for (ComponentWidget *component : components)
        found.append(component->componentName());
    return found;
}

} // namespace

class TestComponentList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }
    void init() { clearStore(); }

    void treeOfALayoutWithTwoButtons()
    {
        WindowUnderTest window;
        QVERIFY(showOnScreen(window.window.get()));
        const Design design = designOf(window.window.get());
        const LayoutWithTwoButtons made = layoutWithTwoButtons(design.canvas);
        window->updateComponentList();
        QCOMPARE(treeDump(design.tree), (QStringList{QStringLiteral("主窗口 (窗口)"), QStringLiteral("  水平布局1 (水平布局)"),
                                                     QStringLiteral("    按钮1 (按钮)"), QStringLiteral("    按钮2 (按钮)"),
                                                     QStringLiteral("  标签1 (标签)")}));
        QCOMPARE(treeNode(design.tree, QStringLiteral("按钮2 (按钮)"))->data(0, Qt::UserRole).toString(),
                 made.second->componentId());

        if (qEnvironmentVariableIsSet("NARVO_SCREENSHOTS")) {
            // Beside it a layout as the layout command makes it, laid out.
            ComponentWidget *text = placeOnForm(design.canvas, NQ::TextBox, {300, 300});
            design.canvas->selectComponent(made.label, false);
            design.canvas->selectComponent(text, true);
            window->layoutSelectedComponents(NQ::VerticalLayout, QStringLiteral("垂直"));
            window->resize(1400, 900);
            QCoreApplication::processEvents();
            const QString folder = qEnvironmentVariable("NARVO_SCREENSHOTS");
            QDir().mkpath(folder);
            QVERIFY(window->grab().save(folder + QStringLiteral("/componentlist.png")));
        }
    }

    // Where "_parentLayout" leads nowhere useful the row stays under the window; a component
    // without an id has no row.
    void rowsWithoutAContainer_data()
    {
        QTest::addColumn<QString>("parentLayout");
        QTest::newRow("layout no longer on the canvas") << "水平布局9";
        QTest::newRow("the window itself") << "主窗口";
    }
    void rowsWithoutAContainer()
    {
        QFETCH(QString, parentLayout);
        WindowUnderTest window;
        QVERIFY(showOnScreen(window.window.get()));
        const Design design = designOf(window.window.get());
        placeOnForm(design.canvas, NQ::HorizontalLayout, {40, 60});
        ComponentWidget *button = placeOnForm(design.canvas, NQ::Button, {300, 60});
        button->setComponentProperty(QStringLiteral("_parentLayout"), parentLayout == QStringLiteral("主窗口") ? design.window->componentId() : parentLayout);
        ComponentWidget *nameless = placeOnForm(design.canvas, NQ::Label, {300, 200});
        nameless->setComponentId(QString());
        window->updateComponentList();
        QCOMPARE(treeDump(design.tree), (QStringList{QStringLiteral("主窗口 (窗口)"), QStringLiteral("  水平布局1 (水平布局)"),
                                                     QStringLiteral("  按钮1 (按钮)")}));
    }

    // Rows select on the canvas, in the order chosen; the first is shown in the property editor.
    void selectingRows()
    {
        WindowUnderTest window;
        QVERIFY(showOnScreen(window.window.get()));
        const Design design = designOf(window.window.get());
        const LayoutWithTwoButtons made = layoutWithTwoButtons(design.canvas);
        window->updateComponentList();
        window->centralTabs()->setCurrentIndex(0);
        clickRow(design.tree, QStringLiteral("标签1 (标签)"));
        clickRow(design.tree, QStringLiteral("按钮2 (按钮)"), Qt::ControlModifier);
        QCOMPARE(names(design.canvas->selectedComponents()), (QStringList{QStringLiteral("标签1"), QStringLiteral("按钮2")}));
        QCOMPARE(window->findChild<PropertyEditor *>()->component(), made.label);
        QCOMPARE(window->centralTabs()->currentIndex(), 1);
    }

    void rowMenu()
    {
        WindowUnderTest window;
        QVERIFY(showOnScreen(window.window.get()));
        const Design design = designOf(window.window.get());
        const LayoutWithTwoButtons made = layoutWithTwoButtons(design.canvas);
        window->updateComponentList();

        // Empty space, and a row while nothing is selected: no menu.
        rightClick(design.tree, nullptr);
        design.tree->clearSelection();
        rightClickRow(design.tree, QStringLiteral("标签1 (标签)"));
        QVERIFY(window.presenter->lastMenu.isEmpty());

        clickRow(design.tree, QStringLiteral("主窗口 (窗口)"));
        rightClickRow(design.tree, QStringLiteral("主窗口 (窗口)"));
        QCOMPARE(window.presenter->lastMenu, (QStringList{QStringLiteral("定位到画布"), QStringLiteral("属性")}));

        clickRow(design.tree, QStringLiteral("水平布局1 (水平布局)"));
        rightClickRow(design.tree, QStringLiteral("水平布局1 (水平布局)"));
        QCOMPARE(window.presenter->lastMenu,
                 (QStringList{"删除", "定位到画布", "属性", "—", "布局", "布局/设为水平布局", "布局/设为垂直布局", "布局/—", "布局/取消布局"}));

        // "删除" on a layout and a button dissolves the layout and keeps the button.
        clickRow(design.tree, QStringLiteral("按钮1 (按钮)"), Qt::ControlModifier);
        window.presenter->menuChoice = QStringLiteral("删除");
        rightClickRow(design.tree, QStringLiteral("按钮1 (按钮)"));
        QCOMPARE(window.presenter->lastMenu,
                 (QStringList{"删除", "定位到画布", "属性", "—", "布局", "布局/取消布局"}));
        QVERIFY(!design.canvas->components().contains(made.layout));
        QVERIFY(design.canvas->components().contains(made.first));
        QVERIFY(made.first->scene());
        QCOMPARE(made.first->parentItem(), nullptr);
        QCOMPARE(treeDump(design.tree), (QStringList{QStringLiteral("主窗口 (窗口)"), QStringLiteral("  按钮1 (按钮)"),
                                                     QStringLiteral("  按钮2 (按钮)"), QStringLiteral("  标签1 (标签)")}));
        QCOMPARE(window->findChild<PropertyEditor *>()->component(), nullptr);

        // "删除" on two plain components deletes both.
        clickRow(design.tree, QStringLiteral("按钮2 (按钮)"));
        clickRow(design.tree, QStringLiteral("标签1 (标签)"), Qt::ControlModifier);
        window.presenter->menuChoice = QStringLiteral("删除");
        rightClickRow(design.tree, QStringLiteral("标签1 (标签)"));
        QCOMPARE(names(design.canvas->components()), (QStringList{QStringLiteral("主窗口"), QStringLiteral("按钮1")}));
    }

    // With the list focused, Delete removes the current row's component and nothing else, though
    // the canvas has more selected; with the canvas focused the design tab takes the key.
    void deleteKeyGoesWhereTheFocusIs()
    {
        WindowUnderTest window;
        QVERIFY(showOnScreen(window.window.get()));
        const Design design = designOf(window.window.get());
        for (int i = 0; i < 4; ++i)
            placeOnForm(design.canvas, NQ::Button, {60.0 + 100 * i, 80});
        window->updateComponentList();
        clickRow(design.tree, QStringLiteral("按钮1 (按钮)"));
        clickRow(design.tree, QStringLiteral("按钮2 (按钮)"), Qt::ControlModifier);
        QCOMPARE(design.canvas->selectedComponents().size(), 2);
        design.tree->setFocus();
        QTest::keyClick(design.tree, Qt::Key_Delete);
        QCOMPARE(names(design.canvas->components()),
                 (QStringList{QStringLiteral("主窗口"), QStringLiteral("按钮1"), QStringLiteral("按钮3"), QStringLiteral("按钮4")}));

        // The window row: nothing.
        clickRow(design.tree, QStringLiteral("主窗口 (窗口)"));
        design.tree->setFocus();
        QTest::keyClick(design.tree, Qt::Key_Delete);
        QCOMPARE(design.canvas->components().size(), 4);

        clickRow(design.tree, QStringLiteral("按钮3 (按钮)"));
        clickRow(design.tree, QStringLiteral("按钮4 (按钮)"), Qt::ControlModifier);
        QCOMPARE(names(design.canvas->selectedComponents()), (QStringList{QStringLiteral("按钮3"), QStringLiteral("按钮4")}));
        design.canvas->setFocus();
        QVERIFY(design.canvas->hasFocus());

        QTest::keyClick(design.canvas, Qt::Key_Delete);
        QCOMPARE(names(design.canvas->components()), (QStringList{QStringLiteral("主窗口"), QStringLiteral("按钮1")}));
    }

private:
    QTemporaryDir m_settings;
};

QTEST_MAIN(TestComponentList)
#include "tst_componentlist.moc"
