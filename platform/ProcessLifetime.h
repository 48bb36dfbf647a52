#pragma once

#include <QtGlobal>

// Waiting for another process (not a child of ours) to end: the update runner waits for the
// environment that started it before it replaces the environment's files.
namespace ProcessLifetime {

// True once the process with that id has ended (or never existed), false when it still runs
// after timeoutMs.
bool waitForEnd(qint64 processId, int timeoutMs);

} // namespace ProcessLifetime
