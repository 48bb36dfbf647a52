#include "SyntaxTree.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

// Address sanitizer finds use after free and overflows only in blocks that the allocator hands
// out one by one.
#if defined(__SANITIZE_ADDRESS__)
#define NARVO_TREE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NARVO_TREE_POOL 0
#endif
#endif
#ifndef NARVO_TREE_POOL
#define NARVO_TREE_POOL 1
#endif

#if NARVO_TREE_POOL
namespace {

// Blocks up to MaxPooled bytes, in classes Granule bytes apart. Each thread keeps a free list per
// class and carves new blocks from a slab of its own. A thread whose list grows past
// SpillLength (blocks that another thread allocated and this one frees) moves a batch to the
// shared lists, which a thread whose list runs empty takes from before it carves. Slabs live as
// long as the process: a block may outlive the thread that carved it.
constexpr std::size_t Granule = 8;
constexpr std::size_t MaxPooled = 256;
constexpr std::size_t ClassCount = MaxPooled / Granule;
constexpr std::size_t SlabBytes = 256 * 1024;
constexpr int BatchLength = 1024;
constexpr int SpillLength = 4 * BatchLength;

struct FreeBlock
{
    FreeBlock *next;
};

struct FreeList
{
    FreeBlock *head = nullptr;
    int length = 0;

    void push(FreeBlock *block)
    {
        block->next = head;
        head = block;
        ++length;
    }
    // Moves up to count blocks from the front of this list to the front of target.
    void moveTo(FreeList &target, int count)
    {
        while (count-- > 0 && head) {
            FreeBlock *block = head;
            head = block->next;
            --length;
            target.push(block);
        }
    }
};

// Whether a class's shared list has blocks, readable without the lock: a parse allocates far
// more often than any other thread hands blocks over.
std::atomic<bool> g_stocked[ClassCount] = {};

struct SharedLists
{
    std::mutex mutex;
    FreeList lists[ClassCount];

    void moveFrom(FreeList &list, std::size_t sizeClass, int count)
    {
        list.moveTo(lists[sizeClass], count);
        g_stocked[sizeClass].store(lists[sizeClass].head != nullptr, std::memory_order_relaxed);
    }
    void moveTo(FreeList &list, std::size_t sizeClass, int count)
    {
        lists[sizeClass].moveTo(list, count);
        g_stocked[sizeClass].store(lists[sizeClass].head != nullptr, std::memory_order_relaxed);
    }
};

SharedLists &shared()
{
    static SharedLists *lists = new SharedLists; // never destroyed: threads may still release late
    return *lists;
}

struct ThreadCache
{
    FreeList lists[ClassCount];
    char *slab = nullptr;
    char *slabEnd = nullptr;
};

thread_local ThreadCache *t_cache = nullptr;
thread_local bool t_finished = false;

// Hands the free blocks of a finishing thread to the others.
struct ThreadCacheOwner
{
    ThreadCache cache;
    ~ThreadCacheOwner()
    {
        SharedLists &lists = shared();
        const std::lock_guard<std::mutex> lock(lists.mutex);
        for (std::size_t i = 0; i < ClassCount; ++i)
            lists.moveFrom(cache.lists[i], i, cache.lists[i].length);
        t_cache = nullptr;
        t_finished = true;
    }
};

// Null once the thread's own cache is gone (a node freed by a later destructor of the thread).
ThreadCache *threadCache()
{
    if (!t_cache && !t_finished) {
        thread_local ThreadCacheOwner owner;
        t_cache = &owner.cache;
    }
    return t_cache;
}

std::size_t classOf(std::size_t bytes)
{
    return (bytes + Granule - 1) / Granule - 1;
}

std::size_t roundedSize(std::size_t bytes)
{
    return (bytes + Granule - 1) / Granule * Granule;
}

void *carve(ThreadCache &cache, std::size_t bytes)
{
    bytes = roundedSize(bytes);
    if (std::size_t(cache.slabEnd - cache.slab) < bytes) {
        // What is left of the old slab is too little to matter.
        cache.slab = static_cast<char *>(std::malloc(SlabBytes));
        if (!cache.slab)
            throw std::bad_alloc();
        cache.slabEnd = cache.slab + SlabBytes;
    }
    void *block = cache.slab;
    cache.slab += bytes;
    return block;
}

} // namespace
#endif

