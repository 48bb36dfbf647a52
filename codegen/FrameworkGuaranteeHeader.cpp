/*
 * Completes the declaration header shared by the units of a split build, by scanning program text
 * line by line and word by word and appending the declarations still absent.
 * completeFrameworkDeclHeader starts from the text of buildFrameworkDeclHeader and passes one
 * HeaderBody over it through the append steps, so that the index of words is built once and each
 * step sees what the earlier ones added. The QString overloads wrap a single step in a HeaderBody
 * of its own. Clean-up steps that delete text run last, on the plain string, because the index
 * holds only while the text grows. Two further functions build smaller blocks without that index:
 * the control declarations of a program, and the fallback externs of the main unit.
 */
#include "FrameworkGuaranteeHeader.h"

#include "FrameworkDeclHeader.h"
#include "TextLines.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// A byte-order mark is no white space to trimmed(), so with it in place a "#define" or "HWND" on
// the very first line would fail the startsWith tests of the callers.
QString withoutMark(const QString &text)
{
    return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
}

// The test looks for the text anywhere in d, not for a line of its own: a declaration that stands
// inside a longer line counts as present.
void appendAbsent(QString &d, const QString &line)
{
    if (!d.contains(line))
        d += line + QLatin1Char('\n');
}

// A header body being completed, and where each word of it starts: whether the body holds a line
// already is asked hundreds of times of some 100 KB of text, and the places of one word of the
// line answer it without reading the rest. The body only grows while it is asked; what was
// appended to the text since the last question is read before the next.
class HeaderBody
{
public:
    // Keeps a reference, so the string must outlive this object. Nothing is read here; the first
    // contains(const QString &) indexes the whole text.
    explicit HeaderBody(QString &text) : m_text(text) {}

    // For callees that take a plain QString. They may append, which the next question picks up,
    // but must not remove or insert earlier text: the stored word starts would then point at the
    // wrong places.
    QString &text() { return m_text; }
    HeaderBody &operator+=(const QString &more)
    {
        m_text += more;
        return *this;
    }
    // A plain scan of the whole text that neither uses nor updates the index; it serves the few
    // fixed markers, asked once each.
    bool contains(QLatin1String needle) { return m_text.contains(needle); }
    bool contains(const QString &needle);

private:
    void readNewText();

    QString &m_text;
    // The length of the text already indexed. Word starts below it are in m_wordStarts; the text
    // from here on is read by the next readNewText.
    int m_read = 0;
    QHash<uint, QVector<int>> m_wordStarts;  // by the hash of the word: a collision only costs a look
};

// Indexes only what was appended since the last call. When the old end fell inside a word, say
// "hwnd_a" since grown to "hwnd_ab", reading goes back to the start of that word and files it
// under its full spelling. The entry of the shorter word stays, which does no harm because
// contains compares the real text.
void HeaderBody::readNewText()
{
    const int n = m_text.size();
    int i = m_read;
    // A word cut by the last question's end is read again whole.
    while (i > 0 && i < n && isWordCharacter(m_text.at(i)) && isWordCharacter(m_text.at(i - 1)))
        --i;
    // Words are hashed as views into the string, without copying them; this relies on the text not
    // changing during the walk.
    const QChar *const data = m_text.constData();
    forEachWord(m_text, i, [&](int start, int end) {
        m_wordStarts[qHash(QStringView(data + start, end - start))].append(start);
        return true;
    });
    m_read = n;
}

