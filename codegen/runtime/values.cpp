// The foundation of every generated program: the dynamic value NQ_Any, the byte buffer
// NQ_ByteArray, the operators that let translated expressions mix numbers, text and dynamic
// values, the text conversions, the output behind the print command, and GDI+ image loading.
// Text is std::wstring throughout; the words for true and false are 真 and 假.
//
// The program writer pastes each section below a "NQ_RUNTIME_SECTION" line into its place in the
// program (images after the preamble, values after them, output and conversions among the
// runtime sections); this comment is not pasted.
// NQ_RUNTIME_SECTION: images

// GDI+ is started on first use, so image loading works in programs that never started it.
void NQ_InitGdiPlus() {
    if (g_gdiplusToken != 0)
        return;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&g_gdiplusToken, &input, NULL);
}

void NQ_ShutdownGdiPlus() {
    if (g_gdiplusToken != 0) {
        Gdiplus::GdiplusShutdown(g_gdiplusToken);
        g_gdiplusToken = 0;
    }
}

// Transparent parts of the image take the colour of a dialog background.
HBITMAP NQ_LoadImageToBitmap(const std::wstring& path) {
    NQ_InitGdiPlus();
    Gdiplus::Bitmap* image = Gdiplus::Bitmap::FromFile(path.c_str());
    if (image == NULL)
        return NULL;
    HBITMAP result = NULL;
    if (image->GetLastStatus() != Gdiplus::Ok || image->GetHBITMAP(Gdiplus::Color(255, 240, 240, 240), &result) != Gdiplus::Ok)
        result = NULL;
    delete image;
    return result;
}

// The image scaled to fit a box 4 pixels smaller than width by height (the whole size when that
// leaves nothing), centred on an opaque dialog-coloured bitmap of width by height.
HBITMAP NQ_LoadImageToBitmapScaled(const std::wstring& path, int width, int height) {
    if (width <= 0 || height <= 0)
        return NULL;
    NQ_InitGdiPlus();
    Gdiplus::Bitmap* image = Gdiplus::Bitmap::FromFile(path.c_str());
    if (image == NULL)
        return NULL;
    if (image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0 || image->GetHeight() == 0) {
        delete image;
        return NULL;
    }
    int boxWidth = width - 4;
    int boxHeight = height - 4;
    if (boxWidth <= 0 || boxHeight <= 0) {
        boxWidth = width;
        boxHeight = height;
    }
    const double imageWidth = (double)image->GetWidth();
    const double imageHeight = (double)image->GetHeight();
    const double scale = std::min(boxWidth / imageWidth, boxHeight / imageHeight);
    const int scaledWidth = std::max(1, (int)(imageWidth * scale));
    const int scaledHeight = std::max(1, (int)(imageHeight * scale));

    HBITMAP result = NULL;
    Gdiplus::Bitmap canvas(width, height, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics graphics(&canvas);
        graphics.Clear(Gdiplus::Color(255, 240, 240, 240));
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        graphics.DrawImage(image, (width - scaledWidth) / 2, (height - scaledHeight) / 2, scaledWidth, scaledHeight);
    }
    if (canvas.GetHBITMAP(Gdiplus::Color(255, 240, 240, 240), &result) != Gdiplus::Ok)
        result = NULL;
    delete image;
    return result;
}

// NQ_RUNTIME_SECTION: values

// One number as text in a printf format; wide text would take %ls, never %s.
template <typename T>
static std::wstring NQ_FormatNumber(const wchar_t* format, T value) {
    wchar_t buffer[80];
    swprintf(buffer, 80, format, value);
    return buffer;
}

// The dynamic value: a type tag and one view per type, kept consistent by the constructors. The
// integer holds 64 bits, so Narvo integers keep their value in arrays and 通用 values. There is
// a constructor for every integer type a Win32 program meets (DWORD, size_t, LONG ...), so none
// of them is ambiguous.
struct NQ_Any {
    enum Type { TypeNone, TypeInt, TypeDouble, TypeString, TypeBool };
    Type type;
    long long intVal;
    double doubleVal;
    std::wstring strVal;
    bool boolVal;

