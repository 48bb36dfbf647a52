/*
 * Runs a ParseHelper by slot name through Qt's meta-object and checks the syntax tree, error list,
 * class registry and variable types it gives back. The small functions at the top wrap each call
 * by name and turn its result into a value the tests can own. A test usually pre-scans a temporary
 * project folder, parses a text, then reads errors and registry from the same helper. That order
 * matters, because the helper keeps state between calls: a parse replaces the error list, and a
 * pre-scan discards the classes and variable types gathered before it.
 */
#include "ParseHelper.h"
#include "TestFiles.h"

#include <QtTest>

#include <memory>

namespace {

using Tree = std::unique_ptr<Parser::ASTNode>;


// The calls go by name, as the build makes them.
ClassRegistryMap registryOf(ParseHelper &helper)
{
    ClassRegistryMap registry;
    // A direct connection runs the slot in this thread before the call returns, so the result is
    // already in place on the next line.
    const bool invoked = QMetaObject::invokeMethod(&helper, "getClassRegistry", Qt::DirectConnection,
                                                   Q_RETURN_ARG(ClassRegistryMap, registry));
    // A call that finds no such slot gives an empty map, which the tests expecting nine classes
    // then report.
    return invoked ? registry : ClassRegistryMap();
}

// The caller owns the returned tree. Where a test ignores the result, the temporary is destroyed
// at once and the nodes with it, while the errors and classes stay in the helper.
Tree parseByName(ParseHelper &helper, const QString &source)
{
    // Stays null if the call by name fails, so a test has to check the tree before it looks
    // inside.
    Parser::ASTNode *root = nullptr;
    QMetaObject::invokeMethod(&helper, "parseSource", Qt::DirectConnection,
                              Q_RETURN_ARG(Parser::ASTNode *, root), Q_ARG(QString, source));
    return Tree(root);
}

QStringList errorsByName(ParseHelper &helper)
{
    QStringList errors;
    QMetaObject::invokeMethod(&helper, "getParserErrors", Qt::DirectConnection, Q_RETURN_ARG(QStringList, errors));
    return errors;
}

// QVERIFY returns from this function alone: after a failure the calling test is marked failed but
// still runs on.
void preScanByName(ParseHelper &helper, const QString &projectPath)
{
    QVERIFY(QMetaObject::invokeMethod(&helper, "preScanNppDir", Qt::DirectConnection, Q_ARG(QString, projectPath)));
}

} // namespace

