// Databases: SQLite through sqlite3.dll, loaded when the first database opens, and MySQL and any
// other database through ODBC. Connections and result sets are keys into tables, so an unknown or
// closed number gives the command's error result. sqlite3.dll is looked for beside the program and
// in the system folder only, never in the current folder, where anyone could have put one. Table
// and field names the commands put into statements are quoted; values of the batch inserts are
// bound as parameters, never pasted into the statement.
#include <windows.h>
#include <sql.h>
#include <sqlext.h>
#include <cstdint>
#include <cwchar>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#pragma comment(lib, "odbc32.lib")

// ---- Shared helpers

static std::recursive_mutex g_NQ_DbLock;
// The two GetError commands fall back to this text when their handle is not in the table, for
// example the 0 of a failed open or connect.
static std::wstring g_NQ_DbLastError; // of the last failure that has no connection to keep it
// One counter numbers SQLite databases, SQLite results, ODBC connections and ODBC results, so a
// number of one kind is never found in the table of another. It starts at 1, which leaves 0 free
// to mean failure.
static intptr_t g_NQ_DbNextHandle = 1;

// Cuts at commas and trims blanks, tabs and line ends from each part. Empty parts are kept, so
// positions still match the values: "id, name" gives two names, "a," gives "a" and an empty one,
// and an empty string gives one empty name.
static std::vector<std::wstring> NQ_DbRt_SplitFields(const std::wstring& fields) {
    std::vector<std::wstring> names;
    size_t start = 0;
    // The test is <= and not <, so that a part after a trailing comma is still taken when start
    // equals the size. The last part sets start to size + 1, which ends the loop.
    while (start <= fields.size()) {
        size_t end = fields.find(L',', start);
        if (end == std::wstring::npos)
            end = fields.size();
        std::wstring name = fields.substr(start, end - start);
        const size_t first = name.find_first_not_of(L" \t\r\n");
        const size_t last = name.find_last_not_of(L" \t\r\n");
        names.push_back(first == std::wstring::npos ? std::wstring() : name.substr(first, last - first + 1));
        start = end + 1;
    }
    return names;
}

// A name as an identifier of the statement: inside the quote character, the quote doubled. A name
// the caller quoted already is taken as it is.
static std::wstring NQ_DbRt_QuoteName(const std::wstring& name, wchar_t quote) {
    // The size test keeps a name that is a single quote character from counting as its own opening
    // and closing quote.
    if (name.size() >= 2 && name.front() == quote && name.back() == quote)
        return name;
    std::wstring quoted(1, quote);
    for (wchar_t c : name) {
        // With the double quote as quote character, a"b comes out as "a""b".
        quoted += c;
        if (c == quote)
            quoted += quote;
    }
    return quoted + quote;
}

// Quotes each name by itself and joins them, so id and name become "id", "name" with SQLite's
// quote character.
static std::wstring NQ_DbRt_QuoteFields(const std::vector<std::wstring>& names, wchar_t quote) {
    std::wstring list;
    for (size_t i = 0; i < names.size(); ++i)
        list += (i ? L", " : L"") + NQ_DbRt_QuoteName(names[i], quote);
    return list;
}

// Only the table name is quoted. The condition is SQL text and goes in as written; an empty one
// leaves out WHERE, so the statement covers every row of the table.
static std::wstring NQ_DbRt_DeleteStatement(const std::wstring& table, const std::wstring& condition, wchar_t quote) {
    std::wstring sql = L"DELETE FROM " + NQ_DbRt_QuoteName(table, quote);
    return condition.empty() ? sql : sql + L" WHERE " + condition;
}

// The assignments and the condition are SQL text taken as written. Table users with "age = 5" and
// "id = 1" gives UPDATE "users" SET age = 5 WHERE id = 1; without a condition every row is
// updated.
static std::wstring NQ_DbRt_UpdateStatement(const std::wstring& table, const std::wstring& assignments,
                                            const std::wstring& condition, wchar_t quote) {
    std::wstring sql = L"UPDATE " + NQ_DbRt_QuoteName(table, quote) + L" SET " + assignments;
    return condition.empty() ? sql : sql + L" WHERE " + condition;
}

// INSERT with one "?" per field.
static std::wstring NQ_DbRt_InsertStatement(const std::wstring& table, const std::vector<std::wstring>& fields,
                                            wchar_t quote) {
    // The marks stand in the order of the fields, which is what lets the batch inserts bind value
    // c to place c + 1. Fields id and name of table t give INSERT INTO "t" ("id", "name") VALUES
    // (?, ?).
    std::wstring marks;
    for (size_t i = 0; i < fields.size(); ++i)
        marks += i ? L", ?" : L"?";
    return L"INSERT INTO " + NQ_DbRt_QuoteName(table, quote) + L" (" + NQ_DbRt_QuoteFields(fields, quote) +
           L") VALUES (" + marks + L")";
}

// ---- SQLite, through the functions of sqlite3.dll

struct NQ_SQLiteApi
{
    // The signatures are written out by hand with SQLite's database and statement objects as
    // void*, so no SQLite header is needed. Each has to match the exported function exactly,
    // because the cast in NQ_DbRt_Resolve turns off the compiler's checking.
    typedef int (*Open16)(const void*, void**);
    typedef int (*Close)(void*);
    typedef int (*Prepare16)(void*, const void*, int, void**, const void**);
    typedef int (*Step)(void*);
    typedef int (*Finalize)(void*);
    typedef int (*Reset)(void*);
    typedef int (*ColumnCount)(void*);
    typedef int (*ColumnType)(void*, int);
    typedef long long (*ColumnInt64)(void*, int);
    typedef double (*ColumnDouble)(void*, int);
    typedef const void* (*ColumnText16)(void*, int);
    typedef const void* (*ColumnName16)(void*, int);
    typedef const void* (*Errmsg16)(void*);
    typedef int (*Changes)(void*);
    typedef long long (*LastInsertRowid)(void*);
    typedef int (*BindText16)(void*, int, const void*, int, void (*)(void*));
    typedef int (*BindInt64)(void*, int, long long);
    typedef int (*BindDouble)(void*, int, double);
    typedef int (*BindNull)(void*, int);

    // NULL until the library is loaded with every function below found; NQ_SQLiteRt_Api hands the
    // struct out only then.
    HMODULE module = NULL;
    // Set by the first attempt, whether it works or not, so a missing library is looked for once
    // in the life of the process.
    bool tried = false;
    Open16 open16 = nullptr;
    Close close = nullptr;
    Prepare16 prepare16 = nullptr;
    Step step = nullptr;
    Finalize finalize = nullptr;
    Reset reset = nullptr;
    ColumnCount columnCount = nullptr;
    ColumnType columnType = nullptr;
    ColumnInt64 columnInt64 = nullptr;
    ColumnDouble columnDouble = nullptr;
    ColumnText16 columnText16 = nullptr;
    ColumnName16 columnName16 = nullptr;
    Errmsg16 errmsg16 = nullptr;
    Changes changes = nullptr;
    LastInsertRowid lastInsertRowid = nullptr;
    BindText16 bindText16 = nullptr;
    BindInt64 bindInt64 = nullptr;
    BindDouble bindDouble = nullptr;
    BindNull bindNull = nullptr;
};

// These are the result codes and column types of SQLite's own interface. Success of the other
// calls is 0 and is compared as a plain 0 below.
static const int NQ_SQLITE_ROW = 100;
static const int NQ_SQLITE_DONE = 101;
static const int NQ_SQLITE_INTEGER = 1;
static const int NQ_SQLITE_FLOAT = 2;
static const int NQ_SQLITE_NULL = 5;