// Answers like a plain substring search, but compares only at promising places. For "extern HWND
// hwnd_ok;" the words HWND (offset 7) and hwnd_ok (offset 12) qualify; if hwnd_ok has the fewest
// places and one is 112, the text is compared from 100.
bool HeaderBody::contains(const QString &needle)
{
    // A word with another character on each side in the needle is a whole word where the needle
    // stands in the text: the word's places with the fewest starts are the only ones to look at.
    readNewText();
    const QVector<int> *fewest = nullptr;
    int offset = 0;
    const int n = needle.size();
    bool absent = false;
    forEachWord(needle, 0, [&](int start, int end) {
        // A word at either edge of the needle may be only part of a word in the text: "x = 1" also
        // stands in "max = 1". Its places in the index would therefore prove nothing.
        if (start == 0 || end == n)
            return true;
        const auto found = m_wordStarts.constFind(qHash(QStringView(needle.constData() + start, end - start)));
        // One inner word that the text lacks settles the question, so returning false from the
        // callback ends the walk early.
        absent = found == m_wordStarts.constEnd();
        if (!absent && (!fewest || found->size() < fewest->size())) {
            fewest = &*found;
            offset = start;
        }
        return !absent;
    });
    if (absent)
        return false;
    // Without an inner word, as in a needle of one or two words with nothing around them, the
    // index cannot help and the full scan decides.
    if (!fewest)
        return m_text.contains(needle);
    for (const int start : *fewest) {
        const int at = start - offset;
        // The word may stand nearer to the start or the end of the text than the needle needs, so
        // both bounds are checked before the comparison. The comparison also weeds out hash
        // collisions.
        if (at >= 0 && at + n <= m_text.size() && m_text.midRef(at, n) == needle)
            return true;
    }
    return false;
}

void appendAbsent(HeaderBody &d, const QString &line)
{
    if (!d.contains(line))
        d += line + QLatin1Char('\n');
}

// The extern declaration of a handle-variable line ("HWND hwnd_x = NULL;"), else empty.
QString handleExtern(const QStringRef &line)
{
    if (!line.startsWith(QLatin1String("HWND ")))
        return QString();
    const QString trimmed = line.toString();
    const int semicolon = trimmed.indexOf(QLatin1Char(';'));
    if (semicolon < 0)
        return QString();
    const int paren = trimmed.indexOf(QLatin1Char('('));
    // A parenthesis before the semicolon means a function prototype or an initialiser that calls
    // something; neither is taken as a plain handle variable.
    if (paren >= 0 && paren < semicolon)
        return QString();
    QString declaration = trimmed;
    const int assign = declaration.indexOf(QLatin1String(" = "));
    if (assign >= 1)
        declaration = declaration.left(assign);
    if (declaration.endsWith(QLatin1Char(';')))
        declaration.chop(1);
    declaration = declaration.trimmed();
    const QString name = declaration.mid(5).trimmed();
    if (!name.startsWith(QLatin1String("hwnd_")) && !name.startsWith(QLatin1String("g_hWnd")))
        return QString();
    return QStringLiteral("extern ") + declaration + QLatin1Char(';');
}

const QStringList &contextMenuDeclarations()
{
    // AddItem carries a default argument, which C++ lets a function receive only once in a scope.
    // These lines therefore go through appendMissingDeclarations, which passes over functions the
    // header has. They also need <functional> included above them.
    static const QStringList lines = {
        QStringLiteral("intptr_t NQ_ContextMenu_Create();"),
        QStringLiteral("bool NQ_ContextMenu_Destroy(intptr_t);"),
        QStringLiteral("bool NQ_ContextMenu_AddItem(intptr_t, const std::wstring&, int, const std::function<void(intptr_t,int)>& = std::function<void(intptr_t,int)>());"),
        QStringLiteral("bool NQ_ContextMenu_AddSeparator(intptr_t);"),
        QStringLiteral("intptr_t NQ_ContextMenu_AddSubmenu(intptr_t, const std::wstring&);"),
        QStringLiteral("intptr_t NQ_ContextMenu_TrackAt(intptr_t, intptr_t, int, int);"),
        QStringLiteral("intptr_t NQ_ContextMenu_Show(intptr_t, intptr_t, int, int);"),
        QStringLiteral("bool NQ_ContextMenu_InvokeItemCallback(intptr_t, intptr_t, int);"),
        QStringLiteral("void NQ_ContextMenu_ApplyBoundEditSelection(intptr_t, int);"),
        QStringLiteral("bool NQ_ContextMenu_Bind(intptr_t, intptr_t);"),
        QStringLiteral("bool NQ_ContextMenu_Unbind(intptr_t);"),
        QStringLiteral("void NQ_ContextMenu_DestroyAll();"),
    };
    return lines;
}

