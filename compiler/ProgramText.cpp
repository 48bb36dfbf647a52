/*
 * Rewrites and inspects a generated C++ program as plain text, by searching for known names and
 * markers and inserting blocks beside them. The functions are independent and keep no state
 * between calls except regular expressions and tables built once, so each result depends on the
 * arguments (hasPchInclude reads a file instead). Where a pass finds nothing to do or no place to
 * insert, it hands back the text it was given. A few lean on others: usesJsEngine strips comments
 * first, ensureMemoryInclude falls back on the leading preprocessor run, and withWholeRuntime
 * gives up its swap when frameworkStubs still finds something owed.
 */
#include "ProgramText.h"
#include "RuntimeLibrary.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

int pchPrefixLength(const QString &text)
{
    int position = 0;
    int depth = 0;
    while (position < text.size()) {
        int end = text.indexOf(QLatin1Char('\n'), position);
        if (end < 0)
            end = text.size();
        // Trimming lets indented directives and lines ending in a carriage return count like plain
        // ones; the offsets still come from the untrimmed text.
        const QString line = text.mid(position, end - position).trimmed();
        if (line.startsWith(QLatin1String("#if ")) || line.startsWith(QLatin1String("#ifdef "))
            || line.startsWith(QLatin1String("#ifndef ")))
            ++depth;
        else if (line.startsWith(QLatin1String("#endif")))
            --depth;
        const bool belongs = line.isEmpty() || line.startsWith(QLatin1Char('#'))
                             || line.startsWith(QLatin1String("//")) || depth > 0;
        if (!belongs)
            return position;
        // The last line may have no line feed to step over; adding one regardless would return an
        // offset past the end of the text.
        position = end < text.size() ? end + 1 : end;
    }
    return position;
}

// Searches the raw bytes for the exact spelling with one space, in quotes or angle brackets. A
// file that cannot be opened counts as not including the header.
bool hasPchInclude(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(32768);
    const int from = bytes.size() > 2 && bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    return bytes.indexOf("#include \"pch.h\"", from) >= 0 || bytes.indexOf("#include <pch.h>", from) >= 0;
}

// A text that already holds "struct NQ_User_" is left alone, since a second definition of the same
// struct would not compile. The generator's list wins over names collected here; the collected
// ones keep the order of their first appearance, each once, for the same reason.
QString insertClassPlaceholders(const QString &code, const QString &generatorPlaceholders)
{
    if (code.contains(QLatin1String("struct NQ_User_")))
        return code;
    QString placeholders = generatorPlaceholders;
    if (placeholders.isEmpty() && code.contains(QLatin1String("NQ_User_"))) {
        static const QRegularExpression userType(QStringLiteral("NQ_User_[a-zA-Z0-9_]+_t"));
        QStringList names;
        auto it = userType.globalMatch(code);
        while (it.hasNext()) {
            const QString name = it.next().captured(0);
            if (!names.contains(name))
                names.append(name);
        }
        // arg() fills every %1 at once, so the struct and its two constructors get the same name.
        // The variadic constructor accepts whatever arguments an early use passes.
        for (const QString &name : names)
            placeholders += QStringLiteral("struct %1 { %1() {} template<typename... Args> %1(Args&&...) {} };\n").arg(name);
    }
    // The block goes after the first line, so that line must exist and have some text: -1 (no line
    // feed) and 0 (the text opens with one) both leave the code as it is.
    const int firstLineEnd = code.indexOf(QLatin1Char('\n'));
    if (placeholders.isEmpty() || firstLineEnd <= 0)
        return code;
    QString result = code;
    result.insert(firstLineEnd + 1, QStringLiteral("\n// User class placeholders (declared first to avoid C2065)\n")
                                        + placeholders + QLatin1Char('\n'));
    return result;
}

