// Choosing and joining the runtime source of the modules a program uses, and their link libraries.
#include "StdlibLoader.h"

#include <QHash>
#include <QSet>
#include <QStringView>

#include <algorithm>

namespace {

// Texts whose presence in the Narvo source means the program uses a module even when no command
// name of the module appears: statement words, class names and the runtime's own C++ names.
struct ModuleTexts
{
    QString module;
    QStringList texts;
};

const QList<ModuleTexts> &keywordGroups()
{
    static const QList<ModuleTexts> groups{
        {QStringLiteral("file"),
         {QStringLiteral("读入文件"), QStringLiteral("写入文件"), QStringLiteral("文件是否存在"),
          QStringLiteral("取文件大小"), QStringLiteral("文件流"), QStringLiteral("NQ_File_ReadText"),
          QStringLiteral("NQ_File_WriteText"), QStringLiteral("NQ_File_Exists")}},
        {QStringLiteral("encoding"),
         {QStringLiteral("十六进制"), QStringLiteral("进制转换"), QStringLiteral("NQ_IntToHex"),
          QStringLiteral("NQ_HexToInt")}},
        {QStringLiteral("thread"),
         {QStringLiteral("启动线程"), QStringLiteral("线程等待"), QStringLiteral("互斥锁"),
          QStringLiteral("线程池"), QStringLiteral("NQ_Thread_Start"), QStringLiteral("NQ_Mutex"),
          QStringLiteral("NQ_InvokeUI(")}},
        {QStringLiteral("hotkey"), {QStringLiteral("注册热键"), QStringLiteral("NQ_RegisterHotkey")}},
        {QStringLiteral("debug"),
         {QStringLiteral("调试输出"), QStringLiteral("断言"), QStringLiteral("NQ_Debug_"),
          QStringLiteral("NQ_Assert(")}},
        {QStringLiteral("regex"), {QStringLiteral("正则"), QStringLiteral("NQ_Regex_")}},
        {QStringLiteral("json"), {QStringLiteral("JSON"), QStringLiteral("NQ_JSON_")}},
        {QStringLiteral("database"),
         {QStringLiteral("数据库"), QStringLiteral("SQLite"), QStringLiteral("MySQL"), QStringLiteral("ODBC")}},
        {QStringLiteral("http"),
         {QStringLiteral("网络请求"), QStringLiteral("HTTP请求"), QStringLiteral("HTTP下载"),
          QStringLiteral("NQ_HTTP_"), QStringLiteral("NQ_Http")}},
        {QStringLiteral("network"),
         {QStringLiteral("TCP"), QStringLiteral("UDP"), QStringLiteral("WebSocket"), QStringLiteral("NQ_TCP_"),
          QStringLiteral("NQ_UDP_"), QStringLiteral("NQ_WebSocket_")}},
        {QStringLiteral("classes"),
         {QStringLiteral("HTTP类"), QStringLiteral("JSON类"), QStringLiteral("TCP类"),
          QStringLiteral("WebSocket类"), QStringLiteral("JS引擎"), QStringLiteral("NQ_HttpClass"),
          QStringLiteral("NQ_TCPClass"), QStringLiteral("NQ_WebSocketClass"), QStringLiteral("NQ_JSEngine")}},
        {QStringLiteral("subclass"),
         {QStringLiteral("美化按钮"), QStringLiteral("应用样式"), QStringLiteral("NQ_BeautifyButton"),
          QStringLiteral("NQ_ApplyStyle")}},
        {QStringLiteral("layout"),
         {QStringLiteral("弹性布局"), QStringLiteral("NQ_Layout_"), QStringLiteral("NQ_Flex_")}},
        {QStringLiteral("winapi"),
         {QStringLiteral("NQ_Win_MessageBox"), QStringLiteral("NQ_Win_SendMessage"), QStringLiteral("窗口消息")}},
        {QStringLiteral("contextmenu"), {QStringLiteral("右键菜单"), QStringLiteral("NQ_ContextMenu_")}},
    };
    return groups;
}

// Markers that only the generated program text carries: calls the generator itself emits.
const QList<ModuleTexts> &programMarkers()
{
    static const QList<ModuleTexts> markers{
        {QStringLiteral("contextmenu"), {QStringLiteral("NQ_ContextMenu_")}},
        {QStringLiteral("thread"),
         {QStringLiteral("NQ_Thread_Start"), QStringLiteral("NQ_ThreadPool_Submit"),
          QStringLiteral("NQ_Thread_JoinAll")}},
    };
    return markers;
}

bool containsAny(const QString &text, const QStringList &needles)
{
    return std::any_of(needles.cbegin(), needles.cend(),
                       [&text](const QString &needle) { return text.contains(needle); });
}

// Texts from library.json go into comment lines of the generated C++; a line break (or any other
// control character) in them would end the comment and let the rest become code.
QString withoutControlCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control && c.unicode() != 0x2028 && c.unicode() != 0x2029)
            out.append(c);
    }
    return out;
}

