#include "DebugBreakpoints.h"

#include "CodeText.h"

#include <QFileInfo>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QVector>

namespace {

QString supportBlock()
{
    return QStringLiteral(
        "\n// ========== Debug Breakpoint Support ==========\n"
        "#include <string>\n"
        "static bool g_nq_debug_stopped = false;\n"
        "static void NQ_DebugBreakpoint(int nqLine, const wchar_t* fileName, const wchar_t* srcLine, const wchar_t* varInfo) {\n"
        "    if (g_nq_debug_stopped) return;\n"
        "    std::wstring msg;\n"
        "    msg += L\"\\x65AD\\x70B9\\x6682\\x505C\\n\\n\";\n"
        "    msg += L\"\\x6587\\x4EF6: \"; msg += fileName; msg += L\"\\n\";\n"
        "    msg += L\"\\x884C\\x53F7: \"; msg += std::to_wstring(nqLine); msg += L\"\\n\";\n"
        "    msg += L\"\\n\\x25B6 \\x4EE3\\x7801:\\n\"; msg += srcLine; msg += L\"\\n\";\n"
        "    if (varInfo && varInfo[0] != 0) {\n"
        "        msg += L\"\\n\\x53D8\\x91CF\\x503C:\\n\"; msg += varInfo;\n"
        "    }\n"
        "    msg += L\"\\n\\n\\x70B9\\x51FB [\\x786E\\x5B9A] \\x7EE7\\x7EED\\x6267\\x884C\";\n"
        "    msg += L\"\\n\\x70B9\\x51FB [\\x53D6\\x6D88] \\x505C\\x6B62\\x8C03\\x8BD5\";\n"
        "    int ret = MessageBoxW(NULL, msg.c_str(), L\"Narvo \\x8C03\\x8BD5\\x5668\", MB_OKCANCEL | MB_ICONINFORMATION | MB_TOPMOST);\n"
        "    if (ret == IDCANCEL) { g_nq_debug_stopped = true; ExitProcess(0); }\n"
        "}\n\n");
}

// Text inside an L"..." literal.
QString escaped(const QString &text)
{
    QString result = text;
    result.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    result.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return result;
}

// The C++ spelling of a component name, as the generator names its handle variable.
QString handleName(const QString &name)
{
    QString spelled;
    for (const QChar c : name) {
        if (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_')))
            spelled += c;
        else
            spelled += QStringLiteral("_u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return spelled.startsWith(QLatin1Char('_')) ? QStringLiteral("hwnd") + spelled : QStringLiteral("hwnd_") + spelled;
}

// Label and expression of every component property the source line names that can be shown.
QList<QPair<QString, QString>> memberExpressions(const QString &sourceLine)
{
    static const QRegularExpression member(QStringLiteral("([\\x{4e00}-\\x{9fff}\\w]+)\\.([\\x{4e00}-\\x{9fff}]+)"));
    // Property to the runtime reader of its value.
    static const QMap<QString, QString> readers = {
        {QStringLiteral("标题"), QStringLiteral("NQ_GetText")},     {QStringLiteral("文本"), QStringLiteral("NQ_GetText")},
        {QStringLiteral("内容"), QStringLiteral("NQ_GetText")},     {QStringLiteral("宽度"), QStringLiteral("NQ_GetWidth")},
        {QStringLiteral("高度"), QStringLiteral("NQ_GetHeight")},   {QStringLiteral("可见"), QStringLiteral("IsWindowVisible")},
    };
    QList<QPair<QString, QString>> result;
    auto it = member.globalMatch(sourceLine);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString reader = readers.value(match.captured(2));
        if (reader.isEmpty())
            continue;
        result.append({escaped(match.captured(1) + QLatin1Char('.') + match.captured(2)),
                       QStringLiteral("NQ_ToOutputStr(%1(%2))").arg(reader, handleName(match.captured(1)))});
    }
    return result;
}

// Where the top-level definition starts that holds the first line with a stop: the last line
// above it that starts in the first column with neither a closing brace, a directive nor a
// comment. -1 when no line gets a stop.
int firstStopDefinition(const QString &text, const QMap<int, QString> &lines)
{
    const QString marker = lineMarker();
    for (int at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at + marker.size())) {
        const int end = text.indexOf(QLatin1Char('\n'), at);
        bool ok = false;
        const int n = text.mid(at + marker.size(), end < 0 ? -1 : end - at - marker.size()).trimmed().toInt(&ok);
        if (!ok || !lines.contains(n))
            continue;
        for (int start = text.lastIndexOf(QLatin1Char('\n'), at); start >= 0;
             start = start > 0 ? text.lastIndexOf(QLatin1Char('\n'), start - 1) : -1) {
            const QChar first = start + 1 < text.size() ? text.at(start + 1) : QChar();
            if (!first.isSpace() && !first.isNull() && first != QLatin1Char('}') && first != QLatin1Char('#')
                && first != QLatin1Char('/'))
                return start + 1;
        }
        return -1;
    }
    return -1;
}

struct ScopedVariable
{
    QString name;
    int depth;  // the brace depth of the block that declares it
};

// Whether a generated line starts the definition of an event handler.
bool startsEventHandler(const QString &trimmed, const QSet<QString> &handlerFunctions)
{
    if (trimmed.startsWith(QLatin1String("void On__")) || trimmed.startsWith(QLatin1String("void NQ_OnCreate")))
        return true;
    if (!trimmed.startsWith(QLatin1String("void ")))
        return false;
    const int open = trimmed.indexOf(QLatin1Char('('));
    return open > 5 && handlerFunctions.contains(trimmed.mid(5, open - 5).trimmed());
}

// The braces of a generated line that are code: those inside a string or character literal or
// after "//" are not.
QString codeBraces(const QString &line)
{
    QString braces;
    QChar quote;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('/') && line.mid(i, 2) == QLatin1String("//")) {
            break;
        } else if (c == QLatin1Char('{') || c == QLatin1Char('}')) {
            braces += c;
        }
    }
    return braces;
}

