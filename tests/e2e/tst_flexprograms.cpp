// Flex layout in generated programs, with the flexbox engine that the designer lays out with.
//
// designedWindow: a flex window with a horizontal and a vertical layout of three buttons each,
// one of each growing (flex/layouts.nc and .nui), is laid out on the designer's canvas and saved
// as the design of a program; the program, run under Xvfb, reports its buttons' rectangles at
// the designed size and again after it made its window half as wide again. Both sets agree with
// the canvas's within 2 pixels, the canvas laid out at the same client sizes; both screenshots
// are kept in the work folder (flex-layouts-designed.png, flex-layouts-wider.png).
//
// canvasLaidOutWindow: three buttons laid out as a row by the canvas's right-click menu (布局 ▸
// 水平布局, the buttons selected with the mouse), and a column saved before the layout commands
// wrote padding and gap (flex/three_buttons.nui, column_unspaced.nui): the program built from each
// reports its buttons' rectangles, which agree with the canvas's within 2 pixels. The canvas's
// and the program's pictures are kept in the work folder (flex-NAME-canvas.png, -program.png).
//
// windowFunctions: the window layout functions of the kit on a child window with three buttons,
// in a C++ program (flex/window_functions.cpp, its output in window_functions.out): laid out once
// set up, then every setter called afterwards lays the container out again at once.
//
// engineTable: the engine's table of cases (tests/flexbox/FlexLayoutCases.h) on the engine's text
// as programs carry it, compiled with MinGW and run under Wine.
#include "CanvasFixture.h"
#include "EndToEnd.h"
#include "FlexLayoutCases.h"
#include "GoldenCases.h"
#include "RuntimeLibrary.h"
#include "TestTime.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QTimer>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QStringList kButtons = {QStringLiteral("按钮1"), QStringLiteral("按钮2"), QStringLiteral("按钮3"),
                              QStringLiteral("按钮4"), QStringLiteral("按钮5"), QStringLiteral("按钮6")};

// The buttons' client rectangles as the canvas laid them out.
QMap<QString, QRect> canvasRectangles(const DesignCanvas &canvas, const QStringList &buttons = kButtons)
{
    QMap<QString, QRect> rectangles;
    const QPointF client = canvas.clientAreaRect().topLeft();
    for (const QString &id : buttons) {
        const ComponentWidget *button = canvas.componentById(id);
        if (button)
            rectangles.insert(id, QRectF(button->scenePos() - client, button->size()).toRect());
    }
    return rectangles;
}

// The rectangles of a report: lines "按钮1, left, top, width, height", the report starting at
// line `from`, one line per button.
QMap<QString, QRect> reportedRectangles(const QStringList &lines, int from, int count = kButtons.size())
{
    QMap<QString, QRect> rectangles;
    for (int i = from; i < from + count && i < lines.size(); ++i) {
        const QStringList parts = lines.at(i).split(QStringLiteral(", "));
        if (parts.size() == 5)
            rectangles.insert(parts.at(0), QRect(parts.at(1).toInt(), parts.at(2).toInt(), parts.at(3).toInt(),
                                                 parts.at(4).toInt()));
    }
    return rectangles;
}

// The rectangles that differ by more than 2 pixels on a side, described.
QString differences(const QMap<QString, QRect> &program, const QMap<QString, QRect> &designed)
{
    QString text;
    for (const QString &id : designed.keys()) {
        const QRect got = program.value(id);
        const QRect want = designed.value(id);
        if (qAbs(got.left() - want.left()) > 2 || qAbs(got.top() - want.top()) > 2
            || qAbs(got.right() - want.right()) > 2 || qAbs(got.bottom() - want.bottom()) > 2)
            text += QStringLiteral("%1: program %2,%3 %4x%5, designer %6,%7 %8x%9\n")
                        .arg(id)
                        .arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height())
                        .arg(want.x()).arg(want.y()).arg(want.width()).arg(want.height());
    }
    return text;
}

