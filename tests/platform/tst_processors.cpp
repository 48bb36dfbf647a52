// The processors a build may use are those of the process's affinity, not the machine's.

#include "Processors.h"

#include <QtTest>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

class TestProcessors : public QObject
{
    Q_OBJECT

private slots:
    void followsTheAffinityMask()
    {
        QVERIFY(usableProcessors() >= 1);
#ifdef Q_OS_LINUX
        cpu_set_t all;
        QCOMPARE(sched_getaffinity(0, sizeof(all), &all), 0);
        QCOMPARE(usableProcessors(), CPU_COUNT(&all));
        int first = 0;
        // Processor 0 may be outside the mask: with 2 and 3 allowed, first becomes 2.
        while (!CPU_ISSET(first, &all))
            ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        QCOMPARE(sched_setaffinity(0, sizeof(one), &one), 0);
        const int limited = usableProcessors();
        // The full mask is put back before the comparison, since a failing QCOMPARE returns at
        // once and would leave the test on one processor.
        sched_setaffinity(0, sizeof(all), &all);
        QCOMPARE(limited, 1);
#endif
    }
};

QTEST_GUILESS_MAIN(TestProcessors)
#include "tst_processors.moc"