// The type of the function pointer is deduced from the target field, so a field and its export
// name only have to be paired correctly in the caller's list. A missing export leaves the field
// null and returns false.
template <typename T>
static bool NQ_DbRt_Resolve(HMODULE module, const char* name, T* function) {
    *function = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return *function != nullptr;
}

// The loaded library, or null with the reason in g_NQ_DbLastError.
static NQ_SQLiteApi* NQ_SQLiteRt_Api() {
    // One instance serves the whole process. Its fields are filled without a lock of their own, so
    // callers hold g_NQ_DbLock.
    static NQ_SQLiteApi api;
    if (!api.tried) {
        api.tried = true;
        api.module = LoadLibraryExW(L"sqlite3.dll", NULL, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (api.module) {
            // The chain stops at the first export that is missing. Since a partly filled table is
            // never handed out, the code that uses the pointers does not test them one by one.
            const bool complete =
                NQ_DbRt_Resolve(api.module, "sqlite3_open16", &api.open16) &&
                NQ_DbRt_Resolve(api.module, "sqlite3_close", &api.close) &&
                NQ_DbRt_Resolve(api.module, "sqlite3_prepare16_v2", &api.prepare16) &&
                NQ_DbRt_Resolve(api.module, "sqlite3_step", &api.step) &&
                NQ_DbRt_Resolve(api.module, "sqlite3_finalize", &api.finalize) &&
                NQ_DbRt_Resolve(api.module, "sqlite3_reset", &api.reset) &&
                NQ_DbRt_Resolve(api.module, "sqlite3_column_count", &api.columnCount) &&
                NQ_DbRt_Resolve(api.module, "sqlite3_column_type", &api.columnType) &&
                NQ_DbRt_Resolve(api.module, "sqlite3_column_int64", &api.columnInt64) &&
                NQ_DbRt_Resolve(api.module, "sqlite3_column_double", &api.columnDouble) &&
                NQ_DbRt_Resolve(api.module, "sqlite3_column_text16", &api.columnText16) &&
                NQ_DbRt_Resolve(api.module, "sqlite3_column_name16", &api.columnName16) &&
                NQ_DbRt_Resolve(api.module, "sqlite3_errmsg16", &api.errmsg16) &&
                NQ_DbRt_Resolve(api.module, "sqlite3_changes", &api.changes) &&
                NQ_DbRt_Resolve(api.module, "sqlite3_last_insert_rowid", &api.lastInsertRowid) &&
                NQ_DbRt_Resolve(api.module, "sqlite3_bind_text16", &api.bindText16) &&
                NQ_DbRt_Resolve(api.module, "sqlite3_bind_int64", &api.bindInt64) &&
                NQ_DbRt_Resolve(api.module, "sqlite3_bind_double", &api.bindDouble) &&
                NQ_DbRt_Resolve(api.module, "sqlite3_bind_null", &api.bindNull);
            if (!complete) {
                FreeLibrary(api.module);
                api.module = NULL;
            }
        }
    }
    // Runs on every call, so the reason is written again each time an open is tried without the
    // library, even if another error has replaced it since.
    if (!api.module) {
        g_NQ_DbLastError = L"无法加载 sqlite3.dll：请把 sqlite3.dll 放在程序所在目录";
        return nullptr;
    }
    return &api;
}

// An open database, kept under its handle in g_NQ_SQLiteDbs. It owns the SQLite object until
// NQ_SQLite_Close.
struct NQ_SQLiteDb
{
    void* db = nullptr;
    // Text of the last failure on this database. A later success does not clear it, so it is
    // meaningful only right after a command has reported an error.
    std::wstring error;
    // Row count of the last statement that NQ_SQLiteRt_ExecAll finished; set to 0 when a new run
    // starts.
    intptr_t affected = 0;
};

// A prepared query that is stepped row by row. It owns its statement, which must be finalized
// before the entry is erased.
struct NQ_SQLiteResult
{
    void* statement = nullptr;
    // The handle of the database and not a pointer to it; NQ_SQLite_Close finds the results to
    // finalize by this number.
    intptr_t db = 0;
    // True only while the last step gave a row. The cell readers check it, because column values
    // exist only on a row.
    bool onRow = false;
};

// Pointers to entries of a std::map stay valid while other entries are added or removed, so the
// lookups below can return the address of an entry. It is good until that entry is erased and is
// used only under the lock.
static std::map<intptr_t, NQ_SQLiteDb> g_NQ_SQLiteDbs;
static std::map<intptr_t, NQ_SQLiteResult> g_NQ_SQLiteResults;

// Finds the entry of a handle, or returns null and records the bad handle as the last error.
static NQ_SQLiteDb* NQ_SQLiteRt_Db(intptr_t handle) {
    auto it = g_NQ_SQLiteDbs.find(handle);
    if (it == g_NQ_SQLiteDbs.end()) {
        // 0 is what a failed open returns. Passing it on must not replace the reason the open left
        // in g_NQ_DbLastError, or NQ_SQLite_GetError(0) could no longer tell it.
        if (handle != 0)
            g_NQ_DbLastError = L"无效的 SQLite 数据库句柄";
        return nullptr;
    }
    return &it->second;
}

// Copies the message at once, since the buffer belongs to SQLite and later calls on the database
// can change it. A null database gives an empty text, which a failed open may need.
static std::wstring NQ_SQLiteRt_Message(void* db) {
    NQ_SQLiteApi* api = NQ_SQLiteRt_Api();
    const wchar_t* text = api && db ? (const wchar_t*)api->errmsg16(db) : nullptr;
    return text ? std::wstring(text) : std::wstring();
}

// Prepares the first statement of sql; null with the database's error kept.
static void* NQ_SQLiteRt_Prepare(NQ_SQLiteDb* db, const std::wstring& sql) {
    // Not tested for null: an entry in g_NQ_SQLiteDbs exists only after the library was loaded,
    // and it stays loaded.
    NQ_SQLiteApi* api = NQ_SQLiteRt_Api();
    void* statement = nullptr;
    // SQLite reports success with a null statement when the text holds only blanks or comments;
    // that counts as a failure here, as there is nothing to step. The last argument, the tail, is
    // null, so text after the first statement is ignored.
    if (api->prepare16(db->db, sql.c_str(), -1, &statement, nullptr) != 0 || !statement) {
        db->error = NQ_SQLiteRt_Message(db->db);
        if (statement)
            api->finalize(statement);
        return nullptr;
    }
    return statement;
}

// Runs every statement of sql in turn.
static bool NQ_SQLiteRt_ExecAll(NQ_SQLiteDb* db, const std::wstring& sql) {
    NQ_SQLiteApi* api = NQ_SQLiteRt_Api();
    const wchar_t* rest = sql.c_str();
    // Cleared first so that a run that fails at its first statement does not leave the count of an
    // earlier command.
    db->affected = 0;
    while (rest && *rest) {
        void* statement = nullptr;
        const void* tail = nullptr;
        // Each pass compiles one statement and gets in tail where the next begins. Compiling one
        // at a time lets a later statement use a table that an earlier one has just created. On a
        // failure the statements already run stay in effect unless a transaction is rolled back.
        if (api->prepare16(db->db, rest, -1, &statement, &tail) != 0) {
            db->error = NQ_SQLiteRt_Message(db->db);
            return false;
        }
        // Moved on before the null check below, otherwise a comment or a lone semicolon would be
        // compiled again forever.
        rest = (const wchar_t*)tail;
        if (!statement)
            continue;
        int code;
        // Rows are stepped over and dropped, so a SELECT in the text runs to its end without
        // giving anything back.
        while ((code = api->step(statement)) == NQ_SQLITE_ROW) {
        }
        // Finalized before the code is looked at, so that success and failure both release the
        // statement.
        api->finalize(statement);
        if (code != NQ_SQLITE_DONE) {
            db->error = NQ_SQLiteRt_Message(db->db);
            return false;
        }
        // Each statement overwrites the count: two DELETEs that remove 3 rows and then 2 leave 2,
        // not 5.
        db->affected = api->changes(db->db);
    }
    return true;
}

// Returns a new handle, or 0 with the reason in g_NQ_DbLastError. SQLite creates the file if it
// does not exist and reads an existing one lazily, so a file that is not a database shows up as an
// error at the first statement that needs it.
intptr_t NQ_SQLite_Open(const std::wstring& path) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_SQLiteApi* api = NQ_SQLiteRt_Api();
    if (!api)
        return 0;
    void* db = nullptr;
    // SQLite usually gives back a database object even when opening fails. It holds the message
    // and still has to be closed, so the message is read first and the object closed after.
    if (api->open16(path.c_str(), &db) != 0) {
        g_NQ_DbLastError = L"无法打开数据库 " + path + L"：" + NQ_SQLiteRt_Message(db);
        if (db)
            api->close(db);
        return 0;
    }
    const intptr_t handle = g_NQ_DbNextHandle++;
    // operator[] makes the entry with an empty error and a count of 0; only the database pointer
    // needs filling in.
    g_NQ_SQLiteDbs[handle].db = db;
    return handle;
}

