/*
 * Marks each character of a text as code, string or comment, then runs checks over the text and
 * that map and gathers what they find in one list of issues. The bracket scan goes first, and a
 * finding there ends the run; otherwise the property, declaration and call checks follow, each
 * taking the text line by line through forEachLine. Map and text share their indexes, which is
 * what lets a check ask what a character is. The single checks offered to callers classify the
 * text anew on each call.
 */
#include "LiveDiagnostics.h"

#include "LanguageVocabulary.h"
#include "Lexer.h"
#include "SemanticChecker.h"
#include "SourceRegions.h"
#include "StdlibCommandInfo.h"
#include "TypeWords.h"

#include <QRegularExpression>
#include <QVector>

namespace {

enum CharacterKind : char { Code, Literal, Comment };

// What each character of the text is, and whether a string is still open at the end.
struct TextKinds
{
    // One entry for each UTF-16 unit of the text, at the same index.
    QVector<CharacterKind> kinds;
    bool stringOpen = false;
};

// The dot is not a name character, so a scan back over a called name stops at the dot of a member
// call.
bool isNameCharacter(QChar c)
{
    const ushort u = c.unicode();
    return c.isLetterOrNumber() || c == QLatin1Char('_') || (u >= 0x4E00 && u <= 0x9FFF);
}

// The front end's lexer decides what is a string and what a comment, so the checks skip exactly
// what a build skips: a quote of either kind in a string of the other kind is text.
TextKinds classifyText(const QString &text)
{
    TextKinds result;
    // All characters start as code and the regions then overwrite their own ranges, end excluded;
    // what no region covers stays code.
    result.kinds.fill(Code, text.size());
    const SourceRegions regions = SourceRegions::read(text);
    for (const SourceRegions::Region &region : regions.regions()) {
        const CharacterKind kind = region.kind == SourceRegions::String ? Literal : Comment;
        for (int i = region.start; i < region.end; ++i)
            result.kinds[i] = kind;
        // Once set, the flag stays set through the later regions. An unclosed comment does not set
        // it.
        result.stringOpen = result.stringOpen || (region.kind == SourceRegions::String && !region.closed);
    }
    return result;
}

// An opening bracket still waiting for its partner, with the place to report if none comes.
struct OpenBracket
{
    QChar bracket;
    int line = 1;
    int column = 1;
};

// The caller passes only ")", "]" or "}", so the default case stands for "}".
QChar partnerOf(QChar closing)
{
    switch (closing.unicode()) {
    case ')': return QLatin1Char('(');
    case ']': return QLatin1Char('[');
    default: return QLatin1Char('{');
    }
}

// Four pairings have a text of their own, which gives only the place of the closing bracket. The
// other two, "]" after "(" or after "{", take the general text, which names the place of the
// opening bracket too.
QString mismatchMessage(QChar closing, const OpenBracket &open, int line, int column)
{
    const char close = char(closing.unicode());
    const char inner = char(open.bracket.unicode());
    QString message;
    if (close == ')' && inner == '{')
        message = QStringLiteral("第 %1 行第 %2 列：圆括号「)」不能与此前的花括号「{」配对（「)」只应与「(」成对）。常见原因是「输出(...)」等调用的圆括号多写或少写，导致后面的括号整体错位；请从本行向上检查圆括号与花括号是否成对。");
    else if (close == '}' && inner == '(')
        message = QStringLiteral("第 %1 行第 %2 列：花括号「}」出现时仍有未闭合的圆括号「(」。请检查是否少写了「)」，或多写了「}」。");
    else if (close == ')' && inner == '[')
        message = QStringLiteral("第 %1 行第 %2 列：圆括号「)」与方括号「[」不能配对，请检查是否把数组下标与函数调用的括号写混。");
    else if (close == '}' && inner == '[')
        message = QStringLiteral("第 %1 行第 %2 列：花括号「}」与方括号「[」不能配对，请检查数组与代码块的括号是否匹配。");
    else
        return QStringLiteral("第 %1 行第 %2 列：括号不匹配：此处为「%3」，与第 %4 行第 %5 列的「%6」种类不同，无法成对。请检查是否混用了 ()、[]、{}，或存在多余的右括号。")
            .arg(QString::number(line), QString::number(column), QString(closing), QString::number(open.line),
                 QString::number(open.column), QString(open.bracket));
    return message.arg(QString::number(line), QString::number(column));
}

// Keeps a stack of the brackets still open. A closing bracket removes the top one whether or not
// the kinds agree, so "(]" gives one issue, at column 2, and leaves nothing open. "{(}" gives two:
// a mismatch at column 3, where "}" removes "(", and then the "{" of column 1 as never closed.
QList<NqSyntaxIssue> bracketIssues(const QString &text, const TextKinds &kinds)
{
    QList<NqSyntaxIssue> issues;
    QVector<OpenBracket> open;
    int line = 1;
    int column = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A carriage return takes no column, so a text reports the same places with either kind of
        // line ending.
        if (c == QLatin1Char('\r'))
            continue;
        if (c == QLatin1Char('\n')) {
            ++line;
            column = 0;
        } else {
            ++column;
        }
        // This test comes after the counting because line feeds and characters inside strings and
        // comments must still move the line and column.
        if (kinds.kinds.at(i) != Code)
            continue;
        switch (c.unicode()) {
        case '(':
        case '[':
        case '{':
            open.append({c, line, column});
            break;
        case ')':
        case ']':
        case '}':
            if (open.isEmpty()) {
                issues.append({line, column, QStringLiteral("多余的右括号「%1」，没有匹配的左括号").arg(c)});
            } else {
                // The message needs the opening bracket, so it is built before the stack drops it.
                if (open.last().bracket != partnerOf(c))
                    issues.append({line, column, mismatchMessage(c, open.last(), line, column)});
                open.removeLast();
            }
            break;
        default:
            break;
        }
    }
    // The place given is the end of the text, not the opening quote. When the text ends with a
    // line feed the column is still 0, and qMax makes it 1.
    if (kinds.stringOpen)
        issues.append({line, qMax(column, 1), QStringLiteral("字符串的双引号未闭合")});
    // These come in the order the brackets were opened, after the issues of the scan, so the list
    // as a whole is not sorted by line.
    for (const OpenBracket &bracket : open)
        issues.append({bracket.line, bracket.column, QStringLiteral("未闭合的左括号「%1」").arg(bracket.bracket)});
    return issues;
}

