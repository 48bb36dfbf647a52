#pragma once

#include <QPoint>
#include <QSize>
#include <QtGlobal>
#include <QtCore/qnamespace.h>

// The frame of a top-level window that draws its own title bar: which edge or corner of the
// window a point lies on, and the host's help with resizing and its compositor's shadow.
namespace WindowFrame {

// The hit codes of the Windows frame; the values are those of WM_NCHITTEST's answers.
enum HitCode {
    HitNone = 0,  // no border: the window's own handling decides
    HitLeft = 10,
    HitRight = 11,
    HitTop = 12,
    HitTopLeft = 13,
    HitTopRight = 14,
    HitBottom = 15,
    HitBottomLeft = 16,
    HitBottomRight = 17,
};

// The border under a point at offset (dx, dy) from the window's top-left corner in a window of
// the given size: 5-pixel bands on the left and top (offsets 0 to 4), 4-pixel bands on the right
// and bottom (W - 4 to W - 1), corners first. A maximised window has no border. Offsets keep
// their sign, so a point left of or above the window answers the left or top band.
HitCode hitTest(QPoint offset, QSize windowSize, bool maximized);

// The edges a resize from that border moves, as Qt::Edges bits (0 for HitNone).
int resizeEdges(HitCode code);
// The cursor that shows the resize over that border (Qt::ArrowCursor for HitNone).
Qt::CursorShape resizeCursor(HitCode code);

// Windows: answers WM_NCHITTEST of the native message (a MSG) by hitTest on the window's
// rectangle and returns true with the code in result; false for every other message or when no
// border is hit. Other hosts get no such message and always return false.
bool answerNativeHitTest(void *message, bool maximized, long *result);

// Windows: lets the compositor draw the non-client area and extends the frame one pixel into the
// client area, which gives the frameless window its shadow. Other hosts: nothing.
void extendFrameIntoClientArea(quintptr nativeHandle);

} // namespace WindowFrame
