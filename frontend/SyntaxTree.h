#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <iterator>
#include <memory>

class Parser;

// The syntax tree the parser builds and the checks and the generator read. Parser takes these
// names over (Parser::ASTNode, Parser::Program, ...), which is how most code spells them.
struct SyntaxTree
{
    // The numbers, child orders and attribute keys are read by every consumer of the tree.
    enum NodeType {
        Program = 0,
        VarDecl = 1,
        FunctionDecl = 2,
        ClassDecl = 3,
        Block = 4,
        If = 5,
        Switch = 6,
        Case = 7,
        Default = 8,
        While = 9,
        Loop = 10,
        ForEach = 11,
        Return = 12,
        Break = 13,
        Continue = 14,
        ExprStmt = 15,
        Binary = 16,
        Unary = 17,
        Ternary = 18,
        Call = 19,
        Member = 20,
        Index = 21,
        Assign = 22,
        Identifier = 23,
        Literal = 24,
        ArrayLiteral = 25
    };

    struct Node;

    // Memory for nodes and for the blocks of their child and attribute lists. Small blocks come
    // from per-thread free lists over large slabs, which a parse fills and frees by the hundred
    // thousand; a block may be released by another thread than the one that allocated it. In a
    // sanitizer build every block is an allocation of its own, so that the sanitizer sees each.
    static void *allocateBlock(std::size_t bytes);
    static void releaseBlock(void *block, std::size_t bytes);

    // The children of a node: QList's interface as the readers of the tree use it, in one pointer
    // that holds nothing while the list is empty and one block of pointers otherwise (most nodes
    // have none, one or two children, and a QList would spend twice the memory on them).
    class NodeList
    {
    public:
        using value_type = Node *;
        using iterator = Node **;
        using const_iterator = Node *const *;
        using reverse_iterator = std::reverse_iterator<iterator>;
        using const_reverse_iterator = std::reverse_iterator<const_iterator>;

        NodeList() = default;
        ~NodeList() { clear(); }
        NodeList(const NodeList &) = delete;
        NodeList &operator=(const NodeList &) = delete;

        int size() const { return m_block ? m_block->size : 0; }
        int count() const { return size(); }
        bool isEmpty() const { return size() == 0; }
        bool empty() const { return isEmpty(); }

        Node *at(int index) const
        {
            Q_ASSERT_X(index >= 0 && index < size(), "NodeList::at", "index out of range");
            return items()[index];
        }
        Node *operator[](int index) const { return at(index); }
        Node *&operator[](int index)
        {
            Q_ASSERT_X(index >= 0 && index < size(), "NodeList::operator[]", "index out of range");
            return items()[index];
        }
        Node *value(int index, Node *fallback = nullptr) const
        {
            return index >= 0 && index < size() ? items()[index] : fallback;
        }
        Node *first() const { return at(0); }
        Node *last() const { return at(size() - 1); }
        Node *constFirst() const { return first(); }
        Node *constLast() const { return last(); }
        Node *front() const { return first(); }
        Node *back() const { return last(); }

        void append(Node *node);
        void push_back(Node *node) { append(node); }
        NodeList &operator<<(Node *node)
        {
            append(node);
            return *this;
        }
        // Forgets the entries; the nodes they point to are not deleted.
        void clear();

        // The owning node's height (see Node::height): kept here, since only a node with children
        // can be more than a leaf, and a node holds no field for it.
        int height() const { return m_block ? m_block->height : 1; }
        // Keeps height, at most MaxHeight; only a list that has entries keeps one.
        void setHeight(int height);
        static constexpr int MaxHeight = 0xFFFF;

