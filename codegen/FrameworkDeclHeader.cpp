#include "FrameworkDeclHeader.h"

#include "RuntimeLibrary.h"
#include "TextLines.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QVector>

namespace {

// skipLiteralOrComment for the scanners' loops: most characters start neither, and are passed
// over without the call.
inline int skipFrom(const QString &text, int position, int end)
{
    const ushort c = text.at(position).unicode();
    return c == '"' || c == '\'' || c == '/' || c == 'L' ? skipLiteralOrComment(text, position, end) : position;
}

} // namespace

int matchingClose(const QString &text, int open, QChar opening, QChar closing)
{
    int depth = 0;
    int i = open;
    while (i < text.size()) {
        const int skipped = skipFrom(text, i, text.size());
        if (skipped != i) {
            i = skipped;
            continue;
        }
        if (text.at(i) == opening) {
            ++depth;
        } else if (text.at(i) == closing && --depth == 0) {
            return i;
        }
        ++i;
    }
    return -1;
}

namespace {

bool opensConditional(const QStringRef &trimmedLine)
{
    return trimmedLine.startsWith(QLatin1String("#if ")) || trimmedLine.startsWith(QLatin1String("#ifdef "))
           || trimmedLine.startsWith(QLatin1String("#ifndef "));
}

// "#endif" lines of text that close a condition opened before it.
int surplusEndifs(const QString &text)
{
    int opened = 0;
    int closed = 0;
    forEachLine(text, [&](const QStringRef &line) {
        const QStringRef trimmed = line.trimmed();
        if (opensConditional(trimmed))
            ++opened;
        else if (trimmed.startsWith(QLatin1String("#endif")))
            ++closed;
    });
    return closed - opened;
}

void balanceConditionals(QString &text)
{
    for (int missing = -surplusEndifs(text); missing > 0; --missing)
        text += QStringLiteral("\n#endif\n");
}

// Every function definition of text as its prototype (head, parameters, ";").
QString definitionsToPrototypes(const QString &body)
{
    QString out;
    int p = 0;
    while (p < body.size()) {
        const int j = findNextParen(body, p);
        if (j < 0) {
            out += body.mid(p);
            break;
        }
        const int close = matchingClose(body, j, QLatin1Char('('), QLatin1Char(')'));
        if (close < 0) {
            out += body.mid(p);
            break;
        }
        out += body.mid(p, close - p);
        int next = close + 1;
        while (next < body.size() && QStringLiteral(" \t\r\n").contains(body.at(next)))
            ++next;
        if (next >= body.size()) {
            out += QLatin1Char(')');
            break;
        }
        if (body.at(next) == QLatin1Char('{')) {
            const int end = matchingClose(body, next, QLatin1Char('{'), QLatin1Char('}'));
            out += QStringLiteral(");");
            // Only a body with a preprocessor line can close a condition.
            const int bodyEnd = end < 0 ? body.size() : end + 1;
            const int hash = body.indexOf(QLatin1Char('#'), next);
            const int extra = hash >= 0 && hash < bodyEnd ? surplusEndifs(body.mid(next, bodyEnd - next)) : 0;
            for (int endif = extra; endif > 0; --endif)
                out += QStringLiteral("\n#endif\n");
            p = end < 0 ? body.size() : end + 1;
        } else {
            out += QLatin1Char(')');
            if (body.at(next) == QLatin1Char(';')) {
                out += QLatin1Char(';');
                p = next + 1;
            } else {
                p = next;
            }
        }
    }
    return out;
}

// The top-level statements of text: a ";" at depth 0 ends one (without it), a "}" back to depth 0
// ends one (with it). A preprocessor line or a "//" comment where a statement would start is a
// statement of its own, so that it never takes the next declaration with it; a "/* */" comment
// there is dropped.
QStringList topLevelStatements(const QString &text)
{
    QStringList statements;
    int start = 0;
    int paren = 0;
    int brace = 0;
    bool blank = true;
    int i = 0;
    const int n = text.size();
    const auto lineEnd = [&](int from) {
        int end = from;
        while (true) {
            const int lf = text.indexOf(QLatin1Char('\n'), end);
            if (lf < 0)
                return n;
            if (text.midRef(end, lf - end).trimmed().endsWith(QLatin1Char('\\'))) {
                end = lf + 1;
                continue;
            }
            return lf;
        }
    };
    while (i < n) {
        const QChar c = text.at(i);
        if (blank && paren == 0 && brace == 0) {
            if (c == QLatin1Char('#') || text.midRef(i, 2) == QLatin1String("//")) {
                const int end = lineEnd(i);
                statements.append(text.mid(i, end - i));
                start = i = end;
                continue;
            }
            if (text.midRef(i, 2) == QLatin1String("/*")) {
                start = i = skipLiteralOrComment(text, i, n);
                continue;
            }
        }
        const int skipped = skipFrom(text, i, n);
        if (skipped != i) {
            blank = false;
            i = skipped;
            continue;
        }
        if (!c.isSpace())
            blank = false;
        if (c == QLatin1Char('(')) {
            ++paren;
        } else if (c == QLatin1Char(')')) {
            --paren;
        } else if (c == QLatin1Char('{')) {
            ++brace;
        } else if (c == QLatin1Char('}')) {
            if (--brace == 0 && paren == 0) {
                statements.append(text.mid(start, i + 1 - start));
                start = i + 1;
                blank = true;
            }
        } else if (c == QLatin1Char(';') && paren == 0 && brace == 0) {
            statements.append(text.mid(start, i - start));
            start = i + 1;
            blank = true;
        }
        ++i;
    }
    if (start < n)
        statements.append(text.mid(start));
    return statements;
}

bool startsWithAny(const QString &text, std::initializer_list<const char *> prefixes)
{
    for (const char *prefix : prefixes) {
        if (text.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// What every unit must define itself, token for token the same: templates, types with their
// member bodies, functions and variables of internal linkage, and constants (a const object
// at namespace scope has internal linkage; a pointer to const does not).
// A statement without its leading attributes ("[[noreturn]] inline ..."), which come before what
// tells its linkage.
QString withoutAttributes(const QString &statement)
{
    QString text = statement;
    while (text.startsWith(QLatin1String("[[")) && text.indexOf(QLatin1String("]]")) > 0)
        text = text.mid(text.indexOf(QLatin1String("]]")) + 2).trimmed();
    return text;
}

bool copiedWhole(const QString &text)
{
    const QString statement = withoutAttributes(text);
    if (startsWithAny(statement, {"template", "static ", "inline ", "constexpr "}))
        return true;
    if (startsWithAny(statement, {"struct ", "class ", "union ", "enum "}))
        return statement.contains(QLatin1Char('{'));
    if (statement.startsWith(QLatin1String("const "))) {
        const int assign = statement.indexOf(QLatin1String(" = "));
        return !(assign < 0 ? statement : statement.left(assign)).contains(QLatin1Char('*'));
    }
    return false;
}

// The runtime's own definitions of the value types, for a framework that lacks them: the
// templates and types of the "values" section, so every unit has the very same definition.
QString runtimeTypeDefinitions()
{
    QString error;
    QString block;
    for (const QString &statement : topLevelStatements(runtimeSection(QStringLiteral("values"), &error))) {
        const QString trimmed = statement.trimmed();
        if (trimmed.startsWith(QLatin1String("template")) || trimmed.startsWith(QLatin1String("struct ")))
            block += trimmed + QStringLiteral(";\n");
    }
    return block;
}

// What the main and controls units may rely on from any framework; each stands in only for a
// name the framework does not declare.
const QStringList &fallbackDeclarations()
{
    static const QStringList lines = {
        QStringLiteral("extern HINSTANCE g_hInstance;"),
        QStringLiteral("extern HWND g_hWndMain;"),
        QStringLiteral("extern DWORD g_mainThreadId;"),
        QStringLiteral("extern const wchar_t* g_ownerDrawLabelClassName;"),
        QStringLiteral("extern const wchar_t* g_tabPanelClassName;"),
        QStringLiteral("extern std::map<HWND, HBRUSH> g_windowBgBrushes;"),
        QStringLiteral("void NQ_InitGdiPlus();"),
        QStringLiteral("void NQ_ShutdownGdiPlus();"),
        QStringLiteral("void NQ_ContextMenu_DestroyAll();"),
        QStringLiteral("LRESULT CALLBACK WndProc(HWND, UINT, WPARAM, LPARAM);"),
        QStringLiteral("LRESULT CALLBACK ButtonSubclassProc(HWND, UINT, WPARAM, LPARAM);"),
        QStringLiteral("LRESULT CALLBACK GroupBoxSubclassProc(HWND, UINT, WPARAM, LPARAM);"),
        QStringLiteral("LRESULT CALLBACK SingleLineEditSubclassProc(HWND, UINT, WPARAM, LPARAM);"),
        QStringLiteral("void CreateControls(HWND);"),
        QStringLiteral("void NQ_RegisterOwnerDrawLabelClass();"),
        QStringLiteral("void NQ_RegisterTabPanelClass();"),
        QStringLiteral("void NQ_SetWindowIcon(HWND, const std::wstring&);"),
        QStringLiteral("void NQ_CenterWindow(HWND);"),
        QStringLiteral("void NQ_SetWindowBorderless(HWND, bool, bool);"),
        QStringLiteral("void NQ_Window_Register(const std::wstring&, HWND, HWND, bool);"),
        QStringLiteral("void On_MainWindow_Create();"),
        QStringLiteral("void NQ_SetText(HWND, const std::wstring&);"),
        QStringLiteral("std::wstring NQ_GetText(HWND);"),
        QStringLiteral("bool NQ_IsEnabled(HWND);"),
        QStringLiteral("bool NQ_SetEnabled(HWND, bool);"),
        QStringLiteral("bool NQ_IsChecked(HWND);"),
        QStringLiteral("void NQ_SetChecked(HWND, bool);"),
        QStringLiteral("intptr_t NQ_GetCheckState(HWND);"),
        QStringLiteral("void NQ_SetCheckState(HWND, int);"),
        QStringLiteral("bool NQ_IsCheckBoxThreeState(HWND);"),
        QStringLiteral("void NQ_SetCheckBoxThreeState(HWND, bool);"),
        QStringLiteral("void NQ_ListView_AddColumn(HWND, const std::wstring&, int width = 100, int fmtAlign = 0);"),
        QStringLiteral("HTREEITEM NQ_TreeView_AddRoot(HWND, const std::wstring&);"),
        QStringLiteral("HTREEITEM NQ_TreeView_AddChild(HWND, HTREEITEM, const std::wstring&);"),
        QStringLiteral("intptr_t NQ_GetItemCount(HWND);"),
        QStringLiteral("intptr_t NQ_Thread_Start(std::function<void()>);"),
        QStringLiteral("void NQ_Thread_JoinAll();"),
        QStringLiteral("std::wstring NQ_ToStr(const NQ_Any&);"),
        QStringLiteral("std::wstring NQ_AnyToString(const NQ_Any&);"),
        QStringLiteral("std::wstring NQ_GenerateUUID(bool withDash = true);"),
        QStringLiteral("void NQ_Print(const std::wstring&);"),
        QStringLiteral("void NQ_Print(const std::string&);"),
        QStringLiteral("extern BOOL g_nqDpiAware;"),
        QStringLiteral("int NQ_GetDpi(HWND);"),
        QStringLiteral("int NQ_ScaleX(HWND, int);"),
        QStringLiteral("int NQ_ScaleY(HWND, int);"),
        QStringLiteral("std::wstring NQ_SubStr(const std::wstring&, int, int = -1);"),
    };
    return lines;
}

// Declarations the main and controls units lean on for files and control set-up, appended at the
// very end, each only when its name is missing.
const QStringList &unitDeclarations()
{
    static const QStringList lines = {
        QStringLiteral("bool NQ_FileExists(const std::wstring&);"),
        QStringLiteral("std::wstring NQ_ReadFile(const std::wstring&, int encoding = 65001, bool preserveFormat = true, bool autoDetect = true);"),
        QStringLiteral("bool NQ_WriteFile(const std::wstring&, const std::wstring&, int encoding = 65001, int mode = 0);"),
        QStringLiteral("bool NQ_AppendFile(const std::wstring&, const std::wstring&, int encoding = 65001);"),
        QStringLiteral("bool NQ_DeleteFile(const std::wstring&);"),
        QStringLiteral("bool NQ_CopyFile(const std::wstring&, const std::wstring&, bool overwrite = true);"),
        QStringLiteral("long long NQ_FileSize(const std::wstring&);"),
        QStringLiteral("bool NQ_DirExists(const std::wstring&);"),
        QStringLiteral("bool NQ_CreateDir(const std::wstring&, bool recursive = true);"),
        QStringLiteral("std::wstring NQ_GetFileName(const std::wstring&, bool withExt = true);"),
        QStringLiteral("std::wstring NQ_GetDirPath(const std::wstring&);"),
        QStringLiteral("std::wstring NQ_ReadIni(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring& defaultValue = L\"\");"),
        QStringLiteral("void NQ_SetTooltip(HWND, const std::wstring&);"),
        QStringLiteral("void NQ_SetVisible(HWND, bool);"),
        QStringLiteral("void NQ_SetReadOnly(HWND, bool);"),
        QStringLiteral("intptr_t NQ_Tab_AddTab(HWND, const std::wstring&);"),
        QStringLiteral("HWND NQ_Tab_GetTabPanel(HWND, int index);"),
        QStringLiteral("void NQ_Tab_ResizePanels(HWND hwnd);"),
        QStringLiteral("HBITMAP NQ_LoadImageToBitmapScaled(const std::wstring& path, int width, int height);"),
    };
    return lines;
}

} // namespace

int skipLiteralOrComment(const QString &text, int position, int end)
{
    if (position >= end)
        return position;
    const QChar c = text.at(position);
    const QChar next = position + 1 < end ? text.at(position + 1) : QChar();
    int quoteAt = -1;
    if (c == QLatin1Char('L') && next == QLatin1Char('"'))
        quoteAt = position + 1;
    else if (c == QLatin1Char('"') || c == QLatin1Char('\''))
        quoteAt = position;
    if (quoteAt >= 0) {
        const QChar quote = text.at(quoteAt);
        for (int i = quoteAt + 1; i < end; ++i) {
            if (text.at(i) == QLatin1Char('\\'))
                ++i;
            else if (text.at(i) == quote)
                return i + 1;
        }
        return end;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
        const int lf = text.indexOf(QLatin1Char('\n'), position);
        return lf < 0 || lf >= end ? end : lf + 1;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        const int close = text.indexOf(QLatin1String("*/"), position + 2);
        return close < 0 || close + 2 > end ? end : close + 2;
    }
    return position;
}

int parenDepthBefore(const QString &text, int position)
{
    int depth = 0;
    int i = 0;
    const int end = qMin(position, text.size());
    while (i < end) {
        const int skipped = skipFrom(text, i, end);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        if (text.at(i) == QLatin1Char('('))
            ++depth;
        else if (text.at(i) == QLatin1Char(')'))
            --depth;
        ++i;
    }
    return depth;
}

int findNextParen(const QString &text, int start)
{
    int i = qMax(0, start);
    while (i < text.size()) {
        const int skipped = skipFrom(text, i, text.size());
        if (skipped != i) {
            // A literal left open runs to the end: no parenthesis after it counts.
            if (skipped >= text.size())
                return -1;
            i = skipped;
            continue;
        }
        if (text.at(i) == QLatin1Char('('))
            return i;
        ++i;
    }
    return -1;
}

namespace {

// Whether text has an "L" that a '"' follows with at least minimumBlanks blanks or line breaks
// between: all that normalizeWideLiterals changes starts so.
bool hasWideLiteral(const QString &text, int minimumBlanks)
{
    const int n = text.size();
    for (int at = text.indexOf(QLatin1Char('L')); at >= 0; at = text.indexOf(QLatin1Char('L'), at + 1)) {
        int after = at + 1;
        while (after < n && QStringLiteral(" \t\r\n").contains(text.at(after)))
            ++after;
        if (after - at - 1 >= minimumBlanks && after < n && text.at(after) == QLatin1Char('"'))
            return true;
    }
    return false;
}

} // namespace

QString normalizeWideLiterals(const QString &text)
{
    if (text.isEmpty() || !hasWideLiteral(text, 0))
        return text;
    static const QRegularExpression spaced(QStringLiteral("L[ \\t\\r\\n]+\""));
    QString out = text;
    if (hasWideLiteral(text, 1)) {
        out.replace(QStringLiteral("L\n\""), QStringLiteral("L\""));
        out.replace(QStringLiteral("L\r\n\""), QStringLiteral("L\""));
        out.replace(QStringLiteral("L\r\""), QStringLiteral("L\""));
        out.replace(spaced, QStringLiteral("L\""));
    }
    int from = 0;
    while ((from = out.indexOf(QLatin1String("L\""), from)) >= 0) {
        int i = from + 2;
        int close = -1;
        for (; i < out.size(); ++i) {
            if (out.at(i) == QLatin1Char('\\')) {
                ++i;
            } else if (out.at(i) == QLatin1Char('"')) {
                close = i;
                break;
            }
        }
        if (close < 0)
            break;
        for (int k = from + 2; k < close; ++k) {
            const QChar c = out.at(k);
            if (c == QLatin1Char('\\') && k + 1 < close
                && (out.at(k + 1) == QLatin1Char('\r') || out.at(k + 1) == QLatin1Char('\n'))) {
                out[k] = QLatin1Char(' ');
                out[k + 1] = QLatin1Char(' ');
                ++k;
            } else if (c == QLatin1Char('\\')) {
                ++k;
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                out[k] = QLatin1Char(' ');
            }
        }
        from = close + 1;
    }
    return out;
}

QString prototypeFromDefinition(const QString &text)
{
    const QString trimmed = text.trimmed();
    int i = 0;
    int depth = 0;
    while (i < trimmed.size()) {
        const int skipped = skipFrom(trimmed, i, trimmed.size());
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const QChar c = trimmed.at(i);
        if (c == QLatin1Char('{') && depth == 0)
            break;
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        ++i;
    }
    if (i >= trimmed.size())
        return trimmed;
    const QString head = trimmed.left(i).trimmed();
    const int open = head.indexOf(QLatin1Char('('));
    if (!head.contains(QLatin1String(" = ")) && open >= 0 && head.lastIndexOf(QLatin1Char(')')) > open
        && !head.startsWith(QLatin1String("template")))
        return head + QLatin1Char(';');
    return trimmed;
}

void emitTopLevelStatement(QString &out, const QString &statement)
{
    QString s = statement.trimmed();
    if (s.isEmpty())
        return;
    s = normalizeWideLiterals(s);
    if (s.startsWith(QLatin1Char('#')) || s.startsWith(QLatin1String("//")) || s == QLatin1String("}")
        || s == QLatin1String("};")) {
        out += s + QLatin1Char('\n');
        return;
    }
    if (copiedWhole(s)) {
        // A function body ends the definition; a type or a variable needs its ";".
        const bool function = s.endsWith(QLatin1Char('}')) && prototypeFromDefinition(s) != s;
        static const QRegularExpression templateType(QStringLiteral("^template\\s*<[^{]*>\\s*(struct|class|union)\\b"));
        const bool templateFunction = s.startsWith(QLatin1String("template")) && s.endsWith(QLatin1Char('}'))
                                      && !s.contains(templateType);
        out += s + (s.endsWith(QLatin1Char(';')) || function || templateFunction ? QStringLiteral("\n") : QStringLiteral(";\n"));
        return;
    }
    if (startsWithAny(s, {"typedef ", "struct ", "class ", "enum ", "namespace ", "using ", "extern "})) {
        out += s.endsWith(QLatin1Char(';')) ? s + QLatin1Char('\n') : s + QStringLiteral(";\n");
        return;
    }
    // A definition becomes its prototype; a body that closed a condition opened before the
    // function leaves its "#endif".
    QString declaration = definitionsToPrototypes(s).trimmed();
    QString endifs;
    while (declaration.endsWith(QLatin1String("#endif"))) {
        endifs += QStringLiteral("#endif\n");
        declaration.chop(6);
        declaration = declaration.trimmed();
    }
    if (declaration.endsWith(QLatin1Char(';')))
        declaration.chop(1);
    declaration = declaration.trimmed();
    const QString prototype = prototypeFromDefinition(declaration);
    if (prototype != declaration) {
        out += prototype + QLatin1Char('\n') + endifs;
        return;
    }
    const int assign = declaration.indexOf(QLatin1String(" = "));
    if (declaration.endsWith(QLatin1Char(')'))) {
        if (assign < 1 || declaration.left(assign).contains(QLatin1Char('('))) {
            out += declaration + QStringLiteral(";\n") + endifs;
            return;
        }
    }
    QString variable = assign >= 1 ? declaration.left(assign) : declaration;
    const int brace = variable.indexOf(QLatin1Char('{'));
    if (brace >= 1)
        variable = variable.left(brace);
    out += QStringLiteral("extern ") + variable.trimmed() + QStringLiteral(";\n") + endifs;
}

QString emptyStringLiterals(const QString &line)
{
    QString out;
    int i = 0;
    while (i < line.size()) {
        const QChar c = line.at(i);
        out += c;
        ++i;
        if (c != QLatin1Char('"'))
            continue;
        while (i < line.size() && line.at(i) != QLatin1Char('"')) {
            if (line.at(i) == QLatin1Char('\\'))
                ++i;
            ++i;
        }
        if (i < line.size()) {
            out += QLatin1Char('"');
            ++i;
        }
    }
    return out;
}

namespace {

bool isBlank(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f' || u == '\v';
}

// Every word of a text, and the words followed by "(" (blanks between allowed): read once, so
// that checking many names against a long header costs no search each.
struct Words
{
    QSet<QString> all;
    QSet<QString> called;
};

// A set holds its own copy of a word; the lookup before it reads the word in place, since most
// words of a text recur.
void insertWord(QSet<QString> &set, const QString &word)
{
    if (!set.contains(word))
        set.insert(QString(word.constData(), word.size()));
}

// The words of text, or only those of them in wanted when it is given.
Words wordsOf(const QString &text, const QSet<QString> *wanted = nullptr)
{
    Words words;
    const QChar *const data = text.constData();
    const int n = text.size();
    forEachWord(text, 0, [&](int start, int end) {
        const QString word = QString::fromRawData(data + start, end - start);
        if (wanted && !wanted->contains(word))
            return true;
        insertWord(words.all, word);
        int after = end;
        while (after < n && isBlank(data[after]))
            ++after;
        if (after < n && data[after] == QLatin1Char('('))
            insertWord(words.called, word);
        return true;
    });
    return words;
}

// The identifier of a declaration line that names a function: the first word (without leading
// digits) that a "(" follows, blanks between allowed; empty when none.
QString calledName(const QString &line)
{
    QString name;
    forEachWord(line, 0, [&](int start, int end) {
        while (start < end && line.at(start).isDigit())
            ++start;
        int after = end;
        while (after < line.size() && isBlank(line.at(after)))
            ++after;
        if (start < end && after < line.size() && line.at(after) == QLatin1Char('('))
            name = line.mid(start, end - start);
        return name.isEmpty();
    });
    return name;
}

// Whether text has word, not as the end of a longer word, with next after it (blanks between
// allowed).
bool wordFollowedBy(const QString &text, const QString &word, QChar next)
{
    const int n = text.size();
    for (int at = text.indexOf(word); at >= 0 && !word.isEmpty(); at = text.indexOf(word, at + 1)) {
        if (at > 0 && isWordCharacter(text.at(at - 1)) && isWordCharacter(word.at(0)))
            continue;
        int after = at + word.size();
        while (after < n && isBlank(text.at(after)))
            ++after;
        if (after < n && text.at(after) == next)
            return true;
    }
    return false;
}

// The identifier before the ";" that ends a declaration line (blanks around it allowed), without
// leading digits; empty when none.
QString variableBeforeSemicolon(const QString &line)
{
    int end = line.size();
    while (end > 0 && isBlank(line.at(end - 1)))
        --end;
    if (end == 0 || line.at(end - 1) != QLatin1Char(';'))
        return QString();
    --end;
    while (end > 0 && isBlank(line.at(end - 1)))
        --end;
    int start = end;
    while (start > 0 && isWordCharacter(line.at(start - 1)))
        --start;
    while (start < end && line.at(start).isDigit())
        ++start;
    return line.mid(start, end - start);
}

} // namespace

bool declaresFunction(const QString &text, const QString &name)
{
    return wordFollowedBy(text, name, QLatin1Char('('));
}

void appendMissingDeclarations(QString &out, const QStringList &lines)
{
    // A line declares a function when a word of it is called, unless it is an extern variable.
    struct Declared
    {
        QString name;
        bool function;
    };
    QVector<Declared> declared;
    declared.reserve(lines.size());
    QSet<QString> names;
    for (const QString &line : lines) {
        QString name = calledName(line);
        const bool function = !name.isEmpty() && !line.startsWith(QLatin1String("extern "));
        if (!function)
            name = variableBeforeSemicolon(line);
        declared.append({name, function});
        names.insert(name);
    }
    // Overloads of one block all go in: only what was there before counts as declared.
    const Words before = wordsOf(out, &names);
    for (int i = 0; i < lines.size(); ++i) {
        const Declared &line = declared.at(i);
        if (line.name.isEmpty())
            continue;
        if (!(line.function ? before.called : before.all).contains(line.name))
            out += lines.at(i) + QLatin1Char('\n');
    }
}

namespace {

// The leading lines of text (preprocessor, comments, using-directives) as they are, then what the
// header says of each top-level statement after them, but those leftOut names.
QString declarationsOf(const QString &text, const QStringList &statements, int bodyStart, const QSet<int> &leftOut)
{
    QString r = text.left(bodyStart);
    if (!r.isEmpty() && !r.endsWith(QLatin1Char('\n')))
        r += QLatin1Char('\n');
    for (int i = 0; i < statements.size(); ++i) {
        if (!leftOut.contains(i))
            emitTopLevelStatement(r, statements.at(i));
    }
    return r;
}

// Where the statements of a framework text start: after its leading preprocessor, comment,
// blank and using lines.
int leadingLinesEnd(const QString &text)
{
    int bodyStart = 0;
    while (bodyStart < text.size()) {
        int end = text.indexOf(QLatin1Char('\n'), bodyStart);
        end = end < 0 ? text.size() : end + 1;
        const QStringRef trimmed = text.midRef(bodyStart, end - bodyStart).trimmed();
        if (!(trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1String("//"))
              || trimmed.startsWith(QLatin1String("using "))))
            break;
        bodyStart = end;
    }
    return bodyStart;
}

// The text without what lies between angle brackets (template arguments), whose "(" and "="
// (std::function<void()>, default template arguments) are not the declaration's own.
QString withoutTemplateArguments(const QString &text)
{
    QString out;
    int angle = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('<'))
            ++angle;
        else if (c == QLatin1Char('>') && angle > 0)
            --angle;
        else if (angle == 0)
            out += c;
    }
    return out;
}

// The name a statement copied whole into every unit declares: the identifier before the first "("
// of a function, after the keyword of a type, before the initialiser of a variable; empty when
// there is none to be found.
QString declaredName(const QString &statement)
{
    static const QRegularExpression type(QStringLiteral("\\b(?:struct|class|union|enum)\\s+([A-Za-z_][A-Za-z0-9_]*)"));
    static const QRegularExpression function(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*)\\s*\\("));
    static const QRegularExpression variable(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*)\\s*(?:\\[[^\\]]*\\]\\s*)*(?:=|\\{|;|$)"));
    const int brace = statement.indexOf(QLatin1Char('{'));
    const QString head = withoutTemplateArguments(brace < 0 ? statement : statement.left(brace));
    QRegularExpressionMatch match = type.match(head);
    if (match.hasMatch() && !head.contains(QLatin1Char('(')))
        return match.captured(1);
    const int assign = head.indexOf(QLatin1Char('='));
    const QString beforeAssign = assign < 0 ? head : head.left(assign);
    match = function.match(beforeAssign);
    if (match.hasMatch())
        return match.captured(1);
    match = variable.match(beforeAssign.trimmed() + QLatin1Char(';'));
    return match.hasMatch() ? match.captured(1) : QString();
}

// Internal state: a namespace-scope static variable that is not a constant, or a static function
// that keeps a static local.
bool holdsState(const QString &text)
{
    const QString statement = withoutAttributes(text);
    if (!statement.startsWith(QLatin1String("static ")))
        return false;
    const bool function = statement.endsWith(QLatin1Char('}')) && prototypeFromDefinition(statement) != statement;
    if (function) {
        static const QRegularExpression staticLocal(QStringLiteral("[{;]\\s*static\\s"));
        return statement.mid(statement.indexOf(QLatin1Char('{'))).contains(staticLocal);
    }
    return !statement.startsWith(QLatin1String("static const ")) && !statement.startsWith(QLatin1String("static constexpr "));
}

} // namespace

namespace {

// What the cut of a runtime part depends on in the runtime alone: whether it can be cut, the
// names of its state (and of what reaches it), and the header of the rest.
struct RuntimeAnalysis
{
    bool possible = false;
    QSet<QString> stateful;
    QString header;
};

// Whether text has the word "namespace" that a "{" follows, blanks between allowed.
bool hasAnonymousNamespace(const QString &text)
{
    return wordFollowedBy(text, QStringLiteral("namespace"), QLatin1Char('{'));
}

RuntimeAnalysis analyseRuntime(const QString &runtimePart)
{
    RuntimeAnalysis analysis;
    QString text = runtimePart;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (hasAnonymousNamespace(text))
        return analysis;
    const int bodyStart = leadingLinesEnd(text);
    const QStringList statements = topLevelStatements(text.mid(bodyStart));

    // What a unit gets a copy of: the statements copied whole. Those that hold state, and those
    // that reach it, would be a second copy of that state in the user's unit.
    QList<int> copied;
    QList<QSet<QString>> uses;
    QSet<QString> &stateful = analysis.stateful;
    QSet<int> leftOut;
    for (int i = 0; i < statements.size(); ++i) {
        const QString s = statements.at(i).trimmed();
        if (s.startsWith(QLatin1Char('#')) || s.startsWith(QLatin1String("//")) || !copiedWhole(s))
            continue;
        copied.append(i);
        uses.append(wordsOf(s).all);
        if (holdsState(s)) {
            const QString name = declaredName(s);
            if (name.isEmpty())
                return RuntimeAnalysis();
            stateful.insert(name);
            leftOut.insert(i);
        }
    }
    for (bool grown = true; grown;) {
        grown = false;
        for (int k = 0; k < copied.size(); ++k) {
            if (leftOut.contains(copied.at(k)) || !uses.at(k).intersects(stateful))
                continue;
            const QString name = declaredName(statements.at(copied.at(k)).trimmed());
            if (name.isEmpty())
                return RuntimeAnalysis();
            stateful.insert(name);
            leftOut.insert(copied.at(k));
            grown = true;
        }
    }
    analysis.possible = true;
    analysis.header = declarationsOf(text, statements, bodyStart, leftOut);
    balanceConditionals(analysis.header);
    return analysis;
}

} // namespace

RuntimeUnitCut runtimeUnitHeader(const QString &runtimePart, const QString &userPart)
{
    // The runtime part is the same from one build of a program to the next (the environment
    // builds in one process): the analyses of the last few parts seen are kept, since one build
    // cuts three parts.
    struct Kept
    {
        uint hash;
        QString text;
        RuntimeAnalysis analysis;
    };
    static QMutex lock;
    static QList<Kept> kept;
    const uint hash = qHash(runtimePart);
    RuntimeAnalysis analysis;
    bool found = false;
    {
        QMutexLocker locker(&lock);
        for (int i = 0; i < kept.size() && !found; ++i) {
            if (kept.at(i).hash == hash && kept.at(i).text == runtimePart) {
                analysis = kept.at(i).analysis;
                kept.move(i, 0);
                found = true;
            }
        }
    }
    if (!found) {
        analysis = analyseRuntime(runtimePart);
        QMutexLocker locker(&lock);
        kept.prepend({hash, runtimePart, analysis});
        while (kept.size() > 4)
            kept.removeLast();
    }
    RuntimeUnitCut cut;
    if (!analysis.possible || mentionsAny(userPart, analysis.stateful))
        return cut;
    cut.possible = true;
    cut.header = analysis.header;
    return cut;
}

namespace {

// The end of the line at from, its backslash continuations included.
int directiveEnd(const QString &text, int from)
{
    int end = from;
    while (true) {
        const int lf = text.indexOf(QLatin1Char('\n'), end);
        if (lf < 0)
            return text.size();
        if (!text.midRef(end, lf - end).trimmed().endsWith(QLatin1Char('\\')))
            return lf;
        end = lf + 1;
    }
}

// The index of the first c in text at bracket depth 0, -1 when none.
int topLevelIndexOf(const QString &text, QChar c)
{
    int depth = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar at = text.at(i);
        if (depth == 0 && at == c)
            return i;
        if (at == QLatin1Char('(') || at == QLatin1Char('['))
            ++depth;
        else if (at == QLatin1Char(')') || at == QLatin1Char(']'))
            --depth;
    }
    return -1;
}

// Whether a definition whose head (the text before its first "{") is head goes on to a ";" after
// its closing brace: a type, or a variable with a braced initialiser.
bool bodyNeedsSemicolon(const QString &head)
{
    const QString plain = withoutTemplateArguments(head);
    if (topLevelIndexOf(plain, QLatin1Char('=')) >= 0)
        return true;
    if (plain.contains(QLatin1Char('(')))
        return false;
    const QSet<QString> words = wordsOf(plain).all;
    for (const char *keyword : {"struct", "class", "union", "enum"}) {
        if (words.contains(QLatin1String(keyword)))
            return true;
    }
    return false;
}

// The header's top-level declarations, each whole with its ";": a function body ends one, a
// type's or an initialiser's closing brace does not. A preprocessor line is one of its own; a
// comment between declarations is dropped.
QStringList wholeDeclarations(const QString &text)
{
    QStringList out;
    const int n = text.size();
    int start = -1;
    int bodyStart = -1;
    int paren = 0;
    int brace = 0;
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (start < 0) {
            if (isBlank(c)) {
                ++i;
                continue;
            }
            if (c == QLatin1Char('#')) {
                const int end = directiveEnd(text, i);
                out.append(text.mid(i, end - i));
                i = end;
                continue;
            }
            if (text.midRef(i, 2) == QLatin1String("//") || text.midRef(i, 2) == QLatin1String("/*")) {
                i = skipLiteralOrComment(text, i, n);
                continue;
            }
            start = i;
            bodyStart = -1;
        }
        const int skipped = skipFrom(text, i, n);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        if (c == QLatin1Char('(')) {
            ++paren;
        } else if (c == QLatin1Char(')')) {
            --paren;
        } else if (c == QLatin1Char('{')) {
            if (brace++ == 0 && paren == 0 && bodyStart < 0)
                bodyStart = i;
        } else if (c == QLatin1Char('}')) {
            if (--brace == 0 && paren == 0 && !bodyNeedsSemicolon(text.mid(start, bodyStart - start))) {
                out.append(text.mid(start, i + 1 - start));
                start = -1;
            }
        } else if (c == QLatin1Char(';') && paren == 0 && brace == 0) {
            out.append(text.mid(start, i + 1 - start));
            start = -1;
        }
        ++i;
    }
    if (start >= 0)
        out.append(text.mid(start));
    return out;
}

