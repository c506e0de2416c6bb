#!/bin/sh
# The lexical engine on the open answers of a synthetic survey (qesbuild synthetic --open: the
# phrases of qesbuild's opinions of the service, one in five with an order number), at 100,000
# and 1,000,000 interviews: the dictionary, corpus and cache files built from the answers (reading
# them from the questionnaire included), the repeated segments, and the lexical table of every form
# by the ten categories of Q8 with its test values. Beside them, on the answers already in
# memory, R's plain token count, the fastest form (the tokens of every answer taken by a regular
# expression of the word characters, digits and letters, by regmatches or by stringi, lowered,
# numbered by match against the forms met and counted by tabulate; in one process, and in as
# many processes of parallel's mclapply as ours has threads, a share of the answers each, their
# counts added by form), the fastest on one process and on all cores kept; beside it Python's
# collections.Counter over a regular expression (digits and the letters of Windows-1252,
# lowered; best of 3) and R's tm (a term-document matrix with the same tokens, summed by form;
# one run), all of which must give the same form frequencies. At 100,000 answers ours on all
# threads, ours on one and R's plain count alternate in 5 rounds, each a fresh process: each
# figure the median of the rounds (min..max), each goal judged on the median (of the rounds'
# ratios against R), "at its edge" when the spread crosses it; at 1,000,000, one run of ours (its
# own figures best of 3) beside Python. A peer that is not installed is named and skipped.
# Run after: cmake --preset release && cmake --build --preset release
set -e
. "$(dirname "$0")/bench-common.sh"
BIN=${1:-${BIN:-$(dirname "$0")/../../build-release/bin}}
bench_folder openanswers
GOAL=5

