/*
 * Builds design canvases in memory, saves them as .nqwin files in a temporary folder, loads them
 * into other canvases and compares the two sides as text. Hand-written JSON goes through the same
 * loader, to pin down what it fills in, rounds, skips or refuses. Further cases watch what a save
 * leaves around the file: backup copies, lines in the trace, and an unharmed old file when the
 * write fails. The cases share one temporary folder but use different file names, so none depends
 * on a file another one left.
 */
#include "NQWinComponents.h"
#include "NQWinRecords.h"
#include "ProjectTemplates.h"
#include "SaveTrace.h"
#include "NqwinTestSupport.h"

#include <QDir>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>

#include <signal.h>
#include <sys/resource.h>

namespace {

// A missing or unreadable file gives the same empty array as an empty file, so a caller that cares
// about the difference has to check for the file itself.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file. The QVERIFY returns from this helper alone: a failed open marks the
// running test as failed, but the caller goes on with its next line. The bytes reach the disk when
// the QFile is destroyed, before the caller reads them back.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The trace also holds lines from earlier saves, so callers take the count before and after a save
// and compare the difference. With no trace yet, the count is 0.
int traceLines()
{
    return readAll(NQ::saveTracePath()).count('\n');
}

// What a reader sees of a canvas: every item's names, kind, geometry, properties, handlers and
// stacking order among its siblings.
QStringList describe(NQWinDesignCanvas &canvas)
{
    QStringList lines;
    for (NQWinComponentWidget *item : canvas.components()) {
        // Values are compared as text, so a QColor(10, 20, 30) set in code and the string
        // "#0a141e" from a file count as equal.
        QStringList properties;
        for (auto it = item->properties().cbegin(); it != item->properties().cend(); ++it)
            properties.append(it.key() + QLatin1Char('=') + it.value().toString());
        QStringList handlers;
        for (auto it = item->eventHandlers().cbegin(); it != item->eventHandlers().cend(); ++it)
            handlers.append(it.key() + QLatin1Char('=') + it.value());
        // The first arg() call fills %1 to %3 together, and each later one fills the lowest marker
        // left. The order of the calls therefore has to follow the order of the numbers.
        lines.append(QStringLiteral("%1|%2|%3|%4|%5,%6 %7x%8|%9|%10")
                         .arg(item->id(), item->originalName(), item->instanceId())
                         .arg(item->kind())
                         .arg(item->pos().x()).arg(item->pos().y()).arg(item->size().width()).arg(item->size().height())
                         .arg(properties.join(QLatin1Char(';')), handlers.join(QLatin1Char(';'))));
    }
    // Topmost first. The cast drops scene items that are no components. The result is one line at
    // the end of the list, which a test can compare in order while it sorts the item lines before
    // it.
    QStringList stacking;
    for (QGraphicsItem *item : canvas.designScene()->items(Qt::DescendingOrder)) {
        if (auto *widget = dynamic_cast<NQWinComponentWidget *>(item))
            stacking.append(widget->id());
    }
    lines.append(stacking.join(QLatin1Char(',')));
    return lines;
}

} // namespace