bool isIdentifier(const QString &word)
{
    if (word.isEmpty() || word.at(0).isDigit())
        return false;
    for (const QChar c : word) {
        if (!isWordCharacter(c))
            return false;
    }
    return true;
}

// The identifier that ends text (blanks after it allowed), and the class it is qualified by
// ("NQ_Any::text" gives text and NQ_Any).
QStringList trailingName(const QString &text)
{
    int end = text.size();
    while (end > 0 && isBlank(text.at(end - 1)))
        --end;
    int begin = end;
    while (begin > 0 && isWordCharacter(text.at(begin - 1)))
        --begin;
    const QString name = text.mid(begin, end - begin);
    if (!isIdentifier(name))
        return {};
    QStringList names{name};
    if (begin >= 2 && text.midRef(begin - 2, 2) == QLatin1String("::"))
        names += trailingName(text.left(begin - 2));
    return names;
}

// The name of the variable a head declares, up to its initialiser: array bounds go.
QStringList variableName(QString head)
{
    while (head.trimmed().endsWith(QLatin1Char(']')))
        head = head.left(head.lastIndexOf(QLatin1Char('[')));
    return trailingName(head);
}

// The name of a plain function's prototype ("type name(parameters);", "const" or "noexcept"
// after them): a runtime declares a thousand functions, and a unit that names none of them need
// not read them. Empty for anything else: a variable, a type, a pointer to a function, a
// template, a qualified or an operator's name, a linkage, friend or type word, or a head with
// words after its parameters.
QStringList prototypeNames(const QString &declaration)
{
    QString s = withoutTemplateArguments(declaration);
    if (!s.endsWith(QLatin1Char(';')) || s.startsWith(QLatin1String("template")))
        return {};
    s.chop(1);
    const int open = topLevelIndexOf(s, QLatin1Char('('));
    if (open <= 0)
        return {};
    const int close = matchingClose(s, open, QLatin1Char('('), QLatin1Char(')'));
    if (close < 0)
        return {};
    static const QSet<QString> after{QStringLiteral("const"), QStringLiteral("noexcept")};
    bool plainTail = true;
    const QString tail = s.mid(close + 1);
    forEachWord(tail, 0, [&](int start, int end) {
        plainTail = after.contains(tail.mid(start, end - start));
        return plainTail;
    });
    for (const QChar c : tail) {
        if (!isBlank(c) && !isWordCharacter(c))
            plainTail = false;
    }
    if (!plainTail)
        return {};
    static const QSet<QString> refused{
        QStringLiteral("operator"), QStringLiteral("typedef"), QStringLiteral("using"), QStringLiteral("extern"),
        QStringLiteral("friend"), QStringLiteral("namespace"), QStringLiteral("enum"), QStringLiteral("struct"),
        QStringLiteral("class"), QStringLiteral("union"), QStringLiteral("static_assert"), QStringLiteral("decltype"),
        QStringLiteral("__declspec"), QStringLiteral("__attribute__"), QStringLiteral("alignas"), QStringLiteral("sizeof")};
    const QString head = s.left(open);
    bool refusedWord = false;
    forEachWord(head, 0, [&](int start, int end) {
        refusedWord = refused.contains(head.mid(start, end - start));
        return !refusedWord;
    });
    if (refusedWord)
        return {};
    const QStringList names = trailingName(head);
    static const QSet<QString> typeWords{QStringLiteral("void"), QStringLiteral("int"), QStringLiteral("char"),
                                         QStringLiteral("bool"), QStringLiteral("short"), QStringLiteral("long"),
                                         QStringLiteral("float"), QStringLiteral("double"), QStringLiteral("unsigned"),
                                         QStringLiteral("signed"), QStringLiteral("auto"), QStringLiteral("const"),
                                         QStringLiteral("volatile")};
    // A name qualified by a class, or a word that is no name (a pointer to a function's type).
    if (names.size() != 1 || typeWords.contains(names.first()))
        return {};
    return names;
}

