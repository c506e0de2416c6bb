# shellcheck shell=sh
# What every script of tools/bench/ shares, read by each as it starts (POSIX sh: some run under
# dash): the C locale, a private folder for the run, and the arithmetic and printing of figures.
#     . "$(dirname "$0")/bench-common.sh"

# The C locale, whatever the caller's. Under fr_FR.UTF-8, bash's printf, awk and bc read and write
# numbers with a decimal comma, and so do the drivers built with Qt, which take their locale from
# the environment: a figure would be read as 0, refused, or printed with a comma.
LC_ALL=C
export LC_ALL

# The script's own process, which a failure in any of its subshells ends (see fail).
BENCH_PID=$$
BENCH_SCRIPT=$(basename "$0")
# The error stream as the script got it, for fail: a command whose notes are thrown away
# (2>/dev/null) still has its failure said.
exec 8>&2

# fail MESSAGE...: MESSAGE on the error stream, with the script's name, and the script ends with
# status 1, whether it is called by the script itself or from one of its subshells (a command
# substitution, a side of a pipe), whose status the shell would otherwise drop: the script's own
# process is sent TERM, whose trap (bench_folder) removes the folder and exits 1.
fail() {
    echo "$BENCH_SCRIPT: $*" >&8
    kill -TERM "$BENCH_PID" 2>/dev/null
    exit 1
}

# checked COMMAND...: runs COMMAND; when it fails, the script fails, naming the command (its
# program's name first, after env and its settings) and its status.
checked() {
    "$@" && return 0
    checked_status=$?
    fail "$(program_name "$@") failed (status $checked_status): $*"
}

# program_name COMMAND...: the name of the program COMMAND starts, after env and its settings.
program_name() {
    for program in "$@"; do
        case $program in env|*=*) ;; *) break;; esac
    done
    basename "$program"
}

# The rounds of a figure with a goal (at least 5 for a published figure) and a divisor of the
# surveys' sizes, for a quick run that checks the scripts end to end: BENCH_ROUNDS=2
# BENCH_SCALE=20 divides every survey by 20, the figures then not comparable with the goals'.
RUNS=${BENCH_ROUNDS:-5}
# scaled N [LEAST]: N (interviews, parts, runs) divided by BENCH_SCALE (default 1), at least LEAST
# (default 1,000).
scaled() {
    awk -v n="$1" -v s="${BENCH_SCALE:-1}" -v l="${2:-1000}" 'BEGIN { v = int(n / s); print (v < l + 0 ? l + 0 : v) }'
}

# bench_folder NAME: WORK, a folder of this run alone, removed when the script ends (a signal ends
# it through its exit). The drivers' configuration folder (where a first dictionary writes the
# stop-word library) is put inside it: two runs at once share no file, and the user's is left as
# it was.
bench_folder() {
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/morvane-$1-XXXXXX")
    trap 'rm -rf "$WORK"' EXIT
    trap 'exit 1' HUP INT PIPE TERM
    XDG_CONFIG_HOME=$WORK/config
    export XDG_CONFIG_HOME
}

# offscreen COMMAND...: COMMAND (a driver of the windows) on Qt's offscreen display; Qt's notes on
# that display go to a file of the folder, shown only when the command fails, which fails the
# script.
offscreen() {
    QT_QPA_PLATFORM=offscreen "$@" 2>"$WORK/errors" && return 0
    cat "$WORK/errors" >&2
    fail "$(basename "$1") failed: $*"
}

# r_package PACKAGE DEBIAN WHAT: true when R and its package PACKAGE are installed; else false,
# with SKIPPED saying what is missing (DEBIAN: the package that brings it) and that WHAT is skipped.
r_package() {
    if ! command -v Rscript >/dev/null 2>&1; then
        SKIPPED="R is not installed (Rscript): $3 skipped"
        return 1
    fi
    Rscript -e "library($1)" >/dev/null 2>&1 && return 0
    SKIPPED="R's package $1 is not installed (Debian $2): $3 skipped"
    return 1
}