// Output declarations only: the printing templates themselves (one value, and several joined by
// ", ") come from the runtime's own definitions, which the declaration header copies whole, so
// every unit prints alike and defines them alike.
const QStringList &printDeclarations()
{
    // The signatures name NQ_ByteArray and NQ_Any, so these lines must come after the declarations
    // of those types; appending them at the end of the header puts them after whatever it already
    // holds.
    static const QStringList lines = {
        QStringLiteral("void NQ_Print(const std::wstring&);"),
        QStringLiteral("void NQ_Print(const std::string&);"),
        QStringLiteral("void NQ_Print(long long);"),
        QStringLiteral("void NQ_Print(double);"),
        QStringLiteral("void NQ_Print(bool);"),
        QStringLiteral("void NQ_Print(HWND);"),
        QStringLiteral("void NQ_Print(const NQ_ByteArray&);"),
        QStringLiteral("void NQ_Print(const NQ_Any&);"),
        QStringLiteral("void NQ_ArrayPush(std::vector<NQ_Any>&, const NQ_Any&);"),
        QStringLiteral("void NQ_SetCheckBoxThreeState(HWND hwnd, bool enable);"),
        QStringLiteral("bool NQ_IsCheckBoxThreeState(HWND hwnd);"),
    };
    return lines;
}

} // namespace

// Collects control ids and handle externs from the part of the program above CreateControls, or
// above the marker comment when that function is not found, or from the whole text when neither is
// there. Stopping there keeps the body of that function out of the scan. Ids are copied as often
// as they occur, handle externs once.
QString buildControlsGuaranteeHeader(const QString &w)
{
    // The program is read in place, after its byte-order mark.
    const int from = w.startsWith(QChar(0xFEFF)) ? 1 : 0;
    int end = w.indexOf(QLatin1String("void CreateControls(HWND hwnd)"), from);
    if (end < 0)
        end = w.indexOf(QLatin1String("// NQ_IDE_CREATECONTROLS_BEGIN"), from);
    QString result;
    forEachLine(w, from, end < 0 ? w.size() : end, [&](const QStringRef &line) {
        const QStringRef trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("#define IDC_CTRL_"))) {
            result += trimmed + QLatin1Char('\n');
            return;
        }
        const QString declaration = handleExtern(trimmed);
        if (!declaration.isEmpty())
            appendAbsent(result, declaration);
    });
    return result;
}

// The marker line and the closing blank line are written even when the headers declare each name
// in the table, so the result is not empty.
QString mainExternFallbackBlock(const QString &headers)
{
    static const struct
    {
        const char *name;
        const char *line;
    } fallbacks[] = {
        {"__NQ_InitGlobalVariables", "extern void __NQ_InitGlobalVariables();\n"},
        {"NQ_InitGdiPlus", "extern void NQ_InitGdiPlus();\n"},
        {"NQ_RegisterOwnerDrawLabelClass", "extern void NQ_RegisterOwnerDrawLabelClass();\n"},
        {"NQ_RegisterTabPanelClass", "extern void NQ_RegisterTabPanelClass();\n"},
        {"WndProc", "LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);\n"},
    };
    // A fallback stands in only for a name the headers leave out: the runtime may declare one
    // with another type (the label class registration returns its class name), and a second
    // declaration of another type would stop the main unit.
    QString block = QStringLiteral("// NQ_IDE_FRAMEWORK_SPLIT_MAIN_EXTERN_FALLBACK\n");
    for (const auto &fallback : fallbacks) {
        if (!declaresFunction(headers, QLatin1String(fallback.name)))
            block += QLatin1String(fallback.line);
    }
    return block + QLatin1Char('\n');
}

// Takes both the control ids and the handle variables of the text, each only if the body lacks it.
static void appendHandleExternsFromText(HeaderBody &d, const QString &text)
{
    forEachLine(withoutMark(text), [&d](const QStringRef &line) {
        const QStringRef trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("#define IDC_CTRL_"))) {
            appendAbsent(d, trimmed.toString());
            return;
        }
        const QString declaration = handleExtern(trimmed);
        if (!declaration.isEmpty())
            appendAbsent(d, declaration);
    });
}

// The two texts are treated differently: e gives ids and handle externs, f only ids. In
// completeFrameworkDeclHeader the ids are stripped again at the end, so there only the externs
// last; the QString overload leaves them in.
static void appendControlHandleDeclarations(HeaderBody &d, const QString &e, const QString &f)
{
    appendHandleExternsFromText(d, e);
    forEachLine(withoutMark(f), [&d](const QStringRef &line) {
        const QStringRef trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("#define IDC_CTRL_")))
            appendAbsent(d, trimmed.toString());
    });
}

