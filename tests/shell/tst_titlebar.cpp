// The title bar and the frameless window, driven by mouse events: the text colour by the
// background's brightness, the three background modes rendered into images, drags and double
// clicks, maximise and restore, closing that the main window refuses, and edge presses when the
// window system cannot resize.
#include "CustomTitleBar.h"
#include "FramelessMainWindow.h"
#include "MainWindow.h"
#include "MainWindowFixture.h"
#include "SkinManager.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// DrawChildren without DrawWindowBackground keeps the window's own background out of the picture,
// so pixels that a widget leaves unpainted or paints half transparent keep their alpha in the ARGB
// image. The opacity check in paintModes reads that alpha.
QImage render(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Compares channel by channel and ignores alpha. The tolerance absorbs rounding from blending: 130
// against 133 passes, 130 against 134 does not.
bool near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// A bar on a plain top-level window, laid out at 400×40.
struct BarOnWindow
{
    // Declared before bar because members are initialised in declaration order and the bar is
    // built with the address of this window.
    QWidget window;
    // Owned by the window as its child and deleted with it, so the struct needs no destructor.
    CustomTitleBar *bar;

    BarOnWindow() : bar(new CustomTitleBar(&window))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(bar);
        window.resize(400, 40);
        window.show();
        // QVERIFY here would only return from the constructor and let the test go on, so the
        // outcome is stored and each test checks it itself.
        exposed = QTest::qWaitForWindowExposed(&window);
    }
    // This initialiser runs before the constructor's body, so it does not overwrite the result
    // stored there.
    bool exposed = false;
};

// A mouse event the way the window system delivers it, with the buttons held.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    // The global position is worked out from where the widget is at this moment. When a drag has
    // moved the window, the same local point gives a different global one in the next call.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Each test builds its own window, so no widget state passes from one to the next. What they share
