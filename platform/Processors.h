#pragma once

// The processors this process may run on: on Linux those of its affinity mask (a build started
// under taskset, or in a container limited to some processors, runs no more tools at once than
// it has processors), elsewhere all of the machine's. At least one.
int usableProcessors();
