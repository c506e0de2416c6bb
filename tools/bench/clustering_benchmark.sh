#!/bin/sh
# The typology and classification engines beside R: k-means of 1,000,000 rows x 10 numeric
# columns in 5 groups from the start rows ours draws, k-means of 100,000 interviews x 10 closed
# questions (ours only), the centroid classification of 2,000 rows without start partition (R's
# hclust(dist(Z)^2, "centroid"): same merges) and of 1,000,000 rows from a start partition of 50
# groups (ours only), with peak memory.
#
# The numeric k-means, what each side does in its time:
# - ours: the engine's whole run as the typology window makes it on the raw values: the columns'
#   means and population deviations, the start rows drawn, the passes until no row moves, the
#   results (groups, distances, inertias); best of 3 runs in one process.
# - R, standardisation then kmeans(): the raw values in memory (read before, not timed) turned
#   into z = (x - mean) / population deviation in each usual form (sweep, scale, rep, t), the
#   fastest kept, plus kmeans(z, centers = z[start, ], algorithm = "Lloyd") from the rows ours
#   drew (same partition); best of 3 each.
# - R, kmeans() alone: the same call on z standardised beforehand, the standardisation not timed.
# Ours runs on one worker thread (processor seconds, compared with R's, which computes on one
# thread: kmeans() has no parallel form) and on all of them (elapsed seconds). Ours on one
# thread, on all, and R alternate in RUNS rounds (5 by default), each a fresh process; each
# figure is the median of the rounds (min..max), each goal judged on the median of the rounds'
# ratios, "at its edge" when their spread crosses it. R's groups must be ours (every row), and
# hclust's merges ours, or the script fails. The classification of 1,000,000 rows is timed in RUNS processes, its goal
# judged on their median. The machine's load is printed: the other work of the machine slows
# both sides. Without R, ours alone is printed.
# In a quick run, BENCH_SCALE divides the rows of the k-means and of the large classification.
# Run after: cmake --preset release && cmake --build --preset release --target clustering_benchmark
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
bench_folder clustering
# The driver, its rows divided by BENCH_SCALE in a quick run (at least 1,000).
SCALE=${BENCH_SCALE:-1}
run() { checked "$BIN/clustering_benchmark" "$WORK" "$@" "$SCALE"; }
rows() { scaled "$1"; }
LOAD_START=$(load_average)

N1=$(MORVANE_THREADS=1 run numeric)
NA=$(run numeric)
C1=$(MORVANE_THREADS=1 run closed)
CA=$(run closed)
HA=$(run hac)
for i in $(seq $RUNS); do run hac-large; done > "$WORK/large.txt"

echo "$NA" | awk '$1 == "start" { $1 = ""; print }' > "$WORK/start.txt"

HAVE_R=0
command -v Rscript >/dev/null 2>&1 && HAVE_R=1
if [ $HAVE_R = 1 ]; then
    cat > "$WORK/clustering.R" <<'RSCRIPT'
args <- commandArgs(trailingOnly = TRUE)
work <- args[1]
raw <- function(file, n, p) matrix(readBin(file.path(work, file), double(), n = n * p), ncol = p, byrow = TRUE)
seconds <- function(t) t[["user.self"]] + t[["sys.self"]]
# The processor seconds of the fastest of three runs of f, and what f gave.
best <- function(f) {
    times <- numeric(3)
    for (i in 1:3) times[i] <- seconds(system.time(value <- f()))
    list(seconds = min(times), value = value)
}
# The rows the driver wrote, as many as the file holds.
x <- raw("kmeans.bin", file.size(file.path(work, "kmeans.bin")) / 80, 10)
n <- nrow(x)
# Means and population deviations, then every value standardised, in R's usual forms.
forms <- list(
    sweep = function() { m <- colMeans(x); s <- sqrt(colMeans(x^2) - m^2); sweep(sweep(x, 2, m), 2, s, "/") },
    scale = function() { m <- colMeans(x); s <- sqrt(colMeans(x^2) - m^2); scale(x, center = m, scale = s) },
    rep = function() { m <- colMeans(x); s <- sqrt(colMeans(x^2) - m^2); (x - rep(m, each = n)) / rep(s, each = n) },
    t = function() { m <- colMeans(x); s <- sqrt(colMeans(x^2) - m^2); t((t(x) - m) / s) })
