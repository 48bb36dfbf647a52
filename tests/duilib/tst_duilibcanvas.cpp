// The canvas: the stacking layout, selection with its signals, zoom, drops, keys, and the root
// resize that moves the window edge, driven through the viewport as a user would.

#include "DuilibFixture.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

using namespace DuilibFixture;

// Every test builds its own canvas, so none depends on what another left behind. elements()
// follows document order with the root at 0, so a changed markup string can also shift the indices
// used after it. Tests that send wheel, mouse, key or drop events call showCanvas first.
class TestDuilibCanvas : public QObject
{
    Q_OBJECT

private slots:
    void verticalStack();
    void flexibleMinimum();
    void horizontalStack();
    void hiddenChildren();
    void inset_data();
    void inset();
    void tabLayoutUntouched();
    void selectionSignals();
    void zoom();
    void middleButtonPans();
    void dropJoinsLayout();
    void dropOfUnknownText();
    void selectAllAndDelete();
    void clickOnLoadedElementSelectsRoot();
    void rootHandleDrag();
};

// The button's fixed 38 comes off the layout's 200, and the label, which has no height, takes the
// remaining 162.
void TestDuilibCanvas::verticalStack()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(loadText(canvas, dir,
                     "<Window size=\"300,400\"><Container><VerticalLayout height=\"200\" width=\"100\">"
                     "<Button height=\"38\" /><Label /></VerticalLayout></Container></Window>"));
    DuilibComponentWidget *layout = canvas.elements().at(2);
    // Sized by hand because layoutChildren works from the current size, and the parent may have
    // given the layout another while loading.
    layout->resize(100, 200);
    canvas.layoutChildren(layout);
    const QList<DuilibComponentWidget *> &children = layout->childElements();
    QCOMPARE(children.at(0)->pos(), QPointF(0, 0));
    QCOMPARE(children.at(0)->size(), QSizeF(100, 38));
    QCOMPARE(children.at(1)->pos(), QPointF(0, 38));
    QCOMPARE(children.at(1)->size(), QSizeF(100, 162));
}

// An even share of 50 would be 25 each, but a flexible child is not made smaller than 30. The
// stack runs to 60 and is left to overflow the window.
void TestDuilibCanvas::flexibleMinimum()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(loadText(canvas, dir,
                     "<Window size=\"300,50\"><Button /><Label /></Window>"));
    const QList<DuilibComponentWidget *> &children = canvas.rootElement()->childElements();
    QCOMPARE(children.at(0)->size(), QSizeF(300, 30));
    QCOMPARE(children.at(1)->pos(), QPointF(0, 30));
    QCOMPARE(DuilibFixture::sceneRect(children.at(1)).bottom(), 60.0);
}

// The fixed 50 leaves 250, shared by the label and the edit at 125 each. A child without a height
// fills all 100, while the button keeps its own 20.
void TestDuilibCanvas::horizontalStack()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(loadText(canvas, dir,
                     "<Window size=\"300,100\"><HorizontalLayout><Button width=\"50\" height=\"20\" /><Label />"
                     "<Edit /></HorizontalLayout></Window>"));
    const QList<DuilibComponentWidget *> &children = canvas.elements().at(1)->childElements();
    QCOMPARE(DuilibFixture::sceneRect(children.at(0)), QRectF(0, 0, 50, 20));
    QCOMPARE(DuilibFixture::sceneRect(children.at(1)), QRectF(50, 0, 125, 100));
    QCOMPARE(DuilibFixture::sceneRect(children.at(2)), QRectF(175, 0, 125, 100));
}

