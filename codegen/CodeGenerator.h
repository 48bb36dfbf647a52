#pragma once

#include "CompilerWindowBuildSpec.h"
#include "DesignComponent.h"
#include "Parser.h"
#include "ProgramParts.h"
#include "SourceLineMap.h"
#include "WindowKind.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class BuiltinCommandTable;
class StdlibLoader;

// One parameter of a user function, as calls of that function need it.
struct UserFunctionParam
{
    QString cppType;
    QString name;          // mangled
    QString sourceName;    // as written, for messages
    QString defaultValue;  // C++ text; empty when there is none
    // The earlier parameters of the same function that the default names (函数 f(整数 a, 整数 b = a),
    // 函数 g(文本 t, 文本 u = 到文本(t))): a call that leaves this one out passes their arguments in
    // their place.
    QList<int> defaultParameters;
    bool hasDefault = false;
    bool isOptional = false;
    bool isReference = false;
};

// The NFKC form of the trimmed name, replaced by its command when that form is one of the fixed
// alias spellings ("窗口最大化" -> "最大化窗口").
QString resolveCommandAlias(const QString &name);

// Turns a syntax tree that passed the checks, and the designed windows of a build, into C++.
// One per Compiler, used on the compile thread one build at a time. Its two fixed tables are
// filled by the constructor and never change, its settings stay from build to build, and
// everything else (BuildState) describes the current build.
class CodeGenerator
{
public:
    CodeGenerator();
    ~CodeGenerator();
    CodeGenerator(const CodeGenerator &) = delete;
    CodeGenerator &operator=(const CodeGenerator &) = delete;

    // Forgets everything the previous build registered or generated (windows, handles, object
    // types, classes, errors ...), keeping the fixed tables and the settings. Called at the start
    // of every build, before the windows are registered.
    void beginBuild();
    void setSourceText(const QString &text);
    // Where each line of a merged source comes from: a fault the program reports at run time names
    // the line in the user's own file. Empty for a source of one file.
    void setSourceLineMap(const SourceLineMap &lineMap) { m_sourceLineMap = lineMap; }

    // Registers the component list of the single window of a build that has no project.
    void setMainWindowComponents(const QList<NQ::DesignComponent> &components);
    // Registers one window of a project build.
    void addWindow(const QString &windowName, const QString &windowFile,
                   const QList<NQ::DesignComponent> &components, bool isMainWindow, bool isStartupWindow);
    void setClassRegistry(const ClassRegistryMap &registry);
    // The standard library that resolveFunctionName asks after the built-in names; none until
    // set. The loader must outlive the generator.
    void setStdlibLoader(const StdlibLoader &loader) { m_stdlib = &loader; }
    // The built-in command list, read for the parameter types of the built-in commands; none
    // until set. The table must outlive the generator.
    void setBuiltinCommands(const BuiltinCommandTable *table) { m_builtins = table; }

    // Window name to the names by which the window and its components are known.
    QMap<QString, QSet<QString>> windowComponentNames() const;
    // Component name to the type word of its kind, over all windows.
    QMap<QString, QString> componentTypeNames() const;

    // The C++ function to call for a command name: the built-in names, then the standard
    // library, else the name as an identifier.
    QString resolveFunctionName(const QString &name) const;

    // The argument texts of a call of the runtime function `function`, with its defaults: an
    // omitted argument inside the list takes its default (or "0"), and arguments missing at the
    // end take the rest of the function's row. A missing argument that has no default is reported
    // as an error, with `line` and `calleeName` for the message, and passed as "0".
    QStringList applyDefaultArguments(const QString &function, const QStringList &arguments,
                                      const QList<bool> &omitted, int line, const QString &calleeName);

    // The whole program text of a build: the framework program when a window was registered;
    // without one, the program that runs 主函数, or the fixed minimal program when the source has
    // none. Forgets the errors of the previous generation first. The tree stays the caller's and
    // may be null.
    QString generateProgramSource(const Parser::ASTNode *root);
    // The same program as UTF-8, in consecutive parts: a large program is written part by part
    // without being held whole as text.
    QList<QByteArray> generateProgramBytes(const Parser::ASTNode *root);

    // Records the Narvo class of the value an object variable holds (the name the class registry
    // knows it by), under the variable's name as written and mangled; the member translators look
    // the class up there.
    void recordObjectType(const QString &name, const QString &className);

