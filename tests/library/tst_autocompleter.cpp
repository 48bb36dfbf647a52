/*
 * Drives AutoCompleter on a small test library and command list, and compares its word tables,
 * scores and answers with fixed values or golden files. initTestCase loads the one library object
 * that the tests share; editorCompleter then builds a fresh completer on it, so symbols a document
 * adds in one test do not reach the next. The golden tests turn each case file into text, line by
 * line, and compare the whole text at the end. That is why the helpers print empty results and
 * unknown words visibly instead of leaving them out.
 */
#include "AutoCompleter.h"
#include "BuiltinCommandCatalogue.h"
#include "CompletionTables.h"
#include "GoldenCases.h"
#include "LanguageVocabulary.h"
#include "PinyinIndex.h"
#include "StdlibLoader.h"

#include <QtTest>

#include <memory>

namespace {

// Takes a folder or a file name below the completion cases. CASES_DIR has to be a string literal,
// because it is joined to the path at compile time.
QString completionCases(const char *folder)
{
    return QStringLiteral(CASES_DIR "/completion/") + QLatin1String(folder);
}

QStringList caseLines(const QString &path)
{
    // Splitting text that ends in a newline leaves one empty string at the end. Only that one is
    // removed: "a\n\n" gives "a" and "", so a deliberate blank last line survives, and an empty
    // file gives no lines.
    QStringList lines = GoldenCases::readUtf8(path).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString orNone(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("(none)") : text;
}

QStringList indented(const QStringList &lines)
{
    // An empty list still yields a line, so a golden file shows "no answer" apart from a query
    // that was never answered.
    if (lines.isEmpty())
        return {QStringLiteral("  (none)")};
    QStringList out;
    for (const QString &line : lines)
        out.append(QStringLiteral("  ") + line);
    return out;
}

// "TEXT|REST" split at the last bar.
QPair<QString, QString> splitAtBar(const QString &text)
{
    // With several bars the last one wins: "a|b|c" gives "a|b" and "c", so a context may itself
    // contain bars. Without a bar the index is -1, and both halves are then the whole text.
    const int bar = text.lastIndexOf(QLatin1Char('|'));
    return {text.left(bar), text.mid(bar + 1)};
}

} // namespace

// The class is declared in a .cpp file, so its moc output has to be included after it, at the end
// of the file.
class TestAutoCompleter : public QObject
{
    Q_OBJECT

    StdlibLoader m_library;
    // Read while the test object is constructed, before any test runs. initTestCase asks isRead
    // first, and a failure there keeps the other tests from running.
    const BuiltinCommandCatalogue m_commands =
        BuiltinCommandCatalogue::fromFile(completionCases("builtin_commands.json"));

    // A completer as an editor sets one up, on the test library and command list.
    std::unique_ptr<AutoCompleter> editorCompleter()
    {
        // The initials are rebuilt last because they are derived from the word sources that
        // initialize fills.
        auto completer = std::make_unique<AutoCompleter>();
        completer->initialize(m_library, m_commands);
        completer->rebuildInitialsCache();
        return completer;
    }

    // The query lines of a context case: "> complete CONTEXT|PREFIX", "> resolve WORD",
    // "> constants PREFIX", "> members TYPE|PREFIX", "> type NAME".
    static QStringList answer(AutoCompleter *completer, const QString &query)
    {
        // Field 0 is the ">" sign, field 1 the kind, and everything from field 2 on is the
        // argument with its inner spaces kept. "> complete a b|c" thus gives the argument "a b|c",
        // split into context "a b" and prefix "c". The split is made for every kind, but only
        // complete and members use the halves.
        const QString kind = query.section(QLatin1Char(' '), 1, 1);
        const QString argument = query.section(QLatin1Char(' '), 2);
        const auto parts = splitAtBar(argument);
        // The query writes the context first, while getCompletions takes the prefix first, hence
        // the swapped halves. The members query below passes them in their written order.
        if (kind == QLatin1String("complete"))
            return indented(completer->getCompletions(parts.second, parts.first));
        if (kind == QLatin1String("resolve"))
            return indented({orNone(completer->resolveMixedWord(argument))});
        if (kind == QLatin1String("constants"))
            return indented(completer->getConstantCompletions(argument));
        if (kind == QLatin1String("members"))
            return indented(completer->getMemberCompletions(parts.first, parts.second));
        if (kind == QLatin1String("type"))
            return indented({orNone(completer->variableType(argument))});
        // A misspelt kind ends up in the output, where the golden comparison shows it, instead of
        // being skipped.
        return {QStringLiteral("  unknown query")};
    }

