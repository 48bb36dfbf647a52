// JSON documents: a value tree with a parser and a writer, and paths of the form
// users[0].name (keys joined by dots, array positions in brackets, an empty path for the root).
// Documents are keys into a table, so an unknown or freed number is an error result. The parser
// stops at a nesting depth limit and never reads past its input: bad text is an error, with its
// reason kept for JSON错误信息.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One node holds every kind of value; kind says which of the other fields counts. Children are
// held by value, so copying a node copies its whole subtree, which Merge and Clone rely on. In an
// object, keys[i] names items[i], so both vectors must grow and shrink together.
struct NQ_JsonValue
{
    // The order matters: NQ_JSON_GetType uses these numbers as positions in its table of names.
    enum Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Null;
    bool boolean = false;
    double number = 0.0;
    // When set, integer holds the exact value and is what the writer and NQ_JSON_GetInt use;
    // number is then only its nearest double.
    bool integral = false; // written without a fraction
    long long integer = 0;
    std::wstring text;
    std::vector<std::wstring> keys;    // of an object, in order
    std::vector<NQ_JsonValue> items;   // of an array, or the values of an object's keys
};

// Guards the table, the handle counter and the error text below. It is not recursive, so code that
// holds it must not call a function that takes it again.
static std::mutex g_NQ_JsonLock;
static std::map<intptr_t, std::unique_ptr<NQ_JsonValue>> g_NQ_JsonDocs;
// Starts at 1 and only grows, even across NQ_JSON_FreeAll, so 0 is free to mean failure and the
// number of a freed document is not handed out again.
static intptr_t g_NQ_JsonNext = 1;
// One slot shared by all documents and threads. A success does not clear it, so it is meaningful
// only right after a call that failed.
static std::wstring g_NQ_JsonError;

// Takes the lock itself, so it must be called without it; NQ_JsonRt_With, which already holds the
// lock, writes g_NQ_JsonError directly instead.
static void NQ_JsonRt_Fail(const std::wstring& reason) {
    std::lock_guard<std::mutex> lock(g_NQ_JsonLock);
    g_NQ_JsonError = reason;
}

// Bounds the recursion of NQ_JsonParser::value, so deeply nested text ends in an error rather than
// using up the call stack.
static const int NQ_JSON_MAX_DEPTH = 512;

// ---- Parser

struct NQ_JsonParser
{
    // A reference, not a copy: the text must outlive the parser.
    const std::wstring& in;
    // Index of the next unread character. It counts from 0, while the error messages count from 1.
    size_t pos = 0;
    std::wstring error;

    explicit NQ_JsonParser(const std::wstring& text) : in(text) {}

