#!/bin/sh
# The three exports of a cross table of 60 rows x 40 columns with 3 calculations side by side
# (60 x 120 cells): to RTF, to a workbook (.xlsx) and to text, 100 times each, every file written
# whole under a temporary name and renamed, as the table window writes it; milliseconds per
# export (goal: each under 50 ms) and the size of the file. RUNS processes (5 by default): each
# figure their median (min..max), each goal "at its edge" when their spread crosses it. A quick run
# (BENCH_SCALE) makes fewer exports in each process, at least 10.
# Run after: cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
bench_folder export
# The driver prints "format milliseconds bytes" lines: "format milliseconds" and "format-bytes
# bytes" for the medians.
EXPORTS=$(scaled 100 10)
export_once() { checked "$BIN/export_benchmark" "$EXPORTS" "$WORK" | awk '{ print $1, $2; print $1 "-bytes", $3 }'; }
runs_of "$RUNS" export_once > "$WORK/runs.txt"
OUT=$(medians "$WORK/runs.txt")
printf '%s\n' "cross table 60 rows x 40 columns x 3 calculations (60 x 120 cells), $EXPORTS exports each, $RUNS processes"
printf '%-6s %-26s %12s  %s\n' "" "ms/export, median (min..max)" "bytes" "goal"
for name in rtf xlsx txt; do
    MS=$(spread_of "$WORK/runs.txt" "$name" %.2f)
    printf '%-6s %-26s %12d  < 50 ms: %s\n' "$name" "$MS" "$(value "$OUT" "$name-bytes")" "$(goal_verdict "$MS" 50 lt)"
done
