#!/usr/bin/env bash
# The search for significant cross tables and the multiple linear regression beside R and numpy, on
# a synthetic survey of 1,000,000 interviews x 100 closed questions weighted by POIDS: every pair
# of Q1..Q50 by Q51..Q100 tested for independence, the tables of risk at most 5 % listed (ours:
# the program's search, which also computes each listed table; the peers: each pair's weighted
# table and its chi-square), and the regression of Q1's codes on those of Q2..Q11 (ours: the
# regression solver, best of 3 in its process).
# R takes each task in every usual form (tools/bench/significance.R: the tables by xtabs, by
# rowsum on a combined key, by data.table, the chi-square by chisq.test or by its formula; the
# regression by lm(), .lm.fit() and the normal equations), prints each form's time, checks they
# agree, and keeps the fastest on one process and the fastest on as many cores as ours has
# threads (parallel's mclapply, data.table's threads). numpy (numpy_peers.py significance): each
# pair's table by np.bincount with weights of a combined code (its row part made once per row
# question), the chi-square by its formula; the regression by the normal equations; in one
# process, and in as many processes of a fork pool as ours has threads (a row question, a block
# of rows each). Then RUNS rounds (5 by default), each ours on all threads and on one, R in a
# fresh process making each task in its kept forms (the regression the best of 3 there, as ours),
# and numpy in a fresh process: the headline of each line is the fastest peer by its median (on
# one process for the lines on one thread), each goal judged on the rounds' ratios against it,
# "at its edge" when their spread crosses it; the others are printed beside.
# The peers' search on one process, a minute or more, is timed on the pairs of Q1..Q10 by
# Q51..Q100 and its times multiplied by 5 (each pair costs the same, a pass over the interviews).
# Every side has the data in memory; times in seconds, wall clock and processor (the peers'
# worker processes included). Every peer's list of significant pairs must be ours, their risks
# the same within 1e-9, and their coefficients and standard errors the same within 1e-9, or the
# script fails.
# Then the threads' cost: the same search on 100,000 interviews (2,500 small crossings) and on
# the large survey, on one thread and on all in the same rounds, wall clock and processor time.
# A peer that is not installed is named and skipped. Run it with bash, or as
# ./significance_benchmark.sh.
# Usage: significance_benchmark.sh [BIN [INTERVIEWS]]; run after
#   cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
N=${2:-$(scaled 1000000)}
SMALL=$(scaled 100000)
THRESHOLD=5
# The goals, the fastest peer / ours: the search on all threads (wall clock, processor time) and on one; the
# regression on all threads and on one. R's normal equations are two passes of its BLAS over the
# design matrix (the cross products, the fitted values), the least the regression's outputs ask:
# on one thread ours does the same passes, so the goal there is not to be slower. The search's
# peer is numpy's bincount of a combined code per pair, which leaves less to gain than R did.
GOAL_SCAN_ALL=2.5
GOAL_SCAN_CPU=5
GOAL_SCAN_ONE=2.5
GOAL_RLM_ALL=2
GOAL_RLM_ONE=1
HERE=$(cd "$(dirname "$0")" && pwd)
bench_folder significance
HAVE_R=yes
command -v Rscript >/dev/null 2>&1 || HAVE_R=no

checked "$BIN/qesbuild" synthetic "$WORK/s.qes" --interviews "$N" --questions 100 --seed 1 >/dev/null
checked "$BIN/significance_benchmark" prepare "$WORK/s.qes" "$WORK"
mkdir "$WORK/small"
checked "$BIN/qesbuild" synthetic "$WORK/small/s.qes" --interviews "$SMALL" --questions 100 --seed 1 >/dev/null
checked "$BIN/significance_benchmark" prepare "$WORK/small/s.qes" "$WORK/small"
LOAD_START=$(load_average)
THREADS=$(checked "$BIN/significance_benchmark" scan "$WORK/small/s.qes" "$THRESHOLD" | awk '$1 == "threads" { printf "%d", $2 }')
if [ "$HAVE_R" = yes ]; then
    checked Rscript "$HERE/significance.R" "$WORK" "$N" "$THRESHOLD" "$THREADS" forms > "$WORK/r-forms.txt"
else
    echo "R is not installed (Rscript): its columns are left empty" >&2
    : > "$WORK/r-forms.txt"
