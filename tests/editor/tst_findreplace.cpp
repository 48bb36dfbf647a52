// The find and replace dialog on an offscreen editor.
#include "EditorFixture.h"
#include "FindReplaceDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Exercises a find and replace dialog by calling its slots directly and reading back what they
// leave behind: the status label, the editor's selection, the results table and the list of match
// positions. A fixture makes an editor with the given text, attaches it to the dialog and only
// then fills in the find and replace fields, so a test can start searching at once. Searches build
// a match list with a current index, and later steps, row clicks and replacements work on that
// shared state. The tests therefore depend on the order of their calls, and several check when the
// list is dropped or rebuilt.
struct Fixture
{
    std::unique_ptr<CodeEditor> editor;
    // Declared after the editor, so it is destroyed first and the editor it points to is still
    // alive at that moment. Swapping the two members would reverse that.
    FindReplaceDialog dialog{nullptr};

    explicit Fixture(const QString &text, const QString &find = QString(), const QString &replace = QString())
        : editor(makeEditor(text))
    {
        dialog.setEditor(editor.get());
        dialog.m_findEdit->setText(find);
        dialog.m_replaceEdit->setText(replace);
    }

    QString status() const { return dialog.m_statusLabel->text(); }
    QString selected() const { return editor->textCursor().selectedText(); }
    int selectionStart() const { return editor->textCursor().selectionStart(); }
    // Flattens the table to one "line:column text" string per row, so a whole table can be
    // compared in a single check. item() returns null for a cell that was not filled, so each row
    // must have all three columns set.
    QStringList rows() const
    {
        QStringList rows;
        for (int row = 0; row < dialog.m_resultsTable->rowCount(); ++row) {
            rows.append(dialog.m_resultsTable->item(row, 0)->text() + QLatin1Char(':') +
                        dialog.m_resultsTable->item(row, 1)->text() + QLatin1Char(' ') +
                        dialog.m_resultsTable->item(row, 2)->text());
        }
        return rows;
    }
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it supplies the rows for the slot with the same name before the suffix.
class TestFindReplace : public QObject
{
    Q_OBJECT

private slots:
    void freshDialog()
    {
        FindReplaceDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("查找"));
        QCOMPARE(dialog.minimumSize(), QSize(650, 280));
        QCOMPARE(dialog.size(), QSize(750, 350));
        // isHidden() is used because the dialog is not shown here. isVisible() would be false for
        // every child, while isHidden() tells only whether the widget itself was hidden.
        QVERIFY(!dialog.m_replaceEdit->isHidden());
        QVERIFY(!dialog.m_replaceAllButton->isHidden());
        QVERIFY(dialog.m_resultsTable->isHidden());
        QCOMPARE(dialog.m_resultsTable->columnCount(), 3);
        QCOMPARE(dialog.m_replaceAllButton->toolTip(), QStringLiteral("替换所有匹配项（可撤销）"));
        QCOMPARE(dialog.m_findAllButton->text(), QStringLiteral("🔍 查找全部"));
        QVERIFY(dialog.m_statusLabel->text().isEmpty());
        QVERIFY(!dialog.m_caseSensitiveCheck->isChecked());
    }

    // With nothing to find, stepping is silent and leaves the cursor at 5, while listing all asks
    // for input. Replacing all still reports a count, 0, and moves the cursor to the start without
    // touching the text.
    void emptyFindText()
    {
        Fixture f(QStringLiteral("abc\nabc"));
        QTextCursor cursor = f.editor->textCursor();
        cursor.setPosition(5);
        f.editor->setTextCursor(cursor);
        f.dialog.onFindNext();
        f.dialog.onFindPrevious();
        QVERIFY(f.status().isEmpty());
        QCOMPARE(f.editor->textCursor().position(), 5);
        f.dialog.onFindAll();
        QCOMPARE(f.status(), QStringLiteral("⚠️ 请输入查找内容"));
        f.dialog.onReplaceAll();
        QCOMPARE(f.status(), QStringLiteral("✓ 已替换 0 处"));
        QCOMPARE(f.editor->textCursor().position(), 0);
        QCOMPARE(f.editor->toPlainText(), QStringLiteral("abc\nabc"));
    }

