#!/usr/bin/env bash
# Tables of a synthetic questionnaire of N interviews (default 1,000,000) x 50 closed questions,
# weighted by its weight question POIDS: the 50 frequency tables, one cross table of Q1 by Q2
# (counts, row and column percentages, chi-square), and the 49 cross tables of Q1 by each other
# question; beside PSPP and R on the same data exported to CSV, every figure measured in this run.
#
# Ours runs the requests through the request runner in one process, after the database was
# inverted, so that the answers are read from the inverted files in the page cache; the first
# table of the session reads POIDS and computes the weights, so the first job pays them. Ours is
# run with all its worker threads and with one (MORVANE_THREADS=1); PSPP counts on one core.
# R has the data in memory (read before, not timed); each task is first done in every usual form
# (tools/bench/tables.R: rowsum, tapply, xtabs, data.table on one thread; rowsum in as many
# processes of parallel's mclapply as ours has threads, data.table on as many threads), the forms
# checked to agree and timed; the fastest on one thread and the fastest of all are kept. Then
# RUNS rounds, each a fresh process of ours on all threads, one on one thread, and a fresh R
# making each task in its kept forms (the best of two runs in that process, as the forms were
# timed): our one-thread figures are compared with R's fastest on one thread, our all-threads
# figures with R's fastest on the same cores, round by round. Each figure
# is the median of the rounds, printed with its spread (min..max); each goal is judged on the
# median of the rounds' ratios, "at its edge" when their spread crosses it. PSPP: each job is a
# fresh run that reads its system file's data once (its start and reading included), best of 3.
# The end-to-end line is one weighted cross table (counts, row and column percentages) from a
# fresh process: ours qesrun from the questionnaire file, with its inverted files and from a copy
# without them (the answers then read from the questionnaire itself, the same table printed), R
# from the CSV with data.table's fread (the three columns) and from an .rds of the whole data set
# with readRDS, PSPP from its system file; beside them the inversion alone ("Outils/Inverser la
# base", paid once per survey), each run on a fresh copy of the questionnaire not inverted; ours
# from the inverted questionnaire and R's fread alternate in RUNS rounds (the goal's figures), the
# others are the best of 3.
# The programs are checked to agree on the weighted count of modality 1 of Q1 and Q50 and on the
# chi-square of Q1 x Q2 and Q1 x Q50. A peer that is not installed is said so and skipped.
# Usage: tabulation_benchmark.sh [INTERVIEWS] [ours]   ("ours": our figures only)
# Run after: cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${BIN:-$(dirname "$0")/../../build-release/bin}
N=${1:-$(scaled 1000000)}
ONLY=${2:-}
HERE=$(cd "$(dirname "$0")" && pwd)
bench_folder tabulation
PEER_RUNS=3
# The machine's load as the run starts: figures taken on a busy machine are printed with it.
LOAD_START=$(load_average)
have() { command -v "$1" >/dev/null 2>&1; }
PEERS=yes
[ "$ONLY" = ours ] && PEERS=no

checked "$BIN/qesbuild" synthetic "$WORK/s.qes" --interviews "$N" --questions 50 --seed 1 >/dev/null
checked "$BIN/tabulation_benchmark" prepare "$WORK/s.qes" "$WORK/data.csv"

# The worker threads ours has: the peers are given as many cores. This first run also writes every
# cell of ours' tables, for the peers' check.
# shellcheck disable=SC2086
CELLS=
[ "$PEERS" = yes ] && CELLS=$WORK/ours-cells.txt
THREADS=$(checked "$BIN/tabulation_benchmark" run "$WORK/s.qes" $CELLS | awk '$1 == "threads" { printf "%d", $2 }')
# R's forms, each timed and checked against the others once; the fastest on one thread and of all
# are then measured in every round.
R=""
if [ "$PEERS" = yes ] && have Rscript; then
    R=$(checked Rscript "$HERE/tables.R" "$WORK/data.csv" forms "$THREADS" "$WORK/r-cells.txt")
elif [ "$PEERS" = yes ]; then
    echo "R is not installed (Rscript): its columns are left empty" >&2
fi
# numpy: the CSV's columns stored once for it (not timed); each round a fresh process.
PYTHON=
if [ "$PEERS" = yes ] && numpy_python; then
    checked "$PYTHON" "$HERE/numpy_peers.py" prepare-csv "$WORK/data.csv" "$WORK/data.npz"
