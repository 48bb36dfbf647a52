// A window designed on the form designer's canvas only by what a user does: components dropped
// from the palette's drag data, a button dragged, the window resized by its corner, texts and
// colours typed into the property panel, a tab widget switched to its second page by a press on
// its tab bar and a label dropped on that page. Saved as the main window of a folder, built and
// run under Wine: the program shows what the canvas showed, the page label only on its page.
#include "CanvasFixture.h"
#include "EndToEnd.h"
#include "PropertyPanelWiring.h"
#include "TabWidgetComponent.h"
#include "Typing.h"

#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QPainter>
#include <QtTest>

using namespace CanvasFixture;

namespace {

// A point on a tab's header, found along the tab bar as a user's eye finds it.
QPointF tabHeader(TabWidgetComponent *tabs, int index)
{
    for (int x = 1; x < tabs->size().width(); ++x) {
        const QPointF local(x, TabWidgetComponent::kTabBarHeight / 2);
        if (tabs->tabAt(local) == index) {
            int right = x;
            while (tabs->tabAt(QPointF(right + 1, local.y())) == index)
                ++right;
            return tabs->mapToScene(QPointF((x + right) / 2.0, local.y()));
        }
    }
    return {};
}

void click(DesignCanvas &canvas, const QPointF &scenePos)
{
    press(canvas, scenePos);
    release(canvas, scenePos);
}

// The canvas's picture of the client area, without selection frames.
QImage render(DesignCanvas &canvas, const QPointF &client, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    canvas.scene()->render(&painter, QRectF(QPointF(), size), QRectF(client, size));
    return image;
}

} // namespace

class TestCanvasRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void designBuildAndRun()
    {
        const QString folder = EndToEnd::workFolder() + QStringLiteral("/canvas-roundtrip");
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));

        DesignCanvas canvas;
        PropertyEditor panel;
        wirePropertyEditor(&canvas, &panel);
        panel.show();
        ComponentWidget *window = setUp(canvas);
        ComponentWidget *button = drop(canvas, NQ::Button, {40, 80});
        ComponentWidget *label = drop(canvas, NQ::Label, {220, 160});
        auto *tabs = qobject_cast<TabWidgetComponent *>(drop(canvas, NQ::TabWidget, {260, 212}));
        QVERIFY(button && label && tabs);
        QCOMPARE(button->id(), QStringLiteral("按钮1"));
        const QPointF grip = button->sceneBoundingRect().center();
        drag(canvas, grip, grip + QPointF(61, 41));
        QCOMPARE(button->pos(), QPointF(100, 120));
        // The tab widget by its corner handle, then the window by its own.
        const QPointF corner = tabs->sceneBoundingRect().bottomRight() - QPointF(2, 2);
        drag(canvas, corner, corner - QPointF(80, 80));
        QCOMPARE(tabs->size(), QSizeF(220, 120));
        drag(canvas, {808, 638}, {488, 360});
        QCOMPARE(window->size(), QSizeF(480, 352));
        QCOMPARE(QSize(canvas.canvasWidth(), canvas.canvasHeight()), QSize(480, 322));

        // Texts and colours as a user types them into the panel.
        const auto type = [&](ComponentWidget *component, const QString &key, const QString &text) {
            click(canvas, component->sceneBoundingRect().topLeft() + QPointF(6, component == window ? 12 : 6));
            QCOMPARE(panel.component(), component);
            // The rows of the component shown before go, as the event loop would let them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QLineEdit *edit = lineFor(panel, key);
            QVERIFY2(edit, qPrintable(key));
            Typing::retype(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
        };
        type(window, QStringLiteral("text"), QStringLiteral("画布往返"));
        type(button, QStringLiteral("text"), QStringLiteral("关闭"));
        type(button, QStringLiteral("foreColor"), QStringLiteral("#ff0000"));
        type(label, QStringLiteral("text"), QStringLiteral("绿底"));
        type(label, QStringLiteral("backColor"), QStringLiteral("#00a000"));
        type(label, QStringLiteral("width"), QStringLiteral("160"));
        type(label, QStringLiteral("height"), QStringLiteral("40"));
        QCOMPARE(label->size(), QSizeF(160, 40));

        // The second page by a press on its header; a blue label dropped on it; the first page again.
        click(canvas, tabHeader(tabs, 1));
        QCOMPARE(tabs->currentIndex(), 1);
        const QPointF page = tabs->pageRect().translated(tabs->scenePos()).topLeft();
        ComponentWidget *pageLabel = drop(canvas, NQ::Label, page + QPointF(20, 20));
        QVERIFY(pageLabel);
        QCOMPARE(pageLabel->parentItem(), tabs);
        type(pageLabel, QStringLiteral("backColor"), QStringLiteral("#0000ff"));
        type(pageLabel, QStringLiteral("width"), QStringLiteral("120"));
        type(pageLabel, QStringLiteral("height"), QStringLiteral("40"));
        click(canvas, tabHeader(tabs, 0));
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(!pageLabel->isVisible());

        QString error;
        QVERIFY2(canvas.saveToFile(folder + QStringLiteral("/主窗口.nui"), &error), qPrintable(error));
        QFile source(folder + QStringLiteral("/main.nc"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("函数 按钮1.单击() {\n    输出(\"按钮1.单击\")\n    关闭窗口(主窗口)\n}\n");
        source.close();

        // Client rectangles: the client area starts below the window's title bar.
        const QPointF client = canvas.clientAreaRect().topLeft();
        const QSize clientSize(480, 322);
        const QRect buttonRect = button->sceneBoundingRect().translated(-client).toRect();
        const QRect labelRect = label->sceneBoundingRect().translated(-client).toRect();
        const QRect pageLabelRect = pageLabel->sceneBoundingRect().translated(-client).toRect();
        const QPoint secondTab = (tabHeader(tabs, 1) - client).toPoint();
        const EndToEnd::WindowOutcome outcome = EndToEnd::buildAndRunWindow(
            folder, QStringLiteral("canvas-roundtrip"), QStringLiteral("画布往返"),
            {{EndToEnd::WindowAction::Capture, {}},
             {EndToEnd::WindowAction::Click, secondTab},
             {EndToEnd::WindowAction::Capture, {}},
             {EndToEnd::WindowAction::Click, buttonRect.center()}});
        QVERIFY2(outcome.ran && outcome.failure.isEmpty(), qPrintable(outcome.failure));
        QVERIFY2(outcome.windowInfo.contains(QStringLiteral("\"画布往返\"")), qPrintable(outcome.windowInfo));
        QVERIFY2(outcome.output.contains("按钮1.单击"), outcome.output.constData());
        QCOMPARE(outcome.screenshots.size(), 2);
        const QImage &firstPage = outcome.screenshots.at(0);
        const QImage &secondPage = outcome.screenshots.at(1);

        // The canvas's pictures of both pages, above the program's.
        canvas.clearSelection();
        const QImage designedFirst = render(canvas, client, clientSize);
        tabs->setCurrentIndex(1);
        const QImage designedSecond = render(canvas, client, clientSize);
        QImage sideBySide(980, 664, QImage::Format_RGB32);
        sideBySide.fill(Qt::black);
        {
            QPainter painter(&sideBySide);
            painter.drawImage(0, 0, designedFirst);
            painter.drawImage(500, 0, firstPage);
            painter.drawImage(0, 342, designedSecond);
            painter.drawImage(500, 342, secondPage);
        }
        QVERIFY(sideBySide.save(EndToEnd::workFolder() + QStringLiteral("/canvas-roundtrip-side-by-side.png")));
        QCOMPARE(firstPage.size(), clientSize);

        // The red text in the button and the green label in the same rectangles on every picture;
        // the blue label only on the second page, where the canvas put it (a few pixels' play).
        const QRect labelInside = labelRect.adjusted(4, 4, -4, -4);
        const QRect pageLabelInside = pageLabelRect.adjusted(4, 4, -4, -4);
        const struct
        {
            const QImage *image;
            const char *name;
            bool secondPage;
        } pictures[] = {{&designedFirst, "canvas, first page", false},
                        {&firstPage, "program, first page", false},
                        {&designedSecond, "canvas, second page", true},
                        {&secondPage, "program, second page", true}};
        for (const auto &picture : pictures) {
            const QImage &image = *picture.image;
            QVERIFY2(EndToEnd::pixelsOfHue(image, buttonRect, Qt::red) > 20, picture.name);
            QVERIFY2(EndToEnd::pixelsOfHue(image, labelInside, Qt::green) > labelInside.width() * labelInside.height() * 2 / 3,
                     picture.name);
            const int blue = EndToEnd::pixelsOfHue(image, pageLabelRect.adjusted(-4, -4, 4, 4), Qt::blue);
            if (picture.secondPage)
                QVERIFY2(EndToEnd::pixelsOfHue(image, pageLabelInside, Qt::blue)
                             > pageLabelInside.width() * pageLabelInside.height() * 2 / 3,
                         picture.name);
            else
                QVERIFY2(blue < 5, picture.name);
        }
    }
};

QTEST_MAIN(TestCanvasRoundTrip)
#include "tst_canvasroundtrip.moc"