    // Always returns false, so a caller can write return fail(...). Only the first reason is kept,
    // because it is the one set closest to the cause, and outer calls merely pass the false on.
    bool fail(const std::wstring& what) {
        if (error.empty())
            error = L"JSON 第 " + std::to_wstring(pos + 1) + L" 个字符处" + what;
        return false;
    }
    void skipBlanks() {
        // U+FEFF counts as blank here, so text that still carries a byte order mark parses as
        // usual.
        while (pos < in.size() && (in[pos] == L' ' || in[pos] == L'\t' || in[pos] == L'\n' || in[pos] == L'\r' ||
                                   in[pos] == 0xFEFF))
            ++pos;
    }
    bool literal(const wchar_t* word) {
        // pos moves only after the whole word has matched, so an error names the start of the
        // word. What follows the word is left to the caller: in "truex" the word matches and
        // document() then rejects the x.
        size_t i = 0;
        for (; word[i]; ++i)
            if (pos + i >= in.size() || in[pos + i] != word[i])
                return fail(L"不是合法的值");
        pos += i;
        return true;
    }
    bool hex4(unsigned* unit) {
        if (pos + 4 > in.size())
            return fail(L"的 \\u 转义不完整");
        *unit = 0;
        for (int i = 0; i < 4; ++i) {
            const wchar_t c = in[pos++];
            *unit <<= 4;
            if (c >= L'0' && c <= L'9')
                *unit |= (unsigned)(c - L'0');
            else if (c >= L'a' && c <= L'f')
                *unit |= (unsigned)(c - L'a' + 10);
            else if (c >= L'A' && c <= L'F')
                *unit |= (unsigned)(c - L'A' + 10);
            else
                return fail(L"的 \\u 转义不是十六进制数");
        }
        return true;
    }
    // Expects pos on the opening quote and leaves it just past the closing one. Characters are
    // appended to out, so it should start empty; after a failure it may hold part of the text.
    bool string(std::wstring* out) {
        ++pos; // the opening quote
        while (true) {
            if (pos >= in.size())
                return fail(L"文本缺少结束引号");
            const wchar_t c = in[pos++];
            if (c == L'"')
                return true;
            // JSON allows control characters in a string only as escapes, so a raw line break
            // inside quotes is an error.
            if (c < 0x20)
                return fail(L"文本中有未转义的控制字符");
            if (c != L'\\') {
                out->push_back(c);
                continue;
            }
            if (pos >= in.size())
                return fail(L"文本缺少结束引号");
            const wchar_t e = in[pos++];
            switch (e) {
            case L'"': out->push_back(L'"'); break;
            case L'\\': out->push_back(L'\\'); break;
            case L'/': out->push_back(L'/'); break;
            case L'b': out->push_back(L'\b'); break;
            case L'f': out->push_back(L'\f'); break;
            case L'n': out->push_back(L'\n'); break;
            case L'r': out->push_back(L'\r'); break;
            case L't': out->push_back(L'\t'); break;
            case L'u': {
                unsigned unit = 0;
                if (!hex4(&unit))
                    return false;
                out->push_back((wchar_t)unit);
                break;
            }
            // Steps back onto the letter after the backslash, so that the message points at it and
            // not at the character behind it.
            default: --pos; return fail(L"是未知的转义");
            }
        }
    }
    // Checks the JSON number grammar by hand first and converts only the accepted span, since
    // strtod alone would also take forms such as "inf" or "0x10". It does not skip blanks and
    // stops at the first character that cannot belong to the number, leaving that to the caller.
    bool number(NQ_JsonValue* value) {
        const size_t start = pos;
        if (pos < in.size() && in[pos] == L'-')
            ++pos;
        // Consumes a run of digits and returns its length, so 0 means that a required digit is
        // missing.
        auto digits = [this]() {
            const size_t from = pos;
            while (pos < in.size() && in[pos] >= L'0' && in[pos] <= L'9')
                ++pos;
            return pos - from;
        };
        const size_t first = pos;
        if (digits() == 0)
            return fail(L"不是合法的值");
        // A lone 0 passes because its run has length 1; "0.5" passes too, as the run ends at the
        // point. "01" has a run of 2 and fails. first lies after a minus sign, so "-01" fails as
        // well.
        if (in[first] == L'0' && pos - first > 1)
            return fail(L"的数字不能以 0 开头");
        bool integral = true;
        if (pos < in.size() && in[pos] == L'.') {
            ++pos;
            integral = false;
            if (digits() == 0)
                return fail(L"的小数点后缺少数字");
        }
        if (pos < in.size() && (in[pos] == L'e' || in[pos] == L'E')) {
            ++pos;
            integral = false;
            if (pos < in.size() && (in[pos] == L'+' || in[pos] == L'-'))
                ++pos;
            if (digits() == 0)
                return fail(L"的指数缺少数字");
        }
        // Everything between start and pos was checked to be a digit, sign, point or exponent
        // letter, so narrowing to char loses nothing.
        const std::string narrow(in.begin() + (std::ptrdiff_t)start, in.begin() + (std::ptrdiff_t)pos);
        value->kind = NQ_JsonValue::Number;
        value->number = std::strtod(narrow.c_str(), nullptr);
        // At most 18 characters, sign included, which always fits a long long, whose maximum has
        // 19 digits. That makes an overflow check on strtoll unnecessary. Longer whole numbers,
        // and those with a fraction or exponent, keep only the double.
        if (integral && narrow.size() < 19) {
            value->integral = true;
            value->integer = std::strtoll(narrow.c_str(), nullptr, 10);
        }
        return true;
    }
    // Reads one value of any kind and recurses for members and elements. out must be a fresh node:
    // null and false rely on its defaults, and containers append to its vectors. The root has
    // depth 0, so a value at depth 512 is still read and one at 513 is refused.
    bool value(NQ_JsonValue* out, int depth) {
        if (depth > NQ_JSON_MAX_DEPTH)
            return fail(L"嵌套层数超过 " + std::to_wstring(NQ_JSON_MAX_DEPTH));
        skipBlanks();
        if (pos >= in.size())
            return fail(L"缺少值");
        const wchar_t c = in[pos];
        if (c == L'{') {
            out->kind = NQ_JsonValue::Object;
            ++pos;
            skipBlanks();
            // The empty object is handled before the loop, because the loop insists on a key. That
            // is also why {"a":1,} fails: after the comma a quote is required.
            if (pos < in.size() && in[pos] == L'}') {
                ++pos;
                return true;
            }
            while (true) {
                skipBlanks();
                if (pos >= in.size() || in[pos] != L'"')
                    return fail(L"应为带引号的键");
                std::wstring key;
                if (!string(&key))
                    return false;
                skipBlanks();
                if (pos >= in.size() || in[pos] != L':')
                    return fail(L"应为冒号");
                ++pos;
                NQ_JsonValue item;
                if (!value(&item, depth + 1))
                    return false;
                // Key and value are stored only once the value has parsed, which keeps the two
                // vectors the same length. Repeated keys are not merged here; each is stored in
                // the order read, and lookups take the first.
                out->keys.push_back(key);
                out->items.push_back(std::move(item));
                skipBlanks();
                if (pos < in.size() && in[pos] == L',') {
                    ++pos;
                    continue;
                }
                if (pos < in.size() && in[pos] == L'}') {
                    ++pos;
                    return true;
                }
                return fail(L"应为逗号或右花括号");
            }
        }
        if (c == L'[') {
            out->kind = NQ_JsonValue::Array;
            ++pos;
            skipBlanks();
            // Only here may a bracket close without a value before it. After a comma the loop
            // calls value() again, so [1,] fails on the closing bracket.
            if (pos < in.size() && in[pos] == L']') {
                ++pos;
                return true;
            }
            while (true) {
                NQ_JsonValue item;
                if (!value(&item, depth + 1))
                    return false;
                out->items.push_back(std::move(item));
                skipBlanks();
                if (pos < in.size() && in[pos] == L',') {
                    ++pos;
                    continue;
                }
                if (pos < in.size() && in[pos] == L']') {
                    ++pos;
                    return true;
                }
                return fail(L"应为逗号或右方括号");
            }
        }
        if (c == L'"') {
            out->kind = NQ_JsonValue::String;
            return string(&out->text);
        }
        if (c == L't') {
            out->kind = NQ_JsonValue::Bool;
            out->boolean = true;
            return literal(L"true");
        }
        if (c == L'f') {
            out->kind = NQ_JsonValue::Bool;
            return literal(L"false");
        }
        // kind is already Null in a fresh node, so only the word has to be checked.
        if (c == L'n')
            return literal(L"null");
        // Whatever is left must be a number; any other character, such as a stray bracket, fails
        // there as not a legal value.
        return number(out);
    }
    // One value must fill the whole text apart from blanks, so "1 2" is an error even though its
    // first value is fine.
    bool document(NQ_JsonValue* out) {
        if (!value(out, 0))
            return false;
        skipBlanks();
        if (pos != in.size())
            return fail(L"之后还有多余的内容");
        return true;
    }
};

// On failure the parser's reason becomes the shared error text and out may be partly filled, so
// callers must not use it.
static bool NQ_JsonRt_Parse(const std::wstring& text, NQ_JsonValue* out) {
    NQ_JsonParser parser(text);
    if (parser.document(out))
        return true;
    NQ_JsonRt_Fail(parser.error);
    return false;
}