// Finalizes the results of this database, closes it and forgets the handle. Its result numbers
// become unknown at the same moment, so later reads on them give their empty values.
bool NQ_SQLite_Close(intptr_t handle) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_SQLiteDb* db = NQ_SQLiteRt_Db(handle);
    if (!db)
        return false;
    NQ_SQLiteApi* api = NQ_SQLiteRt_Api();
    // Result sets of the database go with it: sqlite3_close refuses while statements are open.
    for (auto it = g_NQ_SQLiteResults.begin(); it != g_NQ_SQLiteResults.end();) {
        if (it->second.db == handle) {
            api->finalize(it->second.statement);
            // erase returns the next entry; the iterator to the removed one must not be advanced.
            it = g_NQ_SQLiteResults.erase(it);
        } else {
            ++it;
        }
    }
    api->close(db->db);
    // Comes last, because db points into this entry.
    g_NQ_SQLiteDbs.erase(handle);
    return true;
}

// Runs all statements in the text; the count for NQ_SQLite_GetAffectedRows and any error are kept
// on the handle.
bool NQ_SQLite_Exec(intptr_t handle, const std::wstring& sql) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_SQLiteDb* db = NQ_SQLiteRt_Db(handle);
    return db && NQ_SQLiteRt_ExecAll(db, sql);
}

// Only prepares the statement. It starts to run at the first NQ_SQLite_Next, so a nonzero result
// says that the SQL compiled, not that it has run. Only the first statement of the text is used.
intptr_t NQ_SQLite_Query(intptr_t handle, const std::wstring& sql) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_SQLiteDb* db = NQ_SQLiteRt_Db(handle);
    void* statement = db ? NQ_SQLiteRt_Prepare(db, sql) : nullptr;
    if (!statement)
        return 0;
    const intptr_t result = g_NQ_DbNextHandle++;
    g_NQ_SQLiteResults[result].statement = statement;
    g_NQ_SQLiteResults[result].db = handle;
    return result;
}

// Unlike the database lookup, an unknown result number leaves the last error untouched.
static NQ_SQLiteResult* NQ_SQLiteRt_Result(intptr_t result) {
    auto it = g_NQ_SQLiteResults.find(result);
    return it == g_NQ_SQLiteResults.end() ? nullptr : &it->second;
}

// Must be called before the first row can be read, since a new result stands before its first row.
// The return value is false both at the end of the rows and when the step fails.
bool NQ_SQLite_Next(intptr_t result) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_SQLiteResult* set = NQ_SQLiteRt_Result(result);
    if (!set)
        return false;
    set->onRow = NQ_SQLiteRt_Api()->step(set->statement) == NQ_SQLITE_ROW;
    return set->onRow;
}

// The statement on a row with the column, or null.
static void* NQ_SQLiteRt_Cell(intptr_t result, intptr_t column) {
    NQ_SQLiteResult* set = NQ_SQLiteRt_Result(result);
    if (!set || !set->onRow || column < 0 || column >= NQ_SQLiteRt_Api()->columnCount(set->statement))
        return nullptr;
    return set->statement;
}

// SQLite converts the cell itself: the text "12abc" reads as 12 and NULL as 0. A 0 therefore can
// also mean no row or no such column.
intptr_t NQ_SQLite_GetInt(intptr_t result, intptr_t column) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    void* statement = NQ_SQLiteRt_Cell(result, column);
    return statement ? (intptr_t)NQ_SQLiteRt_Api()->columnInt64(statement, (int)column) : 0;
}

std::wstring NQ_SQLite_GetText(intptr_t result, intptr_t column) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    void* statement = NQ_SQLiteRt_Cell(result, column);
    // The returned buffer lives only until the statement moves on or the cell is converted again,
    // so it is copied while the lock is still held. NULL comes back as a null pointer and ends as
    // an empty text.
    const wchar_t* text = statement ? (const wchar_t*)NQ_SQLiteRt_Api()->columnText16(statement, (int)column) : nullptr;
    return text ? std::wstring(text) : std::wstring();
}

// Uses the same gate and SQLite's own conversion, with 0.0 for NULL, no row or a bad column.
double NQ_SQLite_GetDouble(intptr_t result, intptr_t column) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    void* statement = NQ_SQLiteRt_Cell(result, column);
    return statement ? NQ_SQLiteRt_Api()->columnDouble(statement, (int)column) : 0.0;
}

// Finalizes first and erases after, as the pointer to the statement is in the entry. A number that
// is unknown or closed already does nothing.
void NQ_SQLite_CloseResult(intptr_t result) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_SQLiteResult* set = NQ_SQLiteRt_Result(result);
    if (!set)
        return;
    NQ_SQLiteRt_Api()->finalize(set->statement);
    g_NQ_SQLiteResults.erase(result);
}

// Searches the map directly, because NQ_SQLiteRt_Db would overwrite g_NQ_DbLastError for an
// unknown handle before it could be returned.
std::wstring NQ_SQLite_GetError(intptr_t handle) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    auto it = g_NQ_SQLiteDbs.find(handle);
    return it != g_NQ_SQLiteDbs.end() ? it->second.error : g_NQ_DbLastError;
}

