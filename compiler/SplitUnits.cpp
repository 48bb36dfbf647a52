#include "SplitUnits.h"

#include "FrameworkDeclHeader.h"
#include "FrameworkGuaranteeHeader.h"
#include "SafeFiles.h"
#include "TextLines.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <future>
#include <utility>
#include <vector>

namespace {

const QString entryLine = QStringLiteral("int WINAPI wWinMain(HINSTANCE hInstance");
const QString controlsBegin = QStringLiteral("// NQ_IDE_CREATECONTROLS_BEGIN");
const QString controlsEnd = QStringLiteral("// NQ_IDE_CREATECONTROLS_END");
const QString controlsFunction = QStringLiteral("void CreateControls(HWND hwnd)");
const QString pchInclude = QStringLiteral("#include \"pch.h\"\n\n");
const QString declInclude = QStringLiteral("#include \"generated_framework_decl.h\"\n\n");
const QString runtimeDeclInclude = QStringLiteral("#include \"generated_framework_runtime_decl.h\"\n\n");
const QString userDeclInclude = QStringLiteral("#include \"generated_framework_user_decl.h\"\n");
const QString mainDeclInclude = QStringLiteral("#include \"generated_framework_main_decl.h\"\n\n");
const QString guaranteeInclude = QStringLiteral("#include \"generated_framework_guarantee.h\"\n");
const QString pragmaOnce = QStringLiteral("#pragma once\n");
// Where the window part of the user's part begins: the event handler declarations, then the
// window procedures and the creation of every window.
const QString windowPartLine = QStringLiteral("\n// Event handler declarations\n");
// The first line of the user's part of the framework: the user's declarations, else the event
// handler declarations that always follow the runtime.
const QString userPartLines[] = {QStringLiteral("\n// User-defined functions\n"),
                                 QStringLiteral("\n// Event handler declarations\n")};

const QString splitMarker = QStringLiteral("// NQ_IDE_FRAMEWORK_SPLIT_V1\n");

// Whether a text names a regular expression or a stream of the standard library. The runtime
// matches and streams text; the user's own code names none of it, unless it carries C++ of its own.
bool namesRegexOrStream(const QString &text)
{
    static const QRegularExpression named(QStringLiteral(
        "\\bstd::(?:w?regex|w?[cs]match|regex_\\w+|basic_regex|w?[io]stream|basic_[io]stream|w?(?:cin|cout|cerr|clog)\\b)"));
    return text.contains(named);
}

// Whether chunks of function definitions compile apart against header: a function one chunk
// defines and another names must be declared there (a name the header follows with '(' counts).
bool chunksCompileApart(const QStringList &chunks, const QString &header)
{
    static const QRegularExpression definition(QStringLiteral("^[A-Za-z_][^;{}(]*?(\\w+)\\s*\\([^;{}]*\\)\\s*(?:const\\s*)?\\{$"),
                                               QRegularExpression::MultilineOption);
    static const QRegularExpression called(QStringLiteral("(\\w+)\\s*\\("));
    QSet<QString> declared;
    for (auto it = called.globalMatch(header); it.hasNext();)
        declared.insert(it.next().captured(1));
    QHash<QString, int> owner;
    for (int i = 0; i < chunks.size(); ++i) {
        for (auto it = definition.globalMatch(chunks.at(i)); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (!declared.contains(name))
                owner.insert(name, i);
        }
    }
    for (int i = 0; i < chunks.size(); ++i) {
        bool foreign = false;
        forEachWord(chunks.at(i), 0, [&](int start, int end) {
            const auto found = owner.constFind(QString::fromRawData(chunks.at(i).constData() + start, end - start));
            foreign = found != owner.constEnd() && found.value() != i;
            return !foreign;
        });
        if (foreign)
            return false;
    }
    return true;
}

// The prototypes among lines that text names, and every other line but blank ones: the
// main unit declares only the user's functions its wWinMain and handlers call, so that a function
// added elsewhere changes neither it nor the declaration header it shares with the controls.
QString prototypesNamedIn(const QString &prototypes, const QString &text)
{
    static const QRegularExpression prototype(QStringLiteral("^[^(]*?(\\w+)\\([^;{}]*\\);$"));
    if (prototypes.isEmpty())
        return QString();
    QSet<QStringRef> words;
    forEachWord(text, 0, [&](int start, int end) {
        words.insert(QStringRef(&text, start, end - start));
        return true;
    });
    QString kept;
    forEachLine(prototypes, [&](const QStringRef &line) {
        if (line.trimmed().isEmpty())
            return;
        const QRegularExpressionMatch match = prototype.match(line);
        if (!match.hasMatch() || words.contains(match.capturedRef(1)))
            kept += line + QLatin1Char('\n');
    });
    return kept;
}

} // namespace