// A hidden child shrinks to 0 x 0 and takes no room, so the label gets the full 200. The value is
// matched in any letter case.
void TestDuilibCanvas::hiddenChildren()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(loadText(canvas, dir,
                     "<Window size=\"300,200\"><Button height=\"50\" visible=\"FALSE\" /><Label /></Window>"));
    DuilibComponentWidget *hidden = canvas.elements().at(1);
    DuilibComponentWidget *label = canvas.elements().at(2);
    QCOMPARE(hidden->size(), QSizeF(0, 0));
    QVERIFY(!hidden->isVisible());
    QCOMPARE(label->pos(), QPointF(0, 0));
    QCOMPARE(label->size(), QSizeF(300, 200));

    hidden->setAttribute(QStringLiteral("visible"), QStringLiteral("true"));
    canvas.layoutTree(canvas.rootElement());
    QVERIFY(hidden->isVisible());
    QCOMPARE(hidden->size(), QSizeF(300, 50));
    QCOMPARE(label->pos(), QPointF(0, 50));
    QCOMPARE(label->size(), QSizeF(300, 150));
}

// The parts are left, top, right and bottom. In the uneven row the child starts at 1,2 and
// measures 300 - 1 - 3 = 296 by 200 - 2 - 4 = 194; spaces and a fifth part are ignored. With fewer
// than four parts, or text that is no number, the child covers the whole window.
void TestDuilibCanvas::inset_data()
{
    QTest::addColumn<QString>("inset");
    QTest::addColumn<QRectF>("child");
    QTest::newRow("four parts") << "8,8,8,8" << QRectF(8, 8, 284, 184);
    QTest::newRow("uneven") << " 1, 2 ,3,4,9" << QRectF(1, 2, 296, 194);
    QTest::newRow("three parts") << "8,8,8" << QRectF(0, 0, 300, 200);
    QTest::newRow("not numbers") << "a,b,c,d" << QRectF(0, 0, 300, 200);
}

void TestDuilibCanvas::inset()
{
    QFETCH(QString, inset);
    QFETCH(QRectF, child);
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(loadText(canvas, dir, QStringLiteral("<Window size=\"300,200\" inset=\"%1\"><Label /></Window>").arg(inset).toUtf8()));
    QCOMPARE(DuilibFixture::sceneRect(canvas.elements().at(1)), child);
}

// A pass sizes the tab layout itself but leaves its children as they are, so even visible="false"
// has no effect on the label.
void TestDuilibCanvas::tabLayoutUntouched()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(loadText(canvas, dir,
                     "<Window size=\"300,200\"><TabLayout><Button /><Label visible=\"false\" /></TabLayout></Window>"));
    DuilibComponentWidget *tab = canvas.elements().at(1);
    const QList<DuilibComponentWidget *> &children = tab->childElements();
    // These figures match nothing that stacking would give, so any repositioning by layoutTree
    // would show.
    children.at(0)->setPos(7, 9);
    children.at(0)->resize(33, 44);
    canvas.layoutTree(canvas.rootElement());
    QCOMPARE(tab->size(), QSizeF(300, 200));
    QCOMPARE(children.at(0)->pos(), QPointF(7, 9));
    QCOMPARE(children.at(0)->size(), QSizeF(33, 44));
    QCOMPARE(children.at(1)->size(), QSizeF(120, 30));
    QVERIFY(children.at(1)->isVisible());
}

