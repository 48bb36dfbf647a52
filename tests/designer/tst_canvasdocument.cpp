/*
 * Checks that a form designer canvas and its saved text agree: what is saved matches a golden
 * file, reads back into the same components and saves again to the same bytes. The helpers build
 * one sample design, move raw bytes to and from temporary files and compare component records
 * field by field. Each test works on canvases of its own, but the counters for default names are
 * shared by all of them and are cleared before each test. Further tests cover damaged or cyclic
 * documents, backups, refused saves, failed loads and what a load resets.
 */
#include "CanvasFixture.h"
#include "TabWidgetComponent.h"
#include "UiDocument.h"

#include <QFont>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QGraphicsItem>
#include <QtTest>

using namespace CanvasFixture;

namespace {

// Gives an empty array for a file that cannot be opened, so a missing golden file shows up as a
// difference from the saved text.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns from this helper alone: the failure is recorded, but the calling test runs on.
// The QFile closes as it goes out of scope, so the bytes are on disk for whoever reads the path
// next.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A window as the tests design it: the main window, a second window, a button with colours and a
// font as the property panel sets them, a tab widget with a label on its second page.
void design(DesignCanvas &canvas)
{
    setUp(canvas);
    canvas.addComponent(NQ::Window, QPoint());
    ComponentWidget *button = place(canvas, NQ::Button, {40, 60});
    button->setComponentProperty("foreColor", QColor(255, 0, 0));
    // An invalid colour means a cleared one. The golden test checks that it survives a save and a
    // load without turning into black.
    button->setComponentProperty("backColor", QColor());
    button->setComponentProperty("font", QFont(QStringLiteral("宋体"), 12));
    button->setEventHandlers({{QStringLiteral("单击"), QStringLiteral("按钮1_单击")}});
    auto *tabs = qobject_cast<TabWidgetComponent *>(place(canvas, NQ::TabWidget, {200, 200}));
    // The second page has to be in front before the label is added, because the label lands on the
    // page that is showing. The golden test then looks for it in tabComponents(1).
    tabs->setCurrentIndex(1);
    // The page's rectangle is in the tab widget's own coordinates: it is shifted into the scene,
    // moved 20 pixels inwards from the corner and then mapped to the view, since addComponent
    // takes a view position.
    canvas.addComponent(NQ::Label, canvas.mapFromScene(tabs->pageRect().translated(tabs->scenePos()).topLeft() + QPointF(20, 20)));
}

// The canvas's records as the reader would give them: the main window pinned, the rest as placed.
void compareRecords(const QList<NQ::DesignComponent> &read, const QList<NQ::DesignComponent> &canvas)
{
    // A failed QCOMPARE leaves the function, so after this line both lists can be read with the
    // same index.
    QCOMPARE(read.size(), canvas.size());
    for (int i = 0; i < read.size(); ++i) {
        const NQ::DesignComponent &a = read.at(i), &b = canvas.at(i);
        QCOMPARE(a.id, b.id);
        QCOMPARE(a.originalName, b.originalName);
        QCOMPARE(a.type, b.type);
        QCOMPARE(QRect(a.x, a.y, a.width, a.height), QRect(b.x, b.y, b.width, b.height));
        QCOMPARE(a.locked, b.locked);
        QCOMPARE(a.eventHandlers, b.eventHandlers);
        // The keys are compared first, because value() gives a null for a missing key and the loop
        // below lets two nulls pass as equal.
        QCOMPARE(a.properties.keys(), b.properties.keys());
        // A cleared value can be null on both sides and still differ in type, for instance an
        // invalid colour against a null read from the file. Such a pair counts as equal.
        for (auto it = b.properties.constBegin(); it != b.properties.constEnd(); ++it)
            QVERIFY2(a.properties.value(it.key()) == it.value() || (a.properties.value(it.key()).isNull() && it.value().isNull()),
                     qPrintable(b.id + QLatin1Char('.') + it.key()));
    }
}

} // namespace