// Notices come in the order of the tables, not of the program. Encryption and compression give one
// for each name found however often it occurs, so two calls of NQ_DESEncrypt give a single notice.
// A name also matches as the start of a longer identifier, which is how the short database names
// catch calls that begin with them.
QStringList removedLibraryNotices(const QString &code)
{
    static const char *const encryption[] = {"NQ_AESEncrypt", "NQ_AESDecrypt", "NQ_DESEncrypt", "NQ_DESDecrypt",
                                             "NQ_3DESEncrypt", "NQ_3DESDecrypt", "NQ_RSAEncrypt", "NQ_RSADecrypt",
                                             "NQ_RSAGenerateKey", "NQ_RSASign", "NQ_RSAVerify"};
    static const char *const compression[] = {"NQ_ZIPCompress", "NQ_ZIPDecompress", "NQ_GZIPCompress",
                                              "NQ_GZIPDecompress", "NQ_7ZCompress", "NQ_7ZDecompress"};
    static const char *const database[] = {"NQ_SQLite", "NQ_MySQL", "NQ_ODBC"};

    // One pass over the program (hundreds of kilobytes) for all the names, instead of one per
    // name. No name is part of another, or ends where another begins: the matches are the names.
    static const QRegularExpression anyName = [] {
        QStringList names;
        const auto add = [&names](const auto &list) {
            for (const char *name : list)
                names << QRegularExpression::escape(QLatin1String(name));
        };
        add(encryption);
        add(compression);
        add(database);
        return QRegularExpression(names.join(QLatin1Char('|')));
    }();
    QSet<QString> found;
    for (auto match = anyName.globalMatch(code); match.hasNext();)
        found.insert(match.next().captured());
    const auto named = [&found](const char *name) { return found.contains(QLatin1String(name)); };
    QStringList notices;
    for (const char *name : encryption) {
        if (named(name))
            notices.append(QStringLiteral("警告: 代码中使用了 %1，该功能需要外部加密库支持，当前版本已移除").arg(QLatin1String(name)));
    }
    for (const char *name : compression) {
        if (named(name))
            notices.append(QStringLiteral("警告: 代码中使用了 %1，该功能需要外部压缩库支持，当前版本已移除").arg(QLatin1String(name)));
    }
    for (const char *name : database) {
        if (named(name)) {
            notices.append(QStringLiteral("提示: 代码中使用了数据库功能，需要确保目标系统有相应的数据库驱动"));
            // The database notice names no function, so a second one would only repeat it.
            break;
        }
    }
    return notices;
}

QString withoutComments(const QString &code)
{
    // A text or character literal is read past whole: "*/*" or "https://" in one opens no comment.
    QString text;
    text.reserve(code.size());
    int i = 0;
    const int size = code.size();
    while (i < size) {
        const QChar c = code.at(i);
        const QChar next = i + 1 < size ? code.at(i + 1) : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            // Stops on the line feed without eating it; the next round copies it, so the lines
            // before and after stay apart.
            while (i < size && code.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int end = code.indexOf(QLatin1String("*/"), i + 2);
            // A block comment that is never closed runs to the end of the text.
            i = end < 0 ? size : end + 2;
            text += QLatin1Char(' ');
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int start = i++;
            // A backslash skips the character after it, so the escaped quote in "a\"b" does not
            // end the literal. A line feed does end it, so a lone apostrophe affects only the rest
            // of its own line.
            while (i < size && code.at(i) != c && code.at(i) != QLatin1Char('\n'))
                i += code.at(i) == QLatin1Char('\\') ? 2 : 1;
            // Steps over the closing quote. A backslash as the last character of the text has
            // already moved i past the end, hence the clamp.
            i = qMin(i + 1, size);
            text += code.midRef(start, i - start);
        } else {
            text += c;
            ++i;
        }
    }
    return text;
}

// Counts a variable, a pointer or reference, a new expression or a constructor call. A bare "class
// NQ_JSEngine;" matches none of these forms and does not count.
bool usesJsEngine(const QString &code)
{
    static const QRegularExpression use(
        QStringLiteral("(NQ_JSEngine\\s+\\w+|NQ_JSEngine\\s*[*&]|new\\s+NQ_JSEngine|NQ_JSEngine\\s*\\()"));
    // Most programs never name it: their comments need not go first.
    if (!code.contains(QLatin1String("NQ_JSEngine")))
        return false;
    const QString text = withoutComments(code);
    // The plain search comes first, so a program that names the class only in comments is settled
    // without the regular expression.
    return text.contains(QLatin1String("NQ_JSEngine")) && use.match(text).hasMatch();
}