const char frameworkHeaderMacro[] = "NQ_FRAMEWORK_PCH";

SplitProgram cutSplitProgram(const QString &program)
{
    SplitProgram cut;
    const int entry = program.indexOf(entryLine);
    if (entry < 0)
        return cut;
    const int lineStart = program.lastIndexOf(QLatin1Char('\n'), entry) + 1;
    if (lineStart <= 0 || program.indexOf(QLatin1Char('\n'), entry) < 0)
        return cut;
    cut.split = true;
    cut.framework = program.left(lineStart);
    cut.main = program.mid(lineStart);
    cut.core = cut.framework;
    const int begin = cut.framework.indexOf(controlsBegin);
    const int function = begin < 0 ? -1 : cut.framework.indexOf(controlsFunction, begin);
    const int end = function < 0 ? -1 : cut.framework.indexOf(controlsEnd, function);
    if (end >= 0) {
        cut.controls = cut.framework.mid(function, end - function).trimmed();
        int after = end + controlsEnd.size();
        while (after < cut.framework.size()
               && (cut.framework.at(after) == QLatin1Char('\n') || cut.framework.at(after) == QLatin1Char('\r')))
            ++after;
        cut.core = cut.framework.left(begin) + cut.framework.mid(after);
    }
    for (const QString &line : userPartLines) {
        const int user = cut.core.indexOf(line);
        if (user >= 0) {
            cut.runtime = cut.core.left(user + 1);
            cut.user = cut.core.mid(user + 1);
            break;
        }
    }
    return cut;
}

SplitFiles splitFiles(const SplitProgram &program, const QString &guaranteeBody, const QString &declBody,
                      const QString &prototypes, int prefixLength)
{
    SplitFiles files;
    const bool pch = prefixLength > 0;
    files.guaranteeHeader = QStringLiteral("#pragma once\n") + guaranteeBody;
    files.declHeader = QStringLiteral("#pragma once\n#include \"generated_framework_guarantee.h\"\n") + declBody;
    files.frameworkUnit = pch ? pchInclude + program.core.mid(prefixLength) : program.core;
    if (!program.controls.isEmpty())
        files.controlsUnit = (pch ? pchInclude : QString()) + declInclude + program.controls;
    QString main = pch ? pchInclude : QString();
    main += splitMarker + declInclude + mainExternFallbackBlock(guaranteeBody + declBody);
    const QString named = prototypesNamedIn(prototypes, program.main);
    if (!named.isEmpty())
        main += QStringLiteral("// NQ_IDE_USER_FUNC_DECL_FALLBACK_BEGIN\n") + named + QStringLiteral("// NQ_IDE_USER_FUNC_DECL_FALLBACK_END\n\n");
    files.mainUnit = main + program.main;
    return files;
}

QString takeProgramLines(QString *runtime)
{
    static const QRegularExpression controlId(QStringLiteral("^#define (IDC_CTRL_\\d+) \\d+$"));
    static const QRegularExpression handle(QStringLiteral("^HWND (\\w+)(?: = NULL)?;$"));
    static const QRegularExpression prototype(QStringLiteral("^[^(]*?(\\w+)\\([^;{}]*\\);$"));
    // The blocks that hold them, each up to its blank line; the fixed globals the runtime uses
    // stay. The runtime runs to hundreds of kilobytes: its lines are looked at in place, and only
    // those of the blocks are matched.
    enum Block { None, ControlIds, Globals, Prototypes };
    const QString &text = *runtime;
    QVector<QStringRef> kept;
    QString taken;
    QSet<QString> declared;
    Block block = None;
    forEachLine(text, [&](const QStringRef &line) {
        if (line.isEmpty())
            block = None;
        else if (line == QLatin1String("// Control IDs"))
            block = ControlIds;
        else if (line == QLatin1String("// Global variables"))
            block = Globals;
        else if (line.startsWith(QLatin1String("// User function forward declarations")))
            block = Prototypes;
        const QRegularExpression *const shape =
            block == ControlIds ? &controlId : block == Globals ? &handle : block == Prototypes ? &prototype : nullptr;
        const QRegularExpressionMatch match = shape ? shape->match(line.toString()) : QRegularExpressionMatch();
        if (!match.hasMatch() || match.captured(1) == QLatin1String("g_hWndMain")) {
            kept.append(line);
            return;
        }
        declared.insert(match.captured(1));
        taken += line + QLatin1Char('\n');
    });
    if (taken.isEmpty())
        return QString();
    QString rest;
    rest.reserve(text.size());
    for (int i = 0; i < kept.size(); ++i) {
        if (i > 0)
            rest += QLatin1Char('\n');
        rest += kept.at(i);
    }
    if (mentionsAny(rest, declared))
        return QString();
    *runtime = rest;
    return taken + QLatin1Char('\n');
}

