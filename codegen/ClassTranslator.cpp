#include "CodeGenerator.h"

#include "CodeText.h"
#include "TranslationHelpers.h"

// User classes ("类" with "属性" and "方法") as C++ structs: properties first, then
// constructors (methods named 构造), then the other methods. User classes the registry knows
// but this tree does not define get placeholder structs, so code naming them still compiles.

#include <QHash>

#include <functional>

namespace {

using Node = Parser::ASTNode;

bool isUserClass(const Parser::ClassInfo &info)
{
    return isUserCppClass(info.cppClass);
}

bool hasDefaultValue(const Node *parameter)
{
    return parameter->attributes.contains(QStringLiteral("hasDefault")) && !parameter->children.isEmpty()
           && parameter->children.at(0);
}

} // namespace

void CodeGenerator::collectUserClassTypes(const Parser::ASTNode *root)
{
    m_build.userClassTypes.clear();
    m_build.userMethodParameterTypes.clear();
    if (!root)
        return;
    for (const Node *child : root->children) {
        if (!child || child->type != Parser::ClassDecl || !m_build.classRegistry.contains(child->value))
            continue;
        const QString cppClass = m_build.classRegistry.value(child->value).cppClass;
        const bool ownName = !cppClass.isEmpty() && !isUserCppClass(cppClass);
        m_build.userClassTypes.insert(child->value, ownName ? cppClass : userClassStructName(child->value));
        for (const Node *member : child->children) {
            if (!member || member->type != Parser::FunctionDecl)
                continue;
            QStringList types;
            int required = 0;
            for (const Node *parameter : member->children) {
                if (!parameter || parameter->type != Parser::Identifier)
                    continue;
                types.append(resultCppType(nodeAttribute(parameter, QStringLiteral("paramType"), QStringLiteral("NQ_Any"))));
                if (!hasDefaultValue(parameter))
                    required = types.size();
            }
            // A call may leave out the parameters with default values, from the last one on.
            for (int count = required; count <= types.size(); ++count)
                m_build.userMethodParameterTypes.insert(
                    child->value + QLatin1Char('.') + member->value + QLatin1Char('_') + QString::number(count), types.mid(0, count));
        }
    }
    for (auto it = m_build.classRegistry.constBegin(); it != m_build.classRegistry.constEnd(); ++it) {
        if (isUserClass(it.value()) && !m_build.userClassTypes.contains(it.key()))
            m_build.userClassTypes.insert(it.key(), userClassStructName(it.key()));
    }
}

// The user classes of the file in an order C++ accepts: a class that holds or takes another one
// by value comes after it. Otherwise source order; a cycle keeps the source order of its members.
QList<const Parser::ASTNode *> CodeGenerator::classesInDeclarationOrder(const Parser::ASTNode *root) const
{
    QList<const Node *> classes;
    QHash<QString, const Node *> byType; // class name and its registry C++ class to the class node
    for (const Node *child : root->children) {
        if (!child || child->type != Parser::ClassDecl || !m_build.classRegistry.contains(child->value))
            continue;
        classes.append(child);
        byType.insert(child->value, child);
        byType.insert(m_build.classRegistry.value(child->value).cppClass, child);
    }
    const auto dependencies = [&byType](const Node *classNode) {
        QList<const Node *> used;
        const auto use = [&](const QString &type) {
            const Node *other = byType.value(type);
            if (other && other != classNode && !used.contains(other))
                used.append(other);
        };
        for (const Node *member : classNode->children) {
            if (!member)
                continue;
            use(member->attribute(QStringLiteral("varType")));
            use(member->attribute(QStringLiteral("returnType")));
            for (const Node *parameter : member->children) {
                if (parameter && parameter->type == Parser::Identifier)
                    use(parameter->attribute(QStringLiteral("paramType")));
            }
        }
        return used;
    };
    QList<const Node *> ordered;
    QSet<const Node *> visiting;
    const std::function<void(const Node *)> visit = [&](const Node *classNode) {
        if (ordered.contains(classNode) || visiting.contains(classNode))
            return;
        visiting.insert(classNode);
        for (const Node *other : dependencies(classNode))
            visit(other);
        ordered.append(classNode);
    };
    for (const Node *classNode : classes)
        visit(classNode);
    return ordered;
}