# numpy_python: true when a Python with numpy is found, its command then in PYTHON: NUMPY_PYTHON
# if set, else python3 of the PATH, else Debian's /usr/bin/python3 (where python3-numpy installs
# it, whatever Python the PATH puts first); else false, with SKIPPED saying what is missing.
numpy_python() {
    for PYTHON in ${NUMPY_PYTHON:-python3 /usr/bin/python3}; do
        "$PYTHON" -c 'import numpy' >/dev/null 2>&1 && return 0
    done
    SKIPPED="no Python with numpy (Debian python3-numpy; NUMPY_PYTHON names another): the numpy peer skipped"
    PYTHON=
    return 1
}

# agree WHAT TOLERANCE OURS PEER [LEAST]: the largest relative difference of the "name value"
# lines of the file PEER from those of the file OURS (a difference relative to the larger of the
# two values, or to LEAST when both are smaller: a figure printed with a fixed number of decimals
# is then judged on its last digit; 0 when both are 0), printed "%.2g"; the script fails, naming
# WHAT, when the two files do not hold the same names, when OURS has no line, or when a difference
# is above TOLERANCE.
agree() {
    [ -s "$3" ] || fail "no output of ours to compare $1's with ($3)"
    agree_out=$(awk -v tol="$2" -v least="${5:-0}" 'NR == FNR { o[$1] = $2; next } { p[$1] = $2 }
        END { for (k in o) { if (!(k in p)) { print "missing", k; exit 1 }
                  # Not a number on one side only is a difference; on both, the same.
                  na = (tolower(o[k]) ~ /nan/); nb = (tolower(p[k]) ~ /nan/)
                  if (na != nb) { print "differs", k, o[k], p[k]; exit 1 }
                  if (na) continue
                  a = o[k] + 0; b = p[k] + 0; d = a - b; if (d < 0) d = -d
                  m = (a < 0 ? -a : a); mb = (b < 0 ? -b : b); if (mb > m) m = mb; if (least + 0 > m) m = least + 0
                  r = (m > 0 ? d / m : 0); if (r > worst) { worst = r; at = k } }
              for (k in p) if (!(k in o)) { print "not in ours", k; exit 1 }
              if (worst > tol + 0) { printf "differs %s %.3g\n", at, worst; exit 1 }
              printf "%.2g\n", worst }' "$3" "$4") ||
        fail "the outputs of $1 differ from ours: $agree_out (tolerance $2)"
    printf '%s\n' "$agree_out"
}

# The 1-minute load average and the number of cores, printed beside the figures: the other work
# of a shared machine slows both sides.
load_average() { cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo '?'; }
cores() { nproc 2>/dev/null || echo '?'; }

# value LIST NAME [FIELD]: the FIELD (default the second) of the lines of a "name value" list
# whose first field is NAME.
value() { printf '%s\n' "$1" | awk -v k="$2" -v f="${3:-2}" '$1 == k { print $f }'; }

# best_lines: the least value of every name of the "name value" lines read (the largest for
# "memory", a peak), one "name value" line each.
best_lines() {
    awk '{ if (!($1 in best) || ($1 == "memory" ? $2 > best[$1] : $2 < best[$1])) best[$1] = $2 }
         END { for (k in best) print k, best[k] }'
}

# least: the least of the numbers read, one a line.
least() { sort -g | head -1; }

# elapsed COMMAND...: the seconds COMMAND took, its standard output thrown away; a command that
# fails fails the script.
elapsed() {
    bench_start=$(date +%s.%N)
    checked "$@" >/dev/null
    bench_end=$(date +%s.%N)
    awk -v a="$bench_start" -v b="$bench_end" 'BEGIN { printf "%.6f\n", b - a }'
}

# ratio A B: A / B with one decimal; "-" when a side is missing or B is 0.
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || a == "-" || b == "" || b == "-" || b + 0 == 0) print "-"
                                     else printf "%.1f", a / b }'
}

# verdict VALUE GOAL [ge|le]: "met" when VALUE is at least GOAL (ge, the default) or at most GOAL
# (le), "missed" otherwise, "not measured" without a value.
verdict() {
    awk -v v="$1" -v g="$2" -v how="${3:-ge}" 'BEGIN { if (v == "" || v == "-") print "not measured"
        else if (how == "le" ? v + 0 <= g + 0 : v + 0 >= g + 0) print "met"; else print "missed" }'
}

