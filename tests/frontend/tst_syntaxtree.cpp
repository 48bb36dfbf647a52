/*
 * Checks syntax tree nodes and the text dump made from them: ownership of children, attribute
 * order, kind names, and the dump's layout and size limit. The trees are built by hand, without
 * parsing source, by appending new nodes to a parent's children; deleting a root frees everything
 * below it. Strings shared between nodes reveal whether the nodes were destroyed, because each
 * living copy holds a reference. Two tests pass a tree between threads and wait for the other
 * thread to finish before they use its result.
 */
#include "Parser.h"
#include "TextDump.h"

#include <QThread>
#include <QtTest>

#include <memory>

class TestSyntaxTree : public QObject
{
    Q_OBJECT

private slots:
    void newNodeIsEmpty()
    {
        Parser::ASTNode node;
        QCOMPARE(node.type, Parser::Program);
        QVERIFY(node.value.isEmpty());
        QVERIFY(node.children.isEmpty());
        QVERIFY(node.attributes.isEmpty());
        QCOMPARE(node.line, 0);
        QCOMPARE(node.column, 0);
        QVERIFY(node.attribute(QStringLiteral("varType")).isEmpty());
    }

    // Every node holds a copy of one text; once the root is deleted, the text is no longer shared
    // only if every node was destroyed.
    void deletingRootDeletesChildrenAndSkipsNulls()
    {
        // repeated() allocates a reference-counted buffer. The literal itself is static data, for
        // which isDetached() stays false, so without this step the check after the deletion could
        // not pass.
        const QString marker = QStringLiteral("marker").repeated(2);
        const auto node = [&](Parser::NodeType type) { return new Parser::ASTNode(type, marker); };
        Parser::ASTNode *root = node(Parser::Program);
        Parser::ASTNode *binary = node(Parser::Binary);
        // Across the three parents a null stands first, last and in the middle, so deletion meets
        // one at each position.
        binary->children << nullptr << node(Parser::Literal);
        Parser::ASTNode *block = node(Parser::Block);
        block->children << node(Parser::Break) << nullptr;
        root->children << binary << nullptr << block;
        // Shows that the nodes really share the buffer; otherwise the check after the deletion
        // would pass without proving anything.
        QVERIFY(!marker.isDetached());
        delete root;
        QVERIFY(marker.isDetached());
    }