// The "(" that opens the parameters of a function's head: the first at the top level that does
// not belong to a word taking parentheses of its own, as "decltype(auto)" before the name does.
int parameterListOpen(const QString &head)
{
    static const QSet<QString> ownParentheses{QStringLiteral("decltype"), QStringLiteral("alignas"),
                                              QStringLiteral("__attribute__"), QStringLiteral("__declspec")};
    int from = 0;
    while (from < head.size()) {
        const int found = topLevelIndexOf(head.mid(from), QLatin1Char('('));
        if (found < 0)
            return -1;
        const int open = from + found;
        const QStringList before = trailingName(head.left(open));
        if (before.isEmpty() || !ownParentheses.contains(before.first()))
            return open;
        const int close = matchingClose(head, open, QLatin1Char('('), QLatin1Char(')'));
        if (close < 0)
            return -1;
        from = close + 1;
    }
    return -1;
}

// The names under which a unit reaches a definition (a declaration with a body, or a variable of
// internal linkage) or a function's prototype; empty when it must stay whatever the unit says:
// any other declaration (cheap, and what the kept ones may name), a preprocessor line, an
// operator, an explicit specialisation, a namespace or linkage block, an enumeration (its
// enumerators are its names) and any head not understood.
QStringList definitionNames(const QString &declaration)
{
    QString s = withoutAttributes(declaration.trimmed());
    if (s.startsWith(QLatin1Char('#')))
        return {};
    if (!s.contains(QLatin1Char('{'))) {
        // A plain variable's extern declaration ("extern HWND name;"): a window's controls each
        // have one, and a unit that names none of them need not change with them.
        static const QRegularExpression externVariable(QStringLiteral("^extern\\s+[A-Za-z_][\\w: *&]*[\\s*&]([A-Za-z_]\\w*)\\s*;$"));
        const QRegularExpressionMatch external =
            s.startsWith(QLatin1String("extern ")) ? externVariable.match(withoutTemplateArguments(s)) : QRegularExpressionMatch();
        if (external.hasMatch())
            return {external.captured(1)};
        // A variable of internal linkage is a definition too: its constructor and destructor
        // instantiate what its type needs.
        if (!s.startsWith(QLatin1String("static ")))
            return prototypeNames(s);
        QString head = withoutTemplateArguments(s);
        if (head.endsWith(QLatin1Char(';')))
            head.chop(1);
        const int assign = topLevelIndexOf(head, QLatin1Char('='));
        if (assign >= 0)
            head = head.left(assign);
        if (head.contains(QLatin1Char('(')) || head.contains(QLatin1Char(',')))
            return {};
        return variableName(head);
    }
    if (s.startsWith(QLatin1String("template"))) {
        const int open = s.indexOf(QLatin1Char('<'));
        if (open < 0)
            return {};
        const int close = matchingClose(s, open, QLatin1Char('<'), QLatin1Char('>'));
        if (close < 0 || s.midRef(open + 1, close - open - 1).trimmed().isEmpty())
            return {};
        s = s.mid(close + 1).trimmed();
    }
    const QString head = withoutTemplateArguments(s.left(s.indexOf(QLatin1Char('{'))));
    const Words words = wordsOf(head);
    for (const char *word : {"operator", "namespace", "extern", "enum", "typedef", "using"}) {
        if (words.all.contains(QLatin1String(word)))
            return {};
    }
    if (!head.contains(QLatin1Char('('))) {
        static const QRegularExpression type(QStringLiteral("\\b(?:struct|class|union)\\s+([A-Za-z_][A-Za-z0-9_]*)"));
        const QRegularExpressionMatch match = type.match(head);
        if (match.hasMatch())
            return {match.captured(1)};
    }
    const int assign = topLevelIndexOf(head, QLatin1Char('='));
    if (assign >= 0)
        return variableName(head.left(assign));
    const int open = parameterListOpen(head);
    return open > 0 ? trailingName(head.left(open)) : QStringList();
}

} // namespace

