/*
 * Turns import archives into an ImportLibrary and writes one back in the short import form.
 * readImportLibrary walks the members once and sorts them into short imports, long-form imports,
 * heads and tails, and objects to keep; after the walk it joins long imports to their DLL names
 * and checks the symbol index where kept objects need it. What it cannot follow is refused, with
 * the result emptied. writeShortImportLibrary lays out names, sizes and offsets first and only
 * then joins the bytes, and returns an empty array for a library it cannot express.
 */
#include "ImportLibrary.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

namespace {

constexpr quint16 MachineAmd64 = 0x8664;
constexpr quint16 MachineI386 = 0x14c;
constexpr quint8 ExternalClass = 2;
constexpr int MemberHeaderSize = 60;

// The import header's types and name types.
enum : quint16 { ImportCode = 0, ImportData = 1 };
enum : quint16 { NameByOrdinal = 0, NameAsSymbol = 1, NameNoPrefix = 2, NameUndecorated = 3 };

quint16 u16(const char *at)
{
    // The quint8 casts keep a signed char from spreading its sign bit: bytes 64 86 give 0x8664.
    // The caller has to know that two bytes are there.
    return quint16(quint8(at[0]) | quint8(at[1]) << 8);
}

quint32 u32(const char *at)
{
    return quint32(u16(at)) | quint32(u16(at + 2)) << 16;
}

quint32 u32BigEndian(const char *at)
{
    // The archive's symbol index is big-endian, unlike the COFF data inside the members.
    return quint32(quint8(at[0])) << 24 | quint32(quint8(at[1])) << 16 | quint32(quint8(at[2])) << 8 | quint8(at[3]);
}

// A byte range of the archive that reads stay inside.
struct Bytes
{
    const char *data = nullptr;
    qint64 size = 0;

    // Subtracting avoids an overflow that offset + length could have. With size 100, offset 90 and
    // length 20 the test is 90 <= 80, so false; a length beyond size makes the right side negative
    // and fails too.
    bool has(qint64 offset, qint64 length) const { return offset >= 0 && length >= 0 && offset <= size - length; }
    // The NUL-terminated text at offset; false when no NUL ends it inside.
    bool text(qint64 offset, QByteArray *out) const
    {
        // A negative offset ends the loop at once, and out stays untouched whenever the result is
        // false.
        for (qint64 i = offset; i >= 0 && i < size; ++i) {
            if (data[i] == '\0') {
                *out = QByteArray(data + offset, int(i - offset));
                return true;
            }
        }
        return false;
    }
};

struct Relocation
{
    quint32 offset;
    // An index in the symbol table that counts auxiliary records as well, which is why CoffObject
    // keeps places for them.
    quint32 symbol;
};

struct Section
{
    QByteArray name;
    Bytes contents;
    QVector<Relocation> relocations;
};

struct Symbol
{
    QByteArray name;
    // For a symbol in a section, its offset there.
    quint32 value = 0;
    int section = 0;   // 1-based; 0 undefined, negative absolute or debug
    quint8 storageClass = 0;
    bool auxiliary = false;
};

struct CoffObject
{
    quint16 machine = 0;
    QVector<Section> sections;
    QVector<Symbol> symbols;   // by table index, auxiliary records included