    NQ_Any() : type(TypeNone), intVal(0), doubleVal(0), boolVal(false) {}
    NQ_Any(long long v) : type(TypeInt), intVal(v), doubleVal((double)v), boolVal(v != 0) {}
    NQ_Any(int v) : NQ_Any((long long)v) {}
    NQ_Any(long v) : NQ_Any((long long)v) {}
    NQ_Any(unsigned int v) : NQ_Any((long long)v) {}
    NQ_Any(unsigned long v) : NQ_Any((long long)v) {}
    NQ_Any(unsigned long long v) : NQ_Any((long long)v) {}
    NQ_Any(double v) : type(TypeDouble), intVal((long long)v), doubleVal(v), boolVal(v != 0) {}
    NQ_Any(const std::wstring& v) : type(TypeString), intVal(0), doubleVal(0), strVal(v), boolVal(!v.empty()) {}
    NQ_Any(const wchar_t* v)
        : type(TypeString), intVal(0), doubleVal(0), strVal(v ? v : L""), boolVal(v != NULL && v[0] != 0) {}
    NQ_Any(bool v) : type(TypeBool), intVal(v ? 1 : 0), doubleVal(v ? 1.0 : 0.0), boolVal(v) {}

    // A text is true when it says 真 or true (any case) or holds a number other than 0 (到逻辑).
    static bool textTruth(const std::wstring& s) {
        const size_t first = s.find_first_not_of(L" \t\r\n");
        if (first == std::wstring::npos)
            return false;
        const std::wstring text = s.substr(first, s.find_last_not_of(L" \t\r\n") - first + 1);
        if (text == L"\u771F" || _wcsicmp(text.c_str(), L"true") == 0)
            return true;
        return _wtof(text.c_str()) != 0.0;
    }
    // A condition on an element (如果 (数[0]), 非 数[1]) reads it as 到逻辑 would; explicit, so that
    // no call chooses an overload through it.
    explicit operator bool() const { return type == TypeString ? textTruth(strVal) : boolVal; }

    long long toInt() const { return intVal; }
    double toDouble() const { return doubleVal; }
    std::wstring toStr() const {
        switch (type) {
        case TypeInt:
            return NQ_FormatNumber(L"%lld", intVal);
        case TypeDouble:
            return NQ_FormatNumber(L"%.15g", doubleVal);
        case TypeString:
            return strVal;
        case TypeBool:
            return boolVal ? L"\x771f" : L"\x5047";
        default:
            return std::wstring();
        }
    }

    // Text on either side concatenates; a decimal on either side computes in decimals; otherwise
    // in integers, where division by zero gives 0. The operators are const members, so a value
    // combined with a plain number takes the free operators below without ambiguity.
    NQ_Any operator+(const NQ_Any& other) const {
        if (type == TypeString || other.type == TypeString)
            return NQ_Any(toStr() + other.toStr());
        if (type == TypeDouble || other.type == TypeDouble)
            return NQ_Any(doubleVal + other.doubleVal);
        return NQ_Any(intVal + other.intVal);
    }
    NQ_Any operator-(const NQ_Any& other) const {
        if (type == TypeDouble || other.type == TypeDouble)
            return NQ_Any(doubleVal - other.doubleVal);
        return NQ_Any(intVal - other.intVal);
    }
    NQ_Any operator*(const NQ_Any& other) const {
        if (type == TypeDouble || other.type == TypeDouble)
            return NQ_Any(doubleVal * other.doubleVal);
        return NQ_Any(intVal * other.intVal);
    }
    NQ_Any operator/(const NQ_Any& other) const {
        if (type == TypeDouble || other.type == TypeDouble)
            return NQ_Any(doubleVal / other.doubleVal);
        if (other.intVal == 0)
            return NQ_Any(0);
        return NQ_Any(intVal / other.intVal);
    }
    // The remainder follows the division: of decimals when either side holds one (7.5 % 2 is
    // 1.5, as for a typed decimal), else of integers; a zero divisor gives 0 in both kinds.
    NQ_Any operator%(const NQ_Any& other) const {
        if (type == TypeDouble || other.type == TypeDouble)
            return NQ_Any(other.doubleVal == 0.0 ? 0.0 : std::fmod(doubleVal, other.doubleVal));
        if (other.intVal == 0)
            return NQ_Any(0);
        return NQ_Any(intVal % other.intVal);
    }
    NQ_Any operator-() const {
        if (type == TypeDouble)
            return NQ_Any(-doubleVal);
        return NQ_Any(-toInt());
    }
    // An element changed in place (数[0] += 1, 数[0]++) follows the operators above.
    NQ_Any& operator+=(const NQ_Any& other) { return *this = *this + other; }
    NQ_Any& operator-=(const NQ_Any& other) { return *this = *this - other; }
    NQ_Any& operator*=(const NQ_Any& other) { return *this = *this * other; }
    NQ_Any& operator/=(const NQ_Any& other) { return *this = *this / other; }
    NQ_Any& operator%=(const NQ_Any& other) { return *this = *this % other; }
    NQ_Any& operator++() { return *this += NQ_Any(1); }
    NQ_Any& operator--() { return *this -= NQ_Any(1); }
    NQ_Any operator++(int) {
        const NQ_Any before = *this;
        *this += NQ_Any(1);
        return before;
    }
    NQ_Any operator--(int) {
        const NQ_Any before = *this;
        *this -= NQ_Any(1);
        return before;
    }
};

