#!/usr/bin/env bash
# The repeated-segment window on the open answers of a synthetic survey of 200,000 interviews
# (qesbuild synthetic --open), beside qesrun printing the same inventory (type segments, sorted
# by frequency): opened with no lexical cache (everything computed from the answers), opened
# again from the caches, and its list sorted and refilled. Goal: the window within twice qesrun's
# time for the same table, computed and from the caches. RUNS rounds (5 by default), each qesrun computing, qesrun
# from the caches, then the window's driver (its own figures the best of three in its process):
# each figure the median of the rounds (min..max), each goal judged on the rounds' ratios, "at
# its edge" when their spread crosses it. The machine's load is printed: the figures of a loaded
# machine are slower.
# Run after: cmake --preset release && cmake --build --preset release
# Started with sh, it runs itself again with bash.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
N=${2:-$(scaled 200000)}
bench_folder segment-window
checked "$BIN/qesbuild" synthetic "$WORK/s.qes" --interviews "$N" --questions 10 --seed 1 --open >/dev/null
printf 'type segments\nlignes AVIS\ntri frequence\n' > "$WORK/segments.req"

# qesrun, the caches removed before its run or kept; the inventory it printed in $WORK/qesrun.tsv.
qesrun_run() {
    [ "$1" = computed ] && rm -f "$WORK"/s.dat/Dic* "$WORK"/s.dat/Crp* "$WORK"/s.dat/Lem* "$WORK"/s.dat/Sgm*
    checked "$BIN/qesrun" "$WORK/s.qes" "$WORK/segments.req" > "$WORK/qesrun.tsv"
}
LOAD_BEFORE=$(load_average)
window() { offscreen "$BIN/segment_window_benchmark" "$WORK/s.qes"; }
round() {
    echo "qesrun_computed $(elapsed qesrun_run computed)"
    echo "qesrun_cached $(elapsed qesrun_run cached)"
    window
}
runs_of "$RUNS" round > "$WORK/rounds.txt"
ROWS=$(($(wc -l < "$WORK/qesrun.tsv")))
OUT=$(medians "$WORK/rounds.txt")
# line LABEL OURS QESRUN: the medians, the goal judged on the rounds' ratios ours / qesrun.
line() {
    X=$(ratio_spread_of "$WORK/rounds.txt" "$2" "$3")
    printf '  %-52s %8.3f s   qesrun %8.3f s   within twice: %s\n' "$1" "$(value "$OUT" "$2")" "$(value "$OUT" "$3")" \
        "$(goal_verdict "$X" 2 le)"
    printf '    ours %s, qesrun %s, ours / qesrun %s\n' "$(spread_of "$WORK/rounds.txt" "$2")" \
        "$(spread_of "$WORK/rounds.txt" "$3")" "$X"
}

printf '%s interviews, %s segments listed (qesrun printed %s lines), load average %s before, %s after;\n' \
    "$(value "$OUT" answers)" "$(value "$OUT" segments)" "$ROWS" "$LOAD_BEFORE" "$(load_average)"
printf 'seconds, the median of %s rounds (min..max)\n' "$RUNS"
line "window opened, everything computed" open_computed qesrun_computed
line "window opened from the caches" open_cached qesrun_cached
printf '  %-52s %8.3f s\n' "list sorted by \"Effectif\" (header click)" "$(value "$OUT" sort_frequency)"
printf '  %-52s %8.3f s\n' "list sorted by \"Libellé\"" "$(value "$OUT" sort_text)"
printf '  %-52s %8.3f s\n' "list refilled (Enter in \"Fréquence minimale :\")" "$(value "$OUT" refill)"
printf '  peak memory %s MB\n' "$(value "$OUT" peak)"
