#include "Lexer.h"

#include <QHash>
#include <QVector>

#include <algorithm>

namespace {

constexpr ushort FullWidthSolidus = 0xFF0F;
constexpr ushort FullWidthAsterisk = 0xFF0A;
constexpr ushort FullWidthExclamation = 0xFF01;
constexpr ushort FullWidthEquals = 0xFF1D;
constexpr ushort FullStop = 0x3002;

// Full-width and mathematical forms, with the kind and ASCII text they stand for.
struct WideOperator
{
    ushort code;
    Lexer::TokenType type;
    const char *text;
};

const WideOperator wideOperators[] = {
    {0x2260, Lexer::NotEqual, "!="},     {0x2264, Lexer::LessEqual, "<="},
    {0x2265, Lexer::GreaterEqual, ">="}, {0x2248, Lexer::Equal, "=="},
    {0xFF08, Lexer::LParen, "("},        {0xFF09, Lexer::RParen, ")"},
    {0xFF5B, Lexer::LBrace, "{"},        {0xFF5D, Lexer::RBrace, "}"},
    {0x3010, Lexer::LBracket, "["},      {0x3011, Lexer::RBracket, "]"},
    {0xFF3B, Lexer::LBracket, "["},      {0xFF3D, Lexer::RBracket, "]"},
    {0xFF0C, Lexer::Comma, ","},         {0xFF1B, Lexer::Semicolon, ";"},
    {0xFF1A, Lexer::Colon, ":"},         {0xFF1F, Lexer::Question, "?"},
};

const WideOperator *findWideOperator(QChar c)
{
    for (const WideOperator &op : wideOperators) {
        if (op.code == c.unicode())
            return &op;
    }
    return nullptr;
}

const QString &wideOperatorText(const WideOperator &op)
{
    static const QVector<QString> texts = [] {
        QVector<QString> list;
        for (const WideOperator &each : wideOperators)
            list.append(QString::fromLatin1(each.text));
        return list;
    }();
    return texts.at(int(&op - wideOperators));
}

bool goesToScanOperator(QChar c)
{
    return findWideOperator(c) || c.unicode() == FullWidthExclamation || c.unicode() == FullWidthEquals;
}

// Characters outside ASCII that end a name; every other one belongs to it.
bool isWideIdentifierStop(ushort u)
{
    switch (u) {
    case 0x2260: case 0x2264: case 0x2265: case 0x2248: case 0xFF08: case 0xFF09: case 0xFF5B: case 0xFF5D:
    case 0x3010: case 0x3011: case 0xFF3B: case 0xFF3D: case 0xFF1D: case 0xFF01: case 0xFF1A: case 0xFF1B:
    case 0xFF0C: case 0x3002:
        return true;
    default:
        return false;
    }
}

// The classes of the ASCII characters, one lookup each.
struct AsciiClasses
{
    bool name[128] = {};
    bool keywordDelimiter[128] = {};
    AsciiClasses()
    {
        for (int c = '0'; c <= '9'; ++c)
            name[c] = true;
        for (int c = 'a'; c <= 'z'; ++c)
            name[c] = name[c - 'a' + 'A'] = true;
        name[int('_')] = true;
        keywordDelimiter[0] = true;
        for (const char *d = " \t\n\r(){}[],;+-*/=<>!&|.:"; *d; ++d)
            keywordDelimiter[int(*d)] = true;
    }
};

const AsciiClasses &asciiClasses()
{
    static const AsciiClasses classes;
    return classes;
}

// What may follow a keyword: the end of the text, a blank, an operator or a bracket.
bool isKeywordDelimiter(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x80)
        return asciiClasses().keywordDelimiter[u];
    switch (u) {
    case 0x2260: case 0x2264: case 0x2265: case 0x2248: case 0xFF08: case 0xFF09: case 0xFF5B: case 0xFF5D:
    case 0x3010: case 0x3011: case 0xFF0C: case 0xFF1B: case 0xFF1A: case 0xFF1D:
        return true;
    default:
        return false;
    }
}

