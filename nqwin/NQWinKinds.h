#pragma once

#include <QMetaType>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The kinds of the self-drawn window designer. The numbers are stored in ".nqwin" files and
// mapped onto component types for builds, so they never change.
namespace NQWin {
enum ControlKind : int {
    Window = 0,
    Button = 1,
    Label = 2,
    TextBox = 3,
    CheckBox = 4,
    RadioButton = 5,
    TextArea = 6
};
} // namespace NQWin

using NQWinControlType = NQWin::ControlKind;
Q_DECLARE_METATYPE(NQWinControlType)

// What the designer knows of a kind: its Chinese type word, the event a double-click asks for,
// the smallest size an edit leaves it and the size a new item has.
struct NQWinKindInfo
{
    const char *typeWord;
    const char *defaultEvent;
    QSizeF minimumSize;
    QSizeF initialSize;
};

// The row of a kind; any value outside 0 to 6 gives the row of unknown kinds ("未知", "单击",
// 30 x 20, 100 x 32).
const NQWinKindInfo &nqwinKindInfo(int kind);
bool isNqwinKind(int kind);
// The events a handler can be written for, in the order the context menu lists them; empty for a
// kind outside 0 to 6.
QStringList nqwinKindEvents(int kind);

// Registers substitutes for the Windows fonts the designer paints with ("Microsoft YaHei UI",
// "Consolas"), so a machine without them paints with a CJK and a monospaced font of its own.
// Once per process; later calls do nothing.
void registerNqwinFontSubstitutes();