elif [ "$PEERS" = yes ]; then
    echo "$SKIPPED" >&2
fi
R_MEASURE=""
if [ -n "$R" ]; then
    R_MEASURE=$(for task in frequencies cross crosses; do
        printf '%s:%s\n%s:%s\n' "$task" "$(value "$R" "${task}_one_form")" "$task" "$(value "$R" "${task}_form")"
    done | sort -u)
fi
# Rounds of fresh processes, ours on all threads, on one, then R's fastest forms and numpy's: "round
# name value" lines, so that the figures of a round are taken under the same load. The peers'
# lines are "round task form seconds", numpy's forms named numpy (one process) and numpy_Nw.
for i in $(seq $RUNS); do
    tagged "$i" "$BIN/tabulation_benchmark" run "$WORK/s.qes" >> "$WORK/all.txt"
    tagged "$i" env MORVANE_THREADS=1 "$BIN/tabulation_benchmark" run "$WORK/s.qes" >> "$WORK/one.txt"
    # shellcheck disable=SC2086
    [ -n "$R_MEASURE" ] && tagged "$i" Rscript "$HERE/tables.R" "$WORK/data.csv" measure "$THREADS" $R_MEASURE \
        >> "$WORK/r.txt"
    [ -n "$PYTHON" ] && tagged "$i" "$PYTHON" "$HERE/numpy_peers.py" tables "$WORK/data.npz" "$THREADS" \
        "$WORK/numpy-checks.txt" >> "$WORK/r.txt"
done
touch "$WORK/r.txt"
# The best of RUNS runs of every figure (the largest peak memory), for the figures without a goal.
ALL=$(cut -d' ' -f2- "$WORK/all.txt" | best_lines)
ONE=$(cut -d' ' -f2- "$WORK/one.txt" | best_lines)
# The values of a figure in round order: of ours (file, name), of R (task, form).
rounds() { awk -v k="$2" '$2 == k { print $3 }' "$1"; }
r_rounds() { awk -v t="$1" -v f="$2" '$2 == t && $3 == f { print $4 }' "$WORK/r.txt"; }
# The best of PEER_RUNS runs of a command, its notes thrown away with its output.
best() { for i in $(seq $PEER_RUNS); do elapsed "$@" 2>/dev/null; done | least; }
# The 50 frequency tables of each process, in run order.
per_process() { awk '$2 == "frequencies" { print $3 }' "$1"; }

if [ "$PEERS" = no ]; then
    printf '%s interviews x 50 closed questions, weighted by POIDS; ours only; seconds, best of %d runs\n' "$N" "$RUNS"
    printf 'load average of the %s-core machine: %s at the start, %s at the end\n' "$(cores)" "$LOAD_START" "$(load_average)"
    printf '%-34s %9s %9s\n' "" "1 thread" "$THREADS thr."
    for k in frequencies cross crosses weights; do
        printf '%-34s %9s %9s\n' "$k" "$(seconds "$(value "$ONE" $k)")" "$(seconds "$(value "$ALL" $k)")"
    done
    printf 'peak memory %.0f MB (1 thread %.0f MB)\n' "$(value "$ALL" memory)" "$(value "$ONE" memory)"
    printf 'frequencies of each of the %d processes: 1 thread %s; %s threads %s\n' "$RUNS" \
        "$(per_process "$WORK/one.txt" | awk '{ printf "%s%.3f", (NR > 1 ? " " : ""), $1 }')" "$THREADS" \
        "$(per_process "$WORK/all.txt" | awk '{ printf "%s%.3f", (NR > 1 ? " " : ""), $1 }')"
    exit 0
fi

# ---- qesrun: one weighted cross table from a fresh process.
printf 'type tri-croise\nlignes Q1\ncolonnes Q2\ncalculs 0 1 2\nredressement %s\n' POIDS > "$WORK/cross.req"
checked "$BIN/qesrun" "$WORK/s.qes" "$WORK/cross.req" > "$WORK/cross.txt"
mkdir "$WORK/raw" && cp "$WORK/s.qes" "$WORK/raw/s.qes"
checked "$BIN/qesrun" "$WORK/raw/s.qes" "$WORK/cross.req" | cmp -s - "$WORK/cross.txt" ||
    { echo "the table from the questionnaire not inverted differs from the inverted files' one" >&2; exit 1; }
