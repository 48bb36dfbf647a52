#include "CodeGenerator.h"

#include "CallSite.h"
#include "CodeText.h"
#include "TranslationHelpers.h"
#include "TreeWalk.h"

// The declaration half of a program: user classes, globals and their initialisation function,
// and the prototypes, forward declarations and definitions of the user's top-level functions.
// Event handlers (dotted names) are defined apart, and 主函数 belongs to the program entry.

namespace {

using Node = Parser::ASTNode;

const QString kMainFunction = QStringLiteral("主函数");

bool isEventHandler(const Node *node)
{
    return node->value.contains(QLatin1Char('.'));
}

// A top-level function that is declared and defined with the user's code.
bool isPlainFunction(const Node *node)
{
    return node && node->type == Parser::FunctionDecl && !isEventHandler(node) && node->value != kMainFunction
           && nodeAttribute(node, QStringLiteral("classMethod")) != QLatin1String("true");
}

const Node *bodyOf(const Node *function)
{
    for (const Node *child : function->children) {
        if (child && child->type == Parser::Block)
            return child;
    }
    return nullptr;
}

QList<const Node *> parametersOf(const Node *function)
{
    QList<const Node *> parameters;
    for (const Node *child : function->children) {
        if (child && child->type == Parser::Identifier)
            parameters.append(child);
    }
    return parameters;
}

} // namespace

QSet<QString> CodeGenerator::userNamesIn(const Parser::ASTNode *function) const
{
    QSet<QString> names = m_build.globalNames;
    for (const Node *parameter : parametersOf(function))
        addUserName(&names, parameter->value);
    return names;
}

void CodeGenerator::addUserName(QSet<QString> *names, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty())
        *names += {trimmed, nfkcForm(trimmed)};
}

QString CodeGenerator::userClassStruct(const QString &cppType) const
{
    for (auto it = m_build.classRegistry.constBegin(); it != m_build.classRegistry.constEnd(); ++it) {
        if (it->cppClass == cppType) {
            const auto found = m_build.userClassTypes.constFind(it.key());
            if (found != m_build.userClassTypes.constEnd())
                return found.value();
            break;
        }
    }
    // The parser's own spelling of a user class mangles to the struct name.
    return mangleIdentifier(cppType);
}

// A class name written as a type (the result of a method) names its C++ class or user struct.
QString CodeGenerator::parameterCppType(const QString &typeWord) const
{
    if (isUserCppClass(typeWord))
        return userClassStruct(typeWord);
    const auto entry = m_build.classRegistry.constFind(typeWord);
    if (entry != m_build.classRegistry.constEnd() && !entry->cppClass.isEmpty())
        return isUserCppClass(entry->cppClass) ? userClassStruct(entry->cppClass) : entry->cppClass;
    return paramTypeToCpp(typeWord);
}

QString CodeGenerator::resultCppType(const QString &typeWord) const
{
    const QString type = parameterCppType(typeWord);
    return type == QLatin1String("auto") && typeWord != QLatin1String("auto") ? normalizeCppType(typeWord) : type;
}

namespace {

// A parameter without a type takes any value: a C++17 function cannot declare an "auto"
// parameter, so it becomes the dynamic value type, or an array (a copy of the caller's) when the
// body uses it as one.
QString declaredParameterType(const QString &cppType, const Parser::ASTNode *function, const Parser::ASTNode *parameter)
{
    if (cppType != QLatin1String("auto"))
        return cppType;
    return arrayParameters(function).contains(parameter->value.trimmed()) ? QStringLiteral("std::vector<NQ_Any>")
                                                                           : QStringLiteral("NQ_Any");
}

} // namespace

QString CodeGenerator::generateParameterList(const Parser::ASTNode *function)
{
    QStringList entries;
    for (const Node *parameter : parametersOf(function)) {
        const QString type = declaredParameterType(
            parameterCppType(nodeAttribute(parameter, QStringLiteral("paramType"), QStringLiteral("auto"))), function, parameter);
        const bool reference = nodeAttribute(parameter, QStringLiteral("isReference")) == QLatin1String("true");
        entries.append(type + (reference ? QStringLiteral("& ") : QStringLiteral(" ")) + mangleIdentifier(parameter->value));
    }
    return entries.join(QStringLiteral(", "));
}

