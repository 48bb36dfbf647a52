// Self-drawn programs: windows laid out on the self-drawn canvas as a user lays them out (with the
// canvas alone, and with the toolbox and the property panel beside it), saved, built with their
// controls and run under Wine.
#include "EndToEnd.h"
#include "NQWinComponentWidget.h"
#include "NQWinDesignCanvas.h"
#include "NqwinDesigner.h"
#include "NqwinTestSupport.h"
#include "TestPlaces.h"
#include "TestTime.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QHash>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QtTest>

#include <functional>

namespace {

// The bounding box of the pixels of a region that a test takes for text, in the region's
// coordinates.
QRect textBox(const QImage &image, const QRect &region, const std::function<bool(const QColor &)> &isText)
{
    QRect box;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (isText(image.pixelColor(x, y)))
                box |= QRect(x - region.left(), y - region.top(), 1, 1);
        }
    }
    return box;
}

// Near-white text, as a button's.
QRect whiteBox(const QImage &image, const QRect &region)
{
    return textBox(image, region, [](const QColor &pixel) {
        return pixel.red() > 200 && pixel.green() > 200 && pixel.blue() > 200;
    });
}

// Text of any colour on the ground of the region's corner.
QRect inkBox(const QImage &image, const QRect &region)
{
    const QColor ground = image.pixelColor(region.topLeft() + QPoint(2, 2));
    return textBox(image, region, [ground](const QColor &pixel) {
        return qAbs(pixel.red() - ground.red()) + qAbs(pixel.green() - ground.green())
                   + qAbs(pixel.blue() - ground.blue()) > 120;
    });
}

// The window as the canvas draws it, without the selection.
QImage designedWindow(NQWinDesignCanvas &canvas)
{
    QImage designed(640, 480, QImage::Format_RGB32);
    QPainter painter(&designed);
    canvas.clearSelection();
    const QPointF origin = canvas.windowItem()->scenePos();
    canvas.designScene()->render(&painter, QRectF(0, 0, 640, 480), QRectF(origin, QSizeF(640, 480)));
    return designed;
}

// The canvas's picture of the window beside the program's, kept for a look; true when saved.
bool saveSideBySide(const QImage &designed, const QImage &shot, const QString &path)
{
    QImage sideBySide(1300, 480, QImage::Format_RGB32);
    sideBySide.fill(Qt::black);
    {
        QPainter painter(&sideBySide);
        painter.drawImage(0, 0, designed);
        painter.drawImage(660, 0, shot);
    }
    return sideBySide.save(path);
}

// Text boxes of the canvas and of the program centred within a few pixels of each other.
QString misplaced(const QRect &drawn, const QRect &ran)
{
    if (drawn.isEmpty() || ran.isEmpty())
        return QStringLiteral("no text found");
    if (qAbs(drawn.center().x() - ran.center().x()) <= 12 && qAbs(drawn.center().y() - ran.center().y()) <= 6)
        return QString();
    return QStringLiteral("canvas text at %1,%2, program text at %3,%4")
        .arg(drawn.center().x()).arg(drawn.center().y()).arg(ran.center().x()).arg(ran.center().y());
}

// A new project of the self-drawn back end; its folder, or empty when narvoc failed.
QString newProject(const QString &work, const QString &name)
{
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    QProcess narvoc;
    narvoc.start(TestPlaces::narvoc(), {QStringLiteral("new"), work, name, QStringLiteral("--backend"),
                                               QStringLiteral("nqwin")});
    if (!narvoc.waitForFinished(TestTime::toolRun()) || narvoc.exitCode() != 0)
        return QString();
    return work + QLatin1Char('/') + name;
}

void appendClickHandler(const QString &project)
{
    QFile source(project + QStringLiteral("/source/main.nc"));
    QVERIFY(source.open(QIODevice::Append));
    source.write("\n函数 按钮1.单击() {\n    输出(\"按钮1.单击\")\n    关闭窗口(主窗口)\n}\n");
}

// A press, a move and a release of the right button, as over a canvas item.
void rightClick(NQWinDesignCanvas *canvas, QPointF scenePoint)
{
    const QPoint point = canvas->mapFromScene(scenePoint);
    sendMouse(canvas->viewport(), QEvent::MouseButtonPress, point, Qt::RightButton, Qt::RightButton);
    sendMouse(canvas->viewport(), QEvent::MouseButtonRelease, point, Qt::RightButton, Qt::NoButton);
}

