// The completion popup: how a chosen row is inserted, what the popup offers for the text left of
// the cursor, how the open popup shares keys with the editor, and how a row is drawn.

#include "AutoCompleter.h"
#include "CompletionDelegate.h"
#include "EditorFixture.h"
#include "TestTime.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QImage>
#include <QInputMethodEvent>
#include <QPainter>
#include <QStringListModel>
#include <QTextBlock>
#include <QScrollBar>
#include <QTest>

namespace {

QStringList popupRows(CodeEditor *editor)
{
    if (!editor->completer()->popup()->isVisible())
        return {};
    return qobject_cast<QStringListModel *>(editor->completer()->model())->stringList();
}

QStringList rowWords(const QStringList &rows)
{
    QStringList words;
    for (const QString &row : rows)
        words.append(CompletionRow::parse(row).word);
    return words;
}

QColor pixel(const QString &row, bool selected, QPoint at)
{
    QStringListModel model({row});
    CompletionDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 300, 28);
    option.state = selected ? QStyle::State_Selected : QStyle::State_None;
    QImage image(300, 28, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0));
    painter.end();
    return image.pixelColor(at);
}

} // namespace

class TestCompletion : public QObject
{
    Q_OBJECT

private slots:
    // The chosen row replaces the typed prefix; calls get "()" unless "(" follows within two blanks.
    void insertion_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const auto row = [](const char *name, const char *completion, const char *before, const char *after) {
            QTest::newRow(name) << QString::fromUtf8(completion) << QString::fromUtf8(before) << QString::fromUtf8(after);
        };
        // The typed prefix is the word just left of the cursor.
        row("call marker adds parentheses", "◆ 取文本|qwb", "取文|", "取文本(|)");
        row("parenthesis after two blanks", "◆ 取文本|qwb", "取文|  (x)", "取文本|  (x)");
        row("parenthesis after three blanks", "◆ 取文本|qwb", "取文|   (x)", "取文本(|)   (x)");
        row("full-width parenthesis", "◆ 取文本|qwb", "取文|（x）", "取文本|（x）");
        row("variable marker", "○ 计数|js", "计|", "计数|");
        row("document function marker", "◇ 求和", "求|", "求和(|)");
        row("plain listed command", "弹窗", "弹|", "弹窗(|)");
        row("star marker", "★ 片段", "片|", "片段(|)");
        row("constant marker", "# #红色|", "#红|", "#红色|");
        row("plain constant", "#红色", "#红|", "#红色|");
        row("unlisted marker kept", "x 取文本", "取|", "x 取文本|");
        row("empty detail", "○ 计数|", "计|", "计数|");
        row("function of the document", "求积", "函数 求积()\n求|", "函数 求积()\n求积(|)");
    }

    void insertion()
    {
        QFETCH(QString, row);
        QFETCH(QString, before);
        QFETCH(QString, after);
        auto editor = makeEditor();
        setMarkedText(editor.get(), before);
        editor->parseCurrentDocument();
        const QString left = before.left(before.indexOf(QLatin1Char('|')));
        editor->completer()->setCompletionPrefix(left.mid(left.lastIndexOf(QLatin1Char('\n')) + 1));
        emit editor->completer()->activated(row);
        QCOMPARE(markedText(editor.get()), after);
    }

    void insertionIsOneUndoStep()
    {
        auto editor = makeEditor();
        setMarkedText(editor.get(), "x = 取文|");
        editor->completer()->setCompletionPrefix(QStringLiteral("取文"));
        emit editor->completer()->activated(QStringLiteral("◆ 取文本|qwb"));
        QCOMPARE(editor->toPlainText(), QStringLiteral("x = 取文本()"));
        editor->undo();
        QCOMPARE(editor->toPlainText(), QStringLiteral("x = 取文"));
    }

    // What the popup offers for the line left of the cursor; an empty list means it is hidden.
    void offers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        const QStringList components{"主窗口.按钮1", "主窗口.按钮1.x", "窗口2.标签1", "按钮1"};
        QTest::newRow("comment") << QStringLiteral("a = b // ab|") << QStringList();
        QTest::newRow("nothing typed after =") << QStringLiteral("x = |") << QStringList();
        QTest::newRow("components of the main window") << QStringLiteral("主窗口.|") << QStringList{"按钮1"};
        QTest::newRow("components of a window without any") << QStringLiteral("窗口9.|") << QStringList();
        QTest::newRow("members of a window's component")
            << QStringLiteral("主窗口.按钮1.|") << AutoCompleter::membersOfType(QStringLiteral("Button"));
    }

    void offers()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        auto editor = makeEditor();
        editor->setComponentNames(QStringList{"主窗口.按钮1", "主窗口.按钮1.x", "窗口2.标签1", "按钮1"});
        setMarkedText(editor.get(), text);
        editor->updateCompletions();
        QCOMPARE(popupRows(editor.get()), expected);
    }

    void plainWordSources()
    {
        auto editor = makeEditor();
        editor->setComponentNames(QStringList{"主窗口.按钮1", "按钮1"});
        editor->setProjectGlobals(QStringList{"计费"});
        setMarkedText(editor.get(), "整数 计数器 = 0\n函数 取文本()\n{\n    整数 计时 = 1\n    jsq|\n}");
        editor->updateCompletions();
        QVERIFY(popupRows(editor.get()).contains(QStringLiteral("○ 计数器")));
        QCOMPARE(editor->completer()->completionPrefix(), QStringLiteral("jsq"));

        setMarkedText(editor.get(), "整数 计数器 = 0\n函数 取文本()\n{\n    整数 计时 = 1\n    计|\n}");
        editor->updateCompletions();
        const QStringList rows = popupRows(editor.get());
        QVERIFY(rows.contains(QStringLiteral("○ 计时")));   // a local of the enclosing function
        QVERIFY(rows.contains(QStringLiteral("● 计费")));   // a project global
        QVERIFY(!rows.contains(QStringLiteral("○ 数")));

        // A name the sources offer with their marker and detail keeps a row of its own marker when
        // the document or the project declares it too; the project's list adds no second ◇ row.
        editor->setProjectFunctions(QStringList{"取文本", "输出"});
        setMarkedText(editor.get(), "函数 取文本()\n取文|");
        editor->updateCompletions();
        QCOMPARE(rowWords(popupRows(editor.get())).count(QStringLiteral("取文本")), 2);
        QCOMPARE(popupRows(editor.get()).count(QStringLiteral("◇ 取文本")), 1);
        setMarkedText(editor.get(), "输|");
        editor->updateCompletions();
        QVERIFY(popupRows(editor.get()).contains(QStringLiteral("◇ 输出")));
        editor->setProjectFunctions({});

        // Lists are not cut: every match is offered, the document's names among them.
        setMarkedText(editor.get(), "整数 计数器 = 0\nj|");
        editor->updateCompletions();
        QVERIFY(popupRows(editor.get()).size() > 100);
        QVERIFY(popupRows(editor.get()).contains(QStringLiteral("○ 计数器")));
        setMarkedText(editor.get(), "#|");
        editor->updateCompletions();
        QCOMPARE(popupRows(editor.get()), editor->autoCompleter()->getConstantCompletions(QStringLiteral("#")));
        QVERIFY(popupRows(editor.get()).size() > 200);

        setMarkedText(editor.get(), "按|");
        editor->updateCompletions();
        QVERIFY(popupRows(editor.get()).contains(QStringLiteral("按钮1")));
        QVERIFY(!rowWords(popupRows(editor.get())).contains(QStringLiteral("主窗口.按钮1")));
    }

    void membersAfterADot()
    {
        auto editor = makeEditor();
        setMarkedText(editor.get(), "按钮1.|");
        editor->updateCompletions();
        const QStringList rows = popupRows(editor.get());
        const QStringList buttonMembers{"文本", "标题", "图标", "按钮类型", "注释文本", "下拉菜单", "单击",
                                        "设置焦点", "刷新", "设置注释", "取注释", "设置下拉菜单", "显示下拉菜单"};
        QVERIFY(rows.size() > buttonMembers.size());
        QCOMPARE(rows.mid(rows.size() - buttonMembers.size()), buttonMembers);

        // Inside an unclosed call with a string still open, the dot of the string gives no members.
        setMarkedText(editor.get(), "显示(\"a 按钮1.|");
        editor->updateCompletions();
        QCOMPARE(editor->completer()->completionPrefix(), QString());
    }

    void constantsOpenOneLineLower()
    {
        auto editor = makeEditor();
        editor->resize(600, 400);
        setMarkedText(editor.get(), "x = #红|");
        editor->updateCompletions();
        QVERIFY(popupRows(editor.get()).contains(QStringLiteral("#红色")));
        QCOMPARE(editor->completer()->completionPrefix(), QStringLiteral("#红"));
        QVERIFY(editor->completer()->popup()->width() >= 200);
        const QPoint cursorBottom = editor->mapToGlobal(editor->cursorRect().bottomLeft());
        QVERIFY(editor->completer()->popup()->y() > cursorBottom.y() + editor->fontMetrics().height());
    }

    // The popup is as wide as its widest row as the view measures it, also when the widths come
    // from the editor's own cache on the next keystroke; a narrow list keeps the minimum.
    void popupWidthFollowsTheWidestRow()
    {
        auto editor = makeEditor();
        editor->resize(900, 400);
        editor->setProjectGlobals(QStringList{"计数一个非常非常非常非常非常非常长的全局变量名称"});
        QAbstractItemView *popup = editor->completer()->popup();
        for (int round = 0; round < 2; ++round) {
            setMarkedText(editor.get(), "计|");
            editor->updateCompletions();
            QVERIFY(popup->isVisible());
            QCOMPARE(popup->width(),
                     qMax(220, popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width()));
            QVERIFY(popup->width() > 220);
        }
        editor->setProjectGlobals({});
        setMarkedText(editor.get(), "计次|");
        editor->updateCompletions();
        QCOMPARE(popup->width(), 220);
    }

    // While the popup is open it takes Return, Tab and Escape; Backspace edits and refreshes it.
    void popupTakesItsKeys()
    {
        auto editor = makeEditor();
        setMarkedText(editor.get(), "|");
        typeText(editor.get(), QStringLiteral("取文"));
        QVERIFY(editor->completer()->popup()->isVisible());
        QVERIFY(dynamic_cast<CompletionDelegate *>(editor->completer()->popup()->itemDelegate()));
        QTest::keyClick(editor.get(), Qt::Key_Return);
        QCOMPARE(editor->toPlainText(), QStringLiteral("取文"));
        QTest::keyClick(editor.get(), Qt::Key_Backspace);
        QCOMPARE(editor->toPlainText(), QStringLiteral("取"));
        QCOMPARE(editor->completer()->completionPrefix(), QStringLiteral("取"));
        QVERIFY(editor->completer()->popup()->isVisible());
    }

    void committedInputOpensThePopup()
    {
        auto editor = makeEditor();
        setMarkedText(editor.get(), "|");
        QInputMethodEvent preedit(QStringLiteral("qu"), {});
        QCoreApplication::sendEvent(editor.get(), &preedit);
        QTest::qWait(30);
        QVERIFY(!editor->completer()->popup()->isVisible());
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("取文"));
        QCoreApplication::sendEvent(editor.get(), &commit);
        QTRY_VERIFY(editor->completer()->popup()->isVisible());
        QCOMPARE(editor->completer()->completionPrefix(), QStringLiteral("取文"));
    }

    // A user typing slowly in a shown editor: every key opens or refreshes the popup, which takes
    // the focus for a moment. The line being typed stays as typed, the cursor where it was.
    void slowTypingBesideThePopup_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after"); // the cursor's line
        QTest::newRow("indented line") << "函数 文本框1.文本改变() {\n    |\n}"
                                       << "wbk" << "    wbk|";
        QTest::newRow("tab indent") << "函数 文本框1.文本改变() {\n\t|\n}"
                                    << "wbk" << "\twbk|";
        QTest::newRow("between brackets") << "函数 甲() {\n    到小数(|)\n}"
                                          << "wbk" << "    到小数(wbk|)";
        QTest::newRow("abbreviation") << "|" << "dxs" << "dxs|";
    }

    void slowTypingBesideThePopup()
    {
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        QWidget window;
        auto editor = makeEditor();
        editor->setParent(&window);
        editor->resize(600, 300);
        window.resize(600, 300);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        editor->setFocus();
        setMarkedText(editor.get(), before);
        for (const QChar key : keys) {
            // The key goes where the system sends it: to the open popup, which hands it on.
            QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                                : QApplication::focusWidget();
            QVERIFY(target);
            QTest::keyClicks(target, QString(key));
            // The user waits for the list each key opens before typing the next.
            QTRY_VERIFY_WITH_TIMEOUT(editor->completer()->popup()->isVisible(), TestTime::soon());
        }
        const QTextCursor cursor = editor->textCursor();
        QCOMPARE(cursor.block().text().insert(cursor.positionInBlock(), QLatin1Char('|')), after);
    }

    void rowDrawing()
    {
        const QPoint badge(5 + 3, 14); // inside the badge, left of its centred marker
        QCOMPARE(pixel(QStringLiteral("◆ 取文本|qwb"), false, badge), QColor(30, 100, 180));
        QCOMPARE(pixel(QStringLiteral("# #红色"), false, badge), QColor(140, 80, 40));
        QCOMPARE(pixel(QStringLiteral("★ 片段"), false, badge), QColor(80, 80, 80));
        QCOMPARE(pixel(QStringLiteral("x 取文本"), false, badge), QColor(80, 80, 80));
        QCOMPARE(pixel(QStringLiteral("◆ 取文本"), false, QPoint(200, 1)), QColor(37, 37, 38));
        const QColor selectedTop = pixel(QStringLiteral("◆ 取文本"), true, QPoint(200, 0));
        QVERIFY(selectedTop.red() == 0 && qAbs(selectedTop.green() - 90) <= 1 && qAbs(selectedTop.blue() - 160) <= 1);
        // Two characters: no badge, the background shows where its right half would stand.
        QCOMPARE(pixel(QStringLiteral("◆ "), false, QPoint(5 + 20, 14)), QColor(37, 37, 38));

        QStringListModel model({QStringLiteral("a")});
        CompletionDelegate delegate;
        QStyleOptionViewItem option;
        QVERIFY(delegate.sizeHint(option, model.index(0)).height() >= 28);
    }
};

QTEST_MAIN(TestCompletion)
#include "tst_completion.moc"
