// The faults a program makes itself: an array index outside the array, an integer divided by
// zero. Each stops the program with a message that names the Narvo line and the exit status 3, in
// place of reading beside the array or the processor's own division trap. Decimal division keeps
// its infinities. The program writer pastes the section below the "NQ_RUNTIME_SECTION" line; this
// comment is not pasted.
// NQ_RUNTIME_SECTION: faults
void NQ_Print(const std::wstring& msg);
long long NQ_ToInt(const NQ_Any& v);
double NQ_ToDouble(const NQ_Any& v);
bool NQ_ToBool(const NQ_Any& v);


// "运行错误：第 N 行：" and the fault, on the program's output; then the program ends.
[[noreturn]] inline void NQ_Fault(int line, const std::wstring& fault) {
    NQ_Print(L"\u8FD0\u884C\u9519\u8BEF\uFF1A\u7B2C " + std::to_wstring(line) + L" \u884C\uFF1A" + fault);
    ExitProcess(3);
}

inline long long NQ_IndexValue(long long index) { return index; }
inline long long NQ_IndexValue(const NQ_Any& index) { return NQ_ToInt(index); }

// "数组下标 I 越界（数组有 N 个元素）"
[[noreturn]] inline void NQ_IndexFault(int line, long long index, size_t size) {
    NQ_Fault(line, L"\u6570\u7EC4\u4E0B\u6807 " + std::to_wstring(index) + L" \u8D8A\u754C\uFF08\u6570\u7EC4\u6709 "
                       + std::to_wstring(size) + L" \u4E2A\u5143\u7D20\uFF09");
}

// The element of an array, checked; any other indexed value (a text, a map) is indexed as it is.
template <typename T, typename I>
T& NQ_At(std::vector<T>& values, const I& index, int line) {
    const long long at = NQ_IndexValue(index);
    if (at < 0 || (unsigned long long)at >= values.size())
        NQ_IndexFault(line, at, values.size());
    return values[(size_t)at];
}

template <typename T, typename I>
const T& NQ_At(const std::vector<T>& values, const I& index, int line) {
    const long long at = NQ_IndexValue(index);
    if (at < 0 || (unsigned long long)at >= values.size())
        NQ_IndexFault(line, at, values.size());
    return values[(size_t)at];
}

template <typename C, typename I>
auto NQ_At(C&& values, const I& index, int) -> decltype(values[index]) {
    return values[index];
}

// A value put into a place of a scalar type (a parameter, a variable, a function's result): an
// array or 遍历 element (NQ_Any) is converted as the place's type says; any other value, and any
// value put into a dynamic place, goes as it is, but for the number or text below. NQ_Plain names
// the type of a place from its decltype.
template <typename T>
using NQ_Plain = typename std::decay<T>::type;

// What operators make of an element with a plain value can be a plain number or text (数[0] + 1 is
// a number); put into a place of the other kind it is converted as the element itself would be.
template <typename T, typename V>
decltype(auto) NQ_As(const V& value) {
    constexpr bool toText = std::is_same<T, std::wstring>::value && std::is_arithmetic<V>::value;
    constexpr bool fromText = std::is_arithmetic<T>::value && std::is_same<V, std::wstring>::value;
    if constexpr (toText || fromText)
        return NQ_As<T>(NQ_Any(value));
    else
        return (value);
}

template <typename T>
T NQ_As(const NQ_Any& value) {
    if constexpr (std::is_same<T, NQ_Any>::value)
        return value;
    else if constexpr (std::is_same<T, std::wstring>::value)
        return value.toStr();
    else if constexpr (std::is_same<T, bool>::value)
        return NQ_ToBool(value);
    else if constexpr (std::is_floating_point<T>::value)
        return (T)NQ_ToDouble(value);
    else
        return (T)NQ_ToInt(value);
}

// Integer division and remainder by zero stop the program ("整数除以零", "整数求余时除数为零").
template <typename A, typename B>
auto NQ_Div(const A& a, const B& b, int line) -> decltype(a / b) {
    if constexpr (std::is_integral<A>::value && std::is_integral<B>::value) {
        if (b == 0)
            NQ_Fault(line, L"\u6574\u6570\u9664\u4EE5\u96F6");
    }
    return a / b;
}

// A remainder with a decimal on either side is the remainder of decimals (7.5 % 2 is 1.5). One
// with a dynamic value follows the value's operators, which divide as it holds a decimal or not
// and give 0 for a zero divisor, as its division does.
template <typename A, typename B>
auto NQ_Rem(const A& a, const B& b, int line) {
    if constexpr (std::is_integral<A>::value && std::is_integral<B>::value) {
        if (b == 0)
            NQ_Fault(line, L"\u6574\u6570\u6C42\u4F59\u65F6\u9664\u6570\u4E3A\u96F6");
        return a % b;
    } else if constexpr (std::is_same<A, NQ_Any>::value || std::is_same<B, NQ_Any>::value) {
        return a % b;
    } else if constexpr (std::is_floating_point<A>::value || std::is_floating_point<B>::value) {
        return std::fmod((double)NQ_As<double>(a), (double)NQ_As<double>(b));
    } else {
        return a % b;
    }
}

