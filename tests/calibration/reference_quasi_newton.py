#!/usr/bin/env python3
"""Independent evaluation of one cycle of the bounded quasi-Newton minimiser.

It shares no code with the C++ minimiser: the cycle is re-typed here step by step on Python floats
(IEEE doubles) in the minimiser's order of operations: clamp, reset the factors L = I and
D = (1, 1, 1, 1, 0.000001), clamp; evaluate; forward gradient (h = |x| / 1000, at least 0.000001);
then per iteration the forward and backward solve over the packed rows, the projection, the
backtracking search with quartered steps (at most 50 rejected), the test for a significant move
against 1E-7 / 100000 / 100, and the two rank-one updates of the factors with σ = 1 / (D1 · step)
and σ = 1 / projection. Only +, -, *, / and abs are used, so the results do not depend on a C library.

The test problem is the one of tests/calibration/quasi_newton_test.cpp (WholeCycleIsReproducedToTheLastBit):
a coupled, non-quadratic objective started at 100 in the calibration box.

Writes tests/data/calibration/quasi_newton_reference.txt: one named value a line, doubles as hex floats.

Regenerate with:
    python3 tests/calibration/reference_quasi_newton.py > tests/data/calibration/quasi_newton_reference.txt
With --check FILE it recomputes the values and fails unless FILE holds exactly them (run by CTest).
"""
import sys

N = 5
ITERATION_LIMIT = 500
REJECTED_STEP_LIMIT = 50
SIGNIFICANT_MOVE = 1e-7 / 100000.0 / 100.0


def diagonal_position(i):
    """Position of D[i] in the packed rows: row 1 starts at 1, row r + 1 starts n + 1 - r after row r."""
    p = 1
    for r in range(1, i):
        p += N + 1 - r
    return p


class Cycle:
    def __init__(self, objective, start, lower, upper):
        self.f = objective
        self.x = [0.0] + list(start)
        self.lower = [0.0] + list(lower)
        self.upper = [0.0] + list(upper)
        self.a = [0.0] * 16  # packed factors, 1..15
        self.evaluations = 0
        self.points = 0  # every call of the objective, counted or not

    def evaluate(self):
        self.points += 1
        return self.f(self.x)

    def clamp(self):
        for i in range(1, N + 1):
            if self.x[i] > self.lower[i]:
                if self.x[i] >= self.upper[i]:
                    self.x[i] = self.upper[i]
            else:
                self.x[i] = self.lower[i]

    def reset_factors(self):
        self.a = [0.0] * 16
        for i in range(1, N + 1):
            self.a[diagonal_position(i)] = 1.0
        self.a[diagonal_position(N)] = 0.000001

    def gradient(self, f0):
        g = [0.0] * (N + 1)
        for i in range(1, N + 1):
            h = abs(self.x[i]) / 1000
            if h < 0.000001:
                h = 0.000001
            self.x[i] = self.x[i] + h
            fi = self.evaluate()
            self.evaluations += 1
            g[i] = (fi - f0) / h
            self.x[i] = self.x[i] - h
        return g

    def solve(self, t):
        """t holds b; returns t with L·D·Lᵀ·t = b."""
        a = self.a
        t = list(t)
        p = 1
        for i in range(2, N + 1):
            s = t[i]
            p = i
            for j in range(1, i):
                s = s - a[p] * t[j]
                p = p + N - j
            t[i] = s
        t[N] = t[N] / a[p]
        for k in range(2, N + 1):
            i = N + 1 - k
            q = p - k
            s = t[i] / a[q]
            p = q
            for j in range(i + 1, N + 1):
                q = q + 1
                s = s - a[q] * t[j]
            t[i] = s
        return t

    def update(self, z, sigma):
        """Factors of L·D·Lᵀ + σ·z·zᵀ; abandoned at the first diagonal that would be 0 or negative."""
        a = self.a
        z = list(z)
        w = [0.0] * (N + 1)
        w[1] = z[1]
        for i in range(2, N + 1):
            s = z[i]
            p = i
            for j in range(1, i):
                s = s - a[p] * w[j]
                p = p + N - j
            w[i] = s
        beta = [0.0] * (N + 1)
        for i in range(1, N + 1):
            p = diagonal_position(i)
            d_bar = sigma * (w[i] * w[i]) + a[p]
            if d_bar <= 0:
                return
            a[p] = d_bar
            beta[i] = sigma * w[i] / d_bar
            sigma = sigma - d_bar * (beta[i] * beta[i])
        for i in range(1, N):
            p = diagonal_position(i)
            for j in range(i + 1, N + 1):
                p = p + 1
                z[j] = z[j] - a[p] * w[i]
                a[p] = a[p] + beta[i] * z[j]

    def significant_move(self, step, t):
        for k in range(1, N + 1):
            move = abs(step * t[k])
            if move / (abs(self.x[k]) + 1) > SIGNIFICANT_MOVE:
                return True
        return False

    def run(self):
        self.clamp()
        self.reset_factors()
        self.clamp()
        fmin = self.evaluate()
        self.evaluations += 1
        iterations = 0
        g = self.gradient(fmin)
        while True:
            iterations += 1
            t = self.solve([0.0] + [-g[i] for i in range(1, N + 1)])
            projection = 0.0
            for i in range(1, N + 1):
                projection = projection + t[i] * g[i]
            g0 = list(g)
            saved = list(self.x)
            tries = 0
            step = 1.0
            while True:
                for i in range(1, N + 1):
                    self.x[i] = saved[i] + step * t[i]
                self.clamp()
                value = self.evaluate()
                self.evaluations += 1
                if value < fmin:
                    break
                tries += 1
                if tries >= REJECTED_STEP_LIMIT:
                    self.x = saved
                    return fmin, iterations
                step = step / 4
            fmin = value
            if iterations >= ITERATION_LIMIT or not self.significant_move(step, t):
                return fmin, iterations + 1
            g1 = self.gradient(fmin)
            s1 = 0.0
            for i in range(1, N + 1):
                s1 = s1 + t[i] * g1[i]
            g = g1
            d1 = s1 - projection
            if d1 <= 0:
                continue
            self.update([0.0] + [g1[i] - g0[i] for i in range(1, N + 1)], 1 / (d1 * step))
            self.update(g0, 1 / projection)


