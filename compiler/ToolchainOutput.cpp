/*
 * Turns the raw output of a compiler and linker into build errors and warnings worded in terms of
 * Narvo commands and constants. A table from C++ names to command names is built first and used to
 * recognise commands in tool messages. Output then enters through feed, which cuts it into lines;
 * handleLine drops or classifies each one, and handleError maps its position back to the merged
 * source and picks a message. processFinished comes after the last chunk, because it handles the
 * unfinished last line and then uses the error count to decide whether a failed process still
 * needs an error of its own.
 */
#include "ToolchainOutput.h"

#include "CodeText.h"
#include "ErrorLog.h"
#include "StdlibLoader.h"
#include "ToolchainDriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Shared ending of many messages. They insert it with the several-argument form of arg(), which
// replaces all markers in one pass, so a "%1" inside a captured name is not expanded again.
const QString syncHint = QStringLiteral("若写法与文档一致仍报错，可能是 IDE 内命令定义与内部实现未同步，请尝试更新程序或向维护者反馈。");

const QRegularExpression &singleQuoted()
{
    static const QRegularExpression pattern(QStringLiteral("'([^']+)'"));
    return pattern;
}

// Between back quotes.
const QRegularExpression &backQuoted()
{
    static const QRegularExpression pattern(QStringLiteral("`([^`]+)`"));
    return pattern;
}

// An identifier between double quotes.
const QRegularExpression &quotedIdentifier()
{
    // Colons are admitted so a scoped name such as "A::b" is captured whole; text with blanks,
    // dots or parentheses does not match.
    static const QRegularExpression pattern(QStringLiteral("\"([A-Za-z_][A-Za-z0-9_:]*)\""));
    return pattern;
}

// Any text between double quotes.
const QRegularExpression &doubleQuoted()
{
    static const QRegularExpression pattern(QStringLiteral("\"([^\"]+)\""));
    return pattern;
}

// "（第 N 行）" for a message about a Narvo line; empty without one.
QString linePrefix(int reportedLine)
{
    // The empty result lets one message text serve both cases: "编译错误%1：" simply loses its marker.
    return reportedLine >= 1 ? QStringLiteral("（第 %1 行）").arg(reportedLine) : QString();
}

QString firstCapture(const QRegularExpression &pattern, const QString &line)
{
    // No match and a blank capture both come back empty, so callers need only one test.
    return pattern.match(line).captured(1).trimmed();
}

// Tries each quoted text of the line, not just the first: a message may quote a type or variable
// before the command, and a text that is no command is passed over. Single quotes come first, then
// back quotes, then the pattern the caller chose for double quotes.
QString commandIn(const CppBindingTable &table, const QString &line, const QRegularExpression &third, bool trim)
{
    for (const QRegularExpression *pattern : {&singleQuoted(), &backQuoted(), &third}) {
        QRegularExpressionMatchIterator matches = pattern->globalMatch(line);
        while (matches.hasNext()) {
            QString captured = matches.next().captured(1);
            if (trim)
                captured = captured.trimmed();
            if (captured.isEmpty())
                continue;
            const QString name = lookupCommandName(table, captured);
            if (!name.isEmpty())
                return name;
        }
    }
    return QString();
}

bool containsAny(const QString &line, const QStringList &words, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive)
{
    for (const QString &word : words) {
        if (line.contains(word, sensitivity))
            return true;
    }
    return false;
}

// N2 and N3 of the rules: the first quoted name, in the order of the patterns given.
QString quotedName(const QString &line, bool doubleQuotesFirst)
{
    static const QRegularExpression chineseQuoted(QStringLiteral("“([^”]+)”"));
    // Chinese quotes lead in both orders; the flag only decides whether double or single quotes
    // come next. Each pattern offers just its first match here.
    QList<const QRegularExpression *> patterns{&chineseQuoted, &singleQuoted(), &doubleQuoted()};
    if (doubleQuotesFirst)
        patterns = {&chineseQuoted, &doubleQuoted(), &singleQuoted()};
    for (const QRegularExpression *pattern : patterns) {
        const QString name = firstCapture(*pattern, line);
        if (!name.isEmpty())
            return name;
    }
    // Reached when no pattern gave a name; this search also knows corner brackets and looks past
    // the first match.
    return extractQuotedName(line);
}