// The words of text that are among names, read in one pass: a program's user part runs to
// hundreds of kilobytes, and it is asked about every control.
QSet<QString> namedIn(const QString &text, const QSet<QString> &names)
{
    QSet<QString> named;
    if (names.isEmpty())
        return named;
    forEachWord(text, 0, [&](int start, int end) {
        const QString word = QString::fromRawData(text.constData() + start, end - start);
        if (names.contains(word))
            named.insert(QString(word.constData(), word.size()));
        return named.size() < names.size();
    });
    return named;
}

// The control IDs and handles among the program's lines (see takeProgramLines), as they are; into
// rest, the other lines, with a declaration of each of those that text names.
QString controlDefinitions(const QString &programLines, const QString &text, QString *rest)
{
    static const QRegularExpression controlId(QStringLiteral("^#define (IDC_CTRL_\\d+) \\d+$"));
    static const QRegularExpression handle(QStringLiteral("^HWND (\\w+)(?: = NULL)?;$"));
    struct Line
    {
        QString text;
        QString name;  // empty: not a control's
        bool id = false;
    };
    QList<Line> lines;
    QSet<QString> names;
    forEachLine(programLines, [&](const QStringRef &line) {
        Line read{line.toString(), QString(), false};
        QRegularExpressionMatch match = controlId.match(read.text);
        read.id = match.hasMatch();
        if (!read.id)
            match = handle.match(read.text);
        if (match.hasMatch()) {
            read.name = match.captured(1);
            names.insert(read.name);
        }
        lines.append(read);
    });
    const QSet<QString> named = namedIn(text, names);
    QString definitions;
    QStringList kept;
    for (const Line &line : qAsConst(lines)) {
        if (line.name.isEmpty()) {
            kept.append(line.text);
            continue;
        }
        definitions += line.text + QLatin1Char('\n');
        if (named.contains(line.name))
            kept.append(line.id ? line.text : QStringLiteral("extern HWND %1;").arg(line.name));
    }
    *rest = kept.join(QLatin1Char('\n'));
    return definitions;
}

RuntimeCut findRuntimeCut(const SplitProgram &program, int prefixLength)
{
    RuntimeCut found;
    if (program.runtime.size() <= prefixLength)
        return found;
    QString runtime = program.runtime.mid(prefixLength);
    const QString programLines = takeProgramLines(&runtime);
    const QString user = programLines + program.user;
    const RuntimeUnitCut cut = runtimeUnitHeader(runtime, user);
    if (!cut.possible)
        return found;
    const QString pch = prefixLength > 0 ? pchInclude : QString();
    found.possible = true;
    found.runtimeUnit = pch + runtime;
    found.runtimeHeader = QStringLiteral("#pragma once\n") + cut.header;
    found.userUnit = pch + runtimeDeclInclude + user;
    // The user's functions and the windows apart, when no state crosses that cut either: an edit
    // of a function then compiles no window procedure, and a window's change no function.
    const int windows = user.indexOf(windowPartLine);
    if (windows <= 0)
        return found;
    QString functions = user.left(windows + 1);
    QString windowPart = user.mid(windows + 1);
    // The controls' IDs and handles are defined with the windows, which change with the controls
    // anyway; the user's functions declare those they name. A control added to a window then
    // changes no unit of the user's functions.
    QString named;
    const QString controls = controlDefinitions(programLines, functions.mid(programLines.size()), &named);
    RuntimeUnitCut userCut;
    if (!controls.isEmpty()) {
        const QString movedFunctions = named + functions.mid(programLines.size());
        const QString movedWindows = controls + QLatin1Char('\n') + windowPart;
        userCut = runtimeUnitHeader(movedFunctions, movedWindows);
        if (userCut.possible) {
            functions = movedFunctions;
            windowPart = movedWindows;
        }
    }
    if (!userCut.possible)
        userCut = runtimeUnitHeader(functions, windowPart);
    if (!userCut.possible)
        return found;
    found.userUnit = pch + runtimeDeclInclude + functions;
    found.userHeader = QStringLiteral("#pragma once\n") + userCut.header;
    found.windowsUnit = pch + runtimeDeclInclude + userDeclInclude + windowPart;
    return found;
}