    int sectionIndex(const char *name) const
    {
        // The first section of that name counts; later ones with the same name are not seen.
        for (int i = 0; i < sections.size(); ++i) {
            if (sections.at(i).name == name)
                return i;
        }
        return -1;
    }
    // The external symbols the object defines, with their 0-based section.
    QVector<std::pair<QByteArray, int>> definitions() const
    {
        QVector<std::pair<QByteArray, int>> result;
        for (const Symbol &symbol : symbols) {
            // A section above 0 leaves out symbols merely used (0) and absolute ones (-1). The
            // subtraction turns the file's 1-based number into an index for sections.
            if (!symbol.auxiliary && symbol.storageClass == ExternalClass && symbol.section > 0)
                result.append({symbol.name, symbol.section - 1});
        }
        return result;
    }
    // The symbol a relocation of section at offset names; empty when there is none.
    const Symbol *relocationAt(int section, quint32 offset) const
    {
        for (const Relocation &relocation : sections.at(section).relocations) {
            // The symbol index comes from the file, so one past the table is treated as no match.
            // The pointer is into symbols and holds only while that vector is unchanged.
            if (relocation.offset == offset && relocation.symbol < quint32(symbols.size()))
                return &symbols.at(int(relocation.symbol));
        }
        return nullptr;
    }
};

// Fills object by appending, so it must be given a fresh one, and on false it may be partly
// filled. Section contents are not copied: they point into the member, so the archive's bytes must
// outlive the object.
bool readCoff(const Bytes &member, CoffObject *object)
{
    if (!member.has(0, 20))
        return false;
    object->machine = u16(member.data);
    const int sectionCount = u16(member.data + 2);
    const qint64 symbolTable = u32(member.data + 8);
    const qint64 symbolCount = u32(member.data + 12);
    // The section table follows the 20-byte file header and an optional header whose size is at
    // offset 16. With none of that, the first 40-byte section header starts at 20.
    const qint64 sectionTable = 20 + qint64(u16(member.data + 16));
    // The counts are widened to 64 bits before they are multiplied, so a huge count fails the
    // range test instead of wrapping to a small one. With symbols present, the string table's
    // 4-byte length has to follow them.
    if (!member.has(sectionTable, qint64(sectionCount) * 40) || !member.has(symbolTable, symbolCount * 18)
        || (symbolCount > 0 && !member.has(symbolTable + symbolCount * 18, 4)))
        return false;
    const qint64 stringTable = symbolTable + symbolCount * 18;
    // An object without symbols may still have a string table for its long section names.
    const bool hasStrings = symbolTable != 0 && member.has(stringTable, 4);
    const Bytes strings{member.data + stringTable, hasStrings ? qint64(u32(member.data + stringTable)) : 0};
    // The length counts its own four bytes, and string offsets are measured from the start of that
    // field, so a value from 1 to 3 cannot be right.
    if (strings.size != 0 && (strings.size < 4 || !member.has(stringTable, strings.size)))
        return false;
    const auto name8 = [&](const char *at, QByteArray *out) {
        // Four zero bytes mark a long name, with its offset in the next four: 00 00 00 00 04 00 00
        // 00 means the first string after the length. Eight zeros are an empty short name.
        if (u32(at) == 0 && at[4] | at[5] | at[6] | at[7])
            return strings.text(u32(at + 4), out);
        *out = QByteArray(at, int(qstrnlen(at, 8)));
        return true;
    };
    for (int i = 0; i < sectionCount; ++i) {
        const char *header = member.data + sectionTable + i * 40;
        Section section;
        if (header[0] == '/') {
            // A long name: "/" and the decimal offset in the string table.
            bool ok = false;
            // "/4" means offset 4. A header name has eight bytes, so at most seven digits follow
            // the slash.
            const qint64 at = QByteArray(header + 1, int(qstrnlen(header + 1, 7))).toLongLong(&ok);
            if (!ok || !strings.text(at, &section.name))
                return false;
        } else {
            section.name = QByteArray(header, int(qstrnlen(header, 8)));
        }
        const qint64 size = u32(header + 16);
        const qint64 data = u32(header + 20);
        // A section with a size but no data offset, such as ".bss", keeps empty contents;
        // readLongImport relies on this when it lets an empty ".bss" pass.
        if (data != 0) {
            if (!member.has(data, size))
                return false;
            section.contents = {member.data + data, size};
        }
        const qint64 relocations = u32(header + 24);
        const int relocationCount = u16(header + 32);
        if (relocationCount > 0 && !member.has(relocations, qint64(relocationCount) * 10))
            return false;
        // A relocation is 10 bytes: offset, symbol index and a 2-byte type, which nothing here
        // uses.
        for (int r = 0; r < relocationCount; ++r) {
            const char *at = member.data + relocations + r * 10;
            section.relocations.append({u32(at), u32(at + 4)});
        }
        object->sections.append(section);
    }
    for (qint64 i = 0; i < symbolCount; ++i) {
        const char *at = member.data + symbolTable + i * 18;
        Symbol symbol;
        if (!name8(at, &symbol.name))
            return false;
        symbol.value = u32(at + 8);
        // Read as signed, so that 0xffff becomes -1 (absolute) and 0xfffe becomes -2 (debug).
        symbol.section = qint16(u16(at + 12));
        symbol.storageClass = quint8(at[16]);
        const int auxiliary = quint8(at[17]);
        object->symbols.append(symbol);
        // Blank entries stand in for auxiliary records so that table indexes stay right: after
        // symbol 0 with one auxiliary record, the next symbol is at 2. The second test stops a
        // count that runs past the table.
        for (int a = 0; a < auxiliary && i + 1 < symbolCount; ++a, ++i) {
            Symbol record;
            record.auxiliary = true;
            object->symbols.append(record);
        }
    }
    return true;
}

// An import as its object in the long form gives it; the DLL is found through its head.
struct LongImport
{
    // Its dll stays empty until readImportLibrary has seen the heads and tails.
    DllImport entry;
    QByteArray head;
};

const QByteArray impPrefix = QByteArrayLiteral("__imp_");

// The import an object of dlltool's long form holds; false when the object is anything else.
bool readLongImport(const CoffObject &object, LongImport *import)
{
    // Three sections make up such an object: ".idata$5" holds the address slot, ".idata$7" the
    // link to the head, and ".text" the jump, which a data import does without.
    const int addresses = object.sectionIndex(".idata$5");
    const int link = object.sectionIndex(".idata$7");
    const int text = object.sectionIndex(".text");
    if (addresses < 0 || link < 0)
        return false;
    QByteArray imp;
    QByteArray plain;
    // For a function foo, "__imp_foo" must be in ".idata$5" and "foo" in ".text". A second symbol
    // of either sort, or another one elsewhere, makes the object something else. Heads and tails
    // drop out here too, since their one symbol lies in another section.
    for (const auto &definition : object.definitions()) {
        if (definition.first.startsWith(impPrefix) && definition.second == addresses && imp.isEmpty())
            imp = definition.first;
        else if (definition.second == text && plain.isEmpty())
            plain = definition.first;
        else
            return false;
    }
    if (imp.isEmpty() || (!plain.isEmpty() && plain != imp.mid(impPrefix.size())))
        return false;
    // Code of its own, beyond the jump through its address slot, would be lost in the short form.
    if (text >= 0) {
        const Section &thunk = object.sections.at(text);
        if (thunk.contents.size > 0) {
            // The jump is the opcode bytes ff 25 followed by a 4-byte address, so its relocation
            // is at offset 2.
            const Symbol *target = object.relocationAt(text, 2);
            // The target may be the "__imp_" symbol itself or a local symbol of the slot's
            // section; the + 1 matches the 1-based section number.
            const bool toSlot = target
                                && (target->name == imp
                                    || (target->storageClass != ExternalClass && target->section == addresses + 1));
            if (plain.isEmpty() || thunk.contents.size > 16 || quint8(thunk.contents.data[0]) != 0xff
                || quint8(thunk.contents.data[1]) != 0x25 || thunk.relocations.size() != 1 || !toSlot)
                return false;
        }
    }
    // A section outside this list could carry data that a short import has no room for, so it
    // makes the object unfit. Empty ".data" and ".bss" sections lose nothing.
    for (const Section &section : object.sections) {
        const bool known = section.name == ".text" || section.name.startsWith(".idata$")
                           || ((section.name == ".data" || section.name == ".bss") && section.contents.size == 0);
        if (!known)
            return false;
    }
    // The first relocation of ".idata$7" ties the import to its DLL. The head is another member,
    // so its symbol has to be undefined here.
    const Symbol *head = object.relocationAt(link, 0);
    if (!head || head->section != 0)
        return false;
    import->head = head->name;
    import->entry.symbol = imp.mid(impPrefix.size());
    import->entry.code = !plain.isEmpty();

    const Section &slot = object.sections.at(addresses);
    const int slotSize = object.machine == MachineAmd64 ? 8 : 4;
    if (slot.contents.size < slotSize)
        return false;
    // A relocation on the slot leads to the imported name; a slot without one carries the ordinal
    // itself.
    const Symbol *hintName = object.relocationAt(addresses, 0);
    if (!hintName) {
        // Imported by ordinal: the slot holds it with the top bit set.
        const quint64 value = slotSize == 8 ? quint64(u32(slot.contents.data)) | quint64(u32(slot.contents.data + 4)) << 32
                                            : u32(slot.contents.data);
        const quint64 ordinalFlag = slotSize == 8 ? Q_UINT64_C(0x8000000000000000) : 0x80000000u;
        // In a 64-bit slot 0x8000000000000011 is ordinal 17. Without the flag, or with more than
        // 16 bits left below it, the value is no ordinal.
        if (!(value & ordinalFlag) || (value & ~ordinalFlag) > 0xffff)
            return false;
        import->entry.ordinal = quint16(value);
        return true;
    }
    // An undefined or absolute symbol gives a negative index here and is turned down by the next
    // test.
    const int nameSection = hintName->section - 1;
    if (hintName->auxiliary || nameSection < 0 || nameSection >= object.sections.size())
        return false;
    const Bytes &names = object.sections.at(nameSection).contents;
    // The slot's own bytes are the addend of the relocation, so they are added to the symbol's
    // offset. With both 0, the 2-byte hint is at 0 and the name at 2.
    const qint64 at = qint64(hintName->value) + qint64(u32(slot.contents.data));
    // Three bytes are the least that can hold a hint and the NUL of a name. The hint then goes
    // into ordinal, the field a by-ordinal import also uses.
    if (!names.has(at, 3) || !names.text(at + 2, &import->entry.name) || import->entry.name.isEmpty())
        return false;
    import->entry.ordinal = u16(names.data + at);
    return true;
}

// An import header member; false when it is not one or is of a kind DllImport cannot hold.
bool readShortImport(const Bytes &member, DllImport *import, quint16 *machine)
{
    // Version 0: a "big" COFF object starts with the same two words, then version 2.
    if (!member.has(0, 20) || u16(member.data) != 0 || u16(member.data + 2) != 0xffff || u16(member.data + 4) != 0)
        return false;
    *machine = u16(member.data + 6);
    const qint64 size = u32(member.data + 12);
    const Bytes names{member.data + 20, size};
    // The size comes from the file, so it is checked against the member before a text is read
    // through names. The symbol comes first, then the DLL's name, each ended by a NUL.
    if (!member.has(20, size) || !names.text(0, &import->symbol) || import->symbol.isEmpty()
        || !names.text(import->symbol.size() + 1, &import->dll))
        return false;
    import->ordinal = u16(member.data + 16);
    // The low two bits are the type and the next three the name type: 0x000d is binary 01101, so
    // type 1 (data) and name type 3 (undecorated).
    const quint16 type = u16(member.data + 18) & 3;
    const quint16 nameType = (u16(member.data + 18) >> 2) & 7;
    if (type != ImportCode && type != ImportData)
        return false;
    import->code = type == ImportCode;
    QByteArray name = import->symbol;
    switch (nameType) {
    case NameByOrdinal:
        // An empty name is how an import by ordinal is marked; nameType turns it back into this
        // value when writing.
        name.clear();
        break;
    case NameAsSymbol:
        break;
    case NameNoPrefix:
    case NameUndecorated:
        // Only one leading character goes. From "_foo@8", NameNoPrefix gives "foo@8" and
        // NameUndecorated goes on to cut at the "@", giving "foo".
        if (name.startsWith('_') || name.startsWith('@') || name.startsWith('?'))
            name.remove(0, 1);
        if (nameType == NameUndecorated && name.contains('@'))
            name.truncate(name.indexOf('@'));
        break;
    default:
        return false;
    }
    import->name = name;
    return true;
}

QByteArray field(const QByteArray &value, int width)
{
    // Pads with blanks and also cuts, so the result has exactly width bytes and a long value
    // cannot shift the fields behind it.
    return value.leftJustified(width, ' ', true);
}

// A member header's date, owner, group and mode.
const QByteArray defaultFields = field("0", 12) + field("0", 6) + field("0", 6) + field("644", 8);

QByteArray memberHeader(const QByteArray &name, const QByteArray &fields, qint64 size)
{
    // 16 bytes of name, 32 of fields, 10 of size and the 2 end bytes add up to MemberHeaderSize,
    // 60.
    return field(name, 16) + fields + field(QByteArray::number(size), 10) + "`\n";
}

void putU16(QByteArray &out, quint16 value)
{
    out += char(value & 0xff);
    out += char(value >> 8);
}

void putU32(QByteArray &out, quint32 value)
{
    putU16(out, quint16(value));
    putU16(out, quint16(value >> 16));
}

void putU32BigEndian(QByteArray &out, quint32 value)
{
    out += char(value >> 24);
    out += char(value >> 16 & 0xff);
    out += char(value >> 8 & 0xff);
    out += char(value & 0xff);
}

// The name type under which a linker turns symbol into name; -1 when none does.
int nameType(const DllImport &import)
{
    // The reverse of the name rules in readShortImport, and the two must stay in step. For symbol
    // "_foo@8", the name "foo@8" gives NameNoPrefix and "foo" NameUndecorated, while "bar" gives
    // -1, because a short import cannot say it.
    if (import.name.isEmpty())
        return NameByOrdinal;
    if (import.name == import.symbol)
        return NameAsSymbol;
    QByteArray trimmed = import.symbol;
    if (trimmed.startsWith('_') || trimmed.startsWith('@') || trimmed.startsWith('?'))
        trimmed.remove(0, 1);
    if (trimmed == import.name)
        return NameNoPrefix;
    if (trimmed.contains('@') && trimmed.left(trimmed.indexOf('@')) == import.name)
        return NameUndecorated;
    return -1;
}

} // namespace

