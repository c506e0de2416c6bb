#!/usr/bin/env bash
# The search for significant cross tables and the multiple linear regression beside R, on a
# synthetic survey of 1,000,000 interviews x 100 closed questions weighted by POIDS: every pair of
# Q1..Q50 by Q51..Q100 tested for independence, the tables of risk at most 5 % listed (ours: the
# program's search, which also computes each listed table; R: chisq.test of each pair's weighted
# table), and the regression of Q1's codes on those of Q2..Q11 (ours: the regression solver, best
# of 3). R takes each task in every usual form (tools/bench/significance.R: the tables by xtabs,
# by rowsum on a combined key, by data.table; the regression by lm(), .lm.fit() and the normal
# equations), prints each form's time, checks they agree, and the fastest is the one compared:
# the forms' tables on a sample of pairs, then the whole search in the fastest form. Both sides
# have the data in memory; times in seconds, wall clock and processor (ours on its worker
# threads: MORVANE_THREADS sets how many). The lists of pairs and the coefficients are compared.
# Then the threads' cost: the same search on 100,000 interviews (2,500 small crossings) and on
# the large survey, on one thread and on all, wall clock and processor time.
# Without R, ours is printed alone. Run it with bash, or as ./significance_benchmark.sh.
# Usage: significance_benchmark.sh [BIN [INTERVIEWS]]; run after
#   cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-$(dirname "$0")/../../build-release/bin}
N=${2:-1000000}
SMALL=100000
THRESHOLD=5
HERE=$(cd "$(dirname "$0")" && pwd)
bench_folder significance
HAVE_R=yes
command -v Rscript >/dev/null 2>&1 || HAVE_R=no

"$BIN/qesbuild" synthetic "$WORK/s.qes" --interviews "$N" --questions 100 --seed 1 >/dev/null
"$BIN/significance_benchmark" prepare "$WORK/s.qes" "$WORK"
mkdir "$WORK/small"
"$BIN/qesbuild" synthetic "$WORK/small/s.qes" --interviews "$SMALL" --questions 100 --seed 1 >/dev/null
"$BIN/significance_benchmark" prepare "$WORK/small/s.qes" "$WORK/small"
LOAD_START=$(load_average)
"$BIN/significance_benchmark" scan "$WORK/s.qes" "$THRESHOLD" > "$WORK/ours-scan.txt"
"$BIN/significance_benchmark" rlm "$WORK/s.qes" > "$WORK/ours-rlm.txt"
if [ "$HAVE_R" = yes ]; then
    Rscript "$HERE/significance.R" "$WORK" "$N" "$THRESHOLD" > "$WORK/r.txt"
else
    echo "R is not installed (Rscript): its columns are left empty" >&2
    : > "$WORK/r.txt"
fi
# The threads' cost: each search run three times on one thread and on all, interleaved, the best
# wall time and the best processor time of each kept.
RUNS=3
scan_times() { # survey, label: one "label wall cpu" line per run
    for i in $(seq $RUNS); do
        MORVANE_THREADS=1 "$BIN/significance_benchmark" scan "$1" "$THRESHOLD" |
            awk -v l="$2-one" '$1 == "scan" { w = $2 } $1 == "scan-cpu" { c = $2 } END { print l, w, c }'
        "$BIN/significance_benchmark" scan "$1" "$THRESHOLD" |
            awk -v l="$2-all" '$1 == "scan" { w = $2 } $1 == "scan-cpu" { c = $2 } $1 == "threads" { t = $2 }
                               END { print l, w, c, t }'
    done
}
{ scan_times "$WORK/small/s.qes" small; scan_times "$WORK/s.qes" large; } > "$WORK/threads.txt"
LOAD_END=$(load_average)

field() { awk -v k="$2" '$1 == k { print $2; exit }' "$1"; }
pairs() { awk '$1 == "pair" { print $2, $3 }' "$1" | sort; }
# R's forms of a task ("scan" or "rlm"): "name seconds (cpu)" each, on one line.
forms() { awk -v k="$1-form" '$1 == k { printf "%s%s %.3f (cpu %.3f)", (n++ ? ", " : ""), $2, $3, $4 }' "$WORK/r.txt"; }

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

printf '%s interviews x 100 closed questions, weighted by POIDS; seconds; load average of the %s-core machine: %s at the start, %s at the end\n' \
    "$N" "$(cores)" "$LOAD_START" "$LOAD_END"
