// The code editor widget offscreen: appearance, gutter, marks, marking, comments, the command at
// the cursor, and the line normaliser as the editor runs it.
#include "AutoCompleter.h"
#include "EditorFixture.h"
#include "LineNumberArea.h"
#include "SyntaxHighlighter.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

namespace {

// Puts the cursor where "|" stands in the text and removes the marker.
void setTextWithCursor(CodeEditor *editor, QString text)
{
    // The text must hold a marker: without one, indexOf() gives -1 and both the removal and the
    // cursor position go wrong. The index found before the removal is also the document position
    // afterwards, because a line break counts as one character in the string and in the document.
    // "a(b)|c" gives 4, between ")" and "c".
    const int at = text.indexOf(QLatin1Char('|'));
    text.remove(at, 1);
    editor->setPlainText(text);
    // textCursor() hands out a copy, so moving it changes nothing in the editor until
    // setTextCursor() puts it back.
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(at);
    editor->setTextCursor(cursor);
}

void moveToLine(CodeEditor *editor, int block)
{
    editor->setTextCursor(QTextCursor(editor->document()->findBlockByNumber(block)));
}

// Takes a block number from 0. A number outside the document yields an invalid block, whose text
// is empty, so a wrong index shows up as an empty string and not as a crash.
QString lineText(CodeEditor *editor, int block)
{
    return editor->document()->findBlockByNumber(block).text();
}

// Reaches the editor's block geometry, which QPlainTextEdit keeps for its subclasses.
struct GeometryProbe : CodeEditor
{
    using CodeEditor::blockBoundingGeometry;
    using CodeEditor::blockBoundingRect;
    using CodeEditor::contentOffset;
};

int rowHeight(CodeEditor *editor, int block)
{
    // Naming the protected function through the probe satisfies the access check, yet the
    // pointer's type belongs to the base class that declares the function. It can therefore be
    // applied to a plain CodeEditor without a cast, and no GeometryProbe object is ever created.
    const auto boundingRect = &GeometryProbe::blockBoundingRect;
    return qRound((editor->*boundingRect)(editor->document()->findBlockByNumber(block)).height());
}

// Gives the y coordinate of the middle of a row. The block's geometry is in document coordinates,
// and contentOffset() moves it into the viewport, so the result follows scrolling. The tests use
// it inside the gutter as well, which relies on gutter and viewport sharing their top edge. A row
// at top 4 with height 19 gives 4 + 9 = 13.
int rowCentre(CodeEditor *editor, int block)
{
    const auto geometry = &GeometryProbe::blockBoundingGeometry;
    const auto offset = &GeometryProbe::contentOffset;
    const QTextBlock textBlock = editor->document()->findBlockByNumber(block);
    const QRectF rect = (editor->*geometry)(textBlock).translated((editor->*offset)());
    return qRound(rect.top()) + rowHeight(editor, block) / 2;
}

// A window holding the editor and a line edit to take the focus away.
struct FocusWindow
{
    // Must stay the first member: the line edit takes the window's address in its initialiser, and
    // members are destroyed in reverse order, so the window outlives the editor.
    QWidget window;
    std::unique_ptr<CodeEditor> editor = makeEditor();
    // Owned by the window as its child, which is why a plain pointer is enough.
    QLineEdit *other = new QLineEdit(&window);

    FocusWindow()
    {
        // Adding the editor to this layout makes the window its parent, although the unique_ptr
        // goes on owning it.
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(editor.get());
        layout->addWidget(other);
        window.show();
        // This only asks for activation, which arrives later through the event loop. A test that
        // needs the focus has to wait with qWaitForWindowActive() first.
        window.activateWindow();
    }
    // Ends the parent link that the layout created, so the unique_ptr is the editor's sole owner
    // by the time the members are destroyed.
    ~FocusWindow() { editor->setParent(nullptr); }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the test named before the suffix. The class has no data members: the tests build their own
// editors through makeEditor(), so none depends on the text, marks or cursor another one left
// behind. Most call the editor directly and then compare its text, its marks, its extra selections
// or the signals caught by a spy.
class TestCodeEditor : public QObject
{
    Q_OBJECT

private slots:
    void newEditorDefaults()
    {
        auto editor = makeEditor();
        QCOMPARE(editor->font().family(), QStringLiteral("Consolas"));
        QCOMPARE(editor->font().pointSize(), 12);
        QCOMPARE(editor->fontSize(), 12);
        // A tab is as wide as four blanks in the current font, so the expected value is measured
        // and not written as a pixel count. It has to be recomputed whenever the font changes, as
        // fileAndViewOperations() checks after zooming.
        QCOMPARE(editor->tabStopDistance(),
                 QFontMetricsF(editor->font()).horizontalAdvance(QLatin1Char(' ')) * 4);
        QCOMPARE(editor->palette().color(QPalette::Base), QColor(30, 30, 30));
        QCOMPARE(editor->palette().color(QPalette::Text), QColor(212, 212, 212));
        QCOMPARE(editor->colors().gutterBackground, QColor(45, 45, 45));
        QCOMPARE(editor->colors().currentLineExtra, QColor(40, 40, 40));
        QVERIFY(editor->highlighter()->document() == editor->document());
        // Being a child of the editor, the completer is deleted together with it.
        QVERIFY(editor->autoCompleter()->parent() == editor.get());
        QVERIFY(!editor->autoCompleter()->commandNames().isEmpty());
    }