bool readImportLibrary(const QByteArray &archive, ImportLibrary *library, QString *refusal)
{
    *library = ImportLibrary();
    // Empties the result first, so that a caller does not see a half-read library, and returns
    // false so that each refusal is a single statement.
    const auto refuse = [&](const QString &why) {
        *library = ImportLibrary();
        if (refusal)
            *refusal = why;
        return false;
    };
    if (!archive.startsWith("!<arch>\n"))
        return refuse(QStringLiteral("not an archive"));
    const Bytes whole{archive.constData(), archive.size()};
    QVector<LongImport> longImports;
    QHash<QByteArray, QByteArray> headNames;   // head symbol -> the symbol of its DLL's name
    QHash<QByteArray, QByteArray> dllNames;    // that symbol -> the DLL's name
    // Every member but the index and the long-name table, in archive order: its kind and its
    // place in shortImports, longImports or library->members.
    enum class Kind { Short, Long, Kept, HeadOrTail };
    struct Place
    {
        qint64 offset;
        Kind kind;
        int index;
    };
    // Short and long imports are collected in separate lists; this one remembers the order they
    // had in the archive, which library->imports follows.
    QVector<Place> places;
    QVector<DllImport> shortImports;
    QVector<CoffObject> keptObjects;
    Bytes index;
    Bytes longNames;
    bool index64 = false;
    qint64 at = 8;
    while (at < whole.size) {
        if (!whole.has(at, MemberHeaderSize) || archive.mid(int(at) + 58, 2) != "`\n")
            return refuse(QStringLiteral("a member header at %1 is cut or damaged").arg(at));
        bool ok = false;
        // The size is decimal text padded with blanks.
        const qint64 size = archive.mid(int(at) + 48, 10).trimmed().toLongLong(&ok);
        if (!ok || !whole.has(at + MemberHeaderSize, size))
            return refuse(QStringLiteral("the member at %1 is cut").arg(at));
        // The symbol index refers to members by the offset of their header, so it is kept before
        // at moves on.
        const qint64 offset = at;
        QByteArray name = archive.mid(int(at), 16).trimmed();
        const Bytes member{whole.data + at + MemberHeaderSize, size};
        // Members start at even offsets, and an odd one has a pad byte that its size does not
        // count: 5 bytes at offset 8 put the next header at 8 + 60 + 5 + 1 = 74.
        at += MemberHeaderSize + size + (size & 1);
        if (name == "/") {
            // An index that names no "__imp_" symbol: a static library, not worth reading on.
            if (!QByteArray::fromRawData(member.data, int(member.size)).contains(impPrefix))
                return refuse(QStringLiteral("no imports"));
            index = member;
            continue;
        }
        if (name == "/SYM64/") {
            // Only noted here. It matters once there are kept members; an archive of pure imports
            // passes without an index being read.
            index64 = true;
            continue;
        }
        if (name == "//") {
            longNames = member;
            continue;
        }
        if (name.size() > 1 && name.startsWith('/')) {
            // A long name: its offset in the long-name table, where "/\n" ends it.
            const qint64 from = name.mid(1).toLongLong(&ok);
            qint64 to = from;
            while (ok && to < longNames.size && longNames.data[to] != '\n')
                ++to;
            if (!ok || from < 0 || to >= longNames.size)
                return refuse(QStringLiteral("the member at %1 has a long name outside the table").arg(offset));
            name = QByteArray(longNames.data + from, int(to - from));
        }
        // A slash ends short names and the entries of the long-name table alike, so one cut serves
        // both.
        if (name.endsWith('/'))
            name.chop(1);
        DllImport shortImport;
        quint16 machine = 0;
        if (readShortImport(member, &shortImport, &machine)) {
            places.append({offset, Kind::Short, int(shortImports.size())});
            shortImports.append(shortImport);
        } else {
            CoffObject object;
            if (!readCoff(member, &object))
                return refuse(QStringLiteral("member %1 is no COFF object").arg(QString::fromLatin1(name)));
            machine = object.machine;
            LongImport longImport;
            const auto definitions = object.definitions();
            const int directory = object.sectionIndex(".idata$2");
            const int link = object.sectionIndex(".idata$7");
            if (readLongImport(object, &longImport)) {
                places.append({offset, Kind::Long, int(longImports.size())});
                longImports.append(longImport);
            } else if (definitions.size() == 1 && directory >= 0 && definitions.first().second == directory) {
                // The head: its import directory entry names the DLL's name at offset 12.
                const Symbol *dllName = object.relocationAt(directory, 12);
                if (!dllName || dllName->name.isEmpty())
                    return refuse(QStringLiteral("the head %1 names no DLL").arg(QString::fromLatin1(name)));
                // The first of two steps from an import to its DLL: the import's head symbol leads
                // here to the symbol of the name, and dllNames leads from that to the text.
                headNames.insert(definitions.first().first, dllName->name);
                places.append({offset, Kind::HeadOrTail, 0});
            } else if (definitions.size() == 1 && link >= 0 && definitions.first().second == link
                       && object.sectionIndex(".idata$6") < 0) {
                // The tail: the DLL's name, ending the DLL's address and lookup tables.
                QByteArray dll;
                const Bytes &text = object.sections.at(link).contents;
                const Symbol *defined = nullptr;
                // The symbol is looked up again because definitions() gives no value, and the
                // value is where the name starts in the section.
                for (const Symbol &symbol : object.symbols) {
                    if (!symbol.auxiliary && symbol.name == definitions.first().first)
                        defined = &symbol;
                }
                if (!defined || !text.text(defined->value, &dll) || dll.isEmpty())
                    return refuse(QStringLiteral("the tail %1 holds no DLL name").arg(QString::fromLatin1(name)));
                dllNames.insert(definitions.first().first, dll);
                places.append({offset, Kind::HeadOrTail, 0});
            } else {
                for (const Section &section : object.sections) {
                    // Import tables of its own would be merged with the ones the linker makes.
                    if (section.name.startsWith(".idata"))
                        return refuse(QStringLiteral("member %1 holds import tables the reader cannot follow")
                                          .arg(QString::fromLatin1(name)));
                }
                places.append({offset, Kind::Kept, int(library->members.size())});
                // The 32 bytes from offset 16 are the date, owner, group and mode, kept so that
                // the member can be written back with the same ones.
                library->members.append({name, archive.mid(int(offset) + 16, 32), QByteArray(member.data, int(member.size))});
                // Runs parallel to library->members; the later check of names uses one index for
                // both.
                keptObjects.append(object);
            }
        }
        // The first member sets the machine and the others must match it. A first member of
        // machine 0 leaves it at 0 and is refused by the next test.
        if (library->machine == 0)
            library->machine = machine;
        if (machine != library->machine || (machine != MachineAmd64 && machine != MachineI386))
            return refuse(QStringLiteral("member %1 is of machine 0x%2, not 0x%3")
                              .arg(QString::fromLatin1(name))
                              .arg(machine, 0, 16)
                              .arg(library->machine, 0, 16));
    }
    for (LongImport &import : longImports) {
        import.entry.dll = dllNames.value(headNames.value(import.head));
        // A missing head and a missing tail both end in an empty name. This waits until the walk
        // is over because either may come after the import.
        if (import.entry.dll.isEmpty())
            return refuse(QStringLiteral("import %1 has no head or tail").arg(QString::fromLatin1(import.entry.symbol)));
    }
    // The members kept must not lean on the heads and tails, which the short form has no more.
    for (int i = 0; i < keptObjects.size(); ++i) {
        // Symbols merely used count as well as defined ones. The name patterns also catch a head
        // or tail that no member here supplied.
        for (const Symbol &symbol : keptObjects.at(i).symbols) {
            const QByteArray &name = symbol.name;
            if (!symbol.auxiliary
                && (headNames.contains(name) || dllNames.contains(name) || name.startsWith("_head_")
                    || name.startsWith("__head_") || name.endsWith("_iname")))
                return refuse(QStringLiteral("member %1 names %2, a head or tail of the imports")
                                  .arg(QString::fromLatin1(library->members.at(i).name), QString::fromLatin1(name)));
        }
    }
    QHash<qint64, int> importAt;   // member offset -> its import's place in library->imports
    QHash<qint64, int> keptAt;     // member offset -> its place in library->members
    QSet<qint64> headsAndTails;
    for (const Place &place : places) {
        if (place.kind == Kind::Short || place.kind == Kind::Long) {
            importAt.insert(place.offset, library->imports.size());
            library->imports.append(place.kind == Kind::Short ? shortImports.at(place.index)
                                                              : longImports.at(place.index).entry);
        } else if (place.kind == Kind::Kept) {
            keptAt.insert(place.offset, place.index);
        } else {
            headsAndTails.insert(place.offset);
        }
    }
    library->longForm = !longImports.isEmpty();
    if (library->imports.isEmpty())
        return refuse(QStringLiteral("no imports"));
    // With imports alone the index is left empty, since the writer makes a new one from the
    // imports.
    if (library->members.isEmpty())
        return true;

    // A mixed archive keeps its index: a linker finds the kept members through it alone, and
    // takes the first member it names for a symbol that two define.
    if (index64 || index.size < 4)
        return refuse(QStringLiteral("no symbol index a linker reads"));
    const qint64 count = u32BigEndian(index.data);
    if (!index.has(4, count * 4))
        return refuse(QStringLiteral("the symbol index is cut"));
    // The layout is a count, that many 4-byte offsets, then the names in the same order: with 3
    // symbols the names start at 4 + 12 = 16.
    qint64 nameAt = 4 + count * 4;
    QSet<QByteArray> indexed;   // "symbol" + '\0' + the import's place, for the imports' names
    for (qint64 i = 0; i < count; ++i) {
        QByteArray symbol;
        if (!index.text(nameAt, &symbol))
            return refuse(QStringLiteral("the symbol index is cut"));
        nameAt += symbol.size() + 1;
        const qint64 offset = u32BigEndian(index.data + 4 + i * 4);
        if (keptAt.contains(offset)) {
            // The complement marks a kept member by its sign: place 0 becomes -1 and place 2
            // becomes -3, while imports stay at 0 or above.
            library->index.append({symbol, ~keptAt.value(offset)});
        } else if (importAt.contains(offset)) {
            const int place = importAt.value(offset);
            const DllImport &import = library->imports.at(place);
            // An import answers to "__imp_" plus its symbol and, when it is code, to the plain
            // symbol. Another name in the index would be lost in the short form.
            if (symbol != impPrefix + import.symbol && !(import.code && symbol == import.symbol))
                return refuse(QStringLiteral("the index names %1 in the import of %2")
                                  .arg(QString::fromLatin1(symbol), QString::fromLatin1(import.symbol)));
            library->index.append({symbol, place});
            // The NUL keeps symbol and place apart, as a name read from the index cannot contain
            // one.
            indexed.insert(symbol + '\0' + QByteArray::number(place));
        } else if (!headsAndTails.contains(offset)) {
            return refuse(QStringLiteral("the index names %1 at %2, where no member starts")
                              .arg(QString::fromLatin1(symbol))
                              .arg(offset));
        }
    }
    // The short form defines what each import object defined; the index must have said so too.
    for (int place = 0; place < library->imports.size(); ++place) {
        const DllImport &import = library->imports.at(place);
        const QByteArray suffix = '\0' + QByteArray::number(place);
        // A data import needs one entry, a code import both.
        if (!indexed.contains(impPrefix + import.symbol + suffix) || (import.code && !indexed.contains(import.symbol + suffix)))
            return refuse(QStringLiteral("the index does not name the import of %1").arg(QString::fromLatin1(import.symbol)));
    }
    return true;
}

