#pragma once

#include "ProcessRunner.h"

// Starts a process that outlives ours (the update runner, the environment it restarts, the
// finish batch): the request's program, arguments and working folder; the environment is ours.
// False when it could not be started.
bool startDetachedProcess(const ProcessRequest &request);