// An empty name would give the malformed line "extern HWND ;", hence the test.
static void appendHwndExtern(HeaderBody &d, const QString &name)
{
    if (!name.isEmpty())
        appendAbsent(d, QStringLiteral("extern HWND %1;").arg(name));
}

// True when some line that is not a comment begins with one of three exact definition forms, or
// holds an assignment of the name from a call starting with CreateWindow. The forms are matched by
// prefix, so a trailing comment after the semicolon does no harm, but different spacing around "="
// is not recognised.
bool hasGlobalHwndDefinition(const QString &w, const QString &name)
{
    const QString plain = QStringLiteral("HWND %1;").arg(name);
    const QString null = QStringLiteral("HWND %1 = NULL;").arg(name);
    const QString nullPointer = QStringLiteral("HWND %1 = nullptr;").arg(name);
    const QString created = name + QStringLiteral(" = CreateWindow");
    // Only a line with the name can define it: each such line is looked at, once.
    for (int at = w.indexOf(name); at >= 0;) {
        const int lineStart = w.lastIndexOf(QLatin1Char('\n'), at) + 1;
        int lineEnd = w.indexOf(QLatin1Char('\n'), at);
        if (lineEnd < 0)
            lineEnd = w.size();
        const QStringRef trimmed = w.midRef(lineStart, lineEnd - lineStart).trimmed();
        if (!trimmed.startsWith(QLatin1String("//"))) {
            if (!trimmed.startsWith(QLatin1String("static "))
                && (trimmed.startsWith(plain) || trimmed.startsWith(null) || trimmed.startsWith(nullPointer)))
                return true;
            if (trimmed.contains(created))
                return true;
        }
        // Continues on the next line, since the current one has been judged whole even if the name
        // occurs in it several times.
        at = lineEnd < w.size() ? w.indexOf(name, lineEnd + 1) : -1;
    }
    return false;
}

namespace {

// The same set as [A-Za-z0-9_] in the patterns here, unlike QChar::isLetterOrNumber, which also
// accepts letters of other scripts.
bool isAsciiWordCharacter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

// The words of text that start with "hwnd" and go on, in order, repeats kept.
QStringList handleNames(const QString &text)
{
    QStringList names;
    const QLatin1String prefix("hwnd");
    const int n = text.size();
    int at = text.indexOf(prefix);
    while (at >= 0) {
        int end = at + prefix.size();
        while (end < n && isAsciiWordCharacter(text.at(end)))
            ++end;
        // Rejects a match inside a longer word and the bare word "hwnd", the usual parameter name.
        // From "hwnd_ok hwnd myhwnd_x" only "hwnd_ok" is kept.
        if ((at > 0 && isAsciiWordCharacter(text.at(at - 1))) || end == at + prefix.size()) {
            at = text.indexOf(prefix, at + 1);
            continue;
        }
        names.append(text.mid(at, end - at));
        at = text.indexOf(prefix, end);
    }
    return names;
}

} // namespace

// Works in two passes. The first declares the handle variables that stand on a line of their own
// in w, empty or set to NULL or nullptr. The second takes the handle names that m mentions and
// declares those that w defines in a way the pattern misses, such as "HWND hwnd_a; // first" or a
// handle assigned from CreateWindow.
static void appendReferencedHwndExterns(HeaderBody &d, const QString &w, const QString &m)
{
    static const QRegularExpression handleLine(
        QStringLiteral("^HWND\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(?:=\\s*(?:NULL|nullptr)\\s*)?;\\s*$"));
    const QString program = withoutMark(w);
    forEachLine(program, [&d](const QStringRef &line) {
        const QStringRef trimmed = line.trimmed();
        // Only a line that starts so matches.
        if (!trimmed.startsWith(QLatin1String("HWND")))
            return;
        const QRegularExpressionMatch match = handleLine.match(trimmed.toString());
        if (match.hasMatch()
            && (match.captured(1).startsWith(QLatin1String("hwnd")) || match.captured(1).startsWith(QLatin1String("g_hWnd"))))
            appendHwndExtern(d, match.captured(1));
    });
    QSet<QString> seen;
    for (const QString &name : handleNames(m)) {
        if (seen.contains(name))
            continue;
        seen.insert(name);
        const QString declaration = QStringLiteral("extern HWND %1;").arg(name);
        // The cheaper question comes first: the program is searched for a definition only when the
        // extern is not in the header yet.
        if (!d.contains(declaration) && hasGlobalHwndDefinition(program, name))
            d += declaration + QLatin1Char('\n');
    }
}

