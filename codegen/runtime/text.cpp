// Text and mathematics of generated programs. Text is std::wstring; positions are 0-based
// character indexes and -1 means "not found". Chinese text in wide literals is written as \x
// escapes, so the generated source stays ASCII.
// NQ_RUNTIME_SECTION: text
#include <cwctype>

static const wchar_t* const kNQ_Blanks = L" \t\r\n";

static std::wstring NQ_LowerCopy(const std::wstring& s) {
    std::wstring lower(s);
    for (wchar_t& c : lower)
        c = (wchar_t)towlower(c);
    return lower;
}

// Where `sub` is first found at or after `from`, compared with or without case.
static size_t NQ_FindText(const std::wstring& s, const std::wstring& sub, size_t from, bool caseSensitive) {
    if (caseSensitive)
        return s.find(sub, from);
    return NQ_LowerCopy(s).find(NQ_LowerCopy(sub), from);
}

intptr_t NQ_StrLen(const std::wstring& s, bool charMode = true) {
    if (charMode)
        return (int)s.size();
    int bytes = 0;
    for (wchar_t c : s)
        bytes += c < 0x80 ? 1 : (c < 0x800 ? 2 : 3);
    return bytes;
}

intptr_t NQ_LengthEx(const std::wstring& s) { return (intptr_t)s.size(); }
intptr_t NQ_LengthEx(const NQ_Array& arr) { return (intptr_t)arr.size(); }
intptr_t NQ_LengthEx(const NQ_Array2D& arr) { return (intptr_t)arr.size(); }
intptr_t NQ_LengthEx(const NQ_Array3D& arr) { return (intptr_t)arr.size(); }
intptr_t NQ_LengthEx(const NQ_ByteArray& bytes) { return (intptr_t)bytes.size(); }
intptr_t NQ_LengthEx(int n) { return (intptr_t)NQ_FormatNumber(L"%d", n).size(); }
intptr_t NQ_LengthEx(long long n) { return (intptr_t)NQ_FormatNumber(L"%lld", n).size(); }
intptr_t NQ_LengthEx(double n) { return (intptr_t)NQ_FormatNumber(L"%.15g", n).size(); }
intptr_t NQ_LengthEx(bool) { return 1; }
// An array or 遍历 element: the length of what it holds, as text.
intptr_t NQ_LengthEx(const NQ_Any& v) { return (intptr_t)v.toStr().size(); }

std::wstring NQ_SubStr(const std::wstring& s, int start, int len = -1) {
    if (start < 0 || (size_t)start >= s.size())
        return std::wstring();
    return len < 0 ? s.substr((size_t)start) : s.substr((size_t)start, (size_t)len);
}

intptr_t NQ_StrFind(const std::wstring& s, const std::wstring& sub, int startPos = 0, bool caseSensitive = true) {
    if (startPos < 0)
        startPos = 0;
    const size_t pos = NQ_FindText(s, sub, (size_t)startPos, caseSensitive);
    return pos == std::wstring::npos ? -1 : (int)pos;
}

intptr_t NQ_StrFindLast(const std::wstring& s, const std::wstring& sub, int startPos = -1) {
    const size_t pos = s.rfind(sub, startPos < 0 ? std::wstring::npos : (size_t)startPos);
    return pos == std::wstring::npos ? -1 : (int)pos;
}

std::vector<NQ_Any> NQ_StrFindAll(const std::wstring& s, const std::wstring& sub) {
    std::vector<NQ_Any> positions;
    if (sub.empty())
        return positions;
    for (size_t pos = s.find(sub); pos != std::wstring::npos; pos = s.find(sub, pos + sub.size()))
        positions.push_back(NQ_Any((int)pos));
    return positions;
}

