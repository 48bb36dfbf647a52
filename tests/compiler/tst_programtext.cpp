// The text passes between generation and writing, and the breakpoint instrumentation: plain text
// in, text out.

#include "DebugBreakpoints.h"
#include "ProgramText.h"

#include <QtTest>

// Qt Test runs each function ending in _data before its namesake, which then runs once per row. A
// row's columns are fetched by name, so the names in addColumn and QFETCH must agree.
class TestProgramText : public QObject
{
    Q_OBJECT

private slots:
    void squeezesBlankLines_data();
    void squeezesBlankLines();
    void measuresThePrecompiledPrefix_data();
    void measuresThePrecompiledPrefix();
    void findsThePchInclude();
    void addsTheMemoryInclude_data();
    void addsTheMemoryInclude();
    void placesTheRuntimeText_data();
    void placesTheRuntimeText();
    void detectsTheJsEngineOutsideComments();
    void stubsFrameworkFunctions();
    void insertsClassPlaceholders();
    void insertsContextMenuDeclarationsOnce();
    void instrumentsBreakpoints();
    void listsEventVariablesDeclaredBeforeTheBreakpoint();
    void listsOnlyTheVariablesInScope();
    void mapsBreakpointsThroughTheLineMap();
};

void TestProgramText::squeezesBlankLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("squeezed");
    // A long run shrinks to two line feeds, which is one blank line; the third row shows that a
    // run of two is left alone.
    QTest::newRow("four line feeds") << QStringLiteral("\n\n\n\n") << QStringLiteral("\n\n");
    QTest::newRow("trailing blanks and tab") << QStringLiteral("a \t\n") << QStringLiteral("a\n");
    QTest::newRow("two line feeds stay") << QStringLiteral("a\n\nb") << QStringLiteral("a\n\nb");
    // The blanks go after the line feeds were counted, so this run stays long.
    QTest::newRow("blank lines of blanks") << QStringLiteral("a\n  \n  \n\nb") << QStringLiteral("a\n\n\n\nb");
}

void TestProgramText::squeezesBlankLines()
{
    QFETCH(QString, text);
    QFETCH(QString, squeezed);
    QCOMPARE(squeezeBlankLines(text), squeezed);
}

// The prefix is the leading part made up of directives, comments and blank lines, counted in
// characters with their line feeds. It ends where the first line of ordinary code starts.
void TestProgramText::measuresThePrecompiledPrefix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::newRow("empty") << QString() << 0;
    // Two includes of 12 characters and the line feed between them make 25: a last line without a
    // line feed counts in full.
    QTest::newRow("includes only") << QStringLiteral("#include <a>\n#include <b>") << 25;
    // 5 for the comment line, 1 for the empty line and 10 for the define make 16; the declaration
    // after them stays out.
    QTest::newRow("comments and blanks") << QStringLiteral("// x\n\n#define A\nint a;\n") << 16;
    // Code between a conditional and its end belongs to the prefix, since cutting there would
    // split the pair. The three lines have 9, 12 and 7 characters, so the prefix is 28 long and
    // stops before the last declaration.
    const QString guarded = QStringLiteral("#ifdef X\nint inside;\n#endif\n");
    QTest::newRow("code inside a conditional") << guarded + QStringLiteral("int after;\n") << int(guarded.size());
    // The first line still counts as a directive, with its 7 characters, but no conditional is
    // open after it, so the declaration on the next line ends the prefix.
    QTest::newRow("#if without blank opens nothing") << QStringLiteral("#if(1)\nint a;\n#endif\n") << 7;
}

void TestProgramText::measuresThePrecompiledPrefix()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QCOMPARE(pchPrefixLength(text), length);
}

