#!/bin/sh
# Raking 4 closed questions of a synthetic questionnaire of 1,000,000 interviews to uniform
# targets, and a weighted cross table of two other closed questions (counts, percentages, marks,
# chi-square), from data already in memory; beside the peers on the same data exported to CSV,
# read before their timing, each an iterative proportional fit on the 4-way table of cells (each
# margin scaled to its target in turn until every margin is within 1e-9 of its target, each
# interview's weight its cell's fitted total over its count: the fastest form):
# - R: the interviews counted into their cells by tabulate of a combined code, in one process and
#   in as many processes of parallel's mclapply as ours has threads (a block of interviews each,
#   the counts added);
# - numpy (numpy_peers.py raking): np.bincount of the cells' flat index, in one process and in as
#   many processes of a fork pool as ours has threads;
# and, beside them, survey::rake (one run). Ours on all its worker threads and on one, R's fit and
# numpy's alternate in RUNS rounds (5 by default), each a fresh process; each figure is the median
# of the rounds (min..max); the headline of each line is the fastest peer by its median (on one
# process for the line on one thread), each goal judged on the median of the rounds' ratios
# against it, "at its edge" when their spread crosses it. The converged weights of every peer are
# compared with ours, a relative difference above 1e-6 failing the script (no bound binds with
# these targets). A peer that is not installed is named and skipped.
# Run after: cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
bench_folder raking

GOAL=2
checked "$BIN/qesbuild" synthetic "$WORK/s.qes" --interviews "$(scaled 1000000)" --questions 6 --seed 1 >/dev/null
LOAD_START=$(load_average)

cat > "$WORK/ipf.R" <<'RSCRIPT'
# Usage: Rscript ipf.R DATA.csv WEIGHTS.txt WORKERS: the fit's seconds in one process ("ipf") and
# with its cells counted in WORKERS processes ("ipf-w"), the weights of the first written (those
# of the second must be the same).
args <- commandArgs(trailingOnly = TRUE)
d <- read.csv(args[1])
workers <- as.integer(args[3])
n <- nrow(d)
codes <- lapply(d, as.integer)
# The blocks of interviews of the processes, made before the timing as a session keeps its data.
blocks <- split(seq_len(n), cut(seq_len(n), workers, labels = FALSE))
fit <- function(spread) {
    # Ours gives an interview without answer to a raked question the weight 0: R rakes the others.
    # The cells of the 4 questions, each interview's cell by a combined code.
    sizes <- vapply(codes, function(x) max(x, na.rm = TRUE) + 1L, integer(1))
    cell <- codes[[1]]
    for (q in 2:4) cell <- cell + prod(sizes[1:(q - 1)]) * codes[[q]]
    cells <- prod(sizes)
    counts <- if (spread) Reduce(`+`, parallel::mclapply(blocks, function(b) tabulate(cell[b] + 1L, cells), mc.cores = workers))
              else tabulate(cell + 1L, cells)
    # Each cell's modality of each question, its margins' sums by rowsum (apply and sweep over the
    # 4-way array take several times its time on each pass of the fit).
    modality <- lapply(1:4, function(q) as.vector(slice.index(array(0L, sizes), q)))
    margin <- function(x, q) rowsum(x, modality[[q]], reorder = TRUE)[, 1]
    fitted <- as.numeric(counts)
    # The margins' targets: each modality answered gets an equal share of all the interviews.
    targets <- lapply(1:4, function(q) { m <- margin(fitted, q); ifelse(m > 0, n / sum(m > 0), 0) })
    repeat {
        for (q in 1:4) {
            m <- margin(fitted, q)
            fitted <- fitted * ifelse(m > 0, targets[[q]] / m, 0)[modality[[q]]]
        }
        gap <- max(vapply(1:4, function(q) max(abs(margin(fitted, q) - targets[[q]])), numeric(1)))
        if (gap <= 1e-9 * n) break
    }
    factor <- ifelse(counts > 0, fitted / counts, 0)
    w <- factor[cell + 1L]
    w[is.na(w)] <- 0
    w
}
timed <- function(name, spread) {
    start <- proc.time()[["elapsed"]]
    w <- fit(spread)
    cat(name, proc.time()[["elapsed"]] - start, "\n")
    w
}
w <- timed("ipf", FALSE)
if (!identical(timed("ipf-w", TRUE), w)) stop("the fit with its cells counted in processes gives other weights")
writeLines(format(w, digits = 17, scientific = FALSE, trim = TRUE), args[2])
RSCRIPT
cat > "$WORK/rake.R" <<'RSCRIPT'
suppressMessages(library(survey))
args <- commandArgs(trailingOnly = TRUE)
d <- read.csv(args[1])
n <- nrow(d)
# Ours gives an interview without answer to a raked question the weight 0: R rakes the others.
complete <- complete.cases(d)
s <- d[complete, ]
for (q in names(s)) s[[q]] <- factor(s[[q]])
s$w <- 1
design <- svydesign(ids = ~1, weights = ~w, data = s)
margins <- lapply(names(d), function(q) as.formula(paste0("~", q)))
population <- lapply(names(d), function(q) {
    levels <- levels(s[[q]])
    t <- data.frame(levels, rep(n / length(levels), length(levels)))
    names(t) <- c(q, "Freq")
    t
})
start <- proc.time()[["elapsed"]]
raked <- rake(design, margins, population, control = list(maxit = 1000, epsilon = 1e-9))
seconds <- proc.time()[["elapsed"]] - start
w <- numeric(n)
w[complete] <- weights(raked)
writeLines(format(w, digits = 17, scientific = FALSE, trim = TRUE), args[2])
cat("rake", seconds, "\n")
RSCRIPT
HAVE_R=0
command -v Rscript >/dev/null 2>&1 && HAVE_R=1
# Ours: the driver's notes go to a file, shown only when it fails.
ours() {
    "$BIN/raking_benchmark" "$WORK/s.qes" "$WORK/data.csv" "$WORK/ours.txt" 2>"$WORK/notes.txt" ||
        { cat "$WORK/notes.txt" >&2; fail "raking_benchmark failed: $BIN/raking_benchmark $WORK/s.qes"; }
}
HERE=$(cd "$(dirname "$0")" && pwd)
# Ours' worker threads, as the program sizes its pool: the peers are given as many processes.
THREADS=${MORVANE_THREADS:-$(nproc 2>/dev/null | awk '{ print ($1 > 8 ? 8 : $1) }')}
PYTHON=
numpy_python || echo "$SKIPPED" >&2
[ $HAVE_R = 1 ] || echo "R is not installed (Rscript): its proportional fit and survey::rake skipped" >&2
# Rounds: ours on all threads, on one, R's fit, numpy's: "round name value" lines, the names
# "all:", "one:", "r:" and "numpy:" followed by the figure's.
for i in $(seq $RUNS); do
    tagged "$i" ours | sed 's/^\([0-9]*\) /\1 all:/' >> "$WORK/rounds.txt"
    MORVANE_THREADS=1 tagged "$i" ours | sed 's/^\([0-9]*\) /\1 one:/' >> "$WORK/rounds.txt"
    [ $HAVE_R = 1 ] && tagged "$i" Rscript "$WORK/ipf.R" "$WORK/data.csv" "$WORK/ipf.txt" "$THREADS" |
        sed 's/^\([0-9]*\) /\1 r:/' >> "$WORK/rounds.txt"
    [ -n "$PYTHON" ] && tagged "$i" "$PYTHON" "$HERE/numpy_peers.py" raking "$WORK/data.csv" "$WORK/numpy.txt" "$THREADS" |
        sed "s/^\([0-9]*\) /\1 numpy:/; s/ipf-numpy_${THREADS}w/ipf-w/; s/ipf-numpy/ipf/" >> "$WORK/rounds.txt"
