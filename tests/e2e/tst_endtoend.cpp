#include "EndToEnd.h"
#include "GoldenCases.h"
#include "ProgramLayout.h"
#include "TestTime.h"
#include "UiDocument.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

// Programs as a user sees them: built, run under Wine, their printed output and exit status
// compared exactly.
//
// cases/NAME.nc and every examples/NAME.nc of the repository: Narvo programs. runtime/NAME.cpp:
// the body of a program's entry in C++ (after the printer of PrintedLine.inc), run on the runtime
// library and the runtime of the library modules whose commands it calls, for behaviour that no
// Narvo program reaches on its own (a window of its own, for one); a first line "// kinds: 12 18"
// gives it the runtime of a window with controls of those kinds. modules/: one program per library
// module, a Narvo program (NAME.nc) or an entry body (NAME.cpp) as above. Beside each: NAME.out,
// the expected output (the program writes CR LF line ends, compared as LF), and NAME.status when
// the exit status is not 0. Every case is a CTest test of its own (CMakeLists.txt), as each costs a
// compile.
//
// windows/NAME.nc with its window NAME.nui: run under Xvfb. The window must show with the title
// and client size of its design, its first button drawn in the button's text colour. The second
// tab of every tab widget is clicked: a control of that page with a background colour, hidden
// before, must then show in its colour. Last the first button is clicked, and the program's output
// is compared with NAME.out.
//
// projects/NAME/: a project of several windows (main.nc, 主窗口.nui and the others' ".nui"
// files), run under Xvfb like a window program; the window looked for, captured and clicked is
// the first window besides the main window, at its first button.
namespace {

void addRows(const QString &group, const QString &dir, const QString &pattern, const QString &expectedDir)
{
    const QStringList files = QDir(dir).entryList({pattern}, QDir::Files, QDir::Name);
    QVERIFY2(!files.isEmpty(), qPrintable(dir));
    for (const QString &file : files) {
        const QString name = QFileInfo(file).completeBaseName();
        QTest::newRow(qPrintable(group + QLatin1Char('/') + name))
            << QDir(dir).filePath(file) << QDir(expectedDir).filePath(name)
            << group + QLatin1Char('_') + name;
    }
}

void verifyOutcome(const EndToEnd::Outcome &outcome, const QString &expected)
{
    QVERIFY2(outcome.ran, qPrintable(outcome.failure));
    const QString output =
        QString::fromUtf8(outcome.output).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    COMPARE_GOLDEN(output, expected + QStringLiteral(".out"));
    const QString statusPath = expected + QStringLiteral(".status");
    const int status =
        QFileInfo::exists(statusPath) ? GoldenCases::readUtf8(statusPath).trimmed().toInt() : 0;
    QCOMPARE(outcome.exitCode, status);
}

// The component kinds a body's first line names ("// kinds: 12 18"): its runtime is the one of a
// main window with one control of each.
QList<NQ::DesignComponent> bodyComponents(const QString &body)
{
    const QString marker = QStringLiteral("// kinds:");
    QList<NQ::DesignComponent> components;
    if (!body.startsWith(marker))
        return components;
    const QString kinds = body.section(QLatin1Char('\n'), 0, 0).mid(marker.size());
    for (const QString &kind : kinds.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        NQ::DesignComponent component;
        component.type = kind.toInt();
        components.append(component);
    }
    return components;
}

// The peer a network program talks to, started for the program's run: NAME.peer beside the case
// names a script that serves on 127.0.0.1, prints NAME=PORT lines and a blank line, and serves
// until its standard input closes. The lines become the program's environment.
class Peer
{
public:
    explicit Peer(const QString &casePath)
    {
        const QString peerFile = casePath.left(casePath.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".peer");
        if (!QFileInfo::exists(peerFile))
            return;
        const QString script =
            QFileInfo(peerFile).dir().filePath(GoldenCases::readUtf8(peerFile).trimmed());
        m_process.start(QStringLiteral("python3"), {script});
        if (!m_process.waitForStarted(TestTime::soon())) {
            m_failure = QStringLiteral("the peer %1 did not start").arg(script);
            return;
        }
        QElapsedTimer clock;
        clock.start();
        QByteArray announced;
        while (!announced.contains("\n\n") && !clock.hasExpired(TestTime::soon())) {
            m_process.waitForReadyRead(1000);
            announced += m_process.readAllStandardOutput();
        }
        if (announced.contains("\n\n")) {
            for (const QByteArray &line : announced.left(announced.indexOf("\n\n")).split('\n'))
                qputenv(line.left(line.indexOf('=')).constData(), line.mid(line.indexOf('=') + 1));
            return;
        }
        m_failure = QStringLiteral("the peer %1 gave no ports").arg(script);
    }
    ~Peer()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QString failure() const { return m_failure; }

private:
    QProcess m_process;
    QString m_failure;
};

// A program whose entry runs the C++ body in `source`. What stands above a line "// entry" in
// the file goes before the entry: the functions a case needs of its own.
EndToEnd::Outcome runBody(const QString &source, const QString &name)
{
    EndToEnd::Outcome outcome;
    const ProgramLayout layout(bodyComponents(GoldenCases::readUtf8(source)), {});
    QStringList declared;
    QStringList errors;
    QString program = layout.head({}, QString(), QString(), &declared, &errors);
    if (!errors.isEmpty()) {
        outcome.failure = errors.join(QLatin1Char('\n'));
        return outcome;
    }
    QStringList libraries;
    if (!EndToEnd::insertModuleRuntime(source, &program, &libraries, &outcome.failure))
        return outcome;
    program += GoldenCases::readUtf8(QStringLiteral(CASES_DIR "/PrintedLine.inc"));
    QString body = GoldenCases::readUtf8(source);
    const int entry = body.indexOf(QLatin1String("\n// entry\n"));
    if (entry >= 0) {
        program += body.left(entry + 1);
        body = body.mid(entry + 10);
    }
    program += QStringLiteral("int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {\n") + body + QStringLiteral("}\n");
    EndToEnd::addHookPlaceholders(&program);
    return EndToEnd::compileAndRun(program, name, libraries);
}

const NQ::DesignComponent *firstOfKind(const QList<NQ::DesignComponent> &components, int kind)
{
    for (const NQ::DesignComponent &component : components) {
        if (component.type == kind)
            return &component;
    }
    return nullptr;
}

// The client rectangle of a control of the main window; the designer draws the window at
// (10, 10) with a 30-pixel caption band.
QRect clientRect(const NQ::DesignComponent &component)
{
    return QRect(component.x - 10, component.y - 40, component.width, component.height);
}

// A tab widget of the window and the controls of its second page that have a background colour.
struct SecondPage
{
    QPoint tabPoint;  // inside the second tab of the strip
    QList<QPair<QRect, QColor>> colouredControls;
};

QList<SecondPage> secondPages(const QList<NQ::DesignComponent> &components)
{
    QList<SecondPage> pages;
    for (const NQ::DesignComponent &tabWidget : components) {
        if (tabWidget.type != NQ::TabWidget || tabWidget.properties.contains(QStringLiteral("_parentTabWidget"))
            || tabWidget.properties.value(QStringLiteral("tabTitles")).toString().split(QLatin1Char(';')).size() < 2)
            continue;
        const QRect tabRect = clientRect(tabWidget);
        // Tabs of three characters are about 50 to 60 pixels wide: this point is in the second.
        SecondPage page{tabRect.topLeft() + QPoint(75, 10), {}};
        for (const NQ::DesignComponent &control : components) {
            const QColor colour(control.properties.value(QStringLiteral("backColor")).toString().trimmed());
            if (control.properties.value(QStringLiteral("_parentTabWidget")).toString() != tabWidget.id
                || control.properties.value(QStringLiteral("_tabPageIndex")).toInt() != 1 || !colour.isValid())
                continue;
            // The file holds scene positions; the page panel starts a little inside the tab widget,
            // so the middle of the control is inside the designed rectangle wherever it starts.
            const QRect designed = clientRect(control);
            page.colouredControls.append({designed.adjusted(8, 6, -8, -6), colour});
        }
        pages.append(page);
    }
    return pages;
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void programs_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("name");
        addRows(QStringLiteral("cases"), QStringLiteral(CASES_DIR "/cases"), QStringLiteral("*.nc"),
                QStringLiteral(CASES_DIR "/cases"));
        addRows(QStringLiteral("examples"), QStringLiteral(EXAMPLES_DIR), QStringLiteral("*.nc"),
                QStringLiteral(CASES_DIR "/examples"));
    }
    void programs()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QFETCH(QString, name);
        verifyOutcome(EndToEnd::buildAndRun(source, name), expected);
    }

    void runtime_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("name");
        addRows(QStringLiteral("runtime"), QStringLiteral(CASES_DIR "/runtime"), QStringLiteral("*.cpp"),
                QStringLiteral(CASES_DIR "/runtime"));
    }
    void runtime()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QFETCH(QString, name);
        verifyOutcome(runBody(source, name), expected);
    }

    void modules_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("name");
        addRows(QStringLiteral("modules"), QStringLiteral(CASES_DIR "/modules"), QStringLiteral("*.nc"),
                QStringLiteral(CASES_DIR "/modules"));
        addRows(QStringLiteral("modules"), QStringLiteral(CASES_DIR "/modules"), QStringLiteral("*.cpp"),
                QStringLiteral(CASES_DIR "/modules"));
    }
    void modules()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QFETCH(QString, name);
        const Peer peer(source);
        QVERIFY2(peer.failure().isEmpty(), qPrintable(peer.failure()));
        verifyOutcome(source.endsWith(QLatin1String(".cpp")) ? runBody(source, name)
                                                             : EndToEnd::buildAndRun(source, name),
                      expected);
    }

    void windows_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("name");
        addRows(QStringLiteral("windows"), QStringLiteral(CASES_DIR "/windows"), QStringLiteral("*.nc"),
                QStringLiteral(CASES_DIR "/windows"));
    }
    void windows()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QFETCH(QString, name);
        NQ::UiDocument document;
        QString error;
        QVERIFY2(NQ::readUiDocument(GoldenCases::readUtf8(expected + QStringLiteral(".nui")).toUtf8(), &document, &error),
                 qPrintable(error));
        const NQ::DesignComponent *window = firstOfKind(document.components, NQ::Window);
        const NQ::DesignComponent *button = firstOfKind(document.components, NQ::Button);
        QVERIFY(window && button);
        const QRect buttonRect = clientRect(*button);
        const QList<SecondPage> pages = secondPages(document.components);

        QList<EndToEnd::WindowAction> actions = {{EndToEnd::WindowAction::Capture, {}}};
        for (const SecondPage &page : pages) {
            actions.append({EndToEnd::WindowAction::Click, page.tabPoint});
            actions.append({EndToEnd::WindowAction::Capture, {}});
        }
        actions.append({EndToEnd::WindowAction::Click, buttonRect.center()});
        const EndToEnd::WindowOutcome outcome =
            EndToEnd::buildAndRunWindow(source, name, window->properties.value("text").toString(), actions);
        QVERIFY2(outcome.ran && outcome.failure.isEmpty(), qPrintable(outcome.failure));
        QVERIFY2(outcome.windowInfo.contains(QStringLiteral("\"%1\"").arg(window->properties.value("text").toString())),
                 qPrintable(outcome.windowInfo));
        QCOMPARE(outcome.screenshots.size(), pages.size() + 1);
        const QImage &first = outcome.screenshots.first();
        QCOMPARE(first.size(), QSize(window->width, window->height));
        const QColor textColour(button->properties.value("foreColor").toString().trimmed());
        QVERIFY2(EndToEnd::pixelsOfHue(first, buttonRect, textColour) > 20, "the button's text is not in its colour");
        for (int k = 0; k < pages.size(); ++k) {
            const QImage &after = outcome.screenshots.at(k + 1);
            QCOMPARE(after.size(), first.size());
            for (const auto &control : pages.at(k).colouredControls) {
                QVERIFY2(EndToEnd::pixelsOfHue(first, control.first, control.second) < 5, "a control of the second page shows on the first");
                QVERIFY2(EndToEnd::pixelsOfHue(after, control.first, control.second) > control.first.width() * control.first.height() / 2,
                         "the second page's control does not show after its tab is clicked");
            }
        }
        verifyOutcome(outcome, expected);
    }

    void projects_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        const QDir dir(QStringLiteral(CASES_DIR "/projects"));
        const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        QVERIFY(!folders.isEmpty());
        for (const QString &folder : folders)
            QTest::newRow(qPrintable(QStringLiteral("projects/") + folder)) << dir.filePath(folder) << QStringLiteral("projects_") + folder;
    }
    void projects()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        const QDir dir(folder);
        QStringList others = dir.entryList({QStringLiteral("*.nui")}, QDir::Files, QDir::Name);
        others.removeAll(QStringLiteral("主窗口.nui"));
        QVERIFY(!others.isEmpty());
        NQ::UiDocument document;
        QString error;
        QVERIFY2(NQ::readUiDocument(GoldenCases::readUtf8(dir.filePath(others.first())).toUtf8(), &document, &error),
                 qPrintable(error));
        const NQ::DesignComponent *window = firstOfKind(document.components, NQ::Window);
        const NQ::DesignComponent *button = firstOfKind(document.components, NQ::Button);
        const NQ::DesignComponent *label = firstOfKind(document.components, NQ::Label);
        QVERIFY(window && button && label);
        const QPoint origin(window->x, window->y + 30);
        const QRect buttonRect = QRect(button->x, button->y, button->width, button->height).translated(-origin);
        const QRect labelRect = QRect(label->x, label->y, label->width, label->height).translated(-origin);
        const QString title = window->properties.value("text").toString();

        const EndToEnd::WindowOutcome outcome = EndToEnd::buildAndRunWindow(
            folder, name, title,
            {{EndToEnd::WindowAction::Capture, {}}, {EndToEnd::WindowAction::Click, buttonRect.center()}});
        QVERIFY2(outcome.ran && outcome.failure.isEmpty(), qPrintable(outcome.failure));
        QVERIFY2(outcome.windowInfo.contains(QStringLiteral("\"%1\"").arg(title)), qPrintable(outcome.windowInfo));
        QCOMPARE(outcome.screenshots.size(), 1);
        // The window's client area in its background colour, the label inside its sunken border
        // in its own.
        const QImage &shot = outcome.screenshots.first();
        QCOMPARE(shot.size(), QSize(window->width, window->height));
        QCOMPARE(shot.pixelColor(window->width - 3, window->height - 3),
                 QColor(window->properties.value("backColor").toString()));
        QCOMPARE(shot.pixelColor(labelRect.center().x(), labelRect.top() + 4),
                 QColor(label->properties.value("backColor").toString()));
        QVERIFY(shot.pixelColor(labelRect.topLeft()) != QColor(label->properties.value("backColor").toString()));
        verifyOutcome(outcome, QDir(CASES_DIR "/projects").filePath(dir.dirName()));
    }
};

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