void TestProgramText::findsThePchInclude()
{
    QTemporaryDir dir;
    // The file object is destroyed when the lambda returns, which closes the file and writes its
    // bytes out before hasPchInclude reads it by name.
    const auto write = [&dir](const char *name, const QByteArray &bytes) {
        QFile file(dir.filePath(QLatin1String(name)));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    // A byte order mark before the include does not hide it. The last hex escape ends at the #
    // because that is no hex digit.
    QVERIFY(hasPchInclude(write("bom.cpp", "\xEF\xBB\xBF#include <pch.h>\nint a;")));
    // Quotes serve as well as angle brackets, and the include need not be on the first line.
    QVERIFY(hasPchInclude(write("plain.cpp", "int a;\n#include \"pch.h\"\n")));
    QVERIFY(!hasPchInclude(write("none.cpp", "#include \"other.h\"\n")));
    // An include 40000 bytes into the file is not found, so a file has to name the header near its
    // top.
    QVERIFY(!hasPchInclude(write("late.cpp", QByteArray(40000, ' ') + "#include \"pch.h\"")));
    // A file that can't be opened counts as having no such include.
    QVERIFY(!hasPchInclude(dir.filePath(QStringLiteral("missing.cpp"))));
}

// The include is added only when the text uses one of the names that need it: a thread start, a
// thread pool submit or a name beginning with __nq_sp_. The rows then differ in the line it is
// placed after.
void TestProgramText::addsTheMemoryInclude_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("after <string>") << QStringLiteral("#include <string>\nNQ_Thread_Start(f);\n")
                                    << QStringLiteral("#include <string>\n#include <memory>\nNQ_Thread_Start(f);\n");
    // The row name speaks of preference, not position: <functional> stands second in the text, and
    // the new include goes after it rather than after <string>.
    QTest::newRow("<functional> before <string>")
        << QStringLiteral("#include <string>\n#include <functional>\n__nq_sp_x;\n")
        << QStringLiteral("#include <string>\n#include <functional>\n#include <memory>\n__nq_sp_x;\n");
    // With neither header present, the include goes where the prefix of directives ends, here
    // after the 10 characters of the define line.
    QTest::newRow("no anchor: at the prefix") << QStringLiteral("#define A\nNQ_ThreadPool_Submit(f);\n")
                                              << QStringLiteral("#define A\n#include <memory>\nNQ_ThreadPool_Submit(f);\n");
    // The existing include is recognised without a blank before the bracket, so no second one is
    // added.
    QTest::newRow("already there") << QStringLiteral("#include<memory>\nNQ_Thread_Start(f);\n")
                                   << QStringLiteral("#include<memory>\nNQ_Thread_Start(f);\n");
    QTest::newRow("not needed") << QStringLiteral("#include <string>\nint a;\n") << QStringLiteral("#include <string>\nint a;\n");
}

void TestProgramText::addsTheMemoryInclude()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ensureMemoryInclude(text), expected);
}

void TestProgramText::placesTheRuntimeText_data()
{
    // The test passes RT without a line feed; the empty line and heading before it and the line
    // feed after it come from the insertion.
    const QString block = QStringLiteral("\n// ========== Extension Library Runtime Code ==========\nRT\n");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("after the Array3D typedef")
        << QStringLiteral("x\ntypedef std::vector<std::vector<std::vector<NQ_Any>>> NQ_Array3D;\nint main() {}")
        << QStringLiteral("x\ntypedef std::vector<std::vector<std::vector<NQ_Any>>> NQ_Array3D;\n") + block
               + QStringLiteral("int main() {}");
    // The nested struct closes with the same characters as the outer one, so the end has to be
    // found by matching braces. Stopping at the first closing brace would put the block inside
    // NQ_Any.
    QTest::newRow("after struct NQ_Any")
        << QStringLiteral("x\nstruct NQ_Any { struct In { int a; }; };\nint b;")
        << QStringLiteral("x\nstruct NQ_Any { struct In { int a; }; };\n") + block + QStringLiteral("int b;");
    // Without the typedef or the struct, the text goes before the entry point, with one more line
    // feed than in the other rows.
    QTest::newRow("before wWinMain")
        << QStringLiteral("x\nint WINAPI wWinMain(HINSTANCE hInstance) {}")
        << QStringLiteral("x\n") + block + QStringLiteral("\nint WINAPI wWinMain(HINSTANCE hInstance) {}");
    // With no place to put it, the runtime text is left out and the program comes back unchanged.
    QTest::newRow("nowhere") << QStringLiteral("int a;") << QStringLiteral("int a;");
}

void TestProgramText::placesTheRuntimeText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(insertRuntimeText(text, QStringLiteral("RT")), expected);
    // Empty runtime text adds nothing in any row, not even the heading.
    QCOMPARE(insertRuntimeText(text, QString()), text);
}

