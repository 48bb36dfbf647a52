// The texts the MSVC build hands to its tools, as golden cases: resource script, link options and
// response file, compiler switch lists, the batch build script, the reader of "set" output and the
// switch splitter. Byte-level facts (UTF-16, CR LF) and the file-system helpers are checked here.

#include "EngineSources.h"
#include "GoldenCases.h"
#include "MsvcText.h"
#include "MsvcToolchain.h"
#include "TestFiles.h"

#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString casesDir(const QString &kind)
{
    return QStringLiteral(CASES_DIR "/msvctext/") + kind;
}

QString fixtures()
{
    return QStringLiteral(CASES_DIR "/msvctext/fixtures");
}

QMap<QString, QString> readFields(const QString &path)
{
    QMap<QString, QString> fields;
    for (const QString &line : GoldenCases::readUtf8(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            fields.insert(line.left(equals), line.mid(equals + 1));
    }
    return fields;
}

QStringList list(const QMap<QString, QString> &fields, const QString &key)
{
    return fields.value(key).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

bool flag(const QMap<QString, QString> &fields, const QString &key)
{
    return fields.value(key) == QLatin1String("1");
}

// UTF-16LE bytes after the byte-order mark as text.
QString fromUtf16(const QByteArray &bytes)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

// True when every line break of text is CR LF and the text ends with one.
bool allCrLf(const QString &text)
{
    return text.endsWith(QStringLiteral("\r\n")) && text.count(QLatin1Char('\n')) == text.count(QStringLiteral("\r\n"))
           && text.count(QLatin1Char('\r')) == text.count(QStringLiteral("\r\n"));
}

MsvcText::SwitchInputs switchInputs(const QMap<QString, QString> &fields)
{
    MsvcText::SwitchInputs inputs;
    inputs.debug = flag(fields, QStringLiteral("debug"));
    inputs.library = NQ::windowKindTraits(fields.value(QStringLiteral("backend"))).library;
    inputs.duilibInclude = fields.value(QStringLiteral("duilibInclude"));
    inputs.duilibDll = flag(fields, QStringLiteral("duilibDll"));
    inputs.wxIncludeFolders = list(fields, QStringLiteral("wx"));
    inputs.taitankFolder = fields.value(QStringLiteral("taitank"));
    QString engine = fields.value(QStringLiteral("engine"));
    if (engine.startsWith(QLatin1String("fixture:")))
        engine = EngineSources::includeFolder(fixtures() + QLatin1Char('/') + engine.mid(8));
    inputs.engineInclude = engine;
    return inputs;
}

} // namespace

class TestMsvcText : public QObject
{
    Q_OBJECT

private slots:
    void resourceScript_data() { GoldenCases::addRows(casesDir(QStringLiteral("resource")), QStringLiteral("in"), QStringLiteral("rc")); }
    void resourceScript()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QMap<QString, QString> fields = readFields(input);
        ProgramInfo info;
        info.icon = fields.value(QStringLiteral("icon"));
        info.projectName = fields.value(QStringLiteral("projectName"));
        info.productName = fields.value(QStringLiteral("productName"));
        info.fileDescription = fields.value(QStringLiteral("fileDescription"));
        info.companyName = fields.value(QStringLiteral("companyName"));
        info.copyright = fields.value(QStringLiteral("copyright"));
        info.version = fields.value(QStringLiteral("version"));
        const QByteArray bytes = MsvcText::resourceScript(info, flag(fields, QStringLiteral("iconExists")),
                                                          fields.value(QStringLiteral("manifest")) != QLatin1String("0"));
        QVERIFY(bytes.startsWith("\xFF\xFE"));
        QCOMPARE(bytes.size() % 2, 0);
        const QString text = fromUtf16(bytes);
        QVERIFY(allCrLf(text));
        COMPARE_GOLDEN(QString(text).remove(QLatin1Char('\r')), expected);
    }

    void resourceKeyFollowsEveryInput()
    {
        ProgramInfo info;
        info.projectName = QStringLiteral("Demo");
        info.version = QStringLiteral("2.1");
        QCOMPARE(MsvcText::resourceKey(info), QStringLiteral("|Demo|||||2.1.0.0|dpi_aware"));
        const QString base = MsvcText::resourceHash(info);
        QCOMPARE(base, QString::number(qHash(MsvcText::resourceKey(info).toUtf8(), 0)));
        ProgramInfo changed = info;
        changed.copyright = QStringLiteral("(c)");
        QVERIFY(MsvcText::resourceHash(changed) != base);
        changed = info;
        changed.icon = QStringLiteral("C:/missing.ico");
        QVERIFY(MsvcText::resourceHash(changed) != base);
    }

    void manifestBytes()
    {
        const QByteArray bytes = MsvcText::manifest();
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"));
        QVERIFY(allCrLf(QString::fromUtf8(bytes)));
        QVERIFY(bytes.contains("      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2, PerMonitor</dpiAwareness>\r\n"));
        QVERIFY(bytes.contains("      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>\r\n"));
        QVERIFY(bytes.endsWith("  </compatibility>\r\n</assembly>\r\n"));
    }

    void linkOptions_data() { GoldenCases::addRows(casesDir(QStringLiteral("link")), QStringLiteral("in"), QStringLiteral("out")); }
    void linkOptions()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QMap<QString, QString> fields = readFields(input);
        MsvcText::LinkInputs inputs;
        inputs.debug = flag(fields, QStringLiteral("debug"));
        inputs.platform = fields.value(QStringLiteral("platform"));
        const QString toolchain = fields.value(QStringLiteral("toolchain"));
        if (!toolchain.isEmpty())
            inputs.toolchainLibFolders = MsvcToolchain::toolchainLibraryFolders(toolchain, inputs.platform);
        inputs.extraLibraryFolders = list(fields, QStringLiteral("extra"));
        inputs.moduleLibraries = list(fields, QStringLiteral("modules"));
        inputs.duilibLibFolder = fields.value(QStringLiteral("duilib"));
        inputs.wxLibFolder = fields.value(QStringLiteral("wx"));
        const MsvcText::LinkOptions options = MsvcText::linkOptions(inputs);
        const QStringList tokens = MsvcText::linkTokens(options);
        const QByteArray rsp = MsvcText::responseFile(tokens);
        QVERIFY(allCrLf(QString::fromUtf8(rsp)));
        QCOMPARE(QString::fromUtf8(rsp).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), tokens);
        COMPARE_GOLDEN(QStringLiteral("options: ") + options.options + QStringLiteral("\nlibpaths: ") + options.toolchainLibPaths
                           + QStringLiteral("\nlink_opts.rsp:\n") + tokens.join(QLatin1Char('\n')) + QLatin1Char('\n'),
                       expected);
    }

    void switchLists_data() { GoldenCases::addRows(casesDir(QStringLiteral("switches")), QStringLiteral("in"), QStringLiteral("out")); }
    void switchLists()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const MsvcText::SwitchInputs inputs = switchInputs(readFields(input));
        QString text;
        text += QStringLiteral("single: ") + MsvcText::singleBuildSwitches(inputs).join(QLatin1Char(' ')) + QLatin1Char('\n');
        text += QStringLiteral("base:   ") + MsvcText::splitBaseSwitches(inputs).join(QLatin1Char(' ')) + QLatin1Char('\n');
        text += QStringLiteral("kit:    ") + MsvcText::splitKitSwitches(inputs).join(QLatin1Char(' ')) + QLatin1Char('\n');
        text += QStringLiteral("unit:   ") + MsvcText::splitUnitSwitches(inputs).join(QLatin1Char(' ')) + QLatin1Char('\n');
        text += QStringLiteral("pch:    ") + MsvcText::splitPchSwitches(inputs).join(QLatin1Char(' ')) + QLatin1Char('\n');
        COMPARE_GOLDEN(text, expected);
    }

    void batchScript_data() { GoldenCases::addRows(casesDir(QStringLiteral("batch")), QStringLiteral("in"), QStringLiteral("bat")); }
    void batchScript()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QMap<QString, QString> fields = readFields(input);
        MsvcText::BatchInputs in;
        in.envScript = fields.value(QStringLiteral("envScript"));
        in.vcvarsall = fields.value(QStringLiteral("vcvarsall"));
        in.outDir = fields.value(QStringLiteral("outDir"));
        in.exePath = fields.value(QStringLiteral("exe"));
        in.mainSourcePath = fields.value(QStringLiteral("main"));
        in.switches = switchInputs(fields);
        in.usePch = flag(fields, QStringLiteral("usePch"));
        in.resourcePath = fields.value(QStringLiteral("resource"));
        in.resourceUpToDate = flag(fields, QStringLiteral("resourceUpToDate"));
        in.wxLibFolder = fields.value(QStringLiteral("wxLib"));
        in.taitankSources = list(fields, QStringLiteral("taitankSources"));
        in.taitankObjects = list(fields, QStringLiteral("taitankObjects"));
        const QString engine = fields.value(QStringLiteral("engine"));
        if (!engine.isEmpty())
            in.engineRoot = fixtures() + QLatin1Char('/') + engine.mid(8);
        in.engineFromSources = flag(fields, QStringLiteral("engineFromSources"));
        in.engineLibraries = list(fields, QStringLiteral("engineLibraries"));
        QString error;
        const QString text = MsvcText::batchScript(in, &error);
        QVERIFY2(!text.isEmpty(), qPrintable(error));
        const QString bytes = QString::fromUtf8(MsvcText::batchFileBytes(text));
        QVERIFY(allCrLf(bytes));
        QString shown = text;
        shown.replace(fixtures(), QStringLiteral("$FIXTURES"));
        shown.replace(QString(fixtures()).replace(QLatin1Char('/'), QLatin1Char('\\')), QStringLiteral("$FIXTURES"));
        COMPARE_GOLDEN(shown, expected);
    }

    void batchRefusesWhatItCannotCarry_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("quote in output folder") << "outDir" << "C:/a\"b";
        QTest::newRow("line break in main source") << "main" << "C:/a\nexit /b 0";
        QTest::newRow("percent in the called script") << "envScript" << "C:/VS%PATH%/vcvars64.bat";
    }
    void batchRefusesWhatItCannotCarry()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        MsvcText::BatchInputs in;
        in.envScript = QStringLiteral("C:/VS/vcvars64.bat");
        in.outDir = QStringLiteral("C:/p");
        in.exePath = QStringLiteral("C:/p/a.exe");
        in.mainSourcePath = QStringLiteral("C:/p/main.cpp");
        if (field == QLatin1String("outDir"))
            in.outDir = value;
        else if (field == QLatin1String("main"))
            in.mainSourcePath = value;
        else
            in.envScript = value;
        QString error;
        QVERIFY(MsvcText::batchScript(in, &error).isEmpty());
        QVERIFY(error.startsWith(QStringLiteral("路径含有批处理无法安全传递的字符")));
        QVERIFY(error.contains(value));
    }

    void setOutput_data() { GoldenCases::addRows(casesDir(QStringLiteral("set")), QStringLiteral("in"), QStringLiteral("env")); }
    void setOutput()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QString lines = GoldenCases::readUtf8(input);
        const QProcessEnvironment environment = MsvcText::parseSetOutput(lines);
        // The same output with CR LF or lone CR breaks reads the same.
        QCOMPARE(MsvcText::parseSetOutput(QString(lines).replace(QLatin1Char('\n'), QStringLiteral("\r\n"))), environment);
        QCOMPARE(MsvcText::parseSetOutput(QString(lines).replace(QLatin1Char('\n'), QLatin1Char('\r'))), environment);
        QStringList keys = environment.keys();
        keys.sort();
        QString text;
        for (const QString &key : keys)
            text += key + QStringLiteral("=[") + environment.value(key) + QStringLiteral("]\n");
        COMPARE_GOLDEN(text, expected);
    }

    void splitCommandLine_data() { GoldenCases::addRows(casesDir(QStringLiteral("split")), QStringLiteral("in"), QStringLiteral("out")); }
    void splitCommandLine()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QString text;
        for (const QString &line : GoldenCases::readUtf8(input).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            text += QStringLiteral("> ") + line + QLatin1Char('\n');
            for (const QString &argument : MsvcText::splitCommandLine(line))
                text += QStringLiteral("  [") + argument + QStringLiteral("]\n");
        }
        COMPARE_GOLDEN(text, expected);
    }

    void findInPathList()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a"));
        const QString b = dir.filePath(QStringLiteral("b c"));
        TestFiles::write(b + QStringLiteral("/cl.exe"), "");
        TestFiles::write(a + QStringLiteral("/link.exe"), "");
        TestFiles::write(b + QStringLiteral("/link.exe"), "");
        const QString list = QStringLiteral(";\";  \"%1\" ;%2;").arg(b, a);
        QCOMPARE(MsvcText::findInPathList(QStringLiteral("cl.exe"), list), QDir::toNativeSeparators(b + QStringLiteral("/cl.exe")));
        QCOMPARE(MsvcText::findInPathList(QStringLiteral("link.exe"), a + QLatin1Char(';') + list),
                 QDir::toNativeSeparators(a + QStringLiteral("/link.exe")));
        QCOMPARE(MsvcText::findInPathList(QStringLiteral("rc.exe"), list), QString());
        QCOMPARE(MsvcText::findInPathList(QStringLiteral("cl.exe"), QStringLiteral("\"")), QString());
    }

    void captureCommand()
    {
        QTemporaryDir dir;
        const QString build = dir.filePath(QStringLiteral("VC/Auxiliary/Build"));
        TestFiles::write(build + QStringLiteral("/vcvars64.bat"), "");
        const QString script = build + QStringLiteral("/vcvars64.bat");
        const QString native64 = QDir::toNativeSeparators(script);
        QCOMPARE(MsvcText::captureCommand(QStringLiteral("x86"), script), QStringLiteral("call \"%1\" && set").arg(native64));
        TestFiles::write(build + QStringLiteral("/vcvarsall.bat"), "");
        const QString nativeAll = QDir::toNativeSeparators(build + QStringLiteral("/vcvarsall.bat"));
        QCOMPARE(MsvcText::captureCommand(QStringLiteral("x86"), script), QStringLiteral("call \"%1\" x86 && set").arg(nativeAll));
        QCOMPARE(MsvcText::captureCommand(QStringLiteral("x86"), build + QStringLiteral("/VCVARS64.BAT")),
                 QStringLiteral("call \"%1\" x86 && set").arg(nativeAll));
        QCOMPARE(MsvcText::captureCommand(QStringLiteral("x64"), script), QStringLiteral("call \"%1\" && set").arg(native64));
    }

    void stepLog_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("lines");
        const QString frame = QStringLiteral("──────── [框架拆分·link] ────────");
        const QString command = QStringLiteral("[框架拆分] 命令: /tc/link.exe /NOLOGO \"/OUT:C:/out dir/a.exe\" main.obj");
        QTest::newRow("silent tool") << QString() << QStringList{frame, command, QStringLiteral("[框架拆分] │ （本步无 stdout/stderr 输出）")};
        QTest::newRow("blank output is silent") << QStringLiteral(" \r\n") << QStringList{frame, command, QStringLiteral("[框架拆分] │ （本步无 stdout/stderr 输出）")};
        QTest::newRow("CR LF lines")
            << QStringLiteral("a\r\nb\r\n")
            << QStringList{frame, command, QStringLiteral("[框架拆分] │ a"), QStringLiteral("[框架拆分] │ "), QStringLiteral("[框架拆分] │ b"),
                           QStringLiteral("[框架拆分] │ "), QStringLiteral("[框架拆分] │ ")};
        QTest::newRow("notes and framework lines left out")
            << QStringLiteral("main.cpp(123): error C3861: 'NQ_X': identifier not found\n  NOTE: see x\nGenerated_Framework.cpp(1): w\n参见“a”\n尝试匹配参数列表“(int)”时\n")
            << QStringList{frame, command, QStringLiteral("[框架拆分] │ main.cpp(123): error C3861: 'NQ_X': identifier not found"),
                           QStringLiteral("[框架拆分] │ ")};
    }
    void stepLog()
    {
        QFETCH(QString, output);
        QFETCH(QStringList, lines);
        const QStringList arguments = {QStringLiteral("/NOLOGO"), QStringLiteral("/OUT:C:/out dir/a.exe"), QStringLiteral("main.obj")};
        QCOMPARE(MsvcText::stepLogLines(QStringLiteral("link"), QStringLiteral("/tc/link.exe"), arguments, output), lines);
    }

    void toolOutputDecoding()
    {
        QCOMPARE(MsvcText::decodeToolOutput(QStringLiteral("错误").toUtf8()), QStringLiteral("错误"));
        const QByteArray notUtf8("\xB4\xED\xCE\xF3");
        QCOMPARE(MsvcText::decodeToolOutput(notUtf8), QString::fromLocal8Bit(notUtf8));
    }
};

QTEST_GUILESS_MAIN(TestMsvcText)
#include "tst_msvctext.moc"
