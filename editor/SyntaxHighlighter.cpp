/*
 * Paints one line at a time in several passes over the same text. Strings and comments come first
 * and leave their ranges behind; the later passes skip a match that starts inside one of them.
 * Where two passes colour the same characters, the later one wins, so their order is part of the
 * result. The state stored with each line tells the next one what is still open. The words to look
 * for are kept in indexes by first character, and adding library commands rebuilds the command
 * index and recolours the document.
 */
#include "SyntaxHighlighter.h"

#include "EditorNameLists.h"
#include "LanguageVocabulary.h"
#include "SourceRegions.h"

#include <QSet>
#include <QVarLengthArray>

namespace {

// Decides for both boundary tests what continues a name: a Chinese character directly beside a
// word blocks the match just as a Latin letter does.
bool isIdentifierCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF);
}

// Accepts whole words only: a two-letter word at 0 passes in "ab(" because position 2 holds a
// bracket, and fails in "ab2".
bool keywordBoundary(const QString &text, int start, int length)
{
    const int end = start + length;
    return (start == 0 || !isIdentifierCharacter(text.at(start - 1))) &&
           (end >= text.size() || !isIdentifierCharacter(text.at(end)));
}

// Stricter on the right than keywordBoundary: the word must end the line or be followed by a
// listed character, so a command directly before "=" stays uncoloured.
bool commandBoundary(const QString &text, int start, int length)
{
    static const QString followers = QStringLiteral("( \t),;\n\r}].+-*/");
    const int end = start + length;
    return (start == 0 || !isIdentifierCharacter(text.at(start - 1))) &&
           (end >= text.size() || followers.contains(text.at(end)));
}

// Lets "#是否" match inside "#是否取消" too, which does no harm because both get the constant format.
bool noBoundary(const QString &, int, int)
{
    return true;
}

// Appends to what the index already holds, so a caller that rebuilds one must clear it first.
void addWords(QHash<QChar, QStringList> *index, const QStringList &words)
{
    for (const QString &word : words) {
        if (!word.isEmpty())
            (*index)[word.at(0)].append(word);
    }
}

QStringList withoutEmptyWords(QStringList words)
{
    // A null QString compares equal to an empty one, so this drops both kinds.
    words.removeAll(QString());
    return words;
}

const QRegularExpression &number()
{
    // Without Unicode properties \b knows only ASCII word characters, so the 1 in "按钮1" matches
    // here while the 1 in "a1" does not.
    static const QRegularExpression pattern(QStringLiteral("\\b[0-9]+(\\.[0-9]+)?\\b"));
    return pattern;
}

const QRegularExpression &componentName()
{
    static const QRegularExpression pattern(
        QStringLiteral("(窗口|按钮|标签|文本框|多行文本框|复选框|单选按钮|下拉框|下拉列表|列表框|分组框|"
                       "进度条|滑块|面板|选项卡)[0-9_\\w]*"));
    return pattern;
}

const QRegularExpression &declaration()
{
    // Group 1 is the type word and group 2 the name. The Chinese range is spelled out because \w
    // alone covers only ASCII here.
    static const QRegularExpression pattern(QStringLiteral(
        "(文本|整数|长整数|小数|单浮点|双浮点|逻辑|变量|数组|通用)\\s+([\\w\\x{4e00}-\\x{9fff}]+)(\\[\\])?"));
    return pattern;
}

const QRegularExpression &comparisonSymbol()
{
    static const QRegularExpression pattern(QStringLiteral("[≠≤≥≈]"));
    return pattern;
}

// The Lexer's state at the start of a line, from the line state of the line above.
SourceRegions::Carry carryOfState(int state)
{
    // A state that fits no branch, such as the -1 Qt reports above the first line, leaves the
    // carry as constructed.
    SourceRegions::Carry carry;
    if (state == SyntaxHighlighter::BlockCommentState) {
        carry.state = SourceRegions::Carry::BlockComment;
    } else if (state == SyntaxHighlighter::RawPrefixState) {
        carry.state = SourceRegions::Carry::RawPrefix;
    } else if (state >= SyntaxHighlighter::RawStringState
               && state <= SyntaxHighlighter::RawStringState + SyntaxHighlighter::maxRawDelimiter) {
        // The raw string states run from 100 to 132, so 102 means two dashes and 133 stays free
        // for the prefix state.
        carry.state = SourceRegions::Carry::RawString;
        carry.dashes = state - SyntaxHighlighter::RawStringState;
    }
    return carry;
}

