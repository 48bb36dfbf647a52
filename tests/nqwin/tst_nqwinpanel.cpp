// The property panel of the self-drawn designer, driven by keys and clicks on its editors: which
// rows each kind shows, what a refresh shows, what each entry commits, the resets, the colour
// picker and the commit of all editors before a save.
#include "NQWinComponents.h"
#include "NQWinPropertyPanel.h"
#include "NqwinTestSupport.h"
#include "SaveTrace.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QUndoStack>

namespace {

// A kind the designer does not know, as a damaged file could name it.
class UnknownKind : public NQWinComponentWidget
{
public:
    // The value 9 matches no kind the other data rows use (0 to 6). The cast lets the widget exist
    // with it, so the panel's fallback for a kind missing from its tables can be tested without
    // loading a file.
    UnknownKind() : NQWinComponentWidget(NQWinControlType(9)) {}
    void paintContent(QPainter *) override {}
};

// A canvas with one item of a kind (the window for 0) and a shown panel bound to it.
struct Fixture
{
    // For a kind other than the window, `addComponent()` leaves one command on the undo stack, so
    // tests take the count as their base before acting. The item is bound last, when the panel is
    // already shown.
    explicit Fixture(int kind)
    {
        canvas.resize(900, 700);
        item = kind == NQWin::Window ? canvas.windowItem() : canvas.addComponent(kind, QPointF(20, 60), true);
        panel.resize(420, 900);
        panel.show();
        panel.setTarget(item);
    }
    // The cast gives null when the key's editor has another class, and callers use the result
    // unchecked, so the helper must match the row: `line()` for "width", `combo()` for
    // "verticalAlign", `check()` for "readOnly".
    QLineEdit *line(const char *key) { return qobject_cast<QLineEdit *>(panel.editorFor(QString::fromUtf8(key))); }
    QComboBox *combo(const char *key) { return qobject_cast<QComboBox *>(panel.editorFor(QString::fromUtf8(key))); }
    QCheckBox *check(const char *key) { return qobject_cast<QCheckBox *>(panel.editorFor(QString::fromUtf8(key))); }
    // `count()` includes commands that were undone and not yet overwritten, so an undo alone does
    // not lower it. A test that goes on after an undo reads the count again before the next
    // comparison.
    int commands() const { return canvas.undoStack()->count(); }
    QVariant property(const QString &key) const { return item->componentProperty(key); }

