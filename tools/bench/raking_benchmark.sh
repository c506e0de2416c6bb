#!/bin/sh
# Raking 4 closed questions of a synthetic questionnaire of 1,000,000 interviews to uniform
# targets, and a weighted cross table of two other closed questions (counts, percentages, marks,
# chi-square), from data already in memory; beside R on the same data exported to CSV, read
# before its timing: an iterative proportional fit on the 4-way table of cells (the interviews
# counted by tabulate of a combined code, each margin scaled to its target in turn until every
# margin is within 1e-9 of its target, each interview's weight its cell's fitted total over its
# count: the fastest form) and, beside it, survey::rake (one run). Ours on all its worker threads
# and on one, and R's fit, alternate in 5 rounds, each a fresh process; each figure is the median
# of the rounds (min..max), each goal judged on the median of the rounds' ratios, "at its edge"
# when their spread crosses it. The converged weights of ours and of both R forms are compared
# (no bound binds with these targets). Without R, or without its package survey, the missing
# peer is named and skipped.
# Run after: cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
bench_folder raking

GOAL=2
checked "$BIN/qesbuild" synthetic "$WORK/s.qes" --interviews "$(scaled 1000000)" --questions 6 --seed 1 >/dev/null
LOAD_START=$(load_average)

cat > "$WORK/ipf.R" <<'RSCRIPT'
# Usage: Rscript ipf.R DATA.csv WEIGHTS.txt: the fit's seconds ("ipf"), its weights written.
args <- commandArgs(trailingOnly = TRUE)
d <- read.csv(args[1])
n <- nrow(d)
codes <- lapply(d, as.integer)
start <- proc.time()[["elapsed"]]
# Ours gives an interview without answer to a raked question the weight 0: R rakes the others.
# The cells of the 4 questions, each interview's cell by a combined code.
sizes <- vapply(codes, function(x) max(x, na.rm = TRUE) + 1L, integer(1))
cell <- codes[[1]]
for (q in 2:4) cell <- cell + prod(sizes[1:(q - 1)]) * codes[[q]]
counts <- array(tabulate(cell + 1L, prod(sizes)), sizes)
# The margins' targets: each modality answered gets an equal share of all the interviews.
targets <- lapply(1:4, function(q) { m <- apply(counts, q, sum); ifelse(m > 0, n / sum(m > 0), 0) })
fit <- counts
repeat {
    for (q in 1:4) {
        m <- apply(fit, q, sum)
        fit <- sweep(fit, q, ifelse(m > 0, targets[[q]] / m, 0), "*")
    }
    gap <- max(vapply(1:4, function(q) max(abs(apply(fit, q, sum) - targets[[q]])), numeric(1)))
    if (gap <= 1e-9 * n) break
}
factor <- ifelse(counts > 0, fit / counts, 0)
w <- factor[cell + 1L]
w[is.na(w)] <- 0
seconds <- proc.time()[["elapsed"]] - start
writeLines(format(w, digits = 17, scientific = FALSE, trim = TRUE), args[2])
cat("ipf", seconds, "\n")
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
THREADS=$(nproc 2>/dev/null | awk '{ print ($1 > 8 ? 8 : $1) }')
PYTHON=
numpy_python || echo "$SKIPPED" >&2
for i in $(seq $RUNS); do
    tagged "$i all" ours >> "$WORK/rounds.txt"
    MORVANE_THREADS=1 tagged "$i one" ours >> "$WORK/rounds.txt"
    [ $HAVE_R = 1 ] && tagged "$i r" Rscript "$WORK/ipf.R" "$WORK/data.csv" "$WORK/ipf.txt" >> "$WORK/rounds.txt"
    [ -n "$PYTHON" ] && tagged "$i py" "$PYTHON" "$HERE/numpy_peers.py" raking "$WORK/data.csv" "$WORK/numpy.txt" "$THREADS" \
        >> "$WORK/rounds.txt"