QByteArray writeShortImportLibrary(const ImportLibrary &library)
{
    // An import's member is named after its DLL, a kept member as it was; a name longer than 15
    // bytes goes to the long-name table.
    QByteArray longNames;
    QHash<QByteArray, QByteArray> memberNames;
    const auto memberName = [&](const QByteArray &name) {
        if (!memberNames.contains(name)) {
            // The name field has 16 bytes and the closing slash takes one. A name with a slash
            // inside would be cut at the wrong place, so it goes to the table too.
            if (name.size() <= 15 && !name.contains('/')) {
                memberNames.insert(name, name + '/');
            } else {
                // The reference is the entry's offset: after a first name of 17 bytes, stored as
                // 19 with its "/\n", the next is "/19". Equal names share one entry.
                memberNames.insert(name, '/' + QByteArray::number(longNames.size()));
                longNames += name + "/\n";
            }
        }
        return memberNames.value(name);
    };
    // Imports come first and kept members after them, with headers in the same order; memberOf
    // counts on this.
    QVector<QByteArray> members;
    QVector<QByteArray> headers;
    for (const DllImport &import : library.imports) {
        const int type = nameType(import);
        if (type < 0 || import.symbol.isEmpty() || import.dll.isEmpty() || import.symbol.contains('\0')
            || import.dll.contains('\0'))
            return QByteArray();
        // The same layout readShortImport takes apart: a 20-byte header, then the symbol and the
        // DLL's name, each with its NUL, which the size field counts.
        QByteArray member;
        putU16(member, 0);
        putU16(member, 0xffff);
        putU16(member, 0);
        putU16(member, library.machine);
        putU32(member, 0);
        putU32(member, quint32(import.symbol.size() + 1 + import.dll.size() + 1));
        putU16(member, import.ordinal);
        // A data import by its own symbol gives 1 | 1 << 2 = 5; code with an undecorated name
        // gives 0 | 3 << 2 = 12.
        putU16(member, quint16((import.code ? ImportCode : ImportData) | type << 2));
        member += import.symbol + '\0' + import.dll + '\0';
        headers.append(memberHeader(memberName(import.dll), defaultFields, member.size()));
        members.append(member);
    }
    for (const ArchiveMember &kept : library.members) {
        // A line feed would end the name early in the long-name table, and fields of another
        // length would break the 60-byte header.
        if (kept.name.isEmpty() || kept.name.contains('\n') || kept.fields.size() != 32)
            return QByteArray();
        headers.append(memberHeader(memberName(kept.name), kept.fields, kept.contents.size()));
        members.append(kept.contents);
    }
    QVector<IndexEntry> index = library.index;
    if (library.members.isEmpty()) {
        index.clear();
        for (int i = 0; i < library.imports.size(); ++i) {
            const DllImport &import = library.imports.at(i);
            index.append({impPrefix + import.symbol, i});
            if (import.code)
                index.append({import.symbol, i});
        }
    }
    // Kept members follow the imports.
    const auto memberOf = [&](const IndexEntry &entry) {
        // Turns an entry into a place in members: with 10 imports, -3 is kept member 2 and so
        // place 12. -1 means the entry points at nothing.
        if (entry.member >= 0)
            return entry.member < library.imports.size() ? entry.member : -1;
        return ~entry.member < library.members.size() ? library.imports.size() + ~entry.member : -1;
    };
    QByteArray names;
    for (const IndexEntry &entry : index) {
        // Checking here lets the loop that fills the table use memberOf as an index without
        // another test.
        if (memberOf(entry) < 0 || entry.symbol.isEmpty() || entry.symbol.contains('\0'))
            return QByteArray();
        names += entry.symbol + '\0';
    }
    // The pad bytes of both tables are part of their stated sizes, unlike those of ordinary
    // members, so they are added before the sizes are taken.
    if (names.size() & 1)
        names += '\0';
    const qint64 symbolTableSize = 4 + qint64(index.size()) * 4 + names.size();
    if (longNames.size() & 1)
        longNames += '\n';
    // Offsets are worked out before a byte is written, because the index at the front has to name
    // them. The sum must follow the order of the writing below: signature, index, long names if
    // there are some, then members.
    qint64 offset = 8 + MemberHeaderSize + symbolTableSize;
    if (!longNames.isEmpty())
        offset += MemberHeaderSize + longNames.size();
    QVector<qint64> offsets;
    for (const QByteArray &member : members) {
        offsets.append(offset);
        offset += MemberHeaderSize + member.size() + (member.size() & 1);
    }
    // The index stores offsets in 32 bits, so a larger archive is given up instead of being
    // written with wrapped offsets.
    if (offset > 0xffffffffLL)
        return QByteArray();
    QByteArray table;
    putU32BigEndian(table, quint32(index.size()));
    for (const IndexEntry &entry : index)
        putU32BigEndian(table, quint32(offsets.at(memberOf(entry))));
    QByteArray archive("!<arch>\n");
    archive.reserve(int(offset));
    archive += memberHeader("/", defaultFields, symbolTableSize) + table + names;
    if (!longNames.isEmpty())
        archive += memberHeader("//", defaultFields, longNames.size()) + longNames;
    for (int i = 0; i < members.size(); ++i) {
        archive += headers.at(i) + members.at(i);
        // The pad byte matches the one counted in offsets; without it, the offsets in the index
        // would miss the members after an odd-sized one.
        if (members.at(i).size() & 1)
            archive += '\n';
    }
    return archive;
}
