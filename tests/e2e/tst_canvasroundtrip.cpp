// A window designed on the form designer's canvas only by what a user's actions call (adding at
// view points, dragging a button, resizing the window by its corner, setting texts and colours as
// the property panel sets them), saved as the main window of a folder, built and run under Wine:
// the program shows what the canvas showed.
#include "CanvasFixture.h"
#include "EndToEnd.h"

#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QPainter>
#include <QtTest>

using namespace CanvasFixture;

class TestCanvasRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void designBuildAndRun()
    {
        const QString folder = QStringLiteral(E2E_WORK_DIR "/canvas-roundtrip");
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));

        DesignCanvas canvas;
        ComponentWidget *window = setUp(canvas);
        ComponentWidget *button = canvas.addComponent(NQ::Button, canvas.mapFromScene(QPointF(40, 80)));
        ComponentWidget *label = canvas.addComponent(NQ::Label, canvas.mapFromScene(QPointF(220, 160)));
        QVERIFY(button && label);
        QCOMPARE(button->id(), QStringLiteral("按钮1"));
        const QPointF grip = button->sceneBoundingRect().center();
        drag(canvas, grip, grip + QPointF(61, 41));
        QCOMPARE(button->pos(), QPointF(100, 120));
        drag(canvas, {808, 638}, {488, 360});
        QCOMPARE(window->size(), QSizeF(480, 352));
        QCOMPARE(QSize(canvas.canvasWidth(), canvas.canvasHeight()), QSize(480, 322));

        window->setComponentProperty(QStringLiteral("text"), QStringLiteral("画布往返"));
        button->setComponentProperty(QStringLiteral("text"), QStringLiteral("关闭"));
        button->setComponentProperty(QStringLiteral("foreColor"), QColor(255, 0, 0));
        label->setComponentProperty(QStringLiteral("text"), QStringLiteral("蓝底"));
        label->setComponentProperty(QStringLiteral("backColor"), QColor(0, 0, 255));
        label->setComponentProperty(QStringLiteral("width"), 160);
        label->setComponentProperty(QStringLiteral("height"), 48);
        QString error;
        QVERIFY2(canvas.saveToFile(folder + QStringLiteral("/主窗口.nui"), &error), qPrintable(error));
        QFile source(folder + QStringLiteral("/main.nc"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("函数 按钮1.单击() {\n    输出(\"按钮1.单击\")\n    关闭窗口(主窗口)\n}\n");
        source.close();

        // Client rectangles: the client area starts below the window's title bar.
        const QPointF client = canvas.clientAreaRect().topLeft();
        const QRect buttonRect = button->sceneBoundingRect().translated(-client).toRect();
        const QRect labelRect = label->sceneBoundingRect().translated(-client).toRect();
        const EndToEnd::WindowOutcome outcome = EndToEnd::buildAndRunWindow(
            folder, QStringLiteral("canvas-roundtrip"), QStringLiteral("画布往返"),
            {{EndToEnd::WindowAction::Capture, {}}, {EndToEnd::WindowAction::Click, buttonRect.center()}});
        QVERIFY2(outcome.ran && outcome.failure.isEmpty(), qPrintable(outcome.failure));
        QVERIFY2(outcome.windowInfo.contains(QStringLiteral("\"画布往返\"")), qPrintable(outcome.windowInfo));
        QVERIFY2(outcome.output.contains("按钮1.单击"), outcome.output.constData());
        QCOMPARE(outcome.screenshots.size(), 1);
        const QImage &shot = outcome.screenshots.first();
        QCOMPARE(shot.size(), QSize(480, 322));

        // The canvas's picture of the client area, beside the program's.
        canvas.clearSelection();
        QImage designed(480, 322, QImage::Format_RGB32);
        designed.fill(Qt::black);
        {
            QPainter painter(&designed);
            canvas.scene()->render(&painter, QRectF(0, 0, 480, 322), QRectF(client, QSizeF(480, 322)));
        }
        QImage sideBySide(980, 322, QImage::Format_RGB32);
        sideBySide.fill(Qt::black);
        {
            QPainter painter(&sideBySide);
            painter.drawImage(0, 0, designed);
            painter.drawImage(500, 0, shot);
        }
        QVERIFY(sideBySide.save(QStringLiteral(E2E_WORK_DIR "/canvas-roundtrip-side-by-side.png")));

        // The red text in the button and the blue label in the same rectangles on both sides.
        const QRect labelInside = labelRect.adjusted(4, 4, -4, -4);
        for (const QImage *image : {static_cast<const QImage *>(&designed), &shot}) {
            const char *side = image == &shot ? "program" : "canvas";
            QVERIFY2(EndToEnd::pixelsOfHue(*image, buttonRect, Qt::red) > 20, side);
            QVERIFY2(EndToEnd::pixelsOfHue(*image, labelInside, Qt::blue) > labelInside.width() * labelInside.height() * 2 / 3, side);
            QVERIFY2(EndToEnd::pixelsOfHue(*image, labelRect.translated(0, labelRect.height() + 8), Qt::blue) < 5, side);
        }
    }
};

QTEST_MAIN(TestCanvasRoundTrip)
#include "tst_canvasroundtrip.moc"
