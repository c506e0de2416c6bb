# The figures of docs/how-numbers-are-made.md, computed by R from the demo's stored codes.
#
#   make demo
#   Rscript tools/reference/how-numbers-are-made.R [build/demo/demo.qes]
#
# Reads the answers with the sqlite3 command into a CSV file of its own, then prints each figure
# the page gives beside R's; ends with status 1, naming it, when one of them is not what the page
# says. Needs sqlite3 and R's package survey.
suppressMessages(library(survey))

args <- commandArgs(trailingOnly = TRUE)
demo <- if (length(args) > 0) args[1] else "build/demo/demo.qes"
if (!file.exists(demo)) stop("no questionnaire at ", demo, ": make demo first")

# One line per interview: the codes as stored, NA where the interview has no answer.
csv <- tempfile(fileext = ".csv")
query <- paste(
    'SELECT Cle1, "1;1" AS SEXE, "4;1" AS REGION, "5;1" AS CSP, "10;1" AS SATISF, "15;1" AS CONNU',
    'FROM "VEL Reponse1" ORDER BY Cle1')
status <- system2("sqlite3", c("-csv", "-header", shQuote(demo), shQuote(query)), stdout = csv)
if (status != 0) stop("sqlite3 could not read ", demo)
d <- read.csv(csv)
n <- nrow(d)

failures <- 0
check <- function(what, value, expected, tolerance) {
    ok <- abs(value - expected) <= tolerance
    cat(sprintf("%-66s %16s  %s\n", what, format(as.numeric(value), big.mark = ",", digits = 9),
                if (ok) "ok" else paste("page:", expected)))
    if (!ok) failures <<- failures + 1
}
chi <- function(t) suppressWarnings(chisq.test(t, correct = FALSE))

cat("== Cross tables: \"Valeur test\" (SATISF x REGION, cell 'Très satisfait' x 'Île-de-France')\n")
sr <- table(d$SATISF, d$REGION)
test <- chi(sr)
E <- test$expected
N <- sum(sr)
z <- (sr / N - E / N) / sqrt(E / N * (1 - E / N) / N)
check("expected count E", E["1", "1"], 72.74, 0.005)
check("our test value z", z["1", "1"], -3.79, 0.005)
check("R's adjusted residual (chisq.test()$stdres)", test$stdres["1", "1"], -4.60, 0.005)

cat("== The independence test, and answers that are absent (SEXE x CONNU)\n")
# CONNU's semi-open answers are stored as minus their ids: 101 and 102 belong to modality 5
# ("Autre, préciser") and count in it; 103 belongs to no modality and is a line of its own. An
# interview without an answer (NA) counts in "Non interrogé".
check("interviews without an answer to CONNU", sum(is.na(d$CONNU)), 66, 0)
connu <- d$CONNU
connu[connu %in% c(-101, -102)] <- 5
folded <- chi(table(d$SEXE, connu, useNA = "ifany"))
check("chi-square, codes folded, absent answers a line", folded$statistic, 5.43, 0.005)
check("  degrees of freedom", folded$parameter, 6, 0)
check("  risk (%)", 100 * folded$p.value, 49.0, 0.05)
complete <- chi(table(d$SEXE, connu))
check("chi-square, codes folded, complete cases", complete$statistic, 2.26, 0.005)
check("  degrees of freedom", complete$parameter, 5, 0)
raw <- chi(table(d$SEXE, d$CONNU))
check("chi-square of the codes as stored, complete cases", raw$statistic, 4.59, 0.005)
check("  degrees of freedom", raw$parameter, 7, 0)

cat("== Contributions to the chi-square (SATISF x REGION)\n")
contribution <- 100 * test$residuals^2 / test$statistic * sign(test$residuals)
check("chi-square", test$statistic, 133.59, 0.005)
check("contribution of 'Sud-Ouest' x 'Très satisfait' (%)", contribution["1", "4"], 16.24, 0.005)
check("contribution of 'Île-de-France' x 'Très satisfait' (%)", contribution["1", "1"], -10.37, 0.005)
check("contributions of the line 'Très satisfait' (%)", sum(abs(contribution["1", ])), 28.37, 0.005)

cat("== Weights and raking: SEXE 1000/1000, CSP 200, 100, 300, 350, 300, 250, 350, 150\n")
sexTargets <- c(1000, 1000)
cspTargets <- c(200, 100, 300, 350, 300, 250, 350, 150)
check("farmers interviewed", sum(d$CSP == 1), 27, 0)
check("weight each farmer needs to stand for 200, over the mean weight", 200 / 27, 7.4, 0.05)
design <- svydesign(ids = ~1, weights = ~one, data = transform(d, one = 1, SEXE = factor(SEXE), CSP = factor(CSP)))
raked <- rake(design, list(~SEXE, ~CSP),
              list(data.frame(SEXE = factor(1:2), Freq = sexTargets), data.frame(CSP = factor(1:8), Freq = cspTargets)),
              control = list(maxit = 100, epsilon = 1e-10))
