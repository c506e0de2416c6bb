#!/bin/sh
# What the worker pool's threads cost while they have nothing to do, on all the pool's threads:
# their processor time while the process sleeps IDLE seconds (default 5) after a burst of jobs,
# and their processor time outside their tasks while the caller works alone between jobs (400
# jobs of 32 tasks of 20 µs, the caller busy 50 µs, 200 µs or 1 ms before each), with the elapsed
# time of a job. Median of 5 runs, each a fresh process (min..max beside). Goal: no processor time
# while idle (under a millisecond for the IDLE seconds). Between jobs a sleeping worker pays its
# waking, a spinning one the whole gap: both are printed per job, beside the job's own work.
# The driver uses only the pool's public interface: compiled against another version of
# app/WorkerPool.cpp (docs/benchmarks.md says how), the same script measures that version:
#     POOL_IDLE=path/to/driver sh tools/bench/pool_idle_benchmark.sh
# Run after: cmake --preset release && cmake --build --preset release --target pool_idle_benchmark
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
IDLE=${2:-5}
RUN=${POOL_IDLE:-$BIN/pool_idle_benchmark}
bench_folder pool-idle
LOAD_START=$(load_average)
for i in $(seq "$RUNS"); do
    checked "$RUN" "$IDLE" | sed "s/^/$i /" >> "$WORK/runs.txt"
done
THREADS=$(awk '$2 == "threads" { print $3; exit }' "$WORK/runs.txt")
echo "the worker pool idle, $THREADS threads ($((THREADS - 1)) workers beside the caller); median of $RUNS fresh processes (min..max)"
echo "load average of the $(cores)-core machine: $LOAD_START at the start, $(load_average) at the end"
IDLE_CPU=$(awk '$2 == "idle-cpu" { print $3 }' "$WORK/runs.txt" | median_spread %.6f)
printf '  %-52s %s s   goal < 0.001 s: %s\n' "processor time of the workers, $IDLE s idle" "$IDLE_CPU" \
    "$(goal_verdict "$IDLE_CPU" 0.001 lt)"
for gap in 50 200 1000; do
    # 400 jobs: the workers' processor time outside tasks per job, in microseconds.
    OUTSIDE=$(awk -v g="$gap" '$2 == "gap-us" && $3 == g { print $5 / 400 * 1e6 }' "$WORK/runs.txt" | median_spread)
    JOB=$(awk -v g="$gap" '$2 == "gap-us" && $3 == g { print $9 * 1000 }' "$WORK/runs.txt" | median_spread)
    printf '  the caller alone %4s µs before each job: workers outside tasks %s µs a job; a job %s µs elapsed\n' \
        "$gap" "$OUTSIDE" "$JOB"
done
echo "  (a job: 32 tasks of 20 µs, 640 µs of work)"
