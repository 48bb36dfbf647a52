/*
 * Drives the code generator through its public calls and compares the C++ text and name tables
 * that come out. One path starts with design records: they go in through setMainWindowComponents
 * (a single window) or addWindow (a project), controls get handle variables, and the maps from
 * names to handles are read back. The other path needs no window: a command name becomes a
 * function name, and its argument list is filled up from a table of defaults. No generator is
 * shared between tests, but inside a test the order of calls matters, because errors, windows and
 * recorded types stay in the object until a later call clears them.
 */
#include "CodeGenerator.h"
#include "ComponentTables.h"
#include "ProgramSkeletons.h"
#include "StdlibLoader.h"

#include <QtTest>

namespace {

// Only these three fields are set, and the others keep their defaults. A test that needs another
// one, such as originalName in windowLookups, sets it on the returned record.
NQ::DesignComponent component(const QString &id, int type, const QVariantMap &properties = {})
{
    NQ::DesignComponent record;
    record.id = id;
    record.type = type;
    record.properties = properties;
    return record;
}

} // namespace

// The generator object: its state after construction, the registration of a build's windows,
// and what must not survive from one build to the next.
class TestCodeGenerator : public QObject
{
    Q_OBJECT

private slots:
    void freshGenerator()
    {
        CodeGenerator generator;
        QCOMPARE(generator.uiBackend(), QStringLiteral("win32"));
        QVERIFY(generator.mainWindowName().isEmpty());
        QVERIFY(generator.errors().isEmpty());
        QVERIFY(!generator.hasGui());
        QVERIFY(!generator.useBeautification());
        // The scheme has a preset value even though beautification itself starts switched off; the
        // two are independent settings.
        QCOMPARE(generator.beautificationScheme(), 3);
        QVERIFY(generator.windows().isEmpty() && generator.controlHandles().isEmpty());
        // A build that registers nothing gets the minimal program.
        QString error;
        // A null syntax tree is valid input. The expected text comes from the skeleton function
        // and not from a copy here, so a change to the skeleton does not break this comparison.
        QCOMPARE(generator.generateProgramSource(nullptr), minimalWin32Program(&error));
        QVERIFY(generator.errors().isEmpty());
    }

    void settings()
    {
        CodeGenerator generator;
        generator.setUiBackend(QStringLiteral("nqwin"));
        QCOMPARE(generator.uiBackend(), QStringLiteral("nqwin"));
        // An empty backend name does not stay empty: it selects win32 again, the same value a new
        // generator reports.
        generator.setUiBackend(QString());
        QCOMPARE(generator.uiBackend(), QStringLiteral("win32"));
        generator.setUseBeautification(true);
        generator.setBeautificationScheme(5);
        QVERIFY(generator.useBeautification());
        QCOMPARE(generator.beautificationScheme(), 5);
    }

    void errorsAreACopy()
    {
        CodeGenerator generator;
        // NQ_StrReplace gets one argument here, and its second and third have no default. That
        // provokes an error without any window or source text, and both missing arguments share
        // one message, hence the size of 1 below.
        generator.applyDefaultArguments(QStringLiteral("NQ_StrReplace"), {QStringLiteral("a")}, {}, 3,
                                        QStringLiteral("替换"));
        QStringList errors = generator.errors();
        QCOMPARE(errors.size(), 1);
        // Appending to the returned list must leave the generator's own list at one entry. A
        // caller may therefore change what it got without adding a false error to the build.
        errors.append(QStringLiteral("x"));
        QCOMPARE(generator.errors().size(), 1);
    }

