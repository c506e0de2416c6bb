#!/usr/bin/env bash
# Profile tables of a synthetic questionnaire of 1,000,000 interviews x 50 closed questions: a
# crossed profile of Q1..Q25 by Q26..Q50 (625 blocks: counts, row and column percentages) and of
# Q1..Q10 by Q11..Q20 (100 blocks), each also as an advanced table of the same profiles with three
# cell calculations (counts, row and column profiles) and a chi-square test line per pair. Ours
# runs the requests through the request runner in one process, after the database was inverted, so
# that the answers are read from the inverted files in the page cache; with all its worker threads
# and with one (MORVANE_THREADS=1), best of 3 fresh processes each.
# R computes the same blocks on the same codes already in memory, in its fastest form: tabulate()
# of the pair's combined code (the counts of the cells, no factor made; table() and xtabs() make
# factors first and take about 10 and 15 times its processor time on such a pair, so they are not
# timed here), prop.table for the percentages, chisq.test for the test line; best of 3. Both are
# checked to agree on the count of the first cell and on the chi-square of the first pair of each
# size. Without R, ours is printed alone.
# Usage: profile_benchmark.sh [BIN [INTERVIEWS]]; run after
#   cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-$(dirname "$0")/../../build-release/bin}
N=${2:-1000000}
bench_folder profile
RUNS=3
SIDES="25 10"
LOAD_START=$(load_average)

"$BIN/qesbuild" synthetic "$WORK/s.qes" --interviews "$N" --questions 50 --seed 1 >/dev/null
# Inverts the database and writes the answers as CSV for R.
"$BIN/tabulation_benchmark" prepare "$WORK/s.qes" "$WORK/data.csv"
# The best of RUNS processes of every figure of a side, each name followed by "-SIDE".
ours() {
    for side in $SIDES; do
        for i in $(seq $RUNS); do "$BIN/profile_benchmark" run "$WORK/s.qes" "$side"; done |
            best_lines | sed "s/^\([^ ]*\)/\1-$side/"
    done
}
ALL=$(ours)
ONE=$(MORVANE_THREADS=1 ours)

# ---- R: the CSV is read once (not timed); each job timed with proc.time(), best of three.
R=""
if command -v Rscript >/dev/null 2>&1; then
    cat > "$WORK/profiles.R" <<'RSCRIPT'
args <- commandArgs(trailingOnly = TRUE)
d <- if (requireNamespace("data.table", quietly = TRUE)) as.data.frame(data.table::fread(args[1])) else read.csv(args[1])
now <- function() proc.time()[["elapsed"]]
best <- function(name, job) {
    seconds <- Inf
    for (run in 1:3) {
        start <- now()
        result <- job()
        seconds <- min(seconds, now() - start)
    }
    cat(name, seconds, "\n")
    result
}
for (side in as.integer(args[-1])) {
    rows <- paste0("Q", seq_len(side))
    columns <- paste0("Q", side + seq_len(side))
    # The codes of each question as integers, blank as NA, and its number of modalities (as our
    # profile knows them from the questionnaire): nothing of this is timed.
    codes <- lapply(d[c(rows, columns)], as.integer)
    sizes <- vapply(codes, function(x) max(x, na.rm = TRUE), integer(1))
    block <- function(r, c, test) {
        nr <- sizes[[r]]
        nc <- sizes[[c]]
        # A pair with a blank side gives NA, which tabulate leaves out.
        counts <- matrix(tabulate(codes[[r]] + nr * (codes[[c]] - 1L), nr * nc), nr, nc)
        result <- list(counts = counts, row = 100 * prop.table(counts, 1), column = 100 * prop.table(counts, 2))
        if (test)
            result$chi2 <- unname(suppressWarnings(chisq.test(counts, correct = FALSE))$statistic)
        result
    }
    blocks <- function(test) lapply(rows, function(r) lapply(columns, function(c) block(r, c, test)))
    crossed <- best(paste0("crossed-", side), function() blocks(FALSE))
    advanced <- best(paste0("advanced-", side), function() blocks(TRUE))
    cat(paste0("count_first-", side), format(crossed[[1]][[1]]$counts[1, 1], digits = 15), "\n")
    cat(paste0("chi2_first-", side), format(advanced[[1]][[1]]$chi2, digits = 15), "\n")
}
RSCRIPT
    R=$(Rscript "$WORK/profiles.R" "$WORK/data.csv" $SIDES)
else
    echo "R is not installed (Rscript): its columns are left empty" >&2
fi

THREADS=$(value "$ALL" threads-10 | awk '{ printf "%d", $1 }')
row() { # name, key
    O1=$(value "$ONE" "$2"); ON=$(value "$ALL" "$2"); RR=$(value "$R" "$2")
    RN=$(ratio "$RR" "$ON")
    printf '%-58s %8s %8s %8s %7s %7s  >= 15: %s\n' "$1" "$(seconds "$O1")" "$(seconds "$ON")" "$(seconds "$RR")" \
        "$(ratio "$RR" "$O1")" "$RN" "$(verdict "$RN" 15)"
}
printf '%s\n' "$N interviews x 50 closed questions; seconds, best of $RUNS runs"
printf 'load average of the %s-core machine: %s at the start, %s at the end\n' "$(cores)" "$LOAD_START" "$(load_average)"
printf '%-58s %8s %8s %8s %7s %7s  %s\n' "" "ours 1th" "ours ${THREADS}th" "R" "R/1th" "R/${THREADS}th" \
    "goal (R/${THREADS}th)"
for side in $SIDES; do
    row "crossed profile $side x $side questions ($((side * side)) blocks)" "crossed-$side"
    row "advanced table $side x $side, 3 calculations and a test line" "advanced-$side"
done
MEMORY=$(value "$ALL" memory-25)
printf 'peak memory (ours, 25 x 25) %.0f MB (goal <= 300 MB: %s)\n' "$MEMORY" "$(verdict "$MEMORY" 300 le)"
printf 'R has the codes in memory as integers and counts each pair with tabulate of a combined code, its fastest form\n'
printf '(table() and xtabs() make factors first, about 10 and 15 times slower: not timed here)\n'
for side in $SIDES; do
    printf '%s x %s: count of Q1 = 1 x Q%d = 1: ours %s, R %s; chi-square of Q1 x Q%d: ours %s, R %s\n' \
        "$side" "$side" $((side + 1)) "$(value "$ALL" "count_first-$side")" "$(value "$R" "count_first-$side")" \
        $((side + 1)) "$(value "$ALL" "chi2_first-$side")" "$(value "$R" "chi2_first-$side")"
done
