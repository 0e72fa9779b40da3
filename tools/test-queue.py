#!/usr/bin/env python3
"""Writes the test queue that tools/test.sh's lanes take their runs from.

    test-queue.py LONG_REGEX TREE...

One line per run, "TREE REGEX": every test of each tree (ctest --show-only),
a fixture's set-up test in one run with the tests that need it, the trees in
the order given and, inside a tree, the longest runs first, so that the two
lanes end close together. A test's length is its average in ctest's cost data
of earlier runs (Testing/Temporary/CTestCostData.txt); a test without one is
taken as 300 s if LONG_REGEX matches its name, else 30 s.
"""
import json
import os
import re
import subprocess
import sys


def tests_of(tree):
    out = subprocess.run(["ctest", "--test-dir", tree, "--show-only=json-v1"],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)["tests"]


def costs_of(tree):
    costs = {}
    path = os.path.join(tree, "Testing", "Temporary", "CTestCostData.txt")
    try:
        with open(path) as f:
            for line in f:
                parts = line.split()
                if line.startswith("---"):
                    break
                if len(parts) == 3:
                    try:
                        costs[parts[0]] = float(parts[2])
                    except ValueError:
                        pass
    except OSError:
        pass
    return costs


def runs_of(tree, long_regex):
    tests = tests_of(tree)
    costs = costs_of(tree)
    # Tests joined by a fixture run together: ctest would add the set-up
    # test to every run of a test that needs it.
    group = {t["name"]: {t["name"]} for t in tests}
    by_fixture = {}
    for t in tests:
        for p in t.get("properties", []):
            if p["name"] in ("FIXTURES_SETUP", "FIXTURES_REQUIRED", "FIXTURES_CLEANUP"):
                for fixture in p["value"]:
                    by_fixture.setdefault(fixture, []).append(t["name"])
    for names in by_fixture.values():
        merged = set().union(*(group[n] for n in names))
        for n in merged:
            group[n] = merged
    runs, seen = [], set()
    for t in tests:
        members = group[t["name"]]
        key = frozenset(members)
        if key in seen:
            continue
        seen.add(key)
        cost = sum(costs.get(n, 300.0 if re.search(long_regex, n) else 30.0) for n in members)
        names = sorted(members)
        runs.append((cost, "^(" + "|".join(re.escape(n) for n in names) + ")$"))
    runs.sort(key=lambda r: -r[0])
    return runs


def main():
    long_regex, trees = sys.argv[1], sys.argv[2:]
    for tree in trees:
        for _, regex in runs_of(tree, long_regex):
            print(tree, regex)


if __name__ == "__main__":
    main()