QPoint entryCentre(NQWinToolBox *toolBox, const QString &text)
{
    QTreeWidgetItem *item = toolBox->tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    return item ? toolBox->tree()->visualItemRect(item).center() : QPoint();
}

} // namespace

class TestNqwinDesign : public QObject
{
    Q_OBJECT

private slots:
    void designBuildAndRun()
    {
        const QString project = newProject(EndToEnd::workFolder() + QStringLiteral("/nqwin-design"), QStringLiteral("自绘演示"));
        QVERIFY(!project.isEmpty());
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

        appendClickHandler(project);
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

        const QImage designed = designedWindow(canvas);
        QVERIFY(saveSideBySide(designed, shot, EndToEnd::workFolder() + QStringLiteral("/nqwin-design-side-by-side.png")));
        // The button's white text stands where the canvas drew it.
        const QString placement = misplaced(whiteBox(designed, buttonRect), whiteBox(shot, buttonRect));
        QVERIFY2(placement.isEmpty(), qPrintable(placement));
    }

    // The designer with its toolbox and panel, as the main window wires them, used by hand.
    void designerByHand()
    {
        const QString project = newProject(EndToEnd::workFolder() + QStringLiteral("/nqwin-designer"), QStringLiteral("自绘设计"));
        QVERIFY(!project.isEmpty());
        const QString windowFile = project + QStringLiteral("/ui/主窗口.nqwin");
        NqwinDesigner designer;
        designer.resize(1500, 900);
        NQWinDesignCanvas *canvas = designer.canvas;
        QVERIFY(canvas->loadFromFile(windowFile));
        designer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
        canvas->centerOn(canvas->windowItem()->sceneBoundingRect().center());

        // 按钮 dragged from the toolbox: the drag lands as a drop at the release point.
        const QPoint release = canvas->mapFromScene(canvas->windowItem()->mapToScene(QPointF(303, 207)));
        NQWinDraggableTree::setDragRunner([&](QDrag *drag) {
            QDragEnterEvent enter(release, Qt::CopyAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(canvas->viewport(), &enter);
            QDropEvent drop(release, Qt::CopyAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(canvas->viewport(), &drop);
            return drop.isAccepted() ? Qt::CopyAction : Qt::IgnoreAction;
        });
        QWidget *tree = designer.toolBox->tree()->viewport();
        const QPoint grip = entryCentre(designer.toolBox, QStringLiteral("按钮"));
        sendMouse(tree, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
        sendMouse(tree, QEvent::MouseMove, grip + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
        sendMouse(tree, QEvent::MouseButtonRelease, grip + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
        NQWinDraggableTree::setDragRunner(nullptr);
        QCOMPARE(canvas->components().size(), 2);
        NQWinComponentWidget *button = canvas->components().last();
        QCOMPARE(button->id(), QStringLiteral("按钮1"));
        QCOMPARE(button->pos(), QPointF(300, 210));

        // 标签 and 复选框 double-clicked: placed at free spots.
        for (const char *entry : {"标签", "复选框"}) {
            const QPoint at = entryCentre(designer.toolBox, QString::fromUtf8(entry));
            QTest::mouseClick(tree, Qt::LeftButton, Qt::NoModifier, at);
            sendMouse(tree, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
            sendMouse(tree, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        }
        QCOMPARE(canvas->components().size(), 4);
        NQWinComponentWidget *label = canvas->components().at(2);
        NQWinComponentWidget *check = canvas->components().at(3);
        QCOMPARE(label->id(), QStringLiteral("标签1"));
        QCOMPARE(check->id(), QStringLiteral("复选框1"));
        QCOMPARE(designer.panel->target(), check);

        // The button dragged on the canvas.
        CanvasMouse(canvas).drag(button->mapToScene(QPointF(50, 16)), button->mapToScene(QPointF(50, 16)) + QPointF(100, 120));
        QCOMPARE(button->pos(), QPointF(400, 330));

        // A rubber band from beside the window over the label and the check box, then 对齐 ▸ 左对齐.
        const QPointF windowCorner = canvas->windowItem()->scenePos();
        const QPoint bandStart = canvas->mapFromScene(windowCorner + QPointF(-6, label->pos().y() + 4));
        const QPoint bandEnd = canvas->mapFromScene(check->mapToScene(QPointF(4, 4)));
        sendMouse(canvas->viewport(), QEvent::MouseButtonPress, bandStart, Qt::LeftButton, Qt::LeftButton);
        sendMouse(canvas->viewport(), QEvent::MouseMove, bandEnd, Qt::NoButton, Qt::LeftButton);
        sendMouse(canvas->viewport(), QEvent::MouseButtonRelease, bandEnd, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(canvas->selection(), (QList<NQWinComponentWidget *>{label, check}));
        QCOMPARE(designer.panel->target(), label);
        QStringList shown;
        NQWinDesignCanvas::setMenuRunner([&](QMenu *menu, const QPoint &) -> QAction * {
            for (QAction *action : menu->actions()) {
                shown.append(action->text());
                if (action->text() == QStringLiteral("对齐")) {
                    for (QAction *entry : action->menu()->actions()) {
                        if (entry->text() == QStringLiteral("左对齐")) {
                            entry->trigger();
                            return entry;
                        }
                    }
                }
            }
            return nullptr;
        });
        rightClick(canvas, check->mapToScene(QPointF(10, 10)));
        NQWinDesignCanvas::setMenuRunner(nullptr);
        QVERIFY2(shown.contains(QStringLiteral("对齐")), qPrintable(shown.join(QLatin1Char(' '))));
        QCOMPARE(check->pos().x(), label->pos().x());
        QCOMPARE(canvas->selection().size(), 2);

        // A text and a colour typed into the panel for the label, 选中 ticked for the check box.
        auto *panel = designer.panel;
        typeInto(qobject_cast<QLineEdit *>(panel->editorFor(QStringLiteral("text"))), QStringLiteral("你好世界"));
        typeInto(qobject_cast<QLineEdit *>(panel->editorFor(QStringLiteral("backColor"))), QStringLiteral("#ff4500"));
        QCOMPARE(label->componentProperty(QStringLiteral("text")).toString(), QStringLiteral("你好世界"));
        QCOMPARE(label->componentProperty(QStringLiteral("backColor")).toString(), QStringLiteral("#ff4500"));
        CanvasMouse(canvas).click(check->mapToScene(QPointF(60, 10)));
        QCOMPARE(panel->target(), check);
        QTest::keyClick(qobject_cast<QCheckBox *>(panel->editorFor(QStringLiteral("checked"))), Qt::Key_Space);
        QCOMPARE(check->componentProperty(QStringLiteral("checked")), QVariant(true));

        // Ctrl+S, the designer closed; the saved window read back as it was.
        designer.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&designer));
        QTest::keyClick(canvas, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!canvas->isModified());
        QHash<QString, QJsonObject> saved;
        for (NQWinComponentWidget *item : canvas->components())
            saved.insert(item->instanceId(), canvas->componentToJson(item));
        const QString title = canvas->windowItem()->componentProperty(QStringLiteral("text")).toString();
        const QRect buttonRect(button->pos().toPoint(), button->size().toSize());
        const QRect labelRect(label->pos().toPoint(), label->size().toSize());
        const QImage designed = designedWindow(*canvas);
        designer.close();

        NqwinDesigner reopened;
        QVERIFY(reopened.canvas->loadFromFile(windowFile));
        QCOMPARE(reopened.canvas->components().size(), saved.size());
        for (NQWinComponentWidget *item : reopened.canvas->components())
            QCOMPARE(reopened.canvas->componentToJson(item), saved.value(item->instanceId()));

        appendClickHandler(project);
        const EndToEnd::WindowOutcome outcome = EndToEnd::buildAndRunWindow(
            project, QStringLiteral("nqwin-designer"), title,
            {{EndToEnd::WindowAction::Capture, {}}, {EndToEnd::WindowAction::Click, buttonRect.center()}});
        QVERIFY2(outcome.ran && outcome.failure.isEmpty(), qPrintable(outcome.failure));
        QVERIFY2(outcome.output.contains("按钮1.单击"), outcome.output.constData());
        QCOMPARE(outcome.screenshots.size(), 1);
        const QImage &shot = outcome.screenshots.first();
        QVERIFY(saveSideBySide(designed, shot, EndToEnd::workFolder() + QStringLiteral("/nqwin-designer-side-by-side.png")));
        // The label's colour, and its text where the canvas drew it.
        QCOMPARE(shot.pixelColor(labelRect.topLeft() + QPoint(2, 2)), QColor(0xff, 0x45, 0x00));
        const QString placement = misplaced(inkBox(designed, labelRect), inkBox(shot, labelRect));
        QVERIFY2(placement.isEmpty(), qPrintable(placement));
    }
};

QTEST_MAIN(TestNqwinDesign)
#include "tst_nqwindesign.moc"