        iterator begin() { return items(); }
        iterator end() { return items() + size(); }
        const_iterator begin() const { return items(); }
        const_iterator end() const { return items() + size(); }
        const_iterator cbegin() const { return begin(); }
        const_iterator cend() const { return end(); }
        const_iterator constBegin() const { return begin(); }
        const_iterator constEnd() const { return end(); }
        reverse_iterator rbegin() { return reverse_iterator(end()); }
        reverse_iterator rend() { return reverse_iterator(begin()); }
        const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
        const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
        const_reverse_iterator crbegin() const { return rbegin(); }
        const_reverse_iterator crend() const { return rend(); }

    private:
        struct Block
        {
            int size;
            // The capacity is a power of two: 1 << capacityShift.
            unsigned short capacityShift;
            unsigned short height;
        };
        static std::size_t blockBytes(int capacityShift) { return sizeof(Block) + (sizeof(Node *) << capacityShift); }
        // The pointers follow the block's header in the same allocation.
        Node **items() const { return m_block ? reinterpret_cast<Node **>(m_block + 1) : nullptr; }

        Block *m_block = nullptr;
    };

    // The attributes of a node, in key order: QMap's interface as the readers of the tree use it,
    // over one block of key and value pairs (a node has none or a few, and a map would spend an
    // allocation on each). Holds nothing while empty.
    class NodeAttributes
    {
    public:
        struct Entry
        {
            QString key;
            QString value;
        };
        class const_iterator
        {
        public:
            using iterator_category = std::random_access_iterator_tag;
            using value_type = QString;
            using difference_type = std::ptrdiff_t;
            using pointer = const QString *;
            using reference = const QString &;

            explicit const_iterator(const Entry *entry = nullptr) : m_entry(entry) {}
            const QString &key() const { return m_entry->key; }
            const QString &value() const { return m_entry->value; }
            const QString &operator*() const { return m_entry->value; }
            const QString *operator->() const { return &m_entry->value; }
            const_iterator &operator++()
            {
                ++m_entry;
                return *this;
            }
            const_iterator operator++(int)
            {
                const const_iterator before = *this;
                ++m_entry;
                return before;
            }
            bool operator==(const const_iterator &other) const { return m_entry == other.m_entry; }
            bool operator!=(const const_iterator &other) const { return m_entry != other.m_entry; }

        private:
            const Entry *m_entry;
        };
        using ConstIterator = const_iterator;

        NodeAttributes() = default;
        ~NodeAttributes() { clear(); }
        NodeAttributes(const NodeAttributes &) = delete;
        NodeAttributes &operator=(const NodeAttributes &) = delete;

        int size() const { return m_block ? m_block->size : 0; }
        int count() const { return size(); }
        bool isEmpty() const { return size() == 0; }
        bool empty() const { return isEmpty(); }

        bool contains(const QString &key) const { return find(key) != nullptr; }
        QString value(const QString &key, const QString &fallback = QString()) const
        {
            const Entry *entry = find(key);
            return entry ? entry->value : fallback;
        }
        QStringList keys() const;
        // Sets key to value, replacing the value it had.
        void insert(const QString &key, const QString &value) { (*this)[key] = value; }
        // The value of key, added empty when key is new.
        QString &operator[](const QString &key);
        // How many entries were removed: 0 or 1.
        int remove(const QString &key);
        void clear();

        const_iterator begin() const { return const_iterator(entries()); }
        const_iterator end() const { return const_iterator(entries() + size()); }
        const_iterator cbegin() const { return begin(); }
        const_iterator cend() const { return end(); }
        const_iterator constBegin() const { return begin(); }
        const_iterator constEnd() const { return end(); }

    private:
        struct Block
        {
            int size;
            int capacity;
        };
        // The entries follow the block's header in the same allocation.
        Entry *entries() const { return m_block ? reinterpret_cast<Entry *>(m_block + 1) : nullptr; }
        const Entry *find(const QString &key) const;

        Block *m_block = nullptr;
    };

