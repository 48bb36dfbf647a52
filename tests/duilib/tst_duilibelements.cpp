// The element items: the tag table, attribute reading, colours, handles, and the item's own
// mouse handling for selecting, moving and resizing, driven through the canvas's viewport.

#include "DuilibFixture.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>

using namespace DuilibFixture;

// Bare elements, made with a null second argument, serve where a method can be called directly;
// the mouse, hover and menu tests need a shown canvas, since they go through its viewport. Element
// types are row numbers of the tag table, from 0 for "Window" to 23 for "DateTime", with 24 for a
// tag that is not in it.
class TestDuilibElements : public QObject
{
    Q_OBJECT

private slots:
    void initialSizes_data();
    void initialSizes();
    void tagTable();
    void attrWidth_data();
    void attrWidth();
    void parseColor_data();
    void parseColor();
    void handles();
    void hoverCursor();
    void handleDragResizesAndMoves();
    void rootLeftHandleWidensToTheRight();
    void releaseWritesSizeAttributes();
    void rightPressAndLockedElementsIgnored();
    void contextMenu();
};

// Types 1 and 6 are the first and last containers, 7 and 23 the ends of the range behind them, so
// each pair covers the edges of one default size.
void TestDuilibElements::initialSizes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("Window") << 0 << QSizeF(960, 640);
    QTest::newRow("VerticalLayout") << 1 << QSizeF(200, 150);
    QTest::newRow("Container") << 6 << QSizeF(200, 150);
    QTest::newRow("Button") << 7 << QSizeF(120, 30);
    QTest::newRow("DateTime") << 23 << QSizeF(120, 30);
}

void TestDuilibElements::initialSizes()
{
    QFETCH(int, type);
    QFETCH(QSizeF, size);
    DuilibComponentWidget element(type, nullptr);
    QCOMPARE(element.size(), size);
    QCOMPARE(element.boundingRect(), QRectF(QPointF(0, 0), size));
}

void TestDuilibElements::tagTable()
{
    // The whole tag must match, in any letter case: "Buttons" and the empty string both give 24.
    const struct
    {
        const char *tag;
        int type;
    } lookups[] = {{"button", 7},   {"BUTTON", 7},        {"Button", 7},   {"window", 0},  {"VerticalLayout", 1},
                   {"DateTime", 23}, {"Include", 24},     {"Font", 24},    {"", 24},       {"Buttons", 24}};
    for (const auto &lookup : lookups)
        QCOMPARE(DuilibComponentWidget::typeFromTag(QLatin1String(lookup.tag)), lookup.type);
    // Numbers outside 0 to 23 fall back to "Control". The round trip below also fails when two
    // rows share a tag, as a lookup can return just one of them.
    QCOMPARE(DuilibComponentWidget::tagFromType(24), QStringLiteral("Control"));
    QCOMPARE(DuilibComponentWidget::tagFromType(-1), QStringLiteral("Control"));
    QCOMPARE(DuilibComponentWidget::tagFromType(6), QStringLiteral("Container"));
    // Every row's tag leads back to its own type.
    for (int type = 0; type < 24; ++type)
        QCOMPARE(DuilibComponentWidget::typeFromTag(DuilibComponentWidget::tagFromType(type)), type);
}

// -1 stands for no usable width, so a written "-1" cannot be told from a missing value. Zero is a
// real width, and "1.5" is refused, not rounded.
void TestDuilibElements::attrWidth_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("width");
    QTest::newRow("number") << "52" << 52;
    QTest::newRow("letters") << "abc" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("minus one") << "-1" << -1;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("fraction") << "1.5" << -1;
}

void TestDuilibElements::attrWidth()
{
    QFETCH(QString, value);
    QFETCH(int, width);
    DuilibComponentWidget element(7, nullptr);
    QCOMPARE(element.attrWidth(), -1);
    element.setAttributes({{QStringLiteral("width"), value}, {QStringLiteral("height"), value}});
    QCOMPARE(element.attrWidth(), width);
    QCOMPARE(element.attrHeight(), width);
}

