#pragma once
// The benchmarks' figure of memory: the largest resident size the process has had.
#include <sys/resource.h>

inline long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}
