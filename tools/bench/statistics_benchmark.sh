#!/bin/sh
# The factor engines beside R on the same synthetic data: MCA of 100,000 interviews x 10 closed
# questions (5 axes), CA of a 200 x 50 table, PCA of 1,000,000 rows x 20 columns; then the MCA of
# 1,000,000 interviews x 20 questions alone, with its peak memory. Times are processor seconds on
# both sides, all threads' and worker processes' (the machine may be busy); ours include building
# the disjunctive table and computing the results on 5 axes; a CA is made 20 times on each side
# and timed as a whole. R makes each analysis in two forms (tools/bench/factors.R): a direct
# eigen-decomposition (of the Burt table scaled as the MCA's, from a sparse disjunctive table; of
# the scaled table for the CA; of the correlation matrix for the PCA) and FactoMineR's MCA, CA and
# PCA, with the same outputs (eigenvalues; coordinates, qualities and contributions of the rows
# and of the columns on 5 axes), the direct form's checked against FactoMineR's within 1e-8 (up to
# each axis's sign). Ours and R's two forms alternate in 5 rounds, each a fresh process; each
# figure is the median of the rounds (min..max); the headline is R's faster form by its median,
# each goal judged on the median of the rounds' ratios against it, "at its edge" when their spread
# crosses it; the other form is printed beside. Without R, or without FactoMineR, the missing peer
# is named and skipped.
# Run after: cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
HERE=$(cd "$(dirname "$0")" && pwd)
bench_folder statistics
GOAL=2
LOAD_START=$(load_average)

HAVE_R=0
command -v Rscript >/dev/null 2>&1 && HAVE_R=1
FM_SKIPPED=
[ $HAVE_R = 1 ] && ! r_package FactoMineR r-cran-factominer "FactoMineR's MCA, CA and PCA" && FM_SKIPPED=$SKIPPED
[ $HAVE_R = 1 ] && ! r_package Matrix r-cran-matrix "R's direct MCA" && { echo "$SKIPPED" >&2; HAVE_R=0; }
for i in $(seq $RUNS); do
    tagged "$i ours" "$BIN/statistics_benchmark" "$WORK" >> "$WORK/rounds.txt"
    # The last round also checks the direct form's outputs against FactoMineR's.
    CHECK=
    [ "$i" = $RUNS ] && CHECK=check
    if [ $HAVE_R = 1 ]; then
        checked Rscript "$HERE/factors.R" "$WORK" $CHECK > "$WORK/r-$i.txt"
        sed "s/^/$i r /" "$WORK/r-$i.txt" >> "$WORK/rounds.txt"
    fi
done
for i in $(seq $RUNS); do checked "$BIN/statistics_benchmark" "$WORK" --large-only; done > "$WORK/large.txt"
# R's failure would leave its columns empty: it fails the benchmark instead.
[ $HAVE_R = 0 ] || grep -q '^[0-9]* r mca ' "$WORK/rounds.txt" || { echo "R's factor analyses failed (tools/bench/factors.R)" >&2; exit 1; }

