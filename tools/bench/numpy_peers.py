"""The Python peer of the benchmarks: numpy in the fastest general form an analyst writes.

Counts are np.bincount with weights, one call per table, on a combined code for a pair; the
chi-square by its formula; the raking an iterative proportional fit on the cell table; the factor
analyses numpy.linalg.eigh of a small matrix. Where the work splits (over questions, pairs or
blocks of rows), the same form also runs in WORKERS processes of a multiprocessing pool made by
fork: the data are loaded before the pool is made, so that every worker shares them and nothing
but an item's number and its small result is pickled. The pool is made before the timings, as a
session keeps it. Each form is timed on its own, the best of two runs (the first also pays the
pages it touches first); the data's reading is not timed.

Usage (every command prints "name value" lines):
  numpy_peers.py prepare-csv DATA.csv DATA.npz      the CSV's columns (a blank is code 0) stored
  numpy_peers.py tables DATA.npz WORKERS CHECKS     frequencies, cross, crosses
  numpy_peers.py profiles DATA.npz WORKERS SIDE... CHECKS   CHECKS-SIDE.txt for each side, or "-"
  numpy_peers.py significance DIR INTERVIEWS THRESHOLD WORKERS CHECKS   "name SECONDS PROCESSOR" lines
  numpy_peers.py raking DATA.csv WEIGHTS.txt WORKERS
  numpy_peers.py factors DIR [OUTPUTS]
CHECKS is a file where the outputs compared with ours are written, "name value" lines.
"""
import io
import math
import multiprocessing
import os
import re
import sys
import time

# One thread for the linear algebra's library, whichever numpy links: a form "in one process" is
# on one core, and the forms on more cores are the workers' processes.
for variable in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS", "BLIS_NUM_THREADS"):
    os.environ[variable] = "1"

import numpy as np  # noqa: E402 (after the threads' settings, which it reads as it loads)

# The data of the command, set before the pool is made: the workers see them through fork.
DATA = {}
POOL = None


def best_of_two(job):
    """The least elapsed seconds of two runs of job, and its result."""
    times = []
    for _ in range(2):
        start = time.perf_counter()
        result = job()
        times.append(time.perf_counter() - start)
    return min(times), result


def processor_seconds(job, repeats=1):
    """The processor seconds of the process and of its threads for one run of job (of repeats)."""
    start = time.process_time()
    for _ in range(repeats):
        result = job()
    return (time.process_time() - start) / repeats, result


def make_pool(workers):
    global POOL
    POOL = multiprocessing.get_context("fork").Pool(workers)
    return POOL