// Turns "intptr_t count = 5;" into "extern intptr_t count;". A line without " = " is passed over,
// as are static variables, anything with "(" before the assignment, and types other than the four
// listed.
static void addUserGlobalDeclaration(HeaderBody &d, const QString &line)
{
    const int semicolon = line.indexOf(QLatin1Char(';'));
    if (semicolon < 0)
        return;
    // The first semicolon may lie inside a string, as in std::wstring sep = L";"; that does not
    // matter, because only the part before " = " is used.
    const QString statement = line.left(semicolon).trimmed();
    const int assign = statement.indexOf(QLatin1String(" = "));
    if (assign < 1)
        return;
    const QString declaration = statement.left(assign).trimmed();
    if (declaration.startsWith(QLatin1String("static ")) || declaration.contains(QLatin1Char('(')))
        return;
    bool typed = false;
    for (const char *type : {"intptr_t ", "std::wstring ", "double ", "bool "})
        typed = typed || declaration.startsWith(QLatin1String(type));
    if (typed)
        appendAbsent(d, QStringLiteral("extern ") + declaration + QLatin1Char(';'));
}

// Adds the user's globals and prototypes found between marker comments, then the fixed runtime
// declarations. Each fixed block is guarded by a marker or by its own text, so calling this again
// on the same header does not repeat it.
static void appendUserDeclarations(HeaderBody &d, const QString &e)
{
    const QString text = withoutMark(e);
    const QLatin1String globalsMark("// User global variables");
    // The prototype marker is looked for after the first globals marker, or from the start when
    // there is none. Without a prototype marker the loop below does not run and no globals are
    // taken.
    const int globalsAt = text.indexOf(globalsMark);
    const int prototypesAt = text.indexOf(QLatin1String("// User function forward declarations"),
                                          globalsAt < 0 ? 0 : globalsAt);
    // The globals stand before the user classes and after them; the members of the classes
    // between, and the variables of the methods after them, are no globals.
    for (int at = globalsAt; at >= 0 && prototypesAt > at; at = text.indexOf(globalsMark, at + 1)) {
        // A section of globals ends at the nearest of three places: the prototypes, the user's
        // classes or the class methods.
        int to = prototypesAt;
        for (const char *mark : {"// User-defined classes", "// User class methods"}) {
            const int markAt = text.indexOf(QLatin1String(mark), at);
            if (markAt >= 0 && markAt < to)
                to = markAt;
        }
        const int from = text.indexOf(QLatin1Char('\n'), at) + 1;
        forEachLine(text.mid(from, to - from), [&d](const QStringRef &line) {
            const QStringRef trimmed = line.trimmed();
            if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1String("//")))
                addUserGlobalDeclaration(d, trimmed.toString());
        });
    }
    if (prototypesAt >= 0) {
        // The prototypes run up to the first blank line after one of them, or the first line
        // that is none: the lines after that are not looked at.
        const int from = text.indexOf(QLatin1Char('\n'), prototypesAt);
        bool taken = false;
        // start becomes -1 after a last line without a line break, which ends the loop once that
        // line has been handled.
        for (int start = from < 0 ? text.size() : from + 1; start >= 0;) {
            const int lf = text.indexOf(QLatin1Char('\n'), start);
            const QStringRef trimmed = text.midRef(start, (lf < 0 ? text.size() : lf) - start).trimmed();
            start = lf < 0 ? -1 : lf + 1;
            if (trimmed.isEmpty()) {
                if (taken)
                    break;
                continue;
            }
            const int open = trimmed.indexOf(QLatin1Char('('));
            if (trimmed.startsWith(QLatin1String("//")) || trimmed.contains(QLatin1Char('{'))
                || !trimmed.endsWith(QLatin1Char(';')) || open < 0 || trimmed.indexOf(QLatin1Char(')'), open) < 0)
                break;
            appendAbsent(d, trimmed.toString());
            taken = true;
        }
    }
    // Must come before the context menu block, whose AddItem line uses std::function.
    if (!d.contains(QLatin1String("<functional>")))
        d += QStringLiteral("#include <functional>\n");
    if (!d.contains(QLatin1String("// __NQ_IDE_CTXMENU_DECL__"))) {
        d += QStringLiteral("// __NQ_IDE_CTXMENU_DECL__\n");
        appendMissingDeclarations(d.text(), contextMenuDeclarations());
    }
    if (!d.contains(QLatin1String("void __NQ_InitGlobalVariables();")))
        d += QStringLiteral("void __NQ_InitGlobalVariables();\n");
    if (!d.contains(QLatin1String("// __NQ_IDE_PRINT_ARRAY_DECL__"))) {
        d += QStringLiteral("// __NQ_IDE_PRINT_ARRAY_DECL__\n");
        appendMissingDeclarations(d.text(), printDeclarations());
    }
}

