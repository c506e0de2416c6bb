#!/bin/sh
# Opening a synthetic questionnaire of 1,000,000 interviews x 50 questions with our code: first
# from the response tables, beside SQLite reading the interview table's keys in key order (the
# least a walk of the table that gives the keys costs: the goal's peer) and counting it (which
# reads no key: printed beside, without goal); then, the database
# inverted, from the inverted level file (its fingerprint checked as opening always does). Ours and
# sqlite3 alternate in 5 rounds, each a fresh process; each figure the median of the rounds
# (min..max), each goal judged on the median (of the rounds' ratios for a ratio), "at its edge"
# when the spread crosses it. Our figures are the opening alone, SQLite's a whole sqlite3 process
# (skipped, with a word, when sqlite3 is not installed).
# Run after: cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
bench_folder open
FILE=$WORK/s.qes
checked "$BIN/qesbuild" synthetic "$FILE" --interviews "$(scaled 1000000)" --questions 50 --seed 1 >/dev/null
sync # the file written out first: its write-back would otherwise run under the first timings

HAVE_SQLITE=0
command -v sqlite3 >/dev/null 2>&1 && HAVE_SQLITE=1
# Our opening: "seconds interviews questions source peak-bytes", as "round ours-SOURCE ..." lines.
for i in $(seq $RUNS); do
    echo "$i tables $(checked "$BIN/open_benchmark" "$FILE")"
    if [ $HAVE_SQLITE = 1 ]; then
        echo "$i count $(elapsed sqlite3 "$FILE" 'SELECT count(*) FROM "VEL Reponse1"')"
        echo "$i keys $(elapsed sqlite3 "$FILE" 'SELECT sum("Cle1") FROM (SELECT "Cle1" FROM "VEL Reponse1" ORDER BY "Cle1")')"
    fi
done > "$WORK/rounds.txt"
checked "$BIN/read_benchmark" invert "$FILE" >/dev/null 2>&1
for i in $(seq $RUNS); do echo "$i inverted $(checked "$BIN/open_benchmark" "$FILE")"; done >> "$WORK/rounds.txt"
INTERVIEWS=$(awk '$2 == "tables" { print $4; exit }' "$WORK/rounds.txt")
figure() { awk -v k="$1" -v f="${2:-3}" '$2 == k { print $f }' "$WORK/rounds.txt" | median_spread "${3:-%.3f}"; }
ratio_of() { ratio_spread_of "$WORK/rounds.txt" "$1" "$2" %.1f; }
source_of() { awk -v k="$1" '$2 == k { print $6; exit }' "$WORK/rounds.txt"; }
per_interview() { awk -v k="$1" -v n="$INTERVIEWS" '$2 == k { print $7 / n }' "$WORK/rounds.txt" | median_spread %.1f; }

row() { printf '%-52s %s  %s\n' "$1" "$2" "$3"; }
printf '%s interviews, load average %s; seconds, the median of %s rounds (min..max)\n' "$INTERVIEWS" "$(load_average)" "$RUNS"
printf '%-52s %8s\n' "opening $(scaled 1000000) interviews x 50 questions" seconds
if [ $HAVE_SQLITE = 1 ]; then
    X=$(ratio_of keys tables)
    row "ours, from the response tables ($(source_of tables))" "$(figure tables)" ""
    row "sqlite3 reading the keys in key order" "$(figure keys)" "sqlite3 / ours $X, goal >= 1: $(goal_verdict "$X" 1)"
    row "sqlite3 count(*) of the interview table" "$(figure count)" \
        "(reads no key: ours $(ratio_of tables count) x its time, no goal)"
else
    row "ours, from the response tables ($(source_of tables))" "$(figure tables)" "(sqlite3 not installed: its figures skipped)"
fi
INVERTED=$(figure inverted)
row "ours, from the inverted level file ($(source_of inverted))" "$INVERTED" "goal <= 0.1 s: $(goal_verdict "$INVERTED" 0.1 le)"
TP=$(per_interview tables); IP=$(per_interview inverted)
printf 'peak memory once opened, bytes per interview: from the tables %s (goal <= 40: %s), from the inverted files %s (goal <= 40: %s)\n' \
    "$TP" "$(goal_verdict "$TP" 40 le)" "$IP" "$(goal_verdict "$IP" 40 le)"