QString frameworkStubs(const QString &code)
{
    // Declaration prefix, name looked for, stub; in the order they are checked.
    static const struct
    {
        // Holds the return type and the opening parenthesis, so an ordinary call does not look
        // like a definition.
        const char *declared;
        // Where a longer name ending in _Hex exists, the shorter one is looked for with its
        // parenthesis; otherwise "NQ_Subclass_ListView_Hex" alone would also bring in the stub of
        // NQ_Subclass_ListView.
        const char *used;
        const char *stub;
    } stubs[] = {
        {"void NQ_ProcessUIInvokeQueue(", "NQ_ProcessUIInvokeQueue", "void NQ_ProcessUIInvokeQueue() {}\n"},
        {"void NQ_InvokeUI(", "NQ_InvokeUI", "void NQ_InvokeUI(void (*)(void*), void* = nullptr) {}\n"},
        {"void NQ_Thread_JoinAll(", "NQ_Thread_JoinAll", "void NQ_Thread_JoinAll() {}\n"},
        {"void NQ_Debug_Log(", "NQ_Debug_Log",
         "void NQ_Debug_Log(const std::wstring&, intptr_t = 0) {}\n"
         "void NQ_Debug_Trace(const std::wstring&) {}\nvoid NQ_Debug_Debug(const std::wstring&) {}\n"
         "void NQ_Debug_Info(const std::wstring&) {}\nvoid NQ_Debug_Warning(const std::wstring&) {}\n"
         "void NQ_Debug_Error(const std::wstring&) {}\n"},
        {"void NQ_Hotkey_OnHotKey(", "NQ_Hotkey_OnHotKey", "void NQ_Hotkey_OnHotKey(int) {}\n"},
        {"void NQ_ContextMenu_DestroyAll(", "NQ_ContextMenu_DestroyAll", "void NQ_ContextMenu_DestroyAll() {}\n"},
        {"void NQ_CallWindowCreateEvent(", "NQ_CallWindowCreateEvent",
         "void NQ_CallWindowCreateEvent(const std::wstring&) {}\n"},
        {"bool NQ_Subclass_ListView(", "NQ_Subclass_ListView(",
         "bool NQ_Subclass_ListView(intptr_t, intptr_t=-1, intptr_t=-1, intptr_t=-1, const std::wstring& = L\"\") { return false; }\n"},
        {"bool NQ_Subclass_ListView_Hex(", "NQ_Subclass_ListView_Hex",
         "bool NQ_Subclass_ListView_Hex(intptr_t, const std::wstring& = L\"\", const std::wstring& = L\"\", const std::wstring& = L\"\", const std::wstring& = L\"\") { return false; }\n"},
        {"bool NQ_Subclass_TreeView(", "NQ_Subclass_TreeView(",
         "bool NQ_Subclass_TreeView(intptr_t, intptr_t=-1, intptr_t=-1, const std::wstring& = L\"\") { return false; }\n"},
        {"bool NQ_Subclass_TreeView_Hex(", "NQ_Subclass_TreeView_Hex",
         "bool NQ_Subclass_TreeView_Hex(intptr_t, const std::wstring& = L\"\", const std::wstring& = L\"\", const std::wstring& = L\"\") { return false; }\n"},
        {"bool NQ_Subclass_ProgressBar(", "NQ_Subclass_ProgressBar(",
         "bool NQ_Subclass_ProgressBar(intptr_t, intptr_t=-1, intptr_t=-1, const std::wstring& = L\"\") { return false; }\n"},
        {"bool NQ_Subclass_ProgressBar_Hex(", "NQ_Subclass_ProgressBar_Hex",
         "bool NQ_Subclass_ProgressBar_Hex(intptr_t, const std::wstring& = L\"\", const std::wstring& = L\"\", const std::wstring& = L\"\") { return false; }\n"},
        {"bool NQ_Subclass_ListBox(", "NQ_Subclass_ListBox(",
         "bool NQ_Subclass_ListBox(intptr_t, intptr_t=-1, intptr_t=-1, intptr_t=-1, const std::wstring& = L\"\") { return false; }\n"},
        {"bool NQ_Subclass_ListBox_Hex(", "NQ_Subclass_ListBox_Hex",
         "bool NQ_Subclass_ListBox_Hex(intptr_t, const std::wstring& = L\"\", const std::wstring& = L\"\", const std::wstring& = L\"\", const std::wstring& = L\"\") { return false; }\n"},
        {"LRESULT NQ_Subclass_HandleTreeViewCustomDraw(", "NQ_Subclass_HandleTreeViewCustomDraw",
         "LRESULT NQ_Subclass_HandleTreeViewCustomDraw(LPARAM) { return 0; }\n"},
    };
    // A prototype is no definition: the window procedure declares the hooks it calls, and a stub
    // is still owed unless a body follows the parameter list somewhere.
    // Looked for where the prefix stands, not by a search of the whole program for each.
    static const QRegularExpression definitionTail(QStringLiteral("[^;{}]*\\)\\s*\\{"));
    // From just behind the prefix, the tail must reach a closing parenthesis and an opening brace
    // without meeting a semicolon or another brace. "void NQ_Thread_JoinAll() {" passes, while
    // "void NQ_Thread_JoinAll();" stops at the semicolon and the search goes on to the next
    // occurrence.
    const auto defined = [&code](const char *declared) {
        const QLatin1String prefix(declared);
        for (int at = code.indexOf(prefix); at >= 0; at = code.indexOf(prefix, at + 1)) {
            if (definitionTail.match(code, at + prefix.size(), QRegularExpression::NormalMatch,
                                     QRegularExpression::AnchoredMatchOption)
                    .hasMatch())
                return true;
        }
        return false;
    };
    QString result;
    for (const auto &stub : stubs) {
        if (code.contains(QLatin1String(stub.used)) && !defined(stub.declared))
            result += QLatin1String(stub.stub);
    }
    return result;
}

