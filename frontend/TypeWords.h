#pragma once

#include "Lexer.h"

#include <QString>

// The one table of value types: each type's Narvo word and C++ type, and every spelling by which
// the parser, the checks and the generator name it (type words, the C++ types the parser writes
// into the tree, literal kinds).
namespace TypeWords {

enum class Type { Unknown, Integer, Decimal, Float, Text, Logical, Any, Array, Array2D, Array3D, ByteArray, Nothing };

// Which spellings a lookup accepts; combine with |.
enum Spelling { NarvoWord = 1, CppType = 2, LiteralKind = 4, AnySpelling = NarvoWord | CppType | LiteralKind };

// The type a spelling names; Unknown when it names none among the accepted spellings.
Type typeOf(const QString &spelling, int spellings = AnySpelling);
// The type a type-word token declares (整数, 单浮点, 二维数组, 空, ...); Unknown for other tokens.
Type typeOfToken(Lexer::TokenType kind);

// 整数, 小数 (for Decimal and Float), 文本, 逻辑, 通用, 数组, 二维数组, 三维数组, 字节集, 空; empty for Unknown.
QString word(Type type);
// intptr_t, double, float, wstring, bool, NQ_Any, array, NQ_Array2D, NQ_Array3D, NQ_ByteArray, void:
// the spelling the parser writes into the tree. Empty for Unknown.
QString cppType(Type type);
// The C++ type generated programs declare: as cppType, but std::wstring and std::vector<NQ_Any>.
QString generatedCppType(Type type);

// 整数, 小数, 文本 or 逻辑 for a C++ type of those four; any other text stays as it is. This is
// how the declaration messages name a variable's type.
QString scalarWordOfCppType(const QString &cppType);
// The word of a C++ type as the generator names it, where NQ_Any is "任意"; any other text stays.
QString generatorWordOfCppType(const QString &cppType);

// A literal (its kind: "int", "double", "string", "bool") as the initial value of a variable
// declared of varType (the parser's C++ spelling): the C++ type of the literal when no
// translation takes it there, else empty. Integers go among integers and decimals among decimals;
// "auto" and "NQ_Any" take every literal, and a literal of another kind says nothing.
QString refusedDeclarationLiteral(const QString &literalType, const QString &varType);

} // namespace TypeWords
