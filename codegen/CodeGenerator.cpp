#include "CodeGenerator.h"

#include "BuiltinTables.h"
#include "CodeText.h"
#include "ProgramLayout.h"
#include "StdlibLoader.h"

namespace {

const QString kMainWindowHandle = QStringLiteral("g_hWndMain");

QString nfkc(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC);
}

// Trimmed and NFKC: the second spelling under which identifiers are registered.
QString normalizedName(const QString &text)
{
    return nfkc(text.trimmed());
}

void insertIfAbsent(QMap<QString, QString> *map, const QString &key, const QString &value)
{
    if (!map->contains(key))
        map->insert(key, value);
}

// The default control name of the next control of a kind ("按钮1", "按钮2" ...), counted over the
// controls of one registration; an earlier entry under that name keeps it.
void insertTypeAlias(QMap<QString, QString> *handles, int type, QMap<int, int> *counters, const QString &handle)
{
    const QString alias = NQ::controlTypeWord(type) + QString::number(++(*counters)[type]);
    if (!handles->contains(alias)) {
        handles->insert(alias, handle);
        handles->insert(normalizedName(alias), handle);
    }
}

} // namespace

QString resolveCommandAlias(const QString &name)
{
    static const QMap<QString, QString> aliases = {
        {QStringLiteral("置窗口标题"), QStringLiteral("设置窗口标题")},
        {QStringLiteral("置窗口位置"), QStringLiteral("设置窗口位置")},
        {QStringLiteral("置窗口大小"), QStringLiteral("设置窗口大小")},
        {QStringLiteral("窗口最大化"), QStringLiteral("最大化窗口")},
        {QStringLiteral("窗口最小化"), QStringLiteral("最小化窗口")},
        {QStringLiteral("窗口还原"), QStringLiteral("还原窗口")},
        {QStringLiteral("取桌面句柄"), QStringLiteral("取桌面窗口")},
        {QStringLiteral("取前景句柄"), QStringLiteral("取前台窗口")},
        {QStringLiteral("到单浮点"), QStringLiteral("到小数")},
        {QStringLiteral("按键状态"), QStringLiteral("取按键状态")},
        {QStringLiteral("逻辑转文本"), QStringLiteral("到文本")},
    };
    const QString form = normalizedName(name);
    return aliases.value(form, form);
}

CodeGenerator::CodeGenerator()
{
    fillDefaultArguments(&m_defaultArguments);
    fillBuiltinNames(&m_builtinNames);
    for (auto it = m_builtinNames.constBegin(); it != m_builtinNames.constEnd(); ++it) {
        const QString form = nfkc(it.key());
        if (!m_builtinNamesByForm.contains(form)) // the first key in key order wins
            m_builtinNamesByForm.insert(form, it.value());
    }
}

CodeGenerator::~CodeGenerator() = default;

void CodeGenerator::beginBuild()
{
    m_build = BuildState();
}

void CodeGenerator::setSourceText(const QString &text)
{
    m_build.sourceText = text;
}

void CodeGenerator::setMainWindowComponents(const QList<NQ::DesignComponent> &components)
{
    m_build.mainWindowComponents = components;
    m_build.hasGui = !components.isEmpty();
    m_build.controlHandles.clear();

    QSet<QString> taken;
    QMap<int, int> typeCounters;
    for (int i = 0; i < components.size(); ++i) {
        const NQ::DesignComponent &component = components.at(i);
        // The window itself, layouts and spacers create no control.
        if (component.type == NQ::Window || (component.type >= NQ::HorizontalLayout && component.type <= NQ::VerticalSpacer))
            continue;
        const QString name = controlBaseName(component, i);
        const QString handle = hwndVariableName(takeUniqueControlName(component, name, &taken));
        m_build.controlHandles.insert(name, handle);
        m_build.controlHandles.insert(normalizedName(name), handle);

        insertTypeAlias(&m_build.controlHandles, component.type, &typeCounters, handle);

        const QString property = component.properties.value(QStringLiteral("name")).toString();
        if (!property.isEmpty() && property != name) {
            m_build.controlHandles.insert(property, handle);
            const QString normalized = normalizedName(property);
            if (normalized != property)
                m_build.controlHandles.insert(normalized, handle);
        }
    }

    const QString mainWindow = QStringLiteral("主窗口");
    for (const QString &key : {mainWindow, normalizedName(mainWindow), QStringLiteral("MainWindow"), QStringLiteral("主窗")})
        m_build.controlHandles.insert(key, kMainWindowHandle);
}

