#!/usr/bin/env python3
"""Writes a batch table of ROWS cases with every input column to standard output: the identity
columns (project, tag, note, doc_no, revision, design_pressure), the five selections, the
seventeen fields, drainage_credit, water, q_from_if97 and the nine valve columns. Gas, steam and
liquid cases of every opening, insulation and vessel; valves by API 526 letter, by the maker's
area and K_r, or both, of each type, with sizes and ratings in their several spellings; a few
rows with a field that is no number. Seeded: the same ROWS give the same bytes.

Usage: bench/full-table.py ROWS [SEED]
"""
import random
import sys

rows = int(sys.argv[1])
rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 20260101)


def pick(items):
    return items[int(rng.random() * len(items))]


HEADER = ("tag,project,note,doc_no,revision,design_pressure,insulation,vessel,wall_factor,opening,medium,"
          "t,lambda,delta,q,Do,L,h,Po,Pw,K,M,Z,T,k,phi,hv,rho,drainage_credit,water,q_from_if97,"
          "valve_model,valve_dn_in,valve_dn_out,valve_pn,valve_type,valve_letter,valve_area,valve_K,valve_Kb")

PROJECTS = ["示例项目", "Plant 7 revamp", "乙烯装置 东区", ""]
NOTES = ["", "保温卧式容器", "fire case, drained", "储罐 \"A\" 区", "note, with a comma"]
MODELS = ["", "A42Y-16C", "A42F-40", "WA42Y-25P", "Model 2600"]
DN_IN = ["DN25", "DN 40", "50", "dn80", "DN100"]
DN_OUT = ["DN50", "DN 80", "100", "DN150"]
PN = ["PN16", "PN 40", "25", "Class 150", "CL300", "600LB", "PN 2.5"]
TYPES = ["", "conventional", "bellows", "pilot", "常规式", "波纹管平衡式", "先导式"]
LETTERS = ["D", "E", "F", "G", "H", "J", "K", "L", "M", "N", "P", "Q", "R", "T"]
ODD = ["abc", "", " 7 ", "1e400"]


def fields(medium):
    t = pick(["100", "250", "150", "45.5"])
    lam = pick(["0.046", "0.05", "0.035"])
    delta = pick(["0.04", "0.1", "0.05"])
    q = {0: pick(["400", "350", "520"]), 1: pick(["2257", "2000"]), 2: pick(["400", "2257", "310"])}[medium]
    do = pick(["2", "3.2", "1.6", "4"])
    length = pick(["10", "6.5", "12"])
    h = pick(["5", "2", "8"])
    po = pick(["0.1", "0.1", "0.2", "0.3", "1.0"])
    pw = "%g" % round(0.5 + rng.random() * 9.0, 2)
    k_coeff = pick(["0.65", "0.9", "0.75"])
    m = {0: pick(["29", "44", "16"]), 1: "18", 2: pick(["29", "18"])}[medium]
    z = pick(["1", "0.95", "0.9"])
    temp = pick(["20", "100", "200", "60"])
    k = pick(["1.4", "1.3", "1.31"])
    phi = pick(["0.5", "0.785", "1.2"])
    hv = pick(["2", "5", "3"])
    rho = pick(["1000", "800", "650"])
    values = [t, lam, delta, q, do, length, h, po, pw, k_coeff, m, z, temp, k, phi, hv, rho]
    if rng.random() < 0.01:  # a field that is no number: the row's error column says which
        values[int(rng.random() * len(values))] = pick(ODD)
    return values


def valve():
    kind = rng.random()
    if kind < 0.15:
        return [""] * 9
    model = pick(MODELS)
    dn_in, dn_out, pn = pick(DN_IN), pick(DN_OUT), pick(PN)
    vtype = pick(TYPES)
    letter, area, kr = "", "", ""
    if kind < 0.55:
        letter = pick(LETTERS)
    elif kind < 0.85:
        area, kr = "%g" % round(50 + rng.random() * 8000, 1), pick(["0.9", "0.85", "0.975", "0.8"])
    else:
        letter = pick(LETTERS)
        area, kr = "%g" % round(50 + rng.random() * 8000, 1), pick(["0.9", "0.85"])
    kb = pick(["", "", "0.8", "1"]) if vtype not in ("", "conventional", "常规式") else ""
    return [model, dn_in, dn_out, pn, vtype, letter, area, kr, kb]


def quoted(cell):
    if any(c in cell for c in ',"\n\r') or cell[:1] == " " or cell[-1:] == " ":
        return '"' + cell.replace('"', '""') + '"'
    return cell


out = sys.stdout
out.write(HEADER + "\n")
lines = []
for n in range(rows):
    medium = pick([0, 0, 1, 2])
    insulation = pick(["0", "1", "保温设备"])
    vessel = pick(["0", "1", "2"])
    wall = pick(["", "0", "1", "2", "3"])
    opening = pick(["0", "0", "1", "2"])
    identity = ["%s-%d" % ("GSL"[medium], n), pick(PROJECTS), pick(NOTES), pick(["", "JS-%d" % (n % 1000)]),
                pick(["", "A", "B"]), pick(["", "1.6", "2.5", "10"])]
    water = "1" if medium == 2 and rng.random() < 0.5 else pick(["", "0"])
    q_from_if97 = "1" if rng.random() < 0.1 else pick(["", "0"])
    cells = identity + [insulation, vessel, wall, opening, str(medium)] + fields(medium) + [
        pick(["", "0", "1"]), water, q_from_if97] + valve()
    lines.append(",".join(quoted(c) for c in cells))
    if len(lines) == 10000:
        out.write("\n".join(lines) + "\n")
        lines = []
if lines:
    out.write("\n".join(lines) + "\n")
