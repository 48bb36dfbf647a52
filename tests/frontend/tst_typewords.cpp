/*
 * Pins how TypeWords reads spellings, Chinese words and C++ names alike, into Type values, and how
 * it writes types back as text. One table-driven test reads single spellings under a chosen set of
 * allowed kinds, a second walks the Type range and checks both directions, and a third holds the
 * two readings from C++ name to word against each other. The tests share no state, so their order
 * does not matter.
 */
#include "TypeWords.h"

#include <QtTest>

using TypeWords::Type;

class TestTypeWords : public QObject
{
    Q_OBJECT

private slots:
    void spellings_data()
    {
        QTest::addColumn<QString>("spelling");
        QTest::addColumn<int>("spellings");
        QTest::addColumn<int>("type");
        QTest::newRow("narvo word") << QStringLiteral("长整数") << int(TypeWords::NarvoWord) << int(Type::Integer);
        QTest::newRow("single float") << QStringLiteral("单浮点") << int(TypeWords::AnySpelling) << int(Type::Float);
        QTest::newRow("c++ type") << QStringLiteral("NQ_ByteArray") << int(TypeWords::CppType) << int(Type::ByteArray);
        QTest::newRow("literal kind") << QStringLiteral("empty") << int(TypeWords::LiteralKind) << int(Type::Nothing);
        // The kind passed in decides the result: a spelling outside the allowed kinds reads as
        // Unknown, even where another kind would know it.
        QTest::newRow("string is a literal kind only") << QStringLiteral("string") << int(TypeWords::CppType) << int(Type::Unknown);
        QTest::newRow("word is no c++ type") << QStringLiteral("整数") << int(TypeWords::CppType) << int(Type::Unknown);
        QTest::newRow("void names no value") << QStringLiteral("void") << int(TypeWords::AnySpelling) << int(Type::Unknown);
        QTest::newRow("class name") << QStringLiteral("学生") << int(TypeWords::AnySpelling) << int(Type::Unknown);
    }
    void spellings()
    {
        QFETCH(QString, spelling);
        QFETCH(int, spellings);
        QFETCH(int, type);
        QCOMPARE(int(TypeWords::typeOf(spelling, spellings)), type);
    }

    // Every type has a word and a C++ type, and its C++ type reads back as itself.
    void everyTypeRoundTrips()
    {
        int types = 0;
        for (int i = int(Type::Integer); i <= int(Type::Nothing); ++i) {
            const auto type = Type(i);
            QVERIFY(!TypeWords::word(type).isEmpty());
            // Nothing still needs a word but is excused from the C++ round trip; "void" itself
            // reads as Unknown in the table above.
            if (type != Type::Nothing)
                QCOMPARE(TypeWords::typeOf(TypeWords::cppType(type), TypeWords::CppType), type);
            ++types;
        }
        // A type inserted between Integer and Nothing raises the count and fails here, so this
        // number has to move together with the enum.
        QCOMPARE(types, 11);
        QCOMPARE(TypeWords::cppType(TypeWords::typeOfToken(Lexer::FloatType)), QStringLiteral("float"));
        QCOMPARE(TypeWords::typeOfToken(Lexer::Identifier), Type::Unknown);
    }

    // The declaration messages name only the four scalar types in words; the generator names
    // every type it knows, and calls NQ_Any "任意" where the checks say "通用".
    void messageAndGeneratorReadingsDiffer()
    {
        QCOMPARE(TypeWords::scalarWordOfCppType(QStringLiteral("float")), QStringLiteral("小数"));
        // A type without a scalar word comes back as its own C++ spelling, not as empty text, so a
        // message can still print it.
        QCOMPARE(TypeWords::scalarWordOfCppType(QStringLiteral("NQ_ByteArray")), QStringLiteral("NQ_ByteArray"));
        QCOMPARE(TypeWords::generatorWordOfCppType(QStringLiteral("NQ_ByteArray")), QStringLiteral("字节集"));
        QCOMPARE(TypeWords::scalarWordOfCppType(QStringLiteral("NQ_Any")), QStringLiteral("NQ_Any"));
        QCOMPARE(TypeWords::generatorWordOfCppType(QStringLiteral("NQ_Any")), QStringLiteral("任意"));
        QCOMPARE(TypeWords::word(Type::Any), QStringLiteral("通用"));
        QCOMPARE(TypeWords::generatorWordOfCppType(QStringLiteral("auto")), QStringLiteral("auto"));
    }
};

QTEST_GUILESS_MAIN(TestTypeWords)
#include "tst_typewords.moc"
