#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads kept for the life of the process, that share the tasks of one job with the
// thread that hands it over: reading a large file in pieces, counting a table in chunks.
//
// Starting threads for every table cost more than counting a small one: the threads are started
// once, on the first job that wants them, and sleep between jobs, on a condition variable: an idle
// worker takes no processor time, however long it waits, and leaves the cores to the rest of the
// machine. Waking one costs some microseconds of processor on both sides (tens on a virtual
// machine), and a woken thread may wait for a core longer than a table's job lasts: a job says how
// much work it holds, and only as many threads are woken as that work pays for (none for a small
// job, which then runs on the caller's thread alone). When some workers watch for the job (below),
// the caller wakes none: each thread that joins the job wakes a few sleeping ones while seats are
// left, so that the wake-ups do not hold back the caller's own tasks; when none watches, the
// caller wakes them all. The caller never waits for a woken thread that has not started: it
// takes the tasks left itself.
//
// The jobs of a table come in quick succession (reading a question, then counting it; the next
// table), about as far apart as a woken thread takes to get a core. So a worker whose job ended
// keeps watching for the next one for a short while before it sleeps: a fifth of a millisecond at
// most, and never longer than the job lasted, so that watching costs at most the work it saves a
// wake-up for, and nothing once the jobs stop. A job takes the watching workers without waking
// anyone; the caller, its own tasks done, watches the same way for the workers still on theirs.
// After its first few microseconds a watch hands the core to any thread that wants it.
//
// Which thread runs a task is left to chance; a job whose result must not depend on it has each
// task write only its own slot and combines the slots in task order afterwards.
//
// One job runs at a time. A job handed over while another runs (from another thread, or from one
// of the pool's own tasks) runs its tasks on the calling thread, in order: never a deadlock.
class WorkerPool {
public:
    // The work, in steps of about a nanosecond of one core (an answer counted, a few bytes read
    // and checked), that pays for waking one more thread: well above what waking it and its
    // going back to sleep cost.
    static constexpr std::int64_t kStepsPerThread = std::int64_t{1} << 15;

    // The pool of the process, whose threads start with its first job of several tasks.
    static WorkerPool& Shared();

    // A pool that never uses more than `mostThreads` threads, the caller's included.
    explicit WorkerPool(unsigned mostThreads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The largest number of threads a job runs on, the caller's included.
    unsigned ThreadCount() const { return m_mostThreads; }

    // Runs task(0) .. task(count - 1), each once, and returns when all have ended. When tasks
    // throw, the other tasks still run and the exception of the lowest task is thrown again here.
    // Without a measure of its work, a job may use every thread.
    void Run(int count, const std::function<void(int)>& task);
    // The same for a job of `steps` steps in all: one thread per kStepsPerThread steps at most,
    // the caller's first, so that a job under twice that runs on the caller alone, in order.
    void Run(int count, const std::function<void(int)>& task, std::int64_t steps);

    // Runs work(first, last) over the pieces of `pieceSize` items that cut items 0 .. size - 1,
    // each piece a task, the job measured at one step an item.
    void RunOverPieces(std::size_t size, std::size_t pieceSize,
                       const std::function<void(std::size_t first, std::size_t last)>& work);

    // The threads a job of `count` tasks and `steps` steps runs on, the caller's included.
    unsigned ThreadsFor(int count, std::int64_t steps) const;

private:
    struct Job;

    void RunOn(unsigned threads, int count, const std::function<void(int)>& task);
    void StartWorkers();
    void Work();
    bool JoinJob(std::chrono::steady_clock::duration& lasted);
    void LeaveJob();
    void WakeSleepers(int wanted);
    void WaitForWorkers();
    static void RunTasks(Job& job);
    static void RunInOrder(int count, const std::function<void(int)>& task);

    const unsigned m_mostThreads;
    std::mutex m_submitting; // held by the job that runs on the pool
    // The job on the pool and its seats left; the workers in it, or about to see whether a seat
    // is left (the caller waits for them all before the job, on its stack, ends).
    std::atomic<Job*> m_job{nullptr};
    std::atomic<int> m_seats{0};
    std::atomic<int> m_busyWorkers{0};
    std::atomic<int> m_watching{0}; // workers watching for a job before they sleep
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex; // taken to change the sleepers' count, and to start the threads
    std::condition_variable m_wake;
    std::atomic<int> m_sleeping{0};
    std::vector<std::thread> m_workers;
};
