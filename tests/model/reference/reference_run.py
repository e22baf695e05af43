#!/usr/bin/env python3
"""Independent evaluation of whole growth runs, written straight from the model's formulas.

It shares no code with the C++ model: the part curves, default tables and every step of the run
(body-part tables, run initialisation, daily growth step with its protein and amino-acid passes,
body-part growth, diet changes on feed eaten and the scaling of the last day) are re-typed here in
plain Python. Python floats are IEEE doubles and math.exp/log/pow/sqrt call the C library, so on the
same libm the results are bit-identical to a C++ evaluation in the same order of operations.

Writes tests/data/model/reference_runs.txt: for each fixture its inputs ("in" lines, which the C++
test reads to set up the model) and its expected results ("out" lines), every double as a hex float.

Regenerate with:  python3 tests/model/reference/reference_run.py > tests/data/model/reference_runs.txt
"""
import math
import io
import sys

PART_CURVES = [  # name, male A b k, female A b k
    ("body_weight", 7962.0157, 4.7774, 0.03638, 6419.0497, 4.0908, 0.0356),
    ("blood", 185.300937, 4.494551, 0.049318, 136.292384, 4.197551, 0.048383),
    ("feathers", 256.652433, 5.930524, 0.057039, 232.837959, 5.718697, 0.057709),
    ("head", 91.170143, 4.100721, 0.051798, 60.058599, 3.681329, 0.062364),
    ("shanks", 202.451289, 4.399628, 0.047653, 105.553602, 3.866955, 0.060793),
    ("heart", 21.458466, 3.664393, 0.043465, 12.450963, 19.81287, 0.118009),
    ("bursa", 5.050515, 4480.861272, 0.322496, 3.019763, 9510.059186, 2.760425),
    ("gizzard", 40.193036, 3.161954, 0.058686, 36.615687, 3.389018, 0.056356),
    ("liver", 60.037146, 3.942449, 0.053677, 62.475045, 3.974504, 0.048994),
    ("lung", 41.022019, 5.120036, 0.037572, 20.083821, 4.391348, 0.048335),
    ("spleen", 12.924485, 4.663537, 0.024587, 5.051012, 3.812481, 0.034745),
    ("Pectoral", 836.709, 14.75493, 0.0752, 848.7613316, 11.3393207076, 0.06689407094),
    ("Sternum", 195.111752, 4.656483, 0.041434, 276.669386, 4.892665, 0.031896),
    ("Drum_Meat", 447.0, 4.84675, 0.04047, 308.605801, 4.607135, 0.042132),
    ("Tibia", 142.062665, 4.244089, 0.038489, 81.010306, 3.680983, 0.044437),
    ("Thigh_Meat", 636.385041, 5.251697, 0.038188, 411.072505, 4.771695, 0.043443),
    ("Femur", 111.721164, 4.551406, 0.036088, 62.151373, 3.939554, 0.042277),
    ("Wings", 326.196721, 4.750765, 0.042351, 242.574937, 4.477039, 0.046179),
    ("Neck", 117.388289, 4.200041, 0.045021, 113.592032, 4.044825, 0.039118),
    ("Back", 461.961471, 4.43069, 0.051567, 368.452468, 4.298033, 0.055873),
    ("Breast_Skin", 94.374351, 4.60146, 0.037461, 111.003645, 4.687972, 0.032041),
    ("Drum_Skin", 83.271991, 5.133756, 0.033061, 81.049513, 5.046864, 0.030168),
    ("Thigh_Skin", 80.880976, 4.713295, 0.032947, 122.637549, 5.043033, 0.028657),
    ("Wing_Skin", 81.601953, 4.470278, 0.041834, 97.763439, 4.813224, 0.035952),
    ("Neck_Skin", 71.435119, 8.717007, 0.063479, 72.809891, 4.277041, 0.044212),
    ("Back_Skin", 122.55928, 4.659793, 0.034569, 96.899012, 4.43613, 0.039764),
    ("Fat_Pad", 75.416798, 8.647825, 0.065999, 137.892483, 9.638438, 0.054239),
    ("intestine", 167.288988, 27.262276, 0.118162, 167.125583, 5.485094, 0.061775),
]