struct NQ_ByteArray {
    std::vector<unsigned char> data;

    NQ_ByteArray() {}
    NQ_ByteArray(const std::vector<unsigned char>& bytes) : data(bytes) {}
    NQ_ByteArray(const unsigned char* bytes, size_t length) : data(bytes, bytes + length) {}
    explicit NQ_ByteArray(size_t length) : data(length, 0) {}

    size_t size() const { return data.size(); }
    unsigned char* ptr() { return data.empty() ? NULL : &data[0]; }
    const unsigned char* ptr() const { return data.empty() ? NULL : &data[0]; }
    unsigned char& operator[](size_t index) { return data[index]; }
    const unsigned char& operator[](size_t index) const { return data[index]; }
    void append(const NQ_ByteArray& other) { data.insert(data.end(), other.data.begin(), other.data.end()); }
    void append(unsigned char byte) { data.push_back(byte); }
    void clear() { data.clear(); }
    void resize(size_t length) { data.resize(length); }
    bool empty() const { return data.empty(); }
    bool operator==(const NQ_ByteArray& other) const { return data == other.data; }
    bool operator!=(const NQ_ByteArray& other) const { return data != other.data; }
    NQ_ByteArray operator+(const NQ_ByteArray& other) const {
        NQ_ByteArray result(*this);
        result.append(other);
        return result;
    }
};

// 15 significant digits: 0.1 + 0.2 prints as 0.3 and 3.14 as 3.14.
static std::wstring NQ_FormatDouble(double n) { return NQ_FormatNumber(L"%.15g", n); }

std::wstring NQ_Str(const std::wstring& s) { return s; }
std::wstring NQ_Str(const wchar_t* s) { return s ? std::wstring(s) : std::wstring(); }
std::wstring NQ_Str(int n) { return NQ_FormatNumber(L"%d", n); }
std::wstring NQ_Str(long long n) { return NQ_FormatNumber(L"%lld", n); }
std::wstring NQ_Str(double n) { return NQ_FormatDouble(n); }
std::wstring NQ_Str(float n) { return NQ_FormatNumber(L"%.9g", (double)n); }
std::wstring NQ_Str(bool b) { return b ? L"\x771f" : L"\x5047"; }
std::wstring NQ_Str(const NQ_Any& v) { return v.toStr(); }
std::wstring NQ_AnyToString(const NQ_Any& v) { return v.toStr(); }

