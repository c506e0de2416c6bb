#!/bin/sh
# Raking 4 closed questions of a synthetic questionnaire of 1,000,000 interviews to uniform
# targets, and a weighted cross table of two other closed questions (counts, percentages, marks,
# chi-square), from data already in memory; beside R's survey::rake on the same data exported to
# CSV. The converged weights of both are compared (no bound binds with these targets). Without R
# or its package survey, ours alone is printed.
# Run after: cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-$(dirname "$0")/../../build-release/bin}
bench_folder raking

"$BIN/qesbuild" synthetic "$WORK/s.qes" --interviews 1000000 --questions 6 --seed 1 >/dev/null
OUT=$("$BIN/raking_benchmark" "$WORK/s.qes" "$WORK/data.csv" "$WORK/ours.txt")
CROSS=$(value "$OUT" cross)
RAKING=$(value "$OUT" raking)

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
r_package survey r-cran-survey survey::rake && HAVE_R=1
if [ $HAVE_R = 1 ]; then
    ROUT=$(Rscript "$WORK/rake.R" "$WORK/data.csv" "$WORK/r.txt")
    RRAKE=$(value "$ROUT" rake)
    # Largest relative difference of the weights (interviews weighted 0 by both are equal).
    DIFF=$(paste "$WORK/ours.txt" "$WORK/r.txt" | awk '
        { d = $1 - $2; if (d < 0) d = -d; m = ($2 < 0 ? -$2 : $2); r = (m > 0 ? d / m : d); if (r > worst) worst = r }
        END { printf "%.3g", worst }')
fi

row() { printf '%-56s %10.3f\n' "$1" "$2"; }
printf '%-56s %10s\n' "1,000,000 interviews, data in memory" seconds
row "weighted cross table (counts, planes, chi-square)" "$CROSS"
row "raking 4 closed questions to uniform targets (ours)" "$RAKING"
printf '%-56s %10s\n' "  goal <= 0.1 s" "$(verdict "$RAKING" 0.1 le)"
if [ $HAVE_R = 1 ]; then
    row "survey::rake in R, same data and targets" "$RRAKE"
    printf 'survey::rake / ours %s (goal >= 10)   largest relative weight difference %s (goal <= 1e-6)\n' \
        "$(ratio "$RRAKE" "$RAKING")" "$DIFF"
else
    echo "$SKIPPED"
fi