FAT_COEFF = {21: 0.0069192 / 0.1467, 22: 0.0069192 / 0.1467, 23: 0.0157232 / 0.1467,
             24: 0.012896 / 0.1467, 25: 0.015301599999999999 / 0.1467, 26: 0.0188976 / 0.1467,
             27: 0.248, 28: 0.0070680000000000005 / 0.1467}

AMINO = [  # k1 body protein, k2 feather protein, k3 maintenance; amino acids 1..12
    (0.04, 0.073, 0.069), (0.014, 0.026, 0.014), (0.017, 0.016, 0.071), (0.009, 0.007, 0.01),
    (0.052, 0.08, 0.067), (0.017, 0.055, 0.036), (0.027, 0.06, 0.043), (0.023, 0.005, 0.019),
    (0.051, 0.047, 0.034), (0.034, 0.085, 0.065), (0.029, 0.064, 0.039), (0.027, 0.08, 0.044)]

DEFAULT_CURVE = {1: [42.85, 0.9057, 5.139, 0.0588], 2: [38.6, 0.8061, 4.6172, 0.0635]}
COST_FACTOR = {0: 1.0, 1: 1 / 1000.0, 2: 2.205, 3: 0.0011025, 4: 0.02205}


def zeros(*shape):
    if len(shape) == 1:
        return [0.0] * shape[0]
    return [zeros(*shape[1:]) for _ in range(shape[0])]


