#pragma once

#include <QElapsedTimer>

#include <ctime>

#include <algorithm>
#include <functional>
#include <vector>

// The median time of several runs of some work, in microseconds: steadier than the mean on a
// shared, noisy machine. `prepare`, when given, runs untimed before each run.
inline double medianMicroseconds(int runs, const std::function<void()>& work,
                                 const std::function<void()>& prepare = {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[std::size_t(runs / 2)];
}

// This thread's processor time, in microseconds: unlike the clock, waiting for a busy machine's
// processors does not inflate it.
inline double threadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// Medians of several runs of some work, in microseconds of the clock and of processor time.
struct Cost {
    double clock;
    double processor;
};

inline Cost medianCost(int runs, const std::function<void()>& work,
                       const std::function<void()>& prepare = {})
{
    std::vector<double> processor;
    const double clock = medianMicroseconds(
        runs,
        [&] {
            const double before = threadMicroseconds();
            work();
            processor.push_back(threadMicroseconds() - before);
        },
        prepare);
    std::nth_element(processor.begin(), processor.begin() + runs / 2, processor.end());
    return {clock, processor[std::size_t(runs / 2)]};
}