// is process-wide: the settings path and the application's override cursor.
class TestTitleBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsFolder.isValid());
        // Sends user settings to the temporary folder. It has to run before a window is built,
        // since setPath does not affect QSettings objects that already exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
    }

    // The two greys fix the threshold between 127 and 128. Green and blue both average 85 over
    // their channels yet expect opposite texts, so a plain average of red, green and blue would
    // fail one of these rows.
    void textColourByLuminance_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QString>("text");
        QTest::newRow("default") << QColor(45, 45, 48) << "#ffffff";
        QTest::newRow("white") << QColor(255, 255, 255) << "#1e1e1e";
        QTest::newRow("128 grey") << QColor(128, 128, 128) << "#1e1e1e";
        QTest::newRow("127 grey") << QColor(127, 127, 127) << "#ffffff";
        QTest::newRow("bright green") << QColor(0, 255, 0) << "#1e1e1e";
        QTest::newRow("pure blue") << QColor(0, 0, 255) << "#ffffff";
    }

    void textColourByLuminance()
    {
        QFETCH(QColor, background);
        QFETCH(QString, text);
        // The colour rule is checked alone first, then through the style sheets of a real bar, so
        // a failure tells a wrong rule from a colour that was not applied.
        QCOMPARE(CustomTitleBar::textColorFor(background), text);
        BarOnWindow host;
        QVERIFY(host.exposed);
        host.bar->setBackgroundColor(background);
        QVERIFY(host.bar->titleLabel()->styleSheet().startsWith(QStringLiteral("color: %1;").arg(text)));
        QVERIFY(host.bar->closeButton()->styleSheet().contains(QStringLiteral("color: %1;").arg(text)));
    }

    void textColourByMode()
    {
        BarOnWindow host;
        // Only the gradient's start colour decides.
        host.bar->setGradient(QColor(250, 250, 250), QColor(0, 0, 0), true);
        // The start colour is nearly white and the end colour black. Dark text therefore shows
        // that neither the end nor the middle of the gradient was used.
        QVERIFY(host.bar->titleLabel()->styleSheet().contains(QStringLiteral("#1e1e1e")));
        // On a picture the text is white, however bright the picture.
        QTemporaryDir folder;
        // The picture is pure white, for which the brightness rule would give #1e1e1e. The #ffffff
        // expected below can only come from the picture mode itself.
        QImage white(60, 20, QImage::Format_RGB32);
        white.fill(Qt::white);
        const QString path = folder.filePath(QStringLiteral("white.png"));
        QVERIFY(white.save(path));
        host.bar->setBackgroundImage(path);
        QVERIFY(host.bar->usesImage());
        QVERIFY(host.bar->titleLabel()->styleSheet().contains(QStringLiteral("#ffffff")));
        // A picture that does not load falls back to the last solid colour.
        host.bar->setBackgroundColor(QColor(255, 255, 255));
        // White was set just before, so dark text proves the fallback: a bar still in picture mode
        // would show white text.
        host.bar->setBackgroundImage(folder.filePath(QStringLiteral("missing.png")));
        QVERIFY(!host.bar->usesImage());
        QVERIFY(!host.bar->usesGradient());
        QVERIFY(host.bar->titleLabel()->styleSheet().contains(QStringLiteral("#1e1e1e")));
    }

    void paintModes()
    {
        BarOnWindow host;
        CustomTitleBar *bar = host.bar;
        // x 200 lies in the stretch between the title and the buttons.
        bar->setBackgroundColor(QColor(200, 40, 40));
        // The image has the bar's 400×40 pixels, so the coordinates below are the bar's own.
        QImage image = render(*bar);
        QVERIFY(near(image.pixelColor(200, 10), QColor(200, 40, 40)));
        // The separator in (60,60,60), antialiased across the last two rows.
        QVERIFY(near(image.pixelColor(200, 39), QColor(130, 50, 50)));
        // Each of the two rows is half separator and half background: (200 + 60) / 2 = 130 for red
        // and (40 + 60) / 2 = 50 for green and blue.
        QVERIFY(near(image.pixelColor(200, 38), QColor(130, 50, 50)));

        // The last argument chooses the direction: true runs from left to right, false from top to
        // bottom.
        bar->setGradient(QColor(255, 0, 0), QColor(0, 0, 255), true);
        image = render(*bar);
        QVERIFY(image.pixelColor(1, 10).red() > 240);
        QVERIFY(image.pixelColor(398, 10).blue() > 240);
        // Two heights in one column must match, which rules out a vertical share in the horizontal
        // gradient.
        QVERIFY(near(image.pixelColor(200, 5), image.pixelColor(200, 30)));

        bar->setGradient(QColor(255, 0, 0), QColor(0, 0, 255), false);
        image = render(*bar);
        QVERIFY(image.pixelColor(200, 0).red() > 240);
        // Row 37 is the last one above the separator's two rows. The gradient is about 37.5 / 40
        // of the way down there, so blue is near 239 and the bound of 200 leaves room.
        QVERIFY(image.pixelColor(200, 37).blue() > 200);

        // A picture narrower than the bar is enlarged to cover it, under a 0.3 black veil.
        QTemporaryDir folder;
        // To cover 400×40 a 40×20 picture has to grow tenfold, to 400×200. It has a single colour,
        // so it does not matter which part of it is cut off.
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(QColor(100, 200, 50));
        const QString path = folder.filePath(QStringLiteral("p.png"));
        QVERIFY(picture.save(path));
        bar->setBackgroundImage(path);
        image = render(*bar);
        // The veil leaves 0.7 of each channel: 100, 200 and 50 become 70, 140 and 35.
        QVERIFY(near(image.pixelColor(200, 10), QColor(70, 140, 35)));
        // The corner shows that the picture reaches the bar's edge and not only its middle.
        QVERIFY(near(image.pixelColor(1, 1), QColor(70, 140, 35)));

        // Opacity lets what is under the bar through; the separator stays opaque.
        bar->setBackgroundColor(QColor(200, 40, 40));
        bar->setBackgroundOpacity(50);
        image = render(*bar);
        // Half of 255 is 127.5, so either rounding is accepted.
        QVERIFY(qAbs(image.pixelColor(200, 10).alpha() - 128) <= 2);
        // An opaque line covering half of the row over a half transparent background gives 0.5 +
        // 0.5 × 0.5 = 0.75, about 191. Had the line faded too, the alpha would stay near 128.
        QVERIFY(image.pixelColor(200, 39).alpha() > 180);
    }

    void pressOnButtonStartsNoDrag()
    {
        BarOnWindow host;
        CustomTitleBar *bar = host.bar;
        // Connected before the first click, so that a signal from any of the buttons is counted.
        QSignalSpy doubleClicks(bar, &CustomTitleBar::doubleClicked);
        for (QPushButton *button :
             {bar->skinButton(), bar->minimizeButton(), bar->maximizeButton(), bar->closeButton()}) {
            QTest::mousePress(button, Qt::LeftButton, {}, QPoint(0, 0));
            QVERIFY(!bar->isDragging());
            QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(0, 0));
            QTest::mouseDClick(button, Qt::LeftButton);
        }
        QCOMPARE(doubleClicks.count(), 0);
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(200, 20));
        QVERIFY(bar->isDragging());
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(200, 20));
        QVERIFY(!bar->isDragging());
        QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(200, 20));
        // The same gesture on the bare bar does emit, which gives the zero counted for the buttons
        // its meaning.
        QCOMPARE(doubleClicks.count(), 1);
    }

    void dragMovesTheWindow()
    {
        BarOnWindow host;
        CustomTitleBar *bar = host.bar;
        host.window.move(100, 100);
        // Read back instead of assuming (100, 100), because the window system may place the window
        // elsewhere.
        const QPoint origin = host.window.frameGeometry().topLeft();
        sendMouse(bar, QEvent::MouseButtonPress, QPoint(200, 20), Qt::LeftButton, Qt::LeftButton);
        // A move event carries NoButton as its cause and the held buttons separately. The step
        // from (200, 20) to (230, 35) is the (30, 15) expected of the window.
        sendMouse(bar, QEvent::MouseMove, QPoint(230, 35), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(host.window.frameGeometry().topLeft(), origin + QPoint(30, 15));
        // Without the left button held nothing moves, though the drag flag is still set.
        const QPoint moved = host.window.frameGeometry().topLeft();
        // This point is 60 pixels to the right of the press, so a bar that ignored the missing
        // button would move the window.
        sendMouse(bar, QEvent::MouseMove, QPoint(260, 35), Qt::NoButton, Qt::NoButton);
        QVERIFY(bar->isDragging());
        QCOMPARE(host.window.frameGeometry().topLeft(), moved);
        sendMouse(bar, QEvent::MouseButtonRelease, QPoint(260, 35), Qt::LeftButton, Qt::NoButton);
    }

    void frameAndTitle()
    {
        FramelessMainWindow window;
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        // The number is the sum of Qt's flag values: Window 0x1, FramelessWindowHint 0x800,
        // WindowMinimizeButtonHint 0x4000 and WindowMaximizeButtonHint 0x8000.
        QCOMPARE(static_cast<int>(window.windowFlags() & (Qt::Window | Qt::FramelessWindowHint |
                                                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)),
                 0xC801);
        QCOMPARE(window.size(), QSize(1400, 900));
        QCOMPARE(window.titleBar()->height(), 40);
        QCOMPARE(window.mainWindow()->parentWidget(), &window);
        // The main window is embedded as a plain child. As a window of its own it would appear
        // beside the frame.
        QVERIFY(!window.mainWindow()->isWindow());
        // A title change of the main window reaches the bar.
        window.setWindowTitle(QStringLiteral("演示 - Narvodesk"));
        QCOMPARE(window.titleBar()->title(), QStringLiteral("演示 - Narvodesk"));
        window.mainWindow()->updateWindowTitle();
        QCOMPARE(window.titleBar()->title(), window.mainWindow()->windowTitle());

        // The outline: the window's outermost ring in (80,80,80).
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = window.grab().toImage();
        // Left, right and bottom are sampled on their last pixel: a width of 1400 ends at x 1399,
        // a height of 900 at y 899.
        QCOMPARE(image.pixelColor(0, 450), QColor(80, 80, 80));
        QCOMPARE(image.pixelColor(1399, 450), QColor(80, 80, 80));
        QCOMPARE(image.pixelColor(700, 899), QColor(80, 80, 80));
    }

    void maximiseAndRestore()
    {
        FramelessMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CustomTitleBar *bar = window.titleBar();
        QTest::mouseClick(bar->maximizeButton(), Qt::LeftButton);
        QVERIFY(window.isMaximizedState());
        QCOMPARE(bar->maximizeButton()->text(), QStringLiteral("❒"));
        QCOMPARE(bar->maximizeButton()->toolTip(), QStringLiteral("还原"));
        // The one pixel margin leaves room for the outline. Maximised it goes, and restoring has
        // to bring it back.
        QCOMPARE(window.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
        // Restores through the bar instead of the button, so both ways must work on the same
        // maximised state and both must refresh the button's symbol and tooltip.
        QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(300, 20));
        QVERIFY(!window.isMaximizedState());
        QCOMPARE(bar->maximizeButton()->text(), QStringLiteral("☐"));
        QCOMPARE(bar->maximizeButton()->toolTip(), QStringLiteral("最大化"));
        QCOMPARE(window.layout()->contentsMargins(), QMargins(1, 1, 1, 1));

        // Dragging a maximised window restores it, under the cursor by the middle of its width.
        QTest::mouseClick(bar->maximizeButton(), Qt::LeftButton);
        QVERIFY(window.isMaximizedState());
        sendMouse(bar, QEvent::MouseButtonPress, QPoint(300, 20), Qt::LeftButton, Qt::LeftButton);
        // Taken before the move is sent, because handling the move shifts the window and
        // mapToGlobal would then give another point.
        const QPoint cursor = bar->mapToGlobal(QPoint(320, 25));
        sendMouse(bar, QEvent::MouseMove, QPoint(320, 25), Qt::NoButton, Qt::LeftButton);
        QVERIFY(!window.isMaximizedState());
        // The width is read after the restore, so the cursor sits at the middle of the restored
        // window, not of the maximised one. With a width of 1400 the left edge lies 700 pixels
        // left of the cursor.
        QCOMPARE(window.frameGeometry().topLeft(), cursor - QPoint(window.width() / 2, 20));
        sendMouse(bar, QEvent::MouseButtonRelease, QPoint(320, 25), Qt::LeftButton, Qt::NoButton);
    }

    void closingThatTheMainWindowRefuses()
    {
        FramelessMainWindow window;
        auto recorder = std::make_unique<RecordingPresenter>();
        // The main window takes ownership in setPresenter. This pointer only observes, and is used
        // while the window still holds the recorder.
        RecordingPresenter *presenter = recorder.get();
        window.mainWindow()->setPresenter(std::move(recorder));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.mainWindow()->showWorkArea();
        auto *editor = qobject_cast<QPlainTextEdit *>(window.mainWindow()->editorTabs()->currentWidget());
        QVERIFY(editor);
        // The typed text gives the editor unsaved changes, which is what makes closing ask.
        QTest::keyClicks(editor, QStringLiteral("abc"));

        presenter->answers = {QMessageBox::Cancel};
        QTest::mouseClick(window.titleBar()->closeButton(), Qt::LeftButton);
        QVERIFY(window.isVisible());
        // One click on the close button must ask exactly once, although the request passes from
        // the frame to the embedded main window.
        QCOMPARE(presenter->calls.size(), 1);
        QCOMPARE(presenter->calls.at(0).title, QStringLiteral("保存更改"));
        QCOMPARE(editor->toPlainText(), QStringLiteral("abc"));

        // The refused close must leave the window able to close later: the same button asks again,
        // and Discard lets it go.
        presenter->answers = {QMessageBox::Discard};
        QTest::mouseClick(window.titleBar()->closeButton(), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }

    // The pointer over the border shows the resize cursor. Without a window manager the system
    // resize is refused: a press on the border then reaches the widget under it as any press does.
    void edgeCursorAndPress()
    {
        FramelessMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Events go to the QWindow instead of a widget, so Qt itself finds the widget under the
        // pointer, as it does for real input.
        QWindow *handle = window.windowHandle();
        const struct
        {
            QPoint pos;
            // The last row, in the middle of the window, follows the corners on purpose: it must
            // remove the cursor that the row before it has set.
            int shape;  // -1: no cursor of the window's own
        } moves[] = {
            {QPoint(2, 450), Qt::SizeHorCursor},   {QPoint(1397, 450), Qt::SizeHorCursor},
            {QPoint(700, 1), Qt::SizeVerCursor},   {QPoint(700, 898), Qt::SizeVerCursor},
            {QPoint(1, 1), Qt::SizeFDiagCursor},   {QPoint(1398, 897), Qt::SizeFDiagCursor},
            {QPoint(1398, 2), Qt::SizeBDiagCursor}, {QPoint(700, 450), -1},
        };
        for (const auto &move : moves) {
            QTest::mouseMove(handle, move.pos);
            // The override cursor belongs to the whole application and is null when none is set,
            // which the next line turns into -1.
            const QCursor *cursor = QGuiApplication::overrideCursor();
            QCOMPARE(cursor ? int(cursor->shape()) : -1, move.shape);
        }

        QVERIFY(!window.startEdgeResize(QPoint(700, 450)));
        // Unlike the point before, this one lies on the left border, so the refusal here comes
        // from the window system and not from the position.
        QVERIFY(!window.startEdgeResize(QPoint(2, 300)));
        CustomTitleBar *bar = window.titleBar();
        // The window's x 3 is the bar's x 2, inside the left band.
        QTest::mouseMove(handle, QPoint(3, 20));
        // The layout margin of one pixel accounts for the shift from x 3 to x 2. The drag flag
        // afterwards shows that the press reached the bar.
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(3, 20));
        QVERIFY(bar->isDragging());
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(3, 20));
        QVERIFY(!bar->isDragging());
        // Moving off the border also takes back the application-wide cursor, which would otherwise
        // outlive this window.
        QTest::mouseMove(handle, QPoint(700, 450));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

private:
    // Lives as long as the test object, so the redirected settings stay valid through all tests
    // and are deleted at the end.
    QTemporaryDir m_settingsFolder;
};

// Creates the QApplication that widgets need, then runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestTitleBar)
#include "tst_titlebar.moc"
