/*
 * Checks the C++ text the generator writes for designed windows; the generated programs are never
 * compiled or run here. The data-driven tests read the windows from files, parse the program
 * source and hand both to the generator, while the later tests build their components in code and
 * pass a null syntax tree, so that only the design shapes the output. In either case the
 * components go in before the program is generated, and errors are read from the generator
 * afterwards. Most results are matched line by line against directives; the large window is
 * compared as bytes, and the colour parser is called directly.
 */
#include "BuiltinCommandCatalogue.h"
#include "BuiltinCommandTable.h"
#include "CheckLines.h"
#include "CodeGenerator.h"
#include "DesignerValues.h"
#include "GoldenCases.h"
#include "Lexer.h"
#include "Parser.h"
#include "StdlibLoader.h"
#include "UiDocument.h"

#include <QDir>
#include <QtTest>

#include <memory>

// Programs with a designed main window, as data. window/NAME.nc is the source and NAME.nui its
// main window; the whole program is matched against the directives of NAME.check (CheckLines.h).
// NAME.errors, when present, holds the generator's errors, one per line; without it there must be
// none.
class TestWindowProgram : public QObject
{
    Q_OBJECT

private slots:
    // Each row carries a path without its suffix, since programs() appends ".nui", ".nc", ".check"
    // and ".errors" to that one base.
    void programs_data()
    {
        QTest::addColumn<QString>("base");
        const QDir dir(QStringLiteral(CASES_DIR "/window"));
        const QStringList sources = dir.entryList({QStringLiteral("*.nc")}, QDir::Files, QDir::Name);
        // A wrong CASES_DIR or an empty folder fails here instead of leaving a table without rows.
        QVERIFY(!sources.isEmpty());
        for (const QString &source : sources) {
            const QString name = QFileInfo(source).completeBaseName();
            QTest::newRow(qPrintable(name)) << dir.filePath(name);
        }
    }
    // Takes one case through the whole chain: design file, lexer, parser, generator, then the two
    // comparisons. Each stage must succeed before the next starts, so a failing row names the
    // first stage that broke.
    void programs()
    {
        QFETCH(QString, base);
        NQ::UiDocument document;
        QString error;
        QVERIFY2(NQ::readUiDocument(GoldenCases::readUtf8(base + QStringLiteral(".nui")).toUtf8(), &document, &error),
                 qPrintable(error));

        // Static, so the rows of this test share one library object; projects() keeps another of
        // its own.
        static StdlibLoader library;
        library.ensureLoaded();
        Lexer lexer;
        lexer.setSource(GoldenCases::readUtf8(base + QStringLiteral(".nc")));
        Parser parser;
        // The parser hands over a raw tree that this pointer owns. The generator only borrows it
        // through root.get(), so the pointer has to live until the program is generated.
        std::unique_ptr<Parser::ASTNode> root(parser.parse(lexer.tokenize()));
        // Syntax errors end the row here and never reach the comparison with NAME.errors, which
        // lists what the generator itself reports.
        QVERIFY2(parser.errors().isEmpty(), qPrintable(parser.errors().join(QLatin1Char('\n'))));
        // The generator is given the address of this table, so the table must outlive it; being
        // static, it also serves the following rows without being read again.
        static const BuiltinCommandTable builtins =
            BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath()).checkTable();
        CodeGenerator generator;
        generator.setStdlibLoader(library);
        generator.setBuiltinCommands(&builtins);
        generator.beginBuild();
        generator.setMainWindowComponents(document.components);
        generator.setClassRegistry(parser.classRegistry().classes());
        const QString program = generator.generateProgramSource(root.get());