void CodeGenerator::enterFunctionScope(const Parser::ASTNode *function)
{
    m_build.userNames = userNamesIn(function);
    m_build.anyNames = m_build.globalAnyNames;
    for (const Node *parameter : parametersOf(function)) {
        const QString type = declaredParameterType(
            parameterCppType(nodeAttribute(parameter, QStringLiteral("paramType"), QStringLiteral("auto"))), function, parameter);
        QSet<QString> names;
        addUserName(&names, parameter->value);
        if (type == QLatin1String("NQ_Any"))
            m_build.anyNames += names;
        else
            m_build.anyNames -= names;
    }
}

void CodeGenerator::leaveFunctionScope()
{
    m_build.userNames = m_build.globalNames;
    m_build.anyNames = m_build.globalAnyNames;
}

void CodeGenerator::collectFunctionSignatures(const Parser::ASTNode *root)
{
    m_build.functionSignatures.clear();
    if (!root)
        return;
    for (const Node *function : root->children) {
        if (!function || function->type != Parser::FunctionDecl || isEventHandler(function) || function->value == kMainFunction)
            continue;
        QList<UserFunctionParam> parameters;
        for (const Node *parameter : parametersOf(function)) {
            UserFunctionParam entry;
            entry.cppType = declaredParameterType(
                parameterCppType(nodeAttribute(parameter, QStringLiteral("paramType"), QStringLiteral("auto"))), function,
                parameter);
            entry.name = mangleIdentifier(parameter->value);
            entry.sourceName = parameter->value;
            entry.hasDefault = parameter->attributes.contains(QStringLiteral("hasDefault"));
            entry.isOptional = nodeAttribute(parameter, QStringLiteral("isOptional")) == QLatin1String("true");
            entry.isReference = nodeAttribute(parameter, QStringLiteral("isReference")) == QLatin1String("true");
            if (entry.hasDefault && !parameter->children.isEmpty()) {
                const Node *value = parameter->children.at(0);
                entry.defaultValue = generateExpression(value);
                walkTree(value, [&](const Node *node, const Node *) {
                    if (node->type != Parser::Identifier)
                        return;
                    for (int earlier = 0; earlier < parameters.size(); ++earlier) {
                        if (parameters.at(earlier).sourceName == node->value.trimmed()
                            && !entry.defaultParameters.contains(earlier))
                            entry.defaultParameters.append(earlier);
                    }
                });
            }
            parameters.append(entry);
        }
        m_build.functionSignatures.insert(function->value + QLatin1Char('_') + QString::number(parameters.size()), parameters);
        const auto bare = m_build.functionSignatures.constFind(function->value);
        if (bare == m_build.functionSignatures.constEnd() || bare->size() < parameters.size())
            m_build.functionSignatures.insert(function->value, parameters);
    }
}