// Row 0 holds the column names and the data starts at row 1. A query that finds nothing still
// returns that one row, so an empty table means that the handle was bad or the SQL did not
// compile.
NQ_Array2D NQ_SQLite_QueryTable(intptr_t handle, const std::wstring& sql) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_Array2D table;
    NQ_SQLiteDb* db = NQ_SQLiteRt_Db(handle);
    // This statement is local to the call and never enters g_NQ_SQLiteResults, so it has to be
    // finalized here on the way out.
    void* statement = db ? NQ_SQLiteRt_Prepare(db, sql) : nullptr;
    if (!statement)
        return table;
    NQ_SQLiteApi* api = NQ_SQLiteRt_Api();
    const int columns = api->columnCount(statement);
    NQ_Array names;
    for (int i = 0; i < columns; ++i) {
        const wchar_t* name = (const wchar_t*)api->columnName16(statement, i);
        names.push_back(NQ_Any(std::wstring(name ? name : L"")));
    }
    table.push_back(names);
    int code;
    while ((code = api->step(statement)) == NQ_SQLITE_ROW) {
        NQ_Array row;
        for (int i = 0; i < columns; ++i) {
            // The type is asked per cell and not per column, since SQLite lets each row hold a
            // different type in the same column. Numbers keep their type and NULL becomes an empty
            // NQ_Any.
            switch (api->columnType(statement, i)) {
            case NQ_SQLITE_INTEGER: row.push_back(NQ_Any(api->columnInt64(statement, i))); break;
            case NQ_SQLITE_FLOAT: row.push_back(NQ_Any(api->columnDouble(statement, i))); break;
            case NQ_SQLITE_NULL: row.push_back(NQ_Any()); break;
            // Covers text and blobs; both are read through SQLite's conversion to UTF-16 text.
            default: {
                const wchar_t* text = (const wchar_t*)api->columnText16(statement, i);
                row.push_back(NQ_Any(std::wstring(text ? text : L"")));
            }
            }
        }
        table.push_back(row);
    }
    // Rows read before the failure stay in the table, so a caller can tell a cut-off result only
    // by the error kept here.
    if (code != NQ_SQLITE_DONE)
        db->error = NQ_SQLiteRt_Message(db->db);
    api->finalize(statement);
    return table;
}

// Returns the number of deleted rows. 0 stands both for a failure and for a condition that matched
// nothing; the error text tells them apart only if it is new.
intptr_t NQ_SQLite_Delete(intptr_t handle, const std::wstring& table, const std::wstring& condition = L"") {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_SQLiteDb* db = NQ_SQLiteRt_Db(handle);
    return db && NQ_SQLiteRt_ExecAll(db, NQ_DbRt_DeleteStatement(table, condition, L'"')) ? db->affected : 0;
}

// Returns the number of updated rows, with the same double meaning of 0 as in the delete.
intptr_t NQ_SQLite_Update(intptr_t handle, const std::wstring& table, const std::wstring& assignments,
                          const std::wstring& condition = L"") {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_SQLiteDb* db = NQ_SQLiteRt_Db(handle);
    return db && NQ_SQLiteRt_ExecAll(db, NQ_DbRt_UpdateStatement(table, assignments, condition, L'"')) ? db->affected
                                                                                                      : 0;
}

// Here the values are SQL text and not data: the caller writes them as they stand in a statement,
// such as 1, 'Ann', with quotes inside a text doubled as NQ_DB_EscapeString does. Field names are
// split and quoted.
bool NQ_SQLite_Insert(intptr_t handle, const std::wstring& table, const std::wstring& fields, const std::wstring& values) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_SQLiteDb* db = NQ_SQLiteRt_Db(handle);
    return db && NQ_SQLiteRt_ExecAll(db, L"INSERT INTO " + NQ_DbRt_QuoteName(table, L'"') + L" (" +
                                             NQ_DbRt_QuoteFields(NQ_DbRt_SplitFields(fields), L'"') + L") VALUES (" +
                                             values + L")");
}

// All rows or none: in one transaction, each value bound to its field.
intptr_t NQ_SQLite_BatchInsert(intptr_t handle, const std::wstring& table, const std::wstring& fields,
                               const NQ_Array2D& rows) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_SQLiteDb* db = NQ_SQLiteRt_Db(handle);
    // SQLite does not nest transactions, so BEGIN fails and the call returns 0 if the caller
    // already has one open.
    if (!db || !NQ_SQLiteRt_ExecAll(db, L"BEGIN"))
        return 0;
    const std::vector<std::wstring> names = NQ_DbRt_SplitFields(fields);
    void* statement = NQ_SQLiteRt_Prepare(db, NQ_DbRt_InsertStatement(table, names, L'"'));
    NQ_SQLiteApi* api = NQ_SQLiteRt_Api();
    intptr_t inserted = 0;
    // A failed prepare skips the loop and goes through the same rollback as a failed row.
    bool ok = statement != nullptr;
    for (size_t r = 0; ok && r < rows.size(); ++r) {
        // A statement that has been stepped must be reset before SQLite accepts new bindings. On
        // the first row, where it has not run yet, this changes nothing.
        api->reset(statement);
        // Goes over the fields, not over the row's values, so every place is bound anew for each
        // row and nothing is carried over from the row before. Values beyond the number of fields
        // are ignored.
        for (size_t c = 0; c < names.size(); ++c) {
            // SQLite numbers parameters from 1.
            const int place = (int)c + 1;
            // A row that is shorter than the field list gets NULL for the rest: fields a, b, c
            // with the row 1, 2 inserts 1, 2, NULL.
            if (c >= rows[r].size() || rows[r][c].type == NQ_Any::TypeNone) {
                api->bindNull(statement, place);
            } else if (rows[r][c].type == NQ_Any::TypeInt || rows[r][c].type == NQ_Any::TypeBool) {
                api->bindInt64(statement, place, rows[r][c].intVal);
            } else if (rows[r][c].type == NQ_Any::TypeDouble) {
                api->bindDouble(statement, place, rows[r][c].doubleVal);
            } else {
                // SQLITE_TRANSIENT: SQLite copies the text.
                api->bindText16(statement, place, rows[r][c].strVal.c_str(), -1, reinterpret_cast<void (*)(void*)>(-1));
            }
        }
        // An INSERT of this form gives no rows, so DONE is the only success; a broken constraint,
        // for example, ends the loop here.
        ok = api->step(statement) == NQ_SQLITE_DONE;
        if (ok)
            ++inserted;
        else
            db->error = NQ_SQLiteRt_Message(db->db);
    }
    // The statement is ended before the transaction is.
    if (statement)
        api->finalize(statement);
    if (!ok) {
        // The rollback goes through NQ_SQLiteRt_ExecAll, which may write an error of its own; the
        // saved text puts back the one that explains the failed insert.
        const std::wstring error = db->error;
        NQ_SQLiteRt_ExecAll(db, L"ROLLBACK");
        db->error = error;
        return 0;
    }
    // The count is reported only once the commit has succeeded. An empty list of rows commits an
    // empty transaction and returns 0.
    return NQ_SQLiteRt_ExecAll(db, L"COMMIT") ? inserted : 0;
}

// Known as soon as the statement is prepared, so this works before the first NQ_SQLite_Next.
intptr_t NQ_SQLite_GetColumnCount(intptr_t result) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_SQLiteResult* set = NQ_SQLiteRt_Result(result);
    return set ? NQ_SQLiteRt_Api()->columnCount(set->statement) : 0;
}

// Checks the column range itself instead of using NQ_SQLiteRt_Cell, because names, unlike values,
// need no current row.
std::wstring NQ_SQLite_GetColumnName(intptr_t result, intptr_t column) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_SQLiteResult* set = NQ_SQLiteRt_Result(result);
    if (!set || column < 0 || column >= NQ_SQLiteRt_Api()->columnCount(set->statement))
        return std::wstring();
    const wchar_t* name = (const wchar_t*)NQ_SQLiteRt_Api()->columnName16(set->statement, (int)column);
    return name ? std::wstring(name) : std::wstring();
}

// Returns the stored count, so it can be read repeatedly until the next NQ_SQLiteRt_ExecAll on
// this handle resets it.
intptr_t NQ_SQLite_GetAffectedRows(intptr_t handle) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_SQLiteDb* db = NQ_SQLiteRt_Db(handle);
    return db ? db->affected : 0;
}

// SQLite keeps this per connection: it is the row id of the last successful INSERT made through
// this handle, or 0 if there was none.
intptr_t NQ_SQLite_GetLastInsertId(intptr_t handle) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_SQLiteDb* db = NQ_SQLiteRt_Db(handle);
    return db ? (intptr_t)NQ_SQLiteRt_Api()->lastInsertRowid(db->db) : 0;
}

