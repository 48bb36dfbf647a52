// Import libraries in GNU dlltool's long form read and rewritten in the short form, made from
// .def files by dlltool in the test; the short form linked by ld.lld; and the cache that puts the
// short forms on an lld line.

#include "ImportLibrary.h"
#include "ShortImportCache.h"
#include "TestTime.h"

#include <QtTest>

#include <algorithm>

Q_DECLARE_METATYPE(QVector<DllImport>)

namespace {

const QString x64Prefix = QStringLiteral("x86_64-w64-mingw32-");
const QString x86Prefix = QStringLiteral("i686-w64-mingw32-");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Runs a tool in folder; its output, or the reason it failed, in *output.
bool run(const QString &program, const QStringList &arguments, const QString &folder, QString *output)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(TestTime::toolRun());
    *output = QString::fromLocal8Bit(process.readAll());
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *output = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(":\n") + *output;
        return false;
    }
    return true;
}

DllImport entry(const char *symbol, const char *name, quint16 ordinal, bool code, const char *dll)
{
    DllImport import;
    import.symbol = symbol;
    import.name = name;
    import.ordinal = ordinal;
    import.code = code;
    import.dll = dll;
    return import;
}

QVector<DllImport> sorted(QVector<DllImport> imports)
{
    std::sort(imports.begin(), imports.end(),
              [](const DllImport &a, const DllImport &b) { return a.symbol < b.symbol; });
    return imports;
}

QByteArray describe(const QVector<DllImport> &imports)
{
    QByteArray text;
    for (const DllImport &import : imports)
        text += import.symbol + ' ' + import.name + ' ' + QByteArray::number(import.ordinal) + (import.code ? " code " : " data ")
                + import.dll + '\n';
    return text;
}

// The archive's symbol index as binutils reads it: "symbol in member", in the index's order.
QStringList archiveIndex(const QString &archive, QString *output)
{
    if (!run(x64Prefix + QStringLiteral("nm"), {QStringLiteral("--print-armap"), archive}, QFileInfo(archive).path(), output))
        return {QStringLiteral("nm failed")};
    QStringList index;
    for (const QString &line : output->split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String(" in ")))
            index << line;
    }
    return index;
}

} // namespace