// A global whose value needs a call is assigned in __NQ_InitGlobalVariables: the calls may need
// the runtime, which is ready only once the program runs. Its declaration then has no value to
// take the type from, so a global of 变量 takes the type of its initialiser's expression (the
// prototypes of the user functions come before it).
CodeGenerator::GlobalVariables CodeGenerator::generateGlobalVariables(const Parser::ASTNode *root)
{
    GlobalVariables globals;
    QString assignments;
    // A property's initial value may read a global, so the globals stand before the classes;
    // those that need a class (an object of it, a type taken from a call's result, or a value
    // read from such a global) stand after them. Each part keeps the source order, and nothing
    // before the classes reads a global after them, so every global is declared before it is
    // read. The methods' bodies come after both parts.
    //
    // Globals take their values in the order written. C++ gives every value it can compute
    // before the program starts first, so a global that reads one assigned here (基数 * 2 after
    // 基数 = 到整数("10")) is assigned here too, after it.
    //
    // A global that reads one written after it is assigned here as well, in its place: a later
    // global that C++ computes before the start has its value then, one assigned here has none yet.
    QSet<QString> needClasses;
    QSet<QString> assignedLater;
    QSet<QString> writtenLater;
    for (const Node *variable : root->children) {
        if (variable && variable->type == Parser::VarDecl)
            writtenLater.insert(variable->value.trimmed());
    }
    for (const Node *variable : root->children) {
        if (!variable || variable->type != Parser::VarDecl)
            continue;
        writtenLater.remove(variable->value.trimmed());
        const Node *initializer = variable->children.isEmpty() ? nullptr : variable->children.at(0);
        bool readsAssigned = false;
        visitTree(initializer, [&](const Node *node) {
            const QString name = node->type == Parser::Identifier ? node->value.trimmed() : QString();
            readsAssigned = readsAssigned || assignedLater.contains(name) || writtenLater.contains(name);
            return !readsAssigned;
        });
        const bool call = initializer && containsCall(initializer);
        const bool assigned = call || readsAssigned;
        if (assigned)
            assignedLater.insert(variable->value.trimmed());
        const QString varType = nodeAttribute(variable, QStringLiteral("varType"), QStringLiteral("auto"));
        const bool classInstance = nodeAttribute(variable, QStringLiteral("isClassInstance")) == QLatin1String("true");
        bool readsLater = false;
        visitTree(initializer, [&](const Node *node) {
            readsLater = readsLater || (node->type == Parser::Identifier && needClasses.contains(node->value.trimmed()));
            return !readsLater;
        });
        const bool afterClasses = classInstance || (call && varType == QLatin1String("auto")) || readsLater;
        if (afterClasses)
            needClasses.insert(variable->value.trimmed());
        QString &declarations = afterClasses ? globals.afterClasses : globals.beforeClasses;
        if (assigned) {
            const QString mangled = mangleIdentifier(variable->value);
            const QString value = generateExpression(initializer);
            QString typePart;
            if (classInstance)
                typePart = declareClassInstance(variable) + QLatin1Char(' ');
            else if (varType == QLatin1String("auto"))
                typePart = QStringLiteral("std::decay_t<decltype(") + value + QStringLiteral(")> ");
            else
                typePart = variableTypePart(varType);
            declarations += typePart + mangled + QStringLiteral(";\n");
            assignments += QStringLiteral("    ") + mangled + QStringLiteral(" = ")
                           + valueForPlace(initializer, value, classInstance ? QString() : typePart) + QStringLiteral(";\n");
        } else {
            declarations += generateVariableDeclaration(variable, 0);
        }
    }
    globals.initialization = QStringLiteral("// Global variables initialization function\n")
                             + QStringLiteral("void __NQ_InitGlobalVariables() {\n") + assignments + QStringLiteral("}\n\n");
    return globals;
}