void addRuntimeCut(SplitFiles *files, const RuntimeCut &cut)
{
    if (!cut.possible)
        return;
    files->runtimeUnit = cut.runtimeUnit;
    files->runtimeHeader = cut.runtimeHeader;
    files->userUnit = cut.userUnit;
    files->userHeader = cut.userHeader;
    files->windowsUnit = cut.windowsUnit;
}

void addRuntimeCut(SplitFiles *files, const SplitProgram &program, int prefixLength)
{
    addRuntimeCut(files, findRuntimeCut(program, prefixLength));
}

const char userChunkPattern[] = "generated_framework_user_*.cpp";

QStringList cutUserFunctions(const QString &text, int minimum, QString *head, const QString &coarseFrom, int coarseMinimum)
{
    static const QRegularExpression signature(QStringLiteral("^[A-Za-z_][^;{}]*\\)\\s*(?:const\\s*)?\\{$"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The definitions of the tail as [first line, last line]: a line of anything else starts the
    // tail anew. An inline definition (a method of a user class) is no cut's: every unit that
    // calls it needs it, so it stays in the head, which every chunk reads.
    QList<QPair<int, int>> definitions;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (signature.match(line).hasMatch() && !line.startsWith(QLatin1String("inline "))) {
            int end = i + 1;
            while (end < lines.size() && lines.at(end) != QLatin1String("}"))
                ++end;
            if (end == lines.size())
                return {text};
            definitions.append({i, end});
            i = end;
        } else if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1String("//"))) {
            definitions.clear();
        }
    }
    if (definitions.size() < 2)
        return {text};
    // The head ends with the blank lines and comments ahead of the first definition.
    int first = definitions.first().first;
    while (first > 0 && (lines.at(first - 1).trimmed().isEmpty() || lines.at(first - 1).startsWith(QLatin1String("//"))))
        --first;
    *head = first > 0 ? QStringList(lines.mid(0, first)).join(QLatin1Char('\n')) + QLatin1Char('\n') : QString();
    QStringList chunks{*head};
    int from = first;
    int size = 0;
    bool coarse = false;
    for (const auto &definition : qAsConst(definitions)) {
        coarse = coarse || (!coarseFrom.isEmpty() && lines.at(definition.first).startsWith(coarseFrom));
        for (int i = from; i <= definition.second; ++i)
            size += lines.at(i).size() + 1;
        const bool last = &definition == &definitions.last();
        const QString piece = QStringList(lines.mid(from, definition.second + 1 - from)).join(QLatin1Char('\n')) + QLatin1Char('\n');
        chunks.last() += piece;
        from = definition.second + 1;
        if (!last && size >= (coarse ? coarseMinimum : minimum) && qHash(lines.at(definition.first), 0) % 4 == 0) {
            chunks.append(QString());
            size = 0;
        }
    }
    // What follows the last definition: blank lines and comments.
    chunks.last() += QStringList(lines.mid(from)).join(QLatin1Char('\n'));
    return chunks;
}

void addUserChunks(SplitFiles *files)
{
    if (files->userUnit.isEmpty())
        return;
    const QString prefix = files->userUnit.startsWith(pchInclude) ? pchInclude : QString();
    const QString opening = prefix + runtimeDeclInclude;
    if (!files->userUnit.startsWith(opening))
        return;
    // About 8,000 characters (some 60 short functions) to a chunk: a program of a few functions
    // stays one unit.
    QString head;
    const QStringList chunks = cutUserFunctions(files->userUnit.mid(opening.size()), 8000, &head);
    if (chunks.size() < 2)
        return;
    const RuntimeUnitCut cut = runtimeUnitHeader(head, QStringList(chunks.mid(1)).join(QString()));
    if (!cut.possible)
        return;
    files->userUnit = opening + chunks.first();
    files->userHeadHeader = QStringLiteral("#pragma once\n") + cut.header;
    for (int i = 1; i < chunks.size(); ++i)
        files->userChunks.append(opening + QStringLiteral("#include \"generated_framework_user_head.h\"\n\n") + chunks.at(i));
}