#if NARVO_TREE_POOL
namespace {

// The paths that take the shared lists' lock or carve, out of line so that the common one stays short.
Q_NEVER_INLINE void *allocateSlowly(std::size_t bytes)
{
    ThreadCache *cache = threadCache();
    const std::size_t sizeClass = classOf(bytes);
    SharedLists &lists = shared();
    if (!cache) {
        FreeList one;
        const std::lock_guard<std::mutex> lock(lists.mutex);
        lists.moveTo(one, sizeClass, 1);
        return one.head ? static_cast<void *>(one.head) : ::operator new(MaxPooled);
    }
    FreeList &list = cache->lists[sizeClass];
    if (g_stocked[sizeClass].load(std::memory_order_relaxed)) {
        const std::lock_guard<std::mutex> lock(lists.mutex);
        lists.moveTo(list, sizeClass, BatchLength);
    }
    if (FreeBlock *block = list.head) {
        list.head = block->next;
        --list.length;
        return block;
    }
    return carve(*cache, bytes);
}

Q_NEVER_INLINE void releaseSlowly(void *block, std::size_t bytes)
{
    ThreadCache *cache = threadCache();
    const std::size_t sizeClass = classOf(bytes);
    SharedLists &lists = shared();
    FreeList one;
    FreeList &list = cache ? cache->lists[sizeClass] : one;
    list.push(static_cast<FreeBlock *>(block));
    if (cache && list.length <= SpillLength)
        return;
    const std::lock_guard<std::mutex> lock(lists.mutex);
    lists.moveFrom(list, sizeClass, BatchLength);
}

} // namespace
#endif

void *SyntaxTree::allocateBlock(std::size_t bytes)
{
#if NARVO_TREE_POOL
    if (bytes - 1 < MaxPooled) {
        if (ThreadCache *cache = t_cache) {
            const std::size_t sizeClass = classOf(bytes);
            FreeList &list = cache->lists[sizeClass];
            if (FreeBlock *block = list.head) {
                list.head = block->next;
                --list.length;
                return block;
            }
            const std::size_t rounded = roundedSize(bytes);
            if (!g_stocked[sizeClass].load(std::memory_order_relaxed)
                && std::size_t(cache->slabEnd - cache->slab) >= rounded) {
                void *block = cache->slab;
                cache->slab += rounded;
                return block;
            }
        }
        return allocateSlowly(bytes);
    }
#endif
    return ::operator new(bytes);
}

void SyntaxTree::releaseBlock(void *block, std::size_t bytes)
{
    if (!block)
        return;
#if NARVO_TREE_POOL
    if (bytes - 1 < MaxPooled) {
        ThreadCache *cache = t_cache;
        FreeList *list = cache ? &cache->lists[classOf(bytes)] : nullptr;
        if (list && list->length < SpillLength) {
            list->push(static_cast<FreeBlock *>(block));
            return;
        }
        releaseSlowly(block, bytes);
        return;
    }
#else
    // Without the pool the size is not needed (clang declares no sized delete by default).
    (void)bytes;
#endif
    ::operator delete(block);
}

void SyntaxTree::NodeList::append(Node *node)
{
    const int count = size();
    if (!m_block || count == 1 << m_block->capacityShift) {
        const int shift = m_block ? m_block->capacityShift + 1 : 1;
        auto *grown = static_cast<Block *>(allocateBlock(blockBytes(shift)));
        grown->size = count;
        grown->capacityShift = static_cast<unsigned short>(shift);
        grown->height = static_cast<unsigned short>(height());
        if (count > 0)
            std::memcpy(static_cast<void *>(grown + 1), items(), sizeof(Node *) * std::size_t(count));
        clear();
        m_block = grown;
    }
    items()[count] = node;
    ++m_block->size;
}

void SyntaxTree::NodeList::clear()
{
    if (m_block)
        releaseBlock(m_block, blockBytes(m_block->capacityShift));
    m_block = nullptr;
}

// A tree holds millions of nodes: the kind and column share a word and the height lives with the
// children, so a node is its position, its text and three pointers' worth.
static_assert(sizeof(SyntaxTree::Node) == 2 * sizeof(int) + sizeof(QString) + sizeof(SyntaxTree::NodeList)
                  + sizeof(SyntaxTree::NodeAttributes),
              "a node carries no padding");

void SyntaxTree::NodeList::setHeight(int height)
{
    if (m_block)
        m_block->height = static_cast<unsigned short>(qBound(1, height, MaxHeight));
}

const SyntaxTree::NodeAttributes::Entry *SyntaxTree::NodeAttributes::find(const QString &key) const
{
    const Entry *entry = entries();
    for (const Entry *end = entry + size(); entry != end; ++entry) {
        if (entry->key == key)
            return entry;
    }
    return nullptr;
}

QStringList SyntaxTree::NodeAttributes::keys() const
{
    QStringList out;
    for (auto it = begin(); it != end(); ++it)
        out.append(it.key());
    return out;
}

QString &SyntaxTree::NodeAttributes::operator[](const QString &key)
{
    const int count = size();
    Entry *old = entries();
    int position = 0;
    while (position < count && old[position].key < key)
        ++position;
    if (position < count && old[position].key == key)
        return old[position].value;
    if (!m_block || count == m_block->capacity) {
        const int capacity = m_block ? 2 * m_block->capacity : 1;
        auto *grown = static_cast<Block *>(allocateBlock(sizeof(Block) + sizeof(Entry) * std::size_t(capacity)));
        grown->capacity = capacity;
        grown->size = count;
        auto *moved = reinterpret_cast<Entry *>(grown + 1);
        for (int i = 0; i < count; ++i) {
            new (moved + i) Entry(std::move(old[i]));
            old[i].~Entry();
        }
        if (m_block)
            releaseBlock(m_block, sizeof(Block) + sizeof(Entry) * std::size_t(m_block->capacity));
        m_block = grown;
    }
    Entry *items = entries();
    // Shift the entries after position up by one, the last into unconstructed room.
    if (position < count) {
        new (items + count) Entry(std::move(items[count - 1]));
        for (int i = count - 1; i > position; --i)
            items[i] = std::move(items[i - 1]);
        items[position] = Entry{key, QString()};
    } else {
        new (items + count) Entry{key, QString()};
    }
    ++m_block->size;
    return items[position].value;
}

