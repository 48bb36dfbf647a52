// Hostile design and project files opened in the window, offscreen: each folder of hostile/ is a
// case, copied to a temporary folder. Its "case" file names the designer the project uses
// ("designer:"), the files made at run time that no repository should hold ("make:": a FIFO, a
// link, a file of a given size, a skin nested a given depth) and the message the window must show
// ("expect:"). The project proj/P.nqproj is opened, a component is dropped on its designer, then
// Ctrl+S and F7 are pressed with every question answered "no": every file that was there before,
// but the opened project's own record, must be as it was, and nothing may appear outside the
// project folder, and the case may not take the process 300 MB above its earlier peak (a link to
// /dev/zero read whole would). The last test shows the message box itself.
//
// Every kind of file a project holds (its record, its sources and class file, its window files,
// its icon) is in turn a FIFO, a link to /dev/zero and a 100 MB file in a project opened, typed in
// key by key (the completion reads the names of the other files) and built: no FIFO is ever opened
// for reading (the GUI thread would wait on it for ever), no link to a device is read whole, and a
// message names the file and why it was not read.

#include "TestTime.h"
#include "CodeEditor.h"
#include "DesignCanvas.h"
#include "DuilibDesignCanvas.h"
#include "ErrorListWidget.h"
#include "MainWindowFixture.h"
#include "NQWinDesignCanvas.h"
#include "OutputPanel.h"
#include "ToolBox.h"
#include "ToolchainDriver.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds nothing: a build ends at the tool chain.
class NoToolchain : public ToolchainDriver
{
public:
    bool build(const ToolchainJob &, ToolchainReporter &) override { return false; }
    void stop() override {}
};

struct HostileCase
{
    QString designer;
    QStringList makes;
    QString expect;
};

HostileCase readCase(const QString &path)
{
    HostileCase hostile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return hostile;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("designer: ")))
            hostile.designer = line.mid(10);
        else if (line.startsWith(QLatin1String("make: ")))
            hostile.makes.append(line.mid(6));
        else if (line.startsWith(QLatin1String("expect: ")))
            hostile.expect = line.mid(8);
    }
    return hostile;
}

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

// The files a case makes at run time, inside root: "fifo PATH", "link TARGET PATH", "big PATH
// BYTES", "deep PATH LEVELS".
bool make(const QString &root, const QString &recipe)
{
    const QStringList words = recipe.split(QLatin1Char(' '));
    if (words.size() < 2)
        return false;
    const QString kind = words.at(0);
    const QString path = root + QLatin1Char('/') + (kind == QLatin1String("link") ? words.value(2) : words.at(1));
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (kind == QLatin1String("fifo"))
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == QLatin1String("link"))
        return QFile::link(words.at(1), path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (kind == QLatin1String("big"))
        return file.resize(words.value(2).toLongLong());
    if (kind == QLatin1String("deep")) {
        const int levels = words.value(2).toInt();
        const QByteArray text = "<Window size=\"400,300\">\n" + QByteArray("<VerticalLayout>").repeated(levels)
                                + QByteArray("</VerticalLayout>").repeated(levels) + "\n</Window>\n";
        return file.write(text) == text.size();
    }
    return false;
}

// What an entry is, without reading a FIFO or a device or following a link: a link by its
// target, a regular file by its size and digest.
QByteArray entryState(const QString &path)
{
    struct stat status;
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return "gone";
    if (S_ISLNK(status.st_mode))
        return "link " + QFile::encodeName(QFileInfo(path).symLinkTarget());
    if (S_ISFIFO(status.st_mode))
        return "fifo";
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return "device";
    if (S_ISDIR(status.st_mode))
        return "folder";
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file)
               ? QByteArray::number(qint64(status.st_size)) + ' ' + hash.result().toHex()
               : QByteArray("unreadable");
}

// Every entry under root, by its state.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.insert(QDir(root).relativeFilePath(path), entryState(path));
    }
    return entries;
}

// The most memory the process has held so far, in bytes.
qint64 peakMemory()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// Drags a component of the toolbox onto the canvas, as the user does.
bool dropOn(QGraphicsView *canvas, const QString &format, const QByteArray &payload)
{
    QMimeData data;
    data.setData(format, payload);
    const QPoint at = canvas->mapFromScene(QPointF(60, 80));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &move);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &dropped);
    return dropped.isAccepted();
}

