#include "CheckLines.h"
#include "CodeGenerator.h"
#include "ComponentTables.h"
#include "GoldenCases.h"
#include "Lexer.h"
#include "Parser.h"
#include "ProgramLayout.h"
#include "RuntimeLibrary.h"

#include <QDir>
#include <QtTest>

#include <memory>

// The layout of generated programs.
//
// layout/NAME.layout describes the designed windows of a build, one line each:
//     main KIND NAME [tab=PARENT]       a main-window record ("-" for neither id nor name)
//     window NAME                       a window that is not the main window
//     control KIND NAME [tab=PARENT]    a component of the last window
//     implicit HANDLE                   a handle the translators met
// NAME.check holds the lines that matter (tests/common/CheckLines.h) of the control IDs, the
// globals, the event declarations, then "// registered: " and the handles declared, and
// "// runtime rows: " and the runtime rows chosen.
namespace {

struct LayoutInput
{
    QList<NQ::DesignComponent> mainWindow;
    QList<CompilerWindowBuildSpec> windows;
    QSet<QString> implicitHandles;
};

NQ::DesignComponent component(const QStringList &fields)
{
    NQ::DesignComponent record;
    record.type = fields.value(1).toInt();
    if (fields.value(2) != QLatin1String("-"))
        record.id = fields.value(2);
    const QString tab = fields.value(3);
    if (tab.startsWith(QLatin1String("tab=")))
        record.properties.insert(QStringLiteral("_parentTabWidget"), tab.mid(4));
    return record;
}

LayoutInput readLayout(const QString &path)
{
    LayoutInput input;
    for (const QString &line : GoldenCases::readUtf8(path).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.isEmpty() || fields.first().startsWith(QLatin1Char('#')))
            continue;
        const QString &kind = fields.first();
        if (kind == QLatin1String("main")) {
            input.mainWindow.append(component(fields));
        } else if (kind == QLatin1String("window")) {
            CompilerWindowBuildSpec window;
            window.windowName = fields.value(1);
            input.windows.append(window);
        } else if (kind == QLatin1String("control") && !input.windows.isEmpty()) {
            input.windows.last().components.append(component(fields));
        } else if (kind == QLatin1String("implicit")) {
            input.implicitHandles.insert(fields.value(1));
        } else {
            qFatal("%s: unknown line: %s", qPrintable(path), qPrintable(line));
        }
    }
    return input;
}

// The "NQ_" functions that runtime sections define or declare outside any block, each overload as
// "name/least-most" arguments (parameters with a default value may be left out). Static helpers
// are no part of a family's face.
QSet<QString> publicFunctions(const QStringList &sectionNames)
{
    QSet<QString> functions;
    static const QRegularExpression head(QStringLiteral("^[A-Za-z][\\w:<>,\\*& ]*\\b(NQ_\\w+)\\("));
    for (const QString &name : sectionNames) {
        QString error;
        const QString text = runtimeSection(name, &error);
        if (text.isEmpty())
            qFatal("%s", qPrintable(error));
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = head.match(line);
            if (!match.hasMatch() || line.startsWith(QLatin1String("static ")))
                continue;
            int depth = 0, parameters = 0, defaults = 0;
            bool any = false;
            for (int i = match.capturedEnd(); i < line.size() && depth >= 0; ++i) {
                const QChar c = line.at(i);
                depth += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
                if (depth < 0)
                    break;
                if (depth == 0 && c == QLatin1Char(','))
                    ++parameters;
                if (depth == 0 && c == QLatin1Char('='))
                    ++defaults;
                any = any || !c.isSpace();
            }
            parameters += any ? 1 : 0;
            functions.insert(QStringLiteral("%1/%2-%3").arg(match.captured(1)).arg(parameters - defaults).arg(parameters));
        }
    }
    return functions;
}