// A whole number with a dynamic value computes as the value's own kind says: in decimals when the
// value holds a decimal (数[0] * 2 of 2.5 is 5), else in integers. Division by zero gives 0 in
// both kinds, as it does for a decimal with a dynamic value below. The result is a dynamic value
// again, which a typed place converts (NQ_As). Narvo integers are intptr_t, so the forms exist for
// int and for long long.
static NQ_Any NQ_AnyQuotient(const NQ_Any& a, const NQ_Any& b) {
    if ((a.type == NQ_Any::TypeDouble || b.type == NQ_Any::TypeDouble) && b.doubleVal == 0.0)
        return NQ_Any(0.0);
    return a / b;
}
NQ_Any operator+(int a, const NQ_Any& b) { return NQ_Any(a) + b; }
NQ_Any operator-(int a, const NQ_Any& b) { return NQ_Any(a) - b; }
NQ_Any operator*(int a, const NQ_Any& b) { return NQ_Any(a) * b; }
NQ_Any operator/(int a, const NQ_Any& b) { return NQ_AnyQuotient(NQ_Any(a), b); }
NQ_Any operator+(const NQ_Any& a, int b) { return a + NQ_Any(b); }
NQ_Any operator-(const NQ_Any& a, int b) { return a - NQ_Any(b); }
NQ_Any operator*(const NQ_Any& a, int b) { return a * NQ_Any(b); }
NQ_Any operator/(const NQ_Any& a, int b) { return NQ_AnyQuotient(a, NQ_Any(b)); }
NQ_Any operator+(long long a, const NQ_Any& b) { return NQ_Any(a) + b; }
NQ_Any operator-(long long a, const NQ_Any& b) { return NQ_Any(a) - b; }
NQ_Any operator*(long long a, const NQ_Any& b) { return NQ_Any(a) * b; }
NQ_Any operator/(long long a, const NQ_Any& b) { return NQ_AnyQuotient(NQ_Any(a), b); }
NQ_Any operator+(const NQ_Any& a, long long b) { return a + NQ_Any(b); }
NQ_Any operator-(const NQ_Any& a, long long b) { return a - NQ_Any(b); }
NQ_Any operator*(const NQ_Any& a, long long b) { return a * NQ_Any(b); }
NQ_Any operator/(const NQ_Any& a, long long b) { return NQ_AnyQuotient(a, NQ_Any(b)); }
// A truth value joined to a value holding text reads 真 or 假, as the member + gives it; with a
// number it counts as 1 or 0.
NQ_Any operator+(bool a, const NQ_Any& b) { return NQ_Any(a) + b; }
NQ_Any operator+(const NQ_Any& a, bool b) { return a + NQ_Any(b); }
// The remainder follows the dynamic value's kind too (数[0] % 2 of 2.5 is 0.5).
NQ_Any operator%(int a, const NQ_Any& b) { return NQ_Any(a) % b; }
NQ_Any operator%(const NQ_Any& a, int b) { return a % NQ_Any(b); }
NQ_Any operator%(long long a, const NQ_Any& b) { return NQ_Any(a) % b; }
NQ_Any operator%(const NQ_Any& a, long long b) { return a % NQ_Any(b); }
// A decimal with a dynamic value computes in decimals; division by zero gives 0. Adding joins
// text when the value holds text, as + of a decimal and text does (通用 "a" + 2.5 is "a2.5"), so
// its result is a dynamic value, as for a whole number.
NQ_Any operator+(double a, const NQ_Any& b) { return NQ_Any(a) + b; }
double operator-(double a, const NQ_Any& b) { return a - b.toDouble(); }
double operator*(double a, const NQ_Any& b) { return a * b.toDouble(); }
double operator/(double a, const NQ_Any& b) { return b.toDouble() == 0.0 ? 0 : a / b.toDouble(); }
NQ_Any operator+(const NQ_Any& a, double b) { return a + NQ_Any(b); }
double operator-(const NQ_Any& a, double b) { return a.toDouble() - b; }
double operator*(const NQ_Any& a, double b) { return a.toDouble() * b; }
double operator/(const NQ_Any& a, double b) { return b == 0.0 ? 0 : a.toDouble() / b; }
double operator%(double a, const NQ_Any& b) { return b.toDouble() == 0.0 ? 0 : std::fmod(a, b.toDouble()); }
double operator%(const NQ_Any& a, double b) { return b == 0.0 ? 0 : std::fmod(a.toDouble(), b); }