// The Narvo name of a generated variable: the generator spells each character outside ASCII as
// "_u" and four hexadecimal digits.
QString narvoName(const QString &cppName)
{
    static const QRegularExpression spelled(QStringLiteral("_u([0-9a-fA-F]{4})"));
    QString name;
    int at = 0;
    for (auto it = spelled.globalMatch(cppName); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        name += cppName.mid(at, match.capturedStart() - at) + QChar(match.captured(1).toUShort(nullptr, 16));
        at = match.capturedEnd();
    }
    return name + cppName.mid(at);
}

} // namespace

QMap<int, QString> breakpointLines(const CompilerDebugBreakpointsMap &breakpoints, const SourceLineMap &lineMap)
{
    QMap<QString, QSet<int>> wanted;  // file path to its breakpoint lines
    for (auto it = breakpoints.constBegin(); it != breakpoints.constEnd(); ++it)
        wanted[QFileInfo(it.key()).absoluteFilePath()].unite(QSet<int>(it.value().begin(), it.value().end()));

    QMap<int, QString> result;
    QSet<QString> mappedFiles;
    for (auto it = lineMap.constBegin(); it != lineMap.constEnd(); ++it) {
        const QString file = QFileInfo(it->fileName).absoluteFilePath();
        mappedFiles.insert(file);
        if (wanted.value(file).contains(it->line))
            result.insert(it.key(), QFileInfo(it->fileName).completeBaseName());
    }
    for (auto it = breakpoints.constBegin(); it != breakpoints.constEnd(); ++it) {
        if (mappedFiles.contains(QFileInfo(it.key()).absoluteFilePath()))
            continue;
        for (const int line : it.value()) {
            if (!result.contains(line))
                result.insert(line, QFileInfo(it.key()).completeBaseName());
        }
    }
    return result;
}

