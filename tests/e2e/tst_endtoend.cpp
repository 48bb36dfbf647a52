#include "EndToEnd.h"
#include "GoldenCases.h"
#include "ProgramLayout.h"
#include "UiDocument.h"

#include <QDir>
#include <QtTest>

// Programs as a user sees them: built, run under Wine, their printed output and exit status
// compared exactly.
//
// cases/NAME.nc and every examples/NAME.nc of the repository: Narvo programs. runtime/NAME.cpp:
// the body of a program's entry in C++ (after the printer of PrintedLine.inc), run on the runtime
// library and the runtime of the library modules whose commands it calls, for behaviour that no
// Narvo program reaches on its own (a window of its own, for one). modules/: one program per
// library module, a Narvo program (NAME.nc) or an entry body (NAME.cpp) as above. Beside each:
// NAME.out, the expected output (the program writes CR LF line ends, compared as LF), and
// NAME.status when the exit status is not 0. Every case is a CTest test of its own (CMakeLists.txt), as each costs a compile.
//
// windows/NAME.nc with its window NAME.nui: run under Xvfb. The window must show with the title
// and client size of its design, its first button drawn in the button's text colour; the first
// button is clicked, and the program's output is compared with NAME.out.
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

// A program whose entry runs the C++ body in `source`.
EndToEnd::Outcome runBody(const QString &source, const QString &name)
{
    EndToEnd::Outcome outcome;
    const ProgramLayout layout({}, {});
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
    program += GoldenCases::readUtf8(QStringLiteral(CASES_DIR "/PrintedLine.inc")) +
               QStringLiteral("int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {\n") +
               GoldenCases::readUtf8(source) + QStringLiteral("}\n");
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

// Pixels of an image region of a saturated colour's hue; anti-aliased text on a grey face keeps
// the hue of its colour.
int pixelsOfHue(const QImage &image, const QRect &region, const QColor &colour)
{
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int difference = qAbs(pixel.hsvHue() - colour.hsvHue());
            if (pixel.hsvSaturation() > 80 && qMin(difference, 360 - difference) < 20)
                ++count;
        }
    }
    return count;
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
        // The designer draws the window at (10, 10) with a 30-pixel caption band.
        const QRect buttonRect(button->x - 10, button->y - 40, button->width, button->height);

        const EndToEnd::WindowOutcome outcome =
            EndToEnd::buildAndRunWindow(source, name, window->properties.value("text").toString(), buttonRect.center());
        QVERIFY2(outcome.ran && outcome.failure.isEmpty(), qPrintable(outcome.failure));
        QVERIFY2(outcome.windowInfo.contains(QStringLiteral("\"%1\"").arg(window->properties.value("text").toString())),
                 qPrintable(outcome.windowInfo));
        QCOMPARE(outcome.screenshot.size(), QSize(window->width, window->height));
        const QColor textColour(button->properties.value("foreColor").toString().trimmed());
        QVERIFY2(pixelsOfHue(outcome.screenshot, buttonRect, textColour) > 20, "the button's text is not in its colour");
        verifyOutcome(outcome, expected);
    }
};

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
