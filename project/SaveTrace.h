#pragma once

#include <QString>

// The save trace: one line per traced step of saving designer documents, "<ms since the epoch>
// <message>", appended to a plain text file of the user's own. Tracing never fails a caller.
namespace NQ {

// "NQ_IDE_save_trace.log" in the user's application data folder. The folder belongs to the user,
// so no other account can plant a file or link there.
QString saveTracePath();

// Appends one line; `message` is UTF-8 and written byte for byte. Nothing is written when the file
// cannot be opened or is a link. A file that reached 1 MiB is moved to ".1" first.
void writeSaveTrace(const char *message);

// Starts the trace afresh for the outermost save operation: the file is emptied and begins with
// "ZE ZIZ save trace (new session)". Nothing is written through a link.
void startSaveTraceSession();

} // namespace NQ