QString reachedDeclarations(const QString &header, const QString &unitText)
{
    return reachedDeclarations(header, QStringList{unitText});
}

QString reachedDeclarations(const QString &header, const QStringList &unitTexts)
{
    const QStringList declarations = wholeDeclarations(header);
    QVector<bool> kept(declarations.size(), false);
    QHash<QString, QList<int>> byName;
    for (int i = 0; i < declarations.size(); ++i) {
        const QStringList names = definitionNames(declarations.at(i));
        if (names.isEmpty())
            kept[i] = true;
        for (const QString &name : names)
            byName[name].append(i);
    }
    // Only the names of definitions matter among the words reached: each is noted once, the first
    // time a word of a unit or of a kept declaration names it.
    QSet<QString> reached;
    QStringList pending;
    const auto reach = [&](const QString &text) {
        forEachWord(text, 0, [&](int start, int end) {
            const QString word = QString::fromRawData(text.constData() + start, end - start);
            if (byName.contains(word) && !reached.contains(word)) {
                const QString copy(word.constData(), word.size());
                reached.insert(copy);
                pending.append(copy);
            }
            return true;
        });
    };
    // The texts are read as one: a word that runs from the end of one into the next is one word.
    QString joined;
    for (const QString &text : unitTexts) {
        if (text.isEmpty())
            continue;
        if (!joined.isEmpty() && !(isWordCharacter(joined.back()) && isWordCharacter(text.front()))) {
            reach(joined);
            joined.clear();
        }
        joined += text;
    }
    reach(joined);
    for (int i = 0; i < declarations.size(); ++i) {
        if (kept.at(i))
            reach(declarations.at(i));
    }
    while (!pending.isEmpty()) {
        const QString word = pending.takeLast();
        for (const int i : byName.value(word)) {
            if (kept.at(i))
                continue;
            kept[i] = true;
            reach(declarations.at(i));
        }
    }
    QString out;
    out.reserve(header.size());
    for (int i = 0; i < declarations.size(); ++i) {
        if (kept.at(i))
            out += declarations.at(i).trimmed() + QLatin1Char('\n');
    }
    return out;
}

