#!/bin/sh
# Work that once grew faster than what it was given, each timed on a size where it did:
# - a simple profile of 3,000 questions cut by separators into 3,000 tables (qesrun on a synthetic
#   questionnaire of 3,000 closed questions over 2,000 interviews, inverted as an analyst inverts
#   a wide survey), as the profile dialogs build it: each table once took a copy of the whole
#   profile, a check against a set of all the survey's questions and a new connection to the
#   file, whose schema of 3,000 columns it parsed again: 3,000 parts took about two minutes. The
#   same on the response tables themselves is printed for information: each table then reads its
#   question from rows of 3,000 columns, which an inversion is there to spare;
# - a multiple correspondence analysis of 10,000 modalities on 2,000 interviews (statistics-run
#   mca on a questionnaire with a question of 9,990 modalities and two of 5), which once
#   diagonalised the 10,000 x 10,000 matrix of the modalities (114 s and 2.4 GB) where the 2,000
#   x 2,000 one of the interviews has the same eigenvalues. R's FactoMineR::MCA() on the same
#   answers (read before, not timed) is the peer, timed once, and the two are checked to find the
#   same first eigenvalue.
# Ours is timed in RUNS processes (5 by default), with its peak memory; 3,000 tables must come out,
# and FactoMineR's first eigenvalue must be ours, or the script fails. The goal is an absolute one,
# under a few seconds each, judged on their median (min..max beside), "at its edge" when their
# spread crosses it. A quick run (BENCH_SCALE) divides the parts and the modalities. The machine's load is printed: the other work of the
# machine slows every side.
# Usage: bounded_work_benchmark.sh [BIN]; run after
#   cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
bench_folder bounded
# A quick run (BENCH_SCALE) divides the parts and the modalities, at least 100 of each.
PARTS=$(scaled 3000 100)
MODALITIES=$(scaled 9990 100)
INTERVIEWS=2000
# The goals in seconds: the profile's, and the MCA's (the interviews' matrix reduced by panels).
GOAL_PROFILE=5
GOAL_MCA=2.5
LOAD_START=$(load_average)

# ---- The profile of 3,000 parts, on the questionnaire inverted and on a copy that is not.
checked "$BIN/qesbuild" synthetic "$WORK/wide.qes" --interviews "$INTERVIEWS" --questions "$PARTS" --seed 1 >/dev/null
cp "$WORK/wide.qes" "$WORK/rows.qes"
checked "$BIN/bounded_work_benchmark" invert "$WORK/wide.qes"
awk -v n="$PARTS" 'BEGIN {
    printf "type profils-simples\nlignes Q1"
    for (i = 2; i <= n; ++i) printf " | Q%d", i
    printf "\n"
}' > "$WORK/parts.req"

# ---- The questionnaire of the analysis: BIG (9,990 modalities) drawn uniformly, Q2 following it,
# Q3 drawn (5 modalities each).
awk -v m="$MODALITIES" -v n="$INTERVIEWS" 'BEGIN {
    print "questionnaire \"Grand\" language=fr"
    print "language 1036 fr \"Français\""
    print "question 1 BIG closed"
    for (j = 1; j <= m; ++j) printf "  modality %d fr \"M%d\"\n", j, j
    for (q = 2; q <= 3; ++q) {
        printf "question %d Q%d closed\n", q, q
        for (j = 1; j <= 5; ++j) printf "  modality %d fr \"C%d\"\n", j, j
    }
    print "records"
    print "Cle1,1;1,2;1,3;1"
    srand(7)
    for (i = 1; i <= n; ++i) {
        big = int(rand() * m) + 1
        printf "%d,%d,%d,%d\n", i, big, (big % 5) + 1, int(rand() * 5) + 1
    }
    print "end"
}' > "$WORK/grand.txt"
checked "$BIN/qesbuild" "$WORK/grand.txt" "$WORK/grand.qes" >/dev/null

# time_runs NAME OUTPUT COMMAND...: "NAME seconds peak-MB" lines of RUNS runs, the output of the
# last one kept in OUTPUT; the three commands take turns, one run each in a round.
time_runs() {
    name=$1
    output=$2
    shift 2
    /usr/bin/time -f "%e %M" -o "$WORK/time.txt" "$@" > "$output"
    awk -v n="$name" '{ printf "%s %s %.0f\n", n, $1, $2 / 1024 }' "$WORK/time.txt"
}
for i in $(seq $RUNS); do
    time_runs profile "$WORK/parts.out" "$BIN/qesrun" "$WORK/wide.qes" "$WORK/parts.req"
    time_runs rows "$WORK/rows.out" "$BIN/qesrun" "$WORK/rows.qes" "$WORK/parts.req"
    time_runs mca "$WORK/mca.out" "$BIN/statistics-run" mca "$WORK/grand.qes" --questions BIG,Q2,Q3 --digits 12
