#include "CodeGenerator.h"
#include "CallSite.h"

#include "CodeText.h"
#include "ProgramLayout.h"
#include "ProgramSkeletons.h"
#include "TranslationHelpers.h"

// A program without windows. When the source defines 主函数 the program has the layout of a
// windowed one up to the user's declarations (runtime library, globals, user classes and
// functions), and its entry runs 主函数 and ends the process with its result; no window is
// shown. Without 主函数 nothing of the user's would ever run, and the program is the fixed
// minimal one with its empty window.

namespace {

using Node = Parser::ASTNode;

const QString kEntryFunction = QStringLiteral("主函数");

const Node *findMainFunction(const Node *root)
{
    if (!root)
        return nullptr;
    for (const Node *child : root->children) {
        if (child && child->type == Parser::FunctionDecl && child->value == kEntryFunction)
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
    const Node *mainFunction = findMainFunction(root);
    if (!mainFunction) {
        QString error;
        const QString text = minimalWin32Program(&error);
        if (text.isEmpty())
            m_build.errors.append(Diagnostic::plain(error));
        return text;
    }

    // Everything is translated before anything is written: the translators name the handle
    // variables of controls they meet, and the handle block must declare them.
    m_build.implicitHandles.clear();
    collectUserClassTypes(root);
    collectFunctionSignatures(root);
    const QString declarations = generateDeclarations(root);
    const QString mainDefinition = generateFunctionDefinition(mainFunction);
    const QMap<QString, QString> handlers = generateFunctionDefinitions(root);
    const QString prototypes = generateFunctionPrototypes(root);

    const QString mainName = mangleIdentifier(kEntryFunction);
    const QString mainResult = resultCppType(nodeAttribute(mainFunction, QStringLiteral("returnType"), QStringLiteral("void")));

    const ProgramLayout layout(m_build.mainWindowComponents, m_build.windows);
    QStringList declared;
    QStringList headErrors;
    QString text = layout.head(m_build.implicitHandles,
                               prototypes + mainResult + QLatin1Char(' ') + mainName + QStringLiteral("();\n"),
                               declarations, &declared, &headErrors);
    appendPlainErrors(&m_build.errors, headErrors);
    for (const QString &handle : declared)
        m_build.externHwnds.insert(handle);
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