        const QString checksPath = base + QStringLiteral(".check");
        // The report is empty when every directive is met; otherwise its text becomes the failure
        // message.
        const QString report = CheckLines::verify(program, GoldenCases::readUtf8(checksPath), checksPath);
        QVERIFY2(report.isEmpty(), qPrintable(report));
        const QString errorsPath = base + QStringLiteral(".errors");
        const QStringList errors = generator.errors();
        // The comparison runs when either side has something to say, so errors without a file are
        // caught as well as a file without errors. Errors "a" and "b" become "a\nb\n"; an empty
        // list becomes a single line break, which an existing file would have to equal.
        if (QFileInfo::exists(errorsPath) || !errors.isEmpty())
            COMPARE_GOLDEN(errors.join(QLatin1Char('\n')) + QLatin1Char('\n'), errorsPath);
    }

    // Projects with more windows than the main one, as data: projects/NAME/ holds main.nc, the
    // main window 主窗口.nui and the other windows' ".nui" files (taken in name order);
    // projects/NAME.check and NAME.errors are matched as above.
    void projects_data()
    {
        QTest::addColumn<QString>("folder");
        const QDir dir(QStringLiteral(CASES_DIR "/projects"));
        // Only folders make rows, so the NAME.check and NAME.errors files lying beside them are
        // passed over; without NoDotAndDotDot, "." and ".." would become cases too.
        const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        QVERIFY(!folders.isEmpty());
        for (const QString &folder : folders)
            QTest::newRow(qPrintable(folder)) << dir.filePath(folder);
    }
    // Follows the same chain as programs(), but registers each window through addWindow() instead
    // of setting the components of a single one, and sets no table of built-in commands.
    void projects()
    {
        QFETCH(QString, folder);
        const QDir dir(folder);
        QStringList files = dir.entryList({QStringLiteral("*.nui")}, QDir::Files, QDir::Name);
        // removeAll() returns how many entries it took out, so this line both requires the main
        // window's file and removes it from its sorted place. The next line puts it first, and the
        // other windows keep their name order behind it.
        QVERIFY(files.removeAll(QStringLiteral("主窗口.nui")) == 1);
        files.prepend(QStringLiteral("主窗口.nui"));

        static StdlibLoader library;
        library.ensureLoaded();
        Lexer lexer;
        lexer.setSource(GoldenCases::readUtf8(dir.filePath(QStringLiteral("main.nc"))));
        Parser parser;
        std::unique_ptr<Parser::ASTNode> root(parser.parse(lexer.tokenize()));
        QVERIFY2(parser.errors().isEmpty(), qPrintable(parser.errors().join(QLatin1Char('\n'))));
        CodeGenerator generator;
        generator.setStdlibLoader(library);
        generator.beginBuild();
        for (const QString &file : files) {
            NQ::UiDocument document;
            QString error;
            QVERIFY2(NQ::readUiDocument(GoldenCases::readUtf8(dir.filePath(file)).toUtf8(), &document, &error),
                     qPrintable(error));
            // Both trailing arguments of addWindow() are true for the main window and false for
            // the others. 主窗口.nui is thus added as window 主窗口 with the path "ui/主窗口.nui", although
            // the test file itself lies directly in the case folder.
            const bool main = file == QStringLiteral("主窗口.nui");
            generator.addWindow(QFileInfo(file).completeBaseName(), QStringLiteral("ui/") + file, document.components, main, main);
        }
        generator.setClassRegistry(parser.classRegistry().classes());
        const QString program = generator.generateProgramSource(root.get());

        // The suffix is added to the folder's own path, so the expectations stand next to the
        // folder and not inside it.
        const QString checksPath = folder + QStringLiteral(".check");
        const QString report = CheckLines::verify(program, GoldenCases::readUtf8(checksPath), checksPath);
        QVERIFY2(report.isEmpty(), qPrintable(report));
        const QString errorsPath = folder + QStringLiteral(".errors");
        const QStringList errors = generator.errors();
        if (QFileInfo::exists(errorsPath) || !errors.isEmpty())
            COMPARE_GOLDEN(errors.join(QLatin1Char('\n')) + QLatin1Char('\n'), errorsPath);
    }

    // The self-drawn back end: a borderless popup window with the title bar colours of its design
    // (an invalid one falls back to the default), owner-drawn buttons with a corner radius; and
    // the flexible layout set up after the Create handler.
    void selfDrawnWindowAndFlexLayout()
    {
        // The window's position is not zero so that the subtraction shows in the output. The
        // button at 20,60 is expected at 10,10: the window's 10 comes off both values, and another
        // 40 comes off the vertical one under this back end, where flexLayoutGroups() sees 30
        // under the default.
        NQ::DesignComponent window;
        window.id = QStringLiteral("主窗口");
        window.type = NQ::Window;
        window.x = 10;
        // The valid title colour #102030 becomes RGB(16, 32, 48), its hexadecimal pairs in
        // decimal. "#12" has too few digits, so the client area is expected in the default RGB(32,
        // 32, 32).
        window.y = 10;
        window.properties = {{"titleBarColor", "#102030"}, {"backColor", "#12"}, {"flexLayout", true},
                             {"flexGap", 1}, {"justifyContent", QStringLiteral("环绕")}};
        NQ::DesignComponent button;
        button.id = QStringLiteral("b");
        button.type = NQ::Button;
        button.x = 20;
        button.y = 60;
        // The radius is not passed through as given: 100 arrives in the window property as 65.
        button.properties = {{"cornerRadius", 100}, {"flexGrow", 2}};
        CodeGenerator generator;
        generator.setUiBackend(QStringLiteral("nqwin"));
        generator.setMainWindowComponents({window, button});
        // With no syntax tree there is no user code, which is why the Create handler is expected
        // with nothing but its "no handler" line.
        const QString program = generator.generateProgramSource(nullptr);
        QCOMPARE(generator.errors(), QStringList());
        const QString checks = QStringLiteral(
            "CHECK: hwnd_b = CreateWindowW(L\"BUTTON\", L\"\", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | "
            "BS_OWNERDRAW, NQ_ScaleX(hwnd, 10), NQ_ScaleY(hwnd, 10),\n"
            "CHECK-NEXT: SetPropW(hwnd_b, L\"NQ_ButtonCornerRadius\", (HANDLE)(uintptr_t)(65));\n"
            "CHECK: wc.style = CS_DBLCLKS | CS_DROPSHADOW;\n"
            "CHECK: g_nqwinSelfDrawActive = true;\n"
            "CHECK-NEXT: g_nqwinTitleBarColor = RGB(16, 32, 48);\n"
            "CHECK-NEXT: g_nqwinClientBgColor = RGB(32, 32, 32);\n"
            "CHECK: AdjustWindowRectEx(&rc, WS_POPUP | WS_CLIPCHILDREN, FALSE, 0);\n"
            "CHECK: NQ_SetWindowBorderless(g_hWndMain, true, true);\n"
            "CHECK-NOT: CreateSolidBrush(RGB\n"
            "CHECK: void On_MainWindow_Create() {\n"
            "CHECK-NEXT: // no handler\n"
            "CHECK: #ifdef TAITANK_AVAILABLE\n"
            "CHECK: NQ_SetJustifyContent(g_hWndMain, 7);\n"
            "CHECK: NQ_SetFlexGrow(hwnd_b, 2.0f);\n"
            "CHECK-NEXT: NQ_SetMargin(hwnd_b, 0.0f, 0.0f, 0.0f, 0.0f);\n"
            "CHECK: void On_MainWindow_Resize(int _NQ_width, int _NQ_height) {\n"
            "CHECK: NQ_ApplyFlexLayout(g_hWndMain);  // Flex 布局自动刷新\n");
        const QString report = CheckLines::verify(program, checks, QStringLiteral("self-drawn"));
        QVERIFY2(report.isEmpty(), qPrintable(report));
    }

    // A window of thousands of controls is written in parts of about a megabyte, each ending at a
    // line's end, that make the same program as the whole text, with the layout kit where the
    // whole text has it.
    void largeWindowInParts_data()
    {
        QTest::addColumn<bool>("flex");
        QTest::newRow("plain") << false;
        QTest::newRow("flex") << true;
    }
    // Generates the same design twice, once as one string and once as a list of byte parts, and
    // requires equal text and no errors from both.
    void largeWindowInParts()
    {
        QFETCH(bool, flex);
        NQ::DesignComponent window;
        window.id = QStringLiteral("主窗口");
        window.type = NQ::Window;
        window.properties = {{"flexLayout", flex}};
        QList<NQ::DesignComponent> components{window};
        for (int i = 1; i <= 3000; ++i) {
            NQ::DesignComponent button;
            button.id = QStringLiteral("按钮%1").arg(i);
            button.type = NQ::Button;
            // The operators run from left to right: button 45 gets x = 5 * 20 = 100 and y = 1 * 3
            // = 3. The grid has 40 columns, and the last button, 3000, stands at 0,225.
            button.x = i % 40 * 20;
            button.y = i / 40 * 3;
            components.append(button);
        }
        // Each call makes a fresh generator, so the second form cannot profit from state left by
        // the first. The parameter and the result are generic because one form returns a string
        // and the other a list of parts.
        const auto generated = [&components](auto generate) {
            CodeGenerator generator;
            generator.beginBuild();
            generator.setMainWindowComponents(components);
            const auto program = generate(generator);
            return qMakePair(program, generator.errors());
        };
        const auto whole = generated([](CodeGenerator &generator) { return generator.generateProgramSource(nullptr); });
        const auto parts = generated([](CodeGenerator &generator) { return generator.generateProgramBytes(nullptr); });
        QCOMPARE(whole.second, QStringList());
        QCOMPARE(parts.second, QStringList());
        QCOMPARE(whole.first.contains(QStringLiteral("// ========== Flex layout kit ==========")), flex);
        // Without this the comparison below could pass with a single part and prove nothing about
        // joining.
        QVERIFY(parts.first.size() > 4);
        QByteArray joined;
        for (int i = 0; i < parts.first.size(); ++i) {
            // Only the last part may end without a line break. Ending at '\n' also keeps every
            // UTF-8 character whole, since that byte never occurs inside a longer sequence.
            QVERIFY(i == parts.first.size() - 1 || parts.first.at(i).endsWith('\n'));
            joined += parts.first.at(i);
        }
        // A byte lost, doubled or moved where two parts meet makes this fail.
        QVERIFY(joined == whole.first.toUtf8());
    }

    // Layout components and spacers of a flex window have no window: each is a group of the
    // program's layout, numbered in list order, standing before the next control of its container,
    // with its members named by their "_parentLayout"; settings are read as the designer's flex
    // pass reads them. Only a program that lays out carries the layout kit.
    void flexLayoutGroups()
    {
        NQ::DesignComponent window;
        window.id = QStringLiteral("主窗口");
        window.type = NQ::Window;
        window.x = 10;
        window.y = 10;
        window.properties = {{"flexLayout", true}, {"flexGap", 0}, {"flexPadding", 8}};
        // Becomes group 1 of container 0, placed before hwnd_b, because a and the spacer belong to
        // the row itself and b is the next control outside it. Its position is 20 - 10 = 10 across
        // and 50 - 10 - 30 = 10 down; padding 5 and gap 4 end its layout line as 5.0f and 4.0f.
        NQ::DesignComponent row;
        row.id = QStringLiteral("行");
        row.type = NQ::HorizontalLayout;
        row.x = 20;
        row.y = 50;
        row.width = 300;
        row.height = 40;
        row.properties = {{"flexLayout", true}, {"flexDirection", QStringLiteral("水平")}, {"flexPadding", 5},
                          {"flexGap", 4}, {"alignItems", QStringLiteral("拉伸")}, {"justifyContent", QStringLiteral("等分")},
                          {"flexGrow", 1}};
        // A member that is a real control gets no group of its own: it is tied to group 1 by its
        // handle, and its grow factor 2 and minimum width 30 are written for that handle.
        NQ::DesignComponent first;
        first.id = QStringLiteral("a");
        first.type = NQ::Button;
        first.properties = {{"_parentLayout", QStringLiteral("行")}, {"flexGrow", 2}, {"flexMinWidth", 30}};
        // Becomes group 2 inside group 1, with NULL as the control to stand before, since none
        // follows it in the row. Its position is left unset, hence the expected -10,-40 once the
        // same offsets as for the row are taken off.
        NQ::DesignComponent spacer;
        spacer.id = QStringLiteral("空");
        spacer.type = NQ::HorizontalSpacer;
        spacer.width = 20;
        spacer.height = 10;
        spacer.properties = {{"_parentLayout", QStringLiteral("行")}, {"flexGrow", 1}};
        NQ::DesignComponent below;
        below.id = QStringLiteral("b");
        below.type = NQ::Button;
        // Claimed by no container: inside the layout's box without naming it, or naming another.
        NQ::DesignComponent inside;
        // Its box spans 30 to 70 across and 55 to 75 down, wholly inside the row's 20 to 320 and
        // 50 to 90. It is still given -1 rather than group 1: membership comes from the name, not
        // from the geometry.
        inside.id = QStringLiteral("c");
        inside.type = NQ::Label;
        inside.x = 30;
        inside.y = 55;
        inside.width = 40;
        inside.height = 20;
        NQ::DesignComponent elsewhere;
        elsewhere.id = QStringLiteral("d");
        elsewhere.type = NQ::Label;
        // No component in the list is called 网格, so this label ends with -1 just like the one that
        // names nothing.
        elsewhere.properties = {{"_parentLayout", QStringLiteral("网格")}};
        CodeGenerator generator;
        // The order of this list matters: it numbers the groups and decides which control follows
        // the row.
        generator.setMainWindowComponents({window, row, first, spacer, below, inside, elsewhere});
        const QString program = generator.generateProgramSource(nullptr);
        QCOMPARE(generator.errors(), QStringList());
        const QString checks = QStringLiteral(
            "CHECK: // ========== Flex layout kit ==========\n"
            "CHECK-NEXT: #ifndef TAITANK_AVAILABLE\n"
            "CHECK: std::vector<Flex::Box> Flex::layout(\n"
            "CHECK: void NQ_ApplyFlexLayout(HWND hwnd)\n"
            "CHECK: typedef std::vector<std::vector<std::vector<NQ_Any>>> NQ_Array3D;\n"
            "CHECK: NQ_SetPadding(g_hWndMain, 8.0f, 8.0f, 8.0f, 8.0f);\n"
            "CHECK-NOT: NQ_SetMargin(\n"
            "CHECK: NQ_AddFlexGroup(g_hWndMain, 0, hwnd_b, 10, 10, 300, 40);\n"
            "CHECK-NEXT: NQ_SetFlexGroupLayout(g_hWndMain, 1, 0, 6, 4, false, 5.0f, 4.0f);\n"
            "CHECK-NEXT: NQ_SetFlexGroupItem(g_hWndMain, 1, 1.0f, 0.0f, 0.0f);\n"
            "CHECK-NEXT: NQ_AddFlexGroup(g_hWndMain, 1, NULL, -10, -40, 20, 10);\n"
            "CHECK-NEXT: NQ_SetFlexGroupItem(g_hWndMain, 2, 1.0f, 0.0f, 0.0f);\n"
            "CHECK-NEXT: NQ_SetFlexGroup(hwnd_a, 1);\n"
            "CHECK-NEXT: NQ_SetFlexGrow(hwnd_a, 2.0f);\n"
            "CHECK-NEXT: NQ_SetFlexGroup(hwnd_c, -1);\n"
            "CHECK-NEXT: NQ_SetFlexGroup(hwnd_d, -1);\n"
            "CHECK-NEXT: NQ_SetMinWidth(hwnd_a, 30.0f);\n"
            "CHECK-NEXT: NQ_ApplyFlexLayout(g_hWndMain);\n");
        const QString report = CheckLines::verify(program, checks, QStringLiteral("flex groups"));
        QVERIFY2(report.isEmpty(), qPrintable(report));

        // Without layout no kit: the same window without its flex layout.
        window.properties.insert(QStringLiteral("flexLayout"), false);
        // The first call was given a copy of the window, so the changed flag has to be handed over
        // again. The row keeps its own flexLayout set to true, which shows that the window's flag
        // decides whether the kit is written.
        generator.setMainWindowComponents({window, row, first, spacer, below, inside, elsewhere});
        const QString plain = generator.generateProgramSource(nullptr);
        QVERIFY(!plain.contains(QLatin1String("Flex layout kit")));
        QVERIFY(!plain.contains(QLatin1String("NQ_AddFlexGroup(")));
    }

    // Text inputs under the self-drawn back end: the dark look unless the design gives colours
    // (an invalid colour counts as none), then the white background of the common lines; rounded
    // corners from the radius.
    void selfDrawnTextInputs()
    {
        const auto edit = [](const char *id, int type, const QVariantMap &properties) {
            NQ::DesignComponent component;
            component.id = QString::fromUtf8(id);
            component.type = type;
            component.x = 20;
            component.y = 60;
            component.width = 100;
            component.height = 30;
            component.properties = properties;
            return component;
        };
        CodeGenerator generator;
        generator.setUiBackend(QStringLiteral("nqwin"));
        // Three mixes of colours. "plain" has only a five-digit colour, so both dark defaults
        // apply. "dark" gives a background, trimmed of its blanks, and then no text colour is
        // written for it at all. "light" gives only a text colour and keeps the default dark
        // background. Radii 6 and 1 appear as 12 and 2, because CreateRoundRectRgn takes the full
        // width and height of the corner ellipse.
        generator.setMainWindowComponents({edit("plain", NQ::TextBox, {{"backColor", "#12345"}}),
                                           edit("dark", NQ::TextArea, {{"backColor", " #102030 "}, {"cornerRadius", 6}}),
                                           edit("light", NQ::TextBox, {{"foreColor", "#ff0000"}, {"cornerRadius", 1}})});
        const QString program = generator.generateProgramSource(nullptr);
        QCOMPARE(generator.errors(), QStringList());
        const QString checks = QStringLiteral(
            "CHECK: SingleLineEdit_ApplyFormatRect(hwnd_plain);\n"
            "CHECK-NEXT: }\n"
            "CHECK-NEXT: NQ_SetBgColor(hwnd_plain, (int)(COLORREF)g_nqwinClientBgColor);\n"
            "CHECK-NEXT: NQ_SetTextColor(hwnd_plain, (int)(COLORREF)RGB(204, 204, 204));\n"
            "CHECK-NEXT: {\n"
            "CHECK: hwnd_dark = CreateWindowW(L\"EDIT\"\n"
            "CHECK-NEXT: SendMessageW(hwnd_dark, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);\n"
            "CHECK-NEXT: NQ_SetBgColor(hwnd_dark, L\"#102030\");\n"
            "CHECK-NEXT: { int _cw = NQ_ScaleX(hwnd, 100); int _ch = NQ_ScaleY(hwnd, 30); HRGN _rg = CreateRoundRectRgn(0, 0, "
            "_cw, _ch, 12, 12); if (_rg) SetWindowRgn(hwnd_dark, _rg, TRUE); }\n"
            "CHECK-NEXT: {\n"
            "CHECK: NQ_SetBgColor(hwnd_dark, L\"#102030\");\n"
            "CHECK-NOT: NQ_SetTextColor(hwnd_dark\n"
            "CHECK: SingleLineEdit_ApplyFormatRect(hwnd_light);\n"
            "CHECK-NEXT: }\n"
            "CHECK-NEXT: NQ_SetBgColor(hwnd_light, (int)(COLORREF)g_nqwinClientBgColor);\n"
            "CHECK-NEXT: NQ_SetTextColor(hwnd_light, L\"#ff0000\");\n"
            "CHECK-NEXT: { int _cw = NQ_ScaleX(hwnd, 100); int _ch = NQ_ScaleY(hwnd, 30); HRGN _rg = CreateRoundRectRgn(0, 0, "
            "_cw, _ch, 2, 2); if (_rg) SetWindowRgn(hwnd_light, _rg, TRUE); }\n"
            "CHECK: NQ_SetBgColor(hwnd_light, L\"#FFFFFF\");\n");
        const QString report = CheckLines::verify(program, checks, QStringLiteral("self-drawn text inputs"));
        QVERIFY2(report.isEmpty(), qPrintable(report));
    }

    // The colour grammar of the runtime's NQ_ParseColorStr, checked when a program is generated.
    void colourText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("colorRef");
        // A COLORREF holds red in its lowest byte, the reverse of the written order: #f00 widens
        // to ff, 00, 00 and gives 0x0000FF.
        QTest::newRow("#RGB, blanks") << " #f00 " << true << quint32(0x0000FF);
        // Three different bytes make the swap visible: 41, 69, E1 becomes 0xE16941.
        QTest::newRow("#RRGGBB") << "#4169E1" << true << quint32(0xE16941);
        QTest::newRow("RRGGBB") << "00FF00" << true << quint32(0x00FF00);
        QTest::newRow("decimal") << "255" << true << quint32(255);
        // A number is already a COLORREF and is not swapped, so this is blue, while "#FF0000"
        // would be red.
        QTest::newRow("hexadecimal COLORREF") << "0xFF0000" << true << quint32(0xFF0000);
        // A leading zero selects base eight, so 010 is 8 and not 10.
        QTest::newRow("octal") << "010" << true << quint32(8);
        QTest::newRow("# five digits") << "#12345" << false << quint32(0);
        QTest::newRow("# non-digits") << "#ggg" << false << quint32(0);
        QTest::newRow("name") << "blue" << false << quint32(0);
        // The text must be a colour to its very end; the valid number 255 at its start is not
        // enough.
        QTest::newRow("trailing code") << "255\"); system(\"x" << false << quint32(0);
        QTest::newRow("empty") << "  " << false << quint32(0);
    }
    void colourText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(quint32, colorRef);
        quint32 parsed = 0;
        // The zero in the rows of invalid texts is only a filler: the parsed value is compared for
        // valid ones alone.
        QCOMPARE(parseColorText(text, &parsed), valid);
        if (valid)
            QCOMPARE(parsed, colorRef);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file included after
// it holds the meta-object code that Q_OBJECT requires for a class defined in a source file.
QTEST_GUILESS_MAIN(TestWindowProgram)
#include "tst_windowprogram.moc"
