// What the worker pool's threads cost while they have nothing to do: the processor time of the
// pool's workers outside their tasks, (1) while the process sleeps for a few seconds after a burst
// of jobs, and (2) while the caller works alone between jobs, as a search does between its steps.
// Only the pool's public interface is used, so that the same source measures any version of it.
// Prints "name value" lines; see pool_idle_benchmark.sh.
//
//   pool_idle_benchmark [IDLE_SECONDS]
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/WorkerPool.h"

namespace {

double Clock(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double ProcessCpu() { return Clock(CLOCK_PROCESS_CPUTIME_ID); }
double ThreadCpu() { return Clock(CLOCK_THREAD_CPUTIME_ID); }
double Wall() { return Clock(CLOCK_MONOTONIC); }

// Keeps the calling thread busy for `seconds` of its own processor time.
void Busy(double seconds) {
    const double until = ThreadCpu() + seconds;
    while (ThreadCpu() < until) {
    }
}

constexpr int kTasksPerJob = 32;
constexpr double kTaskSeconds = 20e-6;

// The processor time the pool's workers spent in the tasks of the jobs run (the caller's own
// share of the tasks is in its own processor time).
class Tasks {
public:
    void RunJob() {
        WorkerPool::Shared().Run(kTasksPerJob, [this](int) {
            const double start = ThreadCpu();
            Busy(kTaskSeconds);
            if (std::this_thread::get_id() != m_caller)
                m_nanoseconds.fetch_add(static_cast<std::int64_t>((ThreadCpu() - start) * 1e9));
        });
    }
    double WorkerSeconds() const { return static_cast<double>(m_nanoseconds.load()) * 1e-9; }

private:
    const std::thread::id m_caller = std::this_thread::get_id();
    std::atomic<std::int64_t> m_nanoseconds{0};
};

// The workers' processor time outside their tasks while `work` runs on the caller's thread: the
// process's processor time less the caller's and less the workers' tasks.
template <class Work>
double OutsideTasks(const Tasks& tasks, Work work) {
    const double process = ProcessCpu();
    const double caller = ThreadCpu();
    const double inTasks = tasks.WorkerSeconds();
    work();
    // The caller's clock read before the process's, as it was read after it at the start: the
    // caller's share then lies within the process's, and the difference is never below the
    // workers' own.
    const double callerAfter = ThreadCpu();
    const double processAfter = ProcessCpu();
    return (processAfter - process) - (callerAfter - caller) - (tasks.WorkerSeconds() - inTasks);
}

} // namespace

int main(int argc, char** argv) {
    const double idleSeconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    WorkerPool& pool = WorkerPool::Shared();
    std::printf("threads %u\n", pool.ThreadCount());
    Tasks tasks;

    // Jobs that follow each other closely, then nothing: the workers' processor time while the
    // process sleeps.
    for (int job = 0; job < 200; ++job)
        tasks.RunJob();
    const double afterBurst = ProcessCpu();
    const double caller = ThreadCpu();
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    std::printf("idle-seconds %.3f\n", idleSeconds);
    const double callerAfter = ThreadCpu();
    std::printf("idle-cpu %.6f\n", (ProcessCpu() - afterBurst) - (callerAfter - caller));

    // Jobs separated by the caller's own work: the workers' processor time outside their tasks,
    // per second of the caller working alone, and the elapsed time of a job.
    for (const double gap : {50e-6, 200e-6, 1e-3}) {
        constexpr int kJobs = 400;
        const double start = Wall();
        double jobsWall = 0.0;
        const double outside = OutsideTasks(tasks, [&] {
            for (int job = 0; job < kJobs; ++job) {
                Busy(gap);
                const double jobStart = Wall();
                tasks.RunJob();
                jobsWall += Wall() - jobStart;
            }
        });
        const double gaps = kJobs * gap;
        std::printf("gap-us %.0f outside-cpu %.6f gaps-seconds %.6f job-ms %.4f wall %.4f\n", gap * 1e6, outside,
                    gaps, jobsWall / kJobs * 1e3, Wall() - start);
    }
    return 0;
}