// Letters, digits, the underscore and everything outside ASCII.
bool isNameCharacter(QChar c)
{
    const ushort u = c.unicode();
    return u >= 0x80 || asciiClasses().name[u];
}

// A character that continues the name being read.
bool continuesName(QChar c)
{
    return isNameCharacter(c) && !(c.unicode() >= 0x80 && isWideIdentifierStop(c.unicode()));
}

bool isHexDigit(QChar c)
{
    const ushort u = c.unicode();
    return c.isDigit() || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

} // namespace

const QList<Lexer::Keyword> &Lexer::keywords()
{
    static const QList<Keyword> table = [] {
        QList<Keyword> list = {
            {QStringLiteral("变量"), Variable},      {QStringLiteral("整数"), IntType},
            {QStringLiteral("长整数"), IntType},     {QStringLiteral("小数"), DoubleType},
            {QStringLiteral("双浮点"), DoubleType},  {QStringLiteral("单浮点"), FloatType},
            {QStringLiteral("文本"), TextType},      {QStringLiteral("逻辑"), BoolType},
            {QStringLiteral("数组"), ArrayType},     {QStringLiteral("二维数组"), Array2DType},
            {QStringLiteral("三维数组"), Array3DType}, {QStringLiteral("字节集"), ByteArrayType},
            {QStringLiteral("通用"), AnyType},       {QStringLiteral("空"), Empty},
            {QStringLiteral("如果"), If},            {QStringLiteral("否则"), Else},
            {QStringLiteral("否则如果"), ElseIf},    {QStringLiteral("选择"), Switch},
            {QStringLiteral("分支"), Branch},        {QStringLiteral("默认"), Default},
            {QStringLiteral("当"), While},           {QStringLiteral("循环"), Loop},
            {QStringLiteral("计次循环"), Loop},      {QStringLiteral("遍历"), ForEach},
            {QStringLiteral("跳出"), Break},         {QStringLiteral("继续"), Continue},
            {QStringLiteral("函数"), Function},      {QStringLiteral("返回"), Return},
            {QStringLiteral("类"), Class},           {QStringLiteral("属性"), Property},
            {QStringLiteral("方法"), Method},        {QStringLiteral("公开"), Public},
            {QStringLiteral("私有"), Private},       {QStringLiteral("真"), True},
            {QStringLiteral("假"), False},           {QStringLiteral("并且"), And},
            {QStringLiteral("且"), And},             {QStringLiteral("或者"), Or},
            {QStringLiteral("或"), Or},              {QStringLiteral("非"), Not},
        };
        std::stable_sort(list.begin(), list.end(),
                         [](const Keyword &a, const Keyword &b) { return a.word.size() > b.word.size(); });
        return list;
    }();
    return table;
}

namespace {

const Lexer::Keyword *findKeyword(QStringView word)
{
    static const QHash<QStringView, const Lexer::Keyword *> index = [] {
        QHash<QStringView, const Lexer::Keyword *> byWord;
        for (const Lexer::Keyword &keyword : Lexer::keywords())
            byWord.insert(QStringView(keyword.word), &keyword);
        return byWord;
    }();
    return index.value(word, nullptr);
}

} // namespace

void Lexer::setSource(const QString &text)
{
    source = text;
    position = 0;
    line = 1;
    column = 1;
    m_problems.clear();
    m_names.clear();
}

bool Lexer::atLineEnd() const
{
    const QChar c = peek();
    return c == QLatin1Char('\n') || (c == QLatin1Char('\r') && peekNext() != QLatin1Char('\n'));
}

void Lexer::reportUnclosed(int startLine, const QString &what)
{
    m_problems.append(QStringLiteral("第 %1 行：%2").arg(QString::number(startLine), what));
}

QChar Lexer::charAt(int index) const
{
    return index < source.size() ? source.at(index) : QChar();
}

QChar Lexer::peek() const
{
    return charAt(position);
}

QChar Lexer::peekNext() const
{
    return charAt(position + 1);
}

