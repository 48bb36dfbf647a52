/*
 * Fills m_build.controlHandles, the map from source spellings to handle variables, and answers
 * lookups in it. A build registers either one window through setMainWindowComponents, under bare
 * names, or its windows through addWindow, under bare names and "window.control" keys. Both also
 * record the kind of each handle and which handles belong to the main window, and both mark the
 * cached list of split dotted keys stale. The two lookup methods decide whether a window name
 * means the main window and leave the search to findControlHandle. The remaining methods hand the
 * registered names, types and declarations to the checks and the program text.
 */
#include "CallSite.h"
#include "CodeText.h"
#include "ComponentTables.h"
#include "ProgramLayout.h"
#include "TranslationHelpers.h"

#include <algorithm>

// The registry of the designed windows of a build: the C++ handle variable of every window and
// control, and the identifier map through which the translators turn a Narvo name of a window or
// control, in its several spellings, into the expression of its handle.

namespace {

using Node = Parser::ASTNode;

// The main window has this one handle variable whatever name the project gives it.
const QString kMainWindowHandle = QStringLiteral("g_hWndMain");
const QString kMainWindow = QStringLiteral("主窗口");

// Trimmed and NFKC: the second spelling under which identifiers are registered.
void insertIfAbsent(QMap<QString, QString> *map, const QString &key, const QString &value)
{
    // The first registration of a key wins, so the order in which windows and controls are added
    // decides who owns a shared spelling.
    if (!map->contains(key))
        map->insert(key, value);
}

// The default control name of the next control of a kind ("按钮1", "按钮2" ...), counted over the
// controls of one registration; an earlier entry under that name keeps it.
void insertTypeAlias(QMap<QString, QString> *handles, int type, QMap<int, int> *counters, const QString &handle)
{
    // The counter starts at 0 for a kind not met before, so its first control gets number 1. It
    // advances even when the alias is already taken, which keeps the number equal to the control's
    // position among its kind: the third button is tried as "按钮3" whether or not "按钮2" was free.
    const QString alias = componentTypeName(type) + QString::number(++(*counters)[type]);
    if (!handles->contains(alias)) {
        handles->insert(alias, handle);
        handles->insert(normalizedName(alias), handle);
    }
}

} // namespace

QString componentTypeName(int type)
{
    return NQ::controlTypeWord(type);
}

// Walks the whole tree and gathers handle variables for identifiers that look like default control
// names but have no entry in `handles`. The result is a set, so a control mentioned many times
// yields one variable.
void collectImplicitControlHandles(const Parser::ASTNode *node, const QMap<QString, QString> &handles, QSet<QString> *out)
{
    if (!node)
        return;
    if (node->type == Parser::Identifier) {
        const QString name = node->value.trimmed();
        // A registered name already has its variable, so collecting it here would produce a second
        // one for the same control. The return also leaves out the children of that identifier.
        if (handles.contains(name) || handles.contains(nfkcForm(name)))
            return;
        if (isDefaultControlName(name))
            out->insert(hwndVariableName(mangleIdentifier(name)));
    }
    for (const Node *child : node->children)
        collectImplicitControlHandles(child, handles, out);
}

// Registers the window of a build without a project. It empties controlHandles first, so a call
// after addWindow would drop the keys that addWindow entered.
void CodeGenerator::setMainWindowComponents(const QList<NQ::DesignComponent> &components)
{
    m_build.mainWindowComponents = components;
    // An empty record list means no GUI here, whereas addWindow turns the flag on even for a
    // window without controls.
    m_build.hasGui = !components.isEmpty();
    m_build.controlHandles.clear();

    // Holds the names handed out so far, so that two records with the same base name still get
    // different handle variables.
    QSet<QString> taken;
    QMap<int, int> typeCounters;
    for (int i = 0; i < components.size(); ++i) {
        const NQ::DesignComponent &component = components.at(i);
        // The window itself, layouts and spacers create no control.
        if (component.type == NQ::Window || (component.type >= NQ::HorizontalLayout && component.type <= NQ::VerticalSpacer))
            continue;
        const QString name = controlBaseName(component, i);
        const QString handle = hwndVariableName(takeUniqueControlName(component, name, &taken));
        // This insert replaces an existing entry, so a designed name beats an alias given earlier.
        // With buttons "确定" and "按钮1", the first takes the alias "按钮1", then the second claims
        // that key for itself and receives "按钮2" as its own alias.
        m_build.controlHandles.insert(name, handle);
        m_build.controlHandles.insert(normalizedName(name), handle);
        m_registry.handleKinds.insert(handle, component.type);
        m_registry.mainWindowControls.insert(handle);

        insertTypeAlias(&m_build.controlHandles, component.type, &typeCounters, handle);

        // The "name" property can differ from the base name chosen above; source code may use
        // either, so both lead to the same handle.
        const QString property = component.properties.value(QStringLiteral("name")).toString();
        if (!property.isEmpty() && property != name) {
            m_build.controlHandles.insert(property, handle);
            const QString normalized = normalizedName(property);
            if (normalized != property)
                m_build.controlHandles.insert(normalized, handle);
        }
    }

    const QString mainWindow = QStringLiteral("主窗口");
    // Entered after the controls and with replacement, so these spellings mean the window even if
    // a control carries one of them.
    for (const QString &key : {mainWindow, normalizedName(mainWindow), QStringLiteral("MainWindow"), QStringLiteral("主窗")})
        m_build.controlHandles.insert(key, kMainWindowHandle);
    m_registry.handleKinds.insert(kMainWindowHandle, NQ::Window);
    // The dotted list is derived from controlHandles and has to be rebuilt after any change to
    // that map.
    m_registry.dottedKeysValid = false;
}

