// The property panel on a canvas, driven as a user drives it: typing into rows, Enter, clicks.
// Dialogs are answered by a replacement.

#include "AnsweringDialogs.h"
#include "CanvasFixture.h"
#include "ComponentWidget.h"
#include "DesignCanvas.h"
#include "PropertyEditor.h"
#include "PropertyEditorWidget.h"
#include "PropertyPanelWiring.h"
#include "TabWidgetComponent.h"
#include "Typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// The rows of the panel, by the text of their labels ("名称:").
QMap<QString, QWidget *> rowsByLabel(PropertyEditor &panel)
{
    // The caption is the key, so two rows with the same caption would count once; the row counts
    // in the tests are counts of distinct captions.
    QMap<QString, QWidget *> rows;
    for (PropertyEditorWidget *editor : panel.findChildren<PropertyEditorWidget *>()) {
        QWidget *row = editor->parentWidget();
        // Only direct children of the row are searched. An editor may hold labels of its own, as
        // the font editor does, and a deeper search could take one of them for the caption.
        if (QLabel *caption = row->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            rows.insert(caption->text(), row);
    }
    return rows;
}


// Lets the rows of an earlier component go, as the event loop would.
void settle()
{
    // Sends the pending deletions and no other event. Without this, findChildren would still find
    // rows that are waiting to be deleted and the tests could type into a row of the earlier
    // component.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Types a name and presses Return, since the name row applies its text only when editing finishes.
// A failing QVERIFY leaves just this helper: the test is marked as failed, but its caller goes on.
void typeName(PropertyEditor &panel, const QString &name)
{
    QLineEdit *edit = lineFor(panel, QStringLiteral("name"));
    QVERIFY(edit);
    Typing::retype(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Picks the values sent for one key, in order of arrival. Signals for other keys are left out, so
// a test can demand an exact list of names.
QStringList namesOf(const QSignalSpy &spy, const QString &key)
{
    QStringList values;
    for (const QList<QVariant> &call : spy) {
        if (call.at(0).toString() == key)
            values << call.at(1).toString();
    }
    return values;
}

// A canvas and a panel without the wiring between them, for tests that choose the component by
// hand. Members are destroyed in reverse order, so the panel goes before the canvas and its
// components, and the dialogs stay answered until the end.
struct Fixture
{
    AnsweringDialogs dialogs;
    DesignCanvas canvas;
    PropertyEditor panel;

    ComponentWidget *add(NQ::ComponentType type, const QString &name)
    {
        // Each component lands 10 further to the right than the one before, at (60, 80), (70, 80)
        // and so on, so that no two share a position.
        ComponentWidget *component = canvas.addComponent(type, QPoint(60 + 10 * canvas.components().size(), 80));
        // The name is set on the component directly, past the panel's checks, so a test can
        // arrange whatever names it needs.
        if (component)
            component->setComponentProperty(QStringLiteral("name"), name);
        return component;
    }
    void show(ComponentWidget *component)
    {
        // The old rows are deleted before this returns, so a lookup afterwards can only meet rows
        // of the new component. Null empties the panel.
        panel.setComponent(component);
        settle();
    }
};

// The panel wired to a set-up canvas as the main window wires them.
struct WiredPanel
{
    AnsweringDialogs dialogs;
    DesignCanvas canvas;
    PropertyEditor panel;

    WiredPanel()
    {
        // The wiring comes before the set-up, so the panel already follows the canvas while the
        // set-up changes it.
        wirePropertyEditor(&canvas, &panel);
        CanvasFixture::setUp(canvas);
    }
};

} // namespace

// Tests of the rows themselves use Fixture. Those that need a click to reach the panel, or an edit
// to mark the document, use WiredPanel. Each test makes its own, so nothing is shared.
class TestPropertyPanel : public QObject
{
    Q_OBJECT

private slots:
    // A window file opened, every component clicked and shown in the panel, and saved: the file
    // is what it was. Showing a component stores none of the defaults its rows show.
    void lookingChangesNoWindowFile()
    {
        QTemporaryDir dir;
        WiredPanel wired;
        DesignCanvas &canvas = wired.canvas;
        CanvasFixture::place(canvas, NQ::Button, QPointF(100, 100));
        CanvasFixture::place(canvas, NQ::Label, QPointF(300, 300));
        CanvasFixture::place(canvas, NQ::TextBox, QPointF(300, 100));
        const QString path = dir.filePath(QStringLiteral("窗口.nui"));
        // The first save makes the reference. Comparing with a file the canvas wrote itself keeps
        // differences of format out of the test.
        QVERIFY(canvas.saveToFile(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        file.close();
        // Loading comes before the clicks, so the components shown are ones read from the file,
        // with just the properties that were stored in it.
        QVERIFY(canvas.loadFromFile(path));
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        for (ComponentWidget *component : canvas.components()) {
            const QPointF centre = component->sceneBoundingRect().center();
            CanvasFixture::press(canvas, centre);
            CanvasFixture::release(canvas, centre);
            // Makes sure that the click reached this very component. Otherwise the loop could pass
            // without having shown it.
            QCOMPARE(wired.panel.component(), component);
            settle();
        }
        // The flag and the bytes are checked separately: a property stored without marking the
        // document would slip past this line but would change the saved file.
        QVERIFY(!canvas.isModified());
        QVERIFY(canvas.saveToFile(path));
        // The same QFile is opened again, which works because it was closed after the first
        // reading.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), saved);
    }

    void rowsFollowTheSchemaAndTheComponent()
    {
        Fixture f;
        ComponentWidget *button = f.add(NQ::Button, QStringLiteral("按钮1"));
        button->setComponentProperty(QStringLiteral("text"), QStringLiteral("确定"));
        // The test rests on the button having no cursor property; with a stored one, the row would
        // not have to fall back to a default.
        QVERIFY(!button->properties().contains(QStringLiteral("cursor")));
        // A copy of all properties taken before the panel sees the button. The comparison further
        // down would catch any default written by the mere showing.
        const QVariantMap before = button->properties();
        f.show(button);
        const QList<QLabel *> labels = f.panel.findChildren<QLabel *>();
        QStringList header;
        for (QLabel *label : labels)
            header << label->text();
        QVERIFY(header.contains(QStringLiteral("按钮")));
        QVERIFY(header.contains(QStringLiteral("按钮1")));
        // Counts every row of a button. It changes when the schema gains or loses a property for
        // buttons, so adjust it together with the schema.
        QCOMPARE(rowsByLabel(f.panel).size(), 24);
        QCOMPARE(lineFor(f.panel, QStringLiteral("text"))->text(), QStringLiteral("确定"));
        // An enumeration the component lacks shows its first option; showing stores nothing, so
        // the window file and the build input stay as they were.
        QCOMPARE(editorFor(f.panel, QStringLiteral("cursor"))->value().toString(), QStringLiteral("默认"));
        QCOMPARE(button->properties(), before);

        QSignalSpy spy(&f.panel, &PropertyEditor::propertyChanged);
        // A typed text goes to the component first-hand and is also announced by the panel; both
        // ends are checked, since a caller may rely on either.
        Typing::retype(lineFor(f.panel, QStringLiteral("text")), QStringLiteral("取消"));
        QCOMPARE(button->componentProperty(QStringLiteral("text")).toString(), QStringLiteral("取消"));
        QCOMPARE(spy.last().at(0).toString(), QStringLiteral("text"));
        QCOMPARE(spy.last().at(1).toString(), QStringLiteral("取消"));
        auto *combo = editorFor(f.panel, QStringLiteral("cursor"))->findChild<QComboBox *>();
        combo->setFocus();
        // Down moves from the first option, shown but not stored, to the second. Only this choice
        // by the user writes the property.
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(button->componentProperty(QStringLiteral("cursor")).toString(), QStringLiteral("手型"));
    }

    void rejectedNamesComeBack_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("warning");
        // The expected warning is the title and the message joined by a bar, the form in which
        // warnings() returns them.
        QTest::newRow("blank") << "   " << "名称错误|组件名称不能为空！";
        QTest::newRow("taken") << "按钮1" << "名称冲突|组件名称 \"按钮1\" 已存在，请使用其他名称！";
        // Blanks are cut off before the name is checked, so " 按钮1 " clashes with 按钮1 and the
        // message quotes the trimmed name.
        QTest::newRow("taken with blanks") << " 按钮1 " << "名称冲突|组件名称 \"按钮1\" 已存在，请使用其他名称！";
        // The window's name is in the same pool as those of the components on it.
        QTest::newRow("window's") << "主窗口" << "名称冲突|组件名称 \"主窗口\" 已存在，请使用其他名称！";
    }
    void rejectedNamesComeBack()
    {
        QFETCH(QString, typed);
        QFETCH(QString, warning);
        Fixture f;
        f.add(NQ::Window, QStringLiteral("主窗口"));
        f.add(NQ::Button, QStringLiteral("按钮1"));
        ComponentWidget *second = f.add(NQ::Button, QStringLiteral("按钮2"));
        f.show(second);
        QSignalSpy spy(&f.panel, &PropertyEditor::propertyChanged);
        typeName(f.panel, typed);
        // Exactly one warning is expected. Return and a loss of focus can both finish an edit, so
        // a second one would mean that the same name was checked twice.
        QCOMPARE(f.dialogs.warnings(), QStringList{warning});
        QCOMPARE(second->name(), QStringLiteral("按钮2"));
        // The row goes back to the stored name, so what it shows and what the component is called
        // agree again.
        QCOMPARE(lineFor(f.panel, QStringLiteral("name"))->text(), QStringLiteral("按钮2"));
        QCOMPARE(spy.count(), 0);
        // Leaving the row after the warning changes nothing more.
        lineFor(f.panel, QStringLiteral("text"))->setFocus();
        // The row holds the old name once more, so this Return finds no change: it neither warns
        // again nor reports.
        QTest::keyClick(lineFor(f.panel, QStringLiteral("name")), Qt::Key_Return);
        QCOMPARE(f.dialogs.warnings().size(), 1);
        QCOMPARE(spy.count(), 0);
    }

    void acceptedNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Names are compared with regard to case: another button is called "OK", and "ok" is still
        // free.
        QTest::newRow("other letter case") << "ok" << "ok";
        QTest::newRow("blanks around") << " 按钮9 " << "按钮9";
        QTest::newRow("own name in other case") << "BUTTON" << "BUTTON";
    }
    void acceptedNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Fixture f;
        f.add(NQ::Button, QStringLiteral("OK"));
        ComponentWidget *button = f.add(NQ::Button, QStringLiteral("button"));
        f.show(button);
        QSignalSpy spy(&f.panel, &PropertyEditor::propertyChanged);
        typeName(f.panel, typed);
        QVERIFY(f.dialogs.warnings().isEmpty());
        QCOMPARE(button->name(), stored);
        // The id follows the name, so name(), id() and the stored property must all give the same
        // text after a rename.
        QCOMPARE(button->id(), stored);
        QCOMPARE(button->componentProperty(QStringLiteral("name")).toString(), stored);
        QCOMPARE(lineFor(f.panel, QStringLiteral("name"))->text(), stored);
        // One report with the trimmed name. For " 按钮9 " the list is just 按钮9, so the untrimmed
        // text is never announced.
        QCOMPARE(namesOf(spy, QStringLiteral("name")), QStringList{stored});
    }

    // Intermediate names (按钮1 on the way to 按钮12) are never applied nor checked.
    void nameAppliesWhenEditingFinishes()
    {
        Fixture f;
        // This button makes the half-typed name a clash: after the third letter the row reads 按钮1,
        // which is taken.
        f.add(NQ::Button, QStringLiteral("按钮1"));
        ComponentWidget *button = f.add(NQ::Button, QStringLiteral("按钮2"));
        f.show(button);
        QSignalSpy spy(&f.panel, &PropertyEditor::propertyChanged);
        QLineEdit *edit = lineFor(f.panel, QStringLiteral("name"));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        // The letters go in one at a time, so the stored name can be checked after each of them.
        // It has to stay 按钮2 throughout, and no warning may appear.
        for (const QString &letter : {QStringLiteral("按"), QStringLiteral("钮"), QStringLiteral("1"), QStringLiteral("2")}) {
            Typing::typeText(edit, letter);
            QCOMPARE(button->name(), QStringLiteral("按钮2"));
        }
        QVERIFY(f.dialogs.warnings().isEmpty());
        QCOMPARE(spy.count(), 0);
        // Focus leaving the row finishes the edit as Enter does.
        QWidget *other = lineFor(f.panel, QStringLiteral("text"));
        // Focus changes reach a widget only in a window that is shown and active, so the panel
        // needs both before the row can lose its focus.
        f.panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.panel));
        f.panel.activateWindow();
        edit->setFocus();
        other->setFocus();
        QVERIFY(f.dialogs.warnings().isEmpty());
        QCOMPARE(button->name(), QStringLiteral("按钮12"));
        // The finished name arrives once, although the row was left without pressing Enter.
        QCOMPARE(namesOf(spy, QStringLiteral("name")), QStringList{QStringLiteral("按钮12")});
    }

    // An unfinished name stays with its component when the panel moves on to another one.
    void unfinishedNameDoesNotFollowToTheNextComponent()
    {
        Fixture f;
        ComponentWidget *first = f.add(NQ::Button, QStringLiteral("按钮1"));
        ComponentWidget *second = f.add(NQ::Button, QStringLiteral("按钮2"));
        // The panel is made visible and active first, as the test is about what a change of focus
        // does to an unfinished name.
        f.panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.panel));
        f.panel.activateWindow();
        f.show(first);
        QLineEdit *edit = lineFor(f.panel, QStringLiteral("name"));
        Typing::retype(edit, QStringLiteral("半截"));
        QSignalSpy spy(&f.panel, &PropertyEditor::propertyChanged);
        // Calls the panel directly instead of f.show(), which would delete the old rows at once.
        // The focus thus moves while deletions may still be pending, and the pending text must
        // reach neither component.
        f.panel.setComponent(second);
        lineFor(f.panel, QStringLiteral("text"))->setFocus();
        settle();
        QCOMPARE(second->name(), QStringLiteral("按钮2"));
        QCOMPARE(first->name(), QStringLiteral("按钮1"));
        QCOMPARE(spy.count(), 0);
    }

    void tabCountRowSetsThePages()
    {
        Fixture f;
        // add() returns the base type; the cast is right because the component was created as a
        // TabWidget on this line.
        auto *tabs = static_cast<TabWidgetComponent *>(f.add(NQ::TabWidget, QStringLiteral("选项卡1")));
        f.show(tabs);
        QCOMPARE(tabs->tabCount(), 2);
        QLineEdit *edit = lineFor(f.panel, QStringLiteral("tabCount"));
        // The edit sits in its editor and the editor in the row, so the row is two parents up.
        // This ties the caption to the property key.
        QCOMPARE(rowsByLabel(f.panel).value(QStringLiteral("选项卡数量:")), edit->parentWidget()->parentWidget());
        edit->setFocus();
        edit->selectAll();
        // Typing over the selection replaces "2" in one step, so the count goes to 3 without
        // passing through an empty field.
        Typing::typeText(edit, QStringLiteral("3"));
        QCOMPARE(tabs->tabCount(), 3);
        QCOMPARE(tabs->componentProperty(QStringLiteral("tabCount")).toInt(), 3);

        // Retyping passes through smaller counts ("" reads as 1, "12" passes "1"): the components of
        // the pages that are there at the end stay on them.
        ComponentWidget *second = f.add(NQ::Label, QStringLiteral("标签1"));
        ComponentWidget *third = f.add(NQ::Label, QStringLiteral("标签2"));
        // Page numbers start at 0, so with three pages these two labels go on the second and the
        // last one.
        tabs->addComponentToTab(1, second);
        tabs->addComponentToTab(2, third);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(tabs->tabCount(), 1);
        // The count goes from 1 through "1" to 12. Pages 1 and 2 vanish and come back on the way,
        // and each must get its own label back, not merely be there again empty.
        Typing::typeText(edit, QStringLiteral("12"));
        QCOMPARE(tabs->tabCount(), 12);
        QCOMPARE(tabs->tabComponents(1), QList<ComponentWidget *>{second});
        QCOMPARE(tabs->tabComponents(2), QList<ComponentWidget *>{third});
        QCOMPARE(second->componentProperty(QStringLiteral("_tabPageIndex")).toInt(), 1);
        // Being listed on a page is not enough: the label must also be a child item of the tab
        // widget again, or it would not move along with it.
        QCOMPARE(second->parentItem(), tabs);
        // A count that stays smaller leaves them off the pages, on the canvas.
        edit->selectAll();
        // Two pages leave the indexes 0 and 1, so the label on page 1 stays while the one on page
        // 2 is let go and its page index becomes -1.
        Typing::typeText(edit, QStringLiteral("2"));
        QCOMPARE(tabs->tabComponents(1), QList<ComponentWidget *>{second});
        QVERIFY(!third->parentItem() && third->isVisible());
        QCOMPARE(third->componentProperty(QStringLiteral("_tabPageIndex")).toInt(), -1);
    }

    void refreshFillsRowsSilently()
    {
        Fixture f;
        ComponentWidget *label = f.add(NQ::Label, QStringLiteral("标签1"));
        f.show(label);
        QSignalSpy panelSpy(&f.panel, &PropertyEditor::propertyChanged);
        label->setPos(12.75, 30.5);  // as a drag leaves it
        label->setComponentProperty(QStringLiteral("text"), QStringLiteral("新的"));
        label->setComponentProperty(QStringLiteral("foreColor"), QColor(Qt::blue));
        // This spy starts after the three changes above, so any signal it sees comes from the
        // refresh.
        QSignalSpy componentSpy(label, &ComponentWidget::propertyChanged);
        f.panel.refreshValues();
        QCOMPARE(panelSpy.count(), 0);
        QCOMPARE(componentSpy.count(), 0);
        // The row shows whole numbers and the component keeps 12.75. If filling the row counted as
        // an edit, the rounded 13 would be written back and the component would shift just by
        // being looked at.
        QCOMPARE(label->componentProperty(QStringLiteral("x")).toDouble(), 12.75);
        QCOMPARE(lineFor(f.panel, QStringLiteral("x"))->text(), QStringLiteral("13"));
        QCOMPARE(lineFor(f.panel, QStringLiteral("text"))->text(), QStringLiteral("新的"));
        QCOMPARE(lineFor(f.panel, QStringLiteral("foreColor"))->text(), QStringLiteral("#0000ff"));
    }

    void windowPositionAndMainFlagAreReadOnly()
    {
        Fixture f;
        ComponentWidget *window = f.add(NQ::Window, QStringLiteral("主窗口"));
        f.show(window);
        QVERIFY(lineFor(f.panel, QStringLiteral("x"))->isReadOnly());
        QVERIFY(lineFor(f.panel, QStringLiteral("y"))->isReadOnly());
        // A check box cannot be read-only in Qt, so the flag shows in the box being disabled.
        QVERIFY(!editorFor(f.panel, QStringLiteral("isMainWindow"))->findChild<QCheckBox *>()->isEnabled());
        // Only the position is locked; the size of a window remains open to editing in the panel.
        QVERIFY(!lineFor(f.panel, QStringLiteral("width"))->isReadOnly());
        QCOMPARE(rowsByLabel(f.panel).size(), 28);

        const QString tooltip = QStringLiteral("设置窗口透明度(0-100)。注意：透明度会影响整个窗口包括背景色，如需纯色背景请设为100。");
        QWidget *row = rowsByLabel(f.panel).value(QStringLiteral("透明度:"));
        QVERIFY(row);
        QCOMPARE(row->toolTip(), tooltip);
        // The same text is on the row, its caption and its editor, so it appears wherever the
        // pointer rests. A property without a hint leaves the tooltip empty, as the width row
        // shows.
        QCOMPARE(row->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly)->toolTip(), tooltip);
        QCOMPARE(editorFor(f.panel, QStringLiteral("opacity"))->toolTip(), tooltip);
        QCOMPARE(rowsByLabel(f.panel).value(QStringLiteral("宽度:"))->toolTip(), QString());
    }

    void noComponentShowsNothing()
    {
        Fixture f;
        ComponentWidget *button = f.add(NQ::Button, QStringLiteral("按钮1"));
        f.show(button);
        QVERIFY(!rowsByLabel(f.panel).isEmpty());
        f.show(nullptr);
        QVERIFY(f.panel.findChildren<PropertyEditorWidget *>().isEmpty());
        // Counts the labels that read 无, each comparison adding 0 or 1. Both header labels must
        // fall back to it once the rows are gone.
        int none = 0;
        for (QLabel *label : f.panel.findChildren<QLabel *>())
            none += label->text() == QStringLiteral("无");
        QCOMPARE(none, 2);
        QCOMPARE(f.panel.component(), nullptr);
    }

    // The panel wired to the canvas as the main window wires it: a click shows the button, edits
    // repaint it and mark the document, the file holds them, deselecting empties the panel.
    void editsReachCanvasAndFile()
    {
        WiredPanel wired;
        DesignCanvas &canvas = wired.canvas;
        PropertyEditor &panel = wired.panel;
        canvas.setModified(false);
        ComponentWidget *button = CanvasFixture::place(canvas, NQ::Button, QPointF(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        const QPointF centre = button->sceneBoundingRect().center();
        CanvasFixture::press(canvas, centre);
        CanvasFixture::release(canvas, centre);
        QCOMPARE(panel.component(), button);
        settle();
        // Placing and clicking may mark the document too, so the flag is cleared again here. What
        // marks it from now on is the typing.
        canvas.setModified(false);

        // The button's place is mapped from the scene to the viewport. mapFromScene returns a
        // polygon, hence the bounding rectangle, and only that part is grabbed.
        const QRect buttonInView = canvas.mapFromScene(button->sceneBoundingRect()).boundingRect();
        const auto redPixels = [&] {
            const QImage image = canvas.viewport()->grab(buttonInView).toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // Wide limits instead of pure red, because the smoothed edges of letters mix
                    // with the background.
                    count += c.red() > 180 && c.green() < 90 && c.blue() < 90;
                }
            }
            return count;
        };
        // No red before the edit, so the red found afterwards must come from the new text colour.
        QCOMPARE(redPixels(), 0);
        Typing::retype(lineFor(panel, QStringLiteral("text")), QStringLiteral("确定确定"));
        Typing::retype(lineFor(panel, QStringLiteral("foreColor")), QStringLiteral("#ff0000"));
        QVERIFY(canvas.isModified());
        QVERIFY(redPixels() > 20);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("窗口.nui"));
        QVERIFY(canvas.saveToFile(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject saved;
        for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).object().value("components").toArray()) {
            // The button's object is found by its id. If none matched, saved would stay empty and
            // the comparisons below would fail.
            if (value.toObject().value("id").toString() == button->id())
                saved = value.toObject().value("properties").toObject();
        }
        QCOMPARE(saved.value("text").toString(), QStringLiteral("确定确定"));
        // Lower-casing leaves open in which letter case the file writes the hex digits.
        QCOMPARE(saved.value("foreColor").toString().toLower(), QStringLiteral("#ff0000"));

        // A click on empty canvas deselects: the panel lets the button go.
        CanvasFixture::press(canvas, QPointF(1000, 800));
        CanvasFixture::release(canvas, QPointF(1000, 800));
        // The selection change has to travel through the wiring as null, so the panel no longer
        // points to a component that could be deleted from the canvas.
        QCOMPARE(panel.component(), nullptr);
    }

    // Clicking from one component to another shows only the new one's rows, before the old rows
    // are deleted: they went on painting under the new ones until the event loop came round.
    void aNewSelectionHidesTheOldRowsAtOnce()
    {
        WiredPanel wired;
        DesignCanvas &canvas = wired.canvas;
        PropertyEditor &panel = wired.panel;
        panel.resize(300, 2000);
        panel.show();
        ComponentWidget *button = CanvasFixture::place(canvas, NQ::Button, QPointF(100, 100));
        ComponentWidget *label = CanvasFixture::place(canvas, NQ::Label, QPointF(300, 300));
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        const auto click = [&canvas](ComponentWidget *component) {
            const QPointF centre = component->sceneBoundingRect().center();
            CanvasFixture::press(canvas, centre);
            CanvasFixture::release(canvas, centre);
        };
        const auto visibleRows = [&panel] {
            QStringList captions;
            for (PropertyEditorWidget *editor : panel.findChildren<PropertyEditorWidget *>()) {
                // findChildren also returns rows that wait for their deletion, so being found says
                // little. isVisibleTo asks whether the row would show inside the panel, and a
                // hidden row answers no.
                if (editor->isVisibleTo(&panel))
                    captions << editor->descriptor().name;
            }
            return captions;
        };
        // The rows a layout gets show once the event loop runs.
        click(button);
        QCOMPARE(panel.component(), button);
        // New rows in a layout become visible through events, so they have to be processed before
        // the button's rows are listed.
        QCoreApplication::processEvents();
        const QStringList buttonRows = visibleRows();
        // buttonType serves as the marker: a button has this row and a label does not.
        QVERIFY(buttonRows.contains(QStringLiteral("buttonType")));

        // A picture taken right after the click, before the loop runs, holds no old row.
        click(label);
        QCOMPARE(panel.component(), label);
        // Nothing may process events between the click and this check; a call to settle() would
        // delete the old rows and hide the very state being tested.
        QVERIFY(!visibleRows().contains(QStringLiteral("buttonType")));
        QCoreApplication::processEvents();
        const QStringList labelRows = visibleRows();
        QVERIFY(labelRows.contains(QStringLiteral("text")));
        QVERIFY(!labelRows.contains(QStringLiteral("buttonType")));
    }

    void editsOutsideAnySceneAreDropped()
    {
        Fixture f;
        // Made without a canvas, so it belongs to no scene and the unique_ptr owns it.
        std::unique_ptr<ComponentWidget> loose(ComponentWidget::create(NQ::Button));
        f.show(loose.get());
        QSignalSpy spy(&f.panel, &PropertyEditor::propertyChanged);
        const QString before = loose->componentProperty(QStringLiteral("text")).toString();
        Typing::retype(lineFor(f.panel, QStringLiteral("text")), QStringLiteral("变"));
        // The text typed into the row does not reach the component, and the panel does not
        // announce an edit it did not apply.
        QCOMPARE(loose->componentProperty(QStringLiteral("text")).toString(), before);
        QCOMPARE(spy.count(), 0);
        // The component was declared after the fixture and is destroyed before it, so the panel
        // has to let go of it here or it would be left with a dangling pointer.
        f.show(nullptr);
    }
};

// Provides main() with a QApplication for the canvas and the panel; the included moc file belongs
// to the test class declared above.
QTEST_MAIN(TestPropertyPanel)
#include "tst_propertypanel.moc"
