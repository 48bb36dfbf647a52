// Arrays of generated programs: NQ_Array (a vector of NQ_Any), NQ_Array2D and NQ_Array3D, with
// 0-based indexes. Reads outside an array give a default value instead of failing; writes outside
// are ignored unless a function says otherwise.
// NQ_RUNTIME_SECTION: arrays

template <typename T>
std::wstring NQ_GetAddress(const T& var, bool asHex = true) {
    wchar_t buffer[64];
    if (asHex)
        swprintf(buffer, 64, L"0x%p", (const void*)&var);
    else
        swprintf(buffer, 64, L"%llu", (unsigned long long)(uintptr_t)&var);
    return buffer;
}

// The first element's address (index < 0) or that element's; "0x0" for none.
std::wstring NQ_GetArrayAddress(const NQ_Array& arr, int index = -1) {
    const size_t at = index < 0 ? 0 : (size_t)index;
    if (at >= arr.size())
        return L"0x0";
    wchar_t buffer[64];
    swprintf(buffer, 64, L"0x%p", (const void*)&arr[at]);
    return buffer;
}

intptr_t NQ_GetArrayMemorySize(const NQ_Array& arr) { return (int)(sizeof(NQ_Any) * arr.size() + sizeof(NQ_Array)); }

static bool NQ_Inside(int index, size_t size) { return index >= 0 && (size_t)index < size; }

NQ_Array2D NQ_Create2DArray(int rows, int cols, const NQ_Any& initVal = NQ_Any()) {
    return NQ_Array2D((size_t)std::max(rows, 0), NQ_Array((size_t)std::max(cols, 0), initVal));
}

intptr_t NQ_Get2DRows(const NQ_Array2D& arr) { return (int)arr.size(); }
intptr_t NQ_Get2DCols(const NQ_Array2D& arr) { return arr.empty() ? 0 : (int)arr[0].size(); }

NQ_Any NQ_Get2D(const NQ_Array2D& arr, int row, int col, const NQ_Any& defaultVal = NQ_Any()) {
    if (!NQ_Inside(row, arr.size()) || !NQ_Inside(col, arr[(size_t)row].size()))
        return defaultVal;
    return arr[(size_t)row][(size_t)col];
}

void NQ_Set2D(NQ_Array2D& arr, int row, int col, const NQ_Any& val) {
    if (NQ_Inside(row, arr.size()) && NQ_Inside(col, arr[(size_t)row].size()))
        arr[(size_t)row][(size_t)col] = val;
}

NQ_Array NQ_Get2DRow(const NQ_Array2D& arr, int index) {
    return NQ_Inside(index, arr.size()) ? arr[(size_t)index] : NQ_Array();
}

// The column's elements of the rows long enough to have one.
NQ_Array NQ_Get2DCol(const NQ_Array2D& arr, int index) {
    NQ_Array column;
    for (const NQ_Array& row : arr) {
        if (NQ_Inside(index, row.size()))
            column.push_back(row[(size_t)index]);
    }
    return column;
}

void NQ_Set2DRow(NQ_Array2D& arr, int row, const NQ_Array& vals) {
    if (NQ_Inside(row, arr.size()))
        arr[(size_t)row] = vals;
}

void NQ_Add2DRow(NQ_Array2D& arr, const NQ_Array& row) { arr.push_back(row); }

void NQ_Remove2DRow(NQ_Array2D& arr, int row) {
    if (NQ_Inside(row, arr.size()))
        arr.erase(arr.begin() + row);
}

void NQ_Print2D(const NQ_Array2D& arr) { NQ_Print(arr); }

NQ_Array3D NQ_Create3DArray(int x, int y, int z, const NQ_Any& initVal = NQ_Any()) {
    return NQ_Array3D((size_t)std::max(x, 0), NQ_Create2DArray(y, z, initVal));
}

// The size of dimension 0, 1 or 2, measured at index 0.
intptr_t NQ_Get3DSize(const NQ_Array3D& arr, int dim) {
    if (arr.empty())
        return 0;
    switch (dim) {
    case 0:
        return (int)arr.size();
    case 1:
        return (int)arr[0].size();
    case 2:
        return arr[0].empty() ? 0 : (int)arr[0][0].size();
    default:
        return 0;
    }
}

// All three sizes: [layers, rows, columns].
NQ_Array NQ_Get3DSizes(const NQ_Array3D& arr) {
    return NQ_Array{NQ_Any(NQ_Get3DSize(arr, 0)), NQ_Any(NQ_Get3DSize(arr, 1)), NQ_Any(NQ_Get3DSize(arr, 2))};
}

