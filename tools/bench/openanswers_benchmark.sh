#!/bin/sh
# The lexical engine on the open answers of a synthetic survey (qesbuild synthetic --open: the
# phrases of qesbuild's opinions of the service, one in five with an order number), at 100,000
# and 1,000,000 interviews: the dictionary, corpus and cache files built from the answers (reading
# them from the questionnaire included), the repeated segments, and the lexical table of every form
# by the ten categories of Q8 with its test values. Beside them, on the answers already in
# memory, the peers' plain token count, every form measured in every round:
# - R: the tokens of every answer taken by a regular expression of the word characters, digits
#   and letters, by regmatches or by stringi, lowered, numbered by match against the forms met and
#   counted by tabulate; in one process, and in as many processes of parallel's mclapply as ours
#   has threads, each counting one of as many contiguous shares of the answers made once before
#   the timing (one share a process, given at once), their counts added by form with rowsum;
# - Python: collections.Counter over a regular expression (digits and the letters of
#   Windows-1252, lowered), in one process and in as many processes of a fork pool, a contiguous
#   share each, their Counters added;
# each the best of 2 in its process. Beside them, R's tm (a term-document matrix with the same
# tokens, summed by form; one run). Every peer must give our form frequencies, or the script fails.
# At 100,000 answers ours on all threads, ours on one and the peers alternate in RUNS rounds (5
# by default), each a fresh process: each figure the median of the rounds (min..max); the
# headline of the count's lines is the fastest peer by its median (on one process for the line on
# one thread), each goal judged on the rounds' ratios against it, "at its edge" when the spread
# crosses it; at 1,000,000, one run of ours (its own figures best of 3) beside Python. A peer that
# is not installed is named and skipped.
# Run after: cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
bench_folder openanswers
GOAL=5

