#!/usr/bin/env bash
# Profile tables of a synthetic questionnaire of 1,000,000 interviews x 50 closed questions: a
# crossed profile of Q1..Q25 by Q26..Q50 (625 blocks: counts, row and column percentages) and of
# Q1..Q10 by Q11..Q20 (100 blocks), each also as an advanced table of the same profiles with three
# cell calculations (counts, row and column profiles) and a chi-square test line per pair. Ours
# runs the requests through the request runner in one process, after the database was inverted, so
# that the answers are read from the inverted files in the page cache; with all its worker threads
# and with one (MORVANE_THREADS=1), a fresh process each.
# R computes the same blocks on the same codes already in memory, in its fastest form: tabulate()
# of the pair's combined code, its row part made once per row question (the counts of the cells,
# no factor made; table() and xtabs() make factors first and take about 10 and 15 times its
# processor time on such a pair, so they are not timed here), prop.table for the percentages, the
# chi-square of the test line by its formula (sum(observed^2 / expected) - total: chisq.test's own
# statistic without its checks); in one process, and in as many processes of parallel's mclapply
# as ours has threads, an equal share of the pairs each. 5 rounds, each ours in fresh processes on all threads and on one, then R in a fresh
# process (its reading of the CSV not timed): each figure the median of the rounds (min..max),
# each goal judged on the median of the rounds' ratios, "at its edge" when their spread crosses
# it. Both are checked to agree on the count of the first cell and on the chi-square of the first
# pair of each size. Without R, ours is printed alone.
# Usage: profile_benchmark.sh [BIN [INTERVIEWS]]; run after
#   cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
N=${2:-$(scaled 1000000)}
bench_folder profile
# The goal, R / ours on the same cores, for each line. A block costs at least a pass over its
# pair's codes, which R's tabulate of a combined code makes in about four times a pass's time:
# 10x would ask ours to count a block in less than the pass (docs/benchmarks.md, the floors).
GOAL=3
SIDES="25 10"
LOAD_START=$(load_average)

checked "$BIN/qesbuild" synthetic "$WORK/s.qes" --interviews "$N" --questions 50 --seed 1 >/dev/null
# Inverts the database and writes the answers as CSV for R.
checked "$BIN/tabulation_benchmark" prepare "$WORK/s.qes" "$WORK/data.csv"
cat > "$WORK/profiles.R" <<'RSCRIPT'
# Usage: Rscript profiles.R DATA.csv WORKERS SIDE...: "crossed-SIDE" and "advanced-SIDE" seconds in
# one process, the same with "-w" in WORKERS processes, then the check values.
args <- commandArgs(trailingOnly = TRUE)
d <- if (requireNamespace("data.table", quietly = TRUE)) as.data.frame(data.table::fread(args[1])) else read.csv(args[1])
workers <- as.integer(args[2])
now <- function() proc.time()[["elapsed"]]
timed <- function(name, job) {
    start <- now()
    result <- job()
    cat(name, now() - start, "\n")
    result
}
# The chi-square of a table by its formula.
chiSquare <- function(counts) {
    total <- sum(counts)
    sum(counts^2 / (outer(rowSums(counts), colSums(counts)) / total)) - total
}
for (side in as.integer(args[-(1:2)])) {
    rows <- paste0("Q", seq_len(side))
    columns <- paste0("Q", side + seq_len(side))
    # The codes of each question as integers, blank as NA, and its number of modalities (as our
    # profile knows them from the questionnaire): nothing of this is timed.
    codes <- lapply(d[c(rows, columns)], as.integer)
    sizes <- vapply(codes, function(x) max(x, na.rm = TRUE), integer(1))
    # A pair's combined code: the row code's part, the same for all its pairs, made once per row
    # question as the rows' pairs are met; its column part the column code itself.
    width <- max(sizes[columns])
    rowPart <- function(r) (codes[[r]] - 1L) * width
    block <- function(part, r, c, test) {
        nr <- sizes[[r]]
        # A pair with a blank side gives NA, which tabulate leaves out.
        counts <- t(matrix(tabulate(part + codes[[c]], nr * width), width, nr))[, seq_len(sizes[[c]]), drop = FALSE]
        result <- list(counts = counts, row = 100 * prop.table(counts, 1), column = 100 * prop.table(counts, 2))
        if (test)
            result$chi2 <- chiSquare(counts)
        result
    }
    # The blocks of the pairs given (row and column questions' numbers), in order.
    pairs <- function(chosen, test) {
        part <- NULL
        lastRow <- 0L
        lapply(seq_len(nrow(chosen)), function(k) {
            r <- rows[chosen[k, 1]]
            if (chosen[k, 1] != lastRow) { part <<- rowPart(r); lastRow <<- chosen[k, 1] }
            block(part, r, columns[chosen[k, 2]], test)
        })
    }
    every <- as.matrix(expand.grid(column = seq_along(columns), row = seq_along(rows))[, c("row", "column")])
    blocks <- function(test) pairs(every, test)
    # WORKERS processes, each an equal share of the pairs in row order.
    shares <- split(seq_len(nrow(every)), cut(seq_len(nrow(every)), workers, labels = FALSE))
    inWorkers <- function(test) parallel::mclapply(shares, function(share) pairs(every[share, , drop = FALSE], test),
                                                   mc.cores = workers)
    crossed <- timed(paste0("crossed-", side), function() blocks(FALSE))
    advanced <- timed(paste0("advanced-", side), function() blocks(TRUE))
    timed(paste0("crossed-", side, "-w"), function() inWorkers(FALSE))
    timed(paste0("advanced-", side, "-w"), function() inWorkers(TRUE))
    cat(paste0("count_first-", side), format(crossed[[1]]$counts[1, 1], digits = 15), "\n")
    cat(paste0("chi2_first-", side), format(advanced[[1]]$chi2, digits = 15), "\n")
}
RSCRIPT
HAVE_R=yes
command -v Rscript >/dev/null 2>&1 || { HAVE_R=no; echo "R is not installed (Rscript): its columns are left empty" >&2; }
# One process of ours per side: its figures, each name followed by "-SIDE".
ours() {
    for side in $SIDES; do
        # Through a variable: a pipe's status would hide a failed run.
        ours_out=$(checked "$BIN/profile_benchmark" run "$WORK/s.qes" "$side") ||
            { echo "profile_benchmark run on the side $side failed" >&2; return 1; }
        printf '%s\n' "$ours_out" | sed "s/^\([^ ]*\)/\1-$side/"
    done
}
FIRST=$(ours)
THREADS=$(printf '%s\n' "$FIRST" | awk '$1 == "threads-10" { printf "%d", $2 }')
# Rounds: ours on all threads, on one, then R: "round side name value" lines.
for i in $(seq $RUNS); do
    tagged "$i all" ours >> "$WORK/rounds.txt"
    MORVANE_THREADS=1 tagged "$i one" ours >> "$WORK/rounds.txt"
    if [ $HAVE_R = yes ]; then
        # shellcheck disable=SC2086
        checked Rscript "$WORK/profiles.R" "$WORK/data.csv" "$THREADS" $SIDES > "$WORK/r.txt"
        sed "s/^/$i r /" "$WORK/r.txt" >> "$WORK/rounds.txt"
    fi