fi
PYTHON=
numpy_python || echo "$SKIPPED" >&2
field() { awk -v k="$2" '$1 == k { print $2; exit }' "$1"; }
# Rounds: ours on all threads and on one (the search on both surveys, the regression), then R's
# kept forms and numpy's; "round name wall processor" lines, the peers' outputs of the first round
# kept for the checks.
# A run of the driver through a variable, named when it fails: a pipe's status would hide it and
# leave its figures out of the medians.
scan() { # survey, label, thread count or "": "label wall cpu"
    scan_out=$(env ${3:+MORVANE_THREADS=$3} "$BIN/significance_benchmark" scan "$1" "$THRESHOLD") ||
        fail "significance_benchmark failed (run \"$2\"): scan $1"
    printf '%s\n' "$scan_out" | awk -v l="$2" '$1 == "scan" { w = $2 } $1 == "scan-cpu" { c = $2 } END { print l, w, c }'
}
rlm() { # label, thread count or ""
    rlm_out=$(env ${2:+MORVANE_THREADS=$2} "$BIN/significance_benchmark" rlm "$WORK/s.qes") ||
        fail "significance_benchmark failed (run \"$1\"): rlm"
    printf '%s\n' "$rlm_out" | awk -v l="$1" '$1 == "rlm" { w = $2 } $1 == "rlm-cpu" { c = $2 } END { print l, w, c }'
}
checked "$BIN/significance_benchmark" scan "$WORK/s.qes" "$THRESHOLD" > "$WORK/ours-scan.txt"
checked "$BIN/significance_benchmark" rlm "$WORK/s.qes" > "$WORK/ours-rlm.txt"
for i in $(seq $RUNS); do
    {
        scan "$WORK/s.qes" scan-all ""
        scan "$WORK/s.qes" scan-one 1
        scan "$WORK/small/s.qes" small-all ""
        scan "$WORK/small/s.qes" small-one 1
        rlm rlm-all ""
        rlm rlm-one 1
    } > "$WORK/ours-round.txt"
    sed "s/^/$i ours-/" "$WORK/ours-round.txt" >> "$WORK/rounds.txt"
    if [ "$HAVE_R" = yes ]; then
        checked Rscript "$HERE/significance.R" "$WORK" "$N" "$THRESHOLD" "$THREADS" measure "$(field "$WORK/r-forms.txt" scan-one)" \
            "$(field "$WORK/r-forms.txt" scan-all)" "$(field "$WORK/r-forms.txt" rlm-one)" \
            "$(field "$WORK/r-forms.txt" rlm-all)" > "$WORK/r-round.txt"
        awk '$1 ~ /^(scan|rlm)-(one|all)$/' "$WORK/r-round.txt" | sed "s/^/$i r-/" >> "$WORK/rounds.txt"
        [ "$i" = 1 ] && cp "$WORK/r-round.txt" "$WORK/r.txt"
    fi
    if [ -n "$PYTHON" ]; then
        checked "$PYTHON" "$HERE/numpy_peers.py" significance "$WORK" "$N" "$THRESHOLD" "$THREADS" "$WORK/numpy-round.txt" |
            sed "s/^/$i numpy-/" >> "$WORK/rounds.txt"
        [ "$i" = 1 ] && cp "$WORK/numpy-round.txt" "$WORK/numpy.txt"
    fi
done
LOAD_END=$(load_average)
# figure NAME [FIELD]: the rounds' values of a figure (FIELD 3 wall, 4 processor), one a line.
figure() { awk -v k="$1" -v f="${2:-3}" '$2 == k { print $f }' "$WORK/rounds.txt"; }
# ratio_of A B [FIELD_A FIELD_B]: the rounds' ratios of figure A to figure B, median (min..max).
ratio_of() {
    awk -v a="$1" -v b="$2" -v fa="${3:-3}" -v fb="${4:-3}" '$2 == a { x[$1] = $fa } $2 == b { y[$1] = $fb }
        END { for (r in x) if ((r in y) && y[r] > 0) printf "%.6f\n", x[r] / y[r] }' "$WORK/rounds.txt" | median_spread %.2f
}
# R's forms of a kind of line ("scan-form", "scan-cores-form", "rlm-form"): "name seconds (cpu)"
# each, on one line.
forms() { awk -v k="$1" '$1 == k { printf "%s%s %.3f (cpu %.3f)", (n++ ? ", " : ""), $2, $3, $4 }' "$WORK/r-forms.txt"; }