// The three transaction commands are plain statements through NQ_SQLite_Exec, so a BEGIN inside an
// open transaction, or a COMMIT without one, fails with SQLite's message on the handle.
bool NQ_SQLite_BeginTransaction(intptr_t handle) { return NQ_SQLite_Exec(handle, L"BEGIN"); }
bool NQ_SQLite_Commit(intptr_t handle) { return NQ_SQLite_Exec(handle, L"COMMIT"); }
bool NQ_SQLite_Rollback(intptr_t handle) { return NQ_SQLite_Exec(handle, L"ROLLBACK"); }

// Looks in SQLite's own schema table. Views have another type there and do not count. The name is
// bound as a value, so it is passed bare, without identifier quotes.
bool NQ_SQLite_TableExists(intptr_t handle, const std::wstring& table) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_SQLiteDb* db = NQ_SQLiteRt_Db(handle);
    void* statement =
        db ? NQ_SQLiteRt_Prepare(db, L"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?") : nullptr;
    if (!statement)
        return false;
    NQ_SQLiteApi* api = NQ_SQLiteRt_Api();
    api->bindText16(statement, 1, table.c_str(), -1, reinterpret_cast<void (*)(void*)>(-1));
    // One step is enough, since only the presence of a row matters.
    const bool found = api->step(statement) == NQ_SQLITE_ROW;
    api->finalize(statement);
    return found;
}

// ---- ODBC (MySQL is ODBC with its own driver, quoting and escaping)

struct NQ_OdbcConnection
{
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
    std::wstring error;
    // Set by each statement that NQ_OdbcRt_Run runs successfully, queries included.
    intptr_t affected = 0;
};

// A statement that has already run, with its cursor before the first row until NQ_OdbcRt_Next.
struct NQ_OdbcResult
{
    SQLHSTMT statement = SQL_NULL_HSTMT;
    // The handle of the owning connection, by which NQ_OdbcRt_Close finds the statements to free.
    intptr_t connection = 0;
    bool onRow = false;
};

static std::map<intptr_t, NQ_OdbcConnection> g_NQ_OdbcConnections;
static std::map<intptr_t, NQ_OdbcResult> g_NQ_OdbcResults;

// Joins all diagnostic records of a handle, one per line, each as its five-character state in
// brackets and the message. ODBC drops the records at the next call on the handle and with the
// handle itself, so this has to be called before either.
static std::wstring NQ_OdbcRt_Diagnostics(SQLSMALLINT kind, SQLHANDLE handle) {
    std::wstring text;
    // Records count from 1; the loop ends at the first number that has none. A null handle skips
    // it and gives the general text at the end.
    for (SQLSMALLINT record = 1; handle != SQL_NULL_HANDLE; ++record) {
        SQLWCHAR state[6] = {0};
        SQLWCHAR message[1024] = {0};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN code = SQLGetDiagRecW(kind, handle, record, state, &native, message, 1024, &length);
        // A message longer than the buffer comes back cut with SQL_SUCCESS_WITH_INFO, which passes
        // this test, so its beginning is kept.
        if (!SQL_SUCCEEDED(code))
            break;
        if (!text.empty())
            text += L"\n";
        text += L"[" + std::wstring((const wchar_t*)state) + L"] " + std::wstring((const wchar_t*)message);
    }
    return text.empty() ? std::wstring(L"ODBC 操作失败") : text;
}

// The lookup for ODBC connections; as with SQLite, 0 leaves the last error alone so that the
// reason of a failed connect can still be read.
static NQ_OdbcConnection* NQ_OdbcRt_Connection(intptr_t handle) {
    auto it = g_NQ_OdbcConnections.find(handle);
    if (it == g_NQ_OdbcConnections.end()) {
        if (handle != 0)
            g_NQ_DbLastError = L"无效的数据库连接句柄";
        return nullptr;
    }
    return &it->second;
}

// Builds the handles in a local struct and puts it into the table only after the driver has
// connected. Until then each failure has to free what exists so far, since no entry owns it.
static intptr_t NQ_OdbcRt_Connect(const std::wstring& connectionString) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_OdbcConnection connection;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &connection.environment))) {
        g_NQ_DbLastError = L"ODBC 不可用：无法创建 ODBC 环境";
        return 0;
    }
    // ODBC needs the version set before a connection handle can be allocated from the environment.
    SQLSetEnvAttr(connection.environment, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, connection.environment, &connection.connection))) {
        // The connection handle was not created, so the reason is with the environment and has to
        // be read before that is freed.
        g_NQ_DbLastError = NQ_OdbcRt_Diagnostics(SQL_HANDLE_ENV, connection.environment);
        SQLFreeHandle(SQL_HANDLE_ENV, connection.environment);
        return 0;
    }
    // A copy, because the ODBC function takes a pointer to non-const characters.
    std::wstring text = connectionString;
    // SQL_DRIVER_NOPROMPT keeps the driver from opening a dialog; an incomplete connection string
    // fails instead.
    const SQLRETURN code = SQLDriverConnectW(connection.connection, NULL, (SQLWCHAR*)&text[0], (SQLSMALLINT)text.size(),
                                             NULL, 0, NULL, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(code)) {
        g_NQ_DbLastError = L"数据库连接失败：" + NQ_OdbcRt_Diagnostics(SQL_HANDLE_DBC, connection.connection);
        // The connection handle belongs to the environment, so it is freed first.
        SQLFreeHandle(SQL_HANDLE_DBC, connection.connection);
        SQLFreeHandle(SQL_HANDLE_ENV, connection.environment);
        return 0;
    }
    const intptr_t handle = g_NQ_DbNextHandle++;
    g_NQ_OdbcConnections[handle] = connection;
    return handle;
}

// Frees the statement and removes its entry, which makes the caller's iterator invalid.
static void NQ_OdbcRt_FreeResult(std::map<intptr_t, NQ_OdbcResult>::iterator it) {
    SQLFreeHandle(SQL_HANDLE_STMT, it->second.statement);
    g_NQ_OdbcResults.erase(it);
}

// The order is fixed by ODBC: statements first, then the disconnect, then the connection handle,
// which cannot be freed while connected, and the environment last.
static bool NQ_OdbcRt_Close(intptr_t handle) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_OdbcConnection* connection = NQ_OdbcRt_Connection(handle);
    if (!connection)
        return false;
    for (auto it = g_NQ_OdbcResults.begin(); it != g_NQ_OdbcResults.end();) {
        // Taken before the entry may be erased; afterwards it could no longer be advanced.
        auto next = std::next(it);
        if (it->second.connection == handle)
            NQ_OdbcRt_FreeResult(it);
        it = next;
    }
    SQLDisconnect(connection->connection);
    SQLFreeHandle(SQL_HANDLE_DBC, connection->connection);
    SQLFreeHandle(SQL_HANDLE_ENV, connection->environment);
    g_NQ_OdbcConnections.erase(handle);
    return true;
}

