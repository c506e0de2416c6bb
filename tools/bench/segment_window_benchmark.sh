#!/usr/bin/env bash
# The repeated-segment window on the open answers of a synthetic survey of 200,000 interviews
# (qesbuild synthetic --open), beside qesrun printing the same inventory (type segments, sorted
# by frequency): opened with no lexical cache (everything computed from the answers), opened
# again from the caches, and its list sorted and refilled. Goal: the window within twice qesrun's
# time for the same table, computed and from the caches. Best of three runs each (qesrun: of
# three runs too). The machine's load is printed: the figures of a loaded machine are slower.
# Run after: cmake --preset release && cmake --build --preset release
# Started with sh, it runs itself again with bash.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-$(dirname "$0")/../../build-release/bin}
N=${2:-200000}
bench_folder segment-window
"$BIN/qesbuild" synthetic "$WORK/s.qes" --interviews "$N" --questions 10 --seed 1 --open >/dev/null
printf 'type segments\nlignes AVIS\ntri frequence\n' > "$WORK/segments.req"

# qesrun's best time of three, the caches removed before each run or kept; the inventory it
# printed in $WORK/qesrun.tsv.
qesrun_run() {
    [ "$1" = computed ] && rm -f "$WORK"/s.dat/Dic* "$WORK"/s.dat/Crp* "$WORK"/s.dat/Lem* "$WORK"/s.dat/Sgm*
    "$BIN/qesrun" "$WORK/s.qes" "$WORK/segments.req" > "$WORK/qesrun.tsv"
}
qesrun_time() { for RUN in 1 2 3; do elapsed qesrun_run "$1"; done | least; }
QESRUN_COMPUTED=$(qesrun_time computed)
QESRUN_CACHED=$(qesrun_time cached)
ROWS=$(($(wc -l < "$WORK/qesrun.tsv")))
LOAD_BEFORE=$(load_average)

# Qt's notes on the offscreen display go to a file, shown only when the benchmark fails.
OUT=$(QT_QPA_PLATFORM=offscreen "$BIN/segment_window_benchmark" "$WORK/s.qes" 2>"$WORK/errors") ||
    { cat "$WORK/errors" >&2; exit 1; }
within_twice() { holds "$1 <= 2 * $2"; }

printf '%s interviews, %s segments listed (qesrun printed %s lines), load average %s before, %s after\n' \
    "$(value "$OUT" answers)" "$(value "$OUT" segments)" "$ROWS" "$LOAD_BEFORE" "$(load_average)"
printf '  %-52s %8.3f s   qesrun %8.3f s   within twice: %s\n' "window opened, everything computed" \
    "$(value "$OUT" open_computed)" "$QESRUN_COMPUTED" "$(within_twice "$(value "$OUT" open_computed)" "$QESRUN_COMPUTED")"
printf '  %-52s %8.3f s   qesrun %8.3f s   within twice: %s\n' "window opened from the caches" \
    "$(value "$OUT" open_cached)" "$QESRUN_CACHED" "$(within_twice "$(value "$OUT" open_cached)" "$QESRUN_CACHED")"
printf '  %-52s %8.3f s\n' "list sorted by \"Effectif\" (header click)" "$(value "$OUT" sort_frequency)"
printf '  %-52s %8.3f s\n' "list sorted by \"Libellé\"" "$(value "$OUT" sort_text)"
printf '  %-52s %8.3f s\n' "list refilled (Enter in \"Fréquence minimale :\")" "$(value "$OUT" refill)"
printf '  peak memory %s MB\n' "$(value "$OUT" peak)"