ERAW=$(best "$BIN/qesrun" "$WORK/raw/s.qes" "$WORK/cross.req")
invert_once() {
    rm -rf "$WORK/inverted" && mkdir "$WORK/inverted" && cp "$WORK/raw/s.qes" "$WORK/inverted/s.qes"
    checked "$BIN/tabulation_benchmark" invert "$WORK/inverted/s.qes" | awk '$1 == "inversion" { print $2 }'
}
INVERSION=$(for i in $(seq $PEER_RUNS); do invert_once; done | sort -g | head -1)
rm -rf "$WORK/inverted"

# ---- PSPP: the CSV becomes a system file once (not timed); each job a run of its own.
PSPP=""
if have pspp; then
    VARIABLES=$(for j in $(seq 1 50); do printf 'Q%d F2.0 ' "$j"; done)
    cat > "$WORK/convert.sps" <<EOF
GET DATA /TYPE=TXT /FILE='$WORK/data.csv' /ARRANGEMENT=DELIMITED /DELIMITERS=',' /FIRSTCASE=2
  /VARIABLES=$VARIABLES POIDS F8.3.
SAVE OUTFILE='$WORK/data.sav'.
EOF
    checked pspp -o "$WORK/convert.txt" "$WORK/convert.sps"
    job() { # a PSPP syntax file: open the system file, weight, then the given commands
        printf "GET FILE='%s'.\nWEIGHT BY POIDS.\n%s\n" "$WORK/data.sav" "$2" > "$WORK/$1.sps"
    }
    job frequencies "FREQUENCIES /VARIABLES=Q1 TO Q50 /STATISTICS=NONE."
    job cross "CROSSTABS /TABLES=Q1 BY Q2 /CELLS=COUNT ROW COLUMN /STATISTICS=CHISQ."
    job crosses "CROSSTABS /TABLES=Q1 BY Q2 TO Q50 /CELLS=COUNT ROW COLUMN /STATISTICS=CHISQ."
    job end "CROSSTABS /TABLES=Q1 BY Q2 /CELLS=COUNT ROW COLUMN."
    # Every table again with 10 decimals, for the check: counts, percentages, chi-squares.
    job check "SET FORMAT=F30.10.
OUTPUT MODIFY /SELECT TABLES /TABLECELLS SELECT=[COUNT PERCENT] FORMAT=F30.10.
FREQUENCIES /VARIABLES=Q1 TO Q50 /STATISTICS=NONE.
CROSSTABS /TABLES=Q1 BY Q2 TO Q50 /CELLS=COUNT ROW COLUMN /STATISTICS=CHISQ."
    pspp_seconds() { best pspp -o "$WORK/$1.csv" "$WORK/$1.sps"; }
    checked pspp -o "$WORK/check.csv" "$WORK/check.sps" >/dev/null
    # PSPP's tables as ours names their cells: the frequency tables' Valid lines, then Missing (0
    # when PSPP prints none: ours has the line of the interviews not asked) and Total; the crosses'
    # Count, Row % and Column % lines; the chi-squares, in the order of the crosses.
    awk -F, '
        function line(r) { print "freq_" freq "_0_" r "_0", $3; print "freq_" freq "_0_" r "_1", $4 }
        /^Table: / {
            freq = ""; cross = ""; tests = 0; name = substr($0, 8)
            if (name == "Chi-Square Tests") tests = 1
            else if (index(name, " × ")) { split(name, q, " × "); cross = q[1] "_" q[2]; pairs[++crosses] = cross; row = -1 }
            else if (name ~ /^Q[0-9]+$/) { freq = name; row = 0; missing = 0 }
            next
        }
        freq != "" && ($1 == "Valid" || ($1 == "" && $2 ~ /^[0-9]+$/)) { line(row++); next }
        freq != "" && $1 == "Missing" { line(row++); missing = 1; next }
        freq != "" && $1 == "Total" {
            if (!missing) { print "freq_" freq "_0_" row "_0", 0; print "freq_" freq "_0_" row "_1", 0; row++ }
            line(row); freq = ""; next
        }
        cross != "" && ($3 == "Count" || $3 == "Row %" || $3 == "Column %") {
            if ($3 == "Count") { row++; t = 0 } else t = ($3 == "Row %" ? 1 : 2)
            for (i = 4; i <= NF; i++) print "cross_" cross "_" t "_" row "_" (i - 4), $i
            next
        }
        tests && $1 == "Pearson Chi-Square" { print "chi2_" pairs[++seen], $2 }' "$WORK/check.csv" > "$WORK/pspp-cells.txt"
    PSPP="frequencies $(pspp_seconds frequencies)