def in_workers(function, items):
    """function of each item, WORKERS at a time in the pool's processes, the results in order."""
    return POOL.map(function, items, chunksize=max(1, len(items) // len(POOL._pool)))


def read_csv(path):
    """The columns of a CSV with a header line, a blank field read as 0 and NA as -1: names, a float
    matrix."""
    with open(path, "rb") as source:
        header, _, body = source.read().partition(b"\n")
    body = re.sub(rb"(?<![^,\n]),", b"0,", body).replace(b"NA", b"-1")
    names = header.decode().strip().split(",")
    return names, np.loadtxt(io.BytesIO(body), delimiter=",", dtype=np.float64, ndmin=2)


def chi_square(counts):
    """The chi-square of a table by its formula, its empty rows and columns left out, and its
    degrees of freedom."""
    counts = counts[counts.sum(axis=1) > 0][:, counts.sum(axis=0) > 0]
    total = counts.sum()
    expected = np.outer(counts.sum(axis=1), counts.sum(axis=0)) / total
    freedom = (counts.shape[0] - 1) * (counts.shape[1] - 1)
    return (float((counts * counts / expected).sum() - total) if freedom > 0 else math.nan), freedom


def chi_square_risk(statistic, freedom):
    """P(X > statistic) for a chi-square of the given degrees of freedom, by the closed forms of
    the upper tail (a sum of Poisson terms for an even number, with the normal tail for an odd)."""
    if math.isnan(statistic) or freedom <= 0:
        return math.nan
    half = statistic / 2.0
    if freedom % 2 == 0:
        term, total = math.exp(-half), 0.0
        for k in range(freedom // 2):
            if k > 0:
                term *= half / k
            total += term
        return min(1.0, total)
    root = math.sqrt(statistic)
    total = math.erfc(root / math.sqrt(2.0))
    term = math.sqrt(2.0 / math.pi) * math.exp(-half) * root if freedom > 1 else 0.0
    for k in range(1, (freedom - 1) // 2 + 1):
        if k > 1:
            term *= statistic / (2 * k - 1)
        total += term
    return min(1.0, total)


def stored(value):
    """A value as ours stores it: a quotient of nothing is its missing value."""
    return value if math.isfinite(value) else -999999.99


def write_checks(path, values):
    with open(path, "w") as out:
        for name, value in values:
            out.write(f"{name} {value:.17g}\n")


# ---- tables: 50 weighted frequency tables, one cross table, 49 crosses with their chi-square.

def frequency(q):
    """The table as ours makes it: the counts of the question's modalities, of the interviews not
    asked (a blank) and of all; their percentages of all."""
    codes, weights, width = DATA["codes"], DATA["weights"], DATA["width"]
    counts = np.bincount(codes[q], weights=weights, minlength=width)
    total = counts.sum()
    lines = np.concatenate([counts[1:DATA["sizes"][q] + 1], [counts[0], total]])
    return lines, 100.0 * lines / total


def with_totals(counts):
    """The table with its Total column and line."""
    lines = np.column_stack([counts, counts.sum(axis=1)])
    return np.vstack([lines, lines.sum(axis=0)])


def cross(pair):
    """The table as ours makes it, its Total line and column included: counts, row and column
    percentages; and its chi-square."""
    rows, columns = pair
    codes, weights, width, sizes = DATA["codes"], DATA["weights"], DATA["width"], DATA["sizes"]
    counts = np.bincount(codes[rows] * width + codes[columns], weights=weights,
                         minlength=width * width).reshape(width, width)[1:sizes[rows] + 1, 1:sizes[columns] + 1]
    table = with_totals(counts)
    row_percent = 100.0 * table / table[:, -1:]
    column_percent = 100.0 * table / table[-1:, :]
    return table, row_percent, column_percent, chi_square(counts)[0]


def load_columns(path):
    stored = np.load(path)
    codes = np.ascontiguousarray(stored["codes"].astype(np.intp))
    DATA.update(codes=codes, weights=stored["weights"], width=int(codes.max()) + 1, names=list(stored["names"]),
                sizes=[int(c.max()) for c in codes])


def cells(prefix, table):
    """A table's cells as ours names them: PREFIX_ROW_COLUMN."""
    return [(f"{prefix}_{i}_{j}", stored(float(value))) for (i, j), value in np.ndenumerate(table)]


def tables(path, workers, checks):
    """The three tasks, timed; every cell of every table and every cross's chi-square written to
    CHECKS, as ours names them ("freq_Q_0_ROW_COLUMN", "cross_Q_Q_TABLE_ROW_COLUMN",
    "chi2_Q_Q")."""
    load_columns(path)
    questions = list(range(DATA["codes"].shape[0]))
    pairs = [(0, q) for q in questions[1:]]
    make_pool(workers)
    jobs = {
        "frequencies": (lambda: [frequency(q) for q in questions], lambda: in_workers(frequency, questions)),
        "cross": (lambda: [cross((0, 1))], None),
        "crosses": (lambda: [cross(p) for p in pairs], lambda: in_workers(cross, pairs)),
    }
    results = {}
    for task, (one, spread) in jobs.items():
        seconds, results[task] = best_of_two(one)
        print(task, "numpy", f"{seconds:.6f}")
        if spread is not None:
            seconds, spread_result = best_of_two(spread)
            print(task, f"numpy_{workers}w", f"{seconds:.6f}")
            same_tables(task, results[task], spread_result)
    names = DATA["names"]
    values = []
    for q, table in zip(questions, results["frequencies"]):
        values += cells(f"freq_{names[q]}_0", np.column_stack(table))
    for (r, c), table in zip(pairs, results["crosses"]):
        for t in range(3):
            values += cells(f"cross_{names[r]}_{names[c]}_{t}", table[t])
        values.append((f"chi2_{names[r]}_{names[c]}", table[3]))
    write_checks(checks, values)


def same_tables(task, one, spread):
    """The forms in one process and in the workers must give the same tables."""
    for a, b in zip(one, spread):
        if not np.array_equal(a[0], b[0]):
            sys.exit(f"numpy's {task} in the workers differ from its {task} in one process")


# ---- profiles: the blocks of a crossed profile (counts, row and column percentages), with the
# chi-square of each pair for the advanced table; unweighted, as the profiles count.

def block(item, test):
    run, rows, columns = item
    codes, width = DATA["codes"], DATA["width"]
    # The row's part of the combined code, made once per row question as its pairs come (in row
    # order) in a run.
    if DATA["part"][0] != (run, rows):
        DATA["part"] = ((run, rows), codes[rows] * width)
    part = DATA["part"][1]
    counts = np.bincount(part + codes[columns], minlength=width * width).reshape(width, width)
    counts = counts[1:DATA["sizes"][rows] + 1, 1:DATA["sizes"][columns] + 1]
    result = (counts, 100.0 * counts / counts.sum(axis=1, keepdims=True),
              100.0 * counts / counts.sum(axis=0, keepdims=True))
    return result + (chi_square(counts)[0],) if test else result


def crossed_block(pair):
    return block(pair, False)


def advanced_block(pair):
    return block(pair, True)


def write_profile_checks(path, sizes, side, pairs, crossed, advanced):
    """Every cell of the blocks and every pair's chi-square, laid out as ours lays out its tables:
    one row per row modality of every row question, one column per column modality of every column
    question, the pairs numbered in row order."""
    row_start = np.concatenate([[0], np.cumsum(sizes[:side])])
    column_start = np.concatenate([[0], np.cumsum(sizes[side:2 * side])])
    values = []
    for k, ((r, c), made) in enumerate(zip(pairs, crossed)):
        for kind, table in enumerate(made):
            for (i, j), value in np.ndenumerate(table):
                values.append((f"crossed_{kind}_{row_start[r] + i}_{column_start[c - side] + j}", stored(float(value))))
    values += [(f"chi2_{k}", stored(made[3])) for k, made in enumerate(advanced)]
    write_checks(path, values)


def profiles(path, workers, sides, checks):
    """The blocks of each side's profile, timed; with CHECKS (not "-"), their outputs written to
    CHECKS-SIDE.txt."""
    load_columns(path)
    codes = DATA["codes"]
    DATA.update(part=(None, None), sizes=[int(c.max()) for c in codes])
    make_pool(workers)
    runs = iter(range(1 << 30))
    for side in sides:
        pairs = [(r, side + c) for r in range(side) for c in range(side)]
        share = -(-len(pairs) // workers)
        made = {}
        for name, function in (("crossed", crossed_block), ("advanced", advanced_block)):
            seconds, made[name] = best_of_two(lambda: [function((run, r, c)) for run in [next(runs)] for r, c in pairs])
            print(f"{name}-{side}", "numpy", f"{seconds:.6f}")
            # An equal share of the pairs to each worker, in row order, as R's processes take them.
            seconds, spread = best_of_two(lambda: POOL.map(function, [(run, r, c) for run in [next(runs)] for r, c in pairs],
                                                           chunksize=share))
            print(f"{name}-{side}", f"numpy_{workers}w", f"{seconds:.6f}")
            same_tables(name, made[name], spread)
        if checks != "-":
            write_profile_checks(f"{checks}-{side}.txt", DATA["sizes"], side, pairs, made["crossed"], made["advanced"])


# ---- significance: every pair of Q1..Q50 by Q51..Q100 tested (weighted, chi-square by its
# formula), the pairs of risk at most THRESHOLD % listed; the regression of Q1 on Q2..Q11 by the
# normal equations.

def row_tests(i):
    codes, weights, columns, width = DATA["codes"], DATA["weights"], DATA["columns"], DATA["width"]
    key = codes[i] * width
    tests = []
    for j in columns:
        counts = np.bincount(key + codes[j], weights=weights, minlength=width * width).reshape(width, width)[1:, 1:]
        statistic, freedom = chi_square(counts)
        tests.append((i, j, statistic, freedom))
    return tests


def timed_call(call):
    """A worker's call and its own processor seconds, for the processor time of a form in workers
    (the kernel counts a worker's time in the parent's only when the pool is ended)."""
    function, item = call
    start = time.process_time()
    result = function(item)
    return result, time.process_time() - start


def in_timed_workers(function, items):
    """in_workers, with the workers' processor seconds summed."""
    parts = in_workers(timed_call, [(function, item) for item in items])
    return [part[0] for part in parts], sum(part[1] for part in parts)


def measured(job):
    """Elapsed and processor seconds of a run of job (its workers' included: job answers its result
    and their processor seconds), and its result."""
    wall, processor = time.perf_counter(), time.process_time()
    result, workers = job()
    return time.perf_counter() - wall, time.process_time() - processor + workers, result


def best_measured(runs, job):
    """The run of least elapsed time of `runs` runs of job, as measured gives it."""
    return min((measured(job) for _ in range(runs)), key=lambda run: run[0])


def search(rows, spread):
    parts, workers = in_timed_workers(row_tests, rows) if spread else ([row_tests(i) for i in rows], 0.0)
    listed = []
    for i, j, statistic, freedom in (t for part in parts for t in part):
        risk = 100.0 * chi_square_risk(statistic, freedom)
        if not math.isnan(risk) and risk <= DATA["threshold"]:
            listed.append((i + 1, j + 1, risk))
    return listed, workers


def regression_blocks(rows):
    x, y = DATA["x"][rows[0]:rows[1]], DATA["y"][rows[0]:rows[1]]
    return x.T @ x, x.T @ y


def regression(spread, workers):
    """The coefficients, their standard errors, the statistics of their probabilities, every fitted
    value and its gap from the observed one; and the workers' processor seconds."""
    x, y = DATA["x"], DATA["y"]
    processor = 0.0
    if spread:
        edges = np.linspace(0, len(y), workers + 1).astype(int)
        parts, processor = in_timed_workers(regression_blocks, list(zip(edges[:-1], edges[1:])))
        xx, xy = sum(p[0] for p in parts), sum(p[1] for p in parts)
    else:
        xx, xy = x.T @ x, x.T @ y
    inverse = np.linalg.inv(xx)
    b = inverse @ xy
    fitted = x @ b
    scale = math.sqrt(float(((y - fitted) ** 2).sum()) / (len(y) - len(b)))
    errors = np.sqrt(np.diag(inverse)) * scale
    return (b, errors, b / errors, fitted, (fitted - y) / y * 100.0), processor


def significance(folder, interviews, threshold, workers, checks):
    """The search on one process (timed on the first 10 row questions, times 5, as R's) and in the
    workers, the regression in one process and with its cross products summed in the workers:
    "scan-one|scan-all|rlm-one|rlm-all SECONDS PROCESSOR" lines; the significant pairs ("pair_I_J
    risk"), the coefficients ("coef_K") and their standard errors ("se_K") written to CHECKS."""
    questions = 100
    matrix = np.fromfile(os.path.join(folder, "codes.bin"), dtype=np.uint8,
                         count=interviews * questions).reshape(interviews, questions)
    codes = np.ascontiguousarray(matrix.T.astype(np.intp))
    weights = np.fromfile(os.path.join(folder, "weights.bin"), dtype=np.float64, count=interviews)
    answered = (matrix[:, :11] > 0).all(axis=1)
    x = np.column_stack([np.ones(int(answered.sum()))] + [matrix[answered, k].astype(np.float64) for k in range(1, 11)])
    DATA.update(codes=codes, weights=weights, columns=list(range(50, 100)), threshold=threshold, width=int(codes.max()) + 1,
                x=x, y=matrix[answered, 0].astype(np.float64))
    make_pool(workers)
    rows = list(range(50))
    wall, processor, _ = measured(lambda: search(rows[:10], False))
    print("scan-one", f"{wall * 5:.6f}", f"{processor * 5:.6f}")
    wall, processor, listed = measured(lambda: search(rows, True))
    print("scan-all", f"{wall:.6f}", f"{processor:.6f}")
    # The best of 3, as ours and R's: a first run also pays the pages it touches first.
    wall, processor, fit = best_measured(3, lambda: regression(False, workers))
    print("rlm-one", f"{wall:.6f}", f"{processor:.6f}")
    wall, processor, spread_fit = best_measured(3, lambda: regression(True, workers))
    print("rlm-all", f"{wall:.6f}", f"{processor:.6f}")
    gap = np.max(np.abs(spread_fit[0] - fit[0]) / np.abs(fit[0]))
    if not gap <= 1e-9:
        sys.exit(f"numpy's regression in the workers gives other coefficients than in one process ({gap:.3g})")
    write_checks(checks, [(f"pair_{i}_{j}", risk) for i, j, risk in listed] +
                 [(f"coef_{k}", b) for k, b in enumerate(fit[0])] + [(f"se_{k}", e) for k, e in enumerate(fit[1])])


# ---- raking: an iterative proportional fit of the 4-way cell table to uniform margins.

def cell_counts(bounds):
    """The counts of the cells of a block of interviews (the data shared by fork)."""
    codes, valid = DATA["codes"][:, bounds[0]:bounds[1]], DATA["valid"][bounds[0]:bounds[1]]
    return np.bincount(np.ravel_multi_index(tuple(codes[:, valid]), DATA["sizes"]), minlength=DATA["cells"])


def rake(spread, workers):
    codes, sizes, valid = DATA["codes"], DATA["sizes"], DATA["valid"]
    n = codes.shape[1]
    # An interview without answer to a raked question (NA) takes no part: weight 0.
    cell = np.ravel_multi_index(tuple(codes[:, valid]), sizes)
    if spread:
        edges = np.linspace(0, n, workers + 1).astype(int)
        counts = sum(in_workers(cell_counts, list(zip(edges[:-1], edges[1:]))))
    else:
        counts = np.bincount(cell, minlength=DATA["cells"])
    counts = counts.reshape(sizes).astype(np.float64)
    axes = range(4)
    others = [tuple(a for a in axes if a != q) for q in axes]
    margins = [counts.sum(axis=others[q]) for q in axes]
    targets = [np.where(m > 0, n / np.count_nonzero(m), 0.0) for m in margins]
    fit = counts.copy()
    while True:
        for q in axes:
            m = fit.sum(axis=others[q])
            shape = [1, 1, 1, 1]
            shape[q] = -1
            fit *= np.divide(targets[q], m, out=np.zeros_like(m), where=m > 0).reshape(shape)
        gap = max(np.abs(fit.sum(axis=others[q]) - targets[q]).max() for q in axes)
        if gap <= 1e-9 * n:
            break
    factor = np.divide(fit, counts, out=np.zeros_like(fit), where=counts > 0)
    weights = np.zeros(n)
    weights[valid] = factor.ravel()[cell]
    return weights


def raking(path, weights_path, workers):
    _, matrix = read_csv(path)
    codes = np.ascontiguousarray(matrix[:, :4].T.astype(np.intp))
    DATA.update(codes=codes, sizes=tuple(int(c.max()) + 1 for c in codes), valid=(codes >= 0).all(axis=0))
    DATA["cells"] = int(np.prod(DATA["sizes"]))
    make_pool(workers)
    seconds, weights = best_of_two(lambda: rake(False, workers))
    print("ipf-numpy", f"{seconds:.6f}")
    seconds, spread_weights = best_of_two(lambda: rake(True, workers))
    print(f"ipf-numpy_{workers}w", f"{seconds:.6f}")
    if not np.array_equal(weights, spread_weights):
        sys.exit("numpy's fit in the workers gives other weights than in one process")
    np.savetxt(weights_path, weights, fmt="%.17g")


# ---- factors: MCA, CA and PCA by an eigen-decomposition of a small matrix, with FactoMineR's
# outputs (eigenvalues; coordinates, qualities and contributions of columns and rows, 5 axes).

AXES = 5


def correspondence(cross, masses, total, row_distances, column_distances, row_coordinates):
    values, vectors = np.linalg.eigh(cross)
    values, vectors = values[::-1], vectors[:, ::-1]
    lam, v = values[:AXES], vectors[:, :AXES]
    columns = v / np.sqrt(masses)[:, None] * np.sqrt(lam)
    rows = row_coordinates(columns, lam)
    total = np.asarray(total, dtype=np.float64)
    if total.ndim == 1:
        total = total[:, None]
    return {"eig": values, "var": (columns, columns ** 2 / column_distances[:, None], 100 * masses[:, None] * columns ** 2 / lam),
            "ind": (rows, rows ** 2 / row_distances[:, None], 100 * rows ** 2 / total / lam)}


def mca(codes):
    n, q = codes.shape
    levels = codes.max(axis=0)
    offsets = np.concatenate([[0], np.cumsum(levels)[:-1]])
    p = int(levels.sum())
    # The disjunctive table as 0/1 columns; the Burt table its cross product (BLAS).
    z = np.zeros((n, p))
    z[np.arange(n)[:, None], codes - 1 + offsets] = 1.0
    burt = z.T @ z
    c = np.diag(burt) / (n * q)
    cross = (n * burt / (n * q) ** 2 - np.outer(c, c)) / np.sqrt(np.outer(c, c))
    return correspondence(cross, c, n, (z @ (1 / c)) / q ** 2 - 1, 1 / (q * c) - 1,
                          lambda g, lam: z @ g / q / np.sqrt(lam))


def ca(x):
    p = x / x.sum()
    r, c = p.sum(axis=1), p.sum(axis=0)
    s = (p - np.outer(r, c)) / np.sqrt(np.outer(r, c))
    profiles = p / r[:, None]
    return correspondence(s.T @ s, c, 1 / r, (((profiles - c) ** 2) / c).sum(axis=1),
                          (((p / c - r[:, None]) ** 2) / r[:, None]).sum(axis=0),
                          lambda g, lam: profiles @ g / np.sqrt(lam))


def pca(x):
    n = x.shape[0]
    m = x.mean(axis=0)
    covariance = x.T @ x / n - np.outer(m, m)
    s = np.sqrt(np.diag(covariance))
    values, vectors = np.linalg.eigh(covariance / np.outer(s, s))
    values, vectors = values[::-1], vectors[:, ::-1]
    lam, v = values[:AXES], vectors[:, :AXES]
    columns = v * np.sqrt(lam)
    loadings = v / s[:, None]
    rows = x @ loadings - m @ loadings
    distances = (x * x) @ (1 / s ** 2) - 2 * (x @ (m / s ** 2)) + (m ** 2 / s ** 2).sum()
    return {"eig": values, "var": (columns, columns ** 2, 100 * v ** 2),
            "ind": (rows, rows ** 2 / distances[:, None], 100 * rows ** 2 / n / lam)}


def factors(folder, outputs):
    """Each analysis's processor seconds and its first eigenvalues, "case SECONDS EIGENVALUE..."
    lines; the data sets and their sizes (sizes.txt) as statistics_benchmark wrote them. With
    OUTPUTS (not "-"), every output written there for factors.R's check against FactoMineR's:
    OUTPUTS-CASE-PART-KIND.bin, the doubles of a matrix of 5 columns row by row (PART var or ind,
    KIND coord, cos2 or contrib)."""
    with open(os.path.join(folder, "sizes.txt")) as listed:
        sizes = {name: (int(rows), int(columns)) for name, rows, columns in (line.split() for line in listed)}
    types = {"mca": np.int32, "ca": np.float64, "pca": np.float64}
    data = {name: np.fromfile(os.path.join(folder, f"{name}.bin"), dtype=types[name],
                              count=sizes[name][0] * sizes[name][1]).reshape(sizes[name]) for name in types}
    for name, analysis in (("mca", mca), ("ca", ca), ("pca", pca)):
        # A CA takes a few milliseconds: made 20 times, timed as a whole, as ours.
        seconds, result = processor_seconds(lambda: analysis(data[name]), 20 if name == "ca" else 1)
        print(name, f"{seconds:.6f}", " ".join(f"{v:.12g}" for v in result["eig"][:AXES]))
        if outputs != "-":
            for part in ("var", "ind"):
                for kind, matrix in zip(("coord", "cos2", "contrib"), result[part]):
                    np.ascontiguousarray(matrix, dtype=np.float64).tofile(f"{outputs}-{name}-{part}-{kind}.bin")


def main(argv):
    command = argv[1]
    if command == "prepare-csv":
        names, matrix = read_csv(argv[2])
        questions = [k for k, name in enumerate(names) if name != "POIDS"]
        weights = matrix[:, names.index("POIDS")] if "POIDS" in names else np.ones(len(matrix))
        np.savez(argv[3], codes=np.ascontiguousarray(matrix[:, questions].T.astype(np.int16)), weights=weights,
                 names=np.array([names[k] for k in questions]))
    elif command == "tables":
        tables(argv[2], int(argv[3]), argv[4])
    elif command == "profiles":
        profiles(argv[2], int(argv[3]), [int(s) for s in argv[4:-1]], argv[-1])
    elif command == "significance":
        significance(argv[2], int(argv[3]), float(argv[4]), int(argv[5]), argv[6])
    elif command == "raking":
        raking(argv[2], argv[3], int(argv[4]))
    elif command == "factors":
        factors(argv[2], argv[3] if len(argv) > 3 else "-")
    else:
        sys.exit(f"unknown command {command}")
    if POOL is not None:
        POOL.terminate()


if __name__ == "__main__":
    main(sys.argv)
