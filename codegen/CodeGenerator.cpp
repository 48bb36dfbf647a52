/*
 * Resolves command names to C++ functions, completes argument lists from a table of defaults, and
 * drives the generation of a whole program as one text or as UTF-8 parts. The constructor fills
 * the lookup tables once; beginBuild then replaces the per-build state that the other methods read
 * and extend. Both program entry points run the same generation through generateProgramInto and
 * differ in how they collect its parts and when they add the layout kit. Problems found on the way
 * are gathered in the build's error list, and generation carries on.
 */
#include "CodeGenerator.h"
#include "RuntimeLibrary.h"
#include "WindowKind.h"

#include "BuiltinTables.h"
#include "CallSite.h"
#include "CodeText.h"
#include "ProgramLayout.h"
#include "StdlibLoader.h"

namespace {

// Trimmed and NFKC, the form command aliases are looked up in.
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
    // The table is consulted once, so an alias has to map straight to its command. A name without
    // an entry comes back in its normalized form, not as it was written.
    const QString form = normalizedName(name);
    return aliases.value(form, form);
}

CodeGenerator::CodeGenerator()
{
    fillDefaultArguments(&m_defaultArguments);
    fillBuiltinNames(&m_builtinNames);
    // Indexes the names a second time by NFKC form, so that a spelling that differs from its key
    // only by such a form is still found. This must follow fillBuiltinNames, whose entries it
    // reads.
    for (auto it = m_builtinNames.constBegin(); it != m_builtinNames.constEnd(); ++it) {
        const QString form = nfkcForm(it.key());
        if (!m_builtinNamesByForm.contains(form)) // the first key in key order wins
            m_builtinNamesByForm.insert(form, it.value());
    }
}

CodeGenerator::~CodeGenerator() = default;

void CodeGenerator::beginBuild()
{
    // The registry state is derived from the windows in the build state, so the two are reset
    // together; handle kinds or cached dotted keys left behind would describe the previous build's
    // windows.
    m_build = BuildState();
    m_registry = WindowRegistryState();
}

void CodeGenerator::setSourceText(const QString &text)
{
    m_build.sourceText = text;
}

QString CodeGenerator::resolveFunctionName(const QString &name) const
{
    const QString trimmed = name.trimmed();
    const QString alias = resolveCommandAlias(trimmed);
    const QString normalized = nfkcForm(trimmed);
    const QString normalizedAlias = nfkcForm(alias);
    // The order is the precedence: the name as written wins over its alias, and both win over
    // their normalized forms.
    const QString spellings[] = {trimmed, alias, normalized, normalizedAlias};
    for (const QString &spelling : spellings) {
        const auto it = m_builtinNames.constFind(spelling);
        if (it != m_builtinNames.constEnd())
            return it.value();
    }
    const auto form = m_builtinNamesByForm.constFind(normalized);
    if (form != m_builtinNamesByForm.constEnd())
        return form.value();

    // The library is asked only after both built-in lookups fail, so a built-in name hides a
    // library command of the same name.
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
        // An omitted argument keeps its position, so later ones do not shift. With the row {"",
        // "5"}, the arguments a and an omitted second one give a, 5.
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
    // Starts where the written arguments end. With the row {"", "", "1"} and one argument a, the
    // result is a, 0, 1, and the second parameter is reported, counted from 1.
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
        m_build.errors.append(withCompactLine(line, QStringLiteral("%1() 缺少参数：%2").arg(calleeName, names)));
    }
    return result;
}

void CodeGenerator::generateProgramInto(const Parser::ASTNode *root, const ProgramParts::Take &take)
{
    // Cleared here as well as in beginBuild, so generating twice in one build does not repeat
    // errors or extern handles.
    m_build.errors.clear();
    m_build.externHwnds.clear();
    if (m_build.hasGui) {
        ProgramParts text(take);
        generateFrameworkSource(root, text);
        text.finish();
    } else {
        take(generateWindowlessProgram(root));
    }
}

QString CodeGenerator::generateProgramSource(const Parser::ASTNode *root)
{
    QString program;
    generateProgramInto(root, [&program](const QString &part) { program += part; });
    QStringList flexErrors;
    // The kit is added once the whole text is joined, since any part may be the one that uses the
    // layout.
    program = withFlexKit(program, &flexErrors);
    appendPlainErrors(&m_build.errors, flexErrors);
    return program;
}

QList<QByteArray> CodeGenerator::generateProgramBytes(const Parser::ASTNode *root)
{
    // What withFlexKit reads of the whole program is gathered part by part.
    QList<QByteArray> parts;
    bool laysOut = false;
    bool hasKit = false;
    int kitPlace = -1;
    generateProgramInto(root, [&](const QString &part) {
        laysOut = laysOut || usesFlexLayout(part);
        hasKit = hasKit || holdsFlexKit(part);
        // Taken before the append, so the size is the index this part is about to get; only the
        // first match counts.
        if (kitPlace < 0 && holdsFlexKitPlace(part))
            kitPlace = parts.size();
        parts.append(part.toUtf8());
    });
    // Decided after the last part, because layout use may show up later than the kit's place. Only
    // the part at that place is decoded and rewritten.
    if (laysOut && !hasKit && kitPlace >= 0) {
        QStringList flexErrors;
        parts[kitPlace] = withFlexKit(QString::fromUtf8(parts.at(kitPlace)), &flexErrors, true).toUtf8();
        appendPlainErrors(&m_build.errors, flexErrors);
    }
    return parts;
}

void CodeGenerator::recordObjectType(const QString &name, const QString &className)
{
    m_build.objectTypes.insert(name, className);
    m_build.objectTypes.insert(mangleIdentifier(name), className);
}

void CodeGenerator::setUiBackend(const QString &kind)
{
    m_uiBackend = kind.isEmpty() ? NQ::windowKindText(NQ::WindowKind::Standard) : kind;
}

QString CodeGenerator::uiBackend() const
{
    return m_uiBackend.isEmpty() ? NQ::windowKindText(NQ::WindowKind::Standard) : m_uiBackend;
}