void CodeGenerator::addWindow(const QString &windowName, const QString &windowFile,
                              const QList<NQ::DesignComponent> &components, bool isMainWindow, bool isStartupWindow)
{
    CompilerWindowBuildSpec window;
    window.windowName = windowName;
    window.windowFile = windowFile;
    window.components = components;
    window.isMainWindow = isMainWindow;
    window.isStartupWindow = isStartupWindow;
    m_build.windows.append(window);
    m_build.hasGui = true;
    if (isMainWindow)
        m_build.mainWindowComponents = components;

    const QString mangledWindow = mangleIdentifier(windowName);
    const QString windowHandle = isMainWindow ? kMainWindowHandle : QStringLiteral("g_hWnd_") + mangledWindow;
    const QString normalizedWindow = normalizedName(windowName);
    m_build.windowHandles.insert(windowName, windowHandle);
    m_build.controlHandles.insert(windowName, windowHandle);
    if (normalizedWindow != windowName)
        m_build.controlHandles.insert(normalizedWindow, windowHandle);

    const QString mainWindow = QStringLiteral("主窗口");
    const QString normalizedMainWindow = normalizedName(mainWindow);
    const QString dot = QStringLiteral(".");
    QSet<QString> taken;
    QMap<int, int> typeCounters;
    for (int i = 0; i < components.size(); ++i) {
        const NQ::DesignComponent &component = components.at(i);
        if (component.type == NQ::Window)
            continue;
        const QString name = controlBaseName(component, i);
        const QString normalized = normalizedName(name);
        const QString controlName = takeUniqueControlName(component, name, &taken);
        const QString handle = isMainWindow ? hwndVariableName(controlName)
                                            : childHwndVariableName(mangledWindow, controlName);

        insertIfAbsent(&m_build.controlHandles, windowName + dot + name, handle);
        insertIfAbsent(&m_build.controlHandles, normalizedWindow + dot + normalized, handle);
        insertIfAbsent(&m_build.controlHandles, windowName + dot + normalized, handle);
        insertIfAbsent(&m_build.controlHandles, normalizedWindow + dot + name, handle);

        if (isMainWindow) {
            insertTypeAlias(&m_build.controlHandles, component.type, &typeCounters, handle);
            insertIfAbsent(&m_build.controlHandles, mainWindow + dot + name, handle);
            insertIfAbsent(&m_build.controlHandles, mainWindow + dot + normalized, handle);
            insertIfAbsent(&m_build.controlHandles, normalizedMainWindow + dot + name, handle);
            insertIfAbsent(&m_build.controlHandles, normalizedMainWindow + dot + normalized, handle);
            m_build.controlHandles.insert(name, handle);
            if (normalized != name)
                m_build.controlHandles.insert(normalized, handle);
        } else {
            insertIfAbsent(&m_build.controlHandles, name, handle);
            if (normalized != name)
                insertIfAbsent(&m_build.controlHandles, normalized, handle);
        }

        const QString property = component.properties.value(QStringLiteral("name")).toString().trimmed();
        if (!property.isEmpty() && property != name && !m_build.controlHandles.contains(property)) {
            m_build.controlHandles.insert(property, handle);
            const QString normalizedProperty = normalizedName(property);
            if (normalizedProperty != property)
                m_build.controlHandles.insert(normalizedProperty, handle);
        }
    }

    if (isMainWindow)
        m_build.mainWindowName = windowName;
    if (isStartupWindow)
        m_build.startupWindowName = windowName;
}

void CodeGenerator::setClassRegistry(const ClassRegistryMap &registry)
{
    m_build.classRegistry = registry;
}