void TestProgramText::detectsTheJsEngineOutsideComments()
{
    // Both a plain declaration and a new expression count as use of the engine.
    QVERIFY(usesJsEngine(QStringLiteral("NQ_JSEngine engine;")));
    QVERIFY(usesJsEngine(QStringLiteral("auto *e = new NQ_JSEngine;")));
    QVERIFY(!usesJsEngine(QStringLiteral("// NQ_JSEngine engine;\n/* new NQ_JSEngine */ int a;")));
    // The name must end where the engine's name ends; a longer identifier that starts with it is
    // no use.
    QVERIFY(!usesJsEngine(QStringLiteral("int NQ_JSEngineCount;")));
    // Comment marks inside texts open no comment.
    QVERIFY(usesJsEngine(QStringLiteral("auto a = L\"*/*\";\nNQ_JSEngine engine; /* x */")));
    // Taken for a comment, the two slashes in the address would swallow the rest of the line and
    // the declaration with it.
    QVERIFY(usesJsEngine(QStringLiteral("f(L\"https://a\"); NQ_JSEngine engine;")));
    // Two traps in one line: the quote in single quotes must not open a string, and the escaped
    // quote must not close one. Getting either wrong leaves the slashes outside a string, or the
    // engine inside one.
    QVERIFY(usesJsEngine(QStringLiteral("f('\"', L\"\\\"//\"); NQ_JSEngine engine;")));
}

// A stub is written for a framework function that the text uses but does not define, so that the
// program still links.
void TestProgramText::stubsFrameworkFunctions()
{
    const QString stubs = frameworkStubs(QStringLiteral("NQ_Debug_Log(L\"x\");\nNQ_Subclass_ListView(h);\n"
                                                        "void NQ_Hotkey_OnHotKey(int id) {}\n"));
    // Only NQ_Debug_Log is used, but the debug functions are stubbed as a group, so Trace and
    // Error come along with it.
    QVERIFY(stubs.startsWith(QStringLiteral("void NQ_Debug_Log(const std::wstring&, intptr_t = 0) {}\n"
                                            "void NQ_Debug_Trace(const std::wstring&) {}\n")));
    QVERIFY(stubs.contains(QStringLiteral("void NQ_Debug_Error(const std::wstring&) {}\nbool NQ_Subclass_ListView(")));
    // The text holds the body of this function, and a stub beside it would define it twice.
    QVERIFY(!stubs.contains(QStringLiteral("NQ_Hotkey_OnHotKey")));
    // The longer name has a stub of its own, which using the shorter one does not bring in.
    QVERIFY(!stubs.contains(QStringLiteral("NQ_Subclass_ListView_Hex")));
    // A prototype alone still needs its stub; a definition needs none.
    QCOMPARE(frameworkStubs(QStringLiteral("void NQ_ContextMenu_DestroyAll();\nNQ_ContextMenu_DestroyAll();\n")),
             QStringLiteral("void NQ_ContextMenu_DestroyAll() {}\n"));
    // Differs from the text before only in having a body in place of the semicolon, and that alone
    // removes the stub.
    QCOMPARE(frameworkStubs(QStringLiteral("void NQ_ContextMenu_DestroyAll() {\n}\nNQ_ContextMenu_DestroyAll();\n")),
             QString());
    // The definition after a prototype of the same name counts.
    QCOMPARE(frameworkStubs(QStringLiteral("void NQ_ContextMenu_DestroyAll();\nNQ_ContextMenu_DestroyAll();\n"
                                           "void NQ_ContextMenu_DestroyAll() {\n}\n")),
             QString());
    // Each missing function gets a warning of its own, while the two database names share a single
    // hint at the end.
    QCOMPARE(removedLibraryNotices(QStringLiteral("NQ_ZIPCompress(a); NQ_SQLite(); NQ_MySQL();")),
             (QStringList{QStringLiteral("警告: 代码中使用了 NQ_ZIPCompress，该功能需要外部压缩库支持，当前版本已移除"),
                          QStringLiteral("提示: 代码中使用了数据库功能，需要确保目标系统有相应的数据库驱动")}));
    // In the order of the lists, each name once, wherever and however often it stands.
    QCOMPARE(removedLibraryNotices(QStringLiteral("NQ_RSASign(); NQ_AESEncrypt(); NQ_RSASign(); x = NQ_ODBCHandle;")),
             (QStringList{QStringLiteral("警告: 代码中使用了 NQ_AESEncrypt，该功能需要外部加密库支持，当前版本已移除"),
                          QStringLiteral("警告: 代码中使用了 NQ_RSASign，该功能需要外部加密库支持，当前版本已移除"),
                          QStringLiteral("提示: 代码中使用了数据库功能，需要确保目标系统有相应的数据库驱动")}));
}

