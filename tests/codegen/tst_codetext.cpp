/*
 * Checks small text functions against tables of input and expected output: names to C++
 * identifiers, text to literals, command syntax lines to parameter lists, and edit-control
 * properties to style flags. Qt Test runs a test once for each row of the function with the same
 * name and the ending _data, and QFETCH reads the columns by name and type, so both sides have to
 * be changed together. The functions keep no state between calls, which leaves rows and tests free
 * of any order. Several rows pin down edge cases that generated code depends on, so a changed
 * expectation means changed output.
 */
#include "CodeText.h"
#include "CommandSyntaxText.h"
#include "EditStyle.h"

#include <QtTest>

// The shared text functions: identifier mangling, literal escaping, the generator's reading of
// command syntax (CommandSyntaxText.h) and the edit-control styles. Each is a pure function of its
// argument, so each is a table.
class TestCodeText : public QObject
{
    Q_OBJECT

private slots:
    void mangle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("identifier");
        // Expected from mangleNonAsciiIdentifier, which leaves ASCII characters alone. The two
        // functions therefore differ in the rows with ASCII punctuation or a space, and for the
        // empty name.
        QTest::addColumn<QString>("nonAscii");
        // An identifier cannot be empty, so mangleIdentifier supplies a word of its own; the other
        // function returns the empty text.
        QTest::newRow("empty") << "" << "unnamed" << "";
        QTest::newRow("chinese") << "计数" << "_u8ba1_u6570" << "_u8ba1_u6570";
        QTest::newRow("lower-case hex") << "变量" << "_u53d8_u91cf" << "_u53d8_u91cf";
        // The digit follows the four hex digits directly: 口 is _u53e3 and with the 1 it reads
        // _u53e31. No separator is added.
        QTest::newRow("digit after chinese") << "窗口1" << "_u7a97_u53e31" << "_u7a97_u53e31";
        QTest::newRow("underscore kept") << "按钮_1" << "_u6309_u94ae_1" << "_u6309_u94ae_1";
        QTest::newRow("punctuation") << "a-b" << "a_b" << "a-b";
        QTest::newRow("space") << "a b" << "a_b" << "a b";
        // Characters are mapped one by one, without a look at the whole: a digit stays in first
        // place, and a C++ keyword such as int is not altered either.
        QTest::newRow("leading digit stays") << "1号" << "1_u53f7" << "1_u53f7";
        QTest::newRow("keyword unchanged") << "int" << "int" << "int";
        QTest::newRow("precomposed") << QString(QChar(0x00E9)) << "_u00e9" << "_u00e9";
        // The letter e and a separate accent are composed before mangling, so both spellings of é
        // give the same identifier. Otherwise one name typed in two ways would become two
        // variables.
        QTest::newRow("combining accent") << QStringLiteral("e\u0301") << "_u00e9" << "_u00e9";
        // Composing does not go as far as compatibility forms: a full-width １ stays a character of
        // its own and does not become the ASCII digit.
        QTest::newRow("full-width digit") << QString(QChar(0xFF11)) << "_uff11" << "_uff11";
        // Full-width punctuation becomes a single underscore and not a hex code, in both
        // functions. The second underscore in the result belongs to _u4e59.
        QTest::newRow("full-width comma") << QStringLiteral("甲，乙") << "_u7532__u4e59" << "_u7532__u4e59";
        // QString holds this character as two UTF-16 units, and each of them becomes one
        // underscore.
        QTest::newRow("outside the BMP") << QString::fromUcs4(U"\U0001F600") << "__" << "__";
        QTest::newRow("only punctuation") << "+-" << "__" << "+-";
    }
    void mangle()
    {
        QFETCH(QString, name);
        QFETCH(QString, identifier);
        QFETCH(QString, nonAscii);
        QCOMPARE(mangleIdentifier(name), identifier);
        QCOMPARE(mangleNonAsciiIdentifier(name), nonAscii);
    }

    void handleVariables()
    {
        // A mangled name that begins with an underscore uses it as the separator after hwnd; for
        // btnOk below one is inserted. The result has one underscore there in both cases.
        QCOMPARE(hwndVariableName(QStringLiteral("_u6309_u94ae")), QStringLiteral("hwnd_u6309_u94ae"));
        QCOMPARE(hwndVariableName(QStringLiteral("_u6309_u94ae1")), QStringLiteral("hwnd_u6309_u94ae1"));
        QCOMPARE(hwndVariableName(QStringLiteral("btnOk")), QStringLiteral("hwnd_btnOk"));
        QCOMPARE(hwndVariableName(QStringLiteral("edit1")), QStringLiteral("hwnd_edit1"));
        // Window and control are joined under the same rule. In the last case, __w and __c each
        // lose one underscore, then hwnd, _w and _c are joined with an underscore between them,
        // which gives hwnd__w__c.
        QCOMPARE(childHwndVariableName(QStringLiteral("_u8bbe_u7f6e"), QStringLiteral("btn1")),
                 QStringLiteral("hwnd_u8bbe_u7f6e_btn1"));
        QCOMPARE(childHwndVariableName(QStringLiteral("tab1"), QStringLiteral("_u6309_u94ae1")),
                 QStringLiteral("hwnd_tab1_u6309_u94ae1"));
        // Only one leading underscore goes.
        QCOMPARE(childHwndVariableName(QStringLiteral("__w"), QStringLiteral("__c")), QStringLiteral("hwnd__w__c"));
    }

    void wideLiteral_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");
        QTest::newRow("empty") << "" << "L\"\"";
        QTest::newRow("window text") << "NQ 窗口" << "L\"NQ \\u7a97\\u53e3\"";
        QTest::newRow("skin file") << "主窗口.xml" << "L\"\\u4e3b\\u7a97\\u53e3.xml\"";
        // Backslash, quote and tab are escaped because they would end or change the literal, or be
        // hard to see in the source.
        QTest::newRow("backslash quote tab") << "a\\b\"c\td" << "L\"a\\\\b\\\"c\\td\"";
        QTest::newRow("line ends") << "a\r\nb" << "L\"a\\r\\nb\"";
        // Control characters other than tab and line ends are copied into the literal unchanged.
        QTest::newRow("other control kept") << QStringLiteral("a\u0001b") << QStringLiteral("L\"a\u0001b\"");
        QTest::newRow("percent kept") << "%1 %2" << "L\"%1 %2\"";
        // U+0080 is the first code point outside ASCII, and so the lowest that is written as an
        // escape.
        QTest::newRow("U+0080") << QString(QChar(0x80)) << "L\"\\u0080\"";
        // A universal character name may not name a surrogate: the pair becomes one "\U".
        QTest::newRow("surrogate pair") << QString::fromUcs4(U"\U0001F600") << "L\"\\U0001f600\"";
        // Half a pair stands for no character and cannot be written as an escape, so the
        // replacement character U+FFFD takes its place.
        QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) << "L\"\\ufffd\"";
    }
    void wideLiteral()
    {
        QFETCH(QString, text);
        QFETCH(QString, literal);
        QCOMPARE(toWideLiteral(text), literal);
    }

    void htmlEntities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        // Decimal and hexadecimal references are decoded, and the x may be in either case: 65,
        // 0x42 and 0x43 give A, B and C.
        QTest::newRow("decimal and hex") << "&#65;&#x42;&#X43;" << "ABC";
        QTest::newRow("in text") << "a&#20013;b" << "a中b";
        QTest::newRow("no digits") << "&#;" << "&#;";
        QTest::newRow("no hex digits") << "&#x;" << "&#x;";
        QTest::newRow("unclosed") << "&#65" << "&#65";
        // A reference to zero remains as text, so no null character gets into the result.
        QTest::newRow("zero") << "&#0;" << "&#0;";
        // The whole reference has to be a number. The digits before the letter are not used on
        // their own.
        QTest::newRow("not a number") << "&#6a;" << "&#6a;";
        // Only numeric references are decoded; named ones pass through as written.
        QTest::newRow("named stays") << "&amp;&lt;" << "&amp;&lt;";
        QTest::newRow("too short") << "&#" << "&#";
        // A broken reference is copied, and the search goes on behind it, so the valid one that
        // follows is still decoded.
        QTest::newRow("failed then good") << "&#;&#65;" << "&#;A";
        QTest::newRow("outside the BMP") << "&#128512;" << QString::fromUcs4(U"\U0001F600");
        // A number above the Unicode range is replaced by U+FFFD, while zero and malformed
        // references stay as text.
        QTest::newRow("above U+10FFFF") << "&#x110000;" << QString(QChar(QChar::ReplacementCharacter));
    }
    void htmlEntities()
    {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(decodeHtmlEntities(text), decoded);
    }

    void cString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("body");
        // References are decoded first and the result is escaped afterwards. In the opposite order
        // the decoded quote would stand unescaped and end the string early.
        QTest::newRow("reference to a quote is escaped") << "&#34;" << "\\\"";
        QTest::newRow("reference to a backslash") << "&#92;" << "\\\\";
        // A difference from toWideLiteral, which writes \t here. The result also has neither the L
        // nor the quotes around it.
        QTest::newRow("tab stays") << "a\tb" << "a\tb";
        QTest::newRow("line ends") << "a\r\n" << "a\\r\\n";
        QTest::newRow("chinese") << "确定" << "\\u786e\\u5b9a";
        QTest::newRow("reference to chinese") << "&#x786E;" << "\\u786e";
        QTest::newRow("named reference kept") << "a&amp;b" << "a&amp;b";
        QTest::newRow("reference outside the BMP") << "&#128512;" << "\\U0001f600";
    }
    void cString()
    {
        QFETCH(QString, text);
        QFETCH(QString, body);
        QCOMPARE(escapeForCString(text), body);
    }

    void typeWords()
    {
        // The last three pairs show the fallback: an unknown type comes back as it is. The
        // comparison is exact, so Int and std::wstring are not recognised although int and wstring
        // are.
        const QList<QPair<QString, QString>> cases = {
            {"intptr_t", "整数"}, {"int", "整数"}, {"double", "小数"}, {"float", "小数"},
            {"wstring", "文本"}, {"bool", "逻辑"}, {"array", "数组"}, {"NQ_Array2D", "二维数组"},
            {"NQ_Array3D", "三维数组"}, {"NQ_ByteArray", "字节集"}, {"NQ_Any", "任意"},
            {"NQ_User_Point_t", "NQ_User_Point_t"}, {"Int", "Int"}, {"std::wstring", "std::wstring"},
        };
        for (const auto &c : cases)
            QCOMPARE(cppTypeToTypeWord(c.first), c.second);
    }

    void syntax_data()
    {
        QTest::addColumn<QString>("syntax");
        QTest::addColumn<int>("required");
        QTest::addColumn<QStringList>("names");
        // One flag for each parameter, true when it may be left out, because of a bracket or a
        // default value.
        QTest::addColumn<QList<bool>>("flags");
        // Positions counted from 0 of the parameters whose type word is 函数.
        QTest::addColumn<QList<int>>("callbacks");
        const bool F = false;
        const bool T = true;
        QTest::newRow("hotkey") << "注册全局热键(整数 修饰键, 整数 键码, 函数 回调)" << 3
                                << QStringList{"修饰键", "键码", "回调"} << QList<bool>{F, F, F} << QList<int>{2};
        QTest::newRow("optional callback")
            << "右键菜单添加项 (整数 菜单句柄, 文本 标题, 整数 命令ID, [函数 选中回调])" << 3
            << QStringList{"菜单句柄", "标题", "命令ID", "选中回调"} << QList<bool>{F, F, F, T} << QList<int>{3};
        QTest::newRow("defaulted in brackets")
            << "内存_取模块基址 (整数 进程句柄, 文本 模块名, [整数 附加偏移=0])" << 2
            << QStringList{"进程句柄", "模块名", "附加偏移"} << QList<bool>{F, F, T} << QList<int>{};
        // The text is split at each comma, even inside brackets: 函数名, [参数1, 参数2 and the dots. Only
        // the second piece has a bracket in front, so 函数名 and 参数2 count as required. The dots get
        // no flag, and without a space after a type word there is no name.
        QTest::newRow("entries without type word") << "启动线程(函数名, [参数1, 参数2, ...])" << 2 << QStringList{}
                                                  << QList<bool>{F, T, F} << QList<int>{};
        QTest::newRow("no parenthesis") << "对象.已下载字节" << 0 << QStringList{} << QList<bool>{} << QList<int>{};
        QTest::newRow("empty") << "" << 0 << QStringList{} << QList<bool>{} << QList<int>{};
        QTest::newRow("f()") << "f()" << 0 << QStringList{} << QList<bool>{} << QList<int>{};
        QTest::newRow("f( )") << "f( )" << 0 << QStringList{} << QList<bool>{} << QList<int>{};
        // A comma creates two empty entries, which count as required but have no name. Blanks
        // alone, as in the row before, create none.
        QTest::newRow("f(,)") << "f(,)" << 2 << QStringList{} << QList<bool>{F, F} << QList<int>{};
        QTest::newRow("open after close") << "f)(整数 a" << 0 << QStringList{} << QList<bool>{} << QList<int>{};
        QTest::newRow("bracket and default") << "f(整数 a, [整数 b], 整数 c=1)" << 1 << QStringList{"a", "b", "c"}
                                             << QList<bool>{F, T, T} << QList<int>{};
        QTest::newRow("reference") << "f(整数 &结果)" << 1 << QStringList{"结果"} << QList<bool>{F} << QList<int>{};
        QTest::newRow("closing bracket") << "f([整数 值])" << 0 << QStringList{"值"} << QList<bool>{T} << QList<int>{};
        // Only a space separates the type word from the name. With a tab the entry is still
        // counted as required but yields no name.
        QTest::newRow("tab separates nothing") << "f(整数\ta)" << 1 << QStringList{} << QList<bool>{F} << QList<int>{};
        QTest::newRow("variadic") << "f(整数 a, ...[整数 b=0])" << 1 << QStringList{"a"} << QList<bool>{F}
                                  << QList<int>{};
        // The variadic entry has no name and no flag but does occupy a position. c is therefore
        // second in the list of names and has callback index 2, so the two results must not be
        // matched by index.
        QTest::newRow("variadic counted for callbacks") << "f(整数 a, ...[整数 b=0], 函数 c)" << 2
                                                        << QStringList{"a", "c"} << QList<bool>{F, F} << QList<int>{2};
        QTest::newRow("type word 函数名 is no callback") << "f(函数名 a)" << 1 << QStringList{"a"} << QList<bool>{F}
                                                         << QList<int>{};
        // Count, names and flags come from the first line, while the callback is found in the
        // second, where 函数 b has position 1.
        QTest::newRow("two lines") << "f(整数 a)\nf(整数 a, 函数 b, [整数 c])" << 1 << QStringList{"a"}
                                   << QList<bool>{F} << QList<int>{1};
        QTest::newRow("full-width comma does not separate") << "f(整数 a，整数 b)" << 1 << QStringList{"a，整数 b"}
                                                            << QList<bool>{F} << QList<int>{};
        // The equals sign makes the parameter optional. Elsewhere the name ends before it, but
        // nothing stands before it here, so it stays in the name.
        QTest::newRow("equals at the start of the name") << "f(整数 =a)" << 0 << QStringList{"=a"} << QList<bool>{T}
                                                         << QList<int>{};
        // The dots sit in front of the last bracket, so that entry is skipped as variadic. Four
        // parameters remain, although the text speaks of ten offsets.
        QTest::newRow("ten offsets")
            << "内存_读整数 (整数 进程句柄, 整数 基址, [整数 偏移1=0], [整数 偏移2=0], ...[整数 偏移10=0])" << 2
            << QStringList{"进程句柄", "基址", "偏移1", "偏移2"} << QList<bool>{F, F, T, T} << QList<int>{};
    }
    void syntax()
    {
        QFETCH(QString, syntax);
        QFETCH(int, required);
        QFETCH(QStringList, names);
        QFETCH(QList<bool>, flags);
        QFETCH(QList<int>, callbacks);
        // The four functions read the same text separately, and a row checks them side by side, so
        // a change to the splitting in one of them shows up against the others.
        QCOMPARE(syntaxRequiredParameterCount(syntax), required);
        QCOMPARE(syntaxParameterNames(syntax), names);
        QCOMPARE(syntaxOptionalFlags(syntax), flags);
        QCOMPARE(syntaxCallbackParameterIndexes(syntax), callbacks);
    }

    void editStyles_data()
    {
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QString>("flags");
        // Each part starts with its own separator, so the flags can be added to an existing style
        // expression. They are compared as text, which fixes their order too: return, horizontal
        // scrolling, vertical bar, horizontal bar.
        const QString base = QStringLiteral(" | ES_MULTILINE | ES_AUTOVSCROLL");
        const QString ret = QStringLiteral(" | ES_WANTRETURN");
        const QString autoH = QStringLiteral(" | ES_AUTOHSCROLL");
        const QString vs = QStringLiteral(" | WS_VSCROLL");
        const QString hs = QStringLiteral(" | WS_HSCROLL");
        QTest::newRow("nothing set") << QVariantMap{} << base + ret + vs;
        // 无 does not remove the bar: it gives the same flags as a property that is not set,
        // including the vertical bar.
        QTest::newRow("无 is the default") << QVariantMap{{"scrollBars", "无"}} << base + ret + vs;
        QTest::newRow("自动") << QVariantMap{{"scrollBars", "自动"}} << base + ret + vs;
        QTest::newRow("default word") << QVariantMap{{"scrollBars", "默认（需要时自动显示）"}} << base + ret + vs;
        QTest::newRow("default, no wrap") << QVariantMap{{"wordWrap", false}} << base + ret + autoH + vs;
        QTest::newRow("纵向") << QVariantMap{{"scrollBars", "纵向"}} << base + ret + vs;
        QTest::newRow("垂直, no wrap") << QVariantMap{{"scrollBars", "垂直"}, {"wordWrap", false}}
                                       << base + ret + autoH + vs;
        // A horizontal bar brings ES_AUTOHSCROLL with it even though wordWrap is not switched off,
        // because text that wraps at the edge leaves nothing to scroll sideways.
        QTest::newRow("横向") << QVariantMap{{"scrollBars", "横向"}} << base + ret + autoH + hs;
        QTest::newRow("水平") << QVariantMap{{"scrollBars", "水平"}} << base + ret + autoH + hs;
        QTest::newRow("两者 with blanks") << QVariantMap{{"scrollBars", " 两者 "}} << base + ret + autoH + vs + hs;
        // Both reasons for ES_AUTOHSCROLL apply here, and the flag still appears only once.
        QTest::newRow("两者, no wrap") << QVariantMap{{"scrollBars", "两者"}, {"wordWrap", false}}
                                       << base + ret + autoH + vs + hs;
        // A word outside the known list gives no bar at all, unlike a missing value. Turning
        // wrapping off still has its effect, as the next row shows.
        QTest::newRow("unknown word") << QVariantMap{{"scrollBars", "both"}} << base + ret;
        QTest::newRow("unknown word, no wrap") << QVariantMap{{"scrollBars", "both"}, {"wordWrap", false}}
                                               << base + ret + autoH;
        // acceptReturn removes ES_WANTRETURN and nothing else; the vertical bar of the default
        // case remains.
        QTest::newRow("no return") << QVariantMap{{"acceptReturn", false}} << base + vs;
        QTest::newRow("no return, 两者") << QVariantMap{{"acceptReturn", false}, {"scrollBars", "两者"}}
                                         << base + autoH + vs + hs;
    }
    void editStyles()
    {
        QFETCH(QVariantMap, properties);
        QFETCH(QString, flags);
        NQ::DesignComponent component;
        component.type = NQ::TextArea;
        component.properties = properties;
        QCOMPARE(editStyleFlags(component), flags);
    }
};

QTEST_GUILESS_MAIN(TestCodeText)
#include "tst_codetext.moc"
