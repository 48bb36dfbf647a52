#include "GoldenCases.h"
#include "PinyinIndex.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// Case files spell awkward code units as \uXXXX.
QString unescape(const QString &line)
{
    static const QRegularExpression escape(QStringLiteral("\\\\u([0-9a-fA-F]{4})"));
    QString result;
    int from = 0;
    QRegularExpressionMatchIterator it = escape.globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += line.mid(from, match.capturedStart() - from);
        result += QChar(ushort(match.captured(1).toUInt(nullptr, 16)));
        from = match.capturedEnd();
    }
    return result + line.mid(from);
}

QStringList caseLines(const QString &path)
{
    QStringList lines = GoldenCases::readUtf8(path).split(QLatin1Char('\n'));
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
        QCOMPARE(initialTable.size(), 739);
        QCOMPARE(polyphoneTable.size(), 19);

        QSet<QChar> letters;
        for (auto it = initialTable.constBegin(); it != initialTable.constEnd(); ++it) {
            QVERIFY(it.key() >= 0x4E00 && it.key() <= 0x9FFF);
            letters.insert(it.value());
        }
        QString sorted;
        for (const QChar letter : letters)
            sorted += letter;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, QStringLiteral("abcdefghjklmnpqrstwxyz"));

        int twoReadings = 0;
        for (const QStringList &readings : polyphoneTable) {
            QVERIFY(readings.size() == 1 || readings.size() == 2);
            twoReadings += readings.size() == 2;
        }
        QCOMPARE(twoReadings, 8);

        // Where both tables know a character, initials strings take the initial table's reading.
        const QString overlap = QStringLiteral("行x长c重c调d乐l率l贴t弹t");
        for (int i = 0; i < overlap.size(); i += 2) {
            QCOMPARE(initialTable.value(overlap.at(i).unicode()), overlap.at(i + 1));
            QVERIFY(polyphoneTable.contains(overlap.at(i).unicode()));
        }
        QVERIFY(!initialTable.contains(QChar(0x5904).unicode())); // 处
    }

    // Every character of the block has exactly one initial; outside the table the letter changes
    // only at the 21 range bounds.
    void everyBlockCharacterHasAnInitial()
    {
        QChar previous;
        int changes = 0;
        for (int code = 0x4E00; code <= 0x9FFF; ++code) {
            const QChar initial = PinyinIndex::initialOf(QChar(code));
            QVERIFY2(initial >= QLatin1Char('a') && initial <= QLatin1Char('z'), qPrintable(QString::number(code, 16)));
            QVERIFY(!PinyinIndex::initialsOfChar(QChar(code)).isEmpty());
            if (PinyinIndex::initialTable().contains(ushort(code)))
                continue;
            if (!previous.isNull() && initial != previous)
                ++changes;
            previous = initial;
        }
        QCOMPARE(changes, 21);
    }

    void cases_data() { GoldenCases::addRows(QStringLiteral(CASES_DIR "/pinyin"), "txt", "expected"); }
    void cases()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QStringList out;
        for (const QString &line : caseLines(input))
            out.append(describe(line));
        COMPARE_GOLDEN(out.join(QLatin1Char('\n')) + QLatin1Char('\n'), expected);
    }

    void polyphoneMatchFromGivenPositions()
    {
        const QString text = QStringLiteral("打开文件");
        QVERIFY(PinyinIndex::matchesPolyphones(QStringLiteral("xDK"), text, 1, 0));
        QVERIFY(PinyinIndex::matchesPolyphones(QStringLiteral("kw"), text, 0, 1));
        QVERIFY(!PinyinIndex::matchesPolyphones(QStringLiteral("kw"), text, 0, 0));
        QVERIFY(PinyinIndex::matchesPolyphones(QStringLiteral("dk"), text, 2, 9));
        QVERIFY(!PinyinIndex::matchesPolyphones(QStringLiteral("j"), text, 0, 4));
    }

    // The match walks texts of any length without growing the stack.
    void longTextsAreMatched()
    {
        const QString spaces(1000000, QLatin1Char(' '));
        QVERIFY(PinyinIndex::matches(QStringLiteral("h"), spaces + QStringLiteral("行")));
        QVERIFY(!PinyinIndex::matches(QStringLiteral("c"), spaces + QStringLiteral("行")));
        const QString rows(200000, QChar(0x884C)); // 行
        QVERIFY(PinyinIndex::matchesPolyphones(QString(200000, QLatin1Char('h')), rows, 0, 0));
        QCOMPARE(PinyinIndex::score(QStringLiteral("hh"), rows), 88 + 2 - 200000);
    }
};

QTEST_APPLESS_MAIN(TestPinyinIndex)
#include "tst_pinyinindex.moc"
