#!/usr/bin/env bash
# The specific segments and the characteristic answers of the open answers of a synthetic survey
# of 200,000 interviews (qesbuild synthetic --open, AVIS explained by Q1), beside the repeated
# segments' search on the same answers, all in this run: the search computed and written, as the
# segment window reads them again, then the recalculation in the window of the specific segments
# (the segments read from their cache) and in the window of the characteristic answers, long and
# short. Goal: each window's recalculation within the search's time. Best of three runs each; the
# machine's load is printed beside them: the figures of a loaded machine are slower.
# Run after: cmake --preset release && cmake --build --preset release
# Usage: lexical_recalculation_benchmark.sh [BIN [INTERVIEWS]]
# Started with sh, it runs itself again with bash.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
set -euo pipefail
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-$(dirname "$0")/../../build-release/bin}
N=${2:-200000}
bench_folder lexical-recalculation
"$BIN/qesbuild" synthetic "$WORK/big.qes" --interviews "$N" --questions 10 --seed 5 --open >/dev/null
LOAD_BEFORE=$(load_average)

# Qt's notes on the offscreen display go to a file, shown only when the benchmark fails.
OUT=$(QT_QPA_PLATFORM=offscreen "$BIN/lexical_recalculation_benchmark" "$WORK/big.qes" 2>"$WORK/errors") ||
    { cat "$WORK/errors" >&2; exit 1; }
SEARCH=$(value "$OUT" search)

printf '%s interviews, %s tokens, %s forms, %s segments, %s categories; load average %s before, %s after\n' \
    "$(value "$OUT" answers)" "$(value "$OUT" tokens)" "$(value "$OUT" forms)" "$(value "$OUT" segments)" \
    "$(value "$OUT" categories)" "$LOAD_BEFORE" "$(load_average)"
printf '  %-56s %8.3f s\n' "repeated segments searched and written" "$SEARCH"
for STEP in "specific:specific segments, recalculated" \
            "long:characteristic answers, long, recalculated" \
            "short:characteristic answers, short, recalculated"; do
    T=$(value "$OUT" "${STEP%%:*}")
    printf '  %-56s %8.3f s   within the search'"'"'s time: %s\n' "${STEP#*:}" "$T" "$(verdict "$T" "$SEARCH" le)"
done
printf '  peak memory %s MB\n' "$(value "$OUT" peak)"
