#!/usr/bin/env python3
"""Independent double-precision evaluation of the sizing formulas, used to work out the
expected result texts in the calculation tests. Python floats are IEEE doubles and math.pow
is the C library's pow, so each value here is what the described arithmetic gives; the text
is the exact binary value rounded half away from zero to four decimals.

Run: python3 tests/calc/reference_values.py  (prints one line per named case)
"""
from decimal import Decimal, ROUND_HALF_UP
from fractions import Fraction
import math

PI = 3.141592654


def text(x):
    if math.isnan(x):
        return "NAN"
    if math.isinf(x):
        return "INF" if x > 0 else "-INF"
    s = str(Decimal(x).quantize(Decimal("0.0001"), ROUND_HALF_UP))
    return "0.0000" if s == "-0.0000" else s


def num(s):
    return float(Fraction(s))


class Case:
    def __init__(self, sel, **edits):
        self.ins, self.vessel, self.factor, self.opening, self.medium = sel
        self.e = {k: num(v) for k, v in edits.items()}
        self.raw = edits

    def wetted(self):
        e = self.e
        if self.vessel == 0:
            return PI * e["Do"] * e["L"]
        if self.vessel == 1:
            return PI * e["Do"] * (e["L"] + 0.3 * e["Do"])
        if self.vessel == 2:
            return PI * e["Do"] * e["h"]
        return 0.0

    def factor_f(self):
        e = self.e
        return {0: 1.0, 1: 0.3, 2: 0.6}.get(self.factor, 0.0) if self.factor != 3 else \
            4.2e-6 * e["lam"] * (904.4 - e["t"]) / e["delta"]

    def w_ins(self):
        e = self.e
        a = math.pow(self.wetted(), 0.82)
        return a * 9.4 * (650 - e["t"]) * e["lam"] / (e["delta"] * e["q"])

    def w_bare(self):
        f = self.factor_f()
        return 255000 * f * math.pow(self.wetted(), 0.82) / self.e["q"]

    def w(self):
        return self.w_ins() if self.ins == 0 else self.w_bare() if self.ins == 1 else 0.0

    def pz(self):
        pw = self.e["Pw"]
        if pw <= 1.8:
            return pw + 0.18 + 0.1
        if pw <= 4.0:
            return 1.1 * pw + 0.1
        if pw < 8.0:
            return pw + 0.4 + 0.1
        return 1.05 * pw + 0.1

    def pd(self):
        return 1.1 * self.pz() + 0.1

    def po(self):
        if self.raw.get("Po", "") == "":
            return 0.0
        return self.e["Po"] if self.medium in (0, 2) else 0.0

    def ksub(self):
        k = self.e["k"]
        r = self.po() / self.pd()
        a = (k + 1) / k
        b = 2 * k / (k - 1)
        ex = 2 / k
        return math.pow(b * (math.pow(r, ex) - math.pow(r, a)), 0.5)

    def c(self):
        k = self.e["k"]
        return 520 * math.pow(k * math.pow(2 / (k + 1), (k + 1) / (k - 1)), 0.5)

    def area(self):
        e = self.e
        s = math.pow(e["Z"] * (e["T"] + 273.15) / e["M"], 0.5)
        w = self.w()
        r = self.po() / self.pd()
        k = e["k"]
        rc = math.pow(2 / (k + 1), k / (k - 1))
        if self.medium == 0:
            if r > rc:
                return 13.16 * w * s / (self.pd() * e["K"] * self.ksub() * self.c())
            return 13.16 * w * s / (self.pd() * e["K"] * self.c())
        if self.medium == 1:
            ps = 1.03 * self.pz() + 0.1
            if ps <= 10:
                return w / (5.25 * k * ps)
            if ps <= 22:
                n = (229.2 * ps - 7.315) / (190.6 * ps - 6.895)
                return w * n / (5.25 * k * ps)
            return 0.0
        if self.medium == 2:
            dp = self.pd() - self.po()
            root = math.pow(e["rho"] * dp, 0.5)
            return w / (5.1 * e["K"] * root)
        return 0.0

    def throat(self):
        if self.opening == 0:
            return math.pow(self.area() * 4 * (1 / PI), 0.5)
        if self.opening == 1:
            return self.area() / (self.e["hv"] * PI)
        if self.opening == 2:
            return self.area() / (math.sin(self.e["phi"]) * (self.e["hv"] * PI))
        return 0.0

    def results(self):
        return [text(self.w()) if self.ins in (0, 1) else None, text(self.wetted()),
                text(self.area()), text(self.throat())]


# Vessel: insulated, hemispherical heads, Do = 2, L = 10, q = 400, t = 100 (W about 443 kg/h).
VESSEL = dict(t="100", lam="0.046", delta="0.04", q="400", Do="2", L="10", h="5")
GAS = dict(Pw="1.0", K="0.65", M="29", Z="1", T="20", k="1.4")

CASES = {
    "gas_critical_full_lift": Case((0, 0, -1, 0, 0), **VESSEL, **GAS),
    "gas_subcritical_flat_seat": Case((0, 0, -1, 1, 0), **VESSEL, **GAS, Po="1.0", hv="2"),
    "gas_bare_conical_seat": Case((1, 1, 2, 2, 0), **VESSEL, **GAS, phi="0.5", hv="2"),
    "steam_low_pressure": Case((0, 2, -1, 0, 1), **VESSEL, **GAS, Po="7"),
    "steam_high_pressure": Case((1, 0, 3, 0, 1), **dict(VESSEL, Pw="10.0"), **{k: v for k, v in GAS.items() if k != "Pw"}),
    "liquid_with_outlet": Case((1, 0, 0, 0, 2), **VESSEL, **GAS, Po="0.5", rho="1000"),
    "liquid_no_outlet": Case((0, 0, -1, 0, 2), **VESSEL, **GAS, rho="1000"),
}

if __name__ == "__main__":
    for name, case in CASES.items():
        print(name, case.results())
    print("W insulated t=700", text(Case((0, 0, -1, -1, -1), **dict(VESSEL, t="700")).w_ins()))
    print("W bare F=1", text(Case((1, 0, 0, -1, -1), **VESSEL).w_bare()))
    print("W bare F opt3", text(Case((1, 0, 3, -1, -1), **VESSEL).w_bare()))
    print("F opt3", repr(Case((1, 0, 3, -1, -1), **VESSEL).factor_f()))
    print("C k=1.4", text(Case((0, 0, -1, -1, 0), **VESSEL, **GAS).c()))
    print("Ksub Po=1.0", text(Case((0, 0, -1, -1, 0), **VESSEL, **GAS, Po="1.0").ksub()))
    for pw in ["1.0", "1.8", "4.0", "5.0", "8.0", "-1", "2.5", "10"]:
        c = Case((0, 0, -1, -1, 0), Pw=pw)
        print("Pz", pw, text(c.pz()), "Pd", text(c.pd()))
