/*
 * Names the controls of a designed program and writes the text of its leading sections. The
 * constructor does the naming once, in record order, and gathers the component kinds; the section
 * methods are const and read those results, so identifiers, handles and event signatures agree on
 * a control's name. writeHead fixes the order of sections 1 to 8, and head collects the same
 * output into one string. Event declarations are written by a separate call, which has to come
 * after the head. Errors and declared handles go into lists the caller passes in.
 */
#include "ProgramLayout.h"

#include "CodeText.h"
#include "RuntimeLibrary.h"
#include "WindowEvents.h"
#include "WindowKind.h"

bool onTabPage(const NQ::DesignComponent &component)
{
    // The key's presence decides, not its value: a component with an empty parent name still
    // counts as being on a page.
    return component.properties.contains(NQ::parentTabWidgetKey());
}

QString controlBaseName(const NQ::DesignComponent &component, int index)
{
    if (!component.id.isEmpty())
        return component.id;
    const QString name = component.properties.value(QStringLiteral("name")).toString();
    // The index keeps nameless controls apart: record 2 with neither id nor name becomes ctrl_2.
    return name.isEmpty() ? QStringLiteral("ctrl_%1").arg(index) : name;
}

QString takeUniqueControlName(const NQ::DesignComponent &component, const QString &base, QSet<QString> *taken)
{
    QString name = mangleIdentifier(base);
    const auto parentTab = component.properties.constFind(NQ::parentTabWidgetKey());
    if (parentTab != component.properties.constEnd()) {
        const QString parent = mangleIdentifier(parentTab->toString());
        // A name that already starts with an underscore gets no second one: under parent `tabs`,
        // both `ok` and `_ok` become `tabs_ok`, and the uniqueness loop below separates them.
        name = name.startsWith(QLatin1Char('_')) ? parent + name : parent + QLatin1Char('_') + name;
    }
    QString unique = name;
    // Each try starts again from `name`, so suffixes do not pile up: three controls called `ok`
    // become `ok`, `ok_1` and `ok_2`. The earliest record keeps the plain name, so reordering
    // records can rename controls.
    for (int counter = 1; taken->contains(unique); ++counter)
        unique = name + QStringLiteral("_%1").arg(counter);
    taken->insert(unique);
    return unique;
}

ProgramLayout::ProgramLayout(const QList<NQ::DesignComponent> &mainWindowComponents,
                             const QList<CompilerWindowBuildSpec> &windows)
    : m_mainWindowComponents(mainWindowComponents), m_windows(windows)
{
    for (const NQ::DesignComponent &component : m_mainWindowComponents)
        m_usedKinds.insert(component.type);
    for (const CompilerWindowBuildSpec &window : m_windows) {
        for (const NQ::DesignComponent &component : window.components)
            m_usedKinds.insert(component.type);
    }

    // Names are keyed by record index, and the Window record takes part too, so indices here match
    // those of controlIds() and the handle loops.
    QSet<QString> taken;
    for (int i = 0; i < m_mainWindowComponents.size(); ++i) {
        const NQ::DesignComponent &component = m_mainWindowComponents.at(i);
        m_controlNames.insert(i, takeUniqueControlName(component, controlBaseName(component, i), &taken));
    }
    // The controls of another window are named apart from the main window's.
    for (int k = 0; k < m_windows.size(); ++k) {
        if (m_windows.at(k).isMainWindow)
            continue;
        // A fresh set per window lets two windows both have a control `ok`; globals() keeps their
        // handles apart by putting the window's name into the variable.
        QSet<QString> windowTaken;
        const QList<NQ::DesignComponent> &components = m_windows.at(k).components;
        for (int l = 0; l < components.size(); ++l)
            m_windowControlNames.insert(
                {k, l},
                takeUniqueControlName(components.at(l), controlBaseName(components.at(l), l), &windowTaken));
    }
}

bool ProgramLayout::isSelfDrawnMainWindow(const QString &uiBackend) const
{
    if (!NQ::windowKindTraits(uiBackend).selfDrawnFrame)
        return false;
    for (const CompilerWindowBuildSpec &window : m_windows) {
        // The first main window record decides; without one the answer is false.
        if (window.isMainWindow)
            return window.windowFile.endsWith(QLatin1String(".nqwin"), Qt::CaseInsensitive);
    }
    return false;
}

QString ProgramLayout::foundation(QStringList *errors) const
{
    return runtimeSection(QStringLiteral("preamble"), errors) + runtimeSection(QStringLiteral("images"), errors) +
           runtimeSection(QStringLiteral("values"), errors) + runtimeSection(QStringLiteral("faults"), errors) +
           runtimeSection(QStringLiteral("memory-blocks"), errors);
}

QString ProgramLayout::controlIds() const
{
    QString text = QStringLiteral("// Control IDs\n");
    // Every record gets a number, even one without a handle, so the number follows from the index
    // alone: record 0 is 1001 and record 4 is 1005.
    for (int i = 0; i < m_mainWindowComponents.size(); ++i)
        text += QStringLiteral("#define IDC_CTRL_%1 %2\n").arg(i).arg(1001 + i);
    return text;
}

