/*
 * Checks how a diagnostic about a line of a merged text is moved to the file and line it came
 * from, and how a diagnostic is written as JSON. Each data row pairs a record with the file, line,
 * text and body expected after the move, and one slot sends the rows through the same two-entry
 * line map. The JSON form is checked apart, on a record filled in by hand.
 */
#include "SourceLineMap.h"

#include <QtTest>

// A record about a line of a merged text is told in its file's terms from what the record knows:
// the number its text writes at its prefix changes, nothing else of the text does.
class TestDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    void placedInItsFile_data()
    {
        QTest::addColumn<Diagnostic>("record");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("body");

        // The message quotes the same 第 12 行 that the prefix writes, so replacing the number
        // across the whole text would change the quotation too and fail the row.
        const QString quoting = QStringLiteral("当前 token: \"第 12 行\"");
        QTest::newRow("spaced prefix") << Diagnostic::atLine(12, quoting) << QStringLiteral("/p/b.nc") << 3
                                       << QStringLiteral("第 3 行：") + quoting << quoting;
        QTest::newRow("compact prefix") << Diagnostic::atLineCompact(12, QStringLiteral("替换() 缺少参数：第2个参数"))
                                        << QStringLiteral("/p/b.nc") << 3 << QStringLiteral("第3行 替换() 缺少参数：第2个参数")
                                        << QStringLiteral("替换() 缺少参数：第2个参数");
        // The 2 matches the length of the ": " after the number, which is why the expected body
        // starts at x.
        QTest::newRow("English prefix")
            << Diagnostic::numbered(QStringLiteral("Line "), 12, QStringLiteral(": x (near '第 12 行')"), 2)
            << QStringLiteral("/p/b.nc") << 3 << QStringLiteral("Line 3: x (near '第 12 行')") << QStringLiteral("x (near '第 12 行')");
        QTest::newRow("no prefix: the text stays, even where it names the line")
            << Diagnostic::plain(QStringLiteral("错误: 事件函数“第12行.创建完毕”引用的窗口“第12行”在项目中不存在。"), 12)
            << QStringLiteral("/p/b.nc") << 3 << QStringLiteral("错误: 事件函数“第12行.创建完毕”引用的窗口“第12行”在项目中不存在。")
            << QStringLiteral("错误: 事件函数“第12行.创建完毕”引用的窗口“第12行”在项目中不存在。");
        QTest::newRow("a line the map does not know: the main file, as it is")
            << Diagnostic::atLine(40, QStringLiteral("x")) << QStringLiteral("/p/main.nc") << 40 << QStringLiteral("第 40 行：x")
            << QStringLiteral("x");
        QTest::newRow("no line") << Diagnostic::plain(QStringLiteral("无法创建C++文件")) << QStringLiteral("/p/main.nc") << 0
                                 << QStringLiteral("无法创建C++文件") << QStringLiteral("无法创建C++文件");
    }
    void placedInItsFile()
    {
        QFETCH(Diagnostic, record);
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(QString, body);

        SourceLineMap lineMap;
        lineMap.insert(12, SourceLineOrigin{QStringLiteral("/p/b.nc"), 3});
        lineMap.insert(13, SourceLineOrigin{QStringLiteral("/p/b.nc"), 4});
        // The leading :: reaches the free function; without it the name would find this slot,
        // which takes no arguments.
        const Diagnostic placed = ::placedInItsFile(record, lineMap, QStringLiteral("/p/main.nc"));
        QCOMPARE(placed.file, file);
        QCOMPARE(placed.line, line);
        QCOMPARE(placed.text, text);
        QCOMPARE(placed.body(), body);
        QCOMPARE(placed.severity, record.severity);
        // Told again at another line, the record still knows where its number stands.
        if (record.numberLength > 0) {
            // The first move shortened the number from two digits to one in most prefixed rows,
            // and 1234 lengthens it again. A stale numberAt, numberLength or body start would show
            // here.
            const Diagnostic again = placed.placedAt(file, 1234);
            QCOMPARE(again.text.mid(again.numberAt, again.numberLength), QStringLiteral("1234"));
            QCOMPARE(again.body(), body);
        }
    }

    void json()
    {
        Diagnostic warning = Diagnostic::atLine(2, QStringLiteral("变量 \"甲\" 已声明但未使用"), Diagnostic::Warning);
        warning.file = QStringLiteral("/p/main.nc");
        warning.column = 5;
        // Compared as text, so key order, missing blanks and the escaped quotes around 甲 all
        // count.
        QCOMPARE(diagnosticJson(warning),
                 QStringLiteral("{\"severity\":\"warning\",\"file\":\"/p/main.nc\",\"line\":2,\"column\":5,"
                                "\"text\":\"第 2 行：变量 \\\"甲\\\" 已声明但未使用\"}"));
    }
};

QTEST_GUILESS_MAIN(TestDiagnostics)
#include "tst_diagnostics.moc"
