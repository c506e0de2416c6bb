# The R side of significance_benchmark.sh, each task in every usual form, the fastest measured.
#
# The search for significant cross tables: every pair of Q1..Q50 by Q51..Q100, its weighted cross
# table tested for independence (the chi-square of the table, no continuity correction), the pairs
# of risk at most THRESHOLD % listed. A pair's table in each usual form: xtabs(w ~ a + b) and
# chisq.test, as the manual shows it; rowsum of the weights on a combined key of the two codes with
# chisq.test; the same with the chi-square by its formula, sum(observed^2 / expected) - total, and
# the key's row part made once per row question (the shared work of its 50 pairs); data.table's
# sum by the two columns with the formula, on one thread and on WORKERS. tabulate counts without
# weights: it cannot make these tables. Every form makes the tables of the same SAMPLE pairs (Qk
# by Q50+k), best of 2; their chi-squares must agree within 1e-9 (relative) with the first form's.
# The whole search is made by the fastest form on one thread in one process, and on WORKERS cores
# (as many as ours has threads) by the faster of: that form in WORKERS processes of parallel's
# mclapply, one row question each; data.table on WORKERS threads. These two are timed on the pairs
# of the first WORKERS row questions by the first 10 column questions before the choice.
#
# The regression of Q1 on Q2..Q11 over the interviews that answered all eleven, in each usual
# form: lm() on a data frame (its model frame and matrix made in its time), .lm.fit() on the
# design matrix, the normal equations (crossprod, solve) on the same matrix, and the normal
# equations with the cross products of the rows summed in WORKERS processes of mclapply, a block
# of rows each; the data in memory as each form takes it, made beforehand. Each gives what ours
# gives: the coefficients, their standard errors and probabilities, every interview's fitted
# value. Best of 3 each; the coefficients and standard errors of every form must agree within
# 1e-9 (relative) with lm()'s.
#
# Processor time is the process's and its worker processes' (user and system), each worker
# reporting its own: the kernel counts a child's time when the child is reaped, which mclapply may
# leave to a later call.
#
# Usage:
#   Rscript significance.R DIR INTERVIEWS THRESHOLD WORKERS forms [SAMPLE]
#       "scan-form NAME SECONDS PROCESSOR" for each form on the sample, "scan-agreement SAMPLE
#       DIFFERENCE", "scan-cores-form NAME SECONDS PROCESSOR" for the two forms on WORKERS cores,
#       "scan-one NAME" and "scan-all NAME" (the forms kept); the same with "rlm-form",
#       "rlm-agreement", "rlm-one", "rlm-all" for the regression
#   Rscript significance.R DIR INTERVIEWS THRESHOLD WORKERS measure SCAN_ONE SCAN_ALL RLM_ONE RLM_ALL
#       one run of each kept form of the search, the best of 3 of the regression's:
#       "scan-one|scan-all|rlm-one|rlm-all SECONDS PROCESSOR" (scan-one timed on the pairs of the
#       first 10 row questions, times 5), then one
#       "pair i j risk" line per significant pair (of the search on all cores) and one "coef j
#       value" and one "se j value" line per coefficient (of the regression on all cores)
args <- commandArgs(trailingOnly = TRUE)
work <- args[1]
n <- as.integer(args[2])
threshold <- as.numeric(args[3])
workers <- as.integer(args[4])
mode <- args[5]
sample <- if (mode == "forms" && length(args) >= 6) as.integer(args[6]) else 20L
questions <- 100L
side <- 50L
codes <- readBin(file.path(work, "codes.bin"), integer(), n = n * questions, size = 1, signed = FALSE)
m <- matrix(codes, ncol = questions, byrow = TRUE)
rm(codes)
m[m == 0L] <- NA_integer_
w <- readBin(file.path(work, "weights.bin"), double(), n = n)
# A worker's processor seconds since START (a proc.time()), handed back with its result.
ownProcessor <- function(start) sum((proc.time() - start)[c("user.self", "sys.self")])
# parts of work made in WORKERS processes of mclapply, each worker's processor time kept in the
# attribute "workers" of the list of results.
inWorkers <- function(items, f) {
    parts <- parallel::mclapply(items, function(item) {
        start <- proc.time()
        list(value = f(item), processor = ownProcessor(start))
    }, mc.cores = workers)
    structure(lapply(parts, `[[`, "value"), workers = sum(vapply(parts, `[[`, numeric(1), "processor")))
}
# Elapsed and processor seconds of an expression's run, its worker processes included.
measure <- function(f) {
    start <- proc.time()
    value <- f()
    t <- proc.time() - start
    workersTime <- attr(value, "workers")
    list(time = c(elapsed = t[["elapsed"]],
                  processor = sum(t[c("user.self", "sys.self")]) + if (is.null(workersTime)) 0 else workersTime),
         value = value)
}
bestOf <- function(runs, f) {
    best <- NULL
    for (run in seq_len(runs)) {
        r <- measure(f)
        if (is.null(best) || r$time[["elapsed"]] < best$time[["elapsed"]]) best <- r
    }
    best
}
haveDataTable <- requireNamespace("data.table", quietly = TRUE)

