#!/usr/bin/env bash
# Profile tables of a synthetic questionnaire of 1,000,000 interviews x 50 closed questions: a
# crossed profile of Q1..Q25 by Q26..Q50 (625 blocks: counts, row and column percentages) and of
# Q1..Q10 by Q11..Q20 (100 blocks), each also as an advanced table of the same profiles with three
# cell calculations (counts, row and column profiles) and a chi-square test line per pair. Ours
# runs the requests through the request runner in one process, after the database was inverted, so
# that the answers are read from the inverted files in the page cache; with all its worker threads
# and with one (MORVANE_THREADS=1), a fresh process each.
# The peers compute the same blocks on the same codes already in memory (their reading not timed):
# - R: tabulate() of the pair's combined code, its row part made once per row question (the
#   counts of the cells, no factor made; table() and xtabs() make factors first and take about 10
#   and 15 times its processor time on such a pair, so they are not timed here), prop.table for
#   the percentages, the chi-square of the test line by its formula (sum(observed^2 / expected) -
#   total: chisq.test's own statistic without its checks); in one process, and in as many
#   processes of parallel's mclapply as ours has threads, an equal share of the pairs each;
# - numpy (numpy_peers.py profiles): np.bincount of the pair's combined code, its row part made
#   once per row question, the percentages and the chi-square by its formula; in one process, and
#   in as many processes of a fork pool as ours has threads, an equal share of the pairs each.
# RUNS rounds (5 by default), each ours in fresh processes on all threads and on one, then R and
# numpy each in a fresh process: each figure the median of the rounds (min..max); the headline of
# each line is the fastest peer by its median (on one process for the line on one thread), each
# goal judged on the rounds' ratios against it, "at its edge" when their spread crosses it. Every
# cell of every block (counts, row and column percentages) and every pair's chi-square of each
# peer are compared with ours, and a difference fails the script. A peer that is not installed is
# named and skipped.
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
# Usage: Rscript profiles.R DATA.csv WORKERS CHECKS SIDE...: "crossed-SIDE" and "advanced-SIDE"
# seconds in one process, the same with "-w" in WORKERS processes; with CHECKS (not "-"), every
# cell of the blocks and every pair's chi-square written to CHECKS-SIDE.txt, as ours writes them.
args <- commandArgs(trailingOnly = TRUE)
d <- if (requireNamespace("data.table", quietly = TRUE)) as.data.frame(data.table::fread(args[1])) else read.csv(args[1])
workers <- as.integer(args[2])
checks <- args[3]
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
# A value as ours stores it: a quotient of nothing is its missing value.
stored <- function(x) { x[!is.finite(x)] <- -999999.99; sprintf("%.17g", x) }
for (side in as.integer(args[-(1:3)])) {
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
    spreadCrossed <- timed(paste0("crossed-", side, "-w"), function() inWorkers(FALSE))
    spreadAdvanced <- timed(paste0("advanced-", side, "-w"), function() inWorkers(TRUE))
    if (!identical(unname(unlist(spreadCrossed, recursive = FALSE)), crossed) ||
        !identical(unname(unlist(spreadAdvanced, recursive = FALSE)), advanced))
        stop("the blocks made in processes differ from those made in one")
    if (checks != "-") {
        # The tables as ours lays them out: one row per row modality of every row question, one
        # column per column modality of every column question; the pairs numbered in row order.
        rowStart <- c(0L, cumsum(sizes[rows]))[seq_along(rows)]
        columnStart <- c(0L, cumsum(sizes[columns]))[seq_along(columns)]
        lines <- unlist(lapply(seq_len(nrow(every)), function(k) {
            b <- crossed[[k]]
            at <- expand.grid(i = seq_len(nrow(b$counts)), j = seq_len(ncol(b$counts)))
            cell <- paste0(rowStart[every[k, 1]] + at$i - 1L, "_", columnStart[every[k, 2]] + at$j - 1L)
            c(paste0("crossed_0_", cell, " ", stored(as.vector(b$counts))), paste0("crossed_1_", cell, " ", stored(as.vector(b$row))),
              paste0("crossed_2_", cell, " ", stored(as.vector(b$column))),
              paste0("chi2_", k - 1L, " ", stored(advanced[[k]]$chi2)))
        }))
        writeLines(lines, paste0(checks, "-", side, ".txt"))
    }
}
RSCRIPT
HERE=$(cd "$(dirname "$0")" && pwd)
HAVE_R=yes
command -v Rscript >/dev/null 2>&1 || { HAVE_R=no; echo "R is not installed (Rscript): its columns are left empty" >&2; }
PYTHON=
if numpy_python; then
    checked "$PYTHON" "$HERE/numpy_peers.py" prepare-csv "$WORK/data.csv" "$WORK/data.npz"
else
    echo "$SKIPPED" >&2
