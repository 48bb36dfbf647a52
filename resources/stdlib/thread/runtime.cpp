// Threads, locks, thread pools, atomics, semaphores and events. Every handle the commands give
// out is a key into one table of this runtime (keys are never reused, and a key of one kind is
// never valid for another), so an unknown, destroyed or wrong handle is an error result.
//
// Waiting on the program's main (GUI) thread keeps its messages flowing: a worker that sends a
// message to a window, or waits for the GUI to run something for it, would otherwise never
// finish, and the wait would never end.
#include <windows.h>
#include <process.h>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

extern DWORD g_mainThreadId;

// ---- Waiting

static bool NQ_ThreadRt_IsMainThread() { return g_mainThreadId != 0 && GetCurrentThreadId() == g_mainThreadId; }

// Waits for `handle` at most `timeout` ms (negative: no limit). On the main thread every message
// that arrives meanwhile is dispatched; a WM_QUIT is put back once the wait is over.
static bool NQ_ThreadRt_Wait(HANDLE handle, intptr_t timeout) {
    if (!NQ_ThreadRt_IsMainThread())
        return WaitForSingleObject(handle, timeout < 0 ? INFINITE : (DWORD)timeout) == WAIT_OBJECT_0;
    const ULONGLONG deadline = timeout < 0 ? 0 : GetTickCount64() + (ULONGLONG)timeout;
    bool quit = false;
    WPARAM quitCode = 0;
    bool signalled = false;
    for (;;) {
        DWORD wait = INFINITE;
        if (timeout >= 0) {
            const ULONGLONG now = GetTickCount64();
            wait = now >= deadline ? 0 : (DWORD)(deadline - now);
        }
        const DWORD result = MsgWaitForMultipleObjectsEx(1, &handle, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (result == WAIT_OBJECT_0) {
            signalled = true;
            break;
        }
        if (result != WAIT_OBJECT_0 + 1)
            break; // the time is up, or the handle is no waitable object
        MSG message;
        while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                quitCode = message.wParam;
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (quit)
        PostQuitMessage((int)quitCode);
    return signalled;
}

// ---- Handle tables

struct NQ_ThreadData {
    HANDLE handle = NULL;
    unsigned id = 0;
    std::function<void()> body;
};

struct NQ_ThreadRt_Lock {
    CRITICAL_SECTION section;
    NQ_ThreadRt_Lock() { InitializeCriticalSection(&section); }
    ~NQ_ThreadRt_Lock() { DeleteCriticalSection(&section); }
};

// A kernel object the commands wait on: a semaphore or an event.
struct NQ_ThreadRt_Object {
    HANDLE handle;
    bool semaphore;
    NQ_ThreadRt_Object(HANDLE h, bool isSemaphore) : handle(h), semaphore(isSemaphore) {}
    ~NQ_ThreadRt_Object() { CloseHandle(handle); }
};

class NQ_ThreadPool;

// The tables live as long as the process: a thread still running while the program ends may
// still look its handles up.
struct NQ_ThreadRt_Tables {
    std::mutex lock;
    intptr_t next = 1;
    std::map<intptr_t, std::shared_ptr<NQ_ThreadData>> threads;
    std::map<intptr_t, std::shared_ptr<NQ_ThreadRt_Lock>> locks;
    std::map<intptr_t, std::shared_ptr<NQ_ThreadRt_Object>> objects;
    std::map<intptr_t, std::shared_ptr<NQ_ThreadPool>> pools;
};

static NQ_ThreadRt_Tables& NQ_ThreadRt_Table() {
    static NQ_ThreadRt_Tables* tables = new NQ_ThreadRt_Tables();
    return *tables;
}

template <typename T>
static std::shared_ptr<T> NQ_ThreadRt_Find(std::map<intptr_t, std::shared_ptr<T>>& table, intptr_t key) {
    std::lock_guard<std::mutex> guard(NQ_ThreadRt_Table().lock);
    const auto found = table.find(key);
    return found == table.end() ? std::shared_ptr<T>() : found->second;
}

template <typename T>
static intptr_t NQ_ThreadRt_Add(std::map<intptr_t, std::shared_ptr<T>>& table, const std::shared_ptr<T>& value) {
    std::lock_guard<std::mutex> guard(NQ_ThreadRt_Table().lock);
    const intptr_t key = NQ_ThreadRt_Table().next++;
    table[key] = value;
    return key;
}

template <typename T>
static std::shared_ptr<T> NQ_ThreadRt_Remove(std::map<intptr_t, std::shared_ptr<T>>& table, intptr_t key) {
    std::lock_guard<std::mutex> guard(NQ_ThreadRt_Table().lock);
    const auto found = table.find(key);
    if (found == table.end())
        return std::shared_ptr<T>();
    std::shared_ptr<T> value = found->second;
    table.erase(found);
    return value;
}

// ---- Threads

static unsigned __stdcall NQ_ThreadRt_Entry(void* parameter) {
    // The thread holds its own reference, so its data outlives a join that forgets the key.
    std::shared_ptr<NQ_ThreadData>* data = (std::shared_ptr<NQ_ThreadData>*)parameter;
    std::shared_ptr<NQ_ThreadData> own = *data;
    delete data;
    own->body();
    return 0;
}

static std::shared_ptr<NQ_ThreadData> NQ_ThreadRt_Start(const std::function<void()>& body) {
    std::shared_ptr<NQ_ThreadData> data = std::make_shared<NQ_ThreadData>();
    data->body = body;
    std::shared_ptr<NQ_ThreadData>* parameter = new std::shared_ptr<NQ_ThreadData>(data);
    const uintptr_t handle = _beginthreadex(NULL, 0, NQ_ThreadRt_Entry, parameter, CREATE_SUSPENDED, &data->id);
    if (handle == 0) {
        delete parameter;
        return std::shared_ptr<NQ_ThreadData>();
    }
    data->handle = (HANDLE)handle;
    ResumeThread(data->handle);
    return data;
}

// The thread's handle; 0 when it could not start.
intptr_t NQ_Thread_Start(const std::function<void()>& body) {
    if (!body)
        return 0;
    std::shared_ptr<NQ_ThreadData> data = NQ_ThreadRt_Start(body);
    return data ? NQ_ThreadRt_Add(NQ_ThreadRt_Table().threads, data) : 0;
}

// True once the thread has ended (its handle is then no longer valid); false on a timeout or
// for an unknown handle.
bool NQ_Thread_Join(intptr_t thread, intptr_t timeout = -1) {
    std::shared_ptr<NQ_ThreadData> data = NQ_ThreadRt_Find(NQ_ThreadRt_Table().threads, thread);
    if (!data || !NQ_ThreadRt_Wait(data->handle, timeout))
        return false;
    if (NQ_ThreadRt_Remove(NQ_ThreadRt_Table().threads, thread))
        CloseHandle(data->handle);
    return true;
}

// A thread handle taken from an array.
bool NQ_Thread_Join(const NQ_Any& thread, intptr_t timeout = -1) { return NQ_Thread_Join((intptr_t)thread.toInt(), timeout); }

void NQ_Thread_JoinAll(const std::vector<intptr_t>& threads) {
    for (intptr_t thread : threads)
        NQ_Thread_Join(thread);
}

void NQ_Thread_JoinAll(const std::vector<NQ_Any>& threads) {
    for (const NQ_Any& thread : threads)
        NQ_Thread_Join((intptr_t)thread.toInt());
}

void NQ_Thread_Sleep(intptr_t milliseconds) { Sleep(milliseconds < 0 ? 0 : (DWORD)milliseconds); }

intptr_t NQ_Thread_GetId() { return (intptr_t)GetCurrentThreadId(); }

intptr_t NQ_Thread_GetCpuCount() {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    return system.dwNumberOfProcessors > 0 ? (intptr_t)system.dwNumberOfProcessors : 1;
}

// ---- Locks (recursive: the thread that holds one may take it again)

intptr_t NQ_Thread_CreateMutex() { return NQ_ThreadRt_Add(NQ_ThreadRt_Table().locks, std::make_shared<NQ_ThreadRt_Lock>()); }

void NQ_Thread_DestroyMutex(intptr_t lock) { NQ_ThreadRt_Remove(NQ_ThreadRt_Table().locks, lock); }

void NQ_Thread_Lock(intptr_t lock) {
    std::shared_ptr<NQ_ThreadRt_Lock> entry = NQ_ThreadRt_Find(NQ_ThreadRt_Table().locks, lock);
    if (entry)
        EnterCriticalSection(&entry->section);
}

void NQ_Thread_Unlock(intptr_t lock) {
    std::shared_ptr<NQ_ThreadRt_Lock> entry = NQ_ThreadRt_Find(NQ_ThreadRt_Table().locks, lock);
    if (entry)
        LeaveCriticalSection(&entry->section);
}

bool NQ_Thread_TryLock(intptr_t lock) {
    std::shared_ptr<NQ_ThreadRt_Lock> entry = NQ_ThreadRt_Find(NQ_ThreadRt_Table().locks, lock);
    return entry && TryEnterCriticalSection(&entry->section) != FALSE;
}

// Holds a lock for the rest of a C++ scope.
class NQ_AutoLock {
public:
    explicit NQ_AutoLock(intptr_t lock) : m_lock(lock) { NQ_Thread_Lock(m_lock); }
    ~NQ_AutoLock() { NQ_Thread_Unlock(m_lock); }
    NQ_AutoLock(const NQ_AutoLock&) = delete;
    NQ_AutoLock& operator=(const NQ_AutoLock&) = delete;

private:
    intptr_t m_lock;
};
#define NQ_AUTOLOCK_JOIN2(a, b) a##b
#define NQ_AUTOLOCK_JOIN(a, b) NQ_AUTOLOCK_JOIN2(a, b)
#define NQ_AUTOLOCK(lock) NQ_AutoLock NQ_AUTOLOCK_JOIN(nq_autoLock_, __LINE__)(lock)

// ---- Thread pools

// A fixed number of worker threads taking tasks in the order they were submitted.
class NQ_ThreadPool {
public:
    explicit NQ_ThreadPool(int count) : m_idle(CreateEventW(NULL, TRUE, TRUE, NULL)) {
        InitializeConditionVariable(&m_wake);
        InitializeCriticalSection(&m_section);
        for (int i = 0; i < count; ++i) {
            std::shared_ptr<NQ_ThreadData> worker = NQ_ThreadRt_Start([this] { work(); });
            if (worker)
                m_workers.push_back(worker);
        }
    }
    ~NQ_ThreadPool() {
        DeleteCriticalSection(&m_section);
        CloseHandle(m_idle);
    }
    NQ_ThreadPool(const NQ_ThreadPool&) = delete;
    NQ_ThreadPool& operator=(const NQ_ThreadPool&) = delete;

    int threadCount() const { return (int)m_workers.size(); }

    bool submit(const std::function<void()>& task) {
        if (!task || m_workers.empty())
            return false;
        EnterCriticalSection(&m_section);
        const bool accepted = !m_stopping;
        if (accepted) {
            m_tasks.push_back(task);
            ++m_unfinished;
            ResetEvent(m_idle);
        }
        LeaveCriticalSection(&m_section);
        WakeConditionVariable(&m_wake);
        return accepted;
    }

    void wait() { NQ_ThreadRt_Wait(m_idle, -1); }
    bool idle() const { return WaitForSingleObject(m_idle, 0) == WAIT_OBJECT_0; }

    // Finishes the submitted tasks, then ends the workers.
    void stop() {
        wait();
        EnterCriticalSection(&m_section);
        m_stopping = true;
        LeaveCriticalSection(&m_section);
        WakeAllConditionVariable(&m_wake);
        for (const std::shared_ptr<NQ_ThreadData>& worker : m_workers) {
            NQ_ThreadRt_Wait(worker->handle, -1);
            CloseHandle(worker->handle);
        }
        m_workers.clear();
    }

private:
    void work() {
        for (;;) {
            EnterCriticalSection(&m_section);
            while (m_tasks.empty() && !m_stopping)
                SleepConditionVariableCS(&m_wake, &m_section, INFINITE);
            if (m_tasks.empty()) {
                LeaveCriticalSection(&m_section);
                return;
            }
            std::function<void()> task = m_tasks.front();
            m_tasks.pop_front();
            LeaveCriticalSection(&m_section);
            task();
            EnterCriticalSection(&m_section);
            if (--m_unfinished == 0)
                SetEvent(m_idle);
            LeaveCriticalSection(&m_section);
        }
    }

    HANDLE m_idle; // set while no task is queued or running
    CONDITION_VARIABLE m_wake;
    CRITICAL_SECTION m_section;
    std::deque<std::function<void()>> m_tasks;
    int m_unfinished = 0;
    bool m_stopping = false;
    std::vector<std::shared_ptr<NQ_ThreadData>> m_workers;
};

intptr_t NQ_ThreadPool_Create(intptr_t threads = 0) {
    const int count = (int)(threads > 0 ? (threads > 256 ? 256 : threads) : NQ_Thread_GetCpuCount());
    std::shared_ptr<NQ_ThreadPool> pool = std::make_shared<NQ_ThreadPool>(count);
    if (pool->threadCount() == 0)
        return 0;
    return NQ_ThreadRt_Add(NQ_ThreadRt_Table().pools, pool);
}

void NQ_ThreadPool_Destroy(intptr_t pool) {
    std::shared_ptr<NQ_ThreadPool> entry = NQ_ThreadRt_Remove(NQ_ThreadRt_Table().pools, pool);
    if (entry)
        entry->stop();
}

bool NQ_ThreadPool_Submit(intptr_t pool, const std::function<void()>& task) {
    std::shared_ptr<NQ_ThreadPool> entry = NQ_ThreadRt_Find(NQ_ThreadRt_Table().pools, pool);
    return entry && entry->submit(task);
}

void NQ_ThreadPool_Wait(intptr_t pool) {
    std::shared_ptr<NQ_ThreadPool> entry = NQ_ThreadRt_Find(NQ_ThreadRt_Table().pools, pool);
    if (entry)
        entry->wait();
}

intptr_t NQ_ThreadPool_GetThreadCount(intptr_t pool) {
    std::shared_ptr<NQ_ThreadPool> entry = NQ_ThreadRt_Find(NQ_ThreadRt_Table().pools, pool);
    return entry ? entry->threadCount() : 0;
}

// ---- Atomics on a Narvo integer variable (intptr_t, the width of a pointer)

#ifdef _WIN64
#define NQ_ATOMIC_TARGET(variable) ((volatile LONG64*)&(variable))
#define NQ_ATOMIC_ADD InterlockedExchangeAdd64
#define NQ_ATOMIC_EXCHANGE InterlockedExchange64
#define NQ_ATOMIC_COMPARE_EXCHANGE InterlockedCompareExchange64
#else
#define NQ_ATOMIC_TARGET(variable) ((volatile LONG*)&(variable))
#define NQ_ATOMIC_ADD InterlockedExchangeAdd
#define NQ_ATOMIC_EXCHANGE InterlockedExchange
#define NQ_ATOMIC_COMPARE_EXCHANGE InterlockedCompareExchange
#endif

intptr_t NQ_Atomic_Add(intptr_t& variable, intptr_t delta) {
    return (intptr_t)NQ_ATOMIC_ADD(NQ_ATOMIC_TARGET(variable), delta) + delta;
}

intptr_t NQ_Atomic_Sub(intptr_t& variable, intptr_t delta) {
    return (intptr_t)NQ_ATOMIC_ADD(NQ_ATOMIC_TARGET(variable), -delta) - delta;
}

intptr_t NQ_Atomic_Exchange(intptr_t& variable, intptr_t value) {
    return (intptr_t)NQ_ATOMIC_EXCHANGE(NQ_ATOMIC_TARGET(variable), value);
}

intptr_t NQ_Atomic_CompareExchange(intptr_t& variable, intptr_t value, intptr_t comparand) {
    return (intptr_t)NQ_ATOMIC_COMPARE_EXCHANGE(NQ_ATOMIC_TARGET(variable), value, comparand);
}

intptr_t NQ_Atomic_Load(intptr_t& variable) { return (intptr_t)NQ_ATOMIC_COMPARE_EXCHANGE(NQ_ATOMIC_TARGET(variable), 0, 0); }

void NQ_Atomic_Store(intptr_t& variable, intptr_t value) { NQ_ATOMIC_EXCHANGE(NQ_ATOMIC_TARGET(variable), value); }

// ---- Semaphores and events

static HANDLE NQ_ThreadRt_Lookup(intptr_t key, bool semaphore, std::shared_ptr<NQ_ThreadRt_Object>* keep) {
    *keep = NQ_ThreadRt_Find(NQ_ThreadRt_Table().objects, key);
    return *keep && (*keep)->semaphore == semaphore ? (*keep)->handle : NULL;
}

intptr_t NQ_Thread_CreateSemaphore(intptr_t initial, intptr_t maximum) {
    if (maximum <= 0 || initial < 0 || initial > maximum)
        return 0;
    HANDLE handle = CreateSemaphoreW(NULL, (LONG)initial, (LONG)maximum, NULL);
    return handle ? NQ_ThreadRt_Add(NQ_ThreadRt_Table().objects, std::make_shared<NQ_ThreadRt_Object>(handle, true)) : 0;
}

void NQ_Thread_DestroySemaphore(intptr_t semaphore) {
    std::shared_ptr<NQ_ThreadRt_Object> keep;
    if (NQ_ThreadRt_Lookup(semaphore, true, &keep))
        NQ_ThreadRt_Remove(NQ_ThreadRt_Table().objects, semaphore);
}

bool NQ_Thread_WaitSemaphore(intptr_t semaphore, intptr_t timeout = -1) {
    std::shared_ptr<NQ_ThreadRt_Object> keep;
    HANDLE handle = NQ_ThreadRt_Lookup(semaphore, true, &keep);
    return handle && NQ_ThreadRt_Wait(handle, timeout);
}

bool NQ_Thread_ReleaseSemaphore(intptr_t semaphore, intptr_t count = 1) {
    std::shared_ptr<NQ_ThreadRt_Object> keep;
    HANDLE handle = NQ_ThreadRt_Lookup(semaphore, true, &keep);
    return handle && count > 0 && ReleaseSemaphore(handle, (LONG)count, NULL) != FALSE;
}

intptr_t NQ_Thread_CreateEvent(bool manualReset = false, bool initiallySet = false) {
    HANDLE handle = CreateEventW(NULL, manualReset ? TRUE : FALSE, initiallySet ? TRUE : FALSE, NULL);
    return handle ? NQ_ThreadRt_Add(NQ_ThreadRt_Table().objects, std::make_shared<NQ_ThreadRt_Object>(handle, false)) : 0;
}

void NQ_Thread_DestroyEvent(intptr_t event) {
    std::shared_ptr<NQ_ThreadRt_Object> keep;
    if (NQ_ThreadRt_Lookup(event, false, &keep))
        NQ_ThreadRt_Remove(NQ_ThreadRt_Table().objects, event);
}

bool NQ_Thread_WaitEvent(intptr_t event, intptr_t timeout = -1) {
    std::shared_ptr<NQ_ThreadRt_Object> keep;
    HANDLE handle = NQ_ThreadRt_Lookup(event, false, &keep);
    return handle && NQ_ThreadRt_Wait(handle, timeout);
}

bool NQ_Thread_SetEvent(intptr_t event) {
    std::shared_ptr<NQ_ThreadRt_Object> keep;
    HANDLE handle = NQ_ThreadRt_Lookup(event, false, &keep);
    return handle && SetEvent(handle) != FALSE;
}

bool NQ_Thread_ResetEvent(intptr_t event) {
    std::shared_ptr<NQ_ThreadRt_Object> keep;
    HANDLE handle = NQ_ThreadRt_Lookup(event, false, &keep);
    return handle && ResetEvent(handle) != FALSE;
}

// ---- Parallel loop

// Calls `body` once for each index from `start` to `end` (not included), spread over as many
// threads as there are processors; returns when every call has returned.
void NQ_Thread_ParallelFor(intptr_t start, intptr_t end, const std::function<void(intptr_t)>& body) {
    if (!body || end <= start)
        return;
    intptr_t next = start;
    const intptr_t count = end - start;
    const intptr_t threads = NQ_Thread_GetCpuCount() < count ? NQ_Thread_GetCpuCount() : count;
    std::vector<std::shared_ptr<NQ_ThreadData>> workers;
    for (intptr_t i = 0; i < threads; ++i) {
        std::shared_ptr<NQ_ThreadData> worker = NQ_ThreadRt_Start([&next, end, &body] {
            for (;;) {
                const intptr_t index = NQ_Atomic_Add(next, 1) - 1;
                if (index >= end)
                    return;
                body(index);
            }
        });
        if (worker)
            workers.push_back(worker);
    }
    if (workers.empty()) {
        for (intptr_t index = start; index < end; ++index)
            body(index);
        return;
    }
    for (const std::shared_ptr<NQ_ThreadData>& worker : workers) {
        NQ_ThreadRt_Wait(worker->handle, -1);
        CloseHandle(worker->handle);
    }
}

// ---- End of the program

// Frees what the tables hold that no thread can still be using: the handles of ended threads,
// and the pools, locks, semaphores and events. A thread still running keeps running until the
// process ends; the program's end is no place to wait for it.
void NQ_Thread_CleanupAll() {
    NQ_ThreadRt_Tables& tables = NQ_ThreadRt_Table();
    std::vector<std::shared_ptr<NQ_ThreadData>> ended;
    std::vector<std::shared_ptr<NQ_ThreadPool>> pools;
    {
        std::lock_guard<std::mutex> guard(tables.lock);
        for (auto it = tables.threads.begin(); it != tables.threads.end();) {
            if (WaitForSingleObject(it->second->handle, 0) == WAIT_OBJECT_0) {
                ended.push_back(it->second);
                it = tables.threads.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& entry : tables.pools)
            pools.push_back(entry.second);
        tables.pools.clear();
        tables.locks.clear();
        tables.objects.clear();
    }
    for (const std::shared_ptr<NQ_ThreadData>& thread : ended)
        CloseHandle(thread->handle);
    // An idle pool ends its workers; one that still has work is let go as it is, never freed
    // under its running workers.
    for (const std::shared_ptr<NQ_ThreadPool>& pool : pools) {
        if (pool->idle())
            pool->stop();
        else
            new std::shared_ptr<NQ_ThreadPool>(pool);
    }
}

struct NQ_ThreadCleanupHelper {
    ~NQ_ThreadCleanupHelper() { NQ_Thread_CleanupAll(); }
};
static NQ_ThreadCleanupHelper g_NQ_ThreadCleanupHelper;