# Every peer's outputs against ours, in "name value" files: the significant pairs and their risks,
# the coefficients and their standard errors; a difference fails the script.
awk '$1 == "pair" { print "pair_" $2 "_" $3, $4 }' "$WORK/ours-scan.txt" > "$WORK/ours-pairs.txt"
awk '$1 == "coef" || $1 == "se" { print $1 "_" $2, $3 }' "$WORK/ours-rlm.txt" > "$WORK/ours-coefs.txt"
if [ "$HAVE_R" = yes ]; then
    awk '$1 == "pair" { print "pair_" $2 "_" $3, $4 }' "$WORK/r.txt" > "$WORK/r-pairs.txt"
    awk '$1 == "coef" || $1 == "se" { print $1 "_" $2, $3 }' "$WORK/r.txt" > "$WORK/r-coefs.txt"
fi
if [ -n "$PYTHON" ]; then
    awk '$1 ~ /^pair_/' "$WORK/numpy.txt" > "$WORK/numpy-pairs.txt"
    awk '$1 ~ /^(coef|se)_/' "$WORK/numpy.txt" > "$WORK/numpy-coefs.txt"
fi
CHECKS=
for peer in r numpy; do
    [ -f "$WORK/$peer-pairs.txt" ] || continue
    NAME=R
    [ $peer = numpy ] && NAME=numpy
    # The risks are percentages: a difference relative to 1 % at least.
    CHECKS="$CHECKS
$NAME: the same $(wc -l < "$WORK/$peer-pairs.txt") significant pairs, their risks within $(agree "$NAME's significant pairs" 1e-9 \
    "$WORK/ours-pairs.txt" "$WORK/$peer-pairs.txt" 1); coefficients and standard errors within $(agree "$NAME's regression" 1e-9 \
    "$WORK/ours-coefs.txt" "$WORK/$peer-coefs.txt") (relative)"
done

printf '%s interviews x 100 closed questions, weighted by POIDS; seconds, the median of %d rounds (min..max)\n' "$N" "$RUNS"
printf 'load average of the %s-core machine: %s at the start, %s at the end\n' "$(cores)" "$LOAD_START" "$LOAD_END"
PEER_LINE_WIDTH=52 peer_header
# r_form KIND: R's kept form of a kind ("scan-one"...), named with its processes or threads.
r_form() {
    awk -v k="$1" -v n="$THREADS" '$1 == k { f = $2 } END {
        if (f ~ "_" n "w$") { sub("_" n "w$", "", f); print "R " f " in " n " processes" }
        else if (f ~ "_" n "th$") { sub("_" n "th$", "", f); print "R " f " on " n " threads" }
        else print "R " f ", one process" }' "$WORK/r-forms.txt"
}
R_SCAN_ONE=$(r_form scan-one)
R_SCAN_ALL=$(r_form scan-all)
NUMPY_SCAN="numpy bincount with weights of a combined code, the chi-square's formula"
R_RLM_ONE=$(r_form rlm-one)
R_RLM_ALL=$(r_form rlm-all)
NUMPY_RLM="numpy the normal equations"
# cpu_line OURS: the processor time of the line's headline peer (peer_line's peer_best) against
# ours, its goal judged on the rounds' ratios.
cpu_line() {
    [ -n "$peer_best" ] || return 0
    XC=$(ratio_of "$peer_best" "$1" 4 4)
    printf "%-52s %8s %8s  %-16s %s\n" "  the same, processor time" "$(figure "$1" 4 | median_spread | awk '{ print $1 }')" \
        "$(figure "$peer_best" 4 | median_spread | awk '{ print $1 }')" "$XC" ">= $2: $(goal_verdict "$XC" "$2")"
}
# R's one-process form on the line of all threads, unless it is the form kept for all cores.
R_SCAN_BESIDE="r-scan-one=$R_SCAN_ONE"
[ "$R_SCAN_ONE" = "$R_SCAN_ALL" ] && R_SCAN_BESIDE=
R_RLM_BESIDE="r-rlm-one=$R_RLM_ONE"
[ "$R_RLM_ONE" = "$R_RLM_ALL" ] && R_RLM_BESIDE=
PEER_LINE_WIDTH=52 peer_line "$WORK/rounds.txt" "search over 50 x 50 pairs ($THRESHOLD %), $THREADS threads" ours-scan-all \
    "$GOAL_SCAN_ALL" "r-scan-all=$R_SCAN_ALL" "numpy-scan-all=$NUMPY_SCAN, $THREADS processes" \
    ${R_SCAN_BESIDE:+"$R_SCAN_BESIDE"} "numpy-scan-one=$NUMPY_SCAN, one process"
