// The JavaScript engine class on Duktape, whose sources the build compiles into the program.
// Every script runs in a protected call, so a script error becomes the class's error text instead
// of ending the program. The heap allocates through counting functions that refuse memory beyond
// the limit; the engine turns a refused allocation into an error of the running script.
#ifndef NQ_JSENGINE_RUNTIME_H
#define NQ_JSENGINE_RUNTIME_H

#include <windows.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "duktape.h"

// Owns one Duktape heap, created by init() and kept until dispose(), a further init() or the
// destructor, so globals set by one script are there for the next. Results come back as text, and
// an empty text may be undefined, an empty string or a failure. After running a script or calling
// a function, getError() tells which: result() clears the error text and failed() never leaves it
// empty.
class NQ_JSEngine
{
public:
    NQ_JSEngine() = default;
    // A copy would destroy the same heap twice, and the heap also keeps the address of this
    // object's m_memory.
    NQ_JSEngine(const NQ_JSEngine&) = delete;
    NQ_JSEngine& operator=(const NQ_JSEngine&) = delete;
    ~NQ_JSEngine() { dispose(); }

    // memoryLimit in bytes; 0 for none.
    bool init(intptr_t memoryLimit = 0) {
        // The old heap goes first, so that its blocks are taken off the count before the new heap
        // starts allocating under the new limit. All earlier globals are lost.
        dispose();
        m_memory.limit = memoryLimit > 0 ? (size_t)memoryLimit : 0;
        m_context = duk_create_heap(allocate, reallocate, release, &m_memory, fatal);
        if (!m_context) {
            m_error = L"JS 引擎初始化失败";
            return false;
        }
        m_error.clear();
        return true;
    }

    void dispose() {
        if (m_context)
            duk_destroy_heap(m_context);
        // Cleared so that a second call does nothing and ready() reports the engine as not
        // initialised.
        m_context = nullptr;
    }

    std::wstring execute(const std::wstring& script) {
        if (!ready())
            return std::wstring();
        const std::string source = utf8(script);
        // A nonzero return means the script did not compile or threw. Either way one value is left
        // on the stack, the result or the error, and result() or failed() pops it.
        if (duk_peval_lstring(m_context, source.data(), source.size()) != 0)
            return failed();
        return result();
    }

    std::wstring executeFile(const std::wstring& path) {
        if (!ready())
            return std::wstring();
        FILE* file = _wfopen(path.c_str(), L"rb");
        if (!file) {
            m_error = L"无法打开脚本文件：" + path;
            return std::wstring();
        }
        std::string source;
        char buffer[4096];
        size_t count;
        while ((count = fread(buffer, 1, sizeof buffer, file)) > 0)
            source.append(buffer, count);
        fclose(file);
        // A UTF-8 byte order mark is removed from the start, so that compilation begins at the
        // script's own text.
        if (source.compare(0, 3, "\xEF\xBB\xBF") == 0)
            source.erase(0, 3);
        // The compile call takes the file name from the stack and leaves the compiled function in
        // its place, which duk_pcall then runs and replaces with its result. If either step fails,
        // the error is on top instead, which is what failed() expects.
        duk_push_string(m_context, utf8(path).c_str());
        if (duk_pcompile_lstring_filename(m_context, 0, source.data(), source.size()) != 0 ||
            duk_pcall(m_context, 0) != 0)
            return failed();
        return result();
    }

    bool setVariable(const std::wstring& name, const NQ_Any& value) {
        if (!ready())
            return false;
        duk_push_global_object(m_context);
        push(value);
        const std::string key = utf8(name);
        // The global object lies below the value, hence -2. Storing pops the value, so a single
        // pop afterwards leaves the stack as it was.
        const bool stored = duk_put_prop_lstring(m_context, -2, key.data(), key.size()) != 0;
        duk_pop(m_context);
        return stored;
    }

    std::wstring getVariable(const std::wstring& name) {
        if (!ready())
            return std::wstring();
        const std::string key = utf8(name);
        duk_push_global_object(m_context);
        duk_get_prop_lstring(m_context, -1, key.data(), key.size());
        // A variable that does not exist and one that is undefined both give an empty text, while
        // null gives "null". The text is copied before the pop, since the pointer belongs to the
        // value on the stack.
        const std::wstring text = duk_is_undefined(m_context, -1) ? std::wstring() : wide(duk_safe_to_string(m_context, -1));
        duk_pop_2(m_context);
        return text;
    }

    template <typename... Arguments>
    std::wstring callFunction(const std::wstring& name, const Arguments&... arguments) {
        return callWith(name, std::vector<NQ_Any>{NQ_Any(arguments)...});
    }

    void runGC() {
        if (m_context)
            duk_gc(m_context, 0);
    }

    // Takes effect for the allocations that follow; what the heap holds already stays.
    void setMemoryLimit(intptr_t bytes) { m_memory.limit = bytes > 0 ? (size_t)bytes : 0; }

    bool isValid() const { return m_context != nullptr; }
    std::wstring getError() const { return m_error; }

    std::wstring getVersion() const {
        // The version is one number with two decimal digits each for minor and patch: 10203 would
        // give 10203 / 10000 = 1, 10203 / 100 % 100 = 2 and 10203 % 100 = 3, so "1.2.3".
        const long version = (long)DUK_VERSION;
        return L"Duktape " + std::to_wstring(version / 10000) + L"." + std::to_wstring(version / 100 % 100) + L"." +
               std::to_wstring(version % 100);
    }

    intptr_t getMemoryUsage() const { return (intptr_t)m_memory.used; }

private:
    struct Memory
    {
        // Counts the bytes Duktape asked for, without the size header before each block.
        size_t used = 0;
        size_t limit = 0; // 0: none
    };

