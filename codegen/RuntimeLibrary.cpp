/*
 * Cuts the runtime's resource files into named sections and joins the ones a program needs into
 * one C++ text. The files are read once, on first use, into a shared index that the section
 * functions consult from then on. A table of rows decides by the control kinds in use which
 * sections go in, and in which order. The flex layout kit takes another path: it is assembled from
 * separate engine files plus one section, and inserted into a finished program text only on
 * demand. Failures come back as an empty or unchanged text, with the reason in the caller's error.
 */
#include "RuntimeLibrary.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>

// Resources of a static library are only linked in when something refers to them.
static void initRuntimeResources()
{
    // The macro declares a function of the global namespace, so it has to be used in a function
    // outside the unnamed namespace below.
    Q_INIT_RESOURCE(runtime);
}

namespace {

// Counts as a marker only at the start of a line; the rest of that line, trimmed, is the section's
// name.
const QString kSectionMarker = QStringLiteral("// NQ_RUNTIME_SECTION: ");

// What one reading of the files yields: the text by section name, and the messages about files
// that could not be opened or names that occur twice.
struct SectionIndex
{
    QMap<QString, QString> sections;
    QStringList problems;
};

// Every section of every runtime file; a name given twice is a fault of the files.
SectionIndex readSections()
{
    // Must come before the directory is listed, or the resource folder may not be registered yet
    // and would look empty.
    initRuntimeResources();
    SectionIndex index;
    const QDir dir(QStringLiteral(":/runtime"));
    // Only the files directly in the folder are listed, so the engine files in its flexkit
    // subfolder are never cut into sections. Sorting by name keeps the result the same from run to
    // run when a name is given twice.
    for (const QString &file : dir.entryList(QDir::Files, QDir::Name)) {
        QFile resource(dir.filePath(file));
        if (!resource.open(QIODevice::ReadOnly)) {
            index.problems.append(QStringLiteral("无法读取运行库文件：%1").arg(file));
            continue;
        }
        // A section runs from the line after its marker line to the next marker line; the text
        // runs to hundreds of kilobytes, so it is cut, not taken apart line by line.
        const QString text = QString::fromUtf8(resource.readAll());
        // Position of the next marker at or after `from` that opens a line, or -1. The same words
        // further along a line, in a string for instance, are passed over and the search goes on
        // one character later.
        const auto markerAt = [&](int from) {
            for (int at = text.indexOf(kSectionMarker, from); at >= 0; at = text.indexOf(kSectionMarker, at + 1)) {
                if (at == 0 || text.at(at - 1) == QLatin1Char('\n'))
                    return at;
            }
            return -1;
        };
        for (int marker = markerAt(0); marker >= 0;) {
            const int lineEnd = text.indexOf(QLatin1Char('\n'), marker);
            const QString name = text.mid(marker + kSectionMarker.size(),
                                          (lineEnd < 0 ? text.size() : lineEnd) - marker - kSectionMarker.size())
                                     .trimmed();
            // A marker line without a line break is the end of the file: nothing follows it, so
            // the loop stops and the section's text stays empty.
            const int next = lineEnd < 0 ? -1 : markerAt(lineEnd + 1);
            QString section;
            if (next >= 0) {
                // The text keeps its last line break, as `next` is the first character of the
                // following marker. With lineEnd 40 and next 100 it is the 59 characters 41 to 99.
                section = text.mid(lineEnd + 1, next - lineEnd - 1);
            } else if (lineEnd >= 0) {
                // The file's final line break is no line of the last section.
                section = text.mid(lineEnd + 1) + QLatin1Char('\n');
                // One break was added above and one is taken off if two now stand there: "a"
                // becomes "a\n", and "a\n" becomes "a\n\n" and then "a\n" again. Either way the
                // section ends in a line break, so the next one appended starts on a line of its
                // own.
                if (section.endsWith(QLatin1String("\n\n")))
                    section.chop(1);
            }
            if (!name.isEmpty()) {
                if (index.sections.contains(name))
                    index.problems.append(QStringLiteral("运行库段重复：%1").arg(name));
                // Replaces an earlier text of the same name, so the last one read is kept while
                // the problem is recorded.
                index.sections.insert(name, section);
            }
            marker = next;
        }
    }
    return index;
}

// The static is filled on the first call and never changed afterwards, so references into it stay
// valid and later lookups read no file.
const SectionIndex &sectionIndex()
{
    static const SectionIndex index = readSections();
    return index;
}

} // namespace