// A statement handle that has run sql; SQL_NULL_HSTMT with the error kept.
static SQLHSTMT NQ_OdbcRt_Run(NQ_OdbcConnection* connection, const std::wstring& sql) {
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection->connection, &statement))) {
        connection->error = NQ_OdbcRt_Diagnostics(SQL_HANDLE_DBC, connection->connection);
        return SQL_NULL_HSTMT;
    }
    std::wstring text = sql;
    const SQLRETURN code = SQLExecDirectW(statement, (SQLWCHAR*)&text[0], (SQLINTEGER)text.size());
    // ODBC 3 drivers answer SQL_NO_DATA when an UPDATE or DELETE matched no row. That is a success
    // with a count of 0.
    if (!SQL_SUCCEEDED(code) && code != SQL_NO_DATA) {
        // The reason is read from the statement, so this comes before it is freed.
        connection->error = NQ_OdbcRt_Diagnostics(SQL_HANDLE_STMT, statement);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        return SQL_NULL_HSTMT;
    }
    SQLLEN rows = 0;
    // Drivers may give -1 when the count is not known, as for many SELECTs; anything not above 0
    // is stored as 0.
    connection->affected = SQL_SUCCEEDED(SQLRowCount(statement, &rows)) && rows > 0 ? (intptr_t)rows : 0;
    return statement;
}

// Runs the statement and frees it at once; rows it may have produced are dropped, while the
// affected count stays on the connection.
static bool NQ_OdbcRt_Exec(intptr_t handle, const std::wstring& sql) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_OdbcConnection* connection = NQ_OdbcRt_Connection(handle);
    SQLHSTMT statement = connection ? NQ_OdbcRt_Run(connection, sql) : SQL_NULL_HSTMT;
    if (statement == SQL_NULL_HSTMT)
        return false;
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return true;
}

// The statement runs here already, unlike NQ_SQLite_Query, so errors of execution give 0 at this
// point and not at the first row.
static intptr_t NQ_OdbcRt_Query(intptr_t handle, const std::wstring& sql) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_OdbcConnection* connection = NQ_OdbcRt_Connection(handle);
    SQLHSTMT statement = connection ? NQ_OdbcRt_Run(connection, sql) : SQL_NULL_HSTMT;
    if (statement == SQL_NULL_HSTMT)
        return 0;
    const intptr_t result = g_NQ_DbNextHandle++;
    g_NQ_OdbcResults[result] = NQ_OdbcResult{statement, handle, false};
    return result;
}

static bool NQ_OdbcRt_Next(intptr_t result) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    auto it = g_NQ_OdbcResults.find(result);
    if (it == g_NQ_OdbcResults.end())
        return false;
    // The end of the rows, SQL_NO_DATA, does not count as succeeded, so it gives false just like
    // an error.
    it->second.onRow = SQL_SUCCEEDED(SQLFetch(it->second.statement));
    return it->second.onRow;
}

// The text of a column of the current row; false for none (no row, no column, NULL).
static bool NQ_OdbcRt_Cell(intptr_t result, intptr_t column, std::wstring* text) {
    auto it = g_NQ_OdbcResults.find(result);
    if (it == g_NQ_OdbcResults.end() || !it->second.onRow || column < 0)
        return false;
    text->clear();
    SQLWCHAR buffer[512];
    // Long values arrive in parts. The buffer takes 511 characters and the closing NUL, so a text
    // of 1200 characters comes as 511, 511 and 178.
    for (;;) {
        SQLLEN length = 0;
        const SQLRETURN code =
            SQLGetData(it->second.statement, (SQLUSMALLINT)(column + 1), SQL_C_WCHAR, buffer, sizeof buffer, &length);
        // A failed read, such as one of a column that does not exist, and NULL both give false.
        // SQL_NO_DATA after earlier parts means that the value is complete.
        if (!SQL_SUCCEEDED(code) || length == SQL_NULL_DATA)
            return code == SQL_NO_DATA && !text->empty();
        *text += (const wchar_t*)buffer;
        // SQL_SUCCESS marks the last part, and SQL_SUCCESS_WITH_INFO that more follows. An empty
        // text that is not NULL also ends here and gives true.
        if (code == SQL_SUCCESS)
            return true;
    }
}

// Turns a missing cell and NULL into an empty text; the number readers are built on it.
static std::wstring NQ_OdbcRt_GetText(intptr_t result, intptr_t column) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    std::wstring text;
    return NQ_OdbcRt_Cell(result, column, &text) ? text : std::wstring();
}

// Reads the cell as text and converts that: "12.7" gives 12, and NULL or a text without a leading
// number gives 0.
static intptr_t NQ_OdbcRt_GetInt(intptr_t result, intptr_t column) {
    return (intptr_t)_wtoi64(NQ_OdbcRt_GetText(result, column).c_str());
}

// Converts the text of the cell in the same way, with 0.0 where there is no number.
static double NQ_OdbcRt_GetDouble(intptr_t result, intptr_t column) {
    return _wtof(NQ_OdbcRt_GetText(result, column).c_str());
}

static void NQ_OdbcRt_CloseResult(intptr_t result) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    auto it = g_NQ_OdbcResults.find(result);
    if (it != g_NQ_OdbcResults.end())
        NQ_OdbcRt_FreeResult(it);
}

// Uses find and not NQ_OdbcRt_Connection, which would replace the last error with its own message
// for an unknown handle.
static std::wstring NQ_OdbcRt_GetError(intptr_t handle) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    auto it = g_NQ_OdbcConnections.find(handle);
    return it != g_NQ_OdbcConnections.end() ? it->second.error : g_NQ_DbLastError;
}

// Names in row 0 and data from row 1, as in NQ_SQLite_QueryTable, but every value is text here,
// whatever type the column has.
static NQ_Array2D NQ_OdbcRt_QueryTable(intptr_t handle, const std::wstring& sql) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_Array2D table;
    // This and the helpers below take the lock again while this function holds it; that works
    // because the mutex is recursive.
    const intptr_t result = NQ_OdbcRt_Query(handle, sql);
    if (!result)
        return table;
    SQLHSTMT statement = g_NQ_OdbcResults[result].statement;
    SQLSMALLINT columns = 0;
    // 0 for a statement without a result set, which leaves an empty row of names and no data.
    SQLNumResultCols(statement, &columns);
    NQ_Array names;
    for (SQLSMALLINT i = 1; i <= columns; ++i) {
        SQLWCHAR name[256] = {0};
        SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeColW(statement, i, name, 256, &length, &type, &size, &digits, &nullable);
        names.push_back(NQ_Any(std::wstring((const wchar_t*)name)));
    }
    table.push_back(names);
    while (NQ_OdbcRt_Next(result)) {
        NQ_Array row;
        for (SQLSMALLINT i = 0; i < columns; ++i) {
            std::wstring text;
            // NULL becomes an empty NQ_Any, while an empty text stays a text. Cells are read from
            // left to right, the order many drivers require of SQLGetData.
            row.push_back(NQ_OdbcRt_Cell(result, i, &text) ? NQ_Any(text) : NQ_Any());
        }
        table.push_back(row);
    }
    NQ_OdbcRt_CloseResult(result);
    return table;
}

// Autocommit off for a transaction, back on when it ends.
static bool NQ_OdbcRt_Transaction(intptr_t handle, int step) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_OdbcConnection* connection = NQ_OdbcRt_Connection(handle);
    if (!connection)
        return false;
    SQLRETURN code;
    if (step == 0) {
        // ODBC has no call to begin: with autocommit off, the next statement opens the transaction
        // by itself.
        code = SQLSetConnectAttrW(connection->connection, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0);
    } else {
        // The transaction must end before autocommit is turned on, because turning it on commits
        // whatever is still open.
        code = SQLEndTran(SQL_HANDLE_DBC, connection->connection, step == 1 ? SQL_COMMIT : SQL_ROLLBACK);
        SQLSetConnectAttrW(connection->connection, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_ON, 0);
    }
    if (!SQL_SUCCEEDED(code))
        connection->error = NQ_OdbcRt_Diagnostics(SQL_HANDLE_DBC, connection->connection);
    return SQL_SUCCEEDED(code);
}