    // Every block starts with its size, so that freeing and growing keep the count exact.
    static const size_t kHeader = sizeof(max_align_t);

    static void* allocate(void* data, duk_size_t size) {
        Memory* memory = static_cast<Memory*>(data);
        // Reaching the limit exactly is allowed: with a limit of 1000 and 900 in use, 100 more
        // bytes pass and 101 are refused.
        if (memory->limit && memory->used + size > memory->limit)
            return nullptr;
        char* block = static_cast<char*>(malloc(size + kHeader));
        if (!block)
            return nullptr;
        memcpy(block, &size, sizeof size);
        memory->used += size;
        return block + kHeader;
    }

    static void* reallocate(void* data, void* pointer, duk_size_t size) {
        Memory* memory = static_cast<Memory*>(data);
        if (!pointer)
            return allocate(data, size);
        char* block = static_cast<char*>(pointer) - kHeader;
        size_t old = 0;
        memcpy(&old, block, sizeof old);
        if (size == 0) {
            release(data, pointer);
            return nullptr;
        }
        // Only growth is checked, and only by the difference, so a block can still shrink when the
        // limit has been lowered below what is in use.
        if (memory->limit && size > old && memory->used + (size - old) > memory->limit)
            return nullptr;
        char* grown = static_cast<char*>(realloc(block, size + kHeader));
        // A failed realloc leaves the old block valid, so neither its header nor the count may
        // change here.
        if (!grown)
            return nullptr;
        memcpy(grown, &size, sizeof size);
        // With 500 bytes in use, growing a block from 100 to 160 gives 500 - 100 + 160 = 560.
        memory->used = memory->used - old + size;
        return grown + kHeader;
    }

    static void release(void* data, void* pointer) {
        if (!pointer)
            return;
        char* block = static_cast<char*>(pointer) - kHeader;
        size_t size = 0;
        memcpy(&size, block, sizeof size);
        static_cast<Memory*>(data)->used -= size;
        free(block);
    }

    // Reached only by an error outside any protected call, which this class never makes.
    static void fatal(void*, const char* message) {
        fprintf(stderr, "JS engine fatal error: %s\n", message ? message : "");
        fflush(stderr);
        // Duktape does not allow its fatal handler to return, so the process ends here.
        ExitProcess(70);
    }

    static std::string utf8(const std::wstring& text) {
        if (text.empty())
            return std::string();
        const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), NULL, 0, NULL, NULL);
        std::string bytes((size_t)(length > 0 ? length : 0), '\0');
        if (length > 0)
            WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &bytes[0], length, NULL, NULL);
        return bytes;
    }

    static std::wstring wide(const char* text) {
        if (!text || !*text)
            return std::wstring();
        // With -1 the length includes the terminator, so "ab" measures 3 and the string gets 2
        // characters; a length of 1 means there is nothing to convert.
        const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, NULL, 0);
        std::wstring result((size_t)(length > 0 ? length - 1 : 0), L'\0');
        if (length > 1)
            MultiByteToWideChar(CP_UTF8, 0, text, -1, &result[0], length);
        return result;
    }

    bool ready() {
        if (m_context)
            return true;
        m_error = L"JS 引擎未初始化";
        return false;
    }

    void push(const NQ_Any& value) {
        switch (value.type) {
        // JavaScript numbers are doubles, so integers beyond 2^53 may be rounded.
        case NQ_Any::TypeInt: duk_push_number(m_context, (duk_double_t)value.intVal); break;
        case NQ_Any::TypeDouble: duk_push_number(m_context, value.doubleVal); break;
        case NQ_Any::TypeBool: duk_push_boolean(m_context, value.boolVal); break;
        case NQ_Any::TypeString: {
            const std::string text = utf8(value.strVal);
            duk_push_lstring(m_context, text.data(), text.size());
            break;
        }
        // Types without a case above still push one value; callWith counts on this, as the
        // argument count it passes must match the stack.
        default: duk_push_undefined(m_context);
        }
    }

    // The value on top as text ("" for undefined), popped; the error text cleared.
    std::wstring result() {
        const std::wstring text = duk_is_undefined(m_context, -1) ? std::wstring() : wide(duk_safe_to_string(m_context, -1));
        duk_pop(m_context);
        m_error.clear();
        return text;
    }

    // The error on top becomes the error text ("SyntaxError: ...", "RangeError: ..."), popped.
    std::wstring failed() {
        m_error = wide(duk_safe_to_string(m_context, -1));
        // Keeps the error text from being empty after a failure, as callers have no other sign of
        // one.
        if (m_error.empty())
            m_error = L"脚本执行出错";
        duk_pop(m_context);
        return std::wstring();
    }

    std::wstring callWith(const std::wstring& name, const std::vector<NQ_Any>& arguments) {
        if (!ready())
            return std::wstring();
        const std::string key = utf8(name);
        duk_push_global_object(m_context);
        duk_get_prop_lstring(m_context, -1, key.data(), key.size());
        // Removes the global object from under the function, so that only the function and its
        // arguments are on the stack for duk_pcall. The call replaces them with one value, and
        // result() or failed() then leaves the stack balanced.
        duk_remove(m_context, -2);
        if (!duk_is_function(m_context, -1)) {
            duk_pop(m_context);
            m_error = L"函数不存在：" + name;
            return std::wstring();
        }
        for (const NQ_Any& argument : arguments)
            push(argument);
        if (duk_pcall(m_context, (duk_idx_t)arguments.size()) != 0)
            return failed();
        return result();
    }

    duk_context* m_context = nullptr;
    // The heap holds this member's address and updates it through its last release; the destructor
    // disposes of the heap before the members go.
    Memory m_memory;
    std::wstring m_error;
};

#endif
