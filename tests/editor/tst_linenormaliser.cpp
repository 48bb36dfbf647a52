// The line normaliser as data: each line of normaliser/NAME.lines is normalised on its own, with a
// tab width of 4 and a small dictionary of typed words ("sc" for 输出, "按n" for 按钮), and
// NAME.expected holds the results line by line.
#include "GoldenCases.h"
#include "LineNormaliser.h"

#include <QTest>

class TestLineNormaliser : public QObject
{
    Q_OBJECT

private slots:
    void cases_data() { GoldenCases::addRows(QStringLiteral(CASES_DIR "/normaliser"), "lines", "expected"); }

    void cases()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const LineNormaliser normaliser(4, [](const QString &word) {
            if (word == QLatin1String("sc"))
                return QStringLiteral("输出");
            if (word == QStringLiteral("按n"))
                return QStringLiteral("按钮");
            return QString();
        });
        QStringList lines = GoldenCases::readUtf8(input).split(QLatin1Char('\n'));
        for (QString &line : lines)
            line = normaliser.normalise(line);
        COMPARE_GOLDEN(lines.join(QLatin1Char('\n')), expected);
    }

    void punctuationAndKeywordNames()
    {
        // A curly quote becomes a string quote only after the pass: it opens no string in it.
        QCOMPARE(LineNormaliser::convertPunctuation(QStringLiteral("输出（“a，b”，c）")),
                 QStringLiteral("输出(\"a,b\",c)"));
        QCOMPARE(LineNormaliser::convertPunctuation(QStringLiteral("输出(\"a，b\"，c)")),
                 QStringLiteral("输出(\"a，b\",c)"));
        QCOMPARE(LineNormaliser::keywordUsedAsName(QStringLiteral("整数 如果 = 1")), QStringLiteral("如果"));
        QCOMPARE(LineNormaliser::keywordUsedAsName(QStringLiteral("  文本 循环")), QStringLiteral("循环"));
        QCOMPARE(LineNormaliser::keywordUsedAsName(QStringLiteral("整数 如果2 = 1")), QString());
        QCOMPARE(LineNormaliser::keywordUsedAsName(QStringLiteral("// 整数 如果 = 1")), QString());
        QCOMPARE(LineNormaliser::keywordUsedAsName(QStringLiteral("如果 = 1")), QString());
    }

    // The cursor keeps its place in the text when its line is normalised: "|" marks it before
    // and after.
    void cursorPlace_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("tab to spaces") << "\tx|y" << "    x|y";
        QTest::newRow("between brackets") << "到小数(|)" << "到小数 (|)";
        QTest::newRow("expanded word") << "    sc|(1)" << "    输出 |(1)";
        QTest::newRow("before the line") << "|\tsc" << "|    输出";
        QTest::newRow("at the end") << "  a=1|" << "  a = 1|";
    }

    void cursorPlace()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        const LineNormaliser normaliser(4, [](const QString &word) {
            return word == QLatin1String("sc") ? QStringLiteral("输出") : QString();
        });
        const int column = before.indexOf(QLatin1Char('|'));
        const QString line = QString(before).remove(column, 1);
        const QString text = normaliser.normalise(line);
        QCOMPARE(QString(text).insert(LineNormaliser::mappedColumn(line, text, column), QLatin1Char('|')), after);
    }
};

QTEST_MAIN(TestLineNormaliser)
#include "tst_linenormaliser.moc"
