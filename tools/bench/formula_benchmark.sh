#!/bin/sh
# A formula of three question references and a list test over a synthetic questionnaire of
# 1,000,000 interviews, as a study field applies it: the first evaluation reading the three
# questions from the response tables (one walk of the table for the three); then, the database
# inverted, the first evaluation of a session reading them from the inverted files; then the same
# evaluation again with the answers in the caches, as later tables of a session find them;
# wall-clock and processor time. Beside it, sqlite3 computing the same condition on the same
# columns, which must keep as many interviews (skipped, with a word, when sqlite3 is not
# installed). Ours and sqlite3 alternate in RUNS rounds (5 by default), each a fresh process: each figure the median
# of the rounds (min..max), the goal "at its edge" when their spread crosses it.
# Run after: cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
bench_folder formula
FILE=$WORK/s.qes
FORMULA='??Q1?? >= 2 ET ??Q2?? IN {1;3} OU ??Q3?? = 1'
checked "$BIN/qesbuild" synthetic "$FILE" --interviews "$(scaled 1000000)" --questions 3 --seed 1 >/dev/null

SQL='SELECT SUM(("1;1" >= 2 AND "2;1" IN (1, 3)) OR "3;1" = 1) FROM "VEL Reponse1"'
HAVE_SQLITE=0
command -v sqlite3 >/dev/null 2>&1 && HAVE_SQLITE=1
# The driver inverts the file it reads: each round starts from a copy not inverted.
cp "$FILE" "$WORK/pristine.qes"
round() {
    rm -rf "$WORK/s.dat" && cp "$WORK/pristine.qes" "$FILE"
    checked "$BIN/formula_benchmark" "$FILE" "$FORMULA" 2>/dev/null
    [ $HAVE_SQLITE = 0 ] || echo "sqlite3 $(elapsed sqlite3 "$FILE" "$SQL")"
}
runs_of "$RUNS" round > "$WORK/rounds.txt"
OUT=$(medians "$WORK/rounds.txt")
[ $HAVE_SQLITE = 0 ] || SQLKEPT=$(checked sqlite3 "$FILE" "$SQL")
row() { printf '%-52s %9.3f %9.3f   %s\n' "$1" "$(value "$OUT" "$2")" "$(value "$OUT" "$2-processor")" "$(spread_of "$WORK/rounds.txt" "$2")"; }
# The formula as the analyst types it in the study field (a question's name between "??" and
# "??"), and the condition sqlite3 computes.
printf 'formula, as typed in the study field: %s\n' "$FORMULA"
[ $HAVE_SQLITE = 0 ] || printf "sqlite3's condition on the response table: %s\n" "$SQL"
printf '%-52s %9s %9s   %s\n' "$(scaled 1000000) interviews" wall cpu "wall, the median of $RUNS rounds (min..max)"
row "first evaluation, reading the response tables" tables
row "first evaluation, reading the inverted files" inverted
row "again, the answers in the caches" cached
if [ $HAVE_SQLITE = 1 ]; then
    printf '%-52s %9.3f %9s   %s\n' "sqlite3 computing the condition on the same columns" "$(value "$OUT" sqlite3)" "" \
        "$(spread_of "$WORK/rounds.txt" sqlite3)"
else
    echo "sqlite3 not installed: its figure skipped"
fi
printf 'goal: the first evaluation from the inverted files <= 0.5 s: %s\n' \
    "$(goal_verdict "$(spread_of "$WORK/rounds.txt" inverted)" 0.5 le)"
printf 'per interview %s s of processor time (cached)\n' "$(spread_of "$WORK/rounds.txt" per-interview %.3g | awk '{ print $1 }')"
if [ $HAVE_SQLITE = 1 ]; then
    [ "$(value "$OUT" kept)" = "$SQLKEPT" ] ||
        fail "the formula keeps $(value "$OUT" kept) interviews, sqlite3's condition $SQLKEPT"
    printf 'interviews kept: %s by the formula, %s by sqlite3\n' "$(value "$OUT" kept)" "$SQLKEPT"
else
    printf 'interviews kept: %s by the formula\n' "$(value "$OUT" kept)"
fi