void Lexer::advance()
{
    if (atEnd())
        return;
    if (atLineEnd()) {
        ++line;
        column = 1;
    } else {
        ++column;
    }
    ++position;
}

Lexer::Token Lexer::makeToken(TokenType type, const QString &text, int tokenLine, int tokenColumn) const
{
    Token token;
    token.type = type;
    token.text = text;
    token.line = tokenLine;
    token.column = tokenColumn;
    return token;
}

Lexer::Token Lexer::nextToken()
{
    for (;;) {
        while (!atEnd()) {
            const QChar c = peek();
            if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r'))
                break;
            if (atLineEnd())
                break;
            advance();
        }
        if (atEnd())
            return makeToken(End, QString(), line, column);

        const QChar c = peek();
        if (atLineEnd()) {
            Token token = makeToken(Newline, QString(), line, column);
            advance();
            return token;
        }
        if (c == QLatin1Char('/') && peekNext() == QLatin1Char('/')) {
            while (!atEnd() && peek() != QLatin1Char('\n') && peek() != QLatin1Char('\r'))
                advance();
            continue;
        }
        if (blockCommentStartsHere()) {
            skipBlockComment();
            continue;
        }
        if (c.isDigit())
            return scanNumber();
        if ((c == QLatin1Char('r') || c == QLatin1Char('R')) && rawStringStartsHere())
            return scanRawString();
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            return scanString();
        if (c == QLatin1Char('#'))
            return scanHashConstant();
        if (goesToScanOperator(c) || (!c.isLetter() && c != QLatin1Char('_') && c.unicode() < 0x80))
            return scanOperator();
        return scanIdentifierOrKeyword();
    }
}

QList<Lexer::Token> Lexer::tokenize()
{
    const TokenList tokens = tokenList();
    return QList<Token>(tokens.cbegin(), tokens.cend());
}

Lexer::TokenList Lexer::tokenList()
{
    TokenList tokens;
    for (;;) {
        Token token = nextToken();
        if (token.type == Newline)
            continue;
        const bool end = token.type == End;
        tokens.append(token);
        if (end)
            break;
    }
    return tokens;
}

bool Lexer::blockCommentStartsHere() const
{
    const QChar c = peek();
    if (c != QLatin1Char('/') && c.unicode() != FullWidthSolidus)
        return false;
    int i = position + 1;
    while (i < source.size()) {
        const QChar s = source.at(i);
        if (s != QLatin1Char(' ') && s != QLatin1Char('\t') && s != QLatin1Char('\r'))
            break;
        ++i;
    }
    const QChar star = charAt(i);
    return star == QLatin1Char('*') || star.unicode() == FullWidthAsterisk;
}

void Lexer::skipBlockComment()
{
    const int startLine = line;
    // Pass over the opener: the slash, the blanks and the asterisk.
    advance();
    while (peek() != QLatin1Char('*') && peek().unicode() != FullWidthAsterisk)
        advance();
    advance();
    while (!atEnd()) {
        const QChar c = peek();
        const QChar n = peekNext();
        if ((c == QLatin1Char('*') || c.unicode() == FullWidthAsterisk) &&
            (n == QLatin1Char('/') || n.unicode() == FullWidthSolidus)) {
            advance();
            advance();
            return;
        }
        advance();
    }
    reportUnclosed(startLine, QStringLiteral("块注释没有结束，缺少 */，从这里到文件末尾都成了注释"));
}

bool Lexer::rawStringStartsHere() const
{
    int i = position + 1;
    while (i < source.size() && source.at(i).isSpace())
        ++i;
    if (charAt(i) != QLatin1Char('"'))
        return false;
    ++i;
    while (charAt(i) == QLatin1Char('-'))
        ++i;
    return charAt(i) == QLatin1Char('(');
}

