"""The API cross-check and the valve selection of this program against Debian's python3-fluids.

Run by /usr/bin/python3 (Debian's interpreter, which sees the python3-fluids package) with the
path of the api_cases program. Seeded random cases: API 520's gas areas (critical and
sub-critical, with P1 = 1.21·MAWP + 0.101325 MPa and P2 = max(Po, 0.101325) worked out here) and
saturated steam areas (Napier's KN), API 526's letters for a required effective area, and the
generic balanced-bellows back-pressure factor Kb (API 520's curves at 10 %, 16 % and 21 %
overpressure) with the rated capacity of a bellows valve it scales. Areas and rates must agree
within 1e-9 relative, letters and regimes exactly. Exit status 0 when all agree, 1 otherwise.
"""
import math
import random
import subprocess
import sys

from fluids.compressible import is_critical_flow
from fluids.safety_valve import (API520_A_g, API520_A_steam, API520_B, API520_round_size, API526_A,
                                 API526_letters)

TOLERANCE = 1e-9
SEED = 20261218
GAS_CASES = 2000
STEAM_CASES = 500
KB_CASES = 2000
SUGGESTIONS = 1000
ATM = 101325.0           # Pa
FIRE_ACCUMULATION = 1.21
KD = 0.975
VALVE_AREA_SHARE = 1.5   # the bellows valve's area against A_api, as api_cases chooses it
VALVE_K = 0.9


def relieving_pressure(pset, mawp):
    """API's P1 in a fire [Pa abs]: 21 % over the MAWP (the set pressure without one)."""
    return (FIRE_ACCUMULATION * (mawp if mawp > 0 else pset)) * 1e6 + ATM


def curve_for(pz):
    """The generic curve this method takes: its overpressure (Pd − 0.1 − Pset)/Pset, Pd = 1.1·Pz + 0.1,
    rounded down to the nearest of 10 %, 16 %, 21 % (10 % below)."""
    pset = pz - 0.1
    over = (1.1 * pz + 0.1 - 0.1 - pset) / pset
    return 0.21 if over >= 0.21 else 0.16 if over >= 0.16 else 0.1


def letter_for(area_mm2):
    """The smallest API 526 letter whose effective area is at least area_mm2; '>T' above T."""
    try:
        return API526_letters[API526_A.index(API520_round_size(area_mm2 * 1e-6))]
    except ValueError:
        return ">T"