void TestDuilibCanvas::selectionSignals()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(loadText(canvas, dir, "<Window><Button /><Label /></Window>"));
    DuilibComponentWidget *button = canvas.elements().at(1);
    DuilibComponentWidget *label = canvas.elements().at(2);
    QSignalSpy changed(&canvas, &DuilibDesignCanvas::selectionChanged);
    QSignalSpy selected(&canvas, &DuilibDesignCanvas::componentSelected);
    QSignalSpy buttonSelected(button, &DuilibComponentWidget::componentSelected);

    // The element's own signal leads back into the selection, which appends it there.
    canvas.selectElement(button, false);
    QCOMPARE(canvas.selectedElements(), QList<DuilibComponentWidget *>{button});
    QVERIFY(button->isElementSelected());
    QCOMPARE(buttonSelected.count(), 1);
    // One call gives two emissions of each canvas signal, one from the nested selection and one
    // from the outer call.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(selected.count(), 2);
    QCOMPARE(selected.last().at(0).value<DuilibComponentWidget *>(), button);

    // The nested call takes Control from the keyboard: without it, even an additive selection
    // ends with the new element alone.
    canvas.selectElement(label, true);
    QCOMPARE(canvas.selectedElements(), QList<DuilibComponentWidget *>{label});
    QVERIFY(!button->isElementSelected());

    // Selecting a selected element changes nothing but says so once.
    changed.clear();
    canvas.selectElement(label, true);
    QCOMPARE(canvas.selectedElements(), QList<DuilibComponentWidget *>{label});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(buttonSelected.count(), 1);

    // A null element clears the selection. This is still announced, with a null pointer as the
    // argument, so receivers of componentSelected have to accept null.
    canvas.selectElement(nullptr, false);
    QVERIFY(canvas.selectedElements().isEmpty());
    QVERIFY(!button->isElementSelected() && !label->isElementSelected());
    QCOMPARE(selected.last().at(0).value<DuilibComponentWidget *>(), nullptr);
}

void TestDuilibCanvas::zoom()
{
    DuilibDesignCanvas canvas;
    showCanvas(canvas, 400, 300);
    // Sends one wheel event straight to the viewport. A delta of 120 is one notch of an ordinary
    // wheel, and the modifiers travel inside the event, so no key has to be held.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPoint pos(100, 100);
        QWheelEvent event(pos, canvas.viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas.viewport(), &event);
    };
    // Ten notches in take the zoom to 5.0, and the twenty out that follow take it to 0.2. The
    // view's matrix is compared too, because m11 and m22 are the scales in use and must agree with
    // zoom().
    for (int i = 0; i < 10; ++i)
        wheel(120, Qt::ControlModifier);
    QCOMPARE(canvas.zoom(), 5.0);
    QCOMPARE(canvas.transform().m11(), 5.0);
    for (int i = 0; i < 20; ++i)
        wheel(-120, Qt::ControlModifier);
    QCOMPARE(canvas.zoom(), 0.2);
    QCOMPARE(canvas.transform().m22(), 0.2);

    // Without Control the wheel scrolls.
    for (int i = 0; i < 20; ++i)
        wheel(120, Qt::ControlModifier);
    // A notch with a positive delta scrolls up and lowers the bar's value, so the bar starts at
    // its maximum. The check that this is above 0 makes sure there is room to move.
    canvas.verticalScrollBar()->setValue(canvas.verticalScrollBar()->maximum());
    const int scrolled = canvas.verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    wheel(120, Qt::NoModifier);
    QCOMPARE(canvas.zoom(), 5.0);
    QVERIFY(canvas.verticalScrollBar()->value() < scrolled);
}

// The window is larger than the 400 x 300 canvas, which gives both scroll bars a range. The
// pointer goes from 200,150 to 140,100 and the content follows it, so the bars end at 60 and 50.
void TestDuilibCanvas::middleButtonPans()
{
    DuilibDesignCanvas canvas;
    showCanvas(canvas, 400, 300);
    QTemporaryDir dir;
    QVERIFY(loadText(canvas, dir, "<Window size=\"960,640\"><Button /></Window>"));
    QWidget *viewport = canvas.viewport();
    QSignalSpy selected(&canvas, &DuilibDesignCanvas::componentSelected);
    mouse(viewport, QEvent::MouseButtonPress, QPoint(200, 150), Qt::MiddleButton, Qt::MiddleButton);
    mouse(viewport, QEvent::MouseMove, QPoint(150, 110), Qt::NoButton, Qt::MiddleButton);
    mouse(viewport, QEvent::MouseMove, QPoint(140, 100), Qt::NoButton, Qt::MiddleButton);
    mouse(viewport, QEvent::MouseButtonRelease, QPoint(140, 100), Qt::MiddleButton, Qt::NoButton);
    QCOMPARE(canvas.horizontalScrollBar()->value(), 60);
    QCOMPARE(canvas.verticalScrollBar()->value(), 50);
    QCOMPARE(selected.count(), 0);
    QCOMPARE(viewport->cursor().shape(), Qt::ArrowCursor);
}

