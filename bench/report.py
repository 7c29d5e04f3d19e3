#!/usr/bin/env python3
"""Turns the raw results of bench/run.sh into the Markdown table of
bench/RESULTS.md: every figure is the median of the runs, with the figure it
is compared with, their ratio and the target.

    report.py RESULTS_FOLDER CONTRACTS
"""
import datetime
import json
import os
import platform
import statistics
import subprocess
import sys

folder = sys.argv[1]
contracts = int(sys.argv[2]) if len(sys.argv) > 2 else 100000


def load_gbench(name):
    path = os.path.join(folder, name + ".json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        data = json.load(f)
    out = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") not in (None, "median"):
            continue
        run = b.get("run_name", b["name"])
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        # A single run (no repetitions) has no median entry: it stands alone.
        if run in out and b.get("aggregate_name") != "median":
            continue
        out[run] = {"ms": b["real_time"] * scale, "rows": b.get("rows"), "file_bytes": b.get("file_bytes"),
                    "grid_rows": b.get("grid_rows")}
    return out


timings = {}
for name in ("bench_search", "bench_reports", "bench_export", "bench_outstanding", "bench_debtor_reports"):
    timings.update(load_gbench(name))

peaks = {}
peak_path = os.path.join(folder, "peak.txt")
if os.path.exists(peak_path):
    runs = {}
    with open(peak_path) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 4:
                runs.setdefault(parts[0], []).append((float(parts[1]), float(parts[4]) if len(parts) > 4 else -1))
    for scenario, values in runs.items():
        peaks[scenario] = (statistics.median(v[0] for v in values), statistics.median(v[1] for v in values))

start = {}
start_path = os.path.join(folder, "start.json")
if os.path.exists(start_path):
    with open(start_path) as f:
        for r in json.load(f)["results"]:
            key = "program" if "loandebtor" in r["command"] else "bare"
            start[key] = r["median"] * 1000.0


def ms(v):
    if v is None:
        return "—"
    return f"{v:,.0f} ms" if v >= 10 else f"{v:.1f} ms"


def mb(v):
    return "—" if v is None else f"{v:,.0f} MB"


def ratio(a, b):
    return "—" if a is None or b is None or b == 0 else f"{a / b:.2f}x"


def met(ok):
    return "—" if ok is None else ("yes" if ok else "**no**")


def t(name):
    return timings.get(name, {}).get("ms")


def rows_of(name):
    r = timings.get(name, {}).get("rows")
    return None if r is None else int(r)


lines = []


def row(figure, program, reference, rat, target, ok):
    lines.append(f"| {figure} | {program} | {reference} | {rat} | {target} | {met(ok)} |")


def statement(label, key, peak_key=None, grid=True):
    layer, plain = t(key + "/statement_layer"), t(key + "/statement_sqlite")
    n = rows_of(key + "/statement_layer")
    shown = f"{label} ({n:,} rows)" if n is not None else label
    row(f"{shown}: statement, layer vs SQLite alone", ms(layer), ms(plain), ratio(layer, plain), "≤ 1.5x",
        None if layer is None or plain is None else layer <= 1.5 * plain)
    if grid and t(key + "/grid_fill") is not None:
        fill = t(key + "/grid_fill")
        row(f"{shown}: grid fill", ms(fill), "—", "—", "< 500 ms", fill < 500 if n and n >= 100000 else None)
    window = t(key + "/window")
    if window is not None:
        row(f"{shown}: whole button (statement + grid + paint)", ms(window), "—", "—", "—", None)
    if peak_key and peak_key in peaks:
        peak, files = peaks[peak_key]
        idle = peaks.get("idle", (None, None))[0]
        row(f"{shown}: peak memory (of which mapped files)", f"{mb(peak)} ({mb(files)})",
            f"{mb(idle)} before", "—", "< 400 MB", peak < 400)


statement("Contract search, no filter", "search/no_filter", "search_no_filter")
statement("Contract search, month filter", "search/month_filter", "search_month_filter")
statement("Report 3", "report3", "report3", grid=False)
statement("Loan inquiry, default criterion (not fully repaid)", "inquiry/not_repaid", "inquiry_not_repaid")
statement("Loan inquiry, no criterion", "inquiry/all", "inquiry_all")
if t("inquiry/detail/window") is not None:
    row("Loan inquiry: detail panel of one contract", ms(t("inquiry/detail/window")), "—", "—", "—", None)

# The outstanding-advance reports: the statement within 1.2x of SQLite alone,
# the whole button (every statement of the run and its grids) under 1 s.
for label, key in (("Report 1.1-2, tab QV", "report_1_1_2/qv"), ("Report 1.1-2, tab QP", "report_1_1_2/qp"),
                   ("Report 1.3, all departments", "report_1_3/all"),
                   ("Report 1.4-5, at most 30 days", "report_1_4_5/at_most_30")):
    layer, plain = t(key + "/statement_layer"), t(key + "/statement_sqlite")
    if layer is None:
        continue
    n = rows_of(key + "/statement_layer")
    row(f"{label} ({n:,} rows): statement, layer vs SQLite alone", ms(layer), ms(plain), ratio(layer, plain),
        "≤ 1.2x", None if plain is None else layer <= 1.2 * plain)
for label, key in (("Report 1.1-2", "report_1_1_2"), ("Report 1.3", "report_1_3"), ("Report 1.4-5", "report_1_4_5")):
    window = t(key + "/window")
    if window is not None:
        row(f"{label}: whole button (statements + grids)", ms(window), "—", "—", "< 1 s", window < 1000)

# The register and status reports: the statement within 1.2x of SQLite alone,
# the whole button under 1 s, the export beside plain libxlsxwriter and the
# peak of the button and the export together under 400 MB.
for label, key in (("Report 1.6, loans of the month", "report_1_6/month"),
                   ("Report 1.6, loans of the year", "report_1_6/year"),
                   ("Report 1.7, repayments of the month", "report_1_7/month"),
                   ("Report 1.7, repayments of the year", "report_1_7/year"),
                   ("Report 1.8, overdue, stored repaid total", "report_1_8/overdue_stored"),
                   ("Report 1.8, overdue, dated repayments", "report_1_8/overdue_dated"),
                   ("Report 1.9, stored repaid total", "report_1_9/stored"),
                   ("Report 1.9, dated repayments", "report_1_9/dated"),
                   ("Report 1.10, all departments", "report_1_10/all")):
    layer, plain = t(key + "/statement_layer"), t(key + "/statement_sqlite")
    if layer is None:
        continue
    n = rows_of(key + "/statement_layer")
    row(f"{label} ({n:,} rows): statement, layer vs SQLite alone", ms(layer), ms(plain), ratio(layer, plain),
        "≤ 1.2x", None if plain is None else layer <= 1.2 * plain)
for label, key in (("Report 1.6 (year)", "report_1_6"), ("Report 1.7 (year)", "report_1_7"),
                   ("Report 1.8 (overdue, dated)", "report_1_8"), ("Report 1.9 (dated)", "report_1_9"),
                   ("Report 1.10 (all)", "report_1_10")):
    window = t(key + "/window")
    if window is None:
        continue
    g = timings.get(key + "/window", {}).get("grid_rows")
    shown = f"{label}, {int(g):,} grid rows" if g is not None else label
    row(f"{shown}: whole button (statement + grid + paint)", ms(window), "—", "—", "< 1 s", window < 1000)
    prog, plain = t(key + "/export_program"), t(key + "/export_plain")
    if prog is not None:
        row(f"{shown}: export, program vs plain libxlsxwriter", ms(prog), ms(plain), ratio(prog, plain), "—", None)
    if key in peaks:
        peak, files = peaks[key]
        idle = peaks.get("idle", (None, None))[0]
        row(f"{shown}: peak memory, button then export (of which mapped files)", f"{mb(peak)} ({mb(files)})",
            f"{mb(idle)} before", "—", "< 400 MB", peak < 400)

prog, plain = t("export/program"), t("export/plain_libxlsxwriter")
n = rows_of("export/program")
label = f"Export of the contract list ({n:,} rows x 20 columns)" if n else "Export of the contract list"
row(f"{label}: time, program vs plain libxlsxwriter", ms(prog), ms(plain), ratio(prog, plain), "≤ 2x",
    None if prog is None or plain is None else prog <= 2 * plain)
fb = timings.get("export/program", {}).get("file_bytes")
fp = timings.get("export/plain_libxlsxwriter", {}).get("file_bytes")
if fb and fp:
    row(f"{label}: file size", f"{fb / 1e6:.1f} MB", f"{fp / 1e6:.1f} MB", ratio(fb, fp), "—", None)
if "export" in peaks:
    peak, files = peaks["export"]
    row(f"{label}: peak memory (list window open, of which mapped files)", f"{mb(peak)} ({mb(files)})",
        mb(peaks.get("search_no_filter", (None, None))[0]) + " for the list alone", "—", "< 400 MB", peak < 400)

if start:
    p, b = start.get("program"), start.get("bare")
    row("Start to login panel on that database", ms(p), f"{ms(b)} bare Qt window", ratio(p, b), "< 1 s",
        None if p is None else p < 1000)

try:
    cpu = next(l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name"))
except (OSError, StopIteration):
    cpu = platform.processor()
cores = os.cpu_count()
try:
    mem = next(int(l.split()[1]) for l in open("/proc/meminfo") if l.startswith("MemTotal")) / 1024 / 1024
    mem_text = f", {mem:.0f} GB RAM"
except (OSError, StopIteration):
    mem_text = ""
try:
    osname = next(l.split("=", 1)[1].strip().strip('"') for l in open("/etc/os-release") if l.startswith("PRETTY_NAME"))
except (OSError, StopIteration):
    osname = platform.system()
try:
    load = " ".join(f"{x:.2f}" for x in os.getloadavg())
except OSError:
    load = "?"
try:
    commit = subprocess.run(["git", "-C", os.path.dirname(os.path.abspath(__file__)), "rev-parse", "--short", "HEAD"],
                            capture_output=True, text=True).stdout.strip()
except OSError:
    commit = ""

now = datetime.datetime.now().strftime("%Y-%m-%d %H:%M")
print(f"## {now} — {contracts:,} contracts")
print()
print(f"Machine: {cpu}, {cores} cores{mem_text}, {osname}; load average at the end {load}"
      + (f"; source at {commit} with local changes" if commit else "") + ".")
print("Times are medians of the runs (wall clock); SQLite alone runs the same translated statement on its own")
print("connection set up as the program's, stepping through every row and touching every value.")
print()
print("| Figure | Program | Compared with | Ratio | Target | Met |")
print("|---|---|---|---|---|---|")
for l in lines:
    print(l)