// The patterns are tried in the order given and the first number found wins, as text: "takes 2
// arguments" gives "2" with the pattern for the English wording.
QString argumentCount(const QString &line, const QStringList &patterns)
{
    for (const QString &text : patterns) {
        const QRegularExpression pattern(text, QRegularExpression::CaseInsensitiveOption);
        const QString count = firstCapture(pattern, line);
        if (!count.isEmpty())
            return count;
    }
    return QString();
}

// The symbol of a linker line: quoted after "symbol ", else up to the next blank; without
// "symbol " the GNU linker's `name'.
QString linkerSymbol(const QString &line)
{
    const int at = line.indexOf(QStringLiteral("symbol "));
    if (at < 0) {
        static const QRegularExpression gnu(QStringLiteral("undefined reference to `([^`]*)'"));
        return gnu.match(line).captured(1);
    }
    // Skips the seven characters of "symbol ". After it, "f" in quotes gives f, and the unquoted
    // "_f referenced in" gives _f.
    const int start = at + 7;
    QString symbol;
    if (start < line.size() && line.at(start) == QLatin1Char('"')) {
        const int close = line.indexOf(QLatin1Char('"'), start + 1);
        if (close > start)
            symbol = line.mid(start + 1, close - start - 1);
    }
    // Also reached when a quoted symbol has no closing quote or nothing between its quotes.
    if (symbol.isEmpty()) {
        const int blank = line.indexOf(QLatin1Char(' '), start);
        symbol = blank < 0 ? line.mid(start) : line.mid(start, blank - start);
    }
    return symbol;
}

} // namespace

// Enters a command under up to three keys, so a message can name it in different forms. The
// binding "A::f(int)" is entered as "A::f(int)", then "A::f", then "f". An empty binding or
// command name adds nothing.
void addCppBinding(CppBindingTable *table, const QString &binding, const QString &name)
{
    QString key = binding.trimmed();
    const QString command = name.trimmed();
    if (key.isEmpty() || command.isEmpty())
        return;
    const auto add = [&](const QString &k) {
        if (k.isEmpty())
            return;
        // Several commands may share one C++ name. They stay in the order they were added, without
        // duplicates, and lookupCommandName answers with the first.
        QStringList &names = (*table)[k];
        if (!names.contains(command))
            names.append(command);
    };
    add(key);
    const int paren = key.indexOf(QLatin1Char('('));
    // The argument list is cut before the scope is looked for, otherwise the "::" in
    // "f(std::string)" would be taken for the scope of the function. A binding that starts with a
    // parenthesis is left whole.
    if (paren > 0) {
        key = key.left(paren).trimmed();
        add(key);
    }
    const int scope = key.lastIndexOf(QStringLiteral("::"));
    if (scope >= 0 && scope + 2 < key.size())
        add(key.mid(scope + 2).trimmed());
}

// Library commands are entered before built-in ones, so where both bind the same C++ name the
// library command is the one shown.
CppBindingTable buildCppBindingTable(const StdlibLoader &loader, const QString &builtinListPath)
{
    CppBindingTable table;
    for (const StdlibCommandInfo &command : loader.allCommands()) {
        if (command.type != QLatin1String("class"))
            addCppBinding(&table, command.cppFunction, command.name);
    }
    QFile file(builtinListPath);
    // A list that cannot be opened or parsed is passed over without a message; the table then
    // holds the library commands alone. Entries lacking a name or a binding yield empty strings,
    // which addCppBinding drops.
    if (file.open(QIODevice::ReadOnly)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error == QJsonParseError::NoError) {
            for (const QJsonValue &value : document.object().value(QStringLiteral("commands")).toArray()) {
                const QJsonObject entry = value.toObject();
                addCppBinding(&table, entry.value(QStringLiteral("cppFunction")).toString(),
                              entry.value(QStringLiteral("name")).toString());
            }
        }
    }
    return table;
}

