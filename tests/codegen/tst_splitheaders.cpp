// The headers of the split build as text transforms. split/*.case names one transform and its
// input texts; split/*.out is what it gives. The declaration header's fixed fallback tail is
// checked here on its own, so the cases show only what their input made.

#include "FrameworkDeclHeader.h"
#include "FrameworkGuaranteeHeader.h"
#include "GoldenCases.h"

#include <QtTest>

#include <functional>

namespace {

const QString fallbackMarker = QStringLiteral("\n// ----- 运行时符号声明（后备） -----\n");

// "call: NAME" and then "--- SECTION" lines, each section running to the next; the text of a
// section keeps its final line break.
struct Case
{
    QString call;
    QMap<QString, QString> sections;
};

Case readCase(const QString &text)
{
    Case parsed;
    QString current;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.startsWith(QLatin1String("call: "))) {
            parsed.call = line.mid(6).trimmed();
        } else if (line.startsWith(QLatin1String("--- "))) {
            current = line.mid(4).trimmed();
            parsed.sections.insert(current, QString());
        } else if (!current.isEmpty() && (i + 1 < lines.size() || !line.isEmpty())) {
            parsed.sections[current] += line + QLatin1Char('\n');
        }
    }
    return parsed;
}

QString declarationPart(const QString &header)
{
    const int at = header.indexOf(fallbackMarker);
    return at < 0 ? header : header.left(at);
}

using Transform = std::function<QString(const QMap<QString, QString> &)>;

const QMap<QString, Transform> &transforms()
{
    static const QMap<QString, Transform> table{
        {QStringLiteral("decl"), [](const auto &s) { return declarationPart(buildFrameworkDeclHeader(s.value("E"))); }},
        {QStringLiteral("guarantee"), [](const auto &s) { return buildControlsGuaranteeHeader(s.value("W")); }},
        {QStringLiteral("handles"),
         [](const auto &s) {
             QString d = s.value("D");
             appendControlHandleDeclarations(d, s.value("E"), s.value("F"));
             return d;
         }},
        {QStringLiteral("hwnd"),
         [](const auto &s) {
             QString d = s.value("D");
             appendReferencedHwndExterns(d, s.value("W"), s.value("M"));
             return d;
         }},
        {QStringLiteral("user"),
         [](const auto &s) {
             QString d = s.value("D");
             appendUserDeclarations(d, s.value("E"));
             return d;
         }},
        {QStringLiteral("prototypes"),
         [](const auto &s) {
             QString d = s.value("D");
             appendUserFunctionPrototypes(d, s.value("M"));
             appendPrototypeLines(d, s.value("Pr"));
             return d;
         }},
        {QStringLiteral("runtime"),
         [](const auto &s) {
             QString d = s.value("D");
             ensureRuntimeDeclarations(d, s.value("M"), s.value("E"), s.value("X"));
             return d;
         }},
        {QStringLiteral("reach"), [](const auto &s) { return reachedDeclarations(s.value("H"), s.value("U")); }},
        {QStringLiteral("cleanup"),
         [](const auto &s) {
             QString d = s.value("D");
             stripControlIdDefines(d);
             dedupeExternHwndLines(d);
             return d;
         }},
    };
    return table;
}

} // namespace

