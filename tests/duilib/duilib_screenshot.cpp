// Pictures of the DuiLib designer to look at: duilib_screenshot [FOLDER] writes gallery.png (one
// element of every kind, some of them selected), template.png (a new project's main window on the
// canvas) and edited.png (that window with a dropped button and label, resized to 1000 x 700).

#include "DuilibFixture.h"

#include <QDir>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

using namespace DuilibFixture;

namespace {

QImage gallery()
{
    QGraphicsScene scene;
    const int columns = 6;
    const QSizeF cell(170, 110);
    for (int type = 0; type < 24; ++type) {
        auto *element = new DuilibComponentWidget(type, nullptr);
        QMap<QString, QString> attributes;
        if (type == 0)
            attributes.insert(QStringLiteral("bkcolor"), QStringLiteral("#FF2D2D30"));
        if (type == 7)
            attributes.insert(QStringLiteral("buttonstyle"), QStringLiteral("primary"));
        if (type == 12)
            attributes.insert(QStringLiteral("value"), QStringLiteral("70"));
        if (type == 20)
            attributes.insert(QStringLiteral("name"), QStringLiteral("spacer"));
        element->setAttributes(attributes);
        element->resize(type <= 6 || type == 17 || type == 18 ? QSizeF(150, 90) : QSizeF(150, 30));
        element->setPos((type % columns) * cell.width() + 10, (type / columns) * cell.height() + 10);
        element->setElementSelected(type == 7 || type == 13);
        scene.addItem(element);
    }
    // The caption buttons and the button styles, on a last row.
    const char *const names[] = {"minbtn", "maxbtn", "restorebtn", "closebtn"};
    for (int i = 0; i < 4; ++i) {
        auto *button = new DuilibComponentWidget(7, nullptr);
        button->setAttributes({{QStringLiteral("name"), QLatin1String(names[i])}});
        button->resize(52, 38);
        button->setPos(10 + i * 56, 4 * cell.height() + 10);
        scene.addItem(button);
    }
    const char *const styles[] = {"success", "danger", "warning", "outline", ""};
    for (int i = 0; i < 5; ++i) {
        auto *button = new DuilibComponentWidget(7, nullptr);
        if (*styles[i])
            button->setAttributes({{QStringLiteral("buttonstyle"), QLatin1String(styles[i])}});
        button->resize(100, 30);
        button->setPos(250 + i * 110, 4 * cell.height() + 14);
        scene.addItem(button);
    }
    const QRectF area(0, 0, columns * cell.width() + 10, 4 * cell.height() + 60);
    QImage image(area.size().toSize(), QImage::Format_RGB32);
    image.fill(QColor(30, 30, 30));
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    if (!gallery().save(folder + QStringLiteral("/gallery.png")))
        return 1;

    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    canvas.resize(1100, 780);
    canvas.show();
    if (!QTest::qWaitForWindowExposed(&canvas))
        return 1;
    if (!loadText(canvas, dir, newProjectSkin(QStringLiteral("演示工程"))))
        return 1;
    QApplication::processEvents();
    canvas.grab().save(folder + QStringLiteral("/template.png"));

    DuilibComponentWidget *client = canvas.elements().last();
    dropText(canvas, QStringLiteral("Button"), sceneRect(client).center());
    dropText(canvas, QStringLiteral("Label"), sceneRect(client).center());
    // A loaded (locked) element passes the click to the root, which selects itself.
    click(canvas, QPointF(400, 20));
    drag(canvas, QPointF(957, 637), QPointF(997, 697));
    QApplication::processEvents();
    canvas.grab().save(folder + QStringLiteral("/edited.png"));
    return 0;
}