// The lock is held over the run and the read of the count, so no other thread can run a statement
// on the connection in between.
static intptr_t NQ_OdbcRt_Affecting(intptr_t handle, const std::wstring& sql) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    return NQ_OdbcRt_Exec(handle, sql) ? g_NQ_OdbcConnections[handle].affected : 0;
}

// All rows in one transaction with one prepared statement. The quote character comes from the
// caller, as it depends on the database behind the driver.
static intptr_t NQ_OdbcRt_BatchInsert(intptr_t handle, const std::wstring& table, const std::wstring& fields,
                                      const NQ_Array2D& rows, wchar_t quote) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_OdbcConnection* connection = NQ_OdbcRt_Connection(handle);
    if (!connection || !NQ_OdbcRt_Transaction(handle, 0))
        return 0;
    const std::vector<std::wstring> names = NQ_DbRt_SplitFields(fields);
    std::wstring sql = NQ_DbRt_InsertStatement(table, names, quote);
    SQLHSTMT statement = SQL_NULL_HSTMT;
    bool ok = SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection->connection, &statement)) &&
              SQL_SUCCEEDED(SQLPrepareW(statement, (SQLWCHAR*)&sql[0], (SQLINTEGER)sql.size()));
    intptr_t inserted = 0;
    for (size_t r = 0; ok && r < rows.size(); ++r) {
        // SQLBindParameter stores only addresses, and SQLExecute reads the data behind them. Both
        // vectors therefore get their full size up front, so that no element moves, and live until
        // the row has been executed.
        std::vector<std::wstring> values(names.size());
        std::vector<SQLLEN> lengths(names.size());
        for (size_t c = 0; c < names.size(); ++c) {
            // A short row is filled up with NULL, as in the SQLite batch insert.
            const bool missing = c >= rows[r].size() || rows[r][c].type == NQ_Any::TypeNone;
            values[c] = missing ? std::wstring() : rows[r][c].toStr();
            // SQL_NULL_DATA sends NULL and the buffer is not read; SQL_NTS makes the driver take
            // the text up to its closing NUL.
            lengths[c] = missing ? SQL_NULL_DATA : SQL_NTS;
            // All values go as wide text, which the database converts to the type of the column.
            // The size is one more than the length, so an empty text does not declare a size of 0,
            // which drivers reject.
            SQLBindParameter(statement, (SQLUSMALLINT)(c + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                             values[c].size() + 1, 0, (SQLPOINTER)values[c].c_str(), 0, &lengths[c]);
        }
        ok = SQL_SUCCEEDED(SQLExecute(statement));
        if (ok)
            ++inserted;
        // Closes any cursor but keeps the statement prepared for the next row.
        SQLFreeStmt(statement, SQL_CLOSE);
    }
    if (!ok)
        connection->error = statement != SQL_NULL_HSTMT ? NQ_OdbcRt_Diagnostics(SQL_HANDLE_STMT, statement)
                                                        : NQ_OdbcRt_Diagnostics(SQL_HANDLE_DBC, connection->connection);
    if (statement != SQL_NULL_HSTMT)
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    if (!ok) {
        // The rollback can store an error of its own on the connection; the one of the failed
        // insert is put back after it.
        const std::wstring error = connection->error;
        NQ_OdbcRt_Transaction(handle, 2);
        connection->error = error;
        return 0;
    }
    // Rows count as inserted only when the commit has succeeded.
    return NQ_OdbcRt_Transaction(handle, 1) ? inserted : 0;
}

// These commands and the NQ_MySQL ones further down call the same functions on the same tables, so
// a handle from NQ_MySQL_Connect works with the NQ_ODBC commands too.
intptr_t NQ_ODBC_Connect(const std::wstring& connectionString) { return NQ_OdbcRt_Connect(connectionString); }
bool NQ_ODBC_Close(intptr_t handle) { return NQ_OdbcRt_Close(handle); }
bool NQ_ODBC_Exec(intptr_t handle, const std::wstring& sql) { return NQ_OdbcRt_Exec(handle, sql); }
intptr_t NQ_ODBC_Query(intptr_t handle, const std::wstring& sql) { return NQ_OdbcRt_Query(handle, sql); }
bool NQ_ODBC_Next(intptr_t result) { return NQ_OdbcRt_Next(result); }
intptr_t NQ_ODBC_GetInt(intptr_t result, intptr_t column) { return NQ_OdbcRt_GetInt(result, column); }
std::wstring NQ_ODBC_GetText(intptr_t result, intptr_t column) { return NQ_OdbcRt_GetText(result, column); }
double NQ_ODBC_GetDouble(intptr_t result, intptr_t column) { return NQ_OdbcRt_GetDouble(result, column); }
void NQ_ODBC_CloseResult(intptr_t result) { NQ_OdbcRt_CloseResult(result); }
std::wstring NQ_ODBC_GetError(intptr_t handle) { return NQ_OdbcRt_GetError(handle); }

// A value of an ODBC connection string: in braces, a closing brace doubled, whenever it holds a
// character that would end or change the attribute.
static std::wstring NQ_OdbcRt_ConnectionValue(const std::wstring& value) {
    // An empty value is put in braces as well and becomes {}. The value p;w}d becomes {p;w}}d},
    // while localhost stays as it is.
    if (value.find_first_of(L";{}=[]()?*!@, \t") == std::wstring::npos && !value.empty())
        return value;
    std::wstring braced = L"{";
    for (wchar_t c : value) {
        braced += c;
        if (c == L'}')
            braced += L'}';
    }
    return braced + L"}";
}

// The installed MySQL ODBC drivers' names, newest first as the driver list has them.
static std::wstring NQ_OdbcRt_MySqlDriver() {
    SQLHENV environment = SQL_NULL_HENV;
    std::wstring found;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        return found;
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    SQLWCHAR name[256];
    SQLWCHAR attributes[1024];
    SQLSMALLINT nameLength = 0, attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDriversW(environment, direction, name, 256, &nameLength, attributes, 1024, &attributesLength))) {
        // The first call starts the list and each later one moves on; without this change the loop
        // would read the first driver again and again.
        direction = SQL_FETCH_NEXT;
        const std::wstring driver((const wchar_t*)name);
        // The first MySQL driver is taken as a fallback, and one with "Unicode" in its name
        // replaces it. With an ANSI and a Unicode driver installed, the Unicode one is chosen in
        // either order.
        if (driver.find(L"MySQL") != std::wstring::npos && (found.empty() || driver.find(L"Unicode") != std::wstring::npos))
            found = driver;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return found;
}

// Builds a connection string and passes it to NQ_OdbcRt_Connect. A driver name given by the caller
// is used without checking that it is installed; a wrong one then fails in the connect.
intptr_t NQ_MySQL_Connect(const std::wstring& host, const std::wstring& user, const std::wstring& password,
                          const std::wstring& database, intptr_t port = 3306, const std::wstring& driver = L"") {
    const std::wstring chosen = driver.empty() ? NQ_OdbcRt_MySqlDriver() : driver;
    if (chosen.empty()) {
        // The search for a driver runs without the lock; it is needed only for writing the shared
        // error text.
        std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
        g_NQ_DbLastError = L"未找到 MySQL ODBC 驱动：请安装 MySQL Connector/ODBC";
        return 0;
    }
    // Each text goes through NQ_OdbcRt_ConnectionValue, so a semicolon in a password cannot end
    // its attribute. A driver name with blanks comes out in braces the same way. The port is a
    // number and needs none.
    return NQ_OdbcRt_Connect(L"Driver=" + NQ_OdbcRt_ConnectionValue(chosen) + L";Server=" +
                             NQ_OdbcRt_ConnectionValue(host) + L";Port=" + std::to_wstring(port) +
                             L";Database=" + NQ_OdbcRt_ConnectionValue(database) + L";Uid=" +
                             NQ_OdbcRt_ConnectionValue(user) + L";Pwd=" + NQ_OdbcRt_ConnectionValue(password) +
                             L";CharSet=utf8mb4;");
}

