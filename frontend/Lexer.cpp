#include "Lexer.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr ushort FullWidthSolidus = 0xFF0F;
constexpr ushort FullWidthAsterisk = 0xFF0A;
constexpr ushort FullWidthExclamation = 0xFF01;
constexpr ushort FullWidthEquals = 0xFF1D;

// Strings up to this length are shared like names: short texts repeat ("：", "默认"), long ones
// rarely do.
constexpr int MaxSharedStringLength = 16;

// The kinds the full-width and mathematical forms stand for; a token of one gets the ASCII
// operator's text.
Lexer::TokenType wideOperatorType(ushort u)
{
    switch (u) {
    case 0x2260: return Lexer::NotEqual;
    case 0x2264: return Lexer::LessEqual;
    case 0x2265: return Lexer::GreaterEqual;
    case 0x2248: return Lexer::Equal;
    case 0xFF08: return Lexer::LParen;
    case 0xFF09: return Lexer::RParen;
    case 0xFF5B: return Lexer::LBrace;
    case 0xFF5D: return Lexer::RBrace;
    case 0x3010: case 0xFF3B: return Lexer::LBracket;
    case 0x3011: case 0xFF3D: return Lexer::RBracket;
    case 0xFF0C: return Lexer::Comma;
    case 0xFF1B: return Lexer::Semicolon;
    case 0xFF1A: return Lexer::Colon;
    case 0xFF1F: return Lexer::Question;
    default: return Lexer::Invalid;
    }
}

bool startsWideOperator(ushort u)
{
    return u == FullWidthExclamation || u == FullWidthEquals || wideOperatorType(u) != Lexer::Invalid;
}

// The text of every operator kind, shared by all its tokens.
const QString &operatorText(Lexer::TokenType type)
{
    static const struct Texts
    {
        QString byType[Lexer::Invalid + 1];
        Texts()
        {
            const struct
            {
                Lexer::TokenType type;
                QString text;
            } rows[] = {
                {Lexer::And, QStringLiteral("&&")},         {Lexer::Or, QStringLiteral("||")},
                {Lexer::Not, QStringLiteral("!")},          {Lexer::Plus, QStringLiteral("+")},
                {Lexer::Minus, QStringLiteral("-")},        {Lexer::Star, QStringLiteral("*")},
                {Lexer::Slash, QStringLiteral("/")},        {Lexer::Percent, QStringLiteral("%")},
                {Lexer::Assign, QStringLiteral("=")},       {Lexer::Equal, QStringLiteral("==")},
                {Lexer::NotEqual, QStringLiteral("!=")},    {Lexer::Less, QStringLiteral("<")},
                {Lexer::Greater, QStringLiteral(">")},      {Lexer::LessEqual, QStringLiteral("<=")},
                {Lexer::GreaterEqual, QStringLiteral(">=")}, {Lexer::PlusAssign, QStringLiteral("+=")},
                {Lexer::MinusAssign, QStringLiteral("-=")}, {Lexer::StarAssign, QStringLiteral("*=")},
                {Lexer::SlashAssign, QStringLiteral("/=")}, {Lexer::PlusPlus, QStringLiteral("++")},
                {Lexer::MinusMinus, QStringLiteral("--")},  {Lexer::LParen, QStringLiteral("(")},
                {Lexer::RParen, QStringLiteral(")")},       {Lexer::LBrace, QStringLiteral("{")},
                {Lexer::RBrace, QStringLiteral("}")},       {Lexer::LBracket, QStringLiteral("[")},
                {Lexer::RBracket, QStringLiteral("]")},     {Lexer::Comma, QStringLiteral(",")},
                {Lexer::Semicolon, QStringLiteral(";")},    {Lexer::Colon, QStringLiteral(":")},
                {Lexer::Dot, QStringLiteral(".")},          {Lexer::Question, QStringLiteral("?")},
            };
            for (const auto &row : rows)
                byType[row.type] = row.text;
        }
    } texts;
    return texts.byType[type];
}