QGraphicsView *editDesigner(MainWindow *window, const QString &designer)
{
    if (designer == QLatin1String("form")) {
        const std::unique_ptr<QMimeData> data(ToolBox::makeDragData(NQ::Button));
        dropOn(window->designCanvas(), QString::fromLatin1(ToolBox::kMimeType), data->data(QString::fromLatin1(ToolBox::kMimeType)));
        return window->designCanvas();
    }
    if (designer == QLatin1String("nqwin")) {
        dropOn(window->nqwinCanvas(), QString::fromLatin1(kNqwinComponentMimeType), "1");
        return window->nqwinCanvas();
    }
    if (designer == QLatin1String("duilib")) {
        dropOn(window->duilibCanvas(), QStringLiteral("text/plain"), "Button");
        return window->duilibCanvas();
    }
    return nullptr;
}

// Watches FIFOs from a thread of its own: a FIFO that someone holds open for reading takes a
// writer that does not wait, which the watch opens and closes at once, so that the reader sees
// the end of the file instead of waiting for ever, and the watch remembers the FIFO.
class FifoWatch
{
public:
    explicit FifoWatch(const QStringList &fifos)
        : m_thread([this, fifos] {
              const auto pause = std::chrono::milliseconds(qMax(1, TestTime::soon() / 100));
              while (!m_stop) {
                  for (const QString &fifo : fifos) {
                      const int writer = open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                      if (writer >= 0) {
                          close(writer);
                          m_opened = true;
                      }
                  }
                  std::this_thread::sleep_for(pause);
              }
          })
    {
    }
    ~FifoWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    bool opened() const { return m_opened; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_thread;
};

// Replaces the file at path by a hostile one of the kind given: "fifo", "zero" (a link to
// /dev/zero) or "huge" (100 MB).
bool makeHostile(const QString &path, const QString &kind)
{
    QFile::remove(path);
    if (kind == QLatin1String("fifo"))
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == QLatin1String("zero"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(100000000);
}

} // namespace

class TestHostileDesigns : public QObject
{
    Q_OBJECT

private slots:
    void openSaveAndBuild_data()
    {
        QTest::addColumn<QString>("folder");
        const QDir cases(QStringLiteral(CASES_DIR "/hostile"));
        const QStringList names = cases.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        QVERIFY(!names.isEmpty());
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << cases.filePath(name);
    }