void TestProgramText::insertsClassPlaceholders()
{
    const QString code = QStringLiteral("#pragma once\nNQ_User_猫_t a; NQ_User_B_t b; NQ_User_B_t c;\n");
    // NQ_User_B_t is used twice and gets one placeholder, put after the first line; the name with
    // a Chinese character gets none. The template constructor accepts any arguments, so code that
    // builds such an object with some still compiles.
    QCOMPARE(insertClassPlaceholders(code, QString()),
             QStringLiteral("#pragma once\n\n// User class placeholders (declared first to avoid C2065)\n"
                            "struct NQ_User_B_t { NQ_User_B_t() {} template<typename... Args> NQ_User_B_t(Args&&...) {} };\n\n"
                            "NQ_User_猫_t a; NQ_User_B_t b; NQ_User_B_t c;\n"));
    // The text already defines the struct, so nothing goes in, not even the placeholder text
    // handed over.
    QCOMPARE(insertClassPlaceholders(QStringLiteral("a\nstruct NQ_User_B_t {};\n"), QStringLiteral("X\n")),
             QStringLiteral("a\nstruct NQ_User_B_t {};\n"));
    // No class name appears here. Placeholder text from the caller is inserted as given, again
    // after the first line.
    QCOMPARE(insertClassPlaceholders(QStringLiteral("a\nb\n"), QStringLiteral("P\n")),
             QStringLiteral("a\n\n// User class placeholders (declared first to avoid C2065)\nP\n\nb\n"));
}

void TestProgramText::insertsContextMenuDeclarationsOnce()
{
    const QString text = QStringLiteral("#include <functional>\nint a = NQ_ContextMenu_Create();\n");
    // The include line has 21 characters and its line feed makes 22, so the offset points to the
    // start of the second line.
    const QString once = insertContextMenuDeclarations(22, QString(), text);
    QVERIFY(once.startsWith(QStringLiteral("#include <functional>\n// __NQ_IDE_CTXMENU_DECL__\nintptr_t NQ_ContextMenu_Create();\n")));
    // The declarations need this header, but the text has it already and must not get it again.
    QCOMPARE(once.count(QStringLiteral("#include <functional>")), 1);
    // A second pass over its own result changes nothing, so the declarations can't be doubled.
    QCOMPARE(insertContextMenuDeclarations(22, QString(), once), once);
    // A text that calls no context menu function gets no declarations.
    QCOMPARE(insertContextMenuDeclarations(0, QString(), QStringLiteral("int a;")), QStringLiteral("int a;"));
}

void TestProgramText::instrumentsBreakpoints()
{
    // Line 9 has no marker a breakpoint stops at: none, or one for error mapping alone.
    const QString code = QStringLiteral("#include <x>\nvoid f() {\n    a(); // NQ_LINE:2\n    b(); // NQ_LINE:3\n"
                                        "    if (a()) {\n    } else if (c()) { // NQ_ERROR_LINE:9\n    }\n    c();\n}\n"
                                        "int WINAPI wWinMain(HINSTANCE hInstance) {}\n");
    // The second line holds two backslashes and two quotes. In the generated string each backslash
    // is doubled and each quote escaped, which makes the four backslashes expected below; the
    // blanks at the start of the line are dropped.
    const QString source = QStringLiteral("函数 f()\n    按钮1.标题 = \"a\\\\\"\n    输出(1)\n");
    const QString result = insertDebugBreakpoints(code, source, {{2, QStringLiteral("主")}, {3, QStringLiteral("主")}, {9, QStringLiteral("主")}});

    QVERIFY(result.contains(QStringLiteral("\n// ========== Debug Breakpoint Support ==========\n#include <string>\n"
                                           "static bool g_nq_debug_stopped = false;\n")));
    // Before the function that holds the first stop, which stands above the entry point here.
    QVERIFY(result.indexOf(QStringLiteral("Debug Breakpoint Support")) < result.indexOf(QStringLiteral("void f() {")));
    QVERIFY(result.indexOf(QStringLiteral("Debug Breakpoint Support")) < result.indexOf(QStringLiteral("int WINAPI wWinMain(")));
    // The message is written with escapes instead of the characters themselves, so it does not
    // depend on the encoding the generated file is read in.
    QVERIFY(result.contains(QStringLiteral("    msg += L\"\\x65AD\\x70B9\\x6682\\x505C\\n\\n\";\n")));
    QVERIFY(result.contains(QStringLiteral(
        "    { std::wstring _dbg_vars;\n"
        "    _dbg_vars += L\"按钮1.标题 = \" + NQ_ToOutputStr(NQ_GetText(hwnd_u6309_u94ae1)) + L\"\\n\";\n"
        "    NQ_DebugBreakpoint(2, L\"主\", L\"按钮1.标题 = \\\"a\\\\\\\\\\\"\", _dbg_vars.c_str()); }\n"
        "    a(); // NQ_LINE:2\n")));
    // A stop with nothing to show is a bare call with an empty text. The one before it needs
    // braces, which keep _dbg_vars local so that several stops in one function don't clash.
    QVERIFY(result.contains(QStringLiteral("    NQ_DebugBreakpoint(3, L\"主\", L\"输出(1)\", L\"\");\n    b(); // NQ_LINE:3\n")));
    QCOMPARE(result.count(QStringLiteral("    NQ_DebugBreakpoint(")), 2);
}

