#!/bin/sh
# The factor engines beside R and numpy on the same synthetic data: MCA of 100,000 interviews x 10
# closed questions (5 axes), CA of a 200 x 50 table, PCA of 1,000,000 rows x 20 columns; then the
# MCA of 1,000,000 interviews x 20 questions alone, with its peak memory (the rows divided by
# BENCH_SCALE in a quick run). Times are processor seconds on every side, all threads' (the
# machine may be busy): the work of the peers' processes would add to their time, not take from
# it, so each peer runs in one process; ours include building the disjunctive table and computing
# the results on 5 axes; a CA is made 20 times on each side and timed as a whole. Each peer makes
# the same outputs (eigenvalues; coordinates, qualities and contributions of the rows and of the
# columns on 5 axes):
# - R (tools/bench/factors.R): a direct eigen-decomposition (of the Burt table scaled as the MCA's,
#   from a sparse disjunctive table; of the scaled table for the CA; of the correlation matrix for
#   the PCA), and FactoMineR's MCA, CA and PCA;
# - numpy (numpy_peers.py factors): numpy.linalg.eigh of the same matrices, the Burt table the
#   cross product of the disjunctive table.
# The direct form's outputs and numpy's are checked against FactoMineR's within 1e-8 (up to each
# axis's sign), and every peer's first five eigenvalues against ours within 1e-8: a difference
# fails the script. Ours and the peers alternate in RUNS rounds (5 by default), each a fresh
# process; each figure is the median of the rounds (min..max); the headline of each line is the
# fastest peer by its median, its goal judged on the rounds' ratios against it, "at its edge" when
# their spread crosses it; the others are printed beside. A peer that is not installed is named
# and skipped.
# Run after: cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
HERE=$(cd "$(dirname "$0")" && pwd)
bench_folder statistics
GOAL=2
LOAD_START=$(load_average)
SCALE=${BENCH_SCALE:-1}

HAVE_R=0
command -v Rscript >/dev/null 2>&1 && HAVE_R=1
[ $HAVE_R = 1 ] || echo "R is not installed (Rscript): its direct forms and FactoMineR skipped" >&2
FM_SKIPPED=
[ $HAVE_R = 1 ] && ! r_package FactoMineR r-cran-factominer "FactoMineR's MCA, CA and PCA" && FM_SKIPPED=$SKIPPED
[ $HAVE_R = 1 ] && ! r_package Matrix r-cran-matrix "R's direct MCA" && { echo "$SKIPPED" >&2; HAVE_R=0; }
PYTHON=
numpy_python || echo "$SKIPPED" >&2
# Rounds: "round side case seconds eigenvalue..." lines; the last round also checks the direct
# form's outputs and numpy's against FactoMineR's.
for i in $(seq $RUNS); do
    tagged "$i ours" "$BIN/statistics_benchmark" "$WORK" --scale "$SCALE" >> "$WORK/rounds.txt"
    CHECK=
    [ "$i" = "$RUNS" ] && CHECK=check
    NUMPY_OUTPUTS=-
    [ "$i" = "$RUNS" ] && [ -z "$FM_SKIPPED" ] && [ $HAVE_R = 1 ] && NUMPY_OUTPUTS=$WORK/numpy
    [ -n "$PYTHON" ] && tagged "$i numpy" "$PYTHON" "$HERE/numpy_peers.py" factors "$WORK" "$NUMPY_OUTPUTS" >> "$WORK/rounds.txt"
    if [ $HAVE_R = 1 ]; then
        # shellcheck disable=SC2086
        checked Rscript "$HERE/factors.R" "$WORK" $CHECK ${CHECK:+"$NUMPY_OUTPUTS"} > "$WORK/r-$i.txt"
        sed "s/^/$i r /" "$WORK/r-$i.txt" >> "$WORK/rounds.txt"
    fi
done
for i in $(seq $RUNS); do checked "$BIN/statistics_benchmark" "$WORK" --large-only --scale "$SCALE"; done > "$WORK/large.txt"
# R's failure would leave its columns empty: it fails the benchmark instead.
[ $HAVE_R = 0 ] || grep -q '^[0-9]* r mca ' "$WORK/rounds.txt" || fail "R's factor analyses failed (tools/bench/factors.R)"
# The seconds as "round side:case value" lines, for peer_line.
awk '{ print $1, $2 ":" $3, $4 }' "$WORK/rounds.txt" > "$WORK/figures.txt"