// Makes a prototype of each function definition in m whose line begins with one of the listed
// return types: "bool Save(int id) {" gives "bool Save(int id);". The brace may stand on the
// following line, but the parameter list must fit on one. A definition that begins with static
// does not match and stays private to its unit.
static void appendUserFunctionPrototypes(HeaderBody &d, const QString &m)
{
    static const QRegularExpression definition(
        QStringLiteral("(?m)^\\s*((?:void|bool|int|intptr_t|double|float|std::wstring|LRESULT|HWND|HBITMAP)\\s+"
                       "[A-Za-z_][A-Za-z0-9_]*\\s*\\([^\\n;{}]*\\))\\s*\\{"));
    QRegularExpressionMatchIterator it = definition.globalMatch(m);
    while (it.hasNext()) {
        const QString capture = it.next().captured(1).trimmed();
        if (capture.isEmpty() || capture.startsWith(QLatin1String("int WINAPI wWinMain"))
            || capture.startsWith(QLatin1String("LRESULT CALLBACK WndProc")))
            continue;
        appendAbsent(d, capture + QLatin1Char(';'));
    }
}

// The start of the template head ("template <...>", perhaps over several lines) just above the
// line at lineStart; -1 when the line heads no template.
static int templateHeadBefore(const QString &source, int lineStart)
{
    int at = lineStart;
    // Looks at no more than four lines above, and gives up at a blank line, a directive, a comment
    // line, or a line ending in ";", "{" or "}", since those belong to something else.
    for (int lines = 0; lines < 4 && at > 0; ++lines) {
        // at - 1 is the line break that ends the line above, so the search for its start begins at
        // at - 2. With "template <typename T>" as the first line, the next line starts at 22,
        // nothing is found from 20 backwards, and the line is read as 21 characters from 0.
        const int previousStart = at < 2 ? 0 : source.lastIndexOf(QLatin1Char('\n'), at - 2) + 1;
        const QString line = source.mid(previousStart, at - 1 - previousStart).trimmed();
        if (line.startsWith(QLatin1String("template")))
            return previousStart;
        if (line.isEmpty() || line.endsWith(QLatin1Char(';')) || line.endsWith(QLatin1Char('}'))
            || line.endsWith(QLatin1Char('{')) || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1String("//")))
            return -1;
        at = previousStart;
    }
    return -1;
}

// The index of the ";" that ends a declaration or of the "}" that ends a definition, the first
// after from; -1 when there is none.
static int definitionEnd(const QString &source, int from)
{
    for (int i = from; i < source.size(); ++i) {
        const int skipped = skipLiteralOrComment(source, i, source.size());
        if (skipped != i) {
            // The loop adds one, so the scan resumes exactly after the literal or comment. Without
            // this skip, a brace or semicolon inside a string could end the definition too soon.
            i = skipped - 1;
            continue;
        }
        if (source.at(i) == QLatin1Char(';'))
            return i;
        if (source.at(i) == QLatin1Char('{'))
            return matchingClose(source, i, QLatin1Char('{'), QLatin1Char('}'));
    }
    return -1;
}