int stateOfCarry(const SourceRegions::Carry &carry)
{
    switch (carry.state) {
    case SourceRegions::Carry::Code:
        break;
    case SourceRegions::Carry::BlockComment:
        return SyntaxHighlighter::BlockCommentState;
    case SourceRegions::Carry::RawString:
        // Relies on at most 32 dashes; 33 would give 133 and be read back as RawPrefixState.
        return SyntaxHighlighter::RawStringState + carry.dashes;
    case SourceRegions::Carry::RawPrefix:
        return SyntaxHighlighter::RawPrefixState;
    }
    return SyntaxHighlighter::PlainState;
}

} // namespace

SyntaxHighlighter::SyntaxHighlighter(QTextDocument *document, const LanguageVocabulary &vocabulary)
    : QSyntaxHighlighter(document)
{
    loadWordLists(vocabulary);
    applyColors();
}

// Meant to run once, from the constructor, as the keyword and constant indexes are filled without
// being cleared.
void SyntaxHighlighter::loadWordLists(const LanguageVocabulary &vocabulary)
{
    m_keywords = withoutEmptyWords(languageKeywords());
    m_commands = builtinCommandNames();
    m_commands += vocabulary.extraCommandNames;
    m_commands += propertyNameList();
    m_commands += eventNameList();
    m_commands += componentTypeNameList();
    m_commands = withoutEmptyWords(m_commands);
    m_constants = QStringList{
        QStringLiteral("#秒"),     QStringLiteral("#分"),       QStringLiteral("#时"),
        QStringLiteral("#日"),     QStringLiteral("#月"),       QStringLiteral("#年"),
        QStringLiteral("#换行符"), QStringLiteral("#制表符"),   QStringLiteral("#空格"),
        QStringLiteral("#信息"),   QStringLiteral("#警告"),     QStringLiteral("#错误"),
        QStringLiteral("#询问"),   QStringLiteral("#确定"),     QStringLiteral("#确定取消"),
        QStringLiteral("#是否"),   QStringLiteral("#是否取消"), QStringLiteral("换行符"),
        QStringLiteral("制表符"),
    };
    m_constants += vocabulary.extraConstantNames;
    m_constants = withoutEmptyWords(m_constants);

    addWords(&m_keywordIndex, m_keywords);
    addWords(&m_constantIndex, m_constants);
    rebuildCommandIndex();
}

void SyntaxHighlighter::rebuildCommandIndex()
{
    m_commandIndex.clear();
    // A word listed twice would only be searched twice.
    QStringList words = m_commands + m_libraryCommands;
    words.removeDuplicates();
    addWords(&m_commandIndex, words);
}

// Changes only the formats; text already painted keeps its old colours until the next rehighlight.
void SyntaxHighlighter::applyColors()
{
    const auto colour = [](QTextCharFormat *format, const QColor &color) {
        format->setForeground(QBrush(color));
    };
    colour(&m_keywordFormat, m_colors.keywordColor);
    m_keywordFormat.setFontWeight(QFont::Bold);
    colour(&m_functionFormat, m_colors.functionColor);
    colour(&m_stringFormat, m_colors.stringColor);
    colour(&m_numberFormat, m_colors.numberColor);
    colour(&m_commentFormat, m_colors.commentColor);
    m_commentFormat.setFontItalic(true);
    colour(&m_constantFormat, m_colors.constantColor);
    colour(&m_componentFormat, m_colors.componentColor);
    colour(&m_variableFormat, m_colors.variableColor);
    colour(&m_operatorFormat, m_colors.operatorColor);
}

void SyntaxHighlighter::addLibraryCommands(const QStringList &names)
{
    QSet<QString> known(m_commands.begin(), m_commands.end());
    known.unite(QSet<QString>(m_libraryCommands.begin(), m_libraryCommands.end()));
    for (const QString &name : names) {
        if (name.isEmpty() || known.contains(name))
            continue;
        // Also catches a name that occurs twice within names itself.
        known.insert(name);
        m_libraryCommands.append(name);
    }
    rebuildCommandIndex();
    rehighlight();
}

