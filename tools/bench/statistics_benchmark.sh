#!/bin/sh
# The factor engines beside R on the same synthetic data: MCA of 100,000 interviews x 10 closed
# questions (5 axes), CA of a 200 x 50 table, PCA of 1,000,000 rows x 20 columns; then the MCA of
# 1,000,000 interviews x 20 questions alone, with its peak memory. Times are processor seconds on
# both sides, all threads' and worker processes' (the machine may be busy); ours include building
# the disjunctive table and computing the results on 5 axes. R's fastest form is a direct
# eigen-decomposition (tools/bench/factors.R): of the Burt table scaled as the MCA's, of the
# scaled table for the CA, of the correlation matrix for the PCA, with the same outputs as
# FactoMineR's (eigenvalues; coordinates, qualities and contributions of the rows and of the
# columns on 5 axes), checked against FactoMineR's within 1e-8 (up to each axis's sign);
# FactoMineR's MCA, CA and PCA are run once beside. Ours and the direct form alternate in 5
# rounds, each a fresh process; each figure is the median of the rounds (min..max), each goal
# judged on the median of the rounds' ratios, "at its edge" when their spread crosses it. Without
# R, or without FactoMineR, the missing peer is named and skipped.
# Run after: cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-$(dirname "$0")/../../build-release/bin}
HERE=$(cd "$(dirname "$0")" && pwd)
bench_folder statistics
RUNS=5
GOAL=2
LOAD_START=$(load_average)

cat > "$WORK/factominer.R" <<'RSCRIPT'
suppressMessages(library(FactoMineR))
args <- commandArgs(trailingOnly = TRUE)
work <- args[1]
report <- function(name, t, eig) cat(name, t[["user.self"]] + t[["sys.self"]], format(eig[1:5], digits = 12), "\n")
# The results of each analysis, for factors.R to compare its own with.
results <- list()

codes <- readBin(file.path(work, "mca.bin"), integer(), n = 100000 * 10)
d <- as.data.frame(matrix(codes, ncol = 10, byrow = TRUE))
for (q in names(d)) d[[q]] <- factor(d[[q]])
t <- system.time(m <- MCA(d, ncp = 5, graph = FALSE))
report("mca", t, m$eig[, 1])
results$mca <- list(eig = m$eig[, 1], var = m$var[c("coord", "cos2", "contrib")], ind = m$ind[c("coord", "cos2", "contrib")])

counts <- readBin(file.path(work, "ca.bin"), double(), n = 200 * 50)
d <- as.data.frame(matrix(counts, ncol = 50, byrow = TRUE))
t <- system.time(m <- CA(d, ncp = 5, graph = FALSE))
report("ca", t, m$eig[, 1])
results$ca <- list(eig = m$eig[, 1], var = m$col[c("coord", "cos2", "contrib")], ind = m$row[c("coord", "cos2", "contrib")])

numbers <- readBin(file.path(work, "pca.bin"), double(), n = 1000000 * 20)
d <- as.data.frame(matrix(numbers, ncol = 20, byrow = TRUE))
t <- system.time(m <- PCA(d, ncp = 5, graph = FALSE))
report("pca", t, m$eig[, 1])
results$pca <- list(eig = m$eig[, 1], var = m$var[c("coord", "cos2", "contrib")], ind = m$ind[c("coord", "cos2", "contrib")])
saveRDS(results, file.path(work, "factominer.rds"))
RSCRIPT
HAVE_R=0
command -v Rscript >/dev/null 2>&1 && HAVE_R=1
for i in $(seq $RUNS); do
    "$BIN/statistics_benchmark" "$WORK" | sed "s/^/$i ours /" >> "$WORK/rounds.txt"
    [ $HAVE_R = 1 ] && Rscript "$HERE/factors.R" "$WORK" | sed "s/^/$i r /" >> "$WORK/rounds.txt"