    // Without a window and without 主函数 the program is the fixed minimal one, and the
    // errors of the generation before are gone.
    void programWithoutWindows()
    {
        CodeGenerator generator;
        // An error is put in first, because an empty list at the end would prove nothing if it had
        // been empty from the start.
        generator.applyDefaultArguments(QStringLiteral("NQ_StrReplace"), {QStringLiteral("s")}, {}, 2,
                                        QStringLiteral("替换"));
        QVERIFY(!generator.errors().isEmpty());
        generator.setMainWindowComponents({});

        Parser::ASTNode root(Parser::Program);
        // The tree holds a lone identifier and no 主函数. Its mangled form would be _u8ba1_u6570, the
        // text that must not turn up in the program below.
        root.children.append(new Parser::ASTNode(Parser::Identifier, QStringLiteral("计数"), 1));
        const QString program = generator.generateProgramSource(&root);
        QVERIFY(generator.errors().isEmpty());
        QString error;
        QCOMPARE(program, minimalWin32Program(&error));
        // A second run with no tree at all gives the same text, so the tree had no influence and
        // the first run left nothing behind that changes the output.
        QCOMPARE(generator.generateProgramSource(nullptr), program);
        // Its lines that matter: skeletons/win32_minimal.check, in tst_skeletons.
        QVERIFY(!program.contains(QStringLiteral("_u8ba1_u6570")));
    }

    // A build with a window gets the window program, never the minimal one, with every kind of
    // control created.
    void programWithWindowsHasItsWindow()
    {
        CodeGenerator generator;
        // One button is enough to switch to the window program. Its id "ok" becomes the variable
        // hwnd_ok, which the creation line checked below assigns.
        generator.setMainWindowComponents({component(QStringLiteral("ok"), NQ::Button)});
        const QString program = generator.generateProgramSource(nullptr);
        QVERIFY(program.contains(QStringLiteral("LRESULT CALLBACK WndProc(")));
        QVERIFY(program.contains(QStringLiteral("    hwnd_ok = CreateWindowW(L\"BUTTON\"")));
        QVERIFY(program.contains(QStringLiteral("int WINAPI wWinMain(")));
        QCOMPARE(generator.errors(), QStringList());

        // The same generator is registered again with another kind of control. This kind is
        // created through a helper function of its own and not through CreateWindowW with a system
        // class, so it is checked separately.
        generator.setMainWindowComponents({component(QStringLiteral("超级"), NQ::VirtualTextBox)});
        QVERIFY(generator.generateProgramSource(nullptr).contains(QStringLiteral("NQ_CreateVirtualTextBox(")));
        QCOMPARE(generator.errors(), QStringList());
    }

    void singleWindowRegistration()
    {
        CodeGenerator generator;
        // The position in this list matters, counted from 0: the window is 0, the three "btn"
        // records are 1 to 3, the tab child is 4, the spring 5 and the two labels 6 and 7. The
        // repeated ids, the missing ids and the button called 按钮1 are there to make names collide.
        generator.setMainWindowComponents({
            component(QString(), NQ::Window),
            component(QStringLiteral("btn"), NQ::Button),
            component(QStringLiteral("btn"), NQ::Button),
            component(QStringLiteral("btn"), NQ::Button, {{"name", "确定按钮"}}),
            component(QStringLiteral("按钮1"), NQ::Button, {{"_parentTabWidget", "Tab1"}}),
            component(QStringLiteral("spring"), NQ::HorizontalSpacer),
            component(QString(), NQ::Label),
            component(QString(), NQ::Label, {{"name", "说明"}}),
        });
        const QMap<QString, QString> &handles = generator.controlHandles();
        QVERIFY(generator.hasGui());
        // Handle variables have to be unique, so repeated ids get a number: the second "btn" is
        // hwnd_btn_1 and the third hwnd_btn_2. The plain name can point to one control only, and
        // the last registration wins.
        QCOMPARE(handles.value(QStringLiteral("btn")), QStringLiteral("hwnd_btn_2"));
        // The first button in the list would be 按钮1 by counting, but a control whose own id is 按钮1
        // takes precedence over a counted name. Its variable also carries the parent tab's name,
        // Tab1, in front.
        QCOMPARE(handles.value(QStringLiteral("按钮1")), QStringLiteral("hwnd_Tab1_u6309_u94ae1"));
        // Counted names join the type word and a number that runs per type through the list. The
        // second and third "btn" are 按钮2 and 按钮3, and the button inside the tab still counts, as
        // 按钮4.
        QCOMPARE(handles.value(QStringLiteral("按钮2")), QStringLiteral("hwnd_btn_1"));
        QCOMPARE(handles.value(QStringLiteral("按钮3")), QStringLiteral("hwnd_btn_2"));
        QCOMPARE(handles.value(QStringLiteral("按钮4")), QStringLiteral("hwnd_Tab1_u6309_u94ae1"));
        // The name property is an additional key for a control that already has an id. It leads to
        // the same variable, which is still built from the id.
        QCOMPARE(handles.value(QStringLiteral("确定按钮")), QStringLiteral("hwnd_btn_2"));
        // A control with neither id nor name is called after its position in the list, so the
        // first label, at position 6, becomes ctrl_6. Inserting a record before it changes this
        // name.
        QCOMPARE(handles.value(QStringLiteral("ctrl_6")), QStringLiteral("hwnd_ctrl_6"));
        // Without an id the name property takes its place, and the variable is then built from the
        // mangled name.
        QCOMPARE(handles.value(QStringLiteral("说明")), QStringLiteral("hwnd_u8bf4_u660e"));
        QCOMPARE(handles.value(QStringLiteral("标签1")), QStringLiteral("hwnd_ctrl_6"));
        // A spring gets no handle in a single window, neither under its id nor under a counted
        // name. In a project it does, as projectWindows shows.
        QVERIFY(!handles.contains(QStringLiteral("spring")));
        QVERIFY(!handles.contains(QStringLiteral("水平弹簧1")));
        QCOMPARE(generator.componentKindOfHandle(QStringLiteral("hwnd_btn_1")), int(NQ::Button));
        QCOMPARE(generator.componentKindOfHandle(QStringLiteral("hwnd_u8bf4_u660e")), int(NQ::Label));
        QCOMPARE(generator.componentKindOfHandle(QStringLiteral("g_hWndMain")), int(NQ::Window));
        // This lookup takes the handle variable and not the control's name. Anything it does not
        // know as a handle gives -1.
        QCOMPARE(generator.componentKindOfHandle(QStringLiteral("btn")), -1);
        for (const char *key : {"主窗口", "MainWindow", "主窗"})
            QCOMPARE(handles.value(QString::fromUtf8(key)), QStringLiteral("g_hWndMain"));

        generator.setMainWindowComponents({});
        QVERIFY(!generator.hasGui());
        // Registering an empty list removes the controls but keeps the three names of the main
        // window checked above. hasGui is false all the same, so a non-empty handle map does not
        // mean that there is a user interface.
        QCOMPARE(generator.controlHandles().size(), 3);
    }