class TestParseHelper : public QObject
{
    Q_OBJECT

private slots:
    // Pins the order of the slots as well as their names, so moving a declaration in the class is
    // enough to fail here.
    void slotsInMetaObjectOrder()
    {
        const QMetaObject &meta = ParseHelper::staticMetaObject;
        QCOMPARE(meta.className(), "ParseHelper");
        const QList<QByteArray> expected = {"parseSource(QString)", "parseTokens(QList<Lexer::Token>)",
                                            "getParserErrors()", "getClassRegistry()", "getVarTypes()",
                                            "preScanNppDir(QString)"};
        // The offset leaves out what is inherited from QObject. Comparing the count first also
        // catches a method added at the end, which the loop would not reach. Signatures are in
        // normalized form, without const and reference marks.
        QCOMPARE(meta.methodCount() - meta.methodOffset(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(meta.method(meta.methodOffset() + i).methodSignature(), expected.at(i));
    }

    // Nine is the number of library classes known before a scan or parse. Later tests compare with
    // the same number to show that no user class is left, so a new library class changes them too.
    void freshHelperHasTheLibraryClassesOnly()
    {
        ParseHelper helper;
        const ClassRegistryMap registry = registryOf(helper);
        QCOMPARE(registry.size(), 9);
        QCOMPARE(registry.value(QStringLiteral("定时器类")).cppClass, QStringLiteral("NQ_TimerClass"));
    }

    // Even a null string gives a root node, so callers can read its children without a special
    // case.
    void emptySourceGivesEmptyProgram()
    {
        ParseHelper helper;
        const Tree root = parseByName(helper, QString());
        QVERIFY(root);
        QCOMPARE(root->type, Parser::Program);
        QVERIFY(root->children.isEmpty());
        QVERIFY(errorsByName(helper).isEmpty());
    }

    void parseErrorsAreDetailedChinese()
    {
        ParseHelper helper;
        // The bracket opened before 10 on the second line is never closed. One mistake must give
        // one message, with no further errors from the text after it.
        parseByName(helper, QStringLiteral("函数 f() {\n  循环 (10 {}\n}"));
        const QStringList errors = errorsByName(helper);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().startsWith(QStringLiteral("第 2 行：语法错误 - 缺少右括号 ')'\n")));
    }

    // A comment or string left open swallows the rest of the source; the lexer's report of where
    // it starts comes first among the messages.
    void unclosedCommentIsReported()
    {
        ParseHelper helper;
        parseByName(helper, QStringLiteral("函数 f() {\n}\n/* 注释\n函数 g() {\n}\n"));
        QCOMPARE(errorsByName(helper),
                 QStringList{QStringLiteral("第 3 行：块注释没有结束，缺少 */，从这里到文件末尾都成了注释")});
        // The same helper parses again, so the earlier report must not linger in the list.
        parseByName(helper, QStringLiteral("函数 f() {\n}\n"));
        QVERIFY(errorsByName(helper).isEmpty());
    }

    // A class declared only in a class file of the source folder is known to the merged source.
    void classFileInSourceFolderIsKnownBeforeTheParse()
    {
        QTemporaryDir project;
        QVERIFY(QDir(project.path()).mkdir(QStringLiteral("source")));
        // The suffix is in upper case, so the scan has to match it regardless of case.
        TestFiles::write(project.filePath(QStringLiteral("source/学生.NPP")), QStringLiteral("类 学生 { 属性 文本 名字 }"));
        // Outside the source folder: not scanned when that folder exists.
        TestFiles::write(project.filePath(QStringLiteral("外面.npp")), QStringLiteral("类 外面 { }"));
        ParseHelper helper;
        preScanByName(helper, project.path());
        // Nothing has been parsed yet: the entry can come only from the pre-scan.
        const ClassRegistryMap registry = registryOf(helper);
        QCOMPARE(registry.value(QStringLiteral("学生")).cppClass, QStringLiteral("NQ_User_学生_t"));
        QVERIFY(!registry.contains(QStringLiteral("外面")));

        // This text declares no class itself. Without the pre-scanned entry it is an error that
        // leaves no node, as removedClassIsNoLongerAClass shows.
        const Tree root = parseByName(helper, QStringLiteral("学生 张三"));
        QVERIFY(errorsByName(helper).isEmpty());
        QCOMPARE(root->children.size(), 1);
        QCOMPARE(root->children.first()->attribute(QStringLiteral("isClassInstance")), QStringLiteral("true"));
        QCOMPARE(helper.getVarTypes().value(QStringLiteral("张三")), QStringLiteral("学生"));
    }

    // With no source folder inside, the project folder itself is searched, and the suffix decides:
    // the .nc file counts, the .txt file does not.
    void projectWithoutSourceFolderIsScannedItself()
    {
        QTemporaryDir project;
        TestFiles::write(project.filePath(QStringLiteral("main.nc")), QStringLiteral("类 窗口类 { }\n函数 f() { }"));
        TestFiles::write(project.filePath(QStringLiteral("notes.txt")), QStringLiteral("类 笔记 { }"));
        ParseHelper helper;
        preScanByName(helper, project.path());
        const ClassRegistryMap registry = registryOf(helper);
        QVERIFY(registry.contains(QStringLiteral("窗口类")));
        QVERIFY(!registry.contains(QStringLiteral("笔记")));
    }

    // Each pre-scan rebuilds the user classes: one deleted from the project stops resolving, and
    // a library class it shadowed comes back.
    void removedClassIsNoLongerAClass()
    {
        QTemporaryDir project;
        const QString classFile = project.filePath(QStringLiteral("a.npp"));
        TestFiles::write(classFile, QStringLiteral("类 学生 { }\n类 HTTP类 { 属性 整数 次数 }"));
        ParseHelper helper;
        preScanByName(helper, project.path());
        parseByName(helper, QStringLiteral("类 HTTP类 { 属性 整数 次数 }\n学生 张三"));
        // The user class hides the library class of the same name.
        QCOMPARE(registryOf(helper).value(QStringLiteral("HTTP类")).cppClass, QStringLiteral("NQ_User_HTTP_t"));
        QVERIFY(helper.getVarTypes().contains(QStringLiteral("张三")));

        QVERIFY(QFile::remove(classFile));
        preScanByName(helper, project.path());
        const ClassRegistryMap registry = registryOf(helper);
        QCOMPARE(registry.size(), 9);
        QCOMPARE(registry.value(QStringLiteral("HTTP类")).cppClass, QStringLiteral("NQ_HttpClass"));
        // The pre-scan alone empties the variable types; no parse has run since the file was
        // removed.
        QVERIFY(helper.getVarTypes().isEmpty());

        const Tree root = parseByName(helper, QStringLiteral("学生 张三"));
        QVERIFY(!errorsByName(helper).isEmpty());
        QVERIFY(root->children.isEmpty());
    }

    // A file that the parsed text begins with is left to the parser's own class scan; a file that
    // only begins with the parsed text is scanned, and so is every other.
    void parsedTextThatBeginsWithAFileScansItOnce()
    {
        QTemporaryDir project;
        const QString main = QStringLiteral("类 甲类 { }\n类 乙类 { }");
        TestFiles::write(project.filePath(QStringLiteral("main.nc")), main);
        TestFiles::write(project.filePath(QStringLiteral("长.nc")), main + QStringLiteral("\n类 丙类 { }"));
        TestFiles::write(project.filePath(QStringLiteral("丁.npp")), QStringLiteral("类 丁类 { }"));
        ParseHelper helper;
        preScanByName(helper, project.path());
        // 长.nc is longer than this text, so it is not taken for a part of it; if it were skipped,
        // 丙类 would be missing. 甲类 and 乙类 stand in both files and in the text, yet give no error.
        parseByName(helper, main);
        QVERIFY(errorsByName(helper).isEmpty());
        const ClassRegistryMap registry = registryOf(helper);
        for (const QString &name : {QStringLiteral("甲类"), QStringLiteral("乙类"), QStringLiteral("丙类"), QStringLiteral("丁类")})
            QVERIFY2(registry.contains(name), qPrintable(name));
    }

    // 甲 comes from the parse alone. A folder that can't be found still resets the registry before
    // there is anything to scan.
    void missingProjectFolderLeavesOnlyLibraryClasses()
    {
        ParseHelper helper;
        parseByName(helper, QStringLiteral("类 甲 { }"));
        QVERIFY(registryOf(helper).contains(QStringLiteral("甲")));
        preScanByName(helper, QStringLiteral("/nonexistent/narvo/project"));
        QCOMPARE(registryOf(helper).size(), 9);
    }

    // Qt takes an empty path for the current folder, so the test moves into one holding a class
    // both in its source folder and beside it. Either would raise the count above nine.
    void emptyProjectPathScansNothing()
    {
        QTemporaryDir elsewhere;
        QVERIFY(QDir(elsewhere.path()).mkdir(QStringLiteral("source")));
        TestFiles::write(elsewhere.filePath(QStringLiteral("source/a.npp")), QStringLiteral("类 外来 { }"));
        TestFiles::write(elsewhere.filePath(QStringLiteral("b.nc")), QStringLiteral("类 外来二 { }"));
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        ParseHelper helper;
        preScanByName(helper, QString());
        // Goes back before the comparison, since a failing QCOMPARE leaves the test at once and
        // later tests would run in a folder already removed.
        QDir::setCurrent(previous);
        QCOMPARE(registryOf(helper).size(), 9);
    }

    void parseTokensUsesTheGivenTokens()
    {
        ParseHelper helper;
        Lexer lexer;
        lexer.setSource(QStringLiteral("整数 a = 1"));
        // This call is direct, not by name, and its result is owned by the test just the same.
        const Tree root(helper.parseTokens(lexer.tokenize()));
        QCOMPARE(root->children.size(), 1);
        QCOMPARE(root->children.first()->value, QStringLiteral("a"));
    }
};

QTEST_GUILESS_MAIN(TestParseHelper)
#include "tst_parsehelper.moc"