namespace {

// One method of a user class as both its declaration in the struct and its definition after it
// need it: its parameter list, whether it is a constructor (named 构造) and its body.
struct MethodShape
{
    QString parameters;
    QString declaredParameters; // with their default values, which only the declaration states
    bool constructor = false;
    bool takesNoArguments = true;
    const Node *body = nullptr;
    // Each parameter as declared ("intptr_t n"), its C++ name, and its default value node (null
    // for none).
    QStringList parameterList;
    QStringList parameterNames;
    QList<const Node *> defaults;
};

// A default value C++ can state in the declaration: a literal, or a negative one. Any other (a
// property, a method's result, a global) is read when the method is called without it.
bool isConstantDefault(const Node *value)
{
    if (value && value->type == Parser::Unary && value->value == QLatin1String("-") && value->children.size() == 1)
        value = value->children.at(0);
    return value && value->type == Parser::Literal;
}

} // namespace

// A method whose default values read the object (方法 走(整数 n = 步长)) cannot state them in its
// C++ declaration, where no object is at hand: it is declared without them, and each shorter call
// form gets an overload that passes the values read from the object, as a call without those
// arguments means. Empty when every default is a constant the declaration states.
QString CodeGenerator::methodDefaultOverloads(const QString &result, const QString &name, const QStringList &parameters,
                                              const QStringList &names, const QList<const Parser::ASTNode *> &defaults)
{
    bool constant = true;
    int required = 0;
    for (int i = 0; i < defaults.size(); ++i) {
        if (!defaults.at(i))
            required = i + 1;
        else if (!isConstantDefault(defaults.at(i)))
            constant = false;
    }
    if (constant)
        return QString();
    QString text;
    for (int count = required; count < parameters.size(); ++count) {
        QStringList passed = names.mid(0, count);
        for (int i = count; i < defaults.size(); ++i)
            passed.append(generateExpression(defaults.at(i)));
        text += QStringLiteral("    ") + (result.isEmpty() ? QString() : result + QLatin1Char(' ')) + name + QLatin1Char('(')
                + parameters.mid(0, count).join(QStringLiteral(", ")) + QStringLiteral(") { return ") + name + QLatin1Char('(')
                + passed.join(QStringLiteral(", ")) + QStringLiteral("); }\n");
    }
    return text;
}