const char windowChunkPattern[] = "generated_framework_window_*.cpp";
const char handlerChunkPattern[] = "generated_framework_handlers_*.cpp";

void addWindowChunks(SplitFiles *files)
{
    if (files->windowsUnit.isEmpty())
        return;
    const QString prefix = files->windowsUnit.startsWith(pchInclude) ? pchInclude : QString();
    const QString opening = prefix + runtimeDeclInclude + userDeclInclude;
    if (!files->windowsUnit.startsWith(opening))
        return;
    const QString part = files->windowsUnit.mid(opening.size());
    // Each window after the main one opens with the declaration of its creation handler.
    static const QRegularExpression windowStart(QStringLiteral("^void On_\\w+_Create\\(\\);  // decl$"),
                                                QRegularExpression::MultilineOption);
    QList<int> starts;
    for (auto it = windowStart.globalMatch(part); it.hasNext();)
        starts.append(it.next().capturedStart());
    if (starts.isEmpty() || starts.first() == 0)
        return;
    const QString head = part.left(starts.first());
    QStringList chunks;
    for (int i = 0; i < starts.size(); ++i)
        chunks.append(part.mid(starts.at(i), i + 1 < starts.size() ? starts.at(i + 1) - starts.at(i) : -1));
    const RuntimeUnitCut cut = runtimeUnitHeader(head, chunks.join(QString()));
    if (!cut.possible)
        return;
    files->windowsUnit = opening + head;
    files->windowsHeadHeader = QStringLiteral("#pragma once\n") + cut.header;
    for (const QString &chunk : qAsConst(chunks))
        files->windowChunks.append(opening + QStringLiteral("#include \"generated_framework_windows_head.h\"\n\n") + chunk);
}

void addHandlersUnit(SplitFiles *files)
{
    const QString prefix = files->mainUnit.startsWith(pchInclude) ? pchInclude : QString();
    const QString opening = prefix + splitMarker + declInclude;
    if (!files->mainUnit.startsWith(opening))
        return;
    static const QString handlersLine = QStringLiteral("\n// Event handler implementations\n");
    const int at = files->mainUnit.indexOf(handlersLine, opening.size());
    if (at < 0)
        return;
    const QString head = files->mainUnit.mid(opening.size(), at + 1 - opening.size());
    const QString handlers = files->mainUnit.mid(at + 1);
    if (!handlers.contains(QLatin1Char('{')))
        return;
    const RuntimeUnitCut cut = runtimeUnitHeader(head, handlers);
    if (!cut.possible)
        return;
    files->mainUnit = opening + head;
    // The handlers' header holds the program's declarations as well, so that it is cut down to
    // what the handlers alone reach, not what wWinMain does.
    const QString pragma = QStringLiteral("#pragma once\n");
    const QString declarations = files->declHeader.startsWith(pragma) ? files->declHeader.mid(pragma.size()) : files->declHeader;
    files->mainHeadHeader = pragma + declarations + QLatin1Char('\n') + cut.header;
    const QString handlersOpening = prefix + QStringLiteral("#include \"generated_framework_main_head.h\"\n\n");
    // Many windows' handlers are cut into chunks as the user's functions are, so a one-line change
    // of a handler compiles its chunk alone. The user's handlers come first, in chunks of some two
    // thousand characters (a few windows' handlers): past its headers, a chunk's compile is mostly
    // its handlers' own code, and one of eight thousand took twice as long. The generated stubs
    // that follow (each control's "On_" functions) change only with the design, and stay in
    // chunks of the user's size, so that a first build compiles no more units than it must.
    QString handlersHead;
    const QStringList chunks = cutUserFunctions(handlers, 2000, &handlersHead, QStringLiteral("void On_"), 8000);
    if (chunks.size() < 2 || !chunksCompileApart(chunks, files->mainHeadHeader)) {
        files->handlersUnit = handlersOpening + handlers;
        return;
    }
    files->handlersUnit = handlersOpening + chunks.first();
    for (int i = 1; i < chunks.size(); ++i)
        files->handlerChunks.append(handlersOpening + chunks.at(i));
}

