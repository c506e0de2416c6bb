# The factor analyses of statistics_benchmark.sh in R, each in two forms: a direct
# eigen-decomposition (the MCA from the Burt table, the CA from its table, the PCA from the
# correlation matrix) and, when it is installed, FactoMineR's MCA, CA and PCA; each with
# FactoMineR's outputs on 5 axes: the eigenvalues, and the coordinates, qualities (squared
# cosines) and contributions of the columns (modalities, variables) and of the rows (interviews).
# The MCA's direct form holds the disjunctive table as a sparse matrix (the Matrix package),
# transposed and compressed by interview, each interview's q answers its ones: the Burt table is
# its cross product, each interview's coordinates the product of its row by the columns'. A CA of
# 200 x 50 takes a few milliseconds: each form makes it CA_REPEATS times, timed as a whole.
# Processor seconds, the reading of the data not timed. The data sets and their sizes (sizes.txt)
# are those statistics_benchmark wrote into DIR.
# Usage: Rscript factors.R DIR [check [NUMPY]]
#   prints "mca|ca|pca SECONDS EIGENVALUE1..5" for the direct form, the same with
#   "mca-factominer|ca-factominer|pca-factominer" for FactoMineR's; with "check", also "gap
#   mca|ca|pca G": the largest gap of any output of the direct form from FactoMineR's, relative to
#   the largest value of its kind (each axis's sign taken as FactoMineR's); with NUMPY, the same
#   "gap-numpy mca|ca|pca G" of numpy's outputs, read from NUMPY-CASE-PART-KIND.bin
args <- commandArgs(trailingOnly = TRUE)
work <- args[1]
axes <- 5
processor <- function(t) t[["user.self"]] + t[["sys.self"]]
report <- function(name, seconds, eig) cat(name, seconds, format(eig[1:5], digits = 12), "\n")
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
    # Each answer's column of the disjunctive table; an interview's columns rise with its
    # questions, as a compressed column's row numbers must.
    levels <- vapply(seq_len(q), function(j) max(codes[, j]), integer(1))
    offsets <- c(0L, cumsum(levels))[seq_len(q)]
    columns <- codes + rep(offsets, each = n)
    p <- sum(levels)
    zt <- new("dgCMatrix", i = as.vector(t(columns)) - 1L, p = as.integer(seq.int(0L, n * q, by = q)),
              x = rep(1, n * q), Dim = c(p, n))
    burt <- as.matrix(tcrossprod(zt))
    c <- diag(burt) / (n * q)
    cross <- (n * burt / (n * q)^2 - tcrossprod(c)) / sqrt(tcrossprod(c))
    correspondence(cross, c, n, rowDistances = drop(crossprod(zt, 1 / c)) / q^2 - 1,
                   columnDistances = 1 / (q * c) - 1,
                   # A row's coordinates: the mean of its answers' columns, scaled.
                   rowCoordinates = function(g, lambda) as.matrix(crossprod(zt, g)) / q / rep(sqrt(lambda), each = n))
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
    # The correlation matrix from the cross products of the raw values (no standardised copy of
    # the table is made); the rows' coordinates and distances from products of the raw values.
    n <- nrow(x)
    m <- colMeans(x)
    covariance <- crossprod(x) / n - tcrossprod(m)
    s <- sqrt(diag(covariance))
    e <- eigen(covariance / tcrossprod(s), symmetric = TRUE)
    lambda <- e$values[seq_len(axes)]
    v <- e$vectors[, seq_len(axes)]
    columns <- v * rep(sqrt(lambda), each = nrow(v))
    loadings <- v / s
    rows <- x %*% loadings - rep(drop(m %*% loadings), each = n)
    # Each row's squared distance to the centre, sum of its standardised values squared.
    distances <- drop((x * x) %*% (1 / s^2)) - 2 * drop(x %*% (m / s^2)) + sum(m^2 / s^2)
    list(eig = e$values,
         var = list(coord = columns, cos2 = columns^2, contrib = 100 * v^2),
         ind = list(coord = rows, cos2 = rows^2 / distances, contrib = 100 * rows^2 / n / rep(lambda, each = n)))
}
caRepeats <- 20
haveFactoMineR <- requireNamespace("FactoMineR", quietly = TRUE)
suppressMessages(library(Matrix))
# FactoMineR's outputs as the direct forms give them.
outputs <- function(eig, columns, rows) {
    list(eig = eig, var = lapply(columns[c("coord", "cos2", "contrib")], unname),
         ind = lapply(rows[c("coord", "cos2", "contrib")], unname))
}
factoMineR <- list(
    mca = function(codes) {
        d <- as.data.frame(codes)
        for (q in names(d)) d[[q]] <- factor(d[[q]])
        m <- FactoMineR::MCA(d, ncp = axes, graph = FALSE)
        outputs(m$eig[, 1], m$var, m$ind)
    },
    ca = function(counts) {
        m <- FactoMineR::CA(as.data.frame(counts), ncp = axes, graph = FALSE)
        outputs(m$eig[, 1], m$col, m$row)
    },
    pca = function(numbers) {
        m <- FactoMineR::PCA(as.data.frame(numbers), ncp = axes, graph = FALSE)
        outputs(m$eig[, 1], m$var, m$ind)
    })