QString CodeGenerator::generateDeclarations(const Parser::ASTNode *root)
{
    if (!root)
        return QString();
    for (const Node *variable : root->children) {
        if (!variable || variable->type != Parser::VarDecl)
            continue;
        addUserName(&m_build.globalNames, variable->value);
        if (nodeAttribute(variable, QStringLiteral("varType")) == QLatin1String("NQ_Any"))
            addUserName(&m_build.globalAnyNames, variable->value);
    }
    leaveFunctionScope();
    const QString classes = generateClass(root);
    const GlobalVariables globals = generateGlobalVariables(root);
    const auto globalsBlock = [](const QString &declarations) {
        return declarations.isEmpty() ? QString() : QStringLiteral("// User global variables\n") + declarations + QLatin1Char('\n');
    };
    QString text;
    if (classes.isEmpty())
        text = globalsBlock(globals.beforeClasses + globals.afterClasses);
    else
        text = globalsBlock(globals.beforeClasses) + QStringLiteral("// User-defined classes\n") + classes + QLatin1Char('\n')
               + globalsBlock(globals.afterClasses);
    // The methods' bodies follow every global: a method may read any of them, also one of its own
    // class's type, which can only be declared once the class is complete.
    if (!m_build.classMethodDefinitions.isEmpty())
        text += QStringLiteral("// User class methods\n") + m_build.classMethodDefinitions;
    text += globals.initialization;

    QList<const Node *> functions;
    for (const Node *child : root->children) {
        if (isPlainFunction(child))
            functions.append(child);
    }
    text += QStringLiteral("// User function forward declarations\n");
    for (const Node *function : functions) {
        const QString signature = mangleIdentifier(function->value) + QLatin1Char('(') + generateParameterList(function)
                                  + QLatin1Char(')');
        text += QStringLiteral("// DEBUG: Generating declaration for ") + signature + QLatin1Char('\n');
        text += resultCppType(nodeAttribute(function, QStringLiteral("returnType"), QStringLiteral("void"))) + QLatin1Char(' ')
                + signature + QStringLiteral(";\n");
    }
    if (!functions.isEmpty())
        text += QLatin1Char('\n');

    for (const Node *function : functions) {
        const QString mangled = mangleIdentifier(function->value);
        text += resultCppType(nodeAttribute(function, QStringLiteral("returnType"), QStringLiteral("void"))) + QLatin1Char(' ')
                + mangled + QLatin1Char('(') + generateParameterList(function) + QStringLiteral(") {\n");
        text += QStringLiteral("// DEBUG: Generated function ") + function->value + QStringLiteral(" -> ") + mangled
                + QLatin1Char('\n');

        // Parameters of a registry class are objects of that class while the body is generated.
        QStringList recorded;
        for (const Node *parameter : parametersOf(function)) {
            const QString paramType = nodeAttribute(parameter, QStringLiteral("paramType"));
            if (paramType.isEmpty() || paramType == QLatin1String("auto"))
                continue;
            for (auto it = m_build.classRegistry.constBegin(); it != m_build.classRegistry.constEnd(); ++it) {
                if (it->cppClass == paramType) {
                    for (const QString &key : {parameter->value, mangleIdentifier(parameter->value)}) {
                        m_build.objectTypes.insert(key, it->name);
                        recorded.append(key);
                    }
                    break;
                }
            }
        }
        m_build.currentResultType = resultCppType(nodeAttribute(function, QStringLiteral("returnType"), QStringLiteral("void")));
        enterFunctionScope(function);
        text += generateBlock(bodyOf(function), 1);
        leaveFunctionScope();
        m_build.currentResultType.clear();
        for (const QString &key : recorded)
            m_build.objectTypes.remove(key);
        text += QStringLiteral("}\n\n");
    }
    return text;
}

QMap<QString, QString> CodeGenerator::generateFunctionDefinitions(const Parser::ASTNode *root)
{
    QMap<QString, QString> definitions;
    if (!root)
        return definitions;
    for (const Node *function : root->children) {
        if (!function || function->type != Parser::FunctionDecl || !isEventHandler(function))
            continue;
        const QString text = generateFunctionDefinition(function);
        definitions.insert(function->value, text);
        const QString normalized = function->value.trimmed().normalized(QString::NormalizationForm_KC);
        if (normalized != function->value)
            definitions.insert(normalized, text);
    }
    return definitions;
}

QString CodeGenerator::generateFunctionDefinition(const Parser::ASTNode *function)
{
    const QString result = resultCppType(nodeAttribute(function, QStringLiteral("returnType"), QStringLiteral("void")));
    QString text = result + QLatin1Char(' ') + mangleIdentifier(function->value) + QLatin1Char('(')
                   + generateParameterList(function) + QStringLiteral(") {\n");
    m_build.currentResultType = result;
    enterFunctionScope(function);
    text += generateBlock(bodyOf(function), 1) + QStringLiteral("}\n");
    leaveFunctionScope();
    m_build.currentResultType.clear();
    return text;
}

QString CodeGenerator::generateFunctionPrototypes(const Parser::ASTNode *root)
{
    if (!root)
        return QString();
    QStringList structs;
    QString prototypes;
    for (const Node *function : root->children) {
        if (!isPlainFunction(function))
            continue;
        const QString result = resultCppType(nodeAttribute(function, QStringLiteral("returnType"), QStringLiteral("void")));
        QStringList named = {result};
        for (const Node *parameter : parametersOf(function))
            named.append(parameterCppType(nodeAttribute(parameter, QStringLiteral("paramType"), QStringLiteral("auto"))));
        for (const QString &type : named) {
            if (isUserCppClass(type) && !structs.contains(type))
                structs.append(type);
        }
        prototypes += result + QLatin1Char(' ') + mangleIdentifier(function->value) + QLatin1Char('(')
                      + generateParameterList(function) + QStringLiteral(");\n");
    }
    // The user structs are defined after the prototypes; a declaration needs only their names.
    QString text;
    for (const QString &name : structs)
        text += QStringLiteral("struct ") + name + QStringLiteral(";\n");
    return text + prototypes;
}