void addMainDeclarationHeader(SplitFiles *files)
{
    const QString prefix = files->mainUnit.startsWith(pchInclude) ? pchInclude : QString();
    const QString opening = prefix + splitMarker + declInclude;
    if (!files->mainUnit.startsWith(opening) || !files->declHeader.startsWith(pragmaOnce + guaranteeInclude))
        return;
    const QString unit = files->mainUnit.mid(opening.size());
    static const QRegularExpression controlId(QStringLiteral("^#define (IDC_CTRL_\\d+) \\d+$"));
    QStringList lines;
    QList<QString> ids;
    QSet<QString> names;
    forEachLine(files->guaranteeHeader, [&](const QStringRef &line) {
        if (line == pragmaOnce.trimmed())
            return;
        lines.append(line.toString());
        const QRegularExpressionMatch match = controlId.match(lines.last());
        ids.append(match.hasMatch() ? match.captured(1) : QString());
        if (match.hasMatch())
            names.insert(ids.last());
    });
    const QSet<QString> named = namedIn(unit, names);
    QString guarantee;
    for (int i = 0; i < lines.size(); ++i) {
        if (ids.at(i).isEmpty() || named.contains(ids.at(i)))
            guarantee += lines.at(i) + QLatin1Char('\n');
    }
    files->mainDeclHeader = pragmaOnce + guarantee + files->declHeader.mid(pragmaOnce.size() + guaranteeInclude.size());
    // The include's line count is the same, so every line of the unit keeps its number.
    files->mainUnit = prefix + splitMarker + mainDeclInclude + unit;
}

void narrowDeclarationHeaders(SplitFiles *files)
{
    const QStringList windows = QStringList{files->windowsUnit} + files->windowChunks;
    // The main window's part draws its title bar with GDI+: the other windows' units leave that
    // out, and so read the lean header.
    const struct
    {
        QString *header;
        QStringList readers;
    } headers[] = {{&files->declHeader,
                    files->mainDeclHeader.isEmpty() ? QStringList{files->guaranteeHeader, files->controlsUnit, files->mainUnit}
                                                    : QStringList{files->guaranteeHeader, files->controlsUnit}},
                   {&files->mainDeclHeader, {files->mainUnit}},
                   {&files->mainHeadHeader, QStringList{files->handlersUnit} + files->handlerChunks},
                   {&files->runtimeHeader, QStringList{files->userUnit, files->userHeader} + windows + files->userChunks},
                   {&files->userHeader, windows},
                   {&files->windowsHeadHeader, files->windowChunks}};
    // Each header is read apart from the others: they are narrowed side by side. An empty one
    // stays empty.
    std::vector<std::pair<QString *, std::future<QString>>> narrowed;
    for (const auto &header : headers) {
        if (!header.header->isEmpty())
            narrowed.emplace_back(header.header, std::async(std::launch::async, [&header] {
                                      return reachedDeclarations(*header.header, header.readers);
                                  }));
    }
    for (auto &header : narrowed)
        *header.first = header.second.get();
}

void addFrameworkHeader(SplitFiles *files, int prefixLength)
{
    if (prefixLength <= 0)
        return;
    const QString macro = QLatin1String(frameworkHeaderMacro);
    const QString pchLine = QStringLiteral("#include \"pch.h\"\n");
    const QString guardedPch = QStringLiteral("#ifndef %1\n").arg(macro) + pchLine + QStringLiteral("#endif\n");
    QList<QString *> units{&files->mainUnit, &files->controlsUnit, &files->userUnit, &files->windowsUnit,
                           &files->handlersUnit};
    for (QString &chunk : files->userChunks)
        units.append(&chunk);
    for (QString &chunk : files->windowChunks)
        units.append(&chunk);
    for (QString &chunk : files->handlerChunks)
        units.append(&chunk);
    for (QString *unit : qAsConst(units)) {
        if (!unit->isEmpty() && !unit->startsWith(pchInclude))
            return;
    }
    // The system headers the declaration headers include after "pch.h" (GDI+, zlib, ...) are
    // the same for most programs: read once, precompiled with "pch.h", not by every unit.
    QString systemIncludes;
    for (const QString *header : files->declarationHeaders()) {
        for (const QString &line : header->split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (trimmed.startsWith(QLatin1String("#include <")) && !systemIncludes.contains(trimmed + QLatin1Char('\n')))
                systemIncludes += trimmed + QLatin1Char('\n');
        }
    }
    files->frameworkHeader = pchLine + systemIncludes + QStringLiteral("#define %1 1\n").arg(macro);
    const QString skipped = QStringLiteral("#ifndef %1\n").arg(macro);
    for (QString *header : files->declarationHeaders()) {
        QStringList lines = header->split(QLatin1Char('\n'));
        for (QString &line : lines) {
            if (line.trimmed().startsWith(QLatin1String("#include <")))
                line = skipped + line + QStringLiteral("\n#endif");
        }
        *header = lines.join(QLatin1Char('\n'));
    }
    // The guard takes a line more than the include and its blank line; the blank line after the
    // unit's next include gives it back, so every line keeps its number.
    for (QString *unit : qAsConst(units)) {
        if (unit->isEmpty())
            continue;
        QString rest = unit->mid(pchInclude.size());
        const QLatin1String includeEnd(".h\"\n");
        const int include = rest.indexOf(includeEnd + QLatin1Char('\n'));
        if (include >= 0)
            rest.remove(include + includeEnd.size(), 1);
        *unit = guardedPch + rest;
    }
}