cross $(pspp_seconds cross)
crosses $(pspp_seconds crosses)
end $(pspp_seconds end)"
else
    echo "PSPP is not installed (pspp): its columns are left empty" >&2
fi

# ---- R: the end-to-end runs; ours and R's fread alternate in RUNS rounds.
EFREAD=""
ERDS=""
if [ -n "$R" ]; then
    cat > "$WORK/end-fread.R" <<'RSCRIPT'
d <- data.table::fread(commandArgs(trailingOnly = TRUE)[1], select = c("Q1", "Q2", "POIDS"))
counts <- xtabs(POIDS ~ Q1 + Q2, d)
print(counts); print(100 * prop.table(counts, 1)); print(100 * prop.table(counts, 2))
RSCRIPT
    cat > "$WORK/end-rds.R" <<'RSCRIPT'
d <- readRDS(commandArgs(trailingOnly = TRUE)[1])
counts <- xtabs(POIDS ~ Q1 + Q2, d)
print(counts); print(100 * prop.table(counts, 1)); print(100 * prop.table(counts, 2))
RSCRIPT
    # The whole data set, as R keeps a survey, uncompressed for the fastest reading.
    checked Rscript -e 'a <- commandArgs(TRUE); saveRDS(read.csv(a[1]), a[2], compress = FALSE)' "$WORK/data.csv" "$WORK/data.rds"
    ERDS=$(best Rscript "$WORK/end-rds.R" "$WORK/data.rds")
    [ "$(value "$R" datatable)" = 1 ] || echo "R's data.table is not installed: no data.table form, no fread line" >&2
fi
for i in $(seq $RUNS); do
    elapsed "$BIN/qesrun" "$WORK/s.qes" "$WORK/cross.req" >> "$WORK/end-ours.txt"
    [ "$(value "$R" datatable)" = 1 ] && elapsed Rscript "$WORK/end-fread.R" "$WORK/data.csv" 2>/dev/null >> "$WORK/end-fread.txt"
done
touch "$WORK/end-fread.txt"
EOURS=$(median_spread < "$WORK/end-ours.txt")
[ -s "$WORK/end-fread.txt" ] && EFREAD=$(median_spread < "$WORK/end-fread.txt")

# ---- The table, the goals and the agreement.
printf '%s interviews x 50 closed questions, weighted by POIDS; seconds, the median of %d rounds (min..max), each\n' "$N" "$RUNS"
printf 'round ours in a fresh process on all threads, on one, then R and numpy, each a fresh process; PSPP the best of %d runs\n' "$PEER_RUNS"
printf 'load average of the %s-core machine: %s at the start, %s at the end\n' "$(cores)" "$LOAD_START" "$(load_average)"
# form_name FORM: a form of R or numpy named with its processes or threads.
form_name() {
    case $1 in
        numpy) echo "numpy bincount, one process";;
        numpy_*w) echo "numpy bincount in $THREADS processes";;
        *_"$THREADS"w) echo "R ${1%_*} in $THREADS processes";;
        *_"$THREADS"th) echo "R ${1%_*} on $THREADS threads";;
        *) echo "R $1, one process";;
    esac
}
# Ours' figures and the peers' as "round name value" lines, for peer_line: "one:TASK", "all:TASK",
# "peer:TASK:FORM".
{
    sed 's/^\([0-9]*\) /\1 one:/' "$WORK/one.txt"
    sed 's/^\([0-9]*\) /\1 all:/' "$WORK/all.txt"
    awk '{ print $1, "peer:" $2 ":" $3, $4 }' "$WORK/r.txt"
} > "$WORK/figures.txt"
# row LABEL TASK one|all GOAL: the task's line on one thread or all, with its goal (none when
# empty): ours against the fastest peer by its median (on one process for the line on one
# thread), the others beside.
row() {
    if [ "$3" = one ]; then
        FORMS="$(value "$R" "$2_one_form") numpy"
    else
        FORMS="$(value "$R" "$2_form") $(value "$R" "$2_one_form") numpy numpy_${THREADS}w"
    fi
    set --  "$1" "$2" "$3" "$4"
    for f in $(printf '%s\n' $FORMS | awk '!seen[$0]++'); do
        set -- "$@" "peer:$2:$f=$(form_name "$f")"
    done
    label=$1 task=$2 side=$3 goal=$4
    shift 4
    PEER_LINE_WIDTH=44 peer_line "$WORK/figures.txt" "$label" "$side:$task" "$goal" "$@"
}
# The goals against the fastest peer, numpy's bincount where it is the fastest: twice it on one
# thread, half as fast again as its processes on all; the crosses 2.5 times it.
PEER_LINE_WIDTH=44 peer_header
row "50 frequency tables, 1 thread" frequencies one 2
row "50 frequency tables, $THREADS threads" frequencies all 1.5
row "1 cross table with chi-square, 1 thread" cross one ""
row "1 cross table with chi-square, $THREADS threads" cross all ""
row "49 cross tables with chi-square, 1 thread" crosses one 2.5
row "49 cross tables with chi-square, $THREADS threads" crosses all 2.5
printf 'PSPP, a fresh run that reads its system file once (start and reading included), best of %d:\n' "$PEER_RUNS"
printf '  50 frequency tables %s s, 1 cross table %s s, 49 cross tables %s s\n' "$(seconds "$(value "$PSPP" frequencies)")" \
    "$(seconds "$(value "$PSPP" cross)")" "$(seconds "$(value "$PSPP" crosses)")"