// Comparisons of dynamic values; a plain number or text on one side becomes a dynamic value by
// the constructors. When either side is text the two texts compare (as + joins them); else
// decimals when either side is one, else integers. Without these, a condition on an array
// element would not build.
int NQ_AnyCompare(const NQ_Any& a, const NQ_Any& b) {
    if (a.type == NQ_Any::TypeString || b.type == NQ_Any::TypeString) {
        const int order = a.toStr().compare(b.toStr());
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    if (a.type == NQ_Any::TypeDouble || b.type == NQ_Any::TypeDouble)
        return a.doubleVal < b.doubleVal ? -1 : (a.doubleVal > b.doubleVal ? 1 : 0);
    return a.intVal < b.intVal ? -1 : (a.intVal > b.intVal ? 1 : 0);
}
bool operator==(const NQ_Any& a, const NQ_Any& b) { return NQ_AnyCompare(a, b) == 0; }
bool operator!=(const NQ_Any& a, const NQ_Any& b) { return NQ_AnyCompare(a, b) != 0; }
bool operator<(const NQ_Any& a, const NQ_Any& b) { return NQ_AnyCompare(a, b) < 0; }
bool operator<=(const NQ_Any& a, const NQ_Any& b) { return NQ_AnyCompare(a, b) <= 0; }
bool operator>(const NQ_Any& a, const NQ_Any& b) { return NQ_AnyCompare(a, b) > 0; }
bool operator>=(const NQ_Any& a, const NQ_Any& b) { return NQ_AnyCompare(a, b) >= 0; }

std::wstring operator+(const std::wstring& a, const NQ_Any& b) { return a + b.toStr(); }
std::wstring operator+(const NQ_Any& a, const std::wstring& b) { return a.toStr() + b; }
std::wstring operator+(const std::wstring& a, int b) { return a + NQ_Str(b); }
std::wstring operator+(int a, const std::wstring& b) { return NQ_Str(a) + b; }
std::wstring operator+(const std::wstring& a, long long b) { return a + NQ_Str(b); }
std::wstring operator+(long long a, const std::wstring& b) { return NQ_Str(a) + b; }
std::wstring operator+(const std::wstring& a, double b) { return a + NQ_Str(b); }
std::wstring operator+(double a, const std::wstring& b) { return NQ_Str(a) + b; }
// A truth value joined to text reads 真 or 假, as 输出 and 到文本 write it, not 1 or 0.
std::wstring operator+(const std::wstring& a, bool b) { return a + NQ_Str(b); }
std::wstring operator+(bool a, const std::wstring& b) { return NQ_Str(a) + b; }
std::wstring& operator+=(std::wstring& a, bool b) { return a += NQ_Str(b); }

// NQ_RUNTIME_SECTION: output

static bool g_outputInitialized = false;

// Output is UTF-8 once per process, for consoles that show it.
void NQ_InitOutput() {
    if (g_outputInitialized)
        return;
    g_outputInitialized = true;
    SetConsoleOutputCP(CP_UTF8);
}

// One line on standard output: UTF-16 to a console, UTF-8 to a pipe or a file (which is how the
// development environment captures a running program), the debugger output without either.
void NQ_Print(const std::wstring& msg) {
    static bool ready = false;
    static HANDLE out = NULL;
    if (!ready) {
        NQ_InitOutput();
        out = GetStdHandle(STD_OUTPUT_HANDLE);
        ready = true;
    }
    const std::wstring line = msg + L"\r\n";
    if (out == NULL || out == INVALID_HANDLE_VALUE) {
        OutputDebugStringW(line.c_str());
        return;
    }
    DWORD written = 0;
    DWORD mode = 0;
    // A character device that is no console (NUL) takes bytes like a file.
    if (GetFileType(out) == FILE_TYPE_CHAR && GetConsoleMode(out, &mode)
        && WriteConsoleW(out, line.c_str(), (DWORD)line.size(), &written, NULL))
        return;
    const int length = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), (int)line.size(), NULL, 0, NULL, NULL);
    if (length <= 0)
        return;
    std::string bytes((size_t)length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), (int)line.size(), &bytes[0], length, NULL, NULL);
    WriteFile(out, bytes.data(), (DWORD)bytes.size(), &written, NULL);
}