// The call is put before the statement of its line, so a variable declared on that line does not
// exist yet and must not be listed, or the program would not compile.
void TestProgramText::listsEventVariablesDeclaredBeforeTheBreakpoint()
{
    const QString code = QStringLiteral("int main() {}\nvoid On__按钮1_被单击() {\n    int count = 0; // NQ_LINE:2\n"
                                        "    f(count); // NQ_LINE:3\n    double later = 1;\n    g(); // NQ_LINE:5\n}\n"
                                        "void h() {\n    k(); // NQ_LINE:7\n}\n");
    // Each source line is its own number, so the third argument of a call shows which line was
    // looked up.
    const QString source = QStringLiteral("1\n2\n3\n4\n5\n6\n7\n");
    const QString result = insertDebugBreakpoints(code, source, {{2, QStringLiteral("a")}, {3, QStringLiteral("a")},
                                                                 {5, QStringLiteral("a")}, {7, QStringLiteral("a")}});
    // Not listed at its own line, listed after; a later variable only at a later breakpoint.
    QVERIFY(result.contains(QStringLiteral("    NQ_DebugBreakpoint(2, L\"a\", L\"2\", L\"\");\n    int count")));
    QVERIFY(result.contains(QStringLiteral("    { std::wstring _dbg_vars;\n    _dbg_vars += L\"count = \" + NQ_ToOutputStr(count) + L\"\\n\";\n"
                                           "    NQ_DebugBreakpoint(3, L\"a\", L\"3\", _dbg_vars.c_str()); }\n    f(count);")));
    // Within one block the variables are listed in the order of their declaration.
    QVERIFY(result.contains(QStringLiteral("_dbg_vars += L\"count = \" + NQ_ToOutputStr(count) + L\"\\n\";\n"
                                           "    _dbg_vars += L\"later = \" + NQ_ToOutputStr(later) + L\"\\n\";\n"
                                           "    NQ_DebugBreakpoint(5,")));
    // Outside the event function nothing is listed.
    QVERIFY(result.contains(QStringLiteral("    NQ_DebugBreakpoint(7, L\"a\", L\"7\", L\"\");\n    k();")));
}