// Eight digits are alpha, red, green and blue, as in #80102030 with alpha 128 and 16, 32, 48; six
// digits are opaque. The prefix may be #, 0x or both. "#-12345" has six characters after the # and
// a number parser would take the sign, so the digits themselves have to be checked.
void TestDuilibElements::parseColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    QTest::newRow("argb") << "#FF2D2D30" << QColor(45, 45, 48);
    QTest::newRow("half alpha") << "#80102030" << QColor(16, 32, 48, 128);
    QTest::newRow("0X six") << "0XABCDEF" << QColor(0xAB, 0xCD, 0xEF);
    QTest::newRow("# then 0x") << "#0x00FF00" << QColor(0, 255, 0);
    QTest::newRow("three digits") << "#FFF" << QColor();
    QTest::newRow("four digits") << "#FF00" << QColor();
    QTest::newRow("not hex") << "#GG2D2D30" << QColor();
    QTest::newRow("sign") << "#-12345" << QColor();
    QTest::newRow("empty") << "" << QColor();
}

void TestDuilibElements::parseColor()
{
    QFETCH(QString, text);
    QFETCH(QColor, color);
    const QColor parsed = DuilibComponentWidget::parseColor(text);
    QCOMPARE(parsed.isValid(), color.isValid());
    if (color.isValid())
        QCOMPARE(parsed.rgba(), color.rgba());
}

// The eight squares of 6 lie inside the edges, numbered clockwise from 1 at the top left. For 100
// x 40 the middle ones start at (100 - 6) / 2 = 47 and (40 - 6) / 2 = 17, the far ones at 94 and
// 34.
void TestDuilibElements::handles()
{
    DuilibComponentWidget element(7, nullptr);
    element.resize(100, 40);
    const QRectF expected[] = {{0, 0, 6, 6},   {47, 0, 6, 6},   {94, 0, 6, 6}, {94, 17, 6, 6},
                               {94, 34, 6, 6}, {47, 34, 6, 6}, {0, 34, 6, 6}, {0, 17, 6, 6}};
    for (int id = 1; id <= 8; ++id)
        QCOMPARE(element.handleRect(id), expected[id - 1]);
    QCOMPARE(element.handleRect(0), QRectF());
    QCOMPARE(element.handleRect(9), QRectF());

    // No handles until selected.
    QCOMPARE(element.handleAt(QPointF(1, 1)), 0);
    element.setElementSelected(true);
    for (int id = 1; id <= 8; ++id)
        QCOMPARE(element.handleAt(expected[id - 1].center()), id);
    // The hit area is the square grown by 2 on every side.
    QCOMPARE(element.handleAt(QPointF(-2, -2)), 1);
    // The first square, 0 to 6, grows to -2 to 8 with its edges included, so 8,8 still hits and
    // 8.5 misses.
    QCOMPARE(element.handleAt(QPointF(8, 8)), 1);
    QCOMPARE(element.handleAt(QPointF(8.5, 3)), 0);
    QCOMPARE(element.handleAt(QPointF(50, 20)), 0);
}

// Without a document the dropped button becomes element 0 and is selected, which its handles need.
void TestDuilibElements::hoverCursor()
{
    DuilibDesignCanvas canvas;
    showCanvas(canvas);
    QVERIFY(dropText(canvas, QStringLiteral("Button"), QPointF(100, 100)));
    DuilibComponentWidget *button = canvas.elements().value(0);
    QVERIFY(button && button->isElementSelected());
    const QRectF rect = sceneRect(button);
    // Opposite corners share a diagonal cursor. The last offset, a quarter of the width in at half
    // height, misses the handles and so asks for the move cursor.
    const struct
    {
        QPointF offset;
        Qt::CursorShape shape;
    } cases[] = {{{1, 1}, Qt::SizeFDiagCursor},          {{rect.width() - 2, rect.height() - 2}, Qt::SizeFDiagCursor},
                 {{rect.width() - 2, 1}, Qt::SizeBDiagCursor}, {{rect.width() / 2, 1}, Qt::SizeVerCursor},
                 {{1, rect.height() / 2}, Qt::SizeHorCursor},  {{rect.width() / 4, rect.height() / 2}, Qt::SizeAllCursor}};
    for (const auto &hover : cases) {
        mouse(canvas.viewport(), QEvent::MouseMove, canvas.mapFromScene(rect.topLeft() + hover.offset), Qt::NoButton,
              Qt::NoButton);
        QCOMPARE(button->cursor().shape(), hover.shape);
    }
    // Not selected: no handles, the arrow.
    canvas.clearSelection();
    // 2,2 lies in the top-left square, so the arrow shows that the selection was what switched the
    // handles on.
    mouse(canvas.viewport(), QEvent::MouseMove, canvas.mapFromScene(rect.topLeft() + QPointF(2, 2)), Qt::NoButton,
          Qt::NoButton);
    QCOMPARE(button->cursor().shape(), Qt::ArrowCursor);
}

