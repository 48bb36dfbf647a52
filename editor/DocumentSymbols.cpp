/*
 * Turns each line of text into a record that depends on that line alone, and answers questions
 * about the document by walking the records in order. The walks carry the current function name
 * and the brace depth: a named header sets the name, and a closing brace that brings the depth to
 * zero clears it. Since no record holds context, an edit only has to reread its own lines, while
 * every query starts again from the first record. The record list is the only state, and its
 * indexes must match the document's 0-based line numbers, so edits have to be passed on in the
 * order they happened.
 */
#include "DocumentSymbols.h"

#include "LanguageVocabulary.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// Words that can open a variable declaration. The list is wider than the one for parameters: it
// also has 变量, 常量, 字节集 and the class types.
const QStringList &declarationTypeWords()
{
    static const QStringList words{
        "变量", "整数", "长整数",   "小数",       "单浮点", "双浮点", "文本",   "逻辑",  "常量",   "二维数组", "三维数组",
        "通用", "数组", "字节集", "HTTP类", "JSON类", "TCP类", "UDP类", "WebSocket类", "对象类", "定时器类",
    };
    return words;
}

const QStringList &parameterTypeWords()
{
    static const QStringList words{"整数", "长整数", "小数", "单浮点", "双浮点", "文本",
                                   "逻辑", "通用",   "数组", "二维数组", "三维数组"};
    return words;
}

// Keywords and type words never name a parameter or a variable.
bool isReservedWord(const QString &name)
{
    // Built once, on the first call, from the language keywords and both type lists; later calls
    // are a single hash lookup.
    static const QSet<QString> reserved = [] {
        QSet<QString> words;
        for (const QString &word : languageKeywords())
            words.insert(word);
        for (const QString &word : declarationTypeWords() + parameterTypeWords())
            words.insert(word);
        // Of these words only 空 is not already in the two type lists.
        for (const char *word : {"整数", "长整数", "小数", "单浮点", "双浮点", "文本", "逻辑", "通用", "空"})
            words.insert(QString::fromUtf8(word));
        return words;
    }();
    return reserved.contains(name);
}

// The first word of the list that the text starts with, followed by a space or a tab.
QString leadingTypeWord(const QString &text, const QStringList &words)
{
    for (const QString &word : words) {
        // The length test keeps the character after the word in range. The blank makes the match a
        // whole word, so "整数组 a" does not count as 整数, and the order of the list does not matter.
        if (text.size() > word.size() && text.startsWith(word) &&
            (text.at(word.size()) == QLatin1Char(' ') || text.at(word.size()) == QLatin1Char('\t')))
            return word;
    }
    return QString();
}

// A function header, or a method header of a class (方法 构造(...) among them).
bool isHeader(const QString &trimmed)
{
    for (const QString &word : {QStringLiteral("函数"), QStringLiteral("方法")}) {
        if (trimmed.startsWith(word) && trimmed.size() > word.size()
            && (trimmed.at(word.size()) == QLatin1Char(' ') || trimmed.at(word.size()) == QLatin1Char('\t')))
            return true;
    }
    return false;
}

