#pragma once

#include <QString>
#include <QtGlobal>

// The process-wide debug log: every warning, critical, fatal and information message that goes
// through Qt's message handling, from any thread, becomes one UTF-8 line in the log file and on
// standard error; debug messages are dropped. Instances append, so a second one never wipes the
// first one's log; a log that has grown past its cap is moved aside to ".1" first.
namespace DebugLog {

constexpr qint64 sizeCap = 1024 * 1024;

// "NQ_IDE_debug.log" in the program's folder when that folder is writable, else in the
// application's local data folder (the identity must be set first).
QString defaultPath();
// Opens (appends to) the log at path; false when it cannot be opened or is a link, in which case
// messages still reach standard error.
bool open(const QString &path);
// Installs the message handler.
void install();
// The log line of a message: "WARNING: %1", "CRITICAL: %1", "FATAL: %1", "INFO: %1"; empty for a
// debug message.
QString formatLine(QtMsgType type, const QString &message);
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);
// Writes out what is buffered; for a process that must end at once.
void flush();
// Closes the log; messages then reach standard error only.
void close();

} // namespace DebugLog
