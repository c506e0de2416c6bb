#!/bin/sh
# The factor engines beside R's FactoMineR on the same synthetic data: MCA of 100,000 interviews ×
# 10 closed questions (5 axes), CA of a 200 × 50 table, PCA of 1,000,000 rows × 20 columns; then
# the MCA of 1,000,000 interviews × 20 questions alone, with its peak memory. Times are processor
# seconds on both sides (the machine may be busy); ours include building the disjunctive table
# and computing the results on 5 axes. Without R or its package FactoMineR, ours alone is printed.
# Run after: cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-$(dirname "$0")/../../build-release/bin}
bench_folder statistics

OUT=$("$BIN/statistics_benchmark" "$WORK")
LARGE=$("$BIN/statistics_benchmark" "$WORK" --large-only)

cat > "$WORK/factominer.R" <<'RSCRIPT'
suppressMessages(library(FactoMineR))
args <- commandArgs(trailingOnly = TRUE)
work <- args[1]
report <- function(name, t, eig) cat(name, t[["user.self"]] + t[["sys.self"]], format(eig[1:5], digits = 12), "\n")

codes <- readBin(file.path(work, "mca.bin"), integer(), n = 100000 * 10)
d <- as.data.frame(matrix(codes, ncol = 10, byrow = TRUE))
for (q in names(d)) d[[q]] <- factor(d[[q]])
t <- system.time(m <- MCA(d, ncp = 5, graph = FALSE))
report("mca", t, m$eig[, 1])

counts <- readBin(file.path(work, "ca.bin"), double(), n = 200 * 50)
d <- as.data.frame(matrix(counts, ncol = 50, byrow = TRUE))
t <- system.time(m <- CA(d, ncp = 5, graph = FALSE))
report("ca", t, m$eig[, 1])

numbers <- readBin(file.path(work, "pca.bin"), double(), n = 1000000 * 20)
d <- as.data.frame(matrix(numbers, ncol = 20, byrow = TRUE))
t <- system.time(m <- PCA(d, ncp = 5, graph = FALSE))
report("pca", t, m$eig[, 1])
RSCRIPT
HAVE_R=0
r_package FactoMineR r-cran-factominer FactoMineR && HAVE_R=1
ROUT=
[ $HAVE_R = 0 ] || ROUT=$(Rscript "$WORK/factominer.R" "$WORK")

if [ $HAVE_R = 1 ]; then
    printf '%-44s %10s %10s %8s %14s\n' case ours FactoMineR ratio "max |Δλ|"
else
    printf '%-44s %10s\n' case ours
fi
for c in mca ca pca; do
    OURS=$(value "$OUT" $c)
    THEIRS=$(value "$ROUT" $c)
    DIFF=$( (echo "$OUT" | awk -v k=$c '$1 == k'; echo "$ROUT" | awk -v k=$c '$1 == k') | awk '
        NR == 1 { for (i = 3; i <= 7; i++) a[i] = $i }
        NR == 2 { for (i = 3; i <= 7; i++) { d = a[i] - $i; if (d < 0) d = -d; if (d > w) w = d } }
        END { printf "%.3g", w }')
    case $c in
        mca) NAME="MCA 100,000 interviews x 10 questions";;
        ca) NAME="CA 200 x 50";;
        pca) NAME="PCA 1,000,000 x 20";;
    esac
    if [ $HAVE_R = 1 ]; then
        printf '%-44s %10.3f %10.3f %8s %14s\n' "$NAME" "$OURS" "$THEIRS" "$(ratio "$THEIRS" "$OURS")" "$DIFF"
    else
        printf '%-44s %10.3f\n' "$NAME" "$OURS"
    fi
done
[ $HAVE_R = 1 ] || echo "$SKIPPED"
printf 'goal: ratio >= 10 on each\n'
printf '%-44s %10.3f s (goal < 3 s), peak %s MB (goal <= 500 MB)\n' "MCA 1,000,000 interviews x 20 questions" \
    "$(value "$LARGE" mca-large)" "$(value "$LARGE" peak-mb)"