void NQ_Print(const std::string& msg) {
    if (msg.empty()) {
        NQ_Print(std::wstring());
        return;
    }
    const int length = MultiByteToWideChar(CP_UTF8, 0, msg.data(), (int)msg.size(), NULL, 0);
    std::wstring text((size_t)(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, msg.data(), (int)msg.size(), &text[0], length);
    NQ_Print(text);
}

void NQ_Print(const wchar_t* msg) { NQ_Print(msg ? std::wstring(msg) : std::wstring()); }
void NQ_Print(int n) { NQ_Print(NQ_Str(n)); }
void NQ_Print(long long n) { NQ_Print(NQ_Str(n)); }
void NQ_Print(double n) { NQ_Print(NQ_FormatDouble(n)); }
void NQ_Print(bool b) { NQ_Print(NQ_Str(b)); }
void NQ_Print(HWND hwnd) { NQ_Print(NQ_Str((long long)(INT_PTR)hwnd)); }
void NQ_Print(unsigned long long n) { NQ_Print(NQ_Str((long long)n)); }
void NQ_Print(unsigned long n) { NQ_Print(NQ_Str((long long)n)); }
void NQ_Print(unsigned int n) { NQ_Print(NQ_Str((long long)n)); }

static const wchar_t* const kNQ_HexDigits = L"0123456789ABCDEF";

std::wstring NQ_ByteArrayText(const NQ_ByteArray& bytes) {
    std::wstring text = L"[";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            text += L' ';
        text += kNQ_HexDigits[bytes[i] >> 4];
        text += kNQ_HexDigits[bytes[i] & 0x0F];
    }
    return text + L"]";
}

void NQ_Print(const NQ_ByteArray& bytes) { NQ_Print(NQ_ByteArrayText(bytes)); }

void NQ_Print(const NQ_Any& val) {
    if (val.type == NQ_Any::TypeNone)
        NQ_Print(std::wstring(L"[\x7a7a]"));
    else
        NQ_Print(val.toStr());
}

// "[" the elements, each through `format`, joined by ", " "]".
template <typename Values, typename Format>
static std::wstring NQ_JoinValues(const Values& values, Format format) {
    std::wstring text = L"[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += L", ";
        text += format(values[i]);
    }
    return text + L"]";
}

static std::wstring NQ_QuotedText(const std::wstring& s) { return L"\"" + s + L"\""; }
static std::wstring NQ_IntText(int n) { return NQ_Str(n); }
static std::wstring NQ_LongLongText(long long n) { return NQ_Str(n); }
static std::wstring NQ_DoubleText(double n) { return NQ_FormatDouble(n); }
static std::wstring NQ_BoolText(bool b) { return NQ_Str(b); }

// An element of a printed array: texts in double quotes, nothing for an empty value.
static std::wstring NQ_ArrayElementText(const NQ_Any& value) {
    return value.type == NQ_Any::TypeString ? NQ_QuotedText(value.strVal) : value.toStr();
}

static std::wstring NQ_ArrayRowText(const std::vector<NQ_Any>& row) { return NQ_JoinValues(row, NQ_ArrayElementText); }

void NQ_Print(const std::vector<NQ_Any>& arr) { NQ_Print(NQ_ArrayRowText(arr)); }
void NQ_PrintArray(const std::vector<NQ_Any>& arr) { NQ_Print(arr); }
void NQ_Print(const std::vector<std::wstring>& arr) { NQ_Print(NQ_JoinValues(arr, NQ_QuotedText)); }
void NQ_Print(const std::vector<int>& arr) { NQ_Print(NQ_JoinValues(arr, NQ_IntText)); }
// On 64-bit builds this is the vector of Narvo integers (intptr_t).
void NQ_Print(const std::vector<long long>& arr) { NQ_Print(NQ_JoinValues(arr, NQ_LongLongText)); }
void NQ_Print(const std::vector<double>& arr) { NQ_Print(NQ_JoinValues(arr, NQ_DoubleText)); }
void NQ_Print(const std::vector<bool>& arr) { NQ_Print(NQ_JoinValues(arr, NQ_BoolText)); }

// Rows on lines of their own, indented by `indent` blanks, a comma after every row but the last.
static std::wstring NQ_Array2DLines(const NQ_Array2D& arr, const std::wstring& indent) {
    std::wstring text;
    for (size_t i = 0; i < arr.size(); ++i)
        text += indent + NQ_ArrayRowText(arr[i]) + (i + 1 < arr.size() ? L",\n" : L"\n");
    return text;
}