    // The width is 20 pixels plus one "9" for each digit of the line count, so it changes only
    // when the count gains or loses a digit: 1 and 9 lines need one digit, 10 lines two, 100 lines
    // three.
    void gutterWidthFollowsTheLineCount()
    {
        auto editor = makeEditor();
        editor->resize(400, 300);
        const int nine = editor->fontMetrics().horizontalAdvance(QLatin1Char('9'));
        QCOMPARE(editor->lineNumberAreaWidth(), nine + 20);
        editor->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9"));
        QCOMPARE(editor->lineNumberAreaWidth(), nine + 20);
        editor->appendPlainText(QStringLiteral("10"));
        QCOMPARE(editor->lineNumberAreaWidth(), 2 * nine + 20);
        // The text area has to start where the gutter ends, so the viewport's left margin must
        // grow along with the gutter or the numbers would cover the text.
        QCOMPARE(editor->viewport()->geometry().left(), editor->contentsRect().left() + 2 * nine + 20);
        // 99 line breaks separate 100 lines, the smallest count with three digits.
        editor->setPlainText(QString(99, QLatin1Char('\n')));
        QCOMPARE(editor->lineNumberAreaWidth(), 3 * nine + 20);
        QCOMPARE(editor->lineNumberArea()->sizeHint(), QSize(3 * nine + 20, 0));
    }

    // The cursor's row is blue, a marked row red over its breakpoint, a breakpoint elsewhere a dot.
    void gutterPaintsRowsAndDots()
    {
        auto editor = makeEditor(QStringLiteral("a\nb\nc\nd\ne"));
        editor->resize(400, 300);
        // A hidden widget gets its resize event only when it is shown, and the row geometry read
        // below depends on it.
        editor->show();
        editor->setErrorLines({3});
        editor->setBreakpoints({2, 3});
        const QImage image = editor->lineNumberArea()->grab().toImage();
        // A column near the right edge, well away from the dots, which are centred on x = 8.
        // Pixels are read in device coordinates, so these positions presume a device pixel ratio
        // of 1.
        const int right = editor->lineNumberArea()->width() - 2;
        QCOMPARE(QColor(image.pixel(right, rowCentre(editor.get(), 0))), QColor(20, 92, 170));
        QCOMPARE(QColor(image.pixel(right, rowCentre(editor.get(), 2))), QColor(170, 35, 35));
        // At the dot's own centre the row colour still shows, so no dot is painted over a marked
        // row.
        QCOMPARE(QColor(image.pixel(8, rowCentre(editor.get(), 2))), QColor(170, 35, 35));
        QCOMPARE(QColor(image.pixel(right, rowCentre(editor.get(), 3))), QColor(45, 45, 45));

        const int height = rowHeight(editor.get(), 1);
        // The dot's diameter is bounded by the row height and by 14 pixels. A row of 19 gives 14 /
        // 2 - 1 = 6, a row of 11 gives 11 / 2 - 1 = 4. The samples lie two pixels inside and two
        // pixels outside that radius, which keeps them off the smoothed edge.
        const int radius = qMin(height, 14) / 2 - 1;
        const int y = rowCentre(editor.get(), 1);
        // Below the inner highlight the dot is its plain red; just outside it the gutter shows.
        QCOMPARE(QColor(image.pixel(8, y + radius - 2)), QColor(220, 50, 47));
        QCOMPARE(QColor(image.pixel(8, y + radius + 2)), QColor(45, 45, 45));
        QCOMPARE(QColor(image.pixel(8 + radius + 2, y)), QColor(45, 45, 45));
    }