fi
# One process of ours per side: its figures, each "name-SIDE value"; with a first argument, every
# cell and chi-square written to that file's name followed by "-SIDE.txt".
ours() {
    for side in $SIDES; do
        # Through a variable: a pipe's status would hide a failed run.
        ours_out=$(checked "$BIN/profile_benchmark" run "$WORK/s.qes" "$side" ${1:+"$1-$side.txt"}) ||
            { echo "profile_benchmark run on the side $side failed" >&2; return 1; }
        printf '%s\n' "$ours_out" | sed "s/^\([^ ]*\)/\1-$side/"
    done
}
FIRST=$(ours "$WORK/ours")
THREADS=$(printf '%s\n' "$FIRST" | awk '$1 == "threads-10" { printf "%d", $2 }')
# Rounds: ours on all threads, on one, then R and numpy: "round side:name value" lines, the peers'
# outputs written in the first round.
for i in $(seq $RUNS); do
    R_CHECKS=- NUMPY_CHECKS=-
    [ "$i" = 1 ] && R_CHECKS=$WORK/r NUMPY_CHECKS=$WORK/numpy
    tagged "$i" ours | sed 's/^\([0-9]*\) /\1 all:/' >> "$WORK/rounds.txt"
    MORVANE_THREADS=1 tagged "$i" ours | sed 's/^\([0-9]*\) /\1 one:/' >> "$WORK/rounds.txt"
    # shellcheck disable=SC2086
    [ $HAVE_R = yes ] && tagged "$i" Rscript "$WORK/profiles.R" "$WORK/data.csv" "$THREADS" "$R_CHECKS" $SIDES |
        sed 's/^\([0-9]*\) /\1 r:/' >> "$WORK/rounds.txt"
    # shellcheck disable=SC2086
    [ -n "$PYTHON" ] && tagged "$i" "$PYTHON" "$HERE/numpy_peers.py" profiles "$WORK/data.npz" "$THREADS" $SIDES \
        "$NUMPY_CHECKS" | awk '{ print $1, "numpy:" $2 ($3 == "numpy" ? "" : "-w"), $4 }' >> "$WORK/rounds.txt"
done
ALL=$(awk '$2 ~ /^all:/ { sub(/^all:/, "", $2); print $2, $3 }' "$WORK/rounds.txt" | best_lines)
row() { # name, key
    R_FORMS="R tabulate of a combined code"
    NUMPY_FORMS="numpy bincount of a combined code"
    PEER_LINE_WIDTH=64 peer_line "$WORK/rounds.txt" "$1, 1 thread" "one:$2" "$GOAL" "r:$2=$R_FORMS, one process" \
        "numpy:$2=$NUMPY_FORMS, one process"
    PEER_LINE_WIDTH=64 peer_line "$WORK/rounds.txt" "$1, $THREADS threads" "all:$2" "$GOAL" \
        "r:$2-w=$R_FORMS, $THREADS processes" "numpy:$2-w=$NUMPY_FORMS, $THREADS processes" \
        "r:$2=$R_FORMS, one process" "numpy:$2=$NUMPY_FORMS, one process"
}
printf '%s\n' "$N interviews x 50 closed questions; seconds, the median of $RUNS rounds (min..max)"
printf 'load average of the %s-core machine: %s at the start, %s at the end\n' "$(cores)" "$LOAD_START" "$(load_average)"
PEER_LINE_WIDTH=64 peer_header
for side in $SIDES; do
    row "crossed profile $side x $side questions ($((side * side)) blocks)" "crossed-$side"
    row "advanced table $side x $side, 3 calculations and a test line" "advanced-$side"
done
MEMORY=$(awk '$2 == "all:memory-25" { print $3 }' "$WORK/rounds.txt" | median_spread %.0f)
printf 'peak memory (ours, 25 x 25) %s MB (goal <= 300 MB: %s)\n' "$MEMORY" "$(goal_verdict "$MEMORY" 300 le)"
printf 'R has the codes in memory as integers and counts each pair with tabulate of a combined code, its fastest form\n'
printf '(table() and xtabs() make factors first, about 10 and 15 times slower: not timed here); numpy counts each pair\n'
printf 'with np.bincount of a combined code; both make the chi-square by its formula, on 1 thread in one process, on %s\n' "$THREADS"
printf 'threads in %s processes (mclapply; a fork pool), an equal share of the pairs each\n' "$THREADS"
# Every peer's outputs against ours: the cells of the blocks to the last digits, the chi-squares
# as ours prints them (6 decimals).
for side in $SIDES; do
    awk '$1 ~ /^crossed_/' "$WORK/ours-$side.txt" > "$WORK/ours-cells.txt"
    awk '$1 ~ /^chi2_/' "$WORK/ours-$side.txt" > "$WORK/ours-chi2.txt"
    for peer in r numpy; do
        [ -f "$WORK/$peer-$side.txt" ] || continue
        awk '$1 ~ /^crossed_/' "$WORK/$peer-$side.txt" > "$WORK/peer-cells.txt"
        awk '$1 ~ /^chi2_/' "$WORK/$peer-$side.txt" > "$WORK/peer-chi2.txt"
        NAME=R
        [ $peer = numpy ] && NAME=numpy
        printf '%s x %s, %s against ours: the %s cells of the blocks (counts, row and column percentages) the same within %s;\n' \
            "$side" "$side" "$NAME" "$(wc -l < "$WORK/ours-cells.txt")" "$(agree "$NAME's cells" 1e-9 "$WORK/ours-cells.txt" "$WORK/peer-cells.txt")"
        printf '  the %s chi-squares the same within %s (ours printed with 6 decimals)\n' "$(wc -l < "$WORK/ours-chi2.txt")" \
            "$(agree "$NAME's chi-squares" 1e-6 "$WORK/ours-chi2.txt" "$WORK/peer-chi2.txt" 1)"
    done
done
