#include "pictures/cpucount.h"

#include <QThread>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <sched.h>
#endif

int usableCoreCount()
{
#ifdef Q_OS_LINUX
    // Qt 5's idealThreadCount() counts every core of the host, even under taskset. The mask is
    // sized at run time, since hosts with more cores than a static cpu_set_t holds make
    // sched_getaffinity fail with EINVAL.
    for (int cpus = 1024; cpus <= (1 << 16); cpus *= 2) {
        cpu_set_t *set = CPU_ALLOC(cpus);
        if (!set)
            break;
        const size_t size = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(size, set);
        const bool ok = sched_getaffinity(0, size, set) == 0;
        const bool tooSmall = !ok && errno == EINVAL;
        const int count = ok ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (count > 0)
            return count;
        if (!tooSmall)
            break;
    }
#endif
    const int ideal = QThread::idealThreadCount();
    return ideal > 0 ? ideal : 1;
}
