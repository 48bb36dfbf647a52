// The self-painted group box, rendered into an image: where its frame and layout sit, the elided
// title with the gap of the full title, and the veil of a disabled box.
#include "CustomGroupBox.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

QImage render(CustomGroupBox &box)
{
    QImage image(box.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    box.render(&image);
    return image;
}

} // namespace

class TestCustomGroupBox : public QObject
{
    Q_OBJECT

private slots:
    void frameAndLayoutPositions()
    {
        CustomGroupBox box(QStringLiteral("预览"));
        auto *layout = new QVBoxLayout(&box);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *content = new QLabel(QStringLiteral("内容"));
        layout->addWidget(content);
        box.resize(300, 120);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const int fh = QFontMetrics(box.titleFont()).height();
        QCOMPARE(box.frameTop(), fh / 2 + 4);
        QCOMPARE(content->geometry().top(), fh + 16);

        const QImage image = render(box);
        const int c = box.frameTop();
        // The top line right of the title, and nothing just above it.
        QCOMPARE(QColor(image.pixel(280, c)), box.borderColor());
        QCOMPARE(QColor(image.pixel(280, c - 1)), box.backgroundColor());
        // The dark outer bottom line and its light inner companion.
        QCOMPARE(QColor(image.pixel(150, 118)), QColor(128, 128, 128));
        QCOMPARE(QColor(image.pixel(150, 117)), box.borderColor());
        // The gap of the title in the top line.
        QCOMPARE(QColor(image.pixel(box.titleMargin() + 1, c)) == box.borderColor(), false);
    }

    void longTitleIsElidedAndKeepsTheFullGap()
    {
        const QString title = QStringLiteral("一个非常非常非常长的分组标题文字");
        CustomGroupBox box(title);
        box.resize(120, 60);
        const QFontMetrics metrics(box.titleFont());
        QVERIFY(metrics.horizontalAdvance(title) > 120 - 2 * box.titleMargin());
        const QImage image = render(box);
        const int c = box.frameTop();
        // The full title is wider than the box: no top line right of it at all.
        for (int x = box.titleMargin() + 4; x < 117; ++x)
            QVERIFY2(QColor(image.pixel(x, c)) != box.borderColor(), qPrintable(QString::number(x)));
        // Elided: the drawn text ends before the right frame lines.
        QCOMPARE(QColor(image.pixel(117, c + 8)), box.borderColor());
    }

    void disabledBoxIsVeiled()
    {
        CustomGroupBox box{QString()};
        box.resize(200, 80);
        const QColor clean = QColor(render(box).pixel(100, 40));
        QCOMPARE(clean, box.backgroundColor());
        box.setEnabled(false);
        const QColor veiled = QColor(render(box).pixel(100, 40));
        // (240,240,240) under (128,128,128) at alpha 80.
        const int expected = 240 + (128 - 240) * 80 / 255;
        QVERIFY(qAbs(veiled.red() - expected) <= 1);
        box.setEnabled(true);
        QCOMPARE(QColor(render(box).pixel(100, 40)), clean);
    }
};

QTEST_MAIN(TestCustomGroupBox)
#include "tst_customgroupbox.moc"