QString buildFrameworkDeclHeader(const QString &frameworkText)
{
    QString text = frameworkText;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QString r = QStringLiteral("#include <string>\n#include <vector>\n#include <map>\n#include <functional>\n"
                               "#include <ctime>\nusing namespace std;\n\n");
    // The header grows to much of the framework's size: room made once is not copied at
    // each doubling.
    r.reserve(text.size() + 16384);

    // Leading lines: preprocessor, comments and using-directives, as they are.
    const int bodyStart = leadingLinesEnd(text);
    r += text.left(bodyStart);
    if (!r.endsWith(QLatin1Char('\n')))
        r += QLatin1Char('\n');
    if (!r.contains(QLatin1String("using namespace std")))
        r += QStringLiteral("\nusing namespace std;\n");
    for (const char *header : {"string", "vector", "functional"}) {
        if (!r.contains(QStringLiteral("<%1>").arg(QLatin1String(header))))
            r += QStringLiteral("#include <%1>\n").arg(QLatin1String(header));
    }

    for (const QString &statement : topLevelStatements(text.mid(bodyStart)))
        emitTopLevelStatement(r, statement);
    balanceConditionals(r);

    static const QRegularExpression handleVariable(
        QStringLiteral("^HWND\\s+(hwnd_[A-Za-z0-9_]+)\\s*(?:=\\s*(?:NULL|nullptr)\\s*)?;\\s*$"));
    static const QRegularExpression windowHandle(
        QStringLiteral("^HWND\\s+(g_hWnd_[A-Za-z0-9_]+)\\s*=\\s*(?:NULL|nullptr)\\s*;\\s*$"));
    const auto appendAbsent = [&r](const QString &line) {
        if (!r.contains(line))
            r += line + QLatin1Char('\n');
    };
    // Only lines that start so can add anything below.
    QVector<QStringRef> candidates;
    forEachLine(text, [&](const QStringRef &line) {
        const QStringRef trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("#define IDC_CTRL_")) || trimmed.startsWith(QLatin1String("HWND"))
            || trimmed.startsWith(QLatin1String("static HWND hwnd_")) || trimmed.startsWith(QLatin1String("void CreateWindow_")))
            candidates.append(trimmed);
    });
    for (const QStringRef &candidate : qAsConst(candidates)) {
        const QString trimmed = candidate.toString();
        if (trimmed.startsWith(QLatin1String("#define IDC_CTRL_"))) {
            appendAbsent(trimmed);
        } else if ((trimmed.startsWith(QLatin1String("HWND hwnd_")) || trimmed.startsWith(QLatin1String("static HWND hwnd_")))
                   && trimmed.contains(QLatin1Char(';'))) {
            QString declaration = trimmed;
            if (declaration.startsWith(QLatin1String("static ")))
                declaration.remove(0, 7);
            const int assign = declaration.indexOf(QLatin1String(" = "));
            if (assign >= 0)
                declaration = declaration.left(assign);
            if (declaration.endsWith(QLatin1Char(';')))
                declaration.chop(1);
            // A handle function is not a variable.
            if (!declaration.contains(QLatin1Char('(')))
                appendAbsent(QStringLiteral("extern ") + declaration.trimmed() + QLatin1Char(';'));
        } else if (trimmed.startsWith(QLatin1String("void CreateWindow_")) && trimmed.indexOf(QLatin1Char('(')) >= 1
                   && !declaresFunction(r, trimmed.left(trimmed.indexOf(QLatin1Char('('))).mid(5).trimmed())) {
            appendAbsent(trimmed.left(trimmed.indexOf(QLatin1Char('('))) + QStringLiteral("();"));
        }
    }
    for (const QStringRef &candidate : qAsConst(candidates)) {
        if (!candidate.startsWith(QLatin1String("HWND")))
            continue;
        const QString trimmed = candidate.toString();
        QRegularExpressionMatch match = handleVariable.match(trimmed);
        if (!match.hasMatch())
            match = windowHandle.match(trimmed);
        if (match.hasMatch())
            appendAbsent(QStringLiteral("extern HWND %1;").arg(match.captured(1)));
    }

    r += QStringLiteral("\n// ----- 运行时符号声明（后备） -----\n");
    if (!r.contains(QLatin1String("struct NQ_Any {"))) {
        r += QStringLiteral("#include <cstdint>\n// __NQ_EMBEDDED_RUNTIME_TYPES_BEGIN__\n") + runtimeTypeDefinitions()
             + QStringLiteral("// __NQ_EMBEDDED_RUNTIME_TYPES_END__\n");
    }
    appendMissingDeclarations(r, fallbackDeclarations());

    // Quoted words of comment lines go; code keeps its literals, so every unit sees the same
    // default arguments and the same bodies.
    QString rebuilt;
    rebuilt.reserve(r.size() + 4096);
    bool inTypes = false;
    bool first = true;
    forEachLine(r, [&](const QStringRef &line) {
        if (!first)
            rebuilt += QLatin1Char('\n');
        first = false;
        const QStringRef trimmed = line.trimmed();
        bool comment = false;
        if (trimmed.startsWith(QLatin1String("// __NQ_EMBEDDED_RUNTIME_TYPES_BEGIN__")))
            inTypes = true;
        else if (trimmed.startsWith(QLatin1String("// __NQ_EMBEDDED_RUNTIME_TYPES_END__")))
            inTypes = false;
        else
            comment = !inTypes && trimmed.startsWith(QLatin1String("//")) && line.contains(QLatin1Char('"'));
        if (comment)
            rebuilt += emptyStringLiterals(line.toString());
        else
            rebuilt += line;
    });
    r = rebuilt;

    r += QStringLiteral("\n// ----- 文件与目录 API（framework TU 实现，供 main.cpp 链接） -----\n");
    appendMissingDeclarations(r, unitDeclarations());
    balanceConditionals(r);
    return r;
}