// The functions of every runtime section with an HWND form and an intptr_t form, found by the
// first parameter of their definitions.
static QSet<QString> readHandleOverloads()
{
    // Matches at the first column only and wants a return type before the name, so indented calls
    // inside function bodies do not count. "void NQ_SetX(HWND h" gives NQ_SetX and HWND.
    static const QRegularExpression definition(
        QStringLiteral("^[A-Za-z_][\\w:<>,*& ]*?\\b(NQ_\\w+)\\(\\s*(?:const\\s+)?(HWND|intptr_t)\\b"),
        QRegularExpression::MultilineOption);
    QHash<QString, int> forms;  // 1 HWND, 2 intptr_t, 3 both
    // Goes through all sections, not a selection, so the answer does not depend on which controls
    // a program uses.
    for (const QString &section : sectionIndex().sections) {
        for (auto match = definition.globalMatch(section); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            // A name not seen before starts at 0, and the bits are joined: HWND then intptr_t
            // gives 1 | 2 = 3, in either order, and repeating one form changes nothing.
            forms[found.captured(1)] |= found.captured(2) == QLatin1String("HWND") ? 1 : 2;
        }
    }
    QSet<QString> names;
    for (auto it = forms.constBegin(); it != forms.constEnd(); ++it) {
        if (it.value() == 3)
            names.insert(it.key());
    }
    return names;
}

// In sorted order, as the map keeps its keys, not in the order of the files.
QStringList runtimeSectionNames()
{
    return sectionIndex().sections.keys();
}

QStringList runtimeFileProblems()
{
    return sectionIndex().problems;
}

// `error` is written only when the name is not found, and must then point to a text. Problems met
// while reading are reported in place of the missing name, since an unreadable file may be the one
// that holds the section.
QString runtimeSection(const QString &name, QString *error)
{
    const SectionIndex &index = sectionIndex();
    const auto it = index.sections.constFind(name);
    if (it != index.sections.constEnd())
        return *it;
    *error = index.problems.isEmpty() ? QStringLiteral("缺少运行库段：%1").arg(name)
                                      : index.problems.join(QLatin1Char('\n'));
    return QString();
}

// One kind in common is enough: a row for {12, 13} counts as used when only 13 is. `Always`
// ignores the kinds.
bool RuntimeRow::isSelected(const QSet<int> &usedKinds) const
{
    bool anyUsed = false;
    for (int kind : kinds)
        anyUsed = anyUsed || usedKinds.contains(kind);
    switch (condition) {
    case AnyUsed:
        return anyUsed;
    case NoneUsed:
        return !anyUsed;
    case Always:
        break;
    }
    return true;
}