done > "$WORK/runs.txt"
# figures NAME: "median (min..max)" of the seconds, then the median peak memory.
figures() {
    printf '%s ' "$(awk -v k="$1" '$1 == k { print $2 }' "$WORK/runs.txt" | median_spread)"
    awk -v k="$1" '$1 == k { print $3 }' "$WORK/runs.txt" | median_spread %.0f | awk '{ print $1 }'
}
PROFILE=$(figures profile)
ROWS=$(figures rows)
MCA=$(figures mca)

TABLES=$(grep -c '^Base : [0-9]*$' "$WORK/parts.out" || true)
EIGEN=$(awk -F'\t' '$1 == "Axe 1" { print $2; exit }' "$WORK/mca.out")

R_SECONDS=
R_EIGEN=
if ! command -v sqlite3 >/dev/null 2>&1; then
    echo "sqlite3 is not installed (Debian sqlite3): the peer of the analysis skipped" >&2
elif r_package FactoMineR r-cran-factominer "the peer of the analysis"; then
    sqlite3 -csv -header "$WORK/grand.qes" \
        'SELECT "1;1" AS BIG, "2;1" AS Q2, "3;1" AS Q3 FROM "VEL Reponse1" ORDER BY Cle1' > "$WORK/grand.csv"
    R_LINE=$(checked Rscript -e '
        suppressMessages(library(FactoMineR))
        d <- read.csv(commandArgs(TRUE)[1]); d[] <- lapply(d, factor)
        t <- system.time(res <- MCA(d, graph = FALSE, ncp = 2))[["elapsed"]]
        cat(t, format(res$eig[1, 1], digits = 12), "\n")' "$WORK/grand.csv")
    R_SECONDS=$(echo "$R_LINE" | awk '{ print $1 }')
    R_EIGEN=$(echo "$R_LINE" | awk '{ print $2 }')
else
    echo "$SKIPPED" >&2
fi

row() { # label, figures "median (min..max) MB", peer seconds, goal in seconds (none: for information)
    s=$(echo "$2" | awk '{ print $1, $2 }')
    mb=$(echo "$2" | awk '{ print $3 }')
    goal=$([ -n "$4" ] && printf '<= %s s: %s' "$4" "$(goal_verdict "$s" "$4" le)" || printf '(for information)')
    printf '%-70s %-22s %6s MB %8s   %s\n' "$1" "$s" "$mb" "$(seconds "$3")" "$goal"
}
printf 'Bounded work; seconds, the median of %s runs of ours (min..max), R one run; peak memory (median)\n' "$RUNS"
printf 'load average of the %s-core machine: %s at the start, %s at the end\n' "$(cores)" "$LOAD_START" "$(load_average)"
printf '%-70s %-22s %9s %8s   %s\n' "" "ours" "memory" "R" "goal (ours)"
row "profile of $PARTS questions cut into $PARTS tables, $INTERVIEWS interviews, inverted" "$PROFILE" "" "$GOAL_PROFILE"
row "the same on the response tables (rows of $PARTS columns)" "$ROWS" ""
row "multiple correspondence analysis, $((MODALITIES + 10)) modalities x $INTERVIEWS interviews" "$MCA" "$R_SECONDS" "$GOAL_MCA"
printf 'checks: %s tables printed (%s asked); first eigenvalue: ours %s, FactoMineR %s\n' \
    "$TABLES" "$PARTS" "$EIGEN" "${R_EIGEN:--}"
[ "$TABLES" = "$PARTS" ] || fail "qesrun printed $TABLES tables of the profile, not $PARTS"
[ -n "$EIGEN" ] || fail "statistics-run printed no first eigenvalue"
if [ -n "$R_EIGEN" ]; then
    awk -v a="$EIGEN" -v b="$R_EIGEN" 'BEGIN { exit (a - b < 1e-9 && b - a < 1e-9) ? 0 : 1 }' ||
        fail "FactoMineR's first eigenvalue $R_EIGEN differs from ours, $EIGEN"
fi