    QString mainWindowName() const { return m_build.mainWindowName; }
    QString startupWindowName() const { return m_build.startupWindowName; }
    void setUiBackend(const QString &kind);
    QString uiBackend() const;
    void setUseBeautification(bool use) { m_useBeautification = use; }
    bool useBeautification() const { return m_useBeautification; }
    void setBeautificationScheme(int scheme) { m_beautificationScheme = scheme; }
    int beautificationScheme() const { return m_beautificationScheme; }
    QStringList errors() const { return diagnosticTexts(m_build.errors); }
    // The same problems as records, each with the merged-source line it names (0: none).
    const DiagnosticList &diagnostics() const { return m_build.errors; }

    bool hasGui() const { return m_build.hasGui; }
    const QMap<QString, QString> &builtinNames() const { return m_builtinNames; }
    const QMap<QString, QStringList> &defaultArguments() const { return m_defaultArguments; }
    const QList<NQ::DesignComponent> &mainWindowComponents() const { return m_build.mainWindowComponents; }
    const QList<CompilerWindowBuildSpec> &windows() const { return m_build.windows; }
    const QMap<QString, QString> &windowHandles() const { return m_build.windowHandles; }
    const QMap<QString, QString> &controlHandles() const { return m_build.controlHandles; }
    const QMap<QString, QString> &objectTypes() const { return m_build.objectTypes; }
    const ClassRegistryMap &classRegistry() const { return m_build.classRegistry; }
    const QString &sourceText() const { return m_build.sourceText; }

    // ---- Translation of the user's code: declarations, statements, expressions, classes ----
    // Each returns C++ text and appends its findings to errors(); none stops generation. The
    // nodes stay the caller's.

    // Parameter lists of the top-level user functions, for their calls (name_count and name).
    void collectFunctionSignatures(const Parser::ASTNode *root);
    // User classes, globals, __NQ_InitGlobalVariables, forward declarations and definitions of
    // the top-level functions (not 主函数, not event handlers).
    QString generateDeclarations(const Parser::ASTNode *root);
    // Event handlers (functions with a dotted name) by name as written and by its NFKC form.
    QMap<QString, QString> generateFunctionDefinitions(const Parser::ASTNode *root);
    QString generateFunctionDefinition(const Parser::ASTNode *function);
    // One prototype per top-level function, after forward declarations of the user structs
    // they name.
    QString generateFunctionPrototypes(const Parser::ASTNode *root);
    // The user structs: properties and the declarations of constructors and methods. The
    // methods' definitions are kept for generateDeclarations, which puts them after the globals.
    QString generateClass(const Parser::ASTNode *root);
    QString methodDefaultOverloads(const QString &result, const QString &name, const QStringList &parameters,
                                   const QStringList &names, const QList<const Parser::ASTNode *> &defaults);
    QString generateClassPlaceholders() const;
    QString generateStatement(const Parser::ASTNode *node, int level);
    QString generateBlock(const Parser::ASTNode *node, int level);
    QString generateVariableDeclaration(const Parser::ASTNode *node, int level);
    QString generateExpression(const Parser::ASTNode *node);
    // The C++ type of a type word as the parser stores it, for a parameter (fallback "auto") or
    // a result (fallback "void"); class names and NQ_User_ names become the user structs.
    QString parameterCppType(const QString &typeWord) const;
    QString resultCppType(const QString &typeWord) const;

    const QMap<QString, QList<UserFunctionParam>> &functionSignatures() const { return m_build.functionSignatures; }
    const QMap<QString, QString> &userClassTypes() const { return m_build.userClassTypes; }
    const QSet<QString> &implicitHandles() const { return m_build.implicitHandles; }

private:
    // Everything one build registers or generates; beginBuild() replaces it as a whole.
    struct BuildState
    {
        QList<NQ::DesignComponent> mainWindowComponents;
        QList<CompilerWindowBuildSpec> windows;
        QString mainWindowName;
        QString startupWindowName;  // for the callers; the generator itself does not read it
        QMap<QString, QString> windowHandles;
        QMap<QString, QString> controlHandles;
        QMap<QString, QString> objectTypes;
        ClassRegistryMap classRegistry;
        QString sourceText;
        bool hasGui = false;
        DiagnosticList errors;

        // What translation collects on its way through the tree.
        QMap<QString, QList<UserFunctionParam>> functionSignatures; // user function to its parameters
        QMap<QString, QString> userClassTypes;   // user class name to its C++ struct
        // "class.method_N" (N parameters) to the C++ types of a user class method's parameters
        QMap<QString, QStringList> userMethodParameterTypes;
        QSet<QString> implicitHandles;           // handles of controls named by a default name
        QSet<QString> externHwnds;               // window handles to declare extern
        QString currentClass;                    // the user class whose methods are being written
        QSet<QString> currentClassMembers;       // that class's property names
        QString classMethodDefinitions;          // the bodies of the last generateClass's methods
        QStringList eachElements;                // the 遍历 element names in scope: values of any type
        // The user's globals, and with them the parameters of the function being written and the
        // variables in scope at the statement being written: each stands for itself there, not
        // for a command of the same name.
        QSet<QString> globalNames;
        QSet<QString> userNames;
        // Of those, the index and element names that a 遍历 declares for its body alone.
        QSet<QString> eachOwnNames;
        // Of those, the ones declared 通用 (globals, parameters, variables in scope): a value of
        // any type, which a typed place converts, as it does an array's element.
        QSet<QString> globalAnyNames;
        QSet<QString> anyNames;
        QString currentResultType;               // the C++ result type of the function being written
    };