cpu_line ours-scan-all "$GOAL_SCAN_CPU"
PEER_LINE_WIDTH=52 peer_line "$WORK/rounds.txt" "the same, 1 thread" ours-scan-one "$GOAL_SCAN_ONE" \
    "r-scan-one=$R_SCAN_ONE" "numpy-scan-one=$NUMPY_SCAN, one process"
printf "    (the peers' search on one process timed on the 500 pairs of Q1..Q10, its times multiplied by 5)\n"
PEER_LINE_WIDTH=52 peer_line "$WORK/rounds.txt" "regression on 10 questions, $THREADS threads" ours-rlm-all "$GOAL_RLM_ALL" \
    "r-rlm-all=$R_RLM_ALL" "numpy-rlm-all=$NUMPY_RLM, $THREADS processes" \
    ${R_RLM_BESIDE:+"$R_RLM_BESIDE"} "numpy-rlm-one=$NUMPY_RLM, one process"
PEER_LINE_WIDTH=52 peer_line "$WORK/rounds.txt" "the same, 1 thread" ours-rlm-one "$GOAL_RLM_ONE" \
    "r-rlm-one=$R_RLM_ONE" "numpy-rlm-one=$NUMPY_RLM, one process"
printf '    regression of %s rows\n' "$(field "$WORK/ours-rlm.txt" rows | cut -d. -f1)"
printf 'significant pairs: ours %s' "$(wc -l < "$WORK/ours-pairs.txt")"
printf '%s\n' "$CHECKS"
if [ "$HAVE_R" = yes ]; then
    printf "R's forms of the search on the tables of the same %s pairs (Qk x Q50+k), one process, best of 2, seconds:\n" \
        "$(field "$WORK/r-forms.txt" scan-agreement)"
    printf '  %s\n' "$(forms scan-form)"
    printf '  chi-squares the same in every form within %s (relative); the fastest, %s, made the search on 1 process\n' \
        "$(awk '$1 == "scan-agreement" { printf "%.2g", $3 }' "$WORK/r-forms.txt")" "$(field "$WORK/r-forms.txt" scan-one)"
    printf '  on %s cores, the pairs of Q1..Q%s: %s; the fastest, %s, made the search on %s cores\n' "$THREADS" "$THREADS" \
        "$(forms scan-cores-form)" "$(field "$WORK/r-forms.txt" scan-all)" "$THREADS"
    printf '  (tabulate counts without weights: it cannot make these weighted tables; _%sw: in %s processes of\n' "$THREADS" "$THREADS"
    printf "  parallel's mclapply, one row question each; _%sth: data.table on %s threads)\n" "$THREADS" "$THREADS"
    printf "R's forms of the regression, best of 3, seconds:\n"
    printf '  %s\n' "$(forms rlm-form)"
    printf '  coefficients and standard errors the same in every form within %s (relative); the fastest on one\n' \
        "$(awk '$1 == "rlm-agreement" { printf "%.2g", $2 }' "$WORK/r-forms.txt")"
    printf '  process, %s, and on %s cores, %s, are the ones above\n' "$(field "$WORK/r-forms.txt" rlm-one)" "$THREADS" \
        "$(field "$WORK/r-forms.txt" rlm-all)"
fi
echo "ours includes computing every listed table; the peers only test the pairs"

# The threads' line: the processor time on all threads at most 1.5 times one thread's for the
# same search, its wall time below one thread's; judged on the rounds' ratios.
threads_line() { # label, interviews
    CPU=$(ratio_of "ours-$1-all" "ours-$1-one" 4 4)
    WALL=$(ratio_of "ours-$1-all" "ours-$1-one")
    printf 'search on %d interviews: 1 thread %s s (cpu %s s), %s threads %s s (cpu %s s)\n' "$2" \
        "$(figure "ours-$1-one" | median_spread | awk '{ print $1 }')" "$(figure "ours-$1-one" 4 | median_spread | awk '{ print $1 }')" \
        "$THREADS" "$(figure "ours-$1-all" | median_spread | awk '{ print $1 }')" "$(figure "ours-$1-all" 4 | median_spread | awk '{ print $1 }')"
    printf '  cpu %s one thread'"'"'s (goal <= 1.5: %s), wall %s (goal < 1: %s)\n' "$CPU" "$(goal_verdict "$CPU" 1.5 le)" \
        "$WALL" "$(goal_verdict "$WALL" 1 lt)"
}
printf 'the worker threads, in the same rounds, the ratio of all threads to one:\n'
threads_line small "$SMALL"
threads_line scan "$N"
