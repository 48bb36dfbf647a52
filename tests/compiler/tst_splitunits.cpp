// The cut of a program into the units of the split build, the precompiled header's files, and
// the bounded object cache of the MinGW split build.

#include "FrameworkDeclHeader.h"
#include "ObjectCache.h"
#include "SplitUnits.h"
#include "TestFiles.h"

#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <cstring>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A leading preprocessor block of exactly `length` characters (line feeds included), then code.
QString programWithPrefix(int length)
{
    QString prefix = QStringLiteral("#include <windows.h>\n");
    while (prefix.size() + 11 + 10 <= length)
        prefix += QStringLiteral("// comment\n");
    prefix += QStringLiteral("#define X%1\n").arg(QString(length - prefix.size() - 10, QLatin1Char('x')));
    return prefix + QStringLiteral("int main() { return 0; }\n");
}

} // namespace

class TestSplitUnits : public QObject
{
    Q_OBJECT

private slots:
    void cutsAtTheEntryAndTheControlBlock()
    {
        const QString program = QStringLiteral(
            "#include <windows.h>\nint a = 1;\n// NQ_IDE_CREATECONTROLS_BEGIN\nvoid CreateControls(HWND hwnd) {\n"
            "    a = 2;\n}\n// NQ_IDE_CREATECONTROLS_END\n\r\nvoid after() {}\n"
            "int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {\n    return 0;\n}\n");
        const SplitProgram cut = cutSplitProgram(program);
        QVERIFY(cut.split);
        QVERIFY(cut.framework.endsWith(QStringLiteral("void after() {}\n")));
        QVERIFY(cut.main.startsWith(QStringLiteral("int WINAPI wWinMain(")));
        QCOMPARE(cut.framework + cut.main, program);
        QCOMPARE(cut.controls, QStringLiteral("void CreateControls(HWND hwnd) {\n    a = 2;\n}"));
        QCOMPARE(cut.core, QStringLiteral("#include <windows.h>\nint a = 1;\nvoid after() {}\n"));
    }

