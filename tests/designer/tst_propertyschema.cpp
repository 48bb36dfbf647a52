// The property schema as data: schemas/NN-Kind.txt holds the rows of kind code NN, one line per
// row in panel order: key | label | editor | default | range | options | tooltip | read-only |
// description ("-" where a row has none). fallback.txt holds the rows of every code without a list
// of its own.

#include "DesignComponent.h"
#include "PropertyDescriptor.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// A type without an entry is written as its bare number, so a new editor type shows up as a
// mismatch in the row files.
QString editorName(int type)
{
    static const QMap<int, QString> names = {
        {PropertyType::String, "String"}, {PropertyType::Int, "Int"},       {PropertyType::Float, "Float"},
        {PropertyType::Bool, "Bool"},     {PropertyType::Color, "Color"},   {PropertyType::Font, "Font"},
        {PropertyType::FontName, "FontName"}, {PropertyType::FontSize, "FontSize"}, {PropertyType::Enum, "Enum"},
        {PropertyType::Size, "Size"},     {PropertyType::Point, "Point"},   {PropertyType::File, "File"}};
    return names.value(type, QString::number(type));
}

// Turns a text into one cell of a row. An empty text becomes a bare dash, while a text that is
// itself a dash comes out in quotes, so the two stay apart. Line breaks are escaped because
// expectedRows() splits the file at them: a two-line tooltip must still fill one row.
QString quoted(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("-");
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\"")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Writes the default by its variant type, so the number 1, the text "1" and true give three
// different cells. An invalid variant and an empty string both come out as a dash. Types outside
// the three handled ones give a question mark and the type name, for example ?double.
QString defaultText(const QVariant &value)
{
    switch (value.type()) {
    case QVariant::Invalid:
        return QStringLiteral("-");
    case QVariant::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QVariant::Int:
        return QString::number(value.toInt());
    case QVariant::String:
        return quoted(value.toString());
    default:
        return QStringLiteral("?") + value.typeName();
    }
}

// Either bound may be missing on its own: 6 and 72 give "6..72", a lone minimum of 0 gives "0..",
// a lone maximum of 72 gives "..72". The dash is kept for a row with neither.
QString rangeText(const PropertyDescriptor &d)
{
    if (!d.minimum.isValid() && !d.maximum.isValid())
        return QStringLiteral("-");
    return (d.minimum.isValid() ? QString::number(d.minimum.toInt()) : QString()) + QStringLiteral("..")
        + (d.maximum.isValid() ? QString::number(d.maximum.toInt()) : QString());
}

// The order of the cells here is the column order of the row files; moving or adding one means
// rewriting those files.
QStringList rowsOf(int code)
{
    QStringList rows;
    for (const PropertyDescriptor &d : propertySchemaForType(code)) {
        rows << QStringList{d.name,
                            d.label,
                            editorName(d.type),
                            defaultText(d.value),
                            rangeText(d),
                            d.options.isEmpty() ? QStringLiteral("-") : d.options.join(QLatin1Char(',')),
                            quoted(d.tooltip),
                            d.readOnly ? QStringLiteral("ro") : QStringLiteral("-"),
                            quoted(d.description)}
                    .join(QLatin1String(" | "));
    }
    return rows;
}

// An unreadable file yields one row naming it, so the comparison in compareRows() fails with that
// message instead of passing on two empty lists. Blank lines and the final line break add no row.
QStringList expectedRows(const QString &fileName)
{
    QFile file(QStringLiteral(CASES_DIR "/schemas/") + fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("cannot read ") + fileName};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Compares the common part first, so a changed row is reported with its text; the sizes come last
// and catch rows missing or added at the end. QCOMPARE returns from this helper alone, which is
// why the tests call it as their last step.
void compareRows(const QStringList &actual, const QStringList &expected)
{
    for (int i = 0; i < qMin(actual.size(), expected.size()); ++i)
        QCOMPARE(actual.at(i), expected.at(i));
    QCOMPARE(actual.size(), expected.size());
}

QStringList keysOf(int code)
{
    QStringList keys;
    for (const PropertyDescriptor &d : propertySchemaForType(code))
        keys << d.name;
    return keys;
}

// The codes that have a row file of their own. A new kind needs an entry here, a file in schemas
// and a pair in rowCounts_data().
const int kKinds[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19};

} // namespace

