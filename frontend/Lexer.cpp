#include "Lexer.h"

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

bool goesToScanOperator(QChar c)
{
    return findWideOperator(c) || c.unicode() == FullWidthExclamation || c.unicode() == FullWidthEquals;
}

bool isKeywordDelimiter(QChar c)
{
    static const QString delimiters = QStringLiteral(
        " \t\n\r(){}[],;+-*/=<>!&|.:"
        "\u2260\u2264\u2265\u2248\uFF08\uFF09\uFF5B\uFF5D\u3010\u3011\uFF0C\uFF1B\uFF1A\uFF1D");
    return c.isNull() || delimiters.contains(c);
}

bool isIdentifierStop(QChar c)
{
    static const QString stops = QStringLiteral(
        "\u2260\u2264\u2265\u2248\uFF08\uFF09\uFF5B\uFF5D\u3010\u3011\uFF3B\uFF3D\uFF1D\uFF01\uFF1A\uFF1B\uFF0C\u3002");
    return stops.contains(c);
}

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.unicode() >= 0x80;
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

void Lexer::setSource(const QString &text)
{
    source = text;
    position = 0;
    line = 1;
    column = 1;
    m_problems.clear();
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
    QList<Token> tokens;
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

    // Most names start with a character that begins no keyword; only those that do are compared.
    static const QString keywordStarts = [] {
        QString starts;
        for (const Keyword &keyword : keywords()) {
            if (!starts.contains(keyword.word.at(0)))
                starts.append(keyword.word.at(0));
        }
        return starts;
    }();
    const bool mayBeKeyword = keywordStarts.contains(peek());
    for (const Keyword &keyword : keywords()) {
        if (!mayBeKeyword)
            break;
        if (source.midRef(position, keyword.word.size()) != keyword.word)
            continue;
        if (!isKeywordDelimiter(charAt(position + keyword.word.size())))
            continue;
        for (int i = 0; i < keyword.word.size(); ++i)
            advance();
        return makeToken(keyword.type, keyword.word, tokenLine, tokenColumn);
    }

    const int start = position;
    while (!atEnd() && !isIdentifierStop(peek()) && isNameCharacter(peek()))
        advance();
    const QString text = source.mid(start, position - start);
    if (text.isEmpty()) {
        // Only the full stop gets here: it ends names but begins no token of its own.
        const QChar c = peek();
        advance();
        return makeToken(Invalid, QString(c), tokenLine, tokenColumn);
    }
    return makeToken(Identifier, text, tokenLine, tokenColumn);
}

Lexer::Token Lexer::scanOperator()
{
    const int tokenLine = line;
    const int tokenColumn = column;
    const QChar c = peek();
    const QChar n = peekNext();
    const ushort u = c.unicode();

    auto single = [&](TokenType type, const char *text) {
        advance();
        return makeToken(type, QString::fromLatin1(text), tokenLine, tokenColumn);
    };
    auto pair = [&](TokenType type, const char *text) {
        advance();
        advance();
        return makeToken(type, QString::fromLatin1(text), tokenLine, tokenColumn);
    };
    const bool equalsNext = n == QLatin1Char('=');

    if (u == FullWidthExclamation)
        return equalsNext ? pair(NotEqual, "!=") : single(Not, "!");
    if (u == FullWidthEquals)
        return equalsNext ? pair(Equal, "==") : single(Assign, "=");
    if (const WideOperator *wide = findWideOperator(c))
        return single(wide->type, wide->text);

    switch (u) {
    case '&':
        return n == QLatin1Char('&') ? pair(And, "&&") : single(Invalid, "&");
    case '|':
        return n == QLatin1Char('|') ? pair(Or, "||") : single(Invalid, "|");
    case '!':
        return equalsNext ? pair(NotEqual, "!=") : single(Not, "!");
    case '=':
        return equalsNext ? pair(Equal, "==") : single(Assign, "=");
    case '<':
        return equalsNext ? pair(LessEqual, "<=") : single(Less, "<");
    case '>':
        return equalsNext ? pair(GreaterEqual, ">=") : single(Greater, ">");
    case '+':
        if (n == QLatin1Char('+'))
            return pair(PlusPlus, "++");
        return equalsNext ? pair(PlusAssign, "+=") : single(Plus, "+");
    case '-':
        if (n == QLatin1Char('-'))
            return pair(MinusMinus, "--");
        return equalsNext ? pair(MinusAssign, "-=") : single(Minus, "-");
    case '*':
        return equalsNext ? pair(StarAssign, "*=") : single(Star, "*");
    case '/':
        return equalsNext ? pair(SlashAssign, "/=") : single(Slash, "/");
    case '%':
        return single(Percent, "%");
    case '(':
        return single(LParen, "(");
    case ')':
        return single(RParen, ")");
    case '{':
        return single(LBrace, "{");
    case '}':
        return single(RBrace, "}");
    case '[':
        return single(LBracket, "[");
    case ']':
        return single(RBracket, "]");
    case ',':
        return single(Comma, ",");
    case ';':
        return single(Semicolon, ";");
    case ':':
        return single(Colon, ":");
    case '.':
        return single(Dot, ".");
    case '?':
        return single(Question, "?");
    default:
        advance();
        return makeToken(Invalid, QString(c), tokenLine, tokenColumn);
    }
}
