#!/usr/bin/env python3
"""The batch under node (WebAssembly, build-web/svc.mjs) against the desktop program's: the same
table in gives the same bytes out, the same refusals give the same text and exit status, and the
node build's own refusals (no window, no PDF) leave nothing behind.

Usage: batch_agreement.py SUITE DESKTOP NODE SVC_MJS SOURCE_ROOT [ROWS]
SUITE: digits | refusals | files. Exits 77 (reported as skipped) when node or svc.mjs is missing.
"""
import csv
import io
import os
import signal
import stat
import subprocess
import sys
import tempfile
import time

SKIPPED = 77

suite = sys.argv[1]
desktop, node, svc, source_root = (os.path.abspath(a) for a in sys.argv[2:6])
rows = int(sys.argv[6]) if len(sys.argv) > 6 else 3000

for path, what in ((node, "node"), (svc, "the WebAssembly build (make web)")):
    if not os.path.isfile(path):
        print(f"skipped: {what} not found at {path}")
        sys.exit(SKIPPED)

# As a user over SSH: no display, numbers with a point.
ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
ENV["LC_ALL"] = "C.UTF-8"

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)
        print("FAIL: " + message)


def run(program, args, cwd, stdin=b""):
    """stdin: the bytes piped in, or the name of a file in cwd given as standard input ("< file")."""
    command = [program] + args if program == desktop else [node, svc] + args
    if isinstance(stdin, str):
        with open(os.path.join(cwd, stdin), "rb") as f:
            done = subprocess.run(command, cwd=cwd, stdin=f, capture_output=True, env=ENV, timeout=1200)
    else:
        done = subprocess.run(command, cwd=cwd, input=stdin, capture_output=True, env=ENV, timeout=1200)
    return done.returncode, done.stdout, done.stderr


def both(args, cwd, stdin=b"", outputs=()):
    """Runs the desktop and node alike; returns each side's status, stdout, stderr and the bytes
    of the named output files (each side writes into its own folder, named alike)."""
    results = []
    for program, side in ((desktop, "desktop"), (node, "node")):
        folder = os.path.join(cwd, side)
        status, out, err = run(program, args, folder, stdin)
        files = {}
        for name in outputs:
            path = os.path.join(folder, name)
            files[name] = open(path, "rb").read() if os.path.exists(path) else None
        results.append((status, out, err, files))
    return results


def fresh(tmp, name, files):
    """A folder with a desktop/ and a node/ copy of the same files."""
    root = os.path.join(tmp, name)
    for side in ("desktop", "node"):
        os.makedirs(os.path.join(root, side))
        for file_name, data in files.items():
            with open(os.path.join(root, side, file_name), "wb") as f:
                f.write(data)
    return root


def table(tmp):
    generated = subprocess.run([sys.executable, os.path.join(source_root, "bench", "full-table.py"), str(rows)],
                               capture_output=True, check=True).stdout
    return generated


def captions_header(tmp, data):
    """The table with the window's captions as its header, as --batch-template --chinese gives them."""
    keys = subprocess.run([desktop, "--batch-template"], capture_output=True, env=ENV, check=True).stdout
    captions = subprocess.run([desktop, "--batch-template", "--chinese"], capture_output=True, env=ENV,
                              check=True).stdout
    caption_of = dict(zip(keys.decode().split("\n")[0].split(","), captions.decode().split("\n")[0].split(",")))
    header, rest = data.split(b"\n", 1)
    names = header.decode().split(",")
    missing = [n for n in names if n not in caption_of]
    check(not missing, f"captions: no caption for {missing}")
    return ",".join(caption_of.get(n, n) for n in names).encode() + b"\n" + rest


