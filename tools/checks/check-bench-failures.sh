#!/usr/bin/env bash
# Fails when a benchmark script of tools/bench/ can pass over a failure or a peer's wrong output.
# - Every script, its drivers replaced by /bin/false (the binaries' folder BIN given to the
#   script, qesbuild a stand-in that makes empty questionnaires), must end with a failure that
#   names the driver; so must the pool's script with POOL_IDLE=/bin/false.
# - The read benchmark on a small synthetic questionnaire whose questions span two response
#   tables: sqlite3's sums of the columns must equal ours (both tables read), and a sqlite3 that
#   gives another sum must fail the script.
# - The shared helpers: agree must fail on a peer's value beyond the tolerance, a name missing or
#   added, a value that is not a number on one side; peer_line must take the peer of the least
#   median as the headline, whatever its place, with the median of the rounds' own ratios.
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

# ---- The helpers every script judges its peers with (tools/bench/bench-common.sh).
common="$bench/bench-common.sh"
# in_common COMMANDS: COMMANDS run by sh after the helpers are read, in the work folder.
# (A helper's failure ends its shell by a signal, which the shell waiting for it would report.)
in_common() { (cd "$work" && sh -c ". '$common'; $1" 2>&1 </dev/null) 2>/dev/null; }
printf 'a 1\nb 2.5\nc 0\n' > "$work/ours.txt"
printf 'c 0\nb 2.5000000000001\na 1\n' > "$work/close.txt"
printf 'a 1\nb 2.5001\nc 0\n' > "$work/off.txt"
printf 'a 1\nb 2.5\n' > "$work/short.txt"
printf 'a 1\nb 2.5\nc 0\nd 4\n' > "$work/long.txt"
printf 'a 1\nb nan\nc 0\n' > "$work/nan.txt"
in_common 'agree peer 1e-9 ours.txt close.txt' >/dev/null || report "agree refused a peer within the tolerance"
for wrong in off short long nan; do
  printout=$(in_common "agree peer 1e-9 ours.txt $wrong.txt; echo passed")
  grep -q "the outputs of peer differ from ours" <<<"$printout" && ! grep -q passed <<<"$printout" ||
    report "agree passed a peer whose outputs ($wrong.txt) differ from ours: $printout"
done
# Two peers over three rounds: the faster by its median is the headline, whichever is named first;
# its ratio is the median of the rounds' own ratios (3, 4, 4), and the goal met in every round is
# "met".
printf '1 ours 1\n1 slow 9\n1 fast 3\n2 ours 2\n2 slow 9\n2 fast 8\n3 ours 1\n3 slow 9\n3 fast 4\n' > "$work/rounds.txt"
printout=$(in_common 'peer_line rounds.txt "a line" ours 2 "slow=the slow form" "fast=the fast form"')
grep -q '^a line .* 4\.000  4\.0 (3\.0\.\.4\.0)  *>= 2: met (the fast form)$' <<<"$printout" &&
  grep -q 'beside it, the slow form 9\.000 (9\.000\.\.9\.000), peer/ours 9\.0 (4\.5\.\.9\.0)' <<<"$printout" ||
  report "peer_line did not take the fastest peer as the headline: $printout"
printout=$(in_common 'peer_line rounds.txt "a line" ours 3.5 "slow=the slow form" "fast=the fast form"')
grep -q '>= 3.5: at its edge (the fast form)' <<<"$printout" || report "peer_line's verdict is not at its edge: $printout"

if [ "$status" = 0 ]; then
  echo "benchmark failures: every script fails, naming it, when its driver fails; the read benchmark's peer is checked;"
  echo "the helpers refuse a peer's differing outputs and take the fastest peer as the headline"
fi
exit "$status"
