#!/usr/bin/env bash
# The search for significant cross tables and the multiple linear regression beside R, on a
# synthetic survey of 1,000,000 interviews x 100 closed questions weighted by POIDS: every pair of
# Q1..Q50 by Q51..Q100 tested for independence, the tables of risk at most 5 % listed (ours: the
# program's search, which also computes each listed table; R: each pair's weighted table and its
# chi-square), and the regression of Q1's codes on those of Q2..Q11 (ours: the regression solver,
# best of 3 in its process). R takes each task in every usual form (tools/bench/significance.R:
# the tables by xtabs, by rowsum on a combined key, by data.table, the chi-square by chisq.test
# or by its formula; the regression by lm(), .lm.fit() and the normal equations), prints each
# form's time, checks they agree, and keeps the fastest on one process and the fastest on as many
# cores as ours has threads (parallel's mclapply, data.table's threads). Then 5 rounds, each ours
# on all threads and on one, and R in a fresh process making each task in its kept forms (the
# regression the best of 3 there, as ours): our one-thread figures against R's one process, ours
# on all threads against R on the same cores.
# R's search on one process, a minute or more, is timed on the pairs of Q1..Q10 by Q51..Q100 and
# its times multiplied by 5 (each pair costs the same, a pass over the interviews).
# Both sides have the data in memory; times in seconds, wall clock and processor (R's worker
# processes included). Each figure is the median of the rounds (min..max), each goal judged on
# the median of the rounds' ratios, "at its edge" when their spread crosses it. The lists of
# pairs and the coefficients are compared.
# Then the threads' cost: the same search on 100,000 interviews (2,500 small crossings) and on
# the large survey, on one thread and on all in the same rounds, wall clock and processor time.
# Without R, ours is printed alone. Run it with bash, or as ./significance_benchmark.sh.
# Usage: significance_benchmark.sh [BIN [INTERVIEWS]]; run after
#   cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
N=${2:-$(scaled 1000000)}
SMALL=$(scaled 100000)
THRESHOLD=5
# The goals, R / ours: the search on all threads (wall clock, processor time) and on one; the
# regression on all threads and on one. R's normal equations are two passes of its BLAS over the
# design matrix (the cross products, the fitted values), the least the regression's outputs ask:
# on one thread ours does the same passes, so the goal there is not to be slower.
GOAL_SCAN_ALL=5
GOAL_SCAN_CPU=5
GOAL_SCAN_ONE=5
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
field() { awk -v k="$2" '$1 == k { print $2; exit }' "$1"; }
# Rounds: ours on all threads and on one (the search on both surveys, the regression), then R's
# kept forms; "round name value..." lines.
# A run of the driver through a variable, named when it fails: a pipe's status would hide it and
# leave its figures out of the medians.
scan() { # survey, label, thread count or "": "label wall cpu"
    scan_out=$(env ${3:+MORVANE_THREADS=$3} "$BIN/significance_benchmark" scan "$1" "$THRESHOLD") ||
        { echo "run \"$2\" failed: significance_benchmark scan $1" >&2; return 1; }
    printf '%s\n' "$scan_out" | awk -v l="$2" '$1 == "scan" { w = $2 } $1 == "scan-cpu" { c = $2 } END { print l, w, c }'
}
rlm() { # label, thread count or ""
    rlm_out=$(env ${2:+MORVANE_THREADS=$2} "$BIN/significance_benchmark" rlm "$WORK/s.qes") ||
        { echo "run \"$1\" failed: significance_benchmark rlm" >&2; return 1; }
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
            "$(field "$WORK/r-forms.txt" rlm-all)" > "$WORK/r.txt"
        awk '$1 ~ /^(scan|rlm)-(one|all)$/' "$WORK/r.txt" | sed "s/^/$i r-/" >> "$WORK/rounds.txt"
    fi
done
LOAD_END=$(load_average)
touch "$WORK/r.txt"
# figure NAME [FIELD]: the rounds' values of a figure (FIELD 3 wall, 4 processor), one a line.
figure() { awk -v k="$1" -v f="${2:-3}" '$2 == k { print $f }' "$WORK/rounds.txt"; }
# ratio_of A B [FIELD_A FIELD_B]: the rounds' ratios of figure A to figure B, median (min..max).
ratio_of() {
    awk -v a="$1" -v b="$2" -v fa="${3:-3}" -v fb="${4:-3}" '$2 == a { x[$1] = $fa } $2 == b { y[$1] = $fb }
        END { for (r in x) if ((r in y) && y[r] > 0) printf "%.6f\n", x[r] / y[r] }' "$WORK/rounds.txt" | median_spread %.2f
}

pairs() { awk '$1 == "pair" { print $2, $3 }' "$1" | sort; }
# R's forms of a kind of line ("scan-form", "scan-cores-form", "rlm-form"): "name seconds (cpu)"
# each, on one line.
forms() { awk -v k="$1" '$1 == k { printf "%s%s %.3f (cpu %.3f)", (n++ ? ", " : ""), $2, $3, $4 }' "$WORK/r-forms.txt"; }

SAME=no
pairs "$WORK/ours-scan.txt" > "$WORK/ours-pairs.txt"
pairs "$WORK/r.txt" > "$WORK/r-pairs.txt"
cmp -s "$WORK/ours-pairs.txt" "$WORK/r-pairs.txt" && SAME=yes
awk '$1 == "pair" { print $2 "_" $3, $4 }' "$WORK/ours-scan.txt" | sort > "$WORK/ours-risks.txt"
awk '$1 == "pair" { print $2 "_" $3, $4 }' "$WORK/r.txt" | sort > "$WORK/r-risks.txt"
RISK_DIFF=$(join -j1 "$WORK/ours-risks.txt" "$WORK/r-risks.txt" |
    awk '{ d = $2 - $3; if (d < 0) d = -d; if (d > w) w = d } END { printf "%.2g", w }')
COEF_DIFF=$( (awk '$1 == "coef" { print "o", $2, $3 }' "$WORK/ours-rlm.txt"; awk '$1 == "coef" { print "r", $2, $3 }' "$WORK/r.txt") |
    awk '$1 == "o" { o[$2] = $3 } $1 == "r" { r[$2] = $3 }
         END { n = 0; for (k in o) if (k in r) { n++; d = (o[k] - r[k]) / r[k]; if (d < 0) d = -d; if (d > w) w = d }
               if (n == 0) printf "-"; else printf "%.2g", w }')

# R's outputs against ours: the same list of pairs, coefficients within 1e-9 (relative), or the
# script fails.
if [ "$HAVE_R" = yes ]; then
    [ "$SAME" = yes ] || fail "R's significant pairs differ from ours ($(wc -l < "$WORK/r-pairs.txt") against $(wc -l < "$WORK/ours-pairs.txt"))"
    [ "$(verdict "$COEF_DIFF" 1e-9 le)" = met ] || fail "R's regression coefficients differ from ours by $COEF_DIFF (relative)"
fi
printf '%s interviews x 100 closed questions, weighted by POIDS; seconds, the median of %d rounds (min..max);\n' "$N" "$RUNS"
printf 'load average of the %s-core machine: %s at the start, %s at the end\n' "$(cores)" "$LOAD_START" "$LOAD_END"
printf '%-44s %8s %8s %8s %8s %-20s %s\n' "" ours "ours cpu" R "R cpu" "R/ours" goal
# line LABEL OURS R GOAL_WALL [GOAL_CPU]: a task's medians, the wall-clock ratio (and the
# processor-time ratio when a goal is given for it), goals judged on the rounds' ratios.
line() {
    XW=$(ratio_of "r-$3" "ours-$2")
    GOALS=""
    [ -n "$4" ] && GOALS=">= $4: $(goal_verdict "$XW" "$4")"
    printf '%-44s %8s %8s %8s %8s %-20s %s\n' "$1" "$(figure "ours-$2" | median_spread | awk '{ print $1 }')" \
        "$(figure "ours-$2" 4 | median_spread | awk '{ print $1 }')" "$(figure "r-$3" | median_spread | awk '{ print $1 }')" \
        "$(figure "r-$3" 4 | median_spread | awk '{ print $1 }')" "$XW" "$GOALS"
    if [ -n "$5" ]; then
        XC=$(ratio_of "r-$3" "ours-$2" 4 4)
        printf '%-44s %8s %8s %8s %8s %-20s %s\n' "  the same, processor time" "" "" "" "" "$XC" ">= $5: $(goal_verdict "$XC" "$5")"
    fi
    printf '    ours %s (cpu %s), R %s (cpu %s)\n' "$(figure "ours-$2" | median_spread)" "$(figure "ours-$2" 4 | median_spread)" \
        "$(figure "r-$3" | median_spread)" "$(figure "r-$3" 4 | median_spread)"
}
line "search over 50 x 50 pairs ($THRESHOLD %), $THREADS threads" scan-all scan-all "$GOAL_SCAN_ALL" "$GOAL_SCAN_CPU"
line "the same, 1 thread" scan-one scan-one "$GOAL_SCAN_ONE"
printf "    (R's search on one process timed on the 500 pairs of Q1..Q10, its times multiplied by 5)\n"
line "regression on 10 questions, $THREADS threads" rlm-all rlm-all "$GOAL_RLM_ALL"
line "the same, 1 thread" rlm-one rlm-one "$GOAL_RLM_ONE"
printf '    regression of %s rows\n' "$(field "$WORK/ours-rlm.txt" rows | cut -d. -f1)"
if [ "$HAVE_R" = yes ]; then
    printf 'significant pairs: ours %s, R %s, the same list: %s; largest difference of their risks %s (percentage points)\n' \
        "$(wc -l < "$WORK/ours-pairs.txt")" "$(wc -l < "$WORK/r-pairs.txt")" "$SAME" "$RISK_DIFF"
    printf 'coefficients: largest relative difference from R %s (goal <= 1e-9: %s)\n' "$COEF_DIFF" \
        "$(verdict "$COEF_DIFF" 1e-9 le)"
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
else
    printf 'significant pairs: ours %s\n' "$(wc -l < "$WORK/ours-pairs.txt")"
fi
echo "ours includes computing every listed table; R only tests the pairs"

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