const QStringList &leftOutOfLeanHeader()
{
    static const QStringList names{QStringLiteral("shlobj.h"), QStringLiteral("gdiplus.h"), QStringLiteral("richedit.h"),
                                   QStringLiteral("iphlpapi.h"), QStringLiteral("icmpapi.h")};
    return names;
}

const QStringList &leftOutUnlessNamed()
{
    static const QStringList names{QStringLiteral("regex"), QStringLiteral("istream"), QStringLiteral("ostream")};
    return names;
}

bool readsLeanHeader(const QString &unitText)
{
    return !unitText.contains(QLatin1String("Gdiplus::")) && !namesRegexOrStream(unitText);
}

void addLeanFrameworkHeader(SplitFiles *files, const QString &pchText)
{
    if (files->frameworkHeader.isEmpty())
        return;
    bool declarationsName = false;
    for (const QString *header : files->declarationHeaders())
        declarationsName = declarationsName || namesRegexOrStream(*header);
    const auto leftOut = [declarationsName](const QString &line) {
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith(QLatin1String("#include <")))
            return false;
        const QString name = trimmed.mid(10).section(QLatin1Char('>'), 0, 0).trimmed();
        return leftOutOfLeanHeader().contains(name) || (!declarationsName && leftOutUnlessNamed().contains(name));
    };
    // <cmath> of C++17 brings the special functions (Bessel, zeta, elliptic integrals...), whose
    // templates GCC instantiates at the end of every unit that reads them, used or not: some
    // 0.07 s of each compile. Nothing the generator writes calls them, and a unit that does fails
    // against this header and is compiled against the full one.
    QString lean = QStringLiteral("#define _GLIBCXX_BITS_SPECFUN_H 1\n");
    const QString &framework = files->frameworkHeader;
    for (const QString *text : {&pchText, &framework}) {
        for (const QString &line : text->split(QLatin1Char('\n'))) {
            if (line.isEmpty() || leftOut(line) || line == QLatin1String("#include \"pch.h\"")
                || line.startsWith(QStringLiteral("#define %1 ").arg(QLatin1String(frameworkHeaderMacro))))
                continue;
            lean += line + QLatin1Char('\n');
        }
    }
    // A declaration may hand out a GDI+ bitmap by pointer: the class need not be defined for that.
    static const QRegularExpression pointed(QStringLiteral("\\bGdiplus::(\\w+)\\s*\\*"));
    QStringList classes;
    for (const QString *header : files->declarationHeaders()) {
        for (auto it = pointed.globalMatch(*header); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (!classes.contains(name))
                classes.append(name);
        }
    }
    if (!classes.isEmpty())
        lean += QStringLiteral("namespace Gdiplus { class %1; }\n").arg(classes.join(QStringLiteral("; class ")));
    files->leanHeader = lean + QStringLiteral("#define %1 1\n").arg(QLatin1String(frameworkHeaderMacro));
}

bool writeGeneratedFile(const QString &path, const QString &text)
{
    // Most of the files of a one-line build come out as they were.
    return SafeFiles::writeIfChanged(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8(), QIODevice::Text);
}

bool namesStandardStreams(const QString &program)
{
    static const QRegularExpression streams(QStringLiteral("\\bw?(?:cout|cin|cerr|clog)\\b"));
    return program.contains(streams);
}

QString withoutIostream(const QString &header)
{
    QString out = header;
    out.replace(QStringLiteral("#include <iostream>\n"), QStringLiteral("#include <istream>\n#include <ostream>\n"));
    return out;
}