// Replaced text is not searched again; without case the matches are found in lower-cased copies
// and the input's own text is kept around them.
std::wstring NQ_StrReplace(const std::wstring& s, const std::wstring& from, const std::wstring& to,
                           bool replaceAll = true, bool caseSensitive = true) {
    if (from.empty())
        return s;
    const std::wstring haystack = caseSensitive ? s : NQ_LowerCopy(s);
    const std::wstring needle = caseSensitive ? from : NQ_LowerCopy(from);
    std::wstring result;
    size_t done = 0;
    for (size_t pos = haystack.find(needle); pos != std::wstring::npos; pos = haystack.find(needle, done)) {
        result += s.substr(done, pos - done) + to;
        done = pos + needle.size();
        if (!replaceAll)
            break;
    }
    return result + s.substr(done);
}

std::wstring NQ_StrReplaceFirst(const std::wstring& s, const std::wstring& from, const std::wstring& to) {
    return NQ_StrReplace(s, from, to, false);
}

std::wstring NQ_TrimLeft(const std::wstring& s) {
    const size_t first = s.find_first_not_of(kNQ_Blanks);
    return first == std::wstring::npos ? std::wstring() : s.substr(first);
}

std::wstring NQ_TrimRight(const std::wstring& s) {
    const size_t last = s.find_last_not_of(kNQ_Blanks);
    return last == std::wstring::npos ? std::wstring() : s.substr(0, last + 1);
}

// Mode 0 both ends, 1 the left, 2 the right, 3 every blank, tab and line end.
std::wstring NQ_Trim(const std::wstring& s, int mode) {
    switch (mode) {
    case 1:
        return NQ_TrimLeft(s);
    case 2:
        return NQ_TrimRight(s);
    case 3: {
        std::wstring kept;
        for (wchar_t c : s) {
            if (!wcschr(kNQ_Blanks, c))
                kept += c;
        }
        return kept;
    }
    default:
        return NQ_TrimLeft(NQ_TrimRight(s));
    }
}

std::wstring NQ_Trim(const std::wstring& s) { return NQ_Trim(s, 0); }

std::wstring NQ_ToUpper(const std::wstring& s) {
    std::wstring upper(s);
    for (wchar_t& c : upper)
        c = (wchar_t)towupper(c);
    return upper;
}

std::wstring NQ_ToLower(const std::wstring& s) { return NQ_LowerCopy(s); }

std::wstring NQ_StrLeft(const std::wstring& s, int len) {
    return len <= 0 ? std::wstring() : s.substr(0, (size_t)len);
}

std::wstring NQ_StrRight(const std::wstring& s, int len) {
    if (len <= 0)
        return std::wstring();
    return (size_t)len >= s.size() ? s : s.substr(s.size() - (size_t)len);
}

bool NQ_StrContains(const std::wstring& s, const std::wstring& sub, bool caseSensitive = true) {
    return NQ_FindText(s, sub, 0, caseSensitive) != std::wstring::npos;
}

bool NQ_StrStartsWith(const std::wstring& s, const std::wstring& sub, bool caseSensitive = true) {
    if (sub.size() > s.size())
        return false;
    const std::wstring head = s.substr(0, sub.size());
    return caseSensitive ? head == sub : NQ_LowerCopy(head) == NQ_LowerCopy(sub);
}

bool NQ_StrEndsWith(const std::wstring& s, const std::wstring& sub, bool caseSensitive = true) {
    if (sub.size() > s.size())
        return false;
    const std::wstring tail = s.substr(s.size() - sub.size());
    return caseSensitive ? tail == sub : NQ_LowerCopy(tail) == NQ_LowerCopy(sub);
}

std::wstring NQ_StrRepeat(const std::wstring& s, int count) {
    std::wstring result;
    for (int i = 0; i < count; ++i)
        result += s;
    return result;
}

// padCount copies of the fill text's first character (a blank when it is empty) go on the left,
// or on the right when leftPad is false: 文本填充("7", 2, "0") is 007.
std::wstring NQ_StrPad(const std::wstring& s, int padCount, const std::wstring& padChar = L" ", bool leftPad = true) {
    if (padCount <= 0)
        return s;
    const std::wstring pad((size_t)padCount, padChar.empty() ? L' ' : padChar[0]);
    return leftPad ? pad + s : s + pad;
}