done
touch "$WORK/r.txt"
ALL=$(awk '$2 == "all" { print $3, $4 }' "$WORK/rounds.txt" | best_lines)
R=$(cat "$WORK/r.txt")
# figure SIDE NAME: the rounds' values, median (min..max).
figure() { awk -v s="$1" -v k="$2" '$2 == s && $3 == k { print $4 }' "$WORK/rounds.txt" | median_spread; }
# ratio_of SIDE_A NAME_A SIDE_B NAME_B: the rounds' ratios, median (min..max).
ratio_of() {
    awk -v sa="$1" -v a="$2" -v sb="$3" -v b="$4" '$2 == sa && $3 == a { x[$1] = $4 } $2 == sb && $3 == b { y[$1] = $4 }
        END { for (r in x) if ((r in y) && y[r] > 0) printf "%.6f\n", x[r] / y[r] }' "$WORK/rounds.txt" | median_spread %.1f
}
row() { # name, key
    for threads in one all; do
        if [ $threads = one ]; then RK=$2; LABEL="$1, 1 thread"; else RK=$2-w; LABEL="$1, $THREADS threads"; fi
        X=$(ratio_of r "$RK" "$threads" "$2")
        printf '%-64s %8s %8s %-16s >= %s: %s\n' "$LABEL" "$(median_of "$(figure "$threads" "$2")")" \
            "$(median_of "$(figure r "$RK")")" "$X" "$GOAL" "$(goal_verdict "$X" "$GOAL")"
        printf '    ours %s, R %s\n' "$(figure "$threads" "$2")" "$(figure r "$RK")"
    done
}
printf '%s\n' "$N interviews x 50 closed questions; seconds, the median of $RUNS rounds (min..max)"
printf 'load average of the %s-core machine: %s at the start, %s at the end\n' "$(cores)" "$LOAD_START" "$(load_average)"
printf '%-64s %8s %8s %-16s %s\n' "" ours R "R/ours" "goal"
for side in $SIDES; do
    row "crossed profile $side x $side questions ($((side * side)) blocks)" "crossed-$side"
    row "advanced table $side x $side, 3 calculations and a test line" "advanced-$side"
done
MEMORY=$(awk '$2 == "all" && $3 == "memory-25" { print $4 }' "$WORK/rounds.txt" | median_spread %.0f)
printf 'peak memory (ours, 25 x 25) %s MB (goal <= 300 MB: %s)\n' "$MEMORY" "$(goal_verdict "$MEMORY" 300 le)"
printf 'R has the codes in memory as integers and counts each pair with tabulate of a combined code, its fastest form\n'
printf '(table() and xtabs() make factors first, about 10 and 15 times slower: not timed here), the chi-square by its\n'
printf 'formula; on 1 thread in one process, on %s threads in %s processes of mclapply, an equal share of the pairs each\n' "$THREADS" "$THREADS"
for side in $SIDES; do
    printf '%s x %s: count of Q1 = 1 x Q%d = 1: ours %s, R %s; chi-square of Q1 x Q%d: ours %s, R %s\n' \
        "$side" "$side" $((side + 1)) "$(value "$ALL" "count_first-$side")" "$(value "$R" "count_first-$side")" \
        $((side + 1)) "$(value "$ALL" "chi2_first-$side")" "$(value "$R" "chi2_first-$side")"
done