void NQ_Print(const NQ_Array2D& arr) { NQ_Print(L"[\n" + NQ_Array2DLines(arr, L"  ") + L"]"); }

void NQ_Print(const NQ_Array3D& arr) {
    std::wstring text = L"[\n";
    for (size_t i = 0; i < arr.size(); ++i)
        text += L"  [\n" + NQ_Array2DLines(arr[i], L"    ") + (i + 1 < arr.size() ? L"  ],\n" : L"  ]\n");
    NQ_Print(text + L"]");
}

// The display text of one value, as NQ_Print shows it, on one line.
std::wstring NQ_ToOutputStr(const std::wstring& s) { return s; }
std::wstring NQ_ToOutputStr(const wchar_t* s) { return NQ_Str(s); }
std::wstring NQ_ToOutputStr(int n) { return NQ_Str(n); }
std::wstring NQ_ToOutputStr(long long n) { return NQ_Str(n); }
std::wstring NQ_ToOutputStr(double n) { return NQ_FormatDouble(n); }
std::wstring NQ_ToOutputStr(float n) { return NQ_Str(n); }
std::wstring NQ_ToOutputStr(bool b) { return NQ_Str(b); }
std::wstring NQ_ToOutputStr(const NQ_ByteArray& bytes) { return NQ_ByteArrayText(bytes); }
std::wstring NQ_ToOutputStr(const NQ_Any& val) {
    return val.type == NQ_Any::TypeNone ? std::wstring(L"[\x7a7a]") : val.toStr();
}
std::wstring NQ_ToOutputStr(const std::vector<NQ_Any>& arr) { return NQ_ArrayRowText(arr); }
static std::wstring NQ_PlaneText(const NQ_Array2D& plane) { return NQ_JoinValues(plane, NQ_ArrayRowText); }
std::wstring NQ_ToOutputStr(const NQ_Array2D& arr) { return NQ_PlaneText(arr); }
std::wstring NQ_ToOutputStr(const NQ_Array3D& arr) { return NQ_JoinValues(arr, NQ_PlaneText); }
// Any other number prints as a number; any other type as "(user type)".
template <typename T>
std::wstring NQ_ToOutputStr(const T& value) {
    if constexpr (std::is_floating_point<T>::value)
        return NQ_FormatDouble((double)value);
    else if constexpr (std::is_integral<T>::value && std::is_signed<T>::value)
        return NQ_Str((long long)value);
    else if constexpr (std::is_integral<T>::value)
        return NQ_FormatNumber(L"%llu", (unsigned long long)value);
    else
        return L"(user type)";
}

template <typename T>
void NQ_Print(const T& value) {
    NQ_Print(NQ_ToOutputStr(value));
}

// Two or more values: one line, joined by ", ". The texts are made before the call, in the order
// the source names the values.
void NQ_PrintValues(std::initializer_list<std::wstring> texts) {
    std::wstring line;
    bool first = true;
    for (const std::wstring& text : texts) {
        if (!first)
            line += L", ";
        line += text;
        first = false;
    }
    NQ_Print(line);
}
template <typename A1, typename A2, typename... Rest>
void NQ_Print(const A1& a1, const A2& a2, const Rest&... rest) {
    // A braced list is evaluated left to right.
    NQ_PrintValues({NQ_ToOutputStr(a1), NQ_ToOutputStr(a2), NQ_ToOutputStr(rest)...});
}

// NQ_RUNTIME_SECTION: conversions

intptr_t NQ_ToInt(const std::wstring& s) { return (intptr_t)_wtoi64(s.c_str()); }
intptr_t NQ_ToInt(int n) { return n; }
intptr_t NQ_ToInt(double n) { return (intptr_t)n; }
intptr_t NQ_ToInt(bool b) { return b ? 1 : 0; }
// Narvo integers are 64 bits wide on 64-bit builds; they keep their value.
long long NQ_ToInt(long long n) { return n; }
// The commands take 通用 values too: text is read as a number, anything else gives its view.
long long NQ_ToInt(const NQ_Any& v) { return v.type == NQ_Any::TypeString ? _wtoi64(v.strVal.c_str()) : v.toInt(); }