class Run:
    def __init__(self, fx):
        self.fx = fx
        self.curve = {s: list(fx["curve"][s]) for s in (1, 2)}
        self.bw = zeros(3, 101)
        self.fi = zeros(3, 101)
        self.pf = zeros(3, 101)
        self.pw = zeros(3, 31, 101)
        self.share = zeros(3, 31, 101)
        self.base_w = zeros(3, 31, 101)
        self.eaten = zeros(7)
        self.cal_energy = {s: list(fx["cal_energy"][s]) for s in (0, 1, 2)}
        self.limiting = fx.get("limiting_start", 0)
        self.lim_ratio = 0.0
        self.messages = []
        self.failed = 0
        self.error = 0
        self.avail = 0.0

    # body-part tables
    def part_tables(self):
        fx = self.fx
        A = {1: {}, 2: {}}; b = {1: {}, 2: {}}; k = {1: {}, 2: {}}
        for p, row in enumerate(PART_CURVES, start=1):
            A[1][p], b[1][p], k[1][p] = row[1], row[2], row[3]
            A[2][p], b[2][p], k[2][p] = row[4], row[5], row[6]
        beta = (fx["breast"][1] + fx["breast"][0]) / 2   # (female + male) / 2
        for x in (1, 2):
            A[x][12] = (beta + 1) * (A[x][12] * 1.7)
            A[x][14] = A[x][14] * 1.3
            A[x][16] = A[x][16] * 1.3
        if self.curve[1][1] == 0:
            self.curve = {s: list(DEFAULT_CURVE[s]) for s in (1, 2)}
        sh = zeros(3, 31, 101)
        for day in range(99):
            for x in (1, 2):
                w1 = A[x][1] * math.exp(-b[x][1] * math.exp(-k[x][1] * day))
                sh[x][1][day] = w1
                total = 0.0
                for p in range(2, 29):
                    wp = A[x][p] * math.exp(-b[x][p] * math.exp(-k[x][p] * day))
                    sh[x][p][day] = wp * 100 / w1
                    total = total + sh[x][p][day]
                sh[x][29][day] = total
        for day in range(99):
            for p in range(2, 29):
                for x in (1, 2):
                    sh[x][p][day] = sh[x][p][day] * 98 / sh[x][29][day]
        bwt = zeros(3, 31, 101)
        for day in range(99):
            for p in range(0, 29):
                for x in (1, 2):
                    bwt[x][p][day] = sh[x][p][day] * sh[x][29][day]
        self.base_share = sh
        self.base_weight = bwt

    def ff(self, s, t):
        c = self.fx["feather"][s]
        return t * t * c[2] + (t * c[1] + c[0])

    def energy_curve(self, s, d):
        A, b, k = self.fx["gain_energy"][s]
        a0 = A * math.exp(-b * math.exp(-k * (d - 1)))
        a1 = a0 * b * k * math.exp(-k * d)
        return a0, a1

    def protein_per_energy(self, s, d, G, q, M):
        basis = self.fx["basis"]
        if basis == 0:
            self.avail = 0.85
        elif basis > 0:
            self.avail = 1.0
        W = self.bw[s][d - 1]
        Fg = (W + G) * self.ff(s, d) - self.ff(s, d - 1) * W
        Pg = (W + G) * self.pf[s][d] - self.pf[s][d - 1] * W
        if d > 70:
            Fg = (0.162893 - 0.00543 * (d - 70)) * Pg
        a0, a1 = self.energy_curve(s, d)
        e = q * (a1 * W / G + (a0 + a1))
        Eg = e * 9.2 + 0.6
        m2 = math.pow(math.sqrt(W * (W + G)), 0.6491)
        En2 = (1 + self.fx["fec"][s]) * M * m2 + Eg * G
        av = self.avail
        return (Pg / av + Fg * 0.85 / av + m2 * 0.019805 / av) / En2

    def grow_one_day(self, s, d, diet, counter):
        fx = self.fx
        W = self.bw[s][d - 1]
        W0 = self.bw[s][0]
        if self.current[1] > 4500:
            self.current[1] = fx["diets"][diet - 1]["n"][0]
        E = self.current[1]
        CP = self.current[2]
        if diet > fx["diet_count"]:
            diet = fx["diet_count"]
        week = (d + 6) // 7
        ref = fx["ref_temp"][week]
        delta = ref + 20 - ref
        M = delta * delta * 0.0026 + (4.09 - delta * 0.1429)
        if d == 1:
            M = 1.18
        if d == 2:
            M = 1.52
        R = 0
        q = 1.0
        W0c, c, L, B = self.curve[s]
        u = (L - math.log(W / W0)) / L
        if u < 0:
            u = 0.0001
        if u > 1:
            u = 1.0
        t = math.pow(-math.log(u) / B, 1 / c)
        if t < 0.001:
            t = 0.001
        t1 = t + 1
        Wt = math.exp(L - math.exp(-B * math.pow(t, c)) * L) * W0
        Wt1 = math.exp(L - math.exp(-B * math.pow(t1, c)) * L) * W0
        if d == 1:
            g0 = Wt1 - Wt
        else:
            g0 = math.pow(t, c - 1) * (B * L * c) * Wt * math.exp(-B * math.pow(t, c))
        g1 = math.pow(t1, c - 1) * (B * L * c) * Wt1 * math.exp(-B * math.pow(t1, c))
        Er = 3100.0 if d < 21 else 3350.0
        ce = self.cal_energy[s]
        if ce[diet] == 0:
            ce[diet] = ce[diet - 1]
        G = ((Er - ce[diet]) * 0.00014 + 1) * 0.5 * (g0 + g1)
        if G < 0.001:
            G = 0.0001
        if d < 4:
            G = G * d / (d + 1)
        p1 = self.protein_per_energy(s, d, G, 1.0, M)
        Pr = p1 * 0.1 * 1.08 * E
        Px = CP - Pr
        if d in (1, 2):
            Px = 0.0
        G = G * ((1 - math.exp(Px * -0.21917)) * 0.29588354 + 1)
        if G < 0.1:
            G = 0.1
        p2 = self.protein_per_energy(s, d, G, 1.0, M)
        q = 1 - Px * 0.051717
        Pr2 = p2 * 0.1 * 1.08 * E
        Q = CP / (Pr2 + 2) - 1
        amino = fx["amino"]
        while True:
            a0, a1 = self.energy_curve(s, d)
            e = (a1 * W / G + (a0 + a1)) * q
            Eg = e * 9.2 + 0.6
            m = math.sqrt(W * (W + G))
            En = math.pow(m, 2.0 / 3.0) * ((1 + fx["fec"][s]) * M) + Eg * G
            self.fi[s][d] = En / E
            if self.fi[s][d] > 6.0:
                self.failed = -1
                self.error = 15 if s == 1 else 16
                return counter
            Fp = self.ff(s, d - 1) * W
            Fn = (W + G) * self.ff(s, d)
            Fg = Fn - Fp
            self.pf[s][d] = (self.pf[s][70] - self.pf[s][0]) * d / 70 + self.pf[s][0]
            Pp = self.pf[s][d - 1] * W
            Pn = (W + G) * self.pf[s][d]
            Pg = Pn - Pp
            if d > 70:
                Fg = (0.162893 - 0.00543 * (d - 70)) * Pg
            Pa = Pg / self.avail
            Fa = Fg * 0.85 / self.avail
            Ma = math.pow(m, 2.0 / 3.0) * 0.019805 / self.avail
            if Q < 0:
                Q = 0.0
            r = [1000.0] + [0.0] * 12
            rho = 1.5
            for a in range(1, 13):
                S = self.current[a + 2] * 10 * self.fi[s][d]
                if S == 0:
                    S = 200.0
                k1, k2, k3 = amino[a - 1]
                Rq = (0.04 + 1 + Q * 0.5) * (Fa * k2 + Pa * k1 + Ma * k3)
                r[a] = S / Rq
                if r[a] < r[0]:
                    r[0] = r[a]
                if rho > r[a]:
                    rho = r[a]
                    self.limiting = a
            dg = (rho - 1) * 0.14
            if dg != 1.0:
                R = R + 1
            counter += 1
            G = G + dg
            if G < 0.1:
                G = 0.1
            if d < 3:
                R = 0
            if counter > 10:
                R = 0
            if R <= 0:
                break
        self.bw[s][d] = G + W
        self.pf[s][d] = (Pg + Pp) / self.bw[s][d]
        self.lim_ratio = r[self.limiting]
        self.grow_parts(s, d, a0, e)
        return counter

    def grow_parts(self, s, d, a0, e):
        f = 1.0
        h = 1.0
        if d >= 15:
            f = (self.lim_ratio - 1) * 0.8 + 1
            h = 1 / f
        B, P, S = self.bw, self.pw, self.share
        Dm = B[1][d] - B[1][d - 1]
        Df = B[2][d] - B[2][d - 1]
        if d == 1:
            P[1][29][0] = 0.0
            P[2][29][0] = 0.0
            if s == 1:
                for p in range(2, 29):
                    P[1][p][0] = B[1][0] * S[1][p][0] / 100
                    P[1][29][0] += P[1][p][0]
            if s == 2:
                for p in range(2, 29):
                    P[2][p][0] = B[2][0] * S[2][p][0] / 100
        P[1][29][d] = 0.0
        P[2][29][d] = 0.0
        if s == 1:
            for p in range(2, 29):
                v = (S[1][p][d] - S[1][p][d - 1]) * B[1][d] / Dm + S[1][p][d]
                if v < 0:
                    v = 0.0
                mu = f if p in (12, 18) else h
                if d == 1 or p == 27:
                    mu = 1.0
                P[1][p][d] = (Dm / 100) * v * mu + P[1][p][d - 1]
                P[1][29][d] += P[1][p][d]
            for p in range(2, 29):
                if P[1][29][d] > 0:
                    P[1][p][d] = P[1][p][d] * B[1][d] / P[1][29][d]
        if s == 2:
            for p in range(2, 29):
                v = (S[2][p][d] - S[2][p][d - 1]) * B[2][d] / Df + S[2][p][d]
                if v < 0:
                    v = 0.0
                if p <= 20:
                    mu = f if p == 12 else h
                    if d == 1:
                        mu = 1.0
                    inc = (Df / 100) * v * mu
                else:
                    c = FAT_COEFF[p]
                    if e - a0 <= 0:
                        c = 0.0
                    inc = ((e - a0) * c + v / 100) * Df
                    if d == 1:
                        inc = (v / 100) * Df
                P[2][p][d] = inc + P[2][p][d - 1]
                P[2][29][d] += P[2][p][d]
            F = P[2][14][d] + P[2][12][d] + P[2][16][d] + P[2][27][d]
            for p in range(2, 29):
                P[2][p][d] = (B[2][d] - F) * P[2][p][d] / (P[2][29][d] - F)

    def load_diet(self, g):
        dt = self.fx["diets"][g - 1]
        cost = dt["cost"] * COST_FACTOR[self.fx["cost_unit"]]
        self.current = [cost] + list(dt["n"][0:14])

    def simulate_day(self, day, g, counter):
        sex = self.fx["sex"]
        if sex != 2:
            counter = self.grow_one_day(1, day, g, counter)
            if self.failed == -1:
                self.messages.append(" Age of error %d" % day)
                return counter
        if sex != 1:
            counter = self.grow_one_day(2, day, g, counter)
            if self.failed == -1:
                self.messages.append(" Age of error %d" % day)
                return counter
        if sex == 0:
            self.bw[0][day] = (self.bw[2][day] + self.bw[1][day]) * 0.5
            self.fi[0][day] = (self.fi[2][day] + self.fi[1][day]) * 0.5
            if self.bw[0][day] == 0:
                return counter
            for p in range(2, 29):
                self.pw[0][p][day] = (self.pw[2][p][day] + self.pw[1][p][day]) * 0.5
        return counter

    def run(self):
        fx = self.fx
        self.part_tables()
        sex = fx["sex"]
        self.bw[1][0] = self.curve[1][0]
        self.bw[2][0] = self.curve[2][0]
        self.bw[0][0] = (self.bw[1][0] + self.bw[2][0]) * 0.5
        for x in range(3):
            for p in range(1, 30):
                for day in range(99):
                    self.pw[x][p][day] = self.base_weight[x][p][day]
                    self.share[x][p][day] = self.base_share[x][p][day]
        # protein-fraction table
        anchors = fx["protein_anchor"]
        pf = self.pf
        pf[1][0], pf[2][0] = anchors[1][0], anchors[2][0]
        pf[1][70], pf[2][70] = anchors[1][1], anchors[2][1]
        for i in range(1, 70):
            for x in (1, 2):
                pf[x][i] = pf[x][0] + (pf[x][70] - pf[x][0]) * i / 70
            pf[0][i] = (pf[1][i] + pf[2][i]) * 0.5
        for i in range(71, 99):
            for x in (1, 2):
                pf[x][i] = pf[x][70]
            pf[0][i] = (pf[1][i] + pf[2][i]) * 0.5
        counter = 0
        g = 1
        self.load_diet(1)
        n = fx["diet_count"]
        a = [0.0] * 7
        for i in range(1, n + 1):
            a[i] = fx["diets"][i - 1]["feed"]
        if fx["kind"] != 2:
            a[n] = 100.0
        C = 0.0
        d = None
        self.change_days = []
        energy_reported = False
        for day in range(1, 99):
            if self.eaten[g] >= a[g]:
                if self.fi[sex][day - 1] == 0:
                    self.failed, self.error = -1, 14
                    return
                g = min(g + 1, n)
                self.load_diet(g)
                self.change_days.append(day)
            if day > 71:
                self.final_age, self.final_weight, self.final_day = float(day), 0.0, day
                return
            if self.current[1] > 4500 and not energy_reported:
                energy_reported = True
                self.messages.append("Help next day (diet %d, day %d)" % (g, day))
            counter = self.simulate_day(day, g, counter)
            if self.failed == -1:
                return
            C = C + self.fi[sex][day]
            f = self.fi[sex][day]
            if f + self.eaten[g] > a[g]:
                self.eaten[g + 1] = f + self.eaten[g] - a[g]
                self.eaten[g] = a[g]
            else:
                self.eaten[g] += f
            P = {1: self.bw[sex][day], 2: C, 3: float(day)}[fx["kind"]]
            if not (fx["target"] > P):
                d = day
                break
        target = fx["target"]
        if fx["kind"] == 1:
            R = target - self.bw[sex][d - 1]
            S = self.bw[sex][d] - self.bw[sex][d - 1]
        elif fx["kind"] == 2:
            R = target - (C - self.fi[sex][d])
            S = self.fi[sex][d]
        else:
            R = target - (d - 1)
            S = 1.0
        Fr = R / S
        U = (1 - Fr) * self.fi[sex][d]
        for x in range(3):
            self.bw[x][d] = self.bw[x][d - 1] + (self.bw[x][d] - self.bw[x][d - 1]) * Fr
            self.fi[x][d] = Fr * self.fi[x][d]
        self.final_age = float(d) if (R == 0 or R == 1.0) else (d - 1) + Fr
        self.final_day = d
        self.final_weight = self.bw[sex][d] / 1000
        if self.eaten[n + 1] > 0:
            self.eaten[n] += self.eaten[n + 1]
        if U > 0:
            self.eaten[n] -= U
        T = 0.0
        for i in range(1, n + 1):
            T = T + self.eaten[i]
        if self.final_weight == 0:
            self.final_weight = target / 1000
        self.feed_to_gain = T / self.final_weight
        for x in range(3):
            self.bw[x][99] = self.bw[x][d]
            tot = 0.0
            for day in range(1, d + 1):
                tot = tot + self.fi[x][day]
            self.fi[x][99] = tot