// The indexes of the needles that occur in text, found in one pass over text rather than one
// search per needle: each needle is filed under its first few characters, and each position of
// the text looks up only the needles filed under what starts there.
QSet<int> occurringNeedles(const QString &text, const QStringList &needles)
{
    constexpr int keyLength = 6;
    QHash<QStringView, QList<int>> filed[keyLength + 1];
    for (int i = 0; i < needles.size(); ++i) {
        const QStringView needle(needles.at(i));
        const int length = std::min<int>(keyLength, needle.size());
        filed[length][needle.left(length)].append(i);
    }
    QSet<int> found;
    const QStringView view(text);
    for (int position = 0; position < view.size() && found.size() < needles.size(); ++position) {
        for (int length = 1; length <= keyLength && position + length <= view.size(); ++length) {
            if (filed[length].isEmpty())
                continue;
            const auto it = filed[length].constFind(view.mid(position, length));
            if (it == filed[length].cend())
                continue;
            for (const int index : *it) {
                if (!found.contains(index) && view.mid(position).startsWith(QStringView(needles.at(index))))
                    found.insert(index);
            }
        }
    }
    return found;
}

QString moduleBlock(const ModuleInfo &module)
{
    const QString rule = QStringLiteral("// ") + QString(60, QLatin1Char('=')) + QLatin1Char('\n');
    QString block = rule;
    block += QStringLiteral("// ") + (module.builtin ? QStringLiteral("内置库") : QStringLiteral("扩展库"))
        + QStringLiteral(": ") + withoutControlCharacters(module.displayName) + QStringLiteral(" (")
        + withoutControlCharacters(module.name) + QStringLiteral(")\n");
    block += QStringLiteral("// 版本: ") + withoutControlCharacters(module.version) + QLatin1Char('\n');
    block += rule + QLatin1Char('\n');
    block += module.runtimeCode + QStringLiteral("\n\n");
    return block;
}

} // namespace

QString StdlibLoader::assembleRuntime(const QString &programText, const QStringList &excluded,
                                      const QString &sourceText) const
{
    const Tables &t = tables();
    const QString &searchText = sourceText.isEmpty() ? programText : sourceText;
    QSet<QString> used;

    // A module is used when one of its command names, or the C++ binding of one, appears.
    QStringList needles;
    QStringList needleModules;
    for (const ModuleInfo &module : t.modules) {
        if (module.runtimeCode.isEmpty() || excluded.contains(module.name))
            continue;
        for (const QString &name : module.commandNames) {
            const StdlibCommandInfo command = t.commands.value(name);
            const QString binding = command.cppFunction.isEmpty() ? command.cppClass : command.cppFunction;
            for (const QString &needle : {name, binding}) {
                if (!needle.isEmpty()) {
                    needles.append(needle);
                    needleModules.append(module.name);
                }
            }
        }
    }
    for (const int index : occurringNeedles(searchText, needles))
        used.insert(needleModules.at(index));
    for (const ModuleTexts &marker : programMarkers()) {
        if (containsAny(programText, marker.texts))
            used.insert(marker.module);
    }
    // Exclusion applies at output only, so a group may name an excluded module here.
    for (const ModuleTexts &group : keywordGroups()) {
        if (containsAny(searchText, group.texts))
            used.insert(group.module);
    }
    // The classes runtime calls into the network and json runtimes; http needs network.
    if (used.contains(QStringLiteral("classes"))) {
        used.insert(QStringLiteral("network"));
        used.insert(QStringLiteral("json"));
    }
    if (used.contains(QStringLiteral("http")))
        used.insert(QStringLiteral("network"));

    QStringList order = builtinModuleNames();
    for (const QString &name : t.modules.keys()) {
        if (!order.contains(name))
            order.append(name);
    }
    QString runtime;
    for (const QString &name : qAsConst(order)) {
        if (!used.contains(name) || excluded.contains(name))
            continue;
        const auto it = t.modules.constFind(name);
        if (it == t.modules.cend() || it->runtimeCode.isEmpty())
            continue;
        runtime += moduleBlock(*it);
    }
    return runtime;
}

QStringList StdlibLoader::linkLibraries(const QStringList &excluded) const
{
    QSet<QString> libraries;
    for (const ModuleInfo &module : tables().modules) {
        if (excluded.contains(module.name))
            continue;
        for (const QString &library : module.linkLibs)
            libraries.insert(library);
    }
    QStringList result = libraries.values();
    result.sort();
    return result;
}
