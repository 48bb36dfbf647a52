// The built-in constants and the array types of generated programs. The NQ_Array3D typedef must
// stay the last line: the build inserts the runtime of the library modules in use after it.
// NQ_RUNTIME_SECTION: constants

// Built-in constants
const int NQ_ENCODING_UTF8 = 65001;
const int NQ_ENCODING_GBK = 936;
const int NQ_ENCODING_GB2312 = 20936;
const int NQ_ENCODING_ANSI = 0;
const int NQ_ENCODING_UNICODE = 1200;
// GB2312 (#编码_GB2312) is a code page Wine does not have. GBK (936) holds every GB2312 character
// at the same two bytes, so the encoding commands convert GB2312 through it: bytes are read as
// GBK, and text is written as GBK with every character outside GB2312 made "?".
inline unsigned int NQ_ConversionCodePage(intptr_t codePage) {
    return codePage == NQ_ENCODING_GB2312 ? 936u : (unsigned int)codePage;
}
// GB2312's characters are the GBK pairs of rows A1-A9 (symbols) and B0-F7 (hanzi), each with a
// second byte A1-FE; every other pair, and a lone byte from 80, becomes "?".
inline void NQ_KeepGB2312(std::string* bytes) {
    std::string kept;
    kept.reserve(bytes->size());
    for (size_t i = 0; i < bytes->size(); ++i) {
        const unsigned char lead = (unsigned char)(*bytes)[i];
        if (lead < 0x80) {
            kept += (char)lead;
            continue;
        }
        const bool pair = lead > 0x80 && lead < 0xFF && i + 1 < bytes->size();
        const unsigned char trail = pair ? (unsigned char)(*bytes)[++i] : 0;
        if (((lead >= 0xA1 && lead <= 0xA9) || (lead >= 0xB0 && lead <= 0xF7)) && trail >= 0xA1 && trail <= 0xFE) {
            kept += (char)lead;
            kept += (char)trail;
        } else {
            kept += '?';
        }
    }
    bytes->swap(kept);
}
const std::wstring NQ_NEWLINE = L"\r\n";
const std::wstring NQ_TAB = L"\t";
const std::wstring NQ_SPACE = L" ";
const std::wstring NQ_UNIT_SECOND = L"\x79d2";
const std::wstring NQ_UNIT_MINUTE = L"\x5206";
const std::wstring NQ_UNIT_HOUR = L"\x65f6";
const std::wstring NQ_UNIT_DAY = L"\x65e5";
const std::wstring NQ_UNIT_MONTH = L"\x6708";
const std::wstring NQ_UNIT_YEAR = L"\x5e74";
const int NQ_MODE_WRITE = 0;
const int NQ_MODE_APPEND = 1;
const int NQ_MODE_READ = 2;
const int NQ_ICON_INFO = MB_ICONINFORMATION;
const int NQ_ICON_WARN = MB_ICONWARNING;
const int NQ_ICON_ERROR = MB_ICONERROR;
const int NQ_ICON_QUESTION = MB_ICONQUESTION;
const int NQ_BTN_OK = MB_OK;
const int NQ_BTN_OKCANCEL = MB_OKCANCEL;
const int NQ_BTN_YESNO = MB_YESNO;
const int NQ_BTN_YESNOCANCEL = MB_YESNOCANCEL;
const int NQ_BORDER_NONE = 0;
const int NQ_BORDER_SOLID = 1;
const int NQ_BORDER_SUNKEN = 2;
const int NQ_BORDER_RAISED = 3;
const int NQ_BORDER_DASH = 4;
const int NQ_BORDER_DOT = 5;
const int NQ_BORDER_DASHDOT = 6;
typedef std::vector<NQ_Any> NQ_Array;
typedef std::vector<std::vector<NQ_Any>> NQ_Array2D;
typedef std::vector<std::vector<std::vector<NQ_Any>>> NQ_Array3D;
