#!/bin/bash
# The listing of the open answers ("Ouverte/Visualiser les réponses") of the question AVIS of a
# synthetic survey of 200,000 interviews (qesbuild synthetic --open, 20 questions, seed 7): the
# answers read and put in their table by the request runner, the table's window opened, sized and
# painted, until the program is back in its event loop; a change of that window's width; the
# window scrolled to its last row; and beside them the dictionary window of the same question,
# opened from its caches. Goal: each back in the event loop within a second. RUNS processes (5 by
# default; each figure the best of three in its process): each figure their median (min..max), its goal
# "at its edge" when their spread crosses it. The machine's load is printed: the figures of a
# loaded machine are slower.
# Run after: cmake --preset release && cmake --build --preset release
# Usage: answers_window_benchmark.sh [BIN [INTERVIEWS]]
set -euo pipefail
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
N=${2:-$(scaled 200000)}
for TOOL in qesbuild answers_window_benchmark; do
    [ -x "$BIN/$TOOL" ] || { echo "$BIN/$TOOL is not built: build the release preset first" >&2; exit 1; }
done
# The stop-word library the dictionary makes goes to this run's folder, not the user's.
bench_folder answers-window
checked "$BIN/qesbuild" synthetic "$WORK/big.qes" --interviews "$N" --questions 20 --seed 7 --open >/dev/null
LOAD_BEFORE=$(load_average)

window() { offscreen "$BIN/answers_window_benchmark" "$WORK/big.qes"; }
runs_of "$RUNS" window > "$WORK/runs.txt"
OUT=$(medians "$WORK/runs.txt")
# printf pads by bytes: a label gets one more place for each byte its accented letters add.
width() { echo $((46 + $(printf '%s' "$1" | wc -c) - $(printf '%s' "$1" | LC_ALL=C.UTF-8 wc -m))); }
timed() {
    local figure
    figure=$(spread_of "$WORK/runs.txt" "$2")
    printf '  %-*s %-22s s   within a second: %s\n' "$(width "$1")" "$1" "$figure" "$(goal_verdict "$figure" 1 le)"
}

printf '%s interviews, %s answers listed, load average %s before, %s after (%s cores);\n' \
    "$(value "$OUT" interviews)" "$(value "$OUT" rows)" "$LOAD_BEFORE" "$(load_average)" "$(cores)"
printf 'seconds, the median of %s processes (min..max)\n' "$RUNS"
timed "answers listed, window opened (AVIS)" answers_open
timed "its width changed" answers_resize
timed "scrolled to its last row" answers_scroll_end
timed "beside it: the dictionary of AVIS opened" dictionary_open
printf '  peak memory %s MB\n' "$(value "$OUT" peak)"