def objective(x):
    # e = x - (80, 120, 90, 110, 30); grouped and summed left to right as the C++ test writes it.
    e1 = x[1] - 80.0
    e2 = x[2] - 120.0
    e3 = x[3] - 90.0
    e4 = x[4] - 110.0
    e5 = x[5] - 30.0
    q = e1 * e2
    return (e1 * e1 + 0.5 * (e2 * e2) + 0.002 * (q * q) / 100.0 + (e3 * e3) * (e3 * e3) / 1000.0
            + 2.0 * (e4 * e4) + 0.3 * (e1 * e4) + 0.0001 * (e5 * e5))


def reference_text():
    cycle = Cycle(objective, [100.0] * 5, [50.0, 50.0, 50.0, 50.0, 4.0], [150.0, 200.0, 150.0, 200.0, 250.0])
    fmin, iterations = cycle.run()
    lines = ["# End of one quasi-Newton cycle on the coupled test objective, generated by",
             "# tests/calibration/reference_quasi_newton.py; do not edit.",
             "evaluations %d" % cycle.evaluations,
             "objective_calls %d" % cycle.points,
             "iterations %d" % iterations]
    lines += ["x%d %s" % (i, cycle.x[i].hex()) for i in range(1, N + 1)]
    lines.append("fmin %s" % fmin.hex())
    lines += ["factor%d %s" % (p, cycle.a[p].hex()) for p in range(1, 16)]
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        text = reference_text()
        with open(sys.argv[2], encoding="utf-8", newline="") as f:
            committed = f.read()
        if text != committed:
            ours, theirs = text.splitlines(), committed.splitlines()
            line = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b), min(len(ours), len(theirs)))
            sys.stderr.write("%s differs from what reference_quasi_newton.py computes, first at line %d\n"
                             % (sys.argv[2], line + 1))
            sys.exit(1)
        return
    if len(sys.argv) != 1:
        sys.stderr.write("usage: reference_quasi_newton.py [--check FILE]\n")
        sys.exit(2)
    sys.stdout.write(reference_text())


if __name__ == "__main__":
    main()