// Characters outside ASCII that end a name; every other one belongs to it.
bool isWideIdentifierStop(ushort u)
{
    // The ideographs and most other scripts lie between the stops.
    if (u > 0x3011 && u < 0xFF01)
        return false;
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
enum AsciiClass : uchar { NameCharacter = 1, KeywordDelimiter = 2 };

struct AsciiClasses
{
    uchar flags[128];
    constexpr AsciiClasses()
        : flags()
    {
        for (int c = '0'; c <= '9'; ++c)
            flags[c] |= NameCharacter;
        for (int c = 'a'; c <= 'z'; ++c) {
            flags[c] |= NameCharacter;
            flags[c - 'a' + 'A'] |= NameCharacter;
        }
        flags[int('_')] |= NameCharacter;
        flags[0] |= KeywordDelimiter;
        for (const char *d = " \t\n\r(){}[],;+-*/=<>!&|.:"; *d; ++d)
            flags[int(*d)] |= KeywordDelimiter;
    }
};

constexpr AsciiClasses asciiClasses;

// What may follow a keyword: the end of the text, a blank, an operator or a bracket.
bool isKeywordDelimiter(ushort u)
{
    if (u < 0x80)
        return asciiClasses.flags[u] & KeywordDelimiter;
    switch (u) {
    case 0x2260: case 0x2264: case 0x2265: case 0x2248: case 0xFF08: case 0xFF09: case 0xFF5B: case 0xFF5D:
    case 0x3010: case 0x3011: case 0xFF0C: case 0xFF1B: case 0xFF1A: case 0xFF1D:
        return true;
    default:
        return false;
    }
}

// Letters, digits, the underscore and everything outside ASCII.
bool isNameCharacter(ushort u)
{
    return u >= 0x80 || (asciiClasses.flags[u] & NameCharacter);
}

// A character that continues the name being read.
bool continuesName(ushort u)
{
    return u < 0x80 ? (asciiClasses.flags[u] & NameCharacter) : !isWideIdentifierStop(u);
}

// Unicode's decimal digits, not only ASCII ones.
bool isDigit(ushort u)
{
    return u < 0x80 ? (u >= '0' && u <= '9') : QChar::isDigit(u);
}

bool isHexDigit(ushort u)
{
    return isDigit(u) || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// The unified ideographs (with extension A) are neither digits nor operators: a name starts there.
bool isIdeograph(ushort u)
{
    return u >= 0x3400 && u < 0xA000;
}

// FNV-1a over UTF-16 units: names are hashed while they are read.
constexpr uint HashSeed = 2166136261u;

uint hashStep(uint hash, ushort c)
{
    return (hash ^ c) * 16777619u;
}

uint hashOf(const ushort *chars, int length)
{
    uint hash = HashSeed;
    for (int i = 0; i < length; ++i)
        hash = hashStep(hash, chars[i]);
    return hash;
}

// The first slot to try in a table of a power-of-two size.
uint slotOf(uint hash)
{
    return hash ^ (hash >> 15);
}

// Names are short: a plain loop beats a call to memcmp.
bool sameText(const QString &text, const ushort *chars, int length)
{
    if (text.size() != length)
        return false;
    const ushort *stored = reinterpret_cast<const ushort *>(text.constData());
    for (int i = 0; i < length; ++i) {
        if (stored[i] != chars[i])
            return false;
    }
    return true;
}

// The keywords by the hash of their text, for one lookup per name.
class KeywordIndex
{
public:
    KeywordIndex()
    {
        for (const Lexer::Keyword &keyword : Lexer::keywords()) {
            const uint hash = hashOf(keyword.word.utf16(), keyword.word.size());
            uint i = slotOf(hash) & Mask;
            while (m_slots[i].keyword)
                i = (i + 1) & Mask;
            m_slots[i] = {hash, &keyword};
            m_longest = std::max(m_longest, int(keyword.word.size()));
        }
    }

    const Lexer::Keyword *find(const ushort *chars, int length, uint hash) const
    {
        if (length > m_longest)
            return nullptr;
        for (uint i = slotOf(hash) & Mask; m_slots[i].keyword; i = (i + 1) & Mask) {
            const Slot &slot = m_slots[i];
            if (slot.hash == hash && sameText(slot.keyword->word, chars, length))
                return slot.keyword;
        }
        return nullptr;
    }

private:
    static constexpr uint Size = 128; // over twice the keywords, so that probes stay short
    static constexpr uint Mask = Size - 1;
    struct Slot
    {
        uint hash;
        const Lexer::Keyword *keyword;
    };
    Slot m_slots[Size] = {};
    int m_longest = 0;
};

const KeywordIndex &keywordIndex()
{
    static const KeywordIndex index;
    return index;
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

const QString &Lexer::TextTable::intern(const ushort *chars, int length, uint hash)
{
    if ((m_count + 1) * 2 > int(m_entries.size()))
        grow();
    const uint mask = uint(m_entries.size()) - 1;
    for (uint i = slotOf(hash) & mask;; i = (i + 1) & mask) {
        Entry &entry = m_entries[i];
        if (entry.text.isNull()) {
            entry.hash = hash;
            entry.text = QString(reinterpret_cast<const QChar *>(chars), length);
            ++m_count;
            return entry.text;
        }
        if (entry.hash == hash && sameText(entry.text, chars, length))
            return entry.text;
    }
}

void Lexer::TextTable::grow()
{
    std::vector<Entry> old(std::max<size_t>(1024, m_entries.size() * 2));
    old.swap(m_entries);
    const uint mask = uint(m_entries.size()) - 1;
    for (Entry &entry : old) {
        if (entry.text.isNull())
            continue;
        uint i = slotOf(entry.hash) & mask;
        while (!m_entries[i].text.isNull())
            i = (i + 1) & mask;
        m_entries[i].hash = entry.hash;
        m_entries[i].text.swap(entry.text);
    }
}

void Lexer::TextTable::clear()
{
    std::vector<Entry>().swap(m_entries);
    m_count = 0;
}

Lexer::Lexer()
{
    setSource(QString());
}

void Lexer::setSource(const QString &text)
{
    source = text;
    // utf16() ends the characters with a 0 even for a string that only points at its data.
    m_chars = source.utf16();
    m_size = source.size();
    position = 0;
    line = 1;
    m_lineStart = 0;
    m_problems.clear();
    m_texts.clear();
    m_comments.clear();
}

bool Lexer::isLineEndAt(int index) const
{
    const ushort c = m_chars[index];
    return c == '\n' || (c == '\r' && m_chars[index + 1] != '\n');
}

void Lexer::reportUnclosed(int startLine, const QString &what)
{
    m_problems.append(Diagnostic::atLine(startLine, what));
}

// The text of [start, end), shared with every earlier token of the same text; null when empty.
QString Lexer::sharedText(int start, int end)
{
    if (start == end)
        return QString();
    return m_texts.intern(m_chars + start, end - start, hashOf(m_chars + start, end - start));
}

// Inlined into the two loops that read tokens, so that the one over the whole text makes no call
// per token but to the scanner of the token's kind.
template <bool DropNewlines>
Q_ALWAYS_INLINE Lexer::Token Lexer::readToken()
{
    const ushort *chars = m_chars;
    for (;;) {
        if (position >= m_size)
            return Token(End, QString(), line, columnAt(position));
        const ushort c = chars[position];
        if (c < 0x80) {
            switch (c) {
            case ' ':
            case '\t':
                // Indentation comes in runs; the 0 past the end stops this one.
                do
                    ++position;
                while (chars[position] == ' ' || chars[position] == '\t');
                continue;
            case '\r':
                if (chars[position + 1] == '\n') {
                    ++position;
                    continue;
                }
                Q_FALLTHROUGH();
            case '\n':
                if (DropNewlines) {
                    startLineAfter(position++);
                    continue;
                } else {
                    Token token(Newline, QString(), line, columnAt(position));
                    startLineAfter(position++);
                    return token;
                }
            case '/':
                if (chars[position + 1] == '/') {
                    const int start = position;
                    while (position < m_size && chars[position] != '\n' && chars[position] != '\r')
                        ++position;
                    if (m_noteComments)
                        m_comments.append({start, position, true});
                    continue;
                }
                if (blockCommentStartsAt(position)) {
                    skipBlockComment();
                    continue;
                }
                return scanOperator();
            case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
                return scanNumber();
            case 'r':
            case 'R':
                return rawStringStartsHere() ? scanRawString() : scanIdentifierOrKeyword();
            case '"':
            case '\'':
                return scanString();
            case '#':
                return scanHashConstant();
            default:
                // Letters and the underscore; the digits were taken above.
                return (asciiClasses.flags[c] & NameCharacter) ? scanIdentifierOrKeyword() : scanOperator();
            }
        }
        if (c == FullWidthSolidus && blockCommentStartsAt(position)) {
            skipBlockComment();
            continue;
        }
        if (!isIdeograph(c)) {
            if (QChar::isDigit(c))
                return scanNumber();
            if (startsWideOperator(c))
                return scanOperator();
        }
        return scanIdentifierOrKeyword();
    }
}

Lexer::Token Lexer::nextToken()
{
    return readToken<false>();
}

QList<Lexer::Token> Lexer::tokenize()
{
    TokenList tokens = tokenList();
    QList<Token> list;
    list.reserve(tokens.size());
    for (Token &token : tokens) {
        list.append(Token());
        std::swap(list.last(), token);
    }
    return list;
}

Lexer::TokenList Lexer::tokenList()
{
    TokenList tokens;
    // About one token per three characters in typical code; a denser text grows the block.
    tokens.reserve((m_size - position) / 3 + 16);
    for (;;) {
        Token token = readToken<true>();
        const bool end = token.type == End;
        tokens.append(std::move(token));
        if (end)
            break;
    }
    // The tokens hold the shared texts now; the table would only keep them alive.
    m_texts.clear();
    if (tokens.capacity() - tokens.size() > tokens.size() / 4 + 16)
        tokens.squeeze();
    return tokens;
}

bool Lexer::blockCommentStartsAt(int index) const
{
    int i = index + 1;
    while (i < m_size && (m_chars[i] == ' ' || m_chars[i] == '\t' || m_chars[i] == '\r'))
        ++i;
    return m_chars[i] == '*' || m_chars[i] == FullWidthAsterisk;
}

void Lexer::skipBlockComment()
{
    const ushort *chars = m_chars;
    const int startLine = line;
    const int start = position;
    // Pass over the opener: the slash, the blanks and the asterisk.
    int i = position + 1;
    while (chars[i] != '*' && chars[i] != FullWidthAsterisk) {
        if (isLineEndAt(i))
            startLineAfter(i);
        ++i;
    }
    ++i;
    for (; i < m_size; ++i) {
        const ushort c = chars[i];
        if ((c == '*' || c == FullWidthAsterisk) && (chars[i + 1] == '/' || chars[i + 1] == FullWidthSolidus)) {
            position = i + 2;
            if (m_noteComments)
                m_comments.append({start, position, true});
            return;
        }
        if (isLineEndAt(i))
            startLineAfter(i);
    }
    position = m_size;
    if (m_noteComments)
        m_comments.append({start, position, false});
    reportUnclosed(startLine, QStringLiteral("块注释没有结束，缺少 */，从这里到文件末尾都成了注释"));
}

bool Lexer::rawStringStartsHere() const
{
    int i = position + 1;
    while (i < m_size && QChar::isSpace(m_chars[i]))
        ++i;
    if (m_chars[i] != '"')
        return false;
    ++i;
    while (m_chars[i] == '-')
        ++i;
    return m_chars[i] == '(';
}

Lexer::Token Lexer::scanNumber()
{
    const ushort *chars = m_chars;
    const int start = position;
    const int tokenColumn = columnAt(start);

    // A member name may begin with digits (标签1.3D文字): right after a dot that ends a name or a
    // bracket, digits that run on into letters are a name. A number keeps its own dot, so a dot
    // seen here was no decimal point; digits alone stay a number.
    if (start >= 2 && chars[start - 1] == '.'
        && (isNameCharacter(chars[start - 2]) || chars[start - 2] == ')' || chars[start - 2] == ']')) {
        int end = start;
        while (end < m_size && isDigit(chars[end]))
            ++end;
        if (end < m_size && continuesName(chars[end]) && !isDigit(chars[end]))
            return scanIdentifierOrKeyword();
    }

    if (chars[start] == '0' && (chars[start + 1] == 'x' || chars[start + 1] == 'X')) {
        int i = start + 2;
        // Up to 15 ASCII digits cannot overflow and are summed here; anything else goes to Qt.
        qulonglong value = 0;
        bool plain = true;
        for (; i < m_size && isHexDigit(chars[i]); ++i) {
            const ushort c = chars[i];
            const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
            plain = plain && c < 0x80 && i - start - 2 < 15;
            value = value * 16 + qulonglong(digit);
        }
        position = i;
        if (i == start + 2)
            return Token(IntLiteral, QStringLiteral("0"), line, tokenColumn);
        bool ok = plain;
        if (!plain)
            value = qulonglong(source.midRef(start + 2, i - start - 2).toLongLong(&ok, 16));
        // Digits that make no 64-bit number (too many, or digits of another script) keep their
        // written form, so that the checks can name them; read as 0 they would change the program.
        if (!ok)
            return Token(IntLiteral, m_texts.intern(chars + start, i - start, hashOf(chars + start, i - start)), line,
                         tokenColumn);
        // Hexadecimal digits alone never make a negative number.
        ushort digits[24];
        int first = int(std::size(digits));
        uint hash = HashSeed;
        do {
            digits[--first] = ushort('0' + value % 10);
            value /= 10;
        } while (value != 0);
        for (int k = first; k < int(std::size(digits)); ++k)
            hash = hashStep(hash, digits[k]);
        return Token(IntLiteral, m_texts.intern(digits + first, int(std::size(digits)) - first, hash), line,
                     tokenColumn);
    }

    int i = start;
    uint hash = HashSeed;
    bool seenPoint = false;
    for (; i < m_size; ++i) {
        const ushort c = chars[i];
        if (c == '.') {
            if (seenPoint)
                break;
            seenPoint = true;
        } else if (!isDigit(c)) {
            break;
        }
        hash = hashStep(hash, c);
    }
    position = i;
    return Token(seenPoint ? DecimalLiteral : IntLiteral, m_texts.intern(chars + start, i - start, hash), line,
                 tokenColumn);
}

Lexer::Token Lexer::scanString()
{
    const ushort *chars = m_chars;
    const int tokenLine = line;
    const int tokenColumn = columnAt(position);
    const ushort quote = chars[position];
    const int start = position + 1;

    int i = start;
    for (; i < m_size; ++i) {
        const ushort c = chars[i];
        if (c == quote || c == '\\')
            break;
        if (isLineEndAt(i))
            startLineAfter(i);
    }
    QString text;
    if (i < m_size && chars[i] == '\\') {
        // Escapes make a text that is no slice of the source.
        text = QString(reinterpret_cast<const QChar *>(chars + start), i - start);
        while (i < m_size && chars[i] != quote) {
            ushort c = chars[i];
            if (c == '\\') {
                ++i;
                if (i >= m_size) {
                    text.append(QChar(0));
                    break;
                }
                c = chars[i];
                text.append(c == 'n' ? QLatin1Char('\n') : c == 't' ? QLatin1Char('\t') : QChar(c));
            } else {
                text.append(QChar(c));
            }
            if (isLineEndAt(i))
                startLineAfter(i);
            ++i;
        }
    } else if (i - start <= MaxSharedStringLength) {
        text = sharedText(start, i);
    } else {
        text = QString(reinterpret_cast<const QChar *>(chars + start), i - start);
    }
    if (i >= m_size) {
        reportUnclosed(tokenLine, QStringLiteral("字符串没有结束，缺少结束引号，从这里到文件末尾都成了字符串"));
        position = m_size;
    } else {
        position = i + 1; // past the closing quote
    }
    return Token(StringLiteral, std::move(text), tokenLine, tokenColumn);
}

Lexer::Token Lexer::scanRawString()
{
    static const int maxDashes = 32;
    const ushort *chars = m_chars;
    const int tokenLine = line;
    const int tokenColumn = columnAt(position);

    int i = position + 1; // past r or R
    while (i < m_size && QChar::isSpace(chars[i])) {
        if (isLineEndAt(i))
            startLineAfter(i);
        ++i;
    }
    ++i; // the double quote

    int dashes = 0;
    while (chars[i] == '-') {
        ++i;
        if (++dashes > maxDashes) {
            position = i;
            return Token(Invalid, QStringLiteral("r\""), tokenLine, tokenColumn);
        }
    }
    ++i; // (

    // The closer is ")", the same dashes and a double quote.
    const int start = i;
    const auto closesAt = [&](int at) {
        if (at + dashes + 2 > m_size || chars[at] != ')' || chars[at + dashes + 1] != '"')
            return false;
        for (int k = 1; k <= dashes; ++k) {
            if (chars[at + k] != '-')
                return false;
        }
        return true;
    };
    for (; i < m_size && !closesAt(i); ++i) {
        if (isLineEndAt(i))
            startLineAfter(i);
    }
    const int end = i;
    if (i >= m_size) {
        reportUnclosed(tokenLine, QStringLiteral("字符串没有结束，缺少结束引号，从这里到文件末尾都成了字符串"));
        position = m_size;
    } else {
        position = i + dashes + 2;
    }
    QString text = end - start <= MaxSharedStringLength
                       ? sharedText(start, end)
                       : QString(reinterpret_cast<const QChar *>(chars + start), end - start);
    return Token(StringLiteral, std::move(text), tokenLine, tokenColumn);
}

Lexer::Token Lexer::scanHashConstant()
{
    const int start = position;
    int i = start + 1;
    while (i < m_size && isNameCharacter(m_chars[i]))
        ++i;
    position = i;
    return Token(Identifier, sharedText(start, i), line, columnAt(start));
}

Lexer::Token Lexer::scanIdentifierOrKeyword()
{
    const ushort *chars = m_chars;
    const int start = position;
    const int tokenColumn = columnAt(start);

    // Keywords are made of name characters only, so a keyword here is the whole name, followed by a
    // delimiter; a name that only begins with one is a name.
    uint hash = HashSeed;
    int i = start;
    for (; i < m_size && continuesName(chars[i]); ++i)
        hash = hashStep(hash, chars[i]);
    const int length = i - start;
    if (length == 0) {
        // Only the full stop gets here: it ends names but begins no token of its own.
        position = start + 1;
        return Token(Invalid, QString(QChar(chars[start])), line, tokenColumn);
    }
    position = i;
    if (const Keyword *keyword = keywordIndex().find(chars + start, length, hash)) {
        if (isKeywordDelimiter(chars[i]))
            return Token(keyword->type, keyword->word, line, tokenColumn);
    }
    return Token(Identifier, m_texts.intern(chars + start, length, hash), line, tokenColumn);
}

Lexer::Token Lexer::scanOperator()
{
    const int tokenColumn = columnAt(position);
    const ushort c = m_chars[position];
    const ushort n = m_chars[position + 1];
    const bool equalsNext = n == '=';

    TokenType type = Invalid;
    int length = 1;
    // A kind for one character, or another kind when the next character completes a pair.
    const auto pairOr = [&](bool paired, TokenType pair, TokenType single) {
        type = paired ? pair : single;
        length = paired ? 2 : 1;
    };
    switch (c) {
    case '&': pairOr(n == '&', And, Invalid); break;
    case '|': pairOr(n == '|', Or, Invalid); break;
    case '!': case FullWidthExclamation: pairOr(equalsNext, NotEqual, Not); break;
    case '=': case FullWidthEquals: pairOr(equalsNext, Equal, Assign); break;
    case '<': pairOr(equalsNext, LessEqual, Less); break;
    case '>': pairOr(equalsNext, GreaterEqual, Greater); break;
    case '+': pairOr(n == '+' || equalsNext, n == '+' ? PlusPlus : PlusAssign, Plus); break;
    case '-': pairOr(n == '-' || equalsNext, n == '-' ? MinusMinus : MinusAssign, Minus); break;
    case '*': pairOr(equalsNext, StarAssign, Star); break;
    case '/': pairOr(equalsNext, SlashAssign, Slash); break;
    case '%': type = Percent; break;
    case '(': type = LParen; break;
    case ')': type = RParen; break;
    case '{': type = LBrace; break;
    case '}': type = RBrace; break;
    case '[': type = LBracket; break;
    case ']': type = RBracket; break;
    case ',': type = Comma; break;
    case ';': type = Semicolon; break;
    case ':': type = Colon; break;
    case '.': type = Dot; break;
    case '?': type = Question; break;
    default: type = c >= 0x80 ? wideOperatorType(c) : Invalid; break;
    }
    position += length;
    if (type == Invalid)
        return Token(Invalid, QString(QChar(c)), line, tokenColumn);
    return Token(type, operatorText(type), line, tokenColumn);
}