NQ_Any NQ_Get3D(const NQ_Array3D& arr, int x, int y, int z, const NQ_Any& defaultVal = NQ_Any()) {
    if (!NQ_Inside(x, arr.size()) || !NQ_Inside(y, arr[(size_t)x].size())
        || !NQ_Inside(z, arr[(size_t)x][(size_t)y].size()))
        return defaultVal;
    return arr[(size_t)x][(size_t)y][(size_t)z];
}

void NQ_Set3D(NQ_Array3D& arr, int x, int y, int z, const NQ_Any& val) {
    if (NQ_Inside(x, arr.size()) && NQ_Inside(y, arr[(size_t)x].size())
        && NQ_Inside(z, arr[(size_t)x][(size_t)y].size()))
        arr[(size_t)x][(size_t)y][(size_t)z] = val;
}

intptr_t NQ_ArrayLen(const NQ_Array& arr) { return (int)arr.size(); }
// A two- or three-dimensional array's length is its count of rows (or planes).
intptr_t NQ_ArrayLen(const NQ_Array2D& arr) { return (int)arr.size(); }
intptr_t NQ_ArrayLen(const NQ_Array3D& arr) { return (int)arr.size(); }
intptr_t NQ_ArrayLen(const std::wstring& str) { return (int)str.size(); }
intptr_t NQ_ArrayLen(const NQ_Any& val) { return val.type == NQ_Any::TypeString ? (int)val.strVal.size() : 1; }

// The element; `defaultVal` outside.
NQ_Any NQ_ArrayGet(const NQ_Array& arr, int index, const NQ_Any& defaultVal = NQ_Any()) {
    return NQ_Inside(index, arr.size()) ? arr[(size_t)index] : defaultVal;
}

// A character of a text as a one-character text; empty text outside.
NQ_Any NQ_ArrayGet(const std::wstring& str, int index, const NQ_Any& = NQ_Any()) {
    return NQ_Inside(index, str.size()) ? NQ_Any(str.substr((size_t)index, 1)) : NQ_Any(std::wstring());
}

// A character of a text value; a value that is not text, or an index outside, gives the value.
NQ_Any NQ_ArrayGet(const NQ_Any& val, int index, const NQ_Any& = NQ_Any()) {
    if (val.type != NQ_Any::TypeString || !NQ_Inside(index, val.strVal.size()))
        return val;
    return NQ_Any(val.strVal.substr((size_t)index, 1));
}

// Negative indexes count from the end: -1 is the last element.
static int NQ_FromEnd(int index, size_t size) { return index < 0 ? index + (int)size : index; }

NQ_Any NQ_ArrayGet3(const NQ_Array& arr, int index, const NQ_Any& defaultVal) {
    const int at = NQ_FromEnd(index, arr.size());
    return NQ_Inside(at, arr.size()) ? arr[(size_t)at] : defaultVal;
}

// An index past the end grows the array, filling the gap with empty values.
void NQ_ArraySet(NQ_Array& arr, int index, const NQ_Any& value) {
    const int at = NQ_FromEnd(index, arr.size());
    if (at < 0)
        return;
    if ((size_t)at >= arr.size())
        arr.resize((size_t)at + 1);
    arr[(size_t)at] = value;
}

template <typename... Values>
void NQ_ArrayPush(NQ_Array& arr, const Values&... values) {
    static_assert(sizeof...(Values) >= 1 && sizeof...(Values) <= 10, "one to ten values");
    (arr.push_back(NQ_Any(values)), ...);
}

NQ_Any NQ_ArrayPop(NQ_Array& arr) {
    if (arr.empty())
        return NQ_Any();
    NQ_Any last = arr.back();
    arr.pop_back();
    return last;
}

NQ_Any NQ_ArrayFirst(const NQ_Array& arr, const NQ_Any& defaultVal = NQ_Any()) {
    return arr.empty() ? defaultVal : arr.front();
}

NQ_Any NQ_ArrayLast(const NQ_Array& arr, const NQ_Any& defaultVal = NQ_Any()) {
    return arr.empty() ? defaultVal : arr.back();
}

void NQ_ArrayRemove(NQ_Array& arr, int index, int count = 1) {
    if (!NQ_Inside(index, arr.size()) || count < 1)
        return;
    const size_t end = std::min(arr.size(), (size_t)index + (size_t)count);
    arr.erase(arr.begin() + index, arr.begin() + (std::ptrdiff_t)end);
}