QString CodeGenerator::generateClass(const Parser::ASTNode *root)
{
    collectUserClassTypes(root);
    if (!root)
        return QString();
    const auto shapeOf = [this](const Node *method) {
        MethodShape shape;
        QStringList parameters;
        QStringList declared;
        for (const Node *child : method->children) {
            if (child && child->type == Parser::Identifier) {
                parameters.append(resultCppType(nodeAttribute(child, QStringLiteral("paramType"), QStringLiteral("NQ_Any")))
                                  + QLatin1Char(' ') + mangleIdentifier(child->value));
                const bool defaulted = hasDefaultValue(child);
                shape.parameterList.append(parameters.last());
                shape.parameterNames.append(mangleIdentifier(child->value));
                shape.defaults.append(defaulted ? child->children.at(0) : nullptr);
                declared.append(parameters.last()
                                + (defaulted ? QStringLiteral(" = ") + generateExpression(child->children.at(0)) : QString()));
                shape.takesNoArguments = shape.takesNoArguments && defaulted;
            } else if (child && child->type == Parser::Block && !shape.body) {
                shape.body = child;
            }
        }
        shape.parameters = parameters.join(QStringLiteral(", "));
        shape.declaredParameters = declared.join(QStringLiteral(", "));
        shape.constructor = method->value == QStringLiteral("构造");
        return shape;
    };
    QString text;
    QString definitions;
    QSet<QString> declared;
    for (const Node *classNode : classesInDeclarationOrder(root)) {
        declared.insert(classNode->value);
        const QString structName = m_build.userClassTypes.value(classNode->value);
        const Parser::ClassInfo info = m_build.classRegistry.value(classNode->value);
        QString properties;
        QString constructors;
        bool hasDefaultConstructor = false;
        QString methods;
        for (const Node *member : classNode->children) {
            if (!member)
                continue;
            if (member->type == Parser::VarDecl) {
                const QString varType = nodeAttribute(member, QStringLiteral("varType"), QStringLiteral("NQ_Any"));
                properties += QStringLiteral("    ") + resultCppType(varType) + QLatin1Char(' ') + mangleIdentifier(member->value);
                if (!member->children.isEmpty())
                    properties += QStringLiteral(" = ") + generateExpression(member->children.at(0));
                else
                    properties += propertyDefaultInitialiser(varType);
                properties += QStringLiteral(";\n");
            } else if (member->type == Parser::FunctionDecl) {
                // The defaults are read as the method's body reads the properties and methods.
                m_build.currentClass = classNode->value;
                for (auto property = info.properties.constBegin(); property != info.properties.constEnd(); ++property)
                    m_build.currentClassMembers.insert(property.key());
                const MethodShape shape = shapeOf(member);
                if (shape.constructor && shape.takesNoArguments)
                    hasDefaultConstructor = true;
                const QString result = shape.constructor
                                           ? QString()
                                           : resultCppType(nodeAttribute(member, QStringLiteral("returnType"), QStringLiteral("void")));
                const QString name = shape.constructor ? structName : mangleIdentifier(member->value);
                const QString parameters = QLatin1Char('(') + shape.parameters + QLatin1Char(')');
                const QString overloads = shape.constructor ? QString()
                    : methodDefaultOverloads(result, name, shape.parameterList, shape.parameterNames, shape.defaults);
                m_build.currentClass.clear();
                m_build.currentClassMembers.clear();
                (shape.constructor ? constructors : methods)
                    += QStringLiteral("    ") + (result.isEmpty() ? QString() : result + QLatin1Char(' ')) + name
                       + QLatin1Char('(') + (overloads.isEmpty() ? shape.declaredParameters : shape.parameters)
                       + QStringLiteral(");\n") + overloads;
                // The body is defined after the struct, where generateDeclarations puts it: after
                // every global, so that a method reads a global of any kind, declared in any order
                // (an object of this very class too), as C++ wants each declared before its use.
                definitions += QStringLiteral("inline ") + (result.isEmpty() ? QString() : result + QLatin1Char(' '))
                               + structName + QStringLiteral("::") + name + parameters + QStringLiteral(" {\n");
                m_build.currentClass = classNode->value;
                m_build.currentClassMembers.clear();
                for (auto property = info.properties.constBegin(); property != info.properties.constEnd(); ++property)
                    m_build.currentClassMembers.insert(property.key());
                m_build.currentResultType = result;
                enterFunctionScope(member);
                definitions += generateBlock(shape.body, 1);
                leaveFunctionScope();
                m_build.currentResultType.clear();
                m_build.currentClass.clear();
                m_build.currentClassMembers.clear();
                definitions += QStringLiteral("}\n\n");
            }
        }
        // A declaration without arguments (学生 张三) needs a default constructor beside one that
        // takes parameters.
        if (!constructors.isEmpty() && !hasDefaultConstructor)
            constructors.prepend(QStringLiteral("    ") + structName + QStringLiteral("() = default;\n"));
        text += QStringLiteral("struct ") + structName + QStringLiteral(" {\n") + properties + constructors + methods
                + QStringLiteral("};\n\n");
    }
    m_build.classMethodDefinitions = definitions;
    for (auto it = m_build.userClassTypes.constBegin(); it != m_build.userClassTypes.constEnd(); ++it) {
        if (declared.contains(it.key()))
            continue;
        const QString &name = it.value();
        text += QStringLiteral("// class ") + it.key() + QStringLiteral(" is declared elsewhere in the project\n");
        text += QStringLiteral("struct ") + name + QStringLiteral(" {\n") + QStringLiteral("    ") + name
                + QStringLiteral("() {}\n") + QStringLiteral("    template<typename... Args> ") + name
                + QStringLiteral("(Args&&...) {}\n") + QStringLiteral("};\n\n");
    }
    return text;
}

QString CodeGenerator::generateClassPlaceholders() const
{
    QString text;
    for (auto it = m_build.classRegistry.constBegin(); it != m_build.classRegistry.constEnd(); ++it) {
        if (!isUserClass(it.value()))
            continue;
        const QString name = userClassStructName(it.key());
        text += QStringLiteral("struct ") + name + QStringLiteral(" { ") + name + QStringLiteral("() {} template<typename... Args> ")
                + name + QStringLiteral("(Args&&...) {} };\n");
    }
    return text;
}