figure() { awk -v s="$1" -v k="$2" '$2 == s && $3 == k { print $4 }' "$WORK/rounds.txt" | median_spread; }
# ratio_of FORM CASE: the rounds' ratios of R's FORM of the case to ours.
ratio_of() {
    awk -v f="$1" -v k="$2" '$3 == f && $2 == "r" { x[$1] = $4 } $3 == k && $2 == "ours" { y[$1] = $4 }
        END { for (r in x) if ((r in y) && y[r] > 0) printf "%.6f\n", x[r] / y[r] }' "$WORK/rounds.txt" | median_spread %.1f
}
# fastest CASE: R's form of the case whose median is the least, the direct one without FactoMineR.
fastest() {
    D=$(median_of "$(figure r "$1")")
    F=$(median_of "$(figure r "$1-factominer")")
    awk -v d="$D" -v f="$F" -v c="$1" 'BEGIN { print (f != "-" && f + 0 < d + 0) ? c "-factominer" : c }'
}
echo "processor seconds, the median of $RUNS rounds (min..max); R: a direct eigen-decomposition and FactoMineR, the faster the headline"
echo "load average of the $(cores)-core machine: $LOAD_START at the start, $(load_average) at the end"
printf '%-40s %8s %8s %-12s %-16s %-14s %10s\n' case ours R "R's form" "R/ours" "goal >= $GOAL" "max |Δλ|"
for c in mca ca pca; do
    case $c in
        mca) NAME="MCA 100,000 interviews x 10 questions";;
        ca) NAME="CA 200 x 50";;
        pca) NAME="PCA 1,000,000 x 20";;
    esac
    FORM=$(fastest $c)
    OTHER=$c-factominer
    [ "$FORM" = $c ] || OTHER=$c
    label() { [ "$1" = $c ] && echo direct || echo FactoMineR; }
    X=$(ratio_of "$FORM" $c)
    # The largest gap of the five eigenvalues, ours (last round) against R's headline form.
    DIFF=$(awk -v k=$c -v f="$FORM" '$2 == "ours" && $3 == k { o = $0 } $2 == "r" && $3 == f { r = $0 } END { print o; print r }' \
        "$WORK/rounds.txt" | awk '
        NR == 1 { for (i = 5; i <= 9; i++) a[i] = $i }
        NR == 2 { for (i = 5; i <= 9; i++) { d = a[i] - $i; if (d < 0) d = -d; if (d > w) w = d } }
        END { printf "%.3g", w }')
    [ $HAVE_R = 0 ] || [ "$(verdict "$DIFF" 1e-8 le)" = met ] ||
        fail "R's eigenvalues of the $c differ from ours by $DIFF"
    printf '%-40s %8s %8s %-12s %-16s %-14s %10s\n' "$NAME" "$(median_of "$(figure ours $c)")" "$(median_of "$(figure r "$FORM")")" \
        "$(label "$FORM")" "$X" "$(goal_verdict "$X" "$GOAL")" "$DIFF"
    printf '    ours %s, R %s %s\n' "$(figure ours $c)" "$(label "$FORM")" "$(figure r "$FORM")"
    [ -n "$(figure r "$OTHER" | grep -v '^-$')" ] &&
        printf '    beside it, R %s %s, R/ours %s\n' "$(label "$OTHER")" "$(figure r "$OTHER")" "$(ratio_of "$OTHER" $c)"
done
if [ $HAVE_R = 1 ] && [ -z "$FM_SKIPPED" ]; then
    GAP=$(awk '$1 == "gap" { n++; if ($3 > w) w = $3 } END { if (n == 3) printf "%.3g", w }' "$WORK/r-$RUNS.txt")
    [ "$(verdict "$GAP" 1e-8 le)" = met ] || fail "R's direct analyses differ from FactoMineR's by ${GAP:-?}"
    printf "the direct form's outputs against FactoMineR's (eigenvalues; coordinates, qualities, contributions of\n"
    printf 'rows and columns, 5 axes), largest relative gap:%s (goal <= 1e-8: %s)\n' \
        "$(awk '$1 == "gap" { printf " %s %.2g", $2, $3 }' "$WORK/r-$RUNS.txt")" \
        "$(verdict "$(awk '$1 == "gap" { n++; if ($3 > w) w = $3 } END { if (n == 3) printf "%.3g", w }' "$WORK/r-$RUNS.txt")" 1e-8 le)"
elif [ $HAVE_R = 1 ]; then
    echo "$FM_SKIPPED"
else
    echo "R is not installed (Rscript): its columns are left empty"
fi
MCA_LARGE=$(awk '$1 == "mca-large" { print $2 }' "$WORK/large.txt" | median_spread)
MCA_PEAK=$(awk '$1 == "peak-mb" { print $2 }' "$WORK/large.txt" | median_spread %.1f)
printf 'MCA 1,000,000 interviews x 20 questions, %s runs: %s s (goal < 3 s: %s), peak %s MB (goal <= 500 MB: %s)\n' \
    "$RUNS" "$MCA_LARGE" "$(goal_verdict "$MCA_LARGE" 3 lt)" "$MCA_PEAK" "$(goal_verdict "$MCA_PEAK" 500 le)"