std::wstring NQ_StrReverse(const std::wstring& s) { return std::wstring(s.rbegin(), s.rend()); }

std::wstring NQ_StrChar(const std::wstring& s, int pos) {
    if (pos < 0 || (size_t)pos >= s.size())
        return std::wstring();
    return std::wstring(1, s[(size_t)pos]);
}

intptr_t NQ_CharCode(const std::wstring& s) { return s.empty() ? 0 : (int)s[0]; }

// Code points beyond the basic plane become a surrogate pair.
std::wstring NQ_CodeToChar(int code) {
    if (code <= 0 || code > 0x10FFFF)
        return std::wstring();
    if (code < 0x10000)
        return std::wstring(1, (wchar_t)code);
    code -= 0x10000;
    std::wstring pair;
    pair += (wchar_t)(0xD800 + (code >> 10));
    pair += (wchar_t)(0xDC00 + (code & 0x3FF));
    return pair;
}

intptr_t NQ_StrCount(const std::wstring& s, const std::wstring& sub, bool caseSensitive = true) {
    if (sub.empty())
        return 0;
    int count = 0;
    for (size_t pos = NQ_FindText(s, sub, 0, caseSensitive); pos != std::wstring::npos;
         pos = NQ_FindText(s, sub, pos + sub.size(), caseSensitive))
        ++count;
    return count;
}

// Every text between a left marker and the next right marker, scanning on after each right one.
std::vector<NQ_Any> NQ_StrMidT(const std::wstring& s, const std::wstring& left, const std::wstring& right,
                               bool caseSensitive = true) {
    std::vector<NQ_Any> parts;
    size_t from = 0;
    while (true) {
        const size_t open = NQ_FindText(s, left, from, caseSensitive);
        if (open == std::wstring::npos)
            break;
        const size_t start = open + left.size();
        const size_t close = NQ_FindText(s, right, start, caseSensitive);
        if (close == std::wstring::npos)
            break;
        parts.push_back(NQ_Any(s.substr(start, close - start)));
        from = close + right.size();
        if (left.empty() && right.empty())
            break;
    }
    return parts;
}

std::wstring NQ_StrLeftT(const std::wstring& s, const std::wstring& delim, bool caseSensitive = true) {
    const size_t pos = NQ_FindText(s, delim, 0, caseSensitive);
    return pos == std::wstring::npos ? s : s.substr(0, pos);
}

std::wstring NQ_StrRightT(const std::wstring& s, const std::wstring& delim, bool caseSensitive = true) {
    const size_t pos = NQ_FindText(s, delim, 0, caseSensitive);
    return pos == std::wstring::npos ? std::wstring() : s.substr(pos + delim.size());
}

intptr_t NQ_StrCompare(const std::wstring& s1, const std::wstring& s2, bool caseSensitive = true) {
    const int order = caseSensitive ? s1.compare(s2) : NQ_LowerCopy(s1).compare(NQ_LowerCopy(s2));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// An optional sign, then digits and at most one point, at least one character after the sign.
bool NQ_IsNumeric(const std::wstring& s) {
    size_t i = (!s.empty() && (s[0] == L'+' || s[0] == L'-')) ? 1 : 0;
    if (i >= s.size())
        return false;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (s[i] == L'.') {
            if (point)
                return false;
            point = true;
        } else if (s[i] < L'0' || s[i] > L'9') {
            return false;
        }
    }
    return true;
}

std::wstring NQ_StrInsert(const std::wstring& s, int pos, const std::wstring& text) {
    const size_t at = pos < 0 ? 0 : std::min((size_t)pos, s.size());
    return s.substr(0, at) + text + s.substr(at);
}

// Removing past the end removes to the end.
std::wstring NQ_StrDelete(const std::wstring& s, int pos, int len = 1) {
    if (pos < 0 || (size_t)pos >= s.size() || len <= 0)
        return s;
    std::wstring result(s);
    result.erase((size_t)pos, (size_t)len);
    return result;
}

