/*
 * Runs source text through the lexer and the parser and checks the tree, the messages and the
 * class registry that result. Stored dumps cover ordinary syntax, while generated sources probe
 * the limits on nesting, tree depth and number of messages. The registry tests follow class names
 * through declaration, pre-scan, lookup and reset, partly with one parser over several parses,
 * since classes and variable types outlive a parse. The last test builds a tree by hand to check
 * its deletion. Trees are held by a unique_ptr, except there, where a thread deletes the root.
 */
#include "GoldenCases.h"
#include "Lexer.h"
#include "Parser.h"
#include "TextDump.h"

#include <QThread>
#include <QtTest>

#include <memory>

namespace {

using Tree = std::unique_ptr<Parser::ASTNode>;

// The caller supplies the parser, so it can read errors() and the registry afterwards or parse
// again with what was recorded. The lexer's own problems are dropped here; dumpWithMessages is the
// helper that keeps them.
Tree parseText(Parser &parser, const QString &source)
{
    Lexer lexer;
    lexer.setSource(source);
    return Tree(parser.parse(lexer.tokenize()));
}

// The tree dump, then the messages (the lexer's, then the parser's) when there are any.
QString dumpWithMessages(const QString &source)
{
    Parser parser;
    // A case that starts with this comment checks the short English message form.
    parser.setChineseErrors(!source.startsWith(QStringLiteral("// english")));
    Lexer lexer;
    lexer.setSource(source);
    const Tree root(parser.parse(lexer.tokenize()));
    QString out = TextDump::tree(root.get());
    const QStringList errors = lexer.problems() + parser.errors();
    if (!errors.isEmpty())
        out += QStringLiteral("--- messages\n") + errors.join(QStringLiteral("\n--\n")) + QLatin1Char('\n');
    return out;
}

// Reserving the full length first avoids repeated reallocation when a test asks for 100000 copies.
// A count of 0 gives an empty string.
QString repeated(const QString &text, int count)
{
    QString out;
    out.reserve(text.size() * count);
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

// Counts messages, not occurrences: a message that holds the phrase twice adds 1.
int countMessages(const QStringList &errors, const QString &phrase)
{
    int count = 0;
    for (const QString &error : errors)
        count += error.contains(phrase) ? 1 : 0;
    return count;
}

// The wording must match the parser's message, without the line number in front. Some tests fetch
// a bool column of the same name, which hides this constant; they reach it as ::tooDeep.
const QString tooDeep = QStringLiteral("表达式或语句嵌套过深，请简化代码");

// Depth of the deepest node, the root counting as 1; a work list, as the trees may be deep.
int treeDepth(const Parser::ASTNode *root)
{
    int deepest = 0;
    QVector<QPair<const Parser::ASTNode *, int>> pending{{root, 1}};
    while (!pending.isEmpty()) {
        const auto entry = pending.takeLast();
        // A child may be null, for instance a missing operand. It adds no depth, and a null root
        // gives 0.
        if (!entry.first)
            continue;
        deepest = qMax(deepest, entry.second);
        for (const Parser::ASTNode *child : entry.first->children)
            pending.append({child, entry.second + 1});
    }
    return deepest;
}

} // namespace

class TestParser : public QObject
{
    Q_OBJECT

private slots:
    // Source in, tree and messages out: parser/NAME.nc against parser/NAME.ast.
    void goldenCases_data() { GoldenCases::addRows(QStringLiteral(CASES_DIR "/parser"), "nc", "ast"); }
    // The dump holds tree and messages together, so a change in the wording of a message fails a
    // case just as a change in the tree does.
    void goldenCases()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        COMPARE_GOLDEN(dumpWithMessages(GoldenCases::readUtf8(input)), expected);
    }

    // Even an empty source lexes to one End token, so this list, which lacks End, has to be made
    // by hand. The parser must not rely on finding End.
    void emptyTokenListGivesEmptyProgram()
    {
        Parser parser;
        const Tree root(parser.parse(QList<Lexer::Token>()));
        QCOMPARE(root->type, Parser::Program);
        QVERIFY(root->children.isEmpty());
        QVERIFY(parser.errors().isEmpty());
    }