bool preparePrecompiledHeader(const QString &folder, const QString &text, int prefix)
{
    if (prefix <= 200)
        return false;
    QString header = text.left(prefix);
    if (!header.endsWith(QLatin1Char('\n')))
        header += QLatin1Char('\n');
    const QString hash = QString::number(qHash(header.toUtf8(), 0));
    QFile stored(folder + QStringLiteral("/.pch_hash"));
    const bool compiled = QFile::exists(folder + QStringLiteral("/pch.pch")) || QFile::exists(folder + QStringLiteral("/pch.h.gch"));
    if (stored.open(QIODevice::ReadOnly) && QString::fromUtf8(stored.readAll()).trimmed() == hash && compiled
        && QFile::exists(folder + QStringLiteral("/pch.h")))
        return true;
    if (!writeGeneratedFile(folder + QStringLiteral("/pch.h"), header)
        || !writeGeneratedFile(folder + QStringLiteral("/pch.cpp"), QStringLiteral("#include \"pch.h\"\n")))
        return false;
    SafeFiles::write(folder + QStringLiteral("/.pch_hash"), hash.toUtf8());
    QFile::remove(folder + QStringLiteral("/pch.pch"));
    QFile::remove(folder + QStringLiteral("/pch.obj"));
    return true;
}

QString unitHash(const QString &unitText)
{
    return QString::number(qHash(QByteArray("\xEF\xBB\xBF") + unitText.toUtf8(), 0));
}

const QStringList &leftoverUnitFiles()
{
    static const QStringList names = [] {
        QStringList list{QStringLiteral("generated_runtime.cpp"), QStringLiteral("generated_runtime.h"),
                         QStringLiteral("user_code.cpp"), QStringLiteral("user_entry.cpp"),
                         QStringLiteral("user_controls.cpp"), QStringLiteral("user_controls_main.cpp"),
                         QStringLiteral("user_controls_decl.h"), QStringLiteral("user_events.cpp"),
                         QStringLiteral("generated_framework_dispatch.cpp"), QStringLiteral("generated_base.cpp"),
                         QStringLiteral("generated_base.h")};
        for (const char *stem : {"runtime", "entry", "controls", "events", "controls_main", "framework_dispatch", "base"}) {
            list << QStringLiteral("%1.hash").arg(QLatin1String(stem))
                 << QStringLiteral("%1_built.hash").arg(QLatin1String(stem));
        }
        for (int i = 0; i < 100; ++i)
            list << QStringLiteral("user_control_%1.cpp").arg(i) << QStringLiteral("control_%1.hash").arg(i)
                 << QStringLiteral("control_%1_built.hash").arg(i);
        return list;
    }();
    return names;
}

const QStringList &splitUnitFiles()
{
    static const QStringList names{
        QStringLiteral("generated_framework.cpp"),     QStringLiteral("generated_framework_controls.cpp"),
        QStringLiteral("generated_framework_runtime.cpp"), QStringLiteral("generated_framework_runtime_decl.h"),
        QStringLiteral("generated_framework_user.cpp"), QStringLiteral("generated_framework_pch.h"),
        QStringLiteral("generated_framework_user_decl.h"), QStringLiteral("generated_framework_windows.cpp"),
        QStringLiteral("generated_framework_pch.h.gch"), QStringLiteral("generated_framework_lean.h"),
        QStringLiteral("generated_framework_lean.h.gch"), QStringLiteral("generated_framework_user_head.h"),
        QStringLiteral("generated_framework_windows_head.h"), QStringLiteral("generated_framework_handlers.cpp"),
        QStringLiteral("generated_framework_main_head.h"), QStringLiteral("generated_framework_main_decl.h"),
        QStringLiteral("generated_framework_decl.h"),  QStringLiteral("generated_framework_guarantee.h"),
        QStringLiteral("framework.hash"),              QStringLiteral("framework_core.hash"),
        QStringLiteral("framework_controls.hash"),     QStringLiteral("framework_dispatch.hash"),
        QStringLiteral("framework_built.hash"),        QStringLiteral("framework_core_built.hash"),
        QStringLiteral("framework_controls_built.hash"), QStringLiteral("framework_dispatch_built.hash"),
        QStringLiteral("framework_main.hash"),         QStringLiteral("framework_main_built.hash"),
        QStringLiteral("user_source_built.hash")};
    return names;
}