    void breakpointsToggleByCommandAndClick()
    {
        auto editor = makeEditor(QStringLiteral("a\nb\nc"));
        editor->resize(400, 300);
        editor->show();
        QSignalSpy toggled(editor.get(), &CodeEditor::breakpointToggled);
        editor->toggleBreakpoint(2);
        editor->toggleBreakpoint(2);
        QCOMPARE(toggled.size(), 2);
        QCOMPARE(toggled.at(0), QVariantList({2, true}));
        QCOMPARE(toggled.at(1), QVariantList({2, false}));
        QVERIFY(editor->breakpoints().isEmpty());

        moveToLine(editor.get(), 1);
        editor->toggleBreakpoint();
        QCOMPARE(editor->breakpoints(), QList<int>{2});

        LineNumberArea *gutter = editor->lineNumberArea();
        QTest::mouseClick(gutter, Qt::RightButton, {}, QPoint(5, rowCentre(editor.get(), 0)));
        // The right button must leave the breakpoints as they are.
        QCOMPARE(editor->breakpoints(), QList<int>{2});
        QTest::mouseClick(gutter, Qt::LeftButton, {}, QPoint(5, rowCentre(editor.get(), 0)));
        // The list keeps the order in which breakpoints were set and is not sorted, so code that
        // needs line order has to sort it.
        QCOMPARE(editor->breakpoints(), (QList<int>{2, 1}));
        // Below the last line the click belongs to the last line.
        QTest::mouseClick(gutter, Qt::LeftButton, {}, QPoint(5, gutter->height() - 5));
        QCOMPARE(editor->breakpoints(), (QList<int>{2, 1, 3}));

        // Marks are plain numbers: an inserted line above leaves them where they were.
        QTextCursor(editor->document()).insertText(QStringLiteral("new\n"));
        QCOMPARE(editor->breakpoints(), (QList<int>{2, 1, 3}));
        moveToLine(editor.get(), 0);
        editor->toggleBookmark();
        editor->toggleBookmark();
        moveToLine(editor.get(), 3);
        editor->toggleBookmark();
        QCOMPARE(editor->bookmarks(), QList<int>{4});
    }

    void fileAndViewOperations()
    {
        auto editor = makeEditor(QStringLiteral("a\nb\nc"));
        QSignalSpy modified(editor.get(), &CodeEditor::modificationChanged);
        editor->markSaved();
        // Saving an unchanged document still reports its state, so a listener hears from every
        // save here and not just from a real change.
        QCOMPARE(modified.size(), 1);
        QTextCursor(editor->document()).insertText(QStringLiteral("x"));
        editor->markSaved();
        // The insertion and the second save add three signals between them, though the state
        // changes only twice, to true and back to false. Listeners must accept the same value more
        // than once; only the last one, false, is the state that counts.
        QCOMPARE(modified.size(), 4);
        QCOMPARE(modified.last().first().toBool(), false);

        QSignalSpy path(editor.get(), &CodeEditor::filePathChanged);
        // Fills the record of normalised lines so that there is something to clear. The record
        // belongs to the file shown, and a new path must empty it.
        editor->normalizeLine(0);
        QVERIFY(!editor->normalizedLines().isEmpty());
        editor->setFilePath(QStringLiteral("/p/main.nc"));
        QCOMPARE(path.size(), 1);
        QVERIFY(editor->normalizedLines().isEmpty());

        editor->gotoLine(2);
        QCOMPARE(editor->textCursor().blockNumber(), 1);
        editor->gotoLine(0);
        editor->gotoLine(4);
        QCOMPARE(editor->textCursor().blockNumber(), 1);

        editor->setFontSize(20);
        QCOMPARE(editor->fontSize(), 20);
        // A size of 0 is refused and the previous 20 remains, in fontSize() as well as in the font
        // itself.
        editor->setFontSize(0);
        QCOMPARE(editor->fontSize(), 20);
        QCOMPARE(editor->font().pointSize(), 20);
        QCOMPARE(editor->tabStopDistance(),
                 QFontMetricsF(editor->font()).horizontalAdvance(QLatin1Char(' ')) * 4);
    }

    void controlWheelZooms()
    {
        auto editor = makeEditor();
        const auto wheel = [&](QPoint delta, Qt::KeyboardModifiers modifiers) {
            QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), delta, Qt::NoButton, modifiers,
                              Qt::NoScrollPhase, false);
            // The event goes to the viewport, where a scroll area receives its wheel input.
            // sendEvent() returns only after delivery, so an event on the stack is fine.
            QCoreApplication::sendEvent(editor->viewport(), &event);
        };
        // An angle delta of 120 is one notch of an ordinary wheel, and one notch changes the size
        // by one point: 12 becomes 13.
        wheel(QPoint(0, 120), Qt::ControlModifier);
        QCOMPARE(editor->fontSize(), 13);
        wheel(QPoint(120, 0), Qt::ControlModifier); // a horizontal step counts as down
        QCOMPARE(editor->fontSize(), 12);
        wheel(QPoint(0, -120), Qt::NoModifier);
        QCOMPARE(editor->fontSize(), 12);
        // One point is the lower end: a further step down would ask for 0, which setFontSize()
        // refuses.
        editor->setFontSize(1);
        wheel(QPoint(0, -120), Qt::ControlModifier);
        QCOMPARE(editor->fontSize(), 1);
    }

