#!/bin/sh
# Reading 50 closed questions of a synthetic questionnaire of 1,000,000 interviews: from the
# response tables (one walk of the table for all of them), inverting the database (once), from
# the inverted files in a fresh process (their checksums computed as they are read), again from
# the cache; beside sqlite3 computing the sum of each of the same 50 columns in the response
# tables that hold them (the questions spread over two tables: each question's table and column
# found in the questionnaire's structure, one SELECT a table, every record read as ours reads
# it; skipped, with a word, when sqlite3 is not installed) and `cat` of the same inverted files.
# Ours and the peers alternate in 5 rounds, each a fresh process: each figure the median of the
# rounds (min..max), each goal judged on the median of the rounds' ratios, "at its edge" when
# their spread crosses it. sqlite3's sums are compared with the sums of the codes ours read, from
# the tables and from the inverted files: the script fails on a difference. Opening the survey is
# not counted.
# Usage: read_benchmark.sh [BIN [INTERVIEWS]]; run after
#   cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
N=${2:-$(scaled 1000000)}
bench_folder read
FILE=$WORK/s.qes
FOLDER=$WORK/s.dat
QUESTIONS=50
checked "$BIN/qesbuild" synthetic "$FILE" --interviews "$N" --questions $QUESTIONS --seed 1 >/dev/null

LOAD_START=$(load_average)
INVERT=$(value "$(checked "$BIN/read_benchmark" invert "$FILE")" invert)
set --
for j in $(seq 1 $QUESTIONS); do set -- "$@" "$FOLDER/Mod$j.1"; done
cat "$@" >/dev/null # once into the page cache, as our reads found them
HAVE_SQLITE=0
command -v sqlite3 >/dev/null 2>&1 && HAVE_SQLITE=1
if [ $HAVE_SQLITE = 1 ]; then
    # Each closed question's answer column ("code;1") and table, from the structure: one SELECT of
    # the sums a response table, the names in the order of its columns.
    checked sqlite3 -separator ' ' "$FILE" \
        "SELECT ResponseTable, Code, Name FROM Question WHERE Kind = 1 AND Type IN (1, 6, 7) ORDER BY ResponseTable, Position" \
        > "$WORK/columns.txt"
    SQL=$(awk '{ if ($1 != t) { if (t != "") printf " FROM \"VEL Reponse%s\";\n", t; printf "SELECT "; t = $1; n = 0 }
                 printf "%ssum(\"%s;1\")", (n++ ? ", " : ""), $2 }
               END { if (t != "") printf " FROM \"VEL Reponse%s\";\n", t }' "$WORK/columns.txt")
    TABLES=$(awk '{ print $1 }' "$WORK/columns.txt" | sort -u | wc -l)
fi
for i in $(seq $RUNS); do
    {
        checked "$BIN/read_benchmark" tables "$FILE"
        [ $HAVE_SQLITE = 0 ] || echo "sqlite3 $(elapsed sqlite3 "$FILE" "$SQL")"
        checked "$BIN/read_benchmark" inverted "$FILE"
        echo "cat $(elapsed cat "$@")"
    } 2>> "$WORK/notes-$i.txt" | sed "s/^/$i /" >> "$WORK/rounds.txt"
done
# The driver's notes of the first round: each opening's time and the checksum of the codes read,
# the same from the tables and from the inverted files.
cat "$WORK/notes-1.txt" >&2
figure() { spread_of "$WORK/rounds.txt" "$1" "${2:-%.3f}"; }
ratio_of() { ratio_spread_of "$WORK/rounds.txt" "$1" "$2"; }
printf '%-44s %s\n' "50 closed questions x $N interviews" "seconds, the median of $RUNS rounds (min..max)"
echo "load average of the $(cores)-core machine: $LOAD_START at the start, $(load_average) at the end"
printf '%-44s %s\n' "response tables (one walk)" "$(figure tables)"
if [ $HAVE_SQLITE = 1 ]; then
    printf '%-44s %s\n' "sqlite3 computing the sum of the 50 columns" "$(figure sqlite3)"
else
    echo "sqlite3 not installed: its figure skipped"
fi
printf '%-44s %.3f (once)\n' "inverting the database" "$INVERT"
printf '%-44s %s\n' "inverted files, fresh process" "$(figure inverted)"
printf '%-44s %s\n' "cat of the 50 inverted files" "$(figure cat)"
printf '%-44s %s\n' "again, from the cache" "$(figure cache %.6f)"
X=$(ratio_of cat inverted)
printf 'cat / inverted %s (goal >= 0.33: %s)\n' "$X" "$(goal_verdict "$X" 0.33)"
if [ $HAVE_SQLITE = 1 ]; then
    X=$(ratio_of sqlite3 tables)
    printf 'sqlite3 / tables %s (goal >= 0.5: %s; below 1, ours is the slower)\n' "$X" "$(goal_verdict "$X" 0.5)"
    # sqlite3's sums (its last run's output, the same query), by question, against ours' of round 1.
    checked sqlite3 -separator ' ' "$FILE" "$SQL" | tr ' ' '\n' > "$WORK/sqlite-values.txt"
    awk '{ print "sum:" $3 }' "$WORK/columns.txt" | paste -d' ' - "$WORK/sqlite-values.txt" > "$WORK/sqlite-sums.txt"
    awk '$1 == 1 && $2 ~ /^sum:/ { print $2, $3 }' "$WORK/rounds.txt" > "$WORK/ours-sums.txt"
    awk '$1 == 1 && $2 ~ /^inverted-sum:/ { sub(/^inverted-/, "", $2); print $2, $3 }' "$WORK/rounds.txt" > "$WORK/inverted-sums.txt"
    [ "$(wc -l < "$WORK/ours-sums.txt")" = $QUESTIONS ] || fail "ours reported $(wc -l < "$WORK/ours-sums.txt") sums, not $QUESTIONS"
    agree "the inverted files" 0 "$WORK/ours-sums.txt" "$WORK/inverted-sums.txt" >/dev/null
    agree sqlite3 0 "$WORK/ours-sums.txt" "$WORK/sqlite-sums.txt" >/dev/null
    printf "sqlite3's sums of the %s columns, read from %s response tables, equal the sums of the codes ours read: yes\n" \
        "$(wc -l < "$WORK/sqlite-sums.txt")" "$TABLES"
fi