def digits(tmp):
    keys = table(tmp)
    chinese = captions_header(tmp, keys)
    # In GB18030 one row more, whose note takes the four-byte sequences (characters outside GBK:
    # U+3400, U+20000, é) beside two-byte ones.
    header, first = (next(csv.reader(io.StringIO(line))) for line in keys.decode().split("\n")[:2])
    first[header.index("tag")], first[header.index("note")] = "GB-4", "㐀𠀀é€·中"
    extra = io.StringIO()
    csv.writer(extra, lineterminator="\n").writerow(first)
    variants = [("keys", keys, rows), ("captions", chinese, rows),
                ("captions in GB18030", (chinese.decode() + extra.getvalue()).encode("gb18030"), rows + 1)]
    for name, data, expected_rows in variants:
        root = fresh(tmp, name.replace(" ", "-"), {"plant.csv": data})
        (ds, dout, derr, dfiles), (ns, nout, nerr, nfiles) = both(["--batch", "plant.csv", "-o", "results.csv"], root,
                                                                  outputs=["results.csv"])
        d, n = dfiles["results.csv"], nfiles["results.csv"]
        check(ds == 0 and ns == 0, f"{name}: exit statuses {ds} (desktop) and {ns} (node); {nerr.decode()[:400]}")
        check(derr == nerr, f"{name}: error streams differ:\n{derr.decode()[:400]}\n---\n{nerr.decode()[:400]}")
        check(d is not None and d == n, f"{name}: result tables differ")
        if d is not None and n is not None and d != n:
            for i, (a, b) in enumerate(zip(d.split(b"\n"), n.split(b"\n"))):
                if a != b:
                    print(f"  first differing line {i + 1}:\n  desktop {a[:300]!r}\n  node    {b[:300]!r}")
                    break
        lines = d.count(b"\n") if d else 0
        check(lines == expected_rows + 1, f"{name}: {lines} lines for {expected_rows} rows")
        errors = sum(1 for line in (d or b"").split(b"\n")[1:] if b"is not a valid floating point value" in line)
        print(f"{name}: {lines - 1} rows, {len(d or b'')} bytes, byte-identical: {d == n}; rows with an error box: {errors}")
    # The examples: a case file and tables, several inputs into one table.
    examples = os.path.join(source_root, "docs", "examples")
    names = sorted(os.listdir(examples))
    root = fresh(tmp, "examples", {n: open(os.path.join(examples, n), "rb").read() for n in names})
    (ds, dout, derr, _), (ns, nout, nerr, _) = both(["--batch"] + names, root)
    check(ds == 0 and (ds, dout, derr) == (ns, nout, nerr), f"examples {names}: differ: {nerr.decode()[:300]}")
    print(f"examples {' '.join(names)}: {len(dout.splitlines()) - 1} rows, byte-identical: {dout == nout}")
    # Standard input to standard output, the table as it is piped.
    root = fresh(tmp, "piped", {})
    (ds, dout, derr, _), (ns, nout, nerr, _) = both(["--batch", "-"], root, stdin=keys)
    check((ds, derr) == (ns, nerr) and dout == nout and dout, "piped: standard output differs")
    # The template and the texts that need no input.
    for args in (["--batch-template"], ["--batch-template", "--chinese"], ["--help"], ["--version"]):
        (ds, dout, derr, _), (ns, nout, nerr, _) = both(args, root)
        check((ds, dout, derr) == (ns, nout, nerr), f"{' '.join(args)}: differs")


BAD_QUOTE = b"tag,medium\nV-1,\"gas\n"


def refusals(tmp):
    template = subprocess.run([desktop, "--batch-template"], capture_output=True, env=ENV, check=True).stdout
    header, row = template.decode().rstrip("\n").split("\n")
    names = header.split(",")
    cells = row.split(",")
    bad = list(cells)
    bad[names.index("valve_letter")] = "Z"  # no API 526 letter: the input is refused, no row is calculated
    files = {"plant.csv": template, "bad-letter.csv": (header + "\n" + ",".join(bad) + "\n").encode(),
             "bad-quote.csv": BAD_QUOTE, "unknown-column.csv": b"tag,medum\nV-1,0\n"}
    cases = [  # name, arguments, standard input
        ("missing input", ["--batch", "absent.csv", "-o", "out.csv"], b""),
        ("a bad cell stops the batch", ["--batch", "plant.csv", "bad-letter.csv", "-o", "out.csv"], b""),
        ("an unterminated quote", ["--batch", "bad-quote.csv", "-o", "out.csv"], b""),
        ("an unknown column", ["--batch", "unknown-column.csv"], b""),
        ("a wrong option", ["--batch", "plant.csv", "--outptu", "out.csv"], b""),
        ("no input", ["--batch"], b""),
        ("the output is an input", ["--batch", "plant.csv", "-o", "plant.csv"], b""),
        ("the output is standard input's file", ["--batch", "-", "-o", "plant.csv"], "plant.csv"),
        ("the output is a folder", ["--batch", "plant.csv", "-o", "."], b""),
        ("into a missing folder", ["--batch", "plant.csv", "-o", "nowhere/out.csv"], b""),
        ("--chinese without the template", ["--batch", "plant.csv", "--chinese"], b""),
    ]
    for i, (name, args, stdin) in enumerate(cases):
        root = fresh(tmp, f"refusal{i}", files)
        (ds, dout, derr, dfiles), (ns, nout, nerr, nfiles) = both(args, root, stdin, outputs=["out.csv", "plant.csv"])
        check(ds != 0, f"{name}: the desktop did not refuse")
        check((ds, dout, derr) == (ns, nout, nerr),
              f"{name}: desktop {ds} {derr.decode()[:300]!r}, node {ns} {nerr.decode()[:300]!r}")
        check(dfiles == nfiles and nfiles["out.csv"] is None, f"{name}: files differ or an output was left")
        check(sorted(os.listdir(os.path.join(root, "node"))) == sorted(files), f"{name}: node left {os.listdir(os.path.join(root, 'node'))}")
        print(f"{name}: exit {ns}: {nerr.decode().splitlines()[0] if nerr else ''}")


