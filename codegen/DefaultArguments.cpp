/*
 * Turns a constant table of runtime function names and C++ source snippets into a map from
 * function name to a list of argument texts. Each row is read up to its stated count, and
 * fillDefaultArguments converts its entries into strings, with null pointers replaced by the
 * shared omitted-argument expression. The index in a resulting list is the argument position, so
 * the order of entries in a row has to follow the function's parameter order. The table holds no
 * state that changes; the caller owns the map that is filled.
 */
#include "BuiltinTables.h"

// Default arguments of runtime functions, position by position. An empty entry has no default: the
// program must write that argument. kOmittedArgumentText tells the runtime that an argument was left
// out (a written 0 stays a valid value), so the memory functions always receive all ten offsets.
namespace {

// An empty but non-null string, so the null test in fillDefaultArguments keeps it as an empty
// entry. Making it null would turn a required argument into an omitted one without any error.
const char *const kNone = "";
const char *const kOmitted = nullptr; // stands for kOmittedArgumentText

// One function with its argument texts. The array has a fixed size, so a shorter row is padded
// with null pointers, which look the same as kOmitted; only the count separates real entries from
// padding.
struct DefaultArgumentRow
{
    // Key of the resulting map. Some names hold non-ASCII characters and are read with fromUtf8,
    // so the compiler has to store narrow literals as UTF-8.
    const char *function;
    // Number of leading entries in use, at most 14. Too large a count within the array would add
    // padding as omitted arguments; too small a count would drop trailing ones.
    int count;
    const char *entries[14];
};

// A default may stand before a required argument, which plain C++ default arguments cannot
// express: NQ_HTTP_RequestEx_Bytes has one at position 0 and none at position 1. Rows holding just
// kNone still give a list with one empty entry, which differs from having no row. In the memory
// rows the ten omitted entries follow two or three leading ones, giving counts of 12 or 13.
const DefaultArgumentRow kDefaultArguments[] = {
    {"NQ_StrReplace", 5, {kNone, kNone, kNone, "true", "true"}},
    {"NQ_StrFind", 4, {kNone, kNone, "0", "true"}},
    {"NQ_StrSplit", 5, {kNone, "L\",\"", "0", "false", "false"}},
    {"NQ_Trim", 2, {kNone, "0"}},
    {"NQ_StrLen", 2, {kNone, "true"}},
    {"NQ_SubStr", 3, {kNone, kNone, "-1"}},
    {"NQ_StrPad", 4, {kNone, kNone, "L\" \"", "true"}},
    {"NQ_ArrayFind", 3, {kNone, kNone, "0"}},
    {"NQ_ArrayContains", 3, {kNone, kNone, "false"}},
    {"NQ_ArraySort", 2, {kNone, "true"}},
    {"NQ_ArraySlice", 3, {kNone, kNone, "-1"}},
    {"NQ_ArrayJoin", 2, {kNone, "L\",\""}},
    {"NQ_ArrayRemove", 3, {kNone, kNone, "1"}},
    {"NQ_Print", 1, {kNone}},
    {"NQ_MessageBox", 2, {kNone, "L\"\\u63D0\\u793A\""}},
    {"NQ_Win_MessageBox", 3, {kNone, "L\"\"", "0"}},
    {"NQ_Random", 2, {"0", "100"}},
    {"NQ_ArrayGet", 3, {kNone, kNone, "NQ_Any(L\"\")"}},
    {"NQ_ArrayFill", 3, {kNone, kNone, "-1"}},
    {"NQ_GetAddress", 2, {kNone, "true"}},
    {"NQ_ExecCommand", 2, {kNone, "true"}},
    {"NQ_RunProgram", 4, {kNone, "L\"\"", "false", "true"}},
    {"NQ_GetLocalIP", 1, {"true"}},
    {"NQ_RegRead", 3, {kNone, kNone, "L\"\""}},
    {"NQ_RegDelete", 2, {kNone, "L\"\""}},
    {"NQ_FindWindow", 2, {kNone, "L\"\""}},
    {"NQ_WriteScreenText", 4, {kNone, kNone, kNone, "0"}},
    {"NQ_ContextMenu_Show", 4, {kNone, kNone, "-2147483646", "-2147483646"}},
    {"NQ_ContextMenu_AddItem", 4, {kNone, kNone, kNone, "std::function<void(intptr_t,int)>()"}},
    {"NQ_内存_打开进程", 2, {kNone, "0x38"}},
    {"NQ_内存_取模块基址", 3, {kNone, kNone, "0"}},
    {"NQ_内存_读整数", 12, {kNone, kNone, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted}},
    {"NQ_内存_写整数", 13, {kNone, kNone, kNone, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted}},
    {"NQ_内存_读长整数", 12, {kNone, kNone, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted}},
    {"NQ_内存_写长整数", 13, {kNone, kNone, kNone, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted}},
    {"NQ_内存_读短整数", 12, {kNone, kNone, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted}},
    {"NQ_内存_写短整数", 13, {kNone, kNone, kNone, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted}},
    {"NQ_内存_读字节", 12, {kNone, kNone, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted}},
    {"NQ_内存_写字节", 13, {kNone, kNone, kNone, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted}},
    {"NQ_内存_读小数", 12, {kNone, kNone, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted}},
    {"NQ_内存_写小数", 13, {kNone, kNone, kNone, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted}},
    {"NQ_内存_读文本", 13, {kNone, kNone, "256", kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted}},
    {"NQ_内存_写文本", 13, {kNone, kNone, kNone, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted}},
    {"NQ_内存_读字节集", 13, {kNone, kNone, kNone, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted}},
    {"NQ_内存_写字节集", 13, {kNone, kNone, kNone, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted}},
    {"NQ_SetWindowTopmost", 2, {kNone, "true"}},
    {"NQ_Ping", 2, {kNone, "1000"}},
    {"NQ_SendKey", 3, {kNone, "true", "true"}},
    {"NQ_MouseClick", 3, {"0", "-1", "-1"}},
    {"NQ_PlaySound", 2, {kNone, "true"}},
    {"NQ_Beep", 2, {"750", "300"}},
    {"NQ_TimeCalc", 3, {kNone, kNone, "L\"\\u65E5\""}},
    {"NQ_GetBootTime", 1, {"L\"YYYY-MM-DD HH:mm:ss\""}},
    {"NQ_GetUptime", 1, {"L\"\\u79D2\""}},
    {"NQ_GetRuntime", 1, {"L\"\\u79D2\""}},
    {"NQ_JSON_GetString", 3, {kNone, kNone, "L\"\""}},
    {"NQ_JSON_GetInt", 3, {kNone, kNone, "0"}},
    {"NQ_JSON_GetDouble", 3, {kNone, kNone, "0.0"}},
    {"NQ_JSON_GetBool", 3, {kNone, kNone, "false"}},
    {"NQ_JSON_ArrayLength", 2, {kNone, "L\"\""}},
    {"NQ_JSON_ArrayToList", 2, {kNone, "L\"\""}},
    {"NQ_JSON_GetKeys", 2, {kNone, "L\"\""}},
    {"NQ_JSON_GetType", 2, {kNone, "L\"\""}},
    {"NQ_JSON_SaveFile", 3, {kNone, kNone, "true"}},
    {"NQ_HTTP_Request_Full", 11, {kNone, "0", "L\"\"", "L\"\"", "L\"\"", "15000", "false", "L\"\"", "L\"\"", "L\"\"", "1"}},
    {"NQ_HTTP_RequestEx", 11, {kNone, "0", "L\"\"", "L\"\"", "L\"\"", "15000", "false", "L\"\"", "L\"\"", "L\"\"", "1"}},
    {"NQ_HTTP_RequestEx_Bytes", 14, {"L\"GET\"", kNone, "0", "L\"\"", "L\"\"", "L\"\"", "false", "0", "0", "L\"\"", "L\"\"", "L\"\"", "1", "15000"}},
    {"NQ_ByteArrayToTextFromMemory", 3, {"0", "0", "5"}},
    {"NQ_WriteFileFromMemory", 2, {"L\"UTF8\"", "true"}},
    {"NQ_WriteFileByteArray", 1, {"0"}},
    {"NQ_HTTP_Get", 3, {kNone, "L\"\"", "30000"}},
    {"NQ_HTTP_Post_Full", 5, {kNone, kNone, "L\"\"", "L\"\"", "30000"}},
    {"NQ_HTTP_Put", 4, {kNone, kNone, "L\"json\"", "L\"\""}},
    {"NQ_HTTP_Delete", 2, {kNone, "L\"\""}},
    {"NQ_HTTP_Patch", 4, {kNone, kNone, "L\"json\"", "L\"\""}},
    {"NQ_HTTP_DownloadFile", 5, {kNone, kNone, "L\"\"", "60000", "L\"\""}},
    {"NQ_HTTP_UploadFile", 4, {kNone, kNone, "L\"file\"", "L\"\""}},
    {"NQ_HTTP_GetResponseHeader", 1, {"L\"\""}},
    {"NQ_HTTP_GetResponseCookie", 1, {"L\"\""}},
    {"NQ_HTTP_Response_GetBody", 1, {kNone}},
    {"NQ_HTTP_Response_GetStatusCode", 1, {kNone}},
    {"NQ_HTTP_Response_GetHeaders", 1, {kNone}},
    {"NQ_HTTP_Response_GetHeader", 2, {kNone, kNone}},
    {"NQ_HTTP_Response_GetCookies", 1, {kNone}},
    {"NQ_HTTP_Response_GetContentType", 1, {kNone}},
    {"NQ_HTTP_Response_GetContentLength", 1, {kNone}},
    {"NQ_HTTP_Response_GetFinalUrl", 1, {kNone}},
    {"NQ_HTTP_Response_GetError", 1, {kNone}},
    {"NQ_HTTP_Response_IsSuccess", 1, {kNone}},
    {"NQ_HTTP_Response_Free", 1, {kNone}},
    {"NQ_TCP_CreateServer", 2, {kNone, "10"}},
    {"NQ_TCP_SetTimeout", 3, {kNone, "5000", "5000"}},
    {"NQ_UDP_Create", 1, {"0"}},
    {"NQ_WebSocket_Receive", 2, {kNone, "5000"}},
    {"NQ_Network_Ping", 2, {kNone, "3000"}},
    {"NQ_SetClipboardHTML", 1, {"L\"\""}},
    {"NQ_GenerateRandomKey", 1, {"16"}},
    {"NQ_GenerateUUID", 1, {"true"}},
    {"NQ_LoadWindow", 2, {kNone, "false"}},
    {"NQ_UnloadWindow", 1, {kNone}},
    {"NQ_Window_Show", 2, {kNone, "SW_SHOW"}},
    {"NQ_Window_ShowModal", 2, {kNone, "NULL"}},
};

} // namespace

// The outer parentheses keep the cast a single operand wherever the text is inserted. An argument
// that really equals INTPTR_MIN cannot be told apart from an omitted one.
const QString kOmittedArgumentText = QStringLiteral("((std::intptr_t)INTPTR_MIN)");

// The map must exist, as the pointer is used unchecked. Entries already in it under other names
// stay.
void fillDefaultArguments(QMap<QString, QStringList> *defaults)
{
    for (const DefaultArgumentRow &row : kDefaultArguments) {
        QStringList entries;
        // For NQ_StrFind, count 4 gives two empty strings, then "0" and "true"; the ten null
        // entries behind them are not reached.
        for (int i = 0; i < row.count; ++i)
            entries.append(row.entries[i] ? QString::fromUtf8(row.entries[i]) : kOmittedArgumentText);
        // insert replaces the value of an existing key, so if a function had two rows, the later
        // one would win.
        defaults->insert(QString::fromUtf8(row.function), entries);
    }
}