// One character in the other case, for any letter: the C library's towupper and towlower change
// only a to z in the C locale a program runs in, so the invariant locale's table maps the case.
static wchar_t NQ_CaseOf(wchar_t c, DWORD mapping) {
    wchar_t mapped = c;
    return LCMapStringW(LOCALE_INVARIANT, mapping, &c, 1, &mapped, 1) == 1 ? mapped : c;
}

// The first character upper-cased, the rest unchanged.
std::wstring NQ_StrCapitalize(const std::wstring& s) {
    std::wstring result(s);
    if (!result.empty())
        result[0] = NQ_CaseOf(result[0], LCMAP_UPPERCASE);
    return result;
}

// The first character of every word upper-cased, words separated by white space; the other
// characters are lower-cased for a title (标题格式) and kept for 单词首大写.
static std::wstring NQ_CapitalizeWords(const std::wstring& s, bool lowerRest) {
    std::wstring result(s);
    bool wordStart = true;
    for (wchar_t& c : result) {
        if (iswspace(c)) {
            wordStart = true;
            continue;
        }
        if (wordStart)
            c = NQ_CaseOf(c, LCMAP_UPPERCASE);
        else if (lowerRest)
            c = NQ_CaseOf(c, LCMAP_LOWERCASE);
        wordStart = false;
    }
    return result;
}

std::wstring NQ_StrCapitalizeWords(const std::wstring& s) { return NQ_CapitalizeWords(s, false); }
std::wstring NQ_StrTitle(const std::wstring& s) { return NQ_CapitalizeWords(s, true); }

// White space only counts as empty.
bool NQ_StrIsEmpty(const std::wstring& s) {
    for (wchar_t c : s) {
        if (!iswspace(c))
            return false;
    }
    return true;
}

// Each %s, %d or %f takes the next of the five values; %% is one percent sign; any other %
// sequence, and every placeholder after the fifth value, stays as written.
std::wstring NQ_StrFormat(const std::wstring& fmt, const NQ_Any& a1 = NQ_Any(), const NQ_Any& a2 = NQ_Any(),
                          const NQ_Any& a3 = NQ_Any(), const NQ_Any& a4 = NQ_Any(), const NQ_Any& a5 = NQ_Any()) {
    const NQ_Any* values[] = {&a1, &a2, &a3, &a4, &a5};
    size_t next = 0;
    std::wstring result;
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != L'%' || i + 1 >= fmt.size()) {
            result += fmt[i];
            continue;
        }
        const wchar_t kind = fmt[i + 1];
        if (kind == L'%') {
            result += L'%';
            ++i;
        } else if ((kind == L's' || kind == L'd' || kind == L'f') && next < 5) {
            result += values[next++]->toStr();
            ++i;
        } else {
            result += fmt[i];
        }
    }
    return result;
}

// NQ_RUNTIME_SECTION: mathematics

const double NQ_PI = 3.14159265358979323846;
const double NQ_E = 2.71828182845904523536;

// An empty range (max below min) gives min.
intptr_t NQ_Random(int min, int max) {
    if (max < min)
        return min;
    return (int)(min + rand() % ((long long)max - min + 1));
}

intptr_t NQ_Random(int max) { return NQ_Random(0, max); }

// Narvo integers are int or long long by target; the integer forms keep the arguments' type and
// any decimal (or 通用 value) computes in double.
static double NQ_MathDouble(double n) { return n; }
static double NQ_MathDouble(const NQ_Any& v) { return NQ_ToDouble(v); }

template <typename T>
auto NQ_Abs(T n) {
    if constexpr (std::is_integral<T>::value)
        return n < 0 ? -n : n;
    else
        return std::fabs(NQ_MathDouble(n));
}

template <typename A, typename B>
auto NQ_Max(A a, B b) {
    if constexpr (std::is_integral<A>::value && std::is_integral<B>::value)
        return a > b ? (typename std::common_type<A, B>::type)a : (typename std::common_type<A, B>::type)b;
    else
        return std::max(NQ_MathDouble(a), NQ_MathDouble(b));
}

