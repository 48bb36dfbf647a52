/*
 * Runs the check-line matcher on small texts and compares its whole report with the expected one,
 * so wording and line numbers are both pinned. Qt Test calls verify() once for each row of
 * verify_data(), and the name "checks" passed there is what the expected reports begin with. The
 * last test reads its directives from a real file, whose path then takes the place of that name.
 */
#include "CheckLines.h"

#include <QTemporaryDir>
#include <QtTest>

// The check-line matcher on small inputs: what passes, and for each way to fail, the report names
// the directive as written, its line in the check file, and where the search started.
class TestCheckLines : public QObject
{
    Q_OBJECT

private slots:
    void verify_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("checks");
        QTest::addColumn<QString>("report");  // empty: the input passes
        const QString abcde = QStringLiteral("alpha\nbeta\ngamma\ndelta\nepsilon");

        QTest::newRow("in order, substrings") << abcde << "CHECK: lph\nCHECK: gam\nCHECK: silo" << "";
        QTest::newRow("directive text trimmed") << abcde << "  CHECK:    beta   " << "";
        // A line such as "note" is skipped like a comment, whereas a misspelt CHECK-NXT is
        // reported by a later row.
        QTest::newRow("comments and blank lines") << abcde << "# the start\n\nCHECK: alpha\nnote\nCHECK: delta" << "";
        QTest::newRow("next") << abcde << "CHECK: beta\nCHECK-NEXT: gamma\nCHECK-NEXT: delta" << "";
        QTest::newRow("not between matches") << abcde << "CHECK: alpha\nCHECK-NOT: zeta\nCHECK: delta" << "";
        QTest::newRow("not on the matched lines is allowed") << abcde << "CHECK: beta\nCHECK-NOT: gamma\nCHECK: gamma"
                                                             << "";
        QTest::newRow("not before the first match") << abcde << "CHECK-NOT: delta\nCHECK: beta" << "";
        QTest::newRow("not after the last match") << abcde << "CHECK: delta\nCHECK-NOT: alpha" << "";

        QTest::newRow("not found")
            << abcde << "CHECK: alpha\n\nCHECK: zeta"
            << "checks:3: CHECK: zeta\n  not found; the search started at input line 2: beta";
        QTest::newRow("out of order")
            << abcde << "CHECK: delta\nCHECK: beta"
            << "checks:2: CHECK: beta\n  not found; the search started at input line 5: epsilon";
        QTest::newRow("one line matches one directive only")
            << "alpha beta\ngamma" << "CHECK: alpha\nCHECK: beta"
            << "checks:2: CHECK: beta\n  not found; the search started at input line 2: gamma";
        QTest::newRow("nothing after the last line")
            << abcde << "CHECK: epsilon\nCHECK: alpha"
            << "checks:2: CHECK: alpha\n  not found; the input ends at the previous match";
        QTest::newRow("next is not the next line")
            << abcde << "CHECK: alpha\nCHECK-NEXT: gamma"
            << "checks:2: CHECK-NEXT: gamma\n  input line 2 does not hold it: beta";
        QTest::newRow("next after the last line")
            << abcde << "CHECK: epsilon\nCHECK-NEXT: zeta"
            << "checks:2: CHECK-NEXT: zeta\n  the input ends at the previous match";
        QTest::newRow("next without a previous match")
            << abcde << "CHECK-NEXT: alpha" << "checks:1: CHECK-NEXT: alpha\n  there is no previous match";
        QTest::newRow("not between matches, found")
            << abcde << "CHECK: alpha\nCHECK-NOT: amm\nCHECK: delta"
            << "checks:2: CHECK-NOT: amm\n  input line 3 holds it: gamma\n  (searched input lines 2 to 3)";
        QTest::newRow("not before the first match, found")
            << abcde << "CHECK-NOT: alpha\nCHECK: gamma"
            << "checks:1: CHECK-NOT: alpha\n  input line 1 holds it: alpha\n  (searched input lines 1 to 2)";
        QTest::newRow("not after the last match, found")
            << abcde << "CHECK: beta\nCHECK-NOT: eps"
            << "checks:2: CHECK-NOT: eps\n  input line 5 holds it: epsilon\n  (searched input lines 3 to 5)";
        QTest::newRow("unknown directive")
            << abcde << "CHECK: alpha\nCHECK-NXT: beta" << "checks:2: CHECK-NXT: beta\n  unknown directive";
        QTest::newRow("directive without text") << abcde << "CHECK:   " << "checks:1: CHECK:\n  the directive has no text";
        // Without a directive there is no line to name, and the check fails instead of passing
        // every input.
        QTest::newRow("no directives") << abcde << "# only a comment" << "checks: no directives";
    }
    void verify()
    {
        QFETCH(QString, input);
        QFETCH(QString, checks);
        QFETCH(QString, report);
        // A null and an empty QString compare equal, so a passing row accepts either.
        QCOMPARE(CheckLines::verify(input, checks, QStringLiteral("checks")), report);
    }

    void checkFileIsNamedInTheReport()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("program.check"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("# 主窗口\nCHECK: 主窗口\nCHECK: 消息循环\n").toUtf8());
        file.close();
        QCOMPARE(CheckLines::verifyFile(QStringLiteral("创建主窗口\n消息循环"), path), QString());
        QCOMPARE(CheckLines::verifyFile(QStringLiteral("创建主窗口"), path),
                 path + QStringLiteral(":3: CHECK: 消息循环\n  not found; the input ends at the previous match"));
        // Only the start of the message is compared; what follows it is left open.
        QVERIFY(CheckLines::verifyFile(QString(), dir.filePath(QStringLiteral("missing.check"))).startsWith(
            QStringLiteral("cannot read the check file ")));
    }
};

QTEST_GUILESS_MAIN(TestCheckLines)
#include "tst_checklines.moc"
