#include "CodeGenerator.h"

#include "CodeText.h"
#include "ProgramSkeletons.h"
#include "TranslationHelpers.h"

// A program without windows. When the source defines 主函数 the program carries the user's
// classes, globals and functions as a windowed one does, and its entry runs 主函数 and ends the
// process with its result; no window is shown. Without 主函数 nothing of the user's would ever
// run, and the program is the fixed minimal one with its empty window.
//
// The text does not carry the runtime library (the NQ_Any value type and the runtime sections
// that translated code calls) until the runtime's program writer exists; it places the user's
// code after the marker line behind which the build inserts the library modules' runtime.

namespace {

using Node = Parser::ASTNode;

const QString kMainFunction = QStringLiteral("主函数");

const Node *findMainFunction(const Node *root)
{
    if (!root)
        return nullptr;
    for (const Node *child : root->children) {
        if (child && child->type == Parser::FunctionDecl && child->value == kMainFunction)
            return child;
    }
    return nullptr;
}

// Results that become the process's exit status; 主函数 of any other type exits with 0.
bool isExitStatusType(const QString &cppType)
{
    return cppType == QLatin1String("intptr_t") || cppType == QLatin1String("double") || cppType == QLatin1String("bool");
}

} // namespace

QString CodeGenerator::generateWindowlessProgram(const Parser::ASTNode *root)
{
    // A fixed section that cannot be read fails the build instead of leaving a hole in the text.
    const auto fixedSection = [this](QString (*section)(QString *)) {
        QString error;
        const QString text = section(&error);
        if (text.isEmpty())
            m_build.errors.append(error);
        return text;
    };
    const Node *mainFunction = findMainFunction(root);
    if (!mainFunction)
        return fixedSection(minimalWin32Program);

    // Everything is translated before anything is written: the translators name the handle
    // variables of controls they meet, and the handle block must declare them.
    m_build.implicitHandles.clear();
    collectUserClassTypes(root);
    collectFunctionSignatures(root);
    const QString declarations = generateDeclarations(root);
    const QString mainDefinition = generateFunctionDefinition(mainFunction);
    const QMap<QString, QString> handlers = generateFunctionDefinitions(root);
    const QString prototypes = generateFunctionPrototypes(root);

    const QString mainName = mangleIdentifier(kMainFunction);
    const QString mainResult = resultCppType(nodeAttribute(mainFunction, QStringLiteral("returnType"), QStringLiteral("void")));

    QString text = fixedSection(programPreamble);
    text += QStringLiteral("\n// Control IDs\n");
    text += QStringLiteral("\n// Global variables\nHINSTANCE g_hInstance;\nHWND g_hWndMain;\nDWORD g_mainThreadId = 0;\n");
    QStringList handles(m_build.implicitHandles.cbegin(), m_build.implicitHandles.cend());
    handles.sort();
    for (const QString &handle : handles)
        text += QStringLiteral("HWND ") + handle + QStringLiteral(";\n");
    text += fixedSection(builtinConstantsSection);
    text += QStringLiteral("// User function forward declarations (after Array3D / before rest of runtime; stdlib "
                           "inserted after Array3D by compiler)\n");
    text += prototypes;
    text += mainResult + QLatin1Char(' ') + mainName + QStringLiteral("();\n\n");
    if (!declarations.isEmpty())
        text += QStringLiteral("// User-defined functions\n") + declarations;
    text += mainDefinition + QLatin1Char('\n');

    text += QStringLiteral("// A program without windows runs 主函数 and ends with its result.\n");
    text += QStringLiteral("int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {\n");
    text += QStringLiteral("    g_hInstance = hInstance;\n");
    text += QStringLiteral("    g_mainThreadId = GetCurrentThreadId();\n");
    text += QStringLiteral("    // Initialize global variables (if any have function call initializers)\n");
    text += QStringLiteral("    __NQ_InitGlobalVariables();\n");
    if (isExitStatusType(mainResult)) {
        text += QStringLiteral("    return (int)") + mainName + QStringLiteral("();\n");
    } else {
        text += QStringLiteral("    ") + mainName + QStringLiteral("();\n");
        text += QStringLiteral("    return 0;\n");
    }
    text += QStringLiteral("}\n\n");

    // Event handlers, in source order, each name once.
    QSet<QString> written;
    for (const Node *child : root->children) {
        if (!child || child->type != Parser::FunctionDecl || !handlers.contains(child->value) || written.contains(child->value))
            continue;
        written.insert(child->value);
        text += handlers.value(child->value) + QLatin1Char('\n');
    }
    return text;
}