def hexf(v):
    return float(v).hex()


def riverbend_diets():
    # energy, protein, arginine .. valine, calcium, available phosphorus
    return [
        {"cost": 420.0, "feed": 0.35, "n": [3000, 23.0, 1.48, 0.60, 1.44, 0.26, 1.70, 0.98, 1.08, 0.60, 0.97, 1.85, 0.96, 1.10, 0.96, 0.48]},
        {"cost": 400.0, "feed": 1.40, "n": [3100, 21.5, 1.36, 0.55, 1.29, 0.24, 1.58, 0.91, 0.99, 0.55, 0.88, 1.72, 0.88, 1.00, 0.87, 0.44]},
        {"cost": 380.0, "feed": 2.50, "n": [3200, 19.5, 1.24, 0.50, 1.16, 0.22, 1.44, 0.83, 0.91, 0.50, 0.80, 1.58, 0.80, 0.91, 0.81, 0.40]},
    ]


def base_fixture(name):
    return {
        "name": name,
        "curve": {1: [42.2649, 0.8538, 5.3702, 0.0676], 2: [42.7171, 0.8369, 5.1125, 0.0742]},
        "gain_energy": {1: (0.170893, 0.653067, 0.019016), 2: (0.22, 1.436713, 0.009229)},
        "feather": {1: (-0.00023, 0.00208, -0.000018), 2: (-0.00096, 0.001973, -0.000018)},
        "protein_anchor": {1: (0.148, 0.19), 2: (0.145, 0.17)},
        "fec": {1: 0.0, 2: 0.0},
        "amino": AMINO,
        "basis": 0,
        "cost_unit": 1,
        "breast": (0.0, 0.128),  # male breed, female breed
        "ref_temp": [0.0, 35, 29, 23] + [20.0] * 12,
        "diet_count": 3,
        "diets": riverbend_diets(),
        "cal_energy": {0: [0.0] * 6, 1: [0.0, 3000, 3100, 3200, 0, 0], 2: [0.0, 3000, 3100, 3200, 0, 0]},
        "sex": 0,
        "kind": 1,
        "target": 2500.0,
    }