done
# Largest relative difference of a file of weights from ours (interviews weighted 0 by both are
# equal); the script fails, naming the peer (WHAT), when it is above 1e-6.
difference() {
    [ "$(wc -l < "$1")" = "$(wc -l < "$WORK/ours.txt")" ] || fail "$2 gives $(wc -l < "$1") weights, ours $(wc -l < "$WORK/ours.txt")"
    difference_of=$(paste "$WORK/ours.txt" "$1" | awk '
        { d = $1 - $2; if (d < 0) d = -d; m = ($2 < 0 ? -$2 : $2); r = (m > 0 ? d / m : d); if (r > worst) worst = r }
        END { printf "%.3g", worst }')
    [ "$(verdict "$difference_of" 1e-6 le)" = met ] || fail "the weights of $2 differ from ours by $difference_of (relative)"
    printf '%s' "$difference_of"
}
RAKE_SKIPPED=""
if [ $HAVE_R = 1 ] && r_package survey r-cran-survey survey::rake; then
    RRAKE=$(value "$(checked Rscript "$WORK/rake.R" "$WORK/data.csv" "$WORK/r.txt")" rake)
else
    RAKE_SKIPPED=$SKIPPED
fi
figure() { spread_of "$WORK/rounds.txt" "$1" "${2:-%.3f}"; }
RAKING=$(figure all:raking)
echo "$(scaled 1000000) interviews, data in memory; seconds, the median of $RUNS rounds (min..max)"
echo "load average of the $(cores)-core machine: $LOAD_START at the start, $(load_average) at the end"
printf '  %-54s %s\n' "weighted cross table (counts, planes, chi-square)" "$(figure all:cross %.4f)"
printf '  %-54s %s   goal <= 0.1 s: %s\n' "raking 4 closed questions to uniform targets, all threads" "$RAKING" \
    "$(goal_verdict "$RAKING" 0.1 le)"
printf '  %-54s %s\n' "the same, 1 thread" "$(figure one:raking)"
FIT="a proportional fit on the cell table"
PEER_LINE_WIDTH=48 peer_header
PEER_LINE_WIDTH=48 peer_line "$WORK/rounds.txt" "raking 4 questions, $THREADS threads" all:raking "$GOAL" \
    "r:ipf-w=R $FIT, its cells counted in $THREADS processes" "numpy:ipf-w=numpy $FIT, its cells counted in $THREADS processes" \
    "r:ipf=R $FIT, one process" "numpy:ipf=numpy $FIT, one process"
PEER_LINE_WIDTH=48 peer_line "$WORK/rounds.txt" "the same, 1 thread" one:raking "$GOAL" \
    "r:ipf=R $FIT, one process" "numpy:ipf=numpy $FIT, one process"
printf 'the weights of every peer against ours, largest relative difference (goal <= 1e-6, else the script fails):\n'
[ $HAVE_R = 1 ] && printf "  R's fit %s\n" "$(difference "$WORK/ipf.txt" "R's fit")"
[ -n "$PYTHON" ] && printf "  numpy's fit %s\n" "$(difference "$WORK/numpy.txt" "numpy's fit")"
if [ $HAVE_R = 1 ] && [ -z "$RAKE_SKIPPED" ]; then
    printf '  survey::rake %s; beside the fit, survey::rake, one run: %.3f s (%s x ours on all threads)\n' \
        "$(difference "$WORK/r.txt" survey::rake)" "$RRAKE" "$(ratio "$RRAKE" "$(median_of "$RAKING")")"
elif [ $HAVE_R = 1 ]; then
    echo "  $RAKE_SKIPPED"
fi