    // The matches stand at 0, 6 and 10. Going back from the start of the text wraps to the third,
    // and going on from there wraps to the first; two more steps pass 6 and end at 10. The status
    // counts matches from 1.
    void nextAndPreviousWrap()
    {
        Fixture f(QStringLiteral("foo x foo\nfoo"), QStringLiteral("foo"));
        f.dialog.onFindPrevious();
        QCOMPARE(f.selectionStart(), 10);
        QCOMPARE(f.status(), QStringLiteral("✓ 第 3/3 个匹配"));
        f.dialog.onFindNext();
        QCOMPARE(f.selectionStart(), 0);
        QCOMPARE(f.status(), QStringLiteral("✓ 第 1/3 个匹配"));
        f.dialog.onFindNext();
        f.dialog.onFindNext();
        QCOMPARE(f.selectionStart(), 10);
        // Changing the find text makes the next step search anew, so the three old matches are no
        // longer offered.
        f.dialog.m_findEdit->setText(QStringLiteral("nothing"));
        f.dialog.onFindNext();
        QCOMPARE(f.status(), QStringLiteral("⚠️ 未找到匹配项"));
    }

    void plainMatches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("case-insensitive") << "Foo foo FOO"
                                          << "foo" << false << false << QList<int>{0, 4, 8};
        QTest::newRow("case-sensitive") << "Foo foo FOO"
                                        << "foo" << true << false << QList<int>{4};
        // A match counts as a whole word when no letter touches it. The underscore after the first
        // ab, the dot and the brackets all end a word, giving 0, 5 and 11. The c of abc, the x of
        // xab and the Chinese character before the last ab each rule their match out.
        QTest::newRow("whole word") << "ab_c ab.c (ab) abc xab 文ab"
                                    << "ab" << false << true << QList<int>{0, 5, 11};
        // The search resumes after the end of a match, so aaaa holds aa at 0 and 2 but not at 1.
        QTest::newRow("no overlap") << "aaaa"
                                    << "aa" << false << false << QList<int>{0, 2};
        // Positions count from the start of the document and the line feed takes one, which puts
        // the second line's match at 3.
        QTest::newRow("per line") << "ab\nab"
                                  << "ab" << false << false << QList<int>{0, 3};
    }

    void plainMatches()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, wholeWord);
        QFETCH(QList<int>, positions);
        Fixture f(text, find);
        f.dialog.m_caseSensitiveCheck->setChecked(caseSensitive);
        f.dialog.m_wholeWordCheck->setChecked(wholeWord);
        f.dialog.onFindAll();
        QCOMPARE(f.dialog.matchPositions(), positions);
    }

    // The selection has to take its length from the match and not from the pattern: a+ is two
    // characters long but selects three in the first line and one in the last. The last one is a
    // capital, so regular expressions ignore case too unless the option is set.
    void regexMatchesSelectTheirOwnLength()
    {
        Fixture f(QStringLiteral("caaab\n\nA"), QStringLiteral("a+"));
        f.dialog.m_regexCheck->setChecked(true);
        f.dialog.onFindNext();
        QCOMPARE(f.selected(), QStringLiteral("aaa"));
        f.dialog.onFindNext();
        QCOMPARE(f.selected(), QStringLiteral("A"));
        // This pattern matches without consuming a character. Each line still gives exactly one
        // row, the empty second line included, so empty matches neither get lost nor repeat for
        // ever.
        f.dialog.m_findEdit->setText(QStringLiteral("^"));
        f.dialog.onFindAll();
        QCOMPARE(f.rows(),
                 (QStringList{QStringLiteral("1:1 caaab"), QStringLiteral("2:1 "), QStringLiteral("3:1 A")}));
        f.dialog.m_findEdit->setText(QStringLiteral("\\w+")); // Unicode classes: Chinese is a word
        f.editor->setPlainText(QStringLiteral("变量 x"));
        f.dialog.onFindNext();
        QCOMPARE(f.selected(), QStringLiteral("变量"));
    }

    // A pattern that does not compile gives an error followed by the reason, which is why the
    // status must be longer than the fixed prefix. Listing all shows the table with no rows,
    // unlike a valid search without matches, which hides it. Stepping reports only that nothing
    // was found, and replacing leaves the text alone.
    void invalidRegex()
    {
        Fixture f(QStringLiteral("a(b"), QStringLiteral("("));
        f.dialog.m_regexCheck->setChecked(true);
        f.dialog.onFindAll();
        QVERIFY(f.status().startsWith(QStringLiteral("❌ 正则表达式无效: ")));
        QVERIFY(f.status().size() > QStringLiteral("❌ 正则表达式无效: ").size());
        QVERIFY(!f.dialog.m_resultsTable->isHidden());
        QCOMPARE(f.dialog.m_resultsTable->rowCount(), 0);
        f.dialog.onFindNext();
        QCOMPARE(f.status(), QStringLiteral("⚠️ 未找到匹配项"));
        f.dialog.onReplaceAll();
        QCOMPARE(f.editor->toPlainText(), QStringLiteral("a(b"));
        QVERIFY(f.status().startsWith(QStringLiteral("❌ 正则表达式无效: ")));
    }

    // A pattern with catastrophic backtracking stops at the time budget with a message.
    void slowRegexStopsAtTheBudget()
    {
        // Each line is 28 letters a and then an exclamation mark, so the end anchor fails after
        // every way of splitting the run into ones and twos has been tried. The 400 lines make the
        // cost add up even if a single line is given up early.
        QString text;
        for (int i = 0; i < 400; ++i)
            text += QString(28, QLatin1Char('a')) + QStringLiteral("!\n");
        Fixture f(text, QStringLiteral("(a|aa)+$"));
        f.dialog.m_regexCheck->setChecked(true);
        f.dialog.setRegexTimeBudget(30);
        f.dialog.onFindAll();
        QCOMPARE(
            f.status(),
            QStringLiteral("⚠️ 正则表达式搜索超过 30 毫秒，已停止，请简化表达式"));
        QVERIFY(f.dialog.m_resultsTable->isHidden());
        QVERIFY(f.dialog.matchPositions().isEmpty());
        // Replacing is held to the same budget: a search that was stopped must not change the
        // document.
        f.dialog.onReplaceAll();
        QCOMPARE(f.editor->toPlainText(), text);
    }

    // Checks how a row is cut for display and how the dialog makes room for the table. The long
    // line is 8 spaces, 200 x, the match and 86 y; the other line is 120 characters and ends with
    // the match.
    void resultRows()
    {
        const QString longLine = QString(8, QLatin1Char(' ')) + QString(200, QLatin1Char('x')) +
                                 QStringLiteral("needle") + QString(86, QLatin1Char('y'));
        const QString exact = QString(114, QLatin1Char('z')) + QStringLiteral("needle");
        Fixture f(QStringLiteral("\n") + longLine + QStringLiteral("\n") + exact, QStringLiteral("needle"));
        f.dialog.resize(750, 350);
        f.dialog.onFindAll();
        // The column, 209, counts the leading spaces, but the preview is taken from the trimmed
        // line. There the match starts at 200, and the preview starts 40 characters before it and
        // runs for 100, with dots at both cut ends. The 120 characters of the other line are shown
        // whole.
        const QString trimmed = longLine.trimmed();
        QCOMPARE(f.rows(),
                 (QStringList{QStringLiteral("2:209 ...") + trimmed.mid(160, 100) + QStringLiteral("..."),
                              QStringLiteral("3:115 ") + exact}));
        QCOMPARE(f.status(), QStringLiteral("✓ 找到 2 处匹配"));
        // Showing the table raises the height from 350 to 500 and keeps the width.
        QCOMPARE(f.dialog.size(), QSize(750, 500));
        // A size chosen while the table is open survives the next search, here 460 although that
        // is below 500.
        f.dialog.resize(700, 460);
        f.dialog.onFindAll();
        QCOMPARE(f.dialog.size(), QSize(700, 460));
        QCOMPARE(f.dialog.m_resultsTable->item(0, 0)->textAlignment(), int(Qt::AlignCenter));
        f.dialog.m_findEdit->setText(QStringLiteral("absent"));
        f.dialog.onFindAll();
        QCOMPARE(f.status(), QStringLiteral("⚠️ 未找到匹配项"));
        QVERIFY(f.dialog.m_resultsTable->isHidden());
    }

    // The matches are at 0, 5, 8 and 11, one row each. Clicking a row, in whichever column,
    // selects its match and makes it the current one, so the next step goes to 11 and the one
    // after wraps to 0.
    void rowClicksPositionTheSearch()
    {
        Fixture f(QStringLiteral("ab\nx ab ab\nab"), QStringLiteral("ab"));
        f.dialog.onFindAll();
        f.dialog.onResultItemClicked(2, 1);
        QCOMPARE(f.selectionStart(), 8);
        QCOMPARE(f.selected(), QStringLiteral("ab"));
        f.dialog.onFindNext();
        QCOMPARE(f.selectionStart(), 11);
        f.dialog.onFindNext();
        QCOMPARE(f.selectionStart(), 0);
        // Rows outside the table, past the end or negative, are ignored and the selection stays.
        f.dialog.onResultItemClicked(9, 0);
        f.dialog.onResultItemClicked(-1, 0);
        QCOMPARE(f.selectionStart(), 0);
    }

    // Only the table is limited. The match list keeps all 6000 positions and the status names both
    // numbers, so stepping back can still reach 5999, a match that has no row.
    void findAllRowsAreCapped()
    {
        Fixture f(QString(6000, QLatin1Char('a')), QStringLiteral("a"));
        f.dialog.onFindAll();
        QCOMPARE(f.dialog.m_resultsTable->rowCount(), FindReplaceDialog::maxResultRows);
        QCOMPARE(f.dialog.matchPositions().size(), 6000);
        QCOMPARE(f.status(), QStringLiteral("✓ 找到 6000 处匹配，仅列出前 5000 处"));
        f.dialog.onFindPrevious();
        QCOMPARE(f.selectionStart(), 5999);
    }

    // Replacing first checks that the selection is a match under the options as they stand now,
    // not merely that something is selected.
    void replaceFollowsTheOptions()
    {
        Fixture f(QStringLiteral("Foo foo"), QStringLiteral("foo"), QStringLiteral("bar"));
        f.dialog.onFindNext();
        QCOMPARE(f.selected(), QStringLiteral("Foo"));
        f.dialog.onReplace();
        QCOMPARE(f.editor->toPlainText(), QStringLiteral("bar foo"));
        QCOMPARE(f.status(), QStringLiteral("✓ 已替换"));
        // The search goes on after the replaced text.
        f.dialog.onFindNext();
        QCOMPARE(f.selectionStart(), 4);

        f.dialog.m_caseSensitiveCheck->setChecked(true);
        f.editor->setPlainText(QStringLiteral("Foo"));
        // With case now significant, the selected Foo does not match foo, so the text stays and
        // the status says why.
        f.editor->selectAll();
        f.dialog.onReplace();
        QCOMPARE(f.editor->toPlainText(), QStringLiteral("Foo"));
        QCOMPARE(f.status(), QStringLiteral("⚠️ 选中的内容不是匹配项，未替换"));

        f.dialog.m_regexCheck->setChecked(true);
        // The same selection is accepted once the pattern is a regular expression that covers it,
        // still with case significant.
        f.dialog.m_findEdit->setText(QStringLiteral("F.o"));
        f.editor->selectAll();
        f.dialog.onReplace();
        QCOMPARE(f.editor->toPlainText(), QStringLiteral("bar"));
    }

    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<QString>("options"); // c: case, w: whole word, r: regex
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("count");
        // Inserted text is not searched again: three letters become six and the count stays 3.
        // Searching it again would never end here, because the replacement contains the find text.
        QTest::newRow("grows the text") << "aaa"
                                        << "a"
                                        << "aa"
                                        << ""
                                        << "aaaaaa" << 3;
        QTest::newRow("ignores case") << "a A"
                                      << "a"
                                      << "x"
                                      << ""
                                      << "x x" << 2;
        QTest::newRow("case-sensitive") << "a A"
                                        << "a"
                                        << "x"
                                        << "c"
                                        << "x A" << 1;
        // Without the regex option the dot stands for itself, so abc is left alone; the next row
        // has the same input with the option set and changes both words.
        QTest::newRow("plain dot") << "abc a.c"
                                   << "a.c"
                                   << "x"
                                   << ""
                                   << "abc x" << 1;
        QTest::newRow("regex") << "abc a.c"
                               << "a.c"
                               << "x"
                               << "r"
                               << "x x" << 2;
        QTest::newRow("whole word") << "ab abc ab"
                                    << "ab"
                                    << "x"
                                    << "w"
                                    << "x abc x" << 2;
        // An empty replacement deletes the matches and keeps the line break between them.
        QTest::newRow("several lines") << "甲a\na乙"
                                       << "a"
                                       << ""
                                       << ""
                                       << "甲\n乙" << 2;
    }

    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(QString, options);
        QFETCH(QString, expected);
        QFETCH(int, count);
        Fixture f(text, find, replace);
        f.dialog.m_caseSensitiveCheck->setChecked(options.contains(QLatin1Char('c')));
        f.dialog.m_wholeWordCheck->setChecked(options.contains(QLatin1Char('w')));
        f.dialog.m_regexCheck->setChecked(options.contains(QLatin1Char('r')));
        f.dialog.onReplaceAll();
        QCOMPARE(f.editor->toPlainText(), expected);
        QCOMPARE(f.status(), QStringLiteral("✓ 已替换 %1 处").arg(count));
        // One undo must bring back the whole original text, however many places were replaced, so
        // the replacements have to form a single undo step.
        f.editor->undo();
        QCOMPARE(f.editor->toPlainText(), text);
    }

    // With the table open, replacing all is followed by a new search. No a is left in "b b b", so
    // the status ends as the search's message and not as the replacement count, and the table
    // closes.
    void replaceAllRefreshesTheTable()
    {
        Fixture f(QStringLiteral("a b a"), QStringLiteral("a"), QStringLiteral("b"));
        f.dialog.onFindAll();
        QCOMPARE(f.dialog.m_resultsTable->rowCount(), 2);
        f.dialog.onReplaceAll();
        QCOMPARE(f.status(), QStringLiteral("⚠️ 未找到匹配项"));
        QVERIFY(f.dialog.m_resultsTable->isHidden());
        QVERIFY(f.dialog.matchPositions().isEmpty());
    }

    // The match list is a snapshot: the find text and the document drop it, the options do not.
    void snapshotRules()
    {
        Fixture f(QStringLiteral("ab ab"), QStringLiteral("ab"));
        f.dialog.onFindNext();
        QCOMPARE(f.dialog.matchPositions().size(), 2);
        f.dialog.m_caseSensitiveCheck->setChecked(true);
        QCOMPARE(f.dialog.matchPositions().size(), 2);
        QCOMPARE(f.dialog.currentMatchIndex(), 0);
        // A separate cursor edits the document, so the change does not come through the editor's
        // own cursor. The four inserted characters move the matches to 4 and 7; old positions
        // would select the wrong text.
        QTextCursor(f.editor->document()).insertText(QStringLiteral("xyz "));
        QVERIFY(f.dialog.matchPositions().isEmpty());
        f.dialog.onFindNext();
        QCOMPARE(f.selected(), QStringLiteral("ab"));
        QCOMPARE(f.selectionStart(), 4);
        f.dialog.m_findEdit->setText(QStringLiteral("a"));
        QVERIFY(f.dialog.matchPositions().isEmpty());
        QCOMPARE(f.dialog.currentMatchIndex(), -1);
    }

    // A row clicked in an older table leaves the index past a shorter list.
    void indexPastTheListIsClamped()
    {
        Fixture f(QStringLiteral("ab ab ab"), QStringLiteral("ab"), QStringLiteral("x"));
        f.dialog.onFindAll();
        f.dialog.onResultItemClicked(2, 0);
        f.dialog.onReplace();
        // Blocking the signals hides the new find text from the dialog, which would otherwise drop
        // its list as in the previous test.
        f.dialog.m_findEdit->blockSignals(true);
        f.dialog.m_findEdit->setText(QStringLiteral("x"));
        f.dialog.m_findEdit->blockSignals(false);
        f.dialog.onResultItemClicked(2, 0);
        f.dialog.onReplace(); // the selection is no match now: the list shrinks to one, the index stays 2
        // The text is now "ab ab x" with a single match. One step back from index 2 would be 1,
        // which is outside that list, so the index has to be brought to 0.
        f.dialog.onFindPrevious();
        QCOMPARE(f.dialog.currentMatchIndex(), 0);
        QCOMPARE(f.selected(), QStringLiteral("x"));
    }

    // Deleting the editor must clear the dialog's pointer to it, and each slot must then do
    // nothing harmful. Listing all gives the same prompt as for an empty find field, although the
    // field is filled here.
    void closedEditorIsForgotten()
    {
        Fixture f(QStringLiteral("ab"), QStringLiteral("ab"));
        f.dialog.onFindNext();
        f.editor.reset();
        QVERIFY(f.dialog.editor() == nullptr);
        f.dialog.onFindNext();
        f.dialog.onFindPrevious();
        f.dialog.onReplace();
        f.dialog.onReplaceAll();
        f.dialog.onResultItemClicked(0, 0);
        f.dialog.onFindAll();
        QCOMPARE(f.status(), QStringLiteral("⚠️ 请输入查找内容"));
    }

    // The keys act only in an active window, hence the wait before the first one. F3 goes to the
    // first match, Shift+F3 wraps back from it to the second, and Escape hides the dialog.
    void keyboardShortcuts()
    {
        Fixture f(QStringLiteral("ab ab"), QStringLiteral("ab"));
        f.dialog.show();
        f.dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.dialog));
        QTest::keyClick(&f.dialog, Qt::Key_F3);
        QCOMPARE(f.dialog.currentMatchIndex(), 0);
        QTest::keyClick(&f.dialog, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(f.dialog.currentMatchIndex(), 1);
        QTest::keyClick(&f.dialog, Qt::Key_Escape);
        QVERIFY(f.dialog.isHidden());
    }
};

// Expands to a main function that creates a QApplication, which widgets need, and runs the slots.
// The .moc file is included after it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestFindReplace)
#include "tst_findreplace.moc"
