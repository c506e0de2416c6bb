#!/usr/bin/env bash
# Profile tables of a synthetic questionnaire of 1,000,000 interviews x 50 closed questions: a
# crossed profile of Q1..Q10 by Q11..Q20 (100 blocks: counts, row and column percentages) and an
# advanced table of the same profiles with three cell calculations (counts, row and column
# profiles) and a chi-square test line per pair. Ours runs the requests through the request runner
# in one process, after the database was inverted, so that the answers are read from the inverted
# files in the page cache; with all its worker threads and with one (MORVANE_THREADS=1).
# R computes the same 100 blocks on the same codes already in memory, in its fastest form:
# tabulate() of the pair's combined code (the counts of the cells, no factor made), prop.table for
# the percentages, chisq.test for the test line. Both are checked to agree on the count of
# Q1 = 1 x Q11 = 1 and on the chi-square of Q1 x Q11. Without R, ours is printed alone.
# Usage: profile_benchmark.sh [BIN]; run after
#   cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-$(dirname "$0")/../../build-release/bin}
bench_folder profile
RUNS=3
LOAD_START=$(load_average)

"$BIN/qesbuild" synthetic "$WORK/s.qes" --interviews 1000000 --questions 50 --seed 1 >/dev/null
# Inverts the database and writes the answers as CSV for R.
"$BIN/tabulation_benchmark" prepare "$WORK/s.qes" "$WORK/data.csv"
# The best of RUNS runs of every figure (the largest peak memory).
ours() { for i in $(seq $RUNS); do "$BIN/profile_benchmark" run "$WORK/s.qes"; done | best_lines; }
ALL=$(ours)
ONE=$(MORVANE_THREADS=1 ours)

# ---- R: the CSV is read once (not timed); each job timed with proc.time(), best of three.
R=""
if command -v Rscript >/dev/null 2>&1; then
    cat > "$WORK/profiles.R" <<'RSCRIPT'
args <- commandArgs(trailingOnly = TRUE)
d <- if (requireNamespace("data.table", quietly = TRUE)) as.data.frame(data.table::fread(args[1])) else read.csv(args[1])
rows <- paste0("Q", 1:10)
columns <- paste0("Q", 11:20)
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
crossed <- best("crossed", function() blocks(FALSE))
advanced <- best("advanced", function() blocks(TRUE))
cat("count_first", format(crossed[[1]][[1]]$counts[1, 1], digits = 15), "\n")
cat("chi2_first", format(advanced[[1]][[1]]$chi2, digits = 15), "\n")
RSCRIPT
    R=$(Rscript "$WORK/profiles.R" "$WORK/data.csv")
else
    echo "R is not installed (Rscript): its columns are left empty" >&2
fi

THREADS=$(value "$ALL" threads | awk '{ printf "%d", $1 }')
row() { # name, key
    O1=$(value "$ONE" "$2"); ON=$(value "$ALL" "$2"); RR=$(value "$R" "$2")
    RN=$(ratio "$RR" "$ON")
    printf '%-52s %8s %8s %8s %7s %7s  >= 15: %s\n' "$1" "$(seconds "$O1")" "$(seconds "$ON")" "$(seconds "$RR")" \
        "$(ratio "$RR" "$O1")" "$RN" "$(verdict "$RN" 15)"
}
printf '%s\n' "1,000,000 interviews x 50 closed questions; seconds, best of $RUNS runs"
printf 'load average of the %s-core machine: %s at the start, %s at the end\n' "$(cores)" "$LOAD_START" "$(load_average)"
printf '%-52s %8s %8s %8s %7s %7s  %s\n' "" "ours 1th" "ours ${THREADS}th" "R" "R/1th" "R/${THREADS}th" "goal (R/${THREADS}th)"
row "crossed profile 10 x 10 questions (100 blocks)" crossed
row "advanced table, 3 cell calculations and a test line" advanced
MEMORY=$(value "$ALL" memory)
printf 'peak memory (ours) %.0f MB (goal <= 300 MB: %s)\n' "$MEMORY" "$(verdict "$MEMORY" 300 le)"
printf 'R has the codes in memory as integers and counts each pair with tabulate (its fastest form)\n'
printf 'count of Q1 = 1 x Q11 = 1: ours %s, R %s\n' "$(value "$ALL" count_first)" "$(value "$R" count_first)"
printf 'chi-square of Q1 x Q11: ours %s, R %s\n' "$(value "$ALL" chi2_first)" "$(value "$R" chi2_first)"