def fixtures():
    out = []
    # Mixed flock to 2.5 kg; the breast of one of the two breeds is enlarged.
    a = base_fixture("mixed_weight")
    a["fec"] = {1: 0.02, 2: -0.01}
    a["write_baseline"] = True
    out.append(a)

    # Females to 3.6 kg of feed eaten, available amino acids; the typed last allotment runs out so
    # that the overshoot bookkeeping of the last diet is used; diet 2 has no calibration energy.
    b = base_fixture("female_feed")
    b["sex"], b["kind"], b["target"], b["basis"] = 2, 2, 3.6, 1
    b["diets"][0]["feed"], b["diets"][1]["feed"], b["diets"][2]["feed"] = 0.5, 1.0, 1.0
    b["cal_energy"][2] = [0.0, 3050, 0, 3150, 0, 0]
    b["ref_temp"] = [0.0, 32.7, 27.3, 22.1] + [19.9] * 12
    out.append(b)

    # Males to age 71 (the days after the protein anchor), tryptophan left out of the finisher.
    c = base_fixture("male_age71")
    c["sex"], c["kind"], c["target"] = 1, 3, 71.0
    c["diets"][2]["n"][3] = 0.0
    c["fec"] = {1: 0.05, 2: 0.0}
    out.append(c)

    # Calibration case: mixed flock to age 70 on an uncalibrated curve (the defaults are written).
    d = base_fixture("mixed_age70_default_curve")
    d["kind"], d["target"] = 3, 70.0
    d["curve"] = {1: [0.0, 0.0, 0.0, 0.0], 2: [0.0, 0.0, 0.0, 0.0]}
    d["breast"] = (0.128, 0.128)
    d["write_baseline"] = True
    out.append(d)
    return out


