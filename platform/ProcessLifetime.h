#pragma once

#include <QtGlobal>

// Waiting for another process (not a child of ours) to end: the update runner waits for the
// environment that started it before it replaces the environment's files. And ending this process
// when the system asks it to (SIGTERM, SIGHUP, SIGINT) the way its own closing ends it, so that
// the processes it started end with it instead of running on.
namespace ProcessLifetime {

enum EndRequest { Interrupt = 1, Terminate = 2, HangUp = 4 };

// From now on the requests named (EndRequest flags) quit the application's event loop, where they
// would end the process at once; what follows the loop ends the children. On Windows, nothing.
void quitOnEndRequests(int requests);

// Once the children are ended: when a request quit the loop, ends the process as that request
// would have (its parent sees the same status); returns otherwise.
void endAsRequested();

// True once the process with that id has ended (or never existed), false when it still runs
// after timeoutMs.
bool waitForEnd(qint64 processId, int timeoutMs);

} // namespace ProcessLifetime