    QString generateIf(const Parser::ASTNode *node, int level);
    QString generateWhile(const Parser::ASTNode *node, int level);
    QString generateLoop(const Parser::ASTNode *node, int level);
    QString generateSwitch(const Parser::ASTNode *node, int level);
    QString generateForEach(const Parser::ASTNode *node, int level);
    QString generateBinary(const Parser::ASTNode *node);
    QString generateUnary(const Parser::ASTNode *node);
    QString generateTernary(const Parser::ASTNode *node);
    QString generateIdentifier(const Parser::ASTNode *node);
    // The globals' names with those of the parameters of function. The names of its variables
    // join while its blocks are written, each from its declaration to the end of its block.
    QSet<QString> userNamesIn(const Parser::ASTNode *function) const;
    // The names in scope at the start of function's body (its parameters and the globals), and
    // after it (the globals).
    void enterFunctionScope(const Parser::ASTNode *function);
    void leaveFunctionScope();
    // name as written and in its NFKC form.
    static void addUserName(QSet<QString> *names, const QString &name);
    QString generateArrayLiteral(const Parser::ASTNode *node);
    QString nestedArrayLiteral(const Parser::ASTNode *node, int depth);
    QString generateCall(const Parser::ASTNode *node);
    QString generateMemberAccess(const Parser::ASTNode *node);
    QString generateAssignment(const Parser::ASTNode *node);
    QString generateParameterList(const Parser::ASTNode *function);
    // The declarations of the globals, before and after the user classes, and the function that
    // gives those initialised by a call their values.
    struct GlobalVariables
    {
        QString beforeClasses;
        QString afterClasses;
        QString initialization;
    };
    GlobalVariables generateGlobalVariables(const Parser::ASTNode *root);
    QList<const Parser::ASTNode *> classesInDeclarationOrder(const Parser::ASTNode *root) const;
    // Struct names of the user classes of the tree and of the registry (m_userClassTypes).
    void collectUserClassTypes(const Parser::ASTNode *root);
    QString userClassStruct(const QString &cppType) const;
    // The C++ class of a class-instance declaration; records the variable's class.
    QString declareClassInstance(const Parser::ASTNode *node);
    // The program of a build without windows: the user's code run by 主函数, or the minimal
    // program when the source has no 主函数.
    QString generateWindowlessProgram(const Parser::ASTNode *root);
    // ---- end of the translation block ----

    // ---- Call translation: callees, arguments, defaults, the command families and the
    // class-method calls. The structures are defined in CallSite.h. ----
    struct CallSite;
    struct MemberCall;
    // A call whose callee is a name: classified, checked against the command's syntax, then
    // completed by generateCallTail. Fills the site's callee and function names.
    QString generateNamedCall(CallSite &site);
    // Reports empty and missing arguments of a library command; whether any was missing.
    bool checkCommandSyntax(const CallSite &site);
    // The common end of every call that is not a member call: window commands, argument
    // translation, defaults, callbacks, the command-specific forms and the plain form.
    QString generateCallTail(CallSite &site, bool missingReported);
    void translateCallArguments(CallSite &site, bool missingReported);
    QString translatePresentArgument(const CallSite &site, int index);
    // Whether the node is an array element or a 遍历 element: a value of any type (NQ_Any).
    bool holdsAnyValue(const Parser::ASTNode *node) const;
    // The text of node's value put into a place of cppType: converted (NQ_As) when the value may
    // be of any type, else as it is.
    QString valueForPlace(const Parser::ASTNode *node, const QString &text, const QString &cppType) const;
    // The C++ type of parameter `index` of a built-in or library command (syntaxParameterCppType).
    QString commandParameterCppType(const CallSite &site, int index) const;
    QString userParameterValue(const CallSite &site, int index);
    QString defaultArgumentText(const CallSite &site, int index) const;
    // Command families.
    QString generateWindowCommand(const CallSite &site);
    // Whether name (as written or in its NFKC form) is a window of the build, or a variable,
    // parameter or property of the user's in scope where it is written.
    bool isProjectWindow(const QString &name) const;
    bool holdsUserValue(const QString &name) const;
    void wrapCallbackArguments(CallSite &site);
    QString generateCommandForm(CallSite &site);
    QString threadStartForm(const CallSite &site) const;
    QString threadPoolForm(const CallSite &site) const;
    QString httpBytesForm(const CallSite &site) const;
    bool applyEncodingRules(CallSite &site, QString *result) const;
    QString outputForm(CallSite &site) const;
    bool refusesValuelessArgument(const Parser::ASTNode *argument);
    QString requestCallbackArguments(const QString &name) const;
    // Member callees: the head, the class-method stage and the hand-off to the component stage.
    QString generateMemberCall(const Parser::ASTNode *node);
    bool generateClassMethodCall(MemberCall &call, QString *result);
    bool generateFlaggedMethodCall(MemberCall &call, QString *result);
    void convertElementArguments(const QString &className, const QString &syntax, MemberCall &call) const;
    // Each text whose node holds an array or 遍历 element, converted to typeAt(its position)
    // (convertedToParameter; an empty type leaves it as it is). typeAt is asked for those only.
    void convertElementTexts(const QList<const Parser::ASTNode *> &nodes, const std::function<QString(int)> &typeAt,
                             QStringList *texts) const;
    bool generateTypedMethodCall(MemberCall &call, QString *result);
    QString generateComponentCall(const MemberCall &call);
    // ---- end of the call translation block ----

