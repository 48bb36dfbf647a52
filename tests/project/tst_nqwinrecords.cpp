/*
 * Checks how the records of a window file are read from JSON: the mapping of kind numbers, the
 * fields of each record and the event handlers. The case slots turn a .nqwin file into a list of
 * components, apply the build defaults if the case asks for them, and compare the list in order
 * with the .expected file beside it. An expected record names only the fields it cares about, so a
 * new field does not disturb old cases.
 */
#include "NQWinRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using NQ::DesignComponent;

namespace {

// An unreadable file and malformed JSON both give a null document, whose object() is empty; the
// callers see no separate error.
QJsonDocument readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonDocument();
    return QJsonDocument::fromJson(file.readAll());
}

// Compares the fields an expected record names: "type", "id", "x", "y", "w", "h", "locked", "p"
// (properties that must hold these values, compared as JSON) and "absent" (properties that must
// be missing).
QString mismatch(const DesignComponent &record, const QJsonObject &expected)
{
    // A field the expected record leaves out never differs. A value that is not a number reads as
    // 0.
    const auto differs = [&](const char *key, int actual) {
        return expected.contains(QLatin1String(key)) && expected.value(QLatin1String(key)).toInt() != actual;
    };
    if (differs("type", record.type) || differs("x", record.x) || differs("y", record.y)
        || differs("w", record.width) || differs("h", record.height))
        return QStringLiteral("geometry or type: %1 %2 %3,%4 %5x%6")
            .arg(record.id).arg(record.type).arg(record.x).arg(record.y).arg(record.width).arg(record.height);
    if (expected.contains(QStringLiteral("id")) && expected.value(QStringLiteral("id")).toString() != record.id)
        return QStringLiteral("id %1").arg(record.id);
    if (expected.contains(QStringLiteral("locked")) && expected.value(QStringLiteral("locked")).toBool() != record.locked)
        return QStringLiteral("locked");
    const QJsonObject properties = expected.value(QStringLiteral("p")).toObject();
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        // Comparing as JSON keeps types apart: the text "1" is not equal to the number 1.
        const QJsonValue actual = QJsonValue::fromVariant(record.properties.value(it.key()));
        // The presence check is needed because a missing property reads as an invalid variant,
        // which turns into JSON null and would equal an expected null.
        if (!record.properties.contains(it.key()) || actual != it.value())
            return QStringLiteral("%1: property %2 is %3").arg(record.id, it.key(), record.properties.value(it.key()).toString());
    }
    for (const QJsonValue &key : expected.value(QStringLiteral("absent")).toArray()) {
        if (record.properties.contains(key.toString()))
            return QStringLiteral("%1: property %2 present").arg(record.id, key.toString());
    }
    return QString();
}

} // namespace

class TestNqwinRecords : public QObject
{
    Q_OBJECT

private slots:
    void kindMap()
    {
        // The position in the table is the kind in the file and the value is the component type,
        // so kind 3 must give 6.
        const int expected[] = {0, 4, 5, 6, 10, 11, 7};
        for (int kind = 0; kind < 7; ++kind)
            QCOMPARE(NQ::nqwinComponentType(kind), expected[kind]);
        // One step outside the table at either end gives None.
        QCOMPARE(NQ::nqwinComponentType(-1), int(NQ::None));
        QCOMPARE(NQ::nqwinComponentType(7), int(NQ::None));
    }

    // Each case is a window file NAME.nqwin with NAME.expected beside it: the records a build
    // reads from it (after the build defaults when "buildDefaults" is true), each naming the
    // fields it checks.
    void records_data()
    {
        QTest::addColumn<QString>("name");
        const QDir dir(QStringLiteral(CASES_DIR "/nqwinrecords"));
        const QStringList files = dir.entryList({QStringLiteral("*.nqwin")}, QDir::Files, QDir::Name);
        // A wrong path or an empty folder must fail here; otherwise there would be no rows from
        // case files and nothing to compare.
        QVERIFY(!files.isEmpty());
        // The row carries the path without its suffix, and the test adds .nqwin and .expected to
        // it.
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << dir.filePath(QFileInfo(file).completeBaseName());
    }

    void records()
    {
        QFETCH(QString, name);
        const QJsonObject file = readJson(name + QStringLiteral(".nqwin")).object();
        const QJsonObject expected = readJson(name + QStringLiteral(".expected")).object();
        QList<DesignComponent> list = NQ::nqwinComponentsFromJson(file);
        // The defaults change the list in place, so they have to be applied before any record is
        // compared.
        if (expected.value(QStringLiteral("buildDefaults")).toBool())
            NQ::applyNqwinBuildDefaults(list);
        const QJsonArray want = expected.value(QStringLiteral("records")).toArray();
        // Equal sizes are settled first, since the loop uses one index for both lists.
        QCOMPARE(list.size(), want.size());
        for (int i = 0; i < list.size(); ++i) {
            const QString fault = mismatch(list.at(i), want.at(i).toObject());
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("record %1: %2").arg(i).arg(fault)));
        }
    }

    void handlersAreRead()
    {
        const QJsonObject file = readJson(QStringLiteral(CASES_DIR "/nqwinrecords/handlers_and_variants.nqwin")).object();
        const QList<DesignComponent> list = NQ::nqwinComponentsFromJson(file);
        QCOMPARE(list.size(), 1);
        // The handler map leads from the event name to the name of the function.
        QCOMPARE(list.first().eventHandlers.value(QStringLiteral("单击")), QStringLiteral("按钮1_单击"));
        QCOMPARE(list.first().z, 0);
        QVERIFY(list.first().children.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNqwinRecords)
#include "tst_nqwinrecords.moc"