// QtTest runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name.
class TestNqwinFile : public QObject
{
    Q_OBJECT

private:
    // Removes the folder and all files in it when the test object is destroyed at the end of main.
    QTemporaryDir m_dir;

    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

private slots:
    // Runs first. If it fails, QtTest runs none of the test functions, so they can rely on a
    // usable folder.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
    }

    void saveAndLoadKeepEverything()
    {
        NQWinDesignCanvas canvas;
        NQWinComponentWidget *button = canvas.addComponent(NQWin::Button, QPointF(20, 60), true);
        button->eventHandlers().insert(QStringLiteral("单击"), QStringLiteral("按钮1_单击"));
        button->setComponentProperty(QStringLiteral("backColor"), QColor(10, 20, 30));
        NQWinComponentWidget *label = canvas.addComponent(NQWin::Label, QPointF(30, 70), true);
        NQWinComponentWidget *box = canvas.addComponent(NQWin::TextBox, QPointF(40, 80), true);
        canvas.addComponent(NQWin::CheckBox, QPointF(200, 300), true);
        canvas.addComponent(NQWin::RadioButton, QPointF(200, 340), true);
        canvas.addComponent(NQWin::TextArea, QPointF(300, 100), true);
        // Stacking: the label on top, then the button and the text box at equal values.
        label->setZValue(5);
        // The text box was added after the button and would lie above it at an equal z value. This
        // puts it below, so the file has to carry the sibling order as well as the z values.
        box->stackBefore(button);
        canvas.windowItem()->setPos(30, 40);
        QVERIFY(canvas.isModified());
        // Connected after the edits, so the count covers the save alone: one signal for the change
        // from modified to unmodified.
        QSignalSpy modified(&canvas, &NQWinDesignCanvas::modificationChanged);
        QVERIFY(canvas.saveToFile(path("往返.nqwin")));
        QCOMPARE(modified.count(), 1);
        QVERIFY(!canvas.isModified());
        QCOMPARE(canvas.currentFilePath(), path("往返.nqwin"));

        NQWinDesignCanvas fresh;
        // Both spies are connected before the load. Loading announces itself once as a whole, not
        // item by item, and puts nothing on the undo stack.
        QSignalSpy added(&fresh, &NQWinDesignCanvas::componentAdded);
        QSignalSpy loaded(&fresh, &NQWinDesignCanvas::uiLoaded);
        QVERIFY(fresh.loadFromFile(path("往返.nqwin")));
        QCOMPARE(added.count(), 0);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(fresh.undoStack()->count(), 0);
        // Items come back windows first, then in file order (topmost first).
        QStringList expected = describe(canvas);
        QStringList actual = describe(fresh);
        QCOMPARE(actual.last(), expected.last());
        // The stacking line has just been compared and must come off before the sort, which would
        // otherwise move it in among the item lines.
        expected.removeLast();
        actual.removeLast();
        std::sort(expected.begin(), expected.end());
        std::sort(actual.begin(), actual.end());
        QCOMPARE(actual, expected);
        // The lookup uses the instance id of the original button, so that id has to survive the
        // file too. In hex, 10, 20 and 30 are 0a, 14 and 1e.
        QCOMPARE(fresh.findComponentById(button->instanceId())->componentProperty(QStringLiteral("backColor")).toString(),
                 QStringLiteral("#0a141e"));

        // A saved file and the canvas it came from give the same build records.
        QList<NQ::DesignComponent> fromCanvas;
        for (NQWinComponentWidget *item : canvas.components())
            fromCanvas.append(item->toDesignComponent());
        NQWinDesignCanvas::applyBuildDefaults(fromCanvas);
        QList<NQ::DesignComponent> fromFile = NQWinDesignCanvas::componentsFromJson(
            QJsonDocument::fromJson(readAll(path("往返.nqwin"))).object());
        NQWinDesignCanvas::applyBuildDefaults(fromFile);
        // A record's key is its id, type, geometry and properties; other fields, such as locked,
        // take no part in this comparison.
        const auto key = [](const NQ::DesignComponent &c) {
            QStringList properties;
            for (auto it = c.properties.cbegin(); it != c.properties.cend(); ++it)
                properties.append(it.key() + QLatin1Char('=') + it.value().toString());
            return QStringLiteral("%1 %2 %3,%4 %5x%6 %7").arg(c.id).arg(c.type).arg(c.x).arg(c.y).arg(c.width).arg(c.height)
                .arg(properties.join(QLatin1Char(';')));
        };
        QStringList canvasKeys;
        QStringList fileKeys;
        for (const NQ::DesignComponent &c : fromCanvas)
            canvasKeys.append(key(c));
        for (const NQ::DesignComponent &c : fromFile)
            fileKeys.append(key(c));
        // The canvas and the file list their components in different orders, so the keys are
        // sorted before they are compared.
        std::sort(canvasKeys.begin(), canvasKeys.end());
        std::sort(fileKeys.begin(), fileKeys.end());
        QCOMPARE(fileKeys, canvasKeys);
    }

    // Files written elsewhere: scene coordinates, children first, names from ids, no "z".
    void foreignFiles()
    {
        writeAll(path("外来.nqwin"), R"({"components":[
            {"id":"确定按钮","originalName":"","_nqwin_type":1,"x":60,"y":80,"width":100,"height":32,
             "properties":{"text":""}},
            {"_nqwin_type":2,"x":60,"y":200},
            {"id":"主窗口","_nqwin_type":0,"x":10,"y":10,"width":640,"height":480},
            {"_nqwin_type":9},{"_nqwin_type":-1},
            {"id":"按钮2","originalName":"按钮2","_nqwin_type":1,"x":60,"y":80}]})");
        NQWinDesignCanvas canvas;
        QVERIFY(canvas.loadFromFile(path("外来.nqwin")));
        // Six entries give four items: the kinds 9 and -1 have no item here.
        QCOMPARE(canvas.components().size(), 4);
        // The window comes third in the file but takes index 0, so the first button is at index 1.
        // Its empty originalName and its empty text are both filled from the id.
        NQWinComponentWidget *named = canvas.components().at(1);
        QCOMPARE(named->id(), QStringLiteral("确定按钮"));
        QCOMPARE(named->originalName(), QStringLiteral("确定按钮"));
        QCOMPARE(named->componentProperty(QStringLiteral("text")).toString(), QStringLiteral("确定按钮"));
        QCOMPARE(named->parentItem(), canvas.windowItem());
        // The file states no coordSpace and its numbers are scene coordinates, so the window's
        // origin is taken off: 60 - 10 = 50 and 80 - 10 = 70.
        QCOMPARE(named->pos(), QPointF(50, 70));
        // The entry had no id, so it gets a name made of its kind and a number.
        QCOMPARE(canvas.components().at(2)->id(), QStringLiteral("标签1"));
        // Without "z", later entries stack above earlier ones, as before.
        QCOMPARE(canvas.designScene()->items(at(named, QPointF(5, 5))).first(),
                 static_cast<QGraphicsItem *>(canvas.components().at(3)));
        // No button is called 按钮1, yet the next name follows the highest number in use, 2, and
        // does not fill the gap.
        QCOMPARE(canvas.nextComponentName(NQWin::Button), QStringLiteral("按钮3"));
    }

    void badFilesLeaveTheCanvas_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("whitespace") << QByteArray(" \n\t ");
        QTest::newRow("array") << QByteArray("[1, 2]");
        QTest::newRow("broken") << QByteArray("{\"components\": [");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("components no array") << QByteArray("{\"components\": {\"_nqwin_type\": 1}}");
        // A QByteArray made from a plain literal ends at the first NUL, so the text is written
        // with '#' and the byte is swapped in afterwards.
        QTest::newRow("NUL") << QByteArray("{\"components\": [#]}").replace('#', '\0');
    }

    // The second component is added after the save, so the canvas has a file path, unsaved changes
    // and two undo commands. A load that fails halfway would disturb at least one of these or the
    // items.
    void badFilesLeaveTheCanvas()
    {
        QFETCH(QByteArray, bytes);
        NQWinDesignCanvas canvas;
        canvas.addComponent(NQWin::Button, QPointF(20, 60), true);
        QVERIFY(canvas.saveToFile(path("好.nqwin")));
        canvas.addComponent(NQWin::Label, QPointF(20, 160), true);
        writeAll(path("坏.nqwin"), bytes);
        const QStringList before = describe(canvas);
        QVERIFY(!canvas.loadFromFile(path("坏.nqwin")));
        QVERIFY(!canvas.loadError().isEmpty());
        QVERIFY(!canvas.loadFromFile(path("不存在.nqwin")));
        QCOMPARE(describe(canvas), before);
        QCOMPARE(canvas.currentFilePath(), path("好.nqwin"));
        QVERIFY(canvas.isModified());
        QCOMPARE(canvas.undoStack()->count(), 2);
    }

    // What this designer has no item for is kept as written; the lock comes back; a position that
    // is no whole number is read as the number it is.
    void theFileKeepsWhatTheCanvasDoesNotShow()
    {
        writeAll(path("保留.nqwin"), R"({"format":"nqwin","coordSpace":"local","components":[
            {"id":"主窗口","originalName":"主窗口","_nqwin_type":0,"x":10,"y":10,"width":640,"height":480},
            {"id":"按钮1","originalName":"按钮1","_nqwin_type":1,"x":23.5,"y":40,"width":80.4,"height":30,"locked":true},
            {"id":"滑块1","_nqwin_type":9,"x":5,"future":{"step":2}},
            {"note":"no kind at all"}]})");
        NQWinDesignCanvas canvas;
        QVERIFY(canvas.loadFromFile(path("保留.nqwin")));
        // The entry of kind 9 and the entry without a kind give no item, but the canvas has to
        // remember both for the next save.
        QCOMPARE(canvas.components().size(), 2);
        NQWinComponentWidget *button = canvas.components().at(1);
        QVERIFY(button->isLocked());
        // Rounded to the nearest whole number: 23.5 becomes 24 and 80.4 becomes 80.
        QCOMPARE(button->pos(), QPointF(24, 40));
        QCOMPARE(button->size(), QSizeF(80, 30));
        // Records for the build read the same numbers.
        const QList<NQ::DesignComponent> records =
            NQWinDesignCanvas::componentsFromJson(QJsonDocument::fromJson(readAll(path("保留.nqwin"))).object());
        QCOMPARE(records.at(1).x, 24);
        QVERIFY(records.at(1).locked);

        canvas.addComponent(NQWin::Label, QPointF(100, 100), true);
        QVERIFY(canvas.saveToFile(path("保留.nqwin")));
        const QJsonArray saved = QJsonDocument::fromJson(readAll(path("保留.nqwin"))).object().value(QStringLiteral("components")).toArray();
        // Window, button and the new label come first, then the two entries kept from the loaded
        // file, at indices 3 and 4.
        QCOMPARE(saved.size(), 5);
        // Compared as JSON objects, so spacing and key order do not matter, while the nested
        // "future" object has to be intact.
        QCOMPARE(saved.at(3).toObject(), QJsonDocument::fromJson(R"({"id":"滑块1","_nqwin_type":9,"x":5,"future":{"step":2}})").object());
        QCOMPARE(saved.at(4).toObject(), QJsonDocument::fromJson(R"({"note":"no kind at all"})").object());

        NQWinDesignCanvas again;
        QVERIFY(again.loadFromFile(path("保留.nqwin")));
        QVERIFY(again.findComponentById(button->instanceId())->isLocked());
        QVERIFY(!again.windowItem()->isLocked());
        // The position was rounded at the first load; a save and a second load must not move it
        // again.
        QCOMPARE(again.findComponentById(button->instanceId())->pos(), QPointF(24, 40));
    }

    void newProjectWindowLoads()
    {
        NQ::WindowTemplate window;
        window.id = QStringLiteral("主窗口");
        window.title = QStringLiteral("演示");
        window.isMainWindow = true;
        writeAll(path("主窗口.nqwin"), NQ::windowFileTemplate(QStringLiteral("nqwin"), window).toUtf8());
        NQWinDesignCanvas canvas;
        QVERIFY(canvas.loadFromFile(path("主窗口.nqwin")));
        QCOMPARE(canvas.components().size(), 1);
        QCOMPARE(canvas.windowItem()->id(), QStringLiteral("主窗口"));
        QCOMPARE(canvas.windowItem()->componentProperty(QStringLiteral("text")).toString(), QStringLiteral("演示"));
        QCOMPARE(canvas.windowItem()->size(), QSizeF(640, 480));
        // With 主窗口 already there, the second window gets the number 2.
        QCOMPARE(canvas.addComponent(NQWin::Window, QPointF(), false)->id(), QStringLiteral("窗口2"));
    }

    void backupsAndTheirBound()
    {
        QDir folder(path("备份"));
        const QString file = folder.filePath(QStringLiteral("窗.nqwin"));
        NQWinDesignCanvas canvas;
        QVERIFY(canvas.saveToFile(file));  // the folder is made; no file, no copy
        QVERIFY(!QFile::exists(file + QStringLiteral(".bak")));
        // The suffix x1 is not a number, so the pruning has to leave this file alone, whereas
        // .bak_1 below counts as the oldest copy and has to go.
        writeAll(file + QStringLiteral(".bak_x1"), "other");
        writeAll(file + QStringLiteral(".bak_1"), "oldest");
        for (int i = 0; i < 8; ++i)
            QVERIFY(canvas.saveToFile(file));
        QVERIFY(QFile::exists(file + QStringLiteral(".bak")));
        const QStringList timed = folder.entryList({QStringLiteral("窗.nqwin.bak_*")}, QDir::Files);
        QVERIFY2(timed.contains(QStringLiteral("窗.nqwin.bak_x1")), qPrintable(timed.join(' ')));
        QVERIFY(!timed.contains(QStringLiteral("窗.nqwin.bak_1")));
        // The comparison adds 0 or 1, so this counts the copies other than .bak_x1. Eight quick
        // saves may leave fewer than five, but no more.
        int digits = 0;
        for (const QString &name : timed)
            digits += name != QStringLiteral("窗.nqwin.bak_x1");
        QVERIFY2(digits >= 1 && digits <= 5, qPrintable(timed.join(' ')));
    }

    void traceLinesPerSave()
    {
        NQWinDesignCanvas canvas;
        canvas.addComponent(NQWin::Button, QPointF(20, 60), true);
        canvas.addComponent(NQWin::Label, QPointF(20, 160), true);
        int before = traceLines();
        QVERIFY(canvas.saveToFile(path("痕迹.nqwin")));
        // Window, button and label write nine lines each, and the save adds nine of its own: 36.
        // The failed open further down stops after six of its own: 33.
        QCOMPARE(traceLines() - before, 9 * 3 + 9);
        QVERIFY(readAll(NQ::saveTracePath()).endsWith(" nqwin_canvas: saveToFile done\n"));

        // A path below a regular file cannot be opened.
        writeAll(path("普通文件"), "x");
        before = traceLines();
        QVERIFY(!canvas.saveToFile(path("普通文件/窗.nqwin")));
        QCOMPARE(traceLines() - before, 9 * 3 + 6);
        QVERIFY(readAll(NQ::saveTracePath()).endsWith(" nqwin_canvas: file open failed\n"));
        QCOMPARE(canvas.currentFilePath(), path("痕迹.nqwin"));

        NQWinDesignCanvas empty;
        empty.clear();
        before = traceLines();
        // Neither call reaches the lines written per component: the two together add two lines.
        QVERIFY(!empty.saveToFile());
        empty.save();
        QCOMPARE(traceLines() - before, 2);
    }

    // A full disk: the old file stays whole and the canvas stays modified.
    void failedWriteKeepsTheFile()
    {
        NQWinDesignCanvas canvas;
        canvas.addComponent(NQWin::Button, QPointF(20, 60), true);
        const QString file = path("满盘.nqwin");
        QVERIFY(canvas.saveToFile(file));
        const QByteArray old = readAll(file);
        // Forty more labels make the new file far longer than the old one plus the 100 bytes
        // allowed below.
        for (int i = 0; i < 40; ++i)
            canvas.addComponent(NQWin::Label, QPointF(20, 100 + i), true);
        QVERIFY(canvas.isModified());

        struct rlimit saved;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default this signal ends the process. Ignored, it lets the write past the limit fail
        // with an error that the save can report.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = saved;
        // Lowers the soft limit and leaves the hard one, so the old value can be set again without
        // extra rights.
        limited.rlim_cur = old.size() + 100;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool written = canvas.saveToFile(file);
        // Limit and signal are restored before the first check, because a failing QVERIFY returns
        // at once and would leave the limit on for the later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, SIG_DFL);

        QVERIFY(!written);
        QCOMPARE(readAll(file), old);
        QVERIFY(canvas.isModified());
        QCOMPARE(canvas.currentFilePath(), file);
        // The same save goes through once there is room, so the failure left nothing behind that
        // blocks a retry.
        QVERIFY(canvas.saveToFile(file));
        QVERIFY(readAll(file).size() > old.size());
    }
};

// Written out in place of QTEST_MAIN so that test mode is on, and the application has its names,
// before any test asks for a standard path; the user's real folders stay out of it. The return
// value of qExec becomes the exit code, 0 when all tests passed.
int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Narvodesk"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_nqwinfile"));
    TestNqwinFile test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_nqwinfile.moc"