// The order of the rows, and of the sections within a row, is the order of the text in the
// program, so what C++ needs declared first has to stand earlier. A row and its stubs carry the
// same kinds with opposite conditions, so exactly one of them is chosen: with only kind 8 in use,
// "rich-edit" goes in and "rich-edit-stubs" does not. Change the kinds of both together, or a
// program gets both forms or neither.
const QList<RuntimeRow> &runtimeRows()
{
    // Kinds: 1 group box, 2 tab widget, 4 button, 5 label, 6 text box, 7 text area, 8 rich edit, 9 virtual text box,
    // 12 combo box, 13 list box, 14 progress bar, 15 slider, 18 tree view, 19 list view, 20 table view.
    static const QList<RuntimeRow> rows = {
        {QStringLiteral("virtual-text-box"), RuntimeRow::AnyUsed, {9}, {QStringLiteral("virtual-text-box")}},
        {QStringLiteral("virtual-text-box-stubs"), RuntimeRow::NoneUsed, {9}, {QStringLiteral("virtual-text-box-stubs")}},
        {QStringLiteral("output"), RuntimeRow::Always, {}, {QStringLiteral("output")}},
        {QStringLiteral("message-boxes"), RuntimeRow::Always, {},
         {QStringLiteral("message-boxes"), QStringLiteral("input-box")}},
        {QStringLiteral("control-text-and-lists"), RuntimeRow::Always, {}, {QStringLiteral("control-text-and-lists")}},
        {QStringLiteral("list-and-tree-views"), RuntimeRow::AnyUsed, {18, 19, 20}, {QStringLiteral("list-and-tree-views")}},
        // Counts and selection are read from combo boxes and list boxes as well.
        {QStringLiteral("item-count-and-selection"), RuntimeRow::AnyUsed, {12, 13, 18, 19, 20},
         {QStringLiteral("item-count-and-selection")}},
        {QStringLiteral("item-count-and-selection-stubs"), RuntimeRow::NoneUsed, {12, 13, 18, 19, 20},
         {QStringLiteral("item-count-and-selection-stubs")}},
        {QStringLiteral("progress-slider-tab-panels"), RuntimeRow::Always, {}, {QStringLiteral("progress-slider")}},
        {QStringLiteral("tab-control"), RuntimeRow::AnyUsed, {2}, {QStringLiteral("tab-panels"), QStringLiteral("tab-members")}},
        {QStringLiteral("set-text"), RuntimeRow::Always, {}, {QStringLiteral("set-text"), QStringLiteral("file-loading")}},
        {QStringLiteral("rich-edit-stubs"), RuntimeRow::NoneUsed, {8, 9}, {QStringLiteral("rich-edit-stubs")}},
        {QStringLiteral("virtual-text-box-find-stubs"), RuntimeRow::NoneUsed, {9},
         {QStringLiteral("virtual-text-box-find-stubs")}},
        {QStringLiteral("rich-edit"), RuntimeRow::AnyUsed, {8, 9}, {QStringLiteral("rich-edit")}},
        {QStringLiteral("controls-and-conversions"), RuntimeRow::Always, {},
         {QStringLiteral("text-navigation"), QStringLiteral("conversions")}},
        {QStringLiteral("strings-mathematics-time"), RuntimeRow::Always, {},
         {QStringLiteral("text"), QStringLiteral("mathematics"), QStringLiteral("date-time")}},
        {QStringLiteral("files"), RuntimeRow::Always, {}, {QStringLiteral("files")}},
        {QStringLiteral("arrays"), RuntimeRow::Always, {}, {QStringLiteral("arrays")}},
        {QStringLiteral("system"), RuntimeRow::Always, {}, {QStringLiteral("system"), QStringLiteral("common-dialogs")}},
        {QStringLiteral("windows-fonts-colours"), RuntimeRow::Always, {},
         {QStringLiteral("window-frame"), QStringLiteral("control-appearance")}},
        {QStringLiteral("window-members"), RuntimeRow::Always, {}, {QStringLiteral("window-members")}},
        {QStringLiteral("labels-group-boxes"), RuntimeRow::AnyUsed, {1, 5},
         {QStringLiteral("labels-group-boxes"), QStringLiteral("label-members")}},
        {QStringLiteral("progress-bar-state"), RuntimeRow::AnyUsed, {14, 15}, {QStringLiteral("progress-bar-extras")}},
        {QStringLiteral("edit-banner"), RuntimeRow::AnyUsed, {6, 7, 8, 9},
         {QStringLiteral("edit-banner"), QStringLiteral("single-line-edit"), QStringLiteral("edit-members")}},
        {QStringLiteral("tree-view-check-boxes"), RuntimeRow::AnyUsed, {18},
         {QStringLiteral("tree-view-check-boxes"), QStringLiteral("tree-view-members")}},
        {QStringLiteral("list-view-members"), RuntimeRow::AnyUsed, {18, 19, 20}, {QStringLiteral("list-view-members")}},
        {QStringLiteral("button-note"), RuntimeRow::AnyUsed, {4}, {QStringLiteral("button-note")}},
        {QStringLiteral("multi-window-flex-layout"), RuntimeRow::Always, {}, {QStringLiteral("multi-window")}},
        {QStringLiteral("network-input-hashes-registry"), RuntimeRow::Always, {},
         {QStringLiteral("network-input"), QStringLiteral("hashes-encodings"), QStringLiteral("clipboard"),
          QStringLiteral("byte-arrays"), QStringLiteral("raw-files-error-log"), QStringLiteral("sound-registry")}},
    };
    return rows;
}