Lexer::Token Lexer::scanNumber()
{
    const int tokenLine = line;
    const int tokenColumn = column;

    if (peek() == QLatin1Char('0') && (peekNext() == QLatin1Char('x') || peekNext() == QLatin1Char('X'))) {
        advance();
        advance();
        QString digits;
        while (!atEnd() && isHexDigit(peek())) {
            digits.append(peek());
            advance();
        }
        bool ok = false;
        const qlonglong value = digits.toLongLong(&ok, 16);
        return makeToken(IntLiteral, ok ? QString::number(value) : QStringLiteral("0"), tokenLine, tokenColumn);
    }

    QString text;
    bool seenPoint = false;
    while (!atEnd()) {
        const QChar c = peek();
        if (c.isDigit()) {
            text.append(c);
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            text.append(c);
        } else {
            break;
        }
        advance();
    }
    return makeToken(seenPoint ? DecimalLiteral : IntLiteral, text, tokenLine, tokenColumn);
}

Lexer::Token Lexer::scanString()
{
    const int tokenLine = line;
    const int tokenColumn = column;
    const QChar quote = peek();
    advance();

    QString text;
    while (!atEnd() && peek() != quote) {
        QChar c = peek();
        if (c == QLatin1Char('\\')) {
            advance();
            if (atEnd()) {
                text.append(QChar(0));
                break;
            }
            const QChar escaped = peek();
            if (escaped == QLatin1Char('n'))
                text.append(QLatin1Char('\n'));
            else if (escaped == QLatin1Char('t'))
                text.append(QLatin1Char('\t'));
            else
                text.append(escaped);
            advance();
            continue;
        }
        text.append(c);
        advance();
    }
    if (atEnd())
        reportUnclosed(tokenLine, QStringLiteral("字符串没有结束，缺少结束引号，从这里到文件末尾都成了字符串"));
    advance(); // the closing quote
    return makeToken(StringLiteral, text, tokenLine, tokenColumn);
}

Lexer::Token Lexer::scanRawString()
{
    static const int maxDashes = 32;
    const int tokenLine = line;
    const int tokenColumn = column;

    advance(); // r or R
    while (!atEnd() && peek().isSpace())
        advance();
    advance(); // the double quote

    int dashes = 0;
    while (peek() == QLatin1Char('-')) {
        advance();
        if (++dashes > maxDashes)
            return makeToken(Invalid, QStringLiteral("r\""), tokenLine, tokenColumn);
    }
    advance(); // (

    const QString closer = QLatin1Char(')') + QString(dashes, QLatin1Char('-')) + QLatin1Char('"');
    QString text;
    for (;;) {
        if (atEnd()) {
            reportUnclosed(tokenLine, QStringLiteral("字符串没有结束，缺少结束引号，从这里到文件末尾都成了字符串"));
            break;
        }
        if (source.midRef(position, closer.size()) == closer) {
            for (int i = 0; i < closer.size(); ++i)
                advance();
            break;
        }
        text.append(peek());
        advance();
    }
    return makeToken(StringLiteral, text, tokenLine, tokenColumn);
}

Lexer::Token Lexer::scanHashConstant()
{
    const int tokenLine = line;
    const int tokenColumn = column;
    QString text(QLatin1Char('#'));
    advance();
    while (!atEnd() && isNameCharacter(peek())) {
        text.append(peek());
        advance();
    }
    return makeToken(Identifier, text, tokenLine, tokenColumn);
}

Lexer::Token Lexer::scanIdentifierOrKeyword()
{
    const int tokenLine = line;
    const int tokenColumn = column;

    // Keywords are made of name characters only, so a keyword here is the whole name, followed by a
    // delimiter; a name that only begins with one is a name.
    const int start = position;
    while (!atEnd() && continuesName(peek()))
        advance();
    const QStringView text = QStringView(source).mid(start, position - start);
    if (text.isEmpty()) {
        // Only the full stop gets here: it ends names but begins no token of its own.
        const QChar c = peek();
        advance();
        return makeToken(Invalid, QString(c), tokenLine, tokenColumn);
    }
    if (const Keyword *keyword = findKeyword(text)) {
        if (isKeywordDelimiter(charAt(position)))
            return makeToken(keyword->type, keyword->word, tokenLine, tokenColumn);
    }
    auto name = m_names.constFind(text);
    if (name == m_names.constEnd()) {
        // The key views the stored text, which lives as long as the table.
        const QString stored = text.toString();
        name = m_names.insert(QStringView(stored), stored);
    }
    return makeToken(Identifier, name.value(), tokenLine, tokenColumn);
}