template <typename A, typename B>
auto NQ_Min(A a, B b) {
    if constexpr (std::is_integral<A>::value && std::is_integral<B>::value)
        return a < b ? (typename std::common_type<A, B>::type)a : (typename std::common_type<A, B>::type)b;
    else
        return std::min(NQ_MathDouble(a), NQ_MathDouble(b));
}

// Three or more values fold pairwise, so the result is an integer only when every value is one.
template <typename A, typename B, typename C, typename... Rest>
auto NQ_Max(A a, B b, C c, Rest... rest) {
    return NQ_Max(NQ_Max(a, b), c, rest...);
}

template <typename A, typename B, typename C, typename... Rest>
auto NQ_Min(A a, B b, C c, Rest... rest) {
    return NQ_Min(NQ_Min(a, b), c, rest...);
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
intptr_t NQ_Round(double n) { return (intptr_t)NQ_RoundHalfAway(n); }
intptr_t NQ_Floor(double n) { return (intptr_t)std::floor(n); }
intptr_t NQ_Ceil(double n) { return (intptr_t)std::ceil(n); }

// A zero divisor gives 0 (and so does the one overflowing quotient, INT_MIN by -1).
intptr_t NQ_Mod(int a, int b) { return (b == 0 || b == -1) ? 0 : a % b; }

double NQ_Pow(double base, double exponent) { return std::pow(base, exponent); }
double NQ_Sqrt(double n) { return std::sqrt(n); }
double NQ_Log(double n) { return std::log(n); }
double NQ_Log10(double n) { return std::log10(n); }
double NQ_Sin(double n) { return std::sin(n); }
double NQ_Cos(double n) { return std::cos(n); }
double NQ_Tan(double n) { return std::tan(n); }
double NQ_Asin(double n) { return std::asin(n); }
double NQ_Acos(double n) { return std::acos(n); }
double NQ_Atan(double n) { return std::atan(n); }

intptr_t NQ_BitAnd(int a, int b) { return a & b; }
intptr_t NQ_BitOr(int a, int b) { return a | b; }
intptr_t NQ_BitXor(int a, int b) { return a ^ b; }
intptr_t NQ_BitNot(int a) { return ~a; }
intptr_t NQ_BitShl(int a, int bits) { return (int)((unsigned int)a << (bits & 31)); }
intptr_t NQ_BitShr(int a, int bits) { return a >> (bits & 31); }

// Decimals 0 to 15, halves away from zero.
double NQ_RoundTo(double value, int decimals) {
    return NQ_RoundDecimals(value, std::max(0, std::min(decimals, 15)));
}

// The population variance: the mean of the squares minus the square of the mean, over the
// integer view of integers and the decimal view of everything else.
static double NQ_VarianceOf(const NQ_Array& arr) {
    if (arr.empty())
        return 0;
    double sum = 0;
    double squares = 0;
    for (const NQ_Any& value : arr) {
        const double n = value.type == NQ_Any::TypeInt ? (double)value.intVal : value.doubleVal;
        sum += n;
        squares += n * n;
    }
    const double mean = sum / (double)arr.size();
    return squares / (double)arr.size() - mean * mean;
}

double NQ_Variance(const NQ_Array& arr, int decimals = -1) {
    const double variance = NQ_VarianceOf(arr);
    return decimals >= 0 ? NQ_RoundTo(variance, decimals) : variance;
}

double NQ_StdDev(const NQ_Array& arr, int decimals = -1) {
    const double deviation = std::sqrt(std::max(0.0, NQ_VarianceOf(arr)));
    return decimals >= 0 ? NQ_RoundTo(deviation, decimals) : deviation;
}

void NQ_Show(HWND hwnd) { ShowWindow(hwnd, SW_SHOW); }
void NQ_Hide(HWND hwnd) { ShowWindow(hwnd, SW_HIDE); }
void NQ_Enable(HWND hwnd) { EnableWindow(hwnd, TRUE); }
void NQ_Disable(HWND hwnd) { EnableWindow(hwnd, FALSE); }