    // The order of these members matters. The panel's initialiser takes the canvas's address, so
    // the canvas is declared first; it is then built before the panel and destroyed after it.
    NQWinDesignCanvas canvas;
    NQWinComponentWidget *item = nullptr;
    NQWinPropertyPanel panel{&canvas};
};

// Chooses a combo entry by a click in its open list.
void chooseEntry(QComboBox *combo, const QString &text)
{
    const int target = combo->findText(text);
    QVERIFY2(target >= 0, qPrintable(text));
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    const QRect entryRect = list->visualRect(list->model()->index(target, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, entryRect.center());
    QCOMPARE(combo->currentIndex(), target);
}

// A user's entry into the editor of a key: text for a line edit, an entry for a combo,
// "toggle" for a check box.
void enter(Fixture &f, const QString &key, const QString &entry)
{
    QWidget *editor = f.panel.editorFor(key);
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        typeInto(edit, entry);
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        chooseEntry(combo, entry);
    else if (auto *box = qobject_cast<QCheckBox *>(editor))
        QTest::keyClick(box, Qt::Key_Space);
    else
        QFAIL(qPrintable(QStringLiteral("no editor for ") + key));
}

// `isVisibleTo()` asks whether a row would show if the panel did, so the result does not depend on
// the panel's own window. The keys come out in the order of the row table, and a comparison with
// an expected list therefore checks that order as well as the choice of rows.
QStringList visibleRows(NQWinPropertyPanel &panel)
{
    QStringList keys;
    for (int i = 0; i < NQWinPanel::rowCount(); ++i) {
        const QString key = QString::fromUtf8(NQWinPanel::row(i).key);
        if (panel.rowWidget(key)->isVisibleTo(&panel))
            keys.append(key);
    }
    return keys;
}

// Returns the last `lines` entries of the save trace, or fewer if the file is shorter. An
// unreadable file gives an empty list, which then fails the caller's comparison.
QList<QByteArray> traceTail(int lines)
{
    QFile file(NQ::saveTracePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file that ends in a line break splits into one empty piece too many, which is dropped
    // below so that it does not count as a trace line.
    QList<QByteArray> all = file.readAll().split('\n');
    if (!all.isEmpty() && all.last().isEmpty())
        all.removeLast();
    // With 5 lines and 2 wanted this starts at index 3. With 1 line and 2 wanted the difference is
    // -1, and the lower bound of 0 takes the whole list.
    QList<QByteArray> tail = all.mid(qMax(0, all.size() - lines));
    // Everything up to the first blank is cut. A line without a blank stays whole, because
    // `indexOf()` gives -1 and the cut then starts at 0.
    for (QByteArray &line : tail)
        line = line.mid(line.indexOf(' ') + 1);  // without the time
    return tail;
}

// Both choosers are static and outlive the test that sets them, while the lambdas installed there
// refer to that test's local variables. A failed `QCOMPARE` returns from the middle of a test, so
// the reset sits in a destructor, which runs on that path too.
struct ColourHooks
{
    ~ColourHooks()
    {
        NQWinPropertyPanel::setColorChooser(nullptr);
        NQWinPropertyPanel::setOtherColorChooser(nullptr);
    }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot named with `_data` supplies the rows for the
// slot it is named after. The tests build their own canvases and panels, so undo counts and the
// modified flag start afresh; the colour choosers are static and have to be put back by the tests
// that set them.
class TestNqwinPanel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before the other slots. From then on `QStandardPaths` gives test
    // locations instead of the user's own for its writable paths, so it has to come before
    // anything asks for such a path.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Checks the panel before any item was bound: the hint shows in place of the editors, yet the
    // editors exist already and can be asked for by key. The panel has to be shown, as
    // `isVisible()` is false for the children of a hidden widget.
    void freshPanel()
    {
        NQWinDesignCanvas canvas;
        NQWinPropertyPanel panel(&canvas);
        panel.show();
        QVERIFY(panel.hintLabel()->isVisible());
        QCOMPARE(panel.hintLabel()->text(), QStringLiteral("在画布上选择一个组件以编辑属性"));
        QVERIFY(!panel.editorArea()->isVisible());
        QCOMPARE(qobject_cast<QLabel *>(panel.editorFor(QStringLiteral("_type")))->text(), QStringLiteral("—"));
        QCOMPARE(qobject_cast<QLineEdit *>(panel.editorFor(QStringLiteral("passwordChar")))->maxLength(), 4);
        // Every combo entry carries its own text as its data, which is the stored value.
        auto *sides = qobject_cast<QComboBox *>(panel.editorFor(QStringLiteral("borderSides")));
        QCOMPARE(sides->count(), 7);
        for (int i = 0; i < sides->count(); ++i)
            QCOMPARE(sides->itemData(i).toString(), sides->itemText(i));
        auto *fonts = qobject_cast<QComboBox *>(panel.editorFor(QStringLiteral("fontName")));
        QVERIFY(fonts->isEditable());
        QCOMPARE(fonts->maxVisibleItems(), 40);
        // The two tooltips show the two wordings: a row with a default names it, while X says that
        // it goes to 0. The text row has no reset button at all, so `resetButton()` gives null for
        // it.
        QCOMPARE(panel.resetButton(QStringLiteral("scrollBars"))->toolTip(), QStringLiteral("恢复为「默认（需要时自动显示）」"));
        QCOMPARE(panel.resetButton(QStringLiteral("x"))->toolTip(), QStringLiteral("X 置 0"));
        QVERIFY(!panel.resetButton(QStringLiteral("text")));
        // Every row's slot exists, so every editor reaches its commit.
        for (int i = 0; i < NQWinPanel::rowCount(); ++i) {
            // The table names its slots as strings, which the compiler cannot check; a misspelt
            // one would show up only as a warning at run time and an editor that does nothing.
            // `indexOfSlot()` needs the normalised signature and gives -1 for an unknown one. Rows
            // with a null slot are passed over.
            const char *slot = NQWinPanel::row(i).slot;
            if (slot)
                QVERIFY2(panel.metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slot).constData()) >= 0, slot);
        }
    }

    // The expected lists follow the row table, not a layout made for each kind. That is why the
    // check box's own rows stand between the common ones and the font name, and why the text
    // area's `maxLength` comes after its font.
    void rowsPerKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("groups");
        // These seven rows are also all that an unknown kind shows. The window goes without X and
        // Y and without the common rows, so its list is written out in full.
        const QStringList head{"_type", "_id", "_name", "x", "y", "width", "height"};
        const QStringList common{"visible", "enabled", "tooltip"};
        QTest::newRow("window") << 0
                                << QStringList{"_type", "_id", "_name", "width", "height", "text", "backColor", "titleBarColor"}
                                << QStringList{};
        QTest::newRow("button") << 1
                                << head + QStringList{"text", "backColor", "foreColor", "cornerRadius", "fontSize", "textAlign",
                                                      "buttonType", "isDefault", "note", "dropDownMenu", "icon", "tabOrder"}
                                       + common + QStringList{"fontName", "fontBold", "fontItalic"}
                                << QStringList{"按钮扩展（与生成代码一致）"};
        QTest::newRow("check box") << 4
                                   << head + QStringList{"text", "foreColor", "fontSize"} + common
                                          + QStringList{"checked", "checkAlign", "threeState", "checkState", "fontName"}
                                   << QStringList{"复选 / 单选（与生成代码一致）"};
        QTest::newRow("radio button") << 5
                                      << head + QStringList{"text", "foreColor", "fontSize"} + common
                                             + QStringList{"checked", "checkAlign", "groupName", "fontName"}
                                      << QStringList{"复选 / 单选（与生成代码一致）"};
        QTest::newRow("text area") << 6
                                   << head + QStringList{"text", "backColor", "foreColor", "cornerRadius", "fontSize", "placeholder"}
                                          + common
                                          + QStringList{"wordWrap", "fontName", "maxLength", "readOnly", "scrollBars"}
                                   << QStringList{};
        QTest::newRow("unknown kind") << 9 << head << QStringList{};
    }