// Finds the places where the name is directly followed by "(" and turns those that look like
// declarations into prototypes, or into whole definitions for templates. Results keep the order of
// the source without repeats. They are compared as text, so "int NQ_F(int);" and "int NQ_F(int
// a);" both stay.
QStringList collectDeclarationsOf(const QString &source, const QString &name)
{
    QStringList found;
    const QString needle = name + QLatin1Char('(');
    int at = 0;
    while ((at = source.indexOf(needle, at)) >= 0) {
        const int occurrence = at;
        at += needle.size();
        if (occurrence > 0) {
            const QChar before = source.at(occurrence - 1);
            // A letter, digit or underscore before the name means a longer name; the other
            // characters point to a call, a member access or an address being taken.
            if (before.isLetterOrNumber() || QStringLiteral("_(.-&>").contains(before))
                continue;
        }
        const int lineStart = source.lastIndexOf(QLatin1Char('\n'), occurrence) + 1;
        int lineEnd = source.indexOf(QLatin1Char('\n'), occurrence);
        if (lineEnd < 0)
            lineEnd = source.size();
        const QString line = source.mid(lineStart, lineEnd - lineStart).trimmed();
        if (line.startsWith(QLatin1String("//")) || line.startsWith(QLatin1String("/*")) || line.startsWith(QLatin1Char('#')))
            continue;
        // The position handed over is that of the "(" itself, just after the name. An unclosed
        // list gives -1 and the place is skipped.
        const int close = matchingClose(source, occurrence + name.size(), QLatin1Char('('), QLatin1Char(')'));
        if (close < 0)
            continue;
        QString candidate = source.mid(lineStart, close + 1 - lineStart).trimmed();
        // A parameter list spread over several lines is folded into one line with single spaces,
        // so that layout alone does not make two declarations differ.
        candidate.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        while (candidate.contains(QLatin1String("  ")))
            candidate.replace(QLatin1String("  "), QLatin1String(" "));
        candidate = candidate.trimmed();
        bool statement = false;
        for (const char *keyword : {"return ", "case ", "if ", "if(", "while ", "while(", "for ", "for(", "switch ", "switch("})
            statement = statement || candidate.startsWith(QLatin1String(keyword));
        if (candidate.size() > 4096 || statement)
            continue;
        // A template is instantiated where it is called: a unit needs its definition, whole.
        const int head = templateHeadBefore(source, lineStart);
        if (head >= 0) {
            // Scanning starts after the parameter list. A template with no end found gives an
            // empty string and adds nothing, rather than a truncated definition.
            const int end = definitionEnd(source, close + 1);
            const QString whole = end < 0 ? QString() : source.mid(head, end + 1 - head).trimmed();
            if (!whole.isEmpty() && !found.contains(whole))
                found.append(whole);
            continue;
        }
        // "static " is taken off before "inline ", so "static inline int NQ_F(int a)" becomes "int
        // NQ_F(int a);".
        if (candidate.startsWith(QLatin1String("static ")))
            candidate = candidate.mid(7).trimmed();
        if (candidate.startsWith(QLatin1String("inline ")))
            candidate = candidate.mid(7).trimmed();
        if (!candidate.endsWith(QLatin1Char(')')))
            continue;
        const int nameAt = candidate.indexOf(name);
        // A " = " before the name shows a call whose result is stored, as in "int n = NQ_F(1)",
        // not a declaration.
        if (nameAt >= 1 && candidate.left(nameAt).contains(QLatin1String(" = ")))
            continue;
        const QString declaration = candidate + QLatin1Char(';');
        if (!found.contains(declaration))
            found.append(declaration);
    }
    return found;
}