// A program's output as lines.
QStringList outputLines(const QByteArray &output)
{
    return QString::fromUtf8(output).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Chooses entry ▸ subentry of the canvas's right-click menu at a scene point, as the mouse does:
// the right button on the point, the menu's entry clicked, which opens its submenu, and the
// submenu's entry clicked. False when the menu or an entry did not show.
bool chooseFromCanvasMenu(DesignCanvas &canvas, const QPointF &scenePos, const QString &entry, const QString &subentry)
{
    const auto shownMenu = []() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };
    const auto actionOf = [](QMenu *menu, const QString &text) -> QAction * {
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    };
    bool chosen = false;
    QTimer::singleShot(0, &canvas, [&]() {
        QMenu *menu = nullptr;
        if (!QTest::qWaitFor([&]() { return (menu = shownMenu()) != nullptr; }, TestTime::soon()))
            return;
        QAction *outer = actionOf(menu, entry);
        if (!outer || !outer->menu()) {
            menu->close();
            return;
        }
        QTest::mouseMove(menu, menu->actionGeometry(outer).center());
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(outer).center());
        QMenu *submenu = outer->menu();
        QAction *inner = actionOf(submenu, subentry);
        if (!inner || !QTest::qWaitFor([&]() { return submenu->isVisible(); }, TestTime::soon())) {
            menu->close();
            return;
        }
        QTest::mouseClick(submenu, Qt::LeftButton, Qt::NoModifier, submenu->actionGeometry(inner).center());
        chosen = true;
    });
    const QPoint viewPos = canvas.mapFromScene(scenePos);
    CanvasFixture::press(canvas, scenePos, Qt::NoModifier, Qt::RightButton);
    CanvasFixture::release(canvas, scenePos, Qt::RightButton);
    // The menu request follows the right button as the system sends it.
    QContextMenuEvent request(QContextMenuEvent::Mouse, viewPos, canvas.viewport()->mapToGlobal(viewPos));
    QApplication::sendEvent(canvas.viewport(), &request);
    return chosen;
}

} // namespace