    void openSaveAndBuild()
    {
        QFETCH(QString, folder);
        const HostileCase hostile = readCase(folder + QStringLiteral("/case"));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
        clearStore();
        const QString root = dir.filePath(QStringLiteral("case"));
        QVERIFY(copyTree(folder, root));
        QFile::remove(root + QStringLiteral("/case"));
        for (const QString &recipe : hostile.makes)
            QVERIFY2(make(root, recipe), qPrintable(recipe));
        const QString record = QStringLiteral("proj/P.nqproj");
        const QMap<QString, QByteArray> before = snapshot(root);
        // What the case's links point at lies outside the folder (a device): a save through the
        // link would replace it.
        QMap<QString, QByteArray> targetsBefore;
        for (const QString &recipe : hostile.makes) {
            if (recipe.startsWith(QLatin1String("link ")))
                targetsBefore.insert(recipe.section(QLatin1Char(' '), 1, 1), entryState(recipe.section(QLatin1Char(' '), 1, 1)));
        }

        const qint64 peakBefore = peakMemory();
        auto window = std::make_unique<MainWindow>(nullptr, std::make_unique<NoToolchain>());
        auto recorder = std::make_unique<RecordingPresenter>();
        RecordingPresenter *presenter = recorder.get();
        window->setPresenter(std::move(recorder));
        QVERIFY(showOnScreenActive(window.get()));
        window->openPathByKind(root + QLatin1Char('/') + record);
        window->showWorkArea();

        QStringList shown;
        for (const RecordingPresenter::Call &call : qAsConst(presenter->calls))
            shown.append(call.kind + QLatin1Char(' ') + call.title + QLatin1Char(' ') + call.text);
        if (hostile.expect.isEmpty()) {
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QLatin1Char('\n'))));
        } else {
            // Shown once, though opening a project reaches the designer twice.
            QVERIFY2(shown.filter(hostile.expect).size() == 1, qPrintable(shown.join(QLatin1Char('\n'))));
        }

        // An edit, saved and built: the presenter answers "no" to overwriting what was not read.
        // To the design page as the user goes there, from the code page.
        QTabBar *tabs = window->centralTabs()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
        QCOMPARE(window->centralTabs()->currentIndex(), 1);
        QWidget *target = editDesigner(window.get(), hostile.designer);
        if (!target)
            target = window->centralTabs();
        target->setFocus();
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_F7);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBuilding(), TestTime::toolRun());
        // The saves the window defers (zero timers, due at once) run before it goes.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        window.reset();
        QVERIFY2(peakMemory() - peakBefore < 300 * 1024 * 1024,
                 qPrintable(QStringLiteral("the case took %1 MB").arg((peakMemory() - peakBefore) >> 20)));

        const QMap<QString, QByteArray> after = snapshot(root);
        for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
            if (it.key() != record)
                QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(" changed")));
        }
        for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
            QVERIFY2(before.contains(it.key()) || it.key().startsWith(QLatin1String("proj/")),
                     qPrintable(it.key() + QStringLiteral(" written outside the project")));
        }
        for (auto it = targetsBefore.constBegin(); it != targetsBefore.constEnd(); ++it)
            QVERIFY2(entryState(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(" written through a link")));
    }

    void everyProjectFileIsReadBounded_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        const QStringList files = {
            QStringLiteral("P.nqproj"),     QStringLiteral("source/main.nc"), QStringLiteral("source/工具.nc"),
            QStringLiteral("source/类.npp"), QStringLiteral("ui/主窗口.nui"),  QStringLiteral("ui/窗口2.nui"),
            QStringLiteral("resource/图标.ico"),
        };
        for (const QString &file : files) {
            for (const QString &kind : {QStringLiteral("fifo"), QStringLiteral("zero"), QStringLiteral("huge")})
                QTest::newRow(qPrintable(kind + QLatin1Char(' ') + file)) << file << kind;
        }
    }

    void everyProjectFileIsReadBounded()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
        clearStore();
        QVERIFY(copyTree(QStringLiteral(CASES_DIR "/hostile_files"), dir.path()));
        const QString project = dir.filePath(QStringLiteral("proj"));
        const QString hostilePath = project + QLatin1Char('/') + file;
        QVERIFY(makeHostile(hostilePath, kind));
        const FifoWatch watch(kind == QLatin1String("fifo") ? QStringList{hostilePath} : QStringList());

        const qint64 peakBefore = peakMemory();
        auto window = std::make_unique<MainWindow>(nullptr, std::make_unique<NoToolchain>());
        auto recorder = std::make_unique<RecordingPresenter>();
        RecordingPresenter *presenter = recorder.get();
        window->setPresenter(std::move(recorder));
        QVERIFY(showOnScreenActive(window.get()));
        window->openPathByKind(project + QStringLiteral("/P.nqproj"));
        window->showWorkArea();

        // Lines typed into the handler, key by key: completion gathers the names of the project's
        // other sources and windows as it goes.
        if (CodeEditor *editor = currentEditorOf(window.get())) {
            editor->setFocus();
            QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Down);
            QTest::keyClick(editor, Qt::Key_Home);
            typeText(editor, QStringLiteral("工具函数()\n窗口2.编辑框1.标题 = \"好\"\n"));
        }
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window.get(), Qt::Key_F7);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBuilding(), TestTime::toolRun());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY2(!watch.opened(), qPrintable(file + QStringLiteral(" was opened for reading")));

        QStringList told;
        for (const RecordingPresenter::Call &call : qAsConst(presenter->calls))
            told.append(call.title + QLatin1Char(' ') + call.text);
        window->outputPanel()->compileOutput()->flushQueuedLines();
        told.append(window->outputPanel()->compileOutput()->toPlainText().split(QLatin1Char('\n')));
        const ErrorListWidget *problems = window->outputPanel()->errorList();
        for (int row = 0; row < problems->topLevelItemCount(); ++row) {
            QStringList columns;
            for (int column = 0; column < problems->columnCount(); ++column)
                columns.append(problems->topLevelItem(row)->text(column));
            told.append(columns.join(QLatin1Char(' ')));
        }
        window.reset();
        QVERIFY2(peakMemory() - peakBefore < 300 * 1024 * 1024,
                 qPrintable(QStringLiteral("the case took %1 MB").arg((peakMemory() - peakBefore) >> 20)));
        static const QRegularExpression reason(QStringLiteral("不是普通文件|文件过大|不在工程文件夹内"));
        const QStringList naming = told.filter(QFileInfo(file).fileName());
        QVERIFY2(!naming.filter(reason).isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));
    }

    // The boxes as the user sees them, with the window's own presenter: the file and the reason,
    // with its line. NARVO_SCREENSHOTS=DIR saves each there under the row's picture name.
    void theMessageBoxNamesTheFileAndTheReason_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");  // "fifo", or the file's new text; empty: as it is
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("picture");
        QTest::newRow("skin that is no UTF-8")
            << "hostile/utf8_skin" << "proj/ui/主窗口.xml" << QByteArray() << "无法读取界面文件"
            << "界面文件未能读取，设计器中没有打开它：\n%1\n\n第 3 行：文件含有无效的 UTF-8 字节，请以 UTF-8 编码保存"
            << "unreadable_skin.png";
        QTest::newRow("source that is a FIFO")
            << "hostile_files" << "proj/source/main.nc" << QByteArray("fifo") << "错误"
            << "无法打开文件: %1\n无法读取文件（不是普通文件）" << "fifo_source.png";
        QTest::newRow("layouts naming each other")
            << "hostile_files" << "proj/ui/主窗口.nui"
            << QByteArray(R"({"components":[{"id":"主窗口","type":0,"x":0,"y":0,"width":400,"height":300,)"
                          R"("properties":{"flexLayout":true,"isMainWindow":true}},{"id":"A","type":24,"x":0,"y":0,)"
                          R"("width":100,"height":50,"properties":{"flexLayout":true,"_parentLayout":"B"}},{"id":"B",)"
                          R"("type":24,"x":0,"y":0,"width":100,"height":50,"properties":{"flexLayout":true,"_parentLayout":"A"}}]})")
            << "界面文件有误"
            << "界面文件中有组件的归属无法成立，设计器没有这样放置：\n%1\n\n组件“B”所属的布局“A”位于它自身之内，已将它移出该布局\n\n保存后文件中不再有这些归属。"
            << "layout_cycle.png";
    }

    void theMessageBoxNamesTheFileAndTheReason()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, picture);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
        clearStore();
        QVERIFY(copyTree(QStringLiteral(CASES_DIR "/") + folder, dir.path()));
        const QString path = dir.filePath(file);
        if (content == "fifo") {
            QVERIFY(makeHostile(path, QStringLiteral("fifo")));
        } else if (!content.isEmpty()) {
            QFile written(path);
            QVERIFY(written.open(QIODevice::WriteOnly | QIODevice::Truncate) && written.write(content) == content.size());
        }
        const FifoWatch watch(content == "fifo" ? QStringList{path} : QStringList());
        auto window = std::make_unique<MainWindow>(nullptr, std::make_unique<NoToolchain>());
        QVERIFY(showOnScreenActive(window.get()));
        QStringList shown;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown.append(box->windowTitle() + QLatin1Char('\n') + box->text());
            const QString pictures = qEnvironmentVariable("NARVO_SCREENSHOTS");
            if (!pictures.isEmpty() && box->windowTitle() == title)
                box->grab().save(pictures + QLatin1Char('/') + picture);
            box->accept();
        });
        poll.start(20);
        window->openPathByKind(dir.filePath(QStringLiteral("proj/P.nqproj")));
        QVERIFY(!watch.opened());
        const QString expected = title + QLatin1Char('\n') + text.arg(QDir::toNativeSeparators(path));
        QVERIFY2(shown.count(expected) == 1, qPrintable(shown.join(QStringLiteral("\n----\n"))));
    }
};

QTEST_MAIN(TestHostileDesigns)
#include "tst_hostiledesigns.moc"