// Decodes a name made up entirely of escapes, each "_u" or "u" with four hex digits, after leading
// underscores. "_u4E2D_u6587" loses its first underscore, reads u4E2D, then _u6587, and gives 中文.
// Any other character makes the whole result empty, which callers take as "not an encoded name".
QString decodeUnicodeEscapes(const QString &name)
{
    int at = 0;
    while (at < name.size() && name.at(at) == QLatin1Char('_'))
        ++at;
    if (at == name.size())
        return QString();
    QString decoded;
    while (at < name.size()) {
        int digits = -1;
        // The length tests make sure four characters follow the mark: "_u" needs six in all, "u"
        // needs five.
        if (name.midRef(at, 2) == QLatin1String("_u") && at + 6 <= name.size())
            digits = at + 2;
        else if (name.at(at) == QLatin1Char('u') && at + 5 <= name.size())
            digits = at + 1;
        if (digits < 0)
            return QString();
        bool ok = false;
        const QStringRef hex = name.midRef(digits, 4);
        const ushort code = hex.toUShort(&ok, 16);
        // toUShort in base 16 also takes forms such as "0x4E", so the four characters are checked
        // to be hex digits themselves.
        static const QRegularExpression hexDigits(QStringLiteral("^[0-9a-fA-F]{4}$"));
        if (!ok || !hexDigits.match(hex.toString()).hasMatch())
            return QString();
        decoded += QChar(code);
        at = digits + 4;
    }
    return decoded;
}

// Tells names that would mean nothing to the user, so messages can leave them out. An escape
// anywhere in the name is enough: "f_u4E2D" cannot be decoded as a whole but still counts as
// internal.
bool isInternalIdentifier(const QString &name)
{
    if (name.isEmpty())
        return false;
    static const QRegularExpression escape(QStringLiteral("_u[0-9a-fA-F]{4}"), QRegularExpression::CaseInsensitiveOption);
    return name.startsWith(QLatin1String("NQ_")) || name.startsWith(QLatin1String("__u")) || escape.match(name).hasMatch();
}

// Goes through all matches of one quote style before trying the next. Texts over 400 characters,
// texts holding "error C" and texts starting with "main.cpp" are skipped, since they are pieces of
// the message or a file name, not an identifier.
QString extractQuotedName(const QString &line)
{
    static const QRegularExpression corner(QStringLiteral("「([^」]+)」"));
    static const QRegularExpression curly(QStringLiteral("[“]([^”]+)[”]"));
    for (const QRegularExpression *pattern : {&singleQuoted(), &corner, &curly, &doubleQuoted()}) {
        QRegularExpressionMatchIterator matches = pattern->globalMatch(line);
        while (matches.hasNext()) {
            const QString name = matches.next().captured(1).trimmed();
            if (!name.isEmpty() && name.size() <= 400 && !name.contains(QLatin1String("error C"))
                && !name.startsWith(QLatin1String("main.cpp"), Qt::CaseInsensitive))
                return name;
        }
    }
    return QString();
}

// Reduces a symbol to the bare name used as a table key. "&A::f<int>(x);" loses the "&", is cut at
// "<" to "A::f", and ends as "f".
QString normalizeCppSymbol(const QString &symbol)
{
    QString text = symbol.trimmed();
    while (text.startsWith(QLatin1Char('&')) || text.startsWith(QLatin1Char('*')))
        text.remove(0, 1);
    // Cutting here also removes any "::" within template arguments or parameters, so the scope
    // search below sees only the name itself: "f<A::b>" becomes "f", not "b>".
    for (const QChar cut : {QLatin1Char('<'), QLatin1Char('(')}) {
        const int at = text.indexOf(cut);
        if (at > 0)
            text = text.left(at).trimmed();
    }
    while (text.endsWith(QLatin1Char(';')) || text.endsWith(QLatin1Char(','))) {
        text.chop(1);
        text = text.trimmed();
    }
    const int scope = text.lastIndexOf(QStringLiteral("::"));
    if (scope >= 0 && scope + 2 < text.size())
        text = text.mid(scope + 2).trimmed();
    return text;
}

QString lookupCommandName(const CppBindingTable &table, const QString &symbol)
{
    // The symbol loses its scope and arguments just as addCppBinding's shortest key does, so
    // "A::f(int)" finds a command bound to "f".
    const QString key = normalizeCppSymbol(symbol);
    if (key.isEmpty())
        return QString();
    // Only a command's own C++ name names it: a user's name that merely ends like one ("k" like
    // NQ_FileSeek) is the user's. The table holds every binding also without its scope.
    const QStringList names = table.value(key);
    return names.isEmpty() ? QString() : names.first();
}

// The strict search: text in double quotes counts only when it is a plain or scoped identifier.
// Callers that want both searches try this one first.
QString commandNameInLine(const CppBindingTable &table, const QString &line)
{
    return commandIn(table, line, quotedIdentifier(), false);
}