int SyntaxTree::NodeAttributes::remove(const QString &key)
{
    const Entry *found = find(key);
    if (!found)
        return 0;
    Entry *items = entries();
    const int count = size();
    for (int i = int(found - items); i + 1 < count; ++i)
        items[i] = std::move(items[i + 1]);
    items[count - 1].~Entry();
    --m_block->size;
    return 1;
}

void SyntaxTree::NodeAttributes::clear()
{
    Entry *items = entries();
    for (int i = 0, count = size(); i < count; ++i)
        items[i].~Entry();
    if (m_block)
        releaseBlock(m_block, sizeof(Block) + sizeof(Entry) * std::size_t(m_block->capacity));
    m_block = nullptr;
}

// Left-nested chains (a + b + c ..., f()()...) can make trees far deeper than the parser's own
// recursion, so children are released from a work list rather than by recursion.
SyntaxTree::Node::~Node()
{
    std::vector<Node *> pending(children.cbegin(), children.cend());
    children.clear();
    while (!pending.empty()) {
        Node *node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        pending.insert(pending.end(), node->children.cbegin(), node->children.cend());
        node->children.clear();
        delete node;
    }
}

QString SyntaxTree::nodeTypeName(NodeType type)
{
    static const char *const names[] = {
        "Program", "VarDecl",  "FunctionDecl", "ClassDecl", "Block",  "If",      "Switch",
        "Case",    "Default",  "While",        "Loop",      "ForEach", "Return", "Break",
        "Continue", "ExprStmt", "Binary",      "Unary",     "Ternary", "Call",   "Member",
        "Index",   "Assign",   "Identifier",   "Literal",   "ArrayLiteral"};
    if (type < 0 || type >= int(sizeof(names) / sizeof(names[0])))
        return QString::number(int(type));
    return QString::fromLatin1(names[type]);
}

const SyntaxTree::Node *selfUpdateOperand(const SyntaxTree::Node *assign, QString *op)
{
    static const QStringList operators = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                                          QStringLiteral("/")};
    if (!assign || assign->type != SyntaxTree::Assign || assign->children.size() < 2)
        return nullptr;
    const SyntaxTree::Node *target = assign->children.at(0);
    const SyntaxTree::Node *value = assign->children.at(1);
    if (!target || target->type != SyntaxTree::Identifier || !value)
        return nullptr;
    if (assign->value.size() == 2 && assign->value.endsWith(QLatin1Char('='))
        && operators.contains(assign->value.left(1))) {
        *op = assign->value;
        return value;
    }
    if (assign->value != QLatin1String("=") || value->type != SyntaxTree::Binary || value->children.size() != 2
        || !operators.contains(value->value))
        return nullptr;
    const SyntaxTree::Node *left = value->children.at(0);
    if (!left || left->type != SyntaxTree::Identifier || left->value.trimmed() != target->value.trimmed())
        return nullptr;
    *op = value->value + QLatin1Char('=');
    return value->children.at(1);
}

QStringList arrayParameters(const SyntaxTree::Node *function)
{
    QStringList untyped;
    for (const SyntaxTree::Node *child : function->children) {
        if (!child || child->type != SyntaxTree::Identifier)
            continue;
        const QString type = child->attribute(NodeAttribute::paramType);
        if (type.isEmpty() || type == QLatin1String("auto"))
            untyped.append(child->value.trimmed());
    }
    QStringList found;
    if (untyped.isEmpty())
        return found;
    const auto use = [&](const SyntaxTree::Node *node) {
        if (node && node->type == SyntaxTree::Identifier && untyped.contains(node->value.trimmed())
            && !found.contains(node->value.trimmed()))
            found.append(node->value.trimmed());
    };
    std::vector<const SyntaxTree::Node *> pending;
    for (const SyntaxTree::Node *child : function->children) {
        if (child && child->type == SyntaxTree::Block)
            pending.push_back(child);
    }
    while (!pending.empty()) {
        const SyntaxTree::Node *node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        if ((node->type == SyntaxTree::Index || node->type == SyntaxTree::ForEach) && !node->children.isEmpty())
            use(node->children.first());
        if (node->type == SyntaxTree::Call && node->children.size() > 1 && node->children.first()
            && node->children.first()->type == SyntaxTree::Identifier) {
            const QString callee = node->children.first()->value.trimmed();
            if (callee.startsWith(QStringLiteral("数组")) && callee.size() > 2)
                use(node->children.at(1));
        }
        for (const SyntaxTree::Node *child : node->children)
            pending.push_back(child);
    }
    return found;
}