class TestFlexLayoutPrograms : public QObject
{
    Q_OBJECT

private slots:
    void designedWindow()
    {
        const QString folder = EndToEnd::workFolder() + QStringLiteral("/flex-layouts");
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));

        // The canvas lays the design out when it loads it; what it saves is the program's design.
        DesignCanvas canvas;
        canvas.resize(1100, 900);
        canvas.show();
        QString error;
        QVERIFY2(canvas.loadFromFile(QStringLiteral(CASES_DIR "/flex/layouts.nui"), &error), qPrintable(error));
        QVERIFY2(canvas.saveToFile(folder + QStringLiteral("/主窗口.nui"), &error), qPrintable(error));
        QVERIFY(QFile::copy(QStringLiteral(CASES_DIR "/flex/layouts.nc"), folder + QStringLiteral("/main.nc")));
        ComponentWidget *window = canvas.componentById(QStringLiteral("主窗口"));
        QVERIFY(window);
        const QMap<QString, QRect> designed = canvasRectangles(canvas);
        QCOMPARE(designed.size(), kButtons.size());
        // The growing button of each layout took the room its layout had left.
        QCOMPARE(designed.value(QStringLiteral("按钮2")).width(), 220);
        QCOMPARE(designed.value(QStringLiteral("按钮5")).height(), 70);

        // Button 1 reports and widens the window; button 4 reports and closes it. Neither moves.
        const EndToEnd::WindowOutcome outcome = EndToEnd::buildAndRunWindow(
            folder, QStringLiteral("flex-layouts"), QStringLiteral("弹性布局"),
            {{EndToEnd::WindowAction::Capture, {}},
             {EndToEnd::WindowAction::Click, designed.value(QStringLiteral("按钮1")).center()},
             {EndToEnd::WindowAction::Capture, {}},
             {EndToEnd::WindowAction::Click, designed.value(QStringLiteral("按钮4")).center()}});
        QVERIFY2(outcome.ran && outcome.failure.isEmpty(), qPrintable(outcome.failure));
        QCOMPARE(outcome.screenshots.size(), 2);
        const QImage &atDesign = outcome.screenshots.at(0);
        const QImage &wider = outcome.screenshots.at(1);
        QVERIFY(atDesign.save(EndToEnd::workFolder() + QStringLiteral("/flex-layouts-designed.png")));
        QVERIFY(wider.save(EndToEnd::workFolder() + QStringLiteral("/flex-layouts-wider.png")));
        QCOMPARE(atDesign.size(), canvas.clientAreaRect().size().toSize());
        QVERIFY2(wider.width() > atDesign.width() * 4 / 3, qPrintable(QString::number(wider.width())));
        QCOMPARE(wider.height(), atDesign.height());

        const QStringList lines = outputLines(outcome.output);
        QCOMPARE(lines.size(), 2 * kButtons.size());
        const QString atDesignDifferences = differences(reportedRectangles(lines, 0), designed);
        QVERIFY2(atDesignDifferences.isEmpty(), qPrintable(atDesignDifferences));

        // The canvas's window at the program's new client width, laid out again.
        window->resize(QSizeF(wider.width(), window->size().height()));
        canvas.applyFlexLayouts();
        const QMap<QString, QRect> widened = canvasRectangles(canvas);
        QCOMPARE(widened.value(QStringLiteral("按钮2")).width(),
                 designed.value(QStringLiteral("按钮2")).width() + wider.width() - atDesign.width());
        const QString widerDifferences = differences(reportedRectangles(lines, kButtons.size()), widened);
        QVERIFY2(widerDifferences.isEmpty(), qPrintable(widerDifferences));
    }

    // A window laid out as a row by the canvas's menu, and one saved as a column before the layout
    // commands wrote padding and gap: the program built from each shows its buttons where the
    // canvas shows them (within 2 pixels).
    void canvasLaidOutWindow_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("row by the canvas menu") << QStringLiteral("three_buttons.nui") << true;
        QTest::newRow("column saved without padding and gap") << QStringLiteral("column_unspaced.nui") << false;
    }

    void canvasLaidOutWindow()
    {
        QFETCH(QString, design);
        QFETCH(bool, byMenu);
        const QStringList buttons = kButtons.mid(0, 3);
        const QString name = QStringLiteral("flex-") + QFileInfo(design).baseName();
        const QString folder = EndToEnd::workFolder() + QLatin1Char('/') + name;
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));

        DesignCanvas canvas;
        canvas.resize(1100, 900);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        QString error;
        QVERIFY2(canvas.loadFromFile(QStringLiteral(CASES_DIR "/flex/") + design, &error), qPrintable(error));
        ComponentWidget *window = canvas.componentById(QStringLiteral("主窗口"));
        QVERIFY(window);
        if (byMenu) {
            // The three buttons selected with clicks, the last two with Ctrl held.
            for (const QString &id : buttons) {
                const QPointF centre = canvas.componentById(id)->sceneBoundingRect().center();
                const Qt::KeyboardModifiers modifiers = id == buttons.first() ? Qt::NoModifier : Qt::ControlModifier;
                CanvasFixture::press(canvas, centre, modifiers);
                CanvasFixture::release(canvas, centre);
            }
            QCOMPARE(canvas.selectedComponents().size(), buttons.size());
            QVERIFY(chooseFromCanvasMenu(canvas, canvas.componentById(buttons.at(1))->sceneBoundingRect().center(),
                                         QStringLiteral("布局"), QStringLiteral("水平布局")));
            QVERIFY(window->componentProperty(QStringLiteral("flexLayout")).toBool());
            QCOMPARE(window->componentProperty(QStringLiteral("flexGap")), QVariant(5));
            QCOMPARE(window->componentProperty(QStringLiteral("flexPadding")), QVariant(10));
        } else {
            QVERIFY(!window->properties().contains(QStringLiteral("flexGap")));
            QVERIFY(!window->properties().contains(QStringLiteral("flexPadding")));
        }
        canvas.viewport()->repaint();
        QVERIFY(canvas.grab().save(EndToEnd::workFolder() + QLatin1Char('/') + name + QStringLiteral("-canvas.png")));
        const QMap<QString, QRect> designed = canvasRectangles(canvas, buttons);
        QCOMPARE(designed.size(), buttons.size());
        QVERIFY2(canvas.saveToFile(folder + QStringLiteral("/主窗口.nui"), &error), qPrintable(error));
        QVERIFY(QFile::copy(QStringLiteral(CASES_DIR "/flex/three_buttons.nc"), folder + QStringLiteral("/main.nc")));

        const EndToEnd::WindowOutcome outcome = EndToEnd::buildAndRunWindow(
            folder, name, QStringLiteral("三个按钮"),
            {{EndToEnd::WindowAction::Capture, {}},
             {EndToEnd::WindowAction::Click, designed.value(buttons.first()).center()}});
        QVERIFY2(outcome.ran && outcome.failure.isEmpty(), qPrintable(outcome.failure));
        QCOMPARE(outcome.screenshots.size(), 1);
        QVERIFY(outcome.screenshots.first().save(EndToEnd::workFolder() + QLatin1Char('/') + name + QStringLiteral("-program.png")));
        QCOMPARE(outcome.screenshots.first().size(), canvas.clientAreaRect().size().toSize());
        const QStringList lines = outputLines(outcome.output);
        QCOMPARE(lines.size(), buttons.size());
        const QString wrong = differences(reportedRectangles(lines, 0, buttons.size()), designed);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    void windowFunctions()
    {
        QString error;
        const QString kit = flexKitText(&error);
        QVERIFY2(!kit.isEmpty(), qPrintable(error));
        const QString program = QStringLiteral("#include <windows.h>\n#include <map>\n#include <string>\n#include <vector>\n") + kit
                                + GoldenCases::readUtf8(QStringLiteral(CASES_DIR "/flex/window_functions.cpp"));
        const EndToEnd::Outcome outcome = EndToEnd::compileAndRun(program, QStringLiteral("flex-window-functions"));
        QVERIFY2(outcome.ran, qPrintable(outcome.failure));
        QCOMPARE(outcome.exitCode, 0);
        const QString output = QString::fromUtf8(outcome.output).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        COMPARE_GOLDEN(output, QStringLiteral(CASES_DIR "/flex/window_functions.out"));
    }

    void engineTable()
    {
        QString error;
        const QString kit = flexKitText(&error);
        QVERIFY2(!kit.isEmpty(), qPrintable(error));
        QString cases = GoldenCases::readUtf8(QStringLiteral(CASES_DIR "/../flexbox/FlexLayoutCases.h"));
        cases.remove(QStringLiteral("#pragma once\n")).remove(QStringLiteral("#include \"FlexLayout.h\"\n"));
        const QString program =
            QStringLiteral("#include <windows.h>\n#include <map>\n#include <string>\n#include <vector>\n") + kit + cases
            + QStringLiteral(
                "static void say(const std::string& line) {\n"
                "    DWORD written = 0;\n"
                "    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), (DWORD)line.size(), &written, NULL);\n"
                "}\n"
                "int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {\n"
                "    int passed = 0, failed = 0;\n"
                "    for (const FlexCases::Case& row : FlexCases::cases()) {\n"
                "        const std::string wrong = FlexCases::mismatch(row, Flex::layout(row.container, row.items));\n"
                "        if (wrong.empty()) { ++passed; continue; }\n"
                "        ++failed;\n"
                "        say(std::string(row.name) + \": \" + wrong + \"\\n\");\n"
                "    }\n"
                "    say(std::to_string(passed) + \" cases agree, \" + std::to_string(failed) + \" differ\\n\");\n"
                "    return failed;\n"
                "}\n");
        const EndToEnd::Outcome outcome = EndToEnd::compileAndRun(program, QStringLiteral("flex-engine-table"));
        QVERIFY2(outcome.ran, qPrintable(outcome.failure));
        const QString output = QString::fromUtf8(outcome.output);
        QCOMPARE(outcome.exitCode, 0);
        QVERIFY2(output.contains(QStringLiteral("%1 cases agree, 0 differ").arg(FlexCases::cases().size())),
                 qPrintable(output));
    }
};

QTEST_MAIN(TestFlexLayoutPrograms)
#include "tst_flexprograms.moc"
