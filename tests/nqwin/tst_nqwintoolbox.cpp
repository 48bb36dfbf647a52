// The toolbox of the self-drawn designer: its entries, search, clicks and drags, driven by mouse
// and keys as a user drives them.
#include "NQWinDesignCanvas.h"
#include "NQWinToolBox.h"
#include "NqwinTestSupport.h"

#include <QApplication>
#include <QDrag>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The exact match matters because one entry's text can contain another's: 文本框 is also the tail of
// 多行文本框. A text that no item has gives nullptr.
QTreeWidgetItem *entryNamed(NQWinToolBox &toolBox, const QString &text)
{
    // The entries are children of the category row, so without the recursive flag only top-level
    // items would be compared and no entry would be found.
    const QList<QTreeWidgetItem *> found = toolBox.tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// The point is in the coordinates of the tree's viewport, which is why the tests send their mouse
// events there and not to the tree or the toolbox. It depends on the current layout, so the tests
// show the toolbox first.
QPoint centreOf(NQWinToolBox &toolBox, QTreeWidgetItem *item)
{
    return toolBox.tree()->visualItemRect(item).center();
}

// button is the one that caused the event and held is the set still down after it. So a move
// passes NoButton with the left button held, and a release passes the left button with nothing
// held.
void sendTree(NQWinToolBox &toolBox, QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons held)
{
    sendMouse(toolBox.tree()->viewport(), type, point, button, held);
}

// Flattens the tree into one list: a category's name with a colon, then its unhidden children. A
// hidden category is skipped along with its children, so an empty list means that no category is
// showing.
QStringList visibleEntries(NQWinToolBox &toolBox)
{
    QStringList shown;
    QTreeWidget *tree = toolBox.tree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = tree->topLevelItem(i);
        if (category->isHidden())
            continue;
        shown.append(category->text(0) + QLatin1Char(':'));
        for (int j = 0; j < category->childCount(); ++j) {
            if (!category->child(j)->isHidden())
                shown.append(category->child(j)->text(0));
        }
    }
    return shown;
}

// The drag runner is static and the lambdas installed in it capture a test's locals by reference.
// Clearing it in a destructor also covers a failed QCOMPARE or QVERIFY, which returns from the
// test early.
struct NoDragRunner
{
    ~NoDragRunner() { NQWinDraggableTree::setDragRunner(nullptr); }
};

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Tests that need a toolbox build their own, so the static drag runner is
// the one thing that could leak between them.
class TestNqwinToolBox : public QObject
{
    Q_OBJECT

private slots:
    void entries()
    {
        NQWinToolBox toolBox;
        QTreeWidget *tree = toolBox.tree();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *category = tree->topLevelItem(0);
        QCOMPARE(category->text(0), QStringLiteral("基础组件"));
        QVERIFY(category->isExpanded());
        QVERIFY(!(category->flags() & Qt::ItemIsDragEnabled));
        const QStringList texts{"按钮", "标签", "文本框", "复选框", "单选框", "多行文本框"};
        const QStringList tips{"自绘按钮，带渐变和悬停效果", "自绘文本标签", "自绘单行文本输入框",
                               "复选框，支持三态与左右布局", "单选按钮，可与组名配合", "多行编辑区（ES_MULTILINE）"};
        QCOMPARE(category->childCount(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(category->child(i)->text(0), texts.at(i));
            QCOMPARE(category->child(i)->toolTip(0), tips.at(i));
            NQWinControlType kind;
            // kind is uninitialised until kindOf fills it in; a false result ends the test before
            // it is read.
            QVERIFY(toolBox.kindOf(category->child(i), &kind));
            // Kinds are numbered from 1 in row order, so 按钮 at row 0 is 1 and 多行文本框 at row 5 is 6.
            // The drag payloads and icon rows below use the same numbers.
            QCOMPARE(int(kind), i + 1);
        }
        QCOMPARE(toolBox.searchEdit()->placeholderText(), QStringLiteral("搜索自绘组件..."));
        // Before any click the selected kind is 7, just past the six entries' numbers.
        QCOMPARE(toolBox.selectedKind(), 7);
    }

    void search_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        // The match may fall anywhere in an entry's text, at the start of 文本框 or in the middle of
        // 多行文本框. The label stays out although its tool tip contains 文本.
        QTest::newRow("文本") << "文本" << QStringList{"基础组件:", "文本框", "多行文本框"};
        QTest::newRow("x") << "x" << QStringList{};
        // ES occurs in the tool tip of 多行文本框 but in no entry's text. With no entry left, the
        // category row goes too.
        QTest::newRow("tool tips are not searched") << "ES" << QStringList{};
        QTest::newRow("one entry") << "单选" << QStringList{"基础组件:", "单选框"};
    }