w <- weights(raked)
check("survey::rake: weighted farmers", sum(w[d$CSP == 1]), 200, 1e-6)
check("survey::rake: weighted men", sum(w[d$SEXE == 1]), 1000, 1e-6)
check("survey::rake: largest weight over the mean weight", max(w) / mean(w), 7.69, 0.005)

# The program's raking, as docs/how-numbers-are-made.md describes it: each step adjusts the target
# farthest from its margins, then holds every weight within minRatio and maxRatio times the mean
# weight N / n (the excess spread over the weights within the bounds, then all scaled to N).
bounded <- function(codes, targets, N, minRatio = 0, maxRatio = 5, perQuestion = 30, accuracy = 10) {
    weights <- rep(N / n, n)
    low <- minRatio * N / n
    high <- maxRatio * N / n
    deviation <- function(q) {
        K <- length(targets[[q]])
        O <- tapply(weights, factor(codes[[q]], levels = seq_len(K)), sum, default = 0)
        wanted <- targets[[q]] / sum(targets[[q]]) * sum(O)
        kept <- wanted > 0
        sum((O[kept] - wanted[kept])^2 / wanted[kept]) / K
    }
    adjusted <- integer(length(codes))
    for (step in 0:(perQuestion * length(codes))) {
        D <- vapply(seq_along(codes), deviation, 0)
        if (max(D) <= 10^-accuracy) return(list(weights = weights, converged = TRUE, adjusted = adjusted))
        q <- which.max(D)
        x <- codes[[q]]
        O <- tapply(weights, factor(x, levels = seq_along(targets[[q]])), sum)
        scaled <- weights * targets[[q]][x] / sum(targets[[q]]) * N / O[x]
        inside <- scaled >= low & scaled <= high & scaled != 0
        shortfall <- sum(pmax(low - scaled[scaled != 0], 0))
        excess <- sum(pmax(scaled - high, 0))
        if (shortfall > 0 || excess > 0) {
            ratio <- (sum(scaled[inside]) + excess + shortfall) / sum(scaled[inside])
            scaled <- ifelse(scaled == 0, 0, ifelse(scaled < low, low, ifelse(scaled > high, high, scaled * ratio)))
            scaled <- scaled * N / sum(scaled)
        }
        weights <- as.vector(scaled)
        adjusted[q] <- adjusted[q] + 1
    }
    list(weights = weights, converged = FALSE, adjusted = adjusted)
}
ours <- bounded(list(d$SEXE, d$CSP), list(sexTargets, cspTargets), 2000)
check("bounded raking: converged (1 yes, 0 no)", ours$converged, 0, 0)
check("bounded raking: adjustments of CSP", ours$adjusted[2], 61, 0)
check("bounded raking: adjustments of SEXE", ours$adjusted[1], 0, 0)
check("bounded raking: weighted farmers", sum(ours$weights[d$CSP == 1]), 135, 1e-6)
check("bounded raking: weight of each farmer over the mean weight", max(ours$weights[d$CSP == 1]), 5, 1e-9)
check("bounded raking: weighted men", sum(ours$weights[d$SEXE == 1]), 969.16, 0.005)
check("bounded raking: weighted women", sum(ours$weights[d$SEXE == 2]), 1030.84, 0.005)
wider <- bounded(list(d$SEXE, d$CSP), list(sexTargets, cspTargets), 2000, maxRatio = 8)
check("bounded raking, MaxWeight 800: converged (1 yes, 0 no)", wider$converged, 1, 0)
check("  weighted farmers", sum(wider$weights[d$CSP == 1]), 200, 1e-6)
check("  largest difference with survey::rake's weights", max(abs(wider$weights - w)), 0, 1e-6)

cat("== Tests on a weighted table: every interview weighs 30,000,000 / 2,000 = 15,000\n")
k <- 30e6 / n
weighted <- chi(sr * k)
check("chi-square of the weighted counts", weighted$statistic, 2003853.7, 0.05)
check("  the same, over the unweighted chi-square", weighted$statistic / test$statistic, 15000, 1e-6)
check("test value of 'Très satisfait' x 'Île-de-France'", z["1", "1"] * sqrt(k), -464.3, 0.05)
check("smallest test value in size (marked when above 2.576)", min(abs(z * sqrt(k))), 5.2, 0.05)
p <- mean(d$SATISF == 1)
check("half-width of the interval of 19.45 % (points), weighted", 196 * sqrt(p * (1 - p) / (n * k)), 0.014, 0.0005)
check("  the same on the 2,000 interviews", 196 * sqrt(p * (1 - p) / n), 1.73, 0.005)
population <- svydesign(ids = ~1, weights = ~w, data = transform(d, w = k, SATISF = factor(SATISF), REGION = factor(REGION)))
check("survey::svychisq (Rao-Scott) on the weighted design", svychisq(~SATISF + REGION, population, statistic = "Chisq")$statistic, 133.59, 0.005)

if (failures > 0) {
    cat(failures, "figure(s) differ from the page\n")
    quit(status = 1)
}
cat("every figure is the page's\n")
