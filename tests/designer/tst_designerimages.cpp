// The pictures that component properties name: what the loader refuses (FIFOs, folders, files or
// pictures too large, relative paths without a folder), what it follows (links), its cache, and
// the pictures of the components that show them.

#include "ComponentFixture.h"
#include "DesignerImages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/types.h>
#endif

using namespace ComponentFixture;

namespace {

// Returns the path it was given, so a caller can write the file and keep its name in one
// statement, as cacheSeesChangedFiles() does. Format_RGB32 holds no transparency, so the colours
// compared later are opaque.
QString savePicture(const QString &path, const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return path;
}

} // namespace

// QtTest runs the private slots in the order they are declared, and all of them write into m_dir.
// File names must therefore not clash, and no test may create missing.png, since refuses() and
// labelAndWindowPictures() count on its absence.
class DesignerImagesTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this first and skips the other tests when it fails, so none of them runs
    // without a folder to write to.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void loads();
    void refuses();
    void cacheSeesChangedFiles();
    void buttonIcon();
    void labelAndWindowPictures();

private:
    QTemporaryDir m_dir;
};

void DesignerImagesTest::loads()
{
    savePicture(m_dir.filePath("red.png"), {20, 10}, Qt::red);
    QCOMPARE(DesignerImages::load(m_dir.filePath("red.png"), QString()).size(), QSize(20, 10));
    QCOMPARE(DesignerImages::load("red.png", m_dir.path()).size(), QSize(20, 10));
    // The link is given by its relative name below, so resolving against the folder and following
    // the link are tested together.
    QVERIFY(QFile::link(m_dir.filePath("red.png"), m_dir.filePath("link.png")));
    QCOMPARE(DesignerImages::load("link.png", m_dir.path()).size(), QSize(20, 10));
}