bool NQ_MySQL_Close(intptr_t handle) { return NQ_OdbcRt_Close(handle); }
bool NQ_MySQL_Exec(intptr_t handle, const std::wstring& sql) { return NQ_OdbcRt_Exec(handle, sql); }
intptr_t NQ_MySQL_Query(intptr_t handle, const std::wstring& sql) { return NQ_OdbcRt_Query(handle, sql); }
bool NQ_MySQL_Next(intptr_t result) { return NQ_OdbcRt_Next(result); }
intptr_t NQ_MySQL_GetInt(intptr_t result, intptr_t column) { return NQ_OdbcRt_GetInt(result, column); }
std::wstring NQ_MySQL_GetText(intptr_t result, intptr_t column) { return NQ_OdbcRt_GetText(result, column); }
double NQ_MySQL_GetDouble(intptr_t result, intptr_t column) { return NQ_OdbcRt_GetDouble(result, column); }
void NQ_MySQL_CloseResult(intptr_t result) { NQ_OdbcRt_CloseResult(result); }
std::wstring NQ_MySQL_GetError(intptr_t handle) { return NQ_OdbcRt_GetError(handle); }
NQ_Array2D NQ_MySQL_QueryTable(intptr_t handle, const std::wstring& sql) { return NQ_OdbcRt_QueryTable(handle, sql); }

// MySQL quotes identifiers with backticks, where the SQLite commands pass double quotes. Returns
// the number of deleted rows, or 0 for none or a failure.
intptr_t NQ_MySQL_Delete(intptr_t handle, const std::wstring& table, const std::wstring& condition = L"") {
    return NQ_OdbcRt_Affecting(handle, NQ_DbRt_DeleteStatement(table, condition, L'`'));
}

// Returns MySQL's affected count, or 0 when the statement fails. By default MySQL does not count
// rows that already held the new values.
intptr_t NQ_MySQL_Update(intptr_t handle, const std::wstring& table, const std::wstring& assignments,
                         const std::wstring& condition = L"") {
    return NQ_OdbcRt_Affecting(handle, NQ_DbRt_UpdateStatement(table, assignments, condition, L'`'));
}

intptr_t NQ_MySQL_BatchInsert(intptr_t handle, const std::wstring& table, const std::wstring& fields, const NQ_Array2D& rows) {
    return NQ_OdbcRt_BatchInsert(handle, table, fields, rows, L'`');
}

// The count of the last statement run on the connection, including the SELECT that
// NQ_MySQL_GetLastInsertId sends, so read this one first when both are needed.
intptr_t NQ_MySQL_GetAffectedRows(intptr_t handle) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    NQ_OdbcConnection* connection = NQ_OdbcRt_Connection(handle);
    return connection ? connection->affected : 0;
}

// MySQL keeps the value per connection, so the query has to run on the handle that made the
// insert. It is 0 when the query fails or no id has been generated.
intptr_t NQ_MySQL_GetLastInsertId(intptr_t handle) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DbLock);
    const intptr_t result = NQ_OdbcRt_Query(handle, L"SELECT LAST_INSERT_ID()");
    const intptr_t id = result && NQ_OdbcRt_Next(result) ? NQ_OdbcRt_GetInt(result, 0) : 0;
    // Also reached with a result of 0, which is never in the table, so the call does nothing then.
    NQ_OdbcRt_CloseResult(result);
    return id;
}

// Each passes its step to NQ_OdbcRt_Transaction. Between begin and the end of the transaction,
// every statement on this handle belongs to it.
bool NQ_MySQL_BeginTransaction(intptr_t handle) { return NQ_OdbcRt_Transaction(handle, 0); }
bool NQ_MySQL_Commit(intptr_t handle) { return NQ_OdbcRt_Transaction(handle, 1); }
bool NQ_MySQL_Rollback(intptr_t handle) { return NQ_OdbcRt_Transaction(handle, 2); }

// ---- Texts for statements

// MySQL's escapes inside a quoted value: NUL, line feed, carriage return, backslash, both quotes
// and Ctrl-Z.
std::wstring NQ_MySQL_Escape(const std::wstring& text) {
    std::wstring escaped;
    for (wchar_t c : text) {
        switch (c) {
        // Writes two characters, a backslash and the digit 0, not a NUL.
        case L'\0': escaped += L"\\0"; break;
        case L'\n': escaped += L"\\n"; break;
        case L'\r': escaped += L"\\r"; break;
        case L'\\': escaped += L"\\\\"; break;
        case L'\'': escaped += L"\\'"; break;
        case L'"': escaped += L"\\\""; break;
        case 0x1A: escaped += L"\\Z"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// Standard SQL: a single quote doubled.
std::wstring NQ_DB_EscapeString(const std::wstring& text) {
    std::wstring escaped;
    for (wchar_t c : text) {
        escaped += c;
        if (c == L'\'')
            escaped += L'\'';
    }
    return escaped;
}

// "年-月-日 时:分:秒" of a date written with any separators ("2024/1/5 8:03", "2024年1月5日"),
// the current local time when empty, "" when it has no year, month and day in range.
std::wstring NQ_DB_FormatDate(const std::wstring& dateTime = L"") {
    // Year, month, day, hour, minute, second. Parts that the text does not give stay 0, so a date
    // alone ends in 00:00:00.
    int parts[6] = {0, 0, 0, 0, 0, 0};
    if (dateTime.empty()) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        parts[0] = now.wYear;
        parts[1] = now.wMonth;
        parts[2] = now.wDay;
        parts[3] = now.wHour;
        parts[4] = now.wMinute;
        parts[5] = now.wSecond;
    } else {
        int count = 0;
        // Reads up to six runs of digits and skips everything between them; what follows the sixth
        // is ignored. "2024/1/5 8:03" gives 2024, 1, 5, 8, 3 and becomes 2024-01-05 08:03:00.
        for (size_t i = 0; i < dateTime.size() && count < 6;) {
            if (dateTime[i] < L'0' || dateTime[i] > L'9') {
                ++i;
                continue;
            }
            long value = 0;
            size_t digits = 0;
            // Digits are added only while the value is below 100000, so it never passes 999999 and
            // cannot overflow. A longer run keeps a value that is too large for any of the ranges.
            // "20240105" is a single run, so it has no month or day and gives an empty text.
            for (; i < dateTime.size() && dateTime[i] >= L'0' && dateTime[i] <= L'9'; ++i, ++digits)
                value = value < 100000 ? value * 10 + (dateTime[i] - L'0') : value;
            parts[count++] = (int)value;
        }
        // The parts must stand in the order year, month, day. Seconds go up to 60 to let a leap
        // second through. Negative values cannot occur, because a minus sign is only a separator
        // here.
        const bool valid = count >= 3 && parts[0] >= 1 && parts[0] <= 9999 && parts[1] >= 1 && parts[1] <= 12 &&
                           parts[2] >= 1 && parts[2] <= 31 && parts[3] <= 23 && parts[4] <= 59 && parts[5] <= 60;
        if (!valid)
            return std::wstring();
    }
    wchar_t text[32];
    // The ranges above keep the text at 19 characters, so it fits the buffer with its closing NUL.
    swprintf(text, 32, L"%04d-%02d-%02d %02d:%02d:%02d", parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
    return text;
}