// The loose search takes any text in double quotes and relies on normalizeCppSymbol to reduce it,
// so "A::f(int)", which the strict search passes over, is found as f.
QString commandNameInLineLoose(const CppBindingTable &table, const QString &line)
{
    return commandIn(table, line, doubleQuoted(), true);
}

ToolchainOutputParser::ToolchainOutputParser(Dialect dialect, const CppBindingTable &table,
                                             const QString &generatedSourcePath, const SourceLineMap &lineMap,
                                             ToolchainReporter &reporter)
    : m_dialect(dialect), m_table(table), m_generatedSourcePath(generatedSourcePath), m_lineMap(lineMap),
      m_reporter(reporter)
{
}

// Chunks may end in the middle of a line. "ab\ncd" handles "ab" and keeps "cd"; a following "e\n"
// then completes "cde". Trimming each line also removes the carriage return of Windows output.
void ToolchainOutputParser::feed(const QString &chunk)
{
    m_pending += chunk;
    const int end = m_pending.lastIndexOf(QLatin1Char('\n'));
    if (end < 0)
        return;
    const QString complete = m_pending.left(end);
    m_pending.remove(0, end + 1);
    for (const QString &line : complete.split(QLatin1Char('\n')))
        handleLine(line.trimmed());
}

void ToolchainOutputParser::flush()
{
    // The rest is taken out before it is handled, so a second flush finds only an empty line,
    // which handleLine ignores.
    const QString rest = m_pending.trimmed();
    m_pending.clear();
    handleLine(rest);
}

void ToolchainOutputParser::processFinished(int exitCode)
{
    // Must come before the count is tested: the only error may stand in a last line without a line
    // feed.
    flush();
    if (exitCode == 0)
        return;
    logToolchainLine(0, QStringLiteral("[process_exit] code=%1").arg(exitCode));
    // A failed process leaves at least one error. When a line already gave one, the exit code is
    // only logged.
    if (m_errorCount == 0) {
        m_reporter.error(
            QStringLiteral("编译失败：工具链进程异常结束（退出码 %1）。请检查工程与编译环境后重试。").arg(exitCode), 0);
        ++m_errorCount;
    }
}

int ToolchainOutputParser::mapGeneratedLine(int line)
{
    if (line <= 0)
        return 0;
    if (!m_markersRead) {
        // Set before the file is opened, so a file that cannot be read is tried once and not again
        // for every error. The markers are kept from the first error that needs them.
        m_markersRead = true;
        QFile file(m_generatedSourcePath);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream stream(&file);
            stream.setCodec("UTF-8");
            const QStringList markers{lineMarker(), errorLineMarker()};
            // Counts from 1, as compilers number lines.
            for (int number = 1; !stream.atEnd(); ++number) {
                const QString text = stream.readLine();
                for (const QString &marker : markers) {
                    const int at = text.indexOf(marker);
                    if (at < 0)
                        continue;
                    bool ok = false;
                    const int narvoLine = text.mid(at + marker.size()).trimmed().toInt(&ok);
                    // A marker without a positive number is not recorded, so the code below it
                    // still belongs to the marker before.
                    if (ok && narvoLine > 0)
                        m_markers.insert(number, narvoLine);
                    break;
                }
            }
        }
    }
    if (m_markers.isEmpty())
        return 0;
    // upperBound gives the first marker after the line; the one before it covers the line, and at
    // the beginning of the map there is none.
    auto it = m_markers.upperBound(line);
    if (it == m_markers.constBegin())
        return 0;
    return (--it).value();
}

