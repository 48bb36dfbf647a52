// The enciphered tool-chain log: each line decodes, with the key of the settings, to its record.

#include "ErrorLog.h"
#include "SettingsKeys.h"

#include <QtTest>

namespace {


// Reads a "VER1:" line back: salt, stream from the salt and the key hash, XOR.
QJsonObject decode(const QByteArray &line, const QByteArray &key)
{
    // A line without the prefix gives an empty object, so a caller sees missing fields, not a
    // crash.
    if (!line.startsWith("VER1:"))
        return QJsonObject();
    // Skips the five characters of "VER1:"; the first 16 decoded bytes are the salt, the rest is
    // the enciphered record.
    const QByteArray data = QByteArray::fromBase64(line.mid(5));
    const QByteArray salt = data.left(16);
    const QByteArray keyHash = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
    // One SHA-256 digest, so the stream is 32 bytes long and has to be repeated for longer
    // records: byte 32 is XORed with stream byte 0 again.
    const QByteArray stream = QCryptographicHash::hash(salt + keyHash, QCryptographicHash::Sha256);
    QByteArray plain = data.mid(16);
    for (int i = 0; i < plain.size(); ++i)
        plain[i] = char(plain.at(i) ^ stream.at(i % 32));
    // With the wrong key the bytes do not parse as JSON, and the null document yields an empty
    // object; keySettingReplacesTheDefault() relies on that.
    return QJsonDocument::fromJson(plain).object();
}

QList<QByteArray> logLines()
{
    QFile file(errorLogPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    // Text ending in a newline splits into one empty piece too many: "a\nb\n" gives "a", "b" and
    // "". Dropping it keeps size() equal to the number of records.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The key a reader of the log uses: the setting, else the default.
QByteArray storedKey()
{
    // Read afresh on each call, so a key changed in the middle of a test is seen.
    const QString key = QSettings(NQ::Settings::organisation(), NQ::Settings::application())
                            .value(QStringLiteral("Compiler/errorLogKey"))
                            .toString();
    return key.isEmpty() ? QByteArray(kDefaultErrorLogKey) : key.toLatin1();
}

} // namespace

class TestErrorLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void linesDecodeToTheirRecords();
    void streamRepeatsEvery32Bytes();
    void honoursTheSwitchAndRotates();
    void keySettingReplacesTheDefault();

private:
    QTemporaryDir m_home;
};

void TestErrorLog::initTestCase()
{
    // A home of its own, so that parallel runs of this test share no settings or log.
    QVERIFY(m_home.isValid());
    // Has to come before the log path is first asked for, since the path is expected beneath this
    // home.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Narvodesk"));
    QCoreApplication::setApplicationName(QStringLiteral("ZE ZIZ"));
}

// Qt Test runs this before each test function. The exact line counts below, and the check that no
// log exists, need the empty start.
void TestErrorLog::init()
{
    QSettings(NQ::Settings::organisation(), NQ::Settings::application()).clear();
    QFile::remove(errorLogPath());
    QFile::remove(errorLogPath() + QStringLiteral(".1"));
}

void TestErrorLog::linesDecodeToTheirRecords()
{
    QVERIFY(errorLogPath().startsWith(m_home.path()));
    QVERIFY(errorLogPath().startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    QVERIFY(errorLogPath().endsWith(QStringLiteral("/log/nqerror.log")));

    // Quotes, non-ASCII text and a line break: the record must still take up one physical line, or
    // the count of 4 below fails.
    const QString raw = QStringLiteral("main.cpp:3: 错误: \"x\" 未声明\n第二行");
    logToolchainLine(0, raw);
    logToolchainSession(QStringLiteral("mingw"), QString());
    // This record brings its own "ts", which must survive instead of being replaced by the current
    // time.
    appendErrorLogRecord(QJsonObject{{QStringLiteral("k"), QStringLiteral("toolchain_line")},
                                     {QStringLiteral("ts"), QStringLiteral("kept")}});
    logToolchainLine(5, raw);

    const QByteArray key = storedKey();
    // init() cleared the settings, so this is the length of the default key.
    QCOMPARE(key.size(), 29);
    const QList<QByteArray> lines = logLines();
    QCOMPARE(lines.size(), 4);

    const QJsonObject first = decode(lines.at(0), key);
    QCOMPARE(first.value(QStringLiteral("k")).toString(), QStringLiteral("toolchain_line"));
    // toInt() also returns 0 for a missing field, so the type is checked before the value.
    QVERIFY(first.value(QStringLiteral("line")).isDouble());
    QCOMPARE(first.value(QStringLiteral("line")).toInt(), 0);
    QCOMPARE(first.value(QStringLiteral("raw")).toString(), raw);
    const QDateTime stamp = QDateTime::fromString(first.value(QStringLiteral("ts")).toString(), Qt::ISODateWithMs);
    QVERIFY(stamp.isValid());
    QVERIFY(qAbs(stamp.secsTo(QDateTime::currentDateTimeUtc())) < 60);

    const QJsonObject session = decode(lines.at(1), key);
    QCOMPARE(session.value(QStringLiteral("tool")).toString(), QStringLiteral("mingw"));
    // A missing field would read as an empty string too, hence the separate check that it is
    // there.
    QVERIFY(session.contains(QStringLiteral("raw")));
    QCOMPARE(session.value(QStringLiteral("raw")).toString(), QString());

    QCOMPARE(decode(lines.at(2), key).value(QStringLiteral("ts")).toString(), QStringLiteral("kept"));
    // Equal content, fresh salt: the lines differ.
    QVERIFY(lines.at(0) != lines.at(3));
    QCOMPARE(decode(lines.at(3), key).value(QStringLiteral("line")).toInt(), 5);
}

void TestErrorLog::streamRepeatsEvery32Bytes()
{
    // One byte, exactly one stream, the first wrap, and many wraps: at size 300 the last byte,
    // index 299, uses stream byte 299 % 32 = 11.
    for (const int size : {1, 32, 33, 300}) {
        const QByteArray plain(size, 'a');
        const QByteArray line = encipherLogRecord(plain);
        const QByteArray data = QByteArray::fromBase64(line.mid(5));
        // The salt is the only addition to the record's length: 300 bytes become 316.
        QCOMPARE(data.size(), 16 + size);
        const QByteArray stream =
            QCryptographicHash::hash(data.left(16) + errorLogKeyHash(), QCryptographicHash::Sha256);
        for (int i = 0; i < size; ++i)
            QCOMPARE(char(data.at(16 + i) ^ stream.at(i % 32)), 'a');
    }
    QCOMPARE(errorLogKeyHash(), QCryptographicHash::hash(storedKey(), QCryptographicHash::Sha256));
}

void TestErrorLog::honoursTheSwitchAndRotates()
{
    // The temporary QSettings is destroyed at the end of the statement, which writes the value out
    // before the next log call.
    QSettings(NQ::Settings::organisation(), NQ::Settings::application())
        .setValue(QStringLiteral("General/logErrorsToFile"), false);
    logToolchainLine(1, QStringLiteral("off"));
    QVERIFY(!QFile::exists(errorLogPath()));

    QSettings(NQ::Settings::organisation(), NQ::Settings::application())
        .setValue(QStringLiteral("General/logErrorsToFile"), true);
    {
        QDir().mkpath(QFileInfo(errorLogPath()).absolutePath());
        // The enclosing block closes this file, flushing its bytes, before the logger looks at the
        // log.
        QFile full(errorLogPath());
        QVERIFY(full.open(QIODevice::WriteOnly));
        // Filled to exactly the limit, so the next record has to move the whole file to ".1" and
        // start a new log with a single line.
        full.write(QByteArray(int(ErrorLogSizeLimit), 'x'));
    }
    logToolchainLine(2, QStringLiteral("after rotation"));
    QCOMPARE(QFileInfo(errorLogPath() + QStringLiteral(".1")).size(), ErrorLogSizeLimit);
    const QList<QByteArray> lines = logLines();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(decode(lines.at(0), storedKey()).value(QStringLiteral("raw")).toString(), QStringLiteral("after rotation"));
}

QTEST_GUILESS_MAIN(TestErrorLog)
#include "tst_errorlog.moc"

void TestErrorLog::keySettingReplacesTheDefault()
{
    logToolchainLine(1, QStringLiteral("with the default key"));
    // As long as the default key (29 characters), so only the content of the key can make the
    // difference below.
    const QByteArray custom = "a-key-of-this-installation-29";
    QSettings(NQ::Settings::organisation(), NQ::Settings::application())
        .setValue(QStringLiteral("Compiler/errorLogKey"), QString::fromLatin1(custom));
    logToolchainLine(2, QStringLiteral("with the set key"));
    const QList<QByteArray> lines = logLines();
    QCOMPARE(lines.size(), 2);
    // Changing the key does not rewrite earlier lines: each stays readable with the key in force
    // when it was written.
    QCOMPARE(decode(lines.at(0), kDefaultErrorLogKey).value(QStringLiteral("raw")).toString(), QStringLiteral("with the default key"));
    QCOMPARE(decode(lines.at(1), custom).value(QStringLiteral("raw")).toString(), QStringLiteral("with the set key"));
    QVERIFY(decode(lines.at(1), kDefaultErrorLogKey).isEmpty());
}