// ---- Writer

static std::wstring NQ_JsonRt_Number(const NQ_JsonValue& value) {
    if (value.integral)
        return std::to_wstring(value.integer);
    // JSON has no form for infinity or NaN, so they are written as null. Infinity can come from a
    // value set by the caller or from parsing a number too large for a double, such as 1e999.
    if (!std::isfinite(value.number))
        return L"null";
    // Whole doubles are written without point or exponent: 3.0 gives 3 and 1e3 gives 1000. Below
    // 1e15 the cast to long long is in range and exact.
    if (value.number == std::floor(value.number) && std::fabs(value.number) < 1e15)
        return std::to_wstring((long long)value.number);
    char buffer[40];
    // Looks for the shortest of three precisions that reads back as the same double. 0.1 passes at
    // 15 digits and is written as 0.1, while the sum of 0.1 and 0.2 needs 17 and gives
    // 0.30000000000000004. Seventeen digits are enough for every finite double, so the last try
    // succeeds.
    for (int precision = 15; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value.number);
        if (std::strtod(buffer, nullptr) == value.number)
            break;
    }
    return std::wstring(buffer, buffer + std::char_traits<char>::length(buffer));
}

// Escapes only what JSON requires: quotes, backslashes and control characters. Other characters,
// including non-ASCII ones and the slash, are written as they are.
static void NQ_JsonRt_Quote(const std::wstring& text, std::wstring* out) {
    out->push_back(L'"');
    for (wchar_t c : text) {
        switch (c) {
        case L'"': *out += L"\\\""; break;
        case L'\\': *out += L"\\\\"; break;
        case L'\n': *out += L"\\n"; break;
        case L'\r': *out += L"\\r"; break;
        case L'\t': *out += L"\\t"; break;
        case L'\b': *out += L"\\b"; break;
        case L'\f': *out += L"\\f"; break;
        default:
            if (c < 0x20) {
                wchar_t escape[8];
                std::swprintf(escape, 8, L"\\u%04x", (unsigned)c);
                *out += escape;
            } else {
                out->push_back(c);
            }
        }
    }
    out->push_back(L'"');
}

// `indent` 0 writes compact text; otherwise each member on a line of its own.
static void NQ_JsonRt_Write(const NQ_JsonValue& value, int indent, int level, std::wstring* out) {
    // Does nothing for compact text; otherwise it breaks the line and indents by indent times the
    // level. In {"a":[1]} with indent 2, the 1 is at level 2 and gets four spaces, and its closing
    // bracket is at level 1 and gets two.
    const auto newline = [&](int at) {
        if (indent > 0) {
            out->push_back(L'\n');
            out->append((size_t)(indent * at), L' ');
        }
    };
    switch (value.kind) {
    case NQ_JsonValue::Null: *out += L"null"; return;
    case NQ_JsonValue::Bool: *out += value.boolean ? L"true" : L"false"; return;
    case NQ_JsonValue::Number: *out += NQ_JsonRt_Number(value); return;
    case NQ_JsonValue::String: NQ_JsonRt_Quote(value.text, out); return;
    case NQ_JsonValue::Array:
    case NQ_JsonValue::Object: {
        const bool object = value.kind == NQ_JsonValue::Object;
        out->push_back(object ? L'{' : L'[');
        for (size_t i = 0; i < value.items.size(); ++i) {
            if (i > 0)
                out->push_back(L',');
            newline(level + 1);
            if (object) {
                NQ_JsonRt_Quote(value.keys[i], out);
                *out += indent > 0 ? L": " : L":";
            }
            NQ_JsonRt_Write(value.items[i], indent, level + 1, out);
        }
        // An empty container stays on one line as [] or {} even in indented text, because no
        // member has broken the line before.
        if (!value.items.empty())
            newline(level);
        out->push_back(object ? L'}' : L']');
        return;
    }
    }
}

static std::wstring NQ_JsonRt_Text(const NQ_JsonValue& value, int indent = 0) {
    std::wstring out;
    NQ_JsonRt_Write(value, indent, 0, &out);
    return out;
}

// ---- Paths

struct NQ_JsonStep
{
    bool isIndex = false;
    std::wstring key;
    size_t index = 0;
};

// Splits a path into keys and positions: users[0].name gives the key users, the position 0 and the
// key name. An empty path gives no steps, which stands for the root. The dot after a closing
// bracket is optional, so a[0]b reads like a[0].b. On false, steps may already hold the steps read
// so far.
static bool NQ_JsonRt_Steps(const std::wstring& path, std::vector<NQ_JsonStep>* steps) {
    size_t i = 0;
    while (i < path.size()) {
        if (path[i] == L'[') {
            const size_t close = path.find(L']', i);
            // An unclosed bracket and an empty pair [] are both malformed.
            if (close == std::wstring::npos || close == i + 1)
                return false;
            NQ_JsonStep step;
            step.isIndex = true;
            for (size_t d = i + 1; d < close; ++d) {
                // The limit is tested before each digit is added, so index stays at or below
                // 1000000009 and cannot overflow even a 32-bit size_t. A sign is not a digit, so
                // negative positions are refused.
                if (path[d] < L'0' || path[d] > L'9' || step.index > 100000000)
                    return false;
                step.index = step.index * 10 + (size_t)(path[d] - L'0');
            }
            steps->push_back(step);
            i = close + 1;
            if (i < path.size() && path[i] == L'.')
                ++i;
            continue;
        }
        size_t end = i;
        while (end < path.size() && path[end] != L'.' && path[end] != L'[')
            ++end;
        // No characters before the next dot means an empty key, as in "a..b" or a path that starts
        // with a dot.
        if (end == i)
            return false;
        NQ_JsonStep step;
        step.key = path.substr(i, end - i);
        steps->push_back(step);
        i = end;
        if (i < path.size() && path[i] == L'.')
            ++i;
    }
    return true;
}

