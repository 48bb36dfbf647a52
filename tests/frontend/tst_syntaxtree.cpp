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
        const QString marker = QStringLiteral("marker").repeated(2);
        const auto node = [&](Parser::NodeType type) { return new Parser::ASTNode(type, marker); };
        Parser::ASTNode *root = node(Parser::Program);
        Parser::ASTNode *binary = node(Parser::Binary);
        binary->children << nullptr << node(Parser::Literal);
        Parser::ASTNode *block = node(Parser::Block);
        block->children << node(Parser::Break) << nullptr;
        root->children << binary << nullptr << block;
        QVERIFY(!marker.isDetached());
        delete root;
        QVERIFY(marker.isDetached());
    }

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
        thread->setStackSize(128 * 1024);
        thread->start();
        QVERIFY(thread->wait(60000));
        delete thread;

        const QStringList lines = dump.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), depth + 2);
        QCOMPARE(lines.at(1), QStringLiteral("  Binary value=\"+\""));
        QCOMPARE(lines.at(depth), QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("(null)"));
        QCOMPARE(lines.last(), QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("Identifier value=\"a\" line=1"));

        // Such a dump grows with nodes times depth; past its limit it stops at a whole line and
        // says that it did.
        bool complete = false;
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
