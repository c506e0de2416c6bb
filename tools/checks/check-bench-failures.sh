#!/usr/bin/env bash
# Fails when a benchmark script of tools/bench/ can pass over a failure or a peer's wrong output.
# - Every script, its drivers replaced by /bin/false (the binaries' folder BIN given to the
#   script, qesbuild a stand-in that makes empty questionnaires), must end with a failure that
#   names the driver; so must the pool's script with POOL_IDLE=/bin/false.
# - The read benchmark on a small synthetic questionnaire whose questions span two response
#   tables: sqlite3's sums of the columns must equal ours (both tables read), and a sqlite3 that
#   gives another sum must fail the script.
# Run by CTest as BenchmarkFailureCheck: check-bench-failures.sh SOURCE_TREE BIN (the folder of the
# built qesbuild and read_benchmark).
set -u
root=$1
built=$2
bench="$root/tools/bench"
status=0

report() {
  echo "benchmark failures: $1"
  status=1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/morvane-bench-failures-XXXXXX")
trap 'rm -rf "$work"' EXIT

# ---- Drivers that fail. Every binary a script starts from BIN is /bin/false here.
mkdir "$work/false"
printf '#!/bin/sh\nfor a; do case $a in *.qes) : > "$a";; esac; done\nexit 0\n' > "$work/false/qesbuild"
chmod +x "$work/false/qesbuild"
drivers=$(sed -n 's/.*\$BIN\/\([A-Za-z_-]*\).*/\1/p' "$bench"/*_benchmark.sh | sort -u | grep -v '^qesbuild$')
for driver in $drivers pool_idle_benchmark clustering_benchmark; do
  ln -sf /bin/false "$work/false/$driver"
done
names=$(printf '%s\n' $drivers pool_idle_benchmark clustering_benchmark false | sort -u | paste -sd'|')
expect_failure() { # label, command...
  local label=$1 printout code
  shift
  printout=$("$@" 2>&1 </dev/null)
  code=$?
  if [ "$code" = 0 ]; then
    report "$label ended with status 0 though its driver failed"
  elif ! grep -qE "($names) failed" <<<"$printout"; then
    report "$label failed without naming its driver: $(tail -2 <<<"$printout" | tr '\n' ' ')"
  fi
}
for script in "$bench"/*_benchmark.sh; do
  name=$(basename "$script")
  if [ "$name" = tabulation_benchmark.sh ]; then
    expect_failure "$name" env BIN="$work/false" bash "$script" 2000
  else
    expect_failure "$name" bash "$script" "$work/false" 2000
  fi
done
expect_failure "pool_idle_benchmark.sh with POOL_IDLE=/bin/false" env POOL_IDLE=/bin/false sh "$bench/pool_idle_benchmark.sh"

# ---- The read benchmark's peer reads every response table, and its sums are checked.
if command -v sqlite3 >/dev/null 2>&1; then
  printout=$(BENCH_ROUNDS=1 sh "$bench/read_benchmark.sh" "$built" 2000 2>&1)
  code=$?
  [ "$code" = 0 ] || report "read_benchmark.sh failed on 2,000 interviews: $(tail -3 <<<"$printout" | tr '\n' ' ')"
  grep -q "sqlite3's sums of the 50 columns, read from 2 response tables, equal the sums of the codes ours read: yes" \
    <<<"$printout" || report "read_benchmark.sh does not say that sqlite3's sums of both response tables equal ours"
  # A sqlite3 whose sums are off by one on the second table's last column must fail the script.
  mkdir "$work/wrong"
  real=$(command -v sqlite3)
  printf '#!/bin/sh\ncase "$*" in *"sum("*) "%s" "$@" | awk '"'"'NR == 2 { $NF = $NF + 1 } { print }'"'"';; *) exec "%s" "$@";; esac\n' \
    "$real" "$real" > "$work/wrong/sqlite3"
  chmod +x "$work/wrong/sqlite3"
  printout=$(PATH="$work/wrong:$PATH" BENCH_ROUNDS=1 sh "$bench/read_benchmark.sh" "$built" 2000 2>&1)
  if [ $? = 0 ]; then
    report "read_benchmark.sh passed though sqlite3's sums differ from ours"
  elif ! grep -q "the outputs of sqlite3 differ from ours" <<<"$printout"; then
    report "read_benchmark.sh failed without saying that sqlite3's sums differ: $(tail -2 <<<"$printout" | tr '\n' ' ')"
  fi
else
  report "sqlite3 is not installed (make deps installs it)"
fi

if [ "$status" = 0 ]; then
  echo "benchmark failures: every script fails, naming it, when its driver fails; the read benchmark's peer is checked"
fi
exit "$status"
