#!/usr/bin/env bash
# The specific segments and the characteristic answers of the open answers of a synthetic survey
# of 200,000 interviews (qesbuild synthetic --open, AVIS explained by Q1), beside the repeated
# segments' search on the same answers, all in this run: the search computed and written, as the
# segment window reads them again, then the recalculation in the window of the specific segments
# (the segments read from their cache) and in the window of the characteristic answers, long and
# short. Goal: each window's recalculation within the search's time. RUNS processes (5 by default;
# each figure the best of three in its process): each figure their median (min..max), each goal judged on
# the processes' ratios to the search, "at its edge" when their spread crosses it; the machine's
# load is printed beside them: the figures of a loaded machine are slower.
# Run after: cmake --preset release && cmake --build --preset release
# Usage: lexical_recalculation_benchmark.sh [BIN [INTERVIEWS]]
# Started with sh, it runs itself again with bash.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
set -euo pipefail
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
N=${2:-$(scaled 200000)}
bench_folder lexical-recalculation
checked "$BIN/qesbuild" synthetic "$WORK/big.qes" --interviews "$N" --questions 10 --seed 5 --open >/dev/null
LOAD_BEFORE=$(load_average)

driver() { offscreen "$BIN/lexical_recalculation_benchmark" "$WORK/big.qes"; }
runs_of "$RUNS" driver > "$WORK/runs.txt"
OUT=$(medians "$WORK/runs.txt")
SEARCH=$(value "$OUT" search)

printf '%s interviews, %s tokens, %s forms, %s segments, %s categories; load average %s before, %s after\n' \
    "$(value "$OUT" answers)" "$(value "$OUT" tokens)" "$(value "$OUT" forms)" "$(value "$OUT" segments)" \
    "$(value "$OUT" categories)" "$LOAD_BEFORE" "$(load_average)"
printf '  %-56s %8.3f s   %s\n' "repeated segments searched and written" "$SEARCH" "$(spread_of "$WORK/runs.txt" search)"
for STEP in "specific:specific segments, recalculated" \
            "long:characteristic answers, long, recalculated" \
            "short:characteristic answers, short, recalculated"; do
    T=$(value "$OUT" "${STEP%%:*}")
    X=$(ratio_spread_of "$WORK/runs.txt" "${STEP%%:*}" search)
    printf '  %-56s %8.3f s   within the search'"'"'s time: %s (%s of it)\n' "${STEP#*:}" "$T" "$(goal_verdict "$X" 1 le)" "$X"
done
printf '  peak memory %s MB\n' "$(value "$OUT" peak)"
