# The R side of significance_benchmark.sh, in R's fastest form of each task.
#
# The search for significant cross tables: every pair of Q1..Q50 by Q51..Q100, its weighted cross
# table tested by chisq.test (no continuity correction: the chi-square of the table), the pairs of
# risk at most THRESHOLD % listed. The weighted table of a pair is made in each usual form: xtabs(w
# ~ a + b); rowsum of the weights on a combined key of the two codes; data.table's sum by the two
# columns on one thread and on its own threads (when the package is installed). tabulate counts
# without weights: it cannot make these tables. Every form makes the tables of the same SAMPLE
# pairs (Qk by Q50+k), timed twice, the best kept; their chi-squares must agree within 1e-9
# (relative) with the first form's (a table without a chi-square, as one with an empty row, in
# every form alike). The fastest then makes the whole search, which is the time
# the ratio uses.
#
# The regression of Q1 on Q2..Q11 over the interviews that answered all eleven, in each usual
# form: lm() on a data frame (its model frame and matrix made in its time), .lm.fit() on the
# design matrix, and the normal equations (crossprod, solve) on the same matrix; the data in
# memory as each form takes it, made beforehand. Each gives what ours gives: the coefficients,
# their standard errors and probabilities, every interview's fitted value. Best of 3 each; the coefficients and
# standard errors of every form must agree within 1e-9 (relative) with lm()'s; the fastest is
# the time the ratio uses.
#
# Usage: Rscript significance.R DIR INTERVIEWS THRESHOLD [SAMPLE]; prints "name value..." lines:
# "scan-form NAME SECONDS PROCESSOR" for each form on the sample, "scan-agreement", "scan-used",
# "scan", "scan-cpu"; the same with "rlm" for the regression; then one "pair i j risk" line per
# significant pair and one "coef j value" line per coefficient of the fastest regression form.
args <- commandArgs(trailingOnly = TRUE)
work <- args[1]
n <- as.integer(args[2])
threshold <- as.numeric(args[3])
sample <- if (length(args) >= 4) as.integer(args[4]) else 20L
questions <- 100L
side <- 50L
codes <- readBin(file.path(work, "codes.bin"), integer(), n = n * questions, size = 1, signed = FALSE)
m <- matrix(codes, ncol = questions, byrow = TRUE)
rm(codes)
m[m == 0L] <- NA_integer_
w <- readBin(file.path(work, "weights.bin"), double(), n = n)
processor <- function(t) t[["user.self"]] + t[["sys.self"]]
# The name of the form of least elapsed time.
fastestOf <- function(times) names(times)[which.min(vapply(times, function(t) t[["elapsed"]], numeric(1)))]
haveDataTable <- requireNamespace("data.table", quietly = TRUE)

# ---- The weighted cross table of questions i and j in each form: a matrix of the row codes by
# the column codes present among the interviews that answered both.
asMatrix <- function(rows, columns, values) {
    rowCodes <- sort(unique(rows))
    columnCodes <- sort(unique(columns))
    table <- matrix(0, length(rowCodes), length(columnCodes))
    table[cbind(match(rows, rowCodes), match(columns, columnCodes))] <- values
    table
}
forms <- list(
    xtabs = function(i, j) {
        a <- m[, i]
        b <- m[, j]
        unclass(xtabs(w ~ a + b))
    },
    rowsum = function(i, j) {
        # A blank on either side makes the key NA: its group is dropped.
        s <- rowsum(w, m[, i] * 256L + m[, j])
        key <- as.integer(rownames(s))
        keep <- !is.na(key)
        asMatrix(key[keep] %/% 256L, key[keep] %% 256L, s[keep, 1])
    }
)
if (haveDataTable) {
    dt <- data.table::as.data.table(m)
    dt[, w := w]
    dtThreads <- data.table::getDTthreads()
    dtCross <- function(threads) function(i, j) {
        old <- data.table::setDTthreads(threads)
        on.exit(data.table::setDTthreads(old))
        x <- names(dt)[i]
        y <- names(dt)[j]
        s <- dt[, list(s = sum(w)), keyby = c(x, y)]
        keep <- !is.na(s[[x]]) & !is.na(s[[y]])
        asMatrix(s[[x]][keep], s[[y]][keep], s$s[keep])
    }
    forms$data.table <- dtCross(1L)
    if (dtThreads > 1) forms[[paste0("data.table_", dtThreads, "th")]] <- dtCross(dtThreads)
}
chiSquare <- function(table) suppressWarnings(chisq.test(table, correct = FALSE))

samplePairs <- cbind(seq_len(sample), side + seq_len(sample))
onSample <- function(form) {
    lapply(seq_len(sample), function(k) chiSquare(form(samplePairs[k, 1], samplePairs[k, 2]))$statistic)
}
timings <- list()
reference <- NULL
worst <- 0
for (name in names(forms)) {
    best <- NULL
    for (run in 1:2) {
        t <- system.time(statistics <- unlist(onSample(forms[[name]])))
        if (is.null(best) || t[["elapsed"]] < best[["elapsed"]]) best <- t
    }
    if (is.null(reference)) reference <- statistics
    gaps <- abs(statistics - reference) / pmax(abs(reference), 1e-300)
    gaps[is.nan(statistics) & is.nan(reference)] <- 0
    difference <- max(gaps)
    if (!(difference <= 1e-9)) stop(paste("the form", name, "gives other chi-squares:", difference))
    worst <- max(worst, difference)
    timings[[name]] <- best
    cat("scan-form", name, best[["elapsed"]], processor(best), "\n")
}
cat("scan-agreement", sample, worst, "\n")
fastest <- fastestOf(timings)
cat("scan-used", fastest, "\n")

pairs <- character()
form <- forms[[fastest]]
t <- system.time(for (i in seq_len(side)) for (j in side + seq_len(side)) {
    risk <- 100 * chiSquare(form(i, j))$p.value
    if (!is.na(risk) && risk <= threshold) pairs <- c(pairs, sprintf("pair %d %d %.17g", i, j, risk))
})
cat("scan", t[["elapsed"]], "\n")
cat("scan-cpu", processor(t), "\n")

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
regressionTimes <- list()
coefficients <- list()
gap <- function(b) max(abs(b - coefficients[[1]]) / abs(coefficients[[1]]))
for (name in names(regressionForms)) {
    best <- NULL
    for (run in 1:3) {
        t <- system.time(fit <- regressionForms[[name]]())
        if (is.null(best) || t[["elapsed"]] < best[["elapsed"]]) best <- t
    }
    b <- c(fit$b, fit$se)
    difference <- if (length(coefficients) == 0) 0 else gap(b)
    if (!(difference <= 1e-9)) stop(paste("the form", name, "gives other coefficients:", difference))
    coefficients[[name]] <- b
    regressionTimes[[name]] <- best
    cat("rlm-form", name, best[["elapsed"]], processor(best), "\n")
}
cat("rlm-agreement", max(vapply(coefficients, gap, numeric(1))), "\n")
fastestRegression <- fastestOf(regressionTimes)
cat("rlm-used", fastestRegression, "\n")
cat("rlm", regressionTimes[[fastestRegression]][["elapsed"]], "\n")
cat("rlm-cpu", processor(regressionTimes[[fastestRegression]]), "\n")

cat(pairs, sep = "\n")
cat("\n")
b <- coefficients[[fastestRegression]][seq_len(ncol(x))]
for (k in seq_along(b)) cat(sprintf("coef %d %.17g\n", k - 1, b[[k]]))