    // What a document added to a completer, against the completer before any document.
    static QStringList recorded(const AutoCompleter &completer, const AutoCompleter &before)
    {
        // Works by difference: both completers start from the same library and commands, so what
        // only the first one holds came from the document. Variables and functions are listed
        // whole; types and members are compared with the earlier completer.
        QStringList out;
        // A "?" marks a word that was recorded without its initials being cached, so a forgotten
        // cache entry shows up in the golden text.
        auto initials = [&completer](const QString &word) {
            return QStringLiteral(" (") + completer.initialsCache().value(word, QStringLiteral("?")) +
                   QLatin1Char(')');
        };
        // QMap iterates in key order, which keeps the lines stable whatever order the document
        // declares its names in.
        const QMap<QString, QString> &variables = completer.variableTypes();
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            out.append(QStringLiteral("variable ") + it.key() + QStringLiteral(": ") + it.value() +
                       initials(it.key()));
        const QMap<QString, QString> &functions = completer.userFunctions();
        for (auto it = functions.cbegin(); it != functions.cend(); ++it)
            out.append(QStringLiteral("function ") + it.key() + QStringLiteral(": ") + it.value() +
                       initials(it.key()));
        // Document types are expected behind the existing ones. With 3 names before and 5 now, the
        // names at index 3 and 4 are the new ones; the check below reports a head that was altered
        // or shortened.
        for (const QString &type : completer.typeNames().mid(before.typeNames().size()))
            out.append(QStringLiteral("type ") + type + initials(type));
        if (completer.typeNames().mid(0, before.typeNames().size()) != before.typeNames())
            out.append(QStringLiteral("type words changed"));
        const QMap<QString, QStringList> &members = completer.classMembers();
        for (auto it = members.cbegin(); it != members.cend(); ++it) {
            // For a class the earlier completer does not know, value() gives an empty list, so all
            // its members count as added.
            const QStringList known = before.classMembers().value(it.key());
            if (it.value().mid(0, known.size()) != known)
                out.append(QStringLiteral("members ") + it.key() + QStringLiteral(" changed"));
            QStringList added;
            for (const QString &member : it.value().mid(known.size()))
                added.append(member + initials(member));
            // A class new to the completer gets a line even without members, while a known class
            // with nothing added stays silent.
            if (!added.isEmpty() || !before.classMembers().contains(it.key()))
                out.append(QStringLiteral("members ") + it.key() + QStringLiteral(": ") +
                           added.join(QStringLiteral(", ")));
        }
        // The loop above walks only the classes still present, so a class that disappeared has to
        // be looked for from the other side.
        for (const QString &className : before.classMembers().keys()) {
            if (!members.contains(className))
                out.append(QStringLiteral("members ") + className + QStringLiteral(" removed"));
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        // Checked before the library is loaded, so a bad command list is reported as itself and
        // not as odd completions later.
        QVERIFY(m_commands.isRead());
        const StdlibLoadResult load = m_library.loadAll(completionCases("stdlib"));
        QCOMPARE(load.modules, 2);
    }

    // The library is shared with the build thread: a completer reads the tables in place and
    // never loads again what is loaded.
    void initializeNeverReloadsTheLibrary()
    {
        // Holds the address of the table, not a copy, so the comparison below is about identity
        // and not equal content. The completer made in between is dropped at once; an already
        // loaded library must keep its table and its root path.
        const QMap<QString, StdlibCommandInfo> *tables = &m_library.commands();
        editorCompleter();
        QCOMPARE(&m_library.commands(), tables);
        QCOMPARE(m_library.rootPath(), completionCases("stdlib"));

        // Nothing here gives the loader a path, so the first initialize has to load it on its own.
        // The second completer then meets a loaded library and has to leave it alone.
        StdlibLoader unloaded;
        AutoCompleter first;
        first.initialize(unloaded, m_commands);
        QVERIFY(unloaded.isLoaded());
        const QMap<QString, StdlibCommandInfo> *loaded = &unloaded.commands();
        AutoCompleter second;
        second.initialize(unloaded, m_commands);
        QCOMPARE(&unloaded.commands(), loaded);
    }

    void initializeFillsTheWordSources()
    {
        const auto completer = editorCompleter();
        QCOMPARE(completer->keywords(), languageKeywords());

        const QStringList &constants = completer->constantNames();
        // The positions are pinned along with the count: indexes 0 to 108 hold 109 names and two
        // more follow, 109 + 2 = 111. A constant added in the middle therefore shifts several
        // checks at once.
        QCOMPARE(constants.size(), 111);
        QCOMPARE(constants.first(), QStringLiteral("#编码_UTF8"));
        QCOMPARE(constants.at(108), QStringLiteral("#E"));
        QCOMPARE(constants.mid(109), (QStringList{"#新常量", "#绘图_线宽"}));

        // The vocabulary's names, then the library's top-level commands cut before "(".
        const QStringList &commands = completer->commandNames();
        const QStringList vocabulary = m_commands.vocabulary().commandNames;
        QCOMPARE(commands.mid(0, vocabulary.size()), vocabulary);
        // Classes belong to no class, so they are top-level commands too.
        QCOMPARE(commands.mid(vocabulary.size()),
                 (QStringList{"Button", "学生类", "带参数", "空类", "编码转换"}));
        QVERIFY(vocabulary.contains(QStringLiteral("留空白")));

        QCOMPARE(completer->typeNames(),
                 CompletionTables::typeWords() + QStringList({"Button", "学生类", "空类"}));
        QCOMPARE(completer->classMembers().value(QStringLiteral("学生类")),
                 (QStringList{"学习", "年龄", "老师类.讲课"}));
        // A class without members is a type name, as checked above, but gets no entry in the
        // member map, not even an empty one.
        QVERIFY(!completer->classMembers().contains(QStringLiteral("空类")));
        // Components are set after the library: their list replaces a library class of the same name.
        QCOMPARE(completer->classMembers().value(QStringLiteral("Button")),
                 completer->classMembers().value(QStringLiteral("按钮")));

        // Every word of the sources has its initials cached.
        QCOMPARE(completer->initialsCache().value(QStringLiteral("编码转换")), QStringLiteral("bmzh"));
        // One letter per character: 下拉菜单 gives x, l, c, d, and 编码转换 above gave b, m, z, h, where 转
        // (zhuan) counts as z alone.
        QCOMPARE(completer->initialsCache().value(QStringLiteral("下拉菜单")), QStringLiteral("xlcd"));
        QVERIFY(completer->initialsCache().contains(QStringLiteral("事件函数")));
    }

    void componentTables()
    {
        const auto completer = editorCompleter();
        const QMap<QString, QStringList> &members = completer->classMembers();
        // A table row lists several keys that share one member list, so keys are summed apart from
        // rows: 21 rows carry 45 keys. Each key must answer with its row's list exactly, with
        // nothing added by the library or by another row.
        int memberKeys = 0;
        for (const CompletionTables::KeyedNames &row : CompletionTables::componentMembers()) {
            memberKeys += row.keys.size();
            for (const QString &key : row.keys)
                QCOMPARE(members.value(key), row.names);
            // A set drops repeats, so equal sizes mean that no name occurs twice in the row.
            QCOMPARE(QSet<QString>(row.names.begin(), row.names.end()).size(), row.names.size());
        }
        QCOMPARE(CompletionTables::componentMembers().size(), 21);
        QCOMPARE(memberKeys, 45);
        QCOMPARE(members.value(QStringLiteral("主窗口")).size(), 48);
        QCOMPARE(members.value(QStringLiteral("单选框")), members.value(QStringLiteral("RadioButton")));
        QCOMPARE(members.value(QStringLiteral("按钮")).size(), 33);
        QCOMPARE(members.value(QStringLiteral("下拉框")).size(), 28);
        QVERIFY(!members.value(QStringLiteral("下拉框")).contains(QStringLiteral("高度")));
        for (const char *type : {"Button", "Label", "TextBox", "TextArea", "RichEdit", "VirtualTextBox",
                                 "CheckBox", "RadioButton"})
            QCOMPARE(members.value(QLatin1String(type)).count(QStringLiteral("句柄")), 1);
        QVERIFY(!members.value(QStringLiteral("ProgressBar")).contains(QStringLiteral("句柄")));

        const QMap<QString, QStringList> &events = completer->componentEvents();
        QCOMPARE(events.size(), 34);
        QCOMPARE(CompletionTables::componentEvents().size(), 13);
        QCOMPARE(events.value(QStringLiteral("超级文本框")).size(), 14);
        QCOMPARE(events.value(QStringLiteral("树形视图")).size(), 20);
        // These types must be missing from the map altogether; an empty list would not do. The
        // names mix Chinese and English, so they are read as UTF-8, and the failing one is printed
        // because the loop hides which it was.
        for (const char *type : {"单选框", "GroupBox", "分组框", "Panel", "面板", "PictureBox", "图片框",
                                 "DatePicker", "日期选择器", "TimePicker", "时间选择器"})
            QVERIFY2(!events.contains(QString::fromUtf8(type)), type);

        QCOMPARE(completer->defaultMembers().size(), 16);
        QCOMPARE(completer->defaultEvents().size(), 33);
        QCOMPARE(completer->defaultEvents().first(), QStringLiteral("单击"));
        QCOMPARE(completer->defaultEvents().last(), QStringLiteral("滑块释放"));
        QCOMPARE(completer->snippets().size(), 14);
        QCOMPARE(completer->snippets().value(QStringLiteral("数组遍历")),
                 completer->snippets().value(QStringLiteral("遍历")));
        QCOMPARE(completer->componentTypeNames().size(), 25);
        QCOMPARE(CompletionTables::componentTypeWords().size(), 20);

        // membersOfType is static and answers from shorter lists than classMembers: 15 names for
        // Button here, against 33 under the same key there.
        QCOMPARE(AutoCompleter::membersOfType(QStringLiteral("Button")).size(), 15);
        QCOMPARE(AutoCompleter::membersOfType(QStringLiteral("Window")).size(), 17);
        QCOMPARE(AutoCompleter::membersOfType(QStringLiteral("TextArea")),
                 AutoCompleter::membersOfType(QStringLiteral("TextBox")));
        // The lookup is exact: a Chinese name, an unknown type, a different case and empty text
        // all fall back to the nine common members.
        for (const char *type : {"按钮", "Generic", "button", ""})
            QCOMPARE(AutoCompleter::membersOfType(QString::fromUtf8(type)),
                     CompletionTables::popupCommonMembers());
        QCOMPARE(CompletionTables::popupCommonMembers().size(), 9);
    }

    // The input has one entry for each way a name can go. "甲类.乙.丙" is cut at its first dot,
    // leaving member "乙.丙"; ".孤" lands under an empty class name; 输出 and 学生类.年龄 add nothing; the
    // doubled 新库命令 is taken once; 学生类.考试 is appended after the members already there.
    void addLibraryCommands()
    {
        const auto completer = editorCompleter();
        const QStringList commandsBefore = completer->commandNames();
        completer->addLibraryCommands(
            {"甲类.乙.丙", ".孤", "输出", "新库命令", "新库命令", "学生类.年龄", "学生类.考试"});
        QCOMPARE(completer->commandNames(), commandsBefore + QStringList{"新库命令"});
        QCOMPARE(completer->classMembers().value(QStringLiteral("甲类")), QStringList{"乙.丙"});
        QCOMPARE(completer->classMembers().value(QString()), QStringList{"孤"});
        QCOMPARE(completer->classMembers().value(QStringLiteral("学生类")),
                 (QStringList{"学习", "年龄", "老师类.讲课", "考试"}));
        QCOMPARE(completer->initialsCache().value(QStringLiteral("新库命令")), QStringLiteral("xkml"));
        // A member that contains a dot is cached as one word, so its initials are looked up under
        // the full "乙.丙".
        QCOMPARE(completer->initialsCache().value(QStringLiteral("乙.丙")),
                 PinyinIndex::initialsOf(QStringLiteral("乙.丙")));
    }

    // A member the document and then the library add stays when the document drops it.
    void libraryMemberOutlivesTheDocument()
    {
        // The order is the point. The document lists 班级 first, so the library's entry meets a name
        // that is already there; the empty document then withdraws what the first one declared.
        // The name must stay, and stand in the list just once.
        const auto completer = editorCompleter();
        completer->updateDocumentSymbols(QStringLiteral("类 学生类 {\n属性 整数 班级\n}"));
        completer->addLibraryCommands({"学生类.班级"});
        completer->updateDocumentSymbols(QString());
        QCOMPARE(completer->classMembers().value(QStringLiteral("学生类")),
                 (QStringList{"学习", "年龄", "老师类.讲课", "班级"}));
    }

    // The counter a loop template declares: the first of i, j, k, ... that the function's text
    // does not name as a whole word.
    void loopCounterName_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("name");
        QTest::newRow("nothing declared") << "函数 f() {\n}" << "i";
        QTest::newRow("i declared") << "函数 f() {\n    整数 i = 0\n    循环 (i, 10) {\n    }\n}" << "j";
        QTest::newRow("i a parameter") << "函数 f(整数 i) {\n}" << "j";
        QTest::newRow("i and j declared") << "函数 f() {\n    整数 i = 0\n    整数 j = 0\n}" << "k";
        QTest::newRow("only j declared") << "函数 f() {\n    整数 j = 0\n}" << "i";
        QTest::newRow("i a counter of 计次循环") << "函数 f() {\n    计次循环 (整数 i = 0; i < 3; i++) {\n    }\n}" << "j";
        QTest::newRow("i the index of 遍历") << "函数 f() {\n    遍历 (甲, i, 元素) {\n    }\n}" << "j";
        // The names index, i1 and 甲i contain an i without being one. 甲i also shows that a Chinese
        // character counts as part of a word, so i remains free.
        QTest::newRow("longer names only") << "函数 f() {\n    整数 index = 0\n    整数 i1 = 0\n    整数 甲i = 0\n}" << "i";
        // The text is searched without parsing it, so an i inside a string literal takes the name
        // too. That costs a letter but cannot cause a clash.
        QTest::newRow("i in a string") << "函数 f() {\n    输出(\"i\")\n}" << "j";
        // The single letters run from i to n, six in all. When all are taken the round starts
        // again with a 2 appended: i2, and j2 if i2 is taken as well.
        QTest::newRow("i to n taken") << "函数 f(整数 i, 整数 j) {\n    整数 k = 0\n    整数 l = 0\n    整数 m = 0\n    整数 n = 0\n}"
                                      << "i2";
        QTest::newRow("i to n and i2 taken") << "i j k l m n i2" << "j2";
    }
    void loopCounterName()
    {
        QFETCH(QString, function);
        QFETCH(QString, name);
        QCOMPARE(CompletionTables::loopCounterName(function), name);
    }