    void projectWindows()
    {
        CodeGenerator generator;
        // The two flags at the end mark the main window and the startup window. They are given to
        // different windows here, so that mixing them up would show in the names checked below.
        generator.addWindow(QStringLiteral("主窗口"), QStringLiteral("ui/主窗口.nui"),
                            {component(QString(), NQ::Window), component(QStringLiteral("ok"), NQ::Button),
                             component(QStringLiteral("spring"), NQ::HorizontalSpacer)},
                            true, false);
        generator.addWindow(QStringLiteral("设置"), QStringLiteral("ui/设置.nui"),
                            {component(QStringLiteral("ok"), NQ::Button), component(QStringLiteral("cancel"), NQ::Button)},
                            false, true);
        const QMap<QString, QString> &handles = generator.controlHandles();
        QVERIFY(generator.hasGui());
        QCOMPARE(generator.mainWindowName(), QStringLiteral("主窗口"));
        QCOMPARE(generator.startupWindowName(), QStringLiteral("设置"));
        // The list of components is kept as it was passed in: the window's own record and the
        // spring count too, which makes 3.
        QCOMPARE(generator.mainWindowComponents().size(), 3);
        QCOMPARE(generator.windows().size(), 2);
        QCOMPARE(generator.windowHandles().value(QStringLiteral("主窗口")), QStringLiteral("g_hWndMain"));
        // The prefix g_hWnd_ is followed by the mangled name, which brings its own leading
        // underscore; the double underscore in the result is therefore correct.
        QCOMPARE(generator.windowHandles().value(QStringLiteral("设置")), QStringLiteral("g_hWnd__u8bbe_u7f6e"));
        QCOMPARE(handles.value(QStringLiteral("设置")), QStringLiteral("g_hWnd__u8bbe_u7f6e"));
        // A main-window control owns its bare name; another window's control only gets it when free.
        QCOMPARE(handles.value(QStringLiteral("ok")), QStringLiteral("hwnd_ok"));
        // Both windows have a control "ok". The qualified key, window name, dot, control name,
        // keeps them apart, and the variable of the second one contains its window's name.
        QCOMPARE(handles.value(QStringLiteral("设置.ok")), QStringLiteral("hwnd_u8bbe_u7f6e_ok"));
        // No control of the main window is called "cancel", so the bare name is free and goes to
        // the control of 设置.
        QCOMPARE(handles.value(QStringLiteral("cancel")), QStringLiteral("hwnd_u8bbe_u7f6e_cancel"));
        QCOMPARE(handles.value(QStringLiteral("主窗口.ok")), QStringLiteral("hwnd_ok"));
        QCOMPARE(handles.value(QStringLiteral("按钮1")), QStringLiteral("hwnd_ok"));
        // Unlike setMainWindowComponents, addWindow registers springs, with a handle and a counted
        // name.
        QCOMPARE(handles.value(QStringLiteral("水平弹簧1")), QStringLiteral("hwnd_spring"));
        // The buttons of 设置 get no counted names in the shared map. The main window has one
        // button, so 按钮1 exists and 按钮2 does not.
        QVERIFY(!handles.contains(QStringLiteral("按钮2")));
        QCOMPARE(generator.componentKindOfHandle(QStringLiteral("hwnd_spring")), int(NQ::HorizontalSpacer));
        QCOMPARE(generator.componentKindOfHandle(QStringLiteral("g_hWnd__u8bbe_u7f6e")), int(NQ::Window));
    }