// The line up to its first comment character: code and strings, never the comment.
QString codeOfLine(const QString &line, const CharacterKind *kinds)
{
    // The result is a prefix of the line, so an index into it is still a valid index into the
    // kinds of the full line.
    for (int i = 0; i < line.size(); ++i) {
        if (kinds[i] == Comment)
            return line.left(i);
    }
    return line;
}

// Calls each visitor with one line of the text (split at line feeds), its number from 1 and the
// kinds of its characters.
template<typename Visit>
void forEachLine(const QString &text, const TextKinds &kinds, Visit visit)
{
    // For "a\nb" the visits are ("a", 1, kinds from 0) and ("b", 2, kinds from 2). An empty text,
    // or one ending in a line feed, still gives a last empty line.
    int start = 0;
    int number = 1;
    for (;;) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        const bool last = end < 0;
        if (last)
            end = text.size();
        // The pointer leads into the shared map and is valid only below the length of this line;
        // for an empty last line it points past the end and must not be read.
        visit(text.mid(start, end - start), number, kinds.kinds.constData() + start);
        if (last)
            return;
        start = end + 1;
        ++number;
    }
}

// Works backwards from each "(": over blanks, then over name characters. For "foo (1)" the bracket
// is at index 4, the name ends before index 3 and starts at 0, so "foo" is looked up and reported
// at column 1. A definition looks the same as a call here, so names defined in the text must be
// among the known ones.
void unknownCommandIssues(const QString &text, const TextKinds &kinds, const QSet<QString> &knownNames,
                          QList<NqSyntaxIssue> &issues)
{
    forEachLine(text, kinds, [&](const QString &fullLine, int number, const CharacterKind *lineKinds) {
        const QString line = codeOfLine(fullLine, lineKinds);
        for (int open = line.indexOf(QLatin1Char('(')); open >= 0; open = line.indexOf(QLatin1Char('('), open + 1)) {
            if (lineKinds[open] != Code)
                continue;
            int end = open;
            while (end > 0 && line.at(end - 1).isSpace())
                --end;
            if (end == 0)
                continue;
            int start = end;
            while (start > 0 && isNameCharacter(line.at(start - 1)))
                --start;
            // Not judged: a bracket with no name before it, as in "+ (", a member call after a
            // dot, and a word that starts with a digit. The first test also keeps the last one
            // from reading a character that belongs to no name.
            if (start == end || (start > 0 && line.at(start - 1) == QLatin1Char('.')) ||
                line.at(start).isDigit())
                continue;
            const QString name = line.mid(start, end - start);
            if (knownNames.contains(name))
                continue;
            issues.append({number, start + 1,
                           QStringLiteral("未识别的命令或函数「%1」（请检查拼写；自定义函数需先在本项目其它 .nc/.npp 中定义）").arg(name)});
        }
    });
}