void NQ_ArrayClear(NQ_Array& arr) { arr.clear(); }

void NQ_ArrayInsert(NQ_Array& arr, int index, const NQ_Any& val) {
    if (index >= 0 && (size_t)index <= arr.size())
        arr.insert(arr.begin() + index, val);
}

// The text cut at each delimiter. With maxParts > 0 the rest after maxParts - 1 parts is the last
// part; trimmed parts lose blanks, tabs and line ends at both ends; ignored empty parts (empty
// after trimming) do not count. An empty delimiter cuts nothing: the whole text is the one part.
NQ_Array NQ_StrSplit(const std::wstring& str, const std::wstring& delim = L",", int maxParts = 0,
                     bool trimWhitespace = false, bool ignoreEmpty = false) {
    NQ_Array parts;
    if (str.empty())
        return parts;
    const auto add = [&](const std::wstring& part) {
        const std::wstring text = trimWhitespace ? NQ_Trim(part) : part;
        if (!(ignoreEmpty && text.empty()))
            parts.push_back(NQ_Any(text));
    };
    size_t start = 0;
    if (!delim.empty()) {
        for (size_t pos = str.find(delim); pos != std::wstring::npos; pos = str.find(delim, start)) {
            if (maxParts > 0 && parts.size() + 1 >= (size_t)maxParts)
                break;
            add(str.substr(start, pos - start));
            start = pos + delim.size();
        }
    }
    add(str.substr(start));
    return parts;
}

// Elements that are not text add empty text.
std::wstring NQ_ArrayJoin(const NQ_Array& arr, const std::wstring& delim) {
    std::wstring text;
    for (size_t i = 0; i < arr.size(); ++i)
        text += (i > 0 ? delim : std::wstring()) + arr[i].strVal;
    return text;
}

// Every element as text, numbers and logical values included.
std::wstring NQ_ArrayJoinValues(const NQ_Array& arr, const std::wstring& separator) {
    std::wstring text;
    for (size_t i = 0; i < arr.size(); ++i)
        text += (i > 0 ? separator : std::wstring()) + arr[i].toStr();
    return text;
}

NQ_Array NQ_ArraySlice(const NQ_Array& arr, int start, int length = -1) {
    const size_t from = start < 0 ? 0 : (size_t)start;
    if (from >= arr.size())
        return NQ_Array();
    const size_t end = length < 0 ? arr.size() : std::min(arr.size(), from + (size_t)length);
    return NQ_Array(arr.begin() + (std::ptrdiff_t)from, arr.begin() + (std::ptrdiff_t)end);
}

// The elements from `start` up to `end` (not included); an end below 0 or past the array is the
// array's end.
NQ_Array NQ_ArraySliceTo(const NQ_Array& arr, int start, int end = -1) {
    const int stop = end < 0 || (size_t)end > arr.size() ? (int)arr.size() : end;
    return stop <= start ? NQ_Array() : NQ_ArraySlice(arr, start, stop - std::max(start, 0));
}

NQ_Array NQ_ArrayConcat(const NQ_Array& arr1, const NQ_Array& arr2) {
    NQ_Array joined(arr1);
    joined.insert(joined.end(), arr2.begin(), arr2.end());
    return joined;
}

static bool NQ_SameValue(const NQ_Any& a, const NQ_Any& b) {
    if (a.type == b.type) {
        switch (a.type) {
        case NQ_Any::TypeNone:
            return true;
        case NQ_Any::TypeInt:
            return a.intVal == b.intVal;
        case NQ_Any::TypeDouble:
            return a.doubleVal == b.doubleVal;
        case NQ_Any::TypeString:
            return a.strVal == b.strVal;
        case NQ_Any::TypeBool:
            return a.boolVal == b.boolVal;
        }
    }
    return a.toStr() == b.toStr();
}

// Exact: the same value, or the same text. Fuzzy: either text contains the other.
bool NQ_ArrayContains(const NQ_Array& arr, const NQ_Any& val, bool fuzzy = false) {
    const std::wstring wanted = val.toStr();
    for (const NQ_Any& element : arr) {
        if (!fuzzy && NQ_SameValue(element, val))
            return true;
        const std::wstring text = element.toStr();
        if (fuzzy && (text.find(wanted) != std::wstring::npos || wanted.find(text) != std::wstring::npos))
            return true;
    }
    return false;
}

