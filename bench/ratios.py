#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2027 the subtypes authors
# SPDX-License-Identifier: MIT
"""bench/ratios.py TITLE < google-benchmark JSON

Prints, as Markdown, each pair of bench/checks.cpp: the median time of the
subtype's loop (and of any other form of the same check) beside the
hand-written loop's, and their ratio; the A/A pair says how far the same
code's two runs differ.
"""

import json
import sys

report = json.load(sys.stdin)
medians = {}
for run in report["benchmarks"]:
    if run.get("aggregate_name") == "median":
        # "<check>/<form>", and "/<argument>" for a benchmark that takes one
        medians["/".join(run["run_name"].split("/")[:2])] = run["real_time"]
checks = sorted({name.split("/")[0] for name in medians})
print(f"\n{sys.argv[1]}\n")
print("| check | form | median | vs the hand-written loop |")
print("|---|---|---:|---:|")
for check in checks:
    forms = {name.split("/", 1)[1]: time for name, time in medians.items()
             if name.split("/")[0] == check}
    baseline = forms.get("hand", forms.get("first"))
    for form, time in sorted(forms.items(), key=lambda item: item[0] in ("hand", "first")):
        print(f"| {check} | {form} | {time:.0f} ns | {time / baseline:.2f}x |")