    // Attributes keep key order whatever the order of insertion (the dumps list them so); a key
    // set again keeps one entry with the new value; removing shifts the rest down.
    void attributesStayInKeyOrder_data()
    {
        // A step "key=value" inserts and "-key" removes, in the order listed. In "removed middle,
        // added again", b leaves a, b, c, then d is appended, and b returns between a and c with
        // its new value 5.
        QTest::addColumn<QStringList>("inserted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << QStringList{"b=1"} << "b=1";
        QTest::newRow("ascending") << QStringList{"a=1", "b=2", "c=3"} << "a=1 b=2 c=3";
        QTest::newRow("descending") << QStringList{"e=5", "d=4", "c=3", "b=2", "a=1"} << "a=1 b=2 c=3 d=4 e=5";
        QTest::newRow("into the middle") << QStringList{"a=1", "e=5", "c=3", "b=2", "d=4"} << "a=1 b=2 c=3 d=4 e=5";
        QTest::newRow("replaced") << QStringList{"b=1", "a=1", "b=2", "a=3"} << "a=3 b=2";
        QTest::newRow("removed first") << QStringList{"a=1", "b=2", "c=3", "-a"} << "b=2 c=3";
        QTest::newRow("removed middle, added again")
            << QStringList{"a=1", "b=2", "c=3", "-b", "d=4", "b=5"} << "a=1 b=5 c=3 d=4";
        QTest::newRow("removed missing") << QStringList{"a=1", "-z"} << "a=1";
        QTest::newRow("removed all") << QStringList{"a=1", "-a"} << "";
    }
    void attributesStayInKeyOrder()
    {
        QFETCH(QStringList, inserted);
        QFETCH(QString, expected);
        Parser::ASTNode node;
        // QMap sorts by key and replaces the value on a second insert, which is the behaviour
        // wanted from the attributes. Each step is applied to both containers, so they must agree
        // at the end.
        QMap<QString, QString> reference;
        for (const QString &step : inserted) {
            if (step.startsWith(QLatin1Char('-'))) {
                // remove() returns how many entries went, so removing the missing "z" must give 0
                // on both sides. The cast gives QCOMPARE an int whatever count type QMap uses.
                QCOMPARE(node.attributes.remove(step.mid(1)), int(reference.remove(step.mid(1))));
                continue;
            }
            const QStringList pair = step.split(QLatin1Char('='));
            node.attributes.insert(pair.at(0), pair.at(1));
            reference.insert(pair.at(0), pair.at(1));
        }
        QStringList listed;
        // Walks the iterators without sorting, so the joined text shows the order in which the
        // attributes are really visited.
        for (auto it = node.attributes.constBegin(); it != node.attributes.constEnd(); ++it)
            listed << it.key() + QLatin1Char('=') + it.value();
        QCOMPARE(listed.join(QLatin1Char(' ')), expected);
        QCOMPARE(node.attributes.size(), reference.size());
        QCOMPARE(node.attributes.isEmpty(), reference.isEmpty());
        QCOMPARE(node.attributes.keys(), reference.keys());
        // No row inserts "z", and most rows lack some other letters, so lookups of absent keys are
        // covered too: an empty string from attribute(), the given default from value().
        for (const QString &key : QStringList{"a", "b", "c", "d", "e", "z"}) {
            QCOMPARE(node.attributes.contains(key), reference.contains(key));
            QCOMPARE(node.attribute(key), reference.value(key));
            QCOMPARE(node.attributes.value(key, QStringLiteral("none")), reference.value(key, QStringLiteral("none")));
        }
    }

    // Children keep their order and nulls through every growth of their block.
    void childrenKeepOrderAsTheyGrow()
    {
        Parser::ASTNode parent;
        QVector<Parser::ASTNode *> expected;
        // Indices 1, 4, 7 and so on up to 37 are null, 13 of the 40. The parent owns the nodes and
        // deletes them at the end of the test; the expected list holds bare pointers for
        // comparison.
        for (int i = 0; i < 40; ++i) {
            Parser::ASTNode *child = i % 3 == 1 ? nullptr : new Parser::ASTNode(Parser::Literal, QString::number(i));
            parent.children.append(child);
            expected.append(child);
            QCOMPARE(parent.children.size(), i + 1);
            QCOMPARE(parent.children.last(), child);
        }
        QCOMPARE(QVector<Parser::ASTNode *>(parent.children.begin(), parent.children.end()), expected);
        // The valid indices are 0 to 39. Just outside them value() returns null, so a null result
        // alone does not tell a null child from a missing one.
        QCOMPARE(parent.children.value(40), nullptr);
        QCOMPARE(parent.children.value(-1), nullptr);
        QCOMPARE(*parent.children.crbegin(), expected.last());
    }

    // Trees built in one thread and deleted in another, over and over: the memory of each node
    // goes back to the deleting thread and is reused, never handed out twice while in use.
    void treesCrossThreads()
    {
        const QString marker = QStringLiteral("marker").repeated(2);
        // Builds 4001 nodes: the root, 2000 binaries and one literal under each. The number i is
        // stored in both the attribute and the literal, so a block overwritten by another node
        // shows up in intact(). The caller owns the returned root.
        const auto build = [&marker] {
            auto *root = new Parser::ASTNode(Parser::Program);
            for (int i = 0; i < 2000; ++i) {
                auto *binary = new Parser::ASTNode(Parser::Binary, marker);
                binary->attributes.insert(NodeAttribute::literalType, QString::number(i));
                binary->children << new Parser::ASTNode(Parser::Literal, QString::number(i)) << nullptr;
                root->children << binary;
            }
            return root;
        };
        // The first child is used without a null check, which holds because build() puts the
        // literal before the null. The count is compared last, so a list that lost entries fails
        // as well.
        const auto intact = [](const Parser::ASTNode *root) {
            for (int i = 0; i < root->children.size(); ++i) {
                const Parser::ASTNode *binary = root->children.at(i);
                if (binary->attribute(NodeAttribute::literalType) != QString::number(i)
                    || binary->children.first()->value != QString::number(i))
                    return false;
            }
            return root->children.size() == 2000;
        };
        for (int round = 0; round < 8; ++round) {
            Parser::ASTNode *made = nullptr;
            // The lambda writes the result through a reference to a local of this round, so the
            // pointer may be read only after wait() has returned.
            QThread *maker = QThread::create([&] { made = build(); });
            maker->start();
            QVERIFY(maker->wait(60000));
            delete maker;
            // Built here while the other tree lives: no block may be shared between the two.
            std::unique_ptr<Parser::ASTNode> local(build());
            // The first tree is checked after the second was built, so damage done to it by the
            // second build would be noticed.
            QVERIFY(intact(made));
            QVERIFY(intact(local.get()));
            delete made;
        }
        // Both trees of each round are gone by now, one by delete and the other with its
        // unique_ptr. A single binary left undeleted would still hold a reference to the marker.
        QVERIFY(marker.isDetached());
    }

    // A number without a name comes back as its digits. Giving number 26 to a new kind would
    // therefore change the last check.
    void kindNamesFollowTheNumbers()
    {
        QCOMPARE(Parser::nodeTypeName(Parser::Program), QStringLiteral("Program"));
        QCOMPARE(Parser::nodeTypeName(Parser::Return), QStringLiteral("Return"));
        QCOMPARE(Parser::nodeTypeName(Parser::ExprStmt), QStringLiteral("ExprStmt"));
        QCOMPARE(Parser::nodeTypeName(Parser::ArrayLiteral), QStringLiteral("ArrayLiteral"));
        QCOMPARE(Parser::nodeTypeName(static_cast<Parser::NodeType>(26)), QStringLiteral("26"));
    }

    // The dump that the harness prints: value, line, column when set, then attributes in key order.
    void dumpFormat()
    {
        // Values left empty and lines or columns left at 0 do not appear in the dump. A null child
        // keeps its place as "(null)" at the indent of its siblings, two spaces per level. The
        // keys varType and className are inserted in reverse order to show the sorting.
        Parser::ASTNode root(Parser::Program);
        auto *decl = new Parser::ASTNode(Parser::VarDecl, QStringLiteral("名字"), 3);
        decl->column = 7;
        decl->attributes.insert(QStringLiteral("varType"), QStringLiteral("wstring"));
        decl->attributes.insert(QStringLiteral("className"), QStringLiteral("a\"b"));
        auto *call = new Parser::ASTNode(Parser::Call, QString(), 4);
        auto *empty = new Parser::ASTNode(Parser::Literal);
        empty->attributes.insert(QStringLiteral("isEmpty"), QStringLiteral("true"));
        empty->attributes.insert(QStringLiteral("literalType"), QStringLiteral("empty"));
        call->children << nullptr << empty;
        root.children << decl << call;
        QCOMPARE(TextDump::tree(&root),
                 QStringLiteral("Program\n"
                                "  VarDecl value=\"名字\" line=3 column=7 className=\"a\\\"b\" varType=\"wstring\"\n"
                                "  Call line=4\n"
                                "    (null)\n"
                                "    Literal isEmpty=\"true\" literalType=\"empty\"\n"));
    }

    // The dump follows a tree of any depth without recursion: here a left-nested chain far deeper
    // than a small thread stack could hold one frame per level for.
    void dumpOfDeepTreeNeedsNoStack()
    {
        // The root and 4999 binaries make 5000 levels, and the last binary holds a null and an
        // identifier. That gives 5002 lines, the last two indented by 10000 spaces.
        const int depth = 5000;
        auto root = std::make_unique<Parser::ASTNode>(Parser::Program);
        Parser::ASTNode *tip = root.get();
        for (int i = 1; i < depth; ++i) {
            auto *binary = new Parser::ASTNode(Parser::Binary, QStringLiteral("+"));
            tip->children << binary;
            tip = binary;
        }
        tip->children << nullptr << new Parser::ASTNode(Parser::Identifier, QStringLiteral("a"), 1);

        QString dump;
        QThread *thread = QThread::create([&] { dump = TextDump::tree(root.get()); });
        // The size has to be set before start() to take effect. 128 KiB over 5000 levels leaves
        // about 26 bytes for each, too little for a call frame.
        thread->setStackSize(128 * 1024);
        thread->start();
        QVERIFY(thread->wait(60000));
        delete thread;

        // The dump ends in a line feed, which would otherwise add an empty last entry to the
        // count.
        const QStringList lines = dump.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), depth + 2);
        QCOMPARE(lines.at(1), QStringLiteral("  Binary value=\"+\""));
        QCOMPARE(lines.at(depth), QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("(null)"));
        QCOMPARE(lines.last(), QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("Identifier value=\"a\" line=1"));

        // Such a dump grows with nodes times depth; past its limit it stops at a whole line and
        // says that it did.
        bool complete = false;
        // The limit is inclusive: a dump of exactly that size is complete. One character less
        // drops the identifier's line as a whole, leaving 5001 lines. The flag is written in both
        // cases, going from false to true and back.
        QCOMPARE(TextDump::tree(root.get(), &complete, dump.size()), dump);
        QVERIFY(complete);
        const QString cut = TextDump::tree(root.get(), &complete, dump.size() - 1);
        QVERIFY(!complete);
        QVERIFY(cut.endsWith(QLatin1Char('\n')));
        QVERIFY(dump.startsWith(cut));
        QCOMPARE(cut.count(QLatin1Char('\n')), depth + 1);
    }

    void jsonStringEscapes()
    {
        QCOMPARE(TextDump::jsonString(QStringLiteral("a\tb\n\\\"中")), QStringLiteral("\"a\\tb\\n\\\\\\\"中\""));
        QCOMPARE(TextDump::jsonString(QString(QChar(0))), QStringLiteral("\"\\u0000\""));
    }
};

QTEST_GUILESS_MAIN(TestSyntaxTree)
#include "tst_syntaxtree.moc"
