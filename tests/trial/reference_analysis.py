# Reference for RunAnalysis.FollowsTheMinimiserOnTheScriptedFlock (trial_analysis_test.cpp): the analysis
# of the scripted linear flock written out a second time, independently of the C++ code: one diet with
# energy 3000 and protein 20, corn (3350 kcal/kg, 8.5 %) at 50 %, parameter p meaning the increase p / 1000,
# a negative parameter costing 100,000,000, start 20 / 20, steps 2, reqmin 0.00001, konvge 25,
# kcount 6000. Run: python3 reference_analysis.py; with --check trial_analysis_test.cpp it fails unless the
# test holds every value printed (run by CTest).
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "optim"))
from reference_simplex import check_pasted, minimise

T2 = 1.6978
T3 = 39.816


def objective(p):
    x = [0.0] + [v / 1000.0 for v in p[1:]]
    if any(v < 0.0 for v in x[1:]):
        return 100000000.0
    energy = 3000.0
    energy += (50.0 * 3350.0 / 100.0) * x[1]
    protein = 20.0
    protein += (50.0 * 8.5 / 100.0) * x[2]
    dE = energy - 3000.0
    dP = protein - 20.0
    fcr = 1.8 - 0.002 * dE - 0.01 * dP
    age = 40.0 - 0.004 * dE + 0.1 * dP
    a = age - T3
    f = fcr - T2
    return a * a * 10000.0 + f * f * 10000000.0


xmin, ynewlo, icount, numres, ifault = minimise(objective, 2, [0, 20.0, 20.0], [0, 2.0, 2.0], 0.00001, 25, 6000)
line = "%r %r %r %d %d %d" % (xmin[1], xmin[2], ynewlo, icount, numres, ifault)
if len(sys.argv) == 3 and sys.argv[1] == "--check":
    sys.exit(0 if check_pasted(["analysis " + line], sys.argv[2]) else 1)
print(line)
