/*
 * Checks how Chinese text is found by the first letters of its pinyin: the initials of a text, the
 * match of a query against it and the score of that match. The case files go through caseLines()
 * and describe(), which turn each line into one line of golden text, while the slots test the
 * tables, everyday words and the matcher directly. Two tables stand behind the answers, one with a
 * single initial per character and one with several readings, and the tests fix which of them
 * decides where both know a character.
 */
#include "GoldenCases.h"
#include "PinyinIndex.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// Case files spell awkward code units as \uXXXX.
QString unescape(const QString &line)
{
    // Static, so the pattern is compiled once and not for each case line. After C++ unescaping it
    // reads as a backslash, a u and exactly four hex digits.
    static const QRegularExpression escape(QStringLiteral("\\\\u([0-9a-fA-F]{4})"));
    QString result;
    int from = 0;
    QRegularExpressionMatchIterator it = escape.globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += line.mid(from, match.capturedStart() - from);
        // Four hex digits fit one UTF-16 unit, so a case can also spell half of a surrogate pair,
        // which a UTF-8 file could not hold as text.
        result += QChar(ushort(match.captured(1).toUInt(nullptr, 16)));
        from = match.capturedEnd();
    }
    return result + line.mid(from);
}

QStringList caseLines(const QString &path)
{
    QStringList lines = GoldenCases::readUtf8(path).split(QLatin1Char('\n'));
    // Splitting a file that ends in a line break leaves one empty last element. Just that one
    // goes; blank lines further up stay in the list as cases.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QStringList cases;
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1Char('#')))
            cases.append(line);
    }
    return cases;
}

QString yesNo(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// "text" lines give the initials; "query|text" lines give the matching and the score.
QString describe(const QString &line)
{
    const int bar = line.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        const QString text = unescape(line);
        QString out = line + QStringLiteral("  initials=") + PinyinIndex::initialsOf(text);
        // size() counts UTF-16 units, so a character outside the basic plane has size 2 and gets
        // no single-character details.
        if (text.size() == 1) {
            const QChar initial = PinyinIndex::initialOf(text.at(0));
            out += QStringLiteral("  initialOf=") + (initial.isNull() ? QStringLiteral("none") : QString(initial));
            out += QStringLiteral("  initialsOfChar=(") + PinyinIndex::initialsOfChar(text.at(0)).join(QLatin1Char(','))
                + QLatin1Char(')');
        }
        return out;
    }
    const QString query = unescape(line.left(bar));
    const QString text = unescape(line.mid(bar + 1));
    // The line is repeated as written, with its escapes, so that awkward characters stay readable
    // in the golden file.
    return line + QStringLiteral("  initialsQuery=") + yesNo(PinyinIndex::isInitialsQuery(query))
        + QStringLiteral("  matches=") + yesNo(PinyinIndex::matches(query, text))
        + QStringLiteral("  score=") + QString::number(PinyinIndex::score(query, text));
}

} // namespace

class TestPinyinIndex : public QObject
{
    Q_OBJECT

private slots:
    // The very first lookup already answers from the table: no call order decides the answer.
    void firstLookupUsesTheTable()
    {
        // 界 is j by the table but lies in the x range.
        QCOMPARE(PinyinIndex::initialOf(QChar(0x754C)), QLatin1Char('j'));
        QCOMPARE(PinyinIndex::initialsOf(QStringLiteral("界")), QStringLiteral("j"));
    }

    void tablesHoldTheirCharactersAndInitials()
    {
        const QMap<ushort, QChar> &initialTable = PinyinIndex::initialTable();
        const QMap<ushort, QStringList> &polyphoneTable = PinyinIndex::polyphoneTable();
        // Pinned sizes: a row added to or dropped from either table shows here and needs a new
        // number.
        QCOMPARE(initialTable.size(), 739);
        QCOMPARE(polyphoneTable.size(), 19);

        QSet<QChar> letters;
        for (auto it = initialTable.constBegin(); it != initialTable.constEnd(); ++it) {
            QVERIFY(it.key() >= 0x4E00 && it.key() <= 0x9FFF);
            letters.insert(it.value());
        }
        QString sorted;
        // A QSet has no fixed order, so the letters are sorted before they are compared.
        for (const QChar letter : letters)
            sorted += letter;
        std::sort(sorted.begin(), sorted.end());
        // The letters i, o, u and v are absent. The table holds no character with initial o,
        // although 哦 answers "o" in the word list further down, so that answer comes from outside
        // the table.
        QCOMPARE(sorted, QStringLiteral("abcdefghjklmnpqrstwxyz"));

        int twoReadings = 0;
        for (const QStringList &readings : polyphoneTable) {
            QVERIFY(readings.size() == 1 || readings.size() == 2);
            // The comparison adds 1 for a list of two readings and 0 for a list of one.
            twoReadings += readings.size() == 2;
        }
        QCOMPARE(twoReadings, 8);

        // Where both tables know a character, initials strings take the initial table's reading.
        const QString overlap = QStringLiteral("行x长c重c调d乐l率l贴t弹t");
        // The text alternates a character and its expected initial, hence the step of 2: 行 at 0
        // goes with x at 1, 长 at 2 with c at 3.
        for (int i = 0; i < overlap.size(); i += 2) {
            QCOMPARE(initialTable.value(overlap.at(i).unicode()), overlap.at(i + 1));
            QVERIFY(polyphoneTable.contains(overlap.at(i).unicode()));
        }
        QVERIFY(!initialTable.contains(QChar(0x5904).unicode())); // 处
    }