// The drop point is over a button, yet the new element joins the row around it. The text "button"
// is matched in any letter case and yields the tag "Button".
void TestDuilibCanvas::dropJoinsLayout()
{
    DuilibDesignCanvas canvas;
    showCanvas(canvas);
    QTemporaryDir dir;
    QVERIFY(loadText(canvas, dir,
                     "<Window size=\"400,300\"><VerticalLayout><HorizontalLayout height=\"40\">"
                     "<Button width=\"60\" /></HorizontalLayout></VerticalLayout></Window>"));
    DuilibComponentWidget *row = canvas.elements().at(2);
    DuilibComponentWidget *existing = canvas.elements().at(3);
    QSignalSpy modified(&canvas, &DuilibDesignCanvas::fileModified);
    QVERIFY(dropText(canvas, QStringLiteral("button"), sceneRect(existing).center()));
    QCOMPARE(row->childElements().size(), 2);
    DuilibComponentWidget *added = row->childElements().at(1);
    QCOMPARE(added->tagName(), QStringLiteral("Button"));
    QCOMPARE(added->parentElement(), row);
    QCOMPARE(added->parentItem(), row);
    QVERIFY(!added->isLocked());
    QCOMPARE(canvas.selectedElements(), QList<DuilibComponentWidget *>{added});
    QCOMPARE(canvas.elements().last(), added);
    // Laid out by the row: after the fixed button, the rest of the width.
    QCOMPARE(sceneRect(added), QRectF(60, 0, 340, 40));
    QCOMPARE(modified.count(), 1);
    QVERIFY(canvas.isModified());
}

// "Include" is not in the tag table, and "Button " fails because the text is not trimmed before
// the lookup. A refused drop leaves the element list and the modified flag as they were.
void TestDuilibCanvas::dropOfUnknownText()
{
    DuilibDesignCanvas canvas;
    showCanvas(canvas);
    QTemporaryDir dir;
    QVERIFY(loadText(canvas, dir, "<Window size=\"400,300\"><VerticalLayout /></Window>"));
    const QList<DuilibComponentWidget *> before = canvas.elements();
    QVERIFY(!dropText(canvas, QStringLiteral("Include"), QPointF(50, 50)));
    QVERIFY(!dropText(canvas, QStringLiteral("Button "), QPointF(50, 50)));
    QCOMPARE(canvas.elements(), before);
    QVERIFY(canvas.elements().at(1)->childElements().isEmpty());
    QVERIFY(!canvas.isModified());
}

