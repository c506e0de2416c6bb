#!/bin/sh
# Opening a synthetic questionnaire of 1,000,000 interviews x 50 questions with our code: first
# from the response tables, beside SQLite counting the interview table and SQLite reading its keys
# in key order (the least a walk of the table that gives the keys costs); then, the database
# inverted, from the inverted level file (its fingerprint checked as opening always does). Best of
# three runs each; our figures are the opening alone, SQLite's a whole sqlite3 process (skipped,
# with a word, when sqlite3 is not installed).
# Run after: cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-$(dirname "$0")/../../build-release/bin}
bench_folder open
FILE=$WORK/s.qes
"$BIN/qesbuild" synthetic "$FILE" --interviews 1000000 --questions 50 --seed 1 >/dev/null
sync # the file written out first: its write-back would otherwise run under the first timings

# Our opening, three times: "seconds interviews questions source peak-bytes" of the best run.
open_three() { for _ in 1 2 3; do "$BIN/open_benchmark" "$FILE"; done | sort -n | head -1; }

set -- $(open_three)
TABLES=$1 INTERVIEWS=$2 TABLES_SOURCE=$4 TABLES_PEAK=$5
HAVE_SQLITE=0
command -v sqlite3 >/dev/null 2>&1 && HAVE_SQLITE=1
if [ $HAVE_SQLITE = 1 ]; then
    COUNT=$(for _ in 1 2 3; do elapsed sqlite3 "$FILE" 'SELECT count(*) FROM "VEL Reponse1"'; done | least)
    KEYS=$(for _ in 1 2 3; do elapsed sqlite3 "$FILE" 'SELECT sum("Cle1") FROM (SELECT "Cle1" FROM "VEL Reponse1" ORDER BY "Cle1")'; done | least)
fi
"$BIN/read_benchmark" invert "$FILE" >/dev/null 2>&1
set -- $(open_three)
INVERTED=$1 INVERTED_SOURCE=$4 INVERTED_PEAK=$5

row() { printf '%-52s %8.3f  %s\n' "$1" "$2" "$3"; }
printf '%s interviews, load average %s\n' "$INTERVIEWS" "$(load_average)"
printf '%-52s %8s\n' "opening 1,000,000 interviews x 50 questions" seconds
if [ $HAVE_SQLITE = 1 ]; then
    row "ours, from the response tables ($TABLES_SOURCE)" "$TABLES" \
        "$(printf '%sx count(*), goal <= 2x: %s' "$(ratio "$TABLES" "$COUNT")" "$(holds "$TABLES <= 2 * $COUNT")")"
    row "sqlite3 count(*) of the interview table" "$COUNT"
    row "sqlite3 reading the keys in key order" "$KEYS"
else
    row "ours, from the response tables ($TABLES_SOURCE)" "$TABLES" "(sqlite3 not installed: its figures skipped)"
fi
row "ours, from the inverted level file ($INVERTED_SOURCE)" "$INVERTED" "goal <= 0.1 s: $(verdict "$INVERTED" 0.1 le)"
printf 'peak memory once opened: %.1f bytes per interview from the tables, %.1f from the inverted files (goal <= 40)\n' \
    "$(awk "BEGIN { print $TABLES_PEAK / $INTERVIEWS }")" "$(awk "BEGIN { print $INVERTED_PEAK / $INTERVIEWS }")"
