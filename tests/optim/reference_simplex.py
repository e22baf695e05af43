# Reference for tests/optim/nelder_mead_test.cpp: the simplex steps written out a second time,
# independently of the C++ code, with Python doubles in the same order of operations. Run: python3 reference_simplex.py
# With --check TEST.cpp: fails unless the test holds every value printed (run by CTest).
import sys


# Independent re-implementation of the downhill simplex as organised in the test's comment.
def minimise(f, n, start, step, reqmin, konvge, kcount):
    start = list(start)
    nn = n + 1; dn = float(n); dnn = float(n + 1); rq = reqmin * dn
    icount = 0; numres = 0; jcount = konvge; dl = 100.0
    while True:
        p = [None] * (nn + 1); y = [0.0] * (nn + 1)
        p[nn] = start[:]; y[nn] = f(start)
        for j in range(1, n + 1):
            x = start[j]; start[j] = start[j] + step[j] * dl
            p[j] = start[:]; y[j] = f(start); start[j] = x
        icount += nn
        ylo = y[1]; ilo = 1
        for i in range(2, nn + 1):
            if y[i] < ylo: ylo = y[i]; ilo = i
        while True:
            ynl = y[1]; ihi = 1
            for i in range(2, nn + 1):
                if y[i] > ynl: ynl = y[i]; ihi = i
            pbar = [0.0] * (n + 1)
            for i in range(1, n + 1):
                z = 0.0
                for j in range(1, nn + 1): z += p[j][i]
                z -= p[ihi][i]; pbar[i] = z / dn
            pstar = [0.0] + [pbar[i] + 1.0 * (pbar[i] - p[ihi][i]) for i in range(1, n + 1)]
            ystar = f(pstar); icount += 1
            shrunk = False
            if ystar < ylo:
                p2 = [0.0] + [pbar[i] + 2.0 * (pstar[i] - pbar[i]) for i in range(1, n + 1)]
                y2 = f(p2); icount += 1
                if ystar < y2: p[ihi] = pstar; y[ihi] = ystar
                else: p[ihi] = p2; y[ihi] = y2
            else:
                l = sum(1 for i in range(1, nn + 1) if y[i] > ystar)
                if l > 1: p[ihi] = pstar; y[ihi] = ystar
                elif l == 0:
                    p2 = [0.0] + [pbar[i] + 0.5 * (p[ihi][i] - pbar[i]) for i in range(1, n + 1)]
                    y2 = f(p2); icount += 1
                    if y[ihi] < y2:
                        for j in range(1, nn + 1):
                            p[j] = [0.0] + [(p[j][i] + p[ilo][i]) * 0.5 for i in range(1, n + 1)]
                            y[j] = f(p[j])
                        icount += nn
                        if icount > kcount: break
                        ylo = y[1]; ilo = 1
                        for i in range(2, nn + 1):
                            if y[i] < ylo: ylo = y[i]; ilo = i
                        continue
                    else: p[ihi] = p2; y[ihi] = y2
                else:
                    p2 = [0.0] + [pbar[i] + 0.5 * (pstar[i] - pbar[i]) for i in range(1, n + 1)]
                    y2 = f(p2); icount += 1
                    if y2 <= ystar: p[ihi] = p2; y[ihi] = y2
                    else: p[ihi] = pstar; y[ihi] = ystar
            if y[ihi] < ylo: ylo = y[ihi]; ilo = ihi
            jcount -= 1
            if jcount != 0: continue
            if icount > kcount: break
            jcount = konvge
            z = 0.0
            for i in range(1, nn + 1): z += y[i]
            x = z / dnn; z = 0.0
            for i in range(1, nn + 1): z += (y[i] - x) * (y[i] - x)
            if z <= rq: break
        xmin = p[ilo][:]; ynewlo = y[ilo]
        if icount > kcount: return xmin, ynewlo, icount, numres, 2
        ifault = 0
        for i in range(1, n + 1):
            d = step[i] * 1.0
            xmin[i] += d; z = f(xmin); icount += 1
            if z < ynewlo: ifault = 2; break
            xmin[i] -= 2.0 * d; z = f(xmin); icount += 1
            if z < ynewlo: ifault = 2; break
            xmin[i] += d
        if ifault == 0: return xmin, ynewlo, icount, numres, 0
        start = xmin[:]; dl = 1.0; numres += 1

def check_pasted(lines, test_source):
    """--check TEST.cpp: every double printed must stand in the test, written as printed (the tests
    paste them), so the test's expected values cannot drift from this independent computation."""
    with open(test_source, encoding="utf-8") as f:
        source = f.read()
    missing = [w for line in lines for w in line.split()[1:] if ("." in w or "e" in w) and w not in source]
    for w in missing:
        sys.stderr.write("%s does not hold the reference value %s\n" % (test_source, w))
    return not missing


def reference_lines():
    ros = lambda x: 100.0 * (x[2] - x[1] * x[1]) * (x[2] - x[1] * x[1]) + (1.0 - x[1]) * (1.0 - x[1])
    r = minimise(ros, 2, [0, -1.2, 1.0], [0, 0.001, 0.001], 1e-14, 10, 50000)
    lines = ["ros %r %r %r %d %d %d" % (r[0][1], r[0][2], r[1], r[2], r[3], r[4])]
    # A 3-parameter function with cross terms.
    g = lambda x: (x[1] - 1.0) * (x[1] - 1.0) + 2.0 * (x[2] + 0.5) * (x[2] + 0.5) + (x[3] - x[1]) * (x[3] - x[1]) * 3.0 + x[1] * x[2]
    r = minimise(g, 3, [0, 0.0, 0.0, 0.0], [0, 0.01, 0.02, 0.03], 1e-10, 5, 3000)
    lines.append("g3 %r %r %r %r %d %d %d" % (r[0][1], r[0][2], r[0][3], r[1], r[2], r[3], r[4]))
    return lines


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        sys.exit(0 if check_pasted(reference_lines(), sys.argv[2]) else 1)
    print("\n".join(reference_lines()))