class TestShortImports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The fixtures are made with MinGW-w64's dlltool, which scripts/install-deps.sh installs.
        for (const QString &prefix : {x64Prefix, x86Prefix})
            QVERIFY2(!QStandardPaths::findExecutable(prefix + QStringLiteral("dlltool")).isEmpty(),
                     qPrintable(prefix + QStringLiteral("dlltool is not installed")));
        // FuncA by name, DataB a variable, ByOrd by ordinal alone, Named by name with its hint.
        QVERIFY(writeAll(m_dir.filePath(QStringLiteral("tiny.def")),
                         "LIBRARY tiny.dll\nEXPORTS\nFuncA @1\nDataB @2 DATA\nByOrd @5 NONAME\nNamed @7\n"));
        QVERIFY(writeAll(m_dir.filePath(QStringLiteral("other.def")), "LIBRARY other.dll\nEXPORTS\nOtherFunc @3\n"));
        // x86: a stdcall function exported undecorated, a cdecl one, a variable.
        QVERIFY(writeAll(m_dir.filePath(QStringLiteral("small.def")),
                         "LIBRARY small.dll\nEXPORTS\nSleepy@8 @1\nPlain @2\nCounter @3 DATA\n"));
        // Code members: a function that calls an import of the archive, and one that an import of
        // the archive also defines, ahead of it in the index.
        QVERIFY(writeAll(m_dir.filePath(QStringLiteral("helper.s")),
                         ".text\n.globl helper\nhelper:\n\tjmp *__imp_FuncA(%rip)\n.globl Named\nNamed:\n\tret\n"));
        QVERIFY(writeAll(m_dir.filePath(QStringLiteral("helper32.s")),
                         ".text\n.globl _helper\n_helper:\n\tjmp *__imp__Plain\n.globl _Sleepy@8\n_Sleepy@8:\n\tret $8\n"));
        const QString dir = m_dir.path();
        QString output;
        const QString dlltool = x64Prefix + QStringLiteral("dlltool");
        const QString ar = x64Prefix + QStringLiteral("ar");
        QVERIFY2(run(dlltool, {QStringLiteral("-d"), QStringLiteral("tiny.def"), QStringLiteral("-l"), QStringLiteral("libtiny.a")},
                     dir, &output), qPrintable(output));
        QVERIFY2(run(dlltool, {QStringLiteral("-d"), QStringLiteral("other.def"), QStringLiteral("-l"), QStringLiteral("libother.a")},
                     dir, &output), qPrintable(output));
        QVERIFY2(run(x86Prefix + QStringLiteral("dlltool"), {QStringLiteral("-k"), QStringLiteral("-d"), QStringLiteral("small.def"),
                                                              QStringLiteral("-l"), QStringLiteral("libsmall.a")},
                     dir, &output), qPrintable(output));
        // Named past 15 bytes, so that the archive keeps its name in the long-name table.
        QVERIFY2(run(x64Prefix + QStringLiteral("as"), {QStringLiteral("helper.s"), QStringLiteral("-o"), QStringLiteral("helper_code_member.o")},
                     dir, &output), qPrintable(output));
        QVERIFY(QDir(dir).mkpath(QStringLiteral("x86")));
        QVERIFY2(run(x86Prefix + QStringLiteral("as"), {QStringLiteral("helper32.s"), QStringLiteral("-o"), QStringLiteral("x86/helper_code_member.o")},
                     dir, &output), qPrintable(output));
        // One archive of two DLLs' imports; mixed ones of code and imports, x64 and x86.
        QVERIFY(QDir(dir).mkpath(QStringLiteral("members")));
        const QString members = m_dir.filePath(QStringLiteral("members"));
        for (const QString &library : {QStringLiteral("libtiny.a"), QStringLiteral("libother.a")})
            QVERIFY2(run(ar, {QStringLiteral("x"), m_dir.filePath(library)}, members, &output), qPrintable(output));
        m_objects = QDir(members).entryList({QStringLiteral("*.o")}, QDir::Files, QDir::Name);
        QCOMPARE(m_objects.size(), 9);
        QVERIFY2(run(ar, QStringList{QStringLiteral("rcs"), m_dir.filePath(QStringLiteral("libboth.a"))} + m_objects, members, &output),
                 qPrintable(output));
        QVERIFY2(makeMixed(QStringLiteral("libmixed.a"), m_dir.filePath(QStringLiteral("helper_code_member.o")), QStringLiteral("rcs"), &output),
                 qPrintable(output));
        const QString members32 = m_dir.filePath(QStringLiteral("x86"));
        QVERIFY2(run(x86Prefix + QStringLiteral("ar"), {QStringLiteral("x"), m_dir.filePath(QStringLiteral("libsmall.a"))}, members32, &output),
                 qPrintable(output));
        QStringList objects32 = QDir(members32).entryList({QStringLiteral("*.o")}, QDir::Files, QDir::Name);
        objects32.removeOne(QStringLiteral("helper_code_member.o"));
        QVERIFY2(run(x86Prefix + QStringLiteral("ar"),
                     QStringList{QStringLiteral("rcs"), m_dir.filePath(QStringLiteral("libmixed32.a")), QStringLiteral("helper_code_member.o")}
                         + objects32,
                     members32, &output),
                 qPrintable(output));
        // One the reader refuses: an x86 object among x64 imports.
        QVERIFY2(makeMixed(QStringLiteral("libforeign.a"), m_dir.filePath(QStringLiteral("x86/helper_code_member.o")), QStringLiteral("rcs"),
                           &output),
                 qPrintable(output));
    }

    // Each import with its symbol, the name (or ordinal) it is imported by, its kind and its DLL.
    void readsLongImportLibraries_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<int>("machine");
        QTest::addColumn<QVector<DllImport>>("expected");
        const QVector<DllImport> tiny{entry("FuncA", "FuncA", 1, true, "tiny.dll"), entry("DataB", "DataB", 2, false, "tiny.dll"),
                                      entry("ByOrd", "", 5, true, "tiny.dll"), entry("Named", "Named", 7, true, "tiny.dll")};
        QTest::newRow("x64") << QStringLiteral("libtiny.a") << 0x8664 << tiny;
        QTest::newRow("two DLLs") << QStringLiteral("libboth.a") << 0x8664
                                  << (tiny + QVector<DllImport>{entry("OtherFunc", "OtherFunc", 3, true, "other.dll")});
        QTest::newRow("x86") << QStringLiteral("libsmall.a") << 0x14c
                             << QVector<DllImport>{entry("_Sleepy@8", "Sleepy", 1, true, "small.dll"),
                                                   entry("_Plain", "Plain", 2, true, "small.dll"),
                                                   entry("_Counter", "Counter", 3, false, "small.dll")};
    }

    void readsLongImportLibraries()
    {
        QFETCH(QString, library);
        QFETCH(int, machine);
        QFETCH(QVector<DllImport>, expected);
        ImportLibrary read;
        QVERIFY(readImportLibrary(readAll(m_dir.filePath(library)), &read));
        QVERIFY(read.longForm);
        QCOMPARE(int(read.machine), machine);
        QCOMPARE(describe(sorted(read.imports)), describe(sorted(expected)));

        // The short form holds the same imports, indexed by "__imp_" + symbol and, for code, symbol.
        const QByteArray converted = writeShortImportLibrary(read);
        ImportLibrary back;
        QVERIFY(readImportLibrary(converted, &back));
        QVERIFY(!back.longForm);
        QCOMPARE(describe(back.imports), describe(read.imports));
        const QString shortPath = m_dir.filePath(QStringLiteral("short-") + library);
        QVERIFY(writeAll(shortPath, converted));
        QString output;
        QVERIFY2(run(x64Prefix + QStringLiteral("nm"), {QStringLiteral("--print-armap"), shortPath}, m_dir.path(), &output),
                 qPrintable(output));
        QStringList index;
        for (const QString &line : output.split(QLatin1Char('\n'))) {
            if (line.contains(QLatin1String(" in ")))
                index << line.section(QLatin1String(" in "), 0, 0);
        }
        QStringList expectedIndex;
        for (const DllImport &import : expected) {
            expectedIndex << QStringLiteral("__imp_") + QString::fromLatin1(import.symbol);
            if (import.code)
                expectedIndex << QString::fromLatin1(import.symbol);
        }
        index.sort();
        expectedIndex.sort();
        QCOMPARE(index, expectedIndex);
    }

    // What ld.lld makes of the short form: the imports the program names, each under the name
    // (undecorated for x86) or the ordinal the long form imports it by, and no DLL it names nothing of.
    void linksOnlyTheNamedImports_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("emulation");
        QTest::addColumn<QString>("library");
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QStringList>("imported");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("x64") << x64Prefix << QStringLiteral("i386pep") << QStringLiteral("libboth.a")
                             << QByteArray(".text\n.globl start\nstart:\n\tcall FuncA\n\tcall ByOrd\n"
                                           "\tmovq __imp_DataB(%rip), %rax\n\tret\n")
                             << QStringList{QStringLiteral("DLL Name: tiny.dll"), QStringLiteral("1  FuncA"),
                                            QStringLiteral("2  DataB"), QStringLiteral("8000000000000005")}
                             << QStringList{QStringLiteral("other.dll"), QStringLiteral("Named")};
        QTest::newRow("x86") << x86Prefix << QStringLiteral("i386pe") << QStringLiteral("libsmall.a")
                             << QByteArray(".text\n.globl _start\n_start:\n\tcall _Sleepy@8\n\tcall _Plain\n"
                                           "\tmovl __imp__Counter, %eax\n\tret\n")
                             << QStringList{QStringLiteral("DLL Name: small.dll"), QStringLiteral("1  Sleepy\n"),
                                            QStringLiteral("2  Plain\n"), QStringLiteral("3  Counter\n")}
                             << QStringList{QStringLiteral("@8"), QStringLiteral("_Plain")};
        // Mixed archives: the kept code member the program calls comes with the import that member
        // calls, and the member's definition of a symbol an import also defines wins.
        QTest::newRow("x64 mixed") << x64Prefix << QStringLiteral("i386pep") << QStringLiteral("libmixed.a")
                                   << QByteArray(".text\n.globl start\nstart:\n\tcall helper\n\tcall Named\n\tret\n")
                                   << QStringList{QStringLiteral("DLL Name: tiny.dll"), QStringLiteral("1  FuncA")}
                                   << QStringList{QStringLiteral("other.dll"), QStringLiteral("Named"), QStringLiteral("DataB")};
        QTest::newRow("x86 mixed") << x86Prefix << QStringLiteral("i386pe") << QStringLiteral("libmixed32.a")
                                   << QByteArray(".text\n.globl _start\n_start:\n\tcall _helper\n\tpushl $0\n\tpushl $0\n"
                                                 "\tcall _Sleepy@8\n\tret\n")
                                   << QStringList{QStringLiteral("DLL Name: small.dll"), QStringLiteral("2  Plain")}
                                   << QStringList{QStringLiteral("Sleepy"), QStringLiteral("Counter")};
    }

    void linksOnlyTheNamedImports()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, emulation);
        QFETCH(QString, library);
        QFETCH(QByteArray, program);
        QFETCH(QStringList, imported);
        QFETCH(QStringList, absent);
        const QString lld = QStandardPaths::findExecutable(QStringLiteral("ld.lld"));
        QVERIFY2(!lld.isEmpty(), "ld.lld is not installed (scripts/install-deps.sh installs lld)");
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        ImportLibrary read;
        QVERIFY(readImportLibrary(readAll(m_dir.filePath(library)), &read));
        const QString shortPath = m_dir.filePath(tag + QStringLiteral("-short.a"));
        QVERIFY(writeAll(shortPath, writeShortImportLibrary(read)));
        QVERIFY(writeAll(m_dir.filePath(tag + QStringLiteral(".s")), program));
        QString output;
        QVERIFY2(run(prefix + QStringLiteral("as"), {tag + QStringLiteral(".s"), QStringLiteral("-o"), tag + QStringLiteral(".o")},
                     m_dir.path(), &output), qPrintable(output));
        const QString exe = tag + QStringLiteral(".exe");
        QVERIFY2(run(lld, {QStringLiteral("-m"), emulation, QStringLiteral("--entry=start"), QStringLiteral("-o"), exe,
                           tag + QStringLiteral(".o"), shortPath},
                     m_dir.path(), &output), qPrintable(output));
        QVERIFY2(run(prefix + QStringLiteral("objdump"), {QStringLiteral("-p"), exe}, m_dir.path(), &output), qPrintable(output));
        const QString imports = output.mid(output.indexOf(QLatin1String("The Import Tables")));
        for (const QString &text : imported)
            QVERIFY2(imports.contains(text), qPrintable(text + QStringLiteral(" missing in:\n") + imports));
        for (const QString &text : absent)
            QVERIFY2(!imports.contains(text), qPrintable(text + QStringLiteral(" present in:\n") + imports));
    }

    // An empty archive, an object and archives cut short are left as they are.
    void leavesOtherLibrariesAlone()
    {
        ImportLibrary read;
        QVERIFY(!readImportLibrary(QByteArray("!<arch>\n"), &read));
        QVERIFY(!readImportLibrary(readAll(m_dir.filePath(QStringLiteral("helper_code_member.o"))), &read));
        const QByteArray whole = readAll(m_dir.filePath(QStringLiteral("libboth.a")));
        QVERIFY(readImportLibrary(whole, &read));
        const QByteArray converted = writeShortImportLibrary(read);
        // Every cut through a member's header or objects is refused, none read past the end.
        for (int size = 8; size < whole.size(); ++size) {
            const QByteArray cut = whole.left(size);
            if (readImportLibrary(cut, &read))
                QVERIFY2(read.imports.size() < 5, qPrintable(QStringLiteral("cut at %1").arg(size)));
        }
        for (int size = 8; size < converted.size(); ++size)
            readImportLibrary(converted.left(size), &read);
        // A mixed archive's index names every member: a cut that loses one is refused.
        const QByteArray mixed = readAll(m_dir.filePath(QStringLiteral("libmixed.a")));
        for (int size = 8; size < mixed.size(); ++size) {
            if (readImportLibrary(mixed.left(size), &read))
                QVERIFY2(read.imports.size() == 5 && read.members.size() == 1, qPrintable(QStringLiteral("cut at %1").arg(size)));
        }
        // A name no import header can tell.
        ImportLibrary renamed;
        renamed.machine = 0x8664;
        renamed.imports = {entry("alias", "Other", 0, true, "x.dll")};
        QVERIFY(writeShortImportLibrary(renamed).isEmpty());
    }

    // A mixed archive: its imports short, its code member kept byte for byte under its name, and
    // the index naming what that member defines where the original named it, ahead of the
    // import that defines the same symbol.
    void convertsMixedArchives_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QStringList>("imports");
        QTest::addColumn<QStringList>("kept");   // the index's names of the code member
        QTest::newRow("x64") << QStringLiteral("libmixed.a") << QStringLiteral("helper_code_member.o")
                             << QStringList{QStringLiteral("ByOrd"), QStringLiteral("DataB"), QStringLiteral("FuncA"),
                                            QStringLiteral("Named"), QStringLiteral("OtherFunc")}
                             << QStringList{QStringLiteral("helper"), QStringLiteral("Named")};
        QTest::newRow("x86") << QStringLiteral("libmixed32.a") << QStringLiteral("x86/helper_code_member.o")
                             << QStringList{QStringLiteral("_Counter"), QStringLiteral("_Plain"), QStringLiteral("_Sleepy@8")}
                             << QStringList{QStringLiteral("_helper"), QStringLiteral("_Sleepy@8")};
    }

    void convertsMixedArchives()
    {
        QFETCH(QString, library);
        QFETCH(QString, member);
        QFETCH(QStringList, imports);
        QFETCH(QStringList, kept);
        const QByteArray code = readAll(m_dir.filePath(member));
        QVERIFY(!code.isEmpty());
        ImportLibrary read;
        QString refusal;
        QVERIFY2(readImportLibrary(readAll(m_dir.filePath(library)), &read, &refusal), qPrintable(refusal));
        QVERIFY(read.longForm);
        QStringList symbols;
        for (const DllImport &import : read.imports)
            symbols << QString::fromLatin1(import.symbol);
        symbols.sort();
        QCOMPARE(symbols, imports);
        QCOMPARE(read.members.size(), 1);
        QCOMPARE(read.members.first().name, QByteArray("helper_code_member.o"));
        QVERIFY(read.members.first().contents == code);

        const QString shortPath = m_dir.filePath(QStringLiteral("short-") + library.section(QLatin1Char('/'), -1));
        QVERIFY(writeAll(shortPath, writeShortImportLibrary(read)));
        ImportLibrary back;
        QVERIFY2(readImportLibrary(readAll(shortPath), &back, &refusal), qPrintable(refusal));
        QVERIFY(!back.longForm);
        QCOMPARE(describe(back.imports), describe(read.imports));
        // binutils reads the kept member back by its long name, as it was.
        QProcess extract;
        extract.start(x64Prefix + QStringLiteral("ar"), {QStringLiteral("p"), shortPath, QStringLiteral("helper_code_member.o")});
        QVERIFY(extract.waitForFinished(TestTime::soon()) && extract.exitStatus() == QProcess::NormalExit && extract.exitCode() == 0);
        QVERIFY(extract.readAllStandardOutput() == code);
        QString output;
        const QStringList index = archiveIndex(shortPath, &output);
        for (const QString &symbol : kept)
            QVERIFY2(index.contains(symbol + QStringLiteral(" in helper_code_member.o")), qPrintable(index.join(QLatin1Char('\n'))));
        // The symbol both define: the code member comes first, as it did in the original.
        const QString shared = kept.last() + QStringLiteral(" in ");
        const auto first = std::find_if(index.begin(), index.end(), [&](const QString &line) { return line.startsWith(shared); });
        QVERIFY(first != index.end());
        QCOMPARE(*first, shared + QStringLiteral("helper_code_member.o"));
        // Heads and tails are gone, each import named once for its pointer and once for its code.
        QVERIFY2(!index.join(QLatin1Char('\n')).contains(QLatin1String("head_")), qPrintable(index.join(QLatin1Char('\n'))));
        QVERIFY2(!index.join(QLatin1Char('\n')).contains(QLatin1String("_iname")), qPrintable(index.join(QLatin1Char('\n'))));
        int names = kept.size();
        for (const DllImport &import : read.imports)
            names += import.code ? 2 : 1;
        QCOMPARE(index.size(), names);
    }

    // What the short form cannot hold, or the reader cannot follow, leaves the archive as it is.
    void refusesMixedArchivesItCannotFollow_data()
    {
        QTest::addColumn<QString>("prefix");      // the assembler's, or empty: the text is the member
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("arFlags");
        QTest::addColumn<QString>("reason");
        QTest::newRow("names a head") << x64Prefix << QByteArray(".data\n.quad _head_libtiny_a\n") << QStringLiteral("rcs")
                                      << QStringLiteral("names _head_libtiny_a, a head or tail of the imports");
        QTest::newRow("names a tail") << x64Prefix << QByteArray(".data\n.quad __libtiny_a_iname\n") << QStringLiteral("rcs")
                                      << QStringLiteral("names __libtiny_a_iname, a head or tail of the imports");
        QTest::newRow("import tables of its own") << x64Prefix << QByteArray(".section .idata$5\n.quad 0\n")
                                                  << QStringLiteral("rcs") << QStringLiteral("holds import tables");
        QTest::newRow("other machine") << x86Prefix << QByteArray(".text\n.globl _f\n_f:\n\tret\n") << QStringLiteral("rcs")
                                       << QStringLiteral("is of machine 0x8664, not 0x14c");
        QTest::newRow("no object") << QString() << QByteArray("just some notes\n") << QStringLiteral("rcs")
                                   << QStringLiteral("is no COFF object");
        QTest::newRow("no index") << x64Prefix << QByteArray(".text\n.globl f\nf:\n\tret\n") << QStringLiteral("rcS")
                                  << QStringLiteral("no symbol index");
    }

    void refusesMixedArchivesItCannotFollow()
    {
        QFETCH(QString, prefix);
        QFETCH(QByteArray, text);
        QFETCH(QString, arFlags);
        QFETCH(QString, reason);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString member = m_dir.filePath(tag + QStringLiteral(".o"));
        QString output;
        if (prefix.isEmpty()) {
            QVERIFY(writeAll(member, text));
        } else {
            QVERIFY(writeAll(m_dir.filePath(tag + QStringLiteral(".s")), text));
            QVERIFY2(run(prefix + QStringLiteral("as"), {tag + QStringLiteral(".s"), QStringLiteral("-o"), member}, m_dir.path(), &output),
                     qPrintable(output));
        }
        const QString library = QStringLiteral("lib") + tag + QStringLiteral(".a");
        QVERIFY2(makeMixed(library, member, arFlags, &output), qPrintable(output));
        ImportLibrary read;
        QString refusal;
        QVERIFY(!readImportLibrary(readAll(m_dir.filePath(library)), &read, &refusal));
        QVERIFY2(refusal.contains(reason), qPrintable(refusal));
        QVERIFY(read.imports.isEmpty() && read.members.isEmpty());
    }

    // ld.lld's search for each -l: import libraries first unless static; a name it would take
    // before lib<name>.a in a folder ahead leaves the library alone.
    void searchesLibrariesAsLldDoes_data()
    {
        QTest::addColumn<QStringList>("files");   // folder/name
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("linkStatic");
        QTest::addColumn<QString>("found");
        QTest::newRow("static") << QStringList{QStringLiteral("a/libz.dll.a"), QStringLiteral("b/libz.a")} << QStringLiteral("z")
                                << true << QStringLiteral("b/libz.a");
        QTest::newRow("dynamic") << QStringList{QStringLiteral("a/libz.a"), QStringLiteral("a/libz.dll.a")} << QStringLiteral("z")
                                 << false << QStringLiteral("a/libz.dll.a");
        QTest::newRow("dynamic, bare") << QStringList{QStringLiteral("b/z.dll.a"), QStringLiteral("b/libz.a")} << QStringLiteral("z")
                                       << false << QStringLiteral("b/z.dll.a");
        QTest::newRow("first folder") << QStringList{QStringLiteral("a/libz.a"), QStringLiteral("b/libz.a")} << QStringLiteral("z")
                                      << true << QStringLiteral("a/libz.a");
        QTest::newRow(".lib ahead") << QStringList{QStringLiteral("a/z.lib"), QStringLiteral("b/libz.a")} << QStringLiteral("z")
                                    << false << QString();
        QTest::newRow(".lib ahead, static") << QStringList{QStringLiteral("a/z.lib"), QStringLiteral("b/libz.a")}
                                            << QStringLiteral("z") << true << QStringLiteral("b/libz.a");
        QTest::newRow("file name") << QStringList{QStringLiteral("b/z.a")} << QStringLiteral(":z.a") << true
                                   << QStringLiteral("b/z.a");
        QTest::newRow("missing") << QStringList{QStringLiteral("a/liby.a")} << QStringLiteral("z") << true << QString();
    }

    void searchesLibrariesAsLldDoes()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, name);
        QFETCH(bool, linkStatic);
        QFETCH(QString, found);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("a")) && QDir(root.path()).mkpath(QStringLiteral("b")));
        for (const QString &file : files)
            QVERIFY(writeAll(root.filePath(file), "x"));
        const QString result = ShortImportCache::searchLibrary(name, {root.filePath(QStringLiteral("a")), root.filePath(QStringLiteral("b"))},
                                                               linkStatic);
        QCOMPARE(result, found.isEmpty() ? QString() : root.filePath(found));
    }

    // The lld line gets the short forms in place of the long import libraries it names; they are
    // made once, reused while the library stays the same, and made again when it changes or the
    // cached one is damaged.
    void cachePutsShortFormsOnTheLine()
    {
        QTemporaryDir cacheDir;
        QTemporaryDir libraries;
        for (const QString &name : {QStringLiteral("libtiny.a"), QStringLiteral("libforeign.a"), QStringLiteral("libboth.a"),
                                    QStringLiteral("libmixed.a")})
            QVERIFY(QFile::copy(m_dir.filePath(name), libraries.filePath(name)));
        const QString source = libraries.filePath(QStringLiteral("libtiny.a"));
        const QDateTime modified = QDateTime::currentDateTime().addDays(-1);
        const auto setModified = [&](const QDateTime &time) {
            QFile file(source);
            return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
        };
        QVERIFY(setModified(modified));
        const ShortImportCache cache(cacheDir.path());
        const QStringList line{QStringLiteral("-m"), QStringLiteral("i386pep"), QStringLiteral("-Bstatic"),
                               QStringLiteral("-L") + libraries.path(), QStringLiteral("a.o"), QStringLiteral("-ltiny"),
                               QStringLiteral("-lforeign"), QStringLiteral("-lmissing"), QStringLiteral("-l"), QStringLiteral("both"),
                               QStringLiteral("-ltiny"), QStringLiteral("-lmixed")};
        const QStringList first = cache.apply(line);
        QCOMPARE(first.size(), line.size() - 1);
        QCOMPARE(first.mid(0, 5), line.mid(0, 5));
        QCOMPARE(first.mid(6, 2), line.mid(6, 2));
        const QString tiny = first.at(5);
        const QString both = first.at(8);
        QCOMPARE(first.at(9), tiny);
        const QString mixed = first.at(10);
        for (const QString &path : {tiny, both, mixed}) {
            QVERIFY2(path.startsWith(cacheDir.path() + QStringLiteral("/imports/")) && path.endsWith(QLatin1String(".a")), qPrintable(path));
            ImportLibrary read;
            QVERIFY(readImportLibrary(readAll(path), &read));
            QVERIFY(!read.longForm);
            QCOMPARE(read.members.size(), path == mixed ? 1 : 0);
        }
        QVERIFY(tiny != both);
        QCOMPARE(QDir(cacheDir.filePath(QStringLiteral("imports"))).entryList({QStringLiteral("*.none")}, QDir::Files).size(), 1);

        // A library the same by path, size and time is not read again.
        const QByteArray converted = readAll(tiny);
        const QByteArray garbage(int(QFileInfo(source).size()), 'x');
        QVERIFY(writeAll(source, garbage) && setModified(modified));
        QCOMPARE(cache.apply(line), first);
        QCOMPARE(readAll(tiny), converted);
        // A damaged entry is made again.
        QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("libtiny.a")), source + QStringLiteral(".new")));
        QVERIFY(QFile::remove(source) && QFile::rename(source + QStringLiteral(".new"), source) && setModified(modified));
        QVERIFY(writeAll(tiny, converted.left(converted.size() - 1) + 'y'));
        QCOMPARE(cache.apply(line), first);
        QCOMPARE(readAll(tiny), converted);
        // A changed library gets a short form of its own; one that is no import library stays.
        QVERIFY(writeAll(source, garbage) && setModified(modified.addSecs(10)));
        const QStringList changed = cache.apply(line);
        QCOMPARE(changed.at(5), QStringLiteral("-ltiny"));
        QCOMPARE(changed.at(8), both);
    }

    // A cache whose entries are hard links to a prepared set's files (as a set is linked into
    // the caches of its owner): builds that take every entry again, the short forms and the mark
    // of a library that has none, leave every file of the set as it was, its time included.
    void linkedEntriesAreNeverWrittenThrough()
    {
        QTemporaryDir dir;
        QTemporaryDir libraries;
        for (const QString &name : {QStringLiteral("libtiny.a"), QStringLiteral("libforeign.a")})
            QVERIFY(QFile::copy(m_dir.filePath(name), libraries.filePath(name)));
        const QStringList line{QStringLiteral("-L") + libraries.path(), QStringLiteral("a.o"), QStringLiteral("-ltiny"),
                               QStringLiteral("-lforeign")};
        const QString set = dir.filePath(QStringLiteral("set"));
        const QStringList made = ShortImportCache(set).apply(line);
        QVERIFY(made.at(2).startsWith(set + QStringLiteral("/imports/")));
        const QString cache = dir.filePath(QStringLiteral("cache"));
        QString output;
        QVERIFY2(run(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral("-l"), set, cache}, dir.path(), &output),
                 qPrintable(output));
        const auto snapshot = [&set] {
            QStringList files;
            QDirIterator it(set, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo file(it.next());
                files << QStringLiteral("%1 %2 %3").arg(file.filePath(), QString::number(file.lastModified().toMSecsSinceEpoch()),
                                                        QString::fromLatin1(QCryptographicHash::hash(readAll(file.filePath()), QCryptographicHash::Sha1).toHex()));
            }
            files.sort();
            return files;
        };
        const QStringList before = snapshot();
        QVERIFY(before.filter(QStringLiteral(".none ")).size() == 1 && before.filter(QStringLiteral(".a.sum ")).size() == 1);
        // Times are kept to the millisecond: once the clock has passed every time taken, a write
        // through a link shows.
        qint64 newest = 0;
        for (const QString &entry : before)
            newest = qMax(newest, entry.section(QLatin1Char(' '), -2, -2).toLongLong());
        QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentMSecsSinceEpoch() > newest, TestTime::soon());
        for (int build = 0; build < 2; ++build) {
            const QStringList taken = ShortImportCache(cache).apply(line);
            QCOMPARE(taken.at(2), QString(made.at(2)).replace(set, cache));
            QCOMPARE(taken.at(3), QStringLiteral("-lforeign"));
        }
        QCOMPARE(snapshot(), before);
    }

private:
    // An archive of the import objects of libtiny.a and libother.a with extra ahead of them.
    bool makeMixed(const QString &archive, const QString &extra, const QString &arFlags, QString *output)
    {
        return run(x64Prefix + QStringLiteral("ar"), QStringList{arFlags, m_dir.filePath(archive), extra} + m_objects,
                   m_dir.filePath(QStringLiteral("members")), output);
    }

    QTemporaryDir m_dir;
    QStringList m_objects;   // the members of libtiny.a and libother.a
};

QTEST_GUILESS_MAIN(TestShortImports)
#include "tst_shortimports.moc"