# Python's count: prints its best time of three, writes "form<TAB>frequency" lines.
python_count() {
    python3 - "$1" "$2" <<'PY'
import re, sqlite3, sys, time
from collections import Counter
db = sqlite3.connect(sys.argv[1])
code = db.execute("select Code from Question where Name = 'AVIS'").fetchone()[0]
texts = [t or "" for (t,) in db.execute(f'select "{code};1" from "VEL Reponse1" order by Cle1')]
letters = "".join(c for c in bytes(range(256)).decode("cp1252", errors="ignore") if c.isalpha())
word = re.compile("[0-9" + re.escape(letters) + "]+")
best = None
for _ in range(3):
    start = time.perf_counter()
    counts = Counter(w.lower() for t in texts for w in word.findall(t))
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
with open(sys.argv[2], "w", encoding="utf-8") as out:
    for form, n in counts.items():
        out.write(f"{form}\t{n}\n")
print(f"{best:.6f}")
PY
}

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
# Usage: Rscript tokens.R ANSWERS.txt WORKERS FORMS.tsv [forms|FORM...]: with "forms", every form
# timed twice and checked against the first, "form NAME SECONDS" each, then "one NAME" and "all
# NAME", the fastest on one process and on WORKERS cores; else one run of each FORM named, "NAME
# SECONDS". The forms' frequencies are written to FORMS.tsv.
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
# Shares counted apart, their frequencies added by form.
merged <- function(parts) {
    forms <- unique(unlist(lapply(parts, `[[`, "forms"), use.names = FALSE))
    counts <- numeric(length(forms))
    for (part in parts) {
        at <- match(part$forms, forms)
        counts[at] <- counts[at] + part$counts
    }
    list(forms = forms, counts = counts)
}
inWorkers <- function(tokenize) {
    # Taken now: a promise left to the first call would be evaluated with the loop's last value.
    force(tokenize)
    function(x) {
        shares <- split(x, cut(seq_along(x), workers, labels = FALSE))
        merged(parallel::mclapply(shares, function(share) count(tokenize(share)), mc.cores = workers))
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
if (args[4] == "forms") {
    times <- c()
    first <- NULL
    for (name in names(forms)) {
        run <- timed(forms[[name]])
        if (is.null(first)) first <- key(run$value)
        else if (key(run$value) != first) stop(paste("the form", name, "gives other frequencies"))
        times[name] <- min(run$seconds, timed(forms[[name]])$seconds)
        cat("form", name, times[[name]], "\n")
    }
    one <- times[!endsWith(names(times), paste0("_", workers, "w"))]
    cat("one", names(which.min(one)), "\n")
    cat("all", names(which.min(times)), "\n")
} else {
    for (name in names(forms)[names(forms) %in% args[-(1:3)]]) {
        run <- timed(forms[[name]])
        cat(name, run$seconds, "\n")
    }
}
write.table(data.frame(run$value$forms, as.integer(run$value$counts)), args[3], sep = "\t", quote = FALSE,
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
# figure SIDE NAME: the rounds' values, median (min..max); ratio_of: the rounds' ratios of R's
# count to a side's.
figure() { awk -v s="$1" -v k="$2" '$2 == s && $3 == k { print $4 }' "$WORK/rounds.txt" | median_spread; }
ratio_of() {
    awk -v s="$1" '$2 == "r" { x[$1] = $4 } $2 == s && $3 == "count" { y[$1] = $4 }
        END { for (r in x) if ((r in y) && y[r] > 0) printf "%.6f\n", x[r] / y[r] }' "$WORK/rounds.txt" | median_spread %.1f
}
for N in $(scaled 100000) $(scaled 1000000); do
    FILE="$WORK/synthetic-$N.qes"
    checked "$BIN/qesbuild" synthetic "$FILE" --interviews "$N" --questions 10 --seed 1 --open >/dev/null
    sync
    O=$(checked "$BIN/openanswers_benchmark" "$FILE" --forms "$WORK/ours-$N.tsv")
    THREADS=$(nproc 2>/dev/null | awk '{ print ($1 > 8 ? 8 : $1) }')
    if [ "$N" = "$(scaled 100000)" ]; then
        [ $HAVE_R = yes ] && answers "$FILE" "$WORK/answers.txt" &&
            LC_ALL=C.UTF-8 Rscript "$WORK/tokens.R" "$WORK/answers.txt" "$THREADS" "$WORK/r-count.tsv" forms > "$WORK/r-forms.txt"
        for i in $(seq $RUNS); do
            tagged "$i all" "$BIN/openanswers_benchmark" "$FILE" >> "$WORK/rounds.txt"
            tagged "$i one" env MORVANE_THREADS=1 "$BIN/openanswers_benchmark" "$FILE" >> "$WORK/rounds.txt"
            # shellcheck disable=SC2046
            [ $HAVE_R = yes ] && tagged "$i rform" env LC_ALL=C.UTF-8 Rscript "$WORK/tokens.R" "$WORK/answers.txt" "$THREADS" \
                "$WORK/r-count.tsv" $(awk '$1 == "one" || $1 == "all" { print $2 }' "$WORK/r-forms.txt" | sort -u) >> "$WORK/rounds.txt"
        done
        # R's count of a round: its fastest form on one process ("r-one") and on all cores ("r").
        if [ $HAVE_R = yes ]; then
            ONE_FORM=$(value "$(cat "$WORK/r-forms.txt")" one); ALL_FORM=$(value "$(cat "$WORK/r-forms.txt")" all)
            awk -v o="$ONE_FORM" -v a="$ALL_FORM" '$2 == "rform" && $3 == o { print $1, "r-one", "count", $4 }
                $2 == "rform" && $3 == a { print $1, "r", "count", $4 }' "$WORK/rounds.txt" > "$WORK/r-rounds.txt"
            cat "$WORK/r-rounds.txt" >> "$WORK/rounds.txt"
        fi
        COUNT1=$(figure one count); COUNT=$(figure all count)
        BUILD=$(figure all build); SEGMENTS=$(figure all segments); SPEC=$(figure all specificities)
        LOAD=$(figure all load)
        echo "$N open answers: seconds, the median of $RUNS rounds (min..max), each ours on all threads, on one, then R"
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
        if [ $HAVE_R = yes ]; then
            printf '  %-58s %s s\n' "R, plain token count, 1 process ($ONE_FORM)" "$(figure r-one count)"
            printf '  %-58s %s s\n' "R, plain token count, $THREADS cores ($ALL_FORM)" "$(figure r count)"
            awk '$2 == "r-one" { x[$1] = $4 } $2 == "one" && $3 == "count" { y[$1] = $4 }
                END { for (r in x) if ((r in y) && y[r] > 0) printf "%.6f\n", x[r] / y[r] }' "$WORK/rounds.txt" | median_spread %.1f > "$WORK/x1.txt"
            XA=$(ratio_of all)
            printf '  R / ours, 1 thread %s (goal >= %s: %s); %s threads %s (goal >= %s: %s); same form frequencies: %s\n' \
                "$(cat "$WORK/x1.txt")" "$GOAL" "$(goal_verdict "$(cat "$WORK/x1.txt")" "$GOAL")" "$THREADS" "$XA" "$GOAL" \
                "$(goal_verdict "$XA" "$GOAL")" "$(same "$WORK/ours-$N.tsv" "$WORK/r-count.tsv")"
            printf "  R's forms, best of 2:%s\n" "$(awk '$1 == "form" { printf " %s %.3f", $2, $3 }' "$WORK/r-forms.txt")"
        else
            echo "  $R_SKIPPED"
        fi
    fi
    if command -v python3 >/dev/null; then
        P=$(python_count "$FILE" "$WORK/python-$N.tsv")
        printf '  %-58s %8.3f s  (%sx ours on 1 thread), same form frequencies: %s\n' "beside: Python Counter over a regular expression" \
            "$P" "$(ratio "$P" "$(median_of "$COUNT1")")" "$(same "$WORK/ours-$N.tsv" "$WORK/python-$N.tsv")"
    else
        echo "  python3 not installed: skipped"
    fi
    if [ "$N" = "$(scaled 100000)" ] && [ $HAVE_R = yes ]; then
        if Rscript -e 'library(tm); library(slam)' >/dev/null 2>&1; then
            T=$(r_count "$WORK/answers.txt" "$WORK/r-$N.tsv")
            printf '  %-58s %8.3f s  (%sx ours on 1 thread), same form frequencies: %s\n' "beside: R tm term-document matrix, summed by form" \
                "$T" "$(ratio "$T" "$(median_of "$COUNT1")")" "$(same "$WORK/ours-$N.tsv" "$WORK/r-$N.tsv")"
        else
            echo "  beside: R's tm or slam not installed (Debian r-cran-tm, r-cran-slam): skipped"
        fi
    fi
    printf '  peak memory %s MB\n' "$(value "$O" peak)"
done