// For each NQ_ function that m calls and the header does not declare, takes the declarations from
// e, and from x only when e has none. Without m, or without both sources, there is nothing to do.
static void ensureRuntimeDeclarations(HeaderBody &d, const QString &m, const QString &e, const QString &x)
{
    if (m.isEmpty() || (e.isEmpty() && x.isEmpty()))
        return;
    static const QRegularExpression call(QStringLiteral("\\b(NQ_[^\\s\\(\\),;]+)\\s*\\("));
    QStringList names;
    QRegularExpressionMatchIterator it = call.globalMatch(m);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        if (!names.contains(name))
            names.append(name);
    }
    for (const QString &name : names) {
        // Only ";" is barred inside the parentheses, so parameter lists with line breaks or nested
        // parentheses, such as a std::function type, are matched too. The name is escaped because
        // the call pattern accepts characters that are special in a regular expression.
        const QRegularExpression declared(
            QStringLiteral("\\b%1\\s*\\([^;]*\\)\\s*;").arg(QRegularExpression::escape(name)));
        if (declared.match(d.text()).hasMatch())
            continue;
        QStringList declarations = collectDeclarationsOf(withoutMark(e), name);
        if (declarations.isEmpty())
            declarations = collectDeclarationsOf(withoutMark(x), name);
        for (const QString &declaration : declarations)
            appendAbsent(d, declaration);
    }
}

// Each line is trimmed before the test and before it is added, so indentation and carriage returns
// in the source do not lead to repeats.
static void appendPrototypeLines(HeaderBody &d, const QString &prototypes)
{
    for (const QString &line : prototypes.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1String("//")) && !d.contains(trimmed))
            d += trimmed + QLatin1Char('\n');
    }
}

// Splitting and joining at the line feed leaves the other lines as they were, including carriage
// returns and a final line break.
void stripControlIdDefines(QString &text)
{
    if (text.isEmpty())
        return;
    QStringList kept;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QLatin1String("#define IDC_CTRL_")))
            kept.append(line);
    }
    text = kept.join(QLatin1Char('\n'));
}

// Keeps the first of equal extern lines, compared without surrounding white space. This also
// catches repeats that came with the text itself, which the append functions do not look for.
void dedupeExternHwndLines(QString &text)
{
    if (text.isEmpty())
        return;
    QStringList kept;
    QSet<QString> seen;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("extern HWND ")) && trimmed.endsWith(QLatin1Char(';'))) {
            if (seen.contains(trimmed))
                continue;
            seen.insert(trimmed);
        }
        kept.append(line);
    }
    text = kept.join(QLatin1Char('\n'));
}


void appendControlHandleDeclarations(QString &d, const QString &e, const QString &f)
{
    HeaderBody body(d);
    appendControlHandleDeclarations(body, e, f);
}


void appendReferencedHwndExterns(QString &d, const QString &w, const QString &m)
{
    HeaderBody body(d);
    appendReferencedHwndExterns(body, w, m);
}


void appendUserDeclarations(QString &d, const QString &e)
{
    HeaderBody body(d);
    appendUserDeclarations(body, e);
}

void appendUserFunctionPrototypes(QString &d, const QString &m)
{
    HeaderBody body(d);
    appendUserFunctionPrototypes(body, m);
}

void ensureRuntimeDeclarations(QString &d, const QString &m, const QString &e, const QString &x)
{
    HeaderBody body(d);
    ensureRuntimeDeclarations(body, m, e, x);
}

void appendPrototypeLines(QString &d, const QString &prototypes)
{
    HeaderBody body(d);
    appendPrototypeLines(body, prototypes);
}

// The order matters: user prototypes and the fixed runtime blocks go in before
// ensureRuntimeDeclarations, so it searches the sources only for functions still undeclared by
// then.
QString completeFrameworkDeclHeader(const QString &w, const QString &f, const QString &m, const QString &e,
                                    const QString &x, const QString &prototypes)
{
    QString d = buildFrameworkDeclHeader(e);
    HeaderBody body(d);
    appendControlHandleDeclarations(body, e, f);
    appendReferencedHwndExterns(body, w, m);
    appendUserDeclarations(body, e);
    appendUserFunctionPrototypes(body, m);
    ensureRuntimeDeclarations(body, m, e, x);
    appendPrototypeLines(body, prototypes);
    // From here on text is removed from d directly, which makes the word places in body stale;
    // body must not be asked or appended to after this point.
    stripControlIdDefines(d);
    dedupeExternHwndLines(d);
    // Both line endings need a call of their own, because the "\n" form does not match where a
    // carriage return stands before the line feed.
    d.remove(QStringLiteral("#define _CRT_SECURE_NO_WARNINGS\r\n"));
    d.remove(QStringLiteral("#define _CRT_SECURE_NO_WARNINGS\n"));
    return d;
}