# holds CONDITION: "met" when the condition (awk's syntax, the figures written in) holds, e.g.
# holds "0.35 <= 2 * 0.2"; "missed" otherwise.
holds() { awk "BEGIN { print (($1) ? \"met\" : \"missed\") }"; }

# seconds VALUE: the value with three decimals, "-" without one.
seconds() { if [ -n "$1" ]; then printf '%.3f' "$1"; else printf -- '-'; fi; }

# median_spread [FORMAT]: the median of the numbers read (one a line), then their least and
# largest, "median (min..max)", each in FORMAT (default %.3f); "-" when none was read. A goal is
# judged on the median of at least 5 runs, and said to be at its edge when the spread crosses it.
median_spread() {
    sort -g | awk -v f="${1:-%.3f}" '{ v[NR] = $1 }
        END { if (NR == 0) { print "-"; exit }
              m = (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)
              printf f " (" f ".." f ")\n", m, v[1], v[NR] }'
}

# median_of SUMMARY: the median of a "median (min..max)" summary, "-" without one.
median_of() { printf '%s\n' "${1:--}" | awk '{ print $1 }'; }

# goal_verdict SUMMARY GOAL [ge|gt|le|lt]: the verdict of a goal on a "median (min..max)"
# summary: "met" or "missed" as the median is at least GOAL (ge, the default), above it (gt), at
# most (le) or below (lt), both ends of the spread agreeing; "at its edge" when the spread crosses
# the goal (one end meets it, the other misses it); "not measured" without a figure.
goal_verdict() {
    printf '%s\n' "${1:--}" | tr '()' '  ' | sed 's/\.\./ /' | awk -v g="$2" -v how="${3:-ge}" '
        function holds(v) { return how == "le" ? v <= g : how == "lt" ? v < g : how == "gt" ? v > g : v >= g }
        { if ($1 == "-" || $1 == "") { print "not measured"; exit }
          lo = ($2 == "" ? $1 : $2); hi = ($3 == "" ? $1 : $3)
          if (holds(lo + 0) != holds(hi + 0)) print "at its edge"
          else print (holds($1 + 0) ? "met" : "missed") }'
}

# tagged PREFIX COMMAND...: the lines COMMAND prints (its standard output), each prefixed with
# PREFIX and a blank, as a round's "round name value" lines. A command that fails is named and
# fails the script: its figures are not left out of the medians unsaid, as a pipe's status would
# let them be.
tagged() {
    tagged_prefix=$1
    shift
    tagged_out=$("$@") || fail "$(program_name "$@") failed (run \"$tagged_prefix\"): $*"
    [ -z "$tagged_out" ] || printf '%s\n' "$tagged_out" | sed "s/^/$tagged_prefix /"
}

# runs_of N COMMAND...: the "name value" lines COMMAND prints, of N runs one after the other,
# each line prefixed with its run's number: "run name value" (a run that fails fails the call).
runs_of() {
    runs_count=$1
    shift
    for runs_i in $(seq "$runs_count"); do
        tagged "$runs_i" "$@" || return 1
    done
}

# medians FILE: "name median" lines of the "run name value" lines of FILE, for `value`; a value
# that is not a number (a word the driver names) is taken from the first run.
medians() {
    for medians_k in $(awk '{ print $2 }' "$1" | sort -u); do
        if awk -v k="$medians_k" '$2 == k && $3 !~ /^-?[0-9.]+([eE][-+]?[0-9]+)?$/ { found = 1 } END { exit !found }' "$1"; then
            awk -v k="$medians_k" '$2 == k { print k, $3; exit }' "$1"
        else
            printf '%s %s\n' "$medians_k" "$(spread_of "$1" "$medians_k" %.6f | awk '{ print $1 }' |
                sed 's/\(\.[0-9]*[1-9]\)0*$/\1/; s/\.0*$//')"
        fi
    done
}

# spread_of FILE NAME [FORMAT]: "median (min..max)" of NAME's values in the "run name value"
# lines of FILE.
spread_of() { awk -v k="$2" '$2 == k { print $3 }' "$1" | median_spread "${3:-%.3f}"; }