QString insertDebugBreakpoints(const QString &code, const QString &sourceText, const QMap<int, QString> &lines,
                               const QSet<QString> &handlerFunctions)
{
    if (lines.isEmpty())
        return code;
    QString text = code;
    int entry = text.indexOf(QLatin1String("int WINAPI wWinMain("));
    if (entry <= 0)
        entry = text.indexOf(QLatin1String("int main("));
    // A program of 主函数 defines its functions above its entry: the block then goes before the
    // definition that holds the first stop, which would otherwise call a function not yet declared.
    const int firstStop = firstStopDefinition(text, lines);
    if (firstStop > 0 && (entry <= 0 || firstStop < entry))
        entry = firstStop;
    if (entry > 0)
        text.insert(entry, supportBlock());

    static const QStringList typeWords = {QStringLiteral("int "),          QStringLiteral("double "),
                                          QStringLiteral("float "),        QStringLiteral("bool "),
                                          QStringLiteral("std::wstring "), QStringLiteral("NQ_Any "),
                                          QStringLiteral("intptr_t ")};
    const QStringList sourceLines = sourceText.split(QLatin1Char('\n'));
    // Lines marked for error mapping alone (errorLineMarker) get no stop.
    const QString marker = lineMarker();
    bool inEventFunction = false;
    // The handler's variables declared so far, each with the depth of the block that holds it; a
    // block's closing brace takes its own away, so a stop sees only the variables in scope.
    QVector<ScopedVariable> variables;
    int braces = 0;
    QStringList output;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (startsEventHandler(trimmed, handlerFunctions)) {
            inEventFunction = true;
            variables.clear();
            braces = 0;
        }
        for (const QChar c : codeBraces(trimmed)) {
            if (c == QLatin1Char('{')) {
                ++braces;
            } else {
                if (braces == 1 || braces - 1 < 0) {
                    inEventFunction = false;
                    variables.clear();
                }
                --braces;
                while (!variables.isEmpty() && variables.last().depth > braces)
                    variables.removeLast();
            }
        }

        const int markerAt = line.indexOf(marker);
        bool ok = false;
        const int n = markerAt >= 0 ? line.mid(markerAt + marker.size()).trimmed().toInt(&ok) : 0;
        if (ok && lines.contains(n)) {
            const QString source = n >= 1 && n <= sourceLines.size() ? sourceLines.at(n - 1).trimmed() : QString();
            const QString fileName = escaped(lines.value(n));
            const auto members = memberExpressions(source);
            // Shown name to C++ name, in name order; of two of one name the stop sees the inner one.
            QMap<QString, QString> visible;
            for (const ScopedVariable &variable : qAsConst(variables))
                visible.insert(narvoName(variable.name), variable.name);
            if (visible.isEmpty() && members.isEmpty()) {
                output.append(QStringLiteral("    NQ_DebugBreakpoint(%1, L\"%2\", L\"%3\", L\"\");")
                                  .arg(QString::number(n), fileName, escaped(source)));
            } else {
                output.append(QStringLiteral("    { std::wstring _dbg_vars;"));
                for (auto it = visible.constBegin(); it != visible.constEnd(); ++it)
                    output.append(QStringLiteral("    _dbg_vars += L\"%1 = \" + NQ_ToOutputStr(%2) + L\"\\n\";")
                                      .arg(escaped(it.key()), it.value()));
                for (const auto &member : members)
                    output.append(QStringLiteral("    _dbg_vars += L\"%1 = \" + %2 + L\"\\n\";").arg(member.first, member.second));
                output.append(QStringLiteral("    NQ_DebugBreakpoint(%1, L\"%2\", L\"%3\", _dbg_vars.c_str()); }")
                                  .arg(QString::number(n), fileName, escaped(source)));
            }
        }
        output.append(line);

        if (inEventFunction) {
            for (const QString &word : typeWords) {
                if (!trimmed.startsWith(word))
                    continue;
                const QString rest = trimmed.mid(word.size()).trimmed();
                const int equals = rest.indexOf(QLatin1Char('='));
                const int semicolon = rest.indexOf(QLatin1Char(';'));
                const QString name = (equals >= 1 ? rest.left(equals) : semicolon >= 1 ? rest.left(semicolon) : QString()).trimmed();
                if (!name.isEmpty() && !name.contains(QLatin1Char('(')) && !name.contains(QLatin1Char(' ')))
                    variables.append({name, braces});
                break;
            }
        }
    }
    return output.join(QLatin1Char('\n'));
}
