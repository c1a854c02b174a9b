/*
 * Checks usableCoreCount() from two sides: its result lies between one and the host's count, and
 * on Linux it follows the calling thread's affinity mask.
 */
#include "pictures/cpucount.h"

#include <QThread>
#include <QtTest>

#ifdef Q_OS_LINUX
#include <sched.h>
#include <unistd.h>
#endif

class TestCpuCount : public QObject
{
    Q_OBJECT

private slots:
    void withinHostCount();
    void followsAffinityMask();
};

void TestCpuCount::withinHostCount()
{
    const int count = usableCoreCount();
    QVERIFY(count >= 1);
#ifdef Q_OS_LINUX
    QVERIFY(count <= int(sysconf(_SC_NPROCESSORS_CONF)));
#else
    QVERIFY(count <= QThread::idealThreadCount());
#endif
}

// Pinning the thread to one core, as taskset does, must show as one usable core, whatever the
// host has.
void TestCpuCount::followsAffinityMask()
{
#ifdef Q_OS_LINUX
    cpu_set_t saved;
    CPU_ZERO(&saved);
    QCOMPARE(sched_getaffinity(0, sizeof saved, &saved), 0);
    // The core the thread is running on is one it may use; a fixed core 0 might not be.
    const int cpu = sched_getcpu();
    QVERIFY(cpu >= 0);

    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    QCOMPARE(sched_setaffinity(0, sizeof one, &one), 0);
    const int pinned = usableCoreCount();
    // The old mask returns before the count is compared, as a failing QCOMPARE leaves the function
    // and would keep the thread pinned.
    QCOMPARE(sched_setaffinity(0, sizeof saved, &saved), 0);

    QCOMPARE(pinned, 1);
    QCOMPARE(usableCoreCount(), CPU_COUNT(&saved));
#else
    QSKIP("The affinity mask is read on Linux only");
#endif
}

QTEST_GUILESS_MAIN(TestCpuCount)
#include "tst_cpucount.moc"
