/*
 * Counts usable processors, taking Linux's affinity mask first and Qt's thread count when that
 * gives none.
 */
#include "Processors.h"

#include <QThread>
#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

int usableProcessors()
{
#ifdef Q_OS_LINUX
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
#endif
    return qMax(1, QThread::idealThreadCount());
}
