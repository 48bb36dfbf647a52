// Parameter hints: the call found left of the cursor and the label shown for it, the command
// signature table behind them, and where the label stands.

#include "CommandSignatures.h"
#include "EditorFixture.h"
#include "TestTime.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>

namespace {

// Checks parameter hints from the text before the cursor to the label on the screen. The data rows
// go through one helper that places the cursor, parses the document, updates the hint and returns
// the label's text. Other tests send real key and mouse events to see when the hint opens, closes
// and returns, and where it stands. The last group needs no editor: it compares the command
// signature table with literals and listed data files, and checks how a call form is split into
// parameters.
const char *bold = "<b style='color:#569CD6'>";

// The bar in the marked text is the cursor. Parsing comes before the update, so that functions
// declared in the text itself are known when the hint looks them up. A hidden label gives an empty
// string, whatever text it may still hold.
QString hintFor(CodeEditor *editor, const QString &marked)
{
    setMarkedText(editor, marked);
    editor->parseCurrentDocument();
    editor->updateParamHint();
    return editor->paramHintLabel()->isVisible() ? editor->paramHintLabel()->text() : QString();
}

} // namespace

class TestParamHints : public QObject
{
    Q_OBJECT

private slots:
    // The text left of the cursor, and the label's text; empty when the label is hidden.
    void hints_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *text, const QString &expected) {
            QTest::newRow(text) << QString::fromUtf8(text) << expected;
        };
        const QString b = QString::fromUtf8(bold);
        const QString box = QStringLiteral("信息框(%1, %2, %3, %4)");
        // The label shows rich text, so quotes in a default value are expected in escaped form.
        const QStringList boxDescriptors{"文本 内容", "[文本 标题 = &quot;提示&quot;]", "[常量 按钮 = #确定]",
                                         "[常量 图标 = #信息]"};
        // Builds the expected label with one descriptor in bold. An index past the last, such as 4
        // for these four, leaves all of them plain, which is what the row with one argument too
        // many expects. The arg() call with several strings fills all places in one pass, so
        // inserted text is not searched for markers.
        const auto boxAt = [&](int index) {
            QStringList pieces = boxDescriptors;
            if (index < pieces.size())
                pieces[index] = b + pieces[index] + QStringLiteral("</b>");
            return box.arg(pieces[0], pieces[1], pieces[2], pieces[3]);
        };
        const QString output1 = QStringLiteral("输出(通用 内容, %1[逻辑 换行 = 真]</b>)").arg(b);
        row("信息框(|", boxAt(0));
        row("信息框('a', |", boxAt(1));
        // A comma inside quotes does not separate arguments, so this is still the second argument.
        // The next row does the same with escaped quotes, which must not end the string.
        row("输出('a,b', |", output1);
        row("输出('say \\'hi\\', ok', |", output1);
        // The inner call is already closed, so the hint belongs to the outer one and its commas
        // alone are counted.
        row("信息框(到文本(1), |", boxAt(1));
        // Full-width brackets and commas count like the plain ones.
        row("信息框（'a'，|", boxAt(1));
        row("输出 (|", QStringLiteral("输出(%1通用 内容</b>, [逻辑 换行 = 真])").arg(b));
        row("信息框(1, 2, 3, 4, |", boxAt(4));
        // 到单浮点 shows under its own name the descriptors 到小数 has.
        row("到单浮点(1, |", QStringLiteral("到单浮点(通用 值, %1[逻辑 四舍五入 = 假]</b>, [整数 精度 = 2])").arg(b));
        // No hint is expected once the call is closed, nor in the two rows below, where no name
        // stands before the bracket.
        row("到文本(1)|", QString());
        row("(|", QString());
        row("x = (|", QString());
        // A command without parameters has nothing to show, so the label stays hidden; the same
        // holds for the document's own function in the last row.
        row("取当前目录(|", QString());
        row("取文件列表(\"a\", |",
            QStringLiteral("取文件列表(文本 目录路径, %1[文本 筛选 = &quot;*.*&quot;]</b>, [逻辑 包含子目录 = 假], "
                           "[逻辑 完整路径 = 假])")
                .arg(b));
        // The document's own functions; their descriptors are text, never markup.
        row("函数 加(整数 a, 文本 b = \"<img src=x>\")\n加(1, |",
            QStringLiteral("加(整数 a, %1[文本 b = &quot;&lt;img src=x&gt;&quot;]</b>)").arg(b));
        row("函数 无参()\n无参(|", QString());
    }

    void hints()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        auto editor = makeEditor();
        QCOMPARE(hintFor(editor.get(), text), expected);
    }

    // Typing "(" pairs it and shows the hint; ")" steps over and hides it.
    void typingOpensAndClosesTheHint()
    {
        auto editor = makeEditor();
        setMarkedText(editor.get(), "信息框|");
        // The event carries the character as text and no particular key code, as the editor should
        // go by what was typed.
        QTest::sendKeyEvent(QTest::KeyAction::Click, editor.get(), Qt::Key_unknown, QStringLiteral("("), Qt::NoModifier);
        QVERIFY(editor->paramHintLabel()->isVisible());
        QTest::sendKeyEvent(QTest::KeyAction::Click, editor.get(), Qt::Key_unknown, QStringLiteral(")"), Qt::NoModifier);
        QVERIFY(!editor->paramHintLabel()->isVisible());
        // A single closing bracket shows that the typed one stepped over the one already paired
        // and was not added to it.
        QCOMPARE(markedText(editor.get()), QStringLiteral("信息框()|"));
    }

    // The hint belongs to its editor on the screen: it goes when the editor's tab gives way to
    // another and when the keyboard goes to another widget, and comes back with the focus.
    void theHintLeavesWithItsEditor()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *tabs = new QTabWidget;
        auto first = makeEditor();
        auto second = makeEditor();
        // The plain pointer is taken before release(), after which the smart pointer is null. The
        // tab widget then owns both editors, and they are deleted with the window.
        CodeEditor *editor = first.get();
        tabs->addTab(first.release(), QStringLiteral("a.nc"));
        tabs->addTab(second.release(), QStringLiteral("b.nc"));
        auto *field = new QLineEdit;
        layout->addWidget(tabs);
        layout->addWidget(field);
        window.resize(600, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Mouse events for the text go to the viewport, not to the editor widget around it.
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QTRY_VERIFY(editor->hasFocus());
        for (const QString &key : {QStringLiteral("载"), QStringLiteral("入")})
            QTest::sendKeyEvent(QTest::KeyAction::Click, editor, Qt::Key_unknown, key, Qt::NoModifier);
        // The completion list that the name opened is closed, as the user does to go on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClicks(editor, QStringLiteral("("));
        QVERIFY(editor->toPlainText().startsWith(QStringLiteral("载入(")));
        QVERIFY(editor->paramHintLabel()->isVisible());
        // An argument being typed opens the completion list, which takes the keyboard; the hint
        // stays meanwhile.
        QTest::sendKeyEvent(QTest::KeyAction::Click, editor, Qt::Key_unknown, QStringLiteral("输"), Qt::NoModifier);
        // The list may open a moment later, so the check is repeated until it holds or times out.
        // Only with the list open does the next line prove that losing the keyboard to it keeps
        // the hint.
        QTRY_VERIFY(QApplication::activePopupWidget());
        QVERIFY(editor->paramHintLabel()->isVisible());

        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
        QCOMPARE(tabs->currentIndex(), 1);
        QVERIFY(!editor->paramHintLabel()->isVisible());

        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
        // Clicking where the cursor already is gives the editor the focus without moving the
        // cursor out of the call, which would change the hint for another reason.
        const QPoint atCursor = editor->cursorRect().center();
        // A focus that comes and goes at once brings no hint along.
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, atCursor);
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->hasFocus());
        // A hint that returns with the focus may come with a delay. Checking at once would pass
        // even if one were still on its way, so the test waits first.
        QTest::qWait(TestTime::quiet());
        QVERIFY(!editor->paramHintLabel()->isVisible());
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, atCursor);
        QTRY_VERIFY(editor->paramHintLabel()->isVisible());
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(!editor->paramHintLabel()->isVisible());
    }

    // A repeated name with another argument index is not announced again, but the same name after
    // a different one is. The four calls therefore give three signals, the third from the last
    // call.
    void announcesANameOnceInARow()
    {
        auto editor = makeEditor();
        QSignalSpy announced(editor.get(), &CodeEditor::commandAtCursor);
        editor->showParamHint(QStringLiteral("信息框"), 0);
        editor->showParamHint(QStringLiteral("信息框"), 1);
        editor->showParamHint(QStringLiteral("输出"), 0);
        editor->showParamHint(QStringLiteral("信息框"), 0);
        QCOMPARE(announced.size(), 3);
        QCOMPARE(announced.at(2).at(0).toString(), QStringLiteral("信息框"));
    }

    // Above the cursor when there is room, else below it.
    void labelPlacement()
    {
        auto editor = makeEditor();
        editor->resize(500, 300);
        editor->move(50, 300);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        hintFor(editor.get(), QStringLiteral("信息框(|"));
        // The cursor's rectangle is turned into screen coordinates, because the label's position
        // is compared on the screen. The label's bottom edge is to be 4 pixels above it.
        const QRect cursor(editor->mapToGlobal(editor->cursorRect().topLeft()), editor->cursorRect().size());
        QCOMPARE(editor->paramHintLabel()->y(), cursor.top() - editor->paramHintLabel()->sizeHint().height() - 4);

        // At the top of the screen the label has no room above the cursor, so it goes 4 pixels
        // below.
        editor->move(50, 0);
        hintFor(editor.get(), QStringLiteral("信息框(|"));
        QCOMPARE(editor->paramHintLabel()->y(), editor->mapToGlobal(editor->cursorRect().bottomLeft()).y() + 4);
    }

    // The table is data of its own: it holds without any command library loaded.
    void signatureTable()
    {
        const QMap<QString, QStringList> &table = commandSignatures();
        // The exact size catches a row that was lost or added by mistake; a deliberate change to
        // the table has to change this number and the listed files too.
        QCOMPARE(table.size(), 675);
        QStringList empty;
        for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
            if (it->isEmpty())
                empty.append(it.key());
            // A descriptor is required ("文本 内容") or optional in square brackets, with " = "
            // before its default.
            for (const QString &descriptor : *it) {
                QVERIFY2(!descriptor.trimmed().isEmpty() && !descriptor.contains(QLatin1Char('\n')),
                         qPrintable(it.key()));
                // An opening bracket without its closing one, or the reverse, makes the two sides
                // differ.
                QCOMPARE(descriptor.startsWith(QLatin1Char('[')), descriptor.endsWith(QLatin1Char(']')));
                if (descriptor.startsWith(QLatin1Char('[')) && descriptor.contains(QLatin1Char('=')) &&
                    !descriptor.contains(QLatin1Char('(')))
                    QVERIFY2(descriptor.contains(QStringLiteral(" = ")), qPrintable(descriptor));
            }
        }
        // These commands are in the table with an empty list, which differs from not being in it:
        // they are known to take no parameters.
        QCOMPARE(empty.size(), 66);
        for (const char *name : {"取当前目录", "取长度Ex", "取鼠标位置", "清空", "Reset"})
            QVERIFY(empty.contains(QString::fromUtf8(name)));
        // Lookup depends on case, so the lower-case form is a different, absent name.
        QVERIFY(table.contains(QStringLiteral("MD5")));
        QVERIFY(!table.contains(QStringLiteral("md5")));
        QVERIFY(!table.contains(QStringLiteral("取按键状态")));
        QCOMPARE(table.value(QStringLiteral("HTTP请求")).size(), 11);
        QCOMPARE(table.value(QStringLiteral("HTTP请求Ex字节")).size(), 14);
        QCOMPARE(table.value(QStringLiteral("设置只读")), QStringList{"逻辑 只读"});
        QCOMPARE(table.value(QStringLiteral("URL编码")), (QStringList{"文本 数据", "[常量 编码 = #UTF8]"}));
        QCOMPARE(table.value(QStringLiteral("按键状态")), QStringList{"常量 键码"});
        QCOMPARE(table.value(QStringLiteral("到双浮点")), table.value(QStringLiteral("到小数")));
        // An optional parameter may come before a required one, so code that reads the table must
        // not assume that the optional ones are last.
        QCOMPARE(table.value(QStringLiteral("随机数")), (QStringList{"[整数 最小值 = 0]", "整数 最大值"}));
        QCOMPARE(table.value(QStringLiteral("内存_读文本")),
                 (QStringList{"整数 进程句柄", "整数 基址", "[整数 最大长度 = 256]", "整数 偏移1", "[整数 偏移2~10 = 0]"}));
        QCOMPARE(table.value(QStringLiteral("读注册表")),
                 (QStringList{"常量 根键(#HKEY_CURRENT_USER等)", "文本 子项路径", "文本 键名", "[通用 默认值]"}));
        QCOMPARE(table.value(QStringLiteral("启动线程")),
                 (QStringList{"函数名", "[通用 参数1]", "[通用 参数2]", "[通用 参数3]"}));
    }

    // The data the table's description lists in full (signatures/): every name, the names without
    // parameters, the lists it spells out ("a · b"), and the names that take another's list.
    void signatureTableAgainstListedData()
    {
        // Reads the listed files and compares them with the table name by name.
        const QMap<QString, QStringList> &table = commandSignatures();
        const auto lines = [](const char *file) {
            QFile data(QStringLiteral(CASES_DIR "/signatures/") + QLatin1String(file));
            // A file that cannot be opened gives an empty list, which the size checks below turn
            // into a failure, so the loops cannot pass by having nothing to compare.
            if (!data.open(QIODevice::ReadOnly))
                return QStringList();
            return QString::fromUtf8(data.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };
        const QStringList names = lines("names.txt");
        QCOMPARE(names.size(), 675);
        // The set drops duplicates, so equal sizes prove that the names are distinct. Together
        // with the lookups and the equal table size, this shows that the table holds these names
        // and no others.
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), 675);
        for (const QString &name : names)
            QVERIFY2(table.contains(name), qPrintable(name));
        QCOMPARE(table.size(), names.size());

        const QStringList empty = lines("empty.txt");
        QCOMPARE(empty.size(), 66);
        // Compares both ways: a listed name must have no parameters, and a name without parameters
        // must be listed.
        for (auto it = table.constBegin(); it != table.constEnd(); ++it)
            QVERIFY2(it->isEmpty() == empty.contains(it.key()), qPrintable(it.key()));

        const QStringList rows = lines("rows.txt");
        QVERIFY(rows.size() > 50);
        for (const QString &row : rows) {
            const QString name = row.section(QLatin1Char('\t'), 0, 0);
            // Everything after the first tab is the parameter list, which is split at the middle
            // dot with its blanks.
            const QStringList descriptors = row.section(QLatin1Char('\t'), 1).split(QStringLiteral(" · "));
            QCOMPARE(table.value(name), descriptors);
        }

        const QStringList copies = lines("copies.txt");
        QCOMPARE(copies.size(), 7);
        for (const QString &row : copies) {
            const QString name = row.section(QLatin1Char('\t'), 0, 0);
            // value() gives an empty list for a missing name, so two missing names would compare
            // as equal. This check rules that out for the copy.
            QVERIFY2(table.contains(name), qPrintable(name));
            QCOMPARE(table.value(name), table.value(row.section(QLatin1Char('\t'), 1)));
        }
    }

    // Only commas outside square brackets separate parameters, so an optional one with a comma in
    // it stays whole. Empty brackets and a name without brackets give no parameters, while an
    // empty place between two commas is kept as an empty string so that the later ones keep their
    // index.
    void callFormPieces()
    {
        QCOMPARE(parametersOfCallForm(QStringLiteral("f(整数 a, [逻辑 b = 假], [文本 c, ...])")),
                 (QStringList{"整数 a", "[逻辑 b = 假]", "[文本 c, ...]"}));
        QCOMPARE(parametersOfCallForm(QStringLiteral("f()")), QStringList());
        QCOMPARE(parametersOfCallForm(QStringLiteral("f")), QStringList());
        QCOMPARE(parametersOfCallForm(QStringLiteral("f(a, , b)")), (QStringList{"a", "", "b"}));
    }
};

QTEST_MAIN(TestParamHints)
#include "tst_paramhints.moc"