    void componentTypeWord_data()
    {
        // The rows pass plain char literals, which QtTest reads as UTF-8 and stores as QString, so
        // they fit these columns.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("word");
        // Digits are cut from the end and the rest must be a known type word: "按钮12" leaves "按钮".
        // Anything else gives empty text.
        QTest::newRow("numbered") << "按钮12"
                                  << "按钮";
        QTest::newRow("bare") << "按钮"
                              << "按钮";
        // 主窗口 is matched as a whole and answers with a different word. With a number behind it the
        // match fails, as the next row shows.
        QTest::newRow("main window") << "主窗口"
                                     << "窗口";
        QTest::newRow("numbered main window") << "主窗口1"
                                              << "";
        QTest::newRow("full-width digits") << "标签１２"
                                           << "标签";
        // The remainder has to match completely: "标签页" is not accepted for beginning with "标签".
        QTest::newRow("unknown word") << "标签页1"
                                      << "";
        QTest::newRow("digit inside") << "按1钮"
                                      << "";
        QTest::newRow("English name") << "Button1"
                                      << "";
        // A second name is returned as it was written, not changed into another name of the same
        // type.
        QTest::newRow("second name of a type") << "下拉列表3"
                                               << "下拉列表";
        QTest::newRow("only digits") << "12"
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void componentTypeWord()
    {
        QFETCH(QString, name);
        QFETCH(QString, word);
        QCOMPARE(AutoCompleter::componentTypeWord(name), word);
    }

    // "score PREFIX|WORD" and "fuzzy PREFIX|WORD" give one word's score, or "dropped";
    // "filter PREFIX|WORD WORD ..." gives the words filterWords keeps, in order, with scores.
    void scores_data() { GoldenCases::addRows(completionCases("scores"), "txt", "expected"); }
    void scores()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QStringList out;
        for (const QString &line : caseLines(input)) {
            // Blank and comment lines are copied through, so the expected file keeps the headings
            // and layout of its input.
            if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
                out.append(line);
                continue;
            }
            const QString kind = line.section(QLatin1Char(' '), 0, 0);
            const auto parts = splitAtBar(line.section(QLatin1Char(' '), 1));
            // Each line gets a new completer that is never initialized, so a score depends on the
            // prefix, the word and the fuzzy setting, not on the library or on earlier lines.
            AutoCompleter completer;
            // Set on each line, so "score" and "filter" run with fuzzy matching off whatever the
            // default is.
            completer.setFuzzyMatch(kind == QLatin1String("fuzzy"));
            QString result;
            if (kind == QLatin1String("filter")) {
                QStringList kept;
                const QStringList words = parts.second.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                for (const auto &pair : completer.filterWordScores(words, parts.first))
                    kept.append(pair.first + QLatin1Char(':') + QString::number(pair.second));
                // The plain and the scored filter are separate calls and must keep the same number
                // of words.
                QCOMPARE(completer.filterWords(words, parts.first).size(), kept.size());
                result = kept.isEmpty() ? QStringLiteral("none") : kept.join(QLatin1Char(' '));
            } else {
                // One candidate goes in, so an empty result means that this word was dropped, and
                // otherwise the first item carries its score.
                const QList<CompletionItem> items =
                    completer.scoreCandidates({parts.second}, parts.first, QStringLiteral("函数"));
                result = items.isEmpty() ? QStringLiteral("dropped") : QString::number(items.first().score);
            }
            out.append(line + QStringLiteral("  => ") + result);
        }
        COMPARE_GOLDEN(out.join(QLatin1Char('\n')) + QLatin1Char('\n'), expected);
    }