    void typeNames()
    {
        QCOMPARE(componentTypeName(NQ::Button), QStringLiteral("按钮"));
        // The bare numbers check the table by value: 20 has a word, while 16 has none and falls
        // back to 未知, as does a layout.
        QCOMPARE(componentTypeName(20), QStringLiteral("表格视图"));
        QCOMPARE(componentTypeName(NQ::VerticalSpacer), QStringLiteral("垂直弹簧"));
        QCOMPARE(componentTypeName(16), QStringLiteral("未知"));
        QCOMPARE(componentTypeName(NQ::HorizontalLayout), QStringLiteral("未知"));
    }

    void lookups()
    {
        CodeGenerator generator;
        generator.addWindow(QStringLiteral("主窗口"), QString(), {component(QStringLiteral("按钮1"), NQ::Button)}, true, true);
        // The id is written in full-width letters. The variable keeps them as they are,
        // _uff4f_uff4b, so normalising serves the lookup and not the naming.
        generator.addWindow(QStringLiteral("设置"), QString(), {component(QStringLiteral("ｏｋ"), NQ::Button)}, false, false);
        // The assignment form takes any window name that contains 主窗口 for the main window.
        QCOMPARE(generator.lookupControlHandleForAssignment(QStringLiteral("我的主窗口"), QStringLiteral("按钮1")),
                 QStringLiteral("hwnd_u6309_u94ae1"));
        // The plain lookup needs the window's real name. When nothing matches it returns an empty
        // string, which a caller has to test before using the result as a variable.
        QCOMPARE(generator.lookupControlHandle(QStringLiteral("我的主窗口"), QStringLiteral("按钮1")), QString());
        QCOMPARE(generator.lookupControlHandle(QStringLiteral("主窗口"), QStringLiteral("按钮1")), QStringLiteral("hwnd_u6309_u94ae1"));
        // The control registered in full-width letters, found by its NFKC form and by itself.
        QCOMPARE(generator.lookupControlHandle(QStringLiteral("设置"), QStringLiteral("ok")), QStringLiteral("hwnd_u8bbe_u7f6e_uff4f_uff4b"));
        // Blanks around the window name are removed before the search.
        QCOMPARE(generator.lookupControlHandle(QStringLiteral(" 设置 "), QStringLiteral("ｏｋ")),
                 QStringLiteral("hwnd_u8bbe_u7f6e_uff4f_uff4b"));
        // 按钮1 exists, but in the main window. A failed search in 设置 must not fall back to that
        // bare name, or the generated code would address a control in the wrong window.
        QCOMPARE(generator.lookupControlHandle(QStringLiteral("设置"), QStringLiteral("按钮1")), QString());
        // Another window's control that holds a bare name is no control of the main window.
        QCOMPARE(generator.lookupControlHandle(QStringLiteral("主窗口"), QStringLiteral("ok")), QString());

        // A single window has no window-qualified keys; its controls are found by their names.
        CodeGenerator single;
        single.setMainWindowComponents({component(QStringLiteral("按钮1"), NQ::Button)});
        QCOMPARE(single.lookupControlHandle(QStringLiteral("主窗口"), QStringLiteral("按钮1")), QStringLiteral("hwnd_u6309_u94ae1"));
        QCOMPARE(single.lookupControlHandleForAssignment(QStringLiteral("主窗口"), QStringLiteral("按钮1")),
                 QStringLiteral("hwnd_u6309_u94ae1"));
        // Finding controls by bare name works for the main window only; with any other window name
        // a single-window build finds nothing.
        QCOMPARE(single.lookupControlHandle(QStringLiteral("设置"), QStringLiteral("按钮1")), QString());
    }

