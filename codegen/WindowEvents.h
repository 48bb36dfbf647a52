#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The events of the main window and of its controls: the stub the window procedure calls, the
// values the event carries, and the words a handler's name may end with ("主窗口.关闭",
// "按钮1.单击"). One list serves the stubs and everything else that names events, so every
// spelling a handler may use is accepted everywhere.
struct WindowEvent
{
    QString stub;             // "Click": the stub is On_<object>_Click
    QString parameters;       // the stub's C++ parameter list, "(int _NQ_x, int _NQ_y)"
    QStringList arguments;    // the values handed to a handler that declares parameters
    QStringList words;        // the event words, the first tried first
    bool commentWhenUnhandled = true;  // a stub without a handler holds "// no handler"
    bool braces = false;               // the handler call is wrapped in a block
    bool decides = false;  // the stub returns bool: whether the event may go on (the close query)

    // "void On_<object>_<stub>(parameters)", or "bool ..." for an event that decides.
    QString signature(const QString &object) const
    {
        return (decides ? QStringLiteral("bool On_") : QStringLiteral("void On_")) + object + QLatin1Char('_') + stub
               + parameters;
    }
};

// The events of the main window, in the order of their stubs.
const QList<WindowEvent> &mainWindowEvents();
// The events of a main-window control of one kind (an NQ::ComponentType code); none for kinds
// without events.
QList<WindowEvent> controlKindEvents(int kind);
// The names a main-window handler may begin with, tried in this order.
QStringList mainWindowHandlerNames();
