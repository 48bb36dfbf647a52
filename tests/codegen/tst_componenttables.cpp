/*
 * Checks the lookup tables that turn method calls, property writes and property reads on designed
 * controls into C++ text. The table walks take each row's own names, feed them to the lookup
 * function and require the index of that same row back, so a row hidden by an earlier one fails
 * the test. Data-driven cases then pin down lookups by unknown kind, misleading object name or
 * missing argument. The last tests build syntax trees by hand and give them to a CodeGenerator.
 */
#include "CodeGenerator.h"
#include "ComponentTables.h"
#include "Parser.h"

#include <QtTest>

// The rule tables of windows and controls, walked row by row.
// What the rules emit is tested as data in gen/components.
namespace {

// The tables keep several names in one space-separated string. Empty parts are dropped, so an
// empty string gives an empty list rather than a list with one empty name.
QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Every kind a designed control or window can have.
const QList<int> kAllKinds = {NQ::Window,     NQ::GroupBox,   NQ::TabWidget,      NQ::Panel,     NQ::Button,
                              NQ::Label,      NQ::TextBox,    NQ::TextArea,       NQ::RichEdit,  NQ::VirtualTextBox,
                              NQ::CheckBox,   NQ::RadioButton, NQ::ComboBox,      NQ::ListBox,   NQ::ProgressBar,
                              NQ::Slider,     NQ::TreeView,   NQ::ListView,       20,            NQ::HorizontalSpacer,
                              NQ::VerticalSpacer};

} // namespace

// QtTest runs each private slot as a test of its own, and a slot ending in _data supplies the rows
// for the slot with the same name before the suffix. The tests share no fields, so their order
// does not matter.
class TestComponentTables : public QObject
{
    Q_OBJECT

private slots:
    // For a designed control every rule is reached, by each of its names, for each kind it
    // serves: no earlier rule of the same name takes the call from it.
    void everyCallRuleServesItsKinds()
    {
        const std::vector<ComponentCallRow> &rows = componentCallRows();
        for (int i = 0; i < int(rows.size()); ++i) {
            const ComponentCallRow &row = rows.at(i);
            const QStringList names = words(row.englishNames) + words(row.normalizedNames) + words(row.exactNames);
            // A row without names would skip the loops below and pass unchecked, so it fails here
            // with its index as the message.
            QVERIFY2(!names.isEmpty(), qPrintable(QString::number(i)));
            for (const ComponentCallForm &form : row.forms) {
                if (!form.text)
                    continue;
                for (const QString &name : names) {
                    for (int kind : kAllKinds) {
                        // The kinds of a row form a bit mask indexed by kind number: kind 20 is
                        // served when bit 20, value 1048576, is set. A kind must stay within 0 to
                        // 31 for the shift to be valid, so the unknown kind -1 cannot be tested
                        // this way.
                        if (!(row.kinds & (1u << kind)))
                            continue;
                        // No objectName is set, so nothing in a control's name can influence which
                        // row is taken.
                        ComponentCallInput input;
                        input.objectText = QStringLiteral("hwnd_x");
                        input.methodName = name;
                        input.kind = kind;
                        // Uses the fewest arguments the form accepts: a minimum of 2 gives a0 and
                        // a1.
                        for (int n = 0; n < form.minArguments; ++n)
                            input.arguments.append(QStringLiteral("a%1").arg(n));
                        QString text;
                        // Starts at -1, which is no row index, so a translation that leaves it
                        // unset cannot pass for row 0.
                        int taken = -1;
                        QVERIFY(translateComponentCall(input, &text, &taken));
                        QVERIFY2(taken == i, qPrintable(QStringLiteral("%1 on kind %2 with %3 arguments: row %4, not %5")
                                                            .arg(name).arg(kind).arg(form.minArguments).arg(taken).arg(i)));
                    }
                }
            }
        }
    }