    void controlDeclarations()
    {
        CodeGenerator generator;
        generator.setMainWindowComponents({component(QStringLiteral("a"), NQ::Button), component(QStringLiteral("b"), NQ::Label)});
        // The variables are registered in reverse order and one of them is empty. In the result
        // hwnd_a still comes before hwnd_b, and the empty name leaves no line.
        generator.registerHwndVariable(QStringLiteral("hwnd_b"));
        generator.registerHwndVariable(QStringLiteral("hwnd_a"));
        generator.registerHwndVariable(QString());
        // The text already defines the id of the first control. Only the missing IDC_CTRL_1 is
        // added, with 1002, one above the 1001 of control 0.
        QString text = QStringLiteral("#define IDC_CTRL_0 1001\n");
        generator.appendControlDeclarations(text);
        const QString expected = QStringLiteral("#define IDC_CTRL_0 1001\n#define IDC_CTRL_1 1002\n"
                                                "extern HWND hwnd_a;\nextern HWND hwnd_b;\n");
        QCOMPARE(text, expected);
        // A second call finds its own lines in the text and adds nothing. Otherwise repeated calls
        // would pile up duplicate declarations.
        generator.appendControlDeclarations(text);
        QCOMPARE(text, expected);
    }

    void implicitHandles()
    {
        Parser::ASTNode block(Parser::Block);
        // A name counts as an implicit control when it is a type word followed by a number. 按钮 has
        // no number and 按钮x has a letter, so both are ignored. The full-width ３ is accepted as a
        // digit and stays _uff13 in the variable, and the blanks around 滑块7 are dropped.
        for (const char *name : {"按钮12", "按钮", "按钮x", "标签1", "列表框３", " 滑块7 "})
            block.children.append(new Parser::ASTNode(Parser::Identifier, QString::fromUtf8(name)));
        QSet<QString> found;
        // 标签1 has the right form but is already in the map of known handles, so it is not reported
        // as implicit.
        collectImplicitControlHandles(&block, {{QStringLiteral("标签1"), QStringLiteral("hwnd_l")}}, &found);
        QCOMPARE(found, (QSet<QString>{QStringLiteral("hwnd_u6309_u94ae12"), QStringLiteral("hwnd_u5217_u8868_u6846_uff13"),
                                       QStringLiteral("hwnd_u6ed1_u57577")}));
        // A null tree is allowed and adds nothing. The set is extended and not cleared, so the
        // three earlier finds remain.
        collectImplicitControlHandles(nullptr, {}, &found);
        QCOMPARE(found.size(), 3);
    }


