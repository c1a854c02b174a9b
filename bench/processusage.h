#pragma once

#include <sys/resource.h>

// What the process has used so far, from getrusage.

// Largest resident set the process has had, in KiB (Linux reports ru_maxrss in KiB).
inline long peakMemoryKib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Processor time, user and system, in seconds: of all the process's threads, or (Linux) of the
// calling thread alone.
inline double cpuSeconds(bool callingThreadOnly = false)
{
    rusage usage{};
#ifdef RUSAGE_THREAD
    getrusage(callingThreadOnly ? RUSAGE_THREAD : RUSAGE_SELF, &usage);
#else
    if (callingThreadOnly)
        return 0;
    getrusage(RUSAGE_SELF, &usage);
#endif
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}
