#pragma once

#include <QByteArray>
#include <QVector>

// One function or variable a program imports from a DLL, as an import library lists it.
struct DllImport
{
    QByteArray symbol;     // what the linker resolves: "Sleep" for x64, "_Sleep@4" for x86
    QByteArray name;       // the name the DLL exports it by; empty when it is imported by ordinal
    quint16 ordinal = 0;   // the ordinal it is imported by, else the hint
    bool code = true;      // a function, also reached as symbol (a jump); a variable only as "__imp_" + symbol
    QByteArray dll;

    bool operator==(const DllImport &other) const
    {
        return symbol == other.symbol && name == other.name && ordinal == other.ordinal && code == other.code
               && dll == other.dll;
    }
};

// A member of an archive that is none of its imports (code, data of its own), kept byte for byte.
struct ArchiveMember
{
    QByteArray name;       // as the archive names it, a long name resolved
    QByteArray fields;     // its header's date, owner, group and mode, as written (32 bytes)
    QByteArray contents;
};

// A name of an archive's symbol index and the member that defines it: >= 0 an import of
// ImportLibrary::imports, < 0 ~ its index in ImportLibrary::members.
struct IndexEntry
{
    QByteArray symbol;
    int member = 0;
};

struct ImportLibrary
{
    quint16 machine = 0;     // of its objects: 0x8664 (x64) or 0x14c (x86)
    QVector<DllImport> imports;
    bool longForm = false;   // some import is an object of its own (GNU dlltool's form)
    // The members of a mixed archive besides its imports, and its symbol index in the order the
    // archive gives it (a linker takes the first member the index names for a symbol). Both are
    // empty for a pure import library, whose index is made from its imports.
    QVector<ArchiveMember> members;
    QVector<IndexEntry> index;
};

// The imports of an import library. It may be in the long form GNU dlltool writes (an archive
// of COFF objects: per import one with its thunk and its ".idata$4/5/6/7" sections, tied by a
// relocation to the head object of its DLL, whose import directory entry names the tail object
// that holds the DLL's name) or in the short form (per import one import header). An archive
// that also holds other COFF objects of the same machine (a "mixed" one: code, GUIDs) keeps them
// in members, with the symbols its index names in them, as long as none of them names the head
// or tail of its imports, which the short form has no more, or builds import tables of its own.
// False, with the reason in *refusal when given, when the archive holds no import, a member of
// another machine, or one this reader cannot follow to the end: such a library is no import
// library, or not one it can rewrite without changing what it links.
bool readImportLibrary(const QByteArray &archive, ImportLibrary *library, QString *refusal = nullptr);

// The short import library of library: per import one member holding an import header, the
// other members as they were, and a symbol index naming "__imp_" + symbol and, for a function,
// symbol of each import (for a mixed archive, the original index with its members' new places).
// A linker makes the import tables of the imports it keeps from it, where it keeps every import
// of a long one that any object names. Empty when the name an import is imported by cannot be
// told in an import header (it is not the symbol, nor the symbol without its first '_', '@' or
// '?', nor that undecorated up to its first '@').
QByteArray writeShortImportLibrary(const ImportLibrary &library);
