#include "app/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <limits>

namespace {

// Set on the pool's own threads, and on a caller while its job runs: a job handed over from
// one of the tasks runs in place (the caller's second job must not wait for its first).
thread_local bool t_insideJob = false;

class InsideJob {
public:
    InsideJob() { t_insideJob = true; }
    ~InsideJob() { t_insideJob = false; }
    InsideJob(const InsideJob&) = delete;
    InsideJob& operator=(const InsideJob&) = delete;
};

// The first exception of a job's tasks, by task number, so that the one thrown again does not
// depend on which thread failed first.
class Failures {
public:
    void Record(int task, std::exception_ptr failure) {
        const std::lock_guard lock(m_mutex);
        if (task < m_task) {
            m_task = task;
            m_failure = std::move(failure);
        }
    }
    void ThrowFirst() const {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    std::mutex m_mutex;
    int m_task = std::numeric_limits<int>::max();
    std::exception_ptr m_failure;
};

} // namespace

struct WorkerPool::Job {
    const std::function<void(int)>* task = nullptr;
    int count = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::atomic<int> next{0};
    Failures failures;
};

namespace {

using Clock = std::chrono::steady_clock;

// How long a worker watches for the next job once its own ended: never longer than kWatchMost,
// nor than the job lasted from its start (not from the worker's joining it: a worker that came
// late to a job would sleep before the next one, and waking it cost the next job more than its
// whole watch). The jobs of a table come some tens of microseconds apart (its
// answers read, then counted; the next table made ready), about as long as a sleeping worker
// takes to get a core again; jobs that come further apart find the workers asleep.
constexpr Clock::duration kWatchMost = std::chrono::microseconds(200);

// Lets the other thread of the core run while this one waits for a change.
inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// The sleeping workers a worker wakes as it joins a job.
constexpr int kWakeUpsPerJoin = 2;

// The first looks of a watch, a few microseconds, keep the core; the later ones hand it to any
// thread that wants it (on a busy machine, the other programs' and the job's own), taking it back
// at once when none does.
constexpr int kLooksKeepingTheCore = 4;

// Whether `ready` became true within `watch`, watched for without sleeping.
template <class Ready> bool WatchFor(Clock::duration watch, Ready ready) {
    const Clock::time_point until = Clock::now() + watch;
    for (int look = 0;; ++look) {
        if (ready())
            return true;
        if (look < kLooksKeepingTheCore)
            for (int i = 0; i < 16; ++i)
                Pause();
        else
            std::this_thread::yield();
        if (Clock::now() >= until)
            return ready();
    }
}

// More threads than cores only wait for each other; the counts are bound by memory, and past
// eight threads a table of a million interviews gains nothing. MORVANE_THREADS, a whole number
// from 1 to 64, sets the count instead (to measure the program on one core, say).
unsigned SharedThreadCount() {
    if (const char* text = std::getenv("MORVANE_THREADS"); text != nullptr) {
        char* end = nullptr;
        const long wanted = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && wanted >= 1 && wanted <= 64)
            return static_cast<unsigned>(wanted);
    }
    return std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
}

} // namespace

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool(SharedThreadCount());
    return pool;
}

WorkerPool::WorkerPool(unsigned mostThreads) : m_mostThreads(std::max(mostThreads, 1U)) {}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping.store(true);
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

void WorkerPool::Run(int count, const std::function<void(int)>& task) { RunOn(m_mostThreads, count, task); }

void WorkerPool::Run(int count, const std::function<void(int)>& task, std::int64_t steps) {
    RunOn(ThreadsFor(count, steps), count, task);
}

void WorkerPool::RunOverPieces(std::size_t size, std::size_t pieceSize,
                               const std::function<void(std::size_t first, std::size_t last)>& work) {
    pieceSize = std::max<std::size_t>(pieceSize, 1);
    const auto pieces = static_cast<int>((size + pieceSize - 1) / pieceSize);
    Run(
        pieces,
        [&](int piece) {
            const std::size_t first = static_cast<std::size_t>(piece) * pieceSize;
            work(first, std::min(size, first + pieceSize));
        },
        static_cast<std::int64_t>(size));
}

unsigned WorkerPool::ThreadsFor(int count, std::int64_t steps) const {
    const std::int64_t paid = std::max<std::int64_t>(steps / kStepsPerThread, 1);
    const std::int64_t most = std::min<std::int64_t>(m_mostThreads, std::max(count, 1));
    return static_cast<unsigned>(std::min(paid, most));
}

