#include "EndToEnd.h"
#include "GoldenCases.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <limits>

// The width table (width_table.txt): every runtime command with an integer result that a console
// program can call to a known end, and 变量 of every integer literal form, multiplied past 2^31
// beside the same value held in an 整数 variable. Two programs (the commands, the literals with
// the values of the machine), built with MinGW for 64 bits and run under Wine; each row prints one
// line, whose numbers the test works out from the value the table gives.
namespace {

struct Row
{
    QString expression;
    bool known = false;   // a value given; else "?" and a multiplier
    qint64 value = 0;
    qint64 multiplier = 0;
    int line = 0;          // in the table
};

QList<Row> readTable(QStringList *problems)
{
    QList<Row> rows;
    const QStringList lines = GoldenCases::readUtf8(QStringLiteral(CASES_DIR "/width_table.txt")).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QStringLiteral(" | "));
        Row row;
        row.expression = parts.value(0).trimmed();
        row.line = i + 1;
        bool ok = false;
        if (parts.size() == 2) {
            row.known = true;
            row.value = parts.at(1).trimmed().toLongLong(&ok);
            ok = ok && qAbs(row.value) >= 2;
        } else if (parts.size() == 3 && parts.at(1).trimmed() == QLatin1String("?")) {
            row.multiplier = parts.at(2).trimmed().toLongLong(&ok);
            ok = ok && row.multiplier > 0 && row.multiplier <= std::numeric_limits<int>::max();
        }
        if (!ok || row.expression.isEmpty())
            problems->append(QStringLiteral("width_table.txt:%1: no row: %2").arg(row.line).arg(line));
        else
            rows.append(row);
    }
    return rows;
}

// The least whole number (an int literal) that takes |value| past 2^31; 3 past it already.
qint64 multiplierOf(qint64 value)
{
    const qint64 limit = qint64(1) << 31;
    const qint64 magnitude = qAbs(value);
    return magnitude >= limit ? 3 : limit / magnitude + 1;
}

// The program of the rows and the lines it must print.
QString programOf(const QList<Row> &rows, QString *expected)
{
    QString program = QStringLiteral("// 宽度表\n函数 主函数() 整数 {\n"
                                     "    数组 列表 = {4, 9, 9, 16}\n"
                                     "    数组 表[][] = [[1, 2], [3, 4], [5, 6]]\n");
    int number = 0;
    for (const Row &row : rows) {
        ++number;
        const QString n = QString::number(number);
        const QString tag = QStringLiteral("\"宽") + n + QStringLiteral("\"");
        if (row.known) {
            const qint64 multiplier = multiplierOf(row.value);
            const QString m = QString::number(multiplier);
            program += QStringLiteral("    整数 值%1 = %2\n    变量 变%1 = %2\n").arg(n, row.expression);
            program += QStringLiteral("    输出(%1, %2 * %3, 值%4 * %3, 变%4 * %3)\n").arg(tag, row.expression, m, n);
            const QString product = QString::number(row.value * multiplier);
            *expected += QStringLiteral("宽%1, %2, %2, %2\n").arg(n, product);
        } else {
            const QString m = QString::number(row.multiplier);
            program += QStringLiteral("    变量 变%1 = %2\n    整数 值%1 = 变%1\n").arg(n, row.expression);
            program += QStringLiteral("    输出(%1, 变%2 * %3, 值%2 * %3)\n").arg(tag, n, m);
            *expected += QStringLiteral("宽%1, ?\n").arg(n);
        }
    }
    return program + QStringLiteral("    返回 0\n}\n");
}

// The lines printed against the lines wanted: "宽N, ?" wants two equal whole numbers.
QStringList differences(const QString &output, const QString &expected, const QList<Row> &rows)
{
    const QStringList got = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList want = expected.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList problems;
    for (int i = 0; i < want.size(); ++i) {
        const QString line = got.value(i);
        const QString where = QStringLiteral("width_table.txt:%1 %2: ").arg(rows.at(i).line).arg(rows.at(i).expression);
        if (want.at(i).endsWith(QStringLiteral(", ?"))) {
            const QStringList numbers = line.split(QStringLiteral(", "));
            bool first = false;
            bool second = false;
            const qint64 a = numbers.value(1).toLongLong(&first);
            const qint64 b = numbers.value(2).toLongLong(&second);
            if (numbers.size() != 3 || numbers.at(0) != want.at(i).section(QStringLiteral(", "), 0, 0) || !first || !second
                || a != b)
                problems.append(where + QStringLiteral("printed \"%1\", wants two equal numbers").arg(line));
        } else if (line != want.at(i)) {
            problems.append(where + QStringLiteral("printed \"%1\", wants \"%2\"").arg(line, want.at(i)));
        }
    }
    if (got.size() != want.size())
        problems.append(QStringLiteral("%1 lines printed, %2 wanted").arg(got.size()).arg(want.size()));
    return problems;
}

} // namespace

class TestWidthTable : public QObject
{
    Q_OBJECT

private slots:
    void widthTable_data()
    {
        QTest::addColumn<bool>("commands");
        QTest::newRow("commands") << true;
        QTest::newRow("literals") << false;
    }

    // The commands with a known value in one program; the literals and the values of the machine
    // in the other.
    void widthTable()
    {
        QFETCH(bool, commands);
        QStringList problems;
        QList<Row> rows;
        for (const Row &row : readTable(&problems)) {
            if (commands == (row.known && row.expression.contains(QLatin1Char('('))))
                rows.append(row);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QVERIFY(rows.size() >= 5);
        QString expected;
        const QString program = programOf(rows, &expected);
        const QString name = commands ? QStringLiteral("width_commands") : QStringLiteral("width_literals");
        const QString file = EndToEnd::writeProgram(name, program);
        QVERIFY(!file.isEmpty());
        QString failure;
        QVERIFY2(EndToEnd::checkProgram(file, &failure), qPrintable(failure));
        const EndToEnd::Outcome outcome = EndToEnd::buildAndRun(file, name);
        QVERIFY2(outcome.ran, qPrintable(outcome.failure));
        const QString output = QString::fromUtf8(outcome.output).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QStringList found = differences(output, expected, rows);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QCOMPARE(outcome.exitCode, 0);
        qInfo().noquote() << QStringLiteral("%1 rows printed as the table says").arg(rows.size());
    }
};

QTEST_GUILESS_MAIN(TestWidthTable)
#include "tst_widthtable.moc"