void ToolchainOutputParser::handleLine(const QString &line)
{
    if (line.isEmpty())
        return;
    // Notes, overload hints and lines that mention the generated framework files are dropped
    // whatever severity they carry. If the process fails with nothing else reported,
    // processFinished still adds an error.
    if (line.contains(QLatin1String("note:"), Qt::CaseInsensitive) || line.contains(QStringLiteral("参见“"))
        || line.contains(QStringLiteral("尝试匹配参数列表"))
        || line.contains(QLatin1String("generated_framework_decl.h"), Qt::CaseInsensitive)
        || line.contains(QLatin1String("generated_framework.cpp"), Qt::CaseInsensitive))
        return;

    static const QRegularExpression msvcHead(QStringLiteral("^(.+?\\.\\w+)\\((\\d+)\\)\\s*:\\s*"));
    // The shortest file part that a line number can follow is taken, so the colon of a drive
    // letter does not end it: "C:\a.cpp:12:5: error:" gives "C:\a.cpp" and 12. The column is
    // optional.
    static const QRegularExpression gccHead(QStringLiteral("^(.+?):(\\d+):(?:\\d+:)?\\s*(fatal error|error|warning):"));
    QString kind;
    QString file;
    int position = 0;
    // Tried for both dialects; only when it fails does the dialect decide how the line is read.
    const QRegularExpressionMatch gcc = gccHead.match(line);
    if (gcc.hasMatch()) {
        file = gcc.captured(1).trimmed();
        position = gcc.captured(2).toInt();
        kind = gcc.captured(3) == QLatin1String("warning") ? QStringLiteral("warning") : QStringLiteral("error");
    } else if (m_dialect == Dialect::Gcc) {
        // Other lines of GCC and ld (such as "In function 'NQ_Debug_Error':") only frame the
        // messages; ld's own failure line repeats what its lines said.
        if (line.contains(QLatin1String("undefined reference to")))
            kind = QStringLiteral("error");
    } else {
        const QRegularExpressionMatch msvc = msvcHead.match(line);
        if (msvc.hasMatch()) {
            file = msvc.captured(1).trimmed();
            position = msvc.captured(2).toInt();
        }
        if (position < 1) {
            static const QRegularExpression anyPosition(QStringLiteral("\\((\\d+)\\)"));
            position = anyPosition.match(line).captured(1).toInt();
        }
        // The severity comes from the words alone, so linker lines without a source position, such
        // as "a.obj : error LNK2019", count too. A line with both words is an error, as that test
        // comes first.
        const QString lower = line.toLower();
        if (lower.contains(QLatin1String("error")))
            kind = QStringLiteral("error");
        else if (lower.contains(QLatin1String("warning")))
            kind = QStringLiteral("warning");
    }

    if (kind == QLatin1String("warning")) {
        // A warning that mentions an NQ_ name is replaced by a fixed text; others pass unchanged.
        // Warnings are reported without a line.
        const QString message = line.contains(QLatin1String("NQ_"))
                                    ? QStringLiteral("编译警告：命令调用可能存在兼容性问题（已隐藏内部实现细节）")
                                    : line;
        m_reporter.warning(message, 0);
    } else if (kind == QLatin1String("error")) {
        handleError(line, file, position);
    }
}

void ToolchainOutputParser::handleError(const QString &line, const QString &file, int position)
{
    int merged = 0;
    // Markers describe the generated source only, so a position in another file stays unmapped.
    // Both paths are made absolute and cleaned, and letter case is ignored, because a tool may
    // print the path in another form than the one it was given.
    if (!m_generatedSourcePath.isEmpty() && !file.isEmpty()
        && QDir::cleanPath(QFileInfo(m_generatedSourcePath).absoluteFilePath())
                   .compare(QDir::cleanPath(QFileInfo(file).absoluteFilePath()), Qt::CaseInsensitive)
               == 0)
        merged = mapGeneratedLine(position);
    logToolchainLine(merged, line);
    const int reported = merged > 0 && m_lineMap.contains(merged) ? m_lineMap.value(merged).line : merged;
    QString message = errorMessage(line, reported);
    // No rule knew the line: the generic message, which hides what the compiler said.
    const bool generic = message.isEmpty();
    if (generic)
        message = genericErrorMessage(line, reported);
    QString name = commandNameInLine(m_table, line);
    if (name.isEmpty())
        name = commandNameInLineLoose(m_table, line);
    // Puts the command on a line of its own above the message, unless the message already opens
    // with such a bracket.
    if (!name.isEmpty() && !message.startsWith(QStringLiteral("「")))
        message = QStringLiteral("「%1()」\n").arg(name) + message;
    // The user needs what the compiler said to act on a generic message: the first such line goes
    // to the output as it stands.
    if (!m_rawLineShown && generic) {
        m_rawLineShown = true;
        m_reporter.output(QStringLiteral("编译器原文：%1").arg(line));
    }
    // Generic messages count as well; processFinished relies on this number.
    ++m_errorCount;
    m_reporter.error(message, merged);
}

