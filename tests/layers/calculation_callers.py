"""Who runs the calculation: the object files of sheet/, cases/ and form/ may call the
calculator only where the case's one run happens.

The calculator is every function the calculation's objects define (RunCalculation, Saftvalve,
Aear0, the derivation, the sheet's values worked out from the fields) and the functions that run
or gather after it: cases::ReportOfRun, cases::HeadlessCalculator::Calculate and the form
gatherers of the cross-check and the selection. They may be called by
  cases/CaseReport.cpp   the report, built once after the run (derivation, basis, notes, gathering);
  cases/HeadlessForm.cpp the batch's run of a row (RunCalculation, then ReportOfRun);
  cases/Batch.cpp        one HeadlessCalculator::Calculate per row;
  form/Form1.cpp         the click (RunCalculation, then ReportOfRun).
Everything else reads the report. Undefined symbols of each archive member, demangled, are
compared with the symbols the calculator's members define.

Usage: calculation_callers.py NM CALC_LIB CASES_LIBS SHEET_LIBS FORM_LIB
(a layer of several archives: their paths joined by commas)
"""
import subprocess
import sys

CALCULATOR_OBJECTS = {"Calculation.cpp.o", "Saftvalve.cpp.o", "Aear0.cpp.o", "Derivation.cpp.o", "SheetValues.cpp.o"}
# Defined there but only printing a number, not calculating.
NOT_CALCULATING = {"calc::DerivationNumber[abi:cxx11](double)"}
# Named entry points outside those objects, by the start of their demangled name.
ENTRY_POINTS = ("cases::ReportOfRun(", "cases::HeadlessCalculator::Calculate(", "calc::CrossCheckCaseOfForm(",
                "calc::ValveSelectionInputOfForm(")
# Who may call what: (library, member) -> starts of the names it may reference (None: any).
ALLOWED = {
    ("cases", "CaseReport.cpp.o"): None,
    ("cases", "HeadlessForm.cpp.o"): ("calc::RunCalculation(", "cases::ReportOfRun("),
    ("cases", "Batch.cpp.o"): ("cases::HeadlessCalculator::Calculate(",),
    ("form", "Form1.cpp.o"): ("calc::RunCalculation(", "cases::ReportOfRun("),
}


def symbols(nm, archive, kind):
    """(member, demangled name) of the archive's defined text symbols or undefined references."""
    flag = "--defined-only" if kind == "defined" else "--undefined-only"
    out = subprocess.run([nm, "-A", "-C", flag, archive], check=True, capture_output=True, text=True).stdout
    found = []
    for line in out.splitlines():
        # "path/libx.a:Member.cpp.o:0000000000000000 T name" or "...:Member.cpp.o:                 U name"
        head, sep, rest = line.partition(".o:")
        if not sep:
            continue
        member = head.rsplit(":", 1)[-1] + ".o"
        parts = rest.split(None, 2) if kind == "defined" else rest.split(None, 1)
        if kind == "defined":
            if len(parts) == 3 and parts[1] == "T":
                found.append((member, parts[2]))
        elif len(parts) == 2 and parts[0] == "U":
            found.append((member, parts[1]))
    return found


def main():
    nm, calc_lib, cases_libs, sheet_libs, form_lib = sys.argv[1:6]
    cases_libs = cases_libs.split(",")
    sheet_libs = sheet_libs.split(",")
    calculator = {name for member, name in symbols(nm, calc_lib, "defined")
                  if member in CALCULATOR_OBJECTS and name not in NOT_CALCULATING}
    for lib in [calc_lib, *cases_libs]:
        calculator |= {name for _, name in symbols(nm, lib, "defined") if name.startswith(ENTRY_POINTS)}
    problems = []
    for needed in ("calc::RunCalculation()", "Aear0::NozzleArea(Aear0)", "Saftvalve::WettedArea(Saftvalve)"):
        if needed not in calculator:
            problems.append(f"the calculator's symbols lack {needed}: the scan would see nothing")
    for start in ENTRY_POINTS:
        if not any(name.startswith(start) for name in calculator):
            problems.append(f"no symbol {start}…: the scan would see nothing")

    seen_allowed = set()
    layers = [("sheet", lib) for lib in sheet_libs] + [("cases", lib) for lib in cases_libs] + [("form", form_lib)]
    for lib_name, lib in layers:
        for member, name in symbols(nm, lib, "undefined"):
            if name not in calculator:
                continue
            allowed = ALLOWED.get((lib_name, member), ())
            if allowed is None or name.startswith(allowed):
                seen_allowed.add((lib_name, member))
                continue
            problems.append(f"{lib_name}/{member[:-2]} calls {name}: it should read the case's report")
    # The allowed callers do call: otherwise the scan reads the archives wrongly.
    for caller in ALLOWED:
        if caller not in seen_allowed:
            problems.append(f"{caller[0]}/{caller[1][:-2]} calls none of the calculator: the scan is broken or the list is stale")
    for p in problems:
        print(p)
    print(f"{len(calculator)} calculator symbols; {'FAILED' if problems else 'only the runs call them'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