// Checks propertySchemaForType() from two sides. The data-driven tests compare whole schemas with
// the text files, and the others state rules that hold across kinds, so a mistake copied into a
// row file can still be caught.
class TestPropertySchema : public QObject
{
    Q_OBJECT

private slots:
    void kindRows_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("file");
        // The pattern asks for two leading digits, which keeps fallback.txt out of this list.
        const QStringList files = QDir(QStringLiteral(CASES_DIR "/schemas")).entryList({"[0-9][0-9]-*.txt"}, QDir::Files);
        // Without this check a missing file would just mean one test row fewer, and its kind would
        // go untested.
        QCOMPARE(files.size(), int(sizeof kKinds / sizeof kKinds[0]));
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << file.left(2).toInt() << file;
    }
    void kindRows()
    {
        QFETCH(int, code);
        QFETCH(QString, file);
        compareRows(rowsOf(code), expectedRows(file));
    }

    void fallbackRows_data()
    {
        QTest::addColumn<int>("code");
        // Covers the gaps between the codes in kKinds as well as a negative code and one far
        // beyond the range.
        for (int code : {34, 3, 16, 17, 20, 21, 22, 23, 24, 25, 26, 27, 28, -1, 1000})
            QTest::newRow(qPrintable(QString::number(code))) << code;
    }
    void fallbackRows()
    {
        QFETCH(int, code);
        compareRows(rowsOf(code), expectedRows(QStringLiteral("fallback.txt")));
    }

    void rowCounts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("rows");
        const QList<QPair<int, int>> counts = {{0, 28},  {1, 14},  {2, 20},  {4, 24},  {5, 42},  {6, 23},
                                               {7, 21},  {8, 10},  {9, 13},  {10, 17}, {11, 16}, {12, 18},
                                               {13, 20}, {14, 21}, {15, 19}, {18, 19}, {19, 21}, {34, 8}};
        for (const auto &count : counts)
            QTest::newRow(qPrintable(NQ::componentTypeWord(count.first))) << count.first << count.second;
    }
    void rowCounts()
    {
        QFETCH(int, code);
        QFETCH(int, rows);
        QStringList keys = keysOf(code);
        // The expected counts are above zero, so passing this line also guarantees that first()
        // below has an element.
        QCOMPARE(keys.size(), rows);
        // removeDuplicates() returns how many entries it dropped, so 0 means the keys are unique.
        QCOMPARE(keys.removeDuplicates(), 0);
        QCOMPARE(keys.first(), QStringLiteral("name"));
        QCOMPARE(keys.contains(QStringLiteral("height")), code != NQ::ComboBox);
    }

    // Which kinds have a tooltip row, a text row, and what the text row is called.
    void sharedRowsAcrossKinds()
    {
        const QSet<int> withoutTooltip = {NQ::Window, NQ::RichEdit, NQ::VirtualTextBox, NQ::None};
        const QSet<int> withoutText = {NQ::TabWidget, NQ::ComboBox, NQ::ListBox, NQ::ProgressBar,
                                       NQ::Slider,    NQ::TreeView, NQ::ListView};
        QList<int> codes(std::begin(kKinds), std::end(kKinds));
        codes << NQ::None;
        for (int code : codes) {
            const QString kind = NQ::componentTypeWord(code);
            const QList<PropertyDescriptor> schema = propertySchemaForType(code);
            QMap<QString, PropertyDescriptor> byKey;
            for (const PropertyDescriptor &d : schema) {
                QVERIFY2(d.group.isEmpty(), qPrintable(d.name));
                byKey.insert(d.name, d);
            }
            // Comparing two booleans with != demands presence exactly when the code is outside the
            // exception set, so an unexpected row fails just like a missing one.
            QVERIFY2(byKey.contains("tooltip") != withoutTooltip.contains(code), qPrintable(kind));
            QVERIFY2(byKey.contains("text") != withoutText.contains(code), qPrintable(kind));
            if (byKey.contains("text")) {
                const bool titled = code == NQ::Window || code == NQ::GroupBox;
                QCOMPARE(byKey.value("text").label, titled ? QStringLiteral("标题") : QStringLiteral("文本"));
            }
            const bool window = code == NQ::Window;
            QCOMPARE(byKey.value("x").readOnly, window);
            QCOMPARE(byKey.value("y").readOnly, window);
            if (byKey.contains("fontSize")) {
                const bool unbounded = code == NQ::TreeView || code == NQ::ListView;
                // An invalid QVariant stands for no bound; the other kinds with this row must
                // allow 6 to 72.
                QCOMPARE(byKey.value("fontSize").minimum, unbounded ? QVariant() : QVariant(6));
                QCOMPARE(byKey.value("fontSize").maximum, unbounded ? QVariant() : QVariant(72));
            }
        }
    }

    void callsAreEqualAndIndependent()
    {
        QList<PropertyDescriptor> first = propertySchemaForType(NQ::Label);
        const QList<PropertyDescriptor> second = propertySchemaForType(NQ::Label);
        QCOMPARE(first.size(), second.size());
        QVERIFY(first == second);
        // Edits one result and then asks again: if the lists shared editable data, the third call
        // would return the changed label or the extra option.
        first[1].label = QStringLiteral("改过");
        first[1].options << QStringLiteral("多");
        const QList<PropertyDescriptor> third = propertySchemaForType(NQ::Label);
        QVERIFY(third == second);
        QCOMPARE(third.at(1).label, QStringLiteral("文本"));
    }
};

// The schema is plain data, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(TestPropertySchema)
#include "tst_propertyschema.moc"
