# The tables of tabulation_benchmark.sh in R: weighted frequencies of every question (counts and
# percentages), the weighted cross table of Q1 by Q2 and of Q1 by every other question (counts, row
# and column percentages, chi-square).
# Forms on one thread: rowsum (on a combined key for the crosses), tapply, xtabs, data.table's
# grouping on one thread. Forms on WORKERS cores, as many as ours has threads: rowsum in WORKERS
# processes of parallel's mclapply, one question (or pair) each, and data.table's grouping on
# WORKERS threads. table and tabulate count without weights: they cannot make these tables. The
# chi-square by its formula, sum(observed^2 / expected) - total, as chisq.test computes it.
# Usage:
#   Rscript tables.R DATA.csv forms WORKERS [CELLS]
#       every form of every task timed twice (its first run also loads what it needs), every form
#       checked to give the counts of the first; prints "task_form seconds" lines, the fastest form
#       of each task on one thread ("task_one_form NAME") and of all ("task_form NAME"), the check
#       values and whether data.table is installed; with CELLS, writes there every cell of the
#       first form's tables and every cross's chi-square, as ours names them
#   Rscript tables.R DATA.csv measure WORKERS TASK:FORM...
#       each task in the form named, the best of two runs: "TASK FORM seconds" lines
args <- commandArgs(trailingOnly = TRUE)
mode <- args[2]
workers <- as.integer(args[3])
haveDataTable <- requireNamespace("data.table", quietly = TRUE)
d <- if (haveDataTable) as.data.frame(data.table::fread(args[1])) else read.csv(args[1])
questions <- grep("^Q", names(d), value = TRUE)
w <- d$POIDS
dt <- if (haveDataTable) data.table::as.data.table(d) else NULL
workersForm <- function(name) paste0(name, "_", workers, "w")
threadsForm <- function(name) paste0(name, "_", workers, "th")
onThreads <- function(n, f) function(...) {
    old <- data.table::getDTthreads()
    data.table::setDTthreads(n)
    on.exit(data.table::setDTthreads(old))
    f(...)
}
# The job's items (questions or pairs) each made in a process of its own, WORKERS at a time.
inWorkers <- function(items, f) parallel::mclapply(items, f, mc.cores = workers)
inOrder <- function(items, f) lapply(items, f)

# ---- Counts, as a vector named by code, or a matrix of row codes by column codes.
byCode <- function(values, codes) {
    keep <- !is.na(codes)
    v <- values[keep]
    names(v) <- codes[keep]
    v[order(as.integer(names(v)))]
}
rowsumFrequency <- function(q) { s <- suppressWarnings(rowsum(w, d[[q]])); byCode(s[, 1], as.integer(rownames(s))) }
frequencyForms <- list(
    rowsum = rowsumFrequency,
    tapply = function(q) { s <- tapply(w, d[[q]], sum); byCode(as.vector(s), as.integer(names(s))) },
    xtabs = function(q) { s <- xtabs(w ~ d[[q]]); byCode(as.vector(s), as.integer(names(s))) }
)
if (haveDataTable) {
    dtFrequency <- function(q) {
        s <- dt[, list(s = sum(POIDS)), keyby = q]
        byCode(s$s, s[[q]])
    }
    frequencyForms$data.table <- onThreads(1L, dtFrequency)
    frequencyForms[[threadsForm("data.table")]] <- onThreads(workers, dtFrequency)
}
frequencyForms[[workersForm("rowsum")]] <- rowsumFrequency
# The table as ours makes it: the counts of the modalities answered, of the interviews not asked
# (the total weight less theirs) and of all; their percentages of all.
total <- sum(w)
frequency <- function(counts) {
    lines <- c(counts, total - sum(counts), total)
    cbind(lines, 100 * lines / total)
}

asMatrix <- function(rows, columns, values) {
    keep <- !is.na(rows) & !is.na(columns)
    rowCodes <- sort(unique(rows[keep]))
    columnCodes <- sort(unique(columns[keep]))
    m <- matrix(0, length(rowCodes), length(columnCodes), dimnames = list(rowCodes, columnCodes))
    m[cbind(match(rows[keep], rowCodes), match(columns[keep], columnCodes))] <- values[keep]
    m
}
rowsumCross <- function(x, y) {
    s <- suppressWarnings(rowsum(w, x * 1000L + y))
    key <- as.integer(rownames(s))
    asMatrix(key %/% 1000L, key %% 1000L, s[, 1])
}
crossForms <- list(
    rowsum = rowsumCross,
    tapply = function(x, y) { m <- tapply(w, list(x, y), sum); m[is.na(m)] <- 0; m },
    xtabs = function(x, y) { m <- xtabs(w ~ x + y); m <- unclass(m); attr(m, "call") <- NULL; m }
)
if (haveDataTable) {
    dtCross <- function(x, y) {
        s <- dt[, list(s = sum(POIDS)), keyby = c(x, y)]
        asMatrix(s[[x]], s[[y]], s$s)
    }
    crossForms$data.table <- onThreads(1L, dtCross)
    crossForms[[threadsForm("data.table")]] <- onThreads(workers, dtCross)
}
crossForms[[workersForm("rowsum")]] <- rowsumCross
# data.table groups by column name, the others take the columns.
crossCounts <- function(form, name, x, y) if (startsWith(name, "data.table")) form(x, y) else form(d[[x]], d[[y]])
# The chi-square of a table by its formula: chisq.test's statistic without its checks.
chiSquare <- function(counts) {
    total <- sum(counts)
    sum(counts^2 / (outer(rowSums(counts), colSums(counts)) / total)) - total
}
# The table as ours makes it, its Total column and line included: counts, row and column
# percentages; and its chi-square.
cross <- function(counts) {
    counts <- as.matrix(counts)
    table <- rbind(cbind(counts, rowSums(counts)), c(colSums(counts), sum(counts)))
    list(counts = table, row = 100 * table / table[, ncol(table)], column = 100 * t(t(table) / table[nrow(table), ]),
         chi2 = chiSquare(counts))
}
# The forms in WORKERS processes spread the job's items; the others make them in order.
spread <- function(name) if (endsWith(name, paste0("_", workers, "w"))) inWorkers else inOrder
oneThread <- function(name) !endsWith(name, paste0("_", workers, "w")) && !endsWith(name, paste0("_", workers, "th"))