class TestSplitHeaders : public QObject
{
    Q_OBJECT

private slots:
    void cases_data() { GoldenCases::addRows(QStringLiteral(CASES_DIR "/split"), QStringLiteral("case"), QStringLiteral("out")); }
    void cases()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const Case parsed = readCase(GoldenCases::readUtf8(input));
        QVERIFY2(transforms().contains(parsed.call), qPrintable(QStringLiteral("unknown call ") + parsed.call));
        COMPARE_GOLDEN(transforms().value(parsed.call)(parsed.sections), expected);
    }

    void byteOrderMarkIsDropped()
    {
        const QString text = QStringLiteral("#include <windows.h>\nint f(int a) { return a; }\nHWND hwnd_ok = NULL;\n");
        QCOMPARE(buildFrameworkDeclHeader(QChar(0xFEFF) + text), buildFrameworkDeclHeader(text));
        QCOMPARE(buildControlsGuaranteeHeader(QChar(0xFEFF) + text), buildControlsGuaranteeHeader(text));
    }

    // The value types are defined once per unit, by the same text: the framework's own
    // definition when it has one, else the runtime's, with its literals as they are.
    void valueTypesAreDefinedOnce()
    {
        const QString own = buildFrameworkDeclHeader(
            QStringLiteral("struct NQ_Any {\n    long long intVal;\n    long long toInt() const { return intVal; }\n};\n"));
        QCOMPARE(own.count(QStringLiteral("struct NQ_Any {")), 1);
        QVERIFY(own.contains(QStringLiteral("long long toInt() const { return intVal; }")));
        QVERIFY(!own.contains(QStringLiteral("__NQ_EMBEDDED_RUNTIME_TYPES_BEGIN__")));

        const QString fallback = buildFrameworkDeclHeader(QStringLiteral("void f() {}\n"));
        const int begin = fallback.indexOf(QStringLiteral("// __NQ_EMBEDDED_RUNTIME_TYPES_BEGIN__"));
        const int end = fallback.indexOf(QStringLiteral("// __NQ_EMBEDDED_RUNTIME_TYPES_END__"));
        QVERIFY(begin > 0 && end > begin);
        const QString block = fallback.mid(begin, end - begin);
        QCOMPARE(block.count(QStringLiteral("struct NQ_Any {")), 1);
        QVERIFY(block.contains(QStringLiteral("long long intVal;")));
        QVERIFY(block.contains(QStringLiteral("struct NQ_ByteArray {")));
        QVERIFY(block.contains(QStringLiteral("L\"%.15g\"")));
    }

    // A fallback declaration stands in only for what the framework does not declare: a second
    // declaration with other defaults or another return type would not compile.
    void fallbacksOnlyForWhatIsMissing()
    {
        const QString header = buildFrameworkDeclHeader(QStringLiteral(
            "long long NQ_FileSize(const std::wstring& path) { return 0; }\n"
            "std::wstring NQ_ReadFile(const std::wstring& path, int encoding = 65001) { return L\"x\"; }\n"));
        QCOMPARE(header.count(QRegularExpression(QStringLiteral("\\bNQ_FileSize\\s*\\("))), 1);
        QCOMPARE(header.count(QRegularExpression(QStringLiteral("\\bNQ_ReadFile\\s*\\("))), 1);
        QVERIFY(header.contains(QStringLiteral("extern HINSTANCE g_hInstance;\n")));
        QVERIFY(header.contains(QStringLiteral("bool NQ_FileExists(const std::wstring&);\n")));
        // The defaults of the tail keep their texts.
        QVERIFY(header.contains(QStringLiteral("const std::wstring& defaultValue = L\"\");")));
        QVERIFY(header.contains(QStringLiteral("long long NQ_FileSize(const std::wstring& path);")));
    }

    // Printing in the main unit is the runtime's own: the header declares output, and defines
    // no NQ_Print of its own that would join values otherwise than the runtime.
    void printBlockDefinesNothing()
    {
        QString d;
        appendUserDeclarations(d, QString());
        const int at = d.indexOf(QStringLiteral("// __NQ_IDE_PRINT_ARRAY_DECL__"));
        QVERIFY(at >= 0);
        const QString block = d.mid(at);
        QVERIFY(block.contains(QStringLiteral("void NQ_Print(const std::wstring&);")));
        QVERIFY(!block.contains(QLatin1Char('{')));
        QVERIFY(!block.contains(QStringLiteral("template")));

        QString declared = QStringLiteral("void NQ_Print(const std::wstring& msg);\n");
        appendUserDeclarations(declared, QString());
        QCOMPARE(declared.count(QStringLiteral("NQ_Print(")), 1);
    }
};

QTEST_GUILESS_MAIN(TestSplitHeaders)
#include "tst_splitheaders.moc"
