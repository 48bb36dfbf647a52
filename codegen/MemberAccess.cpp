#include "CallSite.h"
#include "CodeText.h"
#include "ComponentTables.h"
#include "TranslationHelpers.h"

// Member reads: a handle cast, a built-in constant member, the size of a container, a control
// named through its window, a window's or control's property, a JS engine's property, and
// otherwise the C++ member of the object's name.

namespace {

using Node = Parser::ASTNode;

// The registry key of a class name: the name itself, else the first key of the same NFKC form.
QString resolveRegistryClassName(const ClassRegistryMap &registry, const QString &name)
{
    if (registry.contains(name))
        return name;
    const QString form = nfkcForm(name);
    for (auto it = registry.constBegin(); it != registry.constEnd(); ++it) {
        if (nfkcForm(it.key()) == form)
            return it.key();
    }
    return QString();
}

// The property key of a class for a member name: its NFC form, else the first key of the same
// NFKC form.
QString resolveRegistryPropertyName(const Parser::ClassInfo &info, const QString &name)
{
    const QString composed = name.normalized(QString::NormalizationForm_C);
    if (info.properties.contains(composed))
        return composed;
    const QString form = nfkcForm(name);
    for (auto it = info.properties.constBegin(); it != info.properties.constEnd(); ++it) {
        if (nfkcForm(it.key()) == form)
            return it.key();
    }
    return QString();
}

bool isWindowHandle(const QString &text)
{
    return text == QLatin1String("g_hWndMain") || text.startsWith(QLatin1String("g_hWnd_"));
}

} // namespace

QString CodeGenerator::generateMemberAccess(const Parser::ASTNode *node)
{
    if (node->children.isEmpty())
        return QString();
    return memberAccessText(node, generateExpression(node->children.at(0)));
}

QString CodeGenerator::memberAccessText(const Parser::ASTNode *node, const QString &objectText)
{
    if (node->children.isEmpty())
        return QString();
    const Node *object = node->children.at(0);
    const bool identifierObject = object && object->type == Parser::Identifier;
    const QString &member = node->value;
    const QString mangled = mangleIdentifier(member);
    const QString normalized = nfkcForm(member.trimmed());

    const bool handleName = mangled == QLatin1String("handle") || mangled == QLatin1String("hwnd")
                            || mangled == QLatin1String("HWND") || normalized == nfkcForm(QStringLiteral("句柄"));
    if (node->children.size() == 1 && handleName
        && (objectText.contains(QLatin1String("hwnd_")) || objectText.contains(QLatin1String("g_hWnd_"))))
        return QStringLiteral("(intptr_t)(") + objectText + QLatin1Char(')');

    if (member.startsWith(QLatin1Char('#'))) {
        const auto constant = m_builtinNames.constFind(member);
        if (constant != m_builtinNames.constEnd())
            return constant.value().startsWith(QLatin1Char('.')) ? objectText + constant.value() : constant.value();
    }

    const QString lower = mangled.toLower();
    if (identifierObject
        && (lower == QLatin1String("size") || lower == QLatin1String("length") || lower == QLatin1String("count")))
        return objectText + QStringLiteral(".size()");

    // 窗口.控件: the control of that window.
    if (identifierObject && isWindowHandle(objectText)) {
        const QString control = lookupControlHandle(object->value.trimmed(), member.trimmed());
        if (!control.isEmpty())
            return control;
    }

    if (isHandleExpression(objectText) && !(normalized.isEmpty() && mangled.isEmpty())) {
        const ComponentMemberRow *row = findComponentMember(componentKindOfHandle(objectText), member);
        if (row && *row->getter)
            return QString::fromUtf8(row->getter).replace(QLatin1String("%H"), objectText);
        const QString read = componentPropertyRead(objectText, member);
        if (!read.isEmpty())
            return read;
    }

    if (identifierObject) {
        const QString className = objectClassOf(object->value.trimmed());
        const QString key = className.isEmpty() ? QString() : resolveRegistryClassName(m_build.classRegistry, className);
        if (!key.isEmpty()) {
            const Parser::ClassInfo &info = *m_build.classRegistry.constFind(key);
            if (info.cppClass == QLatin1String("NQ_JSEngine")) {
                const QString property = resolveRegistryPropertyName(info, member.trimmed());
                if (!property.isEmpty())
                    return objectText + QLatin1Char('.') + info.properties.value(property).cppName + QStringLiteral("()");
            }
        }
    }
    return objectText + QLatin1Char('.') + mangleIdentifier(member.trimmed());
}