void propertyIssues(const QString &text, const TextKinds &kinds, QList<NqSyntaxIssue> &issues)
{
    // Compatibility normalisation folds full-width letters to ASCII, among others. The property
    // read from a line goes through the same form below; otherwise a name could miss its entry.
    static const auto normalised = [](const QStringList &names) {
        QSet<QString> set;
        for (const QString &name : names)
            set.insert(name.normalized(QString::NormalizationForm_KC));
        return set;
    };
    static const QSet<QString> textPropertyNames = normalised(
        {"标题", "文本", "内容", "提示文本", "占位文本", "提示横幅", "字体名称", "密码字符", "注释文本", "备解", "选中文本"});
    static const QSet<QString> numericPropertyNames = normalised(
        {"左边", "顶边", "宽度", "高度", "字体大小", "最大长度", "Tab顺序", "透明度", "最小宽度", "最小高度", "最大宽度",
         "最大高度", "选中索引", "选中项索引", "当前索引", "值", "最小值", "最大值", "步长", "页步长", "单行步长",
         "刻度间隔", "当前标签", "X", "Y", "x", "y", "left", "top", "width", "height"});
    static const QSet<QString> booleanPropertyNames = normalised(
        {"可见", "启用", "粗体", "斜体", "只读", "密码模式", "默认按钮", "取消按钮", "扁平样式", "自动换行", "自动大小",
         "横幅始终显示", "三态"});
    // The second group takes whatever follows the first fitting "=", so a comparison such as "a.宽度
    // == 5" matches too, with the value "= 5". That is no literal, and the line is dropped further
    // down.
    static const QRegularExpression assignment(QStringLiteral("^(.+\\.[^\\s=]+)\\s*=\\s*(.+)\\s*$"));

    forEachLine(text, kinds, [&](const QString &fullLine, int number, const CharacterKind *lineKinds) {
        const QString code = codeOfLine(fullLine, lineKinds);
        const QString line = code.trimmed();
        if (line.isEmpty())
            return;
        const QRegularExpressionMatch match = assignment.match(line);
        if (!match.hasMatch())
            return;
        const QString left = match.captured(1).trimmed();
        const QString value = match.captured(2).trimmed();
        // A value with a bracket may be a call, whose result kind cannot be told from the text, so
        // it is not judged.
        if (value.contains(QLatin1Char('(')))
            return;
        // Only the part after the last dot counts: "a.b.宽度" is checked as "宽度".
        const QString property =
            left.mid(left.lastIndexOf(QLatin1Char('.')) + 1).trimmed().normalized(QString::NormalizationForm_KC);
        PropertyValueKind expected = PropertyValueKind::None;
        if (textPropertyNames.contains(property))
            expected = PropertyValueKind::Text;
        else if (numericPropertyNames.contains(property))
            expected = PropertyValueKind::Number;
        else if (booleanPropertyNames.contains(property))
            expected = PropertyValueKind::Boolean;
        else
            return;
        const PropertyValueKind given = classifyAssignedValue(value);
        // None means the value is not a plain literal, for instance a variable or an expression,
        // and nothing can be said of its kind.
        if (given == PropertyValueKind::None || given == expected)
            return;

        QString message;
        QString word;
        // Here expected is never None, so the default case is the Boolean one. The given kind
        // differs from it and is not None either, which leaves two words to choose from in each
        // case.
        switch (expected) {
        case PropertyValueKind::Text:
            message = QStringLiteral("第 %1 行：「%2」为文本类属性，不能赋值%3（请使用引号字符串或 到文本(...) 等）。");
            word = given == PropertyValueKind::Number ? QStringLiteral("整数或小数") : QStringLiteral("真/假");
            break;
        case PropertyValueKind::Number:
            message = QStringLiteral("第 %1 行：「%2」为数值类属性，不能赋值%3。");
            word = given == PropertyValueKind::Text ? QStringLiteral("文本") : QStringLiteral("真/假");
            break;
        default:
            message = QStringLiteral("第 %1 行：「%2」为逻辑类属性，只能使用 真 或 假（当前为%3）。");
            word = given == PropertyValueKind::Text ? QStringLiteral("文本") : QStringLiteral("数值");
            break;
        }
        // The column counts on the trimmed line: an indented line reports the same column as an
        // unindented one.
        issues.append({number, int(left.size()) + 1, message.arg(QString::number(number), left, word)});
    });
}