// The class a "类 名称" line declares; empty for any other line.
QString declaredClass(const QString &trimmed)
{
    // By default \w covers only ASCII letters, digits and the underscore, so the range of Chinese
    // characters has to be named explicitly.
    static const QRegularExpression pattern(QStringLiteral("^类[ \\t]+([\\w\\x{4e00}-\\x{9fff}]+)"));
    const QRegularExpressionMatch match = pattern.match(trimmed);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString patternName(const QString &text)
{
    // Unlike a class name, this one may contain dots, so "窗口.创建(整数 a)" gives 窗口.创建 and stops at
    // the parenthesis.
    static const QRegularExpression pattern(QStringLiteral("^([\\w\\x{4e00}-\\x{9fff}.]+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool isVariableNameCharacter(QChar c)
{
    const ushort u = c.unicode();
    return c.isLetterOrNumber() || c == QLatin1Char('_') || (u >= 0x4E00 && u <= 0x9FFF);
}

// Adds one descriptor for each non-empty piece between commas, and the bare name unless it is
// reserved. "整数 a, b = 1" gives the descriptors "整数 a" and "[通用 b = 1]" and the names a and b.
void readParameters(const QString &params, DocumentSymbolScanner::LineRecord *record)
{
    if (params.isEmpty())
        return;
    for (const QString &rawPiece : params.split(QLatin1Char(','))) {
        const QString piece = rawPiece.trimmed();
        if (piece.isEmpty())
            continue;
        const int eq = piece.indexOf(QLatin1Char('='));
        const QString declaration = eq > 0 ? piece.left(eq).trimmed() : piece;
        const QString defaultValue = eq > 0 ? piece.mid(eq + 1).trimmed() : QString();
        // A type counts only with a blank after it. A lone "整数" is therefore read as an untyped
        // name: it gets the descriptor "通用 整数", but the reserved-word test below keeps it out of
        // the names.
        const QString typeWord = leadingTypeWord(declaration, parameterTypeWords());
        const QString type = typeWord.isEmpty() ? QStringLiteral("通用") : typeWord;
        const QString name = typeWord.isEmpty() ? declaration : declaration.mid(typeWord.size()).trimmed();
        const QString descriptor = type + QLatin1Char(' ') + name;
        record->descriptors.append(defaultValue.isEmpty()
                                       ? descriptor
                                       : QLatin1Char('[') + descriptor + QStringLiteral(" = ") + defaultValue +
                                             QLatin1Char(']'));
        if (!name.isEmpty() && !isReservedWord(name))
            record->parameterNames.append(name);
    }
}

DocumentSymbolScanner::LineRecord readLine(const QString &line)
{
    DocumentSymbolScanner::LineRecord record;
    const QString t = line.trimmed();
    // Returning before the braces are collected keeps those in a commented-out line from changing
    // the depth.
    if (t.startsWith(QStringLiteral("//"))) {
        record.kind = DocumentSymbolScanner::LineRecord::Comment;
        return record;
    }
    // Collected before the line is classified, because headers and class lines often carry the
    // opening brace and must count towards the depth too.
    for (const QChar c : t) {
        if (c == QLatin1Char('{') || c == QLatin1Char('}'))
            record.braces.append(c);
    }
    if (isHeader(t)) {
        record.kind = DocumentSymbolScanner::LineRecord::Header;
        // Both header words have two characters and isHeader has checked the blank after them, so
        // three characters can be dropped.
        const QString rest = t.mid(3).trimmed();
        record.lookupName = patternName(rest);
        const int open = rest.indexOf(QLatin1Char('('));
        const int close = rest.indexOf(QLatin1Char(')'));
        // The parenthesis needs a name before it. In "加(整数 a)" open is 1 and close is 6, so the
        // four characters from index 2 on, "整数 a", are the parameters. "(整数 a)" has open at 0 and
        // falls to the other branch, where the name is empty and the scan records no function.
        if (open > 0 && close > open) {
            record.hasParameterList = true;
            record.scanName = rest.left(open).trimmed();
            readParameters(rest.mid(open + 1, close - open - 1).trimmed(), &record);
        } else {
            record.scanName = record.lookupName;
        }
        return record;
    }
    record.className = declaredClass(t);
    if (!record.className.isEmpty())
        return record;
    const QString typeWord = leadingTypeWord(t, declarationTypeWords());
    if (typeWord.isEmpty())
        return record;
    const QString rest = t.mid(typeWord.size()).trimmed();
    // The name ends at the first character that cannot belong to it, so "整数 计数 = 0" declares 计数.
    int end = 0;
    while (end < rest.size() && isVariableNameCharacter(rest.at(end)))
        ++end;
    const QString name = rest.left(end);
    if (!name.isEmpty() && !isReservedWord(name))
        record.declaredName = name;
    return record;
}

// "{" opens a level; a "}" that brings the depth to 0 or below leaves the function.
void countBraces(const QString &braces, int *depth, QString *function)
{
    // The braces are taken in order, so "} {" at depth 2 goes to 1 and back to 2 and the function
    // stays. Resetting the depth to 0 keeps a surplus "}" from making later levels count from a
    // negative number.
    for (const QChar c : braces) {
        if (c == QLatin1Char('{')) {
            ++*depth;
        } else if (--*depth <= 0) {
            *depth = 0;
            function->clear();
        }
    }
}

} // namespace

void DocumentSymbolScanner::setText(const QString &text)
{
    m_lines.clear();
    // Empty pieces are kept, so blank lines have records too and a record's index is its line
    // number. Empty text gives one record.
    for (const QStringRef &line : text.splitRef(QLatin1Char('\n')))
        m_lines.append(readLine(line.toString()));
}

void DocumentSymbolScanner::replaceLines(int first, int count, const QStringList &lines)
{
    // The range is clamped to the records there are: a start past the end appends, and a count
    // that reaches too far removes only what is left.
    first = qBound(0, first, int(m_lines.size()));
    if (first + count <= m_lines.size() && count == lines.size()) {
        // An edit within lines, the common case: no record moves.
        for (int i = 0; i < count; ++i)
            m_lines[first + i] = readLine(lines.at(i));
        return;
    }
    m_lines.remove(first, qBound(0, count, int(m_lines.size()) - first));
    QVector<LineRecord> records;
    records.reserve(lines.size());
    for (const QString &line : lines)
        records.append(readLine(line));
    // Opens the whole gap at once, so the records behind it shift a single time however many lines
    // come in; the new records are then moved into the empty places.
    m_lines.insert(first, records.size(), LineRecord());
    std::move(records.begin(), records.end(), m_lines.begin() + first);
}

DocumentSymbols DocumentSymbolScanner::symbols() const
{
    DocumentSymbols symbols;
    // Lists keep document order; the sets answer "seen already" for long documents.
    QSet<QString> variables;
    QSet<QString> functions;
    QHash<QString, QSet<QString>> locals;
    // Parameters and body declarations go through the same set, so a body variable named like a
    // parameter is listed once, at the parameter's place.
    const auto addLocal = [&](const QString &function, const QString &name) {
        QSet<QString> &seen = locals[function];
        if (!seen.contains(name)) {
            seen.insert(name);
            symbols.functionLocals[function].append(name);
        }
    };
    QString function;
    int depth = 0;
    for (const LineRecord &line : m_lines) {
        if (line.kind == LineRecord::Comment)
            continue;
        // The function is set before this line's braces are counted, so "函数 甲() {" enters 甲 at
        // depth 1, while "函数 甲() { }" leaves it again on the same line.
        if (line.kind == LineRecord::Header && !line.scanName.isEmpty()) {
            const QString &name = line.scanName;
            function = name;
            if (!functions.contains(name)) {
                functions.insert(name);
                symbols.functions.append(name);
            }
            // Creates an empty entry, so a function without parameters or locals still has its key
            // in the map.
            symbols.functionLocals[name];
            if (line.hasParameterList) {
                for (const QString &parameter : line.parameterNames)
                    addLocal(name, parameter);
                // A repeated header replaces the earlier descriptors, whereas its parameters and
                // locals are added to those already listed.
                symbols.functionParams.insert(name, line.descriptors);
            }
        }
        if (!line.className.isEmpty() && !symbols.classes.contains(line.className))
            symbols.classes.append(line.className);
        // Counted before the declaration is filed, so any brace on the same line has already taken
        // effect when the function is consulted.
        countBraces(line.braces, &depth, &function);
        if (line.kind != LineRecord::Plain || line.declaredName.isEmpty())
            continue;
        // The function name decides, not the depth: a declaration inside braces that belong to no
        // function is listed among the variables.
        if (!function.isEmpty()) {
            addLocal(function, line.declaredName);
        } else if (!variables.contains(line.declaredName)) {
            variables.insert(line.declaredName);
            symbols.variables.append(line.declaredName);
        }
    }
    return symbols;
}

QString DocumentSymbolScanner::enclosingFunction(int line) const
{
    QString name;
    int depth = 0;
    // The asked line is included with its braces. The header line therefore already belongs to its
    // function, while the line whose brace closes the body to depth 0 gives an empty name.
    for (int i = 0; i <= line && i < m_lines.size(); ++i) {
        const LineRecord &record = m_lines.at(i);
        if (record.kind == LineRecord::Comment)
            continue;
        if (record.kind == LineRecord::Header && !record.lookupName.isEmpty())
            name = record.lookupName;
        countBraces(record.braces, &depth, &name);
    }
    return name;
}

bool DocumentSymbolScanner::enclosingFunctionLines(int line, int *first, int *last) const
{
    QString name;
    int depth = 0;
    int header = -1;
    for (int i = 0; i < m_lines.size(); ++i) {
        const LineRecord &record = m_lines.at(i);
        if (record.kind != LineRecord::Comment) {
            if (record.kind == LineRecord::Header && !record.lookupName.isEmpty()) {
                // A header after the line ends the function that holds it (its body was left open).
                if (i > line) {
                    *last = i - 1;
                    return true;
                }
                name = record.lookupName;
                header = i;
            }
            countBraces(record.braces, &depth, &name);
        }
        // Past this point the name is known to be set, so the first later line that finds it empty
        // is the one that closed the body.
        if (i == line) {
            if (name.isEmpty())
                return false;
            *first = header;
        } else if (i > line && name.isEmpty()) {
            *last = i;
            return true;
        }
    }
    // A line past the end was never met by the loop and has no function. For a line that was met,
    // the body is still open here and runs to the last record.
    if (line < 0 || line >= m_lines.size())
        return false;
    *last = m_lines.size() - 1;
    return true;
}