void WorkerPool::RunOn(unsigned threads, int count, const std::function<void(int)>& task) {
    if (count <= 0)
        return;
    const int helpers = static_cast<int>(std::min<unsigned>(threads, m_mostThreads)) - 1;
    if (count == 1 || helpers < 1 || t_insideJob) {
        RunInOrder(count, task);
        return;
    }
    std::unique_lock submitting(m_submitting, std::try_to_lock);
    if (!submitting.owns_lock()) {
        RunInOrder(count, task);
        return;
    }
    const InsideJob inside;
    Job job;
    job.task = &task;
    job.count = count;
    int workers = 0;
    {
        const std::lock_guard lock(m_mutex);
        StartWorkers();
        workers = static_cast<int>(m_workers.size());
    }
    const int seats = std::min(helpers, workers);
    m_job.store(&job, std::memory_order_relaxed);
    m_seats.store(seats);
    // The workers watching for a job take their seats unwoken, and each worker that takes a seat
    // wakes the sleeping ones still wanted (JoinJob). Waking a sleeping thread costs its waker
    // tens of microseconds on a virtual machine, as much as a task of a table: a caller that woke
    // every helper itself began its own tasks only after the last wake-up, when the watching
    // helpers had often taken them all. When none watches, the caller wakes them all: woken one
    // by another, the last would start a wake-up's delay later for each one before it.
    if (m_watching.load() == 0)
        WakeSleepers(seats);
    RunTasks(job);
    // No worker joins the job once it is withdrawn; those that joined are waited for, since the
    // job lives on this stack.
    m_seats.store(0);
    WaitForWorkers();
    m_job.store(nullptr, std::memory_order_relaxed);
    job.failures.ThrowFirst();
}

// Called with m_mutex held. A thread that cannot be started leaves the job to those that were.
void WorkerPool::StartWorkers() {
    if (!m_workers.empty())
        return;
    m_workers.reserve(m_mostThreads - 1);
    try {
        for (unsigned i = 1; i < m_mostThreads; ++i)
            m_workers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
    }
}

// A worker takes a seat of the job, runs tasks, watches a little for the next job, and sleeps
// until woken when none comes.
void WorkerPool::Work() {
    t_insideJob = true;
    Clock::duration watch{};
    for (;;) {
        Clock::duration lasted{};
        if (JoinJob(lasted)) {
            watch = std::min<Clock::duration>(kWatchMost, lasted);
            continue;
        }
        if (m_stopping.load())
            return;
        if (watch > Clock::duration::zero()) {
            m_watching.fetch_add(1);
            const bool found = WatchFor(watch, [this] { return m_seats.load() > 0 || m_stopping.load(); });
            m_watching.fetch_sub(1);
            watch = Clock::duration::zero();
            if (found)
                continue;
        }
        std::unique_lock lock(m_mutex);
        m_sleeping.fetch_add(1);
        m_wake.wait(lock, [&] { return m_stopping.load() || m_seats.load() > 0; });
        m_sleeping.fetch_sub(1);
    }
}

// A seat of the job on the pool taken and its tasks run, `lasted` then the time since the job
// started; false when no seat is left. The worker counts itself busy before it looks, so that the
// caller cannot end the job while it takes a seat. Before its tasks, it wakes up to two sleeping
// workers for the seats that no watching worker will take: the wake-ups spread over the threads
// that join, each woken one waking others in turn.
bool WorkerPool::JoinJob(Clock::duration& lasted) {
    if (m_seats.load() <= 0)
        return false;
    m_busyWorkers.fetch_add(1);
    int seats = m_seats.load();
    while (seats > 0 && !m_seats.compare_exchange_weak(seats, seats - 1)) {
    }
    if (seats > 0) {
        WakeSleepers(std::min(seats - 1 - m_watching.load(), kWakeUpsPerJoin));
        Job& job = *m_job.load(std::memory_order_relaxed);
        RunTasks(job);
        lasted = Clock::now() - job.start;
    }
    LeaveJob();
    return seats > 0;
}

// A sleeper counts itself under the mutex before it looks at the seats: reading the count after
// the seats were offered, a waker that finds none asleep knows that a worker about to sleep sees
// them, and one that finds some wakes them after they sleep (the mutex orders the two).
void WorkerPool::WakeSleepers(int wanted) {
    if (wanted <= 0 || m_sleeping.load() == 0)
        return;
    int sleeping = 0;
    {
        const std::lock_guard lock(m_mutex);
        sleeping = m_sleeping.load();
    }
    for (int i = 0; i < std::min(wanted, sleeping); ++i)
        m_wake.notify_one();
}

void WorkerPool::LeaveJob() {
    if (m_busyWorkers.fetch_sub(1) == 1)
        m_busyWorkers.notify_all();
}

// The workers still on their tasks are watched for a while, and then slept for.
void WorkerPool::WaitForWorkers() {
    if (WatchFor(kWatchMost, [this] { return m_busyWorkers.load() == 0; }))
        return;
    for (int busy = m_busyWorkers.load(); busy != 0; busy = m_busyWorkers.load())
        m_busyWorkers.wait(busy);
}

void WorkerPool::RunTasks(Job& job) {
    for (int task = job.next.fetch_add(1); task < job.count; task = job.next.fetch_add(1)) {
        try {
            (*job.task)(task);
        } catch (...) {
            job.failures.Record(task, std::current_exception());
        }
    }
}

void WorkerPool::RunInOrder(int count, const std::function<void(int)>& task) {
    Failures failures;
    for (int i = 0; i < count; ++i) {
        try {
            task(i);
        } catch (...) {
            failures.Record(i, std::current_exception());
        }
    }
    failures.ThrowFirst();
}
