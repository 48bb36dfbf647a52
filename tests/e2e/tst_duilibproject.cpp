// A DuiLib project as its user meets it: the new project's skin edited on the canvas (two
// controls dropped, the window resized with the mouse, Ctrl+S), read back by a fresh canvas, then
// built. No DuiLib exists here, so the MinGW build stops with its own line after writing the
// program and the skin; the program is checked against a stand-in DuiLib header instead.

#include "DuilibFixture.h"
#include "NarvocProcess.h"
#include "TestTime.h"

#include <QDir>
#include <QProcess>

using namespace DuilibFixture;

namespace {

// Both lines are matched as substrings of the build's error output. They are held as UTF-8 bytes,
// so each use goes through QString::fromUtf8 before the comparison.
const char duilibStop[] = "NQ窗口（duilib）程序需要 duilib 库，MinGW 构建不支持，请使用 MSVC 与 duilib 构建。";
const char wxStop[] = "WX窗口(wxWidgets)程序需要 wxWidgets 库，MinGW 构建不支持，请使用 MSVC 与 wxWidgets 构建。";

// narvoc new, giving the project folder.
QString newProject(const QTemporaryDir &dir, const QString &name, const QString &backend)
{
    // A failed run gives an empty string, which each caller checks before using the path. The
    // folder lives inside the caller's QTemporaryDir and is deleted with it, so that object must
    // outlive every use of the path.
    const NarvocRun run = runNarvoc({QStringLiteral("new"), dir.path(), name, QStringLiteral("--backend"), backend});
    if (run.exitCode != 0)
        return QString();
    return dir.filePath(name);
}

} // namespace

class TestDuilibProject : public QObject
{
    Q_OBJECT

private slots:
    void editedSkinBuilds();
    void wxWidgetsBuildStops();
};

void TestDuilibProject::editedSkinBuilds()
{
    QTemporaryDir dir;
    const QString project = newProject(dir, QStringLiteral("皮肤演示"), QStringLiteral("nqui"));
    QVERIFY(!project.isEmpty());
    const QString skin = project + QStringLiteral("/ui/主窗口.xml");

    DuilibDesignCanvas canvas;
    showCanvas(canvas);
    QVERIFY(canvas.loadFromFile(skin));
    // The client area is taken as the last element loaded. The height of -1 checked next guards
    // that choice before anything is dropped on it.
    DuilibComponentWidget *client = canvas.elements().last();
    QCOMPARE(client->attribute(QStringLiteral("height")), QStringLiteral("-1"));
    QVERIFY(dropText(canvas, QStringLiteral("Button"), sceneRect(client).center()));
    // Dropping 200 units below the centre keeps the label off the button just placed there, so
    // both become direct children of the client area, in drop order.
    QVERIFY(dropText(canvas, QStringLiteral("Label"), sceneRect(client).center() + QPointF(0, 200)));
    QCOMPARE(tags(client->childElements()), (QStringList{"Button", "Label"}));
    // The title bar's spacer is loaded, so locked: the click reaches the root.
    click(canvas, QPointF(400, 20));
    QCOMPARE(canvas.selectedElements(), QList<DuilibComponentWidget *>{canvas.rootElement()});
    // The drag moves by (40, 60), so a result of 1000 by 700 means the window began at 960 by 640,
    // grabbed 3 units inside its bottom right corner.
    drag(canvas, QPointF(957, 637), QPointF(997, 697));
    QCOMPARE(canvas.rootElement()->size(), QSizeF(1000, 700));
    // The save has to come before the second canvas loads, since that canvas and the build both
    // read the skin from disk.
    key(canvas, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!canvas.isModified());

    DuilibDesignCanvas fresh;
    QVERIFY(fresh.loadFromFile(skin));
    // Equal counts are checked first because the loop indexes both lists by the first canvas's
    // size.
    QCOMPARE(fresh.elements().size(), canvas.elements().size());
    for (int i = 0; i < canvas.elements().size(); ++i) {
        QCOMPARE(fresh.elements().at(i)->tagName(), canvas.elements().at(i)->tagName());
        QCOMPARE(fresh.elements().at(i)->attributes(), canvas.elements().at(i)->attributes());
    }
    QCOMPARE(fresh.rootElement()->size(), QSizeF(1000, 700));
    QCOMPARE(QSize(fresh.windowWidth(), fresh.windowHeight()), QSize(1000, 700));

    const NarvocRun build = runNarvoc({QStringLiteral("build"), project}, TestTime::toolRun());
    QCOMPARE(build.exitCode, 1);
    QVERIFY2(build.err.contains(QString::fromUtf8(duilibStop)), qPrintable(build.err));
    // The link failure text must be absent too: the build has to end with its own message, not at
    // the linker.
    QVERIFY2(!build.err.contains(QStringLiteral("链接失败")), qPrintable(build.err));
    const QString folder = project + QStringLiteral("/build/x64/release");
    const QString program = QString::fromUtf8(readFile(folder + QStringLiteral("/nqui_main.cpp")));
    // The resized 1000 by 700 must reach the generated window creation call, not just the skin.
    QVERIFY2(program.contains(QStringLiteral("CW_USEDEFAULT, CW_USEDEFAULT, 1000, 700);")), qPrintable(program.left(400)));
    QVERIFY(program.contains(QStringLiteral("#include \"UIlib.h\"")));
    QVERIFY(!QFile::exists(folder + QStringLiteral("/main.cpp")));
    QCOMPARE(readFile(folder + QStringLiteral("/主窗口.xml")), readFile(skin));

    QProcess compiler;
    // A syntax check compiles without linking, so declarations in the stub header are enough.
    compiler.start(QStringLiteral("x86_64-w64-mingw32-g++-posix"),
                   {QStringLiteral("-fsyntax-only"), QStringLiteral("-std=c++17"),
                    QStringLiteral("-I") + QStringLiteral(CASES_DIR "/duilib_stub"), folder + QStringLiteral("/nqui_main.cpp")});
    // This is also false when the compiler could not be started, so the exit code below is read
    // only after a real run.
    QVERIFY(compiler.waitForFinished(TestTime::toolRun()));
    QVERIFY2(compiler.exitCode() == 0, compiler.readAllStandardError().constData());
}

void TestDuilibProject::wxWidgetsBuildStops()
{
    QTemporaryDir dir;
    const QString project = newProject(dir, QStringLiteral("wx"), QStringLiteral("wxwidgets"));
    QVERIFY(!project.isEmpty());
    const NarvocRun build = runNarvoc({QStringLiteral("build"), project}, TestTime::toolRun());
    QCOMPARE(build.exitCode, 1);
    QVERIFY2(build.err.contains(QString::fromUtf8(wxStop)), qPrintable(build.err));
    QVERIFY2(!build.err.contains(QStringLiteral("链接失败")), qPrintable(build.err));
    // The program source must be written even though the build fails.
    QVERIFY(QFile::exists(project + QStringLiteral("/build/x64/release/wx_main.cpp")));
}

// The canvases are widgets, so the test needs the full application object this macro creates.
QTEST_MAIN(TestDuilibProject)
#include "tst_duilibproject.moc"