void TestDuilibElements::handleDragResizesAndMoves()
{
    DuilibDesignCanvas canvas;
    showCanvas(canvas);
    QVERIFY(dropText(canvas, QStringLiteral("Button"), QPointF(100, 100)));
    DuilibComponentWidget *button = canvas.elements().value(0);
    QVERIFY(button);
    QVERIFY(button->isElementSelected());
    // Away from the handles a press moves it.
    const QPointF before = button->pos();
    drag(canvas, sceneRect(button).center(), sceneRect(button).center() + QPointF(15, -5));
    QCOMPARE(button->pos(), before + QPointF(15, -5));

    // From 40 x 30 a drag of the top-left corner by 30,30 leaves 10 x 0, below the minimum of 20 x
    // 10 in both directions. The position still moves the full 30, so the right edge ends at 30 +
    // 20 = 50, not 40.
    button->resize(40, 30);
    const QPointF start = button->pos();
    // Attached after the direct resize, so the count of 1 belongs to the drag.
    QSignalSpy resized(button, &DuilibComponentWidget::componentResized);
    drag(canvas, sceneRect(button).topLeft() + QPointF(1, 1), sceneRect(button).topLeft() + QPointF(31, 31));
    // 10 x 0 is raised to the minimum; the position is not corrected.
    QCOMPARE(button->size(), QSizeF(20, 10));
    QCOMPARE(button->pos(), start + QPointF(30, 30));
    QCOMPARE(resized.count(), 1);
    QVERIFY(canvas.isModified());
}

// The root stays at 0,0, so pulling its left edge out by 50 widens it to 450 on the right instead.
// The first click is needed because handles react only while their element is selected.
void TestDuilibElements::rootLeftHandleWidensToTheRight()
{
    DuilibDesignCanvas canvas;
    showCanvas(canvas);
    QTemporaryDir dir;
    QVERIFY(loadText(canvas, dir, "<Window size=\"400,300\"><VerticalLayout /></Window>"));
    DuilibComponentWidget *root = canvas.rootElement();
    click(canvas, QPointF(200, 150));
    QCOMPARE(canvas.selectedElements(), QList<DuilibComponentWidget *>{root});
    drag(canvas, QPointF(2, 150), QPointF(-48, 150));
    QCOMPARE(root->pos(), QPointF(0, 0));
    QCOMPARE(root->size(), QSizeF(450, 300));
    QCOMPARE(root->attribute(QStringLiteral("size")), QStringLiteral("450,300"));
    QCOMPARE(canvas.windowWidth(), 450);
}

// The button fills the 400 x 300 window, so its bottom-right handle is under 398,298, and the move
// by 12,-100 gives 412 x 200. A child stores this as "width" and "height", the root as "size".
// attributeChanged is not emitted for it.
void TestDuilibElements::releaseWritesSizeAttributes()
{
    DuilibDesignCanvas canvas;
    showCanvas(canvas);
    QTemporaryDir dir;
    QVERIFY(loadText(canvas, dir, "<Window size=\"400,300\" />"));
    QVERIFY(dropText(canvas, QStringLiteral("Button"), QPointF(50, 50)));
    DuilibComponentWidget *button = canvas.selectedElements().value(0);
    QVERIFY(button && button != canvas.rootElement());
    QSignalSpy changed(button, &DuilibComponentWidget::attributeChanged);
    const QRectF rect = sceneRect(button);
    QCOMPARE(rect, QRectF(0, 0, 400, 300));
    drag(canvas, QPointF(398, 298), QPointF(410, 198));
    QCOMPARE(button->attribute(QStringLiteral("width")), QStringLiteral("412"));
    QCOMPARE(button->attribute(QStringLiteral("height")), QStringLiteral("200"));
    QVERIFY(button->attribute(QStringLiteral("size")).isEmpty());
    QCOMPARE(changed.count(), 0);
}