# The sizes of the data sets, as the driver wrote them: "case rows columns" lines.
sizes <- read.table(file.path(work, "sizes.txt"), row.names = 1)
binary <- function(name, type) {
    columns <- sizes[name, 2]
    matrix(readBin(file.path(work, paste0(name, ".bin")), type, n = sizes[name, 1] * columns), ncol = columns, byrow = TRUE)
}
direct <- list(mca = function(codes) mca(codes, ncol(codes)), ca = ca, pca = pca)
data <- list(mca = binary("mca", integer()), ca = binary("ca", double()), pca = binary("pca", double()))
# run NAME FORM LABEL: the form's results, its processor time per analysis printed under LABEL.
run <- function(name, form, label) {
    repeats <- if (name == "ca") caRepeats else 1
    t <- system.time(for (k in seq_len(repeats)) result <- form(data[[name]]))
    report(label, processor(t) / repeats, result$eig)
    result
}
results <- list()
references <- list()
for (name in names(direct)) {
    results[[name]] <- run(name, direct[[name]], name)
    if (haveFactoMineR) references[[name]] <- run(name, factoMineR[[name]], paste0(name, "-factominer"))
}

if (length(args) >= 2 && args[2] == "check" && haveFactoMineR) {
    for (name in names(results)) {
        ours <- results[[name]]
        theirs <- references[[name]]
        gaps <- max(abs(ours$eig[seq_len(axes)] - theirs$eig[seq_len(axes)])) / max(abs(theirs$eig))
        # Each axis's sign as FactoMineR's, from the columns' coordinates.
        signs <- sign(colSums(ours$var$coord * as.matrix(theirs$var$coord)))
        for (part in c("var", "ind")) for (kind in c("coord", "cos2", "contrib")) {
            a <- ours[[part]][[kind]]
            if (kind == "coord") a <- a * rep(signs, each = nrow(a))
            b <- as.matrix(theirs[[part]][[kind]])
            gaps <- c(gaps, max(abs(a - b)) / max(abs(b)))
        }
        cat("gap", name, max(gaps), "\n")
    }
}
# numpy's outputs (numpy_peers.py factors DIR OUTPUTS) against FactoMineR's, as the direct form's.
if (length(args) >= 3 && haveFactoMineR) {
    for (name in names(references)) {
        theirs <- references[[name]]
        read <- function(part, kind) {
            b <- as.matrix(theirs[[part]][[kind]])
            matrix(readBin(paste0(args[3], "-", name, "-", part, "-", kind, ".bin"), double(), n = length(b) + 1),
                   ncol = ncol(b), byrow = TRUE)
        }
        signs <- sign(colSums(read("var", "coord") * as.matrix(theirs$var$coord)))
        gaps <- c()
        for (part in c("var", "ind")) for (kind in c("coord", "cos2", "contrib")) {
            a <- read(part, kind)
            if (kind == "coord") a <- a * rep(signs, each = nrow(a))
            b <- as.matrix(theirs[[part]][[kind]])
            gaps <- c(gaps, if (identical(dim(a), dim(b))) max(abs(a - b)) / max(abs(b)) else Inf)
        }
        cat("gap-numpy", name, max(gaps), "\n")
    }
}
