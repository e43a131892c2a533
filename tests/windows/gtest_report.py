#!/usr/bin/env python3
"""Summarises a GoogleTest XML report of the console tests run under wine.

Usage: gtest_report.py NAME REPORT.xml

Prints each failed test with its messages and each skipped test with its
reason, then one line of counts headed by NAME (the executable and the run); the exit status is 1 when
a test failed. (The console tests run inside a pseudo-terminal, whose own
output is the console's screen, so their verdict is read from the report.)
"""
import sys
import xml.etree.ElementTree as ET
name, path = sys.argv[1], sys.argv[2]
counts = {"passed": 0, "skipped": 0, "failed": 0}
for case in ET.parse(path).getroot().iter("testcase"):
    test = f"{case.get('classname')}.{case.get('name')}"
    failures = case.findall("failure")
    skipped = case.find("skipped")
    if failures:
        counts["failed"] += 1
        print(f"FAILED  {test}")
        for f in failures:
            print("    " + (f.get("message") or "").replace("\n", "\n    "))
    elif skipped is not None or case.get("result") == "skipped":
        counts["skipped"] += 1
        why = (skipped.get("message") or "").splitlines()[-1] if skipped is not None and skipped.get("message") else ""
        print(f"SKIPPED {test}: {why}")
    else:
        counts["passed"] += 1
print(f"{name}: {counts['passed']} passed, {counts['skipped']} skipped, {counts['failed']} failed")
sys.exit(1 if counts["failed"] else 0)