// Regenerates the runtime part from usedKinds and looks for exactly that text, so usedKinds must
// be the set the program was generated with; with another set the text is normally not found and
// the program comes back unchanged.
QString withWholeRuntime(const QString &program, const QSet<int> &usedKinds)
{
    QString error;
    const QString chosen = runtimeLibraryText(usedKinds, &error);
    const QString whole = runtimeLibraryText(everyRuntimeKind(), &error);
    // indexOf finds an empty string at offset 0, so an empty runtime part is turned into "not
    // found" here; otherwise the whole runtime would be put in front of the program.
    const int at = chosen.isEmpty() ? -1 : program.indexOf(chosen);
    if (at < 0 || whole.isEmpty())
        return program;
    QString result = QString(program).replace(at, chosen.size(), whole);
    // The layout kit too: a program that lays out then shares the runtime of those that do not
    // (its link keeps none of the kit when nothing lays out).
    QStringList kitErrors;
    result = withFlexKit(result, &kitErrors, true);
    // The check for owed stubs runs on the finished text, because the added families can call
    // functions the original program never named. Any owed stub discards the swap.
    return result == program || !frameworkStubs(result).isEmpty() ? program : result;
}

// Tries three places in turn: after the line of the NQ_Array3D typedef, after the end of struct
// NQ_Any, then directly before an entry point. The first two let the runtime use the base types
// declared above it.
QString insertRuntimeText(const QString &code, const QString &runtime)
{
    if (runtime.isEmpty())
        return code;
    const QString banner = QStringLiteral("\n// ========== Extension Library Runtime Code ==========\n");
    const QString block = banner + runtime + QLatin1Char('\n');
    QString result = code;

    const QString array3d = QStringLiteral("typedef std::vector<std::vector<std::vector<NQ_Any>>> NQ_Array3D;");
    const int typedefAt = code.indexOf(array3d);
    if (typedefAt >= 1) {
        const int lineEnd = code.indexOf(QLatin1Char('\n'), typedefAt);
        result.insert(lineEnd < 0 ? code.size() : lineEnd + 1, block);
        return result;
    }
    const int anyAt = code.indexOf(QLatin1String("struct NQ_Any {"));
    if (anyAt > 0) {
        // Counts braces to find the end of the struct: "{ void f() {} };" goes 1, 2, 1, 0.
        // Inserting after the line of the last brace keeps its semicolon attached.
        int depth = 0;
        for (int i = anyAt; i < code.size(); ++i) {
            if (code.at(i) == QLatin1Char('{')) {
                ++depth;
            } else if (code.at(i) == QLatin1Char('}') && --depth == 0) {
                const int lineEnd = code.indexOf(QLatin1Char('\n'), i);
                result.insert(lineEnd < 0 ? code.size() : lineEnd + 1, block);
                return result;
            }
        }
    }
    for (const char *entry : {"int main(", "int WINAPI WinMain(", "int WINAPI wWinMain("}) {
        const int at = code.indexOf(QLatin1String(entry));
        if (at > 0) {
            result.insert(at, banner + runtime + QStringLiteral("\n\n"));
            return result;
        }
    }
    return code;
}