tasks <- list(
    frequencies = list(forms = frequencyForms,
                       job = function(form, name) spread(name)(questions, function(q) frequency(form(q)))),
    cross = list(forms = crossForms,
                 job = function(form, name) list(cross(crossCounts(form, name, "Q1", "Q2")))),
    crosses = list(forms = crossForms,
                   job = function(form, name) spread(name)(questions[-1], function(q) cross(crossCounts(form, name, "Q1", q))))
)
# One cross table is one item: it is not spread over processes.
tasks$cross$forms[[workersForm("rowsum")]] <- NULL

now <- function() proc.time()[["elapsed"]]
timed <- function(job) {
    start <- now()
    result <- job()
    list(seconds = now() - start, result = result)
}

if (mode == "measure") {
    for (pair in args[-(1:3)]) {
        parts <- strsplit(pair, ":", fixed = TRUE)[[1]]
        task <- parts[1]
        name <- parts[2]
        # The best of two runs, as each form was timed: a first run also pays what the form
        # sets up once in a process (data.table's first grouping, the heap's first growth).
        job <- function() tasks[[task]]$job(tasks[[task]]$forms[[name]], name)
        cat(task, name, min(timed(job)$seconds, timed(job)$seconds), "\n")
    }
    quit(save = "no")
}

countsOf <- function(table) if (is.list(table) && !is.null(table$counts)) table$counts else table[, 1]
same <- function(a, b) {
    all(mapply(function(x, y) {
        x <- countsOf(x); y <- countsOf(y)
        length(x) == length(y) && all(abs(as.vector(x) - as.vector(y)) <= 1e-9 * pmax(1, abs(as.vector(y))))
    }, a, b))
}
results <- list()
for (task in names(tasks)) {
    forms <- tasks[[task]]$forms
    first <- NULL
    times <- c()
    for (name in names(forms)) {
        run <- timed(function() tasks[[task]]$job(forms[[name]], name))
        if (is.null(first)) first <- run$result
        else if (!same(run$result, first)) stop(paste("the form", name, "of", task, "gives other counts"))
        times[name] <- min(run$seconds, timed(function() tasks[[task]]$job(forms[[name]], name))$seconds)
        cat(paste0(task, "_", name), times[[name]], "\n")
    }
    cat(paste0(task, "_form"), names(which.min(times)), "\n")
    one <- times[vapply(names(times), oneThread, logical(1))]
    cat(paste0(task, "_one_form"), names(which.min(one)), "\n")
    results[[task]] <- first
}
last <- length(questions)
cat("count_first", format(unname(results$frequencies[[1]][1, 1]), digits = 15), "\n")
cat("count_last", format(unname(results$frequencies[[last]][1, 1]), digits = 15), "\n")
cat("chi2_first", format(results$cross[[1]]$chi2, digits = 15), "\n")
cat("chi2_last", format(results$crosses[[last - 1]]$chi2, digits = 15), "\n")
cat("datatable", if (haveDataTable) 1 else 0, "\n")
# Every cell of every table and every cross's chi-square, of the first form, as ours names them.
if (length(args) >= 4) {
    cells <- function(prefix, table) {
        at <- expand.grid(i = seq_len(nrow(table)) - 1L, j = seq_len(ncol(table)) - 1L)
        value <- as.vector(table)
        value[!is.finite(value)] <- -999999.99
        paste0(prefix, "_", at$i, "_", at$j, " ", sprintf("%.17g", value))
    }
    lines <- unlist(lapply(seq_along(questions), function(k) cells(paste0("freq_", questions[k], "_0"), results$frequencies[[k]])))
    for (k in seq_along(results$crosses)) {
        pair <- paste0(questions[1], "_", questions[k + 1])
        table <- results$crosses[[k]]
        lines <- c(lines, cells(paste0("cross_", pair, "_0"), table$counts), cells(paste0("cross_", pair, "_1"), table$row),
                   cells(paste0("cross_", pair, "_2"), table$column), sprintf("chi2_%s %.17g", pair, table$chi2))
    }
    writeLines(lines, args[4])
}