void TestDuilibElements::rightPressAndLockedElementsIgnored()
{
    DuilibDesignCanvas canvas;
    showCanvas(canvas);
    QTemporaryDir dir;
    QVERIFY(loadText(canvas, dir, "<Window size=\"400,300\"><VerticalLayout><Button height=\"40\" /></VerticalLayout></Window>"));
    DuilibComponentWidget *loaded = canvas.elements().at(2);
    QVERIFY(loaded->isLocked());
    QVERIFY(dropText(canvas, QStringLiteral("Label"), QPointF(100, 100)));
    DuilibComponentWidget *dropped = canvas.selectedElements().value(0);
    QVERIFY(dropped && !dropped->isLocked());
    canvas.clearSelection();

    QSignalSpy droppedSelected(dropped, &DuilibComponentWidget::componentSelected);
    const QPointF droppedPos = dropped->pos();
    drag(canvas, sceneRect(dropped).center(), sceneRect(dropped).center() + QPointF(20, 20), Qt::RightButton);
    QCOMPARE(droppedSelected.count(), 0);
    QCOMPARE(dropped->pos(), droppedPos);

    // A locked element lets the press through to the root, which selects itself.
    QSignalSpy loadedSelected(loaded, &DuilibComponentWidget::componentSelected);
    const QRectF lockedRect = sceneRect(loaded);
    drag(canvas, lockedRect.center(), lockedRect.center() + QPointF(20, 20));
    QCOMPARE(loadedSelected.count(), 0);
    // Compared in scene coordinates, so this also shows that the root did not move under the drag.
    QCOMPARE(sceneRect(loaded), lockedRect);
    QCOMPARE(canvas.selectedElements(), QList<DuilibComponentWidget *>{canvas.rootElement()});
}

// The button fills the window, so the fixed point in its centre lies on the root once the button
// is gone. That is how the last menu comes from the root.
void TestDuilibElements::contextMenu()
{
    DuilibDesignCanvas canvas;
    showCanvas(canvas);
    QTemporaryDir dir;
    QVERIFY(loadText(canvas, dir, "<Window size=\"400,300\" />"));
    QVERIFY(dropText(canvas, QStringLiteral("Button"), QPointF(50, 50)));
    DuilibComponentWidget *button = canvas.selectedElements().value(0);
    QVERIFY(button);

    const QPointF point = sceneRect(button).center();
    QStringList shown;
    QString choice;
    // Stands in for showing the menu: it records the captions and returns the action whose text
    // equals the choice, or null as for a dismissed menu. The runner is shared by all elements and
    // refers to locals of this test, so the last line puts the real exec back.
    DuilibComponentWidget::setMenuRunner([&](QMenu &menu, const QPoint &) -> QAction * {
        shown.clear();
        QAction *chosen = nullptr;
        for (QAction *action : menu.actions()) {
            if (action->isSeparator())
                continue;
            shown << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
            if (action->text() == choice)
                chosen = action;
        }
        return chosen;
    });
    const auto openMenu = [&](const QString &chosen) {
        choice = chosen;
        const QPoint pos = canvas.mapFromScene(point);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, canvas.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(canvas.viewport(), &event);
    };

    openMenu(QStringLiteral("复制名称: "));
    QCOMPARE(shown, (QStringList{QStringLiteral("删除"), QStringLiteral("复制名称:  (disabled)")}));
    button->setAttribute(QStringLiteral("name"), QStringLiteral("okButton"));
    // Cleared so that the name found afterwards must come from the menu action.
    QApplication::clipboard()->clear();
    openMenu(QStringLiteral("复制名称: okButton"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("okButton"));

    // The element goes once the menu's handler has returned.
    openMenu(QStringLiteral("删除"));
    // The removal is deferred because the element is still running its own menu handler, and
    // deleting it there would pull the object from under that code. The list is checked at once,
    // then again until the event loop has done the removal.
    QVERIFY(canvas.elements().contains(button));
    QTRY_COMPARE(canvas.elements(), QList<DuilibComponentWidget *>{canvas.rootElement()});
    QVERIFY(canvas.rootElement()->childElements().isEmpty());

    // The root offers no removal.
    openMenu(QString());
    QCOMPARE(shown.first(), QStringLiteral("删除 (disabled)"));
    DuilibComponentWidget::setMenuRunner([](QMenu &menu, const QPoint &pos) { return menu.exec(pos); });
}

QTEST_MAIN(TestDuilibElements)
#include "tst_duilibelements.moc"