// Scans in order and returns the first match, so the cost grows with the number of keys. The
// pointer goes into items and is valid only until that vector is changed.
static NQ_JsonValue* NQ_JsonRt_Member(NQ_JsonValue* value, const std::wstring& key) {
    for (size_t i = 0; i < value->keys.size(); ++i)
        if (value->keys[i] == key)
            return &value->items[i];
    return nullptr;
}

// The value at `path`, or null when the path is malformed or leads nowhere. With `create`, missing
// keys are added (as objects on the way) and a position one past an array's end appends.
static NQ_JsonValue* NQ_JsonRt_Find(NQ_JsonValue* root, const std::wstring& path, bool create) {
    std::vector<NQ_JsonStep> steps;
    if (!NQ_JsonRt_Steps(path, &steps))
        return nullptr;
    // Walks one step at a time. With create on an empty object, a[0].b adds a as null, turns it
    // into an array, appends a null element, turns that into an object and adds b as null. The
    // caller then fills in the value returned.
    NQ_JsonValue* at = root;
    for (const NQ_JsonStep& step : steps) {
        if (step.isIndex) {
            if (at->kind != NQ_JsonValue::Array) {
                // Only a null may change its kind on the way. If a holds 5, creating a.b fails
                // instead of discarding the 5.
                if (!create || at->kind != NQ_JsonValue::Null)
                    return nullptr;
                at->kind = NQ_JsonValue::Array;
            }
            // Growth is by one element at most: in an array of two, position 2 appends and
            // position 3 leads nowhere, so no gaps appear.
            if (step.index == at->items.size() && create)
                at->items.emplace_back();
            if (step.index >= at->items.size())
                return nullptr;
            at = &at->items[step.index];
            continue;
        }
        if (at->kind != NQ_JsonValue::Object) {
            if (!create || at->kind != NQ_JsonValue::Null)
                return nullptr;
            at->kind = NQ_JsonValue::Object;
        }
        NQ_JsonValue* member = NQ_JsonRt_Member(at, step.key);
        if (!member) {
            if (!create)
                return nullptr;
            at->keys.push_back(step.key);
            at->items.emplace_back();
            // Taken after the push, since growing items may move its elements. at itself lives
            // outside that vector and stays valid.
            member = &at->items.back();
        }
        at = member;
    }
    return at;
}

// ---- Handles

static intptr_t NQ_JsonRt_Keep(NQ_JsonValue value) {
    // Takes ownership of the value; the document lives until NQ_JSON_Free or NQ_JSON_FreeAll
    // removes it from the table.
    std::lock_guard<std::mutex> lock(g_NQ_JsonLock);
    const intptr_t handle = g_NQ_JsonNext++;
    g_NQ_JsonDocs[handle].reset(new NQ_JsonValue(std::move(value)));
    return handle;
}

// Runs `use` on the value at `path` of document `handle` under the table's lock; false (with the
// reason kept) when either is missing.
template <typename Use>
static bool NQ_JsonRt_With(intptr_t handle, const std::wstring& path, bool create, Use use) {
    // The lock is held while use runs, so no other thread can free or change the document
    // meanwhile. use must therefore not call NQ_JsonRt_Fail, NQ_JsonRt_With or a binding that
    // locks, as that would deadlock. It must not keep the reference either; callers copy what they
    // need out of it.
    std::lock_guard<std::mutex> lock(g_NQ_JsonLock);
    auto it = g_NQ_JsonDocs.find(handle);
    if (it == g_NQ_JsonDocs.end()) {
        g_NQ_JsonError = L"无效的 JSON 句柄：" + std::to_wstring((long long)handle);
        return false;
    }
    NQ_JsonValue* value = NQ_JsonRt_Find(it->second.get(), path, create);
    if (!value) {
        g_NQ_JsonError = L"JSON 路径不存在：" + path;
        return false;
    }
    use(*value);
    return true;
}

static bool NQ_JsonRt_Set(intptr_t handle, const std::wstring& path, NQ_JsonValue replacement) {
    // The whole value at the path is replaced, whatever its kind, and an empty path replaces the
    // root itself.
    return NQ_JsonRt_With(handle, path, true, [&](NQ_JsonValue& value) { value = std::move(replacement); });
}

static NQ_JsonValue NQ_JsonRt_Scalar(NQ_JsonValue::Kind kind) {
    NQ_JsonValue value;
    value.kind = kind;
    return value;
}

static NQ_JsonValue NQ_JsonRt_Integer(long long number) {
    NQ_JsonValue value = NQ_JsonRt_Scalar(NQ_JsonValue::Number);
    value.integral = true;
    value.integer = number;
    // Both forms are filled in, so code that reads either one gets the number; a large integer is
    // rounded in the double.
    value.number = (double)number;
    return value;
}

// ---- UTF-8 for files

