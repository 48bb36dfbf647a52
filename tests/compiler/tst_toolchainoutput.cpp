// Tool-chain output mapped to Narvo messages: each toolchain_output/NAME.log is the output of a
// tool about toolchain_output/generated.cpp (spelled GENERATED in the log), NAME.out the reports.
// Logs named msvc_* are read as MSVC output, the others as GCC output.

#include "GoldenCases.h"
#include "ToolchainDriver.h"
#include "ToolchainOutput.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs tool output through ToolchainOutputParser and checks what it tells its reporter.
// RecordingReporter turns the callbacks into one text, so a single comparison covers the order,
// line numbers and wording of the reports. bindings() and lineMap() supply the command names and
// source lines that the parser puts into its messages. The last tests call the name decoding and
// lookup functions directly, with no parser.
const QString casesDir = QStringLiteral(CASES_DIR "/toolchain_output");

class RecordingReporter : public ToolchainReporter
{
public:
    // The blank line after each record separates it from the next; the .out files hold this exact
    // layout, so a change here changes their expected text.
    void output(const QString &line) override { records += QStringLiteral("output\n%1\n\n").arg(line); }
    void progress(int, const QString &) override {}
    void error(const QString &text, int mergedLine) override
    {
        // The text goes in last, so a "%1" inside a message is not taken for a placeholder.
        records += QStringLiteral("error %1\n%2\n\n").arg(mergedLine).arg(text);
    }
    void warning(const QString &text, int mergedLine) override
    {
        records += QStringLiteral("warning %1\n%2\n\n").arg(mergedLine).arg(text);
    }
    QString records;
};

CppBindingTable bindings()
{
    CppBindingTable table;
    addCppBinding(&table, QStringLiteral("Sleep"), QStringLiteral("延时"));
    // Bound with namespace and parameter list, so the lookups have to match shorter spellings such
    // as "SetTitle" against it.
    addCppBinding(&table, QStringLiteral("NQ::Window::SetTitle(HWND, const std::wstring&)"), QStringLiteral("置窗口标题"));
    return table;
}

// Merged line 7 comes from line 3 of b.nc.
SourceLineMap lineMap()
{
    return SourceLineMap{{7, SourceLineOrigin{QStringLiteral("b.nc"), 3}}};
}

} // namespace