WEIGHTS=$(rounds "$WORK/all.txt" weights | median_spread %.4f)
printf 'the first job pays the weights: it reads POIDS and computes them; computed again alone from\n'
printf 'POIDS already read, %s threads: %s s (goal <= 0.010 s: %s); 1 thread %s s\n' "$THREADS" "$WEIGHTS" \
    "$(goal_verdict "$WEIGHTS" 0.010 le)" "$(rounds "$WORK/one.txt" weights | median_spread %.4f)"
printf 'ours reads the answers from the inverted files (%.3f s for the 50 questions, once); peak memory %.0f MB\n' \
    "$(value "$ALL" reading)" "$(value "$ALL" memory)"
# The floor of the 50 frequency tables on one thread, the median of the rounds on one thread: one
# pass reading each code and weight once (of answers read before), each interview adding its
# weight to its code's counter in one of four independent sets of counters. Beside it, the pass
# alone (nothing counted) and a naive count into one set of counters, whose additions to a common
# code's counter wait for each other.
FLOOR=$(rounds "$WORK/one.txt" count_floor_lanes | median_spread %.4f)
rounds "$WORK/one.txt" frequencies > "$WORK/ones-frequencies.txt"
rounds "$WORK/one.txt" count_floor_lanes > "$WORK/ones-floor.txt"
printf 'the floor of the 50 frequency tables on 1 thread, the answers and weights read before: a count with\n'
printf '  independent accumulators %s s (the pass reading the codes and weights alone %s s; a naive count %s s)\n' \
    "$FLOOR" "$(rounds "$WORK/one.txt" pass_floor | median_spread %.4f)" \
    "$(rounds "$WORK/one.txt" count_floor | median_spread %.4f)"
printf '  ours 1 thread, its reading of the answers (%s s) and the weights (%s s) included, is %s times it,\n' \
    "$(rounds "$WORK/one.txt" reading | median_spread %.4f | awk '{ print $1 }')" \
    "$(rounds "$WORK/one.txt" weights | median_spread %.4f | awk '{ print $1 }')" \
    "$(ratio_spread "$WORK/ones-frequencies.txt" "$WORK/ones-floor.txt")"
printf '  round by round (goal <= 2: %s)\n' "$(goal_verdict "$(ratio_spread "$WORK/ones-frequencies.txt" "$WORK/ones-floor.txt")" 2 le)"
for f in "$(value "$R" frequencies_one_form)" numpy; do
    PEER_ONE=$(r_rounds frequencies "$f" | median_spread | awk '{ print $1 }')
    [ "$PEER_ONE" = - ] || printf '  %s 1 thread %s s is %s times it\n' "$(form_name "$f")" "$PEER_ONE" \
        "$(ratio "$PEER_ONE" "$(median_of "$FLOOR")")"