intptr_t NQ_ArrayFind(const NQ_Array& arr, const NQ_Any& val, int startIndex = 0) {
    const std::wstring wanted = val.toStr();
    for (size_t i = startIndex < 0 ? 0 : (size_t)startIndex; i < arr.size(); ++i) {
        if (arr[i].toStr() == wanted)
            return (int)i;
    }
    return -1;
}

static bool NQ_IsNumber(const NQ_Any& a) { return a.type == NQ_Any::TypeInt || a.type == NQ_Any::TypeDouble; }

// Kinds order first (none, number, text, logical), integers and decimals being one kind, so
// 3, 1.5 and 2 sort as the numbers they are; numbers by value, the rest by text.
static bool NQ_SortsBefore(const NQ_Any& a, const NQ_Any& b) {
    const int kindA = NQ_IsNumber(a) ? NQ_Any::TypeInt : a.type;
    const int kindB = NQ_IsNumber(b) ? NQ_Any::TypeInt : b.type;
    if (kindA != kindB)
        return kindA < kindB;
    if (NQ_IsNumber(a))
        return a.toDouble() < b.toDouble();
    return a.strVal < b.strVal;
}

void NQ_ArraySort(NQ_Array& arr, bool ascending = true) {
    if (ascending)
        std::sort(arr.begin(), arr.end(), NQ_SortsBefore);
    else
        std::sort(arr.begin(), arr.end(), [](const NQ_Any& a, const NQ_Any& b) { return NQ_SortsBefore(b, a); });
}

void NQ_ArrayReverse(NQ_Array& arr) { std::reverse(arr.begin(), arr.end()); }

void NQ_ArrayShuffle(NQ_Array& arr) {
    for (size_t i = arr.size(); i > 1; --i)
        std::swap(arr[i - 1], arr[(size_t)rand() % i]);
}

void NQ_ArraySwap(NQ_Array& arr, int i, int j) {
    const int a = NQ_FromEnd(i, arr.size());
    const int b = NQ_FromEnd(j, arr.size());
    if (NQ_Inside(a, arr.size()) && NQ_Inside(b, arr.size()))
        std::swap(arr[(size_t)a], arr[(size_t)b]);
}

// The first of the elements with the same text stays, in order.
void NQ_ArrayUnique(NQ_Array& arr) {
    NQ_Array kept;
    std::vector<std::wstring> seen;
    for (const NQ_Any& element : arr) {
        const std::wstring text = element.toStr();
        if (std::find(seen.begin(), seen.end(), text) != seen.end())
            continue;
        seen.push_back(text);
        kept.push_back(element);
    }
    arr.swap(kept);
}

NQ_Array NQ_ArrayCopy(const NQ_Array& arr) { return arr; }

// count < 0: every element becomes the value; otherwise the array is count copies of it.
void NQ_ArrayFill(NQ_Array& arr, const NQ_Any& value, int count = -1) {
    if (count < 0)
        std::fill(arr.begin(), arr.end(), value);
    else
        arr.assign((size_t)count, value);
}

intptr_t NQ_ArrayCount(const NQ_Array& arr, const NQ_Any& value) {
    const std::wstring wanted = value.toStr();
    int count = 0;
    for (const NQ_Any& element : arr)
        count += element.toStr() == wanted ? 1 : 0;
    return count;
}

// Over the decimal view (text counts as 0); 0 for an empty array.
double NQ_ArraySum(const NQ_Array& arr) {
    double sum = 0;
    for (const NQ_Any& element : arr)
        sum += element.toDouble();
    return sum;
}

double NQ_ArrayAvg(const NQ_Array& arr) { return arr.empty() ? 0 : NQ_ArraySum(arr) / (double)arr.size(); }

static double NQ_ArrayExtreme(const NQ_Array& arr, bool largest) {
    if (arr.empty())
        return 0;
    double best = arr[0].toDouble();
    for (const NQ_Any& element : arr)
        best = largest ? std::max(best, element.toDouble()) : std::min(best, element.toDouble());
    return best;
}

double NQ_ArrayMax(const NQ_Array& arr) { return NQ_ArrayExtreme(arr, true); }
double NQ_ArrayMin(const NQ_Array& arr) { return NQ_ArrayExtreme(arr, false); }

NQ_Any NQ_ArrayRandom(const NQ_Array& arr) { return arr.empty() ? NQ_Any() : arr[(size_t)rand() % arr.size()]; }