// Acts only when one of the thread functions or a "__nq_sp_" name occurs. The anchors are tried in
// list order, so <functional> is preferred even when <string> stands earlier in the text.
QString ensureMemoryInclude(const QString &code)
{
    if (code.contains(QLatin1String("#include <memory>")) || code.contains(QLatin1String("#include<memory>")))
        return code;
    if (!code.contains(QLatin1String("NQ_Thread_Start")) && !code.contains(QLatin1String("NQ_ThreadPool_Submit"))
        && !code.contains(QLatin1String("__nq_sp_")))
        return code;
    const QString include = QStringLiteral("#include <memory>\n");
    QString result = code;
    for (const char *anchor : {"#include <functional>", "#include<functional>", "#include <string>", "#include<string>"}) {
        const int at = code.indexOf(QLatin1String(anchor));
        if (at < 0)
            continue;
        const int lineEnd = code.indexOf(QLatin1Char('\n'), at);
        result.insert(lineEnd < 0 ? code.size() : lineEnd + 1, include);
        return result;
    }
    // With no anchor the include goes to the end of the leading preprocessor run, and so ahead of
    // the first line of real code.
    result.insert(qMin(pchPrefixLength(code), code.size()), include);
    return result;
}

// The position is used as given apart from clamping, and the block opens with a directive or a
// comment line, so it should be the start of a line.
QString insertContextMenuDeclarations(int position, const QString &searchText, const QString &text)
{
    const QString &searched = searchText.isEmpty() ? text : searchText;
    // The marker comment makes a second call harmless: repeating the declarations would give the
    // default argument of NQ_ContextMenu_AddItem twice, which C++ rejects.
    if (!searched.contains(QLatin1String("NQ_ContextMenu_")) || text.contains(QLatin1String("// __NQ_IDE_CTXMENU_DECL__")))
        return text;
    QString block;
    // The declaration of NQ_ContextMenu_AddItem needs std::function to be complete.
    if (!text.contains(QLatin1String("#include <functional>")))
        block += QStringLiteral("#include <functional>\n");
    block += QStringLiteral(
        "// __NQ_IDE_CTXMENU_DECL__\n"
        "intptr_t NQ_ContextMenu_Create();\n"
        "bool NQ_ContextMenu_Destroy(intptr_t);\n"
        "bool NQ_ContextMenu_AddItem(intptr_t, const std::wstring&, int, const std::function<void(intptr_t,int)>& = std::function<void(intptr_t,int)>());\n"
        "bool NQ_ContextMenu_AddSeparator(intptr_t);\n"
        "intptr_t NQ_ContextMenu_AddSubmenu(intptr_t, const std::wstring&);\n"
        "intptr_t NQ_ContextMenu_TrackAt(intptr_t, intptr_t, int, int);\n"
        "bool NQ_ContextMenu_InvokeItemCallback(intptr_t, intptr_t, int);\n"
        "intptr_t NQ_ContextMenu_Show(intptr_t, intptr_t, int, int);\n"
        "void NQ_ContextMenu_ApplyBoundEditSelection(intptr_t, int);\n"
        "bool NQ_ContextMenu_Bind(intptr_t, intptr_t);\n"
        "bool NQ_ContextMenu_Unbind(intptr_t);\n"
        "void NQ_ContextMenu_DestroyAll();\n"
        "\n");
    const int at = position < 1 ? 0 : qMin(position, text.size());
    QString result = text;
    result.insert(at, block);
    return result;
}

// Line feeds are squeezed first, then blanks before a line feed are removed: "a  \n\n\n\nb"
// becomes "a  \n\nb" and then "a\n\nb". Blanks at the very end of the text, with no line feed
// after them, stay.
QString squeezeBlankLines(const QString &text)
{
    static const QRegularExpression lineFeeds(QStringLiteral("\n{3,}"));
    static const QRegularExpression trailingBlanks(QStringLiteral("[ \t]+\n"));
    QString result = text;
    result.replace(lineFeeds, QStringLiteral("\n\n"));
    result.replace(trailingBlanks, QStringLiteral("\n"));
    return result;
}
