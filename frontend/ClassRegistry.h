#pragma once

#include <QHash>
#include <QMap>
#include <QMetaType>
#include <QString>

// The classes a program can name: the nine library classes, then every user class pre-scanned or
// parsed. Class names are found exactly, then by their NFKC form (full-width letters and digits,
// as Chinese input methods type them, name the same class; letter case is never folded).
class ClassRegistry
{
public:
    // One method or property of a registry class.
    struct MemberInfo
    {
        QString name;    // the Narvo member name, also its key
        QString cppName; // the C++ member function; for a property, its getter
        QString type;    // Narvo type word of the result, "无", or a registry class name
    };

    // One class of the registry.
    struct ClassInfo
    {
        QString name;     // the Narvo class name, also its key
        QString cppClass; // the C++ class a variable of this class becomes
        QMap<QString, MemberInfo> methods;
        QMap<QString, MemberInfo> properties;
    };

    // Narvo class name to class, ordered by key.
    using Map = QMap<QString, ClassInfo>;

    // Holds the nine library classes.
    ClassRegistry();

    const Map &classes() const { return m_classes; }
    bool contains(const QString &name) const { return m_classes.contains(name); }
    // The class stored under exactly this key; null when there is none.
    const ClassInfo *find(const QString &name) const;

    // Adds a class under info.name, replacing one of that name.
    void add(const ClassInfo &info);
    // Adds a class of that name without members unless the name is taken; true when added.
    bool addUserClassName(const QString &name);
    void remove(const QString &name);
    // Forgets every user class; the library classes stay.
    void resetUserClasses();

    // The registry key that name stands for (exact, then NFKC), or an empty text.
    QString resolve(const QString &name) const;
    bool isClassName(const QString &name) const { return !resolve(name).isEmpty(); }

    // The key of the member of info that name stands for: name itself (composed), else the first
    // method, then property, of the same NFKC form; empty when there is none.
    static QString memberKey(const ClassInfo &info, const QString &name);
    // NFKC form of each member name to the key memberKey gives for it, so that looking a member up
    // costs no pass over the class.
    using MemberIndex = QHash<QString, QString>;
    static MemberIndex memberIndex(const ClassInfo &info);
    static QString memberKey(const ClassInfo &info, const MemberIndex &index, const QString &name);
    // memberKey for the class stored under className (empty when there is none), through an index
    // kept until the registry changes.
    QString memberKeyOf(const QString &className, const QString &name) const;

    // The nine library classes every program can use.
    static const Map &libraryClasses();
    // The C++ class of a user class: "NQ_User_", the name without "类", "_t".
    static QString userCppClass(const QString &name);

private:
    Map m_classes;
    // NFKC form to the first key in key order having it; rebuilt after the key set changed.
    mutable QHash<QString, QString> m_normalizedKeys;
    mutable bool m_normalizedKeysStale = true;
    mutable QHash<QString, MemberIndex> m_memberIndexes;
};

// The class registry as it travels between the parser, the checks and the code generator; its
// meta-type name "ClassRegistryMap" is what invocations by name use for the return value.
using ClassRegistryMap = ClassRegistry::Map;

Q_DECLARE_METATYPE(ClassRegistryMap)