// A line that declares one variable with a literal (小数 x = 7) gets what the checks of a build
// say of it, read by the lexer that a build reads it with.
void declarationIssues(const QString &text, const TextKinds &kinds, QList<NqSyntaxIssue> &issues)
{
    forEachLine(text, kinds, [&](const QString &fullLine, int number, const CharacterKind *lineKinds) {
        const QString code = codeOfLine(fullLine, lineKinds);
        int first = 0;
        while (first < code.size() && code.at(first).isSpace())
            ++first;
        // The length test guards the index. A line whose first visible character lies in a string,
        // perhaps one carried over from an earlier line, is no declaration.
        if (first == code.size() || lineKinds[first] != Code)
            return;
        Lexer lexer;
        lexer.setSource(code);
        QVector<Lexer::Token> tokens;
        // Five tokens are enough to know that the line is more than type, name, sign and literal,
        // so reading stops there.
        for (Lexer::Token token = lexer.nextToken(); token.type != Lexer::End && tokens.size() < 5;
             token = lexer.nextToken()) {
            if (token.type != Lexer::Newline)
                tokens.append(token);
        }
        if (!lexer.problems().isEmpty() || tokens.size() != 4)
            return;
        // The count of exactly four makes these indexes valid. An empty result means that the
        // first word is no variable type or the last token no literal.
        const QString varType = TypeWords::variableCppType(tokens.at(0).type);
        const QString literalType = TypeWords::literalTypeOfToken(tokens.at(3).type);
        if (varType.isEmpty() || tokens.at(1).type != Lexer::Identifier || tokens.at(2).type != Lexer::Assign
            || literalType.isEmpty())
            return;
        const Diagnostic found =
            SemanticChecker::declarationLiteralDiagnostic(number, varType, tokens.at(1).text, literalType, false);
        // An empty text means the check found nothing to say. The column is that of the type word:
        // with two leading blanks it is 3.
        if (!found.text.isEmpty())
            issues.append({number, first + 1, found.text});
    });
}

} // namespace