void SyntaxHighlighter::highlightBlock(const QString &text)
{
    // The ranges describe the current line only, so those of the line painted before must go.
    m_stringRanges.clear();
    m_commentRanges.clear();
    // Has to come first: the passes below ask insideAnyRange, which reads the ranges filled here.
    applyStringsAndComments(text, previousBlockState());
    applyPattern(text, number(), m_numberFormat);
    applyWords(text, m_keywordIndex, m_keywordFormat, keywordBoundary);
    applyWords(text, m_commandIndex, m_functionFormat, commandBoundary);
    applyWords(text, m_constantIndex, m_constantFormat, noBoundary);
    // Runs after the numbers so that "按钮1" ends up in the component colour as a whole, its digit
    // included.
    applyPattern(text, componentName(), m_componentFormat);
    applyDeclarations(text);
    applyPattern(text, comparisonSymbol(), m_operatorFormat);
}

// Strings and comments as the compiler's Lexer reads them, the line starting in the state the
// line above ended in. A quote that does not close on its line stays uncoloured.
void SyntaxHighlighter::applyStringsAndComments(const QString &text, int previousState)
{
    const SourceRegions regions =
        SourceRegions::read(text, SourceRegions::UnclosedQuoteIsText, carryOfState(previousState));
    int state = stateOfCarry(regions.exit());
    for (const SourceRegions::Region &region : regions.regions()) {
        if (region.kind == SourceRegions::String) {
            setFormat(region.start, region.end - region.start, m_stringFormat);
            m_stringRanges.append({region.start, region.end});
            continue;
        }
        setFormat(region.start, region.end - region.start, m_commentFormat);
        m_commentRanges.append({region.start, region.end});
        // A "/*" left open inside a line comment carries the comment on to the lines below, as
        // the editor has always shown it.
        if (region.lineComment
            && SourceRegions::read(text.mid(region.start + 2, region.end - region.start - 2),
                                   SourceRegions::UnclosedQuoteIsText)
                       .exit()
                       .state
                   == SourceRegions::Carry::BlockComment)
            state = BlockCommentState;
    }
    // The line ends in a raw-string prefix whose quote may follow below. It is coloured and
    // recorded as a string up to the line's end, so the word passes leave it alone.
    if (regions.rawPrefixStart() >= 0) {
        setFormat(regions.rawPrefixStart(), text.size() - regions.rawPrefixStart(), m_stringFormat);
        m_stringRanges.append({regions.rawPrefixStart(), text.size()});
    }
    // When this value differs from the line's former state, Qt goes on to repaint the next line,
    // which is how an opened or closed comment spreads downwards.
    setCurrentBlockState(state);
}

void SyntaxHighlighter::applyPattern(const QString &text, const QRegularExpression &pattern,
                                     const QTextCharFormat &format)
{
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Only the first character of a match is tested against the ranges.
        if (!insideAnyRange(match.capturedStart()))
            setFormat(match.capturedStart(), match.capturedLength(), format);
    }
}

void SyntaxHighlighter::applyWords(const QString &text, const WordIndex &index, const QTextCharFormat &format,
                                   bool (*boundary)(const QString &, int, int))
{
    // First characters already handled. One search covers the whole line, so a repeated character
    // need not start it again.
    QVarLengthArray<QChar, 128> searched;
    for (const QChar first : text) {
        const auto words = index.constFind(first);
        if (words == index.constEnd() || std::find(searched.begin(), searched.end(), first) != searched.end())
            continue;
        searched.append(first);
        for (const QString &word : *words) {
            // Continues behind each hit, accepted or not. An empty word would never advance, one
            // reason why the indexes hold none.
            for (int at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + word.size())) {
                if (!insideAnyRange(at) && boundary(text, at, word.size()))
                    setFormat(at, word.size(), format);
            }
        }
    }
}

void SyntaxHighlighter::applyDeclarations(const QString &text)
{
    QRegularExpressionMatchIterator matches = declaration().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (insideAnyRange(match.capturedStart()))
            continue;
        // Overwrites earlier passes: in "整数 计数[]" the type word gets the keyword format and "计数"
        // the variable format, while the brackets are left as they were.
        setFormat(match.capturedStart(1), match.capturedLength(1), m_keywordFormat);
        setFormat(match.capturedStart(2), match.capturedLength(2), m_variableFormat);
    }
}

bool SyntaxHighlighter::insideString(int position) const
{
    // The end is exclusive: with a range of 4 to 9, positions 4 to 8 are inside and 9 is not.
    return std::any_of(m_stringRanges.begin(), m_stringRanges.end(), [position](const Range &range) {
        return range.first <= position && position < range.second;
    });
}

bool SyntaxHighlighter::insideComment(int position) const
{
    return std::any_of(m_commentRanges.begin(), m_commentRanges.end(), [position](const Range &range) {
        return range.first <= position && position < range.second;
    });
}