# ratio_spread_of FILE A B [FORMAT]: "median (min..max)" of the runs' ratios of A to B, read from
# the "run name value" lines of FILE (the two figures of a run taken together), each in FORMAT
# (default %.2f).
ratio_spread_of() {
    awk -v a="$2" -v b="$3" '$2 == a { x[$1] = $3 } $2 == b { y[$1] = $3 }
        END { for (r in x) if ((r in y) && y[r] > 0) printf "%.6f\n", x[r] / y[r] }' "$1" | median_spread "${4:-%.2f}"
}

# ratio_spread A B [FORMAT]: "median (min..max)" of the ratios of the figures of file A to those of
# file B, taken line by line (one figure a line, the rounds in the same order in both files), each
# in FORMAT (default %.2f).
ratio_spread() {
    paste "$1" "$2" | awk '$2 > 0 { printf "%.6f\n", $1 / $2 }' | median_spread "${3:-%.2f}"
}

# The line of a goal against its fastest peer, shared by every script whose goals have peers:
#     peer_header
#     peer_line FILE LABEL OURS GOAL NAME=FORM...
# FILE holds "round name value" lines (the rounds interleaved, ours and each peer in every round);
# OURS is the name of our figure, each NAME that of a peer's figure and FORM the words that name
# the peer and its form ("R rowsum in 8 processes"). The headline is the peer whose median is the
# least, whatever its language; the ratio is the median (min..max) of the rounds' own ratios of
# its figure to ours, and GOAL (none when empty) is judged on them (goal_verdict). The other
# peers are printed beside, never as the headline. A peer without a figure is left out; without
# any, the line has ours alone. PEER_LINE_WIDTH is the label's width (default 48). The headline's
# NAME is left in peer_best (empty without a peer), for a line of the same peer that follows.
peer_header() {
    printf "%-${PEER_LINE_WIDTH:-48}s %8s %8s  %-16s %s\n" "" ours peer "peer/ours" "goal: verdict (the fastest peer)"
}
peer_line() {
    peer_file=$1 peer_label=$2 peer_ours=$3 peer_goal=$4
    shift 4
    peer_best= peer_best_form= peer_best_median=
    for peer_arg in "$@"; do
        peer_median=$(median_of "$(spread_of "$peer_file" "${peer_arg%%=*}")")
        [ "$peer_median" = - ] && continue
        if [ -z "$peer_best" ] || awk -v a="$peer_median" -v b="$peer_best_median" 'BEGIN { exit !(a + 0 < b + 0) }'; then
            peer_best=${peer_arg%%=*} peer_best_form=${peer_arg#*=} peer_best_median=$peer_median
        fi
    done
    peer_ours_figure=$(spread_of "$peer_file" "$peer_ours")
    if [ -z "$peer_best" ]; then
        printf "%-${PEER_LINE_WIDTH:-48}s %8s %8s  %-16s %s\n" "$peer_label" "$(median_of "$peer_ours_figure")" - - \
            "${peer_goal:+>= $peer_goal: not measured (no peer)}"
        printf '    ours %s\n' "$peer_ours_figure"
        return 0
    fi
    peer_ratio=$(ratio_spread_of "$peer_file" "$peer_best" "$peer_ours" %.1f)
    printf "%-${PEER_LINE_WIDTH:-48}s %8s %8s  %-16s %s\n" "$peer_label" "$(median_of "$peer_ours_figure")" \
        "$peer_best_median" "$peer_ratio" "${peer_goal:+>= $peer_goal: $(goal_verdict "$peer_ratio" "$peer_goal") }($peer_best_form)"
    printf '    ours %s, %s %s\n' "$peer_ours_figure" "$peer_best_form" "$(spread_of "$peer_file" "$peer_best")"
    for peer_arg in "$@"; do
        [ "${peer_arg%%=*}" = "$peer_best" ] && continue
        peer_figure=$(spread_of "$peer_file" "${peer_arg%%=*}")
        [ "$peer_figure" = - ] && continue
        printf '    beside it, %s %s, peer/ours %s\n' "${peer_arg#*=}" "$peer_figure" \
            "$(ratio_spread_of "$peer_file" "${peer_arg%%=*}" "$peer_ours" %.1f)"
    done
}