void TestDuilibCanvas::selectAllAndDelete()
{
    // Declared before the canvas so that it is destroyed after it. The root survives the Delete
    // key, and its destroyed signal may still append here while the canvas is torn down.
    QList<QObject *> removed;
    DuilibDesignCanvas canvas;
    showCanvas(canvas);
    QTemporaryDir dir;
    QVERIFY(loadText(canvas, dir,
                     "<Window size=\"400,300\"><VerticalLayout><HorizontalLayout><Button /><Label /></HorizontalLayout>"
                     "<Edit /></VerticalLayout></Window>"));
    QVERIFY(dropText(canvas, QStringLiteral("Progress"), QPointF(200, 280)));
    QCOMPARE(canvas.elements().size(), 7);
    canvas.selectElement(canvas.rootElement(), false);

    key(canvas, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(canvas.selectedElements().size(), 1);
    key(canvas, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(canvas.selectedElements().size(), 7);

    for (DuilibComponentWidget *element : canvas.elements())
        connect(element, &QObject::destroyed, this, [&removed](QObject *object) { removed.append(object); });
    // The selection holds parents together with their own descendants, so a child may go with its
    // parent before its own turn comes. Six different addresses in six signals show that each went
    // once; they belong to dead objects and may be compared but not used.
    key(canvas, Qt::Key_Delete);
    QCOMPARE(canvas.elements(), QList<DuilibComponentWidget *>{canvas.rootElement()});
    QVERIFY(canvas.rootElement()->childElements().isEmpty());
    QVERIFY(canvas.selectedElements().isEmpty());
    QVERIFY(!canvas.rootElement()->isElementSelected());
    QCOMPARE(removed.size(), 6);
    QCOMPARE(QSet<QObject *>(removed.begin(), removed.end()).size(), 6);
    QCOMPARE(canvas.scene()->items().size(), 1);
}

// The click falls on the loaded button, but loaded elements are locked and the root receives it.
// Delete then removes nothing, yet it does clear the selection. The inset of 20 keeps a border of
// the root free of children for the second click at 5,5.
void TestDuilibCanvas::clickOnLoadedElementSelectsRoot()
{
    DuilibDesignCanvas canvas;
    showCanvas(canvas);
    QTemporaryDir dir;
    QVERIFY(loadText(canvas, dir, "<Window size=\"400,300\" inset=\"20,20,20,20\"><VerticalLayout><Button /></VerticalLayout></Window>"));
    click(canvas, QPointF(200, 150));
    QCOMPARE(canvas.selectedElements(), QList<DuilibComponentWidget *>{canvas.rootElement()});
    key(canvas, Qt::Key_Delete);
    QCOMPARE(canvas.elements().size(), 3);
    QVERIFY(canvas.selectedElements().isEmpty());
    QVERIFY(!canvas.rootElement()->isElementSelected());

    // A click on the root's own empty area ends with nothing selected.
    click(canvas, QPointF(5, 5));
    QVERIFY(canvas.selectedElements().isEmpty());
}

// The first click selects the root, which switches its handles on. The bottom-right one covers 394
// to 400 by 294 to 300, so a press at 397,297 hits its centre, and the move by 100,50 makes the
// window 500 x 350.
void TestDuilibCanvas::rootHandleDrag()
{
    DuilibDesignCanvas canvas;
    showCanvas(canvas);
    QTemporaryDir dir;
    QVERIFY(loadText(canvas, dir, "<Window size=\"400,300\"><VerticalLayout><Label height=\"40\" /><Edit /></VerticalLayout></Window>"));
    QSignalSpy modified(&canvas, &DuilibDesignCanvas::fileModified);
    click(canvas, QPointF(200, 150));
    drag(canvas, QPointF(397, 297), QPointF(497, 347));
    DuilibComponentWidget *root = canvas.rootElement();
    QCOMPARE(root->size(), QSizeF(500, 350));
    // The item, its "size" attribute and the canvas's window width and height hold the same size
    // and must change together. The scene is 60 larger each way, 560 x 410.
    QCOMPARE(root->attribute(QStringLiteral("size")), QStringLiteral("500,350"));
    QCOMPARE(QSize(canvas.windowWidth(), canvas.windowHeight()), QSize(500, 350));
    QCOMPARE(canvas.scene()->sceneRect(), QRectF(0, 0, 560, 410));
    // The tree followed the window.
    QCOMPARE(sceneRect(canvas.elements().at(3)), QRectF(0, 40, 500, 310));
    QCOMPARE(modified.count(), 1);

    // The edge of the background's window area moved with it.
    QApplication::processEvents();
    // Grabbed pixels are read as scene coordinates, which holds while the view is unscrolled and
    // at zoom 1. The edge colour is expected at x = 500 and the colour outside the window at 505.
    const QImage image = canvas.viewport()->grab().toImage();
    QCOMPARE(QColor(image.pixel(500, 300)), QColor(80, 80, 85));
    QCOMPARE(QColor(image.pixel(505, 300)), QColor(30, 30, 30));
}

QTEST_MAIN(TestDuilibCanvas)
#include "tst_duilibcanvas.moc"