    // The program of a build, handed to `take` in parts in order, before its layout kit.
    void generateProgramInto(const Parser::ASTNode *root, const ProgramParts::Take &take);
    // The program of a build with a designed main window (WindowProgram.cpp).
    void generateFrameworkSource(const Parser::ASTNode *root, ProgramParts &text);

    // The fixed tables, filled by the constructor.
    QMap<QString, QString> m_builtinNames;
    QMap<QString, QStringList> m_defaultArguments;
    // The built-in names by the NFKC form of their keys.
    QMap<QString, QString> m_builtinNamesByForm;
    SourceLineMap m_sourceLineMap;
    // The line in the user's file of a line of the source as parsed.
    int userLine(int line) const;

    // The settings, kept from build to build.
    QString m_uiBackend = NQ::windowKindText(NQ::WindowKind::Standard);
    bool m_useBeautification = false;  // for the callers; the generator has no formatter
    int m_beautificationScheme = 3;

    // The command library the names resolve against; none until set.
    const StdlibLoader *m_stdlib = nullptr;
    const BuiltinCommandTable *m_builtins = nullptr;

    BuildState m_build;

    // ---- Windows and controls: the registry's lookups, property setters and reads, member
    // access and component calls (WindowRegistry.cpp, PropertySetters.cpp, MemberAccess.cpp,
    // ComponentCalls.cpp; the rule tables in ComponentTables.h) ----
public:
    // Adds a handle variable that the program writer declares, for appendControlDeclarations.
    void registerHwndVariable(const QString &name);
    // Appends the control identifier defines of the main window's components and an extern
    // declaration of every registered handle variable, each line only when the text lacks it.
    void appendControlDeclarations(QString &text) const;
    // The handle expression of a control named through its window, or empty. The assignment form
    // also takes a window name that contains 主窗口 for the main window.
    QString lookupControlHandle(const QString &window, const QString &control) const;
    QString lookupControlHandleForAssignment(const QString &window, const QString &control) const;
    // The designed kind (an NQ::ComponentType code) of the window or control whose handle
    // variable this is; -1 for any other text.
    int componentKindOfHandle(const QString &handle) const;

private:
    // A key "window.control" of the identifier map, cut at its first point, with the NFKC forms.
    struct DottedHandleKey
    {
        QString window;
        QString control;
        QString windowForm;
        QString controlForm;
        QString handle;
    };
    // What the registry derives from the registered windows; replaced with the build state.
    struct WindowRegistryState
    {
        QMap<QString, int> handleKinds;  // handle variable to component kind
        QSet<QString> mainWindowControls;  // handle variables of the main window's controls
        // The dotted keys of the identifier map in key order, indexed once per registration.
        mutable QList<DottedHandleKey> dottedKeys;
        mutable bool dottedKeysValid = false;
    };
    QString findControlHandle(const QString &window, const QString &control, bool mainWindow) const;
    QList<CompilerWindowBuildSpec> registeredWindows() const;
    const QList<DottedHandleKey> &dottedHandleKeys() const;
    // The member read of `node` on an object already translated to `objectText`.
    QString memberAccessText(const Parser::ASTNode *node, const QString &objectText);
    // The Narvo class of an object variable, by its mangled name, else as written; else empty.
    QString objectClassOf(const QString &name) const;

    WindowRegistryState m_registry;
    // ---- end of the windows and controls block ----
};
