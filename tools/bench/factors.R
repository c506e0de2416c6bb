# The factor analyses of statistics_benchmark.sh by a direct eigen-decomposition, the fastest form
# in R: the MCA from the Burt table (each pair of questions counted by tabulate), the CA from its
# table, the PCA from
# the correlation matrix; each with FactoMineR's outputs on 5 axes: the eigenvalues, and the
# coordinates, qualities (squared cosines) and contributions of the columns (modalities,
# variables) and of the rows (interviews). Processor seconds, the reading of the data not timed.
# Usage: Rscript factors.R DIR [FACTOMINER.rds]
#   prints "mca|ca|pca SECONDS EIGENVALUE1..5"; with FactoMineR's results (saved by the benchmark),
#   also "gap mca|ca|pca G": the largest gap of any output from FactoMineR's, relative to the
#   largest value of its kind (each axis's sign taken as FactoMineR's)
args <- commandArgs(trailingOnly = TRUE)
work <- args[1]
axes <- 5
processor <- function(t) t[["user.self"]] + t[["sys.self"]]
report <- function(name, t, eig) cat(name, processor(t), format(eig[1:5], digits = 12), "\n")
# The outputs of a correspondence analysis of a table from its scaled table's eigen-decomposition
# S'S = V diag(lambda) V', with the row and column masses, the table's total and the squared
# distances of the rows and columns to the centre.
correspondence <- function(cross, masses, total, rowDistances, columnDistances, rowCoordinates) {
    e <- eigen(cross, symmetric = TRUE)
    lambda <- e$values[seq_len(axes)]
    v <- e$vectors[, seq_len(axes)]
    columns <- v / sqrt(masses) * rep(sqrt(lambda), each = nrow(v))
    rows <- rowCoordinates(columns, lambda)
    list(eig = e$values,
         var = list(coord = columns, cos2 = columns^2 / columnDistances, contrib = 100 * masses * columns^2 / rep(lambda, each = nrow(v))),
         ind = list(coord = rows, cos2 = rows^2 / rowDistances, contrib = 100 * rows^2 / total / rep(lambda, each = nrow(rows))))
}
mca <- function(codes, q) {
    n <- nrow(codes)
    # Each answer's column of the disjunctive table, and the Burt table block by block: each pair
    # of questions counted by tabulate of a combined code (the disjunctive table is never made).
    levels <- vapply(seq_len(q), function(j) max(codes[, j]), integer(1))
    offsets <- c(0L, cumsum(levels))[seq_len(q)]
    columns <- codes + rep(offsets, each = n)
    p <- sum(levels)
    burt <- matrix(0, p, p)
    for (a in seq_len(q)) for (b in a:q) {
        block <- matrix(tabulate(codes[, a] + levels[a] * (codes[, b] - 1L), levels[a] * levels[b]), levels[a], levels[b])
        burt[offsets[a] + seq_len(levels[a]), offsets[b] + seq_len(levels[b])] <- block
        burt[offsets[b] + seq_len(levels[b]), offsets[a] + seq_len(levels[a])] <- t(block)
    }
    c <- diag(burt) / (n * q)
    cross <- (n * burt / (n * q)^2 - tcrossprod(c)) / sqrt(tcrossprod(c))
    correspondence(cross, c, n, rowDistances = rowSums(matrix(1 / c[columns], n)) / q^2 - 1,
                   columnDistances = 1 / (q * c) - 1,
                   rowCoordinates = function(g, lambda) {
                       # A row's coordinates: the mean of its answers' columns, scaled.
                       f <- Reduce(`+`, lapply(seq_len(q), function(j) g[columns[, j], , drop = FALSE]))
                       f / q / rep(sqrt(lambda), each = n)
                   })
}
ca <- function(x) {
    total <- sum(x)
    p <- x / total
    r <- rowSums(p)
    c <- colSums(p)
    s <- (p - tcrossprod(r, c)) / sqrt(tcrossprod(r, c))
    correspondence(crossprod(s), c, 1 / r, rowDistances = rowSums((p / r - rep(c, each = nrow(p)))^2 / rep(c, each = nrow(p))),
                   columnDistances = colSums((t(t(p) / c) - r)^2 / r),
                   rowCoordinates = function(g, lambda) (p / r) %*% g / rep(sqrt(lambda), each = nrow(p)))
}
pca <- function(x) {
    n <- nrow(x)
    m <- colMeans(x)
    s <- sqrt(colMeans(x^2) - m^2)
    z <- t((t(x) - m) / s)
    e <- eigen(crossprod(z) / n, symmetric = TRUE)
    lambda <- e$values[seq_len(axes)]
    v <- e$vectors[, seq_len(axes)]
    columns <- v * rep(sqrt(lambda), each = nrow(v))
    rows <- z %*% v
    list(eig = e$values,
         var = list(coord = columns, cos2 = columns^2, contrib = 100 * v^2),
         ind = list(coord = rows, cos2 = rows^2 / rowSums(z^2), contrib = 100 * rows^2 / n / rep(lambda, each = n)))
}
results <- list()
codes <- matrix(readBin(file.path(work, "mca.bin"), integer(), n = 100000 * 10), ncol = 10, byrow = TRUE)
t <- system.time(results$mca <- mca(codes, 10))
report("mca", t, results$mca$eig)
counts <- matrix(readBin(file.path(work, "ca.bin"), double(), n = 200 * 50), ncol = 50, byrow = TRUE)
t <- system.time(results$ca <- ca(counts))
report("ca", t, results$ca$eig)
numbers <- matrix(readBin(file.path(work, "pca.bin"), double(), n = 1000000 * 20), ncol = 20, byrow = TRUE)
t <- system.time(results$pca <- pca(numbers))
report("pca", t, results$pca$eig)

if (length(args) >= 2) {
    reference <- readRDS(args[2])
    for (name in names(results)) {
        ours <- results[[name]]
        theirs <- reference[[name]]
        gaps <- max(abs(ours$eig[seq_len(axes)] - theirs$eig[seq_len(axes)])) / max(abs(theirs$eig))
        # Each axis's sign as FactoMineR's, from the columns' coordinates.
        signs <- sign(colSums(ours$var$coord * unname(as.matrix(theirs$var$coord))))
        for (part in c("var", "ind")) for (kind in c("coord", "cos2", "contrib")) {
            a <- ours[[part]][[kind]]
            if (kind == "coord") a <- a * rep(signs, each = nrow(a))
            b <- unname(as.matrix(theirs[[part]][[kind]]))
            gaps <- c(gaps, max(abs(a - b)) / max(abs(b)))
        }
        cat("gap", name, max(gaps), "\n")
    }
}
