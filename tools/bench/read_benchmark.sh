#!/bin/sh
# Reading 50 closed questions of a synthetic questionnaire of 1,000,000 interviews: from the
# response tables (one walk of the table for all of them), inverting the database, from the
# inverted files in a fresh process (their checksums computed as they are read), again from the
# cache; beside `cat` of the same inverted files and sqlite3 selecting the same 50 columns
# (skipped, with a word, when sqlite3 is not installed). Opening the survey is not counted.
# Run after: cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-$(dirname "$0")/../../build-release/bin}
bench_folder read
FILE=$WORK/s.qes
FOLDER=$WORK/s.dat
QUESTIONS=50
"$BIN/qesbuild" synthetic "$FILE" --interviews 1000000 --questions $QUESTIONS --seed 1 >/dev/null

TABLES=$(value "$("$BIN/read_benchmark" tables "$FILE")" tables)
INVERT=$(value "$("$BIN/read_benchmark" invert "$FILE")" invert)
OUT=$("$BIN/read_benchmark" inverted "$FILE")
INVERTED=$(value "$OUT" inverted)
CACHE=$(value "$OUT" cache)

set --
for j in $(seq 1 $QUESTIONS); do set -- "$@" "$FOLDER/Mod$j.1"; done
cat "$@" >/dev/null # once into the page cache, as our reads found them
CAT=$(elapsed cat "$@")
COLUMNS=$(for j in $(seq 1 $QUESTIONS); do printf '"%d;1",' "$j"; done)
SQL="SELECT ${COLUMNS%,} FROM \"VEL Reponse1\" ORDER BY Cle1"
HAVE_SQLITE=0
command -v sqlite3 >/dev/null 2>&1 && HAVE_SQLITE=1
[ $HAVE_SQLITE = 0 ] || SQLITE=$(elapsed sqlite3 "$FILE" "$SQL")

row() { printf '%-44s %10.3f\n' "$1" "$2"; }
printf '%-44s %10s\n' "50 closed questions x 1,000,000 interviews" seconds
row "response tables (one walk)" "$TABLES"
if [ $HAVE_SQLITE = 1 ]; then
    row "sqlite3 selecting the 50 columns" "$SQLITE"
else
    echo "sqlite3 not installed: its figure skipped"
fi
row "inverting the database" "$INVERT"
row "inverted files, fresh process" "$INVERTED"
row "cat of the 50 inverted files" "$CAT"
printf '%-44s %10.6f\n' "again, from the cache" "$CACHE"
printf 'inverted / cat %.2f (goal <= 3)' "$(awk "BEGIN { print $INVERTED / $CAT }")"
[ $HAVE_SQLITE = 0 ] || printf '   tables / sqlite3 %.2f (goal <= 2)' "$(awk "BEGIN { print $TABLES / $SQLITE }")"
echo