    // A document, then "> " query lines, each answered in turn.
    void contexts_data() { GoldenCases::addRows(completionCases("context"), "txt", "expected"); }
    void contexts()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QStringList lines = caseLines(input);
        // Everything before the first "> " line is the document. If there is no such line, the
        // whole file is the document and no answers are produced.
        auto firstQuery = std::find_if(lines.begin(), lines.end(), [](const QString &line) {
            return line.startsWith(QStringLiteral("> "));
        });
        const auto completer = editorCompleter();
        completer->updateDocumentSymbols(QStringList(lines.begin(), firstQuery).join(QLatin1Char('\n')));
        QStringList out;
        // After the first query, lines without "> " are only copied to the output; they no longer
        // reach the document.
        for (auto it = firstQuery; it != lines.end(); ++it) {
            out.append(*it);
            if (it->startsWith(QStringLiteral("> ")))
                out += answer(completer.get(), *it);
        }
        COMPARE_GOLDEN(out.join(QLatin1Char('\n')) + QLatin1Char('\n'), expected);
    }

    // Documents separated by "> update" lines, given to one completer in turn; after each, what
    // the completer holds of it.
    void symbols_data() { GoldenCases::addRows(completionCases("symbols"), "txt", "expected"); }
    void symbols()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // This completer never sees a document and stays the baseline. The other one takes all
        // documents in turn, so each stage also shows whether symbols of the previous document
        // were withdrawn.
        const auto before = editorCompleter();
        const auto completer = editorCompleter();
        QStringList out;
        // The separator includes its newline, so each document keeps its own line ends and no
        // stray blank line is put in front of the next one.
        const QStringList documents = GoldenCases::readUtf8(input).split(QStringLiteral("> update\n"));
        for (int i = 0; i < documents.size(); ++i) {
            completer->updateDocumentSymbols(documents.at(i));
            out.append(QStringLiteral("after document %1:").arg(i + 1));
            out += indented(recorded(*completer, *before));
        }
        COMPARE_GOLDEN(out.join(QLatin1Char('\n')) + QLatin1Char('\n'), expected);
    }
};

// No application object is created, so the code under test here must not need one or an event
// loop.
QTEST_APPLESS_MAIN(TestAutoCompleter)
#include "tst_autocompleter.moc"