    // A rule that needs a known kind is never taken for an unknown object, and a designed
    // control never gets a rule of another kind.
    void callRulesKeepToTheirKinds_data()
    {
        // A kind of -1 stands for an object that is not a designed control. An empty expected text
        // means that no rule may take the call.
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tree clear, unknown") << "清空" << "树形视图1" << -1 << 0 << "NQ_SetText(O, L\"\")";
        // The enumerator is cast because the value's type must match the int column exactly;
        // QtTest does not convert it.
        QTest::newRow("tree clear, designed") << "清空" << "树" << int(NQ::TreeView) << 0 << "NQ_TreeView_Clear(O)";
        QTest::newRow("slider range, unknown") << "setRange" << "滑块1" << -1 << 2
                                               << "SendMessageW(O, PBM_SETRANGE, 0, MAKELPARAM(a0, a1))";
        QTest::newRow("list view without argument") << "显示行号" << "清单" << int(NQ::ListView) << 0 << "";
        // The object name contains 列表视图, yet the known kind TextBox decides the result.
        QTest::newRow("text box named like a list view") << "显示行号" << "列表视图说明" << int(NQ::TextBox) << 1
                                                         << "NQ_VTB_ShowLineNumbers(O, a0)";
        QTest::newRow("list-box method on a button") << "添加项目" << "按钮1" << int(NQ::Button) << 1 << "";
        QTest::newRow("window method on any control") << "close" << "按钮1" << int(NQ::Button) << 0 << "DestroyWindow(O)";
        // The two arguments are accepted but do not appear in the emitted call.
        QTest::newRow("window method on unknown object") << "close" << "" << -1 << 2 << "DestroyWindow(O)";
        QTest::newRow("NFKC name") << "添加根节点" << "" << -1 << 1 << "(intptr_t)NQ_TreeView_AddRoot(O, a0)";
        // NFKC would fold these fullwidth letters to plain "show"; the row requires that they find
        // no rule as written.
        QTest::newRow("exact name not normalised") << "ｓｈｏｗ" << "" << -1 << 0 << "";
    }
    void callRulesKeepToTheirKinds()
    {
        QFETCH(QString, method);
        QFETCH(QString, objectName);
        QFETCH(int, kind);
        QFETCH(int, arguments);
        QFETCH(QString, expected);
        ComponentCallInput input;
        input.objectText = QStringLiteral("O");
        input.objectName = objectName;
        input.methodName = method;
        input.kind = kind;
        for (int n = 0; n < arguments; ++n)
            input.arguments.append(QStringLiteral("a%1").arg(n));
        QString text;
        // The return value must agree with whether a text is expected. The comparison after it
        // also requires a refused call to leave the text empty.
        QCOMPARE(translateComponentCall(input, &text), !expected.isEmpty());
        QCOMPARE(text, expected);
    }

    // Each setter row is the first row for each of its names; the row without names takes the
    // names that contain 三态.
    void setterRowsAreReachable()
    {
        const std::vector<PropertySetterRow> &rows = propertySetterRows();
        // The fixed count makes adding or removing a row a deliberate change: this number has to
        // be updated with the table.
        QCOMPARE(int(rows.size()), 49);
        for (int i = 0; i < int(rows.size()); ++i) {
            const QStringList names = words(rows.at(i).chineseNames) + words(rows.at(i).englishNames);
            // The lookup returns a single index for the probe name, so a second row without names
            // would fail here.
            if (names.isEmpty()) {
                QCOMPARE(findPropertySetterRow(QStringLiteral("三态模式")), i);
                continue;
            }
            // A name repeated in a later row would return the earlier index and fail for the later
            // one.
            for (const QString &name : names)
                QVERIFY2(findPropertySetterRow(name) == i, qPrintable(name));
        }
        // Surrounding spaces and the fullwidth capital must not change which row is found.
        QCOMPARE(findPropertySetterRow(QStringLiteral(" Ｘ ")), findPropertySetterRow(QStringLiteral("x")));
        QCOMPARE(findPropertySetterRow(QStringLiteral("Width")), -1);
        QCOMPARE(findPropertySetterRow(QStringLiteral("未知属性")), -1);
    }

    // Each read row is the row for each of its exact names, whatever shorter word the name
    // contains; other names go by the longest word they contain.
    void readRowsAreReachable()
    {
        const std::vector<PropertyReadRow> &rows = propertyReadRows();
        QCOMPARE(int(rows.size()), 28);
        for (int i = 0; i < int(rows.size()); ++i) {
            for (const QString &name : words(rows.at(i).names))
                QVERIFY2(findPropertyReadRow(name) == i, qPrintable(name));
            for (const QString &name : words(rows.at(i).latinNames))
                QVERIFY2(findPropertyReadRow(name) == i, qPrintable(name));
        }
        // Turns the "no row" index -1 into an empty string, since rows.at() would throw on it.
        const auto getter = [&rows](const QString &member) {
            const int row = findPropertyReadRow(member);
            return row < 0 ? QString() : QString::fromUtf8(rows.at(row).getter);
        };
        // The getter is the raw template; %H marks where the handle goes.
        QCOMPARE(getter(QStringLiteral("选中文本")), QStringLiteral("NQ_IsChecked(%H)"));
        QCOMPARE(getter(QStringLiteral("当前选中项文本")), QStringLiteral("NQ_GetSelectedIndex(%H)"));
        // 最大值 is longer than 进度, so the maximum is read and not the progress.
        QCOMPARE(getter(QStringLiteral("进度最大值")), QStringLiteral("NQ_GetMaxValue(%H)"));
        QCOMPARE(getter(QStringLiteral("新值")), QStringLiteral("NQ_GetValue(%H)"));
        QCOMPARE(getter(QStringLiteral("width")), QString());
        // The handle is filled in at both places where this expression needs it.
        QCOMPARE(componentPropertyRead(QStringLiteral("h"), QStringLiteral("当前文本")),
                 QStringLiteral("NQ_GetComboOrListItemText(h, NQ_GetSelectedIndex(h))"));
    }

    void handleExpressions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("handle");
        QTest::newRow("main window") << "g_hWndMain" << true;
        QTest::newRow("other window") << "g_hWnd__u8bbe" << true;
        QTest::newRow("control") << "hwnd_btn" << true;
        QTest::newRow("control with underscore name") << "hwnd_u6309" << true;
        QTest::newRow("starts with hwnd") << "hwndX" << true;
        QTest::newRow("capital") << "my_hWnd_x" << true;
        QTest::newRow("plain variable") << "_u53d8_u91cf" << false;
        // Matching is case-sensitive: hwnd and hWnd mark a handle, HWND does not.
        QTest::newRow("HWND word") << "HWND_x" << false;
    }
    void handleExpressions()
    {
        QFETCH(QString, text);
        QFETCH(bool, handle);
        QCOMPARE(isHandleExpression(text), handle);
    }