// Gives the names of rows, not of sections, by the same test that runtimeLibraryText uses.
QStringList selectedRuntimeRows(const QSet<int> &usedKinds)
{
    QStringList names;
    for (const RuntimeRow &row : runtimeRows()) {
        if (row.isSelected(usedKinds))
            names.append(row.name);
    }
    return names;
}

// All or nothing: the first section that comes back empty ends the work with an empty text, so a
// partly built library is never returned.
QString runtimeLibraryText(const QSet<int> &usedKinds, QString *error)
{
    QString text;
    for (const RuntimeRow &row : runtimeRows()) {
        if (!row.isSelected(usedKinds))
            continue;
        for (const QString &name : row.sections) {
            const QString section = runtimeSection(name, error);
            if (section.isEmpty())
                return QString();
            text += section;
        }
    }
    return text;
}

// With this set each `AnyUsed` row is selected and each `NoneUsed` row is left out, so the text
// built from it holds the full forms and no stubs.
QSet<int> everyRuntimeKind()
{
    QSet<int> kinds;
    for (const RuntimeRow &row : runtimeRows())
        kinds.unite(QSet<int>(row.kinds.cbegin(), row.kinds.cend()));
    return kinds;
}

// For callers that collect messages in a list; the pointer type of the second argument picks the
// overload. Nothing is appended when the section has text.
QString runtimeSection(const QString &name, QStringList *errors)
{
    QString error;
    const QString text = runtimeSection(name, &error);
    if (text.isEmpty())
        errors->append(error);
    return text;
}

// The first call scans the whole library and later ones only look the name up. A function with
// just one of the two forms, or an unknown one, gives false.
bool hasHandleOverloads(const QString &function)
{
    static const QSet<QString> names = readHandleOverloads();
    return names.contains(function);
}

// The kit's first line, by which a program that has it is known.
const QString kFlexKitBanner = QStringLiteral("// ========== Flex layout kit ==========\n");
// The kit goes before this line of the program head.
const QString kArray3DTypedef = QStringLiteral("typedef std::vector<std::vector<std::vector<NQ_Any>>> NQ_Array3D;");

QString flexKitText(QString *error)
{
    // Needed here too, because the engine files are opened before the section index is asked for
    // anything.
    initRuntimeResources();
    // The engine's files are pasted as one text: the header's once-guard would be one in the main
    // file, and the source's include of the header names a file the program does not have.
    const auto engineFile = [error](const QString &name, const QString &dropLine) {
        QFile file(QStringLiteral(":/runtime/flexkit/") + name);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("无法读取运行库文件：%1").arg(name);
            return QString();
        }
        QString text = QString::fromUtf8(file.readAll());
        // Removes the first occurrence together with its line break; a file without that line is
        // used as it is.
        const int at = text.indexOf(dropLine);
        if (at >= 0)
            text.remove(at, dropLine.size());
        return text;
    };
    const QString header = engineFile(QStringLiteral("FlexLayout.h"), QStringLiteral("#pragma once\n"));
    const QString source = engineFile(QStringLiteral("FlexLayout.cpp"), QStringLiteral("#include \"FlexLayout.h\"\n"));
    if (header.isEmpty() || source.isEmpty())
        return QString();
    const QString functions = runtimeSection(QStringLiteral("flex-layout"), error);
    if (functions.isEmpty())
        return QString();
    // The macro is defined ahead of the engine's text so that conditions in it see the definition,
    // and the guard avoids defining it twice. The header precedes the source that relies on it,
    // and the section's functions come last.
    return kFlexKitBanner + QStringLiteral("#ifndef TAITANK_AVAILABLE\n#define TAITANK_AVAILABLE\n#endif\n") + header
           + source + functions;
}