    void cutsNothingItCannot_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("split");
        QTest::newRow("entry on the first line")
            << QStringLiteral("int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {\n}\n") << false;
        QTest::newRow("nothing after the entry line")
            << QStringLiteral("int a;\nint WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {}") << false;
        QTest::newRow("no entry") << QStringLiteral("int a;\nint main() {}\n") << false;
        QTest::newRow("no control markers")
            << QStringLiteral("int a;\nint WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {\n}\n") << true;
    }
    void cutsNothingItCannot()
    {
        QFETCH(QString, program);
        QFETCH(bool, split);
        const SplitProgram cut = cutSplitProgram(program);
        QCOMPARE(cut.split, split);
        QVERIFY(cut.controls.isEmpty());
        if (split)
            QCOMPARE(cut.core, cut.framework);
    }

    // The main unit opens with the header include and the split marker, and declares the user's
    // functions it calls (a function added elsewhere leaves it as it was); the controls unit is
    // only there with a control block.
    void unitFiles()
    {
        const SplitProgram cut = cutSplitProgram(QStringLiteral(
            "#include <windows.h>\nint a;\nint WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {\n    f();\n}\n"));
        const SplitFiles withHeader =
            splitFiles(cut, QString(), QString(), QStringLiteral("void g();\nvoid f();\nint ff(int n);"), 21);
        QVERIFY(withHeader.mainUnit.startsWith(QStringLiteral("#include \"pch.h\"\n\n// NQ_IDE_FRAMEWORK_SPLIT_V1\n")));
        QVERIFY2(withHeader.mainUnit.contains(
                     QStringLiteral("// NQ_IDE_USER_FUNC_DECL_FALLBACK_BEGIN\nvoid f();\n// NQ_IDE_USER_FUNC_DECL_FALLBACK_END\n")),
                 qPrintable(withHeader.mainUnit));
        QVERIFY(!splitFiles(cut, QString(), QString(), QStringLiteral("\nvoid g();\n\n"), 21).mainUnit.contains(
            QStringLiteral("FALLBACK_BEGIN")));
        QCOMPARE(withHeader.frameworkUnit, QStringLiteral("#include \"pch.h\"\n\nint a;\n"));
        QVERIFY(withHeader.controlsUnit.isEmpty());
        QCOMPARE(unitHash(withHeader.controlsUnit), QString::number(qHash(QByteArray("\xEF\xBB\xBF"), 0)));

        const SplitFiles plain = splitFiles(cut, QStringLiteral("#define IDC_CTRL_0 1001\n"), QStringLiteral("int f();\n"),
                                            QString(), 0);
        QVERIFY(plain.mainUnit.startsWith(QStringLiteral("// NQ_IDE_FRAMEWORK_SPLIT_V1\n#include \"generated_framework_decl.h\"")));
        QVERIFY(!plain.mainUnit.contains(QStringLiteral("FALLBACK_BEGIN")));
        QCOMPARE(plain.frameworkUnit, cut.core);
        QCOMPARE(plain.guaranteeHeader, QStringLiteral("#pragma once\n#define IDC_CTRL_0 1001\n"));
        QCOMPARE(plain.declHeader,
                 QStringLiteral("#pragma once\n#include \"generated_framework_guarantee.h\"\nint f();\n"));
    }

    // The framework header is "pch.h" with the system headers of the declaration headers, for
    // every program that has them; the main, control and user units skip their own "pch.h" once
    // it was forced ahead and read their declaration headers, each line keeping its number.
    void frameworkHeaderGuardsTheUnitsIncludes()
    {
        const SplitProgram cut = cutSplitProgram(QStringLiteral(
            "#include <windows.h>\nint a;\n// NQ_IDE_CREATECONTROLS_BEGIN\nvoid CreateControls(HWND hwnd) {\n}\n"
            "// NQ_IDE_CREATECONTROLS_END\n\n// User-defined functions\nvoid g() {}\n"
            "int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {\n}\n"));
        const QString decl = QStringLiteral("#include <gdiplus.h>\n#include \"local.h\"\nint f();\n#include <zlib.h>\n");
        SplitFiles plain = splitFiles(cut, QString(), decl, QString(), 21);
        addRuntimeCut(&plain, cut, 21);
        QVERIFY(!plain.userUnit.isEmpty());
        SplitFiles files = plain;
        addFrameworkHeader(&files, 21);
        QCOMPARE(files.frameworkHeader, QStringLiteral("#include \"pch.h\"\n#include <gdiplus.h>\n#include <zlib.h>\n"
                                                       "#define NQ_FRAMEWORK_PCH 1\n"));
        const QString guard = QStringLiteral("#ifndef NQ_FRAMEWORK_PCH\n#include \"pch.h\"\n#endif\n");
        QVERIFY(files.mainUnit.startsWith(guard + QStringLiteral("// NQ_IDE_FRAMEWORK_SPLIT_V1\n#include \"generated_framework_decl.h\"\n")));
        QCOMPARE(files.controlsUnit, guard + QStringLiteral("#include \"generated_framework_decl.h\"\n") + cut.controls);
        QCOMPARE(files.userUnit, guard + QStringLiteral("#include \"generated_framework_runtime_decl.h\"\n") + cut.user);
        QVERIFY(files.mainUnit.endsWith(cut.main));
        QCOMPARE(files.mainUnit.count(QLatin1Char('\n')), plain.mainUnit.count(QLatin1Char('\n')));
        QCOMPARE(files.controlsUnit.count(QLatin1Char('\n')), plain.controlsUnit.count(QLatin1Char('\n')));
        QCOMPARE(files.userUnit.count(QLatin1Char('\n')), plain.userUnit.count(QLatin1Char('\n')));

        // Without "pch.h" there is nothing to stand for.
        SplitFiles bare = splitFiles(cut, QString(), decl, QString(), 0);
        const SplitFiles before = bare;
        addFrameworkHeader(&bare, 0);
        QVERIFY(bare.frameworkHeader.isEmpty());
        QCOMPARE(bare.mainUnit, before.mainUnit);
    }

    // The lean header is "pch.h" and the declaration headers' system headers without those only
    // the runtime's own code names; the GDI+ classes the declarations point to are declared. The
    // declaration headers skip their system includes where either header was forced ahead.
    void leanHeaderLeavesOutTheRuntimesOwnHeaders()
    {
        const SplitProgram cut = cutSplitProgram(QStringLiteral(
            "#define UNICODE\n#include <windows.h>\n#include <shlobj.h>\n#include <regex>\nint a;\n"
            "// User-defined functions\nvoid g() {}\nint WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {\n}\n"));
        const int prefix = int(std::strlen("#define UNICODE\n#include <windows.h>\n#include <shlobj.h>\n#include <regex>\n"));
        const QString decl = QStringLiteral("#include <gdiplus.h>\n#include \"local.h\"\n  #include <zlib.h>\n"
                                            "Gdiplus::Bitmap* LoadBitmap2();\nGdiplus::Status Draw(Gdiplus::Image *image);\n");
        SplitFiles files = splitFiles(cut, QString(), decl, QString(), prefix);
        addFrameworkHeader(&files, prefix);
        addLeanFrameworkHeader(&files, cut.framework.left(prefix));
        QCOMPARE(files.leanHeader, QStringLiteral("#define _GLIBCXX_BITS_SPECFUN_H 1\n#define UNICODE\n#include <windows.h>\n"
                                                  "#include <zlib.h>\nnamespace Gdiplus { class Bitmap; class Image; }\n"
                                                  "#define NQ_FRAMEWORK_PCH 1\n"));
        // Declarations that name a regular expression keep its header.
        SplitFiles matching = splitFiles(cut, QString(), decl + QStringLiteral("bool Match(const std::wregex &r);\n"), QString(), prefix);
        addFrameworkHeader(&matching, prefix);
        addLeanFrameworkHeader(&matching, cut.framework.left(prefix));
        QVERIFY(matching.leanHeader.contains(QStringLiteral("\n#include <regex>\n")));
        QCOMPARE(files.declHeader, QStringLiteral("#pragma once\n#include \"generated_framework_guarantee.h\"\n"
                                                  "#ifndef NQ_FRAMEWORK_PCH\n#include <gdiplus.h>\n#endif\n#include \"local.h\"\n"
                                                  "#ifndef NQ_FRAMEWORK_PCH\n  #include <zlib.h>\n#endif\n"
                                                  "Gdiplus::Bitmap* LoadBitmap2();\nGdiplus::Status Draw(Gdiplus::Image *image);\n"));

        // Without the framework header there is no lean one.
        SplitFiles bare = splitFiles(cut, QString(), decl, QString(), 0);
        addFrameworkHeader(&bare, 0);
        addLeanFrameworkHeader(&bare, QString());
        QVERIFY(bare.leanHeader.isEmpty());
        QVERIFY(bare.declHeader.contains(QStringLiteral("\n#include <gdiplus.h>\n")));
    }

    // Which units read the lean header: not those that name what it leaves out.
    void unitsThatNameWhatTheLeanHeaderLacksReadTheFullOne()
    {
        const struct
        {
            const char *unit;
            bool lean;
        } cases[] = {{"void f() { NQ_Print(L\"x\"); }", true},
                     {"Gdiplus::Graphics g(hdc);", false},
                     {"std::wregex r(L\"a+\");", false},
                     {"if (std::regex_match(s, r)) {}", false},
                     {"std::wcout << L\"x\";", false},
                     {"std::wostream &o = out;", false},
                     {"int regex_count = 0; std::wstring coutText;", true}};
        for (const auto &c : cases)
            QVERIFY2(readsLeanHeader(QString::fromUtf8(c.unit)) == c.lean, c.unit);
    }

    // The main unit's fallback declarations stand in only for names the headers lack: a label
    // window's framework registers its class by a function that returns the class name, and a
    // second declaration of another type would stop the main unit.
    void fallbackDeclarationsYieldToTheHeaders()
    {
        const SplitProgram cut = cutSplitProgram(QStringLiteral(
            "#include <windows.h>\nint a;\nint WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {\n}\n"));
        const QString label = QStringLiteral("static const wchar_t* NQ_RegisterOwnerDrawLabelClass() {\n    return L\"\";\n}\n");
        const SplitFiles labelled = splitFiles(cut, QString(), label, QString(), 0);
        QVERIFY(!labelled.mainUnit.contains(QStringLiteral("NQ_RegisterOwnerDrawLabelClass")));
        QVERIFY(labelled.mainUnit.contains(QStringLiteral("extern void NQ_RegisterTabPanelClass();\n")));
        const SplitFiles plain = splitFiles(cut, QString(), QStringLiteral("int f();\n"), QString(), 0);
        for (const char *name : {"__NQ_InitGlobalVariables", "NQ_InitGdiPlus", "NQ_RegisterOwnerDrawLabelClass",
                                 "NQ_RegisterTabPanelClass", "WndProc"})
            QVERIFY2(plain.mainUnit.contains(QLatin1String(name)), name);
        // A name the guarantee header declares counts as well.
        const SplitFiles guaranteed = splitFiles(cut, QStringLiteral("LRESULT CALLBACK WndProc(HWND, UINT, WPARAM, LPARAM);\n"),
                                                 QString(), QString(), 0);
        QVERIFY(!guaranteed.mainUnit.contains(QStringLiteral("WndProc(HWND hwnd")));
    }

    // The runtime is cut from the user's part of the framework only where no state would get a
    // second copy: the user's part may use what the runtime part declares, and the static
    // functions that keep no state, but not a static variable or what reaches one.
    void runtimeCut_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("possible");
        QTest::addColumn<QStringList>("declared");
        QTest::addColumn<QStringList>("leftOut");
        const QString user = QStringLiteral("// User-defined functions\nvoid f() { %1; }\n");
        QTest::newRow("plain functions and globals")
            << QStringLiteral("int g_count = 0;\nvoid NQ_Print(const std::wstring& s) {\n    g_count++;\n}\n")
            << user.arg(QStringLiteral("NQ_Print(L\"x\"); g_count = 1")) << true
            << QStringList{QStringLiteral("extern int g_count;"), QStringLiteral("void NQ_Print(const std::wstring& s);")}
            << QStringList{QStringLiteral("g_count++")};
        QTest::newRow("a stateless static function is copied")
            << QStringLiteral("static int twice(int x) {\n    return 2 * x;\n}\n") << user.arg(QStringLiteral("twice(1)"))
            << true << QStringList{QStringLiteral("static int twice(int x) {")} << QStringList();
        QTest::newRow("state the user's part does not reach is left out")
            << QStringLiteral("static bool g_ready = false;\nstatic void ready() {\n    g_ready = true;\n}\n"
                              "static int twice(int x) {\n    return 2 * x;\n}\n")
            << user.arg(QStringLiteral("twice(1)")) << true << QStringList{QStringLiteral("static int twice")}
            << QStringList{QStringLiteral("g_ready"), QStringLiteral("ready()")};
        QTest::newRow("a static variable named by the user's part")
            << QStringLiteral("static bool g_ready = false;\n") << user.arg(QStringLiteral("g_ready = true")) << false
            << QStringList() << QStringList();
        QTest::newRow("a static function that reaches state")
            << QStringLiteral("static std::vector<int> g_blocks;\nstatic int used() {\n    return (int)g_blocks.size();\n}\n"
                              "inline int usedTwice() {\n    return 2 * used();\n}\n")
            << user.arg(QStringLiteral("usedTwice()")) << false << QStringList() << QStringList();
        QTest::newRow("a static local")
            << QStringLiteral("static int next() {\n    static int n = 0;\n    return ++n;\n}\n")
            << user.arg(QStringLiteral("next()")) << false << QStringList() << QStringList();
        QTest::newRow("an inline function behind an attribute is copied")
            << QStringLiteral("[[noreturn]] inline void fault(int line) {\n    ExitProcess(line);\n}\n")
            << user.arg(QStringLiteral("fault(3)")) << true
            << QStringList{QStringLiteral("[[noreturn]] inline void fault(int line) {\n    ExitProcess(line);\n}")}
            << QStringList();
        QTest::newRow("constants are no state")
            << QStringLiteral("static const int NQ_LIMIT = 3;\nconst int NQ_OTHER = 4;\n")
            << user.arg(QStringLiteral("NQ_LIMIT + NQ_OTHER")) << true
            << QStringList{QStringLiteral("static const int NQ_LIMIT = 3;"), QStringLiteral("const int NQ_OTHER = 4;")}
            << QStringList();
        QTest::newRow("an anonymous namespace")
            << QStringLiteral("namespace {\nint hidden = 0;\n}\n") << user.arg(QStringLiteral("1")) << false
            << QStringList() << QStringList();
    }

    void runtimeCut()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, user);
        QFETCH(bool, possible);
        QFETCH(QStringList, declared);
        QFETCH(QStringList, leftOut);
        const QString program = QStringLiteral("#include <windows.h>\n") + runtime + user
                                + QStringLiteral("int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {\n}\n");
        const SplitProgram cut = cutSplitProgram(program);
        QCOMPARE(cut.runtime + cut.user, cut.core);
        QVERIFY(cut.user.startsWith(QStringLiteral("// User-defined functions\n")));
        SplitFiles files = splitFiles(cut, QString(), QString(), QString(), 21);
        addRuntimeCut(&files, cut, 21);
        QCOMPARE(!files.runtimeUnit.isEmpty(), possible);
        if (!possible)
            return;
        QCOMPARE(files.runtimeUnit, QStringLiteral("#include \"pch.h\"\n\n") + runtime);
        QCOMPARE(files.userUnit, QStringLiteral("#include \"pch.h\"\n\n#include \"generated_framework_runtime_decl.h\"\n\n")
                                     + user);
        for (const QString &text : declared)
            QVERIFY2(files.runtimeHeader.contains(text), qPrintable(files.runtimeHeader));
        for (const QString &text : leftOut)
            QVERIFY2(!files.runtimeHeader.contains(text), qPrintable(files.runtimeHeader));
    }

    // The user's functions are cut after functions whose signature says so, once a chunk is long
    // enough: nothing is lost or moved, the head comes first, an edit of one function changes its
    // chunk alone, and text that is not all definitions at its end is not cut.
    void userFunctionsAreCutIntoChunks()
    {
        const QString head = QStringLiteral("#define IDC_CTRL_0 1001\n// User-defined functions\n"
                                            "void __NQ_InitGlobalVariables() {\n}\n\n"
                                            "// User function forward declarations\nint f0(int n);\n\n");
        const auto function = [](int i, const QString &body) {
            return QStringLiteral("int f%1(int n) {\n// DEBUG: Generated function\n    return n + %2;\n}\n\n").arg(i).arg(body);
        };
        QString text = head;
        for (int i = 0; i < 60; ++i)
            text += function(i, QString::number(i));
        QString cutHead;
        const QStringList chunks = cutUserFunctions(text, 200, &cutHead);
        QVERIFY2(chunks.size() > 3, qPrintable(QString::number(chunks.size())));
        QCOMPARE(chunks.join(QString()), text);
        QCOMPARE(cutHead, head.left(head.lastIndexOf(QStringLiteral("\n\n")) + 1));
        QVERIFY(chunks.first().startsWith(head));
        for (const QString &chunk : chunks.mid(1))
            QVERIFY2(chunk.trimmed().startsWith(QStringLiteral("int f")) && chunk.trimmed().endsWith(QLatin1Char('}')),
                     qPrintable(chunk));

        QString edited = text;
        edited.replace(QStringLiteral("return n + 30;"), QStringLiteral("return n - 30;"));
        QString editedHead;
        const QStringList after = cutUserFunctions(edited, 200, &editedHead);
        QCOMPARE(after.size(), chunks.size());
        int changed = 0;
        for (int i = 0; i < chunks.size(); ++i)
            changed += chunks.at(i) != after.at(i) ? 1 : 0;
        QCOMPARE(changed, 1);

        // The methods of a user class are defined inline after the globals: every chunk that calls
        // one needs its definition, so they stay in the head every chunk reads.
        QString withMethods = head;
        for (int i = 0; i < 20; ++i)
            withMethods += QStringLiteral("inline int S::m%1(int n) {\n    return n;\n}\n\n").arg(i);
        const int methodsEnd = withMethods.size();
        for (int i = 0; i < 60; ++i)
            withMethods += function(i, QString::number(i));
        QString methodsHead;
        const QStringList methodChunks = cutUserFunctions(withMethods, 200, &methodsHead);
        QVERIFY(methodChunks.size() > 3);
        QVERIFY2(methodsHead.size() >= methodsEnd - 1, qPrintable(methodsHead));
        for (const QString &chunk : methodChunks.mid(1))
            QVERIFY2(!chunk.contains(QStringLiteral("inline ")), qPrintable(chunk));

        QString unused;
        QCOMPARE(cutUserFunctions(text, 1000000, &unused), QStringList{text});
        QCOMPARE(cutUserFunctions(text + QStringLiteral("int g = 1;\n"), 200, &unused).size(), 1);
        QCOMPARE(cutUserFunctions(text + QStringLiteral("int h(int n) {\n    return n;\n"), 200, &unused).size(), 1);
    }

    // A long user unit becomes chunk units that read its head's declarations, the framework
    // header's guard and the runtime declarations they reach; a head with state keeps it whole.
    void longUserUnitIsChunked()
    {
        QString functions = QStringLiteral("// User-defined functions\nint used();\n");
        for (int i = 0; i < 400; ++i)
            functions += QStringLiteral("int f%1(int n) {\n    return NQ_Twice(n) + %1;\n}\n\n").arg(i);
        const QString runtime = QStringLiteral("int NQ_Twice(int n) { return 2 * n; }\nint NQ_Unused() { return 0; }\n");
        const QString program = QStringLiteral("#include <windows.h>\n") + runtime + functions
                                + QStringLiteral("int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {\n}\n");
        const SplitProgram cut = cutSplitProgram(program);
        SplitFiles files = splitFiles(cut, QString(), QString(), QString(), 21);
        addRuntimeCut(&files, cut, 21);
        addUserChunks(&files);
        QVERIFY(files.userChunks.size() > 1);
        QVERIFY(files.userHeadHeader.contains(QStringLiteral("int used();")));
        narrowDeclarationHeaders(&files);
        addFrameworkHeader(&files, 21);
        QString all = files.userUnit;
        for (const QString &chunk : qAsConst(files.userChunks)) {
            QVERIFY(chunk.startsWith(QStringLiteral("#ifndef NQ_FRAMEWORK_PCH\n#include \"pch.h\"\n#endif\n"
                                                    "#include \"generated_framework_runtime_decl.h\"\n"
                                                    "#include \"generated_framework_user_head.h\"\n\n")));
            all += chunk;
        }
        for (int i = 0; i < 400; ++i)
            QCOMPARE(all.count(QStringLiteral("int f%1(int n) {").arg(i)), 1);
        QVERIFY(files.runtimeHeader.contains(QStringLiteral("NQ_Twice")));

        // State of the head that a later function names would need a copy in its chunk.
        QString withState = program;
        withState.replace(QStringLiteral("int used();"), QStringLiteral("static int counter = 0;"));
        withState.replace(QStringLiteral("NQ_Twice(n) + 399;"), QStringLiteral("counter + 399;"));
        const SplitProgram stateful = cutSplitProgram(withState);
        SplitFiles whole = splitFiles(stateful, QString(), QString(), QString(), 21);
        addRuntimeCut(&whole, stateful, 21);
        addUserChunks(&whole);
        QVERIFY(whole.userChunks.isEmpty());
    }

    // The runtime's analysis kept from one cut to the next answers for the runtime alone: the
    // same runtime cuts or not by what each user's part names.
    void runtimeCutAnswersForEachUsersPart()
    {
        const QString runtime = QStringLiteral("static bool g_ready = false;\nint twice(int x) {\n    return 2 * x;\n}\n");
        for (int round = 0; round < 2; ++round) {
            QVERIFY(runtimeUnitHeader(runtime, QStringLiteral("int f() { return twice(1); }\n")).possible);
            QVERIFY(!runtimeUnitHeader(runtime, QStringLiteral("int g() { return g_ready; }\n")).possible);
        }
        QCOMPARE(runtimeUnitHeader(runtime, QString()).header, runtimeUnitHeader(runtime, QStringLiteral("int h;")).header);
    }

    // The program's own lines leave the runtime for the user's unit, so programs that differ only
    // in their controls, windows and functions share one runtime text; when the runtime names one
    // of them, they all stay.
    void programLinesLeaveTheRuntime_data()
    {
        QTest::addColumn<QString>("runtimeUse");
        QTest::addColumn<bool>("taken");
        QTest::newRow("named by nothing") << QString() << true;
        QTest::newRow("a control ID named") << QStringLiteral("int first() { return IDC_CTRL_0; }\n") << false;
        QTest::newRow("a control's handle named") << QStringLiteral("HWND first() { return g_hWnd_btn; }\n") << false;
        QTest::newRow("a function named") << QStringLiteral("int first() { return _u52a0(1); }\n") << false;
        QTest::newRow("named at the very end") << QStringLiteral("// _u540d") << false;
        QTest::newRow("only in longer words") << QStringLiteral("int g_hWnd_btn2; int x_u52a0 = IDC_CTRL_10;\n") << true;
    }

    void programLinesLeaveTheRuntime()
    {
        QFETCH(QString, runtimeUse);
        QFETCH(bool, taken);
        const QString runtime = QStringLiteral(
            "#include <windows.h>\n// Control IDs\n#define IDC_CTRL_0 1001\n#define IDC_CTRL_1 1002\n\n"
            "// Global variables\nHINSTANCE g_hInstance;\nHWND g_hWndMain;\nDWORD g_mainThreadId = 0;\n"
            "HWND g_hWnd_second = NULL;\nHWND g_hWnd_btn;\nconst int NQ_ENCODING_UTF8 = 65001;\n"
            "// User function forward declarations (after Array3D / before rest of runtime)\n"
            "intptr_t _u52a0(intptr_t n);\nstd::wstring _u540d(const std::wstring &a, int b = 0);\n\n"
            "void NQ_Runtime() { g_hWndMain = NULL; }\n") + runtimeUse;
        QString rest = runtime;
        const QString lines = takeProgramLines(&rest);
        if (!taken) {
            QVERIFY(lines.isEmpty());
            QCOMPARE(rest, runtime);
            return;
        }
        QCOMPARE(lines, QStringLiteral("#define IDC_CTRL_0 1001\n#define IDC_CTRL_1 1002\nHWND g_hWnd_second = NULL;\n"
                                       "HWND g_hWnd_btn;\nintptr_t _u52a0(intptr_t n);\n"
                                       "std::wstring _u540d(const std::wstring &a, int b = 0);\n\n"));
        QCOMPARE(rest, QStringLiteral("#include <windows.h>\n// Control IDs\n\n// Global variables\nHINSTANCE g_hInstance;\n"
                                      "HWND g_hWndMain;\nDWORD g_mainThreadId = 0;\nconst int NQ_ENCODING_UTF8 = 65001;\n"
                                      "// User function forward declarations (after Array3D / before rest of runtime)\n\n"
                                      "void NQ_Runtime() { g_hWndMain = NULL; }\n")
                       + runtimeUse);

        // The runtime unit of the program is that rest, and its user's unit begins with the lines.
        const QString user = QStringLiteral("// User-defined functions\nintptr_t _u52a0(intptr_t n) {\n    return n + IDC_CTRL_1;\n}\n");
        const SplitProgram cut = cutSplitProgram(runtime + user
                                                 + QStringLiteral("int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {\n}\n"));
        SplitFiles files = splitFiles(cut, QString(), QString(), QString(), 21);
        addRuntimeCut(&files, cut, 21);
        QCOMPARE(files.runtimeUnit, QStringLiteral("#include \"pch.h\"\n\n") + rest.mid(21));
        QCOMPARE(files.userUnit,
                 QStringLiteral("#include \"pch.h\"\n\n#include \"generated_framework_runtime_decl.h\"\n\n") + lines + user);
    }

    // A control added to a window changes the units that make and answer it: the windows unit
    // defines the controls' IDs and handles, the user's unit declares those its functions name,
    // and wWinMain reads declarations of its own, cut down to what it names. So neither the
    // user's unit nor the main unit (nor what they include) changes with the design.
    void aControlAddedChangesNeitherFunctionsNorMain()
    {
        const auto split = [](int controls) {
            QString ids;
            QString handles;
            QString guarantee;
            QString declarations = QStringLiteral("void NQ_Print(const std::wstring& s);\nextern HWND g_hWndMain;\n");
            for (int i = 0; i < controls; ++i) {
                ids += QStringLiteral("#define IDC_CTRL_%1 %2\n").arg(i).arg(1001 + i);
                handles += QStringLiteral("HWND g_hWnd_btn%1;\n").arg(i);
                guarantee += QStringLiteral("#define IDC_CTRL_%1 %2\nextern HWND g_hWnd_btn%1;\n").arg(i).arg(1001 + i);
                declarations += QStringLiteral("extern HWND g_hWnd_btn%1;\n").arg(i);
            }
            const QString program =
                QStringLiteral("#include <windows.h>\n// Control IDs\n") + ids
                + QStringLiteral("\n// Global variables\nHWND g_hWndMain;\n") + handles
                + QStringLiteral("\nvoid NQ_Print(const std::wstring& s) {\n}\n// NQ_IDE_CREATECONTROLS_BEGIN\n"
                                 "void CreateControls(HWND hwnd) {\n")
                + QStringLiteral("    g_hWnd_btn%1 = CreateWindowW(L\"BUTTON\", L\"\", 0, 0, 0, 1, 1, hwnd, (HMENU)IDC_CTRL_%1, NULL, NULL);\n")
                      .arg(controls - 1)
                + QStringLiteral("}\n// NQ_IDE_CREATECONTROLS_END\n\n// User-defined functions\n"
                                 "void say() {\n    NQ_Print(L\"x\");\n    SetWindowTextW(g_hWnd_btn0, L\"y\");\n}\n"
                                 "// Event handler declarations\nvoid On_MainWindow_Create();\n"
                                 "LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {\n")
                + QStringLiteral("    if (LOWORD(wParam) == IDC_CTRL_%1) say();\n").arg(controls - 1)
                + QStringLiteral("    return DefWindowProcW(hwnd, msg, wParam, lParam);\n}\n"
                                 "int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {\n"
                                 "    NQ_Print(L\"start\");\n    return 0;\n}\n");
            const SplitProgram cut = cutSplitProgram(program);
            SplitFiles files = splitFiles(cut, guarantee, declarations, QString(), 21);
            addRuntimeCut(&files, cut, 21);
            addHandlersUnit(&files);
            addMainDeclarationHeader(&files);
            narrowDeclarationHeaders(&files);
            return files;
        };
        const SplitFiles one = split(1);
        const SplitFiles two = split(2);
        QVERIFY(!one.windowsUnit.isEmpty() && !one.mainDeclHeader.isEmpty());
        QCOMPARE(two.userUnit, one.userUnit);
        QCOMPARE(two.runtimeHeader, one.runtimeHeader);
        QCOMPARE(two.mainUnit, one.mainUnit);
        QCOMPARE(two.mainDeclHeader, one.mainDeclHeader);
        QVERIFY(two.windowsUnit != one.windowsUnit);
        QVERIFY(two.controlsUnit != one.controlsUnit);
        // The user's function names the first button's handle: it declares it, and the windows
        // unit defines every one.
        QVERIFY2(one.userUnit.contains(QStringLiteral("extern HWND g_hWnd_btn0;\n")), qPrintable(one.userUnit));
        QVERIFY2(!one.userUnit.contains(QStringLiteral("IDC_CTRL_0")), qPrintable(one.userUnit));
        for (const char *line : {"#define IDC_CTRL_0 1001\n", "#define IDC_CTRL_1 1002\n", "HWND g_hWnd_btn0;\n", "HWND g_hWnd_btn1;\n"})
            QVERIFY2(two.windowsUnit.contains(QLatin1String(line)), qPrintable(two.windowsUnit));
        // wWinMain names no control: its header has no control's ID or handle, and the main unit
        // reads it in place of the header it shares with the controls' unit otherwise, line for line.
        QVERIFY2(!two.mainDeclHeader.contains(QStringLiteral("IDC_CTRL_")), qPrintable(two.mainDeclHeader));
        QVERIFY2(!two.mainDeclHeader.contains(QStringLiteral("g_hWnd_btn")), qPrintable(two.mainDeclHeader));
        QVERIFY2(two.mainDeclHeader.contains(QStringLiteral("void NQ_Print(const std::wstring& s);")), qPrintable(two.mainDeclHeader));
        QVERIFY(two.mainUnit.contains(QStringLiteral("#include \"generated_framework_main_decl.h\"\n\n")));
        QVERIFY(two.declHeader.contains(QStringLiteral("extern HWND g_hWnd_btn1;")));
    }

    // The user's part is cut again where its windows begin, when no state crosses that cut: the
    // window part reads the functions' declarations; a window part that names a static variable
    // of the functions keeps the user's part whole.
    void windowsAreCutFromTheUsersFunctions_data()
    {
        QTest::addColumn<QString>("functions");
        QTest::addColumn<bool>("possible");
        QTest::newRow("a function and a global")
            << QStringLiteral("intptr_t g_count = 0;\nvoid count() {\n    ++g_count;\n}\n") << true;
        QTest::newRow("a static global the windows name")
            << QStringLiteral("static intptr_t g_count = 0;\nvoid count() {\n    ++g_count;\n}\n") << false;
    }
    void windowsAreCutFromTheUsersFunctions()
    {
        QFETCH(QString, functions);
        QFETCH(bool, possible);
        const QString user = QStringLiteral("// User-defined functions\n") + functions;
        const QString windows = QStringLiteral("// Event handler declarations\nvoid On_MainWindow_Create();\n"
                                               "LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {\n"
                                               "    count();\n    return g_count;\n}\n");
        const QString program = QStringLiteral("#include <windows.h>\nint a;\n") + user + windows
                                + QStringLiteral("int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {\n}\n");
        const SplitProgram cut = cutSplitProgram(program);
        SplitFiles files = splitFiles(cut, QString(), QString(), QString(), 21);
        addRuntimeCut(&files, cut, 21);
        QVERIFY(!files.runtimeUnit.isEmpty());
        const QString runtimeDecl = QStringLiteral("#include \"pch.h\"\n\n#include \"generated_framework_runtime_decl.h\"\n\n");
        if (!possible) {
            QCOMPARE(files.userUnit, runtimeDecl + user + windows);
            QVERIFY(files.windowsUnit.isEmpty() && files.userHeader.isEmpty());
            return;
        }
        QCOMPARE(files.userUnit, runtimeDecl + user);
        QCOMPARE(files.windowsUnit, runtimeDecl + QStringLiteral("#include \"generated_framework_user_decl.h\"\n") + windows);
        QVERIFY2(files.userHeader.contains(QStringLiteral("extern intptr_t g_count;")), qPrintable(files.userHeader));
        QVERIFY2(files.userHeader.contains(QStringLiteral("void count();")), qPrintable(files.userHeader));
        // The window unit reads "pch.h" forced ahead, like the others, every line keeping its number.
        SplitFiles guarded = files;
        addFrameworkHeader(&guarded, 21);
        QVERIFY(guarded.windowsUnit.endsWith(windows));
        QCOMPARE(guarded.windowsUnit.count(QLatin1Char('\n')), files.windowsUnit.count(QLatin1Char('\n')));
    }

    // Each window after the main one becomes a unit of its own, which reads the declarations of
    // the main window's part it reaches (not the title bar drawn with GDI+); a window that names
    // state of that part keeps the windows whole.
    void windowsAreCutApart_data()
    {
        QTest::addColumn<QString>("secondWindowUse");
        QTest::addColumn<bool>("possible");
        QTest::newRow("a scaling function") << QStringLiteral("NQ_ScaleX(hwnd, 10)") << true;
        QTest::newRow("a static variable of the main window's part") << QStringLiteral("g_captionHot") << false;
    }
    void windowsAreCutApart()
    {
        QFETCH(QString, secondWindowUse);
        QFETCH(bool, possible);
        const QString user = QStringLiteral("// User-defined functions\nvoid count() {\n}\n");
        const QString mainWindow = QStringLiteral(
            "// Event handler declarations\nvoid On_MainWindow_Create();\nstatic int g_captionHot = 0;\n"
            "static void NQ_DrawGlyph(HDC hdc) {\n    Gdiplus::Graphics graphics(hdc);\n}\n"
            "LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {\n"
            "    NQ_DrawGlyph(NULL);\n    count();\n    return g_captionHot;\n}\n"
            "int NQ_ScaleX(HWND hwnd, int x) { return x; }\n");
        const auto window = [&](const char *name, const QString &use) {
            return QStringLiteral("void On_%1_Create();  // decl\nvoid On_%1_Close();\n\n// %1 window\n"
                                  "LRESULT CALLBACK WndProc_%1(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {\n"
                                  "    return %2;\n}\nvoid CreateWindow_%1() {\n}\n")
                .arg(QLatin1String(name), use);
        };
        const QString second = window("second", secondWindowUse);
        const QString third = window("third", QStringLiteral("0"));
        const QString program = QStringLiteral("#include <windows.h>\nint a;\n") + user + mainWindow + second + third
                                + QStringLiteral("int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {\n}\n");
        const SplitProgram cut = cutSplitProgram(program);
        SplitFiles files = splitFiles(cut, QString(), QString(), QString(), 21);
        addRuntimeCut(&files, cut, 21);
        const QString opening = QStringLiteral("#include \"pch.h\"\n\n#include \"generated_framework_runtime_decl.h\"\n\n"
                                               "#include \"generated_framework_user_decl.h\"\n");
        QCOMPARE(files.windowsUnit, opening + mainWindow + second + third);
        addWindowChunks(&files);
        if (!possible) {
            QCOMPARE(files.windowsUnit, opening + mainWindow + second + third);
            QVERIFY(files.windowChunks.isEmpty() && files.windowsHeadHeader.isEmpty());
            return;
        }
        QCOMPARE(files.windowsUnit, opening + mainWindow);
        const QString headInclude = QStringLiteral("#include \"generated_framework_windows_head.h\"\n\n");
        QCOMPARE(files.windowChunks, (QStringList{opening + headInclude + second, opening + headInclude + third}));
        narrowDeclarationHeaders(&files);
        QVERIFY2(files.windowsHeadHeader.contains(QStringLiteral("int NQ_ScaleX(HWND hwnd, int x);")),
                 qPrintable(files.windowsHeadHeader));
        QVERIFY2(!files.windowsHeadHeader.contains(QStringLiteral("Gdiplus")), qPrintable(files.windowsHeadHeader));
        QVERIFY(readsLeanHeader(files.windowChunks.first()) && !readsLeanHeader(files.windowsUnit));
        // The user's declarations stay for what the windows' units name.
        QVERIFY2(files.userHeader.contains(QStringLiteral("void count();")), qPrintable(files.userHeader));
        addFrameworkHeader(&files, 21);
        for (const QString &chunk : qAsConst(files.windowChunks))
            QVERIFY(chunk.startsWith(QStringLiteral("#ifndef NQ_FRAMEWORK_PCH\n#include \"pch.h\"\n#endif\n")));
    }

    // The event handlers after wWinMain become a unit of their own, which reads the program's
    // declarations and those of the main unit's part it reaches; a handler that names state of
    // that part keeps the main unit whole.
    void handlersAreCutFromTheMainUnit_data()
    {
        QTest::addColumn<QString>("handlerUse");
        QTest::addColumn<bool>("possible");
        QTest::newRow("a function of the main part") << QStringLiteral("NQ_Title()") << true;
        QTest::newRow("a static variable of the main part") << QStringLiteral("g_started") << false;
    }
    void handlersAreCutFromTheMainUnit()
    {
        QFETCH(QString, handlerUse);
        QFETCH(bool, possible);
        const QString mainPart = QStringLiteral(
            "int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int nCmdShow) {\n"
            "    return 0;\n}\nstatic int g_started = 0;\nint NQ_Title() { return g_started; }\n");
        const QString handlers = QStringLiteral("// Event handler implementations\nvoid On_MainWindow_Create() {\n    int x = %1;\n}\n")
                                     .arg(handlerUse);
        const QString program = QStringLiteral("#include <windows.h>\nint a;\n// User-defined functions\nvoid count() {\n}\n")
                                + QStringLiteral("// Event handler declarations\nvoid On_MainWindow_Create();\n") + mainPart
                                + QLatin1Char('\n') + handlers;
        const SplitProgram cut = cutSplitProgram(program);
        SplitFiles files = splitFiles(cut, QString(), QStringLiteral("void NQ_Unreached(int x);\nvoid On_MainWindow_Create();\n"),
                                      QString(), 21);
        QVERIFY2(files.mainUnit.endsWith(mainPart + QLatin1Char('\n') + handlers), qPrintable(files.mainUnit));
        const QString whole = files.mainUnit;
        addHandlersUnit(&files);
        if (!possible) {
            QCOMPARE(files.mainUnit, whole);
            QVERIFY(files.handlersUnit.isEmpty() && files.mainHeadHeader.isEmpty());
            return;
        }
        QCOMPARE(files.mainUnit + handlers, whole);
        QCOMPARE(files.handlersUnit,
                 QStringLiteral("#include \"pch.h\"\n\n#include \"generated_framework_main_head.h\"\n\n") + handlers);
        narrowDeclarationHeaders(&files);
        QVERIFY2(files.mainHeadHeader.contains(QStringLiteral("int NQ_Title();")), qPrintable(files.mainHeadHeader));
        QVERIFY2(files.mainHeadHeader.contains(QStringLiteral("void On_MainWindow_Create();")), qPrintable(files.mainHeadHeader));
        QVERIFY2(!files.mainHeadHeader.contains(QStringLiteral("NQ_Unreached")), qPrintable(files.mainHeadHeader));
        QVERIFY2(!files.mainHeadHeader.contains(QStringLiteral("wWinMain")), qPrintable(files.mainHeadHeader));
        // Like every unit, it reads "pch.h" forced ahead, each line keeping its number.
        addFrameworkHeader(&files, 21);
        QVERIFY(files.handlersUnit.startsWith(QStringLiteral("#ifndef NQ_FRAMEWORK_PCH\n#include \"pch.h\"\n#endif\n")));
        QVERIFY(files.handlersUnit.endsWith(handlers));
        QCOMPARE(files.handlersUnit.count(QLatin1Char('\n')),
                 (QStringLiteral("#include \"pch.h\"\n\n#include \"generated_framework_main_head.h\"\n\n") + handlers).count(QLatin1Char('\n')));
    }

    // Many handlers are cut into chunks, each reading the main unit's declarations; not when a
    // chunk names a function another defines that those declarations leave out.
    void handlersAreCutIntoChunks_data()
    {
        QTest::addColumn<bool>("declared");
        QTest::newRow("every handler declared") << true;
        QTest::newRow("a helper of one chunk left undeclared") << false;
    }
    void handlersAreCutIntoChunks()
    {
        QFETCH(bool, declared);
        QString declarations = QStringLiteral("void NQ_Unreached(int x);\n");
        QString handlers = QStringLiteral("// Event handler implementations\nvoid NQ_Helper() {\n    return;\n}\n\n");
        if (declared)
            declarations += QStringLiteral("void NQ_Helper();\n");
        // The user's handlers first, then the generated "On_" stubs, as the generator writes them.
        for (int i = 0; i < 300; ++i) {
            const QString name = (i < 100 ? QStringLiteral("Handler%1") : QStringLiteral("On_Button%1_Click")).arg(i);
            declarations += QStringLiteral("void %1();\n").arg(name);
            handlers += QStringLiteral("void %1() {\n    int total = %2;\n    total = total * 2 + %2;\n"
                                       "    (void)total;\n    NQ_Helper();\n}\n\n")
                            .arg(name)
                            .arg(i);
        }
        const QString program = QStringLiteral("#include <windows.h>\nint a;\n// User-defined functions\nvoid count() {\n}\n"
                                               "// Event handler declarations\nvoid On_Button0_Click();\n"
                                               "int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int nCmdShow) {\n"
                                               "    return 0;\n}\n")
                                + handlers;
        const SplitProgram cut = cutSplitProgram(program);
        SplitFiles files = splitFiles(cut, QString(), declarations, QString(), 21);
        addHandlersUnit(&files);
        const QString opening = QStringLiteral("#include \"pch.h\"\n\n#include \"generated_framework_main_head.h\"\n\n");
        if (!declared) {
            QCOMPARE(files.handlersUnit, opening + handlers);
            QVERIFY(files.handlerChunks.isEmpty());
            return;
        }
        QVERIFY2(files.handlerChunks.size() >= 2, qPrintable(QString::number(files.handlerChunks.size())));
        QString joined = files.handlersUnit.mid(opening.size());
        // The user's handlers are cut finer than the stubs: a one-line change compiles a few.
        QList<int> userSizes, stubSizes;
        const QStringList all = QStringList{files.handlersUnit} + files.handlerChunks;
        for (const QString &chunk : all.mid(0, all.size() - 1))
            (chunk.contains(QStringLiteral("void On_")) ? stubSizes : userSizes).append(chunk.size());
        for (const QString &chunk : qAsConst(files.handlerChunks)) {
            QVERIFY(chunk.startsWith(opening));
            QVERIFY(chunk.size() < handlers.size() / 2);
            joined += chunk.mid(opening.size());
        }
        QCOMPARE(joined, handlers);
        QVERIFY(!userSizes.isEmpty() && !stubSizes.isEmpty());
        QVERIFY2(*std::max_element(userSizes.cbegin(), userSizes.cend()) < *std::min_element(stubSizes.cbegin(), stubSizes.cend()),
                 qPrintable(QStringLiteral("user %1, stubs %2").arg(userSizes.size()).arg(stubSizes.size())));
        // The declarations stay for every chunk; like every unit, each reads "pch.h" forced ahead.
        narrowDeclarationHeaders(&files);
        QVERIFY2(files.mainHeadHeader.contains(QStringLiteral("void On_Button299_Click();")), qPrintable(files.mainHeadHeader));
        addFrameworkHeader(&files, 21);
        for (const QString &chunk : qAsConst(files.handlerChunks))
            QVERIFY(chunk.startsWith(QStringLiteral("#ifndef NQ_FRAMEWORK_PCH\n#include \"pch.h\"\n#endif\n")));
    }

    void runtimeCutFallsBackToTheEventDeclarations()
    {
        const SplitProgram cut = cutSplitProgram(QStringLiteral(
            "int a;\n// Event handler declarations\nvoid On_MainWindow_Create();\n"
            "int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {\n}\n"));
        QCOMPARE(cut.runtime, QStringLiteral("int a;\n"));
        QVERIFY(cut.user.startsWith(QStringLiteral("// Event handler declarations\n")));
        QVERIFY(cutSplitProgram(QStringLiteral("int a;\nint WINAPI wWinMain(HINSTANCE hInstance) {\n}\n")).runtime.isEmpty());
    }

    // <iostream> leaves the header only when the program names no standard stream; its two
    // headers stay.
    void unusedStreamsLeaveTheHeader_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("no stream") << QStringLiteral("int discount = 0; // cinema\n") << true;
        QTest::newRow("wcout") << QStringLiteral("std::wcout << L\"x\";\n") << false;
        QTest::newRow("cerr") << QStringLiteral("cerr << 1;\n") << false;
        QTest::newRow("wclog") << QStringLiteral("auto &log = std::wclog;\n") << false;
        QTest::newRow("cin") << QStringLiteral("int n; std::cin >> n;\n") << false;
    }
    void unusedStreamsLeaveTheHeader()
    {
        QFETCH(QString, program);
        QFETCH(bool, dropped);
        const QString header = QStringLiteral("#include <string>\n#include <iostream>\n#include <regex>\n");
        QCOMPARE(namesStandardStreams(header + program), !dropped);
        QCOMPARE(withoutIostream(header),
                 QStringLiteral("#include <string>\n#include <istream>\n#include <ostream>\n#include <regex>\n"));
        QCOMPARE(withoutIostream(QStringLiteral("#include <string>\n")), QStringLiteral("#include <string>\n"));
    }

    void precompiledHeaderNeedsMoreThan200Characters()
    {
        QTemporaryDir dir;
        QCOMPARE(programWithPrefix(200).indexOf(QStringLiteral("int main")), 200);
        QCOMPARE(programWithPrefix(201).indexOf(QStringLiteral("int main")), 201);
        QVERIFY(!preparePrecompiledHeader(dir.path(), programWithPrefix(200), 200));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pch.h"))));
        QVERIFY(preparePrecompiledHeader(dir.path(), programWithPrefix(201), 201));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("pch.h"))), "\xEF\xBB\xBF" + programWithPrefix(201).left(201).toUtf8());
        QCOMPARE(readFile(dir.filePath(QStringLiteral("pch.cpp"))), QByteArray("\xEF\xBB\xBF#include \"pch.h\"\n"));
    }

    // An unchanged header that was compiled is not written again, so its compiled form stays;
    // a changed one is written and the old compiled form goes.
    void unchangedHeaderIsKept()
    {
        QTemporaryDir dir;
        const QString program = programWithPrefix(300);
        QVERIFY(preparePrecompiledHeader(dir.path(), program, 300));
        QFile compiled(dir.filePath(QStringLiteral("pch.pch")));
        QVERIFY(compiled.open(QIODevice::WriteOnly));
        compiled.close();
        QFile header(dir.filePath(QStringLiteral("pch.h")));
        QVERIFY(header.open(QIODevice::WriteOnly | QIODevice::Truncate));
        header.write("kept");
        header.close();
        QVERIFY(preparePrecompiledHeader(dir.path(), program, 300));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("pch.h"))), QByteArray("kept"));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("pch.pch"))));

        QVERIFY(preparePrecompiledHeader(dir.path(), programWithPrefix(310), 310));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pch.pch"))));
        QVERIFY(readFile(dir.filePath(QStringLiteral("pch.h"))).startsWith("\xEF\xBB\xBF#include <windows.h>"));
    }

    // A unit's key follows its text and the local headers it includes; the cache keeps the
    // objects and headers used last, within its bound.
    void objectCache()
    {
        QTemporaryDir dir;
        const auto write = [&](const char *name, const QByteArray &bytes) {
            QFile file(dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        };
        write("unit.cpp", "#include \"decl.h\"\nint a;\n");
        write("decl.h", "#include \"guarantee.h\"\n");
        write("guarantee.h", "#define A 1\n");
        const QStringList flags{QStringLiteral("-O2")};
        const QString key = ObjectCache::unitKey(flags, dir.filePath(QStringLiteral("unit.cpp")));
        QCOMPARE(ObjectCache::unitKey(flags, dir.filePath(QStringLiteral("unit.cpp"))), key);
        QVERIFY(ObjectCache::unitKey({QStringLiteral("-O0")}, dir.filePath(QStringLiteral("unit.cpp"))) != key);
        write("guarantee.h", "#define A 2\n");
        QVERIFY(ObjectCache::unitKey(flags, dir.filePath(QStringLiteral("unit.cpp"))) != key);

        const ObjectCache cache(dir.filePath(QStringLiteral("objects")));
        QVERIFY(!cache.take(key));
        const QDateTime now = QDateTime::currentDateTime();
        const auto place = [&](const QString &path, const QDateTime &time) {
            const QString part = ObjectCache::partPath(path);
            QFile file(part);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QVERIFY(ObjectCache::store(part, path));
            // Last used when its record was marked.
            QFile record(path + QStringLiteral(".sum"));
            QVERIFY(record.open(QIODevice::ReadWrite));
            record.setFileTime(time, QFileDevice::FileModificationTime);
        };
        for (int i = 0; i < ObjectCache::MaxEntries + 3; ++i)
            place(cache.objectPath(QStringLiteral("k%1").arg(i)), now.addSecs(-100 - i));
        for (int i = 0; i < ObjectCache::MaxHeaders + 1; ++i)
            place(cache.headerPath(QStringLiteral("h%1").arg(i)), now.addSecs(-100 - i));
        place(cache.objectPath(QStringLiteral("stale")), now.addDays(-ObjectCache::MaxAgeDays - 1));
        // Using the oldest object makes it the newest.
        const QString oldest = QStringLiteral("k%1").arg(ObjectCache::MaxEntries + 2);
        QVERIFY(cache.take(oldest));
        cache.prune();
        QVERIFY(QFile::exists(cache.objectPath(oldest)));
        QVERIFY(QFile::exists(cache.objectPath(QStringLiteral("k0"))));
        QVERIFY(!QFile::exists(cache.objectPath(QStringLiteral("k%1").arg(ObjectCache::MaxEntries + 1))));
        QVERIFY(!QFile::exists(cache.objectPath(QStringLiteral("stale"))));
        QCOMPARE(QDir(dir.filePath(QStringLiteral("objects"))).entryList({QStringLiteral("*.o")}, QDir::Files).size(),
                 ObjectCache::MaxEntries);
        QVERIFY(cache.takeHeader(QStringLiteral("h0")));
        QVERIFY(!cache.takeHeader(QStringLiteral("h%1").arg(ObjectCache::MaxHeaders)));

        // A larger bound asked for keeps more; a smaller one keeps the default.
        const auto objectCount = [&] {
            return QDir(dir.filePath(QStringLiteral("objects"))).entryList({QStringLiteral("*.o")}, QDir::Files).size();
        };
        qputenv("NARVO_OBJECT_CACHE_ENTRIES", QByteArray::number(ObjectCache::MaxEntries + 2));
        for (int i = 0; i < 3; ++i)
            place(cache.objectPath(QStringLiteral("m%1").arg(i)), now.addSecs(-10 - i));
        cache.prune();
        QCOMPARE(objectCount(), ObjectCache::MaxEntries + 2);
        qputenv("NARVO_OBJECT_CACHE_ENTRIES", "1");
        cache.prune();
        QCOMPARE(objectCount(), ObjectCache::MaxEntries);
        qunsetenv("NARVO_OBJECT_CACHE_ENTRIES");
    }

    // An entry is made under a name of its own and used only while it matches its record: one
    // cut short or written over is dropped (to be made again), one without a record never used.
    void cacheEntriesAreChecked()
    {
        QTemporaryDir dir;
        const ObjectCache cache(dir.filePath(QStringLiteral("objects")));
        const QString entry = cache.headerPath(QStringLiteral("k"));
        const QString part = ObjectCache::partPath(entry);
        QVERIFY(part != ObjectCache::partPath(entry));
        QVERIFY(!part.endsWith(QLatin1String(".gch")));
        for (const bool large : {false, true}) {
            QFile file(part);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(large ? 9 * 1024 * 1024 : 4096));
            file.close();
            QVERIFY(ObjectCache::store(part, entry));
            QVERIFY(!QFile::exists(part));
            QVERIFY(cache.takeHeader(QStringLiteral("k")));
            QFile written(entry);
            QVERIFY(written.open(QIODevice::ReadWrite));
            QVERIFY(written.seek(written.size() - 100));
            written.write("written over");
            written.close();
            QVERIFY(!cache.takeHeader(QStringLiteral("k")));
            QVERIFY(!QFile::exists(entry));
        }
        // A record in the older, whole form is checked so and then written in the quick form, with
        // the whole entry's SHA-1 after it.
        for (const bool sound : {true, false}) {
            QFile file(part);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(3 * 1024 * 1024));
            file.close();
            QVERIFY(ObjectCache::store(part, entry));
            const QByteArray whole = ObjectCache::fingerprint(entry);
            TestFiles::write(entry + QStringLiteral(".sum"), sound ? whole : whole + "0");
            QCOMPARE(cache.takeHeader(QStringLiteral("k")), sound);
            QFile record(entry + QStringLiteral(".sum"));
            const QByteArray rewritten = record.open(QIODevice::ReadOnly) ? record.readAll() : QByteArray();
            const QList<QByteArray> lines = rewritten.split('\n');
            QCOMPARE(lines.first(), sound ? ObjectCache::quickFingerprint(entry) : QByteArray());
            QVERIFY(!sound || (lines.size() == 2 && lines.last().startsWith("whole 3145728 ")));
            QVERIFY(!sound || record.size() > 0);
        }
        QFile bare(cache.objectPath(QStringLiteral("bare")));
        QVERIFY(bare.open(QIODevice::WriteOnly));
        bare.close();
        QVERIFY(!cache.take(QStringLiteral("bare")));
    }

    // An entry the cache lacks is taken from the prepared objects when it is sound there (in a
    // sub-folder as well), and the prepared one stays; one that does not match its record there
    // is not taken, nor removed.
    void missingEntriesComeFromThePreparedObjects()
    {
        QTemporaryDir dir;
        const QString prepared = dir.filePath(QStringLiteral("prepared"));
        const ObjectCache seed(prepared);
        const ObjectCache cache(dir.filePath(QStringLiteral("objects")));
        qputenv("NARVO_OBJECT_SEED", QFile::encodeName(prepared));
        const auto restore = qScopeGuard([] { qunsetenv("NARVO_OBJECT_SEED"); });
        const auto read = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const auto prepare = [](const QString &entry, const QByteArray &bytes) {
            QDir().mkpath(QFileInfo(entry).absolutePath());
            const QString part = ObjectCache::partPath(entry);
            TestFiles::write(part, bytes);
            return ObjectCache::store(part, entry);
        };
        QVERIFY(prepare(seed.objectPath(QStringLiteral("runtime")), "runtime object"));
        QVERIFY(prepare(prepared + QStringLiteral("/imports/libuser32.a"), "short imports"));
        QVERIFY(prepare(seed.objectPath(QStringLiteral("spoilt")), "spoilt object"));
        TestFiles::write(seed.objectPath(QStringLiteral("spoilt")), "written over");

        // A folder the set does not have holds nothing of it, and refuses nothing.
        QVERIFY(!cache.takeFile(dir.filePath(QStringLiteral("objects/absent/libgdi32.a"))));
        QVERIFY(cache.take(QStringLiteral("runtime")));
        QCOMPARE(read(cache.objectPath(QStringLiteral("runtime"))), QByteArray("runtime object"));
        QVERIFY(cache.takeFile(dir.filePath(QStringLiteral("objects/imports/libuser32.a"))));
        QVERIFY(!cache.take(QStringLiteral("spoilt")));
        QVERIFY(!cache.take(QStringLiteral("absent")));
        QVERIFY(!QFile::exists(cache.objectPath(QStringLiteral("spoilt"))));
        QCOMPARE(read(seed.objectPath(QStringLiteral("spoilt"))), QByteArray("written over"));
        QVERIFY(seed.take(QStringLiteral("runtime")));

        // A large entry is checked whole when taken, beyond the samples of the quick check: a byte
        // changed between two samples keeps it from being taken. A record of an older set, with the
        // whole entry's SHA-1, is checked so.
        QByteArray large(3 * 1024 * 1024, '\0');
        for (int i = 0; i < large.size(); ++i)
            large[i] = char((i * 7919) >> 5);
        for (const char *name : {"sound", "damaged", "older"})
            QVERIFY(prepare(seed.headerPath(QLatin1String(name)), large));
        const QString damaged = seed.headerPath(QStringLiteral("damaged"));
        const QByteArray quickBefore = ObjectCache::quickFingerprint(damaged);
        {
            QFile file(damaged);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(1604672));
            QVERIFY(file.write("!", 1) == 1);
        }
        QCOMPARE(ObjectCache::quickFingerprint(damaged), quickBefore);
        const QString older = seed.headerPath(QStringLiteral("older"));
        TestFiles::write(older + QStringLiteral(".sum"),
                         ObjectCache::quickFingerprint(older) + "\nwhole " + QByteArray::number(large.size()) + ' '
                             + QCryptographicHash::hash(large, QCryptographicHash::Sha1).toHex());
        QVERIFY(cache.takeHeader(QStringLiteral("sound")));
        QVERIFY(!cache.takeHeader(QStringLiteral("damaged")));
        QVERIFY(QFile::exists(damaged));
        QVERIFY(cache.takeHeader(QStringLiteral("older")));
        QCOMPARE(read(cache.headerPath(QStringLiteral("older"))), large);
    }
};

QTEST_GUILESS_MAIN(TestSplitUnits)
#include "tst_splitunits.moc"
