#include "TranslationHelpers.h"

#include "CodeText.h"
#include "TypeWords.h"

// The C++ types of type words, from the front end's one table of value types. Parameters,
// results, prototypes, definitions, signatures and class members all read it, so a function's
// prototype and its definition name the same types.

namespace {

struct TypeRow
{
    const char *word;
    const char *cppType;
};

// Type words the value-type table does not know: the placeholder of an untyped parameter and the
// library classes a parameter may be declared with.
const TypeRow kOtherTypeRows[] = {
    {"auto", "auto"},
    {"TCP类", "NQ_TcpClass"},  {"UDP类", "NQ_UdpClass"}, {"WebSocket类", "NQ_WebSocketClass"},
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
    const TypeWords::Type type = TypeWords::typeOf(typeWord, TypeWords::NarvoWord | TypeWords::CppType);
    if (type != TypeWords::Type::Unknown)
        return TypeWords::generatedCppType(type);
    const QString found = lookup(std::begin(kOtherTypeRows), std::end(kOtherTypeRows), typeWord);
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
    const TypeWords::Type type = TypeWords::typeOf(varType, TypeWords::CppType);
    return (type == TypeWords::Type::Unknown ? varType : TypeWords::generatedCppType(type)) + QLatin1Char(' ');
}

QString propertyDefaultInitialiser(const QString &varType)
{
    return lookup(std::begin(kPropertyDefaults), std::end(kPropertyDefaults), varType);
}

bool isUserCppClass(const QString &cppClass)
{
    return cppClass.startsWith(QLatin1String("NQ_User_"));
}

QString userClassStructName(const QString &className)
{
    return QStringLiteral("NQ_User_") + mangleIdentifier(className) + QStringLiteral("_t");
}
