#!/bin/sh
# Reading 50 closed questions of a synthetic questionnaire of 1,000,000 interviews: from the
# response tables (one walk of the table for all of them), inverting the database (once), from
# the inverted files in a fresh process (their checksums computed as they are read), again from
# the cache; beside sqlite3 computing the sum of each of the same 50 columns of the response
# table (reading every record as ours does, printing 50 numbers; skipped, with a word, when
# sqlite3 is not installed) and `cat` of the same inverted files. Ours and the peers alternate in
# 5 rounds, each a fresh process: each figure the median of the rounds (min..max), each goal
# judged on the median of the rounds' ratios, "at its edge" when their spread crosses it.
# Opening the survey is not counted.
# Run after: cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-$(dirname "$0")/../../build-release/bin}
bench_folder read
FILE=$WORK/s.qes
FOLDER=$WORK/s.dat
QUESTIONS=50
"$BIN/qesbuild" synthetic "$FILE" --interviews 1000000 --questions $QUESTIONS --seed 1 >/dev/null

LOAD_START=$(load_average)
INVERT=$(value "$("$BIN/read_benchmark" invert "$FILE")" invert)
set --
for j in $(seq 1 $QUESTIONS); do set -- "$@" "$FOLDER/Mod$j.1"; done
cat "$@" >/dev/null # once into the page cache, as our reads found them
SUMS=$(for j in $(seq 1 $QUESTIONS); do printf 'sum("%d;1"),' "$j"; done)
SQL="SELECT ${SUMS%,} FROM \"VEL Reponse1\""
HAVE_SQLITE=0
command -v sqlite3 >/dev/null 2>&1 && HAVE_SQLITE=1
for i in $(seq $RUNS); do
    {
        "$BIN/read_benchmark" tables "$FILE"
        [ $HAVE_SQLITE = 0 ] || echo "sqlite3 $(elapsed sqlite3 "$FILE" "$SQL")"
        "$BIN/read_benchmark" inverted "$FILE"
        echo "cat $(elapsed cat "$@")"
    } 2>> "$WORK/notes-$i.txt" | sed "s/^/$i /" >> "$WORK/rounds.txt"
done
# The driver's notes of the first round: each opening's time and the checksum of the codes read,
# the same from the tables and from the inverted files.
cat "$WORK/notes-1.txt" >&2
figure() { spread_of "$WORK/rounds.txt" "$1" "${2:-%.3f}"; }
ratio_of() { ratio_spread_of "$WORK/rounds.txt" "$1" "$2"; }
printf '%-44s %s\n' "50 closed questions x 1,000,000 interviews" "seconds, the median of $RUNS rounds (min..max)"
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
fi