def write_fixture(fx, w):
    name = fx["name"]

    def inp(key, *vals):
        w.write("in %s %s %s\n" % (name, key, " ".join(hexf(v) if isinstance(v, float) else str(v) for v in vals)))

    inp("sex", fx["sex"]); inp("kind", float(fx["kind"])); inp("target", float(fx["target"]))
    inp("basis", fx["basis"]); inp("cost_unit", fx["cost_unit"]); inp("diet_count", fx["diet_count"])
    inp("breast", float(fx["breast"][0]), float(fx["breast"][1]))
    for s in (1, 2):
        inp("curve", s, *[float(v) for v in fx["curve"][s]])
        inp("gain_energy", s, *[float(v) for v in fx["gain_energy"][s]])
        inp("feather", s, *[float(v) for v in fx["feather"][s]])
        inp("protein_anchor", s, *[float(v) for v in fx["protein_anchor"][s]])
        inp("fec", s, float(fx["fec"][s]))
    for s in (0, 1, 2):
        inp("cal_energy", s, *[float(v) for v in fx["cal_energy"][s]])
    for a, (k1, k2, k3) in enumerate(fx["amino"], start=1):
        inp("amino", a, k1, k2, k3)
    inp("ref_temp", *[float(v) for v in fx["ref_temp"]])
    for i, dt in enumerate(fx["diets"], start=1):
        inp("diet", i, float(dt["cost"]), float(dt["feed"]), *[float(v) for v in dt["n"]])

    r = Run(fx)
    r.run()

    def out(key, *vals):
        w.write("out %s %s %s\n" % (name, key, " ".join(hexf(v) if isinstance(v, float) else str(v) for v in vals)))

    out("final_day", r.final_day); out("final_age", r.final_age); out("final_weight_kg", r.final_weight)
    out("feed_to_gain", r.feed_to_gain); out("limiting_amino", r.limiting)
    out("limiting_amino_ratio", r.lim_ratio)
    out("diet_feed_eaten", *r.eaten[1:7])
    out("message_count", len(r.messages))
    for s in (1, 2):
        out("cal_energy", s, *r.cal_energy[s])
    for s in (1, 2):
        out("growth_curve", s, *r.curve[s])
    for x in range(3):
        for day in list(range(0, r.final_day + 1)) + [99]:
            out("body_weight", x, day, r.bw[x][day])
            out("feed_intake", x, day, r.fi[x][day])
    for x in (1, 2):
        for day in range(0, 99):
            out("protein_fraction", x, day, r.pf[x][day])
    # Part weights grow from day to day, so a fault on one day shows on every later sampled day.
    last = r.final_day
    part_days = sorted(set(list(range(0, 6)) + list(range(6, last + 1, 4)) + [last - 2, last - 1, last]))
    for x in range(3):
        for p in range(1, 30):
            for day in part_days:
                out("part_weight", x, p, day, r.pw[x][p][day])
    if fx.get("write_baseline"):
        for x in (1, 2):
            for p in range(0, 30):
                for day in [0, 1, 2, 3, 7, 15, 21, 30, 42, 56, 70, 84, 97, 98]:
                    out("baseline_share", x, p, day, r.base_share[x][p][day])
                    out("baseline_weight", x, p, day, r.base_weight[x][p][day])


def reference_text():
    w = io.StringIO()
    w.write("# Expected growth runs, generated by tests/model/reference/reference_run.py; do not edit.\n")
    for fx in fixtures():
        write_fixture(fx, w)
    return w.getvalue()


def main():
    # --check FILE: recompute the runs and compare them with the committed file (run by CTest), so the
    # reference cannot drift from its generator. Without it: the file on standard output.
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        text = reference_text()
        with open(sys.argv[2], encoding="utf-8", newline="") as f:
            committed = f.read()
        if text != committed:
            ours, theirs = text.splitlines(), committed.splitlines()
            line = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b), min(len(ours), len(theirs)))
            sys.stderr.write("%s differs from what reference_run.py computes, first at line %d\n" % (sys.argv[2], line + 1))
            sys.exit(1)
        return
    sys.stdout.write(reference_text())


if __name__ == "__main__":
    main()
