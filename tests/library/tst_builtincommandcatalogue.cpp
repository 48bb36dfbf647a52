// One command-list document, three views: catalogue/NAME.json against catalogue/NAME.views, which
// shows what the panel, the checks and the vocabulary each make of the same entries. The views
// differ on purpose (see BuiltinCommandCatalogue.h); a change to one of them shows here.
#include "BuiltinCommandCatalogue.h"
#include "BuiltinCommandTable.h"
#include "GoldenCases.h"
#include "LanguageVocabulary.h"

#include <QSet>
#include <QtTest>

namespace {

// Names in 「」 so that blanks show.
QString quoted(const QString &name)
{
    return QStringLiteral("「") + name + QStringLiteral("」");
}

QString quotedList(const QStringList &names)
{
    // A lone "-" marks an empty list, so it cannot be mistaken for a list that holds one empty
    // name, which prints as 「」.
    if (names.isEmpty())
        return QStringLiteral("-");
    QStringList quotedNames;
    for (const QString &name : names)
        quotedNames.append(quoted(name));
    return quotedNames.join(QLatin1Char(' '));
}

QString readStatusText(BuiltinCommandCatalogue::ReadStatus status)
{
    // The switch has no default label, so a compiler that checks enum switches can point here when
    // a status is added. The empty text below is reached for a value outside the three cases.
    switch (status) {
    case BuiltinCommandCatalogue::ReadStatus::Read:
        return QStringLiteral("read");
    case BuiltinCommandCatalogue::ReadStatus::CannotOpen:
        return QStringLiteral("cannot open");
    case BuiltinCommandCatalogue::ReadStatus::NotJson:
        return QStringLiteral("not JSON");
    }
    return QString();
}

// Builds the text compared with the .views files in a fixed order: status, entry count, panel,
// check, vocabulary. The wording and the blanks are part of the expected text, so a change here
// means new .views files for the whole folder.
QString dumpViews(const BuiltinCommandCatalogue &catalogue)
{
    QString text = QStringLiteral("status: ") + readStatusText(catalogue.status()) + QLatin1Char('\n');
    text += QStringLiteral("entries: %1\n").arg(catalogue.entries().size());

    text += QStringLiteral("panel\n");
    // Kept in a local so that constBegin() and constEnd() below belong to the same map. QMap walks
    // its keys in order, so the panel lines stand sorted by name and not in document order.
    const QMap<QString, CommandInfo> panel = catalogue.panelCommands();
    for (auto it = panel.constBegin(); it != panel.constEnd(); ++it) {
        // The three texts go into one arg() call, which fills the places in a single pass. With
        // chained calls a syntax or description that itself holds "%1" would be filled in by the
        // next one.
        text += QStringLiteral("  %1 syntax=%2 description=%3\n")
                    .arg(quoted(it.key()), it.value().syntax, it.value().description);
    }

    // The table cannot be listed: every name the document holds is asked, in document order.
    text += QStringLiteral("check\n");
    const BuiltinCommandTable table = catalogue.checkTable();
    // A name the document gives twice is asked once. Otherwise found would count it twice and the
    // comparison with table.size() below would no longer be between distinct names.
    QSet<QString> asked;
    int found = 0;
    for (const BuiltinCommandEntry &entry : catalogue.entries()) {
        if (asked.contains(entry.name))
            continue;
        asked.insert(entry.name);
        // A document entry that the check table leaves out prints no line here, though it still
        // counts in the "entries" line above.
        if (!table.contains(entry.name))
            continue;
        ++found;
        text += QStringLiteral("  %1 syntax=%2%3\n")
                    .arg(quoted(entry.name), table.command(entry.name).syntax,
                         table.constantNames().contains(entry.name) ? QStringLiteral(" constant") : QString());
    }
    // Catches names that are in the table without standing in the document. With a table of 5
    // names of which 3 were found, the line reads "and 2 names the document does not hold".
    if (table.size() != found)
        text += QStringLiteral("  and %1 names the document does not hold\n").arg(table.size() - found);

    const LanguageVocabulary vocabulary = catalogue.vocabulary();
    // The vocabulary lists start with these names. The mid(fixed.size()) calls below cut them off,
    // so the golden text shows what the document adds and does not change with the fixed list.
    const QStringList fixed = builtinCommandNames();
    text += QStringLiteral("vocabulary, after the fixed names\n");
    text += QStringLiteral("  all: ") + quotedList(vocabulary.allNames.mid(fixed.size())) + QLatin1Char('\n');
    text += QStringLiteral("  commands: ") + quotedList(vocabulary.commandNames.mid(fixed.size())) + QLatin1Char('\n');
    text += QStringLiteral("  extra commands: ") + quotedList(vocabulary.extraCommandNames) + QLatin1Char('\n');
    text += QStringLiteral("  extra constants: ") + quotedList(vocabulary.extraConstantNames) + QLatin1Char('\n');
    // The cuts above are right only if the fixed names really are the prefix of both lists. A list
    // shorter than the prefix also fails the comparison, because mid() then returns fewer names.
    if (vocabulary.allNames.mid(0, fixed.size()) != fixed || vocabulary.commandNames.mid(0, fixed.size()) != fixed)
        text += QStringLiteral("  the fixed names do not come first\n");
    return text;
}

} // namespace

class TestBuiltinCommandCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void views_data() { GoldenCases::addRows(QStringLiteral(CASES_DIR "/catalogue"), "json", "views"); }
    void views()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QFile file(input);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Parses bytes through fromDocument(), so these cases depend on the content alone; paths
        // and files that cannot be opened are the matter of readingFiles().
        COMPARE_GOLDEN(dumpViews(BuiltinCommandCatalogue::fromDocument(file.readAll())), expected);
    }

    // A file reads as its bytes do; a file that cannot be opened says so, with its path.
    void readingFiles()
    {
        const QString path = QStringLiteral(CASES_DIR "/catalogue/odd_entries.json");
        const BuiltinCommandCatalogue fromFile = BuiltinCommandCatalogue::fromFile(path);
        QVERIFY(fromFile.isRead());
        QCOMPARE(fromFile.path(), path);
        QVERIFY(fromFile.errorString().isEmpty());
        // Pins the number of entries in odd_entries.json, so an entry added to that file needs a
        // new number here. A failed QCOMPARE leaves the function, so at(1) below is not reached
        // with a list of another size.
        QCOMPARE(fromFile.entries().size(), 22);
        QCOMPARE(fromFile.entries().at(1).syntax, QStringLiteral("甲()"));

        const BuiltinCommandCatalogue broken =
            BuiltinCommandCatalogue::fromFile(QStringLiteral(CASES_DIR "/catalogue/not_json.json"));
        // The file exists and opens, so the status has to tell unusable content apart from the
        // missing file tried next.
        QCOMPARE(broken.status(), BuiltinCommandCatalogue::ReadStatus::NotJson);
        QVERIFY(!broken.errorString().isEmpty());

        const QString missing = QStringLiteral(CASES_DIR "/catalogue/missing.json");
        const BuiltinCommandCatalogue none = BuiltinCommandCatalogue::fromFile(missing);
        QCOMPARE(none.status(), BuiltinCommandCatalogue::ReadStatus::CannotOpen);
        QVERIFY(!none.isRead());
        QCOMPARE(none.path(), missing);
        QVERIFY(!none.errorString().isEmpty());
        QVERIFY(none.entries().isEmpty());
        QVERIFY(none.panelCommands().isEmpty());
        // Without a document the vocabulary falls back to exactly the fixed names, with nothing
        // after them.
        QCOMPARE(none.vocabulary().allNames, builtinCommandNames());
    }

    // The table the build compiles in is the one the shipped list gives; the compact form keeps
    // every entry and constant, and bytes cut short or of another kind are no table.
    void compiledCheckTable()
    {
        const BuiltinCommandTable fromList =
            BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath()).checkTable();
        BuiltinCommandTable compiled;
        QVERIFY(BuiltinCommandCatalogue::readShippedCheckTable(&compiled));
        // Guards the comparison below: two empty tables would also give equal bytes.
        QVERIFY(compiled.size() > 1000);
        // Comparing bytes covers names, syntaxes and whatever else the compact form stores. It
        // needs toData() to write equal tables in the same way, whichever way they were built.
        QCOMPARE(compiled.toData(), fromList.toData());
        // The checks know what a command gives, also behind a note ("逻辑: 成功返回真").
        QCOMPARE(compiled.resultType(QStringLiteral("文本分割")), QStringLiteral("数组"));
        QCOMPARE(compiled.resultType(QStringLiteral("文本到字节集")), QStringLiteral("字节集"));
        QCOMPARE(compiled.resultType(QStringLiteral("文本包含")), QStringLiteral("逻辑"));

        const BuiltinCommandCatalogue oddList =
            BuiltinCommandCatalogue::fromFile(QStringLiteral(CASES_DIR "/catalogue/odd_entries.json"));
        const BuiltinCommandTable odd = oddList.checkTable();
        // Makes sure the round trip below has constants to carry; with none, comparing the two
        // constant lists would prove nothing.
        QVERIFY(!odd.constantNames().isEmpty());
        const QByteArray data = odd.toData();
        BuiltinCommandTable read;
        QVERIFY(BuiltinCommandTable::fromData(data, &read));
        QCOMPARE(read.size(), odd.size());
        QCOMPARE(read.constantNames(), odd.constantNames());
        QCOMPARE(read.toData(), data);
        // Asks both tables for the names of the document, including those the table does not hold,
        // so a lookup that finds nothing has to answer alike before and after the round trip.
        for (const BuiltinCommandEntry &entry : oddList.entries()) {
            QCOMPARE(read.command(entry.name).name, odd.command(entry.name).name);
            QCOMPARE(read.command(entry.name).syntax, odd.command(entry.name).syntax);
            QCOMPARE(read.resultType(entry.name), odd.resultType(entry.name));
        }

        BuiltinCommandTable untouched;
        // One missing byte is the smallest cut, so the reader has to notice that the data ends too
        // early even when all before it is intact.
        QVERIFY(!BuiltinCommandTable::fromData(data.left(data.size() - 1), &untouched));
        QVERIFY(!BuiltinCommandTable::fromData(QByteArray("{\"commands\": []}"), &untouched));
        // Both refused reads were given this same table, and neither may leave entries behind in
        // it.
        QCOMPARE(untouched.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBuiltinCommandCatalogue)
#include "tst_builtincommandcatalogue.moc"