// Whether a call of `function` with `count` arguments finds an overload among `functions`.
bool takesArguments(const QSet<QString> &functions, const QString &function, int count)
{
    for (const QString &entry : functions) {
        const QStringList parts = entry.split(QLatin1Char('/'));
        const QStringList range = parts.value(1).split(QLatin1Char('-'));
        if (parts.first() == function && range.value(0).toInt() <= count && count <= range.value(1).toInt())
            return true;
    }
    return false;
}

} // namespace

class TestProgramLayout : public QObject
{
    Q_OBJECT

private slots:
    void layouts_data()
    {
        QTest::addColumn<QString>("base");
        const QDir dir(QStringLiteral(CASES_DIR "/layout"));
        const QStringList files = dir.entryList({QStringLiteral("*.layout")}, QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        for (const QString &file : files)
            QTest::newRow(qPrintable(QFileInfo(file).baseName())) << dir.filePath(QFileInfo(file).baseName());
    }
    void layouts()
    {
        QFETCH(QString, base);
        const LayoutInput input = readLayout(base + QStringLiteral(".layout"));
        const ProgramLayout layout(input.mainWindow, input.windows);
        QStringList declared;
        QString text = layout.controlIds() + layout.globals(input.implicitHandles, &declared);
        text +=
            layout.eventDeclarations() + QStringLiteral("// registered: ") + declared.join(QLatin1Char(' '));
        text += QStringLiteral("\n// runtime rows: ") +
                selectedRuntimeRows(layout.usedKinds()).join(QLatin1Char(' ')) + QLatin1Char('\n');
        VERIFY_CHECK_LINES(text, base + QStringLiteral(".check"));
    }

    // Only the first window flagged as the main window counts.
    void selfDrawnMainWindow_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QStringList>("files"); // one window each; "*" marks the main window
        QTest::addColumn<bool>("selfDrawn");
        QTest::newRow("nqwin main window") << "nqwin" << QStringList{"a.nqwin", "*ui/main.NQWIN"} << true;
        QTest::newRow("win32 back end") << "win32" << QStringList{"*ui/main.nqwin"} << false;
        QTest::newRow("designer main window") << "nqwin" << QStringList{"*main.nui", "*other.nqwin"} << false;
        QTest::newRow("no main window") << "nqwin" << QStringList{"a.nqwin"} << false;
    }
    void selfDrawnMainWindow()
    {
        QFETCH(QString, backend);
        QFETCH(QStringList, files);
        QFETCH(bool, selfDrawn);
        QList<CompilerWindowBuildSpec> windows;
        for (const QString &file : files) {
            CompilerWindowBuildSpec window;
            window.isMainWindow = file.startsWith(QLatin1Char('*'));
            window.windowFile = window.isMainWindow ? file.mid(1) : file;
            windows.append(window);
        }
        QCOMPARE(ProgramLayout({}, windows).isSelfDrawnMainWindow(backend), selfDrawn);
    }