// The canvas's ".nui" document: its golden text, saving with backups and guards, loading.
class TestCanvasDocument : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and every data row. The counters are static, so without this the
    // first button of a later test could be named 按钮2, and the lookups by id and the golden text
    // would fail.
    void init() { ComponentWidget::s_nameCounters.clear(); }

    // Saves the sample design, compares it with the golden file and with the shared reader, then
    // loads it into a second canvas and saves that one too.
    void goldenTextAndRoundTrip()
    {
        QTemporaryDir dir;
        DesignCanvas canvas;
        design(canvas);
        const QString path = dir.filePath(QStringLiteral("主窗口.nui"));
        // The canvas has no path yet, so a plain save has nowhere to write and must report
        // failure.
        QVERIFY(canvas.save() == false);
        QString error;
        QVERIFY2(canvas.saveToFile(path, &error), qPrintable(error));
        QVERIFY(!canvas.isModified());
        QCOMPARE(canvas.currentFilePath(), path);
        const QByteArray written = readFile(path);
        const QByteArray golden = readFile(QStringLiteral(CANVAS_CASES "/golden.nui"));
        // Written beside the temporary folder, not in it: QTemporaryDir deletes its folder when
        // the test ends, and the text is wanted afterwards for comparing.
        if (written != golden)
            writeFile(dir.path() + QStringLiteral("/../golden.actual.nui"), written);
        QVERIFY2(written == golden, "the saved text differs from golden.nui (the actual text is golden.actual.nui beside the temporary folder)");

        // The shared reader gives the canvas's own records.
        NQ::UiDocument document;
        QVERIFY2(NQ::readUiDocument(written, &document, &error), qPrintable(error));
        compareRecords(document.components, canvas.toDocument().components);

        // Save, load, save: the same bytes; the label is back on page 1 at its scene position.
        const QPointF labelPos = canvas.componentById(QStringLiteral("标签1"))->scenePos();
        DesignCanvas again;
        // The spy has to be in place before the load, or the signal would be missed.
        QSignalSpy loaded(&again, &DesignCanvas::uiLoaded);
        QVERIFY(again.loadFromFile(path, &error));
        QCOMPARE(loaded.count(), 1);
        QVERIFY(!again.isModified());
        QCOMPARE(again.currentFilePath(), path);
        auto *tabs = qobject_cast<TabWidgetComponent *>(again.componentById(QStringLiteral("标签页1")));
        ComponentWidget *label = again.componentById(QStringLiteral("标签1"));
        QVERIFY(tabs && label);
        QCOMPARE(label->parentItem(), tabs);
        QCOMPARE(tabs->tabComponents(1), QList<ComponentWidget *>{label});
        QCOMPARE(tabs->currentIndex(), 1);
        // The label's own pos() is relative to the tab widget that holds it, so the scene position
        // is the one to compare.
        QCOMPARE(label->scenePos(), labelPos);
        // The first window starts at 10 and the canvas is 800 wide, so the second one stands 20
        // pixels to the right of it.
        QCOMPARE(again.componentById(QStringLiteral("窗口2"))->pos(), QPointF(830, 10));
        QCOMPARE(again.componentById(QStringLiteral("主窗口"))->pos(), QPointF(10, 10));
        QCOMPARE(QSize(again.canvasWidth(), again.canvasHeight()), QSize(800, 600));
        // The cleared colour comes back cleared, not black.
        const QVariant cleared = again.componentById(QStringLiteral("按钮1"))->componentProperty("backColor");
        // Both checks are needed: black would be a valid colour, and a null alone does not show
        // what it converts to.
        QVERIFY(cleared.isNull() && !cleared.value<QColor>().isValid());
        const QString second = dir.filePath(QStringLiteral("again.nui"));
        QVERIFY(again.saveToFile(second));
        QCOMPARE(readFile(second), written);
    }

    // The fuzzer's seeds, among them the documents that spun (layouts or pages holding their own
    // holders) and moved (a window on a tab page): loading ends, no component holds itself, the
    // designer says what it left out, and saving, loading and saving again gives the same text.
    // Where no flex layout places them, the components stay where the file put them.
    void loadingAndSavingKeepsTheDocument_data()
    {
        // Each row names a seed file, the exact messages expected in their order, and whether the
        // components must keep their rectangles. The last is false where a layout may move them.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("corrections");
        QTest::addColumn<bool>("samePlaces");
        QTest::newRow("layouts naming each other") << "layout_cycle.nui"
            << QStringList{QStringLiteral("组件“B”所属的布局“A”位于它自身之内，已将它移出该布局")} << false;
        QTest::newRow("layouts of one id naming it") << "duplicate_layout_ids.nui"
            << QStringList{QStringLiteral("组件“X”所属的布局“X”位于它自身之内，已将它移出该布局"),
                           QStringLiteral("组件“按钮1”所属的布局“X”有多个同名组件，已将它移出该布局")} << false;
        QTest::newRow("tab widgets on each other's pages") << "tab_cycle.nui"
            << QStringList{QStringLiteral("组件“乙”所在的选项卡“甲”位于它自身之内，已将它移出该选项卡")} << true;
        QTest::newRow("a layout on the page of its own child") << "layout_on_tab_page_cycle.nui"
            << QStringList{QStringLiteral("组件“布局”所在的选项卡“卡”位于它自身之内，已将它移出该选项卡")} << false;
        // An empty list means more than no messages: the documentCorrected signal must not be sent
        // at all.
        QTest::newRow("a window without kind on a tab page") << "window_on_tab_page.nui" << QStringList() << true;
        QTest::newRow("nested layouts and pages") << "nested_layouts.nui" << QStringList() << false;
        QTest::newRow("a window shorter than its title bar") << "window_shorter_than_its_title.nui" << QStringList() << false;
        QTest::newRow("tab widgets of one id, a page listing its own tab widget") << "tab_pages_of_a_repeated_id.nui"
            << QStringList{QStringLiteral("选项卡“乙”与前面的组件同名，未读取它的选项卡页")} << true;
        QTest::newRow("a tab widget named like an earlier component") << "tab_widget_named_like_an_earlier_component.nui"
            << QStringList() << true;
        QTest::newRow("a page naming no component, beside one without an id") << "tab_page_naming_no_component.nui"
            << QStringList() << false;
        QTest::newRow("a component without an id, the name it would get on a page") << "component_without_id_named_like_another.nui"
            << QStringList() << false;
        // The same message twice is intended. Messages name a component by its id, and here two
        // components with the id X are each taken out of the layout.
        QTest::newRow("layouts sharing the id their children name") << "layouts_sharing_the_named_id.nui"
            << QStringList{QStringLiteral("组件“X”所属的布局“X”有多个同名组件，已将它移出该布局"),
                           QStringLiteral("组件“X”所属的布局“X”有多个同名组件，已将它移出该布局")} << false;
        QTest::newRow("a layout naming no layout over the window's column") << "layout_over_the_windows_column.nui"
            << QStringList() << false;
        QTest::newRow("a layout's child sticking out over the window's next child") << "layout_child_sticking_out.nui"
            << QStringList{QStringLiteral("组件“X”所属的布局“X”位于它自身之内，已将它移出该布局")} << false;
    }

    void loadingAndSavingKeepsTheDocument()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, corrections);
        QFETCH(bool, samePlaces);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("窗口.nui"));
        const QByteArray original = readFile(QStringLiteral(FUZZ_SEEDS "/") + file);
        // Works on a copy, because the test saves over the path it loaded and the seed must stay
        // as it is.
        writeFile(path, original);
        DesignCanvas canvas;
        QSignalSpy corrected(&canvas, &DesignCanvas::documentCorrected);
        QString error;
        QVERIFY2(canvas.loadFromFile(path, &error), qPrintable(error));
        // All corrections of one load come in a single signal: a row with two messages still
        // expects a count of 1.
        QCOMPARE(corrected.count(), corrections.isEmpty() ? 0 : 1);
        if (!corrections.isEmpty()) {
            QCOMPARE(corrected.first().at(0).toString(), path);
            QCOMPARE(corrected.first().at(1).toStringList(), corrections);
        }
        const QList<ComponentWidget *> components = canvas.components();
        for (ComponentWidget *component : components) {
            int depth = 0;
            // Walks up through the holders. The depth limit ends the walk if the chain is a
            // circle: with 3 components it stops at depth 4, and the check below then fails
            // instead of the test hanging.
            for (QGraphicsItem *holder = component->parentItem(); holder && depth <= components.size(); holder = holder->parentItem())
                ++depth;
            QVERIFY2(depth <= components.size(), qPrintable(component->id() + QStringLiteral(" holds itself")));
        }

        QVERIFY2(canvas.saveToFile(path, &error), qPrintable(error));
        const QByteArray saved = readFile(path);
        DesignCanvas again;
        QVERIFY2(again.loadFromFile(path, &error), qPrintable(error));
        QVERIFY2(again.saveToFile(path, &error), qPrintable(error));
        // Compared as text and not as bytes, so that a failure prints readable Chinese. The first
        // save may differ from the seed; from then on nothing may change.
        QCOMPARE(QString::fromUtf8(readFile(path)), QString::fromUtf8(saved));

        if (samePlaces) {
            NQ::UiDocument before, after;
            // Reads the seed and the saved text with the shared reader, without a canvas, so the
            // rectangles are compared as the files state them.
            QVERIFY(NQ::readUiDocument(original, &before, &error));
            QVERIFY(NQ::readUiDocument(saved, &after, &error));
            QCOMPARE(after.components.size(), before.components.size());
            for (int i = 0; i < before.components.size(); ++i) {
                const NQ::DesignComponent &a = before.components.at(i), &b = after.components.at(i);
                QCOMPARE(b.id, a.id);
                QCOMPARE(QRect(b.x, b.y, b.width, b.height), QRect(a.x, a.y, a.width, a.height));
            }
        }
    }

    // Saves over an existing file keep its older texts, and a save that is refused leaves the
    // file, the modified flag and the path as they were.
    void backupsAndRefusals()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("窗口.nui"));
        DesignCanvas canvas;
        design(canvas);
        QVERIFY(canvas.saveToFile(path));
        const QByteArray first = readFile(path);
        canvas.componentById(QStringLiteral("按钮1"))->setComponentProperty("text", QStringLiteral("改"));
        canvas.setModified(true);
        QVERIFY(canvas.save());
        // The first save over an existing file puts the text it replaces into .bak.
        QCOMPARE(readFile(path + QStringLiteral(".bak")), first);
        QVERIFY(canvas.save());
        // A further save leaves .bak alone, so it still holds the oldest text. The copy it makes
        // has a name of its own, and after three saves there is exactly one of those.
        QCOMPARE(readFile(path + QStringLiteral(".bak")), first);
        const QStringList backups = QDir(dir.path()).entryList({QStringLiteral("窗口.nui.bak_*")}, QDir::Files);
        QCOMPARE(backups.size(), 1);
        bool isNumber = false;
        // What follows "bak_" must be a whole number; toLongLong reports through isNumber whether
        // all of it was read as one.
        backups.first().mid(QStringLiteral("窗口.nui.bak_").size()).toLongLong(&isNumber);
        QVERIFY(isNumber);

        // An empty document never overwrites a file that has components.
        const QByteArray full = readFile(path);
        DesignCanvas empty;
        empty.setModified(true);
        // Has to stand before the save that prints the warning. It also makes the test fail if the
        // warning does not come, so the wording and the quotes around the path must match exactly.
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("DesignCanvas::saveToFile blocked empty-components overwrite: \"%1\"").arg(path)));
        QVERIFY(!empty.saveToFile(path));
        QCOMPARE(readFile(path), full);
        QVERIFY(empty.isModified());
        QVERIFY(empty.currentFilePath().isEmpty());
        // Over a file that is no JSON it is written.
        const QString broken = dir.filePath(QStringLiteral("坏.nui"));
        // Text that is not JSON holds no components that could be lost, so here the empty document
        // may be written.
        writeFile(broken, "not json");
        QVERIFY(empty.saveToFile(broken));
        // Fixes the layout of the text as well: an empty list is still written over two lines,
        // with four spaces before the closing bracket.
        QVERIFY(readFile(broken).contains("\"components\": [\n    ]"));

        // A path below a regular file: nothing written, the flag stays set, the reason given.
        canvas.setModified(true);
        QString error;
        // The parent of this path is a regular file, so nothing can be created below it on any
        // system.
        QVERIFY(!canvas.saveToFile(path + QStringLiteral("/below.nui"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(canvas.isModified());
        QCOMPARE(canvas.currentFilePath(), path);
        // A skin's .xml name is refused as a target for a design, also when it is written in
        // capitals.
        QVERIFY(!canvas.saveToFile(dir.filePath(QStringLiteral("skin.XML"))));
    }

    // A load that fails must keep the components on the canvas and its path, whether the text is
    // broken or the file is missing.
    void loadingTextThatIsNoJson()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("好.nui"));
        const QString bad = dir.filePath(QStringLiteral("坏.nui"));
        writeFile(bad, "{\"components\": [");
        DesignCanvas canvas;
        design(canvas);
        QVERIFY(canvas.saveToFile(good));
        const int count = canvas.components().size();
        // One label more than in the saved file. The count + 1 checks below show that the failed
        // loads did not fall back to the saved state.
        place(canvas, NQ::Label, {500, 500});
        canvas.setModified(true);
        QString error;
        // The modified canvas is saved to its own path first, then the load fails and keeps all.
        QVERIFY(!canvas.loadFromFile(bad, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(canvas.currentFilePath(), good);
        QCOMPARE(canvas.components().size(), count + 1);
        // The flag is clear because of the save made before the load, not because of the load
        // itself.
        QVERIFY(!canvas.isModified());
        QVERIFY(!canvas.loadFromFile(dir.filePath(QStringLiteral("无.nui"))));
        QVERIFY(!canvas.fromJson(QStringLiteral("[")));
        QCOMPARE(canvas.components().size(), count + 1);
    }

    void loadingResetsCountersAndHistory()
    {
        DesignCanvas canvas;
        setUp(canvas);
        ComponentWidget *button = place(canvas, NQ::Button, {100, 100});
        // Moves the button by 40 pixels each way, which puts a step on the undo stack for the load
        // to drop.
        drag(canvas, {110, 110}, {150, 150});
        QVERIFY(canvas.undoStack()->canUndo());
        button->setComponentProperty("name", QStringLiteral("按钮12"));
        const QString text = canvas.toJson();
        // Created before the flag is first cleared, so that this change is counted among the
        // three.
        QSignalSpy modified(&canvas, &DesignCanvas::modificationChanged);
        canvas.setModified(false);
        QVERIFY(canvas.fromJson(text));
        QVERIFY(!canvas.undoStack()->canUndo());
        QCOMPARE(modified.count(), 3);  // cleared by the test, set by clearing, cleared at the end
        // The load sets the counter from the names it reads: the highest button is number 12, so
        // the next default name is 13, although just one button was ever placed.
        QCOMPARE(canvas.componentById(QStringLiteral("按钮12"))->generateDefaultName(), QStringLiteral("按钮13"));

        // A tab widget saved without its tab data has the pages its properties give.
        const QString noTabData = QStringLiteral(
            R"({"components":[{"id":"选项卡1","type":2,"x":20,"y":20,"width":200,"height":100,)"
            R"("properties":{"tabCount":3,"tabTitles":"一;二;三","currentIndex":2}}]})");
        // Three titles separated by semicolons give pages 0 to 2, so the index 2 is the last page.
        QVERIFY(canvas.fromJson(noTabData));
        auto *tabs = qobject_cast<TabWidgetComponent *>(canvas.componentById(QStringLiteral("选项卡1")));
        QVERIFY(tabs);
        QCOMPARE(tabs->tabCount(), 3);
        QCOMPARE(tabs->titles(), (QStringList{"一", "二", "三"}));
        QCOMPARE(tabs->currentIndex(), 2);

        // A root that is an array is refused and changes nothing; an empty object is an empty 800
        // by 600 canvas; an element that is no object: a window.
        QVERIFY(!canvas.fromJson(QStringLiteral("[]")));
        // The one component is the tab widget from the load before, which the refused text must
        // leave in place.
        QCOMPARE(canvas.components().size(), 1);
        QVERIFY(canvas.fromJson(QStringLiteral("{}")));
        QVERIFY(canvas.components().isEmpty());
        QCOMPARE(QSize(canvas.canvasWidth(), canvas.canvasHeight()), QSize(800, 600));
        // The number 1 has no fields to read, so the component is made from the defaults alone,
        // and the default kind is a window.
        QVERIFY(canvas.fromJson(QStringLiteral("{\"components\": [1]}")));
        QCOMPARE(canvas.components().size(), 1);
        QCOMPARE(canvas.components().first()->componentType(), NQ::Window);
    }
};

// Supplies main with an application object, which the canvases need. The moc include after it
// belongs to this file because the Q_OBJECT class is declared here and not in a header.
QTEST_MAIN(TestCanvasDocument)
#include "tst_canvasdocument.moc"