QString ProgramLayout::globals(const QSet<QString> &implicitHandles, QStringList *declared) const
{
    QString text = QStringLiteral(
        "\n// Global variables\nHINSTANCE g_hInstance;\nHWND g_hWndMain;\nDWORD g_mainThreadId = 0;\n");
    declared->append(QStringLiteral("g_hWndMain"));
    // Remembers the control handles written so far, so that an implicit handle naming one of them
    // is not defined a second time.
    QSet<QString> controls;
    const auto declare = [&](const QString &handle, const QString &initialiser) {
        text += QStringLiteral("HWND ") + handle + initialiser + QStringLiteral(";\n");
        declared->append(handle);
    };
    const auto declareControl = [&](const QString &handle) {
        declare(handle, QString());
        controls.insert(handle);
    };

    for (const CompilerWindowBuildSpec &window : m_windows) {
        if (!window.isMainWindow)
            declare(QStringLiteral("g_hWnd_") + mangleIdentifier(window.windowName),
                    QStringLiteral(" = NULL"));
    }
    for (int i = 0; i < m_mainWindowComponents.size(); ++i) {
        const NQ::DesignComponent &component = m_mainWindowComponents.at(i);
        // The Window record stands for the window itself, whose handle is g_hWndMain, so it gets
        // no control variable. Tab page controls wait for the next loop.
        if (component.type != NQ::Window && !onTabPage(component))
            declareControl(hwndVariableName(controlName(i)));
    }
    for (int i = 0; i < m_mainWindowComponents.size(); ++i) {
        if (onTabPage(m_mainWindowComponents.at(i)))
            declareControl(hwndVariableName(controlName(i)));
    }
    for (int k = 0; k < m_windows.size(); ++k) {
        const CompilerWindowBuildSpec &window = m_windows.at(k);
        if (window.isMainWindow)
            continue;
        // Both the window's name and the control's go into the variable, because control names are
        // unique only within their window. Tab page controls are not moved to the end here.
        const QString windowName = mangleIdentifier(window.windowName);
        for (int l = 0; l < window.components.size(); ++l) {
            if (window.components.at(l).type != NQ::Window)
                declareControl(childHwndVariableName(windowName, windowControlName(k, l)));
        }
    }
    // In name order, so the same program gives the same text.
    QStringList implicit(implicitHandles.cbegin(), implicitHandles.cend());
    implicit.sort();
    for (const QString &handle : implicit) {
        if (!controls.contains(handle))
            declare(handle, QString());
    }
    return text;
}

QString ProgramLayout::constants(QStringList *errors) const
{
    return runtimeSection(QStringLiteral("constants"), errors);
}

QString ProgramLayout::prototypes(const QString &prototypeText)
{
    return QStringLiteral(
               "// User function forward declarations (after Array3D / before rest of runtime; stdlib "
               "inserted after Array3D by compiler)\n") +
           prototypeText + QLatin1Char('\n');
}

QString ProgramLayout::runtime(QStringList *errors) const
{
    QString error;
    const QString text = runtimeLibraryText(m_usedKinds, &error);
    // The text is returned even when an error is reported, so the caller has to look at `errors`
    // and not at an empty result.
    if (!error.isEmpty())
        errors->append(error);
    return text;
}

QString ProgramLayout::userDeclarations(const QString &declarations)
{
    return declarations.isEmpty() ? QString() : QStringLiteral("// User-defined functions\n") + declarations;
}

QString ProgramLayout::eventDeclarations() const
{
    QString text;
    writeEventDeclarations([&text](const QString &lines) { text += lines; });
    return text;
}

void ProgramLayout::writeEventDeclarations(const std::function<void(const QString &)> &write) const
{
    write(QStringLiteral("// Event handler declarations\n"));
    for (const WindowEvent &event : mainWindowEvents())
        write(event.signature(QStringLiteral("MainWindow")) + QStringLiteral(";\n"));
    // Makes one write per control, with empty text for a kind that has no events. The signature
    // uses the unique control name, so two controls with the same base name do not clash.
    const auto declare = [&](int i) {
        QString lines;
        for (const WindowEvent &event : controlKindEvents(m_mainWindowComponents.at(i).type))
            lines += event.signature(controlName(i)) + QStringLiteral(";\n");
        write(lines);
    };
    // Progress bars and sliders on tab pages keep their place in the list.
    const auto late = [](const NQ::DesignComponent &component) {
        return onTabPage(component) && component.type != NQ::ProgressBar && component.type != NQ::Slider;
    };
    // The two loops test the same predicate with opposite outcomes, so each control is declared
    // exactly once and record order holds within each group.
    for (int i = 0; i < m_mainWindowComponents.size(); ++i) {
        if (!late(m_mainWindowComponents.at(i)))
            declare(i);
    }
    for (int i = 0; i < m_mainWindowComponents.size(); ++i) {
        if (late(m_mainWindowComponents.at(i)))
            declare(i);
    }
}

QString ProgramLayout::head(const QSet<QString> &implicitHandles, const QString &prototypeText,
                            const QString &declarations, QStringList *declared, QStringList *errors) const
{
    QString text;
    writeHead(implicitHandles, prototypeText, declarations, declared, errors,
              [&text](const QString &section) { text += section; });
    return text;
}

void ProgramLayout::writeHead(const QSet<QString> &implicitHandles, const QString &prototypeText,
                              const QString &declarations, QStringList *declared, QStringList *errors,
                              const std::function<void(const QString &)> &write) const
{
    // The order matters to the generated C++: the globals use HWND and so need the headers of the
    // foundation first, and the user's declarations come after the runtime they may use.
    write(foundation(errors));
    write(controlIds());
    write(globals(implicitHandles, declared));
    write(constants(errors));
    write(prototypes(prototypeText));
    write(runtime(errors));
    write(userDeclarations(declarations));
}