printf '%-46s %9s %9s %9s %9s %8s %8s  %s\n' "" "ours" "ours cpu" "R" "R cpu" "R/ours" "cpu" "goal"
SCAN=$(field "$WORK/ours-scan.txt" scan)
SCAN_CPU=$(field "$WORK/ours-scan.txt" scan-cpu)
RSCAN=$(field "$WORK/r.txt" scan)
RSCAN_CPU=$(field "$WORK/r.txt" scan-cpu)
printf '%-46s %9s %9s %9s %9s %8s %8s  %s\n' "search over 50 x 50 pairs (threshold ${THRESHOLD} %)" \
    "$(seconds "$SCAN")" "$(seconds "$SCAN_CPU")" "$(seconds "$RSCAN")" "$(seconds "$RSCAN_CPU")" \
    "$(ratio "$RSCAN" "$SCAN")" "$(ratio "$RSCAN_CPU" "$SCAN_CPU")" \
    ">= 30: $(verdict "$(ratio "$RSCAN" "$SCAN")" 30), $(verdict "$(ratio "$RSCAN_CPU" "$SCAN_CPU")" 30)"
RLM=$(field "$WORK/ours-rlm.txt" rlm)
RLM_CPU=$(field "$WORK/ours-rlm.txt" rlm-cpu)
RRLM=$(field "$WORK/r.txt" rlm)
RRLM_CPU=$(field "$WORK/r.txt" rlm-cpu)
printf '%-46s %9s %9s %9s %9s %8s %8s  %s\n' "regression on 10 questions ($(field "$WORK/ours-rlm.txt" rows | cut -d. -f1) rows)" \
    "$(seconds "$RLM")" "$(seconds "$RLM_CPU")" "$(seconds "$RRLM")" "$(seconds "$RRLM_CPU")" \
    "$(ratio "$RRLM" "$RLM")" "$(ratio "$RRLM_CPU" "$RLM_CPU")" \
    ">= 5: $(verdict "$(ratio "$RRLM" "$RLM")" 5), $(verdict "$(ratio "$RRLM_CPU" "$RLM_CPU")" 5)"
if [ "$HAVE_R" = yes ]; then
    printf 'significant pairs: ours %s, R %s, the same list: %s; largest difference of their risks %s (percentage points)\n' \
        "$(wc -l < "$WORK/ours-pairs.txt")" "$(wc -l < "$WORK/r-pairs.txt")" "$SAME" "$RISK_DIFF"
    printf 'coefficients: largest relative difference from R %s (goal <= 1e-9: %s)\n' "$COEF_DIFF" \
        "$(verdict "$COEF_DIFF" 1e-9 le)"
    printf "R's forms of the search, on the tables of the same %s pairs (Qk x Q50+k), best of 2, seconds:\n" \
        "$(field "$WORK/r.txt" scan-agreement)"
    printf '  %s\n' "$(forms scan)"
    printf '  chi-squares the same in every form within %s (relative); the fastest, %s, made the whole search above\n' \
        "$(awk '$1 == "scan-agreement" { printf "%.2g", $3 }' "$WORK/r.txt")" "$(field "$WORK/r.txt" scan-used)"
    printf '  (tabulate counts without weights: it cannot make these weighted tables)\n'
    printf "R's forms of the regression, best of 3, seconds:\n"
    printf '  %s\n' "$(forms rlm)"
    printf '  coefficients and standard errors the same in every form within %s (relative); the fastest, %s,\n' \
        "$(awk '$1 == "rlm-agreement" { printf "%.2g", $2 }' "$WORK/r.txt")" "$(field "$WORK/r.txt" rlm-used)"
    printf '  is the one above\n'
else
    printf 'significant pairs: ours %s\n' "$(wc -l < "$WORK/ours-pairs.txt")"
fi
echo "goals on the wall-clock ratio, then on the processor-time ratio (the fairer one on a busy machine)"
echo "ours includes computing every listed table; R only tests the pairs"

# The threads' line: the processor time on all threads at most 1.5 times one thread's for the
# same search, its wall time below one thread's.
threads_line() { # label, interviews
    awk -v l="$1" -v n="$2" '
        $1 == l "-one" { if (w1 == "" || $2 < w1) w1 = $2; if (c1 == "" || $3 < c1) c1 = $3 }
        $1 == l "-all" { if (wn == "" || $2 < wn) wn = $2; if (cn == "" || $3 < cn) cn = $3; t = $4 }
        END {
            cpu = cn / c1
            printf "search on %d interviews: 1 thread %.3f s (cpu %.3f s), %d threads %.3f s (cpu %.3f s): cpu %.2fx one thread'"'"'s (goal <= 1.5: %s), wall %.2fx (goal < 1: %s)\n",
                n, w1, c1, t, wn, cn, cpu, (cpu <= 1.5 ? "met" : "missed"), wn / w1, (wn < w1 ? "met" : "missed")
        }' "$WORK/threads.txt"
}
printf 'the worker threads, best of %d runs of each, one thread and all interleaved:\n' "$RUNS"
threads_line small "$SMALL"
threads_line large "$N"