// A plain text search: a name in a comment or string counts as well. The closing "(" in most
// entries keeps "NQ_SetFlex(" from matching "NQ_SetFlexGrow(", while "NQ_Layout_" stands for a
// whole family of calls.
bool usesFlexLayout(const QString &program)
{
    static const QStringList calls = {
        QStringLiteral("NQ_Layout_"),           QStringLiteral("NQ_EnableFlexLayout("),
        QStringLiteral("NQ_RefreshFlexLayout("), QStringLiteral("NQ_ApplyFlexLayout("),
        QStringLiteral("NQ_SetFlexDirection("),  QStringLiteral("NQ_SetJustifyContent("),
        QStringLiteral("NQ_SetAlignItems("),     QStringLiteral("NQ_SetFlexWrap("),
        QStringLiteral("NQ_SetFlex("),           QStringLiteral("NQ_SetFlexGrow("),
        QStringLiteral("NQ_SetFlexShrink("),     QStringLiteral("NQ_SetPadding("),
        QStringLiteral("NQ_SetMargin("),         QStringLiteral("NQ_SetMinWidth("),
        QStringLiteral("NQ_SetMaxWidth("),       QStringLiteral("NQ_SetMinHeight("),
        QStringLiteral("NQ_SetMaxHeight("),
    };
    // One pass over the program for the calls' common start: a window of thousands of controls
    // makes a program of millions of characters, read once per call name otherwise.
    const QLatin1String start("NQ_");
    for (int at = program.indexOf(start); at >= 0; at = program.indexOf(start, at + start.size())) {
        // "NQ_Tab_SetPadding(" is no call of NQ_SetPadding.
        if (at > 0 && (program.at(at - 1).isLetterOrNumber() || program.at(at - 1) == QLatin1Char('_')))
            continue;
        // A view into the program, not a copy; copying the remaining text at each hit would cost
        // far more than the search.
        const QStringRef rest = program.midRef(at);
        if (std::any_of(calls.cbegin(), calls.cend(), [&rest](const QString &call) { return rest.startsWith(call); }))
            return true;
    }
    return false;
}

// Returns the program unchanged when it needs no kit or already has one, so a second call adds
// nothing. `always` skips the search for calls but not the check for an existing kit.
QString withFlexKit(const QString &program, QStringList *errors, bool always)
{
    if ((!always && !usesFlexLayout(program)) || program.contains(kFlexKitBanner))
        return program;
    const int at = program.indexOf(kArray3DTypedef);
    // Without the typedef line there is no place for the kit, and no error is added;
    // holdsFlexKitPlace tells a caller beforehand.
    if (at < 0)
        return program;
    QString error;
    const QString kit = flexKitText(&error);
    if (kit.isEmpty()) {
        errors->append(error);
        return program;
    }
    QString result = program;
    // The typedef and all that follows it move down behind the kit, so code after that line can
    // use the kit's functions.
    result.insert(at, kit + QLatin1Char('\n'));
    return result;
}

bool holdsFlexKit(const QString &text)
{
    return text.contains(kFlexKitBanner);
}

bool holdsFlexKitPlace(const QString &text)
{
    return text.contains(kArray3DTypedef);
}