static std::wstring NQ_JsonRt_FromUtf8(const std::string& bytes) {
    std::wstring out;
    size_t i = 0;
    if (bytes.size() >= 3 && (unsigned char)bytes[0] == 0xEF && (unsigned char)bytes[1] == 0xBB &&
        (unsigned char)bytes[2] == 0xBF)
        i = 3;
    while (i < bytes.size()) {
        const unsigned char lead = (unsigned char)bytes[i];
        // The number of bytes that follow the lead byte; -1 marks a continuation byte (0x80 to
        // 0xBF) found where a character should start.
        int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        // A stray continuation byte, or a lead byte whose sequence would run past the end, becomes
        // U+FFFD. Only that one byte is skipped, so decoding resumes at the next.
        if (extra < 0 || (extra > 0 && i + (size_t)extra >= bytes.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three following bytes. Each of those then adds six bits: E2 82 AC gives 2, then 0x82,
        // then 0x20AC.
        unsigned long code = extra == 0 ? lead : (lead & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k)
            code = (code << 6) | ((unsigned char)bytes[i + (size_t)k] & 0x3F);
        i += (size_t)extra + 1;
        if (code >= 0x10000) {
            // Characters above U+FFFF need a surrogate pair: 0x1F600 leaves 0xF600, whose upper
            // bits give D83D and whose lower ten bits give DE00.
            code -= 0x10000;
            out.push_back((wchar_t)(0xD800 + (code >> 10)));
            out.push_back((wchar_t)(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back((wchar_t)code);
        }
    }
    return out;
}

static std::string NQ_JsonRt_ToUtf8(const std::wstring& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned long code = (unsigned long)text[i];
        // Joins a surrogate pair back into one code: D83D DE00 gives 0x1F600. The ++i inside the
        // sum consumes the second half, so the loop does not encode it again.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + ((unsigned long)text[++i] - 0xDC00);
        if (code < 0x80) {
            out.push_back((char)code);
        } else if (code < 0x800) {
            out.push_back((char)(0xC0 | (code >> 6)));
            out.push_back((char)(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back((char)(0xE0 | (code >> 12)));
            out.push_back((char)(0x80 | ((code >> 6) & 0x3F)));
            out.push_back((char)(0x80 | (code & 0x3F)));
        } else {
            out.push_back((char)(0xF0 | (code >> 18)));
            out.push_back((char)(0x80 | ((code >> 12) & 0x3F)));
            out.push_back((char)(0x80 | ((code >> 6) & 0x3F)));
            out.push_back((char)(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

// ---- Bindings

intptr_t NQ_JSON_Parse(const std::wstring& text) {
    NQ_JsonValue value;
    return NQ_JsonRt_Parse(text, &value) ? NQ_JsonRt_Keep(std::move(value)) : 0;
}

bool NQ_JSON_Free(intptr_t handle) {
    std::lock_guard<std::mutex> lock(g_NQ_JsonLock);
    return g_NQ_JsonDocs.erase(handle) > 0;
}

void NQ_JSON_FreeAll() {
    std::lock_guard<std::mutex> lock(g_NQ_JsonLock);
    g_NQ_JsonDocs.clear();
}

// Gives compact text, or empty text when the handle or the path leads nowhere.
std::wstring NQ_JSON_Stringify(intptr_t handle, const std::wstring& path = L"") {
    std::wstring text;
    NQ_JsonRt_With(handle, path, false, [&](NQ_JsonValue& value) { text = NQ_JsonRt_Text(value); });
    return text;
}

std::wstring NQ_JSON_Format(const std::wstring& text, intptr_t indent = 2) {
    NQ_JsonValue value;
    if (!NQ_JsonRt_Parse(text, &value))
        return std::wstring();
    // The indent is held between 1 and 16, so 0 or a negative number still gives indented text;
    // NQ_JSON_Minify is the way to compact text.
    return NQ_JsonRt_Text(value, indent < 1 ? 1 : indent > 16 ? 16 : (int)indent);
}

std::wstring NQ_JSON_Minify(const std::wstring& text) {
    NQ_JsonValue value;
    return NQ_JsonRt_Parse(text, &value) ? NQ_JsonRt_Text(value) : std::wstring();
}

bool NQ_JSON_Validate(const std::wstring& text) {
    NQ_JsonValue value;
    return NQ_JsonRt_Parse(text, &value);
}

// Strings give their text, other values their JSON text; null or a missing path the default.
std::wstring NQ_JSON_GetString(intptr_t handle, const std::wstring& path, const std::wstring& fallback = L"") {
    // The default stays in place unless the callback overwrites it, so a bad handle, a missing
    // path and a null all end the same way. The first two also set the error text.
    std::wstring result = fallback;
    NQ_JsonRt_With(handle, path, false, [&](NQ_JsonValue& value) {
        if (value.kind == NQ_JsonValue::String)
            result = value.text;
        else if (value.kind != NQ_JsonValue::Null)
            result = NQ_JsonRt_Text(value);
    });
    return result;
}

// Numbers, logic values and texts that hold a number convert; anything else gives the default.
static bool NQ_JsonRt_AsNumber(const NQ_JsonValue& value, double* number) {
    if (value.kind == NQ_JsonValue::Number) {
        *number = value.integral ? (double)value.integer : value.number;
        return true;
    }
    if (value.kind == NQ_JsonValue::Bool) {
        *number = value.boolean ? 1.0 : 0.0;
        return true;
    }
    if (value.kind == NQ_JsonValue::String) {
        // Uses the parser's number rule, and the text must be used up entirely: "12" and "1.5e3"
        // convert, while "12px", "+5" and text with blanks around the number do not. The parser's
        // reason is dropped and the shared error text stays as it was.
        NQ_JsonValue parsed;
        NQ_JsonParser parser(value.text);
        if (!parser.number(&parsed) || parser.pos != value.text.size())
            return false;
        *number = parsed.number;
        return true;
    }
    return false;
}

intptr_t NQ_JSON_GetInt(intptr_t handle, const std::wstring& path, intptr_t fallback = 0) {
    intptr_t result = fallback;
    NQ_JsonRt_With(handle, path, false, [&](NQ_JsonValue& value) {
        double number = 0.0;
        // Integers skip the double, which is exact only up to 2^53: 9007199254740993 would come
        // back as 9007199254740992. Other numbers take the second branch, where the cast cuts
        // toward zero, so 2.9 gives 2.
        if (value.kind == NQ_JsonValue::Number && value.integral)
            result = (intptr_t)value.integer;
        else if (NQ_JsonRt_AsNumber(value, &number))
            result = (intptr_t)number;
    });
    return result;
}

double NQ_JSON_GetDouble(intptr_t handle, const std::wstring& path, double fallback = 0.0) {
    double result = fallback;
    NQ_JsonRt_With(handle, path, false, [&](NQ_JsonValue& value) {
        double number = 0.0;
        if (NQ_JsonRt_AsNumber(value, &number))
            result = number;
    });
    return result;
}

bool NQ_JSON_GetBool(intptr_t handle, const std::wstring& path, bool fallback = false) {
    bool result = fallback;
    NQ_JsonRt_With(handle, path, false, [&](NQ_JsonValue& value) {
        // Any number other than 0 is true. Of the texts only the exact words true and false count;
        // "1" or "True" gives the default.
        if (value.kind == NQ_JsonValue::Bool)
            result = value.boolean;
        else if (value.kind == NQ_JsonValue::Number)
            result = value.integral ? value.integer != 0 : value.number != 0.0;
        else if (value.kind == NQ_JsonValue::String && (value.text == L"true" || value.text == L"false"))
            result = value.text == L"true";
    });
    return result;
}

std::wstring NQ_JSON_GetValue(intptr_t handle, const std::wstring& path) {
    return NQ_JSON_GetString(handle, path, L"");
}

bool NQ_JSON_SetValue(intptr_t handle, const std::wstring& path, const std::wstring& text) {
    NQ_JsonValue value = NQ_JsonRt_Scalar(NQ_JsonValue::String);
    value.text = text;
    return NQ_JsonRt_Set(handle, path, std::move(value));
}

bool NQ_JSON_SetInt(intptr_t handle, const std::wstring& path, intptr_t number) {
    return NQ_JsonRt_Set(handle, path, NQ_JsonRt_Integer((long long)number));
}

bool NQ_JSON_SetDouble(intptr_t handle, const std::wstring& path, double number) {
    NQ_JsonValue value = NQ_JsonRt_Scalar(NQ_JsonValue::Number);
    // integral stays false, so the writer works from the double; a whole value such as 3.0 is
    // still written as 3.
    value.number = number;
    return NQ_JsonRt_Set(handle, path, std::move(value));
}

bool NQ_JSON_SetBool(intptr_t handle, const std::wstring& path, bool flag) {
    NQ_JsonValue value = NQ_JsonRt_Scalar(NQ_JsonValue::Bool);
    value.boolean = flag;
    return NQ_JsonRt_Set(handle, path, std::move(value));
}

bool NQ_JSON_SetNull(intptr_t handle, const std::wstring& path) {
    return NQ_JsonRt_Set(handle, path, NQ_JsonValue());
}

// Removes the last step of `path` from the value the rest of it leads to.
bool NQ_JSON_Delete(intptr_t handle, const std::wstring& path) {
    std::vector<NQ_JsonStep> steps;
    // An empty path is refused because the root has no parent to be removed from; NQ_JSON_Free
    // drops a whole document.
    if (!NQ_JsonRt_Steps(path, &steps) || steps.empty()) {
        NQ_JsonRt_Fail(L"JSON 路径不存在：" + path);
        return false;
    }
    std::wstring parent = path;
    const NQ_JsonStep last = steps.back();
    // Cuts the last step off the text to get the parent's path. users[0] becomes users;
    // users[0].name first becomes "users[0]." and then loses its dot below. A single key leaves an
    // empty path, which is the root.
    parent.erase(last.isIndex ? parent.rfind(L'[') : parent.size() - last.key.size());
    if (!parent.empty() && parent.back() == L'.')
        parent.pop_back();
    bool removed = false;
    NQ_JsonRt_With(handle, parent, false, [&](NQ_JsonValue& value) {
        if (last.isIndex && value.kind == NQ_JsonValue::Array && last.index < value.items.size()) {
            // Later elements move down by one, so positions the caller noted earlier may now mean
            // other elements.
            value.items.erase(value.items.begin() + (std::ptrdiff_t)last.index);
            removed = true;
        }
        for (size_t i = 0; !last.isIndex && value.kind == NQ_JsonValue::Object && i < value.keys.size(); ++i) {
            if (value.keys[i] == last.key) {
                // Key and value go together to keep the two vectors in step. The search ends
                // there, so one call removes one entry.
                value.keys.erase(value.keys.begin() + (std::ptrdiff_t)i);
                value.items.erase(value.items.begin() + (std::ptrdiff_t)i);
                removed = true;
                break;
            }
        }
    });
    // Done after NQ_JsonRt_With has returned, because NQ_JsonRt_Fail takes the same lock.
    if (!removed)
        NQ_JsonRt_Fail(L"JSON 路径不存在：" + path);
    return removed;
}

intptr_t NQ_JSON_ArrayLength(intptr_t handle, const std::wstring& path = L"") {
    intptr_t length = 0;
    NQ_JsonRt_With(handle, path, false, [&](NQ_JsonValue& value) {
        // A value that is no array gives 0, just like an empty array; NQ_JSON_GetType tells them
        // apart.
        if (value.kind == NQ_JsonValue::Array)
            length = (intptr_t)value.items.size();
    });
    return length;
}

// Appends to the array at `path`; a missing or null place becomes an array first.
static bool NQ_JsonRt_Append(intptr_t handle, const std::wstring& path, NQ_JsonValue item) {
    bool appended = false;
    NQ_JsonRt_With(handle, path, true, [&](NQ_JsonValue& value) {
        // A place that was missing arrives here as the null that the lookup has just created, so
        // both cases share this line.
        if (value.kind == NQ_JsonValue::Null)
            value.kind = NQ_JsonValue::Array;
        if (value.kind == NQ_JsonValue::Array) {
            value.items.push_back(std::move(item));
            appended = true;
        }
    });
    if (!appended)
        NQ_JsonRt_Fail(L"JSON 路径处不是数组：" + path);
    return appended;
}

// Text that is itself JSON is added as that value; any other text as a string.
bool NQ_JSON_ArrayAppend(intptr_t handle, const std::wstring& path, const std::wstring& text) {
    NQ_JsonValue item;
    // Uses the parser directly instead of NQ_JsonRt_Parse, because text that is no JSON is a
    // normal case here and should not set the error text. So "5" is added as a number and "hello"
    // as a string.
    NQ_JsonParser parser(text);
    if (!parser.document(&item)) {
        // Replaces the whole node, since a failed parse may have left a kind or some children in
        // it.
        item = NQ_JsonRt_Scalar(NQ_JsonValue::String);
        item.text = text;
    }
    return NQ_JsonRt_Append(handle, path, std::move(item));
}

bool NQ_JSON_ArrayAppendInt(intptr_t handle, const std::wstring& path, intptr_t number) {
    return NQ_JsonRt_Append(handle, path, NQ_JsonRt_Integer((long long)number));
}

bool NQ_JSON_ArrayRemove(intptr_t handle, const std::wstring& path, intptr_t position) {
    bool removed = false;
    NQ_JsonRt_With(handle, path, false, [&](NQ_JsonValue& value) {
        if (value.kind == NQ_JsonValue::Array && position >= 0 && (size_t)position < value.items.size()) {
            value.items.erase(value.items.begin() + (std::ptrdiff_t)position);
            removed = true;
        }
    });
    return removed;
}

// Each element as text: strings as their text, other values as their JSON text.
std::vector<NQ_Any> NQ_JSON_ArrayToList(intptr_t handle, const std::wstring& path = L"") {
    std::vector<NQ_Any> list;
    NQ_JsonRt_With(handle, path, false, [&](NQ_JsonValue& value) {
        if (value.kind != NQ_JsonValue::Array)
            return;
        // A null element is listed as the text null, unlike NQ_JSON_GetString, which gives its
        // default for one.
        for (const NQ_JsonValue& item : value.items)
            list.push_back(NQ_Any(item.kind == NQ_JsonValue::String ? item.text : NQ_JsonRt_Text(item)));
    });
    return list;
}

std::vector<NQ_Any> NQ_JSON_GetKeys(intptr_t handle, const std::wstring& path = L"") {
    std::vector<NQ_Any> keys;
    NQ_JsonRt_With(handle, path, false, [&](NQ_JsonValue& value) {
        // Only objects have keys, so any other value gives an empty list without a test of its
        // kind.
        for (const std::wstring& key : value.keys)
            keys.push_back(NQ_Any(key));
    });
    return keys;
}

bool NQ_JSON_HasKey(intptr_t handle, const std::wstring& path) {
    // Looks the value up directly rather than through NQ_JsonRt_With, so a negative answer leaves
    // the error text alone. A value of null counts as present.
    std::lock_guard<std::mutex> lock(g_NQ_JsonLock);
    auto it = g_NQ_JsonDocs.find(handle);
    return it != g_NQ_JsonDocs.end() && NQ_JsonRt_Find(it->second.get(), path, false) != nullptr;
}

std::wstring NQ_JSON_GetType(intptr_t handle, const std::wstring& path = L"") {
    static const wchar_t* const names[] = {L"null", L"bool", L"number", L"string", L"array", L"object"};
    std::wstring type;
    NQ_JsonRt_With(handle, path, false, [&](NQ_JsonValue& value) { type = names[value.kind]; });
    return type;
}

intptr_t NQ_JSON_CreateObject() {
    return NQ_JsonRt_Keep(NQ_JsonRt_Scalar(NQ_JsonValue::Object));
}

intptr_t NQ_JSON_CreateArray() {
    return NQ_JsonRt_Keep(NQ_JsonRt_Scalar(NQ_JsonValue::Array));
}

// The keys of the source object replace or join those of the target object, one level deep.
bool NQ_JSON_Merge(intptr_t target, intptr_t source) {
    NQ_JsonValue from;
    // The source is copied out under one lock and merged under a second, since nesting the two
    // calls would lock the mutex twice. The copy also makes it harmless for both handles to be the
    // same.
    if (!NQ_JsonRt_With(source, L"", false, [&](NQ_JsonValue& value) { from = value; }))
        return false;
    bool merged = false;
    NQ_JsonRt_With(target, L"", false, [&](NQ_JsonValue& value) {
        if (value.kind != NQ_JsonValue::Object || from.kind != NQ_JsonValue::Object)
            return;
        for (size_t i = 0; i < from.keys.size(); ++i) {
            // Looked up afresh for each key, because the pushes below may move the elements. A key
            // found keeps its place and gets the new value as a whole: nested objects are
            // replaced, not merged.
            NQ_JsonValue* member = NQ_JsonRt_Member(&value, from.keys[i]);
            if (member) {
                *member = from.items[i];
            } else {
                value.keys.push_back(from.keys[i]);
                value.items.push_back(from.items[i]);
            }
        }
        merged = true;
    });
    if (!merged)
        NQ_JsonRt_Fail(L"JSON合并 需要两个 JSON 对象");
    return merged;
}

intptr_t NQ_JSON_Clone(intptr_t handle) {
    NQ_JsonValue copy;
    // The copy is made under the lock and stored after it is released, as NQ_JsonRt_Keep locks
    // again. The two documents share nothing afterwards, and each needs its own free.
    if (!NQ_JsonRt_With(handle, L"", false, [&](NQ_JsonValue& value) { copy = value; }))
        return 0;
    return NQ_JsonRt_Keep(std::move(copy));
}

intptr_t NQ_JSON_LoadFile(const std::wstring& path) {
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file) {
        NQ_JsonRt_Fail(L"无法打开 JSON 文件：" + path);
        return 0;
    }
    std::string bytes;
    char buffer[65536];
    size_t read = 0;
    // Binary mode and one growing string: the bytes are decoded only once all are read, so a
    // character that straddles two blocks is not split.
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, read);
    std::fclose(file);
    return NQ_JSON_Parse(NQ_JsonRt_FromUtf8(bytes));
}

bool NQ_JSON_SaveFile(intptr_t handle, const std::wstring& path, bool formatted = true) {
    std::wstring text;
    // The text is built under the lock, but the file is written after it is released, so a slow
    // disk does not block other documents.
    if (!NQ_JsonRt_With(handle, L"", false,
                        [&](NQ_JsonValue& value) { text = NQ_JsonRt_Text(value, formatted ? 2 : 0); }))
        return false;
    const std::string bytes = NQ_JsonRt_ToUtf8(text);
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file) {
        NQ_JsonRt_Fail(L"无法写入 JSON 文件：" + path);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && written;
}

std::wstring NQ_JSON_QuickGet(const std::wstring& text, const std::wstring& path) {
    // The document exists only for this call and is freed before returning. An empty result may
    // mean bad text, a missing path, a null or an empty string.
    const intptr_t handle = NQ_JSON_Parse(text);
    if (!handle)
        return std::wstring();
    std::wstring value = NQ_JSON_GetString(handle, path, L"");
    NQ_JSON_Free(handle);
    return value;
}

// The value is set as text; bad JSON text comes back unchanged.
std::wstring NQ_JSON_QuickSet(const std::wstring& text, const std::wstring& path, const std::wstring& value) {
    const intptr_t handle = NQ_JSON_Parse(text);
    if (!handle)
        return text;
    // The value always becomes a JSON string: setting a to 2 in {"a":1} gives {"a":"2"}. A path
    // that cannot be set returns the text as it came, while a success returns it in compact form.
    std::wstring result = NQ_JSON_SetValue(handle, path, value) ? NQ_JSON_Stringify(handle, L"") : text;
    NQ_JSON_Free(handle);
    return result;
}

// ---- The JSON commands of the built-in command list

// The JSON text of a file, written without indentation; empty text when the file cannot be read
// or holds no JSON.
std::wstring NQ_JSON_ReadText(const std::wstring& path) {
    const intptr_t handle = NQ_JSON_LoadFile(path);
    if (!handle)
        return std::wstring();
    std::wstring text = NQ_JSON_Stringify(handle, L"");
    NQ_JSON_Free(handle);
    return text;
}

// The text indented by two spaces; false when it is no JSON or the file cannot be written.
bool NQ_JSON_WriteText(const std::wstring& path, const std::wstring& text) {
    // Parsed before the file is opened, so text that is no JSON leaves an existing file untouched.
    const intptr_t handle = NQ_JSON_Parse(text);
    if (!handle)
        return false;
    const bool written = NQ_JSON_SaveFile(handle, path, true);
    NQ_JSON_Free(handle);
    return written;
}

// A path whose steps are all joined by dots, "items.0.id": a step of digits alone is a position
// in an array, as "items[0].id" writes it.
std::wstring NQ_JSON_PathValue(const std::wstring& text, const std::wstring& path) {
    std::wstring bracketed;
    size_t start = 0;
    // Uses <= so that the last step is handled as well, and an empty path makes one pass and stays
    // empty, which means the root. items.0.id grows to items, then items[0], then items[0].id.
    while (start <= path.size()) {
        size_t end = path.find(L'.', start);
        if (end == std::wstring::npos)
            end = path.size();
        const std::wstring step = path.substr(start, end - start);
        const bool position = !step.empty() && step.find_first_not_of(L"0123456789") == std::wstring::npos;
        if (position)
            bracketed += L"[" + step + L"]";
        else
            bracketed += (bracketed.empty() ? L"" : L".") + step;
        start = end + 1;
    }
    return NQ_JSON_QuickGet(text, bracketed);
}

static NQ_JsonValue NQ_JsonRt_ValueOf(const NQ_Any& any) {
    switch (any.type) {
    case NQ_Any::TypeInt:
        return NQ_JsonRt_Integer(any.intVal);
    case NQ_Any::TypeDouble: {
        NQ_JsonValue value = NQ_JsonRt_Scalar(NQ_JsonValue::Number);
        value.number = any.doubleVal;
        return value;
    }
    case NQ_Any::TypeBool: {
        NQ_JsonValue value = NQ_JsonRt_Scalar(NQ_JsonValue::Bool);
        value.boolean = any.boolVal;
        return value;
    }
    case NQ_Any::TypeString: {
        NQ_JsonValue value = NQ_JsonRt_Scalar(NQ_JsonValue::String);
        value.text = any.strVal;
        return value;
    }
    // Any other type becomes null.
    default:
        return NQ_JsonRt_Scalar(NQ_JsonValue::Null);
    }
}

static NQ_JsonValue NQ_JsonRt_ValueOf(const std::vector<NQ_Any>& items) {
    NQ_JsonValue array = NQ_JsonRt_Scalar(NQ_JsonValue::Array);
    // Each element goes through the overload for a single value, so the order of the list is kept.
    for (const NQ_Any& item : items)
        array.items.push_back(NQ_JsonRt_ValueOf(item));
    return array;
}

// A key given again takes the later value in its first place.
static void NQ_JsonRt_Put(NQ_JsonValue* object, const std::wstring& key, const NQ_JsonValue& value) {
    NQ_JsonValue* existing = NQ_JsonRt_Member(object, key);
    if (existing) {
        *existing = value;
        return;
    }
    object->keys.push_back(key);
    object->items.push_back(value);
}

// Ends the recursion when every key had its value.
static void NQ_JsonRt_AddPairs(NQ_JsonValue*) {}

// A key without a value gets null.
template <typename Key>
static void NQ_JsonRt_AddPairs(NQ_JsonValue* object, const Key& key) {
    NQ_JsonRt_Put(object, NQ_Any(key).toStr(), NQ_JsonValue());
}

template <typename Key, typename Value, typename... Rest>
static void NQ_JsonRt_AddPairs(NQ_JsonValue* object, const Key& key, const Value& value, const Rest&... rest) {
    // Takes two arguments off the front and passes on the rest. An even count ends in the empty
    // overload above, an odd one in the overload for a lone key. Keys go through NQ_Any to become
    // text, so they need not be strings.
    NQ_JsonRt_Put(object, NQ_Any(key).toStr(), NQ_JsonRt_ValueOf(value));
    NQ_JsonRt_AddPairs(object, rest...);
}

// An object of key and value pairs, in the order given; a value may be an array.
template <typename... Rest>
std::wstring NQ_JSON_Object(const std::wstring& key, const Rest&... rest) {
    NQ_JsonValue object = NQ_JsonRt_Scalar(NQ_JsonValue::Object);
    NQ_JsonRt_AddPairs(&object, key, rest...);
    return NQ_JsonRt_Text(object);
}

std::wstring NQ_JSON_GetLastError() {
    std::lock_guard<std::mutex> lock(g_NQ_JsonLock);
    return g_NQ_JsonError;
}