    // Member reads that the parser does not write but the translator must take.
    void unusualMembers()
    {
        CodeGenerator generator;
        Parser::ASTNode member(Parser::Member, QStringLiteral("#编码_UTF8"));
        member.children.append(new Parser::ASTNode(Parser::Identifier, QStringLiteral("a")));
        // A known # constant replaces the whole member expression, so the object a vanishes from
        // the output.
        QCOMPARE(generator.generateExpression(&member), QStringLiteral("NQ_ENCODING_UTF8"));
        member.value = QStringLiteral("#无此常量");
        // An unknown constant falls back to ordinary member access. The # becomes one underscore
        // in front of the encoded characters, hence the double underscore after the dot.
        QCOMPARE(generator.generateExpression(&member), QStringLiteral("a.__u65e0_u6b64_u5e38_u91cf"));
        Parser::ASTNode empty(Parser::Member, QStringLiteral("x"));
        QCOMPARE(generator.generateExpression(&empty), QString());
    }

    // Assignments the parser does not write: a target named "控件.三态" in one identifier, and an
    // assignment without its value.
    void unusualAssignments()
    {
        NQ::DesignComponent box;
        box.id = QStringLiteral("复选框1");
        box.type = NQ::CheckBox;
        CodeGenerator generator;
        // Registering the check box lets the generator resolve 复选框1 to a handle of a known kind.
        generator.setMainWindowComponents({box});
        Parser::ASTNode assignment(Parser::Assign, QStringLiteral("="), 3);
        assignment.children.append(new Parser::ASTNode(Parser::Identifier, QStringLiteral("复选框1.三态")));
        Parser::ASTNode *value = new Parser::ASTNode(Parser::Literal, QStringLiteral("true"));
        value->attributes.insert(QStringLiteral("literalType"), QStringLiteral("bool"));
        assignment.children.append(value);
        // Each Chinese character becomes _u and its four hex digits while the digit 1 stays as it
        // is, so _u68461 is 框 followed by 1.
        QCOMPARE(generator.generateExpression(&assignment), QStringLiteral("NQ_SetCheckBoxThreeState(hwnd_u590d_u9009_u68461, true)"));
        assignment.children.first()->value = QStringLiteral("未知.三态");
        // No control called 未知 is registered, so the same tree becomes a plain assignment to one
        // variable, with the dot turned into an underscore.
        QCOMPARE(generator.generateExpression(&assignment), QStringLiteral("_u672a_u77e5__u4e09_u6001 = true"));

        Parser::ASTNode single(Parser::Assign, QStringLiteral("="), 4);
        single.children.append(new Parser::ASTNode(Parser::Identifier, QStringLiteral("a")));
        QCOMPARE(generator.generateExpression(&single), QString());
        // One generator served all three assignments, so this also shows that the missing value
        // yields an empty text without reporting an error.
        QVERIFY(generator.errors().isEmpty());
    }
};

// Runs without a GUI application object, which is enough because the tests only compare generated
// text and indices.
QTEST_GUILESS_MAIN(TestComponentTables)
#include "tst_componenttables.moc"