QMap<QString, QSet<QString>> CodeGenerator::windowComponentNames() const
{
    QMap<QString, QSet<QString>> result;
    for (const CompilerWindowBuildSpec &window : m_build.windows) {
        QSet<QString> names;
        names.insert(window.windowName);
        for (const NQ::DesignComponent &component : window.components) {
            for (const QString &name : {component.id, component.originalName,
                                        component.properties.value(QStringLiteral("name")).toString()}) {
                if (!name.isEmpty())
                    names.insert(name);
            }
        }
        result.insert(window.windowName, names);
    }
    return result;
}

QMap<QString, QString> CodeGenerator::componentTypeNames() const
{
    QMap<QString, QString> result;
    for (const CompilerWindowBuildSpec &window : m_build.windows) {
        for (const NQ::DesignComponent &component : window.components) {
            if (component.type == NQ::Window)
                continue;
            const QString name = component.id.isEmpty()
                                     ? component.properties.value(QStringLiteral("name")).toString()
                                     : component.id;
            if (!name.isEmpty())
                result.insert(name, NQ::controlTypeWord(component.type));
        }
    }
    return result;
}

QString CodeGenerator::resolveFunctionName(const QString &name) const
{
    const QString trimmed = name.trimmed();
    const QString alias = resolveCommandAlias(trimmed);
    const QString normalized = nfkc(trimmed);
    const QString normalizedAlias = nfkc(alias);
    const QString spellings[] = {trimmed, alias, normalized, normalizedAlias};
    for (const QString &spelling : spellings) {
        const auto it = m_builtinNames.constFind(spelling);
        if (it != m_builtinNames.constEnd())
            return it.value();
    }
    const auto form = m_builtinNamesByForm.constFind(normalized);
    if (form != m_builtinNamesByForm.constEnd())
        return form.value();

    for (const QString &spelling : spellings) {
        if (m_stdlib && m_stdlib->hasCommand(spelling))
            return m_stdlib->cppFunctionFor(spelling);
    }
    return mangleIdentifier(trimmed);
}

QStringList CodeGenerator::applyDefaultArguments(const QString &function, const QStringList &arguments,
                                                 const QList<bool> &omitted, int line, const QString &calleeName)
{
    const QStringList defaults = m_defaultArguments.value(function);
    QStringList result;
    for (int i = 0; i < arguments.size(); ++i) {
        if (omitted.value(i, false)) {
            const QString entry = defaults.value(i);
            result.append(entry.isEmpty() ? QStringLiteral("0") : entry);
        } else {
            result.append(arguments.at(i));
        }
    }

    // An empty entry at the end means the program had to write that argument: passing nothing
    // there would leave "f(a, , )" behind.
    QStringList missing;
    for (int i = arguments.size(); i < defaults.size(); ++i) {
        const QString &entry = defaults.at(i);
        if (entry.isEmpty()) {
            missing.append(QStringLiteral("第%1个参数").arg(i + 1));
            result.append(QStringLiteral("0"));
        } else {
            result.append(entry);
        }
    }
    if (!missing.isEmpty()) {
        const QString names = missing.join(QStringLiteral("、"));
        m_build.errors.append(line > 0 ? QStringLiteral("第%1行 %2() 缺少参数：%3").arg(line).arg(calleeName, names)
                                 : QStringLiteral("%1() 缺少参数：%2").arg(calleeName, names));
    }
    return result;
}

QString CodeGenerator::generateProgramSource(const Parser::ASTNode *root)
{
    m_build.errors.clear();
    m_build.externHwnds.clear();
    return m_build.hasGui ? generateFrameworkSource() : generateWindowlessProgram(root);
}

// The writer of the windowed program is not part of the generator yet: a build with windows fails
// rather than quietly yielding a program without them.
QString CodeGenerator::generateFrameworkSource()
{
    m_build.errors.append(QStringLiteral("暂不支持生成带窗口的程序：窗口框架代码的生成尚未提供"));
    return QString();
}

void CodeGenerator::recordObjectType(const QString &name, const QString &className)
{
    m_build.objectTypes.insert(name, className);
    m_build.objectTypes.insert(mangleIdentifier(name), className);
}

void CodeGenerator::setUiBackend(const QString &kind)
{
    m_uiBackend = kind.isEmpty() ? QStringLiteral("win32") : kind;
}

QString CodeGenerator::uiBackend() const
{
    return m_uiBackend.isEmpty() ? QStringLiteral("win32") : m_uiBackend;
}