    // Binds one item of the kind, compares the rows and group boxes on show, then unbinds it and
    // expects the panel to look as it did before.
    void rowsPerKind()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, groups);
        NQWinDesignCanvas canvas;
        NQWinPropertyPanel panel(&canvas);
        panel.show();
        UnknownKind unknown;
        // The unknown kind is not created through the canvas but handed to the panel directly, so
        // `setTarget()` also has to cope with an item the canvas does not hold.
        NQWinComponentWidget *item = kind == 0   ? canvas.windowItem()
                                     : kind == 9 ? &unknown
                                                 : canvas.addComponent(kind, QPointF(20, 60), true);
        panel.setTarget(item);
        QVERIFY(!panel.hintLabel()->isVisible());
        QVERIFY(panel.editorArea()->isVisible());
        QCOMPARE(visibleRows(panel), rows);
        QStringList shownGroups;
        // Groups ahead of `ButtonGroup` in the enumeration are left out of the comparison. The
        // titles are compared, so a wrong heading fails just as a wrong group does.
        for (int g = NQWinPanel::ButtonGroup; g < NQWinPanel::GroupCount; ++g) {
            if (panel.groupBox(NQWinPanel::Group(g))->isVisibleTo(&panel))
                shownGroups.append(panel.groupBox(NQWinPanel::Group(g))->title());
        }
        QCOMPARE(shownGroups, groups);
        // For the window the X and Y editors are hidden and disabled as well, while their labels
        // remain; the three checks here pin these down separately because they can drift apart.
        QCOMPARE(panel.editorFor(QStringLiteral("x"))->isEnabled(), kind != 0);
        QCOMPARE(panel.editorFor(QStringLiteral("y"))->isEnabled(), kind != 0);
        QVERIFY(panel.rowLabel(QStringLiteral("x"))->isVisibleTo(&panel));  // the form's own label stays
        // Besides testing the return to the hint, this releases the item before the function ends:
        // `unknown` was declared after the panel and so is destroyed before it.
        panel.clearTarget();
        QVERIFY(panel.hintLabel()->isVisible());
        QVERIFY(!panel.editorArea()->isVisible());
    }

    // All rows use the range 5 to 9. Blank text counts as parsed and gives 0, which is not raised
    // to 5, so a caller that needs a number in range must look for blank text itself. A decimal is
    // refused, not rounded.
    void parseClampedInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("ok");
        QTest::newRow("blank") << "  " << 0 << true;
        QTest::newRow("above") << "12" << 9 << true;
        QTest::newRow("below") << "-3" << 5 << true;
        QTest::newRow("inside, blanks around") << " 7 " << 7 << true;
        QTest::newRow("letters") << "abc" << 0 << false;
        QTest::newRow("decimal") << "6.5" << 0 << false;
    }

    void parseClampedInt()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(bool, ok);
        // The flag starts as the opposite of the expected result, so a parser that never wrote to
        // it would fail in either case.
        bool parsed = !ok;
        QCOMPARE(NQWinPropertyPanel::parseClampedInt(text, 5, 9, &parsed), value);
        QCOMPARE(parsed, ok);
    }

    // The clamps of the geometry commit itself, on an item outside any scene (nothing fits it).
    void geometryBounds()
    {
        NQWinDesignCanvas canvas;
        NQWinButton loose;
        QLineEdit x, y, width, height;
        // Fills the four editors, runs the commit and returns the rectangle the item then has. The
        // item is shared by the calls, so a refused entry must leave the result of the call before
        // it.
        const auto apply = [&](const char *l, const char *t, const char *w, const char *h) {
            x.setText(QString::fromLatin1(l));
            y.setText(QString::fromLatin1(t));
            width.setText(QString::fromLatin1(w));
            height.setText(QString::fromLatin1(h));
            NQWinPropertyPanel::applyGeometryEdits(&canvas, &loose, &x, &y, &width, &height);
            return QRectF(loose.pos(), loose.size());
        };
        // Positions are held to 100000 either way and sizes to 10 to 100000: X goes from -100001
        // to -100000, the width from 5 to 10 and the height from 100001 to 100000. Y is in range
        // and stays 7.
        QCOMPARE(apply("-100001", "7", "5", "100001"), QRectF(-100000, 7, 10, 100000));
        // The property follows the real size, as an integer, so a saved width agrees with the item
        // on the canvas.
        QCOMPARE(loose.componentProperty(QStringLiteral("width")), QVariant(10));
        QCOMPARE(apply("100001", "-5", "100001", "12"), QRectF(100000, -5, 100000, 12));
        // The three other entries are valid here and still have no effect. A blank size refuses
        // the whole commit, although `parseClampedInt()` accepts blank text as 0.
        QCOMPARE(apply("1", "2", "", "50"), QRectF(100000, -5, 100000, 12));  // refused whole
        QCOMPARE(apply("a", "2", "40", "50"), QRectF(100000, -5, 100000, 12));
    }

    // Follows one button, placed at (20, 60) with a size of 100 by 32, through refused, clamped,
    // undone and unchanged geometry entries. The steps build on each other: the width set early on
    // is still in force when X is moved.
    void geometry()
    {
        Fixture f(NQWin::Button);
        const QRectF start(f.item->pos(), f.item->size());
        const int before = f.commands();
        // Adding the item may have set the flag, so it is cleared here; otherwise the check after
        // the refused entries would prove nothing.
        f.canvas.setModified(false);
        // Blank or letters: nothing, not even the modified flag.
        typeInto(f.line("width"), QString());
        typeInto(f.line("x"), QStringLiteral("abc"));
        QCOMPARE(QRectF(f.item->pos(), f.item->size()), start);
        QCOMPARE(f.commands(), before);
        QVERIFY(!f.canvas.isModified());

        // A width below the kind's minimum ends at the minimum, and the editors show it.
        typeInto(f.line("x"), QStringLiteral("20"));  // the x editor again as the item has it
        // One commit reads all the geometry editors, so with "abc" still in X this width would be
        // refused too. On a loose button, as in `geometryBounds()`, 5 ends at 10; here the button
        // is on the canvas and ends at its own minimum of 40.
        typeInto(f.line("width"), QStringLiteral("5"));
        QCOMPARE(f.item->size(), QSizeF(40, 32));
        QCOMPARE(f.line("width")->text(), QStringLiteral("40"));
        QCOMPARE(f.property(QStringLiteral("width")), QVariant(40));
        QCOMPARE(f.commands(), before + 1);
        QVERIFY(f.canvas.isModified());
        // Far out: kept inside the scene, shown as kept.
        typeInto(f.line("x"), QStringLiteral("-100001"));
        // The limit is seen in scene coordinates, while the editor shows `pos()`, which is
        // relative to the item's parent. The expected text is therefore worked out from `pos()`
        // and not from -48.
        QCOMPARE(f.item->scenePos().x(), -48.0);
        QCOMPARE(f.line("x")->text(), QString::number(qRound(f.item->pos().x())));
        // One undo takes back the move alone. The earlier width command stays, and the X editor
        // has to follow the item back to 20 without being typed into.
        f.canvas.undoStack()->undo();
        QCOMPARE(f.item->pos(), QPointF(20, 60));
        QCOMPARE(f.line("x")->text(), QStringLiteral("20"));

        // No change: no command, still modified.
        f.canvas.setModified(false);
        const int unchanged = f.commands();
        // An accepted entry that equals the present value still sets the modified flag. A refused
        // entry, as with the blank width above, leaves it alone.
        typeInto(f.line("height"), QStringLiteral("32"));
        QCOMPARE(f.commands(), unchanged);
        QVERIFY(f.canvas.isModified());

        // A window's X and Y are neither read nor refused.
        f.panel.setTarget(f.canvas.windowItem());
        // `setText()` does not confirm an entry, so the junk merely sits in the editor when the
        // width commits. For a button such text in X would refuse the width; for the window it
        // must not.
        f.line("x")->setText(QStringLiteral("junk"));
        typeInto(f.line("width"), QStringLiteral("700"));
        QCOMPARE(f.canvas.windowItem()->size().width(), 700.0);
        QCOMPARE(f.canvas.windowItem()->scenePos(), QPointF(10, 10));
    }

    // An invalid value means that the key has no default for that kind, which differs from a
    // default of 0 or of an empty string.
    void defaults_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("window foreColor") << 0 << "foreColor" << QVariant();
        // The label's and the text box's colours differ only in letter case, and the comparison is
        // case-sensitive, so the two defaults have to keep their exact spelling.
        QTest::newRow("label foreColor") << 2 << "foreColor" << QVariant(QStringLiteral("#cccccc"));
        QTest::newRow("text box foreColor") << 3 << "foreColor" << QVariant(QStringLiteral("#CCCCCC"));
        QTest::newRow("window titleBarColor") << 0 << "titleBarColor" << QVariant(QStringLiteral("#2d2d30"));
        QTest::newRow("button cornerRadius") << 1 << "cornerRadius" << QVariant(4);
        QTest::newRow("text area cornerRadius") << 6 << "cornerRadius" << QVariant(3);
        QTest::newRow("label cornerRadius") << 2 << "cornerRadius" << QVariant(0);
        QTest::newRow("window fontSize") << 0 << "fontSize" << QVariant(10);
        QTest::newRow("radio width") << 5 << "width" << QVariant(120);
        QTest::newRow("text area wordWrap") << 6 << "wordWrap" << QVariant(true);
        QTest::newRow("button tabOrder") << 1 << "tabOrder" << QVariant(-1);
        QTest::newRow("window tooltip") << 0 << "tooltip" << QVariant();
        QTest::newRow("text area placeholder") << 6 << "placeholder" << QVariant(QStringLiteral("多行文本…"));
        QTest::newRow("label text") << 2 << "text" << QVariant();
        // An unknown kind still gets general defaults for corner radius, font size and font name,
        // but none for the width, the tooltip or other keys that depend on the kind.
        QTest::newRow("unknown cornerRadius") << 9 << "cornerRadius" << QVariant(0);
        QTest::newRow("unknown fontSize") << 9 << "fontSize" << QVariant(12);
        QTest::newRow("unknown fontName") << 9 << "fontName" << QVariant(QStringLiteral("Microsoft YaHei UI"));
        QTest::newRow("unknown width") << 9 << "width" << QVariant();
        QTest::newRow("unknown tooltip") << 9 << "tooltip" << QVariant();
    }

    void defaults()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        const QVariant got = NQWinPropertyPanel::defaultValueFor(kind, key);
        QCOMPARE(got.isValid(), value.isValid());
        if (value.isValid()) {
            // The type is compared before the value because `QVariant`'s equality can convert
            // between types: an integer 4 and a double 4.0 would pass as equal, yet they are not
            // the same stored value.
            QCOMPARE(got.userType(), value.userType());
            QCOMPARE(got, value);
        }
    }

    // The reset buttons go through the undo stack: one command when the value changes and none
    // when it does not. Values are prepared with `setComponentProperty()`, which pushes nothing,
    // so each rise in the count comes from the click.
    void resets()
    {
        Fixture label(NQWin::Label);
        int before = label.commands();
        QTest::mouseClick(label.panel.resetButton(QStringLiteral("backColor")), Qt::LeftButton);
        QCOMPARE(label.commands(), before);
        label.item->setComponentProperty(QStringLiteral("tooltip"), QStringLiteral("说明"));
        QTest::mouseClick(label.panel.resetButton(QStringLiteral("tooltip")), Qt::LeftButton);
        QCOMPARE(label.property(QStringLiteral("tooltip")), QVariant(QString()));
        QCOMPARE(label.commands(), before + 1);
        // A combo row: its default entry, the empty value counting as its substitute.
        label.item->setComponentProperty(QStringLiteral("verticalAlign"), QStringLiteral("下"));
        QTest::mouseClick(label.panel.resetButton(QStringLiteral("verticalAlign")), Qt::LeftButton);
        QCOMPARE(label.property(QStringLiteral("verticalAlign")), QVariant(QStringLiteral("居中")));
        QCOMPARE(label.combo("verticalAlign")->currentText(), QStringLiteral("居中"));

        Fixture button(NQWin::Button);
        // -1 is the stored form of an unset tab order and appears as an empty editor, so after the
        // reset the property and the text differ on purpose.
        button.item->setComponentProperty(QStringLiteral("tabOrder"), 3);
        QTest::mouseClick(button.panel.resetButton(QStringLiteral("tabOrder")), Qt::LeftButton);
        QCOMPARE(button.property(QStringLiteral("tabOrder")), QVariant(-1));
        QCOMPARE(button.line("tabOrder")->text(), QString());

        typeInto(button.line("width"), QStringLiteral("150"));
        QCOMPARE(button.item->size().width(), 150.0);
        before = button.commands();
        // The width goes from 150 back to 100 as one command, and the height of 32 is not touched.
        QTest::mouseClick(button.panel.resetButton(QStringLiteral("width")), Qt::LeftButton);
        QCOMPARE(button.commands(), before + 1);
        QCOMPARE(button.item->size(), QSizeF(100, 32));
        QCOMPARE(button.line("width")->text(), QStringLiteral("100"));

        // X at 0 already: nothing, not modified; elsewhere one move.
        typeInto(button.line("x"), QStringLiteral("0"));
        // The flag is cleared after X was typed, since that entry set it. A reset with nothing to
        // change leaves it clear, unlike an unchanged entry typed into a geometry editor.
        button.canvas.setModified(false);
        before = button.commands();
        QTest::mouseClick(button.panel.resetButton(QStringLiteral("x")), Qt::LeftButton);
        QCOMPARE(button.commands(), before);
        QVERIFY(!button.canvas.isModified());
        // `before` still holds, because the reset of X pushed nothing. Y goes from 60 to 0, and
        // with X at 0 already the item lands on the origin.
        QTest::mouseClick(button.panel.resetButton(QStringLiteral("y")), Qt::LeftButton);
        QCOMPARE(button.item->pos(), QPointF(0, 0));
        QCOMPARE(button.commands(), before + 1);
        QCOMPARE(button.line("y")->text(), QStringLiteral("0"));
    }

    // Drives the "…" button with a chooser that answers at once, so no dialog waits for a user.
    // The lambda holds references to `offered` and `answer`: the first shows what the panel passed
    // in, and the second can be changed between clicks.
    void picker()
    {
        ColourHooks restore;
        Fixture f(NQWin::Button);
        QColor offered;
        QColor answer;
        NQWinPropertyPanel::setColorChooser([&](QWidget *, const QColor &initial) {
            offered = initial;
            return answer;
        });
        // `findChild()` gives the first push button of the row, so the checks of its text and
        // tooltip also make sure that it is the picker.
        QPushButton *pick = f.panel.rowWidget(QStringLiteral("backColor"))->findChild<QPushButton *>();
        QCOMPARE(pick->text(), QStringLiteral("…"));
        QCOMPARE(pick->toolTip(), QStringLiteral("选择颜色（含预设）"));

        // The colour held already, in upper case: nothing.
        f.item->setComponentProperty(QStringLiteral("backColor"), QStringLiteral("#FF4500"));
        const int before = f.commands();
        // The colours are compared as colours and not as text: "#FF4500" and "#ff4500" are both
        // (255, 69, 0), so the stored upper-case spelling stays and nothing is pushed.
        answer = QColor(QStringLiteral("#ff4500"));
        QTest::mouseClick(pick, Qt::LeftButton);
        QCOMPARE(offered, QColor(255, 69, 0));
        QCOMPARE(f.commands(), before);
        // Another one: stored and shown in lower case.
        answer = QColor(QStringLiteral("#1E90FF"));
        QTest::mouseClick(pick, Qt::LeftButton);
        QCOMPARE(f.property(QStringLiteral("backColor")), QVariant(QStringLiteral("#1e90ff")));
        QCOMPARE(f.line("backColor")->text(), QStringLiteral("#1e90ff"));
        // No colour in the field: white offered. Cancelled: nothing.
        typeInto(f.line("backColor"), QStringLiteral("不是颜色"));
        // An invalid colour is the chooser's sign for a cancelled choice. The text in the field
        // was committed as typed, and cancelling must not replace it with the white that was
        // offered.
        answer = QColor();
        QTest::mouseClick(pick, Qt::LeftButton);
        QCOMPARE(offered, QColor(Qt::white));
        QCOMPARE(f.property(QStringLiteral("backColor")), QVariant(QStringLiteral("不是颜色")));
    }

    // Tests the dialog of presets by itself: its grid, the way to another colour, and a swatch.
    // `chosen` is written when a colour is accepted and stays as it was after a cancelled choice.
    void colourDialog()
    {
        ColourHooks restore;
        QColor chosen;
        // The dialog has no parent to delete it, so the scoped pointer owns it. The initial colour
        // is invalid, which is why white is offered further down.
        QScopedPointer<QDialog> dialog(NQWinPropertyPanel::createColorDialog(nullptr, QColor(), &chosen));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("选择颜色"));
        auto *grid = dialog->findChild<QGridLayout *>();
        QCOMPARE(grid->rowCount(), 3);
        QList<int> perRow{0, 0, 0};
        // Counts the swatches by grid row, since the grid's own row count cannot tell a full row
        // from a short one. The expected 8, 8 and 4 add up to the 20 preset colours.
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            ++perRow[row];
        }
        QCOMPARE(perRow, (QList<int>{8, 8, 4}));

        QPushButton *other = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("其他颜色…"))
                other = button;
        }
        QVERIFY(other);
        QColor offered;
        QColor answer;
        NQWinPropertyPanel::setOtherColorChooser([&](QWidget *, const QColor &initial) {
            offered = initial;
            return answer;
        });
        // `show()` returns at once, where `exec()` would wait for an answer, so the test can click
        // and then read `result()`.
        dialog->show();
        QTest::mouseClick(other, Qt::LeftButton);  // cancelled: the presets stay open
        QCOMPARE(offered, QColor(Qt::white));
        QVERIFY(dialog->isVisible());
        QVERIFY(!chosen.isValid());
        answer = QColor(12, 34, 56);
        // This time the chooser gives a valid colour, so one click both writes `chosen` and closes
        // the dialog as accepted.
        QTest::mouseClick(other, Qt::LeftButton);
        QCOMPARE(chosen, answer);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));

        // A swatch: the preset "#FF4500", the thirteenth.
        QScopedPointer<QDialog> again(NQWinPropertyPanel::createColorDialog(nullptr, Qt::black, &chosen));
        // Index 12 is the thirteenth item, as counting starts at 0. `chosen` still holds (12, 34,
        // 56) from the first dialog, so the comparison shows that the swatch overwrote it.
        QTest::mouseClick(qobject_cast<QPushButton *>(again->findChild<QGridLayout *>()->itemAt(12)->widget()),
                          Qt::LeftButton);
        QCOMPARE(chosen, QColor(255, 69, 0));
        QCOMPARE(again->result(), int(QDialog::Accepted));
        QCOMPARE(NQWinPropertyPanel::presetColors().size(), 20);
    }

    void fonts()
    {
        const QStringList fonts = NQWinPropertyPanel::fontFamilyList();
        QCOMPARE(fonts.mid(0, 2), (QStringList{"Microsoft YaHei UI", "微软雅黑"}));
        // The 13 preferred families lead the list complete and in their own order, whether or not
        // the machine has them installed.
        QCOMPARE(fonts.mid(0, 13), NQWinPropertyPanel::preferredFontFamilies());
        // A preferred family that is also installed must appear once; a repeated name would make
        // the set smaller than the list.
        QCOMPARE(QSet<QString>(fonts.begin(), fonts.end()).size(), fonts.size());
        // Names with a leading dot belong to private system fonts, as on macOS, and are not for
        // users to pick.
        for (const QString &font : fonts)
            QVERIFY(!font.startsWith(QLatin1Char('.')));
        QVERIFY(fonts.size() > 13);  // the installed families follow
    }

    // Each row stores a value, or removes it, and names what the editor has to show. The fallback
    // can depend on the kind: a missing `verticalAlign` shows as centred on a label and as top on
    // a text box, and a missing `wordWrap` is on for a text area and off for a label.
    void refresh_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");  // invalid: the property is missing
        QTest::addColumn<QString>("shown");
        QTest::newRow("label verticalAlign missing") << 2 << "verticalAlign" << QVariant() << "居中";
        QTest::newRow("text box verticalAlign missing") << 3 << "verticalAlign" << QVariant() << "上";
        // A length of 0 and a tab order of -1 mean "not set" and show as blank, while a tab order
        // of 0 is a real value and shows as "0".
        QTest::newRow("maxLength 0") << 3 << "maxLength" << QVariant(0) << "";
        QTest::newRow("maxLength 12") << 6 << "maxLength" << QVariant(12) << "12";
        QTest::newRow("tabOrder -1") << 1 << "tabOrder" << QVariant(-1) << "";
        QTest::newRow("tabOrder missing") << 1 << "tabOrder" << QVariant() << "";
        QTest::newRow("tabOrder 0") << 1 << "tabOrder" << QVariant(0) << "0";
        QTest::newRow("passwordChar empty") << 3 << "passwordChar" << QVariant(QString()) << "*";
        // An unknown font keeps its name on show, whereas an unknown entry of a fixed list, as in
        // the `scrollBars` row below, falls back to the default entry.
        QTest::newRow("unknown font") << 1 << "fontName" << QVariant(QStringLiteral("无此字体")) << "无此字体";
        QTest::newRow("scrollBars with blanks") << 6 << "scrollBars" << QVariant(QStringLiteral(" 两者 ")) << "两者";
        QTest::newRow("scrollBars unknown") << 6 << "scrollBars" << QVariant(QStringLiteral("全部")) << "默认（需要时自动显示）";
        QTest::newRow("visible missing") << 1 << "visible" << QVariant() << "checked";
        QTest::newRow("wordWrap missing, text area") << 6 << "wordWrap" << QVariant() << "checked";
        QTest::newRow("wordWrap missing, label") << 2 << "wordWrap" << QVariant() << "unchecked";
        QTest::newRow("borderStyle empty") << 2 << "borderStyle" << QVariant(QString()) << "无";
        QTest::newRow("alignment unknown") << 2 << "alignment" << QVariant(QStringLiteral("两端")) << "左对齐";
        QTest::newRow("fontSize as text") << 2 << "fontSize" << QVariant(QStringLiteral("14")) << "14";
    }

    void refresh()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        Fixture f(kind);
        // The values go straight into the property map, past `setComponentProperty()`, so no
        // signal announces them. The item is unbound first, and what the editor shows then has to
        // come from the new binding.
        f.panel.clearTarget();
        if (stored.isValid())
            f.item->properties().insert(key, stored);
        else
            f.item->properties().remove(key);
        f.panel.setTarget(f.item);
        QWidget *editor = f.panel.editorFor(key);
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            QCOMPARE(edit->text(), shown);
        } else if (auto *box = qobject_cast<QCheckBox *>(editor)) {
            QCOMPARE(box->isChecked(), shown == QLatin1String("checked"));
        } else {
            auto *combo = qobject_cast<QComboBox *>(editor);
            QCOMPARE(combo->currentText(), shown);
            // The index of -1 shows that the unknown font stands in the edit field only and was
            // not matched to an entry of the list.
            if (key == QLatin1String("fontName"))
                QCOMPARE(combo->currentIndex(), -1);
        }
        // The one command is the fixture's own `addComponent()`. Filling editors can set off their
        // change signals, and a commit started that way would show up here as a second command.
        QCOMPARE(f.commands(), 1);  // refreshing writes nothing back
    }

    // Covers the two ways a change made elsewhere reaches the editors, a property signal and a
    // move of the undo stack, and then the end of both interest and updates once the item is
    // unbound.
    void refreshTriggers()
    {
        Fixture f(NQWin::Button);
        typeInto(f.line("_id"), QStringLiteral("确定按钮"));
        QCOMPARE(f.item->id(), QStringLiteral("确定按钮"));
        f.canvas.undoStack()->undo();  // no propertyChanged for an id: the stack's index refreshes
        QCOMPARE(f.line("_id")->text(), QStringLiteral("按钮1"));

        // Rebinding the bound item keeps one refresh per change.
        f.panel.setTarget(f.item);
        f.panel.setTarget(f.item);
        int refreshes = 0;
        // The counter is attached after the rebindings, so it sees nothing but the text change
        // that follows.
        connect(f.line("text"), &QLineEdit::textChanged, [&] { ++refreshes; });
        f.item->setComponentProperty(QStringLiteral("text"), QStringLiteral("甲"));
        QCOMPARE(refreshes, 1);
        QCOMPARE(f.line("text")->text(), QStringLiteral("甲"));
        // Unbound: nothing reaches the editors.
        f.panel.clearTarget();
        f.item->setComponentProperty(QStringLiteral("text"), QStringLiteral("乙"));
        QCOMPARE(f.line("text")->text(), QStringLiteral("甲"));
    }

    // One table of entries: what each pushes as (key, old, new), or nothing.
    void commits_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");  // invalid: missing
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QVariant>("oldValue");  // invalid: nothing pushed
        QTest::addColumn<QVariant>("newValue");
        // An invalid value serves two columns: under `stored` it removes the property, and under
        // `oldValue` it says that the entry must push no command.
        const QVariant none;
        QTest::newRow("fontSize 3") << 1 << "fontSize" << QVariant(12) << "3" << QVariant(12) << QVariant(6);
        // Blank text is treated by key: it is refused for the font size, stored as 0 for the
        // border width and the maximum length, and stored as -1 for the tab order.
        QTest::newRow("fontSize blank") << 1 << "fontSize" << QVariant(12) << "" << none << none;
        QTest::newRow("cornerRadius letters") << 1 << "cornerRadius" << QVariant(4) << "abc" << none << none;
        QTest::newRow("borderWidth blank") << 2 << "borderWidth" << QVariant(3) << "" << QVariant(3) << QVariant(0);
        QTest::newRow("borderWidth 40") << 2 << "borderWidth" << none << "40" << QVariant(0) << QVariant(32);
        QTest::newRow("shadow x -100") << 2 << "textShadowOffsetX" << QVariant(2) << "-100" << QVariant(2) << QVariant(-64);
        QTest::newRow("maxLength 40000") << 3 << "maxLength" << QVariant(0) << "40000" << QVariant(0) << QVariant(32767);
        QTest::newRow("maxLength blank") << 6 << "maxLength" << QVariant(5) << "" << QVariant(5) << QVariant(0);
        QTest::newRow("tabOrder blank") << 1 << "tabOrder" << QVariant(3) << "" << QVariant(3) << QVariant(-1);
        // A negative number is clamped to 0 and does not mean "not set"; a blank entry is the way
        // back to -1.
        QTest::newRow("tabOrder -5") << 1 << "tabOrder" << none << "-5" << QVariant(-1) << QVariant(0);
        QTest::newRow("tabOrder 20000") << 1 << "tabOrder" << QVariant(3) << "20000" << QVariant(3) << QVariant(10000);
        QTest::newRow("id with blanks") << 1 << "_id" << none << " a " << QVariant(QStringLiteral("按钮1")) << QVariant(QStringLiteral("a"));
        // An id may not become empty, so blanks alone are refused. The name in the next row may,
        // and its empty string is stored.
        QTest::newRow("id blank") << 1 << "_id" << none << "  " << none << none;
        QTest::newRow("name blank") << 1 << "_name" << none << "" << QVariant(QStringLiteral("按钮1")) << QVariant(QString());
        // The old value on the stack is the substitute the editor showed, not the empty string
        // that was stored. `textAlign` in the next row has no such substitute, so undo brings back
        // the empty string.
        QTest::newRow("label verticalAlign empty") << 2 << "verticalAlign" << QVariant(QString()) << "下"
                                                   << QVariant(QStringLiteral("居中")) << QVariant(QStringLiteral("下"));
        QTest::newRow("textAlign empty") << 1 << "textAlign" << QVariant(QString()) << "居中" << QVariant(QString())
                                         << QVariant(QStringLiteral("居中"));
        QTest::newRow("checkState missing") << 4 << "checkState" << none << "不确定" << QVariant(QStringLiteral("未选中"))
                                            << QVariant(QStringLiteral("不确定"));
        QTest::newRow("visible missing") << 1 << "visible" << none << "toggle" << QVariant(true) << QVariant(false);
        QTest::newRow("fontBold missing") << 2 << "fontBold" << none << "toggle" << QVariant(false) << QVariant(true);
        QTest::newRow("wordWrap missing, text area") << 6 << "wordWrap" << none << "toggle" << QVariant(true) << QVariant(false);
        // A colour is stored as typed: "red" stays a word and is not turned into a hexadecimal
        // value.
        QTest::newRow("colour word") << 1 << "foreColor" << QVariant(QStringLiteral("#FFFFFF")) << "red"
                                     << QVariant(QStringLiteral("#FFFFFF")) << QVariant(QStringLiteral("red"));
        QTest::newRow("window title bar") << 0 << "titleBarColor" << QVariant(QStringLiteral("#2D2D30")) << "#112233"
                                          << QVariant(QStringLiteral("#2D2D30")) << QVariant(QStringLiteral("#112233"));
        // Blanks around a text belong to it and are kept, while those around an id or a font name
        // are cut.
        QTest::newRow("text as typed") << 2 << "text" << none << " 你好 " << QVariant(QString()) << QVariant(QStringLiteral(" 你好 "));
        QTest::newRow("font trimmed") << 1 << "fontName" << none << " Consolas " << QVariant(QString())
                                      << QVariant(QStringLiteral("Consolas"));
        QTest::newRow("scrollBars") << 6 << "scrollBars" << none << "两者" << QVariant(QStringLiteral("默认（需要时自动显示）"))
                                    << QVariant(QStringLiteral("两者"));
    }

    // Prepares the property, binds the item again, makes the entry as a user would, and then
    // checks the value after the commit, after an undo and after a redo.
    void commits()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QString, entry);
        QFETCH(QVariant, oldValue);
        QFETCH(QVariant, newValue);
        Fixture f(kind);
        if (stored.isValid())
            f.item->properties().insert(key, stored);
        else
            f.item->properties().remove(key);
        f.panel.setTarget(f.item);
        const int before = f.commands();
        // The id and the name are read through their own getters and not from the property map, so
        // for those two keys a missing `stored` value has no bearing on the old value.
        const auto value = [&]() -> QVariant {
            if (key == QLatin1String("_id"))
                return f.item->id();
            if (key == QLatin1String("_name"))
                return f.item->originalName();
            return f.property(key);
        };
        if (key == QLatin1String("fontName")) {
            // The font is typed into the combo's edit field because it need not be in the list.
            // Selecting all first makes the typing replace the old text, and Return confirms it.
            QComboBox *fonts = f.combo("fontName");
            fonts->lineEdit()->selectAll();
            QTest::keyClicks(fonts->lineEdit(), entry);
            QTest::keyClick(fonts->lineEdit(), Qt::Key_Return);
        } else {
            enter(f, key, entry);
        }
        // Rows that push nothing end here; an undo would take back the fixture's own command
        // instead of the entry's.
        if (!oldValue.isValid()) {
            QCOMPARE(f.commands(), before);
            return;
        }
        QCOMPARE(f.commands(), before + 1);
        QCOMPARE(value().userType(), newValue.userType());
        QCOMPARE(value(), newValue);
        // After an undo the property holds the old value from the table even if it was missing
        // before. A border width that was never stored comes back as 0, for example.
        f.canvas.undoStack()->undo();
        QCOMPARE(value().userType(), oldValue.userType());
        QCOMPARE(value(), oldValue);
        // The redo puts the new value back, so the check below also shows that the editor follows
        // the undo stack. Combo boxes and check boxes are not checked there.
        f.canvas.undoStack()->redo();
        // The editor shows the value as stored.
        const bool shownEmpty = (key == QLatin1String("tabOrder") && newValue.toInt() < 0)
                                || (key == QLatin1String("maxLength") && newValue.toInt() <= 0);
        if (auto *edit = qobject_cast<QLineEdit *>(f.panel.editorFor(key)))
            QCOMPARE(edit->text(), shownEmpty ? QString() : newValue.toString());
    }

    // A slot whose row another kind owns commits nothing for this one.
    void rowsOfOtherKinds()
    {
        // The editors of rows a label does not show still exist and take input, so the slots
        // themselves have to test the kind. The last check makes sure that not even a property
        // without a command is left behind.
        Fixture f(NQWin::Label);
        const int before = f.commands();
        typeInto(f.line("tabOrder"), QStringLiteral("5"));
        typeInto(f.line("placeholder"), QStringLiteral("提示"));
        typeInto(f.line("maxLength"), QStringLiteral("9"));
        QTest::keyClick(f.check("readOnly"), Qt::Key_Space);
        QCOMPARE(f.commands(), before);
        QVERIFY(!f.item->properties().contains(QStringLiteral("tabOrder")));
    }

    void takenId()
    {
        Fixture f(NQWin::Button);
        // The second button is given the id "按钮2", which makes that id taken for the first. The
        // count is read after this, as adding pushes a command as well.
        f.canvas.addComponent(NQWin::Button, QPointF(20, 120), true);
        const int before = f.commands();
        typeInto(f.line("_id"), QStringLiteral("按钮2"));
        QCOMPARE(f.commands(), before);
        QCOMPARE(f.item->id(), QStringLiteral("按钮1"));
        QCOMPARE(f.line("_id")->text(), QStringLiteral("按钮1"));
        // A refused id puts the old one back in the editor, so the tooltip is what tells the user
        // which id was taken. It is cleared by the next id that is accepted.
        QVERIFY(f.line("_id")->toolTip().contains(QStringLiteral("按钮2")));
        // A save refuses it too.
        f.line("_id")->setText(QStringLiteral("按钮2"));
        // `setText()` leaves the entry unconfirmed, so `syncToTarget()` is the first to commit it
        // and must apply the same rule as a typed entry.
        f.panel.syncToTarget();
        QCOMPARE(f.item->id(), QStringLiteral("按钮1"));
        typeInto(f.line("_id"), QStringLiteral("按钮3"));
        QCOMPARE(f.item->id(), QStringLiteral("按钮3"));
        QVERIFY(f.line("_id")->toolTip().isEmpty());
    }

    // `syncToTarget()` commits whatever still stands in the editors. The test runs it with nothing
    // changed, with unconfirmed entries, and with no item bound.
    void syncBeforeSave()
    {
        Fixture f(NQWin::Label);
        // Editors as refreshed: nothing pushed, the canvas still marked.
        f.canvas.setModified(false);
        int before = f.commands();
        f.panel.syncToTarget();
        QCOMPARE(f.commands(), before);
        QVERIFY(f.canvas.isModified());
        // The last two trace lines show the path taken: this run reached its end and skipped the
        // refresh, while the run without a target stops at "sync skip".
        QCOMPARE(traceTail(2), (QList<QByteArray>{"nqwin_panel: sync enter",
                                                  "nqwin_panel: after setBlocked(false), skip refreshFromTarget before save"}));

        // Typed and never confirmed: committed, each its own command, the panel not blocked after.
        f.line("text")->setText(QStringLiteral("新文本"));
        // The same limit applies as for a typed entry, so 40 is stored as 32.
        f.line("borderWidth")->setText(QStringLiteral("40"));
        f.line("width")->setText(QStringLiteral("90"));
        f.panel.syncToTarget();
        QCOMPARE(f.commands(), before + 3);
        QCOMPARE(f.property(QStringLiteral("text")), QVariant(QStringLiteral("新文本")));
        QCOMPARE(f.property(QStringLiteral("borderWidth")), QVariant(32));
        QCOMPARE(f.item->size().width(), 90.0);
        // The panel blocks its own reactions during the sync. An entry typed afterwards must
        // commit again, which it would not if the block had stayed on.
        typeInto(f.line("text"), QStringLiteral("再改"));
        QCOMPARE(f.property(QStringLiteral("text")), QVariant(QStringLiteral("再改")));

        // Unbound with one item selected: the editors hold an older refresh; nothing is written.
        f.canvas.selectComponent(f.item, false);
        f.line("text")->setText(QStringLiteral("旧的"));
        f.panel.clearTarget();
        // The count is read after the unbinding, and the property still holds the earlier text
        // further down, so neither `clearTarget()` nor the sync may commit what the editor holds.
        before = f.commands();
        f.panel.syncToTarget();
        QCOMPARE(f.commands(), before);
        QCOMPARE(f.property(QStringLiteral("text")), QVariant(QStringLiteral("再改")));
        QCOMPARE(traceTail(2), (QList<QByteArray>{"nqwin_panel: sync enter", "nqwin_panel: sync skip (no target)"}));
    }
};

// The macro supplies `main()` with the application object that widgets need. The test class is
// declared in a source file, so the output of moc for it has to be included after it.
QTEST_MAIN(TestNqwinPanel)
#include "tst_nqwinpanel.moc"
