// The first self-drawn program: a window laid out on the self-drawn canvas as a user lays it out,
// saved, built with its controls and run under Wine.
#include "EndToEnd.h"
#include "NQWinComponentWidget.h"
#include "NQWinDesignCanvas.h"
#include "NqwinTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QPainter>
#include <QProcess>
#include <QtTest>

namespace {

// The bounding box of the near-white pixels of a region, in the region's coordinates.
QRect whiteBox(const QImage &image, const QRect &region)
{
    QRect box;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() > 200 && pixel.green() > 200 && pixel.blue() > 200)
                box |= QRect(x - region.left(), y - region.top(), 1, 1);
        }
    }
    return box;
}

} // namespace

class TestNqwinDesign : public QObject
{
    Q_OBJECT

private slots:
    void designBuildAndRun()
    {
        const QString work = QStringLiteral(E2E_WORK_DIR "/nqwin-design");
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        const QString name = QStringLiteral("自绘演示");
        QProcess narvoc;
        narvoc.start(QStringLiteral(NARVOC_PATH), {QStringLiteral("new"), work, name, QStringLiteral("--backend"),
                                                   QStringLiteral("nqwin")});
        QVERIFY(narvoc.waitForFinished(60000));
        QCOMPARE(narvoc.exitCode(), 0);
        const QString project = work + QLatin1Char('/') + name;
        const QString windowFile = project + QStringLiteral("/ui/主窗口.nqwin");

        // The designer: open the window, place four controls as a toolbox double-click does, drag
        // the button by mouse, save.
        NQWinDesignCanvas canvas;
        showCanvas(&canvas);
        QVERIFY(canvas.loadFromFile(windowFile));
        QCOMPARE(canvas.windowItem()->id(), QStringLiteral("主窗口"));
        QList<NQWinComponentWidget *> placed;
        for (int kind : {NQWin::Button, NQWin::Label, NQWin::TextBox, NQWin::CheckBox}) {
            const QPointF spot = canvas.findFreePosition(kind);
            NQWinComponentWidget *item = canvas.addComponent(kind, spot, true);
            QVERIFY(item);
            canvas.selectComponent(item, false);
            placed.append(item);
        }
        NQWinComponentWidget *button = placed.first();
        QCOMPARE(button->id(), QStringLiteral("按钮1"));
        const QPointF grip = button->mapToScene(QPointF(50, 16));
        CanvasMouse(&canvas).drag(grip, grip + QPointF(300, 340));
        QCOMPARE(button->pos(), QPointF(320, 400));
        // Centred, as the property panel sets it: the program centres a button's text unless told
        // otherwise, while the designer draws the default "左" flush left.
        canvas.pushPropertyCommand(button, QStringLiteral("textAlign"), QStringLiteral("左"), QStringLiteral("居中"));
        QVERIFY(canvas.saveToFile(windowFile));

        // A fresh canvas reads back what was saved.
        NQWinDesignCanvas fresh;
        QVERIFY(fresh.loadFromFile(windowFile));
        QCOMPARE(fresh.components().size(), canvas.components().size());
        for (NQWinComponentWidget *item : canvas.components()) {
            NQWinComponentWidget *again = fresh.findComponentById(item->instanceId());
            QVERIFY(again);
            QCOMPARE(fresh.componentToJson(again), canvas.componentToJson(item));
        }

        QFile source(project + QStringLiteral("/source/main.nc"));
        QVERIFY(source.open(QIODevice::Append));
        source.write("\n函数 按钮1.单击() {\n    输出(\"按钮1.单击\")\n    关闭窗口(主窗口)\n}\n");
        source.close();

        const QString title = canvas.windowItem()->componentProperty(QStringLiteral("text")).toString();
        const QRect buttonRect(button->pos().toPoint(), button->size().toSize());
        const EndToEnd::WindowOutcome outcome = EndToEnd::buildAndRunWindow(
            project, QStringLiteral("nqwin-design"), title,
            {{EndToEnd::WindowAction::Capture, {}}, {EndToEnd::WindowAction::Click, buttonRect.center()}});
        QVERIFY2(outcome.ran && outcome.failure.isEmpty(), qPrintable(outcome.failure));
        QVERIFY2(outcome.output.contains("按钮1.单击"), outcome.output.constData());
        QCOMPARE(outcome.screenshots.size(), 1);
        const QImage &shot = outcome.screenshots.first();
        QCOMPARE(shot.size(), QSize(640, 480));
        const auto colourOf = [&](const char *key) {
            return QColor(canvas.windowItem()->componentProperty(QString::fromLatin1(key)).toString());
        };
        QCOMPARE(shot.pixelColor(320, 20), colourOf("titleBarColor"));
        QCOMPARE(shot.pixelColor(600, 470), colourOf("backColor"));

        // The canvas's picture of the window beside the program's.
        QImage designed(640, 480, QImage::Format_RGB32);
        {
            QPainter painter(&designed);
            canvas.clearSelection();
            const QPointF origin = canvas.windowItem()->scenePos();
            canvas.designScene()->render(&painter, QRectF(0, 0, 640, 480), QRectF(origin, QSizeF(640, 480)));
        }
        QImage sideBySide(1300, 480, QImage::Format_RGB32);
        sideBySide.fill(Qt::black);
        {
            QPainter painter(&sideBySide);
            painter.drawImage(0, 0, designed);
            painter.drawImage(660, 0, shot);
        }
        QVERIFY(sideBySide.save(QStringLiteral(E2E_WORK_DIR "/nqwin-design-side-by-side.png")));

        // The button's white text stands where the canvas drew it.
        const QRect drawn = whiteBox(designed, buttonRect);
        const QRect ran = whiteBox(shot, buttonRect);
        QVERIFY2(!drawn.isEmpty() && !ran.isEmpty(), "no white text in the button");
        QVERIFY2(qAbs(drawn.center().x() - ran.center().x()) <= 12 && qAbs(drawn.center().y() - ran.center().y()) <= 6,
                 qPrintable(QStringLiteral("canvas text at %1,%2, program text at %3,%4")
                                .arg(drawn.center().x()).arg(drawn.center().y()).arg(ran.center().x()).arg(ran.center().y())));
    }
};

QTEST_MAIN(TestNqwinDesign)
#include "tst_nqwindesign.moc"