    // Outside the named table a character takes the initial of its most common reading, so
    // everyday words are found by the initials a user types.
    void commonWordsTakeTheirReadings_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("initials");
        const char *const rows[][2] = {
            {"学习", "xx"},     {"默认按钮", "mran"}, {"扁平样式", "bpys"}, {"数据库", "sjk"},
            {"鼠标左键", "sbzj"}, {"文件夹", "wjj"},  {"颜色", "ys"},       {"字体大小", "ztdx"},
            {"超时", "cs"},     {"编码", "bm"},       {"路径", "lj"},       {"登录", "dl"},
            {"服务器", "fwq"},  {"客户端", "khd"},    {"进程", "jc"},       {"注册表", "zcb"},
            {"剪贴板", "jtb"},  {"随机", "sj"},       {"请求", "qq"},       {"响应", "xy"},
            {"确定", "qd"},     {"取消", "qx"},       {"撤销", "cx"},       {"世界", "sj"},
            {"哦", "o"},        {"处理", "cl"},
        };
        for (const auto &row : rows)
            QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]);
    }

    void commonWordsTakeTheirReadings()
    {
        QFETCH(QString, word);
        QFETCH(QString, initials);
        QCOMPARE(PinyinIndex::initialsOf(word), initials);
        // The initials found for a word must also work as a query for it, so initialsOf() and
        // matches() cannot drift apart.
        QVERIFY(PinyinIndex::matches(initials, word));
    }

    // The few characters of the block that have no Mandarin reading have no initial; every other
    // one has a letter.
    void blockCharactersWithoutReading()
    {
        int without = 0;
        // Walks the whole range, 0x5200 or 20992 characters. Both lookups have to agree that a
        // character has no reading.
        for (int code = 0x4E00; code <= 0x9FFF; ++code) {
            const QChar initial = PinyinIndex::initialOf(QChar(code));
            if (initial.isNull()) {
                ++without;
                QVERIFY(PinyinIndex::initialsOfChar(QChar(code)).isEmpty());
                continue;
            }
            // The message gives the code in hex, since a bare failure within 20992 steps would not
            // tell which character it was.
            QVERIFY2(initial >= QLatin1Char('a') && initial <= QLatin1Char('z'), qPrintable(QString::number(code, 16)));
        }
        QCOMPARE(without, 91);
        QCOMPARE(PinyinIndex::initialOf(QChar(0x5159)), QChar()); // 兙, a Japanese unit sign
        // A character without an initial adds nothing to the string, not even a placeholder, so
        // positions in the initials need not line up with positions in the text.
        QCOMPARE(PinyinIndex::initialsOf(QStringLiteral("兙米")), QStringLiteral("m"));
    }

    void cases_data() { GoldenCases::addRows(QStringLiteral(CASES_DIR "/pinyin"), "txt", "expected"); }
    void cases()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QStringList out;
        for (const QString &line : caseLines(input))
            out.append(describe(line));
        // The line break after the last line matches golden files that end in one.
        COMPARE_GOLDEN(out.join(QLatin1Char('\n')) + QLatin1Char('\n'), expected);
    }

    void polyphoneMatchFromGivenPositions()
    {
        const QString text = QStringLiteral("打开文件");
        // The last two arguments are the start in the query and the start in the text. From 1 the
        // query reads DK and matches 打开, which also shows that case is ignored.
        QVERIFY(PinyinIndex::matchesPolyphones(QStringLiteral("xDK"), text, 1, 0));
        QVERIFY(PinyinIndex::matchesPolyphones(QStringLiteral("kw"), text, 0, 1));
        // The match is tied to the given start: 打 is not k, and the matcher does not move on to 开,
        // where the same query matched one line above.
        QVERIFY(!PinyinIndex::matchesPolyphones(QStringLiteral("kw"), text, 0, 0));
        // A query already used up matches, even with a text position of 9 in a text of 4
        // characters. The line below is the reverse: query left over at the end of the text fails.
        QVERIFY(PinyinIndex::matchesPolyphones(QStringLiteral("dk"), text, 2, 9));
        QVERIFY(!PinyinIndex::matchesPolyphones(QStringLiteral("j"), text, 0, 4));
    }

    // The match walks texts of any length without growing the stack.
    void longTextsAreMatched()
    {
        // One stack frame per character would be a million deep here, with the only character that
        // can match standing at the very end.
        const QString spaces(1000000, QLatin1Char(' '));
        QVERIFY(PinyinIndex::matches(QStringLiteral("h"), spaces + QStringLiteral("行")));
        QVERIFY(!PinyinIndex::matches(QStringLiteral("c"), spaces + QStringLiteral("行")));
        // The worst case for several readings: each of the 200000 characters is ambiguous, so a
        // matcher that tried combinations would not finish.
        const QString rows(200000, QChar(0x884C)); // 行
        QVERIFY(PinyinIndex::matchesPolyphones(QString(200000, QLatin1Char('h')), rows, 0, 0));
        // The expected score is -199910: text length counts against a match, and the result may
        // fall below zero.
        QCOMPARE(PinyinIndex::score(QStringLiteral("hh"), rows), 88 + 2 - 200000);
    }
};

// No application object is created, so what is tested here must work without one.
QTEST_APPLESS_MAIN(TestPinyinIndex)
#include "tst_pinyinindex.moc"
