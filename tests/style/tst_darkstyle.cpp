// The dark style's palette and pieces: every name a piece uses is in the palette, so no sheet
// reaches a widget with a name in braces where a colour should be; and menus drawn with the
// application's sheet tell disabled items from enabled ones.
#include "DarkStyle.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QSet>
#include <QTest>

class TestDarkStyle : public QObject
{
    Q_OBJECT

private slots:
    void paletteNamesAreUniqueAndValid()
    {
        const QStringList names = DarkStyle::colourNames();
        QVERIFY(!names.isEmpty());
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        for (const QString &name : names)
            QVERIFY2(DarkStyle::colour(name).isValid(), qPrintable(name));
        QTest::ignoreMessage(QtWarningMsg, "DarkStyle: the palette has no colour named noSuchColour");
        QVERIFY(!DarkStyle::colour(QStringLiteral("noSuchColour")).isValid());
        // Translucent colours are read as a sheet writes them.
        QVERIFY(DarkStyle::colour(QStringLiteral("titleButtonHover")).alphaF() < 1.0);
    }

    void sheetResolvesNamesAndLeavesRulesAlone()
    {
        QCOMPARE(
            DarkStyle::sheet(QStringLiteral("QLabel { color: {text}; }")),
            QStringLiteral("QLabel { color: %1; }").arg(DarkStyle::colour(QStringLiteral("text")).name()));
        // An unknown name stays visible, so the check below can find it.
        QCOMPARE(DarkStyle::sheet(QStringLiteral("color: {noSuchColour};")),
                 QStringLiteral("color: {noSuchColour};"));
    }

    void everyPieceIsResolved_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::newRow("dialog") << DarkStyle::dialog();
        QTest::newRow("plainDialog") << DarkStyle::plainDialog();
        QTest::newRow("categoryList") << DarkStyle::categoryList();
        QTest::newRow("swatch") << DarkStyle::swatch(QColor(Qt::red));
        QTest::newRow("note") << DarkStyle::note(11);
        QTest::newRow("plain note") << DarkStyle::note(0);
        QTest::newRow("choiceTile") << DarkStyle::choiceTile();
        QTest::newRow("imagePreview") << DarkStyle::imagePreview();
    }
    void everyPieceIsResolved()
    {
        QFETCH(QString, sheet);
        QVERIFY(!sheet.isEmpty());
        const QRegularExpressionMatch left = QRegularExpression(QStringLiteral("\\{\\w+\\}")).match(sheet);
        QVERIFY2(!left.hasMatch(), qPrintable(left.captured(0)));
        QVERIFY(!sheet.contains(QLatin1String("%1")));
    }

    // A menu item that cannot be chosen is drawn in the dim text colour, one that can in white.
    void disabledMenuItemsLookDisabled()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        qApp->setStyleSheet(DarkStyle::application());
        QMenu menu;
        QAction *build = menu.addAction(QStringLiteral("编译(&B)"));
        QAction *stop = menu.addAction(QStringLiteral("停止(&S)"));
        stop->setEnabled(false);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QImage picture = menu.grab().toImage();
        const auto countNear = [&picture](const QRect &row, const QColor &wanted) {
            int count = 0;
            for (int y = row.top(); y <= row.bottom(); ++y) {
                for (int x = row.left(); x <= row.right(); ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    count += qAbs(c.red() - wanted.red()) + qAbs(c.green() - wanted.green())
                                     + qAbs(c.blue() - wanted.blue()) < 24 ? 1 : 0;
                }
            }
            return count;
        };
        const QColor white = DarkStyle::colour(QStringLiteral("white"));
        const QColor dim = DarkStyle::colour(QStringLiteral("disabledText"));
        const QRect enabledRow = menu.actionGeometry(build);
        const QRect disabledRow = menu.actionGeometry(stop);
        QVERIFY(countNear(enabledRow, white) > 10);
        QCOMPARE(countNear(disabledRow, white), 0);
        QVERIFY(countNear(disabledRow, dim) > 10);
        qApp->setStyleSheet(QString());
    }

    void groupBoxColoursAreFromThePalette()
    {
        for (const DarkStyle::GroupBoxColours &colours : {DarkStyle::groupBox(), DarkStyle::pageGroupBox()}) {
            QVERIFY(colours.background.isValid());
            QVERIFY(colours.border.isValid());
            QVERIFY(colours.title.isValid());
        }
    }
};

QTEST_MAIN(TestDarkStyle)
#include "tst_darkstyle.moc"