    void windowLookups()
    {
        CodeGenerator generator;
        // This button can be reached by three names: the id btn1, the original name 按钮1 and the
        // name property 确定. The set below must hold them together. The last label has neither id
        // nor name and adds nothing to it.
        NQ::DesignComponent named = component(QStringLiteral("btn1"), NQ::Button, {{"name", "确定"}});
        named.originalName = QStringLiteral("按钮1");
        generator.addWindow(QStringLiteral("主窗口"), QString(),
                            {component(QStringLiteral("窗体"), NQ::Window), named,
                             component(QString(), NQ::Label, {{"name", "说明"}}), component(QString(), NQ::Label)},
                            true, false);
        generator.addWindow(QStringLiteral("设置"), QString(), {component(QStringLiteral("btn1"), NQ::CheckBox)}, false,
                            false);

        const QMap<QString, QSet<QString>> names = generator.windowComponentNames();
        // A window has the name the build registers it under; its own record's id ("窗体") is none.
        QCOMPARE(names.value(QStringLiteral("主窗口")), (QSet<QString>{"主窗口", "btn1", "按钮1", "确定", "说明"}));
        QCOMPARE(names.value(QStringLiteral("设置")), (QSet<QString>{"设置", "btn1"}));
        // 主窗口 stays the main window's name when its file has another.
        CodeGenerator renamed;
        renamed.addWindow(QStringLiteral("首页"), QString(), {component(QStringLiteral("主窗口"), NQ::Window)}, true, false);
        QCOMPARE(renamed.windowComponentNames().value(QStringLiteral("首页")), (QSet<QString>{"首页", "主窗口"}));

        // Windows are typed too: by the window's name, and 主窗口 for the main one.
        const QMap<QString, QString> types = generator.componentTypeNames();
        // The four entries are the two windows, btn1 and 说明. A control is typed under its id, or
        // under its name when it has no id, so 按钮1 and 确定 are not among them.
        QCOMPARE(types.size(), 4);
        for (const char *window : {"主窗口", "设置"})
            QCOMPARE(types.value(QString::fromUtf8(window)), QStringLiteral("窗口"));
        // Both windows use the id btn1, first for a button, then for a check box. This map is not
        // divided by window, so the later window's type replaces the earlier one.
        QCOMPARE(types.value(QStringLiteral("btn1")), QStringLiteral("复选框"));
        QCOMPARE(types.value(QStringLiteral("说明")), QStringLiteral("标签"));
    }

    // Nothing a build registered or recorded may reach the next build.
    void nextBuildStartsClean()
    {
        CodeGenerator generator;
        generator.beginBuild();
        generator.addWindow(QStringLiteral("主窗口"), QString(), {component(QStringLiteral("ok"), NQ::Button)}, true, true);
        generator.addWindow(QStringLiteral("旧窗口"), QString(), {component(QStringLiteral("old"), NQ::Button)}, false,
                            false);
        // The object is recorded under its source name but stored under the mangled one, so
        // readers of objectTypes have to look for _u8fde_u63a5.
        generator.recordObjectType(QStringLiteral("连接"), QStringLiteral("TCP客户端"));
        generator.setSourceText(QStringLiteral("输出(1)"));
        QCOMPARE(generator.objectTypes().value(QStringLiteral("_u8fde_u63a5")), QStringLiteral("TCP客户端"));

        generator.beginBuild();
        // The new window is deliberately neither main nor startup window. If a name from the first
        // build survived, the checks for empty names below would find it.
        generator.addWindow(QStringLiteral("窗口2"), QString(), {component(QStringLiteral("x"), NQ::Button)}, false, false);
        const QMap<QString, QString> &handles = generator.controlHandles();
        QVERIFY(!handles.contains(QStringLiteral("old")));
        QVERIFY(!handles.contains(QStringLiteral("旧窗口.old")));
        QVERIFY(!handles.contains(QStringLiteral("ok")));
        QVERIFY(!generator.windowHandles().contains(QStringLiteral("旧窗口")));
        QCOMPARE(generator.windows().size(), 1);
        QVERIFY(generator.mainWindowName().isEmpty());
        QVERIFY(generator.startupWindowName().isEmpty());
        QVERIFY(generator.mainWindowComponents().isEmpty());
        QVERIFY(generator.objectTypes().isEmpty());
        QVERIFY(generator.sourceText().isEmpty());

        // A build without windows has no user interface, whatever the build before it had.
        generator.beginBuild();
        QVERIFY(!generator.hasGui());
        // After beginBuild the map is really empty. That differs from registering an empty window,
        // which leaves the three names of the main window in it.
        QVERIFY(generator.controlHandles().isEmpty());

        // The fixed tables and the settings stay.
        generator.setUiBackend(QStringLiteral("nqwin"));
        generator.beginBuild();
        // 971 and the 116 commands of the command list that the first tables and the library
        // modules lacked.
        QCOMPARE(generator.builtinNames().size(), 1087);
        // Both counts are exact, so adding or removing an entry in either table means changing the
        // number here.
        QCOMPARE(generator.defaultArguments().size(), 102);
        QCOMPARE(generator.uiBackend(), QStringLiteral("nqwin"));
    }