def main():
    program = sys.argv[1]
    rng = random.Random(SEED)
    requests = []
    for _ in range(GAS_CASES):
        pset = math.exp(rng.uniform(math.log(0.1), math.log(20)))
        mawp = 0.0 if rng.random() < 0.4 else pset * rng.uniform(1.0, 1.6)
        p1 = relieving_pressure(pset, mawp) / 1e6
        po = 0.0 if rng.random() < 0.3 else rng.uniform(0.05, 0.95 * p1)
        requests.append("gas %r %r %r %r %r %r %r %r %r" % (
            rng.uniform(1.05, 1.8), rng.uniform(2, 120), rng.uniform(0.6, 1.05), rng.uniform(250, 700),
            pset, mawp, po, rng.uniform(1, 400), rng.uniform(50, 3000)))
    for _ in range(STEAM_CASES):
        pset = rng.uniform(0.05, 16.9)   # P1 up to 20.55 MPa, within Napier's range
        mawp = 0.0 if rng.random() < 0.5 else min(pset * rng.uniform(1.0, 1.3), 17.0)
        requests.append("steam %r %r %r %r" % (pset, mawp, rng.uniform(1, 400), rng.uniform(900, 2300)))
    for _ in range(KB_CASES):
        requests.append("kb %r %r" % (math.exp(rng.uniform(math.log(0.15), math.log(30))), rng.uniform(0, 49.999)))
    requests += ["kb %r %r" % (pz, pct) for pz in (0.3, 1.28, 10.6, 25) for pct in (0, 29.99, 30, 38, 49.6715, 50)]
    for _ in range(SUGGESTIONS):
        requests.append("suggest %r" % math.exp(rng.uniform(math.log(1), math.log(20000))))

    run = subprocess.run([program], input="\n".join(requests) + "\n", capture_output=True, text=True, check=True)
    answers = run.stdout.splitlines()
    if len(answers) != len(requests):
        print("expected %d answers, got %d" % (len(requests), len(answers)))
        return 1

    failures = []
    worst = {}
    counts = {}

    def compare(what, request, ours, theirs):
        rel = abs(ours - theirs) / abs(theirs) if theirs != 0 else abs(ours)
        if not rel <= TOLERANCE:   # NaN fails too
            failures.append("%s: %s: program %.17g, fluids %.17g, relative %.3g" % (request, what, ours, theirs, rel))
        worst[what] = max(worst.get(what, 0.0), rel)

    def same(what, request, ours, theirs):
        counts[what + " " + str(theirs)] = counts.get(what + " " + str(theirs), 0) + 1
        if ours != theirs:
            failures.append("%s: %s: program %s, fluids %s" % (request, what, ours, theirs))

    for request, answer in zip(requests, answers):
        w = request.split()
        kind = w[0]
        a = answer.split()
        if kind == "gas":
            k, mw, z, t, pset, mawp, po = (float(x) for x in w[1:8])
            regime, p1, p2, w_api, area_api, orifice, kb_api, rated = a
            p1, p2, w_api, area_api, kb_api, rated = (float(x) for x in (p1, p2, w_api, area_api, kb_api, rated))
            P1 = relieving_pressure(pset, mawp)
            P2 = max(po * 1e6, ATM)
            compare("P1", request, p1 * 1000, P1)
            compare("P2", request, p2 * 1000, P2)
            critical = is_critical_flow(P1, P2, k)
            same("regime", request, regime, "critical" if critical else "subcritical")
            theirs = API520_A_g(w_api / 3600, t, z, mw, k, P1, P2, Kd=KD) * 1e6
            compare("A_api gas " + regime, request, area_api, theirs)
            same("orifice", request, orifice, letter_for(theirs))
            # The bellows valve behind the same outlet: API's own 21 % curve, and the mass flow that
            # fills its area with K_r and Kb (fluids' gas area is proportional to the flow).
            percent = (P2 - ATM) / (pset * 1e6) * 100
            if percent <= 50:
                kb = API520_B(pset * 1e6 + ATM, P2, 0.21)
                compare("Kb api", request, kb_api, kb)
                if critical:
                    area_r = VALVE_AREA_SHARE * area_api
                    unit = API520_A_g(1.0, t, z, mw, k, P1, P2, Kd=VALVE_K, Kb=kb) * 1e6   # mm² per kg/s
                    compare("W_r,api", request, rated, area_r / unit * 3600)
        elif kind == "steam":
            pset, mawp = float(w[1]), float(w[2])
            p1, w_api, area_api = (float(x) for x in a[:3])
            P1 = relieving_pressure(pset, mawp)
            compare("P1", request, p1 * 1000, P1)
            # 400 K: no superheat correction (KSH = 1), as for saturated steam.
            theirs = API520_A_steam(w_api / 3600, 400.0, P1, Kd=KD) * 1e6
            compare("A_api steam", request, area_api, theirs)
            same("orifice", request, a[3], letter_for(theirs))
        elif kind == "kb":
            pz, percent = float(w[1]), float(w[2])
            kb_method, kb_api, band = float(a[0]), float(a[1]), a[2]
            pset = pz - 0.1
            if percent > 50:
                same("band", request, band, "beyond")
                continue
            same("band", request, band, "curve")
            back = ATM + percent / 100 * pset * 1e6
            compare("Kb method", request, kb_method, API520_B(pset * 1e6 + ATM, back, curve_for(pz)))
            compare("Kb api", request, kb_api, API520_B(pset * 1e6 + ATM, back, 0.21))
        elif kind == "suggest":
            product = float(w[1])
            same("letter", request, a[0] if a else "", letter_for(product / KD))

    print("%d gas, %d steam, %d Kb, %d suggestions" % (GAS_CASES, STEAM_CASES, KB_CASES, SUGGESTIONS))
    for name in sorted(worst):
        print("  largest relative difference %-22s %.3g" % (name, worst[name]))
    for name in sorted(counts):
        print("  %-28s %d" % (name, counts[name]))
    if failures:
        print("%d differences:" % len(failures))
        for f in failures[:40]:
            print("  " + f)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