runs <- lapply(forms, best)
for (f in names(runs)) cat("standardise", f, runs[[f]]$seconds, "\n")
fastest <- names(runs)[which.min(sapply(runs, function(r) r$seconds))]
z <- runs[[fastest]]$value
rm(runs)
start <- scan(file.path(work, "start.txt"), quiet = TRUE)
k <- best(function() kmeans(z, centers = z[start, ], algorithm = "Lloyd", iter.max = 1000))
ours <- readBin(file.path(work, "kmeans-groups.bin"), integer(), n = n)
cat("fastest", fastest, "\n")
cat("kmeans", k$seconds, k$value$iter, sprintf("%.10f", 100 * k$value$betweenss / k$value$totss),
    sum(k$value$cluster != ours), "\n")
RSCRIPT
    # The classification of 2,000 rows: hclust in a fresh process of each round, its merges
    # compared with ours.
    cat > "$WORK/hclust.R" <<'RSCRIPT'
work <- commandArgs(trailingOnly = TRUE)[1]
z <- matrix(readBin(file.path(work, "hac.bin"), double(), n = 2000 * 10), ncol = 10, byrow = TRUE)
m <- colMeans(z)
z <- sweep(sweep(z, 2, m), 2, sqrt(colMeans(z^2) - m^2), "/")
t <- system.time(h <- hclust(dist(z)^2, method = "centroid"))
m <- matrix(readBin(file.path(work, "hac-merges.bin"), integer(), n = 2 * 1999), ncol = 2, byrow = TRUE)
same <- sum(pmin(m[, 1], m[, 2]) == pmin(h$merge[, 1], h$merge[, 2]) & pmax(m[, 1], m[, 2]) == pmax(h$merge[, 1], h$merge[, 2]))
cat("hclust", t[["user.self"]] + t[["sys.self"]], t[["elapsed"]], same, "\n")
RSCRIPT
    ROUT=$(checked Rscript "$WORK/clustering.R" "$WORK")
fi
# The numeric k-means in RUNS rounds: ours on one thread (processor seconds), on all (elapsed), then
# R (standardisation in its fastest form, and kmeans()): "round name seconds" lines.
for i in $(seq $RUNS); do
    echo "$i one $(MORVANE_THREADS=1 run numeric | awk '$1 == "kmeans" { print $2 }')"
    echo "$i all $(run numeric | awk '$1 == "kmeans" { print $3 }')"
    if [ $HAVE_R = 1 ]; then
        R_ROUND=$(checked Rscript "$WORK/clustering.R" "$WORK")
        R_FORM=$(value "$R_ROUND" fastest 2)
        R_ALONE=$(value "$R_ROUND" kmeans 2)
        echo "$i r-alone $R_ALONE"
        echo "$i r-both $(echo "$R_ROUND" | awk -v f="$R_FORM" -v k="$R_ALONE" '$1 == "standardise" && $2 == f { printf "%.6f", $3 + k }')"
    fi
done > "$WORK/kmeans-rounds.txt"
kmeans() { spread_of "$WORK/kmeans-rounds.txt" "$1"; }
kmeans_ratio() { ratio_spread_of "$WORK/kmeans-rounds.txt" "$1" "$2" %.1f; }
# The classification of 2,000 rows: ours on one thread, on all, then R, in RUNS rounds; elapsed
# seconds, "round side seconds" lines.
for i in $(seq $RUNS); do
    echo "$i one $(MORVANE_THREADS=1 run hac | awk '$1 == "hac" { print $3 }')"
    echo "$i all $(run hac | awk '$1 == "hac" { print $3 }')"
    [ $HAVE_R = 1 ] && echo "$i r $(checked Rscript "$WORK/hclust.R" "$WORK" | tee "$WORK/hclust.txt" | awk '{ print $3 }')"
done > "$WORK/hac-rounds.txt"
hac() { spread_of "$WORK/hac-rounds.txt" "$1"; }
hac_ratio() { ratio_spread_of "$WORK/hac-rounds.txt" "$1" "$2"; }
LOAD_END=$(load_average)