    void commandAliases()
    {
        // The result is the command's usual name, not yet a C++ function. Blanks are trimmed,
        // full-width letters are normalised, and a name without an alias comes back unchanged.
        QCOMPARE(resolveCommandAlias(QStringLiteral(" 窗口最大化 ")), QStringLiteral("最大化窗口"));
        QCOMPARE(resolveCommandAlias(QStringLiteral("逻辑转文本")), QStringLiteral("到文本"));
        QCOMPARE(resolveCommandAlias(QStringLiteral("ＭＤ５")), QStringLiteral("MD5"));
        QCOMPARE(resolveCommandAlias(QStringLiteral("输出")), QStringLiteral("输出"));
    }

    void resolveFunctionNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("function");
        QTest::newRow("exact") << "替换" << "NQ_StrReplace";
        QTest::newRow("blanks") << "  替换\t" << "NQ_StrReplace";
        // Two steps are needed: the alias leads to 最大化窗口, and that name is the key of the
        // function.
        QTest::newRow("alias to a key") << "窗口最大化" << "NQ_MaximizeWindow";
        QTest::newRow("full-width latin") << "ＭＤ５" << "NQ_MD5";
        QTest::newRow("full-width letters inside") << "取ＣＰＵ核数" << "NQ_GetCPUCores";
        QTest::newRow("full-width constant") << "＃Ｆ１" << "VK_F1";
        QTest::newRow("unknown becomes an identifier") << "我的函数" << "_u6211_u7684_u51fd_u6570";
        // Trimming comes before mangling. " a-b " first becomes "a-b" and then "a_b"; the other
        // way round the blanks would turn into underscores at both ends.
        QTest::newRow("unknown with blanks") << " a-b " << "a_b";
    }
    void resolveFunctionNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, function);
        CodeGenerator generator;
        QCOMPARE(generator.resolveFunctionName(name), function);
    }

    // After the built-in names the standard library answers, under the same four spellings.
    void resolveThroughTheLibrary()
    {
        StdlibLoader loader;
        // The module has to be loaded before the loader is handed to the generator. CASES_DIR is a
        // string macro that the compiler joins with the path after it.
        QVERIFY(loader.loadModuleDir(QStringLiteral(CASES_DIR "/stdlib/cgtest")));
        CodeGenerator generator;
        generator.setStdlibLoader(loader);
        QCOMPARE(generator.resolveFunctionName(QStringLiteral(" 取扩展值 ")), QStringLiteral("NQ_CgTest_GetValue"));
        QCOMPARE(generator.resolveFunctionName(QStringLiteral("ＡＢ命令")), QStringLiteral("NQ_CgTest_FullWidth"));
        // Only the spelling the library holds is found: the NFKC form of a name is asked, not
        // the other way round.
        QCOMPARE(generator.resolveFunctionName(QStringLiteral("AB命令")), QStringLiteral("AB_u547d_u4ee4"));
        // Setting a library does not displace the built-in names: 替换 still gives the built-in
        // function.
        QCOMPARE(generator.resolveFunctionName(QStringLiteral("替换")), QStringLiteral("NQ_StrReplace"));
    }

    void defaultArgumentsOfCalls_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QList<bool>>("omitted");
        QTest::addColumn<QStringList>("expected");
        // Stands for an offset that was not written. The generator's result is compared as source
        // text, so spaces and parentheses have to match exactly.
        const QString o = QStringLiteral("((std::intptr_t)INTPTR_MIN)");
        QTest::newRow("trailing defaults") << "NQ_StrReplace" << QStringList{"s", "a", "b"} << QList<bool>{}
                                           << QStringList{"s", "a", "b", "true", "true"};
        QTest::newRow("ten offsets") << "NQ_内存_读整数" << QStringList{"h", "base"} << QList<bool>{}
                                     << (QStringList{"h", "base"} + QVector<QString>(10, o).toList());
        // Written offsets use up places from the front: three are given, so seven markers are
        // added and the total stays at ten.
        QTest::newRow("three offsets written") << "NQ_内存_读整数" << QStringList{"h", "base", "1", "2", "3"}
                                               << QList<bool>{}
                                               << (QStringList{"h", "base", "1", "2", "3"} + QVector<QString>(7, o).toList());
        // An omitted argument in the middle is filled from its own place in the row, here the
        // separator L",". The written "0" stays, and the two missing at the end are appended.
        QTest::newRow("omitted with a default") << "NQ_StrSplit" << QStringList{"s", "", "0"}
                                                << QList<bool>{false, true, false}
                                                << QStringList{"s", "L\",\"", "0", "false", "false"};
        // An omitted argument whose place has no default becomes "0". An empty text would leave a
        // gap between two commas.
        QTest::newRow("omitted without a default") << "NQ_StrSplit" << QStringList{"", "x"} << QList<bool>{true, false}
                                                   << QStringList{"0", "x", "0", "false", "false"};
        QTest::newRow("no arguments") << "NQ_Random" << QStringList{} << QList<bool>{} << QStringList{"0", "100"};
        QTest::newRow("beep") << "NQ_Beep" << QStringList{} << QList<bool>{} << QStringList{"750", "300"};
        // Without a row in the table nothing is known about the number of parameters, so nothing
        // is appended; the omitted argument still becomes "0".
        QTest::newRow("no row") << "NQ_Unknown" << QStringList{"a", ""} << QList<bool>{false, true}
                                << QStringList{"a", "0"};
        QTest::newRow("one-entry row, one argument") << "NQ_WriteFileByteArray" << QStringList{"x"} << QList<bool>{}
                                                     << QStringList{"x"};
        QTest::newRow("one-entry row, no argument") << "NQ_WriteFileByteArray" << QStringList{} << QList<bool>{}
                                                    << QStringList{"0"};
        // Arguments beyond the end of the row are passed on and not cut off.
        QTest::newRow("more arguments than the row") << "NQ_Trim" << QStringList{"a", "1", "2"} << QList<bool>{}
                                                     << QStringList{"a", "1", "2"};
    }
    void defaultArgumentsOfCalls()
    {
        QFETCH(QString, function);
        QFETCH(QStringList, arguments);
        QFETCH(QList<bool>, omitted);
        QFETCH(QStringList, expected);
        CodeGenerator generator;
        QCOMPARE(generator.applyDefaultArguments(function, arguments, omitted, 5, QStringLiteral("f")), expected);
        // Covers the rows with an omitted argument that has no default too: leaving a place empty
        // on purpose gives "0" silently, while stopping too early is reported, as the next test
        // shows.
        QVERIFY(generator.errors().isEmpty());
    }

    // A row entry without a default cannot be appended: the call would read "f(a, , )".
    void missingArgumentWithoutDefaultIsAnError()
    {
        CodeGenerator generator;
        const QStringList result =
            generator.applyDefaultArguments(QStringLiteral("NQ_StrReplace"), {QStringLiteral("s")}, {}, 7,
                                            QStringLiteral("替换"));
        // Even after an error the list has its full length, with "0" in the two places without a
        // default, so the call remains well-formed text.
        QCOMPARE(result, (QStringList{"s", "0", "0", "true", "true"}));
        QCOMPARE(generator.errors(), QStringList{QStringLiteral("第7行 替换() 缺少参数：第2个参数、第3个参数")});

        // Line number 0 means that no line is known, and the message then starts with the
        // command's name. The error is added after the earlier one, which is why the last entry is
        // read.
        generator.applyDefaultArguments(QStringLiteral("NQ_HTTP_RequestEx_Bytes"), {}, {}, 0, QStringLiteral("HTTP请求Ex字节"));
        QCOMPARE(generator.errors().last(), QStringLiteral("HTTP请求Ex字节() 缺少参数：第2个参数"));
        for (const QString &argument : result)
            QVERIFY(!argument.isEmpty());
    }
};

// Qt Test supplies a main function with a QCoreApplication only, which is enough because no window
// is opened. The moc output is included below it because a class with Q_OBJECT in a .cpp file
// needs its meta-object code in the same unit.
QTEST_GUILESS_MAIN(TestCodeGenerator)
#include "tst_codegenerator.moc"