    void newParserHoldsTheNineLibraryClasses()
    {
        Parser parser;
        // The list stands in the order keys() returns, by code unit and not by alphabet: JSON类
        // precedes JS引擎类 because O sorts below 引.
        const QStringList expected = {"HTTP类", "HTTP请求配置类", "JSON类", "JS引擎类", "TCP类",
                                      "UDP类", "WebSocket类", "定时器类", "对象类"};
        QCOMPARE(parser.classRegistry().classes().keys(), expected);
        int members = 0;
        for (const Parser::ClassInfo &info : parser.classRegistry().classes()) {
            QVERIFY(info.cppClass.startsWith(QLatin1String("NQ_")));
            members += info.methods.size() + info.properties.size();
            // Within one class a name is either a method or a property, never both, so looking up
            // a member by name has one answer.
            for (const QString &name : info.methods.keys())
                QVERIFY2(!info.properties.contains(name), qPrintable(name));
        }
        // The total over all nine classes, methods and properties together; adding or removing a
        // library member changes it.
        QCOMPARE(members, 130);
        const Parser::ClassInfo http = parser.classRegistry().classes().value(QStringLiteral("HTTP类"));
        QCOMPARE(http.cppClass, QStringLiteral("NQ_HttpClass"));
        QCOMPARE(http.methods.value(QStringLiteral("设置协议头")).type, QStringLiteral("HTTP类"));
        QCOMPARE(http.properties.value(QStringLiteral("Cookies")).cppName, QStringLiteral("getCookies"));
        QCOMPARE(parser.classRegistry().classes().value(QStringLiteral("JS引擎类")).properties.value(QStringLiteral("内存使用")).type,
                 QStringLiteral("整数"));
    }