    // The conditional rows of the runtime, by the kinds in use; the other rows are always there.
    void runtimeSelection_data()
    {
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QStringList>("conditional");
        const QStringList stubs{"virtual-text-box-stubs", "rich-edit-stubs", "virtual-text-box-find-stubs",
                                "item-count-and-selection-stubs"};
        QTest::newRow("nothing") << QList<int>{} << stubs;
        QTest::newRow("buttons only") << QList<int>{4} << stubs + QStringList{"button-note"};
        QTest::newRow("rich edit, no virtual text box")
            << QList<int>{8}
            << QStringList{"virtual-text-box-stubs", "virtual-text-box-find-stubs", "rich-edit", "edit-banner",
                           "item-count-and-selection-stubs"};
        QTest::newRow("virtual text box")
            << QList<int>{9}
            << QStringList{"virtual-text-box", "rich-edit", "edit-banner", "item-count-and-selection-stubs"};
        const QStringList textStubs{"virtual-text-box-stubs", "rich-edit-stubs", "virtual-text-box-find-stubs"};
        QTest::newRow("combo box") << QList<int>{12} << textStubs + QStringList{"item-count-and-selection"};
        QTest::newRow("list box") << QList<int>{13} << textStubs + QStringList{"item-count-and-selection"};
        QTest::newRow("table view")
            << QList<int>{20}
            << textStubs + QStringList{"list-and-tree-views", "item-count-and-selection", "list-view-members"};
        QTest::newRow("list view")
            << QList<int>{19}
            << textStubs + QStringList{"list-and-tree-views", "item-count-and-selection", "list-view-members"};
        QTest::newRow("tree view")
            << QList<int>{18}
            << textStubs
                   + QStringList{"list-and-tree-views", "item-count-and-selection", "tree-view-check-boxes",
                                 "list-view-members"};
        QTest::newRow("slider, text box, tabs")
            << QList<int>{15, 6, 2}
            << stubs + QStringList{"tab-control", "progress-bar-state", "edit-banner"};
        QTest::newRow("label, group box") << QList<int>{5, 1} << stubs + QStringList{"labels-group-boxes"};
    }
    void runtimeSelection()
    {
        QFETCH(QList<int>, kinds);
        QFETCH(QStringList, conditional);
        const QSet<int> used(kinds.cbegin(), kinds.cend());
        QStringList expected;
        for (const RuntimeRow &row : runtimeRows()) {
            if (row.condition == RuntimeRow::Always || conditional.contains(row.name))
                expected.append(row.name);
        }
        QCOMPARE(selectedRuntimeRows(used), expected);
    }

    // Every section of the runtime files has its place in a program, and every section a row
    // names exists; the runtime text of a selection is the rows' sections in order. The window
    // procedure's fixed parts are placed by the program writer of windowed programs.
    void runtimeSectionsExist()
    {
        // "flex-layout" is pasted with the layout kit (withFlexKit), not by a row.
        QStringList placed{"constants", "faults", "flex-layout", "images", "memory-blocks", "preamble", "values",
                           "wndproc-head", "wndproc-tail"};
        for (const RuntimeRow &row : runtimeRows())
            placed += row.sections;
        placed.sort();
        QCOMPARE(runtimeSectionNames(), placed);
        QCOMPARE(runtimeFileProblems(), QStringList());

        QString error;
        QVERIFY(runtimeSection(QStringLiteral("no-such-section"), &error).isEmpty());
        QCOMPARE(error, QStringLiteral("缺少运行库段：no-such-section"));

        const QString output = runtimeSection(QStringLiteral("output"), &error);
        const QString conversions = runtimeSection(QStringLiteral("conversions"), &error);
        const QString text = runtimeLibraryText({}, &error);
        QVERIFY(text.indexOf(output) >= 0);
        QVERIFY(text.indexOf(output) < text.indexOf(conversions));
        // The section markers and the files' own comments never reach a program.
        QVERIFY(!text.contains(QStringLiteral("NQ_RUNTIME_SECTION")));
    }

