#!/bin/sh
# Every benchmark of tools/bench/ in one command (`make bench` builds the release preset first),
# each script started with bash: the tables of 1,000,000 interviews beside PSPP, R and numpy, the same
# tables of ours at 100,000 and 4,000,000 interviews with peak memory, the crossed profiles, the
# search for significant cross tables and the regression, the raking, the factor analyses, the
# typology and the classification, the lexical engine, the repeated-segment window, the specific
# segments and the characteristic answers, the long lists of the open-answer windows sorted,
# opening and reading 1,000,000 interviews, a study field's formula, the exports, the printing
# of large tables, the work that once grew faster than its size (a profile of 3,000 parts, an MCA
# of 10,000 modalities), and the worker pool's cost while idle. Every figure is measured in this
# run, on this machine, each line's headline the fastest peer in R or Python measured beside it;
# every peer's outputs are checked against ours, and a peer that is not installed is named and
# skipped by its script. A benchmark that fails (a driver, a peer, or a peer's outputs that differ)
# is named at the end, after the others have run, and the run then fails.
# A quick run that checks every script end to end (its figures not those of the goals' sizes):
#     BENCH_SCALE=20 BENCH_ROUNDS=2 bash tools/bench/run-all.sh
# divides every survey's interviews by 20 and makes 2 rounds of each figure.
HERE=$(cd "$(dirname "$0")" && pwd)
# The C locale for every script, whatever the caller's (each script also sets it for itself).
. "$HERE/bench-common.sh"
BIN=${BIN:-$HERE/../../build-release/bin}
export BIN
FAILED=

# The tabulation script takes the number of interviews (it finds BIN in the environment); the
# others take BIN. A new benchmark is run by adding its name (NAME for NAME_benchmark.sh) to the
# list of the loop.
bash "$HERE/tabulation_benchmark.sh" "$(scaled 1000000)" || FAILED="$FAILED tabulation_benchmark.sh"
echo
echo "Scaling (ours):"
bash "$HERE/tabulation_benchmark.sh" "$(scaled 100000)" ours || FAILED="$FAILED tabulation_benchmark.sh-100000"
bash "$HERE/tabulation_benchmark.sh" "$(scaled 4000000)" ours || FAILED="$FAILED tabulation_benchmark.sh-4000000"
echo
SCRIPTS="profile significance raking statistics clustering openanswers segment_window lexical_recalculation
    list_sort answers_window open read formula export print bounded_work pool_idle"
for script in $SCRIPTS; do
    bash "$HERE/${script}_benchmark.sh" "$BIN" || FAILED="$FAILED ${script}_benchmark.sh"
    echo
done
if [ -n "$FAILED" ]; then
    echo "benchmarks that failed:$FAILED" >&2
    exit 1
fi
