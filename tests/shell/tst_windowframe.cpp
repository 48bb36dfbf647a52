// The border hit test of the frameless window, as a table: the 5-pixel bands on the left and top,
// the 4-pixel ones on the right and bottom, corners first, nothing while maximised, offsets of
// either sign; and the edges a resize from each border moves, with the cursor it shows.
#include "WindowFrame.h"

#include <QTest>

using namespace WindowFrame;

Q_DECLARE_METATYPE(WindowFrame::HitCode)

class TestWindowFrame : public QObject
{
    Q_OBJECT

private slots:
    void hitTest_data()
    {
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<int>("code");
        // A 1400×900 window; halfway down is y 450, halfway across x 700.
        QTest::newRow("corner 3,3") << QPoint(3, 3) << false << 13;
        QTest::newRow("top left 0,0") << QPoint(0, 0) << false << 13;
        QTest::newRow("left dx 4") << QPoint(4, 450) << false << 10;
        QTest::newRow("left dx 5") << QPoint(5, 450) << false << 0;
        QTest::newRow("right W-4") << QPoint(1396, 450) << false << 11;
        QTest::newRow("right W-5") << QPoint(1395, 450) << false << 0;
        QTest::newRow("right W-1") << QPoint(1399, 450) << false << 11;
        QTest::newRow("top dy 4") << QPoint(700, 4) << false << 12;
        QTest::newRow("top dy 5") << QPoint(700, 5) << false << 0;
        QTest::newRow("bottom H-4") << QPoint(700, 896) << false << 15;
        QTest::newRow("bottom H-5") << QPoint(700, 895) << false << 0;
        QTest::newRow("top right") << QPoint(1397, 2) << false << 14;
        QTest::newRow("bottom left") << QPoint(2, 898) << false << 16;
        QTest::newRow("bottom right") << QPoint(1398, 898) << false << 17;
        QTest::newRow("middle") << QPoint(700, 450) << false << 0;
        QTest::newRow("maximised corner") << QPoint(0, 0) << true << 0;
        QTest::newRow("maximised right") << QPoint(1398, 450) << true << 0;
        // A point left of or above the window (a monitor left of the primary one) keeps its sign.
        QTest::newRow("negative dx") << QPoint(-3, 450) << false << 10;
        QTest::newRow("negative dy") << QPoint(700, -2) << false << 12;
        QTest::newRow("negative both") << QPoint(-1, -1) << false << 13;
    }

    void hitTest()
    {
        QFETCH(QPoint, offset);
        QFETCH(bool, maximized);
        QFETCH(int, code);
        QCOMPARE(static_cast<int>(WindowFrame::hitTest(offset, QSize(1400, 900), maximized)), code);
    }

    void resizeEdgesAndCursors()
    {
        const struct
        {
            HitCode code;
            Qt::Edges edges;
            Qt::CursorShape cursor;
        } rows[] = {
            {HitNone, {}, Qt::ArrowCursor},
            {HitLeft, Qt::LeftEdge, Qt::SizeHorCursor},
            {HitRight, Qt::RightEdge, Qt::SizeHorCursor},
            {HitTop, Qt::TopEdge, Qt::SizeVerCursor},
            {HitBottom, Qt::BottomEdge, Qt::SizeVerCursor},
            {HitTopLeft, Qt::TopEdge | Qt::LeftEdge, Qt::SizeFDiagCursor},
            {HitTopRight, Qt::TopEdge | Qt::RightEdge, Qt::SizeBDiagCursor},
            {HitBottomLeft, Qt::BottomEdge | Qt::LeftEdge, Qt::SizeBDiagCursor},
            {HitBottomRight, Qt::BottomEdge | Qt::RightEdge, Qt::SizeFDiagCursor},
        };
        for (const auto &row : rows) {
            QCOMPARE(WindowFrame::resizeEdges(row.code), static_cast<int>(row.edges));
            QCOMPARE(WindowFrame::resizeCursor(row.code), row.cursor);
        }
    }

    void noNativeHitTestOffWindows()
    {
#ifndef Q_OS_WIN
        long result = -1;
        QVERIFY(!answerNativeHitTest(nullptr, false, &result));
        QCOMPARE(result, -1L);
#endif
    }
};

QTEST_APPLESS_MAIN(TestWindowFrame)
#include "tst_windowframe.moc"