Lexer::Token Lexer::scanOperator()
{
    const int tokenLine = line;
    const int tokenColumn = column;
    const QChar c = peek();
    const QChar n = peekNext();
    const ushort u = c.unicode();

    // The texts are literals: a token shares them instead of owning a copy.
    auto single = [&](TokenType type, const QString &text) {
        advance();
        return makeToken(type, text, tokenLine, tokenColumn);
    };
    auto pair = [&](TokenType type, const QString &text) {
        advance();
        advance();
        return makeToken(type, text, tokenLine, tokenColumn);
    };
    const bool equalsNext = n == QLatin1Char('=');

    if (u == FullWidthExclamation)
        return equalsNext ? pair(NotEqual, QStringLiteral("!=")) : single(Not, QStringLiteral("!"));
    if (u == FullWidthEquals)
        return equalsNext ? pair(Equal, QStringLiteral("==")) : single(Assign, QStringLiteral("="));
    if (const WideOperator *wide = findWideOperator(c))
        return single(wide->type, wideOperatorText(*wide));

    switch (u) {
    case '&':
        return n == QLatin1Char('&') ? pair(And, QStringLiteral("&&")) : single(Invalid, QStringLiteral("&"));
    case '|':
        return n == QLatin1Char('|') ? pair(Or, QStringLiteral("||")) : single(Invalid, QStringLiteral("|"));
    case '!':
        return equalsNext ? pair(NotEqual, QStringLiteral("!=")) : single(Not, QStringLiteral("!"));
    case '=':
        return equalsNext ? pair(Equal, QStringLiteral("==")) : single(Assign, QStringLiteral("="));
    case '<':
        return equalsNext ? pair(LessEqual, QStringLiteral("<=")) : single(Less, QStringLiteral("<"));
    case '>':
        return equalsNext ? pair(GreaterEqual, QStringLiteral(">=")) : single(Greater, QStringLiteral(">"));
    case '+':
        if (n == QLatin1Char('+'))
            return pair(PlusPlus, QStringLiteral("++"));
        return equalsNext ? pair(PlusAssign, QStringLiteral("+=")) : single(Plus, QStringLiteral("+"));
    case '-':
        if (n == QLatin1Char('-'))
            return pair(MinusMinus, QStringLiteral("--"));
        return equalsNext ? pair(MinusAssign, QStringLiteral("-=")) : single(Minus, QStringLiteral("-"));
    case '*':
        return equalsNext ? pair(StarAssign, QStringLiteral("*=")) : single(Star, QStringLiteral("*"));
    case '/':
        return equalsNext ? pair(SlashAssign, QStringLiteral("/=")) : single(Slash, QStringLiteral("/"));
    case '%':
        return single(Percent, QStringLiteral("%"));
    case '(':
        return single(LParen, QStringLiteral("("));
    case ')':
        return single(RParen, QStringLiteral(")"));
    case '{':
        return single(LBrace, QStringLiteral("{"));
    case '}':
        return single(RBrace, QStringLiteral("}"));
    case '[':
        return single(LBracket, QStringLiteral("["));
    case ']':
        return single(RBracket, QStringLiteral("]"));
    case ',':
        return single(Comma, QStringLiteral(","));
    case ';':
        return single(Semicolon, QStringLiteral(";"));
    case ':':
        return single(Colon, QStringLiteral(":"));
    case '.':
        return single(Dot, QStringLiteral("."));
    case '?':
        return single(Question, QStringLiteral("?"));
    default:
        advance();
        return makeToken(Invalid, QString(c), tokenLine, tokenColumn);
    }
}