# ---- The weighted cross table of questions i and j: a matrix of the row codes by the column
# codes present among the interviews that answered both.
asMatrix <- function(rows, columns, values) {
    rowCodes <- sort(unique(rows))
    columnCodes <- sort(unique(columns))
    table <- matrix(0, length(rowCodes), length(columnCodes))
    table[cbind(match(rows, rowCodes), match(columns, columnCodes))] <- values
    table
}
byChisqTest <- function(table) {
    test <- suppressWarnings(chisq.test(table, correct = FALSE))
    c(unname(test$statistic), unname(test$parameter))
}
# The chi-square of a table by its formula, and its degrees of freedom; NaN, as chisq.test gives,
# for a table of one row or column.
byFormula <- function(table) {
    total <- sum(table)
    expected <- outer(rowSums(table), colSums(table)) / total
    df <- (nrow(table) - 1) * (ncol(table) - 1)
    c(if (df > 0) sum(table^2 / expected) - total else NaN, df)
}
# A form: the per-row work (done once for row question i), then the test of pair (row, j).
rowsumKey <- function(i) m[, i] * 256L
rowsumTable <- function(key, j) {
    # A blank on either side makes the key NA: its group is dropped.
    s <- suppressWarnings(rowsum(w, key + m[, j]))
    k <- as.integer(rownames(s))
    keep <- !is.na(k)
    asMatrix(k[keep] %/% 256L, k[keep] %% 256L, s[keep, 1])
}
forms <- list(
    xtabs_chisq.test = list(row = identity, pair = function(i, j) {
        a <- m[, i]
        b <- m[, j]
        byChisqTest(unclass(xtabs(w ~ a + b)))
    }),
    rowsum_chisq.test = list(row = identity, pair = function(i, j) byChisqTest(rowsumTable(rowsumKey(i), j))),
    rowsum_formula = list(row = rowsumKey, pair = function(key, j) byFormula(rowsumTable(key, j)))
)
if (haveDataTable) {
    dt <- data.table::as.data.table(m)
    dt[, w := w]
    dtForm <- function(threads) list(row = identity, pair = function(i, j) {
        old <- data.table::setDTthreads(threads)
        on.exit(data.table::setDTthreads(old))
        x <- names(dt)[i]
        y <- names(dt)[j]
        s <- dt[, list(s = sum(w)), keyby = c(x, y)]
        keep <- !is.na(s[[x]]) & !is.na(s[[y]])
        byFormula(asMatrix(s[[x]][keep], s[[y]][keep], s$s[keep]))
    })
    forms$data.table_formula <- dtForm(1L)
    forms[[paste0("data.table_formula_", workers, "th")]] <- dtForm(workers)
}
threadedName <- paste0("data.table_formula_", workers, "th")
workersName <- function(name) paste0(name, "_", workers, "w")

# The statistics of the pairs of row questions `rows` by every column question: a matrix of
# (row, column, chi-square, df) lines.
rowTests <- function(form, i, columns) {
    shared <- form$row(i)
    t(vapply(columns, function(j) c(i, j, form$pair(shared, j)), numeric(4)))
}
search <- function(name, rows = seq_len(side), columns = side + seq_len(side)) {
    spread <- endsWith(name, paste0("_", workers, "w"))
    form <- forms[[if (spread) sub(paste0("_", workers, "w$"), "", name) else name]]
    parts <- if (spread) inWorkers(rows, function(i) rowTests(form, i, columns))
             else lapply(rows, function(i) rowTests(form, i, columns))
    tests <- do.call(rbind, parts)
    risk <- 100 * pchisq(tests[, 3], tests[, 4], lower.tail = FALSE)
    keep <- !is.na(risk) & risk <= threshold
    structure(sprintf("pair %d %d %.17g", tests[keep, 1], tests[keep, 2], risk[keep]), workers = attr(parts, "workers"))
}

