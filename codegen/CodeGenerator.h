#pragma once

#include "CompilerWindowBuildSpec.h"
#include "DesignComponent.h"
#include "Parser.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// One parameter of a user function, as calls of that function need it.
struct UserFunctionParam
{
    QString cppType;
    QString name;          // mangled
    QString defaultValue;  // C++ text; empty when there is none
    bool hasDefault = false;
    bool isOptional = false;
    bool isReference = false;
};

// The Chinese word of a component kind as the generator names controls ("按钮" for 4, the
// default control names "按钮1", "按钮2" ...); "未知" for kinds it does not name.
QString componentTypeName(int type);

// The NFKC form of the trimmed name, replaced by its command when that form is one of the fixed
// alias spellings ("窗口最大化" -> "最大化窗口").
QString resolveCommandAlias(const QString &name);

// Turns a syntax tree that passed the checks, and the designed windows of a build, into C++.
// One per Compiler, used on the compile thread one build at a time. Its two fixed tables are
// filled by the constructor and never change; everything else describes the current build.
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

    // Registers the component list of the single window of a build that has no project.
    void setMainWindowComponents(const QList<NQ::DesignComponent> &components);
    // Registers one window of a project build.
    void addWindow(const QString &windowName, const QString &windowFile,
                   const QList<NQ::DesignComponent> &components, bool isMainWindow, bool isStartupWindow);
    void setClassRegistry(const ClassRegistryMap &registry);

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

    // The whole program text of a build: the framework program when a window was registered,
    // else the fixed minimal program. Forgets the errors of the previous generation first. The
    // tree stays the caller's and may be null.
    QString generateProgramSource(const Parser::ASTNode *root);

    // Records the Narvo class of the value an object variable holds (the name the class registry
    // knows it by), under the variable's name as written and mangled; the member translators look
    // the class up there.
    void recordObjectType(const QString &name, const QString &className);

    QString mainWindowName() const { return m_mainWindowName; }
    QString startupWindowName() const { return m_startupWindowName; }
    void setUiBackend(const QString &kind);
    QString uiBackend() const;
    void setUseBeautification(bool use) { m_useBeautification = use; }
    bool useBeautification() const { return m_useBeautification; }
    void setBeautificationScheme(int scheme) { m_beautificationScheme = scheme; }
    int beautificationScheme() const { return m_beautificationScheme; }
    QStringList errors() const { return m_errors; }

    bool hasGui() const { return m_hasGui; }
    const QMap<QString, QString> &builtinNames() const { return m_builtinNames; }
    const QMap<QString, QStringList> &defaultArguments() const { return m_defaultArguments; }
    const QList<NQ::DesignComponent> &mainWindowComponents() const { return m_mainWindowComponents; }
    const QList<CompilerWindowBuildSpec> &windows() const { return m_windows; }
    const QMap<QString, QString> &windowHandles() const { return m_windowHandles; }
    const QMap<QString, QString> &controlHandles() const { return m_controlHandles; }
    const QMap<QString, QString> &objectTypes() const { return m_objectTypes; }
    const ClassRegistryMap &classRegistry() const { return m_classRegistry; }
    const QString &sourceText() const { return m_sourceText; }

private:
    QString generateFrameworkSource();

    QList<NQ::DesignComponent> m_mainWindowComponents;
    QSet<int> m_usedComponentTypes;
    QMap<QString, QString> m_objectTypes;
    ClassRegistryMap m_classRegistry;
    QList<CompilerWindowBuildSpec> m_windows;
    QString m_mainWindowName;
    QString m_startupWindowName;   // kept for the build pipeline; the generator does not read it
    QString m_uiBackend;
    bool m_useBeautification;      // stored for a formatter the generator does not have
    int m_beautificationScheme;
    QMap<QString, QString> m_builtinNames;
    QMap<QString, QString> m_controlHandles;
    QMap<QString, QString> m_windowHandles;
    bool m_hasGui;
    QString m_sourceText;
    const Parser::ASTNode *m_root; // borrowed for one generation; never deleted here
    QString m_currentClass;
    QSet<QString> m_currentClassMembers;
    QMap<QString, QString> m_userClassTypes;
    QMap<QString, QList<UserFunctionParam>> m_functionSignatures;
    QMap<QString, QStringList> m_defaultArguments;
    QSet<QString> m_implicitHandles;
    QSet<QString> m_externHwnds;
    QStringList m_errors;
};