# Python's count (collections.Counter over a regular expression of digits and the letters of
# Windows-1252, lowered), in one process and in WORKERS processes of a fork pool, each a
# contiguous share of the answers made once before the timing, their Counters added: "counter
# SECONDS" and "counter-w SECONDS", each the best of 2; the frequencies ("form<TAB>frequency") of
# the first written to OUT, the second's checked equal.
cat > "$WORK/counter.py" <<'PY'
import multiprocessing, re, sqlite3, sys, time
from collections import Counter
database, out, workers = sys.argv[1], sys.argv[2], int(sys.argv[3])
db = sqlite3.connect(database)
code = db.execute("select Code from Question where Name = 'AVIS'").fetchone()[0]
texts = [t or "" for (t,) in db.execute(f'select "{code};1" from "VEL Reponse1" order by Cle1')]
letters = "".join(c for c in bytes(range(256)).decode("cp1252", errors="ignore") if c.isalpha())
word = re.compile("[0-9" + re.escape(letters) + "]+")
bounds = [len(texts) * k // workers for k in range(workers + 1)]
def count(share):
    return Counter(w.lower() for t in texts[bounds[share]:bounds[share + 1]] for w in word.findall(t))
def whole():
    return Counter(w.lower() for t in texts for w in word.findall(t))
pool = multiprocessing.get_context("fork").Pool(workers)
def spread():
    total = Counter()
    for part in pool.map(count, range(workers), chunksize=1):
        total.update(part)
    return total
results = {}
for name, job in (("counter-w", spread), ("counter", whole)):
    best = None
    for _ in range(2):
        start = time.perf_counter()
        results[name] = job()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    print(name, f"{best:.6f}")
pool.terminate()
if results["counter"] != results["counter-w"]:
    sys.exit("the count in processes differs from the count in one process")
with open(out, "w", encoding="utf-8") as written:
    for form, n in results["counter"].items():
        written.write(f"{form}\t{n}\n")
PY

# R's tm: prints its time, writes "form<TAB>frequency" lines.
r_count() {
    LC_ALL=C.UTF-8 Rscript - "$1" "$2" <<'R'
suppressMessages({ library(tm); library(slam) })
args <- commandArgs(trailingOnly = TRUE)
texts <- readLines(args[1], encoding = "UTF-8")
tokens <- function(x) { x <- as.character(x); regmatches(x, gregexpr("[0-9\\p{L}]+", x, perl = TRUE))[[1]] }
start <- proc.time()[["elapsed"]]
tdm <- TermDocumentMatrix(VCorpus(VectorSource(texts)),
                          control = list(tokenize = tokens, tolower = TRUE, wordLengths = c(1, Inf)))
counts <- row_sums(tdm)
elapsed <- proc.time()[["elapsed"]] - start
write.table(data.frame(names(counts), as.integer(counts)), args[2], sep = "\t", quote = FALSE,
            row.names = FALSE, col.names = FALSE, fileEncoding = "UTF-8")
cat(sprintf("%.6f\n", elapsed))
R
}

# The answers of a questionnaire's AVIS, one a line, for R.
answers() {
    sqlite3 "$1" "select coalesce(\"$(sqlite3 "$1" "select Code from Question where Name = 'AVIS'");1\", '') from \"VEL Reponse1\" order by Cle1" > "$2"
}
cat > "$WORK/tokens.R" <<'R'
# Usage: Rscript tokens.R ANSWERS.txt WORKERS FORMS.tsv: every form, each the best of 2 runs in this
# process, "NAME SECONDS"; every form checked to give the frequencies of the first, which are
# written to FORMS.tsv.
args <- commandArgs(trailingOnly = TRUE)
texts <- readLines(args[1], encoding = "UTF-8")
workers <- as.integer(args[2])
haveStringi <- requireNamespace("stringi", quietly = TRUE)
word <- "[0-9\\p{L}]+"
byRegmatches <- function(x) tolower(unlist(regmatches(x, gregexpr(word, x, perl = TRUE)), use.names = FALSE))
byStringi <- function(x) stringi::stri_trans_tolower(unlist(stringi::stri_extract_all_regex(x, word, omit_no_match = TRUE), use.names = FALSE))
# The forms of a share of the answers and their frequencies.
count <- function(tokens) {
    forms <- unique(tokens)
    list(forms = forms, counts = tabulate(match(tokens, forms), length(forms)))
}
# WORKERS contiguous shares of the answers, made once before the timings as a session keeps its
# data: each process of mclapply (one share each, given at once) counts its share, which it sees
# through the fork, and hands back its forms and frequencies; rowsum adds them by form.
shares <- split(texts, cut(seq_along(texts), workers, labels = FALSE))
inWorkers <- function(tokenize) {
    # Taken now: a promise left to the first call would be evaluated with the loop's last value.
    force(tokenize)
    function(x) {
        parts <- parallel::mclapply(seq_along(shares), function(k) count(tokenize(shares[[k]])),
                                    mc.cores = workers, mc.preschedule = TRUE)
        total <- rowsum(unlist(lapply(parts, `[[`, "counts"), use.names = FALSE),
                        unlist(lapply(parts, `[[`, "forms"), use.names = FALSE), reorder = FALSE)
        list(forms = rownames(total), counts = total[, 1])
    }
}
single <- list(regmatches = function(x) count(byRegmatches(x)))
if (haveStringi) single$stringi <- function(x) count(byStringi(x))
# The forms in workers first: a worker's collections touch every page of the heap it shares with
# the process, which the one-process forms' millions of strings would have grown.
forms <- list()
for (name in names(single)) forms[[paste0(name, "_", workers, "w")]] <- inWorkers(if (name == "stringi") byStringi else byRegmatches)
forms <- c(forms, single)
timed <- function(f) {
    invisible(gc())
    start <- proc.time()[["elapsed"]]
    value <- f(texts)
    list(seconds = proc.time()[["elapsed"]] - start, value = value)
}
key <- function(r) paste(sort(paste(r$forms, r$counts)), collapse = "\n")
first <- NULL
for (name in names(forms)) {
    run <- timed(forms[[name]])
    if (is.null(first)) { first <- key(run$value); kept <- run$value }
    else if (key(run$value) != first) stop(paste("the form", name, "gives other frequencies"))
    cat(name, min(run$seconds, timed(forms[[name]])$seconds), "\n")
}
write.table(data.frame(kept$forms, as.integer(kept$counts)), args[3], sep = "\t", quote = FALSE,
            row.names = FALSE, col.names = FALSE, fileEncoding = "UTF-8")
R

# "yes" when two "form<TAB>frequency" files hold the same pairs; else the script fails.
same() {
    [ "$(sort "$1" | md5sum)" = "$(sort "$2" | md5sum)" ] && { echo yes; return 0; }
    fail "the form frequencies of $(basename "$2") differ from ours ($(basename "$1"))"
}

HAVE_R=no
if ! command -v Rscript >/dev/null 2>&1; then
    R_SKIPPED="R is not installed (Rscript): its token count and tm skipped"
elif ! command -v sqlite3 >/dev/null 2>&1; then
    R_SKIPPED="sqlite3 not installed (it hands the answers to R): R's token count and tm skipped"
else
    HAVE_R=yes
fi
# figure SIDE NAME: the rounds' values, median (min..max).
figure() { awk -v s="$1" -v k="$2" '$2 == s && $3 == k { print $4 }' "$WORK/rounds.txt" | median_spread; }
PYTHON_COUNT=yes
command -v python3 >/dev/null 2>&1 || { PYTHON_COUNT=no; echo "python3 is not installed: its count skipped" >&2; }
THREADS=${MORVANE_THREADS:-$(nproc 2>/dev/null | awk '{ print ($1 > 8 ? 8 : $1) }')}
for N in $(scaled 100000) $(scaled 1000000); do
    FILE="$WORK/synthetic-$N.qes"
    checked "$BIN/qesbuild" synthetic "$FILE" --interviews "$N" --questions 10 --seed 1 --open >/dev/null
    sync
    O=$(checked "$BIN/openanswers_benchmark" "$FILE" --forms "$WORK/ours-$N.tsv")
    if [ "$N" = "$(scaled 100000)" ]; then
        [ $HAVE_R = yes ] && answers "$FILE" "$WORK/answers.txt"
        # Rounds: ours on all threads, on one, then every form of R's count and of Python's, each
        # peer a fresh process: "round side name value" lines, the peers' "round count:FORM value".
        for i in $(seq $RUNS); do
            tagged "$i all" "$BIN/openanswers_benchmark" "$FILE" >> "$WORK/rounds.txt"
            tagged "$i one" env MORVANE_THREADS=1 "$BIN/openanswers_benchmark" "$FILE" >> "$WORK/rounds.txt"
            [ $HAVE_R = yes ] && tagged "$i" env LC_ALL=C.UTF-8 Rscript "$WORK/tokens.R" "$WORK/answers.txt" "$THREADS" \
                "$WORK/r-count.tsv" | awk '{ print $1, "peer", "r:" $2, $3 }' >> "$WORK/rounds.txt"
            [ $PYTHON_COUNT = yes ] && tagged "$i" python3 "$WORK/counter.py" "$FILE" "$WORK/python-$N.tsv" "$THREADS" |
                awk '{ print $1, "peer", "python:" $2, $3 }' >> "$WORK/rounds.txt"
        done
        # The figures of ours and the peers' counts as "round name value" lines, for peer_line.
        awk '$2 == "peer" { print $1, $3, $4 } $2 == "one" && $3 == "count" { print $1, "one:count", $4 }
             $2 == "all" && $3 == "count" { print $1, "all:count", $4 }' "$WORK/rounds.txt" > "$WORK/counts.txt"
        COUNT1=$(figure one count); COUNT=$(figure all count)
        BUILD=$(figure all build); SEGMENTS=$(figure all segments); SPEC=$(figure all specificities)
        LOAD=$(figure all load)
        echo "$N open answers: seconds, the median of $RUNS rounds (min..max), each ours on all threads, on one, then the peers"
    else
        COUNT1=$(seconds "$(value "$(checked env MORVANE_THREADS=1 "$BIN/openanswers_benchmark" "$FILE")" count)")
        COUNT=$(seconds "$(value "$O" count)") BUILD=$(seconds "$(value "$O" build)")
        SEGMENTS=$(seconds "$(value "$O" segments)") SPEC=$(seconds "$(value "$O" specificities)")
        LOAD=$(seconds "$(value "$O" load)")
        echo "$N open answers: seconds, one run of ours (each figure the best of 3 in its process)"
    fi
    printf '%s open answers (%s tokens, %s forms, %s segments), load average %s\n' "$(value "$O" answers)" \
        "$(value "$O" tokens)" "$(value "$O" forms)" "$(value "$O" segmentcount)" "$(load_average)"
    printf '  %-58s %s s\n' "the answers in memory cut into forms and counted, 1 thread" "$COUNT1"
    printf '  %-58s %s s\n' "the same on $THREADS threads" "$COUNT"
    printf '  %-58s %s s\n' "dictionary, corpus and cache files from the questionnaire" "$BUILD"
    printf '  %-58s %s s\n' "the same read back from the cache files" "$LOAD"
    printf '  %-58s %s s\n' "repeated segments computed and written" "$SEGMENTS"
    printf '  %-58s %s s\n' "lexical table of $(value "$O" forms) forms x $(value "$O" categories) categories and test values" "$SPEC"
    if [ "$N" = "$(scaled 100000)" ]; then
        printf '  goals: dictionary <= 0.5 s %s, segments <= 2 s %s, test values of 1,000 forms or more <= 0.1 s %s\n' \
            "$(goal_verdict "$BUILD" 0.5 le)" "$(goal_verdict "$SEGMENTS" 2 le)" "$(goal_verdict "$SPEC" 0.1 le)"
        [ $HAVE_R = yes ] || echo "  $R_SKIPPED"
        # The count's lines: the fastest peer of either language, every form measured in every round.
        ONE_PEERS="r:regmatches=R regmatches, one process|r:stringi=R stringi, one process|python:counter=Python Counter, one process"
        ALL_PEERS="r:regmatches_${THREADS}w=R regmatches in $THREADS processes|r:stringi_${THREADS}w=R stringi in $THREADS processes"
        ALL_PEERS="$ALL_PEERS|python:counter-w=Python Counter in $THREADS processes|$ONE_PEERS"
        PEER_LINE_WIDTH=50 peer_header
        (IFS='|'; PEER_LINE_WIDTH=50 peer_line "$WORK/counts.txt" "  forms cut and counted, 1 thread" one:count "$GOAL" $ONE_PEERS)
        (IFS='|'; PEER_LINE_WIDTH=50 peer_line "$WORK/counts.txt" "  the same, $THREADS threads" all:count "$GOAL" $ALL_PEERS)
        printf '  the same form frequencies as ours:'
        [ $HAVE_R = yes ] && printf " R's every form %s;" "$(same "$WORK/ours-$N.tsv" "$WORK/r-count.tsv")"
        [ $PYTHON_COUNT = yes ] && printf " Python's (in one process and in %s) %s" "$THREADS" "$(same "$WORK/ours-$N.tsv" "$WORK/python-$N.tsv")"
        printf '\n'
    elif [ $PYTHON_COUNT = yes ]; then
        P=$(checked python3 "$WORK/counter.py" "$FILE" "$WORK/python-$N.tsv" "$THREADS" | awk '$1 == "counter" { print $2 }')
        printf '  %-58s %8.3f s  (%sx ours on 1 thread), same form frequencies: %s\n' "beside: Python Counter, one process, best of 2" \
            "$P" "$(ratio "$P" "$COUNT1")" "$(same "$WORK/ours-$N.tsv" "$WORK/python-$N.tsv")"
    fi
    if [ "$N" = "$(scaled 100000)" ] && [ $HAVE_R = yes ]; then
        if Rscript -e 'library(tm); library(slam)' >/dev/null 2>&1; then
            T=$(checked r_count "$WORK/answers.txt" "$WORK/r-$N.tsv")
            printf '  %-58s %8.3f s  (%sx ours on 1 thread), same form frequencies: %s\n' "beside: R tm term-document matrix, summed by form" \
                "$T" "$(ratio "$T" "$(median_of "$COUNT1")")" "$(same "$WORK/ours-$N.tsv" "$WORK/r-$N.tsv")"
        else
            echo "  beside: R's tm or slam not installed (Debian r-cran-tm, r-cran-slam): skipped"
        fi
    fi
    printf '  peak memory %s MB\n' "$(value "$O" peak)"
done