    // One node of the syntax tree. A node owns its children; a child entry may be null where an
    // operand failed to parse, and readers skip such entries. Final, with a destructor that is not
    // virtual: a tree holds millions of nodes, each of which a table pointer would make larger.
    struct Node final
    {
        // Columns past this are kept as this, as token columns are: the kind and the column share
        // one word, which keeps a node at 32 bytes.
        static constexpr int MaxColumn = (1 << 23) - 1;

        Node() : type(Program), column(0) {}
        explicit Node(NodeType nodeType, const QString &nodeValue = QString(), int nodeLine = 0)
            : type(nodeType), column(0), line(nodeLine), value(nodeValue)
        {
        }

        NodeType type : 8;
        int column : 24;
        int line = 0;
        QString value;
        NodeList children;
        NodeAttributes attributes;

        ~Node();
        Node(const Node &) = delete;
        static void *operator new(std::size_t bytes) { return allocateBlock(bytes); }
        static void operator delete(void *node, std::size_t bytes) { releaseBlock(node, bytes); }
        Node &operator=(const Node &) = delete;

        QString attribute(const QString &key) const { return attributes.value(key); }
        // Levels from this node down to its deepest leaf (a leaf: 1), kept up by appendChild, so
        // that the parser bounds the tree's depth without walking every statement again. Exact
        // up to NodeList::MaxHeight, and that value for anything taller.
        int height() const { return children.height(); }

        // Takes child over; a null child is appended as a null entry.
        void appendChild(std::unique_ptr<Node> child)
        {
            const int childHeight = child ? child->height() : 0;
            children.append(child.release());
            if (childHeight >= children.height())
                children.setHeight(childHeight + 1);
        }
    };

    // The kind's name ("Program", "VarDecl", ...), or the number when it is not a kind.
    static QString nodeTypeName(NodeType type);
};

// The attribute keys of nodes, and the value that marks a flag as set.
namespace NodeAttribute {
inline const QString classMethod = QStringLiteral("classMethod");
inline const QString className = QStringLiteral("className");
inline const QString classProperty = QStringLiteral("classProperty");
inline const QString cppClass = QStringLiteral("cppClass");
inline const QString cppGetter = QStringLiteral("cppGetter");
inline const QString cppMethod = QStringLiteral("cppMethod");
inline const QString dimensions = QStringLiteral("dimensions");
inline const QString elementVar = QStringLiteral("elementVar");
inline const QString hasDefault = QStringLiteral("hasDefault");
inline const QString indexVar = QStringLiteral("indexVar");
inline const QString isClassInstance = QStringLiteral("isClassInstance");
inline const QString isClassMethod = QStringLiteral("isClassMethod");
inline const QString isClassProperty = QStringLiteral("isClassProperty");
inline const QString isElse = QStringLiteral("isElse");
inline const QString isEmpty = QStringLiteral("isEmpty");
inline const QString isOptional = QStringLiteral("isOptional");
inline const QString lengthHint = QStringLiteral("lengthHint");
inline const QString literalType = QStringLiteral("literalType");
inline const QString loopType = QStringLiteral("loopType");
inline const QString paramType = QStringLiteral("paramType");
inline const QString postfix = QStringLiteral("postfix");
inline const QString quotedOperator = QStringLiteral("quotedOperator");
inline const QString returnType = QStringLiteral("returnType");
inline const QString varType = QStringLiteral("varType");

inline const QString trueValue = QStringLiteral("true");
} // namespace NodeAttribute

// The value b of an assignment that changes a variable by an operator: a += b (and -=, *=, /=),
// and a = a + b written out, which means the same and so is checked and translated the same. op
// receives "+=", "-=", "*=" or "/="; null for any other assignment.
const SyntaxTree::Node *selfUpdateOperand(const SyntaxTree::Node *assign, QString *op);

// The parameters of function, written without a type, that its body uses as an array: indexes
// (列表[i]), walks with 遍历, or gives to a 数组… command as its array. Such a parameter holds an
// array (a copy of the caller's); any other untyped parameter holds one value of any type.
QStringList arrayParameters(const SyntaxTree::Node *function);
