#!/usr/bin/env bash
# The specific segments and the characteristic answers of the open answers of a synthetic survey
# of 200,000 interviews (qesbuild synthetic --open, AVIS explained by Q1), beside the repeated
# segments' search on the same answers, all in this run: the search computed and written, as the
# segment window reads them again, then the recalculation in the window of the specific segments
# (the segments read from their cache) and in the window of the characteristic answers, long and
# short. Goal: each window's recalculation within the search's time. Best of three runs each; the
# machine's load is printed beside them: the figures of a loaded machine are slower.
# Run after: cmake --preset release && cmake --build --preset release
# Usage: lexical_recalculation_benchmark.sh [BIN [INTERVIEWS]]
# Started with sh, it runs itself again with bash.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
set -euo pipefail
BIN=${1:-$(dirname "$0")/../../build-release/bin}
N=${2:-200000}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/morvane-lexical-recalculation-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
"$BIN/qesbuild" synthetic "$WORK/big.qes" --interviews "$N" --questions 10 --seed 5 --open >/dev/null
LOAD_BEFORE=$(cut -d' ' -f1 /proc/loadavg)

# Qt's notes on the offscreen display go to a file, shown only when the benchmark fails.
OUT=$(QT_QPA_PLATFORM=offscreen "$BIN/lexical_recalculation_benchmark" "$WORK/big.qes" 2>"$WORK/errors") ||
    { cat "$WORK/errors" >&2; exit 1; }
value() { awk -v k="$1" '$1 == k { print $2 }' <<<"$OUT"; }
within() { [ "$(echo "$1 <= $2" | bc -l)" = 1 ] && echo met || echo missed; }
SEARCH=$(value search)

printf '%s interviews, %s tokens, %s forms, %s segments, %s categories; load average %s before, %s after\n' \
    "$(value answers)" "$(value tokens)" "$(value forms)" "$(value segments)" "$(value categories)" \
    "$LOAD_BEFORE" "$(cut -d' ' -f1 /proc/loadavg)"
printf '  %-56s %8.3f s\n' "repeated segments searched and written" "$SEARCH"
for STEP in "specific:specific segments, recalculated" \
            "long:characteristic answers, long, recalculated" \
            "short:characteristic answers, short, recalculated"; do
    T=$(value "${STEP%%:*}")
    printf '  %-56s %8.3f s   within the search'"'"'s time: %s\n' "${STEP#*:}" "$T" "$(within "$T" "$SEARCH")"
done
printf '  peak memory %s MB\n' "$(value peak)"
