#!/bin/sh
# The three exports of a cross table of 60 rows x 40 columns with 3 calculations side by side
# (60 x 120 cells): to RTF, to a workbook (.xlsx) and to text, 100 times each, every file written
# whole under a temporary name and renamed, as the table window writes it; milliseconds per
# export (goal: each under 50 ms) and the size of the file.
# Run after: cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-$(dirname "$0")/../../build-release/bin}
bench_folder export
OUT=$("$BIN/export_benchmark" 100 "$WORK")
printf '%s\n' "cross table 60 rows x 40 columns x 3 calculations (60 x 120 cells), 100 exports each"
printf '%-6s %12s %12s  %s\n' "" "ms/export" "bytes" "goal"
echo "$OUT" | while read -r name ms bytes; do
    printf '%-6s %12.2f %12d  < 50 ms: %s\n' "$name" "$ms" "$bytes" \
        "$(holds "$ms < 50")"
done