def files(tmp):
    template = subprocess.run([desktop, "--batch-template"], capture_output=True, env=ENV, check=True).stdout
    # An existing output is replaced whole, keeping its permissions, and nothing else is left.
    root = fresh(tmp, "replace", {"plant.csv": template, "out.csv": b"old\n"})
    for side in ("desktop", "node"):
        os.chmod(os.path.join(root, side, "out.csv"), 0o640)
    (ds, _, derr, dfiles), (ns, _, nerr, nfiles) = both(["--batch", "plant.csv", "-o", "out.csv"], root, outputs=["out.csv"])
    check(ds == ns == 0 and derr == nerr and dfiles == nfiles and dfiles["out.csv"] != b"old\n", "replace: differs")
    for side in ("desktop", "node"):
        mode = stat.S_IMODE(os.stat(os.path.join(root, side, "out.csv")).st_mode)
        check(mode == 0o640, f"replace: {side} left mode {mode:o}")
        check(sorted(os.listdir(os.path.join(root, side))) == ["out.csv", "plant.csv"], f"replace: {side} left files")
    # A new output takes the umask's permissions.
    root = fresh(tmp, "new", {"plant.csv": template})
    old_mask = os.umask(0o027)
    try:
        both(["--batch", "plant.csv", "-o", "out.csv"], root)
    finally:
        os.umask(old_mask)
    modes = [stat.S_IMODE(os.stat(os.path.join(root, side, "out.csv")).st_mode) for side in ("desktop", "node")]
    check(modes == [0o640, 0o640], f"new output: modes {[f'{m:o}' for m in modes]}")
    # A read-only output is refused alike and kept.
    root = fresh(tmp, "read-only", {"plant.csv": template, "out.csv": b"frozen\n"})
    for side in ("desktop", "node"):
        os.chmod(os.path.join(root, side, "out.csv"), 0o444)
    (ds, _, derr, dfiles), (ns, _, nerr, nfiles) = both(["--batch", "plant.csv", "-o", "out.csv"], root, outputs=["out.csv"])
    check(ds != 0 and (ds, derr) == (ns, nerr) and nfiles["out.csv"] == b"frozen\n",
          f"read-only: desktop {ds} {derr!r}, node {ns} {nerr!r}")
    print(f"read-only output: exit {ns}: {nerr.decode().strip()}")
    # A signal while node writes: its temporary file is removed, the old output kept, and node
    # ends by that signal, as the desktop does.
    big = subprocess.run([sys.executable, os.path.join(source_root, "bench", "full-table.py"), "60000"],
                         capture_output=True, check=True).stdout
    for signal_name in ("SIGTERM", "SIGINT"):
        root = fresh(tmp, "signal-" + signal_name, {"plant.csv": big, "out.csv": b"old\n"})
        folder = os.path.join(root, "node")
        process = subprocess.Popen([node, svc, "--batch", "plant.csv", "-o", "out.csv"], cwd=folder, env=ENV,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 60
        while len(os.listdir(folder)) < 3 and process.poll() is None and time.monotonic() < deadline:
            time.sleep(0.02)
        seen = sorted(os.listdir(folder))
        process.send_signal(getattr(signal, signal_name))
        status = process.wait(timeout=60)
        left = sorted(os.listdir(folder))
        check(len(seen) == 3 and status == -getattr(signal, signal_name) and left == ["out.csv", "plant.csv"]
              and open(os.path.join(folder, "out.csv"), "rb").read() == b"old\n",
              f"{signal_name}: saw {seen}, status {status}, left {left}")
        print(f"{signal_name} while writing: saw {seen}, ended by the signal: {status}, left {left}")
    # Node's own refusals: the PDF and the window need the desktop; nothing is written.
    root = fresh(tmp, "node-only", {"plant.csv": template})
    folder = os.path.join(root, "node")
    for args in (["--batch", "plant.csv", "-o", "out.csv", "--sheets", "plant.pdf"], [], ["plant.svcase"]):
        status, out, err = run(node, args, folder)
        check(status == 4 and out == b"" and err.startswith("safety-valve-calc: ".encode()),
              f"node {args}: status {status}, {err!r}")
        check(sorted(os.listdir(folder)) == ["plant.csv"], f"node {args}: left {os.listdir(folder)}")
        print(f"node {' '.join(args) or '(no arguments)'}: exit {status}: {err.decode().strip()}")


with tempfile.TemporaryDirectory(prefix="svc-web-") as tmp:
    {"digits": digits, "refusals": refusals, "files": files}[suite](tmp)

if failures:
    print(f"{len(failures)} failure(s)")
    sys.exit(1)
print("all agree")