# eigen_gap SIDE CASE [FORM]: the largest gap of the five eigenvalues of a side's case (in FORM,
# default the case) from ours, in the last round; the script fails when it is above 1e-8.
eigen_gap() {
    eigen_gap_of=$(awk -v s="$1" -v k="$2" -v f="${3:-$2}" -v r="$RUNS" '$1 == r && $2 == "ours" && $3 == k { for (i = 5; i <= 9; i++) a[i] = $i }
        $1 == r && $2 == s && $3 == f { for (i = 5; i <= 9; i++) b[i] = $i; found = 1 }
        END { if (!found) { print "-"; exit } for (i = 5; i <= 9; i++) { d = a[i] - b[i]; if (d < 0) d = -d; if (d > w) w = d }
              printf "%.3g", w }' "$WORK/rounds.txt")
    [ "$eigen_gap_of" = - ] || [ "$(verdict "$eigen_gap_of" 1e-8 le)" = met ] ||
        fail "the eigenvalues of $1's $2 differ from ours by $eigen_gap_of"
    printf '%s' "$eigen_gap_of"
}
echo "processor seconds, the median of $RUNS rounds (min..max); the peers: R's direct eigen-decomposition and FactoMineR,"
echo "numpy's eigh; the fastest the headline"
echo "load average of the $(cores)-core machine: $LOAD_START at the start, $(load_average) at the end"
PEER_LINE_WIDTH=44 peer_header
for c in mca ca pca; do
    case $c in
        mca) NAME="MCA $(awk '$1 == "mca" { print $2, "interviews x", $3, "questions" }' "$WORK/sizes.txt")";;
        ca) NAME="CA 200 x 50";;
        pca) NAME="PCA $(awk '$1 == "pca" { print $2, "x", $3 }' "$WORK/sizes.txt")";;
    esac
    PEER_LINE_WIDTH=44 peer_line "$WORK/figures.txt" "$NAME" "ours:$c" "$GOAL" "r:$c=R a direct eigen-decomposition" \
        "r:$c-factominer=R FactoMineR" "numpy:$c=numpy eigh"
    printf '    the five eigenvalues against ours, largest gap: R direct %s, FactoMineR %s, numpy %s\n' \
        "$(eigen_gap r $c)" "$(eigen_gap r $c $c-factominer)" "$(eigen_gap numpy $c)"
done
if [ $HAVE_R = 1 ] && [ -z "$FM_SKIPPED" ]; then
    # gaps KIND: the largest of the three cases' "KIND case gap" lines, empty without all three.
    gaps() { awk -v k="$1" '$1 == k { n++; if ($3 > w) w = $3 } END { if (n == 3) printf "%.3g", w }' "$WORK/r-$RUNS.txt"; }
    GAP=$(gaps gap)
    [ "$(verdict "$GAP" 1e-8 le)" = met ] || fail "R's direct analyses differ from FactoMineR's by ${GAP:-?}"
    printf "every output against FactoMineR's (eigenvalues; coordinates, qualities, contributions of rows and\n"
    printf 'columns, 5 axes), largest relative gap: R direct%s (goal <= 1e-8: %s)' \
        "$(awk '$1 == "gap" { printf " %s %.2g", $2, $3 }' "$WORK/r-$RUNS.txt")" "$(verdict "$GAP" 1e-8 le)"
    if [ -n "$PYTHON" ]; then
        NUMPY_GAP=$(gaps gap-numpy)
        [ "$(verdict "$NUMPY_GAP" 1e-8 le)" = met ] || fail "numpy's analyses differ from FactoMineR's by ${NUMPY_GAP:-?}"
        printf '; numpy%s (goal <= 1e-8: %s)' "$(awk '$1 == "gap-numpy" { printf " %s %.2g", $2, $3 }' "$WORK/r-$RUNS.txt")" \
            "$(verdict "$NUMPY_GAP" 1e-8 le)"
    fi
    printf '\n'
elif [ $HAVE_R = 1 ]; then
    echo "$FM_SKIPPED"
fi
MCA_LARGE=$(awk '$1 == "mca-large" { print $2 }' "$WORK/large.txt" | median_spread)
MCA_PEAK=$(awk '$1 == "peak-mb" { print $2 }' "$WORK/large.txt" | median_spread %.1f)
printf 'MCA %s interviews x 20 questions, %s runs: %s s (goal < 3 s: %s), peak %s MB (goal <= 500 MB: %s)\n' \
    "$(awk -v s="$SCALE" 'BEGIN { v = int(1000000 / s); print (v < 1000 ? 1000 : v) }')" "$RUNS" "$MCA_LARGE" \
    "$(goal_verdict "$MCA_LARGE" 3 lt)" "$MCA_PEAK" "$(goal_verdict "$MCA_PEAK" 500 le)"