    void search()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        NQWinToolBox toolBox;
        toolBox.show();
        // Chinese arrives as an input method's commit, Latin letters as keys.
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QApplication::sendEvent(toolBox.searchEdit(), &commit);
        QCOMPARE(visibleEntries(toolBox), shown);
        toolBox.searchEdit()->selectAll();
        QTest::keyClick(toolBox.searchEdit(), Qt::Key_Backspace);
        // Seven is the category row plus its six entries: clearing the search brings everything
        // back.
        QCOMPARE(visibleEntries(toolBox).size(), 7);
    }

    void clicks()
    {
        NQWinToolBox toolBox;
        toolBox.resize(240, 400);
        toolBox.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toolBox));
        QSignalSpy selected(&toolBox, &NQWinToolBox::componentSelected);
        QSignalSpy doubled(&toolBox, &NQWinToolBox::componentDoubleClicked);
        QWidget *viewport = toolBox.tree()->viewport();

        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centreOf(toolBox, entryNamed(toolBox, "复选框")));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().value<NQWinControlType>(), NQWin::CheckBox);
        QCOMPARE(toolBox.selectedKind(), 4);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier,
                          centreOf(toolBox, toolBox.tree()->topLevelItem(0)));
        // A click on the category row emits nothing, so the count stays at the one from the check
        // box.
        QCOMPARE(selected.count(), 1);

        // A double-click as the platform delivers it: press, release, double-click, release.
        const QPoint area = centreOf(toolBox, entryNamed(toolBox, "多行文本框"));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, area);
        sendTree(toolBox, QEvent::MouseButtonDblClick, area, Qt::LeftButton, Qt::LeftButton);
        sendTree(toolBox, QEvent::MouseButtonRelease, area, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(doubled.count(), 1);
        QCOMPARE(doubled.first().first().value<NQWinControlType>(), NQWin::TextArea);
        QCOMPARE(toolBox.selectedKind(), 6);  // the click before the double-click
    }

    void drags()
    {
        NQWinToolBox toolBox;
        toolBox.resize(240, 400);
        toolBox.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toolBox));
        NoDragRunner restore;
        QList<QByteArray> payloads;
        QStringList formats;
        QPoint hotSpot;
        QSize image;
        // The runner stands in for running the drag, which would otherwise wait for a real drop.
        // It copies out what the checks need while the drag is at hand.
        NQWinDraggableTree::setDragRunner([&](QDrag *drag) {
            formats = drag->mimeData()->formats();
            payloads.append(drag->mimeData()->data(QStringLiteral("application/x-nqwin-component")));
            hotSpot = drag->hotSpot();
            image = drag->pixmap().size();
            return Qt::CopyAction;
        });
        const int distance = QApplication::startDragDistance();
        const QPoint start = centreOf(toolBox, entryNamed(toolBox, "单选框"));
        sendTree(toolBox, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // One pixel short of the threshold must not start a drag; the next move reaches it
        // exactly. With a distance of 10, 9 pixels do nothing and 10 start the drag.
        sendTree(toolBox, QEvent::MouseMove, start + QPoint(distance - 1, 0), Qt::NoButton, Qt::LeftButton);
        QVERIFY(payloads.isEmpty());
        sendTree(toolBox, QEvent::MouseMove, start + QPoint(distance, 0), Qt::NoButton, Qt::LeftButton);
        sendTree(toolBox, QEvent::MouseButtonRelease, start + QPoint(distance, 0), Qt::LeftButton, Qt::NoButton);
        // The payload is the kind's number as decimal text, 5 for the radio button. A list of one
        // also shows that the gesture started a single drag.
        QCOMPARE(payloads, QList<QByteArray>{"5"});
        QCOMPARE(formats, QStringList{"application/x-nqwin-component"});
        // The hot spot is the middle of the 80 by 30 drag image.
        QCOMPARE(hotSpot, QPoint(40, 15));
        QCOMPARE(image, QSize(80, 30));

        // From the category row, nothing.
        const QPoint category = centreOf(toolBox, toolBox.tree()->topLevelItem(0));
        sendTree(toolBox, QEvent::MouseButtonPress, category, Qt::LeftButton, Qt::LeftButton);
        // Three times the threshold, so the distance cannot be what holds the drag back.
        sendTree(toolBox, QEvent::MouseMove, category + QPoint(0, 3 * distance), Qt::NoButton, Qt::LeftButton);
        sendTree(toolBox, QEvent::MouseButtonRelease, category + QPoint(0, 3 * distance), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(payloads.size(), 1);

        // The caller owns the returned data, hence the scoped pointer.
        QScopedPointer<QMimeData> data(NQWinToolBox::makeDragData(NQWin::TextArea));
        QCOMPARE(data->data(QStringLiteral("application/x-nqwin-component")), QByteArray("6"));
    }

    // A drag from the toolbox released over the canvas: the canvas places the kind there.
    void dragOntoCanvas()
    {
        NQWinToolBox toolBox;
        toolBox.resize(240, 400);
        toolBox.show();
        NQWinDesignCanvas canvas;
        showCanvas(&canvas);
        NoDragRunner restore;
        const QPoint release = canvas.mapFromScene(QPointF(204, 156));
        // This runner plays the platform's part: it hands the toolbox's own mime data to the
        // canvas as an enter and then a drop, and returns the action the canvas accepted. The test
        // therefore fails if the two sides disagree on the format or the payload.
        NQWinDraggableTree::setDragRunner([&](QDrag *drag) {
            QDragEnterEvent enter(release, Qt::CopyAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(canvas.viewport(), &enter);
            QDropEvent drop(release, Qt::CopyAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(canvas.viewport(), &drop);
            return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
        });
        const QPoint start = centreOf(toolBox, entryNamed(toolBox, "多行文本框"));
        sendTree(toolBox, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        sendTree(toolBox, QEvent::MouseMove, start + QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
        sendTree(toolBox, QEvent::MouseButtonRelease, start + QPoint(0, 30), Qt::LeftButton, Qt::NoButton);
        // The dropped text area and one other component; the new one comes last.
        QCOMPARE(canvas.components().size(), 2);
        NQWinComponentWidget *area = canvas.components().last();
        QCOMPARE(int(area->kind()), int(NQWin::TextArea));
        // The drop at (204, 156) lands at (200, 160): x goes down by 4 and y up by 4, so the
        // position is rounded to a near step and not simply cut down.
        QCOMPARE(area->scenePos(), QPointF(200, 160));
        // The drop also replaces the selection with the new component alone.
        QCOMPARE(canvas.selection(), QList<NQWinComponentWidget *>{area});
    }

    // The main fill of each icon at a point inside it.
    void icons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPoint>("probe");
        QTest::addColumn<QColor>("colour");
        // The probes are pixels of the 20 by 20 icon. Kind 2, the label, has no row here because
        // its letter offers no dependable fill point; labelIcon checks it.
        QTest::newRow("button") << 1 << QPoint(4, 14) << QColor(0, 122, 204);
        QTest::newRow("text box") << 3 << QPoint(12, 10) << QColor(51, 51, 55);
        QTest::newRow("check box") << 4 << QPoint(9, 7) << QColor(45, 45, 48);
        QTest::newRow("radio button") << 5 << QPoint(8, 10) << QColor(0, 122, 204);
        QTest::newRow("text area") << 6 << QPoint(15, 15) << QColor(51, 51, 55);
    }

    void icons()
    {
        QFETCH(int, kind);
        QFETCH(QPoint, probe);
        QFETCH(QColor, colour);
        const QImage image = NQWinToolBox::makeComponentIcon(NQWinControlType(kind)).pixmap(20, 20).toImage();
        QCOMPARE(image.size(), QSize(20, 20));
        QCOMPARE(image.pixelColor(probe), colour);
        QCOMPARE(image.pixelColor(0, 19).alpha(), 0);  // transparent around
    }

    void labelIcon()
    {
        const QImage image = NQWinToolBox::makeComponentIcon(NQWin::Label).pixmap(20, 20).toImage();
        int letter = 0;
        for (int y = 0; y < 20; ++y) {
            // The letter's shape depends on the font, so pixels of the exact text colour are
            // counted instead of probing one point. Each match adds 1, and blended edge pixels do
            // not count.
            for (int x = 0; x < 20; ++x)
                letter += image.pixelColor(x, y) == QColor(204, 204, 204);
        }
        QVERIFY(letter >= 5);
    }
};

// Supplies a main that creates the application object the widgets need and runs the slots. The moc
// include after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestNqwinToolBox)
#include "tst_nqwintoolbox.moc"