done
for i in $(seq $RUNS); do "$BIN/statistics_benchmark" "$WORK" --large-only; done > "$WORK/large.txt"
FM=
if [ $HAVE_R = 1 ] && r_package FactoMineR r-cran-factominer "FactoMineR's MCA, CA and PCA"; then
    FM=$(Rscript "$WORK/factominer.R" "$WORK")
    # The direct form's outputs against FactoMineR's, on the data of the last round.
    Rscript "$HERE/factors.R" "$WORK" "$WORK/factominer.rds" > "$WORK/check.txt"
fi
FM_SKIPPED=$SKIPPED

figure() { awk -v s="$1" -v k="$2" '$2 == s && $3 == k { print $4 }' "$WORK/rounds.txt" | median_spread; }
ratio_of() {
    awk -v k="$1" '$3 == k && $2 == "r" { x[$1] = $4 } $3 == k && $2 == "ours" { y[$1] = $4 }
        END { for (r in x) if ((r in y) && y[r] > 0) printf "%.6f\n", x[r] / y[r] }' "$WORK/rounds.txt" | median_spread %.1f
}
echo "processor seconds, the median of $RUNS rounds (min..max); R: a direct eigen-decomposition, FactoMineR one run beside"
echo "load average of the $(cores)-core machine: $LOAD_START at the start, $(load_average) at the end"
printf '%-40s %8s %8s %-16s %-14s %10s %10s\n' case ours R "R/ours" "goal >= $GOAL" FactoMineR "max |Δλ|"
for c in mca ca pca; do
    case $c in
        mca) NAME="MCA 100,000 interviews x 10 questions";;
        ca) NAME="CA 200 x 50";;
        pca) NAME="PCA 1,000,000 x 20";;
    esac
    X=$(ratio_of $c)
    # The largest gap of the five eigenvalues, ours (last round) against R's direct form.
    DIFF=$(awk -v k=$c '$3 == k { last[$2] = $0 } END { print last["ours"]; print last["r"] }' "$WORK/rounds.txt" | awk '
        NR == 1 { for (i = 5; i <= 9; i++) a[i] = $i }
        NR == 2 { for (i = 5; i <= 9; i++) { d = a[i] - $i; if (d < 0) d = -d; if (d > w) w = d } }
        END { printf "%.3g", w }')
    printf '%-40s %8s %8s %-16s %-14s %10s %10s\n' "$NAME" "$(median_of "$(figure ours $c)")" "$(median_of "$(figure r $c)")" \
        "$X" "$(goal_verdict "$X" "$GOAL")" "$(seconds "$(value "$FM" $c)")" "$DIFF"
    printf '    ours %s, R %s\n' "$(figure ours $c)" "$(figure r $c)"
done
if [ $HAVE_R = 1 ] && [ -n "$FM" ]; then
    printf "the direct form's outputs against FactoMineR's (eigenvalues; coordinates, qualities, contributions of\n"
    printf 'rows and columns, 5 axes), largest relative gap:%s (goal <= 1e-8: %s)\n' \
        "$(awk '$1 == "gap" { printf " %s %.2g", $2, $3 }' "$WORK/check.txt")" \
        "$(verdict "$(awk '$1 == "gap" { if ($3 > w) w = $3 } END { printf "%.3g", w }' "$WORK/check.txt")" 1e-8 le)"
elif [ $HAVE_R = 1 ]; then
    echo "$FM_SKIPPED"
else
    echo "R is not installed (Rscript): its columns are left empty"
fi
MCA_LARGE=$(awk '$1 == "mca-large" { print $2 }' "$WORK/large.txt" | median_spread)
MCA_PEAK=$(awk '$1 == "peak-mb" { print $2 }' "$WORK/large.txt" | median_spread %.1f)
printf 'MCA 1,000,000 interviews x 20 questions, %s runs: %s s (goal < 3 s: %s), peak %s MB (goal <= 500 MB: %s)\n' \
    "$RUNS" "$MCA_LARGE" "$(goal_verdict "$MCA_LARGE" 3 lt)" "$MCA_PEAK" "$(goal_verdict "$MCA_PEAK" 500 le)"