// A compound assignment gives its target the result of the operation in the target's own type,
// as a = a + b does: text appends the value's text, a number keeps its kind, a byte array appends
// the other's bytes. Division stops on an integer zero like the operator. The target is evaluated
// once; op is the operator as the line writes it (a = a + b is translated as a += b). Two pairs
// have no such result and stop the program at their line, where the checks could not see the
// types: a number or a truth value given text (joined, the text would be read back as
// a number: 5 += "a" would stay 5, 6 += "7" become 67), and text given anything but +=.
template <typename T>
const wchar_t* NQ_CompoundTargetWord() {
    if constexpr (std::is_same<T, bool>::value)
        return L"\u903B\u8F91";  // 逻辑
    else if constexpr (std::is_floating_point<T>::value)
        return L"\u5C0F\u6570";  // 小数
    else
        return L"\u6574\u6570";  // 整数
}

// A number and a 通用 value added where a number of type T is wanted (整数 k = n + g, k = g + n,
// a parameter or a result of a number type): when the 通用 value holds text, + would join the
// two texts and the place would read the joined text back as a number (6 and "7" would give 67),
// so the program stops at the line, as n = n + g does ("整数不能与文本做「+」运算"). Anywhere
// else (输出, a text place, two 通用 values) + keeps its meaning.
template <typename T, typename A, typename B>
auto NQ_NumberSum(const A& a, const B& b, int line) -> decltype(a + b) {
    constexpr bool anyA = std::is_same<NQ_Plain<A>, NQ_Any>::value;
    constexpr bool anyB = std::is_same<NQ_Plain<B>, NQ_Any>::value;
    constexpr bool numberPlace = std::is_arithmetic<T>::value && !std::is_same<T, bool>::value;
    if constexpr (numberPlace && anyA && std::is_arithmetic<NQ_Plain<B>>::value) {
        if (a.type == NQ_Any::TypeString)
            NQ_Fault(line, std::wstring(NQ_CompoundTargetWord<T>()) + L"\u4E0D\u80FD\u4E0E\u6587\u672C\u505A\u300C+\u300D\u8FD0\u7B97");
    } else if constexpr (numberPlace && anyB && std::is_arithmetic<NQ_Plain<A>>::value) {
        if (b.type == NQ_Any::TypeString)
            NQ_Fault(line, std::wstring(NQ_CompoundTargetWord<T>()) + L"\u4E0D\u80FD\u4E0E\u6587\u672C\u505A\u300C+\u300D\u8FD0\u7B97");
    }
    return a + b;
}

template <typename T, typename V>
void NQ_CompoundCheck(const V& value, const wchar_t* op, int line) {
    if constexpr (std::is_arithmetic<T>::value) {
        bool text = std::is_same<NQ_Plain<V>, std::wstring>::value;
        if constexpr (std::is_same<NQ_Plain<V>, NQ_Any>::value)
            text = value.type == NQ_Any::TypeString;
        // "整数不能与文本做「+=」运算"
        if (text)
            NQ_Fault(line, std::wstring(NQ_CompoundTargetWord<T>()) + L"\u4E0D\u80FD\u4E0E\u6587\u672C\u505A\u300C" + op
                               + L"\u300D\u8FD0\u7B97");
    } else if constexpr (std::is_same<T, std::wstring>::value) {
        // "文本只能用「+=」接上其他值，不能做「-=」运算"
        if (op[0] != L'+')
            NQ_Fault(line, std::wstring(L"\u6587\u672C\u53EA\u80FD\u7528\u300C+=\u300D\u63A5\u4E0A\u5176\u4ED6\u503C\uFF0C"
                                        L"\u4E0D\u80FD\u505A\u300C") + op + L"\u300D\u8FD0\u7B97");
    }
    (void)value;
}

// Whether the operation of a pair NQ_CompoundCheck lets through is written at all: the pairs it
// stops need not compile.
template <typename T, typename V, bool Joins>
constexpr bool NQ_CompoundComputes() {
    constexpr bool numberAndText = std::is_arithmetic<T>::value && std::is_same<NQ_Plain<V>, std::wstring>::value;
    return !numberAndText && (Joins || !std::is_same<T, std::wstring>::value);
}

template <typename T, typename V>
T& NQ_AddAssign(T& target, const V& value, int line, const wchar_t* op = L"+=") {
    NQ_CompoundCheck<T>(value, op, line);
    if constexpr (NQ_CompoundComputes<T, V, true>())
        target = NQ_As<T>(target + value);
    return target;
}

template <typename T, typename V>
T& NQ_SubAssign(T& target, const V& value, int line, const wchar_t* op = L"-=") {
    NQ_CompoundCheck<T>(value, op, line);
    if constexpr (NQ_CompoundComputes<T, V, false>())
        target = NQ_As<T>(target - value);
    return target;
}

template <typename T, typename V>
T& NQ_MulAssign(T& target, const V& value, int line, const wchar_t* op = L"*=") {
    NQ_CompoundCheck<T>(value, op, line);
    if constexpr (NQ_CompoundComputes<T, V, false>())
        target = NQ_As<T>(target * value);
    return target;
}

template <typename T, typename V>
T& NQ_DivAssign(T& target, const V& value, int line, const wchar_t* op = L"/=") {
    NQ_CompoundCheck<T>(value, op, line);
    if constexpr (NQ_CompoundComputes<T, V, false>())
        target = NQ_As<T>(NQ_Div(target, value, line));
    return target;
}