    void resolveClassName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("exact") << QStringLiteral("HTTP类") << QStringLiteral("HTTP类");
        QTest::newRow("full-width letters") << QStringLiteral("ＨＴＴＰ类") << QStringLiteral("HTTP类");
        QTest::newRow("full-width mixed") << QStringLiteral("WebＳocket类") << QStringLiteral("WebSocket类");
        // Lookup folds the width of letters and nothing else: case, as here, and surrounding
        // spaces, as in the last row, still tell names apart.
        QTest::newRow("case is not folded") << QStringLiteral("http类") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("member names are no keys") << QStringLiteral("设置协议头") << QString();
        QTest::newRow("not trimmed") << QStringLiteral(" JSON类") << QString();
    }
    // An empty resolved column means that no class matches. isClassName must agree with resolve:
    // http类 gives an empty string from one and false from the other.
    void resolveClassName()
    {
        QFETCH(QString, name);
        QFETCH(QString, resolved);
        Parser parser;
        QCOMPARE(parser.classRegistry().resolve(name), resolved);
        QCOMPARE(parser.classRegistry().isClassName(name), !resolved.isEmpty());
    }

    // The lookup by normal form follows every change of the registry's keys, whoever makes it:
    // a parser sharing the registry, or the registry's own operations.
    void resolutionFollowsRegistryChanges()
    {
        ClassRegistry registry;
        // The parser works on this registry and not on a copy, so a class it parses can be looked
        // up through registry directly.
        Parser parser(registry);
        const QString fullWidth = QStringLiteral("ＡＢ类");
        QVERIFY(registry.resolve(fullWidth).isEmpty());
        parseText(parser, QStringLiteral("类 AB类 { }"));
        // The answer is the name as registered, not as asked for; callers can use it as a key of
        // classes().
        QCOMPARE(registry.resolve(fullWidth), QStringLiteral("AB类"));
        registry.resetUserClasses();
        QVERIFY(registry.resolve(fullWidth).isEmpty());
        QCOMPARE(registry.classes().size(), 9);

        // The name is kept in the full-width spelling given, and a second add of the same name
        // returns false. In cppClass the final 类 is dropped and the rest wrapped, so ＣＤ类 becomes
        // NQ_User_ＣＤ_t.
        QVERIFY(registry.addUserClassName(QStringLiteral("ＣＤ类")));
        QVERIFY(!registry.addUserClassName(QStringLiteral("ＣＤ类")));
        QCOMPARE(registry.resolve(QStringLiteral("CD类")), QStringLiteral("ＣＤ类"));
        QCOMPARE(registry.find(QStringLiteral("ＣＤ类"))->cppClass, QStringLiteral("NQ_User_ＣＤ_t"));
        // CD类 and ＣＤ类 are two keys with one normal form. While both exist, the mixed spelling
        // finds the half-width one; removing that must bring the full-width one back, not leave
        // the normal form without an entry.
        Parser::ClassInfo plain;
        plain.name = QStringLiteral("CD类");
        registry.add(plain);
        QCOMPARE(registry.resolve(QStringLiteral("ＣD类")), QStringLiteral("CD类"));
        registry.remove(QStringLiteral("CD类"));
        QCOMPARE(registry.resolve(QStringLiteral("ＣD类")), QStringLiteral("ＣＤ类"));
        QVERIFY(!parser.classRegistry().find(QStringLiteral("CD类")));
    }

    // The registry and the class-instance variables carry over from one parse to the next.
    void userClassesAccumulateAcrossParses()
    {
        Parser parser;
        parseText(parser, QStringLiteral("类 学生 { 属性 文本 名字 }\n学生 张三"));
        QVERIFY(parser.classRegistry().isClassName(QStringLiteral("学生")));
        QCOMPARE(parser.varTypes().value(QStringLiteral("张三")), QStringLiteral("学生"));
        // This source declares neither the class 学生 nor the variable 张三; both must come from the
        // first parse.
        const Tree root = parseText(parser, QStringLiteral("学生 李四\n函数 f() { 张三.名字 = 1 }"));
        QVERIFY(parser.errors().isEmpty());
        // Child 1 of the root is the function, since the declaration of 李四 is child 0. Four first
        // children further down lies the left side of the assignment, 张三.名字.
        const Parser::ASTNode *member = root->children.at(1)->children.at(0)->children.at(0)->children.at(0)->children.at(0);
        QCOMPARE(member->type, Parser::Member);
        QCOMPARE(member->attribute(QStringLiteral("cppGetter")), QStringLiteral("名字"));

        // The reset clears the variable types along with the classes, so no variable is left
        // naming a class that is gone. The nine library classes stay.
        parser.resetUserClasses();
        QVERIFY(!parser.classRegistry().isClassName(QStringLiteral("学生")));
        QVERIFY(parser.varTypes().isEmpty());
        QCOMPARE(parser.classRegistry().classes().size(), 9);
    }

    // The pre-scan registers names only and leaves the parse in progress untouched.
    void preScanRegistersHeadersOnly()
    {
        Parser parser;
        Lexer lexer;
        // Three headers count: 甲类, 乙 with its brace on the next line, and 丙 丁, whose two words are
        // joined by a space. The nameless header adds nothing, HTTP类 keeps its library entry, and
        // 内 is passed over because it lies inside a body.
        lexer.setSource(QStringLiteral("类 甲类 { 属性 整数 x }\n类 { }\n类 乙\n{ }\n类 HTTP类 { }\n类 丙 丁 { 类 内 { } }"));
        parser.preScanClasses(lexer.tokenList());
        const ClassRegistryMap &registry = parser.classRegistry().classes();
        QCOMPARE(registry.value(QStringLiteral("甲类")).cppClass, QStringLiteral("NQ_User_甲_t"));
        QVERIFY(registry.value(QStringLiteral("甲类")).properties.isEmpty());
        QVERIFY(registry.contains(QStringLiteral("乙")));
        QCOMPARE(registry.value(QStringLiteral("HTTP类")).cppClass, QStringLiteral("NQ_HttpClass"));
        QCOMPARE(registry.value(QStringLiteral("丙 丁")).cppClass, QStringLiteral("NQ_User_丙 丁_t"));
        QVERIFY(!registry.contains(QStringLiteral("内")));
        QCOMPARE(registry.size(), 9 + 3);
    }

    // A header cut short by a line break registers nothing (only nextToken keeps line breaks).
    void preScanStopsAtNewlineToken()
    {
        Parser parser;
        Lexer lexer;
        lexer.setSource(QStringLiteral("类 乙\n{ }"));
        Lexer::TokenList tokens;
        // End is appended before the loop stops, so the list is complete and differs from that of
        // tokenList in the line break it keeps. The same header with the break dropped does
        // register 乙 in the test above.
        for (Lexer::Token token = lexer.nextToken();; token = lexer.nextToken()) {
            tokens.append(token);
            if (token.type == Lexer::End)
                break;
        }
        parser.preScanClasses(tokens);
        QVERIFY(!parser.classRegistry().isClassName(QStringLiteral("乙")));
    }

    void nestingLimitOfParentheses_data()
    {
        QTest::addColumn<int>("pairs");
        QTest::addColumn<bool>("tooDeep");
        // The two rows stand on either side of the limit, so moving it by one in either direction
        // fails one of them.
        QTest::newRow("511 pairs parse") << 511 << false;
        QTest::newRow("512 pairs are too deep") << 512 << true;
    }
    void nestingLimitOfParentheses()
    {
        QFETCH(int, pairs);
        QFETCH(bool, tooDeep);
        Parser parser;
        const QString source = QStringLiteral("函数 f() { x = ") + repeated(QStringLiteral("("), pairs) + QStringLiteral("1")
                               + repeated(QStringLiteral(")"), pairs) + QStringLiteral(" }");
        parseText(parser, source);
        // Past the limit there is one message for the whole expression, not one for each
        // parenthesis left open.
        if (tooDeep)
            QCOMPARE(countMessages(parser.errors(), ::tooDeep), 1);
        else
            QCOMPARE(parser.errors(), QStringList());
    }

    // Whatever the nesting, the parser reports instead of running out of stack, and real
    // programs stay well inside the limits.
    void deepInputIsReportedNotFatal_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("tooDeep");
        // Each row puts its text in place of %1 or is a source of its own. The false rows matter
        // as much as the true ones: they show that length alone, without nesting, is not refused.
        const QString body = QStringLiteral("函数 f() { %1 }");
        QTest::newRow("blocks 100") << body.arg(repeated("{ ", 100) + repeated("} ", 100)) << false;
        QTest::newRow("blocks 100000") << body.arg(repeated("{ ", 100000) + repeated("} ", 100000)) << true;
        QTest::newRow("unclosed blocks") << body.arg(repeated("{ ", 100000)) << true;
        QTest::newRow("if bodies") << body.arg(repeated("如果 (a) ", 50000) + "x = 1") << true;
        // 否则如果 written as one word continues the same statement, so 20000 links add no nesting.
        // With a space, as in the next row, each 如果 is a new statement inside the 否则 before it and
        // lies one level deeper.
        QTest::newRow("else-if chain") << body.arg("如果 (a) { }" + repeated(" 否则如果 (b) { }", 20000)) << false;
        QTest::newRow("else if bodies") << body.arg("如果 (a) { }" + repeated(" 否则 如果 (b) { }", 20000)) << true;
        QTest::newRow("function in function") << body.arg(repeated("函数 g() { ", 50000)) << true;
        QTest::newRow("prefix operators") << body.arg("x = " + repeated("!", 100000) + "y") << true;
        QTest::newRow("minus run") << body.arg("x = " + repeated("- ", 100000) + "y") << true;
        QTest::newRow("assignment chain") << body.arg(repeated("a = ", 100000) + "1") << true;
        QTest::newRow("ternary chain") << body.arg("x = " + repeated("c ? 1 : ", 100000) + "2") << true;
        QTest::newRow("brackets") << body.arg("x = " + repeated("[", 100000)) << true;
        QTest::newRow("braces in expression") << body.arg("x = " + repeated("{", 100000)) << true;
        QTest::newRow("call chain") << body.arg("x = f" + repeated("(", 100000)) << true;
        QTest::newRow("nested array declaration")
            << ("数组 a" + repeated("[]", 100000) + " = " + repeated("[", 100000)) << true;
        QTest::newRow("prefix chain 400") << body.arg("x = " + repeated("-", 400) + "y") << false;
        // These last two rows are full of faults but not nested, so they test the cap on messages
        // rather than the depth limit.
        QTest::newRow("many class headers") << repeated("类 ", 100000) << false;
        QTest::newRow("many stray tokens") << repeated(") ", 100000) << false;
    }
    void deepInputIsReportedNotFatal()
    {
        QFETCH(QString, source);
        QFETCH(bool, tooDeep);
        Parser parser;
        const Tree root = parseText(parser, source);
        QVERIFY(root);
        // The row says whether the message appears at all; how often is left open, since broken
        // input may be reported at several places.
        QCOMPARE(countMessages(parser.errors(), ::tooDeep) > 0, tooDeep);
        QVERIFY(parser.errors().size() <= Parser::MaxMessages + 1);
    }

    // A fault repeated a thousand times is listed MaxMessages times; one last line counts the
    // rest and names the line of the first one left out.
    void messagesAreCapped()
    {
        Parser parser;
        const Tree root = parseText(parser, QStringLiteral("函数 f() {\n") + repeated(QStringLiteral(") )\n"), 1000) + QLatin1Char('}'));
        const QStringList errors = parser.errors();
        QCOMPARE(errors.size(), Parser::MaxMessages + 1);
        QVERIFY(errors.at(Parser::MaxMessages - 1).startsWith(QStringLiteral("第 201 行：")));
        QCOMPARE(errors.last(), QStringLiteral("第 202 行：错误过多，其后还有 800 个错误未列出"));
    }

    // Left-nested chains are built by loops, so only the tree bound keeps them from growing deeper
    // than the recursive readers of the tree can follow. Each offending statement or declaration
    // (on line 2 in every row) is reported once, and the tree returned stays within the bound.
    void deepTreesAreCut_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("messages");
        const QString body = QStringLiteral("函数 f() {\n%1\n}");
        const int n = 100000;
        QTest::newRow("sum") << body.arg("x = a" + repeated(" + a", n)) << 1;
        QTest::newRow("or chain") << body.arg("x = a" + repeated(" 或 a", n)) << 1;
        QTest::newRow("calls") << body.arg("x = f" + repeated("()", n)) << 1;
        QTest::newRow("indexes") << body.arg("x = a" + repeated("[1]", n)) << 1;
        QTest::newRow("members") << body.arg("x = a" + repeated(".b", n)) << 1;
        QTest::newRow("postfix") << body.arg("x = a" + repeated("++", n)) << 1;
        // The 500 pairs stay below the limit of 511, and each adds a chain of just 9 additions.
        // Together they nest 500 * 9 = 4500 additions, so the bound has to measure the tree as a
        // whole and not each chain.
        QTest::newRow("short chains in nested parentheses")
            << body.arg("x = " + repeated("(", 500) + "a" + repeated(" + a + a + a + a + a + a + a + a + a)", 500)) << 1;
        QTest::newRow("chain inside nested blocks")
            << body.arg(repeated("{ ", 250) + "x = a" + repeated(" + a", n) + repeated(" }", 250)) << 1;
        // Cutting the first statement must not swallow the second, which is too deep as well and
        // gets its own message.
        QTest::newRow("two statements")
            << body.arg("x = a" + repeated(" + a", n) + " y = f" + repeated("()", n)) << 2;
        QTest::newRow("file-scope declaration") << ("\n整数 g = a" + repeated(" + a", n)) << 1;
        QTest::newRow("default value of a parameter")
            << ("\n函数 f(整数 p = f" + repeated("()", n) + ") { }") << 1;
        QTest::newRow("long chain of a real program") << body.arg("x = a" + repeated(" + a", 2500)) << 0;
    }
    void deepTreesAreCut()
    {
        QFETCH(QString, source);
        QFETCH(int, messages);
        Parser parser;
        const Tree root = parseText(parser, source);
        const QStringList errors = parser.errors();
        // Both counts must equal the column: the first rules out follow-up errors of another kind
        // after a cut, the second a missing depth message.
        QCOMPARE(errors.size(), messages);
        QCOMPARE(countMessages(errors, ::tooDeep), messages);
        for (const QString &error : errors)
            QVERIFY2(error.startsWith(QStringLiteral("第 2 行：") + ::tooDeep), qPrintable(error));
        const int depth = treeDepth(root.get());
        QVERIFY2(depth <= Parser::MaxTreeDepth, qPrintable(QString::number(depth)));
        // 2500 additions nest 2500 levels above the innermost operand, so a tree of this depth
        // shows that the chain was kept whole.
        if (messages == 0)
            QVERIFY(depth > 2500);
    }

    // A left-nested chain as deep as the parser may return, with a null operand at every level,
    // is deleted whole on a small thread stack: no recursion, every node once, nulls skipped.
    // Every node holds a copy of one text, which is unshared again only once all are destroyed.
    void deletingADeepTreeSkipsNullChildren()
    {
        // repeated() makes a string on the heap with a reference count. The literal itself is
        // static data without one, and isDetached could tell nothing about it.
        const QString marker = QStringLiteral("marker").repeated(2);
        auto *root = new Parser::ASTNode(Parser::Program, marker);
        Parser::ASTNode *tip = root;
        for (int i = 1; i < Parser::MaxTreeDepth; ++i) {
            auto *binary = new Parser::ASTNode(Parser::Binary, marker);
            tip->children << binary << nullptr;
            tip = binary;
        }
        // Here the null comes before the real child, while in the loop it comes after, so deletion
        // meets both orders.
        tip->children << nullptr << new Parser::ASTNode(Parser::Literal, marker);
        // Confirms that the nodes share the text. If they held separate copies, the final check
        // would pass even with nodes left undeleted.
        QVERIFY(!marker.isDetached());
        QThread *thread = QThread::create([root] { delete root; });
        // The size must be set before start to take effect. 64 KB spread over more than 2500
        // levels leaves under 27 bytes for each, too little for a recursive call per level.
        thread->setStackSize(64 * 1024);
        thread->start();
        // Waiting ensures that deletion has finished before the text is examined. On a timeout the
        // test stops here and does not go on to delete a QThread that is still running, which Qt
        // does not allow.
        QVERIFY(thread->wait(60000));
        delete thread;
        QVERIFY(marker.isDetached());
    }
};

QTEST_GUILESS_MAIN(TestParser)
#include "tst_parser.moc"
