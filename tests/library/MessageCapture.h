#pragma once

// Collects the Qt log messages written while it lives, for tests of logged texts.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class MessageCapture
{
public:
    MessageCapture()
    {
        messages().clear();
        m_previous = qInstallMessageHandler(&MessageCapture::handle);
    }
    ~MessageCapture() { qInstallMessageHandler(m_previous); }

    // "warning: text", "critical: text" and so on, in order.
    QStringList lines() const { return messages(); }

private:
    static QStringList &messages()
    {
        static QStringList list;
        return list;
    }
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        static const char *const names[] = {"debug", "warning", "critical", "fatal", "info"};
        messages().append(QLatin1String(names[type]) + QStringLiteral(": ") + text);
    }

    QtMessageHandler m_previous;
};
