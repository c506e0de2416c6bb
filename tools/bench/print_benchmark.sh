#!/bin/sh
# The printing of large tables on an A4 page in portrait: a crossed profile of 25 x 25 closed
# questions of a synthetic questionnaire of 1,000,000 interviews (counts, row and column
# percentages) and a frequency table of 2,000 modalities. For each: the printer layout of every
# page, the print preview from its opening to its first sheet on the screen (goal: within 1 s
# of the table, which is computed beside it), and every page drawn (goal: within 3 s). The
# machine's load is printed before and after: the figures of a loaded machine are slower. RUNS
# processes (5 by default): each figure their median, each goal judged on them (min..max), "at its
# edge" when their spread crosses it. A quick run (BENCH_SCALE) divides the interviews.
# Run after: cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
bench_folder print
checked "$BIN/qesbuild" synthetic "$WORK/s.qes" --interviews "$(scaled 1000000)" --questions 50 --seed 7 >/dev/null
print_once() { offscreen "$BIN/print_benchmark" run "$WORK/s.qes"; }
runs_of "$RUNS" print_once > "$WORK/runs.txt"
OUT=$(medians "$WORK/runs.txt")

printf 'load average (1 min): %.2f before, %.2f after; seconds, the median of %s processes\n' \
    "$(awk '$2 == "load_before" { print $3; exit }' "$WORK/runs.txt")" "$(awk '$2 == "load_after" { v = $3 } END { print v }' "$WORK/runs.txt")" \
    "$RUNS"
printf 'crossed profile 25 x 25 questions: %.0f rows x %.0f columns, computed in %.2f s\n' \
    "$(value "$OUT" profile_rows)" "$(value "$OUT" profile_columns)" "$(value "$OUT" profile_table)"
printf '%-34s %6s %10s %12s %12s\n' "" pages "layout s" "1st page s" "all pages s"
for t in profile tall; do
    case $t in
        profile) NAME="crossed profile 25 x 25" ;;
        *) NAME="frequency table of 2,000 rows" ;;
    esac
    printf '%-34s %6.0f %10.2f %12.2f %12.2f\n' "$NAME" "$(value "$OUT" ${t}_pages)" "$(value "$OUT" ${t}_layout)" \
        "$(value "$OUT" ${t}_first_page)" "$(value "$OUT" ${t}_all_pages)"
    printf '%-34s first page %s, goal <= 1 s: %s\n' "" "$(spread_of "$WORK/runs.txt" ${t}_first_page %.2f)" \
        "$(goal_verdict "$(spread_of "$WORK/runs.txt" ${t}_first_page)" 1 le)"
    printf '%-34s all pages %s, goal <= 3 s: %s; preview pages = printed pages: %s\n' "" \
        "$(spread_of "$WORK/runs.txt" ${t}_all_pages %.2f)" "$(goal_verdict "$(spread_of "$WORK/runs.txt" ${t}_all_pages)" 3 le)" \
        "$([ "$(value "$OUT" ${t}_preview_pages)" = "$(value "$OUT" ${t}_pages)" ] && echo yes || echo NO)"
done