QSet<QString> collectKnownNames(const QStringList &keywords, const LanguageVocabulary &vocabulary,
                                const QList<StdlibCommandInfo> &commands)
{
    QSet<QString> names;
    for (const QString &word : keywords)
        names.insert(word);
    // Turns "f(a, b)" into "f"; a name without a bracket is only trimmed.
    const auto nameBeforeParenthesis = [](const QString &name) {
        const int open = name.indexOf(QLatin1Char('('));
        return (open < 0 ? name : name.left(open)).trimmed();
    };
    for (const QString &command : vocabulary.commandNames) {
        const QString name = nameBeforeParenthesis(command);
        if (!name.isEmpty())
            names.insert(name);
    }
    for (const StdlibCommandInfo &command : commands) {
        if (command.type == QLatin1String("class"))
            continue;
        const QString name = nameBeforeParenthesis(command.name);
        if (name.isEmpty())
            continue;
        names.insert(name);
        // "a.b" is entered as "a.b" and as "b"; a name ending in a dot adds no empty bare name.
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0 && dot + 1 < name.size())
            names.insert(name.mid(dot + 1));
    }
    return names;
}

QList<NqSyntaxIssue> diagnoseSource(const QString &text, const QSet<QString> &knownNames,
                                    const QStringList &extraNames)
{
    const TextKinds kinds = classifyText(text);
    QList<NqSyntaxIssue> issues = bracketIssues(text, kinds);
    // Each message of bracketIssues contains one of the two words looked for, so a single finding
    // is enough to stop here. New bracket messages must keep one of them.
    if (hasBracketOrQuoteIssue(issues))
        return issues;
    propertyIssues(text, kinds, issues);
    declarationIssues(text, kinds, issues);
    // Works on a copy, so the caller's set does not grow with the names of one document.
    QSet<QString> known = knownNames;
    for (const QString &name : extraNames) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty())
            known.insert(trimmed);
    }
    unknownCommandIssues(text, kinds, known, issues);
    return issues;
}

QList<NqSyntaxIssue> checkBrackets(const QString &text)
{
    return bracketIssues(text, classifyText(text));
}

// Judges by the wording of the messages, so it belongs right after the bracket scan: the property
// message for text values also contains "引号".
bool hasBracketOrQuoteIssue(const QList<NqSyntaxIssue> &issues)
{
    for (const NqSyntaxIssue &issue : issues) {
        if (issue.message.contains(QStringLiteral("括号")) || issue.message.contains(QStringLiteral("引号")))
            return true;
    }
    return false;
}

// Adds to issues without clearing them, and runs even when brackets do not match. The names are
// compared as given, with no trimming.
void checkUnknownCommands(const QString &text, const QSet<QString> &knownNames, QList<NqSyntaxIssue> &issues)
{
    unknownCommandIssues(text, classifyText(text), knownNames, issues);
}

void checkPropertyAssignments(const QString &text, QList<NqSyntaxIssue> &issues)
{
    propertyIssues(text, classifyText(text), issues);
}

// Expects a trimmed value. "-5" and "3.14" are numbers, while "+5", ".5" and "1e3" give None.
PropertyValueKind classifyAssignedValue(const QString &value)
{
    static const QRegularExpression integer(QStringLiteral("^-?\\d+$"));
    static const QRegularExpression fraction(QStringLiteral("^-?\\d+\\.\\d+$"));
    if (value == QStringLiteral("真") || value == QStringLiteral("假"))
        return PropertyValueKind::Boolean;
    if (integer.match(value).hasMatch() || fraction.match(value).hasMatch())
        return PropertyValueKind::Number;
    // The length test keeps a lone quote, which both starts and ends the value, from passing as
    // text. Only the two ends are looked at.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return PropertyValueKind::Text;
    return PropertyValueKind::None;
}
