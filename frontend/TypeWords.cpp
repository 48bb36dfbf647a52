/*
 * Translates between the spellings of value types and the Type enum, and decides which literals a
 * declared variable refuses. Two constant tables hold the data: one has a row of output names per
 * type, the other lists the accepted input spellings. index() turns both into hashes on first use;
 * typeOf reads the spelling hash, and word, cppType and generatedCppType read the type hash
 * through column. The functions that take a C++ spelling and return a word chain the two lookups,
 * first to a Type and then to its name.
 */
#include "TypeWords.h"

#include <QHash>
#include <QPair>
#include <QStringList>

namespace TypeWords {

namespace {

// The names written out for one type. Type::Unknown has no row, which is why lookups for it come
// back empty.
struct TypeRow
{
    Type type;
    const char *word;
    const char *cppType;      // as the parser writes it into the tree
    const char *generatedType; // as generated programs declare it
};

// Decimal and Float share one word, so going from a type to its word and back is not lossless:
// Float gives 小数, and typeOf reads 小数 as Decimal.
const TypeRow types[] = {
    {Type::Integer, "整数", "intptr_t", "intptr_t"},
    {Type::Decimal, "小数", "double", "double"},
    {Type::Float, "小数", "float", "float"},
    {Type::Text, "文本", "wstring", "std::wstring"},
    {Type::Logical, "逻辑", "bool", "bool"},
    {Type::Any, "通用", "NQ_Any", "NQ_Any"},
    {Type::Array, "数组", "array", "std::vector<NQ_Any>"},
    {Type::Array2D, "二维数组", "NQ_Array2D", "NQ_Array2D"},
    {Type::Array3D, "三维数组", "NQ_Array3D", "NQ_Array3D"},
    {Type::ByteArray, "字节集", "NQ_ByteArray", "NQ_ByteArray"},
    {Type::Nothing, "空", "void", "void"},
};

// One accepted spelling with the Spelling flags under which it counts. A text that serves in two
// roles has a single row with both flags, as "int" does, since a second row with the same text
// would replace the first in the hash.
struct SpellingRow
{
    const char *text;
    Type type;
    int spellings;
};

// "void" is no spelling: a function without a result has no value type to name.
const SpellingRow spellingRows[] = {
    {"整数", Type::Integer, NarvoWord},      {"长整数", Type::Integer, NarvoWord},
    {"intptr_t", Type::Integer, CppType},    {"int", Type::Integer, CppType | LiteralKind},
    {"小数", Type::Decimal, NarvoWord},      {"双浮点", Type::Decimal, NarvoWord},
    {"double", Type::Decimal, CppType | LiteralKind},
    {"单浮点", Type::Float, NarvoWord},      {"float", Type::Float, CppType},
    {"文本", Type::Text, NarvoWord},         {"wstring", Type::Text, CppType},
    {"string", Type::Text, LiteralKind},
    {"逻辑", Type::Logical, NarvoWord},      {"bool", Type::Logical, CppType | LiteralKind},
    {"通用", Type::Any, NarvoWord},          {"NQ_Any", Type::Any, CppType},
    {"数组", Type::Array, NarvoWord},        {"array", Type::Array, CppType},
    {"二维数组", Type::Array2D, NarvoWord},  {"NQ_Array2D", Type::Array2D, CppType},
    {"三维数组", Type::Array3D, NarvoWord},  {"NQ_Array3D", Type::Array3D, CppType},
    {"字节集", Type::ByteArray, NarvoWord},  {"NQ_ByteArray", Type::ByteArray, CppType},
    {"空", Type::Nothing, NarvoWord},        {"empty", Type::Nothing, LiteralKind},
};

// The tables as Qt strings, built once: every check of an argument or a declaration asks.
struct Index
{
    QHash<QString, QPair<Type, int>> spellings;
    // Keyed by the enum's integer value; the pointers lead into the static types table, so they
    // stay valid for the whole run.
    QHash<int, const TypeRow *> types;
};

const Index &index()
{
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const Index built = [] {
        Index result;
        for (const SpellingRow &row : spellingRows)
            result.spellings.insert(QString::fromUtf8(row.text), {row.type, row.spellings});
        for (const TypeRow &row : types)
            result.types.insert(int(row.type), &row);
        return result;
    }();
    return built;
}

} // namespace

Type typeOf(const QString &spelling, int spellings)
{
    const auto it = index().spellings.constFind(spelling);
    // A known spelling outside the requested kinds counts as unknown. "int" carries 2 | 4 = 6, so
    // asking for NarvoWord (1) gives 6 & 1 = 0 and Unknown.
    if (it == index().spellings.constEnd() || (it->second & spellings) == 0)
        return Type::Unknown;
    return it->first;
}

Type typeOfToken(Lexer::TokenType kind)
{
    switch (kind) {
    case Lexer::IntType: return Type::Integer;
    case Lexer::DoubleType: return Type::Decimal;
    case Lexer::FloatType: return Type::Float;
    case Lexer::TextType: return Type::Text;
    case Lexer::BoolType: return Type::Logical;
    case Lexer::AnyType: return Type::Any;
    case Lexer::ArrayType: return Type::Array;
    case Lexer::Array2DType: return Type::Array2D;
    case Lexer::Array3DType: return Type::Array3D;
    case Lexer::ByteArrayType: return Type::ByteArray;
    case Lexer::Empty: return Type::Nothing;
    default: return Type::Unknown;
    }
}

namespace {

// The member pointer picks which name of the row to return, so the three public lookups share one
// search and one answer for a type without a row.
QString column(Type type, const char *TypeRow::*field)
{
    const TypeRow *row = index().types.value(int(type));
    return row ? QString::fromUtf8(row->*field) : QString();
}

} // namespace

QString word(Type type)
{
    return column(type, &TypeRow::word);
}

QString cppType(Type type)
{
    return column(type, &TypeRow::cppType);
}

QString generatedCppType(Type type)
{
    return column(type, &TypeRow::generatedType);
}

QString scalarWordOfCppType(const QString &cppType)
{
    // Only C++ spellings are looked up, so "float" becomes 小数, while "string", a literal kind,
    // comes back unchanged.
    const Type type = typeOf(cppType, CppType);
    switch (type) {
    case Type::Integer: case Type::Decimal: case Type::Float: case Type::Text: case Type::Logical:
        return word(type);
    default:
        return cppType;
    }
}

QString generatorWordOfCppType(const QString &cppType)
{
    const Type type = typeOf(cppType, CppType);
    // "void" ends here too, as it is not among the spellings, and is returned as it is.
    if (type == Type::Unknown)
        return cppType;
    return type == Type::Any ? QStringLiteral("任意") : word(type);
}

// Compares spellings rather than Type values, because "long" is accepted here but has no row in
// the spelling table. An "int" literal for a "long" variable gives an empty result, as both are in
// the integer family; for a "double" variable no family holds both, so "intptr_t" is returned.
QString refusedDeclarationLiteral(const QString &literalType, const QString &varType)
{
    if (varType == QLatin1String("auto") || varType == QLatin1String("NQ_Any"))
        return QString();
    static const struct {
        const char *literalType;
        const char *cppType;
    } literals[] = {{"int", "intptr_t"}, {"double", "double"}, {"string", "wstring"}, {"bool", "bool"}};
    QString literal;
    for (const auto &row : literals) {
        if (literalType == QLatin1String(row.literalType))
            literal = QLatin1String(row.cppType);
    }
    // An unlisted literal kind leaves literal empty and so raises no objection.
    if (literal.isEmpty() || literal == varType)
        return QString();
    // Text and logical literals are in no family, so apart from "auto" and "NQ_Any" they fit only
    // a variable of exactly their own spelling.
    static const QStringList families[] = {
        {QStringLiteral("intptr_t"), QStringLiteral("int"), QStringLiteral("long")},
        {QStringLiteral("double"), QStringLiteral("float")},
    };
    for (const QStringList &family : families) {
        if (family.contains(literal) && family.contains(varType))
            return QString();
    }
    return literal;
}

} // namespace TypeWords