    // Commenting puts "// " at column 0, before any indentation; uncommenting takes away the "//"
    // and at most one blank after it, wherever the "//" stands after the indentation. The expected
    // texts therefore differ in blanks alone in several rows.
    void toggleComment_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart"); // -1: no selection, the cursor at selectionEnd
        QTest::addColumn<int>("selectionEnd");
        QTest::addColumn<QString>("expected");
        const QString six = QStringLiteral("l1\nl2\nl3\nl4\nl5\nl6");
        QTest::newRow("line at column 0") << "    a" << -1 << 2 << "//     a";
        QTest::newRow("uncomment keeps indentation") << "    // a" << -1 << 0 << "    a";
        QTest::newRow("no blank after //") << "//a" << -1 << 0 << "a";
        QTest::newRow("one of two blanks stays") << "//  a" << -1 << 0 << " a";
        QTest::newRow("lines 2 to column 0 of 5") << six << 3 << 12 << "l1\n// l2\n// l3\n// l4\nl5\nl6";
        // A single line without a comment decides for the whole selection: every line gets a
        // marker, even one that has it already. Toggling again can then give back exactly the
        // former text.
        QTest::newRow("partly comments") << "// a\nb" << 0 << 6 << "// // a\n// b";
        QTest::newRow("all comments") << "// a\n  //b" << 0 << 9 << "a\n  b";
    }

    void toggleComment()
    {
        QFETCH(QString, text);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionEnd);
        QFETCH(QString, expected);
        auto editor = makeEditor(text);
        QTextCursor cursor = editor->textCursor();
        // The anchor goes down first and the second call drags the position away from it. With -1
        // as start there is no selection, and the cursor simply stands at selectionEnd.
        cursor.setPosition(selectionStart < 0 ? selectionEnd : selectionStart);
        if (selectionStart >= 0)
            cursor.setPosition(selectionEnd, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        editor->toggleComment();
        QCOMPARE(editor->toPlainText(), expected);
        // One undo must bring back the whole text, so a toggle over several lines has to be
        // grouped into a single edit block.
        editor->undo();
        QCOMPARE(editor->toPlainText(), text);
    }

    void commentSelectionCoversWholeLines()
    {
        auto editor = makeEditor(QStringLiteral("l1\nl2\nl3\nl4\nl5"));
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(4);
        cursor.setPosition(12, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        editor->toggleComment();
        // selectedText() separates lines with U+2029 and not with "\n".
        QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("// l2\u2029// l3\u2029// l4"));
    }

    // The expected name is that of the innermost call still open at the cursor. The object before
    // a dot is replaced by its type, so 按钮1 becomes 按钮 and the variable 计数 becomes 整数. Parentheses
    // inside strings do not count, and a nested call that is already closed is passed over.
    void commandNameAtCursor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("member call of a component") << "按钮1.置标题(\"a(b\", |x)"
                                                    << "按钮.置标题";
        QTest::newRow("name before its parenthesis") << "输|出 (1)"
                                                     << "输出";
        QTest::newRow("inside the arguments") << "a = 取文本长度(\"(\", |"
                                              << "取文本长度";
        QTest::newRow("nested call closed") << "输出(到文本(1), |)"
                                            << "输出";
        // The full-width parenthesis opens a call as the plain one does, unlike in the bracket
        // marking, where it is no bracket at all.
        QTest::newRow("full-width parenthesis") << "输出（|"
                                                << "输出";
        QTest::newRow("declared variable") << "整数 计数 = 1\n计数.到文本(|)"
                                           << "整数.到文本";
        QTest::newRow("plain word") << "abc|"
                                    << "abc";
        QTest::newRow("nothing") << "   |"
                                 << "";
    }

    void commandNameAtCursor()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        auto editor = makeEditor();
        setTextWithCursor(editor.get(), text);
        // Retries while the event loop runs, so a name that depends on work done later, such as
        // picking up a declaration, has time to become right.
        QTRY_COMPARE(editor->commandNameAtCursor(), expected);
    }

    // The type is returned without the number after it, and where two types fit, the longer one
    // wins: 主窗口 must not come back as the 窗口 it contains. A name that matches no type gives an
    // empty string.
    void componentTypeForName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("longest first") << "多行文本框2"
                                       << "多行文本框";
        QTest::newRow("window") << "窗口1"
                                << "窗口";
        QTest::newRow("main window") << "主窗口"
                                     << "主窗口";
        QTest::newRow("no type") << "列表"
                                 << "";
        QTest::newRow("English") << "button1"
                                 << "";
    }

    void componentTypeForName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // The leading "::" is needed because this slot has the same name as the free function and
        // would hide it.
        QCOMPARE(::componentTypeForName(name), expected);
    }

    // The first number is the bracket at the cursor, the second its partner. The character before
    // the cursor is tried first, then the one after it: in "a(b)|c" that is the ")" at 3, in
    // "a|[x]" the "[" at 1 because "a" is no bracket.
    void currentLineAndBrackets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<QColor>("color");
        QTest::newRow("after the closing bracket") << "a(b)|c" << QList<int>{3, 1} << QColor(255, 215, 0);
        QTest::newRow("between an empty pair") << "(|)" << QList<int>{0, 1} << QColor(255, 215, 0);
        QTest::newRow("before an opening bracket") << "a|[x]" << QList<int>{1, 3} << QColor(255, 215, 0);
        // The ")" at 5 pairs with the "(" at 3 inside the quotes and not with the call's own at 1,
        // since the search counts characters and knows nothing of strings.
        QTest::newRow("strings are not skipped") << "f(\"(\")|" << QList<int>{5, 3} << QColor(255, 215, 0);
        // Going back from 6, the "}" at 4 raises the depth and the "{" at 2 lowers it again, so
        // the search passes the inner pair and ends at 0.
        QTest::newRow("nested") << "{a{b}c}|" << QList<int>{6, 0} << QColor(255, 215, 0);
        QTest::newRow("start of the text") << "|(x)" << QList<int>{} << QColor();
        // A bracket without a partner is still marked, alone and in red, so the list holds one
        // position.
        QTest::newRow("no partner") << "((|" << QList<int>{1} << QColor(255, 80, 80);
        QTest::newRow("full width") << "（|）" << QList<int>{} << QColor();
    }

    void currentLineAndBrackets()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, marked);
        QFETCH(QColor, color);
        auto editor = makeEditor();
        setTextWithCursor(editor.get(), text);
        const QList<QTextEdit::ExtraSelection> selections = editor->extraSelections();
        QVERIFY(!selections.isEmpty());
        QVERIFY(selections.first().format.property(QTextFormat::FullWidthSelection).toBool());
        QCOMPARE(selections.first().format.background().color(), QColor(40, 40, 40));
        // The current line always comes first in these rows and the brackets follow it, hence one
        // more selection than brackets and the index i + 1 below. An unexpected extra mark fails
        // here.
        QCOMPARE(selections.size(), marked.size() + 1);
        for (int i = 0; i < marked.size(); ++i) {
            const QTextEdit::ExtraSelection &bracket = selections.at(i + 1);
            QCOMPARE(bracket.cursor.selectionStart(), marked.at(i));
            QCOMPARE(bracket.cursor.selectionEnd(), marked.at(i) + 1);
            QCOMPARE(bracket.format.background().color(), color);
            QCOMPARE(bracket.format.foreground().color(), QColor(0, 0, 0));
            QCOMPARE(bracket.format.fontWeight(), int(QFont::Bold));
        }
    }

    void noCurrentLineWithSelectionOrReadOnly()
    {
        auto editor = makeEditor(QStringLiteral("abc def"));
        editor->setReadOnly(true);
        // Asks for the highlight outright, to show that read-only mode suppresses it even then and
        // not merely when the cursor moves.
        editor->highlightCurrentLine();
        QVERIFY(editor->extraSelections().isEmpty());
        editor->setReadOnly(false);
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        // The list need not be empty here, because the selected "ab" may be marked as a word. Only
        // the full-width row must be gone.
        for (const QTextEdit::ExtraSelection &selection : editor->extraSelections())
            QVERIFY(!selection.format.property(QTextFormat::FullWidthSelection).toBool());
    }

    // In the text used below, the first line covers positions 0 to 12 and the second starts at 14.
    // Case is ignored and parts of words count, so "ab" is found at 0, 3, 7 and 14. A selection
    // with a blank or a line break in it is no word and marks nothing.
    void selectedWordOccurrences_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QList<int>>("occurrences");
        // "ab AB xaby 数据" / "ab 数据a b"
        QTest::newRow("ab, also AB and inside a word") << 0 << 2 << QList<int>{0, 3, 7, 14};
        QTest::newRow("Chinese word") << 11 << 13 << QList<int>{11, 17};
        QTest::newRow("inner blank") << 19 << 22 << QList<int>{};
        QTest::newRow("across lines") << 11 << 16 << QList<int>{};
    }

    void selectedWordOccurrences()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QList<int>, occurrences);
        auto editor = makeEditor(QStringLiteral("ab AB xaby 数据\nab 数据a b"));
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        QList<int> found;
        for (const QTextEdit::ExtraSelection &selection : editor->extraSelections()) {
            // Every selection is collected, whatever its kind, so the comparison at the end also
            // proves that no current-line mark is among them.
            found.append(selection.cursor.selectionStart());
            // The user's own selection is marked as well, in blue, so that it stands out from the
            // other occurrences in their duller colour.
            const bool itself =
                selection.cursor.selectionStart() == start && selection.cursor.selectionEnd() == end;
            QCOMPARE(selection.format.background().color(),
                     itself ? QColor(75, 125, 175, 180) : QColor(70, 70, 40, 150));
        }
        QCOMPARE(found, occurrences);
    }

    // In a long file only the lines on screen and a margin around them are marked; scrolling
    // marks the lines that come into view.
    void wordMarksFollowTheView()
    {
        QStringList lines;
        // Every line contains the word, so the marked blocks show exactly which range was
        // searched.
        for (int i = 0; i < 2000; ++i)
            lines << QStringLiteral("ab");
        auto editor = makeEditor(lines.join(QLatin1Char('\n')));
        editor->resize(400, 300);
        editor->show();
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        // Reads the selections anew on each call, because they are replaced after scrolling.
        const auto markedBlocks = [&] {
            QList<int> blocks;
            for (const QTextEdit::ExtraSelection &selection : editor->extraSelections())
                blocks.append(selection.cursor.blockNumber());
            return blocks;
        };
        QVERIFY(markedBlocks().contains(0));
        // A view 300 pixels high shows far fewer than 200 lines, so this many marks prove the
        // margin around it; the absence of the last line proves that the margin has an end.
        QVERIFY(markedBlocks().size() > 200);
        QVERIFY(!markedBlocks().contains(1999));
        editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum());
        QVERIFY(markedBlocks().contains(1999));
        QVERIFY(!markedBlocks().contains(0));
    }

    void longWordIsNotMarked()
    {
        // The limit is 100 characters, tested on both sides. The first line fills positions 0 to
        // 100 with its break at 101, so the second runs from 102 to 202 and is just short enough.
        auto editor = makeEditor(QString(101, QLatin1Char('a')) + QStringLiteral("\n") +
                                 QString(100, QLatin1Char('b')));
        editor->selectAll();
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(101, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        QVERIFY(editor->selectedWord().isEmpty());
        cursor.setPosition(102);
        cursor.setPosition(202, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        QCOMPARE(editor->selectedWord().size(), 100);
    }

    void errorLinesAndTheirClearing()
    {
        auto editor = makeEditor(QStringLiteral("a\nb\nc"));
        editor->setErrorLines({2, 9, 0});
        editor->highlightCurrentLine();
        int errorRows = 0;
        for (const QTextEdit::ExtraSelection &selection : editor->extraSelections()) {
            if (selection.format.background().color() == QColor(100, 30, 30)) {
                ++errorRows;
                QCOMPARE(selection.cursor.blockNumber(), 1);
            }
        }
        QCOMPARE(errorRows, 1);
        moveToLine(editor.get(), 2);
        editor->insertPlainText(QStringLiteral("x"));
        QCOMPARE(editor->errorLines(), (QSet<int>{2, 9, 0}));
        moveToLine(editor.get(), 1);
        editor->insertPlainText(QStringLiteral("x"));
        QCOMPARE(editor->errorLines(), (QSet<int>{9, 0}));
    }

    void contextMenuEntries()
    {
        auto editor = makeEditor(QStringLiteral("整数 a = 1"));
        QSignalSpy find(editor.get(), &CodeEditor::findRequested);
        QSignalSpy replace(editor.get(), &CodeEditor::replaceRequested);
        // The caller owns the menu, so it is held in a unique_ptr.
        std::unique_ptr<QMenu> menu(editor->createContextMenu());
        QStringList texts;
        QMap<QString, QAction *> actions;
        for (QAction *action : menu->actions()) {
            // Separators become "-", which lets a single comparison check order, labels and
            // grouping.
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            actions.insert(action->text(), action);
        }
        QCOMPARE(
            texts.join(QLatin1Char(' ')),
            QStringLiteral("撤销(&U) 重做(&R) - 剪切(&T) 复制(&C) 粘贴(&P) 删除(&D) - 全选(&A) - 查找(&F)... "
                           "替换(&H)... - 单行注释(&/) 多行注释(&B) - 切换书签(&M)"));
        // The menu reflects the editor at the moment of its creation: there is nothing to undo yet
        // and nothing selected to cut.
        QVERIFY(!actions.value(QStringLiteral("撤销(&U)"))->isEnabled());
        QVERIFY(!actions.value(QStringLiteral("剪切(&T)"))->isEnabled());
        QVERIFY(actions.value(QStringLiteral("全选(&A)"))->isEnabled());
        QCOMPARE(actions.value(QStringLiteral("单行注释(&/)"))->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+/")));
        QCOMPARE(actions.value(QStringLiteral("切换书签(&M)"))->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+F2")));
        actions.value(QStringLiteral("查找(&F)..."))->trigger();
        actions.value(QStringLiteral("替换(&H)..."))->trigger();
        // Works without a selection too and then comments the cursor's line, which the expected
        // text below shows.
        actions.value(QStringLiteral("多行注释(&B)"))->trigger();
        actions.value(QStringLiteral("切换书签(&M)"))->trigger();
        QCOMPARE(find.size(), 1);
        QCOMPARE(replace.size(), 1);
        QCOMPARE(editor->toPlainText(), QStringLiteral("// 整数 a = 1"));
        QCOMPARE(editor->bookmarks(), QList<int>{1});

        // A new menu is needed to see the changed state: the comment has given the document an
        // undo step, so the entry is now enabled.
        std::unique_ptr<QMenu> later(editor->createContextMenu());
        for (QAction *action : later->actions()) {
            if (action->text() == QStringLiteral("撤销(&U)"))
                QVERIFY(action->isEnabled());
        }
    }

    // Leaving a line checks it at once and normalises it a moment later; the first move and
    // moves within a line do neither.
    void leavingALine()
    {
        auto editor = makeEditor(QStringLiteral("a\nb\n整数 如果=1\nd\ne"));
        QStringList warnings;
        editor->setWarningPresenter(
            [&](const QString &title, const QString &text) { warnings << title << text; });
        QSignalSpy position(editor.get(), &CodeEditor::cursorPositionInfo);
        QSignalSpy command(editor.get(), &CodeEditor::commandAtCursor);
        moveToLine(editor.get(), 2);
        editor->moveCursor(QTextCursor::EndOfBlock);
        QVERIFY(warnings.isEmpty());
        // Both numbers count from 1: the line has seven characters, so the cursor behind the last
        // one is in column 8.
        QCOMPARE(position.last(), QVariantList({3, 8}));
        QCOMPARE(command.size(), position.size());
        moveToLine(editor.get(), 4);
        // The warning is there as soon as the cursor has moved, while the text is still as typed;
        // the spaces arrive later through the event loop, which is why the next check retries.
        // Each warning adds two strings, title and text.
        QCOMPARE(warnings, (QStringList{QStringLiteral("变量名无效"),
                                        QStringLiteral("“如果” 是关键字，不可以作为变量名使用。")}));
        QCOMPARE(lineText(editor.get(), 2), QStringLiteral("整数 如果=1"));
        QTRY_COMPARE(lineText(editor.get(), 2), QStringLiteral("整数 如果 = 1"));

        moveToLine(editor.get(), 2);
        moveToLine(editor.get(), 0);
        // Normalising has changed the spacing of the line since, and it still counts as the same
        // warning.
        QCOMPARE(warnings.size(), 2); // the same warning on the same line shows once
        editor->document()->findBlockByNumber(3);
        // 如果2 merely begins with a keyword and is a valid name, so leaving this line adds nothing.
        QTextCursor(editor->document()->findBlockByNumber(3)).insertText(QStringLiteral("整数 如果2 = 1 "));
        moveToLine(editor.get(), 3);
        moveToLine(editor.get(), 4);
        QCOMPARE(warnings.size(), 2);
        // A different keyword on another line is a new warning, which takes the list from two
        // strings to four.
        QTextCursor(editor->document()->findBlockByNumber(1)).insertText(QStringLiteral("整数 否则 = 1 "));
        moveToLine(editor.get(), 1);
        moveToLine(editor.get(), 4);
        QCOMPARE(warnings.size(), 4);
        QVERIFY(warnings.last().contains(QStringLiteral("“否则”")));
    }

    void normalisedLineIsOneUndoStep()
    {
        auto editor = makeEditor(QStringLiteral("如果 (a != b) {\n}"));
        // Clears the flag first, so that a later "modified" can only come from the normaliser.
        editor->document()->setModified(false);
        editor->normalizeLine(0);
        QCOMPARE(lineText(editor.get(), 0), QStringLiteral("如果 (a ≠ b) {"));
        QVERIFY(editor->document()->isModified());
        // The record stores the text after normalising, under the block number from 0.
        QCOMPARE(editor->normalizedLines().value(0), QStringLiteral("如果 (a ≠ b) {"));
        editor->undo();
        QCOMPARE(lineText(editor.get(), 0), QStringLiteral("如果 (a != b) {"));
    }

    // A line already in canonical form is not rewritten: the document stays unmodified and the
    // redo history survives.
    void canonicalLineIsLeftAlone()
    {
        auto editor = makeEditor(QStringLiteral("如果 (a) {\n输出 (1)\n}"));
        // An insertion followed by undo leaves one redo step. Any new edit would discard it, so
        // its survival proves that nothing was written, not even the same text again. The
        // unindented line in the braces also counts as canonical.
        QTextCursor(editor->document()->lastBlock()).insertText(QStringLiteral("x"));
        editor->undo();
        editor->document()->setModified(false);
        QVERIFY(editor->document()->isRedoAvailable());
        editor->normalizeAllLines();
        QVERIFY(!editor->document()->isModified());
        QVERIFY(editor->document()->isRedoAvailable());
    }

    void commentAndRawStringLinesAreText()
    {
        // Whether a line is code depends on the lines above it: x=1 lies in a block comment and
        // a!=b in a raw string, so both stay as typed, and only the last line gets its spaces.
        auto editor = makeEditor(QStringLiteral("/*\nx=1\n*/\n文本 t = R\"(\na!=b\n)\"\ny=2"));
        editor->normalizeAllLines();
        QCOMPARE(editor->toPlainText(), QStringLiteral("/*\nx=1\n*/\n文本 t = R\"(\na!=b\n)\"\ny = 2"));
    }

    // Initials expand to the one name they stand for, unless the word is declared or known.
    void typedInitialsExpand()
    {
        auto editor = makeEditor(QStringLiteral("gb()\n整数 qwb = 1\nqwb = qwb + 1\nqdqsj()"));
        editor->normalizeLine(0);
        QCOMPARE(lineText(editor.get(), 0), QStringLiteral("关闭 ()"));
        editor->normalizeLine(1);
        editor->normalizeLine(2);
        QCOMPARE(lineText(editor.get(), 1), QStringLiteral("整数 qwb = 1"));
        QCOMPARE(lineText(editor.get(), 2), QStringLiteral("qwb = qwb + 1"));
        editor->normalizeLine(3);
        QCOMPARE(lineText(editor.get(), 3), QStringLiteral("取当前时间 ()"));
        // Once the declaration is gone, the word is initials again.
        editor->setPlainText(QStringLiteral("qwb(1)"));
        editor->normalizeLine(0);
        QCOMPARE(lineText(editor.get(), 0), QStringLiteral("取文本 (1)"));
    }

    // The main window's lists are known words too: a project's name typed in Latin letters stays
    // as typed, and a replaced list counts from the next line on.
    void projectNamesAreKnownWords_data()
    {
        // The number picks the setter that push() calls, so the three lists go through the same
        // steps.
        QTest::addColumn<int>("list");
        QTest::newRow("functions") << 0;
        QTest::newRow("globals") << 1;
        QTest::newRow("components") << 2;
    }
    void projectNamesAreKnownWords()
    {
        QFETCH(int, list);
        auto editor = makeEditor(QStringLiteral("qwb(1)"));
        const auto push = [&](const QStringList &names) {
            if (list == 0)
                editor->setProjectFunctions(names);
            else if (list == 1)
                editor->setProjectGlobals(names);
            else
                editor->setComponentNames(names);
        };
        // Shows first that qwb does expand by default; without that, the unchanged word below
        // would prove nothing.
        editor->normalizeLine(0);
        QCOMPARE(lineText(editor.get(), 0), QStringLiteral("取文本 (1)"));
        push({QStringLiteral("qwb")});
        // The text is set afresh each time because the previous step has already rewritten the
        // line.
        editor->setPlainText(QStringLiteral("qwb(1)"));
        editor->normalizeLine(0);
        QCOMPARE(lineText(editor.get(), 0), QStringLiteral("qwb (1)"));
        // Passing an empty list replaces the names and does not add to them, so the word is
        // initials again.
        push({});
        editor->setPlainText(QStringLiteral("qwb(1)"));
        editor->normalizeLine(0);
        QCOMPARE(lineText(editor.get(), 0), QStringLiteral("取文本 (1)"));
    }

    // The cursor stays after the character it followed, not at the same column.
    void cursorKeepsItsPlaceInTheText()
    {
        auto editor = makeEditor(QStringLiteral("a\n输出(x,y)"));
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(2 + 4);
        editor->setTextCursor(cursor);
        editor->normalizeLine(1);
        QCOMPARE(lineText(editor.get(), 1), QStringLiteral("输出 (x, y)"));
        QCOMPARE(editor->textCursor().positionInBlock(), 5);
    }

    void focusedCursorLineIsLeftAlone()
    {
        FocusWindow window;
        // A window that is not active cannot give its child the keyboard focus, and everything
        // below depends on hasFocus().
        QVERIFY(QTest::qWaitForWindowActive(&window.window));
        CodeEditor *editor = window.editor.get();
        editor->setPlainText(QStringLiteral("x=1\ny=2\nz=3"));
        QStringList warnings;
        editor->setWarningPresenter([&](const QString &, const QString &text) { warnings << text; });
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        moveToLine(editor, 1);
        // The line being typed in is skipped, so text does not change under the user's hands. In
        // an editor without focus the cursor's line is fair game, as
        // cursorKeepsItsPlaceInTheText() shows with normalizeLine().
        editor->normalizeAllLines();
        QCOMPARE(editor->toPlainText(), QStringLiteral("x = 1\ny=2\nz = 3"));

        // Losing the focus finishes the line, without a warning box.
        QTextCursor(editor->document()->findBlockByNumber(1)).insertText(QStringLiteral("整数 如果 "));
        window.other->setFocus();
        QTRY_VERIFY(!editor->hasFocus());
        // Compared without retrying: the line must be finished by the time the focus is gone. The
        // inserted keyword would be reported on leaving the line by cursor; here it is not, since
        // a box would interfere with the change of focus.
        QCOMPARE(lineText(editor, 1), QStringLiteral("整数 如果 y = 2"));
        QVERIFY(warnings.isEmpty());
    }

    void convertPunctuationOfTheCursorLine()
    {
        auto editor = makeEditor(QStringLiteral("输出（“你好”，名字）\n（"));
        QTextCursor cursor = editor->textCursor();
        // Position 5 lies between 你 and 好. Each mark is replaced by exactly one character, so
        // positions do not shift and the cursor needs no correction.
        cursor.setPosition(5);
        editor->setTextCursor(cursor);
        editor->convertChinesePunctuation();
        QCOMPARE(editor->toPlainText(), QStringLiteral("输出(\"你好\",名字)\n（"));
        QCOMPARE(editor->textCursor().position(), 5);
        editor->undo();
        QCOMPARE(lineText(editor.get(), 0), QStringLiteral("输出（“你好”，名字）"));
    }
};

// Supplies main(), which creates the application object before the first widget is built. The moc
// file is included below because the class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestCodeEditor)
#include "tst_codeeditor.moc"