// The nearest whole number, halves away from zero. Not std::round: some C libraries compute it as
// floor(n + 0.5), which turns 0.49999999999999994 into 1.
double NQ_RoundHalfAway(double n) {
    const double whole = std::trunc(n);
    return std::fabs(n - whole) >= 0.5 ? whole + (n < 0 ? -1.0 : 1.0) : whole;
}

// Rounded to `precision` decimals, halves away from zero: -2.345 gives -2.35 like 2.345 gives 2.35.
double NQ_RoundDecimals(double n, int precision) {
    const double factor = std::pow(10.0, precision);
    return NQ_RoundHalfAway(n * factor) / factor;
}

double NQ_ToDouble(const std::wstring& s) { return _wtof(s.c_str()); }
double NQ_ToDouble(int n) { return (double)n; }
double NQ_ToDouble(long long n) { return (double)n; }
double NQ_ToDouble(bool b) { return b ? 1.0 : 0.0; }
double NQ_ToDouble(double n) { return n; }
double NQ_ToDouble(double n, bool round, int precision = 2) { return round ? NQ_RoundDecimals(n, precision) : n; }
double NQ_ToDouble(const std::wstring& s, bool round, int precision = 2) {
    return NQ_ToDouble(_wtof(s.c_str()), round, precision);
}
// An integer has no decimals to round.
double NQ_ToDouble(int n, bool, int = 2) { return (double)n; }
double NQ_ToDouble(long long n, bool, int = 2) { return (double)n; }
double NQ_ToDouble(const NQ_Any& v) { return v.type == NQ_Any::TypeString ? _wtof(v.strVal.c_str()) : v.toDouble(); }

long long NQ_ToLongLong(const std::wstring& s) { return _wtoi64(s.c_str()); }
long long NQ_ToLongLong(int n) { return n; }
long long NQ_ToLongLong(bool b) { return b ? 1 : 0; }
long long NQ_ToLongLong(double n) { return (long long)n; }
long long NQ_ToLongLong(long long n) { return n; }
long long NQ_ToLongLong(const NQ_Any& v) { return NQ_ToInt(v); }

// 到逻辑: a number is true when it is not 0; a text when it says 真 or true (any case) or holds a
// number other than 0, so "假", "false", "0" and "" are false.
bool NQ_ToBool(bool b) { return b; }
bool NQ_ToBool(int n) { return n != 0; }
bool NQ_ToBool(long long n) { return n != 0; }
bool NQ_ToBool(double n) { return n != 0.0; }
bool NQ_ToBool(const std::wstring& s) { return NQ_Any::textTruth(s); }
bool NQ_ToBool(const NQ_Any& v) { return static_cast<bool>(v); }

std::wstring NQ_ToStr(int n) { return NQ_Str(n); }
std::wstring NQ_ToStr(long long n) { return NQ_Str(n); }
std::wstring NQ_ToStr(double n) { return NQ_Str(n); }
// Rounded, with exactly `precision` decimals: NQ_ToStr(2.0, true) is 2.00.
std::wstring NQ_ToStr(double n, bool round, int precision = 2) {
    if (!round)
        return NQ_Str(n);
    wchar_t buffer[400];
    swprintf(buffer, 400, L"%.*f", precision < 0 ? 0 : precision, NQ_RoundDecimals(n, precision));
    return buffer;
}
std::wstring NQ_ToStr(float n) { return NQ_Str(n); }
std::wstring NQ_ToStr(long n) { return NQ_FormatNumber(L"%ld", n); }
std::wstring NQ_ToStr(unsigned int n) { return NQ_FormatNumber(L"%u", n); }
std::wstring NQ_ToStr(unsigned long n) { return NQ_FormatNumber(L"%lu", n); }
std::wstring NQ_ToStr(unsigned long long n) { return NQ_FormatNumber(L"%llu", n); }
// 逻辑转文本 reaches NQ_ToStr too: a logical value is 真 or 假, never 1 or 0.
std::wstring NQ_ToStr(bool b) { return NQ_Str(b); }
std::wstring NQ_ToStr(const std::wstring& s) { return s; }
std::wstring NQ_ToStr(const wchar_t* s) { return NQ_Str(s); }
std::wstring NQ_ToStr(const NQ_Any& val) { return val.toStr(); }