done
# Largest relative difference of a file of weights from ours (interviews weighted 0 by both are
# equal); the script fails, naming the peer (WHAT), when it is above 1e-6.
difference() {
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
figure() { awk -v s="$1" -v k="$2" '$2 == s && $3 == k { print $4 }' "$WORK/rounds.txt" | median_spread "${3:-%.3f}"; }
ratio_of() {
    awk -v sa="$1" -v a="$2" -v sb="$3" -v b="$4" '$2 == sa && $3 == a { x[$1] = $4 } $2 == sb && $3 == b { y[$1] = $4 }
        END { for (r in x) if ((r in y) && y[r] > 0) printf "%.6f\n", x[r] / y[r] }' "$WORK/rounds.txt" | median_spread %.1f
}
RAKING=$(figure all raking)
echo "$(scaled 1000000) interviews, data in memory; seconds, the median of $RUNS rounds (min..max)"
echo "load average of the $(cores)-core machine: $LOAD_START at the start, $(load_average) at the end"
printf '  %-54s %s\n' "weighted cross table (counts, planes, chi-square)" "$(figure all cross %.4f)"
printf '  %-54s %s   goal <= 0.1 s: %s\n' "raking 4 closed questions to uniform targets, all threads" "$RAKING" \
    "$(goal_verdict "$RAKING" 0.1 le)"
printf '  %-54s %s\n' "the same, 1 thread" "$(figure one raking)"
if [ $HAVE_R = 1 ]; then
    X=$(ratio_of r ipf all raking)
    X1=$(ratio_of r ipf one raking)
    printf '  %-54s %s\n' "R, proportional fit on the cell table (one process)" "$(figure r ipf)"
    printf '  R fit / ours, all threads %s (goal >= %s: %s); 1 thread %s (goal >= %s: %s)\n' "$X" "$GOAL" \
        "$(goal_verdict "$X" "$GOAL")" "$X1" "$GOAL" "$(goal_verdict "$X1" "$GOAL")"
    DIFF=$(difference "$WORK/ipf.txt" "R's fit")
    printf '  largest relative weight difference from the fit %s (goal <= 1e-6: %s)\n' "$DIFF" "$(verdict "$DIFF" 1e-6 le)"
    if [ -z "$RAKE_SKIPPED" ]; then
        DIFF=$(difference "$WORK/r.txt" survey::rake)
        printf '  beside it, survey::rake, one run: %.3f s (%s x ours); largest relative weight difference %s (goal <= 1e-6: %s)\n' \
            "$RRAKE" "$(ratio "$RRAKE" "$(median_of "$RAKING")")" "$DIFF" "$(verdict "$DIFF" 1e-6 le)"
    else
        echo "  $RAKE_SKIPPED"
    fi
else
    echo "  R is not installed (Rscript): its proportional fit and survey::rake skipped"
fi
if [ -n "$PYTHON" ]; then
    printf '  %-54s %s\n' "numpy, proportional fit on the cell table (one process)" "$(figure py ipf-numpy)"
    printf '  %-54s %s\n' "numpy, the same, its cells counted in $THREADS processes" "$(figure py "ipf-numpy_${THREADS}w")"
    X=$(ratio_of py "ipf-numpy_${THREADS}w" all raking)
    X1=$(ratio_of py ipf-numpy one raking)
    printf '  numpy fit / ours, all threads %s (goal >= %s: %s); 1 thread %s (goal >= %s: %s)\n' "$X" "$GOAL" \
        "$(goal_verdict "$X" "$GOAL")" "$X1" "$GOAL" "$(goal_verdict "$X1" "$GOAL")"
    printf '  largest relative weight difference from numpy'"'"'s fit %s (goal <= 1e-6: met)\n' "$(difference "$WORK/numpy.txt" "numpy's fit")"
fi
echo "  (the headline peer of each line is the fastest of R's fit and numpy's, by their medians)"