// A handler named as the generator names it: a stop sees the variables of its own block and of
// the blocks around it, none of a block that has closed; a brace in a string or a comment is no
// block. Names are shown as the program spells them.
void TestProgramText::listsOnlyTheVariablesInScope()
{
    const QString code = QStringLiteral(
        "int main() {}\n"
        "void _u7a97__u5355_u51fb() {\n"
        "    intptr_t _u5916 = 1; // NQ_LINE:1\n"
        "    if (true) { // NQ_LINE:2\n"
        "        intptr_t a = 2; // NQ_LINE:3\n"
        "        f(a); // NQ_LINE:4\n"
        "    } else {\n"
        "        double b = 3;\n"
        "    }\n"
        "    f(1); // NQ_LINE:5\n"
        "    while (x) {\n"
        "        std::wstring s = L\"}{\"; // }\n"
        "        intptr_t _u5916 = 4;\n"
        "        f(s); // NQ_LINE:6\n"
        "    }\n"
        "    switch (y) {\n"
        "    case 1: {\n"
        "        bool c = true;\n"
        "        break;\n"
        "    }\n"
        "    }\n"
        "    f(2); // NQ_LINE:7\n"
        "}\n");
    // All seven marked lines get a stop; each one shows what is visible at its place in the
    // handler.
    QMap<int, QString> stops;
    for (int line = 1; line <= 7; ++line)
        stops.insert(line, QStringLiteral("a"));
    // This handler lacks the On__ beginning used in the test above; its name is handed over in the
    // last argument instead.
    const QString result = insertDebugBreakpoints(code, QStringLiteral("1\n2\n3\n4\n5\n6\n7\n"), stops,
                                                  {QStringLiteral("_u7a97__u5355_u51fb")});
    // The names each stop lists, in order.
    const auto listed = [&](int line) {
        // The comma and blank after the number complete the match, so the support function's own
        // definition is not taken for the call.
        const int call = result.indexOf(QStringLiteral("NQ_DebugBreakpoint(%1, ").arg(line));
        // A stop with variables closes with a brace after its call, and the entries hold none.
        // Starting after the last brace before this call therefore leaves out the variables of
        // earlier stops.
        const int start = result.lastIndexOf(QLatin1Char('}'), call) + 1;
        QStringList names;
        // Takes the name shown to the user and the name in the generated code from each entry,
        // joined below as in 外:_u5916. In the code, a character outside ASCII is spelled _u and
        // its hex code.
        static const QRegularExpression entry(QStringLiteral("_dbg_vars \\+= L\"(\\S+) = \" \\+ NQ_ToOutputStr\\((\\w+)\\)"));
        for (auto it = entry.globalMatch(result.mid(start, call - start)); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            names.append(match.captured(1) + QLatin1Char(':') + match.captured(2));
        }
        return names;
    };
    QCOMPARE(listed(1), QStringList());
    QCOMPARE(listed(2), QStringList{QStringLiteral("外:_u5916")});
    // The innermost block comes first, then the blocks around it.
    QCOMPARE(listed(4), (QStringList{QStringLiteral("a:a"), QStringLiteral("外:_u5916")}));
    // Both branches have closed by now, so neither a nor b may be named here.
    QCOMPARE(listed(5), QStringList{QStringLiteral("外:_u5916")});
    // The inner _u5916 hides the outer one, so the name is listed once. If the brace in the string
    // or the comment were counted, the loop's block would seem to end early and s would be lost.
    QCOMPARE(listed(6), (QStringList{QStringLiteral("s:s"), QStringLiteral("外:_u5916")}));
    // The loop and the nested blocks of the switch have closed, which leaves only the variable of
    // the function itself.
    QCOMPARE(listed(7), QStringList{QStringLiteral("外:_u5916")});
}

// Breakpoints are set in the user's files, but the markers in the generated code carry lines of
// the merged source, so each one has to be translated.
void TestProgramText::mapsBreakpointsThroughTheLineMap()
{
    SourceLineMap lineMap;
    lineMap.insert(1, SourceLineOrigin{QStringLiteral("/p/甲.nc"), 1});
    lineMap.insert(2, SourceLineOrigin{QStringLiteral("/p/甲.nc"), 2});
    lineMap.insert(3, SourceLineOrigin{QStringLiteral("/p/乙.nc"), 1});
    lineMap.insert(4, SourceLineOrigin{QStringLiteral("/p/乙.nc"), 2});
    const CompilerDebugBreakpointsMap breakpoints{{QStringLiteral("/p/甲.nc"), {2}}, {QStringLiteral("/p/乙.nc"), {1, 9}}};
    // The value kept for each line is the file's name without folder and suffix.
    QCOMPARE(breakpointLines(breakpoints, lineMap), (QMap<int, QString>{{2, QStringLiteral("甲")}, {3, QStringLiteral("乙")}}));
    // Without a line map the lines are lines of the merged source.
    QCOMPARE(breakpointLines({{QStringLiteral("/p/main.nc"), {4}}}, SourceLineMap()),
             (QMap<int, QString>{{4, QStringLiteral("main")}}));
}

QTEST_GUILESS_MAIN(TestProgramText)
#include "tst_programtext.moc"
