#!/bin/bash
# The long lists of the open-answer windows, listed, then sorted by each column as a click on its
# heading sorts them: the concordance of "service" in the open answers AVIS of a synthetic survey
# of 200,000 interviews (qesbuild synthetic --open, seed 5: 140,988 lines), and the dictionary of
# a survey of as many answers of five words each drawn from 36,000 (forms.csv, written below:
# their stems "mot", "été", "forme", "réponse", "cœur" and "avis" with a number, the first words
# more frequent, so that many forms share a count). Beside them, qesrun making the same
# dictionary (type dictionnaire, the window's minimum frequency 1 and stop words left out, sorted
# by frequency) and, as qesrun makes no concordance, listing the same answers (type reponses).
# Each window's opening (document, list filled, sized and shown) is timed apart from its closing.
# Goal: each opening and each sort within a second. RUNS rounds (5 by default), each qesrun's two runs then the
# windows' driver (its figures the best of three in its process), the caches written beforehand
# on both sides: each figure the median of the rounds (min..max), its goal "at its edge" when
# their spread crosses it. The machine's load is printed: the figures of a loaded
# machine are slower.
# Run after: cmake --preset release && cmake --build --preset release
# Usage: list_sort_benchmark.sh [BIN [INTERVIEWS]]
set -euo pipefail
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
N=${2:-$(scaled 200000)}
for TOOL in qesbuild list_sort_benchmark; do
    [ -x "$BIN/$TOOL" ] || { echo "$BIN/$TOOL is not built: build the release preset first" >&2; exit 1; }
done
# The stop-word library the first dictionary makes goes to this run's folder, not the user's.
bench_folder list-sort
checked "$BIN/qesbuild" synthetic "$WORK/s.qes" --interviews "$N" --questions 10 --seed 5 --open >/dev/null
# The same draws on every machine: a Park-Miller generator, exact in awk's doubles.
awk -v n="$N" 'BEGIN {
    split("mot été forme réponse cœur avis", stem, " ")
    seed = 5
    print "Cle1,1;1"
    for (i = 1; i <= n; ++i) {
        answer = ""
        for (w = 0; w < 5; ++w) {
            seed = (seed * 16807) % 2147483647
            u = seed / 2147483647
            k = int(36000 * u * u)
            answer = answer (w ? " " : "") stem[k % 6 + 1] k
        }
        printf "%d,\"%s\"\n", i, answer
    }
}' > "$WORK/forms.csv"
printf 'questionnaire "Formes" language=fr\nlanguage 1036 fr "Français"\nquestion 1 AVIS open\n  caption fr "Avis"\nrecords "forms.csv"\n' \
    > "$WORK/forms.txt"
checked "$BIN/qesbuild" "$WORK/forms.txt" "$WORK/f.qes" >/dev/null
printf 'type dictionnaire\nlignes AVIS\nfrequence-minimum 1\nmots-outils 0\ntri frequence\n' > "$WORK/dictionary.req"
printf 'type reponses\nlignes AVIS\n' > "$WORK/answers.req"

# qesrun on a survey and a request; the table goes to $WORK/REQUEST.tsv.
qesrun_run() { checked "$BIN/qesrun" "$WORK/$1" "$WORK/$2.req" > "$WORK/$2.tsv"; }
HAVE_QESRUN=no
if [ -x "$BIN/qesrun" ]; then
    HAVE_QESRUN=yes
    # The first run writes the lexical caches, which the windows read too.
    checked "$BIN/qesrun" "$WORK/f.qes" "$WORK/dictionary.req" > /dev/null
else
    echo "qesrun is not built in $BIN: its times are left out"
fi
LOAD_BEFORE=$(load_average)

windows() { offscreen "$BIN/list_sort_benchmark" "$WORK/f.qes" "$WORK/s.qes" service; }
round() {
    if [ $HAVE_QESRUN = yes ]; then
        echo "qesrun_dictionary $(elapsed qesrun_run f.qes dictionary)"
        echo "qesrun_answers $(elapsed qesrun_run s.qes answers)"
    fi
    windows
}
runs_of "$RUNS" round > "$WORK/rounds.txt"
OUT=$(medians "$WORK/rounds.txt")
QESRUN_DICTIONARY=$(value "$OUT" qesrun_dictionary)
QESRUN_ANSWERS=$(value "$OUT" qesrun_answers)
QESRUN_ROWS=$(grep -c . "$WORK/dictionary.tsv" || true)
beside() { [ -n "$1" ] && printf '   %s %8.3f s' "$2" "$1"; printf '\n'; }
# printf pads by bytes: a label gets one more place for each byte its accented letters add.
width() { echo $((42 + $(printf '%s' "$1" | wc -c) - $(printf '%s' "$1" | LC_ALL=C.UTF-8 wc -m))); }
timed() {
    printf '  %-*s %8.3f s   within a second: %-6s' "$(width "$1")" "$1" "$(value "$OUT" "$2")" \
        "$(goal_verdict "$(spread_of "$WORK/rounds.txt" "$2")" 1 le)"
    beside "$3" "$4"
    printf '    %s\n' "$(spread_of "$WORK/rounds.txt" "$2")"
}
closed() { printf '  %-*s %8.3f s\n' "$(width "$1")" "$1" "$(value "$OUT" "$2")"; }

printf '%s interviews in each survey, load average %s before, %s after; seconds, the median of %s rounds (min..max)\n' \
    "$N" "$LOAD_BEFORE" "$(load_average)" "$RUNS"
printf 'Dictionary of forms.csv: %s forms listed' "$(value "$OUT" forms)"
[ -n "$QESRUN_DICTIONARY" ] && printf ' (qesrun printed %s lines)' "$QESRUN_ROWS"
printf '\n'
timed "window opened from the caches" dictionary_open "$QESRUN_DICTIONARY" "qesrun dictionnaire"
closed "window closed" dictionary_close
timed "sorted by \"Effectif\" (heading clicked)" dictionary_sort_frequency "$QESRUN_DICTIONARY" "qesrun dictionnaire"
timed "sorted by \"Libellé\"" dictionary_sort_text "$QESRUN_DICTIONARY" "qesrun dictionnaire"
printf 'Concordance of "%s": %s lines (qesrun makes no concordance: beside it, its listing of the answers)\n' \
    "$(value "$OUT" form)" "$(value "$OUT" lines)"
timed "window opened" concordance_open "$QESRUN_ANSWERS" "qesrun reponses"
closed "window closed" concordance_close
timed "sorted by the left context" concordance_sort_left "$QESRUN_ANSWERS" "qesrun reponses"
timed "sorted by the right context" concordance_sort_right "$QESRUN_ANSWERS" "qesrun reponses"
timed "sorted by the interview" concordance_sort_interview "$QESRUN_ANSWERS" "qesrun reponses"
printf '  peak memory %s MB\n' "$(value "$OUT" peak)"