// Tries the rules from top to bottom and returns at the first that fits, so their order matters
// for a line that several would accept. Most test both English and Chinese wording, since the
// tools print in either. An empty result means that no rule knew the line.
QString ToolchainOutputParser::errorMessage(const QString &line, int reportedLine) const
{
    const QString p = linePrefix(reportedLine);
    const CppBindingTable &table = m_table;
    // When no name could be taken from the line, the whole line is searched for a command instead.
    const auto lookup = [&](const QString &name) {
        return name.isEmpty() ? commandNameInLineLoose(table, line) : lookupCommandName(table, name);
    };

    if (containsAny(line, {QStringLiteral("undeclared identifier"), QStringLiteral("未声明的标识符"),
                           QStringLiteral("was not declared in this scope")})) {
        QString n1 = firstCapture(singleQuoted(), line);
        if (n1.isEmpty())
            n1 = extractQuotedName(line);
        if (n1.isEmpty())
            return QStringLiteral("编译报错%1：未声明的标识符（编译器未标出具体名称）\n  提示：请检查变量/命令名拼写、宏参数（如 #调试权限）及是否已包含所需命令库").arg(p);
        // The order goes from the most helpful answer to the least: a known command, then a
        // decoded constant, then an internal name that is not shown, and last the identifier as it
        // stands. For '_u4E2D_u6587' the second case applies and the message speaks of #中文.
        const QString command = lookupCommandName(table, n1);
        if (!command.isEmpty())
            return QStringLiteral("编译错误%1：命令“%2”未声明或未正确生成\n  💡 提示：请先按 Narvo 语法检查“%2”的写法、参数及 #常量；%3").arg(p, command, syncHint);
        const QString decoded = decodeUnicodeEscapes(n1);
        if (!decoded.isEmpty())
            return QStringLiteral("编译报错%1：常量 #%2 未声明\n  提示：源码中应写作 #%2；请在项目的 source/constants.nc（或 .nqproj 中的全局常量文件）中声明，并与内置常量表保持一致").arg(p, decoded);
        if (isInternalIdentifier(n1))
            return QStringLiteral("编译报错%1：当前引用未能对应到程序中的命令或常量\n  提示：请检查命令名、参数及 #常量写法").arg(p);
        return QStringLiteral("编译报错%1：标识符“%2”未声明\n  提示：请检查拼写或是否已声明").arg(p, n1);
    }
    if (containsAny(line, {QStringLiteral("syntax error"), QStringLiteral("语法错误")})) {
        QString message = QStringLiteral("编译错误%1：语法错误\n  💡 提示：请检查括号、分号等符号是否正确配对").arg(p);
        // Without a line number the user has no place to look, so a further hint is added.
        if (reportedLine < 1)
            message += QStringLiteral("\n  提示：若无法定位到源码行，请检查括号、引号等是否配对正确。");
        return message;
    }
    if (containsAny(line, {QStringLiteral("cannot convert"), QStringLiteral("无法转换"), QStringLiteral("invalid conversion from")})) {
        QString command = commandNameInLine(table, line);
        if (command.isEmpty())
            command = commandNameInLineLoose(table, line);
        if (!command.isEmpty())
            return QStringLiteral("编译错误%1：命令“%2”调用时类型不匹配\n  💡 提示：请按 Narvo 文档核对“%2”各参数/返回值类型；%3").arg(p, command, syncHint);
        return QStringLiteral("编译错误%1：命令调用时类型不匹配\n  💡 提示：请按 Narvo 语法检查参数/返回值类型；%2").arg(p, syncHint);
    }
    if (containsAny(line, {QStringLiteral("too few arguments"), QStringLiteral("参数太少")})) {
        const QString command = commandNameInLine(table, line);
        if (!command.isEmpty())
            return QStringLiteral("编译错误%1：%2 参数不足\n  💡 提示：请检查“%2”调用时是否传入了所有必需参数（以 Narvo 命令语法为准）").arg(p, command);
        return QStringLiteral("编译错误%1：命令调用参数不足\n  💡 提示：请按 Narvo 文档核对该命令必填参数；%2").arg(p, syncHint);
    }
    if (containsAny(line, {QStringLiteral("too many arguments"), QStringLiteral("参数过多")})) {
        const QString command = commandNameInLine(table, line);
        const QString count = argumentCount(line, {QStringLiteral("(?:takes|expects)\\s+(\\d+)\\s+arguments?"),
                                                   QStringLiteral("(?:接受|支持)\\s*(\\d+)\\s*个参数")});
        // The text gets less specific as facts go missing: command and count, command alone, then
        // neither.
        if (!command.isEmpty() && !count.isEmpty())
            return QStringLiteral("编译错误%1：%2 不支持 %3 个参数\n  💡 提示：请按 Narvo 文档中的“%2”语法核对参数个数").arg(p, command, count);
        if (!command.isEmpty())
            return QStringLiteral("编译错误%1：%2 参数过多\n  💡 提示：请按 Narvo 文档中的“%2”语法核对参数个数").arg(p, command);
        return QStringLiteral("编译错误%1：命令调用参数过多\n  💡 提示：请按 Narvo 文档核对该命令参数个数；%2").arg(p, syncHint);
    }
    if (containsAny(line, {QStringLiteral("C3861"), QStringLiteral("找不到标识符")})) {
        const QString n2 = quotedName(line, false);
        const QString command = lookup(n2);
        // An empty name decodes to an empty string, so the cases below need no separate guard for
        // it.
        const QString decoded = decodeUnicodeEscapes(n2);
        if (!command.isEmpty())
            return QStringLiteral("编译错误%1：命令“%2”实现未找到\n  💡 提示：请先按 Narvo 文档检查“%2”的参数写法；若写法正确仍报错，%3").arg(p, command, syncHint);
        if (!n2.isEmpty() && !decoded.isEmpty())
            return QStringLiteral("编译错误%1：常量 #%2 或相关命令在运行库中找不到实现\n  💡 提示：请确认 #%2 已在 constants.nc / 命令库中注册；%3").arg(p, decoded, syncHint);
        if (isInternalIdentifier(n2))
            return QStringLiteral("编译错误%1：相关命令在运行库中找不到对应实现\n  💡 提示：请按 Narvo 命令语法检查调用；%2").arg(p, syncHint);
        if (!n2.isEmpty())
            return QStringLiteral("编译错误%1：实现未找到（%2）\n  💡 提示：请优先按 Narvo 命令语法检查调用；%3").arg(p, n2, syncHint);
        return QStringLiteral("编译错误%1：实现符号未找到\n  💡 提示：请优先按 Narvo 命令语法检查调用；%2").arg(p, syncHint);
    }
    if (containsAny(line, {QStringLiteral("C2660"), QStringLiteral("函数不接受"), QStringLiteral("no matching function for call to")})) {
        // Takes the called function from its quotes and reduces it to its name: for "no matching
        // function for call to 'f(int)'" the name 'f(int)' is looked up as f.
        const QString command = lookup(quotedName(line, true));
        const QString count = argumentCount(line, {QStringLiteral("不接受\\s*(\\d+)\\s*个参数")});
        if (!command.isEmpty() && !count.isEmpty())
            return QStringLiteral("编译错误%1：%2 不支持 %3 个参数\n  💡 提示：请按 Narvo 文档中的“%2”语法核对参数个数；若写法与文档一致仍报错，%4").arg(p, command, count, syncHint);
        if (!command.isEmpty())
            return QStringLiteral("编译错误%1：%2 参数个数不匹配\n  💡 提示：请按 Narvo 文档中的“%2”语法核对参数个数；若写法与文档一致仍报错，%3").arg(p, command, syncHint);
        return QStringLiteral("编译错误%1：命令调用参数个数不匹配\n  💡 提示：请按 Narvo 文档核对参数个数；%2").arg(p, syncHint);
    }
    if (line.contains(QLatin1String("C2228")))
        return QStringLiteral("编译错误%1：对象成员访问写法不正确（如“主窗口.句柄”）\n  💡 提示：若变量本身已经是窗口句柄（整数/HWND），请直接使用该变量，不要再写“.句柄”。").arg(p);
    // The code alone is not enough: this advice fits only a failed overload of the conversion that
    // output uses.
    if (line.contains(QLatin1String("C2665")) && line.contains(QLatin1String("NQ_ToOutputStr")))
        return QStringLiteral("编译错误%1：输出() 中使用了无返回值命令\n  💡 提示：像“置窗口标题(...)”这类命令返回“空”，不能直接放进 输出(...)；请先单独调用命令，再输出其它值。").arg(p);
    if (containsAny(line, {QStringLiteral("unresolved external"), QStringLiteral("无法解析的外部"), QStringLiteral("undefined reference")})) {
        const QString symbol = linkerSymbol(line);
        // A linker line without a recognisable symbol may still quote a command, so the whole line
        // is searched then. The messages of this rule carry no line prefix.
        const QString command = symbol.isEmpty() ? commandNameInLineLoose(table, line) : lookupCommandName(table, symbol);
        if (!command.isEmpty())
            return QStringLiteral("链接错误：命令“%1”实现未能正确链接\n  💡 提示：请优先按 Narvo 命令语法检查调用；%2").arg(command, syncHint);
        if (symbol.isEmpty())
            return QStringLiteral("链接失败：找不到函数或变量的定义\n  提示：请确保所有使用的函数都已正确定义");
        const QString decoded = decodeUnicodeEscapes(symbol);
        if (!decoded.isEmpty())
            return QStringLiteral("链接失败：常量 #%1 或相关符号未定义（未参与链接）\n  提示：请检查 #%1 是否在 constants.nc 声明、是否与命令库一致").arg(decoded);
        if (isInternalIdentifier(symbol))
            return QStringLiteral("链接失败：找不到相关符号的定义\n  提示：请检查命令调用与链接库");
        return QStringLiteral("链接错误：找不到函数或变量的定义\n  未定义符号：%1\n  💡 提示：请确保所有使用的函数都已正确定义；若为 WinHTTP 等系统 API，请检查链接库（如 -lwinhttp）").arg(symbol);
    }
    if (line.contains(QLatin1String("C2860")) || line.contains(QLatin1String("'void' cannot be used as a function parameter"), Qt::CaseInsensitive))
        return QStringLiteral("编译报错%1：生成的函数声明有误，多为自定义函数参数类型未写全（如应写「TCP类 客人」而不是只写变量名）。请更新 Narvo IDE 后重编或检查参数声明。").arg(p);
    // The codes are compared exactly, while the English wording may come in either case, hence the
    // two calls.
    if (containsAny(line, {QStringLiteral("C2280"), QStringLiteral("C2283"), QStringLiteral("已显式删除")})
        || containsAny(line, {QStringLiteral("attempting to reference a deleted"), QStringLiteral("deleted function")}, Qt::CaseInsensitive))
        return QStringLiteral("编译错误%1：扩展类（如 TCP类、UDP类、WebSocket类）禁止拷贝/赋值，生成代码却产生了拷贝。\n  💡 提示：自定义函数参数请写「TCP类 客人」「WebSocket类 客人」等形式；不要用无类型形参再赋扩展类；全局变量与形参之间应由编译器生成 std::move，请更新 IDE 源码后重新编译 NQ_IDE。").arg(p);
    if (containsAny(line, {QStringLiteral("C2679"), QStringLiteral("C2678")})
        || (line.contains(QLatin1String("binary '='"), Qt::CaseInsensitive) && line.contains(QLatin1String("no operator"), Qt::CaseInsensitive)))
        return QStringLiteral("编译错误%1：对某类型使用了不支持的「=」或其它二元运算（常见于扩展类被当成普通变量）。\n  💡 提示：检查形参是否带类名、是否把扩展类赋给了错误类型。").arg(p);
    // The MSVC code must come together with its wording in one of the two languages; the GCC
    // phrase is enough alone.
    if ((line.contains(QLatin1String("C2039"))
         && (line.contains(QLatin1String("is not a member"), Qt::CaseInsensitive) || line.contains(QStringLiteral("不是"))))
        || line.contains(QLatin1String("has no member named")))
        return QStringLiteral("编译错误%1：所访问的成员不是该类型的成员。\n  💡 提示：核对命令库中该类的属性/方法名与拼写，以及 stdlib 是否与 IDE 一致。").arg(p);
    // Tells handleError to use the generic message, and to show the compiler's own words if it has
    // not done so yet.
    return QString();
}

QString ToolchainOutputParser::genericErrorMessage(const QString &line, int reportedLine)
{
    const QString p = linePrefix(reportedLine);
    // Picks out a compiler code such as C2143, which the message then shows in brackets. Word
    // boundaries keep it from matching inside a longer word; a line without a code gets the plain
    // heading.
    static const QRegularExpression code(QStringLiteral("\\bC\\d{4}\\b"));
    const QString found = code.match(line).captured(0);
    const QString head = found.isEmpty() ? QStringLiteral("编译报错") : QStringLiteral("编译报错（%1）").arg(found);
    if (reportedLine >= 1)
        return QStringLiteral("%1%2：代码生成失败，与当前 C++ 编译器要求不符。\n  提示：请检查对应行附近的 Narvo 语法、命令参数或扩展库用法。").arg(head, p);
    return QStringLiteral("%1：代码生成失败，与当前 C++ 编译器要求不符。\n  提示：请检查语法、命令参数或扩展库用法。").arg(head);
}