echo "Typology and classification; seconds (one thread: processor time; all threads: elapsed); the median of $RUNS rounds (min..max)"
echo "load average of the $(cores)-core machine: $LOAD_START at the start, $LOAD_END at the end"
printf '%-46s %s\n' "k-means $(rows 1000000) x 10 numeric, 5 groups" "(ours: the best of 3 runs in each round's process; R: the best of 3)"
printf '  %-44s %s\n' "ours, 1 thread (processor)" "$(kmeans one)"
printf '  %-44s %s\n' "ours, all threads" "$(kmeans all)"
if [ $HAVE_R = 1 ]; then
    RFORM=$(value "$ROUT" fastest 2)
    rline() {
        X1=$(kmeans_ratio "$2" one)
        XA=$(kmeans_ratio "$2" all)
        printf '  %-44s %s\n' "$1" "$(kmeans "$2")"
        printf '    R / ours 1 thread %s (goal >= 1: %s); all threads %s (goal >= 5: %s)\n' "$X1" "$(goal_verdict "$X1" 1)" \
            "$XA" "$(goal_verdict "$XA" 5)"
    }
    rline "R: standardisation, then kmeans()" r-both
    rline "R: kmeans() alone, on z standardised before" r-alone
    echo "  R's standardisation, processor seconds per form:$(echo "$ROUT" | awk '$1 == "standardise" { printf " %s %.3f", $2, $3 }') ($RFORM kept)"
    echo "  iterations: ours $(value "$N1" iterations 2), R $(value "$ROUT" kmeans 3); explained share: ours $(value "$N1" share 2), R $(value "$ROUT" kmeans 4);"
    echo "  rows in another group than R's: $(value "$ROUT" kmeans 5) (start rows $(cat "$WORK/start.txt"), seed $(value "$N1" seed 2))"
    [ "$(value "$ROUT" kmeans 5)" = 0 ] || fail "R's kmeans puts $(value "$ROUT" kmeans 5) rows in other groups than ours"
else
    echo "  R is not installed (Rscript): its k-means and classification skipped"
fi
[ "$(value "$N1" groups-hash 2)" = "$(value "$NA" groups-hash 2)" ] || fail "ours gives other groups on one thread than on all"
echo "  one thread and all threads give the same groups: yes"
printf '%-46s %9.3f %9.3f   (%s iterations)\n' "k-means $(rows 100000) x 10 closed questions, 5 groups" \
    "$(value "$C1" kmeans-closed 2)" "$(value "$CA" kmeans-closed 3)" "$(value "$C1" iterations 2)"
H1T=$(hac one); HAT=$(hac all)
printf 'classification of 2,000 numeric rows, elapsed seconds, the median of %s rounds (min..max), ours and R alternating:\n' "$RUNS"
printf '  %-44s %s   goal <= 2 s: %s\n' "ours, 1 thread" "$H1T" "$(goal_verdict "$H1T" 2 le)"
printf '  %-44s %s   goal <= 2 s: %s\n' "ours, all threads" "$HAT" "$(goal_verdict "$HAT" 2 le)"
printf '  all threads / 1 thread %s (the classification of rows without start partition runs on the calling thread)\n' \
    "$(hac_ratio all one)"
if [ $HAVE_R = 1 ]; then
    printf '  %-44s %s\n' "R, hclust(dist(z)^2, \"centroid\")" "$(hac r)"
    printf '  R / ours: 1 thread %s, all threads %s\n' "$(hac_ratio r one)" "$(hac_ratio r all)"
    echo "  merges the same as hclust's: $(awk '{ print $4 }' "$WORK/hclust.txt") of 1999; peak memory $(value "$HA" peak-mb 2) MB"
    [ "$(awk '{ print $4 }' "$WORK/hclust.txt")" = 1999 ] || fail "hclust's merges differ from ours"
fi
LT=$(awk '$1 == "hac-large" { print $3 }' "$WORK/large.txt" | median_spread)
printf '%-46s %s   goal <= 3 s: %s; peak memory %s MB\n' "classification of $(rows 1000000) rows, start 50 groups" \
    "$LT" "$(goal_verdict "$LT" 3 le)" "$(awk '$1 == "peak-mb" { print $2 }' "$WORK/large.txt" | median_spread %.0f)"
