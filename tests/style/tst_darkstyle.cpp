// The dark style's palette and pieces: every name a piece uses is in the palette, so no sheet
// reaches a widget with a name in braces where a colour should be.
#include "DarkStyle.h"

#include <QRegularExpression>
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

    void groupBoxColoursAreFromThePalette()
    {
        for (const DarkStyle::GroupBoxColours &colours : {DarkStyle::groupBox(), DarkStyle::pageGroupBox()}) {
            QVERIFY(colours.background.isValid());
            QVERIFY(colours.border.isValid());
            QVERIFY(colours.title.isValid());
        }
    }
};

QTEST_GUILESS_MAIN(TestDarkStyle)
#include "tst_darkstyle.moc"