// Adds one window of a project and registers its controls. Bare names go to the first window that
// claims them, except that the main window replaces earlier claims, so a name shared between
// windows ends up with the main window's control whichever is added first.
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
    // The mangled window name makes the variable of an additional window; the main window keeps
    // its fixed variable, whatever its listed name.
    const QString windowHandle = isMainWindow ? kMainWindowHandle : QStringLiteral("g_hWnd_") + mangledWindow;
    const QString normalizedWindow = normalizedName(windowName);
    m_build.windowHandles.insert(windowName, windowHandle);
    m_registry.handleKinds.insert(windowHandle, NQ::Window);
    m_registry.dottedKeysValid = false;
    m_build.controlHandles.insert(windowName, windowHandle);
    if (normalizedWindow != windowName)
        m_build.controlHandles.insert(normalizedWindow, windowHandle);

    const QString mainWindow = QStringLiteral("主窗口");
    const QString normalizedMainWindow = normalizedName(mainWindow);
    const QString dot = QStringLiteral(".");
    // Uniqueness is tracked per window, since a new set starts with each call. Equal control names
    // in two windows stay apart through the window part of the handle below.
    QSet<QString> taken;
    QMap<int, int> typeCounters;
    for (int i = 0; i < components.size(); ++i) {
        const NQ::DesignComponent &component = components.at(i);
        if (component.type == NQ::Window)
            continue;
        const QString name = controlBaseName(component, i);
        const QString normalized = normalizedName(name);
        const QString controlName = takeUniqueControlName(component, name, &taken);
        // A main window control is named by its control name alone. In any other window the
        // mangled window name is part of the variable, so "按钮1" in two such windows gives two
        // variables.
        const QString handle = isMainWindow ? hwndVariableName(controlName)
                                            : childHwndVariableName(mangledWindow, controlName);
        m_registry.handleKinds.insert(handle, component.type);
        if (isMainWindow)
            m_registry.mainWindowControls.insert(handle);

        // Window and control can each be written in raw or normalized form, which gives four keys.
        // If two controls of a window share a base name, these keys stay with the first.
        insertIfAbsent(&m_build.controlHandles, windowName + dot + name, handle);
        insertIfAbsent(&m_build.controlHandles, normalizedWindow + dot + normalized, handle);
        insertIfAbsent(&m_build.controlHandles, windowName + dot + normalized, handle);
        insertIfAbsent(&m_build.controlHandles, normalizedWindow + dot + name, handle);

        if (isMainWindow) {
            // Runs before the plain inserts of this control's own name below, which may replace an
            // alias. Only the main window hands out default names, and only its controls also
            // answer under "主窗口" as the window part.
            insertTypeAlias(&m_build.controlHandles, component.type, &typeCounters, handle);
            insertIfAbsent(&m_build.controlHandles, mainWindow + dot + name, handle);
            insertIfAbsent(&m_build.controlHandles, mainWindow + dot + normalized, handle);
            insertIfAbsent(&m_build.controlHandles, normalizedMainWindow + dot + name, handle);
            insertIfAbsent(&m_build.controlHandles, normalizedMainWindow + dot + normalized, handle);
            m_build.controlHandles.insert(name, handle);
            if (normalized != name)
                m_build.controlHandles.insert(normalized, handle);
        } else {
            // An additional window takes a bare name only while it is free, so it cannot redirect
            // a name that the main window or an earlier window already holds.
            insertIfAbsent(&m_build.controlHandles, name, handle);
            if (normalized != name)
                insertIfAbsent(&m_build.controlHandles, normalized, handle);
        }

        // The property is a last extra spelling: it is entered only when no window or control
        // holds that key yet.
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

// The windows of the build; a build without a project has its one window as "主窗口", so the
// checks know its controls as they know those of a project's main window.
QList<CompilerWindowBuildSpec> CodeGenerator::registeredWindows() const
{
    // With neither windows nor main window records the result is an empty list. The window built
    // below is a temporary value and is not stored in m_build.
    if (!m_build.windows.isEmpty() || m_build.mainWindowComponents.isEmpty())
        return m_build.windows;
    CompilerWindowBuildSpec window;
    window.windowName = QStringLiteral("主窗口");
    window.components = m_build.mainWindowComponents;
    window.isMainWindow = true;
    window.isStartupWindow = true;
    return {window};
}

// Maps each window's listed name to the set of names its controls answer to, together with the
// window's own name.
QMap<QString, QSet<QString>> CodeGenerator::windowComponentNames() const
{
    QMap<QString, QSet<QString>> result;
    for (const CompilerWindowBuildSpec &window : registeredWindows()) {
        // A window has one name, the one the project lists (its file's): the names its own record
        // carries are no names of the program, which registers the window under the listed one.
        QSet<QString> names;
        names.insert(window.windowName);
        // Source code may say "主窗口" whatever the project calls its main window, so that name has
        // to count as known too.
        if (window.isMainWindow)
            names.insert(kMainWindow);
        for (const NQ::DesignComponent &component : window.components) {
            if (component.type == NQ::Window)
                continue;
            for (const QString &name : NQ::componentNames(component))
                names.insert(name);
        }
        result.insert(window.windowName, names);
    }
    return result;
}

// One flat map covers all windows, with no window part in the keys. When two windows have a
// control of the same name, the type from the later window stays.
QMap<QString, QString> CodeGenerator::componentTypeNames() const
{
    QMap<QString, QString> result;
    for (const CompilerWindowBuildSpec &window : registeredWindows()) {
        // The window is typed too: the checks judge its members as they judge a control's.
        const QString windowWord = componentTypeName(NQ::Window);
        if (!window.windowName.isEmpty())
            result.insert(window.windowName, windowWord);
        if (window.isMainWindow)
            result.insert(kMainWindow, windowWord);
        for (const NQ::DesignComponent &component : window.components) {
            if (component.type == NQ::Window)
                continue;
            // The id takes precedence over the "name" property; a record that has neither is left
            // out.
            const QString name = component.id.isEmpty()
                                     ? component.properties.value(QStringLiteral("name")).toString()
                                     : component.id;
            if (!name.isEmpty())
                result.insert(name, componentTypeName(component.type));
        }
    }
    return result;
}

// The names form a set, so registering the same handle repeatedly leads to one extern declaration.
void CodeGenerator::registerHwndVariable(const QString &name)
{
    if (!name.isEmpty())
        m_build.externHwnds.insert(name);
}

// Appends what `text` does not contain yet, so a second call on the same text adds nothing new.
void CodeGenerator::appendControlDeclarations(QString &text) const
{
    for (int i = 0; i < m_build.mainWindowComponents.size(); ++i) {
        // The number follows the record's position in the list, with window and layout records
        // counted too: the record at index 2 becomes "#define IDC_CTRL_2 1003". Skipping a record
        // here would shift the identifiers of those after it.
        const QString define = QStringLiteral("#define IDC_CTRL_%1 %2").arg(i).arg(1001 + i);
        if (!text.contains(define))
            text += define + QLatin1Char('\n');
    }
    QStringList names(m_build.externHwnds.cbegin(), m_build.externHwnds.cend());
    // A QSet has no dependable iteration order; sorting gives the same program text for the same
    // input.
    std::sort(names.begin(), names.end());
    for (const QString &name : names) {
        // The closing semicolon is part of the search text, so a variable whose name merely begins
        // with this one is not mistaken for its declaration.
        const QString declaration = QStringLiteral("extern HWND %1;").arg(name);
        if (!text.contains(declaration))
            text += declaration + QLatin1Char('\n');
    }
}

// Gives the component type recorded at registration, or -1 for a handle that was never registered.
int CodeGenerator::componentKindOfHandle(const QString &handle) const
{
    return m_registry.handleKinds.value(handle, -1);
}

// Builds the split keys on first use after a registration and reuses them until the next one. The
// reference points into the cache, so its contents change when a later call rebuilds the list.
const QList<CodeGenerator::DottedHandleKey> &CodeGenerator::dottedHandleKeys() const
{
    if (!m_registry.dottedKeysValid) {
        m_registry.dottedKeys.clear();
        for (auto it = m_build.controlHandles.constBegin(); it != m_build.controlHandles.constEnd(); ++it) {
            // The split is at the first dot: "设置.按钮1" gives window "设置" and control "按钮1", and any
            // further dot stays in the control part. Bare names have no dot and are skipped.
            const int dot = it.key().indexOf(QLatin1Char('.'));
            if (dot < 0)
                continue;
            DottedHandleKey key;
            key.window = it.key().left(dot);
            key.control = it.key().mid(dot + 1);
            key.windowForm = nfkcForm(key.window);
            key.controlForm = nfkcForm(key.control);
            key.handle = it.value();
            m_registry.dottedKeys.append(key);
        }
        m_registry.dottedKeysValid = true;
    }
    return m_registry.dottedKeys;
}

// Finds the handle of a control named with its window. Besides "主窗口" itself, a window name that
// contains both "实战" and "窗口" is taken to mean the main window.
QString CodeGenerator::lookupControlHandle(const QString &window, const QString &control) const
{
    const QString windowForm = normalizedName(window);
    const bool mainWindow = windowForm == nfkcForm(kMainWindow) || window == kMainWindow
                            || (windowForm.contains(QStringLiteral("实战")) && windowForm.contains(QStringLiteral("窗口")));
    return findControlHandle(window, control, mainWindow);
}

// Differs from lookupControlHandle only in what counts as the main window: any name containing
// "主窗口" does, such as "我的主窗口", while the "实战" rule does not apply.
QString CodeGenerator::lookupControlHandleForAssignment(const QString &window, const QString &control) const
{
    const QString windowForm = normalizedName(window);
    const QString mainForm = nfkcForm(kMainWindow);
    const bool mainWindow = windowForm == mainForm || window == kMainWindow || windowForm.contains(mainForm)
                            || window.contains(kMainWindow);
    return findControlHandle(window, control, mainWindow);
}

// Searches in three steps, from strict to loose: direct map lookups of dotted keys, a scan
// comparing both forms of each key, then bare names for the main window.
QString CodeGenerator::findControlHandle(const QString &window, const QString &control, bool mainWindow) const
{
    const QString windowForm = normalizedName(window);
    const QString controlForm = normalizedName(control);
    const QString mainForm = nfkcForm(kMainWindow);
    const QString dot = QStringLiteral(".");
    // The order is the priority. Keys under the window's own name come first, so the "主窗口" keys
    // added below serve only when the given name has no match.
    QStringList candidates = {window + dot + control, windowForm + dot + controlForm, window + dot + controlForm,
                              windowForm + dot + control};
    if (mainWindow)
        candidates += {kMainWindow + dot + control, kMainWindow + dot + controlForm, mainForm + dot + control,
                       mainForm + dot + controlForm};
    for (const QString &candidate : candidates) {
        const auto found = m_build.controlHandles.constFind(candidate);
        if (found != m_build.controlHandles.constEnd())
            return found.value();
    }

    // Spellings that differ from the key in more than the two forms tried above.
    const bool namesMainWindow = windowForm == mainForm || window == kMainWindow;
    // The scan follows the map's sorted key order and the first match wins. It uses the stricter
    // namesMainWindow, so a window that merely contains the main window's name is not matched
    // against "主窗口" keys here.
    for (const DottedHandleKey &key : dottedHandleKeys()) {
        const bool windowMatches = key.window == window || key.window == windowForm || key.windowForm == window
                                   || key.windowForm == windowForm
                                   || (namesMainWindow && (key.window == kMainWindow || key.windowForm == mainForm));
        const bool controlMatches = key.control == control || key.control == controlForm || key.controlForm == control
                                    || key.controlForm == controlForm;
        if (windowMatches && controlMatches)
            return key.handle;
    }

    // A single window registers no dotted keys; its controls answer to their bare names.
    if (mainWindow) {
        // controlHandles also holds bare names of windows and of controls in additional windows.
        // The test against mainWindowControls keeps such a handle from being returned as a control
        // of the main window.
        for (const QString &name : {control, controlForm}) {
            const QString handle = m_build.controlHandles.value(name);
            if (m_registry.mainWindowControls.contains(handle))
                return handle;
        }
    }
    // An empty result tells the caller that no spelling matched.
    return QString();
}