# ---- The regression.
d <- as.data.frame(m[, 1:11])
d <- d[complete.cases(d), ]
y <- as.double(d[[1]])
x <- cbind(1, as.matrix(d[, -1]) + 0)
# Each form gives what ours computes: the coefficients with their standard errors and
# probabilities, and every interview's fitted value and its gap from the observed one.
results <- function(b, se, fitted) {
    list(b = unname(b), se = unname(se), p = unname(200 * pt(-abs(b / se), length(y) - length(b))),
         fitted = unname(fitted), gap = unname((fitted - y) / y * 100))
}
withErrors <- function(b, fitted, unscaled) {
    s <- sqrt(sum((y - fitted)^2) / (length(y) - length(b)))
    results(b, sqrt(diag(unscaled)) * s, fitted)
}
regressionForms <- list(
    lm = function() {
        fit <- lm(V1 ~ ., data = d)
        results(coef(fit), summary(fit)$coefficients[, 2], fitted(fit))
    },
    .lm.fit = function() {
        fit <- .lm.fit(x, y)
        upper <- seq_len(ncol(x))
        withErrors(fit$coefficients, y - fit$residuals, chol2inv(fit$qr[upper, upper]))
    },
    normal.equations = function() {
        inverse <- solve(crossprod(x))
        b <- drop(inverse %*% crossprod(x, y))
        withErrors(b, drop(x %*% b), inverse)
    }
)
regressionForms[[workersName("normal.equations")]] <- function() {
    blocks <- split(seq_len(nrow(x)), cut(seq_len(nrow(x)), workers, labels = FALSE))
    parts <- inWorkers(blocks, function(rows) {
        xb <- x[rows, , drop = FALSE]
        list(xx = crossprod(xb), xy = crossprod(xb, y[rows]))
    })
    inverse <- solve(Reduce(`+`, lapply(parts, `[[`, "xx")))
    b <- drop(inverse %*% Reduce(`+`, lapply(parts, `[[`, "xy")))
    structure(withErrors(b, drop(x %*% b), inverse), workers = attr(parts, "workers"))
}
oneProcess <- function(name) !endsWith(name, paste0("_", workers, "w")) && !endsWith(name, paste0("_", workers, "th"))
fastest <- function(times) names(times)[which.min(times)]

if (mode == "forms") {
    reference <- NULL
    worst <- 0
    times <- c()
    for (name in names(forms)) {
        form <- forms[[name]]
        run <- bestOf(2, function() {
            unlist(lapply(seq_len(sample), function(k) form$pair(form$row(k), side + k)[1]))
        })
        statistics <- run$value
        if (is.null(reference)) reference <- statistics
        gaps <- abs(statistics - reference) / pmax(abs(reference), 1e-300)
        gaps[is.nan(statistics) & is.nan(reference)] <- 0
        difference <- max(gaps)
        if (!(difference <= 1e-9)) stop(paste("the form", name, "gives other chi-squares:", difference))
        worst <- max(worst, difference)
        times[name] <- run$time[["elapsed"]]
        cat("scan-form", name, run$time[["elapsed"]], run$time[["processor"]], "\n")
    }
    cat("scan-agreement", sample, worst, "\n")
    one <- fastest(times[vapply(names(times), oneProcess, logical(1))])
    cat("scan-one", one, "\n")
    # On all cores: the fastest one-process form in WORKERS processes, or data.table's threads,
    # on the pairs of the first WORKERS row questions by the first 10 column questions.
    candidates <- c(workersName(one), if (haveDataTable) threadedName)
    coresTimes <- c()
    for (name in candidates) {
        run <- bestOf(2, function() search(name, seq_len(workers), side + seq_len(10)))
        coresTimes[name] <- run$time[["elapsed"]]
        cat("scan-cores-form", name, run$time[["elapsed"]], run$time[["processor"]], "\n")
    }
    cat("scan-all", fastest(coresTimes), "\n")

    coefficients <- list()
    gap <- function(b) max(abs(b - coefficients[[1]]) / abs(coefficients[[1]]))
    times <- c()
    for (name in names(regressionForms)) {
        run <- bestOf(3, regressionForms[[name]])
        b <- c(run$value$b, run$value$se)
        difference <- if (length(coefficients) == 0) 0 else gap(b)
        if (!(difference <= 1e-9)) stop(paste("the form", name, "gives other coefficients:", difference))
        coefficients[[name]] <- b
        times[name] <- run$time[["elapsed"]]
        cat("rlm-form", name, run$time[["elapsed"]], run$time[["processor"]], "\n")
    }
    cat("rlm-agreement", max(vapply(coefficients, gap, numeric(1))), "\n")
    cat("rlm-one", fastest(times[vapply(names(times), oneProcess, logical(1))]), "\n")
    cat("rlm-all", fastest(times), "\n")
    quit(save = "no")
}

# ---- measure: one run of each kept form. The search on one process takes a minute or more: it is
# timed on the pairs of the first ONE_PROCESS_ROWS row questions by all 50 column questions, and
# its times scaled to the 50 rows (every pair costs the same: a pass over the interviews).
oneProcessRows <- 10L
scanOne <- measure(function() search(args[6], rows = seq_len(oneProcessRows)))
cat("scan-one", scanOne$time * side / oneProcessRows, "\n")
scanAll <- measure(function() search(args[7]))
cat("scan-all", scanAll$time, "\n")
# The regression's kept forms the best of 3, as ours: a first run would also pay the collection of
# what the search left behind (R's times then three times its others).
rlmOne <- bestOf(3, regressionForms[[args[8]]])
cat("rlm-one", rlmOne$time, "\n")
rlmAll <- bestOf(3, regressionForms[[args[9]]])
cat("rlm-all", rlmAll$time, "\n")
cat(scanAll$value, sep = "\n")
cat("\n")
b <- rlmAll$value$b
for (k in seq_along(b)) cat(sprintf("coef %d %.17g\nse %d %.17g\n", k - 1, b[[k]], k - 1, rlmAll$value$se[[k]]))