    // A program lays out when it calls a window layout function or a layout module binding; a
    // name that only ends like one is no call of it.
    void flexLayoutUse_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("uses");
        QTest::newRow("window function") << QStringLiteral("    NQ_SetFlexGrow(hwnd_a, 1.0f);\n") << true;
        QTest::newRow("first in the text") << QStringLiteral("NQ_ApplyFlexLayout(g_hWndMain);") << true;
        QTest::newRow("module binding") << QStringLiteral("intptr_t r = NQ_Layout_CreateRoot(1, 2);") << true;
        QTest::newRow("tab padding") << QStringLiteral("NQ_Tab_SetPadding(hTab, 1, 2);") << false;
        QTest::newRow("no call") << QStringLiteral("int NQ_SetFlexGrowth = 0;") << false;
        QTest::newRow("after other calls") << QStringLiteral("NQ_Tab_GetX(h); x = NQ_ScaleX(h, 1); NQ_SetPadding(h, 1);") << true;
        QTest::newRow("inside a longer name") << QStringLiteral("NQ_NQ_SetFlex(h, 1); MyNQ_SetMargin(h);") << false;
    }
    void flexLayoutUse()
    {
        QFETCH(QString, program);
        QFETCH(bool, uses);
        QCOMPARE(usesFlexLayout(program), uses);
        const QString text = QStringLiteral("typedef std::vector<std::vector<std::vector<NQ_Any>>> NQ_Array3D;\n") + program;
        QStringList errors;
        const QString withKit = withFlexKit(text, &errors);
        QCOMPARE(errors, QStringList());
        QCOMPARE(withKit.startsWith(QLatin1String("// ========== Flex layout kit ==========")), uses);
        QCOMPARE(withFlexKit(withKit, &errors), withKit);
    }

    // A family's stubs stand in for it in programs without its kinds: they have the same
    // functions, taking the same arguments.
    void stubsMatchTheirFamily_data()
    {
        QTest::addColumn<QStringList>("family");
        QTest::addColumn<QStringList>("stubs");
        QTest::newRow("virtual text box") << QStringList{"virtual-text-box"}
                                          << QStringList{"virtual-text-box-stubs", "virtual-text-box-find-stubs"};
        QTest::newRow("rich edit") << QStringList{"rich-edit"} << QStringList{"rich-edit-stubs"};
    }
    void stubsMatchTheirFamily()
    {
        QFETCH(QStringList, family);
        QFETCH(QStringList, stubs);
        const QSet<QString> functions = publicFunctions(family);
        QVERIFY(functions.size() > 5);
        QStringList missing = (functions - publicFunctions(stubs)).values();
        QStringList extra = (publicFunctions(stubs) - functions).values();
        missing.sort();
        extra.sort();
        QCOMPARE(missing, QStringList());
        QCOMPARE(extra, QStringList());
    }

    // Every call that the component rules write of a virtual-text-box or rich-edit function finds
    // it, with as many arguments, both in the family and in its stubs.
    void callRulesFindFamilyFunctions()
    {
        const QSet<QString> full = publicFunctions({"virtual-text-box", "rich-edit"});
        const QSet<QString> stubs =
            publicFunctions({"virtual-text-box-stubs", "virtual-text-box-find-stubs", "rich-edit-stubs"});
        static const QRegularExpression call(QStringLiteral("\\b(NQ_(?:VTB|RE)_\\w+)\\(([^()]*)\\)"));
        QStringList failures;
        int calls = 0;
        for (const ComponentCallRow &row : componentCallRows()) {
            for (const ComponentCallForm &form : row.forms) {
                const QRegularExpressionMatch match = call.match(QString::fromUtf8(form.text ? form.text : ""));
                if (!match.hasMatch())
                    continue;
                ++calls;
                const QString function = match.captured(1);
                const int count = match.captured(2).count(QLatin1Char(',')) + 1;
                if (!takesArguments(full, function, count) || !takesArguments(stubs, function, count))
                    failures.append(QStringLiteral("%1 with %2 arguments").arg(function).arg(count));
            }
        }
        QVERIFY(calls > 0);
        QCOMPARE(failures, QStringList());
    }

    // A program without windows has the sections of the layout in order, with the insertion
    // marker as the last line of the constants, directly before the prototypes.
    void windowlessProgramSections()
    {
        Lexer lexer;
        lexer.setSource(
            QStringLiteral("函数 f() 整数 {\n    返回 1\n}\n函数 主函数() 整数 {\n    返回 f()\n}\n"));
        Parser parser;
        std::unique_ptr<Parser::ASTNode> root(parser.parse(lexer.tokenize()));
        CodeGenerator generator;
        generator.beginBuild();
        generator.setClassRegistry(parser.classRegistry().classes());
        const QString program = generator.generateProgramSource(root.get());
        QVERIFY2(generator.errors().isEmpty(), qPrintable(generator.errors().join(QLatin1Char('\n'))));
        VERIFY_CHECK_LINES(program, QStringLiteral(CASES_DIR "/layout/windowless_program.check"));
    }
};

QTEST_GUILESS_MAIN(TestProgramLayout)
#include "tst_programlayout.moc"
