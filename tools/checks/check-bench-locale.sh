#!/usr/bin/env bash
# Fails when the benchmark scripts of tools/bench/ read or write a number the French way. The
# analysts run them under fr_FR.UTF-8, where bash's printf, awk and bc (and a driver that takes
# its locale from the environment, as the Qt ones do) read and write a decimal comma: each script
# must set the C locale for itself. Two scripts run here under LANG=LC_ALL=fr_FR.UTF-8 with
# stand-in drivers that print their figures in the locale they are given; their printout must
# hold the figures with a point, the verdicts the figures call for, and no error. Every script
# must also take its locale from the scripts' shared file. Run by CTest as BenchmarkLocaleCheck;
# with a folder argument it checks that tree.
set -u
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
bench="$root/tools/bench"
status=0

report() {
  echo "benchmark locale: $1"
  status=1
}

if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
  echo "benchmark locale: the locale fr_FR.UTF-8 is not installed (make deps installs it)"
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/morvane-bench-locale-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# The stand-in drivers print their "name value" lines through awk: the tables' driver with a
# point whatever the locale, as a C++ program does, the segments' one in the locale it is given, as
# a Qt program does.
stand_in() { # name, body
  printf '#!/bin/sh\n%s\n' "$2" > "$work/bin/$1"
  chmod +x "$work/bin/$1"
}
stand_in qesbuild 'exit 0'
stand_in tabulation_benchmark '[ "$1" = run ] || exit 0
LC_ALL=C awk -v t="${MORVANE_THREADS:-8}" '"'"'BEGIN {
  printf "frequencies %f\ncross %f\ncrosses %f\nweights %f\nreading %f\n", 0.030933, 0.0012, 0.0421, 0.0043, 0.0118
  printf "memory %.1f\nthreads %d\n", 123.4, t }'"'"''
stand_in lexical_recalculation_benchmark 'awk '"'"'BEGIN {
  printf "search %f\nspecific %f\nlong %f\nshort %f\n", 1.162, 0.121, 0.5, 1.5
  printf "answers 200000\ntokens 2215808\nforms 1117\nsegments 27917\ncategories 4\npeak %.1f\n", 121.9 }'"'"''

french() { LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 BIN="$work/bin" "$@" 2>&1; }

# A printout is wrong when a figure has a comma, or a tool refused a number or divided by zero.
refused='nombre non valable|invalid number|-?nan|syntax error|parse error|\(standard_in\)'
check_printout() { # script, printout, exit status, expected texts...
  local script=$1 printout=$2 code=$3
  shift 3
  [ "$code" = 0 ] || report "$script ended with status $code under fr_FR.UTF-8"
  if grep -qE '[0-9],[0-9]' <<<"$printout"; then
    grep -E '[0-9],[0-9]' <<<"$printout" | head -3 | sed "s/^/benchmark locale: $script prints a decimal comma: /"
    status=1
  fi
  grep -qiE "$refused" <<<"$printout" && report "$script: $(grep -iE "$refused" <<<"$printout" | head -1)"
  local expected
  for expected in "$@"; do
    grep -qF -- "$expected" <<<"$printout" || report "$script does not print \"$expected\""
  done
}

printout=$(french bash "$bench/tabulation_benchmark.sh" 100000 ours)
check_printout tabulation_benchmark.sh "$printout" $? \
  "frequencies                            0.031     0.031" "peak memory 123 MB"

printout=$(french bash "$bench/lexical_recalculation_benchmark.sh" "$work/bin" 100000)
check_printout lexical_recalculation_benchmark.sh "$printout" $? \
  "1.162 s" "specific segments, recalculated                             0.121 s   within the search's time: met" \
  "characteristic answers, short, recalculated                 1.500 s   within the search's time: missed"

# Every script takes the C locale from the shared file, run alone as from run-all.sh.
for script in "$bench"/*.sh; do
  [ "$(basename "$script")" = bench-common.sh ] && continue
  grep -qE '^[[:space:]]*\.[[:space:]].*bench-common\.sh' "$script" ||
    report "$(basename "$script") does not read bench-common.sh (which sets the C locale)"
done

if [ "$status" = 0 ]; then
  echo "benchmark locale: the scripts print their figures with a point under fr_FR.UTF-8"
fi
exit "$status"