class TestToolchainOutput : public QObject
{
    Q_OBJECT

private slots:
    void messages_data() { GoldenCases::addRows(casesDir, QStringLiteral("log"), QStringLiteral("out")); }
    void messages()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QString generated = casesDir + QStringLiteral("/generated.cpp");
        const CppBindingTable table = bindings();
        const SourceLineMap map = lineMap();
        RecordingReporter reporter;
        const auto dialect = QFileInfo(input).fileName().startsWith(QLatin1String("msvc_"))
                                 ? ToolchainOutputParser::Dialect::Msvc
                                 : ToolchainOutputParser::Dialect::Gcc;
        ToolchainOutputParser parser(dialect, table, generated, map, reporter);
        // The parser recognises the generated file by the path it was given, which depends on the
        // checkout, so the placeholder becomes that path here and is turned back before the
        // comparison.
        parser.feed(GoldenCases::readUtf8(input).replace(QStringLiteral("GENERATED"), generated));
        // Each log ends with a failing exit, so one without an error line also expects the generic
        // failure message.
        parser.processFinished(1);
        COMPARE_GOLDEN(reporter.records.replace(generated, QStringLiteral("GENERATED")), expected);
    }

    // A line cut between two chunks is one line; the markers are read once per build, so a
    // generated file removed after the first error still maps the second.
    void linesAcrossChunks()
    {
        QTemporaryDir dir;
        const QString generated = dir.filePath(QStringLiteral("main.cpp"));
        // A copy, because the test deletes the file and the golden cases still need the original.
        QVERIFY(QFile::copy(casesDir + QStringLiteral("/generated.cpp"), generated));
        const CppBindingTable table = bindings();
        const SourceLineMap map = lineMap();
        RecordingReporter reporter;
        ToolchainOutputParser parser(ToolchainOutputParser::Dialect::Gcc, table, generated, map, reporter);
        // Cut inside the word "declared" and without a newline, so nothing may be reported yet.
        parser.feed(generated + QStringLiteral(":12:5: error: 'abc' was not dec"));
        QVERIFY(reporter.records.isEmpty());
        // The newline completes the first error, which makes the parser read the markers while the
        // file still exists. The second line starts here too, cut five characters into its path.
        parser.feed(QStringLiteral("lared in this scope\n") + generated.left(5));
        QVERIFY(QFile::remove(generated));
        // No newline ends this line, so processFinished has to deliver it.
        parser.feed(generated.mid(5) + QStringLiteral(":5:1: error: 'def' was not declared in this scope"));
        parser.processFinished(1);
        QCOMPARE(reporter.records,
                 QStringLiteral("error 7\n编译报错（第 3 行）：标识符“abc”未声明\n  提示：请检查拼写或是否已声明\n\n"
                                "error 2\n编译报错（第 2 行）：标识符“def”未声明\n  提示：请检查拼写或是否已声明\n\n"));
    }

    // Only an exit without any error line gets the generic message.
    void processEnd()
    {
        const CppBindingTable table;
        const SourceLineMap map;
        RecordingReporter quiet;
        ToolchainOutputParser parser(ToolchainOutputParser::Dialect::Gcc, table, QString(), map, quiet);
        parser.processFinished(0);
        QVERIFY(quiet.records.isEmpty());
        parser.processFinished(3);
        QCOMPARE(quiet.records, QStringLiteral("error 0\n编译失败：工具链进程异常结束（退出码 3）。请检查工程与编译环境后重试。\n\n"));
        QCOMPARE(parser.errorCount(), 1);
    }

    void decodeUnicodeEscapes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("two groups") << QStringLiteral("_u53e5_u67c4") << QStringLiteral("句柄");
        // Extra leading underscores are dropped.
        QTest::newRow("three underscores") << QStringLiteral("___u53e5") << QStringLiteral("句");
        QTest::newRow("short form") << QStringLiteral("u53e5u67c4") << QStringLiteral("句柄");
        // An empty result means the name is not made up entirely of four-digit groups; nothing is
        // decoded in part.
        QTest::newRow("too few digits") << QStringLiteral("_u53e") << QString();
        QTest::newRow("letters after") << QStringLiteral("_u53e5x") << QString();
        QTest::newRow("letters before") << QStringLiteral("ab_u53e5") << QString();
        QTest::newRow("not hexadecimal") << QStringLiteral("_u53g5") << QString();
        QTest::newRow("underscores only") << QStringLiteral("___") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void decodeUnicodeEscapes()
    {
        QFETCH(QString, name);
        QFETCH(QString, decoded);
        // The "::" is needed because this slot hides the free function of the same name.
        QCOMPARE(::decodeUnicodeEscapes(name), decoded);
    }

    void symbolsToCommands()
    {
        const CppBindingTable table = bindings();
        // The address sign, template arguments, call arguments and semicolon must not prevent the
        // match.
        QCOMPARE(lookupCommandName(table, QStringLiteral("&NQ::Window::SetTitle<int>(1);")), QStringLiteral("置窗口标题"));
        QCOMPARE(lookupCommandName(table, QStringLiteral("SetTitle")), QStringLiteral("置窗口标题"));
        // A name that only ends like a command's C++ name is no command's.
        QCOMPARE(lookupCommandName(table, QStringLiteral("Title")), QString());
        // "Sleep" ends in this letter, so matching by ending alone would wrongly find 延时.
        QCOMPARE(lookupCommandName(table, QStringLiteral("p")), QString());
        QCOMPARE(lookupCommandName(table, QStringLiteral("Unbound")), QString());
        QCOMPARE(commandNameInLine(table, QStringLiteral("call to \"Sleep\" failed")), QStringLiteral("延时"));
        // The strict search wants the name directly inside the quotes; only the loose one below
        // accepts blanks around it.
        QCOMPARE(commandNameInLine(table, QStringLiteral("call to \" Sleep \"")), QString());
        QCOMPARE(commandNameInLineLoose(table, QStringLiteral("call to \" Sleep \"")), QStringLiteral("延时"));
    }
};

QTEST_GUILESS_MAIN(TestToolchainOutput)
#include "tst_toolchainoutput.moc"
