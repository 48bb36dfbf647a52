/*
 * Maps a point in a window to a border code, and that code to the edges a resize moves or the
 * cursor to show. On Windows the native hit-test message goes through the same mapping after its
 * screen position is made relative to the window. Nothing here keeps state, so the calls need no
 * order among themselves.
 */
#include "WindowFrame.h"


#ifdef Q_OS_WIN
#include <windows.h>
#include <dwmapi.h>
#endif

namespace WindowFrame {

namespace {

// The left and top bands cover offsets 0..4, the right and bottom ones W-4..W-1: the comparisons
// below are the behaviour and are kept as they are.
constexpr int band = 5;

// A true flag requires the point to be in that band; a false one accepts either. The HitLeft rule
// therefore also fits a top-left point, which is why the corner rules must come first.
struct HitRule
{
    bool top, bottom, left, right;
    HitCode code;
};

// First match wins.
constexpr HitRule hitRules[] = {
    {true, false, true, false, HitTopLeft},
    {true, false, false, true, HitTopRight},
    {false, true, true, false, HitBottomLeft},
    {false, true, false, true, HitBottomRight},
    {false, false, true, false, HitLeft},
    {false, false, false, true, HitRight},
    {true, false, false, false, HitTop},
    {false, true, false, false, HitBottom},
};

} // namespace

HitCode hitTest(QPoint offset, QSize windowSize, bool maximized)
{
    if (maximized)
        return HitNone;
    const int dx = offset.x();
    const int dy = offset.y();
    const bool top = dy < band;
    // The comparison is strict and has no upper limit: at height 100, offset 95 is outside, while
    // 96 and anything beyond the window is inside.
    const bool bottom = dy > windowSize.height() - band;
    const bool left = dx < band;
    const bool right = dx > windowSize.width() - band;
    for (const HitRule &rule : hitRules) {
        // In a window narrower than 9 pixels the left and right bands overlap, and the earlier
        // left rule wins.
        if ((!rule.top || top) && (!rule.bottom || bottom) && (!rule.left || left) && (!rule.right || right))
            return rule.code;
    }
    return HitNone;
}

int resizeEdges(HitCode code)
{
    switch (code) {
    case HitLeft:
        return Qt::LeftEdge;
    case HitRight:
        return Qt::RightEdge;
    case HitTop:
        return Qt::TopEdge;
    case HitBottom:
        return Qt::BottomEdge;
    case HitTopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case HitTopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case HitBottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case HitBottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    // A value outside the enumeration also ends at the 0 below.
    case HitNone:
        break;
    }
    return 0;
}

Qt::CursorShape resizeCursor(HitCode code)
{
    switch (code) {
    case HitLeft:
    case HitRight:
        return Qt::SizeHorCursor;
    case HitTop:
    case HitBottom:
        return Qt::SizeVerCursor;
    case HitTopLeft:
    case HitBottomRight:
        return Qt::SizeFDiagCursor;
    case HitTopRight:
    case HitBottomLeft:
        return Qt::SizeBDiagCursor;
    case HitNone:
        break;
    }
    return Qt::ArrowCursor;
}

#ifdef Q_OS_WIN

bool answerNativeHitTest(void *message, bool maximized, long *result)
{
    const MSG *msg = static_cast<const MSG *>(message);
    if (!msg || msg->message != WM_NCHITTEST || maximized)
        return false;
    // Screen coordinates, signed: a monitor left of or above the primary one has negative ones.
    const int x = static_cast<short>(LOWORD(msg->lParam));
    const int y = static_cast<short>(HIWORD(msg->lParam));
    RECT rect;
    if (!GetWindowRect(msg->hwnd, &rect))
        return false;
    // The difference works across monitors: x -1918 with rect.left -1920 gives offset 2, in the
    // left band.
    const HitCode code = hitTest(QPoint(x - rect.left, y - rect.top),
                                 QSize(rect.right - rect.left, rect.bottom - rect.top), maximized);
    // result stays unwritten whenever the answer is false.
    if (code == HitNone)
        return false;
    *result = code;
    return true;
}

void extendFrameIntoClientArea(quintptr nativeHandle)
{
    // The handle travels as an integer, so the header needs no Windows types.
    const HWND window = reinterpret_cast<HWND>(nativeHandle);
    const DWMNCRENDERINGPOLICY policy = DWMNCRP_ENABLED;
    DwmSetWindowAttribute(window, DWMWA_NCRENDERING_POLICY, &policy, sizeof(policy));
    const MARGINS margins = {1, 1, 1, 1};
    DwmExtendFrameIntoClientArea(window, &margins);
}

#else

bool answerNativeHitTest(void *, bool, long *)
{
    return false;
}

void extendFrameIntoClientArea(quintptr)
{
}

#endif

} // namespace WindowFrame
