#include "TranslationHelpers.h"

// The one table of type words. Parameters, results, prototypes, definitions, signatures and
// class members all read it, so a function's prototype and its definition name the same types.

namespace {

struct TypeRow
{
    const char *word;
    const char *cppType;
};

const TypeRow kTypeRows[] = {
    {"整数", "intptr_t"},      {"intptr_t", "intptr_t"}, {"长整数", "intptr_t"},
    {"小数", "double"},        {"double", "double"},     {"双浮点", "double"},
    {"文本", "std::wstring"},  {"wstring", "std::wstring"},
    {"逻辑", "bool"},          {"bool", "bool"},
    {"通用", "NQ_Any"},        {"NQ_Any", "NQ_Any"},
    {"字节集", "NQ_ByteArray"}, {"NQ_ByteArray", "NQ_ByteArray"},
    {"空", "void"},            {"void", "void"},
    {"auto", "auto"},
    {"TCP类", "NQ_TcpClass"},  {"UDP类", "NQ_UdpClass"}, {"WebSocket类", "NQ_WebSocketClass"},
};

// Declared variable types whose C++ spelling differs from the parser's varType.
const TypeRow kVariableTypeRows[] = {
    {"wstring", "std::wstring"},
    {"array", "std::vector<NQ_Any>"},
};

// Class property types that get a value when the property has no initialiser.
const TypeRow kPropertyDefaults[] = {
    {"wstring", " = L\"\""},
    {"bool", " = false"},
    {"intptr_t", " = 0"},
    {"double", " = 0.0"},
};

QString lookup(const TypeRow *begin, const TypeRow *end, const QString &key)
{
    for (const TypeRow *row = begin; row != end; ++row) {
        if (key == QString::fromUtf8(row->word))
            return QString::fromUtf8(row->cppType);
    }
    return QString();
}

QString tableType(const QString &typeWord)
{
    const QString found = lookup(std::begin(kTypeRows), std::end(kTypeRows), typeWord);
    if (!found.isEmpty())
        return found;
    // Runtime and library types ("NQ_TcpClass", "NQ_User_..._t") are already C++ names.
    if (typeWord.startsWith(QLatin1String("NQ_")))
        return typeWord;
    return QString();
}

} // namespace

QString paramTypeToCpp(const QString &typeWord)
{
    const QString type = tableType(typeWord);
    return type.isEmpty() ? QStringLiteral("auto") : type;
}

QString normalizeCppType(const QString &typeWord)
{
    const QString type = tableType(typeWord);
    return type.isEmpty() ? QStringLiteral("void") : type;
}

QString variableTypePart(const QString &varType)
{
    const QString type = lookup(std::begin(kVariableTypeRows), std::end(kVariableTypeRows), varType);
    return (type.isEmpty() ? varType : type) + QLatin1Char(' ');
}

QString propertyDefaultInitialiser(const QString &varType)
{
    return lookup(std::begin(kPropertyDefaults), std::end(kPropertyDefaults), varType);
}