void DesignerImagesTest::refuses()
{
    // The folder has a picture's suffix, so its name alone does not give it away.
    QDir(m_dir.path()).mkdir("folder.png");
    QFile big(m_dir.filePath("big.png"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    big.write(QFile::encodeName(m_dir.filePath("red.png")));
    // One byte past the limit, reached by resize() without writing that much data.
    QVERIFY(big.resize(DesignerImages::kMaxImageBytes + 1));
    big.close();
    // One pixel past the limit is refused, while edge.png at exactly kMaxImageSide has to load
    // below: the limit is inclusive. A height of 1 keeps both files small.
    savePicture(m_dir.filePath("wide.png"), {DesignerImages::kMaxImageSide + 1, 1}, Qt::blue);
    savePicture(m_dir.filePath("edge.png"), {DesignerImages::kMaxImageSide, 1}, Qt::blue);
    QFile notPicture(m_dir.filePath("text.png"));
    QVERIFY(notPicture.open(QIODevice::WriteOnly));
    notPicture.write("no picture");
    notPicture.close();
    // The empty path at the end has to give a null image even though a folder is passed with it.
    QStringList refused = {m_dir.filePath("folder.png"), m_dir.filePath("big.png"), m_dir.filePath("wide.png"),
                           m_dir.filePath("text.png"),   m_dir.filePath("missing.png"), QString()};
#ifdef Q_OS_UNIX
    // Opening a FIFO to read blocks until something opens it to write, so a loader that simply
    // opened it would hang the test instead of failing it. The link checks that the target is
    // judged, not the link; /dev/zero would never stop giving bytes.
    QVERIFY(::mkfifo(QFile::encodeName(m_dir.filePath("fifo.png")).constData(), 0600) == 0);
    QVERIFY(QFile::link(m_dir.filePath("fifo.png"), m_dir.filePath("fifolink.png")));
    refused << m_dir.filePath("fifo.png") << m_dir.filePath("fifolink.png") << QStringLiteral("/dev/zero");
#endif
    for (const QString &path : refused)
        QVERIFY2(DesignerImages::load(path, m_dir.path()).isNull(), qPrintable(path));
    // A relative path needs the folder of the document.
    QVERIFY(DesignerImages::load("red.png", QString()).isNull());
    QCOMPARE(DesignerImages::load("edge.png", m_dir.path()).width(), DesignerImages::kMaxImageSide);
}

void DesignerImagesTest::cacheSeesChangedFiles()
{
    // The first load gives the cache a chance to keep the green picture under this path.
    const QString path = savePicture(m_dir.filePath("changing.png"), {5, 5}, Qt::green);
    QCOMPARE(DesignerImages::load(path, QString()).pixelColor(0, 0), QColor(Qt::green));
    savePicture(path, {7, 3}, Qt::yellow);
    // Written within the same millisecond, the file could otherwise look unchanged.
    QFile file(path);
    // ReadWrite keeps the contents; WriteOnly alone would truncate the picture just saved. The
    // file has to be open for setFileTime() to work.
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Ten seconds ahead differs from the first save however coarse the file system's times are.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    file.close();
    const QImage changed = DesignerImages::load(path, QString());
    // Size and colour both changed, so a picture left over from the first load fails here.
    QCOMPARE(changed.size(), QSize(7, 3));
    QCOMPARE(changed.pixelColor(0, 0), QColor(Qt::yellow));
}

void DesignerImagesTest::buttonIcon()
{
    savePicture(m_dir.filePath("icon.png"), {16, 16}, Qt::red);
    QGraphicsScene scene;
    // The folder belongs to the scene, and the relative icon names below are resolved against it.
    ComponentWidget::setImageFolder(&scene, m_dir.path());
    ComponentWidget *button = make(scene, NQ::Button);
    button->setComponentProperty("icon", "icon.png");
    QList<Drawn> drawn = record(button);
    // A picture that loads replaces the text instead of standing beside it.
    QCOMPARE(only(drawn, Drawn::Text).size(), 0);
    QCOMPARE(only(drawn, Drawn::Picture).size(), 1);
    // Scaled to 24 by 24 (the smaller side less 4) and centred.
    QCOMPARE(only(drawn, Drawn::Picture).first().rect, QRectF(28, 2, 24, 24));
    // A width of 4 less the margin of 4 leaves 0, so there is no room for a picture, and the text
    // is not drawn in its place.
    button->resize(4, 28);
    drawn = record(button);
    QVERIFY(only(drawn, Drawn::Text).isEmpty() && only(drawn, Drawn::Picture).isEmpty());

    // Paths that do not load (a FIFO, a folder) show the text, and painting returns.
    button->resize(80, 28);
    // One absolute path that exists but is a folder, and one relative name with no file behind it.
    QStringList fallbacks = {m_dir.path(), QStringLiteral("no-such.png")};
#ifdef Q_OS_UNIX
    QVERIFY(::mkfifo(QFile::encodeName(m_dir.filePath("icon.fifo")).constData(), 0600) == 0);
    fallbacks << QStringLiteral("icon.fifo");
#endif
    for (const QString &path : fallbacks) {
        // The same button goes through all the paths, so each new value also has to replace the
        // result of the one before.
        button->setComponentProperty("icon", path);
        drawn = record(button);
        QVERIFY2(!only(drawn, Drawn::Text).isEmpty(), qPrintable(path));
        QVERIFY(only(drawn, Drawn::Picture).isEmpty());
    }
}

void DesignerImagesTest::labelAndWindowPictures()
{
    savePicture(m_dir.filePath("tile.png"), {50, 50}, Qt::blue);
    QGraphicsScene scene;
    ComponentWidget::setImageFolder(&scene, m_dir.path());
    ComponentWidget *label = make(scene, NQ::Label);
    label->setComponentProperty("backImage", "tile.png");
    QCOMPARE(render(label).pixelColor(40, 2), QColor(Qt::blue));
    // The label showed the blue tile a moment ago. Green at the same pixel proves that the old
    // picture is gone and that the background colour shows when the new one does not load.
    label->setComponentProperty("backImage", "missing.png");
    label->setComponentProperty("backColor", QColor(Qt::green));
    QCOMPARE(render(label).pixelColor(40, 2), QColor(Qt::green));

    ComponentWidget *window = make(scene, NQ::Window);
    window->setComponentProperty("backgroundImage", "tile.png");
    window->setComponentProperty("backgroundMode", "平铺");
    QList<QRectF> tiles;
    for (const Drawn &d : only(record(window), Drawn::Picture))
        tiles << d.rect;
    // 13 columns by 9 rows from 0,30, the last ones cut by the client area.
    QCOMPARE(tiles.size(), 13 * 9);
    // Tiles run from the top left corner to the bottom right. The client area is 640 by 450, so
    // 640 / 50 needs 13 columns and 450 / 50 exactly 9 rows.
    QCOMPARE(tiles.first(), QRectF(0, 30, 50, 50));
    // 12 * 50 = 600 and 30 + 8 * 50 = 430. The recorded width stays 50 although 40 pixels are
    // left, so the cut must not come from a smaller rectangle.
    QCOMPARE(tiles.last(), QRectF(600, 430, 50, 50));
    window->setComponentProperty("backgroundMode", "其他");
    // In this mode one picture is stretched over the whole client area, below the top 30 pixels.
    QCOMPARE(only(record(window), Drawn::Picture).first().rect, QRectF(0, 30, 640, 450));
    // This point lies far outside the picture's own 50 by 50 pixels, so it is blue only if the
    // stretching really happened.
    QCOMPARE(render(window).pixelColor(320, 300), QColor(Qt::blue));
}

// The class with Q_OBJECT is defined in this .cpp file, so its moc output has to be included after
// it.
QTEST_MAIN(DesignerImagesTest)
#include "tst_designerimages.moc"