done
if [ -n "$R" ]; then
    printf "R's forms, each timed twice, the best kept (table and tabulate cannot weight; _%sw: in %s processes\n" "$THREADS" "$THREADS"
    printf "of parallel's mclapply, one question each; _%sth: data.table on %s threads):\n" "$THREADS" "$THREADS"
    for task in frequencies cross crosses; do
        printf '  %-12s' "$task"
        echo "$R" | awk -v t="$task" 'index($1, t "_") == 1 && $1 != t "_form" && $1 != t "_one_form" {
            printf " %s %.3f", substr($1, length(t) + 2), $2 }'
        printf '\n'
    done
fi
printf 'end to end, one weighted cross table from a fresh process, median of %d rounds (min..max):\n' "$RUNS"
printf '  ours (qesrun, .qes) %s s, R fread %s s\n' "$EOURS" "${EFREAD:--}"
[ -n "$EFREAD" ] && ratio_spread "$WORK/end-fread.txt" "$WORK/end-ours.txt" %.1f > "$WORK/end-ratio.txt"
EX=$(cat "$WORK/end-ratio.txt" 2>/dev/null || echo -)
printf '  R fread / ours %s (goal >= 5: %s); R readRDS %s s, PSPP %s s (best of %d)\n' "$EX" "$(goal_verdict "$EX" 5)" \
    "$(seconds "$ERDS")" "$(seconds "$(value "$PSPP" end)")" "$PEER_RUNS"
printf '  ours from the questionnaire not inverted %s s (best of %d); the inversion alone, once: %s s\n' \
    "$(seconds "$ERAW")" "$PEER_RUNS" "$(seconds "$INVERSION")"

# Every peer's outputs against ours, the script failing on a difference: every cell of every table
# (counts and percentages, the Totals included) and the chi-square of every cross; PSPP's printed
# with 10 decimals.
printf '%s\n' "$ALL" | awk '$1 ~ /^chi2_Q/' > "$WORK/ours-chi2.txt"
# every_cell NAME FILE [LEAST]: a peer's cells and chi-squares (FILE) against ours, the largest
# relative differences printed (LEAST: as agree's).
every_cell() {
    awk '$1 !~ /^chi2_/' "$2" > "$WORK/peer-cells.txt"
    awk '$1 ~ /^chi2_/' "$2" > "$WORK/peer-chi2.txt"
    printf '%s: the %s cells of the %s tables within %s, the %s chi-squares within %s\n' "$1" "$(wc -l < "$WORK/ours-cells.txt")" \
        "$(awk '{ sub(/_[0-9]+_[0-9]+$/, "", $1); if (!($1 in t)) { t[$1] = 1; n++ } } END { print n }' "$WORK/ours-cells.txt")" \
        "$(agree "$1's tables" 1e-9 "$WORK/ours-cells.txt" "$WORK/peer-cells.txt" "$3")" "$(wc -l < "$WORK/ours-chi2.txt")" \
        "$(agree "$1's chi-squares" 1e-9 "$WORK/ours-chi2.txt" "$WORK/peer-chi2.txt" "$3")"
}
# cell FILE NAME: a value of a "name value" file.
cell() { awk -v k="$2" '$1 == k { print $2; exit }' "$1" 2>/dev/null; }
printf 'weighted count of Q1 = 1: ours %s, PSPP %s, R %s, numpy %s\n' "$(cell "$WORK/ours-cells.txt" freq_Q1_0_0_0)" \
    "$(cell "$WORK/pspp-cells.txt" freq_Q1_0_0_0)" "$(cell "$WORK/r-cells.txt" freq_Q1_0_0_0)" "$(cell "$WORK/numpy-checks.txt" freq_Q1_0_0_0)"
printf 'chi-square of Q1 x Q2: ours %s, PSPP %s, R %s, numpy %s\n' "$(cell "$WORK/ours-chi2.txt" chi2_Q1_Q2)" \
    "$(cell "$WORK/pspp-cells.txt" chi2_Q1_Q2)" "$(cell "$WORK/r-cells.txt" chi2_Q1_Q2)" "$(cell "$WORK/numpy-checks.txt" chi2_Q1_Q2)"
printf 'every peer against ours, largest relative difference:\n'
[ -n "$R" ] && every_cell "  R (the first of its forms, all checked to give the same counts)" "$WORK/r-cells.txt"
[ -n "$PYTHON" ] && every_cell "  numpy" "$WORK/numpy-checks.txt"
[ -n "$PSPP" ] && every_cell "  PSPP (10 decimals: a difference relative to 1 at least)" "$WORK/pspp-cells.txt" 1
exit 0
